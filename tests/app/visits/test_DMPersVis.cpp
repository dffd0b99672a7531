// The read side of the patient visits window on the visit fixture: the
// routines of the lists, the filters (the payment list only ever reaching
// the statement as integers), the calculated texts, the course lines, the
// copy guard, the other visits and the move of a service with its period
// check.
#include "AppType.h"
#include "DMPersVis.h"
#include "DataSet.h"
#include "ErrorCatcher.h"
#include "IBQuery.h"
#include "MsgRecorder.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "VisitsFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Fixture for the read side. To the base data it adds three visits of patient 200: 501 has no
// services, 502 has one of payment kind 2, and 503 belongs to another LPU_ID and so must stay out
// of the lists opened for cLpuId. Tests open the lists through Dm and read its datasets; message
// boxes and errors are recorded in Boxes and Errors.
class DMPersVisTest : public VisitsTest {
protected:
  void SetUp() override {
    VisitsTest::SetUp();
    // A second visit without services and a third of another payment kind.
    ExecCommitted({"INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT, MDPRSSET_ID) VALUES (501, 200, 1, '01.02.2024 10:00', 22)",
                   "INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT, MDPRSSET_ID) VALUES (502, 200, 1, '12.03.2024 11:00', 21)",
                   "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY) VALUES (610, 502, 102, 2, 1, 1)",
                   "INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT) VALUES (503, 200, 2, '13.03.2024 11:00')"});
    Dm = std::make_unique<TDtMdPersVis>(nullptr, DtMdObj());
    // Runs once for each test, before any list is opened.
    Dm->PrepareQry();
  }
  void TearDown() override {
    // The module goes first, while what the base fixture set up and the module works on still
    // exists.
    Dm.reset();
    VisitsTest::TearDown();
  }
  // Opens the visit list and returns its ids in list order, so comparisons cover the sorting as
  // well as the filter. It checks with EXPECT because a gtest ASSERT cannot be used in a function
  // that returns a value.
  QList<int> Visits(const QString& tpp, bool filtered = false, const QDate& from = QDate()) {
    EXPECT_TRUE(Dm->OpenVisMed(cLpuId, cPrsId, tpp, filtered, from, -1));
    QList<int> ids;
    TIBQuery* q = Dm->IBqryVisMed;
    for (q->First(); !q->Eof(); q->Next()) ids << q->FieldByName("VISMD_CD")->AsInteger();
    return ids;
  }
  QString Text(TDataSet* ds, const char* f) { return ds->FieldByName(QLatin1String(f))->AsString(); }

  std::unique_ptr<TDtMdPersVis> Dm;
  MsgRecorder Boxes;
  ErrorCatcher Errors;
};

