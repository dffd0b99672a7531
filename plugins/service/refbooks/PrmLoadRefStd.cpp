#include "PrmLoadRefStd.h"

TfrmPrmLoadRefStd::TfrmPrmLoadRefStd(QWidget* owner) : TFormBase(owner) {
  setObjectName("frmPrmLoadRefStd");
  setWindowTitle(QStringLiteral("Загрузка регламентированных справочников"));
}

int TfrmPrmLoadRefStd::exec() { return QDialog::Rejected; }
