// Hospital course reports, the patient list of the courses by department
// and the examination reports, on a database built here.
#include "BrindleTest.h"
#include "ClientDataSet.h"
#include "DMBrindle.h"
#include "UnGlbVar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {
// Fixture of the tests below. A test queues its rows in Sql, calls Commit() and then Make(), and
// works on the data module of the object it gets; a builder hands back its open dataset, or null
// with the reason in Errors, while RunSlot() leaves the finished pages in Shown.
class BrindleHsp : public BrindleTest {
protected:
  void SetUp() override {
    BrindleTest::SetUp();
    // Set after the base SetUp(), so that nothing done there to Prm can undo it.
    Prm.IsShowPrmDlg = true;
  }
  // The number is the key of the person and also of the name history row, so it must be unique
  // within a test. The history row is dated 1900, before all the courses and cases used here.
  // Dates are written as dd.MM.yyyy, and ctgnas 2 is used for the one patient called rural.
  void Patient(int prs, const char* surname, const char* birth, int ctgnas = 1) {
    Sql << QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, CTGNAS_ID) VALUES (%1, '%2', %3)")
               .arg(prs).arg(birth).arg(ctgnas)
        << QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                          "VALUES (%1, %1, '%2', 'Имя', 'М', '01.01.1900')").arg(prs).arg(surname);
  }
  // A course: key, patient, department, begin, end (or null), outcome (or null).
  void Course(int cs, int prs, int podr, const char* beg, const char* end, const char* ishd = "NULL",
              const char* extra = "") {
    // The history number is built from the course key, so course 5 gets 'И-5'. The end date is
    // quoted here or becomes NULL, but the outcome goes in as raw SQL: pass "9" or "NULL", without
    // quotes.
    Sql << QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PODR_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, "
                          "ISHDZAB_ID, PRSCS_HIST_NMB) VALUES (%1, %2, %3, 1, '%4', %5, %6, 'И-%1')")
               .arg(cs).arg(prs).arg(podr).arg(beg)
               .arg(end ? QStringLiteral("'%1'").arg(end) : QStringLiteral("NULL"), QLatin1String(ishd));
    // The extra columns are a ready SET list such as "PRSCSINPTP_ID = 1, MDHLPFRM_ID = 1". They go
    // in as a second statement, which has to stand after the INSERT of its course.
    if (*extra) Sql << QStringLiteral("UPDATE PERSCURS SET %1 WHERE PRSCS_CD = %2").arg(QLatin1String(extra)).arg(cs);
  }
  // Looks for text as a part of any string on any page of one shown report. The index isn't
  // checked, so assert the size of Shown first.
  bool PageHas(size_t shown, const QString& text) const {
    return std::any_of(Shown[shown].Texts.begin(), Shown[shown].Texts.end(), [&](const QStringList& page) {
      return std::any_of(page.begin(), page.end(), [&](const QString& t) { return t.contains(text); });
    });
  }
  QString Err() const { return Errors.Messages.join('\n'); }
};
}  // namespace

