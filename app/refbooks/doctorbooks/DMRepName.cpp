/*
 * Serves an editable list of REPNAME rows in which a saved change passes through one chain.
 * AfterPost or AfterDelete calls ApplyAndCommit, whose ApplyUpdates fires OnUpdateRecord for the
 * cached row, and that handler writes MEDDIR through RunMedDir and then REPNAME through
 * IBupdRepName. Both statements run on IBTransW, so the two tables change together or not at all,
 * while the list itself is read on IBTrans. A failed open is left in ErrMsg for the caller; a
 * failed save is shown to the user.
 */
#include "DMRepName.h"

#include "AppHandlers.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "WriteScope.h"

TDtMdRepName::TDtMdRepName(QObject* owner, TIBDatabase* db) : QObject(owner) {
  IBTrans = new TIBTransaction(this);
  SetBrowseParams(IBTrans);
  IBTransW = new TIBTransaction(this);
  SetWriteEachParams(IBTransW);
  IBqryRepName = new TIBQuery(this);
  IBqryRepName->SetName(QStringLiteral("IBqryRepName"));
  IBqryRepName->SetSQL(QStringLiteral("SELECT RPNM_FILE, RPNM_DESCR FROM REPNAME ORDER BY RPNM_FILE"));
  IBqryRepName->SetCachedUpdates(true);
  IBupdRepName = new TIBUpdateSQL(this);
  UpdateSqlSetStatements(IBupdRepName, QStringLiteral("REPNAME"), {"RPNM_FILE", "RPNM_DESCR"}, {"RPNM_FILE"});
  IBqryRepName->SetUpdateObject(IBupdRepName);
  for (const char* f : {"RPNM_FILE", "RPNM_DESCR"}) IBqryRepName->AddField(QLatin1String(f), ftUnknown);
  IBqryRepName->FieldByName(QStringLiteral("RPNM_FILE"))->SetRequired(true);
  IBqryRepName->FieldByName(QStringLiteral("RPNM_FILE"))->SetDisplayLabel(QStringLiteral("ИмяФайла"));
  IBSQLTmp = new TIBSQL(this);
  // The referral templates follow the name first, the book's own statement then.
  IBqryRepName->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction& action) {
    // Renaming A.fr3 to B.fr3 first moves the MEDDIR rows holding A.fr3 to B.fr3. A change of the
    // description alone leaves both values equal and skips MEDDIR, as an insert does.
    TField* file = ds->FieldByName(QStringLiteral("RPNM_FILE"));
    if (kind == ukModify && file->Value() != file->OldValue())
      RunMedDir(QStringLiteral("UPDATE MEDDIR SET RPNM_FILE = :NEW_FILE WHERE RPNM_FILE = :OLD_FILE"), file->Value(),
                file->OldValue());
    if (kind == ukDelete)
      RunMedDir(QStringLiteral("UPDATE MEDDIR SET RPNM_FILE = NULL WHERE RPNM_FILE = :OLD_FILE"), QVariant(),
                file->OldValue());
    IBupdRepName->Apply(kind);
    // Tells the data set that the row is already written.
    action = uaApplied;
  };
  IBqryRepName->AfterPost = [this](TDataSet* ds) { ApplyAndCommit(ds); };
  IBqryRepName->BeforeDelete = [](TDataSet* ds) {
    // EAbort thrown here stops the delete before the row leaves the list, so AfterDelete does not
    // run.
    if (!AskOkCancel(QStringLiteral("Удалить запись с ИмяФайла: %1 ?").arg(ds->FieldByName(QStringLiteral("RPNM_FILE"))->AsString())))
      throw EAbort();
  };
  IBqryRepName->AfterDelete = [this](TDataSet* ds) { ApplyAndCommit(ds); };
  DtMdSetDatabase(this, db);
  DtMdSetTransaction(this, IBTrans);
  // Set after the module-wide IBTrans, so that the statements that write end up on IBTransW.
  UpdateSqlSetTransaction(IBupdRepName, IBTransW);
  IBSQLTmp->SetTransaction(IBTransW);
}

TDtMdRepName::~TDtMdRepName() {
  // The query is closed before the transaction it reads in ends.
  IBqryRepName->Close();
  if (IBTransW->InTransaction()) IBTransW->Rollback();
  if (IBTrans->InTransaction()) IBTrans->Commit();
}

bool TDtMdRepName::Open() {
  try {
    if (!IBTrans->InTransaction()) IBTrans->StartTransaction();
    IBqryRepName->Open();
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

void TDtMdRepName::Refresh() { DataSetReopenLocate(IBqryRepName, QStringLiteral("RPNM_FILE")); }

void TDtMdRepName::RunMedDir(const QString& sql, const QVariant& newName, const QVariant& oldName) {
  IBSQLTmp->Close();
  IBSQLTmp->SetSQL(sql);
  // The statement for a delete has no NEW_FILE parameter; a null newName skips the binding.
  if (!newName.isNull()) IBSQLTmp->ParamByName(QStringLiteral("NEW_FILE")).SetAsVariant(newName);
  IBSQLTmp->ParamByName(QStringLiteral("OLD_FILE")).SetAsVariant(oldName);
  IBSQLTmp->ExecQuery();
  IBSQLTmp->Close();
}

// Applied in a write transaction of its own and committed at once; a
// failure drops the cache, rolls back and shows the error.
void TDtMdRepName::ApplyAndCommit(TDataSet* ds) {
  try {
    TWriteScope write(IBTransW, TWriteScope::RefuseCallers);
    try {
      ds->ApplyUpdates();
      write.Commit();
    } catch (...) {
      // The cache is dropped before the rollback, then the error goes on to the outer handler,
      // which shows it. CommitUpdates is reached only after the database commit has succeeded.
      ds->CancelUpdates();
      write.Rollback();
      throw;
    }
    ds->CommitUpdates();
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось сохранить изменения"), e);
  }
}
