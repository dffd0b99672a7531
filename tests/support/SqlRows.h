#pragma once
// Test helpers on a connection: the rows of a select as "a,b,c" texts (NULL
// for a null), read in a transaction of their own; and a row lock held by
// another user's open transaction until released.
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RowWriteCheck.h"

#include <QStringList>
#include <functional>

// fn's statements on a connection, in one transaction of their own, committed.
inline void SqlInOwnTransaction(TIBDatabase* db, const std::function<void(TIBSQL&)>& fn) {
  const TFixtureWrites fixture;
  TIBTransaction tr;
  tr.SetDefaultDatabase(db);
  tr.Params() << "read_committed" << "rec_version" << "nowait";
  TIBSQL q;
  q.SetDatabase(db);
  q.SetTransaction(&tr);
  tr.StartTransaction();
  fn(q);
  q.Close();
  tr.Commit();
}

inline QStringList SqlRows(TIBDatabase* db, const QString& sql) {
  QStringList out;
  SqlInOwnTransaction(db, [&](TIBSQL& q) {
    q.SetSQL(sql);
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
      QStringList cols;
      for (int i = 0; i < q.FieldCount(); ++i) cols << (q.Fields(i).IsNull() ? QStringLiteral("NULL") : q.Fields(i).AsString());
      out << cols.join(',');
    }
  });
  return out;
}

class SqlRowLock {
public:
  // Runs the update on db in a transaction left open.
  SqlRowLock(TIBDatabase* db, const QString& update) {
    FTr.SetDefaultDatabase(db);
    FTr.Params() << "read_committed" << "rec_version" << "nowait";
    FQ.SetDatabase(db);
    FQ.SetTransaction(&FTr);
    FTr.StartTransaction();
    FQ.SetSQL(update);
    const TFixtureWrites fixture;
    FQ.ExecQuery();
  }
  ~SqlRowLock() { Release(); }
  // Gives the rows back unchanged, or with the update written.
  void Release() {
    if (FTr.InTransaction()) FTr.Rollback();
  }
  void Commit() {
    if (FTr.InTransaction()) FTr.Commit();
  }

private:
  TIBTransaction FTr;
  TIBSQL FQ;
};
