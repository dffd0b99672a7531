// The case editing data module: new-case defaults, field rules, checks at
// post, the save with its side rows and change log, the request duplicate,
// detaching visit services and the missing-services report.
#include "AppDef.h"
#include "CasesFixture.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMPersSluchEdt.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "MsgRecorder.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnPersSluch.h"
#include "UnPersSluchMdExmTp.h"
#include "UnPerson.h"
#include "UnSpcOccurSet.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {
// Two patients with their OMS policies (one of another region), two
// services (the first with its special case and excluded for patients of
// other regions), a department, a doctor, a referral, a request, two
// annexes (general and own price list) and three stored cases: 50 with a
// special case, a kind, an annex and a doctor, 51 of the patient from the
// other region, 52 in the request.
const QStringList cFixture = {
    "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (2, '720001', 'Поликлиника', '72')",
    "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (3, '720002', 'Больница', '72')",
    "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (1, 'ОМС', 1)",
    "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (3, 'ДМС', 0)",
    "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (7, 'Полис ДМС', 1)",
    "INSERT INTO REGION (RGN_CD, RGN_NAME, RGNTP_CD) VALUES ('72', 'Тюменская', 1)",
    "INSERT INTO REGION (RGN_CD, RGN_NAME, RGNTP_CD) VALUES ('45', 'Курганская', 2)",
    "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (40, 'S1', 'Страховая', '72')",
    "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (41, 'S2', 'Чужая', '45')",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '15.03.1980')",
    "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
    "VALUES (1, 1, 'Иванова', 'Анна', 'Петровна', 'Ж', '01.01.2000')",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '01.02.1970')",
    "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
    "VALUES (2, 2, 'Петров', 'Иван', 'Сергеевич', 'М', '01.01.2000')",
    "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG) VALUES (1, 1, 1, 40, '01.01.2020')",
    "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG) VALUES (2, 2, 1, 41, '01.01.2020')",
    "INSERT INTO SIZEQTTY (SIZE_ID, SIZE_NAME_SH) VALUES (8, 'посещ')",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, SELR_CD, USLTP_ID, USLGRP_CD, USL_CD_EXT, "
    "SIZE_ID_MAIN, USL_DT_BEG, USL_EXCLUDE_FOR_INOG) VALUES (900, 'U900', 'A01', 'Осмотр', 'Профосмотр', 3, 4, 2, 'B04', "
    "8, '01.01.2020', 1)",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, SELR_CD, USLTP_ID, USL_DT_BEG) "
    "VALUES (901, 'U901', 'A02', 'Прием', 'Прием врача', 3, 1, '01.01.2020')",
    "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME) VALUES (4, '7', 'Второй')",
    "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME) VALUES (5, '12', 'Первый')",
    "INSERT INTO USLSPCOCCUR (USL_ID, SPCOCCUR_ID) VALUES (900, 4)",
    "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (4, 2, '01', 'Терапия')",
    "INSERT INTO USLPODR (USLPODR_ID, USL_ID, PODR_ID) VALUES (1, 900, 4)",
    "INSERT INTO USLPODR (USLPODR_ID, USL_ID, PODR_ID) VALUES (2, 901, 4)",
    "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (6, 'D06', 'Сидоров', 'Петр', 'Ильич')",
    "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (9, 27, 'Терапия')",
    "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 6, 9)",
    "INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSDIR_DT, PRSDIR_NMB, RGN_CD, LPU_ID) VALUES (70, 1, '01.03.2024', 'N-5', '72', 3)",
    "INSERT INTO PAYKIND (PKND_ID, PKND_NAME) VALUES (1, 'Наличные')",
    "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, USLPRICETP_ID, PKND_ID) "
    "VALUES (30, 15, '01.01.2024', '31.12.2024', 1, 1)",
    "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, USLPRICETP_ID, PKND_ID) "
    "VALUES (31, 16, '01.01.2024', '31.12.2024', 2, 1)",
    "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (20, 30, 2)",
    "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (21, 31, 3)",
    "INSERT INTO REQUEST (RQST_ID, RQST_NMB, RQST_DT, RQST_JOB_NAME, TPP_ID, CNTRCTANNX_ID) "
    "VALUES (10, '15', '01.02.2024', 'Завод', 3, 20)",
    "INSERT INTO CAUSEFAIL (CSFL_NAME) VALUES ('Отказ пациента')",  // key 1 from the generator
    "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (3, 'Первичный')",
    "INSERT INTO RSLTSLUCHDISP (RSLTSLDSP_ID, RSLTSLDSP_NAME) VALUES (2, 'Годен')",
    "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, CNTRCTANNX_ID, LPU_ID, PODR_ID, DOCTSPC_ID_CREATE, "
    "PRSDIR_CD, PRSSL_USL_PAY, OSSIDACCTP_ID, RGNSELTP_ID, PRSSL_DT_BEG, PRSSL_DT_END, PRSSL_DT_CREATE) VALUES (50, 1, "
    "900, 1, 20, 2, 4, 11, 70, 1, 0, 0, '01.03.2024', '20.03.2024', '01.03.2024')",
    "INSERT INTO PERSSLUCHSPCOCCUR (PRSSL_ID, SPCOCCUR_ID) VALUES (50, 5)",
    "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (50, 3)",
    "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, LPU_ID, PRSSL_USL_PAY, OSSIDACCTP_ID, RGNSELTP_ID, "
    "PRSSL_DT_BEG, PRSSL_DT_END) VALUES (51, 2, 900, 1, 2, 1, 0, 0, '01.03.2024', '20.03.2024')",
    "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, LPU_ID, RQST_ID, PRSSL_USL_PAY, OSSIDACCTP_ID, RGNSELTP_ID) "
    "VALUES (52, 1, 2, 10, 0, 0, 0)",
};