// One set of eight courses serves five reports, so a change to any course can move several of the
// expected values below.
TEST_F(BrindleHsp, HospitalCourseReports) {
  // Department 11 lies under 10, and no course is put in 10 itself. Whatever a query for 10 finds
  // therefore comes from the department below it.
  Sql << "INSERT INTO PODR (PODR_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (10, '01', 'Стационар')"
      << "INSERT INTO PODR (PODR_ID, PODR_ID_PAR, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (11, 10, '01.1', 'Терапия')"
      << "INSERT INTO PODR (PODR_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (12, '02', 'Хирургия')"
      << "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')"
      << "INSERT INTO ISHODZAB (ISHDZAB_ID, ISHDZAB_NAME) VALUES (1, 'Выписан')"
      << "INSERT INTO ISHODZAB (ISHDZAB_ID, ISHDZAB_NAME) VALUES (9, 'Умер')"
      << "INSERT INTO JOB (JOB_ID, JOB_NAME, JOB_BRANCH) VALUES (1, 'Завод', 1)"
      << "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, PRSSCST_DT_BEG) VALUES (1, 4, 1, '01.01.2020')";
  // On 28.03.2024 patients 1 and 3 are 64 years old and patient 2 is 65, which puts them on the
  // two sides of the age limit of the first-day deaths.
  Patient(1, "Шестьдесят четыре", "01.01.1960");
  Patient(2, "Шестьдесят пять", "01.01.1959");
  Patient(3, "Трехдневный", "01.01.1960");
  Patient(4, "Сельский", "01.01.2010", 2);
  // Three deaths that part on one condition each: course 1 meets both, course 2 fails on age (65),
  // course 3 on length, as it lasts until 31.03.
  Course(1, 1, 11, "28.03.2024", "29.03.2024", "9", "PRSCSINPTP_ID = 1, MDHLPFRM_ID = 1");
  Course(2, 2, 11, "28.03.2024", "29.03.2024", "9");
  Course(3, 3, 11, "28.03.2024", "31.03.2024", "9");
  // Begun in February, so it isn't among the March admissions, yet its end on the first day of the
  // period still counts as an end within it.
  Course(4, 4, 11, "20.02.2024", "01.03.2024", "1", "LPU_ID_OUT = 6");  // ended on DtBeg, transferred
  Course(5, 4, 11, "10.03.2024", nullptr);
  Course(6, 1, 12, "05.03.2024", "06.03.2024", "1", "LPU_ID_OUT = 5");  // to the current institution
  Course(7, 3, 11, "01.03.2024", "05.03.2024");                           // no outcome
  // Begins one day after the 15.03 on which the in-hospital list is taken, and so must stay out of
  // it.
  Course(8, 2, 12, "16.03.2024", nullptr);
  Sql << "INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (1, 'I210', 1)"
      << "INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (5, 'J180', 1)";
  Commit();
  TBrindleIntfObj& obj = Make();
  TDtMdBrindle& dm = *obj.DtMdBrindle();
  // The outcome key that marks a death has to equal the 9 given to courses 1 to 3; it is set
  // before the first report is built.
  gGlbVar->IshdzabIdDeathStac = 9;
  // Courses 4 and 6 left for institutions 6 and 5. Which of them counts as another institution
  // depends on this value, so the test stops here if it differs.
  ASSERT_EQ(gGlbVar->LpuId, 5);
  const QDate b(2024, 3, 1), e(2024, 3, 31);

  // Patients per department: -1 counts all, with empty parentheses.
  TClientDataSet* ds = dm.OpenPrsCsPrsCntPodrDS(-1, b, e);
  ASSERT_NE(ds, nullptr) << Err().toStdString();
  EXPECT_EQ(Col(ds, "PODR_CD_JOIN"), QStringList({"01.1", "02"}));
  // Patients are counted, not courses, and the open ones are left out. Department 11 has five
  // ended courses (1, 2, 3, 4 and 7) of four patients, since 3 and 7 belong to the same one.
  // Department 12 gives 1 because course 8 is still open.
  EXPECT_EQ(Col(ds, "PRS_CNT"), QStringList({"4", "1"}));
  EXPECT_EQ(dm.RepTitle, "Количество пациентов по отделению ( ) за период с 01.03.2024 по 31.03.2024");
  ds = dm.OpenPrsCsPrsCntPodrDS(10, b, e);
  ASSERT_NE(ds, nullptr) << Err().toStdString();
  // The title names the department asked for, 10, while the only row is that of department 11,
  // where the patients are.
  EXPECT_EQ(Col(ds, "PODR_CD_JOIN"), QStringList({"01.1"}));
  EXPECT_EQ(dm.RepTitle, "Количество пациентов по отделению (01 Стационар) за период с 01.03.2024 по 31.03.2024");

  // The movement sheet: the department and the one below it.
  ds = dm.OpenPrsCsPodrCntDS(10, b, e);
  ASSERT_NE(ds, nullptr) << Err().toStdString();
  // Unlike the patient count, this sheet keeps a row for a department without courses. The rows
  // come in the order 10, 11, which the Last() and First() calls below rely on.
  ASSERT_EQ(Col(ds, "PODR_ID"), QStringList({"10", "11"}));
  ds->Last();
  // An invalid Value means that the column must be null, which is not the same as 0.
  struct TCol {
    int Col;
    QVariant Value;
  };
  // Column 2 is course 4, in hospital since February; column 3 is the five courses begun in March
  // (1, 2, 3, 5, 7); column 10 is the three deaths. Column 12 adds up the days of the ended
  // courses with both end days counted: 2 + 2 + 4 + 11 + 5 = 24. Course 4 alone makes the 11 of
  // column 13, from 20.02 to 01.03 in a leap year.
  const TCol podr11[] = {{1, QVariant()}, {2, 1.0},  {3, 5.0},  {4, 1.0},  {5, 1.0},   {8, 1.0},        {9, 1.0},
                         {10, 3.0},       {11, 1.0}, {12, 24.0}, {13, 11.0}, {15, 1.0}, {74, QVariant()}};
  for (const TCol& c : podr11) {
    // Names the column in the failure text, as all columns share the same checks.
    SCOPED_TRACE(c.Col);
    const QVariant v = ds->FieldValue(QStringLiteral("COL_%1").arg(c.Col));
    if (c.Value.isValid())
      EXPECT_EQ(v, c.Value);
    else
      EXPECT_TRUE(v.isNull());
  }
  ds->First();  // department 10 has no courses: counts 0, the sums empty
  EXPECT_EQ(ds->FieldValue("COL_3"), QVariant(0.0));
  EXPECT_TRUE(ds->FieldValue("COL_12").isNull());
  EXPECT_EQ(dm.RepPrmDescr, "Подразделение: 01: Стационар, 01.1: Терапия");
  ds = dm.OpenPrsCsPodrCntDS(12, b, e);
  ASSERT_NE(ds, nullptr) << Err().toStdString();
  EXPECT_EQ(Col(ds, "PODR_ID"), QStringList({"12"}));
  EXPECT_EQ(Col(ds, "COL_8"), QStringList({"1"}));  // discharged to the current institution
  // Course 6 left for institution 5, the current one, so it doesn't count here; course 4, gone to
  // institution 6, gave department 11 its 1.
  EXPECT_EQ(Col(ds, "COL_9"), QStringList({"0"}));
  EXPECT_EQ(dm.RepTitle, "Сведения о работе отделений стационара за период: 01.03.2024 - 31.03.2024");

  // Admissions; the first-day deaths under 65: the 64-year-old's one-day stay only.
  ds = dm.OpenPrsCsLstDS(b, e, false);
  ASSERT_NE(ds, nullptr) << Err().toStdString();
  // All courses but number 4, which began on 20.02.
  EXPECT_EQ(ds->RecordCount(), 7);
  // Only course 1 has the diagnosis I210, so this stops on its row whatever the order of the list.
  // The assertion after it keeps the field checks from running past the end.
  for (ds->First(); !ds->Eof() && ds->FieldValue("DSUN_CD_INP").toString() != "I210";) ds->Next();
  ASSERT_FALSE(ds->Eof());
  // The code is stored without a dot, and the description field puts it in: I210 becomes I21.0.
  EXPECT_EQ(ds->FieldValue("DSUN_CD_INP_DESCR").toString(), "I21.0");
  EXPECT_EQ(ds->FieldValue("PRSCSINPTP_NAME").toString(), "Доставлен по скорой");
  EXPECT_EQ(ds->FieldValue("MDHLPFRM_NAME").toString(), "Экстренная");
  ds = dm.OpenPrsCsLstDS(b, e, true);
  ASSERT_NE(ds, nullptr) << Err().toStdString();
  EXPECT_EQ(Col(ds, "PRS_CD"), QStringList({"1"}));
  // With the last argument true the dataset has another set of columns: the admission field is
  // absent, not merely empty.
  EXPECT_EQ(ds->FindField("PRSCSINPTP_ID"), nullptr);
  EXPECT_EQ(dm.RepTitle, "Смертность лиц в возрасте до 65 лет в первые сутки в стационаре за период: 01.03.2024 - 31.03.2024");

  // In hospital on 15.03: only the open stay begun by then.
  ds = dm.OpenPrsCsLstExistsDS(QDate(2024, 3, 15));
  ASSERT_NE(ds, nullptr) << Err().toStdString();
  // Course 5, open since 10.03. Courses 4, 6 and 7 had ended by 15.03, and courses 1, 2, 3 and 8
  // begin after it.
  EXPECT_EQ(Col(ds, "PRS_CD"), QStringList({"4"}));
  EXPECT_EQ(Col(ds, "C_DSUN_CD_INP"), QStringList({"J18.0"}));
  EXPECT_EQ(Col(ds, "PRSCS_HIST_NMB"), QStringList({"И-5"}));

  // The builders above got their arguments directly; RunSlot() takes them from Prm, so the same
  // period, day and department are put there.
  Prm.DtBeg = DateToPrm(b);
  Prm.DtEnd = DateToPrm(e);
  Prm.Dt = DateToPrm(QDate(2024, 3, 15));
  Prm.PodrId = 10;
  // The order here gives the index in Shown: slot 55 is 1 and slot 94 is 3. Slots 93 and 94 share
  // a template and differ in their data, admissions against first-day deaths.
  const std::pair<int, const char*> runs[] = {{35, "PrsCsPrsCntPodr.fr3"}, {55, "PersCsPodr.fr3"},
                                               {93, "PersCursInp.fr3"},     {94, "PersCursInp.fr3"},
                                               {95, "PersCursLstExists.fr3"}};
  for (const auto& [slot, templ] : runs) {
    Prm.RepFileName.Set(Report(templ));
    EXPECT_TRUE(obj.RunSlot(slot)) << slot << Err().toStdString();
  }
  // Stops the test before PageHas() would index a report that wasn't shown.
  ASSERT_EQ(Shown.size(), 5u);
  EXPECT_TRUE(PageHas(1, "Терапия"));
  EXPECT_TRUE(PageHas(3, "Шестьдесят четыре"));
  // Patient 3 died at 64 too, but not within the first day, so finding the name would mean that
  // slot 94 printed the admissions.
  EXPECT_FALSE(PageHas(3, "Трехдневный"));
}

