// Gathering of visit services: which services of a header item's window a
// calculation takes and how they are numbered, the values of their rows,
// the failure of a row check, the link of the services to the item, and
// the set-based form against the row-by-row one on a generated month.
#include "DMObj.h"
#include "DMOssidIB.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidGatherTest.h"
#include "OssidHdItm.h"
#include "OssidVisitsRef.h"
#include "RegistryFixture.h"
#include "SqlRows.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "VisitMonth.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
const QDate cDay(2024, 3, 10);

class OssidVisits : public OssidGatherTest {
protected:
  void SetUp() override {
    OssidGatherTest::SetUp();
    Fix().Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLTP_ID, PRGTP_ID) VALUES (300, 1, 3, 1)"))
        .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD) VALUES (302, 2)"));
  }
  void Service(int id, int tppCd, const QDate& date = cDay, int accTp = 0, int hd = -1, int annex = -1,
               int lpu = cLpu, int usl = 300) {
    Fix().Visit(id, 7, lpu, date).VisitService(id, id, usl, tppCd, accTp, hd, annex);
  }
  void Diagnosis(int visuslId, const QString& ds, int tp = 1) {
    Fix().Exec(QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD, DSTP_CD) "
                              "VALUES (GEN_ID(GEN_VISDS_ID, 1), %1, '%2', 1, %3)")
                   .arg(visuslId)
                   .arg(ds)
                   .arg(tp));
  }
  // The selected rows "case,service,diagnosis,seller kind", in the
  // selection's transaction, which is rolled back.
  QStringList Select(int& counter, int* count = nullptr) {
    DtMdObj()->IBTrWrite()->StartTransaction();
    const int n = Module->SelectVisitServices(Item, counter);
    if (count) *count = n;
    QStringList rows;
    TIBSQL* q = DtMdObj()->RunShared(QStringLiteral("SELECT OSSID_CASE_ID, VISUSL_ID, DSUN_CD, SELR_CD FROM "
                                                    "OSSID_VISSEL ORDER BY OSSID_CASE_ID"),
                                     {}, true);
    for (; !q->Eof(); q->Next())
      rows << QStringLiteral("%1,%2,%3,%4").arg(q->Fields(0).AsString(), q->Fields(1).AsString(),
                                                q->Fields(2).IsNull() ? QStringLiteral("NULL") : q->Fields(2).AsString(),
                                                q->Fields(3).AsString());
    q->Close();
    DtMdObj()->IBTrWrite()->Rollback();
    return rows;
  }
};

