// The patient lists by rendered services (slots 29 and 30): three patients
// with visits, courses and cases, every filter on every source it applies
// to, the completed rows, the descriptions, cancel and failures.
#include "CancelRow.h"
#include "BrindleReportTest.h"
#include "Indic.h"
#include "PlugInPrm.h"
#include "RepPrsLstUsl.h"
#include "DataSet.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <set>

namespace {
// Builds a small set of visits, courses and cases in which each filter picks a different, known
// subset. The plain list (slot 29) and the extended list (slot 30) run on the same data, and rows
// are identified by patient and service, since several visits of one patient for one service make
// one row.
class RepPrsLst : public BrindleReportTest {
protected:
  void SetUp() override {
    BrindleReportTest::SetUp();
    // Services 1 and 4 are used by visits, 2 by courses and 3 by cases. Some rows are there to be
    // left out: visit 13 lies in 2023, course 21 has no end date, and visits 31 and 33 belong to
    // cases. Doctor 100 is reached through DOCTSPC_ID 11 and set 1, which visits 10, 11 and 31
    // carry. Insurer 8 is held by patient 3 and job 9 by patient 1.
    QStringList sql = {
        "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, SELR_CD, USL_CD_JOIN, USL_NAME_JOIN) VALUES (1, 'A01', 'Прием', 1, "
        "'A01', 'Прием')",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, SELR_CD) VALUES (2, 'K01', 'Курс', 2)",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, SELR_CD) VALUES (3, 'S01', 'Случай', 3)",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, SELR_CD, USL_CD_JOIN, USL_NAME_JOIN) VALUES (4, 'A02', 'Осмотр', 1, "
        "'A02', 'Осмотр')",
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (2, 'Платно')",
        "INSERT INTO KLADR (ADDR_ID, CODE, KLADR_DESCR, KLADR_ACTIVE) VALUES (1, '7701200000000', 'Район 12', 1)",
        "INSERT INTO KLADR (ADDR_ID, CODE, KLADR_DESCR, KLADR_ACTIVE) VALUES (2, '7701300000000', 'Район 13', 1)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID) VALUES (11, 100)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID) VALUES (1, 11)",
        // Districts: patient 1 attached until 08.03, patient 3 still.
        "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG, PRSUCH_DT_END) VALUES (1, 1, 7, '01.01.2000', "
        "'08.03.2024')",
        "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (2, 3, 7, '01.01.2000')",
        // Visits outside cases.
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, PODR_ID, VISGL_CD, RSLTOBR_ID) VALUES (10, 1, "
        "'05.03.2024', 1, 5, 1, 301)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY) VALUES (10, 10, 1, 1, 1, 1)",
        "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD, DSCH_CD) VALUES (10, 10, 1, 'J069', 1, 3)",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, PODR_ID, VISGL_CD, RSLTOBR_ID) VALUES (11, 1, "
        "'12.03.2024', 1, 5, 1, 302)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY) VALUES (11, 11, 1, 1, 2, 1.5)",
        "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD) VALUES (11, 11, 1, 'I10', 1)",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, PODR_ID, VISGL_CD) VALUES (12, 2, '10.03.2024', 3, "
        "6, 2)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY) VALUES (12, 12, 4, 2, 1, 1)",
        "INSERT INTO VISUSLSPCOCCUR (VISUSL_ID, SPCOCCUR_ID) VALUES (12, 4)",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, PODR_ID) VALUES (13, 3, '05.01.2023', 3, 5)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY) VALUES (13, 13, 1, 1, 1, 1)",
        "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD) VALUES (13, 13, 3, 'J069', 1)",
        // Courses: one closed in March, one open.
        "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_NMB, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_DAY_CNT, "
        "RSLTOBR_ID, PODR_ID, MDPRSSET_ID) VALUES (20, 3, 2, 1, 1, '01.03.2024', '10.03.2024', 10, 5, 5, 2)",
        "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID, DSCH_CD) VALUES (20, 'K297', 1, 3)",
        "INSERT INTO PERSCURSSPCOCCUR (PRSCS_ID, SPCOCCUR_ID) VALUES (20, 4)",
        "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_NMB, PRSCS_DT_BEG) VALUES (21, 1, 2, 1, 2, "
        "'01.03.2024')",
        // Cases: one closed by its visit, one without a closing visit service.
        "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, PRSSL_DT_BEG, PRSSL_DT_END, DSUN_CD, VISGL_ID, PODR_ID) "
        "VALUES (30, 2, 3, 1, '10.03.2024', '20.03.2024', 'Z000', 2, 6)",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, RSLTOBR_ID) VALUES (31, 2, '10.03.2024', 1, 7)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY, PRSSL_ID, PRSSL_CLOSED) "
        "VALUES (31, 31, 3, 1, 1, 1, 30, 1)",
        "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD, DSCH_CD) VALUES (31, 31, 2, 'Z000', 1, 3)",
        "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, PRSSL_DT_BEG, PRSSL_DT_END, DSUN_CD, PODR_ID) VALUES "
        "(32, 1, 3, 1, '01.03.2024', '15.03.2024', 'I10', 5)",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (33, 1, '01.03.2024', 3)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY, PRSSL_ID, PRSSL_CLOSED) "
        "VALUES (33, 33, 3, 1, 1, 1, 32, 0)",
        "INSERT INTO PERSSLUCHSPCOCCUR (PRSSL_ID, SPCOCCUR_ID) VALUES (32, 4)",
        // Patient 1's insurer and place of work.
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG) VALUES (1, 3, 1, 8, '01.01.2020')",
        "INSERT INTO JOB (JOB_ID, JOB_CD_JOIN, JOB_NAME_JOIN) VALUES (9, '9', 'Завод')",
        "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, PRSSCST_DT_BEG) VALUES (1, 1, 9, '01.01.2020')",
    };
    // In the last argument the column names stand before the equals sign and their values after
    // it, in the same order. Patient 2 is born on the day of the visit, which tests age 0, and has
    // a country code containing a quote, doubled here for SQL.
    sql << Person(1, "01.05.1980", "Иванов", "М", "ADDR_ID_REG, PRS_PHONE_HOME, PRS_PHONE_WORK, RCCW_CD=1, '111', '222', '643'")
        << Person(2, "10.03.2024", "Петрова", "Ж", "RCCW_CD='A''B'")
        << Person(3, "01.01.1950", "Сидоров", "М", "ADDR_ID_REG, RCCW_CD=2, '643'");
    ExecCommitted(sql);
    Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
    // The period applies only while this flag is set; the cases that clear it expect the plain
    // list to reach back to 2023.
    Prm.IsPrmDtChecked = true;
    Make();
  }
  // The rows as "patient/service", sorted.
  static std::set<QString> Keys(const TRepRecordedLink* link) {
    // A set makes the comparison independent of row order and of repeated keys.
    std::set<QString> out;
    const QStringList prs = Texts(link, "PRS_CD"), usl = Texts(link, "USL_CD");
    for (int i = 0; i < prs.size(); ++i) out.insert(prs[i] + '/' + usl[i]);
    return out;
  }
  // The value of a field on the row of patient and service.
  static QString At(const TRepRecordedLink* link, const char* key, const char* field) {
    const QStringList prs = Texts(link, "PRS_CD"), usl = Texts(link, "USL_CD"), v = Texts(link, field);
    // Returns the first row that matches, which is enough because a patient and service pair is
    // expected once.
    for (int i = 0; i < prs.size(); ++i)
      if (prs[i] + '/' + usl[i] == QLatin1String(key)) return v[i];
    // A marker rather than an empty text, because empty is a valid expected value, such as the
    // diagnoses of 2/4.
    return "<no row>";
  }
};

