/*
 * Runs one query that gives a row for each visit service of a case, loads it into clDSRep, then
 * completes the rows in a single pass. The columns selected as typed NULLs give the table its
 * fields for the number, the patient text and the closed mark, which the pass writes. The
 * numbering compares each row with the one before, so it depends on the ORDER BY of the query.
 */
#include "LstPersonR12.h"

#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DTools2Text.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

bool TfrmLstPersonR12::PrepareData(const QDate& dtBeg, const QDate& dtEnd) {
  try {
    TIBQuery* q = Qry();
    q->Close();
    // The inner joins drop a case that has no visit, or whose visit service has no diagnosis with
    // DSTP_CD = 1. Names come from the history as of today, not as of the visit. The OR is the top
    // level of the WHERE, so a further condition joined with AND would bind to one side only
    // unless the pair is put in parentheses.
    q->SetSQL(QStringLiteral(
        "SELECT U.USL_CD_JOIN, U.USL_NAME_JOIN, PrsSl.USL_CD, Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, "
        "H.PRS_SEX, Prs.PRS_DT_BITH, PrsSl.PRSSL_ID, PrsSl.PRSSL_DT_BEG, PrsSl.PRSSL_DT_END, "
        "CAST(PrsSl.DSUN_CD AS VARCHAR(8)) AS DSUN_CD, PrsSl.TPP_CD, Tpp.TPP_NAME, VisMd.VIS_DT, VisUsl.PRSSL_CLOSED, "
        "CAST(VisDS.DSUN_CD AS VARCHAR(8)) AS DSUN_CD_MAIN, MdPrsSet.MDPRSSET_DESCR, CAST(NULL AS INTEGER) AS PRS_NMB, "
        "CAST(NULL AS VARCHAR(72)) AS C_PERS_DESCR, CAST(NULL AS VARCHAR(3)) AS C_PRSSL_CLOSED "
        "FROM PERSSLUCH PrsSl INNER JOIN VISITUSL VisUsl ON (VisUsl.PRSSL_ID = PrsSl.PRSSL_ID) "
        "INNER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = VisUsl.VISMD_CD) "
        "INNER JOIN VISITDS VisDS ON ((VisDS.VISUSL_ID = VisUsl.VISUSL_ID) AND (VisDS.DSTP_CD = 1)) "
        "INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) "
        "LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) H ON (1 = 1) "
        "LEFT OUTER JOIN USL U ON (U.USL_CD = PrsSl.USL_CD) LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = PrsSl.TPP_CD) "
        "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = VisMd.MDPRSSET_ID) "
        "WHERE ") + QrRepPeriodCond(QStringLiteral("PrsSl.PRSSL_DT_END")) + QStringLiteral(
        " OR (PrsSl.PRSSL_DT_END IS NULL) ORDER BY U.USL_CD_JOIN, U.USL_NAME_JOIN, H.PRS_SURNAME, H.PRS_NAME, "
        "H.PRS_PATRONYMIC, H.PRS_SEX, "
        "Prs.PRS_DT_BITH, PrsSl.PRSSL_ID, VisMd.VIS_DT"));
    QrRepBindPeriod(q, dtBeg, dtEnd);
    q->Open();
    BrindleLoadTable(*clDSRep, q);
    // The running patient number restarts with every preparation; it grows
    // with each patient group (a new service starts new groups).
    int nmb = 0;
    QString prev;
    for (clDSRep->First(); !clDSRep->Eof(); clDSRep->Next()) {
      // The separator keeps codes "1" and "23" apart from "12" and "3". For patients 5, 5, 7 under
      // one service and 7 under the next, the numbers are 1, 1, 2, 3.
      const QString key = BrindleText(clDSRep.get(), "USL_CD_JOIN") + QChar(1) + BrindleText(clDSRep.get(), "PRS_CD");
      if (key != prev || nmb == 0) ++nmb;
      prev = key;
      clDSRep->Edit();
      BrindleSet(*clDSRep, "PRS_NMB", nmb);
      BrindleSet(*clDSRep, "C_PERS_DESCR", BrindlePrsRowText(clDSRep.get(), "PRS_CD", "", 72));
      const int closed = VarToIntDef(clDSRep->FieldValue(QStringLiteral("PRSSL_CLOSED")), 0);
      // Only the value 1 prints the mark; NULL reads as 0 and, like other values, leaves the field
      // NULL.
      BrindleSet(*clDSRep, "C_PRSSL_CLOSED", closed == 1 ? QVariant(QStringLiteral("Да")) : QVariant());
      for (const char* f : {"DSUN_CD", "DSUN_CD_MAIN"})
        BrindleSet(*clDSRep, f, DgnsCdDotted(BrindleText(clDSRep.get(), f).trimmed()));
      clDSRep->Post();
    }
    clDSRep->First();
    return true;
  } catch (const std::exception& e) {
    return Failed(e);
  }
}