TEST_F(OssidVisits, SelectionRules) {
  Service(100, 1);
  Diagnosis(100, QStringLiteral("A00"));
  Service(101, 1);  // of a case paid per case
  Diagnosis(101, QStringLiteral("A01"));
  Fix().Exec(QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_USL_PAY) VALUES (1, 7, 1)"))
      .Exec(QStringLiteral("UPDATE VISITUSL SET PRSSL_ID = 1 WHERE VISUSL_ID = 101"));
  Service(102, -1, cDay, 0, -1, 900);  // contract, no diagnosis: the contract item's
  Service(103, 1);                     // no main diagnosis
  Diagnosis(103, QStringLiteral("A03"), 2);
  Service(104, 1, QDate(2024, 1, 5), 1, cHd);  // account kind 1 of this header, outside the window
  Diagnosis(104, QStringLiteral("A04"));
  Service(105, 1, QDate(2024, 1, 5), 1, 202402);  // of another header
  Diagnosis(105, QStringLiteral("A05"));
  Service(106, 1);  // two main diagnoses
  Diagnosis(106, QStringLiteral("B02"));
  Diagnosis(106, QStringLiteral("B01"));
  Service(107, 1, cDay, 0, -1, -1, cLpu + 1);  // another institution
  Diagnosis(107, QStringLiteral("A07"));
  Service(108, 1);  // a child service
  Diagnosis(108, QStringLiteral("A08"));
  Service(109, 1);  // not taken into the registry
  Diagnosis(109, QStringLiteral("A09"));
  Fix().Exec(QStringLiteral("UPDATE VISITUSL SET VISUSL_ID_PAR = 100 WHERE VISUSL_ID = 108"))
      .Exec(QStringLiteral("UPDATE VISITUSL SET VISUSL_IN_OSSID = 0 WHERE VISUSL_ID = 109"));
  Service(110, 1, cDay, 0, 202402);  // in the window but in another registry
  Diagnosis(110, QStringLiteral("A10"));
  Service(111, 1, cDay, 0, -1, -1, cLpu, 302);  // seller kind 2: selected, numbered
  Diagnosis(111, QStringLiteral("A11"));
  Service(112, 1, QDate(2024, 4, 1));  // after the window
  Diagnosis(112, QStringLiteral("A12"));

  int counter = 10, count = 0;
  EXPECT_EQ(Select(counter, &count),
            QStringList({"11,100,A00,1", "12,104,A04,1", "13,106,B01,1", "14,106,B02,1", "15,111,A11,2"}));
  EXPECT_EQ(count, 5);
  EXPECT_EQ(counter, 15);

  // An exception widens the window to what it covers.
  auto x = std::make_unique<TOssidHdItmExcept>();
  x->DtBeg = Item.DtBeg;
  x->DtEnd = QDate(2024, 4, 1);
  Item.Excepts.push_back(std::move(x));
  counter = 0;
  EXPECT_EQ(Select(counter).last(), QStringLiteral("6,112,A12,1"));
  Item.Excepts.clear();

  // The edit lock takes only services closed for editing.
  Fix().Exec(QStringLiteral("UPDATE VISITUSL SET VISUSL_EDIT_CLOSED = 1 WHERE VISUSL_ID = 104"));
  Item.EditClosed = true;
  counter = 0;
  EXPECT_EQ(Select(counter), QStringList({"1,104,A04,1"}));

  // The item without payment type takes only services without one.
  Item.EditClosed = false;
  Item.TppCd = VarNull();
  counter = 0;
  EXPECT_EQ(Select(counter), QStringList({"1,102,NULL,1"}));

  // An item without data: no rows, no error, the counter stays.
  Item.LpuId = 99;
  counter = 3;
  EXPECT_TRUE(Select(counter).isEmpty());
  EXPECT_EQ(counter, 3);
}

// The window holds whole days: a visit at any time of its first or last day
// is in it, one a minute before or ten minutes after is not; the services of
// this header come in whatever their date.
TEST_F(OssidVisits, TheWindowTakesWholeDaysOfVisits) {
  const struct {
    int Id;
    const char* At;
    int Hd;
  } services[] = {{200, "2024-02-29 23:59:00", -1}, {201, "2024-03-01 00:00:00", -1}, {202, "2024-03-31 23:30:00", -1},
                  {203, "2024-04-01 00:10:00", -1}, {204, "2024-04-01 00:00:00", -1}, {205, "2023-11-30 23:30:00", cHd}};
  for (const auto& s : services) {
    Service(s.Id, 1, cDay, s.Hd == cHd ? 1 : 0, s.Hd);
    Diagnosis(s.Id, QStringLiteral("A%1").arg(s.Id));
    Fix().Exec(QStringLiteral("UPDATE VISITMED SET VIS_DT = '%1' WHERE VISMD_CD = %2").arg(QLatin1String(s.At)).arg(s.Id));
  }
  int counter = 0;
  EXPECT_EQ(Select(counter), QStringList({"1,201,A201,1", "2,202,A202,1", "3,205,A205,1"}));
}

// The rows LoadVisits writes, "service,case,columns..." by case, read in its
// transaction, which is rolled back; the error lines and the result too.
struct TLoad {
  bool Ok = false;
  QStringList Rows, Errors;
  QString Error;
  int Counter = 0;
};

