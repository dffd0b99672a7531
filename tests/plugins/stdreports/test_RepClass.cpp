// The ICD-10 class tables on a real database: the day-hospital composition
// (day records or calendar days, adults and children, deaths by the passed
// outcome) and the cost of nosologies from the registries (one grouped
// statement against the eight selects of each row), through slots 10 and 31.
#include "ClientDataSet.h"
#include "Exceptions.h"
#include "LongWorkCancel.h"
#include "MsgRecorder.h"
#include "DMObj.h"
#include "DMVantrel.h"
#include "DTools2Sql.h"
#include "IBQuery.h"
#include "RepReport.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <cmath>
#include <algorithm>
#include <map>
#include <gtest/gtest.h>

namespace {
// Fills one database for both reports: courses of treatment for the day-hospital table of slot 10
// and registry rows for the cost table of slot 31. Most rows are there to be counted and the rest
// to be left out, each for a single reason, so a wrong total points to the condition that failed.
// Tests that add rows commit them before they call Make and then run the report. The datasets are
// read through Rows and Row, the printed cells through Shown and the heading variables through
// Rec.
class RepClassTest : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    QStringList sql{
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (6, '000006', 'Больница 6', 1)",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_DAYSTAC', '6')",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'ISHDZAB_ID_DEATH_DAYSTAC', '8')",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_STAC', '1')",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_AMBUL', '3')",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USLTP_ID, USL_AS_PRSSL) VALUES (60, 'Д01', "
        "'Дневной стационар', 6, 1, 1)",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USLTP_ID, USL_AS_PRSSL) VALUES (70, 'К70', "
        "'Другая', 7, 1, 1)",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USLTP_ID, USL_AS_PRSSL) VALUES (101, 'С01', "
        "'Койко-день', 1, 2, 1)",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USLTP_ID, USL_AS_PRSSL) VALUES (102, 'А01', "
        "'Прием', 3, 1, 1)",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USLTP_ID, USL_AS_PRSSL) VALUES (104, 'А99', "
        "'Не случай', 3, 1, 0)",
        // An adult, a child and a patient without birth date.
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.01.1980')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '01.01.2015')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (3, NULL)",
    };
    // course, institution, service, patient, begin, end, outcome, final diagnosis, day records
    const struct {
      // The number of day records decides how the days are counted. Course 1 spans ten calendar
      // days but has 3 records, so it gives 3; course 2 has none and gives its 5 calendar days,
      // first and last included. Outcome 8 of course 2 is the one the constants name as death.
      // Courses 5, 6 and 7 fail on the birth date, the service group and the institution.
      int cs, lpu, usl, prs;
      const char* beg;
      const char* end;
      int outcome;
      const char* ds;
      int days;
    } courses[] = {
        {1, 5, 60, 1, "01.03.2024", "10.03.2024", 1, "J06", 3},
        {2, 5, 60, 1, "05.03.2024", "09.03.2024", 8, "I10", 0},
        {3, 5, 60, 2, "01.03.2024", "02.03.2024", 1, "P07", 0},
        {4, 5, 60, 1, "01.03.2024", "01.03.2024", 1, "Z00", 0},
        {5, 5, 60, 3, "01.03.2024", "03.03.2024", 1, "J06", 0},
        {6, 5, 70, 1, "01.03.2024", "03.03.2024", 1, "J06", 0},
        {7, 6, 60, 1, "01.03.2024", "03.03.2024", 1, "J06", 0},
    };
    for (const auto& c : courses) {
      sql << QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, USL_ID, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END, "
                            "ISHDZAB_ID) VALUES (%1, %2, %3, %4, '%5', '%6', %7)")
                 .arg(c.cs)
                 .arg(c.lpu)
                 .arg(c.usl)
                 .arg(c.prs)
                 .arg(QString::fromLatin1(c.beg), QString::fromLatin1(c.end))
                 .arg(c.outcome);
      sql << QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSTP_ID, DSUN_CD, DSCH_CD) VALUES (%1, 1, '%2', 1)")
                 .arg(c.cs)
                 .arg(QString::fromLatin1(c.ds));
      // The records start on the 2nd of March, which keeps the three of course 1 inside its dates.
      for (int d = 0; d < c.days; ++d)
        sql << QStringLiteral("INSERT INTO PERSCURSDT (PRSCS_ID, PRSCSDT_DT) VALUES (%1, '%2.03.2024')").arg(c.cs).arg(d + 2);
    }
    // Registries: institution 5 (item 1), institution 6 (item 2).
    sql << "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID) VALUES (1, 5, 202403)"
        << "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID) VALUES (2, 6, 202403)";
    // item, service, diagnosis, patient, course, case, visit, sum, account kind, closed
    const struct {
      // The ids of course, case and visit are text, so that NULL can go into the statement as it
      // is. The two rows of course 500 are one case with two services: it counts once and costs
      // 31000.55. Services 60 and 102 appear both with and without a case id, as the report counts
      // those cases by different columns.
      int itm, usl;
      const char* ds;
      int prs;
      const char *cs, *sl, *vis;
      const char* sm;
      int acc, closed;
    } rows[] = {
        {1, 101, "I21", 1, "500", "NULL", "NULL", "30000", 0, 1},
        {1, 101, "I21", 1, "500", "NULL", "NULL", "1000.55", 0, 1},
        {1, 102, "J06", 2, "NULL", "600", "NULL", "800", 0, 1},
        {1, 102, "J06", 2, "NULL", "NULL", "700", "200.4", 0, 1},
        {1, 102, "I10", 3, "NULL", "NULL", "701", "300", 1, 1},
        {1, 60, "J20", 1, "800", "NULL", "NULL", "5000", 0, 1},
        {1, 60, "J20", 3, "NULL", "900", "NULL", "2500.5", 0, 1},
        {1, 104, "J06", 1, "NULL", "NULL", "702", "999", 0, 1},   // not counted as a case
        {2, 102, "J06", 1, "NULL", "NULL", "703", "100", 0, 1},   // another institution
        {1, 102, "J06", 1, "NULL", "NULL", "704", "100", 0, 0},   // not closed
    };
    for (const auto& r : rows)
      sql << QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, TPP_CD, PRSSL_CLOSED, USL_ID_OSSID, DSUN_CD, "
                            "PRS_CD, PRSCS_CD, PRSSL_ID, VISMD_CD, USL_SM, OSSIDACCTP_ID) VALUES (%1, 202403, 1, %2, %3, "
                            "'%4', %5, %6, %7, %8, %9, %10)")
                 .arg(r.itm)
                 .arg(r.closed)
                 .arg(r.usl)
                 .arg(QString::fromLatin1(r.ds))
                 .arg(r.prs)
                 .arg(QString::fromLatin1(r.cs), QString::fromLatin1(r.sl), QString::fromLatin1(r.vis),
                      QString::fromLatin1(r.sm))
                 .arg(r.acc);
    ExecCommitted(sql);
    Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
    // The registries are chosen by year and month in one number, 202401 to 202403, while the day
    // hospital uses the two dates above. All registry rows lie in 202403, the last month, so the
    // upper bound has to be inclusive.
    Prm.OssidHdIdBeg = 202401;
    Prm.OssidHdIdEnd = 202403;
    Prm.IsShowPrmDlg = true;
  }
  // Finds the first row whose leading cells equal value and returns the cells after them. With two
  // key columns, value holds both joined by a bar, and trailing spaces count: the day-hospital
  // table numbers its rows with one. A question mark means there was no such row, which differs
  // from a row of empty cells.
  QString Row(const QStringList& key, const QStringList& columns, const QString& value) const {
    for (const QString& r : Rows(key + columns))
      if (r.section('|', 0, key.size() - 1) == value) return r.section('|', key.size());
    return QStringLiteral("?");
  }
};
}  // namespace

