// The treatment course editor under compulsory insurance and its coefficient
// dialogs, offscreen on the stored course 800 of the course fixture.
#include "CoursesFixture.h"

#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMLookup.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DgnsEdt.h"
#include "FieldBinder.h"
#include "GarvioProc.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "ModalDriver.h"
#include "OperCdLst.h"
#include "PersCursCfDfTr2.h"
#include "PersCursOMSEdt.h"
#include "PersCursOpEdt.h"
#include "PersDirEdt.h"
#include "PersInsWarrEdt.h"
#include "RefPodr.h"
#include "Screenshot.h"
#include "DMRefPodr.h"
#include "UframeChLstBox.h"
#include "CheckListBox.h"
#include "VarUtils.h"
#include "WinMsg.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace {

using Owner = CourseEditorOwner<TfrmPersCursOMSEdt, 6>;

// The tests open the editor by ShowCourse, which passes Own.Form and Own.Module to
// ShowPersCursOMSEdt; F() and Course() then read the window and the course dataset from there.
// Both need a course to be shown first, since Course() and Field() dereference Own.Module without
// a check.
class PersCursOMSEdtTest : public CoursesTest {
protected:
  void SetUp() override {
    CoursesTest::SetUp();
    // The validity dates drive the list tests. Reason 2 ends on 31.12.2024 and scheme 3 starts on
    // 01.01.2025, so moving the begin date into 2025 drops one and adds the other. Coefficient 5
    // ended on 31.12.2023 and must not be offered to the 2024 course. Course 800 stores reason 1
    // and scheme 2, so both lists open with a choice.
    ExecCommitted({
        "INSERT INTO REASINTRCASE (RSINTRCS_ID, RSINTRCS_CD, RSINTRCS_NAME, RSINTRCS_DT_BEG) "
        "VALUES (1, 1, 'Перевод', '01.01.2020')",
        "INSERT INTO REASINTRCASE (RSINTRCS_ID, RSINTRCS_CD, RSINTRCS_NAME, RSINTRCS_DT_BEG, RSINTRCS_DT_END) "
        "VALUES (2, 2, 'Отказ', '01.01.2020', '31.12.2024')",
        "INSERT INTO MEDTHRSCH (MDTHRSCH_ID, MDTHRSCH_CD, MDTHRSCH_NAME, MDTHRSCH_DT_BEG) "
        "VALUES (3, 'stt3', 'Схема 3', '01.01.2025')",
        "INSERT INTO COEFFDIFFTREAT2 (CFDFTR2_ID, CFDFTR2_NMB, CFDFTR2_VAL, CFDFTR2_NAME, CFDFTR2_DT_BEG) "
        "VALUES (4, 'sl004', 0.25, 'Сопутствующие', '01.01.2020')",
        "INSERT INTO COEFFDIFFTREAT2 (CFDFTR2_ID, CFDFTR2_NMB, CFDFTR2_VAL, CFDFTR2_NAME, CFDFTR2_DT_BEG, "
        "CFDFTR2_DT_END) VALUES (5, 'sl005', 0.4, 'Устаревший', '01.01.2020', '31.12.2023')",
        "UPDATE PERSCURS SET RSINTRCS_ID = 1, MDTHRSCH_ID = 2 WHERE PRSCS_CD = 800",
    });
  }
  // The standing Yes lets a window with unsaved changes close; with No it would stay open. The
  // window goes first and Settle carries out its deferred deletion, then the module it works on is
  // deleted. The module may already be null here, which delete accepts.
  void TearDown() override {
    if (Own.Form) {
      Boxes->SetAnswer(true);
      Own.Form->close();
      Settle();
    }
    delete Own.Module;
    Own.Module = nullptr;
    CoursesTest::TearDown();
  }
  // Mode 4 shows a stored course for viewing, 0 prepares a new one (with the id -1) and 2 copies
  // the given one.
  void ShowCourse(int prsCsId, quint8 mode = 4) {
    Prm.PrsCsId = prsCsId;
    ShowPersCursOMSEdt(&Own, DtMdObj(), Prm, mode, nullptr, nullptr, Own.Form, Own.Module);
    Settle();
  }
  // A closed window may be destroyed by deleteLater, and processEvents alone does not deliver such
  // deletions outside a running event loop. Without the second call OpenEditors() could still
  // count a window that has been closed.
  static void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  int OpenEditors() const { return int(Own.findChildren<TfrmPersCursOMSEdt*>(Qt::FindDirectChildrenOnly).size()); }
  TfrmPersCursOMSEdt* F() const { return Own.Form; }
  TIBQuery* Course() const { return Own.Module->IBqryPrsCsEdt(); }
  QVariant Field(const char* name) const { return Course()->FieldByName(QLatin1String(name))->Value(); }
  // Returns the position of the item whose attached value is the id, or -1 if the list lacks it.
  // An item without a numeric value reads as -9, so the empty item matches no id the tests look
  // for.
  static int IndexOfId(QComboBox* box, int id) {
    for (int i = 0; i < box->count(); ++i)
      if (VarToIntDef(ObjectValueOf(box, i), -9) == id) return i;
    return -1;
  }
  static QVariant ObjectValueOf(QComboBox* box, int i);
  // Picks the item and runs its choice as a click does.
  static void Choose(QComboBox* box, int index) {
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is raised
    // by hand; otherwise code bound to the choice would not run and the field would keep its old
    // value.
    box->setCurrentIndex(index);
    box->activated(index);
  }
  // Types the reporting month and leaves the field.
  void TypeYearMonth(const QString& text) {
    // setText does not emit editingFinished, so the check that runs on leaving the field has to be
    // started explicitly.
    F()->mEdOssidHdId->setText(text);
    F()->mEdOssidHdId->editingFinished();
  }

