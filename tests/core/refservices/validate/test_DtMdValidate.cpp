// The record validation over a fixture database: every family of
// validators on found, unknown, missing and malformed codes, the slots they
// reset and keep, and the checks with an order or a question of their own.
#include "DMValidate.h"
#include "DbFixture.h"
#include "MsgRecorder.h"
#include "VarUtils.h"

#include <functional>
#include <memory>

namespace {

// The usual date of the checks. It is also the day of visit 501, which lets the health group test
// show that a visit on the date itself is not a previous one.
const QDate kDt(2024, 6, 15);

// Reference rows every test reads.
const QStringList kSeed = {
    "INSERT INTO IMPLANT (IMPL_CD, IMPL_ID, IMPL_NAME) VALUES (7, 70, 'Стент')",
    "INSERT INTO SOCST (SCST_ID, SCST_CD, SCST_NAME) VALUES (3, 'РАБ', 'Работающий')",
    "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME, DSPTP_ID) VALUES (4, 'Профосмотр', 'ОПВ')",
    "INSERT INTO RSLTOBR (RSLTOBR_ID, RSLTOBR_NAME, USLGRP_ID) VALUES (301, 'Выздоровление', 1)",
    "INSERT INTO DISPTP (DSPTP_ID, DSPTP_NAME) VALUES ('ДВ1', 'Диспансеризация')",
    "INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR, RGNTP_CD) VALUES ('72', 'Тюменская', 'обл', 1)",
    "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (5, '72005', 'СОГАЗ', '72')",
    "INSERT INTO SIZEQTTY (SIZE_ID, SIZE_NAME_SH) VALUES (2, 'шт')",
    "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (1, '1.0', 'Лечебная')",
    "INSERT INTO COEFFDIFFTREAT2 (CFDFTR2_ID, CFDFTR2_NMB, CFDFTR2_VAL, CFDFTR2_NAME, CFDFTR2_DT_BEG) "
    "VALUES (9, '09', 1.5, 'Сложность', '2024-01-01')",
    "INSERT INTO REG72 (RG72_CD, RG72_NAME) VALUES ('01', 'Абатский')",
    "INSERT INTO UCH (UCH_CD, UCH_NAME) VALUES (12, 'Участок 12')",
    "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (1, 'ОМС', 1)",
    "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (2, 'Платно', 0)",
    "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (1, '720001', 'Поликлиника', '72')",
    "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (2, '720002', 'Больница', '72')",
    "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (10, 1, '01', 'Терапия')",
    "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (11, 1, '02', 'Хирургия')",
    "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID, PRFMD_ID) VALUES (20, 76, 'Терапевт', 1, 97)",
    "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (30, 'D1', 'Иванов', 'Иван', 'Ильич')",
    "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (31, 'D2', 'Петров', 'Петр', 'Ильич')",
    "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (40, 30, 20)",
    "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (41, 31, 20)",
    "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID) VALUES (40, 10)",
    "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID) VALUES (41, 10)",
    "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID) VALUES (41, 11)",
    "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_END) VALUES (40, 11, '2020-01-01')",
    "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (50, 'Бригада')",
    "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (50, 41, 0)",
    "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (50, 40, 1)",
    "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED, DS_DSP_UCH) "
    "VALUES (60, 'J06', 'J06', 'ОРВИ', 1, 1)",
    "INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED) "
    "VALUES (61, 60, 'J069', 'J06.9', 'ОРВИ неуточн', 1)",
    "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED) VALUES (62, 'Z00', 'Z00', 'Осмотр', 0)",
    "INSERT INTO GRPZD (GRPZD_ID, GRPZD_CD, GRPZD_NAME) VALUES (1, 'I', 'Первая')",
    "INSERT INTO GRPZD (GRPZD_ID, GRPZD_CD, GRPZD_NAME) VALUES (2, 'II', 'Вторая')",
    // Two patients, each with a policy, a course and a referral.
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (100, '2015-03-01')",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (101, '1985-03-01')",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (102, '1990-01-01')",
    "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
    "VALUES (1, 100, 'Сидоров', 'Коля', 'М', '2015-03-01')",
    "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
    "VALUES (200, 101, 1, 5, 'АБ', '123', '2020-01-01')",
    "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG, PRSINS_DT_END) "
    "VALUES (201, 102, 1, 5, '777', '2020-01-01', '2030-12-31')",
    "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_HIST_NMB) VALUES (300, 101, 'И-1')",
    "INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSDIR_NMB, LPU_ID, LPU_ID_TO) VALUES (400, 101, 'Н-1', 1, 2)",
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, GRPZD_ID, VIS_DT) VALUES (500, 100, 2, '2024-05-01 10:00')",
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, GRPZD_ID, VIS_DT) VALUES (501, 100, 1, '2024-06-15 09:00')",
};

// Fixture with a fresh validator over the seeded rows. Several rows exist to be refused or left
// out: patient 101 has no name record, diagnosis 62 is disabled, and the link of doctor 30 to
// department 11 ended in 2020. Changing such a row changes what several tests prove.
class ValidateTest : public DbTest {
protected:
  // The base comes first because ExecCommitted needs its database; the validator is created last,
  // over rows that are already committed.
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted(kSeed);
    V = std::make_unique<TDtMdValidate>(nullptr, DtMdObj());
  }
  // Undoes SetUp in reverse, so the validator is gone before the base class takes down what it was
  // built on.
  void TearDown() override {
    V.reset();
    DbTest::TearDown();
  }
  std::unique_ptr<TDtMdValidate> V;
  // Not cleared between calls of one test. Many checks rely on this: a slot filled by one call
  // must be seen empty after the next one fails.
  TPrmVar Prm;
  QString Err;
};

using TCall = std::function<bool(TDtMdValidate&, const QVariant&, bool, TPrmVar&, QString&)>;

