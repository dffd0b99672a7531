// The course editor window and its opener on the stored course 800.
#include "CoursesFixture.h"

#include "DBGridEh.h"
#include "ClientDataSet.h"
#include "DataSet.h"
#include "DgnsEdt.h"
#include "ModalDriver.h"
#include "GarvioProc.h"
#include "IBQuery.h"
#include "PersCursEdt.h"
#include "PersCursOpEdt.h"
#include "PersDirEdt.h"
#include "FieldBinder.h"
#include "VarUtils.h"
#include "Screenshot.h"
#include "WinMsg.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace {

using Owner = CourseEditorOwner<TfrmPersCursEdt, 7>;

// Drives the course editor through ShowPersCursEdt, with Own as the opener. Own holds the pointers
// to the data module and the form, and Own.Got logs what reaches the owner: "refresh" for reloaded
// data, "free 0" once the module is gone and "free 7" once the window is gone, matching the 7
// given to Owner. Part of this arrives through the event queue, so a test pumps events before it
// reads the log or counts windows.
class PersCursEdtTest : public CoursesTest {
protected:
  void TearDown() override {
    // After a completed close Own.Module is already null and the delete does nothing. Otherwise
    // the module goes here, before the base fixture tears down its own objects, and the pointer is
    // cleared because Own outlives TearDown.
    delete Own.Module;
    Own.Module = nullptr;
    CoursesTest::TearDown();
  }
  // The call fills Own.Module and Own.Form, which stay null when the course cannot be opened. Prm
  // is kept between calls, so a test can read what the last call left in it.
  void ShowCourse(int prsCsId, quint8 mode = 4) {
    Prm.PrsCsId = prsCsId;
    ShowPersCursEdt(&Own, DtMdObj(), Prm, Own.Module, Own.Form, nullptr, nullptr, mode);
    Settle();
  }
  // Runs what the windows posted, closed windows freed.
  static void Settle() {
    QCoreApplication::processEvents();
    // processEvents alone does not run a deleteLater issued outside a running event loop, so the
    // deferred deletes are sent explicitly; without this a closed window would still count in
    // OpenEditors.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Counts direct children of Own, hidden ones included, so a closed window drops out only after
  // its deferred delete has run.
  int OpenEditors() const { return int(Own.findChildren<TfrmPersCursEdt*>(Qt::FindDirectChildrenOnly).size()); }

  Owner Own;
};

TEST_F(PersCursEdtTest, OneEditorPerOwner) {
  ShowCourse(cCourseId);
  ASSERT_NE(Own.Form, nullptr);
  EXPECT_EQ(Own.Form->windowTitle(), "Курс лечения: 800");
  EXPECT_EQ(Own.Form->dbEdPrsCsNHist->text(), Text(Own.Module->IBqryPrsCsEdt(), "PRSCS_HIST_NMB"));
  EXPECT_EQ(Own.Form->dbgEhPrsCsDgnsEnd->model()->rowCount(), 2);
  EXPECT_EQ(Own.Form->dbgEhPrsCsOpCntrct->model()->rowCount(), 1);
  SaveScreenshot(*Own.Form, "frmPersCursEdt");
  // The same course again: no second window is made. Another course, 801, is refused with a
  // message that names the open one, 800.
  ShowCourse(cCourseId);
  EXPECT_EQ(Prm.Mode, 1);
  EXPECT_EQ(OpenEditors(), 1);
  ShowCourse(cCourseId + 1);
  EXPECT_EQ(Boxes->Texts(), QStringList{"Не закрыта форма редактирования курса лечения: 800"});
  EXPECT_EQ(OpenEditors(), 1);
  Own.Form->close();
}

TEST_F(PersCursEdtTest, ServiceGroupEditsOnlyWhenItDiffers) {
  ShowCourse(cCourseId);
  TIBQuery* cs = Own.Module->IBqryPrsCsEdt();
  QComboBox* box = Own.Form->cmbBxUslGrp;
  EXPECT_EQ(box->currentData().toInt(), 1);
  EXPECT_EQ(box->currentText(), "1, Стационар");
  // The group is still 1, the stored value, so the handler must not put the row into edit;
  // otherwise merely touching the box would enable Apply and make closing ask a question.
  Own.Form->cmbBxUslGrpClick();
  EXPECT_EQ(cs->State(), dsBrowse);
  EXPECT_FALSE(Own.Form->actApply->isEnabled());
  box->setCurrentIndex(box->findData(2));
  // A programmatic index change does not emit activated as a user's pick does, so the handler is
  // called by hand. Group 2 differs from the stored 1, and the row goes into edit.
  Own.Form->cmbBxUslGrpClick();
  EXPECT_EQ(cs->State(), dsEdit);
  EXPECT_EQ(cs->FieldByName("USLGRP_ID")->AsInteger(), 2);
  EXPECT_TRUE(Own.Form->actApply->isEnabled());
  // Closing with the edit asks; No keeps the window and the edit.
  Boxes->QueueAnswer(false);
  EXPECT_FALSE(Own.Form->close());
  EXPECT_EQ(Boxes->Last(), "Изменения не записаны. Закрыть все равно?");
  EXPECT_EQ(cs->State(), dsEdit);
  // A refused close must tell the owner nothing, or it would drop a module that the window still
  // uses.
  EXPECT_TRUE(Own.Got.isEmpty());
  // Yes lets the data go: refresh, then the freed module, then the freed window.
  QPointer<TfrmPersCursEdt> form = Own.Form;
  Boxes->QueueAnswer(true);
  EXPECT_TRUE(Own.Form->close());
  QCoreApplication::processEvents();
  EXPECT_EQ(Own.Got, (QStringList{"refresh", "free 0", "free 7"}));
  EXPECT_EQ(Own.Module, nullptr);
}

TEST_F(PersCursEdtTest, ApplyRefreshesTheOwnerAndAFailureKeepsTheWindow) {
  ShowCourse(cCourseId);
  TIBQuery* cs = Own.Module->IBqryPrsCsEdt();
  cs->Edit();
  cs->FieldByName("PRSCS_HIST_NMB")->SetAsString("77");
  // The stored course lacks what the checks ask for.
  Own.Form->actApplyAndClose->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(Own.Form->isVisible());
  EXPECT_FALSE(Own.Got.contains("refresh"));
  EXPECT_FALSE(Boxes->Texts().isEmpty());
  // Drops the messages of the refused save, so that the check below sees the closing question
  // alone.
  Boxes->Clear();
  Own.Form->close();  // the fixture answers Yes to the question
  Settle();
  EXPECT_EQ(Boxes->Texts(), QStringList{"Изменения не записаны. Закрыть все равно?"});
  Boxes->Clear();
  EXPECT_EQ(Own.Form, nullptr);
  EXPECT_EQ(OpenEditors(), 0);
  // The first window's close logged its own messages; the exact lists below start from an empty
  // log.
  Own.Got.clear();

  CompleteStoredCourse();
  ShowCourse(cCourseId);
  ASSERT_NE(Own.Form, nullptr);
  // The earlier module went with the first window, so the query must be fetched again; the old cs
  // pointer is no longer valid.
  cs = Own.Module->IBqryPrsCsEdt();
  cs->Edit();
  cs->FieldByName("PRSCS_HIST_NMB")->SetAsString("77");
  Own.Form->actApply->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(Own.Got, QStringList{"refresh"});
  EXPECT_EQ(Value("SELECT PRSCS_HIST_NMB FROM PERSCURS WHERE PRSCS_CD = 800").toString(), "77");
  EXPECT_FALSE(Own.Form->actApply->isEnabled());
  cs->Edit();
  cs->FieldByName("PRSCS_HIST_NMB")->SetAsString("78");
  Own.Form->actApplyAndClose->trigger();
  QCoreApplication::processEvents();
  // The first refresh is the one from actApply above. Apply-and-close adds two more, one for the
  // save and one for the close, and then come the two free messages.
  EXPECT_EQ(Own.Got, (QStringList{"refresh", "refresh", "refresh", "free 0", "free 7"}));
  EXPECT_EQ(Value("SELECT PRSCS_HIST_NMB FROM PERSCURS WHERE PRSCS_CD = 800").toString(), "78");
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join("|").toStdString();
}

}  // namespace

