#pragma once
// The read statements of the row-by-row reference forms: each text is
// prepared once on the data module's read transaction and closed before it
// is bound and run again.
#include "DMObj.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <memory>
#include <unordered_map>

class TReadStmtCache {
public:
  explicit TReadStmtCache(TDtMdObj* obj) : FObj(obj) {}
  TIBSQL& Closed(const QString& sql) {
    std::unique_ptr<TIBSQL>& q = FSql[sql];
    if (!q) {
      q = std::make_unique<TIBSQL>();
      q->SetDatabase(FObj->Database());
      q->SetTransaction(FObj->IBTrRead());
      q->SetSQL(sql);
      q->Prepare();
    }
    if (q->Open()) q->Close();
    return *q;
  }

private:
  TDtMdObj* FObj;
  std::unordered_map<QString, std::unique_ptr<TIBSQL>> FSql;
};
