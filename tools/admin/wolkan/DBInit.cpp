// Database creation from the reference script, its initialisation scripts,
// the metadata extract and its comparison with the reference.
#include "AdmVars.h"
#include "AppHandlers.h"
#include "DMAdm.h"
#include "DTools2Msg.h"
#include "DbCreate.h"
#include "Exceptions.h"
#include "IBSQL.h"
#include "OutFileSet.h"
#include "SqlScript.h"
#include "WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <algorithm>

namespace {
// The final newline makes no extra entry: "a\r\nb\n" gives a and b. An empty file gives an empty
// list, and a file that cannot be opened raises.
QStringList dbInitReadLines(const QString& path) {
  QFile f(path);
  if (!OpenToRead(f)) throw Exception(QStringLiteral("Не удалось открыть файл %1: %2").arg(path, f.errorString()));
  QString text = QString::fromUtf8(f.readAll());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// The lines as the whole new file, one per line; a failure raises naming it.
void dbInitWriteLines(const QString& path, const QStringList& lines) {
  QByteArray text;
  for (const QString& l : lines) text += (l + QLatin1Char('\n')).toUtf8();
  WriteFileWhole(path, text);
}

// The version part of a script name: CreateMetaData_1.0.0.sql -> 1.0.0.
QString dbInitVersionOf(const QString& name) {
  // Without an underscore indexOf gives -1, so mid(0) keeps the whole name. Later underscores
  // become dots: CreateMetaData_1_0_0.sql also gives 1.0.0.
  QString v = name.mid(name.indexOf(QLatin1Char('_')) + 1);
  if (v.endsWith(QStringLiteral(".sql"), Qt::CaseInsensitive)) v.chop(4);
  return v.replace(QLatin1Char('_'), QLatin1Char('.'));
}

// Whitespace runs count as one blank (the comparison ignores them).
QString dbInitNorm(const QString& line) { return line.simplified(); }

// The differing blocks of two line lists in the layout of the comparison
// output: "***** <file>", the numbered lines of each side, "*****".
void dbInitDiff(const QStringList& a, const QString& aName, const QStringList& b, const QString& bName,
                QStringList& out) {
  // The equal lines at the start and the end are cut off first, so the quadratic table below
  // covers just the middle that differs.
  qsizetype pre = 0;
  while (pre < a.size() && pre < b.size() && dbInitNorm(a[pre]) == dbInitNorm(b[pre])) ++pre;
  qsizetype suf = 0;
  // The limits subtract pre so that no line counts in both the prefix and the suffix. With a = x
  // and b = x, x the prefix takes one line, the suffix none, and one line of b is left over.
  while (suf < a.size() - pre && suf < b.size() - pre &&
         dbInitNorm(a[a.size() - 1 - suf]) == dbInitNorm(b[b.size() - 1 - suf]))
    ++suf;
  const qsizetype n = a.size() - pre - suf, m = b.size() - pre - suf;
  // Matched pairs of the middle by the longest common subsequence; a middle
  // too large for it is one block.
  std::vector<std::pair<qsizetype, qsizetype>> match;
  // The limit bounds time and memory: 2000 by 2000 lines still fit, about 16 MB of four-byte ints.
  // When one side is empty no table is needed, as the other side is the whole difference.
  if (n > 0 && m > 0 && n * m <= 4000000) {
    // L[i][j] is the length of the longest common subsequence of a's middle from i and b's middle
    // from j. The additional row and column of zeros stand for an exhausted side, and filling
    // backwards has the needed neighbours ready.
    std::vector<std::vector<int>> L(size_t(n + 1), std::vector<int>(size_t(m + 1), 0));
    for (qsizetype i = n - 1; i >= 0; --i)
      for (qsizetype j = m - 1; j >= 0; --j)
        L[i][j] = dbInitNorm(a[pre + i]) == dbInitNorm(b[pre + j]) ? L[i + 1][j + 1] + 1 : std::max(L[i + 1][j], L[i][j + 1]);
    // Walking forward, equal lines become a pair; otherwise the line is skipped whose loss keeps
    // the longer subsequence, with a tie skipping in a.
    for (qsizetype i = 0, j = 0; i < n && j < m;) {
      if (dbInitNorm(a[pre + i]) == dbInitNorm(b[pre + j])) {
        match.emplace_back(i, j);
        ++i, ++j;
      } else if (L[i + 1][j] >= L[i][j + 1])
        ++i;
      else
        ++j;
    }
  }
  // This closing pair past both ends flushes the lines after the last match. When there are no
  // matches, it makes the whole middle one block.
  match.emplace_back(n, m);
  qsizetype i = 0, j = 0;
  for (const auto& [mi, mj] : match) {
    // Adjacent pairs leave no gap on either side and print nothing.
    if (mi > i || mj > j) {
      out << QStringLiteral("***** ") + aName;
      // pre + k + 1 restores the one-based line number in the file; the text is printed as it was,
      // not normalized.
      for (qsizetype k = i; k < mi; ++k) out << QStringLiteral("%1:  %2").arg(pre + k + 1, 5).arg(a[pre + k]);
      out << QStringLiteral("***** ") + bName;
      for (qsizetype k = j; k < mj; ++k) out << QStringLiteral("%1:  %2").arg(pre + k + 1, 5).arg(b[pre + k]);
      out << QStringLiteral("*****") << QString();
    }
    i = mi + 1;
    j = mj + 1;
  }
}
}  // namespace

// Keys from ScriptSortKey are compared as strings, and on equal keys the script listed first
// stays. An empty result means that nothing matched, which callers have to check before using the
// path.
QString TDBManager::HighestScript(const QString& pattern) const {
  const QStringList names = QDir(UpdateScriptDir).entryList({pattern}, QDir::Files | QDir::Hidden);
  QString best, bestKey;
  for (const QString& name : names) {
    const QString key = ScriptSortKey(name);
    if (best.isEmpty() || key > bestKey) {
      best = name;
      bestKey = key;
    }
  }
  return best.isEmpty() ? QString() : QDir(UpdateScriptDir).filePath(best);
}

// scriptPath is filled in before anything is created, so the caller has it even when creation
// fails.
bool TDBManager::CreateDB(QString& scriptPath, QString& error) {
  error.clear();
  scriptPath = HighestScript(QStringLiteral("CreateMetaData_*.sql"));
  if (scriptPath.isEmpty()) {
    error = QStringLiteral("Файл метаданных не найден!");
    return false;
  }
  ShowInfoMsg(QStringLiteral("Файл метаданных: %1").arg(scriptPath));
  try {
    TWaitCursor wait;
    Disconnect();
    CreateDatabaseFromScript(DatabaseName(FServer, FPort, FDatabaseFile), FUser, FPassword, scriptPath);
    // The version row, so that the main program accepts the database.
    Connect();
    TIBSQL q;
    q.SetDatabase(&FDtMdAdm->IBDatabase);
    q.SetTransaction(&FDtMdAdm->IBTransaction);
    q.SetSQL(QStringLiteral("INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'GLBV_DB_VERSION', :V)"));
    q.ParamByName(QStringLiteral("V")).SetAsString(DbVersionOfProgram(dbInitVersionOf(QFileInfo(scriptPath).fileName())));
    q.ExecQuery();
    q.Close();
    Disconnect();
  } catch (const std::exception& e) {
    // The message is taken before the clean-up, whose own errors are swallowed, so the caller
    // learns the first cause.
    error = ExceptionMessage(e);
    try {
      if (FDtMdAdm->IBTransaction.InTransaction()) FDtMdAdm->IBTransaction.Rollback();
      Disconnect();
    } catch (const std::exception&) {
    }
    return false;
  }
  return true;
}

// False means either that the users table has rows or that the check failed; a non-empty error
// tells the two apart.
bool TDBManager::IsInitNeeded(QString& error) {
  error.clear();
  TWaitCursor wait;
  // Just a connection opened here is closed again; one that was already open stays open for its
  // owner.
  const bool own = !FDtMdAdm->IBDatabase.Connected();
  try {
    if (own) Connect();
    const bool needed = FDtMdAdm->UsersTableEmpty();
    if (own) Disconnect();
    return needed;
  } catch (const std::exception& e) {
    error = ExceptionMessage(e);
    if (own) {
      try {
        Disconnect();
      } catch (const std::exception&) {
      }
    }
    return false;
  }
}

// A failing script is reported through the log and a false result, but a failing Connect() raises
// to the caller.
bool TDBManager::InitDB(QStringList& lines) {
  TWaitCursor wait;
  const bool own = !FDtMdAdm->IBDatabase.Connected();
  if (own) Connect();
  Log.Clear();
  bool ok = true;
  // The scripts run in this order and the first failure stops the rest. UpdGenerator.sql is listed
  // twice on purpose of order: once before the other three and once after them.
  for (const char* name : {"UpdGenerator", "TypePay", "Region", "LPU", "UpdGenerator"}) {
    const QString path = QDir(InitSqlDir).filePath(QLatin1String(name) + QStringLiteral(".sql"));
    TSqlScript script(&FDtMdAdm->IBDatabase);
    try {
      QFile f(path);
      if (!OpenToRead(f))
        throw Exception(QStringLiteral("Не удалось открыть файл %1: %2").arg(path, f.errorString()));
      script.Run(QString::fromUtf8(f.readAll()));
      Log.Add(QStringLiteral("%1 - Ok!").arg(path));
    } catch (const std::exception& e) {
      Log.Add(ExceptionMessage(e));
      ok = false;
      break;
    }
  }
  // The log is handed over after a failure too: the scripts that finished, then the error text.
  lines << Log.Lines();
  if (own) Disconnect();
  return ok;
}

// Appends to lines and raises on failure. The blank lines at both ends are trimmed from the whole
// list, so callers pass an empty one. The connection stays closed afterwards.
void TDBManager::ExtractMetadata(QStringList& lines) {
  // The extractor is another attachment: in exclusive access ours would
  // keep it out.
  Disconnect();
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The password reaches the extractor through its environment only.
  env.insert(QStringLiteral("ISC_USER"), FUser);
  env.insert(QStringLiteral("ISC_PASSWORD"), FPassword);
  p.setProcessEnvironment(env);
  const QString program = QDir(AdmVars().FirebirdDir).filePath(QStringLiteral("isql-fb"));
  const QString database = DatabaseName(FServer, FPort, FDatabaseFile);
  // The character set given here has to match the fromUtf8 decoding of the output below.
  p.start(program, {QStringLiteral("-x"), QStringLiteral("-ch"), QStringLiteral("UTF8"), QStringLiteral("-q"), database});
  if (!p.waitForStarted(30000)) throw Exception(QStringLiteral("Невозможно создать процесс! (%1)").arg(program));
  TWaitCursor wait;
  // There is no time limit, since a large database may take long; QProcess goes on buffering the
  // output during the wait, so the tool does not block on a full pipe.
  p.waitForFinished(-1);
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    const QString err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    // When the tool wrote nothing to its error stream, its normal output serves as the
    // explanation.
    throw Exception(QStringLiteral("Ошибка получения метаданных: %1").arg(err.isEmpty() ? out.trimmed() : err));
  }
  for (const QString& line : out.split(QLatin1Char('\n'))) {
    QString l = line;
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    // The database's own name differs between files of equal metadata.
    if (l.contains(FDatabaseFile) || l.contains(database)) continue;
    lines << l;
  }
  while (!lines.isEmpty() && lines.back().trimmed().isEmpty()) lines.removeLast();
  while (!lines.isEmpty() && lines.front().trimmed().isEmpty()) lines.removeFirst();
}

