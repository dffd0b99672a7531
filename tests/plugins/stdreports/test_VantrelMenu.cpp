// Reports of the "Отчет" menu (forms 9, 12, 16-ВН, 039/у-02, 007/у-02, 016/у-02, the monitoring and the ICD-10 class tables, form 14 tables 2000 and 3000, forms 57 and 34) through the program's launcher: the real
// dialog library's parameter dialog (confirmed once, cancelled when it comes
// back), the real standard-report library's operation and its preview
// (pictured and closed).
#include "AppProc.h"
#include "AppType.h"
#include "DllProc.h"
#include "RepPrm.h"
#include "Screenshot.h"
#include "SharedFolder.h"
#include "UnGlbVar.h"
#include "VantrelProc.h"
#include "VantrelTest.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Each test inserts its rows, sets PrmSetup if it needs more than the defaults, and then goes
// through RunCode, directly or by way of ExpectPreviews. The launcher call stays inside modal
// windows until they are closed, so RunCode answers them from a timer. The outcome is read from
// the collected titles and boxes, from Errors.Messages and from the global gReportPrm; the last
// two are reset by the next RunCode, so check them before it. The tests establish which windows
// opened and on which template, not the figures printed.
class VantrelMenu : public VantrelTest {
protected:
  // The base set-up runs first so that the handler, folder and settings chosen here are the ones
  // in force when the test body starts.
  void SetUp() override {
    VantrelTest::SetUp();
    // The launcher's own preview, not the recording one.
    RepSetShowHandler(nullptr);
    // The path ends in a slash because the expectations append the template name to ReportDir()
    // with no separator.
    SetReportDir(qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/Report/"));
    // LPU 5 is the LPU_ID carried by the visit, course, registry and certificate rows of the
    // tests, so changing it here means changing those rows too. GlbVarGet also has to come before
    // the next line, which dereferences gGlbVar.
    GlbVarGet(DtMdObj())->SetLpu(5);
    gGlbVar->UnloadDll = false;
  }
  void TearDown() override {
    GlbVarFree();
    // The loop variable is a reference, so DllFree receives the slot of gPlugInHandles itself and
    // not a copy of the handle.
    for (void*& h : gPlugInHandles) DllFree(h);
    // The report folder is process-wide state; clearing it keeps the source tree's path from
    // reaching a later test in the same program.
    SetReportDir(QString());
    VantrelTest::TearDown();
  }
  // Values of the block a test sets before each run.
  std::function<void()> PrmSetup;
  // The template is relative to ReportDir() and may include a subfolder, as in
  // "ChldRep/Rep201.fr3". An empty picture name means that the preview is closed without a
  // screenshot. The code is narrowed to std::uint8_t when it is run, so it has to stay within 0 to
  // 255.
  struct TPreviewCase {
    int code;
    const char* templ;
    const char* picture;
  };
  // Runs each menu code: no box, no error, the preview of its template.
  void ExpectPreviews(std::initializer_list<TPreviewCase> cases, int dialogsExpected = 2) {
    // The checks are non-fatal and print the code, so one failing report does not keep the later
    // ones from running. The lists are created anew for each case, because RunCode only appends to
    // them.
    for (const TPreviewCase& c : cases) {
      QStringList titles, boxes;
      RunCode(c.code, QString::fromLatin1(c.picture), titles, boxes, dialogsExpected);
      EXPECT_TRUE(boxes.isEmpty()) << c.code << boxes.join('\n').toStdString();
      EXPECT_TRUE(Errors.Messages.isEmpty()) << c.code << Errors.Messages.join('\n').toStdString();
      EXPECT_TRUE(titles.contains(QStringLiteral("Предварительный просмотр"))) << c.code << titles.join('|').toStdString();
      // RunCode replaces the whole block before each run, so a template name left by the previous
      // case cannot satisfy this check.
      EXPECT_EQ(gReportPrm.RepFileName.Get(), ReportDir() + c.templ);
    }
  }
  // Runs the menu code; the titles of the windows that opened, the boxes.
  void RunCode(int code, const QString& picture, QStringList& titles, QStringList& boxes, int dialogsExpected = 2) {
    // Starting from a fresh block keeps cases independent: whatever the launcher, a dialog or an
    // earlier PrmSetup wrote is dropped. For the same reason a test cannot set gReportPrm directly
    // before calling RunCode and has to use PrmSetup.
    gReportPrm = TReportPrm();
    gReportPrm.IsShowPrmDlg = true;
    gReportPrm.IsPrmDtChecked = true;
    // One month: the by-day dialog of form 039 takes no longer period.
    gReportPrm.DtBeg = DateToPrm(QDate(2024, 2, 1));
    // 2024 is a leap year, so the 29th closes the month. Fixture rows meant to fall in the period
    // carry dates from 01.02.2024 to 29.02.2024.
    gReportPrm.DtEnd = DateToPrm(QDate(2024, 2, 29));
    gReportPrm.LPUIdSet.Set(QStringLiteral("-1"));
    gReportPrm.PodrIdSet.Set(QStringLiteral("-1"));
    // These two ids match the DOCT and MEDSPEC rows with id 1 that the statistical forms test
    // inserts.
    gReportPrm.DoctId = 1;
    gReportPrm.MdSpcId = 1;
    // Runs after the defaults so that a test can override any of them. The check is needed because
    // calling an empty std::function throws, and some tests leave it unset.
    if (PrmSetup) PrmSetup();
    int dialogs = 0;
    QTimer closer;
    // A QPointer turns null when its dialog is destroyed, so a new dialog allocated at the same
    // address is not mistaken for the one already handled.
    QPointer<QWidget> last;
    // Usual run with two dialogs expected: the parameter dialog is seen, dialogs becomes 1 and OK
    // is clicked; the preview is seen, becomes last and is rejected; the parameter dialog comes
    // back, differs from last, makes dialogs 2 and is rejected, which lets the launcher return. If
    // OK is refused instead, the same dialog is still last at the next tick and is rejected with
    // dialogs left at 1, so the count check fails rather than the test hanging.
    QObject::connect(&closer, &QTimer::timeout, [&] {
      // Between windows there is no active modal widget; qobject_cast passes the null through and
      // the tick does nothing.
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dlg) return;
      // A dialog that refused its OK is cancelled at the next look.
      if (dlg == last) return dlg->reject();
      last = dlg;
      titles << dlg->windowTitle();
      // Message boxes are dialogs too, so they are sorted out before the preview and OK button
      // branches. Their text is kept for the caller and they never add to the dialog count.
      if (auto* box = qobject_cast<QMessageBox*>(dlg)) {
        boxes << box->text();
        return box->reject();
      }
      if (dlg->windowTitle() == QStringLiteral("Предварительный просмотр")) {
        if (!picture.isEmpty()) SaveScreenshot(*dlg, picture);
        return dlg->reject();
      }
      auto* ok = dlg->findChild<QPushButton*>(QStringLiteral("btnOk"));
      // The short circuit counts only dialogs that have a btnOk. The first is confirmed; later
      // ones, and dialogs without that button, fall through to the rejection below.
      if (ok && ++dialogs == 1) return ok->click();
      dlg->reject();
    });
    // The timer has to be running before the launcher is called, since its ticks are delivered by
    // the event loops of the modal windows that the call opens.
    closer.start(50);
    // Cleared just before the call, so callers see only the messages of this run.
    Errors.Messages.clear();
    // True is expected even when the library shows a message box in place of a preview, as for
    // code 34; callers tell the two apart by titles and boxes.
    EXPECT_TRUE(VantrelRunReport(Db(), std::uint8_t(code), 0, QString()));
    closer.stop();
    EXPECT_EQ(dialogs, dialogsExpected) << code;
  }
};
}  // namespace

