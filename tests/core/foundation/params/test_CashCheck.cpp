#include "CashCheck.h"
#include "ClientDataSet.h"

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
