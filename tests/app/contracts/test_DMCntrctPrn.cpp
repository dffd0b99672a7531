// Contract printing on the templates of Report/, asserted on the recorded
// links and variables and on the prepared pages: the documents offered, the
// template names with their fall-backs and dated folders, the composite
// preview, the variables, the balance and the dialog's refusal.
#include "CntrctFixture.h"

#include "AppProc.h"
#include "CheckListBox.h"
#include "CntrctEdt.h"
#include "VarUtils.h"
#include "FieldAccess.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "PrmPrsRepres.h"
#include "RepPrm.h"
#include "RepPrmCntrctDocPrint.h"
#include "RepRecorder.h"
#include "RepRender.h"
#include "RepReport.h"
#include "Screenshot.h"
#include "UframeChLstBox.h"
#include "UnGlbVar.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using cntrcttest::CntrctTest;

// Each test works on its own temporary copy of the six templates, so it may add dated folders or
// delete a template without touching the source tree. The recorder keeps the data links, variables
// and template path of a print, and the show handler keeps the prepared pages in place of a
// preview window.
class CntrctPrnTest : public CntrctTest {
protected:
  void SetUp() override {
    CntrctTest::SetUp();
    ASSERT_TRUE(Tmp.isValid());
    // The trailing slash belongs to the value: the template paths here are built by plain
    // concatenation, as in FReports + "Contract.fr3".
    FReports = Tmp.filePath(QStringLiteral("Report")) + QLatin1Char('/');
    QDir().mkpath(FReports);
    // If the environment variable is unset, src becomes just "/Report/", and the copy assertion
    // below stops the setup at the first template not found there, naming it.
    const QString src = QString::fromLocal8Bit(qgetenv("CORVINA_SOURCE_DIR")) + QStringLiteral("/Report/");
    for (const char* t : {"Contract.fr3", "ContractStd.fr3", "ContractAnnx.fr3", "ContractAct.fr3", "PrsIDSPay.fr3",
                          "ContractBalance.fr3"})
      ASSERT_TRUE(QFile::copy(src + QLatin1String(t), FReports + QLatin1String(t))) << t;
    SetReportDir(FReports);
    gGlbVar->LpuCd = QStringLiteral("720001");
    RepSetRecorder(&Rec);
    // The handler captures this and adds one entry to Shown for each preview. The handler it
    // replaces is kept so that TearDown can put it back.
    FPrevShow = RepSetShowHandler([this](TfrxReport& r) {
      Shown.push_back(r.PreparedPages());
    });
    // These switches are global and outlive a test, so they start as false here and a test turns
    // on only the documents it wants offered.
    gGlbVar->IsCntrctAnnxPrint = gGlbVar->IsCntrctActPrint = gGlbVar->IsPrsIdsPayPrint = false;
  }
  void SavedCntrct() {
    MakeSavedCntrct();
    ExecCommitted({"UPDATE CONTRACT SET CNTRCT_NMB_REG = 'Д-1' WHERE CNTRCT_ID = 50"});
  }
  // The recorder and the handler refer to members of this fixture. They are unhooked before the
  // base teardown and before those members die, otherwise a later print would write into a
  // destroyed object.
  void TearDown() override {
    RepSetShowHandler(FPrevShow);
    RepSetRecorder(nullptr);
    SetReportDir(QString());
    CntrctTest::TearDown();
  }
  // Runs the document print with the dialog answered by act.
  bool PrintDocs(int cntrctId, std::function<void(TfrmRepPrmCntrctDocPrint*)> act) {
    // The answer is registered before the print call, because that call opens the dialog modally
    // and returns only once it is closed. A dialog that act leaves open, for example after a
    // refused OK, is rejected here so that the test cannot hang.
    OnModal<TfrmRepPrmCntrctDocPrint>([act](TfrmRepPrmCntrctDocPrint* d) {
      act(d);
      if (d->isVisible()) d->reject();
    });
    return Dm->PrintCntrctDocs(cntrctId);
  }
  // Takes the captions of all entries, checked or not, in the order of the list.
  static QStringList DocTexts(TfrmRepPrmCntrctDocPrint* d) {
    QStringList out;
    for (int i = 0; i < d->frameChLstBox->chLstBox->Count(); ++i) out << d->frameChLstBox->chLstBox->ItemText(i);
    return out;
  }
  // The texts are joined with line breaks, so a search for a phrase on one line can match only
  // inside a single object and not across two neighbours.
  static QString PageText(const TRepPreparedPage& page) {
    QStringList t;
    for (const TRepPreparedObj& o : page.Objects) t << o.Text;
    return t.join(QLatin1Char('\n'));
  }
  QVariant Answer(const char* name) const { return Rec.VariableAnswer(QLatin1String(name)); }

