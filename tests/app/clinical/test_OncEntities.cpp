// The oncology entities on a fresh database: services, medicines and
// injections with their natural keys, flags, quantities and prices, the
// scheme look-up, deleting with the children, and the classifier rows.
#include "DMObj.h"
#include "DbFixture.h"
#include "IBQuery.h"
#include "UnOncMetsts.h"
#include "UnOncNode.h"
#include "UnOncStage.h"
#include "UnOncTumor.h"
#include "UnPersSlOncUsl.h"
#include "UnPersSlOncUslMed.h"
#include "UnPersSlOncUslMedInj.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {

class OncEntitiesTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted({
        "INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, PRSSLONC_DT) VALUES (1, 100, '01.03.2024')",
        "INSERT INTO MEDTHRSCH (MDTHRSCH_ID, MDTHRSCH_CD, MDTHRSCH_NAME, MDTHRSCH_DT_BEG) VALUES (1, 'sh001', 'Схема 1', "
        "'01.01.2020')",
        "INSERT INTO MEDTHRSCH (MDTHRSCH_ID, MDTHRSCH_CD, MDTHRSCH_NAME, MDTHRSCH_DT_BEG) VALUES (2, 'sh002', 'Схема 2', "
        "'01.01.2020')",
        "INSERT INTO MEDPREP (MDPREP_ID, MDPREP_CD, MDPREP_NAME) VALUES (1, '000001', 'Препарат 1')",
        "INSERT INTO MEDPREP (MDPREP_ID, MDPREP_CD, MDPREP_NAME) VALUES (2, '000002', 'Препарат 2')",
        "INSERT INTO MEDPREPSCH (MDPREPSCH_ID, MDPREP_ID, MDTHRSCH_CD, MDPREPSCH_CD_EXT, MDPREPSCH_DT_BEG) "
        "VALUES (1, 1, 'sh001', 'X1', '01.01.2020')",
        "INSERT INTO MEDPREPSCH (MDPREPSCH_ID, MDPREP_ID, MDTHRSCH_CD, MDPREPSCH_DT_BEG) VALUES (2, 2, 'sh001', "
        "'01.01.2020')",
        // Scheme 2's only drug link ended before the case.
        "INSERT INTO MEDPREPSCH (MDPREPSCH_ID, MDPREP_ID, MDTHRSCH_CD, MDPREPSCH_CD_EXT, MDPREPSCH_DT_BEG, "
        "MDPREPSCH_DT_END) VALUES (3, 1, 'sh002', 'X2', '01.01.2020', '31.12.2023')",
        "INSERT INTO MEDPREPPRICE (MDPREPPR_ID, MDPREP_ID, MDPREPPR_PRICE, MDPREPPR_DT_BEG) VALUES (1, 1, 12.34, "
        "'01.03.2024')",
    });
  }
  int Count(const QString& table, const QString& where = QString()) const {
    return ValueCommitted("SELECT COUNT(*) FROM " + table + " " + where).toInt();
  }
  // A service of the type with the given flag, saved as new.
  bool NewUsl(TPrsSlOncUsl& u, qint16 type) {
    u.Clear();
    u.SetId(-1);
    u.SetOwnerId(1);
    u.SetOncUslTpId(type);
    u.SetDataSetState(dssInsert);
    return u.Save();
  }
};

