// The money of a request: the summaries of the computed and working lists,
// the computed sum and the one coefficient rule, the discount per patient
// and its dialog, and the diagnoses of a missing service.
#include "RequestMoneyFixture.h"

#include "DMRequestEdt.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "RequestEdt.h"
#include "RequestPrsUslDisc.h"
#include "Screenshot.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

using rqsttest::RequestMoneyTest;

namespace {
class RequestPriceTest : public RequestMoneyTest {
protected:
  void SetUp() override {
    RequestMoneyTest::SetUp();
    Edt = std::make_unique<TDtMdRequestEdt>(nullptr, DtMdObj());
    ASSERT_TRUE(Edt->OpenRqst(1)) << Edt->LastError().toStdString();
  }
  void TearDown() override {
    Edt.reset();
    RequestMoneyTest::TearDown();
  }
  static QStringList Rows(TDataSet* q, std::initializer_list<const char*> fields) {
    QStringList out;
    for (q->First(); !q->Eof(); q->Next()) {
      QStringList r;
      for (const char* f : fields) r << q->FieldByName(QLatin1String(f))->AsString();
      out << r.join(' ');
    }
    return out;
  }
  QString Header() {
    return Value("SELECT COALESCE(RQST_SM_CALC, '-') || ' ' || COALESCE(RQST_CF_CNTRCT, '-') FROM REQUEST WHERE RQST_ID = 1")
        .toString();
  }
  std::unique_ptr<TDtMdRequestEdt> Edt;
};
}  // namespace

TEST_F(RequestPriceTest, SummariesAndTheComputedSum) {
  // One row a service and price of the computed list; the unpaid row is the discount.
  EXPECT_EQ(Rows(Edt->IBqryPrsSlUslCalc, {"USL_CD_JOIN", "USLPR_PRICE_CALC", "USL_CNT_CALC", "USL_CNT_DISC",
                                          "C_PRSSLU_SM_NORM", "C_PRSSLU_SM_DISC", "C_PRSSLU_SM_CALC"}),
            (QStringList{"A01 100 1 0 100 0 100", "A01 120 1 -1 120 -120 0", "A02 50 2 0 100 0 100"}));
  // Every executed, paid service of the computed list priced anew: 100 + 50 + 50 (not the stored 120).
  EXPECT_DOUBLE_EQ(Edt->GetRqstSmCalc(1), 200.0);
  // The working list: paid rows of every case at the coefficient; the case's
  // visits are not closed, so nothing is executed yet.
  EXPECT_EQ(Rows(Edt->IBqryPrsSlUslFact, {"USL_CD_JOIN", "USLPR_PRICE_FACT", "USL_CNT_FACT", "USL_CNT_EXEC", "SM_FACT",
                                          "SM_EXEC"}),
            (QStringList{"A01 100 2  200 ", "A02 50 2  100 "}));
  EXPECT_TRUE(Value("SELECT VISUSL_QTTY FROM GET_VISUSL_QTTY_CLOSED(1, 900)").isNull());
  // A closing mark alone does not close the case's visits; its end date does,
  // and then every visit of the case counts (service 82 moves to a later visit).
  ExecCommitted({"INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (83, 1, '06.03.2024')",
                 "UPDATE VISITUSL SET VISMD_CD = 83 WHERE VISUSL_ID = 82",
                 "UPDATE VISITUSL SET PRSSL_CLOSED = 1 WHERE VISUSL_ID = 81"});
  EXPECT_TRUE(Value("SELECT VISUSL_QTTY FROM GET_VISUSL_QTTY_CLOSED(1, 900)").isNull());
  ExecCommitted({"UPDATE PERSSLUCH SET PRSSL_DT_END = '06.03.2024' WHERE PRSSL_ID = 1"});
  Edt->OpenPriceLists(1);
  // The quantities of both visits (1.5 + 1), not multiplied by their counts on screen; none for A02.
  EXPECT_EQ(Rows(Edt->IBqryPrsSlUslFact, {"USL_CD_JOIN", "USLPR_PRICE_FACT", "USL_CNT_FACT", "USL_CNT_EXEC", "SM_FACT",
                                          "SM_EXEC"}),
            (QStringList{"A01 100 2 2.5 200 250", "A02 50 2  100 "}));
  EXPECT_EQ(Value("SELECT VISUSL_QTTY || ' ' || VISUSL_CNT || ' ' || VISUSL_QTTY_CNT FROM GET_VISUSL_QTTY_CLOSED(1, 900)")
                .toString(),
            "2.50 3 4.00");
  EXPECT_TRUE(Value("SELECT COALESCE(VISUSL_QTTY, VISUSL_CNT) FROM GET_VISUSL_QTTY_CLOSED(1, 901)").isNull());
  EXPECT_TRUE(Value("SELECT VISUSL_QTTY FROM GET_VISUSL_QTTY_CLOSED(3, 900)").isNull());
}

