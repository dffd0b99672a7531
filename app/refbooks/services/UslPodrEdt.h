#pragma once
// TfrmUslPodrEdt: the modal editor of one department rendering a service (a
// TUslPodr of the caller, with a TLPU for the institution part). The
// institution and department codes are looked up when left and again on
// "Ok"; "Ok" saves the link in its own write transaction and closes.
#include <QDate>

#include "FormBase.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TLPU;
class TUslPodr;

class TfrmUslPodrEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmUslPodrEdt(QWidget* owner = nullptr);

  void SetUslPodr(TUslPodr* uslPodr) { FUslPodr = uslPodr; }
  void SetLpu(TLPU* lpu) { FLpu = lpu; }

  bool CheckLpuCd();
  bool CheckPodrCd();
  void LpuLookupClick();
  void PodrLookupClick();
  void OkClick();

  QLineEdit *edLpuCd, *edPodrCd;
  QToolButton *spBtnLpuCd, *spBtnPodrCd;
  QLabel *lblLpuName, *lblPodrName;
  QDateEdit *dtPckrDtBeg, *dtPckrDtEnd;
  QCheckBox* chBxDtEnd;
  QPushButton *btnOk, *btnCancel;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void ShowEnd(bool on);
  TUslPodr* FUslPodr = nullptr;
  TLPU* FLpu = nullptr;
  bool FShown = false;
  QDate FEndDate;  // the end date while the picker shows a blank
};
