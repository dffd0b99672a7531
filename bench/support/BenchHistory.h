#pragma once
// Benchmarks of the growth of a load or check: months of history put before
// a month already stored. Month k back (1..months) is the month's own rows
// of the tables given (primary key below cBenchHistoryStep) copied in the
// database by one INSERT ... SELECT per table: every key column of those
// tables (a primary key, a foreign key to one of them, or a column named as
// one of their primary keys, or a link
// no foreign key declares) moved by k x cBenchHistoryStep, every date and
// timestamp moved k months back, identifier columns (*_UUID) drawn again,
// and the columns the caller names (natural keys a load finds its rows by)
// set by the caller's expression, %1 there standing for k. Then the
// statistics of every index of those tables are computed again, as after
// any large load.
#include "BenchCopyRows.h"
#include "BenchDb.h"
#include "BenchStat.h"
#include "DMObj.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>

constexpr qint64 cBenchHistoryStep = 100000000;

// With CORVINA_BENCH_STMTS set, the time from each statement's start to
// the next one's, summed by statement text: the costliest few are printed
// at the end of its scope (a load, a check's group).
struct TStatementTimes {
  QHash<QString, std::pair<double, int>> Times;
  QString Last;
  QElapsedTimer Clock;
  TStatementTimes() {
    if (!qEnvironmentVariableIsSet("CORVINA_BENCH_STMTS")) return;
    Clock.start();
    TIBSQL::SetExecObserver([this](const TIBSQL& q) { Step(q.SQL()); });
  }
  void Step(const QString& next) {
    if (!Last.isEmpty()) {
      auto& [ms, n] = Times[Last];
      ms += Clock.nsecsElapsed() / 1e6;
      ++n;
    }
    Clock.restart();
    Last = next;
  }
  ~TStatementTimes() {
    if (!Clock.isValid()) return;
    TIBSQL::SetExecObserver({});
    Step(QString());
    std::vector<std::pair<double, QString>> top;
    for (auto it = Times.cbegin(); it != Times.cend(); ++it)
      top.emplace_back(it->first, QStringLiteral("%1 x %2").arg(it->second).arg(it.key().left(qEnvironmentVariableIntValue("CORVINA_BENCH_STMTS") > 1 ? 100000 : 220)));
    std::sort(top.rbegin(), top.rend());
    for (size_t i = 0; i < top.size() && i < 8; ++i) std::printf("    %8.0f ms  %s\n", top[i].first, qPrintable(top[i].second));
  }
};

// One column of a table changed in every copy: the SQL expression, %1 the months back.
struct TBenchHistoryValue {
  const char* Table;
  const char* Column;
  const char* Expression;
};

// The first column of each row of sql, trimmed, in a transaction of its own.
inline QStringList BenchNames(TDtMdObj& obj, const QString& sql) {
  obj.IBTrWrite()->StartTransaction();
  QStringList names;
  TIBSQL* q = obj.RunShared(sql, {}, true);
  for (; !q->Eof(); q->Next()) names << q->Fields(0).AsString().trimmed();
  q->Close();
  obj.IBTrWrite()->Commit();
  return names;
}

// The statements in order in one transaction of obj's write transaction, committed.
inline void BenchCommit(TDtMdObj& obj, const QStringList& sqls) {
  obj.IBTrWrite()->StartTransaction();
  for (const QString& sql : sqls) obj.RunShared(sql, {}, true)->Close();
  obj.IBTrWrite()->Commit();
}

inline QString BenchInList(const std::vector<const char*>& tables) {
  QStringList quoted;
  for (const char* t : tables) quoted << QStringLiteral("'%1'").arg(QLatin1String(t));
  return quoted.join(QStringLiteral(", "));
}

// The statistics of every index of tables computed again; the number of indexes.
inline int BenchComputeStatistics(TDtMdObj& obj, const std::vector<const char*>& tables) {
  QStringList stats;
  for (const QString& index : BenchNames(obj, QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE "
                                                             "RDB$RELATION_NAME IN (%1)").arg(BenchInList(tables))))
    stats << QStringLiteral("SET STATISTICS INDEX %1").arg(index);
  BenchCommit(obj, stats);
  return int(stats.size());
}

// Links between the load's tables no foreign key declares: table.column.
inline const QStringList& BenchUndeclaredKeys() {
  static const QStringList k = {"PERSCRD.PRS_CD",           "PERSHIST.PRS_ID", "PERSLPU.PRS_ID", "PERSCURSDIAGNSEND.PRSCS_ID",
                                "PERSCURSSPCOCCUR.PRSCS_ID", "VISUSLSPCOCCUR.VISUSL_ID"};
  return k;
}

