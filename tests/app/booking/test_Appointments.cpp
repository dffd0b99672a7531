// The booking window opened from the main menu, offscreen: the period and
// its lists, the sheet columns, zoom, refresh with the remembered date,
// Esc, the parameter dialog (dates, colours, departments, the doctor line
// restricted to the chosen specialities) and the printed schedules.
#include "BookingFixture.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include "AppProc.h"
#include "Appointments.h"
#include "BookingForms.h"
#include "CheckListBox.h"
#include "DMRef.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "ModalDriver.h"
#include "PrmTmSheet.h"
#include "PrmPrsUslCopy.h"
#include "PrsUslEdt.h"
#include "ButtonExt.h"
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QPushButton>
#include "RepPages.h"
#include "RepReport.h"
#include "RepPrmCheckLst.h"
#include "Screenshot.h"
#include "UframeChLstBox.h"
#include "UframeCmbBox.h"
#include "UframePrm.h"
#include "UnPerson.h"
#include "UnPersHist.h"
#include <QLineEdit>
#include "StrList.h"
#include "UnFormFacade.h"
#include "UnPrsUsl.h"
#include "UnTimeSegm.h"
#include "UnTimeTrack.h"
#include "UnTmSheet.h"
#include "PersVis.h"
#include "PersVisEdt.h"
#include "DTools2Win.h"

