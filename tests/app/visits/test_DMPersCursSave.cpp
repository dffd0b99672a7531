// Saving a course: every pending list written in one transaction (none when
// nothing is pending), the new course's id in every row below it, implants
// of a deleted operation, the discharge diagnoses rewritten exactly, a failed
// write rolled back with the edits kept, special cases left alone.
#include "ClientDataSet.h"
#include "CallersWrite.h"
#include "CoursesFixture.h"
#include "DMObj.h"
#include "DMPersCurs.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {

// Fixture for the save tests: each test starts from the completed stored course 800 with one
// special case attached, which a save must leave in place. Open(4) is how the tests get that
// stored course and Open(0) how they start a new one. Edits then sit in the datasets of Dm until
// ApplyPrsCs writes them, and the checks read the database back by SQL, not the datasets alone.
class DMPersCursSaveTest : public CoursesTest {
protected:
  void SetUp() override {
    CoursesTest::SetUp();
    CompleteStoredCourse();
    ExecCommitted({"INSERT INTO PERSCURSSPCOCCUR (PRSCS_ID, SPCOCCUR_ID) VALUES (800, 4)"});
  }
  int Count(const QString& sql) const { return Value(sql).toInt(); }
  // Firebird's own counter of the next transaction. Reading it may itself use up transactions, so
  // a single value proves nothing; compare the distance between readings.
  int NextTransaction() const { return Value("SELECT MON$NEXT_TRANSACTION FROM MON$DATABASE").toInt(); }
  // Appends and posts one row in the dataset only. Posting leaves it pending, so the database sees
  // nothing until ApplyPrsCs. Fields not named here keep whatever the dataset gives a new row.
  static void Add(TDataSet* ds, std::initializer_list<std::pair<const char*, QVariant>> values) {
    ds->Append();
    for (const auto& [name, value] : values) ds->FieldByName(QLatin1String(name))->SetValue(value);
    ds->Post();
  }
  // The new course row's own values.
  void FillNewCourse() {
    Cs()->FieldByName("PRSCS_DT_BEG")->SetValue(cCourseBeg);
    Cs()->FieldByName("PRSCS_DT_END")->SetValue(cCourseEnd);
    Cs()->FieldByName("TPP_CD")->SetValue(2);
    Cs()->FieldByName("USLGRP_ID")->SetValue(1);
    Cs()->FieldByName("PRSCS_NMB")->SetValue(4);
    Cs()->FieldByName("MDPRSSET_ID")->SetValue(int(cSetAkulova));
    // Entered as text through the joined code, not as an id. The first test expects 3 in PODR_ID
    // for it, so the lookup from code to id is covered too.
    Cs()->FieldByName("PODR_CD_JOIN")->SetText("01.03");
    Cs()->FieldByName("PRSCS_NPL_CF")->SetValue(0.9);
  }
  // The discharge diagnoses stored for the course, "code:type" in code order.
  QString StoredDgnsEnd(int prsCsId) const {
    QStringList out;
    // LIST joins rows in the order it reads them, hence the sorted inner select: two rows give
    // "I10:2,J069:1". A row whose type is null would drop out of the text, because a concatenation
    // with null is null and LIST skips nulls.
    const QVariant rows =
        Value(QStringLiteral("SELECT LIST(DSUN_CD || ':' || DSTP_ID, ',') FROM (SELECT DSUN_CD, DSTP_ID FROM "
                             "PERSCURSDIAGNSEND WHERE PRSCS_ID = %1 ORDER BY DSUN_CD)")
                  .arg(prsCsId));
    return VarToStr(rows);
  }
};

