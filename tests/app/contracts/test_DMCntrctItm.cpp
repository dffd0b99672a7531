// Annexes and items of the contract data module: the annex of an item's
// number, the checks of a posted item, the item view, the annex choice, the
// bulk fills and the list filter.
#include "CntrctFixture.h"

#include "AppDef.h"
#include "AppType.h"
#include "FieldAccess.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "PrmCmbBx.h"
#include "StrList.h"
#include "UnGlbVar.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
using cntrcttest::CntrctTest;
using cntrcttest::cWorkDate;

TEST_F(CntrctTest, ItemNumberMakesFindsAndDropsAnnexes) {
  MakeSavedCntrct();
  // Number 3 is new: its annex is made with the item's date.
  AddItm("1.2", 1, 3, QDate(2024, 3, 10));
  ASSERT_TRUE(Dm->ApplyCntrct()) << Boxes->Last().toStdString();
  EXPECT_EQ(Value("SELECT CNTRCTANNX_DT FROM CONTRACTANNX WHERE CNTRCT_ID = 50 AND CNTRCTANNX_NMB = 3").toDate(),
            QDate(2024, 3, 10));
  // The date of an existing annex must be the item's.
  AddItm("1.2", 1, 2, QDate(2024, 3, 6));
  EXPECT_FALSE(Dm->ApplyCntrct());
  EXPECT_TRUE(Boxes->Last().contains("Дата '06.03.2024' в составе договора не соответствует дате приложения с № 2"))
      << Boxes->Last().toStdString();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTITM WHERE CNTRCTANNX_ID = 61"), 1);
  Dm->IBqryCntrctItmEdt->CancelUpdates();
  // The only item of annex 2 moves to a new number 4: annex 2 goes, 4 comes.
  TIBQuery* q = Dm->IBqryCntrctItmEdt;
  ASSERT_TRUE(q->Locate("CNTRCTANNX_NMB", 2));
  q->Edit();
  Fld(q, "CNTRCTANNX_NMB")->SetValue(4);
  EXPECT_EQ(Fld(q, "CNTRCTANNX_DT")->AsDate(), cWorkDate);  // no annex 4 yet: the work date
  q->Post();
  ASSERT_TRUE(Dm->ApplyCntrct()) << Boxes->Last().toStdString();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTANNX WHERE CNTRCTANNX_ID = 61"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTANNX A INNER JOIN CONTRACTITM I ON (I.CNTRCTANNX_ID = A.CNTRCTANNX_ID) "
                  "WHERE A.CNTRCT_ID = 50 AND A.CNTRCTANNX_NMB = 4"),
            1);
  // An annex with a payment stays when its last item is deleted.
  ExecCommitted({"INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID) "
                 "SELECT 1, CNTRCTANNX_ID, 1 FROM CONTRACTANNX WHERE CNTRCT_ID = 50 AND CNTRCTANNX_NMB = 3"});
  ASSERT_TRUE(q->Locate("CNTRCTANNX_NMB", 3));
  Boxes->SetAnswer(true);
  q->Delete();
  EXPECT_TRUE(Boxes->Last().contains("Удалить запись с 'Код услуги': 1.2, '№ прил': 3 ?"));
  ASSERT_TRUE(Dm->ApplyCntrct()) << Boxes->Last().toStdString();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTANNX WHERE CNTRCT_ID = 50 AND CNTRCTANNX_NMB = 3"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTITM"), 2);
}

TEST_F(CntrctTest, ItemPostChecksAndRunningTotal) {
  MakeSavedCntrct();
  EXPECT_DOUBLE_EQ(Dm->CntrctItmSm(), 1500.0);
  TIBQuery* q = Dm->IBqryCntrctItmEdt;
  // An unknown code is refused by the field and the row stays in insert.
  q->Append();
  EXPECT_THROW(Fld(q, "USL_CD_JOIN")->SetAsString("9.9"), std::exception);
  EXPECT_EQ(q->State(), dsInsert);
  try {
    q->Post();
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Не указано значение поля 'Код услуги'");
  }
  Fld(q, "USL_CD_JOIN")->SetAsString("1.2");
  EXPECT_EQ(Fld(q, "CNTRCTITM_PRICE")->AsFloat(), 200.0);  // the price list's
  Fld(q, "CNTRCTITM_QTTY")->SetValue(2);
  q->Post();
  EXPECT_DOUBLE_EQ(Dm->CntrctItmSm(), 1900.0);
  q->Edit();
  EXPECT_DOUBLE_EQ(Dm->CntrctItmSm(), 1500.0);
  q->Cancel();
}

