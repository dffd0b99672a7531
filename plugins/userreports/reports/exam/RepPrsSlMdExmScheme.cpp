/*
 * Prints the services of a case flagged PRSSLU_USL_EXEC = 1, grouped by direction. Execute gives
 * RunCase a callback that binds the template to the filled dataset and shows it. BuildDataSet
 * works in two passes: it copies the services, closes the query, then reuses it to look up the
 * direction of each row, while the cabinet list runs on IBqryRead2. The title and the parameter
 * text are read from the database when the report asks for them by name.
 */
#include "RepPrsSlMdExmScheme.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMQry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "RepDataLink.h"
#include "RepPrsSlCase.h"
#include "RepReport.h"
#include "UnGlbVar.h"
#include "UnLPU.h"
#include "VarUtils.h"

#include <QStringList>

// Without the global settings the id is -1. A failed load is thrown with its own error text, so
// the caller never gets an empty name in place of an error.
QString RepPrsSlLpuName(TDtMdObj* dtMdObj) {
  TLPU lpu(dtMdObj);
  lpu.SetId(gGlbVar ? gGlbVar->LpuId : -1);
  if (!lpu.Load()) throw Exception(lpu.LastError());
  return lpu.LpuName();
}

// The callback returns false when the template has no page named "Page"; a missing band or memo is
// merely left unbound. With show false the report is bound but not displayed.
bool TRepPrsSlMdExmScheme::Execute(const QString& repFileName, TfrxReport* report, int prsSlId, bool show) {
  return RunCase(repFileName, report, prsSlId, [&](TClientDataSet& ds) {
    TfrxReportPage* page = report->FindPage(QStringLiteral("Page"));
    if (!page) return false;
    if (TfrxBand* band = page->FindBand(QStringLiteral("MasterData"))) {
      band->DataSetName = frxDBDataSet->UserName();
      // A memo "mem_" + field prints that field.
      for (int i = 0; i < ds.FieldCount(); ++i) {
        const QString field = ds.Field(i)->FieldName();
        // For example, "mem_USL_NAME_SH" is bound to USL_NAME_SH; fields without such a memo are
        // passed over.
        if (TfrxView* memo = band->FindObject(QStringLiteral("mem_") + field))
          memo->SetDataField(frxDBDataSet->UserName(), field);
      }
    }
    // The kind is checked as well as the name because only a group header takes a condition. A new
    // group starts whenever MDEXMDIR_ID changes from one row to the next, so the rows must arrive
    // ordered by direction, which the index set in BuildDataSet provides.
    if (TfrxBand* group = report->FindBand(QStringLiteral("GroupHeader"));
        group && group->Kind() == TfrxBandKind::GroupHeader)
      group->SetCondition(QStringLiteral("frxDBDataSet.\"MDEXMDIR_ID\""));
    const bool shown = !show || report->ShowReport(true);
    return shown;
  });
}

// Old definitions and the index are cleared first so that the same dataset can be built again.
// Failure is reported by null and errorText, not by an exception.
TClientDataSet* TRepPrsSlMdExmScheme::PrepareDataSet(TClientDataSet* dataSet, QString& errorText) {
  try {
    dataSet->Close();
    dataSet->FieldDefs.Clear();
    dataSet->IndexDefs.Clear();
    dataSet->SetIndexFieldNames(QString());
    dataSet->FieldDefs.Add(QStringLiteral("USL_ID"), ftInteger, 0);
    dataSet->FieldDefs.Add(QStringLiteral("USL_CD_JOIN"), ftString, 32);
    dataSet->FieldDefs.Add(QStringLiteral("USL_NAME_JOIN"), ftString, 320);
    dataSet->FieldDefs.Add(QStringLiteral("USL_NAME_SH"), ftString, 128);
    dataSet->FieldDefs.Add(QStringLiteral("MDSPCSET_DESCR"), ftString, 480);
    dataSet->FieldDefs.Add(QStringLiteral("MDEXMDIR_ID"), ftSmallint, 0);
    dataSet->FieldDefs.Add(QStringLiteral("MDEXMDIR_CD"), ftString, 15);
    dataSet->FieldDefs.Add(QStringLiteral("MDEXMDIR_NAME"), ftString, 80);
    dataSet->FieldDefs.Add(QStringLiteral("DOCTSPC_CAB_NMB"), ftString, 48);
    dataSet->CreateDataSet();
    // The rows serve only for printing, so no change log is kept for the appends and the later
    // edits.
    dataSet->SetLogChanges(false);
    return dataSet;
  } catch (const std::exception& e) {
    errorText = ExceptionMessage(e);
    return nullptr;
  }
}

