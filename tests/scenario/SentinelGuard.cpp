#include "SentinelGuard.h"

#include "AppHandlers.h"
#include "DbFixture.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "SqlRows.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <exception>
#include <functional>
#include <iterator>
#include <optional>

namespace {

using TRow = std::vector<QVariant>;

// The rows of a select with its :P0, :P1... parameters, read in a transaction of their own.
std::vector<TRow> Select(TIBDatabase* db, const QString& sql, const QVariantList& params = {}) {
  std::vector<TRow> out;
  SqlInOwnTransaction(db, [&](TIBSQL& q) {
    q.SetSQL(sql);
    for (int i = 0; i < params.size(); ++i) q.ParamByName(QStringLiteral("P%1").arg(i)).SetAsVariant(params[i]);
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
      TRow row;
      for (int i = 0; i < q.FieldCount(); ++i) row.push_back(q.Fields(i).IsNull() ? QVariant() : q.Fields(i).AsVariant());
      out.push_back(row);
    }
  });
  return out;
}

QString Shown(const QVariant& v) { return v.isNull() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(v.toString()); }

// A row of the table stored with the values of its columns.
void InsertRow(TIBSQL& q, const QString& table, const QStringList& cols, const std::vector<QVariant>& values) {
  QStringList marks;
  for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral(":P%1").arg(i);
  q.SetSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(", "), marks.join(", ")));
  for (int i = 0; i < cols.size(); ++i) q.ParamByName(QStringLiteral("P%1").arg(i)).SetAsVariant(values[size_t(i)]);
  q.ExecQuery();
}

// A column of the catalogue.
struct TColumn {
  QString Name;
  int Type = 0, SubType = 0, Length = 0, Scale = 0, CharSet = 0;
  bool NotNull = false, Computed = false;
  QString FkTable, FkColumn;  // the single-column foreign key it is part of
  bool Blob() const { return Type == 261; }
  bool Octets() const { return CharSet == 1; }
  bool Binary() const { return Blob() && SubType != 1; }
  bool Text() const { return Type == 14 || Type == 37 || (Blob() && SubType == 1); }
  bool Numeric() const { return Type == 7 || Type == 8 || Type == 16 || Type == 10 || Type == 27; }
  bool Date() const { return Type == 12; }
  bool Time() const { return Type == 13; }
  bool Timestamp() const { return Type == 35; }
  bool Boolean() const { return Type == 23; }
};

struct TTable {
  QString Name;
  std::vector<TColumn> Columns;
  QStringList Key;  // primary key columns, or every loggable column when there is none
  QStringList LogKey;  // the key as the log's triggers write it (Key before any narrowing)
  bool HasPk = false;
  const TColumn* Find(const QString& name) const {
    for (const TColumn& c : Columns)
      if (c.Name == name) return &c;
    return nullptr;
  }
  // The row's key as one text; prefix NEW. / OLD. inside a trigger.
  QString KeyExpr(const QString& prefix = QString()) const {
    QStringList parts;
    for (const QString& k : Key) parts << QStringLiteral("COALESCE(CAST(%1%2 AS VARCHAR(64) CHARACTER SET UTF8), 'NULL')").arg(prefix, k);
    return parts.join(QStringLiteral(" || '|' || "));
  }
  // The row's key as the log names it.
  QString LogKeyExpr() const {
    TTable t = *this;
    t.Key = LogKey;
    return t.KeyExpr();
  }
};

TTable ReadTable(TIBDatabase* db, const QString& name) {
  TTable t;
  t.Name = name;
  for (const TRow& r : Select(db,
                              "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SUB_TYPE, 0), "
                              "COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH), COALESCE(F.RDB$FIELD_SCALE, 0), "
                              "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), IIF(F.RDB$COMPUTED_BLR IS NULL, 0, 1), "
                              "COALESCE(F.RDB$CHARACTER_SET_ID, 0) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                              "WHERE RF.RDB$RELATION_NAME = :P0 ORDER BY RF.RDB$FIELD_POSITION",
                              {name})) {
    TColumn c;
    c.Name = r[0].toString();
    c.Type = r[1].toInt();
    c.SubType = r[2].toInt();
    c.Length = r[3].toInt();
    c.Scale = r[4].toInt();
    c.NotNull = r[5].toInt() != 0;
    c.Computed = r[6].toInt() != 0;
    c.CharSet = r[7].toInt();
    t.Columns.push_back(c);
  }
  for (const TRow& r : Select(db,
                              "SELECT TRIM(S.RDB$FIELD_NAME), TRIM(P.RDB$RELATION_NAME), TRIM(PS.RDB$FIELD_NAME) "
                              "FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$REF_CONSTRAINTS R ON R.RDB$CONSTRAINT_NAME = "
                              "C.RDB$CONSTRAINT_NAME JOIN RDB$RELATION_CONSTRAINTS P ON P.RDB$CONSTRAINT_NAME = "
                              "R.RDB$CONST_NAME_UQ JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                              "JOIN RDB$INDEX_SEGMENTS PS ON PS.RDB$INDEX_NAME = P.RDB$INDEX_NAME AND "
                              "PS.RDB$FIELD_POSITION = S.RDB$FIELD_POSITION WHERE C.RDB$RELATION_NAME = :P0 AND "
                              "C.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'",
                              {name}))
    for (TColumn& c : t.Columns)
      if (c.Name == r[0].toString()) {
        c.FkTable = r[1].toString();
        c.FkColumn = r[2].toString();
      }
  for (const TRow& r : Select(db,
                              "SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$INDEX_SEGMENTS S "
                              "ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME WHERE C.RDB$RELATION_NAME = :P0 AND "
                              "C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY S.RDB$FIELD_POSITION",
                              {name}))
    t.Key << r[0].toString();
  t.HasPk = !t.Key.isEmpty();
  if (!t.HasPk)
    for (const TColumn& c : t.Columns)
      if (!c.Blob() && !c.Computed && !c.Octets()) t.Key << c.Name;
  t.LogKey = t.Key;
  return t;
}

// The tables referencing the table by a declared foreign key: (child, its column, the parent's column).
std::vector<std::tuple<QString, QString, QString>> FkChildren(TIBDatabase* db, const QString& parent) {
  std::vector<std::tuple<QString, QString, QString>> out;
  for (const TRow& r : Select(db,
                              "SELECT TRIM(C.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME), TRIM(PS.RDB$FIELD_NAME) "
                              "FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$REF_CONSTRAINTS R ON R.RDB$CONSTRAINT_NAME = "
                              "C.RDB$CONSTRAINT_NAME JOIN RDB$RELATION_CONSTRAINTS P ON P.RDB$CONSTRAINT_NAME = "
                              "R.RDB$CONST_NAME_UQ JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                              "JOIN RDB$INDEX_SEGMENTS PS ON PS.RDB$INDEX_NAME = P.RDB$INDEX_NAME AND "
                              "PS.RDB$FIELD_POSITION = S.RDB$FIELD_POSITION WHERE P.RDB$RELATION_NAME = :P0 AND "
                              "C.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'",
                              {parent}))
    out.emplace_back(r[0].toString(), r[1].toString(), r[2].toString());
  return out;
}

