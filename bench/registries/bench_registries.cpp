// The registry data module on a registry item of 100,000 rows laid out as in
// bench_appprocacc (20,000 courses and 10,000 cases of three rows each,
// 10,000 single rows; every fifth row of another service, every eleventh
// without insurer, every seventh of an open case), with a visit service, a
// case or a course of the item for each of them: the periods, the groups and
// the accounts opened (target under 1 s each); every group attached to one
// account and detached again; and the period deleted against the same
// DELETE and UPDATE statements run directly on a second, equal period whose
// one item is known (target: at most twice their time).
// Usage: bench_registries [reference script]
#include "BenchDb.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMReestr.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

namespace {

constexpr int cRows = 100000;

double Ms(const std::function<void()>& work) {
  QElapsedTimer t;
  t.start();
  work();
  return t.nsecsElapsed() / 1e6;
}

// One period of one item with its rows and the records that point at the item.
void FillPeriod(TIBSQL& q, int item, int hd) {
  BenchExec(q, QStringLiteral("INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, TPP_CD, OSSIDHDITM_LEV, "
                         "OSSIDHDITM_SM) VALUES (%1, %2, 1, 1, 0, 0)")
              .arg(item)
              .arg(hd));
  const int base = item * 1000000;  // keys of the period's visits, cases and courses
  BenchExec(q, QStringLiteral(
              "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
              "INSERT INTO REESTR (VISMD_CD, OSSIDHD_ID, OSSIDHDITM_ID, PRS_CD, PRSCS_CD, PRSSL_ID, PRSSL_CLOSED, "
              "TPP_CD, INSC_CD, RGN_CD, USL_ID_OSSID, OSSIDTP_CD, OSSIDACCTP_ID, USL_SM, VISUSL_QTY, USLPR_PRICE, "
              "PRSCS_PRICE) VALUES (:I, %2, %3, MOD(:I, 5000), IIF(:I <= 60000, %4 + (:I + 2) / 3, NULL), "
              "IIF(:I > 60000 AND :I <= 90000, %4 + (:I + 2) / 3, NULL), IIF(MOD(:I, 7) = 0, 0, 1), 1, "
              "IIF(MOD(:I, 11) = 0, NULL, 7), '72', IIF(MOD(:I, 5) = 0, 2, 1), 1, 0, 100, 1, 100, 0); "
              "IF (:I <= 60000 AND MOD(:I, 3) = 0) THEN INSERT INTO PERSCURS (PRSCS_CD, OSSIDHDITM_ID) "
              "VALUES (%4 + :I / 3, %3); "
              "IF (:I > 60000 AND :I <= 90000 AND MOD(:I, 3) = 0) THEN INSERT INTO PERSSLUCH (PRSSL_ID, OSSIDHDITM_ID) "
              "VALUES (%4 + :I / 3, %3); "
              "IF (:I > 90000) THEN INSERT INTO VISITUSL (VISUSL_ID, OSSIDHDITM_ID) VALUES (%4 + :I, %3); "
              "I = I + 1; END END")
              .arg(cRows)
              .arg(hd)
              .arg(item)
              .arg(base));
}

void Fill(TDtMdObj& obj) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL q;
  q.SetTransaction(obj.IBTrWrite());
  q.SetParamCheck(false);
  BenchExec(q, "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME) VALUES (1, '720001', 'Поликлиника')");
  BenchExec(q, "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')");
  BenchExec(q, "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (7, '72001', 'СМО')");
  BenchExec(q, "INSERT INTO USL (USL_CD, USLGRP_CD, USLTP_ID) VALUES (1, 1, 1)");
  BenchExec(q, "INSERT INTO USL (USL_CD, USLGRP_CD, USLTP_ID) VALUES (2, 2, 1)");
  BenchExec(q, "INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDHDITM_ID, OSSIDACCTP_ID, OSSIDACC_NMB) VALUES (50, 1, 0, '1')");
  FillPeriod(q, 1, 202403);
  FillPeriod(q, 2, 202404);
  obj.IBTrWrite()->Commit();
}

int Count(TDtMdObj& obj, const QString& sql) {
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(obj.IBTrRead());
  q.SetSQL(sql);
  q.ExecQuery();
  const int n = q.Fields(0).AsInteger();
  q.Close();
  return n;
}

