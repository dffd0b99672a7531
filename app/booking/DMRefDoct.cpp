/*
 * Loads one doctor with his specialities, department links, working days and services into
 * cached-update queries and writes the edits back. The doctor row waits in IBqryDoctEdt until Save
 * applies it, while a posted or deleted speciality, link, service or coefficient is sent to the
 * database at once through ApplyDetail. Links and coefficients are edited in indexed in-memory
 * copies, ranged to the current master row; a post there passes the row to the source query, whose
 * own AfterPost does the write. LoadDoct comes first, and a new doctor needs a successful Save
 * before specialities, links or services can be added. FLoading, FHandKey, FDetailOk and FRecText
 * carry state between the event handlers.
 */
#include "DMRefDoct.h"

#include <functional>
#include <utility>
#include <vector>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcObj.h"
#include "PrmDelWithRepl.h"
#include "RefInUse.h"
#include "StrList.h"
#include "AppProc.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "FieldAccess.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {
const QString cRefDoctNotGiven = QStringLiteral("Не указано значение поля '%1'");
const QString cRefDoctNotWritten = QStringLiteral("Врач еще не записан в базу данных!");
const QString cRefDoctEndBeforeBeg = QStringLiteral("Дата конечная меньше даты начальной!");
const QString cRefDoctNoLpu = QStringLiteral("ЛПУ не выбрано (см. Главное меню -> Сервис -> Константы)");

// Creates the field objects before the dataset is ever opened, because the Make methods attach
// OnSetText, OnValidate and OnChange to them straight away. The column type is left as ftUnknown.
void refDoctAddFields(TDataSet* ds, std::initializer_list<const char*> names) {
  for (const char* n : names) ds->AddField(QLatin1String(n), ftUnknown);
}

// A required field: its label in the standard message.
void refDoctRequire(TDataSet* ds, const char* field, const char* label) {
  // Text of blanks only counts as missing, just like Null.
  if (Fld(ds, field)->IsNull() || Fld(ds, field)->AsString().trimmed().isEmpty())
    throw Exception(cRefDoctNotGiven.arg(QString::fromUtf8(label)));
}

// A Null date passes, so a mandatory date also needs refDoctRequire. The value is turned into text
// in the short date format because CheckDateText works on text.
void refDoctCheckDate(TDataSet* ds, const char* field) {
  TField* f = Fld(ds, field);
  if (f->IsNull()) return;
  QString err;
  if (!CheckDateText(f->AsDate().toString(gFormatSettings.ShortDateFormat), err)) throw Exception(err);
}

// Both ends are checked singly before they are compared. Equal dates are accepted as a one-day
// period, and a Null end means an open period, for which nothing is compared.
void refDoctCheckRange(TDataSet* ds, const char* beg, const char* end) {
  refDoctCheckDate(ds, beg);
  refDoctCheckDate(ds, end);
  if (!Fld(ds, beg)->IsNull() && !Fld(ds, end)->IsNull() && Fld(ds, end)->AsDate() < Fld(ds, beg)->AsDate())
    throw Exception(cRefDoctEndBeforeBeg);
}

QString refDoctDateText(const QVariant& v) {
  return VarIsClear(v) ? QString() : v.toDate().toString(gFormatSettings.ShortDateFormat);
}

// Brings a value that VarIsClear accepts to the one Null from VarNull before it is put into a
// field. The OnChange handlers use it for the lookup results in FPrm.
QVariant refDoctOrNull(const QVariant& v) { return VarIsClear(v) ? VarNull() : v; }
}  // namespace

// The Make methods run before the three DtMdSet calls, since those receive only this object and
// can reach only datasets that already exist. FQry is created later still: the handlers built in
// MakeDoct and MakeDetails read it when they fire, not when they are attached, so none may fire
// before the constructor is done.
TDtMdRefDoct::TDtMdRefDoct(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdRefDoct"));
  FKeyValue = VarNull();
  MakeDoct();
  MakeDetails();
  MakeTimeSheet();
  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, DtMdObj->IBTrWrite());
  FQry = new TDtMdQry(this, DtMdObj);
  FUslTpIdSet = gPrivVar->UslTpIdLst.join(QStringLiteral(", "));
}

// The datasets are closed while the object is still whole, because their handlers capture it and
// use its members. dSrcDoct is deleted by hand: it is created without this object as owner, unlike
// the queries, which are.
TDtMdRefDoct::~TDtMdRefDoct() {
  CloseDataSets();
  delete dSrcDoct;
}

// Returns -1 when no doctor is open, and also for a new doctor whose row still has the -1 set by
// OnNewRecord. A value other than -1 does not prove that the row is in the database; DoctWritten
// answers that.
int TDtMdRefDoct::DoctId() const {
  if (!IBqryDoctEdt->Active() || IBqryDoctEdt->IsEmpty()) return -1;
  return VarToIntDef(Val(IBqryDoctEdt, "DOCT_ID"), -1);
}

// Loaded from the database or committed by Save: a key drawn by a failed
// first Save names no DOCT row.
bool TDtMdRefDoct::DoctWritten() const { return FDoctStored && DoctId() != -1; }

// ------------------------------------------------------------ the doctor

