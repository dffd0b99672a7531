#include "AppHandlers.h"
#include "CashCheck.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DbFixture.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {
// The rows of a payment's items query and of its sums query.
void Items(TClientDataSet& ds, const QList<std::tuple<double, double, double, int, QString>>& rows) {
  ds.FieldDefs.Add("CNTRCTITM_PRICE", ftFloat);
  ds.FieldDefs.Add("PKND_CF", ftFloat);
  ds.FieldDefs.Add("CNTRCTPYI_QTTY", ftFloat);
  ds.FieldDefs.Add("NDS_ID", ftInteger);
  ds.FieldDefs.Add("USL_NAME_SH", ftString, 200);
  ds.CreateDataSet();
  for (const auto& [price, cf, qtty, nds, name] : rows) {
    ds.Append();
    ds.FieldByName("CNTRCTITM_PRICE")->SetAsFloat(price);
    ds.FieldByName("PKND_CF")->SetAsFloat(cf);
    ds.FieldByName("CNTRCTPYI_QTTY")->SetAsFloat(qtty);
    ds.FieldByName("NDS_ID")->SetAsInteger(nds);
    ds.FieldByName("USL_NAME_SH")->SetAsString(name);
    ds.Post();
  }
}
void Sums(TClientDataSet& ds) {
  ds.FieldDefs.Add("PYMODE_ID", ftInteger);
  ds.FieldDefs.Add("CNTRCTPYSI_SM", ftFloat);
  ds.CreateDataSet();
  ds.Append();
  ds.FieldByName("PYMODE_ID")->SetAsInteger(2);
  ds.FieldByName("CNTRCTPYSI_SM")->SetAsFloat(450);
  ds.Post();
}
}  // namespace

TEST(CashCheck, OneLinePerRowOrGroupedByVat) {
  TClientDataSet items, sums;
  Items(items, {{100, 1.5, 2, 4, QString(140, QChar(0x0423))}, {50, 1, 3, 4, QStringLiteral("Осмотр")},
                {10, 1, 1, 7, QStringLiteral("Справка")}});
  Sums(sums);
  TCashCheck check;
  EXPECT_EQ(check.FindItemByNds(4), -1);
  ASSERT_TRUE(check.FillFromPayment(&items, &sums, false, true, QStringLiteral("Медицинские услуги")));
  ASSERT_EQ(check.ItemCount(), 3);
  EXPECT_EQ(check.Item(0).Name.Get(), QString(128, QChar(0x0423)));
  EXPECT_EQ(check.Item(0).Price, 150);
  EXPECT_EQ(check.Item(0).Qtty, 2);
  ASSERT_EQ(check.PaymentCount(), 1);
  EXPECT_EQ(check.Payment(0).PyModeId, 2);
  EXPECT_EQ(check.Payment(0).Sm, 450);

  // Non-medical with a common name: one line per VAT kind, quantity 1.
  ASSERT_TRUE(check.FillFromPayment(&items, &sums, true, true, QStringLiteral("Услуги")));
  ASSERT_EQ(check.ItemCount(), 2);
  EXPECT_EQ(check.Item(0).Name.Get(), QStringLiteral("Услуги (без НДС)"));
  EXPECT_EQ(check.Item(0).Price, 450);
  EXPECT_EQ(check.Item(0).Qtty, 1);
  EXPECT_EQ(check.Item(1).Name.Get(), QStringLiteral("Услуги (НДС 20%)"));
  EXPECT_EQ(check.FindItemByNds(7), 1);
  EXPECT_EQ(check.PaymentCount(), 1);  // a second fill does not repeat the payments
}

