// bench_stdreports: the standard reports against the bare statements of the
// same figures. Stage "f12": form 12 over a year of visit services
// (TRepF12.CalcDataSet: 45 statements, every returned code mapped to its
// rows) against its statements run bare in the same run (grouped on the
// server, the rows only fetched); prints both, their ratio (target: within
// 2x) and checks that row 1.0 of each disease table equals the bare total.
// Stage "f039": form 039/у-02 by doctor (GetVisDoctDS) over a year of visit
// services of 300 doctor-specialty pairs against one bare grouped statement
// of the same conditional distinct counts; the ratio (target: within 3x) and
// the check that every figure is equal.
// Stage "noz": the cost of nosologies (GetNozCostDS) over 12 registry
// periods of 100,000 registry rows each against one bare statement grouped
// by class row with conditional counts and sums; the ratio (target: within
// 3x) and the check that the figures are equal.
// Stage "f57": form 57 (TRepF57.BuildDataSet: six statements, the other
// diagnosis looked up per counted code) over 300,000 visits and 10,000
// courses against its two source statements and one read of all other
// diagnoses (target: within 3x); the look-ups' own time is shown apart.
// Stage "regforms": the five form 14-MED sections and the four FMPP reports
// over 600,000 registry rows of 60,000 patients, each against its own
// statements fetched to their end in the same run (target: within 1.5x).
// Stage "ossidlst": the compressed service lists R11 and R12 over 100,000
// registry rows of 400 services in 12 items against one grouped statement
// of the same rows by service and column group (target: within 3x).
// Stage "district": the district list with the department's cards
// (BuildPrsLstUch) and the district passport (BuildPaspUch) of a district of
// 5,000 patients among 100,000, with addresses, policies, cards and visits,
// each against one set-based statement of the same rows and columns (target:
// within 3x); the per-row reading of the look-ups is timed beside them.
// Stage "provsn": the out-patient provision table (10 REPPRM lines, five
// kinds each) over a year of visit services against its own statements run
// bare in the same run (target: within 3x), the figures checked against
// them; "provsn-ref" also times the described form (a policy look-up per
// grouped row) and checks its figures.
// Arguments: the reference script (found by itself when empty or absent),
// the rounds (3), the visit services (1000000), the patients (150000), the
// stage (f12, f039, noz, f57, regforms, ossidlst, district, provsn, provsn-ref; all when absent).
#include "BenchDb.h"
#include "BenchStat.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMVantrel.h"
#include "DMRep201.h"
#include "DTools2Sql.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "RepF12.h"
#include "RepF12Rows.h"
#include "RepF57.h"
#include "PlugInPrm.h"
#include "RepF14Med.h"
#include "RepFMPP.h"
#include "RepOssid11.h"
#include "RepProvsnMedAssist.h"
#include "IBSQL.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {
// The common table expression of the numbers 1 to 1000000 as table k (the
// recursion is held below its limit of 1024).
QString StdBenchNumbers(const char* k) {
  // R holds 0 to 999 and the cross join turns each pair into A.N * 1000 + B.N + 1, so (0, 0) gives
  // 1 and (999, 999) gives 1000000. A filter I <= n with a larger n therefore yields no more than
  // a million rows. The text ends after the table expression, so the caller appends its own SELECT
  // or, after a comma, a further named table.
  return QStringLiteral(
             "WITH RECURSIVE R (N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM R WHERE N < 999), "
             "%1 (I) AS (SELECT A.N * 1000 + B.N + 1 FROM R A CROSS JOIN R B) ")
      .arg(QLatin1String(k));
}

// A query on the read transaction of d.
void StdBenchReadOn(TIBQuery& q, TDtMdObj& d) {
  // The fills write through IBTrWrite, while the bare statements read through IBTrRead. That is
  // why a fill has to commit before anything is timed.
  q.SetDatabase(d.Database());
  q.SetTransaction(d.IBTrRead());
}

// Opens q, reads every row and closes it; the rows read.
int StdBenchReadAll(TIBQuery& q) {
  // The server may hand over the first rows before it has worked out the rest, so timing Open
  // alone would measure too little. Walking to Eof puts the whole execution and the transfer of
  // the rows into the caller's time.
  q.Open();
  int n = 0;
  for (q.First(); !q.Eof(); q.Next()) ++n;
  q.Close();
  return n;
}

// The fill of a stage on d, timed in seconds; false after the failure was
// printed.
bool StdBenchFill(const char* stage, TDtMdObj& d, const std::function<void(TDtMdObj&)>& fill, double& seconds) {
  // The time covers the commit as well, since the fills commit as their last step. On failure
  // seconds keeps the value it had, and the caller ends the stage with code 1 instead of timing a
  // half-filled database.
  QElapsedTimer t;
  t.start();
  try {
    fill(d);
  } catch (const std::exception& e) {
    std::printf("%s: the fill failed: %s\n", stage, e.what());
    return false;
  }
  seconds = t.elapsed() / 1000.0;
  return true;
}

// The medians of both timings, their ratio against the target and the check.
void StdBenchSummary(const char* calcName, const char* bareName, const std::vector<double>& calc,
                     const std::vector<double>& bare, int target, const char* checkText, bool checked) {
  // Medians keep one slow round, for example the first one on a cold cache, from deciding the
  // ratio. With rounds of 900, 400 and 420 ms the figure used is 420.
  const double c = Median(calc), b = Median(bare);
  std::printf("  %-27s%8.0f ms\n", (std::string(calcName) + " (median)").c_str(), c);
  std::printf("  %-27s%8.0f ms\n", (std::string(bareName) + " (median)").c_str(), b);
  // The timers count whole milliseconds, so a very fast bare run can be 0; the ratio is then
  // printed as 0.00 instead of dividing by zero. The target is only printed here: whoever calls
  // this decides whether a missed ratio affects the return code.
  std::printf("  %-27s%8.2f x (target: within %dx)\n", "ratio", b > 0 ? c / b : 0.0, target);
  std::printf("  %s: %s\n", checkText, checked ? "yes" : "NO");
}

// Visits of a year with one service each, a second diagnosis on every fifth,
// the codes drawn from a small list of diseases and factors, and dispensary
// records begun at every 25th visit.
void FillF12(TDtMdObj& obj, int services, int patients) {
  // All rows of the stage go into one transaction. If a statement throws, Commit is not reached
  // and StdBenchFill reports the failure.
  obj.IBTrWrite()->StartTransaction();
  TIBSQL s;
  s.SetTransaction(obj.IBTrWrite());
  const QString numbers = StdBenchNumbers("K");
  BenchExec(s, "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (1, '720001', 'Поликлиника', 1)");
  BenchExec(s, "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD) VALUES (7, 'A01', 'Прием', 3)");
  // The birth dates spread over 32000 days, about 87 years, from 1937. 7919 shares no factor with
  // 32000, so the first 32000 patients get 32000 different dates and all age groups are filled
  // evenly.
  BenchExec(s, QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) ") + numbers +
                   QStringLiteral("SELECT I, CAST('01.01.1937' AS DATE) + MOD(I * 7919, 32000) FROM K WHERE I <= %1")
                       .arg(patients));
  // One history row per patient, with the patient's own number as its id. Odd and even numbers
  // alternate the sex, so both sexes are equally large.
  BenchExec(s, QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) ") +
                   numbers +
                   QStringLiteral("SELECT I, I, 'П', IIF(MOD(I, 2) = 0, 'М', 'Ж'), CAST('01.01.2000' AS DATE) FROM K "
                                  "WHERE I <= %1")
                       .arg(patients));
  BenchExec(s, QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) ") + numbers +
                   QStringLiteral("SELECT I, 1, MOD(I * 31, %2) + 1, CAST('01.01.2024 08:00' AS TIMESTAMP) + "
                                  "MOD(I, 366) + MOD(I, 600) / 1440.0 FROM K WHERE I <= %1")
                       .arg(services)
                       .arg(patients));
  BenchExec(s, QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) ") + numbers +
                   QStringLiteral("SELECT I, I, 7 FROM K WHERE I <= %1").arg(services));
  BenchExec(s, QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSCH_CD) ") + numbers +
                   QStringLiteral("SELECT I, I, MOD(I * 31, %2) + 1, DECODE(MOD(I, 10), 0, 'J06', 1, 'I10', 2, 'E113', "
                                  "3, 'K29', 4, 'Z00', 5, 'M54', 6, 'J20', 7, 'N39', 8, 'H52', 'L30'), "
                                  "IIF(MOD(I, 7) = 0, NULL, MOD(I, 3) + 1) FROM K WHERE I <= %1")
                       .arg(services)
                       .arg(patients));
  // The ids continue after the first block: I = 5 gives services + 1, I = 10 gives services + 2,
  // so none collides. Multiples of 5 have J06 or M54 as their first diagnosis, hence I11 is a
  // second, different code of the same service.
  BenchExec(s, QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSCH_CD) ") + numbers +
                   QStringLiteral("SELECT %1 + I / 5, I, MOD(I * 31, %2) + 1, 'I11', 2 FROM K WHERE (I <= %1) AND "
                                  "(MOD(I, 5) = 0)")
                       .arg(services)
                       .arg(patients));
  // VISDS_ID_BEG is I, the id of the first diagnosis of visit I, and the patient formula is that
  // of the visit. Changing either formula would tie a dispensary record to another patient's
  // diagnosis.
  BenchExec(s, QStringLiteral("INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) ") + numbers +
                   QStringLiteral("SELECT I, MOD(I * 31, %2) + 1, I FROM K WHERE (I <= %1) AND (MOD(I, 25) = 0)")
                       .arg(services)
                       .arg(patients));
  // The calculation and the bare statements read in another transaction, and Firebird shows a
  // transaction no uncommitted rows of others.
  obj.IBTrWrite()->Commit();
}

// The statements run bare; the rows of the first step of each group, whose
// codes lie in row 1.0, are summed for the check.
double TimeBare(TDtMdObj& d, const QStringList& sqls, std::vector<int>& totals) {
  // The statements are the ones the build has just run, in their original order. The order
  // matters, since the group of a statement is worked out from its index alone.
  TIBQuery q(nullptr);
  StdBenchReadOn(q, d);
  // One total per disease table, five groups of nine statements. The list may hold at most 45
  // statements: a 46th would have index 45 and address a sixth total.
  totals.assign(5, 0);
  // The first row of the form stands for all diseases of a table. Its Holds test is applied to the
  // bare codes, so the check and the form use the same definition of the row.
  const TF12Row& total = F12Rows().front();
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < sqls.size(); ++i) {
    q.Close();
    q.SetSQL(sqls[i]);
    q.Open();
    // Indexes 0, 9, 18, 27 and 36 are the first steps and feed totals 0 to 4 through i / 9. The
    // other statements are still read to their end, because their time belongs to the comparison.
    // Each returned row with a matching code adds one.
    const bool first = i % 9 == 0;
    for (q.First(); !q.Eof(); q.Next())
      if (first && total.Holds(VarToStr(q.FieldValue(QStringLiteral("DSUN_CD"))))) ++totals[size_t(i / 9)];
    q.Close();
  }
  return double(t.elapsed());
}
// Institution 2: visits of a year, one service each, the staff sets 1 to
// 300 in turn (each with its one main doctor-specialty pair: 150 doctors,
// two specialties each) and, by each round of 300 visits, departments 1 to
// 3 (the third outside the polyclinic), goals 1 to 3, payment types 1 to 4,
// every fifth round home services, every seventh a contract annex, every
// eleventh a case of payment type 1.
void FillF039(TDtMdObj& obj, int services, int patients) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL s;
  s.SetTransaction(obj.IBTrWrite());
  const QString numbers = StdBenchNumbers("K");
  // Added to the ids of patients, cases, visits and services, so that the stages can share one
  // database. The small tables of doctors, specialties and staff sets keep ids from 1.
  const int base = 2000000;  // above the ids of the other stage
  BenchExec(s, "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (2, '720002', 'Поликлиника 2', 1)");
  // TimeBare039 repeats these values as literals: departments 1 and 2, home service 8, disease
  // goal 1 and payment types 1 to 4. A value changed here has to be changed there too, or the
  // figures stop matching. The rows must also exist before RunF039 loads its settings.
  for (const char* sql : {
           "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (2, 'PODR_ID_POLIKL_SET', '1, 2')",
           "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (2, 'USL_CD_HOME_SET', '8')",
           "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'VISGL_CD_ZABOL_SET', '1')",
           "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')",
           "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_BUDGET', '2')",
           "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_PAY', '3')",
           "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_DMS', '4')",
           "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (1, 27, 'Терапия')",
           "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (2, 76, 'Хирургия')",
       })
    BenchExec(s, QString::fromUtf8(sql));
  // The code is the doctor's number padded to six digits, for example 000012 for doctor 12.
  // RunF039 turns the code in the report's text back into the number with toInt, which needs code
  // and id to stay equal in value.
  BenchExec(s, QStringLiteral("INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) ") + numbers +
                   QStringLiteral("SELECT I, LPAD(I, 6, '0'), 'Врач' || I, 'Имя', 'Отчество' FROM K WHERE I <= 150"));
  // Integer division puts pairs 1 and 2 on doctor 1, 3 and 4 on doctor 2, up to 299 and 300 on
  // doctor 150. The odd pair gets specialty 2 and the even one specialty 1, so the 300
  // combinations are all different.
  BenchExec(s, QStringLiteral("INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) ") + numbers +
                   QStringLiteral("SELECT I, (I + 1) / 2, MOD(I, 2) + 1 FROM K WHERE I <= 300"));
  // Each staff set has one row, marked as main. The bare statement joins on DOCTSPC_MAIN = 1, so a
  // visit meets exactly one doctor and specialty.
  BenchExec(s, QStringLiteral("INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) ") + numbers +
                   QStringLiteral("SELECT I, I, 1 FROM K WHERE I <= 300"));
  // The category runs through 0, 1 and 2; only the value 2 is counted, in the second column of the
  // bare statement.
  BenchExec(s, QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, CTGNAS_ID) ") + numbers +
                   QStringLiteral("SELECT %1 + I, CAST('01.01.1937' AS DATE) + MOD(I * 7919, 32000), MOD(I, 3) FROM K "
                                  "WHERE I <= %2")
                       .arg(base)
                       .arg(patients));
  BenchExec(s, QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, TPP_CD) ") + numbers +
                   QStringLiteral("SELECT %1 + I, %1 + MOD(I * 31, %2) + 1, 1 FROM K WHERE (I <= %3) AND (MOD(I / 300, 11) = 0)")
                       .arg(base)
                       .arg(patients)
                       .arg(services));
  // I / 300 is the round, and department and goal use the same expression of it. Departments 1 and
  // 2, which the report counts, thus carry goals 1 (disease) and 2 (other), while goal 3 falls
  // entirely into the department left out. Within a round MOD(I, 300) + 1 walks through all staff
  // sets.
  BenchExec(s, QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PODR_ID, PRS_CD, VIS_DT, VISGL_CD, MDPRSSET_ID) ") +
                   numbers +
                   QStringLiteral("SELECT %1 + I, 2, MOD(I / 300, 3) + 1, %1 + MOD(I * 31, %2) + 1, CAST('01.01.2024 08:00' AS "
                                  "TIMESTAMP) + MOD(I, 366) + MOD(I, 600) / 1440.0, MOD(I / 300, 3) + 1, MOD(I, 300) + 1 "
                                  "FROM K "
                                  "WHERE I <= %3")
                       .arg(base)
                       .arg(patients)
                       .arg(services));
  // Round 105 (visits 31500 to 31799) shows the mix: 105 mod 5 = 0 makes it a home service, 105
  // mod 4 = 1 gives payment type 2, 105 mod 7 = 0 adds the annex and 105 mod 11 = 6 leaves it
  // without a case. Such a visit counts both in the column of type 2 and in the one of paid
  // services.
  BenchExec(s, QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, CNTRCTANNX_ID, PRSSL_ID) ") +
                   numbers +
                   QStringLiteral("SELECT %1 + I, %1 + I, IIF(MOD(I / 300, 5) = 0, 8, 7), MOD(I / 300, 4) + 1, "
                                  "IIF(MOD(I / 300, 7) = 0, 1, NULL), IIF(MOD(I / 300, 11) = 0, %1 + I, NULL) FROM K "
                                  "WHERE I <= %2")
                       .arg(base)
                       .arg(services));
  obj.IBTrWrite()->Commit();
}

