/*
 * Keeps the list of medicines open for editing and, beneath it, the prices and schemes of the
 * medicine under the cursor. The constructor builds the queries and hangs the editing rules on the
 * events of the medicine query: checks and a new key before a post, the write and the reopening
 * after it. Moving the cursor queries both detail lists again for the id from CurrentMdPrepId. The
 * date stays in FOnDate and the filter flag in FShowActual, so later scrolls reuse what the last
 * refresh was given.
 */
#include "DMRefMedPrep.h"

#include <functional>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "IBSQL.h"
#include "UnMedPrepPrice.h"
#include "UnMedPrepSch.h"
#include "VarUtils.h"

namespace {
// The text names the parameter :DT, so a caller that appends it must also bind DT. Both ends
// count: a row from 01.01.2024 to 30.06.2024 is valid on 30.06.2024 but not on 01.07.2024. With a
// NULL end BETWEEN cannot come out true, so the second branch admits a row that has begun and is
// still open.
QString MedPrepActual(const char* beg, const char* end) {
  return QStringLiteral(" AND ((:DT BETWEEN %1 AND %2) OR ((%1 <= :DT) AND (%2 IS NULL)))")
      .arg(QLatin1String(beg), QLatin1String(end));
}
QString MedPrepDate(const TField* f) { return f->IsNull() ? QString() : f->AsDate().toString(QStringLiteral("dd.MM.yyyy")); }
}  // namespace

