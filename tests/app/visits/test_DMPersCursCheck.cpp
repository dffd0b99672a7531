// The checks of a course before saving, as a table over the stored course
// 800 (complete, under compulsory insurance) changed one aspect at a time,
// and the policy warnings that let the check go on.
#include "CoursesFixture.h"
#include "IBQuery.h"

#include <gtest/gtest.h>

namespace {

// Course 800 and what its checks read, as the fixture and the completion leave them.
const QStringList cBaseline{
    "UPDATE PERSCURS SET PRSCS_DT_BEG = '10.03.2024', PRSCS_DT_END = '12.03.2024', PRSCS_HIST_NMB = 'И-15', "
    "PRSCS_NMB = 2, USLGRP_ID = 1, USL_ID = 110, USL_ID_DAY = NULL, TPP_CD = 1, MDPRSSET_ID = 21, PODR_ID = 3, "
    "PRFMD_ID = 97, MDHLPFRM_ID = 1, PRFBD_ID = 5, RSLTOBR_ID = 101, ISHDZAB_ID = 102, RGNSELTP_ID = 0, "
    "PRSDIR_CD = NULL, OSSIDACCTP_ID = 0, OSSIDHD_ID = NULL, CNTRCTANNX_ID = NULL, PRS_ID_PAR = NULL, CSG_ID = 1 "
    "WHERE PRSCS_CD = 800",
    "DELETE FROM PERSCURSDIAGNSEND",
    "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID, DSCH_CD) VALUES (800, 'J069', 1, 1)",
    "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (800, 'I10', 2)",
    "UPDATE PERSCURSDIAGNSBEG SET DSTP_ID = 1",
    "UPDATE PERSCURSOPER SET PRSCSOP_DT_BEG = '10.03.2024', PRSCSOP_DT_END = '11.03.2024'",
    "UPDATE PERSON SET PRS_DT_BITH = '01.02.1970' WHERE PRS_CD = 200",
};

// History "-1": no end date, diagnoses or staff needed; a service without a CSG.
const char* const cNoHistory =
    "UPDATE PERSCURS SET PRSCS_HIST_NMB = '-1', PRSCS_DT_END = NULL, MDPRSSET_ID = NULL, USL_ID = 114, CSG_ID = NULL";

// Makes each check independent of the one before. Cases of one test share a database, so Check
// first puts course 800 back to the baseline and then applies the case's own changes.
class DMPersCursCheckTest : public CoursesTest {
protected:
  // The completion changes the course stored by the base's SetUp, so it has to come second.
  void SetUp() override {
    CoursesTest::SetUp();
    CompleteStoredCourse();
  }
  // Course 800 from its baseline with the given changes, opened and checked.
  bool Check(const QStringList& changes) {
    // The statements run in this order, so a change wins over the baseline value of the same
    // column. Tables the baseline doesn't name, such as PERSINS or PERSCURSCFDFTR2, are not
    // restored and keep what a test did to them.
    ExecCommitted(cBaseline + changes);
    // Opening comes after the commit because the check works on the opened course. A failed
    // opening also gives false, so the callers look at LastError as well to tell the two apart.
    if (!Open(4)) return false;
    // Messages shown while opening are dropped, so that what is recorded afterwards comes from the
    // check alone.
    Boxes->Clear();
    return Dm->ValidatePrsCs();
  }
};

TEST_F(DMPersCursCheckTest, Rules) {
  // A case is a list of SQL changes and the one message they must lead to. The check stops at its
  // first finding, so each case has to break one rule and leave the rules tested earlier
  // satisfied.
  struct Case {
    const char* Name;
    QStringList Changes;
    const char* Error;  // "" passes
  };
  // Builds a statement that empties one column. It has no WHERE and so touches each stored course,
  // which does no harm because just course 800 is opened.
  const auto without = [](const char* column) {
    return QStringLiteral("UPDATE PERSCURS SET %1 = NULL").arg(QLatin1String(column));
  };
  // Limits are tried on both sides. From 10.03.2024 an end on 10.03.2026 is exactly 24 months and
  // passes, 11.03.2026 fails. Born 10.02.2024 the patient is 29 days old at the begin, born
  // 09.02.2024 he is 30. Order inside a case matters: cNoHistory stands first, so that the
  // statement after it can, for example, put service 110 and CSG 1 back. That case shows that
  // history "-1" is accepted only for a service without a CSG.
  const Case cases[] = {
      {"the complete course", {}, ""},
      {"history -1 needs no end, diagnoses or staff", {cNoHistory, "DELETE FROM PERSCURSDIAGNSEND"}, ""},
      {"history -1 without begin", {cNoHistory, without("PRSCS_DT_BEG")}, "Не указано значение поля 'Дата нач'"},
      {"history -1 without group", {cNoHistory, without("USLGRP_ID")}, "Не указано значение поля 'Группа услуг'"},
      {"history -1 without payment type", {cNoHistory, without("TPP_CD")}, "Не указано значение поля 'Вид оплаты'"},
      {"history of blanks", {"UPDATE PERSCURS SET PRSCS_HIST_NMB = '   '"}, "Не указано значение поля '№ истории'"},
      {"history -1 without course number", {cNoHistory, without("PRSCS_NMB")}, "Не указано значение поля '№ курса'"},
      {"history -1 without department", {cNoHistory, without("PODR_ID")}, "Не указано значение поля 'Подразд'"},
      {"history -1 without care profile", {cNoHistory, without("PRFMD_ID")}, "Не указано значение поля 'Проф медпом'"},
      {"history -1 without result", {cNoHistory, without("RSLTOBR_ID")}, "Не указано значение поля 'Рез обращ'"},
      {"history -1 without outcome", {cNoHistory, without("ISHDZAB_ID")}, "Не указано значение поля 'Исход забол'"},
      {"history -1 without form of care", {cNoHistory, without("MDHLPFRM_ID")}, "Не указано значение поля 'Форма пом'"},
      {"history -1 without bed profile", {cNoHistory, without("PRFBD_ID")}, "Не указано значение поля 'Профиль койки'"},
      {"budget course needs no department", {cNoHistory, "UPDATE PERSCURS SET TPP_CD = 2, PODR_ID = NULL"}, ""},
      {"history -1 with a CSG service has no main diagnosis", {cNoHistory, "UPDATE PERSCURS SET USL_ID = 110, CSG_ID = 1"},
       "Не указано значение поля '№ истории'"},
      {"course and day service together", {"UPDATE PERSCURS SET USL_ID_DAY = 113"},
       "'Услуга курса' и 'Услуга к/дня' не могут быть указаны одновременно"},
      {"region by referral without referral", {"UPDATE PERSCURS SET RGNSELTP_ID = 1"},
       "Не указано направление, а определение региона - по направлению!"},
      {"profile outside the department's licence", {"UPDATE PERSCURS SET PRFMD_ID = 98"},
       "Профиль 98 не соответствует лицензии для подразделения 01.03!"},
      {"end exactly 24 months after the begin", {"UPDATE PERSCURS SET PRSCS_DT_END = '10.03.2026'"}, ""},
      {"end 24 months and a day after the begin", {"UPDATE PERSCURS SET PRSCS_DT_END = '11.03.2026'"},
       "Дата окончания курса больше даты начала курса более чем на 24 месяца"},
      {"end before the begin", {"UPDATE PERSCURS SET PRSCS_DT_END = '09.03.2024'"},
       "Дата окончания курса меньше даты начала"},
      {"two main discharge diagnoses", {"UPDATE PERSCURSDIAGNSEND SET DSTP_ID = 1"},
       "Неоднозначное определение основного диагноза при выписке"},
      {"no main admission diagnosis without an end",
       {"UPDATE PERSCURS SET PRSCS_DT_END = NULL", "UPDATE PERSCURSDIAGNSBEG SET DSTP_ID = 2"},
       "Не указано значение поля 'DS при поступлении'"},
      {"no staff", {without("MDPRSSET_ID")}, "Не указано значение поля 'Мед перс'"},
      {"a CSG course without its CSG", {without("CSG_ID")}, "Не указано значение поля 'Код КСГ'"},
      {"a CSG outside the candidates", {"UPDATE PERSCURS SET CSG_ID = 2"},
       "Указанный № КСГ 'st02.001' не соответствует набору доступных КСГ: 'st01.001'."},
      {"patient 29 days old with a representative",
       {"UPDATE PERSON SET PRS_DT_BITH = '10.02.2024' WHERE PRS_CD = 200", "UPDATE PERSCURS SET PRS_ID_PAR = 201"}, ""},
      {"patient 30 days old with a representative and sl001",
       {"UPDATE PERSON SET PRS_DT_BITH = '09.02.2024' WHERE PRS_CD = 200", "UPDATE PERSCURS SET PRS_ID_PAR = 201"}, ""},
      {"operation ending on the course's end", {"UPDATE PERSCURSOPER SET PRSCSOP_DT_END = '12.03.2024'"}, ""},
      {"operation ending a day after the course", {"UPDATE PERSCURSOPER SET PRSCSOP_DT_END = '13.03.2024'"},
       "Дата окончания операции / услуги в составе операции не соответствует датам курса"},
      {"operation beginning before the course", {"UPDATE PERSCURSOPER SET PRSCSOP_DT_BEG = '09.03.2024'"},
       "Дата начала операции / услуги в составе операции не соответствует датам курса"},
      {"account kind 2 with a period", {"UPDATE PERSCURS SET OSSIDACCTP_ID = 2, OSSIDHD_ID = 1"},
       "Значение поля 'Год.мес' указывается только для вида счета 'Первичный' и 'Корректирующий'!"},
      {"account kind 0 with a period", {"UPDATE PERSCURS SET OSSIDHD_ID = 1"}, ""},
      {"account kind 1 without a period", {"UPDATE PERSCURS SET OSSIDACCTP_ID = 1"},
       "Не указано значение поля 'Год.мес'.\rУкажите год.мес (формат ГГГГ.ММ, напрмер: 2017.04) отчетного периода, "
       "куда будет включена текущая запись при расчете реестра"},
      {"paid course with history -1 needs only begin and group",
       {"UPDATE PERSCURS SET CNTRCTANNX_ID = 20, PRSCS_HIST_NMB = '-1', PRSCS_DT_END = NULL, TPP_CD = NULL, "
        "PRSCS_NMB = NULL, PODR_ID = NULL, PRFMD_ID = NULL, MDPRSSET_ID = NULL, RSLTOBR_ID = NULL"},
       ""},
      {"paid course without begin", {"UPDATE PERSCURS SET CNTRCTANNX_ID = 20, PRSCS_HIST_NMB = '-1'", without("PRSCS_DT_BEG")},
       "Не указано значение поля 'Дата нач'"},
      {"paid course with a history needs its end", {"UPDATE PERSCURS SET CNTRCTANNX_ID = 20", without("PRSCS_DT_END")},
       "Не указано значение поля 'Дата кон'"},
  };
  // Each pass runs on the same database, so a case may stand anywhere in the table without
  // changing the others' results.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const bool ok = Check(c.Changes);
    // For a passing case the text must be empty, even right after a case that failed: an old
    // message must not survive into the next check.
    EXPECT_EQ(Dm->LastError(), QString::fromUtf8(c.Error));
    // The result and the message have to agree: false without a text would leave the user without
    // a reason, and true with a text would report an error that stops nothing.
    EXPECT_EQ(ok, QString::fromUtf8(c.Error).isEmpty());
  }
}

