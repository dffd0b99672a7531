/*
 * Runs three grouped statements over one period (services outside a case, courses, cases) and
 * stacks their rows in clDSRep under one set of column names. The first result becomes the table
 * and the other two are appended to it, so the three select lists must agree in names and types.
 * Payment names are read into a hash beforehand and written into the finished rows, which are then
 * sorted by an index. The time spent stays in PrepMs, from which GetValue answers the template.
 */
#include "VisCntTerrR1.h"

#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "VarUtils.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>

// The base answers first, so for PrepTime the text set here replaces whatever it gave.
void TfrmVisCntTerrR1::GetValue(const QString& name, QVariant& value) {
  TQrRepForm::GetValue(name, value);
  if (name == u"PrepTime") value = QrRepSpanText(PrepMs);
}

bool TfrmVisCntTerrR1::PrepareData(const QDate& dtBeg, const QDate& dtEnd) {
  QElapsedTimer timer;
  timer.start();
  TWaitCursor cursor;
  TfrmIndic indic(nullptr);
  bool ok = false;
  try {
    indic.Start(6, QStringLiteral("Подготовка отчета..."));
    QHash<QString, QString> tppNames;
    BrindleEach(Qry2(), QStringLiteral("SELECT TPP_CD, TPP_NAME FROM TYPEPAY"), nullptr,
                [&](TIBQuery* r) { tppNames.insert(BrindleText(r, "TPP_CD"), BrindleText(r, "TPP_NAME")); });
    indic.StepIt();
    // %1 is the alias that holds PRS_CD and %2 the service column. PERSON is inner joined, so a
    // record without a person drops out, while a missing address or service only leaves its
    // columns null.
    const QString town = QStringLiteral(
        " INNER JOIN PERSON Prs ON (Prs.PRS_CD = %1.PRS_CD) LEFT OUTER JOIN NASTPADDR Na ON (Na.ADDR_ID = Prs.ADDR_ID_REG) "
        "LEFT OUTER JOIN USL U ON (U.USL_CD = %2)");
    // These seven columns are the ones GROUP BY 1 to 7 names by position. Adding or moving one
    // means changing that list in all three statements.
    const QString cols = QStringLiteral(
        "%1 AS USL_CD, %2 AS TPP_CD, CAST(NULL AS SMALLINT) AS RGNTP_CD, U.USL_NAME_JOIN, U.USL_CD_JOIN, Na.NASTP_TOWN, "
        "CAST(NULL AS VARCHAR(16)) AS SIZE_NAME_SH, ");
    const QString tail = QStringLiteral(", CAST(NULL AS VARCHAR(128)) AS C_TPP_NAME, CAST(NULL AS VARCHAR(32)) AS "
                                        "C_RGNTP_NAME");
    // A distinct PRS_CD with the day counts a patient once a day: two visits on Monday and one on
    // Tuesday give 2. Courses add up PRSCS_DAY_CNT in that column instead. PRSSL_ID IS NULL keeps
    // the services of a case out of the first statement, because the third counts them, and by the
    // end date of the case rather than the visit date. A count that a source does not have is a
    // typed NULL, which keeps the columns alike.
    const QString sql[3] = {
        QStringLiteral("SELECT ") + cols.arg(QStringLiteral("VisUsl.USL_CD"), QStringLiteral("VisUsl.TPP_CD")) +
            QStringLiteral("COUNT(DISTINCT VisMd.PRS_CD) AS CNT_PRS_CD, COUNT(DISTINCT VisMd.PRS_CD || '/' || "
                           "CAST(VisMd.VIS_DT AS DATE)) AS CNT_VIS_DT, CAST(NULL AS INTEGER) AS CNT_PRSSL_ID, "
                           "COUNT(DISTINCT VisMd.VISMD_CD) AS CNT_VISMD_CD, CAST(NULL AS INTEGER) AS CNT_PRSCS_CD, "
                           "CAST(SUM(VisUsl.VISUSL_QTY) AS NUMERIC(18, 2)) AS SM_VISUSL_QTY") +
            tail +
            QStringLiteral(" FROM VISITMED VisMd INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD)") +
            town.arg(QStringLiteral("VisMd"), QStringLiteral("VisUsl.USL_CD")) + QStringLiteral(" WHERE ") +
            QrRepPeriodCond(QStringLiteral("VisMd.VIS_DT")) +
            QStringLiteral(" AND (VisUsl.PRSSL_ID IS NULL) GROUP BY 1, 2, 3, 4, 5, 6, 7"),
        QStringLiteral("SELECT ") + cols.arg(QStringLiteral("PrsCs.USL_ID"), QStringLiteral("PrsCs.TPP_CD")) +
            QStringLiteral("COUNT(DISTINCT PrsCs.PRS_CD) AS CNT_PRS_CD, CAST(SUM(PrsCs.PRSCS_DAY_CNT) AS INTEGER) AS "
                           "CNT_VIS_DT, CAST(NULL AS INTEGER) AS CNT_PRSSL_ID, CAST(NULL AS INTEGER) AS CNT_VISMD_CD, "
                           "COUNT(DISTINCT PrsCs.PRSCS_CD) AS CNT_PRSCS_CD, CAST(NULL AS NUMERIC(18, 2)) AS "
                           "SM_VISUSL_QTY") +
            tail + QStringLiteral(" FROM PERSCURS PrsCs") + town.arg(QStringLiteral("PrsCs"), QStringLiteral("PrsCs.USL_ID")) +
            QStringLiteral(" WHERE ") + QrRepPeriodCond(QStringLiteral("PrsCs.PRSCS_DT_END")) +
            QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7"),
        QStringLiteral("SELECT ") + cols.arg(QStringLiteral("PrsSl.USL_CD"), QStringLiteral("PrsSl.TPP_CD")) +
            QStringLiteral("COUNT(DISTINCT PrsSl.PRS_CD) AS CNT_PRS_CD, COUNT(DISTINCT PrsSl.PRS_CD || '/' || "
                           "CAST(VisMd.VIS_DT AS DATE)) AS CNT_VIS_DT, COUNT(DISTINCT PrsSl.PRSSL_ID) AS CNT_PRSSL_ID, "
                           "COUNT(DISTINCT VisMd.VISMD_CD) AS CNT_VISMD_CD, CAST(NULL AS INTEGER) AS CNT_PRSCS_CD, "
                           "CAST(SUM(VisUsl.VISUSL_QTY) AS NUMERIC(18, 2)) AS SM_VISUSL_QTY") +
            tail +
            QStringLiteral(" FROM PERSSLUCH PrsSl INNER JOIN VISITUSL VisUsl ON (VisUsl.PRSSL_ID = PrsSl.PRSSL_ID) "
                           "INNER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = VisUsl.VISMD_CD)") +
            town.arg(QStringLiteral("PrsSl"), QStringLiteral("PrsSl.USL_CD")) + QStringLiteral(" WHERE ") +
            QrRepPeriodCond(QStringLiteral("PrsSl.PRSSL_DT_END")) + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7"),
    };
    TIBQuery* q = Qry();
    for (int i = 0; i < 3; ++i) {
      q->Close();
      q->SetSQL(sql[i]);
      // The period parameters belong to the statement text, so they are bound after SetSQL and
      // before Open.
      QrRepBindPeriod(q, dtBeg, dtEnd);
      q->Open();
      if (i == 0) {
        // Just the first result is loaded as the table; the courses and cases go below it row by
        // row.
        BrindleLoadTable(*clDSRep, q);
      } else {
        for (; !q->Eof(); q->Next()) BrindleAppendRow(*clDSRep, q);
        q->Close();
      }
      indic.StepIt();
    }
    // The payment names, "Значение неопределено" for a kind not in the book.
    const QString undefined = QStringLiteral("Значение неопределено");
    for (clDSRep->First(); !clDSRep->Eof(); clDSRep->Next()) {
      clDSRep->Edit();
      // A payment code missing from the hash gets the fallback text. The region type name gets it
      // in every row, since RGNTP_CD is NULL in all three statements.
      BrindleSet(*clDSRep, "C_TPP_NAME", tppNames.value(BrindleText(clDSRep.get(), "TPP_CD"), undefined));
      BrindleSet(*clDSRep, "C_RGNTP_NAME", undefined);
      clDSRep->Post();
    }
    // Until here the rows stand statement by statement. The index brings visits, courses and cases
    // of one joined service code together, then splits them by town and payment kind.
    clDSRep->SetIndexFieldNames(QStringLiteral("USL_CD_JOIN;RGNTP_CD;NASTP_TOWN;TPP_CD"));
    clDSRep->First();
    indic.StepIt();
    ok = true;
  } catch (const std::exception& e) {
    ok = Failed(e);
  }
  // Reached after a failure too, so PrepMs is set on both outcomes, but only once the preparation
  // is over.
  PrepMs = timer.elapsed();
  return ok;
}