class DMPrsSlTest : public CasesTest {
protected:
  void SetUp() override {
    CasesTest::SetUp();
    ExecCommitted(cFixture);
    GlbVarGet(DtMdObj());
    gGlbVar->LpuId = 2;
    gGlbVar->TppCdOms = 1;
    gGlbVar->TppCdBudget = 5;
    gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
    Boxes = std::make_unique<MsgRecorder>();
    Dm = std::make_unique<TDtMdPersSluchEdt>(nullptr, DtMdObj());
  }
  void TearDown() override {
    Dm.reset();
    if (!ExpectBoxes) {
      EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join(" | ").toStdString();
    }
    Boxes.reset();
    delete gDtMdLookup;
    gDtMdLookup = nullptr;
    GlbVarFree();
    CasesTest::TearDown();
  }
  TIBQuery* Open(int prsSlId) {
    TIBQuery* q = Dm->OpenPrsSl(prsSlId);
    EXPECT_NE(q, nullptr) << Dm->LastError().toStdString();
    return q;
  }
  TIBQuery* Edit(int prsSlId) {
    TIBQuery* q = Open(prsSlId);
    if (q) q->Edit();
    return q;
  }
  static QString Text(TDataSet* ds, const char* field) { return ds->FieldByName(QLatin1String(field))->AsString(); }
  static void Set(TDataSet* ds, const char* field, const QVariant& v) { ds->FieldByName(QLatin1String(field))->SetValue(v); }
  int Count(const QString& sql) { return Value("SELECT COUNT(*) FROM " + sql).toInt(); }
  bool Save() {
    QVariant id;
    const bool ok = Dm->SavePrsSl(id);
    SavedId = VarToIntDef(id, -1);
    return ok;
  }
  // The text of the exception the call raises, empty when none.
  static QString Raised(const std::function<void()>& call) {
    try {
      call();
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }

  std::unique_ptr<MsgRecorder> Boxes;
  bool ExpectBoxes = false;  // the test looks at the boxes itself
  std::unique_ptr<TDtMdPersSluchEdt> Dm;
  int SavedId = -1;
};

using TFieldValues = std::vector<std::pair<const char*, QString>>;

void ExpectFields(TDataSet* ds, const TFieldValues& values, const char* label) {
  for (const auto& [field, text] : values)
    EXPECT_EQ(ds->FieldByName(QLatin1String(field))->AsString(), text) << label << ": " << field;
}
}  // namespace

