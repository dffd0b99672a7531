// The contracts window offscreen: the journal of every customer, a patient's
// list with its details, paging through the page box, the delete questions
// and refusals, the editors of the sections reached through the window's
// actions with the refresh afterwards, and "Раскрыть все".
#include "CntrctFixture.h"
#include "RepPrm.h"

#include "Cntrct.h"
#include "CntrctCrAddEdt.h"
#include "CntrctEdt.h"
#include "CntrctItmEdt.h"
#include "ClientDataSet.h"
#include "ContractForms.h"
#include "DBGridEh.h"
#include "DTools2Win.h"
#include "FieldAccess.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "Screenshot.h"
#include "UnFormFacade.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "WinMsg.h"
#include "AppDef.h"

#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {
using cntrcttest::CntrctTest;

class CntrctWinTest : public CntrctTest {
protected:
  void SetUp() override {
    CntrctTest::SetUp();
    Person = std::make_unique<TPerson>(DtMdObj());
    Person->SetId(1);
    W = new TfrmCntrct();
    W->SetDtMdObj(DtMdObj());
    W->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  void TearDown() override {
    delete W;
    Person.reset();
    CntrctTest::TearDown();
  }
  // Contracts of patient 1: 50 (two annexes) with agreement 51; 52 of an enterprise.
  void Seed() {
    MakeSavedCntrct();
    ExecCommitted({
        "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME) VALUES (7, '000007', 'Завод')",
        "UPDATE CONTRACT SET CNTRCT_SM = 1500, CNTRCT_SM_DB = 100, CNTRCT_SM_CR = 120, CNTRCT_DT_REG = '01.03.2024', "
        "PODR_ID = 1 WHERE CNTRCT_ID = 50",
        "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_ID_PAR, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, PRS_ID, "
        "LPU_ID, PKND_ID, TPP_ID) VALUES (51, 50, 4, '05.03.2024', '05.03.2024', 3, 1, 2, 1, 3)",
        "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, JOB_ID, "
        "LPU_ID) VALUES (52, 5, 'П-5', '02.03.2024', '02.03.2024', 1, 7, 2)",
    });
  }
  void ShowPatientList() {
    W->SetPerson(Person.get());
    W->SetCntrctTp(3);
    W->SetJournalMode(false);
    W->SetCustDescr(QStringLiteral("Иванова Анна"));
    gPrivVar->IsPrmCntrctDetailShow = true;
    W->show();
  }
  void ShowJournal(int kind) {
    W->SetPerson(Person.get());
    W->SetCntrctTp(kind);
    W->ClearCustomer();
    W->SetJournalMode(true);
    W->show();
  }
  TClientDataSet* List() const { return W->DtMd()->mtEhCntrct; }
  // An item of the code and quantity added through the window's item editor.
  void AddItem(const QString& code, const QString& qtty) {
    OnModal<TfrmCntrctItmEdt>([&](TfrmCntrctItmEdt* d) {
      d->edUslCd->setFocus();
      d->edUslCd->setText(code);
      emit d->edUslCd->editingFinished();
      d->edQtty->setFocus();
      d->edQtty->setText(qtty);
      emit d->edQtty->editingFinished();
      d->btnOk->click();
      if (d->isVisible()) d->reject();
    });
    W->actItmInsExecute();
  }
  void TypePage(const QString& text) {
    W->edPageNmb->setText(text);
    emit W->edPageNmb->returnPressed();
  }

  std::unique_ptr<TPerson> Person;
  TfrmCntrct* W = nullptr;
};

// A contract doctor list of 5,000 characters (from a settings file) does not
// fit the dialog's field: "Параметры" refuses it with the box, no dialog,
// the block as it was.
TEST_F(CntrctWinTest, ATooLongDoctorListIsRefusedNotCut) {
  ShowJournal(3);
  gPrivVar->CntrctDoctIdSet = QStringLiteral("1234,").repeated(1000);
  gReportPrm.DoctIdSet.Set("-1");
  gReportPrm.DtBeg = DateToPrm(QDate(2000, 1, 1));
  Boxes->Clear();
  W->actPrm->trigger();
  EXPECT_EQ(Boxes->Texts(), QStringList{"Выбрано слишком много значений: Врачи — 1000; помещается не более 819"});
  EXPECT_EQ(gReportPrm.DoctIdSet.Get(), "-1");
  EXPECT_EQ(PrmToDate(gReportPrm.DtBeg), QDate(2000, 1, 1));
  gPrivVar->CntrctDoctIdSet = QStringLiteral("-1");
}

TEST_F(CntrctWinTest, JournalOfEveryCustomerAndItsKindBox) {
  Seed();
  ShowJournal(0);
  EXPECT_EQ(W->windowTitle(), "Журнал договоров");
  EXPECT_EQ(W->grBxCntrct->title(), "Список договоров");
  EXPECT_EQ(List()->RecordCount(), 2);  // 50 and 52, the agreement under its contract
  EXPECT_EQ(W->StatusBar->PanelText(2), "Зап: 2");
  EXPECT_TRUE(W->StatusBar->PanelText(0).startsWith("стр. 1 из 1 (время открытия: "));
  ASSERT_EQ(W->cmbBxCntrctTp->count(), 5);
  EXPECT_EQ(W->cmbBxCntrctTp->itemText(0), "");
  EXPECT_EQ(W->cmbBxCntrctTp->itemText(4), "4, С ЛПУ");
  EXPECT_EQ(W->dbgEhCntrct->FindColumn("C_CNTRCT_INFO")->Title, "Заказчик");
  for (QAction* a : {W->actNewJob, W->actNewIns, W->actNewPrs, W->actNewLpu}) EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
  EXPECT_FALSE(W->pgCtrl->isVisible());
  // The journal's kind 0 "Добавить" opens nothing.
  W->actCntrctInsExecute();
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join("\n").toStdString();
  // The enterprise customer in the journal's description column; the balance below 0 paints the row.
  ASSERT_TRUE(List()->Locate("CNTRCT_ID", 52));
  EXPECT_EQ(Txt(List(), "C_CNTRCT_INFO"), "000007 Завод");
  SaveScreenshot(*W, QStringLiteral("frmCntrct"));

  // The kind box: enterprises only, with the period filter switched on.
  W->cmbBxCntrctTp->setCurrentIndex(1);
  W->cmbBxCntrctTpChange();
  EXPECT_TRUE(W->DtMd()->PeriodFltr());
  EXPECT_EQ(W->DtMd()->CntrctTp(), 1);

  // Closing keeps the kind and the detail flag in the private settings.
  W->close();
  EXPECT_EQ(VarToIntDef(gPrivVar->CntrctTpId, -1), 1);
  EXPECT_FALSE(gPrivVar->IsPrmCntrctDetailShow);
}

// The contracts window of insurer 3: a new contract names that insurer, and
// after Cancel the window's module still has it, so the next new contract
// names it too.
TEST_F(CntrctWinTest, InsurerWindowsNewContractNamesItsInsurer) {
  ExecCommitted({"INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (3, '66001', 'СМО Чужая', '66')"});
  W->SetPerson(Person.get());
  W->SetCntrctTp(2);
  W->SetInsCmpId(3);
  W->SetJournalMode(false);
  W->SetCustDescr(QStringLiteral("66001 СМО Чужая"));
  W->show();
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    QVariant insurer = "?";
    OnModal<TfrmCntrctEdt>([&](TfrmCntrctEdt* d) {
      insurer = d->DtMd()->IBqryCntrctEdt->FieldValue("INSC_ID");
      d->reject();
    });
    W->UpdateActions();
    ASSERT_TRUE(W->actNewIns->isEnabled());
    W->actNewIns->trigger();
    EXPECT_EQ(VarToIntDef(insurer, -1), 3) << insurer.toString().toStdString();
    EXPECT_EQ(VarToIntDef(W->DtMd()->InsCmpId(), -1), 3);
    EXPECT_EQ(W->DtMd()->CntrctTp(), 2);
  }
}

