#pragma once
// TframePrsAdd: the additional page of the patient card: phones, e-mail,
// taxpayer number, birth weight, prematurity, population category, death
// date and cause, the post-mortem diagnosis with its name beside it, and
// the service dates (shown, not edited). "Отправить сообщение" has the
// service library send the patient an e-mail.
//
// The diagnosis box types in the English layout while it has the focus
// and carries a lookup (its edit button runs the owner's lookup handler).
#include "DataSet.h"
#include "PrsPageCtl.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDtMdPers;

class TframePrsAdd : public QWidget {
  Q_OBJECT
public:
  explicit TframePrsAdd(QWidget* parent = nullptr);

  // The module whose edit row the boxes show and edit.
  void SetDtMdPers(TDtMdPers* dtMdPers);
  void SetColors();
  // The diagnosis name beside its code.
  void RefreshDgnsDescr();
  // Without an e-mail address a warning; else service operation 21 for the patient.
  void SendMsgClick();
  TLookupHandler OnLookup;

  QLineEdit* dbEdPhoneWork;
  QLineEdit* dbEdPhoneHome;
  QLineEdit* dbEdEMail;
  QLineEdit* dbEdInn;
  QLineEdit* dbEdWeightBith;
  QCheckBox* dbChBxImmature;
  QComboBox* dbLCmbBxCtgNas;
  QLineEdit* dbEdDtDeath;
  QLineEdit* dbEdCauseDeath;
  QLineEdit* dbEdDsunCd;
  QToolButton* btnDsunCd;
  QLabel* lblDSPatalDescr;
  QLineEdit* dbEdSrvceDtBeg;
  QLineEdit* dbEdSrvceDtEnd;
  QPushButton* btnSendMsg;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FillCtgNas();
  void ShowCtgNas();
  void CtgNasChosen(int index);
  TDtMdPers* FDtMdPers = nullptr;
  TDataSource FSource;
};