// One validator of the common frame: a known code and the slot it fills,
// an unknown code and the two texts.
struct TFrameCase {
  const char* Name;
  // A validator with exactly these parameters is stored as a plain member pointer, since
  // std::function takes the object as first argument. One with further parameters is wrapped in a
  // lambda that fixes them.
  TCall Call;
  // Null means the case has no known code, and the found step is skipped. Text is allowed for a
  // numeric key: "4" finds template 4.
  QVariant Known;
  // A pointer to the member, so that one loop can read and overwrite a different field of TPrmVar
  // for each case.
  QVariant TPrmVar::*Slot;
  QVariant Expected;
  QVariant Unknown;
  QString NotFound;
  QString Required;
  // Set when the code must be a whole number; only then is the malformed "1x" tried.
  bool Numeric;
};

const std::vector<TFrameCase>& FrameCases() {
  using V = TDtMdValidate;
  // Built once, on the first call, and shared afterwards, so the rows must not depend on the state
  // of a particular test.
  static const std::vector<TFrameCase> cases = {
      {"ImplCd", &V::ValidateImplCd, 7, &TPrmVar::ImplId, 70, 8,
       "Значение поля 'Код изделия' не найдено в справочнике 'Медицинское изделие'",
       "Не указано значение поля 'Код изделия'", true},
      {"ScStCd", &V::ValidateScStCd, "РАБ", &TPrmVar::ScStName, "Работающий", "",
       "Значение поля 'Соц статус' не найдено в справочнике 'Социальный статус'",
       "Не указано значение поля 'Соц статус'", false},
      {"MdExmTpId", &V::ValidateMdExmTpId, "4", &TPrmVar::DspTpId, "ОПВ", 5,
       "Значение поля 'Код' не найдено в справочнике 'Шаблон медицинского обследования'",
       "Не указано значение поля 'Вид обследования'", true},
      {"RsltObrCd", [](V& v, const QVariant& c, bool r, TPrmVar& p, QString& e) {
         // Fixes the third argument to 1, the USLGRP_ID of the seeded result 301. With another
         // group the known code would not be found.
         return v.ValidateRsltObrCd(c, r, 1, p, e); }, 301, &TPrmVar::RsltObrName, "Выздоровление", 302,
       "Значение поля 'Рез обращ' не найдено в справочнике 'Результат обращения'",
       "Не указано значение поля 'Рез обращ'", true},
      {"DspTpId", &V::ValidateDspTpId, "ДВ1", &TPrmVar::DspTpName, "Диспансеризация", "ДВ2",
       "Значение поля 'Вид дисп' не найдено в справочнике 'Вид диспансеризации'", "Не указан вид диспансеризации",
       false},
      {"InsCmpCd", &V::ValidateInsCmpCd, 5, &TPrmVar::RgnName, "Тюменская", 6,
       "Значение поля КодСМО не найдено в справочнике", "Не введено значение поля 'Код СМО'", true},
      {"SizeQttyId", &V::ValidateSizeQttyId, 2, &TPrmVar::SizeNameSh, "шт", 3,
       "Введенные значение единицы измерения не найдено в справочнике 'Единица измерения'",
       "Не указано значение единицы измерения", true},
      {"VisGlCd", &V::ValidateVisGlCd, 1, &TPrmVar::VisGlCdV025, "1.0", 2,
       "Значение цели посещения не найдено в справочнике", "Не указано значение поля 'Цель посещения'", true},
      {"CfDfTr2Id", [](V& v, const QVariant& c, bool r, TPrmVar& p, QString& e) {
         // kDt lies after the start of coefficient 9 on 1 January 2024, so the date filter lets it
         // through.
         return v.ValidateCfDfTr2Id(c, r, kDt, p, e); }, 9, &TPrmVar::CfDfTr2Nmb, "09", 10,
       "Введенное значение '№ КСЛП' не найдено в справочнике 'Коэффициент сложности лечения пациента (V041)'!",
       "Не указано значение поля '№ КСЛП'", true},
      {"PrsCd without a name record", [](V& v, const QVariant& c, bool r, TPrmVar& p, QString& e) {
         // The label becomes part of both messages. The unknown code 101 does exist in PERSON, but
         // it has no PERSHIST row, and that alone makes it count as not found.
         return v.ValidatePrsCd(c, r, "Пациент", p, e); }, 100, &TPrmVar::PrsSurname, "Сидоров", 101,
       "Значение поля 'Пациент' не найдено в справочнике 'Список пациентов'", "Не указано значение поля 'Пациент'",
       true},
      {"RqstId", &V::ValidateRqstId, VarNull(), &TPrmVar::RqstNmb, VarNull(), 1,
       "Введенное значение № заявки не найдено в списке заявок.\r(Возможно заявка еще не записана.)",
       "Не указано значение поля 'Заявка'", true},
  };
  return cases;
}

// Runs each case through the same sequence: known, unknown, missing but required, missing and
// optional, malformed. The sequence matters, because prm carries the slot from one step to the
// next.
TEST_F(ValidateTest, CommonFrameOverItsFamilies) {
  for (const TFrameCase& c : FrameCases()) {
    SCOPED_TRACE(c.Name);
    TPrmVar prm;
    QString err;
    // Only the request case has no known code; it starts with the unknown one.
    if (!VarIsNull(c.Known)) {
      ASSERT_TRUE(c.Call(*V, c.Known, true, prm, err)) << err.toStdString();
      EXPECT_TRUE(VarSame(prm.*c.Slot, c.Expected)) << VarToStr(prm.*c.Slot).toStdString();
    }
    EXPECT_FALSE(c.Call(*V, c.Unknown, true, prm, err));
    EXPECT_EQ(err, c.NotFound);
    // The slot still held the value of the known code, so this shows that a failed look-up empties
    // it.
    EXPECT_TRUE(VarIsNull(prm.*c.Slot));

    err.clear();
    EXPECT_FALSE(c.Call(*V, VarNull(), true, prm, err));
    EXPECT_EQ(err, c.Required);
    // Plants a value to prove that an optional missing code passes and still resets the slot.
    // Without it the slot would be Null already.
    prm.*c.Slot = QStringLiteral("old");
    EXPECT_TRUE(c.Call(*V, VarNull(), false, prm, err));
    EXPECT_TRUE(VarIsNull(prm.*c.Slot));

    if (c.Numeric) {
      // Optional covers only a missing code: a malformed one fails even though nothing is
      // required.
      EXPECT_FALSE(c.Call(*V, QStringLiteral("1x"), false, prm, err));
      EXPECT_EQ(err, "'1x' не является целым числом");
    }
  }
}

