// Measures the period journals over a month of visits (default 100,000
// visits of 30,000 patients, each with a service and its main diagnosis, a
// third of the patients with two compulsory policies): the compulsory
// insurance visit list (open and count), the appeals fill into the memory
// table beside the bare fetch of its statement, and the disease-character
// proposal over the diagnoses without a character of the first days
// (default 20,000). Median of several rounds.
// Usage: bench_journals [visits [patients [proposal diagnoses [rounds [reference script]]]]]
#include "BenchDb.h"
#include "BenchStat.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMObrLst.h"
#include "DMQry.h"
#include "DMPersVisLst.h"
#include "DMPrsDSChar.h"
#include "DTools2Msg.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

namespace {
double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Each statement runs in its own transaction. An error is printed and the commit still follows, so
// the fill goes on with the next statement.
void Exec(TDtMdObj& obj, const QString& sql) {
  obj.IBTrWrite()->StartTransaction();
  if (!obj.ExecSql(sql)) std::printf("%s\n", qPrintable(obj.LastErrMsg()));
  obj.IBTrWrite()->Commit();
}

// Visits 1..proposal fall on 01.03 to 06.03 without a character; the others
// on 07.03 to 31.03, every second one with a character.
void Fill(TDtMdObj& obj, int visits, int patients, int proposal) {
  // The blocks' own variables are no parameters of the statement.
  obj.IBSQLWrite()->SetParamCheck(false);
  Exec(obj, "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME) VALUES (1, '720001', 'Поликлиника')");
  Exec(obj, "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (1, '72001', 'СМО Первая', '72')");
  Exec(obj, "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (2, '72005', 'СМО Вторая', '72')");
  Exec(obj, "INSERT INTO DSCHAR (DSCH_CD, DSCH_CD_EXT, DSCH_NAME) VALUES (1, '+', 'Острое')");
  Exec(obj, "INSERT INTO DSCHAR (DSCH_CD, DSCH_CD_EXT, DSCH_NAME) VALUES (2, '+', 'Впервые')");
  Exec(obj, "INSERT INTO DSCHAR (DSCH_CD, DSCH_CD_EXT, DSCH_NAME) VALUES (3, '-', 'Ранее')");
  // The same ten codes stand in the DECODE of the visit block below. A code changed in one place
  // alone would give visits a diagnosis that DIAGNS does not hold.
  const char* codes[] = {"J069", "I10", "K290", "M545", "J209", "E119", "I251", "K297", "N390", "L309"};
  for (int i = 0; i < 10; ++i)
    Exec(obj, QStringLiteral("INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED) "
                             "VALUES (%1, '%2', '%2', 'Диагноз %1', 1)")
                  .arg(i + 1)
                  .arg(QLatin1String(codes[i])));
  Exec(obj, "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 50) DO BEGIN "
            "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME) VALUES (:I, :I, 'Врач' || :I); "
            "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID) VALUES (:I, :I); "
            "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (:I, 1, 'Врач ' || :I); "
            "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, LPU_ID) VALUES (:I, :I, 1, 1); "
            "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, LPU_ID) VALUES (:I, MOD(:I, 50) + 1, 0, 1); "
            "I = I + 1; END END");
  // The first policy, of insurer 1, has the patient's number as its key. The second one of every
  // third patient, of insurer 2, has that number raised by 1000000: patient 3 has policies 3 and
  // 1000003. The offset keeps the two key ranges apart up to a million patients.
  Exec(obj, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                           "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (:I, DATEADD(MOD(:I, 20000) DAY TO DATE '1940-01-01')); "
                           "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
                           "VALUES (:I, :I, 'Фамилия' || :I, 'Имя', 'Отчество', 'М', '01.01.2000'); "
                           "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
                           "VALUES (:I, :I, 1, 1, :I, '01.01.2015'); "
                           "IF (MOD(:I, 3) = 0) THEN INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, "
                           "PRSINS_DT_BEG) VALUES (:I + 1000000, :I, 1, 2, :I, '01.01.2023'); "
                           "I = I + 1; END END")
                .arg(patients));
  // Visit, service and diagnosis share one key. The patient formula appears twice and must stay
  // the same in both places. With the defaults, visit 20001 belongs to patient 20002 and set 2,
  // falls on 08.03 (6 + 1 days after 01.03), has diagnosis I10 and, being odd, gets the character
  // MOD(20001, 3) + 1 = 1.
  Exec(obj, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE D DATE; BEGIN WHILE (I <= %1) DO BEGIN "
                           "IF (I <= %3) THEN D = DATEADD(MOD(I, 6) DAY TO DATE '2024-03-01'); "
                           "ELSE D = DATEADD(6 + MOD(I, 25) DAY TO DATE '2024-03-01'); "
                           "INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT, MDPRSSET_ID, PODR_ID, VISMD_DT_NEXT) "
                           "VALUES (:I, MOD(:I, %2) + 1, 1, :D, MOD(:I, 50) + 1, 1, DATEADD(14 DAY TO :D)); "
                           "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD) VALUES (:I, :I, 1, 1); "
                           "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD, DSCH_CD) VALUES (:I, :I, "
                           "MOD(:I, %2) + 1, DECODE(MOD(:I, 10), 0, 'J069', 1, 'I10', 2, 'K290', 3, 'M545', 4, 'J209', "
                           "5, 'E119', 6, 'I251', 7, 'K297', 8, 'N390', 'L309'), 1, "
                           "IIF(:I <= %3 OR MOD(:I, 2) = 0, NULL, MOD(:I, 3) + 1)); "
                           "I = I + 1; END END")
                .arg(visits)
                .arg(patients)
                .arg(proposal));
  // Named parameters work again for whatever runs later on the shared write statement.
  obj.IBSQLWrite()->SetParamCheck(true);
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // Text that is no number converts to 0 and so runs with the lower bound of 100, not with the
  // default.
  const int visits = argc > 1 ? std::max(100, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;
  const int patients = argc > 2 ? std::max(10, QString::fromLocal8Bit(argv[2]).toInt()) : 30000;
  // The limit by visits applies to a given argument alone. Without one, a run of 20,000 visits or
  // fewer puts them all into the first six days, without a character.
  const int proposal = argc > 3 ? std::min(visits, std::max(10, QString::fromLocal8Bit(argv[3]).toInt())) : 20000;
  const int rounds = BenchRounds(argc, argv, 4, 3);
  TBenchDatabase bench;
  // Open looks for the script at index 1, so the array is shifted until the fifth argument stands
  // there and the rounds take the place of the program name.
  if (!bench.Open(argc > 5 ? 2 : 1, argc > 5 ? argv + 4 : argv)) return 1;
  TDtMdObj obj(nullptr, &bench.Db);
  QElapsedTimer t;
  t.start();
  Fill(obj, visits, patients, proposal);
  std::printf("filled %d visits of %d patients in %.1f s\n", visits, patients, Ms(t) / 1000);
  // The settings are made after GlbVarGet and have to name keys that Fill wrote: LPU 1, payment
  // type 1 of the policies and services, and the characters 2 and 3 of DSCHAR.
  GlbVarGet(&obj);
  gGlbVar->LpuId = 1;
  gGlbVar->TppCdOms = 1;
  gGlbVar->DschCdFirst = 2;
  gGlbVar->DschCdSecond = 3;
  SetMsgHandler([](TMsgKind, const QString&, const QString& text) {
    std::printf("message: %s\n", qPrintable(text));
    return true;
  });
  const QDate beg(2024, 3, 1), end(2024, 3, 31);

  std::vector<double> opens, counts, fills, bares, calcs;
  int listed = 0, counted = 0, appeals = 0, proposed = 0, diagnoses = 0;
  for (int round = 0; round < rounds; ++round) {
    TDtMdPersVisLst lst(nullptr, &obj);
    lst.SetAfterScrollEnabled(false);
    t.start();
    // The end of the period is passed before its beginning, here as well as in GetPrsCount and in
    // the OpenPrsLst of the character module.
    lst.OpenPrsLst(1, 1, "-1", "-1", end, beg);
    opens.push_back(Ms(t));
    listed = lst.IBqryPers->RecordCount();
    t.start();
    counted = lst.GetPrsCount(1, 1, "-1", "-1", end, beg);
    counts.push_back(Ms(t));
    lst.IBqryPers->Close();

    TDtMdObrLst obr(nullptr, &obj);
    TObrLstFilter filter;
    filter.DtBeg = beg;
    filter.DtEnd = end;
    filter.ViewKind = 1;
    t.start();
    obr.FillObrLst(filter);
    fills.push_back(Ms(t));
    appeals = obr.clDSObrLst->RecordCount();
    // The bare way: the fill's statement fetched into a query.
    const QString sql = obr.Qry->IBqryRead1()->SQL();
    TIBQuery q;
    q.SetDatabase(obj.Database());
    q.SetTransaction(obj.IBTrRead());
    t.start();
    q.SetSQL(sql);
    // These two dates are the only parameters bound. A filter above that brings another parameter
    // into the statement needs its value set here as well.
    q.ParamByName("DtBeg").SetAsDate(beg);
    q.ParamByName("DtEnd").SetAsDate(end);
    q.Open();
    bares.push_back(Ms(t));
    q.Close();

    TDtMdPrsDSChar ds(nullptr, &obj);
    ds.OpenPrsLst(QDate(2024, 3, 6), beg);
    ds.OpenDsChLst();
    // The range is lifted so that RecordCount takes in the whole table instead of the rows inside
    // the range.
    ds.clDSPrsDS->CancelRange();
    diagnoses = ds.clDSPrsDS->RecordCount();
    ds.IBqryPrs->First();
    t.start();
    ds.CalcDsCh();
    calcs.push_back(Ms(t));
    // ChangeCount gives the changes pending in the memory table, so it is read before CancelDsCh.
    proposed = ds.clDSPrsDS->ChangeCount();
    ds.CancelDsCh();
  }
  const double open = Median(opens), count = Median(counts), fill = Median(fills), bare = Median(bares),
               calc = Median(calcs);
  // The times are medians, while the row counts come from the last round.
  std::printf("%d visits, %d patients, median of %d rounds\n", visits, patients, rounds);
  std::printf("%-48s %9.1f ms  (%d patients; target under 5 s)\n", "visit list: open", open, listed);
  std::printf("%-48s %9.1f ms  (%d; target under 2 s)\n", "visit list: count", count, counted);
  std::printf("%-48s %9.1f ms  (%d rows) %5.2fx bare (target at most 2x)\n", "appeals: fill into the memory table", fill,
              appeals, fill / bare);
  std::printf("%-48s %9.1f ms\n", "appeals: bare fetch of the statement", bare);
  std::printf("%-48s %9.1f ms  (%d diagnoses, %d proposed; target under 60 s)\n", "disease character: proposal", calc,
              diagnoses, proposed);
  GlbVarFree();
  return 0;
}
