// The request's prints: the seven lists built by the data module over the
// report engine (their datasets, titles and parameter text), the group
// choice of the item print, a missing template, and the case documents of
// the user-report plug-in with their ids.
#include "RequestMoneyFixture.h"

#include "DMRequestEdt.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "PrmCmbBx.h"
#include "RequestEdt.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

using rqsttest::RequestMoneyTest;

namespace {
// Item 1 of request 1 (women of 40 and over, men) under factor set 1: node
// 1.1 lists A01 for all and A02 for women of 40 and over; one estimated row.
const QStringList cItems = {
    "INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID, RQSTI_REC_NMB, PRFS_ID, FCTHRMSET_ID) VALUES (1, 1, 1, 3, 1)",
    "INSERT INTO REQUESTITMCNT (RQSTIC_ID, RQSTI_ID, RQSTIC_SEX, RQSTIC_AGE_GE_40, RQSTIC_CNT) VALUES (1, 1, 'Ж', 1, 3)",
    "INSERT INTO REQUESTITMCNT (RQSTIC_ID, RQSTI_ID, RQSTIC_SEX, RQSTIC_AGE_GE_40, RQSTIC_CNT) VALUES (2, 1, 'М', 0, 5)",
    "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID, WRKENVU_SEX, WRKENVU_AGE_GE_40) VALUES (2, 11, 901, 'Ж', 1)",
    "INSERT INTO REQUESTUSL (RQSTU_ID, RQST_ID, USL_ID, RQSTU_CNT_NORM, RQSTU_CNT_DISC, RQSTU_PRICE) VALUES (1, 1, 900, 8, -2, 100)",
};

class RequestPrintTest : public RequestMoneyTest {
protected:
  void SetUp() override {
    RequestMoneyTest::SetUp();
    ExecCommitted(cItems);
    W.reset(rqsttest::ShowRequestEdt(DtMdObj(), 1));
  }
  void TearDown() override {
    W.reset();
    RequestMoneyTest::TearDown();
  }
  void OnList(bool calc) {
    W->PageControl->setCurrentIndex(calc ? 1 : 2);
    W->UpdateActions();
  }
  // Runs the action and gives the title of what was printed (empty when nothing was).
  QString Print(QAction* a) {
    Recorder.Clear();
    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    a->trigger();
    return Recorder.Shows ? Recorder.VariableAnswer("RepTitle").toString() : QString();
  }
  std::unique_ptr<TfrmRequestEdt> W;
};
}  // namespace

TEST_F(RequestPrintTest, RequestAndItemLists) {
  EXPECT_EQ(Print(W->actRqstItmPrint), "Состав заявки (заявка № 7 от 01.02.2024)");
  EXPECT_TRUE(Recorder.TemplatePath.endsWith("/RqstItmLst.fr3")) << Recorder.TemplatePath.toStdString();
  EXPECT_EQ(LinkRows({"RQSTI_REC_NMB", "RQST_NMB", "PRFS_CD", "FCTHRMSET_DESCR", "RQSTI_CNT_RQST", "C_PRSSL_CNT"}),
            QStringList{"1 7 100 1.1 Шум 8 1"});
  EXPECT_EQ(Recorder.VariableAnswer("RepPrmDescr").toString(), "");
  EXPECT_EQ(Recorder.VariableAnswer("LPUName").toString(), "Поликлиника");

  // Two groups: the choice dialog; the women of 40 and over get both services.
  QStringList offered;
  OnModal<TfrmPrmCmbBx>([&](TfrmPrmCmbBx* d) {
    for (int i = 0; i < d->cmbBx->count(); ++i) offered << d->cmbBx->itemText(i);
    d->cmbBx->setCurrentIndex(0);
    d->btnOk->click();
  });
  EXPECT_EQ(Print(W->actRqstItmUslPrint), "Список услуг для элемента № 1 заявки (№ 7 от 01.02.2024)");
  EXPECT_EQ(offered, (QStringList{"Ж(>=40)", "М"}));
  EXPECT_EQ(LinkRows({"USL_CD_JOIN", "USL_PRICE"}), (QStringList{"A01 100", "A02 50"}));
  EXPECT_EQ(Recorder.VariableAnswer("RepPrmDescr").toString(),
            "Профессия: 100 Сварщик\rФакторы вредности: 1.1 Шум\rУсловия труда: \rПол: Ж(40 лет и старше)");
  OnModal<TfrmPrmCmbBx>([](TfrmPrmCmbBx* d) {
    d->cmbBx->setCurrentIndex(1);
    d->btnOk->click();
  });
  Print(W->actRqstItmUslPrint);
  EXPECT_EQ(LinkRows({"USL_CD_JOIN"}), QStringList{"A01"});
  OnModal<TfrmPrmCmbBx>([](TfrmPrmCmbBx* d) { d->btnCancel->click(); });
  EXPECT_EQ(Print(W->actRqstItmUslPrint), "");
  // One group is taken directly.
  ExecCommitted({"DELETE FROM REQUESTITMCNT WHERE RQSTIC_ID = 1"});
  Print(W->actRqstItmUslPrint);
  EXPECT_EQ(LinkRows({"USL_CD_JOIN"}), QStringList{"A01"});

  EXPECT_EQ(Print(W->actRqstUslPrint), "Список услуг по составу (заявка № 7 от 01.02.2024)");
  EXPECT_EQ(LinkRows({"USL_CD_JOIN", "RQSTU_CNT_NORM", "RQSTU_CNT_DISC", "C_RQSTU_SM_NORM", "C_RQSTU_SM_DISC",
                      "C_RQSTU_SM_CALC"}),
            QStringList{"A01 8 -2 800 -200 600"});
  // A missing template: the finder's message, nothing printed.
  QFile::remove(ReportDir() + "RqstUslLst.fr3");
  Boxes->Clear();
  EXPECT_EQ(Print(W->actRqstUslPrint), "");
  ASSERT_EQ(Boxes->Texts().size(), 1);
  EXPECT_TRUE(Boxes->Last().startsWith("Файл отчета: ")) << Boxes->Last().toStdString();
  EXPECT_TRUE(Boxes->Last().endsWith("RqstUslLst.fr3 не найден")) << Boxes->Last().toStdString();
}

