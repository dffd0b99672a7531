// The paid-services desk: three patients' paid contracts entered through
// the contract editor, each paid through the payment editor and its check
// printed through the cash-register library over its emulated register;
// the contract list then shows as paid what the checks took. The third is
// the charge canary's (ChargeCanary.h): two services at 99.99 of the
// variant at coefficient 1.5; no window, print or receipt on the way shows a
// charge that was not rounded per item.
#include "ClinicMonth.h"

#include "AppDef.h"
#include "AppProc.h"
#include "ChargeCanary.h"
#include "CRMPrm.h"
#include "ClientDataSet.h"
#include "Cntrct.h"
#include "CntrctEdt.h"
#include "ContractForms.h"
#include "MnCorvina.h"
#include "CntrctPayEdt.h"
#include "DMCntrct.h"
#include "DTools2Text.h"
#include "DllProc.h"
#include "FieldAccess.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "PlugInLaunch.h"
#include "PrmPrintCheck.h"
#include "RepRecorder.h"
#include "RepReport.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A paid contract: the patient, the services with their quantities, the
// payment variant chosen and its coefficient, and the services' paid price
// (cashier.sql: 1000, the canary's two at 99.99).
struct TPaidContract {
  int Patient;
  std::vector<std::pair<const char*, int>> Items;
  const char* PayKind;
  double Cf, Price;
};
const TPaidContract cContracts[] = {
    {3, {{"1.100", 1}, {"1.101", 1}}, "1, Полная", 1, 1000},
    {12, {{"1.102", 3}}, "1, Полная", 1, 1000},
    {5, {{"1.103", 1}, {"1.104", 1}}, "2, Повышенная", chargecanary::cCf, chargecanary::cPrice}};
constexpr int cPaid = 3;
}  // namespace

