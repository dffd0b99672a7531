// The version-10 drivers through the interface object, against the
// recording port.
#include "CrmDriver.h"
#include "FennickTest.h"
#include "PlugInPrm.h"

#include <gtest/gtest.h>

namespace {
const auto cZReport = [](IntfFennick& f) { return f.CloseShift(); };
const auto cXReport = [](IntfFennick& f) { return f.PrintXReport(); };
const auto cReceipt = [](IntfFennick& f) { return f.PrintCheck(); };
const auto cStat = [](IntfFennick& f) { return f.ShowOFDStat(); };
// Flattens a list to one line for the message of a failed check.
QString Joined(const QStringList& l) { return l.join(QLatin1Char(' ')); }
}  // namespace

class Atol10 : public FennickTest {};

TEST_F(Atol10, VatKindsPerBuildFailBeforeTheReceiptIsOpened) {
  // Fails is indexed by DriverVersion - 1, so its three answers stand for versions 1, 2 and 3.
  struct Case {
    int VatKind;
    bool Fails[3];  // builds 10.9.5.0, 10.10.7.0, 10.10.8.0
  };
  // Support widens with the version: kind 9 is refused by version 1 alone, 13 by versions 1 and 2,
  // while 3, 6 and 15 are refused by all three and 1 passes in all three.
  const Case cases[] = {{1, {false, false, false}}, {3, {true, true, true}},  {6, {true, true, true}},
                        {9, {true, false, false}},  {12, {true, false, false}}, {13, {true, true, false}},
                        {14, {true, true, false}},  {15, {true, true, true}}};
  for (const Case& c : cases)
    for (int build = 0; build < 3; ++build) {
      SCOPED_TRACE(testing::Message() << "VAT kind " << c.VatKind << ", driver " << build + 1);
      // The cases share one fixture, so the trace, the boxes and the fills of the case before must
      // go first; a fill left over would add its item, with its VAT kind, to this receipt as well.
      Port->Calls.clear();
      Boxes->Clear();
      Fills.clear();
      ScriptReceipt();
      // The captured reference stays valid because c is an element of cases, which lives to the
      // end of the test.
      Fills << [&c](TCashCheck& check) { check.AddItem(QStringLiteral("Анализ"), std::int16_t(c.VatKind), 1, 10); };
      Prm.DriverVersion = build + 1;
      EXPECT_EQ(Run(cReceipt), !c.Fails[build]);
      const QStringList calls = Port->Only(QStringLiteral("Call"));
      if (c.Fails[build]) {
        // The refusal is one box and comes before OpenReceipt, so there is no receipt to cancel,
        // yet the connection was already made and must still be closed.
        EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Не определен номер налоговой ставки!")});
        EXPECT_FALSE(calls.contains(QStringLiteral("OpenReceipt"))) << Joined(calls).toStdString();
        EXPECT_EQ(calls.last(), QStringLiteral("Close"));
      } else {
        EXPECT_TRUE(Boxes->Boxes().empty()) << Joined(Boxes->Texts()).toStdString();
      }
    }
}