void TDtMdRefDoct::MakeDoct() {
  IBqryDoct = new TIBQuery(this);
  IBqryDoct->SetName(QStringLiteral("IBqryDoct"));
  refDoctAddFields(IBqryDoct, {"DOCT_ID", "DOCT_SURNAME", "DOCT_NAME", "DOCT_PATRONYMIC", "DOCT_CD", "DOCT_CD_PRVLG",
                               "MEDCTG_ID", "DOCT_SNILS"});
  IBqryDoct->AddField(QStringLiteral("C_MEDCTG_NAME"), ftString, 24, fkCalculated);
  IBqryDoct->OnCalcFields = [](TDataSet* ds) {
    QString name;
    if (gDtMdLookup && !Fld(ds, "MEDCTG_ID")->IsNull()) gDtMdLookup->GetMedCtgName(Val(ds, "MEDCTG_ID"), name);
    Fld(ds, "C_MEDCTG_NAME")->SetAsString(name);
  };
  dSrcDoct = new TDataSource(IBqryDoct);

  TIBQuery* d = IBqryDoctEdt = new TIBQuery(this);
  d->SetName(QStringLiteral("IBqryDoctEdt"));
  d->SetSQL(QStringLiteral("SELECT DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC, DOCT_CD_PRVLG, MEDCTG_ID, "
                           "DOCT_SNILS FROM DOCT WHERE DOCT_ID = :DOCT_ID"));
  refDoctAddFields(d, {"DOCT_ID", "DOCT_CD", "DOCT_SURNAME", "DOCT_NAME", "DOCT_PATRONYMIC", "DOCT_CD_PRVLG", "MEDCTG_ID",
                       "DOCT_SNILS"});
  IBUpdDoct = new TIBUpdateSQL(this);
  IBUpdDoct->setObjectName(QStringLiteral("IBUpdDoct"));
  UpdateSqlSetStatements(IBUpdDoct, QStringLiteral("DOCT"),
                         {"DOCT_ID", "DOCT_CD", "DOCT_SURNAME", "DOCT_NAME", "DOCT_PATRONYMIC", "DOCT_CD_PRVLG", "MEDCTG_ID",
                          "DOCT_SNILS"},
                         {QStringLiteral("DOCT_ID")});
  d->SetUpdateObject(IBUpdDoct);
  d->SetCachedUpdates(true);
  // The mask is set at each opening, so a changed setting takes effect with the next doctor
  // loaded. With the setting off the mask is cleared.
  d->BeforeOpen = [](TDataSet* ds) {
    Fld(ds, "DOCT_SNILS")->SetEditMask(gPrivVar->IsPrsSNILSEditMaskUse ? QStringLiteral("000-000-000 00;1;_") : QString());
  };
  d->OnNewRecord = [](TDataSet* ds) { Fld(ds, "DOCT_ID")->SetValue(-1); };
  // Runs when the row is posted into the update cache, long before Save writes it. SNILS may stay
  // empty, but a value that is given must pass SnilsCheck; an exception here keeps the row in edit
  // state.
  d->BeforePost = [](TDataSet* ds) {
    for (const char* f : {"DOCT_CD", "DOCT_SURNAME", "DOCT_NAME"})
      if (Fld(ds, f)->AsString().trimmed().isEmpty())
        throw Exception(QStringLiteral("Поля: Код, Фамилия, Имя должны быть заполнены!"));
    if (!Fld(ds, "DOCT_SNILS")->IsNull()) {
      QString msg;
      if (!SnilsCheck(Txt(ds, "DOCT_SNILS"), msg)) throw Exception(msg);
    }
  };
  for (const char* f : {"DOCT_SURNAME", "DOCT_NAME", "DOCT_PATRONYMIC"})
    Fld(d, f)->OnSetText = [](TField* fld, const QString& text) {
      const QString t = text.trimmed();
      fld->SetValue(t.isEmpty() ? VarNull() : QVariant(UpperFirstChar(t)));
    };
  Fld(d, "DOCT_SNILS")->OnSetText = [](TField* fld, const QString& text) {
    const QString t = text.trimmed();
    // The empty mask leaves only its literals.
    QString digits = t;
    // Strips the literals only to decide whether something was typed: "___-___-___ __" becomes
    // empty and is stored as Null, while "123-456-789 00" leaves digits and is stored with its
    // hyphens and blank as entered.
    digits.remove(QLatin1Char('-')).remove(QLatin1Char(' ')).remove(QLatin1Char('_'));
    fld->SetValue(digits.isEmpty() ? VarNull() : QVariant(t));
  };
  Fld(d, "DOCT_CD_PRVLG")->OnSetText = [](TField* fld, const QString& text) {
    fld->SetValue(text.trimmed().isEmpty() ? VarNull() : QVariant(text));
  };
  Fld(d, "MEDCTG_ID")->OnValidate = [](TField* f) {
    if (f->IsNull()) return;
    QString err;
    if (!gDtMdLookup->ValidateMedCtgCd(f->Value(), false, err))
      throw Exception(QStringLiteral("Значение поля 'Код категор' не найдено в справочнике"));
  };
  // A new doctor takes its key when it is written.
  d->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction& action) {
    // An error is reported here and replaced by EAbort, which stops the update and tells Save that
    // the user has already seen the message.
    try {
      if (kind == ukDelete) {
        // The key is taken from OldValue because the row is being deleted. A replacement doctor is
        // used only when one is set and differs from the deleted one, and it takes over before the
        // delete statement runs, while the references still have a valid target.
        const int id = VarToIntDef(Fld(ds, "DOCT_ID")->OldValue(), -1);
        QString msg;
        if (FReplDoctId != -1 && FReplDoctId != id && !ReplaceDoct(id, FReplDoctId, msg)) throw Exception(msg);
      }
      // Replaces the provisional -1 by a generator value just before the INSERT. The test for -1
      // keeps a key that an earlier failed attempt already drew, so a second Save reuses it.
      // Generators stand outside transactions: a rollback leaves a gap in the numbers but never
      // causes the same number to be drawn twice.
      if (kind == ukInsert && VarToIntDef(Val(ds, "DOCT_ID"), -1) == -1)
        Fld(ds, "DOCT_ID")->SetValue(
            QryGetValue(FQry->IBqryWrite1(), QStringLiteral("SELECT GEN_ID(GEN_DOCT_ID, 1) FROM RDB$DATABASE"), 0));
      IBUpdDoct->Apply(kind);
      action = uaApplied;
    } catch (const std::exception& e) {
      AppHandleException(this, e);
      throw EAbort();
    }
  };
}

