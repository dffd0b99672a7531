// The case editing data module: new-case defaults, field rules, checks at
// post, the save with its side rows and change log, the request duplicate,
// detaching visit services and the missing-services report.
#include "AppDef.h"
#include "CheckListBox.h"
#include "DBGridEh.h"
#include "CasesFixture.h"
#include "DLstObjParam.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMPersSluchEdt.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "AppProcList.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "ModalDriver.h"
#include "PersSluchPrmClose.h"
#include "Screenshot.h"
#include "MsgRecorder.h"
#include "CheckListBox.h"
#include "PrmWorkEnvExcl.h"
#include "UframeChLstBox.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnPersSluch.h"
#include "UnPersSluchMdExmTp.h"
#include "UnPerson.h"
#include "UnSpcOccurSet.h"
#include "VarUtils.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "CaseEdtFixture.h"

using namespace casetest;

TEST_F(DMPrsSlTest, NewCaseDefaults) {
  const struct {
    const char* Label;
    // With the flag off the presets in gPrivVar must have no effect. They are assigned in every
    // round, so the first row, which still expects payment kind 1 and an empty USL_CD, shows that
    // the flag alone switches them on.
    bool InitRec;
    QVariant RqstId;
    TFieldValues Expected;
    // Codes of the special cases that the new row starts with. Nobody sets them here: in the
    // presets row the service 900 brings the code 7 along, and the rows without a service leave
    // the set empty.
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
    // A fresh module for each row, made after the globals are set: the request and patient that
    // one row puts on PrsSl must not reach the defaults of the next.
    Dm = std::make_unique<TDtMdPersSluchEdt>(nullptr, DtMdObj());
    // The request and the patient go onto PrsSl before the dataset is opened, because the insert
    // row takes them from there while it fills its defaults. The row then expects RQST_ID 10,
    // PRS_CD 1 and the texts of both, though no field was set.
    if (!VarIsClear(c.RqstId)) {
      Dm->PrsSl()->SetRqstId(c.RqstId);
      Dm->PrsSl()->SetPrsCd(1);
    }
    // The id -1 stands for a case that has no key yet. It opens the dataset on a row already in
    // insert state, and PRSSL_ID keeps -1 until a save gives the real key.
    TIBQuery* q = Open(-1);
    ASSERT_NE(q, nullptr) << c.Label;
    EXPECT_EQ(q->State(), dsInsert) << c.Label;
    ExpectFields(q, c.Expected, c.Label);
    EXPECT_EQ(Dm->SpcOccurSet()->CodesText(), c.SpcCodes) << c.Label;
  }
}

// The rows run in order on one dataset and build on each other. Service A02 comes before A01 so
// that the loop ends on the service with a special case, patient 2 comes before 1, and annex 21
// comes last, when the payment kind 3 set just before it is there to be taken away. Moving a row
// changes what the later ones and the checks after the loop see.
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
  // Setting PRS_CD does more than fill the row's columns: the module's Person and PrsSl follow the
  // field too. The loop set patient 2 first and 1 later, so 1 here proves they follow a change and
  // not just the first value.
  EXPECT_EQ(Dm->Person()->Id(), 1);
  EXPECT_EQ(Dm->PrsSl()->PrsCd(), 1);
  // The service's own special case replaced the set; one without clears it.
  EXPECT_EQ(Dm->SpcOccurSet()->CodesText(), "7");
  // A02 has no special case of its own, so the 7 left by A01 must go. If it stayed, the case would
  // be saved with a special case of a service it no longer has.
  q->FieldByName("USL_CD_JOIN")->SetText("A02");
  EXPECT_EQ(Dm->SpcOccurSet()->Count(), 0);
  // The empty date mask clears the creation date.
  q->FieldByName("PRSSL_DT_CREATE")->SetText("  .  .    ");
  EXPECT_TRUE(q->FieldByName("PRSSL_DT_CREATE")->IsNull());
}

TEST_F(DMPrsSlTest, RefusedCodesKeepTheirValue) {
  const struct {
    // -1 takes a new row; any other id opens that stored case for editing, because the region
    // rules need a patient and a policy or referral to judge.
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
    // Read before the attempt, since the starting value differs between the rows. A refused code
    // must leave the old value in the field, neither the rejected one nor an empty one.
    const QString before = Text(q, c.Field);
    EXPECT_EQ(Raised([&] { Set(q, c.Field, c.Value); }), c.Error) << c.Field;
    EXPECT_EQ(Text(q, c.Field), before) << c.Field;
  }
  // The budget kind is checked as OMS; selection 1 passes with the referral's region.
  TIBQuery* q = Edit(50);
  ASSERT_NE(q, nullptr);
  // Raised gives the text of the exception, or an empty string when the change is accepted, so
  // comparing with "" is the check that the rule lets the value pass.
  EXPECT_EQ(Raised([&] { Set(q, "RGNSELTP_ID", 1); }), "");
  EXPECT_EQ(Raised([&] { Set(q, "RGNSELTP_ID", 0); }), "");
  // The line before put the selection back to 0, under which payment kind 7 is refused for this
  // very case in the table above. Selection 1 has to be restored first, and then the same kind 7
  // is accepted.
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
  // 12 is the code of the special case, not its key: the stored row of case 50 holds SPCOCCUR_ID
  // 5. Checks on the tables compare keys, checks on CodesText compare codes.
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
    // 3 is the mode of closing a case and switches on additional checks at post; 0 is plain
    // editing. Case 51 runs under both: closing refuses the patient of another region, editing
    // lets the same row through.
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
  // Each row gets a new module, so a refused change does not leak into the next. The accepted
  // rows, however, are written to case 50 and stay there, so the order counts: account kind 1
  // without a year.month has to run before the row that stores 202403, or it would find the value
  // already filled.
  for (const auto& c : cases) {
    Dm = std::make_unique<TDtMdPersSluchEdt>(nullptr, DtMdObj());
    Dm->SetEditMode(c.EditMode);
    TIBQuery* q = c.Case == -1 ? Open(-1) : Edit(c.Case);
    ASSERT_NE(q, nullptr) << c.Label;
    c.Change(q);
    EXPECT_EQ(Raised([&] { Save(); }), c.Error) << c.Label;
    // A refusal must leave the row in insert or edit state so that the user can correct it; a
    // successful save ends in browse state.
    EXPECT_EQ(q->State() == dsBrowse, c.Error.isEmpty()) << c.Label;
  }
  // Checks the table and not just the message: the months 0 and 13 must not have been written,
  // while the bounds 1 and 12 were accepted above.
  EXPECT_EQ(Count("PERSSLUCH WHERE PRSSL_MONTH_NEXT_DSP IN (0, 13)"), 0);
  // Closing refuses a case ending in a closed registry period.
  ExecCommitted({"INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END, OSSIDHDITM_CLOSED) "
                 "VALUES (1, '01.03.2024', '31.03.2024', 1)"});
  Dm = std::make_unique<TDtMdPersSluchEdt>(nullptr, DtMdObj());
  Dm->SetEditMode(3);
  ASSERT_NE(Edit(50), nullptr);
  EXPECT_EQ(Raised([&] { Save(); }), "Запись попадает в диапазон дат закрытого отчетного периода");
  // The same pending edit is saved again with just the mode changed. It passes, which shows that
  // the closed period stops the closing of a case and not its plain editing, and that a refusal
  // does not spoil the row for a second try.
  Dm->SetEditMode(0);
  EXPECT_EQ(Raised([&] { Save(); }), "");
}

TEST_F(DMPrsSlTest, RequestClearsAnnexAndPaymentKind) {
  TIBQuery* q = Edit(51);
  ASSERT_NE(q, nullptr);
  // The order matters. Annex 21 has a price list of its own and empties the payment kind, so the
  // kind is set after it; the request comes last, when both fields are filled and there is
  // something for it to clear.
  Set(q, "CNTRCTANNX_ID", 21);
  Set(q, "TPP_CD", 1);
  Set(q, "RQST_ID", 10);
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  // COALESCE is needed because joining a text with NULL gives NULL in SQL; without it two cleared
  // columns would make the whole result empty and hide which one was cleared.
  EXPECT_EQ(Value("SELECT COALESCE(TPP_CD, -1) || '|' || COALESCE(CNTRCTANNX_ID, -1) || '|' || RQST_ID FROM PERSSLUCH "
                  "WHERE PRSSL_ID = 51")
                .toString(),
            "-1|-1|10");
  // The case's own columns are empty now, yet the stored procedures still answer 3 and 20: both
  // values are taken from request 10. Code that needs the payment kind of a case cannot rely on
  // PERSSLUCH.TPP_CD alone.
  EXPECT_EQ(Value("SELECT TPP_ID || '|' || CNTRCTANNX_ID FROM GET_PRSSL_TPPAY(51), GET_PRSSL_CNTRCT(51)").toString(), "3|20");
}

TEST_F(DMPrsSlTest, SaveWritesTheRowItsDetailsAndTheLog) {
  TIBQuery* q = Open(-1);
  ASSERT_NE(q, nullptr);
  // A vector, not a map, because fields react to each other and the written order must hold. Annex
  // 20, for instance, is set after payment kind 3, and the saved row is expected to keep that 3.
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
  // The examination kinds are not a field of the case row. They live in a list on PrsSl and are
  // written to PERSSLUCHMDEXMTP by the save, which the check on that table below proves.
  Dm->PrsSl()->MdExmTpLst()->SetIdList("3");
  // The attribute and referral rows are added while the case has no key. Only the save can give
  // them one, so finding them by the new id below shows that the case row is keyed before its
  // details are written.
  Dm->IBqryPrsSlAttrEdt->Append();
  Set(Dm->IBqryPrsSlAttrEdt, "PRSSLATTR_ID", 2);
  Dm->IBqryPrsSlAttrEdt->Post();
  Dm->IBqryPrsSlDirEdt->Append();
  Set(Dm->IBqryPrsSlDirEdt, "NZN_ID", 3);
  Dm->IBqryPrsSlDirEdt->Post();
  Dm->AddCauseFail("Не явился");
  EXPECT_TRUE(Dm->IsModified());
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  // Copied at once, since SavedId belongs to the fixture and another Save follows further down.
  const int id = SavedId;
  ASSERT_GT(id, 0);
  EXPECT_FALSE(Dm->IsModified());
  // All columns are joined into one text, so a single NULL would turn the whole value into NULL.
  // Each listed column must therefore have been written; RQST_ID alone is wrapped in COALESCE,
  // because this case belongs to no request and is expected to show -1.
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
  // Nobody added a special case by hand. The key 4 came with service A01, whose special case has
  // the code 7, and was written from the module's set.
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
  // One entry for each successful save, with the action, the case id and the patient: a case with
  // the id 53 would give "I53:1 U53:1". A missing or doubled entry would show here.
  EXPECT_EQ(Value("SELECT LIST(LGCH_ACTION || LGCH_KEY_ID || ':' || PRS_ID, ' ') FROM LOGCHANGE").toString(),
            QStringLiteral("I%1:1 U%1:1").arg(id));
  EXPECT_EQ(Value("SELECT LIST(SPCOCCUR_ID) FROM PERSSLUCHSPCOCCUR" + where).toString(), "4");
}

