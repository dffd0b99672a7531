// bench_cases: the schemes of a request's computed list of 500 cases as
// "Рассчитать схемы" builds them (case by case through the case editing
// module: the services of the templates of the case's two examination kinds
// of 25 services each and of its working conditions of 3 nodes under one
// parent, each priced), against one set-based INSERT ... SELECT that makes
// the same PERSSLUCHUSL rows for the same cases (checked equal); and the
// service estimate of a request of 200 items of 4 groups each. Alternating
// rounds; medians printed.
// Usage: bench_cases [script [rounds [cases [items]]]]
#include "AppDef.h"
#include "AppType.h"
#include "BenchDb.h"
#include "BenchStat.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMPersSluchEdt.h"
#include "DMRequestEdt.h"
#include "DMValidate.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kTmplUsl = 25;  // services of each examination kind's template
constexpr int kCalcDay = 15;  // the cases are created on 01.03.2024, the request calculated on the 15th

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

void Exec(TIBSQL& s, const QString& sql) {
  s.SetSQL(sql);
  s.ExecQuery();
  s.Close();
}

// A write transaction of its own with a statement on it, committed by Commit.
struct TBenchWrite {
  TIBTransaction Tr;
  TIBSQL S;
  explicit TBenchWrite(TIBDatabase& db) {
    Tr.SetDefaultDatabase(&db);
    S.SetTransaction(&Tr);
    S.SetParamCheck(false);
    Tr.StartTransaction();
  }
  void Commit() { Tr.Commit(); }
};