// The log table and a logging trigger on each table: one row per inserted or
// deleted row, one per changed column of an updated row.
void InstallLog(TIBDatabase* db, const std::vector<TTable>& tables) {
  QStringList ddl = {
      "CREATE TABLE SENTINEL_LOG (LOG_ID BIGINT NOT NULL PRIMARY KEY, TBL VARCHAR(63), OP CHAR(1), ROW_KEY "
      "VARCHAR(1000) CHARACTER SET UTF8, COL VARCHAR(63), OLD_VAL VARCHAR(2000) CHARACTER SET UTF8, NEW_VAL VARCHAR(2000) "
      "CHARACTER SET UTF8, TR BIGINT)",
      "CREATE SEQUENCE SENTINEL_LOG_SEQ"};
  const QString put = QStringLiteral(
      "INSERT INTO SENTINEL_LOG (LOG_ID, TBL, OP, ROW_KEY, COL, OLD_VAL, NEW_VAL, TR) VALUES (NEXT VALUE FOR "
      "SENTINEL_LOG_SEQ, '%1', '%2', %3, %4, %5, %6, CURRENT_TRANSACTION);\n");
  int n = 0;
  for (const TTable& t : tables) {
    QString body = QStringLiteral("IF (INSERTING) THEN ") + put.arg(t.Name, "I", t.KeyExpr("NEW."), "NULL", "NULL", "NULL");
    body += QStringLiteral("IF (DELETING) THEN ") + put.arg(t.Name, "D", t.KeyExpr("OLD."), "NULL", "NULL", "NULL");
    body += QStringLiteral("IF (UPDATING) THEN BEGIN\n");
    for (const TColumn& c : t.Columns) {
      if (c.Binary() || c.Computed || (c.Octets() && c.Length != 16)) continue;
      // A 16-byte key of octets is a UUID, logged as its text.
      const QString cast = c.Octets() ? QStringLiteral("UUID_TO_CHAR(%1.%2)")
                                      : QStringLiteral("CAST(%1.%2 AS VARCHAR(2000) CHARACTER SET UTF8)");
      const QString oldV = cast.arg("OLD", c.Name);
      const QString newV = cast.arg("NEW", c.Name);
      body += QStringLiteral("IF (OLD.%1 IS DISTINCT FROM NEW.%1) THEN ").arg(c.Name) +
              put.arg(t.Name, "U", t.KeyExpr("NEW."), "'" + c.Name + "'", oldV, newV);
    }
    body += QStringLiteral("END\n");
    ddl << QStringLiteral("CREATE TRIGGER SENTINEL_LOG_%1 FOR %2 ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 32000 "
                          "AS BEGIN\n%3END")
               .arg(++n)
               .arg(t.Name, body);
  }
  ExecCommittedOn(db, ddl);
}

// The expressions a sentinel of the column is tried with, in turn.
QStringList SentinelExprs(const TTable& t, const TColumn& c) {
  const QString col = c.Name;
  QStringList out;
  if (!c.FkTable.isEmpty()) {
    out << QStringLiteral("(SELECT FIRST 1 X.%1 FROM %2 X WHERE X.%1 IS DISTINCT FROM %3.%4 ORDER BY X.%1)")
               .arg(c.FkColumn, c.FkTable, t.Name, col);
  } else if (c.Numeric()) {
    out << QStringLiteral("1 - COALESCE(%1, 0)").arg(col) << QStringLiteral("COALESCE(%1, 0) + 1").arg(col)
        << QStringLiteral("COALESCE(%1, 0) - 1").arg(col);
  } else if (c.Text()) {
    const int len = c.Blob() ? 1000 : qMax(1, c.Length);
    out << QStringLiteral("SUBSTRING('Q' || COALESCE(%1, '') FROM 1 FOR %2)").arg(col).arg(len)
        << QStringLiteral("SUBSTRING('W' || COALESCE(%1, '') FROM 1 FOR %2)").arg(col).arg(len)
        << QStringLiteral("SUBSTRING('1' || COALESCE(%1, '') FROM 1 FOR %2)").arg(col).arg(len);
  } else if (c.Date()) {
    out << QStringLiteral("COALESCE(%1, DATE '2024-03-15') + 1").arg(col)
        << QStringLiteral("COALESCE(%1, DATE '2024-03-15') - 1").arg(col);
  } else if (c.Timestamp()) {
    out << QStringLiteral("COALESCE(%1, CAST(DATE '2024-03-15' AS TIMESTAMP)) + 1").arg(col)
        << QStringLiteral("COALESCE(%1, CAST(DATE '2024-03-15' AS TIMESTAMP)) - 1").arg(col);
  } else if (c.Time()) {
    out << QStringLiteral("COALESCE(%1, CAST(CAST(DATE '2024-03-15' AS TIMESTAMP) AS TIME)) + 61").arg(col);
  } else if (c.Boolean()) {
    out << QStringLiteral("NOT COALESCE(%1, FALSE)").arg(col);
  }
  if (!c.NotNull) out << QStringLiteral("NULL");
  return out;
}

// One sentinel to place: a column of one of the editor's rows, or a row of a child table.
struct TItem {
  int Row = -1;     // index into the rows, a column sentinel
  QString Column;
  int Child = -1;   // index into the children, a row sentinel
  // A row of a child table that A read and does not write: B deletes it (Child indexes the
  // child table), and it must stay deleted. Its key (KeyExpr) and stored values.
  bool Gone = false;
  QString GoneKey;
  TRow GoneValues;
  QString What;     // as the failure line names it
  // After B's commit: the column's values by row key; the child row's condition.
  std::map<QString, QVariant> Before, Written;
  QString ChildWhere;
  QVariantList ChildParams;
  int ChildCount = 0;
};

