/*
 * Builds an in-memory list of visit diagnoses for a period and prints it through a report
 * template. FillObrLst recreates the client dataset, joins a fixed select with the chosen filters
 * and copies the result row by row, so the list stays usable after the query is closed. The period
 * of the last fill and the sort order are kept in the object: the report title uses the former,
 * the next fill the latter. PrintObrLst runs no fill itself, so one must come first; the report
 * asks back for its title and institution name through frxReportGetValue.
 */
#include "DMObrLst.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Sql.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RepDataLink.h"
#include "RepReport.h"
#include "UnGlbVar.h"
#include "UnLPU.h"
#include "VarUtils.h"
#include "WaitCursor.h"

#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QRegularExpression>

namespace {

// The social status joined is the one valid on the visit date, or none: a
// patient whose statuses are all out of date keeps his visits in the list.
const char* const cObrSql =
    "SELECT DISTINCT VisMed.VISMD_CD, VisMed.PRS_CD, VisMed.VIS_DT, VisMed.VISGL_CD, VisMed.MDPRSSET_ID, "
    "VisDS.VISDS_ID, CalcVisAge(Prs.PRS_DT_BITH, VisMed.VIS_DT) AS VISMD_AGE, VisUsl.PRSSL_ID, GetPrsHist.PRS_SURNAME, "
    "GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, Prs.PRS_DT_BITH, GetPrsHist.PRS_SEX, MdPrsSet.MDPRSSET_DESCR, "
    "DSCh.DSCH_CD_EXT, VisDS.DSUN_CD, VisDS.DSCH_CD, Jb.JOB_CD, ScSt.SCST_CD FROM VISITMED VisMed "
    "LEFT OUTER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMed.VISMD_CD) "
    "LEFT OUTER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) "
    "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = VisMed.PRS_CD) "
    "LEFT OUTER JOIN GET_PERSHIST(VisMed.PRS_CD, CURRENT_DATE) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = VisMed.PRS_CD) "
    "LEFT OUTER JOIN DSCHAR DSCh ON (DSCh.DSCH_CD = VisDS.DSCH_CD) "
    "LEFT OUTER JOIN PERSSOCST PrsScSt ON ((PrsScSt.PRS_CD = Prs.PRS_CD) AND (PrsScSt.PRSSCST_DT_BEG <= VisMed.VIS_DT) "
    "AND ((PrsScSt.PRSSCST_DT_END >= CAST(VisMed.VIS_DT AS DATE)) OR (PrsScSt.PRSSCST_DT_END IS NULL))) "
    "LEFT OUTER JOIN JOB Jb ON (Jb.JOB_ID = PrsScSt.JOB_ID) "
    "LEFT OUTER JOIN SOCST ScSt ON (ScSt.SCST_ID = PrsScSt.SCST_ID) "
    "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = VisMed.MDPRSSET_ID) "
    "LEFT OUTER JOIN MEDPERSSETITM MdPrsSetItm ON (MdPrsSetItm.MDPRSSET_ID = VisMed.MDPRSSET_ID) "
    "LEFT OUTER JOIN DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = MdPrsSetItm.DOCTSPC_ID) "
    "WHERE ";

// The columns of the in-memory list. All but PRS_DESCR bear the name of a column of cObrSql, which
// is how FillObrLst pairs them, so a new column needs the same name in both places. PRS_DESCR is
// composed in code.
const TFieldSpec cObrFields[] = {
    {"PRS_CD", ftInteger, 0},        {"PRS_SURNAME", ftString, 40},     {"PRS_NAME", ftString, 40},
    {"PRS_PATRONYMIC", ftString, 40}, {"PRS_SEX", ftString, 1},          {"PRS_DT_BITH", ftDateTime, 0},
    {"PRS_DESCR", ftString, 128},    {"VIS_DT", ftDateTime, 0},         {"VISMD_CD", ftInteger, 0},
    {"VISMD_AGE", ftSmallint, 0},    {"VISDS_ID", ftInteger, 0},        {"DSUN_CD", ftString, 7},
    {"DSCH_CD_EXT", ftString, 1},    {"MDPRSSET_ID", ftInteger, 0},     {"MDPRSSET_DESCR", ftString, 1024},
    {"PRSSL_ID", ftInteger, 0},      {"VISGL_CD", ftSmallint, 0},       {"JOB_CD", ftString, 6},
    {"SCST_CD", ftString, 6}};

// A code of the range: letters and digits only.
bool IsDgnsCode(const QString& code) {
  // Static, so the pattern is compiled once. The + makes an empty code fail; a code with its dot,
  // such as A00.1, fails too.
  static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]+$"));
  return re.match(code).hasMatch();
}

}  // namespace