namespace {

// Runs the main window with its booking window over a small March 2020 schedule: doctor 1 works on
// 02.03 and 04.03, doctor 2 on 03.03, and doctor 3 has speciality 2 but no working day. The
// helpers open the window, find boxes by booking id and drive the dialogs, so that the tests can
// compare window, settings and tables.
class AppointmentsTest : public BookingTest {
protected:
  // The rows have to be committed before a window opens, because the sheet reads them then. The
  // form facade comes last, since it is given the window list and the main window's toolbar.
  void SetUp() override {
    BookingTest::SetUp();
    // Minutes count from midnight: booking 501 starts at 540, which is 09:00, and takes 30
    // minutes. It has no PRS_ID, so it stands for an unregistered patient.
    ExecCommitted({
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME_SH, LPU_ENABLED, LPU_DT_BEG) VALUES (1, '0101', 'Поликлиника 1', 1, "
        "'01.01.2000')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (3, '103', 'Волков', 'Иван')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (13, 3, 2)",
        "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (100, 1, '02.03.2020', 1)",
        "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID, PODR_ID) VALUES "
        "(200, 100, '09:00', '10:00', 1, 10)",
        "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (101, 2, '03.03.2020', 1)",
        "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID, PODR_ID) VALUES "
        "(201, 101, '10:00', '11:00', 1, 10)",
        "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (102, 1, '04.03.2020', 1)",
        "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID, PODR_ID) VALUES "
        "(202, 102, '11:00', '12:00', 1, 10)",
        "INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRS_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT, PRS_SURNAME, PRS_NAME) VALUES "
        "(501, 200, NULL, 540, 30, 'Сидоров', 'Олег')",
    });
    // The whole settings structure is copied after the base SetUp, so the copy holds the working
    // date 01.03.2020; the base TearDown puts back the date from before that.
    FKept = *gPrivVar;
    FKeptLpu = gGlbVar->LpuId;
    // The booking window takes its period and scales from these settings, so they are set before
    // any test opens it.
    gPrivVar->TimeSheetLPUId = 1;
    gPrivVar->TimeSheetPodrId = -1;
    gPrivVar->TimeSheetDtBeg = QDate(2020, 3, 1);
    gPrivVar->TimeSheetDtEnd = QDate(2020, 3, 31);
    gPrivVar->TimeSheetXScale = 1;
    gPrivVar->TimeSheetYScale = 1;
    gPrivVar->IsTimeSheetDoct = false;
    gPrivVar->IsTimeSheetMedSpec = false;
    Ref = std::make_unique<TDtMdRef>(nullptr, DtMdObj());
    // The global only borrows the module; Ref owns it, which is why TearDown clears the global
    // before it resets Ref.
    gDtMdRef = Ref.get();
    RegisterBookingForms();
    Main = std::make_unique<TfrmMnCorvina>();
    Main->DtMdObj = DtMdObj();
    WndList = std::make_unique<TStringList>();
    gFormFacade = new TFormFacade(DtMdObj(), WndList.get(), Main->toolBarWnd);
  }
  // Undoes SetUp in reverse: the facade goes before the main window whose toolbar it was given,
  // and the reference module goes after the main window.
  void TearDown() override {
    delete gFormFacade;
    gFormFacade = nullptr;
    Main.reset();
    gDtMdRef = nullptr;
    Ref.reset();
    *gPrivVar = FKept;
    if (gGlbVar) gGlbVar->LpuId = FKeptLpu;  // the main window may have freed the settings
    BookingTest::TearDown();
  }
  // Runs the command through the menu table, as a user's choice would, and then looks for the
  // window among the main window's children. The visibility test passes over a closed window that
  // still waits for its deletion. Null means that nothing opened.
  TfrmAppointments* OpenFromMenu() {
    for (const TMenuCmd& cmd : MenuCmdTable())
      if (QString::fromUtf8(cmd.Path) == "Файл|Запись на приём") Main->RunCommand(cmd);
    for (TFormBase* w : Main->findChildren<TFormBase*>())
      if (auto* r = qobject_cast<TfrmAppointments*>(w); r && r->isVisible()) return r;
    return nullptr;
  }
  // Counts the tracks not hidden within the sheet. isVisibleTo asks about the track relative to
  // the sheet, so the result doesn't depend on the sheet itself being on screen.
  int VisibleColumns(TfrmAppointments* w) const {
    int n = 0;
    for (TTimeTrack* t : w->Sheet()->Tracks()) n += t->isVisibleTo(w->Sheet()) ? 1 : 0;
    return n;
  }
  // Patient 300 (registered) booked 03.03 with doctor 2 at 10:00 (502) and
  // 02.03 with doctor 1 at 09:30 (503), service B01 each; doctor 2's other
  // days 05.03 and 06.03 are booked at 10:00 (510, 511), 07.03 holds only
  // 14:00-15:00, 08.03 is free.
  void CopyToDatesData() {
    gGlbVar->LpuId = 1;  // the institution of the sheet; TearDown puts it back
    // Has to run before the window opens. Booking 503 starts at 570, the minute at which 501 (540
    // + 30) ends, so both fit into segment 200. The generator is set to 900, so a booking stored
    // by a test gets an id above 900 and can be told from the rows inserted here.
    ExecCommitted({
        "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN, SELR_CD, USL_DT_BEG, USL_MM_CNT) VALUES (200, "
        "'U200', 'B01', 'Приём', 1, '01.01.2000', 15)",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (300, '01.01.1990', 0, 0)",
        "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (300, 'Иванов', 'Пётр', "
        "'М', '01.01.1990')",
        // Patient 300: 03.03 doctor 2 at 10:00, 02.03 doctor 1 at 09:30.
        "INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRS_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT, PRS_SURNAME, PRS_NAME, PRS_SEX, "
        "PRS_DT_BITH, VISTP_ID) VALUES (502, 201, 300, 600, 15, 'Иванов', 'Пётр', 'М', '01.01.1990', 1)",
        "INSERT INTO PERSUSLITM (PRSUSL_ID, USL_ID, PRSUSLITM_MM_CNT) VALUES (502, 200, 15)",
        "INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRS_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT, PRS_SURNAME, PRS_NAME, PRS_SEX, "
        "PRS_DT_BITH, VISTP_ID) VALUES (503, 200, 300, 570, 15, 'Иванов', 'Пётр', 'М', '01.01.1990', 1)",
        "INSERT INTO PERSUSLITM (PRSUSL_ID, USL_ID, PRSUSLITM_MM_CNT) VALUES (503, 200, 15)",
        // Doctor 2's other days: 05.03 and 06.03 booked at 10:00, 07.03 only 14:00-15:00, 08.03 free.
        "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (103, 2, '05.03.2020', 1)",
        "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID, PODR_ID) VALUES (203, 103, "
        "'10:00', '11:00', 1, 10)",
        "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (104, 2, '06.03.2020', 1)",
        "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID, PODR_ID) VALUES (204, 104, "
        "'10:00', '11:00', 1, 10)",
        "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (105, 2, '07.03.2020', 1)",
        "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID, PODR_ID) VALUES (205, 105, "
        "'14:00', '15:00', 1, 10)",
        "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (106, 2, '08.03.2020', 1)",
        "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID, PODR_ID) VALUES (206, 106, "
        "'10:00', '11:00', 1, 10)",
        "INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRS_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT, PRS_SURNAME) VALUES (510, 203, "
        "NULL, 600, 20, 'Петров')",
        "INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRS_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT, PRS_SURNAME) VALUES (511, 204, "
        "NULL, 600, 20, 'Орлов')",
        "SET GENERATOR GEN_PRSUSL_ID TO 900",
    });
  }
  // Searches the columns hidden by the current filter too, since Tracks() holds the days of the
  // whole period. Null tells a test that no segment holds the booking; the pointer also serves to
  // check that a box is still the same object.
  static TPrsUsl* FindBox(TfrmAppointments* w, int id) {
    for (TTimeTrack* t : w->Sheet()->Tracks())
      for (TTimeSegm* s : t->Segms())
        for (TPrsUsl* b : s->Boxes())
          if (b->PrsUslId() == id) return b;
    return nullptr;
  }
  // "Новая запись" on the sheet's first segment, cancelled: the patient code
  // and surname its editor was pre-filled with, "code|surname".
  static QString NewBookingPrefill(TfrmAppointments* w) {
    // The question mark stays if the editor never opens, so that failure can't be mistaken for
    // "|", the result of an empty prefill.
    QString got = "?";
    // The handler is set before the trigger because the editor is modal: trigger() comes back
    // after the handler has read the fields and cancelled.
    OnModal<TfrmPrsUslEdt>([&got](TfrmPrsUslEdt* e) {
      got = e->edPrsId->text() + '|' + e->edPrsSurname->text();
      e->btnCancel->click();
    });
    w->Sheet()->Tracks().front()->Segms().front()->MnItmPrsUslAdd()->trigger();
    return got;
  }
  // The window's patient list set to patient 300.
  static void ChoosePatient300(TfrmAppointments* w) {
    // The entry is found by its leading patient code. Selecting a row in code is no mouse click,
    // so the click handler is called afterwards to apply the choice.
    for (int i = 0; i < w->lstBxPrs->count(); ++i)
      if (w->lstBxPrs->item(i)->text().startsWith("300")) w->lstBxPrs->setCurrentRow(i);
    w->lstBxPrsClick();
  }
  // "Размножить" of the box alone to every date offered.
  static void MultiplyToEveryDate(TfrmAppointments* w, TPrsUsl* b) {
    // Multiplying works on the selected boxes, not on the box it is called for, so the selection
    // is cleared and then set to this one.
    w->Sheet()->SetAllSelected(false);
    b->SetSelected(true);
    OnModal<TfrmPrmPrsUslCopy>([](TfrmPrmPrsUslCopy* d) {
      // The date list belongs to the current row, so each row is made current before its dates are
      // checked.
      for (int row = 0; row < d->RowCount(); ++row) {
        d->lstViewPrsUsl->setCurrentItem(d->lstViewPrsUsl->topLevelItem(row));
        d->frameChLstBox->spBtnCheckAll->click();
      }
      d->btnOk->click();
      // If OK was refused the dialog is still open; rejecting it ends the modal loop, and the test
      // goes on to its own checks instead of hanging.
      if (d->isVisible()) d->reject();
    });
    b->Multiply();
  }
  std::unique_ptr<TDtMdRef> Ref;
  std::unique_ptr<TfrmMnCorvina> Main;
  std::unique_ptr<TStringList> WndList;
  // Copy of the settings that SetUp takes and TearDown writes back, since closing a booking window
  // and accepting its parameters both change them.
  TPrivVar FKept;
  int FKeptLpu = -1;
};

// Walks one window through its lists, search, scrolling, zoom, refresh, Esc, an empty period and
// closing. The steps build on each other: the final check of the X scale relies on the zoom step
// before it.
TEST_F(AppointmentsTest, MenuWindowListsZoomRefreshAndEsc) {
  MsgRecorder rec;
  TfrmAppointments* w = OpenFromMenu();
  ASSERT_NE(w, nullptr) << rec.Texts().join('|').toStdString();
  EXPECT_EQ(w->HelpContext(), 500);
  // The window's own patient object, with the main window's patient (nobody).
  ASSERT_NE(w->DtMdAppointments()->Person(), nullptr);
  EXPECT_NE(w->DtMdAppointments()->Person(), Main->Person());
  EXPECT_EQ(w->DtMdAppointments()->Person()->Id(), -1);
  EXPECT_TRUE(w->windowTitle().startsWith("Запись на приём за период: 01.03.2020 - 31.03.2020 (Активное ЛПУ: "))
      << w->windowTitle().toStdString();
  // Three working days lie in the period, and opening selects the first one.
  ASSERT_EQ(w->lstBxDt->count(), 3);
  EXPECT_EQ(w->lstBxDt->currentRow(), 0);
  EXPECT_EQ(w->lblFilterDescr->text(), " 02.03.2020");
  // Only doctor 1 works on 02.03, so the day has one column. The doctor list has two entries
  // although doctor 1 works on two days, and doctor 3 without a working day is missing from it.
  EXPECT_EQ(w->Sheet()->ColCount(), 1);
  EXPECT_EQ(w->lstBxDoct->count(), 2);
  EXPECT_EQ(w->lstBxPrs->count(), 1);
  EXPECT_TRUE(w->StatusBar->currentMessage().startsWith("Время Min: 09:00:00")) << w->StatusBar->currentMessage().toStdString();
  w->resize(1100, 680);
  SaveScreenshot(*w, "Appointments");

  // A patient entry without id: the message, the sheet stays.
  rec.Clear();
  // The single entry comes from booking 501, which has no patient id. The refusal must leave the
  // date filter as it was, and printing is refused for the same reason.
  w->lstBxPrs->setCurrentRow(0);
  w->lstBxPrsClick();
  EXPECT_EQ(rec.Last(), "Выбор возможен только для зарегистрированного пациента");
  EXPECT_EQ(w->lblFilterDescr->text(), " 02.03.2020");
  rec.Clear();
  w->actPrsPrint->trigger();
  EXPECT_EQ(rec.Last(), "Отчет формируется только для зарегистрированного пациента");

  // The doctor search selects without a click; a doctor click shows his days.
  w->edDoctLookup->setText("быков");
  // The lower-case search text finds the entry despite the case. The unchanged filter text shows
  // that the search moves the selection without filtering the sheet.
  EXPECT_EQ(w->lstBxDoct->currentRow(), 1);
  EXPECT_EQ(w->lblFilterDescr->text(), " 02.03.2020");
  w->lstBxDoct->setCurrentRow(0);
  w->lstBxDoctClick();
  // Doctor 1's two days, 02.03 and 04.03, make two columns, and the click also empties the search
  // field.
  EXPECT_EQ(w->Sheet()->ColCount(), 2);
  EXPECT_TRUE(w->edDoctLookup->text().isEmpty());

  // The wheel scrolls the sheet 8 pixels against its direction.
  w->TrackBarY->setValue(9);
  // Y scale 9 makes the sheet taller than its view. The range must exceed 16 pixels, so that a
  // step of 8 from 0 isn't cut off by the end of the bar.
  QScrollBar* vbar = w->ScrollBox->verticalScrollBar();
  ASSERT_GT(vbar->maximum(), 16);
  vbar->setValue(0);
  // An angle delta of -120 is one wheel notch downwards; it is sent straight to the viewport, and
  // the bar goes from 0 to 8.
  QWheelEvent down(QPointF(20, 20), w->ScrollBox->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w->ScrollBox->viewport(), &down);
  EXPECT_EQ(vbar->value(), 8);
  w->TrackBarY->setValue(1);
  // Zoom stops at 1 and 9; the scale text shows Y first.
  for (int i = 0; i < 12; ++i) w->actXScaleIn->trigger();
  // Twelve steps from 1 would lead to 13, so 9 proves the upper stop; twelve steps back would pass
  // 1 in the same way.
  EXPECT_EQ(w->TrackBarX->value(), 9);
  for (int i = 0; i < 12; ++i) w->actXScaleOut->trigger();
  EXPECT_EQ(w->TrackBarX->value(), 1);
  w->actXScaleIn->trigger();
  // X is now 2 and Y is 1, so 100% stands for Y and 200% for X.
  EXPECT_EQ(w->pnlScale->text(), "100% \\ 200%");
  EXPECT_EQ(w->Sheet()->XScale(), 2);

  // Refresh selects the third date again.
  w->lstBxDt->setCurrentRow(2);
  w->lstBxDtClick();
  w->actRefreshExecute();
  EXPECT_EQ(w->lstBxDt->currentRow(), 2);
  EXPECT_EQ(w->lblFilterDescr->text(), " 04.03.2020");

  // Esc with nothing cut still disables "Вставить" in every segment.
  std::vector<TTimeSegm*> segms;
  for (TTimeTrack* t : w->Sheet()->Tracks())
    for (TTimeSegm* s : t->Segms()) segms.push_back(s);
  // The filter shows one day, yet the segments of all three days are here; the check below
  // therefore reaches the hidden columns as well.
  ASSERT_EQ(segms.size(), 3u);
  // Pasting is enabled first so that Esc has a state to change.
  w->Sheet()->SetPasteEnabled(true);
  QTest::keyClick(w, Qt::Key_Escape);
  for (TTimeSegm* s : segms) EXPECT_FALSE(s->MnItmPrsUslInsert()->isEnabled());
  // Esc is used up by cancelling; it must not close the window.
  EXPECT_TRUE(w->isVisible());

  // A period without days: the message, no filter text, no columns.
  w->SelectPeriod(QDate(2021, 1, 1), QDate(2021, 1, 5));
  // The recorder is emptied between choosing the period and opening it, so the message read below
  // comes from the opening.
  rec.Clear();
  w->actOpen->trigger();
  EXPECT_EQ(rec.Last(), "Для указанных параметров нет данных!");
  EXPECT_TRUE(w->lblFilterDescr->text().isEmpty());
  EXPECT_EQ(w->Sheet()->ColCount(), 0);
  EXPECT_EQ(VisibleColumns(w), 0);

  // Closing writes the period and the scales back.
  w->close();
  // The period chosen last is kept even though it had no data, and the X scale is the 2 left by
  // the zoom step.
  EXPECT_EQ(gPrivVar->TimeSheetDtBeg, QDate(2021, 1, 1));
  EXPECT_EQ(gPrivVar->TimeSheetXScale, 2);
}

// Two windows: each its own sheet and clipboard box.
TEST_F(AppointmentsTest, TwoWindowsKeepTheirOwnClipboard) {
  MsgRecorder rec;
  auto* a = TFormBase::CreateObj<TfrmAppointments>(nullptr, DtMdObj());
  auto* b = TFormBase::CreateObj<TfrmAppointments>(nullptr, DtMdObj());
  a->show();
  b->show();
  ASSERT_NE(a->Sheet(), b->Sheet());
  TTimeSegm* s = a->Sheet()->Tracks().front()->Segms().front();
  // Reads the segment's bookings before a box is taken from it, and the next check makes sure that
  // front() has an element.
  ASSERT_TRUE(s->LoadPrsUsl());
  ASSERT_FALSE(s->Boxes().empty());
  s->Boxes().front()->CopyToClipboard();
  EXPECT_NE(a->Sheet()->ClipboardBox(), nullptr);
  // The copy in the first window must not show up in the second; a clipboard shared between the
  // sheets would fail here.
  EXPECT_EQ(b->Sheet()->ClipboardBox(), nullptr);
  QTest::keyClick(a, Qt::Key_Escape);
  // Esc has to undo both sides of the copy: the sheet's reference to the box and the mark on the
  // box itself.
  EXPECT_EQ(a->Sheet()->ClipboardBox(), nullptr);
  EXPECT_FALSE(s->Boxes().front()->IsCopied());
  a->close();
  b->close();
  // Qt delivers deferred deletions from an event loop, and the test runs none here. They are
  // pushed through by hand, so that closed windows are gone before the fixture takes down their
  // modules.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each case opens the parameter dialog, tries one period and compares what was stored. Accepted
// cases also go through the speciality and doctor lists; a last step disables the institution and
// expects a message instead of the dialog.
TEST_F(AppointmentsTest, ParameterDialog) {
  // Doctors 1 and 3 share department 10, so the department can't be the reason why the doctor line
  // later offers doctor 3 alone.
  ExecCommitted({"UPDATE MEDSPEC SET MDEDCTNTP_ID = 1",
                 "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (11, 10, '01.01.2000')",
                 "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (13, 10, '01.01.2000')"});
  MsgRecorder rec;
  gPrivVar->TimeSheetPodrId = 11;
  gPrivVar->TimeSheetColorGrid = 0x123456;  // not in the box
  TfrmAppointments* w = OpenFromMenu();
  ASSERT_NE(w, nullptr);
  // The limit is 31 days between the dates: 01.03 to 01.04 is exactly 31 and passes, 01.03 to
  // 02.04 is 32 and is refused. Equal dates pass. An empty message marks a case that has to be
  // accepted.
  struct Case {
    QDate beg, end;
    const char* msg;
  } cases[] = {
      {QDate(2020, 3, 1), QDate(2020, 4, 2), "'Дата кон' больше 'Дата нач' более чем на 31 день!"},
      {QDate(2020, 3, 2), QDate(2020, 3, 1), "'Дата кон' меньше 'Дата нач'!"},
      {QDate(2020, 3, 1), QDate(2020, 3, 1), ""},
      {QDate(2020, 3, 1), QDate(2020, 4, 1), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.msg);
    // The checks in the handler run only if the dialog opens, so "ran" is asserted afterwards;
    // "stayed" keeps the answer to OK beyond the dialog's life.
    bool ran = false, stayed = false;
    QStringList offered;
    OnModal<TfrmPrmTmSheet>([&](TfrmPrmTmSheet* d) {
      ran = true;
      EXPECT_EQ(d->windowTitle(), "Параметры листа записи");
      EXPECT_EQ(d->frameCmbBxLPU->lblHead->text(), "ЛПУ:");
      EXPECT_EQ(d->frameCmbBxPodr->lblHead->text(), "Подразделение:");
      EXPECT_EQ(d->frameCmbBxPodr->CmbBox->currentText().contains("Детское"), true)
          << d->frameCmbBxPodr->CmbBox->currentText().toStdString();
      // Re-choosing the institution refills the departments and keeps the stored one.
      Q_EMIT d->frameCmbBxLPU->CmbBox->activated(0);
      EXPECT_TRUE(d->frameCmbBxPodr->CmbBox->currentText().contains("Детское"));
      // A stored grid colour that the box doesn't offer falls back to the first entry.
      EXPECT_EQ(d->clBxGrid->currentIndex(), 0);
      if (!*c.msg) {
        // The specialities: 2 (Педиатрия) only; the doctor line then offers Волков alone.
        OnModal<TfrmRepPrmCheckLst>([](TfrmRepPrmCheckLst* l) {
          TCheckListBox* b = l->frameChLstBox->chLstBox;
          // Sets each entry on or off rather than checking the one wanted, because the second
          // accepted case starts from the choice stored by the first.
          for (int i = 0; i < b->Count(); ++i) b->SetChecked(i, b->ItemText(i).contains("Педиатрия"));
          l->btnOk->click();
        });
        d->framePrmMedSpec->chBxPrmName->setChecked(true);
        d->framePrmMedSpec->chBxPrmNameClick();
        d->framePrmMedSpec->spBtnPrmSel->click();
        d->framePrmDoct->chBxPrmName->setChecked(true);
        d->framePrmDoct->chBxPrmNameClick();
        // The doctor list is only read: its entries are collected and the list is cancelled. It is
        // opened after the specialities are confirmed, since they narrow it.
        OnModal<TfrmRepPrmCheckLst>([&](TfrmRepPrmCheckLst* l) {
          TCheckListBox* b = l->frameChLstBox->chLstBox;
          for (int i = 0; i < b->Count(); ++i) offered << b->ItemText(i);
          l->btnCancel->click();
        });
        d->framePrmDoct->spBtnPrmSel->click();
        // The segment colour is looked up by its value, so the test doesn't depend on its position
        // in the box.
        d->clBxTmSegm->setCurrentIndex(d->clBxTmSegm->findData(0x0000FF));
        SaveScreenshot(*d, "PrmTmSheet");
      }
      d->dtTmPckDtBeg->setDate(c.beg);
      d->dtTmPckDtEnd->setDate(c.end);
      rec.Clear();
      d->btnOk->click();
      // Visibility is noted before the dialog is rejected; afterwards a refused period and an
      // accepted one would look alike.
      stayed = d->isVisible();
      if (stayed) d->reject();
    });
    w->actOptions->trigger();
    ASSERT_TRUE(ran);
    if (*c.msg) {
      EXPECT_TRUE(stayed);
      EXPECT_TRUE(rec.Texts().contains(QString::fromUtf8(c.msg))) << rec.Texts().join(QLatin1Char('|')).toStdString();
    } else {
      EXPECT_FALSE(stayed) << rec.Texts().join('|').toStdString();
      // With speciality 2 chosen, doctors 1 and 2, who have speciality 1, drop out and one entry
      // is left.
      ASSERT_EQ(offered.size(), 1) << offered.join('|').toStdString();
      EXPECT_TRUE(offered[0].contains("Волков"));
      EXPECT_EQ(gPrivVar->TimeSheetDtEnd, c.end);
      EXPECT_EQ(gPrivVar->TimeSheetColorGrid, 0x000000);  // the first entry
      EXPECT_EQ(gPrivVar->TimeSheetColorTmSegm, 0x0000FF);
      EXPECT_EQ(gPrivVar->TimeSheetPodrId, 11);
      EXPECT_EQ(gPrivVar->TimeSheetMdSpcIdSet, "2");
      // The window has to take over the new period too, not just the stored settings; the loop
      // below checks the same for the segment colour.
      EXPECT_EQ(w->PeriodEnd(), c.end);
      for (TTimeTrack* t : w->Sheet()->Tracks())
        for (TTimeSegm* s : t->Segms()) EXPECT_EQ(s->Color(), TmShColor(0x0000FF));
      // The accepted dialog stored 0 for the grid, so the unknown colour is put back for the index
      // check in the next case.
      gPrivVar->TimeSheetColorGrid = 0x123456;
    }
  }
  // No institution valid on the working date.
  ExecCommitted({"UPDATE LPU SET LPU_ENABLED = 0"});
  rec.Clear();
  // No dialog handler is set here: the command is expected to stop at the message.
  w->actOptions->trigger();
  EXPECT_EQ(rec.Last(), "Не выбрано активное ЛПУ! (см. \"Справочник - Регламентированный - ЛПУ\".)");
}

// Runs the four print commands with the real templates and looks for each heading on the first
// page, then prints once more with a template directory that doesn't exist.
TEST_F(AppointmentsTest, PrintsRunTheirTemplates) {
  // Booking 502 gives the patient list a registered entry, which the patient schedule needs.
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (300, '01.01.1990', 0, 0)",
                 "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (300, 'Иванов', "
                 "'Пётр', 'М', '01.01.1990')",
                 "INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRS_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT, PRS_SURNAME, PRS_NAME, "
                 "PRS_SEX, PRS_DT_BITH) VALUES (502, 201, 300, 600, 15, 'Иванов', 'Пётр', 'М', '01.01.1990')"});
  TRepPreparedPages pages;
  QStringList titles;
  // The handler takes the place of the preview and keeps the prepared pages for the checks. The
  // previous handler is kept and goes back at the end.
  const TRepShowHandler prev = RepSetShowHandler([&](TfrxReport& r) {
    pages = r.PreparedPages();
    titles << (pages.empty() ? QString() : QString::number(pages.size()));
  });
  SetReportDir(QStringLiteral(CORVINA_SOURCE_REPORT_DIR "/"));
  MsgRecorder rec;
  TfrmAppointments* w = OpenFromMenu();
  ASSERT_NE(w, nullptr);
  // No doctor is selected after opening, so there is nothing this command could print for.
  EXPECT_FALSE(w->actDoctPrint->isEnabled());
  struct Case {
    QAction* act;
    std::function<void()> select;
    const char* text;
  } cases[] = {
      {w->actAppointmentPrint, [] {}, "Расписание за период: 01.03.2020 - 31.03.2020"},
      {w->actDtPrint, [w] { w->lstBxDt->setCurrentRow(1); }, "Расписание приёма на дату: [03.03.2020]"},
      {w->actDoctPrint, [w] { w->lstBxDoct->setCurrentRow(0); }, "Расписание приёма врача [101, Акулова"},
      {w->actPrsPrint, [w] {
         for (int i = 0; i < w->lstBxPrs->count(); ++i)
           if (w->lstBxPrs->item(i)->text().startsWith("300")) w->lstBxPrs->setCurrentRow(i);
       },
       "Расписание посещений для пациента [300, Иванов"},
  };
  w->actRefreshExecute();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Emptied for each case, so that pages left by the report before can't satisfy the checks.
    pages.clear();
    c.select();
    // Checked after the selection, because it is the selection that makes the doctor command
    // available.
    ASSERT_TRUE(c.act->isEnabled());
    c.act->trigger();
    ASSERT_FALSE(pages.empty()) << rec.Texts().join('|').toStdString();
    EXPECT_FALSE(pages[0].FindText(QString::fromUtf8(c.text)).empty());
  }
  // A missing template: the finder's message, the window stays.
  SetReportDir(QStringLiteral("/nonexistent/"));
  rec.Clear();
  w->actAppointmentPrint->trigger();
  EXPECT_FALSE(rec.Boxes().empty());
  EXPECT_TRUE(w->isVisible());
  // Directory and handler are global. The handler refers to local variables of this test, so it
  // has to be replaced before they go out of scope.
  SetReportDir(QString());
  RepSetShowHandler(prev);
}

