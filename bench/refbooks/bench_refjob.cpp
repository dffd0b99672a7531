// The employers' tree of the reference data module over 20,000 employers
// in three levels: the refresh into the tree table against a plain open of
// the same select, and the code alignment against one set-based UPDATE of
// the same codes. Medians of alternating rounds (5 by default, or the
// number given as the second argument); prints the ratios and the targets
// (refresh within 2 times the plain open, alignment within 3 times the
// UPDATE).
#include "BenchDb.h"
#include "BenchStat.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMRef.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr int kRoots = 200, kUnits = 9, kSubUnits = 10;  // 200 + 1,800 + 18,000 employers
const QString kOrder = QStringLiteral("LPAD(JOB_CD_JOIN, 6, '0')");

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

void Exec(TDtMdObj& obj, const QString& sql) {
  TIBTransaction* tr = obj.IBTrWrite();
  tr->StartTransaction();
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(tr);
  q.SetSQL(sql);
  q.ExecQuery();
  tr->Commit();
}

// Every employer's code is its key as text (1 to 5 characters): all but
// the longest are padded by the alignment.
void Fill(TDtMdObj& obj) {
  TIBTransaction* tr = obj.IBTrWrite();
  tr->StartTransaction();
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(tr);
  q.SetSQL("INSERT INTO JOB (JOB_ID, JOB_ID_PAR, JOB_LEV, JOB_CD, JOB_NAME, JOB_CD_JOIN, JOB_NAME_JOIN) "
           "VALUES (:ID, :PAR, :LEV, :CD, :NAME, :CD_JOIN, :NAME)");
  int id = 0;
  const auto add = [&](const QVariant& parent, int level, const QString& parentJoin) {
    ++id;
    const QString cd = QString::number(id);
    q.ParamByName("ID").SetAsInteger(id);
    q.ParamByName("PAR").SetAsVariant(parent);
    q.ParamByName("LEV").SetAsInteger(level);
    q.ParamByName("CD").SetAsString(cd);
    q.ParamByName("NAME").SetAsString(QStringLiteral("Предприятие %1").arg(id));
    q.ParamByName("CD_JOIN").SetAsString(parentJoin + cd.rightJustified(6, '0'));
    q.ExecQuery();
    return id;
  };
  for (int r = 0; r < kRoots; ++r) {
    const int root = add(QVariant(), 0, QString());
    const QString rootJoin = QString::number(root).rightJustified(6, '0');
    for (int u = 0; u < kUnits; ++u) {
      const int unit = add(root, 1, rootJoin);
      const QString unitJoin = rootJoin + QString::number(unit).rightJustified(6, '0');
      for (int s = 0; s < kSubUnits; ++s) add(unit, 2, unitJoin);
    }
  }
  tr->Commit();
}

const QString kResetCodes = QStringLiteral("UPDATE JOB SET JOB_CD = CAST(JOB_ID AS VARCHAR(6))");

struct TRound {
  double Plain, Refresh, Update, Align;
};

TRound Round(TDtMdObj& obj, TDtMdRef& dm) {
  TRound r{};
  {
    TIBQuery q;
    q.SetDatabase(obj.Database());
    q.SetTransaction(obj.IBTrRead());
    q.SetSQL(TDtMdRef::cJobSelect.arg(kOrder));
    QElapsedTimer t;
    t.start();
    q.Open();
    q.Last();
    r.Plain = Ms(t);
  }
  QElapsedTimer t;
  t.start();
  dm.RefreshJob(kRoots * 5, QVariant(), kOrder);
  r.Refresh = Ms(t);

  Exec(obj, kResetCodes);
  t.restart();
  Exec(obj, QStringLiteral("UPDATE JOB SET JOB_CD = LPAD(JOB_CD, 5, '0') WHERE CHAR_LENGTH(TRIM(JOB_CD)) < 5"));
  r.Update = Ms(t);

  Exec(obj, kResetCodes);
  t.restart();
  if (!dm.AlignJobCodes()) std::printf("alignment failed\n");
  r.Align = Ms(t);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  TIBDatabase& db = bench.Db;
  TDtMdObj obj(nullptr, &db);
  Fill(obj);
  TDtMdRef dm(nullptr, &obj);
  const int rounds = BenchRounds(argc, argv);
  std::vector<double> plain, refresh, update, align;
  for (int i = 0; i < rounds; ++i) {
    const TRound r = Round(obj, dm);
    plain.push_back(r.Plain);
    refresh.push_back(r.Refresh);
    update.push_back(r.Update);
    align.push_back(r.Align);
  }
  const double p = Median(plain), u = Median(update);
  std::printf("%d employers in three levels, median of %d rounds\n", kRoots * (1 + kUnits * (1 + kSubUnits)), rounds);
  std::printf("plain open of the select  %8.1f ms\n", p);
  std::printf("refresh into the tree     %8.1f ms  (refresh / open = %.2f, target <= 2)\n", Median(refresh),
              Median(refresh) / p);
  std::printf("set-based UPDATE          %8.1f ms\n", u);
  std::printf("code alignment            %8.1f ms  (alignment / UPDATE = %.2f, target <= 3)\n", Median(align),
              Median(align) / u);
  return 0;
}
