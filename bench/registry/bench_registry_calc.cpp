// The stage "calc": the month of the stage "visits" (100,000 visit services
// of 40,000 patients and 3,000 cases paid per case) calculated with
// CalcOssidHdItmLst over its three items (compulsory insurance, budget,
// contracts), each item in its own transaction, with every step's time as
// the run logs it; then again with item 1's billed rows attached to three
// accounts per insurer and service group, which the rerun must attach
// again. Both are measured against the floor F_ins of the same run: one
// bare INSERT of the month's final rows into REESTR from a copy kept in a
// plain table (rolled back), and the floor F_req of
// the work every form of the calculation must do: the source records read
// once, the rows inserted once, the source records marked with their item
// and the commit. Target: each run within 2.5 x F_req. Each figure is the median of the rounds (3 unless given).
// With "--reference" the month also has courses, 600 services counted by
// labour units and registry kinds of criteria 2 and 9 (one of them moved
// before the recalculation); in the first round it is then calculated
// again by the row-by-row forms of the tests (gathering, prices and sums,
// kinds, the accounts attached group by group), item by item as the run
// does, after the first calculation and after the recalculation (from the
// same rows and accounts), and the checksums of both forms' rows (every
// column the files and the accounts read) must be equal; the ratio of the
// two forms is printed. With "--slice" the
// month is a tenth as large (10,000 services), for that ratio.
// The month comes with a price book for every billed service, so the price
// step does its real work. After the rounds on the month alone, eleven
// months of history are put before the same month in a second database
// (the same month's shape, already calculated: 1.2 million visit services
// in all), its index statistics computed again, and the month is
// calculated in both in alternate rounds: target 1.15 x the month alone,
// with the same rows; the plan of the visit selection is printed for both.
#include "BenchDb.h"
#include "BenchStat.h"
#include "DMObj.h"
#include "DMOssidIB.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidCalcRef.h"
#include "UnGlbVar.h"
#include "VisitMonth.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>

namespace {
constexpr int cLpu = 5;

// Prints the run's log lines as they close, with the milliseconds.
class TPrintProgress : public TOssidProgress {
public:
  void AddLogLine(const QString& text) override {
    FLast = text;
    FStep.start();
  }
  void CloseLogLine(const QString& elapsed) override {
    // Padded as text: the step names are Cyrillic, several bytes a letter.
    const QString name = FLast.endsWith(QLatin1String("...")) ? FLast.chopped(3) : FLast;
    std::printf("    %s %9.1f ms (%s)\n", qPrintable(name.leftJustified(46)), FStep.nsecsElapsed() / 1e6,
                qPrintable(elapsed.mid(2)));
  }
  void SetItemLabel(const QString& text) override { std::printf("  %s\n", qPrintable(text)); }
  void StepItem() override {}
  void StepAll() override {}

private:
  QString FLast;
  QElapsedTimer FStep;
};

// Prints nothing (the alternate rounds print their totals).
class TQuietProgress : public TOssidProgress {
public:
  void AddLogLine(const QString&) override {}
  void CloseLogLine(const QString&) override {}
  void SetItemLabel(const QString&) override {}
  void StepItem() override {}
  void StepAll() override {}
};

// With CORVINA_BENCH_SQL set, the time from each statement's execution to
// the next one's, summed by the statement's text: the run's heaviest
// statements (their fetches and the program's work on them included).
class TStatementProfile {
 public:
  TStatementProfile() : FOn(qEnvironmentVariableIsSet("CORVINA_BENCH_SQL")) {
    if (!FOn) return;
    FClock.start();
    TIBSQL::SetExecObserver([this](const TIBSQL& q) {
      Close();
      FCurrent = q.SQL().simplified();
      FCount[FCurrent] += 1;
    });
  }
  ~TStatementProfile() {
    if (!FOn) return;
    TIBSQL::SetExecObserver({});
    Close();
    std::vector<std::pair<double, QString>> byTime;
    for (auto it = FTime.cbegin(); it != FTime.cend(); ++it) byTime.push_back({it.value(), it.key()});
    std::sort(byTime.begin(), byTime.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < byTime.size() && i < 30; ++i)
      std::printf("    %9.1f ms %6d x  %s\n", byTime[i].first, FCount.value(byTime[i].second),
                  qPrintable(byTime[i].second.left(220)));
  }