bool TDtMdRefDoct::LoadDoct(int lpuId, int doctId) {
  FLpuId = lpuId;
  // While this flag is set, RangePodr and RangeUslCf do nothing and the AfterPost handlers of the
  // link and coefficient copies write nothing back. Without it, scrolling a master query during
  // the load would range a copy that is not filled or indexed yet.
  FLoading = true;
  bool ok = false;
  try {
    CloseDataSets();
    IBqryDoctEdt->ParamByName(QStringLiteral("DOCT_ID")).SetAsInteger(doctId);
    IBqryDoctEdt->Open();
    // A new doctor is asked for with doctId -1: the query opens on that id and a row is appended,
    // with FDoctStored false until Save commits. An id that finds no row also leaves the flag
    // false, so detail inserts are refused.
    FDoctStored = doctId != -1 && !IBqryDoctEdt->IsEmpty();
    if (doctId == -1) IBqryDoctEdt->Append();
    IBqryDoctSpecEdt->ParamByName(QStringLiteral("DOCT_ID")).SetAsInteger(doctId);
    IBqryDoctSpecEdt->Open();
    IBqryDoctPodrEdt->ParamByName(QStringLiteral("DOCT_ID")).SetAsInteger(doctId);
    IBqryDoctPodrEdt->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
    LoadCds(clDSDoctPodr, IBqryDoctPodrEdt, QStringLiteral("DOCTSPC_ID;PODR_ID;DOCTPODR_DT_BEG"));
    IBqryTimeTrackEdt->ParamByName(QStringLiteral("DOCT_ID")).SetAsInteger(doctId);
    IBqryTimeTrackEdt->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
    IBqryTimeTrackEdt->Open();
    IBqryTimeSegmEdt->ParamByName(QStringLiteral("DOCT_ID")).SetAsInteger(doctId);
    LoadCds(clDSTimeSegm, IBqryTimeSegmEdt, QStringLiteral("TMTR_ID;TMSGM_TM_BEG"));
    IBqryDoctUslEdt->ParamByName(QStringLiteral("DOCT_ID")).SetAsInteger(doctId);
    IBqryDoctUslEdt->Open();
    IBqryDoctUslCfEdt->ParamByName(QStringLiteral("DOCT_ID")).SetAsInteger(doctId);
    LoadCds(clDSDoctUslCf, IBqryDoctUslCfEdt, QStringLiteral("DOCT_ID;USL_ID;DOCTUSLCF_DT"));
    ok = true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // Reset after a failure too, otherwise the copies would stay unranged and their posts would no
  // longer reach the source queries. The ranges are set only after a full load, since they need
  // the copies and their master queries open together.
  FLoading = false;
  if (ok) {
    RangePodr();
    RangeTimeSegm();
    RangeUslCf();
  }
  return ok;
}

// Fills an in-memory copy from its query and leaves the query open, because it remains the place
// where edits are cached and written. The index definitions are cleared first so that a second
// load can add PRIMARY again. The copy keeps no change log of its own; pending changes live in the
// source query. The index fields matter to the range methods, whose keys must match the leading
// ones.
void TDtMdRefDoct::LoadCds(TClientDataSet* cds, TIBQuery* src, const QString& indexFields) {
  cds->Close();
  cds->IndexDefs.Clear();
  src->Open();
  cds->SetLogChanges(false);
  cds->LoadFromDataSet(src);
  cds->IndexDefs.Add(QStringLiteral("PRIMARY"), indexFields);
  cds->SetIndexName(QStringLiteral("PRIMARY"));
}

// The copies are closed before the queries. From then on RangePodr and RangeUslCf return at their
// Active check if closing a master query makes it scroll.
void TDtMdRefDoct::CloseDataSets() {
  for (TClientDataSet* c : {clDSDoctPodr, clDSDoctUslCf, clDSTimeSegm}) c->Close();
  for (TIBQuery* q : {IBqryDoctUslCfEdt, IBqryDoctUslEdt, IBqryTimeSegmEdt, IBqryTimeTrackEdt, IBqryDoctPodrEdt,
                      IBqryDoctSpecEdt, IBqryDoctEdt})
    q->Close();
}

// Only the queries are asked, not the in-memory copies, because a post in a copy is passed on to
// its query. What is pending here is normally a row whose write failed in ApplyDetail. The doctor
// row is not included.
bool TDtMdRefDoct::DetailsPending() const {
  for (TIBQuery* q : {IBqryDoctSpecEdt, IBqryDoctPodrEdt, IBqryDoctUslEdt, IBqryDoctUslCfEdt, IBqryTimeTrackEdt,
                      IBqryTimeSegmEdt})
    if (q->Active() && q->UpdatesPending()) return true;
  return false;
}

// Posts what is still being edited and then checks the whole. Posting a speciality, link, service
// or coefficient writes it to the database at once through the AfterPost handlers, so this method
// may change stored data even when Save later fails or finds no change in the doctor.
bool TDtMdRefDoct::ValidateAll() {
  try {
    // The array puts the links at index 1 and the specialities at index 2, so the posting loop
    // below names the indexes out of sequence to post the master before its links. Keep both in
    // step when a dataset is added.
    TDataSet* sets[] = {IBqryDoctEdt,      clDSDoctPodr,  IBqryDoctSpecEdt, IBqryTimeTrackEdt,
                        clDSTimeSegm,      IBqryDoctUslEdt, clDSDoctUslCf};
    // The order of posting: doctor, specialities, links, days, segments, services, coefficients.
    for (TDataSet* ds : {sets[0], sets[2], sets[1], sets[3], sets[4], sets[5], sets[6]})
      if (ds->Active()) DataSetSetMode(ds, 1);
    // A dataset still in edit or insert state after the posting pass blocks the save. The segment
    // overlap is checked after this, when the segments being edited have been posted.
    for (TDataSet* ds : sets)
      if (ds->Active() && ds->State() != dsBrowse) return false;
    QString msg;
    if (!CheckTimeSegmOverlap(msg)) throw Exception(msg);
    return true;
  } catch (const EAbort&) {
    return false;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdRefDoct::Save() {
  // Details are posted first, whatever happens to the doctor row. With no change pending in the
  // doctor, the result is true and no transaction is opened.
  if (!ValidateAll()) return false;
  if (!IBqryDoctEdt->UpdatesPending()) return true;
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  try {
    // The doctor commits his own work only: a caller's active transaction is refused, not rolled back.
    TWriteScope scope(tr, TWriteScope::RefuseCallers);
    IBqryDoctEdt->ApplyUpdates();
    TIBSQL s;
    s.SetTransaction(tr);
    // Runs in the same transaction as the doctor row, so it sees the new values and is committed
    // together with them or not at all.
    s.SetSQL(QStringLiteral("EXECUTE PROCEDURE UPD_MEDPERSSET_DESCR"));
    s.ExecQuery();
    s.Close();
    scope.Commit();
    // The update cache is cleared only after the database commit. In the opposite order a failed
    // commit would lose the pending change, and the next Save would find nothing to write.
    // FDoctStored follows for the same reason: it opens the way for detail rows that refer to this
    // doctor.
    IBqryDoctEdt->CommitUpdates();
    FDoctStored = true;
    return true;
  } catch (const std::exception& e) {
    // EAbort, also when it arrives as another exception with the text "Operation aborted", comes
    // from OnUpdateRecord, which has shown the cause already. Other errors, such as a refused
    // transaction or a failed commit, are reported here.
    if (!dynamic_cast<const EAbort*>(&e) && ServerTextOf(e) != QLatin1String("Operation aborted"))
      AppHandleException(this, e);
    return false;
  }
}

bool TDtMdRefDoct::RefreshDoctList(const QVariant& keyValue, const QVariant&, bool onlyActive) {
  FKeyValue = keyValue;
  FOnlyActive = onlyActive;
  // Without a key from the caller the list stays on its current doctor. The key has to be read
  // before the query is closed below. If the list was closed or empty, the key stays Null and no
  // row is searched for.
  if (VarIsClear(FKeyValue) && IBqryDoct->Active() && !IBqryDoct->IsEmpty()) FKeyValue = Val(IBqryDoct, "DOCT_ID");
  try {
    // DISTINCT is needed because the joins multiply the rows: a doctor with two specialities of
    // three links each comes out six times. The outer joins keep doctors without a speciality or
    // link in the full list; the active filter drops them, since its conditions on the link and
    // department cannot hold for Null columns. A link without an end date counts as still running.
    FSql = QStringLiteral(
        "SELECT DISTINCT D.DOCT_ID, D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, D.DOCT_CD, D.DOCT_CD_PRVLG, "
        "D.MEDCTG_ID, D.DOCT_SNILS FROM DOCT D LEFT OUTER JOIN DOCTSPEC DS ON (DS.DOCT_ID = D.DOCT_ID) "
        "LEFT OUTER JOIN DOCTPODR DPodr ON (DPodr.DOCTSPC_ID = DS.DOCTSPC_ID) "
        "LEFT OUTER JOIN PODR P ON (P.PODR_ID = DPodr.PODR_ID) WHERE (1 = 1)");
    // The working date and institution are bound, not glued in.
    if (onlyActive)
      FSql += QStringLiteral(
          " AND ((CAST(:DT_WORK AS DATE) BETWEEN DPodr.DOCTPODR_DT_BEG AND DPodr.DOCTPODR_DT_END) OR "
          "((DPodr.DOCTPODR_DT_BEG <= CAST(:DT_WORK AS DATE)) AND (DPodr.DOCTPODR_DT_END IS NULL))) AND (P.LPU_ID = :LPU_ID)");
    FSql += QStringLiteral(" ORDER BY D.DOCT_SURNAME, D.DOCT_NAME");
    IBqryDoct->Close();
    IBqryDoct->SetSQL(FSql);
    if (onlyActive) {
      IBqryDoct->ParamByName(QStringLiteral("DT_WORK")).SetAsDate(gPrivVar->DtWork);
      IBqryDoct->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(gPrivVar->LPUId);
    }
    IBqryDoct->Open();
    if (!VarIsClear(FKeyValue)) IBqryDoct->Locate(QStringLiteral("DOCT_ID"), FKeyValue);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// ------------------------------------------------------------ writing detail rows

bool TDtMdRefDoct::ApplyDetail(TIBQuery* qry) {
  // Writes the cached rows of one detail query. It is mostly called from AfterPost and
  // AfterDelete, whose callers get no return value, so failure is also left in FDetailOk for
  // HandToSource to read. FRecText was set by the query's OnUpdateRecord and puts the tab and
  // record in front of the error text.
  try {
    ApplyUpdatesInTrans(qry, DtMdObj->IBTrWrite());
    return true;
  } catch (const std::exception& e) {
    // The rows stay pending in the query: the editor's close question sees them.
    FDetailOk = false;
    AppHandleException(this, Exception(QStringLiteral("<%1.> %2").arg(FRecText, ExceptionMessage(e))));
    return false;
  }
}

// Keeps the key values as they are before an edit or delete, because the key fields themselves can
// be edited. A row being inserted has no source row yet, so the list stays empty and HandToSource
// appends.
void TDtMdRefDoct::RememberKey(TClientDataSet* cds, const QStringList& keys) {
  FHandKey.clear();
  if (cds->State() == dsInsert) return;
  for (const QString& k : keys) FHandKey << cds->FieldByName(k)->Value();
}

// Repeats a change of the in-memory copy in its source query. Example: a link with speciality 5,
// department 12 gets a new begin date. The remembered key still holds the old date, so the source
// row is found and edited; a search by the new date would miss it and append a second row. Post or
// Delete on the source fires its handler, which runs ApplyDetail, so FDetailOk is set to true
// first and holds the outcome afterwards.
bool TDtMdRefDoct::HandToSource(TClientDataSet* cds, TIBQuery* src, const QStringList& keys, bool deleted) {
  FDetailOk = true;
  const QString keyText = keys.join(QLatin1Char(';'));
  bool found = false;
  if (!FHandKey.isEmpty()) {
    bool allClear = true;
    for (const QVariant& v : FHandKey) allClear = allClear && VarIsClear(v);
    // Locate takes a plain value for a single key field and a list for several. A key of nothing
    // but Nulls is treated as not found.
    found = !allClear && src->Locate(keyText, FHandKey.size() == 1 ? FHandKey.first() : QVariant(FHandKey));
  }
  if (deleted) {
    // A row without a counterpart in the source needs no write, and its deletion counts as
    // successful.
    if (found) src->Delete();
    return FDetailOk;
  }
  if (found)
    src->Edit();
  else
    src->Append();
  for (int i = 0; i < cds->FieldCount(); ++i) {
    TField* f = cds->Field(i);
    // Calculated fields are passed over, and so are columns the source query does not have.
    if (f->FieldKind() != fkData) continue;
    if (TField* t = src->FindField(f->FieldName())) t->SetValue(f->Value());
  }
  src->Post();
  return FDetailOk;
}

// ------------------------------------------------------------ details

void TDtMdRefDoct::MakeDetails() {
  // Specialities.
  TIBQuery* s = IBqryDoctSpecEdt = new TIBQuery(this);
  s->SetName(QStringLiteral("IBqryDoctSpecEdt"));
  s->SetSQL(QStringLiteral("SELECT S.DOCTSPC_ID, S.DOCT_ID, S.MDSPC_ID, S.DOCTSPC_CAB_NMB, M.MDSPC_NAME, M.MDEDCTNTP_ID, "
                           "M.MDSPC_CD_V021 FROM DOCTSPEC S LEFT OUTER JOIN MEDSPEC M ON (M.MDSPC_ID = S.MDSPC_ID) "
                           "WHERE S.DOCT_ID = :DOCT_ID"));
  refDoctAddFields(s, {"DOCTSPC_ID", "DOCT_ID", "MDSPC_ID", "DOCTSPC_CAB_NMB", "MDSPC_NAME", "MDEDCTNTP_ID", "MDSPC_CD_V021"});
  s->AddField(QStringLiteral("C_MDEDCTNTP_DESCR"), ftString, 40, fkCalculated);
  IBUpdDoctSpec = new TIBUpdateSQL(this);
  IBUpdDoctSpec->setObjectName(QStringLiteral("IBUpdDoctSpec"));
  // Only the four columns of DOCTSPEC are written. The name, education type and V021 code come
  // from the joined MEDSPEC and are there for display and entry.
  UpdateSqlSetStatements(IBUpdDoctSpec, QStringLiteral("DOCTSPEC"), {"DOCTSPC_ID", "DOCT_ID", "MDSPC_ID", "DOCTSPC_CAB_NMB"},
                         {QStringLiteral("DOCTSPC_ID")});
  s->SetUpdateObject(IBUpdDoctSpec);
  s->SetCachedUpdates(true);
  s->OnCalcFields = [](TDataSet* ds) {
    QString text;
    if (!Fld(ds, "MDEDCTNTP_ID")->IsNull()) {
      QString name;
      if (gDtMdLookup) gDtMdLookup->GetMdEdctnTpName(Val(ds, "MDEDCTNTP_ID"), name);
      text = QStringLiteral("%1, %2").arg(Fld(ds, "MDEDCTNTP_ID")->AsInteger()).arg(name);
    }
    Fld(ds, "C_MDEDCTNTP_DESCR")->SetAsString(text);
  };
  // A speciality is written as soon as it is posted, so its doctor must already have a committed
  // row; DoctId alone could be -1 or a key that was never stored.
  s->BeforeInsert = [this](TDataSet*) {
    if (!DoctWritten()) {
      ShowInfoMsg(cRefDoctNotWritten);
      throw EAbort();
    }
  };
  s->OnNewRecord = [this](TDataSet* ds) { Fld(ds, "DOCT_ID")->SetValue(DoctId()); };
  Fld(s, "MDSPC_CD_V021")->OnValidate = [this](TField* f) {
    QString err;
    if (!gDtMdValidate->ValidateMdSpcCd(f->Value(), true, FPrm, err)) throw Exception(err);
  };
  // Relies on OnValidate of the same field having just filled FPrm. FPrm is shared with the
  // department and service lookups, so its values are copied into the row at once and must not be
  // read later.
  Fld(s, "MDSPC_CD_V021")->OnChange = [this](TField* f) {
    TDataSet* ds = f->DataSet();
    Fld(ds, "MDSPC_ID")->SetValue(refDoctOrNull(FPrm.MdSpcId));
    Fld(ds, "MDSPC_NAME")->SetValue(refDoctOrNull(FPrm.MdSpcName));
    Fld(ds, "MDEDCTNTP_ID")->SetValue(refDoctOrNull(FPrm.MdEdctnTpId));
  };
  Fld(s, "DOCTSPC_CAB_NMB")->OnSetText = [](TField* fld, const QString& text) {
    fld->SetValue(text.trimmed().isEmpty() ? VarNull() : QVariant(text));
  };
  // The key is drawn at the post, because AfterPost writes the row straight away. An edited row
  // keeps its key.
  s->BeforePost = [this](TDataSet* ds) {
    if (ds->State() == dsInsert)
      Fld(ds, "DOCTSPC_ID")
          ->SetValue(QryGetValue(FQry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_DOCTSPC_ID, 1) FROM RDB$DATABASE"), 0));
  };
  s->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction& action) {
    FRecText = QStringLiteral("Вкладка 'Специальность' Запись: Код спец: %1").arg(Fld(ds, "MDSPC_CD_V021")->AsInteger());
    // Example: for deleted row 7 BeforeDelete first sets both ids to 7. If the user picks 9, the
    // references move from 7 to 9 before the row is removed; if he picks nothing, 7 equals 7 and
    // this step is skipped. A failed replacement throws, so the delete statement is not reached.
    if (kind == ukDelete && FReplDoctSpcId != -1 && FReplDoctSpcId != FDelDoctSpcId) {
      QString msg;
      bool ok = false;
      ReplaceDoctSpc(FDelDoctSpcId, FReplDoctSpcId, msg, ok);
      if (!ok) throw Exception(msg);
    }
    // Refused while a row names the speciality row; its department links go with it.
    if (kind == ukDelete) RefDeleteAlong(DtMdObj, QStringLiteral("DOCTSPEC"), FDelDoctSpcId);
    IBUpdDoctSpec->Apply(kind);
    action = uaApplied;
  };
  // The delete asks for a replacement among the doctor's specialities.
  s->BeforeDelete = [this](TDataSet* ds) {
    // The id is saved now because the later steps, run from OnUpdateRecord, need it once the row
    // has left the dataset. Each EAbort below, on a failed list, a cancelled dialog or a missing
    // replacement, keeps the row.
    FDelDoctSpcId = Val(ds, "DOCTSPC_ID").toInt();
    FReplDoctSpcId = FDelDoctSpcId;
    TStringList lst(true);
    TAppProcObj proc(DtMdObj);
    if (!proc.FillDoctSpcByDoctLst(DoctId(), false, lst)) throw EAbort();
    TfrmPrmDelWithRepl dlg(nullptr);
    dlg.SetMsgText(QStringLiteral("Удалить запись с Код спец: %1 ?").arg(Fld(ds, "MDSPC_CD_V021")->AsInteger()));
    dlg.SetReplLst(&lst);
    if (dlg.exec() != QDialog::Accepted) throw EAbort();
    if (dlg.DelWithReplace) {
      FReplDoctSpcId = VarToIntDef(dlg.ReplValue, -1);
      if (FReplDoctSpcId == -1) {
        ShowErrorMsg(QStringLiteral("Код замены не указан"));
        throw EAbort();
      }
    }
  };
  s->AfterPost = [this](TDataSet* ds) { ApplyDetail(static_cast<TIBQuery*>(ds)); };
  // A delete the server refused: the specialities are read again, so the row shows.
  s->AfterDelete = [this](TDataSet* ds) {
    if (ApplyDetail(static_cast<TIBQuery*>(ds))) return;
    ds->CancelUpdates();
    ds->Close();
    ds->Open();
    RangePodr();
  };
  // Makes the link copy follow the current speciality.
  s->AfterScroll = [this](TDataSet*) { RangePodr(); };

  // Department links of the specialities.
  TIBQuery* p = IBqryDoctPodrEdt = new TIBQuery(this);
  p->SetName(QStringLiteral("IBqryDoctPodrEdt"));
  p->SetSQL(QStringLiteral(
      "SELECT DP.DOCTSPC_ID, DP.PODR_ID, DP.DOCTPODR_DT_BEG, DP.DOCTPODR_DT_END, P.PODR_CD_JOIN, P.PODR_NAME_JOIN "
      "FROM DOCTPODR DP INNER JOIN DOCTSPEC S ON (S.DOCTSPC_ID = DP.DOCTSPC_ID) INNER JOIN PODR P ON (P.PODR_ID = "
      "DP.PODR_ID) WHERE (S.DOCT_ID = :DOCT_ID) AND (P.LPU_ID = :LPU_ID) ORDER BY DP.DOCTPODR_DT_BEG"));
  // The begin date belongs to the key, so one speciality can be linked to the same department for
  // several periods. As the user can change key fields, the edit and delete handlers below
  // remember the old values.
  const QStringList podrKeys{QStringLiteral("DOCTSPC_ID"), QStringLiteral("PODR_ID"), QStringLiteral("DOCTPODR_DT_BEG")};
  IBupdDoctPodr = new TIBUpdateSQL(this);
  IBupdDoctPodr->setObjectName(QStringLiteral("IBupdDoctPodr"));
  UpdateSqlSetStatements(IBupdDoctPodr, QStringLiteral("DOCTPODR"),
                         {"DOCTSPC_ID", "PODR_ID", "DOCTPODR_DT_BEG", "DOCTPODR_DT_END"}, podrKeys);
  p->SetUpdateObject(IBupdDoctPodr);
  p->SetCachedUpdates(true);
  p->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction& action) {
    FRecText = QStringLiteral("Вкладка 'Специальность и подразделение' Запись: Код подразд: '%1'").arg(Txt(ds, "PODR_CD_JOIN"));
    IBupdDoctPodr->Apply(kind);
    action = uaApplied;
  };
  p->AfterPost = [this](TDataSet* ds) { ApplyDetail(static_cast<TIBQuery*>(ds)); };
  p->AfterDelete = [this](TDataSet* ds) { ApplyDetail(static_cast<TIBQuery*>(ds)); };

  TClientDataSet* c = clDSDoctPodr = new TClientDataSet(QStringLiteral("clDSDoctPodr"), this);
  refDoctAddFields(c, {"DOCTSPC_ID", "PODR_ID", "DOCTPODR_DT_BEG", "DOCTPODR_DT_END", "PODR_CD_JOIN", "PODR_NAME_JOIN"});
  c->BeforeInsert = [this](TDataSet*) {
    if (!DoctWritten() || !IBqryDoctSpecEdt->Active() || IBqryDoctSpecEdt->IsEmpty()) {
      ShowInfoMsg(QStringLiteral("Не введена специальность!"));
      throw EAbort();
    }
  };
  // A new link belongs to the speciality that is current at this moment, which also places it
  // inside the active range.
  c->OnNewRecord = [this](TDataSet* ds) {
    Fld(ds, "DOCTSPC_ID")->SetValue(Val(IBqryDoctSpecEdt, "DOCTSPC_ID"));
    Fld(ds, "DOCTPODR_DT_BEG")->SetValue(gPrivVar->DtWork);
  };
  Fld(c, "PODR_CD_JOIN")->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextNull, DtMdObj);
  Fld(c, "PODR_CD_JOIN")->OnValidate = [this](TField* f) {
    if (gPrivVar->LPUId == -1) throw Exception(cRefDoctNoLpu);
    QString err;
    if (!gDtMdValidate->ValidatePodrCd(gPrivVar->LPUId, f->Value(), false, FPrm, err)) throw Exception(err);
  };
  // Clearing the code clears the id as well, so BeforePost reports the missing department instead
  // of keeping the former one under an empty code.
  Fld(c, "PODR_CD_JOIN")->OnChange = [this](TField* f) {
    Fld(f->DataSet(), "PODR_ID")->SetValue(f->IsNull() ? VarNull() : refDoctOrNull(FPrm.PodrId));
    Fld(f->DataSet(), "PODR_NAME_JOIN")->SetValue(f->IsNull() ? VarNull() : refDoctOrNull(FPrm.PodrNameJoin));
  };
  Fld(c, "DOCTPODR_DT_END")->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, DtMdObj);
  c->BeforePost = [podrKeys](TDataSet* ds) {
    refDoctRequire(ds, "PODR_ID", "Код подразд");
    refDoctRequire(ds, "DOCTPODR_DT_BEG", "Дата нач");
    refDoctCheckRange(ds, "DOCTPODR_DT_BEG", "DOCTPODR_DT_END");
  };
  c->BeforeEdit = [this, podrKeys](TDataSet* ds) { RememberKey(static_cast<TClientDataSet*>(ds), podrKeys); };
  c->BeforeDelete = [this, podrKeys](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с Код подразд: %1, Дата нач: %2 ?")
                         .arg(Txt(ds, "PODR_CD_JOIN"), refDoctDateText(Val(ds, "DOCTPODR_DT_BEG")))))
      throw EAbort();
    // The source row is deleted and written before the copy removes its own row. EAbort on failure
    // therefore still stops the deletion in the copy.
    RememberKey(static_cast<TClientDataSet*>(ds), podrKeys);
    // A delete that could not be written leaves the row where the user sees it.
    if (!HandToSource(static_cast<TClientDataSet*>(ds), IBqryDoctPodrEdt, podrKeys, true)) throw EAbort();
  };
  // A key left from a cancelled edit would make the next inserted row overwrite the source row of
  // that edit.
  c->BeforeCancel = [this](TDataSet*) { FHandKey.clear(); };
  // The begin date is read before the hand-over, since RangePodr resets the range and may move the
  // cursor; Locate then returns to the posted row. A post made while loading comes from the
  // database and is not written back.
  c->AfterPost = [this, podrKeys](TDataSet* ds) {
    if (FLoading) return;
    auto* cds = static_cast<TClientDataSet*>(ds);
    const QVariant beg = Val(ds, "DOCTPODR_DT_BEG");
    HandToSource(cds, IBqryDoctPodrEdt, podrKeys, false);
    FHandKey.clear();
    RangePodr();
    cds->Locate(QStringLiteral("DOCTPODR_DT_BEG"), beg);
  };

  // Services.
  TIBQuery* u = IBqryDoctUslEdt = new TIBQuery(this);
  u->SetName(QStringLiteral("IBqryDoctUslEdt"));
  u->SetSQL(QStringLiteral("SELECT DU.DOCT_ID, DU.USL_ID, DU.DOCTU_DT_BEG, DU.DOCTU_DT_END, U.USL_CD_JOIN, U.USL_NAME_JOIN "
                           "FROM DOCTUSL DU LEFT OUTER JOIN USL U ON (U.USL_CD = DU.USL_ID) WHERE DU.DOCT_ID = :DOCT_ID "
                           "ORDER BY DU.USL_ID"));
  refDoctAddFields(u, {"DOCT_ID", "USL_ID", "DOCTU_DT_BEG", "DOCTU_DT_END", "USL_CD_JOIN", "USL_NAME_JOIN"});
  IBupdDoctUsl = new TIBUpdateSQL(this);
  IBupdDoctUsl->setObjectName(QStringLiteral("IBupdDoctUsl"));
  UpdateSqlSetStatements(IBupdDoctUsl, QStringLiteral("DOCTUSL"), {"DOCT_ID", "USL_ID", "DOCTU_DT_BEG", "DOCTU_DT_END"},
                         {QStringLiteral("DOCT_ID"), QStringLiteral("USL_ID")});
  u->SetUpdateObject(IBupdDoctUsl);
  u->SetCachedUpdates(true);
  u->BeforeInsert = [this](TDataSet*) {
    if (!DoctWritten()) {
      ShowInfoMsg(cRefDoctNotWritten);
      throw EAbort();
    }
  };
  u->OnNewRecord = [this](TDataSet* ds) {
    Fld(ds, "DOCT_ID")->SetValue(DoctId());
    Fld(ds, "DOCTU_DT_BEG")->SetValue(gPrivVar->DtWork);
  };
  // The code is checked against the service types in FUslTpIdSet, which the constructor builds
  // from the private settings, and for the current calendar date rather than the working date.
  Fld(u, "USL_CD_JOIN")->OnValidate = [this](TField* f) {
    QString err;
    if (!gDtMdValidate->ValidateUslCd(f->Value(), true, QDate::currentDate(), -1, VarNull(), VarNull(), VarNull(), QString(),
                                      FUslTpIdSet, VarNull(), QString(), FPrm, err))
      throw Exception(err);
  };
  Fld(u, "USL_CD_JOIN")->OnChange = [this](TField* f) {
    Fld(f->DataSet(), "USL_ID")->SetValue(refDoctOrNull(FPrm.UslCd));
    Fld(f->DataSet(), "USL_NAME_JOIN")->SetValue(refDoctOrNull(FPrm.UslNameJoin));
  };
  Fld(u, "DOCTU_DT_END")->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, DtMdObj);
  u->BeforePost = [](TDataSet* ds) {
    refDoctRequire(ds, "USL_ID", "Код услуги");
    refDoctRequire(ds, "DOCTU_DT_BEG", "Дата нач");
    refDoctCheckRange(ds, "DOCTU_DT_BEG", "DOCTU_DT_END");
  };
  u->BeforeDelete = [this](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с Код услуги: %1 ?").arg(Txt(ds, "USL_CD_JOIN")))) throw EAbort();
    // The coefficients of the service go first, without their own question.
    RangeUslCf();
    FNoCfAsk = true;
    try {
      while (!clDSDoctUslCf->IsEmpty()) {
        clDSDoctUslCf->First();
        clDSDoctUslCf->Delete();
      }
    } catch (...) {
      // The flag is reset on the error path as well; left on, it would let the user's later
      // deletions of single coefficients run without a question.
      FNoCfAsk = false;
      throw;
    }
    FNoCfAsk = false;
  };
  u->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction& action) {
    FRecText = QStringLiteral("Вкладка 'Услуга медперсонала / Услуга' Запись: Код услуги: '%1'").arg(Txt(ds, "USL_CD_JOIN"));
    IBupdDoctUsl->Apply(kind);
    action = uaApplied;
  };
  u->AfterPost = [this](TDataSet* ds) { ApplyDetail(static_cast<TIBQuery*>(ds)); };
  u->AfterDelete = [this](TDataSet* ds) { ApplyDetail(static_cast<TIBQuery*>(ds)); };
  u->AfterScroll = [this](TDataSet*) { RangeUslCf(); };

  // Pay coefficients of the services.
  TIBQuery* k = IBqryDoctUslCfEdt = new TIBQuery(this);
  k->SetName(QStringLiteral("IBqryDoctUslCfEdt"));
  k->SetSQL(QStringLiteral("SELECT DOCT_ID, USL_ID, DOCTUSLCF_DT, DOCTUSLCF_SLRY, DOCTUSLCF_PREM, DOCTUSLCF_MDCM, "
                           "DOCTUSLCF_DIR, DOCTUSLCF_SLRY_ABS FROM DOCTUSLCF WHERE DOCT_ID = :DOCT_ID"));
  const QStringList cfKeys{QStringLiteral("DOCT_ID"), QStringLiteral("USL_ID"), QStringLiteral("DOCTUSLCF_DT")};
  IBupdDoctUslCf = new TIBUpdateSQL(this);
  IBupdDoctUslCf->setObjectName(QStringLiteral("IBupdDoctUslCf"));
  UpdateSqlSetStatements(IBupdDoctUslCf, QStringLiteral("DOCTUSLCF"),
                         {"DOCT_ID", "USL_ID", "DOCTUSLCF_DT", "DOCTUSLCF_SLRY", "DOCTUSLCF_PREM", "DOCTUSLCF_MDCM",
                          "DOCTUSLCF_DIR", "DOCTUSLCF_SLRY_ABS"},
                         cfKeys);
  k->SetUpdateObject(IBupdDoctUslCf);
  k->SetCachedUpdates(true);
  k->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction& action) {
    FRecText = QStringLiteral("Вкладка 'Услуга медперсонала / Коэффициенты услуги' Запись: Дата: '%1'")
                   .arg(refDoctDateText(Val(ds, "DOCTUSLCF_DT")));
    IBupdDoctUslCf->Apply(kind);
    action = uaApplied;
  };
  k->AfterPost = [this](TDataSet* ds) { ApplyDetail(static_cast<TIBQuery*>(ds)); };
  k->AfterDelete = [this](TDataSet* ds) { ApplyDetail(static_cast<TIBQuery*>(ds)); };

  TClientDataSet* cf = clDSDoctUslCf = new TClientDataSet(QStringLiteral("clDSDoctUslCf"), this);
  refDoctAddFields(cf, {"DOCT_ID", "USL_ID", "DOCTUSLCF_DT", "DOCTUSLCF_SLRY", "DOCTUSLCF_PREM", "DOCTUSLCF_MDCM",
                        "DOCTUSLCF_DIR", "DOCTUSLCF_SLRY_ABS"});
  cf->BeforeInsert = [this](TDataSet*) {
    if (!IBqryDoctUslEdt->Active() || IBqryDoctUslEdt->IsEmpty()) {
      ShowInfoMsg(QStringLiteral("Не введена услуга!"));
      throw EAbort();
    }
  };
  cf->OnNewRecord = [this](TDataSet* ds) {
    Fld(ds, "DOCT_ID")->SetValue(Val(IBqryDoctUslEdt, "DOCT_ID"));
    Fld(ds, "USL_ID")->SetValue(Val(IBqryDoctUslEdt, "USL_ID"));
    Fld(ds, "DOCTUSLCF_DT")->SetValue(gPrivVar->DtWork);
  };
  cf->BeforePost = [](TDataSet* ds) {
    refDoctRequire(ds, "DOCTUSLCF_DT", "Дата");
    refDoctCheckDate(ds, "DOCTUSLCF_DT");
    // A salary coefficient and an absolute salary exclude each other; either one alone or neither
    // is accepted.
    if (!Fld(ds, "DOCTUSLCF_SLRY")->IsNull() && !Fld(ds, "DOCTUSLCF_SLRY_ABS")->IsNull())
      throw Exception(QStringLiteral("Поля '%1' и '%2' не могут быть указаны одновременно!")
                          .arg(QStringLiteral("Абс з/пл"), QStringLiteral("Коэфф з/пл")));
  };
  cf->BeforeEdit = [this, cfKeys](TDataSet* ds) { RememberKey(static_cast<TClientDataSet*>(ds), cfKeys); };
  cf->BeforeDelete = [this, cfKeys](TDataSet* ds) {
    if (!FNoCfAsk &&
        !AskOkCancel(QStringLiteral("Удалить запись с Дата: %1 ?").arg(refDoctDateText(Val(ds, "DOCTUSLCF_DT")))))
      throw EAbort();
    RememberKey(static_cast<TClientDataSet*>(ds), cfKeys);
    if (!HandToSource(static_cast<TClientDataSet*>(ds), IBqryDoctUslCfEdt, cfKeys, true)) throw EAbort();
  };
  cf->BeforeCancel = [this](TDataSet*) { FHandKey.clear(); };
  // Works like the link copy: the date is kept, the row handed to the source query, the range set
  // again and the cursor put back on the posted row.
  cf->AfterPost = [this, cfKeys](TDataSet* ds) {
    if (FLoading) return;
    auto* cds = static_cast<TClientDataSet*>(ds);
    const QVariant dt = Val(ds, "DOCTUSLCF_DT");
    HandToSource(cds, IBqryDoctUslCfEdt, cfKeys, false);
    FHandKey.clear();
    RangeUslCf();
    cds->Locate(QStringLiteral("DOCTUSLCF_DT"), dt);
  };
}

