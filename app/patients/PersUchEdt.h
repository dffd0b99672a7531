#pragma once
// TfrmPersUchEdt: the editor of one district attachment of the patient:
// the district (a list, or found by the patient's registration or residence
// address), the date of registering and, for an existing row only, the
// date and cause of deregistering; the end date given to the previous
// district is shown.
#include "PersRecEdt.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class TDtMdQry;

class TfrmPersUchEdt : public TfrmPersRecEdt {
  Q_OBJECT
public:
  explicit TfrmPersUchEdt(QWidget* owner);
  ~TfrmPersUchEdt() override;

  // The district serving the chosen address of the patient for his age on the begin date.
  void FindUchClick();

  QComboBox* cmbBxUch;
  QPushButton* btnFindUch;
  QCheckBox* chBxRegAddr;
  QLineEdit* dbEdDtBeg;
  QLineEdit* dbEdDtEnd;
  QComboBox* cmbBxCause;
  QLineEdit* dbEdDtEndPriorUch;

protected:
  TDataSet* Query() const override;
  void ShowRecord() override;
  void StoreChoices() override;

private:
  TDtMdQry* FQry = nullptr;
};
