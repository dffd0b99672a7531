#pragma once
// Benchmarks: a fresh database made from the reference script (or the one
// given as the first argument) in a temporary folder, opened as SYSDBA.
#include "DbConnect.h"
#include "DbCreate.h"
#include "IBDatabase.h"

#include <QString>
#include <QTemporaryDir>
#include <cstdio>

// False (with a message) when no reference script is found.
inline bool OpenBenchDatabase(int argc, char** argv, const QTemporaryDir& dir, TIBDatabase& db) {
  const QString script = argc > 1 ? QString::fromLocal8Bit(argv[1]) : ReferenceScriptPath();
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