// Unlike the common frame, three of these validators leave the old name in place when an optional
// code is missing. Callers that reuse a TPrmVar see the earlier name there.
TEST_F(ValidateTest, SlotsKeptOrResetAsTheirBookSays) {
  Prm.Rg72Name = "прежний";
  Prm.RgnName = "прежний";
  Prm.UchName = "прежний";
  Prm.TppName = "прежний";
  EXPECT_TRUE(V->ValidateRg72Cd(VarNull(), false, Prm, Err));
  EXPECT_TRUE(V->ValidateRgnCd(VarNull(), false, Prm, Err));
  EXPECT_TRUE(V->ValidateUchCd(VarNull(), false, Prm, Err));
  EXPECT_TRUE(V->ValidateTppCd(VarNull(), false, Prm, Err));
  EXPECT_EQ(Prm.Rg72Name, "прежний");
  EXPECT_EQ(Prm.RgnName, "прежний");
  EXPECT_EQ(Prm.UchName, "прежний");
  // The payment kind does reset its name, but to an empty string and not to Null, so a VarIsNull
  // test on this slot would not notice the reset.
  EXPECT_TRUE(VarIsStr(Prm.TppName) && Prm.TppName.toString().isEmpty());

  // A given but unknown code clears even a kept slot.
  EXPECT_FALSE(V->ValidateRg72Cd("99", true, Prm, Err));
  EXPECT_EQ(Err, "Введенный код района не найден в справочнике 'Район 72 региона'");
  EXPECT_TRUE(VarIsNull(Prm.Rg72Name));
  EXPECT_TRUE(V->ValidateUchCd(12, true, Prm, Err));
  EXPECT_EQ(Prm.UchName, "Участок 12");
  // A 16-bit code out of range, an overlong text code.
  EXPECT_FALSE(V->ValidateUchCd(70000, true, Prm, Err));
  // 70000 exceeds 32767 and is answered with the range message, not with "not found".
  EXPECT_EQ(Err, "Значение должно быть в диапазоне -32768..32767");
  EXPECT_FALSE(V->ValidateRccwCd(QString(300, 'A'), true, Prm, Err));
  // A text of 300 characters gets no length error of its own; it is reported like any code that is
  // not in the table.
  EXPECT_EQ(Err, "Значение поля 'Гражданство' не найдено в справочнике 'Классификатор стран мира'");
  // No required argument: a missing special case always passes.
  EXPECT_TRUE(V->ValidateSpcOccurId(VarNull(), Prm, Err));
  // The seed of this fixture has no special cases, so id 1 is unknown here. The service fixture
  // adds one.
  EXPECT_FALSE(V->ValidateSpcOccurId(1, Prm, Err));
  EXPECT_EQ(Err, "Значение поля 'ОсобСлуч' не найдено в справочнике");
}

// Repeats the same code while changing only the extra argument, so a different result can come
// only from the filter.
TEST_F(ValidateTest, FilterArgumentsNarrowTheLookUp) {
  EXPECT_TRUE(V->ValidateRsltObrCd(301, true, 1, Prm, Err));
  EXPECT_FALSE(V->ValidateRsltObrCd(301, true, 2, Prm, Err));
  EXPECT_TRUE(VarIsNull(Prm.RsltObrName));
  EXPECT_TRUE(V->ValidateCfDfTr2Id(9, true, kDt, Prm, Err));
  // One day before the coefficient starts, the id that was just accepted is refused.
  EXPECT_FALSE(V->ValidateCfDfTr2Id(9, true, QDate(2023, 12, 31), Prm, Err));
  // Profile 97 is linked to department 10 only. The result link ends on the database's current
  // day, so its last valid day moves with the calendar.
  ExecCommitted({"INSERT INTO PRFMED (PRFMD_ID, PRFMD_NAME, PRFMD_DT_BEG) VALUES (97, 'Терапия', '2020-01-01')",
                 "INSERT INTO PODRPRFMED (PODR_ID, PRFMD_ID) VALUES (10, 97)",
                 "INSERT INTO RSLTSLUCHDISP (RSLTSLDSP_ID, RSLTSLDSP_NAME) VALUES (1, 'Группа I')",
                 "INSERT INTO DISPTPRSLT (DSPTP_ID, RSLTSLDSP_ID, DSPTPRSLT_DT_END) VALUES ('ДВ1', 1, CURRENT_DATE)"});
  // A Null department switches that filter off. With a department the link has to exist: 10
  // passes, 11 does not.
  EXPECT_TRUE(V->ValidatePrfMedId(97, true, kDt, VarNull(), Prm, Err));
  EXPECT_TRUE(V->ValidatePrfMedId(97, true, kDt, 10, Prm, Err));
  EXPECT_FALSE(V->ValidatePrfMedId(97, true, kDt, 11, Prm, Err));
  // The profile starts on 1 January 2020, so a 2019 date fails even without a department.
  EXPECT_FALSE(V->ValidatePrfMedId(97, true, QDate(2019, 1, 1), VarNull(), Prm, Err));
  // A link that ends today holds for a Null date, not for a later one.
  EXPECT_TRUE(V->ValidateRsltSlDspCd(1, true, "ДВ1", VarNull(), Prm, Err));
  EXPECT_EQ(Prm.RsltSlDspName, "Группа I");
  EXPECT_FALSE(V->ValidateRsltSlDspCd(1, true, "ДВ1", Today().addDays(1), Prm, Err));
  EXPECT_FALSE(V->ValidateRsltSlDspCd(1, true, "ДВ2", VarNull(), Prm, Err));
  // With a Null type the link to a type is not asked for, and the result is found by its own code.
  EXPECT_TRUE(V->ValidateRsltSlDspCd(1, true, VarNull(), VarNull(), Prm, Err));
}

