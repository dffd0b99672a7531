/*
 * Runs a parameter dialog modally and, when it is not to be shown to the user, has it confirm
 * itself through its own OK button.
 */
#include "ZephrinDlg.h"

#include "RepPrm03.h"

#include <QMetaObject>
#include <QPointer>
#include <QPushButton>

void PostAutoConfirm(TfrmRepPrmBase* dlg) { PostAutoConfirm(dlg, dlg->btnOk); }

void PostAutoConfirm(QDialog* dlg, QPushButton* ok) {
  // The call runs later, so guarded pointers are captured; they turn null if the dialog or button
  // is deleted meanwhile.
  QPointer<QDialog> target(dlg);
  QPointer<QPushButton> button(ok);
  QMetaObject::invokeMethod(
      dlg,
      [target, button] {
        if (target && button && target->isVisible()) button->click();
      },
      Qt::QueuedConnection);
}

std::int32_t ExecPrmDlg(TfrmRepPrmBase& dlg, int helpContext, bool showPrmDlg) {
  return ExecPrmWnd(dlg, dlg.btnOk, helpContext, showPrmDlg);
}

std::int32_t ExecPrmWnd(TFormBase& wnd, QPushButton* ok, int helpContext, bool showPrmDlg) {
  wnd.SetHelpContext(helpContext);
  // Posted before exec, which blocks until the dialog closes.
  if (!showPrmDlg) PostAutoConfirm(&wnd, ok);
  return wnd.exec() == QDialog::Accepted ? cMrOk : cMrCancel;
}

void TfrmRepPrmCheckLstMax::btnOkClick() {
  TfrmRepPrmCheckLst::btnOkClick();
  if (ModalResult() != QDialog::Accepted) return;
  CheckIdSetLen(IdSet, MaxLen, ValueName);
}