namespace {

TEST_F(PersCursEdtTest, ACourseThatCannotBeOpenedOpensNoWindow) {
  // Without service groups no new course can be prepared.
  ExecCommitted({"DELETE FROM USLGRP"});
  ShowCourse(-1, 0);
  // The module had been created and is given back, hence "free 0"; there is no "free 7" because no
  // window came to exist.
  EXPECT_EQ(Own.Got, QStringList{"free 0"});
  EXPECT_EQ(Own.Module, nullptr);
  EXPECT_EQ(OpenEditors(), 0);
}

TEST_F(PersCursEdtTest, RowActionsBelongToTheFocusedGroup) {
  ShowCourse(cCourseId);
  TfrmPersCursEdt* f = Own.Form;
  f->activateWindow();
  // Focus and key events need an active window, so the test stops here if the window does not
  // become active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f));
  TClientDataSet* dgns = Own.Module->clDSPrsCsDgnsEnd();
  const int count = dgns->RecordCount();
  // Outside both grids Ctrl+Del does nothing.
  f->dbEdPrsCsNHist->setFocus();
  TypeKey(f->dbEdPrsCsNHist, Qt::Key_Delete, QString(), Qt::ControlModifier);
  EXPECT_EQ(dgns->RecordCount(), count);
  EXPECT_TRUE(f->actPrsCsDgnsEndDel->shortcut().isEmpty());
  // In the diagnoses Ins opens the diagnosis dialog on a new row, without the disease character.
  f->dbgEhPrsCsDgnsEnd->setFocus();
  EXPECT_EQ(f->actPrsCsDgnsEndIns->shortcut(), QKeySequence(Qt::Key_Insert));
  // Both insert actions use the Ins key, and Qt fires neither of two enabled actions that share a
  // shortcut in one window. The key therefore belongs to the focused grid's action and is taken
  // from the other.
  EXPECT_TRUE(f->actPrsCsOpIns->shortcut().isEmpty());
  bool dsChOff = false;
  // The dialog is modal and blocks the key press below, so its handler has to be registered first.
  OnModal<TfrmDgnsEdt>([&](TfrmDgnsEdt* d) {
    dsChOff = !d->dbEdEhDSChCd->isEnabled();
    d->dbEdEhDSUnCd->setText("U071");
    d->btnOk->click();
  });
  TypeKey(f->dbgEhPrsCsDgnsEnd, Qt::Key_Insert);
  EXPECT_TRUE(dsChOff);
  EXPECT_EQ(dgns->RecordCount(), count + 1);
  EXPECT_TRUE(f->HasChanges());
  // Delete takes the data module's question (answered Yes here).
  f->actPrsCsDgnsEndDel->trigger();
  EXPECT_EQ(dgns->RecordCount(), count);
  EXPECT_EQ(Boxes->Texts().size(), 1);
  // Discards the logged insert and delete, so the row work of this test is not left pending when
  // the window closes.
  dgns->CancelUpdates();
  Boxes->SetAnswer(true);
  f->close();
}

}  // namespace

