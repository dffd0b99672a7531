// The blank engine and the hospital-sheet viewer: geometry, red overflow,
// split texts, in-place editing, print arithmetic, printing to an image and
// to PDF, zoom limits.
#include "AppDef.h"
#include "BlankUnit.h"
#include "FakePrinter.h"
#include "ImgTools.h"
#include "MsgRecorder.h"
#include "PrintSetupUnit.h"
#include "VarUtils.h"
#include "ViewHspLst.h"

#include <map>

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Shared set-up for the blank engine's tests: one blank inside a plain widget, with a cell of
// 11.4359 by 15, a form of 596 by 848 units and an origin of (4, 8), the numbers that the expected
// geometry below is worked out from. Fields keeps the order in which boxes were added, so tests
// reach them by index, and a call that adds two or three boxes moves the later indexes on by as
// many.
class BlankTest : public ::testing::Test {
protected:
  QWidget Box;
  TBlank Blank{&Box, QSizeF(11.4359, 15.0), QSizeF(9, 9), QChar('v'), QSize(596, 848), QPoint(4, 8)};
  TCustomField* Last() { return Blank.Fields.back(); }
  TCustomField* At(size_t i) { return Blank.Fields.at(i); }
};

// Ink is any pixel that is not exactly white, so the faintest smoothing counts. The right and
// bottom edges are inclusive, and pixels outside the image are skipped: a rectangle wholly off the
// page reports no ink.
bool InkIn(const QImage& img, const QRect& r) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (img.valid(x, y) && QColor(img.pixel(x, y)) != QColor(Qt::white)) return true;
  return false;
}

TEST_F(BlankTest, GeometryAndScale) {
  TCustomField* f = Blank.AddText(100, 50, 10, "ABC");
  // The origin is added and the width is cells times cell width: 100 + 4, 50 + 8, 10 * 11.4359 =
  // 114.359, rounded to 114.
  EXPECT_EQ(f->geometry(), QRect(104, 58, 114, 15));
  Blank.SetScale(2.0);
  // The scale applies to origin and position together, (100 + 4) * 2 = 208, and the width is
  // rounded after scaling: 228.718 becomes 229, not 2 * 114 = 228.
  EXPECT_EQ(f->geometry(), QRect(208, 116, 229, 30));
  EXPECT_DOUBLE_EQ(f->ScreenCell.width(), 22.8718);
}

TEST_F(BlankTest, SplitTextAndDates) {
  // The 9 is the length of the first part; the remaining 11 letters go to the partner box, placed
  // 0 across and 14 down, so at 403 + 14 = 417.
  Blank.AddSplitText(220, 403, 0, 14, 9, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(At(0)->Text, "ABCDEFGHI");
  EXPECT_EQ(At(1)->Text, "JKLMNOPQRST");
  EXPECT_EQ(At(1)->Y, 417);
  EXPECT_EQ(At(0)->Partner, At(1));
  // A text that fits the first part still adds both boxes, the second one empty. These are fields
  // 2 and 3, so the date that follows starts at index 4.
  Blank.AddSplitText(0, 0, 0, 14, 9, "SHORT");
  EXPECT_EQ(Last()->Text, "");
  Blank.AddDate(192, 87, QDate(2024, 3, 5));
  EXPECT_EQ(At(4)->Text, "05");
  EXPECT_EQ(At(5)->Text, "03");
  EXPECT_EQ(At(6)->Text, "2024");
  EXPECT_EQ(At(6)->X, 192 + 57);
  // The year's partner is the day, so the last box of a date leads back to its first.
  EXPECT_EQ(At(6)->Partner, At(4));
  Blank.AddDate(0, 0, VarNull());
  // A null date still adds its boxes; the year holds four spaces rather than an empty text.
  EXPECT_EQ(Last()->Text, "    ");
}

TEST_F(BlankTest, OverflowIsRedOnScreen) {
  QFont f("Liberation Mono");
  f.setPixelSize(12);
  Blank.Font = f;
  // Thirteen letters in twelve cells overflow by one; the next text fills its twelve cells exactly
  // and must not count as overflow.
  TCustomField* a = Blank.AddText(0, 0, 12, "ABCDEFGHIJKLM");
  TCustomField* b = Blank.AddText(0, 30, 12, "ABCDEFGHIJKL");
  auto redIn = [](const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QColor c(img.pixel(x, y));
        // The thresholds leave room for smoothed letter edges, where red is blended with the
        // background and no pixel need be pure red.
        if (c.red() > 150 && c.green() < 100 && c.blue() < 100) return true;
      }
    return false;
  };
  EXPECT_TRUE(redIn(a->grab().toImage()));
  EXPECT_FALSE(redIn(b->grab().toImage()));
}

