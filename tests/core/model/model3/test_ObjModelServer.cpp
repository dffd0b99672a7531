// Entities loaded, edited and saved while another workstation writes the same
// row: a save writes only the columns changed since the load.
#include "DMObj.h"
#include "DbFixture.h"
#include "IBQuery.h"
#include "ServerPair.h"
#include "SqlRows.h"
#include "StoredEntity.h"
#include "UnPersHist.h"
#include "UnPersPar.h"
#include "UnPerson.h"
#include "UnProfess.h"
#include "UnPersSlOncUsl.h"
#include "UnPersSlOncUslMed.h"
#include "UnPersSlOncUslMedInj.h"
#include "UnPrsIns.h"
#include "UnVisitUslOper.h"
#include "VarUtils.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

class ObjModelServerTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted({
        "INSERT INTO USGRANT (USER_ID, USER_NAME) VALUES (1, 'SYSDBA')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (100, '15.03.1980', 0, 0)",
    });
    ExecCommitted(StoredEntityRows());
    ExecCommitted({
        "INSERT INTO MEDPREPSCH (MDPREPSCH_ID, MDPREP_ID, MDTHRSCH_CD, MDPREPSCH_CD_EXT, MDPREPSCH_DT_BEG) VALUES (3, "
        "1, 'sh002', 'X3', '01.01.2020')",
        "INSERT INTO MEDPREPSCH (MDPREPSCH_ID, MDPREP_ID, MDTHRSCH_CD, MDPREPSCH_CD_EXT, MDPREPSCH_DT_BEG) VALUES (4, "
        "2, 'sh002', 'X4', '01.01.2020')",
        "INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID) VALUES (100, 101, 1)",
        "INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (10, '000010', 'Токарь')",
    });
    ASSERT_TRUE(Pair.Start(Db(), DbPath()));
  }
  void TearDown() override {
    Pair.Stop();
    DbTest::TearDown();
  }
  TServerPair Pair;
};

template <class T>
std::function<void(TObjModel*)> Edit(std::function<void(T*)> set) {
  return [set](TObjModel* e) { set(static_cast<T*>(e)); };
}

}  // namespace

