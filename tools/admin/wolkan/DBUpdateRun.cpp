// The protected update run: the pre-update copy, the validation through the
// service manager, the scripts, and the copy put back when a script fails.
#include "AdmProgress.h"
#include "AdmVars.h"
#include "AppHandlers.h"
#include "DMAdm.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "FbService.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "OutFileSet.h"
#include "WaitCursor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <system_error>

namespace {
QString dbUpdStamp() { return QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy  hh:mm:ss")); }

// <path without its last four characters><insert><the last four characters>
QString dbUpdInsert(const QString& path, const QString& insert) { return path.left(path.size() - 4) + insert + path.right(4); }

std::filesystem::path dbUpdFsPath(const QString& p) { return std::filesystem::path(p.toStdU16String()); }

// Copies without overwriting, in blocks, under a progress form whose bar
// follows; the system error code (0 on success), ECANCELED when the form was
// stopped. A copy that did not end is removed.
int dbUpdCopy(const QString& from, const QString& to) {
  TfrmAdmProgress progress(QStringLiteral("Копирование %1 в %2").arg(from, to));
  const QByteArray src = QFile::encodeName(from), dst = QFile::encodeName(to);
  const int in = ::open(src.constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  struct stat st {};
  if (::fstat(in, &st) != 0) {
    const int code = errno;
    ::close(in);
    return code;
  }
  const int out = ::open(dst.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
  if (out < 0) {
    const int code = errno;
    ::close(in);
    return code;
  }
  progress.SetTotal(st.st_size);
  std::vector<char> block(4 << 20);
  qint64 done = 0;
  int code = 0;
  while (code == 0) {
    if (progress.Stopped()) {
      code = ECANCELED;
      break;
    }
    const ssize_t n = ::read(in, block.data(), block.size());
    if (n < 0) {
      code = errno;
      break;
    }
    if (n == 0) break;
    for (ssize_t w = 0; w < n && code == 0;) {
      const ssize_t k = ::write(out, block.data() + w, size_t(n - w));
      if (k < 0)
        code = errno;
      else
        w += k;
    }
    done += n;
    progress.SetDone(done);
    QCoreApplication::processEvents();
  }
  ::close(in);
  if (::close(out) != 0 && code == 0) code = errno;
  if (code != 0) ::unlink(dst.constData());
  return code;
}

// The failure of a copy for the user: the stop, or the system error.
QString dbUpdCopyError(int code, const QString& path) {
  return code == ECANCELED ? QStringLiteral("Операция прервана пользователем")
                           : QStringLiteral("Ошибка %1 при копировании файла БД: %2.").arg(code).arg(path);
}

// Renames when the target does not exist; the system error code.
int dbUpdRename(const QString& from, const QString& to) {
  if (QFileInfo::exists(to)) return EEXIST;
  std::error_code ec;
  std::filesystem::rename(dbUpdFsPath(from), dbUpdFsPath(to), ec);
  return ec ? ec.value() : 0;
}

// The service manager of the operation's server (the local one when no
// server is set).
TFbService dbWizService(const QString& server, const QString& port, const QString& user, const QString& password) {
  TFbService svc;
  svc.ServerName = server.trimmed().isEmpty() || port.trimmed().isEmpty()
                       ? server.trimmed()
                       : QStringLiteral("%1/%2").arg(server.trimmed(), port.trimmed());
  svc.UserName = user;
  svc.Password = password;
  svc.RoleName = TDBManager::AdminRole(user);
  return svc;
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
  if (const int code = dbUpdCopy(FDatabaseFile, copy); code != 0) {
    ShowErrorMsg(dbUpdCopyError(code, FDatabaseFile));
    return false;
  }
  return true;
}

bool TDBManager::CheckDB() {
  const int line = Log.Add(QStringLiteral("  Проверка базы ..."));
  TFbService svc = dbWizService(FServer, FPort, FUser, FPassword);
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
    // A stopped copy leaves the database file and its copy as they are.
    int code = 0;
    QString failed;
    if ((code = dbUpdCopy(copy, back)) != 0)
      failed = copy;
    else if ((code = dbUpdRename(FDatabaseFile, err)) != 0)
      failed = FDatabaseFile;
    else if ((code = dbUpdRename(back, FDatabaseFile)) != 0)
      failed = back;
    if (code != 0) ShowErrorMsg(dbUpdCopyError(code, failed));
    ok = code == 0;
  }
  Log.ReplaceLine(line, ok ? QStringLiteral("  Откат  -  выполнено") : QStringLiteral("  Откат  -  ошибка:"));
  return ok;
}

bool TDBManager::RunUpdate(QString& outcome) {
  Log.Clear();
  LogWriteError.clear();
  QCoreApplication::processEvents();
  Log.Add(QString());
  Log.Add(dbUpdStamp() + QStringLiteral(" ---------- ") + QFileInfo(FDatabaseFile).fileName());
  const QString suffix = QDateTime::currentDateTime().toString(QStringLiteral("_yyMMdd_hhmmss"));
  bool result = false;
  const auto finish = [&] {
    // The version as the database has it now; the log to its file.
    try {
      if (!FDtMdAdm->IBDatabase.Connected()) Connect();
      QString error;
      if (!FDtMdAdm->ReadDBVersion(DBVersion, error)) Log.Add(error);
      // In exclusive access the next step's attachment must find the database free.
      Disconnect();
    } catch (const std::exception& e) {
      Log.Add(ExceptionMessage(e));
    }
    try {
      Log.AppendToFile();
    } catch (const Exception& e) {
      LogWriteError = e.Message();
      Log.Add(LogWriteError);
    }
    return result;
  };
  // Only the validated selected scripts run: the others are named, and with
  // none to run nothing is copied or changed.
  QStringList notRun;
  bool anyValidated = false;
  for (const auto& s : Scripts) {
    if (!s->Selected) continue;
    if (s->State == TScript::Validated) {
      anyValidated = true;
      continue;
    }
    notRun << QFileInfo(s->FilePath).fileName();
    Log.Add(QStringLiteral("    ") + s->FilePath +
            (s->State == TScript::ValidationFailed ? QStringLiteral("    не прошёл проверку")
                                                    : QStringLiteral("    не проверен")));
  }
  if (!anyValidated) {
    outcome = QStringLiteral("Обновление не установлено! Не выполнен ни один из выбранных скриптов.");
    return finish();
  }
  const QString notRunText =
      notRun.isEmpty() ? QString() : QStringLiteral("Не выполнены выбранные скрипты: ") + notRun.join(QStringLiteral(", "));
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
    if (!notRunText.isEmpty()) Log.Add(notRunText);
    Log.Add(QStringLiteral("Обновление успешно завершено ------------------------------ ") + dbUpdStamp());
    Log.Add(QString());
    outcome = QStringLiteral("Обновление установлено успешно!");
    if (!notRunText.isEmpty()) outcome += QLatin1Char(' ') + notRunText + QLatin1Char('.');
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

namespace {
// A server tool of the Firebird folder with the operation's user and
// password in its environment only (and the role RDB$ADMIN for a user other
// than SYSDBA as its -role argument), run under the progress form (its lines
// shown, "Отмена" or the system's request stopping it); its exit code, -1
// when it could not be started, TfrmAdmProgress::cStopped when stopped.
// output: what it wrote.
int dbArchTool(TfrmAdmProgress& progress, const QString& tool, const QStringList& args, const QString& user,
               const QString& password, QByteArray& output) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("ISC_USER"), user);
  env.insert(QStringLiteral("ISC_PASSWORD"), password);
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  // No input: gbak asks for the next volume of a cut backup and would wait.
  p.setStandardInputFile(QProcess::nullDevice());
  output.clear();
  QStringList all = args;
  if (const QString role = TDBManager::AdminRole(user); !role.isEmpty()) all << QStringLiteral("-role") << role;
  p.start(QDir(AdmVars().FirebirdDir).filePath(tool), all);
  if (!p.waitForStarted(30000)) return -1;
  return progress.RunProcess(p, output);
}

// Whether the user may create a database where gbak -c will: an empty one
// is created there and dropped at once, as gbak would attach (the same
// user, password and role). False with the text that says why only when the
// server refuses the right; any other failure of the probe (a full folder,
// say) is left to gbak, whose own run tells it.
bool dbArchCanCreate(const QString& target, const QStringList& params, const QString& user, QString& error) {
  TIBDatabase probe;
  probe.SetDatabaseName(target);
  probe.Params() = params;
  try {
    probe.CreateDatabase();
    probe.DropDatabase();
    return true;
  } catch (const EIBError& e) {
    if (e.ServerText().contains(QLatin1String("no permission for CREATE access"), Qt::CaseInsensitive))
      error = QStringLiteral("У пользователя %1 нет права создавать БД на сервере, а его требуют проверка копии и "
                             "восстановление (SYSDBA или администратор сервера)")
                  .arg(user);
    else
      return true;
    return false;
  }
}

QString dbArchLastLines(const QByteArray& output) {
  QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (QString& l : lines) l = l.trimmed();
  return lines.mid(std::max<qsizetype>(0, lines.size() - 3)).join(QLatin1Char(' '));
}
}  // namespace

QStringList TDBManager::BackupFiles() const {
  if (AdmVars().DBArchCopyDir.isEmpty()) return {};
  return QDir(AdmVars().DBArchCopyDir).entryList({QStringLiteral("*.fbk")}, QDir::Files, QDir::Name);
}

QString TDBManager::BackupListName() { return QStringLiteral("BackupList.txt"); }

namespace {
// One line of the backup list: the database (server, port, path) and the file.
struct TBackupNote {
  QString Server, Port, Path, File;
  QString Line() const { return QStringList{Server, Port, Path, File}.join(QLatin1Char('\t')); }
};

std::vector<TBackupNote> dbArchReadList(const QString& listPath) {
  std::vector<TBackupNote> notes;
  QFile f(listPath);
  if (!OpenToRead(f)) return notes;
  for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    QString l = line;
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    const QStringList parts = l.split(QLatin1Char('\t'));
    if (parts.size() == 4) notes.push_back({parts[0], parts[1], parts[2], parts[3]});
  }
  return notes;
}

// The list as the whole new file; a failure raises naming it.
void dbArchWriteList(const QString& listPath, const std::vector<TBackupNote>& notes) {
  QByteArray text;
  for (const TBackupNote& n : notes) text += (n.Line() + QLatin1Char('\n')).toUtf8();
  WriteFileWhole(listPath, text);
}

// The database as the list names it: server and port trimmed, a local path absolute.
TBackupNote dbArchNoteOf(const QString& server, const QString& port, const QString& path) {
  const bool local = server.trimmed().isEmpty();
  return {server.trimmed(), local ? QString() : port.trimmed(),
          local ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : path, QString()};
}

bool dbArchSameDb(const TBackupNote& a, const TBackupNote& b) {
  return a.Server.compare(b.Server, Qt::CaseInsensitive) == 0 && a.Port == b.Port && a.Path == b.Path;
}
}  // namespace

QStringList TDBManager::OwnBackupFiles() const {
  const QDir arch(AdmVars().DBArchCopyDir);
  const TBackupNote own = dbArchNoteOf(FServer, FPort, FDatabaseFile);
  QStringList result;
  for (const TBackupNote& n : dbArchReadList(arch.filePath(BackupListName())))
    if (dbArchSameDb(n, own) && QFileInfo::exists(arch.filePath(n.File)) && !result.contains(n.File)) result << n.File;
  return result;
}

bool TDBManager::BackupDB(QString& error) {
  error.clear();
  Disconnect();
  // Only an administrator backs up: the connection refuses anyone else first.
  try {
    Connect();
  } catch (const std::exception& e) {
    error = ExceptionMessage(e);
    return false;
  }
  Disconnect();
  const QDir arch(AdmVars().DBArchCopyDir);
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("_yyMMdd_hhmmss"));
  const QString backup = arch.filePath(QFileInfo(FDatabaseFile).completeBaseName() + stamp + QStringLiteral(".fbk"));
  if (QFileInfo::exists(backup)) {
    error = QStringLiteral("Копия БД %1 уже существует").arg(backup);
    return false;
  }
  const auto remote = [this](const QString& file) { return DatabaseName(FServer, FPort, file); };
  // The check restores into a new database: a user who may not create one
  // is told before anything is written.
  const QString check = arch.filePath(QFileInfo(backup).completeBaseName() + QStringLiteral("_check.fdb"));
  QFile::remove(check);
  if (!dbArchCanCreate(remote(check), FDtMdAdm->IBDatabase.Params(), FUser, error)) return false;
  TfrmAdmProgress progress(QStringLiteral("Архивация БД %1").arg(FDatabaseFile));
  QByteArray out;
  int code = dbArchTool(progress, QStringLiteral("gbak"), {QStringLiteral("-b"), QStringLiteral("-v"), remote(FDatabaseFile), backup},
                        FUser, FPassword, out);
  if (code == -1) {
    error = QStringLiteral("Невозможно создать процесс!");
    return false;
  }
  if (code != 0) {
    QFile::remove(backup);
    error = code == TfrmAdmProgress::cStopped ? progress.StopText() : dbArchLastLines(out);
    return false;
  }
  // The check: the backup restores.
  code = dbArchTool(progress, QStringLiteral("gbak"), {QStringLiteral("-c"), QStringLiteral("-v"), backup, remote(check)}, FUser,
                    FPassword, out);
  QFile::remove(check);
  if (code == TfrmAdmProgress::cStopped) {
    QFile::remove(backup);
    error = progress.StopText();
    return false;
  }
  if (code != 0) {
    error = QStringLiteral("Копия БД %1 не прошла проверку восстановлением: %2").arg(backup, dbArchLastLines(out));
    return false;
  }
  // The backup noted as this database's; then the newest DBArchCopyCnt of
  // this database's noted backups stay (the list is in the order they were
  // made), and only those the list names as this database's go.
  const QString listPath = arch.filePath(BackupListName());
  std::vector<TBackupNote> notes = dbArchReadList(listPath);
  TBackupNote made = dbArchNoteOf(FServer, FPort, FDatabaseFile);
  made.File = QFileInfo(backup).fileName();
  notes.push_back(made);
  std::erase_if(notes, [&arch](const TBackupNote& n) { return !QFileInfo::exists(arch.filePath(n.File)); });
  const int keep = AdmVars().DBArchCopyCnt;
  QStringList gone;
  if (keep > 0) {
    qsizetype own = std::count_if(notes.begin(), notes.end(), [&made](const TBackupNote& n) { return dbArchSameDb(n, made); });
    for (auto it = notes.begin(); it != notes.end() && own > keep;) {
      if (dbArchSameDb(*it, made)) {
        gone << arch.filePath(it->File);
        it = notes.erase(it);
        --own;
      } else {
        ++it;
      }
    }
  }
  // The list first: when it cannot be written, the new backup goes and the
  // older ones stay as the list that is there names them.
  try {
    dbArchWriteList(listPath, notes);
  } catch (const Exception& e) {
    QFile::remove(backup);
    error = e.Message();
    return false;
  }
  for (const QString& file : gone) QFile::remove(file);
  return true;
}

