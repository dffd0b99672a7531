#pragma once
// The write-transaction rule seen from a caller: a routine run while the
// caller's shared write transaction is active uses it and leaves commit and
// rollback to the caller, also when it fails.
#include "DMObj.h"
#include "DbFixture.h"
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

// The routine run in the caller's transaction whose first commit fails (a
// commit trigger of the test), the caller rolling back, then run again and
// committed: succeeds when count() gives want afterwards, i.e. the rows the
// routine wrote stayed pending for the caller and were written once.
inline ::testing::AssertionResult WritesOnceAfterAFailedCommit(TDtMdObj* obj, const std::function<void()>& routine,
                                                              const std::function<int()>& count, int want) {
  TIBTransaction* tr = obj->IBTrWrite();
  TIBDatabase* db = tr->DefaultDatabase();
  ExecCommittedOn(db, {"CREATE OR ALTER TRIGGER TEST_CALLER_COMMIT_FAILS ON TRANSACTION COMMIT AS DECLARE X INTEGER; "
                       "BEGIN IF (EXISTS (SELECT 1 FROM GLBVAR WHERE GLBV_CD = 'CALLER_COMMIT_FAILS')) THEN X = 1 / 0; END"});
  TIBSQL q;
  q.SetDatabase(db);
  q.SetTransaction(tr);
  tr->StartTransaction();
  q.SetSQL(QStringLiteral("INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-7, 'CALLER_COMMIT_FAILS', '1')"));
  q.ExecQuery();
  routine();
  bool failed = false;
  try {
    tr->Commit();
  } catch (const std::exception&) {
    failed = true;
  }
  if (tr->InTransaction()) tr->Rollback();
  if (!failed) return ::testing::AssertionFailure() << "the first commit did not fail";
  tr->StartTransaction();
  routine();
  tr->Commit();
  ExecCommittedOn(db, {"DROP TRIGGER TEST_CALLER_COMMIT_FAILS"});
  const int got = count();
  if (got != want) return ::testing::AssertionFailure() << "written " << got << " times, not " << want;
  return ::testing::AssertionSuccess();
}

}  // namespace callers