TEST_F(ValidateTest, DepartmentUnknownIsAnErrorOnlyWhenRequired) {
  ASSERT_TRUE(V->ValidatePodrCd(1, "01", true, Prm, Err));
  EXPECT_EQ(Prm.PodrId, 10);
  EXPECT_EQ(Prm.PodrNameJoin, "Терапия");
  // Department "01" belongs to institution 1 only. For institution 2 the optional call returns
  // true but empties PodrId, so a true result does not mean that a department was found.
  EXPECT_TRUE(V->ValidatePodrCd(2, "01", false, Prm, Err));
  EXPECT_TRUE(VarIsNull(Prm.PodrId));
  EXPECT_FALSE(V->ValidatePodrCd(2, "01", true, Prm, Err));
  EXPECT_EQ(Err, "Значение поля 'Подразделение' не найдено в справочнике 'Подразделение'");
}

// The look-up by doctor code works on the rows of the doctor's specialty and department links, so
// the number of active links decides which slots are filled.
TEST_F(ValidateTest, DoctorWithOneAndWithTwoDepartmentLinks) {
  // D1: one active link (the ended one is left out): names and specialty.
  ASSERT_TRUE(V->ValidateDoctCd("D1", true, -1, Prm, Err)) << Err.toStdString();
  // -1 sets no limit on the education type. The ended link to department 11 does not count, which
  // leaves one row, and its specialty can be handed over.
  EXPECT_EQ(Prm.DoctId, 30);
  EXPECT_EQ(Prm.PodrCdJoin, "01");
  EXPECT_EQ(Prm.MdSpcCdV021, 76);
  EXPECT_EQ(Prm.MdSpcName, "Терапевт");
  // D2: two active links: the names of the last row, no specialty.
  ASSERT_TRUE(V->ValidateDoctCd("D2", true, -1, Prm, Err));
  EXPECT_EQ(Prm.DoctSurname, "Петров");
  EXPECT_EQ(Prm.PodrCdJoin, "02");
  // Both links of D2 lead to the same specialty, yet it is left out as soon as there are two rows.
  // The slots still held 76 and "Терапевт" from D1, so this also shows that they are cleared.
  EXPECT_TRUE(VarIsNull(Prm.MdSpcCdV021));
  EXPECT_TRUE(VarIsNull(Prm.MdSpcName));
  // Another education type: no row counts.
  EXPECT_FALSE(V->ValidateDoctCd("D1", true, 2, Prm, Err));
  // Specialty 20 has education type 1, so asking for type 2 leaves no row and the doctor counts as
  // not found.
  EXPECT_EQ(Err, "Значение поля 'Код врача/Код ср перс' не найдено в справочнике 'Врач'");
  // Going by the doctor's specialty id instead, the specialty is filled in although D2 works in
  // two departments.
  ASSERT_TRUE(V->ValidateDoctSpcId(41, true, Prm, Err));
  EXPECT_EQ(Prm.DoctCd, "D2");
  EXPECT_EQ(Prm.MdSpcName, "Терапевт");
}

// J06 is the parent of J069 through DS_ID_PAR, so it has a sub-rubric and J069 has none. The
// recorder answers the message boxes; it starts with Cancel.
TEST_F(ValidateTest, DiagnosisSubRubricQuestion) {
  MsgRecorder msgs(false);
  // Not required: never asks.
  ASSERT_TRUE(V->ValidateDgnsCd("J06", false, Prm, Err));
  EXPECT_TRUE(msgs.Boxes().empty());
  // Comes from DS_DSP_UCH, which is 1 for J06. J069 is inserted without that column and reads as
  // false below.
  EXPECT_EQ(Prm.DsDspUch, true);
  // Required, Cancel.
  EXPECT_FALSE(V->ValidateDgnsCd("J06", true, Prm, Err));
  EXPECT_EQ(Err, "Не указана подрубрика для диагноза: J06!");
  ASSERT_EQ(msgs.Boxes().size(), 1u);
  EXPECT_EQ(msgs.Boxes()[0].Kind, TMsgKind::OkCancel);
  // The question repeats the error text and adds its own line after a carriage return. Cancel
  // turns the first part into the error.
  EXPECT_EQ(msgs.Last(), "Не указана подрубрика для диагноза: J06!\rВсе равно записать?");
  // Required, OK: the rubric as typed.
  msgs.SetAnswer(true);
  // The same code now passes only because of the answer. The result for a rubric therefore depends
  // on the user, not on the data alone.
  ASSERT_TRUE(V->ValidateDgnsCd("J06", true, Prm, Err));
  EXPECT_EQ(Prm.DsId, 60);
  EXPECT_EQ(Prm.DsNameJoin, "ОРВИ");
  // A leaf asks nothing; a disabled diagnosis is unknown.
  msgs.Clear();
  ASSERT_TRUE(V->ValidateDgnsCd("J069", true, Prm, Err));
  EXPECT_EQ(Prm.DsDspUch, false);
  EXPECT_TRUE(msgs.Boxes().empty());
  EXPECT_FALSE(V->ValidateDgnsCd("Z00", true, Prm, Err));
  EXPECT_EQ(Err, "Значение поля 'Диагноз' не найдено в справочнике 'Диагноз'");
  EXPECT_FALSE(V->ValidateDgnsCd(VarNull(), true, Prm, Err));
  EXPECT_EQ(Err, "Не указан код диагноза");
}

