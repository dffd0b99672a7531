/*
 * Lays out the printer dialog and keeps its widgets in step with Determination, Debug, Offset and
 * BlankSize. Showing it pushes the stored values into the widgets and selects the remembered
 * printer and paper. After that a choice goes to Determination first, and the labels are then read
 * back from the printer. Printer and paper choices act on the shared printer at once, even if the
 * dialog is cancelled later, while the frame flags and the order of the settings are stored only
 * by the print button.
 */
#include "PrintSetupUnit.h"

#include "AppHandlers.h"
#include "ConvText.h"
#include "Exceptions.h"
#include "VarUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace {

QString Fix(double v, int decimals) { return QString::number(v, 'f', decimals); }

// Shows tenths of a millimetre as millimetres: 125 gives "12.5". The divisor is 10.0 because an
// integer division would lose the fraction.
QString TenthsText(int tenths) { return Fix(tenths / 10.0, 1); }

// The vertical shift's up-down counts the other way: its up arrow lowers
// the value (the printed area moves up).
class TReversedSpinBox : public QSpinBox {
public:
  using QSpinBox::QSpinBox;
  // The arrows, the arrow keys and the wheel all step through here, so they are all reversed: one
  // step up takes 30 to 29.
  void stepBy(int steps) override { QSpinBox::stepBy(-steps); }

protected:
  // The enabled arrows must be swapped along with stepBy. At 0 the base class allows only a step
  // up, but here it is the down arrow that raises the value; without the swap that arrow would be
  // disabled and the value could not leave 0 by the arrows.
  StepEnabled stepEnabled() const override {
    const StepEnabled e = QSpinBox::stepEnabled();
    StepEnabled r;
    if (e & StepUpEnabled) r |= StepDownEnabled;
    if (e & StepDownEnabled) r |= StepUpEnabled;
    return r;
  }
};

}  // namespace

