// The launcher of the registry operations against the test registry and
// report-parameter libraries and a temporary Report folder.
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppType.h"
#include "DllProc.h"
#include "OssidPrm.h"
#include "OssidProc.h"
#include "PlugInTest.h"
#include "RepPrm.h"
#include "UnGlbVar.h"
#include "WinMsg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// One operation as the launcher's table gives it: the dialog the test
// report-parameter library records (empty: none), the operation the test
// registry library records, its template (empty: none) and whether the
// operation reports a result (the four file and register operations do not).
struct TOpCase {
  int Op;
  const char* Dialog;
  const char* Slot;
  const char* Template;
  bool HasResult;
};

const TOpCase cOps[] = {
    {0, "", "CalcRegistry", "", true},
    {1, "ShowDlgAccUsl", "MakeDBF", "", false},
    {2, "ShowDlgAccUsl", "MakeDBFExt", "", false},
    {3, "", "PrintAccountRegister", "", false},
    {4, "", "MakeXMLParts", "", true},
    {5, "", "ExportRegistryFile", "", true},
    {6, "ShowDlgAccUsl", "MakeXML", "", false},
    {7, "", "MakeXLS", "", true},
    {8, "", "MakeXLSExt", "", true},
    {9, "ShowDlgOssidHdItm", "SetRegistryPrice", "", true},
    {10, "ShowDlgOssidHdItm", "SetRegistryKind", "", true},
    {11, "ShowDlgOssidHdItm", "SetAccountKind", "", true},
    {12, "ShowDlgOssidHdItm", "CorrRegistryRounding", "", true},
    {13, "", "MakeAccountItems", "", true},
    {14, "", "PrintRegistryByInsKind", "ReestrR3SmExt.fr3", true},
    {15, "", "PrintRegistryByKind", "ReestrR3Sm2Ext.fr3", true},
    {16, "", "PrintRegistryByUsl", "ReestrR4SmExt.fr3", true},
    {17, "ShowCustomDlg 17 close help=7", "PrintRegistryGrouped", "OssidAccUslExt.fr3", true},
    {18, "", "PrintRegistryByInsurer", "OssidFactExecPlan.fr3", true},
    {19, "", "PrintRegistryByVisit", "OssidFactExecPlanLst.fr3", true},
};

QString Export(const char* lib) {
  return QString::fromLatin1(lib) + QStringLiteral(".export help=") + QCoreApplication::applicationDirPath() +
         QStringLiteral("/../Hlp/USDOC.CHM");
}

// The registry library's export with the Null reserved value.
QString OssidExport() { return Export("Ossid") + QStringLiteral(" prm=null"); }

}  // namespace

class OssidRun : public PlugInTest {
protected:
  void SetUp() override {
    PlugInTest::SetUp();
    Reports = Dir.filePath(QStringLiteral("Report")) + QLatin1Char('/');
    QDir().mkpath(Reports);
    for (const TOpCase& c : cOps)
      if (*c.Template) QFile(Reports + QString::fromUtf8(c.Template)).open(QIODevice::WriteOnly);
    SetReportDir(Reports);
    gReestrPrm = TReestrPrm();
    gReestrPrm.OssidHdId = 202403;
    gReestrPrm.AccIdSet.Set(QStringLiteral("500,501"));
  }
  void TearDown() override {
    SetReportDir(QString());
    // Both blocks are process-wide: a choice a test set (an insurer list,
    // a refused id list) must not reach the next test of the program.
    gReestrPrm = TReestrPrm();
    gReportPrm = TReportPrm();
    PlugInTest::TearDown();
  }
  // What the test registry library logs for a slot with the block as it is.
  QString Slot(const char* name) const {
    const QString extra = qstrcmp(name, "MakeAccountItems") == 0
                              ? QStringLiteral(" accid=%1 fmt=%2").arg(gReestrPrm.OssidAccId).arg(gReestrPrm.OssidAccFmtOutId)
                          : qstrcmp(name, "MakeXMLParts") == 0 ? QStringLiteral(" rgn=%1").arg(gReestrPrm.RgnCdSet.Get())
                                                               : QString();
    return QStringLiteral("Ossid.%1 lpu=42 hd=%2 acc=%3 out= rep=%4 ins=%5:%6")
               .arg(QLatin1String(name))
               .arg(gReestrPrm.OssidHdId)
               .arg(gReestrPrm.AccIdSet.Get(), gReestrPrm.RepFileName.Get(), gReestrPrm.InsCmpIdSet.Get())
               .arg(gReestrPrm.IsInsCmpChecked ? 1 : 0) +
           QStringLiteral(" dir=%1 file=%2 dt=%3 itm=%4 acctp=%5 rowh=%6 band=%7")
               .arg(gReestrPrm.OutDir.Get(), gReestrPrm.FileName.Get())
               .arg(qint64(gReestrPrm.PeriodDt))
               .arg(gReestrPrm.OssidHdItmId)
               .arg(gReestrPrm.OssidAccTpId)
               .arg(gReestrPrm.NullRowHeight)
               .arg(gReestrPrm.IsShowColBand ? 1 : 0) +
           extra;
  }
  QStringList Steps() const {
    QStringList steps;
    for (const QString& call : Calls()) {
      const bool setUp = call.startsWith(QStringLiteral("Ossid.Set")) || call.startsWith(QStringLiteral("Ossid.export")) ||
                         call == QStringLiteral("Ossid.Release");
      if (call.startsWith(QStringLiteral("Zephrin.Show")) || (call.startsWith(QStringLiteral("Ossid.")) && !setUp))
        steps << call;
    }
    return steps;
  }
  QString Reports;
};

