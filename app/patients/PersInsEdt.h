#pragma once
// TfrmPersInsEdt: the editor of one policy of the patient: payment kind and
// policy kind (lists), series and number, the insurer (a lookup, shown as
// its description, with a clear button), the period and the closing of the
// previous policy of the same payment kind.
#include "DataSet.h"
#include "PersRecEdt.h"
#include "PrsPageCtl.h"

class QComboBox;
class QLineEdit;
class QToolButton;

class TfrmPersInsEdt : public TfrmPersRecEdt {
  Q_OBJECT
public:
  explicit TfrmPersInsEdt(QWidget* owner);
  ~TfrmPersInsEdt() override;

  void LookupClick();
  void ClearInscClick();

  QComboBox* cmbBxTpp;
  QComboBox* cmbBxPlcyTp;
  QLineEdit* dbEdPolicySer;
  QLineEdit* dbEdPolicyNmb;
  QLineEdit* edInscDescr;
  QToolButton* btnInsc;
  QToolButton* btnInscClear;
  QLineEdit* dbEdDtBeg;
  QLineEdit* dbEdDtEnd;
  QAction* actLookup;

protected:
  TDataSet* Query() const override;
  void ShowRecord() override;
  void StoreChoices() override;

private:
  void ShowInscDescr();
  void StoreTpp();
  TLookupHandler FLookup;
  TDataSource FSource;
};