TEST_F(CntrctTest, ContractWithoutQuantityFlagRefusesQuantities) {
  MakeSavedCntrct(0);
  TIBQuery* q = Dm->IBqryCntrctItmEdt;
  q->Append();
  EXPECT_TRUE(Fld(q, "CNTRCTITM_QTTY")->IsNull());
  Fld(q, "USL_CD_JOIN")->SetAsString("1.2");
  Fld(q, "CNTRCTITM_QTTY")->SetValue(1);
  try {
    q->Post();
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Количество услуги вводить не нужно, т.к. не указан признак 'Указать количество услуги'!");
  }
  EXPECT_EQ(q->State(), dsInsert);
  Fld(q, "CNTRCTITM_QTTY")->Clear();
  const double before = Dm->CntrctItmSm();
  q->Post();
  EXPECT_DOUBLE_EQ(Dm->CntrctItmSm(), before);
  EXPECT_DOUBLE_EQ(Fld(q, "C_CNTRCTITM_SM")->AsFloat(), 0.0);
}

TEST_F(CntrctTest, ItemViewShowsSumsRemainderAndVatText) {
  MakeSavedCntrct();
  ExecCommitted({"INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (60, 101, 200, 4)",
                 "INSERT INTO VISITUSL (VISUSL_ID, CNTRCTANNX_ID, USL_CD, VISUSL_QTY) VALUES (1, 60, 101, 1)"});
  ASSERT_TRUE(Dm->OpenCntrctItmLst(VarNull()));
  TIBQuery* v = Dm->IBqryCntrctItm;
  ASSERT_EQ(v->RecordCount(), 3);
  ASSERT_TRUE(v->Locate("CNTRCTANNX_ID;USL_ID", QVariantList{60, 101}));
  EXPECT_EQ(Fld(v, "C_CNTRCTITM_SM")->AsFloat(), 800.0);
  EXPECT_EQ(Fld(v, "C_USL_QTTY_SLD")->AsFloat(), 3.0);
  EXPECT_EQ(Txt(v, "C_NDS_DESCR"), "Без НДС");
  ASSERT_TRUE(v->Locate("CNTRCTANNX_ID;USL_ID", QVariantList{60, 100}));
  EXPECT_EQ(Txt(v, "C_NDS_DESCR"), "");  // code 5 has no text
  ASSERT_TRUE(Dm->OpenCntrctItmLst(61));
  EXPECT_EQ(v->RecordCount(), 1);
}

TEST_F(CntrctTest, AnnexChoice) {
  QVariant annx = 1;
  ExecCommitted({"INSERT INTO CONTRACT (CNTRCT_ID, PKND_ID) VALUES (70, 1)"});
  ASSERT_TRUE(Dm->SelectCntrctAnnx(70, annx));
  EXPECT_TRUE(VarIsNull(annx));
  MakeSavedCntrct();
  ExecCommitted({"INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB, CNTRCTANNX_DT) "
                 "VALUES (71, 70, 1, '01.03.2024')"});
  ASSERT_TRUE(Dm->SelectCntrctAnnx(70, annx));
  EXPECT_EQ(annx.toInt(), 71);
  TStringList list(true);
  ASSERT_TRUE(Dm->FillCntrctAnnxLst(50, list));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Strings(1), "Приложение №2 от 05.03.2024 на сумму: 1000.00 руб.");
  QString caption, head;
  OnModal<TfrmPrmCmbBx>([&](TfrmPrmCmbBx* d) {
    caption = d->windowTitle();
    head = d->lblHeadCmbBx->text();
    d->cmbBx->setCurrentIndex(1);
    d->btnOk->click();
  });
  ASSERT_TRUE(Dm->SelectCntrctAnnx(50, annx));
  EXPECT_EQ(annx.toInt(), 61);
  EXPECT_EQ(caption, "Выбор приложения к договору");
  EXPECT_EQ(head, "Список приложений договора:");
}

