// The certificate and blood-test windows of the register, offscreen, print
// their reports through the real user-report library: each print opens the
// library's preview (pictured and closed here) and reports no error.
#include "AppDef.h"
#include "AppProc.h"
#include "AppType.h"
#include "BloodTstDataLst.h"
#include "BrindleTest.h"
#include "DMLookup.h"
#include "DllProc.h"
#include "MsgRecorder.h"
#include "PersCertifPayLst.h"
#include "RepPrm.h"
#include "Screenshot.h"
#include "UnGlbVar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// The fixture plays the user for windows that block their caller. SetUp loads one patient with two
// blood tests and one certificate and points the process-wide globals at that data. A polling
// timer then records, pictures and closes the modal windows that the printing actions open. The
// tests trigger actions and afterwards compare Titles, PictureNames and the recorded messages.
class BrindleWindows : public BrindleTest {
protected:
  void SetUp() override {
    BrindleTest::SetUp();
    // The blood tests, the certificate and its cheque are dated in March 2024, inside the period
    // set below, so the journals have rows to print. Blood test 1 has a state and an institution
    // id; test 2 has neither and carries the institution only as old free text. Certificate 10
    // reaches cheque 100 through PERSCERTIFPAYITM.
    ExecCommitted({
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.05.1980')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
        "VALUES (1, 1, 'Иванов', 'Иван', 'Иванович', 'М', '01.01.2000')",
        "INSERT INTO BLOODTSTSTATE (BLDTS_ID, BLDTS_CD, BLDTS_NAME) VALUES (1, '01', 'Выявлен')",
        "INSERT INTO BLOODTSTDATA (BLDTD_ID, PRS_ID, BLDTD_DT_INP, BLDTD_REC_NMB, DSUN_CD_OUT, BLDTS_ID, LPU_ID_INP, "
        "BLDTD_DT_CNSLT) VALUES (1, 1, '02.03.2024', 11, 'A011', 1, 6, '03.03.2024')",
        "INSERT INTO BLOODTSTDATA (BLDTD_ID, PRS_ID, BLDTD_DT_INP, BLDTD_REC_NMB, DSUN_CD_OUT, LPU_NAME_INP_OLD) "
        "VALUES (2, 1, '05.03.2024', 12, 'B20', 'Больница №2')",
        "INSERT INTO PERSCERTIFPAY (PRSCRTFP_ID, LPU_ID, PRSCRTFP_DT, PRSCRTFP_NMB, PRSCRTFP_CORR, PRSCRTFP_YEAR, "
        "PRSCRTFP_YEAR_REP, PRS_ID, PRSCRTFP_SM_1) VALUES (10, 5, '05.03.2024', 2, 0, 2024, 2024, 1, 1500.5)",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLTP_ID) VALUES (7, 'A01', 'Прием', 1)",
        "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, PRS_ID) VALUES (50, 5, 77, "
        "'01.01.2024', '31.12.2024', 1)",
        "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (60, 50, 2)",
        "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID, CNTRCTPY_DT, CNTRCTPY_RSLT_CD) VALUES (100, "
        "60, 1, '02.03.2024', 0)",
        "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (100, 1, 1500.5)",
        "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (100, 7, 1)",
        "INSERT INTO PERSCERTIFPAYITM (PRSCRTFP_ID, CNTRCTPY_ID, PYMODE_ID, USLTP_ID) VALUES (10, 100, 1, 1)",
    });
    SetReportDir(qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/Report/"));
    // The earlier pointer is kept because TearDown deletes only the object made here and then puts
    // the old one back.
    FPrevPrivVar = gPrivVar;
    gPrivVar = new TPrivVar();
    gPrivVar->LPUId = 5;
    gPrivVar->BloodTstDataDtBeg = gPrivVar->PersCertifPayDtBeg = QDate(2024, 3, 1);
    gPrivVar->BloodTstDataDtEnd = gPrivVar->PersCertifPayDtEnd = QDate(2024, 3, 31);
    GlbVarGet(DtMdObj())->SetLpu(5);
    gGlbVar->UnloadDll = false;
    gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
    gReportPrm = TReportPrm();
    gReportPrm.IsShowPrmDlg = true;
    // Every modal window that opens: pictured under the next name, closed.
    QObject::connect(&FCloser, &QTimer::timeout, [this] {
      // A tick can come while the dialog just rejected is still the active one, so the last dialog
      // is skipped and enters Titles once. FLast is a QPointer and turns null when its dialog is
      // destroyed, so a later dialog at the same address is not mistaken for it.
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dlg || dlg == FLast) return;
      FLast = dlg;
      Titles << dlg->windowTitle();
      // A window beyond the listed names is still recorded and closed, only without a picture, so
      // an unexpected one shows up as an extra title instead of hanging the test.
      if (!PictureNames.isEmpty()) SaveScreenshot(*dlg, PictureNames.takeFirst());
      dlg->reject();
    });
    FCloser.start(50);
  }
  void TearDown() override {
    // The timer stops first so that no tick runs during the teardown. The plug-in libraries are
    // released while the lookup module and the global variables still exist, and those are deleted
    // after them.
    FCloser.stop();
    for (void*& h : gPlugInHandles) DllFree(h);
    delete gDtMdLookup;
    gDtMdLookup = nullptr;
    GlbVarFree();
    delete gPrivVar;
    gPrivVar = FPrevPrivVar;
    SetReportDir(QString());
    BrindleTest::TearDown();
  }

  QStringList Titles;        // of the modal windows seen
  QStringList PictureNames;  // for the next ones
  MsgRecorder Boxes;

