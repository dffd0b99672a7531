// The oncology case data module: a new suspicion from a visit service, the
// check of a treated case by reason and age, the class descriptions, the
// suspicion-removal mark and deleting a whole case.
#include "HospSheetFixture.h"
#include "CallersWrite.h"

#include "DMPrsSlOncEdt.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "StrList.h"
#include "VarUtils.h"

#include <memory>

namespace {

class DMPrsSlOncEdtTest : public HospSheetTest {
protected:
  // The base SetUp comes first, since the inserts below need the database it prepares.
  void SetUp() override {
    HospSheetTest::SetUp();
    // Both persons have their birthday on the visit date, 1 March 2024: person 18 turns exactly 18
    // that day and person 19 turns 19, which puts them on either side of the age rule. The classes
    // have a begin date and no end date. With the generator at 40 the first saved case gets id 41.
    ExecCommitted({
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (18, '01.03.2006', 0, 0)",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (19, '01.03.2005', 0, 0)",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (70, 18, '01.03.2024')",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (71, 70)",
        "INSERT INTO ONCSTAGE (ONCSTG_ID, ONCSTG_CD, ONCSTG_DT_BEG) VALUES (1, 'II', '01.01.2020')",
        "INSERT INTO ONCTUMOR (ONCTMR_ID, ONCTMR_CD, ONCTMR_NAME, ONCTMR_DT_BEG) VALUES (1, 'T1', 'Опухоль', '01.01.2020')",
        "INSERT INTO ONCNODE (ONCND_ID, ONCND_CD, ONCND_NAME, ONCND_DT_BEG) VALUES (1, 'N0', 'Узлы', '01.01.2020')",
        "INSERT INTO ONCMETSTS (ONCMTS_ID, ONCMTS_CD, ONCMTS_NAME, ONCMTS_DT_BEG) VALUES (1, 'M0', 'Метастазы', "
        "'01.01.2020')",
        "SET GENERATOR GEN_PRSSLONC_ID TO 40",
    });
  }
  // Opens a case bound to visit service 71 alone; a case id of -1 starts a new one. The check is
  // EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
  std::unique_ptr<TDtMdPrsSlOncEdt> Open(int prsId, int caseId) {
    auto dm = std::make_unique<TDtMdPrsSlOncEdt>(nullptr, DtMdObj(), prsId, caseId, 71, VarNull(), VarNull());
    TStringList dgns;
    EXPECT_TRUE(dm->OpenCase(caseId, 71, VarNull(), VarNull(), dgns));
    // The list's attached objects are released explicitly before the list goes out of scope.
    StringsFreeObjects(dgns);
    return dm;
  }
};

// Saved inside the caller's transaction, the case stays pending until his
// commit succeeds: a failed commit and a retry write it once.
TEST_F(DMPrsSlOncEdtTest, InTheCallersTransactionTheCaseWaitsForHisCommit) {
  MsgRecorder rec;
  // The case is new, so a second write after the retry would show up as a second row for service
  // 71.
  auto dm = Open(18, -1);
  EXPECT_TRUE(callers::WritesOnceAfterAFailedCommit(
      DtMdObj(), [&] { EXPECT_TRUE(dm->SaveCase()) << dm->LastError().toStdString() << rec.Texts().join("|").toStdString(); },
      [&] { return Count("PERSSLONC", "WHERE VISUSL_ID = 71"); }, 1));
}

TEST_F(DMPrsSlOncEdtTest, NewSuspicionSavesAndTreatedCasesNeedTheirClasses) {
  MsgRecorder rec;
  auto dm = Open(18, -1);
  TDataSet* c = dm->IBqryPrsSlOncEdt;
  EXPECT_EQ(c->State(), dsInsert);
  // The date comes from the visit behind service 71, not from today, and a new case starts as a
  // suspicion.
  EXPECT_EQ(c->FieldValue("PRSSLONC_DT").toDate(), QDate(2024, 3, 1));
  EXPECT_EQ(c->FieldValue("PRSSLONC_SUSP").toInt(), 1);
  EXPECT_EQ(c->FieldValue("VISUSL_ID").toInt(), 71);
  // A suspicion saves without diagnosis and reason.
  ASSERT_TRUE(dm->SaveCase()) << dm->LastError().toStdString() << rec.Texts().join("|").toStdString();
  // PrsSlOncId was -1 until now; the save takes the next generator value, 40 + 1.
  EXPECT_EQ(dm->PrsSlOncId(), 41);
  EXPECT_EQ(Count("PERSSLONC", "WHERE PRSSLONC_ID = 41 AND VISUSL_ID = 71 AND DSUN_CD IS NULL"), 1);

  // Treated: by reason and age on the reference date.
  const struct {
    int Prs;
    QVariant Reason;
    // The expected LastError; an empty text also means that ValidateCase must return true.
    const char* Msg;
  } cases[] = {{18, 3, ""}, {18, VarNull(), "Не указано значение 'Стадия заболевания'!"}, {18, 0, ""}, {19, 0, "Не указано значение 'Опухоль'!"}};
  // The rows in turn: reason 3 passes with no class at all; a null reason without a stage stops at
  // the stage; reason 0 with a stage passes at 18; the same input at 19 goes on to demand the
  // tumour class.
  for (const auto& k : cases) {
    // A fresh module for each row keeps the classes and the error text of one row out of the next.
    // Nothing is saved here.
    auto d = Open(k.Prs, -1);
    TDataSet* r = d->IBqryPrsSlOncEdt;
    // A new case starts with 1 here, and a suspicion is not asked for its classes; 0 makes it a
    // treated case.
    r->FieldByName("PRSSLONC_SUSP")->SetValue(0);
    r->FieldByName("ONCRSN_ID")->SetValue(k.Reason);
    // The stage is left out in two rows: the one that expects the stage message, and the one with
    // reason 3, which must pass without it.
    if (!QString::fromUtf8(k.Msg).contains("Стадия") && !(k.Reason == QVariant(3))) r->FieldByName("ONCSTG_ID")->SetValue(1);
    EXPECT_EQ(d->ValidateCase(), QByteArray(k.Msg).isEmpty()) << k.Prs;
    EXPECT_EQ(d->LastError(), QString::fromUtf8(k.Msg)) << k.Prs;
  }
  auto d = Open(19, -1);
  TDataSet* r = d->IBqryPrsSlOncEdt;
  r->FieldByName("PRSSLONC_SUSP")->SetValue(0);
  r->FieldByName("ONCRSN_ID")->SetValue(0);
  r->FieldByName("ONCSTG_ID")->SetValue(1);
  // The description is built from the looked-up code and its validity dates, an open end shown as
  // "...". The tumour's description further down also carries a name after the code.
  EXPECT_EQ(r->FieldByName("C_ONCSTG_DESCR")->AsString(), "II; (01.01.2020 - ...)");
  // The check stops at the first missing class, so each pass fills the one just demanded and
  // expects the next: setting the tumour brings the message about nodes, setting the node the one
  // about metastases.
  for (const auto& [field, msg] : {std::pair{"ONCTMR_ID", "Не указано значение 'Узлы'!"},
                                   std::pair{"ONCND_ID", "Не указано значение 'Метастазы'!"}}) {
    r->FieldByName(field)->SetValue(1);
    EXPECT_FALSE(d->ValidateCase());
    EXPECT_EQ(d->LastError(), QString::fromUtf8(msg));
  }
  r->FieldByName("ONCMTS_ID")->SetValue(1);
  EXPECT_TRUE(d->ValidateCase()) << d->LastError().toStdString();
  EXPECT_EQ(r->FieldByName("C_ONCTMR_DESCR")->AsString(), "T1, Опухоль; (01.01.2020 - ...)");
  // A class missing from its classifier is no crash: it shows no code; clearing the stage clears its description.
  r->FieldByName("ONCSTG_ID")->SetValue(9);
  // No stage with id 9 exists; the looked-up code may come back as null or as an empty text, and
  // both are accepted.
  EXPECT_TRUE(r->FieldByName("ONCSTG_CD")->IsNull() || r->FieldByName("ONCSTG_CD")->AsString().isEmpty());
  r->FieldByName("ONCSTG_ID")->Clear();
  EXPECT_EQ(r->FieldByName("C_ONCSTG_DESCR")->AsString(), QString());
  // The suspicion-removal mark takes the binding.
  EXPECT_FALSE(d->IsSuspEnded());
  d->SetSuspEnd(true);
  EXPECT_TRUE(d->IsSuspEnded());
  // The mark is stored as the id of the service the module was opened with, 71, not as a flag.
  EXPECT_EQ(r->FieldValue("VISUSL_ONCSUSP_END_ID").toInt(), 71);
  d->SetSuspEnd(false);
  EXPECT_FALSE(d->IsSuspEnded());
}

TEST_F(DMPrsSlOncEdtTest, DeletingACaseRemovesEveryChildUnlessReferralsExist) {
  MsgRecorder rec;
  // One row in each child table. The medicine row points to the treatment and the injection row to
  // the medicine, not to the case, so the delete has to reach them through their parents.
  ExecCommitted({
      "INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, VISUSL_ID, PRSSLONC_DT) VALUES (5, 18, 71, '01.03.2024')",
      "INSERT INTO PERSSLONCUSL (PRSSLONCUSL_ID, PRSSLONC_ID, ONCUSLTP_ID) VALUES (1, 5, 2)",
      "INSERT INTO PERSSLONCUSLMED (PRSSLONCUSLMD_ID, PRSSLONCUSL_ID, MDTHRSCH_ID, MDPREP_ID) VALUES (1, 1, 1, 1)",
      "INSERT INTO PERSSLONCUSLMEDINJ (PRSSLONCUSLMDINJ_ID, PRSSLONCUSLMD_ID, PRSSLONCUSLMDINJ_DT) VALUES (1, 1, "
      "'02.03.2024')",
      "INSERT INTO PERSSLONCCONSIL (PRSSLONCCNSL_ID, PRSSLONC_ID, ONCCNSL_ID) VALUES (1, 5, 1)",
      "INSERT INTO PERSSLONCCNTR (PRSSLONC_ID, PRSSLONCCNTR_DT, ONCCNTR_ID) VALUES (5, '01.03.2024', 1)",
      "INSERT INTO PERSSLONCDIAGNST (PRSSLONCDGNST_ID, PRSSLONC_ID) VALUES (1, 5)",
      "INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSDIR_DT, PRSSLONC_ID) VALUES (123, 18, '01.03.2024', 5)",
  });
  // No case id is passed: the module finds case 5 by its binding to service 71.
  std::unique_ptr<TDtMdPrsSlOncEdt> del(TDtMdPrsSlOncEdt::CreateForDelete(nullptr, DtMdObj(), 71, VarNull(), VarNull()));
  EXPECT_FALSE(del->DeleteCase());
  EXPECT_EQ(rec.Last(), "Случай ЗНО имеет оформленные направления с кодами: '123'.Для удаления данных случая ЗНО "
                        "сначала удалите направления самостоятельно!");
  ExecCommitted({"INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSDIR_DT, PRSSLONC_ID) VALUES (124, 18, '01.03.2024', 5)"});
  // A second referral shows that all blocking codes are gathered into one list, not just the first
  // one found.
  EXPECT_FALSE(del->CheckNoDirs(5));
  EXPECT_TRUE(del->LastError().contains("'123, 124'"));
  // The refused delete must have left the case in place.
  EXPECT_EQ(Count("PERSSLONC"), 1);
  ExecCommitted({"DELETE FROM PERSDIR"});
  ASSERT_TRUE(del->DeleteCase());
  // The tables are counted whole: the test put one row into each, so a child the delete missed
  // would show as 1.
  for (const char* t : {"PERSSLONC", "PERSSLONCUSL", "PERSSLONCUSLMED", "PERSSLONCUSLMEDINJ", "PERSSLONCCONSIL",
                        "PERSSLONCCNTR", "PERSSLONCDIAGNST"})
    EXPECT_EQ(Count(t), 0) << t;
  // Without a single binding nothing is deleted.
  std::unique_ptr<TDtMdPrsSlOncEdt> none(TDtMdPrsSlOncEdt::CreateForDelete(nullptr, DtMdObj(), 71, 5, VarNull()));
  // Two bindings are given at once. The call still returns true, so its result alone does not tell
  // whether a case was removed.
  EXPECT_TRUE(none->DeleteCase());
}

}  // namespace