// "Размножить": refusals before the dialog, "Не выбраны даты!", failures of
// both rows kept in "Журнал", overlaps in "Список" with "Удалить" and
// "Изменить".
TEST_F(AppointmentsTest, CopyToDates) {
  // Goes from the refusals before the dialog to a run with two bookings and six possible outcomes,
  // then works off the list of overlapping copies: the first is dropped, the second is moved to a
  // free time and stored.
  CopyToDatesData();
  MsgRecorder rec;
  TfrmAppointments* w = OpenFromMenu();
  ASSERT_NE(w, nullptr);
  auto box = [w](int id) { return FindBox(w, id); };
  // The three boxes are looked up once and used throughout, which holds as long as the sheet isn't
  // read again.
  TPrsUsl* b502 = box(502);
  TPrsUsl* b503 = box(503);
  TPrsUsl* b501 = box(501);
  ASSERT_TRUE(b502 && b503 && b501);
  // No patient chosen in the window.
  rec.Clear();
  b502->Multiply();
  EXPECT_EQ(rec.Last(), "Множественное копирование возможно только для услуг одного пациента");
  ChoosePatient300(w);
  // Makes sure that the patient filter is really set, otherwise the next refusal could have the
  // earlier cause.
  ASSERT_EQ(w->DtMdAppointments()->FilterPrsId(), 300);
  // An unregistered booking selected: stopped before the dialog.
  b501->SetSelected(true);
  bool opened = false;
  rec.Clear();
  b502->Multiply();
  EXPECT_EQ(rec.Last(), "Нельзя выбирать запись для незарегистрированного пациента!");
  w->Sheet()->SetAllSelected(false);
  // Nothing selected: no rows, OK refused.
  OnModal<TfrmPrmPrsUslCopy>([&](TfrmPrmPrsUslCopy* d) {
    opened = true;
    // Booking 502 isn't selected here, so it gets no row although the command was called on its
    // box.
    EXPECT_EQ(d->RowCount(), 0);
    rec.Clear();
    d->btnOk->click();
    EXPECT_EQ(rec.Last(), "Не выбраны даты!");
    EXPECT_TRUE(d->isVisible());
    d->reject();
  });
  b502->Multiply();
  EXPECT_TRUE(opened);

  b502->SetSelected(true);
  b503->SetSelected(true);
  OnModal<TfrmPrmPrsUslCopy>([&](TfrmPrmPrsUslCopy* d) {
    EXPECT_TRUE(d->lblPrsDescr->text().startsWith("300, Иванов Пётр , М, 01.01.1990")) << d->lblPrsDescr->text().toStdString();
    ASSERT_EQ(d->RowCount(), 2);
    // The dates are checked row by row, since each booking is offered the days of its own doctor.
    for (int row = 0; row < 2; ++row) {
      d->lstViewPrsUsl->setCurrentItem(d->lstViewPrsUsl->topLevelItem(row));
      d->frameChLstBox->spBtnCheckAll->click();
    }
    // The order of the rows isn't assumed; the row of booking 502 is found by its box.
    int row502 = d->RowBox(0) == b502 ? 0 : 1;
    // Doctor 2 has four other days in the period, 05.03 to 08.03, and all four were checked.
    EXPECT_EQ(d->RowText(row502, 5), "4");
    EXPECT_EQ(d->RowText(row502, 2), "B01, Приём");
    // The doctor of each row is its column's doctor text.
    for (int row = 0; row < 2; ++row) {
      TTimeTrack* t = d->RowBox(row)->Segm()->Track();
      EXPECT_EQ(d->RowText(row, 4), t->DoctDescr()) << row;
    }
    SaveScreenshot(*d, "PrmPrsUslCopy");
    d->btnOk->click();
    if (d->isVisible()) d->reject();
  });
  b502->Multiply();
  // 08.03 saved; 05.03 and 06.03 overlap; 07.03 and doctor 1's 04.03 hold no such time.
  EXPECT_EQ(Count("PERSUSL", "WHERE PRS_ID = 300 AND TMSGM_ID = 206 AND PRSUSL_MM_BEG = 600"), 1);
  // One item row above 900 means that the four copies that failed left nothing in the table.
  EXPECT_EQ(Count("PERSUSLITM", "WHERE PRSUSL_ID > 900"), 1);
  // Each copy would take 10:00 to 10:15, while bookings 510 and 511 hold 10:00 to 10:20 on these
  // two days.
  ASSERT_EQ(w->lstBxErr->count(), 2);
  EXPECT_EQ(w->lstBxErr->item(0)->text(), "Дата: 05.03.2020");
  EXPECT_EQ(w->lstBxErr->item(1)->text(), "Дата: 06.03.2020");
  const QString log = w->memMsgLog->toPlainText();
  // The segment of 07.03 starts at 14:00, so it has no 10:00; doctor 1's segment of 04.03 starts
  // at 11:00, so it has no 09:30. Such copies go to the log and not to the list.
  EXPECT_TRUE(log.contains("Дата: 07.03.2020 — копия не создана: нет подходящего времени приёма.")) << log.toStdString();
  EXPECT_TRUE(log.contains("Дата: 04.03.2020 — копия не создана: нет подходящего времени приёма.")) << log.toStdString();
  EXPECT_TRUE(w->actPrsUslErrDelete->isEnabled());
  // A failed copy was never stored, so deleting it from the list must leave the number of bookings
  // unchanged.
  const int before = Count("PERSUSL");
  w->lstBxErr->setCurrentRow(0);
  w->actPrsUslErrDelete->trigger();
  EXPECT_EQ(w->lstBxErr->count(), 1);
  EXPECT_EQ(Count("PERSUSL"), before);
  // "Изменить": moved to 10:30 and saved, placed in its segment.
  bool edited = false;
  OnModal<TfrmPrsUslEdt>([&](TfrmPrsUslEdt* e) {
    edited = true;
    // 10:30 is minute 630 and lies behind booking 511, which ends at 620. The exit handler is
    // called by hand because setting the time in code moves no focus.
    e->dtTmPckUslTmBeg->setTime(QTime(10, 30));
    e->dtTmPckUslTmBegExit();
    e->btnOk->click();
    if (e->isVisible()) e->btnCancel->click();
  });
  // After the first entry was deleted, row 0 is the copy for 06.03, which belongs to segment 204.
  w->lstBxErr->setCurrentRow(0);
  w->actPrsUslErrEdit->trigger();
  EXPECT_TRUE(edited);
  EXPECT_EQ(Count("PERSUSL", "WHERE PRS_ID = 300 AND TMSGM_ID = 204 AND PRSUSL_MM_BEG = 630"), 1)
      << rec.Texts().join('|').toStdString();
  // The services have to be stored together with the booking, not just the booking row.
  EXPECT_EQ(Count("PERSUSLITM", "WHERE PRSUSL_ID IN (SELECT PRSUSL_ID FROM PERSUSL WHERE TMSGM_ID = 204 AND PRS_ID = "
                                "300)"),
            1);
  EXPECT_EQ(w->lstBxErr->count(), 0);
  // With the list empty again there is nothing left to edit.
  EXPECT_FALSE(w->actPrsUslErrEdit->isEnabled());
}