TEST_F(BlankTest, TickPairAndTick) {
  Blank.AddTickPair(159, 167, 23, 0, true);
  TCustomField* first = At(0);
  TCustomField* second = At(1);
  EXPECT_EQ(first->Text, "v");
  EXPECT_EQ(second->X, 182);
  first->StartEdit();  // the set box: the tick moves to the partner
  EXPECT_EQ(first->Text, "");
  EXPECT_EQ(second->Text, "v");
  // The first box is empty now, so the same call takes the tick back from the partner. One box of
  // the pair is set after each step, whereas the single tick below can be switched off altogether.
  first->StartEdit();
  EXPECT_EQ(first->Text, "v");
  EXPECT_EQ(second->Text, "");
  TCustomField* t = Blank.AddTick(181, 20, false);
  t->StartEdit();
  EXPECT_EQ(t->Text, "v");
  t->StartEdit();
  EXPECT_EQ(t->Text, "");
}

TEST_F(BlankTest, InPlaceEditing) {
  Box.show();
  Box.activateWindow();
  // The Down key check reads the application's focus widget, which is meaningful only when the
  // window is really active, so the test stops here if it is not.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Box));
  Blank.AddSplitText(10, 10, 0, 14, 5, "abcdefg");
  TCustomField* a = At(0);
  TCustomField* b = At(1);
  a->StartEdit();
  // Starting the edit on one half opens an editor in its partner too; the two are then accepted or
  // dropped together.
  ASSERT_TRUE(a->Edit && b->Edit);
  a->Edit->setText("иван");
  QTest::keyClick(a->Edit, Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), b->Edit.data());
  // Return in the second editor stores both. Texts are put in upper case on storing, even the
  // untouched one: "fg" becomes "FG". The editors are gone afterwards, so a pointer to one must
  // not be kept across this call.
  QTest::keyClick(b->Edit, Qt::Key_Return);
  EXPECT_EQ(a->Text, "ИВАН");
  EXPECT_EQ(b->Text, "FG");
  EXPECT_FALSE(a->Edit);

  a->StartEdit();
  // Shift+Delete in one half empties the partner's editor as well, but only the editors: the
  // Escape that follows leaves the stored text as it was.
  QTest::keyClick(a->Edit, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_TRUE(b->Edit->text().isEmpty());
  QTest::keyClick(a->Edit, Qt::Key_Escape);
  EXPECT_EQ(a->Text, "ИВАН");  // unchanged

  Blank.AddDate(100, 100, VarNull());
  TCustomField* month = At(3);
  // Fields 2, 3 and 4 are the day, month and year. Editing any part is served by one picker that
  // belongs to the day box, which is why it is looked for there and not on the month.
  month->StartEdit();
  TCustomField* day = At(2);
  ASSERT_TRUE(day->Picker);
  EXPECT_EQ(day->ClearButton->toolTip(), "Очистить поле (Shift+F4)");
  day->Picker->setDate(QDate(2023, 12, 1));
  QTest::keyClick(day->Picker, Qt::Key_Return);
  EXPECT_EQ(day->Text, "01");
  EXPECT_EQ(month->Text, "12");
  EXPECT_EQ(At(4)->Text, "2023");
  month->StartEdit();
  QTest::keyClick(day->Picker, Qt::Key_F4, Qt::ShiftModifier);
  QTest::keyClick(day->Picker, Qt::Key_Return);
  // Clearing takes effect on Return, and leaves empty texts, unlike the spaces that AddDate puts
  // into the year for a null date.
  EXPECT_EQ(day->Text, "");
  EXPECT_EQ(At(4)->Text, "");
}

TEST_F(BlankTest, PrintArithmeticAndOverflowPrinted) {
  // Sizes are in tenths of a millimetre. At 600 dpi the 596 units of the form span 210 / 25.4 *
  // 600 = 4960.6 pixels, so x = 100 lands at 832.3, rounded to 832. The screen origin of 4 is not
  // part of it, and the left margin is taken off in pixels.
  Blank.SetBlankSize(2100, 2970);
  Blank.SetPrintShift(0, 0);
  TCustomField* f = Blank.AddText(100, 0, 12, "ABCDEFGHIJKLM");
  TMargins m;
  m.Left = 50;
  Blank.SetMargins(m);
  // ox = 0 - 50; the field starts 832 pixels right of it.
  EXPECT_EQ(Blank.PrintPos(*f, 600, 600).x(), 832 - 50);
  Blank.SetPrintShift(25, 0);
  // A shift of 25 is 2.5 mm: 2.5 / 25.4 * 600 = 59.06, so 59 pixels to the right.
  EXPECT_EQ(Blank.PrintPos(*f, 600, 600).x(), 832 + 59 - 50);

  Blank.SetPrintShift(0, 0);
  Blank.SetMargins(TMargins{});
  QImage page(2100 / 254.0 * 100, 2970 / 254.0 * 100, QImage::Format_RGB32);  // 100 dpi
  page.fill(Qt::white);
  QPainter p(&page);
  Blank.Debug.SetFlag(0, true);
  Blank.Debug.SetFlag(1, true);
  Blank.PaintPage(p, 100, 100, page.rect().adjusted(0, 0, -1, -1));
  p.end();
  QSizeF cell;
  const QPointF at = Blank.PrintPos(*f, 100, 100, &cell);
  // The right edge of the twelve cells. The probe below covers the thirteenth cell less 2 pixels
  // on each side, so that ink at the cell's borders does not count.
  const int fieldEnd = int(at.x() + cell.width() * 12);
  // The 13th character prints beyond the field.
  EXPECT_TRUE(InkIn(page, QRect(fieldEnd + 2, int(at.y()) + 2, int(cell.width()) - 4, int(cell.height()) - 4)));
  EXPECT_EQ(QColor(page.pixel(0, 100)), QColor(Qt::black));  // the debug page frame
}