// Shows only the links of the current speciality by ranging on the first field of the index,
// DOCTSPC_ID. With no speciality the range is set to -1, so the grid is empty instead of showing
// links of another row.
void TDtMdRefDoct::RangePodr() {
  if (FLoading || !clDSDoctPodr->Active()) return;
  clDSDoctPodr->CancelRange();
  clDSDoctPodr->SetIndexName(QStringLiteral("PRIMARY"));
  const QVariant id = IBqryDoctSpecEdt->Active() && !IBqryDoctSpecEdt->IsEmpty() ? Val(IBqryDoctSpecEdt, "DOCTSPC_ID")
                                                                                   : QVariant(-1);
  clDSDoctPodr->SetRange(id, id);
}

void TDtMdRefDoct::RangeUslCf() {
  if (FLoading || !clDSDoctUslCf->Active()) return;
  clDSDoctUslCf->CancelRange();
  clDSDoctUslCf->SetIndexName(QStringLiteral("PRIMARY"));
  // The key names two of the three index fields, so for doctor 12 and service 105 the range holds
  // the coefficients of that pair for all dates. Without a current service the id -1 is used to
  // leave the range empty.
  QVariantList key{DoctId(), -1};
  if (IBqryDoctUslEdt->Active() && !IBqryDoctUslEdt->IsEmpty())
    key = {Val(IBqryDoctUslEdt, "DOCT_ID"), Val(IBqryDoctUslEdt, "USL_ID")};
  clDSDoctUslCf->SetRange(key, key);
}

