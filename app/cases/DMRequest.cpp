/*
 * Builds the filtered request list and deletes single requests. RefreshRqstLst joins a fixed
 * select with the filter conditions, keeps the text in FLastSql and reopens IBqryRqst, which reads
 * through the read transaction and fills its two calculated columns in RqstCalcFields. DelRqst
 * works apart from the list on the shared write transaction and write statement, and leaves the
 * list as it is, so a caller has to refresh to see the row go.
 */
#include "DMRequest.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Sql.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"
#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
// Ends before WHERE and with a space, because RefreshRqstLst appends the conditions directly. The
// request's own job name takes precedence over the name in JOB.
const char* const cRqstSelect =
    "SELECT Rqst.RQST_ID, Rqst.RQST_DT, Rqst.RQST_NMB, Rqst.RQST_DESCR, Rqst.RQST_SM_CNTRCT, Rqst.JOB_ID, "
    "Rqst.CNTRCTANNX_ID, Rqst.RQST_SM_ESTIM, Rqst.RQST_SM_CALC, Rqst.RQST_READONLY, Rqst.RQST_STAT_ID, J.JOB_CD, "
    "COALESCE(Rqst.RQST_JOB_NAME, J.JOB_NAME) AS JOB_NAME FROM REQUEST Rqst "
    "LEFT OUTER JOIN JOB J ON (J.JOB_ID = Rqst.JOB_ID) ";

// A tail of the condition on an id list of the filter; "-1" is every id.
// The list comes from the settings file: it reaches the statement only
// rebuilt from its integers, a bad one restricts nothing.
QString IdTail(bool on, const QString& ids, const char* column) {
  if (!on) return QString();
  // With TPP_ID and a checked list of 3,5 the tail requires Rqst.TPP_ID to be 3 or 5. It starts
  // with AND, so it can only follow an existing condition.
  const QString checked = CheckedIdList(ids);
  if (checked == QLatin1String("-1")) return QString();
  return QStringLiteral(" AND (Rqst.%1 IN (%2)) ").arg(QLatin1String(column), checked);
}
}  // namespace

TDtMdRequest::TDtMdRequest(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), FDtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdRequest"));
  IBqryRqst = new TIBQuery(this);
  IBqryRqst->SetName(QStringLiteral("IBqryRqst"));
  IBqryRqst->SetReadOnly(true);
  for (const char* f : {"RQST_SM_ESTIM", "RQST_SM_CALC", "RQST_SM_CNTRCT"})
    IBqryRqst->AddField(QLatin1String(f), ftUnknown)->SetDisplayFormat(QStringLiteral("#,###.##"));
  IBqryRqst->AddField(QStringLiteral("JOB_CD"), ftUnknown, 6);
  IBqryRqst->AddField(QStringLiteral("JOB_NAME"), ftUnknown, 240);
  // The grid draws the flag as a picture.
  IBqryRqst->AddField(QStringLiteral("RQST_READONLY"), ftUnknown)->OnGetText = [](TField*, QString& text, bool) {
    // Only the displayed text is emptied; the field still holds the flag for the code that paints
    // the cell.
    text.clear();
  };
  // 248 characters fit the longest description: a job code of 6, the separator of 2 and a name of
  // 240.
  IBqryRqst->AddField(QStringLiteral("C_JOB_DESCR"), ftString, 248, fkCalculated);
  IBqryRqst->AddField(QStringLiteral("C_RQST_STAT_NAME"), ftString, 24, fkCalculated);
  IBqryRqst->OnCalcFields = &TDtMdRequest::RqstCalcFields;
  DtMdSetDatabase(this, FDtMdObj->Database());
  DtMdSetTransaction(this, FDtMdObj->IBTrRead());
  FQry = new TDtMdQry(this, FDtMdObj);
}

TDtMdRequest::~TDtMdRequest() { IBqryRqst->Close(); }