bool TDBManager::RestoreDB(const QString& backup, QString& error, const QString& suffixGiven) {
  error.clear();
  Disconnect();
  const QString suffix =
      suffixGiven.isEmpty() ? QDateTime::currentDateTime().toString(QStringLiteral("_yyMMdd_hhmmss")) : suffixGiven;
  const QString base = FDatabaseFile.left(FDatabaseFile.size() - 4);
  const QString restored = QStringLiteral("%1_OK%2.fdb").arg(base, suffix);
  const QString replaced = QStringLiteral("%1_ERR%2.fdb").arg(base, suffix);
  const QString report = QDir(QFileInfo(FDatabaseFile).path()).filePath(QStringLiteral("Data_Ok%1.txt").arg(suffix));
  // gbak would refuse the name, and the failure would remove a file this run
  // did not make; a taken name for the replaced file would stop the swap
  // only after a full restore.
  for (const QString& taken : {restored, replaced})
    if (QFileInfo::exists(taken)) {
      error = QStringLiteral("Файл БД %1 уже существует").arg(taken);
      return false;
    }
  // gbak creates the restored file: a user who may not create a database is
  // told before anything is written.
  if (!dbArchCanCreate(DatabaseName(FServer, FPort, restored), FDtMdAdm->IBDatabase.Params(), FUser, error)) return false;
  TfrmAdmProgress progress(QStringLiteral("Восстановление БД %1").arg(FDatabaseFile));
  QByteArray out;
  const int code = dbArchTool(progress, QStringLiteral("gbak"),
                              {QStringLiteral("-c"), QStringLiteral("-v"), backup, DatabaseName(FServer, FPort, restored)},
                              FUser, FPassword, out);
  progress.btnCancel->setEnabled(false);  // the files change places to the end
  // The report of every run stays in the database folder; one that cannot
  // be written is told, the restore goes on.
  try {
    AppendFileWhole(report, out);
  } catch (const Exception& e) {
    ShowFailureMsg(QStringLiteral("Отчет о восстановлении БД не записан"), e);
  }
  // A failure removes what gbak made.
  const auto fail = [&](const QString& text) {
    QFile::remove(restored);
    error = text;
    return false;
  };
  if (code == -1) return fail(QStringLiteral("Невозможно создать процесс!"));
  if (code == TfrmAdmProgress::cStopped) return fail(progress.StopText());
  if (code != 0) return fail(dbArchLastLines(out));
  // The restored file must open and carry a version.
  {
    const QString working = FDtMdAdm->IBDatabase.DatabaseName();
    FDtMdAdm->IBDatabase.SetDatabaseName(DatabaseName(FServer, FPort, restored));
    QString version, versionError;
    try {
      Connect();
      FDtMdAdm->ReadDBVersion(version, versionError);
    } catch (const std::exception& e) {
      versionError = ExceptionMessage(e);
    }
    Disconnect();
    FDtMdAdm->IBDatabase.SetDatabaseName(working);
    if (!versionError.isEmpty()) return fail(QStringLiteral("Восстановленная БД не открывается: %1").arg(versionError));
  }
  // The files change places only while nobody works with the database, and
  // under a single-use shutdown of both so that nobody attaches in between
  // (the server would go on writing into the renamed file) nor to the
  // restored file as soon as it has the working path. A database already in
  // exclusive access (the update wizard's) stays so, and so does the
  // restored file in its place.
  int others = 0, mode = -1;
  try {
    Connect();
    others = FDtMdAdm->OtherAttachmentCount();
    mode = FDtMdAdm->ReadShutdownMode();
    Disconnect();
  } catch (const std::exception& e) {
    Disconnect();
    return fail(ExceptionMessage(e));
  }
  if (others > 0) return fail(QStringLiteral("Восстановление невозможно: с базой данных работают другие соединения!"));
  const bool exclusive = mode == 2;
  TFbService svc = dbWizService(FServer, FPort, FUser, FPassword);
  auto wipe = qScopeGuard([&svc] { svc.Password.fill(QLatin1Char(' ')); });
  // The file back in the mode the database had; the error text, empty when done.
  const auto toMode = [&svc, exclusive](const QString& file) {
    try {
      if (exclusive)
        svc.ShutdownSingle(file);
      else
        svc.BringOnline(file);
      return QString();
    } catch (const std::exception& e) {
      return ExceptionMessage(e);
    }
  };
  const auto shutText = [](const QString& file, const std::exception& e) {
    return QStringLiteral("Не удалось перевести БД %1 в монопольный доступ:\n%2").arg(file, ExceptionMessage(e));
  };
  try {
    svc.ShutdownSingle(restored);
  } catch (const std::exception& e) {
    return fail(shutText(restored, e));
  }
  if (!exclusive) {
    try {
      svc.ShutdownSingle(FDatabaseFile);
    } catch (const std::exception& e) {
      return fail(shutText(FDatabaseFile, e));
    }
  }
  // After the shutdown a failure puts the original back in its mode.
  const auto giveBack = [&](const QString& text) {
    const QString modeError = exclusive ? QString() : toMode(FDatabaseFile);
    return fail(modeError.isEmpty() ? text : text + QStringLiteral(" (") + modeError + QLatin1Char(')'));
  };
  const auto step = [this](TRestoreStep s) {
    if (OnBeforeSwap) OnBeforeSwap(s);
  };
  step(TRestoreStep::BeforeRenames);
  if (dbUpdRename(FDatabaseFile, replaced) != 0)
    return giveBack(QStringLiteral("Ошибка при переименовании рабочей БД в БД с ошибками (%1)").arg(replaced));
  step(TRestoreStep::BetweenRenames);
  if (dbUpdRename(restored, FDatabaseFile) != 0) {
    const QString text = QStringLiteral("Ошибка при переименовании восстановленной БД в рабочую (%1)").arg(FDatabaseFile);
    if (dbUpdRename(replaced, FDatabaseFile) == 0) return giveBack(text);
    // Neither file is at the working path: both stay, named for the user.
    const QString modeError = exclusive ? QString() : toMode(replaced);
    error = text + QStringLiteral(". Рабочая БД сохранена как %1, восстановленная БД - как %2").arg(replaced, restored);
    if (!modeError.isEmpty()) error += QStringLiteral(" (") + modeError + QLatin1Char(')');
    return false;
  }
  step(TRestoreStep::AfterSwap);
  // The files have changed places: the restore is done. The working path in
  // the mode it had (exclusive as it was shut, else online again), the
  // replaced file online (readable); what fails there is a warning.
  QStringList warnings;
  if (!exclusive) {
    if (const QString e = toMode(FDatabaseFile); !e.isEmpty())
      warnings << QStringLiteral("БД %1 не переведена в многопользовательский доступ:\n%2").arg(FDatabaseFile, e);
  }
  try {
    svc.BringOnline(replaced);
  } catch (const std::exception& e) {
    warnings << QStringLiteral("БД с ошибками %1 не переведена в многопользовательский доступ:\n%2").arg(replaced, ExceptionMessage(e));
  }
  error = warnings.join(QStringLiteral("; "));
  return true;
}

