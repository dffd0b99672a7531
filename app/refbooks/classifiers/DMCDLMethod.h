#pragma once
// TDtMdCDLMethod: the laboratory methods and, for the current method, the
// results it can give. Keys come from their generators when a row is
// saved; every post and delete is written and committed at once; a method
// that still has results is not deleted.
#include <QObject>

class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;

class TDtMdCDLMethod : public QObject {
public:
  TDtMdCDLMethod(QObject* owner, TDtMdObj* dtMdObj);  // Create
  ~TDtMdCDLMethod() override;

  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TIBQuery* IBQryCDLMethod;
  TIBQuery* IBQryCDLResult;  // detail of the methods through dSrcCDLMethod
  TDataSource* dSrcCDLMethod;

private:
  void SetUpQuery(TIBQuery* q, const QString& key, const QString& name, const QString& label, const QString& generator);
};