// A copy made by "Вставить" or "Размножить" is a new, unrealised booking: the
// source's visit service stays with the source alone.
TEST_F(AppointmentsTest, CopiesStartUnrealised) {
  CopyToDatesData();
  // Links the source's service to a visit service before the window opens, so the sheet reads it
  // as already set and a careless copy would carry the 77 along.
  ExecCommitted({"UPDATE PERSUSLITM SET VISUSL_ID = 77 WHERE PRSUSL_ID = 502"});
  MsgRecorder rec;
  for (const char* way : {"paste", "multiply"}) {
    SCOPED_TRACE(way);
    TfrmAppointments* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    ChoosePatient300(w);
    TPrsUsl* source = FindBox(w, 502);
    ASSERT_NE(source, nullptr);
    // Taken before the copy, so that exactly one new booking can be proved for both ways.
    const int lastBefore = Count("PERSUSL");
    int copyId = -1;
    if (QString(way) == "paste") {
      source->CopyToClipboard();
      // Pasting opens the booking editor, so its handler is set before PastePrsUsl() is called.
      OnModal<TfrmPrsUslEdt>([](TfrmPrsUslEdt* e) { e->btnOk->click(); });
      TTimeSegm* free = nullptr;
      for (TTimeTrack* t : w->Sheet()->Tracks())
        if (t->TmTrDt() == QDate(2020, 3, 8)) free = t->Segms().front();
      ASSERT_NE(free, nullptr);
      free->PastePrsUsl();
      // The segment of 08.03 was empty, so the one box in it afterwards is the copy.
      for (TPrsUsl* b : free->Boxes()) copyId = b->PrsUslId();
    } else {
      // Four dates are offered, but 05.03 and 06.03 are taken and 07.03 has no 10:00, so a single
      // copy is stored, the one on 08.03.
      MultiplyToEveryDate(w, source);
      for (TTimeTrack* t : w->Sheet()->Tracks())
        if (t->TmTrDt() == QDate(2020, 3, 8))
          for (TPrsUsl* b : t->Segms().front()->Boxes()) copyId = b->PrsUslId();
    }
    // The start value -1 fails here if no copy was placed, and an id up to 900 would be one of the
    // rows inserted beforehand.
    ASSERT_GT(copyId, 900) << rec.Texts().join('|').toStdString();
    EXPECT_EQ(Count("PERSUSL"), lastBefore + 1);
    // The copy has the same service without the link, and the next check shows that the source has
    // kept its own.
    EXPECT_EQ(Count("PERSUSLITM", QString("WHERE PRSUSL_ID = %1 AND USL_ID = 200 AND VISUSL_ID IS NULL").arg(copyId)), 1);
    EXPECT_EQ(Count("PERSUSLITM", "WHERE PRSUSL_ID = 502 AND VISUSL_ID = 77"), 1);
    TPrsUsl* copy = FindBox(w, copyId);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->State() & (16 | 32), 0) << copy->State();
    EXPECT_TRUE(VarIsClear(copy->Items().front()->VisUslId()));
    // Frees 08.03 for the second way. The item rows go first because they refer to the booking.
    ExecCommitted({QString("DELETE FROM PERSUSLITM WHERE PRSUSL_ID = %1").arg(copyId),
                   QString("DELETE FROM PERSUSL WHERE PRSUSL_ID = %1").arg(copyId)});
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A patient choice that shows no column gives the sheet its default span of
// 720 minutes × Y, not the height of the choice before.
TEST_F(AppointmentsTest, EmptyChoiceTakesTheDefaultHeight) {
  // Booking 502 is the patient's single booking, so deleting it leaves a choice without any
  // column.
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (300, '01.01.1990', 0, 0)",
                 "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (300, 'Иванов', "
                 "'Пётр', 'М', '01.01.1990')",
                 "INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRS_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT, PRS_SURNAME, PRS_NAME, "
                 "PRS_SEX, PRS_DT_BITH) VALUES (502, 201, 300, 600, 15, 'Иванов', 'Пётр', 'М', '01.01.1990')"});
  MsgRecorder rec;
  TfrmAppointments* w = OpenFromMenu();
  ASSERT_NE(w, nullptr);
  w->TrackBarY->setValue(2);
  ChoosePatient300(w);
  ASSERT_EQ(w->Sheet()->ColCount(), 1);
  // The column's segment runs from 10:00 to 11:00: 60 minutes at Y scale 2 make 120 pixels.
  EXPECT_EQ(w->Sheet()->height(), 120);
  TPrsUsl* b = FindBox(w, 502);
  ASSERT_NE(b, nullptr);
  // The answer to the delete question is queued beforehand, because DeleteAsk() asks during the
  // call.
  rec.QueueAnswer(true);
  b->DeleteAsk();
  // Lets events posted by the deletion run before the patient is chosen again.
  QCoreApplication::processEvents();
  ChoosePatient300(w);
  EXPECT_EQ(w->Sheet()->ColCount(), 0);
  // 720 minutes at Y scale 2 give 1440; a height left over from the earlier choice would still be
  // 120.
  EXPECT_EQ(w->Sheet()->height(), 1440) << rec.Texts().join('|').toStdString();
}

