// The form base: scaling and fitting, saved places, the window bar, the
// facade, the freed-window notice, the progress form, the parameter
// dialogs' base and the input boxes.
#include "AppType.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "Exceptions.h"
#include "FormBase.h"
#include "FrameFocus.h"
#include "Indic.h"
#include "IniFile.h"
#include "MsgRecorder.h"
#include "RepPrmBase.h"
#include "UnFormFacade.h"
#include "WinMsg.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// An ordinary resizable window. The object name set in its constructor is also the ini section
// that holds its place, so the tests write and read [frmWorkWin]. The expected sizes start from
// its 640 x 480 design.
class TWorkWin : public TFormBase {
  Q_OBJECT
public:
  explicit TWorkWin(QWidget* owner) : TFormBase(owner) {
    setObjectName("frmWorkWin");
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(640, 480);
  }
};

// A second form class, so that lookups by type and by object name have something to tell apart
// from TWorkWin.
class TOtherWin : public TFormBase {
  Q_OBJECT
public:
  explicit TOtherWin(QWidget* owner) : TFormBase(owner) {
    setObjectName("frmOtherWin");
    resize(300, 200);
  }
};

// A centred dialog whose saved width lives in cPrivPosModalIni, under its object name dlgModal,
// apart from the places of ordinary windows.
class TModalDlg : public TFormBase {
  Q_OBJECT
public:
  explicit TModalDlg(QWidget* owner) : TFormBase(owner) {
    setObjectName("dlgModal");
    SetPosition(TFormPosition::poScreenCenter);
    resize(500, 300);
  }
};

// A dialog of an owner built from a layout only, with no size of its own.
class TLayoutDlg : public TFormBase {
  Q_OBJECT
public:
  // There is no resize() here on purpose: the 420 x 260 minimum of the inner box, passed up
  // through the layout, is what has to give the dialog its size.
  explicit TLayoutDlg(QWidget* owner) : TFormBase(owner) {
    SetPosition(TFormPosition::poScreenCenter);
    auto* lay = new QVBoxLayout(this);
    auto* box = new QWidget(this);
    box->setMinimumSize(420, 260);
    lay->addWidget(box);
  }
};

// A window with handlers of focus changes, its own and a frame's, that
// count the calls made after its destructor has run.
int gFocusCallsAfterDtor = 0;
// Set by the destructor of TFocusWin. The test must reset it before building a window, or live
// calls would be counted as late ones.
bool gFocusWinGone = false;
class TFocusWin : public TFormBase {
  Q_OBJECT
public:
  // Two edits are needed, one inside the watched frame and one outside it, so that focus has
  // another widget to go to when the first is destroyed.
  explicit TFocusWin(QWidget* owner) : TFormBase(owner) {
    auto* lay = new QVBoxLayout(this);
    auto* frame = new QWidget(this);
    auto* frameLay = new QVBoxLayout(frame);
    Edit = new QLineEdit(frame);
    frameLay->addWidget(Edit);
    lay->addWidget(frame);
    lay->addWidget(new QLineEdit(this));
    // Having this as context does not by itself end the connection in time: QWidget's destructor
    // deletes the children, and so may move the focus, before QObject's destructor drops
    // connections.
    connect(qApp, &QApplication::focusChanged, this, [this] { Seen(); });
    WatchFrameFocus(frame, [this] { Seen(); }, [this] { Seen(); });
  }
  // This body runs before the base destructors, so a focus call made while those tear the window
  // down finds the flag set.
  ~TFocusWin() override { gFocusWinGone = true; }
  QLineEdit* Edit = nullptr;

private:
  // Calls made while the window lives add 0; those after the destructor body add 1.
  void Seen() { gFocusCallsAfterDtor += gFocusWinGone ? 1 : 0; }
};

// The main window of the tests: records the freed-window notices.
class TMainWin : public QWidget {
public:
  std::vector<long long> Freed;
  bool event(QEvent* e) override {
    // The type check is what makes the cast to TWinMsgEvent valid. The notice is consumed here,
    // and other events go on to QWidget.
    if (e->type() == cWmFormFree) {
      Freed.push_back(static_cast<TWinMsgEvent*>(e)->LParam);
      return true;
    }
    return QWidget::event(e);
  }
};

