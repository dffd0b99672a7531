#pragma once
// TAppProcObj: the application procedures object. Every window, data
// module and report that needs reference data in a pick list creates one
// with the program's TDtMdObj and keeps it while it lives. It owns one
// query on the read transaction and offers the list fillers, lookups, the
// patient search, user and right checks, filter descriptions, in-use
// checks and registry-account questions, each running one or a few
// statements on that query. Do not call another operation of the same
// instance while one still reads Query.
#include <QString>
#include <QVariant>

#include "StrList.h"

class TDtMdObj;
class TIBQuery;

class TAppProcObj : public TObject {
public:
  explicit TAppProcObj(TDtMdObj* dtMdObj);
  ~TAppProcObj() override;
  TAppProcObj(const TAppProcObj&) = delete;
  TAppProcObj& operator=(const TAppProcObj&) = delete;

  TIBQuery* Query() const { return FQuery; }
  TDtMdObj* DtMdObj() const { return FDtMdObj; }
  // Text of the last error of the operations that keep their error
  // instead of showing it.
  const QString& LastErrMsg() const { return FLastErrMsg; }

  // ---- list fillers --------------------------------------------------

  // ---- lookups, patient search, doctor lists, record templates --------

  // ---- oncology lists, special-case check, disease-character proposal -

  // ---- users, roles and rights ----------------------------------------

  // ---- filter descriptions --------------------------------------------

  // ---- record-in-use checks and patient-related lookups ----------------

  // ---- registry accounts ----------------------------------------------

protected:
  // Closes Query, sets its text to sql as one line and opens it.
  void OpenQuery(const QString& sql);

  TIBQuery* FQuery;
  TDtMdObj* FDtMdObj;
  QString FLastErrMsg;
};
