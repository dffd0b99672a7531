// The movement of in-patient courses on a real database: form 007/у-02
// (the counts by payment type and department, the patient lists side by
// side, both shown by slot 16) and form 016/у-02 by month (slot 17).
#include "ClientDataSet.h"
#include "DMVantrel.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <stdexcept>
#include <gtest/gtest.h>

namespace {
// Seeds a small set of in-patient courses whose dates lie around March 2024, then runs the two
// report slots over them and compares the recorded output with counts worked out by hand. SetUp
// stores the rows and sets the period and year. Each test then calls Make, runs a slot and reads
// the rows, variables, messages and shown reports left by that run. The expected figures depend on
// the whole course table, so a new or changed course can alter rows in both tests.
class RepCursTest : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    QStringList sql{
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (6, '000006', 'Больница 6', 1)",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'ISHDZAB_ID_DEATH_STAC', '9')",
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (3, 'Платно')",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (1, 5, '01', 'Терапия')",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (2, 5, '02', 'Хирургия')",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (3, 5, '03', 'Реанимация')",
    };
    // patient, birth date, category, sex
    const struct {
      // The fields are pasted into the statements unquoted unless the template quotes them. A ctg
      // of 2 marks the rural patient, and sex holds Cyrillic text, so it is read as UTF-8 while
      // the birth date is plain Latin-1.
      int prs;
      const char* birth;
      int ctg;
      const char* sex;
    } persons[] = {{1, "01.01.1960", 1, "М"}, {2, "01.01.1960", 1, "Ж"}, {3, "01.06.2014", 2, "М"},
                   {10, "01.01.1990", 1, "М"}, {11, "01.01.1990", 1, "М"}, {12, "01.01.1990", 1, "Ж"},
                   {13, "01.01.1990", 1, "Ж"}, {14, "01.01.1990", 1, "М"}, {15, "01.01.1990", 1, "Ж"}};
    for (const auto& p : persons) {
      sql << QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, CTGNAS_ID) VALUES (%1, '%2', %3)")
                 .arg(p.prs)
                 .arg(QString::fromLatin1(p.birth))
                 .arg(p.ctg);
      // QString::arg replaces every occurrence of the lowest marker, so the patient number becomes
      // both ids and the surname suffix. Patient 10 is therefore listed as "Фамилия10", which ties
      // a name in a list back to its course.
      sql << QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, "
                            "PRS_DT_UPDATE) VALUES (%1, %1, 'Фамилия%1', 'Имя', 'Отчество', '%2', '01.01.2000')")
                 .arg(p.prs)
                 .arg(QString::fromUtf8(p.sex));
    }
    // course, institution, department, payment, patient, begin, end, outcome
    const struct {
      // Outcome 9 is the value stored above under ISHDZAB_ID_DEATH_STAC, so courses ending with it
      // count as deaths and those with 1 as discharges.
      int cs, lpu, podr, tpp, prs;
      const char* beg;
      const char* end;
      const char* outcome;
    } courses[] = {
        {1, 5, 1, 1, 1, "20.02.2024", "NULL", "NULL"},       // still open
        {2, 5, 1, 1, 2, "05.03.2024", "10.03.2024", "1"},    // a woman of 64
        {3, 5, 2, 3, 3, "10.02.2024", "15.03.2024", "1"},    // a rural child
        {4, 5, 2, 1, 1, "NULL", "20.03.2024", "1"},          // only a discharge
        {5, 5, 2, 3, 3, "01.03.2024", "01.03.2024", "9"},    // died the day he came
        {6, 6, 1, 1, 1, "05.03.2024", "06.03.2024", "1"},    // another institution
        {7, 5, 1, 1, 1, "20.12.2023", "10.01.2024", "1"},    // across the year's start
        // Department 03: 3 admitted, 1 discharged, 5 deceased.
        {10, 5, 3, 1, 10, "02.03.2024", "03.03.2024", "9"},
        {11, 5, 3, 1, 11, "02.03.2024", "04.03.2024", "9"},
        {12, 5, 3, 1, 12, "02.03.2024", "05.03.2024", "9"},
        {13, 5, 3, 1, 13, "01.02.2024", "06.03.2024", "9"},
        {14, 5, 3, 1, 14, "01.02.2024", "07.03.2024", "9"},
        {15, 5, 3, 1, 15, "01.02.2024", "08.03.2024", "1"},
    };
    for (const auto& c : courses) {
      // Turns the word NULL into a bare SQL NULL and puts quotes round a real date. The outcome
      // needs no such step because it is a number or NULL and goes in as it stands.
      const auto date = [](const char* d) {
        return QString::fromLatin1(d) == u"NULL" ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(QString::fromLatin1(d));
      };
      sql << QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, PODR_ID, TPP_CD, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END, "
                            "ISHDZAB_ID) VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
                 .arg(c.cs)
                 .arg(c.lpu)
                 .arg(c.podr)
                 .arg(c.tpp)
                 .arg(c.prs)
                 .arg(date(c.beg), date(c.end), QString::fromLatin1(c.outcome));
    }
    ExecCommitted(sql);
    // Slot 16 reports on this period, while slot 17 takes its months from Year.
    Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
    Prm.Year = 2024;
    Prm.IsShowPrmDlg = true;
  }
  // The recorded rows of a link, the columns joined by "|".
  QStringList LinkRows(const char* link, const QStringList& columns) const {
    QStringList out;
    // A link that was not recorded gives an empty list, so the comparison in the test fails
    // instead of a null pointer being followed.
    const TRepRecordedLink* l = Rec.Link(QString::fromLatin1(link));
    if (!l) return out;
    for (const QVariantList& row : l->Rows) {
      QStringList cells;
      // A column missing from the link has index -1, for which value() returns an invalid QVariant
      // instead of reading out of range.
      for (const QString& c : columns) cells << VarToStr(row.value(int(l->Fields.indexOf(c))));
      out << cells.join('|');
    }
    return out;
  }
};
}  // namespace