// The primary key column of table (the first, for a compound key); of a
// table without one, the first column of its first foreign key, else its
// first undeclared link.
inline QString BenchPrimaryKey(TDtMdObj& obj, const char* table) {
  const QString key = BenchNames(obj, QStringLiteral("SELECT S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$INDEX_SEGMENTS S ON "
                                        "S.RDB$INDEX_NAME = C.RDB$INDEX_NAME WHERE C.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', "
                                        "'FOREIGN KEY') AND C.RDB$RELATION_NAME = '%1' ORDER BY IIF(C.RDB$CONSTRAINT_TYPE = "
                                        "'PRIMARY KEY', 0, 1), C.RDB$CONSTRAINT_NAME, S.RDB$FIELD_POSITION")
                             .arg(QLatin1String(table)))
      .value(0);
  if (!key.isEmpty()) return key;
  for (const QString& tc : BenchUndeclaredKeys())
    if (tc.section(QLatin1Char('.'), 0, 0) == QLatin1String(table)) return tc.section(QLatin1Char('.'), 1);
  return key;
}

// The rows of tables (in an order they can be inserted in) copied months
// times back, as above; the statistics of their indexes computed again.
inline void BenchFillHistory(TDtMdObj& obj, int months, const std::vector<const char*>& tables,
                             const std::vector<TBenchHistoryValue>& values = {}) {
  const QString in = BenchInList(tables);
  QSet<QString> keyNames;
  QHash<QString, QString> pks;
  for (const char* t : tables) {
    pks[QLatin1String(t)] = BenchPrimaryKey(obj, t);
    keyNames << pks[QLatin1String(t)];
  }
  // Foreign keys to the tables copied: table.column.
  QSet<QString> foreign;
  for (const QString& tc : BenchNames(obj, QStringLiteral(
           "SELECT TRIM(C.RDB$RELATION_NAME) || '.' || TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C JOIN "
           "RDB$REF_CONSTRAINTS R ON R.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME JOIN RDB$RELATION_CONSTRAINTS P ON "
           "P.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
           "WHERE C.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' AND P.RDB$RELATION_NAME IN (%1)").arg(in)))
    foreign << tc;
  for (const QString& tc : BenchUndeclaredKeys()) foreign << tc;
  QElapsedTimer t;
  t.start();
  for (int k = 1; k <= months; ++k) {
    QStringList sqls;
    for (const char* table : tables) {
      const QString name = QLatin1String(table);
      QStringList columns, exprs;
      // Name, then field type (7, 8, 16 integers; 12 date, 35 timestamp).
      for (const QString& row : BenchNames(obj, QStringLiteral(
               "SELECT TRIM(RF.RDB$FIELD_NAME) || ':' || F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
               "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = '%1' AND F.RDB$COMPUTED_BLR IS NULL "
               "ORDER BY RF.RDB$FIELD_POSITION").arg(name))) {
        const QString column = row.section(QLatin1Char(':'), 0, 0);
        const int type = row.section(QLatin1Char(':'), 1).toInt();
        QString expr = column;
        for (const TBenchHistoryValue& v : values)
          if (name == QLatin1String(v.Table) && column == QLatin1String(v.Column))
            expr = QString::fromUtf8(v.Expression).arg(k);
        if (expr != column) {
        } else if (column.endsWith(QLatin1String("_UUID"))) {
          expr = QStringLiteral("GEN_UUID()");
        } else if ((type == 7 || type == 8 || type == 16) &&
                   (keyNames.contains(column) || foreign.contains(name + QLatin1Char('.') + column))) {
          expr = QStringLiteral("%1 + CAST(%2 AS BIGINT)").arg(column).arg(qint64(k) * cBenchHistoryStep);
        } else if (type == 12 || type == 35) {
          expr = QStringLiteral("DATEADD(-%1 MONTH TO %2)").arg(k).arg(column);
        }
        columns << column;
        exprs << expr;
      }
      sqls << QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 < %5")
                  .arg(name, columns.join(QStringLiteral(", ")), exprs.join(QStringLiteral(", ")), pks[name])
                  .arg(cBenchHistoryStep);
    }
    BenchCommit(obj, sqls);
  }
  const double fill = t.nsecsElapsed() / 1e6;
  const int stats = BenchComputeStatistics(obj, tables);
  std::printf("history: %d months before the month filled in %.1f s, %d index statistics computed again\n", months,
              fill / 1000, stats);
}

