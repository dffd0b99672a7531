// The image list, the small controls and dialogs, and the grid proportions.
#include "AppType.h"
#include "CheckListBox.h"
#include "DMImage.h"
#include "DTools2Win.h"
#include "Exceptions.h"
#include "MemoEdit.h"
#include "MsgRecorder.h"
#include "RepPrmCheckLst.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "AppScale.h"
#include "ButtonExt.h"
#include "DBNavigatorExt.h"
#include "DBTextExt.h"
#include "EditExt.h"
#include "HelpViewer.h"
#include "PrmBase.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Indexes come from the place in the list of names, from APPLY at 0 to WRITE at 57, and the lookup
// is case-sensitive: "apply" gives -1. The second load replaces the pictures instead of adding to
// them, so the count stays 58.
TEST(DMImageTest, NamesIndicesAndMissingPictures) {
  TDtMdImage m;
  m.LoadImages();
  EXPECT_EQ(m.ImageLst.Count(), 58);
  EXPECT_EQ(m.IndexOfImage("WRITE"), 57);
  EXPECT_EQ(m.IndexOfImage("APPLY"), 0);
  EXPECT_EQ(m.IndexOfImage("apply"), -1);
  // A picture that is missing keeps its index.
  MsgRecorder rec;
  // The loader passed in gives an empty image for one name only. That must cost a message, not an
  // entry: a dropped entry would shift the index of each picture after it.
  m.LoadImages([](const QString& n) { return n == "CARD" ? QImage() : ImageResource(n); });
  EXPECT_EQ(m.ImageLst.Count(), 58);
  EXPECT_EQ(rec.Last(), "Ошибка при загрузке изображения 'CARD'");
}

// Every image name shows a real picture: the theme's icon of the
// freedesktop name mapped to it (the installed theme has one for each), or,
// for the few the standard has no icon for, a sign of our own; never the
// two-letter square. Names and indexes stay.
TEST(DMImageTest, EveryNameTakesItsThemeIconOrItsOwnSign) {
  // The theme has to be set before the first picture is asked for, since the lookups below go to
  // the current theme.
  SetProgramIconTheme();
  ASSERT_EQ(QIcon::themeName(), QLatin1String(cProgramIconTheme));
  // Compared as a list, so these names must stand in the order in which ImageNameList gives them.
  const QStringList drawn = {"CHECKPARTIAL", "CHECKREADONLY", "CHEMICAL", "FIRSTAID", "SPACE", "UNCHECKREADONLY"};
  QStringList ownOnly;
  for (const QString& name : TDtMdImage::ImageNameList()) {
    SCOPED_TRACE(name.toStdString());
    const QImage img = ImageResource(name);
    ASSERT_EQ(img.size(), QSize(16, 16));
    const QStringList icons = ThemeIconCandidates(name);
    if (icons.isEmpty()) {
      ownOnly << name;
      continue;
    }
    // Candidates are tried in order and the first one the theme has wins, so their order decides
    // which picture is expected.
    QString found;
    for (const QString& icon : icons)
      if (found.isEmpty() && QIcon::hasThemeIcon(icon)) found = icon;
    ASSERT_FALSE(found.isEmpty()) << icons.join(", ").toStdString();
    // Images of different formats do not compare equal, so the theme's picture is brought to
    // ARGB32 first.
    EXPECT_EQ(img, QIcon::fromTheme(found).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32));
  }
  EXPECT_EQ(ownOnly, drawn);
  // The own signs draw something, except the empty picture.
  for (const QString& name : drawn) {
    const QImage img = ImageResource(name);
    int inked = 0;
    // Counts the pixels that are not fully transparent; the colour does not matter.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) inked += qAlpha(img.pixel(x, y)) > 0;
    EXPECT_EQ(inked > 0, name != "SPACE") << name.toStdString();
  }
  // The disabled look of a theme picture: the same picture beside its grey copy.
  const QImage pair = DisabledGlyphPair(ImageResource("REFRESH"));
  ASSERT_EQ(pair.size(), QSize(32, 16));
  EXPECT_EQ(pair.copy(0, 0, 16, 16), ImageResource("REFRESH"));
}

TEST(DMImageTest, ResizeCentresThePictures) {
  // Percentage, expected cell and offset of the picture in it. At 125% the cell is 16 * 1.25 + 1 =
  // 21 and the offset (21 - 16) / 2 = 2, rounded down; at 150% they are 25 and 4.
  for (auto [num, cell, off] : {std::tuple{125, 21, 2}, {150, 25, 4}}) {
    TImageList list;
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    list.Add(red, clFuchsia);
    TDtMdImage::ResizeImageList(list, num, 100);
    EXPECT_EQ(list.Width(), cell);
    const QImage& img = list.Image(0);
    EXPECT_EQ(img.size(), QSize(cell, cell));
    // The pixel just before the offset is clear, while the offset and the one 15 further on are
    // red: the picture keeps its 16 pixels and only the cell around it grows.
    EXPECT_EQ(qAlpha(img.pixel(off - 1, off - 1)), 0);
    EXPECT_EQ(QColor(img.pixel(off, off)), QColor(Qt::red));
    EXPECT_EQ(QColor(img.pixel(off + 15, off + 15)), QColor(Qt::red));
  }
}

