#pragma once
// TfrmPrmDataCheck ("Проверка данных"): the period, the doctors (chosen one
// by one or by department), the checks of the catalogue group by group (the
// flags change in the catalogue itself), the correction flag and whether
// the host ends its dialog loop after the run. OK needs at least one doctor;
// all of them are stored as "-1".
#include "FormBase.h"

#include <QDate>
#include <QMultiHash>

class QCheckBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class TAppProcObj;
class TCheckErrLst;
class TCheckListBox;
class TframeChLstBox;

class TfrmPrmDataCheck : public TFormBase {
  Q_OBJECT
public:
  TfrmPrmDataCheck(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmPrmDataCheck() override;

  void SetCheckErrLst(TCheckErrLst* value) { CheckErrLst = value; }
  void SetHelpCtx(int value) { HelpCtx = value; }
  void SetDtBeg(const QDate& value) { DtBeg = value; }
  void SetDtEnd(const QDate& value) { DtEnd = value; }
  void SetDoctIdSet(const QString& value) { DoctIdSet = value; }
  void SetCloseAfterExecute(bool value) { CloseAfterExecute = value; }
  void SetCorrData(bool value);

  void FormShow();
  void lstBxErrGrpClick();
  void chLstBxErrLstClick(int row);
  void spBtnCheckGrpAllClick(bool checked);
  void spBtnCheckAllClick(bool checked);
  void btnPodrClick();
  void btnOkClick();

  int HelpCtx = 0;
  TCheckErrLst* CheckErrLst = nullptr;
  QDate DtEnd;
  QDate DtBeg;
  bool CloseAfterExecute = false;
  QStringList DoctIdLst;
  QString DoctIdSet;
  TAppProcObj* AppProc;
  bool CorrData = false;

  QDateEdit *dtTmPckDtBeg, *dtTmPckDtEnd;
  TframeChLstBox* frameChLstBoxDoct;
  QPushButton* btnPodr;
  QCheckBox* chBxCorrData;
  QListWidget* lstBxErrGrp;
  TCheckListBox* chLstBxErrLst;
  QLabel* lblErrDescr;
  QToolButton *spBtnCheckGrpAll, *spBtnUnCheckGrpAll, *spBtnCheckAll, *spBtnUnCheckAll;
  QCheckBox* chBxCloseAfterExecute;
  QPushButton *btnOk, *btnCancel, *btnHelp;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  void FreeDoctItems();
  bool FShown = false;
  bool FFilling = false;
  // The departments of each doctor's links valid today (doctor id -> department id).
  QMultiHash<QString, QString> FDoctPodr;
};
