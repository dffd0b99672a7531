// Booking boxes in a loaded sheet on a fresh database: the overlap and
// range checks, saving (with the re-check against bookings another
// connection wrote), the state table, the Shift drag, delete, cut, copy and
// paste. The booking editor is registered by its own unit; paste and new
// bookings are driven here through a registered answer (save or cancel).
#include "BookingFixture.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>

#include "UnGlbVar.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include "ModalDriver.h"
#include "LookupEh.h"
#include "PrsUslItmEdt.h"
#include "ErrorCatcher.h"
#include "PrsUslEdt.h"
#include "PersEdt.h"
#include "AppType.h"
#include "CheckListBox.h"
#include "RepPrmCheckLst.h"
#include "UframeChLstBox.h"
#include "ClientDataSet.h"
#include <QComboBox>
#include <QListWidget>
#include <QSlider>
#include <QTimeEdit>
#include "Screenshot.h"
#include "StrList.h"
#include "UnUsl.h"
#include "UnPrsUsl.h"
#include "UnTimeSegm.h"
#include "UnTimeTrack.h"
#include "UnTmSheet.h"
#include "DMPersVis.h"
#include "DTools2Win.h"
#include "PersVis.h"
#include "UnFormFacade.h"
#include "UnPerson.h"
#include <QLabel>
#include "WinMsg.h"

