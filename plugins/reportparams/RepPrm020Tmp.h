#pragma once
// TfrmRepPrm020Tmp: a range of registry months (year-month numbers YYYYMM
// edited as "2024.03"), the payment kind, the department of the current
// institution and an age range in years. Made with the library's TDtMdObj:
// the lists are filled when the window is shown and freed when it hides.
#include "FormBase.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TAppProcObj;
class TDropDownComboBox;
class TDtMdQry;

class TfrmRepPrm020Tmp : public TFormBase {
  Q_OBJECT
public:
  TfrmRepPrm020Tmp(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmRepPrm020Tmp() override;

  void SetYrMnBeg(int value) { YrMnBeg = value; }
  void SetYrMnEnd(int value) { YrMnEnd = value; }
  void SetTppId(qint16 value) { TppId = value; }
  void SetPodrId(int value) { PodrId = value; }
  void SetPrsAgeBeg(quint8 value) { PrsAgeBeg = value; }
  void SetPrsAgeEnd(quint8 value) { PrsAgeEnd = value; }
  void SetCloseAfterExecute(bool value) { CloseAfterExecute = value; }

  int YrMnBeg = 0;
  int YrMnEnd = 0;
  qint16 TppId = -1;
  int PodrId = -1;
  quint8 PrsAgeBeg = 0;
  quint8 PrsAgeEnd = 100;
  bool CloseAfterExecute = true;

  QLineEdit* mEdYrMnBeg;
  QToolButton* UpDownBegUp;
  QToolButton* UpDownBegDown;
  QLineEdit* mEdYrMnEnd;
  QToolButton* UpDownEndUp;
  QToolButton* UpDownEndDown;
  TDropDownComboBox* cmbBxTpPay;
  TDropDownComboBox* cmbBxPodr;
  QLineEdit* edPrsAgeBeg;
  QLineEdit* edPrsAgeEnd;
  QCheckBox* chBxCloseAfterExecute;
  QPushButton* btnExecute;
  QPushButton* btnClose;
  QPushButton* btnHelp;

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  void hideEvent(QHideEvent* event) override;  // FormHide
  void btnExecuteClick();

private:
  std::unique_ptr<TDtMdQry> FDtMdQry;
  std::unique_ptr<TAppProcObj> FAppProcObj;
};
