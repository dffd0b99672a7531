// The services catalogue of 20,000 services in three levels (20 roots, 40
// services below each, about 24 below each of those). Two measurements,
// medians of alternating rounds (3 by default, or the number given as the
// second argument):
//  - the services module's tree opened (its statement with the child
//    counts, the tree table filled and walked to its last row) against one
//    plain select of the same rows read to the end; target within 2 times;
//  - the rebuild of every full code and name by the module (the procedure
//    UPD_USL_DESCR called once per service, each call a round trip) against
//    one set-based rebuild statement (a recursive select of the whole tree
//    and an update per row inside one block); target within 5 times.
// Both rebuilds must leave the same texts.
#include "BenchDb.h"
#include "BenchStat.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMRefUsl.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr int kRoots = 20, kMiddle = 40, kServices = 20000;

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

void Exec(TDtMdObj& obj, const QString& sql) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(obj.IBTrWrite());
  q.SetParamCheck(false);
  q.SetSQL(sql);
  q.ExecQuery();
  obj.IBTrWrite()->Commit();
}

// Roots 1..20, then 40 services below each root, then the rest spread over those.
void Fill(TDtMdObj& obj) {
  Exec(obj, QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE P INTEGER; DECLARE L INTEGER; BEGIN WHILE (I <= %1) DO "
                "BEGIN IF (I <= %2) THEN BEGIN P = NULL; L = 0; END ELSE IF (I <= %2 + %2 * %3) THEN BEGIN P = MOD(I, %2) + 1; "
                "L = 1; END ELSE BEGIN P = %2 + 1 + MOD(I, %2 * %3); L = 2; END "
                "INSERT INTO USL (USL_CD, USL_ID_PAR, USL_LEV, USL_CDE, USL_NAME, USLGRP_CD, USLTP_ID, USL_IN_OSSID, "
                "USL_DT_BEG) VALUES (:I, :P, :L, LPAD(MOD(:I, 1000), 3, '0'), 'Услуга ' || :I, 1, 1, 1, '01.01.2020'); "
                "I = I + 1; END END")
                .arg(kServices)
                .arg(kRoots)
                .arg(kMiddle));
}

const QString cSetRebuild = QStringLiteral(
    "EXECUTE BLOCK AS DECLARE ID INTEGER; DECLARE CD VARCHAR(200); DECLARE NM VARCHAR(1000); BEGIN "
    "FOR WITH RECURSIVE T AS (SELECT USL_CD, CAST(TRIM(USL_CDE) AS VARCHAR(200)) AS CD, CAST(TRIM(USL_NAME) AS "
    "VARCHAR(1000)) AS NM FROM USL WHERE USL_ID_PAR IS NULL UNION ALL SELECT U.USL_CD, T.CD || '.' || TRIM(U.USL_CDE), "
    "T.NM || '.' || TRIM(U.USL_NAME) FROM USL U INNER JOIN T ON (U.USL_ID_PAR = T.USL_CD)) "
    "SELECT USL_CD, CD, NM FROM T INTO :ID, :CD, :NM DO UPDATE USL SET USL_CD_JOIN = SUBSTRING(:CD FROM 1 FOR 32), "
    "USL_NAME_JOIN = SUBSTRING(:NM FROM 1 FOR 320) WHERE USL_CD = :ID; END");

QString Texts(TDtMdObj& obj) {
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(obj.IBTrRead());
  q.SetSQL("SELECT COUNT(*), HASH(LIST(USL_CD || USL_CD_JOIN || USL_NAME_JOIN)) FROM (SELECT * FROM USL ORDER BY USL_CD)");
  if (!obj.IBTrRead()->InTransaction()) obj.IBTrRead()->StartTransaction();
  q.ExecQuery();
  const QString text = QStringLiteral("%1/%2").arg(q.Fields(0).AsString(), q.Fields(1).AsString());
  q.Close();
  obj.IBTrRead()->Commit();
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  TDtMdObj obj(nullptr, &bench.Db);
  GlbVarGet(&obj);
  gGlbVar->SmbSep = QStringLiteral(".");
  Fill(obj);
  Exec(obj, cSetRebuild);
  TDtMdRefUsl dm(nullptr, &obj);
  const int rounds = BenchRounds(argc, argv, 2, 3);
  std::vector<double> opens, plains, perRow, setBased;
  QString rowTexts, setTexts;
  int rows = 0;
  for (int i = 0; i < rounds; ++i) {
    QElapsedTimer t;
    t.start();
    if (!obj.IBTrRead()->InTransaction()) obj.IBTrRead()->StartTransaction();
    if (!dm.OpenUslTree(QVariant(), false)) std::printf("tree open failed\n");
    opens.push_back(Ms(t));
    rows = dm.mtEhUsl->RecordCount();

    t.restart();
    TIBQuery plain;
    plain.SetDatabase(obj.Database());
    plain.SetTransaction(obj.IBTrRead());
    plain.SetSQL("SELECT U.USL_CD, U.USL_ID_PAR, U.USL_NAME, U.USL_CDE, U.USL_CD_EXT, U.USL_IN_OSSID, U.USL_MDEXMDIR_HDR, "
                 "U.USL_CD_JOIN, U.USL_NAME_JOIN, U.USL_LEV, U.USL_DT_BEG, U.USL_DT_END, U.USLTP_ID FROM USL U");
    plain.Open();
    plain.Last();
    plains.push_back(Ms(t));
    plain.Close();

    // Both rebuilds start from cleared texts.
    Exec(obj, "UPDATE USL SET USL_CD_JOIN = NULL, USL_NAME_JOIN = NULL");
    dm.mtEhUsl->FullExpand();
    t.restart();
    if (!dm.UpdUslDescrAll(dm.mtEhUsl)) std::printf("per-row rebuild failed\n");
    perRow.push_back(Ms(t));
    dm.CloseUslTree();
    obj.IBTrRead()->Commit();
    rowTexts = Texts(obj);

    Exec(obj, "UPDATE USL SET USL_CD_JOIN = NULL, USL_NAME_JOIN = NULL");
    t.restart();
    Exec(obj, cSetRebuild);
    setBased.push_back(Ms(t));
    setTexts = Texts(obj);
  }
  const double o = Median(opens), p = Median(plains), r = Median(perRow), s = Median(setBased);
  std::printf("%d services in the tree (%d rows shown), median of %d rounds\n", kServices, rows, rounds);
  std::printf("plain select of the rows       %8.1f ms\n", p);
  std::printf("OpenUslTree                    %8.1f ms  (tree / plain = %.2f, target <= 2)\n", o, o / p);
  std::printf("same texts after both rebuilds: %s (%s)\n", rowTexts == setTexts ? "yes" : "NO", qPrintable(rowTexts));
  std::printf("set-based rebuild statement    %8.1f ms\n", s);
  std::printf("UpdUslDescrAll (per row)       %8.1f ms  (per row / set-based = %.2f, target <= 5; %d procedure calls)\n", r,
              r / s, kServices);
  GlbVarFree();
  return 0;
}
