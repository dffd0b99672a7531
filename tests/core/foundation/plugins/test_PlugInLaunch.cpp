/*
 * Checks how library names become loaded files and how the launchers call, keep and free those
 * libraries. The Loader test works on DllGetProc and DllFree directly, once for each of two
 * folders, while the Launch tests go through PelloraRunOp, FennickRunOp and MiravoRunOp. Answers
 * queues the replies of the test library and Calls returns what it recorded, so a test clears the
 * record before it counts a second run. The launchers differ in how long a library lives: Fennick
 * is freed after its call, Pellora stays until UnloadDll or a close request, and Miravo keeps its
 * interface until MiravoFree.
 */
#include "AppType.h"
#include "CashCheck.h"
#include "DllProc.h"
#include "FennickProc.h"
#include "IntfZephrin.h"
#include "MiravoProc.h"
#include "PelloraProc.h"
#include "PlugInLaunch.h"
#include "PlugInTest.h"
#include "RepPrm.h"
#include "UnEPMCPrm.h"
#include "UnGlbVar.h"

#include <QCoreApplication>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

// Once on the test library, once on the real one in Bin.
class Loader : public PlugInTest, public ::testing::WithParamInterface<const char*> {
protected:
  void SetUp() override {
    PlugInTest::SetUp();
    SetPlugInDir(QString::fromUtf8(GetParam()));
  }
};