class ViewerTest : public ::testing::Test {
protected:
  void SetUp() override {
    Fake = std::make_shared<TFakePrinterSystem>();
    // The fake starts with printer 0 and paper 9 selected; the "Laser=9" expected after printing
    // comes from these two.
    Fake->Printers = {TFakePrinterSystem::Make("Laser", 300, 20)};
    Fake->PdfFile = Dir.path() + "/blank.pdf";
    SetPrinterSystem(Fake);
  }
  // The printer system is global, so it is taken back here; otherwise the next test would go on
  // with this one's printer.
  void TearDown() override { SetPrinterSystem(nullptr); }
  // Declared before Fake, so it is destroyed after it and the folder outlasts the fixture's own
  // hold on the PDF writer.
  QTemporaryDir Dir;
  std::shared_ptr<TFakePrinterSystem> Fake;
};

TEST_F(ViewerTest, LayoutsZoomAndPrint) {
  TfrmViewHspLst v;
  THospListData d;
  TfrmViewHspLst::InitHospListData(d);
  EXPECT_FALSE(d.IsMale);
  d.NmbPar = "12345678901";
  d.DtCreate = QDate(2024, 1, 31);
  v.SetHospListData(d);
  v.show();
  ASSERT_TRUE(v.Blank);
  EXPECT_EQ(v.Blank->Fields.size(), 34u + 12u + 11u + 2u + 57u);
  EXPECT_EQ(v.Blank->Fields[2]->X, 283);
  EXPECT_EQ(v.Blank->Fields[2]->Text, "12345678901");
  EXPECT_EQ(v.stScaleProc->text(), "100%");

  // A hundred steps of 5 would pass either limit, so the percentage must stop at 500 and, on the
  // way back, at 10. The blank's scale follows it: 500 / 100 = 5.0.
  for (int i = 0; i < 100; ++i) v.ZoomBy(5);
  EXPECT_EQ(v.Zoom.Percent, 500);
  EXPECT_DOUBLE_EQ(v.Blank->Scale, 5.0);
  for (int i = 0; i < 100; ++i) v.ZoomBy(-5);
  EXPECT_EQ(v.Zoom.Percent, 10);
  EXPECT_EQ(v.stScaleProc->text(), "10%");

  TfmSetupPrinter dlg;
  dlg.SetOffset(10, 20);
  dlg.SetBlankSize(2100, 2970);
  dlg.show();
  // The dialog is finished through its own button without a modal loop, and only then handed to
  // PrintWith.
  dlg.btPrint->click();
  v.PrintWith(dlg);
  EXPECT_EQ(Fake->Jobs, 1);
  // The fake's EndDoc does nothing and the writer stays alive, so it is destroyed here to have the
  // file closed before its size is read.
  Fake->Pdf.reset();
  EXPECT_GT(QFileInfo(Fake->PdfFile).size(), 1000);
  EXPECT_EQ(gPrivVar->BlankPrintOrgY, 20);
  EXPECT_EQ(gPrivVar->HspLstPrinterLst, QStringList{"Laser=9"});
}

TEST_F(ViewerTest, ReferralAndHiddenPair) {
  TfrmViewHspLst r;
  r.SetKind(TfrmViewHspLst::kPrsDir);
  r.show();
  EXPECT_EQ(r.Blank->Fields.size(), 24u);  // 22 texts and a pair
  EXPECT_EQ(r.Blank->Fields[1]->X, 252);

  TfrmViewHspLst h;
  h.SetTickPairHidden(true);
  h.show();
  // The full sheet has 34 + 12 + 11 + 2 + 57 = 116 fields; hiding the pair drops its two boxes and
  // leaves 114.
  EXPECT_EQ(h.Blank->Fields.size(), 114u);
}

