// bench_service_dsp: the due list of the dispensarisation exports (mode 1)
// over attached patients (a third due, with cases and policies), against
// its floor: the bare selection of the same rows read to the end plus one
// prepared policy query per patient, without tests or document. The export
// runs twice per round: on the worker behind the modal progress window (a
// blocking round trip to the main thread at most every 50 ms), and on the caller's
// thread without progress; the difference is the share of the round trip.
// Arguments: the reference script (found by itself when empty or absent),
// the rounds (3) and the patients (100000).
#include "BenchDb.h"
#include "BenchStat.h"
#include "DMObj.h"
#include "DMServiceDLL.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "IndicExt.h"
#include "PlugInPrm.h"
#include "PrsSearchConds.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Patients attached by their service application, a name history and a
// policy each; every third one born in 1984 (39 in 2023: first stage due),
// the others of ages no examination is due at; every sixth one with a
// first-stage case in 2023 and every twelfth with a preventive case.
void FillDatabase(TIBDatabase& db, int patients) {
  BenchFill(db, {
      QStringLiteral("INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')"),
      QStringLiteral("INSERT INTO INSCOMP (INSC_CD, INSC_CDE) VALUES (1, '46001')"),
      QStringLiteral("INSERT INTO USL (USL_CD, USL_CD_EXT) VALUES (142, '1.1.3.142')"),
      QStringLiteral("INSERT INTO USL (USL_CD, USL_CD_EXT) VALUES (153, '1.1.3.153')"),
      QStringLiteral(
          "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
          "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_SNILS, PRS_SRVCE_DT_BEG) VALUES (:I, "
          "IIF(MOD(:I, 3) = 0, DATEADD(MOD(:I, 300) DAY TO DATE '1984-01-02'), "
          "DATEADD(MOD(:I, 300) DAY TO DATE '2008-01-02')), LPAD(:I, 11, '0'), '2020-01-01'); "
          "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
          "VALUES (:I, 'Фамилия' || :I, 'Имя', 'Отчество', IIF(MOD(:I, 2) = 0, 'М', 'Ж'), '2000-01-01'); "
          "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_NMB, "
          "PRSINS_DT_BEG) VALUES (:I, :I, 1, 1, 3, LPAD(:I, 16, '0'), '2020-01-01'); "
          "IF (MOD(:I, 6) = 0) THEN INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, LPU_ID, PRSSL_DT_BEG, "
          "PRSSL_DT_END, OSSIDACCTP_ID, RSLTSLDSP_ID) VALUES (:I, :I, 142, 5, '2023-02-01', '2023-02-01', 0, "
          "1); "
          "IF (MOD(:I, 12) = 1) THEN INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, LPU_ID, PRSSL_DT_BEG, "
          "PRSSL_DT_END, OSSIDACCTP_ID, RSLTSLDSP_ID) VALUES (:I + %1, :I, 153, 5, '2021-02-01', "
          "'2021-02-01', 0, 1); "
          "I = I + 1; END END")
          .arg(patients),
  });
}

