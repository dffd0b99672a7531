#include "PrmDataCheck.h"

TfrmPrmDataCheck::TfrmPrmDataCheck(QWidget* owner, TDtMdObj* dtMdObj) : TFormBase(owner) {
  setObjectName("frmPrmDataCheck");
  setWindowTitle(QStringLiteral("Проверка данных"));
  DtMdObj = dtMdObj;
}

int TfrmPrmDataCheck::exec() { return QDialog::Rejected; }