TDtMdRefMedPrep::TDtMdRefMedPrep(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdRefMedPrep"));
  KeyValue = VarNull();
  FOnDate = gPrivVar->DtWork;
  IBqryMedPrep = new TIBQuery(this);
  IBqryMedPrep->SetName(QStringLiteral("IBqryMedPrep"));
  IBqryMedPrep->AddField(QStringLiteral("MDPREP_ID"), ftInteger);
  IBqryMedPrep->AddField(QStringLiteral("MDPREP_CD"), ftString, 6);
  IBqryMedPrep->AddField(QStringLiteral("MDPREP_NAME"), ftString, 320);
  for (const char* f : {"MDPREP_DT_BEG", "MDPREP_DT_END"}) {
    TField* d = IBqryMedPrep->AddField(QLatin1String(f), ftDate);
    d->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
    d->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, DtMdObj);
  }
  IBUpdMedPrep = new TIBUpdateSQL(this);
  IBUpdMedPrep->setObjectName(QStringLiteral("IBUpdMedPrep"));
  // Updates find the row by its old code, deletes by the key.
  UpdateSqlSetStatements(IBUpdMedPrep, QStringLiteral("MEDPREP"),
                         {"MDPREP_ID", "MDPREP_CD", "MDPREP_NAME", "MDPREP_DT_BEG", "MDPREP_DT_END"}, {QStringLiteral("MDPREP_CD")});
  IBUpdMedPrep->SetDeleteSQL(QStringLiteral("DELETE FROM MEDPREP WHERE MDPREP_ID = :OLD_MDPREP_ID"));
  IBqryMedPrep->SetUpdateObject(IBUpdMedPrep);
  // A post or delete changes only the client's cache; the AfterPost and AfterDelete handlers below
  // send it to the database.
  IBqryMedPrep->SetCachedUpdates(true);
  dSrcMedPrep = new TDataSource(IBqryMedPrep);
  IBqryMedPrepPrice = new TIBQuery(this);
  IBqryMedPrepPrice->SetName(QStringLiteral("IBqryMedPrepPrice"));
  IBqryMedPrepPrice->SetReadOnly(true);
  IBqryMedPrepPrice->AddField(QStringLiteral("MDPREPPR_ID"), ftInteger);
  IBqryMedPrepPrice->AddField(QStringLiteral("MDPREP_ID"), ftInteger);
  IBqryMedPrepPrice->AddField(QStringLiteral("MDPREPPR_PRICE"), ftBCD)->SetDisplayFormat(QStringLiteral("0.00"));
  IBqryMedPrepPrice->AddField(QStringLiteral("MDPREPPR_DT_BEG"), ftDate);
  IBqryMedPrepPrice->AddField(QStringLiteral("MDPREPPR_DT_END"), ftDate);
  IBqryMedPrepSch = new TIBQuery(this);
  IBqryMedPrepSch->SetName(QStringLiteral("IBqryMedPrepSch"));
  IBqryMedPrepSch->SetReadOnly(true);
  IBqryMedPrepSch->AddField(QStringLiteral("MDPREPSCH_ID"), ftInteger);
  IBqryMedPrepSch->AddField(QStringLiteral("MDTHRSCH_CD"), ftString, 24);
  IBqryMedPrepSch->AddField(QStringLiteral("MDPREP_ID"), ftInteger);
  IBqryMedPrepSch->AddField(QStringLiteral("MDPREPSCH_CD_EXT"), ftString, 25);
  IBqryMedPrepSch->AddField(QStringLiteral("MDPREPSCH_DT_BEG"), ftDate);
  IBqryMedPrepSch->AddField(QStringLiteral("MDPREPSCH_DT_END"), ftDate);
  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, DtMdObj->IBTrWrite());
  Qry = new TDtMdQry(this, DtMdObj);
  MedPrepPrice = new TMedPrepPrice(DtMdObj);
  MedPrepSch = new TMedPrepSch(DtMdObj);

  // Prices and schemes belong to a row of this query, so they must not stay open once it closes.
  IBqryMedPrep->BeforeClose = [this](TDataSet*) {
    IBqryMedPrepPrice->Close();
    IBqryMedPrepSch->Close();
  };
  IBqryMedPrep->AfterScroll = [this](TDataSet*) {
    RefreshMedPrepSch(VarNull(), CurrentMdPrepId(), FOnDate);
    RefreshMedPrepPrice(VarNull(), CurrentMdPrepId(), FOnDate);
  };
  IBqryMedPrep->OnNewRecord = [](TDataSet* ds) { ds->FieldByName(QStringLiteral("MDPREP_DT_BEG"))->SetValue(gPrivVar->DtWork); };
  // Values are trimmed first, so a code of spaces counts as missing. The message is shown here,
  // and EAbort only has to stop the post. The checks come before the key is drawn, so a refused
  // insert uses up no generator number.
  IBqryMedPrep->BeforePost = [this](TDataSet* ds) {
    for (const auto& [f, label] : {std::pair{"MDPREP_CD", "Код"}, std::pair{"MDPREP_NAME", "Наименование"},
                                   std::pair{"MDPREP_DT_BEG", "Дата нач"}})
      if (ds->FieldByName(QLatin1String(f))->AsString().trimmed().isEmpty()) {
        ShowErrorMsg(QStringLiteral("Не указано значение поля '%1'").arg(QString::fromUtf8(label)));
        throw EAbort();
      }
    // An edited row keeps its MDPREP_ID. GEN_ID works outside transaction control, so two users
    // inserting at once get different numbers.
    if (ds->State() == dsInsert)
      ds->FieldByName(QStringLiteral("MDPREP_ID"))
          ->SetValue(QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_MDPREP_ID, 1) FROM RDB$DATABASE"), 0));
  };
  IBqryMedPrep->AfterPost = [this](TDataSet* ds) {
    // The write has to come before the reopening, which reads the table again and would otherwise
    // miss the change just posted.
    ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
    DataSetReopenLocate(ds, QStringLiteral("MDPREP_ID"));
  };
  // A medicine with prices or schemes is refused: they would be left without it.
  IBqryMedPrep->BeforeDelete = [this](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с Код: %1; Дата нач: %2?")
                         .arg(ds->FieldByName(QStringLiteral("MDPREP_CD"))->AsString().trimmed(),
                              MedPrepDate(ds->FieldByName(QStringLiteral("MDPREP_DT_BEG"))))))
      throw EAbort();
    TMedPrep prep(DtMdObj);
    prep.SetId(ds->FieldByName(QStringLiteral("MDPREP_ID"))->AsInteger());
    // A check that fails refuses the delete just as found dependents do. The order matters:
    // HasDependents is asked only after CheckDependents has succeeded.
    if (!prep.CheckDependents() || prep.HasDependents()) throw Exception(prep.LastError());
  };
  IBqryMedPrep->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite()); };
}