// Every field of the sick-leave record has exactly one row of its kind, and
// a value set in the record appears in that row's box.
TEST_F(ViewerTest, EveryNamedFieldPrintsOnItsOwnRow) {
  std::map<std::string, int> used;
  for (const TBlankRow& r : HospListLayout()) {
    // Rows that name no field have nothing in the record to match.
    if (!r.Field) continue;
    const THospListMember* m = FindHospListMember(r.Field);
    ASSERT_NE(m, nullptr) << r.Field;
    ++used[r.Field];
    const bool flag = r.Kind == 'K' || r.Kind == 'P', text = r.Kind == 'T' || r.Kind == 'S';
    EXPECT_EQ(m->Flag != nullptr, flag) << r.Field;
    EXPECT_EQ(m->Text != nullptr, text) << r.Field;
    EXPECT_EQ(m->Date != nullptr, r.Kind == 'D') << r.Field;
  }
  // The loop above catches a row whose name is unknown; this one catches the opposite. Looking up
  // a name no row used creates a count of 0, which fails just as a count of 2 does.
  for (const THospListMember& m : HospListMembers()) EXPECT_EQ(used[m.Name], 1) << m.Name;

  TfrmViewHspLst v;
  THospListData d;
  d.Surname = "ПЕТРОВ";
  d.NmbNext = "123456789012";
  d.IsJobEmpl = true;
  d.IsMale = true;
  v.SetHospListData(d);
  v.show();
  // Looks a box up by its unscaled place on the form, so moving a row in the layout means changing
  // the coordinates here. Gives null when no box starts exactly there.
  auto at = [&v](int x, int y) -> TCustomField* {
    for (const auto& f : v.Blank->Fields)
      if (f && f->X == x && f->Y == y) return f.get();
    return nullptr;
  };
  ASSERT_TRUE(at(40, 140) && at(40, 795) && at(160, 253) && at(159, 167) && at(182, 167));
  EXPECT_EQ(at(40, 140)->Text, "ПЕТРОВ");
  EXPECT_EQ(at(40, 795)->Text, "123456789012");
  EXPECT_FALSE(at(160, 253)->Text.isEmpty());
  EXPECT_TRUE(at(100, 253)->Text.isEmpty());
  EXPECT_FALSE(at(159, 167)->Text.isEmpty());  // the first box of the pair: male
  EXPECT_TRUE(at(182, 167)->Text.isEmpty());
}

// BeginDoc gives null here, and Print has to turn that into false and one message box. The
// recorder is created before the call so that the message is caught.
TEST_F(ViewerTest, PrinterThatRefuses) {
  Fake->Printers[0].Refuses = true;
  MsgRecorder rec;
  QWidget box;
  TBlank b(&box, QSizeF(10, 10), QSizeF(9, 9), 'v', QSize(596, 848), QPoint());
  b.AddText(0, 0, 3, "ABC");
  EXPECT_FALSE(b.Print());
  EXPECT_EQ(rec.Boxes().size(), 1u);
}

TEST(ImgToolsTest, ScaleImage) {
  QLabel l;
  QPixmap pm(200, 100);
  pm.fill(Qt::gray);
  TImgZoom z;
  ScaleImage(&l, pm, 150, z);
  EXPECT_EQ(z.Current, QSize(300, 150));
  EXPECT_EQ(z.Percent, 150);
  EXPECT_EQ(l.size(), QSize(300, 150));
  // A percentage of -1 and, below, an empty pixmap must leave the stored zoom as it was.
  ScaleImage(&l, pm, -1, z);
  EXPECT_EQ(z.Percent, 150);
  ScaleImage(&l, QPixmap(), 50, z);
  EXPECT_EQ(z.Percent, 150);
}

}  // namespace

namespace {

TEST_F(ViewerTest, WheelScrollsTenUnits) {
  TfrmViewHspLst v;
  v.resize(400, 300);
  v.show();
  // At 150% the form is 894 by 1272 in a window of 400 by 300. Both bars need a range, since a bar
  // without one stays at 0 whatever the wheel does.
  v.ZoomBy(50);  // larger than the box both ways
  QScrollBar* vb = v.ScrollBox->verticalScrollBar();
  QScrollBar* hb = v.ScrollBox->horizontalScrollBar();
  const QPointF at(50, 50);
  auto wheel = [&](Qt::KeyboardModifiers mods) {
    // One wheel notch down, -120 in angle units, with no pixel delta. It is sent straight to the
    // viewport, so the bars have moved when the call returns.
    QWheelEvent e(at, v.ScrollBox->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                  Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(v.ScrollBox->viewport(), &e);
  };
  wheel(Qt::NoModifier);
  EXPECT_EQ(vb->value(), 10);
  EXPECT_EQ(hb->value(), 0);
  wheel(Qt::ShiftModifier);
  EXPECT_EQ(hb->value(), 10);
}

}  // namespace