// "Обновить": empty contract sum gives 1, a computed sum gives the ratio, a
// computed sum of 0 gives 0 (the scheme calculation leaves it then); the
// request is saved.
TEST_F(RequestPriceTest, RefreshUsesOneCoefficientRule) {
  const struct {
    const char* Sql;
    QString After;
  } cases[] = {
      {"UPDATE REQUEST SET RQST_SM_CNTRCT = 1000, RQST_CF_CNTRCT = 3", "200.00 5.0000"},
      {"UPDATE REQUEST SET RQST_SM_CNTRCT = NULL, RQST_CF_CNTRCT = 3", "200.00 1.0000"},
      {"UPDATE REQUEST SET RQST_SM_CNTRCT = 1000, RQST_CF_CNTRCT = 3; UPDATE USLPRICE SET USLPR_PRICE = 0",
       "0.00 0.0000"},
  };
  for (const auto& c : cases) {
    for (const QString& sql : QString::fromUtf8(c.Sql).split("; ")) ExecCommitted({sql});
    ASSERT_TRUE(Edt->OpenRqst(1));
    ASSERT_TRUE(Edt->RefreshRqstSmCalc(1));
    EXPECT_EQ(Header(), c.After) << c.Sql;
  }
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join(" | ").toStdString();
}

TEST_F(RequestPriceTest, DiscountRowsOfEveryCaseOfTheRequest) {
  Edt->OpenPrsSlUslDisc(1, 900);
  TDataSet* d = Edt->IBqryPrsSlUslDiscEdt;
  EXPECT_EQ(Rows(d, {"C_PRS_DESCR", "C_PRSSLU_USL_SRCE", "PRSSLU_USL_PAY"}),
            (QStringList{"1, Иванова Анна , Ж, 15.03.1980 Ш 1", "1, Иванова Анна , Ж, 15.03.1980 Ш 1",
                         "2, Петров Иван , М, 01.02.1970 Ш+У 0"}));
  EXPECT_FALSE(Edt->SavePrsSlUslDisc());  // nothing pending
  Edt->SetPrsSlUslDiscAll(false);
  EXPECT_TRUE(Edt->PrsSlUslDiscModified());
  ASSERT_TRUE(Edt->SavePrsSlUslDisc());
  EXPECT_EQ(Value("SELECT LIST(PRSSLU_USL_PAY) FROM PERSSLUCHUSL WHERE USL_ID = 900").toString(), "0,0,0");
  EXPECT_EQ(Value("SELECT SUM(PRSSLU_PRICE) FROM PERSSLUCHUSL WHERE USL_ID = 900").toDouble(), 320.0);
  // An unpaid patient leaves the computed sum and the working summary.
  EXPECT_DOUBLE_EQ(Edt->GetRqstSmCalc(1), 100.0);
  Edt->OpenPriceLists(1);
  EXPECT_EQ(Rows(Edt->IBqryPrsSlUslFact, {"USL_CD_JOIN"}), QStringList{"A02"});
  // Rows are neither added nor deleted.
  Edt->OpenPrsSlUslDisc(1, 900);
  EXPECT_THROW(d->Append(), EAbort);
  EXPECT_EQ(d->State(), dsBrowse);
  EXPECT_THROW(d->Delete(), EAbort);
  EXPECT_EQ(d->RecordCount(), 3);
}

TEST_F(RequestPriceTest, ServiceMissingFromConditionsOrSchemes) {
  QString err, text;
  ASSERT_TRUE(Edt->GetUslWrkEnvNotFound(1, 901, err, text)) << err.toStdString();
  EXPECT_EQ(text, "Фактор вредности: 1.1\r");
  ASSERT_TRUE(Edt->GetUslWrkEnvNotFound(1, 900, err, text));
  EXPECT_EQ(text, "");
  ASSERT_TRUE(Edt->GetPrsSlUslSchmNotFound(1, 901, text));
  EXPECT_EQ(text, "Пациент: 1, Иванова Анна , Ж, 15.03.1980\r");
  ASSERT_TRUE(Edt->GetPrsSlUslSchmNotFound(1, 900, text));
  EXPECT_EQ(text, "");
}

namespace {
class RequestPriceWinTest : public RequestPriceTest {
protected:
  void SetUp() override {
    RequestPriceTest::SetUp();
    W.reset(rqsttest::ShowRequestEdt(DtMdObj(), 1));
    W->PageControl->setCurrentIndex(1);
    W->PageControlCalc->setCurrentIndex(3);
    W->UpdateActions();
  }
  void TearDown() override {
    W.reset();
    RequestPriceTest::TearDown();
  }
  std::unique_ptr<TfrmRequestEdt> W;
};
}  // namespace