TEST_F(RequestPrintTest, PatientAndServiceLists) {
  // Open cases first; the computed list only from its tab.
  OnList(true);
  EXPECT_EQ(Print(W->actPrsSlLstPrint), "Список пациентов расчетный (заявка № 7 от 01.02.2024)");
  EXPECT_EQ(LinkRows({"PRS_CD", "PRS_SURNAME", "PRSSL_GRP_ID", "PRFS_NAME"}),
            (QStringList{"1 Иванова 0 Сварщик", "2 Петров 1 Сварщик"}));
  EXPECT_EQ(Print(W->actPrsSlWrkEnvLstPrint), "Список пациентов по условиям труда расчетный (заявка № 7 от 01.02.2024)");
  EXPECT_EQ(LinkRows({"PRSSL_ID", "PRSSL_SM"}), (QStringList{"2 50", "1 150"}));
  EXPECT_EQ(Print(W->actPrsSlUslCalcPrint), "Список услуг по расчетному составу (заявка № 7 от 01.02.2024)");
  EXPECT_EQ(LinkRows({"USL_CD_JOIN", "USLPR_PRICE", "USL_CNT_CALC", "USL_CNT_DISC", "C_USL_SM_CALC", "RQST_NMB"}),
            (QStringList{"A01 100 1 0 100 7", "A01 120 1 -1 0 7", "A02 50 2 0 100 7"}));
  // The working list: every case, the sums at the coefficient.
  ExecCommitted({"UPDATE REQUEST SET RQST_CF_CNTRCT = 2",
                 // Case 1 closed on visit 80; service 82 moves to a later visit of the case.
                 "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (83, 1, '06.03.2024')",
                 "UPDATE VISITUSL SET VISMD_CD = 83 WHERE VISUSL_ID = 82",
                 "UPDATE VISITUSL SET PRSSL_CLOSED = 1 WHERE VISUSL_ID = 81",
                 "UPDATE PERSSLUCH SET PRSSL_DT_END = '06.03.2024' WHERE PRSSL_ID = 1"});
  W.reset(rqsttest::ShowRequestEdt(DtMdObj(), 1));
  OnList(false);
  EXPECT_EQ(Print(W->actPrsSlLstPrint), "Список пациентов фактический (заявка № 7 от 01.02.2024)");
  EXPECT_EQ(LinkRows({"PRS_CD", "PRSSL_GRP_ID"}), (QStringList{"1 0", "1 1", "2 1"}));  // case 1 closed now
  Print(W->actPrsSlWrkEnvLstPrint);
  EXPECT_EQ(LinkRows({"PRSSL_ID", "PRSSL_SM"}), (QStringList{"3 200", "2 100", "1 300"}));
  W->PageControlFact->setCurrentIndex(1);
  EXPECT_EQ(Print(W->actPrsSlUslFactPrint), "Список услуг по рабочему составу (заявка № 7 от 01.02.2024)");
  // The print multiplies each visit service's quantity by its count (1.5 x 2 + 1 x 1), the screen does not.
  EXPECT_EQ(LinkRows({"USL_CD_JOIN", "USLPR_PRICE_FACT", "USL_CNT_FACT", "USL_CNT_EXEC", "SM_FACT", "SM_EXEC"}),
            (QStringList{"A01 200 2 4 400 800", "A02 100 2  200 "}));
}

