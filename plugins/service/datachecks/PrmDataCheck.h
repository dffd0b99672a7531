#pragma once
// TfrmPrmDataCheck: the dialog "Проверка данных": the period, the doctors,
// the close-after-execute and correction flags, and the choice of checks
// made in the catalogue itself; it opens TfrmRepPrmPodr to choose
// departments.
//
// The base for the data checks: their issue builds the dialog; until then
// it is closed with Cancel without being shown.
#include "FormBase.h"

#include <QDate>

class TCheckErrLst;

class TfrmPrmDataCheck : public TFormBase {
  Q_OBJECT
public:
  TfrmPrmDataCheck(QWidget* owner, TDtMdObj* dtMdObj);

  void SetHelpCtx(int value) { SetHelpContext(value); }
  void SetDtBeg(const QDate& value) { DtBeg = value; }
  void SetDtEnd(const QDate& value) { DtEnd = value; }
  void SetDoctIdSet(const QString& value) { DoctIdSet = value; }
  void SetCloseAfterExecute(bool value) { CloseAfterExecute = value; }
  void SetCorrData(bool value) { CorrData = value; }
  void SetCheckErrLst(TCheckErrLst* value) { CheckErrLst = value; }

  int exec() override;

  QDate DtBeg;
  QDate DtEnd;
  QString DoctIdSet;
  bool CloseAfterExecute = false;
  bool CorrData = false;
  TCheckErrLst* CheckErrLst = nullptr;
};
