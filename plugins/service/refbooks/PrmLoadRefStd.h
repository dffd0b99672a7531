#pragma once
// TfrmPrmLoadRefStd: the dialog "Загрузка регламентированных справочников";
// it runs the loads itself through the load module it is handed.
//
// The base for the reference-book loads: their issue builds the dialog;
// until then it is closed with Cancel without being shown.
#include "FormBase.h"

class TDtMdInitDB;

class TfrmPrmLoadRefStd : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrmLoadRefStd(QWidget* owner = nullptr);

  void SetDtMdInitDB(TDtMdInitDB* value) { DtMdInitDB = value; }
  int exec() override;

  TDtMdInitDB* DtMdInitDB = nullptr;
};