class OssidVisitRows : public OssidVisits {
protected:
  void SetUp() override {
    OssidVisits::SetUp();
    SetOmsAndBudget();
    Fix().Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD, USL_IS_TELE) VALUES (301, 1, 2, 1)"))
        .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD) VALUES (305, 1, 2)"))
        .Exec(QStringLiteral("UPDATE USL SET USLGRP_CD = 2 WHERE USL_CD = 300"));
  }
  TLoad Load(const QString& columns, bool byRow = false) {
    TLoad r;
    DtMdObj()->IBTrWrite()->StartTransaction();
    r.Ok = byRow ? LoadVisitsByRow(*Module, DtMdObj(), Item, r.Errors, r.Counter, r.Error)
                 : Module->LoadVisits(Item, r.Errors, r.Counter);
    if (!byRow) r.Error = Module->LastError();
    r.Rows = WriteTransRows(DtMdObj(),
                            QStringLiteral("SELECT VISUSL_ID, OSSID_CASE_ID, %1 FROM REESTR WHERE OSSIDHDITM_ID = :ID "
                                           "ORDER BY OSSID_CASE_ID")
                                .arg(columns),
                            {{QStringLiteral("ID"), Item.Id}});
    DtMdObj()->IBTrWrite()->Rollback();
    return r;
  }
};

TEST_F(OssidVisitRows, ValuesOfTheRows) {
  Fix().Region(QStringLiteral("72"), 1).Insurer(1, QStringLiteral("72")).Patient(7).Policy(70, 7, 1, 1, QDate(2020, 1, 1));
  Service(100, 1);  // a plain service of compulsory insurance
  Diagnosis(100, QStringLiteral("A00"));
  Fix().Exec(QStringLiteral("UPDATE VISITMED SET PLCVIS_ID = 3, PODR_ID = NULL WHERE VISMD_CD = 100"));
  Service(101, 1);  // of a case paid per case: no row
  Diagnosis(101, QStringLiteral("A01"));
  Fix().Exec(QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_USL_PAY) VALUES (1, 7, 1)"))
      .Exec(QStringLiteral("UPDATE VISITUSL SET PRSSL_ID = 1 WHERE VISUSL_ID = 101"));
  Service(103, 1, cDay, 0, -1, -1, cLpu, 302);  // seller kind 2: numbered, no row
  Diagnosis(103, QStringLiteral("A03"));
  Service(104, 1, QDate(2024, 1, 5), 1, cHd);  // account kind 1 of this header, outside the window
  Diagnosis(104, QStringLiteral("A04"));
  Service(106, 1);  // two main diagnoses: two rows
  Diagnosis(106, QStringLiteral("B02"));
  Diagnosis(106, QStringLiteral("B01"));
  Service(120, 1, cDay, 0, -1, -1, cLpu, 301);  // telemedicine
  Diagnosis(120, QStringLiteral("A20"));
  Service(121, 1);  // no labour units of its own: the child's are not added
  Diagnosis(121, QStringLiteral("A21"));
  Service(122, 1);  // 2 x 0.5 and a child of 3 x 0.33
  Diagnosis(122, QStringLiteral("A22"));
  Fix().Exec(QStringLiteral("UPDATE VISITUSL SET VISUSL_UET_CNT = 2, VISUSL_UET_QTTY = 0.5 WHERE VISUSL_ID = 122"))
      .Exec(QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, VISUSL_ID_PAR, VISUSL_UET_CNT, "
                           "VISUSL_UET_QTTY) VALUES (901, 121, 305, 121, 4, 1)"))
      .Exec(QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, VISUSL_ID_PAR, VISUSL_UET_CNT, "
                           "VISUSL_UET_QTTY) VALUES (902, 122, 305, 122, 3, 0.33)"));
  const TLoad r = Load(QStringLiteral("DSUN_CD, OSSID_PAY_CF, OSSID_UET_QTTY, PLCVIS_ID, INSC_CD, RGNTP_CD, PRSCS_PRICE"));
  ASSERT_TRUE(r.Ok) << qPrintable(r.Error);
  EXPECT_EQ(r.Rows, QStringList({"100,1,A00,1,0,3,1,1,0", "104,3,A04,1,0,NULL,1,1,0",
                                 "106,4,B01,1,0,NULL,1,1,0", "106,5,B02,1,0,NULL,1,1,0",
                                 "120,6,A20,0.5,0,NULL,1,1,0", "121,7,A21,1,0,NULL,1,1,0",
                                 "122,8,A22,1,1.99,NULL,1,1,0"}));
  EXPECT_EQ(r.Counter, 8);  // the service of seller kind 2 counted too
  EXPECT_TRUE(r.Errors.isEmpty());
}

