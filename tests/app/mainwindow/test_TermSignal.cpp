// The system's request to end (SIGTERM, SIGINT) closes the main program as
// the forced close does: no question, the settings files written, the
// attachment detached, exit code 0. The program runs in a process of its
// own (its start as main() makes it) on this test's fresh database.
#include "DbFixture.h"
#include "ProgramHost.h"

#include <QFile>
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
  TProgramHost host;
  ASSERT_TRUE(host.Start(DbPath())) << host.Out.toStdString();
  QProcess& program = host.Program;
  const QString priv = host.PrivDir();
  EXPECT_EQ(Attachments(), 1);
  // The start wrote PRIVVARS.INI: removed, so the close must write it again.
  ASSERT_TRUE(QFile::remove(QDir(priv).filePath(QStringLiteral("PRIVVARS.INI"))));

  ::kill(static_cast<pid_t>(program.processId()), GetParam());
  const bool ended = program.waitForFinished(10000);
  host.Stop();
  ASSERT_TRUE(ended) << "still running 10 s after the signal";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  for (const char* ini : {"PRIVVARS.INI", "REPPRM.INI", "OSSIDPRM.INI", "CRMPRM.INI"})
    EXPECT_TRUE(QFile::exists(QDir(priv).filePath(QLatin1String(ini)))) << ini;
  EXPECT_EQ(Attachments(), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, SystemEnd, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "SIGTERM" : "SIGINT"; });