TEST_F(DMPrsSlTest, NewCaseDefaults) {
  const struct {
    const char* Label;
    bool InitRec;
    QVariant RqstId;
    TFieldValues Expected;
    QString SpcCodes;
  } cases[] = {
      {"no request, no presets", false, VarNull(),
       {{"PRSSL_ID", "-1"}, {"LPU_ID", "2"}, {"TPP_CD", "1"}, {"TPP_NAME", "ОМС"}, {"PRSSL_USL_PAY", "1"},
        {"OSSIDACCTP_ID", "0"}, {"RGNSELTP_ID", "0"}, {"PRSSL_SCHM_VALID", "0"}, {"PRSSL_RQST_CALC", "0"},
        {"PRSSL_REHAB", "0"}, {"PRSSL_MOBILE", "0"}, {"PRSSL_DT_CREATE", "15.03.2024"}, {"PRSSL_DT_BEG", ""},
        {"PRSSL_DT_END", ""}, {"USL_CD", ""}, {"PRS_CD", ""}},
       ""},
      {"the user's presets", true, VarNull(),
       {{"TPP_CD", "3"}, {"TPP_NAME", "ДМС"}, {"USL_CD", "900"}, {"USL_CD_JOIN", "A01"}, {"PODR_ID", "4"},
        {"PODR_NAME_JOIN", "Терапия"}, {"DOCTSPC_ID_CREATE", "11"}, {"DOCT_CD", "D06"}, {"PRSSL_USL_PAY", "1"},
        {"C_USL_DESCR", "Профосмотр; ВидУсл: Диспансеризация"}},
       "7"},
      {"a case of a request", false, 10,
       {{"TPP_CD", ""}, {"RQST_ID", "10"}, {"RQST_NMB", "15"}, {"RQST_JOB_NAME", "Завод"}, {"PRS_CD", "1"},
        {"PRS_SURNAME", "Иванова"}, {"C_RQST_DESCR", "№ 15 от 01.02.2024; Завод"},
        {"C_PRS_DESCR", "Иванова Анна Петровна, Ж, 15.03.1980"}},
       ""},
  };
  for (const auto& c : cases) {
    gPrivVar->IsMdExmInitRec = c.InitRec;
    gPrivVar->MdExmUslIdInit = 900;
    gPrivVar->MdExmPodrIdInit = 4;
    gPrivVar->MdExmDoctSpcIdInit = 11;
    gPrivVar->PrsSlTppCdInit = 3;
    Dm = std::make_unique<TDtMdPersSluchEdt>(nullptr, DtMdObj());
    if (!VarIsClear(c.RqstId)) {
      Dm->PrsSl()->SetRqstId(c.RqstId);
      Dm->PrsSl()->SetPrsCd(1);
    }
    TIBQuery* q = Open(-1);
    ASSERT_NE(q, nullptr) << c.Label;
    EXPECT_EQ(q->State(), dsInsert) << c.Label;
    ExpectFields(q, c.Expected, c.Label);
    EXPECT_EQ(Dm->SpcOccurSet()->CodesText(), c.SpcCodes) << c.Label;
  }
}

TEST_F(DMPrsSlTest, EachCodeFillsItsColumns) {
  const struct {
    const char* Field;
    QVariant Value;
    TFieldValues Expected;
  } cases[] = {
      {"PRS_CD", 2, {{"PRS_SURNAME", "Петров"}, {"PRS_NAME", "Иван"}, {"PRS_PATRONYMIC", "Сергеевич"}, {"PRS_SEX", "М"},
                     {"PRS_DT_BITH", "01.02.1970"}}},
      {"PODR_CD_JOIN", "01", {{"PODR_ID", "4"}, {"PODR_NAME_JOIN", "Терапия"}}},
      {"USL_CD_JOIN", "A02", {{"USL_CD", "901"}, {"USLTP_ID", "1"}, {"USL_NAME_JOIN", "Прием врача"}, {"SIZE_NAME_SH", ""},
                              {"C_USLTP_NAME", "Стандартный"}}},
      {"USL_CD_JOIN", "A01", {{"USL_CD", "900"}, {"USL_CD_EXT", "B04"}, {"USLTP_ID", "4"}, {"USLGRP_ID", "2"},
                              {"USL_NAME_JOIN", "Профосмотр"}, {"SIZE_NAME_SH", "посещ"}, {"USL_EXCLUDE_FOR_INOG", "1"}}},
      {"CNTRCTANNX_ID", 20, {{"CNTRCT_NMB", "15"}, {"USLPRICETP_ID", "1"}, {"CNTRCT_DT_END", "31.12.2024"}, {"TPP_CD", "1"}}},
      {"DOCTSPC_ID_CREATE", 11, {{"DOCT_CD", "D06"}, {"DOCT_SURNAME", "Сидоров"}, {"MDSPC_CD_V021", "27"},
                                 {"C_DOCTSPC_DESCR", "D06, Сидоров Петр Ильич, (27) Терапия"}}},
      {"PRS_CD", 1, {{"PRS_SURNAME", "Иванова"}}},
      {"PRSDIR_CD", 70, {{"PRSDIR_NMB", "N-5"}, {"RGN_CD_PRSDIR", "72"}, {"LPU_CD_PRSDIR", "720002"},
                         {"C_PRSDIR_DESCR", "Дата: 01.03.2024 №: N-5, Рег напр: 72, Рег ЛПУ: 72, Код: 720002 Больница"}}},
      {"RQST_ID", 10, {{"RQST_NMB", "15"}, {"RQST_DT", "01.02.2024"}, {"RQST_JOB_NAME", "Завод"}}},
      {"RSLTSLDSP_ID", 2, {{"RSLTSLDSP_NAME", "Годен"}}},
      {"TPP_CD", 3, {{"TPP_NAME", "ДМС"}}},
      // An annex of its own price list takes the payment kind away.
      {"CNTRCTANNX_ID", 21, {{"USLPRICETP_ID", "2"}, {"TPP_CD", ""}, {"TPP_NAME", ""}}},
  };
  TIBQuery* q = Open(-1);
  ASSERT_NE(q, nullptr);
  for (const auto& c : cases) {
    Set(q, c.Field, c.Value);
    ExpectFields(q, c.Expected, c.Field);
  }
  EXPECT_EQ(Dm->Person()->Id(), 1);
  EXPECT_EQ(Dm->PrsSl()->PrsCd(), 1);
  // The service's own special case replaced the set; one without clears it.
  EXPECT_EQ(Dm->SpcOccurSet()->CodesText(), "7");
  q->FieldByName("USL_CD_JOIN")->SetText("A02");
  EXPECT_EQ(Dm->SpcOccurSet()->Count(), 0);
  // The empty date mask clears the creation date.
  q->FieldByName("PRSSL_DT_CREATE")->SetText("  .  .    ");
  EXPECT_TRUE(q->FieldByName("PRSSL_DT_CREATE")->IsNull());
}