TEST_F(CntrctWinTest, PatientListWithDetailsAndLazyAgreements) {
  Seed();
  ShowPatientList();
  EXPECT_EQ(W->grBxCntrct->title(), "Список договоров заказчика: Иванова Анна");
  EXPECT_EQ(W->windowTitle(), "Список договоров");
  EXPECT_EQ(W->cmbBxCntrctTp->count(), 1);
  EXPECT_EQ(W->cmbBxCntrctTp->itemText(0), "3, С физическим лицом");
  EXPECT_EQ(W->dbgEhCntrct->FindColumn("C_CNTRCT_INFO")->Title, "Исполнитель");
  EXPECT_EQ(W->actNewPrs->shortcut(), QKeySequence(Qt::Key_Insert));
  EXPECT_TRUE(W->actNewPrs->isEnabled());
  EXPECT_TRUE(W->chBxDetail->isChecked());
  EXPECT_TRUE(W->pgCtrl->isVisible());
  ASSERT_EQ(List()->RecordCount(), 1);
  // The details of the current contract: two items, two annexes.
  EXPECT_EQ(W->DtMd()->IBqryCntrctItm->RecordCount(), 2);
  EXPECT_EQ(W->DtMd()->IBqryCntrctAnnx->RecordCount(), 2);
  EXPECT_EQ(W->grBxPay->title(), "Оплата приложения № 1");
  EXPECT_DOUBLE_EQ(Fld(List(), "C_CNTRCT_SM_SLD")->AsFloat(), -20.0);
  // The agreement is read when its contract is first expanded through the grid.
  EXPECT_TRUE(W->dbgEhCntrct->RowExpandable(0));
  W->dbgEhCntrct->ToggleNode(0);
  EXPECT_EQ(List()->RecordCount(), 2);
  W->pgCtrl->setCurrentIndex(3);
  W->EnterSection(1);
  EXPECT_EQ(W->StatusBar->PanelText(2), "Зап: 2");
  EXPECT_EQ(W->actItmIns->shortcut(), QKeySequence(Qt::Key_Insert));
  EXPECT_TRUE(W->actCntrctIns->shortcut().isEmpty());
  List()->Locate("CNTRCT_ID", 50);
  SaveScreenshot(*W, QStringLiteral("frmCntrctPrs"));

  // "Раскрыть все": closed, reopened, every contract with agreements expanded, the first row current.
  W->chBxExpandAll->setChecked(false);
  W->chBxExpandAllClick();
  EXPECT_EQ(List()->RecordCount(), 1);
  W->chBxExpandAll->setChecked(true);
  W->chBxExpandAllClick();
  EXPECT_EQ(List()->RecordCount(), 2);
  EXPECT_EQ(List()->RecNo(), 1);
  // The detail switch closes the details.
  W->chBxDetail->setChecked(false);
  W->chBxDetailClick();
  EXPECT_FALSE(W->pgCtrl->isVisible());
  EXPECT_FALSE(W->DtMd()->IBqryCntrctItm->Active());
}

