#pragma once
// TfrmOssidHdItmEdt "Вид расчета": the dates of the period item the registry
// data module has opened for editing; OK writes them only when they lie in
// the item's reporting period, else the dialog stays open.
#include "FormBase.h"
#include "ReestrDialogs.h"

class QDateEdit;
class QLabel;
class TDtMdReestr;

class TfrmOssidHdItmEdt : public TFormBase, public IOssidHdItmEdtForm {
  Q_OBJECT
public:
  explicit TfrmOssidHdItmEdt(QWidget* owner = nullptr);

  // The module whose edited item is shown: the one it holds open when the
  // dialog is shown (the caller opens it after handing the module over).
  void SetDtMdReestr(TDtMdReestr* dm) override;
  void OkClick();

  QLabel* lblOssidHd;
  QLabel* lblCalcTp;
  QDateEdit* dtEdDtBeg;
  QDateEdit* dtEdDtEnd;
  QLabel* lblState;

protected:
  void showEvent(QShowEvent* event) override;  // shows the edited item
  void reject() override;  // the item's edit is cancelled

private:
  TDtMdReestr* FDm = nullptr;
};
