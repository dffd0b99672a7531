/*
 * Builds one table out of three sources, visits outside cases, courses and completed cases, by
 * running one generated statement for each and appending the results. SourceSql keeps the column
 * list identical across the sources, with typed NULLs where a source has no value, and PrepareData
 * relies on that when it appends. Names of payment kinds, units and outcomes are read into hashes
 * beforehand and written into the rows in a final pass. An index on clDSRep then brings the rows
 * of the three sources into one order.
 */
#include "UslLstR1.h"

#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMLookup.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "VarUtils.h"

#include <QApplication>
#include <QHash>

// src indexes each of the arrays below without a check, so it must be 0, 1 or 2, and a new source
// needs an entry in every one of them.
QString TfrmUslLstR1::SourceSql(int src, bool showMedSpc, bool showEmergency, bool registeredOnly) {
  // Per source: the row alias, its payment, service, staff set, form of
  // help, outcome and the joins and conditions that make it.
  const char* const tpp[] = {"VisUsl.TPP_CD", "PrsCs.TPP_CD", "PrsSl.TPP_CD"};
  // A case takes its staff from its visits, so with specialities shown it can be counted in
  // several rows.
  const char* const set[] = {"VisMd.MDPRSSET_ID", "PrsCs.MDPRSSET_ID", "VisMd.MDPRSSET_ID"};
  // Cases have no form of help of their own; the null entry is tested before it is used as text.
  const char* const form[] = {"VisMd.MDHLPFRM_ID", "PrsCs.MDHLPFRM_ID", nullptr};
  const char* const item[] = {"VisUsl.OSSIDHDITM_ID", "PrsCs.OSSIDHDITM_ID", "PrsSl.OSSIDHDITM_ID"};
  const char* const from[] = {
      "FROM VISITMED VisMd INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) INNER JOIN USL U ON "
      "(U.USL_CD = VisUsl.USL_CD) LEFT OUTER JOIN GET_PRS_POLICY_ONE(VisMd.PRS_CD, VisUsl.TPP_CD, VisMd.VIS_DT) Plc ON (1 = 1)",
      "FROM PERSCURS PrsCs INNER JOIN USL U ON (U.USL_CD = PrsCs.USL_ID) LEFT OUTER JOIN GET_PRS_POLICY_ONE(PrsCs.PRS_CD, "
      "PrsCs.TPP_CD, PrsCs.PRSCS_DT_BEG) Plc ON (1 = 1)",
      "FROM PERSSLUCH PrsSl INNER JOIN VISITUSL VisUsl ON (VisUsl.PRSSL_ID = PrsSl.PRSSL_ID) INNER JOIN VISITMED VisMd ON "
      "(VisMd.VISMD_CD = VisUsl.VISMD_CD) INNER JOIN USL U ON (U.USL_CD = PrsSl.USL_CD) LEFT OUTER JOIN "
      "GET_PRS_POLICY_ONE(PrsSl.PRS_CD, PrsSl.TPP_CD, PrsSl.PRSSL_DT_BEG) Plc ON (1 = 1)"};
  // A visit belongs to the period by its date, a course or case by its end.
  const char* const period[] = {"VisMd.VIS_DT", "PrsCs.PRSCS_DT_END", "PrsSl.PRSSL_DT_END"};
  // A switched-off column stays in place as NULL. That keeps the positions used by GROUP BY valid,
  // and the rows simply fall into one group for it.
  const QString spc = showMedSpc ? QStringLiteral("Spc.MDSPC_CD_V021") : QStringLiteral("CAST(NULL AS SMALLINT)");
  const QString hlp = showEmergency && form[src] ? QLatin1String(form[src]) : QStringLiteral("CAST(NULL AS SMALLINT)");
  // These seven columns are the grouping key, named by position in the GROUP BY at the end, so a
  // column added among them shifts that list.
  QString cols = QStringLiteral("SELECT %1 AS TPP_CD, U.USL_CD_JOIN, %2 AS MDSPC_CD_V021, %3 AS ISHDZAB_ID, "
                                "U.USL_NAME_JOIN, Plc.RGNTP_CD, %4 AS MDHLPFRM_ID, ")
                     .arg(QLatin1String(tpp[src]), spc,
                          src == 1 ? QStringLiteral("PrsCs.ISHDZAB_ID") : QStringLiteral("CAST(NULL AS SMALLINT)"), hlp);
  // NULL in a count means that the source has no such thing, as distinct from zero. PrepareData
  // uses this to tell case rows by CNT_PRSSL_ID. The quantity is count times amount: 2 entries of
  // 1.5 add 3.00.
  if (src == 0)
    cols += QStringLiteral("COUNT(DISTINCT VisMd.PRS_CD) AS CNT_PRS_CD, CAST(NULL AS INTEGER) AS CNT_PRSSL_ID, "
                           "COUNT(DISTINCT VisMd.VISMD_CD) AS CNT_VISMD_CD, CAST(NULL AS INTEGER) AS CNT_PRSCS_CD, "
                           "CAST(SUM(VisUsl.VISUSL_CNT * VisUsl.VISUSL_QTY) AS NUMERIC(18, 2)) AS SM_VISUSL_QTY");
  // For courses the quantity is the sum of their days.
  if (src == 1)
    cols += QStringLiteral("COUNT(DISTINCT PrsCs.PRS_CD) AS CNT_PRS_CD, CAST(NULL AS INTEGER) AS CNT_PRSSL_ID, "
                           "CAST(NULL AS INTEGER) AS CNT_VISMD_CD, COUNT(DISTINCT PrsCs.PRSCS_CD) AS CNT_PRSCS_CD, "
                           "CAST(SUM(PrsCs.PRSCS_DAY_CNT) AS NUMERIC(18, 2)) AS SM_VISUSL_QTY");
  if (src == 2)
    cols += QStringLiteral("COUNT(DISTINCT PrsSl.PRS_CD) AS CNT_PRS_CD, COUNT(DISTINCT PrsSl.PRSSL_ID) AS CNT_PRSSL_ID, "
                           "COUNT(DISTINCT VisMd.VISMD_CD) AS CNT_VISMD_CD, CAST(NULL AS INTEGER) AS CNT_PRSCS_CD, "
                           "CAST(SUM(VisUsl.VISUSL_CNT * VisUsl.VISUSL_QTY) AS NUMERIC(18, 2)) AS SM_VISUSL_QTY");
  // Empty columns for the names that PrepareData looks up. The closing blank is needed, as the
  // next piece starts directly with FROM.
  cols += QStringLiteral(", CAST(NULL AS VARCHAR(8)) AS C_TPHLP_KIND, CAST(NULL AS VARCHAR(128)) AS C_TPP_NAME, "
                         "CAST(NULL AS VARCHAR(16)) AS C_SIZE_NAME_SH, CAST(NULL AS VARCHAR(32)) AS C_RGNTP_NAME, "
                         "CAST(NULL AS VARCHAR(64)) AS C_ISHDZAB_NAME ");
  // A staff set with specialities 10, 10 and 20 joins as two rows. The outer join keeps a set that
  // has none.
  QString sql = cols + QLatin1String(from[src]);
  // The distinct specialities of the staff set, so that each row counts
  // once per speciality.
  if (showMedSpc)
    sql += QStringLiteral(" LEFT OUTER JOIN (SELECT DISTINCT Mpi.MDPRSSET_ID, Ms.MDSPC_CD_V021 FROM MEDPERSSETITM Mpi "
                          "INNER JOIN DOCTSPEC Dsp ON (Dsp.DOCTSPC_ID = Mpi.DOCTSPC_ID) INNER JOIN MEDSPEC Ms ON "
                          "(Ms.MDSPC_ID = Dsp.MDSPC_ID)) Spc ON (Spc.MDPRSSET_ID = %1)")
               .arg(QLatin1String(set[src]));
  sql += QStringLiteral(" WHERE ") + QrRepPeriodCond(QLatin1String(period[src]));
  // Visits tied to a case are left to source 2; otherwise a completed case's visits would be
  // counted in both.
  if (src == 0) sql += QStringLiteral(" AND (VisUsl.PRSSL_ID IS NULL)");
  // The closing mark may stand on a single visit. With three visits and the mark on the last, a
  // plain condition on the joined VisUsl would count one visit, while EXISTS keeps all three.
  if (src == 2)
    sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM VISITUSL VisUslCl WHERE (VisUslCl.PRSSL_ID = PrsSl.PRSSL_ID) AND "
                          "(VisUslCl.PRSSL_CLOSED = 1))");
  if (registeredOnly) sql += QStringLiteral(" AND (%1 IS NOT NULL)").arg(QLatin1String(item[src]));
  return sql + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7");
}

