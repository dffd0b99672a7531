#pragma once
// The database an exchange round trip loads into.
#include "DbConnect.h"
#include "DbFixture.h"
#include "IBDatabase.h"

#include <QFile>
#include <QString>

// The database a round trip loads into: a fresh copy of the reference
// database in the test program's temporary folder, connected as the program
// connects; closed and removed with the object.
struct TRoundTripDb {
  explicit TRoundTripDb(const QString& fileName) : Path(DbTest::TempDir() + QLatin1Char('/') + fileName) {
    QFile::remove(Path);
    Copied = QFile::copy(DbTest::TemplatePath(), Path);
    QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner);
    Db.SetDatabaseName(Path);
    Db.Params() = ConnectParams(QStringLiteral("SYSDBA"), QString(), QString());
    if (Copied) Db.Open();
  }
  ~TRoundTripDb() {
    Db.Close();
    QFile::remove(Path);
  }
  TRoundTripDb(const TRoundTripDb&) = delete;
  TRoundTripDb& operator=(const TRoundTripDb&) = delete;

  QString Path;
  bool Copied = false;
  TIBDatabase Db;
};
