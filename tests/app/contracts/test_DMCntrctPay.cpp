// Payments of a contract annex: a new payment without a register, the checks
// before saving, the change, the forming of income and refund checks, the
// save with the paid sum, a failing part that stops the whole save, the
// stored print result and the deletion.
#include "CntrctFixture.h"
#include "CallersWrite.h"

#include "CRMPrm.h"
#include "FieldAccess.h"
#include "IBQuery.h"

#include <gtest/gtest.h>

namespace {
using cntrcttest::CntrctTest;
using cntrcttest::cWorkDate;

class CntrctPayTest : public CntrctTest {
protected:
  void SetUp() override {
    CntrctTest::SetUp();
    // Annex 60: 5 of service 101 at 200; paid 3 by an income check, 1 returned, 2 in a failed check.
    MakePayment(0);
    ExecCommitted({"INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT, CHECKTP_ID, CNTRCTPY_RSLT_CD) "
                   "VALUES (2, 60, '03.03.2024', 2, -1000)",
                   "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (2, 101, 1)",
                   "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (2, 1, 200)",
                   "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT, CHECKTP_ID, CNTRCTPY_RSLT_CD) "
                   "VALUES (3, 60, '04.03.2024', 1, 17)",
                   "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (3, 101, 2)",
                   "SET GENERATOR GEN_CNTRCTPY_ID TO 99"});
    Dm->SetPayAnnxId(60);
  }
  // A new payment of annex 60 of the check type, its composition formed.
  TIBQuery* NewPay(int checkTp) {
    EXPECT_TRUE(Dm->OpenCntrctPayEdt(-1));
    TIBQuery* p = Dm->IBqryCntrctPayEdt;
    p->Insert();
    Fld(p, "CHECKTP_ID")->SetValue(checkTp);
    return p;
  }
  void AddPart(int mode, double sum) {
    TIBQuery* s = Dm->IBqryCntrctPaySmItmEdt;
    s->Append();
    Fld(s, "PYMODE_ID")->SetValue(mode);
    Fld(s, "CNTRCTPYSI_SM")->SetValue(sum);
    s->Post();
  }
};

TEST_F(CntrctPayTest, FormingIncomeAndRefundCountsOnlyTakenMoneySigned) {
  TIBQuery* p = NewPay(1);
  EXPECT_EQ(Fld(p, "CNTRCTPY_RSLT_CD")->AsInteger(), -1000);
  EXPECT_EQ(Fld(p, "CNTRCTANNX_ID")->AsInteger(), 60);
  TIBQuery* i = Dm->IBqryCntrctPayItmEdt;
  ASSERT_TRUE(Dm->FillPayItmFromAnnx(60, -1, i));
  ASSERT_TRUE(i->Locate("USL_ID", 101));
  EXPECT_EQ(Fld(i, "CNTRCTPYI_QTTY")->AsFloat(), 3.0);  // 5 - (3 - 1); the failed check does not count
  EXPECT_EQ(Fld(i, "C_CNTRCTPYI_SM")->AsFloat(), 600.0);
  ASSERT_TRUE(i->Locate("USL_ID", 100));  // the annex's other item, unpaid
  EXPECT_EQ(Fld(i, "CNTRCTPYI_QTTY")->AsFloat(), 1.0);
  EXPECT_DOUBLE_EQ(Fld(p, "C_CNTRCTPY_SM_USL")->AsFloat(), 1100.0);
  // A refund proposes what was taken: 3 paid, 1 returned.
  Fld(p, "CHECKTP_ID")->SetValue(2);
  ASSERT_TRUE(Dm->FillPayItmFromPaid(60, -1, i));
  ASSERT_EQ(i->RecordCount(), 1);
  EXPECT_EQ(Fld(i, "USL_ID")->AsInteger(), 101);
  EXPECT_EQ(Fld(i, "CNTRCTPYI_QTTY")->AsFloat(), 2.0);
}

// Saved inside the caller's transaction, the payment, its composition and
// parts stay pending until his commit succeeds: a failed commit and a retry
// write them once.
TEST_F(CntrctPayTest, InTheCallersTransactionThePaymentWaitsForHisCommit) {
  NewPay(1);
  ASSERT_TRUE(Dm->FillPayItmFromAnnx(60, -1, Dm->IBqryCntrctPayItmEdt));
  AddPart(1, 1100);
  const int before = Count("SELECT COUNT(*) FROM CONTRACTPAYITM") * 10 + Count("SELECT COUNT(*) FROM CONTRACTPAYSMITM");
  EXPECT_TRUE(callers::WritesOnceAfterAFailedCommit(
      DtMdObj(), [&] { EXPECT_TRUE(Dm->ApplyCntrctPay()) << Boxes->Last().toStdString(); },
      [&] { return Count("SELECT COUNT(*) FROM CONTRACTPAYITM") * 10 + Count("SELECT COUNT(*) FROM CONTRACTPAYSMITM") - before; },
      21));
}

TEST_F(CntrctPayTest, SaveWithPartsChangeAndPaidSum) {
  TIBQuery* p = NewPay(1);
  TIBQuery* i = Dm->IBqryCntrctPayItmEdt;
  ASSERT_TRUE(Dm->FillPayItmFromAnnx(60, -1, i));
  EXPECT_DOUBLE_EQ(Dm->GetCntrctPayRest(), 1100.0);
  AddPart(1, 870);
  AddPart(2, 230);
  EXPECT_DOUBLE_EQ(Dm->GetCntrctPayRest(), 0.0);
  Fld(p, "CNTRCTPY_SM_CASH")->SetValue(1000);
  EXPECT_DOUBLE_EQ(Fld(p, "CNTRCTPY_SM_CASH_DELIV")->AsFloat(), 130.0);
  EXPECT_DOUBLE_EQ(Fld(p, "C_CNTRCTPY_SM_PAY")->AsFloat(), 1100.0);
  ASSERT_TRUE(Dm->CheckCntrctPay()) << Boxes->Last().toStdString();
  ASSERT_TRUE(Dm->ApplyCntrctPay()) << Boxes->Last().toStdString();
  EXPECT_EQ(Fld(p, "CNTRCTPY_ID")->AsInteger(), 100);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTPAYITM WHERE CNTRCTPY_ID = 100"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTPAYSMITM WHERE CNTRCTPY_ID = 100"), 2);
  // Paid: 600 - 200 + 1100 (the failed check does not count).
  EXPECT_EQ(Value("SELECT CNTRCT_SM_DB FROM CONTRACT WHERE CNTRCT_ID = 50").toDouble(), 1500.0);
  // On a refund the cash part counts negative.
  p->Edit();
  Fld(p, "CHECKTP_ID")->SetValue(2);
  Fld(p, "CNTRCTPY_SM_CASH")->SetValue(1000);
  EXPECT_DOUBLE_EQ(Fld(p, "CNTRCTPY_SM_CASH_DELIV")->AsFloat(), 1870.0);
  p->Cancel();
  // Deleting the payment renews the paid sum.
  ASSERT_TRUE(Dm->DelCntrctPay(100));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTPAYSMITM WHERE CNTRCTPY_ID = 100"), 0);
  EXPECT_EQ(Value("SELECT CNTRCT_SM_DB FROM CONTRACT WHERE CNTRCT_ID = 50").toDouble(), 400.0);
}