// A visit of two services and a service whose visit number is not its own
// (a visit of that number has other values): each row takes its own
// service's and its own visit's columns, as the row-by-row form does.
TEST_F(OssidVisitRows, EachRowTakesItsOwnServiceAndVisit) {
  Fix().Patient(7);
  Service(200, 1);
  Fix().VisitService(201, 200, 305, 1).Visit(210, 7, cLpu, cDay).VisitService(211, 210, 300, 1);
  Fix().Visit(211, 7, cLpu, cDay);  // not a visit of any selected service
  for (int id : {200, 201, 211}) Diagnosis(id, QStringLiteral("A%1").arg(id - 100));
  Fix().Exec(QStringLiteral("UPDATE VISITUSL SET VISUSL_CNT = 2, VISUSL_QTY = 1.5, PRSDIR_ID = 5, MDPRSSET_ID_DIR = 6 "
                            "WHERE VISUSL_ID = 201"))
      .Exec(QStringLiteral("UPDATE VISITUSL SET VISUSL_CNT = 3, PRSDIR_ID = 7, MDPRSSET_ID_DIR = 8 WHERE VISUSL_ID = 211"))
      .Exec(QStringLiteral("UPDATE VISITMED SET MDHLPFRM_ID = 1, RSLTOBR_ID = 301, ISHDZAB_ID = 2, PRFMD_ID = 3, "
                           "VISGL_CD = 1, VISMD_REHAB = 1, PLCVIS_ID = 3 WHERE VISMD_CD = 200"))
      .Exec(QStringLiteral("UPDATE VISITMED SET MDHLPFRM_ID = 2, RSLTOBR_ID = 302, ISHDZAB_ID = 4, PRFMD_ID = 5, "
                           "VISGL_CD = 2, PLCVIS_ID = 1 WHERE VISMD_CD = 210"))
      .Exec(QStringLiteral("UPDATE VISITMED SET MDHLPFRM_ID = 9, RSLTOBR_ID = 309, ISHDZAB_ID = 9, PRFMD_ID = 9, "
                           "VISGL_CD = 9, VISMD_REHAB = 1, PLCVIS_ID = 9 WHERE VISMD_CD = 211"));
  const QString cols = QStringLiteral(
      "USL_ID, VISUSL_QTY, VISMD_CD, PRSDIR_CD, MDPRSSET_ID_DIR, MDHLPFRM_ID, RSLTOBR_ID, ISHDZAB_ID, PRFMD_ID, "
      "VISGL_ID, OSSID_REHAB, PLCVIS_ID, IIF(OSSID_USL_UUID = (SELECT U.VISUSL_UUID FROM VISITUSL U WHERE "
      "U.VISUSL_ID = REESTR.VISUSL_ID), 1, 0), IIF(OSSID_SL_UUID = OSSID_USL_UUID, 1, 0)");
  const TLoad r = Load(cols);
  ASSERT_TRUE(r.Ok) << qPrintable(r.Error);
  EXPECT_EQ(r.Rows, QStringList({"200,1,300,1,200,NULL,NULL,1,301,2,3,1,1,3,1,1",
                                 "201,2,305,3,200,5,6,1,301,2,3,1,1,3,1,1",
                                 "211,3,300,3,210,7,8,2,302,4,5,2,0,1,1,1"}));
  EXPECT_EQ(Load(cols, true).Rows, r.Rows);
}