// Debug and Determination are created before the signals are connected, because the handlers use
// them without a null check. The printer and paper lists stay empty until showEvent.
TfmSetupPrinter::TfmSetupPrinter(QWidget* owner) : QDialog(owner) {
  setObjectName("fmSetupPrinter");
  setWindowTitle(QStringLiteral("Печать"));
  setFont(QFont(QString::fromLatin1("Tahoma")));
  auto* lay = new QVBoxLayout(this);

  auto* rowPrn = new QHBoxLayout;
  rowPrn->addWidget(new QLabel(QStringLiteral("Принтер:"), this));
  cmbBxPrinters = new QComboBox(this);
  rowPrn->addWidget(cmbBxPrinters, 1);
  btPrinterSetup = new QPushButton(QStringLiteral("Настройка принтера"), this);
  rowPrn->addWidget(btPrinterSetup);
  lay->addLayout(rowPrn);

  auto* gbPaper = new QGroupBox(QStringLiteral("  Бумага  "), this);
  auto* paperLay = new QFormLayout(gbPaper);
  stOrientation = new QLabel(gbPaper);
  cmbBxPaperFormat = new QComboBox(gbPaper);
  stPaperSize = new QLabel(gbPaper);
  paperLay->addRow(QStringLiteral("Ориентация:"), stOrientation);
  paperLay->addRow(QStringLiteral("Формат:"), cmbBxPaperFormat);
  paperLay->addRow(QStringLiteral("Размер:"), stPaperSize);
  lay->addWidget(gbPaper);

  gbDebugMode = new QGroupBox(QStringLiteral("          Режим отладки  "), this);
  auto* dbgLay = new QGridLayout(gbDebugMode);
  chBxDebugMode = new QCheckBox(gbDebugMode);
  lbDebugMode = new QLabel(QStringLiteral("Включён режим отладки"), gbDebugMode);
  lbDebugMode->setStyleSheet(QStringLiteral("color: red"));
  dbgLay->addWidget(chBxDebugMode, 0, 0);
  dbgLay->addWidget(lbDebugMode, 0, 1);
  gbRemovePrint = new QGroupBox(QStringLiteral("  Сдвиг области печати  (мм) "), gbDebugMode);
  auto* shiftLay = new QGridLayout(gbRemovePrint);
  auto* sample = new QLabel(gbRemovePrint);
  sample->setFixedSize(40, 40);
  sample->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0.1, y2:0.1, "
                                       "stop:0 #888, stop:0.5 #888, stop:0.51 white, stop:1 white)"));
  upHor = new QSpinBox(gbRemovePrint);
  upVer = new TReversedSpinBox(gbRemovePrint);
  // The boxes count tenths of a millimetre, so the shift runs from 0 to 50.0 mm. The readable
  // value stands in the label beside each box.
  for (QSpinBox* s : {upHor, upVer}) {
    s->setRange(0, 500);
    s->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  }
  stHorOffs = new QLabel(gbRemovePrint);
  stVerOffs = new QLabel(gbRemovePrint);
  shiftLay->addWidget(sample, 0, 0, 2, 1);
  shiftLay->addWidget(stHorOffs, 0, 1);
  shiftLay->addWidget(upHor, 0, 2);
  shiftLay->addWidget(stVerOffs, 1, 1);
  shiftLay->addWidget(upVer, 1, 2);
  dbgLay->addWidget(gbRemovePrint, 1, 0, 1, 2);
  gbBlankSize = new QGroupBox(QStringLiteral("  Размер бланка (мм)  "), gbDebugMode);
  auto* sizeLay = new QFormLayout(gbBlankSize);
  edBlankSizeX = new QLineEdit(gbBlankSize);
  edBlankSizeY = new QLineEdit(gbBlankSize);
  sizeLay->addRow(QStringLiteral("Ширина:"), edBlankSizeX);
  sizeLay->addRow(QStringLiteral("Высота:"), edBlankSizeY);
  dbgLay->addWidget(gbBlankSize, 2, 0, 1, 2);
  chBxPrintRectField = new QCheckBox(QStringLiteral("Печать габарита поля"), gbDebugMode);
  chBxPrintRectCell = new QCheckBox(QStringLiteral("Печать габарита ячейки"), gbDebugMode);
  chBxPrintRectField->setChecked(true);
  chBxPrintRectCell->setChecked(true);
  dbgLay->addWidget(chBxPrintRectField, 3, 0);
  dbgLay->addWidget(chBxPrintRectCell, 3, 1);
  lay->addWidget(gbDebugMode);

  auto* gbInfo = new QGroupBox(QStringLiteral("  Информация  "), this);
  auto* infoLay = new QVBoxLayout(gbInfo);
  // The loop variable is a reference to the pointer, so each new label lands in stInfo, where
  // RefreshInfo fills it by index.
  for (QLabel*& l : stInfo) {
    l = new QLabel(gbInfo);
    infoLay->addWidget(l);
  }
  lay->addWidget(gbInfo);

  auto* rowBtn = new QHBoxLayout;
  rowBtn->addStretch();
  btPrint = new QPushButton(QStringLiteral("Печать"), this);
  btCancel = new QPushButton(QStringLiteral("Отменить"), this);
  rowBtn->addWidget(btPrint);
  rowBtn->addWidget(btCancel);
  lay->addLayout(rowBtn);
  resize(401, 528);

  // OnCreate
  Debug = std::make_unique<TDebug>();
  Determination = std::make_unique<TPrnDetermination>();
  Offset = QPoint(0, 0);

  // activated is emitted only for a choice by the user, so setCurrentIndex in showEvent,
  // SystemSetup and SelectRemembered does not run these handlers again.
  connect(cmbBxPrinters, &QComboBox::activated, this, [this](int i) { PrinterChosen(i); });
  connect(cmbBxPaperFormat, &QComboBox::activated, this, [this](int i) { PaperChosen(i); });
  connect(btPrinterSetup, &QPushButton::clicked, this, [this] { SystemSetup(); });
  // valueChanged also comes from setValue, but only when the value really changes; showEvent
  // relies on this and sets the labels itself.
  connect(upHor, &QSpinBox::valueChanged, this, [this](int v) {
    stHorOffs->setText(TenthsText(v));
    Offset.setX(v);
  });
  connect(upVer, &QSpinBox::valueChanged, this, [this](int v) {
    stVerOffs->setText(TenthsText(v));
    Offset.setY(v);
  });
  for (QLineEdit* e : {edBlankSizeX, edBlankSizeY}) {
    // textEdited is not emitted by setText, so the rewriting in BlankSizeEdited does not come back
    // here.
    connect(e, &QLineEdit::textEdited, this, [this, e] {
      try {
        BlankSizeEdited(e, false);
      } catch (const EConvertError&) {
        // while typing, an unfinished number keeps the previous value
      }
    });
    // On Enter or on leaving the field a wrong number is reported, and both the text and the
    // former size stay. The exception is caught here so that it does not pass through Qt's signal
    // delivery.
    connect(e, &QLineEdit::editingFinished, this, [this, e] {
      try {
        BlankSizeEdited(e, true);
      } catch (const std::exception& ex) {
        AppHandleException(this, ex);
      }
    });
  }
  connect(chBxDebugMode, &QCheckBox::toggled, this, [this] { ApplyDebug(); });
  connect(btPrint, &QPushButton::clicked, this, [this] { PrintClick(); });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfmSetupPrinter::~TfmSetupPrinter() = default;