// The same figures as one bare grouped statement, written out; its rows by
// "DOCT_ID|MDSPC_ID" with the 19 columns joined.
double TimeBare039(TDtMdObj& d, QMap<QString, QString>& rows) {
  // The age is taken on the day of the visit, so one patient can be counted as 17 in one visit and
  // as 18 in a later one.
  const QString age = QStringLiteral("CALCVISAGE(Prs.PRS_DT_BITH, CAST(V.VIS_DT AS DATE))");
  // NOT IN yields unknown for a NULL, and the outer join leaves USL_CD empty for a visit without a
  // service. The second term keeps such a visit on the polyclinic side, so that this condition and
  // the home condition split the rows without a gap.
  const QString clinic = QStringLiteral("((U.USL_CD NOT IN (8)) OR (U.USL_CD IS NULL))");
  const QString home = QStringLiteral("(U.USL_CD IN (8))");
  const QString dis = QStringLiteral("(V.VISGL_CD IN (1))");
  // The same completion for the goal: a visit without a goal counts as other than disease.
  const QString oth = QStringLiteral("((V.VISGL_CD NOT IN (1)) OR (V.VISGL_CD IS NULL))");
  // CASE without ELSE gives NULL for rows that do not match, and COUNT ignores NULL. DISTINCT on
  // the visit makes a visit with several services count once per column.
  const auto cnt = [](const QString& cond) { return QStringLiteral("COUNT(DISTINCT CASE WHEN %1 THEN V.VISMD_CD END)").arg(cond); };
  // A service is counted by its own payment type only when it has no case, otherwise by the type
  // of the case. The left half asks for an empty PRSSL_ID and the right half needs a joined case,
  // so no service satisfies both.
  const auto pair = [&](const QString& a, const QString& b) { return cnt(a) + QStringLiteral(" + ") + cnt(b); };
  // The order is the contract with RunF039: entry 0 is compared with CNT_02 and entry 18 with
  // CNT_20. An entry moved or added here shifts all later comparisons.
  const QStringList cols{
      cnt(clinic),
      cnt(clinic + " AND (Prs.CTGNAS_ID = 2)"),
      cnt(clinic + " AND (" + age + " BETWEEN 0 AND 17)"),
      cnt(clinic + " AND (" + age + " >= 60)"),
      cnt(clinic + " AND " + dis),
      cnt(clinic + " AND " + dis + " AND (" + age + " BETWEEN 0 AND 17)"),
      cnt(clinic + " AND " + dis + " AND (" + age + " >= 60)"),
      cnt(clinic + " AND " + oth),
      cnt(home),
      cnt(home + " AND " + dis),
      cnt(home + " AND " + dis + " AND (" + age + " BETWEEN 0 AND 17)"),
      cnt(home + " AND " + dis + " AND (" + age + " BETWEEN 0 AND 1)"),
      cnt(home + " AND " + dis + " AND (" + age + " >= 60)"),
      cnt(home + " AND " + oth + " AND (" + age + " BETWEEN 0 AND 17)"),
      cnt(home + " AND " + oth + " AND (" + age + " BETWEEN 0 AND 1)"),
      pair("(U.TPP_CD = 1) AND (U.PRSSL_ID IS NULL)", "(S.TPP_CD = 1)"),
      pair("(U.TPP_CD = 2) AND (U.PRSSL_ID IS NULL)", "(S.TPP_CD = 2)"),
      pair("((U.TPP_CD = 3) OR (U.CNTRCTANNX_ID IS NOT NULL)) AND (U.PRSSL_ID IS NULL)",
           "((S.TPP_CD = 3) OR (S.CNTRCTANNX_ID IS NOT NULL))"),
      cnt("(U.TPP_CD = 4)"),
  };
  // The upper bound is the first day of the next year with a strict comparison, since VIS_DT
  // carries a time: a visit on 31 December at 15:00 would be lost with <= '31.12.2024'.
  const QString sql =
      QStringLiteral("SELECT DS.DOCT_ID, DS.MDSPC_ID, %1 FROM VISITMED V INNER JOIN MEDPERSSETITM I ON ((I.MDPRSSET_ID = "
                     "V.MDPRSSET_ID) AND (I.DOCTSPC_MAIN = 1)) INNER JOIN DOCTSPEC DS ON (DS.DOCTSPC_ID = I.DOCTSPC_ID) "
                     "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = V.PRS_CD) LEFT OUTER JOIN VISITUSL U ON (U.VISMD_CD = "
                     "V.VISMD_CD) LEFT OUTER JOIN PERSSLUCH S ON (S.PRSSL_ID = U.PRSSL_ID) WHERE (V.LPU_ID = 2) AND "
                     "(V.VIS_DT >= '01.01.2024') AND (V.VIS_DT < '01.01.2025') AND (V.PODR_ID IN (1, 2)) GROUP BY "
                     "DS.DOCT_ID, DS.MDSPC_ID")
          .arg(cols.join(QStringLiteral(", ")));
  TIBQuery q(nullptr);
  StdBenchReadOn(q, d);
  QElapsedTimer t;
  t.start();
  q.SetSQL(sql);
  q.Open();
  rows.clear();
  for (q.First(); !q.Eof(); q.Next()) {
    QStringList cells;
    // Columns 0 and 1 are the doctor and the specialty and become the key of the row; the figures
    // start at 2.
    for (int i = 2; i < q.FieldCount(); ++i) cells << VarToStr(q.Field(i)->Value());
    rows.insert(VarToStr(q.Field(0)->Value()) + QLatin1Char('|') + VarToStr(q.Field(1)->Value()), cells.join(QLatin1Char('|')));
  }
  q.Close();
  return double(t.elapsed());
}

// Institution 3: 12 registry periods of 2024 with `perPeriod` rows each:
// in-patient courses of service types 2 and 3, out-patient cases and single
// visits, day-hospital courses and cases, and a service not counted as a
// case; every 20th row of an open case; account kinds 0 to 3.
void FillNoz(TDtMdObj& obj, int perPeriod, int patients) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL s;
  s.SetTransaction(obj.IBTrWrite());
  // The base table is called K0 here, so that each insert below can define its own K on top of it,
  // either unchanged or shifted.
  const QString numbers = StdBenchNumbers("K0");
  BenchExec(s, "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (3, '720003', 'Больница 3', 1)");
  // The settings are written with MATCHING because the stage for form 039 may have left a row for
  // the same key in this database. The service groups 11, 13 and 16, the types 2 and 3 and the
  // flag USL_AS_PRSSL are used as literals in TimeBareNoz and have to agree with it.
  for (const char* sql : {
           "UPDATE OR INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1') MATCHING (LPU_ID, "
           "GLBV_CD)",
           "UPDATE OR INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_STAC', '11') MATCHING "
           "(LPU_ID, GLBV_CD)",
           "UPDATE OR INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_AMBUL', '13') MATCHING "
           "(LPU_ID, GLBV_CD)",
           "UPDATE OR INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_DAYSTAC', '16') MATCHING "
           "(LPU_ID, GLBV_CD)",
           "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USLTP_ID, USL_AS_PRSSL) VALUES (201, 'С02', "
           "'Койко-день 2', 11, 2, 1)",
           "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USLTP_ID, USL_AS_PRSSL) VALUES (202, 'С03', "
           "'Койко-день 3', 11, 3, 1)",
           "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USLTP_ID, USL_AS_PRSSL) VALUES (203, 'А02', "
           "'Прием', 13, 1, 1)",
           "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USLTP_ID, USL_AS_PRSSL) VALUES (204, 'Д02', "
           "'Дневной стационар', 16, 1, 1)",
           "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USLTP_ID, USL_AS_PRSSL) VALUES (205, 'А03', "
           "'Не случай', 13, 1, 0)",
       })
    BenchExec(s, QString::fromUtf8(sql));
  BenchExec(s, QStringLiteral("INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID, TPP_CD) ") + numbers +
                   QStringLiteral(", K (I) AS (SELECT I FROM K0) SELECT 3000 + I, 3, 202400 + I, 1 FROM K WHERE I <= 12"));
  // Kind by I mod 7: 0, 1 in-patient (types 2, 3), 2 out-patient case, 3
  // out-patient visit, 4 day course, 5 day case, 6 not a case.
  for (int offset = 0; offset < perPeriod * 12; offset += 1000000)
  BenchExec(s, QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, TPP_CD, PRSSL_CLOSED, USL_ID_OSSID, "
                              "DSUN_CD, PRS_CD, PRSCS_CD, PRSSL_ID, VISMD_CD, USL_SM, OSSIDACCTP_ID) ") +
                   numbers + QStringLiteral(", K (I) AS (SELECT I + %1 FROM K0) ").arg(offset) +
                   QStringLiteral(
                       "SELECT 3001 + (I - 1) / %1, 202401 + (I - 1) / %1, 1, IIF(MOD(I, 20) = 0, 0, 1), "
                       "DECODE(MOD(I, 7), 0, 201, 1, 202, 2, 203, 3, 203, 4, 204, 5, 204, 205), "
                       "DECODE(MOD(I / 7, 12), 0, 'A09', 1, 'C50', 2, 'E11', 3, 'I21', 4, 'I11', 5, 'J06', 6, 'K29', 7, "
                       "'M54', 8, 'N39', 9, 'O80', 10, 'S52', 'Z00'), MOD(I * 31, %2) + 1, "
                       "IIF(MOD(I, 7) IN (0, 1, 4), I / 3, NULL), IIF(MOD(I, 7) IN (2, 5), I / 4, NULL), "
                       "IIF(MOD(I, 7) IN (3, 6), I, NULL), MOD(I, 1000) + 0.5, MOD(I, 4) FROM K WHERE I <= %3")
                       .arg(perPeriod)
                       .arg(patients)
                       .arg(perPeriod * 12));
  obj.IBTrWrite()->Commit();
}

// A code range of a class row as the bare statement writes it.
QString NozRange(const QString& codes) {
  // The item "A00-A09" becomes BETWEEN 'A00' AND 'A099999', and the single code "C50" becomes
  // 'C50' to 'C509999'. The items are joined by OR; TimeBareNoz puts the brackets around the
  // whole.
  QStringList terms;
  for (const QString& item : codes.split(QLatin1Char(','))) {
    const QString lo = item.section(QLatin1Char('-'), 0, 0).trimmed();
    const QString hi = item.section(QLatin1Char('-'), 1, 1).trimmed();
    // Codes are compared as text, where A091 is greater than A09. Filling the upper end with nines
    // to seven characters takes in the subcodes of the last class, which a plain 'A09' would cut
    // off.
    terms << QStringLiteral("(Ossid.DSUN_CD BETWEEN '%1' AND '%2')").arg(lo, (hi.isEmpty() ? lo : hi).leftJustified(7, QLatin1Char('9')));
  }
  return terms.join(QStringLiteral(" OR "));
}