 private:
  void Close() {
    const double now = FClock.nsecsElapsed() / 1e6;
    if (!FCurrent.isEmpty()) FTime[FCurrent] += now - FLast;
    FLast = now;
  }
  bool FOn;
  QElapsedTimer FClock;
  double FLast = 0;
  QString FCurrent;
  QHash<QString, double> FTime;
  QHash<QString, int> FCount;
};

double Run(TDtMdOssidIB& module, bool& ok) {
  QStringList errors;
  QElapsedTimer t;
  t.start();
  {
    TStatementProfile profile;
    ok = module.CalcOssidHdItmLst(QStringLiteral("1,2,3"), true, errors);
  }
  const double ms = t.nsecsElapsed() / 1e6;
  std::printf("  %d error lines\n", int(errors.size()));
  return ms;
}

int Count(TDtMdObj& obj, const QString& sql) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL* q = obj.RunShared(sql, {}, true);
  const int n = q->Fields(0).AsInteger();
  q->Close();
  obj.IBTrWrite()->Commit();
  return n;
}

// Statements in one committed transaction.
void Commit(TDtMdObj& obj, const QStringList& sqls) {
  obj.IBTrWrite()->StartTransaction();
  for (const QString& sql : sqls) obj.RunShared(sql, {}, true)->Close();
  obj.IBTrWrite()->Commit();
}

// The SQL type of a column from the catalogue's field description.
QString SqlType(TIBSQL& q) {
  const int type = q.Fields(1).AsInteger(), scale = q.Fields(2).AsInteger(), len = q.Fields(3).AsInteger();
  const int charset = q.Fields(4).AsInteger();
  switch (type) {
  case 7: return scale < 0 ? QStringLiteral("NUMERIC(4,%1)").arg(-scale) : QStringLiteral("SMALLINT");
  case 8: return scale < 0 ? QStringLiteral("NUMERIC(9,%1)").arg(-scale) : QStringLiteral("INTEGER");
  case 16: return scale < 0 ? QStringLiteral("NUMERIC(18,%1)").arg(-scale) : QStringLiteral("BIGINT");
  case 12: return QStringLiteral("DATE");
  case 35: return QStringLiteral("TIMESTAMP");
  case 37: return QStringLiteral("VARCHAR(%1)").arg(len);
  case 14: return QStringLiteral("CHAR(%1)%2").arg(len).arg(charset == 1 ? QStringLiteral(" CHARACTER SET OCTETS") : QString());
  default: return QStringLiteral("DOUBLE PRECISION");
  }
}

// The plain table BENCH_REESTR_COPY with REESTR's columns; their list.
QString MakeCopyTable(TDtMdObj& obj) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL* q = obj.RunShared(QStringLiteral(
      "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SCALE, COALESCE(F.RDB$CHARACTER_LENGTH, "
      "F.RDB$FIELD_LENGTH), COALESCE(F.RDB$CHARACTER_SET_ID, 0) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
      "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = 'REESTR' ORDER BY RF.RDB$FIELD_POSITION"),
                            {}, true);
  QStringList names, defs;
  for (; !q->Eof(); q->Next()) {
    names << q->Fields(0).AsString();
    defs << names.last() + QLatin1Char(' ') + SqlType(*q);
  }
  q->Close();
  obj.IBTrWrite()->Commit();
  Commit(obj, {QStringLiteral("CREATE TABLE BENCH_REESTR_COPY (%1)").arg(defs.join(QStringLiteral(", ")))});
  return names.join(QStringLiteral(", "));
}

// F_ins: the copy's rows inserted into REESTR by one bare statement, then
// rolled back and the table read once so that the next figure does not
// meet the undone versions.
double InsertFloor(TDtMdObj& obj, const QString& columns) {
  obj.IBTrWrite()->StartTransaction();
  QElapsedTimer t;
  t.start();
  obj.RunShared(QStringLiteral("INSERT INTO REESTR (%1) SELECT %1 FROM BENCH_REESTR_COPY").arg(columns), {}, true)
      ->Close();
  const double ms = t.nsecsElapsed() / 1e6;
  obj.IBTrWrite()->Rollback();
  Count(obj, QStringLiteral("SELECT COUNT(*) FROM REESTR"));
  return ms;
}

