#pragma once
// Visits of patients by place of work, with the registration address and
// the latest policy of each payment type. A plain object on the caller's
// dataset and query, with a progress window of its own.
#include <QDate>
#include <QString>
#include <memory>

class TClientDataSet;
class TIBQuery;
class TfrmIndic;

class TRepPrsLstJob {
public:
  // jobId -1: any place of work; isOnlyBranch: only jobs of the branch.
  TRepPrsLstJob(TClientDataSet* ds, TIBQuery* query, const QDate& dtBeg, const QDate& dtEnd, int jobId,
                const QString& dsUnCdBeg, const QString& dsUnCdEnd, bool isOnlyBranch);
  // Frees the window; closes and unprepares the query.
  ~TRepPrsLstJob();

  // True, or false with the error in ErrText.
  bool Build();
  void GetRepTitle(QString& text) const;
  void GetPrmDescr(QString& text) const;

  QString ErrText;

private:
  TClientDataSet* DS;
  TIBQuery* Query;
  QDate DtBeg, DtEnd;
  int JobId;
  QString DSUnCdBeg, DSUnCdEnd;
  bool IsOnlyBranch;
  std::unique_ptr<TfrmIndic> Indic;
};
