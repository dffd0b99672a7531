// The course operation dialog on the stored course's operation 900 (operation
// 32, which needs an implant, with the device 7 "Стент").
#include "CoursesFixture.h"

#include "DBGridEh.h"
#include "DataSet.h"
#include "FieldBinder.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "ModalDriver.h"
#include "PersCursOpEdt.h"
#include "Screenshot.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Runs the operation dialog directly on the queries of the course module, without the course
// window. Op is the operation row and Impl its implants; both are borrowed from Dm. A test puts Op
// into the state it needs, calls ShowModal with the steps to take inside the dialog, and then
// checks the state of the two queries, since the dialog posts on OK but leaves the row alone on
// Cancel.
class PersCursOpEdtTest : public CoursesTest {
protected:
  void SetUp() override {
    CoursesTest::SetUp();
    // A failure here skips the test body but not TearDown, which copes with a Form that was never
    // made.
    ASSERT_TRUE(Open(4));
    Op = Dm->IBqryPrsCsOpEdt();
    Impl = Dm->IBqryPrsCsOpImplEdt();
    Form = std::make_unique<TfrmPersCursOpEdt>();
    Form->SetDtMdPersCursEdt(Dm.get());
  }
  void TearDown() override {
    // The form works on Dm, so it is destroyed before the base fixture takes its turn.
    Form.reset();
    CoursesTest::TearDown();
  }
  // Shows the dialog and runs act inside it, the window active; the result.
  int ShowModal(std::function<void(TfrmPersCursOpEdt*)> act) {
    // ShowModal blocks until the dialog closes, so the steps are registered beforehand. A dialog
    // that act leaves open is cancelled, which means that a Rejected result can come from this
    // wrapper and not from act.
    OnModal<TfrmPersCursOpEdt>([act](TfrmPersCursOpEdt* f) {
      f->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(f));
      act(f);
      if (f->isVisible()) f->btnCancel->click();
    });
    return Form->ShowModal();
  }
  static void Type(QLineEdit* e, const QString& text) {
    e->setText(text);
    // setText changes only the editor; Store carries the text into the bound field, as leaving the
    // editor would.
    TFieldBinder::Of(e)->Store();
  }

  TIBQuery* Op = nullptr;
  TIBQuery* Impl = nullptr;
  std::unique_ptr<TfrmPersCursOpEdt> Form;
};

TEST_F(PersCursOpEdtTest, ImplantTextFollowsTheOperation) {
  Op->Edit();
  QStringList texts;
  ShowModal([&](TfrmPersCursOpEdt* f) {
    texts << f->lblImplantReq->text();
    EXPECT_EQ(f->dbEdEhOperCd->text(), "A06.09.007.001");
    EXPECT_EQ(f->dbgEhPrsCsOpImpl->model()->rowCount(), 1);
    EXPECT_EQ(f->focusWidget(), f->dbDtTmEdtEhPrsCsOpDtBeg);
    SaveScreenshot(*f, "frmPersCursOpEdt");
    f->dbEdEhOperCd->setFocus();
    // The code is typed in lower case and still finds its operation: the row moves from operation
    // 32, which needs an implant, to 31, which does not, and the label changes at once.
    Type(f->dbEdEhOperCd, "b01.047.001");
    texts << f->lblImplantReq->text();
  });
  EXPECT_EQ(texts, (QStringList{"Требуется ввод имплантируемого изделия!", "Ввод имплантируемого изделия не требуется"}));
  // Cancel leaves the row as it is: the caller decides.
  EXPECT_EQ(Op->State(), dsEdit);
  EXPECT_EQ(Op->FieldByName("OPER_ID")->AsInteger(), 31);
}