TEST_F(CntrctWinTest, PatientWithoutContractsAndThePageBox) {
  Person->SetId(2);
  ExecCommitted({"INSERT INTO PERSON (PRS_CD) VALUES (2)"});
  ShowPatientList();
  EXPECT_EQ(List()->RecordCount(), 0);
  EXPECT_EQ(W->StatusBar->PanelText(2), "Зап: 0");
  EXPECT_TRUE(W->StatusBar->PanelText(0).startsWith("стр. 1 из 1"));
  EXPECT_EQ(W->lblPageCnt->text(), " / 1 ");
  W->close();

  // Three pages of patient 1.
  ExecCommitted({"INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, PRS_ID, LPU_ID) "
                 "WITH RECURSIVE R AS (SELECT 0 AS I FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM R WHERE I < 49) "
                 "SELECT 1001 + A.I * 50 + B.I, 1 + A.I * 50 + B.I, '01.03.2024', '01.03.2024', 3, 1, 2 FROM R A "
                 "CROSS JOIN R B WHERE A.I * 50 + B.I < 2001"});
  Person->SetId(1);
  W->SetPageNmb(1);
  ShowPatientList();
  EXPECT_EQ(W->lblPageCnt->text(), " / 3 ");
  const struct {
    const char* Typed;
    int Page;
    const char* Shown;
  } cases[] = {{"0", 1, "1"}, {"-4", 1, "1"}, {"99", 3, "3"}, {"2", 2, "2"}};
  for (const auto& c : cases) {
    TypePage(QString::fromUtf8(c.Typed));
    EXPECT_EQ(W->PageNmb(), c.Page) << c.Typed;
    EXPECT_EQ(W->edPageNmb->text(), c.Shown) << c.Typed;
    EXPECT_TRUE(W->StatusBar->PanelText(0).startsWith(QStringLiteral("стр. %1 из 3").arg(c.Page))) << c.Typed;
  }
  EXPECT_EQ(List()->RecordCount(), 1000);
  EXPECT_TRUE(Boxes->Texts().isEmpty());
  TypePage(QStringLiteral("abc"));
  EXPECT_EQ(Boxes->Last(), "Значение № страницы должно быть числом!");
  EXPECT_EQ(W->PageNmb(), 2);
  EXPECT_TRUE(W->actPagePrev->isEnabled());
  W->actPageNextExecute();
  EXPECT_EQ(W->PageNmb(), 3);
  EXPECT_FALSE(W->actPageNext->isEnabled());
}

