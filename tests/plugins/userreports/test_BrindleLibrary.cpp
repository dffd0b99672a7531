// The user-report library loaded from Bin as the program loads it: the
// export, the connection and its settings, the release, and a user report
// of the menu reaching its operation.
#include "AppProc.h"
#include "AppType.h"
#include "BrindleProc.h"
#include "BrindleTest.h"
#include "DllProc.h"
#include "MsgRecorder.h"
#include "PlugInLaunch.h"
#include "RepPrm.h"
#include "Screenshot.h"
#include "VantrelProc.h"

#include "UnGlbVar.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QDir>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
class BrindleLibrary : public BrindleTest {
protected:
  struct TMenuRun {
    QStringList Boxes, Titles;
  };
  // A report of the menu through the real libraries: its parameter dialog
  // confirmed once (and cancelled when it comes back or stays open after a
  // refusal), message boxes noted and accepted, the file prompt answered
  // with typed.
  // With during, that is called once while the report's progress form shows
  // (from a timer the builder's own event processing runs).
  TMenuRun RunMenu(int report, const QString& typed = QString(), const QString& screenshot = QString(),
                   const std::function<void()>& during = nullptr) {
    return RunLaunch([&] { BrindleRunReport(Db(), std::uint8_t(report), 0, QString()); }, typed, screenshot, during);
  }
  // The same around any launch.
  TMenuRun RunLaunch(const std::function<void()>& launch, const QString& typed = QString(),
                     const QString& screenshot = QString(), const std::function<void()>& during = nullptr) {
    TMenuRun out;
    int dialogs = 0;
    QTimer building;
    QObject::connect(&building, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmIndic") && w->isVisible()) {
          building.stop();
          return during();
        }
    });
    if (during) building.start(0);
    QTimer closer;
    QPointer<QWidget> last;
    QElapsedTimer since;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dlg) return;
      if (dlg == last) {
        if (since.isValid() && since.elapsed() > 3000) dlg->reject();
        return;
      }
      last = dlg;
      since.restart();
      out.Titles << dlg->windowTitle();
      if (auto* box = qobject_cast<QMessageBox*>(dlg)) {
        out.Boxes << box->text();
        last = nullptr;
        return box->accept();
      }
      if (auto* input = qobject_cast<QInputDialog*>(dlg)) {
        input->setTextValue(typed);
        return input->accept();
      }
      if (!screenshot.isEmpty() && dlg->windowTitle() == QStringLiteral("Предварительный просмотр"))
        SaveScreenshot(*dlg, screenshot);
      auto* ok = dlg->findChild<QPushButton*>(QStringLiteral("btnOk"));
      if (ok && ++dialogs == 1) return ok->click();
      dlg->reject();
    });
    closer.start(50);
    launch();
    closer.stop();
    return out;
  }
  void Load() {
    auto create = reinterpret_cast<TCreateBrindleIntf>(
        DllGetProc(FHandle, QStringLiteral("BRINDLE.DLL"), QLatin1String(cCreateBrindleIntf)));
    ASSERT_NE(create, nullptr) << Errors.Messages.join('\n').toStdString();
    CallPlugInExport(create, Intf.Out(), &Prm);
    ASSERT_TRUE(Intf);
    Intf->SetHelpContext(7);
    Intf->SetDBHandle(Db()->Handle());
  }
};
}  // namespace

TEST_F(BrindleLibrary, AttachesLoadsTheSettingsAndLetsGoOfTheConnection) {
  ExecCommitted({"INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_AMBUL', '3')",
                 "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'DSCH_CD_FIRST_SET', '1, 2')"});
  Prm.RepFileName.Set(Dir.filePath("RepF12KVD.fr3"));
  const std::vector<char> before = Bytes(Prm);
  Load();
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  // The form-12 report passes both setting checks (the settings were loaded)
  // and its builder runs on them (an empty period: an empty table).
  EXPECT_TRUE(Intf->RunReport049());
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  Intf.Reset();
  EXPECT_EQ(Bytes(Prm), before);
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM LPU").toInt(), 2);
}

TEST_F(BrindleLibrary, WithoutAConnectionEveryOperationRefuses) {
  auto create = reinterpret_cast<TCreateBrindleIntf>(
      DllGetProc(FHandle, QStringLiteral("BRINDLE.DLL"), QLatin1String(cCreateBrindleIntf)));
  ASSERT_NE(create, nullptr);
  CallPlugInExport(create, Intf.Out(), &Prm);
  ASSERT_TRUE(Intf);
  Intf->SetDBHandle(nullptr);
  ASSERT_EQ(Errors.Messages, QStringList{"Не задано соединение с базой данных"});
  Errors.Messages.clear();
  EXPECT_FALSE(Intf->RunReport005());
  EXPECT_FALSE(Intf->RunReport166());
  Intf->RunReport067();
  EXPECT_EQ(Errors.Messages, QStringList(3, "Библиотека отчетов не подключена к базе данных"));
}

