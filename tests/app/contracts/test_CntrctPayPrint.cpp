// Printing a payment's check through the real cash-register library over its
// emulated register: the stored result, the paid sum, a second print refused.
#include "CntrctFixture.h"

#include "AppDef.h"
#include "CRMPrm.h"
#include "DMLookup.h"
#include "DllProc.h"
#include "FieldAccess.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "ModalDriver.h"
#include "PlugInLaunch.h"
#include "PrmPrintCheck.h"
#include "DMObj.h"
#include "ServerPair.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {
using cntrcttest::CntrctTest;

class CntrctPayPrintTest : public CntrctTest {
protected:
  void SetUp() override {
    CntrctTest::SetUp();
    SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
    qputenv("CORVINA_CRM_EMULATOR", QFile::encodeName(Dir.filePath(QStringLiteral("crm.json"))));
    gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
    Saved = gCRMPrm;
    gCRMPrm.DriverVersion = 1;
    gCRMPrm.CRMDevId = 3;
    gPrivVar->UserName = QStringLiteral("SYSDBA");
    MakeSavedCntrct();
    ExecCommitted({"INSERT INTO CRMDEV (CRMD_ID, CRMD_PORT_NUMBER, CRMD_CONNECT_CHANNEL, CRMD_ADMIN_PASSWORD, "
                   "CRMD_SYSADM_PASSWORD) VALUES (3, 1005, 0, 'A', 'S')",
                   "INSERT INTO CRMDEVPRM VALUES (3, 0, 1, 1)", "INSERT INTO CRMDEVPRM VALUES (3, 1, 1, 0)",
                   "INSERT INTO USGRANT (USER_ID, USER_NAME, USER_DESCR) VALUES (1, 'SYSDBA', 'Кассир')",
                   "INSERT INTO USGRCRM (USER_ID, CRM_PASSWORD) VALUES (1, '30')",
                   "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT, CHECKTP_ID, CNTRCTPY_RSLT_CD) "
                   "VALUES (1, 60, '02.03.2024', 1, -1)",
                   "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (1, 100, 1)",
                   "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (1, 1, 500)"});
  }
  void TearDown() override {
    gCRMPrm = Saved;
    qunsetenv("CORVINA_CRM_EMULATOR");
    for (void*& h : gPlugInHandles) DllFree(h);
    SetPlugInDir(QString());
    delete gDtMdLookup;
    gDtMdLookup = nullptr;
    CntrctTest::TearDown();
  }
  QTemporaryDir Dir;
  TCRMPrm Saved;
};

TEST_F(CntrctPayPrintTest, PrintStoresTheResultAndRefusesASecondPrint) {
  ASSERT_TRUE(Dm->OpenCntrctPayEdt(1));
  OnModal<TfrmPrmPrintCheck>([](TfrmPrmPrintCheck* d) { d->btnOk->click(); });
  EXPECT_TRUE(Dm->PrintCntrctPayCheck(true)) << Boxes->Texts().join("\n").toStdString();
  EXPECT_EQ(Value("SELECT CNTRCTPY_RSLT_CD || '|' || CRM_SESSION_ID || '|' || CNTRCTPY_CHECK_NMB || '|' || CRMD_ID || '|' "
                  "|| USER_NAME FROM CONTRACTPAY WHERE CNTRCTPY_ID = 1")
                .toString(),
            "0|1|1|3|SYSDBA");
  EXPECT_EQ(Value("SELECT CNTRCT_SM_DB FROM CONTRACT WHERE CNTRCT_ID = 50").toDouble(), 500.0);
  Boxes->Clear();
  EXPECT_FALSE(Dm->PrintCntrctPayCheck(true));
  EXPECT_EQ(Boxes->Last(), "Чек уже пробит!");
}