  // Got collects the owner's notifications as text in the order they arrive and keeps them until a
  // test clears it, so later expectations include the earlier entries.
  Owner Own;
};

}  // namespace

#include "AppProcList.h"

// A member of a class from an unnamed namespace may be defined in the enclosing scope, so this can
// stand between the two namespace blocks. It unwraps the value of the object attached to item i,
// which IndexOfId compares with an id.
QVariant PersCursOMSEdtTest::ObjectValueOf(QComboBox* box, int i) { return ObjectValue(CmbBxItemObject(box, i)); }

namespace {

// Opening the same course twice keeps the one window, while another course is refused with a
// message as long as the first window is open.
TEST_F(PersCursOMSEdtTest, OpeningOneEditorPerOwner) {
  ShowCourse(cCourseId);
  ASSERT_NE(F(), nullptr);
  EXPECT_EQ(F()->windowTitle(), "Курс лечения: 800 (Просмотр)");
  ShowCourse(cCourseId);
  // ShowCourse passed mode 4, yet the parameter block reads 1 after the repeated call, so Prm.Mode
  // must not be taken for the mode that was asked for.
  EXPECT_EQ(Prm.Mode, 1);
  EXPECT_EQ(OpenEditors(), 1);
  ShowCourse(cCourseId + 1);
  EXPECT_EQ(Boxes->Texts(), QStringList{"Не закрыта форма редактирования курса лечения: 800"});
  EXPECT_EQ(OpenEditors(), 1);
  F()->close();
  Settle();
  // Even an unchanged window sends a refresh on closing, before the two release messages.
  EXPECT_EQ(Own.Got, (QStringList{"refresh", "free 0", "free 6"}));
  EXPECT_EQ(OpenEditors(), 0);

  // Without service groups no new course can be prepared: the owner frees the module, no window.
  Own.Got.clear();
  Boxes->Clear();
  ExecCommitted({"DELETE FROM USLGRP"});
  ShowCourse(-1, 0);
  EXPECT_EQ(Own.Got, QStringList{"free 0"});
  // The pointer must be null after the failed preparation, or the next opening and TearDown would
  // work with a freed module. With no window opened, "free 0" comes without "free 6".
  EXPECT_EQ(Own.Module, nullptr);
  EXPECT_EQ(OpenEditors(), 0);
}

// Checks that the stored ids of course 800 come up as the right list items, then that caption,
// actions and lists follow the dataset through Edit and Cancel.
TEST_F(PersCursOMSEdtTest, ShowFillsTheListsAndTheCaptionFollowsTheState) {
  ShowCourse(cCourseId);
  TfrmPersCursOMSEdt* f = F();
  EXPECT_EQ(f->cmbBxUslGrp->currentText(), "1, Стационар");
  EXPECT_EQ(f->cmbBxOssidAccTp->currentText(), "Первичный");
  EXPECT_EQ(f->cmbBxPrsCsInpTp->currentText(), "Доставлен по скорой");
  EXPECT_EQ(f->cmbBxRgnSelTp->currentText(), "По полису");
  EXPECT_EQ(f->cmbBxMedThrSch->currentIndex(), IndexOfId(f->cmbBxMedThrSch, 2));
  EXPECT_EQ(f->cmbBxRsIntrCs->currentIndex(), IndexOfId(f->cmbBxRsIntrCs, 1));
  // Reason 2 is valid until 31.12.2024, so the course of March 2024 still gets it: one empty item
  // and two reasons make 3.
  EXPECT_EQ(f->cmbBxRsIntrCs->count(), 3);  // the empty item and both reasons
  EXPECT_EQ(f->dbCmbBxHspGl->currentText(), "Лечение");
  EXPECT_EQ(f->dbCmbBxPrsCsNplCf->currentText(), "0.9");
  EXPECT_EQ(f->dbCmbBxPrsCsNpl->currentIndex(), 0);
  EXPECT_EQ(f->dbCmbBxMdHlpFrm->currentIndex(), 0);
  EXPECT_EQ(f->dbEdPrsCsNHist->text(), "И-15");
  EXPECT_EQ(f->dbEdEhUslCdJoin->text(), "2.110");
  EXPECT_EQ(f->lblPrsCsDayCnt->text(), "  0  ");
  EXPECT_EQ(f->lblPrsCsCfDfTRVal->text(), "<Не задано>");
  EXPECT_EQ(f->grOp.Grid->model()->rowCount(), 1);
  EXPECT_EQ(f->grDgnsEnd.Grid->model()->rowCount(), 2);
  EXPECT_EQ(f->grDgnsBeg.Grid->model()->rowCount(), 1);
  EXPECT_FALSE(f->actApply->isEnabled());
  EXPECT_FALSE(f->actApplyAndClose->isEnabled());
  SaveScreenshot(*f, "frmPersCursOMSEdt");
  f->pgCtrl->setCurrentIndex(1);
  SaveScreenshot(*f, "frmPersCursOMSEdt_add");
  f->pgCtrl->setCurrentIndex(0);
  // Entering the edit state is enough to change the caption and enable saving, before a value
  // differs; Cancel takes both back.
  Course()->Edit();
  EXPECT_EQ(f->windowTitle(), "Курс лечения: 800 (Изменение)");
  EXPECT_TRUE(f->actApply->isEnabled());
  Course()->Cancel();
  EXPECT_EQ(f->windowTitle(), "Курс лечения: 800 (Просмотр)");
  // Shift+F4 on the transfer institution empties it.
  Choose(f->dbLCmbBxLpuOut, 1);
  EXPECT_FALSE(Field("LPU_ID_OUT").isNull());
  // The page has to be turned before setFocus, because Qt gives no focus to a widget on a hidden
  // page, and the clear action is triggered with this field focused.
  f->pgCtrl->setCurrentIndex(1);
  f->dbLCmbBxLpuOut->setFocus();
  f->actFieldClear->trigger();
  EXPECT_TRUE(Field("LPU_ID_OUT").isNull());
  // A cancelled edit shows the stored choices again.
  Choose(f->cmbBxPrsCsInpTp, 3);
  Course()->Cancel();
  EXPECT_EQ(f->cmbBxPrsCsInpTp->currentText(), "Доставлен по скорой");
}

// A new course and a copy count as modified from the moment they open, without a keystroke, so
// closing them needs the Yes answer set below.
TEST_F(PersCursOMSEdtTest, NewAndCopiedCoursesNameTheirMode) {
  const struct {
    quint8 Mode;
    int Id;
    QString Title;
  } cases[] = {{0, -1, "Курс лечения: -1 (Новая запись)"}, {2, cCourseId, "Курс лечения: 800 (Копирование)"}};
  for (const auto& c : cases) {
    ShowCourse(c.Id, c.Mode);
    ASSERT_NE(F(), nullptr) << c.Mode;
    EXPECT_EQ(F()->windowTitle(), c.Title);
    EXPECT_TRUE(F()->IsPrsCsModified());
    Boxes->SetAnswer(true);
    // The window must be gone before the next round, since the owner refuses a second course while
    // one is open.
    F()->close();
    Settle();
  }
}

TEST_F(PersCursOMSEdtTest, CombosWriteTheirValuesAndTheBeginDateRefillsTheLists) {
  ShowCourse(cCourseId);
  TfrmPersCursOMSEdt* f = F();
  // The rows run in order on one open course without a cancel between them. The scheme and reason
  // boxes therefore first store an id and then, with item 0, turn that same field back to null.
  const struct {
    QComboBox* Box;
    const char* Field;
    int Index;
    QVariant Stored;
  } cases[] = {
      {f->cmbBxOssidAccTp, "OSSIDACCTP_ID", IndexOfId(f->cmbBxOssidAccTp, 1), 1},
      {f->cmbBxPrsCsInpTp, "PRSCSINPTP_ID", 3, 3},
      {f->cmbBxRgnSelTp, "RGNSELTP_ID", 1, 1},
      {f->cmbBxMedThrSch, "MDTHRSCH_ID", IndexOfId(f->cmbBxMedThrSch, 1), 1},
      {f->cmbBxMedThrSch, "MDTHRSCH_ID", 0, QVariant()},  // the empty item clears
      {f->cmbBxRsIntrCs, "RSINTRCS_ID", IndexOfId(f->cmbBxRsIntrCs, 2), 2},
      {f->cmbBxRsIntrCs, "RSINTRCS_ID", 0, QVariant()},
      {f->dbCmbBxMdHlpFrm, "MDHLPFRM_ID", 3, 3},
      {f->dbCmbBxPrsCsNplCf, "PRSCS_NPL_CF", 4, 0.5},
  };
  for (const auto& c : cases) {
    // IndexOfId gives -1 for an id missing from the list, and setCurrentIndex(-1) would quietly
    // clear the choice, so a missing item stops the test here.
    ASSERT_GE(c.Index, 0) << c.Field;
    Choose(c.Box, c.Index);
    EXPECT_EQ(Course()->State(), dsEdit);
    // Comparing as text lets a null field match an empty QVariant and a numeric field match a
    // value of another number type.
    EXPECT_EQ(VarToStr(Field(c.Field)), VarToStr(c.Stored)) << c.Field;
  }
  // A new begin date refills the schemes and reasons; a value still valid stays chosen.
  Choose(f->cmbBxMedThrSch, IndexOfId(f->cmbBxMedThrSch, 2));
  Choose(f->cmbBxRsIntrCs, IndexOfId(f->cmbBxRsIntrCs, 1));
  // Scheme 3 starts on 01.01.2025, so it is absent for the begin date of 2024 and appears once the
  // date becomes 01.02.2025.
  EXPECT_EQ(IndexOfId(f->cmbBxMedThrSch, 3), -1);
  // The dataset is still in the edit state from the choices above, so the value can be set
  // directly; the lists refill on the field change itself, without a Post.
  Course()->FieldByName("PRSCS_DT_BEG")->SetValue(QDate(2025, 2, 1));
  EXPECT_GE(IndexOfId(f->cmbBxMedThrSch, 3), 0);
  EXPECT_EQ(f->cmbBxMedThrSch->currentIndex(), IndexOfId(f->cmbBxMedThrSch, 2));
  // Reason 2 ended on 31.12.2024, a month before the new begin date, so it drops out, while the
  // chosen reason 1 has no end date and stays.
  EXPECT_EQ(IndexOfId(f->cmbBxRsIntrCs, 2), -1);
  EXPECT_EQ(f->cmbBxRsIntrCs->currentIndex(), IndexOfId(f->cmbBxRsIntrCs, 1));
  EXPECT_EQ(Field("MDTHRSCH_ID").toInt(), 2);
}

// The month is stored as one number, year times 100 plus month: 2017.04 becomes 201704, and the
// stored 202301 is shown as 2023.01. A year far from the working date brings a notice but is
// stored; a month outside 01..12 is refused.
TEST_F(PersCursOMSEdtTest, YearMonthIsCheckedBeforeItIsStored) {
  ExecCommitted({"UPDATE PERSCURS SET OSSIDHD_ID = 202301 WHERE PRSCS_CD = 800"});
  ShowCourse(cCourseId);
  EXPECT_EQ(F()->mEdOssidHdId->text(), "2023.01");
  const struct {
    QString Typed;
    // The field after this row, which depends on the rows before it: 2024.13 is refused, so the
    // 201704 of the preceding row is still expected.
    QVariant Stored;
    QString Box;    // an information box, if any
    QString Error;  // the refusal, if any
  } cases[] = {
      {"", QVariant(), "", ""},
      {"2017.04", 201704, "Введенное значение года в поле 'Год.мес' отличается от рабочей даты более чем на 1 год!", ""},
      {"2024.13", 201704, "", "Значение месяца должно быть в диапазоне 01..12!"},
      {"2022.05", 202205, "Введенное значение года в поле 'Год.мес' отличается от рабочей даты более чем на 1 год!", ""},
  };
  for (const auto& c : cases) {
    Boxes->Clear();
    // Both collectors are emptied per row, so a message left from an earlier value cannot satisfy
    // or spoil the comparison.
    Errors->Messages.clear();
    F()->mEdOssidHdId->setFocus();
    TypeYearMonth(c.Typed);
    EXPECT_EQ(VarToStr(Field("OSSIDHD_ID")), VarToStr(c.Stored)) << c.Typed.toStdString();
    EXPECT_EQ(Boxes->Texts(), c.Box.isEmpty() ? QStringList() : QStringList{c.Box}) << c.Typed.toStdString();
    EXPECT_EQ(Errors->Messages, c.Error.isEmpty() ? QStringList() : QStringList{c.Error}) << c.Typed.toStdString();
    if (!c.Error.isEmpty()) {
      // After a refusal the cursor stays in the field, so the wrong text can be corrected at once.
      EXPECT_EQ(F()->focusWidget(), F()->mEdOssidHdId);
    }
  }
}

// Follows one course through a refused save, a successful Apply, a close answered No and a close
// answered Yes. Own.Got is not cleared between the steps, so its final list holds the messages of
// the whole path.
TEST_F(PersCursOMSEdtTest, ApplyAndCloseFollowTheChanges) {
  CompleteStoredCourse();
  ShowCourse(cCourseId);
  TfrmPersCursOMSEdt* f = F();
  EXPECT_FALSE(f->actApply->isEnabled());
  // A changed admission diagnosis alone enables both.
  Own.Module->IBqryPrsCsDgnsBegEdt()->Edit();
  Own.Module->IBqryPrsCsDgnsBegEdt()->FieldByName("DSUN_CD")->SetAsString("I10");
  Own.Module->IBqryPrsCsDgnsBegEdt()->Post();
  EXPECT_TRUE(f->actApply->isEnabled());
  EXPECT_TRUE(f->actApplyAndClose->isEnabled());

  // An end before the begin is refused: the window and the typed data stay, the owner hears nothing.
  Course()->Edit();
  Course()->FieldByName("PRSCS_DT_END")->SetValue(QDate(2024, 3, 1));
  f->actApplyAndClose->trigger();
  Settle();
  ASSERT_NE(F(), nullptr);
  EXPECT_TRUE(Boxes->Texts().contains("Дата окончания курса меньше даты начала")) << Boxes->Texts().join("|").toStdString();
  EXPECT_EQ(Course()->FieldByName("PRSCS_DT_END")->AsDate(), QDate(2024, 3, 1));
  // Neither a refresh nor a release may be sent after a refused save, or the owner would reload
  // its list or drop a module that the window still uses.
  EXPECT_TRUE(Own.Got.isEmpty());

  Boxes->Clear();
  // The end date has to be valid again before Apply, since the refused value was kept in the
  // dataset.
  Course()->FieldByName("PRSCS_DT_END")->SetValue(cCourseEnd);
  Course()->FieldByName("PRSCS_HIST_NMB")->SetAsString("77");
  f->actApply->trigger();
  Settle();
  EXPECT_EQ(Own.Got, QStringList{"refresh"});
  EXPECT_EQ(Value("SELECT PRSCS_HIST_NMB FROM PERSCURS WHERE PRSCS_CD = 800").toString(), "77");
  // The admission diagnosis was posted before the refused save, and this Apply must still bring it
  // to the table.
  EXPECT_EQ(Value("SELECT DSUN_CD FROM PERSCURSDIAGNSBEG WHERE PRSCS_ID = 800").toString(), "I10");
  EXPECT_FALSE(f->actApply->isEnabled());

  // Closing a changed course asks: No keeps everything, Yes still tells the owner to refresh.
  Course()->Edit();
  Course()->FieldByName("PRSCS_HIST_NMB")->SetAsString("78");
  Boxes->QueueAnswer(false);
  // QWidget::close returns false when the window declines to close, which is how the No answer
  // shows here.
  EXPECT_FALSE(f->close());
  EXPECT_EQ(Boxes->Last(), "Изменения не записаны. Закрыть все равно?");
  EXPECT_EQ(Course()->FieldByName("PRSCS_HIST_NMB")->AsString(), "78");
  Boxes->QueueAnswer(true);
  EXPECT_TRUE(f->close());
  Settle();
  // The first refresh comes from Apply, the second from the close, followed by the two release
  // messages.
  EXPECT_EQ(Own.Got, (QStringList{"refresh", "refresh", "free 0", "free 6"}));
  // The 78 typed after Apply is discarded by the confirmed close, so the table keeps the 77.
  EXPECT_EQ(Value("SELECT PRSCS_HIST_NMB FROM PERSCURS WHERE PRSCS_CD = 800").toString(), "77");
}

// The link depends on the service group's flag USLGRP_PRSCS_DT_SEL, not on the day count: the
// count stays null through both openings. The flag is set while no editor is open, so the second
// opening reads it.
TEST_F(PersCursOMSEdtTest, DayCountLabelIsALinkOnlyForPickedDates) {
  ExecCommitted({"UPDATE PERSCURS SET PRSCS_DAY_CNT = NULL WHERE PRSCS_CD = 800"});
  ShowCourse(cCourseId);
  EXPECT_EQ(F()->lblPrsCsDayCnt->text(), "<Не задано>");
  EXPECT_FALSE(F()->lblPrsCsDayCnt->property("IsLink").toBool());
  F()->close();
  Settle();
  ExecCommitted({"UPDATE USLGRP SET USLGRP_PRSCS_DT_SEL = 1 WHERE USLGRP_CD = 1"});
  ShowCourse(cCourseId);
  EXPECT_TRUE(F()->lblPrsCsDayCnt->property("IsLink").toBool());
}

}  // namespace

