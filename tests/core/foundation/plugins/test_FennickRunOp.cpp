// The cash-register launcher with the real library from Bin on the emulated
// register. The library shows its boxes with its own copy of the message
// service, so they are read and closed here as the windows they are.
#include "AppType.h"
#include "CRMPrm.h"
#include "CashCheck.h"
#include "DllProc.h"
#include "FennickProc.h"
#include "PlugInTest.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Reads and closes every message box shown while it lives.
class TBoxCloser {
public:
  TBoxCloser() {
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
          Texts << box->text();
          box->done(QMessageBox::Yes);
        }
    });
    FTimer.start(5);
  }
  QStringList Texts;

private:
  QTimer FTimer;
};
}  // namespace

class FennickLibrary : public PlugInTest {
protected:
  void SetUp() override {
    PlugInTest::SetUp();
    SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
    qputenv("CORVINA_CRM_EMULATOR", QFile::encodeName(Dir.filePath(QStringLiteral("crm.json"))));
    ExecCommitted({QStringLiteral("INSERT INTO CRMDEV (CRMD_ID, CRMD_PORT_NUMBER, CRMD_CONNECT_CHANNEL, "
                                  "CRMD_ADMIN_PASSWORD, CRMD_SYSADM_PASSWORD) VALUES (3, 1005, 0, 'A', 'S')"),
                   QStringLiteral("INSERT INTO CRMDEVPRM VALUES (3, 0, 1, 1)"),
                   QStringLiteral("INSERT INTO CRMDEVPRM VALUES (3, 1, 1, 0)")});
    Saved = gCRMPrm;
    gCRMPrm.DriverVersion = 1;
    gCRMPrm.CRMDevId = 3;
  }
  void TearDown() override {
    gCRMPrm = Saved;
    qunsetenv("CORVINA_CRM_EMULATOR");
    PlugInTest::TearDown();
  }
  std::uint8_t Op(std::uint8_t op) {
    TCashCheck check;
    check.AddItem(QStringLiteral("Прием"), 4, 1, 300);
    check.AddPayment(1, 300);
    const std::uint8_t result = FennickRunOp(Db(), op, &check, 0);
    LastCheckNmb = check.CheckNmb;
    return result;
  }
  TCRMPrm Saved;
  int LastCheckNmb = -1;
};

TEST_F(FennickLibrary, RunsEveryOperationOnTheEmulatedRegister) {
  TBoxCloser boxes;
  EXPECT_EQ(Op(2), 1);  // opens the shift (document 1), prints receipt 1 (document 2)
  EXPECT_EQ(LastCheckNmb, 1);
  EXPECT_EQ(Op(2), 1);
  EXPECT_EQ(LastCheckNmb, 2);
  EXPECT_EQ(Op(0), 1);
  gCRMPrm.FiscDocNmb = 2;
  EXPECT_EQ(Op(3), 1);
  EXPECT_EQ(Op(4), 1);
  EXPECT_TRUE(boxes.Texts.isEmpty()) << boxes.Texts.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Op(1), 1);
  EXPECT_EQ(Op(5), 1);
  EXPECT_EQ(Op(1), 0);
  EXPECT_EQ(boxes.Texts, (QStringList{QStringLiteral("Для текущей версии драйвера функция не реализована!"),
                                      QStringLiteral("Смена еще не открыта!")}));
  EXPECT_EQ(gPlugInHandles[plFennick], nullptr);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(FennickLibrary, WithoutTheEmulatorEveryRegisterOperationFails) {
  qunsetenv("CORVINA_CRM_EMULATOR");
  TBoxCloser boxes;
  for (std::uint8_t op : {0, 1, 2, 3}) EXPECT_EQ(Op(op), 0) << int(op);
  const QString unavailable = QStringLiteral(
      "Драйвер ККМ недоступен: подключение к фискальному регистратору в этой сборке не поддерживается");
  EXPECT_EQ(boxes.Texts, (QStringList{unavailable, unavailable, unavailable, unavailable}));
}
