// The departments data module on a fresh database: the editing rules and
// the save, the details with their code checks, the ambiguity check of the
// care-type variants, moves in the tree, and the delete with and without a
// replacement.
#include "PodrFixture.h"
#include "CallersWrite.h"

#include <QComboBox>

#include "AppProcObj.h"
#include "DMQry.h"
#include "ErrorCatcher.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "PrmDelWithRepl.h"
#include "StrList.h"
#include "UframeCmbBox.h"

namespace {

// Adds to the tree fixture the steps that the department tests share. Judging by the checks,
// department 11 lies below 10 and 13 below 11, 20 is at the top, and 30 belongs to institution 2.
// The derived delete fixture reuses the same helpers.
class DMRefPodrTest : public PodrTest {
protected:
  // A new department below parent (Null: at the top) with the values.
  void InsertPodr(const QVariant& parent, qint16 level, const std::vector<std::pair<QString, QVariant>>& values) {
    // Parent and level reach the new row through RefData, not through the values: with parent 101
    // and level 1, code 03 is saved as 08.03 with PODR_LEV 1.
    Podr->RefData->ParentId = parent;
    Podr->RefData->Level = level;
    // A fatal assertion needs a void function and returns from this helper only, not from the test
    // that called it.
    ASSERT_TRUE(Podr->OpenPodrEdt(-1));
    Podr->IBQryPodrEdt->Insert();
    RefDef::SetValues(Podr->IBQryPodrEdt, values);
  }
  // Answers the next delete dialog: OK with the item of the replacement
  // list (-1: ticked, nothing chosen; nullopt: not ticked), or Cancel.
  static void AnswerRepl(std::optional<int> item, bool ok = true) {
    // The handler runs later, when the delete opens its dialog and this function has already
    // returned. That is why item and ok are captured by value.
    OnModal<TfrmPrmDelWithRepl>([item, ok](TfrmPrmDelWithRepl* d) {
      // Cancel comes first, so the item plays no part when ok is false.
      if (!ok) return d->reject();
      if (item) {
        d->chBxDelWithReplace->setChecked(true);
        // Index -1 clears the selection of a combo box, which gives the state "ticked, nothing
        // chosen".
        d->cmbBxLstRepl->setCurrentIndex(*item);
      }
      d->btnOk->click();
    });
  }
  // The list item of a department in the replacement list.
  int ReplItem(int podrId) {
    TStringList list(true);
    // The helper fills a list of its own, and the index found is later used on the dialog's combo
    // box. The two must hold the same entries in the same order.
    EXPECT_TRUE(Podr->AppProcObj->FillPodrReplLst(1, list, Podr->Qry->IBqryRead1(), true));
    for (int i = 0; i < list.Count(); ++i)
      if (auto* cd = dynamic_cast<TCdVar*>(list.Objects(i)); cd && cd->Value.toInt() == podrId) return i;
    // -2 is no list index, and it also differs from the -1 that AnswerRepl takes for "nothing
    // chosen".
    return -2;
  }
  // Call AnswerRepl or set another dialog handler first, since the dialog opens within this call.
  // True does not mean that the department is gone: a cancelled dialog and a refused request
  // return true as well. The tests get false, with LastError set, when a write fails on a lock.
  bool Delete(int podrId) {
    Go(podrId);
    return Podr->DeleteWithRepl(Podr->mtEhPodr);
  }
};

TEST_F(DMRefPodrTest, EditorRefusesBadInputOnceAndWritesNothing) {
  ASSERT_TRUE(Refresh());
  struct Case {
    const char* name;
    std::vector<std::pair<QString, QVariant>> values;
    const char* message;  // null: saved
  };
  // The case that saves stands last, because its row would raise the count of six that every
  // refused case expects. "Begin age alone" must clear PODR_AGE_END explicitly, since an insert
  // fills it with 100.
  const Case cases[] = {
      {"no code", {{"PODR_NAME", "Новое"}}, "Не указано значение поля 'Код'"},
      {"no name", {{"PODR_CD", "05"}}, "Не указано значение поля 'Наименование'"},
      {"begin age alone", {{"PODR_CD", "05"}, {"PODR_NAME", "Новое"}, {"PODR_AGE_BEG", 18}, {"PODR_AGE_END", VarNull()}},
       "'Возр нач' и 'Возр кон' должны быть указаны одновременно"},
      {"end below begin", {{"PODR_CD", "05"}, {"PODR_NAME", "Новое"}, {"PODR_AGE_BEG", 18}, {"PODR_AGE_END", 17}},
       "'Возр кон' должен быть больше 'Возр нач'"},
      {"equal ages", {{"PODR_CD", "05"}, {"PODR_NAME", "Новое"}, {"PODR_AGE_BEG", 18}, {"PODR_AGE_END", 18}}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A recorder for each case keeps the texts apart. Comparing with a list of one text also
    // proves that the message came exactly once.
    MsgRecorder boxes;
    InsertPodr(VarNull(), 0, c.values);
    const bool saved = Podr->PostPodrEdt();
    EXPECT_EQ(saved, c.message == nullptr);
    if (c.message) {
      EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8(c.message)});
      EXPECT_EQ(Podr->IBQryPodrEdt->State(), dsInsert);  // the editor keeps the values entered
      EXPECT_EQ(Count("PODR"), 6);
      // The refused row is still in insert state, so it is dropped before the next case opens the
      // editor again.
      Podr->IBQryPodrEdt->Cancel();
    } else {
      EXPECT_TRUE(boxes.Texts().isEmpty());
      // Equal ages are the boundary: 18 to 17 is refused, 18 to 18 is saved as entered.
      EXPECT_EQ(Text("SELECT PODR_AGE_BEG || '-' || PODR_AGE_END FROM PODR WHERE PODR_CD = '05'"), "18-18");
    }
  }
}