// Per entity: B commits one column after A loaded the row, A changes another
// and saves: both stand. Then B and A change one column: A's save is refused
// and the row keeps B's value. A service operation moved to the main list
// sets count 1 and quantity 1.00; after B re-counted it, the move is refused.
TEST_F(ObjModelServerTest, ALoadedEntityKeepsAnothersColumn) {
  struct TRow {
    const char* Table;
    std::function<std::unique_ptr<TObjModel>(TDtMdObj*)> Make;
    const char* Stored;
    const char* Another;
    std::function<void(TObjModel*)> Change;
    const char* Both;
    const char* AnotherSame;
    std::function<void(TObjModel*)> ChangeSame;
    const char* Kept;
  };
  const TRow rows[] = {
      {"PERSSLONCUSL", StoredEntity<TPrsSlOncUsl>(50),
       "SELECT PRSSLONCUSL_PPTR || '|' || COALESCE(ONCUSLHTP_ID, 0) FROM PERSSLONCUSL WHERE PRSSLONCUSL_ID = 50",
       "UPDATE PERSSLONCUSL SET ONCUSLHTP_ID = 3 WHERE PRSSLONCUSL_ID = 50",
       Edit<TPrsSlOncUsl>([](TPrsSlOncUsl* e) { e->SetPptr(false); }), "0|3",
       "UPDATE PERSSLONCUSL SET ONCUSLHTP_ID = 5 WHERE PRSSLONCUSL_ID = 50",
       Edit<TPrsSlOncUsl>([](TPrsSlOncUsl* e) { e->SetOncUslHTpId(6); }), "0|5"},
      {"PERSSLONCUSLMED", StoredEntity<TPrsSlOncUslMed>(60),
       "SELECT MDTHRSCH_ID || '|' || MDPREP_ID FROM PERSSLONCUSLMED WHERE PRSSLONCUSLMD_ID = 60",
       "UPDATE PERSSLONCUSLMED SET MDTHRSCH_ID = 2 WHERE PRSSLONCUSLMD_ID = 60",
       Edit<TPrsSlOncUslMed>([](TPrsSlOncUslMed* e) { e->SetMdPrepId(2); }), "2|2",
       "UPDATE PERSSLONCUSLMED SET MDPREP_ID = 1 WHERE PRSSLONCUSLMD_ID = 60",
       Edit<TPrsSlOncUslMed>([](TPrsSlOncUslMed* e) { e->SetMdPrepId(1); }), "2|1"},
      {"PERSSLONCUSLMEDINJ", StoredEntity<TPrsSlOncUslMedInj>(70),
       "SELECT PRSSLONCUSLMDINJ_INP_QTTY || '|' || PRSSLONCUSLMDINJ_ALL_QTTY FROM PERSSLONCUSLMEDINJ WHERE "
       "PRSSLONCUSLMDINJ_ID = 70",
       "UPDATE PERSSLONCUSLMEDINJ SET PRSSLONCUSLMDINJ_ALL_QTTY = 4 WHERE PRSSLONCUSLMDINJ_ID = 70",
       Edit<TPrsSlOncUslMedInj>([](TPrsSlOncUslMedInj* e) { e->SetInpQtty(2); }), "2.000|4.000",
       "UPDATE PERSSLONCUSLMEDINJ SET PRSSLONCUSLMDINJ_INP_QTTY = 2.5 WHERE PRSSLONCUSLMDINJ_ID = 70",
       Edit<TPrsSlOncUslMedInj>([](TPrsSlOncUslMedInj* e) { e->SetInpQtty(2.7); }), "2.500|4.000"},
      {"PERSHIST", StoredEntity<TPrsHist>(80),
       "SELECT PRS_NAME || '|' || PRS_PATRONYMIC FROM PERSHIST WHERE PRSHIST_ID = 80",
       "UPDATE PERSHIST SET PRS_PATRONYMIC = 'Ильич' WHERE PRSHIST_ID = 80",
       Edit<TPrsHist>([](TPrsHist* e) { e->SetName(QStringLiteral("Павел")); }), "Павел|Ильич",
       "UPDATE PERSHIST SET PRS_NAME = 'Пётр' WHERE PRSHIST_ID = 80",
       Edit<TPrsHist>([](TPrsHist* e) { e->SetName(QStringLiteral("Семён")); }), "Пётр|Ильич"},
      // The patient's name record, as the patient loads and saves it (after the row above).
      {"PERSON's PERSHIST", StoredEntity<TPerson>(100),
       "SELECT PRS_NAME || '|' || PRS_SEX FROM PERSHIST WHERE PRSHIST_ID = 80",
       "UPDATE PERSHIST SET PRS_SEX = 'Ж' WHERE PRSHIST_ID = 80",
       Edit<TPerson>([](TPerson* e) { e->Hist()->SetName(QStringLiteral("Иван")); }), "Иван|Ж",
       "UPDATE PERSHIST SET PRS_NAME = 'Илья' WHERE PRSHIST_ID = 80",
       Edit<TPerson>([](TPerson* e) { e->Hist()->SetName(QStringLiteral("Лев")); }), "Илья|Ж"},
      {"PROFESS", StoredEntity<TProfess>(10), "SELECT PRFS_CD || '|' || PRFS_NAME FROM PROFESS WHERE PRFS_ID = 10",
       "UPDATE PROFESS SET PRFS_CD = '000011' WHERE PRFS_ID = 10",
       Edit<TProfess>([](TProfess* e) { e->SetName(QStringLiteral("Слесарь")); }), "000011|Слесарь",
       "UPDATE PROFESS SET PRFS_NAME = 'Фрезеровщик' WHERE PRFS_ID = 10",
       Edit<TProfess>([](TProfess* e) { e->SetName(QStringLiteral("Сварщик")); }), "000011|Фрезеровщик"},
      {"PERSPAR",
       [](TDtMdObj* obj) {
         auto e = std::make_unique<TPersPar>(obj);
         e->SetPrsCd(100);
         e->SetPrsCdPar(101);
         return std::unique_ptr<TObjModel>(std::move(e));
       },
       "SELECT FAMREL_ID || '|' || COALESCE(PRSCS_ID_BITH, 0) FROM PERSPAR WHERE PRS_CD = 100 AND PRS_CD_PAR = 101",
       "UPDATE PERSPAR SET PRSCS_ID_BITH = 7 WHERE PRS_CD = 100 AND PRS_CD_PAR = 101",
       Edit<TPersPar>([](TPersPar* e) { e->SetFamRelId(2); }), "2|7",
       "UPDATE PERSPAR SET FAMREL_ID = 3 WHERE PRS_CD = 100 AND PRS_CD_PAR = 101",
       Edit<TPersPar>([](TPersPar* e) { e->SetFamRelId(4); }), "3|7"},
      {"VISITUSL", StoredEntity<TVisUslOperAdd>(91, 90),
       "SELECT VISUSL_UET_CNT || '|' || COALESCE(VISUSL_TOOTH_NMB, 0) FROM VISITUSL WHERE VISUSL_ID = 91",
       "UPDATE VISITUSL SET VISUSL_TOOTH_NMB = 12 WHERE VISUSL_ID = 91",
       Edit<TVisUslOperAdd>([](TVisUslOperAdd* e) { e->SetUetCnt(3); }), "3|12",
       "UPDATE VISITUSL SET VISUSL_UET_CNT = 4 WHERE VISUSL_ID = 91",
       Edit<TVisUslOperAdd>([](TVisUslOperAdd* e) { e->SetUetCnt(5); }), "4|12"},
  };
  const auto save = [this](const TRow& r, const char* another, const std::function<void(TObjModel*)>& change) {
    std::unique_ptr<TObjModel> e = r.Make(DtMdObj());
    EXPECT_TRUE(e->Load()) << e->LastError().toStdString();
    ExecCommittedOn(Pair.B(), {QString::fromUtf8(another)});
    e->SetDataSetState(dssEdit);
    change(e.get());
    const bool saved = e->Save();
    return std::pair{saved, e->LastError()};
  };
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.Table);
    const auto stored = [this, &r] { return ValueCommitted(QString::fromUtf8(r.Stored)).toString(); };
    const auto [saved, error] = save(r, r.Another, r.Change);
    EXPECT_TRUE(saved) << error.toStdString();
    EXPECT_EQ(stored(), QString::fromUtf8(r.Both));
    const auto [again, refusal] = save(r, r.AnotherSame, r.ChangeSame);
    EXPECT_FALSE(again);
    EXPECT_EQ(refusal, cRowChangedByAnother);
    EXPECT_EQ(stored(), QString::fromUtf8(r.Kept));
  }

  // The operation moved to the main list of visit 85.
  const auto moved = [this] {
    return ValueCommitted("SELECT COALESCE(VISUSL_ID_PAR, 0) || '|' || COALESCE(VISMD_CD, 0) || '|' || VISUSL_CNT || '|' "
                          "|| VISUSL_QTY FROM VISITUSL WHERE VISUSL_ID = 91")
        .toString();
  };
  const auto move = [this](const QString& another) {
    TVisUslOperAdd e(DtMdObj());
    e.SetId(91);
    e.SetParentId(90);
    EXPECT_TRUE(e.Load());
    if (!another.isEmpty()) ExecCommittedOn(Pair.B(), {another});
    e.SetDataSetState(dssEdit);
    e.SetParentId(VarNull());
    e.SetOwnerId(85);
    return e.Save();
  };
  EXPECT_FALSE(move(QStringLiteral("UPDATE VISITUSL SET VISUSL_CNT = 2, VISUSL_QTY = 2 WHERE VISUSL_ID = 91")));
  EXPECT_EQ(moved(), "90|0|2|2.00");
  ExecCommitted({"UPDATE VISITUSL SET VISUSL_CNT = 1, VISUSL_QTY = 1 WHERE VISUSL_ID = 91"});
  EXPECT_TRUE(move(QString()));
  EXPECT_EQ(moved(), "0|85|1|1.00");
}