// The extract goes to MetaDataWork.sql and the result to MetaDataDiff.sql, both in the archive
// folder. The manager's connection is closed by ExtractMetadata on the way, and lines is replaced
// only on success.
bool TDBManager::CompareMetadataFc(QStringList& lines, QString& error) {
  error.clear();
  TWaitCursor wait;
  const QDir arch(AdmVars().DBArchCopyDir);
  const QString diff = arch.filePath(QStringLiteral("MetaDataDiff.sql"));
  const QString work = arch.filePath(QStringLiteral("MetaDataWork.sql"));
  try {
    // Removed first, so a run that fails later does not leave an earlier comparison looking like
    // its result.
    QFile::remove(diff);
    QStringList extract;
    ExtractMetadata(extract);
    dbInitWriteLines(work, extract);
    const QString ref = HighestScript(QStringLiteral("CreateMetaDataAPI_*.sql"));
    if (ref.isEmpty()) {
      error = QStringLiteral("Файл метаданных эталонной БД не найден!");
      return false;
    }
    const QStringList refLines = dbInitReadLines(ref);
    QStringList out{QStringLiteral("Сравнение файлов %1 и %2").arg(ref, work)};
    // The title line is already in out, so an unchanged size means that dbInitDiff added no block.
    const qsizetype head = out.size();
    dbInitDiff(refLines, ref, extract, work, out);
    if (out.size() == head) out << QStringLiteral("FC: no differences encountered");
    dbInitWriteLines(diff, out);
    lines = dbInitReadLines(diff);
    return true;
  } catch (const std::exception& e) {
    error = ExceptionMessage(e);
    return false;
  }
}

