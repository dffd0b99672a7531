// The service programmes' data module on a fresh database: items priced on
// the programme's date, totals, re-pricing in one transaction and the
// addition of a set of services.
#include "DMRefFixture.h"
#include "DMRefProgramUsl.h"
#include "IBQuery.h"
#include "PrintQString.h"
#include "UnGlbVar.h"

namespace {

class ProgramUslTest : public DMRefBooksTest {
protected:
  void SetUp() override {
    DMRefBooksTest::SetUp();
    GlbVarGet(DtMdObj());
    gGlbVar->LpuId = 1;
    gGlbVar->TppCdPay = 2;
    QStringList sql{"INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
                    "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (2, 'Платно')"};
    for (int cd : {901, 902, 903})
      sql << QStringLiteral("INSERT INTO USL (USL_CD, USL_LEV, USL_CDE, USL_NAME, USLTP_ID, SELR_CD, USL_DT_BEG) VALUES (%1, 0, "
                            "'%2', 'Услуга %1', 1, 1, '01.01.2000')")
                 .arg(cd)
                 .arg(cd - 900, 2, 10, QLatin1Char('0'))
          << QStringLiteral("EXECUTE PROCEDURE UPD_USL_DESCR(%1, '.')").arg(cd);
    sql << "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, LPU_ID, CLCR_CD, USLPR_DT, USLPR_PRICE) VALUES (1, 901, 1, 1, 1, "
           "'01.01.2020', 100)"
        << "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, LPU_ID, CLCR_CD, USLPR_DT, USLPR_PRICE) VALUES (2, 901, 1, 1, 1, "
           "'01.06.2020', 200)"
        << "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, LPU_ID, CLCR_CD, USLPR_DT, USLPR_PRICE) VALUES (3, 903, 2, 1, 1, "
           "'01.01.2020', 30)"
        << "INSERT INTO PODR (PODR_ID, LPU_ID) VALUES (1, 1)"
        << "INSERT INTO USLPODR (USLPODR_ID, PODR_ID, USL_ID, USLPODR_DT_BEG) VALUES (1, 1, 903, '01.01.2000')"
        << "INSERT INTO PROGRAMUSL (PRGUSL_ID, PRGUSL_CD, PRGUSL_NAME, PRGUSL_DT) VALUES (1, 'П1', 'Чекап', '01.03.2020')"
        << "INSERT INTO PROGRAMUSL (PRGUSL_ID, PRGUSL_CD, PRGUSL_NAME, PRGUSL_DT) VALUES (2, 'П2', 'Летняя', '01.07.2020')"
        << "INSERT INTO PROGRAMUSLITM (PRGUSL_ID, USL_ID, TPP_ID, PRGUSLITM_QTTY) VALUES (1, 901, 1, 1.5)"
        << "INSERT INTO PROGRAMUSLITM (PRGUSL_ID, USL_ID, TPP_ID, PRGUSLITM_QTTY, PRGUSLITM_PRICE) VALUES (1, 902, 1, 1, 50)"
        << "INSERT INTO PROGRAMUSLITM (PRGUSL_ID, USL_ID, TPP_ID, PRGUSLITM_QTTY) VALUES (2, 901, 1, 2)";
    ExecCommitted(sql);
    Prg = std::make_unique<TDtMdRefProgramUsl>(nullptr, DtMdObj());
  }
  void TearDown() override {
    Prg.reset();
    GlbVarFree();
    DMRefBooksTest::TearDown();
  }
  QString Prices() {
    return Text("SELECT LIST(PRGUSL_ID || ':' || USL_ID || '=' || COALESCE(PRGUSLITM_PRICE, 'NULL'), ';') FROM (SELECT * FROM "
                "PROGRAMUSLITM ORDER BY PRGUSL_ID, USL_ID)");
  }
  std::unique_ptr<TDtMdRefProgramUsl> Prg;
};

TEST_F(ProgramUslTest, RepricingOnEachProgrammesDateInOneTransaction) {
  // A write that fails on the last rows leaves every price as it was.
  {
    auto lock = LockRowsBy("UPDATE PROGRAMUSLITM SET TPP_ID = TPP_ID WHERE PRGUSL_ID = 2");
    EXPECT_FALSE(Prg->RecalcPrices());
    EXPECT_FALSE(Prg->LastError().isEmpty());
  }
  EXPECT_EQ(Prices(), "1:901=NULL;1:902=50.00;2:901=NULL");
  // The price in force on the programme's date; a removed price empties the item's.
  ASSERT_TRUE(Prg->RecalcPrices()) << Prg->LastError().toStdString();
  EXPECT_EQ(Prices(), "1:901=100.00;1:902=NULL;2:901=200.00");
  // Quantity 1.5 at 100.00 is 150.00, and the programme's total holds it.
  TDataSet* prg = Prg->IBqryProgramUsl;
  prg->Open();
  ASSERT_TRUE(prg->Locate("PRGUSL_ID", 1));
  EXPECT_EQ(prg->FieldByName("PRGUSL_SM")->DisplayText(), "150.00");
  TDataSet* itm = Prg->IBqryProgramUslItm;
  ASSERT_TRUE(itm->Locate("USL_ID", 901));
  EXPECT_EQ(itm->FieldByName("C_PRGUSLITM_SM")->DisplayText(), "150.00");
  ASSERT_TRUE(prg->Locate("PRGUSL_ID", 2));
  EXPECT_EQ(prg->FieldByName("PRGUSL_SM")->DisplayText(), "400.00");
}

TEST_F(ProgramUslTest, ItemsAndProgrammeRows) {
  TDataSet* prg = Prg->IBqryProgramUsl;
  prg->Open();
  ASSERT_TRUE(prg->Locate("PRGUSL_ID", 1));
  TDataSet* itm = Prg->IBqryProgramUslItm;
  // A new item: quantity 1, the paid payment type; the service's price on the programme's date.
  itm->Append();
  EXPECT_EQ(itm->FieldByName("PRGUSLITM_QTTY")->AsInteger(), 1);
  EXPECT_EQ(itm->FieldByName("TPP_ID")->AsInteger(), 2);
  EXPECT_EQ(itm->FieldByName("TPP_NAME")->AsString(), "Платно");
  itm->FieldByName("USL_CD_JOIN")->SetText("03");
  EXPECT_EQ(itm->FieldByName("USL_ID")->AsInteger(), 903);
  EXPECT_DOUBLE_EQ(itm->FieldByName("PRGUSLITM_PRICE")->AsFloat(), 30.0);
  EXPECT_FALSE(Raised([itm] { itm->FieldByName("TPP_ID")->SetText("9"); }).isEmpty());
  itm->Post();
  EXPECT_EQ(Count("PROGRAMUSLITM", "WHERE PRGUSL_ID = 1 AND USL_ID = 903 AND TPP_ID = 2 AND PRGUSLITM_PRICE = 30"), 1);
  // Required values of a programme, in order.
  MsgRecorder boxes;
  prg->Append();
  EXPECT_EQ(prg->FieldByName("PRGUSL_DT")->AsDate(), QDate::currentDate());
  prg->FieldByName("PRGUSL_NAME")->SetText("Новая");
  EXPECT_EQ(Raised([prg] { prg->Post(); }), "(silent)");
  EXPECT_EQ(boxes.Texts(), QStringList{"Не указано значение поля 'Код'"});
  // Cancelling the insert returns to the programme current before.
  prg->Cancel();
  EXPECT_EQ(Prg->CurrentPrgUslId(), 1);
}

TEST_F(ProgramUslTest, AddingASetAddsOnlyTheMissingServices) {
  ASSERT_TRUE(Prg->AddUslSet(1, 2, "901,903")) << Prg->LastError().toStdString();
  EXPECT_EQ(Text("SELECT LIST(USL_ID || ':' || TPP_ID || ':' || PRGUSLITM_QTTY, ';') FROM (SELECT * FROM PROGRAMUSLITM WHERE "
                 "PRGUSL_ID = 1 ORDER BY USL_ID)"),
            "901:1:1.5;902:1:1.0;903:2:1.0");
  // A failed insert leaves nothing of the set.
  EXPECT_FALSE(Prg->AddUslSet(2, 2, "902,x"));
  EXPECT_EQ(Count("PROGRAMUSLITM", "WHERE PRGUSL_ID = 2"), 1);
}

}  // namespace