TEST_F(Atol10, ReceiptGoesInThePartsOrderAndWritesTheResultsBack) {
  ScriptReceipt();
  Fills << [](TCashCheck& c) {
    // The receipt already brings one item and this adds a second, hence two Registration calls
    // below. The stray spaces are there for the name check further down.
    c.AddItem(QStringLiteral("  Общий   анализ  крови "), 7, 2, 150.5);
    c.SetPaymasterFromCRM(false);
    c.SetCashierName(QStringLiteral("Иванова А.А."));
    c.SetCashierInn(QStringLiteral("123456789012"));
    c.SetCustomerContact(QStringLiteral("a@b.ru"));
  };
  // Values the port answers when the driver reads them; the shift and receipt numbers come back in
  // SessionNmb and CheckNmb at the end.
  Port->Reads[QStringLiteral("ShiftNumber")] = {12};
  Port->Reads[QStringLiteral("ReceiptNumber")] = {34};
  Port->Reads[QStringLiteral("ReceiptType")] = {0};
  ASSERT_TRUE(Run(cReceipt)) << Joined(Boxes->Texts()).toStdString();
  const QStringList calls = Port->Calls;
  const int open = calls.indexOf(QStringLiteral("Call OpenReceipt"));
  // indexOf gives -1 for a missing call, and the slices below are counted from this position, so
  // the test stops here if the receipt was not opened.
  ASSERT_GT(open, 0);
  // Six entries before the opening and the opening itself: with open at 20 the slice runs from 14
  // to 20. The cashier's two tags must precede OperatorLogin, and the customer's contact must
  // follow the receipt type but precede OpenReceipt.
  EXPECT_EQ(calls.mid(open - 6, 7),
            (QStringList{QStringLiteral("Tag 1021=Иванова А.А."), QStringLiteral("Tag 1203=123456789012"),
                         QStringLiteral("Call OperatorLogin"), QStringLiteral("Param ReceiptType=11"),
                         QStringLiteral("Param ReceiptElectronically=false"), QStringLiteral("Tag 1008=a@b.ru"),
                         QStringLiteral("Call OpenReceipt")}));
  EXPECT_EQ(calls.mid(open + 1, 2), (QStringList{QStringLiteral("Tag 1212=4"), QStringLiteral("Tag 1214=1")}));
  EXPECT_TRUE(calls.contains(QStringLiteral("Param CommodityName=Общий\rанализ\rкрови")));
  // Only drops the leading kind word, so these are bare call names, and mid without a length takes
  // the rest of the run.
  EXPECT_EQ(Port->Only(QStringLiteral("Call")).mid(Port->Only(QStringLiteral("Call")).indexOf("OpenReceipt")),
            (QStringList{"OpenReceipt", "Registration", "Registration", "Payment", "CloseReceipt",
                         "CheckDocumentClosed", "CheckDocumentClosed", "QueryData", "Close"}));
  EXPECT_EQ(Check->SessionNmb, 12);
  EXPECT_EQ(Check->CheckNmb, 34);
  EXPECT_EQ(Check->ErrCd, 0);
  EXPECT_EQ(Check->ResultCd, 0);
}

TEST_F(Atol10, AFailedRegistrationCancelsTheReceiptAndSaysHow) {
  // The cancellation is tried with success and with failure; the item's error stays the same and
  // the ending of the message differs.
  for (int cancelResult : {0, 5}) {
    Port->Calls.clear();
    Boxes->Clear();
    Fills.clear();
    ScriptReceipt();
    // The message shows this 7 as the code. The item comes from the prepared receipt, and its name
    // is quoted as sent to the register, with the carriage return.
    Port->Results[QStringLiteral("Registration")] = {7};
    Port->Results[QStringLiteral("CancelReceipt")] = {cancelResult};
    EXPECT_FALSE(Run(cReceipt));
    const QString first = QStringLiteral("Ошибка регистрации позиции 'Прием\rврача' (код: 7, Ошибка связи)\r");
    // Both parts share one box, so the driver has to know the result of the cancellation before it
    // reports the error.
    EXPECT_EQ(Boxes->Texts(),
              QStringList{first + (cancelResult == 0 ? QStringLiteral(
                                                           "Чек успешно отменен! После устранения ошибки повторите "
                                                           "печать заново.")
                                                     : QStringLiteral("Отменить чек не удалось!"))});
    const QStringList calls = Port->Only(QStringLiteral("Call"));
    EXPECT_FALSE(calls.contains(QStringLiteral("Payment")));
    // The connection is closed last even when the cancellation itself failed.
    EXPECT_EQ(calls.mid(calls.size() - 2), (QStringList{"CancelReceipt", "Close"}));
  }
}

