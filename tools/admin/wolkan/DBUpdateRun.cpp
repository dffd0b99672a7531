// The protected update run: the pre-update copy, the validation through the
// service manager, the scripts, and the copy put back when a script fails.
#include "AdmVars.h"
#include "AppHandlers.h"
#include "DMAdm.h"
#include "DTools2Msg.h"
#include "FbService.h"
#include "WaitCursor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace {
QString dbUpdStamp() { return QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy  hh:mm:ss")); }

// <path without its last four characters><insert><the last four characters>
QString dbUpdInsert(const QString& path, const QString& insert) { return path.left(path.size() - 4) + insert + path.right(4); }

std::filesystem::path dbUpdFsPath(const QString& p) { return std::filesystem::path(p.toStdU16String()); }

// Copies without overwriting; the system error code (0 on success).
int dbUpdCopy(const QString& from, const QString& to) {
  std::error_code ec;
  if (!std::filesystem::copy_file(dbUpdFsPath(from), dbUpdFsPath(to), std::filesystem::copy_options::none, ec))
    return ec ? ec.value() : EEXIST;
  return 0;
}

// Renames when the target does not exist; the system error code.
int dbUpdRename(const QString& from, const QString& to) {
  if (QFileInfo::exists(to)) return EEXIST;
  std::error_code ec;
  std::filesystem::rename(dbUpdFsPath(from), dbUpdFsPath(to), ec);
  return ec ? ec.value() : 0;
}

QString dbUpdExists(const QString& copy) {
  return QStringLiteral("Копия файла БД: %1 уже существует. Для копирования переименуйте существующую копию файла.").arg(copy);
}
}  // namespace

QString TDBManager::ArchiveCopyPath(const QString& suffix) const {
  const QString name = QFileInfo(FDatabaseFile).fileName();
  return QDir(AdmVars().DBArchCopyDir).filePath(dbUpdInsert(name, suffix));
}

bool TDBManager::CopyDBFile(const QString& suffix) {
  const QString copy = ArchiveCopyPath(suffix);
  if (QFileInfo::exists(copy)) {
    ShowErrorMsg(dbUpdExists(copy));
    return false;
  }
  int code = 0;
  {
    TWaitCursor wait;
    code = dbUpdCopy(FDatabaseFile, copy);
  }
  if (code != 0) {
    ShowErrorMsg(QStringLiteral("Ошибка %1 при копировании файла БД: %2.").arg(code).arg(FDatabaseFile));
    return false;
  }
  return true;
}

bool TDBManager::CheckDB() {
  const int line = Log.Add(QStringLiteral("  Проверка базы ..."));
  TFbService svc;
  svc.ServerName = FServer.trimmed().isEmpty() || FPort.trimmed().isEmpty()
                       ? FServer.trimmed()
                       : QStringLiteral("%1/%2").arg(FServer.trimmed(), FPort.trimmed());
  svc.UserName = FUser;
  svc.Password = FPassword;
  QStringList problems;
  try {
    TWaitCursor wait;
    problems = svc.ValidateFull(FDatabaseFile);
  } catch (const std::exception& e) {
    problems << ExceptionMessage(e);
  }
  svc.Password.fill(QLatin1Char(' '));
  if (problems.isEmpty()) {
    Log.ReplaceLine(line, QStringLiteral("  Проверка базы  -  выполнено"));
    return true;
  }
  Log.ReplaceLine(line, QStringLiteral("  Проверка базы  -  база плохая:"));
  Log.Add(QString());
  Log.AddLines(problems);
  Log.Add(QString());
  return false;
}