TEST_F(DMRefPodrTest, NewDepartmentsTakeTheirLevelJoinedTextsAndInstitution) {
  // The institution is set before Refresh, so that the tree is loaded for institution 2 and new
  // rows get LPU_ID 2.
  Podr->SetLPUId(2);
  ASSERT_TRUE(Refresh());
  EXPECT_EQ(Podr->mtEhPodr->RecordCount(), 1);  // the other institution's departments only
  InsertPodr(VarNull(), 0, {{"PODR_CD", "08"}, {"PODR_NAME", "Верх"}});
  // Read before the post: no age was given, so the 100 is a default that the insert itself put in.
  EXPECT_EQ(Podr->IBQryPodrEdt->FieldByName("PODR_AGE_END")->AsInteger(), 100);
  ASSERT_TRUE(Podr->PostPodrEdt()) << Podr->LastError.toStdString();
  EXPECT_EQ(Podr->RefData->Id.toInt(), 101);  // the generator restarted with 100
  EXPECT_EQ(Text("SELECT LPU_ID || ':' || PODR_CD_JOIN || ':' || PODR_NAME_JOIN || ':' || PODR_LEV FROM PODR WHERE PODR_ID = 101"),
            "2:08:Верх:0");
  // The parent must be saved first, because the child's joined texts are built on the parent's: 08
  // and 03 give 08.03, and the names are joined with " / ".
  InsertPodr(101, 1, {{"PODR_CD", "03"}, {"PODR_NAME", "Низ"}});
  ASSERT_TRUE(Podr->PostPodrEdt()) << Podr->LastError.toStdString();
  EXPECT_EQ(Text("SELECT LPU_ID || ':' || PODR_CD_JOIN || ':' || PODR_NAME_JOIN || ':' || PODR_LEV FROM PODR WHERE PODR_ID = 102"),
            "2:08.03:Верх / Низ:1");
  // The tree shows the new child, made current.
  EXPECT_EQ(Podr->mtEhPodr->FieldByName("PODR_ID")->AsInteger(), 102);
}

// Saved inside the caller's transaction, a new department stays pending
// until his commit succeeds: a failed commit and a retry write it once.
TEST_F(DMRefPodrTest, InTheCallersTransactionTheDepartmentWaitsForHisCommit) {
  ASSERT_TRUE(Refresh());
  InsertPodr(VarNull(), 0, {{"PODR_CD", "08"}, {"PODR_NAME", "Верх"}});
  // The row is entered once, outside the helper, and the write handed over only posts it. The
  // count by code 08 would show 0 for a lost row and 2 for one written twice.
  EXPECT_TRUE(callers::WritesOnceAfterAFailedCommit(
      DtMdObj(), [&] { EXPECT_TRUE(Podr->PostPodrEdt()) << Podr->LastError.toStdString(); },
      [&] { return Count("PODR", "WHERE PODR_CD = '08'"); }, 1));
}