TEST_F(RepCursTest, TheMovementAndItsLists) {
  Make();
  ASSERT_TRUE(Run(16, "RepF007U02.fr3")) << Errors.Messages.join('\n').toStdString();
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  ASSERT_EQ(Shown.size(), 1u);
  // TPP | department | 4 5 7 8 9 10 11 12 | 15 16 17 21 | 22 23 24 | 6 (never)
  const QStringList rows = LinkRows("frxDBDSSel", {"TPP_CD", "PODR_CD_JOIN", "COL_4", "COL_5", "COL_7", "COL_8", "COL_9",
                                                   "COL_10", "COL_11", "COL_12", "COL_15", "COL_16", "COL_17", "COL_21",
                                                   "COL_22", "COL_23", "COL_24", "COL_6"});
  // Counts of zero are expected as blanks. In department 03, courses 13, 14 and 15 were already
  // open on 1 March (COL_4 is 3), 10, 11 and 12 were admitted (COL_5 is 3), 15 was discharged
  // (COL_15 is 1) and 10 to 14 died (COL_21 is 5). Course 7 ended in January and course 6 belongs
  // to institution 6, so neither adds to a row.
  EXPECT_EQ(rows, (QStringList{
                      // The open course at both ends, never discharged; a woman of 64.
                      "1|01|1|1||||1|1||1||||1|||",
                      // Only a discharge: no open and no admission columns.
                      "1|02|||||||||1|||||||",
                      "1|03|3|3|||||||1|||5||||",
                      "3|02|1|1|1|1|||||1|1||1||||",
                  }))
      << rows.join('\n').toStdString();
  // 3 admitted, 1 discharged and 5 deceased: five rows side by side.
  QStringList lists;
  for (const QString& r : LinkRows("frxDBDSSel2", {"PODR_CD_JOIN", "COL_1", "COL_2", "COL_3"}))
    if (r.startsWith("03|")) lists << r;
  // The three lists are filled independently and only share row numbers: Фамилия15 stands beside
  // Фамилия10 because each is first in its own list. The shorter lists leave blanks below.
  EXPECT_EQ(lists, (QStringList{
                       "03|Фамилия10 Имя Отчество, М, 01.01.1990|Фамилия15 Имя Отчество, Ж, 01.01.1990|Фамилия10 Имя "
                       "Отчество, М, 01.01.1990",
                       "03|Фамилия11 Имя Отчество, М, 01.01.1990||Фамилия11 Имя Отчество, М, 01.01.1990",
                       "03|Фамилия12 Имя Отчество, Ж, 01.01.1990||Фамилия12 Имя Отчество, Ж, 01.01.1990",
                       "03|||Фамилия13 Имя Отчество, Ж, 01.01.1990",
                       "03|||Фамилия14 Имя Отчество, М, 01.01.1990",
                   }))
      << lists.join('\n').toStdString();
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(), "за период: 01.03.2024 - 31.03.2024");
  TDtMdVantrel& dm = *Obj->DtMdVantrel();
  // After a successful run both data sets must be closed and the report must hold no links to
  // them.
  EXPECT_FALSE(dm.clDSSel->Active());
  EXPECT_FALSE(dm.clDSSel2->Active());
  EXPECT_TRUE(dm.frxReport->DataSets().empty());

  // The lists fail (the movement would not): their message, nothing shown.
  dm.clDSSel2->BeforePost = [](TDataSet*) { throw std::runtime_error("Список не записан"); };
  EXPECT_FALSE(Run(16, "RepF007U02.fr3"));
  // The hook is removed at once, since it would make any later posting to this data set throw too.
  dm.clDSSel2->BeforePost = nullptr;
  EXPECT_EQ(Errors.Messages, QStringList{"Список не записан"});
  // The earlier run had left one shown report, so this also checks that a failed run does not keep
  // it.
  EXPECT_TRUE(Shown.empty());
  EXPECT_FALSE(dm.clDSSel->Active());
  EXPECT_FALSE(dm.clDSSel2->Active());
}

