/*
 * Keeps one patient's account: lists its rows, computes a running balance, and lets hand entries
 * be added, changed and deleted. OpenPersAcc reads the rows and copies them into clDSTmp, on which
 * CalcSaldo works and from whose current row OpenPersAccEdt takes the entry to edit. The edit
 * stays in a cached-update query until ApplyPersAccEdt writes it in a write transaction or
 * CancelPersAccEdt drops it. Neither writing nor deleting refreshes the copy, so OpenPersAcc has
 * to follow. Patient and row number are shared state that the caller sets beforehand.
 */
#include "DMPersAccount.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnPersAccount.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <exception>

namespace {

// The contract text: "№ %s от %s" with a contract, ", прил № %d" with an
// annex, the two joined by "%s %s".
const char* const cListSql =
    "SELECT PrsAcc.PRSACC_DT, PrsAcc.PRSACC_SM_DB, PrsAcc.PRSACC_SM_CR, "
    "CAST(IIF(PrsAcc.CNTRCT_ID IS NULL, '', '№ ' || COALESCE(Cntrct.CNTRCT_NMB_REG, '') || ' от ' || "
    "COALESCE(LPAD(EXTRACT(DAY FROM Cntrct.CNTRCT_DT_BEG), 2, '0') || '.' || "
    "LPAD(EXTRACT(MONTH FROM Cntrct.CNTRCT_DT_BEG), 2, '0') || '.' || EXTRACT(YEAR FROM Cntrct.CNTRCT_DT_BEG), '')) "
    "|| ' ' || IIF(PrsAcc.CNTRCTANNX_ID IS NULL, '', ', прил № ' || COALESCE(CntrctAnnx.CNTRCTANNX_NMB, '')) "
    "AS VARCHAR(120)) AS C_CNTRCT_DESCR, PrsAcc.PRSACC_DESCR, CAST(NULL AS NUMERIC(18, 2)) AS C_PRSACC_SM_SLD, "
    "PrsAcc.PRS_ID, PrsAcc.PRSACC_NMB, PrsAcc.CNTRCT_ID, PrsAcc.CNTRCTANNX_ID, Cntrct.CNTRCT_NMB_REG, "
    "Cntrct.CNTRCT_DT_BEG, CntrctAnnx.CNTRCTANNX_NMB "
"FROM PERSACCOUNT PrsAcc LEFT OUTER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = PrsAcc.CNTRCT_ID) "
    "LEFT OUTER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = PrsAcc.CNTRCTANNX_ID) "
    "WHERE (PrsAcc.PRS_ID = :PrsId) ORDER BY PrsAcc.PRSACC_DT DESC";

// Patient and number together identify a row. The credit and the contract are not selected, so a
// hand entry can only carry a date, a debit sum and a text.
const char* const cEdtSql =
    "SELECT PRS_ID, PRSACC_DT, PRSACC_NMB, PRSACC_SM_DB, PRSACC_DESCR FROM PERSACCOUNT "
    "WHERE (PRS_ID = :PRS_ID) AND (PRSACC_NMB = :PRSACC_NMB)";

// Counts the leading columns of cListSql, from PRSACC_DT to C_PRSACC_SM_SLD. Columns are hidden by
// position, so a column added or moved there changes what the grid shows.
constexpr int cShownFields = 6;

const QString cMissing = QStringLiteral("Не указано значение поля '%1'");

}  // namespace

TDtMdPersAccount::TDtMdPersAccount(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  IBQryPersAcc = new TIBQuery(this);
  IBQryPersAcc->SetName(QStringLiteral("IBQryPersAcc"));
  IBQryPersAcc->SetSQL(QString::fromUtf8(cListSql));
  IBQryPersAccEdt = new TIBQuery(this);
  IBQryPersAccEdt->SetName(QStringLiteral("IBQryPersAccEdt"));
  IBQryPersAccEdt->SetSQL(QLatin1String(cEdtSql));
  // With cached updates a Post only changes memory; the database is touched when ApplyPersAccEdt
  // calls ApplyUpdates with the statements below.
  IBQryPersAccEdt->SetCachedUpdates(true);
  IBUpdSqlPersAccEdt = new TIBUpdateSQL(this);
  IBUpdSqlPersAccEdt->SetInsertSQL(QStringLiteral(
      "INSERT INTO PERSACCOUNT (PRS_ID, PRSACC_DESCR, PRSACC_DT, PRSACC_NMB, PRSACC_SM_DB) "
      "VALUES (:PRS_ID, :PRSACC_DESCR, :PRSACC_DT, :PRSACC_NMB, :PRSACC_SM_DB)"));
  // The OLD_ parameters hold the key as it was read, so the row is found even if its number was
  // changed during the edit.
  IBUpdSqlPersAccEdt->SetModifySQL(QStringLiteral(
      "UPDATE PERSACCOUNT SET PRS_ID = :PRS_ID, PRSACC_DESCR = :PRSACC_DESCR, PRSACC_DT = :PRSACC_DT, "
      "PRSACC_NMB = :PRSACC_NMB, PRSACC_SM_DB = :PRSACC_SM_DB WHERE (PRS_ID = :OLD_PRS_ID) AND "
      "(PRSACC_NMB = :OLD_PRSACC_NMB)"));
  IBUpdSqlPersAccEdt->SetDeleteSQL(
      QStringLiteral("DELETE FROM PERSACCOUNT WHERE (PRS_ID = :OLD_PRS_ID) AND (PRSACC_NMB = :OLD_PRSACC_NMB)"));
  IBQryPersAccEdt->SetUpdateObject(IBUpdSqlPersAccEdt);
  IBQryPersAccEdt->OnNewRecord = [this](TDataSet* ds) { NewEntry(ds); };
  IBQryPersAccEdt->BeforePost = [this](TDataSet* ds) { CheckEntry(ds); };
  clDSTmp = new TClientDataSet(QStringLiteral("clDSTmp"), this);
  Qry = new TDtMdQry(this, dtMdObj);
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, dtMdObj->IBTrWrite());
}

