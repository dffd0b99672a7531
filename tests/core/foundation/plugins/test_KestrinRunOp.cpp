// The system-functions launcher against the test library, and the about
// box of the real library from Bin, closed as the window it is.
#include "AppType.h"
#include "DllProc.h"
#include "KestrinProc.h"
#include "PlugInTest.h"
#include "PrintQString.h"
#include "UnSysPrm.h"
#include "WinMsg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

// Launches KestrinRunOp and checks what it leaves behind: the calls the library recorded, the
// texts in Errors and Boxes, and the globals it touches. The first three tests read the record of
// the test library, while the last one loads the library from CORVINA_BIN_DIR and reads its window
// instead. gSysPrm carries data both ways, user and database names in and the new version out, so
// it is reset before and after every test. Each test expects a null library handle and a cleared
// busy flag once the launcher has returned.
class KestrinLaunch : public PlugInTest {
protected:
  void SetUp() override {
    PlugInTest::SetUp();
    gSysPrm.Init();
    gPrivDir = QStringLiteral("/home/user/PrivDir");
  }
  // These globals outlive the fixture, so whatever a test puts into them would otherwise reach the
  // next one.
  void TearDown() override {
    gPrivDir.clear();
    gSysPrm.Init();
    PlugInTest::TearDown();
  }
  // The path is compared as text, so the "/../" has to stay in it unresolved.
  QString Export() const {
    return QStringLiteral("Kestrin.export help=") + QCoreApplication::applicationDirPath() +
           QStringLiteral("/../Hlp/USDOC.CHM");
  }
};