// Gives the tests a private temporary directory for the ini files, a scale of 100/100 and a fixed
// screen, so that expected places do not depend on the machine. These are globals, so TearDown has
// to put them back.
class FormBaseTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FOldPrivDir = gPrivDir;
    gPrivDir = FDir.path();
    gScaleNum = gScaleDen = 100;
    // The values are the screen, the work area and the window frame: 1280 x 1024 with the bottom
    // 40 pixels taken, and no frame.
    SetScreenGeometryOverride({QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984), QSize(0, 0)});
  }
  void TearDown() override {
    gPrivDir = FOldPrivDir;
    gScaleNum = gScaleDen = 100;
    ClearScreenGeometryOverride();
  }
  QString File(const char* name) const { return FDir.path() + "/" + name; }
  // WriteOnly truncates, so a second call replaces the old text. The file closes when the helper
  // returns, which puts the text on disk before a form reads it.
  void WriteFile(const char* name, const QByteArray& text) {
    QFile f(File(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  QTemporaryDir FDir;
  QString FOldPrivDir;
};

TEST_F(FormBaseTest, ScaleFormAt125Percent) {
  gScaleNum = 125;
  QWidget w;
  w.resize(640, 480);
  // 640 * 125 / 100 = 800 and 480 * 125 / 100 = 600. Both fit the work area, so neither scroll
  // range is needed and both are 0.
  const TScrollRanges r = ScaleForm(&w, 0);
  EXPECT_EQ(w.size(), QSize(800, 600));
  EXPECT_EQ(r.Horz, 0);
  EXPECT_EQ(r.Vert, 0);
}

TEST_F(FormBaseTest, ScaleFormFitsTheWorkArea) {
  SetScreenGeometryOverride({QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768), QSize(0, 0)});
  // In the first case 768 - 120 leaves 648 for a height of 700: the window shrinks to 648 and Vert
  // reports the full 700, not the 52 that are missing. The reserve is not taken off for a centred
  // window or when the second option is true; in the latter case the window's top counts instead.
  struct Case {
    TScaleOptions Opt;
    int Top, Reserved, Height, Vert;
  } cases[] = {
      {{TFormPosition::poDesigned, false}, 0, 120, 648, 700},
      {{TFormPosition::poDesigned, true}, 50, 120, 700, 0},  // 700 fits in 768 - 50
      {{TFormPosition::poScreenCenter, false}, 0, 120, 700, 0},
      {{TFormPosition::poDesigned, false}, 0, 0, 700, 0},
  };
  for (const Case& c : cases) {
    QWidget w;
    w.setGeometry(0, c.Top, 600, 700);
    const TScrollRanges r = ScaleForm(&w, c.Reserved, c.Opt);
    EXPECT_EQ(w.height(), c.Height) << c.Reserved << " " << c.Top;
    EXPECT_EQ(r.Vert, c.Vert);
  }
  // A dialog higher than the room below its top.
  QWidget d;
  d.setGeometry(0, 50, 600, 800);
  // The room is 768 - 50 = 718, since the reserve of 120 does not count here. The content of 800
  // exceeds it and becomes the range.
  const TScrollRanges r = ScaleForm(&d, 120, {TFormPosition::poDesigned, true});
  EXPECT_EQ(d.height(), 718);
  EXPECT_EQ(r.Vert, 800);
  // Wider than the work area: the work-area width and a horizontal range.
  QWidget wide;
  wide.resize(1200, 300);
  EXPECT_EQ(ScaleForm(&wide, 0).Horz, 1200);
  EXPECT_EQ(wide.width(), 1024);
  // The window's frame takes its part of the work area: the client area gets the rest.
  SetScreenGeometryOverride({QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 768), QSize(8, 30)});
  QWidget framed;
  framed.resize(1400, 760);
  // The client area may be 1366 - 8 = 1358 by 768 - 30 = 738. The height of 760 would fit the bare
  // work area and needs a range only because of the frame.
  const TScrollRanges f = ScaleForm(&framed, 0, {TFormPosition::poScreenCenter, true});
  EXPECT_EQ(framed.size(), QSize(1358, 738));
  EXPECT_EQ(f.Horz, 1400);
  EXPECT_EQ(f.Vert, 760);
}

TEST_F(FormBaseTest, PlaceRestoredAndSavedWhileTheFileExists) {
  WriteFile(cPrivPosIni, "[frmWorkWin]\nLeft=100\nTop=50\nHeight=500\nWidth=700\n");
  {
    // The inner block destroys the window before the ini is read back, so the new place must have
    // been written by then.
    std::unique_ptr<TWorkWin> w(TFormBase::Create<TWorkWin>(nullptr));
    EXPECT_EQ(w->pos(), QPoint(100, 50));
    EXPECT_EQ(w->size(), QSize(700, 500));
    EXPECT_EQ(w->PlacedFromIni, 1);
    w->resize(720, 510);
    w->move(110, 60);
  }
  TIniFile ini(File(cPrivPosIni));
  EXPECT_EQ(ini.ReadInteger("frmWorkWin", "Left", -1), 110);
  EXPECT_EQ(ini.ReadInteger("frmWorkWin", "Top", -1), 60);
  EXPECT_EQ(ini.ReadInteger("frmWorkWin", "Width", -1), 720);
  EXPECT_EQ(ini.ReadInteger("frmWorkWin", "Height", -1), 510);
}

