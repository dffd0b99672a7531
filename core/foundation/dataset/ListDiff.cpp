/*
 * Turns the gap between two row lists into SQL statements: rows are matched in memory by key, and
 * each difference becomes a DELETE, UPDATE or INSERT handed to an exec callback. The callback's
 * answer, a row count or a SELECT's first column, decides whether the save goes on or
 * RefuseUnlessRowWritten is given a zero. The overloads for a data module and for a statement
 * object only supply that callback, both reading the answer through ListResult. Deletes run before
 * updates and inserts. WriteChangedColumns applies the same refusal to a single row.
 */
#include "ListDiff.h"

#include "DMObj.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "VarUtils.h"

namespace {

// Two clear values count as equal and a clear one never equals a filled one, so VarSame only sees
// pairs that are both filled.
bool SameValue(const QVariant& a, const QVariant& b) {
  const bool clear = VarIsClear(a);
  return clear == VarIsClear(b) && (clear || VarSame(a, b));
}

bool SameValues(const std::vector<QVariant>& a, const std::vector<QVariant>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!SameValue(a[i], b[i])) return false;
  return true;
}

// Linear search where the first of duplicate keys wins. The pointer aims into rows, so it holds
// only while that vector is unchanged.
const TListRow* FindRow(const std::vector<TListRow>& rows, const std::vector<QVariant>& key) {
  for (const TListRow& r : rows)
    if (SameValues(r.Key, key)) return &r;
  return nullptr;
}

QVariant Bound(const QVariant& v) { return VarIsClear(v) ? VarNull() : v; }

// "(K1 IS NOT DISTINCT FROM :KEY_K1) AND ..." with the key's values.
QString KeyCondition(const TListTable& t, const TListRow& row, TSqlParams& params) {
  // The row's Key must hold a value for each key column, in the same order, as the index is not
  // checked. IS NOT DISTINCT FROM lets a null key part match a stored null, which a plain = would
  // not.
  QStringList parts;
  for (int i = 0; i < t.KeyColumns.size(); ++i) {
    parts << QStringLiteral("(%1 IS NOT DISTINCT FROM :KEY_%1)").arg(t.KeyColumns[i]);
    params.emplace_back(QStringLiteral("KEY_") + t.KeyColumns[i], Bound(row.Key[size_t(i)]));
  }
  return parts.join(QStringLiteral(" AND "));
}

}  // namespace