// The source records' links the calculation set (table 1 services, 2
// cases, 3 courses), kept in BENCH_LINK_COPY for the second floor.
void CopyLinks(TDtMdObj& obj) {
  Commit(obj, {QStringLiteral("CREATE TABLE BENCH_LINK_COPY (TBL_NO SMALLINT, KEY_ID INTEGER, ITEM_ID INTEGER)")});
  Commit(obj, {QStringLiteral(
      "INSERT INTO BENCH_LINK_COPY SELECT 1, VISUSL_ID, OSSIDHDITM_ID FROM VISITUSL WHERE OSSIDHDITM_ID IN (1, 2, 3) "
      "UNION ALL SELECT 2, PRSSL_ID, OSSIDHDITM_ID FROM PERSSLUCH WHERE OSSIDHDITM_ID IN (1, 2, 3) "
      "UNION ALL SELECT 3, PRSCS_CD, OSSIDHDITM_ID FROM PERSCURS WHERE OSSIDHDITM_ID IN (1, 2, 3)")});
}

// F_req, the work no form of the calculation can leave out, on the month as
// before its first calculation: the source records read once (services
// with their visits and diagnoses, cases, courses), the
// rows inserted once (as F_ins), the source records marked with their item,
// and one commit.
double RequiredFloor(TDtMdObj& obj, const QString& columns) {
  QElapsedTimer t;
  t.start();
  std::vector<double> parts;
  const auto part = [&] { parts.push_back(t.nsecsElapsed() / 1e6); };
  obj.IBTrWrite()->StartTransaction();
  // Read in the engine, as the calculation reads them: each record is read
  // whole whatever its columns the statement names.
  for (const char* read : {"BENCH_LINK_COPY X JOIN VISITUSL U ON U.VISUSL_ID = X.KEY_ID JOIN VISITMED V ON V.VISMD_CD = "
                           "U.VISMD_CD LEFT JOIN VISITDS D ON D.VISUSL_ID = U.VISUSL_ID WHERE X.TBL_NO = 1",
                           "BENCH_LINK_COPY X JOIN PERSSLUCH P ON P.PRSSL_ID = X.KEY_ID WHERE X.TBL_NO = 2",
                           "BENCH_LINK_COPY X JOIN PERSCURS C ON C.PRSCS_CD = X.KEY_ID WHERE X.TBL_NO = 3"})
    obj.RunShared(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(read)), {}, true)->Close();
  part();
  obj.RunShared(QStringLiteral("INSERT INTO REESTR (%1) SELECT %1 FROM BENCH_REESTR_COPY").arg(columns), {}, true)
      ->Close();
  part();
  for (const auto& [no, table, key] : {std::tuple{1, "VISITUSL", "VISUSL_ID"}, std::tuple{2, "PERSSLUCH", "PRSSL_ID"},
                                       std::tuple{3, "PERSCURS", "PRSCS_CD"}})
    obj.RunShared(QStringLiteral("MERGE INTO %1 T USING (SELECT KEY_ID, ITEM_ID FROM BENCH_LINK_COPY WHERE TBL_NO = %2) "
                                 "X ON (T.%3 = X.KEY_ID) WHEN MATCHED THEN UPDATE SET T.OSSIDHDITM_ID = X.ITEM_ID")
                      .arg(QLatin1String(table))
                      .arg(no)
                      .arg(QLatin1String(key)),
                  {}, true)
        ->Close();
  part();
  obj.IBTrWrite()->Commit();
  const double ms = t.nsecsElapsed() / 1e6;
  std::printf("  F_req: read %.1f ms, insert %.1f ms, mark %.1f ms, commit %.1f ms\n", parts[0], parts[1] - parts[0],
              parts[2] - parts[1], ms - parts[2]);
  return ms;
}

// The month's items as before their first calculation: no rows, no links.
void ClearMonth(TDtMdObj& obj) {
  QStringList sqls{QStringLiteral("DELETE FROM REESTR WHERE OSSIDHDITM_ID IN (1, 2, 3)")};
  for (int id = 1; id <= 3; ++id) sqls << QStringLiteral("EXECUTE PROCEDURE SET_NULL_OSSIDHDITM_ID(%1)").arg(id);
  Commit(obj, sqls);
  Count(obj, QStringLiteral("SELECT COUNT(*) FROM REESTR"));
}

const char* Over(bool over) { return over ? "  (over the target)" : ""; }