TEST_F(VantrelMenu, TheStatisticalFormsShowTheirPreviews) {
  // The HOSPSHEET row lies inside the February period and ends at LPU 5, while the EXTRANOTIF row
  // of 01.06.2024 lies outside it. DOCTSPEC ties doctor 1 to speciality 1, the pair RunCode
  // selects.
  ExecCommitted({
      "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_AMBUL', '3')",
      "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'DSCH_CD_FIRST_SET', '1, 2')",
      "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'VISGL_CD_ZABOL_SET', '1')",
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (1, 27, 'Терапия')",
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (1, '101', 'Иванов', "
      "'Иван', 'Петрович')",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 1)",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.05.1980')",
      "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (1, 1, 'А', 'М', "
      "'01.01.2000')",
      "INSERT INTO EXTRANOTIF (EXNTF_ID, DSUN_CD, EXNTF_DT, PRS_ID) VALUES (1, 'A514', '01.06.2024', 1)",
      "INSERT INTO HOSPSHEET (HSPSH_ID, PRS_ID, DSUN_CD_END, HSPSH_CD_CAUSE_DSBLTY, HSPSHSL_DT_BEG, HSPSHSL_DT_END, "
      "LPU_ID_END) VALUES (1, 1, 'J06', '01', '01.02.2024', '10.02.2024', 5)",
  });
  // PrmSetup stays unset here, so all these codes run on RunCode's defaults.
  ExpectPreviews({
      {0, "RepF12.fr3", "VantrelRepF12"},
      {17, "RepF9.fr3", ""},
      {18, "RepF9_2001.fr3", ""},
      {20, "RepF16VN.fr3", "VantrelRepF16VN"},
      {10, "Frm039U02_1.fr3", ""},
      {11, "Frm039U02PD.fr3", ""},
      {12, "Frm039U02P.fr3", ""},
      {2, "RepF007U02.fr3", ""},
      {3, "RepF016U02.fr3", ""},
      {19, "Monitoring.fr3", ""},
      {21, "RepF14DS.fr3", ""},
      {22, "PersSlSumDS.fr3", ""},
      {14, "RepF14_2000.fr3", ""},
  });
}

