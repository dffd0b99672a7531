#pragma once
// TfrmDrugCOVIDEdt ("Сведения о лекарственном препарате"): the modal editor
// of one COVID-19 drug-therapy row (TDrugCOVID): severity, scheme and drug
// group, and, when the group requires them, the drug, dose, unit, injection
// method and number of injections; the injection date by one of two modes:
//   2 - one date, in the date picker dtTmPckPrsCsDtInj (a stored row, or a
//       new one of a visit);
//   3 - a set of days of the course period DtBeg..DtEnd, chosen in the day
//       picker (TfrmSelVisDt) through the link lblPrsCsCOVIDDtSet; OK saves
//       one new row per chosen day, all of them or none.
//
// Use: TFormBase::CreateObj<TfrmDrugCOVIDEdt>(nullptr, dtMdObj); then
// SetDrugCOVID, SetDtBeg, SetDtEnd, SetFirstLastOneDay and SetDtInjMode
// before ShowModal; the caller frees the editor and the row object. The
// result is QDialog::Accepted when the row or rows were saved; the caller
// then reopens its list on the row object's Id (in mode 3 the row object
// ends with Id -1). A failed check or save keeps the editor open with its
// values and shows why.
#include "FormBase.h"

#include <QDate>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TAppProcObj;
class TDrugCOVID;

class TfrmDrugCOVIDEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmDrugCOVIDEdt(QWidget* owner = nullptr);
  ~TfrmDrugCOVIDEdt() override;

  // The row edited; not owned.
  void SetDrugCOVID(TDrugCOVID* value) { FDrugCOVID = value; }
  // The course period the day picker lists (the private work date until set).
  void SetDtBeg(const QDate& value) { FDtBeg = value; }
  void SetDtEnd(const QDate& value) { FDtEnd = value; }
  // The first and last day of the period count as one (the day picker then
  // leaves the last day out).
  void SetFirstLastOneDay(bool value) { FFirstLastOneDay = value; }
  // 2: one injection date; 3: dates chosen from the period.
  void SetDtInjMode(int value) { FDtInjMode = value; }
  int DtInjMode() const { return FDtInjMode; }
  // The dates chosen in mode 3, "dd.mm.yyyy", in their order.
  const QStringList& DtLst() const { return FDtLst; }

  int ShowModal();

  // The handlers of the controls, for the window and its tests.
  void cmbBxDgrSvrtChange();
  void cmbBxSchChange();
  void cmbBxDrgGrpChange();
  void cmbBxMdPrepChange();
  void cmbBxSizeChange();
  void cmbBxMthInjChange();
  void dtTmPckPrsCsDtInjExit();
  void edDoseExit();
  void edCntInjExit();
  // Mode 3: the day picker; its chosen days replace DtLst.
  void lblPrsCsCOVIDDtSetClick();
  void actOkExecute();

  QComboBox *cmbBxDgrSvrt, *cmbBxSch, *cmbBxDrgGrp, *cmbBxMdPrep, *cmbBxSize, *cmbBxMthInj;
  QLineEdit *edDose, *edCntInj;
  QDateEdit* dtTmPckPrsCsDtInj;
  QLabel* lblPrsCsCOVIDDtSet;
  QLabel *lblDtInj, *lblMdPrep, *lblDose, *lblSize, *lblMthInj, *lblCntInj;
  QPushButton *btnOk, *btnCancel;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  void FormShow();
  // The group list for the row's severity, scheme and injection date; the
  // row's group stays selected when the list has it.
  void FillDrgGrpLst();
  void FillMdPrepLst();
  void FillRefLists();
  // Drug, dose, unit, method and count shown only for a group that requires them.
  void ShowMnnControls();
  void SelectRowValues();
  // Severity and scheme both chosen.
  bool SvrtSchSet() const;
  // The dose and count texts into the row; raises on a text that is no number.
  void TakeDoseAndCount();
  bool SaveDates();

  TDrugCOVID* FDrugCOVID = nullptr;
  QDate FDtBeg, FDtEnd;
  bool FFirstLastOneDay = false;
  int FDtInjMode = 2;
  QStringList FDtLst;
  TAppProcObj* FAppProcObj = nullptr;
  bool FShown = false;
};