// Services 1..60 with two prices each (an old and a current one); kind 1
// lists services 1..25, kind 2 services 16..40 (10 in common), both sexes
// of 18 to 99; nodes 101..103 under node 100 list 41..46 (44 for women of
// 40 and over only, 46 for men only) and 1 (also a template service);
// node 100 lists 47. Request 1 (payment type 3) holds the cases of the
// computed list, request 2 the estimate's items of 4 groups each.
void Fill(TIBDatabase& db, int cases, int items) {
  TBenchWrite w(db);
  TIBSQL& s = w.S;
  for (const char* sql : {
           "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (1, '720001', 'Поликлиника', '72')",
           "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (3, 'ДМС', 0)",
           "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (1, 'Предварительный')",
           "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (2, 'Периодический')",
           "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_CD_JOIN, WRKENV_NAME, WRKENV_DT_BEG, WRKENV_LEV) "
           "VALUES (100, 0, '1', '1', 'Химия', '01.01.2020', 1)",
           "INSERT INTO WORKENVSET (WRKENVSET_ID, ENVKND_ID) VALUES (1, 0)",
           "INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT, RQST_DT_CALC, TPP_ID, RQST_SEX_AGE_IN_ITM) "
           "VALUES (1, 1, 1, '01.02.2024', '15.03.2024', 3, 1)",
           "INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT, RQST_DT_CALC, TPP_ID, RQST_SEX_AGE_IN_ITM) "
           "VALUES (2, 1, 2, '01.02.2024', '15.03.2024', 3, 1)"})
    Exec(s, QString::fromUtf8(sql));
  for (int u = 1; u <= 60; ++u) {
    Exec(s, QStringLiteral("INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN) VALUES (%1, 'B%1', 'Услуга %1', "
                           "'Услуга %1')")
                .arg(u));
    Exec(s, QStringLiteral("INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, USLPR_DT, USLPR_PRICE, LPU_ID, CLCR_CD) "
                           "VALUES (%1, %2, 3, '01.01.2023', %3, 1, 1)")
                .arg(2 * u)
                .arg(u)
                .arg(u * 9));
    Exec(s, QStringLiteral("INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, USLPR_DT, USLPR_PRICE, LPU_ID, CLCR_CD) "
                           "VALUES (%1, %2, 3, '01.01.2024', %3, 1, 1)")
                .arg(2 * u + 1)
                .arg(u)
                .arg(u * 10 + 0.5, 0, 'f', 2));
  }
  int tmpl = 0;
  for (int kind = 1; kind <= 2; ++kind)
    for (int i = 0; i < kTmplUsl; ++i) {
      const int usl = (kind == 1 ? 1 : 16) + i;
      Exec(s, QStringLiteral("INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_IN_OSSID) "
                             "VALUES (%1, %2, %3, 1)")
                  .arg(++tmpl)
                  .arg(kind)
                  .arg(usl));
      for (const char* sex : {"М", "Ж"})
        Exec(s, QStringLiteral("INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_BEG, "
                               "TMPLMDEXMAGE_AGE_END, TMPLMDEXMAGE_AGE_STEP) VALUES (%1, '%2', 18, 99, 0)")
                    .arg(tmpl)
                    .arg(QString::fromUtf8(sex)));
    }
  int wrkU = 0;
  const auto envUsl = [&](int node, int usl, const char* sex, int ge40) {
    Exec(s, QStringLiteral("INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID, WRKENVU_SEX, WRKENVU_AGE_GE_40) "
                           "VALUES (%1, %2, %3, %4, %5)")
                .arg(++wrkU)
                .arg(node)
                .arg(usl)
                .arg(sex ? QStringLiteral("'%1'").arg(QString::fromUtf8(sex)) : QStringLiteral("NULL"))
                .arg(ge40));
  };
  for (int n = 101; n <= 103; ++n) {
    Exec(s, QStringLiteral("INSERT INTO WORKENV (WRKENV_ID, WRKENV_ID_PAR, ENVKND_ID, WRKENV_CD, WRKENV_CD_JOIN, "
                           "WRKENV_NAME, WRKENV_DT_BEG, WRKENV_LEV) VALUES (%1, 100, 0, '1.%2', '1.%2', 'Фактор %2', "
                           "'01.01.2020', 2)")
                .arg(n)
                .arg(n - 100));
    Exec(s, QStringLiteral("INSERT INTO WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES (1, %1)").arg(n));
  }
  envUsl(101, 41, nullptr, 0);
  envUsl(101, 42, nullptr, 0);
  envUsl(101, 1, nullptr, 0);
  envUsl(102, 43, nullptr, 0);
  envUsl(102, 44, "Ж", 1);
  envUsl(103, 45, nullptr, 0);
  envUsl(103, 46, "М", 0);
  envUsl(100, 47, nullptr, 0);
  for (int p = 1; p <= cases; ++p) {
    const bool woman = p % 2 == 0;
    Exec(s, QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (%1, '%2.06.%3')")
                .arg(p)
                .arg(1 + p % 28, 2, 10, QLatin1Char('0'))
                .arg(1960 + p % 40));
    Exec(s, QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                           "VALUES (%1, %1, 'Фамилия%1', 'Имя', '%2', '01.01.2000')")
                .arg(p)
                .arg(woman ? QStringLiteral("Ж") : QStringLiteral("М")));
    Exec(s, QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, RQST_ID, PRSSL_RQST_CALC, LPU_ID, FCTHRMSET_ID, "
                           "PRSSL_DT_CREATE, PRSSL_SCHM_VALID) VALUES (%1, %1, 1, 1, 1, 1, '01.03.2024', 0)")
                .arg(p));
    for (int kind = 1; kind <= 2; ++kind)
      Exec(s, QStringLiteral("INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (%1, %2)").arg(p).arg(kind));
  }
  // The estimate: items of the set of nodes 101..103, men and women under 40 and of 40 and over.
  int cnt = 0;
  for (int i = 1; i <= items; ++i) {
    Exec(s, QStringLiteral("INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID, RQSTI_REC_NMB, FCTHRMSET_ID) VALUES (%1, 2, %1, 1)")
                .arg(i));
    for (const char* sex : {"М", "Ж"})
      for (int ge40 = 0; ge40 <= 1; ++ge40) {
        ++cnt;
        Exec(s, QStringLiteral("INSERT INTO REQUESTITMCNT (RQSTIC_ID, RQSTI_ID, RQSTIC_SEX, RQSTIC_AGE_GE_40, RQSTIC_CNT) "
                               "VALUES (%1, %2, '%3', %4, %5)")
                    .arg(cnt)
                    .arg(i)
                    .arg(QString::fromUtf8(sex))
                    .arg(ge40)
                    .arg(1 + cnt % 5));
      }
  }
  w.Commit();
}