// Walks a new course through its first save with one or more rows pending in each of several
// lists, then through a second save. The rows are added before the course has an id, so the save
// has to take one id and put it into all of them.
TEST_F(DMPersCursSaveTest, NewCourseWritesItsRowsUnderTheNewId) {
  ASSERT_TRUE(Open(0));
  // A step of 0 reads the generator without moving it, so the later check for exactly one more
  // shows that the save took a single id.
  const QVariant genBefore = Value("SELECT GEN_ID(GEN_PRSCS_CD, 0) FROM RDB$DATABASE");
  FillNewCourse();
  TDataSet* beg = Dm->IBqryPrsCsDgnsBegEdt();
  Add(beg, {{"DSUN_CD", "J069"}});
  Add(beg, {{"DSUN_CD", "I10"}, {"DSTP_ID", 2}});
  // No DSTP_ID is given, yet the stored text must be "J069:1", so the type 1 has to be supplied
  // before the row is written.
  Add(Dm->clDSPrsCsDgnsEnd(), {{"DSUN_CD", "J069"}, {"DSCH_CD", 1}});
  TIBQuery* op = Dm->IBqryPrsCsOpEdt();
  op->Append();
  // Both codes are typed as text and must be stored as ids: B01.047.001 as operation 31 and 2.114
  // as service 114. The start date, count and UUID are not typed; the stored row must still have
  // the course's first day, 1 and a UUID.
  op->FieldByName("OPER_CD")->SetText("B01.047.001");
  op->FieldByName("USL_CD_JOIN")->SetText("2.114");
  op->Post();
  Add(Dm->IBqryPrsCsDtEdt(), {{"PRSCSDT_DT", cCourseBeg}});
  Add(Dm->IBQryPrsCsCfDfTr2Edt(), {{"CFDFTR2_ID", 3}});
  Add(Dm->IBqryPrsCsCfDfTrEdt(), {{"CFDFTR_ID", 2}});

  ASSERT_TRUE(Dm->ApplyPrsCs()) << Dm->LastError().toStdString() << Errors->Messages.join("|").toStdString();
  // The save must report the new id in the parameter record, in both of its id fields, as well as
  // in the course row itself.
  const int id = Prm.PrsCsId;
  EXPECT_EQ(id, genBefore.toInt() + 1);
  EXPECT_EQ(Prm.EdtPrsCsId, id);
  EXPECT_EQ(Cs("PRSCS_CD").toInt(), id);
  // The registry build's columns as typed.
  const QVariant stored = Value(QStringLiteral(
      "SELECT PRS_CD || '|' || LPU_ID || '|' || TPP_CD || '|' || USLGRP_ID || '|' || PRSCS_DT_BEG || '|' || "
      "PRSCS_DT_END || '|' || PRSCS_NMB || '|' || PRSCS_HIST_NMB || '|' || MDPRSSET_ID || '|' || PODR_ID || '|' || "
      "PRSCS_CLOSED || '|' || OSSIDACCTP_ID || '|' || RGNSELTP_ID || '|' || PRSCS_REHAB || '|' || PRSCS_DSP_EXISTS || "
      "'|' || PRSCS_NPL_CF || '|' || COALESCE(PRSCS_ID_PAR, 'null') || '|' || IIF(PRSCS_UUID IS NULL, 'null', 'uuid') "
      "FROM PERSCURS WHERE PRSCS_CD = %1").arg(id));
  // The values follow the order of the select. Those not set by FillNewCourse come from elsewhere:
  // -1 is the untyped history number and 21 is the chosen set, while the parent stays null and a
  // UUID is present.
  EXPECT_EQ(VarToStr(stored), "200|1|2|1|2024-03-10|2024-03-12|4|-1|21|3|1|0|0|0|0|0.9000|null|uuid");
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSCURSDIAGNSBEG WHERE PRSCS_ID = %1").arg(id)), 2);
  EXPECT_EQ(StoredDgnsEnd(id), "J069:1");
  EXPECT_EQ(VarToStr(Value(QStringLiteral("SELECT OPER_ID || '|' || USL_ID || '|' || PRSCSOP_DT_BEG || '|' || "
                                          "PRSCSOP_CNT || '|' || IIF(PRSCSOP_UUID IS NULL, 'null', 'uuid') FROM PERSCURSOPER "
                                          "WHERE PRSCS_ID = %1").arg(id))),
            "31|114|2024-03-10|1|uuid");
  for (const char* table : {"PERSCURSDT", "PERSCURSCFDFTR2", "PERSCURSCFDFTR"})
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PRSCS_ID = %2").arg(table).arg(id)), 1) << table;
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM LOGCHANGE WHERE LGCH_TABLE_NAME = 'PERSCURS' AND "
                                 "LGCH_ACTION = 'I' AND LGCH_KEY_ID = %1 AND PRS_ID = 200").arg(id)), 1);
  // The lists follow the stored course, on the same operation row.
  EXPECT_EQ(beg->RecordCount(), 2);
  // Reading the operation list after the save shows whether it still stands on its row, now with
  // the resolved operation id and the new course id.
  EXPECT_EQ(op->RecordCount(), 1);
  EXPECT_EQ(op->FieldByName("OPER_ID")->AsInteger(), 31);
  EXPECT_EQ(op->FieldByName("PRSCS_ID")->AsInteger(), id);
  EXPECT_FALSE(Cs()->UpdatesPending());
  // A second save modifies the stored row.
  Cs()->Edit();
  Cs()->FieldByName("PRSCS_NMB")->SetValue(5);
  ASSERT_TRUE(Dm->ApplyPrsCs());
  EXPECT_EQ(Count(QStringLiteral("SELECT PRSCS_NMB FROM PERSCURS WHERE PRSCS_CD = %1").arg(id)), 5);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSCURS WHERE PRS_CD = 200"), 2);
}

