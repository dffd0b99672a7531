#pragma once
// TfrmPersLPUEdt: the editor of one attachment of the patient to an
// institution: the institution (a lookup of those valid on the working
// date, shown as its description, with a clear button) and the period.
#include "DataSet.h"
#include "PersRecEdt.h"
#include "PrsPageCtl.h"

class QLineEdit;
class QToolButton;

class TfrmPersLPUEdt : public TfrmPersRecEdt {
  Q_OBJECT
public:
  explicit TfrmPersLPUEdt(QWidget* owner);

  void LookupClick();
  void ClearClick();

  QLineEdit* edLpuDescr;
  QToolButton* btnLpu;
  QToolButton* btnLpuClear;
  QLineEdit* dbEdDtBeg;
  QLineEdit* dbEdDtEnd;
  QAction* actLookup;

protected:
  TDataSet* Query() const override;
  void ShowRecord() override;

private:
  TLookupHandler FLookup;
  TDataSource FSource;
};