TEST_F(DMPrsSlTest, RefusedCodesKeepTheirValue) {
  const struct {
    int Case;
    const char* Field;
    QVariant Value;
    QString Error;
  } cases[] = {
      {-1, "RQST_ID", 99,
       "Введенное значение № заявки не найдено в списке заявок.\r(Возможно заявка еще не записана.)"},
      {-1, "USL_CD_JOIN", "ZZ",
       "Значение поля 'Код услуги' (ZZ) (Вид выборки: '3', Вид услуги: '') не найдено в справочнике 'Услуга'"},
      {-1, "USL_CD_JOIN", VarNull(), "Не указано значение поля 'Код услуги'"},
      // Region selection 0: the patient's policy must fit the payment kind on the case's begin date.
      {50, "TPP_CD", 7, "У пациента отсутствует страховой полис с указанным видом оплаты"},
      // Region selection 1: the referral's region must be known; case 51 has no referral.
      {51, "RGNSELTP_ID", 1, "Не указан код региона"},
  };
  for (const auto& c : cases) {
    TIBQuery* q = c.Case == -1 ? Open(-1) : Edit(c.Case);
    ASSERT_NE(q, nullptr);
    const QString before = Text(q, c.Field);
    EXPECT_EQ(Raised([&] { Set(q, c.Field, c.Value); }), c.Error) << c.Field;
    EXPECT_EQ(Text(q, c.Field), before) << c.Field;
  }
  // The budget kind is checked as OMS; selection 1 passes with the referral's region.
  TIBQuery* q = Edit(50);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(Raised([&] { Set(q, "RGNSELTP_ID", 1); }), "");
  EXPECT_EQ(Raised([&] { Set(q, "RGNSELTP_ID", 0); }), "");
  Set(q, "RGNSELTP_ID", 1);
  EXPECT_EQ(Raised([&] { Set(q, "TPP_CD", 7); }), "");
}

TEST_F(DMPrsSlTest, StoredCaseShowsItsDetailsAndTexts) {
  TIBQuery* q = Open(50);
  ASSERT_NE(q, nullptr);
  ExpectFields(q,
               {{"TPP_CD", "1"},
                {"TPP_NAME", "ОМС"},
                {"CNTRCTANNX_ID", "20"},
                {"C_CNTRCT_DESCR", "№: 15, Прил: 2, ДатаНач: 01.01.2024, ДатаКон: 31.12.2024, Прейскурант: общий"},
                {"C_DOCTSPC_DESCR", "D06, Сидоров Петр Ильич, (27) Терапия"},
                {"C_USL_DESCR", "Профосмотр; ВидУсл: Диспансеризация"},
                {"C_PRS_DESCR", "Иванова Анна Петровна, Ж, 15.03.1980"},
                {"C_PRSDIR_DESCR", "Дата: 01.03.2024 №: N-5, Рег напр: 72, Рег ЛПУ: 72, Код: 720002 Больница"},
                {"C_RQST_DESCR", ""},
                {"SPCOCCUR_CD_SET", "12"},
                {"PODR_NAME_JOIN", "Терапия"}},
               "case 50");
  EXPECT_EQ(Dm->SpcOccurSet()->CodesText(), "12");
  EXPECT_EQ(Dm->PrsSl()->MdExmTpLst()->Count(), 1);
  // A case of a request shows the request's payment kind and annex.
  q = Open(52);
  ASSERT_NE(q, nullptr);
  ExpectFields(q, {{"TPP_CD", "3"}, {"CNTRCTANNX_ID", "20"}, {"C_RQST_DESCR", "№ 15 от 01.02.2024; Завод"}}, "case 52");
}