// The floor: the selection of the export read to the end and the policy
// query, prepared once, per patient.
double TimeFloor(TDtMdServiceDLL& dm, const QDate& dtBeg) {
  QElapsedTimer t;
  t.start();
  TIBTransaction* tr = dm.DtMdObj->IBTrRead();
  if (!tr->InTransaction()) tr->StartTransaction();
  TIBSQL sel;
  sel.SetDatabase(dm.DtMdObj->Database());
  sel.SetTransaction(tr);
  sel.SetSQL(QStringLiteral(
      "SELECT DISTINCT Prs.PRS_CD, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, "
      "Prs.PRS_DT_BITH, GetPrsHist.PRS_SEX, Prs.PRS_SNILS, Prs.PRS_PHONE_WORK FROM PERSON Prs LEFT OUTER JOIN "
      "GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = Prs.PRS_CD) LEFT OUTER JOIN "
      "GET_PRSUCH_ID(Prs.PRS_CD, :DT_UCH) PrsUchId ON (PrsUchId.PRS_ID_OUT = Prs.PRS_CD) LEFT OUTER JOIN PERSUCH "
      "PrsUch ON (PrsUch.PRSUCH_ID = PrsUchId.PRSUCH_ID) WHERE (Prs.PRS_DT_DEATH IS NULL) AND "
      "(((Prs.PRS_SRVCE_DT_BEG IS NOT NULL) AND (Prs.PRS_SRVCE_DT_END IS NULL)) OR ((PrsUch.PRSUCH_DT_BEG IS NOT "
      "NULL) AND (PrsUch.PRSUCH_DT_END IS NULL))) ORDER BY GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, "
      "GetPrsHist.PRS_PATRONYMIC"));
  sel.ParamByName(QStringLiteral("DT_UCH")).SetAsVariant(dtBeg);
  TIBQuery* pol = dm.IBqryPrsPolicy;
  pol->Prepare();
  std::vector<QVariant> row(8);
  for (sel.ExecQuery(); !sel.Eof(); sel.Next()) {
    sel.ReadRow(row.data());
    pol->Close();
    BindSqlParams(pol, {{QStringLiteral("PrsId"), row[0]}, {QStringLiteral("TppId"), 1}, {QStringLiteral("Dt"), dtBeg}});
    pol->Open();
  }
  sel.Close();
  pol->Close();
  pol->Unprepare();
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);  // the progress window of the runner
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  const int rounds = BenchRounds(argc, argv, 2, 3);
  const int patients = argc > 3 ? std::max(1, std::atoi(argv[3])) : 100000;
  FillDatabase(bench.Db, patients);
  TDtMdObj d(nullptr, &bench.Db);
  GlbVarGet(&d)->LoadSysKeys();
  TDtMdServiceDLL dm(nullptr, &d);
  const QTemporaryDir out;
  const QDate dtBeg(2023, 1, 1), dtEnd(2023, 12, 31);
  TReportPrm prm{};
  prm.DtBeg = DateToPrm(dtBeg);
  prm.DtEnd = DateToPrm(dtEnd);
  prm.FileNameShar.Set(out.filePath(QStringLiteral("plan_worker.xml")));
  std::vector<double> worker, direct, floor;
  qint64 written = 0;
  for (int r = 0; r < rounds; ++r) {
    QStringList journal;
    QElapsedTimer t;
    t.start();
    {
      TfrmIndicExt window;
      TProcThreadExt thread(&window, &journal, 1, &prm, &dm);
      window.exec();
      thread.wait();
      if (!thread.Result) std::printf("worker run failed\n");
    }
    worker.push_back(t.nsecsElapsed() / 1e6);
    t.restart();
    if (!dm.ExportDspPlanXml(nullptr, out.filePath(QStringLiteral("plan.xml")), dtBeg, dtEnd, 1, QString(), false,
                             QStringLiteral("-1"), false, journal))
      std::printf("direct run failed\n");
    direct.push_back(t.nsecsElapsed() / 1e6);
    written = QFileInfo(out.filePath(QStringLiteral("plan.xml"))).size();
    floor.push_back(TimeFloor(dm, dtBeg));
    std::printf("round %d: worker %.0f ms, caller's thread %.0f ms, floor %.0f ms (journal %lld lines)\n", r + 1,
                worker.back(), direct.back(), floor.back(), static_cast<long long>(journal.size()));
  }
  const double w = Median(worker), dd = Median(direct), f = Median(floor);
  std::printf("bench_service_dsp: ExportDspPlanXml over %d attached patients (document %lld bytes)\n", patients,
              static_cast<long long>(written));
  std::printf("  on the worker, with progress (median) %8.0f ms\n", w);
  std::printf("  on the caller's thread (median)       %8.0f ms\n", dd);
  std::printf("  floor: selection + policy (median)    %8.0f ms\n", f);
  std::printf("  ratio worker / floor                  %8.2f x (target: within 2 x)\n", f > 0 ? w / f : 0.0);
  std::printf("  share of the progress round trip      %8.1f %%\n", w > 0 ? 100.0 * (w - dd) / w : 0.0);
  GlbVarFree();
  return 0;
}