namespace {

// Fixture for booking boxes in a loaded sheet. SetUp writes the rows, loads them through
// TDtMdAppointments into a TTmSheet and shows the host window. The tests then act on the live
// boxes (mouse events, commands, dialogs) and check both the box in memory and the committed rows
// through Count. Rows written later with ExecCommitted are unknown to the loaded boxes until
// something reads them again; several tests rely on that gap to play another workstation.
class PrsUslTest : public BookingTest {
protected:
  // Builds the whole chain in order: rows first, then the data module, then the sheet that reads
  // through it. A test that needs different stored data changes the rows itself and calls
  // LoadPrsUsl on the segment.
  void SetUp() override {
    BookingTest::SetUp();
    // One day, 02.03.2020, with two doctors. Doctor 1 has track 100 with segment 200
    // (09:00-10:00), doctor 2 has track 101 with segment 203 (11:00-12:00). Booking 500 starts at
    // minute 540 of the day (9 * 60) and takes 20 minutes, so it covers 09:00-09:20; its PRS_ID is
    // null, which makes it a patient known by name alone. The generator starts at 900, so new ids
    // stay clear of the fixed ones.
    ExecCommitted({
        "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN, SELR_CD, USL_DT_BEG, USL_MM_CNT) VALUES (200, "
        "'U200', 'B01', 'Приём', 1, '01.01.2000', 15)",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN, SELR_CD, USL_DT_BEG, USL_MM_CNT) VALUES (201, "
        "'U201', 'B02', 'Анализ', 1, '01.01.2000', 20)",
        "INSERT INTO USLPODR (USLPODR_ID, PODR_ID, USL_ID, USLPODR_DT_BEG) VALUES (1, 10, 200, '01.01.2000')",
        "INSERT INTO USLPODR (USLPODR_ID, PODR_ID, USL_ID, USLPODR_DT_BEG) VALUES (2, 10, 201, '01.01.2000')",
        "INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (1, 200, '01.01.2000')",
        "INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (1, 201, '01.01.2000')",
        "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (100, 1, '02.03.2020', 1)",
        "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID) VALUES (200, 100, '09:00', "
        "'10:00', 1)",
        "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (101, 2, '02.03.2020', 1)",
        "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID) VALUES (203, 101, '11:00', "
        "'12:00', 1)",
        "INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRS_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT, PRS_SURNAME, PRS_NAME) VALUES "
        "(500, 200, NULL, 540, 20, 'Сидоров', 'Олег')",
        "INSERT INTO PERSUSLITM (PRSUSL_ID, USL_ID, PRSUSLITM_MM_CNT) VALUES (500, 200, 20)",
        "SET GENERATOR GEN_PRSUSL_ID TO 900",
    });
    Appt = std::make_unique<TDtMdAppointments>(nullptr, DtMdObj());
    Host = std::make_unique<QWidget>();
    // The sheet is a child of Host, so Host deletes it and the raw pointer must not be used after
    // Host is reset.
    Sheet = new TTmSheet(Host.get(), DtMdObj());
    // The sheet gets its data module before Load, and it keeps using it afterwards: the editor's
    // items table that the tests read is Appt's.
    Sheet->SetDtMdAppointments(Appt.get());
    Sheet->Load(1, "-1", QDate(2020, 3, 1), QDate(2020, 3, 31), "-1", -1);
    Sheet->ApplyFilter(1, -1, -1, QDate(2020, 3, 2), -1);
    // Two columns, one for each doctor's track of the filtered day.
    Sheet->SetColCount(2);
    QTime b, e;
    // The time range is taken from the loaded segments and set before the columns are arranged.
    // The pixel checks in the tests rest on it: at this scale one minute is one pixel, so 20
    // minutes give a box 20 high.
    Sheet->CalcTimeRange(b, e);
    Sheet->SetTmBeg(b);
    Sheet->SetTmEnd(e);
    Sheet->ArrangeColumns();
    Host->resize(400, 300);
    // Shown because tests ask boxes for isVisible, which is false for a child of a hidden window.
    Host->show();
  }
  // The editor goes first: it is registered globally and may be a lambda holding references to
  // locals of a test body that has already ended. Host, with the sheet in it, goes before Appt
  // because the sheet points to Appt. The base class cleans up last.
  void TearDown() override {
    SetPrsUslEditor(nullptr);
    Host.reset();
    Appt.reset();
    BookingTest::TearDown();
  }
  // First segment of a track, found by TMTR_ID (100 or 101), not by TMSGM_ID. The track must be in
  // the loaded sheet and have a segment; nothing is checked here.
  TTimeSegm* Segm(int tmTrId) const { return Sheet->FindTrack(tmTrId)->Segms()[0]; }
  // Finds a box by booking id within one track's segment and returns null when it is not there,
  // for example after the booking moved to the other doctor. Look the box up again after
  // LoadPrsUsl instead of keeping an older pointer.
  TPrsUsl* Box(int tmTrId, int id) const {
    for (TPrsUsl* b : Segm(tmTrId)->Boxes())
      if (b->PrsUslId() == id) return b;
    return nullptr;
  }
  // Booking 500 with the sex and birth date a complete person needs, read
  // again into its segment, with the real booking editor registered.
  TPrsUsl* EditableBooking500() {
    // The box was read in SetUp, before this update, so without the reload it would lack the sex
    // and birth date. The lookup comes after the reload for the same reason, and a failed reload
    // gives null, which callers assert on.
    ExecCommitted({"UPDATE PERSUSL SET PRS_SEX = 'М', PRS_DT_BITH = '01.01.1990' WHERE PRSUSL_ID = 500"});
    if (!Segm(100)->LoadPrsUsl()) return nullptr;
    RegisterPrsUslEdt();
    return Box(100, 500);
  }
  // Builds a booked service for AddItem. Without the last two arguments it has neither a contract
  // annex nor a visit service, that is, no payment source and not realised.
  static TPrsUslItm* Item(TDtMdObj* obj, int uslId, const char* cd, int mm, const QVariant& annx = VarNull(),
                          const QVariant& visUsl = VarNull()) {
    auto* i = new TPrsUslItm(obj);
    i->SetUslId(uslId);
    i->SetUslCdJoin(QString::fromUtf8(cd));
    i->SetMMCnt(mm);
    i->SetCntrctAnnxId(annx);
    i->SetVisUslId(visUsl);
    return i;
  }
  // Sends a left-button event straight to the widget at x 20 and the given y in the widget's own
  // coordinates. A release reports no button still held, as Qt does. Since y is relative to the
  // box, the first move after a press shifts the start by the move's y minus the press's y: press
  // 5, move 25 gives 20 minutes.
  static void Mouse(QWidget* w, QEvent::Type type, int y, Qt::KeyboardModifiers mods) {
    QMouseEvent e(type, QPointF(20, y), w->mapToGlobal(QPointF(20, y)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, mods);
    QApplication::sendEvent(w, &e);
  }
  // Declared before Host; TearDown still resets Host explicitly first, so the sheet never outlives
  // the module it points to.
  std::unique_ptr<TDtMdAppointments> Appt;
  std::unique_ptr<QWidget> Host;
  TTmSheet* Sheet = nullptr;
};

// Runs CheckOverlap directly, then reaches the same rules through CheckAndSave on a new box and on
// a stored one. The later steps depend on the earlier ones: the booking saved at 09:20 decides
// which starts are still free for booking 500.
TEST_F(PrsUslTest, OverlapRangeAndLengthChecks) {
  MsgRecorder rec;
  TTimeSegm* s = Segm(100);
  ASSERT_EQ(s->Boxes().size(), 1u);
  QString msg;
  // Booking 500 ends at 560, so a start at 560 is free: the end minute does not belong to a
  // booking. A start at 555 for 20 minutes covers 555-575 and shares 5 minutes with it. The first
  // argument is the booking id to leave out, -1 for none.
  EXPECT_TRUE(s->CheckOverlap(-1, 560, msg, 20)) << msg.toStdString();
  EXPECT_FALSE(s->CheckOverlap(-1, 555, msg, 20));
  EXPECT_EQ(msg, "Дата: 02.03.2020 Врач: 101, Акулова А.., Невозможно сформировать запись с MM: 555 длительностью 20 "
                 "мин. Выберите другое время начала или длительность услуги");
  // 545-565 would clash with 540-560, but that is booking 500 itself, left out by its id;
  // otherwise no booking could be moved by less than its own length.
  EXPECT_TRUE(s->CheckOverlap(500, 545, msg, 20));  // the box itself does not count
  EXPECT_TRUE(s->CheckOverlap(-1, 545, msg, 0));    // no minutes share nothing

  // A new booking of 0 or 1 minute is refused; 09:20-09:40 is saved.
  TPrsUsl* box = nullptr;
  // AddPrsUsl hands back a box in memory. No row is written until CheckAndSave succeeds.
  ASSERT_TRUE(s->AddPrsUsl(box));
  const QTime before = box->UslTmBeg();
  bool ok = true;
  // Both values sit at or under the limit, since the length must be greater than 1. The box has no
  // services yet, and still it is the length that gets reported.
  for (int mm : {0, 1}) {
    rec.Clear();
    box->SetMMCnt(mm);
    box->CheckAndSave(1, 0, ok, before);
    EXPECT_FALSE(ok);
    EXPECT_EQ(rec.Last(), "Проверьте длительность услуги! Значение должно быть > 1.");
  }
  // 09:15 is minute 555, so the box would cover 555-575 and run into booking 500. The box now has
  // a valid length and a service, which leaves the overlap as the reason for refusal.
  box->SetUslTmBeg(QTime(9, 15));
  box->SetMMCnt(20);
  box->AddItem(Item(DtMdObj(), 201, "B02", 20));
  rec.Clear();
  box->CheckAndSave(1, 0, ok, before);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(rec.Last().contains("MM: 555 длительностью 20")) << rec.Last().toStdString();
  // 09:20 is minute 560, right at the end of booking 500, and 560 + 20 = 580 is inside the segment
  // that ends at 600. With no patient id set, PRS_ID is stored as null beside the typed surname.
  box->SetUslTmBeg(QTime(9, 20));
  box->SetPrsSurname("Петров");
  box->CheckAndSave(1, 0, ok, before);
  EXPECT_TRUE(ok) << rec.Texts().join('|').toStdString();
  EXPECT_EQ(Count("PERSUSL", "WHERE TMSGM_ID = 200 AND PRSUSL_MM_BEG = 560 AND PRSUSL_MM_CNT = 20 AND PRS_ID IS NULL "
                             "AND PRS_SURNAME = 'Петров'"),
            1);
  EXPECT_EQ(Count("PERSUSLITM", QString("WHERE PRSUSL_ID = %1 AND USL_ID = 201").arg(box->PrsUslId())), 1);

  // On a column dated before the work date a new start is refused, a service change is not.
  gPrivVar->DtWork = QDate(2020, 3, 3);
  TPrsUsl* old = Box(100, 500);
  ASSERT_NE(old, nullptr);
  // The services are read on request; without this call Items() could not be indexed below.
  old->LoadItems();
  const QTime oldBeg = old->UslTmBeg();
  // 09:40-10:00 is free (the new booking ends at 580) and fits the segment exactly, so the past
  // date is what refuses it. The second argument is 20, the length booking 500 already has, where
  // the new box passed 0.
  old->SetUslTmBeg(QTime(9, 40));
  rec.Clear();
  old->CheckAndSave(1, 20, ok, oldBeg);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(rec.Last().startsWith("Запись вне диапазона приёма или запись на прошедшую дату!\rВремя записи: 02.03.2020 "
                                    "09:40:00. Длительность приёма: 20 мин.\rВремя приёма: 02.03.2020 09:00:00 - 10:00:00."))
      << rec.Last().toStdString();
  // With the start back at its old value and the length unchanged, the date check lets the save
  // through, and the changed service replaces 200 by 201 in the stored row.
  old->SetUslTmBeg(oldBeg);
  old->Items()[0]->SetUslId(201);
  old->CheckAndSave(1, 20, ok, oldBeg);
  EXPECT_TRUE(ok) << rec.Texts().join('|').toStdString();
  EXPECT_EQ(Count("PERSUSLITM", "WHERE PRSUSL_ID = 500 AND USL_ID = 201"), 1);
}

// Drives one box through three drags' worth of mouse events: one against both limits and refused
// on release, one saved, then plain and Ctrl presses for selection. A drag changes the box in
// memory while it lasts; the row is written on release.
TEST_F(PrsUslTest, SaveRechecksTheDatabaseAndDragClamps) {
  MsgRecorder rec;
  TPrsUsl* b = Box(100, 500);
  ASSERT_NE(b, nullptr);
  b->LoadItems();
  // 80 is the width of the box in its column; the height of 20 is its 20 minutes and y 0 is the
  // segment's start.
  EXPECT_EQ(b->geometry(), QRect(0, 0, 80, 20));
  // Shift drag: up past the begin stops there, down stops with the end at the segment end.
  Mouse(b, QEvent::MouseButtonPress, 5, Qt::ShiftModifier);
  EXPECT_TRUE(b->Dragging());
  // The move asks for 205 minutes up, which would be before 09:00; the start stays at 540.
  Mouse(b, QEvent::MouseMove, -200, Qt::ShiftModifier);
  EXPECT_EQ(b->MMBeg(), 540);
  Mouse(b, QEvent::MouseMove, 500, Qt::ShiftModifier);
  // The last possible start is the segment end minus the length: 600 - 20 = 580, that is 09:40.
  // The box follows at once, 40 pixels down.
  EXPECT_EQ(b->MMBeg(), 580);
  EXPECT_EQ(b->UslTmBeg(), QTime(9, 40));
  EXPECT_EQ(b->y(), 40);
  // Meanwhile another workstation books 09:45: the drag save is refused, the start goes back.
  ExecCommitted({"INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT) VALUES (600, 200, 585, 10)"});
  // The foreign booking covers 585-595 and the dragged box 580-600. The loaded sheet does not hold
  // booking 600, so the clash can be found only by asking the database on save. The refusal puts
  // the start back to 540 and the stored row keeps it too.
  Mouse(b, QEvent::MouseButtonRelease, 10, Qt::ShiftModifier);
  EXPECT_FALSE(b->Dragging());
  EXPECT_TRUE(rec.Last().contains("MM: 580 длительностью 20")) << rec.Texts().join('|').toStdString();
  EXPECT_EQ(b->MMBeg(), 540);
  EXPECT_EQ(Count("PERSUSL", "WHERE PRSUSL_ID = 500 AND PRSUSL_MM_BEG = 540"), 1);
  // Without the clash the drag is saved.
  ExecCommitted({"DELETE FROM PERSUSL WHERE PRSUSL_ID = 600"});
  Mouse(b, QEvent::MouseButtonPress, 5, Qt::ShiftModifier);
  // Press at 5 and move to 25 shift the start by 20, from 540 to 560. The release is sent at 25 of
  // the box that has already moved, and 560 is still expected: letting go adds no further shift.
  Mouse(b, QEvent::MouseMove, 25, Qt::ShiftModifier);
  Mouse(b, QEvent::MouseButtonRelease, 25, Qt::ShiftModifier);
  EXPECT_EQ(Count("PERSUSL", "WHERE PRSUSL_ID = 500 AND PRSUSL_MM_BEG = 560"), 1);
  // The drag leaves the booking with its one service row.
  EXPECT_EQ(Count("PERSUSLITM", "WHERE PRSUSL_ID = 500"), 1);
  // A click selects this box alone; Ctrl toggles.
  Mouse(b, QEvent::MouseButtonPress, 5, Qt::NoModifier);
  EXPECT_TRUE(b->Selected());
  Mouse(b, QEvent::MouseButtonPress, 5, Qt::ControlModifier);
  EXPECT_FALSE(b->Selected());
}

// A Shift drag writes the booking row alone: a visit service written since
// the box was read, and a service another workstation added, stay; the box
// then shows the services as stored.
TEST_F(PrsUslTest, DragKeepsTheStoredServices) {
  MsgRecorder rec;
  TPrsUsl* b = Box(100, 500);
  ASSERT_NE(b, nullptr);
  // The services are loaded before the rows change, so the box holds an outdated list: service 200
  // without a visit, and no 201. Writing that list back on the drag would erase both changes.
  b->LoadItems();
  ExecCommitted({"UPDATE PERSUSLITM SET VISUSL_ID = 77 WHERE PRSUSL_ID = 500 AND USL_ID = 200",
                 "INSERT INTO PERSUSLITM (PRSUSL_ID, USL_ID, PRSUSLITM_MM_CNT) VALUES (500, 201, 10)"});
  Mouse(b, QEvent::MouseButtonPress, 5, Qt::ShiftModifier);
  Mouse(b, QEvent::MouseMove, 35, Qt::ShiftModifier);
  Mouse(b, QEvent::MouseButtonRelease, 35, Qt::ShiftModifier);
  // No text recorded means the drag was saved without any refusal or question.
  EXPECT_EQ(rec.Texts().join('|').toStdString(), "");
  // Press 5, move 35: 540 + 30 = 570.
  EXPECT_EQ(Count("PERSUSL", "WHERE PRSUSL_ID = 500 AND PRSUSL_MM_BEG = 570"), 1);
  EXPECT_EQ(Count("PERSUSLITM", "WHERE PRSUSL_ID = 500"), 2);
  EXPECT_EQ(Count("PERSUSLITM", "WHERE PRSUSL_ID = 500 AND USL_ID = 200 AND VISUSL_ID = 77"), 1);
  EXPECT_EQ(Count("PERSUSLITM", "WHERE PRSUSL_ID = 500 AND USL_ID = 201 AND VISUSL_ID IS NULL"), 1);
  // After the save the box has read its services again: two of them, and the first carries the
  // visit service 77 it did not know before.
  ASSERT_EQ(b->Items().size(), 2u);
  EXPECT_EQ(b->Items()[0]->VisUslId().toInt(), 77);
}

// Works on a box without a sheet or segment, adding one property at a time. CalcState returns a
// number and fills the font, background and text by reference; StripeColor turns the number into a
// colour, where an invalid QColor means no stripe.
TEST_F(PrsUslTest, StateTable) {
  TPrsUsl box(nullptr, DtMdObj());
  QColor font, back;
  QString text;
  EXPECT_EQ(box.CalcState(font, back, text), 0);
  EXPECT_EQ(text, " Без регистрации ");
  EXPECT_FALSE(TPrsUsl::StripeColor(0).isValid());
  // A service with annex 20 raises the state from 0 to 2. Without a patient the text stays the
  // unregistered one and there is still no stripe.
  box.AddItem(Item(DtMdObj(), 200, "B01", 10, 20));
  EXPECT_EQ(box.CalcState(font, back, text), 2);
  EXPECT_EQ(text, " Без регистрации ");
  EXPECT_FALSE(TPrsUsl::StripeColor(2).isValid());
  // Now there is a patient, and two of the three services carry a visit service (800 and 801)
  // while the first has none. That counts as partly realised, giving 35 and a text that names
  // registration, payment source and partial realisation.
  box.SetPrsId(300);
  box.AddItem(Item(DtMdObj(), 201, "B02", 10, 20, 800));
  box.AddItem(Item(DtMdObj(), 202, "B03", 10, 20, 801));
  EXPECT_EQ(box.CalcState(font, back, text), 35);
  EXPECT_EQ(text, " Регистрация + Договор или полис + Реализация частичная");
  EXPECT_EQ(back, QColor(0xC0, 0xDC, 0xC0));
  EXPECT_EQ(TPrsUsl::StripeColor(35), QColor(0xC0, 0xDC, 0xC0));
  // Three services of 10 minutes each. Each of them carries annex 20, so none is found without
  // one.
  EXPECT_EQ(box.GetItemsMMCnt(), 30);
  EXPECT_FALSE(box.HasItemWithoutAnnx());
  // A duplicate code adds nothing.
  EXPECT_EQ(box.AddItem(Item(DtMdObj(), 201, "B02", 10)), nullptr);
  EXPECT_EQ(box.Items().size(), 3u);
  QVariant spc;
  // Doctor 1 with speciality 1 gives the doctor's speciality row 11. The same variable is used for
  // the second call on purpose: doctor 1 does not have speciality 2, and the old 11 must be
  // cleared, not left behind.
  box.GetDoctSpcId(1, 1, spc);
  EXPECT_EQ(spc.toInt(), 11);
  box.GetDoctSpcId(1, 2, spc);
  EXPECT_TRUE(VarIsClear(spc));
}

// One booking travels through the commands in turn: cut from segment 200 to 203, copied back as a
// new booking, then deleted. Each part starts from what the one before left, so the steps cannot
// be reordered.
TEST_F(PrsUslTest, DeleteCutCopyPasteAndCancelledNewBox) {
  MsgRecorder rec;
  bool answer = false;
  int edits = 0;
  // Stands in for the booking dialog: it counts its calls and returns the current answer, false
  // for Cancel. An accepted box without a length gets 15 minutes, because a length of 0 or 1 is
  // refused on save. It captures locals by reference, which is why TearDown unregisters it.
  SetPrsUslEditor([&](TPrsUsl* box, TTimeSegm*) {
    ++edits;
    if (answer && box->MMCnt() == 0) box->SetMMCnt(15);
    return answer;
  });
  TTimeSegm* target = Segm(101);
  // A cancelled new box leaves no trace.
  target->NewPrsUsl();
  EXPECT_EQ(edits, 1);
  EXPECT_TRUE(target->Boxes().empty());
  // Cut and pasted into the other doctor's segment: Cancel puts it back, Ok moves it.
  TPrsUsl* b = Box(100, 500);
  b->Cut();
  // The cut is known to the whole sheet, so the other doctor's segment offers the paste.
  EXPECT_TRUE(target->MnItmPrsUslInsert()->isEnabled());
  // The answer is still false, so this paste is cancelled: the box returns to its own segment and
  // its row does not change.
  target->PastePrsUsl();
  EXPECT_EQ(b->Segm(), Segm(100));
  EXPECT_EQ(Count("PERSUSL", "WHERE PRSUSL_ID = 500 AND TMSGM_ID = 200"), 1);
  answer = true;
  // No second Cut is needed, as a cancelled paste leaves the box cut. Accepting it moves the same
  // booking, keeping id 500 and its service, and ends the cut.
  target->PastePrsUsl();
  EXPECT_EQ(b->Segm(), target);
  EXPECT_FALSE(b->IsCut());
  EXPECT_EQ(Count("PERSUSL", "WHERE PRSUSL_ID = 500 AND TMSGM_ID = 203"), 1);
  EXPECT_EQ(Count("PERSUSLITM", "WHERE PRSUSL_ID = 500 AND USL_ID = 200"), 1);
  // Copied back to the first doctor: a new booking with the same services.
  b->CopyToClipboard();
  ASSERT_NE(Sheet->ClipboardBox(), nullptr);
  EXPECT_EQ(Sheet->ClipboardBox()->Items().size(), 1u);
  // Segment 200 has been empty since the move, and the copy starts at its beginning, 540. It
  // becomes a new row with the length, surname and service of the original, and the clipboard is
  // emptied after the paste.
  Segm(100)->PastePrsUsl();
  EXPECT_EQ(Sheet->ClipboardBox(), nullptr);
  EXPECT_FALSE(b->IsCopied());
  EXPECT_EQ(Count("PERSUSL", "WHERE TMSGM_ID = 200 AND PRSUSL_MM_BEG = 540 AND PRSUSL_MM_CNT = 20 AND PRS_SURNAME = "
                             "'Сидоров'"),
            1);
  EXPECT_EQ(Count("PERSUSLITM I INNER JOIN PERSUSL P ON P.PRSUSL_ID = I.PRSUSL_ID", "WHERE P.TMSGM_ID = 200"), 1);
  // Deleting the last box of a segment empties it once the command has returned.
  rec.QueueAnswer(true);
  b->DeleteAsk();
  EXPECT_TRUE(rec.Last().startsWith("Удалить запись: Сидоров Олег")) << rec.Last().toStdString();
  EXPECT_EQ(Count("PERSUSL", "WHERE PRSUSL_ID = 500"), 0);
  EXPECT_EQ(Count("PERSUSLITM", "WHERE PRSUSL_ID = 500"), 0);
  // The rows are gone at once, but the box leaves its segment when pending events run, since the
  // command was still running on that very box. Do not use b after this point.
  QCoreApplication::processEvents();
  EXPECT_TRUE(target->Boxes().empty());
  // The item table of the editor follows the box's services.
  TPrsUsl* copy = Segm(100)->Boxes().front();
  // Loading the services also fills the module's shared items table, which the editor shows. It
  // holds the services of one box at a time.
  copy->LoadItems();
  EXPECT_EQ(Appt->clDSPrsUslItm->RecordCount(), 1);
  EXPECT_EQ(Txt(Appt->clDSPrsUslItm, "USL_CD_JOIN"), "B01");
}

// A booked service whose id is beyond 16 bits reaches the editor's items table.
TEST_F(PrsUslTest, ServiceIdsBeyondSixteenBits) {
  ErrorCatcher errors;
  // 40000 is above 32767, the largest signed 16-bit value, and would turn into -25536 if it were
  // cut to 16 bits on the way to the table.
  ExecCommitted({"INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN, SELR_CD, USL_DT_BEG, USL_MM_CNT) VALUES "
                 "(40000, 'U400', 'B40', 'Осмотр', 1, '01.01.2000', 20)",
                 "UPDATE PERSUSLITM SET USL_ID = 40000 WHERE PRSUSL_ID = 500"});
  // Booking 500 was read before its service was changed, so the segment is read again and the box
  // looked up after that.
  ASSERT_TRUE(Segm(100)->LoadPrsUsl());
  TPrsUsl* box = Box(100, 500);
  ASSERT_NE(box, nullptr);
  box->LoadItems();
  // Errors are checked before the table, so a failed conversion shows its own message and not just
  // a wrong record count.
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('|').toStdString();
  ASSERT_EQ(Appt->clDSPrsUslItm->RecordCount(), 1);
  EXPECT_EQ(Fld(Appt->clDSPrsUslItm, "USL_ID")->AsInteger(), 40000);
  EXPECT_EQ(Txt(Appt->clDSPrsUslItm, "USL_CD_JOIN"), "B40");
}

// The booked-service editor: codes by mode, the shared duration, the
// payment-source choices that exclude each other, "+", and Cancel putting
// the payment source back.
TEST_F(PrsUslTest, ServiceEditor) {
  MsgRecorder rec;
  TPrsUsl* box = Box(100, 500);
  ASSERT_NE(box, nullptr);
  box->SetPrsId(300);
  TPrsUslItm item(DtMdObj());
  item.SetDtMdAppointments(Appt.get());
  struct Case {
    // Mode 2 edits one service and mode 3 inserts one or several. A null error means the input is
    // accepted, and an empty one means that some message must come, whatever its wording. The
    // chosen count is compared only for accepted input.
    const char* name;
    int mode;
    const char* codes;
    const char* duration;
    const char* error;  // null: accepted
    int chosen;
  } cases[] = {
      {"edit: two codes", 2, "B01, B02", "10", "В режиме редактирования запрещено вводить несколько услуг!", 0},
      {"insert: two codes share one duration", 3, " B01 ,B02", "10", nullptr, 2},
      {"trailing comma", 2, "B01, ", "10", nullptr, 1},
      {"unknown code", 3, "ZZ9", "10", "", 0},
      {"no duration", 3, "B01", "", nullptr, 1},  // the service's own 15 minutes
      {"bad duration", 3, "B01", "x", "'x' не является целым положительным числом!", 1},
      {"zero duration", 3, "B01", "0", "'0' не является целым положительным числом!", 1},
      {"edit: emptied service", 2, "", "10", "Не выбрана услуга", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new dialog, so no text or chosen service is carried over, while the item is
    // shared.
    TfrmPrsUslItmEdt dlg;
    dlg.SetMode(c.mode);
    dlg.SetPrsUsl(box);
    dlg.SetPrsUslItm(&item);
    dlg.show();
    dlg.edUslCdJoinSet->setText(QString::fromUtf8(c.codes));
    dlg.edUslTmLong->setText(QString::fromUtf8(c.duration));
    QString msg;
    // An accepted check also writes to the item, which is how the duration can be read from it
    // below without pressing OK.
    const bool ok = dlg.CheckInput(msg);
    EXPECT_EQ(ok, c.error == nullptr) << msg.toStdString();
    if (c.error) {
      if (*c.error) EXPECT_EQ(msg, QString::fromUtf8(c.error));
      else EXPECT_FALSE(msg.isEmpty());
    }
    if (ok) {
      EXPECT_EQ(dlg.UslLst.Count(), c.chosen);
    }
    if (QString(c.name) == "no duration") {
      // The duration field was left empty, so the 15 comes from service B01's own USL_MM_CNT.
      EXPECT_EQ(item.MMCnt(), 15);
    }
    if (QString(c.name).startsWith("insert")) {
      // The 10 minutes go to the item once for both codes; they are not split or added up. Blanks
      // around the codes are ignored, and the list keeps the order typed, so index 1 is B02,
      // service 201.
      EXPECT_EQ(item.MMCnt(), 10);
      EXPECT_EQ(static_cast<TUsl*>(dlg.UslLst.Objects(1))->Id(), 201);
      EXPECT_EQ(dlg.memUslDescr->toPlainText(), "B01, Приём\nB02, Анализ");
    }
    dlg.hide();
  }
  // "+" appends ", code"; policy and annex exclude each other; Cancel restores the source.
  item.SetUslCdJoin("B01");
  item.SetCntrctAnnxId(VarNull());
  item.SetPrsInsId(VarNull());
  bool ran = false;
  // The handler has to be registered before exec(), because exec() blocks until the dialog closes.
  // The handler works inside that call and must close the dialog itself, or the test would hang.
  OnModal<TfrmPrsUslItmEdt>([&](TfrmPrsUslItmEdt* d) {
    EXPECT_EQ(d->windowTitle(), "Услуга для записи на прием");
    // Adding a further code belongs to inserting; the dialog opened in mode 2, so the action is
    // off until the mode is switched.
    EXPECT_FALSE(d->actLookupAdd->isEnabled());
    d->SetMode(3);
    d->UpdateActions();
    // The lookup is modal as well, so its handler is registered before the action that opens it is
    // triggered.
    OnModal<TfrmLookupEh>([](TfrmLookupEh* l) {
      EXPECT_TRUE(l->LookupDataSet()->Locate(l->LookupDataSet()->Field(0)->FieldName(), "B02"));
      l->btnOk->click();
    });
    d->actLookupAdd->trigger();
    EXPECT_EQ(d->edUslCdJoinSet->text(), "B01, B02");
    EXPECT_TRUE(d->actLookupCntrct->isEnabled());
    EXPECT_TRUE(d->actLookupPrsIns->isEnabled());
    // A policy on the item blocks choosing or creating a contract, and the policy has to be
    // cleared first. UpdateActions is called by hand after each change made from outside the
    // dialog, so that the buttons follow the item.
    item.SetPrsInsId(7);
    d->UpdateActions();
    EXPECT_FALSE(d->actLookupCntrct->isEnabled());
    EXPECT_FALSE(d->actCntrctIns->isEnabled());
    EXPECT_TRUE(d->actFieldClearPrsIns->isEnabled());
    d->actFieldClearPrsIns->trigger();
    EXPECT_TRUE(VarIsClear(item.PrsInsId()));
    // The other way round: with annex 20 set, the policy lookup is off and the chosen contract can
    // be edited.
    item.SetCntrctAnnxId(20);
    d->UpdateActions();
    EXPECT_FALSE(d->actLookupPrsIns->isEnabled());
    EXPECT_TRUE(d->actCntrctEdt->isEnabled());
    SaveScreenshot(*d, "PrsUslItmEdt");
    d->SetMode(2);
    // Annex 20 is still on the item here. Cancel has to put back the empty source that the item
    // had when the dialog opened, which is checked after exec() returns.
    d->btnCancel->click();
    ran = true;
  });
  TfrmPrsUslItmEdt dlg;
  dlg.SetMode(2);
  dlg.SetPrsUsl(box);
  dlg.SetPrsUslItm(&item);
  EXPECT_EQ(dlg.exec(), QDialog::Rejected);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(VarIsClear(item.CntrctAnnxId()));
  EXPECT_TRUE(VarIsClear(item.PrsInsId()));
  // A new contract needs the sheet's institution to be the active one.
  const int keptSheetLpu = gPrivVar->TimeSheetLPUId, keptLpu = gGlbVar->LpuId;
  // The sheet shows institution 2 while the active one is 1. Both values are global, so they are
  // saved above and restored at the end for the tests that follow.
  gPrivVar->TimeSheetLPUId = 2;
  gGlbVar->LpuId = 1;
  TfrmPrsUslItmEdt d2;
  d2.SetMode(3);
  d2.SetPrsUsl(box);
  d2.SetPrsUslItm(&item);
  d2.show();
  rec.Clear();
  // Called directly, not through the action: a disabled QAction ignores trigger(), and the message
  // is expected whatever state the button is in.
  d2.actCntrctInsExecute();
  EXPECT_EQ(rec.Last(), "Текущее ЛПУ отличается от активного ЛПУ, поэтому создать новый договор невозможно.\r"
                        "Измените текущее или активное ЛПУ.");
  gPrivVar->TimeSheetLPUId = keptSheetLpu;
  gGlbVar->LpuId = keptLpu;
}

// The booking editor through the segment's "Новая запись" and the box's
// "Изменить": a named person saved as typed, a register patient locking the
// person fields, services added at once, the track bar and the duration.
TEST_F(PrsUslTest, BookingEditor) {
  // SetUp lets doctor 1 alone perform services. Segment 203 belongs to doctor 2, so he gets the
  // rights to 200 and 201 and to a third service, 202, which is also added to department 10.
  // Person 300 is the one register patient the search can find.
  ExecCommitted({"INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN, SELR_CD, USL_DT_BEG, USL_MM_CNT) VALUES "
                 "(202, 'U202', 'B03', 'Осмотр', 1, '01.01.2000', 15)",
                 "INSERT INTO USLPODR (USLPODR_ID, PODR_ID, USL_ID, USLPODR_DT_BEG) VALUES (3, 10, 202, '01.01.2000')",
                 "INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (2, 200, '01.01.2000')",
                 "INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (2, 201, '01.01.2000')",
                 "INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (2, 202, '01.01.2000')",
                 "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE, PRS_PHONE_HOME) VALUES (300, "
                 "'01.01.1990', 0, 0, '111')",
                 "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (300, 'Иванов', "
                 "'Пётр', 'М', '01.01.1990')"});
  MsgRecorder rec;
  RegisterPrsUslEdt();
  TTimeSegm* s = Segm(101);  // 11:00-12:00, free
  ASSERT_TRUE(s->MnItmPrsUslAdd()->isEnabled());
  bool ran = false;
  OnModal<TfrmPrsUslEdt>([&](TfrmPrsUslEdt* e) {
    EXPECT_EQ(e->windowTitle(), "Сегмент расписания Т нач: 11:00:00 Т кон: 12:00:00");
    EXPECT_EQ(e->lblDoctDt->text(), "02.03.2020");
    // A new booking counts as modified from the start, yet OK stays off while the patient and
    // services are missing.
    EXPECT_TRUE(e->Modified());
    EXPECT_FALSE(e->btnOk->isEnabled());
    // No services: the duration becomes 5 whatever was typed.
    for (const char* t : {"0", "", "30"}) {
      // setText alone does not run the check that belongs to leaving the field, so the exit
      // handler is called by hand.
      e->edUslLong->setText(t);
      e->edUslLongExit();
      EXPECT_EQ(e->edUslLong->text(), "5") << t;
    }
    // A named person typed, the register searched as typed.
    for (auto [ed, t] : {std::pair{e->edPrsSurname, "сидоров"}, std::pair{e->edPrsName, "Иван"}}) {
      ed->setText(QString::fromUtf8(t));
      Q_EMIT ed->textEdited(ed->text());
      Q_EMIT ed->editingFinished();
    }
    EXPECT_EQ(e->edPrsSurname->text(), "Сидоров");
    // The register holds only Иванов, so the typed name finds nobody.
    EXPECT_EQ(e->lstBxPrs->count(), 0);
    // "Очистить" empties the focused person field.
    e->edPrsPatronymic->setText("Лишнее");
    e->edPrsPatronymic->setFocus();
    e->actFieldClear->trigger();
    EXPECT_TRUE(e->edPrsPatronymic->text().isEmpty());
    e->cmbBxPrsSex->setCurrentIndex(0);
    // As with the text fields, setCurrentIndex does not send activated; without it the editor
    // would not learn of the choice.
    Q_EMIT e->cmbBxPrsSex->activated(0);
    e->mEdPrsDtBith->setText("05.05.1985");
    Q_EMIT e->mEdPrsDtBith->editingFinished();
    e->edPrsPhoneWork->setText("222");
    // Three services at once with 15 minutes each; a code the booking has adds nothing.
    for (const char* codes : {"B01, B02, B03", "B02"}) {
      OnModal<TfrmPrsUslItmEdt>([codes](TfrmPrsUslItmEdt* d) {
        d->edUslCdJoinSet->setText(QString::fromUtf8(codes));
        d->edUslTmLong->setText("15");
        d->btnOk->click();
      });
      e->actPrsUslItmIns->trigger();
    }
    // 3 services of 15 minutes give 45. The repeated B02 added neither a row nor minutes.
    EXPECT_EQ(e->edUslLong->text(), "45");
    EXPECT_EQ(Appt->clDSPrsUslItm->RecordCount(), 3);
    // The track bar: a step of the duration, never past the segment end.
    e->TrackBar->setValue(10);
    EXPECT_EQ(e->dtTmPckUslTmBeg->time(), QTime(11, 0));
    e->TrackBar->setValue(59);
    EXPECT_EQ(e->dtTmPckUslTmBeg->time(), QTime(11, 15));
    // Now that services exist, a typed length is kept even though they add up to 45. The last
    // start becomes 60 - 15 = 45, so 58 gives 11:45, and 31 gives two steps of 15, 11:30.
    e->edUslLong->setText("15");
    e->edUslLongExit();
    e->TrackBar->setValue(58);
    EXPECT_EQ(e->dtTmPckUslTmBeg->time(), QTime(11, 45));
    e->TrackBar->setValue(31);
    EXPECT_EQ(e->dtTmPckUslTmBeg->time(), QTime(11, 30));
    EXPECT_TRUE(e->btnOk->isEnabled());
    SaveScreenshot(*e, "PrsUslEdt");
    e->btnOk->click();
    ran = true;
  });
  // The whole dialog session runs inside this trigger. Should the handler leave early, ran stays
  // false and the check below stops the test.
  s->MnItmPrsUslAdd()->trigger();
  ASSERT_TRUE(ran) << rec.Texts().join('|').toStdString();
  // 690 is 11:30 as minutes of the day (11 * 60 + 30), the last position of the track bar. The
  // patient was typed and not chosen, so PRS_ID is null.
  EXPECT_EQ(Count("PERSUSL", "WHERE TMSGM_ID = 203 AND PRS_ID IS NULL AND PRS_SURNAME = 'Сидоров' AND PRS_NAME = 'Иван' "
                             "AND PRS_SEX = 'М' AND PRS_DT_BITH = '05.05.1985' AND PRS_PHONE_WORK = '222' AND "
                             "PRSUSL_MM_BEG = 690 AND PRSUSL_MM_CNT = 15 AND VISTP_ID = 1"),
            1)
      << rec.Texts().join('|').toStdString();
  ASSERT_EQ(s->Boxes().size(), 1u);
  TPrsUsl* box = s->Boxes().front();
  EXPECT_TRUE(box->isVisible());
  // The three services stay although the booking was shortened to 15 minutes.
  EXPECT_EQ(Count("PERSUSLITM", QString("WHERE PRSUSL_ID = %1").arg(box->PrsUslId())), 3);

  // "Изменить": choosing a register patient locks the person fields, "Отменить" unlocks them.
  ran = false;
  OnModal<TfrmPrsUslEdt>([&](TfrmPrsUslEdt* e) {
    EXPECT_FALSE(e->Modified());
    // The register is searched by the fields that are filled in. The surname gets the beginning of
    // Иванов, and the name, birth date and sex are emptied, because the values typed for the first
    // person would exclude person 300.
    e->edPrsSurname->setText("Иван");
    Q_EMIT e->edPrsSurname->textEdited("Иван");
    e->edPrsName->clear();
    Q_EMIT e->edPrsName->textEdited(QString());
    e->mEdPrsDtBith->clear();
    Q_EMIT e->mEdPrsDtBith->editingFinished();
    e->cmbBxPrsSex->setCurrentIndex(-1);
    Q_EMIT e->cmbBxPrsSex->activated(-1);
    // ASSERT inside a lambda leaves just the lambda, not the test. That is why ran is set at its
    // end and asserted after Edit returns.
    ASSERT_EQ(e->lstBxPrs->count(), 1);
    e->lstBxPrs->setCurrentRow(0);
    EXPECT_TRUE(e->btnPrsSelect->isEnabled());
    e->btnPrsSelect->click();
    // Choosing the patient replaces the typed values with the register's, including the home
    // phone, and locks the fields, as they now belong to the register.
    EXPECT_EQ(e->edPrsId->text(), "300");
    EXPECT_EQ(e->edPrsSurname->text(), "Иванов");
    EXPECT_EQ(e->edPrsPhoneHome->text(), "111");
    for (QLineEdit* f : {e->edPrsSurname, e->edPrsName, e->edPrsPatronymic, e->mEdPrsDtBith, e->edPrsPhoneHome,
                         e->edPrsPhoneWork})
      EXPECT_TRUE(f->isReadOnly()) << f->objectName().toStdString();
    EXPECT_FALSE(e->cmbBxPrsSex->isEnabled());
    // Unselecting opens the fields again but keeps the names in them. The patient is then chosen
    // once more, so that OK stores the booking with his id.
    e->btnPrsUnSelect->click();
    EXPECT_FALSE(e->edPrsSurname->isReadOnly());
    EXPECT_EQ(e->edPrsSurname->text(), "Иванов");
    e->lstBxPrs->setCurrentRow(0);
    e->btnPrsSelect->click();
    e->btnOk->click();
    ran = true;
  });
  box->Edit();
  ASSERT_TRUE(ran);
  EXPECT_EQ(Count("PERSUSL", QString("WHERE PRSUSL_ID = %1 AND PRS_ID = 300 AND PRS_SURNAME = 'Иванов'").arg(box->PrsUslId())), 1)
      << rec.Texts().join('|').toStdString();
}

// The editor types into a working copy of the box: Cancel leaves the box,
// its place and services as they were (a later drag stores those), while
// what "Применить" stored stays with the box.
TEST_F(PrsUslTest, CancelLeavesTheBoxAsItWas) {
  MsgRecorder rec;
  TPrsUsl* b = EditableBooking500();
  ASSERT_NE(b, nullptr);
  const auto rename = [](TfrmPrsUslEdt* e) {
    e->edPrsSurname->setText("Петров");
    Q_EMIT e->edPrsSurname->textEdited("Петров");
  };
  OnModal<TfrmPrsUslEdt>([&](TfrmPrsUslEdt* e) {
    rename(e);
    // Setting the time does not count as leaving the field, so the exit handler is called to make
    // the editor take over 09:30.
    e->dtTmPckUslTmBeg->setTime(QTime(9, 30));
    e->dtTmPckUslTmBegExit();
    // Removing a service asks first; the queued answer confirms it.
    rec.QueueAnswer(true);
    e->actPrsUslItmDel->trigger();
    // PrsUsl() of the editor is the working copy, so the service is gone there while b still has
    // it.
    EXPECT_TRUE(e->PrsUsl()->Items().empty());
    e->btnCancel->click();
  });
  // Edit returns false because nothing was stored during the session.
  EXPECT_FALSE(b->Edit());
  EXPECT_EQ(b->Surname(), "Сидоров");
  EXPECT_EQ(b->MMBeg(), 540);
  EXPECT_EQ(b->MMCnt(), 20);
  ASSERT_EQ(b->Items().size(), 1u);
  EXPECT_EQ(b->Items()[0]->UslCdJoin(), "B01");
  // A Shift drag of 10 minutes stores the box as it is.
  Mouse(b, QEvent::MouseButtonPress, 5, Qt::ShiftModifier);
  Mouse(b, QEvent::MouseMove, 15, Qt::ShiftModifier);
  Mouse(b, QEvent::MouseButtonRelease, 15, Qt::ShiftModifier);
  EXPECT_EQ(Count("PERSUSL", "WHERE PRSUSL_ID = 500 AND PRSUSL_MM_BEG = 550 AND PRSUSL_MM_CNT = 20 AND PRS_SURNAME = "
                             "'Сидоров'"),
            1)
      << rec.Texts().join('|').toStdString();
  EXPECT_EQ(Count("PERSUSLITM", "WHERE PRSUSL_ID = 500 AND USL_ID = 200"), 1);

  // Cut, pasted into the other doctor's segment with a new start, cancelled: back where it was.
  OnModal<TfrmPrsUslEdt>([&](TfrmPrsUslEdt* e) {
    e->dtTmPckUslTmBeg->setTime(QTime(11, 20));
    e->dtTmPckUslTmBegExit();
    e->btnCancel->click();
  });
  b->Cut();
  Segm(101)->PastePrsUsl();
  EXPECT_EQ(b->Segm(), Segm(100));
  EXPECT_EQ(b->MMBeg(), 550);
  EXPECT_EQ(Count("PERSUSL", "WHERE PRSUSL_ID = 500 AND TMSGM_ID = 200 AND PRSUSL_MM_BEG = 550"), 1);

  // "Применить" stores: the box keeps what was stored although the editor is then cancelled.
  OnModal<TfrmPrsUslEdt>([&](TfrmPrsUslEdt* e) {
    rename(e);
    ASSERT_TRUE(e->btnApply->isEnabled());
    e->btnApply->click();
    e->btnCancel->click();
  });
  // True despite the Cancel, because Apply has stored the booking in this session.
  EXPECT_TRUE(b->Edit());
  EXPECT_EQ(b->Surname(), "Петров");
  EXPECT_EQ(Count("PERSUSL", "WHERE PRSUSL_ID = 500 AND PRS_SURNAME = 'Петров'"), 1) << rec.Texts().join('|').toStdString();
}

// A service code emptied in the service editor and cancelled leaves the
// service: the booking's OK stores it, "Изменить" finds it again.
TEST_F(PrsUslTest, ServiceEditorCancelKeepsTheService) {
  MsgRecorder rec;
  TPrsUsl* b = EditableBooking500();
  ASSERT_NE(b, nullptr);
  QString reopened;
  OnModal<TfrmPrsUslEdt>([&](TfrmPrsUslEdt* e) {
    OnModal<TfrmPrsUslItmEdt>([](TfrmPrsUslItmEdt* d) {
      // The emptied code is handed over through editingFinished, as leaving the field would do,
      // before Cancel is pressed.
      d->edUslCdJoinSet->clear();
      Q_EMIT d->edUslCdJoinSet->editingFinished();
      d->btnCancel->click();
    });
    e->actPrsUslItmEdt->trigger();
    // A new handler for the second opening. It notes the code the dialog shows, which must still
    // be B01, and closes it without a change.
    OnModal<TfrmPrsUslItmEdt>([&](TfrmPrsUslItmEdt* d) {
      reopened = d->edUslCdJoinSet->text();
      d->btnCancel->click();
    });
    e->actPrsUslItmEdt->trigger();
    e->btnOk->click();
  });
  // OK on the booking writes its services too, so a service lost in the cancelled dialog would now
  // disappear from the table.
  EXPECT_TRUE(b->Edit());
  EXPECT_EQ(reopened, "B01");
  EXPECT_EQ(Count("PERSUSLITM", "WHERE PRSUSL_ID = 500"), 1);
  EXPECT_EQ(Count("PERSUSLITM", "WHERE PRSUSL_ID = 500 AND USL_ID = 200"), 1) << rec.Texts().join('|').toStdString();
}

// Services from an annex of the patient's contract, and the refusals of a
// new contract.
TEST_F(PrsUslTest, BookingEditorContracts) {
  // A paid contract of patient 300 with institution 1. Its annex 20 lists services 200 and 201,
  // which are the two entries expected in the check list below.
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (300, '01.01.1990', 0, 0)",
                 "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (300, 'Иванов', "
                 "'Пётр', 'М', '01.01.1990')",
                 "INSERT INTO PAYKIND (PKND_ID, PKND_CF) VALUES (1, 1)",
                 "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, CNTRCT_ENABLED, CNTRCTTP_ID, PRS_ID, PKND_ID, CNTRCT_DT_BEG) "
                 "VALUES (30, 1, 1, 3, 300, 1, '01.01.2020')",
                 "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (20, 30, '1')",
                 "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (20, 200, 100, 1)",
                 "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (20, 201, 50, 1)"});
  MsgRecorder rec;
  RegisterPrsUslEdt();
  TTimeSegm* s = Segm(101);
  TPrsUsl* box = nullptr;
  // The box is filled in memory with the patient's data and never stored; the editor is opened on
  // it directly with Edit.
  ASSERT_TRUE(s->AddPrsUsl(box));
  box->SetPrsId(300);
  box->SetPrsSurname("Иванов");
  box->SetPrsName("Пётр");
  box->SetPrsSex("М");
  box->SetPrsDtBirth(QDate(1990, 1, 1));
  const int keptSheetLpu = gPrivVar->TimeSheetLPUId, keptLpu = gGlbVar->LpuId;
  bool ran = false;
  OnModal<TfrmPrsUslEdt>([&](TfrmPrsUslEdt* e) {
    // The patient has a contract to take services from, but the booking has no services yet, so a
    // new contract is not offered.
    EXPECT_TRUE(e->actGetUslLstFromCntrct->isEnabled());
    EXPECT_FALSE(e->actCntrctIns->isEnabled());
    QString caption;
    // One action opens two dialogs in a row: the annex lookup, then the list of that annex's
    // services. Both handlers must be in place before the action is triggered.
    OnModal<TfrmLookupEh>([&](TfrmLookupEh* l) {
      caption = l->windowTitle();
      EXPECT_TRUE(l->LookupDataSet()->Locate("CNTRCTANNX_ID", 20));
      l->btnOk->click();
    });
    OnModal<TfrmRepPrmCheckLst>([](TfrmRepPrmCheckLst* d) {
      EXPECT_FALSE(d->chBxCompositeReport->isVisible());
      TCheckListBox* b = d->frameChLstBox->chLstBox;
      EXPECT_EQ(b->Count(), 2);
      for (int i = 0; i < b->Count(); ++i) b->SetChecked(i, true);
      d->btnOk->click();
    });
    e->actGetUslLstFromCntrct->trigger();
    EXPECT_EQ(caption, "Приложение к договору для пациента: 300");
    // 15 + 20, the lengths of services 200 and 201 from the service list. The contract itself
    // gives no minutes.
    EXPECT_EQ(e->edUslLong->text(), "35");
    EXPECT_EQ(Appt->clDSPrsUslItm->RecordCount(), 2);
    EXPECT_FALSE(e->PrsUsl()->HasItemWithoutAnnx());
    ASSERT_TRUE(e->actCntrctIns->isEnabled());
    // At this point every service already has its annex, which is a reason for refusal as well;
    // the institutions differ too, and that message is the one expected.
    gPrivVar->TimeSheetLPUId = 2;
    gGlbVar->LpuId = 1;
    rec.Clear();
    e->actCntrctIns->trigger();
    EXPECT_TRUE(rec.Last().startsWith("Текущее ЛПУ отличается от активного ЛПУ")) << rec.Last().toStdString();
    // With the institutions equal again, the remaining reason appears: each service is already
    // paid through a contract.
    gPrivVar->TimeSheetLPUId = 1;
    rec.Clear();
    e->actCntrctIns->trigger();
    EXPECT_EQ(rec.Last(), "Договор, как источник оплаты указан для всех услуг, поэтому создать новый договор "
                          "невозможно.\rУдалите договор из услуги.");
    ran = true;
    e->btnCancel->click();
  });
  EXPECT_FALSE(box->Edit());
  EXPECT_TRUE(ran);
  gPrivVar->TimeSheetLPUId = keptSheetLpu;
  gGlbVar->LpuId = keptLpu;
  // The cancelled edit leaves this unsaved box alive, so the test deletes it.
  delete box;
}

// A visit from a booking: refused without a patient or when the doctor
// lacks the segment's speciality; else mode 2 with the booking and a staff set.
TEST_F(PrsUslTest, VisitFromBooking) {
  MsgRecorder rec;
  const int keptLpu = gGlbVar->LpuId;
  // The visit is checked against the active institution, which is set here to the sheet's own and
  // restored at the end.
  gGlbVar->LpuId = 1;
  TPrsUsl* b = Box(100, 500);
  TPrmPrsVisEdt prm;
  EXPECT_FALSE(b->FillVisitPrm(prm));
  EXPECT_EQ(rec.Last(), "Пациент не зарегистрирован. Сначала зарегистрируйте пациента.");
  b->SetPrsId(300);
  // Doctor 1 has speciality 1 but not 2. Only the loaded segment is changed, not its row.
  Segm(100)->SetMdSpcId(2);
  rec.Clear();
  EXPECT_FALSE(b->FillVisitPrm(prm));
  EXPECT_EQ(rec.Last(), "Указанная специальность врача не соответствует расписанию!");
  EXPECT_EQ(rec.Boxes().back().Kind, TMsgKind::Warning);
  Segm(100)->SetMdSpcId(1);
  ASSERT_TRUE(b->FillVisitPrm(prm)) << rec.Texts().join('|').toStdString();
  // Mode 2 goes with a visit made from a booking. There is no visit yet, hence -1 as its id; the
  // date is the column's day, not today.
  EXPECT_EQ(prm.VisMode, 2);
  EXPECT_EQ(prm.VisMdId, -1);
  EXPECT_EQ(prm.PrsId, 300);
  EXPECT_EQ(prm.OnDate, QDate(2020, 3, 2));
  EXPECT_EQ(prm.PrsUslId.toInt(), 500);
  EXPECT_EQ(prm.PodrId, -1);
  ASSERT_FALSE(VarIsClear(prm.MdPrsSetId));
  // The staff set is already stored when FillVisitPrm returns, with the doctor's speciality row 11
  // for speciality 1.
  EXPECT_EQ(Count("MEDPERSSETITM", QString("WHERE MDPRSSET_ID = %1 AND DOCTSPC_ID = 11").arg(prm.MdPrsSetId.toInt())), 1);
  gGlbVar->LpuId = keptLpu;
}

// "Посещение" of a box shows the box's patient, not the booking window's: a
// registered box opens his visits, an unregistered one is told.
TEST_F(PrsUslTest, VisitsWindowOfTheBoxsPatient) {
  MsgRecorder rec;
  const int keptLpu = gGlbVar->LpuId;
  gGlbVar->LpuId = 1;
  // Two patients with one visit each, so that a window opened for the wrong one would show a visit
  // all the same, but with another PRS_CD.
  ExecCommitted({
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (100, '15.03.1980', 0, 0)",
      "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (100, 'Иванова', 'Анна', 'Ж', "
      "'01.01.2000')",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (300, '01.01.1990', 0, 0)",
      "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (300, 'Петров', 'Пётр', 'М', "
      "'01.01.1990')",
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT) VALUES (700, 100, 1, '02.03.2020 09:00')",
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT) VALUES (701, 300, 1, '02.03.2020 10:00')",
  });
  // The booking window's patient is 300.
  TPerson windowPatient(DtMdObj());
  windowPatient.SetId(300);
  ASSERT_TRUE(windowPatient.LoadOnDate(gPrivVar->DtWork));
  // The module's patient is 300 while the box will get 100. Taking the patient from the module
  // instead of the box would therefore show in the checks.
  Appt->SetPerson(&windowPatient);
  TStringList windows;
  TFormFacade facade(DtMdObj(), &windows, nullptr);
  TFormFacade* keptFacade = gFormFacade;
  // The global facade is replaced by a local one for the time of the test. It has to be put back
  // before this function ends, because the local object ends with it.
  gFormFacade = &facade;
  TPrsUsl* b = Box(100, 500);
  b->OpenPersVis();
  EXPECT_EQ(rec.Last(), "Пациент не зарегистрирован. Сначала зарегистрируйте пациента.");
  // The window is searched by its owner, the box. The refused call must not have created one.
  EXPECT_EQ(FindOwnedForm<TfrmPersVis>(b), nullptr);
  b->SetPrsId(100);
  b->OpenPersVis();
  auto* w = FindOwnedForm<TfrmPersVis>(b);
  ASSERT_NE(w, nullptr);
  // Lets pending events run before the window's label and visits are read.
  QApplication::processEvents();
  // The expected description is built from a second object loaded for the same date, so the test
  // does not fix its wording.
  TPerson box(DtMdObj());
  box.SetId(100);
  ASSERT_TRUE(box.LoadOnDate(gPrivVar->DtWork));
  QString descr;
  box.GetDescrText(false, descr);
  EXPECT_EQ(w->lblPersDescr->text(), descr);
  TDataSet* visits = w->DtMdPersVis()->IBqryVisMed;
  ASSERT_TRUE(visits->Active());
  ASSERT_EQ(visits->RecordCount(), 1);
  EXPECT_EQ(visits->FieldValue("PRS_CD").toInt(), 100);
  EXPECT_EQ(windowPatient.Id(), 300);  // the booking window's patient stays
  // The window is deleted while the local facade is still in place.
  delete w;
  gFormFacade = keptFacade;
  gGlbVar->LpuId = keptLpu;
}