TEST_F(CntrctPayTest, ChecksBeforeSaving) {
  // An income check after the contract's end is refused; a refund of that date is not.
  TIBQuery* p = NewPay(1);
  Fld(p, "CNTRCTPY_DT")->SetValue(QDate(2024, 4, 1));
  EXPECT_FALSE(Dm->CheckCntrctPay());
  EXPECT_EQ(Boxes->Last(), "Дата оплаты договора: 01.04.2024 больше даты его окончания: 31.03.2024!");
  p->Edit();
  Fld(p, "CHECKTP_ID")->SetValue(2);
  EXPECT_TRUE(Dm->CheckCntrctPay());
  // A cash part of an income check needs the cash received.
  p = NewPay(1);
  AddPart(1, 100);
  EXPECT_FALSE(Dm->CheckCntrctPay());
  EXPECT_EQ(Boxes->Last(), "Не указано значение поля 'Сумма принято'");
  // Two parts of one mode.
  p->Edit();
  Fld(p, "CNTRCTPY_SM_CASH")->SetValue(500);
  AddPart(1, 50);
  EXPECT_FALSE(Dm->CheckCntrctPay());
  EXPECT_EQ(Boxes->Last(), "Количество записей с одинаковым видом оплаты больше 1!");
  // A part that cannot be written stops the whole save: nothing is left of it.
  Boxes->Clear();
  EXPECT_FALSE(Dm->ApplyCntrctPay());
  ASSERT_FALSE(Boxes->Boxes().empty());
  EXPECT_TRUE(Boxes->Last().contains("Вкладка 'Оплата' Запись: Способ оплаты:")) << Boxes->Last().toStdString();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTPAY"), 3);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTPAYSMITM"), 2);
}

