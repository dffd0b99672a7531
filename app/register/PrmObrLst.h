#pragma once
// TfrmPrmObrLst ("Параметры"): the filter of the appeals list: the period,
// the diagnosis range (either code alone restricts nothing), the doctor
// working today, the employer, the social status (each "none" by its blank
// item) and the view kind. OK refuses a reversed period.
#include "DMObrLst.h"
#include "FormBase.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class TAppProcObj;
class TDtMdQry;
class TframeDSBegDSEnd;

class TfrmPrmObrLst : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrmObrLst(QWidget* owner = nullptr);
  ~TfrmPrmObrLst() override;

  void SetFilter(const TObrLstFilter& filter) { FFilter = filter; }
  // The values taken by OK.
  const TObrLstFilter& Filter() const { return FFilter; }

  void btnOkClick();

  QDateEdit *dtTmPckDtBeg, *dtTmPckDtEnd;
  TframeDSBegDSEnd* frameDSBegDSEnd;
  QComboBox *cmbBxDoctCd, *cmbBxJob, *cmbBxScSt;
  QLabel* lblScSt;
  QRadioButton *rdBtnObr, *rdBtnNotObr;
  QPushButton *btnOk, *btnCancel;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void FreeItems();
  TObrLstFilter FFilter;
  TDtMdQry* FQry = nullptr;
  TAppProcObj* FAppProcObj = nullptr;
};
