/*
 * Builds the data side of a report: queries read the database, in-memory tables hold the rows, and
 * report links expose those tables to the templates. A builder's body runs inside RunBuilder,
 * which wraps VantrelRunIndicated and so turns a standard exception into a null result after
 * cleanup. A body can use OpenSel for one plain list or OpenWith for a statement with parameters.
 * While the report is rendered, its variables come back through frxReportGetValue. SqlText and
 * IBqryTmp are shared scratch state, overwritten by the next statement that uses them.
 */
#include "DMVantrel.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DTools2DataSet.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "Indic.h"
#include "RepDataLink.h"
#include "RepReport.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

TDtMdVantrel::TDtMdVantrel(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  IBqryTmp = new TIBQuery(this);
  IBqryTmp->setObjectName(QStringLiteral("IBqryTmp"));
  IBqryTmpDet = new TIBQuery(this);
  IBqryTmpDet->setObjectName(QStringLiteral("IBqryTmpDet"));
  IBqryTmpSm = new TIBQuery(this);
  IBqryTmpSm->setObjectName(QStringLiteral("IBqryTmpSm"));
  clDSSel = new TClientDataSet(QStringLiteral("clDSSel"), this);
  clDSSel2 = new TClientDataSet(QStringLiteral("clDSSel2"), this);
  frxReport = std::make_unique<TfrxReport>();
  frxDBDSSel = std::make_unique<TfrxDBDataset>(QStringLiteral("frxDBDSSel"));
  frxDBDSSel->SetDataSet(clDSSel);
  frxDBDSSel2 = std::make_unique<TfrxDBDataset>(QStringLiteral("frxDBDSSel2"));
  frxDBDSSel2->SetDataSet(clDSSel2);
  frxReport->OnGetValue = [this](const QString& name, QVariant& value) { frxReportGetValue(name, value); };
  // Without a TDtMdObj the components still exist, but no database or transaction is set on them
  // here.
  if (DtMdObj) {
    DtMdSetDatabase(this, DtMdObj->Database());
    DtMdSetTransaction(this, DtMdObj->IBTrRead());
  }
}

TDtMdVantrel::~TDtMdVantrel() {
  // The handler captures this, so it is detached before the members it reads are destroyed.
  frxReport->OnGetValue = nullptr;
  // Must run while the links still exist: members are destroyed in reverse order of declaration,
  // so both links go before frxReport.
  frxReport->ClearDataSets();
  if (clDSSel->Active()) clDSSel->Close();
  if (IBqryTmp->Active()) IBqryTmp->Close();
}

void TDtMdVantrel::frxReportGetValue(const QString& varName, QVariant& value) {
  if (varName == u"LPUName") value = gGlbVar ? gGlbVar->LpuName : QString();
  if (varName == u"LPUNameSh") value = gGlbVar ? gGlbVar->LpuNameSh : QString();
  if (varName == u"RepTitle") value = RepTitle;
  if (varName == u"RepPrmDescr") value = RepPrmDescr;
  // Runs a query on each request and reuses IBqryTmp, so a report must not depend on rows still
  // open there.
  if (varName == u"DoctDescr") value = DoctDescr();
  if (varName == u"OssidAccPrsCnt") value = QString::number(OssidAccPrsCnt);
  if (varName == u"IsPrmPodrChecked") value = IsPrmPodrChecked;
}

QString TDtMdVantrel::DoctDescr() {
  SqlText = QStringLiteral(
                "SELECT D.DOCT_CD, D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, DctSpcSet.MDSPC_CD_V021_SET, "
                "DctSpcSet.MDSPC_NAME_SET FROM DOCT D LEFT OUTER JOIN GET_DOCTSPC_CD_SET(D.DOCT_ID) DctSpcSet ON "
                "(DctSpcSet.DOCT_ID_OUT = D.DOCT_ID) WHERE D.DOCT_ID = %1")
                .arg(DoctId);
  IBqryTmp->Close();
  IBqryTmp->SetSQL(SqlText);
  IBqryTmp->Open();
  QString text;
  if (!IBqryTmp->IsEmpty()) {
    QStringList parts;
    for (const char* name : {"DOCT_CD", "DOCT_SURNAME", "DOCT_NAME", "DOCT_PATRONYMIC", "MDSPC_CD_V021_SET",
                             "MDSPC_NAME_SET"})
      parts << VarToStr(IBqryTmp->FieldValue(QString::fromLatin1(name)));
    // The multi-argument form replaces all the places in one pass, so a percent sign and digit
    // inside a field value are not taken for a placeholder.
    text = QStringLiteral("%1, %2 %3 %4, (%5; %6)").arg(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
  }
  IBqryTmp->Close();
  return text;
}

bool VantrelRunIndicated(int steps, const std::function<void(TfrmIndic& indic)>& body,
                         const std::function<void()>& onFail, TIndicCancel cancel) {
  auto indic = std::make_unique<TfrmIndic>(cancel);
  try {
    indic->Start(steps, QStringLiteral("Подготовка отчета..."));
    body(*indic);
    return true;
  } catch (const std::exception& e) {
    onFail();
    // The progress window is destroyed before the error is handed on, but after onFail has run.
    indic.reset();
    AppHandleException(nullptr, e);
    return false;
  }
}

TClientDataSet* TDtMdVantrel::RunBuilder(int steps, const std::function<TClientDataSet*(TfrmIndic& indic)>& body,
                                         TIndicCancel cancel) {
  TClientDataSet* result = nullptr;
  const bool done = VantrelRunIndicated(
      steps, [&](TfrmIndic& indic) { result = body(indic); },
      [this] {
        // The dataset of a failed run is never shown: closed with the query.
        if (clDSSel->Active()) clDSSel->Close();
        IBqryTmp->Unprepare();  // closes it too
      },
      cancel);
  return done ? result : nullptr;
}

TIBQuery& TDtMdVantrel::OpenWith(TIBQuery& q, const QString& sql, const TSqlParams& params) {
  SqlText = sql;
  q.Close();
  q.SetSQL(sql);
  // Values the text does not name are skipped, so one list can serve several statements: with
  // values for A and B and a text holding only :A, just A is set. The match is case-sensitive.
  for (const auto& [name, value] : params)
    if (sql.contains(QLatin1Char(':') + QLatin1String(name))) q.ParamByName(QLatin1String(name)).SetAsVariant(value);
  q.Open();
  return q;
}

void TDtMdVantrel::OpenSel(const QString& sql, TfrmIndic& indic, bool clearRequired) {
  SqlText = sql;
  IBqryTmp->Close();
  IBqryTmp->SetSQL(SqlText);
  IBqryTmp->Open();
  // Done before the copy, so that clDSSel is loaded from fields whose flags are already cleared.
  if (clearRequired) ClearFieldsRequired(IBqryTmp);
  clDSSel->Close();
  // The table is reused between reports, and an old index could name fields the new statement
  // lacks.
  clDSSel->SetIndexFieldNames(QString());
  clDSSel->FieldDefs.Clear();
  clDSSel->IndexDefs.Clear();
  clDSSel->LoadFromDataSet(IBqryTmp);
  IBqryTmp->Close();
  indic.StepIt();
}

QString VantrelRefTitle(const QString& bookName) { return QStringLiteral("Справочник \"%1\"").arg(bookName); }