// The bare grouped statement: per class row the patients and, per group,
// the distinct count and the sum; its figures by row number.
double TimeBareNoz(TDtMdObj& d, const QMap<QString, QString>& rowCodes, QMap<QString, QList<double>>& figures) {
  // The class rows are sent along as a small constant table, and the code ranges become the join
  // condition. A registry row whose code lies in several ranges joins each of them and is counted
  // in each, as a total row and its parts require.
  QStringList table, join;
  for (auto it = rowCodes.cbegin(); it != rowCodes.cend(); ++it) {
    table << QStringLiteral("SELECT '%1' AS N FROM RDB$DATABASE").arg(it.key());
    join << QStringLiteral("((R.N = '%1') AND (%2))").arg(it.key(), NozRange(it.value()));
  }
  // One group gives two neighbouring columns, the distinct count of its key and the sum of its
  // money. The sum runs over all matching rows, so a course billed in two rows counts once but
  // brings both amounts.
  const auto grp = [](const char* cond, const char* key) {
    return QStringLiteral("COUNT(DISTINCT CASE WHEN %1 THEN %2 END), SUM(CASE WHEN %1 THEN Ossid.USL_SM END)")
        .arg(QLatin1String(cond), QLatin1String(key));
  };
  // The result has the row number, the patients, then seven pairs of count and sum: all in-patient
  // courses, type 2, type 3, out-patient cases, single visits, day courses, day cases. RunNoz
  // addresses them by position. All nine texts go in with one arg call, so a text already inserted
  // is not searched for place markers again.
  const QString sql =
      QStringLiteral("SELECT R.N, COUNT(DISTINCT CASE WHEN ((U.USLGRP_CD = 11) AND (Ossid.PRSCS_CD IS NOT NULL)) OR "
                     "(U.USLGRP_CD = 13) OR ((U.USLGRP_CD = 16) AND ((Ossid.PRSSL_ID IS NOT NULL) OR (Ossid.PRSCS_CD IS "
                     "NOT NULL))) THEN Ossid.PRS_CD END), %1, %2, %3, %4, %5, %6, %7 FROM REESTR Ossid INNER JOIN "
                     "OSSIDHDITM Itm ON (Itm.OSSIDHDITM_ID = Ossid.OSSIDHDITM_ID) INNER JOIN USL U ON (U.USL_CD = "
                     "Ossid.USL_ID_OSSID) INNER JOIN (%8) R ON (%9) WHERE (Itm.LPU_ID = 3) AND (Ossid.TPP_CD = 1) AND "
                     "(Ossid.OSSIDHD_ID BETWEEN 202401 AND 202412) AND (Ossid.PRSSL_CLOSED = 1) AND (U.USL_AS_PRSSL = 1) "
                     "GROUP BY R.N")
          .arg(grp("(U.USLGRP_CD = 11) AND (Ossid.PRSCS_CD IS NOT NULL)", "Ossid.PRSCS_CD"),
               grp("(U.USLGRP_CD = 11) AND (Ossid.PRSCS_CD IS NOT NULL) AND (U.USLTP_ID = 2)", "Ossid.PRSCS_CD"),
               grp("(U.USLGRP_CD = 11) AND (Ossid.PRSCS_CD IS NOT NULL) AND (U.USLTP_ID = 3)", "Ossid.PRSCS_CD"),
               grp("(U.USLGRP_CD = 13) AND (Ossid.PRSSL_ID IS NOT NULL)", "Ossid.PRSSL_ID"),
               grp("(U.USLGRP_CD = 13) AND (Ossid.PRSSL_ID IS NULL)", "Ossid.VISMD_CD"),
               grp("(U.USLGRP_CD = 16) AND (Ossid.PRSCS_CD IS NOT NULL) AND (Ossid.PRSSL_ID IS NULL)", "Ossid.PRSCS_CD"),
               grp("(U.USLGRP_CD = 16) AND (Ossid.PRSCS_CD IS NULL) AND (Ossid.PRSSL_ID IS NOT NULL)", "Ossid.PRSSL_ID"),
               table.join(QStringLiteral(" UNION ALL ")), join.join(QStringLiteral(" OR ")));
  TIBQuery q(nullptr);
  StdBenchReadOn(q, d);
  QElapsedTimer t;
  t.start();
  q.SetSQL(sql);
  q.Open();
  figures.clear();
  for (q.First(); !q.Eof(); q.Next()) {
    QList<double> f;
    for (int i = 1; i < q.FieldCount(); ++i) f << q.Field(i)->Value().toDouble();
    figures.insert(VarToStr(q.Field(0)->Value()), f);
  }
  q.Close();
  return double(t.elapsed());
}

// Relative tolerance for large values and absolute for small ones: for 5000000 a difference of up
// to 5 passes, for 0.5 only one of 0.000001. This absorbs rounding in sums and averages.
bool NozNear(double a, double b) { return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(b)); }

// Returns 1 when the fill or the build fails, 2 when a figure differs or too few rows held data,
// otherwise 0. The ratio against the target does not enter the code.
int RunNoz(TIBDatabase& db, int rounds, int patients) {
  const int perPeriod = 100000;
  TDtMdObj d(nullptr, &db);
  double filled = 0;
  if (!StdBenchFill("noz", d, [&](TDtMdObj& o) { FillNoz(o, perPeriod, patients); }, filled)) return 1;
  std::printf("noz: filled 12 registry periods of %d rows in %.1f s\n", perPeriod, filled);
  // The settings are loaded after the fill, because the fill writes the payment type and the
  // service groups that the report takes from them.
  TGlbVar* glb = GlbVarGet(&d);
  glb->LoadSysKeys();
  glb->SetLpu(3);
  glb->LoadLpuKeys(glb->LpuId);
  TAppProcObj appProc(&d);
  TDtMdVantrel dm(nullptr, &d);
  dm.SetAppProcObj(&appProc);
  std::vector<double> calc, bare;
  bool checked = true;
  for (int r = 0; r < rounds; ++r) {
    QElapsedTimer t;
    t.start();
    // The arguments name institution 3 and the periods 202401 to 202412, the same limits that
    // TimeBareNoz has as literals. A null result means a failed build, with the reason in ErrText.
    TClientDataSet* ds = dm.GetNozCostDS(3, 202401, 202412, false, QStringLiteral("-1"));
    calc.push_back(double(t.elapsed()));
    if (!ds) {
      std::printf("noz: the build failed: %s\n", qPrintable(dm.ErrText));
      return 1;
    }
    // The code ranges are taken from the built dataset itself, so the bare statement groups by the
    // same class rows as the report. This happens after the time of the build has been recorded.
    QMap<QString, QString> codes;
    for (ds->First(); !ds->Eof(); ds->Next())
      codes.insert(VarToStr(ds->FieldValue(QStringLiteral("STR_NMB"))), VarToStr(ds->FieldValue(QStringLiteral("DSUN_CD_SET"))));
    QMap<QString, QList<double>> figures;
    bare.push_back(TimeBareNoz(d, codes, figures));
    int compared = 0;
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const QString nmb = VarToStr(ds->FieldValue(QStringLiteral("STR_NMB")));
      // GROUP BY returns nothing for a class without registry rows, while the report still has the
      // row. Fifteen zeros stand in for it, one for the patients and two for each of the seven
      // groups.
      const QList<double> f = figures.value(nmb, QList<double>(15, 0.0));
      // Averages are compared as sum divided by count: with f[1] = 200 and f[2] = 90000, CNT_07
      // has to be 450. Where the count is 0 there is no average and that comparison is left out.
      // The out-patient and day-hospital columns each join two groups, so their counts and sums
      // are added before dividing.
      const auto v = [ds](const char* name) { return ds->FieldValue(QString::fromLatin1(name)).toDouble(); };
      // patients; (count, sum) of 2, 3, 13, 4, 5, 6, 7
      const bool same = NozNear(v("CNT_04"), f[0]) && NozNear(v("CNT_05"), f[1]) && NozNear(v("CNT_08"), f[3]) &&
                        NozNear(v("CNT_11"), f[5]) && NozNear(v("CNT_20"), f[7] + f[9]) &&
                        NozNear(v("CNT_23"), f[11] + f[13]) && (f[1] == 0 || NozNear(v("CNT_07"), f[2] / f[1])) &&
                        (f[7] + f[9] == 0 || NozNear(v("CNT_22"), (f[8] + f[10]) / (f[7] + f[9]))) &&
                        (f[11] + f[13] == 0 || NozNear(v("CNT_25"), (f[12] + f[14]) / (f[11] + f[13])));
      if (!same) {
        checked = false;
        std::printf("noz: row %s differs\n", qPrintable(nmb));
      }
      // Counts the rows that had at least one patient, since a row of zeros on both sides proves
      // nothing.
      compared += f[0] != 0;
    }
    // An empty report would agree with an empty bare result. Requiring ten filled rows keeps the
    // check from passing on missing data.
    if (compared < 10) checked = false;
    ds->Close();
    std::printf("round %d: GetNozCostDS %.0f ms, bare statement %.0f ms\n", r + 1, calc.back(), bare.back());
  }
  GlbVarFree();
  std::printf("bench_stdreports noz: 12 registry periods of %d rows\n", perPeriod);
  StdBenchSummary("GetNozCostDS", "bare statement", calc, bare, 3, "every figure equals the bare statement", checked);
  return checked ? 0 : 2;
}

// Returns 1 for a failed fill or build and 2 when the figures differ. The ratio is printed by the
// summary and does not change the code.
int RunF039(TIBDatabase& db, int rounds, int services, int patients) {
  TDtMdObj d(nullptr, &db);
  double filled = 0;
  if (!StdBenchFill("f039", d, [&](TDtMdObj& o) { FillF039(o, services, patients); }, filled)) return 1;
  std::printf("f039: filled %d visit services of %d patients, 300 doctor-specialty pairs in %.1f s\n", services,
              patients, filled);
  // This order is needed: the system keys and the keys of institution 2 can be loaded only after
  // the fill has written them, and LoadLpuKeys is given the institution that SetLpu has just set.
  TGlbVar* glb = GlbVarGet(&d);
  glb->LoadSysKeys();
  glb->SetLpu(2);
  glb->LoadLpuKeys(glb->LpuId);
  TDtMdVantrel dm(nullptr, &d);
  std::vector<double> calc, bare;
  bool checked = true;
  // The pairs of the report by their doctor and specialty: DOCT_DESCR holds
  // the doctor's code, MDSPC_DESCR the specialty's federal code.
  for (int r = 0; r < rounds; ++r) {
    QElapsedTimer t;
    t.start();
    // The last day is passed as a date and is included, which corresponds to the strict bound
    // '01.01.2025' of the bare statement.
    TClientDataSet* ds = dm.GetVisDoctDS(2, QDate(2024, 1, 1), QDate(2024, 12, 31));
    calc.push_back(double(t.elapsed()));
    if (!ds) {
      std::printf("f039: the build failed: %s\n", qPrintable(dm.ErrText));
      return 1;
    }
    QMap<QString, QString> built;
    for (ds->First(); !ds->Eof(); ds->Next()) {
      // The code stands in the last pair of brackets of the text. A text ending in "(000012)"
      // gives "000012)" after the split and "000012" once the last character is dropped. Taking
      // the last bracket keeps brackets within the name from disturbing it.
      const QString doct = VarToStr(ds->FieldValue(QStringLiteral("DOCT_DESCR"))).section('(', -1).chopped(1);
      const QString spc = VarToStr(ds->FieldValue(QStringLiteral("MDSPC_DESCR"))).section('(', -1).chopped(1);
      QStringList cells;
      // The numbers are padded to two digits, so the fields are CNT_02 to CNT_20. Joined in this
      // order they form the same text as the 19 columns of the bare row.
      for (int c = 2; c <= 20; ++c)
        cells << VarToStr(ds->FieldValue(QStringLiteral("CNT_%1").arg(c, 2, 10, QLatin1Char('0'))));
      // The key is rebuilt as the bare statement has it: toInt drops the leading zeros of the
      // code, and the federal code 27 is turned back into specialty 1, any other into 2. This
      // mirrors the two MEDSPEC rows of the fill.
      built.insert(QString::number(doct.toInt()) + QLatin1Char('|') + (spc == u"27" ? QStringLiteral("1") : QStringLiteral("2")),
                   cells.join(QLatin1Char('|')));
    }
    ds->Close();
    QMap<QString, QString> rows;
    bare.push_back(TimeBare039(d, rows));
    // Comparing the maps compares keys and all figures as text. The size test also requires every
    // pair to appear: staff set 1 is first used by visit 300, so a run with fewer services fails
    // this check.
    if (built != rows || rows.size() != 300) {
      checked = false;
      std::printf("f039: %lld rows built, %lld bare; first built %s, bare %s\n", qlonglong(built.size()),
                  qlonglong(rows.size()), qPrintable(built.isEmpty() ? QString() : built.first()),
                  qPrintable(rows.isEmpty() ? QString() : rows.first()));
    }
    std::printf("round %d: GetVisDoctDS %.0f ms, bare statement %.0f ms\n", r + 1, calc.back(), bare.back());
  }
  GlbVarFree();
  std::printf("bench_stdreports f039: %d visit services, %d patients, 300 doctor-specialty pairs\n", services, patients);
  StdBenchSummary("GetVisDoctDS", "bare statement", calc, bare, 3, "every figure equals the bare statement", checked);
  return checked ? 0 : 2;
}
// Institution 7, ids above the other stages: 60,000 patients born before
// 2022, 300,000 visits
// of 2024 with one service and a disease diagnosis each; every 10th visit
// an injury (characters 1 to 3, two of them in the first-found set), every
// 20th also an external cause; 10,000 courses with an injury, every second
// with an external cause.
void FillF57(TDtMdObj& obj) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL s;
  s.SetTransaction(obj.IBTrWrite());
  const QString numbers = StdBenchNumbers("K");
  // The second and third diagnoses of a visit use base + 1000000 and base + 2000000, which leaves
  // room for the 300000 visits in each block of ids.
  const int base = 6000000, patients = 60000, visits = 300000, courses = 10000;
  BenchExec(s, "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (7, '720007', 'Поликлиника 7', 1)");
  // The largest offset, 30999 days, ends in November 2021, so everybody is born before the year of
  // the report.
  BenchExec(s, QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) ") + numbers +
                   QStringLiteral("SELECT %1 + I, CAST('01.01.1937' AS DATE) + MOD(I * 7919, 31000) FROM K WHERE I <= %2")
                       .arg(base)
                       .arg(patients));
  BenchExec(s, QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) ") +
                   numbers +
                   QStringLiteral("SELECT %1 + I, %1 + I, 'П', IIF(MOD(I, 2) = 0, 'М', 'Ж'), CAST('01.01.2000' AS "
                                  "DATE) FROM K WHERE I <= %2")
                       .arg(base)
                       .arg(patients));
  // The place markers are filled in here, so the text can be inserted into later statements
  // without its own markers being taken for theirs. Visits and courses use the same formula; I = 1
  // gives patient 6000032.
  const QString prs = QStringLiteral("%1 + MOD(I * 31, %2) + 1").arg(base).arg(patients);
  BenchExec(s, QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) ") + numbers +
                   QStringLiteral("SELECT %1 + I, 7, %2, CAST('01.01.2024 08:00' AS TIMESTAMP) + MOD(I, 366) FROM K "
                                  "WHERE I <= %3")
                       .arg(base)
                       .arg(prs)
                       .arg(visits));
  BenchExec(s, QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) ") + numbers +
                   QStringLiteral("SELECT %1 + I, %1 + I FROM K WHERE I <= %2").arg(base).arg(visits));
  // The plain disease of each visit. It lies outside the range S00 to T989999 and is therefore not
  // counted, but it is a candidate for the other diagnosis of an injury.
  BenchExec(s, QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD) ") + numbers +
                   QStringLiteral("SELECT %1 + I, %1 + I, DECODE(MOD(I, 4), 0, 'J06', 1, 'I10', 2, 'K29', 'M54'), 1 "
                                  "FROM K WHERE I <= %2")
                       .arg(base)
                       .arg(visits));
  // For I = 10 the code is S520 with character 2, for I = 20 it is T406 with character 3.
  // Character 3 is not in the set "1, 2", so of the 30000 injuries two thirds, 20000, are counted.
  BenchExec(s, QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD) ") + numbers +
                   QStringLiteral("SELECT %1 + 1000000 + I, %1 + I, DECODE(MOD(I / 10, 8), 0, 'S021', 1, 'S520', 2, "
                                  "'T406', 3, 'S060', 4, 'T510', 5, 'S720', 6, 'T200', 'S420'), MOD(I / 10, 3) + 1 FROM "
                                  "K WHERE (I <= %2) AND (MOD(I, 10) = 0)")
                       .arg(base)
                       .arg(visits));
  // Only multiples of 20 get a cause, and these have an injury as well. Visit 20 ends up with J06,
  // T406 and W01. The cause has no character and a code outside the injury range, so it is found
  // only as the other diagnosis.
  BenchExec(s, QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD) ") + numbers +
                   QStringLiteral("SELECT %1 + 2000000 + I, %1 + I, DECODE(MOD(I / 20, 5), 0, 'V092', 1, 'W01', 2, "
                                  "'X62', 3, 'X42', 'Y04'), NULL FROM K WHERE (I <= %2) AND (MOD(I, 20) = 0)")
                       .arg(base)
                       .arg(visits));
  // Begin and end move by the same 0 to 349 days, so each course lasts four days and the last one
  // ends on 19 December. All courses thus end within 2024, which is the condition of the bare
  // statement.
  BenchExec(s, QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END) ") + numbers +
                   QStringLiteral("SELECT %1 + I, 7, %2, CAST('01.01.2024' AS DATE) + MOD(I, 350), CAST('05.01.2024' "
                                  "AS DATE) + MOD(I, 350) FROM K WHERE I <= %3")
                       .arg(base)
                       .arg(prs)
                       .arg(courses));
  // Character 3 would exclude a visit's injury, but the bare statement for courses has no
  // condition on the character. All 10000 courses are counted.
  BenchExec(s, QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSTP_ID, DSUN_CD, DSCH_CD) ") + numbers +
                   QStringLiteral("SELECT %1 + I, 1, DECODE(MOD(I, 4), 0, 'S720', 1, 'T406', 2, 'S060', 'T510'), 3 "
                                  "FROM K WHERE I <= %2")
                       .arg(base)
                       .arg(courses));
  // Every second course gets a code of another type beside its injury. For the odd ones the
  // look-up of another diagnosis finds nothing, so both outcomes are timed.
  BenchExec(s, QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSTP_ID, DSUN_CD, DSCH_CD) ") + numbers +
                   QStringLiteral("SELECT %1 + I, 2, DECODE(MOD(I / 2, 3), 0, 'V092', 1, 'W01', 'X62'), NULL FROM K "
                                  "WHERE (I <= %2) AND (MOD(I, 2) = 0)")
                       .arg(base)
                       .arg(courses));
  obj.IBTrWrite()->Commit();
}

