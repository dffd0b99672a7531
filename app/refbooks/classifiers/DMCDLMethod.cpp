/*
 * Sets up the methods and their results as master and detail queries, with event handlers that
 * check, number and save the rows. Opening the methods opens the results, and closing them closes
 * the results first. A new row carries the key -1 until BeforePost draws a number from the
 * generator; AfterPost and AfterDelete then apply the change with the write transaction.
 */
#include "DMCDLMethod.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "DMDatedBook.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnModel.h"

TDtMdCDLMethod::TDtMdCDLMethod(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdCDLMethod"));
  IBQryCDLMethod = DatedBookFields::MakeQuery(this, QStringLiteral("IBQryCDLMethod"), QStringLiteral("CDLMETHOD"),
                                              {"CDLM_ID", "CDLM_NAME"}, QStringLiteral("CDLM_ID"));
  IBQryCDLMethod->SetSQL(QStringLiteral("SELECT CDLM_ID, CDLM_NAME FROM CDLMETHOD ORDER BY CDLM_NAME"));
  IBQryCDLResult = DatedBookFields::MakeQuery(this, QStringLiteral("IBQryCDLResult"), QStringLiteral("CDLRESULT"),
                                              {"CDLR_ID", "CDLM_ID", "CDLR_NAME"}, QStringLiteral("CDLR_ID"));
  IBQryCDLResult->SetSQL(
      QStringLiteral("SELECT CDLR_ID, CDLM_ID, CDLR_NAME FROM CDLRESULT WHERE CDLM_ID = :CDLM_ID ORDER BY CDLR_NAME"));
  dSrcCDLMethod = new TDataSource(IBQryCDLMethod);
  // The :CDLM_ID parameter of the results takes its value from the field of that name in the
  // current method row.
  IBQryCDLResult->SetDataSource(dSrcCDLMethod);
  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, DtMdObj->IBTrWrite());
  Qry = new TDtMdQry(this, DtMdObj);
  SetUpQuery(IBQryCDLMethod, QStringLiteral("CDLM_ID"), QStringLiteral("CDLM_NAME"), QStringLiteral("Метод диагностики"),
             QStringLiteral("GEN_CDLM_ID"));
  SetUpQuery(IBQryCDLResult, QStringLiteral("CDLR_ID"), QStringLiteral("CDLR_NAME"), QStringLiteral("Результат метода"),
             QStringLiteral("GEN_CDLR_ID"));
  IBQryCDLMethod->AfterOpen = [this](TDataSet*) { IBQryCDLResult->Open(); };
  IBQryCDLMethod->BeforeClose = [this](TDataSet*) { IBQryCDLResult->Close(); };
  // This replaces the handler SetUpQuery assigned, so it has to come after that call and set the
  // -1 key itself. It also links the new result to the current method.
  IBQryCDLResult->OnNewRecord = [this](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("CDLR_ID"))->SetValue(-1);
    ds->FieldByName(QStringLiteral("CDLM_ID"))->SetValue(IBQryCDLMethod->FieldByName(QStringLiteral("CDLM_ID"))->Value());
  };
  const auto askDelete = [](TDataSet* ds, const QString& name, const QString& label) {
    // Giving both texts to one arg call fills the places in a single pass, so a "%1" inside a
    // record's name stays as typed.
    if (!AskOkCancel(QStringLiteral("Удалить запись с %1: '%2' ?").arg(label, ds->FieldByName(name)->AsString().trimmed())))
      throw EAbort();
  };
  // A method whose results remain stays: the results hold no foreign key that would refuse it.
  IBQryCDLMethod->BeforeDelete = [this, askDelete](TDataSet* ds) {
    // One row is enough to refuse, so FIRST 1 stops the search there.
    TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT FIRST 1 1 FROM CDLRESULT WHERE CDLM_ID = :ID"),
                                   {{"ID", ds->FieldByName(QStringLiteral("CDLM_ID"))->Value()}}, false);
    const bool found = !q->Eof();
    q->Close();
    // The check comes before the question, so the user is not asked to confirm a deletion that
    // would be refused. EAbort stops the delete before the row is removed.
    if (found) {
      ShowErrorMsg(TObjModel::DependentsText({QStringLiteral("Результат метода")}));
      throw EAbort();
    }
    askDelete(ds, QStringLiteral("CDLM_NAME"), QStringLiteral("Метод диагностики"));
  };
  IBQryCDLResult->BeforeDelete = [askDelete](TDataSet* ds) {
    askDelete(ds, QStringLiteral("CDLR_NAME"), QStringLiteral("Результат метода"));
  };
}

TDtMdCDLMethod::~TDtMdCDLMethod() {
  // Closing the methods runs BeforeClose, which closes the results while both queries and the
  // source still exist. The detail is then unlinked before its source is deleted.
  IBQryCDLMethod->Close();
  IBQryCDLResult->SetDataSource(nullptr);
  delete dSrcCDLMethod;
}

// Gives either query the same rules for its key and name. The strings are captured by value
// because the handlers run long after this call has returned.
void TDtMdCDLMethod::SetUpQuery(TIBQuery* q, const QString& key, const QString& name, const QString& label,
                                const QString& generator) {
  q->FieldByName(key)->SetRequired(true);
  q->FieldByName(name)->SetDisplayLabel(label);
  // The key field is required, so a new row holds -1 in it until a real number is drawn.
  q->OnNewRecord = [key](TDataSet* ds) { ds->FieldByName(key)->SetValue(-1); };
  // An exception thrown here stops the post, so a blank or overlong name leaves the row in
  // editing.
  q->BeforePost = [this, key, name, label, generator](TDataSet* ds) {
    if (ds->FieldByName(name)->AsString().trimmed().isEmpty())
      throw Exception(QStringLiteral("Не указано значение поля '%1'").arg(label));
    DatedBookFields::CheckLengths(ds, {name});
    // An edited row keeps its key. For an insert the number is drawn after the checks, so a
    // refused name uses none up; a generator does not take numbers back on rollback.
    if (ds->State() != dsInsert) return;
    // The generator's name is a constant of the module, never typed text.
    ds->FieldByName(key)->SetValue(
        QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(generator), 0));
  };
  // The change is applied first and the query reopened afterwards, so the reread list already
  // holds the row, sorted by its name.
  q->AfterPost = [this, name](TDataSet* ds) {
    ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
    DataSetReopenLocate(ds, name);
  };
  // A refused apply is shown once here and ends silently; the change stays pending.
  q->OnUpdateError = [this](TDataSet*, const std::exception& e, TUpdateKind, TUpdateAction&) {
    ShowExceptionMsg(this, &e, QString());
    throw EAbort();
  };
  // A deleted row can no longer be located by name, so the variant that keeps the position is used
  // instead.
  q->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite()); };
}