TEST_F(DMPersVisTest, RoutinesGiveTheRegistryItemTheLabourUnitsAndTheDispensaryFlag) {
  // Services 600 and 601 of visit 500 get different registry items, and the visit must report the
  // one of 202402. Service 620 hangs under 600, so its 1 * 0.5 counts in the units of 600. The
  // quantity 1.255 is chosen for its third decimal: without rounding to 1.26 the sum would be 3.01
  // and not 3.02.
  ExecCommitted({"INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, OSSIDHDITM_CLOSED, OSSIDHDITM_EDIT_CLOSED) VALUES (1, 202403, 0, 1)",
                 "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, OSSIDHDITM_CLOSED, OSSIDHDITM_EDIT_CLOSED) VALUES (2, 202402, 1, 0)",
                 "UPDATE VISITUSL SET OSSIDHDITM_ID = 1 WHERE VISUSL_ID = 600",
                 "UPDATE VISITUSL SET OSSIDHDITM_ID = 2 WHERE VISUSL_ID = 601",
                 "UPDATE VISITUSL SET VISUSL_UET_CNT = 2, VISUSL_UET_QTTY = 1.255 WHERE VISUSL_ID = 600",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISUSL_ID_PAR, OPER_ID, VISUSL_UET_CNT, VISUSL_UET_QTTY) VALUES (620, 600, 32, 1, 0.5)",
                 "UPDATE DIAGNS SET DS_DSP_UCH = 1 WHERE DSUN_CD = 'I10'"});
  EXPECT_EQ(Value("SELECT OSSIDHD_ID || ':' || OSSIDHDITM_CLOSED || ':' || OSSIDHDITM_EDIT_CLOSED FROM GET_VISITUSL_OSSIDHD(500)").toString(),
            "202402:1:0");
  // A visit without services has no registry item, so the value must be empty and not zero.
  EXPECT_TRUE(VarIsClear(Value("SELECT OSSIDHD_ID FROM GET_VISITUSL_OSSIDHD(501)")));
  // 2 * 1.26 (stored with two places) + 0.5.
  EXPECT_DOUBLE_EQ(Value("SELECT VISUSL_UET_QTTY FROM GET_VISUSL_UET_QTTY(600)").toDouble(), 3.02);
  // Service 601 has no units of its own and none below it; the routine must give 0 here.
  EXPECT_DOUBLE_EQ(Value("SELECT VISUSL_UET_QTTY FROM GET_VISUSL_UET_QTTY(601)").toDouble(), 0);
  EXPECT_EQ(Value("SELECT DS_DSP_UCH FROM GET_DS_DSP_UCH('I10')").toInt(), 1);
  EXPECT_EQ(Value("SELECT DS_DSP_UCH FROM GET_DS_DSP_UCH('J069')").toInt(), 0);
  ASSERT_TRUE(Dm->OpenVisMed(cLpuId, cPrsId, "-1", false, QDate(), 500));
  // The same item, now through the window's calculated field, which shows 202402 as "2024.02".
  EXPECT_EQ(Text(Dm->IBqryVisMed, "C_OSSIDHD_ID"), "2024.02");
  ASSERT_TRUE(Dm->IBqryVisUsl->Locate("VISUSL_ID", 600));
  EXPECT_EQ(Dm->IBqryVisUsl->FieldByName("VISUSL_UET_QTTY")->DisplayText(), "3.02");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'VISITMED_IND3'").toInt(), 1);
}

TEST_F(DMPersVisTest, FiltersByDateAndPaymentKindAndAVisitWithoutServicesAlwaysPasses) {
  // Both "-1" and an empty list mean no payment filter. The visits are expected by date, oldest
  // first: 501 of 01.02, 500 of 10.03, 502 of 12.03. Visit 501 passes every payment filter because
  // it has no services, but the date filter still applies to it, so "2" from 05.03 leaves only
  // 502.
  struct Case {
    const char* what;
    QString tpp;
    bool filtered;
    QDate from;
    QList<int> visits;
  } cases[] = {
      {"no filter", "-1", false, QDate(), {501, 500, 502}},
      {"empty list", "", false, QDate(), {501, 500, 502}},
      {"OMS", "1", false, QDate(), {501, 500}},
      {"budget", "2", false, QDate(), {501, 502}},
      {"both", "1, 2", false, QDate(), {501, 500, 502}},
      {"from 05.03", "-1", true, QDate(2024, 3, 5), {500, 502}},
      {"from 05.03, budget", "2", true, QDate(2024, 3, 5), {502}},
  };
  for (const Case& c : cases) EXPECT_EQ(Visits(c.tpp, c.filtered, c.from), c.visits) << c.what;
  Visits("-1");
  // Without a payment filter the statement must contain no id list at all.
  EXPECT_FALSE(Dm->LastSql().contains("IN ("));
  EXPECT_EQ(Dm->IBqryVisMed->FieldByName("VISMD_CD")->AsInteger(), 502);  // the newest is current
  EXPECT_TRUE(Boxes.Texts().isEmpty());
}

TEST_F(DMPersVisTest, APaymentListThatIsNoIdListIsReportedOnceAndFiltersNothing) {
  // Not a list of integers, so it must be dropped as a whole: all three visits come back, and the
  // text must not appear in the statement.
  const QString bad = "1) OR (1=1";
  EXPECT_EQ(Visits(bad), (QList<int>{501, 500, 502}));
  EXPECT_EQ(Visits(bad), (QList<int>{501, 500, 502}));
  // One box after two openings with the same text: a repeated refresh must not repeat the message.
  EXPECT_EQ(Boxes.Boxes().size(), 1u);
  EXPECT_FALSE(Dm->LastSql().contains("1=1"));
  // A proper list is rebuilt from its numbers, with spacing made uniform and the given order kept.
  EXPECT_EQ(Dm->TppIdList(" 2 ,1"), "2, 1");
}

