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

// The request while an operation's parameter dialog waits (the disease
// character substitution, P 11, of the real library): the dialog is
// cancelled, the operation returns as on Cancel, and the program closes as
// the forced close does, with 0; nothing is written, no attachment is left.
TEST_F(SystemEnd, TheSignalDuringAnOperationsDialogClosesTheProgram) {
  ExecCommitted({"INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME, DSCH_DT_BEG) VALUES (1, 'Острое', '01.01.2000')"});
  const QString before = ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM VISITDS WHERE DSCH_CD IS NOT NULL")).toString();
  TProgramHost host;
  QProcessEnvironment env;
  env.insert(QStringLiteral("CORVINA_TEST_RUN"), QStringLiteral("P11"));
  env.insert(QStringLiteral("CORVINA_TEST_PLUGIN_DIR"), qEnvironmentVariable("CORVINA_BINARY_DIR") + QStringLiteral("/dist/Bin"));
  ASSERT_TRUE(host.Start(DbPath(), env, {}, "held")) << host.Out.toStdString();
  ASSERT_TRUE(host.WaitFor("held TfrmPrmUpdDSChar", 5000)) << host.Out.toStdString();
  QProcess& program = host.Program;
  ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
  const bool ended = program.waitForFinished(10000);
  host.Out += program.readAllStandardOutput();
  host.Stop();
  ASSERT_TRUE(ended) << "still running 10 s after the signal: " << host.Out.toStdString();
  EXPECT_TRUE(host.Out.contains("returned")) << host.Out.toStdString();
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_EQ(Attachments(), 0);
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM VISITDS WHERE DSCH_CD IS NOT NULL")).toString(), before);
}

// The request while the program still stands at its first windows: the
// log-in dialog, or the box that refuses the database's version after the
// first attachment. The dialog is cancelled and the program ends normally
// with 0, its attachment gone.
class SystemEndAtStart : public SystemEnd {};

TEST_P(SystemEndAtStart, TheSignalEndsTheStartCleanly) {
  const bool atBox = GetParam() == 1;
  if (atBox)  // the version row the start writes names a version this program refuses
    ExecCommitted({QStringLiteral("CREATE TRIGGER TEST_OLD_VERSION FOR GLBVAR BEFORE INSERT AS BEGIN "
                                  "IF (NEW.GLBV_CD = 'GLBV_DB_VERSION') THEN NEW.GLBV_VALUE = '0.9'; END")});
  TProgramHost host;
  QProcessEnvironment env;
  env.insert(QStringLiteral("CORVINA_TEST_HOLD"), atBox ? QStringLiteral("box") : QStringLiteral("login"));
  ASSERT_TRUE(host.Start(DbPath(), env, {}, "held")) << host.Out.toStdString();
  EXPECT_TRUE(host.Out.contains(atBox ? "held QMessageBox" : "held TfrmPasswordIB")) << host.Out.toStdString();
  QProcess& program = host.Program;
  ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
  const bool ended = program.waitForFinished(10000);
  host.Stop();
  ASSERT_TRUE(ended) << "still running 10 s after the signal";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_EQ(Attachments(), 0);
}

INSTANTIATE_TEST_SUITE_P(FirstWindows, SystemEndAtStart, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "LogIn" : "VersionRefusal"; });

// The contract journal's parameter dialog cancelled leaves no journal window
// (a hidden one was freed after the window-bar list at the end and crashed
// the exit); accepted, the journal is shown and closed by the user. Either
// way the program then ends as the system asks, with 0.
class MnCorvinaTest : public SystemEnd {};

TEST_P(MnCorvinaTest, ACancelledJournalLeavesNoWindowAndExitsClean) {
  const bool accept = GetParam() == 1;
  TProgramHost host;
  QProcessEnvironment env;
  env.insert(QStringLiteral("CORVINA_TEST_JOURNAL"), accept ? QStringLiteral("accept") : QStringLiteral("reject"));
  env.insert(QStringLiteral("CORVINA_TEST_PLUGIN_DIR"), qEnvironmentVariable("CORVINA_BINARY_DIR") + QStringLiteral("/dist/Bin"));
  ASSERT_TRUE(host.Start(DbPath(), env, {}, "journals")) << host.Out.toStdString();
  QProcess& program = host.Program;
  const bool ended = program.waitForFinished(20000);
  host.Out += program.readAllStandardOutput();
  host.Stop();
  ASSERT_TRUE(ended) << "still running 20 s after the journal";
  EXPECT_TRUE(host.Out.contains("journals 0")) << host.Out.toStdString();
  EXPECT_EQ(host.Out.contains("shown 1"), accept) << host.Out.toStdString();
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_EQ(Attachments(), 0);
}

INSTANTIATE_TEST_SUITE_P(Journal, MnCorvinaTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Rejected" : "AcceptedThenClosed"; });
