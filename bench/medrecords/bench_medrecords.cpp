// Stage "chooser": one record item with 5,055 allowed values on four levels
// (5 top values, 10 below each, 10 below those, 9 at the bottom), filled
// into the value chooser and fully expanded as its show does. Against one
// bare read of the item's value rows on the same connection, and a fill
// that reads each node's children by a query of its own. Medians of
// alternating rounds (5 by default, or the number given as the second
// argument); prints the ratios and the target (within 3 times the read).
#include "BenchDb.h"
#include "BenchStat.h"
#include "DMObj.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PrmEPMRTpItmVal.h"
#include "UnEPMR.h"
#include "UnEPMRMap.h"
#include "UnEPMRTp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

namespace {

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Inserts one item with its parents first, then the tree of its values. The commit comes before
// main starts the read transaction that the measured reads use.
void Fill(TDtMdObj& obj) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(obj.IBTrWrite());
  q.SetParamCheck(false);
  BenchExec(q, "INSERT INTO EPMRTPGRP (EPMRTPGRP_ID, EPMRTPGRP_CD, EPMRTPGRP_NAME) VALUES (1, 1, 'Группа')");
  BenchExec(q, "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME, EPMRTPGRP_ID, EPMRTP_DT_BEG) VALUES (1, 'Шаблон', 1, '2020-01-01')");
  BenchExec(q, "INSERT INTO EPMRIND (EPMRIND_ID, EPMRINDTP_ID, EPMRIND_NAME) VALUES (1, 1, 'Показатель')");
  BenchExec(q, "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRIND_ID) VALUES (1, 1, 0, 1, 1)");
  // ID numbers the values depth first, and PA, PB and PC keep the current parent of each level.
  // The first top value is 1, its first child 2, that one's first child 3 with the leaves 4 to 12,
  // and the next third-level value is 13. Each top value spans 1 + 10 + 100 + 900 = 1011 rows, so
  // the second one is 1012. Top values get no parent key, and the record number restarts at 0
  // under each parent.
  BenchExec(q, QStringLiteral(
                   "EXECUTE BLOCK AS DECLARE ID INTEGER = 0; DECLARE A INTEGER = 0; DECLARE B INTEGER; DECLARE C INTEGER; "
                   "DECLARE D INTEGER; DECLARE PA INTEGER; DECLARE PB INTEGER; DECLARE PC INTEGER; BEGIN "
                   "WHILE (A < 5) DO BEGIN ID = ID + 1; PA = ID; "
                   "INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_LEV, EPMRTPIV_N_REC, EPMRTPIV_NAME, EPMRTPIV_DEFLT) "
                   "VALUES (:ID, 1, 0, :A, 'Значение ' || :ID, 0); B = 0; "
                   "WHILE (B < 10) DO BEGIN ID = ID + 1; PB = ID; "
                   "INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_ID_PAR, EPMRTPIV_LEV, EPMRTPIV_N_REC, EPMRTPIV_NAME, "
                   "EPMRTPIV_DEFLT) VALUES (:ID, 1, :PA, 1, :B, 'Значение ' || :ID, 0); C = 0; "
                   "WHILE (C < 10) DO BEGIN ID = ID + 1; PC = ID; "
                   "INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_ID_PAR, EPMRTPIV_LEV, EPMRTPIV_N_REC, EPMRTPIV_NAME, "
                   "EPMRTPIV_DEFLT) VALUES (:ID, 1, :PB, 2, :C, 'Значение ' || :ID, 0); D = 0; "
                   "WHILE (D < 9) DO BEGIN ID = ID + 1; "
                   "INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_ID_PAR, EPMRTPIV_LEV, EPMRTPIV_N_REC, EPMRTPIV_NAME, "
                   "EPMRTPIV_DEFLT) VALUES (:ID, 1, :PC, 3, :D, 'Значение ' || :ID, 0); D = D + 1; END "
                   "C = C + 1; END B = B + 1; END A = A + 1; END END"));
  obj.IBTrWrite()->Commit();
}

// The lower bound for any fill: one query, with no tree built. It needs the read transaction that
// main has started.
int BareRead(TDtMdObj& obj) {
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(obj.IBTrRead());
  q.SetSQL("SELECT EPMRTPIV_ID, EPMRTPIV_ID_PAR, EPMRTPIV_NAME, EPMRTPIV_LEV, EPMRTPIV_N_REC FROM EPMRTPITMVAL "
           "WHERE EPMRTPITM_ID = 1 AND EPMRTPOV_ID IS NULL ORDER BY EPMRTPIV_N_REC");
  q.ExecQuery();
  int rows = 0;
  QVariant keep;
  for (; !q.Eof(); q.Next()) {
    // Every column is converted to a variant, so the time includes fetching the values and not
    // just stepping over the rows.
    for (int i = 0; i < 5; ++i) keep = q.Fields(i).AsVariant();
    ++rows;
  }
  q.Close();
  return rows;
}

