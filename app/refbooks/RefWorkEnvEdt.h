#pragma once
// TfrmRefWorkEnvEdt: the editor of one work-environment node (code, name,
// frequency in months, begin date and an end date that may stay open),
// written into the TWorkEnv it is given (not owned). Leaving a control
// stores its value; "Ok" stores them all, validates and posts the node and
// closes only when both succeed.
#include "FormBase.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TWorkEnv;

class TfrmRefWorkEnvEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmRefWorkEnvEdt(QWidget* owner = nullptr);

  void SetWorkEnv(TWorkEnv* workEnv) { FWorkEnv = workEnv; }
  void OkClick();
  void DtEndCheckClick();

  QLineEdit* edWrkEnvCd;
  QPlainTextEdit* memWrkEnvName;
  QLineEdit* edExtWrkEnvFreq;
  QDateEdit* dtpDtBeg;
  QCheckBox* chBxDtEnd;
  QDateEdit* dtpDtEnd;
  QLabel* lblDataSetState;
  QPushButton *btnOk, *btnCancel, *btnHelp;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ShowValues();
  void SetDtEndShown(bool shown, const QDate& date);
  void StoreCd();
  void StoreName();
  void StoreFreq();
  void StoreDates();

  TWorkEnv* FWorkEnv = nullptr;
};
