// The engine error a statement raises, for the tests of the error texts.
#pragma once

#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QString>
#include <optional>

// The engine error of the statement run in a no-wait transaction of its own
// on db (or in tr), none when it ran.
inline std::optional<EIBError> EngineErrorOf(TIBDatabase* db, const QString& sql, TIBTransaction* trIn = nullptr) {
  TIBTransaction own;
  TIBTransaction* tr = trIn ? trIn : &own;
  if (!trIn) {
    own.SetDefaultDatabase(db);
    own.Params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait");
  }
  TIBSQL q;
  q.SetDatabase(db);
  q.SetTransaction(tr);
  try {
    if (!tr->InTransaction()) tr->StartTransaction();
    q.SetSQL(sql);
    q.ExecQuery();
    q.Close();
  } catch (const EIBError& e) {
    try {
      if (!trIn && tr->InTransaction()) tr->Rollback();
    } catch (const EIBError&) {  // a lost connection cannot roll back
    }
    return e;
  }
  if (!trIn) tr->Rollback();
  return std::nullopt;
}