TEST_F(RepCursTest, TheMonthlySummaryAndItsTitles) {
  Make();
  // Each filter is a pair: the flag switches it on and the set holds the ids.
  Prm.IsPrmPodrChecked = true;
  Prm.PodrIdSet.Set(QStringLiteral("2"));
  Prm.IsPrmTpPayChecked = true;
  Prm.TppIdSet.Set(QStringLiteral("3"));
  ASSERT_TRUE(Run(17, "RepF016U02.fr3")) << Errors.Messages.join('\n').toStdString();
  const QStringList rows = Rows({"PERIOD_NAME", "PERIOD_DT_BEG", "PERIOD_DT_END", "COL_3", "COL_4", "COL_6", "COL_7",
                                 "COL_8", "COL_11", "COL_15", "COL_16", "COL_17", "COL_5"});
  // Twelve months plus two totals: the half-year follows June at index 6, which moves July to 7,
  // and the year is last at 13.
  ASSERT_EQ(rows.size(), 14);
  EXPECT_EQ(rows[0].section('|', 0, 0), "Январь");
  EXPECT_EQ(rows[6].section('|', 0, 0), "за полугодие");
  EXPECT_EQ(rows[13].section('|', 0, 0), "за год");
  // March: the child's stay (34 bed-days) and his brother's same-day death (0).
  EXPECT_EQ(rows[2].section('|', 3), "1|1|1|1|0|1|1|0|34|");
  // The child admitted on 10 February is still present at the month's end, so COL_16 is 1 and the
  // bed-days are 0. All 34 days (19 to the end of February, 15 in March) fall in the month of
  // discharge.
  EXPECT_EQ(rows[1].section('|', 3), "0|1|1|1|0|0|0|1|0|");
  // Admissions add up over the months (1 in February, 1 in March), but COL_3 is taken at 1 January
  // and stays 0 although March opens with 1.
  EXPECT_EQ(rows[6].section('|', 1), "01.01.2024|30.06.2024|0|2|2|2|0|1|1|0|34|");
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(), "подразделение: (02, Хирургия), вид оплаты: (3, Платно), за 2024 год");

  // Open on 1 January counts once in the half-year, not as the sum of the months.
  Prm.IsPrmPodrChecked = false;
  Prm.IsPrmTpPayChecked = false;
  ASSERT_TRUE(Run(17, "RepF016U02.fr3"));
  const QStringList all = Rows({"PERIOD_NAME", "COL_3"});
  EXPECT_EQ(all[0], "Январь|1");
  // Only course 7 spans 1 January. Courses 1, 3, 13, 14 and 15 are open when March begins, so
  // adding up the months would give more than 1.
  EXPECT_EQ(all[6], "за полугодие|1");
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(), "подразделение: (Не задано), вид оплаты: (Не задано), за 2024 год");
  Prm.IsPrmPodrChecked = true;
  // The id -1 stands for all departments, which the title shows as "Все", unlike a filter that is
  // switched off.
  Prm.PodrIdSet.Set(QStringLiteral("-1"));
  Prm.IsPrmTpPayChecked = true;
  Prm.TppIdSet.Set(QStringLiteral("1, 3"));
  ASSERT_TRUE(Run(17, "RepF016U02.fr3"));
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(), "подразделение: (Все), вид оплаты: (1, ОМС; 3, Платно), за 2024 год");
  // A list of anything but ids: its message, no report.
  Prm.TppIdSet.Set(QStringLiteral("1) OR (1=1"));
  EXPECT_FALSE(Run(17, "RepF016U02.fr3"));
  EXPECT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Shown.empty());
}
