// The booking sheet of a month: 31 days × 50 doctors, two segments a day,
// a booking of one or two services in every third slot of 20 minutes of
// the first segment (several thousand bookings), among the days of one year
// and, on a second database, of five years (the same days before the
// month; the third argument gives the larger number of years). Clear +
// Load of the sheet (tracks, segments, bookings and their services,
// distributed to the controls) against one set-based select of the same
// rows on the same connection, read to the end, on each database. The
// load's time includes handling the events its controls posted. Medians of
// alternating rounds (5 by default, or the number given as the second
// argument); prints the ratio to the select, the target (within 3 times
// the select), the statements the load ran, and the ratio of the load on
// the larger database to the load on one year (target: at most 1.15).
#include "BenchDb.h"
#include "BenchStat.h"
#include "DMAppointments.h"
#include "DMObj.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnTimeSegm.h"
#include "UnTimeTrack.h"
#include "UnTmSheet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kDoctors = 50, kDays = 31;

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// The month's days (N 0 to 30 from 2020-03-01) and, before them, the other
// days of the years kept: every day of every doctor has its track, segments
// and bookings.
void Fill(TDtMdObj& obj, int years) {
  const int first = kDays - 365 * years;
  obj.IBTrWrite()->StartTransaction();
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(obj.IBTrWrite());
  q.SetParamCheck(false);
  BenchExec(q, "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDSPC_DT_BEG) VALUES (1, 27, 'Терапия', '01.01.2000')");
  BenchExec(q, "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN) VALUES (1, 'U1', 'B01', 'Приём')");
  BenchExec(q, "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN) VALUES (2, 'U2', 'B02', 'Анализ')");
  // Days and segments 08:00-12:00 and 14:00-18:00; bookings at 08:00, 09:00, 10:00 and 11:00
  // (and 08:20/09:20 every other day) in the first segment, two services every third one.
  BenchExec(q, QStringLiteral(
                   "EXECUTE BLOCK AS DECLARE D INTEGER = 1; DECLARE N INTEGER; DECLARE TR INTEGER = 0; "
                   "DECLARE SG INTEGER = 0; DECLARE PU INTEGER = 0; DECLARE M INTEGER; BEGIN "
                   "WHILE (D <= %1) DO BEGIN "
                   "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (:D, :D, 'Врач' || :D, 'И'); "
                   "N = %3; WHILE (N < %2) DO BEGIN TR = TR + 1; "
                   "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (:TR, :D, DATEADD(:N DAY TO DATE '2020-03-01'), 1); "
                   "SG = SG + 1; INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID) "
                   "VALUES (:SG, :TR, '08:00', '12:00', 1); "
                   "M = 480; WHILE (M < 720) DO BEGIN "
                   "IF (MOD(M, 60) = 0 OR (MOD(N, 2) = 0 AND MOD(M, 60) = 20 AND M < 600)) THEN BEGIN PU = PU + 1; "
                   "INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRS_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT, PRS_SURNAME) "
                   "VALUES (:PU, :SG, :PU, :M, 20, 'Пациент'); "
                   "INSERT INTO PERSUSLITM (PRSUSL_ID, USL_ID, PRSUSLITM_MM_CNT) VALUES (:PU, 1, 10); "
                   "IF (MOD(PU, 3) = 0) THEN INSERT INTO PERSUSLITM (PRSUSL_ID, USL_ID, PRSUSLITM_MM_CNT) VALUES (:PU, 2, 10); "
                   "END M = M + 20; END "
                   "SG = SG + 1; INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID) "
                   "VALUES (:SG, :TR, '14:00', '18:00', 1); "
                   "N = N + 1; END D = D + 1; END END")
                   .arg(kDoctors)
                   .arg(kDays)
                   .arg(first));
  obj.IBTrWrite()->Commit();
  // The indexes weighed on the rows, as a database in use has them.
  obj.IBTrWrite()->StartTransaction();
  BenchExec(q, QStringLiteral("EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN FOR SELECT TRIM(RDB$INDEX_NAME) FROM "
                              "RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :N DO EXECUTE STATEMENT "
                              "'SET STATISTICS INDEX \"' || N || '\"'; END"));
  obj.IBTrWrite()->Commit();
}