// The same rows in one statement: the template services whose age rule of
// the patient's sex holds his age at the year's end (adults without
// privileges, as these patients are), the services of the set's nodes and
// their parents that fit sex and age (or that a template service already
// brought: source 3), each priced at the latest price on the creation date.
const char* const cSetBased =
    "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC, PRSSLU_USL_PAY, PRSSLU_USL_SRCE, PRSSLU_PRICE) "
    "SELECT GEN_ID(GEN_PRSSLU_ID, 1), S.PRSSL_ID, S.USL_ID, 1, S.PAY, S.SRCE, "
    "(SELECT P.USLPR_PRICE FROM USLPRICE P WHERE (P.USL_CD = S.USL_ID) AND (P.TPP_CD = 3) AND (P.RGNTP_CD IS NULL) AND "
    "(P.LPU_ID = 1) AND (P.USLPR_DT = (SELECT MAX(P2.USLPR_DT) FROM USLPRICE P2 WHERE (P2.USL_CD = S.USL_ID) AND "
    "(P2.TPP_CD = 3) AND (P2.RGNTP_CD IS NULL) AND (P2.LPU_ID = 1) AND (P2.USLPR_DT <= S.DT)))) "
    "FROM (SELECT A.PRSSL_ID, A.USL_ID, MAX(A.DT) AS DT, COALESCE(MAX(A.TPAY), 1) AS PAY, "
    "CAST(CASE WHEN MAX(A.T) = 1 THEN 1 + 2 * MAX(A.W) ELSE 2 END AS SMALLINT) AS SRCE FROM ("
    "SELECT PrsSl.PRSSL_ID, T.USL_ID, CAST(PrsSl.PRSSL_DT_CREATE AS DATE) AS DT, T.TMPLMDEXM_IN_OSSID AS TPAY, 1 AS T, "
    "0 AS W, 1 AS FITS FROM PERSSLUCH PrsSl INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) "
    "LEFT OUTER JOIN GET_PERSHIST(PrsSl.PRS_CD, CURRENT_DATE) H ON (H.PRS_ID_OUT = PrsSl.PRS_CD) "
    "INNER JOIN PERSSLUCHMDEXMTP K ON (K.PRSSL_ID = PrsSl.PRSSL_ID) INNER JOIN TMPLMEDEXM T ON (T.MDEXMTP_ID = K.MDEXMTP_ID) "
    "INNER JOIN TMPLMEDEXMAGE TA ON (TA.TMPLMDEXM_ID = T.TMPLMDEXM_ID) AND (TA.TMPLMDEXMAGE_SEX = H.PRS_SEX) "
    "WHERE (PrsSl.RQST_ID = 1) AND (PrsSl.PRSSL_RQST_CALC = 1) AND (EXTRACT(YEAR FROM PrsSl.PRSSL_DT_CREATE) - "
    "EXTRACT(YEAR FROM Prs.PRS_DT_BITH) BETWEEN TA.TMPLMDEXMAGE_AGE_BEG AND TA.TMPLMDEXMAGE_AGE_END) "
    "UNION ALL "
    "SELECT PrsSl.PRSSL_ID, WU.USL_ID, CAST(PrsSl.PRSSL_DT_CREATE AS DATE), NULL, 0, 1, "
    "CASE WHEN (WU.WRKENVU_SEX IS NULL) OR ((WU.WRKENVU_SEX = H.PRS_SEX) AND ((COALESCE(WU.WRKENVU_AGE_GE_40, 0) <> 1) OR "
    "(CALCVISAGE(Prs.PRS_DT_BITH, CAST(PrsSl.PRSSL_DT_CREATE AS DATE)) > 39))) THEN 1 ELSE 0 END "
    "FROM PERSSLUCH PrsSl INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) "
    "LEFT OUTER JOIN GET_PERSHIST(PrsSl.PRS_CD, CURRENT_DATE) H ON (H.PRS_ID_OUT = PrsSl.PRS_CD) "
    "INNER JOIN WORKENVSETITM I ON ((I.WRKENVSET_ID = PrsSl.FCTHRMSET_ID) OR (I.WRKENVSET_ID = PrsSl.WRKKNDSET_ID)) "
    "INNER JOIN WORKENV E ON (E.WRKENV_ID = I.WRKENV_ID) "
    "INNER JOIN WORKENVUSL WU ON ((WU.WRKENV_ID = E.WRKENV_ID) OR (WU.WRKENV_ID = E.WRKENV_ID_PAR)) "
    "WHERE (PrsSl.RQST_ID = 1) AND (PrsSl.PRSSL_RQST_CALC = 1) AND (WU.USL_ID IS NOT NULL)"
    ") A GROUP BY A.PRSSL_ID, A.USL_ID HAVING (MAX(A.T) = 1) OR (MAX(A.FITS) = 1)) S";