namespace {
// An entity that reads no row of its own (the base load): its editor sets the values as shown.
class TSetAsShown : public TObjModel {
public:
  using TObjModel::TObjModel;
  QString Name;
  void GetUpdateSql(QString& sql) override {
    sql = ParamUpdateSql(QStringLiteral("PROFESS"), {{QStringLiteral("PRFS_ID"), FId}, {QStringLiteral("PRFS_NAME"), Name}},
                         QStringLiteral("PRFS_ID"));
  }
};
}  // namespace

// A load that reads nothing notes nothing: the save writes the values set, rather than being
// refused for a stored row that differs from the empty values never read.
TEST_F(ObjModelServerTest, AnEntityReadingNoRowWritesWhatItWasGiven) {
  TSetAsShown e(DtMdObj());
  e.SetId(10);
  ASSERT_TRUE(e.Load());
  e.SetDataSetState(dssEdit);
  e.Name = QStringLiteral("Слесарь");
  EXPECT_TRUE(e.Save()) << e.LastError().toStdString();
  EXPECT_EQ(ValueCommitted("SELECT PRFS_NAME FROM PROFESS WHERE PRFS_ID = 10").toString(), QStringLiteral("Слесарь"));
}

namespace {
// An entity with a book key and no dependent kinds of its own.
class TBookKeyOnly : public TObjModel {
public:
  using TObjModel::TObjModel;
  QString RefKey() const override { return QStringLiteral("GRPZD"); }
  void GetDeleteSql(QString& sql) override { sql = QStringLiteral("DELETE FROM GRPZD WHERE GRPZD_ID = %1").arg(FId); }
};
}  // namespace