TEST_F(DMPersCursCheckTest, RepresentativeOfAnOlderPatientNeedsTheCoefficient) {
  // The coefficient sl001 is what lets the same patient pass in the table above. The baseline does
  // not bring these rows back, so deleting them once before Check is enough.
  ExecCommitted({"DELETE FROM PERSCURSCFDFTR2"});
  // Born 09.02.2024 and treated from 10.03.2024 the patient is 30 days old, one day over the limit
  // of 29, so the representative now needs a coefficient that is no longer there.
  EXPECT_FALSE(Check({"UPDATE PERSON SET PRS_DT_BITH = '09.02.2024' WHERE PRS_CD = 200",
                      "UPDATE PERSCURS SET PRS_ID_PAR = 201"}));
  EXPECT_EQ(Dm->LastError(),
            "Представителя пациента можно указывать до возраста государственной регистрации пациента (29 дней) или № "
            "КСЛП равном (sl001, sl002).\nВозраст пациента на начало курса лечения равен: 30 дней");
}

// A newborn without any policy: by referral the warning shows and the check
// passes; by policy the warning shows and the same failure stops it.
TEST_F(DMPersCursCheckTest, PolicyWarningsAndTheRegionRule) {
  // Deleted once for both checks below, since the baseline leaves the policies alone.
  ExecCommitted({"DELETE FROM PERSINS"});
  // Ten days old at the begin of 10.03.2024, so within the 29 days in which a representative could
  // stand in. That is why the warning ends with the hint about the begin date or the
  // representative.
  const QStringList newborn{"UPDATE PERSON SET PRS_DT_BITH = '29.02.2024' WHERE PRS_CD = 200"};
  const QString hint = QStringLiteral("\nПроверьте дату начала курса лечения или наличие представителя пациента.");

  // Region kind 1 takes the region from the referral, so referral 50 is set along with it: without
  // one the check would stop on the missing referral. The missing policy is then reported but
  // doesn't decide the result.
  EXPECT_TRUE(Check(newborn + QStringList{"UPDATE PERSCURS SET RGNSELTP_ID = 1, PRSDIR_CD = 50"}))
      << Dm->LastError().toStdString();
  ASSERT_FALSE(Boxes->Boxes().empty());
  EXPECT_TRUE(Boxes->Boxes().front().Text.endsWith(hint));
  EXPECT_EQ(Boxes->Boxes().front().Kind, TMsgKind::Warning);

  // The baseline has set the region kind back to 0 and removed the referral, so the region must
  // come from a policy. The same gap now stops the check.
  EXPECT_FALSE(Check(newborn));
  ASSERT_EQ(Boxes->Boxes().size(), 1u);
  EXPECT_TRUE(Boxes->Last().endsWith(hint));
  // The text is shown once and also kept as the error, so a caller that shows LastError again
  // would repeat it.
  EXPECT_EQ(Dm->LastError(), Boxes->Last());
}

TEST_F(DMPersCursCheckTest, InsertedCourseEndingInAClosedPeriodIsRefused) {
  // A closed period over the whole of March. Course 800 ends on 12.03.2024, inside it.
  ExecCommitted({"INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END, OSSIDHDITM_CLOSED) "
                 "VALUES (1, '01.03.2024', '31.03.2024', 1)"});
  // The stored course in that period may be checked again.
  EXPECT_TRUE(Check({})) << Dm->LastError().toStdString();
  // The parameters must be set before Open, which builds the new row from them. With an annex and
  // the default history "-1" a course needs just its begin and group, so no missing field stops
  // the check before it reaches the closed period.
  Prm.CntrctAnnxId = cAnnxId;
  Prm.DtBeg = cCourseBeg;
  ASSERT_TRUE(Open(0));
  // The new row has no end of its own. It is this date that puts the course into the closed
  // period, the same date with which the stored course has just passed.
  Cs()->FieldByName("PRSCS_DT_END")->SetValue(cCourseEnd);
  EXPECT_FALSE(Dm->ValidatePrsCs());
  EXPECT_EQ(Dm->LastError(), "Запись попадает в диапазон дат закрытого отчетного периода");
}

}  // namespace
