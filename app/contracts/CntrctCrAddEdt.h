#pragma once
// TfrmCntrctCrAddEdt "Дополнительная реализация услуг по договору": one row
// of a contract's additional realisation in the editor query of a
// TDtMdCntrct (opened by the caller in edit or insert). OK checks and
// writes the row; Cancel drops its changes.
#include "FormBase.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDtMdCntrct;

class TfrmCntrctCrAddEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmCntrctCrAddEdt(QWidget* owner = nullptr);
  ~TfrmCntrctCrAddEdt() override;
  void SetDtMdCntrct(TDtMdCntrct* dm);

  void LookupUsl();
  void LookupDoct();
  void btnOkClick();

  QDateEdit* edDt;
  QLineEdit *edUslCd, *edPrice, *edQtty, *edDoct;
  QLabel* lblUslName;
  QToolButton *btnUslCd, *btnDoct, *btnDoctClear;
  QPushButton *btnOk, *btnCancel;

protected:
  void reject() override;

private:
  TDtMdCntrct* FDm = nullptr;
};