TEST_F(CntrctWinTest, DeleteQuestionsAndThePrintedPaymentRefusal) {
  Seed();
  ExecCommitted({
      "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT, CHECKTP_ID, CNTRCTPY_RSLT_CD) VALUES "
      "(1, 61, '02.03.2024', 1, 0)",
      "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT, CHECKTP_ID, CNTRCTPY_RSLT_CD) VALUES "
      "(2, 61, '03.03.2024', 1, -1000)",
      "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT, CHECKTP_ID) VALUES (3, 61, '04.03.2024', 1)",
  });
  ShowPatientList();
  ASSERT_TRUE(W->DtMd()->IBqryCntrctAnnx->Locate("CNTRCTANNX_ID", 61));
  TIBQuery* pay = W->DtMd()->IBqryCntrctPay;
  ASSERT_EQ(pay->RecordCount(), 3);
  // A printed check cannot be deleted.
  ASSERT_TRUE(pay->Locate("CNTRCTPY_ID", 1));
  W->actPayDelExecute();
  EXPECT_EQ(Boxes->Last(), "Для платежного документа чек уже пробит. Удаление запрещено.");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTPAY"), 3);
  // One recorded without a register and one not printed can.
  for (int id : {2, 3}) {
    ASSERT_TRUE(pay->Locate("CNTRCTPY_ID", id));
    Boxes->Clear();
    W->actPayDelExecute();
    EXPECT_TRUE(Boxes->Texts().at(0).startsWith("Удалить запись с Дата: ")) << Boxes->Texts().join("\n").toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM CONTRACTPAY WHERE CNTRCTPY_ID = %1").arg(id)), 0);
  }
  EXPECT_EQ(pay->RecordCount(), 1);

  // A contract without a registration number: the question's middle part is empty; Cancel keeps it.
  Boxes->SetAnswer(false);
  ASSERT_TRUE(List()->Locate("CNTRCT_ID", 50));
  W->actCntrctDelExecute();
  EXPECT_EQ(Boxes->Last(), "Удалить запись с №: 3 от 01.03.2024?");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACT WHERE CNTRCT_ID = 50"), 1);
  // The item delete asks with the annex and the service.
  TIBQuery* itm = W->DtMd()->IBqryCntrctItm;
  ASSERT_TRUE(itm->Locate("CNTRCTANNX_ID", 60));
  W->actItmDelExecute();
  EXPECT_EQ(Boxes->Last(), "Удалить запись с № прил: 1, Код услуги: 1.1?");
  W->actAnnxDelExecute();
  EXPECT_TRUE(Boxes->Last().startsWith("Удалить запись с № прил: "));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTANNX"), 2);
}

