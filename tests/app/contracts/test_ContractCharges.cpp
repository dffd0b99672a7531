// One figure for a pair of charges everywhere: two items of 99.99 at the
// coefficient 1.5 (payment kind 2) charge 149.99 each, 299.98 the annex, in
// the database's sums and in every sum the program adds itself.
#include "CntrctFixture.h"

#include "DTools2Text.h"
#include "FieldAccess.h"
#include "IBQuery.h"
#include "StrList.h"

#include <gtest/gtest.h>

namespace {
class ContractCharges : public cntrcttest::CntrctTest {};

TEST_F(ContractCharges, ThePairIsOneFigureEverywhere) {
  MakeSavedCntrct();
  ExecCommitted({"UPDATE CONTRACT SET PKND_ID = 2 WHERE CNTRCT_ID = 50",
                 "DELETE FROM CONTRACTITM WHERE CNTRCTANNX_ID IN (60, 61)",
                 "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (60, 100, 99.99, 1)",
                 "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (60, 101, 99.99, 1)",
                 "INSERT INTO CONTRACTCRADD (CNTRCT_ID, CNTRCTCRADD_DT, USL_ID, CNTRCTCRADD_PRICE, CNTRCTCRADD_QTTY) "
                 "VALUES (50, '10.03.2024', 100, 99.99, 1)",
                 "INSERT INTO CONTRACTCRADD (CNTRCT_ID, CNTRCTCRADD_DT, USL_ID, CNTRCTCRADD_PRICE, CNTRCTCRADD_QTTY) "
                 "VALUES (50, '10.03.2024', 101, 99.99, 1)",
                 "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT, CHECKTP_ID, CNTRCTPY_RSLT_CD) "
                 "VALUES (1, 60, '02.03.2024', 1, 0)",
                 "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (1, 100, 1)",
                 "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (1, 101, 1)",
                 "EXECUTE PROCEDURE UPD_CONTRACT_SM(50)", "EXECUTE PROCEDURE UPD_CONTRACT_SM_CR_ADD(50)"});
  const QString pair = QStringLiteral("299.98");
  const auto cents = [](const QVariant& v) { return QString::number(v.toDouble(), 'f', 2); };

  // One item, in the database and in the program; with coefficient 1 the price.
  EXPECT_EQ(cents(Value("SELECT ITEM_CHARGE(99.99, 1, 1.5) FROM RDB$DATABASE")), "149.99");
  EXPECT_EQ(cents(Value("SELECT ITEM_CHARGE(99.99, 1, NULL) FROM RDB$DATABASE")), "99.99");
  EXPECT_EQ(cents(ItemCharge(99.99, 1, 1.5)), "149.99");
  EXPECT_EQ(cents(ItemCharge(99.99, 1, 1)), "99.99");

  // The sums the database keeps and gives.
  EXPECT_EQ(cents(Value("SELECT CNTRCT_SM FROM CONTRACT WHERE CNTRCT_ID = 50")), pair);
  EXPECT_EQ(cents(Value("SELECT CNTRCT_SM_CR_ADD FROM CONTRACT WHERE CNTRCT_ID = 50")), pair);
  EXPECT_EQ(cents(Value("SELECT CNTRCTPY_SM_USL FROM GET_CNTRCTPAY_SM_USL(1)")), pair);

  // The sums the program adds: the annex of the printed forms, its title and
  // the annex choice.
  ASSERT_TRUE(Dm->OpenCntrctEdt(50, cntrcttest::cWorkDate));
  EXPECT_EQ(cents(Dm->GetCntrctAnnxSm(60)), pair);
  QString title;
  Dm->GetCntrctAnnxTitle(60, title);
  EXPECT_TRUE(title.contains(pair)) << title.toStdString();
  TStringList annexes;
  ASSERT_TRUE(Dm->FillCntrctAnnxLst(50, annexes));
  QStringList lines;
  for (int i = 0; i < annexes.Count(); ++i) lines << annexes.Strings(i);
  EXPECT_TRUE(lines.join('\n').contains(pair) || lines.join('\n').contains(QStringLiteral("299,98")))
      << lines.join('\n').toStdString();
  // The additional realisation's rows.
  ASSERT_TRUE(Dm->OpenCntrctCrAddLst(50));
  double crAdd = 0;
  for (Dm->IBqryCntrctCrAdd->First(); !Dm->IBqryCntrctCrAdd->Eof(); Dm->IBqryCntrctCrAdd->Next())
    crAdd += Fld(Dm->IBqryCntrctCrAdd, "C_CNTRCTCRADD_SM")->AsFloat();
  EXPECT_EQ(cents(crAdd), pair);
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join('\n').toStdString();
}
}  // namespace