// One filter setting with the keys each slot must return. The two sets differ where a filter or
// switch is known to one list only.
struct TPrsLstCase {
  const char* Name;
  std::function<void(TReportPrm&)> Set;
  std::set<QString> Plain, Ext;  // the rows of slot 29 and of slot 30
};
}  // namespace

TEST_F(RepPrsLst, EveryFilterOnEverySource) {
  // The rows without a filter: 1/1 joins visits 10 and 11, 2/4 is visit 12, 3/2 is the closed
  // course 20, and 2/3 and 1/3 are cases 30 and 32.
  const std::set<QString> all = {"1/1", "2/4", "3/2", "2/3", "1/3"};
  // With the period off only the plain list gains 3/1, the visit of 2023; the extended list keeps
  // to the period. For districts, 1/1 stays through the visit of 05.03, while case 1/3 ends on
  // 15.03, after patient 1 left on 08.03, and is out. For doctors, 2/3 comes in through its
  // closing visit 31; visit 33 is of another set and does not close its case. The visit goal
  // filter lets course 3/2 through, although the course has no goal.
  const std::vector<TPrsLstCase> cases = {
      {"no filter", [](TReportPrm&) {}, all, all},
      {"period off", [](TReportPrm& p) { p.IsPrmDtChecked = false; },
       {"1/1", "2/4", "3/2", "2/3", "1/3", "3/1"}, all},
      {"services", [](TReportPrm& p) { p.IsPrmUslChecked = true; p.UslIdSet.Set("1,2"); }, {"1/1", "3/2"}, {"1/1", "3/2"}},
      {"services -1", [](TReportPrm& p) { p.IsPrmUslChecked = true; p.UslIdSet.Set("-1"); }, all, all},
      {"doctors", [](TReportPrm& p) { p.IsPrmDoctChecked = true; p.DoctIdSet.Set("100"); }, {"1/1", "2/3"}, {"1/1", "2/3"}},
      {"districts", [](TReportPrm& p) { p.PrmUchSetChecked = true; p.UchCdSet.Set("7"); }, {"1/1", "3/2"}, {"1/1", "3/2"}},
      {"payment", [](TReportPrm& p) { p.IsPrmTpPayChecked = true; p.TppIdSet.Set("2"); }, {"2/4"}, {"2/4"}},
      {"age on the date", [](TReportPrm& p) { p.IsPrsAgeChecked = true; p.PrsAgeBeg = 0; p.PrsAgeEnd = 1; },
       {"2/4", "2/3"}, {"2/4", "2/3"}},
      {"age on a fixed date",
       [](TReportPrm& p) {
         // On 01.01.2000 patient 1, born 01.05.1980, is 19; patient 3 is already 50 and patient 2
         // is not yet born.
         p.IsPrsAgeChecked = true; p.PrsAgeBeg = 19; p.PrsAgeEnd = 20;
         p.IsPrmDtCalcAge = true; p.DtCalcAge = DateToPrm(QDate(2000, 1, 1));
       },
       {"1/1", "1/3"}, {"1/1", "1/3"}},
      {"diagnosis", [](TReportPrm& p) { p.IsPrmDSBegDSEndChecked = true; p.DSUnCdBeg.Set("I10"); p.DSUnCdEnd.Set("I109"); },
       {"1/1", "1/3"}, {"1/1", "1/3"}},
      {"diagnosis with a quote",
       [](TReportPrm& p) { p.IsPrmDSBegDSEndChecked = true; p.DSUnCdBeg.Set("I1'"); p.DSUnCdEnd.Set("I109"); },
       {"1/1", "1/3"}, {"1/1", "1/3"}},
      {"special cases", [](TReportPrm& p) { p.PrmSpcOccurSetChecked = true; p.SpcOccurIdSet.Set("4"); },
       {"2/4", "3/2", "1/3"}, {"2/4", "3/2", "1/3"}},
      {"sex", [](TReportPrm& p) { p.IsPrmPrsSexChecked = true; p.PrsSex.Set("Ж"); }, {"2/4", "2/3"}, {"2/4", "2/3"}},
      {"departments", [](TReportPrm& p) { p.IsPrmPodrChecked = true; p.PodrIdSet.Set("5"); },
       {"1/1", "3/2", "1/3"}, {"1/1", "3/2", "1/3"}},
      {"area", [](TReportPrm& p) { p.IsPrmRaionChecked = true; p.RgnCd.Set("77"); p.RaionId = 12; }, {"1/1", "1/3"},
       {"1/1", "1/3"}},
      {"area -1", [](TReportPrm& p) { p.IsPrmRaionChecked = true; p.RgnCd.Set("77"); p.RaionId = -1; }, all, all},
      {"visit goals", [](TReportPrm& p) { p.PrmVisGlSetChecked = true; p.VisGlIdSet.Set("2"); }, {"2/4", "2/3", "3/2"},
       {"2/4", "2/3", "3/2"}},
      // Only the extended list knows the next four.
      {"disease character", [](TReportPrm& p) { p.IsPrmDSCharChecked = true; p.DSChCdSet.Set("3"); }, all,
       {"1/1", "3/2", "2/3"}},
      {"insurer", [](TReportPrm& p) { p.IsInsCmpChecked = true; p.InsCmpIdSet.Set("8"); }, all, {"3/2"}},
      {"place of work", [](TReportPrm& p) { p.IsJobChecked = true; p.JobIdSet.Set("9"); }, all, {"1/1", "1/3"}},
      {"country with a quote", [](TReportPrm& p) { p.PrmRCCWChecked = true; p.RCCWCdSet.Set("A'B"); }, all, {"2/4", "2/3"}},
      {"country -1", [](TReportPrm& p) { p.PrmRCCWChecked = true; p.RCCWCdSet.Set("-1"); }, all, all},
  };
  // Holds the March period alone; restoring it before each run keeps a filter of one case out of
  // the next.
  const TReportPrm base = Prm;
  for (const TPrsLstCase& c : cases) {
    for (int slot : {29, 30}) {
      Prm = base;
      c.Set(Prm);
      const TRepRecordedLink* link = Run(slot, slot == 29 ? "PrsLst.fr3" : "PrsLstUsl.fr3");
      ASSERT_NE(link, nullptr) << c.Name << ' ' << slot;
      // For a filter that only the extended list knows, Plain holds all rows, so the test also
      // proves that slot 29 ignores it.
      EXPECT_EQ(Keys(link), slot == 29 ? c.Plain : c.Ext) << c.Name << ' ' << slot;
    }
  }
}