  QTemporaryDir Tmp;
  QString FReports;
  TRepRecorder Rec;
  TRepShowHandler FPrevShow;
  // Counts previews, not documents: a composite of three documents adds one entry, while three
  // separate prints add three.
  std::vector<TRepPreparedPages> Shown;
};

TEST_F(CntrctPrnTest, ContractWithoutPatientOffersOnlyTheContract) {
  ExecCommitted({"INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (5, '72001', 'Страховая')",
                 "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, "
                 "INSC_ID, LPU_ID) VALUES (70, 9, 'С-9', '01.03.2024', '31.03.2024', 2, 5, 2)"});
  // All three switches are on, yet contract 70 has an insurer instead of a patient and no annex,
  // so the short list comes from the contract's own data and not from the settings.
  gGlbVar->IsCntrctAnnxPrint = gGlbVar->IsCntrctActPrint = gGlbVar->IsPrsIdsPayPrint = true;
  QStringList offered;
  // The call returns true although the print ends in an error box and nothing is shown. The result
  // tells that the dialog was accepted, not that a document came out.
  EXPECT_TRUE(PrintDocs(70, [&offered](TfrmRepPrmCntrctDocPrint* d) {
    offered = DocTexts(d);
    d->btnOk->click();
  }));
  EXPECT_EQ(offered, QStringList({"Договор №С-9 от 01.03.2024"}));
  EXPECT_EQ(Boxes->Last(), "Печатная форма договора не определена!");
  EXPECT_TRUE(Shown.empty());
}

TEST_F(CntrctPrnTest, PatientContractTemplateFallsBackAndFollowsDatedFolders) {
  SavedCntrct();
  ExecCommitted({"UPDATE CONTRACT SET CNTRCT_DT_END = CNTRCT_DT_BEG WHERE CNTRCT_ID = 50"});
  QString suffix, err;
  // With -1 for the print form the suffix has three parts; a real form id is added as a fourth, so
  // form 3 turns "_0_0_0" into "_0_0_0_3".
  ASSERT_TRUE(Dm->GetCntrctPrnSuffix(50, -1, err, suffix));
  EXPECT_EQ(suffix, "_0_0_0");
  ASSERT_TRUE(Dm->GetCntrctPrnSuffix(50, 3, err, suffix));
  EXPECT_EQ(suffix, "_0_0_0_3");
  // No folder has Contract_0_0_0.fr3: the common Contract.fr3.
  ASSERT_TRUE(Dm->PrintCntrct(50, false, true, -1, true)) << Boxes->Texts().join("\n").toStdString();
  EXPECT_EQ(Rec.TemplatePath, FReports + "Contract.fr3");
  EXPECT_EQ(Shown.size(), 1u);
  // An unknown print form falls back to the name without the form part as well.
  ASSERT_TRUE(Dm->PrintCntrct(50, false, true, 77, true));
  EXPECT_EQ(Rec.TemplatePath, FReports + "Contract.fr3");
  // A dated folder after the start date is not used, one before it is.
  for (const char* folder : {"720001/240201", "720001/240315"}) {
    // The folder is the institution code set in SetUp, then a date as yymmdd. The contract starts
    // on 01.03.2024, so 240201 qualifies and 240315 does not. Both get the same file, which leaves
    // the date as the only thing that can decide.
    QDir().mkpath(FReports + QLatin1String(folder));
    QFile::copy(FReports + "Contract.fr3", FReports + QLatin1String(folder) + "/Contract_0_0_0.fr3");
  }
  ASSERT_TRUE(Dm->PrintCntrct(50, false, true, -1, true));
  EXPECT_EQ(Rec.TemplatePath, FReports + "720001/240201/Contract_0_0_0.fr3");
  // The row: payer is the patient himself, the passport given.
  const TRepRecordedLink* sel = Rec.Link("frxDBDSSel");
  ASSERT_NE(sel, nullptr);
  ASSERT_EQ(sel->Rows.size(), 1u);
  // Field names and row values are parallel lists, so the position of a name in Fields is the
  // position of its value in the row.
  const auto col = [sel](const char* f) { return sel->Rows[0].at(sel->Fields.indexOf(QLatin1String(f))).toString(); };
  EXPECT_EQ(col("C_PRS_DESCR"), "Иванова Анна , Ж, 15.03.1980 д.р.");
  EXPECT_EQ(col("C_PRS_CUST_DESCR"), "Иванова Анна ");
  EXPECT_EQ(col("C_PRS_PASP_DESCR"), "Серия:  №:  Кем выдан:  Дата выдачи: ");
  const TRepRecordedLink* itm = Rec.Link("frxDBDSSelItm");
  ASSERT_NE(itm, nullptr);
  // The contract print takes the items of both annexes, one from each. An act, checked in a later
  // test, gets only the single item of its own annex.
  EXPECT_EQ(itm->Rows.size(), 2u);
}