// "Реализация" of a stored booking of a register patient: another
// institution or a speciality the doctor lacks is refused with its message.
TEST_F(PrsUslTest, RealisationRefusals) {
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (300, '01.01.1990', 0, 0)",
                 "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (300, 'Иванов', "
                 "'Пётр', 'М', '01.01.1990')",
                 "UPDATE PERSUSL SET PRS_ID = 300, PRS_SEX = 'М', PRS_DT_BITH = '01.01.1990' WHERE PRSUSL_ID = 500"});
  MsgRecorder rec;
  RegisterPrsUslEdt();
  TTimeSegm* s = Segm(100);
  // Booking 500 got its patient after SetUp had read it, so it is read again.
  ASSERT_TRUE(s->LoadPrsUsl());
  TPrsUsl* b = Box(100, 500);
  ASSERT_NE(b, nullptr);
  const int keptSheetLpu = gPrivVar->TimeSheetLPUId, keptLpu = gGlbVar->LpuId;
  gPrivVar->TimeSheetLPUId = 1;
  gGlbVar->LpuId = 1;
  bool ran = false;
  OnModal<TfrmPrsUslEdt>([&](TfrmPrsUslEdt* e) {
    EXPECT_FALSE(e->Modified());
    // The action is on because the booking is stored, has a register patient and was not modified.
    ASSERT_TRUE(e->actPrsUslCr->isEnabled());
    // The segment is changed while the dialog is open, and the action is expected to see it: it
    // looks at the segment when triggered.
    s->SetMdSpcId(2);
    rec.Clear();
    e->actPrsUslCr->trigger();
    EXPECT_EQ(rec.Last(), "Указанная специальность врача не соответствует расписанию!");
    // The speciality still does not match here, yet the message about the institution is the one
    // expected.
    gGlbVar->LpuId = 2;
    rec.Clear();
    e->actPrsUslCr->trigger();
    EXPECT_TRUE(rec.Last().startsWith("Текущее ЛПУ отличается от активного ЛПУ, поэтому создать запись о реализации"));
    ran = true;
    e->btnCancel->click();
  });
  b->Edit();
  EXPECT_TRUE(ran);
  gPrivVar->TimeSheetLPUId = keptSheetLpu;
  gGlbVar->LpuId = keptLpu;
}