TEST_F(CntrctPayTest, StoredPrintResult) {
  gCRMPrm.CRMDevId = 4;
  TIBQuery* p = NewPay(1);
  EXPECT_EQ(Fld(p, "CNTRCTPY_RSLT_CD")->AsInteger(), -1);
  ASSERT_TRUE(Dm->FillPayItmFromAnnx(60, -1, Dm->IBqryCntrctPayItmEdt));
  ASSERT_TRUE(Dm->ApplyCntrctPay()) << Boxes->Last().toStdString();
  EXPECT_EQ(Value("SELECT CNTRCT_SM_DB FROM CONTRACT WHERE CNTRCT_ID = 50").toDouble(), 0.0);  // not run: not printed
  // A refused print keeps its code only.
  ASSERT_TRUE(Dm->SaveCntrctPayCheckResult(33, -1, 7, 8));
  EXPECT_EQ(Value("SELECT CNTRCTPY_RSLT_CD || '|' || COALESCE(CRM_SESSION_ID, 0) FROM CONTRACTPAY WHERE CNTRCTPY_ID = 100")
                .toString(),
            "33|0");
  AddPart(1, 1100);
  ASSERT_TRUE(Dm->ApplyCntrctPay());
  ASSERT_TRUE(Dm->SaveCntrctPayCheckResult(0, 0, 7, 8));
  EXPECT_EQ(Value("SELECT CNTRCTPY_RSLT_CD || '|' || CRM_SESSION_ID || '|' || CNTRCTPY_CHECK_NMB || '|' || CRMD_ID "
                  "FROM CONTRACTPAY WHERE CNTRCTPY_ID = 100")
                .toString(),
            "0|7|8|4");
  EXPECT_EQ(Value("SELECT CNTRCT_SM_DB FROM CONTRACT WHERE CNTRCT_ID = 50").toDouble(), 1500.0);
}

}  // namespace

#include "CntrctPayEdt.h"
#include "DMObj.h"
#include "ModalDriver.h"
#include "Screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include "AppProc.h"
#include "DBGridEh.h"
#include "DTools2DataSet.h"

namespace {

// The payment editor driven through its buttons: forming, a part through
// its dialog, the save and close; the correction by the server's judgement.
TEST_F(CntrctPayTest, PaymentEditorFormsAddsAPartAndSaves) {
  ExecCommitted({"UPDATE CONTRACT SET CNTRCT_NMB_REG = '3/24' WHERE CNTRCT_ID = 50"});
  NewPay(1);
  TfrmCntrctPayEdt dlg;
  dlg.SetDtMdObj(DtMdObj());
  dlg.SetDtMdCntrct(Dm.get());
  dlg.SetEdtMode(0);
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), "Чек (оплата услуг по договору: №3/24 от 01.03.2024)");
  EXPECT_EQ(dlg.lblAnnx->text(), "Приложение: №1 от 01.03.2024 на сумму: 1500.00 руб.");
  dlg.btnItmCreate->click();
  EXPECT_EQ(Dm->IBqryCntrctPayItmEdt->RecordCount(), 2);
  EXPECT_EQ(dlg.edSmUsl->text(), "1100");
  OnModal<TfrmCntrctPaySmEdt>([](TfrmCntrctPaySmEdt* d) {
    EXPECT_EQ(d->edSm->text(), "1100.00");
    d->cmbBxPyMode->setCurrentIndex(2);
    d->btnOk->click();
  });
  dlg.btnSmIns->click();
  ASSERT_EQ(Dm->IBqryCntrctPaySmItmEdt->RecordCount(), 1);
  EXPECT_EQ(dlg.btnOk->text(), "Применить и закрыть");
  SaveScreenshot(dlg, QStringLiteral("frmCntrctPayEdt"));
  dlg.btnOk->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted) << Boxes->Texts().join("\n").toStdString();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTPAYITM WHERE CNTRCTPY_ID = 100"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTPAYSMITM WHERE CNTRCTPY_ID = 100"), 1);
  EXPECT_TRUE(dlg.btnCorrect->isCheckable());  // the tests connect as SYSDBA
}