TEST_F(DMRefPodrTest, AFailedWriteRollsBackAndKeepsTheEdit) {
  ASSERT_TRUE(Refresh());
  ASSERT_TRUE(Podr->OpenPodrEdt(20));
  // The test opens the editor directly instead of moving to the row in the tree, so it sets the
  // key in RefData itself.
  Podr->RefData->Id = 20;
  Podr->IBQryPodrEdt->Edit();
  Podr->IBQryPodrEdt->FieldByName("PODR_NAME")->SetValue("Дневной стационар");
  {
    // The lock lives until the end of this block. The same post fails inside it and goes through
    // after it.
    auto lock = LockRows("PODR");
    EXPECT_FALSE(Podr->PostPodrEdt());
    EXPECT_FALSE(Podr->LastError.isEmpty());
    // Here the module began the write transaction itself, so it must also end it on failure. A
    // transaction begun by the caller is left open instead.
    EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  }
  EXPECT_EQ(Text("SELECT PODR_NAME FROM PODR WHERE PODR_ID = 20"), "Стационар");
  EXPECT_TRUE(Podr->IBQryPodrEdt->UpdatesPending());  // the edit is kept: saving again writes it
  // No new Edit and no new value are needed. For a department at the top the joined name is just
  // its own name, so the rewritten text shows there too.
  ASSERT_TRUE(Podr->PostPodrEdt()) << Podr->LastError.toStdString();
  EXPECT_EQ(Text("SELECT PODR_NAME_JOIN FROM PODR WHERE PODR_ID = 20"), "Дневной стационар");
}

TEST_F(DMRefPodrTest, DetailCodesAreCheckedAndNamed) {
  ASSERT_TRUE(Refresh());
  // The detail rows take their department from the current row of the tree: the profile posted
  // below is found under PODR_ID 10.
  Go(10);
  TDataSet* prf = Podr->IBqryPodrPrfMed;
  prf->Insert();
  // The code is checked when the field is set, not at the post. The row stays in insert state
  // after the error, so the valid code 97 can follow at once.
  EXPECT_EQ(Raised([&] { prf->FieldByName("PRFMD_ID")->SetValue(55); }).toStdString(),
            "Значение поля 'Профиль' не найдено в справочнике 'Профиль медицинской помощи'");
  prf->FieldByName("PRFMD_ID")->SetValue(97);
  EXPECT_EQ(prf->FieldByName("PRFMD_NAME")->AsString(), "Терапия");
  prf->Post();
  EXPECT_EQ(Count("PODRPRFMED", "WHERE PODR_ID = 10 AND PRFMD_ID = 97"), 1);
  TDataSet* bed = Podr->IBqryPodrPrfBed;
  bed->Insert();
  {
    MsgRecorder boxes;
    // The missing bed code is reported in a message box and the post then ends in a silent
    // exception. The missing service group further down travels as the text of the exception
    // instead, so no box is recorded there.
    EXPECT_EQ(Raised([&] { bed->Post(); }), "(silent)");
    EXPECT_EQ(boxes.Texts(), QStringList{"Не указано значение поля 'Код проф койки'"});
  }
  bed->FieldByName("PRFBD_ID")->SetValue(6);
  EXPECT_EQ(bed->FieldByName("PRFBD_NAME")->AsString(), "Хирургические");
  bed->Post();
  TDataSet* var = Podr->IBqryMedHlpTpVar;
  var->Insert();
  EXPECT_EQ(var->FieldByName("MDSPC_USE")->AsInteger(), -1);
  EXPECT_EQ(Raised([&] { var->Post(); }), "Не указано значение поля 'Группа услуг'");
  // The variant must be posted before its services and specialties: they are stored under its key,
  // 101, and a service is checked against its group, here 5.
  RefDef::SetValues(var, {{"USLGRP_ID", 5}, {"MDHLPTP_ID", 1}});
  var->Post();
  EXPECT_EQ(var->FieldByName("MDHLPTPV_ID")->AsInteger(), 101);
  TDataSet* usl = Podr->IBqryMedHlpTpUsl;
  usl->Insert();
  // Service 1.2 belongs to another group than the variant and is refused on entry. Service 1.1
  // fits, and setting it also fills in its external code.
  EXPECT_EQ(Raised([&] { usl->FieldByName("USL_CD_JOIN")->SetValue("1.2"); }),
            "Группа услуги не соответствунт группе услуг в параметрах!");
  usl->FieldByName("USL_CD_JOIN")->SetValue("1.1");
  EXPECT_EQ(usl->FieldByName("USL_CD_EXT")->AsString(), "B01.047.001");
  usl->Post();
  TDataSet* spc = Podr->IBqryMedHlpTpMdSpc;
  spc->Insert();
  EXPECT_FALSE(Raised([&] { spc->FieldByName("MDSPC_CD_V021")->SetValue(99); }).isEmpty());
  // The user enters the V021 code, but the row stores the key it leads to: 76 is saved as MDSPC_ID
  // 1.
  spc->FieldByName("MDSPC_CD_V021")->SetValue(76);
  spc->Post();
  EXPECT_EQ(Text("SELECT MDHLPTPV_ID || ':' || USL_ID FROM MEDHLPTPUSL"), "101:1");
  EXPECT_EQ(Text("SELECT MDHLPTPV_ID || ':' || MDSPC_ID FROM MEDHLPTPMDSPC"), "101:1");
  // A delete asks first; Cancel keeps the row.
  MsgRecorder no(false);
  // A declined question ends the delete with a silent exception, so a caller has to expect one
  // even though nothing went wrong.
  EXPECT_EQ(Raised([&] { usl->Delete(); }), "(silent)");
  EXPECT_EQ(no.Texts(), QStringList{"Удалить запись Код услуги внутренний: 1.1?"});
  MsgRecorder yes(true);
  // Both recorders are alive at this point. The newer one gets the question and confirms it.
  prf->Delete();
  EXPECT_EQ(yes.Texts(), QStringList{"Удалить запись с 'Код проф медпом': 97 ?"});
  EXPECT_EQ(Count("PODRPRFMED"), 0);
}

