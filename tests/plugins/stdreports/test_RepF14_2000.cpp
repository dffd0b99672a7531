// Form 14 table 2000 on a real database: the 221 rows and their keys, the
// assignment of codes to rows, and the counts of courses by age section,
// result, form of care, admission kind and bed-days, through slot 8.
#include "ClientDataSet.h"
#include "DMVantrel.h"
#include "RepF14_2000.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <stdexcept>
#include <gtest/gtest.h>

namespace {
// Seeds nine courses, runs them through the form 14 table 2000 calculation and compares the
// counters row by row. SetUp commits the patients, courses and diagnoses and sets the parameters
// of slot 8, but leaves Make to each test, so the data is in the database before the object under
// test exists. Cnt then reads a row from the module's table while it is open, or from the printed
// report once it is closed. Row keys from F14RowKey tie the printed numbers to the table's index.
class RepF14Test : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    QStringList sql{
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (6, '000006', 'Больница 6', 1)",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_STAC', '1')",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD) VALUES (10, 'С01', 'Койка', 1)",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD) VALUES (11, 'Д01', 'Другая', 2)",
        // A man of 70, a woman of 57 (born 1966), a newborn, no birth date.
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.01.1953')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '01.01.1966')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (3, '01.06.2023')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (4, NULL)",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (1, 1, 'А', 'М', '01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (2, 2, 'Б', 'Ж', '01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (3, 3, 'В', 'М', '01.01.2023')",
    };
    // course, institution, service, patient, begin, end, result, form, kind, bed-days, outcome institution, diagnosis
    const struct {
      int cs, lpu, usl, prs;
      const char* beg;
      const char* end;
      // Result 105 stands for a death and 1 for a discharge. The bed-days of a death are left out
      // of the bed-day columns: courses 1 and 2 have 12 each, yet row 10.0 expects 12, not 24.
      int rslt, form, kind, days;
      // Goes into the SQL unquoted, so "NULL" becomes a real null. An outcome institution equal to
      // the course's own (course 9) still counts; a different one (course 7) does not.
      const char* lpuOut;
      const char* ds;
    } courses[] = {
        {1, 5, 10, 1, "01.03.2023", "13.03.2023", 1, 1, 2, 12, "NULL", "I21"},
        {2, 5, 10, 1, "01.04.2023", "13.04.2023", 105, 1, 2, 12, "NULL", "I21"},
        {3, 5, 10, 2, "01.05.2023", "10.05.2023", 1, 3, 1, 9, "NULL", "K29"},
        {4, 5, 10, 3, "01.06.2023", "05.06.2023", 1, 3, 2, 4, "NULL", "P07"},
        {5, 5, 10, 3, "06.06.2023", "08.06.2023", 105, 3, 2, 2, "NULL", "P07"},
        {6, 5, 10, 4, "01.07.2023", "05.07.2023", 1, 1, 1, 4, "NULL", "J06"},
        {7, 5, 10, 1, "01.08.2023", "05.08.2023", 1, 1, 1, 4, "6", "J06"},   // ended elsewhere
        {8, 5, 11, 1, "01.08.2023", "05.08.2023", 1, 1, 1, 4, "NULL", "J06"}, // another group
        {9, 5, 10, 1, "01.09.2023", "05.09.2023", 1, 1, 1, 4, "5", " Z38 "},  // stored with blanks
    };
    for (const auto& c : courses) {
      sql << QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, USL_ID, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END, "
                            "RSLTOBR_ID, MDHLPFRM_ID, PRSCSINPTP_ID, PRSCS_DAY_CNT, LPU_ID_OUT) VALUES (%1, %2, %3, %4, "
                            "'%5', '%6', %7, %8, %9, %10, %11)")
                 .arg(c.cs)
                 .arg(c.lpu)
                 .arg(c.usl)
                 .arg(c.prs)
                 .arg(QString::fromLatin1(c.beg), QString::fromLatin1(c.end))
                 .arg(c.rslt)
                 .arg(c.form)
                 .arg(c.kind)
                 .arg(c.days)
                 .arg(QString::fromLatin1(c.lpuOut));
      // One diagnosis per course, inserted with the quotes around it, so the blanks of " Z38 "
      // reach the database.
      sql << QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSTP_ID, DSUN_CD, DSCH_CD) VALUES (%1, 1, '%2', 1)")
                 .arg(c.cs)
                 .arg(QString::fromLatin1(c.ds));
    }
    ExecCommitted(sql);
    Prm.DtBeg = DateToPrm(QDate(2023, 1, 1));
    Prm.DtEnd = DateToPrm(QDate(2023, 12, 31));
    Prm.IsShowPrmDlg = true;
    Prm.RepFileName.Set(ReportTemplate("RepF14_2000.fr3"));
  }
  // The counters of a row: of the table when it is open, else as shown.
  QString Cnt(const QString& strNmb, const QStringList& fields) {
    // "?" means the row was not found, which keeps a missing row apart from one whose counters are
    // empty.
    TClientDataSet& ds = *Obj->DtMdVantrel()->clDSSel;
    if (!ds.Active()) {
      for (const QString& r : Rows(QStringList{"STR_NMB"} + fields))
        if (r.section('|', 0, 0) == strNmb) return r.section('|', 1);
      return "?";
    }
    // The lookup goes by the padded key, not by the printed number, so strNmb is converted first.
    if (!ds.FindKey(QVariantList{F14RowKey(strNmb)})) return "?";
    QStringList out;
    for (const QString& f : fields) out << VarToStr(ds.FieldValue(f));
    return out.join('|');
  }
};
}  // namespace