TEST_F(Atol10, TheWaitsAskAgainAndStopOnNo) {
  // Step 9: the document does not close; Yes once, then No cancels the receipt.
  ScriptReceipt();
  Port->Results[QStringLiteral("CheckDocumentClosed")] = {0, 3, 3};  // the shift step, then two failures
  int asked = 0;
  SetMsgHandler([&asked](TMsgKind kind, const QString&, const QString& text) {
    // The first question gets Yes (1 < 2), the second No (2 < 2 is false). Other boxes are
    // answered No and not counted.
    if (kind == TMsgKind::YesNo && text.endsWith(QStringLiteral("\rПовторить?"))) return ++asked < 2;
    return false;
  });
  EXPECT_FALSE(Run(cReceipt));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Port->Only(QStringLiteral("Call")).mid(Port->Only(QStringLiteral("Call")).size() - 2),
            (QStringList{"CancelReceipt", "Close"}));

  // Step 10: closed but not printed; No reports it with the result code set.
  Port = std::make_shared<TCrmScript>();
  // Ports made from now on record into the new script, free of the first half's calls and results.
  // The init-capture copies the shared pointer, since a member cannot be captured by name, and
  // keeps the script alive with the maker.
  SetCrmPort10Maker([port = Port] { return std::make_unique<TCrmRecordingPort>(port); });
  Fills.clear();
  ScriptReceipt();
  // The document closes but is reported as not printed, and ContinuePrint fails with 44, so the
  // driver has to ask.
  Port->Reads[QStringLiteral("DocumentPrinted")] = {false};
  Port->Results[QStringLiteral("ContinuePrint")] = {44};
  QStringList texts;
  SetMsgHandler([&texts](TMsgKind, const QString&, const QString& text) {
    texts << text;
    return false;
  });
  EXPECT_FALSE(Run(cReceipt));
  EXPECT_EQ(texts, (QStringList{QStringLiteral("Не удалось напечатать документ (Ошибка \"Ошибка связи\"). Устраните "
                                               "неполадку и повторите.\rПовторить?"),
                                QStringLiteral("Чек закрыт, но не напечатан: Ошибка связи")}));
  // ResultCd takes the code of the failed ContinuePrint. The receipt is already closed, so it is
  // not cancelled.
  EXPECT_EQ(Check->ResultCd, 44);
  EXPECT_FALSE(Port->Only(QStringLiteral("Call")).contains(QStringLiteral("CancelReceipt")));
}

TEST_F(Atol10, ReportsAndTheShift) {
  // X report: no shift check, the administrator's password.
  EXPECT_TRUE(Run(cXReport));
  EXPECT_FALSE(Port->Calls.contains(QStringLiteral("Read ShiftState")));
  EXPECT_TRUE(Port->Calls.contains(QStringLiteral("Setting UserPassword=ADM")));
  EXPECT_TRUE(Port->Calls.contains(QStringLiteral("Param ReportType=1")));

  // Z report on a closed shift.
  Port->Calls.clear();
  // This test has scripted no shift state so far, and the driver takes the shift as closed.
  EXPECT_FALSE(Run(cZReport));
  EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Смена еще не открыта!")});
  // The X report above made a Report call too, so this check relies on the trace being cleared
  // before the Z report.
  EXPECT_FALSE(Port->Calls.contains(QStringLiteral("Call Report")));
  EXPECT_EQ(Port->Only(QStringLiteral("Call")).last(), QStringLiteral("Close"));

  // An expired shift: No refuses, Yes prints a Z report and opens the shift.
  Boxes->Clear();
  Boxes->SetAnswer(false);
  ScriptReceipt();
  // State 2 is the expired shift. With No as the answer, the question is followed by a second box
  // that explains the refusal.
  Port->Reads[QStringLiteral("ShiftState")] = {2};
  EXPECT_FALSE(Run(cReceipt));
  EXPECT_EQ(Boxes->Texts(), (QStringList{QStringLiteral("Смена превысила 24 часа! Создать Z-отчет?"),
                                         QStringLiteral("Отказ от закрытия смены, длительность которой превысила 24 часа!")}));
  Boxes->Clear();
  Boxes->SetAnswer(true);
  Port->Calls.clear();
  // The reads answer 2, 2 and then 0, so the shift is expired at first and closed afterwards,
  // which makes the driver open a new one.
  Port->Reads[QStringLiteral("ShiftState")] = {2, 2, 0};
  EXPECT_TRUE(Run(cReceipt)) << Joined(Boxes->Texts()).toStdString();
  const QStringList calls = Port->Calls;
  const int z = calls.indexOf(QStringLiteral("Param ReportType=0"));
  ASSERT_GE(z, 0);
  // The Z report runs under SYS where the X report used ADM, so that password must be set before
  // the report type.
  EXPECT_TRUE(calls.mid(0, z).contains(QStringLiteral("Setting UserPassword=SYS")));
  // First positions are compared: the expired shift must be closed by its report before a new one
  // can open, and the receipt needs the open shift.
  EXPECT_LT(calls.indexOf(QStringLiteral("Call Report")), calls.indexOf(QStringLiteral("Call OpenShift")));
  EXPECT_LT(calls.indexOf(QStringLiteral("Call OpenShift")), calls.indexOf(QStringLiteral("Call OpenReceipt")));
}