TEST(DMImageTest, DisabledGlyph) {
  QImage g(16, 16, QImage::Format_ARGB32);
  g.fill(QColor(30, 60, 90));
  const QImage pair = DisabledGlyphPair(g);
  ASSERT_EQ(pair.size(), QSize(32, 16));
  // The left half keeps the colours and the right half, from x = 16, is the grey copy. The average
  // is halved and raised by 128, so greys run from 128 for black to 255 for white.
  EXPECT_EQ(QColor(pair.pixel(0, 0)), QColor(30, 60, 90));
  EXPECT_EQ(QColor(pair.pixel(16, 0)), QColor(158, 158, 158));  // 180 / 3 / 2 + 128
  // Only a null image comes back for a glyph that is already 32 wide, so callers have to expect
  // one.
  EXPECT_TRUE(DisabledGlyphPair(QImage(32, 16, QImage::Format_ARGB32)).isNull());
}

TEST(ChLstBoxTest, TextSearchAndFindNext) {
  TframeChLstBox f;
  for (const char* n : {"Петров", "Иванов", "Иваненко"}) f.chLstBox->AddItem(n);
  f.spBtnTextSearch->click();
  EXPECT_TRUE(f.spBtnFindTextNext->isEnabled());
  // Setting the text is enough to start the search. It ignores case and looks inside the names:
  // "ив" skips the first item and finds "Иванов" at 1.
  f.edTextSearch->setText("ив");
  EXPECT_EQ(f.chLstBox->ItemIndex(), 1);
  f.spBtnFindTextNext->click();
  EXPECT_EQ(f.chLstBox->ItemIndex(), 2);
  f.spBtnFindTextNext->click();
  // Nothing matches below item 2, so the selection stays; the search does not wrap round to the
  // top.
  EXPECT_EQ(f.chLstBox->ItemIndex(), 2);
  // From a match on the first item, "Найти далее" goes on below it.
  f.edTextSearch->setText("ов");
  // A changed text searches from the top again, not from the current item 2, and matches the end
  // of "Петров".
  EXPECT_EQ(f.chLstBox->ItemIndex(), 0);
  f.spBtnFindTextNext->click();
  EXPECT_EQ(f.chLstBox->ItemIndex(), 1);
  f.spBtnCheckAll->click();
  EXPECT_EQ(f.CheckedCount(), 3);
  f.spBtnUnCheckAll->click();
  EXPECT_EQ(f.CheckedCount(), 0);
}

class RepPrmCheckLstTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Ids 5, 7 and 9 stand at indexes 0, 1 and 2. The dialogs get a pointer to this list, which as
    // a member of the fixture outlives them.
    for (int id : {5, 7, 9}) Items.AddObject(QString("Отделение %1").arg(id), new TCdVar(id));
  }
  TStringList Items{true};
};

TEST_F(RepPrmCheckLstTest, AllCheckedGivesMinusOneUnlessExplicit) {
  // With all items ticked the answer is the short form "-1", unless the caller asks for explicit
  // ids and gets "5, 7, 9". The same "-1" given as input ticks all three.
  for (auto [isExplicit, expected] : {std::pair{false, "-1"}, {true, "5, 7, 9"}}) {
    TfrmRepPrmCheckLst d;
    d.SetValueName("Отделение");
    d.SetItems(&Items);
    d.SetIdSet("-1");
    d.SetIsAllExplicit(isExplicit);
    d.show();
    EXPECT_EQ(d.frameChLstBox->lblHead->text(), "Отделение:");
    EXPECT_EQ(d.frameChLstBox->CheckedCount(), 3);
    d.btnOk->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.IdSet, expected);
  }
}

