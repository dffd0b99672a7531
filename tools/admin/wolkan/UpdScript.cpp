/*
 * Finds the update scripts newer than the database, checks them and runs them in version order,
 * logging each step. LoadUpdateScripts fills Scripts, ValidateSelectedScripts sets the State of
 * the selected ones, and RunSelectedScripts takes only those that are selected and Validated, so
 * the three are called in that order. Order comes from text keys in which version parts are padded
 * to equal width. TLog collects the lines and mirrors them in a bound memo; the index from its Add
 * lets a running line be rewritten with its outcome.
 */
#include "UpdScript.h"

#include "AdmProgress.h"
#include "AppHandlers.h"
#include "DMAdm.h"
#include "Exceptions.h"
#include "OutFileSet.h"
#include "SqlScript.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QFileInfo>
#include <algorithm>

namespace {
// Result_2_4_17.sql splits into Head "Result_", Pieces "2_", "4_", "17." and Tail "sql".
struct TUpdScrParts {
  QString Head;        // up to and including the first "_"
  QStringList Pieces;  // each version part with the separator that ends it
  QString Tail;        // after the last "."
};

TUpdScrParts updScrSplit(const QString& name) {
  TUpdScrParts r;
  const qsizetype h = name.indexOf(QLatin1Char('_'));
  // A name without "_" has no version parts, so its sort key is the name itself.
  if (h < 0) {
    r.Head = name;
    return r;
  }
  r.Head = name.left(h + 1);
  qsizetype t = name.lastIndexOf(QLatin1Char('.'));
  // A dot before the first "_" belongs to the head and ends no version.
  if (t <= h) t = -1;
  // The length t - h takes the last dot along: in Result_2_4_17.sql h is 6 and t is 13, giving the
  // seven characters "2_4_17.".
  const QString middle = t < 0 ? name.mid(h + 1) : name.mid(h + 1, t - h);
  r.Tail = t < 0 ? QString() : name.mid(t + 1);
  QString piece;
  for (const QChar c : middle) {
    piece += c;
    if (c == QLatin1Char('_') || c == QLatin1Char('.')) {
      r.Pieces << piece;
      piece.clear();
    }
  }
  // The last part has no separator when the name has no dot after its head.
  if (!piece.isEmpty()) r.Pieces << piece;
  return r;
}
}  // namespace

QString ScriptSortKey(const QString& fileName) {
  const TUpdScrParts p = updScrSplit(fileName);
  QString key = p.Head;
  // A space sorts before the digits, so "    9." comes before "   17."; unpadded, "17." would come
  // first. Padding never shortens, so a longer piece would shift everything behind it.
  for (const QString& piece : p.Pieces) key += piece.rightJustified(6, QLatin1Char(' '));
  return key + p.Tail;
}

bool VersionPartTooLong(const QString& fileName) {
  const TUpdScrParts p = updScrSplit(fileName);
  // The separator counts in the six: "12345_" still fits, "123456_" does not.
  return std::any_of(p.Pieces.begin(), p.Pieces.end(), [](const QString& piece) { return piece.size() > 6; });
}

QString VersionDigits(const QString& version) {
  QString r;
  for (const QString& part : version.split(QLatin1Char('.'))) r += part.rightJustified(2, QLatin1Char('0'));
  return r;
}

QString ScriptNameOfVersion(const QString& version) {
  return QStringLiteral("Result_") + QString(version).replace(QLatin1Char('.'), QLatin1Char('_')) + QStringLiteral(".sql");
}

