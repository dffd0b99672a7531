// The standard-report launcher over every report code, against the test
// Vantrel and Zephrin libraries and a temporary Report folder.
#include "AppProc.h"
#include "AppType.h"
#include "DllProc.h"
#include "PlugInTest.h"
#include "RepPrm.h"
#include "UnGlbVar.h"
#include "VantrelProc.h"
#include "WinMsg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// One report code as the launcher's table gives it: its template in the
// Report folder (empty: none), the dialog as the test library records it
// (empty: none), the operation, and whether the report-parameter library
// is used at all.
struct TRepCase {
  int Code;
  const char* Template;
  const char* Dialog;
  const char* Op;
  bool Zephrin;
};

const TRepCase cCases[] = {
    {0, "RepF12.fr3", "ShowCustomDlg 9,48,51,44 close", "007", true},
    {1, "RepF57.fr3", "ShowCustomDlg 9,24 close", "018", true},
    {2, "RepF007U02.fr3", "ShowCustomDlg 9 close", "016", true},
    {3, "RepF016U02.fr3", "ShowCustomDlg 52,24,44 close", "017", true},
    {4, "RepF14MedAPP.fr3", "ShowCustomDlg 54,33 close", "020", true},
    {5, "RepF14MedAPPStom.fr3", "ShowCustomDlg 54,33 close", "021", true},
    {6, "RepF14MedAPPBase.fr3", "ShowCustomDlg 54,33 close", "022", true},
    {7, "RepF14MedStac.fr3", "ShowCustomDlg 54,33 close", "023", true},
    {8, "RepF14MedStacDay.fr3", "ShowCustomDlg 54,33 close", "024", true},
    {9, "RepF14Med_2.fr3", "ShowCustomDlg 54,33 close", "025", true},
    {10, "Frm039U02_1.fr3", "ShowRepPrmF039", "013", true},
    {11, "Frm039U02PD.fr3", "ShowCustomDlg 9 close", "014", true},
    {12, "Frm039U02P.fr3", "ShowCustomDlg 9 close", "015", true},
    {13, "PokazEff.fr3", "ShowCustomDlg 9 close", "028", true},
    {14, "RepF14_2000.fr3", "ShowCustomDlg 9 close", "008", true},
    {15, "RepF14_3000.fr3", "ShowCustomDlg 9 close", "009", true},
    {16, "RepF34_2.fr3", "ShowCustomDlg 9,20 close", "012", true},
    {17, "RepF9.fr3", "ShowCustomDlg 9,20 close", "005", true},
    {18, "RepF9_2001.fr3", "ShowCustomDlg 9,20 close", "006", true},
    {19, "Monitoring.fr3", "ShowRepPrm022", "019", true},
    {20, "RepF16VN.fr3", "ShowCustomDlg 9,24 close", "011", true},
    {21, "RepF14DS.fr3", "ShowCustomDlg 9 close", "010", true},
    {22, "PersSlSumDS.fr3", "ShowCustomDlg 54,33 close", "031", true},
    {23, "PrsCntInsCmp.fr3", "ShowRepPrm03", "029", true},
    {24, "PrsCntInsCmp.fr3", "ShowRepPrm102", "030", true},
    {25, "FormFMPP_1.fr3", "ShowCustomDlg 54,33 close", "032", true},
    {26, "FormFMPP_2.fr3", "ShowCustomDlg 54,33 close", "033", true},
    {27, "RepFMPPApp.fr3", "ShowCustomDlg 54,33 close", "034", true},
    {28, "RepFMPPAppExt.fr3", "ShowCustomDlg 54,33 close", "035", true},
    {29, "PrsMedCertifOMS.fr3", "ShowCustomDlg 9 close", "036", true},
    {30, "PrsMedCertifPay.fr3", "ShowPrmSelPrsParCertifPay", "037", true},
    {31, "PersCertifPay.fr3", "", "038", true},
    {32, "PrsMedRef086.fr3", "ShowCustomDlg 8 close", "039", true},
    {33, "ReestrR11.fr3", "ShowCustomDlg 24 close", "043", true},
    {34, "ReestrR11.fr3", "ShowRepPrm_01", "043", true},
    {35, "ReestrR12.fr3", "ShowCustomDlg 24 close", "044", true},
    {36, "ReestrR12.fr3", "ShowRepPrm_01", "044", true},
    {37, "OssidMedHlpTpUsl.fr3", "ShowCustomDlg 54,17 close", "045", true},
    {38, "OssidPrsDspLst.fr3", "ShowCustomDlg 54 close", "046", true},
    {39, "OssidPrsLst.fr3", "ShowCustomDlg 54,44,24,17,0 close", "047", true},
    {40, "", "ShowCustomDlg 54 close", "041", true},
    {41, "OssidUslLst.fr3", "ShowCustomDlg 54 close", "042", true},
    {42, "OssidPrfLst.fr3", "ShowRepPrm020Tmp", "040", true},
    {43, "JobLst.fr3", "", "048", false},
    {44, "UchLst.fr3", "", "049", true},
    {45, "RefUsl.fr3", "ShowCustomDlg 8,45,44 close", "050", true},
    {46, "RefUslGrp.fr3", "", "051", true},
    {47, "RefDSSmlr.fr3", "", "052", false},
    {48, "DoctR1.fr3", "", "053", true},
    {49, "RefDoctUsl.fr3", "", "054", false},
    {50, "RefMedSpec.fr3", "", "055", true},
    {51, "OssidTp.fr3", "", "056", true},
    {52, "RefTmplMedExm.fr3", "", "057", false},
    {53, "InsCmp.fr3", "", "058", true},
    {54, "RefProgramUsl.fr3", "", "059", true},
    {55, "", "", "060", true},
    {56, "RefWorkEnv.fr3", "", "061", true},
    {57, "ChldRep/Rep201.fr3", "", "062", true},
    {58, "ChldRep/Rep201Ext.fr3", "", "062", true},
    {59, "ChldRep/Rep201Ext.fr3", "", "063", true},
    {60, "ChldRep/Rep201.fr3", "", "064", true},
    {61, "ChldRep/Rep201.fr3", "", "065", true},
    {62, "ChldRep/Rep201.fr3", "", "066", true},
    {63, "ChldRep/Rep201.fr3", "", "067", true},
    {64, "ChldRep/Rep202.fr3", "", "068", true},
    {65, "ChldRep/Rep202.fr3", "", "069", true},
    {66, "ChldRep/Rep206.fr3", "", "070", true},
    {67, "ChldRep/Rep203.fr3", "", "071", true},
    {68, "ChldRep/Rep205.fr3", "", "072", true},
    {69, "ChldRep/Rep204.fr3", "", "073", true},
    {70, "ChldRep/Rep207.fr3", "", "074", true},
    {71, "UserLst.fr3", "", "075", false},
};

