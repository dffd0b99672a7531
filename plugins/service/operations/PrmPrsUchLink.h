#pragma once
// TfrmPrmPrsUchLink: the parameters of linking patients to districts. The
// service opens it in the mode of a new link only: the begin date
// ("Дата постановки:") and "Привязка по месту регистрации"; the end date,
// the cause of removal, the district list and "Определить по адресу" of
// the other modes stay hidden and disabled.
#include "FormBase.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TfrmPrmPrsUchLink : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrmPrsUchLink(QWidget* owner = nullptr);

  void SetDtBeg(const QDate& value) { DtBeg = value; }
  void SetDtEnd(const QDate& value) { DtEnd = value; }
  void SetUchLinkAddrReg(bool value) { UchLinkAddrReg = value; }

  QDate DtBeg;
  QDate DtEnd;
  bool UchLinkAddrReg = true;

  QLabel* lblDtBeg;
  QLineEdit* mEdDtBeg;
  QLabel* lblDtEnd;
  QLineEdit* mEdDtEnd;
  QLabel* lblDtRecBeg;
  QCheckBox* chBxUchLinkAddrReg;
  QLabel* lblCauseEnd;
  QComboBox* cmbBxCauseEnd;
  QListWidget* lstBxUch;
  QPushButton* btnUchByAddr;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void mEdDtBegExit();
  void btnOkClick();
};

extern TfrmPrmPrsUchLink* gfrmPrmPrsUchLink;