// "Регистрировать": the patient card opens new with the booking's names; the
// patient saved there is bound by his id, not the first register patient of
// the same names.
TEST_F(PrsUslTest, RegisterBindsTheSavedPatient) {
  // Person 301 has the same surname and name as booking 500. Finding the saved patient by name
  // could pick him, so a wrong binding would show as id 301.
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (301, '01.01.1980', 0, 0)",
                 "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (301, 'Сидоров', "
                 "'Олег', 'М', '01.01.1980')"});
  MsgRecorder rec;
  RegisterPrsUslEdt();
  ASSERT_TRUE(Segm(100)->LoadPrsUsl());
  TPrsUsl* b = Box(100, 500);
  ASSERT_NE(b, nullptr);
  bool ran = false;
  int newId = -1;
  OnModal<TfrmPrsUslEdt>([&](TfrmPrsUslEdt* e) {
    ASSERT_TRUE(e->btnPrsRegstr->isEnabled());
    int mode = -1;
    QString surname;
    OnModal<TfrmPersEdt>([&](TfrmPersEdt* p) {
      mode = p->EdtMode();
      surname = p->dbEdEhPrsSurname->text();
      p->cmbBxPrsSex->setCurrentIndex(p->cmbBxPrsSex->findText("М"));
      Q_EMIT p->cmbBxPrsSex->activated(p->cmbBxPrsSex->currentIndex());
      p->mEdPrsDtBith->setText("02.02.1985");
      p->actOk->trigger();
      // If the card refuses to save, it stays open and would block the test. Closing it lets the
      // checks below fail with the recorded messages instead.
      if (p->isVisible()) p->done(QDialog::Rejected);
    });
    e->btnPrsRegstr->click();
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(surname, "Сидоров");
    // The new patient is the highest id apart from 301; -1 means that the card stored nobody.
    newId = ValueCommitted("SELECT COALESCE(MAX(PRS_CD), -1) FROM PERSON WHERE PRS_CD <> 301").toInt();
    EXPECT_NE(newId, -1) << rec.Texts().join('|').toStdString();
    EXPECT_EQ(e->edPrsId->text(), QString::number(newId));
    // The id is in the field and in the working copy, and the person fields are locked, as after
    // choosing a patient from the list. The birth date comes from the card, since the booking had
    // none.
    EXPECT_EQ(e->PrsUsl()->PrsId().toInt(), newId);
    EXPECT_TRUE(e->edPrsSurname->isReadOnly());
    EXPECT_EQ(e->mEdPrsDtBith->text(), "02.02.1985");
    // Modified now: registering waits for the next save.
    EXPECT_FALSE(e->btnPrsRegstr->isEnabled());
    e->btnOk->click();
    ran = true;
  });
  b->Edit();
  ASSERT_TRUE(ran);
  // The binding reaches the booking's row with OK, not when the card is saved.
  EXPECT_EQ(Count("PERSUSL", QString("WHERE PRSUSL_ID = 500 AND PRS_ID = %1").arg(newId)), 1)
      << rec.Texts().join('|').toStdString();
}

}  // namespace