TEST_F(OssidVisitRows, ContractBudgetAndEditLock) {
  Fix().Exec(QStringLiteral("INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID) VALUES (1, 1)"))
      .Exec(QStringLiteral("INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (900, 1)"))
      .StaffSet(4, 40, 76);
  Service(102, -1, cDay, 0, -1, 900);  // contract, no diagnosis
  Service(130, 2);                     // budget with a place of visit and a dispensary record
  Diagnosis(130, QStringLiteral("I10"));
  Fix().Exec(QStringLiteral("UPDATE VISITMED SET PLCVIS_ID = 3, PODR_ID = 1, MDPRSSET_ID = 4 WHERE VISMD_CD = 130"))
      .Exec(QStringLiteral("UPDATE VISITUSL SET VISUSL_EDIT_CLOSED = 1 WHERE VISUSL_ID = 130"))
      .Exec(QStringLiteral("INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) SELECT 1, 7, VISDS_ID FROM VISITDS "
                           "WHERE VISUSL_ID = 130"));
  Service(131, 2);  // budget, not closed for editing
  Diagnosis(131, QStringLiteral("I10"));
  const QString cols = QStringLiteral("TPP_CD, CLCR_CD, CNTRCT_ID, PLCVIS_ID, MDHLPTP_ID, PRSDSP_STATE, PRS_CD_PAR");
  Item.TppCd = VarNull();
  EXPECT_EQ(Load(cols).Rows, QStringList({"102,1,NULL,1,1,NULL,NULL,NULL,7"}));
  Item.TppCd = 2;
  // 131 has no department (no help kind) and finds the same dispensary record.
  EXPECT_EQ(Load(cols).Rows, QStringList({"130,1,2,NULL,NULL,NULL,12,2,7", "131,2,2,NULL,NULL,NULL,NULL,2,7"}));
  Item.EditClosed = true;  // the lock takes only the service closed for editing
  EXPECT_EQ(Load(cols).Rows, QStringList({"130,1,2,NULL,NULL,NULL,12,2,7"}));
}

// One patient, diagnosis and day with a dispensary record: the state of
// that key goes only to a compulsory-insurance or budget row without a
// state of its own; a row with its own keeps it, a contract row takes none.
TEST_F(OssidVisitRows, DispensaryStateOnlyForARowWithoutOne) {
  Fix().Exec(QStringLiteral("INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID) VALUES (1, 1)"))
      .Exec(QStringLiteral("INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (900, 1)"));
  Service(140, 1);
  Service(141, 1);
  Service(142, -1, cDay, 0, -1, 900);
  for (int id : {140, 141, 142}) Diagnosis(id, QStringLiteral("I10"));
  Fix().Exec(QStringLiteral("UPDATE VISITUSL SET PRSDSP_STATE = 4 WHERE VISUSL_ID = 141"))
      .Exec(QStringLiteral("INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) SELECT 1, 7, VISDS_ID FROM VISITDS "
                           "WHERE VISUSL_ID = 140"));
  const QString cols = QStringLiteral("TPP_CD, PRSDSP_STATE");
  EXPECT_EQ(Load(cols).Rows, QStringList({"140,1,1,2", "141,2,1,4"}));
  Item.TppCd = VarNull();
  EXPECT_EQ(Load(cols).Rows, QStringList({"142,1,NULL,NULL"}));
}