// The two source statements of form 57 without an age section, and one read
// of every other diagnosis of their visits and courses, each read to its
// end: the injuries returned (counted codes) into `rows`. The prepared
// look-up of the other diagnosis run once per returned row, timed apart.
double TimeBareF57(TDtMdObj& d, int& rows, double& lookups) {
  // Two queries are used so that the look-up keeps its prepared statement while its parameters
  // change from row to row.
  TIBQuery q(nullptr), other(nullptr);
  StdBenchReadOn(q, d);
  StdBenchReadOn(other, d);
  const QString period = QStringLiteral("'01.01.2024'"), next = QStringLiteral("'01.01.2025'");
  // The first two statements return the counted injuries, the last two all diagnoses of the visits
  // and courses that have such an injury. The position matters: the loop below keeps rows only for
  // i < 2 and takes 0 for visits and 1 for courses.
  const QStringList sqls{
      QStringLiteral("SELECT DISTINCT VisDS.DSUN_CD, VisMd.VISMD_CD FROM VISITMED VisMd INNER JOIN PERSON Prs ON "
                     "(Prs.PRS_CD = VisMd.PRS_CD) INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) INNER "
                     "JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) LEFT OUTER JOIN "
                     "GET_PERSHIST(VisMd.PRS_CD, CURRENT_DATE) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = VisMd.PRS_CD) "
                     "WHERE "
                     "(VisMd.LPU_ID = 7) AND (VisMd.VIS_DT >= %1) AND (VisMd.VIS_DT < %2) AND (VisDS.DSCH_CD IN (1, "
                     "2)) AND (VisDS.DSUN_CD BETWEEN 'S00' AND 'T989999')")
          .arg(period, next),
      QStringLiteral("SELECT DISTINCT PrsCsDgnsEnd.DSUN_CD, PrsCs.PRSCS_CD FROM PERSCURS PrsCs INNER JOIN PERSON Prs "
                     "ON (Prs.PRS_CD = PrsCs.PRS_CD) INNER JOIN PERSCURSDIAGNSEND PrsCsDgnsEnd ON "
                     "(PrsCsDgnsEnd.PRSCS_ID = PrsCs.PRSCS_CD) LEFT OUTER JOIN GET_PERSHIST(PrsCs.PRS_CD, "
                     "CURRENT_DATE) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = PrsCs.PRS_CD) WHERE (PrsCs.LPU_ID = 7) AND (PrsCs.PRSCS_DT_END "
                     "BETWEEN '01.01.2024' AND '31.12.2024') AND (PrsCsDgnsEnd.DSUN_CD BETWEEN 'S00' AND 'T989999')"),
      QStringLiteral("SELECT VisUsl.VISMD_CD, VisDS.DSUN_CD FROM VISITMED VisMd INNER JOIN VISITUSL VisUsl ON "
                     "(VisUsl.VISMD_CD = VisMd.VISMD_CD) INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = "
                     "VisUsl.VISUSL_ID) WHERE (VisMd.LPU_ID = 7) AND (VisMd.VIS_DT >= %1) AND (VisMd.VIS_DT < %2) AND "
                     "EXISTS (SELECT 1 FROM VISITUSL U2 INNER JOIN VISITDS D2 ON (D2.VISUSL_ID = U2.VISUSL_ID) WHERE "
                     "(U2.VISMD_CD = VisMd.VISMD_CD) AND (D2.DSCH_CD IN (1, 2)) AND (D2.DSUN_CD BETWEEN 'S00' AND "
                     "'T989999'))")
          .arg(period, next),
      QStringLiteral("SELECT D.PRSCS_ID, D.DSUN_CD FROM PERSCURS PrsCs INNER JOIN PERSCURSDIAGNSEND D ON (D.PRSCS_ID "
                     "= PrsCs.PRSCS_CD) WHERE (PrsCs.LPU_ID = 7) AND (PrsCs.PRSCS_DT_END BETWEEN '01.01.2024' AND "
                     "'31.12.2024') AND EXISTS (SELECT 1 FROM PERSCURSDIAGNSEND D2 WHERE (D2.PRSCS_ID = "
                     "PrsCs.PRSCS_CD) AND (D2.DSUN_CD BETWEEN 'S00' AND 'T989999'))"),
  };
  rows = 0;
  // Visit or course and its injury code are kept in memory, so the look-ups can run after the bare
  // time has been taken and do not mix with it.
  std::vector<std::pair<int, QString>> visitRows, courseRows;
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < sqls.size(); ++i) {
    q.Close();
    q.SetSQL(sqls[i]);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
      if (i < 2) {
        ++rows;
        (i == 0 ? visitRows : courseRows).emplace_back(q.Field(1)->AsInteger(), q.Field(0)->AsString());
      }
    q.Close();
  }
  // Taken before the timer is restarted: the ratio compares the build with the four statements
  // alone, and the look-ups are only reported beside it.
  const double bare = double(t.elapsed());
  t.restart();
  // The text is set once per source and then run with new parameters. Adding 0 turns a column into
  // an expression, for which Firebird does not use the column's index: the join then has to go
  // from the services of the visit to their diagnoses, and the order comes from a sort instead of
  // a walk along the key.
  for (int i = 0; i < 2; ++i) {
    other.Close();
    other.SetSQL(i == 0 ? QStringLiteral("SELECT FIRST 1 VisDS.DSUN_CD FROM VISITUSL VisUsl INNER JOIN VISITDS VisDS "
                                         "ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID + 0) WHERE (VisUsl.VISMD_CD = :ID) AND "
                                         "(VisDS.DSUN_CD <> :DSUN_CD) ORDER BY VisDS.VISDS_ID + 0")
                        : QStringLiteral("SELECT FIRST 1 DSUN_CD FROM PERSCURSDIAGNSEND WHERE (PRSCS_ID = :ID) AND "
                                         "(DSUN_CD <> :DSUN_CD) ORDER BY DSUN_CD"));
    // The result is opened and closed without reading the field, so the time covers the execution
    // of the look-up only.
    for (const auto& [id, code] : i == 0 ? visitRows : courseRows) {
      other.Close();
      other.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
      other.ParamByName(QStringLiteral("DSUN_CD")).SetAsString(code);
      other.Open();
      other.Close();
    }
  }
  lookups = double(t.elapsed());
  return bare;
}