TEST_F(RepClassTest, TheDayHospital) {
  Make();
  ASSERT_TRUE(Run(10, "RepF14DS.fr3")) << Errors.Messages.join('\n').toStdString();
  ASSERT_EQ(Shown.size(), 1u);
  const QStringList rows = Rows({"RZD_NMB", "STR_NMB", "DSUN_CD_LST"});
  // Section 2000 for adults has 20 rows and section 2003 for children 21, as only children have
  // the perinatal class. So the children start at index 20, their row 17 is at 36 and their last
  // at 40.
  ASSERT_EQ(rows.size(), 41);
  EXPECT_EQ(rows[0], "2000|01 |A00-T98");
  EXPECT_EQ(rows[19], "2000|20 |Z00-Z99");
  EXPECT_EQ(rows[36], "2003|17 |P00-P96");
  EXPECT_EQ(rows[40], "2003|21 |Z00-Z99");
  const QStringList key{"RZD_NMB", "STR_NMB"}, cols{"CNT_08", "CNT_10", "CNT_11", "CNT_09"};
  // The cells are courses, days, deaths and a column that stays empty. Adult row 01 adds course 1
  // with 3 days and course 2 with 5 days and a death, which gives 2, 8 and 1. Course 4 has code
  // Z00 and is seen in row 20 only. A class without courses shows zeros, not empty cells.
  const struct {
    const char* row;
    const char* value;
  } cases[] = {
      // Day records counted, not calendar days; calendar days without
      // records; the death by the passed outcome; Z not in row 01; no birth
      // date, another service group and institution not counted.
      {"2000|01 ", "2|8|1|"},
      {"2000|11 ", "1|3|0|"},
      {"2000|10 ", "1|5|1|"},
      {"2000|20 ", "1|1|0|"},
      {"2003|01 ", "1|2|0|"},
      {"2003|17 ", "1|2|0|"},
      {"2003|11 ", "0|0|0|"},
  };
  for (const auto& c : cases) EXPECT_EQ(Row(key, cols, QString::fromLatin1(c.row)), c.value) << c.row;
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(),
            "Состав больных в дневном стационаре, сроки и исходы лечения за период: 01.03.2024 - 31.03.2024");
}