void TfmSetupPrinter::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a show made by the program loads the values; restoring the window must not undo the
  // user's choices.
  if (event->spontaneous()) return;
  upHor->setValue(Offset.x());
  upVer->setValue(Offset.y());
  // Set directly because setValue emits nothing for an unchanged value: with a shift of 0 on the
  // first show the labels would stay blank.
  stHorOffs->setText(TenthsText(Offset.x()));
  stVerOffs->setText(TenthsText(Offset.y()));
  cmbBxPrinters->clear();
  cmbBxPrinters->addItems(Determination->PrinterNames);
  // The printer comes first: SelectPrinter loads the paper list that FillPapers shows, and
  // SavedPaper looks up the code of the printer that is current by then. An index of -1 leaves the
  // box without a selection.
  const int cur = Determination->SelectPrinter(Determination->FirstSettingPrinter());
  cmbBxPrinters->setCurrentIndex(cur);
  FillPapers();
  SelectRemembered(Determination->SavedPaper());
  RefreshInfo();
  edBlankSizeX->setText(TenthsText(BlankSize.width()));
  edBlankSizeY->setText(TenthsText(BlankSize.height()));
  chBxDebugMode->setChecked(Debug->Flag(0));
  // Called directly too, since setChecked emits toggled only on a change and the heights and
  // visibility must be set in either case.
  ApplyDebug();
}

// Filling an empty box selects its first row, so callers follow with SelectRemembered to show the
// right paper.
void TfmSetupPrinter::FillPapers() {
  cmbBxPaperFormat->clear();
  cmbBxPaperFormat->addItems(Determination->PaperFormats.NameList());
}

// SelectPaper also sets the paper on the device. A code that is not in the list selects the first
// format, and an empty list gives -1, which clears the selection.
void TfmSetupPrinter::SelectRemembered(int code) {
  cmbBxPaperFormat->setCurrentIndex(Determination->SelectPaper(code));
}

void TfmSetupPrinter::PrinterChosen(int index) {
  Determination->SelectPrinter(index);
  FillPapers();
  SelectRemembered(Determination->SavedPaper());
  RefreshInfo();
}

// The rows of the box stand in the order of PaperFormats, so the row number serves as the index of
// the code.
void TfmSetupPrinter::PaperChosen(int index) {
  if (index >= 0 && index < Determination->PaperFormats.Count())
    Determination->SelectPaper(Determination->PaperFormats.CodeAt(index));
  RefreshInfo();
}

// The system dialog has already changed the device, so the paper is taken from CurrentPaper and
// not from SavedPaper; otherwise the remembered code would override the choice just made.
// SelectPaper then remembers the new one.
void TfmSetupPrinter::SystemSetup() {
  if (!Printer().SetupDialog(this)) return;
  cmbBxPrinters->setCurrentIndex(Determination->SelectPrinter(Printer().CurrentPrinter()));
  FillPapers();
  SelectRemembered(Determination->CurrentPaper());
  RefreshInfo();
}