namespace {

TEST_F(DMPrsSlOncEdtTest, ChildRowsAreWrittenWithTheCaseInOneTransaction) {
  MsgRecorder rec;
  // Classifier names for the child rows; the contraindication's name is read back below, before
  // anything is saved.
  ExecCommitted({"INSERT INTO ONCCNTR (ONCCNTR_ID, ONCCNTR_NAME) VALUES (1, 'Отказ')",
                 "INSERT INTO ONCCONSIL (ONCCNSL_ID, ONCCNSL_NAME) VALUES (1, 'Тактика')",
                 "INSERT INTO ONCUSLTP (ONCUSLTP_ID, ONCUSLTP_NAME) VALUES (2, 'Лекарственная')"});
  auto dm = Open(18, -1);
  // Each child goes through the same three steps: Prepare resets the edit record to its defaults,
  // the caller fills it in, Post puts it into the dataset. Values set before Prepare would be lost
  // where it writes a default, such as today's date for a contraindication. A diagnostic record
  // starts with no date.
  dm->PrepareCntr(3);
  EXPECT_EQ(dm->PrsSlOncCntr.Dt, Today());
  dm->PrsSlOncCntr.OncCntrId = 1;
  dm->PostCntr(3);
  EXPECT_EQ(dm->IBQryPrsSlOncCntrEdt->FieldValue("ONCCNTR_NAME").toString(), "Отказ");
  dm->PrepareCnsl(3);
  dm->PrsSlOncCnsl.OncCnslId = 1;
  dm->PostCnsl(3);
  dm->PrepareDgnst(3);
  EXPECT_TRUE(VarIsNull(dm->PrsSlOncDgnst.Dt));
  dm->PrsSlOncDgnst.DgnstIndTpId = 1;
  dm->PostDgnst(3);
  EXPECT_EQ(dm->IBQryPrsSlOncDgnstEdt->FieldByName("C_DGNSTINDTP_DESCR")->AsString(), "Гистологический признак");
  // Until this call the posted rows are only in the module's datasets; the save writes the case
  // first and then its children under the new id.
  ASSERT_TRUE(dm->SaveCase()) << rec.Texts().join("|").toStdString();
  const QString of = QStringLiteral("WHERE PRSSLONC_ID = %1").arg(dm->PrsSlOncId());
  // One row was posted of each kind, so the three counts add up to 3.
  EXPECT_EQ(Count("PERSSLONCCNTR", of) + Count("PERSSLONCCONSIL", of) + Count("PERSSLONCDIAGNST", of), 3);
  // A failing child rolls everything back: a second contraindication of the same key.
  auto again = Open(19, -1);
  // Posting accepts the repeated row; the clash of keys comes out only when the save writes to the
  // database.
  for (int i = 0; i < 2; ++i) {
    again->PrepareCntr(3);
    again->PrsSlOncCntr.OncCntrId = 1;
    again->PostCntr(3);
  }
  // Cleared so that a box found afterwards can only come from the failing save.
  rec.Clear();
  EXPECT_FALSE(again->SaveCase());
  EXPECT_FALSE(rec.Boxes().empty());
  // The one case left is the one saved earlier through dm: the second module's case row must be
  // rolled back together with its children.
  EXPECT_EQ(Count("PERSSLONC"), 1);
  EXPECT_EQ(Count("PERSSLONCCNTR"), 1);
  // A referral a course uses as its incoming one is not deleted.
  ExecCommitted({QStringLiteral("INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSDIR_DT, PRSSLONC_ID) VALUES (123, 18, "
                                "'01.03.2024', %1)").arg(dm->PrsSlOncId()),
                 "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSDIR_CD) VALUES (900, 18, 123)"});
  // Opened anew because the referral was inserted behind the first module's back, after its
  // datasets had been read.
  auto edt = Open(18, dm->PrsSlOncId());
  ASSERT_EQ(edt->IBqryPrsSlOncDirEdt->RecordCount(), 1);
  rec.Clear();
  EXPECT_FALSE(edt->DelDir());
  EXPECT_EQ(rec.Last(), "Данное направление используется в качестве входящего у пациента: 18 в курсе лечения: 900!\r"
                        "Удалите или замените входящее направление в курсе лечения.");
  // The refusal must leave the row in the dataset too, not only in the table.
  EXPECT_EQ(edt->IBqryPrsSlOncDirEdt->RecordCount(), 1);
}

// Deleting a referral checks that referral only: a referral of the same case
// that a course uses does not block the others.
TEST_F(DMPrsSlOncEdtTest, ReferralDeleteChecksThatReferral) {
  MsgRecorder rec;
  auto dm = Open(18, -1);
  ASSERT_TRUE(dm->SaveCase()) << rec.Texts().join("|").toStdString();
  const int id = dm->PrsSlOncId();
  // Two referrals of one case, of which only 123 is used by a course.
  ExecCommitted({QStringLiteral("INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSDIR_DT, PRSSLONC_ID) VALUES (123, 18, "
                                "'01.03.2024', %1)").arg(id),
                 QStringLiteral("INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSDIR_DT, PRSSLONC_ID) VALUES (124, 18, "
                                "'02.03.2024', %1)").arg(id),
                 "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSDIR_CD) VALUES (900, 18, 123)"});
  auto edt = Open(18, id);
  TDataSet* dirs = edt->IBqryPrsSlOncDirEdt;
  ASSERT_EQ(dirs->RecordCount(), 2);
  // DelDir deletes the current row, so the cursor decides which referral is checked and removed.
  ASSERT_TRUE(dirs->Locate("PRSDIR_CD", 124));
  rec.Clear();
  EXPECT_TRUE(edt->DelDir()) << rec.Texts().join("|").toStdString();
  EXPECT_EQ(dirs->RecordCount(), 1);
  // Positioned again after the delete; the remaining referral is the one in use, so the same call
  // is now refused.
  ASSERT_TRUE(dirs->Locate("PRSDIR_CD", 123));
  EXPECT_FALSE(edt->DelDir());
  EXPECT_EQ(rec.Last(), "Данное направление используется в качестве входящего у пациента: 18 в курсе лечения: 900!\r"
                        "Удалите или замените входящее направление в курсе лечения.");
  EXPECT_EQ(dirs->RecordCount(), 1);
}

}  // namespace

