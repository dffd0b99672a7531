#pragma once
// What every dialog of the report-parameter library shares: the
// auto-confirm of a dialog that is not to be shown, the modal run with the
// help context, and the check-list dialog whose result must fit its field.
#include "RepPrmCheckLst.h"

#include <cstdint>

class QPushButton;

inline constexpr std::int32_t cMrOk = 1;
inline constexpr std::int32_t cMrCancel = 2;

// Queues the dialog's own OK handler to run once its modal loop has
// started: its checks run as on a click, and a failed check leaves the
// dialog open with its message like any other.
void PostAutoConfirm(TfrmRepPrmBase* dlg);
// The same for any dialog with its OK button.
void PostAutoConfirm(QDialog* dlg, QPushButton* ok);

// The dialog pattern's run: the help context, the auto-confirm when the
// parameters are not to be shown, the modal loop. cMrOk when confirmed,
// else cMrCancel.
std::int32_t ExecPrmDlg(TfrmRepPrmBase& dlg, int helpContext, bool showPrmDlg);
// The same for a window with an OK button of its own.
std::int32_t ExecPrmWnd(TFormBase& wnd, QPushButton* ok, int helpContext, bool showPrmDlg);

// TfrmRepPrmCheckLst whose OK refuses an id list longer than MaxLen ("Выбрано
// слишком много значений: %s"), so that a list is never cut into its field.
class TfrmRepPrmCheckLstMax : public TfrmRepPrmCheckLst {
  Q_OBJECT
public:
  TfrmRepPrmCheckLstMax(QWidget* owner, int maxLen) : TfrmRepPrmCheckLst(owner), MaxLen(maxLen) {}
  int MaxLen;

protected:
  void btnOkClick() override;
};
