#pragma once
// TDtMdRequest: the employers' requests of one institution as the request
// list shows them (filtered by period, payment types and statuses), and
// the deletion of a request, which releases its number for reuse on the
// request's date when the year's counter is sequential.
#include <QObject>
#include <QString>

class TDataSet;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TPrmRequest;

class TDtMdRequest : public QObject {
public:
  TDtMdRequest(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdRequest() override;

  // Reopens the list with the filter; false after an error (shown).
  bool RefreshRqstLst(int lpuId, const TPrmRequest& prm);
  // Deletes the request in one write transaction; false after an error (shown).
  bool DelRqst(int lpuId, int rqstId);

  TIBQuery* IBqryRqst;
  const QString& LastSql() const { return FLastSql; }

private:
  static void RqstCalcFields(TDataSet* ds);
  TDtMdObj* FDtMdObj;
  TDtMdQry* FQry;
  QString FLastSql;
};