// Returns 1 for a failed fill or build, 2 when row 001 and the bare rows disagree, otherwise 0.
int RunF57(TIBDatabase& db, int rounds) {
  TDtMdObj d(nullptr, &db);
  double filled = 0;
  if (!StdBenchFill("f57", d, FillF57, filled)) return 1;
  std::printf("f57: filled 300000 visits of 60000 patients, 30000 injuries, 10000 courses in %.1f s\n", filled);
  TGlbVar* glb = GlbVarGet(&d);
  glb->LoadSysKeys();
  glb->SetLpu(7);
  std::vector<double> calc, bare, look;
  bool checked = true;
  for (int r = 0; r < rounds; ++r) {
    // The report object is new in each round and created before the timer starts, so no round
    // profits from data kept by the one before and the constructor is not part of the time.
    TRepF57 rep(QString(), &d, 7, QDate(2024, 1, 1), QDate(2024, 12, 31), QStringLiteral("1, 2"), false,
                QStringLiteral("-1"));
    QElapsedTimer t;
    t.start();
    // Prepare has to succeed before BuildDataSet is tried; both are timed together and both leave
    // their reason in ErrMsg.
    if (!rep.Prepare() || !rep.BuildDataSet()) {
      std::printf("f57: the build failed: %s\n", qPrintable(rep.ErrMsg));
      return 1;
    }
    calc.push_back(double(t.elapsed()));
    // Row 001 of sections 1000 and 2000 holds every counted code once.
    int total = 0;
    // The key consists of section and row number. The two sections are added up, because the bare
    // statements do not divide the injuries by age.
    for (const char* section : {"1000", "2000"}) {
      rep.clDSSel->FindKey(QVariantList{QString::fromLatin1(section), QStringLiteral("001")});
      total += rep.clDSSel->FieldValue(QStringLiteral("CNT_04")).toInt();
    }
    int rows = 0;
    double lookups = 0;
    bare.push_back(TimeBareF57(d, rows, lookups));
    look.push_back(lookups);
    // The fill leads to 20000 counted injuries of visits and 10000 of courses. The lower limit
    // keeps two equal but nearly empty results from passing.
    if (total != rows || rows < 20000) {
      checked = false;
      std::printf("f57: row 001 counts %d, the bare statements return %d\n", total, rows);
    }
    std::printf("round %d: BuildDataSet %.0f ms, bare statements %.0f ms, bare look-ups %.0f ms\n", r + 1,
                calc.back(), bare.back(), look.back());
  }
  GlbVarFree();
  std::printf("bench_stdreports f57: 300000 visits, 60000 patients, 30000 injuries, 10000 courses\n");
  StdBenchSummary("BuildDataSet", "bare statements", calc, bare, 3, "row 001 equals the bare rows", checked);
  const double c = Median(calc);
  // The share relates the bare look-ups to the build. With a build of 2000 ms and look-ups of 500
  // ms it prints 25%.
  std::printf("  %-27s%8.0f ms (%.0f%% of the build, per counted row of one section)\n", "look-ups (median)",
              Median(look), c > 0 ? 100.0 * Median(look) / c : 0.0);
  return checked ? 0 : 2;
}
// Institution 8, 12 registry items of 2024, ids above the other stages:
// 600,000 registry rows of 60,000 patients under compulsory insurance, by
// I mod 10: 0 to 3 rows of out-patient cases (four rows a case, two visits
// each), 4 to 6 visits outside a case, 7 day-hospital courses, 8 hospital
// courses, 9 dental visits; goals 3.0, 1.1 and 1.0, five profiles, two
// staff sets (education types 1 and 2), two insurers (home and another
// region), account kinds 0 to 3.
void FillRegForms(TDtMdObj& obj) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL s;
  s.SetTransaction(obj.IBTrWrite());
  const QString numbers = StdBenchNumbers("K");
  // 600000 rows in 12 periods make 50000 per period, the divisor used below for both the registry
  // item and the day.
  const int base = 8000000, patients = 60000, rows = 600000;
  // MATCHING overwrites what an earlier stage stored: the cost of nosologies uses 11 and 16 for
  // the hospital and day-hospital groups, this stage 1 and 2. Each stage therefore writes its
  // settings first and loads them afterwards.
  for (const char* sql : {
           "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (8, '720008', 'Поликлиника 8', 1)",
           "UPDATE OR INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (8, 'RGN_CD_MAIN', '72') MATCHING "
           "(LPU_ID, GLBV_CD)",
           "UPDATE OR INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1') MATCHING (LPU_ID, "
           "GLBV_CD)",
           "UPDATE OR INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_STAC', '1') MATCHING "
           "(LPU_ID, GLBV_CD)",
           "UPDATE OR INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_DAYSTAC', '2') MATCHING "
           "(LPU_ID, GLBV_CD)",
           "INSERT INTO INSCOMP (INSC_CD, RGN_CD) VALUES (8001, '72')",
           "INSERT INTO INSCOMP (INSC_CD, RGN_CD) VALUES (8002, '50')",
           "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (8001, '3.0', 'Заболевание')",
           "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (8002, '1.1', 'Неотложная')",
           "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (8003, '1.0', 'Профилактика')",
           "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USL_CD_EXT, PRGTP_ID) VALUES (8001, 'А81', "
           "'Прием', 3, '1.1.3.100', 1)",
           "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USL_CD_EXT, PRGTP_ID) VALUES (8002, 'Д81', "
           "'Дневной', 2, '2.1', 1)",
           "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USL_CD_EXT, PRGTP_ID) VALUES (8003, 'С81', "
           "'Койка', 1, '3.1', 2)",
           "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USL_CD_EXT, PRGTP_ID) VALUES (8004, 'З81', "
           "'Стоматолог', 3, '1.1.3.162', 1)",
           "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (8001, 76, 'Терапия', 1)",
           "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (8002, 206, 'Сестра', 2)",
           "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (8001, 8001, 8001)",
           "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (8002, 8002, 8002)",
           "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (8001, 8001, 1)",
           "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (8002, 8002, 1)",
           "INSERT INTO PODR (PODR_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (8001, 'П81', 'Первое')",
       })
    BenchExec(s, QString::fromUtf8(sql));
  // The five ids are those the DECODE of the registry rows hands out. MATCHING lets the statement
  // succeed whether or not a profile with that id is already there.
  for (int p : {29, 53, 97, 110, 32}) {
    BenchExec(s, QStringLiteral("UPDATE OR INSERT INTO PRFMED (PRFMD_ID, PRFMD_NAME) VALUES (%1, 'Профиль %1') "
                                "MATCHING (PRFMD_ID)")
                     .arg(p));
  }
  BenchExec(s, QStringLiteral("INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID, TPP_CD) ") + numbers +
                   QStringLiteral("SELECT %1 + I, 8, 202400 + I, 1 FROM K WHERE I <= 12").arg(base));
  BenchExec(s, QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) ") + numbers +
                   QStringLiteral("SELECT %1 + I, CAST('01.01.1937' AS DATE) + MOD(I * 7919, 32000) FROM K WHERE I <= %2")
                       .arg(base)
                       .arg(patients));
  BenchExec(s, QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) ") +
                   numbers +
                   QStringLiteral("SELECT %1 + I, %1 + I, 'П', IIF(MOD(I, 2) = 0, 'М', 'Ж'), CAST('01.01.2000' AS "
                                  "DATE) FROM K WHERE I <= %2")
                       .arg(base)
                       .arg(patients));
  const QString prs = QStringLiteral("%1 + MOD(I * 31, %2) + 1").arg(base).arg(patients);
  // The period number times 30 plus up to 27 days. Row 50001 is in period 1 (counted from 0) and
  // gets 30 + 21 = 51 days, 21 February. The largest offset is 11 * 30 + 27 = 357, so all days
  // stay within 2024.
  const QString day = QStringLiteral("CAST('01.01.2024' AS DATE) + MOD((I - 1) / 50000, 12) * 30 + MOD(I, 28)");
  // Cases: one per four case rows (I mod 10 in 0..3 of each block of 10 rows).
  BenchExec(s, QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_BEG) ") + numbers +
                   QStringLiteral("SELECT %1 + I, %2, %3 FROM K WHERE I <= %4 AND MOD(I, 10) = 0")
                       .arg(base)
                       .arg(prs)
                       .arg(day)
                       .arg(rows));
  // Two visits of every case, one of every visit outside a case.
  BenchExec(s, QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) ") + numbers +
                   QStringLiteral("SELECT %1 + I, 8, %2, %3 FROM K WHERE I <= %4 AND (MOD(I, 10) IN (0, 1, 4, 5, 6, 9))")
                       .arg(base)
                       .arg(prs)
                       .arg(day)
                       .arg(rows));
  // I - MOD(I, 10) is the number of the case: services 20 and 21 both point to case base + 20. The
  // registry rows below use the same formula for PRSSL_ID, so rows 20 to 23 belong to that case
  // too.
  BenchExec(s, QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID) ") + numbers +
                   QStringLiteral("SELECT %1 + I, %1 + I, %1 + I - MOD(I, 10) FROM K WHERE I <= %2 AND (MOD(I, 10) IN "
                                  "(0, 1))")
                       .arg(base)
                       .arg(rows));
  // Remainders 7 and 8 are the day-hospital and the hospital courses. Each lasts five days, and
  // the latest one still ends in December.
  BenchExec(s, QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END) ") + numbers +
                   QStringLiteral("SELECT %1 + I, 8, %2, %3, %3 + 5 FROM K WHERE I <= %4 AND (MOD(I, 10) IN (7, 8))")
                       .arg(base)
                       .arg(prs)
                       .arg(day)
                       .arg(rows));
  BenchExec(s, QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, TPP_CD, PRSSL_CLOSED, PRSSL_ID, VISMD_CD, "
                              "PRSCS_CD, PRS_CD, USL_ID_OSSID, PRFMD_ID, USL_SM, VISUSL_QTY, INSC_CD, VISGL_ID, "
                              "MDPRSSET_ID, PODR_ID, OSSIDACCTP_ID, VIS_DT) ") +
                   numbers +
                   QStringLiteral(
                       "SELECT %1 + 1 + MOD((I - 1) / 50000, 12), 202401 + MOD((I - 1) / 50000, 12), 1, 1, "
                       "IIF(MOD(I, 10) < 4, %1 + I - MOD(I, 10), NULL), IIF(MOD(I, 10) IN (0, 1, 4, 5, 6, 9), %1 + I, "
                       "NULL), IIF(MOD(I, 10) IN (7, 8), %1 + I, NULL), %2, DECODE(MOD(I, 10), 7, 8002, 8, 8003, 9, "
                       "8004, 8001), DECODE(MOD(I / 10, 5), 0, 29, 1, 53, 2, 97, 3, 110, 32), 100 + MOD(I, 50), 1 + "
                       "MOD(I, 3), 8001 + MOD(I / 7, 2), 8001 + MOD(I / 3, 3), 8001 + MOD(I / 11, 2), "
                       "IIF(MOD(I, 4) = 0, 8001, NULL), MOD(I, 4), %3 FROM K WHERE I <= %4")
                       .arg(base)
                       .arg(prs)
                       .arg(day)
                       .arg(rows));
  obj.IBTrWrite()->Commit();
}

// The statements run bare, their parameters bound as the builds bind them,
// every row fetched; milliseconds.
double TimeBareRegForms(TDtMdObj& d, const QStringList& sqls, int hdBeg, int hdEnd, int uslGrp) {
  TIBQuery q(nullptr);
  StdBenchReadOn(q, d);
  QElapsedTimer t;
  t.start();
  for (const QString& sql : sqls) {
    q.Close();
    q.SetSQL(sql);
    // The institution and the payment type are fixed to those of the fill; periods and service
    // group come from the caller.
    const std::pair<const char*, int> prms[] = {{"LPU_ID", 8},       {"TPP_CD", 1},      {"HD_BEG", hdBeg},
                                                {"HD_END", hdEnd},   {"USLGRP_CD", uslGrp}};
    // The statements differ in the parameters they have, so each name is looked up first and
    // skipped when it is missing. A statement with a new parameter needs an entry in the list
    // above, otherwise it would run without a value for it.
    for (const auto& [name, value] : prms)
      if (TIBXSQLVAR* p = q.FindParam(QString::fromLatin1(name))) p->SetAsInteger(value);
    StdBenchReadAll(q);
  }
  return double(t.elapsed());
}

// Returns 1 when the fill or a build fails. The ratios are judged in the printed lines only, and
// no figures are compared in this stage.
int RunRegForms(TIBDatabase& db, int rounds) {
  TDtMdObj d(nullptr, &db);
  double filled = 0;
  if (!StdBenchFill("regforms", d, FillRegForms, filled)) return 1;
  std::printf("regforms: filled 600000 registry rows of 60000 patients in %.1f s\n", filled);
  TGlbVar* glb = GlbVarGet(&d);
  glb->LoadSysKeys();
  glb->SetLpu(8);
  glb->LoadLpuKeys(glb->LpuId);
  // The two lists differ in the names of the account kind entries: PrmOssidAccTpSetChecked and
  // OssidAccTpIdSet here, PrmOssidAccTpChecked and OssidAccTpId in the next one. They cannot be
  // exchanged.
  const TVantrelPrmLst f14{"RepFileName=", "LPUId=8", "OssidHdIdBeg=202401", "OssidHdIdEnd=202412", "TppId=1",
                           "PrmOssidAccTpSetChecked=0", "OssidAccTpIdSet=-1"};
  const TVantrelPrmLst fmpp{"RepFileName=", "LPUId=8", "OssidHdIdBeg=202401", "OssidHdIdEnd=202412", "TppId=1",
                            "PrmOssidAccTpChecked=0", "OssidAccTpId=-1"};
  // One report receives its settings as a pointer to this object instead of a list. It is declared
  // outside the loops and so outlives each report made from it.
  TReportPrm prm;
  prm.OssidHdIdBeg = 202401;
  prm.OssidHdIdEnd = 202412;
  prm.PrmOssidAccTpChecked = false;
  // Each report: its build (the dataset's row count) and its statements.
  struct TRegFormRun {
    const char* Name;
    // The value for the parameter USLGRP_CD when the statements run bare. FormFMPP_1 uses 1 and
    // FormFMPP_2 uses 2, the codes the fill stores as hospital and day-hospital group.
    int UslGrp;
    // Creating is separate from building, so that each round gets a fresh report and the timer can
    // start after the constructor.
    std::function<std::unique_ptr<TRepBase>()> Make;
    // Called after the build, on the same object, so the bare run repeats the statements of that
    // very build.
    std::function<QStringList(TRepBase&)> Sqls;
  };
  // The cast is not checked at run time. It is valid because the table below pairs this function
  // only with the form 14 reports and the next one only with the two application reports; a new
  // entry has to keep to that.
  const auto f14Sqls = [](TRepBase& r) { return static_cast<TRepF14MedBase&>(r).SqlTexts; };
  const auto appSqls = [](TRepBase& r) { return static_cast<TRepFMPPAppBase&>(r).SqlTexts; };
  const auto oneSql = [](TRepBase& r) { return QStringList{r.SqlText}; };
  // The functions capture the local parameter lists by reference and may be called only while this
  // function runs.
  const std::vector<TRegFormRun> runs{
      {"F14MedAPP", 0, [&] { return std::make_unique<TRepF14MedAPP>(&d, f14); }, f14Sqls},
      {"F14MedAPPStom", 0, [&] { return std::make_unique<TRepF14MedAPPStom>(&d, f14); }, f14Sqls},
      {"F14MedAPPBase", 0, [&] { return std::make_unique<TRepF14MedAPPBase>(&d, f14); }, f14Sqls},
      {"F14MedStacDay", 0, [&] { return std::make_unique<TRepF14MedStacDay>(&d, f14); }, f14Sqls},
      {"F14MedStac", 0, [&] { return std::make_unique<TRepF14MedStac>(&d, f14); }, f14Sqls},
      {"FMPPApp", 0, [&] { return std::make_unique<TRepFMPPApp>(&d, fmpp); }, appSqls},
      {"FMPPAppExt", 0, [&] { return std::make_unique<TRepFMPPAppExt>(&d, &prm); }, appSqls},
      {"FormFMPP_1", 1,
       [&] { return std::make_unique<TRepFormFMPP_1>(QString(), &d, 8, 202401, 202412, false, QStringLiteral("-1")); },
       oneSql},
      {"FormFMPP_2", 2,
       [&] { return std::make_unique<TRepFormFMPP_2>(QString(), &d, 8, 202401, 202412, false, QStringLiteral("-1")); },
       oneSql},
  };
  bool met = true;
  for (const TRegFormRun& run : runs) {
    std::vector<double> calc, bare;
    int rowsBuilt = 0;
    for (int r = 0; r < rounds; ++r) {
      const std::unique_ptr<TRepBase> rep = run.Make();
      QElapsedTimer t;
      t.start();
      // A failed Prepare gives a null dataset as well, so one test after the timing covers both
      // steps.
      TDataSet* ds = rep->Prepare() ? rep->BuildDataSet() : nullptr;
      calc.push_back(double(t.elapsed()));
      if (!ds) {
        std::printf("regforms %s: the build failed\n", run.Name);
        return 1;
      }
      // Both the row count and the statements are taken while the report still exists; it is
      // destroyed at the end of the round.
      rowsBuilt = ds->RecordCount();
      bare.push_back(TimeBareRegForms(d, run.Sqls(*rep), 202401, 202412, run.UslGrp));
    }
    const double c = Median(calc), b = Median(bare);
    // Once a report misses the limit, met stays false for the rest. A bare time of 0 also counts
    // as missed, since no ratio can be formed.
    met = met && b > 0 && c / b <= 1.5;
    std::printf("  %-14s build %8.0f ms, its statements %8.0f ms, ratio %5.2f x (target: within 1.5x), %d rows\n",
                run.Name, c, b, b > 0 ? c / b : 0.0, rowsBuilt);
  }
  GlbVarFree();
  std::printf("bench_stdreports regforms: 600000 registry rows, 60000 patients: %s\n",
              met ? "every build within 1.5x" : "NOT every build within 1.5x");
  return 0;
}
// Institution 9, 12 registry items of 2024: 100,000 closed registry rows of
// 400 services (every tenth counted for work), calculation codes 1 and 2 (a
// fiftieth without), region types 1, 2 and none, four insurers, a third of
// the rows in cases of two visits.
void FillOssidLst(TDtMdObj& obj) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL s;
  s.SetTransaction(obj.IBTrWrite());
  const QString numbers = StdBenchNumbers("K");
  const int base = 9000000, rows = 100000;
  BenchExec(s, "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (9, '720009', 'Поликлиника 9', 1)");
  // Three insurers belong to region 72 and one to region 50. The insurer's code, not its id, is
  // the column group of the second list.
  for (const char* sql : {"INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD) VALUES (9001, '72001', '72')",
                          "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD) VALUES (9002, '72002', '72')",
                          "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD) VALUES (9003, '72003', '72')",
                          "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD) VALUES (9004, '50001', '50')",
                          "UPDATE OR INSERT INTO SIZEQTTY (SIZE_ID, SIZE_NAME_SH) VALUES (9001, 'пос.') MATCHING "
                          "(SIZE_ID)"})
    BenchExec(s, QString::fromUtf8(sql));
  // Service n gets SELR_CD 2 + MOD(n, 2). The registry rows work out the same value from their
  // service number, so a row and its service agree.
  BenchExec(s, QStringLiteral("INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME, SIZE_ID_MAIN, SELR_CD, "
                              "USL_CALC_FOR_WORK) ") +
                   numbers +
                   QStringLiteral("SELECT %1 + I, '9.' || I, 'Услуга ' || I, 9001, 2 + MOD(I, 2), IIF(MOD(I, 10) = 0, "
                                  "1, 0) FROM K WHERE I <= 400")
                       .arg(base));
  // All twelve items cover the whole year and differ only in their period number, so the dates
  // exclude no row.
  BenchExec(s, QStringLiteral("INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID, TPP_CD, OSSIDHDITM_DT_BEG, "
                              "OSSIDHDITM_DT_END) ") +
                   numbers +
                   QStringLiteral("SELECT %1 + I, 9, 202400 + I, 1, CAST('01.01.2024' AS DATE), CAST('31.12.2024' AS "
                                  "DATE) FROM K WHERE I <= 12")
                       .arg(base));
  // Only every third row has a service with a case. Filter and case formula are repeated in
  // PRSSL_ID of the registry rows, so a registry row finds its case here.
  BenchExec(s, QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID) ") + numbers +
                   QStringLiteral("SELECT %1 + I, %1 + I, %1 + I - MOD(I, 2) FROM K WHERE I <= %2 AND MOD(I, 3) = 0")
                       .arg(base)
                       .arg(rows));
  // Row 1201 goes to item 9000002 of period 202402, service 9000002, calculation code 2 (1201 /
  // 400 = 3, odd), price 101, region type 2, no case, quantity 2, amount 117 and insurer 9002. As
  // 400 is a multiple of 50, the rows without a calculation code fall on the same eight services
  // each time, which leaves 392 services in the bare statement.
  BenchExec(s, QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, TPP_CD, PRSSL_CLOSED, OSSIDACCTP_ID, "
                              "USL_ID_OSSID, CLCR_CD, USLPR_PRICE, PRSCS_PRICE, RGNTP_CD, PRSSL_ID, VISMD_CD, "
                              "VISUSL_QTY, USL_SM, SELR_CD, INSC_CD, PRS_CD) ") +
                   numbers +
                   QStringLiteral("SELECT %1 + 1 + MOD(I, 12), 202401 + MOD(I, 12), 1, 1, 0, %1 + 1 + MOD(I, 400), "
                                  "IIF(MOD(I, 50) = 0, NULL, 1 + MOD(I / 400, 2)), 100 + MOD(I, 400), 200, "
                                  "DECODE(MOD(I, 3), 0, 1, 1, 2, NULL), IIF(MOD(I, 3) = 0, %1 + I - MOD(I, 2), NULL), %1 "
                                  "+ I, 1 + MOD(I, 3), 100 + MOD(I, 37), 2 + MOD(MOD(I, 400) + 1, 2), 9001 + MOD(I, 4), "
                                  "%1 + MOD(I, 20000) FROM K WHERE I <= %2")
                       .arg(base)
                       .arg(rows));
  obj.IBTrWrite()->Commit();
}