namespace {

// The coefficient dialogs work on datasets of the editor's module, so a test can change the rows
// through V041() while the dialog is running. OnModal has to be set up before the action is
// triggered, because the trigger returns only after the dialog closes.
class CfDfTrTest : public PersCursOMSEdtTest {
protected:
  TIBQuery* V041() const { return Own.Module->IBQryPrsCsCfDfTr2Edt(); }
  // Sets just the reference id; the number shown in the grid follows from it, as id 1 appears as
  // sl001 in the duplicate message.
  static void AddRow(TDataSet* list, int id) {
    list->Append();
    list->FieldByName("CFDFTR2_ID")->SetValue(id);
    list->Post();
  }
};

// The stored row already has id 1. Posting a second one is accepted, and the duplicate is refused
// at OK, which must leave the dialog open.
TEST_F(CfDfTrTest, V041DuplicateIsRefusedUntilOneRowGoes) {
  ShowCourse(cCourseId);
  QStringList firstErrors;
  bool stayedOpen = false;
  OnModal<TfrmPersCursCfDfTr2>([&](TfrmPersCursCfDfTr2* d) {
    EXPECT_EQ(d->windowTitle(), "Список КСЛП (V041) курса лечения");
    EXPECT_EQ(d->Grid->model()->rowCount(), 1);
    AddRow(V041(), 1);
    d->btnOk->click();
    // Copied before the second OK, so that the check sees what the first click alone reported.
    firstErrors = Errors->Messages;
    stayedOpen = d->isVisible();
    V041()->Last();
    // Delete asks for confirmation, so the answer has to be queued before the call.
    Boxes->QueueAnswer(true);
    V041()->Delete();
    d->btnOk->click();
  });
  F()->actPrsCsCfDfTr2->trigger();
  EXPECT_EQ(firstErrors, QStringList{"Дублируемое значение №: sl001"});
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(Boxes->Last(), "Удалить запись с '№': sl001 ?");
  EXPECT_EQ(Course()->State(), dsEdit);
  // One sl001 row is left, so the course value is that row's 0.8 and the removed duplicate adds
  // nothing.
  EXPECT_EQ(F()->lblPrsCsCfDfTr2Val->text(), "0.80000");
}

TEST_F(CfDfTrTest, CourseValueIsThePlainSumOfTheRows) {
  const struct {
    std::vector<int> Ids;
    QString Shown;
  } cases[] = {{{}, "0.00000"}, {{3, 4}, "0.35000"}};
  ShowCourse(cCourseId);
  for (const auto& c : cases) {
    OnModal<TfrmPersCursCfDfTr2>([&](TfrmPersCursCfDfTr2* d) {
      Boxes->SetAnswer(true);
      while (!V041()->IsEmpty()) V041()->Delete();
      for (int id : c.Ids) AddRow(V041(), id);
      d->btnOk->click();
    });
    F()->actPrsCsCfDfTr2->trigger();
    EXPECT_EQ(F()->lblPrsCsCfDfTr2Val->text(), c.Shown);
    // An empty list gives a stored zero and not null, which keeps "no coefficients" apart from
    // "not set".
    EXPECT_FALSE(Field("CFDFTR2_VAL").isNull());
  }
}

TEST_F(CfDfTrTest, LookupListsTheCoefficientsValidOnTheBeginDateAndAWrongIdIsRefused) {
  ShowCourse(cCourseId);
  QStringList listed;
  QStringList wrongIdErrors;
  OnModal<TfrmPersCursCfDfTr2>([&](TfrmPersCursCfDfTr2* d) {
    // The lookup depends on the current grid column, so focus and column come first and the
    // action's state is then recomputed by hand.
    d->Grid->setFocus();
    d->Grid->SetSelectedField("CFDFTR2_NMB");
    d->actLookupUpdate();
    EXPECT_TRUE(d->actLookup->isEnabled());
    // The lookup is a modal window opened from inside another one, so its handler is set up here,
    // within the outer handler and before actLookup is triggered.
    OnModal<TfrmLookupEh>([&](TfrmLookupEh* l) {
      TDataSet* ds = l->LookupDataSet();
      for (ds->First(); !ds->Eof(); ds->Next()) listed << ds->FieldByName("CFDFTR2_NMB")->AsString();
      ASSERT_TRUE(ds->Locate("CFDFTR2_ID", 3));
      l->btnOk->click();
    });
    d->actLookup->trigger();
    EXPECT_EQ(V041()->FieldByName("CFDFTR2_NMB")->AsString(), "sl003");
    V041()->Cancel();
    // A wrong id: the validation's message, the row keeps its value.
    V041()->Edit();
    // The validation reports a wrong id by throwing from SetValue. The exception is caught here so
    // that the dialog can still be closed by Cancel.
    try {
      V041()->FieldByName("CFDFTR2_ID")->SetValue(99);
    } catch (const std::exception& e) {
      wrongIdErrors << QString::fromUtf8(e.what());
    }
    EXPECT_EQ(V041()->FieldByName("CFDFTR2_ID")->AsInteger(), 1);
    V041()->Cancel();
    d->btnCancel->click();
  });
  F()->actPrsCsCfDfTr2->trigger();
  EXPECT_TRUE(listed.contains("sl003"));
  EXPECT_FALSE(listed.contains("sl005"));
  EXPECT_EQ(wrongIdErrors.size(), 1);
  EXPECT_TRUE(wrongIdErrors.value(0).contains(
      "Введенное значение '№ КСЛП' не найдено в справочнике 'Коэффициент сложности лечения пациента (V041)'!"))
      << wrongIdErrors.value(0).toStdString();
  // Leaving by Cancel does not touch the course, whereas OK puts it into the edit state.
  EXPECT_EQ(Course()->State(), dsBrowse);
}

// The list offers no navigator and no lookup even on its number column. OK still computes the
// course value: the label, "<Не задано>" on a fresh opening, becomes 0.20000, while the stored
// rows remain one.
TEST_F(CfDfTrTest, T016ListIsShownReadOnly) {
  ShowCourse(cCourseId);
  OnModal<TfrmPersCursCfDfTr>([&](TfrmPersCursCfDfTr* d) {
    EXPECT_EQ(d->windowTitle(), "Список КСЛП (T016) курса лечения");
    EXPECT_FALSE(d->dbNavExtPrsCsCfDfTr->isVisible());
    d->Grid->setFocus();
    d->Grid->SetSelectedField("CFDFTR_NMB");
    d->actLookupUpdate();
    EXPECT_FALSE(d->actLookup->isEnabled());
    EXPECT_EQ(d->Grid->model()->rowCount(), 1);
    d->btnOk->click();
  });
  F()->actPrsCsCfDfTr->trigger();
  EXPECT_EQ(F()->lblPrsCsCfDfTRVal->text(), "0.20000");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSCURSCFDFTR WHERE PRSCS_ID = 800").toInt(), 1);
}

}  // namespace

