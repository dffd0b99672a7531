#pragma once
// The fixture of the schema tests: a fresh database of the reference script
// with a transaction and a statement on it (DbSqlTest). Shared by the files of
// the schema tests, so all their cases are of one test suite.
#include "DbFixture.h"

#include <QString>
#include <set>

// Every row of a one-column query, trimmed, run on the statement.
inline std::set<QString> SqlNames(TIBSQL& q, const QString& sql) {
  std::set<QString> out;
  q.SetSQL(sql);
  for (q.ExecQuery(); !q.Eof(); q.Next()) out.insert(q.Fields(0).AsString().trimmed());
  q.Close();
  return out;
}

class SchemaTest : public DbSqlTest {
protected:
  std::set<QString> Names(const QString& sql) { return SqlNames(q, sql); }
};