// Report 154 of the "Отчет" menu runs operation 90 of the real library
// after its parameter dialog (confirming itself) in the real dialog library.
TEST_F(BrindleLibrary, AMenuReportReachesItsOperation) {
  Template("PrsDspVisPlanLst.fr3", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Report/>");
  SetReportDir(Dir.path() + QLatin1Char('/'));
  // The program's own settings name the active institution.
  GlbVarGet(DtMdObj())->SetLpu(5);
  gReportPrm = TReportPrm();
  gReportPrm.IsShowPrmDlg = true;
  // The parameter dialog is confirmed once and cancelled when it comes
  // back; any other box is noted and closed, so no window stays open.
  QStringList boxes;
  int dialogs = 0;
  QTimer closer;
  QPointer<QWidget> last;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dlg || dlg == last) return;
    last = dlg;
    if (auto* box = qobject_cast<QMessageBox*>(dlg)) {
      boxes << box->text();
      return box->reject();
    }
    auto* ok = dlg->findChild<QPushButton*>(QStringLiteral("btnOk"));
    if (ok && ++dialogs == 1) return ok->click();
    dlg->reject();
  });
  closer.start(50);
  EXPECT_TRUE(BrindleRunReport(Db(), 154, 0, QString()));
  closer.stop();
  GlbVarFree();
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
  EXPECT_EQ(dialogs, 2);
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(gReportPrm.RepFileName.Get(), Dir.filePath("PrsDspVisPlanLst.fr3"));
  DllFree(gPlugInHandles[plZephrin]);
  DllFree(gPlugInHandles[plBrindle]);
  SetReportDir(QString());
}

// The two patient lists of the menu (reports 49 and 50) and the health
// groups of examinations (report 68) through the real library: the
// parameter dialog confirmed, the preview pictured and closed.
TEST_F(BrindleLibrary, ThePatientListsOfTheMenuShowTheirPreviews) {
  ExecCommitted({"INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, SELR_CD) VALUES (1, 'A01', 'Прием', 1)",
                 "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (1, '01.05.1980', 0, 0)",
                 "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (1, 1, "
                 "'Иванов', 'Иван', 'М', '01.01.2000')",
                 QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (1, 1, '%1')")
                     .arg(QDate::currentDate().toString("dd.MM.yyyy")),
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY) VALUES (1, 1, 1, 1, 1, 1)",
                 // An examination closed today, for the health-group report.
                 "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (1, 'Диспансеризация')",
                 QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, RSLTSLDSP_ID, PRSSL_DT_BEG, PRSSL_DT_END) VALUES "
                                "(1, 1, 2, '%1', '%1')")
                     .arg(QDate::currentDate().toString("dd.MM.yyyy")),
                 "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (1, 1)"});
  SetReportDir(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/");
  GlbVarGet(DtMdObj())->SetLpu(5);
  for (const auto& [report, templ] : {std::pair{49, "PrsLst"}, {50, "PrsLstUsl"}, {68, "PrsSlDspRslt"}}) {
    gReportPrm = TReportPrm();
    gReportPrm.IsShowPrmDlg = true;
    gReportPrm.IsPrmDtChecked = true;
    gReportPrm.DtBeg = DateToPrm(QDate::currentDate().addDays(-1));
    gReportPrm.DtEnd = DateToPrm(QDate::currentDate());
    Errors.Messages.clear();
    const TMenuRun run = RunMenu(report, QString(), QString::fromLatin1(templ));
    const QStringList& boxes = run.Boxes;
    const QStringList& titles = run.Titles;
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("Предварительный просмотр"))) << titles.join('|').toStdString();
    EXPECT_EQ(gReportPrm.RepFileName.Get(), ReportDir() + templ + ".fr3");
  }
  GlbVarFree();
  DllFree(gPlugInHandles[plZephrin]);
  DllFree(gPlugInHandles[plBrindle]);
  SetReportDir(QString());
}

