#pragma once
// The main program in a process of its own (tests/corvina_term_host) on a
// test's fresh database: its shared settings list that database, its private
// folder is new, it runs offscreen; Start waits for its "ready".
#include "AppDef.h"
#include "FirstRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

class TProgramHost {
public:
  // Extra environment entries of the program (the platform's own too).
  // Installed: the program runs from a Bin folder of its own beside the
  // installed system's Report, Init, Hlp and Firebird folders, and loads the
  // installed plug-in libraries, as the installed program does.
  // until: what the program prints when it stands where the test wants it.
  bool Start(const QString& dbPath, const QProcessEnvironment& extra = {}, const QString& installed = {},
             const QByteArray& until = "ready") {
    if (!FTmp.isValid()) return false;
    QString program = qEnvironmentVariable("CORVINA_BINARY_DIR") + QStringLiteral("/tests/corvina_term_host");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!installed.isEmpty()) {
      QDir().mkpath(FTmp.filePath(QStringLiteral("Bin")));
      const QString copy = FTmp.filePath(QStringLiteral("Bin/corvina_term_host"));
      if (!QFile::copy(program, copy)) return false;
      program = copy;
      for (const char* dir : {"Report", "Init", "Hlp", "firebird"})
        QFile::link(QDir(installed).filePath(QLatin1String(dir)), FTmp.filePath(QLatin1String(dir)));
      env.insert(QStringLiteral("CORVINA_TEST_PLUGIN_DIR"), QDir(installed).filePath(QStringLiteral("Bin")));
    }
    WriteInitialRows(dbPath);
    const QString appInit = FTmp.filePath(QStringLiteral("Common/AppInit.ini"));
    QDir().mkpath(FTmp.filePath(QStringLiteral("Common")));
    TAppVar appVar;
    appVar.DataBaseNameLst = {dbPath};
    appVar.SaveSection(appInit, QStringLiteral("Databases"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("CORVINA_TEST_APPINIT"), appInit);
    env.insert(QStringLiteral("CORVINA_TEST_INSTANCE"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    for (const QString& key : extra.keys()) env.insert(key, extra.value(key));
    Program.setProcessEnvironment(env);
    Program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Program.start(program, {PrivDir()});
    return Program.waitForStarted(10000) && WaitFor(until, 120000);
  }
  // Reads the program's output until it holds text, the program ends or time runs out.
  bool WaitFor(const QByteArray& text, int ms) {
    QElapsedTimer started;
    started.start();
    while (!Out.contains(text) && Program.state() == QProcess::Running && started.elapsed() < ms) {
      Program.waitForReadyRead(500);
      Out += Program.readAllStandardOutput();
    }
    Out += Program.readAllStandardOutput();
    return Out.contains(text);
  }
  // Ends the program if it still runs.
  void Stop() {
    if (Program.state() == QProcess::NotRunning) return;
    Program.kill();
    Program.waitForFinished(5000);
  }
  ~TProgramHost() { Stop(); }
  QString PrivDir() const { return FTmp.filePath(QStringLiteral("PrivDir")); }
  QString TempPath(const QString& name) const { return FTmp.filePath(name); }

  QProcess Program;
  QByteArray Out;

private:
  QTemporaryDir FTmp;
};