TEST_F(FormBaseTest, NoFileGivesTheDefaultsAndIsNeverCreated) {
  {
    std::unique_ptr<TWorkWin> w(TFormBase::Create<TWorkWin>(nullptr));
    EXPECT_EQ(w->size(), QSize(640, 480));
    // Centred horizontally on the full screen; top at 45 % of the work area.
    EXPECT_EQ(w->x(), (1280 - 640) / 2);
    // Integer arithmetic: 984 * 45 / 100 = 442, less half the height of 480, gives 202.
    EXPECT_EQ(w->y(), 984 * 45 / 100 - 240);
  }
  // Checked after the window is gone, so that a save made on destruction would show up too.
  EXPECT_FALSE(QFile::exists(File(cPrivPosIni)));
}

TEST_F(FormBaseTest, DamagedOrReadOnlyFile) {
  // Non-numbers and a place off the screen give the default place.
  WriteFile(cPrivPosIni, "[frmWorkWin]\nLeft=abc\nTop=9999\nHeight=x\nWidth=-5\n");
  // The file stays readable but not writable while the window lives, so the move to (5, 5) cannot
  // be stored and must not cause a failure.
  QFile::setPermissions(File(cPrivPosIni), QFileDevice::ReadOwner);
  {
    std::unique_ptr<TWorkWin> w(TFormBase::Create<TWorkWin>(nullptr));
    EXPECT_EQ(w->size(), QSize(640, 480));
    EXPECT_EQ(w->x(), 320);
    EXPECT_TRUE(ScreenGeometry().Screen.contains(w->geometry()));
    w->move(5, 5);
  }
  QFile::setPermissions(File(cPrivPosIni), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // The damaged text is still there, which shows that nothing was written over it.
  EXPECT_EQ(TIniFile(File(cPrivPosIni)).ReadString("frmWorkWin", "Left", ""), "abc");
}

TEST_F(FormBaseTest, ScaledDesignLargerThanTheDefault) {
  gScaleNum = 150;
  std::unique_ptr<TWorkWin> w(TFormBase::Create<TWorkWin>(nullptr));
  // 640 * 1.5 = 960 and 480 * 1.5 = 720, both still within the work area.
  EXPECT_EQ(w->size(), QSize(960, 720));  // the minimum size applies
}

TEST_F(FormBaseTest, ALayoutOnlyDialogStartsAtItsLayoutsSize) {
  QWidget owner;
  // The owner deletes the dialog, so no smart pointer holds it. The checks are lower bounds
  // because layout margins may add to the box's size.
  TLayoutDlg* d = TFormBase::Create<TLayoutDlg>(&owner);
  EXPECT_GE(d->width(), 420);
  EXPECT_GE(d->height(), 260);
}

TEST_F(FormBaseTest, ModalWidthRule) {
  // A saved width above the design width of 500 is not enough by itself: 640 still gives 500,
  // while 700 is taken. The first pair is spelled out to fix the element type of the list.
  for (auto [saved, expected] : {std::pair{640, 500}, {700, 700}, {400, 500}}) {
    WriteFile(cPrivPosModalIni, QByteArray("[dlgModal]\nWidth=") + QByteArray::number(saved));
    std::unique_ptr<TModalDlg> d(TFormBase::Create<TModalDlg>(nullptr));
    EXPECT_EQ(d->width(), expected) << saved;
    EXPECT_EQ(d->height(), 300);
  }
}

TEST_F(FormBaseTest, ModalDialogSavesItsWidth) {
  // An empty file is enough: saving depends on the file being there, not on an existing section.
  WriteFile(cPrivPosModalIni, "");
  {
    std::unique_ptr<TModalDlg> d(TFormBase::Create<TModalDlg>(nullptr));
    // exec() blocks, so the resize and the reject are queued beforehand and run inside the
    // dialog's own event loop. The width is kept although the dialog is cancelled.
    QTimer::singleShot(0, d.get(), [&] {
      d->resize(555, 300);
      d->reject();
    });
    d->exec();
  }
  EXPECT_EQ(TIniFile(File(cPrivPosModalIni)).ReadInteger("dlgModal", "Width", 0), 555);
}

TEST_F(FormBaseTest, WindowBarFacadeAndFreedNotice) {
  TMainWin main;
  QToolBar bar(&main);
  TStringList list;
  TFormFacade facade(nullptr, &list, &bar);

  TWorkWin* a = facade.GetForm<TWorkWin>(&main, "Пациенты", 3);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->windowTitle(), "Пациенты");
  // The same request again returns the living window instead of building a second one.
  EXPECT_EQ(facade.GetForm<TWorkWin>(&main, "Пациенты", 3), a);
  EXPECT_EQ(FindOwnedForm<TOtherWin>(&main), nullptr);
  a->show();
  EXPECT_EQ(list.Count(), 1);

  // A second window under the same caption shares the entry.
  auto* b = TFormBase::CreateWinBtn<TOtherWin>(&main, &list, &bar, "Пациенты", 4);
  b->show();
  EXPECT_EQ(list.Count(), 1);
  // The name is matched without regard to case: the object is called frmOtherWin.
  EXPECT_TRUE(OwnerHasFormNamed(&main, "FRMOTHERWIN"));
  // The window is found by its class under this owner; the different caption and number do not
  // lead to a new one.
  EXPECT_EQ(facade.GetForm<TOtherWin>(&main, "x", 0), b);

  // Hiding sends no notice; only the caFree call arrives, with its 7. It is delivered at once, as
  // no events are processed before the check.
  a->NotifyMainFormFree(TCloseAction::caHide, 7);
  a->NotifyMainFormFree(TCloseAction::caFree, 7);
  EXPECT_EQ(main.Freed, std::vector<long long>{7});

  // Deleting one window removes the shared entry and its button even though b, under the same
  // caption, is still open.
  delete a;
  EXPECT_EQ(list.Count(), 0);
  for (QToolButton* btn : bar.findChildren<QToolButton*>()) EXPECT_NE(btn->text(), "Пациенты");
  EXPECT_TRUE(CloseOwnedForms(&main));
  EXPECT_FALSE(b->isVisible());
}