TEST_F(DMPersVisTest, ListsCarryTheirTextsAgeAndServicesFollowTheVisit) {
  // Prepares two opposite services: 600 has both a service and an operation and gains a contract
  // annex and a case, while 601 loses its service and keeps only operation 33.
  ExecCommitted({"UPDATE VISITUSL SET CNTRCTANNX_ID = 20, PRSSL_ID = 40 WHERE VISUSL_ID = 600",
                 "UPDATE PERSSLUCH SET DSUN_CD = 'J069', PRSSL_DT_BEG = '01.03.2024', PRSSL_DT_END = '10.03.2024' WHERE PRSSL_ID = 40",
                 "UPDATE VISITUSL SET USL_CD = NULL, OPER_ID = 33, PRSSL_CLOSED = 1 WHERE VISUSL_ID = 601"});
  ASSERT_TRUE(Dm->OpenVisMed(cLpuId, cPrsId, "-1", false, QDate(), 500));
  TIBQuery* vis = Dm->IBqryVisMed;
  EXPECT_EQ(vis->FieldByName("VIS_DT")->DisplayText(), "10.03.2024 09:30");
  EXPECT_EQ(vis->FieldByName("VISMD_AGE_EXT")->DisplayText(), "54.01");
  EXPECT_EQ(Text(vis, "DOCT_CD"), "101");
  TIBQuery* usl = Dm->IBqryVisUsl;
  ASSERT_EQ(usl->RecordCount(), 2);
  ASSERT_TRUE(usl->Locate("VISUSL_ID", 600));
  // With both codes present they are joined by a slash, as are the two names. Service 601 below
  // has only an operation and must show it without a stray slash.
  EXPECT_EQ(Text(usl, "C_USL_OPER"), "1.100/B01.047.001");
  EXPECT_EQ(Text(usl, "C_USL_DESCR"), "Прием терапевта/Прием врача-терапевта");
  EXPECT_EQ(Text(usl, "C_CNTRCT_DESCR"), "№: 15, Прил: 2, ДатаНач: 01.01.2024, ДатаКон: 31.12.2024, Прейскурант: по договору");
  EXPECT_EQ(Text(usl, "C_PRSSL_DESCR"), "40, DS: J069, 01.03.2024 - 10.03.2024, Усл:  Осмотр");
  TIBQuery* ds = Dm->IBqryVisDS;
  ASSERT_EQ(ds->RecordCount(), 2);
  EXPECT_EQ(Text(ds, "C_DSUN_CD"), "I10/+");
  // Moving to another service must bring its diagnoses along: the same dataset that showed I10 for
  // 600 must show Z00.0 for 601 without being reopened here.
  ASSERT_TRUE(usl->Locate("VISUSL_ID", 601));
  EXPECT_EQ(Text(usl, "C_USL_OPER"), "A06.09.007.002");
  EXPECT_EQ(Text(usl, "C_USL_DESCR"), "Рентген ребер");
  EXPECT_EQ(Text(usl, "C_SPCOCCUR_SET_DESCR").left(3), "7; ");
  EXPECT_EQ(Text(ds, "C_DSUN_CD"), "Z00.0");
  // Visit 500 contains service 601, marked PRSSL_CLOSED above, and may not be copied; 502 has no
  // such service and may.
  EXPECT_FALSE(Dm->IsVisCopyAllowed(500));
  EXPECT_TRUE(Dm->IsVisCopyAllowed(502));
  QVariant main;
  QString err;
  ASSERT_TRUE(Dm->GetVisMainDSUnCd(500, main, err));
  EXPECT_EQ(main.toString(), "J069");
  // A visit without services is no error: the call succeeds with an empty value. The variable
  // still holds J069 from the call before, so the call itself has to clear it.
  ASSERT_TRUE(Dm->GetVisMainDSUnCd(501, main, err));
  EXPECT_TRUE(VarIsClear(main));
}

