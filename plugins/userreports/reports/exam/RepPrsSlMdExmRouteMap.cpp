/*
 * Prints a form of two tables for one case, each table held in its own in-memory dataset and shown
 * on its own page. Execute fills both datasets first, then loads the template, binds the bands and
 * shows the report, so a failed reading stops before the template is touched. The two builders
 * take turns on IBqryRead1, while the texts requested by name go through IBqryRead2. Each reader
 * closes its query when done, which is what lets them share.
 */
#include "RepPrsSlMdExmRouteMap.h"

#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMLookup.h"
#include "DMQry.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "RepDataLink.h"
#include "RepPrsSlCase.h"
#include "RepReport.h"
#include "VarUtils.h"

TRepPrsSlMdExmRouteMap::TRepPrsSlMdExmRouteMap(const QString& repFileName, TDtMdObj* dtMdObj, int prsSlId)
    : TRepBase(repFileName, dtMdObj), PrsSlId(prsSlId) {
  clDSSel2 = std::make_unique<TClientDataSet>(QStringLiteral("clDSSel2"));
  frxDBDSSel2 = std::make_unique<TfrxDBDataset>(QStringLiteral("frxDBDSSel2"));
}

// The report must drop its dataset links before they are freed here, or it would keep pointers to
// destroyed objects.
TRepPrsSlMdExmRouteMap::~TRepPrsSlMdExmRouteMap() {
  if (clDSSel2->Active()) clDSSel2->Close();
  frxReport->ClearDataSets();
  clDSSel2.reset();
  frxDBDSSel2.reset();
}

// Returns false when either dataset cannot be built. With show false it only builds and binds, and
// returns true without opening the preview.
bool TRepPrsSlMdExmRouteMap::Execute(bool show) {
  // A destructor does the clearing so that the report variables go on every way out, including the
  // early returns and an exception.
  struct TClearVariables {
    TfrxReport& Report;
    ~TClearVariables() { Report.ClearVariables(); }
  } clear{*frxReport};
  TDataSet* ds = BuildDataSet();
  if (!ds) return false;
  TDataSet* ds2 = BuildRsltDataSet();
  if (!ds2) return false;
  frxReport->LoadFromFile(RepFileName);
  // Links left in the report are removed after loading, so that exactly the two added below
  // remain.
  frxReport->ClearDataSets();
  frxDBDSSel->SetDataSet(ds);
  frxDBDSSel2->SetDataSet(ds2);
  frxReport->AddDataSet(frxDBDSSel.get());
  frxReport->AddDataSet(frxDBDSSel2.get());
  // The number ties page, band and link together: "2" binds MasterData2 on Page2 to the results
  // dataset. A template without that page or band is skipped silently.
  const std::pair<const char*, TfrxDBDataset*> binds[] = {{"1", frxDBDSSel.get()}, {"2", frxDBDSSel2.get()}};
  for (const auto& [n, link] : binds)
    if (TfrxReportPage* page = frxReport->FindPage(QStringLiteral("Page") + QLatin1String(n)))
      if (TfrxBand* band = page->FindBand(QStringLiteral("MasterData") + QLatin1String(n))) band->DataSetName = link->UserName();
  const bool shown = !show || frxReport->ShowReport(true);
  ds->Close();
  ds2->Close();
  return shown;
}

