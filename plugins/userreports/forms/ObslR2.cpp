/*
 * Collects visits, completed cases and courses into TMP02 with three INSERT statements, commits
 * them, then reads them back grouped into clDSRep. The differing sources are brought to one row
 * shape first, so a single grouping query can sum them all. Once the result is loaded the scratch
 * rows are no longer needed and are deleted, and the error path deletes them as well. The elapsed
 * time is kept in PrepMs, which GetValue prints as "PrepTime".
 */
#include "ObslR2.h"

#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMObj.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "WriteScope.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {
// Runs sql with the period bound on the write transaction.
void obslExec(TDtMdObj* d, const QString& sql, const QDate& dtBeg, const QDate& dtEnd) {
  TIBSQL* s = d->IBSQLWrite();
  s->Close();
  s->SetSQL(sql);
  // The DELETE has no period parameters, so they are looked up only in a text that names them.
  if (sql.contains(QLatin1String(":DT_BEG"))) {
    s->ParamByName(QStringLiteral("DT_BEG")).SetAsVariant(dtBeg);
    s->ParamByName(QStringLiteral("DT_END")).SetAsVariant(dtEnd);
  }
  s->ExecQuery();
  s->Close();
}

// The connection's scratch rows deleted and committed (the table keeps
// each connection's rows apart).
void obslClear(TDtMdObj* d) {
  TWriteScope scope(d->IBTrWrite());
  // The null dates are never bound, since this text has no :DT_BEG.
  obslExec(d, QStringLiteral("DELETE FROM TMP02"), QDate(), QDate());
  scope.Commit();
}
}  // namespace

void TfrmObslR2::GetValue(const QString& name, QVariant& value) {
  TQrRepForm::GetValue(name, value);
  if (name == u"PrepTime") value = QrRepSpanText(PrepMs);
}

QStringList TfrmObslR2::InsertSql() {
  // The column list is shared, so each SELECT below must give its eight values in this order.
  // PRSCS_CD carries a number of visits here: 1 for a visit service, the distinct visits for a
  // case, NULL for a course, which SUM skips. A case with 4 visits thus adds 1 to the quantity and
  // 4 to the visits. The SELR_CD of the service picks the source, and as the values 1, 3 and 2 or
  // 5 do not overlap, no service is gathered by two statements.
  const QString cols = QStringLiteral(
      "INSERT INTO TMP02 (USER_NAME, PRS_CD, PRSDIR_CD, VIS_AGE, USL_CD, VISUSL_QTY, SIZE_NAME_SH, PRSCS_CD) ");
  return {
      cols + QStringLiteral("SELECT USER, VisMd.PRS_CD, VisUsl.PRSDIR_ID, CALCVISAGE(Prs.PRS_DT_BITH, VisMd.VIS_DT), "
                            "VisUsl.USL_CD, VisUsl.VISUSL_QTY, SzQt.SIZE_NAME_SH, 1 FROM VISITMED VisMd INNER JOIN "
                            "VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) INNER JOIN PERSON Prs ON (Prs.PRS_CD = "
                            "VisMd.PRS_CD) INNER JOIN USL U ON (U.USL_CD = VisUsl.USL_CD) LEFT OUTER JOIN SIZEQTTY SzQt "
                            "ON (SzQt.SIZE_ID = U.SIZE_ID_MAIN) WHERE ") +
          QrRepPeriodCond(QStringLiteral("VisMd.VIS_DT")) + QStringLiteral(" AND (U.SELR_CD = 1)"),
      cols + QStringLiteral("SELECT USER, PrsSl.PRS_CD, PrsSl.PRSDIR_CD, CALCVISAGE(Prs.PRS_DT_BITH, PrsSl.PRSSL_DT_BEG), "
                            "PrsSl.USL_CD, 1, SzQt.SIZE_NAME_SH, COUNT(DISTINCT VisUsl.VISMD_CD) FROM PERSSLUCH PrsSl "
                            "INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) INNER JOIN USL U ON (U.USL_CD = "
                            "PrsSl.USL_CD) LEFT OUTER JOIN SIZEQTTY SzQt ON (SzQt.SIZE_ID = U.SIZE_ID_MAIN) LEFT OUTER "
                            "JOIN VISITUSL VisUsl ON (VisUsl.PRSSL_ID = PrsSl.PRSSL_ID) WHERE ") +
          QrRepPeriodCond(QStringLiteral("PrsSl.PRSSL_DT_END")) +
          QStringLiteral(" AND (U.SELR_CD = 3) GROUP BY PrsSl.PRS_CD, PrsSl.PRSDIR_CD, Prs.PRS_DT_BITH, PrsSl.PRSSL_DT_BEG, "
                         "PrsSl.USL_CD, SzQt.SIZE_NAME_SH"),
      cols + QStringLiteral("SELECT USER, PrsCs.PRS_CD, PrsCs.PRSDIR_CD, CALCVISAGE(Prs.PRS_DT_BITH, PrsCs.PRSCS_DT_BEG), "
                            "PrsCs.USL_ID, 1, SzQt.SIZE_NAME_SH, NULL FROM PERSCURS PrsCs INNER JOIN PERSON Prs ON "
                            "(Prs.PRS_CD = PrsCs.PRS_CD) INNER JOIN USL U ON (U.USL_CD = PrsCs.USL_ID) LEFT OUTER JOIN "
                            "SIZEQTTY SzQt ON (SzQt.SIZE_ID = U.SIZE_ID_MAIN) WHERE ") +
          QrRepPeriodCond(QStringLiteral("PrsCs.PRSCS_DT_END")) + QStringLiteral(" AND (U.SELR_CD IN (2, 5))"),
  };
}

