#pragma once
// TfrmRepPrm100: a range of registry months (year-month numbers YYYYMM,
// edited as "2024.03" with up-down buttons) and the close-after box; the
// base of TfrmRepPrm102.
#include "FormBase.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

class TfrmRepPrm100 : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmRepPrm100(QWidget* owner = nullptr);

  void SetYrMnBeg(int value) { YrMnBeg = value; }
  void SetYrMnEnd(int value) { YrMnEnd = value; }
  void SetCloseAfterExecute(bool value) { CloseAfterExecute = value; }

  int YrMnBeg = 0;
  int YrMnEnd = 0;
  bool CloseAfterExecute = true;

  QLineEdit* mEdYrMnBeg;
  QToolButton* UpDownBegUp;
  QToolButton* UpDownBegDown;
  QLineEdit* mEdYrMnEnd;
  QToolButton* UpDownEndUp;
  QToolButton* UpDownEndDown;
  QCheckBox* chBxCloseAfterExecute;
  QPushButton* btnExecute;
  QPushButton* btnClose;
  QPushButton* btnHelp;

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  virtual void FormShow();
  // Reads and checks the controls, keeps their values and closes with OK;
  // a descendant adds its own steps after the base's.
  virtual void btnExecuteClick();
  QVBoxLayout* DataLay;  // where a descendant adds its controls
};