void TDtMdAdm::PostCloseApplication() {
  ExecCommitted(QStringLiteral("EXECUTE PROCEDURE POST_CLOSE_APPLICATION"), true);
}

QStringList TDtMdAdm::ListAttachments(bool* onlyOwn) {
  const bool own = !IBTransaction.InTransaction();
  if (own) IBTransaction.StartTransaction();
  TIBSQL q;
  q.SetDatabase(&IBDatabase);
  q.SetTransaction(&IBTransaction);
  q.SetSQL(QStringLiteral("SELECT MON$USER, MON$ROLE, MON$STATE, MON$TIMESTAMP, "
                          "IIF(MON$ATTACHMENT_ID = CURRENT_CONNECTION, 1, 0) FROM MON$ATTACHMENTS "
                          "WHERE MON$SYSTEM_FLAG = 0 ORDER BY MON$USER"));
  QStringList lines;
  int mine = 0;
  for (q.ExecQuery(); !q.Eof(); q.Next()) {
    lines << QStringLiteral("Имя: %1, Роль: %2, Состояние: %3, Время начала: %4")
                 .arg(q.Fields(0).AsString().trimmed(), q.Fields(1).AsString().trimmed(),
                      q.Fields(2).AsInteger() == 1 ? QStringLiteral("Активно") : QStringLiteral("Неактивно"),
                      q.Fields(3).AsString());
    mine += q.Fields(4).AsInteger();
  }
  q.Close();
  if (own) IBTransaction.Commit();
  if (onlyOwn) *onlyOwn = lines.size() == 1 && mine == 1;
  return lines;
}