TEST_F(DMRefPodrTest, AmbiguityCheckListsCombinationsOfTwoCareTypes) {
  // Both variants belong to department 10 and service group 5 and share specialty 1, but they lead
  // to care types 1 and 2. Only the service of the second is lacking for a full clash.
  ExecCommitted({"INSERT INTO MEDHLPTPVAR (MDHLPTPV_ID, PODR_ID, USLGRP_ID, MDHLPTP_ID, MDSPC_USE, USL_USE) VALUES (1, 10, 5, 1, 1, 1)",
                 "INSERT INTO MEDHLPTPVAR (MDHLPTPV_ID, PODR_ID, USLGRP_ID, MDHLPTP_ID, MDSPC_USE, USL_USE) VALUES (2, 10, 5, 2, 1, 1)",
                 "INSERT INTO MEDHLPTPMDSPC (MDHLPTPV_ID, MDSPC_ID) VALUES (1, 1)",
                 "INSERT INTO MEDHLPTPUSL (MDHLPTPV_ID, USL_ID) VALUES (1, 1)",
                 "INSERT INTO MEDHLPTPMDSPC (MDHLPTPV_ID, MDSPC_ID) VALUES (2, 1)"});
  QString text;
  EXPECT_TRUE(Podr->CheckMedHlpTpVar(10, text));  // the second variant has no services yet
  EXPECT_EQ(text, "");
  ExecCommitted({"INSERT INTO MEDHLPTPUSL (MDHLPTPV_ID, USL_ID) VALUES (2, 1)"});
  // Specialty 76 with service B01.047.001 now leads to two care types, hence the count of 2 in the
  // text. The text names the codes, not the stored keys, and ends each line with a carriage
  // return.
  EXPECT_FALSE(Podr->CheckMedHlpTpVar(10, text));
  EXPECT_EQ(text, "Неоднозначное определение параметров:\rОбработка спец: Включить; Спец: 76; Обработка услуги: "
                  "Включить; Услуга: B01.047.001; Кол: 2; для группы услуг: 5\r");
  // Changing USL_USE on one variant is enough to part the two, although their specialty and
  // service are still the same. The use flags are therefore part of the compared combination.
  ExecCommitted({"UPDATE MEDHLPTPVAR SET USL_USE = -1 WHERE MDHLPTPV_ID = 2"});
  EXPECT_TRUE(Podr->CheckMedHlpTpVar(10, text));
}

