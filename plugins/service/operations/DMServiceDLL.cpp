/*
 * Runs database work over many rows behind a progress form and supplies the statement helpers for
 * it. RunBulk shows the form, opens a transaction for a writing run, calls the body and commits
 * once. The helpers signal failure by throwing, which makes RunBulk roll back and return false.
 * OpenBulkSel and the executing helpers leave their statement in SqlText, so it shows the one last
 * tried, even if it failed.
 */
#include "DMServiceDLL.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "PrsSearchConds.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <QPushButton>
#include <memory>
#include <optional>

// The patient's birth date and sex from PERSON, the names from the latest
// row of the name history.
const QString TDtMdServiceDLL::cPersFIOSql = QStringLiteral(
    "SELECT GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, Prs.PRS_DT_BITH, Prs.PRS_SEX "
    "FROM PERSON Prs LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) GetPrsHist ON (1 = 1) "
    "WHERE (Prs.PRS_CD = :PrsCd)");

// The policy's identifier as text is made from its UUID (the stored text
// column is not kept filled).
const QString TDtMdServiceDLL::cPrsPolicySql = QStringLiteral(
    "SELECT GetPrsPolicy.*, PrsIns.PRSINS_POLICY_SER_OMS, PrsIns.PRSINS_POLICY_NMB_OMS, "
    "UUID_TO_CHAR(PrsIns.PRSINS_UUID) AS PRSINS_UUID_CH "
    "FROM GET_PRS_POLICY(:PrsId, :TppId, :Dt) GetPrsPolicy "
    "INNER JOIN PERSINS PrsIns ON (PrsIns.PRSINS_ID = GetPrsPolicy.PRSINS_ID) "
    "ORDER BY PrsIns.PRSINS_DT_BEG DESC");

namespace {
TIBQuery* NewQuery(QObject* owner, const char* name, bool unidirectional) {
  auto* q = new TIBQuery(owner);
  q->setObjectName(QLatin1String(name));
  q->Unidirectional = unidirectional;
  return q;
}

TIBSQL* NewSql(QObject* owner, const char* name) {
  auto* s = new TIBSQL(owner);
  s->setObjectName(QLatin1String(name));
  return s;
}
}  // namespace

TDtMdServiceDLL::TDtMdServiceDLL(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  IBqryTmp = NewQuery(this, "IBqryTmp", false);
  IBqryTmpDet = NewQuery(this, "IBqryTmpDet", true);
  IBqryTmpW = NewQuery(this, "IBqryTmpW", false);
  IBqryTmpDetW = NewQuery(this, "IBqryTmpDetW", true);
  IBSQLTmp = NewSql(this, "IBSQLTmp");
  IBStPrTmp = NewSql(this, "IBStPrTmp");
  IBqryPersFIO = NewQuery(this, "IBqryPersFIO", false);
  IBqryPersFIO->SetSQL(cPersFIOSql);
  IBqryPrsPolicy = NewQuery(this, "IBqryPrsPolicy", false);
  IBqryPrsPolicy->SetSQL(cPrsPolicySql);

  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdQry = new TDtMdQry(this, DtMdObj);
  DtMdSetWriteTransaction(this, DtMdObj->IBTrWrite());
  // These two are set after the module-wide calls, so whatever those assigned, they end on the
  // write transaction and see rows the operation has not yet committed.
  IBqryTmpW->SetTransaction(DtMdObj->IBTrWrite());
  IBqryTmpDetW->SetTransaction(DtMdObj->IBTrWrite());
  AppProcObj = new TAppProcObj(DtMdObj);
  SqlText.clear();
  LastErrMsg.clear();
  XsdFileName = ExeDirFile(QStringLiteral("../Hlp/XMLInp.xsd"));
  Count = 0;
}

TDtMdServiceDLL::~TDtMdServiceDLL() {
  // AppProcObj was created without an owner and is deleted here; the queries are children of the
  // module and go with it.
  StringsFreeObjects(StrLst);
  delete AppProcObj;
}