TEST_F(BrindleHsp, PatientListByDepartment) {
  // The three service groups stand for three ways to count bed days: by the day rows of the
  // course, with the first and last day taken as one, and with both end days counted. Patients 6
  // and 7 are insured in different regions so that the two can be told apart in course 6.
  Sql << "INSERT INTO PODR (PODR_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (20, '03', 'Хирургия')"
      << "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')"
      << "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME, USLGRP_PRSCS_DT_SEL) VALUES (1, 'По дням', 1)"
      << "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME, USLGRP_FIRST_LAST_ONE_DAY) VALUES (2, 'Один день', 1)"
      << "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (3, 'Обычная')"
      << "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME, USLGRP_CD) VALUES (1, 'S1', 'Койка по дням', 1)"
      << "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME, USLGRP_CD) VALUES (2, 'S2', 'Койка', 2)"
      << "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME, USLGRP_CD) VALUES (3, 'S3', 'Койка', 3)"
      << "INSERT INTO REGION (RGN_CD, RGN_NAME) VALUES ('72', 'Тюменская')"
      << "INSERT INTO REGION (RGN_CD, RGN_NAME) VALUES ('45', 'Курганская')"
      << "INSERT INTO INSCOMP (INSC_CD, INSC_NAME, RGN_CD) VALUES (1, 'СМО 72', '72')"
      << "INSERT INTO INSCOMP (INSC_CD, INSC_NAME, RGN_CD) VALUES (2, 'СМО 45', '45')"
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD, TPP_CD, PRSINS_DT_BEG) VALUES (1, 6, 1, 1, '01.01.2020')"
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD, TPP_CD, PRSINS_DT_BEG) VALUES (2, 7, 2, 1, '01.01.2020')"
      << "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME) VALUES (1, 'B01', 'Вторая')"
      << "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME) VALUES (2, 'A16', 'Первая')"
      << "INSERT INTO PERSCURSOPER (PRSCSOP_ID, PRSCS_ID, OPER_ID) VALUES (1, 1, 1)"
      << "INSERT INTO PERSCURSOPER (PRSCSOP_ID, PRSCS_ID, OPER_ID) VALUES (2, 1, 2)"
      << "INSERT INTO PERSCURSOPER (PRSCSOP_ID, PRSCS_ID, OPER_ID) VALUES (3, 1, 2)"
      << "INSERT INTO PERSCURSDT (PRSCS_ID, PRSCSDT_DT) VALUES (2, '01.03.2024')"
      << "INSERT INTO PERSCURSDT (PRSCS_ID, PRSCSDT_DT) VALUES (2, '02.03.2024')"
      << "INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (1, 'A010', 1)"
      << "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID, DSCH_CD) VALUES (4, 'B020', 1, 1)";
  // Patient 7 gets no course and serves only as the representative in course 6. The pointer from
  // constData() stays valid during the call because the temporary lives until the end of the full
  // expression.
  for (int p = 1; p <= 7; ++p) Patient(p, QStringLiteral("Пациент%1").arg(p).toUtf8().constData(), "01.06.1990");
  Course(1, 1, 20, "01.03.2024", "05.03.2024", "NULL", "USL_ID = 3");  // five days
  Course(2, 2, 20, "01.03.2024", nullptr, "NULL", "USL_ID = 1");       // open, two day rows
  Course(3, 3, 20, "02.03.2024", nullptr, "NULL", "USL_ID = 3");       // open
  Course(4, 4, 20, "10.03.2024", "10.03.2024", "NULL", "USL_ID = 2");  // one day, one-day rule
  Course(5, 5, 20, "10.03.2024", "10.03.2024", "NULL", "USL_ID = 3");  // one day
  // The patient's own policy is from region 72, the representative's from region 45.
  Course(6, 6, 20, "12.03.2024", "14.03.2024", "NULL", "USL_ID = 2, PRS_ID_PAR = 7");
  Commit();
  TBrindleIntfObj& obj = Make();
  TDtMdBrindle& dm = *obj.DtMdBrindle();
  Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  Prm.DateMode = 0;
  TClientDataSet* ds = dm.OpenPersLstPodrDS(Prm);
  ASSERT_NE(ds, nullptr) << Err().toStdString();
  // Keyed by course, so the comparison doesn't depend on the order of the rows.
  std::map<QString, QStringList> byCs;
  for (ds->First(); !ds->Eof(); ds->Next())
    byCs[ds->FieldValue("PRSCS_CD").toString()] =
        QStringList{ds->FieldValue("DAY_CNT").toString(), ds->FieldValue("DAY_CNT_CALC").toString(),
                    ds->FieldValue("DSUN_CD_OUT").toString(), ds->FieldValue("RGN_CD").toString(),
                    ds->FieldValue("INSC_NAME").toString(), ds->FieldValue("OPER_CD_SET").toString()};
  // Day counts by group: course 1 has both end days, 5; course 2 is open but has two day rows, 2;
  // course 3 is open without them, 0. Course 6 runs from 12.03 to 14.03 with its end days as one,
  // 2, and the same rule still gives the one-day course 4 a 1, not 0. Three operation rows become
  // "A16, B01": sorted by code, the repeated one once. Course 6 shows the representative's
  // insurer.
  const std::map<QString, QStringList> expected{
      {"1", {"5", "", "", "", "", "A16, B01"}}, {"2", {"2", "", "", "", "", ""}},
      {"3", {"0", "", "", "", "", ""}},         {"4", {"1", "", "B02.0", "", "", ""}},
      {"5", {"1", "", "", "", "", ""}},         {"6", {"2", "", "", "45", "СМО 45", ""}}};
  EXPECT_EQ(byCs, expected);
  EXPECT_EQ(dm.RepTitle, "Список пациентов за период: (01.03.2024 - 31.03.2024)");
  EXPECT_EQ(dm.RepPrmDescr.toStdString(), "Диагноз: Не задано; Вид диагноза: Не задано (по умолчанию: Основной); Вид оплаты: Не "
                            "задано; Подразделение: Не задано; Регион: Не задано; Возраст: Не задано; Вид выборки: По "
                            "дате начала курса; Колич койко/дней: Не задано");
  ASSERT_TRUE(ds->Locate("PRSCS_CD", 1));
  // Born on 01.06.1990, the patient turns 34 only after the March course, so the age belongs to
  // the time of the course and doesn't change with the day of the test run.
  EXPECT_EQ(ds->FieldValue("PRS_AGE").toInt(), 33);
  // Patient() stores just a surname and a name, and a space is left before the comma. What follows
  // the birth date isn't compared.
  EXPECT_TRUE(ds->FieldValue("PRS_DESCR").toString().startsWith("1, Пациент1 Имя , М, 01.06.1990")) << ds->FieldValue("PRS_DESCR").toString().toStdString();

  struct TCase {
    const char* Name;
    int Mode;
    bool Ds;
    const char *DsBeg, *DsEnd;
    bool Rgn;
    const char* RgnSet;
    bool Days, Podr;
    const char* PodrSet;
    QStringList Courses;
  };
  // Mode 0 compares the diagnosis range with the begin diagnosis, mode 1 with the final one, so
  // A010 of course 1 is found in mode 0 only. The region filter finds course 6 by either policy,
  // and "-1" also keeps patients who have none. Days 1 to 2 leave out course 1 (5) and course 3
  // (0). Department 21 has no courses.
  const TCase cases[] = {
      {"mode 0, begin diagnosis", 0, true, "A00", "A99", false, "", false, false, "", {"1"}},
      {"mode 1, final diagnosis", 1, true, "B00", "B99", false, "", false, false, "", {"4"}},
      {"mode 1, begin diagnosis", 1, true, "A00", "A99", false, "", false, false, "", {}},
      {"patient's region", 0, false, "", "", true, "72", false, false, "", {"6"}},
      {"representative's region", 0, false, "", "", true, "45", false, false, "", {"6"}},
      {"all regions", 0, false, "", "", true, "-1", false, false, "", {"1", "2", "3", "4", "5", "6"}},
      {"bed days 1-2", 0, false, "", "", false, "", true, false, "", {"2", "4", "5", "6"}},
      {"all departments", 0, false, "", "", false, "", false, true, "-1", {"1", "2", "3", "4", "5", "6"}},
      {"one department", 0, false, "", "", false, "", false, true, "21", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Prm outlives the pass, so each case sets every flag and list again; a filter left on by the
    // case before would narrow the next result.
    Prm.DateMode = quint8(c.Mode);
    Prm.IsPrmDSBegDSEndChecked = c.Ds;
    Prm.DSUnCdBeg.Set(c.DsBeg);
    Prm.DSUnCdEnd.Set(c.DsEnd);
    Prm.IsPrmRgnChecked = c.Rgn;
    Prm.RgnCdSet.Set(c.RgnSet);
    Prm.IsPrmPrsCsDayCntChecked = c.Days;
    Prm.PrsCsDayCntBeg = 1;
    Prm.PrsCsDayCntEnd = 2;
    Prm.IsPrmPodrChecked = c.Podr;
    Prm.PodrIdSet.Set(c.PodrSet);
    ds = dm.OpenPersLstPodrDS(Prm);
    ASSERT_NE(ds, nullptr) << Err().toStdString();
    QStringList got = Col(ds, "PRSCS_CD");
    // The order of the list isn't under test here. Sorting as text is enough while the keys have
    // one digit.
    got.sort();
    EXPECT_EQ(got, c.Courses);
  }
  // The last case's description: "-1" reads "Все".
  Prm.PodrIdSet.Set("-1");
  // The department filter is still on from the last case, so both filters appear in the
  // description.
  Prm.IsPrmRgnChecked = true;
  Prm.RgnCdSet.Set("-1");
  ASSERT_NE(dm.OpenPersLstPodrDS(Prm), nullptr);
  EXPECT_TRUE(dm.RepPrmDescr.contains("Подразделение: Все; Регион: Все;")) << dm.RepPrmDescr.toStdString();

  // A bad id list: its message, no result.
  Prm.PodrIdSet.Set("20,x");
  EXPECT_EQ(dm.OpenPersLstPodrDS(Prm), nullptr);
  ASSERT_FALSE(Errors.Messages.isEmpty());
  // Only the ending is compared, which leaves the wording of the message free to change.
  EXPECT_TRUE(Errors.Messages.last().endsWith(" (PrsId = -1)")) << Errors.Messages.last().toStdString();
  Errors.Messages.clear();

  // Slot 33 reads the same block, so the bad list has to be replaced before it runs.
  Prm.PodrIdSet.Set("-1");
  Prm.RepFileName.Set(Report("PersLstPodr.fr3"));
  EXPECT_TRUE(obj.RunSlot(33)) << Err().toStdString();
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(PageHas(0, "Хирургия"));
}