// Deleting the booking that blocked a copy rebuilds its segment; the failed
// copy waiting in "Список" survives and can still be edited and stored.
TEST_F(AppointmentsTest, DeletingTheBlockerKeepsTheFailedCopy) {
  CopyToDatesData();
  MsgRecorder rec;
  TfrmAppointments* w = OpenFromMenu();
  ASSERT_NE(w, nullptr);
  ChoosePatient300(w);
  MultiplyToEveryDate(w, FindBox(w, 502));
  // The copies for 05.03 and 06.03 both overlap; the first of them is blocked by booking 510.
  ASSERT_EQ(w->lstBxErr->count(), 2);
  ASSERT_EQ(w->lstBxErr->item(0)->text(), "Дата: 05.03.2020");
  // A QPointer turns null when its object is deleted, so the test can tell whether the waiting
  // copy survived.
  QPointer<TPrsUsl> failed = w->Sheet()->ErrBoxes()[0];
  TPrsUsl* blocker = FindBox(w, 510);
  ASSERT_NE(blocker, nullptr);
  // Blocker and failed copy share segment 203, so the change to this segment is a real danger for
  // the copy.
  ASSERT_EQ(failed->Segm(), blocker->Segm());
  rec.QueueAnswer(true);
  blocker->PopupMenu()->findChild<QAction*>("mnItmPrsUslDel")->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(Count("PERSUSL", "WHERE PRSUSL_ID = 510"), 0);
  ASSERT_FALSE(failed.isNull());
  EXPECT_EQ(FindBox(w, 510), nullptr);
  // The editor is confirmed without a change: 10:00 is free now, so the same time that failed
  // before can be stored.
  OnModal<TfrmPrsUslEdt>([](TfrmPrsUslEdt* e) { e->btnOk->click(); });
  w->lstBxErr->setCurrentRow(0);
  w->actPrsUslErrEdit->trigger();
  EXPECT_EQ(Count("PERSUSL", "WHERE PRS_ID = 300 AND TMSGM_ID = 203 AND PRSUSL_MM_BEG = 600"), 1)
      << rec.Texts().join('|').toStdString();
  // The copy for 06.03 is still blocked by booking 511 and stays in the list.
  EXPECT_EQ(w->lstBxErr->count(), 1);
}