TEST_F(DMRefPodrTest, MovesRefuseCyclesAndRewriteTheSubtree) {
  struct Case {
    const char* name;
    std::vector<int> ids;
    QVariant parent;
    const char* error;
  };
  // The third case needs the check to follow the whole chain of parents: 13 lies below 11, and 11
  // below 10.
  const Case refused[] = {
      {"onto itself", {11}, 11, "Запись не может ссылаться на себя!"},
      {"under its child", {10}, 11, "Нельзя переместить запись в подчиненную ей запись!"},
      {"under its grandchild", {10}, 13, "Нельзя переместить запись в подчиненную ей запись!"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    ErrorCatcher errors;
    EXPECT_FALSE(Podr->MoveNodes(c.ids, c.parent, 1));
    EXPECT_EQ(errors.Messages, QStringList{QString::fromUtf8(c.error)});
    // Department 13 is the deepest row of the branch, so a partly done move would show in its
    // joined code or level.
    EXPECT_EQ(CdLev(13), "01.01.01:2");
  }
  // The last argument is the level of the new parent, with -1 for the top. Level 0 puts department
  // 11 on level 1 and its child 13 on level 2.
  ASSERT_TRUE(Podr->MoveNodes({11}, 20, 0));
  EXPECT_EQ(CdLev(11), "02.01:1");
  EXPECT_EQ(CdLev(13), "02.01.01:2");
  // Departments 11 and 12 move in one call, while 13 is not listed and follows its parent. Each
  // keeps its own code, so 13 goes from 02.01.01 to 01.01.
  ASSERT_TRUE(Podr->MoveNodes({11, 12}, VarNull(), -1));
  EXPECT_EQ(CdLev(11) + " " + CdLev(13) + " " + CdLev(12), "01:0 01.01:1 02:0");
  // Starts at a value that no department has, so the 1 must come from the call. GetPodrParent also
  // leaves the department and its parent in RefData.
  qint16 level = -1;
  Podr->GetPodrParent(13, level);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(Podr->RefData->Id.toInt(), 13);
  EXPECT_EQ(Podr->RefData->ParentId.toInt(), 11);
}

// One row of every reference to department 11, one of its child 13.
class PodrDeleteTest : public DMRefPodrTest {
protected:
  // The base set-up must run first, as it prepares the database and the module that the inserts
  // and Refresh use.
  void SetUp() override {
    DMRefPodrTest::SetUp();
    ExecCommitted({
        "INSERT INTO CONTRACT (CNTRCT_ID, PODR_ID) VALUES (1, 11)",
        "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, PODR_ID, PODR_ID_DIR) VALUES (1, 1, 11, 11)",
        "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, PODR_ID) VALUES (1, 11)",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID) VALUES (1, 11)",
        "INSERT INTO EPMR (EPMR_ID, PODR_ID) VALUES (1, 11)",
        "INSERT INTO HOSPSHEET (HSPSH_ID, PODR_ID_END) VALUES (1, 11)",
        "INSERT INTO HOSPSHEETITM (HSPSH_ID, PODR_ID) VALUES (1, 11)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, PODR_ID) VALUES (1, 11)",
        "INSERT INTO PERSCURS (PRSCS_CD, PODR_ID, PODR_ID_OUT) VALUES (1, 11, 11)",
        "INSERT INTO TIMESEGM (TMSGM_ID, PODR_ID) VALUES (1, 11)",
        "INSERT INTO PERSDIR (PRSDIR_CD, PODR_ID) VALUES (1, 11)",
        "INSERT INTO REESTR (PRS_CD, PODR_ID) VALUES (1, 11)",
        "INSERT INTO UCH (UCH_CD, PODR_ID) VALUES (1, 11)",
        "INSERT INTO VISITMED (VISMD_CD, PODR_ID) VALUES (1, 11)",
        "INSERT INTO PERSSLUCH (PRSSL_ID, PODR_ID) VALUES (1, 11)",
        "INSERT INTO USLPODR (USLPODR_ID, USL_ID, PODR_ID) VALUES (901, 1, 11)",
        // Cards: the first clashes by number, the second by patient, the third moves.
        "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_SUFF_CD) VALUES (1, 11, '100', 'А')",
        "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_SUFF_CD) VALUES (2, 11, '200', NULL)",
        "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_SUFF_CD) VALUES (3, 11, '300', NULL)",
        // Two cards of one patient with one suffix: the later clashes with the earlier.
        "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_SUFF_CD) VALUES (4, 11, '400', NULL)",
        "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_SUFF_CD) VALUES (4, 11, '401', NULL)",
        "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_SUFF_CD) VALUES (9, 20, '100', 'А')",
        "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_SUFF_CD) VALUES (2, 20, '777', NULL)",
        // Variants: group 5 / type 1 the replacement has, group 6 / type 1 it has not.
        "INSERT INTO MEDHLPTPVAR (MDHLPTPV_ID, PODR_ID, USLGRP_ID, MDHLPTP_ID, MDSPC_USE, USL_USE) VALUES (1, 11, 5, 1, 1, 1)",
        "INSERT INTO MEDHLPTPVAR (MDHLPTPV_ID, PODR_ID, USLGRP_ID, MDHLPTP_ID, MDSPC_USE, USL_USE) VALUES (2, 11, 6, 1, 1, 1)",
        "INSERT INTO MEDHLPTPVAR (MDHLPTPV_ID, PODR_ID, USLGRP_ID, MDHLPTP_ID, MDSPC_USE, USL_USE) VALUES (3, 20, 5, 1, 1, 1)",
        "INSERT INTO MEDHLPTPMDSPC (MDHLPTPV_ID, MDSPC_ID) VALUES (1, 1)",
        "INSERT INTO MEDHLPTPUSL (MDHLPTPV_ID, USL_ID) VALUES (1, 1)",
        "INSERT INTO MEDHLPTPUSL (MDHLPTPV_ID, USL_ID) VALUES (2, 1)",
        "INSERT INTO PODRPRFMED (PODR_ID, PRFMD_ID) VALUES (11, 97)",
        "INSERT INTO PODRPRFMED (PODR_ID, PRFMD_ID) VALUES (11, 98)",
        "INSERT INTO PODRPRFMED (PODR_ID, PRFMD_ID) VALUES (20, 97)",
        "INSERT INTO PODRPRFBED (PODR_ID, PRFBD_ID) VALUES (11, 5)",
        "INSERT INTO PODRPRFBED (PODR_ID, PRFBD_ID) VALUES (11, 6)",
        "INSERT INTO PODRPRFBED (PODR_ID, PRFBD_ID) VALUES (20, 5)",
    });
    ASSERT_TRUE(Refresh());
  }
  // How many rows of every reference name the department, "table.column=n" joined by " ".
  QString Refs(int podrId) {
    QStringList out;
    // The list has 23 columns. A column added here also changes the 23 and the long expected text
    // in the replacement test.
    for (const char* ref : {"CONTRACT.PODR_ID", "CONTRACTITM.PODR_ID", "CONTRACTITM.PODR_ID_DIR", "CONTRACTPAY.PODR_ID",
                            "DOCTPODR.PODR_ID", "EPMR.PODR_ID", "HOSPSHEET.PODR_ID_END", "HOSPSHEETITM.PODR_ID",
                            "MEDHLPTPVAR.PODR_ID", "MEDPERSSETITM.PODR_ID", "PERSCRD.PODR_ID", "PERSCURS.PODR_ID",
                            "PERSCURS.PODR_ID_OUT", "PODR.PODR_ID_PAR", "PODRPRFMED.PODR_ID", "PODRPRFBED.PODR_ID",
                            "TIMESEGM.PODR_ID", "PERSDIR.PODR_ID", "REESTR.PODR_ID", "UCH.PODR_ID", "VISITMED.PODR_ID",
                            "PERSSLUCH.PODR_ID", "USLPODR.PODR_ID"}) {
      // Splits "PODR.PODR_ID_PAR" into the table and the column to filter by. For department 11
      // that entry counts its children, here 1.
      const QStringList tc = QString::fromLatin1(ref).split('.');
      out << QStringLiteral("%1=%2").arg(ref).arg(Count(tc[0], QStringLiteral("WHERE %1 = %2").arg(tc[1]).arg(podrId)));
    }
    return out.join(' ');
  }
};