// A row whose name wraps: every framed cell of it is as tall as the row.
TEST_F(RepClassTest, AWrappingRowOfTheDayHospitalSharesItsBottom) {
  Make();
  // Cells belong to one printed row when they share page and top. The key joins both in one
  // number: page 1 with a top of 52.30 mm gives 105230. A top would have to reach 1000 mm to run
  // into the next page.
  std::map<int, std::vector<TRepPreparedObj>> rows;  // by page and top (0.01 mm)
  // Must be in place before Run. The handler copies the objects out of the report, so the checks
  // can be made after the run is over.
  RepSetShowHandler([&](TfrxReport& report) {
    int page = 0;
    for (const TRepPreparedPage& p : report.PreparedPages()) {
      for (const TRepPreparedObj& o : p.Objects)
        if (o.BandName == u"MasterData" && o.Frame.Any()) rows[page * 100000 + qRound(o.Rect.top() * 100)].push_back(o);
      ++page;
    }
  });
  ASSERT_TRUE(Run(10, "RepF14DS.fr3")) << Errors.Messages.join('\n').toStdString();
  int wrapping = 0;
  for (const auto& [key, cells] : rows) {
    ASSERT_GE(cells.size(), 2u) << key;
    double low = 1e9, high = 0, name = 0;
    for (const TRepPreparedObj& c : cells) {
      // The lowest and the highest bottom edge of a row are tracked together; if they meet within
      // 0.01 mm, all cells of the row end on one line.
      low = std::min(low, c.Rect.bottom());
      high = std::max(high, c.Rect.bottom());
      if (c.Name == u"mem_STR_NAME") name = c.Rect.height();
    }
    if (name > 5.5) ++wrapping;
    EXPECT_NEAR(low, high, 0.01) << key << " " << cells.front().PlainText().toStdString();
  }
  // If no name were tall enough to count as wrapped, the test would only have compared rows of one
  // line, so at least one is required.
  EXPECT_GT(wrapping, 0);
}