TDtMdObrLst::TDtMdObrLst(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), DtMdObj(dtMdObj), frxReport(std::make_unique<TfrxReport>()),
      frxDBDSSel(std::make_unique<TfrxDBDataset>(QStringLiteral("frxDBDSSel"))), FDtBeg(Today()), FDtEnd(Today()) {
  clDSObrLst = new TClientDataSet(QStringLiteral("clDSObrLst"), this);
  frxDBDSSel->SetDataSet(clDSObrLst);
  frxReport->OnGetValue = [this](const QString& name, QVariant& value) { frxReportGetValue(name, value); };
  Qry = new TDtMdQry(this, dtMdObj);
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
}

// The body runs before the members are destroyed, so the list is closed while the report and its
// link still exist; the dataset itself goes later, as a child of this object.
TDtMdObrLst::~TDtMdObrLst() { clDSObrLst->Close(); }

// Closing and redefining the fields drops the rows of the previous fill, so each fill starts from
// an empty list.
void TDtMdObrLst::CreateObrLst() {
  clDSObrLst->Close();
  clDSObrLst->FieldDefs.Clear();
  for (const TFieldSpec& f : cObrFields) clDSObrLst->FieldDefs.Add(QLatin1String(f.Name), f.Type, f.Size);
  clDSObrLst->CreateDataSet();
  clDSObrLst->FieldByName(QStringLiteral("VIS_DT"))->SetEditMask(QStringLiteral("!99/99/0000;1;_"));
  clDSObrLst->FieldByName(QStringLiteral("DSUN_CD"))->SetEditMask(QStringLiteral("aaa.aaaa;0;_"));
  clDSObrLst->SetLogChanges(false);
  // The previous fill left the list read-only, which must be lifted before rows are appended.
  clDSObrLst->SetReadOnly(false);
}