TEST_F(DMPrsSlTest, ChecksAtPostRefuseWithTheirTexts) {
  const QString yearMonth = QStringLiteral(
      "Не указано значение поля 'Год.мес'.\rУкажите год.мес (формат ГГГГ.ММ, напрмер: 2017.04) отчетного периода, куда "
      "будет включена текущая запись при расчете реестра");
  const QString month =
      QStringLiteral("Значение поля 'Месяц проведения следующего планового осмотра' должно быть в диапазоне 1..12 !");
  const struct {
    const char* Label;
    int Case;
    quint8 EditMode;
    std::function<void(TDataSet*)> Change;
    QString Error;  // empty: posts
  } cases[] = {
      {"no patient", -1, 0, [](TDataSet*) {}, "Не указан код пациента!"},
      {"refusal without reason", 50, 0, [](TDataSet* ds) { Set(ds, "RSLTSLPRF_ID", 5); },
       "Не указано значение 'Причина отказа'"},
      {"refusal with reason", 50, 0, [](TDataSet* ds) { Set(ds, "RSLTSLPRF_ID", 5); Set(ds, "CSFL_ID", 1); }, ""},
      {"account kind 1 without year.month", 50, 0, [](TDataSet* ds) { Set(ds, "OSSIDACCTP_ID", 1); }, yearMonth},
      {"account kind 1 with year.month", 50, 0, [](TDataSet* ds) { Set(ds, "OSSIDACCTP_ID", 1); Set(ds, "OSSIDHD_ID", 202403); }, ""},
      {"account kind 2 with year.month", 50, 0, [](TDataSet* ds) { Set(ds, "OSSIDACCTP_ID", 2); Set(ds, "OSSIDHD_ID", 202403); },
       "Значение поля 'Год.мес' указывается только для вида счета 'Первичный' и 'Корректирующий'!"},
      {"account kind 0 with year.month", 50, 0, [](TDataSet* ds) { Set(ds, "OSSIDACCTP_ID", 0); Set(ds, "OSSIDHD_ID", 202403); }, ""},
      {"month 0", 50, 0, [](TDataSet* ds) { Set(ds, "PRSSL_MONTH_NEXT_DSP", 0); }, month},
      {"month 13", 50, 0, [](TDataSet* ds) { Set(ds, "PRSSL_MONTH_NEXT_DSP", 13); }, month},
      {"month 1", 50, 0, [](TDataSet* ds) { Set(ds, "PRSSL_MONTH_NEXT_DSP", 1); }, ""},
      {"month 12", 50, 0, [](TDataSet* ds) { Set(ds, "PRSSL_MONTH_NEXT_DSP", 12); }, ""},
      {"closing: other-region patient", 51, 3, [](TDataSet*) {},
       "Данная услуга недоступна для иногороднего пациента.\r(см. Справочник -> Услуга)"},
      {"not closing: other-region patient", 51, 0, [](TDataSet*) {}, ""},
      {"closing: own-region patient", 50, 3, [](TDataSet*) {}, ""},
  };
  for (const auto& c : cases) {
    Dm = std::make_unique<TDtMdPersSluchEdt>(nullptr, DtMdObj());
    Dm->SetEditMode(c.EditMode);
    TIBQuery* q = c.Case == -1 ? Open(-1) : Edit(c.Case);
    ASSERT_NE(q, nullptr) << c.Label;
    c.Change(q);
    EXPECT_EQ(Raised([&] { Save(); }), c.Error) << c.Label;
    EXPECT_EQ(q->State() == dsBrowse, c.Error.isEmpty()) << c.Label;
  }
  EXPECT_EQ(Count("PERSSLUCH WHERE PRSSL_MONTH_NEXT_DSP IN (0, 13)"), 0);
  // Closing refuses a case ending in a closed registry period.
  ExecCommitted({"INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END, OSSIDHDITM_CLOSED) "
                 "VALUES (1, '01.03.2024', '31.03.2024', 1)"});
  Dm = std::make_unique<TDtMdPersSluchEdt>(nullptr, DtMdObj());
  Dm->SetEditMode(3);
  ASSERT_NE(Edit(50), nullptr);
  EXPECT_EQ(Raised([&] { Save(); }), "Запись попадает в диапазон дат закрытого отчетного периода");
  Dm->SetEditMode(0);
  EXPECT_EQ(Raised([&] { Save(); }), "");
}

TEST_F(DMPrsSlTest, RequestClearsAnnexAndPaymentKind) {
  TIBQuery* q = Edit(51);
  ASSERT_NE(q, nullptr);
  Set(q, "CNTRCTANNX_ID", 21);
  Set(q, "TPP_CD", 1);
  Set(q, "RQST_ID", 10);
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  EXPECT_EQ(Value("SELECT COALESCE(TPP_CD, -1) || '|' || COALESCE(CNTRCTANNX_ID, -1) || '|' || RQST_ID FROM PERSSLUCH "
                  "WHERE PRSSL_ID = 51")
                .toString(),
            "-1|-1|10");
  EXPECT_EQ(Value("SELECT TPP_ID || '|' || CNTRCTANNX_ID FROM GET_PRSSL_TPPAY(51), GET_PRSSL_CNTRCT(51)").toString(), "3|20");
}