// Each line of an item is whole kopecks, its price times its quantity the
// item's charge: the unit price rounded, the rounding of a whole quantity on
// one unit, a part of a unit as one line of the charge.
TEST(CashCheck, EveryLineIsWholeKopecksAndTheCharge) {
  struct TCase {
    double Price, Cf, Qtty;
    QList<std::pair<double, double>> Lines;  // quantity, price
  };
  const TCase cases[] = {
      {100, 1.5, 2, {{2, 150}}},                   // the unit price times the quantity is the charge
      {99.99, 1.5, 1, {{1, 149.99}}},              // 149.985 -> 149.99
      {99.99, 1.5, 3, {{2, 149.99}, {1, 149.98}}}, // charge 449.96 = 2 x 149.99 + 149.98
      {33.3335, 1, 3, {{2, 33.33}, {1, 33.34}}},   // charge 100.0005 -> 100.00, unit 33.33
      {99.99, 1.5, 1.5, {{1, 224.98}}},            // a part of a unit: charge 224.9775 -> 224.98
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Price << " x " << c.Qtty << " x " << c.Cf);
    TClientDataSet items, sums;
    Items(items, {{c.Price, c.Cf, c.Qtty, 1, QStringLiteral("Осмотр")}});
    Sums(sums);
    TCashCheck check;
    ASSERT_TRUE(check.FillFromPayment(&items, &sums, false, false, QString()));
    QList<std::pair<double, double>> lines;
    for (int i = 0; i < check.ItemCount(); ++i) lines.push_back({check.Item(i).Qtty, check.Item(i).Price});
    EXPECT_EQ(lines, c.Lines);
  }
}

// The receipt of a contract payment read from the database: the items query
// joins the paid services with their contract prices, the payment kind's
// coefficient and the services' VAT kinds; the sums query gives the parts.
class CashCheckDb : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted({
        "INSERT INTO PAYKIND (PKND_ID, PKND_CF, PKND_NAME) VALUES (1, 1.5, 'Наличные')",
        "INSERT INTO CONTRACT (CNTRCT_ID, PKND_ID, CNTRCT_IS_MED) VALUES (1, 1, 0)",
        "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (10, 1)",
        "INSERT INTO USL (USL_CD, NDS_ID, USL_NAME_SH) VALUES (1, 4, '" + QString(128, QChar(0x0423)) + "')",
        "INSERT INTO USL (USL_CD, NDS_ID, USL_NAME_SH) VALUES (2, 4, 'Осмотр')",
        "INSERT INTO USL (USL_CD, NDS_ID, USL_NAME_SH) VALUES (3, 7, 'Справка')",
        "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (10, 1, 100, 2)",
        "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (10, 2, 50, 3)",
        "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (10, 3, 10, 1)",
        "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID) VALUES (100, 10, 1)",
        "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (100, 1, 2)",
        "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (100, 2, 3)",
        "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (100, 3, 1)",
        "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (100, 1, 300)",
        "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (100, 2, 240)",
        // Another payment of the same annex that the receipt must not pick up.
        "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID) VALUES (101, 10, 1)",
        "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (101, 3, 9)",
        "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (101, 1, 135)",
    });
    Open(ItemsQry, "SELECT I.CNTRCTITM_PRICE, K.PKND_CF, P.CNTRCTPYI_QTTY, U.NDS_ID, U.USL_NAME_SH"
                   " FROM CONTRACTPAYITM P JOIN CONTRACTPAY Y ON Y.CNTRCTPY_ID = P.CNTRCTPY_ID"
                   " JOIN CONTRACTITM I ON I.CNTRCTANNX_ID = Y.CNTRCTANNX_ID AND I.USL_ID = P.USL_ID"
                   " JOIN CONTRACTANNX A ON A.CNTRCTANNX_ID = Y.CNTRCTANNX_ID"
                   " JOIN CONTRACT C ON C.CNTRCT_ID = A.CNTRCT_ID JOIN PAYKIND K ON K.PKND_ID = C.PKND_ID"
                   " JOIN USL U ON U.USL_CD = P.USL_ID WHERE P.CNTRCTPY_ID = :CNTRCTPY_ID ORDER BY P.USL_ID");
    Open(SumsQry, "SELECT PYMODE_ID, CNTRCTPYSI_SM FROM CONTRACTPAYSMITM WHERE CNTRCTPY_ID = :CNTRCTPY_ID"
                  " ORDER BY PYMODE_ID");
  }
  void Open(TIBQuery& q, const QString& sql) {
    q.SetDatabase(Db());
    q.SetTransaction(DtMdObj()->IBTrRead());
    q.SetSQL(sql);
    q.ParamByName("CNTRCTPY_ID").SetAsInteger(100);
  }
  TIBQuery ItemsQry, SumsQry;
};