// The dialog lists the rows of the current service; "Ok" without a change
// stays open; closing with changes asks; "Выключить все" and OK write the
// flags and renew the sums.
TEST_F(RequestPriceWinTest, DiscountDialog) {
  TDataSet* calc = W->DtMd()->IBqryPrsSlUslCalc;
  ASSERT_TRUE(calc->Locate("USL_ID", 900));
  ASSERT_TRUE(W->actPrsSlUslDisc->isEnabled());
  bool stayed = false, asked = false, allOn = false;
  QString label;
  int rows = 0;
  OnModal<TfrmRequestPrsUslDisc>([&](TfrmRequestPrsUslDisc* d) {
    label = d->lblUsl->text();
    rows = W->DtMd()->IBqryPrsSlUslDiscEdt->RecordCount();
    d->btnOk->click();
    stayed = d->isVisible();
    d->actPrsSlUsDiscOn->trigger();
    allOn = W->DtMd()->IBqryPrsSlUslDiscEdt->FieldByName("PRSSLU_USL_PAY")->AsInteger() == 1 &&
            W->DtMd()->IBqryPrsSlUslDiscEdt->RecNo() == 1;
    d->actPrsSlUslDiscOff->trigger();
    SaveScreenshot(*d, "RequestPrsUslDisc");
    Boxes->QueueAnswer(false);
    d->btnCancel->click();
    asked = d->isVisible() && Boxes->Last() == "Изменения не записаны. Закрыть все равно?";
    d->btnOk->click();
    if (d->isVisible()) d->done(QDialog::Rejected);
  });
  W->actPrsSlUslDisc->trigger();
  EXPECT_EQ(label, "A01 Осмотр");
  EXPECT_EQ(rows, 3);
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(allOn);
  EXPECT_TRUE(asked);
  EXPECT_EQ(Value("SELECT LIST(PRSSLU_USL_PAY) FROM PERSSLUCHUSL WHERE USL_ID = 900").toString(), "0,0,0");
  EXPECT_EQ(Header(), "100.00 10.0000");
  EXPECT_EQ(W->DtMd()->IBqryPrsSlUslCalc->FieldByName("USL_ID")->AsInteger(), 900);
  EXPECT_FALSE(W->DtMd()->IBqryPrsSlUslDiscEdt->Active());
}

TEST_F(RequestPriceWinTest, TabsRefreshAndDiagnoses) {
  EXPECT_TRUE(W->lblPrsSlUslCalcFooter->text().contains("200.00")) << W->lblPrsSlUslCalcFooter->text().toStdString();
  SaveScreenshot(*W, "RequestEdt_PrsSlUslCalc");
  ASSERT_TRUE(W->actPrsSlUslCalcRefresh->isEnabled());
  W->actPrsSlUslCalcRefresh->trigger();
  EXPECT_EQ(Header(), "200.00 5.0000");
  W->DtMd()->IBqryPrsSlUslCalc->Locate("USL_ID", 901);
  W->actPrsSlUslRefNotFound->trigger();
  EXPECT_EQ(Boxes->Last(), "Услуга A02 не найдена для:\rФактор вредности: 1.1\r");
  W->actPrsSlUslSchmNotFound->trigger();
  EXPECT_EQ(Boxes->Last(), "Услуга A02 не найдена в схеме для пациентов:\rПациент: 1, Иванова Анна , Ж, 15.03.1980\r");
  W->DtMd()->IBqryPrsSlUslCalc->Locate("USL_ID", 900);
  W->actPrsSlUslSchmNotFound->trigger();
  EXPECT_EQ(Boxes->Last(), "Услуга A01 указана в схемах всех пациентов данной заявки.");
  // The working list's fact prices follow the renewed coefficient.
  W->PageControl->setCurrentIndex(2);
  W->PageControlFact->setCurrentIndex(1);
  W->actPrsSlUslFactRefresh->trigger();
  TDataSet* fact = W->DtMd()->IBqryPrsSlUslFact;
  ASSERT_TRUE(fact->Locate("USL_ID", 900));
  EXPECT_DOUBLE_EQ(fact->FieldByName("USLPR_PRICE_FACT")->AsFloat(), 500.0);
  // The fact sum A01 2 x 500 + A02 2 x 250; nothing is done in a closed visit yet.
  EXPECT_TRUE(W->lblPrsSlUslFactFooter->text().contains("1500.00")) << W->lblPrsSlUslFactFooter->text().toStdString();
  EXPECT_TRUE(W->lblPrsSlUslFactFooter->text().contains("<font color=green>0.00</font>"))
      << W->lblPrsSlUslFactFooter->text().toStdString();
  SaveScreenshot(*W, "RequestEdt_PrsSlUslFact");
  // A read-only request gives no discount.
  ExecCommitted({"UPDATE REQUEST SET RQST_READONLY = 1"});
  W.reset(rqsttest::ShowRequestEdt(DtMdObj(), 1));
  EXPECT_FALSE(W->actPrsSlUslDisc->isEnabled());
}