TEST_F(DMPrsSlTest, SaveWritesTheRowItsDetailsAndTheLog) {
  TIBQuery* q = Open(-1);
  ASSERT_NE(q, nullptr);
  const std::vector<std::pair<const char*, QVariant>> values = {
      {"PRS_CD", 1},           {"DSUN_CD", "Z00.0"},          {"PRSSL_DT_BEG", QDate(2024, 3, 1)},
      {"PRSSL_DT_END", QDate(2024, 3, 10)}, {"OSSIDACCTP_ID", 1}, {"OSSIDHD_ID", 202403},
      {"TPP_CD", 3},           {"USL_CD_JOIN", "A01"},        {"PRSDIR_CD", 70},
      {"RGNSELTP_ID", 1},      {"RSLTSLDSP_ID", 2},           {"CNTRCTANNX_ID", 20},
      {"PRSSL_DT_CREATE", QDateTime(QDate(2024, 3, 2), QTime(0, 0))}, {"PODR_CD_JOIN", "01"},
      {"DOCTSPC_ID_CREATE", 11}, {"JOBPODR_ID", 12},          {"FCTHRMSET_ID", 13},
      {"WRKKNDSET_ID", 14},    {"PRSSL_DT_MDEXM_PREV", QDate(2023, 3, 1)}, {"PRSSL_WORK_LENGTH", 7.5},
      {"PRSSL_DT_PRSCRD_BEG", QDate(2024, 1, 1)}, {"PRSSL_DT_PRSCRD_END", QDate(2024, 12, 31)},
      {"RSLTSLPRF_ID", 5},     {"CSFL_ID", 1},                {"PRSSL_SCHM_VALID", 1},
      {"PRSSL_RQST_CALC", 1},  {"PRSSL_USL_PAY", 1},          {"VISGL_ID", 15},
      {"PRSSL_REHAB", 1},      {"PRSSL_MOBILE", 1},           {"MDEXMOPTN_ID", 2},
      {"PLCVIS_ID", 16},       {"PRSSL_MONTH_NEXT_DSP", 6},   {"PRSSL_SM_DESC", 123.45}};
  for (const auto& [field, v] : values) Set(q, field, v);
  Dm->PrsSl()->MdExmTpLst()->SetIdList("3");
  Dm->IBqryPrsSlAttrEdt->Append();
  Set(Dm->IBqryPrsSlAttrEdt, "PRSSLATTR_ID", 2);
  Dm->IBqryPrsSlAttrEdt->Post();
  Dm->IBqryPrsSlDirEdt->Append();
  Set(Dm->IBqryPrsSlDirEdt, "NZN_ID", 3);
  Dm->IBqryPrsSlDirEdt->Post();
  Dm->AddCauseFail("Не явился");
  EXPECT_TRUE(Dm->IsModified());
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  const int id = SavedId;
  ASSERT_GT(id, 0);
  EXPECT_FALSE(Dm->IsModified());
  EXPECT_EQ(Value(QStringLiteral(
                      "SELECT DSUN_CD || '|' || PRS_CD || '|' || PRSSL_DT_BEG || '|' || PRSSL_DT_END || '|' || OSSIDACCTP_ID "
                      "|| '|' || TPP_CD || '|' || USL_CD || '|' || PRSDIR_CD || '|' || RGNSELTP_ID || '|' || RSLTSLDSP_ID "
                      "|| '|' || CNTRCTANNX_ID || '|' || PRSSL_DT_CREATE || '|' || PODR_ID || '|' || DOCTSPC_ID_CREATE || "
                      "'|' || JOBPODR_ID || '|' || FCTHRMSET_ID || '|' || WRKKNDSET_ID || '|' || PRSSL_DT_MDEXM_PREV || '|' "
                      "|| PRSSL_WORK_LENGTH || '|' || PRSSL_DT_PRSCRD_BEG || '|' || PRSSL_DT_PRSCRD_END || '|' || "
                      "RSLTSLPRF_ID || '|' || CSFL_ID || '|' || PRSSL_SCHM_VALID || '|' || PRSSL_RQST_CALC || '|' || "
                      "PRSSL_USL_PAY || '|' || OSSIDHD_ID || '|' || LPU_ID || '|' || VISGL_ID || '|' || PRSSL_REHAB || "
                      "'|' || PRSSL_MOBILE || '|' || MDEXMOPTN_ID || '|' || PLCVIS_ID || '|' || PRSSL_MONTH_NEXT_DSP || "
                      "'|' || PRSSL_SM_DESC || '|' || COALESCE(RQST_ID, -1) FROM PERSSLUCH WHERE PRSSL_ID = %1")
                      .arg(id))
                .toString(),
            "Z00.0|1|2024-03-01|2024-03-10|1|3|900|70|1|2|20|2024-03-02 00:00:00.0000|4|11|12|13|14|2023-03-01|7.50|"
            "2024-01-01|2024-12-31|5|1|1|1|1|202403|2|15|1|1|2|16|6|123.45|-1");
  const QString where = QStringLiteral(" WHERE PRSSL_ID = %1").arg(id);
  EXPECT_EQ(Value("SELECT LIST(SPCOCCUR_ID) FROM PERSSLUCHSPCOCCUR" + where).toString(), "4");
  EXPECT_EQ(Value("SELECT LIST(MDEXMTP_ID) FROM PERSSLUCHMDEXMTP" + where).toString(), "3");
  EXPECT_EQ(Value("SELECT LIST(PRSSLATTR_ID) FROM PERSSLUCHATTR" + where).toString(), "2");
  EXPECT_EQ(Value("SELECT LIST(NZN_ID) FROM PERSSLDIR" + where).toString(), "3");
  EXPECT_EQ(Count("CAUSEFAIL WHERE CSFL_NAME = 'Не явился'"), 1);
  // The modify rewrites the row and logs 'U'.
  q = Edit(id);
  ASSERT_NE(q, nullptr);
  Set(q, "DSUN_CD", "Z01.0");
  ASSERT_TRUE(Save());
  EXPECT_EQ(Value("SELECT DSUN_CD FROM PERSSLUCH" + where).toString(), "Z01.0");
  EXPECT_EQ(Value("SELECT LIST(LGCH_ACTION || LGCH_KEY_ID || ':' || PRS_ID, ' ') FROM LOGCHANGE").toString(),
            QStringLiteral("I%1:1 U%1:1").arg(id));
  EXPECT_EQ(Value("SELECT LIST(SPCOCCUR_ID) FROM PERSSLUCHSPCOCCUR" + where).toString(), "4");
}