namespace {
// Examinations: kinds 1 and 2, an employer's contract (kind 1) and two
// private persons' contracts (kind 3), services U1 and U2, a doctor
// (education kind 1) in staff set 1.
void HspExamBase(QStringList& sql) {
  // Each annex has the same number as its contract, so the annex passed to HspCase() also tells
  // the contract. Contract 1 alone has dates and an employer, which later show up in its
  // description.
  sql << "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (1, 'Профосмотр')"
      << "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (2, 'Диспансеризация')"
      << "INSERT INTO JOB (JOB_ID, JOB_NAME) VALUES (1, 'Завод')"
      << "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_DT_END, JOB_ID) VALUES "
         "(1, 1, 'Д-1', '01.01.2024', '31.12.2024', 1)"
      << "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID, CNTRCT_NMB_REG) VALUES (2, 3, 'Ф-2')"
      << "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID, CNTRCT_NMB_REG) VALUES (3, 3, 'Ф-3')"
      << "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (1, 1)"
      << "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (2, 2)"
      << "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (3, 3)"
      << "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME) VALUES (1, 'U1', 'Осмотр терапевта')"
      << "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME) VALUES (2, 'U2', 'Анализ крови')"
      << "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_NAME, MDEDCTNTP_ID) VALUES (1, 'Терапевт', 1)"
      << "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (1, 1, 1)"
      << "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (1, 'Терапевт Иванов')"
      << "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID) VALUES (1, 1)";
}
// A closed case of a patient with its annex (0: none), examination kinds
// and one service of usl in a visit of staff set 1, with the diagnosis and
// its character ("NULL": none).
void HspCase(QStringList& sql, int id, int prs, int annx, std::initializer_list<int> kinds, int usl,
             const char* ds = "J45", const char* dsch = "NULL") {
  // One number is the key of the case, its visit, its service and its diagnosis, so it must be
  // unique within a test. Every case runs from 01.03 to 05.03.2024 with its visit on 02.03.
  sql << QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, CNTRCTANNX_ID, OSSIDACCTP_ID, PRSSL_DT_BEG, "
                        "PRSSL_DT_END) VALUES (%1, %2, %3, 1, '01.03.2024', '05.03.2024')")
             .arg(id).arg(prs).arg(annx ? QString::number(annx) : QStringLiteral("NULL"));
  // One row for each kind: two kinds make the case appear twice in a list by kind, and an empty
  // list leaves it without any.
  for (int k : kinds)
    sql << QStringLiteral("INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (%1, %2)").arg(id).arg(k);
  // The diagnosis is quoted here, but its character goes in as raw SQL, so that "NULL" gives a
  // real null.
  sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (%1, %2, '02.03.2024', 1)")
             .arg(id).arg(prs)
      << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, USL_CD) VALUES (%1, %1, %1, %2)")
             .arg(id).arg(usl)
      << QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD) VALUES (%1, %1, '%2', %3)")
             .arg(id).arg(ds).arg(dsch);
}
}  // namespace