TClientDataSet* TRepPrsSlMdExmScheme::BuildDataSet(TClientDataSet* dataSet, int prsSlId) {
  TfrmIndic indic(nullptr);
  indic.show();
  TIBQuery& q = *DtMdQry->IBqryRead1();
  try {
    QString err;
    // The error text is turned back into an exception so that the single handler below does the
    // cleanup.
    if (!PrepareDataSet(dataSet, err)) throw Exception(err);
    // DISTINCT folds identical rows into one, and the inner join drops services that have no row
    // in USL.
    SqlText = QStringLiteral(
        "SELECT DISTINCT PrsSlUsl.USL_ID, U.USL_CD_JOIN, U.USL_NAME, U.USL_NAME_SH, UslMdSpc.MDSPCSET_DESCR FROM "
        "PERSSLUCHUSL PrsSlUsl INNER JOIN USL U ON (U.USL_CD = PrsSlUsl.USL_ID) LEFT OUTER JOIN "
        "GET_USLMEDSPEC(PrsSlUsl.USL_ID) UslMdSpc ON (UslMdSpc.USL_ID_OUT = PrsSlUsl.USL_ID) WHERE "
        "(PrsSlUsl.PRSSL_ID = :PRSSL_ID) AND (PrsSlUsl.PRSSLU_USL_EXEC = 1) ORDER BY U.USL_CD_JOIN");
    q.Close();
    q.SetSQL(SqlText);
    q.ParamByName(QStringLiteral("PRSSL_ID")).SetAsVariant(prsSlId);
    q.Open();
    indic.SetMaxValue(q.RecordCount());
    for (; !q.Eof(); q.Next()) {
      dataSet->Append();
      dataSet->FieldByName(QStringLiteral("USL_ID"))->SetValue(q.FieldValue(QStringLiteral("USL_ID")));
      dataSet->FieldByName(QStringLiteral("USL_CD_JOIN"))->SetValue(q.FieldValue(QStringLiteral("USL_CD_JOIN")));
      dataSet->FieldByName(QStringLiteral("USL_NAME_JOIN"))->SetValue(q.FieldValue(QStringLiteral("USL_NAME")));
      dataSet->FieldByName(QStringLiteral("USL_NAME_SH"))->SetValue(q.FieldValue(QStringLiteral("USL_NAME_SH")));
      dataSet->FieldByName(QStringLiteral("MDSPCSET_DESCR"))->SetValue(q.FieldValue(QStringLiteral("MDSPCSET_DESCR")));
      dataSet->Post();
      indic.StepIt();
    }
    // The first pass must be finished with the query here, since the loop below puts other SQL
    // into it for every row.
    q.Close();
    // The direction header: the nearest ancestor flagged as one.
    const QString dirSql = QStringLiteral(
        "SELECT U.USL_CD AS MDEXMDIR_ID, U.USL_CDE AS MDEXMDIR_CD, U.USL_NAME AS MDEXMDIR_NAME FROM GET_USL_PARENT(:USL_ID) "
        "P INNER JOIN USL U ON (U.USL_CD = P.USL_ID) WHERE U.USL_MDEXMDIR_HDR = 1");
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
      const int uslId = dataSet->FieldByName(QStringLiteral("USL_ID"))->AsInteger();
      q.Close();
      q.SetSQL(dirSql);
      q.ParamByName(QStringLiteral("USL_ID")).SetAsVariant(uslId);
      q.Open();
      dataSet->Edit();
      // Only the first row returned is used. A service with no flagged ancestor keeps its
      // direction fields null and is still printed.
      if (!q.Eof() && !VarIsClear(q.FieldValue(QStringLiteral("MDEXMDIR_ID"))))
        for (const char* f : {"MDEXMDIR_ID", "MDEXMDIR_CD", "MDEXMDIR_NAME"})
          dataSet->FieldByName(QLatin1String(f))->SetValue(q.FieldValue(QLatin1String(f)));
      q.Close();
      // The cut matches the field width, so a long cabinet list loses its end.
      dataSet->FieldByName(QStringLiteral("DOCTSPC_CAB_NMB"))->SetValue(GetCabNmbLst(uslId).left(48));
      dataSet->Post();
    }
    dataSet->First();
    // The index is set only after the loop because MDEXMDIR_CD is one of its keys: with the index
    // active, each Post could move the edited row and make the walk skip or repeat services.
    dataSet->SetIndexFieldNames(QStringLiteral("MDEXMDIR_CD;USL_CD_JOIN"));
    return dataSet;
  } catch (const std::exception& e) {
    // The failure may come in either pass, so both the dataset and the query may still be open.
    if (dataSet->Active()) dataSet->Close();
    if (q.Active()) q.Close();
    AppHandleException(nullptr, e);
    // A failed reading gives False (the closed dataset is not shown).
    return nullptr;
  }
}