// A user report launched while another is being built (its progress form
// lets the menu work) is refused with its message: the first keeps its
// template and the library, and shows its one preview.
TEST_F(BrindleLibrary, ASecondReportWaitsForTheFirst) {
  QStringList sql = {"INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (1, 'A01', 'Прием')"};
  for (int prs : {1, 2})
    sql << QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (%1, '01.05.1980', "
                          "0, 0)").arg(prs)
        << QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                          "VALUES (%1, %1, 'Иванов', 'Иван', 'М', '01.01.2000')").arg(prs)
        << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (%1, %1, '%2')")
               .arg(prs)
               .arg(QDate::currentDate().toString("dd.MM.yyyy"))
        << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD) VALUES (%1, %1, 1, 1)").arg(prs)
        << QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD) VALUES (%1, %1, %1, 'J00', "
                          "1)").arg(prs);
  ExecCommitted(sql);
  SetReportDir(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/");
  GlbVarGet(DtMdObj())->SetLpu(5);
  gReportPrm = TReportPrm();
  gReportPrm.IsShowPrmDlg = true;
  gReportPrm.IsPrmDtChecked = true;
  gReportPrm.DtBeg = DateToPrm(QDate::currentDate().addDays(-1));
  gReportPrm.DtEnd = DateToPrm(QDate::currentDate());
  MsgRecorder boxes;
  int second = -1;
  QString templDuring;
  bool heldDuring = false;
  const TMenuRun run = RunMenu(143, QString(), QString(), [&] {
    second = BrindleRunReport(Db(), 49, 0, QString()) ? 1 : 0;
    templDuring = gReportPrm.RepFileName.Get();
    // Another launcher nested in the build gives the busy flag back held.
    { TProcRunGuard nested; }
    heldDuring = gIsProcRunning;
  });
  EXPECT_TRUE(heldDuring);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(boxes.Texts(), QStringList{"Отчет уже формируется. Дождитесь окончания его формирования!"});
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].Kind, TMsgKind::Info);
  EXPECT_EQ(run.Titles.count(QStringLiteral("Предварительный просмотр")), 1) << run.Titles.join('|').toStdString();
  EXPECT_TRUE(run.Boxes.isEmpty()) << run.Boxes.join('\n').toStdString();
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(templDuring, ReportDir() + "PersLstDS.fr3");
  EXPECT_EQ(gReportPrm.RepFileName.Get(), ReportDir() + "PersLstDS.fr3");
  // The refusal ends with the first report: the next launch runs.
  EXPECT_FALSE(gIsProcRunning);
  boxes.Clear();
  gReportPrm.IsShowPrmDlg = true;
  const TMenuRun next = RunMenu(49);
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('\n').toStdString();
  EXPECT_TRUE(next.Titles.contains(QStringLiteral("Предварительный просмотр"))) << next.Titles.join('|').toStdString();
  GlbVarFree();
  DllFree(gPlugInHandles[plZephrin]);
  DllFree(gPlugInHandles[plBrindle]);
  SetReportDir(QString());
}