TEST_F(CntrctTest, FillsFromProgrammeCaseRequestCodesAndPriceList) {
  ExecCommitted({
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (4, 'ДМС')",
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, LPU_ID, TPP_CD, CLCR_CD, USLPR_DT, USLPR_PRICE) "
      "VALUES (10, 100, 2, 4, 1, '01.01.2020', 700)",
      "INSERT INTO PROGRAMUSL (PRGUSL_ID, PRGUSL_CD, PRGUSL_DT, PRGUSL_NAME) VALUES (1, 1, '01.02.2024', 'Чекап')",
      "INSERT INTO PROGRAMUSLITM (PRGUSL_ID, USL_ID, TPP_ID, PRGUSLITM_QTTY, PRGUSLITM_PRICE) VALUES (1, 100, 4, 2, 1)",
      "INSERT INTO PROGRAMUSLITM (PRGUSL_ID, USL_ID, TPP_ID, PRGUSLITM_QTTY, PRGUSLITM_PRICE) VALUES (1, 101, 4, 3, 1)",
      "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, RQST_ID, PRSSL_RQST_CALC) VALUES (5, 1, 9, 1)",
      "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, RQST_ID, PRSSL_RQST_CALC) VALUES (6, 1, 9, 1)",
      "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC, PRSSLU_USL_PAY, PRSSLU_PRICE) "
      "VALUES (1, 5, 100, 1, 1, 400)",
      "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC, PRSSLU_USL_PAY, PRSSLU_PRICE) "
      "VALUES (2, 5, 101, 1, 0, 100)",
      "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC, PRSSLU_USL_PAY, PRSSLU_PRICE) "
      "VALUES (3, 6, 100, 1, 1, 400)",
      "INSERT INTO REQUEST (RQST_ID, JOB_ID, RQST_CF_CNTRCT) VALUES (9, 7, 1.1)",
  });
  MakeSavedCntrct();
  TIBQuery* q = Dm->IBqryCntrctItmEdt;
  const auto rows = [q] {
    QStringList out;
    for (q->First(); !q->Eof(); q->Next())
      out << QStringLiteral("%1x%2@%3").arg(Txt(q, "USL_CD_JOIN"), Txt(q, "CNTRCTITM_QTTY"),
                                            QString::number(Fld(q, "CNTRCTITM_PRICE")->AsFloat()));
    return out.join(' ');
  };
  // Programme: its quantities, the prices of the items' payment type; "-1" all services.
  ASSERT_TRUE(Dm->LoadItmFromProgram(50, 1, "-1", cWorkDate));
  EXPECT_EQ(rows(), "1.1x2@700 1.2x3@0");
  EXPECT_DOUBLE_EQ(Dm->CntrctItmSm(), 1400.0);
  ASSERT_TRUE(Dm->LoadItmFromProgram(50, 1, "101", cWorkDate));
  EXPECT_EQ(rows(), "1.2x3@0");
  // A list that is no list of ids reaches no statement.
  Boxes->Clear();
  EXPECT_FALSE(Dm->LoadItmFromProgram(50, 1, "101) OR (1=1", cWorkDate));
  EXPECT_FALSE(Boxes->Boxes().empty());
  // The case: its executed paid services once each, at the price-list price.
  ASSERT_TRUE(Dm->LoadItmFromPrsSl(5));
  EXPECT_EQ(rows(), "1.1x1@500");
  // The request: executed services grouped by service and price, paid ones counted.
  ASSERT_TRUE(Dm->LoadItmFromRqst(9));
  EXPECT_EQ(rows(), "1.2x0@110 1.1x2@440");
  // The booked codes in their order.
  TStringList codes;
  codes.Add("1.2");
  codes.Add("1.1");
  Dm->SetUslCdLst(&codes);
  ASSERT_TRUE(Dm->LoadItmFromUslCdLst());
  EXPECT_EQ(rows(), "1.2x1@200 1.1x1@500");
  EXPECT_DOUBLE_EQ(Dm->CntrctItmSm(), 700.0);
  // An unknown booked code stops the fill with the validator's message; the rows before it stay.
  codes.Add("9.9");
  Boxes->Clear();
  EXPECT_FALSE(Dm->LoadItmFromUslCdLst());
  EXPECT_TRUE(Boxes->Last().contains("(9.9)")) << Boxes->Last().toStdString();
  EXPECT_EQ(rows(), "1.2x1@200 1.1x1@500");
  EXPECT_EQ(q->State(), dsBrowse);
  // The choice lists of the case and request fills.
  ExecCommitted({"UPDATE PERSSLUCH SET PRSSL_DT_BEG = '01.03.2024', FCTHRMSET_ID = 1 WHERE PRSSL_ID = 5",
                 "UPDATE REQUEST SET RQST_NMB = 12, RQST_DT = '01.02.2024' WHERE RQST_ID = 9"});
  TStringList choice(true);
  ASSERT_TRUE(Dm->FillPrsSlMdExmLst(1, choice));
  ASSERT_EQ(choice.Count(), 1);
  EXPECT_EQ(choice.Strings(0), "Случай: 5, 01.03.2024 (Факторы вредности; )");
  choice.Clear();
  Dm->FillRqstLst(7, choice);
  ASSERT_EQ(choice.Count(), 1);
  EXPECT_EQ(choice.Strings(0), "Заявка: № 12 от 01.02.2024 на сумму: 800.00");
  // The price list: the medical services of the institution with a price of the type.
  ASSERT_TRUE(Dm->LoadItmFromRefUsl(3, 1, cWorkDate));
  EXPECT_EQ(rows(), "1.1x1@500 1.2x1@200");
  // Nothing was written: the fills leave pending rows; saving writes them.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTITM"), 2);
  ASSERT_TRUE(Dm->ApplyCntrct()) << Boxes->Last().toStdString();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTITM"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTANNX WHERE CNTRCT_ID = 50"), 1);
  EXPECT_EQ(Value("SELECT CNTRCT_SM FROM CONTRACT WHERE CNTRCT_ID = 50").toDouble(), 700.0);
}