// An examination case of three specialists' visits, closed on the last one:
// "Кол (вып)" of the working list counts the service of every visit, and the
// print shows the same executed quantity.
TEST_F(RequestPrintTest, ExecutedQuantityCountsEveryVisitOfAClosedCase) {
  ExecCommitted({"DELETE FROM VISITUSL",
                 "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (84, 1, '06.03.2024')",
                 "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (85, 1, '07.03.2024')",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, USL_CD, VISUSL_CNT, VISUSL_QTY) VALUES (91, 80, 1, 900, 1, 1)",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, USL_CD, VISUSL_CNT, VISUSL_QTY) VALUES (92, 84, 1, 900, 1, 1)",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, USL_CD, VISUSL_CNT, VISUSL_QTY, PRSSL_CLOSED) "
                 "VALUES (93, 85, 1, 900, 1, 1, 1)",
                 "UPDATE PERSSLUCH SET PRSSL_DT_BEG = '05.03.2024', PRSSL_DT_END = '07.03.2024' WHERE PRSSL_ID = 1"});
  W.reset(rqsttest::ShowRequestEdt(DtMdObj(), 1));
  OnList(false);
  W->PageControlFact->setCurrentIndex(1);
  TDataSet* grid = W->DtMd()->IBqryPrsSlUslFact;
  ASSERT_TRUE(grid->Locate("USL_CD_JOIN", "A01"));
  EXPECT_EQ(grid->FieldByName("USL_CNT_EXEC")->AsString(), "3");
  Print(W->actPrsSlUslFactPrint);
  EXPECT_EQ(LinkRows({"USL_CD_JOIN", "USL_CNT_EXEC"}), (QStringList{"A01 3", "A02 "}));
}

TEST_F(RequestPrintTest, CaseDocumentsOfThePlugIn) {
  OnList(false);
  W->DtMd()->IBqryPrsSlFact->Locate("PRSSL_ID", 1);
  W->UpdateActions();
  const struct {
    QAction* Action;
    const char* Call;
  } prints[] = {// kinds 75, 81, 52, 40, 73 and 77
                {W->actPrsSlPrsCrdBegLstPrint, "Brindle.RunReport160"}, {W->actPrsSlMdExmExtractPrint, "Brindle.RunReport071"},
                {W->actPrsSluchSchemePrint, "Brindle.RunReport070"},    {W->actPrsSluchMdExmDirPrint, "Brindle.RunReport028"},
                {W->actPrsSlMdExmZaclPrint, "Brindle.RunReport071"},    {W->actPrsSlPaspZdorPrint, "Brindle.RunReport163"}};
  gReportPrm.IsCompositeReport = true;
  gReportPrm.CntrctId.Set(5);
  for (const auto& p : prints) {
    gReportPrm.PrsSlId.Set(VarNull());
    ASSERT_TRUE(p.Action->isEnabled()) << p.Call;
    Answer("1,2");  // the plug-in's own parameter dialog, if any: OK once, then closed
    const qsizetype before = Calls(".RunReport").size();
    p.Action->trigger();
    EXPECT_EQ(Calls(".RunReport").size(), before + 1) << p.Call << Boxes->Texts().join(" | ").toStdString();
    EXPECT_EQ(Calls(".RunReport").value(before), p.Call);
    if (p.Action != W->actPrsSlPrsCrdBegLstPrint) {
      EXPECT_EQ(gReportPrm.PrsSlId.Get(), QVariant(1)) << p.Call;
    }
  }
  EXPECT_EQ(gReportPrm.RqstId, 1);
  EXPECT_FALSE(gReportPrm.IsCompositeReport);
  EXPECT_TRUE(gReportPrm.CntrctId.IsNull);
  // Without scheme services neither the scheme nor the referral prints.
  W->DtMd()->IBqryPrsSlFact->Locate("PRSSL_ID", 3);
  ExecCommitted({"DELETE FROM PERSSLUCHUSL WHERE PRSSL_ID = 3"});
  W->ReopenPrsSlLists();
  W->DtMd()->IBqryPrsSlFact->Locate("PRSSL_ID", 3);
  W->UpdateActions();
  EXPECT_FALSE(W->actPrsSluchSchemePrint->isEnabled());
  EXPECT_FALSE(W->actPrsSluchMdExmDirPrint->isEnabled());
  EXPECT_TRUE(W->actPrsSlPaspZdorPrint->isEnabled());
}
