// Paper formats, remembered papers, margins and the printer setup dialog
// over fake printers.
#include "FakePrinter.h"
#include "Exceptions.h"
#include "PrintSetupUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// Runs the printer settings object and the setup dialog against a fake printer system that SetUp
// installs before each test. The TPrnDetermination or TfmSetupPrinter under test is built inside
// the test body, after that installation, and so works on the fakes. Tests reach the same fakes
// through the shared pointer, to remove papers or printers beforehand or to compute expected
// margins. TearDown puts a null system back, so nothing carries over to the next test.
class PrinterTest : public ::testing::Test {
protected:
  void SetUp() override {
    Fake = std::make_shared<TFakePrinterSystem>();
    Fake->Printers = {TFakePrinterSystem::Make("Laser", 600, 100),
                      TFakePrinterSystem::Make("Ink", 300, 30),
                      TFakePrinterSystem::Make("Matrix", 180, 18)};
    // Fanfold comes first and A4 second, so a fall back to the first paper gives code 39 and
    // cannot be mistaken for a real match on 9. Sizes are in tenths of a millimetre: 2100 is 210
    // mm.
    Fake->Printers[2].Papers = {{"Fanfold", 39, QSize(3778, 2794)}, {"A4", 9, QSize(2100, 2970)}};
    SetPrinterSystem(Fake);
  }
  void TearDown() override { SetPrinterSystem(nullptr); }
  std::shared_ptr<TFakePrinterSystem> Fake;
};

TEST_F(PrinterTest, PaperFormatsList) {
  TPaperFormats f;
  EXPECT_EQ(f.IndexOfCode(9), -1);
  f.Add(QString(70, 'x'), 9, QSize(2100, 2970));
  f.Add("A5", 11, QSize(1480, 2100));
  EXPECT_EQ(f.Get(0).Name.size(), 64);
  EXPECT_EQ(f.IndexOfCode(11), 1);
  // Code 8 was never added, yet the answer is 0, the first paper; -1 comes back from the empty
  // list above. An index of 0 alone therefore does not prove that the code was found.
  EXPECT_EQ(f.IndexOfCode(8), 0);
  EXPECT_EQ(f.NameList().size(), 2);
  EXPECT_EQ(f.CodeAt(1), 11);
}

TEST_F(PrinterTest, SettingsListAndRememberedPapers) {
  TPrnDetermination d;
  EXPECT_EQ(d.SettingsToList(), QStringList{"Laser=9"});
  // Two of the four entries survive: "bad line" has no code and the code of "Ink=x" is not a
  // number, so both are dropped, while an unknown printer name alone does not drop an entry.
  d.SettingsFromList({"Gone=8", "Matrix=39", "bad line", "Ink=x"});
  ASSERT_EQ(d.Settings.size(), 2u);
  EXPECT_EQ(d.Settings[0].PrinterIndex, 0);  // an unknown printer maps to 0
  EXPECT_EQ(d.Settings[1].PrinterIndex, 2);
  d.SettingsFromList({});
  EXPECT_EQ(d.SettingsToList(), QStringList{"Laser=9"});

  // An unknown code selects and remembers the first paper.
  EXPECT_EQ(d.SelectPrinter(2), 2);
  EXPECT_EQ(d.PaperFormats.Count(), 2);
  EXPECT_EQ(d.SelectPaper(8), 0);
  // The remembered code is that of the paper really selected, 39, not the requested 8.
  EXPECT_EQ(d.SavedPaper(), 39);
  EXPECT_EQ(d.SelectPrinter(-1), -1);

  // Each pair is a printer index and a paper code. MoveToFront takes the printer index, 2, not the
  // position in the list, which is 1 here, and it keeps code 8 although Matrix has no such paper.
  d.Settings = {{0, 9}, {2, 8}};
  d.MoveToFront(2);
  EXPECT_EQ(d.SettingsToList(), (QStringList{"Matrix=8", "Laser=9"}));
}

TEST_F(PrinterTest, PrinterWithoutFormatsKeepsTheList) {
  Fake->Printers[1].Papers.clear();
  TPrnDetermination d;
  d.SelectPrinter(1);
  EXPECT_EQ(d.PaperFormats.Count(), 3);  // Laser's
}

TEST_F(PrinterTest, MarginsAndAreas) {
  TPrnDetermination d;
  const TMargins m = d.GetMargins();
  EXPECT_EQ(m.Left, 100);
  // The right margin is what remains of the physical width after the printable width and the left
  // margin of 100 dots.
  EXPECT_EQ(m.Right, Fake->Printers[0].Metrics.Physical.width() - Fake->Printers[0].Metrics.Printable.width() - 100);
  // Dots become millimetres through the resolution: 100 dots at 600 per inch are about 4.23 mm.
  EXPECT_NEAR(m.LeftMm, 100 / 600.0 * 25.4, 1e-9);
  int w, h;
  double wmm, hmm;
  d.GetPrintArea(w, h, wmm, hmm);
  EXPECT_EQ(w, Fake->Printers[0].Metrics.Printable.width());
  EXPECT_NEAR(wmm, w / 600.0 * 25.4, 1e-9);
  EXPECT_EQ(d.GetPhysicalSizeMm(), QSize(210, 297));
}

