// The check of an edited visit before saving, as a table of cases on the
// fixture's stored visit made complete: each case changes one thing and
// expects the check's result, the messages shown and the questions asked.
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMPersVisEdt.h"
#include "MsgRecorder.h"
#include "VarUtils.h"
#include "VisitsFixture.h"

#include <functional>
#include <memory>

namespace {

class DMPersVisCheckTest : public VisitsTest {
protected:
  void SetUp() override {
    VisitsTest::SetUp();
    ExecCommitted({"UPDATE USL SET USL_QTTY_MIN = 1, USL_QTTY_MAX = 2, USL_UET_MIN = 0, USL_UET_MAX = 5 WHERE USL_CD = 100",
                   "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB) VALUES (200, 4, '77')"});
  }
  void TearDown() override {
    Dm.reset();
    VisitsTest::TearDown();
  }

public:
  // The stored visit in edit, with everything an insurance-paid visit needs.
  void OpenComplete() {
    Dm = std::make_unique<TDtMdPersVisEdt>(nullptr, DtMdObj());
    Prm = TPrmPrsVisEdt();
    Prm.PrsId = cPrsId;
    Prm.OnDate = cWorkDate;
    Prm.VisMdId = cVisMdId;
    Dm->SetPrm(&Prm);
    ASSERT_TRUE(Dm->OpenVisEdt(0, 0, 1, 1, 1, &Prm)) << Dm->LastError().toStdString();
    SetVis("RSLTOBR_ID", 301);
    SetVis("ISHDZAB_ID", 302);
    SetVis("PRFMD_ID", 97);
    SetVis("MDHLPFRM_ID", 3);
    SetVis("PRSCRD_NMB", QStringLiteral("12"));
  }
  void SetVis(const char* name, const QVariant& value) {
    TClientDataSet* ds = Dm->clDSVisMed();
    ds->Edit();
    ds->FieldByName(name)->SetValue(value);
    ds->Post();
  }
  // Sets a field of the service at the position (1-based).
  void SetUsl(int recNo, const char* name, const QVariant& value) {
    TClientDataSet* ds = Dm->clDSVisUsl();
    ds->SetRecNo(recNo);
    ds->Edit();
    ds->FieldByName(name)->SetValue(value);
    ds->Post();
  }
  void SetFirstDgns(int uslRecNo, const char* name, const QVariant& value) {
    Dm->clDSVisUsl()->SetRecNo(uslRecNo);
    TClientDataSet* ds = Dm->clDSVisDgns();
    ds->First();
    ds->Edit();
    ds->FieldByName(name)->SetValue(value);
    ds->Post();
  }
  // Deletes every diagnosis of the service, confirming each delete.
  void DeleteDgns(int uslRecNo) {
    MsgRecorder confirm(true);
    Dm->clDSVisUsl()->SetRecNo(uslRecNo);
    TClientDataSet* ds = Dm->clDSVisDgns();
    while (!ds->IsEmpty()) ds->Delete();
  }