#include "DMPersVisEdt.h"
#include "PersVisEdt.h"

namespace {
// "Реализация" of a stored booking without a visit opens the visit editor on
// a new visit prepared from the booking: the booking's patient, the column's
// date, the outpatient group, the doctor's staff set, and the booked service
// as its service row.
TEST_F(PrsUslTest, RealisationPreparesTheVisitFromTheBooking) {
  MsgRecorder rec;
  const int keptLpu = gGlbVar->LpuId;
  gGlbVar->LpuId = 1;
  const int keptSheetLpu = gPrivVar->TimeSheetLPUId;
  gPrivVar->TimeSheetLPUId = 1;
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (300, '01.01.1990', 0, 0)",
                 "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (300, 'Сидоров', "
                 "'Олег', 'М', '01.01.1990')",
                 "UPDATE PERSUSL SET PRS_ID = 300 WHERE PRSUSL_ID = 500"});
  TPrsUsl* box = EditableBooking500();
  ASSERT_NE(box, nullptr);
  QStringList visit, services;
  bool opened = false;
  OnModal<TfrmPrsUslEdt>([&](TfrmPrsUslEdt* e) {
    OnModal<TfrmPersVisEdt>([&](TfrmPersVisEdt* v) {
      opened = true;
      // The visit editor's tables are read while it is open, and the results are kept in lists,
      // because the dialog and its data module may be gone after it closes.
      TClientDataSet* vis = v->DtMdPersVisEdt()->clDSVisMed();
      for (vis->First(); !vis->Eof(); vis->Next())
        visit << QStringLiteral("%1,%2,%3").arg(vis->FieldByName("PRS_ID")->AsString(), vis->FieldByName("VIS_DT")->AsDateTime().date().toString(Qt::ISODate),
                                                vis->FieldByName("USLGRP_ID")->AsString());
      TClientDataSet* usl = v->DtMdPersVisEdt()->clDSVisUsl();
      for (usl->First(); !usl->Eof(); usl->Next()) services << usl->FieldByName("USL_CD_JOIN")->AsString();
      // Rejected, as the test is about what was prepared and not about storing the visit.
      v->reject();
    });
    e->UpdateActions();
    EXPECT_TRUE(e->actPrsUslCr->isEnabled());
    // Returns once the visit editor has closed; the booking editor is then still open and has to
    // be cancelled.
    e->actPrsUslCr->trigger();
    e->btnCancel->click();
  });
  box->Edit();
  // Restored before the first ASSERT, since a failed one returns at once and would leave the
  // changed institutions to other tests.
  gGlbVar->LpuId = keptLpu;
  gPrivVar->TimeSheetLPUId = keptSheetLpu;
  ASSERT_TRUE(opened) << rec.Texts().join('|').toStdString();
  // One visit: patient 300, the column's date in ISO form, service group 3.
  EXPECT_EQ(visit, QStringList{"300,2020-03-02,3"}) << rec.Texts().join('|').toStdString();
  EXPECT_EQ(services, QStringList{"B01"});
}

