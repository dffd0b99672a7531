#pragma once
// TfrmPrmPrintCheck: the last question before a payment's cash check is
// printed: what is printed (sum, check kind, payment modes), whether and
// where a copy of the check goes (none, e-mail, phone), whether it is
// printed on the tape; OK checks the address and compares the sums.
#include "FormBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmPrmPrintCheck : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrmPrintCheck(QWidget* owner = nullptr);

  void SetCheckTp(int v) { FCheckTp = v; }
  void SetUslSm(double v) { FUslSm = v; }
  void SetPaySm(double v) { FPaySm = v; }
  void SetPayModeText(const QString& v) { FPayModeText = v; }
  void SetEMail(const QString& v) { FEMail = v; }
  void SetPhone(const QString& v) { FPhone = v; }
  void SetPrintOnTape(bool v) { FPrintOnTape = v; }
  const QString& EMail() const { return FEMail; }
  const QString& Phone() const { return FPhone; }
  int CopyKind() const { return FCopyKind; }
  bool PrintOnTape() const { return FPrintOnTape; }

  void btnOkClick();

  QRadioButton *rbNone, *rbEMail, *rbPhone;
  QCheckBox* chBxPrintOnTape;
  QLineEdit *edEMail, *edPhone;
  QLabel *lblSm, *lblCheckTp, *lblPayMode;
  QPushButton *btnOk, *btnCancel, *btnHelp;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void ShowCopyEdit();
  int FCheckTp = 0;
  double FUslSm = 0, FPaySm = 0;
  QString FPayModeText, FEMail, FPhone;
  int FCopyKind = 0;
  bool FPrintOnTape = true;
};