bool TfrmUslLstR1::PrepareData(bool showMedSpc, bool showEmergency, const QDate& dtBeg, const QDate& dtEnd,
                               bool registeredOnly) {
  // The destructor restores the cursor on every way out, including the failure return.
  struct TCursor {
    TCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~TCursor() { QApplication::restoreOverrideCursor(); }
  } cursor;
  TfrmIndic indic(nullptr);
  try {
    // Seven steps: three look-ups, three sources and the completed table.
    indic.Start(7, QStringLiteral("Подготовка отчета..."));
    // The look-ups: payment names, units of the services, outcomes.
    QHash<QString, QString> tpp, sizes, outcomes;
    // Keys are held as text, so codes from the rows are compared in their text form. The look-ups
    // run on the second query, leaving the first to the sources.
    const auto fill = [&](const QString& sql, QHash<QString, QString>& to) {
      BrindleEach(Qry2(), sql, nullptr, [&](TIBQuery* r) { to.insert(BrindleText(r, "K"), BrindleText(r, "V")); });
      indic.StepIt();
    };
    fill(QStringLiteral("SELECT TPP_CD AS K, TPP_NAME AS V FROM TYPEPAY"), tpp);
    // Services can share a joined code; MAX with GROUP BY leaves one unit for each key.
    fill(QStringLiteral("SELECT U.USL_CD_JOIN AS K, MAX(SzQt.SIZE_NAME_SH) AS V FROM USL U LEFT OUTER JOIN SIZEQTTY SzQt "
                        "ON (SzQt.SIZE_ID = U.SIZE_ID_MAIN) GROUP BY U.USL_CD_JOIN"),
         sizes);
    fill(QStringLiteral("SELECT ISHDZAB_ID AS K, ISHDZAB_NAME AS V FROM ISHODZAB"), outcomes);
    TIBQuery* q = Qry();
    for (int src = 0; src < 3; ++src) {
      q->Close();
      q->SetSQL(SourceSql(src, showMedSpc, showEmergency, registeredOnly));
      QrRepBindPeriod(q, dtBeg, dtEnd);
      q->Open();
      // The first source creates the table and its columns, so it must come before the other two,
      // which only append rows.
      if (src == 0) {
        BrindleLoadTable(*clDSRep, q);
      } else {
        for (; !q->Eof(); q->Next()) BrindleAppendRow(*clDSRep, q);
        q->Close();
      }
      indic.StepIt();
    }
    static const char* const kinds[] = {"Экстр", "Неотл"};
    for (clDSRep->First(); !clDSRep->Eof(); clDSRep->Next()) {
      clDSRep->Edit();
      const QVariant tppCd = clDSRep->FieldValue(QStringLiteral("TPP_CD"));
      // A code without a name in the look-up leaves the column NULL.
      if (!VarIsClear(tppCd) && tpp.contains(VarToStr(tppCd))) BrindleSet(*clDSRep, "C_TPP_NAME", tpp.value(VarToStr(tppCd)));
      const QVariant rgnTp = clDSRep->FieldValue(QStringLiteral("RGNTP_CD"));
      QString rgnTpName;
      // Without the look-up module the name stays empty, and NULL is written.
      if (!VarIsClear(rgnTp) && gDtMdLookup) gDtMdLookup->GetRgnTpName(rgnTp, rgnTpName);
      BrindleSet(*clDSRep, "C_RGNTP_NAME", rgnTpName.isEmpty() ? QVariant() : QVariant(rgnTpName));
      const QString usl = BrindleText(clDSRep.get(), "USL_CD_JOIN");
      if (sizes.contains(usl)) BrindleSet(*clDSRep, "C_SIZE_NAME_SH", sizes.value(usl));
      const QString outcome = BrindleText(clDSRep.get(), "ISHDZAB_ID");
      if (outcomes.contains(outcome)) BrindleSet(*clDSRep, "C_ISHDZAB_NAME", outcomes.value(outcome));
      // The form of help of the visit and course rows when asked for.
      const int form = VarToIntDef(clDSRep->FieldValue(QStringLiteral("MDHLPFRM_ID")), 0);
      // COUNT gives a number in every case row, while the visit and course statements select NULL
      // here.
      const bool caseRow = !VarIsClear(clDSRep->FieldValue(QStringLiteral("CNT_PRSSL_ID")));
      // Forms 1 and 2 pick kinds[0] and kinds[1]; any other value, including NULL read as 0, gets
      // the third text.
      if (showEmergency && !caseRow)
        BrindleSet(*clDSRep, "C_TPHLP_KIND", form == 1 || form == 2 ? QString::fromUtf8(kinds[form - 1]) : QStringLiteral("План"));
      clDSRep->Post();
    }
    // Rows stand source by source until now; the index brings those of the same service and
    // payment together.
    clDSRep->SetIndexFieldNames(QStringLiteral("USL_CD_JOIN;TPP_CD;MDSPC_CD_V021;ISHDZAB_ID"));
    clDSRep->First();
    indic.StepIt();
    return true;
  } catch (const std::exception& e) {
    return Failed(e);
  }
}
