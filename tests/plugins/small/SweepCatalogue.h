#pragma once
// The tables a report's statements read, from the database catalogue: the
// base tables with their institution columns (LPU_ID, LPU_ID_...), and every
// view, procedure and function with what it depends on (RDB$DEPENDENCIES),
// followed recursively down to base tables, so that a read through a view, a
// view of a view or a function is a read of the tables beneath.
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

class TIBDatabase;

struct TSweepCatalogue {
  // Base tables (not the temporary tables a report fills for itself) and
  // their institution columns.
  std::map<QString, QStringList> LpuCols;
  // Views, procedures and functions, and the relations, procedures and
  // functions each depends on.
  std::map<QString, QStringList> Reads;
};

// The rows of a statement on one database (a transaction of its own), every
// value as text.
std::vector<QStringList> SweepRowsOn(TIBDatabase* db, const QString& sql);

// The catalogue of the database.
TSweepCatalogue ReadSweepCatalogue(TIBDatabase* db);

// The base tables the statements read: every identifier outside literals
// that is no parameter and no qualified column and names a table, or a
// view, procedure or function whose dependencies are followed.
QStringList SweepTablesRead(const TSweepCatalogue& cat, const QStringList& statements);
