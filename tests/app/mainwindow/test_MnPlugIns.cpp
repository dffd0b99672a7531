// The main window's reach into the standard-report and system libraries:
// the S commands and "О программе..." enabled by the libraries present, the
// about command, and the update check at start-up with the server name.
// Against the test libraries, which record the calls they receive.
#include "AppDef.h"
#include "AppProc.h"
#include "AppType.h"
#include "DM.h"
#include "DMFTP.h"
#include "DbFixture.h"
#include "DllProc.h"
#include "IniFile.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "MsgRecorder.h"
#include "UnSysPrm.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Throws for an unknown path because a reference has no empty value to return; a mistyped path
// then fails the test instead of running another command.
const TMenuCmd& Cmd(const QString& path) {
  for (const TMenuCmd& cmd : MenuCmdTable())
    if (QString::fromUtf8(cmd.Path) == path) return cmd;
  throw std::runtime_error("no command " + path.toStdString());
}

const QString cAbout = QStringLiteral("Помощь|О программе...");
const QString cForm007 = QStringLiteral("Отчет|Стационар (Форма №007/у-02)");
const QString cForm57 = QStringLiteral("Отчет|Сведения о травмах (Форма №57)");  // has its own checks first
const QString cCntrct = QStringLiteral("Файл|Журнал договоров");  // its window is not registered in this program
}  // namespace