// Changes one column and swaps one discharge diagnosis for another. Everything not edited must
// come through unchanged, including the course's UUID and its special case.
TEST_F(DMPersCursSaveTest, EditedCourseKeepsSpecialCasesAndLogsTheChange) {
  ASSERT_TRUE(Open(4));
  Cs()->Edit();
  Cs()->FieldByName("PRSCS_HIST_NMB")->SetValue("И-16");
  TClientDataSet* end = Dm->clDSPrsCsDgnsEnd();
  ASSERT_TRUE(end->Locate("DSUN_CD", "I10"));
  end->Delete();
  Add(end, {{"DSUN_CD", "Z000"}, {"DSTP_ID", 3}});
  ASSERT_TRUE(Dm->ApplyPrsCs()) << Dm->LastError().toStdString();
  EXPECT_EQ(VarToStr(Value("SELECT PRSCS_HIST_NMB FROM PERSCURS WHERE PRSCS_CD = 800")), "И-16");
  EXPECT_EQ(VarToStr(Value("SELECT UUID_TO_CHAR(PRSCS_UUID) FROM PERSCURS WHERE PRSCS_CD = 800")),
            "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
  // The course began with "I10:2,J069:1". I10 was deleted and Z000 added with type 3, while J069
  // was not touched and must neither vanish nor double.
  EXPECT_EQ(StoredDgnsEnd(800), "J069:1,Z000:3");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSCURSSPCOCCUR WHERE PRSCS_ID = 800"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LOGCHANGE WHERE LGCH_TABLE_NAME = 'PERSCURS' AND LGCH_ACTION = 'U' "
                  "AND LGCH_KEY_ID = 800"), 1);
  // After a successful save the client dataset must hold no change log, or the next save would see
  // the same edits again.
  EXPECT_EQ(end->ChangeCount(), 0);
}