TEST_F(RepPrsLst, RowsAreCompletedBySourceKind) {
  const TRepRecordedLink* link = Run(29, "PrsLst.fr3");
  ASSERT_NE(link, nullptr);
  // QTY of 1/1 is the sum of count times quantity over its visits: 1 x 1 for visit 10 plus 2 x 1.5
  // for visit 11 gives 4. For course 3/2 it is the 10 days of PRSCS_DAY_CNT. Diagnosis codes are
  // stored without a point and shown with one after the third character, so J069 becomes J06.9 and
  // I10 stays. A visit row lists its dates, a course or case its start and end. The result of case
  // 2/3 comes from its closing visit 31; case 1/3 has no closing visit, so its result is empty.
  struct { const char* Key; const char* Field; const char* Value; } expect[] = {
      {"1/1", "DSUN_CD_LST", "I10, J06.9"}, {"1/1", "VIS_DT_LST", "05.03.2024; 12.03.2024"},
      {"1/1", "RSLTOBR_ID_LST", "301, 302"}, {"1/1", "PRS_AGE", "43"}, {"1/1", "QTY", "4"},
      {"2/4", "DSUN_CD_LST", ""}, {"2/4", "VIS_DT_LST", "10.03.2024"}, {"2/4", "PRS_AGE", "0"},
      {"3/2", "DSUN_CD_LST", "K29.7"}, {"3/2", "VIS_DT_LST", "01.03.2024 - 10.03.2024"},
      {"3/2", "RSLTOBR_ID_LST", "5"}, {"3/2", "PRS_AGE", "74"}, {"3/2", "QTY", "10"},
      {"2/3", "RSLTOBR_ID_LST", "7"}, {"2/3", "DSUN_CD_LST", "Z00.0"}, {"2/3", "PRS_AGE", "0"},
      {"2/3", "VIS_DT_LST", "10.03.2024 - 20.03.2024"}, {"1/3", "RSLTOBR_ID_LST", ""},
  };
  for (const auto& e : expect) EXPECT_EQ(At(link, e.Key, e.Field), QString::fromUtf8(e.Value)) << e.Key << ' ' << e.Field;
  EXPECT_TRUE(At(link, "1/1", "PRS_DESCR").contains(QStringLiteral("Иванов"))) << At(link, "1/1", "PRS_DESCR").toStdString();
  // The first row belongs to Иванов, so this also holds the row order at its start.
  EXPECT_EQ(Texts(link, "PRS_SURNAME").first(), QStringLiteral("Иванов"));
  EXPECT_EQ(Var("RepTitle"), QStringLiteral("Список пациентов за период: 01.03.2024 - 31.03.2024"));
  // Without the period the title changes as well as the rows.
  Prm.IsPrmDtChecked = false;
  Run(29, "PrsLst.fr3");
  EXPECT_EQ(Var("RepTitle"), QStringLiteral("Список пациентов полный"));
}

