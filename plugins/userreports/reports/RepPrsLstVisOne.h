#pragma once
// Visits outside treatment cases with their main diagnosis, for patients of
// an age range, optionally narrowed by a diagnosis range and sex. A plain
// object on the caller's dataset and query; it keeps a progress window of
// its own and leaves showing the report to the caller.
#include <QDate>
#include <QString>
#include <memory>

class TClientDataSet;
class TIBQuery;
class TfrmIndic;

class TRepPrsLstVisOne {
public:
  // Defines DS; shows the progress window (maximum 1).
  TRepPrsLstVisOne(TClientDataSet* ds, TIBQuery* query, const QDate& dtBeg, const QDate& dtEnd, quint8 prsAgeBeg,
                   quint8 prsAgeEnd, const QString& dsUnCdBeg, const QString& dsUnCdEnd, const QString& prsSex);
  // Frees the window; closes and unprepares the query.
  ~TRepPrsLstVisOne();

  // True, or false with the error in ErrText (shown once by the caller).
  bool Build();
  void GetPrmDescr(QString& text) const;

  QString ErrText;

private:
  TClientDataSet* DS;
  TIBQuery* Query;
  QDate DtBeg, DtEnd;
  quint8 PrsAgeBeg, PrsAgeEnd;
  QString DSUnCdBeg, DSUnCdEnd, PrsSex;
  std::unique_ptr<TfrmIndic> Indic;
};
