// CorvinaDbCreate: creates a database file from the reference metadata script.
//
//   CorvinaDbCreate [--script <file.sql>] [--password-stdin] <database>
//
// The database is a local file (embedded engine) or "host:path". The user is
// ISC_USER (SYSDBA when unset); the password is ISC_PASSWORD, or the first
// line of the standard input with --password-stdin. Passwords never travel
// on the command line. Exit code 0 on success, 1 on failure, 2 on bad usage.
#include "DbCreate.h"
#include "Exceptions.h"
#include "FbRoot.h"
#include "SqlScript.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

void Print(FILE* to, const QString& text) {
  std::fputs(text.toUtf8().constData(), to);
  std::fputc('\n', to);
}

int Usage() {
  Print(stderr, QStringLiteral("Использование: CorvinaDbCreate [--script <файл.sql>] [--password-stdin] <база данных>"));
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  SetFirebirdRoot();
  QCoreApplication app(argc, argv);
  QString script, database;
  bool passwordFromStdin = false;
  const QStringList args = app.arguments().mid(1);
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--script") && i + 1 < args.size())
      script = args[++i];
    else if (args[i] == QLatin1String("--password-stdin"))
      passwordFromStdin = true;
    else if (args[i].startsWith(QLatin1String("--")) || !database.isEmpty())
      return Usage();
    else
      database = args[i];
  }
  if (database.isEmpty()) return Usage();
  if (script.isEmpty()) script = ReferenceScriptPath();
  if (script.isEmpty()) {
    Print(stderr, QStringLiteral("Не найден сценарий создания базы данных"));
    return 1;
  }
  QString user = qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA"));
  QString password = qEnvironmentVariable("ISC_PASSWORD");
  if (passwordFromStdin) password = QTextStream(stdin).readLine();
  TSqlStatement failed;
  try {
    CreateDatabaseFromScript(database, user, password, script, &failed);
  } catch (const Exception& e) {
    Print(stderr, e.Message());
    if (failed.Line > 0) Print(stderr, QStringLiteral("Строка сценария %1: %2").arg(failed.Line).arg(failed.Text.left(200)));
    return 1;
  }
  Print(stdout, QStringLiteral("База данных создана: %1").arg(database));
  return 0;
}