// Visits at any hour of the period's last day are in both lists, each day
// printed once; 00:00 of the next day is not. The district, insurer and
// place-of-work filters take what holds on the visit's day, also at 10:00
// of a district's or job's last day.
TEST_F(RepPrsLst, TimedVisitsCountByTheirDay) {
  QStringList sql;
  // Each entry gives the visit, patient, time and service. Visit 42 would appear as 3/4 if
  // midnight of 1 April were counted, and visit 43 appears as 1/4 on the last day of the district
  // attachment.
  const char* visits[][4] = {{"40", "3", "31.03.2024 10:00:00", "1"}, {"41", "3", "31.03.2024 14:00:00", "1"},
                             {"42", "3", "01.04.2024 00:00:00", "4"}, {"43", "1", "08.03.2024 10:00:00", "4"}};
  for (const auto& v : visits)
    sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, PODR_ID) VALUES (%1, %2, '%3', 1, 5)")
               .arg(QLatin1String(v[0]), QLatin1String(v[1]), QLatin1String(v[2]))
        << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY) VALUES (%1, %1, "
                          "%2, 1, 1, 1)")
               .arg(QLatin1String(v[0]), QLatin1String(v[3]));
  // Ends the job on the day of visit 43, whose time of 10:00 is later than the midnight that the
  // bare end date stands for.
  sql << "UPDATE PERSSOCST SET PRSSCST_DT_END = '08.03.2024' WHERE PRSSCST_ID = 1";
  ExecCommitted(sql);
  // Against the untimed data only 3/1 and 1/4 are new; 3/4 must be absent.
  const std::set<QString> all = {"1/1", "2/4", "3/2", "2/3", "1/3", "3/1", "1/4"};
  for (int slot : {29, 30}) {
    const TRepRecordedLink* link = Run(slot, slot == 29 ? "PrsLst.fr3" : "PrsLstUsl.fr3");
    ASSERT_NE(link, nullptr) << slot;
    EXPECT_EQ(Keys(link), all) << slot;
    if (slot == 29) {
      // Visits 40 and 41 are on the same day at 10:00 and 14:00, and the list shows that day once
      // and without a time.
      EXPECT_EQ(At(link, "3/1", "VIS_DT_LST"), "31.03.2024");
    }
  }
  const TReportPrm base = Prm;
  // The two filters treat case 1/3 (01.03 to 15.03) differently, although both the attachment and
  // the job end on 08.03: it is out for the district and stays in for the place of work. Visit 43
  // passes both, because its day is still covered.
  const std::vector<TPrsLstCase> cases = {
      {"districts", [](TReportPrm& p) { p.PrmUchSetChecked = true; p.UchCdSet.Set("7"); }, {"1/1", "3/2", "3/1", "1/4"},
       {"1/1", "3/2", "3/1", "1/4"}},
      {"insurer", [](TReportPrm& p) { p.IsInsCmpChecked = true; p.InsCmpIdSet.Set("8"); }, all, {"3/2", "3/1"}},
      {"place of work", [](TReportPrm& p) { p.IsJobChecked = true; p.JobIdSet.Set("9"); }, all, {"1/1", "1/3", "1/4"}},
  };
  for (const TPrsLstCase& c : cases)
    for (int slot : {29, 30}) {
      Prm = base;
      c.Set(Prm);
      const TRepRecordedLink* link = Run(slot, slot == 29 ? "PrsLst.fr3" : "PrsLstUsl.fr3");
      ASSERT_NE(link, nullptr) << c.Name << ' ' << slot;
      EXPECT_EQ(Keys(link), slot == 29 ? c.Plain : c.Ext) << c.Name << ' ' << slot;
    }
}