namespace {

TEST_F(PersCursEdtTest, NewReferralIsWrittenIntoTheCourse) {
  // The referral's save checks it through the validation library.
  GarvioIntfCreate(&CREATEGARVIOINTF, Db());
  ASSERT_TRUE(gGarvioIntf);
  // The guard releases the library even when an ASSERT below leaves the test early.
  auto release = qScopeGuard([] { GarvioIntfRelease(); });
  ExecCommitted({"INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR) VALUES ('72', 'Тюменская', 'обл')"});
  ShowCourse(cCourseId);
  const QString count = "SELECT COUNT(*) FROM PERSDIR WHERE PRS_CD = " + QString::number(cPrsId);
  const int before = Value(count).toInt();
  OnModal<TfrmPersDirEdt>([](TfrmPersDirEdt* d) {
    d->dbEdEhRgnCd->setText("72");
    // setText does not emit editingFinished, so it is emitted by hand to make the dialog take the
    // region code as if the user had left the field.
    d->dbEdEhRgnCd->editingFinished();
    d->btnOk->click();
    // If OK was refused the dialog is still open; cancelling it keeps the test from hanging, and
    // the row count below then reports the failure with its messages.
    if (d->isVisible()) d->btnCancel->click();
  });
  Own.Form->btnPrsDirNew->click();
  TIBQuery* cs = Own.Module->IBqryPrsCsEdt();
  ASSERT_EQ(Value(count).toInt(), before + 1) << Errors->Messages.join("|").toStdString() << Boxes->Texts().join("|").toStdString();
  // Leaves out referral 50, so the row found is the one just made.
  const QVariant made = Value("SELECT PRSDIR_CD FROM PERSDIR WHERE PRSDIR_CD <> 50 AND PRS_CD = " + QString::number(cPrsId));
  // The new referral's key is only set in the course row, which stays in edit until the course is
  // saved. The referral itself is already stored, and the Cancel below does not remove it.
  EXPECT_EQ(cs->State(), dsEdit);
  EXPECT_EQ(cs->FieldByName("PRSDIR_CD")->AsInteger(), made.toInt());
  cs->Cancel();
  Own.Form->close();
}

}  // namespace

namespace {

TEST_F(PersCursEdtTest, OperationDialogOnANewRow) {
  ShowCourse(cCourseId);
  TIBQuery* op = Own.Module->IBqryPrsCsOpEdt();
  const int count = op->RecordCount();
  struct Case {
    bool Ok;
    int Rows;
  };
  // Cancel runs first and must leave count rows; only then can OK be expected to give count + 1.
  for (const Case& c : {Case{false, count}, Case{true, count + 1}}) {
    SCOPED_TRACE(c.Ok);
    OnModal<TfrmPersCursOpEdt>([&c](TfrmPersCursOpEdt* d) {
      d->dbEdEhOperCd->setText("B01.047.001");
      TFieldBinder::Of(d->dbEdEhOperCd)->Store();
      (c.Ok ? d->btnOk : d->btnCancel)->click();
    });
    Own.Form->actPrsCsOpIns->trigger();
    // Browse in both cases: the opener of the dialog has ended the inserted row, by posting it
    // after OK or dropping it after Cancel.
    EXPECT_EQ(op->State(), dsBrowse);
    EXPECT_EQ(op->RecordCount(), c.Rows);
  }
  EXPECT_TRUE(Own.Form->HasChanges());
  EXPECT_TRUE(Own.Form->actApply->isEnabled());
  Own.Form->close();
}

}  // namespace