bool TDBManager::Rollback(const QString& suffix) {
  const int line = Log.Add(QStringLiteral("  Откат ..."));
  const QString copy = ArchiveCopyPath(suffix);
  const QString back = QDir(QFileInfo(FDatabaseFile).path()).filePath(QFileInfo(copy).fileName());
  const QString err = dbUpdInsert(FDatabaseFile, suffix + QStringLiteral("_ERR"));
  bool ok = false;
  // The server must not hold the file while it is renamed: later writes
  // would go to the _ERR file. Only this program's own attachment may be
  // there, and it is closed first.
  int others = 0;
  QString error;
  try {
    if (!FDtMdAdm->IBDatabase.Connected()) Connect();
    others = FDtMdAdm->OtherAttachmentCount();
  } catch (const std::exception& e) {
    error = ExceptionMessage(e);
  }
  Disconnect();
  if (!error.isEmpty()) {
    Log.Add(error);
  } else if (others > 0) {
    Log.Add(QStringLiteral("Откат невозможен: с базой данных работают другие соединения (%1)! "
                           "Файл БД и его копия %2 сохранены.")
                .arg(others)
                .arg(copy));
  } else if (QFileInfo::exists(back)) {
    ShowErrorMsg(dbUpdExists(back));
  } else {
    int code = 0;
    QString failed;
    TWaitCursor wait;
    if ((code = dbUpdCopy(copy, back)) != 0)
      failed = copy;
    else if ((code = dbUpdRename(FDatabaseFile, err)) != 0)
      failed = FDatabaseFile;
    else if ((code = dbUpdRename(back, FDatabaseFile)) != 0)
      failed = back;
    if (code != 0)
      ShowErrorMsg(QStringLiteral("Ошибка %1 при копировании файла БД: %2.").arg(code).arg(failed));
    ok = code == 0;
  }
  Log.ReplaceLine(line, ok ? QStringLiteral("  Откат  -  выполнено") : QStringLiteral("  Откат  -  ошибка:"));
  return ok;
}

bool TDBManager::RunUpdate(QString& outcome) {
  Log.Clear();
  QCoreApplication::processEvents();
  Log.Add(QString());
  Log.Add(dbUpdStamp() + QStringLiteral(" ---------- ") + QFileInfo(FDatabaseFile).fileName());
  const QString suffix = QDateTime::currentDateTime().toString(QStringLiteral("_yyMMdd_hhmmss"));
  bool result = false;
  const auto finish = [&] {
    // The version as the database has it now; the log to its file.
    try {
      const bool own = !FDtMdAdm->IBDatabase.Connected();
      if (own) Connect();
      QString error;
      if (!FDtMdAdm->ReadDBVersion(DBVersion, error)) Log.Add(error);
      if (own) Disconnect();
    } catch (const std::exception& e) {
      Log.Add(ExceptionMessage(e));
    }
    Log.AppendToFile();
    return result;
  };
  // The copy and the validation want the file to themselves.
  Disconnect();
  if (!CopyDBFile(suffix)) {
    outcome = QStringLiteral("Обновление установить не удалось! Не выполнена процедура подготовки к обновлению!");
    return finish();
  }
  if (!CheckDB()) {
    outcome = QStringLiteral("Обновление установить не удалось! База данных не прошла проверку!");
    return finish();
  }
  int ran = 0;
  try {
    Connect();
    QString error;
    if (!FDtMdAdm->ReadDBVersion(DBVersion, error)) Log.Add(error);
    ran = RunSelectedScripts();
  } catch (const std::exception& e) {
    Log.Add(ExceptionMessage(e));
    ran = 3;
  }
  if (ran == 1) {
    Log.Add(QStringLiteral("Обновление успешно завершено ------------------------------ ") + dbUpdStamp());
    Log.Add(QString());
    outcome = QStringLiteral("Обновление установлено успешно!");
    result = true;
    return finish();
  }
  Log.Add(QString());
  Log.Add(QStringLiteral("!!! Неудача при обновлении метаданных."));
  if (Rollback(suffix)) {
    Log.Add(QString());
    Log.Add(QStringLiteral("База данных восстановлена  ------------------------------ ") + dbUpdStamp());
    outcome = QStringLiteral("Обновление установить не удалось! База данных восстановлена успешно!");
  } else {
    Log.Add(QString());
    Log.Add(QStringLiteral("Не удалось восстановить базу данных ---------------------- ") + dbUpdStamp());
    outcome = QStringLiteral("Обновление установить не удалось! Не удалось восстановить базу данных!");
  }
  return finish();
}
