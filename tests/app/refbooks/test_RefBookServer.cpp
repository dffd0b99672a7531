// Reference-book saves while another workstation writes other columns of the
// same row: a service, a CSG coefficient, a price and a work-environment node.
#include "UslFixture.h"

#include "DMRefCSG.h"
#include "MsgRecorder.h"
#include "ServerPair.h"
#include "UnWorkEnv.h"

namespace {

class RefBookServerTest : public UslTest {
protected:
  void SetUp() override {
    UslTest::SetUp();
    AddPriceCsgAndWorkEnv();
    ASSERT_TRUE(Pair.Start(Db(), DbPath()));
    Usl = std::make_unique<TDtMdRefUsl>(nullptr, DtMdObj());
  }
  void TearDown() override {
    Usl.reset();
    Pair.Stop();
    UslTest::TearDown();
  }
  void B(const QString& sql) { ExecCommittedOn(Pair.B(), {sql}); }
  TServerPair Pair;
};

}  // namespace

// In each book A edits one column after B committed others of the row: both
// stand. When B committed the column A edits, A's save is refused with the
// text of a row changed by another, and A's input stays where he typed it.
TEST_F(RefBookServerTest, SavesKeepAnothersColumns) {
  MsgRecorder boxes;
  const auto refused = [&boxes] { return boxes.Texts().join("|").contains(cRowChangedByAnother); };

  // Service 12: A gives a short name; B set the registry flag and the end.
  const auto service12 = [this] {
    return Text("SELECT COALESCE(USL_NAME_SH, '-') || '|' || USL_IN_OSSID || '|' || COALESCE(USL_DT_END, '-') FROM USL "
                "WHERE USL_CD = 12");
  };
  Usl->SetEdtMode(1);
  ASSERT_TRUE(Usl->OpenUslEdt(12));
  B("UPDATE USL SET USL_IN_OSSID = 1, SELR_CD = 1, USL_DT_END = '31.12.2030' WHERE USL_CD = 12");
  Usl->IBqryUslEdt->FieldByName("USL_NAME_SH")->SetAsString("Перв");
  ASSERT_TRUE(Usl->ApplyUslEdt()) << boxes.Texts().join("|").toStdString();
  Usl->CloseUslEdt();
  EXPECT_EQ(service12(), "Перв|1|2030-12-31");
  ASSERT_TRUE(Usl->OpenUslEdt(12));
  B("UPDATE USL SET USL_NAME_SH = 'Первич' WHERE USL_CD = 12");
  Usl->IBqryUslEdt->FieldByName("USL_NAME_SH")->SetAsString("П");
  EXPECT_FALSE(Usl->ApplyUslEdt());
  EXPECT_TRUE(refused()) << boxes.Texts().join("|").toStdString();
  EXPECT_EQ(service12(), "Первич|1|2030-12-31");
  EXPECT_EQ(Usl->IBqryUslEdt->FieldByName("USL_NAME_SH")->AsString(), "П");
  Usl->CloseUslEdt();

  // Price 1 of service 11: A changes the price of a unit; B set the course price.
  const auto price1 = [this] { return Text("SELECT USLPR_PRICE || '|' || PRSCS_PRICE FROM USLPRICE WHERE USLPR_ID = 1"); };
  ASSERT_TRUE(Usl->OpenUslTree(11, false));
  Usl->RefreshUslPrice(1);
  TUslPrice price(nullptr);
  Usl->LoadUslPrice(11, 2, price);
  B("UPDATE USLPRICE SET PRSCS_PRICE = 150 WHERE USLPR_ID = 1");
  price.SetUslprPrice(120);
  boxes.Clear();
  ASSERT_TRUE(Usl->PostUslPrice(2, price)) << boxes.Texts().join("|").toStdString();
  EXPECT_EQ(price1(), "120.00|150.00");
  Usl->RefreshUslPrice(1);
  Usl->LoadUslPrice(11, 2, price);
  B("UPDATE USLPRICE SET USLPR_PRICE = 130 WHERE USLPR_ID = 1");
  price.SetUslprPrice(125);
  EXPECT_FALSE(Usl->PostUslPrice(2, price));
  EXPECT_TRUE(refused()) << boxes.Texts().join("|").toStdString();
  EXPECT_EQ(price1(), "130.00|150.00");
  EXPECT_EQ(price.UslprPrice().toDouble(), 125);

  // The coefficient of CSG 1: A changes KOEF_D; B set KOEF_Z.
  const auto coeff = [this] {
    return Text("SELECT CSGCF_KOEF_Z || '|' || CSGCF_KOEF_D FROM CLINSTATGRPCOEFF WHERE CSG_ID = 1");
  };
  TDtMdRefCSG csg(nullptr, DtMdObj());
  ASSERT_TRUE(csg.RefreshCsg(1, false, QDate(2024, 1, 1), false));
  TDataSet* cf = csg.IBqryCSGCf;
  ASSERT_EQ(cf->RecordCount(), 1);
  B("UPDATE CLINSTATGRPCOEFF SET CSGCF_KOEF_Z = 1.5 WHERE CSG_ID = 1");
  cf->Edit();
  cf->FieldByName("CSGCF_KOEF_D")->SetAsFloat(0.8);
  boxes.Clear();
  EXPECT_EQ(Raised([cf] { cf->Post(); }), QString()) << boxes.Texts().join("|").toStdString();
  EXPECT_EQ(coeff(), "1.50000|0.80000");
  B("UPDATE CLINSTATGRPCOEFF SET CSGCF_KOEF_D = 0.9 WHERE CSG_ID = 1");
  cf->Edit();
  cf->FieldByName("CSGCF_KOEF_D")->SetAsFloat(0.7);
  EXPECT_TRUE(Raised([cf] { cf->Post(); }).contains(cRowChangedByAnother));
  EXPECT_EQ(coeff(), "1.50000|0.90000");
  EXPECT_DOUBLE_EQ(cf->FieldByName("CSGCF_KOEF_D")->AsFloat(), 0.7);

  // Work-environment node 2: A renames it; B set its frequency and end.
  const auto node2 = [this] {
    return Text("SELECT WRKENV_NAME || '|' || WRKENV_FREQ || '|' || COALESCE(WRKENV_DT_END, '-') FROM WORKENV WHERE "
                "WRKENV_ID = 2");
  };
  TWorkEnv node(DtMdObj(), 2);
  ASSERT_TRUE(node.Load(2));
  B("UPDATE WORKENV SET WRKENV_FREQ = 3, WRKENV_DT_END = '31.12.2030' WHERE WRKENV_ID = 2");
  node.SetName("Шум общий");
  boxes.Clear();
  ASSERT_TRUE(node.Post()) << boxes.Texts().join("|").toStdString();
  EXPECT_EQ(node2(), "Шум общий|3|2030-12-31");
  ASSERT_TRUE(node.Load(2));
  B("UPDATE WORKENV SET WRKENV_NAME = 'Шум цеховой' WHERE WRKENV_ID = 2");
  node.SetName("Шум локальный");
  EXPECT_FALSE(node.Post());
  EXPECT_TRUE(refused()) << boxes.Texts().join("|").toStdString();
  EXPECT_EQ(node2(), "Шум цеховой|3|2030-12-31");
  EXPECT_EQ(node.Name, "Шум локальный");
}
