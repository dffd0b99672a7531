// The service programmes' data module on a fresh database: items priced on
// the programme's date, totals, re-pricing in one transaction and the
// addition of a set of services.
#include <QPushButton>
#include <QTest>

#include "CheckListBox.h"
#include "DBGridEh.h"
#include "DMRefFixture.h"
#include "PrmProgramUslImport.h"
#include "RefProgramUsl.h"
#include "RefWindowFixture.h"
#include "ReportDouble.h"
#include "Screenshot.h"
#include "UframeChLstBox.h"
#include "UframeCmbBox.h"
#include "UnFormFacade.h"
#include "DMRefProgramUsl.h"
#include "IBQuery.h"
#include "PrintQString.h"
#include "UnGlbVar.h"

namespace {

// Three services, two payment types, prices of 901 (OMS, from 01.01 and
// from 01.06.2020) and of 903 (paid), programmes of 01.03 and 01.07.2020.
QStringList ProgramUslRows() {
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
  return sql;
}

class ProgramUslTest : public DMRefBooksTest {
protected:
  void SetUp() override {
    DMRefBooksTest::SetUp();
    GlbVarGet(DtMdObj());
    gGlbVar->LpuId = 1;
    gGlbVar->TppCdPay = 2;
    ExecCommitted(ProgramUslRows());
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

// A programme item of a service whose id is beyond 16 bits: added, saved, read back.
TEST_F(ProgramUslTest, ServiceIdsBeyondSixteenBits) {
  AddServiceBeyondSixteenBits();
  ExecCommitted({"INSERT INTO USLPODR (USLPODR_ID, PODR_ID, USL_ID, USLPODR_DT_BEG) VALUES (2, 1, 40000, '01.01.2000')"});
  TDataSet* prg = Prg->IBqryProgramUsl;
  prg->Open();
  ASSERT_TRUE(prg->Locate("PRGUSL_ID", 1));
  ExpectServiceBeyondSixteenBitsKept(Prg->IBqryProgramUslItm, "PROGRAMUSLITM", "PRGUSL_ID = 1");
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

class RefProgramUslTest : public RefWindowTest {
protected:
  void SetUp() override {
    RefWindowTest::SetUp();
    GlbVarGet(DtMdObj());
    gGlbVar->LpuId = 1;
    gGlbVar->TppCdPay = 2;
    ExecCommitted(ProgramUslRows() << "UPDATE USL SET USL_DT_END = '01.05.2020' WHERE USL_CD = 902"
                                   << "INSERT INTO PROGRAMUSLITM (PRGUSL_ID, USL_ID, TPP_ID, PRGUSLITM_QTTY) VALUES (2, 902, 1, 1)");
  }
  void TearDown() override {
    GlbVarFree();
    RefWindowTest::TearDown();
  }
};

TEST_F(RefProgramUslTest, WindowAddsASetRepricesAndPrints) {
  TFormFacade facade(DtMdObj(), nullptr, nullptr);
  gFormFacade = &facade;
  auto* w = Open<TfrmRefProgramUsl>("Справочник|Программа услуг");
  gFormFacade = nullptr;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Программа услуг");
  TDtMdRefProgramUsl* dm = w->DtMdRefProgramUsl;
  // Opening re-priced every item.
  EXPECT_DOUBLE_EQ(Text("SELECT PRGUSLITM_PRICE FROM PROGRAMUSLITM WHERE PRGUSL_ID = 1 AND USL_ID = 901").toDouble(), 100.0);
  // The item of a service ended before the programme's date is maroon; before its end it is not.
  const auto color = [w](int row) {
    TDBGridEh::TCellParams p;
    w->dbgEhProgramUslItm->OnGetCellParams(w->dbgEhProgramUslItm, row, nullptr, p);
    return p.Text;
  };
  TDataSet* itm = dm->IBqryProgramUslItm;
  ASSERT_TRUE(dm->IBqryProgramUsl->Locate("PRGUSL_ID", 1));
  ASSERT_TRUE(itm->Locate("USL_ID", 902));
  EXPECT_FALSE(color(itm->RecNo() - 1).isValid());
  ASSERT_TRUE(dm->IBqryProgramUsl->Locate("PRGUSL_ID", 2));
  ASSERT_TRUE(itm->Locate("USL_ID", 902));
  EXPECT_EQ(color(itm->RecNo() - 1), QColor(128, 0, 0));
  // A set: nothing ticked keeps the dialog open; then only the missing service is added.
  ASSERT_TRUE(dm->IBqryProgramUsl->Locate("PRGUSL_ID", 1));
  w->UpdateOwnActions();
  ASSERT_TRUE(w->actAddUslSet->isEnabled());
  MsgRecorder boxes;
  bool stayed = false;
  QStringList offered;
  OnModal<TfrmPrmProgramUslImport>([&](TfrmPrmProgramUslImport* d) {
    EXPECT_EQ(d->frameChLstBx->lblHead->text(), "Список услуг:");
    d->frameCmbBx->CmbBox->setCurrentIndex(1);  // "2, Платно"
    d->btnOk->click();
    stayed = d->isVisible();
    TCheckListBox* box = d->frameChLstBx->chLstBox;
    for (int i = 0; i < box->count(); ++i) {
      offered << box->item(i)->text();
      box->item(i)->setCheckState(Qt::Checked);
    }
    d->btnOk->click();
  });
  w->actAddUslSet->trigger();
  EXPECT_TRUE(stayed);
  EXPECT_EQ(offered, QStringList{"03, " + Text("SELECT USL_NAME_JOIN FROM USL WHERE USL_CD = 903")});
  EXPECT_EQ(boxes.Texts(), QStringList({"Не выбрано значение: Список услуг!", "Загрузка услуг завершена успешно!"}));
  EXPECT_EQ(Text("SELECT PRGUSLITM_QTTY || ':' || TPP_ID || ':' || PRGUSLITM_PRICE FROM PROGRAMUSLITM WHERE PRGUSL_ID = 1 AND "
                 "USL_ID = 903"),
            "1.0:2:30.00");
  {
    TReportDouble report(QStringLiteral("RefProgramUsl.fr3"));
    w->actPrint->trigger();
    const QString calls = report.Calls();
    EXPECT_TRUE(calls.contains("Vantrel.RunReport059 file=")) << calls.toStdString();
  }
  w->resize(820, 507);
  SaveScreenshot(*w, "frmRefProgramUsl");
}

}  // namespace