// Fixture that talks to the test libraries through two files in Tmp: Answer writes what they
// reply, Calls reads what they recorded. Tmp is new for each test, so neither replies nor calls
// carry over.
class MainWindowPlugIns : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_TRUE(Tmp.isValid());
    // These globals outlive a single test, so they are reset here rather than trusted to be in
    // their initial state.
    gIsAppClosing = false;
    gIsProcRunning = false;
    gSysPrm.Init();
    *gPrivVar = TPrivVar();
    AppInit = Tmp.filePath(QStringLiteral("AppInit.ini"));
    SetInetIniFileName(AppInit);
    SetPlugInDir(QStringLiteral(CORVINA_TEST_PLUGIN_DIR));
    // The environment carries the file names to the libraries. Neither file exists yet: the
    // answers appear with the first Answer, the log with the first recorded call.
    qputenv("CORVINA_DOUBLE_LOG", QFile::encodeName(Tmp.filePath(QStringLiteral("calls.log"))));
    qputenv("CORVINA_DOUBLE_ANSWERS", QFile::encodeName(Tmp.filePath(QStringLiteral("answers.txt"))));
  }
  void TearDown() override {
    // The handles are global, so a library left loaded here would still be in use when the next
    // test sets its own folder.
    for (void*& h : gPlugInHandles) DllFree(h);
    qunsetenv("CORVINA_DOUBLE_LOG");
    qunsetenv("CORVINA_DOUBLE_ANSWERS");
    SetPlugInDir(QString());
    SetInetIniFileName(QString());
    gSysPrm.Init();
    gAppVar->ServerName.clear();
    DbTest::TearDown();
  }
  // The update test expects this same site address inside its message, so change both together.
  void WriteInet(bool checkVersion) const {
    TIniFile ini(AppInit);
    ini.WriteBool(QStringLiteral("Inet"), QStringLiteral("CheckVersion"), checkVersion);
    ini.WriteString(QStringLiteral("Inet"), QStringLiteral("SiteUrl"), QStringLiteral("http://www.example.org"));
    ini.UpdateFile();
  }
  // Each call replaces the previous reply. The file is closed when the function returns, so the
  // text is complete before a library reads it.
  void Answer(const QString& text) const {
    QFile f(Tmp.filePath(QStringLiteral("answers.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
  }
  QStringList Calls() const {
    QFile f(Tmp.filePath(QStringLiteral("calls.log")));
    // A missing log means that nothing was called, which is the normal state after ClearCalls, not
    // an error.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  void ClearCalls() const { QFile::remove(Tmp.filePath(QStringLiteral("calls.log"))); }

  QTemporaryDir Tmp;
  QString AppInit;
};

TEST_F(MainWindowPlugIns, CommandsOfAMissingLibrarySayWhichFileIsMissing) {
  {
    // This window is destroyed before the plug-in folder changes; the one built afterwards meets
    // only the empty folder.
    TfrmMnCorvina w;
    EXPECT_TRUE(w.CommandAction(cForm007)->isEnabled());
    EXPECT_TRUE(w.CommandAction(cAbout)->isEnabled());
    EXPECT_TRUE(w.CommandAction(cForm57)->isEnabled());
    EXPECT_FALSE(w.CommandAction(cCntrct)->isEnabled());
  }
  // Without the libraries the commands stay enabled; the tooltip and the
  // command itself name the missing file and the folder it was looked for in.
  const QString none = Tmp.filePath(QStringLiteral("none"));
  // The folder exists but is empty, so what the message reports missing is the file, not the
  // folder.
  QDir().mkpath(none);
  SetPlugInDir(none);
  MsgRecorder rec(true);
  TfrmMnCorvina w;
  w.DtMdObj = DtMdObj();
  // The first placeholder takes the library's displayed name, such as VANTREL.DLL, and the second
  // the file looked for, libVantrel.so. The tooltip and the box must both match this text exactly.
  const QString missing = QStringLiteral("Отсутствует библиотека %1\nФайл %2 не найден в папке ") + none;
  EXPECT_TRUE(w.CommandAction(cForm007)->isEnabled());
  EXPECT_TRUE(w.CommandAction(cAbout)->isEnabled());
  EXPECT_TRUE(w.CommandAction(cForm57)->isEnabled());
  EXPECT_EQ(w.CommandAction(cForm007)->toolTip(), missing.arg("VANTREL.DLL", "libVantrel.so"));
  EXPECT_EQ(w.CommandAction(cAbout)->toolTip(), missing.arg("KESTRIN.DLL", "libKestrin.so"));
  w.RunCommand(Cmd(cAbout));
  EXPECT_EQ(rec.Texts(), QStringList{missing.arg("KESTRIN.DLL", "libKestrin.so")});
}

TEST_F(MainWindowPlugIns, ReportAndAboutCommandsReachTheirLibraries) {
  MsgRecorder rec(true);
  TfrmMnCorvina w;
  w.DtMdObj = DtMdObj();
  gDtMd = new TDtMd(nullptr);
  // The closing slash is needed because the file name is appended directly, here and in the
  // expected call.
  const QString reportDir = Tmp.filePath(QStringLiteral("Report")) + QLatin1Char('/');
  QDir().mkpath(reportDir);
  // Opening for writing creates an empty file, and the temporary object closes it at the end of
  // the statement. Empty is enough, since the test library records the call instead of building a
  // report.
  QFile(reportDir + QStringLiteral("RepF007U02.fr3")).open(QIODevice::WriteOnly);
  SetReportDir(reportDir);
  Answer(QStringLiteral("1;dt=1;close=1"));
  w.RunCommand(Cmd(cForm007));
  SetReportDir(QString());
  delete gDtMd;
  gDtMd = nullptr;
  EXPECT_TRUE(Calls().contains(QStringLiteral("Vantrel.RunReport016 file=") + reportDir + QStringLiteral("RepF007U02.fr3")))
      << Calls().join(QLatin1Char('\n')).toStdString();

  // Drops the report's calls, so the next check sees only what the about command caused.
  ClearCalls();
  gPrivDir = QStringLiteral("/home/doc/PrivDir");
  // Forty letters go in and the recorded call must show 31: a longer user name is cut, not
  // refused.
  gPrivVar->UserName = QString(40, QLatin1Char('U'));
  gPrivVar->DataBaseName = QStringLiteral("srv/3050:/db/base.fdb");
  w.RunCommand(Cmd(cAbout));
  gPrivDir.clear();
  EXPECT_TRUE(Calls().contains(QStringLiteral("Kestrin.ShowAbout priv=/home/doc/PrivDir user=") +
                               QString(31, QLatin1Char('U')) + QStringLiteral(" db=srv/3050:/db/base.fdb")))
      << Calls().join(QLatin1Char('\n')).toStdString();
  // The about command must not keep its library loaded; the handle is null again once it returns.
  EXPECT_EQ(gPlugInHandles[plKestrin], nullptr);
  EXPECT_TRUE(rec.Boxes().empty()) << rec.Texts().join(QLatin1Char('\n')).toStdString();
}

// Program version, offered version: a message only for a newer offer, the
// parts compared as numbers; an empty or non-numeric offer says nothing.
TEST_F(MainWindowPlugIns, UpdateCheckComparesVersionsAsNumbers) {
  MsgRecorder rec(true);
  TfrmMnCorvina w;
  w.DtMdObj = DtMdObj();
  WriteInet(true);
  struct Case {
    const char* Program;
    const char* Offered;
    bool Newer;
  };
  // A missing part counts as zero, so 5.10 and 5.10.0 are equal in either order and give no
  // message. Fewer parts can still be newer: 6 beats 5.10 on the first part. Compared as text,
  // 5.10.0 would wrongly sort before 5.9.3.
  const Case cases[] = {
      {"5.9.3", "5.10.0", true}, {"5.10.0", "5.10", false}, {"5.10", "5.10.0", false},
      {"5.99", "5.100", true},   {"5.100", "5.99", false},  {"5.10", "", false},
      {"5.10", "5.x", false},    {"5.10", "6", true},
  };
  for (const Case& c : cases) {
    rec.Clear();
    // Clears the offer kept from the previous case, so that an empty or unreadable reply cannot be
    // judged by an older version number.
    gSysPrm.NewVersion.Clear();
    gPrivVar->ProgramVersion = QString::fromUtf8(c.Program);
    Answer(QString::fromUtf8(c.Offered));
    w.CheckNewVersion(AppInit);
    const QString text = QStringLiteral(
                             "Текущая версия программы: %1\nНа сайте программы http://www.example.org доступна "
                             "новая версия: %2\nДля установки обновления обратитесь к системному администратору.")
                             .arg(QString::fromUtf8(c.Program), QString::fromUtf8(c.Offered));
    // The whole list is compared, so a case that is not newer must produce no box of any kind.
    EXPECT_EQ(rec.Texts(), c.Newer ? QStringList{text} : QStringList{}) << c.Program << " " << c.Offered;
  }
  // The log is not cleared between cases, so this counts one request per case, including those
  // that end without a message.
  EXPECT_EQ(Calls().filter(QStringLiteral("Kestrin.CheckUpdate")).size(), int(std::size(cases)));
  EXPECT_EQ(gPlugInHandles[plKestrin], nullptr);
}

TEST_F(MainWindowPlugIns, ServerNameIsSetEvenWithTheCheckOff) {
  MsgRecorder rec(true);
  TfrmMnCorvina w;
  w.DtMdObj = DtMdObj();
  WriteInet(false);
  // The server is what stands before the path, with its port after a slash: srv:3051 in the inet
  // form becomes srv/3051. In D:\base.fdb the colon belongs to a drive letter, so the name is
  // empty, as it is for a plain local path.
  const std::pair<const char*, const char*> cases[] = {
      {"srv/3050:D:\\base.fdb", "srv/3050"}, {"D:\\base.fdb", ""}, {"inet://srv:3051/base", "srv/3051"},
      {"srv:/db/base.fdb", "srv"}, {"/db/base.fdb", ""}};
  for (const auto& [path, server] : cases) {
    // A leftover value shows that a local path really empties the name and does not just leave it
    // alone.
    gAppVar->ServerName = QStringLiteral("stale");
    gPrivVar->DataBaseName = QString::fromUtf8(path);
    w.CheckNewVersion(AppInit);
    EXPECT_EQ(gAppVar->ServerName, QString::fromUtf8(server)) << path;
  }
  // With the check off, the server name must be worked out without calling a library or showing a
  // box.
  EXPECT_TRUE(Calls().isEmpty());
  EXPECT_TRUE(rec.Boxes().empty());
}