TEST_F(VantrelMenu, FormsOfInjuriesNewbornsAndSkinDiseasesShowTheirPreviews) {
  // Person 1 has one visit whose single service carries two diagnoses, the injury S520 and its
  // external cause W01. Person 2, born on 01.02.2024 with weight 950, has a course from 02.02 to
  // 12.02.2024 with diagnosis P221, so the newborn is one day old when it starts. The A513
  // notification of 05.02.2024 is for person 1. All dates fall in RunCode's period.
  ExecCommitted({
      "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'DSCH_CD_FIRST_SET', '1, 2')",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD) VALUES (10, 'С01', 'Койка', 1)",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.05.1980')",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_WEIGHT_BITH) VALUES (2, '01.02.2024', 950)",
      "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (1, 1, 'А', 'М', "
      "'01.01.2000')",
      "INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) VALUES (1, 5, 1, '10.02.2024')",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (1, 1)",
      "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD) VALUES (1, 1, 'S520', 1)",
      "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD) VALUES (2, 1, 'W01', 1)",
      "INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, USL_ID, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END, RSLTOBR_ID, PRSCSINPTP_ID) "
      "VALUES (1, 5, 10, 2, '02.02.2024', '12.02.2024', 1, 3)",
      "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSTP_ID, DSUN_CD, DSCH_CD) VALUES (1, 1, 'P221', 1)",
      "INSERT INTO EXTRANOTIF (EXNTF_ID, DSUN_CD, EXNTF_DT, PRS_ID, DTSRCINF_ID, USLGRP_ID) VALUES (1, 'A513', "
      "'05.02.2024', 1, 2, 2)",
      "INSERT INTO EXTRANOTIFLABSTD (EXNTF_ID, LBSTD_ID) VALUES (1, 1)",
  });
  ExpectPreviews({
      {1, "RepF57.fr3", "VantrelRepF57"},
      {15, "RepF14_3000.fr3", "VantrelRepF14_3000"},
      {16, "RepF34_2.fr3", "VantrelRepF34"},
  });
}