TEST_F(PodrDeleteTest, ReplacementRePointsEveryReferenceAndMovesTheOwnRows) {
  // Taken before the delete only to be printed if the comparison below fails.
  const QString before20 = Refs(20);
  AnswerRepl(ReplItem(20));
  ASSERT_TRUE(Delete(11)) << Podr->LastError.toStdString() << Unanswered.Texts().join("|").toStdString();
  EXPECT_EQ(Count("PODR", "WHERE PODR_ID = 11"), 0);
  // A count is printed without leading zeros, so "=0" matches only a zero count. Finding it 23
  // times means that no listed column names department 11 any more.
  EXPECT_EQ(Refs(11).count("=0"), 23) << Refs(11).toStdString() << " " << Refs(20).toStdString();
  // Cards: the two of department 20 stay and two of the five of 11 arrive, 300 and 400, which
  // gives 4. Variants: 3 stays and 2 arrives, while 1 is dropped, which gives 2.
  EXPECT_EQ(Refs(20), "CONTRACT.PODR_ID=1 CONTRACTITM.PODR_ID=1 CONTRACTITM.PODR_ID_DIR=1 CONTRACTPAY.PODR_ID=1 "
                      "DOCTPODR.PODR_ID=1 EPMR.PODR_ID=1 HOSPSHEET.PODR_ID_END=1 HOSPSHEETITM.PODR_ID=1 "
                      "MEDHLPTPVAR.PODR_ID=2 MEDPERSSETITM.PODR_ID=1 PERSCRD.PODR_ID=4 PERSCURS.PODR_ID=1 "
                      "PERSCURS.PODR_ID_OUT=1 PODR.PODR_ID_PAR=1 PODRPRFMED.PODR_ID=2 PODRPRFBED.PODR_ID=2 "
                      "TIMESEGM.PODR_ID=1 PERSDIR.PODR_ID=1 REESTR.PODR_ID=1 UCH.PODR_ID=1 VISITMED.PODR_ID=1 "
                      "PERSSLUCH.PODR_ID=1 USLPODR.PODR_ID=1")
      << before20.toStdString();
  // The child below the replacement, with its texts and level.
  EXPECT_EQ(CdLev(13), "02.01:1");
  // The clashing cards are gone, the one after them moved.
  EXPECT_EQ(Text("SELECT LIST(PRS_CD || '/' || PRSCRD_NMB, ' ') FROM (SELECT * FROM PERSCRD WHERE PODR_ID = 20 ORDER BY PRS_CD)"),
            "2/777 3/300 4/400 9/100");
  // The clashing variant went with its lists; the other moved with its services.
  EXPECT_EQ(Text("SELECT LIST(MDHLPTPV_ID, ' ') FROM (SELECT MDHLPTPV_ID FROM MEDHLPTPVAR ORDER BY 1)"), "2 3");
  // The only specialty row belonged to the dropped variant 1, so zero rows show that its lists
  // went with it.
  EXPECT_EQ(Count("MEDHLPTPMDSPC"), 0);
  EXPECT_EQ(Text("SELECT LIST(MDHLPTPV_ID, ' ') FROM MEDHLPTPUSL"), "2");
  // Profile 97 was held by both departments and stays once; only 98 is new to department 20.
  EXPECT_EQ(Text("SELECT LIST(PRFMD_ID, ' ') FROM (SELECT PRFMD_ID FROM PODRPRFMED WHERE PODR_ID = 20 ORDER BY 1)"), "97 98");
  EXPECT_EQ(Text("SELECT LIST(PRFBD_ID, ' ') FROM (SELECT PRFBD_ID FROM PODRPRFBED WHERE PODR_ID = 20 ORDER BY 1)"), "5 6");
}