TEST_F(DMPrsSlTest, SaveWritesOnlyWhatChanged) {
  ASSERT_NE(Open(50), nullptr);
  // A save with nothing changed still succeeds and reports the id 50, but it must not leave a log
  // entry; otherwise merely opening a case and pressing OK would count as a change.
  ASSERT_TRUE(Save());
  EXPECT_EQ(SavedId, 50);
  EXPECT_EQ(Count("LOGCHANGE"), 0);
  // Only the modified flag: the save is logged; its details are written as the difference from
  // those read, so a kind another workstation removed meanwhile stays removed.
  ExecCommitted({"DELETE FROM PERSSLUCHMDEXMTP WHERE PRSSL_ID = 50"});
  // The flag makes the save go ahead although no field differs. No detail differs from what was
  // read either, so the kind deleted behind the module's back is not inserted again.
  Dm->SetModified(true);
  EXPECT_TRUE(Dm->IsModified());
  ASSERT_TRUE(Save());
  EXPECT_FALSE(Dm->IsModified());
  EXPECT_EQ(Value("SELECT LGCH_ACTION || LGCH_KEY_ID FROM LOGCHANGE").toString(), "U50");
  EXPECT_EQ(Count("PERSSLUCHMDEXMTP WHERE PRSSL_ID = 50"), 0);
}

// A modify rewrites the special cases from the module's set: the set is the
// stored one unless it was changed, and the log names the row's patient
// even when nobody loaded the module's patient.
TEST_F(DMPrsSlTest, ModifyKeepsTheSpecialCasesAndLogsThePatient) {
  TIBQuery* q = Edit(50);
  ASSERT_NE(q, nullptr);
  // Guards the premise of the test. If opening the case had loaded patient 1, the log check at the
  // end would pass even when the save took the id from the module and not from the row.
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
  // A valid change of the case row is made next to the broken detail rows. It gives the rollback
  // something to undo that is not itself at fault.
  Set(q, "DSUN_CD", "Z02.0");
  for (int i = 0; i < 2; ++i) {  // the same attribute twice breaks its key
    Dm->IBqryPrsSlAttrEdt->Append();
    Set(Dm->IBqryPrsSlAttrEdt, "PRSSLATTR_ID", 2);
    Dm->IBqryPrsSlAttrEdt->Post();
  }
  EXPECT_FALSE(Save());
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  // The update of the case row was correct, but it must not survive when one of its details fails.
  // NULL and an empty text both count as the untouched diagnosis.
  EXPECT_TRUE(Value("SELECT DSUN_CD FROM PERSSLUCH WHERE PRSSL_ID = 50").isNull() ||
              Value("SELECT DSUN_CD FROM PERSSLUCH WHERE PRSSL_ID = 50").toString().isEmpty());
  EXPECT_EQ(Count("LOGCHANGE"), 0);
  EXPECT_EQ(Count("PERSSLUCHATTR"), 0);
  // The rollback undoes the database, not the edit. The changes must stay pending in the cached
  // datasets, or the retry below would find nothing to write and report success with the data
  // lost.
  EXPECT_TRUE(Dm->IsModified());
  EXPECT_TRUE(q->UpdatesPending());
  // Dropping one of the two equal attributes removes the cause of the failure. The second save
  // then writes the diagnosis and the remaining attribute together, and the single log entry shows
  // that the failed try left none behind.
  Dm->IBqryPrsSlAttrEdt->Last();
  Dm->IBqryPrsSlAttrEdt->Delete();
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  EXPECT_EQ(Value("SELECT DSUN_CD FROM PERSSLUCH WHERE PRSSL_ID = 50").toString(), "Z02.0");
  EXPECT_EQ(Count("PERSSLUCHATTR WHERE PRSSL_ID = 50"), 1);
  EXPECT_EQ(Count("LOGCHANGE"), 1);
}

// Saved inside the caller's transaction, the case's rows stay pending until
// his commit succeeds: a failed commit and a retry write every row once.
TEST_F(DMPrsSlTest, InTheCallersTransactionTheRowsWaitForHisCommit) {
  ExecCommitted({"CREATE TRIGGER TEST_COMMIT_FAILS ON TRANSACTION COMMIT AS DECLARE X INTEGER; BEGIN "
                 "IF (EXISTS (SELECT 1 FROM GLBVAR WHERE GLBV_CD = 'FAIL_COMMIT')) THEN X = 1 / 0; END"});
  TIBQuery* q = Edit(50);
  ASSERT_NE(q, nullptr);
  Set(q, "DSUN_CD", "Z02.0");
  Dm->IBqryPrsSlAttrEdt->Append();
  Set(Dm->IBqryPrsSlAttrEdt, "PRSSLATTR_ID", 2);
  Dm->IBqryPrsSlAttrEdt->Post();
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  // A transaction that is already active when Save is called belongs to the caller: Save writes
  // inside it and leaves both commit and rollback to him.
  tr->StartTransaction();
  // The marker row makes the trigger above divide by zero when this transaction commits. The row
  // is part of the same transaction, so the rollback removes it and the second commit passes.
  ASSERT_TRUE(DtMdObj()->ExecSql("INSERT INTO GLBVAR (LPU_ID, GLBV_CD) VALUES (-7, 'FAIL_COMMIT')"));
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  // Save has succeeded, but the rows are not final yet. If it already marked the cached updates as
  // applied, the failed commit below would lose them and the retry would have nothing to write.
  EXPECT_TRUE(q->UpdatesPending());
  EXPECT_TRUE(Dm->IBqryPrsSlAttrEdt->UpdatesPending());
  EXPECT_ANY_THROW(tr->Commit());
  tr->Rollback();
  tr->StartTransaction();
  // The first attempt was rolled back as a whole, so writing the same pending rows again is right.
  // The counts of 1 below would become 2 if anything of the first attempt had stayed, and 0 if the
  // rows had been dropped.
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  tr->Commit();
  // Only now, after the commit went through, do the datasets stop holding the rows as pending,
  // although the save itself had ended before.
  EXPECT_FALSE(q->UpdatesPending());
  EXPECT_FALSE(Dm->IBqryPrsSlAttrEdt->UpdatesPending());
  EXPECT_EQ(Value("SELECT DSUN_CD FROM PERSSLUCH WHERE PRSSL_ID = 50").toString(), "Z02.0");
  EXPECT_EQ(Count("PERSSLUCHATTR WHERE PRSSL_ID = 50"), 1);
  EXPECT_EQ(Count("LOGCHANGE"), 1);
}

TEST_F(DMPrsSlTest, PatientTwiceInARequestIsRefused) {
  ExpectBoxes = true;
  MsgRecorder& boxes = *Boxes;
  const QString dup = QStringLiteral("Пациент 1, Иванова Анна Петровна, Ж, 15.03.1980 в заявке уже существует");
  // Request 10 already holds patient 1 through case 52. Both ids are set before opening so that
  // the new row starts as a second case of that patient in the request.
  Dm->PrsSl()->SetRqstId(10);
  Dm->PrsSl()->SetPrsCd(1);
  TIBQuery* q = Open(-1);
  ASSERT_NE(q, nullptr);
  Set(q, "USL_CD_JOIN", "A02");
  EXPECT_FALSE(Save());
  EXPECT_EQ(boxes.Last(), dup);
  EXPECT_EQ(Count("PERSSLUCH"), 3);
  EXPECT_EQ(Count("LOGCHANGE"), 0);
  // The refusal comes after the row has been posted to the cache, so it is kept as a pending
  // insert. That is why the correction below calls Edit on the same row and does not open a new
  // one.
  EXPECT_TRUE(q->UpdatesPending());
  // Corrected, the same pending row is written.
  q->Edit();
  Set(q, "PRS_CD", 2);
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  // Case 52 and the corrected new one. Patient 2 was not in the request before, so the check no
  // longer objects.
  EXPECT_EQ(Count("PERSSLUCH WHERE RQST_ID = 10"), 2);
  // Moving a case into the request of the patient's other case fails; it stays where it was.
  QString msg;
  // The arguments are the case, its patient, the text to fill and the request. Patient 1 is in
  // request 10 through case 52, so case 50 is a double there.
  EXPECT_FALSE(Dm->CheckRqstPrsDouble(50, 1, msg, 10));
  EXPECT_EQ(msg, dup);
  // Case 52 is that very row, and a case must not count as its own double; otherwise a case of a
  // request could not be saved a second time.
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
  // The valid id stands first on purpose: 81 is unbound before the conversion of "x" fails, or not
  // at all, and in both cases two bound services must remain afterwards.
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
  // A line left over from earlier use. The first line is expected to be the new heading and the
  // count is 4, so the call empties the list before it writes the report.
  log.Add("old");
  TPrsSl sl(DtMdObj());
  sl.SetId(50);
  ASSERT_TRUE(Dm->LoadPrsSlObj(&sl, &log)) << Dm->LastError().toStdString();
  ASSERT_EQ(log.Count(), 4);
  EXPECT_EQ(log.Strings(0), "Код ЗС: 50, Код пациента: 1");
  // The 10.00 is the price stored in the case's row for service 901. No visit service of the case
  // covers it, so its price is what the cost of the case is reduced by.
  EXPECT_EQ(log.Strings(3), "Сумма уменьшения стоимости ЗС: 10.00");
}