// Everything here is read from the current device, so it has to run after the printer and paper
// are selected.
void TfmSetupPrinter::RefreshInfo() {
  const TPrinterMetrics m = Printer().Metrics();
  stOrientation->setText(m.Landscape ? QStringLiteral("Альбомная") : QStringLiteral("Книжная"));
  const QSize phys = Determination->GetPhysicalSizeMm();
  stPaperSize->setText(QStringLiteral("%1 x %2").arg(phys.width()).arg(phys.height()));
  const TMargins mg = Determination->GetMargins();
  int pw = 0, ph = 0;
  double pwMm = 0, phMm = 0;
  Determination->GetPrintArea(pw, ph, pwMm, phMm);
  stInfo[0]->setText(QStringLiteral("Поля:    Левое   : %1;    Верх  : %2")
                         .arg(Fix(mg.LeftMm, 2), Fix(mg.TopMm, 2)));
  stInfo[1]->setText(QStringLiteral("              Правое : %1;    Низ    : %2")
                         .arg(Fix(mg.RightMm, 2), Fix(mg.BottomMm, 2)));
  stInfo[2]->setText(QStringLiteral("Область печати:   %1 x %2").arg(Fix(pwMm, 0), Fix(phMm, 0)));
  // The sheet is summed from margins and print area and rounded once at the end: 4.2 + 201.6 + 4.2
  // gives 210, while rounding each part first would give 4 + 202 + 4. The two sums can differ only
  // by rounding from the size shown above.
  stInfo[3]->setText(QStringLiteral("Физический размер листа:   %1 x %2")
                         .arg(int(std::nearbyint(mg.LeftMm + pwMm + mg.RightMm)))
                         .arg(int(std::nearbyint(mg.TopMm + phMm + mg.BottomMm))));
}

// Applies the check box to flag 0 and to the look of the dialog. The hidden frame check boxes keep
// their state, and PrintClick stores it even with debug mode off.
void TfmSetupPrinter::ApplyDebug() {
  const bool on = chBxDebugMode->isChecked();
  Debug->SetFlag(0, on);
  gbDebugMode->setFixedHeight(on ? 194 : 145);
  QPalette pal = gbDebugMode->palette();
  pal.setColor(QPalette::WindowText, on ? palette().color(QPalette::WindowText) : QColor(Qt::gray));
  gbDebugMode->setPalette(pal);
  gbBlankSize->setEnabled(on);
  gbRemovePrint->setEnabled(on);
  chBxPrintRectField->setVisible(on);
  chBxPrintRectCell->setVisible(on);
  lbDebugMode->setVisible(on);
  // resize cannot go below a set minimum height, so that is dropped before the window shrinks.
  setMinimumHeight(0);
  resize(width(), on ? 560 : 511);
}

void TfmSetupPrinter::BlankSizeEdited(QLineEdit* edit, bool rewrite) {
  const std::optional<double> mm = StrToFloat(edit->text().trimmed());
  if (!mm)
    throw EConvertError(NotFloatMsg(edit->text()));
  // Rounded to whole tenths: "210.04" becomes 2100 and is rewritten as "210.0".
  const int tenths = static_cast<int>(std::nearbyint(*mm * 10));
  if (edit == edBlankSizeX)
    BlankSize.setWidth(tenths);
  else
    BlankSize.setHeight(tenths);
  // Rewriting while the user types would turn a first "2" into "2.0" under the cursor.
  if (rewrite) edit->setText(TenthsText(tenths));
}

void TfmSetupPrinter::PrintClick() {
  Debug->SetFlag(1, chBxPrintRectField->isChecked());
  Debug->SetFlag(2, chBxPrintRectCell->isChecked());
  // The printer used moves to the head of the settings, so SettingsToList writes it first.
  Determination->MoveToFront(Determination->CurrentPrinter());
  accept();
}