// A price book for every billed service of the month: every service of the
// book USL for every payment type and region type (and none) of the
// institution from the year's start, the odd ones priced anew from the
// 15th; a contract price of every service in both annexes. So the price
// step finds a price for each row (the month without it had over 100,000
// "no price" lines and an idle step).
QStringList FullPriceBookSql(int lpuId) {
  return {QStringLiteral(
              "INSERT INTO USLPRICE (USL_CD, TPP_CD, RGNTP_CD, USLPR_DT, CLCR_CD, USLPR_PRICE, PRSCS_PRICE, LPU_ID) "
              "SELECT U.USL_CD, T.TPP_CD, R.RGNTP_CD, D.DT, 1, 100 + MOD(U.USL_CD, 50) + IIF(D.DT > DATE '2024-01-01', "
              "10, 0), 0, %1 FROM USL U CROSS JOIN TYPEPAY T CROSS JOIN (SELECT 1 AS RGNTP_CD FROM RDB$DATABASE "
              "UNION ALL SELECT 2 FROM RDB$DATABASE UNION ALL SELECT NULL FROM RDB$DATABASE) R CROSS JOIN (SELECT "
              "DATE '2024-01-01' AS DT FROM RDB$DATABASE UNION ALL SELECT DATE '2024-03-15' FROM RDB$DATABASE) D "
              "WHERE (D.DT = DATE '2024-01-01') OR (MOD(U.USL_CD, 2) = 1)")
              .arg(lpuId),
          QStringLiteral("INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE) SELECT A.CNTRCTANNX_ID, "
                         "U.USL_CD, 50 + MOD(U.USL_CD, 30) FROM CONTRACTANNX A CROSS JOIN USL U")};
}

// The columns of a table in the catalogue's order.
QStringList Columns(TDtMdObj& obj, const char* table) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL* q = obj.RunShared(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE "
                                           "RDB$RELATION_NAME = '%1' ORDER BY RDB$FIELD_POSITION")
                                .arg(QLatin1String(table)),
                            {}, true);
  QStringList names;
  for (; !q->Eof(); q->Next()) names << q->Fields(0).AsString();
  q->Close();
  obj.IBTrWrite()->Commit();
  return names;
}

// The statistics of every index of the tables a month fills, computed
// again (as after any large load); the number of indexes.
int ComputeStatistics(TDtMdObj& obj) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL* q = obj.RunShared(QStringLiteral(
      "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME IN ('VISITMED', 'VISITUSL', 'VISITDS', "
      "'PERSSLUCH', 'PERSSLONC', 'REESTR', 'OSSIDHDITM', 'PERSON', 'PERSINS', 'PERSDIR', 'PERSDISP')"), {}, true);
  QStringList stats;
  for (; !q->Eof(); q->Next()) stats << QStringLiteral("SET STATISTICS INDEX %1").arg(q->Fields(0).AsString());
  q->Close();
  obj.IBTrWrite()->Commit();
  Commit(obj, stats);
  return int(stats.size());
}