// ------------------------------------------------------------ the examination scheme

namespace {
// Templates of kind 3: 901 for women 18..99, 902 for men, 903 for women of
// the ages 40, 43, 46, 904 for women of 17, 905 with an empty age set; kind
// 4 repeats 901. Working conditions: 61 under 60, set 70 of 61; 60 requires
// 910, 61 requires 911 (women 40+), 912 (men), 913 (periodic only) and 901.
// Prices of 901: 100 for DMS, 50 for OMS of region type 1, 70 of type 2.
const QStringList cScheme = {
    "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (4, 'Периодический')",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN) VALUES (902, 'U902', 'A03', 'Уролог')",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN) VALUES (903, 'U903', 'A04', 'Маммография')",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN) VALUES (904, 'U904', 'A05', 'Подросток')",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN) VALUES (905, 'U905', 'A06', 'Пустой набор')",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN) VALUES (910, 'U910', 'A10', 'Шум')",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN) VALUES (911, 'U911', 'A11', 'Гинеколог 40+')",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN) VALUES (912, 'U912', 'A12', 'Андролог')",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN) VALUES (913, 'U913', 'A13', 'Периодический')",
    "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_IN_OSSID) VALUES (1, 3, 901, 1)",
    "INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_BEG, TMPLMDEXMAGE_AGE_END, "
    "TMPLMDEXMAGE_AGE_STEP) VALUES (1, 'Ж', 18, 99, 0)",
    "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_IN_OSSID) VALUES (2, 3, 902, 0)",
    "INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_BEG, TMPLMDEXMAGE_AGE_END, "
    "TMPLMDEXMAGE_AGE_STEP) VALUES (2, 'М', 0, 99, 0)",
    "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_IN_OSSID) VALUES (3, 3, 903, 0)",
    "INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_SET, TMPLMDEXMAGE_AGE_STEP) "
    "VALUES (3, 'Ж', '40, 43, 46', 3)",
    "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_IN_OSSID) VALUES (4, 3, 904, 0)",
    "INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_BEG, TMPLMDEXMAGE_AGE_END, "
    "TMPLMDEXMAGE_AGE_STEP) VALUES (4, 'Ж', 17, 17, 0)",
    "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_IN_OSSID) VALUES (5, 3, 905, 0)",
    "INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_SET, TMPLMDEXMAGE_AGE_STEP) "
    "VALUES (5, 'Ж', '', 1)",
    "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_IN_OSSID) VALUES (6, 4, 901, 1)",
    "INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_BEG, TMPLMDEXMAGE_AGE_END, "
    "TMPLMDEXMAGE_AGE_STEP) VALUES (6, 'Ж', 0, 99, 0)",
    "INSERT INTO WORKENV (WRKENV_ID, WRKENV_CD_JOIN, WRKENV_NAME, WRKENV_LEV) VALUES (60, '1', 'Химия', 0)",
    "INSERT INTO WORKENV (WRKENV_ID, WRKENV_ID_PAR, WRKENV_CD_JOIN, WRKENV_NAME, WRKENV_LEV) VALUES (61, 60, '1.1', 'Кислоты', 1)",
    "INSERT INTO WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES (70, 61)",
    "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID, WRKENVU_AGE_GE_40) VALUES (1, 60, 910, 1)",
    "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID, WRKENVU_SEX, WRKENVU_AGE_GE_40) VALUES (2, 61, 911, 'Ж', 1)",
    "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID, WRKENVU_SEX) VALUES (3, 61, 912, 'М')",
    "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID, MDEXMOPTN_PRIOR) VALUES (4, 61, 913, 0)",
    "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID) VALUES (5, 61, 901)",
    "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, LPU_ID, CLCR_CD, USLPR_DT, USLPR_PRICE) VALUES (1, 901, 3, 2, 1, "
    "'01.01.2024', 100)",
    "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, LPU_ID, CLCR_CD, USLPR_DT, USLPR_PRICE, RGNTP_CD) VALUES (2, 901, 1, "
    "2, 1, '01.01.2024', 50, 1)",
    "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, LPU_ID, CLCR_CD, USLPR_DT, USLPR_PRICE, RGNTP_CD) VALUES (3, 901, 1, "
    "2, 1, '01.01.2024', 70, 2)",
};

class SchemeTest : public DMPrsSlTest {
protected:
  void SetUp() override {
    // The base rows have to exist first: the scheme data refer to examination kind 3 and to
    // service 901, which the list above uses but does not insert.
    DMPrsSlTest::SetUp();
    ExecCommitted(cScheme);
  }
  // A patient (id n) with a case of 15.03.2024 of the kinds (ids joined by
  // ","), the payment kind, the set of working conditions and the
  // examination option, and a privilege of the period kind when not -1;
  // the scheme built on it as "USL:SOURCE:PRICE" in service order, or "!"
  // and the error text.
  QString Scheme(int n, const char* birth, const char* sex, int prvlgKind, const QString& kinds, int tpp = 3,
                 const QVariant& wrkEnvSet = VarNull(), int option = 0) {
    // The number n serves as the key of the patient, his name history, the case and the privilege,
    // so each call needs an n not used before. The name history starts in 2000 and the privilege
    // in 2020, which makes both valid on the case date 15.03.2024.
    QStringList sql{
        QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (%1, '%2')").arg(n).arg(QLatin1String(birth)),
        QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                       "VALUES (%1, %1, 'П%1', 'И', '%2', '01.01.2000')")
            .arg(n)
            .arg(QString::fromUtf8(sex)),
        QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, LPU_ID, TPP_CD, PRSSL_USL_PAY, PRSSL_DT_CREATE, "
                       "FCTHRMSET_ID, MDEXMOPTN_ID) VALUES (%1, %1, 2, %2, 1, '15.03.2024', %3, %4)")
            .arg(n)
            .arg(tpp)
            .arg(VarIsClear(wrkEnvSet) ? QStringLiteral("NULL") : VarToStr(wrkEnvSet))
            .arg(option)};
    // An empty text adds no kinds at all, which is how a case gets a scheme from its working
    // conditions alone.
    for (const QString& k : kinds.split(QLatin1Char(','), Qt::SkipEmptyParts))
      sql << QStringLiteral("INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (%1, %2)").arg(n).arg(k);
    if (prvlgKind != -1)
      sql << QStringLiteral("INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRSPRVLG_DD_PERIOD, PRSPRVLG_DT_BEG) VALUES (%1, %1, "
                            "%2, '01.01.2020')")
                 .arg(n)
                 .arg(prvlgKind);
    ExecCommitted(sql);
    if (!Open(n)) return "!open";
    // The patient is loaded before the build, because templates and working conditions are chosen
    // by sex and age; a failure to load is returned with the same "!" prefix as a failed build.
    Dm->Person()->SetId(n);
    if (!Dm->Person()->LoadOnDate(cWorkDate)) return "!" + Dm->Person()->LastError();
    if (!Dm->BuildMdExmScheme(Dm->PrsSl())) return "!" + Dm->LastError();
    // The price is replaced by "-" when it is NULL, because LIST leaves NULL values out and a
    // service without a price would vanish from the result. The inner ORDER BY gives the texts a
    // fixed order to compare.
    return Value(QStringLiteral("SELECT LIST(USL_ID || ':' || PRSSLU_USL_SRCE || ':' || COALESCE(CAST(PRSSLU_PRICE AS "
                                "NUMERIC(15,2)), '-'), ' ') "
                                "FROM (SELECT * FROM PERSSLUCHUSL WHERE PRSSL_ID = %1 ORDER BY USL_ID)")
                     .arg(n))
        .toString();
  }
};
}  // namespace

TEST_F(SchemeTest, TemplatesBySexAndAge) {
  const struct {
    const char* Label;
    const char* Birth;
    const char* Sex;
    // -1 means no privilege; other values change how the age is found. For the birth date
    // 10.06.1981, kind 3 also finds 43, since 42 is no item of the set, kind 5 stays with 42 and
    // loses 903, and kind 1 takes the nearest item, 43, but matches no range and so loses 901.
    int PrvlgKind;
    const char* Kinds;
    QString Expected;
  } cases[] = {
      {"woman turning 43 this year, before the birthday", "10.06.1981", "Ж", -1, "3", "901:1:100.00 903:1:-"},
      {"woman turning 44", "10.06.1980", "Ж", -1, "3", "901:1:100.00"},
      {"woman turning 45", "10.06.1979", "Ж", -1, "3", "901:1:100.00"},
      {"man", "10.06.1981", "М", -1, "3", "902:1:-"},
      {"17 on the case date, 18 by December", "01.12.2006", "Ж", -1, "3", "904:1:-"},
      {"18 on the case date", "01.03.2006", "Ж", -1, "3", "901:1:100.00"},
      {"kind 3: 43 on the case date", "10.01.1981", "Ж", 3, "3", "901:1:100.00 903:1:-"},
      {"kind 3: 42 on the case date, 43 by December, not an item", "10.06.1981", "Ж", 3, "3", "901:1:100.00 903:1:-"},
      {"kind 5: the age on the case date", "10.06.1981", "Ж", 5, "3", "901:1:100.00"},
      // Kind 1 takes the nearest item of a set; a rule without a set (a range, or an empty set) matches no age.
      {"kind 1: the nearest item", "10.06.1981", "Ж", 1, "3", "903:1:-"},
      {"a service of two kinds once", "10.06.1980", "Ж", -1, "3,4", "901:1:100.00"},
  };
  int n = 100;
  for (const auto& c : cases)
    EXPECT_EQ(Scheme(++n, c.Birth, c.Sex, c.PrvlgKind, QString::fromLatin1(c.Kinds)), c.Expected) << c.Label;
  // OMS prices by the region type of the patient's policy (patient 2: type 2).
  ExecCommitted({"INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG) VALUES (200, 200, 1, 40, '01.01.2020')"});
  // The policy was added before the patient exists, because Scheme creates the patient and builds
  // in one call and leaves no moment in between. With payment kind 1 and a policy of region type 1
  // the price is 50, not the 70 of type 2 nor the 100 of DMS.
  EXPECT_EQ(Scheme(200, "10.06.1980", "Ж", -1, "3", 1), "901:1:50.00");
}

