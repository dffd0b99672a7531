/*
 * Reduces SQL text to the base tables beneath it in two steps: ReadSweepCatalogue loads the schema
 * into two maps, and SweepTablesRead then works on these maps and the text alone, without the
 * database. A name in LpuCols ends the walk, a name in Reads is followed through its dependencies,
 * and a name in neither is ignored. This relies on the names matching exactly, trimmed and in the
 * catalogue's case.
 */
#include "SweepCatalogue.h"

#include "SqlRows.h"

#include <QRegularExpression>
#include <set>
#include <vector>

std::vector<QStringList> SweepRowsOn(TIBDatabase* db, const QString& sql) {
  std::vector<QStringList> rows;
  SqlInOwnTransaction(db, [&](TIBSQL& q) {
    q.SetSQL(sql);
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
      QStringList r;
      // The catalogue pads its names with blanks; untrimmed, they would miss the map keys.
      for (int i = 0; i < q.FieldCount(); ++i) r << q.Fields(i).AsString().trimmed();
      rows.push_back(r);
    }
  });
  return rows;
}

TSweepCatalogue ReadSweepCatalogue(TIBDatabase* db) {
  // The order of the queries matters: the names go in first, and the later queries keep only what
  // is already known.
  TSweepCatalogue c;
  // Relation types: 0 a table, 1 a view, 4 and 5 the temporary tables.
  for (const QStringList& r : SweepRowsOn(db, QStringLiteral("SELECT RDB$RELATION_NAME, COALESCE(RDB$RELATION_TYPE, 0) "
                                                              "FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
    if (r[1] == QLatin1String("1")) c.Reads[r[0]];
    else if (r[1] != QLatin1String("4") && r[1] != QLatin1String("5")) c.LpuCols[r[0]];
  // Views have such columns too; the count test keeps operator[] from adding a view as a base
  // table.
  for (const QStringList& r :
       SweepRowsOn(db, QStringLiteral("SELECT RDB$RELATION_NAME, RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE "
                                       "(RDB$FIELD_NAME = 'LPU_ID') OR (RDB$FIELD_NAME STARTING WITH 'LPU_ID_')")))
    if (c.LpuCols.count(r[0])) c.LpuCols[r[0]] << r[1];
  for (const char* sql : {"SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
                          "SELECT RDB$FUNCTION_NAME FROM RDB$FUNCTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"})
    for (const QStringList& r : SweepRowsOn(db, QLatin1String(sql))) c.Reads[r[0]];
  // Dependent types 1 (view), 5 (procedure) and 15 (function); depended-on
  // types 0 (relation: table or view), 1 (view), 5 and 15.
  for (const QStringList& r :
       SweepRowsOn(db, QStringLiteral("SELECT DISTINCT RDB$DEPENDENT_NAME, RDB$DEPENDED_ON_NAME FROM RDB$DEPENDENCIES "
                                       "WHERE (RDB$DEPENDENT_TYPE IN (1, 5, 15)) AND "
                                       "(RDB$DEPENDED_ON_TYPE IN (0, 1, 5, 15))")))
    if (c.Reads.count(r[0]) && (c.LpuCols.count(r[1]) || c.Reads.count(r[1])) && r[0] != r[1]) c.Reads[r[0]] << r[1];
  return c;
}

QStringList SweepTablesRead(const TSweepCatalogue& cat, const QStringList& statements) {
  // A doubled quote stays inside its literal, so 'it''s' goes as one piece.
  static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
  // In "A.LPU_ID = :PLPU" the first group takes the dot and the colon, so only A is looked up.
  static const QRegularExpression word(QStringLiteral("([:.]?)\\b([A-Za-z_][A-Za-z0-9_$]*)"));
  std::set<QString> tables, followed;
  std::vector<QString> todo;
  // The followed set queues each view or routine once, so routines that call each other cannot
  // loop for ever.
  const auto take = [&](const QString& name) {
    if (cat.LpuCols.count(name)) tables.insert(name);
    else if (cat.Reads.count(name) && followed.insert(name).second) todo.push_back(name);
  };
  for (const QString& sql : statements) {
    const QString text = QString(sql).replace(literal, QStringLiteral(" "));
    for (auto it = word.globalMatch(text); it.hasNext();) {
      const auto m = it.next();
      if (m.capturedLength(1) == 0) take(m.captured(2).toUpper());
    }
  }
  while (!todo.empty()) {
    const QString p = todo.back();
    todo.pop_back();
    for (const QString& dep : cat.Reads.at(p)) take(dep);
  }
  return QStringList(tables.begin(), tables.end());
}