TEST_F(ClinicMonthTest, CashierTakesThePaymentsOfThreePaidContracts) {
  AdministratorSetsUpTheClinic();
  RunClinicScript(Db(), QStringLiteral("cashier.sql"));
  // The clinic user is the cashier, with register password 30: the
  // administrator's setting.
  ExecCommittedOn(OpenConnection().get(),
                  {QStringLiteral("UPDATE OR INSERT INTO USGRANT (USER_ID, USER_NAME, USER_DESCR) VALUES (1, '%1', "
                                  "'Кассир') MATCHING (USER_NAME)").arg(gPrivVar->UserName),
                   QStringLiteral("INSERT INTO USGRCRM (USER_ID, CRM_PASSWORD) SELECT USER_ID, '30' FROM USGRANT "
                                  "WHERE USER_NAME = '%1'").arg(gPrivVar->UserName)});
  RegistrarsRegisterThePatients();
  QTemporaryDir dir;
  SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
  qputenv("CORVINA_CRM_EMULATOR", QFile::encodeName(dir.filePath(QStringLiteral("crm.json"))));
  const TCRMPrm savedCrm = gCRMPrm;
  gCRMPrm.DriverVersion = 1;
  gCRMPrm.CRMDevId = 3;
  const auto restore = qScopeGuard([&] {
    gCRMPrm = savedCrm;
    qunsetenv("CORVINA_CRM_EMULATOR");
    for (void*& h : gPlugInHandles) DllFree(h);
    SetPlugInDir(QString());
  });
  MsgRecorder boxes;
  TDtMdCntrct dm(nullptr, DtMdObj());
  double paidTotal = 0;
  QStringList canary;  // the canary's wrong figures found, with their places
  for (const TPaidContract& c : cContracts) {
    SCOPED_TRACE(c.Patient);
    // The contract with its services, through the editor.
    bool saved = false;
    OnModal<TfrmCntrctEdt>([&](TfrmCntrctEdt* w) {
      w->edPodrCd->setText(QStringLiteral("01"));
      emit w->edPodrCd->editingFinished();
      // The paid price list.
      const int tpp = w->cmbBxTpp->findText(QStringLiteral("3, Платно"));
      ASSERT_GE(tpp, 0);
      w->cmbBxTpp->setCurrentIndex(tpp);
      emit w->cmbBxTpp->activated(tpp);
      const int kind = w->cmbBxPKnd->findText(QString::fromUtf8(c.PayKind));
      ASSERT_GE(kind, 0);
      w->cmbBxPKnd->setCurrentIndex(kind);
      emit w->cmbBxPKnd->activated(kind);
      TDataSet* itm = w->DtMd()->IBqryCntrctItmEdt;
      for (const auto& [usl, qtty] : c.Items) {
        itm->Append();
        Fld(itm, "CNTRCTANNX_NMB")->SetValue(1);
        Fld(itm, "USL_CD_JOIN")->SetAsString(QString::fromLatin1(usl));
        Fld(itm, "CNTRCTITM_QTTY")->SetValue(qtty);
        itm->Post();
      }
      canary << chargecanary::HitsInWindow(QStringLiteral("contract editor"), w);
      w->btnOk->click();
      saved = !w->isVisible();
      if (!saved) w->reject();
    });
    ASSERT_EQ(ExecCntrctEdt(DtMdObj(), &dm, -1, 0, FPrsCd.value(c.Patient), cPaid, VarNull()), 1)
        << boxes.Texts().join("\n").toStdString();
    ASSERT_TRUE(saved);
    const QString cntrct = Value(QStringLiteral("SELECT MAX(CNTRCT_ID) FROM CONTRACT WHERE PRS_ID = %1").arg(FPrsCd.value(c.Patient)));
    const int annx = Value(QStringLiteral("SELECT CNTRCTANNX_ID FROM CONTRACTANNX WHERE CNTRCT_ID = %1").arg(cntrct)).toInt();
    double sum = 0;
    for (const auto& item : c.Items) sum += ItemCharge(c.Price, item.second, TPayCf(QVariant(c.Cf)));
    // The payment of the whole annex: its composition formed, paid in one part.
    dm.SetPayAnnxId(annx);
    ASSERT_TRUE(dm.OpenCntrctPayEdt(-1));
    dm.IBqryCntrctPayEdt->Insert();
    Fld(dm.IBqryCntrctPayEdt, "CHECKTP_ID")->SetValue(1);
    {
      TfrmCntrctPayEdt pay;
      pay.SetDtMdObj(DtMdObj());
      pay.SetDtMdCntrct(&dm);
      pay.SetEdtMode(0);
      pay.show();
      pay.btnItmCreate->click();
      EXPECT_EQ(pay.edSmUsl->text().toDouble(), sum);
      canary << chargecanary::HitsInWindow(QStringLiteral("payment editor"), &pay);
      // Paid in cash, the whole rest.
      OnModal<TfrmCntrctPaySmEdt>([](TfrmCntrctPaySmEdt* d) {
        d->cmbBxPyMode->setCurrentIndex(1);
        d->btnOk->click();
      });
      pay.btnSmIns->click();
      // The patient hands over 500 more than due and gets it back.
      pay.edSmCash->setFocus();
      pay.edSmCash->setText(QString::number(sum + 500));
      emit pay.edSmCash->editingFinished();
      EXPECT_EQ(pay.edSmDeliv->text().toDouble(), 500);
      canary << chargecanary::HitsInWindow(QStringLiteral("payment editor, paid"), &pay);
      pay.btnOk->click();
      ASSERT_EQ(pay.result(), QDialog::Accepted) << boxes.Texts().join("\n").toStdString();
    }
    // Its check through the cash register.
    const int payId = Value(QStringLiteral("SELECT MAX(CNTRCTPY_ID) FROM CONTRACTPAY WHERE CNTRCTANNX_ID = %1").arg(annx)).toInt();
    ASSERT_TRUE(dm.OpenCntrctPayEdt(payId));
    OnModal<TfrmPrmPrintCheck>([](TfrmPrmPrintCheck* d) { d->btnOk->click(); });
    ASSERT_TRUE(dm.PrintCntrctPayCheck(true)) << boxes.Texts().join("\n").toStdString();
    EXPECT_EQ(Value(QStringLiteral("SELECT CNTRCTPY_RSLT_CD FROM CONTRACTPAY WHERE CNTRCTPY_ID = %1").arg(payId)), "0");
    paidTotal += sum;
  }
  // The emulated register's receipts.
  {
    QFile f(dir.filePath(QStringLiteral("crm.json")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString receipts = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(receipts.contains(QStringLiteral("149.99 * 1.00 = 149.99"))) << receipts.toStdString();
    canary << chargecanary::Hits(QStringLiteral("receipts of the register"), receipts);
  }
  const QVariant canaryId = Value(QStringLiteral("SELECT MAX(CNTRCT_ID) FROM CONTRACT WHERE PRS_ID = %1").arg(FPrsCd.value(5)));
  {
    SetReportDir(qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/Report/"));
    QStringList printed;
    const TRepShowHandler oldShow = RepSetShowHandler([&printed](TfrxReport& report) {
      for (const TRepPreparedPage& page : report.PreparedPages())
        for (const TRepPreparedObj& o : page.Objects) printed << o.PlainText();
    });
    const auto restoreReports = qScopeGuard([&] {
      RepSetShowHandler(oldShow);
      SetReportDir(QString());
    });
    // The contract, its annex and the annex's act, as the document print
    // makes them, and the contract's balance.
    const int canaryAnnx =
        Value(QStringLiteral("SELECT MIN(CNTRCTANNX_ID) FROM CONTRACTANNX WHERE CNTRCT_ID = %1").arg(canaryId.toInt())).toInt();
    TDtMdCntrct prn(nullptr, DtMdObj());
    EXPECT_TRUE(prn.PrintCntrct(canaryId.toInt(), false, true, -1, true)) << boxes.Texts().join("\n").toStdString();
    for (const char* form : {"ContractAnnx.fr3", "ContractAct.fr3"})
      EXPECT_TRUE(prn.PrintCntrctAnnx(QLatin1String(form), canaryAnnx, true, -1, true, false))
          << form << boxes.Texts().join("\n").toStdString();
    EXPECT_TRUE(prn.PrintCntrctBalance(canaryId.toInt(), true)) << boxes.Texts().join("\n").toStdString();
    EXPECT_FALSE(printed.isEmpty()) << boxes.Texts().join("\n").toStdString();
    EXPECT_TRUE(printed.join('\n').contains(QStringLiteral("299"))) << printed.join('\n').toStdString();
    for (const QString& text : printed) canary << chargecanary::Hits(QStringLiteral("contract prints"), text);
  }
  // The contract journal from the main menu ("Файл|Журнал договоров"): its
  // parameter dialog (the report library) on the month confirmed, the paid
  // contracts of the month listed; each paid what its check took, in all
  // what the checks took.
  RegisterContractForms();
  gPrivVar->CntrctDtBeg = QDate(2024, 3, 1);
  gPrivVar->CntrctDtEnd = QDate(2024, 3, 31);
  gPrivVar->CntrctTpId = cPaid;
  TClinicMainWindow main(DbPath(), DtMdObj());
  OnModal<QDialog>([](QDialog* d) {
    if (auto* ok = d->findChild<QPushButton*>(QStringLiteral("btnOk"))) ok->click();
    if (d->isVisible()) d->reject();
  });
  main.Run("Файл|Журнал договоров");
  auto* journal = qobject_cast<TfrmCntrct*>(main.Window()->FrmCntrct.data());
  ASSERT_NE(journal, nullptr);
  const auto closeJournal = qScopeGuard([&] { delete journal; });
  EXPECT_TRUE(journal->isVisible()) << boxes.Texts().join("\n").toStdString();
  EXPECT_EQ(journal->windowTitle(), QStringLiteral("Журнал договоров за период: 01.03.2024 - 31.03.2024"));
  EXPECT_EQ(journal->cmbBxCntrctTp->currentText(), QStringLiteral("3, С физическим лицом"));
  TClientDataSet* list = journal->DtMd()->mtEhCntrct;
  // The list, and the canary contract's items, payments and prints from it.
  canary << chargecanary::HitsInWindow(QStringLiteral("contract journal"), journal);
  ASSERT_TRUE(list->Locate(QStringLiteral("CNTRCT_ID"), canaryId));
  QApplication::processEvents();
  canary << chargecanary::HitsInWindow(QStringLiteral("contract journal, the canary's contract"), journal);
  EXPECT_TRUE(canary.isEmpty()) << "charges not rounded per item:\n  " << canary.join(QStringLiteral("\n  ")).toStdString();
  QStringList listed, paid;
  for (list->First(); !list->Eof(); list->Next())
    listed << QStringLiteral("%1,%2,%3").arg(Fld(list, "CNTRCT_ID")->AsInteger()).arg(Fld(list, "CNTRCT_SM")->AsFloat()).arg(Fld(list, "CNTRCT_SM_DB")->AsFloat());
  listed.sort();
  for (const QString& r : Rows("SELECT A.CNTRCT_ID, SUM(ITEM_CHARGE(I.CNTRCTITM_PRICE, I.CNTRCTITM_QTTY, K.PKND_CF)), "
                               "(SELECT SUM(S.CNTRCTPYSI_SM) FROM "
                               "CONTRACTPAY P JOIN CONTRACTANNX A2 ON A2.CNTRCTANNX_ID = P.CNTRCTANNX_ID JOIN CONTRACTPAYSMITM S "
                               "ON S.CNTRCTPY_ID = P.CNTRCTPY_ID WHERE A2.CNTRCT_ID = A.CNTRCT_ID AND P.CNTRCTPY_RSLT_CD = 0) "
                               "FROM CONTRACTANNX A JOIN CONTRACTITM I ON I.CNTRCTANNX_ID = A.CNTRCTANNX_ID JOIN CONTRACT C ON "
                               "C.CNTRCT_ID = A.CNTRCT_ID LEFT JOIN PAYKIND K ON K.PKND_ID = C.PKND_ID GROUP BY 1 ORDER BY 1"))
    paid << QStringLiteral("%1,%2,%3").arg(r.section(',', 0, 0)).arg(r.section(',', 1, 1).toDouble()).arg(r.section(',', 2, 2).toDouble());
  paid.sort();
  EXPECT_EQ(listed, paid);
  EXPECT_EQ(Value("SELECT CAST(SUM(CNTRCTPYSI_SM) AS VARCHAR(20)) FROM CONTRACTPAYSMITM").trimmed(),
            QString::number(paidTotal, 'f', 2));
}