// Bound to a course: the diagnosis offered is the first of the course's final
// main ones in the oncology ranges, and a new case is dated on the course's
// beginning.
TEST_F(DMPrsSlOncEdtTest, ACourseOffersItsFinalMainOncologyDiagnosis) {
  // Each of the four diagnoses tests one condition. C162 is recorded only at admission, C50 is
  // accompanying, and D10 lies outside the ranges, which leaves D051.
  ExecCommitted({
      "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_DT_BEG) VALUES (5, 18, '10.04.2024')",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN) VALUES (901, 'C162', 'Рак желудка')",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN) VALUES (902, 'D051', 'Карцинома')",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN) VALUES (903, 'D10', 'Доброкачественное')",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN) VALUES (904, 'C50', 'Рак молочной железы')",
      // before D05.1 in code order, but accompanying, not main
      "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (5, 'C50', 2)",
      "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (5, 'D051', 1)",
      // main, but outside the oncology ranges
      "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (5, 'D10', 1)",
      // an admission diagnosis is not a final one
      "INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (5, 'C162', 1)",
  });
  // Bound through the last of the three bindings only; the service and the other one stay null.
  TDtMdPrsSlOncEdt dm(nullptr, DtMdObj(), 18, -1, VarNull(), VarNull(), 5);
  TStringList dgns;
  ASSERT_TRUE(dm.OpenCase(-1, VarNull(), VarNull(), 5, dgns));
  QStringList texts;
  // The texts are copied out before the list's objects are released.
  for (int i = 0; i < dgns.Count(); ++i) texts << dgns.Strings(i);
  StringsFreeObjects(dgns);
  // The list opens with an empty entry, and the stored code D051 is shown with a dot, as D05.1.
  EXPECT_EQ(texts, QStringList({"", "D05.1, Карцинома"}));
  // The same person also has a visit on 1 March; the date must come from the bound course, 10
  // April.
  EXPECT_EQ(dm.IBqryPrsSlOncEdt->FieldValue("PRSSLONC_DT").toDate(), QDate(2024, 4, 10));
}