TEST_F(CntrctPrnTest, CompositeOfContractAndTwoAnnexesInListOrder) {
  SavedCntrct();
  gGlbVar->IsCntrctAnnxPrint = true;
  gGlbVar->IsCntrctActPrint = false;
  // This form becomes the dialog's current choice, but the folder holds no template with a form
  // part in its name, so the contract still has to fall back to the common one.
  ExecCommitted({"INSERT INTO CONTRACTPRINTFORM (CNTRCTPRNFRM_ID, LPU_ID, CNTRCTPRNFRM_NAME) VALUES (4, 2, 'Краткая')"});
  QStringList offered;
  QString form;
  EXPECT_TRUE(PrintDocs(50, [&](TfrmRepPrmCntrctDocPrint* d) {
    offered = DocTexts(d);
    form = d->cmbBxPrnFrm->currentText();
    d->chBxCompositeReport->setChecked(true);
    SaveScreenshot(*d, QStringLiteral("frmRepPrmCntrctDocPrint"));
    d->btnOk->click();
  }));
  // The order of this list matters beyond the dialog: the pages of the composite checked below
  // follow it, contract first and then the annexes by number.
  EXPECT_EQ(offered, QStringList({"Договор №Д-1 от 01.03.2024", "Приложение №1 от 01.03.2024 на сумму: 500.00 руб.",
                                  "Приложение №2 от 05.03.2024 на сумму: 1000.00 руб.", "Направление на исследование"}));
  EXPECT_EQ(form, "Краткая");
  EXPECT_TRUE(gReportPrm.IsCompositeReport);
  // The referral (user report 40) has no template here; the three documents make one preview.
  ASSERT_EQ(Shown.size(), 1u) << Boxes->Texts().join("\n").toStdString();
  const TRepPreparedPages& pages = Shown[0];
  // The indexes below hold only while the contract and the first annex take one page each; the
  // last annex may run on, hence at least three pages and not exactly three.
  ASSERT_GE(pages.size(), 3u);
  EXPECT_TRUE(PageText(pages[0]).contains("ДОГОВОР № Д-1"));
  EXPECT_TRUE(PageText(pages[1]).contains("ПРИЛОЖЕНИЕ № 1 от 01.03.2024"));
  EXPECT_TRUE(PageText(pages[2]).contains("ПРИЛОЖЕНИЕ № 2 от 05.03.2024"));
  EXPECT_TRUE(PageText(pages[2]).contains("1000.00 руб. (Одна тысяча рублей 00 копеек.)")) << PageText(pages[2]).toStdString();
  // Pictures of a prepared page of the contract and the annex.
  const QImage contract = RepRenderPage(pages[0], 96), annex = RepRenderPage(pages[1], 96);
  EXPECT_TRUE(contract.save(ScreenshotDir() + "/ContractPage.png"));
  EXPECT_TRUE(annex.save(ScreenshotDir() + "/ContractAnnxPage.png"));
  // The details are bound to the list again.
  EXPECT_EQ(Dm->IBqryCntrctItm->DataSource(), Dm->dSrcCntrct);

  // An additional agreement offers no acts.
  ExecCommitted({"INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_ID_PAR, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, PRS_ID, "
                 "LPU_ID, PKND_ID) VALUES (51, 50, 4, '05.03.2024', '05.03.2024', 3, 1, 2, 1)",
                 "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB, CNTRCTANNX_DT) VALUES (62, 51, 1, "
                 "'05.03.2024')"});
  gGlbVar->IsCntrctActPrint = true;
  // Contract 50 has two annexes and so offers two acts. Contract 51 is its child and has annex 62
  // of its own, so its count of 0 is not for want of an annex. The callback only reads the list,
  // PrintDocs then rejects the dialog, and the call returns false.
  for (int id : {50, 51}) {
    EXPECT_FALSE(PrintDocs(id, [&offered](TfrmRepPrmCntrctDocPrint* d) { offered = DocTexts(d); }));
    EXPECT_EQ(offered.filter("Акт к приложению").size(), id == 50 ? 2 : 0) << id;
  }
}

