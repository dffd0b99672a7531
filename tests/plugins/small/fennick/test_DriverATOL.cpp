// The version-8 driver through the interface object, against the
// recording port.
#include "CheckView.h"
#include "FennickTest.h"
#include "PlugInPrm.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
const auto cReceipt = [](IntfFennick& f) { return f.PrintCheck(); };
QString Joined(const QStringList& l) { return l.join(QLatin1Char(' ')); }
}  // namespace

// Driver version 0 selects the version-8 driver. The tests script the register's answers in Port,
// run an operation and compare the logged calls, the boxes and the receipt.
class Atol8 : public FennickTest {
protected:
  void SetUp() override {
    FennickTest::SetUp();
    Prm.DriverVersion = 0;
  }
  // A receipt of two lines (VAT 4 and 7) on an open shift; the receipt is
  // open after it is opened and closed at the end.
  void Script8() {
    // The arguments after the name are VAT, quantity and price, so the lines come to 1 * 500 + 2 *
    // 150 = 800, which the payment covers exactly.
    Fills << [](TCashCheck& c) {
      c.AddItem(QStringLiteral("Прием"), 4, 1, 500);
      c.AddItem(QStringLiteral("Анализ"), 7, 2, 150);
      c.AddPayment(1, 800);
    };
    Port->Reads[QStringLiteral("SessionOpened")] = {true};
    Port->Reads[QStringLiteral("SessionExceedLimit")] = {false};
    // Tests that break off in the middle replace this with {0, 1}: the last answer repeats, so the
    // receipt still reads as open when the driver decides whether to cancel it.
    Port->Reads[QStringLiteral("CheckState")] = {0, 1, 0};
    Port->Reads[QStringLiteral("CheckPaperPresent")] = {true};
  }
};

TEST_F(Atol8, ReceiptTranslatesVatAndGoesInOrder) {
  Script8();
  Port->Reads[QStringLiteral("CheckNumber")] = {41};
  Port->Reads[QStringLiteral("Session")] = {6};
  Port->Reads[QStringLiteral("SerialNumber")] = {QStringLiteral("00106700001")};
  Port->Reads[QStringLiteral("Year")] = {2026};
  Port->Reads[QStringLiteral("Month")] = {3};
  Port->Reads[QStringLiteral("Day")] = {5};
  ASSERT_TRUE(Run(cReceipt)) << Joined(Boxes->Texts()).toStdString();
  const QStringList props = Port->Only(QStringLiteral("Prop"));
  // The filter keeps the order of the lines: VAT 4 becomes 3 and VAT 7 becomes 1 through the
  // fixture's CRMDEVPRM rows.
  EXPECT_EQ(props.filter(QStringLiteral("TaxTypeNumber")),
            (QStringList{QStringLiteral("TaxTypeNumber=3"), QStringLiteral("TaxTypeNumber=1")}));
  EXPECT_TRUE(props.contains(QStringLiteral("CheckType=11")));
  EXPECT_TRUE(props.contains(QStringLiteral("TypeClose=0")));  // one payment: only the close type
  EXPECT_TRUE(props.contains(QStringLiteral("PortNumber=1003")));
  EXPECT_TRUE(props.contains(QStringLiteral("DeviceEnableTimeout=5")));
  EXPECT_EQ(Port->Only(QStringLiteral("Call")),
            (QStringList{"GetStatus", "EnableWithWait", "GetStatus",                        // connect
                         "SetMode", "OpenCheck", "GetStatus", "GetStatus", "Registration",   // receipt
                         "GetStatus", "Registration", "GetStatus", "CloseCheck", "ResetMode", "GetStatus",
                         "ResetMode", "Beep"}));                                            // disconnect
  EXPECT_EQ(Check->CheckNmb, 41);
  // The register answers 6 for Session and the receipt gets 7: the driver adds one.
  EXPECT_EQ(Check->SessionNmb, 7);
  EXPECT_EQ(Check->ErrCd, 0);
  EXPECT_EQ(Check->ResultCd, 0);
  // After a success ErrText carries the register's serial number, not an error.
  EXPECT_EQ(Check->ErrText.Get(), QStringLiteral("00106700001"));
  EXPECT_EQ(Check->CheckDt, DateToPrm(QDate(2026, 3, 5)));
}