TEST_F(DMPrsSlTest, SaveWritesOnlyWhatChanged) {
  ASSERT_NE(Open(50), nullptr);
  ASSERT_TRUE(Save());
  EXPECT_EQ(SavedId, 50);
  EXPECT_EQ(Count("LOGCHANGE"), 0);
  // Only the modified flag: the row is rewritten with its details and logged.
  ExecCommitted({"DELETE FROM PERSSLUCHMDEXMTP WHERE PRSSL_ID = 50"});
  Dm->SetModified(true);
  EXPECT_TRUE(Dm->IsModified());
  ASSERT_TRUE(Save());
  EXPECT_FALSE(Dm->IsModified());
  EXPECT_EQ(Value("SELECT LGCH_ACTION || LGCH_KEY_ID FROM LOGCHANGE").toString(), "U50");
  EXPECT_EQ(Count("PERSSLUCHMDEXMTP WHERE PRSSL_ID = 50 AND MDEXMTP_ID = 3"), 1);
}

// A modify rewrites the special cases from the module's set: the set is the
// stored one unless it was changed, and the log names the row's patient
// even when nobody loaded the module's patient.
TEST_F(DMPrsSlTest, ModifyKeepsTheSpecialCasesAndLogsThePatient) {
  TIBQuery* q = Edit(50);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(Dm->Person()->Id(), -1);
  Set(q, "PRSSL_WORK_LENGTH", 3);
  ASSERT_TRUE(Save());
  EXPECT_EQ(Value("SELECT LIST(SPCOCCUR_ID) FROM PERSSLUCHSPCOCCUR WHERE PRSSL_ID = 50").toString(), "5");
  EXPECT_EQ(Value("SELECT PRS_ID FROM LOGCHANGE").toInt(), 1);
}