TDataSet* TRepPrsSlMdExmRouteMap::BuildDataSet() {
  try {
    BrindleDefine(*clDSSel,
                  {{"USL_CD_JOIN", ftString, 32}, {"USL_CD_EXT", ftString, 16}, {"USL_NAME_JOIN", ftString, 320},
                   {"MDSPCSET_DESCR", ftString, 480}, {"MDPRSSET_DESCR", ftString, 1024}, {"MDEXM_DT", ftDateTime, 0}},
                  QString());
    frmIndic->StepIt();
    // Only the case's own visit services: a case without them gives no row.
    SqlText = QStringLiteral(
        "SELECT U.USL_CD_JOIN, U.USL_CD_EXT, U.USL_NAME_JOIN, UslMdSpc.MDSPCSET_DESCR, Mps.MDPRSSET_DESCR, VisMed.VIS_DT "
        "FROM VISITUSL VisUsl LEFT OUTER JOIN VISITMED VisMed ON (VisMed.VISMD_CD = VisUsl.VISMD_CD) LEFT OUTER JOIN USL "
        "U ON (U.USL_CD = VisUsl.USL_CD) LEFT OUTER JOIN GET_USLMEDSPEC(VisUsl.USL_CD) UslMdSpc ON (UslMdSpc.USL_ID_OUT "
        "= VisUsl.USL_CD) LEFT OUTER JOIN MEDPERSSET Mps ON (Mps.MDPRSSET_ID = VisMed.MDPRSSET_ID) WHERE "
        "VisUsl.PRSSL_ID = :PRSSL_ID");
    TIBQuery& q = *DtMdQry->IBqryRead1();
    q.Close();
    q.SetSQL(SqlText);
    q.ParamByName(QStringLiteral("PRSSL_ID")).SetAsVariant(PrsSlId);
    q.Open();
    for (; !q.Eof(); q.Next()) {
      clDSSel->Append();
      BrindleCopy(*clDSSel, &q, {"USL_CD_JOIN", "USL_CD_EXT", "USL_NAME_JOIN", "MDSPCSET_DESCR", "MDPRSSET_DESCR"});
      // The visit date is stored under another field name, so the copy by equal names above cannot
      // carry it.
      const QVariant dt = q.FieldValue(QStringLiteral("VIS_DT"));
      BrindleSet(*clDSSel, "MDEXM_DT", VarIsClear(dt) ? QVariant() : dt);
      clDSSel->Post();
    }
    q.Close();
    // The select has no ORDER BY; the printed order comes from this index, set once all rows are
    // in.
    clDSSel->SetIndexFieldNames(QStringLiteral("USL_CD_JOIN"));
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

// A code that does not read as a non-zero number counts as not found. Group 2 with code 5 and the
// set "I10" gives "Отягощена по: I10", and with code 0 "Не отягощена"; group 6 with code 5 gives
// "Да"; group 12 with code 5 falls through to "Есть". The diagnosis set is used only for groups 1
// to 3.
QString TRepPrsSlMdExmRouteMap::RsltDescr(int qstnGrpId, const QVariant& rsltId, const QString& dsSet) {
  const bool found = VarToIntDef(rsltId, 0) != 0;
  if (qstnGrpId >= 1 && qstnGrpId <= 3)
    return found ? QStringLiteral("Отягощена по: %1").arg(dsSet) : QStringLiteral("Не отягощена");
  if (qstnGrpId >= 4 && qstnGrpId <= 9) return found ? QStringLiteral("Да") : QStringLiteral("Нет");
  return found ? QStringLiteral("Есть") : QStringLiteral("Нет");
}

TDataSet* TRepPrsSlMdExmRouteMap::BuildRsltDataSet() {
  try {
    BrindleDefine(*clDSSel2,
                  {{"QSTNGRP_ID", ftSmallint, 0}, {"QSTNGRP_NAME", ftString, 120}, {"INDCEXM_ID", ftSmallint, 0},
                   {"INDCEXM_NAME", ftString, 80}, {"PRSSLANSWRSLT_NOTES", ftString, 64}, {"RSLT_DESCR", ftString, 80}},
                  QString());
    TIBQuery& q = *DtMdQry->IBqryRead1();
    q.Close();
    q.SetSQL(QStringLiteral("SELECT QSTNGRP_ID, PRSSLANSWRSLT_DS_SET, PRSSLANSWRSLT_NOTES, PRSSLANSWRSLT_ID FROM "
                            "PERSSLUCHANSWRSLT WHERE PRSSL_ID = :PRSSL_ID"));
    q.ParamByName(QStringLiteral("PRSSL_ID")).SetAsVariant(PrsSlId);
    q.Open();
    for (; !q.Eof(); q.Next()) {
      const QVariant grp = q.FieldValue(QStringLiteral("QSTNGRP_ID"));
      QString grpName;
      // Without the lookup module the name stays empty, but the row is still added.
      if (gDtMdLookup) gDtMdLookup->GetQstnGrpName(grp, grpName);
      clDSSel2->Append();
      BrindleSet(*clDSSel2, "QSTNGRP_ID", grp);
      BrindleSet(*clDSSel2, "QSTNGRP_NAME", grpName);
      BrindleSet(*clDSSel2, "PRSSLANSWRSLT_NOTES", q.FieldValue(QStringLiteral("PRSSLANSWRSLT_NOTES")));
      // The cut matches the 80 characters of RSLT_DESCR. The prefix "Отягощена по: " takes 14 of
      // them, so at most 66 characters of the diagnosis set are printed.
      BrindleSet(*clDSSel2, "RSLT_DESCR",
                 RsltDescr(VarToIntDef(grp, 0), q.FieldValue(QStringLiteral("PRSSLANSWRSLT_ID")),
                           VarToStr(q.FieldValue(QStringLiteral("PRSSLANSWRSLT_DS_SET"))))
                     .left(80));
      clDSSel2->Post();
    }
    q.Close();
    clDSSel2->SetIndexFieldNames(QStringLiteral("QSTNGRP_ID"));
    clDSSel2->First();
    return clDSSel2.get();
  } catch (const std::exception& e) {
    // BuildFailed is not handed this second dataset, so it is closed here before the null makes
    // Execute give up.
    if (clDSSel2->Active()) clDSSel2->Close();
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepPrsSlMdExmRouteMap::frxReportGetValue(const QString& varName, QVariant& value) {
  // The base answers first; its value is replaced only for the one name handled here.
  TRepBase::frxReportGetValue(varName, value);
  if (varName == u"RsltSlDspId") {
    TIBQuery& q = *DtMdQry->IBqryRead2();
    q.Close();
    q.SetSQL(QStringLiteral("SELECT RSLTSLDSP_ID FROM PERSSLUCH WHERE PRSSL_ID = :PRSSL_ID"));
    q.ParamByName(QStringLiteral("PRSSL_ID")).SetAsVariant(PrsSlId);
    q.Open();
    // A case without a health group (or unknown) prints blank: the name is known.
    const QVariant group = q.Eof() ? QVariant() : q.Field(0)->Value();
    value = group.isValid() ? group : VarNull();
    q.Close();
  }
}

void TRepPrsSlMdExmRouteMap::GetRepTitle(QString& title) { title = QStringLiteral("Маршрутная карта диспансеризации"); }

void TRepPrsSlMdExmRouteMap::GetRepPrmDescr(QString& descr) { descr = RepPrsSlCaseBlock(*DtMdQry->IBqryRead2(), PrsSlId); }