TEST_F(Atol10, ClosingNoteAndStatistics) {
  // A one-value script keeps giving the same answer, so the shift reads as open for all the Z
  // reports in this test.
  Port->Reads[QStringLiteral("ShiftState")] = {1};
  for (int version : {1, 2}) {
    Prm.DriverVersion = version;
    EXPECT_TRUE(Run(cZReport));
  }
  EXPECT_TRUE(Boxes->Boxes().empty());

  // Version 3 follows the Z report with a note on unsent documents; with no count scripted it
  // shows 0 and leaves out the lines on the first unsent document.
  Prm.DriverVersion = 3;
  EXPECT_TRUE(Run(cZReport));
  EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Количество неотправленных документов: 0")});
  EXPECT_EQ(Boxes->Boxes()[0].Kind, TMsgKind::Info);

  Boxes->Clear();
  Port->Reads[QStringLiteral("DocumentsCount")] = {3};
  // The values are used up in order across two operations: the Z report's note takes the first
  // 101, then the statistics take the second 101 for the first unsent document and 205 for the
  // last one.
  Port->Reads[QStringLiteral("DocumentNumber")] = {101, 101, 205};
  Port->Reads[QStringLiteral("DateTime")] = {QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15))};
  Port->Reads[QStringLiteral("ExchangeStatus")] = {2};
  Port->Reads[QStringLiteral("FiscalSign")] = {QStringLiteral("1234567890")};
  const QString unsent = QStringLiteral(
      "Количество неотправленных документов: 3\r№ первого неотправленного документа: 101\r"
      "Дата первого неотправленного документа: 05.03.2026 14:30:15\rСтатус информационного обмена с ОФД: 2");
  EXPECT_TRUE(Run(cZReport));
  EXPECT_EQ(Boxes->Texts(), QStringList{unsent});

  Boxes->Clear();
  Port->Calls.clear();
  EXPECT_TRUE(Run(cStat));
  EXPECT_EQ(Boxes->Texts(), QStringList{unsent + QStringLiteral("\rФискальный признак последнего ФД: 1234567890\r"
                                                                "№ последнего ФД: 205")});
  EXPECT_EQ(Port->Only(QStringLiteral("Call")).last(), QStringLiteral("Close"));

  for (int version : {1, 2}) {
    Prm.DriverVersion = version;
    Boxes->Clear();
    Port->Calls.clear();
    // The answer is still true: these versions tell the user and return without touching the port,
    // not even to connect.
    EXPECT_TRUE(Run(cStat));
    EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Для текущей версии драйвера функция не реализована!")});
    EXPECT_TRUE(Port->Calls.isEmpty());
  }
}

TEST_F(Atol10, ReprintAndAFailingDisconnect) {
  Port->Reads[QStringLiteral("ShiftState")] = {1};
  // 77 goes from the parameters to the receipt's FiscDocNmb and on to the register as
  // DocumentNumber.
  Prm.FiscDocNmb = 77;
  EXPECT_TRUE(Run([](IntfFennick& f) { return f.PrintCheckByFDNmb(); }));
  EXPECT_EQ(Check->FiscDocNmb, 77);
  const QStringList calls = Port->Calls;
  const int report = calls.indexOf(QStringLiteral("Param ReportType=2"));
  ASSERT_GE(report, 0);
  // From two entries before the report type to three after it: with report at 10, entries 8 to 13.
  EXPECT_EQ(calls.mid(report - 2, 6),
            (QStringList{"Setting UserPassword=SYS", "Call ApplySettings", "Param ReportType=2",
                         "Param DocumentNumber=77", "Call Report", "Call CheckDocumentClosed"}));

  // The report loses the connection: its error, then the disconnection's.
  Port->LoseConnectionAfter = QStringLiteral("Report");
  Port->Results[QStringLiteral("CheckDocumentClosed")] = {9};
  Port->ErrorText = QStringLiteral("Порт закрыт");
  EXPECT_FALSE(Run(cXReport));
  // Boxes has not been cleared since the test began, so the list also shows that the reprint
  // raised none. Both failures show ErrorText, hence the same text twice.
  EXPECT_EQ(Boxes->Texts(), (QStringList{QStringLiteral("Порт закрыт"), QStringLiteral("Порт закрыт")}));
}

// The item name as the register gets it: trimmed, each run of spaces inside
// one carriage return.
TEST(FormatItemName, TrimsAndBreaksAtEachRunOfSpaces) {
  // A name of spaces alone becomes empty, without a carriage return.
  const std::pair<const char*, const char*> cases[] = {
      {"Общий   анализ  крови", "Общий\rанализ\rкрови"},
      {"  Прием врача  ", "Прием\rврача"},
      {"Осмотр", "Осмотр"},
      {"   ", ""},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(FormatItemName(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}