TEST_F(Atol8, TwoPaymentsAreSentEachWithItsSum) {
  Script8();
  // Fills run in order, so this becomes the second payment, after the 800 of Script8.
  Fills << [](TCashCheck& c) { c.AddPayment(2, 0.5); };
  ASSERT_TRUE(Run(cReceipt)) << Joined(Boxes->Texts()).toStdString();
  const QStringList calls = Port->Calls;
  const int first = calls.indexOf(QStringLiteral("Prop Summ=800"));
  // Stops here if the sum was never sent, since the position would be -1 and the comparison below
  // would mean nothing.
  ASSERT_GE(first, 0);
  EXPECT_EQ(calls.mid(first, 6), (QStringList{"Prop Summ=800", "Prop TypeClose=0", "Call Payment", "Prop Summ=0.5",
                                               "Prop TypeClose=1", "Call Payment"}));
}

TEST_F(Atol8, AMissingVatRowStopsBeforeTheRegister) {
  Script8();
  // VAT 9 has no translation row. The two lines before it can be translated, yet the log shows no
  // connection, so the whole receipt is translated before the register is touched.
  Fills << [](TCashCheck& c) { c.AddItem(QStringLiteral("Справка"), 9, 1, 10); };
  EXPECT_FALSE(Run(cReceipt));
  EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Не найден параметр соответствия для НДС")});
  EXPECT_EQ(Port->Calls, QStringList{QStringLiteral("Prop TestMode=false")});  // set when the driver is made
}

TEST_F(Atol8, StepFailuresNameTheStepAndCancelTheOpenReceipt) {
  struct Case {
    const char* Method;
    int Result;
    QList<QVariant> CheckState;
    int CancelResult;
    QString Message;
  };
  const QString ok = QStringLiteral("\rЧек успешно отменен! После устранения ошибки повторите печать заново.");
  // With CheckState {0} no receipt is open and the message names the step alone; with {0, 1} it is
  // open after the failure, so a cancel is tried and its outcome added. Connection errors -6 and
  // -12 also report the bad parameter, 17 and its name, while -3 does not.
  const Case cases[] = {
      {"EnableWithWait", -6, {0}, 0,
       QStringLiteral("Подключение к ККМ с ожиданием подключения (Код ошибки: -6, Ошибка связи; Параметры: 17, Цена)!")},
      {"EnableWithWait", -12, {0}, 0,
       QStringLiteral("Подключение к ККМ с ожиданием подключения (Код ошибки: -12, Ошибка связи; Параметры: 17, Цена)!")},
      {"EnableWithWait", -3, {0}, 0,
       QStringLiteral("Подключение к ККМ с ожиданием подключения (Код ошибки: -3, Ошибка связи)!")},
      {"Registration", 5, {0, 1}, 0, QStringLiteral("Ошибка: 5,  Регистрация продажи 'Прием'") + ok},
      {"Registration", 5, {0, 1}, 8,
       QStringLiteral("Ошибка: 5,  Регистрация продажи 'Прием'\rОтменить чек не удалось!")},
      {"CloseCheck", 4, {0, 1}, 0, QStringLiteral("Закрытие чека (Код ошибки: 4, Ошибка связи)!") + ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Method);
    // Script8 appends to Fills, so without this the second case would print four lines instead of
    // two.
    Fills.clear();
    Script8();
    Port->Calls.clear();
    // Drops the failure scripted for the case before, which would otherwise repeat in this one.
    Port->Results.clear();
    Port->Results[QLatin1String(c.Method)] = {c.Result};
    Port->Results[QStringLiteral("CancelCheck")] = {c.CancelResult};
    // Has to come after Script8, which sets its own CheckState.
    Port->Reads[QStringLiteral("CheckState")] = c.CheckState;
    Boxes->Clear();
    EXPECT_FALSE(Run(cReceipt));
    ASSERT_FALSE(Boxes->Boxes().empty());
    EXPECT_EQ(Boxes->Texts().first(), c.Message);
  }
}