// The extra columns are checked on patient 1, who has visits, a case and two phones, and on
// patient 3, whose only service in the period is the course.
TEST_F(RepPrsLst, TheExtendedListAddsPhonesAndOtherServices) {
  const TRepRecordedLink* link = Run(30, "PrsLstUsl.fr3");
  ASSERT_NE(link, nullptr);
  const QString descr = At(link, "1/1", "PRS_DESCR");
  EXPECT_TRUE(descr.endsWith(QStringLiteral(", 111, 222"))) << descr.toStdString();
  // Both rows are of the same patient, so their descriptions must begin alike.
  EXPECT_TRUE(descr.startsWith(At(link, "1/3", "PRS_DESCR").left(10)));
  // The case's own visit and the case give S01 twice; the row's own service is left out.
  EXPECT_EQ(At(link, "1/1", "USL_CDE_SET"), "S01, S01");
  // Visits 10 and 11 give A01 once, and the open course 21 adds no K01.
  EXPECT_EQ(At(link, "1/3", "USL_CDE_SET"), "A01");
  // The other visit of patient 3 is in 2023, so within the period nothing is left to name.
  EXPECT_EQ(At(link, "3/2", "USL_CDE_SET"), "");
  // Compared as a list, this shows five rows with none repeated, in order of service code; S01 is
  // there for the two cases of different patients.
  EXPECT_EQ(Texts(link, "USL_CDE"), (QStringList{"A01", "A02", "K01", "S01", "S01"}));
  EXPECT_EQ(Var("RepTitle"), QStringLiteral("Список пациентов по услуге за период: 01.03.2024 - 31.03.2024"));
  // The name of the place of work is read with its filter on.
  Prm.IsJobChecked = true;
  Prm.JobIdSet.Set("9");
  link = Run(30, "PrsLstUsl.fr3");
  EXPECT_EQ(At(link, "1/1", "JOB_NAME_JOIN"), QStringLiteral("Завод"));
}