TEST_F(CashCheckDb, FillsTheLinesAndPartsOfOnePayment) {
  TCashCheck check;
  // A medical contract: one line per paid service, whatever the common name.
  ASSERT_TRUE(check.FillFromPayment(&ItemsQry, &SumsQry, false, true, QStringLiteral("Услуги")));
  ASSERT_EQ(check.ItemCount(), 3);
  const QList<std::tuple<QString, int, double, double>> lines = {
      {QString(128, QChar(0x0423)), 4, 2, 150}, {QStringLiteral("Осмотр"), 4, 3, 75},
      {QStringLiteral("Справка"), 7, 1, 15}};
  for (int i = 0; i < 3; ++i) {
    const auto& [name, nds, qtty, price] = lines[i];
    EXPECT_EQ(check.Item(i).Name.Get(), name) << i;
    EXPECT_EQ(check.Item(i).NdsId, nds) << i;
    EXPECT_DOUBLE_EQ(check.Item(i).Qtty, qtty) << i;
    EXPECT_DOUBLE_EQ(check.Item(i).Price, price) << i;
  }
  ASSERT_EQ(check.PaymentCount(), 2);
  EXPECT_EQ(check.Payment(0).PyModeId, 1);
  EXPECT_DOUBLE_EQ(check.Payment(0).Sm, 300);
  EXPECT_EQ(check.Payment(1).PyModeId, 2);
  EXPECT_DOUBLE_EQ(check.Payment(1).Sm, 240);

  // Non-medical without a common name: still one line per service.
  ASSERT_TRUE(check.FillFromPayment(&ItemsQry, &SumsQry, true, false, QStringLiteral("Услуги")));
  EXPECT_EQ(check.ItemCount(), 3);

  // Non-medical under a common name: one line per VAT kind, quantity 1, the
  // amounts summed; the name cut to 128 characters.
  const QString common(125, QChar(0x0414));
  ASSERT_TRUE(check.FillFromPayment(&ItemsQry, &SumsQry, true, true, common));
  ASSERT_EQ(check.ItemCount(), 2);
  EXPECT_EQ(check.Item(0).Name.Get(), (common + QStringLiteral(" (без НДС)")).left(128));
  EXPECT_EQ(check.Item(0).NdsId, 4);
  EXPECT_DOUBLE_EQ(check.Item(0).Qtty, 1);
  EXPECT_DOUBLE_EQ(check.Item(0).Price, 300 + 225);
  EXPECT_EQ(check.Item(1).Name.Get(), QStringLiteral("%1 (НДС 20%)").arg(common).left(128));
  EXPECT_DOUBLE_EQ(check.Item(1).Price, 15);
  EXPECT_EQ(check.FindItemByNds(7), 1);
  EXPECT_EQ(check.FindItemByNds(1), -1);
  EXPECT_EQ(check.PaymentCount(), 2);
}

TEST_F(CashCheckDb, AnErrorGoesToTheHandlerAndGivesFalse) {
  QStringList errors;
  const TAppExceptionHandler prev =
      SetAppExceptionHandler([&](QObject*, const std::exception& e) { errors << ExceptionMessage(e); });
  Open(ItemsQry, "SELECT CNTRCTPYI_QTTY FROM CONTRACTPAYITM WHERE CNTRCTPY_ID = :CNTRCTPY_ID");
  TCashCheck check;
  EXPECT_FALSE(check.FillFromPayment(&ItemsQry, &SumsQry, false, false, QString()));
  SetAppExceptionHandler(prev);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(QStringLiteral("CNTRCTITM_PRICE"))) << errors[0].toStdString();
}
