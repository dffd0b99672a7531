// The connection step of every register operation: device row, translation
// of the receipt's kinds, the checks made before the register is touched.
#include "FennickTest.h"
#include "PlugInPrm.h"

#include <gtest/gtest.h>

namespace {
const auto cXReport = [](IntfFennick& f) { return f.PrintXReport(); };
const auto cReceipt = [](IntfFennick& f) { return f.PrintCheck(); };
}  // namespace

class Connection : public FennickTest {};

TEST_F(Connection, CopiesTheDeviceTranslatesTheKindsAndDisconnects) {
  ScriptReceipt();
  // A second payment, of kind 2, joins the receipt's own one, so Payment(0) and Payment(1) both
  // have a kind to translate.
  Fills << [](TCashCheck& c) { c.AddPayment(2, 100); };
  ASSERT_TRUE(Run(cReceipt)) << Boxes->Texts().join(QLatin1Char('\n')).toStdString();
  // The receipt keeps the device row's codes, while the register gets values of its own: 1003 and
  // 9 here, COM3 and 115200 in the settings below.
  EXPECT_EQ(Check->Model, 57);
  EXPECT_EQ(Check->PortNumber, 1003);
  EXPECT_EQ(Check->BaudRate, 9);
  EXPECT_EQ(Check->AccessPassword.Get(), QStringLiteral("7"));
  EXPECT_EQ(Check->DefaultPassword.Get(), QStringLiteral("88"));
  EXPECT_TRUE(Check->UseAccessPassword);
  EXPECT_FALSE(Check->WriteLogFile);
  EXPECT_EQ(Check->MachineName.Get(), QStringLiteral("KASSA1"));
  EXPECT_EQ(Check->DeviceEnableTimeout, 5);
  // Translated kinds replace the ones given: receipt type 1 becomes 11 and payment kind 2 becomes
  // 1. The same numbers must reach the register as ReceiptType and PaymentType.
  EXPECT_EQ(Check->CheckTpId, 11);
  EXPECT_EQ(Check->Payment(0).PyModeId, 0);
  EXPECT_EQ(Check->Payment(1).PyModeId, 1);
  EXPECT_EQ(Port->Calls.mid(0, 5),
            (QStringList{QStringLiteral("Setting Model=500"), QStringLiteral("Setting Port=0"),
                         QStringLiteral("Setting ComFile=COM3"), QStringLiteral("Setting BaudRate=115200"),
                         QStringLiteral("Setting UserPassword=1")}));
  EXPECT_TRUE(Port->Only(QStringLiteral("Param")).contains(QStringLiteral("ReceiptType=11")));
  EXPECT_TRUE(Port->Only(QStringLiteral("Param")).contains(QStringLiteral("PaymentType=1")));
  EXPECT_EQ(Port->Only(QStringLiteral("Call")).last(), QStringLiteral("Close"));
  EXPECT_TRUE(Boxes->Boxes().empty());
}