// The book key alone holds a delete: a group a patient names is refused and
// kept, one named nowhere is deleted.
TEST_F(ObjModelServerTest, AnEntityWithOnlyABookKeyRefusesARowInUse) {
  ExecCommitted({"INSERT INTO GRPZD (GRPZD_ID, GRPZD_CD, GRPZD_NAME) VALUES (71, '71', 'Группа 71')",
                 "INSERT INTO GRPZD (GRPZD_ID, GRPZD_CD, GRPZD_NAME) VALUES (72, '72', 'Группа 72')",
                 "UPDATE PERSON SET GRPZD_ID = 71 WHERE PRS_CD = 100"});
  const auto count = [this](int id) {
    return ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM GRPZD WHERE GRPZD_ID = %1").arg(id)).toInt();
  };
  TBookKeyOnly used(DtMdObj());
  used.SetId(71);
  EXPECT_FALSE(used.Delete());
  EXPECT_TRUE(used.HasDependents());
  EXPECT_TRUE(used.LastError().contains(QStringLiteral("PERSON"))) << used.LastError().toStdString();
  EXPECT_EQ(count(71), 1);
  TBookKeyOnly unused(DtMdObj());
  unused.SetId(72);
  EXPECT_TRUE(unused.Delete()) << unused.LastError().toStdString();
  EXPECT_EQ(count(72), 0);
}

// A save that fails after the name record was written leaves the values as
// read: B holds the patient's policy row, A renames him and edits the
// policy, the save fails; B lets go and A's next save stores the name.
TEST_F(ObjModelServerTest, ARolledBackPostLeavesTheValuesAsRead) {
  ExecCommitted({"INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_DT_BEG, PRSINS_POLICY_NMB) VALUES (300, 100, 1, "
                 "'01.01.2020', '111')"});
  TPerson p(DtMdObj());
  p.SetId(100);
  p.AddDetail(odPersIns);
  ASSERT_TRUE(p.LoadOnDate(QDate(2024, 3, 1))) << p.LastError().toStdString();
  ASSERT_EQ(p.InsLst()->Count(), 1);
  p.SetDataSetState(dssEdit);
  p.Hist()->SetName(QStringLiteral("Анастасия"));
  auto* policy = static_cast<TPrsIns*>(p.InsLst()->GetItem(0));
  policy->SetDataSetState(dssEdit);
  policy->SetPolicyNmb(QStringLiteral("222"));
  const auto stored = [this] {
    return ValueCommitted("SELECT H.PRS_NAME || '|' || I.PRSINS_POLICY_NMB FROM PERSHIST H INNER JOIN PERSINS I ON "
                          "(I.PRS_CD = H.PRS_ID) WHERE H.PRSHIST_ID = 80 AND I.PRSINS_ID = 300")
        .toString();
  };
  {
    SqlRowLock held(Pair.B(), QStringLiteral("UPDATE PERSINS SET PRSINS_POLICY_NMB = '111' WHERE PRSINS_ID = 300"));
    EXPECT_FALSE(p.Save());
  }
  EXPECT_EQ(stored(), QStringLiteral("Петр|111"));
  EXPECT_TRUE(p.Save()) << p.LastError().toStdString();
  EXPECT_EQ(stored(), QStringLiteral("Анастасия|222"));
}
