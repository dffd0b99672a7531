#pragma once
// TfrmPrmProgramUslImport: "Параметры импорта услуг для программы": a payment
// type and the services valid today priced for it, to add to a programme.
// After OK the caller reads TppId and UslIds (the ticked services' codes as
// a comma list). The lists and the TAppProcObj belong to the caller.
#include "RepPrmBase.h"

class TAppProcObj;
class TframeCmbBox;
class TframeChLstBox;
class TStringList;

class TfrmPrmProgramUslImport : public TfrmRepPrmBase {
  Q_OBJECT
public:
  explicit TfrmPrmProgramUslImport(QWidget* owner = nullptr);

  void SetCmbLst(TStringList* list, const QString& caption) {
    CmbLst = list;
    CmbName = caption;
  }
  void SetChLst(TStringList* list, const QString& caption) {
    ChLst = list;
    ChName = caption;
  }
  void SetAppProcObj(TAppProcObj* obj) { AppProcObj = obj; }

  // The services of the chosen payment type.
  void CmbBoxChange();

  int TppId = -1;
  QString UslIds;
  TStringList* CmbLst = nullptr;
  QString CmbName;
  TStringList* ChLst = nullptr;
  QString ChName;
  TAppProcObj* AppProcObj = nullptr;
  TframeCmbBox* frameCmbBx;
  TframeChLstBox* frameChLstBx;

protected:
  void FormShow() override;
  void btnOkClick() override;
};