bool Report(const char* what, double ms, double limitMs) {
  const bool ok = ms <= limitMs;
  std::printf("%-46s %10.1f ms%s\n", what, ms, ok ? "" : "  (over the target)");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  TDtMdObj obj(nullptr, &bench.Db);
  Fill(obj);
  gDtMdLookup = new TDtMdLookup(nullptr, &obj);
  std::printf("two registry periods of %d rows each (20000 courses, 10000 cases, 10000 single rows)\n", cRows);

  bool ok = true;
  TDtMdReestr dm(nullptr, &obj);
  dm.PrepareQueries();
  QString err;
  ok &= Report("OpenOssidHd (periods, items, sums)", Ms([&] { dm.OpenOssidHd(1); }), 1000);
  dm.IBqryOssidHd()->Locate("OSSIDHD_ID", 202403);
  ok &= Report("OpenOssidItm (unassigned groups)", Ms([&] { dm.OpenOssidItm(1, VarNull(), err); }), 1000);
  ok &= Report("OpenOssidAcc (accounts and their groups)", Ms([&] { dm.OpenOssidAcc(1, VarNull(), err); }), 1000);
  const int groups = dm.IBqryOssidItm()->RecordCount();

  std::vector<TBookmark> all;
  for (dm.IBqryOssidItm()->First(); !dm.IBqryOssidItm()->Eof(); dm.IBqryOssidItm()->Next())
    all.push_back(dm.IBqryOssidItm()->GetBookmark());
  const double attachMs = Ms([&] { dm.SetOssidRowsAccSel(all, dm.IBqryOssidItm(), 50); });
  const int attached = Count(obj, "SELECT COUNT(*) FROM REESTR WHERE OSSIDACC_ID = 50");
  std::vector<TBookmark> inAcc;
  for (dm.IBqryOssidItmAcc()->First(); !dm.IBqryOssidItmAcc()->Eof(); dm.IBqryOssidItmAcc()->Next())
    inAcc.push_back(dm.IBqryOssidItmAcc()->GetBookmark());
  const double detachMs = Ms([&] { dm.SetOssidRowsAccSel(inAcc, dm.IBqryOssidItmAcc(), VarNull()); });
  const int left = Count(obj, "SELECT COUNT(*) FROM REESTR WHERE OSSIDACC_ID = 50");
  std::printf("%-46s %10.1f ms, %d groups, %d rows\n", "SetOssidRowsAccSel: attach every group", attachMs, groups,
              attached);
  std::printf("%-46s %10.1f ms, %d rows left\n", "SetOssidRowsAccSel: detach them again", detachMs, left);
  const int closedRows = Count(obj, "SELECT COUNT(*) FROM REESTR WHERE OSSIDHDITM_ID = 1 AND PRSSL_CLOSED = 1");
  ok &= attached == closedRows && left == 0;

  // The same statements run directly on the second period.
  const double directMs = Ms([&] {
    obj.IBTrWrite()->StartTransaction();
    TIBSQL q;
    q.SetTransaction(obj.IBTrWrite());
    BenchExec(q, "DELETE FROM REESTR WHERE OSSIDHD_ID = 202404");
    for (const char* t : {"VISITUSL", "PERSSLUCH", "PERSCURS"})
      BenchExec(q, QStringLiteral("UPDATE %1 SET OSSIDHDITM_ID = NULL WHERE OSSIDHDITM_ID = 2").arg(QLatin1String(t)));
    BenchExec(q, "DELETE FROM OSSIDHDITM WHERE OSSIDHD_ID = 202404");
    obj.IBTrWrite()->Commit();
  });
  const double deleteMs = Ms([&] { dm.DeleteOssidHd(202403); });
  const double ratio = deleteMs / directMs;
  std::printf("%-46s %10.1f ms\n", "direct DELETE and UPDATE statements", directMs);
  std::printf("%-46s %10.1f ms, ratio %.2f%s\n", "DeleteOssidHd", deleteMs, ratio,
              ratio <= 2.0 ? "" : "  (over the target)");
  const int remaining = Count(obj, "SELECT COUNT(*) FROM REESTR") +
                        Count(obj, "SELECT COUNT(*) FROM PERSCURS WHERE OSSIDHDITM_ID IS NOT NULL") +
                        Count(obj, "SELECT COUNT(*) FROM PERSSLUCH WHERE OSSIDHDITM_ID IS NOT NULL") +
                        Count(obj, "SELECT COUNT(*) FROM VISITUSL WHERE OSSIDHDITM_ID IS NOT NULL");
  std::printf("rows and marks left after both deletions: %d\n", remaining);
  ok &= ratio <= 2.0 && remaining == 0;
  dm.CloseAll();
  dm.UnprepareQueries();
  delete gDtMdLookup;
  gDtMdLookup = nullptr;
  return ok ? 0 : 1;
}