// A patient's several policies, privileges and cards, written in another
// order than the one they are chosen in: each row takes the policy and the
// privilege valid on its day begun last (of two begun the same day the
// higher number) and the department's first card in number and suffix
// order, as the row-by-row form does.
TEST_F(OssidVisitRows, LookUpsTakeTheLatestBegunAndTheFirstCard) {
  Fix().Region(QStringLiteral("72"), 1).Insurer(1, QStringLiteral("72")).Patient(7);
  Fix().Department(31, QStringLiteral("Т")).Department(32);
  Fix().Policy(71, 7, 1, 1, QDate(2023, 6, 1))
      .Policy(75, 7, 1, 1, QDate(2024, 1, 1))
      .Policy(73, 7, 1, 1, QDate(2024, 1, 1))
      .Policy(77, 7, 1, 1, QDate(2024, 2, 1))   // ended before the day
      .Policy(79, 7, 1, 1, QDate(2024, 3, 11))  // begun after it
      .Policy(78, 7, 2, 1, QDate(2024, 2, 1))   // another payment type
      .Exec(QStringLiteral("UPDATE PERSINS SET PRSINS_DT_END = '01.03.2024' WHERE PRSINS_ID = 77"));
  Fix().Privilege(1, 7, QDate(2020, 1, 1))
      .Privilege(5, 7, QDate(2024, 1, 1))
      .Privilege(3, 7, QDate(2024, 1, 1))
      .Privilege(6, 7, QDate(2024, 3, 1), QDate(2024, 3, 5))
      .Privilege(9, 7, QDate(2023, 12, 1), QDate(2023, 12, 31));
  Fix().Card(7, 31, QStringLiteral("0020"))
      .Card(7, 31, QStringLiteral("0012"), QStringLiteral("Б"))
      .Card(7, 32, QStringLiteral("0001"))
      .Card(7, 31, QStringLiteral("0012"), QStringLiteral("А"));
  Service(150, 1);
  Service(151, 1, QDate(2023, 12, 20), 1, cHd);  // of this header, on an earlier day
  for (int id : {150, 151}) Diagnosis(id, QStringLiteral("A%1").arg(id - 100));
  Fix().Exec(QStringLiteral("UPDATE VISITMED SET PODR_ID = 31 WHERE VISMD_CD IN (150, 151)"));
  const QString cols = QStringLiteral("PRSINS_ID, PRSPRVLG_ID, PRSCRD_NMB_EXT");
  const TLoad r = Load(cols);
  ASSERT_TRUE(r.Ok) << qPrintable(r.Error);
  EXPECT_EQ(r.Rows, QStringList({"150,1,75,5,Т.0012.А", "151,2,71,9,Т.0012.А"}));
  EXPECT_EQ(Load(cols, true).Rows, r.Rows);
}

// The service's special occurrences "111, 222, 333, 444, 5, 6": 24
// characters, the longest set a row takes.
void SpecialOccurrences(TRegistryFixture fix, int visuslId) {
  int id = 0;
  for (const char* cd : {"111", "222", "333", "444", "5", "6"}) {
    ++id;
    fix.Exec(QStringLiteral("UPDATE OR INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD) VALUES (%1, '%2') MATCHING "
                            "(SPCOCCUR_ID)")
                 .arg(id)
                 .arg(cd))
        .Exec(QStringLiteral("INSERT INTO VISUSLSPCOCCUR (VISUSL_ID, SPCOCCUR_ID) VALUES (%1, %2)").arg(visuslId).arg(id));
  }
}

TEST_F(OssidVisitRows, AnOverlongSpecialOccurrenceSetStopsTheStep) {
  Service(100, 1);
  Diagnosis(100, QStringLiteral("A00"));
  SpecialOccurrences(Fix(), 100);
  TLoad r = Load(QStringLiteral("SPCOCCUR_CD_SET"));
  ASSERT_TRUE(r.Ok) << qPrintable(r.Error);
  EXPECT_EQ(r.Rows, QStringList({"100,1,111, 222, 333, 444, 5, 6"}));
  // One character more fails naming the patient, in both forms, and writes nothing.
  Fix().Exec(QStringLiteral("UPDATE SPCOCCURENCE SET SPCOCCUR_CD = '66' WHERE SPCOCCUR_ID = 6"));
  for (bool byRow : {false, true}) {
    r = Load(QStringLiteral("SPCOCCUR_CD_SET"), byRow);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error, QStringLiteral("Набор кодов особых случаев: 111, 222, 333, 444, 5, 66 для пациента: 7 "
                                      "превышает 24 символов!7"));
    EXPECT_TRUE(r.Rows.isEmpty());
  }
}