// One course in every class of each section, neoplasms of C50 and D10 among
// them: row 01 of a section is the sum of its class rows (Z not in it).
TEST_F(RepClassTest, TheDayHospitalTotalsAreTheSumsOfTheClasses) {
  QStringList sql;
  // Course numbers start at 100, clear of the seven from the fixture, whose courses are still
  // there and are counted as well.
  int cs = 100;
  const char* codes[] = {"A00", "C00", "C50", "D10", "D50", "E00", "F00", "G00", "H00", "H60", "I00", "J00",
                         "K00", "L00", "M00", "N00", "O00", "P00", "Q00", "R00", "S00", "T98", "Z00"};
  for (const int prs : {1, 2})  // an adult and a child
    for (const char* cd : codes) {
      // A P00 course of an adult would have no class row to land in, so the sum of the classes
      // could not be compared with row 01.
      if (prs == 1 && QByteArray(cd) == "P00") continue;  // the adult section has no perinatal row
      sql << QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, USL_ID, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END, ISHDZAB_ID) "
                            "VALUES (%1, 5, 60, %2, '11.03.2024', '12.03.2024', 1)")
                 .arg(cs)
                 .arg(prs)
          << QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSTP_ID, DSUN_CD, DSCH_CD) VALUES (%1, 1, '%2', 1)")
                 .arg(cs)
                 .arg(QString::fromLatin1(cd));
      ++cs;
    }
  ExecCommitted(sql);
  Make();
  ASSERT_TRUE(Run(10, "RepF14DS.fr3")) << Errors.Messages.join('\n').toStdString();
  for (const QString section : {"2000", "2003"}) {
    // The Z class is the last row of each section, 20 for adults and 21 for children. It is
    // skipped by its number, since row 01 covers A00 to T98 only.
    const QString last = section == "2000" ? "20 " : "21 ";
    int total08 = 0, total10 = 0, sum08 = 0, sum10 = 0;
    for (const QString& row : Rows({"RZD_NMB", "STR_NMB", "CNT_08", "CNT_10"})) {
      if (row.section('|', 0, 0) != section) continue;
      const QString nmb = row.section('|', 1, 1);
      const int c08 = row.section('|', 2, 2).toInt(), c10 = row.section('|', 3, 3).toInt();
      if (nmb == "01 ") {
        total08 = c08;
        total10 = c10;
      } else if (nmb != last) {
        sum08 += c08;
        // For adults the classes should add up to 23 courses: 21 added here without Z00, and
        // courses 1 and 2 of the fixture. At two days for each added course plus 3 and 5, that is
        // 50 days.
        sum10 += c10;
      }
      if (nmb == "03 ") {
        EXPECT_EQ(c08, 3) << section.toStdString();  // C00, C50, D10
      } else if (nmb == "04 ") {
        EXPECT_EQ(c08, 1) << section.toStdString();  // D50
      }
    }
    EXPECT_EQ(total08, sum08) << section.toStdString();
    EXPECT_EQ(total10, sum10) << section.toStdString();
    // Keeps the equalities above from holding between zeros.
    EXPECT_GT(total08, 20) << section.toStdString();
  }
}