// Months of history before the month: month k back (1..months) is the
// month's shape again, its keys moved by k x 100,000,000 and its dates by k
// months, already calculated into header items of its own (1000 + 10 k + the
// item; its header YYYYMM): the services, visits, diagnoses, cases and
// oncology records, and the registry rows as the month has them now. The
// dispensary records and special occurrences are not copied, so the month's
// own rows stay what they were. Then the statistics of every index of those
// tables are computed again, as after any large load.
void FillHistory(TDtMdObj& obj, int months) {
  const QString off = QStringLiteral("CAST(%1 AS INTEGER)");
  const QString item = QStringLiteral("IIF(OSSIDHDITM_ID IS NULL, NULL, OSSIDHDITM_ID + %1)");
  const QString header = QStringLiteral("IIF(OSSIDHDITM_ID IS NULL AND OSSIDHD_ID IS NULL, NULL, %1)");
  struct TCopy {
    const char* Table;
    const char* Where;  // the month's own rows
    QHash<QString, QString> Values;  // %1 the key offset, %2 the months back, %3 the item offset, %4 the header
  };
  const QString shift = QStringLiteral("DATEADD(-%2 MONTH TO %1)");
  const std::vector<TCopy> copies = {
      {"VISITMED", "VISMD_CD < 100000000", {{"VISMD_CD", "VISMD_CD + %1"}, {"VIS_DT", shift.arg("VIS_DT")}}},
      {"VISITUSL",
       "VISUSL_ID < 100000000",
       {{"VISUSL_ID", "VISUSL_ID + %1"}, {"VISMD_CD", "VISMD_CD + %1"}, {"VISUSL_ID_PAR", "VISUSL_ID_PAR + %1"},
        {"PRSSL_ID", "PRSSL_ID + %1"}, {"VISUSL_UUID", "GEN_UUID()"}, {"OSSIDHDITM_ID", item.arg("%3")},
        {"OSSIDHD_ID", header.arg("%4")}}},
      {"VISITDS", "VISDS_ID < 100000000", {{"VISDS_ID", "VISDS_ID + %1"}, {"VISUSL_ID", "VISUSL_ID + %1"}}},
      {"PERSSLUCH",
       "PRSSL_ID < 100000000",
       {{"PRSSL_ID", "PRSSL_ID + %1"}, {"PRSSL_DT_BEG", shift.arg("PRSSL_DT_BEG")},
        {"PRSSL_DT_END", shift.arg("PRSSL_DT_END")}, {"OSSIDHDITM_ID", item.arg("%3")}, {"OSSIDHD_ID", header.arg("%4")}}},
      {"PERSSLONC",
       "PRSSLONC_ID < 100000000",
       {{"PRSSLONC_ID", "PRSSLONC_ID + %1"}, {"VISUSL_ID", "VISUSL_ID + %1"}, {"PRSSL_ID", "PRSSL_ID + %1"}}},
      {"REESTR",
       "OSSIDHDITM_ID IN (1, 2, 3)",
       {{"OSSIDHDITM_ID", "OSSIDHDITM_ID + %3"}, {"OSSIDHD_ID", "%4"}, {"VISUSL_ID", "VISUSL_ID + %1"},
        {"VISMD_CD", "VISMD_CD + %1"}, {"PRSSL_ID", "PRSSL_ID + %1"}, {"OSSIDACC_ID", "NULL"},
        {"VIS_DT", shift.arg("VIS_DT")}, {"DT_BEG", shift.arg("DT_BEG")}, {"DT_END", shift.arg("DT_END")}}},
  };
  QElapsedTimer t;
  t.start();
  for (int k = 1; k <= months; ++k) {
    const QDate month = QDate(2024, 3, 1).addMonths(-k);
    const int hd = month.year() * 100 + month.month(), items = 1000 + 10 * k;
    QStringList sqls;
    for (int i = 1; i <= 3; ++i)
      sqls << QStringLiteral("INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, TPP_CD, OSSIDHDITM_DT_BEG, "
                             "OSSIDHDITM_DT_END, OSSIDHDITM_LEV) SELECT OSSIDHDITM_ID + %1, %2, LPU_ID, TPP_CD, "
                             "'%3', '%4', 0 FROM OSSIDHDITM WHERE OSSIDHDITM_ID = %5")
                  .arg(items)
                  .arg(hd)
                  .arg(month.toString(Qt::ISODate), month.addMonths(1).addDays(-1).toString(Qt::ISODate))
                  .arg(i);
    for (const TCopy& c : copies) {
      QStringList values;
      const QStringList columns = Columns(obj, c.Table);
      for (const QString& column : columns) {
        const auto v = c.Values.constFind(column);
        values << (v == c.Values.constEnd() ? column
                                            : QString(*v).replace(QLatin1String("%1"), off.arg(qint64(k) * 100000000))
                                                  .replace(QLatin1String("%2"), QString::number(k))
                                                  .replace(QLatin1String("%3"), QString::number(items))
                                                  .replace(QLatin1String("%4"), QString::number(hd)));
      }
      sqls << QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4")
                  .arg(QLatin1String(c.Table), columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                       QLatin1String(c.Where));
    }
    Commit(obj, sqls);
  }
  const double fill = t.nsecsElapsed() / 1e6;
  const int stats = ComputeStatistics(obj);
  std::printf("history: %d months before the month filled in %.1f ms, %d index statistics computed again; %d "
              "visit services, %d registry rows in all\n",
              months, fill, stats, Count(obj, QStringLiteral("SELECT COUNT(*) FROM VISITUSL")),
              Count(obj, QStringLiteral("SELECT COUNT(*) FROM REESTR")));
}