TEST_F(CntrctWinTest, EditorsOfTheSectionsAndTheRefresh) {
  Seed();
  ShowPatientList();
  ASSERT_TRUE(List()->Locate("CNTRCT_ID", 50));
  // Item add through the item editor: the list reopens on the saved item.
  AddItem("1.2", "3");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTITM WHERE USL_ID = 101"), 1) << Boxes->Texts().join("\n").toStdString();
  TIBQuery* itm = W->DtMd()->IBqryCntrctItm;
  EXPECT_EQ(itm->RecordCount(), 3);
  EXPECT_EQ(Fld(itm, "USL_ID")->AsInteger(), 101);

  // The contract change through the contract editor: the list refreshes on that contract.
  OnModal<TfrmCntrctEdt>([](TfrmCntrctEdt* d) {
    d->edNote->setFocus();
    d->edNote->setText("Изменён");
    emit d->edNote->editingFinished();
    d->btnOk->click();
    if (d->isVisible()) d->reject();
  });
  W->actCntrctEdtExecute();
  EXPECT_EQ(Value("SELECT CNTRCT_NOTE FROM CONTRACT WHERE CNTRCT_ID = 50").toString(), "Изменён")
      << Boxes->Texts().join("\n").toStdString();
  EXPECT_EQ(Fld(List(), "CNTRCT_ID")->AsInteger(), 50);
  EXPECT_EQ(Txt(List(), "CNTRCT_NOTE"), "Изменён");

  // A deleted agreement: its contract is found and expanded again.
  W->dbgEhCntrct->ToggleNode(0);
  ASSERT_TRUE(List()->Locate("CNTRCT_ID", 51));
  Boxes->SetAnswer(true);
  W->actCntrctDelExecute();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACT WHERE CNTRCT_ID = 51"), 0) << Boxes->Texts().join("\n").toStdString();
  EXPECT_EQ(Fld(List(), "CNTRCT_ID")->AsInteger(), 50);

  // The editors' refresh request renews the sums of the current contract.
  ExecCommitted({"INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT, CHECKTP_ID, CNTRCTPY_RSLT_CD) VALUES "
                 "(9, 60, '02.03.2024', 1, 0)",
                 "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_NMB, CNTRCTPYSI_SM) VALUES (9, 1, 1, 250)"});
  PostRefresh(W);
  QCoreApplication::processEvents();
  EXPECT_EQ(Fld(List(), "CNTRCT_ID")->AsInteger(), 50);
  EXPECT_DOUBLE_EQ(Fld(List(), "CNTRCT_SM_DB")->AsFloat(), 250.0);

  // The registered class is this window.
  RegisterContractForms();
  EXPECT_TRUE(CntrctFormAvailable());
}
}  // namespace

namespace {
// The reference books open the registered window for their customer.
TEST_F(CntrctWinTest, ReferenceBooksOpenTheRegisteredWindow) {
  Seed();
  ExecCommitted({"INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (9, '720009', 'Больница', '72')",
                 "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, LPU_ID_CUST, "
                 "LPU_ID) VALUES (53, 6, '03.03.2024', '03.03.2024', 4, 9, 2)"});
  RegisterContractForms();
  TFormBase owner;
  owner.SetDtMdObj(DtMdObj());
  const struct {
    TCntrctCustomer Customer;
    const char* Suffix;
    const char* Item;
    int Rows;
  } cases[] = {{{1, 7, QStringLiteral("Завод")}, " (Предприятие)", "1, С юридическим лицом", 1},
               {{4, 9, QStringLiteral("Больница")}, " (ЛПУ)", "4, С ЛПУ", 1}};
  for (const auto& c : cases) {
    QPointer<TFormBase> kept;
    ASSERT_TRUE(OpenCntrctForm(&owner, kept, QStringLiteral("Договор") + QString::fromUtf8(c.Suffix), Person.get(), c.Customer));
    auto* w = dynamic_cast<TfrmCntrct*>(kept.data());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->cmbBxCntrctTp->itemText(0), QString::fromUtf8(c.Item));
    EXPECT_EQ(w->DtMd()->mtEhCntrct->RecordCount(), c.Rows) << c.Suffix;
    EXPECT_EQ(w->grBxCntrct->title(), QStringLiteral("Список договоров заказчика: ") + c.Customer.Descr);
    QAction* ins = c.Customer.Kind == 1 ? w->actNewJob : w->actNewLpu;
    EXPECT_EQ(ins->shortcut(), QKeySequence(Qt::Key_Insert));
    delete w;
  }
}
}  // namespace

