// Candidates of clinical-statistical groups on fixture groups.
#include "ClientDataSet.h"
#include "CsgCriteria.h"
#include "LookupTestBase.h"
#include "StrList.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {

// Run passes this date to the lookup. It lies after the 01.01.2021 end of st88, which is why that
// group appears in no expected list, while groups open since 01.01.2020 without an end still
// count.
const QDate kCsgDt(2024, 6, 30);

// Fixture for the group lookup. A test adds its own groups with Group and Attr, calls Run and
// compares the flattened Rows. Because SetUp seeds two valid groups without criteria, st89 and
// st90 close each expected list.
class CsgTest : public LookupTest {
protected:
  // Diagnoses 1 to 4 serve only as range ends: ids 1 and 2 span A00 to A99, ids 3 and 4 span B00
  // to B99. The codes the tests ask for, A10 and B50, have no row of their own, so a match has to
  // come from comparing codes with the range ends.
  void SetUp() override {
    LookupTest::SetUp();
    ExecCommitted({"INSERT INTO DIAGNS (DS_ID, DSUN_CD) VALUES (1, 'A00')",
                   "INSERT INTO DIAGNS (DS_ID, DSUN_CD) VALUES (2, 'A99')",
                   "INSERT INTO DIAGNS (DS_ID, DSUN_CD) VALUES (3, 'B00')",
                   "INSERT INTO DIAGNS (DS_ID, DSUN_CD) VALUES (4, 'B99')",
                   // Groups without criteria, one of them no longer valid.
                   Group(90, "st90", "01.01.2020"), Attr(90, "NULL", "NULL", "NULL", "NULL", "NULL"),
                   Group(91, "st89", "01.01.2020"), Attr(91, "NULL", "NULL", "NULL", "NULL", "NULL"),
                   Group(92, "st88", "01.01.2020", "'01.01.2021'"), Attr(92, "NULL", "NULL", "NULL", "NULL", "NULL")});
  }
  // The number is stored with a blank on each side, so the expected "st01" also checks that the
  // lookup trims it. The end is spliced in unquoted to let NULL through, so a real date must bring
  // its own quotes. It also precedes the kind, which is why st02 spells out "NULL" before its 2.
  static QString Group(int id, const char* nmb, const char* beg, const char* end = "NULL", int kind = 1) {
    return QStringLiteral("INSERT INTO CLINSTATGRP (CSG_ID, USLGRP_ID, CSG_NMB, CSG_NAME, CSGTP_ID, CSG_DT_BEG, "
                          "CSG_DT_END) VALUES (%1, 1, ' %2 ', 'Группа %2', %3, '%4', %5)")
        .arg(id)
        .arg(nmb)
        .arg(kind)
        .arg(beg, end);
  }
  // One criteria row: main range, secondary range, operation, then sex, age, duration.
  static QString Attr(int csg, const char* dsBeg, const char* dsEnd, const char* ds2Beg, const char* ds2End,
                      const char* oper, const char* sex = "NULL", const char* age = "NULL",
                      const char* dur = "NULL") {
    // The counter lives as long as the process, so criteria ids never repeat, neither within a
    // test nor from one test to the next.
    static int id = 0;
    // QString::arg reads %10 as marker ten, not as %1 followed by a zero, so filling in the id
    // first leaves the last column alone. The values go in as bare SQL text, hence "1" or "NULL".
    return QStringLiteral("INSERT INTO CLINSTATGRPATTR (CSGA_ID, CSG_ID, DS_ID_BEG, DS_ID_END, DS_ID_2_BEG, "
                          "DS_ID_2_END, OPER_ID, CSGA_SEX_CD, CSGA_AGE_CD, CSGA_DURATION_CD) "
                          "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10)")
        .arg(++id)
        .arg(csg)
        .arg(dsBeg, dsEnd, ds2Beg, ds2End, oper, sex, age, dur);
  }
  // The default patient is male, born in 1980 and so 44 years old, with a duration of 5, which is
  // too long for duration code 1 (up to 3).
  TClientDataSet* Run(const QVariant& ds, const QStringList& opers = {}, const QStringList& ds2 = {},
                      const QString& sex = "М", int duration = 5) {
    TStringList op, d2;
    for (const QString& s : opers) op.Add(s);
    for (const QString& s : ds2) d2.Add(s);
    Word k = 0;
    QString c;
    TClientDataSet* r = Lkp->GetCsgLookupDS(1, ds, op, d2, sex, TBirthDate(QDate(1980, 1, 1)), QDate(2024, 6, 1), kCsgDt,
                                            qint16(duration), k, c);
    EXPECT_EQ(k, 5);
    EXPECT_EQ(c, "Клинико-статистическая группа");
    return r;
  }
  // "number|param" of every row, in the table's order.
  static QStringList Rows(TClientDataSet* ds) {
    QStringList out;
    // The walk leaves the cursor at the end, so a test that reads fields afterwards has to call
    // First() again. The table must not be null.
    for (ds->First(); !ds->Eof(); ds->Next())
      out << ds->FieldByName("CSG_NMB")->AsString() + "|" + ds->FieldByName("PARAM_DESCR")->AsString();
    return out;
  }
};