TEST_F(PersCursOpEdtTest, DeviceLookupOnlyInTheDeviceCodeColumn) {
  Op->Edit();
  QString caption;
  // Registered before the operation dialog is shown, because the lookup opens from inside it. If
  // device 8 is not found the lookup is cancelled, and the checks on Impl fail instead of the test
  // hanging.
  OnModal<TfrmLookupEh>([&](TfrmLookupEh* d) {
    caption = d->windowTitle();
    if (!d->LookupDataSet()->Locate("IMPL_CD", 8)) return d->btnCancel->click();
    d->OkClick();
  });
  ShowModal([&](TfrmPersCursOpEdt* f) {
    f->dbgEhPrsCsOpImpl->setFocus();
    f->dbgEhPrsCsOpImpl->SetSelectedField("PRSCSOPIMPL_NMB");
    // Kind 0 means that the focused column has no lookup, so the action is off; the device code
    // column gives kind 5 and turns it on. Ctrl+Enter below then opens the device list, and the
    // pick replaces device 7 with 8.
    EXPECT_EQ(f->FocusedKind(), 0);
    EXPECT_FALSE(f->actLookup->isEnabled());
    f->dbgEhPrsCsOpImpl->SetSelectedField("IMPL_CD");
    EXPECT_EQ(f->FocusedKind(), 5);
    EXPECT_TRUE(f->actLookup->isEnabled());
    TypeKey(f->dbgEhPrsCsOpImpl, Qt::Key_Return, QString(), Qt::ControlModifier);
    f->btnOk->click();
  });
  EXPECT_FALSE(caption.isEmpty());
  EXPECT_EQ(Impl->FieldByName("IMPL_CD")->AsInteger(), 8);
  EXPECT_EQ(Text(Impl, "IMPL_NAME"), "Клапан");
  EXPECT_EQ(Impl->State(), dsBrowse);
  EXPECT_EQ(Op->State(), dsBrowse);
  // Posting the operation row kept the changed implant pending; then the
  // implants were detached.
  EXPECT_TRUE(Impl->UpdatesPending());
  EXPECT_EQ(Impl->DataSource(), nullptr);
}

// OK posts the implant row and the operation row, which keeps its key, so
// the typed implant stays pending for the course save; the save writes it and
// links the implants to the operation rows again.
TEST_F(PersCursOpEdtTest, OkLeavesTheTypedImplantToTheCourseSave) {
  // The form goes before the module is opened again. The course is completed in the database, so
  // it must be reloaded, and the borrowed Op and Impl pointers are taken anew.
  Form.reset();
  CompleteStoredCourse();
  ASSERT_TRUE(Open(4));
  Op = Dm->IBqryPrsCsOpEdt();
  Impl = Dm->IBqryPrsCsOpImplEdt();
  Form = std::make_unique<TfrmPersCursOpEdt>();
  Form->SetDtMdPersCursEdt(Dm.get());
  Op->Edit();
  EXPECT_EQ(ShowModal([&](TfrmPersCursOpEdt* f) {
              // The serial number is set but not posted here; moving to the count editor and
              // pressing OK has to post it.
              Impl->Edit();
              Impl->FieldByName("PRSCSOPIMPL_NMB")->SetAsString("SN-2");
              f->dbEdPrsCsOpCnt->setFocus();
              f->dbEdPrsCsOpCnt->setText("2");
              f->btnOk->click();
            }),
            QDialog::Accepted);
  EXPECT_EQ(Op->State(), dsBrowse);
  EXPECT_EQ(Impl->State(), dsBrowse);
  EXPECT_TRUE(Impl->UpdatesPending());
  EXPECT_EQ(Text(Impl, "PRSCSOPIMPL_NMB"), "SN-2");
  // Detached from the operation rows, the implants are not reloaded when Op moves or refreshes,
  // which would lose the pending row. The course save below attaches them again.
  EXPECT_EQ(Impl->DataSource(), nullptr);
  ASSERT_TRUE(Dm->ApplyPrsCs()) << Dm->LastError().toStdString() << Errors->Messages.join("|").toStdString();
  // Read as committed data, which proves that the save reached the database and not just the
  // cached rows.
  EXPECT_EQ(ValueCommitted("SELECT PRSCSOPIMPL_NMB FROM PERSCURSOPERIMPL WHERE PRSCSOP_ID = 900").toString(), "SN-2");
  EXPECT_EQ(ValueCommitted("SELECT PRSCSOP_CNT FROM PERSCURSOPER WHERE PRSCSOP_ID = 900").toInt(), 2);
  EXPECT_EQ(Impl->DataSource(), Dm->dSrcPrsCsOpEdt());
  EXPECT_FALSE(Impl->UpdatesPending());
}