// The set-based statement of a report's columns: the rows grouped by service
// and column group, read to the end; milliseconds.
double TimeBareOssidLst(TDtMdObj& d, bool byInsurer, const QString& items) {
  TIBQuery q(nullptr);
  StdBenchReadOn(q, d);
  // The second list has its columns by insurer, the first by region type. The chosen expression is
  // inserted both into the select list and into GROUP BY, which have to agree.
  const QString group = byInsurer ? QStringLiteral("InsCmp.INSC_CDE") : QStringLiteral("R.RGNTP_CD");
  QElapsedTimer t;
  t.start();
  // Rows without a calculation code are left out, which removes 2000 of the 100000. The insurers
  // are joined as outer rows, so a registry row would stay in the sums even without an insurer.
  q.SetSQL(QStringLiteral("SELECT R.USL_ID_OSSID, %1, SUM(R.VISUSL_QTY), COUNT(*), SUM(R.USL_SM) FROM REESTR R INNER "
                          "JOIN OSSIDHDITM OssidHItm ON (OssidHItm.OSSIDHDITM_ID = R.OSSIDHDITM_ID) LEFT OUTER JOIN "
                          "INSCOMP InsCmp ON (InsCmp.INSC_CD = R.INSC_CD) WHERE (OssidHItm.LPU_ID = 9) AND "
                          "(R.OSSIDHDITM_ID IN (%2)) AND (R.PRSSL_CLOSED = 1) AND (R.CLCR_CD IS NOT NULL) GROUP BY "
                          "R.USL_ID_OSSID, %1")
               .arg(group, items));
  StdBenchReadAll(q);
  return double(t.elapsed());
}

// Returns 1 for a failed fill or calculation. The ratio is reported as text, and the figures are
// not compared here.
int RunOssidLst(TIBDatabase& db, int rounds) {
  TDtMdObj d(nullptr, &db);
  double filled = 0;
  if (!StdBenchFill("ossidlst", d, FillOssidLst, filled)) return 1;
  std::printf("ossidlst: filled 100000 registry rows of 400 services in 12 items in %.1f s\n", filled);
  // The ids 9000001 to 9000012 are those of the registry items in the fill; the list is used by
  // the report and the bare statement alike.
  QStringList ids;
  for (int i = 1; i <= 12; ++i) ids << QString::number(9000000 + i);
  const QString items = ids.join(QStringLiteral(", "));
  // One dataset receives the results of both lists and all rounds, so its row count has to be read
  // before the next report is built.
  TClientDataSet sel(QStringLiteral("clDSSel"));
  bool met = true;
  for (int kind : {11, 12}) {
    std::vector<double> calc, bare;
    int rowsBuilt = 0;
    for (int r = 0; r < rounds; ++r) {
      QElapsedTimer t;
      t.start();
      // The constructor does part of the work, so it is inside the timed span. Its share is noted
      // separately and the whole is used for the ratio.
      TRepOssidLst rep(kind, &sel, &d, 9, items, QStringLiteral("-1"), QStringLiteral("72"), false,
                       QStringLiteral("-1"));
      const qint64 firstStep = t.elapsed();
      if (!rep.Calculate()) {
        std::printf("ossidlst R%d: %s\n", kind, qPrintable(rep.ErrText));
        return 1;
      }
      calc.push_back(double(t.elapsed()));
      std::printf("  R%d round %d: first step %lld ms, calculation %.0f ms\n", kind, r + 1, firstStep,
                  calc.back() - double(firstStep));
      rowsBuilt = sel.RecordCount();
      // Kind 12 is compared with the grouping by insurer, kind 11 with the one by region type.
      bare.push_back(TimeBareOssidLst(d, kind == 12, items));
    }
    const double c = Median(calc), b = Median(bare);
    met = met && b > 0 && c / b <= 3;
    std::printf("  R%d build %8.0f ms, the grouped statement %8.0f ms, ratio %6.2f x (target: within 3x), %d rows\n",
                kind, c, b, b > 0 ? c / b : 0.0, rowsBuilt);
  }
  std::printf("bench_stdreports ossidlst: %s\n", met ? "both within 3x" : "NOT both within 3x");
  return 0;
}

// ---- stage "district" --------------------------------------------------------
// 100,000 patients in 20 districts of 5,000 (codes 81 to 100, institution 8),
// living in 50 streets of 40 houses that the districts serve (every tenth
// address kept as text only), every other one with a place of work, nine in
// ten with a policy, every other one with a card, two visits each with a
// health group on most.
void FillDistrict(TDtMdObj& obj) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL s;
  s.SetTransaction(obj.IBTrWrite());
  const QString numbers = StdBenchNumbers("K");
  const int base = 8000000, patients = 100000;
  BenchExec(s, "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (8, '720008', 'Поликлиника 8', 1)");
  BenchExec(s, "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, KLADR_ACTIVE) VALUES (8001, '7700000000000', 'Москва', "
               "'г', 1)");
  BenchExec(s, "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (8001, '77001', 'СМО', '77')");
  BenchExec(s, "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN, PODR_CRD_PREF) VALUES (8001, 8, "
               "'01', 'Педиатрия', 'П')");
  // The code is made of eleven fixed characters, the street number padded to four and two zeros,
  // 17 in all. The streets get ids 8001 to 8050, which the addresses below compute again.
  BenchExec(s, QStringLiteral("INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR, STRT_ACTIVE) ") + numbers +
                   QStringLiteral("SELECT 8000 + I, '77000000000' || LPAD(I, 4, '0') || '00', 'Улица ' || I, 'ул', 1 "
                                  "FROM K WHERE I <= 50"));
  BenchExec(s, QStringLiteral("INSERT INTO JOB (JOB_ID, JOB_CD, JOB_CD_JOIN, JOB_NAME) ") + numbers +
                   QStringLiteral("SELECT 8000 + I, LPAD(I, 6, '0'), 'J' || I, 'Учреждение ' || I FROM K WHERE I <= 30"));
  // The age limits 0 to 150 and the early begin date let each district accept any patient, so only
  // the address decides which one is found.
  BenchExec(s, QStringLiteral("INSERT INTO UCH (UCH_CD, UCH_NAME, LPU_ID, UCH_DT_BEG, UCH_AGE_MORE_EQ, "
                              "UCH_AGE_LESS_EQ) ") +
                   numbers +
                   QStringLiteral("SELECT 80 + I, 'Участок ' || I, 8, CAST('01.01.2000' AS DATE), 0, 150 FROM K WHERE "
                                  "I <= 20"));
  // 2000 rows are 50 streets times 40 houses, each pair once. The key is the house number padded
  // to three digits followed by zeros for the remaining parts, for example "002 000 000" for house
  // 2.
  BenchExec(s, QStringLiteral("INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_NMB, UCHAH_HS_KEY) ") +
                   numbers +
                   QStringLiteral("SELECT %1 + I, 81 + MOD(I, 20), 8001, 8001 + MOD(I, 50), 1 + MOD(I / 50, 40), "
                                  "LPAD(1 + MOD(I / 50, 40), 3, '0') || ' 000 000' FROM K WHERE I <= 2000")
                       .arg(base));
  // Street, house and key use the formulas of the district addresses, so a look-up by address
  // finds the district the patient is registered in. Patient 2061 lives in street 8012, house 2;
  // address row 61 is the same house and belongs to district 82, as does the patient (2061 mod 20
  // = 1). Every tenth patient has no address ids, only the text, which forces the other way of
  // reading an address.
  BenchExec(s, QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, ADDR_ID_PLC, STRT_ID_PLC, PRS_ADDR_PLC, "
                              "PRS_HS_NMB_PLC, PRS_HS_KEY_PLC, PRS_KV_PLC, PRS_PHONE_HOME) ") +
                   numbers +
                   QStringLiteral("SELECT %1 + I, CAST('01.01.2006' AS DATE) + MOD(I * 7919, 6500), IIF(MOD(I, 10) = 0, "
                                  "NULL, 8001), IIF(MOD(I, 10) = 0, NULL, 8001 + MOD(I, 50)), IIF(MOD(I, 10) = 0, "
                                  "',,,,Москва,г,,,Тверская,ул', NULL), 1 + MOD(I / 50, 40), LPAD(1 + MOD(I / 50, 40), "
                                  "3, '0') || ' 000 000', MOD(I, 100), '2-' || I FROM K WHERE I <= %2")
                       .arg(base)
                       .arg(patients));
  BenchExec(s, QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, "
                              "PRS_DT_UPDATE) ") +
                   numbers +
                   QStringLiteral("SELECT %1 + I, %1 + I, 'Фамилия ' || MOD(I * 13, 997), 'Имя', IIF(MOD(I, 2) = 0, "
                                  "'М', 'Ж'), CAST('01.01.2000' AS DATE) FROM K WHERE I <= %2")
                       .arg(base)
                       .arg(patients));
  // No end date is given, so the registration is still valid on the day of the report. 100000
  // patients in 20 districts make exactly 5000 each.
  BenchExec(s, QStringLiteral("INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) ") + numbers +
                   QStringLiteral("SELECT %1 + I, %1 + I, 81 + MOD(I, 20), CAST('01.01.2020' AS DATE) FROM K WHERE I "
                                  "<= %2")
                       .arg(base)
                       .arg(patients));
  BenchExec(s, QStringLiteral("INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, SCST_ID, PRSSCST_DT_BEG) ") + numbers +
                   QStringLiteral("SELECT %1 + I, %1 + I, 8001 + MOD(I / 2, 30), IIF(MOD(I, 6) = 0, 3, 1), "
                                  "CAST('01.01.2019' AS DATE) FROM K WHERE I <= %2 AND MOD(I, 2) = 0")
                       .arg(base)
                       .arg(patients));
  BenchExec(s, QStringLiteral("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG, "
                              "PRSINS_POLICY_SER, PRSINS_POLICY_NMB) ") +
                   numbers +
                   QStringLiteral("SELECT %1 + I, %1 + I, 1, 8001, CAST('01.01.2021' AS DATE), 'С', 'N' || I FROM K "
                                  "WHERE I <= %2 AND MOD(I, 10) <> 0")
                       .arg(base)
                       .arg(patients));
  // The cards belong to department 8001, the one RunDistrict passes to the list and the bare
  // statement joins by.
  BenchExec(s, QStringLiteral("INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB) ") + numbers +
                   QStringLiteral("SELECT %1 + I, 8001, 'К' || I FROM K WHERE I <= %2 AND MOD(I, 2) = 1")
                       .arg(base)
                       .arg(patients));
  BenchExec(s, QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT, GRPZD_ID) ") + numbers +
                   QStringLiteral("SELECT %1 + I, 8, %1 + 1 + MOD(I, %2), CAST('01.01.2023 09:00' AS TIMESTAMP) + "
                                  "MOD(I * 37, 430), IIF(MOD(I, 7) = 0, NULL, 1 + MOD(I, 5)) FROM K WHERE I <= %3")
                       .arg(base)
                       .arg(patients)
                       .arg(2 * patients));
  obj.IBTrWrite()->Commit();
}