// January is closed and February is closed for edits only. The two states have different messages,
// and a user right is tried against the second.
TEST_F(ValidateTest, RegistryPeriodClosedOrClosedForEdits) {
  ExecCommitted({"INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END, OSSIDHDITM_CLOSED, "
                 "OSSIDHDITM_EDIT_CLOSED) VALUES (1, '2024-01-01', '2024-01-31', 1, 0)",
                 "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END, OSSIDHDITM_CLOSED, "
                 "OSSIDHDITM_EDIT_CLOSED) VALUES (2, '2024-02-01', '2024-02-29', 0, 1)"});
  // 1 March follows both periods and is free.
  EXPECT_TRUE(V->CheckOssidPrdDate(QDate(2024, 3, 1), Err));
  // The last day still belongs to the period, so 31 January is refused.
  EXPECT_FALSE(V->CheckOssidPrdDate(QDate(2024, 1, 31), Err));
  EXPECT_EQ(Err, "Запись попадает в диапазон дат закрытого отчетного периода");
  // Closed for edits: no grant row, a grant without and one with the right.
  const QString editClosed = "Запись попадает в диапазон дат отчетного периода с запретом на изменение";
  EXPECT_FALSE(V->CheckOssidPrdDate(QDate(2024, 2, 10), Err));
  EXPECT_EQ(Err, editClosed);
  // A grant row with REESTR_ENABLED = 0 has the same effect as no row at all.
  ExecCommitted({"INSERT INTO USGRANT (USER_ID, USER_NAME, REESTR_ENABLED) VALUES (1, 'SYSDBA', 0)"});
  EXPECT_FALSE(V->CheckOssidPrdDate(QDate(2024, 2, 10), Err));
  ExecCommitted({"UPDATE USGRANT SET REESTR_ENABLED = 1"});
  // The same validator object sees the changed right at once, so the grant must not be held over
  // from an earlier call.
  EXPECT_TRUE(V->CheckOssidPrdDate(QDate(2024, 2, 10), Err));
}

// Only the year numbers are subtracted; day and month do not count. If the current year is 2030,
// 31.12.2010 is refused although twenty full years have not passed until the last day of the year,
// while 01.01.2011 is accepted. Ahead, 31.12.2049 passes and 01.01.2050 does not.
TEST_F(ValidateTest, DateNearCountsCalendarYears) {
  const int y = Today().year();
  struct { QVariant Date; bool Ok; const char* Msg; } cases[] = {
      {VarNull(), true, ""},
      {QDate(y - 19, 1, 1), true, ""},
      {QDate(y - 20, 12, 31), false, "Вводимая дата меньше текущей более чем на 20 лет"},
      {QDate(y + 19, 12, 31), true, ""},
      {QDate(y + 20, 1, 1), false, "Вводимая дата больше текущей более чем на 20 лет"},
  };
  for (const auto& c : cases) {
    // Starts with a text so that a passing date has to empty the message, not just leave it alone.
    QString msg = "x";
    EXPECT_EQ(V->CheckDateNear(c.Date, msg), c.Ok) << VarToStr(c.Date).toStdString();
    EXPECT_EQ(msg, QString::fromUtf8(c.Msg));
  }
}

// The first four characters are the year and the rest is the month: "20x101" complains about
// '20x1', and "20311" leaves the single digit "1". The third argument stands in for the current
// date, so the results do not change with the calendar.
TEST_F(ValidateTest, YearMonthWarnsButFailsOnlyOnTheMonth) {
  // Measured from May 2031, a year of 2030 or 2032 is silent, while 2033 raises a box and still
  // passes. A rest of three characters, as in "2031001", gets the range message and not the one
  // about two digits.
  struct { const char* Text; bool Ok; bool Warned; const char* Err; } cases[] = {
      {"203001", true, false, ""},
      {"203201", true, false, ""},
      {"203301", true, true, ""},
      {"20311", false, false, "Значение месяца должно быть двузначным числом с ведущим нулем, например: 01, 12!"},
      {"203113", false, false, "Значение месяца должно быть в диапазоне 01..12!"},
      {"2031001", false, false, "Значение месяца должно быть в диапазоне 01..12!"},
      {"", false, false, "'' не является целым числом"},
      {"20x101", false, false, "'20x1' не является целым числом"},
  };
  for (const auto& c : cases) {
    // A new recorder for each case, so that the box of one case is not counted for the next.
    MsgRecorder msgs;
    QString err;
    EXPECT_EQ(V->ValidateYearMonth(c.Text, err, QDate(2031, 5, 1)), c.Ok) << c.Text;
    EXPECT_EQ(err, QString::fromUtf8(c.Err)) << c.Text;
    // The warning appears only as a message box; err stays empty and the result stays true.
    EXPECT_EQ(!msgs.Boxes().empty(), c.Warned) << c.Text;
  }
}

// The readers give their answer through d, and d is reused, so a reader that finds nothing has to
// overwrite the earlier text with Null.
TEST_F(ValidateTest, DescriptionReaders) {
  QVariant d;
  V->GetDoctSpcDescrById(40, d);
  // Put together from three tables: the doctor's code and full name, then the V021 code of the
  // specialty in brackets and its name.
  EXPECT_EQ(d, "D1, Иванов Иван Ильич, (76) Терапевт");
  V->GetMedPersSetDescr(50, d);
  EXPECT_EQ(d, "Бригада");
  V->GetMedPersSetPrfMd(50, d);
  // The profile is not stored with the set. It comes from specialty 20, which both members of set
  // 50 share.
  EXPECT_EQ(d, 97);
  V->GetMedPersSetPrfMd(QVariant(VarNull()), d);
  EXPECT_TRUE(VarIsNull(d));
  V->GetDoctSpcDescrById(999, d);
  EXPECT_TRUE(VarIsNull(d));
}