// Two items of 99.99 under the payment kind of 1.5 (149.985 each): the
// editor rounds each charge to cents before the sum, as the procedures do
// (SchemaTest.ContractSumProcedures), so its footer says 299.98 as they do.
TEST_F(CntrctPayTest, PaymentEditorRoundsEachChargeBeforeTheSum) {
  ExecCommitted({"UPDATE CONTRACT SET PKND_ID = 2 WHERE CNTRCT_ID = 50",
                 "DELETE FROM CONTRACTITM WHERE CNTRCTANNX_ID = 61",
                 "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (61, 100, 99.99, 1)",
                 "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (61, 102, 99.99, 1)"});
  Dm->SetPayAnnxId(61);
  NewPay(1);
  TfrmCntrctPayEdt dlg;
  dlg.SetDtMdObj(DtMdObj());
  dlg.SetDtMdCntrct(Dm.get());
  dlg.SetEdtMode(0);
  dlg.show();
  dlg.btnItmCreate->click();
  ASSERT_EQ(Dm->IBqryCntrctPayItmEdt->RecordCount(), 2);
  EXPECT_EQ(Fld(Dm->IBqryCntrctPayItmEdt, "C_CNTRCTPYI_SM")->AsFloat(), 149.99);
  EXPECT_EQ(dlg.edSmUsl->text(), "299.98");
  dlg.close();
}

TEST_F(CntrctPayTest, CorrectionIsRefusedToAnOrdinaryUser) {
  ExecCommitted({"GRANT RL_ULVAS TO KASSIR"});
  auto db = OpenConnection(QStringLiteral("KASSIR"), QStringLiteral("RL_ULVAS"));
  TDtMdObj obj(nullptr, db.get());
  TDtMdCntrct dm(nullptr, &obj);
  ASSERT_TRUE(dm.OpenCntrctPayEdt(1));
  TfrmCntrctPayEdt dlg;
  dlg.SetDtMdObj(&obj);
  dlg.SetDtMdCntrct(&dm);
  dlg.show();
  EXPECT_FALSE(dlg.btnCorrect->isCheckable());
  dlg.btnCorrect->click();
  EXPECT_EQ(Boxes->Last(), "Коррекцию чека может выполнить только пользователь с именем: 'SYSDBA'.");
  EXPECT_FALSE(dlg.edRsltCd->isEnabled());
  dlg.close();
}

