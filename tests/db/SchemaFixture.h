#pragma once
// The fixture of the schema tests: a fresh database of the reference script
// with a transaction and a statement on it (DbSqlTest). Shared by the files of
// the schema tests, so all their cases are of one test suite.
#include "DbFixture.h"

#include <QString>
#include <set>

class SchemaTest : public DbSqlTest {
protected:
  // Every row of a one-column query, trimmed.
  std::set<QString> Names(const QString& sql) {
    std::set<QString> out;
    q.SetSQL(sql);
    for (q.ExecQuery(); !q.Eof(); q.Next()) out.insert(q.Fields(0).AsString().trimmed());
    q.Close();
    return out;
  }
};