// Code 12 with the name Depot gives "12, Depot"; a request without JOB_ID shows the name alone.
// The status name stays empty when the status is null or the lookup module does not exist yet.
void TDtMdRequest::RqstCalcFields(TDataSet* ds) {
  const QString name = ds->FieldByName(QStringLiteral("JOB_NAME"))->AsString();
  QString descr = name;
  if (!ds->FieldByName(QStringLiteral("JOB_ID"))->IsNull())
    descr = QStringLiteral("%1, %2").arg(ds->FieldByName(QStringLiteral("JOB_CD"))->AsString(), name);
  ds->FieldByName(QStringLiteral("C_JOB_DESCR"))->SetAsString(descr.left(248));
  const QVariant stat = ds->FieldByName(QStringLiteral("RQST_STAT_ID"))->Value();
  QString statName;
  if (!VarIsClear(stat) && gDtMdLookup) gDtMdLookup->GetRqstStatName(stat, statName);
  ds->FieldByName(QStringLiteral("C_RQST_STAT_NAME"))->SetAsString(statName);
}

bool TDtMdRequest::RefreshRqstLst(int lpuId, const TPrmRequest& prm) {
  TWaitCursor wait;
  try {
    // BETWEEN takes in both end dates; an unchecked period adds no condition at all.
    const QString period = prm.IsPrmDtChecked ? QStringLiteral(" AND (Rqst.RQST_DT BETWEEN '%1' AND '%2') ")
                                                    .arg(DateToStr(prm.DtBeg), DateToStr(prm.DtEnd))
                                              : QString();
    // The three tails go in with one arg call, so a percent sign inside one of them is not taken
    // for a place marker. The text is stored before the query opens, so LastSql also returns a
    // statement that failed.
    FLastSql = QString::fromUtf8(cRqstSelect) +
               QStringLiteral("WHERE (Rqst.LPU_ID = %1)%2%3%4 ORDER BY Rqst.RQST_DT, Rqst.RQST_NMB")
                   .arg(lpuId)
                   .arg(period, IdTail(prm.IsPrmTpPayChecked, prm.TppIdSet, "TPP_ID"),
                        IdTail(prm.IsPrmRqstStatusChecked, prm.RqstStatusIdSet, "RQST_STAT_ID"));
    IBqryRqst->Close();
    IBqryRqst->SetSQL(FLastSql);
    IBqryRqst->Open();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdRequest::DelRqst(int lpuId, int rqstId) {
  TIBTransaction* tr = FDtMdObj->IBTrWrite();
  TIBSQL* s = FDtMdObj->IBSQLWrite();
  return RunInWriteTrans(tr, this, [&] {
    if (!tr->InTransaction()) tr->StartTransaction();
    // Number, date and year are read first, since they are gone once the row is deleted. For an
    // unknown id they stay empty, nothing is released and the delete matches no row.
    s->SetSQL(QStringLiteral("SELECT RQST_NMB, RQST_DT, EXTRACT(YEAR FROM RQST_DT) AS RQST_YEAR FROM REQUEST "
                             "WHERE (RQST_ID = %1)")
                  .arg(rqstId));
    s->ExecQuery();
    const QVariant nmb = s->Eof() ? QVariant() : s->Fields(0).AsVariant();
    const QDate dt = s->Eof() ? QDate() : s->Fields(1).AsDate();
    const int year = s->Eof() ? 0 : s->Fields(2).AsInteger();
    s->Close();
    s->SetSQL(QStringLiteral("SELECT DNMB_SQNTL FROM DOCNMB WHERE (LPU_ID = %1) AND (DNMBTP_ID = 2) AND (DNMB_YEAR = %2)")
                  .arg(lpuId)
                  .arg(year));
    s->ExecQuery();
    // A missing counter row or a null flag counts as not sequential.
    const bool sequential = !s->Eof() && !s->Fields(0).IsNull() && s->Fields(0).AsInteger() == 1;
    s->Close();
    // The number becomes free for reuse on the request's date.
    if (sequential && !VarIsClear(nmb) && dt.isValid()) {
      // Request 15 of 2024 leaves a row with year 2024 and value 15. It shares the transaction
      // with the delete below, so a number is not released while its request remains.
      s->SetSQL(QStringLiteral("INSERT INTO DOCNMBDEL (LPU_ID, DNMBTP_ID, DNMB_YEAR, DNMBD_VAL, DNMBD_DT) "
                               "VALUES (%1, 2, %2, %3, '%4')")
                    .arg(lpuId)
                    .arg(year)
                    .arg(nmb.toLongLong())
                    .arg(DateToStr(dt)));
      s->ExecQuery();
      s->Close();
    }
    s->SetSQL(QStringLiteral("DELETE FROM REQUEST WHERE RQST_ID = %1").arg(rqstId));
    s->ExecQuery();
    s->Close();
    return true;
  });
}
