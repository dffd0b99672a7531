#pragma once
// TfrmUsGrantEdt: the dialog "Редактирование данных пользователя" that edits
// one user of the users window in the data module's shared entity: name,
// password and its confirmation (only the allowed characters, also when
// pasted), description, role, cashier data, validity, signature texts, full
// name and the rights flags. OK checks and saves through the data module and
// closes only when both succeed.
#include "FormBase.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class TDtMdUsGrant;
class TUsGrant;

class TfrmUsGrantEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmUsGrantEdt(QWidget* owner = nullptr);
  ~TfrmUsGrantEdt() override;

  void SetMode(int mode) { FMode = mode; }
  void SetDtMdUsGrant(TDtMdUsGrant* dm) { FDm = dm; }
  void SetUsGrant(TUsGrant* entity) { FUsGrant = entity; }

  void FormShow();     // the controls from the entity
  bool btnOkClick();   // true when checked, saved and closed with OK
  void CommitControls();  // every control's value into the entity

  QLineEdit *edUserName, *edPassword, *edPasswordConfirm, *edUserDescr, *edCrmPassword, *edUserInn;
  QLineEdit *edLpuRepresFtr, *edUsgrSurname, *edUsgrName, *edUsgrPatronymic;
  QComboBox* cmbBxRoleName;
  QDateEdit *dtpDtBeg, *dtpDtEnd;
  QCheckBox* chkBxDtEnd;
  QCheckBox *chkBxReestr, *chkBxReport, *chkBxReference, *chkBxAnonim;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void dtpDtEndCheck();
  int FMode = 2;
  TDtMdUsGrant* FDm = nullptr;
  TUsGrant* FUsGrant = nullptr;
};
