#pragma once
// TframePrsIns: the policy page of the patient card; a policy that a
// registry row refers to is not deleted.
#include "UframePrsRec.h"

class TframePrsIns : public TframePrsRec {
  Q_OBJECT
public:
  explicit TframePrsIns(QWidget* parent = nullptr);

protected:
  TIBQuery* EditQuery() const override;
  QString DelQuestion(TDataSet* row) const override;
  bool MayDelete(TDataSet* row) override;
  TfrmPersRecEdt* NewEditor() override;
};
