// The diagnosis tree. Two measurements, medians of alternating rounds (3 by
// default, or the number given as the second argument):
//  - the move picker over 15,000 diagnoses (300 top rows of 49 children):
//    the top level filled and 50 nodes expanded, against one SEL_DIAGNS call
//    per node read to the end; target within 1.5 times;
//  - the rebuild of the joined codes below a top row with 2,000 descendants
//    (40 children of 49 each) by RebuildDiagnsSubtree, against one
//    set-based update of the same rows (a recursive select and an update per
//    row inside one block); target within 3 times. Both must leave the same
//    texts.
#include "BenchDb.h"
#include "BenchStat.h"
#include "DMObj.h"
#include "DMRefDiagns.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RefDiagnsTree.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <cstdio>

namespace {

// The id ranges must stay apart: tops are 1 to 300, their children 1000 + top * 100 + number, so
// 1101 to 31049, all below kSubRoot. kPerTop has to stay under 100, or one top's children would
// run into the ids of the next.
constexpr int kTops = 300, kPerTop = 49, kExpanded = 50;
// Same scheme above kSubRoot: branch 23 is 102300 and its leaf 5 is 102305. Every descendant's id
// is greater than kSubRoot and no other row's is, which is what lets the clearing updates and
// Texts pick the subtree by DS_ID > kSubRoot.
constexpr int kSubRoot = 100000, kSubChildren = 40, kSubPerChild = 49;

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

// Top rows and their children get finished joined texts: top 7, child 5 is id 1705 with 'T00705'
// and 'T007.05'. In the second block only the root has them; its branches and leaves are left NULL
// for the rebuilds to fill.
void Fill(TDtMdObj& obj) {
  // Tops 1..300, each with 49 children numbered 1000 + ...
  Exec(obj, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; BEGIN WHILE (I <= %1) DO BEGIN "
                           "INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DS_CD, DS_NAME, DS_LEV, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, "
                           "DS_HEADER, DS_ENABLED, DS_DSP_UCH) VALUES (:I, NULL, 'T' || LPAD(:I, 3, '0'), 'Раздел ' || :I, 0, "
                           "'T' || LPAD(:I, 3, '0'), 'T' || LPAD(:I, 3, '0'), 'Раздел ' || :I, 1, 1, 0); J = 1; "
                           "WHILE (J <= %2) DO BEGIN INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DS_CD, DS_NAME, DS_LEV, DSUN_CD, "
                           "DS_CD_JOIN, DS_NAME_JOIN, DS_HEADER, DS_ENABLED, DS_DSP_UCH) VALUES (1000 + :I * 100 + :J, :I, "
                           "LPAD(:J, 2, '0'), 'Рубрика ' || :J, 1, 'T' || LPAD(:I, 3, '0') || LPAD(:J, 2, '0'), 'T' || "
                           "LPAD(:I, 3, '0') || '.' || LPAD(:J, 2, '0'), 'Раздел ' || :I || ': Рубрика ' || :J, 0, 1, 0); "
                           "J = J + 1; END I = I + 1; END END")
                .arg(kTops)
                .arg(kPerTop));
  // The subtree of 2,000 below one more top row.
  Exec(obj, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; BEGIN "
                           "INSERT INTO DIAGNS (DS_ID, DS_CD, DS_NAME, DS_LEV, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_HEADER, "
                           "DS_ENABLED, DS_DSP_UCH) VALUES (%1, 'Z99', 'Корень', 0, 'Z99', 'Z99', 'Корень', 1, 1, 0); "
                           "WHILE (I <= %2) DO BEGIN INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DS_CD, DS_NAME, DS_LEV, DS_HEADER, "
                           "DS_ENABLED, DS_DSP_UCH) VALUES (%1 + :I * 100, %1, LPAD(:I, 2, '0'), 'Ветвь ' || :I, 1, 1, 1, 0); "
                           "J = 1; WHILE (J <= %3) DO BEGIN INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DS_CD, DS_NAME, DS_LEV, "
                           "DS_HEADER, DS_ENABLED, DS_DSP_UCH) VALUES (%1 + :I * 100 + :J, %1 + :I * 100, LPAD(:J, 2, '0'), "
                           "'Лист ' || :J, 2, 0, 1, 0); J = J + 1; END I = I + 1; END END")
                .arg(kSubRoot)
                .arg(kSubChildren)
                .arg(kSubPerChild));
}