TEST_F(DMPersVisTest, ContraceptionAndCourseLines) {
  // The contraception row has no dates of its own here, only the visits where it began and ended.
  // The expected text takes 01.02.2024 from visit 501 and 10.03.2024 from visit 500. Course 901
  // has only a number and a start date, to show that a sparse course still gets its line.
  ExecCommitted({"INSERT INTO CONTR (CONTR_CD, CONTR_NAME) VALUES (1, 'ВМС')",
                 "INSERT INTO PERSCONTR (PRSCNTR_ID, CNTR_ID, PRS_CD, VISMD_CD_BEG, VISMD_CD_END) VALUES (1, 1, 200, 501, 500)",
                 "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_NMB, PRSCS_HIST_NMB, PRSCS_DT_BEG, PRSCS_DT_END, USL_ID, PODR_ID) "
                 "VALUES (900, 200, 1, '77', '01.03.2024', '05.03.2024', 100, 3)",
                 "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_NMB, PRSCS_DT_BEG) VALUES (901, 200, 2, '01.01.2024')",
                 "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (900, 'J069', 1)"});
  // Set before the lists are opened, since the contraception text is read right after.
  gGlbVar->UseContr = true;
  ASSERT_TRUE(Dm->OpenVisMed(cLpuId, cPrsId, "-1", false, QDate(), 500));
  EXPECT_EQ(Text(Dm->IBqryPersContr, "C_CONTR_DESCR"), "ВМС (с 01.02.2024 по 10.03.2024)");
  QStringList lines;
  ASSERT_TRUE(Dm->FillPrsCsLst(cPrsId, lines));
  ASSERT_EQ(lines.size(), 2);
  // The line starts with id and number, "900/1", and prints the stored J069 as J06.9. Course 900
  // comes before 901 although it started later.
  EXPECT_TRUE(lines[0].startsWith("Курс: 900/1, № ист: 77, 01.03.2024 - 05.03.2024, DS: J06.9, Усл: 1.100 Прием терапевта, Подразд: "))
      << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith("Курс: 901/2"));
}

TEST_F(DMPersVisTest, OtherVisitsAndTheMoveOfAServiceThatAClosedPeriodRefuses) {
  // The list owns the objects attached to its lines, so the visit records are freed with it.
  TStringList others(true);
  bool ok = false;
  Dm->FillOtherVisLst(500, others, ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(others.Count(), 2);
  EXPECT_EQ(others.Strings(0), "01.02.2024 10:00, Акулова А. Б.; Веткина О. П.");
  // Each line carries a record with the visit's id; the displayed text alone would not identify
  // the visit.
  EXPECT_EQ(dynamic_cast<TVisMdRec*>(others.Objects(1))->Id, 502);
  TStringList alone(true);
  // Visit 503 is the only one of its LPU_ID, so an empty list with success is the right answer.
  Dm->FillOtherVisLst(503, alone, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(alone.Count(), 0);

  // The arguments are the target visit, the visit the service is in now, the result flag and the
  // service. The move is confirmed by reading the stored row.
  Dm->MoveVisUsl(501, 500, ok, 601);
  EXPECT_TRUE(ok) << Errors.Messages.join("; ").toStdString();
  EXPECT_EQ(Value("SELECT VISMD_CD FROM VISITUSL WHERE VISUSL_ID = 601").toInt(), 501);
  // A closed period over the target's date refuses and moves nothing.
  ExecCommitted({"INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, OSSIDHDITM_CLOSED, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END) "
                 "VALUES (1, 202403, 1, '01.03.2024', '31.03.2024')"});
  // The target 502 is dated 12.03.2024, inside the closed period of March, while 501 of 01.02.2024
  // lies outside it. The refusal therefore depends on the target's date, and the service must stay
  // in 501.
  Dm->MoveVisUsl(502, 501, ok, 601);
  EXPECT_FALSE(ok);
  // value(0) gives an empty string when nothing was recorded, so a missing message fails the
  // comparison without an out-of-range access.
  EXPECT_EQ(Errors.Messages.value(0), "Запись попадает в диапазон дат закрытого отчетного периода");
  EXPECT_EQ(Value("SELECT VISMD_CD FROM VISITUSL WHERE VISUSL_ID = 601").toInt(), 501);
}

}  // namespace