TEST_F(CntrctPrnTest, NothingCheckedKeepsTheDialogAndMissingTemplatesGoOn) {
  SavedCntrct();
  gGlbVar->IsCntrctAnnxPrint = true;
  bool stayed = false;
  PrintDocs(50, [&stayed](TfrmRepPrmCntrctDocPrint* d) {
    d->frameChLstBox->chLstBox->CheckAll(false);
    d->btnOk->click();
    // Visibility has to be read inside the callback, since PrintDocs rejects a dialog that is
    // still open as soon as the callback returns.
    stayed = d->isVisible();
  });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(Boxes->Last(), "Не выбрано значение: Список документов для печати!");
  // Without the annex template each annex gives its error and the documents after it still print.
  gGlbVar->IsCntrctActPrint = true;
  // Only the temporary copy is removed. Both annexes need this template, which gives the two error
  // boxes counted below.
  QFile::remove(FReports + "ContractAnnx.fr3");
  Boxes->Clear();
  EXPECT_TRUE(PrintDocs(50, [](TfrmRepPrmCntrctDocPrint* d) {
    d->chBxCompositeReport->setChecked(false);
    d->btnOk->click();
  }));
  EXPECT_EQ(Boxes->Texts().filter(QRegularExpression("^Файл отчета: .*ContractAnnx.* не найден$")).size(), 2)
      << Boxes->Texts().join("\n").toStdString();
  // The contract and both acts, each in its own preview.
  EXPECT_EQ(Shown.size(), 3u);
  // The recorder holds the path of the latest report, so the act's template here shows that
  // printing went on past the failed annexes to the end of the list.
  EXPECT_EQ(Rec.TemplatePath.section('/', -1), "ContractAct.fr3");
  // The act asked for its own annex's items only; the items of every annex came back afterwards.
  const TRepRecordedLink* itm = Rec.Link("frxDBDSSelItm");
  ASSERT_NE(itm, nullptr);
  EXPECT_EQ(itm->Rows.size(), 1u);
  EXPECT_EQ(Dm->IBqryCntrctItm->DataSource(), Dm->dSrcCntrct);
}

// A referral whose header services do not fit the report parameters whole is
// refused, not cut inside an id: the box, and the referral report never gets
// the list.
TEST_F(CntrctPrnTest, ReferralWithTooManyServicesIsRefused) {
  SavedCntrct();
  // 900 header services: their id list is far longer than 4096 characters.
  QStringList rows;
  // Each service is marked as a header service and put into annex 60. The ids 1000 to 1899 all
  // have four digits, and the limit of 683 in the message agrees with two characters between ids:
  // 683 * 4 + 682 * 2 = 4096.
  for (int id = 1000; id < 1900; ++id)
    rows << QStringLiteral("INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, USL_IS_MED, USLGRP_CD, "
                           "NDS_ID, USL_DT_BEG, USL_MDEXMDIR_HDR) VALUES (%1, '%1', '9.%1', 'Исследование', 'Исследование', "
                           "1, 1, 5, '01.01.2020', 1)")
                .arg(id)
         << QStringLiteral("INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE) VALUES (60, %1, 10)").arg(id);
  ExecCommitted(rows);
  // A marker is planted in the parameter before the print. Finding it unchanged afterwards proves
  // that the refusal came before anything was written, not even a shortened list.
  gReportPrm.UslIdSet.Set(QStringLiteral("-"));
  EXPECT_TRUE(PrintDocs(50, [](TfrmRepPrmCntrctDocPrint* d) {
    TCheckListBox* box = d->frameChLstBox->chLstBox;
    box->CheckAll(false);
    // Only the referral is left checked, so the box and the absence of a preview can come from no
    // other document.
    for (int i = 0; i < box->Count(); ++i)
      if (box->ItemText(i) == QStringLiteral("Направление на исследование")) box->SetChecked(i, true);
    d->btnOk->click();
  }));
  EXPECT_EQ(Boxes->Texts(), QStringList("Выбрано слишком много значений: Услуги — 900; помещается не более 683"));
  EXPECT_EQ(gReportPrm.UslIdSet.Get(), QStringLiteral("-"));
  EXPECT_TRUE(Shown.empty());
}