// Every operation: its dialog first (confirmed), exactly its slot with the
// block's fields, and Done; a cancelled dialog runs nothing; a slot that
// answers false fails unless the operation reports no result.
TEST_F(OssidRun, EveryOperationAsksFirstThenRunsItsSlot) {
  for (const TOpCase& c : cOps) {
    for (const char* answer : {"1", "2", "0"}) {
      ClearCalls();
      gReestrPrm.OutFileName.Set(QStringLiteral("stale"));
      gReestrPrm.RepFileName.Clear();
      const bool dialog = *c.Dialog;
      // The dialog's answer first when there is one, the slot's after it.
      Answers(dialog ? QString::fromLatin1(answer) + QStringLiteral(",1") : QString::fromLatin1(answer));
      const TOssidRunResult result = OssidRunOp(Db(), std::uint8_t(c.Op), 7, VarNull());
      const QString context = QStringLiteral("op %1, answer %2").arg(c.Op).arg(QLatin1String(answer));
      const bool cancelled = dialog && answer[0] != '1';
      const bool slotFalse = !dialog && answer[0] == '0';
      QStringList expected{OssidExport(), QStringLiteral("Ossid.SetHelpContext 7"),
                           QStringLiteral("Ossid.SetDBHandle attached"),
                           QStringLiteral("Ossid.SetDBLogin attached user_name lc_ctype")};
      if (dialog)
        expected << Export("Zephrin") << QStringLiteral("Zephrin.SetHelpContext 7")
                 << QStringLiteral("Zephrin.SetDBHandle attached") << QStringLiteral("Zephrin.") + QLatin1String(c.Dialog);
      if (*c.Template) {
        EXPECT_EQ(gReestrPrm.RepFileName.Get(), Reports + QLatin1String(c.Template)) << context.toStdString();
      }
      if (!cancelled) expected << Slot(c.Slot);
      if (dialog) expected << QStringLiteral("Zephrin.Release");
      expected << QStringLiteral("Ossid.Release");
      ASSERT_EQ(Calls(), expected) << context.toStdString();
      const TOssidRunResult want = cancelled                      ? TOssidRunResult::Cancelled
                                   : slotFalse && c.HasResult     ? TOssidRunResult::Failed
                                                                  : TOssidRunResult::Done;
      EXPECT_EQ(int(result), int(want)) << context.toStdString();
      EXPECT_EQ(gReestrPrm.LPUId, 42);
      EXPECT_FALSE(gIsProcRunning);
    }
  }
  EXPECT_TRUE(Boxes->Boxes().empty()) << Boxes->Texts().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Calls().filter(QStringLiteral("prm=null")).size(), 1);
}