// The same rows in one statement: tracks, segments, bookings, services.
int SelectAll(TDtMdObj& obj) {
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(obj.IBTrRead());
  q.SetSQL(
      "SELECT TmTr.TMTR_ID, TmTr.DOCT_ID, TmTr.TMTR_DT, D.DOCT_CD, D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, "
      "S.TMSGM_ID, S.TMSGM_TM_BEG, S.TMSGM_TM_END, S.MDSPC_ID, S.PODR_ID, MdSpc.MDSPC_CD_V021, MdSpc.MDSPC_NAME, "
      "P.PRSUSL_ID, P.PRS_ID, P.PRSUSL_MM_BEG, P.PRSUSL_MM_CNT, P.PRS_SURNAME, P.PRS_NAME, P.PRS_PATRONYMIC, P.PRS_SEX, "
      "P.PRS_DT_BITH, P.VISTP_ID, P.PRS_PHONE_HOME, P.PRS_PHONE_WORK, P.USER_DESCR, P.PRSUSL_VIS_EXISTS, I.USL_ID, "
      "I.PRSUSLITM_MM_CNT, I.CNTRCTANNX_ID, I.PRSINS_ID, I.VISUSL_ID, U.USL_CD_JOIN, U.USL_NAME_JOIN "
      "FROM TIMETRACK TmTr INNER JOIN DOCT D ON (D.DOCT_ID = TmTr.DOCT_ID) INNER JOIN TIMESEGM S ON (S.TMTR_ID = "
      "TmTr.TMTR_ID) LEFT OUTER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = S.MDSPC_ID) LEFT OUTER JOIN PERSUSL P ON "
      "(P.TMSGM_ID = S.TMSGM_ID) LEFT OUTER JOIN PERSUSLITM I ON (I.PRSUSL_ID = P.PRSUSL_ID) LEFT OUTER JOIN USL U ON "
      "(U.USL_CD = I.USL_ID) WHERE (TmTr.TMTR_DT BETWEEN :DT_BEG AND :DT_END) AND (TmTr.LPU_ID = :LPU_ID)");
  q.ParamByName("DT_BEG").SetAsDate(QDate(2020, 3, 1));
  q.ParamByName("DT_END").SetAsDate(QDate(2020, 3, 31));
  q.ParamByName("LPU_ID").SetAsInteger(1);
  q.ExecQuery();
  int rows = 0;
  QVariant keep;
  for (; !q.Eof(); q.Next()) {
    for (int i = 0; i < 35; ++i) keep = q.Fields(i).AsVariant();
    ++rows;
  }
  q.Close();
  return rows;
}

// One database of the years kept, with its sheet.
struct TYearsDb {
  TBenchDatabase Bench;
  std::unique_ptr<TDtMdObj> Obj;
  std::unique_ptr<TDtMdAppointments> Dm;
  std::unique_ptr<TTmSheet> Sheet;
  std::vector<double> Loads, Selects;
  int Statements = 0, Rows = 0, Bookings = 0, Tracks = 0;

  bool Open(int argc, char** argv, int years) {
    if (!Bench.Open(argc, argv)) return false;
    Obj = std::make_unique<TDtMdObj>(nullptr, &Bench.Db);
    Fill(*Obj, years);
    Obj->IBTrRead()->StartTransaction();
    Dm = std::make_unique<TDtMdAppointments>(nullptr, Obj.get());
    Sheet = std::make_unique<TTmSheet>(nullptr, Obj.get());
    Sheet->SetDtMdAppointments(Dm.get());
    return true;
  }
  void Round() {
    QElapsedTimer t;
    t.start();
    Rows = SelectAll(*Obj);
    Selects.push_back(Ms(t));
    const int before = Dm->StatementCount();
    t.restart();
    Sheet->Clear();
    Sheet->Load(1, "-1", QDate(2020, 3, 1), QDate(2020, 3, 31), "-1", -1);
    // The events the new controls posted, as the window's event loop handles them.
    QCoreApplication::sendPostedEvents();
    Loads.push_back(Ms(t));
    Statements = Dm->StatementCount() - before;
    Tracks = int(Sheet->Tracks().size());
    Bookings = 0;
    for (TTimeTrack* tr : Sheet->Tracks())
      for (TTimeSegm* s : tr->Segms()) Bookings += int(s->Boxes().size());
  }
  void Print(int years, int rounds) const {
    const double l = Median(Loads), s = Median(Selects);
    std::printf("%d year(s): %d tracks, %d bookings, %d joined rows, median of %d rounds\n", years, Tracks, Bookings,
                Rows, rounds);
    std::printf("  one set-based select      %8.1f ms\n", s);
    std::printf("  sheet Clear + Load        %8.1f ms  (load / select = %.2f, target <= 3), %d statements\n", l, l / s,
                Statements);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rounds = BenchRounds(argc, argv, 2, 5);
  const int years = argc > 3 ? std::max(2, std::atoi(argv[3])) : 5;
  TYearsDb one, more;
  if (!one.Open(argc, argv, 1) || !more.Open(argc, argv, years)) return 1;
  // Alternating rounds, so that both databases see the machine alike.
  for (int i = 0; i < rounds; ++i) {
    one.Round();
    more.Round();
  }
  one.Print(1, rounds);
  more.Print(years, rounds);
  std::printf("load at %d years / load at 1 year = %.2f (target <= 1.15)\n", years, Median(more.Loads) / Median(one.Loads));
  return 0;
}