// Close comes first because it fires BeforeClose, which still needs both detail queries. Those are
// owned by this object and outlive this body; the three objects below are deleted by hand.
TDtMdRefMedPrep::~TDtMdRefMedPrep() {
  IBqryMedPrep->Close();
  delete dSrcMedPrep;
  delete MedPrepPrice;
  delete MedPrepSch;
}

// Returns 0 for "no medicine": list closed, empty, or the row being inserted or edited. A row
// being inserted has no key until BeforePost, so its details could not be looked up anyway.
int TDtMdRefMedPrep::CurrentMdPrepId() const {
  TDataSet* q = IBqryMedPrep;
  return q->Active() && !q->IsEmpty() && q->State() == dsBrowse ? q->FieldByName(QStringLiteral("MDPREP_ID"))->AsInteger() : 0;
}

bool TDtMdRefMedPrep::RefreshMedPrep(const QVariant& keyValue, const QVariant&, const QDate& onDate, bool actualOnly,
                                     const QString&) {
  try {
    // Flag and date are stored before the query opens, since a scroll fired by Open or Locate
    // already reads them for the details.
    FShowActual = actualOnly;
    FOnDate = onDate;
    KeyValue = keyValue;
    // The current row's id has to be taken before Close, after which there is no row to read it
    // from.
    if (VarIsClear(KeyValue) && IBqryMedPrep->Active() && !IBqryMedPrep->IsEmpty())
      KeyValue = IBqryMedPrep->FieldValue(QStringLiteral("MDPREP_ID"));
    IBqryMedPrep->Close();
    // The constant condition lets the optional filter, which begins with AND, follow WHERE
    // directly.
    IBqryMedPrep->SetSQL(QStringLiteral("SELECT MDPREP_ID, MDPREP_CD, MDPREP_NAME, MDPREP_DT_BEG, MDPREP_DT_END FROM MEDPREP WHERE "
                                        "(1 = 1) %1\nORDER BY MDPREP_CD")
                             .arg(actualOnly ? MedPrepActual("MDPREP_DT_BEG", "MDPREP_DT_END") : QString()));
    // DT exists in the statement only when the filter was added, so it is bound under the same
    // condition.
    if (actualOnly) IBqryMedPrep->ParamByName(QStringLiteral("DT")).SetAsDate(onDate);
    IBqryMedPrep->Open();
    if (!VarIsClear(KeyValue)) IBqryMedPrep->Locate(QStringLiteral("MDPREP_ID"), KeyValue);
    // Called outright so that the details match the new date and filter even if the cursor did not
    // move. An empty list passes 0.
    RefreshMedPrepSch(VarNull(), CurrentMdPrepId(), onDate);
    RefreshMedPrepPrice(VarNull(), CurrentMdPrepId(), onDate);
    return true;
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, QString());
    return false;
  }
}