// The same rows and columns as one statement with correlated look-ups, read
// to its end; milliseconds and the rows.
double TimeBareDistrictList(TDtMdObj& d, int& rows) {
  TIBQuery q(nullptr);
  StdBenchReadOn(q, d);
  // The same day as dt in RunDistrict, and district 81 and department 8001 below are its arguments
  // too. They have to be changed together, or the row counts no longer agree.
  const QString dt = QStringLiteral("'10.03.2024'");
  // The first marker is the table alias, the second the day. The end date itself is no longer
  // valid here, unlike the end of a district in the address look-up, where the last day still
  // counts.
  const QString valid = QStringLiteral("(%1.PRSSCST_DT_BEG <= %2) AND ((%1.PRSSCST_DT_END IS NULL) OR "
                                       "(%1.PRSSCST_DT_END > %2))");
  QElapsedTimer t;
  t.start();
  // Address district, begin of the registration and place of work are subqueries run by the server
  // for each patient, so no extra trips from the client are needed. FIRST 1 with a descending
  // order takes the latest valid place of work, and the higher id decides between equal dates.
  q.SetSQL(QStringLiteral(
               "SELECT DISTINCT Prs.PRS_CD, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, "
               "GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH, Prs.ADDR_ID_PLC, Prs.STRT_ID_PLC, Prs.PRS_ADDR_PLC, "
               "Prs.PRS_HS_NMB_PLC, Prs.PRS_HS_LIT_PLC, Prs.PRS_CRPS_NMB_PLC, Prs.PRS_CRPS_LIT_PLC, "
               "Prs.PRS_STRN_NMB_PLC, Prs.PRS_STRN_LIT_PLC, Prs.PRS_KV_PLC, Prs.PRS_HS_KEY_PLC, Prs.PRS_PHONE_HOME, "
               "CALCVISAGE(Prs.PRS_DT_BITH, %1) AS PRS_AGE, PrsU.UCH_CD, "
               "(SELECT FIRST 1 U.UCH_CD || ', ' || U.UCH_NAME FROM UCHADDRHS H INNER JOIN UCH U ON (U.UCH_CD = "
               "H.UCH_CD) WHERE (H.ADDR_ID = Prs.ADDR_ID_PLC) AND (H.STRT_ID IS NOT DISTINCT FROM Prs.STRT_ID_PLC) AND "
               "(H.UCHAH_HS_KEY = Prs.PRS_HS_KEY_PLC) AND (U.LPU_ID = 8) AND (U.UCH_DT_BEG <= %1) AND ((U.UCH_DT_END IS "
               "NULL) OR (U.UCH_DT_END >= %1)) AND (CALCVISAGE(Prs.PRS_DT_BITH, %1) BETWEEN U.UCH_AGE_MORE_EQ AND "
               "U.UCH_AGE_LESS_EQ)) AS UCH_ADDR_DESCR, "
               "(SELECT MAX(U2.PRSUCH_DT_BEG) FROM PERSUCH U2 WHERE (U2.PRS_CD = Prs.PRS_CD) AND (U2.UCH_CD = "
               "PrsU.UCH_CD) AND (U2.PRSUCH_DT_BEG <= %1) AND ((U2.PRSUCH_DT_END IS NULL) OR (U2.PRSUCH_DT_END > %1))) "
               "AS PRSUCH_DT_BEG, Podr.PODR_CRD_PREF, Crd.PRSCRD_NMB, Crd.PRSCRD_SUFF_CD, "
               "Pol.PRSINS_POLICY_SER, Pol.PRSINS_POLICY_NMB, Ins.INSC_CDE, "
               "(SELECT FIRST 1 J.JOB_NAME FROM PERSSOCST PrsSc INNER JOIN JOB J ON (J.JOB_ID = PrsSc.JOB_ID) WHERE "
               "(PrsSc.PRS_CD = Prs.PRS_CD) AND %2 ORDER BY PrsSc.PRSSCST_DT_BEG DESC, PrsSc.PRSSCST_ID DESC) AS "
               "JOB_NAME "
               "FROM PERSON Prs INNER JOIN PERSUCH PrsU ON (PrsU.PRS_CD = Prs.PRS_CD) LEFT OUTER JOIN "
               "GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = Prs.PRS_CD) "
               "LEFT OUTER JOIN PERSCRD Crd ON ((Crd.PRS_CD = Prs.PRS_CD) AND (Crd.PODR_ID = 8001)) LEFT OUTER JOIN "
               "PODR Podr ON (Podr.PODR_ID = Crd.PODR_ID) LEFT OUTER JOIN PERSINS Pol ON ((Pol.PRS_CD = Prs.PRS_CD) AND "
               "(Pol.TPP_CD = 1) AND %3) LEFT OUTER JOIN INSCOMP Ins ON (Ins.INSC_CD = Pol.INSC_CD) "
               "WHERE (PrsU.UCH_CD = 81) AND (PrsU.PRSUCH_DT_BEG <= %1) AND ((PrsU.PRSUCH_DT_END IS NULL) OR "
               "(PrsU.PRSUCH_DT_END > %1))")
               .arg(dt, valid.arg(QStringLiteral("PrsSc"), dt), SqlOnePolicyCond("Pol", "P1.TPP_CD = 1")));
  rows = StdBenchReadAll(q);
  return double(t.elapsed());
}

// The passport's patients with their group and social status as one
// statement, read to its end; milliseconds and the rows.
double TimeBareDistrictPasp(TDtMdObj& d, int& rows) {
  TIBQuery q(nullptr);
  StdBenchReadOn(q, d);
  QElapsedTimer t;
  t.start();
  // The bound is the day after the report's day, so visits at any time on 10 March are included.
  // Adding 0 to VIS_DT keeps Firebird from using an index on the date for this condition. Visits
  // without a health group are skipped, so the latest known one is returned.
  q.SetSQL(QStringLiteral(
      "SELECT DISTINCT Prs.PRS_CD, Prs.PRS_DT_BITH, (SELECT FIRST 1 V.GRPZD_ID FROM VISITMED V WHERE (V.PRS_CD = "
      "Prs.PRS_CD) AND (V.GRPZD_ID IS NOT NULL) AND (V.VIS_DT + 0 < '11.03.2024') ORDER BY V.VIS_DT DESC, V.VISMD_CD "
      "DESC), (SELECT FIRST 1 PrsSc.SCST_ID FROM PERSSOCST PrsSc WHERE (PrsSc.PRS_CD = Prs.PRS_CD) AND "
      "(PrsSc.PRSSCST_DT_BEG <= '10.03.2024') AND ((PrsSc.PRSSCST_DT_END IS NULL) OR (PrsSc.PRSSCST_DT_END > "
      "'10.03.2024')) ORDER BY PrsSc.PRSSCST_DT_BEG DESC, PrsSc.PRSSCST_ID DESC) FROM PERSON Prs INNER JOIN "
      "PERSUCH PrsU ON (PrsU.PRS_CD = Prs.PRS_CD) WHERE (PrsU.UCH_CD IN (81)) AND (PrsU.PRSUCH_DT_BEG <= "
      "'10.03.2024') AND ((PrsU.PRSUCH_DT_END IS NULL) OR (PrsU.PRSUCH_DT_END > '10.03.2024')) ORDER BY "
      "Prs.PRS_DT_BITH DESC"));
  rows = StdBenchReadAll(q);
  return double(t.elapsed());
}

// Returns 1 when the fill or a build fails and 2 when a ratio is above 3 or the patient counts
// differ. In contrast to the stages before it, a slow build changes the code.
int RunDistrict(TIBDatabase& db, int rounds) {
  TDtMdObj d(nullptr, &db);
  double filled = 0;
  if (!StdBenchFill("district", d, FillDistrict, filled)) return 1;
  std::printf("district: filled 100000 patients in 20 districts with 200000 visits in %.1f s\n", filled);
  // The institution is set straight in the shared settings, and no keys are loaded from the
  // database for this stage.
  GlbVarGet(&d);
  gGlbVar->LpuId = 8;
  TDtMdRep201 dm(nullptr, &d);
  // The builds read in this transaction of the data module. It is started after the fill has
  // committed, so the new patients are visible to it.
  dm.IBTransR->StartTransaction();
  const QDate dt(2024, 3, 10);
  bool met = true;
  for (const bool pasp : {false, true}) {
    std::vector<double> calc, perRow, bare;
    int built = 0, bareRows = 0;
    for (int r = 0; r < rounds; ++r) {
      for (const bool perStatement : {false, true}) {
        // The flag switches the same build to one look-up per row. Both ways run in each round on
        // the same data, which makes their times comparable.
        dm.PerStatement = perStatement;
        QElapsedTimer t;
        t.start();
        const bool ok = pasp ? dm.BuildPaspUch(QStringLiteral("81"), 3, dt) : dm.BuildPrsLstUch(81, 0, dt, 8001, 1);
        if (!ok) {
          std::printf("district: the build failed\n");
          return 1;
        }
        (perStatement ? perRow : calc).push_back(double(t.elapsed()));
        // Counted after the time was taken, and only for the set-based build. The passport has
        // grouped rows, so its patients are the sum of PRS_CNT; the list has one row per patient.
        // The count has to be taken now, because the pass with per-row look-ups builds into the
        // same datasets.
        if (!perStatement) {
          built = 0;
          if (pasp)
            for (dm.clDSPaspUch->First(); !dm.clDSPaspUch->Eof(); dm.clDSPaspUch->Next())
              built += dm.clDSPaspUch->FieldByName(QStringLiteral("PRS_CNT"))->AsInteger();
          else
            built = dm.clDSSel->RecordCount();
        }
      }
      bare.push_back(pasp ? TimeBareDistrictPasp(d, bareRows) : TimeBareDistrictList(d, bareRows));
      std::printf("  %s round %d: build %.0f ms, per-row look-ups %.0f ms, the statement %.0f ms\n",
                  pasp ? "BuildPaspUch" : "BuildPrsLstUch", r + 1, calc.back(), perRow.back(), bare.back());
    }
    const double c = Median(calc), p = Median(perRow), b = Median(bare);
    // The patient counts have to agree as well, so a build that is quick because it lost rows does
    // not pass.
    met = met && b > 0 && c / b <= 3 && built == bareRows;
    std::printf("  %-15s build %8.0f ms (look-ups per row: %8.0f ms, %5.2f x), the statement %8.0f ms, ratio %5.2f x "
                "(target: within 3x), %d patients, the statement %d: %s\n",
                pasp ? "BuildPaspUch" : "BuildPrsLstUch", c, p, b > 0 ? p / b : 0.0, b, b > 0 ? c / b : 0.0, built,
                bareRows, built == bareRows ? "equal" : "NOT EQUAL");
  }
  std::printf("bench_stdreports district: %s\n", met ? "both within 3x" : "NOT both within 3x");
  return met ? 0 : 2;
}

