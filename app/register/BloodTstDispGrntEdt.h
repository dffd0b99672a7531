#pragma once
// TfrmBloodTstDispGrntEdt ("Диспансерное поручительство"): the modal editor
// of one dispensary guarantee of a positive blood test result on the record
// editor's TDtMdBloodTstDataEdt (its guarantee id set by the caller): the
// date and the institution that took the patient under observation (chosen
// by its look-up). OK writes the guarantee at once; a refused save keeps
// the dialog open with its text shown.
#include "FormBase.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataSource;
class TDtMdBloodTstDataEdt;

class TfrmBloodTstDispGrntEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmBloodTstDispGrntEdt(QWidget* owner);
  ~TfrmBloodTstDispGrntEdt() override;

  void SetDtMdBloodTstDataEdt(TDtMdBloodTstDataEdt* dm) { FDm = dm; }
  void actOkExecute();
  // The institution look-up (Ctrl+Enter or the ellipsis button).
  void actLookupExecute();

  QLabel* lblDSStatus;
  QDateEdit* dbDtDispGrnt;
  QLineEdit* dbEdLpuDescr;
  QPushButton *btnOk, *btnCancel, *btnHelp;

protected:
  void showEvent(QShowEvent* event) override;

private:
  TDtMdBloodTstDataEdt* FDm = nullptr;
  TDataSource* FSource;
  bool FShown = false;
};