TEST_F(FormBaseTest, RefreshIsPosted) {
  TMainWin w;
  struct TRec : QObject {
    int N = 0;
    // The comma expression counts the event and reports it as handled.
    bool event(QEvent* e) override { return e->type() == cWmRefresh ? (++N, true) : QObject::event(e); }
  } rec;
  PostRefresh(&rec);
  // Still 0, because the event waits in the queue until processEvents().
  EXPECT_EQ(rec.N, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(rec.N, 1);
}

TEST_F(FormBaseTest, MaximisedBelowTheMainForm) {
  QWidget mainForm;
  mainForm.resize(800, 100);
  SetMainForm(&mainForm);
  std::unique_ptr<TWorkWin> w(TFormBase::Create<TWorkWin>(nullptr));
  const TMinMaxInfo mm = w->MinMaxInfo();
  // The main form takes the top 100 pixels, which leaves 984 - 100 = 884 for the window.
  EXPECT_EQ(mm.MaxTop, 100);
  EXPECT_EQ(mm.MaxTrackHeight, 884);
  EXPECT_EQ(w->y(), 100);  // fits below the main form
  // The main form is a local object, so the global pointer to it must be cleared before it goes
  // out of scope.
  SetMainForm(nullptr);
}

// Deleting the focused widget of a window moves the focus; the window's
// handlers of focus changes must not run once its destructor has.
TEST_F(FormBaseTest, FocusHandlersDoNotOutliveTheWindow) {
  gFocusCallsAfterDtor = 0;
  gFocusWinGone = false;
  auto* w = new TFocusWin(nullptr);
  w->show();
  w->activateWindow();
  // Focus is given only within an active window; without it the test would pass without testing
  // anything.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  w->Edit->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), w->Edit);
  delete w;
  // Confirms that the flag was raised, so the zero below really covers the time after the
  // destructor.
  EXPECT_TRUE(gFocusWinGone);
  EXPECT_EQ(gFocusCallsAfterDtor, 0);
}

TEST(IndicTest, TextsPercentagesAndCancel) {
  TfrmIndic f;
  EXPECT_EQ(f.StatusText, "Обработка...");
  f.SetMaxValue(3);
  // The position is set back after each new maximum, so the percentage starts again from 0.
  f.SetPosValue(0);
  f.StepIt();
  EXPECT_EQ(f.StatusText, "Обработка... 33%");
  f.StepIt();
  EXPECT_EQ(f.StatusText, "Обработка... 67%");
  f.SetMaxValue(8);
  f.SetPosValue(0);
  f.StepIt();
  EXPECT_EQ(f.StatusText, "Обработка... 12%");  // 12.5 rounds to even
  // The bar moves with the percentage and ends on the maximum.
  f.SetMaxValue(1000);
  f.SetPosValue(0);
  for (int i = 0; i < 1000; ++i) f.StepIt();
  EXPECT_EQ(f.PosValue, 1000);
  EXPECT_EQ(f.ProgressBar->value(), 1000);
  EXPECT_EQ(f.StatusText, "Обработка... 100%");

  // A panel built without Stops offers no "Отмена".
  f.show();
  EXPECT_FALSE(f.btnCancel->isVisible());
  EXPECT_FALSE(f.CancelRequested());

  // With Stops: the click, among the pending events, is seen by the next poll.
  TfrmIndic g(TIndicCancel::Stops);
  g.show();
  ASSERT_TRUE(g.btnCancel->isVisible());
  g.SetMaxValue(1000);
  g.SetPosValue(0);
  int done = 0;
  // The click is queued in the pass with i = 10. The loop step then makes done 11 and the next
  // poll handles the click, so 11 passes are counted. The request stays set for later polls.
  for (int i = 0; i < 1000 && !g.CancelRequested(); ++i, ++done) {
    g.StepIt();
    if (i == 10) QTimer::singleShot(0, g.btnCancel, &QPushButton::click);
  }
  EXPECT_TRUE(g.CancelRequested());
  EXPECT_EQ(done, 11);
}

class TPrmDlg3 : public TfrmRepPrmBase {
  Q_OBJECT
public:
  explicit TPrmDlg3(QWidget* owner) : TfrmRepPrmBase(owner) {
    // The heights add up to 91; the tests expect the dialog to be 34 higher than its frames.
    for (int h : {32, 34, 25}) {
      auto* fr = new QWidget(pnlData);
      fr->setFixedHeight(h);
      pnlData->layout()->addWidget(fr);
    }
  }
  bool Fail = false;
  int Reads = 0;

protected:
  void btnOkClick() override {
    TfrmRepPrmBase::btnOkClick();
    // The base handler decides the result first; parameters are read only once it has accepted.
    if (ModalResult() != QDialog::Accepted) return;
    ++Reads;
    // Thrown after acceptance, so the base has to show the message and keep the dialog open.
    if (Fail) throw Exception("Не задан период!");
  }
};

TEST(RepPrmBaseTest, HeightRuleCheckBoxAndOk) {
  MsgRecorder rec;
  TPrmDlg3 d(nullptr);
  EXPECT_EQ(d.windowTitle(), "Параметры отчета");
  d.SetShowCloseAfterExecute(false);
  d.SetCloseAfterExecute(true);
  d.show();
  // 32 + 34 + 25 = 91, plus 34, gives 125.
  EXPECT_EQ(d.height(), 125);
  EXPECT_FALSE(d.chBxCloseAfterExecute->isVisible());
  d.Fail = true;
  d.btnOk->click();
  EXPECT_TRUE(d.isVisible());  // stays open
  EXPECT_EQ(rec.Last(), "Не задан период!");
  d.Fail = false;
  d.btnOk->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(d.CloseAfterExecute);  // the hidden, unchecked box written back
}

TEST(RepPrmBaseTest, HeightRuleAfterScaling) {
  gScaleNum = 125;
  TPrmDlg3 d(nullptr);
  d.show();
  gScaleNum = 100;
  // Parts are scaled one by one: 32 gives 40, 34 gives 42 (from 42.5) and 25 gives 31, plus the
  // extra 34 as 42. That makes 155, where scaling the total of 125 would give 156.
  EXPECT_EQ(d.height(), 40 + 42 + 31 + 42);
  EXPECT_TRUE(d.chBxCloseAfterExecute->isVisible());
}

TEST(InputBoxTest, ScriptedAnswers) {
  MsgRecorder rec;
  // Answers are used in the order queued; std::nullopt stands for a cancelled box, which must
  // leave the caller's variable as it was.
  rec.QueueInput(QString("R_X"));
  rec.QueueInput(std::nullopt);
  EXPECT_EQ(InputBox("Загрузка данных", "Введите префикс для кода:", "R_"), "R_X");
  QString v = "1";
  EXPECT_FALSE(InputQuery("Расчет даты", "Введите количество дней:", v));
  EXPECT_EQ(v, "1");
  ASSERT_EQ(rec.Inputs().size(), 2u);
  EXPECT_EQ(rec.Inputs()[0].Start, "R_");
  EXPECT_EQ(rec.Inputs()[1].Prompt, "Введите количество дней:");
}

}  // namespace

#include "test_FormBase.moc"
