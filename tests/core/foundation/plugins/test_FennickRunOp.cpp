// The cash-register launcher with the real library from Bin on the emulated
// register. The library shows its boxes with its own copy of the message
// service, so they are read and closed here as the windows they are.
#include "AppType.h"
#include "CRMPrm.h"
#include "CashCheck.h"
#include "DMObj.h"
#include "DllProc.h"
#include "FennickProc.h"
#include "IBQuery.h"
#include "PlugInTest.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

namespace {
// The lines of the last document the emulated register printed, names with
// their words joined by blanks again.
QStringList LastReceiptLines(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QJsonArray docs = QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("Documents")).toArray();
  if (docs.isEmpty()) return {};
  QStringList lines = docs.last().toObject().value(QStringLiteral("Text")).toString().split(QLatin1Char('\n'));
  lines.removeFirst();  // "Чек N, смена M"
  for (QString& l : lines) l.replace(QLatin1Char('\r'), QLatin1Char(' '));
  return lines;
}
}  // namespace

// A paid contract's receipt through both driver families on the emulated
// register, which refuses a price or amount in fractions of a kopeck and an
// amount other than price times quantity: every line is whole kopecks, and
// the lines add up to what the payment's services charge. Two items of
// 99.99 at coefficient 1.5 paid one each (149.99 an item), three each (the
// rounding on one unit: 2 at 149.99 and 1 at 149.98), and as one grouped line.
TEST_F(FennickLibrary, EveryLineIsTheChargePaid) {
  ExecCommitted({"INSERT INTO CRMDEVPRM VALUES (3, 2, 1, 1)",  // VAT kind 1 on the version-8 register
                 "INSERT INTO PAYKIND (PKND_ID, PKND_CF, PKND_NAME) VALUES (1, 1.5, 'Наличные')",
                 "INSERT INTO CONTRACT (CNTRCT_ID, PKND_ID, CNTRCT_IS_MED) VALUES (1, 1, 0)",
                 "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (10, 1)",
                 "INSERT INTO USL (USL_CD, NDS_ID, USL_NAME_SH) VALUES (1, 1, 'Осмотр')",
                 "INSERT INTO USL (USL_CD, NDS_ID, USL_NAME_SH) VALUES (2, 1, 'Анализ')",
                 "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (10, 1, 99.99, 3)",
                 "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (10, 2, 99.99, 3)",
                 "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID) VALUES (1, 10, 1)",
                 "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (1, 1, 1)",
                 "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (1, 2, 1)",
                 "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID) VALUES (3, 10, 1)",
                 "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (3, 1, 3)",
                 "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (3, 2, 3)",
                 "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) "
                 "SELECT P.CNTRCTPY_ID, 1, (SELECT CNTRCTPY_SM_USL FROM GET_CNTRCTPAY_SM_USL(P.CNTRCTPY_ID)) "
                 "FROM CONTRACTPAY P"});
  const auto query = [this](TIBQuery& q, const char* sql, int pay) {
    q.SetDatabase(Db());
    q.SetTransaction(DtMdObj()->IBTrRead());
    q.SetSQL(QString::fromUtf8(sql));
    q.ParamByName(QStringLiteral("CNTRCTPY_ID")).SetAsInteger(pay);
  };
  struct TCase {
    int Pay;
    bool Grouped;
    QStringList Lines;
  };
  const TCase cases[] = {
      {1, false, {"Осмотр 149.99 * 1.00 = 149.99", "Анализ 149.99 * 1.00 = 149.99"}},
      {3, false,
       {"Осмотр 149.99 * 2.00 = 299.98", "Осмотр 149.98 * 1.00 = 149.98", "Анализ 149.99 * 2.00 = 299.98",
        "Анализ 149.98 * 1.00 = 149.98"}},
      {1, true, {"Услуги (НДС 0%) 299.98 * 1.00 = 299.98"}},
      {3, true, {"Услуги (НДС 0%) 899.92 * 1.00 = 899.92"}},
  };
  TBoxCloser boxes;
  for (int version : {0, 1}) {
    gCRMPrm.DriverVersion = version;
    for (const TCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "driver " << version << ", payment " << c.Pay << (c.Grouped ? ", grouped" : ""));
      TIBQuery items, sums;
      query(items,
            "SELECT I.CNTRCTITM_PRICE, K.PKND_CF, P.CNTRCTPYI_QTTY, U.NDS_ID, U.USL_NAME_SH FROM CONTRACTPAYITM P "
            "JOIN CONTRACTPAY Y ON Y.CNTRCTPY_ID = P.CNTRCTPY_ID "
            "JOIN CONTRACTITM I ON I.CNTRCTANNX_ID = Y.CNTRCTANNX_ID AND I.USL_ID = P.USL_ID "
            "JOIN CONTRACTANNX A ON A.CNTRCTANNX_ID = Y.CNTRCTANNX_ID JOIN CONTRACT C ON C.CNTRCT_ID = A.CNTRCT_ID "
            "LEFT JOIN PAYKIND K ON K.PKND_ID = C.PKND_ID JOIN USL U ON U.USL_CD = P.USL_ID "
            "WHERE P.CNTRCTPY_ID = :CNTRCTPY_ID ORDER BY P.USL_ID",
            c.Pay);
      query(sums, "SELECT PYMODE_ID, CNTRCTPYSI_SM FROM CONTRACTPAYSMITM WHERE CNTRCTPY_ID = :CNTRCTPY_ID", c.Pay);
      TCashCheck check;
      ASSERT_TRUE(check.FillFromPayment(&items, &sums, true, c.Grouped, QStringLiteral("Услуги")));
      ASSERT_EQ(FennickRunOp(Db(), 2, &check, 0), 1) << boxes.Texts.join(QLatin1Char('\n')).toStdString();
      const QStringList lines = LastReceiptLines(Dir.filePath(QStringLiteral("crm.json")));
      EXPECT_EQ(lines, c.Lines);
      double total = 0;
      for (const QString& l : lines) total += l.section(QLatin1Char('='), -1).toDouble();
      EXPECT_EQ(QString::number(total, 'f', 2),
                ValueCommitted(QStringLiteral("SELECT CAST(CNTRCTPY_SM_USL AS VARCHAR(20)) FROM GET_CNTRCTPAY_SM_USL(%1)")
                                   .arg(c.Pay))
                    .toString()
                    .trimmed());
    }
  }
  EXPECT_TRUE(boxes.Texts.isEmpty()) << boxes.Texts.join(QLatin1Char('\n')).toStdString();
}