TEST_F(RepClassTest, TheCostOfNosologies) {
  Make();
  ASSERT_TRUE(Run(31, "PersSlSumDS.fr3")) << Errors.Messages.join('\n').toStdString();
  ASSERT_EQ(Shown.size(), 1u);
  ASSERT_EQ(Rows({"STR_NMB"}).size(), 22);
  const QStringList key{"STR_NMB"};
  const QStringList cols{"CNT_04", "CNT_05", "CNT_06", "CNT_07", "CNT_08", "CNT_09", "CNT_11", "CNT_12", "CNT_13",
                         "CNT_20", "CNT_21", "CNT_22", "CNT_23", "CNT_24", "CNT_25"};
  // Row 01 traced: outpatient cases are 600, 700 and 701 with 800, 200.4 and 300, so 3 cases and
  // 1300.4, shown as 1.3 thousand with an average of 433.47. Day-hospital cases are course 800 and
  // case 900 with 7500.5 together, so 2, 7.5 and 3750.25. Patients are counted once each, so there
  // are 3. Row 11 holds I21 alone, which is also part of row 10.
  const struct {
    const char* row;
    const char* value;
  } cases[] = {
      {"01", "3|1|31|31000.55|1|31|0|||3|1.3|433.466666666667|2|7.5|3750.25"},
      {"10", "2|1|31|31000.55|1|31|0|||1|0.3|300|0|0|"},
      {"11", "1|1|31|31000.55|1|31|0|||0|0||0|0|"},
      {"13", "3|0|||0||0|||2|1|500.2|2|7.5|3750.25"},
      // No rows: counts 0, the averages empty.
      {"02", "0|0|||0||0|||0|0||0|0|"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Row(key, cols, QString::fromLatin1(c.row)), c.value)
        << c.row << " " << Row(key, cols, QString::fromLatin1(c.row)).toStdString();
  // The print: money and averages with two decimals, the averages of types 2 and 3 among them.
  const QStringList& shown = Shown[0];
  const int row01 = int(shown.indexOf("Классы - всего"));
  ASSERT_GE(row01, 0);
  // name, number, codes, then CNT_04 ... CNT_13, CNT_20 ... CNT_25
  const auto cells = [&shown](const QString& name) {
    // Takes 19 printed cells from the name on: three of text, ten for CNT_04 to CNT_13 and six for
    // CNT_20 to CNT_25. So index 3 is CNT_04, index 9 is CNT_10 and index 13 is CNT_20. A name
    // that was not printed gives an empty list.
    const int at = int(shown.indexOf(name));
    return at < 0 ? QStringList() : shown.mid(at, 19);
  };
  const QStringList all = cells("Классы - всего"), none = cells("Некоторые инфекционные и паразитные болезни");
  ASSERT_EQ(all.size(), 19);
  ASSERT_EQ(none.size(), 19);
  EXPECT_EQ(all.mid(3, 3).join('|'), "3|1|31.00");
  // Plain and no-break spaces are removed, so the check does not depend on how thousands are
  // grouped in print.
  EXPECT_EQ(all.mid(13, 6).join('|').remove(QChar(0xA0)).remove(' '), "3|1.30|433.47|2|7.50|3750.25");
  EXPECT_EQ(QString(all[9]).remove(QChar(0xA0)).remove(' '), "31000.55");  // the type-2 average
  // Without cases the count and the sum are printed as zeros, but the averages stay empty.
  EXPECT_EQ(none.mid(13, 6).join('|'), "0|0.00||0|0.00|");
  EXPECT_TRUE(shown.contains("Тип 2 ср.") && shown.contains("Тип 3 ср."));
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(),
            "Стоимость нозологий за законченный случай лечения за период: 2024.01 - 2024.03");
  const QString descr = Rec.VariableAnswer("RepPrmDescr").toString();
  EXPECT_TRUE(descr.startsWith("Вид счета: Не задано\r")) << descr.toStdString();
  // Four of the five services belong to the three groups the report covers. Service 70 is of group
  // 7 and is not listed. Service 104 is listed, but marked as not included.
  EXPECT_EQ(descr.count("Услуга: "), 4) << descr.toStdString();
  EXPECT_TRUE(descr.contains("Услуга: А99, Не случай, Включена в отчет: Нет\r")) << descr.toStdString();
  EXPECT_TRUE(descr.contains("Услуга: С01, Койко-день, Включена в отчет: Да\r")) << descr.toStdString();
  // The account kinds: "-1", a list (with its legend and filter).
  Prm.PrmOssidAccTpSetChecked = true;
  Prm.OssidAccTpIdSet.Set(QStringLiteral("-1"));
  ASSERT_TRUE(Run(31, "PersSlSumDS.fr3"));
  EXPECT_TRUE(Rec.VariableAnswer("RepPrmDescr").toString().startsWith("Вид счета: Все\r"));
  Prm.OssidAccTpIdSet.Set(QStringLiteral("1"));
  ASSERT_TRUE(Run(31, "PersSlSumDS.fr3"));
  EXPECT_TRUE(Rec.VariableAnswer("RepPrmDescr")
                  .toString()
                  .startsWith("Вид счета: 1 (0 - Первичный, 1 - Корректирующий, 2 - Дополнительный, 3 - Резервный)\r"));
  // Only the visit with 300 of patient 3 has account kind 1, so one patient and one outpatient
  // case remain and no hospital case.
  EXPECT_EQ(Row(key, {"CNT_04", "CNT_20", "CNT_05"}, "01"), "1|1|0");
  // Text that is no list of numbers makes the run fail with one error, before any report is shown.
  Prm.OssidAccTpIdSet.Set(QStringLiteral("1) OR (1=1"));
  EXPECT_FALSE(Run(31, "PersSlSumDS.fr3"));
  EXPECT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Shown.empty());
}