TEST_F(Connection, WhatIsMissingFailsBeforeTheRegisterIsTouched) {
  // Sql alters the database before the run, and Translated tells whether the receipt's kinds were
  // already replaced when the check failed.
  struct Case {
    const char* Sql;
    int DriverVersion;
    QString Message;
    bool Translated;
  };
  // The rows also fix the order of the checks: the kinds are translated before the administrator's
  // password is looked at, so a missing password leaves them replaced. The last statement deletes
  // nothing and merely fills the column; what fails there is version 4.
  const Case cases[] = {
      {"DELETE FROM CRMDEV", 1, QStringLiteral("Не найдено устройство ККМ с кодом 1"), false},
      {"DELETE FROM CRMDEVPRM WHERE CRMDPRMTP_ID = 0", 1, QStringLiteral("Не найден параметр соответствия для типа чека"), false},
      {"DELETE FROM CRMDEVPRM WHERE CRMDPRMTP_ID = 1 AND CRMDPRM_ID_APP = 2", 2,
       QStringLiteral("Не найден параметр соответствия для способа оплаты"), false},
      {"UPDATE CRMDEV SET CRMD_ADMIN_PASSWORD = NULL", 3, QStringLiteral("Не задан пароль администратора ККМ"), true},
      {"UPDATE CRMDEV SET CRMD_ADMIN_PASSWORD = ''", 1, QStringLiteral("Не задан пароль администратора ККМ"), true},
      {"DELETE FROM RDB$DATABASE WHERE 1 = 0", 4, QStringLiteral("Неизвестная версия драйвера ККМ: 4"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Sql);
    // The statements are committed and would carry over into the next case, so the fixture is torn
    // down and built again by hand. The framework's own SetUp and TearDown stay paired around the
    // loop.
    TearDown();
    Fills.clear();
    SetUp();
    ExecCommitted({QLatin1String(c.Sql)});
    Prm.DriverVersion = c.DriverVersion;
    // Gives the third case a payment kind that has no match. Even an X report needs the receipt's
    // kinds translated. This c hides the case of the same name.
    Fills << [](TCashCheck& c) { c.AddPayment(2, 10); };
    EXPECT_FALSE(Run(cXReport));
    EXPECT_EQ(Boxes->Texts(), QStringList{c.Message});
    EXPECT_EQ(Boxes->Boxes()[0].Kind, TMsgKind::Error);
    EXPECT_TRUE(Port->Calls.isEmpty()) << Port->Calls.join(QLatin1Char(' ')).toStdString();
    // In the third case the receipt type does have a match, yet it stays 1 because the payment
    // kind has none.
    EXPECT_EQ(Check->CheckTpId, c.Translated ? 11 : 1);  // written only when every code was found
  }
}

TEST_F(Connection, ANullReceiptIsRefused) {
  NoCheck = true;
  EXPECT_FALSE(Run(cXReport));
  EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Не передан чек для операции ККМ")});
  EXPECT_TRUE(Port->Calls.isEmpty());
}

TEST_F(Connection, ChannelsAndAFailedOpen) {
  ExecCommitted({QStringLiteral("UPDATE CRMDEV SET CRMD_CONNECT_CHANNEL = 1")});
  EXPECT_TRUE(Run(cXReport));
  // Channel 1 takes no serial settings: the password follows the port directly, with no ComFile or
  // BaudRate between them.
  EXPECT_EQ(Port->Only(QStringLiteral("Setting")).mid(0, 3),
            (QStringList{QStringLiteral("Model=500"), QStringLiteral("Port=1"), QStringLiteral("UserPassword=1")}));

  Port->Calls.clear();
  ExecCommitted({QStringLiteral("UPDATE CRMDEV SET CRMD_CONNECT_CHANNEL = 2")});
  // The unsupported channel is noticed after the model is set but before anything is opened.
  EXPECT_FALSE(Run(cXReport));
  EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Не указан канал связи с ККМ!")});
  EXPECT_EQ(Port->Calls, QStringList{QStringLiteral("Setting Model=500")});  // nothing disconnected

  Boxes->Clear();
  ExecCommitted({QStringLiteral("UPDATE CRMDEV SET CRMD_CONNECT_CHANNEL = 0")});
  // A failed open must not be followed by Close, as there is no connection to end.
  Port->OpensOk = false;
  Port->ErrorText = QStringLiteral("Нет связи");
  EXPECT_FALSE(Run(cXReport));
  EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Нет связи")});
  EXPECT_FALSE(Port->Only(QStringLiteral("Call")).contains(QStringLiteral("Close")));
}

TEST_F(Connection, WithoutARegisterEveryOperationSaysItIsUnavailable) {
  SetCrmPort10Maker({});
  // Unset for the whole process, not just this test, so that a value from the environment cannot
  // change the outcome here.
  qunsetenv("CORVINA_CRM_EMULATOR");
  const QString unavailable = QStringLiteral(
      "Драйвер ККМ недоступен: подключение к фискальному регистратору в этой сборке не поддерживается");
  for (int version : {1, 2, 3}) {
    Prm.DriverVersion = version;
    Boxes->Clear();
    EXPECT_FALSE(Run(cXReport));
    EXPECT_FALSE(Run([](IntfFennick& f) { return f.CloseShift(); }));
    EXPECT_FALSE(Run(cReceipt));
    EXPECT_FALSE(Run([](IntfFennick& f) { return f.PrintCheckByFDNmb(); }));
    QStringList expected;
    for (int i = 0; i < 4; ++i) expected << unavailable;
    // Boxes collects over the four runs, so four equal texts mean one box per operation.
    EXPECT_EQ(Boxes->Texts(), expected);
  }
}
