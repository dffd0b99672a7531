#pragma once
// The service-programme dialog: one value from a list (a programme) and the
// items of that value to take (its services valid on the working date, all
// checked at first). After OK the caller reads ValueId and ItemIds ("-1"
// for all items). The lists and the TAppProcObj belong to the caller.
#include "RepPrmBase.h"

class TAppProcObj;
class TframeCmbBox;
class TframeChLstBox;
class TStringList;

class TfrmPrmProgramUsl : public TfrmRepPrmBase {
  Q_OBJECT
public:
  explicit TfrmPrmProgramUsl(QWidget* owner = nullptr);

  void SetValueLst(TStringList* list) { ValueLst = list; }
  void SetValueName(const QString& name) { ValueName = name; }
  void SetItemLst(TStringList* list) { ItemLst = list; }
  void SetItemName(const QString& name) { ItemName = name; }
  void SetAppProcObj(TAppProcObj* obj) { AppProcObj = obj; }

  QString ItemName;
  TStringList* ItemLst = nullptr;
  QString ItemIds = QStringLiteral("-1");
  int ValueId = -1;
  TStringList* ValueLst = nullptr;
  QString ValueName;
  TAppProcObj* AppProcObj = nullptr;

  // The chosen value's items, checked by ItemIds.
  void CmbBoxChange();

  TframeCmbBox* frameCmbBx;
  TframeChLstBox* frameChLstBx;

protected:
  void FormShow() override;
  void btnOkClick() override;
};