// A print whose result cannot be stored blocks the payment for printing
// (no second fiscal receipt) and names the shift and check number.
TEST_F(CntrctPayPrintTest, UnstoredResultBlocksReprinting) {
  ExecCommitted({"CREATE EXCEPTION E_CNTRCTPAY_TEST 'Запись запрещена'",
                 "CREATE TRIGGER CONTRACTPAY_TEST FOR CONTRACTPAY BEFORE UPDATE AS BEGIN "
                 "IF (NEW.CNTRCTPY_RSLT_CD = 0) THEN EXCEPTION E_CNTRCTPAY_TEST; END"});
  ASSERT_TRUE(Dm->OpenCntrctPayEdt(1));
  OnModal<TfrmPrmPrintCheck>([](TfrmPrmPrintCheck* d) { d->btnOk->click(); });
  EXPECT_FALSE(Dm->PrintCntrctPayCheck(true));
  EXPECT_TRUE(Boxes->Last().contains("Чек напечатан (смена 1, чек № 1), но результат печати не записан")) << Boxes->Last().toStdString();
  EXPECT_EQ(Value("SELECT CNTRCTPY_RSLT_CD FROM CONTRACTPAY WHERE CNTRCTPY_ID = 1").toInt(), -1);
  Boxes->Clear();
  EXPECT_FALSE(Dm->PrintCntrctPayCheck(true));
  EXPECT_TRUE(Boxes->Last().contains("Повторная печать невозможна")) << Boxes->Last().toStdString();
}

