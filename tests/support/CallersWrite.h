#pragma once
// The write-transaction rule seen from a caller: a routine run while the
// caller's shared write transaction is active uses it and leaves commit and
// rollback to the caller, also when it fails.
#include "DMObj.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>

namespace callers {

// The refusal of a routine that commits its own work (TWriteScope::RefuseCallers).
inline const QString cOtherOperationPending = QStringLiteral(
    "Есть несохраненные изменения в другой операции. Сохраните или отмените их и повторите действие.");

// Starts the shared write transaction, writes a marker row there (the
// caller's earlier work), runs the routine, and succeeds when afterwards the
// transaction is still active and holds the marker; rolls back at the end.
inline ::testing::AssertionResult WorkSurvives(TDtMdObj* obj, const std::function<void()>& routine) {
  TIBTransaction* tr = obj->IBTrWrite();
  tr->StartTransaction();
  TIBSQL q;
  q.SetDatabase(obj->IBTrWrite()->DefaultDatabase());
  q.SetTransaction(tr);
  q.SetSQL(QStringLiteral("INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-7, 'CALLER_MARK', '1')"));
  q.ExecQuery();
  routine();
  if (!tr->InTransaction()) return ::testing::AssertionFailure() << "the caller's transaction was ended";
  q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM GLBVAR WHERE GLBV_CD = 'CALLER_MARK'"));
  q.ExecQuery();
  const int marks = q.Fields(0).AsInteger();
  q.Close();
  tr->Rollback();
  if (marks != 1) return ::testing::AssertionFailure() << "the caller's earlier write is gone";
  return ::testing::AssertionSuccess();
}

}  // namespace callers