TEST_F(RepPrsLst, TheDescriptionNamesEveryFilter) {
  Prm.IsPrmUslChecked = true;
  // The ids are given as 4,1 but the description must name A01 before A02, so the names do not
  // follow the order of the list.
  Prm.UslIdSet.Set("4,1");
  Prm.IsPrmTpPayChecked = true;
  // The value -1 stands for all and is described as Все, unlike a filter that is switched off,
  // which has its own text.
  Prm.TppIdSet.Set("-1");
  Prm.IsPrsAgeChecked = true;
  Prm.PrsAgeBeg = 1;
  Prm.PrsAgeEnd = 90;
  Prm.IsPrmDSBegDSEndChecked = true;
  Prm.DSUnCdBeg.Set("A000");
  Prm.DSUnCdEnd.Set("Z999");
  Prm.IsPrmPrsSexChecked = true;
  Prm.PrsSex.Set("М");
  Run(29, "PrsLst.fr3");
  const QStringList lines = Var("RepPrmDescr").split("\r\n");
  // Stops the test before the indexing below if lines are missing.
  ASSERT_EQ(lines.size(), 10);
  EXPECT_EQ(lines[0], QStringLiteral("Услуга: A01 Прием; A02 Осмотр"));
  EXPECT_EQ(lines[1], QStringLiteral("Вид оплаты: Все"));
  EXPECT_EQ(lines[2], QStringLiteral("Врач / средний медперсонал: Значение не выбрано"));
  EXPECT_EQ(lines[4], QStringLiteral("Участки: Значение не выбрано"));
  EXPECT_EQ(lines[5], QStringLiteral("Возраст: 1 - 90"));
  // The bounds are entered without a point and shown with it, as in the rows.
  EXPECT_EQ(lines[7], QStringLiteral("Диагноз: A00.0 - Z99.9"));
  EXPECT_EQ(lines[8], QStringLiteral("Пол: М"));
  EXPECT_EQ(lines[9], QStringLiteral("Цель посещения: Не задано"));
  EXPECT_TRUE(PageText().contains(QStringLiteral("Услуга: A01 Прием; A02 Осмотр")));
  Run(30, "PrsLstUsl.fr3");
  const QStringList ext = Var("RepPrmDescr").split("\r\n");
  // The eight lines of the plain list, then the six of the extended one.
  ASSERT_EQ(ext.size(), 14) << ext.join("|").toStdString();
  // The extended list puts its own filter here, so the line for sex moves from index 8 to 9.
  EXPECT_EQ(ext[8], QStringLiteral("Характер заболевания: Значение не выбрано"));
  EXPECT_EQ(ext[9], QStringLiteral("Пол: М"));
  EXPECT_EQ(ext[12], QStringLiteral("Место работы: Не задано"));
  EXPECT_EQ(ext[13], QStringLiteral("Страна: Не задано"));
}