TEST_F(Atol8, NoPaperCancelsTheReceipt) {
  Script8();
  Port->Reads[QStringLiteral("CheckPaperPresent")] = {false};
  // The receipt is already open when the missing paper is noticed, so it is cancelled and never
  // closed. The reason and the outcome of the cancel share one box.
  Port->Reads[QStringLiteral("CheckState")] = {0, 1};
  EXPECT_FALSE(Run(cReceipt));
  EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Нет чековой ленты\rЧек успешно отменен! После устранения ошибки "
                                                       "повторите печать заново.")});
  EXPECT_FALSE(Port->Calls.contains(QStringLiteral("Call CloseCheck")));
  EXPECT_TRUE(Port->Calls.contains(QStringLiteral("Call CancelCheck")));
}

TEST_F(Atol8, TestModeFillsTheViewAndLeavesTheReceiptOpen) {
  Prm.TestMode = true;
  Script8();
  // Even with the shift closed, test mode must not open one; the check on OpenSession below
  // depends on this answer.
  Port->Reads[QStringLiteral("SessionOpened")] = {false};
  // The view shows what the register reads back for each line, so the expected text comes from
  // these answers: 150.00 * 2.00 = 300.00.
  Port->Reads[QStringLiteral("Name")] = {QStringLiteral("Прием"), QStringLiteral("Анализ")};
  Port->Reads[QStringLiteral("Price")] = {500.0, 150.0};
  Port->Reads[QStringLiteral("Quantity")] = {1.0, 2.0};
  QString shown;
  QString caption;
  // Run blocks while the dialog is open, so the timer is set beforehand and fires in the dialog's
  // own event loop. It copies the texts and rejects the dialog, which lets Run return. The locals
  // captured by reference outlive the call.
  QTimer::singleShot(0, [&] {
    if (auto* view = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      caption = view->windowTitle();
      shown = view->findChild<QPlainTextEdit*>(QStringLiteral("memCheckView"))->toPlainText();
      view->reject();
    }
  });
  ASSERT_TRUE(Run(cReceipt)) << Joined(Boxes->Texts()).toStdString();
  EXPECT_EQ(caption, QStringLiteral("Просмотр чека (тестовый режим)"));
  EXPECT_EQ(shown, QStringLiteral("Прием 500.00 * 1.00 = 500.00\nАнализ 150.00 * 2.00 = 300.00"));
  const QStringList calls = Port->Only(QStringLiteral("Call"));
  EXPECT_FALSE(calls.contains(QStringLiteral("CloseCheck")));
  EXPECT_FALSE(calls.contains(QStringLiteral("OpenSession")));
  EXPECT_TRUE(Port->Calls.contains(QStringLiteral("Prop TestMode=true")));
}

TEST_F(Atol8, ReportsOnAClosedShiftOnlyTellAndCountAsDone) {
  // Z and X report on a closed shift: one information box, success, nothing printed.
  const std::pair<const char*, std::function<bool(IntfFennick&)>> reports[] = {
      {"Z", [](IntfFennick& f) { return f.CloseShift(); }},
      {"X", [](IntfFennick& f) { return f.PrintXReport(); }},
  };
  for (const auto& [name, report] : reports) {
    SCOPED_TRACE(name);
    Boxes->Clear();
    // Without this the second report would be judged on the calls of the first as well.
    Port->Calls.clear();
    Port->Reads[QStringLiteral("SessionOpened")] = {false};
    EXPECT_TRUE(Run(report));
    ASSERT_EQ(Boxes->Boxes().size(), 1u);
    EXPECT_EQ(Boxes->Boxes()[0].Kind, TMsgKind::Info);
    EXPECT_EQ(Boxes->Last(), QStringLiteral("Смена еще не открыта!"));
    EXPECT_FALSE(Port->Calls.contains(QStringLiteral("Call Report")));
  }
}