TEST_F(OssidRun, ResultsComeBackInTheBlockAndTheReservedValueGoesThrough) {
  Answers(QStringLiteral("1;hd=202404;out=3 files"));
  EXPECT_EQ(OssidRunOp(Db(), 4, 0, QVariant(5)), TOssidRunResult::Done);
  EXPECT_EQ(gReestrPrm.OssidHdId, 202404);
  EXPECT_EQ(gReestrPrm.OutFileName.Get(), QStringLiteral("3 files"));
  EXPECT_TRUE(Calls().first().endsWith(QStringLiteral(" prm=5")));
  // The next launch clears the result text before the library runs.
  ClearCalls();
  EXPECT_EQ(OssidRunOp(Db(), 5, 0), TOssidRunResult::Done);
  EXPECT_TRUE(gReestrPrm.OutFileName.IsEmpty());
  EXPECT_TRUE(Calls().filter(QStringLiteral("Ossid.ExportRegistryFile")).first().contains(QStringLiteral(" out= ")));
}

TEST_F(OssidRun, TheCustomDialogHandsOverItsInsurerChoice) {
  gReportPrm.InsCmpIdSet.Set(QStringLiteral("7,8"));
  gReportPrm.IsInsCmpChecked = true;
  Answers(QStringLiteral("2"));
  EXPECT_EQ(OssidRunOp(Db(), 17, 0), TOssidRunResult::Cancelled);
  EXPECT_TRUE(gReestrPrm.InsCmpIdSet.IsEmpty());  // a cancelled dialog leaves the block alone
  EXPECT_FALSE(gReestrPrm.IsInsCmpChecked);
  Answers(QStringLiteral("1"));
  EXPECT_EQ(OssidRunOp(Db(), 17, 0), TOssidRunResult::Done);
  EXPECT_EQ(gReestrPrm.InsCmpIdSet.Get(), QStringLiteral("7,8"));
  EXPECT_TRUE(gReestrPrm.IsInsCmpChecked);
  EXPECT_EQ(Steps().last(), Slot("PrintRegistryGrouped"));
  EXPECT_TRUE(Steps().last().contains(QStringLiteral("ins=7,8:1")));

  // A choice that is no id list is refused before the report runs.
  ClearCalls();
  gReportPrm.InsCmpIdSet.Set(QStringLiteral("7;DROP"));
  Answers(QStringLiteral("1"));
  EXPECT_EQ(OssidRunOp(Db(), 17, 0), TOssidRunResult::Failed);
  EXPECT_TRUE(Calls().filter(QStringLiteral("PrintRegistryGrouped")).isEmpty());
  EXPECT_EQ(Boxes->Last(), QStringLiteral("Неверный список кодов СМО: '7;DROP'"));
}

