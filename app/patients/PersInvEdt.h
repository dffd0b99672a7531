#pragma once
// TfrmPersInvEdt: the editor of one disability of the patient: the group
// (a list), the period and the closing of the previous disability.
#include "PersRecEdt.h"

class QComboBox;
class QLineEdit;

class TfrmPersInvEdt : public TfrmPersRecEdt {
  Q_OBJECT
public:
  explicit TfrmPersInvEdt(QWidget* owner);
  ~TfrmPersInvEdt() override;

  QComboBox* cmbBxInv;
  QLineEdit* dbEdDtBeg;
  QLineEdit* dbEdDtEnd;

protected:
  TDataSet* Query() const override;
  void ShowRecord() override;
  void StoreChoices() override;
};