void TDtMdAdm::DeleteOtherAttachments() {
  ExecCommitted(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                               "AND MON$SYSTEM_FLAG = 0"));
}

int TDtMdAdm::ReadShutdownMode() { return ReadInteger(QStringLiteral("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE")); }

namespace {
// Runs f on a connection this call opens when none is open.
template <class F>
auto dbWizOnConnection(TDBManager& mgr, TDtMdAdm& adm, F&& f) {
  const bool own = !adm.IBDatabase.Connected();
  if (own) mgr.Connect();
  try {
    auto r = f();
    if (own) mgr.Disconnect();
    return r;
  } catch (...) {
    if (own) {
      try {
        mgr.Disconnect();
      } catch (const std::exception&) {
      }
    }
    throw;
  }
}
}  // namespace

void TDBManager::PostCloseEvent() {
  dbWizOnConnection(*this, *FDtMdAdm, [this] {
    FDtMdAdm->PostCloseApplication();
    return 0;
  });
}

void TDBManager::KillOtherConnections() {
  dbWizOnConnection(*this, *FDtMdAdm, [this] {
    FDtMdAdm->DeleteOtherAttachments();
    return 0;
  });
}

QStringList TDBManager::ListUsers(bool* onlyOwn) {
  return dbWizOnConnection(*this, *FDtMdAdm, [&] { return FDtMdAdm->ListAttachments(onlyOwn); });
}

int TDBManager::ReadAccessMode() {
  const int mode = dbWizOnConnection(*this, *FDtMdAdm, [this] { return FDtMdAdm->ReadShutdownMode(); });
  return mode == 0 ? 0 : mode == 2 ? 1 : -1;
}


void TDBManager::ShutdownDB() {
  Disconnect();
  TFbService svc = dbWizService(FServer, FPort, FUser, FPassword);
  svc.ShutdownSingle(FDatabaseFile);
}

void TDBManager::BringDBOnline() {
  Disconnect();
  TFbService svc = dbWizService(FServer, FPort, FUser, FPassword);
  svc.BringOnline(FDatabaseFile);
}

bool TDBManager::ReadDBVersion(QString& error) {
  return dbWizOnConnection(*this, *FDtMdAdm, [&] { return FDtMdAdm->ReadDBVersion(DBVersion, error); });
}