bool TfrmObslR2::PrepareData(const QDate& dtBeg, const QDate& dtEnd) {
  QElapsedTimer timer;
  timer.start();
  TWaitCursor cursor;
  TfrmIndic indic(nullptr);
  bool ok = false;
  try {
    // The five steps are the three inserts, the loaded result and the cleared table.
    indic.Start(5, QStringLiteral("Подготовка отчета..."));
    {
      TWriteScope scope(DtMdObj()->IBTrWrite(), TWriteScope::RefuseCallers);
      // Rows left from an earlier run would be added to the sums. Deleting them in the same scope
      // as the inserts lets one commit cover both.
      obslExec(DtMdObj(), QStringLiteral("DELETE FROM TMP02"), dtBeg, dtEnd);
      for (const QString& sql : InsertSql()) {
        obslExec(DtMdObj(), sql, dtBeg, dtEnd);
        indic.StepIt();
      }
      scope.Commit();
    }
    TIBQuery* q = Qry();
    q->Close();
    // Both age limits are inclusive, so adjoining categories must not share an age, or a row would
    // be summed in both. The outer joins keep rows without a referral or a matching category,
    // under an empty name. PRS_CNT is distinct within its own row only: a patient with two
    // services appears in both rows, so these counts do not add up to a number of patients.
    q->SetSQL(QStringLiteral(
        "SELECT T.SIZE_NAME_SH, Lpu.LPU_NAME, Ca.CTGAGE_NAME, U.USL_CD_JOIN, U.USL_NAME, "
        "CAST(SUM(T.VISUSL_QTY) AS NUMERIC(18, 2)) AS USL_CNT, COUNT(DISTINCT T.PRS_CD) AS PRS_CNT, "
        "CAST(SUM(T.PRSCS_CD) AS INTEGER) AS VISMD_CNT FROM TMP02 T "
        "LEFT OUTER JOIN PERSDIR Dir ON (Dir.PRSDIR_CD = T.PRSDIR_CD) LEFT OUTER JOIN LPU Lpu ON (Lpu.LPU_ID = Dir.LPU_ID) "
        "LEFT OUTER JOIN CATEGAGE Ca ON ((Ca.CTGAGE_MORE_EQ <= T.VIS_AGE) AND (T.VIS_AGE <= Ca.CTGAGE_LESS_EQ)) "
        "LEFT OUTER JOIN USL U ON (U.USL_CD = T.USL_CD) GROUP BY 1, 2, 3, 4, 5 ORDER BY 1, 2, 3, 4, 5"));
    q->Open();
    BrindleLoadTable(*clDSRep, q);
    indic.StepIt();
    // clDSRep holds its own copy of the result by now, so the source rows can go.
    obslClear(DtMdObj());
    indic.StepIt();
    clDSRep->First();
    ok = true;
  } catch (const std::exception& e) {
    // Whatever was written is rolled back or, once committed, deleted.
    try {
      // A second error during the clean-up is swallowed, so that the first one is what Failed
      // reports.
      obslClear(DtMdObj());
    } catch (const std::exception&) {
    }
    ok = Failed(e);
  }
  // Set after the try, so a failed preparation records its time too.
  PrepMs = timer.elapsed();
  return ok;
}
