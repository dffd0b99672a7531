// Gathering of treatment courses of seller kinds 2 and 5: the day rows
// worked out in the engine, the closing row with its values, the operation
// rows, the selection of cases with their children, the diagnosis sets and
// a failing row check.
#include "DMObj.h"
#include "DMOssidIB.h"
#include "IBTransaction.h"
#include "OssidHdItm.h"
#include "OssidCoursesRef.h"
#include "OssidVisitsRef.h"
#include "OssidGatherTest.h"
#include "RegistryFixture.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Tests seed courses with Course, run the gathering through Load and compare the rows it left in
// REESTR, or their per-course summary from Days. Load rolls its transaction back, so one test can
// gather several times from the same seeded data, changing only a setting or a course between the
// runs.
class OssidCourses : public OssidGatherTest {
protected:
  // The base set-up goes first, then the services that the tests pick by number: 400 and 410 are
  // of seller kind 2, 500 of kind 5, 600 of kind 1 and 450 of kind 4. Patient 7 has to exist here
  // because Course writes that number into every course.
  void SetUp() override {
    OssidGatherTest::SetUp();
    SetOmsAndBudget();
    // All five services share group 10, so a test that updates USLGRP changes the day counting of
    // each of them at once.
    Fix().Exec(QStringLiteral("INSERT INTO USLGRP (USLGRP_CD) VALUES (10)"))
        .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD, USLTP_ID, PRGTP_ID) VALUES (400, 2, 10, 3, 1)"))
        .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD) VALUES (410, 2, 10)"))
        .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD) VALUES (500, 5, 10)"))
        .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD) VALUES (600, 1, 10)"))
        .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD) VALUES (450, 4, 10)"))
        .Region(QStringLiteral("72"), 1)
        .Insurer(1, QStringLiteral("72"))
        .Patient(7)
        .Policy(70, 7, 1, 1, QDate(2020, 1, 1));
  }
  // A course of the patient with its course service (0: none), dates (an
  // invalid end: open), closed flag and further "COLUMN = value" settings.
  void Course(int cd, int usl, const QDate& beg, const QDate& end, int closed = 1, const QString& more = QString()) {
    // Payment type 1 and patient 7 are fixed here. The three-argument arg() fills %3 to %5 in one
    // go, after the course number and the institution have taken %1 and %2, which leaves %6 for
    // the closed flag.
    Fix().Exec(QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, LPU_ID, USL_ID, TPP_CD, PRSCS_DT_BEG, "
                              "PRSCS_DT_END, PRSCS_CLOSED, RGNSELTP_ID) VALUES (%1, 7, %2, %3, 1, %4, %5, %6, 0)")
                   .arg(cd)
                   .arg(cLpu)
                   .arg(usl ? QString::number(usl) : QStringLiteral("NULL"), SqlDate(beg),
                        end.isValid() ? SqlDate(end) : QStringLiteral("NULL"))
                   .arg(closed));
    // Runs after the insert, so the settings can also override a column filled above, as "TPP_CD =
    // 2" does for payment type 1. With an empty text the UPDATE would have nothing after SET,
    // hence the check.
    if (!more.isEmpty())
      Fix().Exec(QStringLiteral("UPDATE PERSCURS SET %1 WHERE PRSCS_CD = %2").arg(more).arg(cd));
  }
  // The item's rows "course,closed,columns" by case, closed flag and date,
  // after LoadCourses in a transaction rolled back.
  QStringList Load(int selrCd, const QString& columns, QString* error = nullptr, QStringList* errors = nullptr) {
    QStringList lines, rows;
    int counter = 0;
    DtMdObj()->IBTrWrite()->StartTransaction();
    // Kind 4 has its own entry point, which takes the counter before the error lines; the other
    // kinds share LoadCourses and pass the kind along.
    const bool ok =
        selrCd == 4 ? Module->LoadPsyCourses(Item, counter, lines) : Module->LoadCourses(Item, selrCd, lines, counter);
    if (error) *error = ok ? QString() : Module->LastError();
    if (errors) *errors = lines;
    // A caller that passes an error pointer expects a possible failure and checks the text itself;
    // for the others a failed gathering fails the test here.
    EXPECT_TRUE(ok || error) << qPrintable(Module->LastError());
    // The rows are read before the rollback below, which discards them. The two fixed columns come
    // first, so a caller's first own column is field 2. Sorting by closed flag within a course
    // puts its day rows ahead of its closing row, and Days relies on this.
    rows = WriteTransRows(DtMdObj(),
                          QStringLiteral("SELECT PRSCS_CD, PRSSL_CLOSED, %1 FROM REESTR R WHERE OSSIDHDITM_ID = :ID "
                                         "ORDER BY OSSID_CASE_ID, PRSCS_CD, PRSSL_CLOSED, VIS_DT, DT_BEG, USL_ID")
                              .arg(columns),
                          {{QStringLiteral("ID"), Item.Id}});
    DtMdObj()->IBTrWrite()->Rollback();
    return rows;
  }
  // The number of day rows and the closing quantity of each course, "course:days/quantity".
  QStringList Days(int selrCd) {
    QStringList out;
    int days = 0;
    // Fields are course, closed flag, quantity and operation. Day rows are counted until the
    // course's closing row arrives, which emits the count and resets it: nine rows with flag 0 and
    // then a closing row of quantity 9 give "1:9/9".
    for (const QString& r : Load(selrCd, QStringLiteral("VISUSL_QTY, PRSCSOP_ID"))) {
      const QStringList f = r.split(',');
      // Has to come before the flag test: an operation row carries closed flag 1 as well and would
      // be taken for a closing row.
      if (f[3] != QStringLiteral("NULL")) continue;  // an operation row
      if (f[1] == QStringLiteral("0")) {
        ++days;
        continue;
      }
      out << QStringLiteral("%1:%2/%3").arg(f[0]).arg(days).arg(f[2]);
      days = 0;
    }
    return out;
  }
};