// The key has five groups of two digits, one for each part of the number, with zeros for the parts
// left out: 3.1.1.8.1 gives 03 01 01 08 01.
TEST_F(RepF14Test, TheRowsAndTheirCodes) {
  const std::vector<TF14Row>& rows = F14Rows();
  ASSERT_EQ(rows.size(), 221u);
  EXPECT_EQ(F14RowKey("1.0"), "0100000000");
  EXPECT_EQ(F14RowKey("3.1.1.8.1"), "0301010801");
  EXPECT_EQ(F14RowKey("5.10"), "0510000000");
  EXPECT_EQ(rows[1].StrName, "  в том числе: некоторые инфекционные и паразитные болезни");
  // "in" lists rows that must take the code, "out" rows that must not. Other rows are not checked
  // here, so a code may also fall into rows named in neither list.
  const struct {
    const char* code;
    QStringList in;
    QStringList out;
  } cases[] = {
      {"C8351", {"1.0", "3.0", "3.1", "3.1.1"}, {"3.1.1.2", "3.1.1.3", "3.1.1.4", "3.1.1.5", "3.1.1.6", "3.1.1.7"}},
      {"E763", {"5.15"}, {}},
      {"L99", {"13.0"}, {}},
      {"U071", {"21.0"}, {"1.0"}},
      {"Z38", {"22.0"}, {"1.0"}},
      {"H662", {"9.1.2"}, {}},
  };
  for (const auto& c : cases) {
    QStringList keys;
    TRepF14_2000::GetDgnsRowKeys(QString::fromLatin1(c.code), keys);
    for (const QString& n : c.in) EXPECT_TRUE(keys.contains(F14RowKey(n))) << c.code << " " << n.toStdString();
    for (const QString& n : c.out) EXPECT_FALSE(keys.contains(F14RowKey(n))) << c.code << " " << n.toStdString();
  }
  // Full equality this time: U071 goes to row 21.0 and nowhere else, not even into the total row
  // 1.0.
  QStringList keys;
  TRepF14_2000::GetDgnsRowKeys("U071", keys);
  EXPECT_EQ(keys, QStringList{F14RowKey("21.0")});
  TRepF14_2000::GetDgnsRowKeys("T406", keys);
  EXPECT_FALSE(keys.isEmpty());
  // Key order: 5.9 before 5.10.
  QStringList sorted;
  // Nothing is sorted here: the list keeps the order of F14Rows, so the check compares positions
  // in that table. Compared as plain text, "5.10" would come before "5.9"; the keys 0509... and
  // 0510... put them right.
  for (const TF14Row& r : rows) sorted << r.Key;
  EXPECT_LT(sorted.indexOf(F14RowKey("5.9")), sorted.indexOf(F14RowKey("5.10")));
}