// The indicator of a template item: found, unknown and none.
TEST_F(ValidateTest, EPMRIndicatorById) {
  ExecCommitted({"INSERT INTO EPMRIND (EPMRIND_ID, EPMRIND_NAME, EPMRINDTP_ID) VALUES (7, 'Температура', 0)"});
  QVariant name;
  QString err;
  EXPECT_TRUE(V->ValidateEPMRIndId(7, name, err));
  EXPECT_EQ(name, "Температура");
  EXPECT_FALSE(V->ValidateEPMRIndId(8, name, err));
  EXPECT_EQ(err, "Значение поля 'Наименование' не найдено в справочнике 'Показатель'");
  // name still held "Температура" from the found indicator, so a failed look-up has to clear it.
  EXPECT_TRUE(VarIsNull(name));
  // There is no required argument, so a missing indicator passes. It also removes the message that
  // the failed call left in err.
  EXPECT_TRUE(V->ValidateEPMRIndId(VarNull(), name, err));
  EXPECT_TRUE(err.isEmpty());
}

// ---- services ------------------------------------------------------------------------------

class UslValidateTest : public ValidateTest {
protected:
  // The base rows must be there first, because these point to size 2, doctor 30 and department 10.
  // A01 has one operation, one special case, a limit to women of 18 to 99, and prices in
  // appendices 11 and 12. A02 has two operations, two special cases, no age limit and a price in
  // 11 only. Appendix 21 belongs to contract 2 and has no items.
  void SetUp() override {
    ValidateTest::SetUp();
    ExecCommitted({
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, SELR_CD, USLTP_ID, USL_DT_BEG, USL_IN_OSSID, SIZE_ID_MAIN) "
        "VALUES (1000, 'A01', 'Прием', 1, 1, '2020-01-01', '1', 2)",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, SELR_CD, USLTP_ID, USL_DT_BEG) "
        "VALUES (1001, 'A02', 'Осмотр', 2, 1, '2020-01-01')",
        "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (1, 'B01.001', 'Прием', '2020-01-01')",
        "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (2, 'B01.002', 'Осмотр', '2020-01-01')",
        "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID) VALUES (1, 1000, 1)",
        "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID) VALUES (2, 1001, 1)",
        "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID) VALUES (3, 1001, 2)",
        "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME) VALUES (1, '001', 'Первый')",
        "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME) VALUES (2, '002', 'Второй')",
        "INSERT INTO USLSPCOCCUR (USL_ID, SPCOCCUR_ID) VALUES (1000, 1)",
        "INSERT INTO USLSPCOCCUR (USL_ID, SPCOCCUR_ID) VALUES (1001, 1)",
        "INSERT INTO USLSPCOCCUR (USL_ID, SPCOCCUR_ID) VALUES (1001, 2)",
        "INSERT INTO USLAGE (USLAG_ID, USL_ID, USLAG_AGE_EXT_BEG, USLAG_AGE_EXT_END, USLAG_SEX) VALUES (1, 1000, 18, 99, 'Ж')",
        "INSERT INTO PAYKIND (PKND_ID, PKND_NAME) VALUES (1, 'Нал')",
        "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, PKND_ID) VALUES (1, 15, 1)",
        "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB) VALUES (2, 16)",
        "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (11, 1)",
        "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (12, 1)",
        "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (21, 2)",
        "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE) VALUES (11, 1000, 100)",
        "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE) VALUES (12, 1000, 120)",
        "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE) VALUES (11, 1001, 50)",
        "INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (30, 1000, '2020-01-01')",
        "INSERT INTO USLPODR (USLPODR_ID, USL_ID, PODR_ID) VALUES (1, 1000, 10)",
    });
  }
  // Shortens the long call with required set, the date kDt and no service type. Mind the order:
  // appendix and contract come before the doctor here, whereas ValidateUslCd takes institution and
  // doctor first.
  bool Usl(const QVariant& code, const QVariant& annx, const QVariant& cntrct, const QVariant& doct, int lpu,
           const QString& selr = QString(), const QVariant& age = VarNull(), const QString& sex = "М") {
    return V->ValidateUslCd(code, true, kDt, lpu, doct, annx, cntrct, selr, QString(), age, sex, Prm, Err);
  }
};