// The menu's booking window books nobody in particular, whichever patient
// the main window's shared object was last pointed at.
TEST_F(AppointmentsTest, MenuWindowPrefillsNobody) {
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (300, '01.01.1990', 0, 0)",
                 "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (300, 'Иванов', "
                 "'Пётр', 'М', '01.01.1990')"});
  MsgRecorder rec;
  // The shared person is set and fully loaded, so there is a code and a surname that could leak
  // into the new window.
  Main->Person()->SetId(300);
  ASSERT_TRUE(Main->Person()->LoadOnDate(gPrivVar->DtWork));
  TfrmAppointments* w = OpenFromMenu();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->DtMdAppointments()->Person()->Id(), -1);
  EXPECT_EQ(NewBookingPrefill(w), "|");
  // The shared object must also come through unchanged: the window has to empty its own person,
  // not this one.
  EXPECT_EQ(Main->Person()->Id(), 300);
}

// The person handed in pre-fills new bookings; Id -1 pre-fills nothing.
TEST_F(AppointmentsTest, PersonPrefillsNewBookings) {
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (300, '01.01.1990', 0, 0)",
                 "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (300, 'Иванов', "
                 "'Пётр', 'М', '01.01.1990')"});
  MsgRecorder rec;
  // One person object serves both rounds. The surname is therefore cleared by hand for Id -1,
  // otherwise the text from the first round would remain.
  TPerson person(DtMdObj());
  for (int id : {300, -1}) {
    SCOPED_TRACE(id);
    person.SetId(id);
    person.Hist()->SetSurname(id == -1 ? QString() : QStringLiteral("Иванов"));
    auto* w = TFormBase::CreateObj<TfrmAppointments>(nullptr, DtMdObj());
    // The person is handed over before the window is shown, as a caller other than the menu would
    // do it.
    w->SetPerson(&person);
    w->show();
    EXPECT_EQ(NewBookingPrefill(w), id == -1 ? QStringLiteral("|") : QStringLiteral("300|Иванов"));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Deleting a booking removes its box alone: another box's visits window and
// its half-typed visit stay, and so does a pending cut; deleting the booking
// whose visit stays open (its close question answered No) deletes nothing.
TEST_F(AppointmentsTest, DeletingABookingKeepsTheOtherBoxesWindows) {
  gGlbVar->LpuId = 1;
  // Booking 500 starts at 570, right after 501 ends, and both lie in segment 200. Deleting 501
  // therefore touches the very segment whose other box has windows open.
  ExecCommitted({"INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (3, 'Поликлиника')",
                 "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (300, '01.01.1990', 0, 0)",
                 "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (300, 'Иванов', "
                 "'Пётр', 'М', '01.01.1990')",
                 "INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRS_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT, PRS_SURNAME, PRS_NAME, "
                 "PRS_SEX, PRS_DT_BITH) VALUES (500, 200, 300, 570, 15, 'Иванов', 'Пётр', 'М', '01.01.1990')"});
  MsgRecorder rec;
  TfrmAppointments* w = OpenFromMenu();
  ASSERT_NE(w, nullptr);
  TPrsUsl* b500 = FindBox(w, 500);
  ASSERT_NE(b500, nullptr);
  b500->PopupMenu()->findChild<QAction*>("mnItmPersVis")->trigger();
  // The visits window is found through the box that owns it, and the visit editor through the
  // visits window. QPointers are used because the question is whether these windows survive.
  QPointer<TfrmPersVis> visits = FindOwnedForm<TfrmPersVis>(b500);
  ASSERT_FALSE(visits.isNull());
  visits->actVisMedIns->trigger();
  QPointer<TfrmPersVisEdt> visit = FindOwnedForm<TfrmPersVisEdt>(visits.data());
  ASSERT_FALSE(visit.isNull()) << rec.Texts().join('|').toStdString();
  // The number is typed with key events into the focused field, so the editor counts as modified;
  // the test checks this before going on.
  visit->dbEdPrsCrdNmb->setFocus();
  QTest::keyClicks(visit->dbEdPrsCrdNmb, "42");
  ASSERT_TRUE(visit->IsModified());
  // Leaves a cut pending, which the deletion of the other booking must not cancel.
  b500->Cut();

  rec.Clear();
  rec.QueueAnswer(true);
  FindBox(w, 501)->PopupMenu()->findChild<QAction*>("mnItmPrsUslDel")->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(Count("PERSUSL", "WHERE PRSUSL_ID = 501"), 0);
  EXPECT_EQ(FindBox(w, 501), nullptr);
  ASSERT_FALSE(visits.isNull());
  ASSERT_FALSE(visit.isNull());
  EXPECT_TRUE(visit->isVisible());
  EXPECT_EQ(visit->dbEdPrsCrdNmb->text(), "42");
  // The same pointer is expected, not just a box with the same id: a rebuilt box would have lost
  // its windows and its cut.
  ASSERT_EQ(FindBox(w, 500), b500);
  EXPECT_TRUE(b500->IsCut());
  // The delete question is the single message: the open visit of booking 500 must not be asked
  // about when 501 goes.
  EXPECT_EQ(rec.Texts(), QStringList{"Удалить запись: Сидоров Олег , , ?"});

  // Its own open visit keeps booking 500 when the close question is answered No.
  rec.Clear();
  // The first answer agrees to the deletion, the second refuses to close the modified visit; this
  // refusal has to stop the deletion.
  rec.QueueAnswers({true, false});
  b500->PopupMenu()->findChild<QAction*>("mnItmPrsUslDel")->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(rec.Texts().contains("Изменения не записаны. Закрыть все равно?")) << rec.Texts().join('|').toStdString();
  EXPECT_EQ(Count("PERSUSL", "WHERE PRSUSL_ID = 500"), 1);
  EXPECT_EQ(FindBox(w, 500), b500);
  ASSERT_FALSE(visit.isNull());
  EXPECT_TRUE(visit->isVisible());
  EXPECT_EQ(visit->dbEdPrsCrdNmb->text(), "42");
  // A standing Yes, so that closing the window with the visit still modified isn't refused at the
  // end.
  rec.SetAnswer(true);
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A reload of the sheet and the window's close ask the windows of its boxes
// first: a visit half typed in booking 500's visits window, answered No,
// keeps that window, the visit, the box and the window's settings; answered
// Yes, the windows go and the sheet is read again (or the window closes). No
// visit is ever written.
TEST_F(AppointmentsTest, ReloadsAndCloseAskTheBoxesWindows) {
  gGlbVar->LpuId = 1;
  ExecCommitted({"INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (3, 'Поликлиника')",
                 "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (300, '01.01.1990', 0, 0)",
                 "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (300, 'Иванов', "
                 "'Пётр', 'М', '01.01.1990')",
                 "INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRS_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT, PRS_SURNAME, PRS_NAME, "
                 "PRS_SEX, PRS_DT_BITH) VALUES (500, 200, 300, 570, 15, 'Иванов', 'Пётр', 'М', '01.01.1990')"});
  MsgRecorder rec;
  // Held by a QPointer because the last row closes the window and may delete it.
  QPointer<TfrmAppointments> w = OpenFromMenu();
  ASSERT_FALSE(w.isNull());
  struct TRow {
    const char* Name;
    std::function<void(TfrmAppointments*)> Run;
  };
  // The closing row has to be last, since the rows before it leave the window open for the next
  // one.
  const TRow rows[] = {
      {"Обновить", [](TfrmAppointments* a) { a->actRefresh->trigger(); }},
      {"Открыть", [](TfrmAppointments* a) { a->actOpen->trigger(); }},
      {"Параметры", [](TfrmAppointments* a) {
         // The end date is moved back by a day, so a parameter change that went through despite
         // the No would show in the stored settings. Booking 500 on 02.03 stays inside the shorter
         // period.
         OnModal<TfrmPrmTmSheet>([](TfrmPrmTmSheet* d) {
           d->dtTmPckDtEnd->setDate(d->dtTmPckDtEnd->date().addDays(-1));
           d->btnOk->click();
         });
         a->actOptions->trigger();
       }},
      {"close", [](TfrmAppointments* a) { a->close(); }},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    ASSERT_FALSE(w.isNull());
    // Looked up again in each round, because the reload at the end of the previous round replaced
    // the boxes.
    QPointer<TPrsUsl> b500 = FindBox(w, 500);
    ASSERT_FALSE(b500.isNull());
    b500->PopupMenu()->findChild<QAction*>("mnItmPersVis")->trigger();
    QPointer<TfrmPersVis> visits = FindOwnedForm<TfrmPersVis>(b500.data());
    ASSERT_FALSE(visits.isNull());
    visits->actVisMedIns->trigger();
    QPointer<TfrmPersVisEdt> visit = FindOwnedForm<TfrmPersVisEdt>(visits.data());
    ASSERT_FALSE(visit.isNull()) << rec.Texts().join('|').toStdString();
    visit->dbEdPrsCrdNmb->setFocus();
    QTest::keyClicks(visit->dbEdPrsCrdNmb, "42");
    ASSERT_TRUE(visit->IsModified());
    // Remembered per round, as the parameter row lowers the end date once it is answered with Yes.
    const QDate end = gPrivVar->TimeSheetDtEnd;

    rec.Clear();
    // A standing answer instead of a queued one, so the test doesn't fix how many questions are
    // asked.
    rec.SetAnswer(false);
    row.Run(w);
    // Deletions already posted are carried out before the checks; otherwise a window doomed to go
    // would still look alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(rec.Texts().contains("Изменения не записаны. Закрыть все равно?")) << rec.Texts().join('|').toStdString();
    ASSERT_FALSE(visits.isNull());
    ASSERT_FALSE(visit.isNull());
    EXPECT_TRUE(visits->isVisible());
    EXPECT_TRUE(visit->isVisible());
    EXPECT_EQ(visit->dbEdPrsCrdNmb->text(), "42");
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    // The box must be the same object, which shows that the sheet wasn't read again behind the
    // refusal.
    EXPECT_EQ(FindBox(w, 500), b500.data());
    EXPECT_EQ(gPrivVar->TimeSheetDtEnd, end);

    rec.Clear();
    rec.SetAnswer(true);
    // The same action is run on the same half-typed visit, this time with Yes, so the answer alone
    // makes the difference.
    row.Run(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(visit.isNull());
    // The visits window may be deleted or merely closed, so either state is accepted; the visit
    // editor itself has to be gone.
    EXPECT_TRUE(visits.isNull() || !visits->isVisible());
    if (QString::fromUtf8(row.Name) == "close") {
      EXPECT_TRUE(w.isNull() || !w->isVisible());
    } else {
      ASSERT_FALSE(w.isNull());
      // A reload builds new boxes: the old one is gone and another with id 500 has taken its
      // place.
      EXPECT_TRUE(b500.isNull());
      EXPECT_NE(FindBox(w, 500), nullptr);
    }
    // Neither the No nor the Yes may store the visit that was being typed.
    EXPECT_EQ(Count("VISITMED"), 0);
  }
}

// Printing another patient's schedule leaves the window's patient: "Новая
// запись" then pre-fills nobody, or the patient the window was opened for.
TEST_F(AppointmentsTest, PatientPrintLeavesTheWindowsPatient) {
  // Patient 300 has a booking and can be printed; patient 100 has none and comes in only as the
  // person the window is opened for.
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (300, '01.01.1990', 0, 0)",
                 "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (300, 'Иванов', "
                 "'Пётр', 'М', '01.01.1990')",
                 "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (100, '15.03.1980', 0, 0)",
                 "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (100, 'Петрова', "
                 "'Анна', 'Ж', '01.01.1980')",
                 "INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRS_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT, PRS_SURNAME, PRS_NAME, "
                 "PRS_SEX, PRS_DT_BITH) VALUES (502, 201, 300, 600, 15, 'Иванов', 'Пётр', 'М', '01.01.1990')"});
  int printed = 0;
  // Replaces the preview and just counts, since this test needs to know that a report ran and not
  // what it holds.
  const TRepShowHandler prev = RepSetShowHandler([&](TfrxReport&) { ++printed; });
  SetReportDir(QStringLiteral(CORVINA_SOURCE_REPORT_DIR "/"));
  MsgRecorder rec;
  for (int id : {-1, 100}) {
    SCOPED_TRACE(id);
    TPerson person(DtMdObj());
    person.SetId(id);
    // Id -1 stands for nobody, so there is nothing to load in that round.
    if (id != -1) {
      ASSERT_TRUE(person.LoadOnDate(gPrivVar->DtWork));
    }
    auto* w = TFormBase::CreateObj<TfrmAppointments>(nullptr, DtMdObj());
    w->SetPerson(&person);
    w->show();
    printed = 0;
    for (int i = 0; i < w->lstBxPrs->count(); ++i)
      if (w->lstBxPrs->item(i)->text().startsWith("300")) w->lstBxPrs->setCurrentRow(i);
    // The loop leaves the selection alone when it finds no match, so the entry is checked before
    // printing. The row is selected without the click handler, so just the print command acts on
    // it.
    ASSERT_TRUE(w->lstBxPrs->currentItem() && w->lstBxPrs->currentItem()->text().startsWith("300"));
    w->actPrsPrint->trigger();
    EXPECT_EQ(printed, 1) << rec.Texts().join('|').toStdString();
    // The prefill is read after the print: patient 300 here would mean that the report had
    // overwritten the window's person.
    EXPECT_EQ(NewBookingPrefill(w), id == -1 ? QStringLiteral("|") : QStringLiteral("100|Петрова"));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  SetReportDir(QString());
  RepSetShowHandler(prev);
}

}  // namespace