TEST_F(CntrctTest, ItemChecksBeforeTheContractIsSaved) {
  MakeSavedCntrct();
  AddItm("1.3", 1);  // a non-medical service of another group
  EXPECT_FALSE(Dm->CheckCntrctItmLst());
  EXPECT_EQ(Boxes->Last(), "Признак 'Медицинская услуга' для услуги 1.3 и договора различны!");
  Dm->IBqryCntrctItmEdt->CancelUpdates();
  ExecCommitted({"UPDATE USL SET USL_IS_MED = 1 WHERE USL_CD = 102"});
  AddItm("1.3", 1);
  EXPECT_FALSE(Dm->CheckCntrctItmLst());
  EXPECT_EQ(Boxes->Last(),
            "Для договора с физическим лицом все услуги в составе договора должны принадлежать одной группе!");
  Dm->IBqryCntrctItmEdt->CancelUpdates();
  gGlbVar->CntrctExctvReq = true;
  EXPECT_FALSE(Dm->CheckCntrctItmLst());
  EXPECT_EQ(Boxes->Last(), "Значение поля 'Мед перс исполнитель' должно быть указано обязательно!");
  gGlbVar->CntrctExctvReq = false;
  EXPECT_TRUE(Dm->CheckCntrctItmLst());
  // A booking refers to an annex: the contract cannot be deleted.
  EXPECT_TRUE(Dm->CheckCntrctPrsUslItm(50));
  ExecCommitted({"INSERT INTO PERSUSLITM (PRSUSL_ID, CNTRCTANNX_ID, USL_ID) VALUES (1, 60, 100)"});
  EXPECT_FALSE(Dm->CheckCntrctPrsUslItm(50));
  EXPECT_EQ(Boxes->Last(), "Удаление невозможно. Существуют зависимые записи для услуги в таблице 'Запись на прием'!");
}