TEST_F(BrindleHsp, DiseasesFoundAtExaminations) {
  HspExamBase(Sql);
  // The book holds J45 and K29 only; Z00 of case 6 finds no entry and must give no row.
  Sql << "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN) VALUES (1, 'J45', 'J45', 'Астма')"
      << "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN) VALUES (2, 'K29', 'K29', 'Гастрит')";
  for (int p = 1; p <= 4; ++p) Patient(p, "Обследуемый", "01.01.1980");
  // Cases 1 and 2 differ in contract and character, so they show whether private contracts are
  // merged. Cases 3 and 4 repeat one patient with one diagnosis to show that patients are counted,
  // not cases.
  HspCase(Sql, 1, 1, 2, {1}, 1, "J45", "1");     // private contract 2
  HspCase(Sql, 2, 2, 3, {1}, 1, "J45", "2");     // private contract 3: the same row
  HspCase(Sql, 3, 3, 1, {1}, 1, "K29");          // no character
  HspCase(Sql, 4, 3, 1, {1}, 2, "K29");          // the same patient and diagnosis again
  HspCase(Sql, 5, 4, 1, {}, 1, "K29", "1");      // no examination kind
  HspCase(Sql, 6, 4, 1, {1}, 1, "Z00", "1");     // a diagnosis outside the book
  Commit();
  TBrindleIntfObj& obj = Make();
  TDtMdBrindle& dm = *obj.DtMdBrindle();
  Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  Prm.IsPrmCntrctTpChecked = false;
  Prm.IsPrmMdExmTpChecked = false;
  Prm.IsWorkEnvExists = false;
  Prm.IsPrmRgnTpChecked = false;
  // HspCase() gives every case the account kind 1, so this filter keeps them all and only adds its
  // text to the description.
  Prm.PrmOssidAccTpSetChecked = true;
  Prm.OssidAccTpIdSet.Set("1,2");
  TClientDataSet* ds = dm.OpenPrsSlMdExmDgnsCntDS(Prm);
  ASSERT_NE(ds, nullptr) << Err().toStdString();
  QStringList rows;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    QStringList r;
    for (const char* f : {"MDEXMTP_NAME", "CNTRCTTP_NAME", "CNTRCT_ID", "CNTRCT_DESCR", "DSUN_CD", "DS_NAME_JOIN", "CNT_1",
                          "CNT_2", "CNT_3", "CNT_4"})
      r << ds->FieldValue(QLatin1String(f)).toString();
    rows << r.join('|');
  }
  // Both private contracts fall into one row with an empty contract, characters 1 and 2 giving
  // CNT_1 and CNT_2 a 1 each. For K29 the two cases of patient 3 count once, in CNT_4, where a
  // missing character goes. Had case 5, without an examination kind, been taken in, CNT_1 of K29
  // would not be empty.
  EXPECT_EQ(rows, QStringList({"Профосмотр|С юридическим лицом|1|Д-1 с: 01.01.2024 по: 31.12.2024 Завод|K29|Гастрит|||"
                               "|1",
                               "Профосмотр|С физическим лицом|||J45|Астма|1|1||"}));
  EXPECT_EQ(dm.RepTitle, "Заболевания, выявленные во время комплексного обследования за период: 01.03.2024 - 31.03.2024");
  const QStringList parts = dm.RepPrmDescr.split(QChar(13));
  // The parts are read by index below, so a wrong number of them must end the test here.
  ASSERT_EQ(parts.size(), 6) << dm.RepPrmDescr.toStdString();
  EXPECT_EQ(parts[0], "Вид договора: Не задано;");
  EXPECT_EQ(parts[2], "Условия труда: Не задано;");
  EXPECT_TRUE(parts[4].startsWith("Вид счета: 1, ") && parts[4].contains("; 2, ")) << parts[4].toStdString();
  EXPECT_EQ(parts[5], "Вид диагноза: Все");
  // The contract kind filter: the employer's contract only; a bad list: no result.
  Prm.IsPrmCntrctTpChecked = true;
  Prm.CntrctTpIdSet.Set("1");
  ds = dm.OpenPrsSlMdExmDgnsCntDS(Prm);
  ASSERT_NE(ds, nullptr) << Err().toStdString();
  // The private contracts are of kind 3, so the J45 row goes away with them.
  EXPECT_EQ(Col(ds, "DSUN_CD"), QStringList({"K29"}));
  // Not a plain list of numbers: the builder must report it and return null instead of running a
  // query.
  Prm.CntrctTpIdSet.Set("1;DROP");
  EXPECT_EQ(dm.OpenPrsSlMdExmDgnsCntDS(Prm), nullptr);
  EXPECT_FALSE(Errors.Messages.isEmpty());
  Errors.Messages.clear();
  // Turns the filter off, as its list still holds the bad text when slot 112 runs.
  Prm.IsPrmCntrctTpChecked = false;
  Prm.RepFileName.Set(Report("PrsSlDspZabol.fr3"));
  EXPECT_TRUE(obj.RunSlot(112)) << Err().toStdString();
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(PageHas(0, "Гастрит"));
}

