// First start of an installation.
#include "FirstRun.h"

#include "IniFile.h"

#include "AppDef.h"
#include "CorvinaVersion.h"
#include "DMObj.h"
#include "DbConnect.h"
#include "DbCreate.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBTransaction.h"

#include <QDir>
#include <QFileInfo>

QString DefaultDatabasePath(const QString& topDir) {
  // The cleaned form matters because EnsureDefaultInstall compares this path as plain text with
  // the listed databases: "C:/App/Bin/.." gives "C:/App/Data/CORVINA.FDB", without the "..".
  return QDir::cleanPath(topDir + QStringLiteral("/Data/CORVINA.FDB"));
}

QString ProgramDbVersion() { return DbVersionOfProgram(QString::fromLatin1(CORVINA_VERSION)); }

void WriteInitialRows(const QString& databasePath) {
  TIBDatabase db;
  db.SetDatabaseName(databasePath);
  db.Params() = ConnectParams(QStringLiteral("SYSDBA"));
  db.Open();
  TDtMdObj obj(nullptr, &db);
  obj.IBTrWrite()->StartTransaction();
  const QStringList rows = {
      QStringLiteral("INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'GLBV_DB_VERSION', '%1')")
          .arg(ProgramDbVersion()),
      QStringLiteral("INSERT INTO USGRANT (USER_NAME, USER_DESCR, REESTR_ENABLED, REFERENCE_ENABLED, "
                     "REPORT_ENABLED, ANONIM_ENABLED) VALUES ('SYSDBA', 'Администратор', 1, 1, 1, 1)"),
      QStringLiteral("INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_NAME_SH, LPU_ENABLED, LPU_DT_BEG) "
                     "VALUES (1, '000001', 'Медицинская организация', 'МО', 1, DATE '2000-01-01')"),
  };
  // The rows share one write transaction, so a failing insert rolls back the earlier ones too, and
  // the statement's error text becomes the exception.
  for (const QString& sql : rows)
    if (!obj.ExecSql(sql)) {
      obj.IBTrWrite()->Rollback();
      throw Exception(obj.LastErrMsg());
    }
  obj.IBTrWrite()->Commit();
  db.Close();
}

void EnsureDefaultInstall(const QString& topDir, const QString& appInitPath, const QString& scriptPath) {
  const QString dbPath = DefaultDatabasePath(topDir);
  TAppVar appVar;
  if (!QFileInfo::exists(appInitPath)) {
    QDir().mkpath(QFileInfo(appInitPath).absolutePath());
    appVar.DataBaseNameLst = {dbPath};
    appVar.SaveSection(appInitPath, QStringLiteral("Databases"));
    // The project's own tree is version ".": the launcher beside AppInit.ini
    // starts the programs of <Common>/../Bin.
    TIniFile ini(appInitPath);
    ini.WriteString(QStringLiteral("Dir"), QStringLiteral("Version"), QStringLiteral("."));
    ini.UpdateFile();
  }
  // The list is read back from the file even when it was just written, so a file that was already
  // there decides which databases count.
  appVar.LoadSection(appInitPath, QStringLiteral("Databases"));
  // An AppInit.ini that lists only other databases gets no default one, and an existing database
  // file is left untouched.
  if (!appVar.DataBaseNameLst.contains(dbPath) || QFileInfo::exists(dbPath)) return;
  if (scriptPath.isEmpty() || !QFileInfo::exists(scriptPath))
    throw Exception(QStringLiteral("Не найден сценарий создания базы данных: %1").arg(scriptPath));
  QDir().mkpath(QFileInfo(dbPath).absolutePath());
  CreateDatabaseFromScript(dbPath, QStringLiteral("SYSDBA"), QString(), scriptPath);
  try {
    WriteInitialRows(dbPath);
  } catch (...) {
    // A file left behind without its rows would make the next start return at the existence check
    // above, and the rows would stay missing. The original error is passed on.
    QFile::remove(dbPath);
    throw;
  }
}