// The refresh after a visit stored from "Реализация" hands the box its
// services as stored and nothing of the editor's unstored values: a start
// typed, or the other doctor's segment of a paste, go with Cancel. Both make
// the editor modified, so "Реализация" is off.
TEST_F(PrsUslTest, RealisationRefreshTakesBackOnlyTheServices) {
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (300, '01.01.1990', 0, 0)",
                 "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (300, 'Сидоров', "
                 "'Олег', 'М', '01.01.1990')",
                 "UPDATE PERSUSL SET PRS_ID = 300 WHERE PRSUSL_ID = 500"});
  MsgRecorder rec;
  TPrsUsl* b = EditableBooking500();
  ASSERT_NE(b, nullptr);
  // Two ways to have unstored values in the editor: a typed start, and a paste that puts the
  // working box into the other segment.
  const struct {
    const char* Name;
    bool Paste;
  } cases[] = {{"start 09:30", false}, {"pasted into 203", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Takes away the visit service that the round before stored, so that each round has to bring
    // 77 in by itself.
    ExecCommitted({"UPDATE PERSUSLITM SET VISUSL_ID = NULL WHERE PRSUSL_ID = 500"});
    // realisation starts as true and is expected to be false, so it has to be set by the handler.
    bool ran = false, realisation = true;
    OnModal<TfrmPrsUslEdt>([&](TfrmPrsUslEdt* e) {
      if (!c.Paste) {
        // Before the typed start the action is on, which shows that the change is what turns it
        // off. A pasted box is modified from the moment the editor opens, so this step is skipped
        // for it.
        EXPECT_TRUE(e->actPrsUslCr->isEnabled());
        e->dtTmPckUslTmBeg->setTime(QTime(9, 30));
        e->dtTmPckUslTmBegExit();
      }
      realisation = e->actPrsUslCr->isEnabled();
      // A visit stored from the booking realises its service; its editor's opener refreshes.
      ExecCommitted({"UPDATE PERSUSLITM SET VISUSL_ID = 77 WHERE PRSUSL_ID = 500"});
      TWinMsgEvent refresh(cWmRefresh, 0, 0);
      // sendEvent delivers the event before it returns and does not take it over, so a local
      // object is enough, and the refresh is done before Cancel.
      QApplication::sendEvent(e, &refresh);
      e->btnCancel->click();
      ran = true;
    });
    if (c.Paste) {
      b->Cut();
      Segm(101)->PastePrsUsl();
      EXPECT_EQ(b->Segm(), Segm(100));
      // The cancelled paste leaves the box cut; the mark is removed by hand.
      b->SetCut(false);
    } else {
      EXPECT_FALSE(b->Edit());
    }
    ASSERT_TRUE(ran);
    EXPECT_FALSE(realisation);
    // The refresh must not carry the working start into the box: it stays at 540, at the top of
    // its segment, both in memory and in the row.
    EXPECT_EQ(b->MMBeg(), 540);
    EXPECT_EQ(b->y(), 0);
    ASSERT_EQ(b->Items().size(), 1u);
    // The visit service is the one thing the refresh hands over, and it survives the Cancel
    // because it is stored data.
    EXPECT_EQ(b->Items()[0]->VisUslId().toInt(), 77);
    EXPECT_EQ(Count("PERSUSL", "WHERE PRSUSL_ID = 500 AND TMSGM_ID = 200 AND PRSUSL_MM_BEG = 540"), 1);
  }
  EXPECT_EQ(rec.Texts().join('|').toStdString(), "");
}
}  // namespace