TEST_F(VantrelMenu, RegistryFormsShowTheirPreviews) {
  // The rows have to agree on their keys: region '72' links the main region of LPU 5 to insurer 1,
  // and the REESTR row points to header item 1, visit 1, service 10, goal 3 and that insurer.
  ExecCommitted({
      "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')",
      "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (5, 'RGN_CD_MAIN', '72')",
      "INSERT INTO INSCOMP (INSC_CD, RGN_CD) VALUES (1, '72')",
      "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (3, '1.0', 'Профилактика')",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USL_CD_EXT, PRGTP_ID) VALUES (10, 'А01', "
      "'Прием', 3, '1.1.3.100', 1)",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.05.1980')",
      "INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) VALUES (1, 5, 1, '10.02.2024')",
      "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID, TPP_CD) VALUES (1, 5, 202402, 1)",
      "INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, TPP_CD, PRSSL_CLOSED, VISMD_CD, PRS_CD, USL_ID_OSSID, PRFMD_ID, "
      "USL_SM, VISUSL_QTY, INSC_CD, VISGL_ID, OSSIDACCTP_ID) VALUES (1, 202402, 1, 1, 1, 1, 10, 53, 150, 1, 1, 3, 0)",
  });
  // Both ends of the range equal the OSSIDHD_ID of the inserted REESTR row, so exactly that one
  // registry header is selected. Googletest builds a new fixture object for each test, so the
  // function does not carry over.
  PrmSetup = [] { gReportPrm.OssidHdIdBeg = gReportPrm.OssidHdIdEnd = 202402; };
  ExpectPreviews({
      {4, "RepF14MedAPP.fr3", "VantrelRepF14MedAPP"},
      {5, "RepF14MedAPPStom.fr3", ""},
      {6, "RepF14MedAPPBase.fr3", ""},
      {7, "RepF14MedStac.fr3", ""},
      {8, "RepF14MedStacDay.fr3", ""},
      {25, "FormFMPP_1.fr3", ""},
      {26, "FormFMPP_2.fr3", ""},
      {27, "RepFMPPApp.fr3", "VantrelRepFMPPApp"},
      {28, "RepFMPPAppExt.fr3", ""},
  });
}

// The registry lists run from the registry window (its codes 33 to 39, the
// window's own call VantrelRunReport) and the insured counts of the menu
// (codes 23, 24), through the launcher's dialog and the real library.
TEST_F(VantrelMenu, RegistryListsAndInsuredCountsShowTheirPreviews) {
  ExecCommitted({
      "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')",
      "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (5, 'RGN_CD_MAIN', '72')",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (1, '72001', 'СМО один', '72')",
      "INSERT INTO SIZEQTTY (SIZE_ID, SIZE_NAME_SH) VALUES (1, 'пос.')",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME, USLGRP_CD, SIZE_ID_MAIN, SELR_CD, USL_CALC_FOR_WORK) VALUES "
      "(10, '1.1.3.100', 'Прием терапевта', 3, 1, 2, 0)",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.05.1980')",
      "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (1, 1, 'А', 'М', "
      "'01.01.2000')",
      "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID, TPP_CD, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END) VALUES "
      "(1, 5, 202402, 1, '01.02.2024', '29.02.2024')",
      "INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, TPP_CD, PRSSL_CLOSED, VISMD_CD, PRS_CD, USL_ID_OSSID, CLCR_CD, "
      "USLPR_PRICE, RGNTP_CD, SELR_CD, USL_SM, VISUSL_QTY, INSC_CD, MDHLPTP_ID, OSSIDACCTP_ID, VIS_DT) VALUES (1, "
      "202402, 1, 1, 1, 1, 10, 1, 150, 1, 2, 150, 1, 1, 11, 0, '10.02.2024')",
  });
  // An empty box text means that a preview is expected; any other text means exactly that one
  // message and no preview. Code 33 takes the first path and code 34 the second, though both use
  // ReestrR11.fr3.
  const struct {
    int code;
    const char* templ;
    const char* picture;
    const char* box;  // the library's message instead of a preview
  } cases[] = {
      {33, "ReestrR11.fr3", "VantrelReestrR11", ""},
      // The menu variants take the payment type of the launcher's dialog,
      // which has no registry item here.
      {34, "ReestrR11.fr3", "", "За указанный период нет расчетных данных!"},
      {35, "ReestrR12.fr3", "", ""},
      {36, "ReestrR12.fr3", "", "За указанный период нет расчетный данных!"},
      {37, "OssidMedHlpTpUsl.fr3", "", ""},
      {38, "OssidPrsDspLst.fr3", "", ""},
      {39, "OssidPrsLst.fr3", "", ""},
      {23, "PrsCntInsCmp.fr3", "", ""},
      {24, "PrsCntInsCmp.fr3", "", ""},
  };
  // The registry range and payment type 1 match the REESTR row inserted above.
  PrmSetup = [] {
    gReportPrm.OssidHdIdBeg = gReportPrm.OssidHdIdEnd = 202402;
    gReportPrm.TppId = 1;
    gReportPrm.OssidAccTpIdSet.Set(QStringLiteral("-1"));
    gReportPrm.InsCmpIdSet.Set(QStringLiteral("-1"));
  };
  for (const auto& c : cases) {
    QStringList titles, boxes;
    RunCode(c.code, QString::fromLatin1(c.picture), titles, boxes);
    // The first character of the text decides: a zero terminator gives an empty expected list. The
    // list is compared whole, so a second box or a changed wording fails. The text is decoded as
    // UTF-8 because it is Cyrillic, unlike the Latin-1 picture names.
    EXPECT_EQ(boxes, *c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList()) << c.code;
    EXPECT_TRUE(Errors.Messages.isEmpty()) << c.code << Errors.Messages.join('\n').toStdString();
    EXPECT_EQ(titles.contains(QStringLiteral("Предварительный просмотр")), !*c.box)
        << c.code << titles.join('|').toStdString();
    // Holds for the message cases as well: the template name is already in the block when the
    // library reports that there is no data.
    EXPECT_EQ(gReportPrm.RepFileName.Get(), ReportDir() + c.templ);
  }
}