// Run's own checks still apply here: the number and the caption are set even when no table comes
// back.
TEST_F(CsgTest, NullDiagnosisGivesNil) { EXPECT_EQ(Run(VarNull()), nullptr); }

TEST_F(CsgTest, OneCandidateWithoutOperationsIsNotFiltered) {
  // Female-only group, but a single candidate goes through no filter step.
  ExecCommitted({Group(1, "st01", "01.01.2020"), Attr(1, "1", "2", "NULL", "NULL", "NULL", "2")});
  TClientDataSet* r = Run("A10");
  // "Да" marks a group found by its criteria, "Нет" one that has none. Within the second kind the
  // order follows the number and not the id: st89 has id 91 and still precedes st90 with id 90.
  EXPECT_EQ(Rows(r), (QStringList{"st01| Да", "st89| Нет", "st90| Нет"}));
  r->First();
  EXPECT_EQ(r->FieldByName("C_CSGTP_DESCR")->AsString(), "1, Терапевтическая");
  EXPECT_EQ(r->FieldByName("DSUN_CD_BEG")->AsString(), "A00");
  EXPECT_FALSE(r->FieldByName("CSG_ID")->Visible());
  EXPECT_EQ(r->FieldByName("PARAM_DESCR")->DisplayLabel(), "Параметры");
}

TEST_F(CsgTest, NoCandidateGivesOnlyGroupsWithoutCriteria) {
  // The range B00 to B99 does not contain A10, so st01 is no candidate.
  ExecCommitted({Group(1, "st01", "01.01.2020"), Attr(1, "3", "4", "NULL", "NULL", "NULL")});
  EXPECT_EQ(Rows(Run("A10")), (QStringList{"st89| Нет", "st90| Нет"}));
}