// Walks down from row %1, each row extending its parent's texts, so the root's own stored texts
// are the seed and must not be NULL. Branch 23, leaf 5 gives 'Z992305', 'Z99.23.05' and level 2.
// The casts leave room for the texts to grow during the recursion; they are cut to 7, 16 and 400
// characters only when stored. The root itself is not updated.
const QString cSetRebuild = QStringLiteral(
    "EXECUTE BLOCK AS DECLARE ID INTEGER; DECLARE UN VARCHAR(200); DECLARE CDJ VARCHAR(200); DECLARE NJ VARCHAR(2000); "
    "DECLARE LEV INTEGER; BEGIN "
    "FOR WITH RECURSIVE T AS (SELECT DS_ID, CAST(TRIM(DSUN_CD) AS VARCHAR(200)) AS UN, CAST(TRIM(DS_CD_JOIN) AS "
    "VARCHAR(200)) AS CDJ, CAST(TRIM(DS_NAME_JOIN) AS VARCHAR(2000)) AS NJ, DS_LEV AS LEV FROM DIAGNS WHERE DS_ID = %1 "
    "UNION ALL SELECT D.DS_ID, T.UN || TRIM(D.DS_CD), T.CDJ || '.' || TRIM(D.DS_CD), T.NJ || ': ' || TRIM(D.DS_NAME), "
    "T.LEV + 1 FROM DIAGNS D INNER JOIN T ON (D.DS_ID_PAR = T.DS_ID)) "
    "SELECT DS_ID, UN, CDJ, NJ, LEV FROM T WHERE DS_ID <> %1 INTO :ID, :UN, :CDJ, :NJ, :LEV DO UPDATE DIAGNS SET "
    "DSUN_CD = SUBSTRING(:UN FROM 1 FOR 7), DS_CD_JOIN = SUBSTRING(:CDJ FROM 1 FOR 16), DS_NAME_JOIN = SUBSTRING(:NJ FROM 1 "
    "FOR 400), DS_LEV = :LEV WHERE DS_ID = :ID; END");