// ------------------------------------------------------------ services

bool TDtMdRefDoct::CopyUslFromDoct(const QString& srcDoctCd, int doctId) {
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  try {
    // Services and their coefficients are copied in one transaction with a single Commit after
    // both statements, so coefficients are not stored without the services. A source code that
    // matches no doctor selects no rows, and the method still returns true.
    TWriteScope scope(tr, TWriteScope::RefuseCallers);
    TIBSQL s;
    s.SetTransaction(tr);
    // The working date begins the copied services: the editor requires one.
    s.SetSQL(QStringLiteral("INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) SELECT :TARGET, U.USL_ID, :DT_BEG "
                            "FROM DOCTUSL U INNER JOIN DOCT D ON (D.DOCT_ID = U.DOCT_ID) WHERE D.DOCT_CD = :DOCT_CD"));
    s.ParamByName(QStringLiteral("TARGET")).SetAsInteger(doctId);
    s.ParamByName(QStringLiteral("DT_BEG")).SetAsDate(gPrivVar->DtWork);
    s.ParamByName(QStringLiteral("DOCT_CD")).SetAsString(srcDoctCd);
    s.ExecQuery();
    s.Close();
    // Coefficients keep their own dates from the source doctor, unlike the services, which start
    // on the working date.
    s.SetSQL(QStringLiteral(
        "INSERT INTO DOCTUSLCF (DOCT_ID, USL_ID, DOCTUSLCF_DT, DOCTUSLCF_SLRY, DOCTUSLCF_PREM, DOCTUSLCF_MDCM, DOCTUSLCF_DIR) "
        "SELECT :TARGET, C.USL_ID, C.DOCTUSLCF_DT, C.DOCTUSLCF_SLRY, C.DOCTUSLCF_PREM, C.DOCTUSLCF_MDCM, C.DOCTUSLCF_DIR "
        "FROM DOCTUSLCF C INNER JOIN DOCT D ON (D.DOCT_ID = C.DOCT_ID) WHERE D.DOCT_CD = :DOCT_CD"));
    s.ParamByName(QStringLiteral("TARGET")).SetAsInteger(doctId);
    s.ParamByName(QStringLiteral("DOCT_CD")).SetAsString(srcDoctCd);
    s.ExecQuery();
    s.Close();
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdRefDoct::AddUslLst(int doctId, const QString& uslIds) {
  // The whole list is parsed before a transaction is opened, so one wrong item means nothing is
  // written. "12,,15" gives 12 and 15 because empty parts are skipped, but in "12, ,15" the blank
  // between the commas is an item that is not a number and is refused.
  QList<int> ids;
  for (const QString& item : uslIds.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int id = item.trimmed().toInt(&ok);
    if (!ok) {
      ShowErrorMsg(QStringLiteral("Некорректный список услуг: '%1'").arg(uslIds));
      return false;
    }
    ids << id;
  }
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  try {
    TWriteScope scope(tr, TWriteScope::RefuseCallers);
    TIBSQL find, ins;
    find.SetTransaction(tr);
    find.SetSQL(QStringLiteral("SELECT USL_ID FROM DOCTUSL WHERE (DOCT_ID = :DOCT_ID) AND (USL_ID = :USL_ID)"));
    ins.SetTransaction(tr);
    ins.SetSQL(QStringLiteral("INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (:DOCT_ID, :USL_ID, :DT_BEG)"));
    for (int id : ids) {
      find.ParamByName(QStringLiteral("DOCT_ID")).SetAsInteger(doctId);
      find.ParamByName(QStringLiteral("USL_ID")).SetAsInteger(id);
      find.ExecQuery();
      // A service the doctor already has is skipped and keeps its dates. This also covers repeats
      // in the list: with "12,15,12" the first 12 is inserted, and the search for the last one
      // finds it, as a transaction sees its own inserts. The cursor is closed before the statement
      // is run again with the next id.
      const bool has = !find.Eof();
      find.Close();
      if (has) continue;
      ins.ParamByName(QStringLiteral("DOCT_ID")).SetAsInteger(doctId);
      ins.ParamByName(QStringLiteral("USL_ID")).SetAsInteger(id);
      ins.ParamByName(QStringLiteral("DT_BEG")).SetAsDate(gPrivVar->DtWork);
      ins.ExecQuery();
      ins.Close();
    }
    // Committed once after the loop, so an error at one id leaves none of the list stored. A list
    // without items commits nothing new and returns true.
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}
