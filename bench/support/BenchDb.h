#pragma once
// Benchmarks: a fresh database made from the reference script (or the one
// given as the first argument) in a temporary folder, opened as SYSDBA.
#include "DbConnect.h"
#include "DbCreate.h"
#include "FbRoot.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

// False (with a message) when no reference script is found.
inline bool OpenBenchDatabase(int argc, char** argv, const QTemporaryDir& dir, TIBDatabase& db) {
  const QString given = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  const QString script = given.isEmpty() ? ReferenceScriptPath() : given;  // empty: found by itself
  if (script.isEmpty()) {
    std::printf("reference script not found; pass its path\n");
    return false;
  }
  const QString path = dir.path() + "/bench.fdb";
  CreateDatabaseFromScript(path, "SYSDBA", QString(), script);
  db.SetDatabaseName(path);
  db.Params() = ConnectParams("SYSDBA");
  db.Open();
  return true;
}

// The start of every benchmark: the Firebird root, then the fresh database in
// its temporary folder (the database closes before the folder goes).
struct TBenchDatabase {
  QTemporaryDir Dir;
  TIBDatabase Db;
  bool Open(int argc, char** argv) {
    SetFirebirdRoot();
    // CORVINA_BENCH_KEEP set: the database stays for a look at its statements afterwards.
    if (qEnvironmentVariableIsSet("CORVINA_BENCH_KEEP")) {
      Dir.setAutoRemove(false);
      std::printf("database kept in %s\n", qPrintable(Dir.path()));
    }
    return OpenBenchDatabase(argc, argv, Dir, Db);
  }
};

// The number of rounds given as the argument at index (at least one), else the default.
inline int BenchRounds(int argc, char** argv, int index = 2, int byDefault = 5) {
  return argc > index ? std::max(1, std::atoi(argv[index])) : byDefault;
}

// Runs one statement of a benchmark's fill on q's transaction.
inline void BenchExec(TIBSQL& q, const QString& sql) {
  q.SetSQL(sql);
  q.ExecQuery();
  q.Close();
}

// A benchmark's fill: the statements in order in one committed transaction.
inline void BenchFill(TIBDatabase& db, std::initializer_list<QString> statements) {
  TIBTransaction tr;
  tr.SetDefaultDatabase(&db);
  TIBSQL s;
  s.SetTransaction(&tr);
  tr.StartTransaction();
  s.SetParamCheck(false);
  for (const QString& sql : statements) BenchExec(s, sql);
  tr.Commit();
}