// Each row's figures of the one grouped statement equal the eight selects
// of that row over the same registry.
TEST_F(RepClassTest, TheGroupedCostEqualsTheSelectsOfEachRow) {
  Make();
  TDtMdVantrel& dm = *Obj->DtMdVantrel();
  // Called directly and not through the slot, because the comparison needs the dataset itself with
  // the code set of each row. The test closes it at the end.
  TClientDataSet* ds = dm.GetNozCostDS(5, 202401, 202403, false, "-1");
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  TIBQuery q(nullptr);
  q.SetDatabase(Db());
  q.SetTransaction(DtMdObj()->IBTrRead());
  // These conditions repeat the choice made by the call above: institution 5, the same months,
  // closed rows, and services that count as cases. If the builder's filter changes, this text has
  // to change with it.
  const QString from =
      " FROM REESTR Ossid INNER JOIN OSSIDHDITM OssidItm ON (OssidItm.OSSIDHDITM_ID = Ossid.OSSIDHDITM_ID) INNER JOIN "
      "USL U ON (U.USL_CD = Ossid.USL_ID_OSSID) WHERE (OssidItm.LPU_ID = 5) AND (Ossid.TPP_CD = 1) AND "
      "(Ossid.OSSIDHD_ID BETWEEN 202401 AND 202403) AND (Ossid.PRSSL_CLOSED = 1) AND (U.USL_AS_PRSSL = 1)";
  // Each entry yields one numbered row of count and sum. COUNT DISTINCT skips NULL, so services
  // without a case id add nothing to it. Outpatient work is split into cases (4) and single visits
  // (5), the day hospital into courses (6) and cases (7). The condition of number 1 contains OR
  // and needs its outer brackets, because more conditions are joined to it by AND. Its 0 only
  // fills the place of the sum, as the parts of a UNION must have equal columns.
  const struct {
    int rec;
    const char* what;
    const char* cond;
  } selects[] = {
      {1, "COUNT(DISTINCT Ossid.PRS_CD), 0",
       "(((U.USLGRP_CD = 1) AND (Ossid.PRSCS_CD IS NOT NULL)) OR (U.USLGRP_CD = 3) OR ((U.USLGRP_CD = 6) AND "
       "((Ossid.PRSSL_ID IS NOT NULL) OR (Ossid.PRSCS_CD IS NOT NULL))))"},
      {2, "COUNT(DISTINCT Ossid.PRSCS_CD), SUM(Ossid.USL_SM)", "(U.USLGRP_CD = 1) AND (Ossid.PRSCS_CD IS NOT NULL)"},
      {4, "COUNT(DISTINCT Ossid.PRSSL_ID), SUM(Ossid.USL_SM)", "(U.USLGRP_CD = 3) AND (Ossid.PRSSL_ID IS NOT NULL)"},
      {5, "COUNT(DISTINCT Ossid.VISMD_CD), SUM(Ossid.USL_SM)", "(U.USLGRP_CD = 3) AND (Ossid.PRSSL_ID IS NULL)"},
      {6, "COUNT(DISTINCT Ossid.PRSCS_CD), SUM(Ossid.USL_SM)",
       "(U.USLGRP_CD = 6) AND (Ossid.PRSCS_CD IS NOT NULL) AND (Ossid.PRSSL_ID IS NULL)"},
      {7, "COUNT(DISTINCT Ossid.PRSSL_ID), SUM(Ossid.USL_SM)",
       "(U.USLGRP_CD = 6) AND (Ossid.PRSCS_CD IS NULL) AND (Ossid.PRSSL_ID IS NOT NULL)"},
  };
  int nonZero = 0;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    QString dgns;
    // The codes of the table row are turned into a condition that is put straight after the
    // others, so it has to bring its own AND.
    DgnsCdLstToSqlCond("Ossid.DSUN_CD", VarToStr(ds->FieldValue("DSUN_CD_SET")), dgns);
    QStringList parts;
    for (const auto& s : selects)
      parts << QStringLiteral("SELECT %1 AS REC_NMB, %2%3 AND %4%5").arg(s.rec).arg(QString::fromLatin1(s.what), from,
                                                                                      QString::fromLatin1(s.cond), dgns);
    q.SetSQL(parts.join(" UNION ALL "));
    q.Open();
    // A new map for each table row, so no figure is carried over from the one before. A number
    // that is not there reads as 0 and 0.0.
    std::map<int, std::pair<int, double>> rec;
    for (; !q.Eof(); q.Next()) rec[q.Field(0)->Value().toInt()] = {q.Field(1)->Value().toInt(), q.Field(2)->Value().toDouble()};
    q.Close();
    const QString nmb = VarToStr(ds->FieldValue("STR_NMB"));
    EXPECT_EQ(ds->FieldValue("CNT_04").toInt(), rec[1].first) << nmb.toStdString();
    EXPECT_EQ(ds->FieldValue("CNT_05").toInt(), rec[2].first) << nmb.toStdString();
    EXPECT_EQ(ds->FieldValue("CNT_20").toInt(), rec[4].first + rec[5].first) << nmb.toStdString();
    // The dataset holds thousands with two decimals. A sum of 1300.4 becomes 130.04, rounds to 130
    // and gives 1.3.
    EXPECT_NEAR(ds->FieldValue("CNT_21").toDouble(), std::round((rec[4].second + rec[5].second) / 10) / 100, 1e-9)
        << nmb.toStdString();
    EXPECT_EQ(ds->FieldValue("CNT_23").toInt(), rec[6].first + rec[7].first) << nmb.toStdString();
    nonZero += rec[1].first != 0;
  }
  // Rows 01, 10, 11 and 13 have patients in the fixture. Fewer would mean that mostly zeros were
  // compared.
  EXPECT_GT(nonZero, 3);
  ds->Close();
}