TEST_F(PersCursOpEdtTest, ClearingOneStaffSetKeepsTheOther) {
  struct Case {
    const char* Button;
    const char* Cleared;
    const char* Kept;
  };
  for (const Case& c : {Case{"btnMdPrsSetClear", "MDPRSSET_ID", "MDPRSSET_ID_DIR"},
                        Case{"btnMdPrsSetDirClear", "MDPRSSET_ID_DIR", "MDPRSSET_ID"}}) {
    SCOPED_TRACE(c.Button);
    // Both staff sets are filled and posted first, so the row starts in browse and the dsEdit
    // found after the dialog can come only from the clear button.
    Op->Edit();
    Op->FieldByName("MDPRSSET_ID")->SetAsInteger(cSetAkulova);
    Op->FieldByName("MDPRSSET_ID_DIR")->SetAsInteger(cSetAkulovaVetk);
    Op->Post();
    QString hint;
    ShowModal([&](TfrmPersCursOpEdt* f) {
      hint = f->dbEdEhMdPrsSetDescrDir->toolTip();
      // The button is found by its object name, which therefore has to match the string in the
      // case table.
      f->findChild<QToolButton*>(c.Button)->click();
    });
    EXPECT_EQ(hint, "Акулова А. Б.; Веткина О. П.");
    EXPECT_EQ(Op->State(), dsEdit);
    EXPECT_TRUE(Op->FieldByName(c.Cleared)->IsNull());
    EXPECT_FALSE(Op->FieldByName(c.Kept)->IsNull());
    // The dialog leaves the row in edit, so it is cancelled here to let the next case begin with
    // its own Edit.
    Op->Cancel();
  }
}

TEST_F(PersCursOpEdtTest, EnteringTheImplantsPostsANewOperation) {
  const int count = Op->RecordCount();
  // Refused: begun before the course; the focus stays and the message shows.
  Op->Append();
  Op->FieldByName("OPER_CD")->SetText("A06.09.007.001");
  Op->FieldByName("PRSCSOP_DT_BEG")->SetValue(cCourseBeg.addDays(-1));
  QWidget* focused = nullptr;
  ShowModal([&](TfrmPersCursOpEdt* f) {
    f->dbEdEhOperCd->setFocus();
    // Entering the grid tries to post the operation first. The begin date is one day before the
    // course, the post is refused, and focus returns to the code editor.
    f->dbgEhPrsCsOpImpl->setFocus();
    focused = f->focusWidget();
    EXPECT_EQ(focused, f->dbEdEhOperCd);
  });
  EXPECT_EQ(Errors->Messages, QStringList{"Дата начала операции меньше даты начала курса"});
  // The refused row is still being inserted with its values, so correcting the date is enough to
  // try again on the same row.
  EXPECT_EQ(Op->State(), dsInsert);
  // Accepted: the row is posted before its first implant.
  Op->FieldByName("PRSCSOP_DT_BEG")->SetValue(cCourseBeg);
  int implRows = -1;
  EXPECT_EQ(ShowModal([&](TfrmPersCursOpEdt* f) {
              f->dbEdEhOperCd->setFocus();
              f->dbgEhPrsCsOpImpl->setFocus();
              // The new operation is already posted by the time the grid has focus, so implants
              // are entered under an existing row; it has none yet, hence the 0 below.
              EXPECT_EQ(Op->State(), dsBrowse);
              implRows = Impl->RecordCount();
              f->btnOk->click();
            }),
            QDialog::Accepted);
  EXPECT_EQ(Op->RecordCount(), count + 1);
  EXPECT_EQ(implRows, 0);
}

TEST_F(PersCursOpEdtTest, OkPostsTheTypedValuesAndARefusedPostStays) {
  Op->Edit();
  EXPECT_EQ(ShowModal([](TfrmPersCursOpEdt* f) {
              f->dbEdPrsCsOpCnt->setFocus();
              f->dbEdPrsCsOpCnt->setText("3");  // left in the editor: OK stores it
              f->btnOk->click();
            }),
            QDialog::Accepted);
  EXPECT_EQ(Op->State(), dsBrowse);
  EXPECT_EQ(Op->FieldByName("PRSCSOP_CNT")->AsInteger(), 3);

  Op->Edit();
  // One day past the end of the course, so OK must be refused.
  Op->FieldByName("PRSCSOP_DT_END")->SetValue(cCourseEnd.addDays(1));
  bool stayed = false;
  EXPECT_EQ(ShowModal([&](TfrmPersCursOpEdt* f) {
              f->btnOk->click();
              // Noted inside the dialog, because the wrapper cancels it right afterwards; that
              // cancel is what gives the Rejected result.
              stayed = f->isVisible();
            }),
            QDialog::Rejected);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(Errors->Messages, QStringList{"Дата окончания операции больше даты окончания курса"});
  EXPECT_EQ(Op->State(), dsEdit);
}

}  // namespace
