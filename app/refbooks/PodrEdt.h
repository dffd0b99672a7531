#pragma once
// TfrmPodrEdt: the modal editor of one department, over the editing query of
// the departments data module (a new row or the row in edit). "Ok" saves
// through the module and closes; a refused or failed save keeps it open.
// Closing otherwise cancels the edit.
#include <vector>

#include "FormBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDtMdRefPodr;
class TFieldBinder;

class TfrmPodrEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPodrEdt(QWidget* owner = nullptr);

  // Binds the editors to the module's editing query.
  void SetDtMdRefPodr(TDtMdRefPodr* module);
  void OkClick();

  QLineEdit *edPodrCd, *edPodrName, *edPodrOtdCd, *edPodrLicCd, *edPodrCdPasp, *edPodrOid, *edPodrAddr;
  QLineEdit *edPrsCrdNmb, *edPodrCrdPref, *edPodrAgeBeg, *edPodrAgeEnd, *edPodrIdF033;
  QCheckBox* chBxPodrBranch;
  QLabel* lblDSStatus;
  QPushButton *btnOk, *btnCancel, *btnHelp;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  TDtMdRefPodr* FModule = nullptr;
  std::vector<TFieldBinder*> FBinders;
};