namespace {

// The steps build on each other: the copy makes two rows, the flag is moved between them, and the
// combined operation adds a third.
TEST_F(PersCursOMSEdtTest, OperationsCopyMainServiceAndCombined) {
  ShowCourse(cCourseId);
  TfrmPersCursOMSEdt* f = F();
  TIBQuery* op = Own.Module->IBqryPrsCsOpEdt();
  OnModal<TfrmPersCursOpEdt>([](TfrmPersCursOpEdt* d) { d->btnOk->click(); });
  f->actPrsCsOpCopy->trigger();
  ASSERT_EQ(op->RecordCount(), 2) << Errors->Messages.join("|").toStdString() << Boxes->Texts().join("|").toStdString();
  EXPECT_EQ(op->FieldByName("OPER_ID")->AsInteger(), 32);
  // The main service: only the current row is flagged.
  op->First();
  f->actSelPrsCsOpMain->trigger();
  op->Last();
  f->actSelPrsCsOpMain->trigger();
  int flagged = 0;
  // The flag is 0 or 1, so the sum is the number of main rows. Both rows were selected in turn,
  // and 1 shows that the second choice cleared the first.
  for (op->First(); !op->Eof(); op->Next()) flagged += op->FieldByName("PRSCSOP_MAIN")->AsInteger();
  EXPECT_EQ(flagged, 1);
  // The "Тариф" column draws its flag as a picture.
  const int tariff = f->grOp.Grid->DataModel()->FieldColumn("PRSCSOP_MAIN");
  ASSERT_GE(tariff, 0);
  // Qt returns null when no delegate was set for the column, so a non-null result means the column
  // has its own drawing.
  EXPECT_NE(f->grOp.Grid->itemDelegateForColumn(tariff), nullptr);
  EXPECT_TRUE(f->IsPrsCsModified());
  // Combined operations of 32 under its code.
  op->First();
  QString heading, caption;
  OnModal<TfrmOperCdLst>([&](TfrmOperCdLst* d) {
    caption = d->windowTitle();
    heading = d->frameChLstBoxOper->lblHead->text();
    d->frameChLstBoxOper->chLstBox->SetChecked(0, true);
    d->btnOk->click();
  });
  const int before = op->RecordCount();
  f->actPrsCsOpAddCombined->trigger();
  EXPECT_EQ(caption, "Список сочетанных операций");
  EXPECT_EQ(heading, "Основная операция: " + op->FieldByName("OPER_CD")->AsString());
  EXPECT_EQ(op->RecordCount(), before + 1);
}

TEST_F(PersCursOMSEdtTest, DiagnosisCharacterOnlyForDischarge) {
  ShowCourse(cCourseId);
  for (bool discharge : {true, false}) {
    // Starts as the opposite of the expected value, so the check fails if the dialog never opens.
    bool dsChEnabled = !discharge;
    OnModal<TfrmDgnsEdt>([&](TfrmDgnsEdt* d) {
      dsChEnabled = d->dbEdEhDSChCd->isEnabled();
      d->btnCancel->click();
    });
    (discharge ? F()->grDgnsEnd : F()->grDgnsBeg).Edt->trigger();
    EXPECT_EQ(dsChEnabled, discharge);
  }
}

TEST_F(PersCursOMSEdtTest, ReferralLetterAndDepartmentsAreWrittenIntoTheCourse) {
  GarvioIntfCreate(&CREATEGARVIOINTF, Db());
  ASSERT_TRUE(gGarvioIntf);
  // The guard releases the interface even when an ASSERT leaves the test early, so it does not
  // stay alive for the next test.
  auto release = qScopeGuard([] { GarvioIntfRelease(); });
  ExecCommitted({"INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR) VALUES ('72', 'Тюменская', 'обл')"});
  ShowCourse(cCourseId);
  TfrmPersCursOMSEdt* f = F();
  OnModal<TfrmPersDirEdt>([](TfrmPersDirEdt* d) {
    d->dbEdEhRgnCd->setText("72");
    d->dbEdEhRgnCd->editingFinished();
    d->btnOk->click();
    // If OK is refused the dialog stays open and would hold the test in its modal loop, so it is
    // cancelled; the check for a new referral below then fails and prints the errors.
    if (d->isVisible()) d->btnCancel->click();
  });
  f->btnPrsDirNew->click();
  // Number 50 is left out because it existed before, so the query is null unless the dialog has
  // stored a new referral.
  const QVariant dir = Value("SELECT MAX(PRSDIR_CD) FROM PERSDIR WHERE PRSDIR_CD <> 50");
  ASSERT_FALSE(dir.isNull()) << Errors->Messages.join("|").toStdString();
  EXPECT_EQ(Field("PRSDIR_CD").toInt(), dir.toInt());

  OnModal<TfrmPersInsWarrEdt>([](TfrmPersInsWarrEdt* d) {
    d->edPrsInsWNmb->setText("ГП-7");
    OnModal<TfrmLookupEh>([](TfrmLookupEh* l) { l->btnOk->click(); });
    d->actLookupExecute();
    d->btnOk->click();
  });
  f->actPrsInsWarrIns->trigger();
  const QVariant letter = Value("SELECT PRSINSW_ID FROM PERSINSWARR WHERE PRSINSW_NMB = 'ГП-7'");
  ASSERT_FALSE(letter.isNull()) << Errors->Messages.join("|").toStdString();
  EXPECT_EQ(Field("PRSINSW_ID").toInt(), letter.toInt());

  Choose(f->dbLCmbBxLpuOut, f->dbLCmbBxLpuOut->findText(
                               Value("SELECT LPU_CD || ', ' || LPU_NAME FROM LPU WHERE LPU_ID = 1").toString()));
  EXPECT_EQ(Field("LPU_ID_OUT").toInt(), cLpuId);
  // The second caption contains the name of the outgoing institution, read when this table is
  // built, so the institution has to be chosen before it.
  const struct {
    QToolButton* Button;
    const char* Field;
    QString Caption;
  } cases[] = {{f->btnPodrOpen, "PODR_CD_JOIN", "Отделение ЛПУ"},
               {f->btnPodrOutOpen, "PODR_CD_JOIN_OUT", "Отделение ЛПУ (" + VarToStr(Field("LPU_NAME_OUT")) + ")"}};
  for (const auto& c : cases) {
    QString caption;
    OnModal<TfrmRefPodr>([&](TfrmRefPodr* r) {
      caption = r->windowTitle();
      ASSERT_TRUE(r->DtMdRefPodr->LocatePodr(cPodrSurg));
      r->accept();
    });
    c.Button->click();
    EXPECT_EQ(caption, c.Caption);
    EXPECT_EQ(VarToStr(Field(c.Field)), "01.04") << c.Field;
  }
}

}  // namespace