// Joins the distinct cabinets of the doctors whose speciality fits the service, "101" and "205"
// giving "101, 205". An error is reported here and not passed on, so the service row survives with
// the cabinets read so far, or with none.
QString TRepPrsSlMdExmScheme::GetCabNmbLst(int uslId) {
  QStringList cabs;
  TIBQuery& q = *DtMdQry->IBqryRead2();
  try {
    q.Close();
    q.SetSQL(QStringLiteral("SELECT DISTINCT DoctSpc.DOCTSPC_CAB_NMB FROM USLMEDSPEC UslMdSpc INNER JOIN DOCTSPEC DoctSpc "
                            "ON (DoctSpc.MDSPC_ID = UslMdSpc.MDSPC_ID) WHERE (UslMdSpc.USL_ID = :USL_ID) AND "
                            "(DoctSpc.DOCTSPC_CAB_NMB IS NOT NULL) ORDER BY DoctSpc.DOCTSPC_CAB_NMB"));
    q.ParamByName(QStringLiteral("USL_ID")).SetAsVariant(uslId);
    q.Open();
    for (; !q.Eof(); q.Next()) cabs << VarToStr(q.Field(0)->Value()).trimmed();
    q.Close();
  } catch (const std::exception& e) {
    if (q.Active()) q.Close();
    AppHandleException(nullptr, e);
  }
  return cabs.join(QStringLiteral(", "));
}

// A name not handled here leaves value as it came in.
void TRepPrsSlMdExmScheme::frxReportGetValue(const QString& varName, QVariant& value) {
  if (varName == u"LPUName") value = RepPrsSlLpuName(DtMdObj);
  if (varName == u"RepTitle") {
    QString t;
    GetRepTitle(t);
    value = t;
  }
  if (varName == u"RepPrmDescr") {
    QString t;
    GetRepPrmDescr(t);
    value = t;
  }
}

void TRepPrsSlMdExmScheme::GetRepTitle(QString& title) {
  title = QStringLiteral("Схема обследования\r") + RepPrsSlPatientLine(*DtMdQry->IBqryRead1(), PrsSlId);
}

// Each kind prints as its id and name, and several are joined by semicolons: ids 4 and 7 named A
// and B give "Вид обследования: 4, A; 7, B". A case without kinds prints "Не задано".
void TRepPrsSlMdExmScheme::GetRepPrmDescr(QString& descr) {
  TIBQuery& q = *DtMdQry->IBqryRead1();
  q.Close();
  q.SetSQL(QStringLiteral("SELECT PrsSlMdExmTp.MDEXMTP_ID, MdExmTp.MDEXMTP_NAME FROM PERSSLUCHMDEXMTP PrsSlMdExmTp INNER "
                          "JOIN MEDEXMTP MdExmTp ON (MdExmTp.MDEXMTP_ID = PrsSlMdExmTp.MDEXMTP_ID) WHERE "
                          "PrsSlMdExmTp.PRSSL_ID = :PRSSL_ID"));
  q.ParamByName(QStringLiteral("PRSSL_ID")).SetAsVariant(PrsSlId);
  q.Open();
  QStringList kinds;
  for (; !q.Eof(); q.Next())
    kinds << QStringLiteral("%1, %2").arg(q.Field(0)->AsInteger()).arg(VarToStr(q.Field(1)->Value()));
  q.Close();
  descr = QStringLiteral("Вид обследования: %1")
              .arg(kinds.isEmpty() ? QStringLiteral("Не задано") : kinds.join(QStringLiteral("; ")));
}
