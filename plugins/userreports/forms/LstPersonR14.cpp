/*
 * Loads the visits that match a diagnosis range and a list of disease characters, then gives each
 * row its number, joined name and address text. PrepareData also stores the two range bounds in
 * the form, and GetValue reads them back when the report asks for "PrmLine", so the preparation
 * has to run before the preview.
 */
#include "LstPersonR14.h"

#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "VarUtils.h"
#include "WaitCursor.h"

#include <QApplication>

void TfrmLstPersonR14::GetValue(const QString& name, QVariant& value) {
  TQrRepForm::GetValue(name, value);
  // The two-argument arg replaces both markers in one pass, so a "%2" inside the first bound would
  // stay as typed.
  if (name == u"PrmLine") value = QStringLiteral("DS >=: %1 DS <=: %2").arg(DSUnCdBeg, DSUnCdEnd);
}

bool TfrmLstPersonR14::PrepareData(const QString& dsUnCdBeg, const QString& dsUnCdEnd, const QDate& dtBeg,
                                   const QDate& dtEnd, const QString& dsChCdSet) {
  DSUnCdBeg = dsUnCdBeg;
  DSUnCdEnd = dsUnCdEnd;
  TWaitCursor cursor;
  try {
    TfrmIndic indic(nullptr);
    indic.Start(1, QStringLiteral("Подготовка отчета..."));
    // The list becomes part of the SQL text, because a single parameter cannot carry the values of
    // an IN. It is converted inside the try, so an error raised for a bad list ends in Failed like
    // a database error.
    const QString dsCh = CsvToIdList(dsChCdSet);
    TIBQuery* q = Qry();
    q->Close();
    // DISTINCT covers all the selected columns: two services of a visit with the same diagnosis
    // give one row, two different diagnoses give two. ORDER BY goes by position, so moving one of
    // the first five columns changes the sort. The "+ 0" makes DSCH_CD an expression, which keeps
    // an index on the plain column out of the plan without changing the result.
    q->SetSQL(QStringLiteral("SELECT DISTINCT H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, VisDS.DSUN_CD AS DSUN_CD_MAIN, "
                             "VisMd.VIS_DT, Prs.PRS_CD, Prs.PRS_DT_BITH, H.PRS_SEX, ") +
              BrindleAddrCols("_PLC") +
              QStringLiteral(", MdPrsSet.MDPRSSET_DESCR, CAST(NULL AS INTEGER) AS REC_NMB, CAST(NULL AS VARCHAR(124)) AS "
                             "C_PRS_NAME, CAST(NULL AS VARCHAR(240)) AS C_ADDR_DESCR "
                             "FROM VISITMED VisMd INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) "
                             "INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) "
                             "INNER JOIN PERSON Prs ON (Prs.PRS_CD = VisMd.PRS_CD) "
                             "LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, VisMd.VIS_DT) H ON (1 = 1) "
                             "INNER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = VisMd.MDPRSSET_ID) WHERE ") +
              QrRepPeriodCond(QStringLiteral("VisMd.VIS_DT")) +
              QStringLiteral(" AND (VisDS.DSUN_CD BETWEEN :DS_BEG AND :DS_END) AND (VisDS.DSCH_CD + 0 IN (%1)) "
                             "ORDER BY 1, 2, 3, 4, 5")
                  .arg(dsCh));
    QrRepBindPeriod(q, dtBeg, dtEnd);
    // BETWEEN includes both bounds and compares them with the code as stored; the dotted form is
    // made only after loading.
    q->ParamByName(QStringLiteral("DS_BEG")).SetAsVariant(dsUnCdBeg.trimmed());
    q->ParamByName(QStringLiteral("DS_END")).SetAsVariant(dsUnCdEnd.trimmed());
    q->Open();
    BrindleLoadTable(*clDSRep, q);
    int nmb = 0;
    for (clDSRep->First(); !clDSRep->Eof(); clDSRep->Next()) {
      clDSRep->Edit();
      // This counts rows, not patients: someone with three matching visits takes three numbers.
      BrindleSet(*clDSRep, "REC_NMB", ++nmb);
      BrindleSet(*clDSRep, "C_PRS_NAME",
                 QStringList{BrindleText(clDSRep.get(), "PRS_SURNAME"), BrindleText(clDSRep.get(), "PRS_NAME"),
                             BrindleText(clDSRep.get(), "PRS_PATRONYMIC")}
                     .join(QLatin1Char(' ')));
      // The cut matches the VARCHAR(240) that the query declares for this column.
      BrindleSet(*clDSRep, "C_ADDR_DESCR", BrindleAddrText(clDSRep.get(), "_PLC").left(240));
      BrindleSet(*clDSRep, "DSUN_CD_MAIN", DgnsCdDotted(BrindleText(clDSRep.get(), "DSUN_CD_MAIN").trimmed()));
      clDSRep->Post();
    }
    clDSRep->First();
    indic.StepIt();
    return true;
  } catch (const std::exception& e) {
    return Failed(e);
  }
}
