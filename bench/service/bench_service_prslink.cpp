// bench_service_prslink: the XML form of the attached-population export
// over attached patients (each with a policy and a district whose doctor
// has a SNILS, the application in the period), against the bare selection
// of the same rows read to the end. The per-row progress round trip (the
// events of the progress form processed after every row) is timed on its
// own over as many rows and given as its share of the export.
// Arguments: the reference script (found by itself when empty or absent),
// the rounds (3) and the patients (100000).
#include "BenchDb.h"
#include "BenchStat.h"
#include "DMObj.h"
#include "DMServiceDLL.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Spreads the patients over 100 districts, each with its own doctor and all in department 31, by
// MOD(I, 100) + 1: patient 250 gets district 51 and doctor 51. Application dates run from
// 2024-02-01 for 49 further days to 2024-03-21, so each one lies in the period main exports. The
// district dates (2021) and doctor dates (2020) lie outside it, so the application date alone
// brings a patient into the selection. Moving any of these dates changes the row count.
void FillDatabase(TIBDatabase& db, int patients) {
  BenchFill(db, {
      QStringLiteral("INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (5, '000005', 'ЛПУ', 1)"),
      QStringLiteral("INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')"),
      QStringLiteral("INSERT INTO INSCOMP (INSC_CD, RGN_CD, INSC_CDE) VALUES (1, '46', '46001')"),
      QStringLiteral("INSERT INTO MEDSPEC (MDSPC_ID, MDEDCTNTP_ID) VALUES (7, 2)"),
      QStringLiteral("INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_PASP) VALUES (31, 5, 'P31')"),
      QStringLiteral(
          "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100) DO BEGIN "
          "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SNILS) VALUES (:I, :I, '123-456-789 ' || LPAD(:I, 2, '0')); "
          "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (:I, :I, 7); "
          "INSERT INTO UCH (UCH_CD, DOCT_ID, PODR_ID, UCH_NMB, UCH_DT_DOCT) VALUES (:I, :I, 31, :I, '2020-01-01'); "
          "I = I + 1; END END"),
      QStringLiteral(
          "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
          "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_SNILS, PRS_SRVCE_DT_BEG, DCMPRS_ID, PRS_PASP_SER, "
          "PRS_PASP_NMB, PRS_PASP_DT) VALUES (:I, '1970-01-01', LPAD(:I, 11, '0'), "
          "DATEADD(MOD(:I, 50) DAY TO DATE '2024-02-01'), 14, '3801', LPAD(:I, 6, '0'), '2010-01-01'); "
          "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
          "VALUES (:I, 'Фамилия' || :I, 'Имя', 'Отчество', 'М', '2000-01-01'); "
          "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_NMB, "
          "PRSINS_DT_BEG) VALUES (:I, :I, 1, 1, 3, LPAD(:I, 16, '0'), '2020-01-01'); "
          "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (:I, :I, MOD(:I, 100) + 1, "
          "'2021-01-01'); "
          "I = I + 1; END END")
          .arg(patients),
  });
}

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin while QApplication is constructed, so this has to be set first;
  // the forms then need no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);  // the progress form
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  const int rounds = BenchRounds(argc, argv, 2, 3);
  // Positional: the script and the rounds must be given before a patient count can be. Text that
  // is no number reads as 0 and is raised to 1.
  const int patients = argc > 3 ? std::max(1, std::atoi(argv[3])) : 100000;
  FillDatabase(bench.Db, patients);
  TDtMdObj d(nullptr, &bench.Db);
  // The tables are filled by now, so the TPP_CD_OMS row exists before the keys are loaded. The 5
  // is the LPU_ID of the LPU row and of department 31 in FillDatabase.
  TGlbVar* glb = GlbVarGet(&d);
  glb->LoadSysKeys();
  glb->SetLpu(5);
  glb->LoadLpuKeys(glb->LpuId);
  TDtMdServiceDLL dm(nullptr, &d);
  // The directory and the document in it go when main returns, so the file size is read before
  // that.
  const QTemporaryDir out;
  const QString file = out.filePath(QStringLiteral("PRSLINK.XML"));
  const QDate dtBeg(2024, 2, 1), dtEnd(2024, 3, 31);
  // The export's selection with the same values, read to the end.
  const QString bare = QStringLiteral(
      "SELECT DISTINCT Prs.PRS_CD, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, "
      "Prs.PRS_DT_BITH, GetPrsHist.PRS_SEX, Prs.PRS_SNILS, Prs.DCMPRS_ID, Prs.PRS_PASP_SER, Prs.PRS_PASP_NMB, "
      "Prs.PRS_PASP_DESCR, Prs.PRS_PASP_DT, Prs.PRS_SRVCE_DT_BEG, PRS_SRVCE_DT_END, PrsPlcy.PRSINS_POLICY_SER, "
      "PrsPlcy.PRSINS_POLICY_NMB, PrsPlcy.PLCYTP_ID, P.PODR_CD_PASP, D.DOCT_SNILS, D.DOCT_ID, PrsUch.PRSUCH_DT_BEG, "
      "U.UCH_CD, U.UCH_DT_DOCT FROM PERSON Prs LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) GetPrsHist ON "
      "(GetPrsHist.PRS_ID_OUT = Prs.PRS_CD) LEFT OUTER JOIN GET_PRS_POLICY_ONE(Prs.PRS_CD, :TPP_CD, :DT_POL) PrsPlcy ON "
      "(PrsPlcy.PRS_CD_OUT = Prs.PRS_CD) LEFT OUTER JOIN GET_PRSUCH_ID(Prs.PRS_CD, :DT_UCH) PrsUchId ON "
      "(PrsUchId.PRS_ID_OUT = Prs.PRS_CD) LEFT OUTER JOIN PERSUCH PrsUch ON (PrsUch.PRSUCH_ID = PrsUchId.PRSUCH_ID) "
      "LEFT OUTER JOIN UCH U ON (U.UCH_CD = PrsUch.UCH_CD) LEFT OUTER JOIN DOCT D ON (D.DOCT_ID = U.DOCT_ID) LEFT "
      "OUTER JOIN PODR P ON (P.PODR_ID = U.PODR_ID) WHERE (D.DOCT_SNILS IS NOT NULL) AND (PrsPlcy.TPP_CD_OUT = "
      ":TPP_CD) AND ((Prs.PRS_SRVCE_DT_BEG BETWEEN :DT_BEG AND :DT_END) OR (PrsUch.PRSUCH_DT_BEG BETWEEN :DT_BEG AND "
      ":DT_END) OR (U.UCH_DT_DOCT BETWEEN :DT_BEG AND :DT_END)) ORDER BY GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, "
      "GetPrsHist.PRS_PATRONYMIC");
  // One entry per round in each vector. The row count outlives the round's blocks because the
  // progress loop and the summary use it too.
  std::vector<double> exportMs, bareMs, roundTripMs;
  int rows = 0;
  for (int r = 0; r < rounds; ++r) {
    QElapsedTimer t;
    t.start();
    // A failed export is only reported: its time still enters the median and the exit code stays
    // 0.
    if (!dm.ExportPrsLinkXml(0, 0, -1, file, dtBeg, dtEnd)) std::printf("export failed\n");
    exportMs.push_back(t.nsecsElapsed() / 1e6);
    t.restart();
    {
      TIBTransaction* tr = d.IBTrRead();
      // The read transaction belongs to the data module and may already be active, so it is
      // started only when needed and is not committed here.
      if (!tr->InTransaction()) tr->StartTransaction();
      TIBSQL s;
      s.SetDatabase(&bench.Db);
      s.SetTransaction(tr);
      s.SetSQL(bare);
      for (const char* n : {"TPP_CD"}) s.ParamByName(QLatin1String(n)).SetAsVariant(1);
      // Policy and district are both looked up as of the last day of the period.
      s.ParamByName(QStringLiteral("DT_POL")).SetAsVariant(dtEnd);
      s.ParamByName(QStringLiteral("DT_UCH")).SetAsVariant(dtEnd);
      s.ParamByName(QStringLiteral("DT_BEG")).SetAsVariant(dtBeg);
      s.ParamByName(QStringLiteral("DT_END")).SetAsVariant(dtEnd);
      // One slot for each of the 23 selected columns. ReadRow gets only a bare pointer, so a
      // column added to the selection needs a larger vector.
      std::vector<QVariant> row(23);
      rows = 0;
      for (s.ExecQuery(); !s.Eof(); s.Next()) {
        // Reading the values makes the floor include fetching the columns, not just stepping the
        // cursor.
        s.ReadRow(row.data());
        ++rows;
      }
      s.Close();
    }
    bareMs.push_back(t.nsecsElapsed() / 1e6);
    // The progress round trip alone: the shown form's events after every row.
    {
      TfrmIndic indic;
      indic.show();
      // Restarted after the form is shown, so its construction is not counted; events still
      // pending from show() fall into the first pass.
      t.restart();
      // Runs once per row of the bare selection, not per patient asked for.
      for (int i = 0; i < rows; ++i) QCoreApplication::processEvents();
      roundTripMs.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("round %d: export %.0f ms, bare selection %.0f ms (%d rows), progress round trip %.0f ms\n", r + 1,
                exportMs.back(), bareMs.back(), rows, roundTripMs.back());
  }
  const double e = Median(exportMs), b = Median(bareMs), rt = Median(roundTripMs);
  std::printf("bench_service_prslink: ExportPrsLinkXml over %d attached patients (%d rows, document %lld bytes)\n",
              patients, rows, static_cast<long long>(QFileInfo(file).size()));
  std::printf("  export (median)                    %8.0f ms\n", e);
  std::printf("  bare selection (median)            %8.0f ms\n", b);
  // With medians of 3000 ms for the export and 2000 ms for the selection this prints 1.50 x; a
  // zero median prints 0.00 instead of dividing.
  std::printf("  ratio                              %8.2f x (target: within 2 x)\n", b > 0 ? e / b : 0.0);
  // The round trip is measured apart from the export, not subtracted from it: 300 ms against an
  // export of 3000 ms gives 10.0 %.
  std::printf("  share of the progress round trip   %8.1f %%\n", e > 0 ? 100.0 * rt / e : 0.0);
  // Called while the data module and the database, destroyed only on return, still exist.
  GlbVarFree();
  return 0;
}