// Kind 2 takes its day count from the service group: from the span of the course, or from the
// course's own dates when USLGRP_PRSCS_DT_SEL is 1.
TEST_F(OssidCourses, DaysOfKindTwo) {
  // A null FirstLast or DtSel is written to the group as SQL NULL, which stands for a group with
  // no setting.
  struct TCase {
    const char* Name;
    QVariant FirstLast, DtSel;
    QDate Beg, End;
    QStringList Days;
  };
  // From 1 to 10 March the dates are 9 apart. With the first and last day counted as one (setting
  // 1 or none) that gives 9 days, with setting 2 it gives 10. A course that begins and ends on 5
  // March still counts 1 day, not 0. An empty list means that no closing row was written either.
  const std::vector<TCase> cases = {
      {"first and last one day: none", VarNull(), VarNull(), {2024, 3, 1}, {2024, 3, 10}, {"1:9/9"}},
      {"first and last one day: 1", 1, VarNull(), {2024, 3, 1}, {2024, 3, 10}, {"1:9/9"}},
      {"first and last apart: 2", 2, VarNull(), {2024, 3, 1}, {2024, 3, 10}, {"1:10/10"}},
      {"one day", VarNull(), VarNull(), {2024, 3, 5}, {2024, 3, 5}, {"1:1/1"}},
      {"own dates but none", VarNull(), 1, {2024, 3, 1}, {2024, 3, 10}, {}},
      {"ends before the window", VarNull(), VarNull(), {2024, 2, 1}, {2024, 2, 10}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Both settings are rewritten for every case, so nothing carries over from the case before,
    // and the courses are deleted so that number 1 can be used again.
    Fix().Exec(QStringLiteral("UPDATE USLGRP SET USLGRP_FIRST_LAST_ONE_DAY = %1, USLGRP_PRSCS_DT_SEL = %2")
                   .arg(VarIsNull(c.FirstLast) ? QStringLiteral("NULL") : c.FirstLast.toString(),
                        VarIsNull(c.DtSel) ? QStringLiteral("NULL") : c.DtSel.toString()))
        .Exec(QStringLiteral("DELETE FROM PERSCURS"));
    Course(1, 400, c.Beg, c.End);
    EXPECT_EQ(Days(2), c.Days);
  }
  // The course's own dates, in date order.
  Fix().Exec(QStringLiteral("UPDATE USLGRP SET USLGRP_PRSCS_DT_SEL = 1")).Exec(QStringLiteral("DELETE FROM PERSCURS"));
  Course(1, 400, QDate(2024, 3, 1), QDate(2024, 3, 10));
  // Two own dates give two day rows and a closing quantity of 2, where the span of 1 to 10 March
  // would have given 9.
  Fix().Exec(QStringLiteral("INSERT INTO PERSCURSDT (PRSCS_ID, PRSCSDT_DT) VALUES (1, '2024-03-04')"))
      .Exec(QStringLiteral("INSERT INTO PERSCURSDT (PRSCS_ID, PRSCSDT_DT) VALUES (1, '2024-03-02')"));
  // The closing row has no visit date; COALESCE shows that as "-".
  EXPECT_EQ(Load(2, QStringLiteral("VISUSL_QTY, COALESCE(CAST(VIS_DT AS DATE), '-')")),
            QStringList({"1,0,1,2024-03-02", "1,0,1,2024-03-04", "1,1,2,-"}));
}

TEST_F(OssidCourses, CasesWithTheirChildren) {
  // An open parent qualified by its closed child brings all its children,
  // the open child and one of other dates included; a closed top course is
  // its own case; an open top course without closed child is not taken.
  // The top courses are numbered first, then the parents of closed children.
  Course(1, 400, QDate(2024, 3, 1), QDate(), 0);
  // This is the child that qualifies course 1: it is closed and ends in March, while its parent
  // has neither an end date nor the closed flag.
  Course(2, 400, QDate(2024, 3, 2), QDate(2024, 3, 4), 1, QStringLiteral("PRSCS_ID_PAR = 1"));
  // Fails the usual conditions three ways, with January dates, no closed flag and another payment
  // type, and is still expected, since it comes in through its parent.
  Course(3, 400, QDate(2024, 1, 2), QDate(2024, 1, 3), 0, QStringLiteral("PRSCS_ID_PAR = 1, TPP_CD = 2"));
  Course(4, 400, QDate(2024, 3, 10), QDate(2024, 3, 11));
  // Has the same dates as course 4 but no closed flag and no closed child, so it must be absent
  // from the result even though it has an end date.
  Course(5, 400, QDate(2024, 3, 10), QDate(2024, 3, 11), 0);
  Course(6, 0, QDate(2024, 3, 10), QDate(2024, 3, 11));  // no service, no operation: not taken
  Item.Excepts.clear();
  const QStringList rows = Load(2, QStringLiteral("OSSID_CASE_ID, PRSCS_ID_PAR, SELR_CD"));
  QStringList closing;
  for (const QString& r : rows)
    if (r.section(',', 1, 1) == QStringLiteral("1")) closing << r;
  // Fields are course, closed flag, case, parent and seller kind. Course 4 gets case 1 as a closed
  // top course; courses 1, 2 and 3 share case 2, parent and children alike.
  EXPECT_EQ(closing, QStringList({"4,1,1,NULL,2", "1,1,2,NULL,2", "2,1,2,1,2", "3,1,2,1,2"}));
}

TEST_F(OssidCourses, KindFiveClippedToTheWindow) {
  // The diagnoses are entered at the beginning of course 1, which has none entered at its end.
  // Type 1 is expected as the main code, the two of type 2 as the set.
  Fix().Exec(QStringLiteral("INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (1, 'J18', 1)"))
      .Exec(QStringLiteral("INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (1, 'E119', 2)"))
      .Exec(QStringLiteral("INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (1, 'I10', 2)"));
  // Begun before the window, still open (a closed child qualifies it).
  Course(1, 500, QDate(2024, 2, 20), QDate(), 0);
  // Plays two parts: its closed flag brings in the open parent, and its end on 2 March tests the
  // shortest clipped span, 1 to 2 March, which is one day.
  Course(2, 500, QDate(2024, 2, 20), QDate(2024, 3, 2), 1, QStringLiteral("PRSCS_ID_PAR = 1"));
  // Ends on the window begin: not taken.
  Course(3, 500, QDate(2024, 2, 20), QDate(2024, 3, 1));
  // Ends inside the window, the group's first and last day one: no extra day.
  Course(4, 500, QDate(2024, 3, 5), QDate(2024, 3, 8));
  // With setting 1, course 4 counts 8 - 5 = 3 days. The 31 days of course 1 come from the
  // clipping, 1 March up to but not including 1 April.
  Fix().Exec(QStringLiteral("UPDATE USLGRP SET USLGRP_FIRST_LAST_ONE_DAY = 1"));
  // Course 1: from the window begin to its end plus one; course 2 (child,
  // ending the day after the window begin): from the window begin, one day.
  // In case order: the top course 4 first, then the parent 1 with its child.
  EXPECT_EQ(Days(5), QStringList({"4:3/3", "1:31/31", "2:1/1"}));
  const QStringList rows = Load(5, QStringLiteral("CAST(DT_BEG AS VARCHAR(10)), CAST(DT_END AS VARCHAR(10)), DSUN_CD, DSUN_CD_SET_SOP, SELR_CD"));
  // Each course has its day rows plus one closing row: 3 + 1 for course 4, 31 + 1 for course 1 and
  // 1 + 1 for course 2, which makes 38. The closing rows therefore sit at index 3 and at 4 + 31 =
  // 35, the two looked at below.
  ASSERT_EQ(rows.size(), 38);
  EXPECT_EQ(rows[3], QStringLiteral("4,1,2024-03-05,2024-03-08,NULL,NULL,5"));
  // The closing row stores the clipped dates, not the begin of 20 February or the missing end. In
  // the set E119 gets its dot after the third character, while I10 has nothing to separate.
  EXPECT_EQ(rows[35], QStringLiteral("1,1,2024-03-01,2024-03-31,J18,E11.9, I10,5"));
}

TEST_F(OssidCourses, ClosingRowValues) {
  struct TCase {
    const char* Name;
    QDate End;
    QString More;
    QString Closing;  // OSSID_PAY_CF, CLCR_CD, TPP_CD, CFDFTR_VAL, OSSID_NPL, PRSDSP_STATE
  };
  // The contract has CNTRCT_POLICY_OMS_REQ set, and its closing rows are expected with insurer 1
  // just like those without a contract.
  Fix().Exec(QStringLiteral("INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID, CNTRCT_POLICY_OMS_REQ) VALUES (1, 2, 1)"))
      .Exec(QStringLiteral("INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (900, 1)"));
  // The coefficient 0.5 counts for 1 to 4 March (3 days) and gives way to 1 for 1 to 5 March (4
  // days). PRSCS_NPL without a coefficient makes the payment factor 0 at the same length. Under a
  // contract the payment type is NULL, and the day service alone moves CLCR_CD from 2 to 1.
  const std::vector<TCase> cases = {
      {"3 days with a coefficient", {2024, 3, 4}, "PRSCS_NPL_CF = 0.5", "0.5,2,1,0,NULL,NULL"},
      {"4 days with a coefficient", {2024, 3, 5}, "PRSCS_NPL_CF = 0.5", "1,2,1,0,NULL,NULL"},
      {"incomplete volume without a coefficient", {2024, 3, 5}, "PRSCS_NPL = 1", "0,2,1,0,1,NULL"},
      {"factor and dispensary", {2024, 3, 5}, "CFDFTR2_VAL = 1.2, PRSCS_DSP_EXISTS = 1", "1,2,1,1.2,NULL,1"},
      {"contract with a day service", {2024, 3, 5}, "CNTRCTANNX_ID = 900, USL_ID_DAY = 410", "1,1,NULL,0,NULL,NULL"},
      {"contract without a day service", {2024, 3, 5}, "CNTRCTANNX_ID = 900", "1,2,NULL,0,NULL,NULL"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Fix().Exec(QStringLiteral("DELETE FROM PERSCURS"));
    Course(1, 400, QDate(2024, 3, 1), c.End, 1, c.More);
    const QStringList rows = Load(2, QStringLiteral("OSSID_PAY_CF, CLCR_CD, TPP_CD, CFDFTR_VAL, OSSID_NPL, PRSDSP_STATE, "
                                                    "INSC_CD"));
    // Stops the test before last() is called, which must not be done on an empty list.
    ASSERT_FALSE(rows.isEmpty());
    // The last row is the closing one, because there is a single course without operations and the
    // closed flag sorts after the day rows. The final 1 in the pattern is the insurer.
    EXPECT_EQ(rows.last(), QStringLiteral("1,1,%1,1").arg(c.Closing));
  }
}

TEST_F(OssidCourses, OperationRows) {
  // Operations give rows only for a course without course service; one
  // without service is skipped.
  Course(1, 0, QDate(2024, 3, 1), QDate(2024, 3, 3), 1, QStringLiteral("USL_ID_DAY = 410"));
  Course(2, 400, QDate(2024, 3, 1), QDate(2024, 3, 3));
  // Operation 1 is the one that should give a row. Operation 2 has no service, and operation 3
  // belongs to course 2, which has a course service.
  Fix().Exec(QStringLiteral("INSERT INTO PERSCURSOPER (PRSCSOP_ID, PRSCS_ID, USL_ID, PRSCSOP_DT_BEG, PRSCSOP_CNT) "
                            "VALUES (1, 1, 600, '2024-03-02', 2)"))
      .Exec(QStringLiteral("INSERT INTO PERSCURSOPER (PRSCSOP_ID, PRSCS_ID, USL_ID, PRSCSOP_DT_BEG) "
                           "VALUES (2, 1, NULL, '2024-03-02')"))
      .Exec(QStringLiteral("INSERT INTO PERSCURSOPER (PRSCSOP_ID, PRSCS_ID, USL_ID, PRSCSOP_DT_BEG, PRSCSOP_CNT) "
                           "VALUES (3, 2, 600, '2024-03-02', 1)"));
  const QStringList rows = Load(2, QStringLiteral("USL_ID, PRSCSOP_ID, VISUSL_QTY, CLCR_CD, SELR_CD"));
  QStringList opers;
  // Field 3 is PRSCSOP_ID, after course, closed flag and service, so this keeps the operation
  // rows.
  for (const QString& r : rows)
    if (r.section(',', 3, 3) != QStringLiteral("NULL")) opers << r;
  // The row takes service 600 and quantity 2 from the operation but is expected with seller kind
  // 2, the kind being gathered, although service 600 itself is of kind 1.
  EXPECT_EQ(opers, QStringList({"1,1,600,1,2,2,2"}));
  // The day rows of course 1 use its day service and its seller kind.
  EXPECT_EQ(rows.first(), QStringLiteral("1,0,410,NULL,1,NULL,2"));
}

TEST_F(OssidCourses, PsychiatricSegments) {
  // One header per month from January to June 2024, numbered 202401 to 202406, so that each month
  // a case below gathers has its header in place.
  for (int m = 1; m <= 6; ++m)
    Fix().HdItm(10 + m, 202400 + m, cLpu, 1, QDate(2024, m, 1), QDate(2024, m, 1).addMonths(1).addDays(-1));
  struct TCase {
    const char* Name;
    QDate Beg, End;
    int Month;
    QStringList Closings;  // "begin/end:quantity/result/seller kind"
    int DayRows;
  };
  // A course is cut into segments of 30 days. 1 January to 10 April gives 1 to 30 January, 31
  // January to 29 February, 1 to 30 March and 31 March to 10 April: 30 + 30 + 30 + 10 = 100. Full
  // segments carry result 109, the last one the course's own result 7. A last segment that begins
  // and ends on 2 March still counts 1. An open course gives nothing at 40 days, although 30 of
  // them are complete, but two segments at 70.
  const std::vector<TCase> cases = {
      {"100 days, February", {2024, 1, 1}, {2024, 4, 10}, 2,
       {"2024-01-01/2024-01-30:30/109/4", "2024-01-31/2024-02-29:30/109/4"}, 60},
      {"100 days, March", {2024, 1, 1}, {2024, 4, 10}, 3, {"2024-03-01/2024-03-30:30/109/4"}, 30},
      {"100 days, April: the last segment without its +1", {2024, 1, 1}, {2024, 4, 10}, 4,
       {"2024-03-31/2024-04-10:10/7/4"}, 10},
      {"60 days: a last segment of 0 days", {2024, 1, 2}, {2024, 3, 2}, 3,
       {"2024-02-01/2024-03-01:30/109/4", "2024-03-02/2024-03-02:1/7/4"}, 31},
      {"open, 40 days before the period end", {2024, 2, 20}, {}, 3, {}, 0},
      {"open, 70 days before the period end", {2024, 1, 21}, {}, 3,
       {"2024-01-21/2024-02-19:30/109/4", "2024-02-20/2024-03-20:30/109/4"}, 60},
      {"closed within 45 days", {2024, 3, 2}, {2024, 3, 12}, 3, {"2024-03-02/2024-03-12:10/7/4"}, 10},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Fix().Exec(QStringLiteral("DELETE FROM PERSCURS"));
    // The closed flag is 1 in the open cases too; what makes them open is the missing end date.
    // Result 7 marks the segment that really ends the course.
    Course(1, 450, c.Beg, c.End, 1, QStringLiteral("RSLTOBR_ID = 7"));
    // Header number and period have to move together, since the item must describe the same month
    // as the header it names. Adding a month and taking a day off finds the month's end, 29
    // February included.
    Item.OssidHdId = 202400 + c.Month;
    Item.DtBeg = QDate(2024, c.Month, 1);
    Item.DtEnd = Item.DtBeg.addMonths(1).addDays(-1);
    QStringList closings;
    int dayRows = 0;
    // Everything is joined into one column without commas, so that section(',', 2) below returns
    // it whole. A NULL in any part would turn the entire text into NULL.
    for (const QString& r : Load(4, QStringLiteral("CAST(DT_BEG AS VARCHAR(10)) || '/' || CAST(DT_END AS VARCHAR(10)) "
                                                   "|| ':' || CAST(VISUSL_QTY AS INTEGER) || '/' || RSLTOBR_ID || "
                                                   "'/' || SELR_CD"))) {
      if (r.section(',', 1, 1) == QStringLiteral("0"))
        ++dayRows;
      else
        closings << r.section(',', 2);
    }
    EXPECT_EQ(closings, c.Closings) << qPrintable(closings.join(" "));
    EXPECT_EQ(dayRows, c.DayRows);
  }
}

TEST_F(OssidCourses, PsychiatricOperationsAndContract) {
  // The operations of a course with a course service give rows here, with
  // their own seller kind; a contract course: no payment type, CLCR_CD 2
  // on its closing row, no dispensary state.
  Fix().Exec(QStringLiteral("INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID) VALUES (1, 2)"))
      .Exec(QStringLiteral("INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (900, 1)"));
  // The coefficient 0.5 is set on purpose: for 1 to 3 March, a length of 2 days, kind 4 is still
  // expected to write the payment factor 1.
  Course(1, 450, QDate(2024, 3, 1), QDate(2024, 3, 3), 1,
         QStringLiteral("CNTRCTANNX_ID = 900, PRSCS_DSP_EXISTS = 1, PRSCS_NPL_CF = 0.5"));
  Fix().Exec(QStringLiteral("INSERT INTO PERSCURSOPER (PRSCSOP_ID, PRSCS_ID, USL_ID, PRSCSOP_DT_BEG, PRSCSOP_CNT) "
                            "VALUES (1, 1, 600, '2024-03-02', 2)"));
  // The operation row is the last one, known by service 600. Unlike in kind 2 its PRSCSOP_ID stays
  // NULL, so it can't be recognised by that column; it also has CLCR_CD 1 where the closing row
  // has 2.
  EXPECT_EQ(Load(4, QStringLiteral("USL_ID, PRSCSOP_ID, VISUSL_QTY, CLCR_CD, SELR_CD, TPP_CD, PRSDSP_STATE, "
                                   "OSSID_PAY_CF")),
            QStringList({"1,0,450,NULL,1,NULL,4,NULL,NULL,1", "1,0,450,NULL,1,NULL,4,NULL,NULL,1",
                         "1,1,450,NULL,2,2,4,NULL,NULL,1", "1,1,600,NULL,2,1,1,NULL,NULL,1"}));
}

TEST_F(OssidCourses, DiagnosisSets) {
  // A0110 and A011 both shorten to A01.1 and must appear once. The codes are entered out of order
  // to show that the set comes back sorted.
  Fix().Exec(QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (1, 'K297', 2)"))
      .Exec(QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (1, 'A0110', 2)"))
      .Exec(QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (1, 'A011', 2)"))
      .Exec(QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (1, 'I10', 2)"))
      .Exec(QStringLiteral("INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (2, 'T81.0', 3)"));
  QVariant sop, osl;
  // With 1 as the second argument the set comes from the diagnoses entered at the end of the
  // course. Type 2 fills the first result; the second has no codes of type 3 and is null, not an
  // empty text.
  Module->GetCourseDgnsSets(1, 1, sop, osl);
  EXPECT_EQ(sop.toString(), QStringLiteral("A01.1, I10, K29.7"));
  EXPECT_TRUE(VarIsNull(osl));
  // Course 2 has a code at its beginning only, so asking for the end finds nothing. The variables
  // still hold the first call's values, which shows that both results are reset.
  Module->GetCourseDgnsSets(2, 1, sop, osl);
  EXPECT_TRUE(VarIsNull(sop) && VarIsNull(osl));
  // With 0 the codes of the beginning are read. T81.0 is already stored with its dot and doesn't
  // get a second one.
  Module->GetCourseDgnsSets(2, 0, sop, osl);
  EXPECT_EQ(osl.toString(), QStringLiteral("T81.0"));
}

TEST_F(OssidCourses, AFailedCheckStopsTheStep) {
  Course(1, 400, QDate(2024, 3, 1), QDate(2024, 3, 3));
  int id = 0;
  // Joined with ", " these are 15 characters of codes and 5 separators of 2, together 25, one
  // above the limit of 24.
  for (const char* cd : {"111", "222", "333", "444", "5", "66"}) {
    ++id;
    Fix().Exec(QStringLiteral("INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD) VALUES (%1, '%2')").arg(id).arg(cd))
        .Exec(QStringLiteral("INSERT INTO PERSCURSSPCOCCUR (PRSCS_ID, SPCOCCUR_ID) VALUES (1, %1)").arg(id));
  }
  QString error;
  EXPECT_TRUE(Load(2, QStringLiteral("USL_ID"), &error).isEmpty());
  EXPECT_EQ(error, QStringLiteral("Набор кодов особых случаев: 111, 222, 333, 444, 5, 66 для пациента: 7 превышает "
                                  "24 символов! (PrsId = 7)"));
  // Kind 4 stops with the message alone.
  Fix().Exec(QStringLiteral("UPDATE PERSCURS SET USL_ID = 450"));
  EXPECT_TRUE(Load(4, QStringLiteral("USL_ID"), &error).isEmpty());
  EXPECT_EQ(error, QStringLiteral("Набор кодов особых случаев: 111, 222, 333, 444, 5, 66 для пациента: 7 превышает "
                                  "24 символов!"));
  QStringList lines;
  // LoadCourses refuses kind 4, which belongs to LoadPsyCourses. The variable id merely fills the
  // counter argument here.
  EXPECT_FALSE(Module->LoadCourses(Item, 4, lines, id));
}
// A few hundred generated courses: both forms give the same rows in every
// written column, the same error lines and the same case counter.
TEST_F(OssidCourses, SetBasedEqualsRowByRow) {
  // Group 11 counts by the courses' own dates and group 12 takes first and last day as one, while
  // group 10 has neither setting, so the generated courses pass through the different ways of
  // counting days.
  Fix().Exec(QStringLiteral("INSERT INTO USLGRP (USLGRP_CD, USLGRP_FIRST_LAST_ONE_DAY, USLGRP_PRSCS_DT_SEL) VALUES (11, 2, 1)"))
      .Exec(QStringLiteral("INSERT INTO USLGRP (USLGRP_CD, USLGRP_FIRST_LAST_ONE_DAY) VALUES (12, 1)"))
      .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD) VALUES (401, 2, 11)"))
      .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD) VALUES (501, 5, 12)"))
      .Exec(QStringLiteral("INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID, TPP_ID) VALUES (1, 2, 1)"))
      .Exec(QStringLiteral("INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (900, 1)"))
      .Exec(QStringLiteral("INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD) VALUES (1, '11')"));
  // The 0 stands for a course without a course service, the condition under which its operations
  // give rows.
  const int usl[] = {400, 401, 500, 501, 0};
  // A fixed seed makes a failure repeat on the next run. Every call of next moves the sequence on,
  // so adding or removing one changes all the data generated after it.
  unsigned seed = 12345;
  auto next = [&](int n) {
    // The unsigned product wraps around by definition. The upper bits are used because the low
    // bits of such a generator repeat after short periods; the result lies between 0 and n - 1.
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % unsigned(n));
  };
  for (int cd = 1; cd <= 300; ++cd) {
    // Begins run from 1 February to 10 April and lengths from 0 to 14 days, so courses fall
    // before, across, inside and after March.
    const QDate beg = QDate(2024, 2, 1).addDays(next(70));
    const int len = next(15);
    const bool open = next(6) == 0;
    // A parent has a lower number than its child, so no cycle can arise: course 11 gets one of 6
    // to 10. A parent may itself be a child, which also produces chains.
    const int parent = (cd > 10 && next(5) == 0) ? cd - 1 - next(5) : 0;
    QStringList more = {QStringLiteral("RSLTOBR_ID = %1").arg(next(3) + 1)};
    if (parent) more << QStringLiteral("PRSCS_ID_PAR = %1").arg(parent);
    if (next(4) == 0) more << QStringLiteral("USL_ID_DAY = 410");
    if (next(8) == 0) more << QStringLiteral("CNTRCTANNX_ID = 900");
    if (next(5) == 0) more << QStringLiteral("PRSCS_NPL_CF = 0.5");
    if (next(7) == 0) more << QStringLiteral("PRSCS_NPL = 1");
    if (next(4) == 0) more << QStringLiteral("PRSCS_DSP_EXISTS = 1, CFDFTR2_VAL = 1.1, PRSCS_HIST_NMB = 'H%1'").arg(cd);
    if (next(9) == 0) more << QStringLiteral("TPP_CD = 2");
    Course(cd, usl[next(5)], beg, open ? QDate() : beg.addDays(len), next(4) == 0 ? 0 : 1, more.join(", "));
    if (next(3) == 0)
      Fix().Exec(QStringLiteral("INSERT INTO PERSCURSDT (PRSCS_ID, PRSCSDT_DT) VALUES (%1, %2)").arg(cd).arg(SqlDate(beg)));
    if (next(3) == 0)
      Fix().Exec(QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID, DSCH_CD) VALUES (%1, 'J18', 1, 2)")
                     .arg(cd))
          .Exec(QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (%1, 'E119', 2)").arg(cd));
    if (next(3) == 0)
      Fix().Exec(QStringLiteral("INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (%1, 'K297', 1)").arg(cd));
    if (next(4) == 0)
      Fix().Exec(QStringLiteral("INSERT INTO PERSCURSOPER (PRSCS_ID, USL_ID, PRSCSOP_DT_BEG, PRSCSOP_CNT) VALUES (%1, %2, "
                                "%3, 1)")
                     .arg(cd)
                     .arg(next(4) == 0 ? QStringLiteral("NULL") : QStringLiteral("600"), SqlDate(beg)));
    if (next(10) == 0)
      Fix().Exec(QStringLiteral("INSERT INTO PERSCURSSPCOCCUR (PRSCS_ID, SPCOCCUR_ID) VALUES (%1, 1)").arg(cd));
  }
  for (int selrCd : {2, 5}) {
    SCOPED_TRACE(selrCd);
    QStringList rows[2], errors[2];
    // Both forms start from 3, not 0, so a form that restarted the numbering instead of continuing
    // it would show up in the rows and in the counter.
    int counter[2] = {3, 3};
    // Pass 0 is the set-based form, pass 1 the row-by-row reference. Each runs in its own
    // transaction that is rolled back, so the second finds the database as the first did.
    for (int byRow = 0; byRow < 2; ++byRow) {
      DtMdObj()->IBTrWrite()->StartTransaction();
      QString error;
      const bool ok = byRow ? LoadCoursesByRow(*Module, DtMdObj(), Item, selrCd, errors[1], counter[1], error)
                            : Module->LoadCourses(Item, selrCd, errors[0], counter[0]);
      EXPECT_TRUE(ok) << qPrintable(byRow ? error : Module->LastError());
      rows[byRow] = ItemRows(DtMdObj(), Item.Id);
      // The two forms may write their rows in different orders; sorting leaves just the contents
      // to compare.
      std::sort(rows[byRow].begin(), rows[byRow].end());
      DtMdObj()->IBTrWrite()->Rollback();
    }
    // Guards against an empty agreement: two forms that both gathered nothing would otherwise be
    // equal.
    EXPECT_GT(rows[0].size(), 300);
    EXPECT_EQ(rows[0].size(), rows[1].size());
    // Runs to the shorter length, as the sizes may differ after the check above, and stops at the
    // first difference, because one missing row shifts all that follow.
    for (int i = 0; i < std::min(rows[0].size(), rows[1].size()); ++i)
      if (rows[0][i] != rows[1][i]) {
        ADD_FAILURE() << "set-based: " << qPrintable(rows[0][i]) << "\nrow by row: " << qPrintable(rows[1][i]);
        break;
      }
    // The error lines are compared unsorted, so their order has to agree too.
    EXPECT_EQ(errors[0], errors[1]);
    EXPECT_EQ(counter[0], counter[1]);
  }
}
// The diagnosis sets are checked before any row is written: 128 characters
// pass, 131 stop the step with the writer's text, the concomitant set
// checked before the complication set.
TEST_F(OssidCourses, TooLongDiagnosisSetsStopTheStep) {
  Course(1, 400, QDate(2024, 3, 1), QDate(2024, 3, 3));
  // Replaces the codes of one type and returns the set as the gathering should show it. A001
  // becomes "A00.1" with five characters, B01 stays at three. The codes are made in ascending
  // order, so the text already matches the sorted set.
  auto dgns = [&](int type, int fourChars, int threeChars) {
    QStringList shown;
    Fix().Exec(QStringLiteral("DELETE FROM PERSCURSDIAGNSEND WHERE DSTP_ID = %1").arg(type));
    for (int i = 1; i <= fourChars + threeChars; ++i) {
      const QString cd = i <= fourChars ? QStringLiteral("A0%1").arg(i, 2, 10, QLatin1Char('0'))
                                        : QStringLiteral("B0%1").arg(i - fourChars);
      shown << (cd.size() > 3 ? cd.left(3) + QLatin1Char('.') + cd.mid(3) : cd);
      Fix().Exec(QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (1, '%1', %2)")
                     .arg(cd)
                     .arg(type));
    }
    return shown.join(QStringLiteral(", "));
  };
  // 15 codes of five characters and 5 of three: 128 characters; 19 of five: 131.
  EXPECT_EQ(dgns(2, 15, 5).size(), 128);
  // Fills the second set to the same 128 characters, so both are at their limit when the step is
  // expected to pass.
  dgns(3, 15, 5);
  QString error;
  // Two day rows for 1 to 3 March and the closing row.
  EXPECT_EQ(Load(2, QStringLiteral("USL_ID")).size(), 3) << qPrintable(Module->LastError());
  // The concomitant set is still at 128 here, so the complaint can come from the complication set
  // alone.
  const QString osl = dgns(3, 19, 0);
  EXPECT_TRUE(Load(2, QStringLiteral("USL_ID"), &error).isEmpty());
  EXPECT_EQ(error, QStringLiteral("Набор кодов осложняющих заболеваний: %1 для пациента: 7 превышает 128 символов! "
                                  "(PrsId = 7)")
                       .arg(osl));
  // Now both sets have 131 characters, and the message naming the concomitant one proves which is
  // checked first.
  const QString sop = dgns(2, 19, 0);
  EXPECT_TRUE(Load(2, QStringLiteral("USL_ID"), &error).isEmpty());
  EXPECT_EQ(error, QStringLiteral("Набор кодов сопутствующих заболеваний: %1 для пациента: 7 превышает 128 символов! "
                                  "(PrsId = 7)")
                       .arg(sop));
}
// A few hundred generated psychiatric-profile courses of various lengths,
// open or closed, with day services, contracts and operations, cut into the
// segments of several headers: both forms give the same rows in every
// written column, the same error lines and the same case counter.
TEST_F(OssidCourses, PsyCoursesSetBasedEqualsRowByRow) {
  // Service 451 serves as a day service of kind 4. The two contracts differ in type and in the
  // policy setting, and the annexes 900 and 901 lead to one each.
  Fix().Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD) VALUES (451, 4, 10)"))
      .Exec(QStringLiteral("INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID, CNTRCT_POLICY_OMS_REQ) VALUES (1, 2, 1)"))
      .Exec(QStringLiteral("INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID) VALUES (2, 1)"))
      .Exec(QStringLiteral("INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (900, 1)"))
      .Exec(QStringLiteral("INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (901, 2)"))
      .Exec(QStringLiteral("INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD) VALUES (1, '11')"));
  // Eight monthly headers from November 2023 to June 2024, numbered by year and month: m = 2 gives
  // January 2024 and 202401.
  for (int m = 0; m < 8; ++m) {
    const QDate beg = QDate(2023, 11, 1).addMonths(m);
    Fix().HdItm(20 + m, beg.year() * 100 + beg.month(), cLpu, 1, beg, beg.addMonths(1).addDays(-1));
  }
  unsigned seed = 4321;
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % unsigned(n));
  };
  for (int cd = 1; cd <= 200; ++cd) {
    // Begins reach from 10 November 2023 to 28 March 2024 and closed courses last 20 to 139 days,
    // so some end before a second segment while others run over several headers.
    const QDate beg = QDate(2023, 11, 10).addDays(next(140));
    const bool open = next(5) == 0;
    QStringList more = {QStringLiteral("RSLTOBR_ID = %1").arg(next(3) + 1)};
    if (next(4) == 0) more << QStringLiteral("USL_ID_DAY = 451");
    if (next(6) == 0) more << QStringLiteral("CNTRCTANNX_ID = %1").arg(900 + next(2));
    if (next(3) == 0) more << QStringLiteral("PRSCS_DSP_EXISTS = 1, PRSCS_HIST_NMB = 'H%1'").arg(cd);
    if (next(8) == 0) more << QStringLiteral("OSSIDHD_ID = %1, OSSIDACCTP_ID = %2").arg(cHd).arg(next(3));
    // About one course in six has a service of kind 2. It then always gets an operation with
    // service 450 below, which ties it to kind 4 through the operation instead of the course
    // service.
    const int usl = next(6) == 0 ? 400 : 450;
    Course(cd, usl, beg, open ? QDate() : beg.addDays(20 + next(120)), 1, more.join(", "));
    // The operation lies 3 days after the begin, inside even the shortest closed course of 20
    // days.
    if (next(3) == 0 || usl == 400)
      Fix().Exec(QStringLiteral("INSERT INTO PERSCURSOPER (PRSCS_ID, USL_ID, PRSCSOP_DT_BEG, PRSCSOP_CNT) VALUES (%1, %2, "
                                "%3, 2)")
                     .arg(cd)
                     .arg(usl == 400 ? QStringLiteral("450") : next(4) == 0 ? QStringLiteral("NULL") : QStringLiteral("600"),
                          SqlDate(beg.addDays(3))));
    if (next(3) == 0)
      Fix().Exec(QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID, DSCH_CD) VALUES (%1, 'F20', 1, 2)")
                     .arg(cd))
          .Exec(QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (%1, 'E119', 2)").arg(cd));
    if (next(3) == 0)
      Fix().Exec(QStringLiteral("INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (%1, 'F21', 1)").arg(cd));
    if (next(10) == 0)
      Fix().Exec(QStringLiteral("INSERT INTO PERSCURSSPCOCCUR (PRSCS_ID, SPCOCCUR_ID) VALUES (%1, 1)").arg(cd));
  }
  QStringList rows[2], errors[2];
  int counter[2] = {3, 3};
  for (int byRow = 0; byRow < 2; ++byRow) {
    DtMdObj()->IBTrWrite()->StartTransaction();
    QString error;
    // The two forms take the counter and the error lines in the same order here, the reverse of
    // LoadCourses.
    const bool ok = byRow ? LoadPsyCoursesByRow(*Module, DtMdObj(), Item, counter[1], errors[1], error)
                          : Module->LoadPsyCourses(Item, counter[0], errors[0]);
    EXPECT_TRUE(ok) << qPrintable(byRow ? error : Module->LastError());
    rows[byRow] = ItemRows(DtMdObj(), Item.Id);
    std::sort(rows[byRow].begin(), rows[byRow].end());
    DtMdObj()->IBTrWrite()->Rollback();
  }
  EXPECT_GT(rows[0].size(), 300);
  EXPECT_EQ(rows[0].size(), rows[1].size());
  // As the rows are sorted, the first pair that differs is the useful one; later pairs may differ
  // merely because they have shifted.
  for (int i = 0; i < std::min(rows[0].size(), rows[1].size()); ++i)
    if (rows[0][i] != rows[1][i]) {
      ADD_FAILURE() << "set-based: " << qPrintable(rows[0][i]) << "\nrow by row: " << qPrintable(rows[1][i]);
      break;
    }
  EXPECT_EQ(errors[0], errors[1]);
  EXPECT_EQ(counter[0], counter[1]);
}
}  // namespace