// The composition dialog through its controls: an unknown code is refused
// with the focus kept, a known one shows name, price and sum; the row then
// reaches the composition; F9 and Ctrl+Del follow the page shown.
TEST_F(CntrctPayTest, CompositionDialogThroughItsControls) {
  NewPay(1);
  TfrmCntrctPayEdt dlg;
  dlg.SetDtMdObj(DtMdObj());
  dlg.SetDtMdCntrct(Dm.get());
  dlg.show();
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  OnModal<TfrmCntrctPayItmEdt>([this](TfrmCntrctPayItmEdt* d) {
    EXPECT_EQ(d->edQtty->text(), "1.00");
    d->edUslCd->setText("9.9");
    emit d->edUslCd->editingFinished();
    EXPECT_FALSE(Boxes->Boxes().empty());
    EXPECT_EQ(d->focusWidget(), d->edUslCd);
    Boxes->Clear();
    d->edUslCd->setText("1.2");
    emit d->edUslCd->editingFinished();
    EXPECT_TRUE(Boxes->Boxes().empty()) << Boxes->Last().toStdString();
    EXPECT_EQ(d->lblPrice->text(), "200.00");
    d->edQtty->setText("abc");
    emit d->edQtty->editingFinished();
    EXPECT_EQ(Boxes->Last(), "'abc' не является числом");
    d->edQtty->setText("2");
    emit d->edQtty->editingFinished();
    EXPECT_EQ(d->lblSm->text(), "400.00");
    d->btnOk->click();
  });
  dlg.btnItmIns->click();
  TIBQuery* i = Dm->IBqryCntrctPayItmEdt;
  ASSERT_EQ(i->RecordCount(), 1);
  EXPECT_EQ(Fld(i, "USL_ID")->AsInteger(), 101);
  EXPECT_EQ(Fld(i, "CNTRCTPYI_QTTY")->AsFloat(), 2.0);
  EXPECT_DOUBLE_EQ(Fld(Dm->IBqryCntrctPayEdt, "C_CNTRCTPY_SM_USL")->AsFloat(), 400.0);
  // F9 on "Состав" edits the row; Ctrl+Del on "Оплата" with no part does nothing.
  bool edited = false;
  OnModal<TfrmCntrctPayItmEdt>([&edited](TfrmCntrctPayItmEdt* d) {
    EXPECT_EQ(d->edUslCd->text(), "1.2");
    edited = true;
    d->btnCancel->click();
  });
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  dlg.dbgEhItm->setFocus();
  QTest::keyClick(dlg.dbgEhItm, Qt::Key_F9);
  EXPECT_TRUE(edited);
  dlg.activateWindow();  // the closed dialog took the activation with it
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  dlg.pgcPay->setCurrentIndex(1);
  Boxes->Clear();
  QTest::keyClick(dlg.dbgEhSm, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_TRUE(Boxes->Boxes().empty());
  dlg.pgcPay->setCurrentIndex(0);
  Boxes->SetAnswer(true);
  const QString name = Txt(Dm->IBqryCntrctPayItmEdt, "USL_NAME");
  QTest::keyClick(dlg.dbgEhItm, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Boxes->Last(), "Удалить запись с Услуга: '1.2 " + name + "' ?");
  EXPECT_EQ(Dm->IBqryCntrctPayItmEdt->RecordCount(), 0);
  Boxes->SetAnswer(false);
  CancelEditOrUpdates(Dm->IBqryCntrctPayItmEdt);
  CancelEditOrUpdates(Dm->IBqryCntrctPayEdt);
  dlg.close();
}

// The corrected fields of a printed check are written through the ordinary
// update by the server's administrator; the payment list shows the result.
TEST_F(CntrctPayTest, CorrectionWritesTheFieldsAsSysdba) {
  ExecCommitted({"INSERT INTO USGRANT (USER_ID, USER_NAME, USER_DESCR) VALUES (1, 'KASSIR', 'Кассир')",
                 "UPDATE CONTRACTPAY SET CNTRCTPY_SM_CASH = 600 WHERE CNTRCTPY_ID = 1"});
  ASSERT_TRUE(Dm->OpenCntrctPayEdt(1));
  TfrmCntrctPayEdt dlg;
  dlg.SetDtMdObj(DtMdObj());
  dlg.SetDtMdCntrct(Dm.get());
  dlg.show();
  ASSERT_TRUE(dlg.btnCorrect->isCheckable());
  EXPECT_FALSE(dlg.edCheckNmb->isEnabled());
  EXPECT_FALSE(dlg.btnItmIns->isEnabled());  // printed
  dlg.btnCorrect->click();
  ASSERT_TRUE(dlg.edCheckNmb->isEnabled());
  dlg.edSession->setText("12");
  emit dlg.edSession->editingFinished();
  dlg.edCheckNmb->setText("345");
  emit dlg.edCheckNmb->editingFinished();
  dlg.cmbBxUser->setCurrentText("KASSIR");
  emit dlg.cmbBxUser->activated(dlg.cmbBxUser->currentIndex());
  dlg.btnApply->click();
  EXPECT_EQ(Value("SELECT CRM_SESSION_ID || '|' || CNTRCTPY_CHECK_NMB || '|' || USER_NAME FROM CONTRACTPAY "
                  "WHERE CNTRCTPY_ID = 1")
                .toString(),
            "12|345|KASSIR")
      << Boxes->Texts().join("\n").toStdString();
  dlg.close();
  ASSERT_TRUE(Dm->OpenCntrctPayLst(60));
  TIBQuery* l = Dm->IBqryCntrctPay;
  ASSERT_EQ(l->RecordCount(), 3);
  ASSERT_TRUE(l->Locate("CNTRCTPY_ID", 1));
  EXPECT_EQ(Txt(l, "USER_DESCR"), "Кассир");
  EXPECT_DOUBLE_EQ(Fld(l, "C_CNTRCTPY_SM_USL")->AsFloat(), 600.0);
  EXPECT_DOUBLE_EQ(Fld(l, "C_CNTRCTPY_SM_PAY")->AsFloat(), 600.0);
  ASSERT_TRUE(l->Locate("CNTRCTPY_ID", 2));
  EXPECT_DOUBLE_EQ(Fld(l, "C_CNTRCTPY_SM_PAY")->AsFloat(), -200.0);
  EXPECT_EQ(Txt(l, "C_PODR_DESCR"), "");
}

TEST_F(CntrctPayTest, PartDialogRefusesAMissingModeAndATinySum) {
  TCntrctPaySmRec rec;
  rec.Sm = 0.001;
  TfrmCntrctPaySmEdt dlg;
  dlg.SetRec(&rec);
  dlg.show();
  dlg.btnOk->click();
  EXPECT_EQ(Boxes->Last(), "Не указано значение поля 'Способ оплаты'");
  dlg.cmbBxPyMode->setCurrentIndex(1);
  dlg.edSm->setText("0.001");
  dlg.btnOk->click();
  EXPECT_EQ(Boxes->Last(), "Сумма не может быть меньше или равна .00");
  dlg.edSm->setText("15.5");
  dlg.edNmb->setText("1234567890123456");
  dlg.btnOk->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(rec.Sm, 15.5);
  EXPECT_EQ(rec.Nmb, "123456789012");
}

}  // namespace