// While a user report is built, a standard report is refused with the same
// message before it writes the block or frees the libraries (UNLOAD_DLL);
// while form 9 of the standard library is built, a user report and another
// standard report are refused alike.
TEST_F(BrindleLibrary, NoReportStartsWhileAnotherIsBuilt) {
  ExecCommitted({"INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (1, 'A01', 'Прием')",
                 "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (1, '01.05.1980', 0, 0)",
                 QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (1, 1, '%1')")
                     .arg(QDate::currentDate().toString("dd.MM.yyyy")),
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD) VALUES (1, 1, 1, 1)",
                 "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD) VALUES (1, 1, 1, 'J00', 1)"});
  SetReportDir(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/");
  GlbVarGet(DtMdObj())->SetLpu(5);
  gGlbVar->UnloadDll = true;
  const auto start = [] {
    gReportPrm = TReportPrm();
    gReportPrm.IsShowPrmDlg = true;
    gReportPrm.IsPrmDtChecked = true;
    gReportPrm.DtBeg = DateToPrm(QDate::currentDate().addDays(-1));
    gReportPrm.DtEnd = DateToPrm(QDate::currentDate());
    gReportPrm.PrsCd = 1;
    gReportPrm.PageNmb = 3;
  };
  // The launches made from the build: refused each, the block and the libraries as they were.
  using TLaunches = std::vector<std::pair<const char*, std::function<bool()>>>;
  struct TDuring {
    QStringList Refused, Changed;
  };
  const auto tryFrom = [](TDuring& d, const TLaunches& launches) {
    for (const auto& [name, launch] : launches) {
      const QString templ = gReportPrm.RepFileName.Get();
      const bool ran = launch();
      if (!ran) d.Refused << QLatin1String(name);
      if (gReportPrm.RepFileName.Get() != templ || gReportPrm.PageNmb != 3 || gReportPrm.PrsCd != 1)
        d.Changed << QLatin1String(name);
      if (!gPlugInHandles[plZephrin]) d.Changed << QStringLiteral("%1: parameter library freed").arg(name);
    }
  };
  const QString box = QStringLiteral("Отчет уже формируется. Дождитесь окончания его формирования!");
  const struct {
    const char* Name;
    std::function<void()> Launch;
    TLaunches During;
  } runs[] = {
      {"from report 143",
       [this] { BrindleRunReport(Db(), 143, 0, QString()); },
       {{"form 9", [this] { return VantrelRunReport(Db(), 17, 0, QString()); }},
        {"district list", [this] { return VantrelRunReport(Db(), 44, 0, QString()); }}}},
      {"from form 9",
       [this] { VantrelRunReport(Db(), 17, 0, QString()); },
       {{"user report", [this] { return BrindleRunReport(Db(), 49, 0, QString()); }},
        {"form 9 again", [this] { return VantrelRunReport(Db(), 18, 0, QString()); }}}},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r.Name);
    MsgRecorder boxes;
    TDuring d;
    start();
    const TMenuRun run = RunLaunch(r.Launch, QString(), QString(), [&] { tryFrom(d, r.During); });
    QStringList all;
    for (const auto& [name, launch] : r.During) all << QLatin1String(name);
    EXPECT_EQ(d.Refused, all);
    EXPECT_TRUE(d.Changed.isEmpty()) << d.Changed.join('\n').toStdString();
    EXPECT_EQ(boxes.Texts(), QStringList({box, box}));
    EXPECT_EQ(run.Titles.count(QStringLiteral("Предварительный просмотр")), 1) << run.Titles.join('|').toStdString();
  }
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  // Both runs over, a report starts again.
  EXPECT_FALSE(ReportBuildRefused());
  GlbVarFree();
  for (void*& h : gPlugInHandles) DllFree(h);
  SetReportDir(QString());
}