bool TDtMdServiceDLL::RunBulk(const QString& statusText, bool writes, const std::function<void(TBulkRun&)>& body,
                              TBulkErrStyle errStyle) {
  LastErrMsg.clear();
  // The operations run to their end, their first error or "Отмена" (the
  // long work stops the running statement; the write transaction is rolled
  // back as on any error).
  auto indic = std::make_unique<TfrmIndic>(TIndicCancel::Stops);
  if (!statusText.isEmpty()) indic->SetStatusText(statusText);
  indic->show();
  indic->repaint();
  // Declared outside the try block so that the handler still sees the patient code. A body must
  // set it for each row, or ErrText names an earlier patient: code 417 gives "Код: 417; " before
  // the message.
  TBulkRun run;
  run.Indic = indic.get();
  // Destroyed before indic, as it is declared after it, so the last status text is copied while
  // the form still exists, on success and on failure.
  struct TKeepText {
    TfrmIndic* Indic;
    QString& Text;
    ~TKeepText() { Text = Indic->StatusText; }
  } keep{indic.get(), IndicText};
  try {
    std::optional<TWriteScope> scope;
    // Stands inside the try block, so a refused transaction is reported like an error of the body.
    // Without writes no transaction is opened here.
    if (writes) scope.emplace(DtMdObj->IBTrWrite(), TWriteScope::RefuseCallers);
    body(run);
    if (scope) scope->Commit();
    return true;
  } catch (const std::exception& e) {
    // Leaving the block has rolled the write transaction back.
    switch (errStyle) {
      case TBulkErrStyle::Handler: AppHandleException(nullptr, e); break;
      case TBulkErrStyle::Message: ShowExceptionMsg(nullptr, &e, QString()); break;
      case TBulkErrStyle::ErrText: {
        const QString msg = ExceptionMessage(e);
        LastErrMsg = run.PrsCd.isNull() || !run.PrsCd.isValid()
                         ? msg
                         : QStringLiteral("Код: %1; %2").arg(run.PrsCd.toLongLong()).arg(msg);
        break;
      }
    }
    return false;
  }
}

int TDtMdServiceDLL::OpenBulkSel(TBulkRun& run, TIBQuery* q, const QString& sql, const TSqlParams& params) {
  q->Close();
  SqlText = sql;
  q->SetSQL(sql);
  BindSqlParams(q, params);
  q->Open();
  // RecordCount counts only the rows fetched so far, so Last fetches them all first. First then
  // has to scroll back, which a unidirectional query cannot do. An empty selection still gets a
  // maximum of 1.
  q->Last();
  const int rows = q->RecordCount();
  q->First();
  run.Indic->SetMaxValue(rows > 0 ? rows : 1);
  return rows;
}

void TDtMdServiceDLL::SqlExecTmp(const QString& sql, const TSqlParams& params) {
  try {
    SqlText = sql;
    // A statement run row by row is prepared once.
    if (IBSQLTmp->SQL() != sql) IBSQLTmp->SetSQL(sql);
    for (const auto& [name, value] : params) IBSQLTmp->ParamByName(name).SetAsVariant(value);
    IBSQLTmp->ExecQuery();
    IBSQLTmp->Close();
  } catch (const std::exception& e) {
    LastErrMsg = ExceptionMessage(e);
    throw;  // the database error as it came, for the handler's translation
  }
}

void TDtMdServiceDLL::DtMdObjExecSql(const QString& sql) {
  SqlText = sql;
  if (!DtMdObj->ExecSql(sql)) throw Exception(DtMdObj->LastErrMsg());
}

QString TDtMdServiceDLL::IdSetCond(const QString& column, const QString& idSet) {
  // Only a lone "-1" means all; "-1,5" goes on to the list conversion. The result can be empty, so
  // a caller must add its AND only when there is text.
  if (idSet.trimmed() == QLatin1String("-1")) return QString();
  return QStringLiteral("(%1 IN (%2))").arg(column, CsvToIdList(idSet));
}

// Closes q before and after, so q must not be a query the caller is looping over. An unchanged
// text is not set again, which suits calls made row by row. Null means either no row or a Null
// column.
QVariant TDtMdServiceDLL::ValueOn(TIBQuery* q, const QString& sql, const TSqlParams& params) {
  q->Close();
  if (q->SQL() != sql) q->SetSQL(sql);
  BindSqlParams(q, params);
  q->Open();
  const QVariant v = q->Eof() ? VarNull() : q->Field(0)->Value();
  q->Close();
  return v;
}

// The caller has to bind DTBEG and DTEND on the query that uses this text.
QString TDtMdServiceDLL::VisPeriodCond(const QString& column) {
  return SqlDayPeriodCond(column, QStringLiteral(":DTBEG"), QStringLiteral(":DTEND"));
}