// The month's own rows of tables (primary key below cBenchHistoryStep)
// deleted, latest table first, and every table read through once, so that
// the next work meets no back versions of them.
inline void BenchDropMonth(TDtMdObj& obj, const std::vector<const char*>& tables) {
  QStringList sqls;
  for (auto t = tables.rbegin(); t != tables.rend(); ++t)
    sqls << QStringLiteral("DELETE FROM %1 WHERE %2 < %3").arg(QLatin1String(*t), BenchPrimaryKey(obj, *t)).arg(cBenchHistoryStep);
  BenchCommit(obj, sqls);
  for (const char* t : tables) BenchNames(obj, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t)));
}

// The month's own rows (keys below the history's) of every table given,
// counted by table: a load's result, the same whatever the history.
inline QString BenchMonthRows(TDtMdObj& obj, const std::vector<const char*>& tables) {
  QStringList counts;
  for (const char* t : tables)
    counts << QStringLiteral("%1 %2").arg(QLatin1String(t)).arg(BenchNames(obj, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 < %3")
                                                                                    .arg(QLatin1String(t), BenchPrimaryKey(obj, t))
                                                                                    .arg(cBenchHistoryStep)).value(0));
  return counts.join(QStringLiteral(", "));
}

// The growth of a work (a load of the month, its stages' times in ms) in
// alternate rounds: a fresh database made ready by fresh(obj), and grown
// (the month's history stored, the month itself not) made ready by
// again(obj); after each round the month's rows of both compared and the
// grown database's month dropped. The times by stage of each; false when
// the rows differed.
template <class TFresh, class TAgain, class TWork>
bool BenchGrowthRounds(int argc, char** argv, TDtMdObj& grown, const std::vector<const char*>& tables, int rounds,
                       TFresh fresh, TAgain again, TWork work, std::vector<std::vector<double>>& alone,
                       std::vector<std::vector<double>>& withHistory) {
  bool same = true;
  for (int r = 0; r < rounds; ++r) {
    TBenchDatabase db;
    if (!db.Open(argc, argv)) return false;
    QString rows[2];
    TDtMdObj obj(nullptr, &db.Db);  // kept until grown's settings replace its own
    fresh(obj);
    alone.push_back(work(obj));
    rows[0] = BenchMonthRows(obj, tables);
    again(grown);
    withHistory.push_back(work(grown));
    rows[1] = BenchMonthRows(grown, tables);
    BenchDropMonth(grown, tables);
    if (rows[0] != rows[1]) {
      same = false;
      std::printf("  the month's rows differ:\n  alone %s\n  grown %s\n", qPrintable(rows[0]), qPrintable(rows[1]));
    }
    QStringList a, g;
    for (double ms : alone.back()) a << QString::number(ms, 'f', 0);
    for (double ms : withHistory.back()) g << QString::number(ms, 'f', 0);
    std::printf("round %d: empty database %s ms, twelve months stored %s ms\n", r + 1, qPrintable(a.join(" / ")),
                qPrintable(g.join(" / ")));
  }
  return same;
}

// The median of stage stage of the rounds' times.
inline double BenchStageMedian(const std::vector<std::vector<double>>& times, size_t stage) {
  std::vector<double> v;
  for (const auto& t : times) v.push_back(t.at(stage));
  return Median(v);
}

// The history of the exchange loads: the load's tables but the staff sets,
// which the months share.
inline std::vector<const char*> BenchLoadHistoryTables() {
  std::vector<const char*> t;
  for (const char* table : BenchLoadTables())
    if (!QLatin1String(table).startsWith(QLatin1String("MEDPERSSET"))) t.push_back(table);
  return t;
}

// What the loads find their patients, policies and cards by, other in every
// month of the history: the history's patients are other people of the same
// shape.
inline const std::vector<TBenchHistoryValue>& BenchLoadHistoryValues() {
  static const std::vector<TBenchHistoryValue> v = {
      {"PERSHIST", "PRS_SURNAME", "PRS_SURNAME || '-%1'"},
      {"PERSINS", "PRSINS_POLICY_NMB", "'%1-' || PRSINS_POLICY_NMB"},
      {"PERSCRD", "PRSCRD_NMB", "'%1/' || PRSCRD_NMB"},
  };
  return v;
}
