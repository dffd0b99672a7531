// The departments window on a fresh database, offscreen: the tree of the
// institution it was opened for, the editor's refusals and the new
// departments it writes, the move actions, the ambiguity check, the select
// mode and the window registry; the screenshots of the window and editor.
#include "PodrFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "DBGridEh.h"
#include "DataSetModel.h"
#include "FormRegistry.h"
#include "PodrEdt.h"
#include "RefBookForms.h"
#include "RefPodr.h"
#include "Screenshot.h"

namespace {

// Drives the departments window through its own actions and reads the result back from the
// database. GoTo only makes a row current, while Choose also selects it in the grid, and the move
// actions depend on that difference. A test that builds the window itself must still store it in
// Win, so that TearDown deletes it, and must set Tree before it calls Choose.
class RefPodrTest : public PodrTest {
protected:
  void Open(int lpuId) {
    Win = new TfrmRefPodr(nullptr, lpuId, DtMdObj());
    Win->show();
    Tree = Win->DtMdRefPodr->mtEhPodr;
  }
  // The window is deleted before the base fixture tears down. Deleting null is harmless when a
  // test stopped before making one.
  void TearDown() override {
    delete Win;
    PodrTest::TearDown();
  }
  // The assertion leaves only this helper, not the calling test. UpdateOwnActions is called by
  // hand so that the enabled states read next belong to the new row.
  void GoTo(int podrId) {
    ASSERT_TRUE(Win->DtMdRefPodr->LocatePodr(podrId)) << podrId;
    Win->UpdateOwnActions();
  }
  void Choose(int podrId) {
    GoTo(podrId);
    // RecNo counts from 1 and model rows from 0, so record 3 is row 2. Select without Clear adds
    // to the selection: rows chosen earlier stay chosen.
    Win->dbgEhPodr->selectionModel()->select(Win->dbgEhPodr->DataModel()->index(Tree->RecNo() - 1, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Win->UpdateOwnActions();
  }
  // The next editor: the texts typed into its editors, then OK (and, when
  // the save is refused, Cancel once the refusal was seen).
  static void AnswerEditor(std::vector<std::pair<QLineEdit* TfrmPodrEdt::*, QString>> texts, bool* stayedOpen = nullptr) {
    // The texts are captured by value because the handler runs later, when the test triggers the
    // action. The stayedOpen flag must outlive that trigger.
    OnModal<TfrmPodrEdt>([texts, stayedOpen](TfrmPodrEdt* d) {
      for (const auto& [edit, text] : texts) (d->*edit)->setText(text);
      d->btnOk->click();
      // Nothing here closes a refused dialog without the pointer, so a test that expects a refusal
      // must pass it.
      if (!stayedOpen) return;
      *stayedOpen = d->isVisible();
      // The visibility is read first, since reject hides the dialog.
      d->reject();
    });
  }
  TfrmRefPodr* Win = nullptr;
  TClientDataSet* Tree = nullptr;
};

TEST_F(RefPodrTest, ListsTheGivenInstitutionAndAddsItsDepartments) {
  Open(2);
  EXPECT_EQ(Win->windowTitle(), "Подразделение ЛПУ");
  EXPECT_EQ(Tree->RecordCount(), 1);
  MsgRecorder boxes;
  AnswerEditor({{&TfrmPodrEdt::edPodrCd, "08"}, {&TfrmPodrEdt::edPodrName, "Новое"}});
  Win->actPodrIns->trigger();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
  EXPECT_EQ(Text("SELECT LPU_ID || ':' || PODR_CD_JOIN || ':' || PODR_LEV FROM PODR WHERE PODR_ID = 101"), "2:08:0");
  // The new department must be current, because the child below is added under it: 08 and 01 join
  // to 08.01, and level 0 becomes 1.
  EXPECT_EQ(Tree->FieldByName("PODR_ID")->AsInteger(), 101);
  AnswerEditor({{&TfrmPodrEdt::edPodrCd, "01"}, {&TfrmPodrEdt::edPodrName, "Ниже"}});
  Win->actPodrChildIns->trigger();
  EXPECT_EQ(Text("SELECT LPU_ID || ':' || PODR_CD_JOIN || ':' || PODR_NAME_JOIN || ':' || PODR_LEV FROM PODR WHERE PODR_ID = 102"),
            "2:08.01:Новое / Ниже:1");
  EXPECT_EQ(Win->lblCdJoin->text(), "08.01");
}

TEST_F(RefPodrTest, TheConstantsWindowsInstitutionComesAsTheParameter) {
  // Open is not used here, as the parameter has to arrive before the window is shown. Institution
  // 2 must replace the 1 given to the constructor.
  Win = new TfrmRefPodr(nullptr, 1, DtMdObj());
  Win->SetParamValue(2);
  Win->show();
  EXPECT_EQ(Win->DtMdRefPodr->mtEhPodr->RecordCount(), 1);
  EXPECT_EQ(Win->LPUId, 2);
}

TEST_F(RefPodrTest, AgesOutOfOrderAreRefusedOnceAndTheEditorStaysOpen) {
  Open(1);
  GoTo(20);
  MsgRecorder boxes;
  bool stayedOpen = false;
  AnswerEditor({{&TfrmPodrEdt::edPodrAgeBeg, "18"}, {&TfrmPodrEdt::edPodrAgeEnd, "17"}}, &stayedOpen);
  Win->actPodrEdt->trigger();
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(boxes.Texts(), QStringList{"'Возр кон' должен быть больше 'Возр нач'"});
  EXPECT_EQ(Text("SELECT PODR_AGE_BEG || '-' || PODR_AGE_END FROM PODR WHERE PODR_ID = 20"), "0-100");  // nothing written
  EXPECT_EQ(Win->DtMdRefPodr->IBQryPodrEdt->State(), dsBrowse);  // the closed editor cancelled the edit
}

TEST_F(RefPodrTest, MoveActionsFollowTheSelectionAndTheLevel) {
  Open(1);
  GoTo(10);
  EXPECT_FALSE(Win->actRecMove->isEnabled());  // nothing chosen
  Choose(10);
  EXPECT_TRUE(Win->actRecMove->isEnabled());
  EXPECT_FALSE(Win->actRecMoveToRoot->isEnabled());  // a top department
  // Without this, row 10 would stay selected when the cursor moves to 11.
  Win->dbgEhPodr->ClearSelection();
  GoTo(11);
  EXPECT_FALSE(Win->actRecMoveToRoot->isEnabled());  // nothing chosen
  Choose(11);
  EXPECT_TRUE(Win->actRecMoveToRoot->isEnabled());
  Win->actRecMoveToRoot->trigger();
  // The moved department gets a top code at level 0, and 13 ends one level below it with that code
  // as its prefix.
  EXPECT_EQ(CdLev(11) + " " + CdLev(13), "01:0 01.01:1");
}

TEST_F(RefPodrTest, CheckReportsSuccessOrTheCombinations) {
  ExecCommitted({"INSERT INTO MEDHLPTPVAR (MDHLPTPV_ID, PODR_ID, USLGRP_ID, MDHLPTP_ID, MDSPC_USE, USL_USE) VALUES (1, 10, 5, 1, 1, 1)"});
  Open(1);
  GoTo(10);
  EXPECT_TRUE(Win->actMdHlpTpVarCheck->isEnabled());
  MsgRecorder boxes;
  Win->actMdHlpTpVarCheck->trigger();
  EXPECT_EQ(boxes.Texts(), QStringList{"Проверка прошла успешно!"});
  GoTo(20);
  EXPECT_FALSE(Win->actMdHlpTpVarCheck->isEnabled());  // no variants
}

TEST_F(RefPodrTest, SelectModeHandsBackTheJoinedCode) {
  Win = new TfrmRefPodr(nullptr, 1, DtMdObj());
  Tree = Win->DtMdRefPodr->mtEhPodr;
  // Queued before exec, which blocks until the handler has clicked OK.
  OnModal<TfrmRefPodr>([this](TfrmRefPodr* w) {
    GoTo(11);
    w->btnOk->click();
  });
  ASSERT_EQ(Win->exec(), QDialog::Accepted);
  EXPECT_EQ(Win->ResultCd, "01.01");
}

TEST_F(RefPodrTest, IsRegisteredForTheWindowRegistry) {
  RegisterRefBookForms();
  const TFormFacade::TFormClass* cls = FindFormClass("TfrmRefPodr");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->Meta, &TfrmRefPodr::staticMetaObject);
}

TEST_F(RefPodrTest, Screenshots) {
  ExecCommitted({"INSERT INTO PODRPRFMED (PODR_ID, PRFMD_ID) VALUES (11, 97)",
                 "INSERT INTO PODRPRFBED (PODR_ID, PRFBD_ID) VALUES (11, 5)"});
  Open(1);
  Win->chBxExpandAll->click();
  GoTo(11);
  SaveScreenshot(*Win, "frmRefPodr");
  // The editor is never run modally, so the test can fill and picture it. Being a local, it is
  // destroyed before TearDown deletes its parent Win.
  TfrmPodrEdt dlg(Win);
  dlg.SetDtMdRefPodr(Win->DtMdRefPodr);
  ASSERT_TRUE(Win->DtMdRefPodr->OpenPodrEdt(11));
  Win->DtMdRefPodr->IBQryPodrEdt->Edit();
  SaveScreenshot(dlg, "frmPodrEdt");
  EXPECT_EQ(dlg.lblDSStatus->text(), "Изменение");
  EXPECT_EQ(dlg.edPodrName->text(), "Терапия");
  dlg.reject();
}

}  // namespace