// Every scheme row of request 1 as "case service exec pay source price", in order.
QStringList Rows(TIBDatabase& db) {
  TIBTransaction tr;
  tr.SetDefaultDatabase(&db);
  TIBSQL s;
  s.SetTransaction(&tr);
  tr.StartTransaction();
  s.SetSQL("SELECT U.PRSSL_ID, U.USL_ID, U.PRSSLU_USL_EXEC, U.PRSSLU_USL_PAY, U.PRSSLU_USL_SRCE, U.PRSSLU_PRICE "
           "FROM PERSSLUCHUSL U ORDER BY U.PRSSL_ID, U.USL_ID");
  QStringList rows;
  for (s.ExecQuery(); !s.Eof(); s.Next()) {
    QStringList r;
    for (int i = 0; i < 6; ++i) r << s.Fields(i).AsString();
    rows << r.join(QLatin1Char(' '));
  }
  s.Close();
  tr.Commit();
  return rows;
}

void Run(TIBDatabase& db, const QString& sql) {
  TBenchWrite w(db);
  Exec(w.S, sql);
  w.Commit();
}

double TimeLoop(TDtMdObj& d, bool& ok) {
  Run(*d.Database(), QStringLiteral("DELETE FROM PERSSLUCHUSL"));
  QElapsedTimer t;
  t.start();
  TDtMdRequestEdt dm(nullptr, &d);
  int id = -1;
  ok = dm.OpenRqst(1) && dm.CalcPrsSlSchemes() && dm.SaveRqst(id);
  return Ms(t);
}

double TimeSetBased(TIBDatabase& db) {
  Run(db, QStringLiteral("DELETE FROM PERSSLUCHUSL"));
  QElapsedTimer t;
  t.start();
  Run(db, QString::fromUtf8(cSetBased));
  return Ms(t);
}

double TimeEstimate(TDtMdObj& d, bool& ok, double& sum) {
  QElapsedTimer t;
  t.start();
  TDtMdRequestEdt dm(nullptr, &d);
  QStringList msgs;
  int id = -1;
  ok = dm.OpenRqst(2) && dm.CheckRqstItmSex(2, msgs) && dm.CalcRqstUsl(2, sum, msgs) && dm.SaveRqst(id);
  if (!msgs.isEmpty()) std::printf("  estimate: %s\n", qPrintable(msgs.join(QStringLiteral(" | "))));
  return Ms(t);
}