TEST_F(SchemeTest, TemplateAgeOfAPrivilegeKind) {
  ExecCommitted({"INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRSPRVLG_DD_PERIOD, PRSPRVLG_DT_BEG) VALUES (1, 1, 1, '01.01.2020')"});
  const QDate dt(2024, 3, 15);
  const struct {
    QDate Birth;
    const char* Set;
    // -1 is an age that no template rule matches, which drops the service from the scheme.
    int Age;
  } cases[] = {
      {QDate(1981, 9, 15), "42, 43", 42},      // 42 years 6 months: a half goes to the even 42
      {QDate(1980, 9, 15), "43, 44", 44},      // 43 years 6 months: to 44
      {QDate(1982, 10, 15), "40, 43, 46", 40},  // 41 years 5 months: 40 is nearer
      {QDate(1981, 9, 15), "", -1},            // an empty set matches no age
      {QDate(2007, 1, 1), "40", 17},           // 17: the age itself
  };
  // Both half-year rows are needed to pin the rounding: 42.5 goes down to 42 and 43.5 goes up to
  // 44, so a tie goes to the even number. Otherwise distance decides: 41 years 5 months is 1 year
  // 5 months from 40 and 1 year 7 months from 43. Below 18 the set is ignored, so 17 stays 17
  // although the set holds just 40.
  for (const auto& c : cases)
    EXPECT_EQ(Dm->GetTmplAge(1, QString::fromLatin1(c.Set), dt, TBirthDate(c.Birth)), c.Age) << c.Set;
}

// The middle number tells where a service comes from: 1 the templates, 2 the working conditions, 3
// both. Set 70 names just condition 61, yet 910 of its parent 60 appears too, so the requirements
// are collected up the tree. Service 910 has the 40+ flag but no sex, and the woman of 39 still
// gets it, while 911 with flag and sex has to wait.
TEST_F(SchemeTest, WorkingConditions) {
  // Woman of 39 years and 364 days: no 40+ service; the periodic-only one left out for a primary examination.
  EXPECT_EQ(Scheme(101, "16.03.1984", "Ж", -1, "", 3, 70, 1), "901:2:100.00 910:2:-");
  // Born 15.03.1984, she turns 40 on the very day of the case. The bound is inclusive, so 911 is
  // added, while one day less in the case above leaves it out.
  EXPECT_EQ(Scheme(102, "15.03.1984", "Ж", -1, "", 3, 70, 1), "901:2:100.00 910:2:- 911:2:-");
  // A man of the same age gets 912 instead of 911. The option 2 is the periodic examination, which
  // lets in 913; the option 1 in the other calls keeps it out.
  EXPECT_EQ(Scheme(103, "15.03.1984", "М", -1, "", 3, 70, 2), "901:2:100.00 910:2:- 912:2:- 913:2:-");
  // A service from both sources.
  EXPECT_EQ(Scheme(104, "10.06.1980", "Ж", -1, "3", 3, 70, 1), "901:3:100.00 910:2:- 911:2:-");
  ASSERT_NE(Open(104), nullptr);
  Dm->IBqryPrsSlUslEdt->First();
  EXPECT_EQ(Text(Dm->IBqryPrsSlUslEdt, "C_PRSSLU_USL_SRCE"), "Ш+У");
}

TEST_F(SchemeTest, RefusedBuildsKeepThePreviousScheme) {
  EXPECT_EQ(Scheme(101, "10.06.1980", "Ж", -1, "3"), "901:1:100.00");
  ExecCommitted({"DELETE FROM PERSSLUCHMDEXMTP WHERE PRSSL_ID = 101"});
  // Reopened so that the module reads the kinds again; the list in PrsSl would otherwise still
  // hold the deleted kind and the build would find its data.
  ASSERT_NE(Open(101), nullptr);
  EXPECT_FALSE(Dm->BuildMdExmScheme(Dm->PrsSl()));
  EXPECT_EQ(Dm->LastError(), "Данные для формирования схемы не найдены!");
  // The old scheme must still be there. A build that removed the rows first and then found nothing
  // would leave the case without any.
  EXPECT_EQ(Count("PERSSLUCHUSL WHERE PRSSL_ID = 101"), 1);
  // An object with neither id nor creation date. The id is checked first, and once it is given the
  // missing date is reported, so each call reaches one refusal.
  TPrsSl none(DtMdObj());
  EXPECT_FALSE(Dm->BuildMdExmScheme(&none));
  EXPECT_EQ(Dm->LastError(), "Неопределенное значение параметра <PrsSlId>!");
  none.SetId(101);
  EXPECT_FALSE(Dm->BuildMdExmScheme(&none));
  EXPECT_EQ(Dm->LastError(), "Не указана дата создания законченного случая!");
}

TEST_F(SchemeTest, ServiceRowsRulesAndAmounts) {
  ASSERT_EQ(Scheme(101, "10.06.1981", "Ж", -1, "3"), "901:1:100.00 903:1:-");
  ASSERT_NE(Open(101), nullptr);
  // The pointer stays usable through the many calls of Open below, because the module that owns
  // the dataset is not created again in this test.
  TIBQuery* u = Dm->IBqryPrsSlUslEdt;
  ASSERT_EQ(u->RecordCount(), 2);
  // The rows come from the build of the scheme, so the user may change their marks but not add or
  // remove services. EAbort ends the operation quietly, without an error message.
  EXPECT_THROW(u->Append(), EAbort);
  EXPECT_THROW(u->Delete(), EAbort);
  ASSERT_TRUE(u->Locate("USL_ID", 901));
  EXPECT_EQ(u->FieldByName("C_PRSSLU_SM")->AsFloat(), 100);  // not an OMS case: paid × price
  u->Edit();
  // Taking the assignment away also takes the payment away, and the payment cannot be switched on
  // again while the service is unassigned. Together the two rules exclude the state "paid but not
  // assigned".
  Set(u, "PRSSLU_USL_EXEC", 0);
  EXPECT_EQ(Text(u, "PRSSLU_USL_PAY"), "0");
  EXPECT_EQ(Raised([&] { Set(u, "PRSSLU_USL_PAY", 1); }), "Нельзя включить оплату без назначения услуги!");
  u->Post();
  Dm->SetUslExecAll(true);
  // The two marks are joined as text, so "11" means assigned and paid. The row of 901, which had
  // both switched off a moment ago, has to come back as well.
  for (u->First(); !u->Eof(); u->Next()) EXPECT_EQ(Text(u, "PRSSLU_USL_EXEC") + Text(u, "PRSSLU_USL_PAY"), "11");
  // A case of a request shows the price with the request's coefficient unless prices are shown as stored.
  ExecCommitted({"UPDATE REQUEST SET RQST_CF_CNTRCT = 0.5 WHERE RQST_ID = 10",
                 "UPDATE PERSSLUCH SET RQST_ID = 10 WHERE PRSSL_ID = 101"});
  ASSERT_NE(Open(101), nullptr);
  ASSERT_TRUE(u->Locate("USL_ID", 901));
  // The stored 100 times the request's coefficient 0.5. The column in the table does not change;
  // the coefficient is applied to the calculated field.
  EXPECT_EQ(Text(u, "C_PRSSLU_PRICE"), "50");
  Dm->SetPriceAsStored(true);
  ASSERT_NE(Open(101), nullptr);
  ASSERT_TRUE(u->Locate("USL_ID", 901));
  EXPECT_EQ(Text(u, "C_PRSSLU_PRICE"), "100");
  // An OMS case of one kind charges the assigned services it does not pay within the case.
  ExecCommitted({"UPDATE PERSSLUCH SET RQST_ID = NULL, TPP_CD = 1 WHERE PRSSL_ID = 101",
                 "UPDATE PERSSLUCHUSL SET PRSSLU_USL_PAY = 0 WHERE PRSSL_ID = 101"});
  ASSERT_NE(Open(101), nullptr);
  ASSERT_TRUE(u->Locate("USL_ID", 901));
  // The sum is worked out differently here: the payment marks were just set to 0, and paid × price
  // would give 0. For an OMS case of one kind the assigned but unpaid service counts with its
  // price, so 901 still gives 100.
  EXPECT_EQ(u->FieldByName("C_PRSSLU_SM")->AsFloat(), 100);
  bool oms = false;
  ASSERT_TRUE(Dm->IsOmsDspCaseDb(101, oms));
  EXPECT_TRUE(oms);
  // Prices of another payment kind; a service without one keeps its own.
  ASSERT_TRUE(Dm->SetUslPrices(Dm->PrsSl(), 1));
  // Service 901 has OMS prices of 50 and 70, but each is bound to a region type, and patient 101
  // was given no policy. The stored 100 therefore stays, and 903, which has no price at all,
  // remains without one.
  EXPECT_EQ(Value("SELECT LIST(USL_ID || ':' || COALESCE(CAST(PRSSLU_PRICE AS NUMERIC(15,2)), '-'), ' ') FROM PERSSLUCHUSL "
                  "WHERE PRSSL_ID = 101")
                .toString(),
            "901:100.00 903:-");
}