TEST_F(OncEntitiesTest, ServicesKeepTheirFlagNullIdsAndNaturalKey) {
  TPrsSlOncUsl u(DtMdObj());
  u.SetPptr(true);
  ASSERT_TRUE(NewUsl(u, 2)) << u.LastError().toStdString();
  EXPECT_EQ(Count("PERSSLONCUSL", "WHERE PRSSLONC_ID = 1 AND ONCUSLTP_ID = 2 AND ONCUSLHTP_ID IS NULL AND "
                                  "ONCLNMDTHR_ID IS NULL AND ONCCLMDTHR_ID IS NULL AND ONCRDTHRTP_ID IS NULL"),
            1);
  const int id = u.Id();
  // A flag of 1 reads True on both paths, 2 reads False.
  for (int flag : {1, 2}) {
    ExecCommitted({QStringLiteral("UPDATE PERSSLONCUSL SET PRSSLONCUSL_PPTR = %1").arg(flag)});
    TPrsSlOncUsl l(DtMdObj());
    l.SetId(id);
    ASSERT_TRUE(l.Load()) << l.LastError().toStdString();
    EXPECT_EQ(l.Pptr(), flag == 1);
    EXPECT_EQ(l.PrsSlOncDt(), QDate(2024, 3, 1));
    EXPECT_TRUE(VarIsNull(l.OncUslHTpId()));
    TIBQuery q;
    q.SetDatabase(Db());
    q.SetTransaction(DtMdObj()->IBTrRead());
    q.SetSQL("SELECT PRSSLONCUSL_ID, PRSSLONC_ID, ONCUSLTP_ID, PRSSLONCUSL_PPTR FROM PERSSLONCUSL");
    q.Open();
    TPrsSlOncUsl d(DtMdObj());
    ASSERT_TRUE(d.LoadFromDataSet(&q)) << d.LastError().toStdString();
    EXPECT_EQ(d.Pptr(), flag == 1);
    EXPECT_EQ(d.OncUslTpId(), 2);
    q.Close();
  }
  // A second service of the type: the duplicate text, nothing written.
  TPrsSlOncUsl again(DtMdObj());
  EXPECT_FALSE(NewUsl(again, 2));
  EXPECT_FALSE(again.LastError().isEmpty());
  EXPECT_EQ(Count("PERSSLONCUSL"), 1);
  // A set classifier id is written.
  u.SetOncRdThrTpId(3);
  u.SetDataSetState(dssEdit);
  ASSERT_TRUE(u.Save()) << u.LastError().toStdString();
  EXPECT_EQ(Count("PERSSLONCUSL", "WHERE ONCRDTHRTP_ID = 3"), 1);
}

