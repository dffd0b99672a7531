#pragma once
// TRowStmt: a statement run once per row of an export, on the read
// transaction of a TDtMdObj, prepared at its first run and kept prepared
// for the export.
#include "DMObj.h"
#include "IBDatabase.h"
#include "IBSQL.h"

#include <QString>
#include <utility>

class TRowStmt {
public:
  TRowStmt(TDtMdObj* obj, QString sql) : FSql(std::move(sql)) {
    FS.SetDatabase(obj->Database());
    FS.SetTransaction(obj->IBTrRead());
  }
  ~TRowStmt() {
    try {
      FS.Close();
    } catch (...) {
    }
  }
  TRowStmt(const TRowStmt&) = delete;
  TRowStmt& operator=(const TRowStmt&) = delete;

  const QString& Sql() const { return FSql; }
  // Runs with the values bound and stands on the first row (Eof without one).
  TIBSQL& Run(const TSqlParams& params) {
    FS.Close();
    if (!FS.Prepared()) {
      FS.SetSQL(FSql);
      FS.Prepare();
    }
    for (const auto& [name, value] : params) FS.ParamByName(name).SetAsVariant(value);
    FS.ExecQuery();
    return FS;
  }

private:
  QString FSql;
  TIBSQL FS;
};