TEST_F(CntrctTest, ListFilterRoundTripsThroughThePrivateSettings) {
  Dm->SetDtBeg(QDate(2024, 1, 1));
  Dm->SetDtEnd(QDate(2024, 1, 31));
  Dm->SetCntrctDurationFltr(true);
  Dm->SetCntrctDurationId(2);
  Dm->SetDoctFltr(true);
  Dm->SetDoctIdLst("4, 5");
  Dm->SaveFilterToPrivVar();
  EXPECT_EQ(gPrivVar->CntrctDoctIdSet, "4, 5");
  TDtMdCntrct other(nullptr, DtMdObj());
  other.LoadFilterFromPrivVar();
  EXPECT_EQ(other.DtBeg(), QDate(2024, 1, 1));
  EXPECT_EQ(other.DtEnd(), QDate(2024, 1, 31));
  EXPECT_TRUE(other.CntrctDurationFltr());
  EXPECT_EQ(other.CntrctDurationId(), 2);
  EXPECT_TRUE(other.DoctFltr());
  EXPECT_EQ(other.DoctIdLst(), "4, 5");
}

}  // namespace

namespace {
using cntrcttest::CntrctTest;
using cntrcttest::cWorkDate;

// A service used by three child records of a medical record gives one item
// of quantity 3; the prices are those of the payment type on the date.
TEST_F(CntrctTest, FillFromMedicalRecordCountsTheChildRecords) {
  ExecCommitted({
      "INSERT INTO EPMRTPITM (EPMRTPITM_ID, USL_ID) VALUES (1, 100)",
      "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTPITM_ID_PAR) VALUES (2, 1)",
      "INSERT INTO EPMRTPITM (EPMRTPITM_ID, USL_ID) VALUES (3, 101)",
      "INSERT INTO EPMR (EPMR_ID, PRS_ID) VALUES (20, 1)",
      "INSERT INTO EPMR (EPMR_ID, EPMR_ID_PAR) VALUES (21, 20)",
      "INSERT INTO EPMR (EPMR_ID, EPMR_ID_PAR) VALUES (22, 20)",
      "INSERT INTO EPMR (EPMR_ID, EPMR_ID_PAR) VALUES (23, 20)",
      "INSERT INTO EPMRINDVAL (EPMR_ID, EPMRTPITM_ID) VALUES (21, 1)",
      "INSERT INTO EPMRINDVAL (EPMR_ID, EPMRTPITM_ID) VALUES (22, 2)",
      "INSERT INTO EPMRINDVAL (EPMR_ID, EPMRTPITM_ID) VALUES (23, 1)",
      "INSERT INTO EPMRINDVAL (EPMR_ID, EPMRTPITM_ID) VALUES (23, 3)",
  });
  MakeSavedCntrct();
  ASSERT_TRUE(Dm->LoadItmFromEPMR(20, 50, 3, cWorkDate)) << Boxes->Last().toStdString();
  TIBQuery* q = Dm->IBqryCntrctItmEdt;
  ASSERT_EQ(q->RecordCount(), 2);
  ASSERT_TRUE(q->Locate("USL_ID", 100));
  EXPECT_EQ(Fld(q, "CNTRCTITM_QTTY")->AsFloat(), 3.0);
  EXPECT_EQ(Fld(q, "CNTRCTITM_PRICE")->AsFloat(), 500.0);
  ASSERT_TRUE(q->Locate("USL_ID", 101));
  EXPECT_EQ(Fld(q, "CNTRCTITM_QTTY")->AsFloat(), 1.0);
  // Without a price of the payment type the fill stops at the price check.
  Boxes->Clear();
  EXPECT_FALSE(Dm->LoadItmFromEPMR(20, 50, 4, cWorkDate));
  EXPECT_EQ(Boxes->Last(), "Не указано значение поля 'Цена'");
}
}  // namespace