TEST_F(CntrctPrnTest, VariablesOfTheReport) {
  SavedCntrct();
  ExecCommitted({"UPDATE CONTRACT SET CNTRCT_DT_END = CNTRCT_DT_BEG, CNTRCT_SM = 1234.50 WHERE CNTRCT_ID = 50",
                 "UPDATE PAYKIND SET PKND_CF = 1.2 WHERE PKND_ID = 1",
                 "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (60, 101, 200, 1)"});
  ASSERT_TRUE(Dm->PrintCntrct(50, false, true, -1, true)) << Boxes->Texts().join("\n").toStdString();
  // The contract begins and ends on the same day, which counts as 1 day and not 0. The coefficient
  // 1.2 is printed as a percentage, 120.
  EXPECT_EQ(Answer("ContractDayCnt").toInt(), 1);
  EXPECT_EQ(Answer("PKndPercent").toString(), "120");
  EXPECT_EQ(Answer("ContractSm").toString(),
            "1234.50 руб. (Одна тысяча двести тридцать четыре рубля 50 копеек.)");
  // Annex 61 repeats a name already listed from annex 60, and the repeat stays: the list has one
  // entry per item, not one per distinct name.
  EXPECT_EQ(Answer("UslLstSimple").toString(), "Осмотр; Анализ; Осмотр");
  // Two items only: one separator between and none after.
  ExecCommitted({"DELETE FROM CONTRACTITM WHERE CNTRCTANNX_ID = 61"});
  ASSERT_TRUE(Dm->PrintCntrct(50, false, true, -1, true));
  EXPECT_EQ(Answer("UslLstSimple").toString(), "Осмотр; Анализ");
  EXPECT_TRUE(Answer("LPUName").toString() == "Поликлиника");
  // The variable is filled beforehand, because an unknown name must leave the caller's value as it
  // is; an empty one could not show the difference. The same value then proves that the next call
  // really overwrites it with blanks.
  QVariant v = QStringLiteral("kept");
  Dm->frxReportGetValue(QStringLiteral("NoSuchVariable"), v);
  EXPECT_EQ(v.toString(), "kept");
  // The institution-specific service kind prints blanks by default.
  Dm->frxReportGetValue(QStringLiteral("CntrctUslDescr"), v);
  EXPECT_EQ(v.toString(), QString(24, QLatin1Char(' ')));
}

TEST_F(CntrctPrnTest, BalanceOfAnInstitutionContractWithARefund) {
  ExecCommitted({
      "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (9, '720009', 'Больница', '72')",
      "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, "
      "LPU_ID_CUST, LPU_ID, PKND_ID, CNTRCT_SM, CNTRCT_SM_DB, CNTRCT_SM_CR) VALUES (80, 8, 'Л-8', '01.03.2024', "
      "'31.03.2024', 4, 9, 2, 1, 1000, 300, 200)",
      "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB, CNTRCTANNX_DT) VALUES (81, 80, 1, '01.03.2024')",
      "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT, CHECKTP_ID, CNTRCTPY_RSLT_CD) VALUES "
      "(1, 81, '02.03.2024', 1, 0)",
      "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT, CHECKTP_ID, CNTRCTPY_RSLT_CD) VALUES "
      "(2, 81, '03.03.2024', 2, 0)",
      "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_NMB, CNTRCTPYSI_SM) VALUES (1, 1, 1, 400)",
      "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_NMB, CNTRCTPYSI_SM) VALUES (2, 1, 1, 100)",
  });
  Dm->SetDetailShow(false);
  ASSERT_TRUE(Dm->PrintCntrctBalance(80, true)) << Boxes->Texts().join("\n").toStdString();
  EXPECT_EQ(Rec.TemplatePath, FReports + "ContractBalance.fr3");
  const TRepRecordedLink* sel = Rec.Link("frxDBDSSel");
  ASSERT_NE(sel, nullptr);
  const auto col = [sel](const char* f) { return sel->Rows[0].at(sel->Fields.indexOf(QLatin1String(f))); };
  EXPECT_EQ(col("C_CNTRCT_INFO").toString(), "720009 Больница; 72  ");
  // Both differences start from the contract sum: 1000 - 300 = 700 for the first and 1000 - 200 =
  // 800 for the second.
  EXPECT_DOUBLE_EQ(col("C_CNTRCT_SM_DB_DIFF").toDouble(), 700.0);
  EXPECT_DOUBLE_EQ(col("C_CNTRCT_SM_CR_DIFF").toDouble(), 800.0);
  const TRepRecordedLink* pay = Rec.Link("frxDBDSContractPay");
  ASSERT_NE(pay, nullptr);
  ASSERT_EQ(pay->Rows.size(), 2u);
  const int sm = int(pay->Fields.indexOf("CNTRCTPYSI_SM"));
  EXPECT_DOUBLE_EQ(pay->Rows[0].at(sm).toDouble(), 400.0);
  // The refund is stored as a positive 100 and differs from the income check by its check type 2,
  // so the minus sign is added on the way to the report.
  EXPECT_DOUBLE_EQ(pay->Rows[1].at(sm).toDouble(), -100.0);
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(RepRenderPage(Shown[0].at(0), 96).save(ScreenshotDir() + "/ContractBalancePage.png"));
}
}  // namespace