// ---- stage "provsn" ----------------------------------------------------------
// A year of visit services of patients with policies of the main and another
// region (some without series or number, some open-ended, every tenth patient
// without one but with a representative who has one), registration
// localities listed or not, a third of the services in cases, 10 REPPRM lines.
void FillProvsn(TDtMdObj& obj, int services, int patients) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL s;
  s.SetTransaction(obj.IBTrWrite());
  const QString numbers = StdBenchNumbers("K");
  // One case for ten services, but at least one: the number is used as the divisor of MOD below,
  // which must not be 0.
  const int base = 30000000, cases = std::max(1, services / 10);
  // Localities 30001 and 30002 are listed. The patients below are also given 30003, which is not,
  // and no locality at all.
  for (const char* sql : {"INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD) VALUES (30001, '72101', '72')",
                          "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD) VALUES (30002, '50101', '50')",
                          "INSERT INTO NASTPADDR (ADDR_ID) VALUES (30001)",
                          "INSERT INTO NASTPADDR (ADDR_ID) VALUES (30002)"})
    BenchExec(s, QString::fromUtf8(sql));
  BenchExec(s, QStringLiteral("INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN) ") + numbers +
                   QStringLiteral("SELECT 30000 + I, 'У' || I, 'Услуга ' || I FROM K WHERE I <= 40"));
  BenchExec(s, QStringLiteral("INSERT INTO REPPRM (REP_ID, STR_NMB, STR_DESCR, STR_PRM_LST) ") + numbers +
                   QStringLiteral("SELECT 0, I, 'Строка ' || I, IIF(I = 1, NULL, (30000 + I) || ', ' || (30010 + I) || "
                                  "', ' || (30020 + I) || ', ' || (30030 + I)) FROM K WHERE I <= 10"));
  BenchExec(s, QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, ADDR_ID_REG) ") + numbers +
                   QStringLiteral("SELECT %1 + I, CAST('01.01.1940' AS DATE) + MOD(I * 7919, 30000), DECODE(MOD(I, 4), "
                                  "0, 30001, 1, 30002, 2, 30003, NULL) FROM K WHERE I <= %2")
                       .arg(base)
                       .arg(patients));
  // Patient 35 gets insurer 30002 of the other region (a multiple of 7), an end date in 2030 (not
  // a multiple of 3) and neither series nor number (a multiple of 5). Multiples of 10 get no
  // policy at all.
  BenchExec(s, QStringLiteral("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG, PRSINS_DT_END, "
                              "PRSINS_POLICY_SER, PRSINS_POLICY_NMB) ") +
                   numbers +
                   QStringLiteral("SELECT %1 + I, %1 + I, 1, IIF(MOD(I, 7) = 0, 30002, 30001), CAST('01.01.2020' AS "
                                  "DATE), IIF(MOD(I, 3) = 0, NULL, CAST('31.12.2030' AS DATE)), IIF(MOD(I, 5) = 0, NULL, "
                                  "'С'), IIF(MOD(I, 5) = 0, NULL, 'N' || I) FROM K WHERE I <= %2 AND MOD(I, 10) <> 0")
                       .arg(base)
                       .arg(patients));
  // Patient 10 is represented by patient 11, who has a policy because 11 is not a multiple of 10.
  // The strict bound I < patients makes sure that patient I + 1 exists.
  BenchExec(s, QStringLiteral("INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR) ") + numbers +
                   QStringLiteral("SELECT %1 + I, %1 + I + 1 FROM K WHERE I < %2 AND MOD(I, 10) = 0").arg(base).arg(patients));
  // The cases begin on offsets 0 to 354 and last five days, so each one ends within 2024.
  BenchExec(s, QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_BEG, PRSSL_DT_END, TPP_CD, USL_CD) ") +
                   numbers +
                   QStringLiteral("SELECT %1 + I, %1 + 1 + MOD(I * 17, %2), CAST('01.01.2024' AS DATE) + MOD(I, 355), "
                                  "CAST('01.01.2024' AS DATE) + MOD(I, 355) + 5, 1, 30001 + MOD(I, 40) FROM K WHERE I <= %3")
                       .arg(base)
                       .arg(patients)
                       .arg(cases));
  // The patient of visit I and his representative when he has no policy.
  const QString prs = QStringLiteral("(%1 + 1 + MOD(I * 31, %2))").arg(base).arg(patients);
  // Subtracting the base from the patient gives back the plain number, to which the rule of the
  // representatives is applied again. Visit 9 belongs to patient 280 (9 * 31 + 1), who has no
  // policy, so the visit names patient 281.
  BenchExec(s, QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT, PRS_ID_PAR) ") + numbers +
                   QStringLiteral("SELECT %1 + I, 1, %2, CAST('01.01.2024 08:00' AS TIMESTAMP) + MOD(I, 366), "
                                  "IIF(MOD(%2 - %1, 10) = 0 AND %2 - %1 < %3, %2 + 1, NULL) FROM K WHERE I <= %4")
                       .arg(base)
                       .arg(prs)
                       .arg(patients)
                       .arg(services));
  // Every third service lies in a case. MOD(I / 3, cases) + 1 runs from 1 to the number of cases,
  // so the id always meets a case that was inserted.
  BenchExec(s, QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_QTY, PRSSL_ID) ") +
                   numbers +
                   QStringLiteral("SELECT %1 + I, %1 + I, 30001 + MOD(I, 40), 1, 1 + MOD(I, 3), IIF(MOD(I, 3) = 0, %1 + "
                                  "1 + MOD(I / 3, %2), NULL) FROM K WHERE I <= %3")
                       .arg(base)
                       .arg(cases)
                       .arg(services));
  obj.IBTrWrite()->Commit();
}

// The group total of every cell of the out-patient table (groups 2 to 5 of
// all kinds of all lines).
double ProvsnTableTotal(TClientDataSet& ds) {
  // Reduces the table to a single number for the comparison. Each row adds 20 cells: for group 2
  // these are CNT_21, CNT_22, CNT_23, QTY_24 and QTY_25, as kinds 1 to 3 are counts and kinds 4
  // and 5 quantities.
  double sum = 0;
  for (ds.First(); !ds.Eof(); ds.Next())
    for (int g = 2; g <= 5; ++g)
      for (const QString& f : {QStringLiteral("CNT_%1%2").arg(g).arg(1), QStringLiteral("CNT_%1%2").arg(g).arg(2),
                               QStringLiteral("CNT_%1%2").arg(g).arg(3), QStringLiteral("QTY_%1%2").arg(g).arg(4),
                               QStringLiteral("QTY_%1%2").arg(g).arg(5)})
        sum += ds.FieldByName(f)->AsFloat();
  return sum;
}

// The class's statements run bare (fetched to their end); milliseconds and
// the sum of their group figures.
double TimeBareProvsn(TDtMdObj& d, const QStringList& sqls, const QDate& beg, const QDate& end, double& total) {
  TIBQuery q(nullptr);
  StdBenchReadOn(q, d);
  total = 0;
  QElapsedTimer t;
  t.start();
  for (const QString& sql : sqls) {
    q.Close();
    q.SetSQL(sql);
    // Only the parameters a statement has are set. DT_NEXT is the day after the end, for
    // statements that compare a date with time strictly below it.
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"DT_BEG", beg}, {"DT_END", end}, {"DT_NEXT", end.addDays(1)}, {"TPP_CD", 1}, {"RGN_MAIN", "72"}})
      if (q.FindParam(QLatin1String(name))) q.ParamByName(QLatin1String(name)).SetAsVariant(value);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      // The first column is the group and the second its figure. Groups outside 2 to 5 are read,
      // so their time counts, but they are not added, which matches the cells ProvsnTableTotal
      // sums.
      const int g = q.Field(0)->AsInteger();
      if (g >= 2 && g <= 5) total += q.Field(1)->AsFloat();
    }
  }
  q.Close();
  return double(t.elapsed());
}

// Returns 1 when the fill or the calculation fails and 2 when the figures differ or the ratio is
// above 3. With described set, the per-row form is run too and its total has to agree.
int RunProvsn(TIBDatabase& db, int rounds, int services, int patients, bool described) {
  TDtMdObj d(nullptr, &db);
  double filled = 0;
  if (!StdBenchFill("provsn", d, [&](TDtMdObj& o) { FillProvsn(o, services, patients); }, filled)) return 1;
  std::printf("provsn: filled %d visit services of %d patients, 10 lines, in %.1f s\n", services, patients, filled);
  TDtMdVantrel dm(nullptr, &d);
  const QDate beg(2024, 1, 1), end(2024, 12, 31);
  std::vector<double> calc, bare, ref;
  bool equal = true;
  for (int r = 0; r < rounds; ++r) {
    QStringList sqls;
    double table = 0, tableRef = 0, bareTotal = 0;
    for (const bool perStatement : {false, true}) {
      // The described form needs a policy look-up for each grouped row, so it runs only on
      // request.
      if (perStatement && !described) continue;
      QElapsedTimer t;
      t.start();
      // Both forms write into the dataset of the data module, so the total of one has to be taken
      // before the other starts. The constructor is included in the time.
      TRepProvsnMedAssistAmbul rep(dm.clDSSel, dm.IBqryTmp, dm.IBqryTmpDet, 0, beg, end, 1, QStringLiteral("72"));
      rep.PerStatement = perStatement;
      if (!rep.CalcDataSet()) {
        std::printf("provsn: %s\n", qPrintable(rep.ErrText));
        return 1;
      }
      (perStatement ? ref : calc).push_back(double(t.elapsed()));
      (perStatement ? tableRef : table) = ProvsnTableTotal(*dm.clDSSel);
      // The bare run repeats the statements of the set-based form only; those of the described
      // form are not used.
      if (!perStatement) sqls = rep.SqlTexts;
    }
    bare.push_back(TimeBareProvsn(d, sqls, beg, end, bareTotal));
    // A difference in one round leaves equal false to the end. The small tolerance is needed
    // because the totals are sums of floating-point values taken in a different order.
    equal = equal && std::abs(table - bareTotal) < 1e-6 && (!described || std::abs(table - tableRef) < 1e-6);
    std::printf("  round %d: CalcDataSet %.0f ms (%d statements), bare %.0f ms%s; figures %.0f, bare %.0f%s\n", r + 1,
                calc.back(), int(sqls.size()), bare.back(),
                described ? qPrintable(QStringLiteral(", described form %1 ms").arg(ref.back(), 0, 'f', 0)) : "", table,
                bareTotal, described ? qPrintable(QStringLiteral(", described form %1").arg(tableRef, 0, 'f', 0)) : "");
  }
  const double c = Median(calc), b = Median(bare);
  std::printf("bench_stdreports provsn: %d visit services, %d patients\n", services, patients);
  StdBenchSummary("CalcDataSet", "bare statements", calc, bare, 3, "the figures equal the bare ones", equal);
  if (described) std::printf("  %-27s%8.0f ms\n", "described form (median)", Median(ref));
  // A bare time of 0 gives no ratio and is treated as a missed target.
  return equal && b > 0 && c / b <= 3 ? 0 : 2;
}
}  // namespace

int main(int argc, char** argv) {
  // Output appears at once, so the progress of a long fill can be followed through a pipe and is
  // not lost if the process ends abruptly.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  QApplication app(argc, argv);  // the class shows its progress window
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  const int rounds = BenchRounds(argc, argv, 2, 3);
  // Text that is not a number is read as 0 and raised to 1. This also matters for the patients
  // below, whose number is the divisor in the MOD formulas of the fills.
  const int services = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1000000;
  const int patients = argc > 4 ? std::max(1, std::atoi(argv[4])) : 150000;
  const QString stage = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
  // Holds the worst code of all stages run so far, not only that of form 039. Through max a failed
  // check (2) outranks a failed build (1), and the remaining stages still run after either.
  int f039 = 0;
  if (stage.isEmpty() || stage == u"f039") f039 = RunF039(bench.Db, rounds, services, patients);
  // A stage named on the command line ends the program here with its own code; the same test
  // follows each stage below. With no name given, the stages run one after another in the same
  // database.
  if (stage == u"f039") return f039;
  if (stage.isEmpty() || stage == u"noz") f039 = std::max(f039, RunNoz(bench.Db, rounds, patients));
  if (stage == u"noz") return f039;
  if (stage.isEmpty() || stage == u"f57") f039 = std::max(f039, RunF57(bench.Db, rounds));
  if (stage == u"f57") return f039;
  if (stage.isEmpty() || stage == u"regforms") f039 = std::max(f039, RunRegForms(bench.Db, rounds));
  if (stage == u"regforms") return f039;
  if (stage.isEmpty() || stage == u"ossidlst") f039 = std::max(f039, RunOssidLst(bench.Db, rounds));
  if (stage == u"ossidlst") return f039;
  if (stage.isEmpty() || stage == u"district") f039 = std::max(f039, RunDistrict(bench.Db, rounds));
  if (stage == u"district") return f039;
  // "provsn-ref" also times the described form of the provision tables.
  if (stage.isEmpty() || stage.startsWith(u"provsn"))
    f039 = std::max(f039, RunProvsn(bench.Db, rounds, services, patients, stage == u"provsn-ref"));
  // The prefix covers both spellings of the stage, with and without the described form.
  if (stage.startsWith(u"provsn")) return f039;
  // Form 12 is the last stage. It is reached when no stage was named, and also with any name that
  // none of the tests above recognised.
  TDtMdObj d(nullptr, &bench.Db);
  double filled = 0;
  if (!StdBenchFill("f12", d, [&](TDtMdObj& o) { FillF12(o, services, patients); }, filled)) return 1;
  std::printf("f12: filled %d visit services of %d patients in %.1f s\n", services, patients, filled);
  TClientDataSet sel(QStringLiteral("clDSSel"));
  std::vector<double> calc, bare;
  bool checked = true;
  for (int r = 0; r < rounds; ++r) {
    QStringList sqls;
    QElapsedTimer t;
    t.start();
    {
      // The inner block destroys the report before the time is read, so the calculation is timed
      // from creation to clean-up. The statements are copied out first, as they would be gone with
      // the object.
      TRepF12 rep(&sel, &d);
      if (!rep.CalcDataSet(1, false, QDate(2024, 1, 1), QDate(2024, 12, 31), QStringLiteral("-1"), 3, false,
                           QStringLiteral("-1"), false, QStringLiteral("-1"), QStringLiteral("1, 2"))) {
        std::printf("f12: %s\n", qPrintable(rep.ErrText));
        return 1;
      }
      sqls = rep.SqlTexts;
    }
    calc.push_back(double(t.elapsed()));
    std::vector<int> totals;
    bare.push_back(TimeBare(d, sqls, totals));
    // Table g corresponds to statement group g - 1 and so to totals[g - 1]: table 1 is checked
    // against statement 0 and table 5 against statement 36.
    for (int g = 1; g <= 5; ++g) {
      // The row is found by the table number and the prepared form of its row number, the two
      // parts of the dataset's key. CNT_4 is the figure compared with the number of bare rows.
      sel.FindKey(QVariantList{F12DisTable(g), F12RowKey(QStringLiteral("1.0"))});
      const int cnt = sel.FieldValue(QStringLiteral("CNT_4")).toInt();
      if (cnt != totals[size_t(g - 1)]) {
        checked = false;
        std::printf("f12: table %s row 1.0: %d, bare %d\n", qPrintable(F12DisTable(g)), cnt, totals[size_t(g - 1)]);
      }
    }
    std::printf("round %d: CalcDataSet %.0f ms, bare statements %.0f ms\n", r + 1, calc.back(), bare.back());
  }
  std::printf("bench_stdreports f12: %d visit services, %d patients\n", services, patients);
  StdBenchSummary("CalcDataSet", "bare statements", calc, bare, 2, "row 1.0 equals the bare totals", checked);
  // A wrong figure in form 12 gives 2 at once; otherwise the worst code of the stages before it is
  // handed on, which is 0 when form 12 ran alone.
  return !checked ? 2 : f039;
}
