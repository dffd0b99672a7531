/*
 * Takes a report from its data to the preview and gives descendants the shared steps for building
 * clDSSel. Execute calls the virtual Prepare and BuildDataSet, then loads the template and binds
 * the dataset to it. The template's variables come back through frxReportGetValue, which asks the
 * virtual text methods. For a build, DefineSel makes the empty dataset, SelReady ends a good run,
 * and SelFailed, SelRowsFailed or BuildFailed end a bad one.
 */
#include "RepBase.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Err.h"
#include "DTools2Sql.h"
#include "IBQuery.h"
#include "Indic.h"
#include "RepDataLink.h"
#include "RepReport.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <algorithm>

TRepBase::TRepBase(const QString& repFileName, TDtMdObj* dtMdObj, TIndicCancel cancel)
    : RepFileName(repFileName), DtMdObj(dtMdObj) {
  frxReport = std::make_unique<TfrxReport>();
  // The most derived override answers (the handler calls the virtual).
  frxReport->OnGetValue = [this](const QString& name, QVariant& value) { frxReportGetValue(name, value); };
  frxDBDSSel = std::make_unique<TfrxDBDataset>(QStringLiteral("frxDBDSSel"));
  clDSSel = std::make_unique<TClientDataSet>(QStringLiteral("clDSSel"));
  frmIndic = std::make_unique<TfrmIndic>(cancel);
  DtMdQry = std::make_unique<TDtMdQry>(nullptr, DtMdObj);
  Person = std::make_unique<TPerson>(DtMdObj);
  AppProcObj = std::make_unique<TAppProcObj>(DtMdObj);
}

TRepBase::~TRepBase() {
  DtMdQry.reset();
  AppProcObj.reset();
  Person.reset();
  frmIndic.reset();
  // clDSSel is used here without a null test, so a descendant must not release it.
  if (clDSSel->Active()) clDSSel->Close();
  clDSSel.reset();
  frxDBDSSel.reset();
  // The handler captures this, and the descendant's part is already destroyed at this point, so it
  // is detached before the report is freed.
  frxReport->OnGetValue = nullptr;
  frxReport.reset();
}

bool TRepBase::Prepare() {
  ErrMsg.clear();
  return true;
}

void TRepBase::frxReportGetValue(const QString& varName, QVariant& value) {
  // An unknown name leaves value as it came, so an override can call this first and then add names
  // of its own.
  if (varName == u"LPUName") value = gGlbVar ? gGlbVar->LpuName : QString();
  if (varName == u"LPUAddrDescr") value = gGlbVar ? gGlbVar->LpuAddrDescr : QVariant();
  if (varName == u"RepTitle") {
    QString text;
    GetRepTitle(text);
    value = text;
  }
  if (varName == u"RepPrmDescr") {
    QString text;
    GetRepPrmDescr(text);
    value = text;
  }
  if (varName == u"RepMsgLog") {
    QString text;
    GetRepMsgLog(text);
    value = text;
  }
}

void TRepBase::GetRepTitle(QString& title) { title.clear(); }
void TRepBase::GetRepPrmDescr(QString& descr) { descr.clear(); }
void TRepBase::GetRepMsgLog(QString& log) { log = MsgLog; }

bool TRepBase::Execute(bool show) {
  // A local object's destructor does the clearing, so it also happens when the build or the
  // loading of the template throws.
  struct TClearVariables {
    TfrxReport& Report;
    ~TClearVariables() { Report.ClearVariables(); }
  } clear{*frxReport};
  if (!Prepare()) return false;
  RepDataSet = BuildDataSet();
  if (!RepDataSet) return false;
  frxReport->LoadFromFile(RepFileName);
  // Clearing follows the load, so datasets that came with the template or an earlier run are gone
  // before frxDBDSSel is added.
  frxReport->ClearDataSets();
  frxDBDSSel->SetDataSet(RepDataSet);
  frxReport->AddDataSet(frxDBDSSel.get());
  if (!frxReport->HasVariable(QStringLiteral("ShowColumnHeader")))
    frxReport->SetVariable(QStringLiteral("ShowColumnHeader"), ShowColumnHeader);
  RepPage = frxReport->FindPage(QStringLiteral("Page"));
  // Reset on each run: a template without the page, or with another kind of band under this name,
  // leaves null and not the pointer of the run before.
  MasterDataBand = nullptr;
  if (RepPage) {
    TfrxBand* band = RepPage->FindBand(QStringLiteral("MasterData"));
    if (band && band->Kind() == TfrxBandKind::MasterData) {
      MasterDataBand = band;
      MasterDataBand->DataSetName = frxDBDSSel->UserName();
    }
  }
  // With show off the report is loaded and bound but not previewed, and the result is true.
  // Otherwise the answer of ShowReport is returned, after the dataset is closed.
  const bool shown = !show || frxReport->ShowReport(true);
  RepDataSet->Close();
  return shown;
}

