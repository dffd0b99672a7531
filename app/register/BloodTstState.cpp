/*
 * Keeps a small reference table editable in a grid window. The window creates its data module on
 * first show and hands the query to the base class grid. A post passes through BeforePost, which
 * checks the texts and gives a new row its key, and then AfterPost, which writes the cached change
 * and reopens the query. A delete is confirmed beforehand and written right after.
 */
#include "BloodTstState.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "DBGridEh.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "VarUtils.h"

namespace {

// The text is trimmed for the test, so a value made of spaces counts as missing.
void RequireText(TDataSet* ds, const char* field, const QString& label) {
  if (ds->FieldByName(QLatin1String(field))->AsString().trimmed().isEmpty())
    throw Exception(QStringLiteral("Не указано значение поля '%1'").arg(label));
}

// A failed write is shown with the database's text translated and the row stays pending.
void Write(const std::function<void()>& apply) {
  // The error is already on screen when EAbort is thrown. The throw still matters: it tells the
  // code that started the post or delete that the operation did not complete.
  try {
    apply();
  } catch (const std::exception& e) {
    ShowExceptionMsg(nullptr, &e, QString());
    throw EAbort();
  }
}

}  // namespace

TDtMdBloodTstState::TDtMdBloodTstState(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  TIBQuery* q = IBQryBloodTstState = new TIBQuery(this);
  q->SetName(QStringLiteral("IBQryBloodTstState"));
  q->SetSQL(QStringLiteral("SELECT BLDTS_ID, BLDTS_CD, BLDTS_NAME FROM BLOODTSTSTATE ORDER BY BLDTS_CD"));
  IBUpdBloodTstState = new TIBUpdateSQL(this);
  IBUpdBloodTstState->SetInsertSQL(QStringLiteral(
      "INSERT INTO BLOODTSTSTATE (BLDTS_ID, BLDTS_CD, BLDTS_NAME) VALUES (:BLDTS_ID, :BLDTS_CD, :BLDTS_NAME)"));
  // The key is matched through its OLD_ value, the one the row had when it was read.
  IBUpdBloodTstState->SetModifySQL(QStringLiteral(
      "UPDATE BLOODTSTSTATE SET BLDTS_CD = :BLDTS_CD, BLDTS_NAME = :BLDTS_NAME WHERE BLDTS_ID = :OLD_BLDTS_ID"));
  IBUpdBloodTstState->SetDeleteSQL(QStringLiteral("DELETE FROM BLOODTSTSTATE WHERE BLDTS_ID = :OLD_BLDTS_ID"));
  IBUpdBloodTstState->SetRefreshSQL(
      QStringLiteral("SELECT BLDTS_ID, BLDTS_CD, BLDTS_NAME FROM BLOODTSTSTATE WHERE BLDTS_ID = :BLDTS_ID"));
  q->SetCachedUpdates(true);
  q->SetUpdateObject(IBUpdBloodTstState);
  for (const char* f : {"BLDTS_ID", "BLDTS_CD", "BLDTS_NAME"}) q->AddField(QLatin1String(f), ftUnknown);
  // A placeholder until BeforePost replaces it with a generated key.
  q->OnNewRecord = [](TDataSet* ds) { ds->FieldByName("BLDTS_ID")->SetValue(-1); };
  q->BeforePost = [this](TDataSet* ds) {
    RequireText(ds, "BLDTS_CD", QStringLiteral("Код"));
    RequireText(ds, "BLDTS_NAME", QStringLiteral("Наименование"));
    // An edited row keeps its key. Because the text checks come first, a row they refuse uses up
    // no generator value.
    if (ds->State() != dsInsert) return;
    const QVariant id = QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_BLDTS_ID, 1) FROM RDB$DATABASE"), 0);
    // Without a key the post is stopped, so the placeholder -1 does not reach the table.
    if (VarIsClear(id)) throw EAbort();
    ds->FieldByName("BLDTS_ID")->SetValue(id);
  };
  q->AfterPost = [this](TDataSet* ds) {
    Write([this, ds] {
      ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
      // The query is ordered by code, so a new or changed code may belong in another place.
      // Reopening sorts the row in, and locating by BLDTS_CD returns the cursor to it.
      DataSetReopenLocate(ds, QStringLiteral("BLDTS_CD"));
    });
  };
  q->BeforeDelete = [](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с Код: '%1' ?").arg(ds->FieldByName("BLDTS_CD")->AsString())))
      throw EAbort();
  };
  q->AfterDelete = [this](TDataSet* ds) { Write([this, ds] { ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite()); }); };
  Qry = new TDtMdQry(this, dtMdObj);
  // These calls follow the creation of the query, the update object and Qry, as they work on what
  // this module owns.
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, dtMdObj->IBTrWrite());
}

// The query is closed while the module is still whole, before QObject deletes its children.
TDtMdBloodTstState::~TDtMdBloodTstState() { IBQryBloodTstState->Close(); }

TfrmBloodTstState::TfrmBloodTstState(QWidget* owner) : TfrmRefPattern(owner) {
  SetOwnCaption(QStringLiteral("Состояние положительного результата"));
  resize(600, 450);
}

void TfrmBloodTstState::showEvent(QShowEvent* event) {
  // Created once and owned by the window. This has to precede the base handler, so that the grid
  // already has its query and columns when that handler runs.
  if (!FDm) {
    FDm = new TDtMdBloodTstState(this, DtMdObj);
    UseGridOver(FDm->IBQryBloodTstState, QStringLiteral("BLDTS_ID"));
    ShowColumns({{"BLDTS_CD", "Код"}, {"BLDTS_NAME", "Наименование"}});
  }
  TfrmRefPattern::showEvent(event);
}