// A check the register refuses, whose result cannot be stored either, is
// not called printed.
TEST_F(CntrctPayPrintTest, RefusedCheckWithAnUnstoredResultIsNotCalledPrinted) {
  {
    // An open shift older than 24 hours; the question for the Z report is answered No.
    QFile f(Dir.filePath(QStringLiteral("crm.json")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("{\"ShiftOpen\": true, \"ShiftStart\": \"%1\", \"ShiftNumber\": 4}")
                .arg(QDateTime::currentDateTime().addDays(-2).toString(Qt::ISODate))
                .toUtf8());
  }
  // A payment never tried: the refusal's result is a change to store.
  ExecCommitted({"UPDATE CONTRACTPAY SET CNTRCTPY_RSLT_CD = NULL WHERE CNTRCTPY_ID = 1",
                 "CREATE EXCEPTION E_CNTRCTPAY_TEST 'Запись запрещена'",
                 "CREATE TRIGGER CONTRACTPAY_TEST FOR CONTRACTPAY BEFORE UPDATE AS BEGIN EXCEPTION E_CNTRCTPAY_TEST; END"});
  ASSERT_TRUE(Dm->OpenCntrctPayEdt(1));
  OnModal<TfrmPrmPrintCheck>([](TfrmPrmPrintCheck* d) { d->btnOk->click(); });
  // The library's own boxes (the question, then its refusal) answered No,
  // each answer waiting for a next box.
  struct TAnswerNo {
    std::shared_ptr<QStringList> Texts = std::make_shared<QStringList>();
    void operator()(QMessageBox* b) const {
      *Texts << b->text();
      b->done(QMessageBox::No);
      OnModal<QMessageBox>(*this);
    }
  } answer;
  OnModal<QMessageBox>(answer);
  EXPECT_FALSE(Dm->PrintCntrctPayCheck(true));
  EXPECT_EQ(EndModalWaiters(), 1);  // the wait for a box after the last one
  ASSERT_FALSE(answer.Texts->isEmpty());
  EXPECT_EQ(answer.Texts->front(), QStringLiteral("Смена превысила 24 часа! Создать Z-отчет?"));
  EXPECT_TRUE(Boxes->Last().startsWith("Чек не напечатан (код ошибки ")) << Boxes->Texts().join("\n").toStdString();
  EXPECT_FALSE(Boxes->Last().contains("Чек напечатан")) << Boxes->Last().toStdString();
  EXPECT_TRUE(VarIsClear(Value("SELECT CNTRCTPY_RSLT_CD FROM CONTRACTPAY WHERE CNTRCTPY_ID = 1")));
}

// Two cashiers on one payment: B prints and stores result 0 while A's
// question dialog is open; A's OK then finds the payment printed and the
// register prints nothing more.
TEST_F(CntrctPayPrintTest, TwoCashiersPrintOneCheckOnce) {
  TServerPair pair;
  ASSERT_TRUE(pair.Start(Db(), DbPath()));
  {
    TDtMdCntrct dmB(nullptr, pair.ObjB());
    ASSERT_TRUE(Dm->OpenCntrctPayEdt(1));
    ASSERT_TRUE(dmB.OpenCntrctPayEdt(1));
    bool printedB = false;
    OnModal<TfrmPrmPrintCheck>([&](TfrmPrmPrintCheck* a) {
      OnModal<TfrmPrmPrintCheck>([](TfrmPrmPrintCheck* b) { b->btnOk->click(); });
      printedB = dmB.PrintCntrctPayCheck(true);
      a->btnOk->click();
    });
    EXPECT_FALSE(Dm->PrintCntrctPayCheck(true));
    EXPECT_TRUE(printedB) << Boxes->Texts().join("\n").toStdString();
    ASSERT_EQ(Boxes->Texts().size(), 1) << Boxes->Texts().join("\n").toStdString();
    EXPECT_TRUE(Boxes->Last().endsWith("Чек уже пробит!")) << Boxes->Last().toStdString();
  }
  EXPECT_EQ(Value("SELECT CNTRCTPY_RSLT_CD || '|' || CNTRCTPY_CHECK_NMB FROM CONTRACTPAY WHERE CNTRCTPY_ID = 1").toString(),
            "0|1");
  QFile crm(Dir.filePath(QStringLiteral("crm.json")));
  ASSERT_TRUE(crm.open(QIODevice::ReadOnly));
  EXPECT_EQ(QJsonDocument::fromJson(crm.readAll()).object().value(QStringLiteral("ReceiptNumber")).toInt(), 1);
  pair.Stop();
}

// A payment whose row another workstation holds (its edit not yet ended):
// the print is refused with the busy text, nothing is printed or stored.
TEST_F(CntrctPayPrintTest, ABusyPaymentIsNotPrinted) {
  TServerPair pair;
  ASSERT_TRUE(pair.Start(Db(), DbPath()));
  {
    TIBTransaction trB;
    trB.SetDefaultDatabase(pair.B());
    trB.Params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait");
    trB.StartTransaction();
    TIBSQL editB;
    editB.SetDatabase(pair.B());
    editB.SetTransaction(&trB);
    // The row lock an edit's update takes (the engine's own, by a locking read:
    // the tests' keyed-row check refuses an update outside the change log).
    editB.SetSQL(QStringLiteral("SELECT CNTRCTPY_ID FROM CONTRACTPAY WHERE CNTRCTPY_ID = 1 WITH LOCK"));
    editB.ExecQuery();
    ASSERT_TRUE(Dm->OpenCntrctPayEdt(1));
    OnModal<TfrmPrmPrintCheck>([](TfrmPrmPrintCheck* d) { d->btnOk->click(); });
    EXPECT_FALSE(Dm->PrintCntrctPayCheck(true));
    ASSERT_EQ(Boxes->Texts().size(), 1) << Boxes->Texts().join("\n").toStdString();
    EXPECT_TRUE(Boxes->Last().contains("Платёж изменяется или печатается на другом рабочем месте"))
        << Boxes->Last().toStdString();
    trB.Rollback();
  }
  EXPECT_EQ(Value("SELECT CNTRCTPY_RSLT_CD || '|' || COALESCE(CNTRCTPY_CHECK_NMB, 0) FROM CONTRACTPAY WHERE CNTRCTPY_ID = 1")
                .toString(),
            "-1|0");
  QFile crm(Dir.filePath(QStringLiteral("crm.json")));
  if (crm.open(QIODevice::ReadOnly))
    EXPECT_EQ(QJsonDocument::fromJson(crm.readAll()).object().value(QStringLiteral("ReceiptNumber")).toInt(), 0);
  pair.Stop();
}

}  // namespace