// The register of rendered services from the registry window's code 40
// through the launcher and the real library (pictured).
TEST_F(VantrelMenu, RegisterOfRenderedServicesShowsItsPreview) {
  ExecCommitted({
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
      "INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR) VALUES ('72', 'Тюменская', 'обл')",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD) VALUES (1, '72001', '72')",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME) VALUES (10, 'А01', 'Прием терапевта')",
      "INSERT INTO REESTR (OSSIDHD_ID, PRSSL_CLOSED, TPP_CD, INSC_CD, PRS_CD, USL_ID_OSSID, VISUSL_QTY, USLPR_PRICE) "
      "VALUES (202402, 1, 1, 1, 1, 10, 2, 350)",
  });
  PrmSetup = [] { gReportPrm.OssidHdIdBeg = gReportPrm.OssidHdIdEnd = 202402; };
  // The library reads the register's fixed template from the Report folder
  // beside the test programs: put there for this test and removed.
  const QString folder = SharedFolder(TSharedFolder::Report) + QLatin1Char('/');
  const QString placed = folder + QStringLiteral("ReestrR6.fr3");
  // QFile::copy does not overwrite, so a copy left by an interrupted run would make the assertion
  // below fail.
  QFile::remove(placed);
  ASSERT_TRUE(QFile::copy(qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/Report/ReestrR6.fr3"), placed));
  // The destructor removes the copy however the test is left. It is created only after the copy
  // succeeded, as a failed ASSERT_TRUE returns from the test at once.
  struct TRemovePlaced {
    QString Path;
    ~TRemovePlaced() { QFile::remove(Path); }
  } removePlaced{placed};
  QStringList titles, boxes;
  RunCode(40, QStringLiteral("VantrelReestrR6"), titles, boxes);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  EXPECT_TRUE(titles.contains(QStringLiteral("Предварительный просмотр"))) << titles.join('|').toStdString();
}

// The stored certificate of payment from the certificates window's code 31
// (no parameter dialog) through the launcher and the real library (pictured).
TEST_F(VantrelMenu, CertificateOfPaymentShowsItsPreview) {
  ExecCommitted({
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_INN) VALUES (1, '15.05.1990', '720300000011')",
      "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) VALUES "
      "(1, 1, 'Петрова', 'Анна', 'Ивановна', 'Ж', '01.01.2000')",
      "INSERT INTO PERSCERTIFPAY (PRSCRTFP_ID, LPU_ID, PRSCRTFP_CORR, PRSCRTFP_DT, PRSCRTFP_NMB, PRSCRTFP_SM_1, "
      "PRSCRTFP_YEAR, PRSCRTFP_YEAR_REP, PRS_ID) VALUES (1, 5, 0, '15.01.2024', 17, 1234.05, 2024, 2023, 1)",
  });
  // Selects the PERSCERTIFPAY row with PRSCRTFP_ID 1, which belongs to person 1 and LPU 5.
  PrmSetup = [] { gReportPrm.PersCertifPayId = 1; };
  QStringList titles, boxes;
  // Zero dialogs are expected although RunCode sets IsShowPrmDlg: this code goes straight to the
  // preview, and a dialog with an OK button would fail the count.
  RunCode(31, QStringLiteral("VantrelPersCertifPay"), titles, boxes, 0);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  EXPECT_TRUE(titles.contains(QStringLiteral("Предварительный просмотр"))) << titles.join('|').toStdString();
}

