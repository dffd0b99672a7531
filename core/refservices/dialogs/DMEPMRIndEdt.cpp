/*
 * Keeps the edited norms of one indicator in memory and writes them with the indicator in a single
 * transaction. Rows are read through the read transaction, changed in the cache of qryNorms, and
 * sent by the statements of updNorms when Save runs. SetEPMRInd has to come before InsertNorm and
 * Save, which work on that indicator.
 */
#include "DMEPMRIndEdt.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "IBDatabase.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnEPMRInd.h"
#include "UnModel.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {
const char* const cNormsSql =
    "SELECT EPMRINDNM_ID, EPMRIND_ID, EPMRINDNM_SEX, EPMRINDNM_AGE_BEG, EPMRINDNM_AGE_END, EPMRINDNM_NUM_BEG, "
    "EPMRINDNM_NUM_END, EPMRINDNM_TXT FROM EPMRINDNOM WHERE EPMRIND_ID = :EPMRIND_ID "
    "ORDER BY EPMRINDNM_SEX, EPMRINDNM_AGE_BEG";
// Serves both the insert and the refresh statement. Its order must match the VALUES list of the
// insert, which pairs columns and parameters by position.
const char* const cColumns =
    "EPMRINDNM_ID, EPMRIND_ID, EPMRINDNM_SEX, EPMRINDNM_AGE_BEG, EPMRINDNM_AGE_END, EPMRINDNM_NUM_BEG, "
    "EPMRINDNM_NUM_END, EPMRINDNM_TXT";
}  // namespace

TDtMdEPMRIndEdt::TDtMdEPMRIndEdt(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), FDtMdObj(dtMdObj), FQry(new TDtMdQry(this, dtMdObj)) {
  qryNorms = new TIBQuery(this);
  qryNorms->SetName(QStringLiteral("qryNorms"));
  updNorms = new TIBUpdateSQL(this);
  updNorms->SetInsertSQL(QStringLiteral("INSERT INTO EPMRINDNOM (%1) VALUES (:EPMRINDNM_ID, :EPMRIND_ID, "
                                        ":EPMRINDNM_SEX, :EPMRINDNM_AGE_BEG, :EPMRINDNM_AGE_END, "
                                        ":EPMRINDNM_NUM_BEG, :EPMRINDNM_NUM_END, :EPMRINDNM_TXT)")
                             .arg(QLatin1String(cColumns)));
  // The OLD_ parameter carries the key as it was read, so the row is found even if the key field
  // was changed.
  updNorms->SetModifySQL(QStringLiteral(
      "UPDATE EPMRINDNOM SET EPMRINDNM_ID = :EPMRINDNM_ID, EPMRIND_ID = :EPMRIND_ID, EPMRINDNM_SEX = "
      ":EPMRINDNM_SEX, EPMRINDNM_AGE_BEG = :EPMRINDNM_AGE_BEG, EPMRINDNM_AGE_END = :EPMRINDNM_AGE_END, "
      "EPMRINDNM_NUM_BEG = :EPMRINDNM_NUM_BEG, EPMRINDNM_NUM_END = :EPMRINDNM_NUM_END, EPMRINDNM_TXT = "
      ":EPMRINDNM_TXT WHERE EPMRINDNM_ID = :OLD_EPMRINDNM_ID"));
  updNorms->SetDeleteSQL(QStringLiteral("DELETE FROM EPMRINDNOM WHERE EPMRINDNM_ID = :OLD_EPMRINDNM_ID"));
  updNorms->SetRefreshSQL(QStringLiteral("SELECT %1 FROM EPMRINDNOM WHERE EPMRINDNM_ID = :EPMRINDNM_ID")
                              .arg(QLatin1String(cColumns)));
  qryNorms->SetDatabase(dtMdObj->Database());
  qryNorms->SetTransaction(dtMdObj->IBTrRead());
  // With cached updates a Post or Delete stays in memory until ApplyUpdates, so closing the editor
  // without saving leaves the table untouched.
  qryNorms->SetCachedUpdates(true);
  qryNorms->SetUpdateObject(updNorms);
  UpdateSqlSetTransaction(updNorms, dtMdObj->IBTrWrite());
  qryNorms->SetSQL(QString::fromLatin1(cNormsSql));
  qryNorms->OnNewRecord = [this](TDataSet*) { NormNewRecord(); };
  qryNorms->BeforePost = [this](TDataSet*) { NormBeforePost(); };
}

