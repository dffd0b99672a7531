#pragma once
// TDtMdEPMRIndEdt: the data module of the indicator editor. It holds the
// norms of one indicator (EPMRINDNOM) in a cached-update query with its
// update object, and writes the indicator and its norms together in one
// write transaction of the TDtMdObj.
#include <QObject>
#include <QString>

class TDtMdObj;
class TDtMdQry;
class TEPMRInd;
class TIBQuery;
class TIBUpdateSQL;

class TDtMdEPMRIndEdt : public QObject {
public:
  TDtMdEPMRIndEdt(QObject* owner, TDtMdObj* dtMdObj);

  void SetEPMRInd(TEPMRInd* ind) { FEPMRInd = ind; }
  TEPMRInd* EPMRInd() const { return FEPMRInd; }

  // Opens the norms of the indicator; false with the error text.
  bool OpenNorms(int indId, QString& errMsg);
  // Checks the indicator, then in one transaction posts it (a new one gets
  // its key), posts a norm still being edited and applies the norms'
  // updates; commits. On any error everything is rolled back, a new
  // indicator is new again, and the text is returned.
  bool Save(QString& errMsg);
  // Appends a norm row for the indicator; an indicator never saved has no
  // key yet: the user is told to apply first and no row is added.
  bool InsertNorm();
  // Norm rows edited or with updates not yet written.
  bool NormsPending() const;

  TIBQuery* qryNorms;
  TIBUpdateSQL* updNorms;

private:
  void NormNewRecord();
  void NormBeforePost();

  TDtMdObj* FDtMdObj;
  TDtMdQry* FQry;
  TEPMRInd* FEPMRInd = nullptr;
};
