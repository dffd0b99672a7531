#pragma once
// Test helpers on a connection: the rows of a select as "a,b,c" texts (NULL
// for a null), read in a transaction of their own; and a row lock held by
// another user's open transaction until released.
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RowWriteCheck.h"

#include <QMap>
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

// This attachment's reads of each table so far, from the engine's own
// counters: sequential (a table read whole) and by index.
struct TTableReads {
  qint64 Seq = 0;
  qint64 Idx = 0;
  qint64 Writes = 0;  // rows inserted, updated and deleted
};
inline QMap<QString, TTableReads> AttachmentTableReads(TIBDatabase* db) {
  QMap<QString, TTableReads> out;
  SqlInOwnTransaction(db, [&](TIBSQL& q) {
    q.SetSQL(QStringLiteral("SELECT TRIM(T.MON$TABLE_NAME), S.MON$RECORD_SEQ_READS, S.MON$RECORD_IDX_READS, "
                            "S.MON$RECORD_INSERTS + S.MON$RECORD_UPDATES + S.MON$RECORD_DELETES "
                            "FROM MON$TABLE_STATS T "
                            "INNER JOIN MON$RECORD_STATS S ON (S.MON$STAT_ID = T.MON$RECORD_STAT_ID) "
                            "INNER JOIN MON$ATTACHMENTS A ON (A.MON$STAT_ID = T.MON$STAT_ID) "
                            "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    for (q.ExecQuery(); !q.Eof(); q.Next())
      out[q.Fields(0).AsString()] = {q.Fields(1).AsVariant().toLongLong(), q.Fields(2).AsVariant().toLongLong(),
                                     q.Fields(3).AsVariant().toLongLong()};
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