// Writes an ibeblock script, lets the IBEScript tool run it and returns the result file's lines.
// That file stays in LocalDataDir, where RunCompareScript picks it up. Failures are both shown to
// the user and returned in error.
bool TDBManager::CompareMetadataIBE(QStringList& lines, QString& error) {
  error.clear();
  lines.clear();
  const QString program = QDir(CommonDir).filePath(QStringLiteral("IBEScript"));
  QDir().mkpath(LocalDataDir);
  const QDir local(LocalDataDir);
  const QString script = local.filePath(QStringLiteral("IBEScript.sql"));
  const QString result = local.filePath(QStringLiteral("CompareDBRslt.sql"));
  // Checked before the script is written, so the password does not reach the disk when there is no
  // tool to read it.
  if (!QFileInfo(program).isExecutable()) {
    error = QStringLiteral("Невозможно создать процесс!");
    ShowErrorMsg(error);
    return false;
  }
  const QString ref = HighestScript(QStringLiteral("CreateMetaData_*.sql"));
  // The values stand inside single-quoted literals, where a quote has to be doubled: a'b becomes
  // a''b.
  const auto quoted = [](QString s) { return s.replace(QLatin1Char('\''), QStringLiteral("''")); };
  // The values go through one multi-argument arg() call, which substitutes in a single pass, so a
  // %2 inside a password is not taken for a place to fill.
  const QStringList text = {
      QStringLiteral("execute ibeblock"),
      QStringLiteral("as"),
      QStringLiteral("begin"),
      QStringLiteral("create connection CustomerDB dbname '%1' password '%2' user '%3' clientlib '%4';")
          .arg(quoted(DatabaseName(FServer, FPort, FDatabaseFile)), quoted(FPassword), quoted(FUser),
               QStringLiteral("libfbclient.so.2")),
      QStringLiteral("cbb = 'execute ibeblock (LogMessage variant)"),
      QStringLiteral("as"),
      QStringLiteral("begin"),
      QStringLiteral("ibec_Progress(LogMessage);"),
      QStringLiteral("end';"),
      QStringLiteral("ibec_CompareMetadata('%1', CustomerDB, '%2', 'OmitDescriptions; OmitGrants; ServerVersion=FB25', cbb);")
          .arg(quoted(ref), quoted(result)),
      QStringLiteral("close connection CustomerDB;"),
      QStringLiteral("end")};
  try {
    // The script holds the password: readable by the owner only before it
    // holds anything, and deleted after the run whatever the outcome.
    TWholeFile f(script);
    if (!QFile::setPermissions(f.TempPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner))
      f.Fail(QStringLiteral("не удалось закрыть доступ к файлу"));
    for (const QString& l : text) f.Write((l.trimmed() + QLatin1Char('\n')).toUtf8());
    f.Commit();
  } catch (const Exception& e) {
    error = e.Message();
    ShowErrorMsg(error);
    return false;
  }
  QFile::remove(result);  // a result of an earlier run is never read again
  QProcess p;
  p.start(program, {script});
  // The outcome is kept and judged only after the script is wiped, so a failed start wipes it as
  // well.
  const bool started = p.waitForStarted(30000);
  if (started) {
    TWaitCursor wait;
    p.waitForFinished(-1);
  }
  // Overwritten before removal, so no copy of the password is left.
  WipeFile(script);
  if (!started)
    error = QStringLiteral("Невозможно создать процесс!");
  else if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    error = QStringLiteral("Ошибка при выполнении IBEScript!");
  else {
    try {
      // A tool that ended normally but wrote no result file ends up here as an error, because the
      // read raises.
      lines = dbInitReadLines(result);
    } catch (const std::exception& e) {
      error = ExceptionMessage(e);
    }
  }
  if (!error.isEmpty()) {
    ShowErrorMsg(error);
    return false;
  }
  return true;
}

// Replaces the Scripts list with the single file left by CompareMetadataIBE, which therefore has
// to succeed first.
int TDBManager::RunCompareScript() {
  Scripts.clear();
  Scripts.push_back(std::make_unique<TScript>(QDir(LocalDataDir).filePath(QStringLiteral("CompareDBRslt.sql"))));
  Scripts.front()->Selected = true;
  ValidateSelectedScripts();
  // An unvalidated script is not run and its State is returned instead; otherwise the result is
  // that of RunSelectedScripts, where RunUpdate takes 1 as success.
  if (Scripts.front()->State != TScript::Validated) return Scripts.front()->State;
  return RunSelectedScripts();
}