// A group-1 course counts in the rendered sum of its contract: binding it to
// an annex (and choosing its service again) adds its charge, moving it to another contract's annex moves the
// charge, deleting it takes the charge away.
TEST_F(DMPersCursSaveTest, ContractRenderedSumFollowsTheCourse) {
  // Annex 20 belongs to contract 30 and annex 21 to the new contract 31. Both price service 110 at
  // 200, so moving the course shifts the same amount. The two procedure calls bring the sums up to
  // date before the starting values are read.
  ExecCommitted({"INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_QTTY, CNTRCTITM_PRICE) VALUES (20, 110, 1, 200)",
                 "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, USLPRICETP_ID, PRS_ID, PODR_ID, "
                 "LPU_ID, CNTRCT_ENABLED, PKND_ID) VALUES (31, 16, '01.01.2024', '31.12.2024', 2, 200, 3, 1, 1, 1)",
                 "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (21, 31, 1)",
                 "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_QTTY, CNTRCTITM_PRICE) VALUES (21, 110, 1, 200)",
                 "EXECUTE PROCEDURE UPD_CONTRACT_SM_CR(30)", "EXECUTE PROCEDURE UPD_CONTRACT_SM_CR(31)"});
  const auto rendered = [this](int cntrct) {
    return Value(QStringLiteral("SELECT CNTRCT_SM_CR FROM CONTRACT WHERE CNTRCT_ID = %1").arg(cntrct)).toDouble();
  };
  // The starting sums are read and not assumed to be zero; the later checks compare against them.
  const double base30 = rendered(30), base31 = rendered(31);
  const auto bindTo = [this](int annx) {
    // Each binding reopens the course, so the second one starts from what the first one stored. A
    // failed ASSERT inside the lambda leaves only the lambda, not the test; the sums checked after
    // each call still run.
    ASSERT_TRUE(Open(4));
    Cs()->Edit();
    Cs()->FieldByName("CNTRCTANNX_ID")->SetValue(annx);
    Cs()->FieldByName("USL_CD_JOIN")->SetText("2.110");  // the annex's choice clears the service
    ASSERT_TRUE(Dm->ApplyPrsCs()) << Dm->LastError().toStdString() << Errors->Messages.join("|").toStdString();
  };
  bindTo(20);
  EXPECT_DOUBLE_EQ(rendered(30), base30 + 200);
  bindTo(21);
  // Moving from annex 20 to 21 touches two contracts: 30 must fall back to its start while 31
  // gains 200. Recalculating only the new contract would leave the charge counted twice.
  EXPECT_DOUBLE_EQ(rendered(30), base30);
  EXPECT_DOUBLE_EQ(rendered(31), base31 + 200);
  // The editing module is released before another module deletes the course it had open.
  Dm.reset();
  TDtMdPersCurs list(nullptr, DtMdObj());
  ASSERT_TRUE(list.DelPrsCs(800)) << Errors->Messages.join("|").toStdString();
  EXPECT_DOUBLE_EQ(rendered(31), base31);
}

// Saved inside the caller's transaction, the course stays pending until his
// commit succeeds: a failed commit and a retry write it once.
TEST_F(DMPersCursSaveTest, InTheCallersTransactionTheCourseWaitsForHisCommit) {
  ASSERT_TRUE(Open(4));
  Cs()->Edit();
  Cs()->FieldByName("PRSCS_NMB")->SetValue(7);
  EXPECT_TRUE(callers::WritesOnceAfterAFailedCommit(
      DtMdObj(), [&] { EXPECT_TRUE(Dm->ApplyPrsCs()) << Dm->LastError().toStdString(); },
      [&] {
        // Packs two results into one number: log rows times 10 plus the stored course number. One
        // log row and number 7 give 17; a change logged twice would give 27, and an untouched
        // course, whose number is 2, would give 2.
        return Count("SELECT COUNT(*) FROM LOGCHANGE WHERE LGCH_TABLE_NAME = 'PERSCURS' AND LGCH_ACTION = 'U' AND "
                     "LGCH_KEY_ID = 800") * 10 + Count("SELECT PRSCS_NMB FROM PERSCURS WHERE PRSCS_CD = 800");
      },
      17));
  EXPECT_FALSE(Cs()->UpdatesPending());
}

TEST_F(DMPersCursSaveTest, NothingPendingStartsNoTransaction) {
  ASSERT_TRUE(Open(4));
  const int n0 = NextTransaction();
  // The distance between two readings with nothing in between is the cost of reading the counter.
  // If it is 1, readings of 100 and 101 must be followed by 102; a transaction started by the save
  // would make it 103.
  const int n1 = NextTransaction();
  EXPECT_TRUE(Dm->ApplyPrsCs());
  EXPECT_EQ(NextTransaction() - n1, n1 - n0);
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LOGCHANGE"), 0);
  EXPECT_TRUE(Boxes->Texts().isEmpty());
}

