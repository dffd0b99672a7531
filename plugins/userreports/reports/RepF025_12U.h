#pragma once
// The data of form 025-12/u (the outpatient's coupon) for one visit or for
// the examination visits of one case: one row per main diagnosis of the
// visits, with the patient's documents, policy, privilege, place of work,
// address, doctor and the fixed lists of treatment results, disease
// characters and visit goals that the form prints.
#include <QString>
#include <memory>

class TClientDataSet;
class TIBQuery;
class TfrmIndic;

class TRepF025_12U {
public:
  // Defines DS (change logging off); shows the progress window.
  TRepF025_12U(TClientDataSet* ds, TIBQuery* query, TIBQuery* detQuery);
  ~TRepF025_12U();

  // The case's visits that have examination-template services; none: true
  // and an empty dataset.
  bool BuildByCase(int prsSlId);
  // The visits of the comma-separated id list.
  bool BuildByVisits(const QString& visMdIdSet);

  QString ErrText;

private:
  void Fill(const QString& idList);

  TClientDataSet* DS;
  TIBQuery* Query;
  TIBQuery* DetQuery;
  std::unique_ptr<TfrmIndic> Indic;
};