// The filter follows the member FShowActual, not an argument; with it off, onDate has no effect.
// With it on, take a price valid to 30.06.2024 and the next from 01.07.2024 without an end: onDate
// 01.07.2024 lists only the second. A Null keyValue means staying on the current price.
bool TDtMdRefMedPrep::RefreshMedPrepPrice(const QVariant& keyValue, int mdPrepId, const QDate& onDate) {
  try {
    QVariant key = keyValue;
    if (VarIsClear(key) && IBqryMedPrepPrice->Active() && !IBqryMedPrepPrice->IsEmpty())
      key = IBqryMedPrepPrice->FieldValue(QStringLiteral("MDPREPPR_ID"));
    IBqryMedPrepPrice->Close();
    IBqryMedPrepPrice->SetSQL(QStringLiteral("SELECT MDPREPPR_ID, MDPREP_ID, MDPREPPR_PRICE, MDPREPPR_DT_BEG, MDPREPPR_DT_END FROM "
                                             "MEDPREPPRICE WHERE (MDPREP_ID = :ID)%1 ORDER BY MDPREPPR_DT_BEG")
                                  .arg(FShowActual ? MedPrepActual("MDPREPPR_DT_BEG", "MDPREPPR_DT_END") : QString()));
    IBqryMedPrepPrice->ParamByName(QStringLiteral("ID")).SetAsInteger(mdPrepId);
    if (FShowActual) IBqryMedPrepPrice->ParamByName(QStringLiteral("DT")).SetAsDate(onDate);
    IBqryMedPrepPrice->Open();
    if (!VarIsClear(key)) IBqryMedPrepPrice->Locate(QStringLiteral("MDPREPPR_ID"), key);
    return true;
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, QString());
    return false;
  }
}

// Works like RefreshMedPrepPrice, but sorts by scheme code first, so the periods of one scheme
// stand together, oldest first.
bool TDtMdRefMedPrep::RefreshMedPrepSch(const QVariant& keyValue, int mdPrepId, const QDate& onDate) {
  try {
    QVariant key = keyValue;
    if (VarIsClear(key) && IBqryMedPrepSch->Active() && !IBqryMedPrepSch->IsEmpty())
      key = IBqryMedPrepSch->FieldValue(QStringLiteral("MDPREPSCH_ID"));
    IBqryMedPrepSch->Close();
    IBqryMedPrepSch->SetSQL(QStringLiteral("SELECT DISTINCT MDPREPSCH_ID, MDTHRSCH_CD, MDPREP_ID, MDPREPSCH_CD_EXT, MDPREPSCH_DT_BEG, "
                                           "MDPREPSCH_DT_END FROM MEDPREPSCH WHERE (MDPREP_ID = :ID)%1 \nORDER BY MDTHRSCH_CD, "
                                           "MDPREPSCH_DT_BEG")
                                .arg(FShowActual ? MedPrepActual("MDPREPSCH_DT_BEG", "MDPREPSCH_DT_END") : QString()));
    IBqryMedPrepSch->ParamByName(QStringLiteral("ID")).SetAsInteger(mdPrepId);
    if (FShowActual) IBqryMedPrepSch->ParamByName(QStringLiteral("DT")).SetAsDate(onDate);
    IBqryMedPrepSch->Open();
    if (!VarIsClear(key)) IBqryMedPrepSch->Locate(QStringLiteral("MDPREPSCH_ID"), key);
    return true;
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, QString());
    return false;
  }
}

// Runs the query with the statement and parameters of its last refresh, so that refresh must have
// happened. A value of -1, or one that is no integer, skips the search. Errors are not caught here
// and reach the caller.
void TDtMdRefMedPrep::ReopenOn(TIBQuery* q, const char* key, const QVariant& value) {
  q->Close();
  q->Open();
  if (VarToIntDef(value, -1) != -1) q->Locate(QLatin1String(key), value);
}

void TDtMdRefMedPrep::ReopenMedPrepPrice(int rowId) { ReopenOn(IBqryMedPrepPrice, "MDPREPPR_ID", rowId); }
void TDtMdRefMedPrep::ReopenMedPrepSch(int rowId) { ReopenOn(IBqryMedPrepSch, "MDPREPSCH_ID", rowId); }

// Filters only the two detail lists again, on the date of the last RefreshMedPrep; the medicines
// stay as loaded. The next RefreshMedPrep overwrites the flag with its actualOnly.
void TDtMdRefMedPrep::SetShowActual(bool value) {
  if (value == FShowActual) return;
  FShowActual = value;
  RefreshMedPrepSch(VarNull(), CurrentMdPrepId(), FOnDate);
  RefreshMedPrepPrice(VarNull(), CurrentMdPrepId(), FOnDate);
}