TEST_F(Atol8, ReportsNeedAnOpenShiftAndThereIsNoReprint) {

  Port->Reads[QStringLiteral("SessionOpened")] = {true};
  Port->Calls.clear();
  EXPECT_TRUE(Run([](IntfFennick& f) { return f.CloseShift(); }));
  // Compared as one block because the order counts: the system administrator's password from the
  // device row and the mode are set before SetMode, and the report type before Report.
  EXPECT_EQ(Port->Calls.mid(Port->Calls.indexOf(QStringLiteral("Prop Password=SYS")), 5),
            (QStringList{"Prop Password=SYS", "Prop Mode=3", "Call SetMode", "Prop ReportType=1", "Call Report"}));

  Boxes->Clear();
  Port->Calls.clear();
  // An overdue shift would raise a question in a receipt; the reprint is refused before the shift
  // is looked at, so the log holds only the line from making the driver.
  Port->Reads[QStringLiteral("SessionExceedLimit")] = {true};
  EXPECT_FALSE(Run([](IntfFennick& f) { return f.PrintCheckByFDNmb(); }));
  EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Для драйвера АТОЛ v8 эта функция не реализована!")});
  EXPECT_EQ(Port->Calls, QStringList{QStringLiteral("Prop TestMode=false")});
}

TEST_F(Atol8, TheShiftStep) {
  // Older than 24 hours: No stops, Yes prints the Z report and goes on without opening the shift.
  Script8();
  Port->Reads[QStringLiteral("SessionExceedLimit")] = {true};
  // The recorder answers the question with No, and the refusal gets a box of its own.
  Boxes->SetAnswer(false);
  EXPECT_FALSE(Run(cReceipt));
  EXPECT_EQ(Boxes->Texts(), (QStringList{QStringLiteral("Смена превысила 24 часа! Создать Z-отчет?"),
                                         QStringLiteral("Отказ от дальнейших действий")}));
  Boxes->SetAnswer(true);
  Port->Calls.clear();
  ASSERT_TRUE(Run(cReceipt)) << Joined(Boxes->Texts()).toStdString();
  const QStringList calls = Port->Only(QStringLiteral("Call"));
  EXPECT_LT(calls.indexOf(QStringLiteral("Report")), calls.indexOf(QStringLiteral("OpenCheck")));
  EXPECT_FALSE(calls.contains(QStringLiteral("OpenSession")));

  // A closed shift is opened with the cashier's tags; -12 from the register counts as opened.
  Port->Calls.clear();
  Port->Reads[QStringLiteral("SessionOpened")] = {false};
  // The same code -12 fails the operation when it comes from EnableWithWait; here the receipt must
  // go through.
  Port->Results[QStringLiteral("OpenSession")] = {-12};
  // Added to the fills of Script8, so the receipt keeps its two lines and its payment.
  Fills << [](TCashCheck& c) {
    c.SetPaymasterFromCRM(false);
    c.SetCashierName(QStringLiteral("Петрова"));
  };
  ASSERT_TRUE(Run(cReceipt)) << Joined(Boxes->Texts()).toStdString();
  const QStringList all = Port->Calls;
  const int open = all.indexOf(QStringLiteral("Call OpenSession"));
  ASSERT_GE(open, 0);
  // No taxpayer number: only the name is written.
  EXPECT_EQ(all.mid(open - 6, 7), (QStringList{"Prop Password=1", "Prop Mode=1", "Call SetMode", "Prop AttrNumber=1021",
                                               "Prop AttrValue=Петрова", "Call WriteAttribute", "Call OpenSession"}));
}