// Each case leaves exactly one list pending and the course row unedited. A save that looked only
// at the course row for changes would find nothing and lose the added row.
TEST_F(DMPersCursSaveTest, OneListAlonePendingIsWritten) {
  struct Case {
    const char* Name;
    // A plain function pointer, so the lambdas below may capture nothing. They spell out TDataSet*
    // as their return type because it must match this signature exactly.
    TDataSet* (*List)(TDtMdPersCursEdt*);
    const char* Field;
    QVariant Value;
    const char* Count;
  };
  const Case cases[] = {
      {"picked days", [](TDtMdPersCursEdt* d) -> TDataSet* { return d->IBqryPrsCsDtEdt(); }, "PRSCSDT_DT",
       QDate(2024, 3, 12), "SELECT COUNT(*) FROM PERSCURSDT WHERE PRSCS_ID = 800"},
      {"V041", [](TDtMdPersCursEdt* d) -> TDataSet* { return d->IBQryPrsCsCfDfTr2Edt(); }, "CFDFTR2_ID", 3,
       "SELECT COUNT(*) FROM PERSCURSCFDFTR2 WHERE PRSCS_ID = 800"},
      {"T016", [](TDtMdPersCursEdt* d) -> TDataSet* { return d->IBqryPrsCsCfDfTrEdt(); }, "CFDFTR_ID", 2,
       "SELECT COUNT(*) FROM PERSCURSCFDFTR WHERE PRSCS_ID = 800"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Reopening gives each case fresh datasets, and counting before the add keeps the check
    // independent of rows the fixture already stored.
    ASSERT_TRUE(Open(4));
    const int before = Count(c.Count);
    Add(c.List(Dm.get()), {{c.Field, c.Value}});
    // Adding a row to a list must not put the course into edit state, otherwise the case would no
    // longer test the list alone.
    EXPECT_EQ(Cs()->State(), dsBrowse);
    ASSERT_TRUE(Dm->ApplyPrsCs()) << Dm->LastError().toStdString();
    EXPECT_EQ(Count(c.Count), before + 1);
    EXPECT_FALSE(c.List(Dm.get())->UpdatesPending());
  }
}

TEST_F(DMPersCursSaveTest, DeletedOperationTakesItsImplantsAlong) {
  ASSERT_TRUE(Open(4));
  // Without an implant to begin with, the zero count at the end would prove nothing.
  ASSERT_EQ(Dm->IBqryPrsCsOpImplEdt()->RecordCount(), 1);
  Dm->IBqryPrsCsOpEdt()->Delete();
  ASSERT_TRUE(Dm->ApplyPrsCs()) << Dm->LastError().toStdString();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSCURSOPER WHERE PRSCSOP_ID = 900"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSCURSOPERIMPL WHERE PRSCSOP_ID = 900"), 0);
}

// Pending implant rows of the current operation survive the save's posting
// of the rows above them.
TEST_F(DMPersCursSaveTest, TypedImplantWithTypedCourseFieldIsWritten) {
  ASSERT_TRUE(Open(4));
  // The course is left in edit state, unposted, when the save is called. The save has to post it
  // first, and that must not reload the implant list and drop the new row. The final count of 2 is
  // the fixture's implant plus this one.
  Cs()->Edit();
  Cs()->FieldByName("PRSCS_NMB")->SetValue(3);
  ASSERT_TRUE(Dm->CheckOperImpl(32, cCourseBeg));
  Add(Dm->IBqryPrsCsOpImplEdt(), {{"IMPL_CD", 8}, {"PRSCSOPIMPL_NMB", "SN-2"}});
  ASSERT_TRUE(Dm->ApplyPrsCs()) << Dm->LastError().toStdString();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSCURSOPERIMPL WHERE PRSCSOP_ID = 900"), 2);
  EXPECT_EQ(Count("SELECT PRSCS_NMB FROM PERSCURS WHERE PRSCS_CD = 800"), 3);
}

