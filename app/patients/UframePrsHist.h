#pragma once
// TframePrsHist: the name history page of the patient card. Unlike the
// other list pages it works on the database at once: a new record (a copy
// of the selected one) and a changed one are written by their editor, a
// deleted one is deleted on the spot, and the history query is read again.
#include "UframePrsRec.h"

class TPrsHist;

class TframePrsHist : public TframePrsRec {
  Q_OBJECT
public:
  explicit TframePrsHist(QWidget* parent = nullptr);

  void InsRec() override;
  void EdtRec() override;
  void DelRec() override;
  // Every action stays enabled.
  void UpdateActions() override;

protected:
  TIBQuery* EditQuery() const override;
  QString DelQuestion(TDataSet* row) const override;
  TfrmPersRecEdt* NewEditor() override { return nullptr; }

private:
  // The selected record loaded for its editor; false after its error.
  bool LoadSelected(TPrsHist& hist);
  int SelectedId() const;
};