TEST_F(DMPrsSlTest, DatabaseFailureRollsBackTheWholeSave) {
  ExpectBoxes = true;
  MsgRecorder& boxes = *Boxes;
  TIBQuery* q = Edit(50);
  ASSERT_NE(q, nullptr);
  Set(q, "DSUN_CD", "Z02.0");
  for (int i = 0; i < 2; ++i) {  // the same attribute twice breaks its key
    Dm->IBqryPrsSlAttrEdt->Append();
    Set(Dm->IBqryPrsSlAttrEdt, "PRSSLATTR_ID", 2);
    Dm->IBqryPrsSlAttrEdt->Post();
  }
  EXPECT_FALSE(Save());
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_TRUE(Value("SELECT DSUN_CD FROM PERSSLUCH WHERE PRSSL_ID = 50").isNull() ||
              Value("SELECT DSUN_CD FROM PERSSLUCH WHERE PRSSL_ID = 50").toString().isEmpty());
  EXPECT_EQ(Count("LOGCHANGE"), 0);
  EXPECT_EQ(Count("PERSSLUCHATTR"), 0);
  EXPECT_TRUE(Dm->IsModified());
  EXPECT_TRUE(q->UpdatesPending());
  Dm->IBqryPrsSlAttrEdt->Last();
  Dm->IBqryPrsSlAttrEdt->Delete();
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  EXPECT_EQ(Value("SELECT DSUN_CD FROM PERSSLUCH WHERE PRSSL_ID = 50").toString(), "Z02.0");
  EXPECT_EQ(Count("PERSSLUCHATTR WHERE PRSSL_ID = 50"), 1);
  EXPECT_EQ(Count("LOGCHANGE"), 1);
}

TEST_F(DMPrsSlTest, PatientTwiceInARequestIsRefused) {
  ExpectBoxes = true;
  MsgRecorder& boxes = *Boxes;
  const QString dup = QStringLiteral("Пациент 1, Иванова Анна Петровна, Ж, 15.03.1980 в заявке уже существует");
  Dm->PrsSl()->SetRqstId(10);
  Dm->PrsSl()->SetPrsCd(1);
  TIBQuery* q = Open(-1);
  ASSERT_NE(q, nullptr);
  Set(q, "USL_CD_JOIN", "A02");
  EXPECT_FALSE(Save());
  EXPECT_EQ(boxes.Last(), dup);
  EXPECT_EQ(Count("PERSSLUCH"), 3);
  EXPECT_EQ(Count("LOGCHANGE"), 0);
  EXPECT_TRUE(q->UpdatesPending());
  // Corrected, the same pending row is written.
  q->Edit();
  Set(q, "PRS_CD", 2);
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  EXPECT_EQ(Count("PERSSLUCH WHERE RQST_ID = 10"), 2);
  // Moving a case into the request of the patient's other case fails; it stays where it was.
  QString msg;
  EXPECT_FALSE(Dm->CheckRqstPrsDouble(50, 1, msg, 10));
  EXPECT_EQ(msg, dup);
  EXPECT_TRUE(Dm->CheckRqstPrsDouble(52, 1, msg, 10));
  q = Edit(50);
  ASSERT_NE(q, nullptr);
  Set(q, "RQST_ID", 10);
  EXPECT_FALSE(Save());
  EXPECT_EQ(boxes.Last(), dup);
  EXPECT_TRUE(Value("SELECT RQST_ID FROM PERSSLUCH WHERE PRSSL_ID = 50").isNull());
}

TEST_F(DMPrsSlTest, DetachVisUslIsAllOrNothing) {
  ExecCommitted({"INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (80, 1, '05.03.2024')",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, USL_CD) VALUES (81, 80, 50, 900)",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, USL_CD) VALUES (82, 80, 50, 901)"});
  ASSERT_NE(Open(50), nullptr);
  EXPECT_EQ(Dm->IBqryPrsSlVisUsl->RecordCount(), 2);
  EXPECT_EQ(Text(Dm->IBqryPrsSlVisUsl, "C_USL_OPER"), "A01");
  EXPECT_FALSE(Dm->DetachVisUsl({"81", "x"}));
  EXPECT_FALSE(Dm->LastError().isEmpty());
  EXPECT_EQ(Count("VISITUSL WHERE PRSSL_ID = 50"), 2);
  EXPECT_TRUE(Dm->DetachVisUsl({"81", "82"}));
  EXPECT_EQ(Count("VISITUSL WHERE PRSSL_ID = 50"), 0);
}

TEST_F(DMPrsSlTest, LoadPrsSlObjReportsMissingServices) {
  ExecCommitted({"INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (600, 'A600', 'Операция', "
                 "'01.01.2012')",
                 "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (1, 901, 600, '01.01.2020')",
                 "INSERT INTO TMPLMEDEXM (MDEXMTP_ID, USL_ID, TMPLMDEXM_GRP_NMB, TMPLMDEXM_REQ) VALUES (3, 901, 1, 1)",
                 "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_PRICE) VALUES (1, 50, 901, 10)"});
  Dm->Person()->SetId(1);
  TStringList log;
  log.Add("old");
  TPrsSl sl(DtMdObj());
  sl.SetId(50);
  ASSERT_TRUE(Dm->LoadPrsSlObj(&sl, &log)) << Dm->LastError().toStdString();
  ASSERT_EQ(log.Count(), 4);
  EXPECT_EQ(log.Strings(0), "Код ЗС: 50, Код пациента: 1");
  EXPECT_EQ(log.Strings(3), "Сумма уменьшения стоимости ЗС: 10.00");
}
