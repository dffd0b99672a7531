// The patient cards of a department replaced by another: 50,000 cards, 5%
// of which clash with a card of the replacement (same number). The card
// move one card at a time (two look-ups per card, then its update or
// delete) against the set-based move of the departments data module (a
// DELETE of the clashes of each kind, one UPDATE of the rest), each in one
// write transaction on freshly made cards; both must leave the same cards.
// Medians of alternating rounds (3 by default, or the number given as the
// second argument); prints the ratio and the target (one card at a time
// within 3 times the set-based move, else the set-based move is the one
// to keep).
#include "BenchDb.h"
#include "BenchStat.h"
#include "DMObj.h"
#include "DMRefPodr.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <array>
#include <cstdio>

namespace {

constexpr int kCards = 50000, kClashEvery = 20;  // 2,500 clashes
constexpr int kOld = 1, kNew = 2;

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

void Exec(TDtMdObj& obj, const QString& sql) {
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(obj.IBTrWrite());
  q.SetParamCheck(false);
  q.SetSQL(sql);
  q.ExecQuery();
}

void InWrite(TDtMdObj& obj, const std::function<void()>& work) {
  obj.IBTrWrite()->StartTransaction();
  work();
  obj.IBTrWrite()->Commit();
}

// The old department's cards (patients 1 to kCards, numbers "N<patient>"),
// and the replacement's cards of other patients with every kClashEvery-th number.
void Fill(TDtMdObj& obj) {
  InWrite(obj, [&] {
    Exec(obj, "DELETE FROM PERSCRD");
    Exec(obj, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                             "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB) VALUES (:I, %2, 'N' || :I); "
                             "IF (MOD(I, %3) = 0) THEN INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB) "
                             "VALUES (:I + %1, %4, 'N' || :I); I = I + 1; END END")
                  .arg(kCards)
                  .arg(kOld)
                  .arg(kClashEvery)
                  .arg(kNew));
  });
}

// The move one card at a time, each statement prepared once.
void MoveCardByCard(TDtMdObj& obj) {
  std::vector<std::array<QVariant, 3>> cards;
  TIBSQL* q = obj.RunShared("SELECT PRS_CD, PRSCRD_NMB, PRSCRD_SUFF_CD FROM PERSCRD WHERE PODR_ID = :OLD_ID",
                            {{"OLD_ID", kOld}}, true);
  for (; !q->Eof(); q->Next()) cards.push_back({q->Fields(0).AsVariant(), q->Fields(1).AsVariant(), q->Fields(2).AsVariant()});
  q->Close();
  const QString row = "(PRS_CD = :PRS_CD) AND (PRSCRD_NMB IS NOT DISTINCT FROM :NMB) AND (PRSCRD_SUFF_CD IS NOT DISTINCT FROM :SUFF)";
  const auto found = [&obj](const QString& sql, const TSqlParams& params) {
    TIBSQL* s = obj.RunShared(sql, params, true);
    const bool hit = !s->Eof();
    s->Close();
    return hit;
  };
  for (const auto& [prs, nmb, suff] : cards) {
    const bool clash =
        found("SELECT FIRST 1 PODR_ID FROM PERSCRD WHERE (PODR_ID = :NEW_ID) AND (PRSCRD_NMB IS NOT DISTINCT FROM :NMB) "
              "AND (PRSCRD_SUFF_CD IS NOT DISTINCT FROM :SUFF)",
              {{"NEW_ID", kNew}, {"NMB", nmb}, {"SUFF", suff}}) ||
        found("SELECT FIRST 1 PODR_ID FROM PERSCRD WHERE (PODR_ID = :NEW_ID) AND (PRS_CD = :PRS_CD) AND "
              "(PRSCRD_SUFF_CD IS NOT DISTINCT FROM :SUFF)",
              {{"NEW_ID", kNew}, {"PRS_CD", prs}, {"SUFF", suff}});
    TSqlParams params{{"OLD_ID", kOld}, {"PRS_CD", prs}, {"NMB", nmb}, {"SUFF", suff}};
    if (!clash) params.push_back({"NEW_ID", kNew});
    obj.RunShared(clash ? "DELETE FROM PERSCRD WHERE (PODR_ID = :OLD_ID) AND " + row
                        : "UPDATE PERSCRD SET PODR_ID = :NEW_ID WHERE (PODR_ID = :OLD_ID) AND " + row,
                  params, true)
        ->Close();
  }
}

QString Result(TDtMdObj& obj) {
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(obj.IBTrRead());
  q.SetSQL("SELECT COUNT(*), SUM(PRS_CD), (SELECT COUNT(*) FROM PERSCRD WHERE PODR_ID = 1) FROM PERSCRD WHERE PODR_ID = 2");
  q.ExecQuery();
  const QString text = QStringLiteral("%1/%2/%3").arg(q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString());
  q.Close();
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  TDtMdObj obj(nullptr, &bench.Db);
  TDtMdRefPodr dm(nullptr, &obj);
  const int rounds = BenchRounds(argc, argv, 2, 3);
  std::vector<double> rows, sets;
  QString rowResult, setResult;
  for (int i = 0; i < rounds; ++i) {
    Fill(obj);
    QElapsedTimer t;
    t.start();
    InWrite(obj, [&] { MoveCardByCard(obj); });
    rows.push_back(Ms(t));
    rowResult = Result(obj);

    Fill(obj);
    t.restart();
    InWrite(obj, [&] {
      if (!dm.MovePrsCrd(kOld, kNew)) std::printf("card move failed: %s\n", qPrintable(dm.LastError));
    });
    sets.push_back(Ms(t));
    setResult = Result(obj);
  }
  const double r = Median(rows), s = Median(sets);
  std::printf("%d cards, %d clashing, median of %d rounds\n", kCards, kCards / kClashEvery, rounds);
  std::printf("same result: %s (%s)\n", rowResult == setResult ? "yes" : "NO", qPrintable(rowResult));
  std::printf("set-based move (module)   %8.1f ms\n", s);
  std::printf("one card at a time        %8.1f ms  (card by card / set-based = %.2f, target <= 3)\n", r, r / s);
  return 0;
}