TEST_F(OssidRun, RefusalsAndMissingPartsFail) {
  // While closing: the message, nothing loaded, the busy flag untouched.
  gIsAppClosing = true;
  gIsProcRunning = false;
  EXPECT_EQ(OssidRunOp(Db(), 0, 0), TOssidRunResult::Failed);
  EXPECT_EQ(Boxes->Texts(), QStringList{cClosing});
  EXPECT_TRUE(Calls().isEmpty());
  EXPECT_FALSE(gIsProcRunning);
  gIsProcRunning = true;
  EXPECT_EQ(OssidRunOp(Db(), 0, 0), TOssidRunResult::Failed);
  EXPECT_TRUE(gIsProcRunning);  // the main window's flag is left as it was
  gIsProcRunning = false;
  gIsAppClosing = false;

  // A malformed account list: refused before any library is called.
  Boxes->Clear();
  gReestrPrm.AccIdSet.Set(QStringLiteral("500,x"));
  EXPECT_EQ(OssidRunOp(Db(), 1, 0), TOssidRunResult::Failed);
  EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Неверный список кодов счетов: '500,x'")});
  EXPECT_TRUE(Calls().isEmpty());
  EXPECT_EQ(gPlugInHandles[plOssid], nullptr);
  // An operation outside the table runs nothing.
  EXPECT_EQ(OssidRunOp(Db(), 20, 0), TOssidRunResult::Failed);
  EXPECT_TRUE(Calls().isEmpty());

  // A missing template: the box, no operation.
  Boxes->Clear();
  QFile::remove(Reports + QStringLiteral("ReestrR3SmExt.fr3"));
  EXPECT_EQ(OssidRunOp(Db(), 14, 0), TOssidRunResult::Failed);
  EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Файл отчета: %1ReestrR3SmExt.fr3 не найден").arg(Reports)});
  EXPECT_TRUE(Calls().filter(QStringLiteral("PrintRegistryByInsKind")).isEmpty());
  EXPECT_TRUE(Calls().contains(QStringLiteral("Ossid.Release")));

  // Without the report-parameter library operation 10 loads and releases the registry interface only.
  for (void*& h : gPlugInHandles) DllFree(h);
  ClearCalls();
  SetPlugInDir(FolderWith({QStringLiteral("Ossid")}));
  EXPECT_EQ(OssidRunOp(Db(), 10, 0), TOssidRunResult::Failed);
  EXPECT_EQ(Calls(), (QStringList{OssidExport(), QStringLiteral("Ossid.SetHelpContext 0"),
                                  QStringLiteral("Ossid.SetDBHandle attached"),
                                  QStringLiteral("Ossid.SetDBLogin attached user_name lc_ctype"),
                                  QStringLiteral("Ossid.Release")}));
  EXPECT_EQ(Errors, QStringList{QStringLiteral("Отсутствует библиотека %1\nФайл %2 не найден в папке %3").arg("ZEPHRIN.DLL", "libZephrin.so", PlugInDir())});

  // Without the registry library: the loader's message, failed.
  for (void*& h : gPlugInHandles) DllFree(h);
  Errors.clear();
  ClearCalls();
  SetPlugInDir(FolderWith({QStringLiteral("Zephrin")}));
  EXPECT_EQ(OssidRunOp(Db(), 0, 0), TOssidRunResult::Failed);
  EXPECT_EQ(Errors, QStringList{QStringLiteral("Отсутствует библиотека %1\nФайл %2 не найден в папке %3").arg("OSSID.DLL", "libOssid.so", PlugInDir())});
  EXPECT_TRUE(Calls().isEmpty());
  EXPECT_FALSE(gIsProcRunning);
}

TEST_F(OssidRun, LibrariesStayLoadedUnlessUnloadingOrClosing) {
  EXPECT_EQ(OssidRunOp(Db(), 0, 0), TOssidRunResult::Done);
  void* const first = gPlugInHandles[plOssid];
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(OssidRunOp(Db(), 7, 0), TOssidRunResult::Done);
  EXPECT_EQ(gPlugInHandles[plOssid], first);  // loaded once
  EXPECT_EQ(Calls().filter(QStringLiteral("Ossid.export")).size(), 2);

  gGlbVar->UnloadDll = true;
  Answers(QStringLiteral("1,1"));
  EXPECT_EQ(OssidRunOp(Db(), 9, 0), TOssidRunResult::Done);
  EXPECT_EQ(gPlugInHandles[plOssid], nullptr);
  EXPECT_EQ(gPlugInHandles[plZephrin], nullptr);
  gGlbVar->UnloadDll = false;

  // A close request while the operation runs: both freed, the main window told.
  TRecordingWindow window;
  SetAppMainWindow(&window);
  qputenv("CORVINA_DOUBLE_THROW", "Ossid.CalcRegistry");
  SetAppExceptionHandler([this](QObject*, const std::exception& e) {
    Errors << ExceptionMessage(e);
    gIsAppClosing = true;
  });
  EXPECT_EQ(OssidRunOp(Db(), 0, 0), TOssidRunResult::Failed);
  qunsetenv("CORVINA_DOUBLE_THROW");
  SetAppMainWindow(nullptr);
  // Another library's text goes below a Russian line.
  EXPECT_EQ(Errors, QStringList{QStringLiteral("Ошибка выполнения программы\nfailure inside the plug-in")});
  EXPECT_TRUE(Calls().contains(QStringLiteral("Ossid.Release")));
  EXPECT_EQ(gPlugInHandles[plOssid], nullptr);
  EXPECT_EQ(window.CloseWaits(), QList<int>{1});
  EXPECT_FALSE(gIsProcRunning);
}
