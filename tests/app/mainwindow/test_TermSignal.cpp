// The system's request to end (SIGTERM, SIGINT) closes the main program as
// the forced close does: no question, the settings files written, the
// attachment detached, exit code 0. The program runs in a process of its
// own (its start as main() makes it) on this test's fresh database.
#include "AppDef.h"
#include "DbFixture.h"
#include "FirstRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <csignal>
#include <gtest/gtest.h>

class SystemEnd : public DbTest, public ::testing::WithParamInterface<int> {
protected:
  int Attachments() const {
    return ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                         "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"))
        .toInt();
  }
};

TEST_P(SystemEnd, TheSignalClosesTheProgramCleanly) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  WriteInitialRows(DbPath());
  const QString appInit = tmp.filePath(QStringLiteral("Common/AppInit.ini"));
  QDir().mkpath(tmp.filePath(QStringLiteral("Common")));
  TAppVar appVar;
  appVar.DataBaseNameLst = {DbPath()};
  appVar.SaveSection(appInit, QStringLiteral("Databases"));
  const QString priv = tmp.filePath(QStringLiteral("PrivDir"));

  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("CORVINA_TEST_APPINIT"), appInit);
  env.insert(QStringLiteral("CORVINA_TEST_INSTANCE"), QUuid::createUuid().toString(QUuid::WithoutBraces));
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(qEnvironmentVariable("CORVINA_BINARY_DIR") + QStringLiteral("/tests/corvina_term_host"), {priv});
  ASSERT_TRUE(program.waitForStarted(10000));
  QElapsedTimer started;
  started.start();
  QByteArray out;
  while (!out.contains("ready") && program.state() == QProcess::Running && started.elapsed() < 120000) {
    program.waitForReadyRead(500);
    out += program.readAllStandardOutput();
  }
  ASSERT_TRUE(out.contains("ready")) << out.toStdString();
  EXPECT_EQ(Attachments(), 1);
  // The start wrote PRIVVARS.INI: removed, so the close must write it again.
  ASSERT_TRUE(QFile::remove(QDir(priv).filePath(QStringLiteral("PRIVVARS.INI"))));

  ::kill(static_cast<pid_t>(program.processId()), GetParam());
  const bool ended = program.waitForFinished(10000);
  if (!ended) {
    program.kill();
    program.waitForFinished(5000);
  }
  ASSERT_TRUE(ended) << "still running 10 s after the signal";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  for (const char* ini : {"PRIVVARS.INI", "REPPRM.INI", "OSSIDPRM.INI", "CRMPRM.INI"})
    EXPECT_TRUE(QFile::exists(QDir(priv).filePath(QLatin1String(ini)))) << ini;
  EXPECT_EQ(Attachments(), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, SystemEnd, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "SIGTERM" : "SIGINT"; });
