#include "ZephrinDlg.h"

#include "RepPrm03.h"

#include <QMetaObject>
#include <QPointer>
#include <QPushButton>

void PostAutoConfirm(TfrmRepPrmBase* dlg) {
  QPointer<TfrmRepPrmBase> target(dlg);
  QMetaObject::invokeMethod(
      dlg,
      [target] {
        if (target && target->isVisible()) target->btnOk->click();
      },
      Qt::QueuedConnection);
}

std::int32_t ExecPrmDlg(TfrmRepPrmBase& dlg, int helpContext, bool showPrmDlg) {
  dlg.SetHelpContext(helpContext);
  if (!showPrmDlg) PostAutoConfirm(&dlg);
  return dlg.exec() == QDialog::Accepted ? cMrOk : cMrCancel;
}

void TfrmRepPrmCheckLstMax::btnOkClick() {
  TfrmRepPrmCheckLst::btnOkClick();
  if (ModalResult() != QDialog::Accepted) return;
  CheckIdSetLen(IdSet, MaxLen, ValueName);
}
