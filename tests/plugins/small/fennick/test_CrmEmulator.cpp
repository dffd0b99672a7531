// The emulated register behind both driver families: its state goes on
// from one library call to the next through its file.
#include "FennickTest.h"
#include "CrmControl8.h"
#include "CrmPort10.h"
#include "PlugInPrm.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const auto cZReport = [](IntfFennick& f) { return f.CloseShift(); };
const auto cReceipt = [](IntfFennick& f) { return f.PrintCheck(); };
const auto cReprint = [](IntfFennick& f) { return f.PrintCheckByFDNmb(); };
}  // namespace

// Runs the library on its emulator instead of the recording port, so Port stays unused here. Each
// test has its own fixture object and with it a new temporary directory, so no register state
// passes from one test to another.
class Emulator : public FennickTest {
protected:
  void SetUp() override {
    FennickTest::SetUp();
    // Must follow the base SetUp, which installs the recording makers that are emptied here.
    SetCrmPort10Maker({});
    SetCrmControl8Maker({});
    qputenv("CORVINA_CRM_EMULATOR", QFile::encodeName(Dir.filePath(QStringLiteral("crm.json"))));
    Fills << [](TCashCheck& c) {
      c.AddItem(QStringLiteral("Прием врача"), 4, 1, 500);
      c.AddPayment(1, 500);
    };
  }
  void TearDown() override {
    // The variable belongs to the process and would otherwise reach the tests that run after this
    // one.
    qunsetenv("CORVINA_CRM_EMULATOR");
    FennickTest::TearDown();
  }
  QString Errors() const { return Boxes->Texts().join(QLatin1Char('\n')); }
  QTemporaryDir Dir;
};

TEST_F(Emulator, ReceiptsNumberUpWithinAShiftAndAZReportClosesIt) {
  for (int version : {1, 0}) {
    SCOPED_TRACE(version);
    Prm.DriverVersion = version;
    // Both versions work on one file: version 1 uses and closes shift 1, so version 0 goes on in
    // shift 2, where receipts count from 1 again. Swapping the versions would break these numbers.
    const int shift = version == 1 ? 1 : 2;
    for (int receipt = 1; receipt <= 2; ++receipt) {
      ASSERT_TRUE(Run(cReceipt)) << Errors().toStdString();
      EXPECT_EQ(Check->CheckNmb, receipt);
      EXPECT_EQ(Check->SessionNmb, shift);
      EXPECT_EQ(Check->ErrCd, 0);
    }
    ASSERT_TRUE(Run(cZReport)) << Errors().toStdString();
    // The older driver only tells that the shift is closed and counts the report as done.
    EXPECT_EQ(Run(cZReport), version == 0);
    EXPECT_EQ(Boxes->Last(), QStringLiteral("Смена еще не открыта!"));
    Boxes->Clear();
  }
}

TEST_F(Emulator, TheReprintFindsItsDocument) {
  Prm.DriverVersion = 2;
  ASSERT_TRUE(Run(cReceipt)) << Errors().toStdString();  // document 1 opens the shift, 2 is the receipt
  Prm.FiscDocNmb = 2;
  EXPECT_TRUE(Run(cReprint)) << Errors().toStdString();
  QFile f(Dir.filePath(QStringLiteral("crm.json")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The file is searched as raw JSON text, where the carriage return in the wrapped name stands as
  // a backslash and an r.
  EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("Прием\\rврача 500.00 * 1.00 = 500.00")));
  // Only documents 1 and 2 exist. The single box expected below also proves that the two runs
  // before showed none.
  Prm.FiscDocNmb = 9;
  EXPECT_FALSE(Run(cReprint));
  EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Документ не найден")});
}

TEST_F(Emulator, TheStatisticsOfTheLastBuild) {
  Prm.DriverVersion = 3;
  ASSERT_TRUE(Run(cReceipt)) << Errors().toStdString();
  ASSERT_TRUE(Run([](IntfFennick& f) { return f.ShowOFDStat(); })) << Errors().toStdString();
  // The last document is 2 because the opening of the shift took number 1.
  EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Количество неотправленных документов: 0\r"
                                                       "Фискальный признак последнего ФД: 0\r№ последнего ФД: 2")});
}