TEST_F(SchemeTest, ExecutionDoublesAndSocialStatus) {
  ASSERT_EQ(Scheme(101, "10.06.1981", "Ж", -1, "3"), "901:1:100.00 903:1:-");
  ExecCommitted({"UPDATE USL SET USL_VALID_MONTH = 1 WHERE USL_CD = 903",
                 "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (80, 101, '10.03.2024')",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, USL_CD) VALUES (81, 80, 101, 901)"});
  ASSERT_NE(Open(101), nullptr);
  TStringList lines;
  double percent = 0;
  // Starts with the opposite of the expected answer, so that the check below fails if the call
  // leaves it untouched.
  bool complete = true;
  ASSERT_TRUE(Dm->CheckSchemeExec(Dm->PrsSl(), &lines, percent, complete));
  EXPECT_EQ(lines.Count(), 2);
  EXPECT_EQ((lines.Strings(0) + " | " + lines.Strings(1)).toStdString(),
            std::string("Дата 10.03.2024 услуги (A02 Прием врача) не соответствует дате создания случая обследования. | "
                        "Услуга: A04 Маммография"));
  // Service 901 was done on 10.03, before the case was created on 15.03. It is reported but still
  // counts as done, while 903 has no visit service at all, so one of two gives 50 percent.
  EXPECT_DOUBLE_EQ(percent, 50);
  EXPECT_FALSE(complete);
  QString reason;
  // The first argument is the validity in months. One month back from 15.03 is 15.02: a service of
  // 14.02 is a day too old, one of 15.02 is still accepted. The text is filled as the end of a
  // sentence, not as a full message.
  EXPECT_FALSE(Dm->CheckUslDate(1, reason, QDate(2024, 3, 15), QDate(2024, 2, 14)));
  EXPECT_EQ(reason, "сроку ее годности");
  EXPECT_TRUE(Dm->CheckUslDate(1, reason, QDate(2024, 3, 15), QDate(2024, 2, 15)));
  // Two assigned services of one parent on one level, both excluded as doubles.
  ExecCommitted({"UPDATE USL SET USL_LEV = 0 WHERE USL_CD = 910",
                 "UPDATE USL SET USL_ID_PAR = 910, USL_LEV = 1, USL_EXCLUDE_DOUBLE = 1 WHERE USL_CD IN (901, 903)"});
  lines.Clear();
  ASSERT_TRUE(Dm->GetUslDoubles(101, &lines)) << Dm->LastError().toStdString();
  // The two services under parent 910 make one line, not two: the report names the parent A10 and
  // the case in which its services are doubled.
  ASSERT_EQ(lines.Count(), 1);
  EXPECT_EQ(lines.Strings(0), "1, Услуга: A10. Пациент: 101, П101 И , Ж, 10.06.1981; ЗС: 101");
  // Service type 4 needs a working patient with an enterprise.
  gGlbVar->ScstIdWorking = 5;
  const struct {
    const char* Sql;
    QString Error;
  } statuses[] = {
      {"", "Для пациента не указан 'Социальный статус'"},
      {"INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG) VALUES (1, 101, 6, '01.01.2020')",
       "Социальный статус пациента не соответствует значению 'Работающий', (см. Сервис->Константы)"},
      {"UPDATE PERSSOCST SET SCST_ID = 5", "Для пациента не указано значение 'Место работы'"},
      {"UPDATE PERSSOCST SET JOB_ID = 3", ""},
  };
  // The rows build on each other: no status, then the wrong one, then the right one without an
  // enterprise, then everything. Each statement removes just the cause of the previous refusal, so
  // the order must stay.
  for (const auto& s : statuses) {
    if (*s.Sql) ExecCommitted({QString::fromUtf8(s.Sql)});
    EXPECT_EQ(Dm->CheckPrsScStForUslTp(4, 101, QDate(2024, 3, 15)), s.Error.isEmpty()) << s.Sql;
    if (!s.Error.isEmpty()) {
      EXPECT_EQ(Dm->LastError(), s.Error) << s.Sql;
    }
  }
  EXPECT_TRUE(Dm->CheckPrsScStForUslTp(1, 101, QDate(2024, 3, 15)));
}

TEST_F(SchemeTest, ExaminationKindsOfTheCase) {
  ExpectBoxes = true;
  // An empty list is valid, because a case may have no examination kinds.
  EXPECT_TRUE(Dm->CheckMdExmTpIdSet(""));
  EXPECT_TRUE(Dm->CheckMdExmTpIdSet("3, 4"));
  EXPECT_TRUE(Boxes->Texts().isEmpty());
  // Three ways to be wrong: something that is no number, an id missing from the reference book,
  // and an empty item between two good ones. Each refusal shows one box, which gives the 3 below.
  EXPECT_FALSE(Dm->CheckMdExmTpIdSet("3,,x"));
  EXPECT_FALSE(Dm->CheckMdExmTpIdSet("3, 99"));
  EXPECT_FALSE(Dm->CheckMdExmTpIdSet("3,,4"));
  EXPECT_EQ(Boxes->Texts().size(), 3);
  TPrsSl other(DtMdObj());
  other.MdExmTpLst()->SetIdList("4, 3");
  // The kinds are taken over from another case object into the module's own list. They keep the
  // order they were typed in, so "4, 3" is described with 4 first and not sorted by id.
  ASSERT_TRUE(Dm->LoadMdExmTpLst(&other));
  QString text;
  Dm->PrsSl()->MdExmTpLst()->GetDescr(text);
  EXPECT_EQ(text, "4, Периодический; 3, Первичный");
}

// The typed list is refused before the check list shows; the list starts
// on it and hands back the choice, all kinds as their ids; Cancel keeps it.
TEST_F(SchemeTest, SelectMdExmTpOverTheCheckList) {
  ExpectBoxes = true;
  for (const char* typed : {"3,,x", "3, 99"}) {
    QString ids = QString::fromLatin1(typed);
    EXPECT_FALSE(Dm->SelectMdExmTp(ids)) << typed;
    // The caller passes the text by reference, so a refused list has to come back as it was typed
    // for the user to correct.
    EXPECT_EQ(ids, typed);
  }
  EXPECT_EQ(Boxes->Texts().size(), 2);
  // In the row for Cancel, Ids is the text that was passed in, while Descr is what the round
  // before left: the module's list still holds 3 and 4, since Cancel changes neither.
  struct Case {
    std::vector<bool> Check;  // empty: Cancel
    bool Ok;
    QString Ids, Descr;
  };
  const Case cases[] = {{{false, true}, true, "4", "4, Периодический"},
                        {{true, true}, true, "3, 4", "3, Первичный; 4, Периодический"},
                        {{}, false, "3", "3, Первичный; 4, Периодический"}};
  for (const Case& c : cases) {
    // Set to "3" again in each round, so the window must start with the first kind ticked and the
    // second not, whatever the previous round had chosen.
    QString ids = "3";
    std::vector<bool> shown;
    QString caption;
    // The handler is registered before the call, because SelectMdExmTp does not return until the
    // window is closed and nothing after it could press a button.
    OnModal<TdlgLstObjParam>([&](TdlgLstObjParam* d) {
      caption = d->windowTitle();
      for (int i = 0; i < d->chLstBxObjDescrLst->Count(); ++i) shown.push_back(d->chLstBxObjDescrLst->Checked(i));
      if (c.Check.empty()) return d->btnCancel->click();
      for (int i = 0; i < int(c.Check.size()); ++i) d->chLstBxObjDescrLst->SetChecked(i, c.Check[size_t(i)]);
      d->btnOk->click();
    });
    EXPECT_EQ(Dm->SelectMdExmTp(ids), c.Ok) << c.Ids.toStdString();
    EXPECT_EQ(caption, "Шаблон обследования");
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    EXPECT_EQ(ids, c.Ids);
    QString descr;
    Dm->PrsSl()->MdExmTpLst()->GetDescr(descr);
    EXPECT_EQ(descr, c.Descr);
  }
}

// ------------------------------------------------------------ closing a case

namespace {
class CloseTest : public DMPrsSlTest {
protected:
  void SetUp() override {
    DMPrsSlTest::SetUp();
    ExecCommitted(cClose);
    // Set for each test, as the option is a global one and a test below switches it off; without
    // this the outcome would depend on the order of the tests.
    gGlbVar->PrsslVisDtMaxCheck = true;
  }
  // Opens case 50 on the visit service, prepares the close; the text of the
  // error shown, empty when it passed.
  QString Prepare(int visUslId) {
    // Cleared first, so that the text returned at the end belongs to this attempt and not to an
    // earlier one.
    Boxes->Clear();
    if (!Open(50)) return "!open";
    Dm->SetEditMode(3);
    // The current row of the visit services decides on which of them the case is closed, so it is
    // chosen before PrepareClose reads it. The edit mode is set by then too, since the checks at
    // post depend on it.
    if (!Dm->IBqryPrsSlVisUsl->Locate("VISUSL_ID", visUslId)) return "!locate";
    return Dm->PrepareClose() ? QString() : Boxes->Last();
  }
  // The marks are listed as "service:closed", so "81:0 82:1" means closed on 82. A NULL in a date,
  // the diagnosis or the goal makes the whole text empty, because SQL joins with NULL to NULL;
  // that is how a case that is still open looks here.
  QString Closed() {
    return Value("SELECT PRSSL_DT_BEG || '|' || PRSSL_DT_END || '|' || DSUN_CD || '|' || VISGL_ID || '|' || (SELECT "
                 "LIST(VISUSL_ID || ':' || COALESCE(PRSSL_CLOSED, 0), ' ') FROM VISITUSL WHERE PRSSL_ID = 50) FROM PERSSLUCH "
                 "WHERE PRSSL_ID = 50")
        .toString();
  }
};
}  // namespace

TEST_F(CloseTest, ClosesOnAVisitServiceAndReopens) {
  ExpectBoxes = true;
  ASSERT_EQ(Prepare(82), "");
  // Created before its first registry visit: the case begins on its creation.
  Dm->PrsSl()->SetGrpZdId(3);
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  EXPECT_EQ(Closed(), "2024-03-01|2024-03-10|Z00.0|5|81:0 82:1");
  // The key 81 here is a visit, not the visit service 81. The health group is stored with the
  // visit of the closing service 82, and it is written by the same save as the dates and the
  // marks.
  EXPECT_EQ(Value("SELECT GRPZD_ID FROM VISITMED WHERE VISMD_CD = 81").toInt(), 3);
  EXPECT_EQ(Value("SELECT LIST(LGCH_ACTION) FROM LOGCHANGE").toString(), "U");
  // Closing on the earlier visit: refused while the latest-visit check is on; otherwise it ends on the latest visit.
  EXPECT_EQ(Prepare(81), "Дата посещения меньше максимальной даты 10.03.2024 для случая 50");
  gGlbVar->PrsslVisDtMaxCheck = false;
  // With the check off the case may be closed on the earlier service. The diagnosis then comes
  // from 81 and becomes Z01.0, but the end date remains 10.03, the latest visit, and the mark
  // moves from 82 to 81 so that a single service carries it.
  ASSERT_EQ(Prepare(81), "");
  ASSERT_TRUE(Save());
  EXPECT_EQ(Closed(), "2024-03-01|2024-03-10|Z01.0|5|81:1 82:0");
  // Reopening clears dates, diagnosis and marks, keeps the goal and writes no change-log entry.
  EXPECT_EQ(Value("SELECT LIST(LGCH_ACTION || PRS_ID) FROM LOGCHANGE").toString(), "U1,U1");
  // Reopening leaves the log at the two entries of the two closings, which is compared again
  // below; code that follows the change log does not learn of it.
  ASSERT_TRUE(Dm->ReopenPrsSl(50));
  EXPECT_EQ(Value("SELECT COALESCE(PRSSL_DT_BEG, '-') || COALESCE(PRSSL_DT_END, '-') || COALESCE(DSUN_CD, '-') || VISGL_ID "
                  "FROM PERSSLUCH WHERE PRSSL_ID = 50")
                .toString(),
            "---5");
  EXPECT_EQ(Count("VISITUSL WHERE PRSSL_CLOSED = 1"), 0);
  EXPECT_EQ(Value("SELECT LIST(LGCH_ACTION || PRS_ID) FROM LOGCHANGE").toString(), "U1,U1");
  // Without registry visits the case begins on its closing visit.
  ExecCommitted({"UPDATE VISITUSL SET VISUSL_IN_OSSID = 0"});
  ASSERT_EQ(Prepare(82), "");
  // Read from the prepared row without saving. With no registry visit left there is nothing to
  // compare the creation date with, so the begin is the date of the closing visit, not 01.03.
  EXPECT_EQ(Text(Dm->IBqryPrsSlEdt, "PRSSL_DT_BEG"), "10.03.2024");
}

TEST_F(CloseTest, RefusalsOfTheClosingRules) {
  ExpectBoxes = true;
  const struct {
    const char* Change;
    // Puts back exactly what Change broke, so that each row meets one refusal alone. A skipped
    // undo would make the following rows fail with the text of the earlier rule.
    const char* Undo;
    QString Error;
  } cases[] = {
      {"UPDATE PERSSLUCH SET VISGL_ID = NULL", "UPDATE PERSSLUCH SET VISGL_ID = 5", "Не указана цель посещения"},
      {"UPDATE VISITMED SET RSLTOBR_ID = NULL", "UPDATE VISITMED SET RSLTOBR_ID = 301",
       "Не указан результат обращения для услуги закрывающей ЗС"},
      {"UPDATE VISITMED SET ISHDZAB_ID = NULL", "UPDATE VISITMED SET ISHDZAB_ID = 302",
       "Не указан исход заболевания для услуги закрывающей ЗС"},
      {"UPDATE VISITMED SET PRFMD_ID = NULL", "UPDATE VISITMED SET PRFMD_ID = 97",
       "Не указан профиль медпомощи для услуги закрывающей ЗС"},
      {"UPDATE VISITUSL SET OPER_ID = NULL WHERE VISUSL_ID = 81", "UPDATE VISITUSL SET OPER_ID = 600",
       "Для следующих посещений не указана медицинская услуга: \rДата: 05.03.2024; Мед перс: \r"},
      {"DELETE FROM VISITDS WHERE VISUSL_ID = 82",
       "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (2, 82, 'Z00.0', 1)",
       "Не указан основной диагноз для услуги закрывающей ЗС"},
      // A case of another payment kind closes without the OMS checks.
      {"UPDATE PERSSLUCH SET TPP_CD = 3, VISGL_ID = NULL", "UPDATE PERSSLUCH SET TPP_CD = 1, VISGL_ID = 5", ""},
  };
  for (const auto& c : cases) {
    ExecCommitted({QString::fromUtf8(c.Change)});
    EXPECT_EQ(Prepare(82), c.Error) << c.Change;
    ExecCommitted({QString::fromUtf8(c.Undo)});
  }
  EXPECT_EQ(Count("LOGCHANGE"), 0);
}

TEST_F(CloseTest, IncompleteSchemeAsksOnce) {
  ExpectBoxes = true;
  ExecCommitted({"INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC) VALUES (1, 50, 903, 1)",
                 "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN) VALUES (903, 'U903', 'A04', 'Маммография')"});
  // The answer has to be set before Prepare, because the question is asked inside it.
  Boxes->SetAnswer(false);
  // An empty text although the user declined: PrepareClose gives true here too, since declining is
  // no error. A caller has to look at the state of the dataset, browse or edit, to learn whether
  // the closing goes on.
  ASSERT_EQ(Prepare(82), "");
  ASSERT_EQ(Boxes->Boxes().size(), 1u);
  // The list may be long: the box scrolls, under its own caption.
  EXPECT_EQ(Boxes->Boxes()[0].Kind, TMsgKind::OkCancelLong);
  EXPECT_EQ(Boxes->Boxes()[0].Title, "Закрытие случая");
  EXPECT_EQ(Boxes->Last(), "Для закрытия случая обследования не хватает следующих услуг: \r\rУслуга: A04 Маммография\r\r"
                           "Выполнение: 0.0%\r\rЗакрыть случай?");
  EXPECT_EQ(Dm->IBqryPrsSlEdt->State(), dsBrowse);
  Boxes->SetAnswer(true);
  ASSERT_EQ(Prepare(82), "");
  // After OK the row is left in edit state with the closing values filled in but not written; the
  // save is a separate step.
  EXPECT_EQ(Dm->IBqryPrsSlEdt->State(), dsEdit);
  EXPECT_EQ(Text(Dm->IBqryPrsSlEdt, "DSUN_CD"), "Z00.0");
}

TEST_F(CloseTest, UetQuantityWithinTheServiceBounds) {
  ExecCommitted({"UPDATE USL SET USL_UET_MIN = 1, USL_UET_MAX = 2 WHERE USL_CD = 900"});
  const struct {
    double Qtty;
    QString Error;
  } cases[] = {{1, ""}, {2, ""}, {2.5, "Колич УЕТ (2.50) не попадает в допустимый диапазон (1.00 - 2.00) для услуги: A01"},
               {0.5, "Колич УЕТ (0.50) не попадает в допустимый диапазон (1.00 - 2.00) для услуги: A01"}};
  // Both bounds belong to the range: 1 and 2 pass, 0.5 and 2.5 are refused. The quantity is
  // written to the database each time, because the check takes a case id and reads the stored
  // visit services.
  for (const auto& c : cases) {
    ExecCommitted({QStringLiteral("UPDATE VISITUSL SET VISUSL_UET_QTTY = %1 WHERE VISUSL_ID = 81").arg(c.Qtty)});
    EXPECT_EQ(Dm->CheckUetQtty(50), c.Error.isEmpty()) << c.Qtty;
    if (!c.Error.isEmpty()) {
      EXPECT_EQ(Dm->LastError(), c.Error);
    }
  }
}

// ------------------------------------------------------------ the closing window

namespace {
// Health groups 2 and 3; goals 5 (1.1) and 6 (1.3) of the case's service.
const QStringList cCloseBooks = {
    "INSERT INTO GRPZD (GRPZD_ID, GRPZD_CD, GRPZD_NAME) VALUES (2, '2', 'Вторая')",
    "INSERT INTO GRPZD (GRPZD_ID, GRPZD_CD, GRPZD_NAME) VALUES (3, '3', 'Третья')",
    "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME, VISGL_DT_BEG) VALUES (5, '1.1', 'Посещение', '01.01.2020')",
    "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME, VISGL_DT_BEG) VALUES (6, '1.3', 'Диспансерное наблюдение', '01.01.2020')",
    "INSERT INTO USLVISGOAL (USL_ID, VISGL_ID) VALUES (900, 5)",
    "INSERT INTO USLVISGOAL (USL_ID, VISGL_ID) VALUES (900, 6)",
};

class CloseFormTest : public CloseTest {
protected:
  void SetUp() override {
    CloseTest::SetUp();
    ExecCommitted(cCloseBooks);
    ExpectBoxes = true;
    // Taken after all the data are in place, to prove later that a cancelled window changed
    // nothing in the case.
    Before = Closed();
  }
  // Shows the closing window of case 50, runs the steps on it and answers
  // what ClosePrsSl gives.
  bool RunForm(const std::function<void(TfrmPersSluchPrmClose*)>& steps) {
    // The checks live inside the handler, so if the window never came up they would be skipped
    // without a failure. The flag turns that into one.
    bool ran = false;
    OnModal<TfrmPersSluchPrmClose>([&](TfrmPersSluchPrmClose* f) {
      ran = true;
      steps(f);
      // Steps that leave the window open would keep the modal call from returning, and the test
      // would hang; Cancel ends it.
      if (f->isVisible()) f->btnCancel->click();
    });
    // The answer is true after Cancel as well, as the refusals test below expects. Whether the
    // case was closed has to be read from the database.
    const bool ok = ClosePrsSl(Dm.get(), 50);
    EXPECT_TRUE(ran);
    return ok;
  }
  // OK on the window: the box it showed (empty when none) and whether it closed.
  static std::pair<QString, bool> Ok(TfrmPersSluchPrmClose* f, MsgRecorder& boxes) {
    boxes.Clear();
    f->btnOk->click();
    // A closed window and a shown box do not exclude each other, so both are returned: the UET
    // report appears and the closing still goes on.
    return {boxes.Last(), !f->isVisible()};
  }
  QString Before;
};
}  // namespace

// The latest visit is proposed with its health group and the case's goal;
// moving shows the row's group; OK closes with the typed group, saved with
// the marks in one go.
TEST_F(CloseFormTest, ClosesTheCaseOnTheChosenVisit) {
  ASSERT_TRUE(RunForm([this](TfrmPersSluchPrmClose* f) {
    TDataSet* vis = Dm->IBqryPrsSlVisUsl;
    EXPECT_EQ(Text(vis, "VISUSL_ID"), "82");
    EXPECT_EQ(f->edGrpZdCd->text(), "");
    QStringList shown;
    for (int c = 0; c < f->dbgEhPersVisSluch->model()->columnCount(); ++c)
      if (!f->dbgEhPersVisSluch->isColumnHidden(c)) shown << f->dbgEhPersVisSluch->ColumnTitle(c);
    EXPECT_EQ(shown.size(), 7);
    EXPECT_TRUE(shown.contains("Медицинский персонал")) << shown.join(", ").toStdString();
    EXPECT_EQ(f->cmbBxVisGl->count(), 3);
    EXPECT_EQ(f->cmbBxVisGl->currentText(), "5, (1.1) Посещение");
    vis->First();
    EXPECT_EQ(f->edGrpZdCd->text(), "2");
    // Back to the latest visit. The current row decides on which service the case is closed, so
    // staying on the first one would close it on 81.
    vis->Last();
    SaveScreenshot(*f, "frmPersSluchPrmClose");
    // Typed after the last move, since moving puts the group of the new row into the editor and
    // would overwrite the text.
    f->edGrpZdCd->setText("3");
    EXPECT_EQ(Ok(f, *Boxes), std::make_pair(QString(), true));
  }));
  EXPECT_EQ(Closed(), "2024-03-01|2024-03-10|Z00.0|5|81:0 82:1");
  EXPECT_EQ(Value("SELECT GRPZD_ID FROM VISITMED WHERE VISMD_CD = 81").toInt(), 3);
  EXPECT_EQ(Value("SELECT LIST(LGCH_ACTION) FROM LOGCHANGE").toString(), "U");
  EXPECT_FALSE(Dm->IBqryPrsSlEdt->Active());
}

// The window's own refusals keep it open with nothing written; Cancel leaves the case open.
TEST_F(CloseFormTest, RefusalsKeepTheWindowAndCancelLeavesTheCaseOpen) {
  EXPECT_TRUE(RunForm([this](TfrmPersSluchPrmClose* f) {
    // Only the groups 2 and 3 are in the reference book, so 9 is refused, and the cursor goes back
    // to the field to be corrected.
    f->edGrpZdCd->setText("9");
    EXPECT_EQ(Ok(f, *Boxes),
              std::make_pair(QString("Значение поля 'Код группы здоровья' не найдено в справочнике 'Группа здоровья'"), false));
    EXPECT_EQ(f->focusWidget(), f->edGrpZdCd);
    // An empty group is allowed. It has to be cleared here, or its refusal would come up again
    // before the rules of the goal are reached.
    f->edGrpZdCd->clear();
    SelectCmbBxItem(f->cmbBxVisGl, 6);
    EXPECT_EQ(Ok(f, *Boxes),
              std::make_pair(QString("Для цели посещения 1.3 не указано состояние ДУ пациента для диагноза: Z00.0"), false));
    SelectCmbBxItem(f->cmbBxVisGl, -1);
    EXPECT_EQ(Ok(f, *Boxes), std::make_pair(QString("Не указана цель посещения"), false));
  }));
  EXPECT_EQ(Closed(), Before);
  EXPECT_EQ(Count("LOGCHANGE"), 0);
}

// An incomplete scheme asks; Cancel keeps the window, OK closes. A UET
// quantity out of the service's bounds is reported and the closing goes on.
TEST_F(CloseFormTest, SchemeQuestionAndUetReport) {
  ExecCommitted({"INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC) VALUES (1, 50, 903, 1)",
                 "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN) VALUES (903, 'U903', 'A04', 'Маммография')",
                 "UPDATE USL SET USL_UET_MIN = 1, USL_UET_MAX = 2 WHERE USL_CD = 900",
                 "UPDATE VISITUSL SET VISUSL_UET_QTTY = 5 WHERE VISUSL_ID = 81"});
  ASSERT_TRUE(RunForm([this](TfrmPersSluchPrmClose* f) {
    Boxes->SetAnswer(false);
    EXPECT_FALSE(Ok(f, *Boxes).second);
    // Two boxes come in a fixed order: the question about the missing services, then the UET
    // report. The report appears although the closing was just declined, and it is plain
    // information that stops nothing.
    ASSERT_EQ(Boxes->Boxes().size(), 2u);
    EXPECT_EQ(Boxes->Boxes()[0].Kind, TMsgKind::OkCancelLong);
    EXPECT_EQ(Boxes->Boxes()[1].Kind, TMsgKind::Info);
    EXPECT_EQ(Boxes->Last(), "Колич УЕТ (5.00) не попадает в допустимый диапазон (1.00 - 2.00) для услуги: A01");
    Boxes->SetAnswer(true);
    EXPECT_TRUE(Ok(f, *Boxes).second);
  }));
  EXPECT_EQ(Closed(), "2024-03-01|2024-03-10|Z00.0|5|81:0 82:1");
}

// ---------------------------------------------------------------- referrals and working-condition exclusions

namespace {
class DirTest : public DMPrsSlTest {
protected:
  void SetUp() override {
    DMPrsSlTest::SetUp();
    ExecCommitted(cWrkEnv);
  }
  // The list lines as "text:excluded", the objects freed.
  static QString Lines(TStringList& list) {
    QStringList out;
    for (int i = 0; i < list.Count(); ++i) {
      const auto* item = dynamic_cast<TPrsSlWorkEnvExcl*>(list.Objects(i));
      // Each entry is the text, the id of the condition and the mark, as in "1.2 Химические.
      // Пыль:103:1" for an excluded condition.
      out << QStringLiteral("%1:%2:%3").arg(list.Strings(i)).arg(item->WrkEnvId).arg(item->Excluded ? 1 : 0);
    }
    return out.join(QStringLiteral(" | "));
  }
  QString Dir(int prsSlId) {
    // Empty columns are shown as "-". Without COALESCE one of them would make the whole referral
    // NULL, and LIST would leave it out.
    return Value(QStringLiteral("SELECT LIST(NZN_ID || '/' || COALESCE(MTHDGNSTD_ID, '-') || '/' || COALESCE(MDSPC_ID, "
                                "'-') || '/' || COALESCE(PRFMD_ID, '-') || '/' || COALESCE(PRFBD_ID, '-') || '/' || "
                                "COALESCE(PRSDIR_ID, '-'), ' ') FROM PERSSLDIR WHERE PRSSL_ID = %1")
                     .arg(prsSlId))
        .toString();
  }
};
}  // namespace

TEST_F(DirTest, ReferralValuesPostThroughTheirValidators) {
  ASSERT_NE(Open(50), nullptr);
  // 3 starts the values for a new referral, 2 loads those of the current row for editing;
  // PostDirValues has to be called with the same number. A new one has the id -1 but already knows
  // its case 50.
  Dm->LoadDirValues(3);
  TPrsSlDir* v = Dm->PrsSlDir();
  EXPECT_EQ(v->PrsSlDirId(), -1);
  EXPECT_EQ(v->PrsSlId(), 50);
  v->SetNznId(3);
  v->SetMthDgnStdId(5);
  // The specialty needs its code and name next to the id, since its description is made of them.
  // The other references get by with the id: their names, such as "УЗИ" for 5, are looked up while
  // the row is posted.
  v->SetMdSpcId(9);
  v->SetMdSpcCdV021(27);
  v->SetMdSpcName(QStringLiteral("Терапия"));
  v->SetPrfMdId(7);
  v->SetPrfBdId(99);  // no such bed profile: the id is not kept
  v->SetPrsDirId(70);
  ASSERT_TRUE(Dm->PostDirValues(3));
  TIBQuery* d = Dm->IBqryPrsSlDirEdt;
  ExpectFields(d,
               {{"MTHDGNSTD_NAME", "УЗИ"},
                {"PRFMD_NAME", "Терапия"},
                {"PRFBD_ID", ""},
                {"PRFBD_NAME", ""},
                {"PRSDIR_NMB", "N-5"},
                {"C_NZN_NAME", "3, Направлен на обследование"},
                {"C_MDSPC_DESCR", "27, Терапия"},
                {"C_MTHDGNSTD_DESCR", "5, УЗИ"},
                {"C_PRFMD_DESCR", "7, Терапия"},
                {"C_PRFBD_DESCR", ""}},
               "new referral");
  EXPECT_TRUE(Text(d, "C_PRSDIR_DESCR").contains(QStringLiteral("№ N-5"))) << Text(d, "C_PRSDIR_DESCR").toStdString();
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  EXPECT_EQ(Dir(50), "3/5/9/7/-/70");

  // Edited again: the row's values come back, -1 clears.
  ASSERT_NE(Open(50), nullptr);
  Dm->LoadDirValues(2);
  EXPECT_EQ(v->NznId(), 3);
  EXPECT_EQ(v->MthDgnStdId(), 5);
  EXPECT_EQ(v->MdSpcCdV021(), 27);
  EXPECT_EQ(v->PrsDirId(), 70);
  // The unknown bed profile 99 was stored as NULL, and an empty column comes back as -1. The same
  // value set in the object empties the column again, as the four lines below do.
  EXPECT_EQ(v->PrfBdId(), -1);
  v->SetMthDgnStdId(-1);
  v->SetMdSpcId(-1);
  v->SetPrfMdId(-1);
  v->SetPrsDirId(-1);
  v->SetPrfBdId(8);
  ASSERT_TRUE(Dm->PostDirValues(2));
  EXPECT_EQ(Text(d, "C_PRFBD_DESCR"), "8, Терапевтические");
  EXPECT_EQ(Text(d, "C_PRSDIR_DESCR"), "");
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  EXPECT_EQ(Dir(50), "3/-/-/-/8/-");
}

TEST_F(DirTest, ReferralOfANewCaseGetsItsKeyAtSave) {
  TIBQuery* q = Open(-1);
  ASSERT_NE(q, nullptr);
  for (const auto& [field, value] : std::vector<std::pair<const char*, QVariant>>{
           {"PRS_CD", 1}, {"TPP_CD", 3}, {"USL_CD_JOIN", "A01"}, {"CNTRCTANNX_ID", 20}, {"OSSIDACCTP_ID", 0},
           {"RGNSELTP_ID", 0}, {"PRSSL_USL_PAY", 1}})
    Set(q, field, value);
  Dm->PrsSl()->MdExmTpLst()->SetIdList("3");
  Dm->LoadDirValues(3);
  // The case has no key yet, so the referral carries -1 as well. It is found under SavedId after
  // the save, which shows that the real key replaced it.
  EXPECT_EQ(Dm->PrsSlDir()->PrsSlId(), -1);
  Dm->PrsSlDir()->SetNznId(5);
  ASSERT_TRUE(Dm->PostDirValues(3));
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  EXPECT_EQ(Dir(SavedId), "5/-/-/-/-/-");
}

TEST_F(DirTest, ClearDirMedPersSetOnlyForTheStaffSet) {
  Dm->PrsSlDir()->SetMdPrsSetId(4);
  // The argument says which reference was changed in the window; 1 stands for the staff set. For
  // another one the chosen staff set must be kept.
  Dm->ClearDirMedPersSet(2);
  EXPECT_EQ(Dm->PrsSlDir()->MdPrsSetId(), 4);
  Dm->ClearDirMedPersSet(1);
  EXPECT_EQ(Dm->PrsSlDir()->MdPrsSetId(), -1);
}

TEST_F(DirTest, ExclusionsListSaveAndText) {
  // The list owns its objects, so the entries that FillWrkEnvExclLst creates are freed together
  // with it.
  TStringList list(true);
  ASSERT_TRUE(Dm->FillWrkEnvExclLst(50, &list));
  EXPECT_EQ(Lines(list), "1.1.1 Аллергены. Смолы:102:0 | 1.2 Химические. Пыль:103:1 | 10.1 Высота. Верхолаз:201:0");
  QString text;
  ASSERT_TRUE(Dm->GetWrkEnvExclText(50, text));
  EXPECT_EQ(text, "1.2");
  // The list is added to, not replaced.
  ASSERT_TRUE(Dm->FillWrkEnvExclLst(51, &list));
  // The second call, for case 51, found nothing to add and did not empty the list. A caller who
  // reuses a list for another case has to clear it himself.
  EXPECT_EQ(list.Count(), 3);

  dynamic_cast<TPrsSlWorkEnvExcl*>(list.Objects(0))->Excluded = true;
  dynamic_cast<TPrsSlWorkEnvExcl*>(list.Objects(1))->Excluded = false;
  dynamic_cast<TPrsSlWorkEnvExcl*>(list.Objects(2))->Excluded = true;
  // The save makes the table match the marks: 103 is no longer excluded and disappears, 102 and
  // 201 are added. The list must have come from the same case.
  ASSERT_TRUE(Dm->SaveWrkEnvExcl(50, &list));
  EXPECT_EQ(Value("SELECT LIST(WRKENV_ID) FROM (SELECT WRKENV_ID FROM PERSSLWORKENVEXCL WHERE PRSSL_ID = 50 "
                  "ORDER BY WRKENV_ID)")
                .toString(),
            "102,201");
  ASSERT_TRUE(Dm->GetWrkEnvExclText(50, text));
  EXPECT_EQ(text, "1.1.1, 10.1");
  ASSERT_TRUE(Dm->GetWrkEnvExclText(51, text));
  EXPECT_EQ(text, "< Нет >");
}

TEST_F(DirTest, ContraindicationsFromTheDiagnoses) {
  const struct {
    const char* Label;
    QStringList Diagnoses;
    const char* Ids;
    const char* Text;
  } cases[] = {
      {"none", {}, "", ""},
      {"outside every range", {"A010"}, "", "A01.0"},
      // A range of the parent marks the parent and its descendants.
      {"in the parent's range", {"J060"}, "101,102", "J06.0"},
      {"both trees", {"J060", "K05"}, "101,201,102", "J06.0, K05"},
  };
  ExecCommitted({"INSERT INTO VISITUSL (VISUSL_ID, PRSSL_ID) VALUES (1, 50)"});
  // Goes on counting over all rows, so that no key of a diagnosis is used twice.
  int n = 0;
  for (const auto& c : cases) {
    ExecCommitted({"DELETE FROM VISITDS"});
    for (const QString& ds : c.Diagnoses)
      ExecCommitted({QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD) VALUES (%1, 1, '%2')").arg(++n).arg(ds)});
    TStringList ids;
    QString text;
    ASSERT_TRUE(Dm->GetWrkEnvContraind(50, &ids, text)) << c.Label;
    QStringList got;
    for (int i = 0; i < ids.Count(); ++i) got << ids.Strings(i);
    // Both sides are sorted because the order of the ids and of the diagnoses is not part of the
    // rule. Note the row with A010: no condition is affected, yet the diagnosis is still named in
    // the text.
    got.sort();
    QStringList want = QString::fromUtf8(c.Ids).split(QLatin1Char(','), Qt::SkipEmptyParts);
    want.sort();
    EXPECT_EQ(got, want) << c.Label;
    QStringList gotText = text.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    gotText.sort();
    QStringList wantText = QString::fromUtf8(c.Text).split(QStringLiteral(", "), Qt::SkipEmptyParts);
    wantText.sort();
    EXPECT_EQ(gotText, wantText) << c.Label;
  }
}

TEST_F(DirTest, WorkDescriptionAndDiagnosesWithSpecialties) {
  ExecCommitted({"INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (3, '100', 'Сварщик')",
                 "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID) VALUES (6, 2)",
                 "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (6, 11, 1)",
                 "INSERT INTO VISITMED (VISMD_CD, PRS_CD, MDPRSSET_ID) VALUES (40, 1, 6)",
                 "INSERT INTO VISITUSL (VISUSL_ID, PRSSL_ID, VISMD_CD, VISUSL_IN_OSSID) VALUES (1, 50, 40, 1)",
                 "INSERT INTO VISITUSL (VISUSL_ID, PRSSL_ID, VISMD_CD, VISUSL_IN_OSSID) VALUES (2, 50, 40, 0)",
                 "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD) VALUES (1, 1, 'J060')",
                 "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD) VALUES (2, 2, 'K05')",
                 "UPDATE PERSSLUCH SET PRFS_ID = 3 WHERE PRSSL_ID = 50"});
  TIBQuery* q = Open(50);
  ASSERT_NE(q, nullptr);
  TStringList lines;
  ASSERT_TRUE(Dm->FillPrsSlDgnsSpcLst(50, &lines));
  // Both visit services have a diagnosis, but the second is not marked for the registry, so K05 is
  // left out and one line remains.
  ASSERT_EQ(lines.Count(), 1);
  EXPECT_EQ(lines.Strings(0), "J06.0, (27, Терапия)");

  // The list still holds the diagnosis line, and the first line is now a heading, so the call
  // replaces the content. Case 51, which has no profession or conditions, ends with an empty list
  // and not with bare headings.
  ASSERT_TRUE(Dm->GetWorkDescr(q, &lines));
  QStringList got;
  for (int i = 0; i < lines.Count(); ++i) got << lines.Strings(i);
  ASSERT_EQ(got.size(), 7) << got.join(" / ").toStdString();
  EXPECT_EQ(got[0], "Профессия:");
  EXPECT_EQ(got[1], "100, Сварщик");
  EXPECT_EQ(got[2], "");
  EXPECT_EQ(got[3], "Факторы вредности:");
  EXPECT_EQ(got[5], "Виды работ:");
  EXPECT_TRUE(got[6].contains(QStringLiteral("Верхолаз"))) << got[6].toStdString();
  ASSERT_NE(Open(51), nullptr);
  ASSERT_TRUE(Dm->GetWorkDescr(Dm->IBqryPrsSlEdt, &lines));
  EXPECT_EQ(lines.Count(), 0);
}

TEST_F(DirTest, ContraindicationsDialogProposesAndSaves) {
  ExpectBoxes = true;
  ExecCommitted({"INSERT INTO VISITUSL (VISUSL_ID, PRSSL_ID) VALUES (1, 50)"});
  ASSERT_NE(Open(50), nullptr);
  TStringList list(true);
  ASSERT_TRUE(Dm->FillWrkEnvExclLst(50, &list));
  TfrmPrmWorkEnvExcl f;
  f.SetDtMdPersSluchEdt(Dm.get());
  f.SetItems(&list);
  TCheckListBox* box = f.frameChLstBoxWorkEnvExcl->chLstBox;
  EXPECT_EQ(f.windowTitle(), "Противопоказания");
  ASSERT_EQ(box->Count(), 3);
  EXPECT_TRUE(box->Checked(1));  // stored exclusion 1.2

  // The handler is called directly, without showing the window. With no diagnosis there is nothing
  // to propose, and the stored exclusion must stay ticked.
  f.btnGetPrsSlWrkEnvExclClick();  // no diagnoses
  EXPECT_EQ(Boxes->Texts().value(0), "Противопоказания не обнаружены!");
  EXPECT_TRUE(box->Checked(1));
  ExecCommitted({"INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD) VALUES (1, 1, 'J060')"});
  box->SetChecked(0, true);  // ticked by hand, counted too
  // J06.0 affects the conditions 101 and 102, but just 102 is in this case's list, so 1 is
  // reported. The number counts what was found, not what was newly ticked: 102 was already ticked
  // by hand, and a second run gives the same text.
  for (int run = 0; run < 2; ++run) {
    f.btnGetPrsSlWrkEnvExclClick();
    EXPECT_EQ(Boxes->Texts().last(), "Обнаружено: 1 противопоказаний(я) по заболеваниям: J06.0 !") << run;
  }
  EXPECT_TRUE(box->Checked(0));
  EXPECT_TRUE(box->Checked(1));  // never unticked
  box->SetChecked(1, false);     // the user's last word
  // The ticks live in the check box list until they are copied into the objects of the string
  // list. SaveWrkEnvExcl reads those objects, so without this step it would store the old
  // exclusion 103 and miss 102.
  f.TakeTicks();
  ASSERT_TRUE(Dm->SaveWrkEnvExcl(50, &list));
  EXPECT_EQ(Value("SELECT LIST(WRKENV_ID) FROM PERSSLWORKENVEXCL WHERE PRSSL_ID = 50").toString(), "102");
}