TEST_F(PodrDeleteTest, DeleteInTheCallersTransactionIsLeftToTheCaller) {
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  AnswerRepl(ReplItem(20));
  // Opened before the delete, so that the module finds a running transaction and joins it.
  tr->StartTransaction();
  ASSERT_TRUE(Delete(11)) << Podr->LastError.toStdString();
  EXPECT_TRUE(tr->InTransaction());  // neither committed nor rolled back by it
  // The rollback brings department 11 back, which proves that the delete was written in this
  // transaction and nowhere else.
  tr->Rollback();
  EXPECT_EQ(Count("PODR", "WHERE PODR_ID = 11"), 1);
}

TEST_F(PodrDeleteTest, ReplacementBelowTheDeletedDepartmentKeepsTheTreeSound) {
  ExecCommitted({"DELETE FROM UCH", "DELETE FROM PERSCRD WHERE PODR_ID = 11"});
  // The replacement is itself a child of the department to be deleted. Re-pointing every parent
  // from 11 to 13 would make 13 its own parent, so it has to move up: from 01.01.01 on level 2 to
  // 01.01 on level 1.
  AnswerRepl(ReplItem(13));
  ASSERT_TRUE(Delete(11)) << Podr->LastError.toStdString();
  EXPECT_EQ(CdLev(13), "01.01:1");  // took the deleted department's place below 10
  EXPECT_EQ(Count("PODR", "WHERE PODR_ID_PAR = PODR_ID"), 0);
}