// Boils the subtree down to "row count/hash" for comparing the two rebuilds. The inner ORDER BY
// matters, as the hash depends on the order in which LIST joins the rows. A NULL text makes its
// whole row NULL and LIST skips it, so the row still counts but drops out of the hash.
QString Texts(TDtMdObj& obj) {
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(obj.IBTrRead());
  q.SetSQL(QStringLiteral("SELECT COUNT(*), HASH(LIST(DS_ID || DSUN_CD || DS_CD_JOIN || DS_NAME_JOIN || DS_LEV)) FROM "
                          "(SELECT * FROM DIAGNS WHERE DS_ID > %1 ORDER BY DS_ID)")
               .arg(kSubRoot));
  if (!obj.IBTrRead()->InTransaction()) obj.IBTrRead()->StartTransaction();
  q.ExecQuery();
  const QString text = QStringLiteral("%1/%2").arg(q.Fields(0).AsString(), q.Fields(1).AsString());
  q.Close();
  // Ending the transaction here makes the next call read in a new one, begun after the rebuild it
  // has to check.
  obj.IBTrRead()->Commit();
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which picks the platform plugin when constructed; a platform
  // set by the user is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  TDtMdObj obj(nullptr, &bench.Db);
  Fill(obj);
  TDtMdRefDiagns dm(nullptr, &obj);
  const int rounds = BenchRounds(argc, argv, 2, 3);
  std::vector<double> pickers, plains, perRow, setBased;
  QString rowTexts, setTexts;
  int nodes = 0;
  for (int i = 0; i < rounds; ++i) {
    // Started ahead of the timer and shared by the picker and the plain reads, so neither side is
    // charged for it.
    if (!obj.IBTrRead()->InTransaction()) obj.IBTrRead()->StartTransaction();
    QElapsedTimer t;
    t.start();
    {
      // The inner block puts the picker's construction and destruction inside the measured time.
      // The window is never shown: FillNode is called directly, so no painting is measured.
      TfrmRefDiagnsTree picker(nullptr, &obj);
      picker.FillRoot();
      for (int n = 0; n < kExpanded; ++n) picker.FillNode(picker.trVwDiagns->topLevelItem(n));
      nodes = picker.trVwDiagns->topLevelItemCount();
      for (int n = 0; n < kExpanded; ++n) nodes += picker.trVwDiagns->topLevelItem(n)->childCount();
    }
    pickers.push_back(Ms(t));

    t.restart();
    {
      // One query object is reused for all 51 reads, and its release is timed too, like the
      // picker's.
      TIBQuery plain;
      plain.SetDatabase(obj.Database());
      plain.SetTransaction(obj.IBTrRead());
      plain.SetSQL(QStringLiteral("SELECT DS_ID, DS_ID_PAR, DS_NAME, DS_LEV, DSUN_CD, DS_CD, DS_CD_CHLD_BEG, DS_CD_CHLD_END "
                                  "FROM SEL_DIAGNS(:ID)"));
      for (int n = 0; n <= kExpanded; ++n) {
        plain.Close();
        // A NULL id asks for the top level; 1 to 50 are ids of top rows made by Fill, with 49
        // children each.
        plain.ParamByName(QStringLiteral("ID")).SetAsVariant(n == 0 ? QVariant() : QVariant(n));
        plain.Open();
        // Moves to the end so that every row is really fetched, not just the first ones.
        plain.Last();
      }
      plain.Close();
    }
    plains.push_back(Ms(t));
    obj.IBTrRead()->Commit();

    // Both rebuilds start from cleared texts.
    Exec(obj, QStringLiteral("UPDATE DIAGNS SET DSUN_CD = NULL, DS_CD_JOIN = NULL, DS_NAME_JOIN = NULL WHERE DS_ID > %1").arg(kSubRoot));
    t.restart();
    // The start and commit are timed here because Exec includes both in the set-based time.
    obj.IBTrWrite()->StartTransaction();
    dm.RebuildDiagnsSubtree(kSubRoot);
    obj.IBTrWrite()->Commit();
    perRow.push_back(Ms(t));
    rowTexts = Texts(obj);

    // Cleared again, or the texts left by the first rebuild would make the comparison pass even if
    // the second wrote nothing.
    Exec(obj, QStringLiteral("UPDATE DIAGNS SET DSUN_CD = NULL, DS_CD_JOIN = NULL, DS_NAME_JOIN = NULL WHERE DS_ID > %1").arg(kSubRoot));
    t.restart();
    Exec(obj, cSetRebuild.arg(kSubRoot));
    setBased.push_back(Ms(t));
    setTexts = Texts(obj);
  }
  const double pk = Median(pickers), pl = Median(plains), r = Median(perRow), s = Median(setBased);
  std::printf("%d diagnoses, %d picker nodes (top level and %d expanded), median of %d rounds\n",
              kTops * (kPerTop + 1) + 1 + kSubChildren * (kSubPerChild + 1), nodes, kExpanded, rounds);
  std::printf("one SEL_DIAGNS per node, read    %8.1f ms\n", pl);
  std::printf("picker filled and expanded       %8.1f ms  (picker / plain = %.2f, target <= 1.5)\n", pk, pk / pl);
  // Compares the texts of the last round only; the count before the slash should be 2000, the
  // descendants without the root.
  std::printf("same texts after both rebuilds: %s (%s)\n", rowTexts == setTexts ? "yes" : "NO", qPrintable(rowTexts));
  std::printf("set-based subtree update         %8.1f ms\n", s);
  std::printf("RebuildDiagnsSubtree             %8.1f ms  (rebuild / set-based = %.2f, target <= 3; %d rows)\n", r, r / s,
              kSubChildren * (kSubPerChild + 1));
  return 0;
}