TDtMdPersAccount::~TDtMdPersAccount() {
  IBQryPersAccEdt->Close();
  IBQryPersAcc->Close();
}

// Without a patient the queries run with -1 instead of reading through a null pointer.
int TDtMdPersAccount::PrsId() const { return FPerson ? FPerson->Id() : -1; }

// Runs on each appended row. The number -1 is a placeholder that ApplyPersAccEdt replaces before
// posting.
void TDtMdPersAccount::NewEntry(TDataSet* ds) {
  ds->FieldByName(QStringLiteral("PRS_ID"))->SetValue(PrsId());
  ds->FieldByName(QStringLiteral("PRSACC_DT"))->SetValue(gPrivVar ? gPrivVar->DtWork : Today());
  ds->FieldByName(QStringLiteral("PRSACC_NMB"))->SetValue(-1);
}

// Rejects by throwing. Only null is refused: a debit of 0 or a negative one passes.
void TDtMdPersAccount::CheckEntry(TDataSet* ds) {
  if (ds->FieldByName(QStringLiteral("PRSACC_DT"))->IsNull()) throw Exception(cMissing.arg(QStringLiteral("Дата")));
  if (ds->FieldByName(QStringLiteral("PRSACC_SM_DB"))->IsNull()) throw Exception(cMissing.arg(QStringLiteral("Сумма Дб")));
}