TEST_F(DMPersCursSaveTest, FailedRewriteRollsEverythingBackAndKeepsTheEdits) {
  // Makes the database itself refuse Z000, so the failure comes in the middle of writing and not
  // from a check made beforehand. The other pending edits are acceptable and show whether the
  // rollback covers them.
  ExecCommitted({"ALTER TABLE PERSCURSDIAGNSEND ADD CONSTRAINT CHK_TEST_DGNSEND CHECK (DSUN_CD <> 'Z000')"});
  ASSERT_TRUE(Open(4));
  Cs()->Edit();
  Cs()->FieldByName("PRSCS_NMB")->SetValue(7);
  Add(Dm->IBqryPrsCsDgnsBegEdt(), {{"DSUN_CD", "I10"}, {"DSTP_ID", 2}});
  Add(Dm->clDSPrsCsDgnsEnd(), {{"DSUN_CD", "Z000"}, {"DSTP_ID", 2}});
  EXPECT_FALSE(Dm->ApplyPrsCs());
  ASSERT_EQ(Errors->Messages.size(), 1);
  EXPECT_TRUE(Errors->Messages.first().contains("CHK_TEST_DGNSEND")) << Errors->Messages.first().toStdString();
  // A failed save must also end its write transaction; one left open would hold its locks and take
  // in the next write.
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  // The old number, the single admission diagnosis, the old discharge list and the empty log
  // together show that no step of the save survived.
  EXPECT_EQ(Count("SELECT PRSCS_NMB FROM PERSCURS WHERE PRSCS_CD = 800"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSCURSDIAGNSBEG WHERE PRSCS_ID = 800"), 1);
  EXPECT_EQ(StoredDgnsEnd(800), "I10:2,J069:1");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LOGCHANGE"), 0);
  // The edits stay pending: without the refused row the next save writes them.
  EXPECT_EQ(Cs("PRSCS_NMB").toInt(), 7);
  TClientDataSet* end = Dm->clDSPrsCsDgnsEnd();
  ASSERT_TRUE(end->Locate("DSUN_CD", "Z000"));
  // Z000 existed only as a pending row, so deleting it cancels the insert. The second save then
  // writes the number 7 and the added I10 without either being entered again, and the discharge
  // list ends as it began.
  end->Delete();
  ASSERT_TRUE(Dm->ApplyPrsCs()) << Dm->LastError().toStdString();
  EXPECT_EQ(Count("SELECT PRSCS_NMB FROM PERSCURS WHERE PRSCS_CD = 800"), 7);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSCURSDIAGNSBEG WHERE PRSCS_ID = 800"), 2);
  EXPECT_EQ(StoredDgnsEnd(800), "I10:2,J069:1");
}

// The course row posted by the window (its key unchanged) leaves every list
// below it with its pending rows; the save writes them all.
TEST_F(DMPersCursSaveTest, PostingTheCourseRowKeepsThePendingLists) {
  ASSERT_TRUE(Open(4));
  TDataSet* beg = Dm->IBqryPrsCsDgnsBegEdt();
  TIBQuery* op = Dm->IBqryPrsCsOpEdt();
  Add(beg, {{"DSUN_CD", "I10"}, {"DSTP_ID", 2}});
  op->Edit();
  op->FieldByName("PRSCSOP_CNT")->SetValue(4);
  op->Post();
  Add(Dm->IBqryPrsCsDtEdt(), {{"PRSCSDT_DT", QDate(2024, 3, 12)}});
  // The first round posts the course row and the second cancels an edit of it. Either could make
  // the linked lists reread their rows, which would lose the pending ones. Only И-17 was posted,
  // so that is the value stored at the end.
  for (int round = 0; round < 2; ++round) {
    Cs()->Edit();
    Cs()->FieldByName("PRSCS_HIST_NMB")->SetValue(round == 0 ? "И-17" : "И-18");
    if (round == 0) Cs()->Post();
    else Cs()->Cancel();
    EXPECT_EQ(beg->RecordCount(), 2);
    EXPECT_TRUE(beg->UpdatesPending());
    EXPECT_TRUE(op->UpdatesPending());
    EXPECT_EQ(op->FieldByName("PRSCSOP_CNT")->AsInteger(), 4);
    EXPECT_TRUE(Dm->IBqryPrsCsDtEdt()->UpdatesPending());
  }
  ASSERT_TRUE(Dm->ApplyPrsCs()) << Dm->LastError().toStdString();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSCURSDIAGNSBEG WHERE PRSCS_ID = 800"), 2);
  EXPECT_EQ(Count("SELECT PRSCSOP_CNT FROM PERSCURSOPER WHERE PRSCSOP_ID = 900"), 4);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSCURSDT WHERE PRSCS_ID = 800 AND PRSCSDT_DT = '12.03.2024'"), 1);
  EXPECT_EQ(VarToStr(Value("SELECT PRSCS_HIST_NMB FROM PERSCURS WHERE PRSCS_CD = 800")), "И-17");
}

// A new course whose save fails after it took its id: the lists below it
// keep their pending rows (linked again to the course row, whose key the
// save changed), also through a later post of the course row; the next save
// writes them under a new id.
TEST_F(DMPersCursSaveTest, FailedFirstSaveKeepsTheListsForTheNextOne) {
  // With the constraint in place the save fails on the discharge list, after the course has
  // already taken its key.
  ExecCommitted({"ALTER TABLE PERSCURSDIAGNSEND ADD CONSTRAINT CHK_TEST_DGNSEND CHECK (DSUN_CD <> 'Z000')"});
  ASSERT_TRUE(Open(0));
  FillNewCourse();
  TDataSet* beg = Dm->IBqryPrsCsDgnsBegEdt();
  Add(beg, {{"DSUN_CD", "J069"}});
  TClientDataSet* end = Dm->clDSPrsCsDgnsEnd();
  Add(end, {{"DSUN_CD", "J069"}, {"DSCH_CD", 1}});
  Add(end, {{"DSUN_CD", "Z000"}, {"DSTP_ID", 2}});
  TIBQuery* op = Dm->IBqryPrsCsOpEdt();
  op->Append();
  op->FieldByName("OPER_CD")->SetText("B01.047.001");
  op->FieldByName("USL_CD_JOIN")->SetText("2.114");
  op->Post();
  EXPECT_FALSE(Dm->ApplyPrsCs());
  ASSERT_EQ(Errors->Messages.size(), 1);
  // The course row in memory keeps the id of the failed save although no such row is stored;
  // patient 200 still has one course. The lists must be linked to this key, or the post below
  // would leave them empty.
  const int failedId = Cs("PRSCS_CD").toInt();
  EXPECT_GT(failedId, 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSCURS WHERE PRS_CD = 200"), 1);
  Cs()->Edit();
  Cs()->FieldByName("PRSCS_HIST_NMB")->SetValue("И-20");
  Cs()->Post();
  EXPECT_EQ(beg->RecordCount(), 1);
  EXPECT_TRUE(beg->UpdatesPending());
  EXPECT_EQ(op->RecordCount(), 1);
  EXPECT_TRUE(op->UpdatesPending());
  ASSERT_TRUE(end->Locate("DSUN_CD", "Z000"));
  end->Delete();
  ASSERT_TRUE(Dm->ApplyPrsCs()) << Dm->LastError().toStdString() << Errors->Messages.join("|").toStdString();
  const int id = Prm.PrsCsId;
  // Firebird generators are not undone by a rollback, so the id of the failed save is gone and the
  // next one must be greater. The rows below the course have to carry the later id.
  EXPECT_GT(id, failedId);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSCURSDIAGNSBEG WHERE PRSCS_ID = %1").arg(id)), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSCURSOPER WHERE PRSCS_ID = %1").arg(id)), 1);
  EXPECT_EQ(StoredDgnsEnd(id), "J069:1");
  EXPECT_EQ(VarToStr(Value(QStringLiteral("SELECT PRSCS_HIST_NMB FROM PERSCURS WHERE PRSCS_CD = %1").arg(id))), "И-20");
  EXPECT_EQ(op->RecordCount(), 1);
}

// The required course number is cleared, so the save must stop at its own check: the text appears
// in a message box, the row stays in edit state for correction and the stored number is still 2.
TEST_F(DMPersCursSaveTest, FailedCheckShowsItsTextAndWritesNothing) {
  ASSERT_TRUE(Open(4));
  Cs()->Edit();
  Cs()->FieldByName("PRSCS_NMB")->Clear();
  EXPECT_FALSE(Dm->ApplyPrsCs());
  EXPECT_EQ(Boxes->Last(), "Не указано значение поля '№ курса'");
  EXPECT_EQ(Cs()->State(), dsEdit);
  EXPECT_EQ(Count("SELECT PRSCS_NMB FROM PERSCURS WHERE PRSCS_CD = 800"), 2);
}

}  // namespace