bool TDtMdEPMRIndEdt::OpenNorms(int indId, QString& errMsg) {
  errMsg.clear();
  try {
    qryNorms->Close();
    qryNorms->ParamByName(QStringLiteral("EPMRIND_ID")).SetAsInteger(indId);
    qryNorms->Open();
    return true;
  } catch (const std::exception& e) {
    errMsg = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdEPMRIndEdt::InsertNorm() {
  // Id -1 marks an indicator not yet stored; a norm added now would have no valid EPMRIND_ID to
  // refer to.
  if (!FEPMRInd || FEPMRInd->Id() == -1) {
    ShowInfoMsg(QStringLiteral("Для выполнения команды основную запись необходимо сохранить. Нажмите кнопку "
                               "\"Применить\"!"));
    return false;
  }
  qryNorms->Append();
  return true;
}

void TDtMdEPMRIndEdt::NormNewRecord() {
  if (FEPMRInd) qryNorms->FieldByName(QStringLiteral("EPMRIND_ID"))->SetValue(FEPMRInd->Id());
}

void TDtMdEPMRIndEdt::NormBeforePost() {
  TField* id = qryNorms->FieldByName(QStringLiteral("EPMRINDNM_ID"));
  // An edited row keeps its key; a new one takes the next generator value. Generators stand
  // outside transactions, so a rolled back save leaves a gap in the numbers.
  if (!id->IsNull()) return;
  const QVariant key =
      QryGetValue(FQry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_EPMRINDNM_ID, 1) FROM RDB$DATABASE"), 0);
  if (VarIsClear(key)) throw EDatabaseError(QStringLiteral("GEN_EPMRINDNM_ID"));
  id->SetValue(key);
}

bool TDtMdEPMRIndEdt::NormsPending() const {
  // A row still being edited is not yet among the cached updates, hence the separate test of the
  // state.
  return qryNorms->Active() && (qryNorms->State() == dsEdit || qryNorms->State() == dsInsert ||
                                qryNorms->UpdatesPending());
}

bool TDtMdEPMRIndEdt::Save(QString& errMsg) {
  errMsg.clear();
  if (!FEPMRInd) return false;
  if (!FEPMRInd->CheckFields(errMsg)) return false;
  const int formerId = FEPMRInd->Id();
  TIBTransaction* tr = FDtMdObj->IBTrWrite();
  bool started = false;  // a transaction already open is the caller's: never rolled back here
  try {
    TWriteScope scope(tr, TWriteScope::RefuseCallers);
    started = true;
    // The indicator goes before its norms, which refer to its key. A duplicate counts as a failure
    // even when Post itself succeeds.
    if (!FEPMRInd->Post(nullptr) || FEPMRInd->Duplicate()) throw Exception(FEPMRInd->LastError());
    if (qryNorms->Active()) {
      // The open row must be posted to enter the cache, or ApplyUpdates would miss it; this also
      // gives a new row its key through NormBeforePost.
      if (qryNorms->State() == dsEdit || qryNorms->State() == dsInsert) qryNorms->Post();
      qryNorms->ApplyUpdates();
    }
    tr->Commit();
    // The cache is cleared after the commit, so a commit that fails goes to the handler without
    // reaching this step.
    if (qryNorms->Active()) qryNorms->CommitUpdates();
  } catch (const std::exception& e) {
    errMsg = ExceptionMessage(e);
    if (started && tr->InTransaction()) tr->Rollback();
    // Post may already have given a new indicator its key. Putting back -1 makes the next attempt
    // an insert again instead of an update of a row that was rolled back.
    FEPMRInd->SetId(formerId);
    return false;
  }
  // Written once: the next save changes this row.
  FEPMRInd->SetDataSetState(dssEdit);
  return true;
}