// "Отмена" of a builder (the cost of nosologies) at its 2nd statement, or
// during it held 30 s in the engine: the run ends within 1 s, no dataset,
// nothing shown but the text of the Cancel, once.
class BuilderCancel : public RepClassTest, public ::testing::WithParamInterface<TCancelHow> {};

TEST_P(BuilderCancel, MidWayLeavesNothing) {
  Make();
  // Created before the work starts, so a box raised at any moment of the cancelled run is
  // recorded.
  MsgRecorder boxes;
  {
    TLongWorkCancel cancel(GetParam());
    EXPECT_EQ(Obj->DtMdVantrel()->GetNozCostDS(5, 202401, 202403, false, "-1"), nullptr);
    // Without this check a build that ended before the Cancel came could not be told from one that
    // was stopped.
    ASSERT_TRUE(cancel.Pressed());
    EXPECT_LT(cancel.MsSinceCancel(), 1000);
  }
  // Lets events that are still queued run, so that a second message arriving late would also be
  // counted.
  QCoreApplication::processEvents();
  EXPECT_EQ(boxes.Texts(), QStringList{ECancelled::Text()});
  // A cancelled run is not an error: its text goes to the message box only, and the error list
  // stays empty.
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  EXPECT_TRUE(Shown.empty());
}

// The same test runs for both ways of cancelling, between statements and inside one that is still
// running. The name of the way goes into the test name, so a failure tells which of them broke.
INSTANTIATE_TEST_SUITE_P(LongWorkCancel, BuilderCancel, ::testing::Values(TCancelHow::AtStatement, TCancelHow::InEngine),
                         [](const auto& info) { return std::string("NozCostBuilder_") + CancelHowName(info.param); });
