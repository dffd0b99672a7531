#pragma once
// TfrmPersContrEdt ("Контрацепция пациента"): the modal editor of one
// contraception record of the list window's TDtMdPersContr (its record id,
// begin visit and mode set before): the method (a drop-down list), the begin
// visit's date and doctor, and the end visit, chosen from the patient's later
// visits to the begin doctor's specialty (Ctrl+Enter on the end date, Shift+F4
// clears it). OK checks and saves the record and closes only when that
// succeeded; Cancel drops the changes.
//
// Use: TFormBase::CreateObj<TfrmPersContrEdt>(nullptr, dtMdObj),
// SetDtMdPersContr, ShowModal, then free it.
#include "FormBase.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TAppProcObj;
class TDBTextExt;
class TDtMdPersContr;

class TfrmPersContrEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersContrEdt(QWidget* owner = nullptr);
  ~TfrmPersContrEdt() override;

  void SetDtMdPersContr(TDtMdPersContr* value) { FDm = value; }
  int ShowModal();

  void actLookupExecute();
  void actFieldClearExecute();
  void actOkExecute();

  QLabel *lblPersDescr, *lblDtBeg, *lblStatus;
  QComboBox* cmbBxCntr;
  TDBTextExt *dbTxtDoctBeg, *dbTxtDoctEnd;
  QLineEdit* dbEdDtEnd;
  QToolButton *btnDtEndLookup, *btnDtEndClear;
  QPushButton *btnOk, *btnCancel;
  QAction *actOk, *actLookup, *actFieldClear;

protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

private:
  void BuildControls();
  void FormShow();

  TDtMdPersContr* FDm = nullptr;
  TAppProcObj* FAppProcObj = nullptr;
  bool FShown = false;
};