// Most cases break more than one rule, and the expected text tells which check came first. Moving
// a check inside the validator changes these messages even if the result stays false.
TEST_F(UslValidateTest, ChecksInTheirFixedOrder) {
  const QVariant none = VarNull();
  // Null or -1 switches a check off. Contract 2 lacks A01 too, but the sex is reported first. The
  // contract cases pass "М" for a service limited to women and still get past that check, since
  // the age is Null. Doctor 31 has no link to A01, yet the institution is named, because without a
  // contract or appendix the doctor is not looked at.
  struct { const char* Name; QVariant Code, Annx, Cntrct, Doct; int Lpu; QString Selr; QVariant Age; QString Sex;
           const char* Err; } cases[] = {
      {"unknown", "A09", none, none, none, -1, "", none, "М",
       "Значение поля 'Код услуги' (A09) (Вид выборки: '', Вид услуги: '') не найдено в справочнике 'Услуга'"},
      {"other seller", "A01", none, none, none, -1, "2, 3", none, "М",
       "Значение поля 'Код услуги' (A01) (Вид выборки: '2, 3', Вид услуги: '') не найдено в справочнике 'Услуга'"},
      {"sex before contract", "A01", none, 2, none, 1, "", 30, "М", "Код услуги не соответствует возрасту пациента"},
      {"age", "A01", none, none, none, -1, "", 10, "Ж", "Код услуги не соответствует возрасту пациента"},
      {"contract before appendix", "A01", 21, 2, none, -1, "", none, "М",
       "Код услуги: A01 не найден в составе договора!"},
      {"appendix", "A01", 21, 1, none, -1, "", none, "М", "Код услуги не соответствует приложению к договору"},
      {"doctor with a contract", "A02", 11, none, 30, -1, "", none, "М",
       "Код услуги не найден в списке допустимых услуг для врача"},
      {"institution", "A01", none, none, 31, 2, "", none, "М", "Код услуги не найден в списке допустимых услуг для ЛПУ"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(Usl(c.Code, c.Annx, c.Cntrct, c.Doct, c.Lpu, c.Selr, c.Age, c.Sex)) << c.Name;
    EXPECT_EQ(Err, QString::fromUtf8(c.Err)) << c.Name;
  }
  // The names stay after a later check fails.
  EXPECT_EQ(Prm.UslName, "Прием");
}

// A01 with matching arguments fills the slots; A02 afterwards has to empty those it cannot fill.
TEST_F(UslValidateTest, WhatAFoundServiceHandsBack) {
  // Both contract and appendix: the appendix's price; a doctor without a
  // contract is not consulted.
  ASSERT_TRUE(Usl("A01", 12, 1, 30, 1, "1", 40, "Ж")) << Err.toStdString();
  EXPECT_EQ(Prm.UslCd, 1000);
  EXPECT_TRUE(Prm.UslInOssid);
  EXPECT_FALSE(Prm.UslIsMed);
  EXPECT_EQ(Prm.SizeNameMain, "шт");
  // Handed back because A01 is linked to exactly one operation; the special case below follows the
  // same rule.
  EXPECT_EQ(Prm.OperCd, "B01.001");
  EXPECT_EQ(Prm.SpcOccurCd, "001");
  // Contract 1 prices A01 at 100 in appendix 11 and at 120 in appendix 12. The appendix passed in
  // decides, not the first match in the contract.
  EXPECT_DOUBLE_EQ(Prm.CntrctItmPrice.toDouble(), 120.0);
  ASSERT_TRUE(Usl("A02", VarNull(), VarNull(), 31, -1));
  // A02 has two operations and two special cases, so none is chosen. The operation code becomes an
  // empty string, the special case id Null.
  EXPECT_EQ(Prm.OperCd, "");
  EXPECT_TRUE(VarIsNull(Prm.SpcOccurId));
  EXPECT_FALSE(Prm.UslInOssid);
  // A02 costs 50 in appendix 11, but without a contract or appendix no price is looked up, and the
  // 120 of the previous call must not stay.
  EXPECT_TRUE(VarIsNull(Prm.CntrctItmPrice));
  // The seller list has to consist of numbers. Anything else makes the call fail with a message,
  // although the code itself exists.
  EXPECT_FALSE(V->ValidateUslCd("A01", true, kDt, -1, VarNull(), VarNull(), VarNull(), "1; DROP", "", VarNull(), "",
                                Prm, Err));
  EXPECT_FALSE(Err.isEmpty());
}

// Looks up operations, contracts and appendices on their own, apart from the service check.
TEST_F(UslValidateTest, OperationAndContracts) {
  ASSERT_TRUE(V->ValidateOperCd("B01.002", true, kDt, Prm, Err)) << Err.toStdString();
  EXPECT_EQ(Prm.OperId, 2);
  EXPECT_EQ(Prm.OperName, "Осмотр");
  EXPECT_FALSE(V->ValidateOperCd("", true, kDt, Prm, Err));
  EXPECT_TRUE(VarIsNull(Prm.OperId));
  EXPECT_FALSE(V->ValidateOperCd(VarNull(), true, kDt, Prm, Err));
  EXPECT_EQ(Err, "Не указано значение поля 'Медицинская услуга'");

  // Contract 2 has no payment kind and is still accepted by its own id. The same contract is
  // refused when it is reached through appendix 21.
  ASSERT_TRUE(V->ValidateCntrctId(2, true, Prm, Err));
  EXPECT_EQ(Prm.CntrctNmb, 16);
  ASSERT_TRUE(V->ValidateCntrctAnnxId(11, true, Prm, Err));
  EXPECT_EQ(Prm.CntrctId, 1);
  // The appendix of a contract without a payment kind row counts as unknown.
  EXPECT_FALSE(V->ValidateCntrctAnnxId(21, true, Prm, Err));
  EXPECT_EQ(Err, "Введенное значение Приложения к договору на оказание услуг не найдено в списке приложений договоров");
  // CntrctId was 1 after appendix 11, so the failed look-up must have cleared it.
  EXPECT_TRUE(VarIsNull(Prm.CntrctId));
}

// ---- records of a patient ---------------------------------------------------------------------

TEST_F(ValidateTest, PatientRecordsOfAnotherPatientAreRefused) {
  // The three records exist and belong to patient 101. Only the patient passed to the call
  // changes, so a refusal for 102 shows that the owner is part of the search.
  struct { const char* Name; std::function<bool(int)> Call; QString NotFound; } cases[] = {
      {"policy", [&](int prs) { return V->ValidatePrsInsId(200, true, prs, Prm, Err); },
       "Введенный полис не найден в списке полисов пациента"},
      {"course", [&](int prs) { return V->ValidatePrsCsCd(300, true, prs, Prm, Err); },
       "Введенный 'Курс леч' не найден в списке курсов лечения пациента"},
      {"referral", [&](int prs) { return V->ValidatePrsDirCd(400, true, prs, Prm, Err); },
       "Введенное направление не найдено в списке направлений пациента"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(c.Call(101)) << c.Name << ": " << Err.toStdString();
    EXPECT_FALSE(c.Call(102)) << c.Name;
    EXPECT_EQ(Err, c.NotFound) << c.Name;
  }
  // Called again for the owner, because the last call in the loop was a refused one and the slots
  // are needed filled.
  ASSERT_TRUE(V->ValidatePrsDirCd(400, true, 101, Prm, Err));
  // The name of the institution referred to, LPU_ID_TO = 2, not of the one that wrote the
  // referral.
  EXPECT_EQ(Prm.LpuNameTo, "Больница");
  EXPECT_EQ(Prm.RgnCdLpuPrsDir, "72");
  ASSERT_TRUE(V->ValidatePrsInsId(200, true, 101, Prm, Err));
  // The policy holds only codes; the names of payment kind 1 and insurer 5 are brought in from
  // their own tables.
  EXPECT_EQ(Prm.TppName, "ОМС");
  EXPECT_EQ(Prm.InsCName, "СОГАЗ");

  // The id is stored as text here and passed as the number 7, and the two have to match.
  ExecCommitted({"INSERT INTO PERSINSWARR (PRSINSW_ID, PRS_ID) VALUES ('7', 101)"});
  EXPECT_TRUE(V->ValidatePrsInsWId(7, true, 101, Prm, Err)) << Err.toStdString();
  EXPECT_FALSE(V->ValidatePrsInsWId(7, true, 102, Prm, Err));
  EXPECT_EQ(Err, "Введенное значение 'Гарантийное письмо' не найдено в списке гарантийных писем пациента!");
}

TEST_F(ValidateTest, HealthGroupMustChange) {
  EXPECT_TRUE(V->ValidateGrpZdCd(VarNull(), 100, kDt, Prm, Err));
  // The last earlier visit (1 May) had group II; the visit on the date itself does not count.
  EXPECT_FALSE(V->ValidateGrpZdCd("II", 100, kDt, Prm, Err));
  EXPECT_EQ(Err, "Значение группы здоровья по сравнению с предыдущим значением не изменилось. Указывать его не нужно");
  EXPECT_TRUE(V->ValidateGrpZdCd("I", 100, kDt, Prm, Err));
  EXPECT_EQ(Prm.GrpZdId, 1);
  // One day later the visit of 15 June is the previous one, so "I", accepted a moment ago, is now
  // unchanged and refused.
  EXPECT_FALSE(V->ValidateGrpZdCd("I", 100, QDate(2024, 6, 16), Prm, Err));
  // Patient 101 has no visits, so there is nothing to compare with and a known group passes.
  EXPECT_TRUE(V->ValidateGrpZdCd("II", 101, kDt, Prm, Err));
  EXPECT_FALSE(V->ValidateGrpZdCd("III", 101, kDt, Prm, Err));
  EXPECT_EQ(Err, "Значение поля 'Группа здоровья' не найдено в справочнике 'Группа здоровья'");
}

// The arguments are patient, representative, payment kind and date. The patient's own policy is
// tried first, then the representative's, and PolicyPrsCd tells whose was used.
TEST_F(ValidateTest, PolicyForPaymentKindFallsBackToTheRepresentative) {
  const QVariant dt = kDt;
  // No policy needed.
  ASSERT_TRUE(V->ValidatePrsPolicyForTpp(100, VarNull(), 2, dt, Prm));
  // Payment kind 2 does not require a policy, so the call succeeds with both values Null. A true
  // result therefore does not promise a policy.
  EXPECT_TRUE(VarIsNull(Prm.PrsInsId));
  EXPECT_TRUE(VarIsNull(V->PolicyPrsCd()));
  // The child has none; his representative has one without an end date.
  EXPECT_FALSE(V->ValidatePrsPolicyForTpp(100, VarNull(), 1, dt, Prm));
  EXPECT_EQ(V->LastErrMsg(), "У пациента отсутствует страховой полис с указанным видом оплаты");
  // The child is passed as his own representative and has no policy in that role either. The
  // message now names the representative, which shows how far the search went.
  EXPECT_FALSE(V->ValidatePrsPolicyForTpp(100, 100, 1, dt, Prm));
  EXPECT_EQ(V->LastErrMsg(), "У представителя пациента отсутствует страховой полис с указанным видом оплаты");
  ASSERT_TRUE(V->ValidatePrsPolicyForTpp(100, 101, 1, dt, Prm)) << V->LastErrMsg().toStdString();
  EXPECT_EQ(V->PolicyPrsCd(), 101);
  EXPECT_EQ(Prm.PrsInsId, 200);
  // Policy 200 has no end date, so the part with "по" is left out altogether.
  EXPECT_EQ(Prm.PrsPolicyDescr, "Серия: АБ №: 123; СМО: 72005 СОГАЗ; с 01.01.2020; Вид рег: 1");
  // The patient's own policy, with an end date.
  ASSERT_TRUE(V->ValidatePrsPolicyForTpp(102, 101, 1, dt, Prm));
  // Representative 101 has a valid policy too, but it is not used while the patient has one.
  EXPECT_EQ(V->PolicyPrsCd(), 102);
  // This policy has no series, so the label is followed by an empty value and two blanks remain.
  // The end date is appended after the start.
  EXPECT_EQ(Prm.PrsPolicyDescr, "Серия:  №: 777; СМО: 72005 СОГАЗ; с 01.01.2020 по 31.12.2030; Вид рег: 1");
}

// Series and number contain text that looks like QString::arg markers. With chained arg() calls, a
// later value would be inserted into the series or number filled in before it, so the description
// must be built without a second pass over its values.
TEST_F(ValidateTest, PolicyDescriptionKeepsAPlaceholderTyped) {
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (103, '1990-01-01')",
                 "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
                 "VALUES (202, 103, 1, 5, '%1', '9%2', '2020-01-01')"});
  ASSERT_TRUE(V->ValidatePrsPolicyForTpp(103, VarNull(), 1, QVariant(kDt), Prm)) << V->LastErrMsg().toStdString();
  // Both texts come out exactly as stored, and the remaining parts stay in their places.
  EXPECT_EQ(Prm.PrsPolicyDescr, "Серия: %1 №: 9%2; СМО: 72005 СОГАЗ; с 01.01.2020; Вид рег: 1");
}

}  // namespace
