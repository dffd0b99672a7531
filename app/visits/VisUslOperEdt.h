#pragma once
// TfrmVisUslOperEdt ("Медицинская услуга"): one additional operation of a
// visit service: its code (looked up on the date among the allowed
// operations), the UET count and amount and the tooth number. OK stores the
// operation at once.
#include "FormBase.h"

#include <QDate>

class QLabel;
class QLineEdit;
class QPushButton;
class TAppProcObj;
class TDataSet;
class TVisUslOperAdd;

class TfrmVisUslOperEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmVisUslOperEdt(QWidget* owner);

  void SetVisUslOperAdd(TVisUslOperAdd* value) { FOper = value; }
  void SetLookupDataSet(TDataSet* value) { FLookup = value; }
  void SetOnDate(const QDate& value) { FOnDate = value; }
  void SetPrsAge(double value) { FPrsAge = value; }
  void SetAppProcObj(TAppProcObj* value) { FAppProcObj = value; }

  void btnOkClick();
  void OperCdLookup();
  // Leaving the boxes: the code is looked up, the numbers take their defaults.
  void dbEdEhOperCdExit();
  void edUETCntExit();
  void edUETQttyExit();
  void edToothNmbExit();

  QLineEdit *dbEdEhOperCd, *edUETCnt, *edUETQtty, *edToothNmb;
  QLabel* lblOperName;
  QPushButton *btnOk, *btnCancel, *btnHelp;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FormShow();
  void ShowUetQtty();

  TVisUslOperAdd* FOper = nullptr;
  TDataSet* FLookup = nullptr;
  QDate FOnDate = QDate::currentDate();
  double FPrsAge = 0;
  TAppProcObj* FAppProcObj = nullptr;
};