// The lines of the patients whose insurer is not active come in case
// order for every selected service (of any seller kind) up to and with the row whose set is too long; without
// such a row for all of them. Both forms give the same lines.
TEST_F(OssidVisitRows, LostInsurerLinesUpToTheOverlongSet) {
  // Patients 7 and 8 with a policy of an insurer ended in 2021.
  Fix().Region(QStringLiteral("72"), 1).Insurer(1, QStringLiteral("72"), QDate(2000, 1, 1), QDate(2021, 1, 1));
  for (int prs : {7, 8}) Fix().Patient(prs).Policy(70 + prs, prs, 1, 1, QDate(2020, 1, 1));
  const auto service = [&](int id, int prs, int usl = 300) {
    Fix().Visit(id, prs, cLpu, cDay).VisitService(id, id, usl, 1);
    Diagnosis(id, QStringLiteral("A00"));
  };
  service(90, 8);
  service(95, 8, 302);  // seller kind 2: no row, its line all the same
  service(100, 7);      // the set too long at last
  service(101, 8);
  SpecialOccurrences(Fix(), 100);
  const QString line = QStringLiteral("Не найдена активная СМО для пациента с кодом: %1");
  const QStringList all = {line.arg(8), line.arg(8), line.arg(7), line.arg(8)};
  for (bool byRow : {false, true}) {
    const TLoad r = Load(QStringLiteral("INSC_CD"), byRow);
    ASSERT_TRUE(r.Ok) << qPrintable(r.Error);
    EXPECT_EQ(r.Rows, QStringList({"90,1,NULL", "100,3,NULL", "101,4,NULL"})) << byRow;
    EXPECT_EQ(r.Errors, all) << byRow;
  }
  Fix().Exec(QStringLiteral("UPDATE SPCOCCURENCE SET SPCOCCUR_CD = '66' WHERE SPCOCCUR_ID = 6"));
  for (bool byRow : {false, true}) {
    const TLoad r = Load(QStringLiteral("INSC_CD"), byRow);
    EXPECT_FALSE(r.Ok) << byRow;
    EXPECT_EQ(r.Errors, all.mid(0, 3)) << byRow;
  }
}

TEST_F(OssidVisitRows, GatheredServicesBelongToTheItemUntilReleased) {
  Service(100, 1);
  Diagnosis(100, QStringLiteral("A00"));
  Service(103, 1, cDay, 0, -1, -1, cLpu, 302);  // seller kind 2: not gathered here
  Diagnosis(103, QStringLiteral("A03"));
  QStringList errors;
  int counter = 0;
  DtMdObj()->IBTrWrite()->StartTransaction();
  ASSERT_TRUE(Module->LoadVisits(Item, errors, counter)) << qPrintable(Module->LastError());
  DtMdObj()->IBTrWrite()->Commit();
  const QString links = QStringLiteral("SELECT VISUSL_ID, OSSIDHDITM_ID FROM VISITUSL ORDER BY VISUSL_ID");
  EXPECT_EQ(SqlRows(Db(), links), QStringList({"100,1", "103,NULL"}));
  Fix().Exec(QStringLiteral("EXECUTE PROCEDURE SET_NULL_OSSIDHDITM_ID(1)"));
  EXPECT_EQ(SqlRows(Db(), links), QStringList({"100,NULL", "103,NULL"}));
}

// The rows of both forms, and the first that differs.
void ExpectSameRows(const QStringList& setBased, const QStringList& byRow) {
  EXPECT_EQ(setBased.size(), byRow.size());
  for (int i = 0; i < std::min(setBased.size(), byRow.size()); ++i)
    if (setBased[i] != byRow[i]) {
      ADD_FAILURE() << "set-based: " << qPrintable(setBased[i]) << "\nrow by row: " << qPrintable(byRow[i]);
      return;
    }
}

using TByRow = bool (*)(TDtMdOssidIB&, TDtMdObj*, const TOssidHdItmParam&, QStringList&, int&, QString&);
using TSetBased = bool (TDtMdOssidIB::*)(const TOssidHdItmParam&, QStringList&, int&);