// Each node's children read by a query of their own, the whole tree expanded.
int PerNodeFill(TDtMdObj& obj, QTreeWidget& tree) {
  // The same widget serves all rounds, so the nodes of the round before must go first or the tree
  // would grow each time.
  tree.clear();
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(obj.IBTrRead());
  // IS NOT DISTINCT FROM treats two nulls as equal, so one statement finds the top values with a
  // null parameter and the children with a key. A plain equals sign would find no top values.
  q.SetSQL("SELECT EPMRTPIV_ID, EPMRTPIV_NAME FROM EPMRTPITMVAL WHERE EPMRTPITM_ID = 1 AND EPMRTPOV_ID IS NULL AND "
           "EPMRTPIV_ID_PAR IS NOT DISTINCT FROM :PAR ORDER BY EPMRTPIV_N_REC");
  int nodes = 0;
  // A std::function, because the lambda has to call itself by name.
  std::function<void(QTreeWidgetItem*, const QVariant&)> add = [&](QTreeWidgetItem* parent, const QVariant& par) {
    q.ParamByName("PAR").SetAsVariant(par);
    q.ExecQuery();
    // The rows are copied out and the query closed before the recursion, since the nested calls
    // run the same query object again. Going deeper with the cursor open would lose the remaining
    // siblings.
    std::vector<std::pair<int, QString>> rows;
    for (; !q.Eof(); q.Next()) rows.push_back({q.Fields(0).AsInteger(), q.Fields(1).AsString()});
    q.Close();
    for (auto& [id, name] : rows) {
      auto* n = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
      n->setText(0, name);
      n->setCheckState(0, Qt::Unchecked);
      ++nodes;
      // A bottom value gets a query too, and its empty result ends the recursion. The 5,055 values
      // therefore cost 5,056 queries, one of them for the top level.
      add(n, id);
    }
  };
  add(nullptr, QVariant());
  tree.expandAll();
  return nodes;
}

}  // namespace

int main(int argc, char** argv) {
  // Lets the benchmark run without a display, while a platform set by the user is kept. It must
  // come before the QApplication, which picks the platform plugin when it is built.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  TDtMdObj obj(nullptr, &bench.Db);
  Fill(obj);
  // Started after Fill has committed and left open for all rounds; BareRead and PerNodeFill start
  // no transaction themselves.
  obj.IBTrRead()->StartTransaction();
  TEPMR r;
  TEPMRMap map(&obj, &r);
  TEPMRTpItm itm(&obj);
  itm.SetId(1);
  // Points the map at item 1, the one Fill gave the values, before any dialog asks it for nodes.
  map.CurItm = &itm;
  const int rounds = BenchRounds(argc, argv, 2, 5);
  std::vector<double> reads, fills, perNode;
  int rows = 0, nodes = 0, perNodeNodes = 0;
  QTreeWidget plain;
  // The three ways are timed one after another in each round, so a slow spell of the machine tends
  // to touch all of them and not just one.
  for (int i = 0; i < rounds; ++i) {
    QElapsedTimer t;
    t.start();
    rows = BareRead(obj);
    reads.push_back(Ms(t));
    // A new dialog each round starts with an empty tree. Building it and setting its callbacks
    // stays outside the time, which is restarted just before the show.
    TfrmPrmEPMRTpItmVal dlg;
    // Both callbacks must be in place before the show, which fills the tree. They hold the map by
    // reference, and the map outlives every dialog of the loop.
    dlg.SetRootFiller([&map](TfrmPrmEPMRTpItmVal* c, QTreeWidget* tv) { map.FillValRoots(c, tv); });
    dlg.SetNodeExpander([&map](TfrmPrmEPMRTpItmVal* c, QTreeWidget* tv, QTreeWidgetItem* n) { map.ExpandValNode(c, tv, n); });
    t.restart();
    dlg.show();
    // Delivers the events that the show has posted, so work put off to them counts as part of the
    // fill.
    QCoreApplication::sendPostedEvents();
    fills.push_back(Ms(t));
    nodes = 0;
    // Counts every item of the tree after the time is taken. The printed number can be held
    // against the row count to see that the whole tree was filled.
    for (QTreeWidgetItemIterator it(dlg.tvVal); *it; ++it) ++nodes;
    dlg.hide();
    t.restart();
    perNodeNodes = PerNodeFill(obj, plain);
    perNode.push_back(Ms(t));
  }
  const double rd = Median(reads), f = Median(fills), p = Median(perNode);
  std::printf("chooser: %d value rows, %d nodes shown, median of %d rounds\n", rows, nodes, rounds);
  std::printf("one bare read of the rows   %8.1f ms\n", rd);
  std::printf("chooser fill + expand all   %8.1f ms  (fill / read = %.2f, target <= 3)\n", f, f / rd);
  std::printf("query-per-node fill         %8.1f ms  (fill / read = %.2f), %d nodes\n", p, p / rd, perNodeNodes);
  return 0;
}