void TRepBase::AddToIntGroup(int groupNo, int value, std::vector<std::vector<int>>& groups) {
  // With three groups, 1 to 3 are accepted and 0 or 4 ignored; number 2 is groups[1].
  if (groupNo < 1 || groupNo > int(groups.size())) return;
  std::vector<int>& group = groups[size_t(groupNo - 1)];
  if (std::find(group.begin(), group.end(), value) == group.end()) group.push_back(value);
}

void TRepBase::StartIndic(int maxValue, const QString& statusText) {
  frmIndic->Start(maxValue, statusText);
}

void TRepBase::BuildFailed(const std::exception& e, bool showBox) {
  // Query and dataset are closed before the box opens, so neither stays open while it waits for
  // the user.
  TIBQuery* q = DtMdQry->IBqryRead1();
  if (q->Active()) q->Close();
  if (clDSSel->Active()) clDSSel->Close();
  if (showBox)
    ShowExceptionMsg(nullptr, &e, ExceptionMessage(e));
  else
    AppHandleException(nullptr, e);
}

TDataSet* TRepBase::SelFailed(const std::exception& e) {
  if (clDSSel->Active() && clDSSel->State() != dsBrowse) clDSSel->Cancel();
  BuildFailed(e, false);
  return nullptr;
}

// Unlike SelFailed, this leaves clDSSel open and shows nothing; the caller has to pass ErrMsg on.
bool TRepBase::SelRowsFailed(const std::exception& e) {
  if (clDSSel->State() == dsInsert) clDSSel->Cancel();
  ErrMsg = ExceptionMessage(e);
  return false;
}

// The fields and index of an earlier run are removed first, so define can run again without adding
// a name twice or leaving an index on a field that is gone.
void TRepBase::DefineSel(const std::function<void(TClientDataSet& ds)>& define) {
  clDSSel->Close();
  clDSSel->FieldDefs.Clear();
  clDSSel->IndexDefs.Clear();
  clDSSel->SetIndexFieldNames(QString());
  define(*clDSSel);
  clDSSel->CreateDataSet();
  clDSSel->SetLogChanges(false);
}

TDataSet* TRepBase::SelReady(const QString& index) {
  if (!index.isEmpty()) clDSSel->SetIndexFieldNames(index);
  clDSSel->First();
  frmIndic->StepIt();
  return clDSSel.get();
}

// The result may be empty, so the fragment must bring its own AND and the statement must be valid
// without it. The list is trimmed before the comparison, so " -1 " also means no filter.
QString RepIdListCond(const QString& fragment, bool flag, const QString& idList) {
  if (!flag || idList.trimmed() == u"-1") return QString();
  return fragment.arg(CsvToIdList(idList));
}

// Tests the flag and "-1" in the same order as RepIdListCond, so the printed text agrees with the
// condition used.
QString RepFilterDescr(TAppProcObj& appProc, quint8 kind, bool flag, const QString& idList) {
  if (!flag) return QStringLiteral("Не задано");
  if (idList.trimmed() == u"-1") return QStringLiteral("Все");
  QString descr;
  appProc.GetFilterPrmDescr(kind, idList, descr);
  return descr;
}

QString RepPeriodCond(const QString& column, const QDate& dtBeg, const QDate& dtEnd) {
  return SqlDayPeriodCond(column, dtBeg, dtEnd);
}

// The quotes are part of the result; a statement must not add its own.
QString RepDateLiteral(const QDate& date) { return QLatin1Char('\'') + DateToStr(date) + QLatin1Char('\''); }