class TGuard {
public:
  TGuard(const QString& name, TGuardedEditor& editor) : FName(name), FEd(editor) {}
  TGuardVerdict Run();

private:
  const TTable& Table(const QString& name) const {
    for (const TTable& t : FTables)
      if (t.Name == name) return t;
    throw std::runtime_error(("no table " + name).toStdString());
  }
  qint64 LogMark() const {
    const auto rows = Select(FEd.A(), "SELECT COALESCE(MAX(LOG_ID), 0) FROM SENTINEL_LOG");
    return rows.empty() ? 0 : rows[0][0].toLongLong();
  }
  // What the log holds since the mark on a table (and row key, column when given), as text.
  QString LogSince(qint64 mark, const QString& table, const QString& key, const QString& col) const {
    QStringList out;
    for (const TRow& r : Select(FEd.A(),
                                "SELECT OP, ROW_KEY, COL, OLD_VAL, NEW_VAL, TR FROM SENTINEL_LOG WHERE LOG_ID > :P0 AND "
                                "TBL = :P1 ORDER BY LOG_ID",
                                {mark, table})) {
      if (!key.isEmpty() && r[1].toString() != key) continue;
      if (!col.isEmpty() && !r[2].isNull() && r[2].toString() != col) continue;
      const QString op = r[0].toString();
      out << (op == "U" ? QStringLiteral("transaction %1 wrote %2 -> %3").arg(r[5].toString(), Shown(r[3]), Shown(r[4]))
                        : QStringLiteral("transaction %1 %2 row %3")
                              .arg(r[5].toString(), op == "D" ? QStringLiteral("deleted") : QStringLiteral("inserted"),
                                   r[1].toString()));
    }
    return out.isEmpty() ? QStringLiteral("nothing in the log") : out.join("; ");
  }
  // The column's values of the row (or rows) by row key.
  std::map<QString, QVariant> Values(int row, const QString& col) const {
    std::map<QString, QVariant> out;
    const TTable& t = Table(FRows[size_t(row)].Table);
    for (const TRow& r : Select(FEd.A(), QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4").arg(t.KeyExpr(), col, t.Name, FPicked[size_t(row)])))
      out[r[0].toString()] = r[1];
    return out;
  }
  // The columns a row's copy is made of.
  static QStringList Stored(const TTable& t) {
    QStringList cols;
    for (const TColumn& c : t.Columns)
      if (!c.Computed) cols << c.Name;
    return cols;
  }
  // The rows' conditions as their keys at the round's start, so that a sentinel in a column a
  // condition reads (another row's, say) does not lose them; a table without a key keeps its own.
  void PickRows() {
    FPicked.clear();
    FSnapshot.clear();
    for (const TGuardRow& row : FRows) {
      const TTable& t = Table(row.Table);
      if (!t.HasPk) {
        FPicked << row.Where;
        FSnapshot.push_back(Select(FEd.A(), QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(Stored(t).join(", "), t.Name, row.Where)));
        continue;
      }
      FSnapshot.emplace_back();
      QStringList keys;
      for (const TRow& r : Select(FEd.A(), QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(t.KeyExpr(), t.Name, row.Where)))
        keys << "'" + r[0].toString().replace("'", "''") + "'";
      FPicked << (keys.isEmpty() ? QStringLiteral("1 = 0") : QStringLiteral("%1 IN (%2)").arg(t.KeyExpr(), keys.join(", ")));
    }
  }
  int ChildCount(const TItem& item) const {
    const TGuardChild& ch = FChildren[size_t(item.Child)];
    return Select(FEd.A(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(ch.Table, item.ChildWhere), item.ChildParams)[0][0]
        .toInt();
  }
  bool PlaceColumn(TIBSQL& q, TItem& item);
  bool PlaceChild(TIBSQL& q, TItem& item);
  bool PlaceGone(TIBSQL& q, TItem& item);
  int GoneCount(const TItem& item) const {
    const TTable& t = Table(FChildren[size_t(item.Child)].Table);
    return Select(FEd.A(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :P0").arg(t.Name, t.KeyExpr()), {item.GoneKey})[0][0].toInt();
  }
  // The rows the edit alone wrote (the dry run's log) that the driver's rows do not pick, as rows
  // of their own; the declared children of their tables with them.
  void DeriveRows(qint64 mark, int& derived);
  // Per child table, the first stored row holding the key that the edit alone did not write and
  // nothing references: B deletes it in its round.
  void GoneItems(std::vector<TItem>& items) const;
  // The stored rows of the editor's rows and children (keyed tables), by "TABLE|key": the
  // columns they are stored with and their values.
  std::map<QString, TRow> SnapshotRows() const;
  // Everything written since the mark (by A or B) taken back, newest first, from the log and the
  // snapshot: an inserted row deleted, a deleted one stored again, a changed column set back.
  void TakeBack(qint64 mark, const std::map<QString, TRow>& snapshot);
  // The rows A's edit adds to or removes from its lists: a rehearsal of the edit, taken back;
  // then a round where B removed A's removals first (the save goes through) and one where B
  // stored A's new keys first with another value (refused; with no value to differ, nothing
  // to write).
  // True when the edit adds or removes a row.
  bool ListRounds(TGuardVerdict& v);
  // One round: A opens, B commits the items' sentinels, A edits and saves.
  // The save's result; the failure lines of the items whose sentinel did not stand.
  TGuardSave Round(std::vector<TItem>& items, QStringList& failures, bool retried = false);
  // The failure lines of the items whose sentinel did not stand.
  void Verify(const std::vector<TItem>& items, qint64 mark, QStringList& failures) const;
  // The sentinels taken back, so that the next round starts from the fixture's rows.
  void Restore(const std::vector<TItem>& items);
  void RestoreIn(TIBSQL& q, const std::vector<TItem>& items);
  // The edit saved while B holds the row the save updates last (refused), then again once B
  // lets go: every column the edit alone writes is stored. Everything taken back after.
  void RetryRound(TGuardVerdict& v);

  QString FName;
  TGuardedEditor& FEd;
  std::vector<TGuardRow> FRows;
  std::vector<TGuardChild> FChildren;
  std::vector<TTable> FTables;
  QStringList FPicked, FSkipped;
  // The rows the edit alone wrote, as "TABLE|key".
  QSet<QString> FWrittenKeys;
  // The rows of a table without a key as at the round's start (their key is their values, so
  // that a column's sentinel cannot be taken back by the key read before it).
  std::vector<std::vector<TRow>> FSnapshot;
  int FRound = 0;
};

bool TGuard::PlaceColumn(TIBSQL& q, TItem& item) {
  const TGuardRow& row = FRows[size_t(item.Row)];
  const TTable& t = Table(row.Table);
  const TColumn& c = *t.Find(item.Column);
  item.Before = Values(item.Row, c.Name);
  QString error = QStringLiteral("no sentinel for its type");
  for (const QString& expr : SentinelExprs(t, c)) {
    try {
      q.SetSQL(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE (%4) AND (%2 IS DISTINCT FROM %3)").arg(t.Name, c.Name, expr, FPicked[size_t(item.Row)]));
      q.ExecQuery();
      if (q.RowsAffected() > 0) return true;
      error = QStringLiteral("no value distinct from the stored one");
    } catch (const std::exception& e) {
      error = ExceptionMessage(e).simplified();
    }
  }
  FSkipped << QStringLiteral("%1: %2.%3 of %4: %5").arg(FName, t.Name, c.Name, row.Where, error);
  return false;
}

bool TGuard::PlaceChild(TIBSQL& q, TItem& item) {
  const TGuardChild& ch = FChildren[size_t(item.Child)];
  const TTable& t = Table(ch.Table);
  // Every other column a value distinct from the rows there (all of them when the table has no
  // key, so the row is found again by its values); the nullable ones of a keyed table left empty.
  QString error;
  for (const bool all : {!t.HasPk, true}) {
    QStringList cols{ch.Column}, where{QStringLiteral("%1 = :P0").arg(ch.Column)};
    QVariantList params{ch.Key};
    for (const TColumn& c : t.Columns) {
      if (c.Name == ch.Column || c.Computed || c.Binary()) continue;
      const bool inKey = t.HasPk && t.Key.contains(c.Name);
      if (!all && !c.NotNull && !inKey) continue;
      QVariant v;
      if (!c.FkTable.isEmpty()) {
        const auto r = Select(FEd.B(), QStringLiteral("SELECT FIRST 1 %1 FROM %2 ORDER BY 1").arg(c.FkColumn, c.FkTable));
        if (!r.empty()) v = r[0][0];
      } else if (c.Numeric()) {
        const auto r = Select(FEd.B(), QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1000 FROM %2").arg(c.Name, t.Name));
        v = r[0][0];
      } else if (c.Text()) {
        v = QStringLiteral("Q");
      } else if (c.Date()) {
        v = QDate(2024, 3, 15);
      } else if (c.Timestamp()) {
        v = QDateTime(QDate(2024, 3, 15), QTime(9, 0));
      } else if (c.Boolean()) {
        v = true;
      }
      if (v.isNull()) continue;
      cols << c.Name;
      where << QStringLiteral("%1 = :P%2").arg(c.Name).arg(params.size());
      params << v;
    }
    try {
      InsertRow(q, t.Name, cols, std::vector<QVariant>(params.begin(), params.end()));
      item.ChildWhere = where.join(QStringLiteral(" AND "));
      item.ChildParams = params;
      return true;
    } catch (const std::exception& e) {
      error = ExceptionMessage(e).simplified();
    }
    if (all) break;
  }
  FSkipped << QStringLiteral("%1: a row of %2 with %3 = %4: %5").arg(FName, t.Name, ch.Column, ch.Key.toString(), error);
  return false;
}

bool TGuard::PlaceGone(TIBSQL& q, TItem& item) {
  const TTable& t = Table(FChildren[size_t(item.Child)].Table);
  try {
    q.SetSQL(QStringLiteral("DELETE FROM %1 WHERE %2 = :P0").arg(t.Name, t.KeyExpr()));
    q.ParamByName("P0").SetAsVariant(item.GoneKey);
    q.ExecQuery();
    if (q.RowsAffected() > 0) return true;
    FSkipped << QStringLiteral("%1: %2 row %3 to delete is not there").arg(FName, t.Name, item.GoneKey);
  } catch (const std::exception& e) {
    FSkipped << QStringLiteral("%1: %2 row %3 cannot be deleted: %4").arg(FName, t.Name, item.GoneKey, ExceptionMessage(e).simplified());
  }
  return false;
}

void TGuard::DeriveRows(qint64 mark, int& derived) {
  derived = 0;
  FWrittenKeys.clear();
  for (const TRow& r : Select(FEd.A(), "SELECT TRIM(TBL), OP, ROW_KEY FROM SENTINEL_LOG WHERE LOG_ID > :P0 ORDER BY LOG_ID", {mark}))
    FWrittenKeys << r[0].toString() + "|" + r[2].toString();
  QSet<QString> picked;
  for (const TGuardRow& row : FRows) {
    const TTable& t = Table(row.Table);
    for (const TRow& k : Select(FEd.A(), QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(t.KeyExpr(), t.Name, row.Where)))
      picked << t.Name + "|" + k[0].toString();
  }
  for (const TRow& r : Select(FEd.A(), "SELECT DISTINCT TRIM(TBL), ROW_KEY FROM SENTINEL_LOG WHERE LOG_ID > :P0 AND OP = 'U'", {mark})) {
    const QString table = r[0].toString(), key = r[1].toString();
    const TTable& t = Table(table);
    if (!t.HasPk || picked.contains(table + "|" + key)) continue;
    picked << table + "|" + key;
    const QString where = QStringLiteral("%1 = '%2'").arg(t.KeyExpr(), QString(key).replace("'", "''"));
    FRows.push_back({table, where});
    ++derived;
    for (const auto& [child, col, parentCol] : FkChildren(FEd.A(), table)) {
      const bool known = std::any_of(FTables.begin(), FTables.end(), [&](const TTable& w) { return w.Name == child; });
      if (!known) FTables.push_back(ReadTable(FEd.A(), child));
      for (const TRow& k : Select(FEd.A(), QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(parentCol, table, where)))
        FChildren.push_back({child, col, k[0]});
    }
  }
}

void TGuard::GoneItems(std::vector<TItem>& items) const {
  QSet<QString> own;
  for (const TGuardRow& row : FRows) {
    const TTable& t = Table(row.Table);
    for (const TRow& k : Select(FEd.A(), QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(t.KeyExpr(), t.Name, row.Where)))
      own << t.Name + "|" + k[0].toString();
  }
  QSet<QString> tried;
  for (size_t i = 0; i < FChildren.size(); ++i) {
    const TGuardChild& ch = FChildren[i];
    const TTable& t = Table(ch.Table);
    if (!t.HasPk || tried.contains(ch.Table + "|" + ch.Column + "|" + ch.Key.toString())) continue;
    tried << ch.Table + "|" + ch.Column + "|" + ch.Key.toString();
    const QStringList cols = Stored(t);
    const auto refs = FkChildren(FEd.A(), t.Name);
    for (const TRow& r : Select(FEd.A(), QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = :P0 ORDER BY 1")
                                             .arg(t.KeyExpr(), cols.join(", "), t.Name, ch.Column), {ch.Key})) {
      const QString key = r[0].toString();
      if (own.contains(t.Name + "|" + key) || FWrittenKeys.contains(t.Name + "|" + key)) continue;
      // A row another row references is left alone: its delete would take them (or be refused).
      bool referenced = false;
      for (const auto& [child, col, parentCol] : refs) {
        const auto at = std::find(cols.begin(), cols.end(), parentCol);
        if (at == cols.end()) continue;
        const QVariant v = r[size_t(1 + (at - cols.begin()))];
        if (!v.isNull() && Select(FEd.A(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :P0").arg(child, col), {v})[0][0].toInt() > 0)
          referenced = true;
      }
      if (referenced) continue;
      TItem item;
      item.Child = int(i);
      item.Gone = true;
      item.GoneKey = key;
      item.GoneValues = TRow(r.begin() + 1, r.end());
      items.push_back(item);
      break;
    }
  }
}

std::map<QString, TRow> TGuard::SnapshotRows() const {
  std::map<QString, TRow> out;
  const auto take = [&](const TTable& t, const QString& where, const QVariantList& params) {
    for (const TRow& r : Select(FEd.A(), QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4").arg(t.LogKeyExpr(), Stored(t).join(", "), t.Name, where), params))
      out[t.Name + "|" + r[0].toString()] = TRow(r.begin() + 1, r.end());
  };
  for (const TGuardRow& row : FRows) take(Table(row.Table), row.Where, {});
  for (const TGuardChild& ch : FChildren) take(Table(ch.Table), QStringLiteral("%1 = :P0").arg(ch.Column), {ch.Key});
  return out;
}

void TGuard::TakeBack(qint64 mark, const std::map<QString, TRow>& snapshot) {
  const auto log = Select(FEd.A(), "SELECT TRIM(TBL), OP, ROW_KEY, COL, OLD_VAL FROM SENTINEL_LOG WHERE LOG_ID > :P0 ORDER BY LOG_ID DESC", {mark});
  SqlInOwnTransaction(FEd.B(), [&](TIBSQL& q) {
    for (const TRow& r : log) {
      const TTable& t = Table(r[0].toString());
      const QString op = r[1].toString(), key = r[2].toString();
      if (op == "D") {
        const auto it = snapshot.find(t.Name + "|" + key);
        if (it != snapshot.end()) InsertRow(q, t.Name, Stored(t), it->second);
        continue;
      }
      if (op == "I") {
        q.SetSQL(QStringLiteral("DELETE FROM %1 WHERE %2 = :P0").arg(t.Name, t.LogKeyExpr()));
        q.ParamByName("P0").SetAsVariant(key);
      } else {
        q.SetSQL(QStringLiteral("UPDATE %1 SET %2 = :P0 WHERE %3 = :P1").arg(t.Name, r[3].toString(), t.LogKeyExpr()));
        q.ParamByName("P0").SetAsVariant(r[4]);
        q.ParamByName("P1").SetAsVariant(key);
      }
      q.ExecQuery();
    }
  });
}

bool TGuard::ListRounds(TGuardVerdict& v) {
  const std::map<QString, TRow> snapshot = SnapshotRows();
  const int round = ++FRound;
  // The rehearsal: what the edit adds and removes, from the log.
  FEd.Open();
  qint64 mark = LogMark();
  FEd.Edit(round);
  if (!FEd.Save().Ok) return false;  // the sentinel rounds report a save that does not go through
  std::vector<std::pair<QString, QString>> added, removed;  // (table, key)
  std::map<QString, TRow> addedRows;
  for (const TRow& r : Select(FEd.A(), "SELECT TRIM(TBL), OP, ROW_KEY FROM SENTINEL_LOG WHERE LOG_ID > :P0 AND OP IN ('I', 'D') ORDER BY LOG_ID", {mark})) {
    const TTable& t = Table(r[0].toString());
    const QString key = r[2].toString();
    if (r[1].toString() == "I") {
      added.emplace_back(t.Name, key);
      const auto row = Select(FEd.A(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :P0").arg(Stored(t).join(", "), t.Name, t.LogKeyExpr()), {key});
      if (!row.empty()) addedRows[t.Name + "|" + key] = row[0];
    } else if (snapshot.count(t.Name + "|" + key)) {
      removed.emplace_back(t.Name, key);
    }
  }
  TakeBack(mark, snapshot);
  const auto inB = [this](const std::function<void(TIBSQL&)>& fn) { SqlInOwnTransaction(FEd.B(), fn); };
  const auto count = [this](const QString& table, const QString& key) {
    const TTable& t = Table(table);
    return Select(FEd.A(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :P0").arg(t.Name, t.LogKeyExpr()), {key})[0][0].toInt();
  };
  if (!removed.empty()) {
    // B removes first what A's edit removes: A's removal of a row already gone goes through.
    FEd.Open();
    mark = LogMark();
    inB([&](TIBSQL& q) {
      for (const auto& [table, key] : removed) {
        q.SetSQL(QStringLiteral("DELETE FROM %1 WHERE %2 = :P0").arg(table, Table(table).LogKeyExpr()));
        q.ParamByName("P0").SetAsVariant(key);
        q.ExecQuery();
      }
    });
    FEd.Edit(round);
    const TGuardSave save = FEd.Save();
    ++v.Rounds;
    if (!save.Ok)
      v.Failures << QStringLiteral("%1: the edit removes a row another workstation removed already, and the save is refused: %2").arg(FName, save.Shown);
    for (const auto& [table, key] : removed) {
      if (count(table, key) > 0) v.Failures << QStringLiteral("%1: the row %2 of %3 both removed is there again").arg(FName, key, table);
      v.Removed << table + " " + key;
    }
    TakeBack(mark, snapshot);
  }
  if (!added.empty()) {
    // B stores first the rows A's edit adds, each with a value of its own where the row has one.
    FEd.Open();
    mark = LogMark();
    bool anyValue = false;
    std::map<QString, TRow> stored;  // B's rows as B committed them
    inB([&](TIBSQL& q) {
      for (const auto& [table, key] : added) {
        const TTable& t = Table(table);
        const auto it = addedRows.find(table + "|" + key);
        if (it == addedRows.end()) continue;
        InsertRow(q, t.Name, Stored(t), it->second);
        for (const TColumn& c : t.Columns) {
          if (t.LogKey.contains(c.Name) || c.Computed || c.Binary()) continue;
          bool changed = false;
          for (const QString& expr : SentinelExprs(t, c)) {
            try {
              q.SetSQL(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = :P0 AND %2 IS DISTINCT FROM %3").arg(t.Name, c.Name, expr, t.LogKeyExpr()));
              q.ParamByName("P0").SetAsVariant(key);
              q.ExecQuery();
              changed = q.RowsAffected() > 0;
            } catch (const std::exception&) {
            }
            if (changed) break;
          }
          if (changed) {
            anyValue = true;
            break;
          }
        }
      }
    });
    for (const auto& [table, key] : added) {
      const TTable& t = Table(table);
      const auto row = Select(FEd.A(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :P0").arg(Stored(t).join(", "), t.Name, t.LogKeyExpr()), {key});
      if (!row.empty()) stored[table + "|" + key] = row[0];
    }
    const qint64 saveMark = LogMark();
    FEd.Edit(round);
    const TGuardSave save = FEd.Save();
    ++v.Rounds;
    // A key the save makes anew each time (a generator's) cannot be stored first by another.
    QSet<QString> insertedAgain;
    for (const TRow& r : Select(FEd.A(), "SELECT TRIM(TBL), ROW_KEY FROM SENTINEL_LOG WHERE LOG_ID > :P0 AND OP = 'I'", {saveMark}))
      insertedAgain << r[0].toString() + "|" + r[1].toString();
    bool sameKeys = true;
    for (const auto& [table, key] : added) {
      const QString id = table + "|" + key;
      if (!stored.count(id)) continue;
      const auto now = Select(FEd.A(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :P0").arg(Stored(Table(table)).join(", "), table, Table(table).LogKeyExpr()), {key});
      const bool kept = now.size() == 1 && now[0].size() == stored[id].size() &&
                        std::equal(now[0].begin(), now[0].end(), stored[id].begin(),
                                   [](const QVariant& a, const QVariant& b) { return a.isNull() == b.isNull() && a.toString() == b.toString(); });
      if (!kept) v.Failures << QStringLiteral("%1: the row %2 of %3 another workstation stored first is not as it stored it; %4")
                                   .arg(FName, key, table, LogSince(saveMark, table, key, QString()));
      v.Added << table + " " + key;
    }
    if (save.Ok && !insertedAgain.isEmpty()) sameKeys = false;
    if (!sameKeys) {
      FSkipped << QStringLiteral("%1: the rows it adds take a new key each save (%2): no other workstation can store one first")
                      .arg(FName, QStringList(insertedAgain.begin(), insertedAgain.end()).join(", "));
    } else if (anyValue && save.Ok) {
      v.Failures << QStringLiteral("%1: another workstation stored first the row the edit adds, with another value, and the save "
                                   "still goes through (one of the two is lost)").arg(FName);
    } else if (anyValue && !save.Shown.contains(cRowChangedByAnother)) {
      v.Failures << QStringLiteral("%1: another workstation stored first the row the edit adds: refused with %2").arg(FName, save.Shown);
    } else if (!anyValue && !save.Ok) {
      // Counted as a refusal, which its driver must name (a numbered list's number is taken, say).
      QStringList tables;
      for (const auto& [table, key] : added)
        if (!tables.contains(table)) tables << table;
      const QString what = QStringLiteral("the added row of %1, stored first by another").arg(tables.join(", "));
      v.Refused << (save.Shown.contains(cRowChangedByAnother) ? what : QStringLiteral("%1 (%2)").arg(what, save.Shown));
      v.RefusedWhat << what;
    }
    TakeBack(mark, snapshot);
  }
  return !added.empty() || !removed.empty();
}

TGuardSave TGuard::Round(std::vector<TItem>& items, QStringList& failures, bool retried) {
  ++FRound;
  FEd.Open();
  PickRows();
  SqlInOwnTransaction(FEd.B(), [&](TIBSQL& q) {
    std::vector<TItem> placed;
    for (TItem& item : items)
      if (item.Row >= 0 ? PlaceColumn(q, item) : item.Gone ? PlaceGone(q, item) : PlaceChild(q, item)) placed.push_back(item);
    items = placed;
  });
  for (TItem& item : items)
    if (item.Row >= 0) item.Written = Values(item.Row, item.Column);
    else if (!item.Gone) item.ChildCount = ChildCount(item);
  const qint64 mark = LogMark();
  FEd.Edit(FRound);
  const TGuardSave save = FEd.Save();
  const bool wroteNothing =
      save.Ok && Select(FEd.A(), "SELECT COUNT(*) FROM SENTINEL_LOG WHERE LOG_ID > :P0", {mark})[0][0].toInt() == 0;
  Verify(items, mark, failures);
  Restore(items);
  if (!wroteNothing) return save;
  // A round the save takes must have written A's edit: an edit setting the value already stored
  // (after a refused round, say) proves nothing of the sentinels. Tried once more with the next
  // round's value; where a sentinel can make the edit moot (a keyless row turned into the one A
  // adds, a sentinel row that is the one A adds) it is said, not failed.
  if (!retried) return Round(items, failures, true);
  QStringList what;
  bool moot = false;
  for (const TItem& item : items) {
    const QString table = item.Row >= 0 ? FRows[size_t(item.Row)].Table : FChildren[size_t(item.Child)].Table;
    what << (item.Row >= 0 ? table + "." + item.Column : (item.Gone ? QStringLiteral("a deleted row of ") : QStringLiteral("a row of ")) + table);
    moot = moot || !Table(table).HasPk || (item.Row < 0 && !item.Gone);
  }
  const QString line = QStringLiteral("%1: rounds %2 and %3 wrote nothing of the edit with the sentinels of %4")
                           .arg(FName).arg(FRound - 1).arg(FRound).arg(what.join(", "));
  (moot ? FSkipped : failures) << line;
  return save;
}

void TGuard::Restore(const std::vector<TItem>& items) {
  SqlInOwnTransaction(FEd.B(), [&](TIBSQL& q) { RestoreIn(q, items); });
}

void TGuard::RestoreIn(TIBSQL& q, const std::vector<TItem>& items) {
  QSet<int> copied;
  for (const TItem& item : items) {
    if (item.Row >= 0) {
      const TGuardRow& row = FRows[size_t(item.Row)];
      const TTable& t = Table(row.Table);
      if (!t.HasPk) {
        copied << item.Row;
        continue;
      }
      // A UUID's bytes do not come back as read: it keeps its sentinel.
      if (t.Find(item.Column)->Octets()) continue;
      for (const auto& [key, old] : item.Before) {
        q.SetSQL(QStringLiteral("UPDATE %1 SET %2 = :P0 WHERE (%3) AND (%4 = :P1)").arg(t.Name, item.Column, FPicked[size_t(item.Row)], t.KeyExpr()));
        q.ParamByName("P0").SetAsVariant(old);
        q.ParamByName("P1").SetAsVariant(key);
        q.ExecQuery();
      }
    } else if (item.Gone) {
      // The deleted row put back as it was stored, unless the save (wrongly) wrote it again.
      const TTable& t = Table(FChildren[size_t(item.Child)].Table);
      if (GoneCount(item) == 0) InsertRow(q, t.Name, Stored(t), item.GoneValues);
    } else {
      q.SetSQL(QStringLiteral("DELETE FROM %1 WHERE %2 ROWS 1").arg(FChildren[size_t(item.Child)].Table, item.ChildWhere));
      for (int i = 0; i < item.ChildParams.size(); ++i) q.ParamByName(QStringLiteral("P%1").arg(i)).SetAsVariant(item.ChildParams[i]);
      q.ExecQuery();
    }
  }
  // Rows without a key: put back as copied at the round's start.
  for (const int r : copied) {
    const TTable& t = Table(FRows[size_t(r)].Table);
    q.SetSQL(QStringLiteral("DELETE FROM %1 WHERE %2").arg(t.Name, FRows[size_t(r)].Where));
    q.ExecQuery();
    for (const TRow& values : FSnapshot[size_t(r)]) InsertRow(q, t.Name, Stored(t), values);
  }
}

void TGuard::Verify(const std::vector<TItem>& items, qint64 mark, QStringList& failures) const {
  for (const TItem& item : items) {
    if (item.Row >= 0) {
      const TGuardRow& row = FRows[size_t(item.Row)];
      const auto after = Values(item.Row, item.Column);
      for (const auto& [key, b] : item.Written) {
        const auto it = after.find(key);
        if (it == after.end())
          failures << QStringLiteral("%1: %2 row %3 (%4): deleted by the save; %5")
                          .arg(FName, row.Table, key, row.Where, LogSince(mark, row.Table, key, QString()));
        else if (it->second.isNull() != b.isNull() || it->second.toString() != b.toString())
          failures << QStringLiteral("%1: %2.%3 of row %4: the other workstation's %5 became %6; %7")
                          .arg(FName, row.Table, item.Column, key, Shown(b), Shown(it->second),
                               LogSince(mark, row.Table, key, item.Column));
      }
    } else if (item.Gone) {
      const TGuardChild& ch = FChildren[size_t(item.Child)];
      if (GoneCount(item) > 0)
        failures << QStringLiteral("%1: the row %2 of %3 (%4 = %5) the other workstation deleted is written again; %6")
                        .arg(FName, item.GoneKey, ch.Table, ch.Column, ch.Key.toString(),
                             LogSince(mark, ch.Table, item.GoneKey, QString()));
    } else {
      const TGuardChild& ch = FChildren[size_t(item.Child)];
      if (ChildCount(item) != item.ChildCount)
        failures << QStringLiteral("%1: the other workstation's row of %2 with %3 = %4 is gone; %5")
                        .arg(FName, ch.Table, ch.Column, ch.Key.toString(), LogSince(mark, ch.Table, QString(), QString()));
    }
  }
}

TGuardVerdict TGuard::Run() {
  TGuardVerdict v;
  FEd.Up();
  if (::testing::Test::HasFatalFailure()) return v;
  FRows = FEd.Rows();
  FChildren = FEd.Children();
  TIBDatabase* db = FEd.SetupDb();
  QStringList names;
  for (const TGuardRow& r : FRows)
    if (!names.contains(r.Table)) names << r.Table;
  // The declared children of the rows' tables, holding the keys of the rows.
  for (const TGuardRow& r : FRows)
    for (const auto& [child, col, parentCol] : FkChildren(db, r.Table))
      for (const TRow& key : Select(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(parentCol, r.Table, r.Where)))
        FChildren.push_back({child, col, key[0]});
  for (const TGuardChild& c : FChildren)
    if (!names.contains(c.Table)) names << c.Table;
  for (const QString& n : names) FTables.push_back(ReadTable(db, n));
  InstallLog(db, FTables);
  QString why;
  if (!FEd.StartPair(why)) {
    v.Failures << FName + ": " + why;
    FEd.Down();
    return v;
  }
  // The edit alone: the columns it writes itself get no sentinel. Its statements, observed, name
  // the tables it writes: each must be one the guard watches.
  FEd.Open();
  const qint64 mark = LogMark();
  FEd.Edit(0);
  QStringList written;
  TIBSQL::SetExecObserver([&written](const TIBSQL& q) {
    static const QRegularExpression write(
        QStringLiteral(R"(^\s*(?:INSERT\s+INTO|UPDATE\s+OR\s+INSERT\s+INTO|UPDATE|DELETE\s+FROM|MERGE\s+INTO)\s+"?(\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = write.match(q.SQL());
    if (m.hasMatch() && !written.contains(m.captured(1).toUpper())) written << m.captured(1).toUpper();
  });
  TGuardSave first;
  try {
    first = FEd.Save();
  } catch (...) {
    TIBSQL::SetExecObserver({});
    throw;
  }
  TIBSQL::SetExecObserver({});
  v.Written = written;
  // A save that writes nothing drives no write: its row proves nothing.
  if (written.isEmpty()) v.Failures << QStringLiteral("%1: the edit alone wrote no statement").arg(FName);
  for (const QString& t : written)
    if (t != QLatin1String("SENTINEL_LOG") && std::none_of(FTables.begin(), FTables.end(), [&t](const TTable& w) { return w.Name == t; }))
      v.Failures << QStringLiteral("%1: the save writes %2, which is neither a row nor a child the driver names").arg(FName, t);
  if (!first.Ok) {
    v.Failures << QStringLiteral("%1: the edit alone is not saved: %2").arg(FName, first.Shown);
    FEd.Down();
    return v;
  }
  DeriveRows(mark, v.DerivedRows);
  // A driver's row picking several rows of a keyed table: a row each, so that what the edit
  // writes in one of them takes no sentinel out of the others.
  for (size_t i = 0; i < FRows.size(); ++i) {
    const TTable& t = Table(FRows[i].Table);
    if (!t.HasPk) continue;
    const auto keys = Select(FEd.A(), QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(t.KeyExpr(), t.Name, FRows[i].Where));
    if (keys.size() < 2) continue;
    const QString table = t.Name, expr = t.KeyExpr();
    FRows.erase(FRows.begin() + std::ptrdiff_t(i));
    for (const TRow& k : keys) FRows.insert(FRows.begin() + std::ptrdiff_t(i++), {table, QStringLiteral("%1 = '%2'").arg(expr, k[0].toString().replace("'", "''"))});
    --i;
  }
  // The columns the edit writes itself: of a keyed table per row, of a table without a key
  // (whose rows are found by their values) in every row; the driver's stamps in every row.
  QSet<QString> own, ownInRow;
  for (const QString& stamp : FEd.Stamps()) own << stamp;
  for (const TRow& r : Select(FEd.A(), "SELECT TRIM(TBL), ROW_KEY, COL FROM SENTINEL_LOG WHERE LOG_ID > :P0 AND OP = 'U'", {mark})) {
    if (!Table(r[0].toString()).HasPk) own << r[0].toString() + "." + r[2].toString();
    ownInRow << r[0].toString() + "|" + r[1].toString() + "|" + r[2].toString();
  }
  // A table without a key is found by its values: not by those the edit writes itself.
  for (TTable& t : FTables) {
    if (t.HasPk) continue;
    QStringList kept = t.Key;
    kept.removeIf([&](const QString& c) { return own.contains(t.Name + "." + c); });
    if (!kept.isEmpty()) t.Key = kept;
  }
  std::vector<TItem> items;
  for (size_t i = 0; i < FRows.size(); ++i) {
    const TTable& t = Table(FRows[i].Table);
    QStringList keys;
    if (t.HasPk)
      for (const TRow& k : Select(FEd.A(), QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(t.KeyExpr(), t.Name, FRows[i].Where)))
        keys << k[0].toString();
    for (const TColumn& c : t.Columns) {
      // The row's key and the columns that pick it stay as they are.
      const bool picks = QRegularExpression(QStringLiteral("\\b%1\\b").arg(c.Name)).match(FRows[i].Where).hasMatch();
      const bool written = std::any_of(keys.begin(), keys.end(), [&](const QString& k) { return ownInRow.contains(t.Name + "|" + k + "|" + c.Name); });
      if ((t.HasPk && t.Key.contains(c.Name)) || picks || c.Computed || c.Binary() || written || own.contains(t.Name + "." + c.Name))
        continue;
      TItem item;
      item.Row = int(i);
      item.Column = c.Name;
      items.push_back(item);
    }
  }
  for (size_t i = 0; i < FChildren.size(); ++i) {
    TItem item;
    item.Child = int(i);
    items.push_back(item);
  }
  GoneItems(items);
  // A round per table: the sentinels of its rows' columns, its sentinel rows and its deleted
  // rows; when the save does not go through, each half in a round of its own, down to single
  // sentinels, so that every sentinel gets a round the save either takes or refuses because of it.
  std::vector<TItem> batch = items;
  const auto tableOf = [this](const TItem& item) {
    return item.Row >= 0 ? FRows[size_t(item.Row)].Table : FChildren[size_t(item.Child)].Table;
  };
  std::function<void(std::vector<TItem>)> run = [&](std::vector<TItem> group) {
    QStringList lines;
    std::vector<TItem> placed = group;
    const TGuardSave s = Round(placed, lines);
    ++v.Rounds;
    // A save that does not go through must still have written nothing of it.
    v.Failures << lines;
    if (s.Ok || placed.empty()) return;
    if (placed.size() > 1) {
      const auto mid = placed.begin() + std::ptrdiff_t(placed.size() / 2);
      run(std::vector<TItem>(placed.begin(), mid));
      run(std::vector<TItem>(mid, placed.end()));
      return;
    }
    const TItem& item = placed.front();
    const QString what = item.Row >= 0 ? FRows[size_t(item.Row)].Table + "." + item.Column
                         : item.Gone ? QStringLiteral("a deleted row of %1").arg(FChildren[size_t(item.Child)].Table)
                                     : QStringLiteral("a row of %1").arg(FChildren[size_t(item.Child)].Table);
    v.Refused << (s.Shown.contains(cRowChangedByAnother) ? what : QStringLiteral("%1 (%2)").arg(what, s.Shown));
    v.RefusedWhat << what;
  };
  QStringList order;
  for (const TItem& item : batch)
    if (!order.contains(tableOf(item))) order << tableOf(item);
  for (const QString& table : order) {
    std::vector<TItem> group;
    std::copy_if(batch.begin(), batch.end(), std::back_inserter(group), [&](const TItem& i) { return tableOf(i) == table; });
    run(group);
  }
  for (const TItem& item : batch) (item.Row >= 0 ? v.Columns : item.Gone ? v.DeletedRows : v.ChildRows) += 1;
  // An edit adding or removing a row (a tick turned over, say) does the other from the state it
  // leaves: the list rounds once more from there, then everything taken back.
  if (ListRounds(v)) {
    const std::map<QString, TRow> snapshot = SnapshotRows();
    const qint64 before = LogMark();
    FEd.Open();
    FEd.Edit(++FRound);
    if (FEd.Save().Ok) ListRounds(v);
    TakeBack(before, snapshot);
  }
  // A save writing two tables or more can fail part way: it must keep the edit for the retry.
  QStringList tables = written;
  tables.removeAll(QStringLiteral("SENTINEL_LOG"));
  if (tables.size() >= 2) RetryRound(v);
  v.Skipped = FSkipped;
  v.Skipped.removeDuplicates();
  FEd.Down();
  return v;
}

void TGuard::RetryRound(TGuardVerdict& v) {
  // The column updates since the mark, as "TABLE key COLUMN = value".
  const auto updates = [this](qint64 mark) {
    QStringList out;
    for (const TRow& r : Select(FEd.A(), "SELECT TRIM(TBL), ROW_KEY, TRIM(COL), NEW_VAL FROM SENTINEL_LOG WHERE LOG_ID > :P0 "
                                         "AND OP = 'U' ORDER BY LOG_ID", {mark}))
      out << QStringLiteral("%1 %2 %3 = %4").arg(r[0].toString(), r[1].toString(), r[2].toString(),
                                                 r[3].isNull() ? QStringLiteral("NULL") : r[3].toString());
    return out;
  };
  const std::map<QString, TRow> snapshot = SnapshotRows();
  const int round = ++FRound;
  qint64 mark = LogMark();
  FEd.Open();
  FEd.Edit(round);
  if (!FEd.Save().Ok) {
    v.Failures << QStringLiteral("%1: the retry round's edit alone is not saved").arg(FName);
    TakeBack(mark, snapshot);
    return;
  }
  const QStringList wanted = updates(mark);
  // The row of a keyed table the save updates last, and a column of it B writes to hold it.
  QString table, key, column;
  for (const TRow& r : Select(FEd.A(), "SELECT TRIM(TBL), ROW_KEY FROM SENTINEL_LOG WHERE LOG_ID > :P0 AND OP = 'U' "
                                       "ORDER BY LOG_ID DESC", {mark})) {
    const TTable& t = Table(r[0].toString());
    if (!t.HasPk) continue;
    for (const TColumn& c : t.Columns)
      if (!c.Computed && !c.Binary() && !t.Key.contains(c.Name)) {
        column = c.Name;
        break;
      }
    if (column.isEmpty()) continue;
    table = t.Name;
    key = r[1].toString();
    break;
  }
  TakeBack(mark, snapshot);
  if (table.isEmpty()) {
    FSkipped << QStringLiteral("the retry round: the edit updates no row of a keyed table");
    return;
  }
  v.Retried = QStringLiteral("%1 %2").arg(table, key);
  mark = LogMark();
  FEd.Open();
  FEd.Edit(round);
  TGuardSave held;
  {
    SqlRowLock hold(FEd.B(), QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %3 = '%4'")
                                 .arg(table, column, Table(table).LogKeyExpr(), QString(key).replace("'", "''")));
    held = FEd.Save();
  }
  const TGuardSave again = FEd.Save();
  const QStringList stored = updates(mark);
  TakeBack(mark, snapshot);
  if (held.Ok) v.Failures << QStringLiteral("%1: the save went through while B held %2 %3").arg(FName, table, key);
  if (!again.Ok) {
    v.Failures << QStringLiteral("%1: saved again once B let go of %2 %3, refused: %4").arg(FName, table, key, again.Shown);
    return;
  }
  for (const QString& w : wanted)
    if (!stored.contains(w)) v.Failures << QStringLiteral("%1: saved again after B held %2 %3, lost %4").arg(FName, table, key, w);
}

}  // namespace

TGuardVerdict GuardEditor(const QString& name, TGuardedEditor& editor) {
  TGuard guard(name, editor);
  try {
    return guard.Run();
  } catch (const std::exception& e) {
    TGuardVerdict v;
    v.Failures << QStringLiteral("%1: the guard stopped on %2").arg(name, ExceptionMessage(e));
    editor.Down();
    return v;
  }
}