TEST_F(BrindleHsp, ServicesOfExaminations) {
  HspExamBase(Sql);
  for (int p = 1; p <= 3; ++p) Patient(p, QStringLiteral("Работник%1").arg(p).toUtf8().constData(), "01.01.1980");
  // A status has to begin before the case does. Patients 1 and 2 have theirs since 2020; that of
  // patient 3 begins on 01.03.2024, the very day of the case, which is too late.
  Sql << "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, PRSSCST_DT_BEG) VALUES (1, 1, '01.01.2020')"
      << "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, PRSSCST_DT_BEG) VALUES (2, 2, '01.01.2020')"
      << "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, PRSSCST_DT_BEG) VALUES (3, 3, '01.03.2024')";  // on the case begin
  HspCase(Sql, 1, 1, 1, {1, 2}, 1);  // two examination kinds
  HspCase(Sql, 2, 2, 0, {1}, 2);     // no contract annex
  HspCase(Sql, 3, 3, 1, {1}, 1);     // status begun on the case's first day: not listed
  Commit();
  TBrindleIntfObj& obj = Make();
  TDtMdBrindle& dm = *obj.DtMdBrindle();
  const QDate b(2024, 3, 1), e(2024, 3, 31);
  // Builds the list with the given doctor filter and returns a line per row. A missing contract
  // kind is written as NULL, to tell a null from an empty text.
  const auto list = [&](bool doct, int edctn) {
    TClientDataSet* ds = dm.OpenMdExmUslLstDS(false, "", b, e, doct, "-1", edctn, false, -1);
    // An ASSERT can't be used here, since it returns no value and the lambda has to return a list;
    // hence the check for null before the loop.
    EXPECT_NE(ds, nullptr) << Err().toStdString();
    QStringList rows;
    if (ds)
      for (ds->First(); !ds->Eof(); ds->Next())
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(ds->FieldValue("MDEXMTP_ID").toString(), ds->FieldValue("PRS_CD").toString(),
                         ds->FieldValue("USL_CD").toString(), ds->FieldValue("CNTRCT_NMB_REG").toString(),
                         ds->FieldValue("CNTRCTTP_NAME").isNull() ? QStringLiteral("NULL")
                                                                   : ds->FieldValue("CNTRCTTP_NAME").toString());
    return rows;
  };
  // Ordered by kind, contract kind (none first), contract, service.
  const QStringList all{"1|2|2||NULL", "1|1|1|Д-1|С юридическим лицом", "2|1|1|Д-1|С юридическим лицом"};
  EXPECT_EQ(list(false, 1), all);
  // The education kind matters only with the doctor filter on. Kind 2 changes nothing here, but
  // with the filter it empties the list two lines below, because the doctor's speciality is of
  // kind 1.
  EXPECT_EQ(list(false, 2), all);
  EXPECT_EQ(list(true, 1), all);
  EXPECT_EQ(list(true, 2), QStringList());
  EXPECT_EQ(dm.RepTitle, "Список услуг по медобследованию за период: 01.03.2024 - 31.03.2024");
  TClientDataSet* ds = dm.OpenMdExmUslLstDS(false, "", b, e, false, "", 1, true, 1);
  ASSERT_NE(ds, nullptr);
  // Patient 1 comes twice, once for each examination kind; patient 2 has no contract and drops
  // out.
  EXPECT_EQ(Col(ds, "PRS_CD"), QStringList({"1", "1"}));
  ds = dm.OpenMdExmUslLstDS(true, "2", b, e, true, "1", 1, false, -1);
  ASSERT_NE(ds, nullptr);
  // The filter by examination kind takes one of the two rows of case 1, not the whole case.
  EXPECT_EQ(Col(ds, "MDEXMTP_ID"), QStringList({"2"}));
  EXPECT_EQ(dm.OpenMdExmUslLstDS(false, "", b, e, true, "1,x", 1, false, -1), nullptr);
  Errors.Messages.clear();
  Prm.DtBeg = DateToPrm(b);
  Prm.DtEnd = DateToPrm(e);
  Prm.IsPrmDoctChecked = false;
  Prm.IsPrmMdExmTpChecked = false;
  Prm.IsPrmCntrctTpChecked = false;
  Prm.RepFileName.Set(Report("UslDDLstDct.fr3"));
  // Both slots use one template and one set of parameters, so the pages of slot 121 are at index 1
  // of Shown.
  for (int slot : {120, 121}) EXPECT_TRUE(obj.RunSlot(slot)) << slot << Err().toStdString();
  ASSERT_EQ(Shown.size(), 2u);
  EXPECT_TRUE(PageHas(1, "Работник1"));
  EXPECT_FALSE(PageHas(1, "Работник3"));
}