namespace {
// An item added or deleted from the list renews the contract's sum in the
// database and in the list's row.
TEST_F(CntrctWinTest, ItemEditsFromTheListRecalculateTheSum) {
  Seed();
  ShowPatientList();
  ASSERT_TRUE(List()->Locate("CNTRCT_ID", 50));
  AddItem("1.2", "3");
  ASSERT_EQ(Count("SELECT COUNT(*) FROM CONTRACTITM WHERE USL_ID = 101"), 1) << Boxes->Texts().join("\n").toStdString();
  EXPECT_DOUBLE_EQ(Value("SELECT CNTRCT_SM FROM CONTRACT WHERE CNTRCT_ID = 50").toDouble(), 2100.0);
  EXPECT_EQ(Fld(List(), "CNTRCT_ID")->AsInteger(), 50);
  EXPECT_DOUBLE_EQ(Fld(List(), "CNTRCT_SM")->AsFloat(), 2100.0);
  TIBQuery* itm = W->DtMd()->IBqryCntrctItm;
  ASSERT_TRUE(itm->Locate("USL_ID", 101));
  Boxes->SetAnswer(true);
  W->actItmDelExecute();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTITM WHERE USL_ID = 101"), 0) << Boxes->Texts().join("\n").toStdString();
  EXPECT_DOUBLE_EQ(Value("SELECT CNTRCT_SM FROM CONTRACT WHERE CNTRCT_ID = 50").toDouble(), 1500.0);
  EXPECT_EQ(Fld(List(), "CNTRCT_ID")->AsInteger(), 50);
  EXPECT_DOUBLE_EQ(Fld(List(), "CNTRCT_SM")->AsFloat(), 1500.0);
}

// A row of additional realisation added on a contract of the list belongs
// to that contract whatever contract the module held before: after an item
// editor of another contract, and after a refresh.
TEST_F(CntrctWinTest, AdditionalRealisationGoesIntoTheListsContract) {
  Seed();
  ExecCommitted({
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (4, 'Срочные')",
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, LPU_ID, TPP_CD, CLCR_CD, USLPR_DT, USLPR_PRICE) "
      "VALUES (4, 101, 2, 4, 1, '01.01.2020', 300)",
      "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, PRS_ID, LPU_ID, PKND_ID, "
      "USLPRICETP_ID, TPP_ID, DOCTSPC_ID, CNTRCT_QTTY_REQ, CNTRCT_IS_MED, CNTRCT_ENABLED, CNTRCT_PASP_EXISTS, "
      "CNTRCT_POLICY_OMS_REQ) VALUES (53, 6, '01.03.2024', '31.03.2024', 3, 1, 2, 2, 1, 4, 4, 1, 1, 1, 1, 0)",
      "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB, CNTRCTANNX_DT) VALUES (63, 53, 1, '01.03.2024')",
      "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (63, 101, 300, 1)",
  });
  ShowPatientList();
  const auto addOn53 = [&] {
    ASSERT_TRUE(List()->Locate("CNTRCT_ID", 53));
    OnModal<TfrmCntrctCrAddEdt>([](TfrmCntrctCrAddEdt* d) {
      d->edDt->setFocus();
      d->edDt->setDate(QDate(2024, 3, 10));
      emit d->edDt->editingFinished();
      d->edUslCd->setFocus();
      d->edUslCd->setText("1.2");
      emit d->edUslCd->editingFinished();
      d->btnOk->click();
      if (d->isVisible()) d->btnCancel->click();
    });
    W->actCrAddInsExecute();
    EXPECT_EQ(Value("SELECT CNTRCT_ID || '|' || CNTRCTCRADD_PRICE || '|' || DOCTSPC_ID FROM CONTRACTCRADD").toString(),
              "53|300.00|4")
        << Boxes->Texts().join("\n").toStdString();
    EXPECT_DOUBLE_EQ(Value("SELECT CNTRCT_SM_CR_ADD FROM CONTRACT WHERE CNTRCT_ID = 53").toDouble(), 450.0);
    EXPECT_DOUBLE_EQ(Value("SELECT COALESCE(CNTRCT_SM_CR_ADD, 0) FROM CONTRACT WHERE CNTRCT_ID = 50").toDouble(), 0.0);
    ExecCommitted({"DELETE FROM CONTRACTCRADD", "UPDATE CONTRACT SET CNTRCT_SM_CR_ADD = 0"});
  };
  {
    SCOPED_TRACE("after an item editor of 50");
    ASSERT_TRUE(List()->Locate("CNTRCT_ID", 50));
    OnModal<TfrmCntrctItmEdt>([](TfrmCntrctItmEdt* d) { d->reject(); });
    W->actItmInsExecute();
    addOn53();
  }
  {
    SCOPED_TRACE("after a refresh");
    W->actRefreshExecute();
    addOn53();
  }
}
}  // namespace
