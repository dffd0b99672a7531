#pragma once
// The printer setup dialog "Печать" of the blank forms: printer and paper,
// and in debug mode the blank size, a shift of the printed area and the
// frames of fields and cells. The caller sets the shift and the blank size,
// shows it modally and after OK reads Offset, BlankSize, Debug and the
// printer settings of Determination.
#include "PrinterDeterm.h"

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmSetupPrinter : public QDialog {
  Q_OBJECT
public:
  explicit TfmSetupPrinter(QWidget* owner = nullptr);
  ~TfmSetupPrinter() override;

  void SetOffset(int x, int y) { Offset = QPoint(x, y); }
  void SetBlankSize(int x, int y) { BlankSize = QSize(x, y); }

  QPoint Offset;   // tenths of a millimetre
  QSize BlankSize; // tenths of a millimetre
  std::unique_ptr<TDebug> Debug;
  std::unique_ptr<TPrnDetermination> Determination;

  QComboBox* cmbBxPrinters;
  QPushButton* btPrinterSetup;
  QLabel* stOrientation;
  QComboBox* cmbBxPaperFormat;
  QLabel* stPaperSize;
  QGroupBox* gbDebugMode;
  QCheckBox* chBxDebugMode;
  QLabel* lbDebugMode;
  QGroupBox* gbRemovePrint;
  QSpinBox* upHor;
  QSpinBox* upVer;
  QLabel* stHorOffs;
  QLabel* stVerOffs;
  QGroupBox* gbBlankSize;
  QLineEdit* edBlankSizeX;
  QLineEdit* edBlankSizeY;
  QCheckBox* chBxPrintRectField;
  QCheckBox* chBxPrintRectCell;
  QLabel* stInfo[4];
  QPushButton* btPrint;
  QPushButton* btCancel;

  // The blank-size edit's text read as millimetres into BlankSize (a text
  // that is no number raises EConvertError, the value stays); with
  // rewrite, the text becomes "0.0" of the value.
  void BlankSizeEdited(QLineEdit* edit, bool rewrite);

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FillPapers();
  void SelectRemembered(int code);
  void RefreshInfo();
  void ApplyDebug();
  void PrinterChosen(int index);
  void PaperChosen(int index);
  void SystemSetup();
  void PrintClick();
};