// The admission lists and the department list's begin-diagnosis filter read
// the admission diagnosis, not the discharge one that replaces it once given.
TEST_F(BrindleHsp, AdmissionDiagnosisNotDischarge) {
  Sql << "INSERT INTO PODR (PODR_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (11, '01.1', 'Терапия')"
      << "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')";
  Patient(1, "Закрытый", "01.01.1960");
  Patient(2, "Открытый", "01.01.1970");
  // Closed before 15.03, so the in-hospital list of that day rests on course 2 alone.
  Course(1, 1, 11, "05.03.2024", "12.03.2024");
  Course(2, 2, 11, "06.03.2024", nullptr);
  // Both courses get both diagnoses, the open one too. Otherwise the in-hospital list would have
  // no discharge diagnosis to pick by mistake.
  for (int cs : {1, 2})
    Sql << QStringLiteral("INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (%1, 'I210', 1)").arg(cs)
        << QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (%1, 'I219', 1)").arg(cs);
  Commit();
  TBrindleIntfObj& obj = Make();
  Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  Prm.Dt = DateToPrm(QDate(2024, 3, 15));
  const std::pair<int, const char*> runs[] = {{93, "PersCursInp.fr3"}, {95, "PersCursLstExists.fr3"}};
  for (const auto& [slot, templ] : runs) {
    // Emptied before each run, so index 0 is always the report of the current slot.
    Shown.clear();
    Prm.RepFileName.Set(Report(templ));
    ASSERT_TRUE(obj.RunSlot(slot)) << slot << Err().toStdString();
    ASSERT_EQ(Shown.size(), 1u) << slot;
    EXPECT_TRUE(PageHas(0, "I21.0")) << slot;
    EXPECT_FALSE(PageHas(0, "I21.9")) << slot;
  }
  // Mode 0 (by begin date) filters on the admission diagnosis; the discharge
  // diagnosis is still the one listed.
  TDtMdBrindle& dm = *obj.DtMdBrindle();
  Prm.DateMode = 0;
  Prm.IsPrmDSBegDSEndChecked = true;
  // Each range is a single code. I219 stands only among the discharge diagnoses, so a filter
  // reading those would swap the two results.
  const std::pair<const char*, QStringList> ranges[] = {{"I210", {"1", "2"}}, {"I219", {}}};
  for (const auto& [ds, courses] : ranges) {
    Prm.DSUnCdBeg.Set(ds);
    Prm.DSUnCdEnd.Set(ds);
    TClientDataSet* lst = dm.OpenPersLstPodrDS(Prm);
    ASSERT_NE(lst, nullptr) << Err().toStdString();
    EXPECT_EQ(Col(lst, "PRSCS_CD"), courses) << ds;
    // An empty result has no rows on which to compare the listed diagnosis.
    if (!courses.isEmpty()) {
      EXPECT_EQ(Col(lst, "DSUN_CD_OUT"), QStringList({"I21.9", "I21.9"}));
    }
  }
}