TEST_F(OncEntitiesTest, MedicinesInjectionsAndTheirDeletes) {
  TPrsSlOncUsl u(DtMdObj());
  ASSERT_TRUE(NewUsl(u, 2));
  TPrsSlOncUslMed m(DtMdObj());
  m.SetId(-1);
  m.SetOwnerId(u.Id());
  m.SetPrsSlOncDt(QDate(2024, 3, 1));
  // The scheme look-up: unknown code, a scheme without a drug link valid on the date, a valid one.
  const QString missing = "Значение поля 'Схема лечения' не найдено в справочнике 'Схема лекарственной терапии (V024)'";
  for (const char* cd : {"sh999", "sh002"}) {
    m.SetMdThrSchCd(cd);
    EXPECT_FALSE(m.FindScheme()) << cd;
    EXPECT_EQ(m.LastError(), missing) << cd;
    EXPECT_EQ(m.MdThrSchId(), -1);
  }
  m.SetMdThrSchCd("sh001' OR '1' = '1");
  EXPECT_FALSE(m.FindScheme());
  m.SetMdThrSchCd("sh001");
  ASSERT_TRUE(m.FindScheme()) << m.LastError().toStdString();
  EXPECT_EQ(m.MdThrSchId(), 1);
  EXPECT_EQ(m.MdThrSchName(), "Схема 1");
  m.SetMdPrepId(1);
  m.SetDataSetState(dssInsert);
  ASSERT_TRUE(m.Save()) << m.LastError().toStdString();
  // The same pair again fails; the pair without an external code is stored but not listed.
  TPrsSlOncUslMed twice(DtMdObj());
  twice.SetOwnerId(u.Id());
  twice.SetMdThrSchId(1);
  twice.SetMdPrepId(1);
  twice.SetDataSetState(dssInsert);
  EXPECT_FALSE(twice.Save());
  TPrsSlOncUslMed noExt(DtMdObj());
  noExt.SetOwnerId(u.Id());
  noExt.SetMdThrSchId(1);
  noExt.SetMdPrepId(2);
  noExt.SetDataSetState(dssInsert);
  ASSERT_TRUE(noExt.Save());
  EXPECT_EQ(Count("PERSSLONCUSLMED"), 2);
  TPrsSlOncUslMed l(DtMdObj());
  l.SetId(noExt.Id());
  EXPECT_FALSE(l.Load());
  EXPECT_EQ(l.LastError(), "Для препарата не задан внешний код в схеме лечения");

  // Injections: three decimals, the price valid on the date, one per date.
  TPrsSlOncUslMedInj inj(DtMdObj());
  const struct {
    QDate Dt;
    double Qtty;
  } injs[] = {{QDate(2024, 3, 2), 1.5}, {QDate(2024, 2, 20), 0.25}};
  for (const auto& c : injs) {
    inj.Clear();
    inj.SetId(-1);
    inj.SetOwnerId(m.Id());
    inj.SetInjDt(c.Dt);
    inj.SetInpQtty(c.Qtty);
    inj.SetAllQtty(2);
    inj.SetDataSetState(dssInsert);
    ASSERT_TRUE(inj.Save()) << inj.LastError().toStdString();
  }
  EXPECT_EQ(ValueCommitted("SELECT CAST(PRSSLONCUSLMDINJ_INP_QTTY AS VARCHAR(20)) FROM PERSSLONCUSLMEDINJ WHERE "
                           "PRSSLONCUSLMDINJ_DT = '02.03.2024'").toString(),
            "1.500");
  inj.Clear();
  inj.SetId(-1);
  inj.SetOwnerId(m.Id());
  inj.SetInjDt(QDate(2024, 3, 2));
  inj.SetDataSetState(dssInsert);
  EXPECT_FALSE(inj.Save());
  EXPECT_EQ(Count("PERSSLONCUSLMEDINJ"), 2);
  ExecCommitted({"UPDATE PERSSLONCUSLMEDINJ SET PRSSLONCUSLMDINJ_RED = 2"});
  TPrsSlOncUslMed full(DtMdObj());
  full.SetId(m.Id());
  ASSERT_TRUE(full.Load()) << full.LastError().toStdString();
  EXPECT_EQ(full.MdPrepSchCdExt(), "X1");
  ASSERT_EQ(full.InjLst()->Count(), 2);
  for (int i = 0; i < 2; ++i) {
    auto* it = dynamic_cast<TPrsSlOncUslMedInj*>(full.InjLst()->GetItem(i));
    EXPECT_DOUBLE_EQ(it->Price(), it->InjDt() == QDate(2024, 3, 2) ? 12.34 : 0.0);
    EXPECT_FALSE(it->Red());
  }
  EXPECT_DOUBLE_EQ(TPrsSlOncUslMedInj::CurrencyPrice(12.34567), 12.3457);
  EXPECT_DOUBLE_EQ(TPrsSlOncUslMedInj::CurrencyPrice(VarNull()), 0.0);
  // The service with its list loads the listed medicine only.
  TPrsSlOncUsl withMeds(DtMdObj());
  withMeds.SetId(u.Id());
  ASSERT_TRUE(withMeds.Load());
  EXPECT_EQ(withMeds.MedLst()->Count(), 1);
  // Deleting the service leaves no medicine and no injection.
  ASSERT_TRUE(withMeds.Delete()) << withMeds.LastError().toStdString();
  EXPECT_EQ(Count("PERSSLONCUSL") + Count("PERSSLONCUSLMED") + Count("PERSSLONCUSLMEDINJ"), 0);
}

TEST_F(OncEntitiesTest, ClassifierRowsReadTheirCodesAndDates) {
  ExecCommitted({"INSERT INTO ONCSTAGE (ONCSTG_ID, ONCSTG_CD, ONCSTG_DT_BEG) VALUES (1, 'II', '01.01.2020')",
                 "INSERT INTO ONCTUMOR (ONCTMR_ID, ONCTMR_CD, ONCTMR_NAME, ONCTMR_DT_BEG, ONCTMR_DT_END) VALUES "
                 "(1, 'T1', 'Опухоль', '01.01.2020', '31.12.2030')"});
  TOncStage s(DtMdObj());
  s.SetId(1);
  ASSERT_TRUE(s.Load());
  EXPECT_EQ(s.Cd(), "II");
  EXPECT_TRUE(VarIsNull(s.DtEnd()));
  TOncTumor t(DtMdObj());
  t.SetId(1);
  ASSERT_TRUE(t.Load());
  EXPECT_EQ(t.Name(), "Опухоль");
  EXPECT_EQ(t.DtEnd().toDate(), QDate(2030, 12, 31));
  TOncNode n(DtMdObj());
  n.SetId(5);
  EXPECT_TRUE(n.Load());  // a missing row leaves the cleared values
  EXPECT_TRUE(n.Cd().isEmpty());
  TOncMetsts x(DtMdObj());
  x.SetId(1);
  EXPECT_TRUE(x.Load());
}

}  // namespace