// The plans of the month's three selections (visits, cases, courses of
// seller kind 2 and 5): the selecting statement of each procedure as stored
// (the engine reports a procedure call's plan only as the procedure),
// prepared with the month's values in place of its parameters.
void PrintSelectionPlan(TDtMdObj& obj) {
  obj.IBTrWrite()->StartTransaction();
  struct TSelection {
    const char* Proc;
    const char* End;   // the text after the selecting statement
    const char* Selr;  // the seller kind of the courses
  };
  for (const TSelection& p : {TSelection{"OSSID_VISSEL_FILL", "AS CURSOR C", "1"},
                              TSelection{"OSSID_SLSEL_FILL", "AS CURSOR C", "3"},
                              TSelection{"OSSID_CSSEL_FILL", "INTO :CASE_CD", "2"},
                              TSelection{"OSSID_CSSEL_FILL", "INTO :CASE_CD", "5"}}) {
    TIBSQL* src = obj.RunShared(
        QStringLiteral("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = '%1'")
            .arg(QLatin1String(p.Proc)),
        {}, true);
    const QString body = src->Fields(0).AsString();
    src->Close();
    const qsizetype from = body.indexOf(QLatin1String("FOR SELECT")), to = body.indexOf(QLatin1String(p.End));
    QString sql = body.mid(from + 4, to - from - 4);
    const std::pair<const char*, QString> values[] = {
        {":T_BEG", "TIMESTAMP '2024-03-01 00:00'"}, {":T_END", "TIMESTAMP '2024-04-01 00:00'"},
        {":ADT_BEG", "DATE '2024-03-01'"}, {":ADT_END", "DATE '2024-03-31'"},
        {":AOSSIDHD_ID", QString::number(cVisitMonthHd)}, {":ALPU_ID", QString::number(cLpu)},
        {":AEDIT_CLOSED", "0"}, {":ATPP_CD", "1"}, {":ASELR_CD", p.Selr}};
    for (const auto& [name, value] : values) sql.replace(QLatin1String(name), value);
    TIBSQL q;
    q.SetDatabase(obj.Database());
    q.SetTransaction(obj.IBTrWrite());
    q.SetSQL(sql);
    q.Prepare();
    std::printf("plan of %s, seller kind %s:\n%s\n", p.Proc, p.Selr, qPrintable(q.Plan()));
    q.Unprepare();
  }
  obj.IBTrWrite()->Rollback();
}
}  // namespace

