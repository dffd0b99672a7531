/*
 * Starts a transaction only when none is active and ends only one it started; each ending call
 * also checks InTransaction(), so the destructor has nothing left to do once Commit() or
 * Rollback() has succeeded.
 */
#include "WriteScope.h"

#include "Exceptions.h"
#include "IBTransaction.h"

TWriteScope::TWriteScope(TIBTransaction* tr, TPolicy policy) : FTr(tr) {
  if (FTr->InTransaction()) {
    if (policy == RefuseCallers)
      throw EDatabaseError(QStringLiteral(
          "Есть несохраненные изменения в другой операции. Сохраните или отмените их и повторите действие."));
    return;
  }
  FTr->StartTransaction();
  FOwns = true;
}

TWriteScope::~TWriteScope() {
  if (FOwns && FTr->InTransaction()) {
    try {
      FTr->Rollback();
    } catch (...) {
      // A destructor never raises; the connection may already be gone.
    }
  }
}

void TWriteScope::Commit() {
  if (FOwns && FTr->InTransaction()) FTr->Commit();
}

void TWriteScope::Rollback() {
  if (FOwns && FTr->InTransaction()) FTr->Rollback();
}