const QString cKept = QStringLiteral("kept.fr3");  // the previous report's template
const QString cNoPeriod = QStringLiteral("Не выбран диапазон дат!");

QString Export(const char* lib) {
  return QString::fromLatin1(lib) + QStringLiteral(".export help=") + QCoreApplication::applicationDirPath() +
         QStringLiteral("/../Hlp/USDOC.CHM");
}
QString Ran(const char* op, const QString& file) {
  return QStringLiteral("Vantrel.RunReport") + QLatin1String(op) + QStringLiteral(" file=") + file;
}
QString Dlg(const char* dialog) {
  const QString name = QString::fromUtf8(dialog);
  return QStringLiteral("Zephrin.") + name +
         (name.startsWith(QStringLiteral("ShowCustomDlg")) ? QStringLiteral(" help=0") : QString());
}

}  // namespace

class VantrelRun : public PlugInTest {
protected:
  void SetUp() override {
    PlugInTest::SetUp();
    Reports = Dir.filePath(QStringLiteral("Report")) + QLatin1Char('/');
    QDir().mkpath(Reports + QStringLiteral("ChldRep"));
    for (const TRepCase& c : cCases)
      if (*c.Template) Touch(Reports + QString::fromUtf8(c.Template));
    SetReportDir(Reports);
    gGlbVar->LpuCd = QStringLiteral("LPU1");
    gReportPrm.RepFileName.Set(cKept);
  }
  void TearDown() override {
    SetReportDir(QString());
    PlugInTest::TearDown();
  }
  static void Touch(const QString& path) { QFile(path).open(QIODevice::WriteOnly); }
  // The calls of the dialogs, the reports and the boxes' texts of one run.
  QStringList Steps() const {
    QStringList steps;
    for (const QString& call : Calls())
      if (call.startsWith(QStringLiteral("Zephrin.Show")) || call.startsWith(QStringLiteral("Vantrel.RunReport")))
        steps << call;
    return steps;
  }