TEST_F(RepPrsLst, BadInputFailuresAndCancel) {
  const TReportPrm base = Prm;
  // Message is null where only some message is required and its wording is left open.
  struct { const char* Name; std::function<void(TReportPrm&)> Set; int Slot; const char* Message; } cases[] = {
      {"malformed list", [](TReportPrm& p) { p.IsPrmUslChecked = true; p.UslIdSet.Set("1,x"); }, 29, nullptr},
      {"region code", [](TReportPrm& p) { p.IsPrmRaionChecked = true; p.RgnCd.Set("7'"); p.RaionId = 1; }, 30,
       "Код региона должен состоять из двух цифр"},
  };
  for (const auto& c : cases) {
    Prm = base;
    c.Set(Prm);
    // Emptied first, so a preview found below can only come from this run.
    Shown.clear();
    EXPECT_EQ(Run(c.Slot, c.Slot == 29 ? "PrsLst.fr3" : "PrsLstUsl.fr3", false), nullptr) << c.Name;
    EXPECT_TRUE(Shown.empty()) << c.Name;
    // Must hold before last() is called, which needs a list that is not empty.
    ASSERT_FALSE(Errors.Messages.isEmpty()) << c.Name;
    if (c.Message) { EXPECT_EQ(Errors.Messages.last(), QString::fromUtf8(c.Message)) << c.Name; }
  }
  // Cancelled during the completion of the rows.
  Prm = base;
  {
    // Lives only inside this block, so the run after it is not cancelled. The count of 1 proves
    // that the cancel was really pressed during the run; without it a run that failed for another
    // reason could look the same.
    const TCancelRow row("plugins/userreports/reports/RepPrsLst.cpp", "TRepPrsLst");
    Run(30, "PrsLstUsl.fr3", false);
    EXPECT_EQ(row.Clicks(), 1);
  }
  EXPECT_TRUE(Shown.empty());
  EXPECT_EQ(Errors.Messages, QStringList{QStringLiteral("Процесс прерван пользователем!")});
  // A failing statement: the host's message, no preview.
  ExecCommitted({"DROP TRIGGER PERSCURS_OSSIDPRD", "ALTER TABLE PERSCURS DROP PRSCS_NMB"});
  // The parameters are back to the plain period, so the dropped column is the only cause of the
  // failure. Since PERSCURS stays without that column, this step has to come last in the test.
  Run(29, "PrsLst.fr3", false);
  EXPECT_TRUE(Shown.empty());
  EXPECT_EQ(Errors.Messages.size(), 1);
}