// The case editor's save of one changed column of a case, beside one bare
// UPDATE of the case row, in the same run: a (median) time each, and whether
// every save went through.
void TimeSavePrsSl(TDtMdObj& d, int cases, int rounds, double& save, double& bare, bool& ok) {
  std::vector<double> s, b;
  ok = true;
  for (int r = 0; r < rounds; ++r) {
    const int id = 1 + (r * 37) % cases;
    TDtMdPersSluchEdt dm(nullptr, &d);
    TIBQuery* q = dm.OpenPrsSl(id);
    if (!q) {
      ok = false;
      continue;
    }
    q->Edit();
    q->FieldByName(QStringLiteral("PRSSL_WORK_LENGTH"))->SetValue(5 + r);
    q->Post();
    QElapsedTimer t;
    t.start();
    QVariant saved;
    ok = dm.SavePrsSl(saved) && ok;
    s.push_back(Ms(t));
    t.restart();
    Run(*d.Database(), QStringLiteral("UPDATE PERSSLUCH SET PRSSL_WORK_LENGTH = %1 WHERE PRSSL_ID = %2").arg(6 + r).arg(id));
    b.push_back(Ms(t));
  }
  save = Median(s);
  bare = Median(b);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  const int rounds = BenchRounds(argc, argv, 2, 3);
  const int cases = argc > 3 ? std::max(1, std::atoi(argv[3])) : 500;
  const int items = argc > 4 ? std::max(1, std::atoi(argv[4])) : 200;
  Fill(bench.Db, cases, items);
  TDtMdObj d(nullptr, &bench.Db);
  gPrivVar = new TPrivVar();
  gPrivVar->UserName = QStringLiteral("SYSDBA");
  gPrivVar->DtWork = QDate(2024, 3, kCalcDay);
  gDtMdValidate = new TDtMdValidate(nullptr, &d);
  gDtMdLookup = new TDtMdLookup(nullptr, &d);
  GlbVarGet(&d);
  gGlbVar->LpuId = 1;
  std::vector<double> loop, direct, estim;
  bool same = true;
  for (int r = 0; r < rounds; ++r) {
    bool ok = false, estOk = false;
    double sum = 0;
    loop.push_back(TimeLoop(d, ok));
    const QStringList byLoop = Rows(bench.Db);
    direct.push_back(TimeSetBased(bench.Db));
    const QStringList bySet = Rows(bench.Db);
    estim.push_back(TimeEstimate(d, estOk, sum));
    same = same && byLoop == bySet;
    std::printf("round %d: scheme loop %.0f ms (%s, %lld rows), set-based insert %.1f ms (%lld rows, %s), "
                "estimate %.0f ms (%s, sum %.2f)\n",
                r + 1, loop.back(), ok ? "ok" : "FAILED", qint64(byLoop.size()), direct.back(), qint64(bySet.size()),
                byLoop == bySet ? "same rows" : "ROWS DIFFER", estim.back(), estOk ? "ok" : "FAILED", sum);
    if (byLoop != bySet)
      for (int i = 0; i < std::min(byLoop.size(), bySet.size()); ++i)
        if (byLoop[i] != bySet[i]) {
          std::printf("  first difference: loop '%s', set-based '%s'\n", qPrintable(byLoop[i]), qPrintable(bySet[i]));
          break;
        }
  }
  const double l = Median(loop), s = Median(direct), e = Median(estim);
  std::printf("bench_cases: %d cases, 2 kinds of %d template services, 3 working-condition nodes; %d items x 4 groups\n",
              cases, kTmplUsl, items);
  std::printf("  scheme loop (median)      %8.0f ms  (target: under 20000 ms)\n", l);
  std::printf("  set-based insert (median) %8.1f ms\n", s);
  std::printf("  ratio                     %8.1f x  (target: at most 15 x)\n", s > 0 ? l / s : 0.0);
  std::printf("  estimate (median)         %8.0f ms  (target: under 3000 ms)\n", e);
  std::printf("  rows %s\n", same ? "equal in every round" : "DIFFER");
  double save = 0, bare = 0;
  bool saved = false;
  TimeSavePrsSl(d, cases, std::max(rounds, 5), save, bare, saved);
  std::printf("  one UPDATE of the case row (median) %8.1f ms\n", bare);
  std::printf("  SavePrsSl, one column changed (median) %8.1f ms, %.2f x one UPDATE (%s; target: at most 1.2 x the ratio "
              "before only changed columns were written)\n",
              save, bare > 0 ? save / bare : 0.0, saved ? "saved" : "SAVE FAILED");
  GlbVarFree();
  delete gDtMdLookup;
  delete gDtMdValidate;
  delete gPrivVar;
  return same ? 0 : 2;
}
