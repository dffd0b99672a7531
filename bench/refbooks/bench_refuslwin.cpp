// The services window offscreen over 20,000 services in three levels: its
// show (the tree read), "Раскрыть все", one sort click and one refresh
// keeping the row, against the services module's OpenUslTree alone on the
// same data. Medians of alternating rounds (3 by default, or the number
// given as the second argument); target: the window within 2 times.
#include "BenchDb.h"
#include "BenchStat.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMRefUsl.h"
#include "DMValidate.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RefUsl.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// Leaves 20,000 - 20 - 800 = 19,180 services for the third level, 23 or 24 below each middle one.
constexpr int kRoots = 20, kMiddle = 40, kServices = 20000;

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

void Fill(TDtMdObj& obj) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(obj.IBTrWrite());
  // The :I, :P and :L in the text are variables of the block, not statement parameters, so
  // parameter parsing is switched off before the text is set.
  q.SetParamCheck(false);
  // Parents come from the row number: 21 to 820 hang below MOD(I, 20) + 1, later ones below 21 +
  // MOD(I, 800). So 21 goes under 2, and 821 under 42. A parent always has a lower number than its
  // child and is already inserted.
  q.SetSQL(QStringLiteral(
               "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE P INTEGER; DECLARE L INTEGER; BEGIN WHILE (I <= %1) DO "
               "BEGIN IF (I <= %2) THEN BEGIN P = NULL; L = 0; END ELSE IF (I <= %2 + %2 * %3) THEN BEGIN P = MOD(I, %2) + 1; "
               "L = 1; END ELSE BEGIN P = %2 + 1 + MOD(I, %2 * %3); L = 2; END "
               "INSERT INTO USL (USL_CD, USL_ID_PAR, USL_LEV, USL_CDE, USL_NAME, USLGRP_CD, USLTP_ID, USL_IN_OSSID, "
               "USL_DT_BEG, USL_CD_JOIN, USL_NAME_JOIN) VALUES (:I, :P, :L, LPAD(MOD(:I, 1000), 3, '0'), 'Услуга ' || :I, 1, 1, "
               "1, '01.01.2020', LPAD(:I, 6, '0'), 'Услуга ' || :I); I = I + 1; END END")
               .arg(kServices)
               .arg(kRoots)
               .arg(kMiddle));
  q.ExecQuery();
  obj.IBTrWrite()->Commit();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  TDtMdObj obj(nullptr, &bench.Db);
  GlbVarGet(&obj);
  // The shared lookup and validation modules are set up before the first window is built and
  // outlive every window. They hold the address of obj, so they are deleted at the end of main
  // while obj still exists.
  gDtMdLookup = new TDtMdLookup(nullptr, &obj);
  gDtMdValidate = new TDtMdValidate(nullptr, &obj);
  Fill(obj);
  const int rounds = BenchRounds(argc, argv, 2, 3);
  std::vector<double> windows, modules;
  int rows = 0;
  for (int i = 0; i < rounds; ++i) {
    QElapsedTimer t;
    {
      // The block destroys this module before the window is built, so the two trees never exist
      // together. Its construction is not timed, only the opening.
      TDtMdRefUsl dm(nullptr, &obj);
      t.start();
      dm.OpenUslTree(QVariant(), false);
      modules.push_back(Ms(t));
      dm.CloseUslTree();
    }
    // Restarted ahead of the constructor, so unlike the module's figure the window's includes
    // building the form.
    t.restart();
    {
      TfrmRefUsl w(nullptr, &obj);
      w.show();
      // A click from code runs the connected handlers before it returns, so the expansion falls
      // inside the measured time.
      w.chBxExpandAll->click();
      w.SortTree(QStringLiteral("USL_NAME_JOIN"), false);
      w.Refresh();
      rows = w.DtMdRefUsl->mtEhUsl->RecordCount();
      // Taken before hide and the destructor, which keeps the teardown out of the figure.
      windows.push_back(Ms(t));
      w.hide();
    }
  }
  const double m = Median(modules), w = Median(windows);
  std::printf("%d services (%d rows shown after \"Раскрыть все\"), median of %d rounds\n", kServices, rows, rounds);
  std::printf("OpenUslTree alone                          %8.1f ms\n", m);
  std::printf("window: show, expand all, sort, refresh     %8.1f ms  (window / module = %.2f, target <= 2)\n", w, w / m);
  delete gDtMdValidate;
  delete gDtMdLookup;
  GlbVarFree();
  return 0;
}
