// The registration documents of the patient data module through the
// user-report library's double (it records the reports run; the report block
// is read after each run), and the record of the blood-test referral blank.
#include "PersFixture.h"

#include "AppDef.h"
#include "AppType.h"
#include "CheckListBox.h"
#include "DMPers.h"
#include "DataSet.h"
#include "DllProc.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "PrmPrsRepres.h"
#include "RepPrm.h"
#include "RepPrmCheckLst.h"
#include "UframeChLstBox.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "ViewHspLst.h"
#include "AppProc.h"
#include "PersRepres.h"
#include "BrindleProc.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Printing is driven through the real dialogs, with their answers registered beforehand by
// ChooseDocs and Sign. PrintRgstrDocs then fills the global gReportPrm and calls the report
// library, whose double writes each call to a log in Tmp. The tests read the log through Reports
// and the block directly. Both outlive a single print, so a test that prints several times must
// clear them between runs.
class PersDocsTest : public PersTest {
protected:
  void SetUp() override {
    PersTest::SetUp();
    SetPlugInDir(QStringLiteral(CORVINA_TEST_PLUGIN_DIR));
    // The double takes the path of its log from the environment, so the variable is set before any
    // test prints.
    qputenv("CORVINA_DOUBLE_LOG", QFile::encodeName(Tmp.filePath(QStringLiteral("calls.log"))));
    SetReportDir(Tmp.filePath(QStringLiteral("Report")));
    QDir().mkpath(ReportDir());
    // Empty files are enough, as the tests check only which template name reaches the report
    // block.
    for (const char* t : {"PrsConsent.fr3", "PrsConsentPar.fr3", "PrsConsentMed.fr3", "PrsConsentMedPar.fr3",
                          "PrsConsentMedDuplex.fr3", "PrsConsentMedParDuplex.fr3", "PersCrdAmb834.fr3",
                          "PersCrdAmb255.fr3"}) {
      QFile f(ReportDir() + QLatin1String(t));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    gGlbVar->UnloadDll = false;
    gReportPrm = TReportPrm();
    // Makes cIvanova the representative of cPetrov, which gives the signer dialog someone to pick
    // in Sign(1).
    ExecCommitted({"INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID) VALUES (200, 100, 1)"});
  }
  void TearDown() override {
    // Libraries are released while Tmp still exists, since the fixture's members are destroyed
    // only after TearDown. The directories and the variable are process-wide and would otherwise
    // carry over into later tests.
    for (void*& h : gPlugInHandles) DllFree(h);
    SetReportDir(QString());
    SetPlugInDir(QString());
    qunsetenv("CORVINA_DOUBLE_LOG");
    PersTest::TearDown();
  }
  // Loads the patient into Dm->Person and opens his edit data set, both of which are set up before
  // documents are listed or printed. A failed ASSERT leaves only this helper, so the test body
  // goes on.
  void OpenPatient(int prsCd) {
    Dm->Person->SetId(prsCd);
    ASSERT_TRUE(Dm->Person->LoadOnDate(QDate::currentDate()));
    ASSERT_NE(Dm->OpenPrsEdt(prsCd), nullptr);
  }
  // No log file means that nothing was called, which gives an empty list. The whole log is read,
  // so a test removes the file when it wants the reports of one print only.
  QStringList Reports() const {
    QFile f(Tmp.filePath(QStringLiteral("calls.log")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QString& l : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
      if (l.contains(".RunReport")) out << l;
    return out;
  }
  // In the check list, only the documents of the ids stay ticked; the titles offered are noted.
  void ChooseDocs(const QList<int>& ids, bool ok = true) {
    // The handler runs later, when the dialog opens, so ids and ok are captured by value. An id is
    // the position in the list, which for a patient with one card means 0 and 1 for the consents,
    // 2 for the title page and 3 for page 2.
    OnModal<TfrmRepPrmCheckLst>([this, ids, ok](TfrmRepPrmCheckLst* f) {
      TCheckListBox* box = f->frameChLstBox->chLstBox;
      Offered.clear();
      for (int i = 0; i < box->Count(); ++i) {
        Offered << box->ItemText(i);
        // The tick is read before it is overwritten. AllTicked turns false at the first unticked
        // document and stays so for the rest of the test.
        AllTicked = AllTicked && box->Checked(i);
        box->SetChecked(i, ids.contains(i));
      }
      Header = f->ValueName;
      (ok ? f->btnOk : f->btnCancel)->click();
    });
  }
  // The signer dialog answers: -1 Cancel, 0 the patient, 1 the representative picked from the list.
  void Sign(int kind, const QDate& date = QDate(2024, 5, 20)) {
    // Each call answers one signer dialog, and several calls are used up in order. The title is
    // noted before a cancel, so refused dialogs are counted too.
    OnModal<TfrmPrmPrsRepres>([this, kind, date](TfrmPrmPrsRepres* f) {
      SignerTitles << f->windowTitle();
      if (kind < 0) return f->reject();
      f->dtTmPckDtConsent->setDate(date);
      if (kind == 1) {
        f->rbRepres->click();
        // The answer to the list of representatives is registered before the click that opens it,
        // because that click does not return until the list is closed.
        OnModal<TfrmPersRepres>([](TfrmPersRepres* p) { p->btnOk->click(); });
        f->btnPrsRepresSelect->click();
      }
      f->RunClick([f] { f->OkClick(); });
    });
  }

  QTemporaryDir Tmp;
  QStringList Offered, SignerTitles;
  QString Header;
  bool AllTicked = true;
};

TEST_F(PersDocsTest, OfferedDocumentsHaveOneTitlePagePerCard) {
  // Without a card there are only the two consents and page 2, and no title page.
  OpenPatient(cIvanova);
  QStringList titles;
  std::vector<TRepPrm> docs;
  Dm->GetRgstrDocs(titles, docs);
  EXPECT_EQ(titles, (QStringList{"Согласие на обработку персональных данных", "Согласие на медицинское вмешательство",
                                 "Страница 2 медицинской карты"}));
  ExecCommitted({"INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_SUFF_CD, PRSCRD_DT_BEG, PRSCRD_IN_ARCHIVE) "
                 "VALUES (200, 10, '15', 'А', '01.02.2016', 0)",
                 "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_DT_BEG, PRSCRD_IN_ARCHIVE) "
                 "VALUES (200, 11, '1504', '01.02.2016', 0)"});
  OpenPatient(cPetrov);
  titles.clear();
  docs.clear();
  Dm->GetRgstrDocs(titles, docs);
  ASSERT_EQ(titles.size(), 5);
  QStringList shown;
  // The expected titles are built from the data set itself, so the test follows the order of the
  // cards there and does not fix one.
  for (Dm->IBqryPersCrdEdt->First(); !Dm->IBqryPersCrdEdt->Eof(); Dm->IBqryPersCrdEdt->Next())
    shown << Dm->IBqryPersCrdEdt->FieldByName("C_PRSCRD_NMB_EXT")->AsString();
  ASSERT_EQ(shown.size(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(titles[2 + i], QStringLiteral("Титульный лист медицинской карты №%1 (приказ №834н)").arg(shown[i]));
    EXPECT_EQ(docs[2 + i].RepKind, 3);
    // RepId equals the position in the list: the first card is 2 and the second is 3, after the
    // consents at 0 and 1.
    EXPECT_EQ(docs[2 + i].RepId, 2 + i);
  }
  EXPECT_TRUE(shown.contains("Д.15.А")) << shown.join('|').toStdString();
  EXPECT_EQ(docs[4].RepKind, 4);
}

TEST_F(PersDocsTest, EachDocumentRunsItsReportWithItsBlock) {
  // A single card gives four documents, numbered 0 to 3, and these are the ids used in the cases.
  ExecCommitted({"INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_SUFF_CD, PRSCRD_DT_BEG, PRSCRD_IN_ARCHIVE) "
                 "VALUES (200, 10, '15', 'А', '01.02.2016', 0)"});
  OpenPatient(cPetrov);
  struct Case {
    int id;
    int signer;  // -1 no dialog expected
    const char* op;
    const char* tmpl;
    int repres;
    int podr;
    int page;
    const char* crd;
    const char* suff;
  } cases[] = {
      {0, 0, "069", "PrsConsent.fr3", -1, 0, 0, "", ""},
      {0, 1, "069", "PrsConsentPar.fr3", cIvanova, 0, 0, "", ""},
      {1, 0, "069", "PrsConsentMed.fr3", -1, 0, 0, "", ""},
      {1, 1, "069", "PrsConsentMedPar.fr3", cIvanova, 0, 0, "", ""},
      {2, -1, "061", "PersCrdAmb834.fr3", -1, 10, 1, "15", "А"},
      {3, -1, "061", "PersCrdAmb255.fr3", -1, -1, 2, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tmpl);
    // Log and block are both reset, so a value left by the previous case cannot pass for a result
    // of this one.
    QFile::remove(Tmp.filePath(QStringLiteral("calls.log")));
    gReportPrm = TReportPrm();
    // Set to -1 by hand, the value expected whenever no representative signs, including the card
    // pages that open no signer dialog.
    gReportPrm.PrsRepresId = -1;
    ChooseDocs({c.id});
    if (c.signer >= 0) Sign(c.signer);
    Dm->PrintRgstrDocs();
    // The whole list is compared, so a second report in the same print would fail as well.
    EXPECT_EQ(Reports(), QStringList{QStringLiteral("Brindle.RunReport") + c.op}) << Boxes.Texts().join('|').toStdString();
    EXPECT_TRUE(gReportPrm.RepFileName.Get().endsWith(QString::fromUtf8(c.tmpl))) << gReportPrm.RepFileName.Get().toStdString();
    EXPECT_EQ(gReportPrm.PrsCd, cPetrov);
    EXPECT_EQ(gReportPrm.PrsRepresId, c.repres);
    if (c.signer >= 0) {
      EXPECT_EQ(gReportPrm.DtRep, DateToPrm(QDate(2024, 5, 20)));
      EXPECT_TRUE(gReportPrm.PrsSlId.IsNull);
    } else {
      EXPECT_EQ(gReportPrm.PodrId, c.podr);
      // The title page carries the department, number and suffix of its card. Page 2 belongs to no
      // card, hence -1 and empty texts.
      EXPECT_EQ(gReportPrm.PageNmb, c.page);
      EXPECT_EQ(gReportPrm.PrsCrdNmb.Get(), QString::fromUtf8(c.crd));
      EXPECT_EQ(gReportPrm.PrsCrdSuffCd.Get(), QString::fromUtf8(c.suff));
    }
  }
  EXPECT_TRUE(AllTicked);
  EXPECT_EQ(Header, "Список документов для печати");
}

// Both consents after a print that left the block at another patient's
// contract: the block names no contract (the user report would print its payer).
TEST_F(PersDocsTest, ConsentsHandNoEarlierContract) {
  OpenPatient(cIvanova);
  for (int id : {0, 1}) {
    SCOPED_TRACE(id);
    gReportPrm = TReportPrm();
    // Leaves the block as a print for the other patient would: his code and contract 77. The
    // consent must replace the first and empty the second.
    gReportPrm.PrsCd = cPetrov;
    gReportPrm.CntrctId.Set(77);
    ChooseDocs({id});
    Sign(0);
    Dm->PrintRgstrDocs();
    EXPECT_EQ(Reports(), QStringList{"Brindle.RunReport069"}) << Boxes.Texts().join('|').toStdString();
    EXPECT_EQ(gReportPrm.PrsCd, cIvanova);
    EXPECT_TRUE(VarIsNull(gReportPrm.CntrctId.Get()));
    QFile::remove(Tmp.filePath(QStringLiteral("calls.log")));
  }
}

TEST_F(PersDocsTest, CancelledSignerSkipsTheConsentAndCancelledListPrintsNothing) {
  OpenPatient(cPetrov);
  // cPetrov has no card in this test, so id 2 is page 2 of the record and not a title page.
  ChooseDocs({0, 1, 2});
  Sign(-1);
  Sign(0);
  Dm->PrintRgstrDocs();
  // Both titles are present although the first dialog was cancelled: that skips one consent and
  // the print goes on. Two reports remain, the medical consent and page 2.
  EXPECT_EQ(SignerTitles, (QStringList{"Согласие на обработку персональных данных", "Согласие на медицинское вмешательство"}));
  EXPECT_EQ(Reports(), (QStringList{"Brindle.RunReport069", "Brindle.RunReport061"}));
  EXPECT_TRUE(gReportPrm.RepFileName.Get().endsWith("PersCrdAmb255.fr3"));
  QFile::remove(Tmp.filePath(QStringLiteral("calls.log")));
  // No signer answer is registered here, because a cancelled list must end the print before any
  // signer is asked.
  ChooseDocs({0, 1, 2}, false);
  Dm->PrintRgstrDocs();
  EXPECT_TRUE(Reports().isEmpty());
}

TEST_F(PersDocsTest, BlankOfATypedAddressKeepsItsPartsAndEmptyPolicySlots) {
  // With the address ids null, the typed text is the source. It holds pairs of name and type, and
  // an empty pair is dropped: the names give "Тюменская, Ишим, Мысовка" and the street "Садовая".
  // House 5 with letter А becomes "5А".
  ExecCommitted({"UPDATE PERSON SET ADDR_ID_REG = NULL, STRT_ID_REG = NULL, "
                 "PRS_ADDR_REG = 'Тюменская,обл,,,Ишим,г,Мысовка,п,Садовая,ул', PRS_HS_NMB_REG = 5, "
                 "PRS_HS_LIT_REG = 'А', PRS_CRPS_NMB_REG = 2, PRS_CRPS_LIT_REG = NULL, PRS_STRN_NMB_REG = NULL, "
                 "PRS_STRN_LIT_REG = NULL, PRS_KV_REG = '7' WHERE PRS_CD = 200"});
  gGlbVar->LpuCd = "720001";
  gGlbVar->LpuNameSh = "ГП";
  gPrivVar->PrsSearchMode = 1;
  gPrivVar->PrsId = cPetrov;
  ASSERT_TRUE(Dm->BuildSearchSql()) << Dm->LastErrMsg.toStdString();
  TPrsDirData data;
  Dm->FillHspLstData(data);
  // There are 22 texts in fixed places. The birth date takes three of them, and empty values keep
  // their slot, so the policy always sits at 19 to 21.
  const QStringList expected{"720001", "ГП", "0", "0", "200", "01", "02", "1970", "Петров", "Иван", "Сергеевич",
                             "Z00", "8", "Тюменская, Ишим, Мысовка", "Садовая", "5А", "2", "", "7", "", "", ""};
  EXPECT_EQ(QStringList(data.Texts.begin(), data.Texts.end()), expected);
  EXPECT_TRUE(data.TickPair);
  ExecCommitted({"INSERT INTO PERSINS (PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, "
                 "PRSINS_DT_BEG) VALUES (200, 1, 1, 1, 'АБ', '123', '01.01.2015')"});
  // The search is run again after the policy is added, so that the second fill works from fresh
  // data.
  ASSERT_TRUE(Dm->BuildSearchSql());
  Dm->FillHspLstData(data);
  EXPECT_EQ(data.Texts[19], "АБ");
  EXPECT_EQ(data.Texts[20], "123");
  EXPECT_EQ(data.Texts[21], "СМО Первая");
}

}  // namespace
