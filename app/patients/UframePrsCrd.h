#pragma once
// TframePrsCrd: the card page of the patient card: the patient's card
// numbers by department; the editor TfrmPersCrdEdt gets the suffix list
// from the frame's query bundle.
#include "UframePrsRec.h"

class TDtMdQry;

class TframePrsCrd : public TframePrsRec {
  Q_OBJECT
public:
  explicit TframePrsCrd(QWidget* parent = nullptr);
  void SetDtMdQry(TDtMdQry* qry) { FQry = qry; }

protected:
  TIBQuery* EditQuery() const override;
  QString DelQuestion(TDataSet* row) const override;
  TfrmPersRecEdt* NewEditor() override;

private:
  TDtMdQry* FQry = nullptr;
};
