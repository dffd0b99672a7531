/*
 * Finds the reference script and builds a new database from it, undoing the creation if a
 * statement fails. The script is read before the database is created, so an unreadable script
 * leaves nothing behind.
 */
#include "DbCreate.h"
#include "OutFileSet.h"

#include "DbConnect.h"
#include "Exceptions.h"
#include "FbRoot.h"
#include "IBDatabase.h"
#include "SqlScript.h"

#include <QFile>
#include <QFileInfo>

QString ReferenceScriptPath() {
  QString dist = DistDir();
  if (dist.isEmpty()) return QString();
  QString path = dist + QStringLiteral("/CreateMetaData_%1.sql").arg(QStringLiteral(CORVINA_VERSION));
  return QFileInfo::exists(path) ? path : QString();
}

void CreateDatabaseFromScript(const QString& databasePath, const QString& user, const QString& password,
                              const QString& scriptPath, TSqlStatement* failed) {
  QFile file(scriptPath);
  if (!OpenToRead(file))
    throw Exception(QStringLiteral("Не удалось открыть файл сценария: %1").arg(scriptPath));
  const QString script = QString::fromUtf8(file.readAll());
  TIBDatabase db;
  db.SetDatabaseName(databasePath);
  db.Params() = ConnectParams(user, password);
  db.Params() << QStringLiteral("set_db_charset=WIN1251") << QStringLiteral("sql_dialect=3")
              << QStringLiteral("page_size=8192");
  // Stays outside the try: if creation itself fails, DropDatabase is not reached.
  db.CreateDatabase();
  TSqlScript runner(&db);
  try {
    runner.Run(script);
  } catch (...) {
    // The failed statement is copied out before the drop, while the runner still has its database.
    if (failed) *failed = runner.FailedStatement();
    try {
      db.DropDatabase();
    } catch (...) {
      // The error of the script is the one to report.
    }
    throw;
  }
  db.Close();
}

QString DbVersionOfProgram(const QString& programVersion) {
  // "2.13.4" gives "2.13"; a version with a single part is returned unchanged.
  return programVersion.split(QLatin1Char('.')).mid(0, 2).join(QLatin1Char('.'));
}