TEST_F(RepF14Test, TheCountsThroughTheSlot) {
  Make();
  ASSERT_TRUE(Obj->RunSlot(8)) << Errors.Messages.join('\n').toStdString();
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Rows({"STR_NMB"}).size(), 221);
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(), "за период: 01.01.2023 - 31.12.2023");
  // Discharged, form of care 1, admission kind 1, bed-days and deaths, first for all adults and
  // then, from CNT_11, the same five for those older than working age.
  const QStringList adults{"CNT_4", "CNT_5", "CNT_6", "CNT_7", "CNT_8", "CNT_11", "CNT_12", "CNT_13", "CNT_14", "CNT_15"};
  const QStringList children{"CNT_18", "CNT_19", "CNT_20", "CNT_21", "CNT_22", "CNT_23", "CNT_26"};
  // The man of 70 with I21: discharged (12 bed-days, form 1) and died;
  // the woman of 57 older than working age in 2023.
  for (const char* row : {"10.0", "10.4", "10.4.2"}) EXPECT_EQ(Cnt(row, adults), "1|1||12|1|1|1||12|1") << row;
  // Course 3 has form 3 and kind 1, so the second cell is empty and the third is 1. Only nine of
  // the ten cells are compared.
  EXPECT_EQ(Cnt("12.0", adults).section('|', 0, 8), "1||1|9||1||1|9") << Cnt("12.0", adults).toStdString();
  // The newborn discharged and died; no birth date, another institution
  // or group: not counted; Z38 only in 22.0.
  EXPECT_EQ(Cnt("17.0", children), "1|||1|4|1|1");
  // Courses 1 and 3 are the two discharges, with 12 + 9 = 21 bed-days, and course 2 is the death.
  // The J06 courses 6, 7 and 8 and the Z38 course 9 would raise these figures if they were let in.
  EXPECT_EQ(Cnt("1.0", adults), "2|1|1|21|1|2|1|1|21|1");
  // Course 4 gives the discharge and its 4 bed-days; course 5, the death, adds none of its 2.
  EXPECT_EQ(Cnt("1.0", children), "1|||1|4|1|1");
  EXPECT_EQ(Cnt("14.0", adults + children).remove('|'), "");
  // Course 9 is found here only if the blanks around its code are ignored.
  EXPECT_EQ(Cnt("22.0", {"CNT_4"}), "1");
}

TEST_F(RepF14Test, WorkingAgeByTheYearAndFailedRows) {
  Make();
  TDtMdVantrel& dm = *Obj->DtMdVantrel();
  {
    // A period ending in 2024: women retire at 58, the woman of 57 is not older.
    TRepF14_2000 rep(dm.clDSSel, dm.IBqryTmp);
    // Called directly, without the slot, so no report is printed and Cnt has to read the module's
    // table that rep fills. The year of the end date sets the retirement age, although the period
    // begins in 2023.
    ASSERT_TRUE(rep.CalcDataSet(5, 1, QDate(2023, 1, 1), QDate(2024, 12, 31), 0)) << rep.ErrText.toStdString();
    EXPECT_EQ(rep.RetireAgeWomen, 58);
    // Still discharged among all adults, but CNT_11 is empty: at 57 she is below the limit of 58.
    EXPECT_EQ(Cnt("12.0", {"CNT_4", "CNT_11"}), "1|");
  }
  int posts = 0;
  // Two rows pass and the third fails, so the error strikes while the table is partly filled.
  dm.clDSSel->BeforePost = [&posts](TDataSet*) {
    if (++posts == 3) throw std::runtime_error("Строки формы не записаны");
  };
  Errors.Messages.clear();
  EXPECT_FALSE(Obj->RunSlot(8));
  // The handler holds a reference to the local posts and must not stay on the table after this
  // test ends.
  dm.clDSSel->BeforePost = nullptr;
  EXPECT_EQ(Errors.Messages, QStringList{"Строки формы не записаны"});
}