TEST_F(PrinterTest, NoPrinters) {
  Fake->Printers.clear();
  TPrnDetermination d;
  EXPECT_EQ(d.PrinterIndexByName("Laser"), -1);
  EXPECT_EQ(d.SelectPaper(9), -1);
  TfmSetupPrinter dlg;
  dlg.show();  // no crash, empty lists
  EXPECT_EQ(dlg.cmbBxPrinters->count(), 0);
}

TEST_F(PrinterTest, SetupDialogFlow) {
  TfmSetupPrinter dlg;
  // The first entry decides what the dialog opens with, Matrix and A4; the Laser entry waits until
  // that printer is chosen.
  dlg.Determination->SettingsFromList({"Matrix=9", "Laser=11"});
  dlg.SetOffset(25, 40);
  dlg.SetBlankSize(2100, 2970);
  dlg.show();
  EXPECT_EQ(dlg.cmbBxPrinters->currentText(), "Matrix");
  EXPECT_EQ(dlg.cmbBxPaperFormat->currentText(), "A4");
  EXPECT_EQ(dlg.stHorOffs->text(), "2.5");
  EXPECT_EQ(dlg.edBlankSizeX->text(), "210.0");
  EXPECT_EQ(dlg.stOrientation->text(), "Книжная");
  EXPECT_EQ(dlg.stInfo[2]->text().left(16), "Область печати: ");
  EXPECT_FALSE(dlg.gbBlankSize->isEnabled());
  EXPECT_EQ(dlg.height(), 511);

  dlg.chBxDebugMode->setChecked(true);
  EXPECT_EQ(dlg.height(), 560);
  EXPECT_TRUE(dlg.Debug->Flag(0));
  dlg.edBlankSizeY->setText("148.26");
  // setText does not emit editingFinished, so the test emits it to have the text taken over:
  // 148.26 mm is 1482.6 tenths, stored as 1483 and shown as 148.3.
  Q_EMIT dlg.edBlankSizeY->editingFinished();
  EXPECT_EQ(dlg.BlankSize.height(), 1483);
  EXPECT_EQ(dlg.edBlankSizeY->text(), "148.3");
  dlg.edBlankSizeX->setText("abc");
  // The handler is called directly, so that its exception reaches this assertion instead of
  // passing through Qt's signal delivery.
  EXPECT_THROW(dlg.BlankSizeEdited(dlg.edBlankSizeX, true), EConvertError);
  EXPECT_EQ(dlg.BlankSize.width(), 2100);  // the previous value stays
  dlg.chBxPrintRectCell->setChecked(false);

  // Choose Laser: its remembered paper A5 is selected.
  dlg.cmbBxPrinters->setCurrentIndex(0);
  // A change of index from code does not emit activated, which Qt keeps for a choice by the user.
  Q_EMIT dlg.cmbBxPrinters->activated(0);
  EXPECT_EQ(dlg.cmbBxPaperFormat->currentText(), "A5");
  dlg.btPrint->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(dlg.Debug->Flag(1));
  EXPECT_FALSE(dlg.Debug->Flag(2));
  // The chosen printer now leads the list, and the Matrix entry keeps its paper.
  EXPECT_EQ(dlg.Determination->SettingsToList(), (QStringList{"Laser=11", "Matrix=9"}));
}

}  // namespace

namespace {

TEST_F(PrinterTest, VerticalShiftCountsTheOtherWay) {
  TfmSetupPrinter dlg;
  dlg.SetOffset(10, 10);
  dlg.show();
  // Both offsets start at 10 tenths; one step up takes the horizontal one to 11 and the vertical
  // one to 9, shown as 0.9.
  dlg.upVer->stepUp();
  dlg.upHor->stepUp();
  EXPECT_EQ(dlg.Offset, QPoint(11, 9));
  EXPECT_EQ(dlg.stVerOffs->text(), "0.9");
}

// The Qt printers of the machine: with none installed, a print shows the
// message and nothing breaks.
TEST(QtPrinterTest, MachinePrinters) {
  SetPrinterSystem(MakeQtPrinterSystem());
  TPrnDetermination d;
  if (!d.PrinterNames.isEmpty()) {
    // GTEST_SKIP returns from the test at once, and there is no fixture to clean up, so the system
    // is reset before it.
    SetPrinterSystem(nullptr);
    GTEST_SKIP() << "printers are installed here";
  }
  EXPECT_EQ(d.CurrentPrinter(), -1);
  EXPECT_EQ(d.SelectPaper(9), -1);
  QString error;
  EXPECT_EQ(Printer().BeginDoc("x", error), nullptr);
  EXPECT_FALSE(error.isEmpty());
  SetPrinterSystem(nullptr);
}

}  // namespace