private:
  QTimer FCloser;
  QPointer<QDialog> FLast;
  TPrivVar* FPrevPrivVar = nullptr;
};
}  // namespace

TEST_F(BrindleWindows, TheBloodTestJournalPrintsItsFourReports) {
  auto* lst = TFormBase::CreateObj<TfrmBloodTstDataLst>(nullptr, DtMdObj());
  std::unique_ptr<TfrmBloodTstDataLst> own(lst);
  lst->show();
  PictureNames = {"BloodTstStateCnt", "BloodTstLPUCnt", "BloodTstStateLst", "BloodTstLPULst"};
  // The actions stand in the same order as PictureNames, since the timer takes the names from the
  // front. The checks below read Titles straight after the loop, so they also rely on trigger()
  // returning only once its preview has been closed.
  for (QAction* a : {lst->actRepStateCnt, lst->actRepLpuCnt, lst->actRepStateLst, lst->actRepLpuLst}) a->trigger();
  EXPECT_EQ(Titles, QStringList(4, "Предварительный просмотр"));
  EXPECT_TRUE(PictureNames.isEmpty());
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Texts().join('\n').toStdString();
  // The parameters are global and each print overwrites them, so the template of the last action
  // is the one left here.
  EXPECT_EQ(gReportPrm.RepFileName.Get(), ReportDir() + "BloodTstLPULst.fr3");
}

TEST_F(BrindleWindows, TheCertificateJournalPrintsTheListAndTheContents) {
  auto* lst = TFormBase::CreateObj<TfrmPersCertifPayLst>(nullptr, DtMdObj());
  std::unique_ptr<TfrmPersCertifPayLst> own(lst);
  lst->show();
  PictureNames = {"PersCertifPayLstReport", "PersCertifPayItmReport"};
  lst->actPrintPersCertifPayLst->trigger();
  lst->actPrintPersCertifPayItm->trigger();
  EXPECT_EQ(Titles, QStringList(2, "Предварительный просмотр"));
  // Certificate 10 is the only one inserted, so the contents report must have taken its key from
  // the journal's row.
  EXPECT_EQ(gReportPrm.PersCertifPayId, 10);
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Texts().join('\n').toStdString();
}