// The chronic-disease register and the smaller patient lists of the menu
// (reports 84, 154, 155, 169 and 172) through the real library: the
// parameter dialog confirmed, the preview shown; report 169 once more with
// a workbook name typed into its prompt, which writes the file instead.
TEST_F(BrindleLibrary, TheChronicRegisterAndSmallerListsOfTheMenu) {
  ExecCommitted({"INSERT INTO UCH (UCH_CD, LPU_ID, UCH_NAME) VALUES (7, 5, 'Участок 7')"});
  SetReportDir(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/");
  GlbVarGet(DtMdObj())->SetLpu(5);
  const QString book = QDir(Dir.path()).filePath(QStringLiteral("Хронические.xlsx"));
  for (const auto& [report, templ, file] :
       {std::tuple{84, "PrsCsLstComprPodr", ""}, {154, "PrsDspVisPlanLst", ""}, {155, "PrsLstTpPay", ""},
        {169, "PrsLstChron", ""}, {172, "PrsLstHtReq", ""}, {169, "PrsLstChron", "book"}}) {
    gReportPrm = TReportPrm();
    gReportPrm.IsShowPrmDlg = true;
    gReportPrm.PrsLstChronKnd = 0;
    gReportPrm.UchCdSet.Set("7");
    gReportPrm.RegChronIdSet.Set("1, 3, 11");
    gReportPrm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    gReportPrm.DtEnd = DateToPrm(QDate(2024, 3, 31));
    const QString typed = QLatin1String(file).isEmpty() ? QString() : book;
    Errors.Messages.clear();
    const TMenuRun run = RunMenu(report, typed);
    const QStringList& boxes = run.Boxes;
    const QStringList& titles = run.Titles;
    EXPECT_TRUE(Errors.Messages.isEmpty()) << report << Errors.Messages.join('\n').toStdString();
    EXPECT_EQ(gReportPrm.RepFileName.Get(), ReportDir() + templ + ".fr3");
    if (typed.isEmpty()) {
      EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
      EXPECT_TRUE(titles.contains(QStringLiteral("Предварительный просмотр"))) << report << titles.join('|').toStdString();
    } else {
      EXPECT_EQ(boxes, QStringList{"Файл " + book + " успешно сформирован"});
      EXPECT_FALSE(titles.contains(QStringLiteral("Предварительный просмотр")));
      EXPECT_TRUE(QFile::exists(book));
    }
  }
  GlbVarFree();
  DllFree(gPlugInHandles[plZephrin]);
  DllFree(gPlugInHandles[plBrindle]);
  SetReportDir(QString());
}

// The service counts, the visit chessboard and the volumes of foreign and
// out-of-region patients (reports 97, 118, 119, 120 and 139) through the
// real library from the menu, each with its parameter dialog and preview.
TEST_F(BrindleLibrary, TheCountsAndVolumesOfTheMenu) {
  SetReportDir(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/");
  GlbVarGet(DtMdObj())->SetLpu(5);
  for (const auto& [report, templ] : {std::pair{97, "UslTpPayCnt"}, {118, "MdUslSmNot643RCCW"},
                                      {119, "MdUslSmNot643RCCWPay"}, {120, "MdUslSmNot72Rgn"}, {139, "VisMdCntDoctWeek"}}) {
    gReportPrm = TReportPrm();
    gReportPrm.IsShowPrmDlg = true;
    gReportPrm.DtBeg = DateToPrm(QDate(2024, 1, 1));
    gReportPrm.DtEnd = DateToPrm(QDate(2024, 1, 31));
    gReportPrm.OssidHdIdBeg = 202401;
    gReportPrm.OssidHdIdEnd = 202401;
    Errors.Messages.clear();
    const TMenuRun run = RunMenu(report);
    EXPECT_TRUE(Errors.Messages.isEmpty()) << report << Errors.Messages.join('\n').toStdString();
    EXPECT_TRUE(run.Boxes.isEmpty()) << report << run.Boxes.join('\n').toStdString();
    EXPECT_TRUE(run.Titles.contains(QStringLiteral("Предварительный просмотр"))) << report << run.Titles.join('|').toStdString();
    EXPECT_EQ(gReportPrm.RepFileName.Get(), ReportDir() + templ + ".fr3");
  }
  GlbVarFree();
  DllFree(gPlugInHandles[plZephrin]);
  DllFree(gPlugInHandles[plBrindle]);
  SetReportDir(QString());
}

// The older report forms of the menu (reports 96, 99, 140, 141, 142, 156
// and 157) through the real library, each with its parameter dialog where
// it has one and its preview; the visits per case pictured.
TEST_F(BrindleLibrary, TheOlderReportFormsOfTheMenu) {
  ExecCommitted({"INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'DSCH_CD_FIRST_SET', '1, 2')",
                 "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, SELR_CD) VALUES (3, 'S01', "
                 "'Случай', 'S01', 'Случай', 3)",
                 "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (1, '01.05.1980', 0, 0)",
                 "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, PRSSL_DT_BEG, PRSSL_DT_END) VALUES (1, 1, 3, 1, "
                 "'05.01.2024', '10.01.2024')",
                 "INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) VALUES (1, 5, 1, '05.01.2024')",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_QTY, PRSSL_ID, PRSSL_CLOSED) VALUES "
                 "(1, 1, 3, 1, 1, 1, 1)"});
  SetReportDir(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/");
  GlbVarGet(DtMdObj())->SetLpu(5);
  for (const auto& [report, templ] : {std::pair{96, "UslLstR1"}, {99, "ObslR2"}, {140, "VisGoalR1"}, {141, "VisCntSluchR1"},
                                      {142, "VisCntTerrR1"}, {156, "LstPersonR12"}, {157, "LstPersonR14"}}) {
    gReportPrm = TReportPrm();
    gReportPrm.IsShowPrmDlg = true;
    gReportPrm.DtBeg = DateToPrm(QDate(2024, 1, 1));
    gReportPrm.DtEnd = DateToPrm(QDate(2024, 1, 31));
    gReportPrm.DSUnCdBeg.Set("A00");
    gReportPrm.DSUnCdEnd.Set("Z99");
    Errors.Messages.clear();
    const TMenuRun run = RunMenu(report, QString(), report == 141 ? QStringLiteral("VisCntSluchR1") : QString());
    EXPECT_TRUE(Errors.Messages.isEmpty()) << report << Errors.Messages.join('\n').toStdString();
    EXPECT_TRUE(run.Boxes.isEmpty()) << report << run.Boxes.join('\n').toStdString();
    EXPECT_TRUE(run.Titles.contains(QStringLiteral("Предварительный просмотр"))) << report << run.Titles.join('|').toStdString();
    EXPECT_EQ(gReportPrm.RepFileName.Get(), ReportDir() + templ + ".fr3");
  }
  GlbVarFree();
  DllFree(gPlugInHandles[plZephrin]);
  DllFree(gPlugInHandles[plBrindle]);
  SetReportDir(QString());
}