bool TDtMdObrLst::FillObrLst(const TObrLstFilter& filter) {
  FErrMsg.clear();
  // Stored before the query runs, so after a failed fill the report title already names the period
  // asked for.
  FDtBeg = filter.DtBeg;
  FDtEnd = filter.DtEnd;
  TWaitCursor wait;
  clDSObrLst->DisableControls();
  TIBQuery* q = Qry->IBqryRead1();
  bool ok = true;
  try {
    CreateObrLst();
    // Both ends must be valid codes or the range is dropped as a whole: with A00 and an empty end
    // the list is not limited by diagnosis at all.
    const bool range = IsDgnsCode(filter.DSUnCdBeg) && IsDgnsCode(filter.DSUnCdEnd);
    QString sql = QLatin1String(cObrSql) +
                  SqlDayPeriodCond(QStringLiteral("VisMed.VIS_DT"), QStringLiteral(":DtBeg"), QStringLiteral(":DtEnd"));
    // The diagnoses are outer-joined, so the IS NULL branch also takes visits with no diagnosis
    // row. With a range those visits drop out again, as a null DSUN_CD never satisfies BETWEEN.
    sql += filter.ViewKind == 0 ? QStringLiteral(" AND (VisDS.DSCH_CD IS NOT NULL)") : QStringLiteral(" AND (VisDS.DSCH_CD IS NULL)");
    if (range) sql += QStringLiteral(" AND (VisDS.DSUN_CD BETWEEN :DSBeg AND :DSEnd)");
    // The doctor is matched through the members of the visit's staff set. That join can repeat a
    // visit once per member; no member column is selected, so DISTINCT folds the repeats into one
    // row.
    if (filter.DoctId != -1) sql += QStringLiteral(" AND (DoctSpc.DOCT_ID = %1)").arg(filter.DoctId);
    // This condition and the next test the status joined for the visit date, so choosing an
    // employer or a social status removes patients who had no valid status that day. With -1 they
    // stay.
    if (filter.JobId != -1) sql += QStringLiteral(" AND (PrsScSt.JOB_ID = %1)").arg(filter.JobId);
    if (filter.ScStId != -1) sql += QStringLiteral(" AND (PrsScSt.SCST_ID = %1)").arg(filter.ScStId);
    q->Close();
    q->SetSQL(sql);
    q->ParamByName(QStringLiteral("DtBeg")).SetAsDate(filter.DtBeg);
    q->ParamByName(QStringLiteral("DtEnd")).SetAsDate(filter.DtEnd);
    // These parameters exist in the SQL only when the range condition was added, so both places
    // must test the same flag.
    if (range) {
      q->ParamByName(QStringLiteral("DSBeg")).SetAsString(filter.DSUnCdBeg);
      q->ParamByName(QStringLiteral("DSEnd")).SetAsString(filter.DSUnCdEnd);
    }
    q->Open();
    // Fields of both sides by name once, then row by row.
    std::vector<std::pair<TField*, TField*>> copy;
    // PRS_DESCR is not in the query, so FindField yields null and the pair is skipped; it is
    // filled separately below.
    for (const TFieldSpec& f : cObrFields)
      if (TField* src = q->FindField(QLatin1String(f.Name))) copy.emplace_back(clDSObrLst->FieldByName(QLatin1String(f.Name)), src);
    TField* descr = clDSObrLst->FieldByName(QStringLiteral("PRS_DESCR"));
    TField *surname = q->FieldByName(QStringLiteral("PRS_SURNAME")), *name = q->FieldByName(QStringLiteral("PRS_NAME")),
           *patronymic = q->FieldByName(QStringLiteral("PRS_PATRONYMIC")), *sex = q->FieldByName(QStringLiteral("PRS_SEX")),
           *birth = q->FieldByName(QStringLiteral("PRS_DT_BITH"));
    for (q->First(); !q->Eof(); q->Next()) {
      clDSObrLst->Append();
      for (const auto& [dst, src] : copy) dst->SetValue(src->Value());
      // Cut to the 128 characters of the field. Three names of 40 characters with the separators
      // and a one-letter sex take 127, which leaves one character for the birth date.
      descr->SetValue(QStringLiteral("%1 %2 %3, %4, %5")
                          .arg(surname->AsString(), name->AsString(), patronymic->AsString(), sex->AsString(),
                               DateToStr(birth->AsDate()))
                          .left(128));
      clDSObrLst->Post();
    }
    q->Close();
    // The order is set once all rows are in, and again on each fill because the dataset has been
    // rebuilt.
    clDSObrLst->SetIndexFieldNames(FSortFields);
    clDSObrLst->First();
  } catch (const std::exception& e) {
    // The failure may have come between Append and Post; Cancel drops that half-filled row, while
    // rows already posted stay in the list.
    if (clDSObrLst->Active()) clDSObrLst->Cancel();
    q->Close();
    FErrMsg = QStringLiteral("(TDtMdObrLst) %1").arg(ExceptionMessage(e));
    ok = false;
  }
  // Reached after success and after a caught error alike, so the DisableControls above is always
  // matched on both paths.
  clDSObrLst->SetReadOnly(true);
  clDSObrLst->EnableControls();
  return ok;
}

// On a closed list the order is only remembered, and FillObrLst applies it later.
void TDtMdObrLst::SetSortFields(const QString& fields) {
  FSortFields = fields;
  if (clDSObrLst->Active()) clDSObrLst->SetIndexFieldNames(fields);
}

QString TDtMdObrLst::TemplatePath() { return ReportDir() + QStringLiteral("Rep009.fr3"); }

// Failures take two ways: a missing template is shown here and ends the call quietly, while an
// institution that can't be loaded throws to the caller.
void TDtMdObrLst::PrintObrLst() {
  const QString path = TemplatePath();
  if (!QFileInfo::exists(path)) {
    ShowErrorMsg(QStringLiteral("Файл отчета %1 не найден").arg(path));
    return;
  }
  TLPU lpu(DtMdObj);
  lpu.SetId(gGlbVar ? gGlbVar->LpuId : -1);
  if (!lpu.Load()) throw Exception(lpu.LastError());
  // Must be set before ShowReport, since the report fetches LPUName from this field while it is
  // being prepared.
  FLpuName = lpu.LpuName();
  frxReport->LoadFromFile(path, true);
  // The report object is reused between printings, so its links are cleared before the list's own
  // one is added.
  frxReport->ClearDataSets();
  frxReport->AddDataSet(frxDBDSSel.get());
  frxReport->ShowReport();
}

// A name other than these two leaves value untouched. Before the first fill the period is today to
// today, as set by the constructor.
void TDtMdObrLst::frxReportGetValue(const QString& varName, QVariant& value) {
  if (varName == u"RepTitle")
    value = QStringLiteral("Список обращений за период: %1 - %2").arg(DateToStr(FDtBeg), DateToStr(FDtEnd));
  else if (varName == u"LPUName")
    value = FLpuName;
}