namespace {
// The contract editor's print menu: the document choice of the saved
// contract; the consent only for a patient's contract.
TEST_F(CntrctPrnTest, ContractEditorPrintsItsDocuments) {
  SavedCntrct();
  // The form is created without a parent, so the unique_ptr is its sole owner and destroys it at
  // the end of the test.
  std::unique_ptr<TfrmCntrctEdt> ed(TFormBase::CreateObj<TfrmCntrctEdt>(nullptr, DtMdObj()));
  ed->SetDtMdCntrct(Dm.get());
  ASSERT_TRUE(ed->Prepare(50, 1, VarNull(), 3, VarNull()));
  EXPECT_TRUE(ed->btnPrint->isEnabled());
  ASSERT_NE(ed->btnPrint->menu(), nullptr);
  QStringList offered;
  OnModal<TfrmRepPrmCntrctDocPrint>([&offered](TfrmRepPrmCntrctDocPrint* d) {
    offered = DocTexts(d);
    d->reject();
  });
  ed->actPrintDocs->trigger();
  EXPECT_EQ(offered.value(0), "Договор №Д-1 от 01.03.2024");
  // The query is closed before the same form is prepared for another contract, so that nothing of
  // contract 50 stays loaded.
  Dm->IBqryCntrctEdt->Close();
  ExecCommitted({"INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME) VALUES (7, '000007', 'Завод')",
                 "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, JOB_ID, LPU_ID) "
                 "VALUES (52, 5, '02.03.2024', '02.03.2024', 1, 7, 2)"});
  // Type 1 is given in the inserted row, to the data module and to Prepare, so that all three
  // agree. Contract 52 names an employer and no patient, which is what makes the consent refuse.
  Dm->SetCntrctTp(1);
  ASSERT_TRUE(ed->Prepare(52, 1, VarNull(), 1, VarNull()));
  ed->actPrintConsent->trigger();
  EXPECT_EQ(Boxes->Last(), "Печать возможна только для договора с физическим лицом.");
}

// The consent of the contract's patient hands no representative an earlier print left.
TEST_F(CntrctPrnTest, TheContractsConsentHandsNoEarlierRepresentative) {
  SavedCntrct();
  std::unique_ptr<TfrmCntrctEdt> ed(TFormBase::CreateObj<TfrmCntrctEdt>(nullptr, DtMdObj()));
  ed->SetDtMdCntrct(Dm.get());
  ASSERT_TRUE(ed->Prepare(50, 1, VarNull(), 3, VarNull()));
  // Both passes use one editor and differ only in whether the representative option is clicked
  // before OK. The trace names the pass when an expectation fails.
  for (const bool repres : {false, true}) {
    SCOPED_TRACE(repres);
    // 55 stands in for the representative left by an earlier print; it is set again in each pass
    // because the print is expected to reset it to -1.
    gReportPrm.PrsRepresId = 55;
    OnModal<TfrmPrmPrsRepres>([repres](TfrmPrmPrsRepres* d) {
      if (repres) d->rbRepres->click();
      d->RunClick([d] { d->OkClick(); });
      // If OK is not accepted the dialog stays open, and rejecting it lets the modal call return.
      if (d->isVisible()) d->reject();
    });
    ed->actPrintConsent->trigger();
    EXPECT_EQ(gReportPrm.PrsCd, 1);
    EXPECT_EQ(gReportPrm.PrsRepresId, -1);
    // The contract id is null after the pass without a representative and filled after the pass
    // that asks for one.
    EXPECT_EQ(VarIsNull(gReportPrm.CntrctId.Get()), !repres);
  }
}
}  // namespace