class OssidSameness : public OssidVisitRows {
protected:
  // A generated month of the institution cLpu + 1 with an exception.
  void Month(const QStringList& cases, const std::function<void(TOssidHdItmExcept&)>& exceptFor) {
    DtMdObj()->IBTrWrite()->StartTransaction();
    ExecVisitSql(DtMdObj()->IBTrWrite(), VisitBooksSql(160) + VisitMonthSql(cLpu + 1, 1000, 400, 160) + cases);
    DtMdObj()->IBTrWrite()->Commit();
    Item.LpuId = cLpu + 1;
    auto x = std::make_unique<TOssidHdItmExcept>();
    exceptFor(*x);
    Item.Excepts.push_back(std::move(x));
  }
  // Both forms for the payment type: the same rows, error lines and case
  // counter; the rows and error lines of the set-based form.
  std::pair<int, int> Compare(const QVariant& tpp, TSetBased setBased, TByRow byRowForm) {
    Item.TppCd = tpp;
    QStringList rows[2], errors[2];
    int counter[2] = {5, 5};
    for (int byRow = 0; byRow < 2; ++byRow) {
      DtMdObj()->IBTrWrite()->StartTransaction();
      QString error;
      const bool ok = byRow ? byRowForm(*Module, DtMdObj(), Item, errors[byRow], counter[byRow], error)
                            : ((*Module).*setBased)(Item, errors[byRow], counter[byRow]);
      EXPECT_TRUE(ok) << qPrintable(byRow ? error : Module->LastError());
      rows[byRow] = ItemRows(DtMdObj(), Item.Id);
      // The visit services that gave rows, and no other, belong to the item.
      if (!byRow && setBased == &TDtMdOssidIB::LoadVisits) {
        EXPECT_EQ(WriteTransRows(DtMdObj(), QStringLiteral("SELECT VISUSL_ID FROM VISITUSL WHERE OSSIDHDITM_ID = :ID "
                                                           "ORDER BY 1"),
                                 {{QStringLiteral("ID"), Item.Id}}),
                  WriteTransRows(DtMdObj(), QStringLiteral("SELECT DISTINCT VISUSL_ID FROM REESTR WHERE "
                                                           "OSSIDHDITM_ID = :ID ORDER BY 1"),
                                 {{QStringLiteral("ID"), Item.Id}}));
      }
      DtMdObj()->IBTrWrite()->Rollback();
    }
    ExpectSameRows(rows[0], rows[1]);
    EXPECT_EQ(errors[0], errors[1]) << "payment type " << qPrintable(VarToStr(tpp));
    EXPECT_EQ(counter[0], counter[1]);
    return {int(rows[0].size()), int(errors[0].size())};
  }
};

// A generated month: both forms give the same rows in every written column
// and the same error lines, with an exception that narrows one service type
// and without exceptions.
TEST_F(OssidSameness, VisitsSetBasedEqualsRowByRow) {
  Month({}, [](TOssidHdItmExcept& x) {
    x.UslTpId = 2;
    x.DtBeg = QDate(2024, 3, 1);
    x.DtEnd = QDate(2024, 3, 20);
  });
  for (bool withExcept : {true, false}) {
    if (!withExcept) Item.Excepts.clear();
    for (const QVariant& tpp : {QVariant(1), QVariant(2), VarNull()}) {
      const auto [rows, errors] = Compare(tpp, &TDtMdOssidIB::LoadVisits, &LoadVisitsByRow);
      EXPECT_GT(rows, 10);
      if (VarToIntDef(tpp, 0) == 1) {
        EXPECT_GT(errors, 0);
      }
    }
  }
}

// Cases of a generated month, with an exception of the other territories.
TEST_F(OssidSameness, CasesSetBasedEqualsRowByRow) {
  Month(CaseMonthSql(cLpu + 1, 1, 150, 160, 100000), [](TOssidHdItmExcept& x) {
    x.RgnTpId = 2;
    x.DtBeg = QDate(2024, 3, 1);
    x.DtEnd = QDate(2024, 3, 15);
  });
  for (const QVariant& tpp : {QVariant(1), QVariant(2)}) {
    EXPECT_GT(Compare(tpp, &TDtMdOssidIB::LoadCases, &LoadCasesByRow).first, 50);
    // Corrected as they are written: as the row-by-row rows after the correction.
    Compare(tpp, &TDtMdOssidIB::LoadCasesCorrected,
            [](TDtMdOssidIB& m, TDtMdObj* obj, const TOssidHdItmParam& item, QStringList& errors, int& counter,
               QString& error) { return LoadCasesByRow(m, obj, item, errors, counter, error) && m.CorrCaseHeaders(item.Id); });
  }
}
}  // namespace