// Rebuilds the list from the folder and is true only when at least one newer script was found.
// Otherwise message tells whether the folder has no usable script or how its highest one compares
// with DBVersion. It can also be filled on success, with the names left out.
bool TDBManager::LoadUpdateScripts(QString& message) {
  Scripts.clear();
  TooLongNames.clear();
  message.clear();
  // The database version is turned into a script name first, so both sides of the comparison are
  // keys of the same form and the script of the current version itself is not newer.
  const QString target = ScriptSortKey(ScriptNameOfVersion(DBVersion));
  // The newer scripts by key, and the highest older key.
  std::vector<std::pair<QString, QString>> newer;  // key, file name
  QString olderKey, olderName;
  const QDir dir(UpdateScriptDir);
  for (const QString& name :
       dir.entryList({QStringLiteral("Result_*.sql")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase)) {
    if (!name.startsWith(QStringLiteral("Result_"), Qt::CaseInsensitive) ||
        !name.endsWith(QStringLiteral(".sql"), Qt::CaseInsensitive))
      continue;
    if (VersionPartTooLong(name)) {
      // Such a name has no reliable place in the order, so it is neither run nor compared, only
      // reported.
      TooLongNames << name;
      continue;
    }
    const QString key = ScriptSortKey(name);
    if (key > target)
      newer.emplace_back(key, name);
    else if (olderName.isEmpty() || key > olderKey) {
      // A key equal to the target lands here too, which is how the script of the current version
      // comes to be reported as equal.
      olderKey = key;
      olderName = name;
    }
  }
  std::sort(newer.begin(), newer.end(), [](const auto& a, const auto& b) {
    const int c = QString::compare(a.first, b.first, Qt::CaseInsensitive);
    // Keys that differ only in case fall back to the exact comparison, so their order does not
    // depend on how the folder was read.
    return c != 0 ? c < 0 : a.first < b.first;
  });
  QString tooLong;
  if (!TooLongNames.isEmpty())
    tooLong = QStringLiteral("\rНе загружены скрипты с частью версии длиннее пяти символов: %1")
                  .arg(TooLongNames.join(QStringLiteral(", ")));
  if (newer.empty()) {
    if (olderName.isEmpty()) {
      message = QStringLiteral("В каталоге обновления не найдены скрипты обновления!") + tooLong;
      return false;
    }
    // Result_2_4_17.sql -> 2.4.17
    QString older = olderName.mid(7);
    // The "Result_" was cut by mid(7); this drops the four characters of ".sql".
    older.chop(4);
    older.replace(QLatin1Char('_'), QLatin1Char('.'));
    // Compared as padded digits: 2.4.7 against 2.4.17 is "020407" < "020417", while the plain
    // texts would compare the other way.
    message = (VersionDigits(older) < VersionDigits(DBVersion)
                   ? QStringLiteral("Версия обновления: %1 меньше версии БД: %2!")
                   : QStringLiteral("Версия обновления: %1 равна версии БД: %2! Обновление БД не требуется."))
                  .arg(older, DBVersion) +
              tooLong;
    return false;
  }
  for (const auto& [key, name] : newer) Scripts.push_back(std::make_unique<TScript>(dir.filePath(name)));
  // Drops the leading "\r", needed only behind another sentence; an empty note stays empty.
  message = tooLong.mid(1);
  return true;
}

// The index stays good for ReplaceLine until Clear, as lines are only appended.
int TLog::Add(const QString& line) {
  FLines << line;
  if (FMemo) FMemo->appendPlainText(line);
  return int(FLines.size()) - 1;
}

void TLog::AddLines(const QStringList& lines) {
  for (const QString& l : lines) Add(l);
}

void TLog::ReplaceLine(int index, const QString& line) {
  if (index < 0 || index >= FLines.size()) return;
  FLines[index] = line;
  // Rewrites the whole memo from the lines, so text the memo held before it was bound is lost
  // here.
  Mirror();
}

void TLog::Clear() {
  FLines.clear();
  if (FMemo) FMemo->clear();
}

// The memo is not owned, and null ends the mirroring.
void TLog::SetMemo(QPlainTextEdit* memo) { FMemo = memo; }

void TLog::Mirror() {
  if (FMemo) FMemo->setPlainText(FLines.join(QLatin1Char('\n')));
}

// The lines stay in the log, so a second call without Clear appends them again.
void TLog::AppendToFile() const {
  if (FileName.isEmpty()) return;
  QByteArray text;
  for (const QString& l : FLines) text += (l + QLatin1Char('\n')).toUtf8();
  AppendFileWhole(FileName, text);
}

namespace {
// Throws when the file cannot be opened; Validate and RunFile both turn that into a logged or
// returned error.
QString updScrRead(const QString& path) {
  QFile f(path);
  if (!OpenToRead(f)) throw Exception(QStringLiteral("Не удалось открыть файл %1: %2").arg(path, f.errorString()));
  return QString::fromUtf8(f.readAll());
}
}  // namespace

// Only reads and splits the text, without touching a database. An unreadable file also ends in
// ValidationFailed, so each outcome replaces the previous State.
void TScript::Validate(TLog& log) {
  log.Add(QStringLiteral("Проверка: ") + FilePath);
  try {
    std::vector<TSqlStatement> statements;
    TSqlScriptProblem problem;
    if (CheckSqlScript(updScrRead(FilePath), statements, problem)) {
      State = Validated;
      log.Add(QStringLiteral("Успешно"));
      log.Add(QString());
    } else {
      State = ValidationFailed;
      log.Add(QStringLiteral("Script not validated"));
      log.Add(problem.Text);
    }
  } catch (const std::exception& e) {
    State = ValidationFailed;
    log.Add(ExceptionMessage(e));
  }
}

QString TScript::GrantFilePath() const {
  const QFileInfo fi(FilePath);
  QString name = fi.fileName();
  // Only an update script has a twin.
  if (!name.startsWith(QStringLiteral("Result_"), Qt::CaseInsensitive)) return QString();
  return fi.dir().filePath(QStringLiteral("Grant_") + name.mid(7));
}

bool TScript::RunFile(TIBDatabase* database, const QString& path, bool validateFirst, TLog& log, QStringList& messages) {
  // Declared outside the try, so the handler can still ask it for the failed statement.
  TSqlScript script(database);
  try {
    const QString text = updScrRead(path);
    if (validateFirst) {
      std::vector<TSqlStatement> statements;
      TSqlScriptProblem problem;
      if (!CheckSqlScript(text, statements, problem)) throw Exception(QStringLiteral("Grant Script not validated"));
    }
    script.Run(text);
    return true;
  } catch (const std::exception& e) {
    const QString error = ExceptionMessage(e);
    const TSqlStatement& failed = script.FailedStatement();
    if (!failed.Text.isEmpty())
      log.Add(QStringLiteral("line index = %1, Error = %2, sqlText = %3").arg(failed.Line).arg(error, failed.Text));
    messages << error;
    return false;
  }
}

int TScript::Run(TIBDatabase* database, TLog& log, QStringList& messages) {
  // Run without a check, because RunSelectedScripts lets only validated scripts through; the grant
  // twin has had none, so it is checked in RunFile. When the twin fails, the update script itself
  // has already run.
  if (!RunFile(database, FilePath, false, log, messages)) return 3;
  const QString grant = GrantFilePath();
  if (!grant.isEmpty() && QFileInfo(grant).isFile() && !RunFile(database, grant, true, log, messages)) return 3;
  return 1;
}

void TDBManager::ValidateSelectedScripts() {
  Log.Clear();
  for (const auto& s : Scripts)
    if (s->Selected) s->Validate(Log);
}

// Runs the scripts in list order and stops at the first failure, returning its 3. The result is 1
// when all succeeded and also when none qualified.
int TDBManager::RunSelectedScripts() {
  // The scripts run under the long work of their progress form: the window
  // answers, and "Отмена" stops the running statement; the script then fails
  // with the Cancel's text as any failing script does.
  TfrmAdmProgress progress(QStringLiteral("Выполнение скриптов"));
  progress.ArmLongWork();
  // One condition serves the total and the loop, so the progress ends at its total when every
  // script succeeds.
  const auto toRun = [](const std::unique_ptr<TScript>& s) { return s->Selected && s->State == TScript::Validated; };
  progress.SetTotal(std::count_if(Scripts.begin(), Scripts.end(), toRun));
  qint64 done = 0;
  // A connection opened here is closed here on every way out; one the caller had open is left
  // open.
  const bool own = !FDtMdAdm->IBDatabase.Connected();
  if (own) Connect();
  int result = 1;
  try {
    Log.Add(QStringLiteral("  Выполнение скриптов :"));
    for (const auto& s : Scripts) {
      if (!toRun(s)) continue;
      const int line = Log.Add(QStringLiteral("    ") + s->FilePath + QStringLiteral("    выполнение"));
      progress.AddLine(s->FilePath);
      QStringList messages;
      result = s->Run(&FDtMdAdm->IBDatabase, Log, messages);
      progress.SetDone(++done);
      if (result == 1) {
        // Replaces the "running" line in place; lines logged meanwhile keep their position below
        // it.
        Log.ReplaceLine(line, QStringLiteral("    ") + s->FilePath + QStringLiteral("    выполнен"));
        for (const QString& m : messages) Log.Add(QStringLiteral("      ") + m);
        // The changed metadata through a fresh connection, and its version.
        Disconnect();
        Connect();
        QString error;
        // A version that cannot be read is only logged: the script counts as done and the next one
        // follows.
        if (!FDtMdAdm->ReadDBVersion(DBVersion, error)) Log.Add(error);
        // The next script, or a caller who keeps the connection, finds a transaction running after
        // the reconnect.
        if (!FDtMdAdm->IBTransaction.InTransaction()) FDtMdAdm->IBTransaction.StartTransaction();
      } else {
        Log.ReplaceLine(line, QStringLiteral("    ") + s->FilePath + QStringLiteral("    ошибка :"));
        Log.Add(QString());
        for (const QString& m : messages) Log.Add(QStringLiteral("      ") + m);
        Log.Add(QString());
        break;
      }
    }
  } catch (...) {
    if (own) Disconnect();
    throw;
  }
  if (own) Disconnect();
  return result;
}