  QString Reports;
};

// Every code: its dialog (confirmed with a period and "close after
// execution") and exactly its operation, with the template in RepFileName.
TEST_F(VantrelRun, EveryCodeShowsItsDialogAndRunsItsReport) {
  for (const TRepCase& c : cCases) {
    ClearCalls();
    Boxes->Clear();
    gReportPrm.RepFileName.Set(cKept);
    gReportPrm.IsCloseAfterExecute = false;
    Answers(QStringLiteral("1;dt=1;close=1"));
    EXPECT_TRUE(VantrelRunReport(Db(), std::uint8_t(c.Code), 0)) << c.Code;
    const QString file = *c.Template ? Reports + QString::fromUtf8(c.Template) : cKept;
    QStringList expected{Export("Vantrel"), QStringLiteral("Vantrel.SetHelpContext 0"),
                         QStringLiteral("Vantrel.SetDBHandle attached")};
    if (c.Zephrin)
      expected << Export("Zephrin") << QStringLiteral("Zephrin.SetHelpContext 0")
               << QStringLiteral("Zephrin.SetDBHandle attached") << QStringLiteral("Zephrin.SetPrmText ");
    if (*c.Dialog) expected << Dlg(c.Dialog);
    expected << Ran(c.Op, file);
    if (c.Zephrin) expected << QStringLiteral("Zephrin.Release");
    expected << QStringLiteral("Vantrel.Release");
    EXPECT_EQ(Calls(), expected) << c.Code;
    EXPECT_EQ(gReportPrm.RepFileName.Get(), file) << c.Code;
    EXPECT_EQ(gReportPrm.LPUId, 42) << c.Code;
    EXPECT_TRUE(Boxes->Boxes().empty()) << c.Code;
    EXPECT_FALSE(gIsProcRunning) << c.Code;
  }
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(VantrelRun, OnceRowsRunWithoutDialogAndSomeWithoutZephrin) {
  EXPECT_TRUE(VantrelRunReport(Db(), 71, 0));
  EXPECT_EQ(Steps(), QStringList{Ran("075", Reports + QStringLiteral("UserLst.fr3"))});
  EXPECT_EQ(gPlugInHandles[plZephrin], nullptr);  // not even loaded
  EXPECT_NE(gPlugInHandles[plVantrel], nullptr);  // kept without UNLOAD_DLL
  ClearCalls();
  EXPECT_TRUE(VantrelRunReport(Db(), 31, 0, QStringLiteral("topic")));
  EXPECT_EQ(Steps(), QStringList{Ran("038", Reports + QStringLiteral("PersCertifPay.fr3"))});
  EXPECT_TRUE(Calls().contains(QStringLiteral("Zephrin.SetPrmText topic")));
  EXPECT_NE(gPlugInHandles[plZephrin], nullptr);

  // Above 71: both libraries, nothing run, the template left alone.
  ClearCalls();
  EXPECT_TRUE(VantrelRunReport(Db(), 72, 0));
  EXPECT_TRUE(Steps().isEmpty());
  EXPECT_EQ(Calls().size(), 9);  // export and two set-ups, export and three set-ups, two releases
  EXPECT_EQ(gReportPrm.RepFileName.Get(), Reports + QStringLiteral("PersCertifPay.fr3"));
}

TEST_F(VantrelRun, LoopsRepeatUntilCancelOrCloseAndCheckThePeriod) {
  // Code 2 confirmed without a period: the message and the dialog again; Cancel ends, true.
  Answers(QStringLiteral("1;dt=0,2"));
  EXPECT_TRUE(VantrelRunReport(Db(), 2, 0));
  EXPECT_EQ(Steps(), (QStringList{Dlg("ShowCustomDlg 9 close"), Dlg("ShowCustomDlg 9 close")}));
  EXPECT_EQ(Boxes->Texts(), QStringList{cNoPeriod});

  // Code 29 needs no period.
  ClearCalls();
  Boxes->Clear();
  Answers(QStringLiteral("1;dt=0;close=1"));
  EXPECT_TRUE(VantrelRunReport(Db(), 29, 0));
  EXPECT_EQ(Steps().last(), Ran("036", Reports + QStringLiteral("PrsMedCertifOMS.fr3")));
  EXPECT_TRUE(Boxes->Boxes().empty());

  // Without "close after execution" the dialog comes after each report.
  ClearCalls();
  Answers(QStringLiteral("1;dt=1;close=0,1,1,1,2"));
  EXPECT_TRUE(VantrelRunReport(Db(), 0, 0));
  EXPECT_EQ(Steps().filter(QStringLiteral("ShowCustomDlg")).size(), 3);
  EXPECT_EQ(Steps().filter(QStringLiteral("RunReport007")).size(), 2);
}

TEST_F(VantrelRun, ResultCodesGiveTheLastReportsResult) {
  for (int code : {37, 38, 39, 45}) {
    // First report false, last true; then first true, last false; then cancelled at once.
    Answers(QStringLiteral("1;dt=1;close=0,0,1;close=1,1"));
    EXPECT_TRUE(VantrelRunReport(Db(), std::uint8_t(code), 0)) << code;
    Answers(QStringLiteral("1;close=0,1,1;close=1,0"));
    EXPECT_FALSE(VantrelRunReport(Db(), std::uint8_t(code), 0)) << code;
    Answers(QStringLiteral("2"));
    EXPECT_TRUE(VantrelRunReport(Db(), std::uint8_t(code), 0)) << code;
  }
  // Other codes give true whatever their report answers.
  Answers(QStringLiteral("1;close=1,0"));
  EXPECT_TRUE(VantrelRunReport(Db(), 41, 0));
  Answers(QStringLiteral("0"));
  EXPECT_TRUE(VantrelRunReport(Db(), 44, 0));
}

// Form 039: the template after the dialog by its variant, the institution's
// folder first; a missing file brings the dialog again.
TEST_F(VantrelRun, Form039ChoosesItsTemplateAfterTheDialog) {
  QDir().mkpath(Reports + QStringLiteral("LPU1"));
  Touch(Reports + QStringLiteral("LPU1/Frm039U02_2.fr3"));
  Touch(Reports + QStringLiteral("Frm039U02_2.fr3"));
  Answers(QStringLiteral("1;f039=0,1,1;f039=1,1,1;f039=7,2"));
  EXPECT_TRUE(VantrelRunReport(Db(), 10, 0));
  EXPECT_EQ(Steps(), (QStringList{Dlg("ShowRepPrmF039"), Ran("013", Reports + QStringLiteral("Frm039U02_1.fr3")),
                                  Dlg("ShowRepPrmF039"), Ran("013", Reports + QStringLiteral("LPU1/Frm039U02_2.fr3")),
                                  Dlg("ShowRepPrmF039"), Dlg("ShowRepPrmF039")}));
  EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Файл отчета: %1 не найден").arg(Reports)});

  // Neither folder holds the variant's file: the last path tried, the dialog again.
  QFile::remove(Reports + QStringLiteral("LPU1/Frm039U02_2.fr3"));
  QFile::remove(Reports + QStringLiteral("Frm039U02_2.fr3"));
  ClearCalls();
  Boxes->Clear();
  Answers(QStringLiteral("1;f039=1,2"));
  EXPECT_TRUE(VantrelRunReport(Db(), 10, 0));
  EXPECT_EQ(Steps(), (QStringList{Dlg("ShowRepPrmF039"), Dlg("ShowRepPrmF039")}));
  EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Файл отчета: %1Frm039U02.fr3 не найден").arg(Reports)});

  // The template step before the libraries looks in the Report folder only,
  // and a variant other than 0 or 1 names no template there.
  gReportPrm.RepF039Variant = 1;
  gReportPrm.RepFileName.Set(cKept);
  Touch(Reports + QStringLiteral("LPU1/Frm039U02_2.fr3"));
  EXPECT_FALSE(VantrelReportTemplate(10, gReportPrm));
  gReportPrm.RepF039Variant = 5;
  EXPECT_TRUE(VantrelReportTemplate(10, gReportPrm));
  EXPECT_EQ(gReportPrm.RepFileName.Get(), cKept);
}

TEST_F(VantrelRun, MissingTemplateFallBackAndLongPath) {
  // Missing: the error box, false, nothing loaded, the busy flag clear.
  QFile::remove(Reports + QStringLiteral("RepF007U02.fr3"));
  EXPECT_FALSE(VantrelRunReport(Db(), 2, 0));
  EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Файл отчета: %1RepF007U02.fr3 не найден").arg(Reports)});
  EXPECT_TRUE(Calls().isEmpty());
  EXPECT_EQ(gPlugInHandles[plVantrel], nullptr);
  EXPECT_FALSE(gIsProcRunning);

  // Code 9 falls back to the name before "_"; a name without "_" has no fall-back.
  QFile::remove(Reports + QStringLiteral("RepF14Med_2.fr3"));
  Touch(Reports + QStringLiteral("RepF14Med.fr3"));
  EXPECT_TRUE(VantrelReportTemplate(9, gReportPrm));
  EXPECT_EQ(gReportPrm.RepFileName.Get(), Reports + QStringLiteral("RepF14Med.fr3"));

  // A path longer than the block's 240 characters is cut.
  const QString deep = Reports + QString(200, QLatin1Char('d')) + QLatin1Char('/');
  QDir().mkpath(deep);
  Touch(deep + QStringLiteral("UserLst.fr3"));
  SetReportDir(deep);
  EXPECT_TRUE(VantrelReportTemplate(71, gReportPrm));
  EXPECT_EQ(gReportPrm.RepFileName.Get(), (deep + QStringLiteral("UserLst.fr3")).left(240));
}

TEST_F(VantrelRun, ClosingUnloadAndFailures) {
  // Refused while closing: the box, false, nothing loaded, no close-wait message.
  TRecordingWindow window;
  SetAppMainWindow(&window);
  gIsAppClosing = true;
  EXPECT_FALSE(VantrelRunReport(Db(), 31, 0));
  EXPECT_EQ(Boxes->Texts(),
            QStringList{cClosing});
  EXPECT_TRUE(Calls().isEmpty());
  EXPECT_FALSE(gIsProcRunning);
  EXPECT_TRUE(window.CloseWaits().isEmpty());

  // The close request arrives during the dialog: both libraries freed, WM_USER+6.
  gIsAppClosing = false;
  const TMsgHandler prev = SetMsgHandler([](TMsgKind, const QString&, const QString&) {
    gIsAppClosing = true;
    return true;
  });
  Answers(QStringLiteral("1;dt=0,2"));  // the period message sets the flag
  EXPECT_TRUE(VantrelRunReport(Db(), 2, 0));
  SetMsgHandler(prev);
  EXPECT_EQ(gPlugInHandles[plZephrin], nullptr);
  EXPECT_EQ(gPlugInHandles[plVantrel], nullptr);
  EXPECT_EQ(window.CloseWaits(), QList<int>{1});
  SetAppMainWindow(nullptr);
  gIsAppClosing = false;

  // UNLOAD_DLL frees both after each call.
  gGlbVar->UnloadDll = true;
  EXPECT_TRUE(VantrelRunReport(Db(), 31, 0));
  EXPECT_EQ(gPlugInHandles[plZephrin], nullptr);
  EXPECT_EQ(gPlugInHandles[plVantrel], nullptr);
  gGlbVar->UnloadDll = false;

  // A report that throws: the handler shows it, the interfaces are released, the flag is clear.
  ClearCalls();
  qputenv("CORVINA_DOUBLE_THROW", "RunReport038");
  EXPECT_TRUE(VantrelRunReport(Db(), 31, 0));
  qunsetenv("CORVINA_DOUBLE_THROW");
  // Another library's text goes below a Russian line.
  EXPECT_EQ(Errors, QStringList{QStringLiteral("Ошибка выполнения программы\nfailure inside the plug-in")});
  EXPECT_TRUE(Calls().contains(QStringLiteral("Vantrel.Release")));
  EXPECT_FALSE(gIsProcRunning);

  // A missing library: the loader's message, nothing runs, true.
  Errors.clear();
  for (void*& h : gPlugInHandles) DllFree(h);
  QStringList expected;
  for (const QString& lib : {QStringLiteral("Vantrel"), QStringLiteral("Zephrin")}) {
    SetPlugInDir(FolderWith({lib}));
    expected << (lib == QLatin1String("Vantrel")
                     ? QStringLiteral("Отсутствует библиотека ZEPHRIN.DLL\nФайл libZephrin.so не найден в папке ")
                     : QStringLiteral("Отсутствует библиотека VANTREL.DLL\nФайл libVantrel.so не найден в папке ")) +
                    PlugInDir();
    ClearCalls();
    EXPECT_TRUE(VantrelRunReport(Db(), 31, 0)) << lib.toStdString();
    EXPECT_TRUE(Steps().isEmpty()) << lib.toStdString();
    for (void*& h : gPlugInHandles) DllFree(h);
  }
  EXPECT_EQ(Errors, expected);
}