TEST_F(RepPrmCheckLstTest, ListRequiredAndComposite) {
  MsgRecorder rec;
  TfrmRepPrmCheckLst d;
  EXPECT_EQ(d.windowTitle(), "Параметры");
  EXPECT_FALSE(d.frameChLstBox->spBtnFilter->isEnabled());
  d.SetValueName("Отделение");
  d.SetItems(&Items);
  // The spaces and the order of the ids do not matter: items 2 and 0 are ticked. Unticking index 2
  // below removes id 9 and leaves "5".
  d.SetIdSet(" 9, 5");
  d.SetIsComposite(true);
  d.show();
  EXPECT_TRUE(d.chBxCompositeReport->isChecked());
  d.frameChLstBox->chLstBox->SetChecked(2, false);
  d.chBxCompositeReport->setChecked(false);
  d.btnOk->click();
  EXPECT_EQ(d.IdSet, "5");
  EXPECT_FALSE(d.IsComposite);

  d.show();
  d.frameChLstBox->spBtnUnCheckAll->click();
  d.btnOk->click();
  // With nothing ticked, OK is refused: the dialog stays open and the message names the value set
  // by SetValueName.
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(rec.Last(), "Не выбрано значение: Отделение!");
}

TEST(CheckListBoxTest, ItemKindsAndBadEntries) {
  TCheckListBox box;
  TChLstBxItm a, b;
  a.Id = 3;
  b.Id = 4;
  // Both kinds of item object can sit in one list. One without a value is written as NULL among
  // the ids.
  TCdVar n;  // Null value
  box.AddItem("a", &a);
  box.AddItem("b", &b);
  box.AddItem("n", &n);
  CheckChLstBxItemsByCsv(&box, "4");
  EXPECT_EQ(GetChLstBxCheckedIds(&box, false), "4");
  box.CheckAll(true);
  // The second argument asks for explicit ids, so a fully ticked list is spelled out in list
  // order.
  EXPECT_EQ(GetChLstBxCheckedIds(&box, true), "3, 4, NULL");
  // An entry that is not a number raises the error instead of being skipped.
  EXPECT_THROW(CheckChLstBxItemsByCsv(&box, "x"), EConvertError);
  TCheckListBox empty;
  // An empty list has nothing unticked either, yet it must give an empty text and not the "-1"
  // that stands for all.
  EXPECT_EQ(GetChLstBxCheckedIds(&empty, false), "");
}

TEST(GridColWidthsTest, ProportionsFollowTheWidth) {
  QStandardItemModel model(1, 5);
  QTableView grid;
  grid.setModel(&model);
  // Lowers the header's minimum section size, so that the style's own minimum cannot override the
  // widths under test.
  grid.horizontalHeader()->setMinimumSectionSize(1);
  for (int i = 0; i < 5; ++i) grid.setColumnWidth(i, 100);
  grid.resize(533, 200);
  TColWidths* list = nullptr;
  int saved = 0;
  // Save creates the list through the reference and notes the grid's width at that moment; Scale
  // needs both, so the order is Save, resize, Scale.
  GridColWidthsSave(&grid, list, saved);
  EXPECT_EQ(saved, 533);
  grid.resize(1028, 200);
  GridColWidthsScale(&grid, list, saved);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(grid.columnWidth(i), 200);
  GridColWidthsFree(list);
  // Free also sets the caller's pointer to null, which is what makes the late Scale call below
  // harmless.
  EXPECT_EQ(list, nullptr);
  GridColWidthsScale(&grid, list, saved);  // nothing without a list
}

TEST(KbdLangTest, Names) {
  EXPECT_EQ(KbdLangName(1049), "Ru");
  EXPECT_EQ(KbdLangName(1033), "En");
  // An id with no short name gives an empty text rather than an error.
  EXPECT_EQ(KbdLangName(1058), "");
}

TEST(MemoEditTest, LoadOkAndClear) {
  QTemporaryDir dir;
  const QString file = dir.path() + "/a.txt";
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("строка 1\nстрока 2\n");
  // Closed before loading, so that the buffered text has reached the disk.
  f.close();
  TfrmMemoEdit d;
  d.SetMemoText("старое");
  d.show();
  EXPECT_EQ(d.memEdit->toPlainText(), "старое");
  d.LoadFromFile(file);
  // Loading replaces the old text, and the line break at the end of the file does not become an
  // empty third line.
  EXPECT_EQ(d.memEdit->toPlainText(), "строка 1\nстрока 2");
  d.btnOk->click();
  // MemoText is the dialog's result and is read after OK; memEdit holds the text while it is being
  // edited.
  EXPECT_EQ(d.MemoText, "строка 1\nстрока 2");
  d.btnClear->click();
  EXPECT_TRUE(d.memEdit->toPlainText().isEmpty());
  MsgRecorder rec;
  d.LoadFromFile(dir.path() + "/none.txt");
  EXPECT_EQ(rec.Boxes().size(), 1u);
}