  TPrmPrsVisEdt Prm;
  std::unique_ptr<TDtMdPersVisEdt> Dm;
};

TEST_F(DMPersVisCheckTest, RulesAsTable) {
  using T = DMPersVisCheckTest;
  struct Case {
    const char* Name;
    std::function<void(T*)> Change;
    std::vector<bool> Answers;
    bool Ok;
    QStringList Shown;
  };
  const QString noDs = QStringLiteral("Для услуг: 1.101 не указан диагноз.\rЗаписать все равно?");
  const Case cases[] = {
      {"complete", [](T*) {}, {}, true, {}},
      {"no service nor operation",
       [](T* t) {
         t->SetUsl(2, "USL_CD_JOIN", VarNull());
       },
       {}, false, {"Не указано ни значение поля 'Услуга' ни 'Медуслуга'!"}},
      {"quantity at the maximum", [](T* t) { t->SetUsl(1, "VISUSL_QTY", 2); }, {}, true, {}},
      {"quantity above the maximum",
       [](T* t) { t->SetUsl(1, "VISUSL_QTY", 2.5); },
       {}, false, {"Колич не попадает в допустимый диапазон (1.00 - 2.00) для услуги: 1.100"}},
      {"labour units out of range only inform",
       [](T* t) {
         t->SetUsl(1, "VISUSL_UET_QTTY", 3);
         t->SetUsl(1, "VISUSL_UET_CNT", 2);
       },
       {}, true, {"Колич УЕТ (6.00) не попадает в допустимый диапазон (0.00 - 5.00) для услуги: 1.100"}},
      {"no multiplicity", [](T* t) { t->SetUsl(2, "VISUSL_CNT", VarNull()); }, {}, false,
       {"Не указана кратность услуги"}},
      {"Z diagnosis with a character", [](T* t) { t->SetFirstDgns(2, "DSCH_CD", 1); }, {}, false,
       {"Для диагноза: Z00.0 характер заболевания не указывается!"}},
      {"main diagnosis without a character warns",
       [](T* t) {
         t->Dm->clDSVisUsl()->SetRecNo(1);
         TClientDataSet* ds = t->Dm->clDSVisDgns();
         for (ds->First(); !ds->Eof(); ds->Next())
           if (ds->FieldByName("DSTP_CD")->AsInteger() == 1) break;
         ds->Edit();
         ds->FieldByName("DSCH_CD")->SetValue(VarNull());
         ds->Post();
       },
       {}, true, {"Для основного диагноза: J06.9 не указан характер заболевания!"}},
      {"account kind 1 without a period", [](T* t) { t->SetUsl(1, "OSSIDACCTP_ID", 1); }, {}, false,
       {"Не указано значение поля 'Год.мес'.\rУкажите год.мес (формат ГГГГ.ММ, напрмер: 2017.04) отчетного "
        "периода, куда будет включена текущая запись при расчете реестра"}},
      {"account kind 2 with a period",
       [](T* t) {
         t->SetUsl(1, "OSSIDACCTP_ID", 2);
         t->SetUsl(1, "OSSIDHD_ID", 5);
       },
       {}, false, {"Значение поля 'Год.мес' указывается только для вида счета 'Первичный' и 'Корректирующий'!"}},
      {"account kind 0 with a period", [](T* t) { t->SetUsl(1, "OSSIDHD_ID", 5); }, {}, true, {}},
      {"one row of two in another LPU", [](T* t) { t->SetUsl(1, "USL_IN_OTHER_LPU", 1); }, {}, false,
       {"Количество записей услуг с признаком 'Услуга оказана в другом ЛПУ' не равно количеству записей услуг!"}},
      {"all rows in another LPU need no department",
       [](T* t) {
         t->SetUsl(1, "USL_IN_OTHER_LPU", 1);
         t->SetUsl(2, "USL_IN_OTHER_LPU", 1);
         t->SetVis("PODR_ID", VarNull());
         t->SetVis("MDPRSSET_ID", VarNull());
       },
       {}, true, {}},
      {"no department", [](T* t) { t->SetVis("PODR_ID", VarNull()); }, {}, false,
       {"Не указано подразделение оказания услуги!"}},
      {"no staff set", [](T* t) { t->SetVis("MDPRSSET_ID", VarNull()); }, {}, false,
       {"Не указано значение поля 'Мед перс'"}},
      {"no service group", [](T* t) { t->SetVis("USLGRP_ID", VarNull()); }, {}, false,
       {"Не указано значение поля 'Группа услуг'"}},
      {"no result", [](T* t) { t->SetVis("RSLTOBR_ID", VarNull()); }, {}, false,
       {"Не указано значение поля 'Рез обращ'"}},
      {"no form of care", [](T* t) { t->SetVis("MDHLPFRM_ID", VarNull()); }, {}, false,
       {"Не указано значение поля 'Форма пом'."}},
      {"no diagnosis, Yes", [](T* t) { t->DeleteDgns(2); }, {true}, true, {noDs}},
      {"no diagnosis, No", [](T* t) { t->DeleteDgns(2); }, {false}, false, {noDs}},
      {"card missing, Yes", [](T* t) { t->SetVis("PRSCRD_NMB", VarNull()); }, {true}, true,
       {"Медицинская карточка для пациента в подразделении '01.03' не найдена.\rЗаписать все равно?"}},
      {"card missing, No", [](T* t) { t->SetVis("PRSCRD_NMB", VarNull()); }, {false}, false,
       {"Медицинская карточка для пациента в подразделении '01.03' не найдена.\rЗаписать все равно?"}},
      {"other payment kind needs no result nor card",
       [](T* t) {
         t->SetUsl(1, "TPP_ID", 3);
         t->SetUsl(2, "TPP_ID", 3);
         t->SetVis("RSLTOBR_ID", VarNull());
         t->SetVis("PRSCRD_NMB", VarNull());
       },
       {}, true, {}},
  };
  ExecCommitted({"INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (3, 'Платно', 0)"});
  for (const Case& c : cases) {
    OpenComplete();
    {
      MsgRecorder setUp;
      c.Change(this);
    }
    MsgRecorder shown(false);
    for (bool a : c.Answers) shown.QueueAnswer(a);
    EXPECT_EQ(Dm->CheckVis(), c.Ok) << c.Name << ": " << Dm->LastError().toStdString();
    EXPECT_EQ(shown.Texts(), c.Shown) << c.Name;
  }
}

// Yes to the question about services without a diagnosis is kept: the
// question is not asked again for the block.
TEST_F(DMPersVisCheckTest, NoDiagnosisQuestionAskedOnce) {
  OpenComplete();
  DeleteDgns(2);
  MsgRecorder shown(true);
  EXPECT_TRUE(Dm->CheckVis());
  EXPECT_TRUE(Dm->CheckVis());
  EXPECT_EQ(shown.Texts().size(), 1);
  EXPECT_TRUE(Dm->IsNoDSConfirmed());
}

// A visit date inside a closed registry period is refused; the contract of
// an appendix must be valid on the visit date.
TEST_F(DMPersVisCheckTest, ClosedPeriodAndExpiredContract) {
  ExecCommitted({"INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHDITM_CLOSED, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END) "
                 "VALUES (1, 1, 1, '01.03.2024', '31.03.2024')"});
  OpenComplete();
  {
    MsgRecorder shown;
    EXPECT_FALSE(Dm->CheckVis());
    EXPECT_EQ(shown.Last(), QStringLiteral("Запись попадает в диапазон дат закрытого отчетного периода"));
  }
  ExecCommitted({"DELETE FROM OSSIDHDITM", "UPDATE CONTRACT SET CNTRCT_DT_END = '01.03.2024' WHERE CNTRCT_ID = 30"});
  EXPECT_FALSE(Dm->CheckCntrctDate(cAnnxId, cVisitDate));
  EXPECT_EQ(Dm->LastError(), QStringLiteral("Дата оказания услуги не входит в диапазон действия договора!"));
  EXPECT_TRUE(Dm->CheckCntrctDate(cAnnxId, QDate(2024, 2, 1)));
  bool found = false;
  EXPECT_TRUE(Dm->IsUslOper(31, 100, found));
  EXPECT_TRUE(found);
  EXPECT_TRUE(Dm->IsUslOper(32, 100, found));
  EXPECT_FALSE(found);
}

}  // namespace