// Example with key:value rows: read 1:A, 2:B, 3:C and now 1:A, 2:X, 4:D deletes 3, updates 2,
// inserts 4 and runs nothing for 1. A row whose key was edited matches nothing on either side, so
// it is deleted under the old key and inserted under the new one.
void WriteListDiff(const TListExec& exec, const TListTable& t, const std::vector<TListRow>& read,
                   const std::vector<TListRow>& now) {
  for (const TListRow& r : read) {
    if (FindRow(now, r.Key)) continue;
    TSqlParams params;
    QStringList where{KeyCondition(t, r, params)};
    for (int i = 0; i < t.ValueColumns.size(); ++i) {
      where << QStringLiteral("(%1 IS NOT DISTINCT FROM :OLD_%1)").arg(t.ValueColumns[i]);
      params.emplace_back(QStringLiteral("OLD_") + t.ValueColumns[i], Bound(r.Values[size_t(i)]));
    }
    if (exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(t.Table, where.join(QStringLiteral(" AND "))), params).toInt() > 0)
      continue;
    // Nothing deleted: another removed the row already (the removal stands),
    // or changed it (refused).
    TSqlParams keyParams;
    // The count has no OLD_ placeholders, so it gets a list with the KEY_ values alone.
    const QString key = KeyCondition(t, r, keyParams);
    if (VarToIntDef(exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(t.Table, key), keyParams), 0) > 0)
      RefuseUnlessRowWritten(0);
  }
  for (const TListRow& r : now) {
    const TListRow* old = FindRow(read, r.Key);
    if (old && SameValues(old->Values, r.Values)) continue;
    TSqlParams keyParams;
    const QString key = KeyCondition(t, r, keyParams);
    if (old) {
      TChangedColumns changes;
      // All value columns are passed with the new value first, then the one read.
      for (int i = 0; i < t.ValueColumns.size(); ++i)
        changes.Add(t.ValueColumns[i], r.Values[size_t(i)], old->Values[size_t(i)]);
      TSqlParams params = keyParams;
      params.insert(params.end(), changes.Params().begin(), changes.Params().end());
      RefuseUnlessRowWritten(exec(changes.Sql(t.Table, key), params).toInt());
      continue;
    }
    // This also catches a key listed twice in now: the second row finds the one just inserted and
    // goes through the same comparison.
    if (VarToIntDef(exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(t.Table, key), keyParams), 0) > 0) {
      // Another stored a row of this key meanwhile: with the same values there
      // is nothing to write; with others this user's would be lost, so the save
      // is refused (a numbered list refuses either way: the number is taken).
      if (t.Numbered) RefuseUnlessRowWritten(0);
      QStringList same{key};
      TSqlParams params = keyParams;
      for (int i = 0; i < t.ValueColumns.size(); ++i) {
        same << QStringLiteral("(%1 IS NOT DISTINCT FROM :NEW_%1)").arg(t.ValueColumns[i]);
        params.emplace_back(QStringLiteral("NEW_") + t.ValueColumns[i], Bound(r.Values[size_t(i)]));
      }
      const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(t.Table, same.join(QStringLiteral(" AND ")));
      // The key is known to exist, so zero here means its stored values differ from the new ones.
      if (VarToIntDef(exec(sql, params), 0) == 0) RefuseUnlessRowWritten(0);
      continue;
    }
    QStringList columns, values;
    TSqlParams params;
    // Grows the column list, the placeholders and the parameters together so they stay in step.
    const auto add = [&](const QString& column, const QVariant& v) {
      columns << column;
      values << QLatin1Char(':') + column;
      params.emplace_back(column, Bound(v));
    };
    for (int i = 0; i < t.KeyColumns.size(); ++i) add(t.KeyColumns[i], r.Key[size_t(i)]);
    for (int i = 0; i < t.ValueColumns.size(); ++i) add(t.ValueColumns[i], r.Values[size_t(i)]);
    exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
             .arg(t.Table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
         params);
  }
}

bool WriteChangedColumns(TDtMdObj* obj, const QString& table, const QString& where, const TSqlParams& keyParams,
                         const TChangedColumns& changes) {
  if (changes.Empty()) return false;
  TSqlParams params = keyParams;
  params.insert(params.end(), changes.Params().begin(), changes.Params().end());
  TIBSQL* q = obj->RunShared(changes.Sql(table, where), params, true);
  // The count is taken before Close, and the statement is closed before the check that may raise.
  const int rows = q->RowsAffected();
  q->Close();
  RefuseUnlessRowWritten(rows);
  return true;
}

namespace {

// What a list statement gives: for a SELECT its first column, else the rows it changed.
QVariant ListResult(TIBSQL* q, const QString& sql) {
  // The test is case-sensitive and looks at the very start of the text, so a SELECT must begin
  // exactly so. One that returns no row gives 0.
  const bool select = sql.startsWith(QLatin1String("SELECT"));
  const QVariant v = select ? (q->Eof() ? QVariant(0) : q->Fields(0).AsVariant()) : QVariant(q->RowsAffected());
  q->Close();
  return v;
}

}  // namespace

void WriteListDiff(TDtMdObj* obj, const TListTable& table, const std::vector<TListRow>& read,
                   const std::vector<TListRow>& now) {
  WriteListDiff([obj](const QString& sql, const TSqlParams& params) { return ListResult(obj->RunShared(sql, params, true), sql); },
                table, read, now);
}

void WriteListDiff(TIBSQL* q, const TListTable& table, const std::vector<TListRow>& read,
                   const std::vector<TListRow>& now) {
  WriteListDiff(
      [q](const QString& sql, const TSqlParams& params) {
        q->SetSQL(sql);
        // Parameters are looked up by name in the text just set, so SetSQL comes first. The one
        // statement object serves every statement in turn, and ListResult closes it before the
        // next.
        for (const auto& [name, value] : params) q->ParamByName(name).SetAsVariant(value);
        q->ExecQuery();
        return ListResult(q, sql);
      },
      table, read, now);
}