TEST_F(PodrDeleteTest, RefusalsAndAFailedDeleteChangeNothing) {
  const QString before = Refs(11);
  struct Case {
    const char* name;
    std::optional<int> item;
    bool ok;
    const char* message;
  };
  // Item 0 is the blank entry at the head of the list. The index of 11 is found once and stays
  // valid, because no case changes the tree. The last case is refused because 13 lies below 11.
  const Case cases[] = {
      {"cancel", 20, false, nullptr},
      {"blank entry", 0, true, "Код замены не указан"},
      {"itself", ReplItem(11), true, "Код замены не может быть равен удаляемому."},
      {"plain, with children", std::nullopt, true, "Для текущей записи существуют дочерние записи (Таблица: PODR)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MsgRecorder boxes;
    AnswerRepl(c.item, c.ok);
    EXPECT_TRUE(Delete(11));
    // A null message stands for no box at all, which is what Cancel must give.
    EXPECT_EQ(boxes.Texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
    EXPECT_EQ(Refs(11), before);
  }
  // A refused final delete leaves every reference where it was.
  auto lock = LockRowsBy("UPDATE PODR SET PODR_NAME = PODR_NAME WHERE PODR_ID = 11");
  // The lock holds row 11 alone, so the references can still be re-pointed and the delete of the
  // row is what fails. The work already done must then be undone as well.
  AnswerRepl(ReplItem(20));
  EXPECT_FALSE(Delete(11));
  EXPECT_FALSE(Podr->LastError.isEmpty());
  lock.reset();
  EXPECT_EQ(Refs(11), before);
  EXPECT_EQ(CdLev(13), "01.01.01:2");
}

// The candidates are the departments of the institution the module shows,
// not of the active one.
TEST_F(DMRefPodrTest, ReplacementCandidatesAreOfTheShownInstitution) {
  Podr->SetLPUId(2);
  ASSERT_TRUE(Refresh());
  QStringList items;
  // AnswerRepl cannot report what the list holds, so this test sets its own handler. Capturing
  // items by reference works because the dialog runs inside the Delete call below.
  OnModal<TfrmPrmDelWithRepl>([&items](TfrmPrmDelWithRepl* d) {
    for (int i = 0; i < d->cmbBxLstRepl->count(); ++i) items << d->cmbBxLstRepl->itemText(i);
    d->reject();
  });
  EXPECT_TRUE(Delete(30));
  // Department 30 is the only one of institution 2, so the entry after the blank one is the
  // department being deleted. It is not left out of the list; choosing it is refused afterwards.
  EXPECT_EQ(items, (QStringList{" ", "07, Чужое"}));
  EXPECT_EQ(Count("PODR", "WHERE PODR_ID = 30"), 1);
}

TEST_F(PodrDeleteTest, PlainDeleteNeedsNoReferencesAndTakesTheOwnRows) {
  // Department 12 has no children; each other reference alone blocks it.
  struct Case {
    const char* table;
    const char* insert;
    const char* message;
  };
  // One row blocks the delete at a time, so each message can be tied to its table. Patient cards
  // have a wording of their own.
  const Case cases[] = {
      {"CONTRACT", "INSERT INTO CONTRACT (CNTRCT_ID, PODR_ID) VALUES (2, 12)",
       "Для текущей записи существует зависимая запись в таблице CONTRACT."},
      {"VISITMED", "INSERT INTO VISITMED (VISMD_CD, PODR_ID) VALUES (2, 12)",
       "Для текущей записи существует зависимая запись в таблице VISITMED."},
      {"PERSSLUCH", "INSERT INTO PERSSLUCH (PRSSL_ID, PODR_ID) VALUES (2, 12)",
       "Для текущей записи существует зависимая запись в таблице PERSSLUCH."},
      {"PERSCRD", "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB) VALUES (5, 12, '1')",
       "Для текущей записи существует карточка пациента (Таблица: PERSCRD)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    ExecCommitted({c.insert});
    MsgRecorder boxes;
    AnswerRepl(std::nullopt);
    EXPECT_TRUE(Delete(12));
    EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(Count("PODR", "WHERE PODR_ID = 12"), 1);
    // Removes the blocking row, or the next case would meet two references. The statement relies
    // on every table listed here having a PODR_ID column.
    ExecCommitted({QStringLiteral("DELETE FROM %1 WHERE PODR_ID = 12").arg(c.table)});
  }
  // Profiles, beds and care-type variants belong to the department itself: they do not block a
  // plain delete but go with it. The service row hangs on variant 7 and has to go as well.
  ExecCommitted({"INSERT INTO PODRPRFMED (PODR_ID, PRFMD_ID) VALUES (12, 97)",
                 "INSERT INTO PODRPRFBED (PODR_ID, PRFBD_ID) VALUES (12, 5)",
                 "INSERT INTO MEDHLPTPVAR (MDHLPTPV_ID, PODR_ID, USLGRP_ID, MDHLPTP_ID) VALUES (7, 12, 5, 1)",
                 "INSERT INTO MEDHLPTPUSL (MDHLPTPV_ID, USL_ID) VALUES (7, 1)"});
  AnswerRepl(std::nullopt);
  ASSERT_TRUE(Delete(12)) << Podr->LastError.toStdString();
  EXPECT_EQ(Count("PODR", "WHERE PODR_ID = 12"), 0);
  // Counts cannot be negative, so the sum is zero only if all four are. The service is looked up
  // by its variant, as its table is filled without a department.
  EXPECT_EQ(Count("PODRPRFMED", "WHERE PODR_ID = 12") + Count("PODRPRFBED", "WHERE PODR_ID = 12") +
                Count("MEDHLPTPVAR", "WHERE PODR_ID = 12") + Count("MEDHLPTPUSL", "WHERE MDHLPTPV_ID = 7"),
            0);
}

}  // namespace