// The "Отчет врача" district reports: their own dialog (confirmed), the
// report of the library on its template.
TEST_F(VantrelMenu, TheDistrictReportsShowTheirPreviews) {
  // The person born on 01.05.2018 is five years old throughout the February period and has been
  // attached to district 1 since 01.01.2020. JOB 10 is the organization that PrmSetup selects.
  ExecCommitted({
      "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')",
      "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'SCST_ID_UNORGANIZ', '3')",
      "INSERT INTO UCH (UCH_CD, UCH_NAME, LPU_ID) VALUES (1, 'Первый', 5)",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.05.2018')",
      "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (1, 1, 'Антонов', 'М', "
      "'01.01.2000')",
      "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (1, 1, 1, '01.01.2020')",
      "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_CD_JOIN, JOB_NAME) VALUES (10, '000010', 'DS5', 'Детсад №5')",
  });
  // The blank district (the address is then chosen by its own dialog).
  PrmSetup = [] {
    gReportPrm.UchCd = -1;
    gReportPrm.AddrId = 1005;
    gReportPrm.JobId = 10;
    gReportPrm.GrpZdIdSet.Set(QString());
  };
  // Several codes share a template, so the name check alone does not tell them apart. The final
  // argument of 1 says that the dialog is confirmed once and does not come back after the preview;
  // if it did, the count would be 2 and the check would fail.
  ExpectPreviews(
      {
          {57, "ChldRep/Rep201.fr3", "VantrelRep201"},
          {58, "ChldRep/Rep201Ext.fr3", ""},
          {59, "ChldRep/Rep201Ext.fr3", ""},
          {60, "ChldRep/Rep201.fr3", ""},
          {61, "ChldRep/Rep201.fr3", ""},
          {62, "ChldRep/Rep201.fr3", ""},
          {63, "ChldRep/Rep201.fr3", ""},
          {64, "ChldRep/Rep202.fr3", ""},
          {65, "ChldRep/Rep202.fr3", ""},
          {66, "ChldRep/Rep206.fr3", "VantrelRep206"},
          {67, "ChldRep/Rep203.fr3", ""},
          {68, "ChldRep/Rep205.fr3", ""},
          {69, "ChldRep/Rep204.fr3", ""},
          {70, "ChldRep/Rep207.fr3", "VantrelRep207"},
      },
      1);
}

// The registry summaries and the performance indicators of the "Отчет" menu
// (codes 9, 13, 41 and 42) through the launcher's dialog and the real library.
TEST_F(VantrelMenu, RegistrySummariesAndIndicatorsShowTheirPreviews) {
  // The same service appears both as a visit (VISITMED with VISITUSL) and as a REESTR row, tied by
  // visit 1, service 10 and payment type 1. Both the visit and the registry row are dated
  // 10.02.2024, inside RunCode's period.
  ExecCommitted({
      "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')",
      "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (5, 'RGN_CD_MAIN', '72')",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD) VALUES (1, '72001', '72')",
      "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (3, '1.0', 'Профилактика')",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USL_CD_EXT, PRGTP_ID) VALUES (10, 'А01', "
      "'Прием', 3, '1.1.3.100', 1)",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.05.1980')",
      "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (1, 1, 'А', 'М', "
      "'01.01.2000')",
      "INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) VALUES (1, 5, 1, '10.02.2024')",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD) VALUES (1, 1, 10, 1)",
      "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID, TPP_CD) VALUES (1, 5, 202402, 1)",
      "INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, TPP_CD, PRSSL_CLOSED, VISMD_CD, PRS_CD, USL_ID_OSSID, PRFMD_ID, "
      "USL_SM, VISUSL_QTY, INSC_CD, VISGL_ID, OSSIDACCTP_ID, VIS_DT) VALUES (1, 202402, 1, 1, 1, 1, 10, 53, 150, 1, 1, "
      "3, 0, '10.02.2024')",
  });
  // The reports here get a registry range as well as the default dates, and both cover the
  // fixture's single REESTR row.
  PrmSetup = [] {
    gReportPrm.OssidHdIdBeg = gReportPrm.OssidHdIdEnd = 202402;
    gReportPrm.TppId = 1;
    gReportPrm.OssidAccTpIdSet.Set(QStringLiteral("-1"));
  };
  ExpectPreviews({
      {9, "RepF14Med_2.fr3", ""},
      {13, "PokazEff.fr3", ""},
      {41, "OssidUslLst.fr3", ""},
      {42, "OssidPrfLst.fr3", ""},
  });
}