// The look-ups run once for all rows give the rows of the row-by-row form,
// on generated visits (some without diagnosis, result or payment type),
// cases and courses, for both lists, with and without the diagnosis range.
TEST_F(RepPrsLst, BulkCompletionEqualsTheRowByRowForm) {
  QStringList sql;
  // Gives the bare SQL word NULL or the text as passed, so a string value must bring its own
  // quotes.
  auto orNull = [](bool isNull, const QString& v) { return isNull ? QStringLiteral("NULL") : v; };
  // Patients 100 to 159; the remainder by 70 gives ages from 0 to 69 on 10.03.2024, and only every
  // third has a home phone. The single arg call fills %1, and the call with two texts then takes
  // %2 and %3.
  for (int i = 100; i < 160; ++i)
    sql << QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE, PRS_PHONE_HOME) VALUES (%1, "
                          "'%2', 0, 0, %3)")
               .arg(i)
               .arg(QDate(2024, 3, 10).addYears(-(i % 70)).toString("dd.MM.yyyy"), orNull(i % 3 != 0, QStringLiteral("'55%1'").arg(i)))
        << QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES "
                          "(%1, %1, 'Ф%1', 'Имя', 'М', '01.01.2000')").arg(i);
  // The visits run from 20.02 to 04.04, so some fall on either side of March. For i = 1000 the
  // patient is 100 + 7000 % 60 = 140, the day 20.02 plus 10, which is 01.03.2024, and the result
  // is NULL since 1000 divides by 4. As 7 and 60 share no divisor, any 60 visits in a row reach
  // all the patients. Every ninth visit belongs to a case, closed or not by the parity of i.
  for (int i = 1000; i < 1400; ++i) {
    const int prs = 100 + (i * 7) % 60;
    sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, RSLTOBR_ID) VALUES (%1, %2, '%3', %4)")
               .arg(i).arg(prs)
               .arg(QDate(2024, 2, 20).addDays(i % 45).toString("dd.MM.yyyy"), orNull(i % 4 == 0, QString::number(i % 5)))
        << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY, PRSSL_ID, "
                          "PRSSL_CLOSED) VALUES (%1, %1, %2, %3, 1, 1, %4, %5)")
               .arg(i).arg(i % 3 == 0 ? 4 : 1)
               .arg(orNull(i % 11 == 0, QString::number(1 + i % 2)), orNull(i % 9 != 0, QString::number(2000 + i % 30)))
               .arg(i % 2);
    // Every fifth visit has no diagnosis and drops out once the diagnosis range is on; the codes
    // given here (J069, I10, I11, I12) all lie inside that range.
    if (i % 5 != 0)
      sql << QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD) VALUES (%1, %1, %2, '%3', 1)")
                 .arg(i).arg(prs).arg(i % 2 == 0 ? QStringLiteral("J069") : QStringLiteral("I1%1").arg(i % 3));
  }
  // A case and a course share each number from 2000 to 2029 but mostly belong to different
  // patients, so a look-up by number that confused the two sources would change the rows. All of
  // them end in March, and the courses get no diagnosis.
  for (int i = 2000; i < 2030; ++i)
    sql << QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, PRSSL_DT_BEG, PRSSL_DT_END, DSUN_CD) "
                          "VALUES (%1, %2, 3, 1, '%3', '%4', 'I10')")
               .arg(i).arg(100 + i % 60)
               .arg(QDate(2024, 3, 1).addDays(i % 20).toString("dd.MM.yyyy"), QDate(2024, 3, 5).addDays(i % 20).toString("dd.MM.yyyy"))
        << QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_NMB, PRSCS_DT_BEG, PRSCS_DT_END, "
                          "PRSCS_DAY_CNT) VALUES (%1, %2, 2, 1, 1, '%3', '%4', 3)")
               .arg(i).arg(100 + (i * 3) % 60)
               .arg(QDate(2024, 3, 1).addDays(i % 20).toString("dd.MM.yyyy"), QDate(2024, 3, 3).addDays(i % 20).toString("dd.MM.yyyy"));
  ExecCommitted(sql);
  // Turns each row into one text of all its fields, so any differing column shows up. A null data
  // set gives an empty list.
  auto rows = [](TDataSet* ds) {
    QStringList out;
    if (!ds) return out;
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QStringList row;
      for (int i = 0; i < ds->FieldCount(); ++i) row << ds->Field(i)->AsString();
      out << row.join('|');
    }
    // Sorted because only the content of the two forms is compared, not their row order.
    out.sort();
    return out;
  };
  for (bool ds : {false, true}) {
    // Only the flag differs between the two passes; the bounds are the same in both.
    Prm.IsPrmDSBegDSEndChecked = ds;
    Prm.DSUnCdBeg.Set("I10");
    Prm.DSUnCdEnd.Set("J99");
    for (bool ext : {false, true}) {
      // Both objects read the same Prm, and both live until the end of the pass, while their data
      // sets are being read. The extended list is held and deleted through the base type, which
      // needs a virtual destructor there.
      std::unique_ptr<TRepPrsLst> bulk(ext ? new TRepPrsLstUsl(DtMdObj(), &Prm) : new TRepPrsLst(DtMdObj(), &Prm));
      std::unique_ptr<TRepPrsLst> perRow(ext ? new TRepPrsLstUsl(DtMdObj(), &Prm) : new TRepPrsLst(DtMdObj(), &Prm));
      // Has to be set before BuildDataSet, which does the completion.
      perRow->PerRow = true;
      const QStringList a = rows(bulk->BuildDataSet()), b = rows(perRow->BuildDataSet());
      // Guards the comparison below, since two empty results would also be equal.
      EXPECT_GT(a.size(), 50) << ds << ext;
      EXPECT_EQ(a, b) << ds << ext;
    }
  }
}