bool TDtMdPersAccount::OpenPersAcc() {
  FErrMsg.clear();
  try {
    IBQryPersAcc->Close();
    IBQryPersAcc->ParamByName(QStringLiteral("PrsId")).SetAsInteger(PrsId());
    IBQryPersAcc->Open();
    // The copy is left read-only by the previous opening and by CalcSaldo, so this has to be
    // lifted before it is loaded again. C_PRSACC_SM_SLD arrives as null and stays empty until
    // CalcSaldo is called.
    clDSTmp->SetReadOnly(false);
    clDSTmp->Close();
    clDSTmp->LoadFromDataSet(IBQryPersAcc);
    for (const char* f : {"PRSACC_SM_DB", "PRSACC_SM_CR"})
      clDSTmp->FieldByName(QLatin1String(f))->SetDisplayFormat(QStringLiteral("#.##"));
    // The grid shows the first six columns; the keys and the contract's parts stay hidden.
    for (int i = cShownFields; i < clDSTmp->FieldCount(); ++i) clDSTmp->Field(i)->SetVisible(false);
    clDSTmp->First();
    clDSTmp->SetReadOnly(true);
    return true;
  } catch (const std::exception& e) {
    FErrMsg = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdPersAccount::CalcPersAcc() {
  TPersAccountLst lst(DtMdObj);
  // The order matters: if loading fails, || skips saving, so the stored rows are not replaced from
  // an incomplete list. Both calls put their error text straight into FErrMsg.
  if (!lst.LoadPrsAccLst(PrsId(), FErrMsg) || !lst.SavePrsAccLst(PrsId(), FErrMsg)) return false;
  return OpenPersAcc();
}

// Only opens the query; the caller appends or edits the row afterwards.
bool TDtMdPersAccount::OpenPersAccEdt(bool insert) {
  FErrMsg.clear();
  try {
    IBQryPersAccEdt->Close();
    IBQryPersAccEdt->ParamByName(QStringLiteral("PRS_ID")).SetAsInteger(PrsId());
    const bool row = !insert && clDSTmp->Active() && !clDSTmp->IsEmpty();
    // When inserting, or when the copy is closed or empty, 0 is asked for. NextHandNmb never gives
    // that number, as it starts at -1 and goes down.
    IBQryPersAccEdt->ParamByName(QStringLiteral("PRSACC_NMB"))
        .SetAsInteger(row ? clDSTmp->FieldByName(QStringLiteral("PRSACC_NMB"))->AsInteger() : 0);
    IBQryPersAccEdt->Open();
    return true;
  } catch (const std::exception& e) {
    FErrMsg = ExceptionMessage(e);
    return false;
  }
}

// Hand entries are numbered downwards below zero: with -1, -2 and -3 present the next is -4, and
// without any it is -1. If -3 is deleted, the next entry gets -3 again.
int TDtMdPersAccount::NextHandNmb() {
  const QVariant lowest = QryGetValue(
      Qry->IBqryWrite1(),
      QStringLiteral("SELECT MIN(PRSACC_NMB) FROM PERSACCOUNT WHERE (PRS_ID = %1) AND (PRSACC_NMB < 0)").arg(PrsId()), 0);
  // An invalid value means the read failed, a null one that there are no hand entries. Without
  // this test a failed read would also end as -1 and could clash with an existing entry.
  if (!lowest.isValid()) throw Exception(QStringLiteral("Лицевой счет: номер записи не прочитан"));
  return VarIsNull(lowest) ? -1 : lowest.toInt() - 1;
}

bool TDtMdPersAccount::ApplyPersAccEdt() {
  FErrMsg.clear();
  TIBQuery* q = IBQryPersAccEdt;
  try {
    // Checked before the write scope opens, so a missing value ends the call without a
    // transaction.
    CheckEntry(q);
    TWriteScope trans(DtMdObj->IBTrWrite());
    // The number must be set while the row is still in insert state, before the next line posts
    // it. An edited entry keeps its number.
    if (q->State() == dsInsert) q->FieldByName(QStringLiteral("PRSACC_NMB"))->SetValue(NextHandNmb());
    DataSetSetMode(q, 1);
    if (q->UpdatesPending()) {
      try {
        q->ApplyUpdates();
      } catch (const std::exception& e) {
        const QString text = QStringLiteral("<%1>%2").arg(QStringLiteral("Лицевой счет"), ExceptionMessage(e));
        // The handler gets the prefixed text, then the same text is thrown on, so that Commit is
        // skipped and FErrMsg is filled below.
        AppHandleException(this, Exception(text));
        throw Exception(text);
      }
    }
    trans.Commit();
    // Comes after Commit on purpose: if Commit throws, this is skipped and the entry is not marked
    // as written.
    CommitUpdatesAfter(trans, q);
    // Remembers the number just given, so the caller can find the new row after reopening the
    // list.
    FPrsAccNmb = q->FieldByName(QStringLiteral("PRSACC_NMB"))->AsInteger();
    return true;
  } catch (const std::exception& e) {
    FErrMsg = ExceptionMessage(e);
    return false;
  }
}

// Two layers are undone: Cancel drops the row still being edited, CancelUpdates the changes posted
// but not yet applied.
void TDtMdPersAccount::CancelPersAccEdt() {
  if (!IBQryPersAccEdt->Active()) return;
  if (IBQryPersAccEdt->State() != dsBrowse) IBQryPersAccEdt->Cancel();
  IBQryPersAccEdt->CancelUpdates();
}

// Deletes by the number in FPrsAccNmb, so SetPrsAccNmb must come first: the field starts at -1,
// which is also the number of a patient's first hand entry.
bool TDtMdPersAccount::DelPersAcc() {
  FErrMsg.clear();
  try {
    TWriteScope trans(DtMdObj->IBTrWrite());
    const QString sql =
        QStringLiteral("DELETE FROM PERSACCOUNT WHERE (PRS_ID = %1) AND (PRSACC_NMB = %2)").arg(PrsId()).arg(FPrsAccNmb);
    QString err;
    // SqlExec reports failure by its result; throwing turns it into the common error path and
    // leaves the scope without Commit.
    if (!SqlExec(DtMdObj->IBSQLWrite(), sql, err)) throw Exception(err);
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    FErrMsg = ExceptionMessage(e);
    return false;
  }
}

// Relies on the newest-first order of cListSql and walks from the last row up. A debit of 100,
// then a credit of 30, then a debit of 50 give balances of 100, 70 and 120, and 120 is returned. A
// closed or empty copy gives 0.
double TDtMdPersAccount::CalcSaldo() {
  TClientDataSet* ds = clDSTmp;
  if (!ds->Active() || ds->IsEmpty()) return 0;
  const int cur = ds->RecNo();
  ds->SetReadOnly(false);
  ds->DisableControls();
  double total = 0, after = 0;
  TField* db = ds->FieldByName(QStringLiteral("PRSACC_SM_DB"));
  TField* cr = ds->FieldByName(QStringLiteral("PRSACC_SM_CR"));
  TField* sld = ds->FieldByName(QStringLiteral("C_PRSACC_SM_SLD"));
  for (int r = ds->RecordCount(); r >= 1; --r) {
    ds->SetRecNo(r);
    // A null debit or credit counts as 0.
    const double move = VarToFloatDef(db->Value(), 0) - VarToFloatDef(cr->Value(), 0);
    after += move;
    total += move;
    ds->Edit();
    sld->SetValue(after);
    ds->Post();
  }
  // The row is restored before the controls are enabled, so the grid doesn't follow the walk
  // through the rows.
  ds->SetRecNo(cur);
  ds->EnableControls();
  ds->SetReadOnly(true);
  return total;
}