#include "DrugCOVIDEdt.h"
#include "SelVisDt.h"
#include "UframeDrugCOVID.h"

#include <QListWidget>

namespace {

// The course with a stored drug row of the scheme-group row 12 (no drug details).
class CourseDrugTest : public PersCursOMSEdtTest {
protected:
  void SetUp() override {
    PersCursOMSEdtTest::SetUp();
    // The rows build on each other: group 2, then scheme row 12 for that group, then drug row 70
    // of course 800. Row 12 holds the parts 1, 2 and 2 that the delete question shows as 1-2-2,
    // and row 70 names no drug, so its drug code is empty there.
    ExecCommitted({
        "INSERT INTO DRUGGRP (DRGGRP_ID, DRGGRP_CD, DRGGRP_NAME, DRGGRP_MNN_REQ, DRGGRP_DT_BEG) "
        "VALUES (2, 2, 'Симптоматическая', 0, '01.01.2020')",
        "INSERT INTO DRUGGRPSCH (DRGGRPSCH_ID, DGRSVRT_CD, SCH_CD, DRGGRP_ID, DRGGRPSCH_DT_BEG) "
        "VALUES (12, 1, 2, 2, '01.01.2020')",
        "INSERT INTO DRUGCOVID (DRGCVD_ID, PRSCS_ID, DRGGRPSCH_ID, DRGCVD_DT_INJ) VALUES (70, 800, 12, '10.03.2024')",
    });
  }
  // The main discharge diagnosis becomes the COVID one.
  void MainDgnsCovid() {
    TClientDataSet* dgns = Own.Module->clDSPrsCsDgnsEnd();
    if (dgns->Locate("DSTP_ID", 1)) dgns->Edit();
    else dgns->Append();  // a copied course starts without discharge diagnoses
    dgns->FieldByName("DSUN_CD")->SetAsString("U071");
    dgns->Post();
  }
  // Null while the grid has no dataset; otherwise the cast relies on the frame's grid being fed by
  // a TIBQuery.
  TIBQuery* Drugs() const { return F()->frameDrugCOVID->dbgEhDrgCVD->DataSet() ? static_cast<TIBQuery*>(F()->frameDrugCOVID->dbgEhDrgCVD->DataSet()) : nullptr; }
};

TEST_F(CourseDrugTest, AddIsRefusedWhereTheCourseTakesNoDrugs) {
  // The first three rows lack a scheme, the COVID diagnosis or a scheme that takes drugs. The last
  // has both right and is refused solely because the copy has not been saved, so a drug row would
  // have no stored course to belong to.
  const struct {
    QVariant Scheme;
    bool Covid;
    quint8 Mode;
    QString Box;
  } cases[] = {
      {QVariant(), true, 4, "Ввод лекарственных препаратов не требуется."},
      {2, false, 4, "Ввод лекарственных препаратов не требуется."},
      {1, true, 4, "Ввод лекарственных препаратов не требуется."},  // "stt5"
      {2, true, 2, "Перед тем как создать новую запись сначала нажмите кнопку 'Применить'!"},
  };
  for (const auto& c : cases) {
    ShowCourse(cCourseId, c.Mode);
    ASSERT_NE(F(), nullptr);
    Course()->Edit();
    Course()->FieldByName("MDTHRSCH_ID")->SetValue(c.Scheme);
    if (c.Covid) MainDgnsCovid();
    // Messages from opening and preparing the course are dropped, so that the comparison sees what
    // the insert action alone reports.
    Boxes->Clear();
    F()->frameDrugCOVID->actDrugIns->trigger();
    EXPECT_EQ(Boxes->Texts(), QStringList{c.Box}) << VarToStr(c.Scheme).toStdString() << c.Covid;
    Boxes->SetAnswer(true);
    F()->close();
    Settle();
  }
}

// The injection date mode is 3 for a new row and 2 for an existing one. Both dialogs are
// cancelled, so row 70 from SetUp is still the one that gets deleted.
TEST_F(CourseDrugTest, AddChangeAndDeleteTheRowsOfASavedCourse) {
  ShowCourse(cCourseId);
  ASSERT_NE(Drugs(), nullptr);
  EXPECT_EQ(Drugs()->RecordCount(), 1);
  Course()->Edit();
  Course()->FieldByName("MDTHRSCH_ID")->SetValue(2);
  MainDgnsCovid();
  int mode = 0;
  QDate beg, end;
  OnModal<TfrmDrugCOVIDEdt>([&](TfrmDrugCOVIDEdt* d) {
    mode = d->DtInjMode();
    d->btnCancel->click();
  });
  F()->frameDrugCOVID->actDrugIns->trigger();
  EXPECT_EQ(mode, 3);
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join("|").toStdString();
  OnModal<TfrmDrugCOVIDEdt>([&](TfrmDrugCOVIDEdt* d) {
    mode = d->DtInjMode();
    d->btnCancel->click();
  });
  F()->frameDrugCOVID->actDrugEdt->trigger();
  EXPECT_EQ(mode, 2);
  Boxes->QueueAnswer(true);
  F()->frameDrugCOVID->actDrugDel->trigger();
  EXPECT_EQ(Boxes->Last(), "Удалить запись с Код схемы: 1-2-2, Дата введения: 10.03.2024, Код препарата:  ?");
  // The deletion reaches the table at once, without Apply, although the course itself is still
  // being edited.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM DRUGCOVID WHERE PRSCS_ID = 800").toInt(), 0);
}

TEST_F(CourseDrugTest, DaysOfTreatmentStoreTheChosenDatesAndTheirNumber) {
  // The group flag must be set before the course opens, as it turns the day count label into the
  // link clicked below.
  ExecCommitted({"UPDATE USLGRP SET USLGRP_PRSCS_DT_SEL = 1 WHERE USLGRP_CD = 1"});
  ShowCourse(cCourseId);
  QStringList shown;
  bool lastDayLeftOut = false;
  OnModal<TfrmSelVisDt>([&](TfrmSelVisDt* d) {
    shown = d->FactDates();
    lastDayLeftOut = d->FirstLastOneDay;
    d->SetFactDates({"10.03.2024"});
    d->btnOk->click();
  });
  QTest::mouseClick(F()->lblPrsCsDayCnt, Qt::LeftButton);
  // The dialog starts with the two stored days, 10 and 11 March. Keeping just the first makes the
  // day count 1, both in the field and on the label.
  EXPECT_EQ(shown, (QStringList{"10.03.2024", "11.03.2024"}));
  EXPECT_TRUE(lastDayLeftOut);
  EXPECT_EQ(Course()->State(), dsEdit);
  EXPECT_EQ(Field("PRSCS_DAY_CNT").toInt(), 1);
  EXPECT_EQ(F()->lblPrsCsDayCnt->text(), "  1  ");
  TStringList dates;
  // Apply has not been run and the course is still in the edit state, so the module must already
  // return the new choice and not the two earlier dates.
  Own.Module->GetPrsCsDtLst(dates);
  ASSERT_EQ(dates.Count(), 1);
  EXPECT_EQ(dates.Strings(0), "10.03.2024");
}

}  // namespace
