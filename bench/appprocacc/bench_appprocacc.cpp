// Attaching the rows of a registry item of 100,000 rows (20,000 courses and
// 10,000 cases of three rows each, 10,000 single rows) to an account:
// one UPDATE per course and case against SetOssidRowsAcc, which updates a
// thousand courses or cases per statement. Both must attach the same rows.
// Usage: bench_appprocacc [reference script]
#include "AppProcAcc.h"
#include "DMObj.h"
#include "BenchDb.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

namespace {

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

void Fill(TDtMdObj& obj) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL q;
  q.SetTransaction(obj.IBTrWrite());
  q.SetParamCheck(false);
  BenchExec(q, "INSERT INTO USL (USL_CD, USLGRP_CD, USLTP_ID) VALUES (1, 1, 1)");
  BenchExec(q, "INSERT INTO USL (USL_CD, USLGRP_CD, USLTP_ID) VALUES (2, 2, 1)");
  // Rows 1..60000: courses of three rows; 60001..90000: cases of three rows;
  // the rest single rows. Every fifth row belongs to another service group,
  // every seventh is of a case that is not closed.
  BenchExec(q,
       "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100000) DO BEGIN "
       "INSERT INTO REESTR (VISMD_CD, OSSIDHDITM_ID, PRS_CD, PRSCS_CD, PRSSL_ID, PRSSL_CLOSED, TPP_CD, INSC_CD, RGN_CD, "
       "USL_ID_OSSID, OSSIDTP_CD, OSSIDACCTP_ID, USL_SM) VALUES (:I, 1, MOD(:I, 5000), "
       "IIF(:I <= 60000, (:I + 2) / 3, NULL), IIF(:I > 60000 AND :I <= 90000, (:I + 2) / 3, NULL), "
       "IIF(MOD(:I, 7) = 0, 0, 1), 1, 7, '72', IIF(MOD(:I, 5) = 0, 2, 1), 1, 1, 100); I = I + 1; END END");
  obj.IBTrWrite()->Commit();
}

// The same group as the procedure's, one UPDATE per course and case.
void PerKey(TIBQuery& sel, TIBSQL& upd) {
  const QString group =
      " AND (Ossid.TPP_CD = 1) AND (Ossid.OSSIDTP_CD = 1) AND (Ossid.USL_ID_OSSID + 0 IN (SELECT U3.USL_CD FROM USL U3 "
      "WHERE U3.PRGTP_ID IS NULL)) AND (Ossid.USL_ID_OSSID + 0 IN (SELECT U2.USL_CD FROM USL U2 WHERE U2.USLGRP_CD = 1)) "
      "AND (Ossid.PRSSLONC_ID IS NULL) AND (Ossid.OSSIDACCTP_ID = 1) AND (Ossid.CNTRCT_ID IS NULL) AND "
      "(Ossid.OSSIDACC_ID IS NULL)";
  for (const char* col : {"PRSCS_CD", "PRSSL_ID"}) {
    sel.SetSQL(QStringLiteral("SELECT DISTINCT Ossid.%1 FROM REESTR Ossid WHERE (Ossid.OSSIDHDITM_ID = 1) AND "
                              "(Ossid.%1 IS NOT NULL) AND (Ossid.PRSSL_CLOSED = 1)%2")
                   .arg(col, group));
    sel.Open();
    QStringList keys;
    for (; !sel.Eof(); sel.Next()) keys << sel.Field(0)->AsString();
    sel.Close();
    for (const QString& k : keys)
      BenchExec(upd, QStringLiteral("UPDATE REESTR Ossid SET Ossid.OSSIDACC_ID = 50 WHERE (Ossid.OSSIDHDITM_ID = 1) AND "
                               "(Ossid.%1 = %2) AND (Ossid.OSSIDACC_ID IS NULL)")
                    .arg(col, k));
  }
  BenchExec(upd, "UPDATE REESTR Ossid SET Ossid.OSSIDACC_ID = 50 WHERE (Ossid.OSSIDHDITM_ID = 1) AND (Ossid.PRSSL_CLOSED = 1)" +
                group);
}

// Count and a checksum of the attached rows.
QString Attached(TIBQuery& q) {
  q.SetSQL("SELECT COUNT(*), SUM(CAST(VISMD_CD AS BIGINT) * VISMD_CD) FROM REESTR WHERE OSSIDACC_ID = 50");
  q.Open();
  const QString s = q.Field(0)->AsString() + " rows, checksum " + q.Field(1)->AsString();
  q.Close();
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  TIBDatabase& db = bench.Db;
  TDtMdObj obj(nullptr, &db);
  Fill(obj);
  std::printf("registry item of 100000 rows (20000 courses, 10000 cases, 10000 single rows)\n");

  TIBQuery q;
  q.SetDatabase(&db);
  q.SetTransaction(obj.IBTrWrite());
  QElapsedTimer t;

  obj.IBTrWrite()->StartTransaction();
  TIBSQL upd;
  upd.SetTransaction(obj.IBTrWrite());
  t.start();
  PerKey(q, upd);
  const double perKeyMs = Ms(t);
  const QString perKeyRows = Attached(q);
  obj.IBTrWrite()->Rollback();
  std::printf("one UPDATE per course and case     %10.1f ms, %s\n", perKeyMs, qPrintable(perKeyRows));

  obj.IBTrWrite()->StartTransaction();
  QString err;
  t.restart();
  const bool ok = SetOssidRowsAcc(&q, obj.IBSQLWrite(), 1, err, 0, "-1", VarNull(), 1, VarNull(), 1, "-1", -1, 50, 1, 1);
  const double setMs = Ms(t);
  const QString setRows = Attached(q);
  obj.IBTrWrite()->Rollback();
  std::printf("SetOssidRowsAcc (1000 keys/UPDATE) %10.1f ms, %s%s\n", setMs, qPrintable(setRows),
              ok ? "" : qPrintable(" " + err));
  std::printf("same rows: %s\n", perKeyRows == setRows ? "yes" : "NO");
  return perKeyRows == setRows && ok ? 0 : 1;
}