// One handle variable goes through all the steps. A failed load leaves it null, so the next call
// tries the file again; once it is set, later calls reuse the loaded library.
TEST_P(Loader, MapsNamesLoadsOnceAndRetriesAFailedLoad) {
  const QString folder = QString::fromUtf8(GetParam());
  // Callers pass the upper-case DLL name. The mapping has to restore the mixed case as well,
  // because file names on Linux are case-sensitive.
  EXPECT_EQ(PlugInFileName(QStringLiteral("ZEPHRIN.DLL")), folder + QStringLiteral("/libZephrin.so"));
  EXPECT_EQ(HelpFilePath(QStringLiteral("USDOC.CHM")),
            QCoreApplication::applicationDirPath() + QStringLiteral("/../Hlp/USDOC.CHM"));

  // A missing file and a file that is no library: the message names the file and its folder.
  const QString empty = FolderWith({});
  SetPlugInDir(empty);
  void* handle = nullptr;
  EXPECT_EQ(DllGetProc(handle, QStringLiteral("ZEPHRIN.DLL"), QStringLiteral("CREATEZEPHRININTF")), nullptr);
  EXPECT_EQ(Errors, QStringList{QStringLiteral("Отсутствует библиотека ZEPHRIN.DLL\nФайл libZephrin.so не найден в папке ") + empty});
  EXPECT_EQ(handle, nullptr);
  Errors.clear();
  {
    // The inner block closes the file, and so writes its contents out, before the loader tries to
    // open it.
    QFile junk(empty + QStringLiteral("/libZephrin.so"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
  }
  EXPECT_EQ(DllGetProc(handle, QStringLiteral("ZEPHRIN.DLL"), QStringLiteral("CREATEZEPHRININTF")), nullptr);
  // The file exists this time, so the second half of the message differs from the one for a
  // missing file.
  EXPECT_EQ(Errors, QStringList{QStringLiteral("Отсутствует библиотека ZEPHRIN.DLL\nФайл libZephrin.so в папке ") + empty +
                                QStringLiteral(" не загружается")});
  EXPECT_EQ(handle, nullptr);
  QFile::remove(empty + QStringLiteral("/libZephrin.so"));

  SetPlugInDir(folder);
  void* first = DllGetProc(handle, QStringLiteral("ZEPHRIN.DLL"), QStringLiteral("CREATEZEPHRININTF"));
  ASSERT_NE(first, nullptr);
  void* const loaded = handle;
  // The same address and an unchanged handle show that the second call did not load another copy.
  EXPECT_EQ(DllGetProc(handle, QStringLiteral("ZEPHRIN.DLL"), QStringLiteral("CREATEZEPHRININTF")), first);
  EXPECT_EQ(handle, loaded);

  Errors.clear();
  // With the library already loaded, a missing function gets its own message, naming the function
  // instead of a file.
  EXPECT_EQ(DllGetProc(handle, QStringLiteral("ZEPHRIN.DLL"), QStringLiteral("CREATENOTHINGINTF")), nullptr);
  EXPECT_EQ(Errors, QStringList{QStringLiteral("Функция CREATENOTHINGINTF не найдена в библиотеке ZEPHRIN.DLL")});
  DllFree(handle);
  EXPECT_EQ(handle, nullptr);
}

// Named by the library, not by the build folder.
INSTANTIATE_TEST_SUITE_P(Loader, Loader, ::testing::Values(CORVINA_TEST_PLUGIN_DIR, CORVINA_BIN_DIR),
                         [](const auto& info) { return std::string(info.index == 0 ? "Double" : "Real"); });

class Launch : public PlugInTest {};

TEST_F(Launch, PelloraCallsInOrderWithTheHelpPathAndTheInstitution) {
  EXPECT_EQ(PelloraRunOp(Db(), 7, 5, QString()), 1);
  // The database handle and login are set before the operation runs, and the interface is released
  // after it.
  EXPECT_EQ(Calls(), (QStringList{QStringLiteral("Pellora.export help=") +
                                      QCoreApplication::applicationDirPath() + QStringLiteral("/../Hlp/USDOC.CHM"),
                                  QStringLiteral("Pellora.SetHelpContext 5"),
                                  QStringLiteral("Pellora.SetDBHandle attached"),
                                  QStringLiteral("Pellora.SetDBLogin attached user_name lc_ctype"),
                                  QStringLiteral("Pellora.UpdPrsScStDtEnd"), QStringLiteral("Pellora.Release")}));
  EXPECT_EQ(gReportPrm.LPUId, 42);
  EXPECT_FALSE(gIsProcRunning);
  EXPECT_NE(gPlugInHandles[plPellora], nullptr);  // kept loaded without UNLOAD_DLL

  // An operation's own result is the launcher's; a code above 36 runs nothing.
  ClearCalls();
  // Without a queued answer the same operation returned 1 above, so the 0 can only come from the
  // library.
  Answers(QStringLiteral("0"));
  EXPECT_EQ(PelloraRunOp(Db(), 7, 0, QString()), 0);
  ClearCalls();
  // 37 is the first code past the range. Set-up and release still take place, which gives five
  // calls instead of the six of operation 7.
  EXPECT_EQ(PelloraRunOp(Db(), 37, 0, QString()), 1);
  EXPECT_EQ(Calls().size(), 5);  // export, three set-ups, release
}

TEST_F(Launch, PelloraWithoutZephrinRunsOnlyWhatNeedsNoDialog) {
  // Only Pellora is in this folder, so operation 15 fails when it needs the Zephrin dialog, yet
  // the launcher still returns 1.
  SetPlugInDir(FolderWith({QStringLiteral("Pellora")}));
  EXPECT_EQ(PelloraRunOp(Db(), 15, 0, QString()), 1);
  EXPECT_EQ(Errors, QStringList{QStringLiteral("Отсутствует библиотека %1\nФайл %2 не найден в папке %3").arg("ZEPHRIN.DLL", "libZephrin.so", PlugInDir())});
  EXPECT_FALSE(Calls().join(QLatin1Char('|')).contains(QStringLiteral("SetVisPodr")));
  ClearCalls();
  // Operation 7 shows no dialog, so the same folder is enough for it.
  PelloraRunOp(Db(), 7, 0, QString());
  EXPECT_TRUE(Calls().contains(QStringLiteral("Pellora.UpdPrsScStDtEnd")));
}

TEST_F(Launch, RepeatStopsOnCancelOrCloseAfterExecute) {
  // Each number answers one showing of the dialog: 1 runs the operation and shows the dialog
  // again, 2 ends the loop. So 1,1,2 gives three dialogs and two runs.
  Answers(QStringLiteral("1,1,2"));
  PelloraRunOp(Db(), 15, 3, QStringLiteral("topic"));
  QStringList calls = Calls();
  EXPECT_TRUE(calls.contains(QStringLiteral("Zephrin.SetPrmText topic")));
  EXPECT_EQ(calls.filter(QStringLiteral("Zephrin.ShowCustomDlg 9 close")).size(), 3);
  EXPECT_EQ(calls.filter(QStringLiteral("Pellora.SetVisPodr")).size(), 2);

  ClearCalls();
  // With this flag the loop ends after the first run, although the queued answers would allow a
  // second one.
  gReportPrm.IsCloseAfterExecute = true;
  Answers(QStringLiteral("1,1,2"));
  PelloraRunOp(Db(), 15, 3, QString());
  EXPECT_EQ(Calls().filter(QStringLiteral("Pellora.SetVisPodr")).size(), 1);

  // The dispensary exports run for XML only; the DBF message shows the dialog again.
  ClearCalls();
  gReportPrm.FileFormatShar = ffDBF;
  // The 1 confirms the dialog and leads to the DBF message; the dialog then comes back and takes
  // the 2, which ends the loop.
  Answers(QStringLiteral("1,2"));
  PelloraRunOp(Db(), 3, 0, QString());
  EXPECT_EQ(Calls().filter(QStringLiteral("ExportDspPlan")).size(), 0);
  EXPECT_EQ(Boxes->Last(), QStringLiteral("Для формата DBF вариант выгрузки не реализован."));
}

TEST_F(Launch, BusyFlagIsClearedOnEveryPath) {
  qputenv("CORVINA_DOUBLE_THROW", "UpdPrsScStDtEnd");
  EXPECT_EQ(PelloraRunOp(Db(), 7, 0, QString()), 1);
  EXPECT_FALSE(gIsProcRunning);
  // Another library's text goes below a Russian line.
  EXPECT_EQ(Errors, QStringList{QStringLiteral("Ошибка выполнения программы\nfailure inside the plug-in")});
  EXPECT_TRUE(Calls().contains(QStringLiteral("Pellora.Release")));  // the interface is released all the same
  qunsetenv("CORVINA_DOUBLE_THROW");

  // Refused while closing: the message, nothing loaded, the flag clear.
  ClearCalls();
  // Pellora stays loaded after the launch above. Freeing everything here lets the null handles at
  // the end prove that the refused launches loaded nothing.
  for (void*& h : gPlugInHandles) DllFree(h);
  gIsAppClosing = true;
  TCashCheck check;
  // A refused launch returns the same 1 or true as a completed one, so callers cannot tell the two
  // apart by the result.
  EXPECT_EQ(PelloraRunOp(Db(), 7, 0, QString()), 1);
  EXPECT_EQ(FennickRunOp(Db(), 2, &check, 0), 1);
  EXPECT_TRUE(MiravoRunOp(nullptr, Db(), 2, 0));
  EXPECT_EQ(Boxes->Texts(), (QStringList{cClosing, cClosing, cClosing}));
  EXPECT_TRUE(Calls().isEmpty());
  EXPECT_FALSE(gIsProcRunning);
  for (void* h : gPlugInHandles) EXPECT_EQ(h, nullptr);
}

TEST_F(Launch, UnloadDllAndACloseRequestDuringTheOperationFreeTheLibraries) {
  // Operation 15 uses both Pellora and Zephrin, so both handles have to be null afterwards.
  gGlbVar->UnloadDll = true;
  Answers(QStringLiteral("1,2"));
  PelloraRunOp(Db(), 15, 0, QString());
  EXPECT_EQ(gPlugInHandles[plPellora], nullptr);
  EXPECT_EQ(gPlugInHandles[plZephrin], nullptr);

  // Switched off again so that the unloading below can come only from the close request.
  gGlbVar->UnloadDll = false;
  TRecordingWindow window;
  SetAppMainWindow(&window);
  // The flag is still clear when the launcher starts, so the launch is not refused: the operation
  // runs to its end with the answer, and the library is freed afterwards.
  SetInputHandler([](const QString&, const QString&, QString& value) {
    gIsAppClosing = true;  // the close request arrives while the input box is open
    value = QStringLiteral(" 5 ");
    return true;
  });
  PelloraRunOp(Db(), 8, 0, QString());
  SetInputHandler({});
  // The window is local to this test, so the global pointer must not outlive it.
  SetAppMainWindow(nullptr);
  EXPECT_TRUE(Calls().contains(QStringLiteral("Pellora.SetPrsScStByCd  5 ")));  // the untrimmed answer
  EXPECT_EQ(gPlugInHandles[plPellora], nullptr);
  EXPECT_FALSE(gIsProcRunning);
  // Exactly one message is expected, in contrast to a launch refused at the start, which sends no
  // close-wait.
  EXPECT_EQ(window.Messages, (QList<QPair<int, int>>{{int(cWmCloseWait), 1}}));
}

TEST_F(Launch, FennickIsFreedAfterEveryCallAndGetsTheReceipt) {
  TCashCheck check;
  EXPECT_EQ(FennickRunOp(Db(), 2, &check, 7), 1);
  // The first entry is the export line with the help path, which depends on where the test program
  // lies, so it is skipped.
  EXPECT_EQ(Calls().mid(1), (QStringList{QStringLiteral("Fennick.SetHelpContext 7"),
                                         QStringLiteral("Fennick.SetCashCheck check"),
                                         QStringLiteral("Fennick.SetDBHandle attached"),
                                         QStringLiteral("Fennick.PrintCheck")}));
  EXPECT_EQ(check.ErrCd, 0);
  EXPECT_EQ(gPlugInHandles[plFennick], nullptr);
  ClearCalls();
  EXPECT_EQ(FennickRunOp(Db(), 9, &check, 0), 1);
  // Code 9 prints nothing: the four are the export and the three set-up calls. Fennick records no
  // release.
  EXPECT_EQ(Calls().size(), 4);
}

TEST_F(Launch, MiravoInterfaceIsCreatedOnceAndKept) {
  TRecordingWindow form;
  gPrivDir = QStringLiteral("/home/user/PrivDir");
  // One answer for each edit: 1 counts as saved, 0 as not saved.
  Answers(QStringLiteral("1,0"));
  MiravoRunOp(&form, Db(), 2, 3);
  MiravoRunOp(&form, Db(), 2, 3);
  const QStringList calls = Calls();
  // Two launches share one export and one database set-up, because the second finds the interface
  // already there; only the edit itself runs twice.
  EXPECT_EQ(calls.filter(QStringLiteral("Miravo.export")).size(), 1);
  EXPECT_EQ(calls.filter(QStringLiteral("Miravo.SetDBHandle")).size(), 1);
  EXPECT_EQ(calls.filter(QStringLiteral("Miravo.EditEPMR")).size(), 2);
  EXPECT_FALSE(calls.contains(QStringLiteral("Miravo.Release")));
  EXPECT_EQ(gEPMCPrm.EPMRId, 4711);
  EXPECT_EQ(gEPMCPrm.PrivDir.Get(), gPrivDir);
  EXPECT_EQ(form.Messages, (QList<QPair<int, int>>{{int(cWmRefresh), 0}}));  // only the saved edit refreshes
  EXPECT_NE(MiravoIntf(), nullptr);
  // Whoever frees the library releases the interface first.
  MiravoFree();
  // The pointer has to go together with the library, since a call through it after unloading would
  // jump into code that is no longer mapped.
  EXPECT_EQ(MiravoIntf(), nullptr);
  EXPECT_EQ(gPlugInHandles[plMiravo], nullptr);
  EXPECT_TRUE(Calls().contains(QStringLiteral("Miravo.Release")));
  gPrivDir.clear();
}