TEST(SpeedButtonExtTest, PaintsBothStyles) {
  TSpeedButtonExt b;
  b.resize(40, 22);
  b.setAutoRaise(true);
  for (auto s : {TSpeedButtonStyle::bsNormal, TSpeedButtonStyle::bsDropDown}) {
    b.SetStyle(s);
    const QImage img = b.grab().toImage();
    EXPECT_FALSE(img.isNull());
    if (s == TSpeedButtonStyle::bsDropDown) {
      // The probe is at (29, 11): the drop-down strip takes the last 14 of the 40 pixels and so
      // starts at 26, and the point 3 further in at mid-height must be on the black arrow.
      EXPECT_EQ(QColor(img.pixel(40 - 14 + 3, 22 / 2 - 1 + 1)), QColor(Qt::black));
    }
  }
}

}  // namespace

namespace {

TEST(SmallControlsTest, DBTextExtEditExtNavigator) {
  TDBTextExt l;
  l.resize(60, 20);
  QString value = "Очень длинный текст поля для метки";
  // The label gets a function, not a text, and asks it for the value. It captures the local by
  // reference, so value has to live as long as the label uses it.
  l.SetField([&] { return value; });
  // Without the ellipsis option the text is given in full although it is wider than 60 pixels.
  EXPECT_EQ(l.DrawnText(60), value);
  l.SetEndEllipsis(true);
  EXPECT_TRUE(l.DrawnText(60).endsWith(QChar(0x2026)));
  l.SetCreateHint(true);
  // Grabbing makes the label paint itself, and the hint is checked after that. It holds the full
  // value, not the shortened one.
  l.grab();
  EXPECT_EQ(l.toolTip(), value);

  TEditExt e;
  EXPECT_EQ(e.Alignment(), TEditAlign::eaLeft);
  e.SetAlignment(TEditAlign::eaRight);
  EXPECT_TRUE(e.alignment() & Qt::AlignRight);

  AppTypeInitialize();
  TDBNavigatorExt n;
  std::vector<int> clicked;
  QObject::connect(&n, &TDBNavigatorExt::ButtonClicked, [&](int b) { clicked.push_back(b); });
  // One click must give one signal carrying the button's own id; no data set is attached here.
  n.Button(TDBNavigatorExt::nbPost)->click();
  EXPECT_EQ(clicked, std::vector<int>{TDBNavigatorExt::nbPost});
  EXPECT_FALSE(n.Button(TDBNavigatorExt::nbFirst)->toolTip().isEmpty());
  EXPECT_FALSE(n.grab().isNull());
}

TEST(RepPrmCheckLstAutoTest, PostedEnterConfirms) {
  TStringList items(true);
  items.AddObject("А", new TObjVar(1));
  items.AddObject("Б", new TObjVar(2));
  TfrmRepPrmCheckLst d;
  d.SetValueName("Значение");
  d.SetItems(&items);
  d.SetIdSet("2");
  // The key press is posted before exec and waits in the queue until the dialog's own loop
  // delivers it. A step written after exec would not run until the dialog had closed.
  QCoreApplication::postEvent(&d, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
  EXPECT_EQ(d.exec(), QDialog::Accepted);
  EXPECT_EQ(d.IdSet, "2");
}

TEST(PrmBaseTest, OkCancelHelp) {
  // Starts at -1 so that a handler that was not called cannot pass for one called with 77.
  int asked = -1;
  SetAppHelpHandler([&](unsigned, qintptr data, bool&) {
    asked = int(data);
    return true;
  });
  TfrmPrmBase d;
  d.SetHelpContext(77);
  d.show();
  d.btnHelp->click();
  EXPECT_EQ(asked, 77);
  d.btnOk->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  d.show();
  d.btnCancel->click();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  // The handler refers to the local variable asked, so it has to be removed before the test
  // returns.
  SetAppHelpHandler(nullptr);
}

TEST(ScaleChildrenTest, PlacedControlsAndColumnsGrow) {
  // The scale is global and read when ScaleForm runs, so it is set just for that call. It goes
  // back to 100 before the checks, and a failed check cannot leave it changed for later tests.
  gScaleNum = 150;
  QWidget form;
  form.resize(400, 300);
  auto* edit = new QLineEdit(&form);
  edit->setGeometry(10, 20, 100, 20);
  QStandardItemModel model(1, 2);
  auto* grid = new QTableView(&form);
  grid->setModel(&model);
  grid->setGeometry(10, 50, 300, 200);
  grid->setColumnWidth(0, 80);
  ScaleForm(&form, 0);
  gScaleNum = 100;
  // Position and size both grow by 150 / 100: 10, 20, 100, 20 become 15, 30, 150, 30. The grid's
  // column goes from 80 to 120 and the form itself from 400 by 300 to 600 by 450.
  EXPECT_EQ(edit->geometry(), QRect(15, 30, 150, 30));
  EXPECT_EQ(grid->columnWidth(0), 120);
  EXPECT_EQ(form.size(), QSize(600, 450));
}

}  // namespace