TEST_F(KestrinLaunch, EachOperationLoadsCallsAndFreesTheLibrary) {
  gSysPrm.UserName.Set(QStringLiteral("DOC"));
  gSysPrm.DataBaseName.Set(QStringLiteral("srv:/db/base.fdb"));
  EXPECT_TRUE(KestrinRunOp(Db(), 0, 7));
  // The whole list is compared, which fixes the order too: help context and database handle come
  // before the operation, and the release comes last.
  EXPECT_EQ(Calls(), (QStringList{Export(), QStringLiteral("Kestrin.SetHelpContext 7"),
                                  QStringLiteral("Kestrin.SetDBHandle attached"),
                                  QStringLiteral("Kestrin.ShowAbout priv=/home/user/PrivDir user=DOC db=srv:/db/base.fdb"),
                                  QStringLiteral("Kestrin.Release")}));
  EXPECT_EQ(gPlugInHandles[plKestrin], nullptr);
  EXPECT_FALSE(gIsProcRunning);

  ClearCalls();
  // Operation 2 gets this text back from the library, and the launcher stores it in
  // gSysPrm.NewVersion.
  Answers(QStringLiteral("5.10.0"));
  EXPECT_TRUE(KestrinRunOp(Db(), 2, 0));
  // Index 3 is the operation itself, after the export, the help context and the database handle.
  EXPECT_EQ(Calls().at(3), QStringLiteral("Kestrin.CheckUpdate priv=/home/user/PrivDir"));
  EXPECT_EQ(gSysPrm.NewVersion.Get(), QStringLiteral("5.10.0"));
  EXPECT_EQ(gPlugInHandles[plKestrin], nullptr);

  // Any other operation: loaded, set up, released, nothing called.
  for (std::uint8_t op : {1, 3, 255}) {
    ClearCalls();
    EXPECT_TRUE(KestrinRunOp(Db(), op, 0));
    // The four are the export, two set-up calls and the release; operation 0 above records five.
    // The cast makes a failure print the code as a number, not as a character.
    EXPECT_EQ(Calls().size(), 4) << int(op);
    EXPECT_EQ(gPlugInHandles[plKestrin], nullptr);
  }
  EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(KestrinLaunch, RefusedWhileClosingWithoutCloseWait) {
  TRecordingWindow window;
  SetAppMainWindow(&window);
  gIsAppClosing = true;
  // A refused launch returns true as well, so the refusal shows only in the message and the empty
  // call record.
  EXPECT_TRUE(KestrinRunOp(Db(), 0, 0));
  // The window is a local object, so the global pointer to it must be cleared before the test
  // ends.
  SetAppMainWindow(nullptr);
  EXPECT_EQ(Boxes->Texts(), QStringList{cClosing});
  EXPECT_TRUE(Calls().isEmpty());
  EXPECT_FALSE(gIsProcRunning);
  EXPECT_EQ(gPlugInHandles[plKestrin], nullptr);
  EXPECT_EQ(window.CloseWaits().size(), 0);
}

TEST_F(KestrinLaunch, FailuresAreShownAndTheLibraryIsFreedAllTheSame) {
  // The variable names the call that throws. It belongs to the whole process and is unset right
  // after the launch, so later launches do not fail too.
  qputenv("CORVINA_DOUBLE_THROW", "Kestrin.ShowAbout");
  EXPECT_TRUE(KestrinRunOp(Db(), 0, 0));
  qunsetenv("CORVINA_DOUBLE_THROW");
  // Another library's text goes below a Russian line.
  EXPECT_EQ(Errors, QStringList{QStringLiteral("Ошибка выполнения программы\nfailure inside the plug-in")});
  EXPECT_TRUE(Calls().contains(QStringLiteral("Kestrin.Release")));
  EXPECT_EQ(gPlugInHandles[plKestrin], nullptr);
  EXPECT_FALSE(gIsProcRunning);

  // No library: the loader's message; the version stays as it was.
  Errors.clear();
  // A known value beforehand shows that a failed load does not overwrite the version.
  gSysPrm.NewVersion.Set(QStringLiteral("1.2"));
  SetPlugInDir(FolderWith({}));
  EXPECT_TRUE(KestrinRunOp(Db(), 2, 0));
  EXPECT_EQ(Errors, QStringList{QStringLiteral("Отсутствует библиотека %1\nФайл %2 не найден в папке %3").arg("KESTRIN.DLL", "libKestrin.so", PlugInDir())});
  EXPECT_EQ(gSysPrm.NewVersion.Get(), QStringLiteral("1.2"));
  EXPECT_FALSE(gIsProcRunning);
}

// The real library: its about box lists what the block carries; the box is
// closed with its button once shown (no update address is set, so nothing
// is asked of the network).
TEST_F(KestrinLaunch, RealLibraryShowsTheAboutBox) {
  SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
  gSysPrm.UserName.Set(QStringLiteral("SYSDBA"));
  gSysPrm.DataBaseName.Set(DbPath());
  QStringList lines;
  QTimer script;
  script.setInterval(50);
  // KestrinRunOp does not return while the modal box is open, so the box has to be read and closed
  // from a timer that fires in its event loop.
  QObject::connect(&script, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    // Ticks before the box is up, or with some other modal window active, do nothing, and the next
    // tick looks again.
    if (!w || w->objectName() != QLatin1String("frmAboutBox")) return;
    lines = w->findChild<QPlainTextEdit*>(QStringLiteral("memInfo"))->toPlainText().split(QLatin1Char('\n'));
    w->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
  });
  script.start();
  EXPECT_TRUE(KestrinRunOp(Db(), 0, 0));
  // If the box never appeared, lines is still empty; stopping here prints the collected errors as
  // the reason.
  ASSERT_GE(lines.size(), 3) << Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(lines.mid(0, 3), (QStringList{QStringLiteral("Имя пользователя: SYSDBA"),
                                          QStringLiteral("База данных: ") + DbPath(),
                                          QStringLiteral("Каталог размещения личных файлов: /home/user/PrivDir")}));
  EXPECT_EQ(gPlugInHandles[plKestrin], nullptr);
  EXPECT_FALSE(gIsProcRunning);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}