TEST_F(CsgTest, SecondPassExcludesFoundGroupsAndFiltersAll) {
  ExecCommitted({Group(1, "st01", "01.01.2020"), Attr(1, "1", "2", "NULL", "NULL", "10"),
                 Group(2, "st02", "01.01.2020", "NULL", 2), Attr(2, "NULL", "NULL", "NULL", "NULL", "10"),
                 Group(3, "st03", "01.01.2020"), Attr(3, "NULL", "NULL", "NULL", "NULL", "10", "2"),
                 Group(4, "st04", "01.01.2020"), Attr(4, "NULL", "NULL", "3", "4", "10"),
                 Group(5, "st05", "01.01.2020"), Attr(5, "NULL", "NULL", "NULL", "NULL", "10", "NULL", "NULL", "1")});
  // st01 is found by its diagnosis and not again by its operation; st03 is
  // female only, st04 needs a secondary diagnosis, st05 a course of up to 3 days.
  EXPECT_EQ(Rows(Run("A10", {"10"})), (QStringList{"st01| Да", "st02| Да", "st89| Нет", "st90| Нет"}));
  // B50 falls into the B00 to B99 range of st04, and 3 days satisfy duration code 1 of st05. The
  // patient is still male, so st03 stays out.
  EXPECT_EQ(Rows(Run("A10", {"10"}, {"B50"}, "М", 3)),
            (QStringList{"st01| Да", "st02| Да", "st04| Да", "st05| Да", "st89| Нет", "st90| Нет"}));
  // A sex other than "М" and "Ж" drops the group with a sex criterion.
  EXPECT_EQ(Rows(Run("A10", {"10"}, {}, "Ж")), (QStringList{"st01| Да", "st02| Да", "st03| Да", "st89| Нет", "st90| Нет"}));
  // st01 and st02 remain because their sex column is NULL and sets no condition.
  EXPECT_EQ(Rows(Run("A10", {"10"}, {}, "?")), (QStringList{"st01| Да", "st02| Да", "st89| Нет", "st90| Нет"}));
  // A bad operation id never reaches the statement: pass 2 is skipped.
  EXPECT_EQ(Rows(Run("A10", {"10) OR (1=1"})), (QStringList{"st01| Да", "st89| Нет", "st90| Нет"}));
}

// Calls the two criteria functions directly, without a table. The ages come in pairs around a
// boundary: the last day of one category must fail the next one. N counts the day of birth as day
// 1, so 27 days later is N = 28, the last day of code 1.
TEST_F(CsgTest, AgeCategoriesAreContiguous) {
  const QDate birth(2024, 1, 1);
  struct Case { int code; QDate ageDt; bool fits; };
  const Case cases[] = {
      {1, birth.addDays(27), true},   // N = 28
      {2, birth.addDays(27), false},
      {1, birth.addDays(28), false},  // N = 29
      {2, birth.addDays(28), true},
      {2, birth.addDays(89), true},   // N = 90
      {3, birth.addDays(89), false},
      {2, birth.addDays(90), false},  // N = 91, 0 years 3 months
      {3, birth.addDays(90), true},
      {3, QDate(2025, 1, 1), false},  // exactly one year
      {4, QDate(2025, 12, 31), true}, // 1 year 11 months
      {4, QDate(2026, 1, 1), false},
      {5, QDate(2041, 12, 31), true},
      {6, QDate(2041, 12, 31), false},
      {6, QDate(2042, 1, 1), true},
      {7, QDate(2042, 1, 1), false}};
  for (const Case& c : cases)
    EXPECT_EQ(CsgAgeFits(c.code, TBirthDate(birth), c.ageDt), c.fits) << c.code << " " << c.ageDt.toString().toStdString();
  // Here too the limits touch: code 1 ends at 3 days, code 2 covers 4 to 10, code 3 runs from 11
  // to 20 and code 4 from 21 to 30. Only the first element names std::tuple; the list type is
  // deduced from it, so it must keep the name.
  for (auto [code, days, fits] : {std::tuple{1, 3, true}, {1, 4, false}, {2, 4, true}, {2, 10, true}, {3, 11, true},
                                  {3, 20, true}, {4, 21, true}, {4, 30, true}, {4, 31, false}, {5, 1, false}})
    EXPECT_EQ(CsgDurationFits(code, days), fits) << code << " " << days;
}

TEST_F(CsgTest, AgeFilterOnTheTable) {
  // Two candidates, so the filter runs: the adult passes code 6 and not code 1.
  ExecCommitted({Group(1, "st01", "01.01.2020"), Attr(1, "1", "2", "NULL", "NULL", "NULL", "NULL", "6"),
                 Group(2, "st02", "01.01.2020"), Attr(2, "1", "2", "NULL", "NULL", "NULL", "NULL", "1")});
  // Both groups match A10 by diagnosis. At 44 the patient is past the 28 days of code 1, so st02
  // is dropped, whereas as a single candidate it would have skipped the filter.
  EXPECT_EQ(Rows(Run("A10")), (QStringList{"st01| Да", "st89| Нет", "st90| Нет"}));
}

}  // namespace