bool BenchCalc(int argc, char** argv) {
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return false;
  TDtMdObj obj(nullptr, &bench.Db);
  // "--slice": a tenth of the month, for the row-by-row forms' ratio.
  const auto given = [&](const char* option) {
    return std::any_of(argv + 1, argv + argc, [option](const char* a) { return std::strcmp(a, option) == 0; });
  };
  const int part = given("--slice") ? 10 : 1;
  const int cServices = 100000 / part, cPatients = 40000 / part, cCases = 3000 / part;
  const bool reference = given("--reference");
  QStringList monthSql = VisitBooksSql(cPatients) + VisitMonthSql(cLpu, 1, cServices, cPatients) +
                         CaseMonthSql(cLpu, 1, cCases, cPatients, 300000) + VisitMonthItemsSql(cLpu);
  // Compared with the row-by-row forms, the month has courses too (their
  // operations of the visits' service), 600 services counted by labour
  // units and registry kinds, one of which moves before the recalculation.
  if (reference)
    monthSql += CourseMonthSql(cLpu, 1, cCases, cCases / 20, cPatients, true) + LabourServicesSql(cServices, cPatients) +
                CalcKindsSql();
  monthSql += FullPriceBookSql(cLpu);
  FillVisitMonth(obj, monthSql);
  // The price book is the current institution's.
  GlbVarGet(&obj)->LpuId = cLpu;
  ComputeStatistics(obj);
  PrintSelectionPlan(obj);
  TDtMdOssidIB module(nullptr, &obj);
  TPrintProgress progress;
  module.SetProgressWnd(&progress);
  const int rounds = argc > 3 && argv[3][0] != '-' ? std::max(1, std::atoi(argv[3])) : 3;
  std::printf("calculation: %d services and %d cases of %d patients, %d cores, %d rounds\n", cServices, cCases,
              cPatients, QThread::idealThreadCount(), rounds);
  const QString columns = MakeCopyTable(obj);
  std::vector<double> firsts, seconds, floors, required;
  bool ok = true, same = true;
  QString sum;
  for (int round = 1; round <= rounds && ok; ++round) {
    std::printf("round %d\n", round);
    if (round > 1) ClearMonth(obj);
    bool done = false;
    firsts.push_back(Run(module, done));
    ok = ok && done;
    const QString roundSum = OssidItemsChecksum(obj, QStringLiteral("1, 2, 3"));
    if (round == 1) {
      sum = roundSum;
      Commit(obj, {QStringLiteral("DELETE FROM BENCH_REESTR_COPY"),
                   QStringLiteral("INSERT INTO BENCH_REESTR_COPY SELECT * FROM REESTR WHERE OSSIDHDITM_ID IN (1, 2, 3)")});
      CopyLinks(obj);
    } else if (roundSum != sum) {
      std::printf("round %d made other rows: %s, not %s\n", round, qPrintable(roundSum), qPrintable(sum));
      ok = false;
    }
    if (round == 1 && reference) {
      QElapsedTimer t;
      t.start();
      QString error;
      for (int item = 1; item <= 3 && same; ++item)
        if (!CalcItemByRow(obj, module, item, error)) {
          std::printf("row by row failed: %s\n", qPrintable(error));
          same = false;
        }
      const double byRow = t.nsecsElapsed() / 1e6;
      const QString rowSum = OssidItemsChecksum(obj, QStringLiteral("1, 2, 3"));
      same = same && sum == rowSum;
      std::printf("row-by-row forms %.1f ms (%.1f x the set-based run); set-based %s, row by row %s%s\n", byRow,
                  byRow / firsts.back(), qPrintable(sum), qPrintable(rowSum), same ? " (equal)" : " (DIFFERENT)");
    }
    const int rows = Count(obj, QStringLiteral("SELECT COUNT(*) FROM REESTR WHERE OSSIDHDITM_ID = 1 AND PRSSL_CLOSED = 1"));
    // Item 1's billed rows in three accounts per insurer and service group.
    Commit(obj, SpreadAccountsSql(QStringLiteral("1")));
    const int accounts = Count(obj, QStringLiteral("SELECT COUNT(DISTINCT OSSIDACC_ID) FROM REESTR WHERE OSSIDHDITM_ID = 1"));
    if (reference) Commit(obj, {MoveKindSql(2)});
    seconds.push_back(Run(module, done));
    ok = ok && done;
    const int rerun = Count(obj, QStringLiteral("SELECT COUNT(*) FROM REESTR WHERE OSSIDHDITM_ID = 1 AND PRSSL_CLOSED = 1"));
    const int attached = Count(
        obj, QStringLiteral("SELECT COUNT(*) FROM REESTR WHERE OSSIDHDITM_ID = 1 AND OSSIDACC_ID IS NOT NULL AND "
                            "PRSSL_CLOSED = 1"));
    std::printf("  %d of %d rows (%d before) attached again to %d accounts%s\n", attached, rerun, rows, accounts,
                done ? "" : " (THE RUN FAILED)");
    // A kind moved takes its rows out of their kept combinations.
    ok = ok && (reference || attached == rows) && rerun == rows;
    if (round == 1 && reference) {
      // The recalculation again by the row-by-row forms, from the same rows
      // and accounts: the first calculation made again and attached.
      const QString recalcSum = OssidItemsChecksum(obj, QStringLiteral("1, 2, 3"));
      Commit(obj, {QStringLiteral("UPDATE REESTR SET OSSIDACC_ID = NULL WHERE OSSIDHDITM_ID IN (1, 2, 3)"),
                   MoveKindSql(1)});
      Run(module, done);
      const QString again = OssidItemsChecksum(obj, QStringLiteral("1, 2, 3"));
      if (again != sum) std::printf("  the first calculation again made other rows: %s\n", qPrintable(again));
      Commit(obj, SpreadAccountsSql(QStringLiteral("1")) << MoveKindSql(2));
      QString error;
      for (int item = 1; item <= 3 && same; ++item)
        if (!CalcItemByRow(obj, module, item, error)) {
          std::printf("row by row failed: %s\n", qPrintable(error));
          same = false;
        }
      const QString rowSum = OssidItemsChecksum(obj, QStringLiteral("1, 2, 3"));
      same = same && again == sum && recalcSum == rowSum;
      std::printf("recalculation: set-based %s, row by row %s%s\n", qPrintable(recalcSum), qPrintable(rowSum),
                  recalcSum == rowSum ? " (equal)" : " (DIFFERENT)");
      Commit(obj, {MoveKindSql(1)});
    }
    floors.push_back(InsertFloor(obj, columns));
    // F_req on the month as the first run meets it (the next round clears
    // its rows and links again).
    ClearMonth(obj);
    required.push_back(RequiredFloor(obj, columns));
    std::printf("  first %.1f ms, recalculation %.1f ms, F_ins %.1f ms, F_req %.1f ms\n", firsts.back(),
                seconds.back(), floors.back(), required.back());
  }
  const double fIns = Median(floors), fReq = Median(required), first = Median(firsts), second = Median(seconds);
  std::printf("%-46s %10.1f ms (%s)\n", "F_ins (bare INSERT of the month's rows)", fIns, qPrintable(sum));
  std::printf("%-46s %10.1f ms  %.2f x F_ins\n", "F_req (read, insert, mark, commit)", fReq, fReq / fIns);
  std::printf("%-46s %10.1f ms  %.2f x F_ins, %.2f x F_req%s\n", "calculation (the month's three items)", first,
              first / fIns, first / fReq, Over(first > 2.5 * fReq));
  std::printf("%-46s %10.1f ms  %.2f x F_ins, %.2f x F_req%s\n", "recalculation with its accounts", second,
              second / fIns, second / fReq, Over(second > 2.5 * fReq));
  // CORVINA_BENCH_MONTH_ONLY: the month alone (a quick run of a change).
  if (qEnvironmentVariableIsSet("CORVINA_BENCH_MONTH_ONLY")) {
    GlbVarFree();
    return ok && same && first <= 2.5 * fReq && second <= 2.5 * fReq;
  }
  // The same month with eleven months of history before it (twelve in
  // all) in a second database of the same run, the two calculated in
  // alternate rounds: target 1.15 x the month alone. (The program's one
  // settings store was read from the first database; the second has the
  // same settings.)
  TBenchDatabase grownBench;
  if (!grownBench.Open(argc, argv)) return false;
  TDtMdObj grownObj(nullptr, &grownBench.Db);
  FillVisitMonth(grownObj, monthSql);
  ComputeStatistics(grownObj);
  TDtMdOssidIB grownModule(nullptr, &grownObj);
  // The steps' times of both with CORVINA_BENCH_STEPS set, else the totals alone.
  TQuietProgress quiet;
  TOssidProgress* shown = qEnvironmentVariableIsSet("CORVINA_BENCH_STEPS") ? static_cast<TOssidProgress*>(&progress) : &quiet;
  grownModule.SetProgressWnd(shown);
  module.SetProgressWnd(shown);
  bool done = false;
  Run(grownModule, done);
  FillHistory(grownObj, 11);
  PrintSelectionPlan(grownObj);
  std::vector<double> aloneFirsts, aloneSeconds, grownFirsts, grownSeconds;
  QString aloneSum;  // the month alone's rows of the first round
  for (int round = 1; round <= rounds && ok; ++round) {
    for (const bool grown : {false, true}) {
      TDtMdObj& o = grown ? grownObj : obj;
      TDtMdOssidIB& m = grown ? grownModule : module;
      ClearMonth(o);
      (grown ? grownFirsts : aloneFirsts).push_back(Run(m, done));
      // The two databases' source rows carry identifiers of their own: the
      // rows are compared by everything else, the identifiers by their counts.
      const QString roundSum = OssidItemsChecksum(o, QStringLiteral("1, 2, 3"), TRunIds::CountedOnly);
      if (aloneSum.isEmpty()) aloneSum = roundSum;
      if (roundSum != aloneSum) std::printf("  other rows: %s, not %s\n", qPrintable(roundSum), qPrintable(aloneSum));
      ok = ok && done && roundSum == aloneSum;
      Commit(o, SpreadAccountsSql(QStringLiteral("1")));
      (grown ? grownSeconds : aloneSeconds).push_back(Run(m, done));
      ok = ok && done;
    }
    std::printf("round %d: month alone %.1f / %.1f ms, with the history %.1f / %.1f ms (first / recalculation)\n", round,
                aloneFirsts.back(), aloneSeconds.back(), grownFirsts.back(), grownSeconds.back());
  }
  const double aloneFirst = Median(aloneFirsts), aloneSecond = Median(aloneSeconds);
  const double grownFirst = Median(grownFirsts), grownSecond = Median(grownSeconds);
  std::printf("%-46s %10.1f ms\n", "calculation, the month alone", aloneFirst);
  std::printf("%-46s %10.1f ms  %.2f x the month alone%s\n", "calculation with 12 months stored", grownFirst,
              grownFirst / aloneFirst, Over(grownFirst > 1.15 * aloneFirst));
  std::printf("%-46s %10.1f ms\n", "recalculation, the month alone", aloneSecond);
  std::printf("%-46s %10.1f ms  %.2f x the month alone%s\n", "recalculation with 12 months stored", grownSecond,
              grownSecond / aloneSecond, Over(grownSecond > 1.15 * aloneSecond));
  GlbVarFree();
  return ok && same && first <= 2.5 * fReq && second <= 2.5 * fReq && grownFirst <= 1.15 * aloneFirst;
}
