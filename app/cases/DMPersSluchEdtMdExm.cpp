// TDtMdPersSluchEdt: the examination results of a case (one row per service
// with its date, staff set, other-institution flag and form of care, and its
// diagnoses) and their write-back into visits, visit services and visit
// diagnoses; the single visit service added by an operation's code.
#include "DMPersSluchEdt.h"
#include "FieldAccess.h"

#include "AppDef.h"
#include "DTools2DataSet.h"
#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"
#include "UnMedExmTp.h"
#include "UnPersSluch.h"
#include "UnPersSluchMdExmTp.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <QSet>
#include <algorithm>

namespace {
// A missing number becomes def, which is -1 unless the caller gives another: the id of a row that
// has no visit service turns into -1, while the two flags are read with 0.
int Int(const QVariant& v, int def = -1) { return int(VarToIntDef(v, def)); }
// Keeps Null as Null where Int() would give -1, so an absent staff set or form of care reaches the
// database as NULL and not as the id -1.
QVariant IntOrNull(const QVariant& v) { return VarIsClear(v) ? VarNull() : QVariant(Int(v)); }
QString IntSql(const QVariant& v) { return SqlIntOrNull(IntOrNull(v)); }
// A visit's day as the value of its TIMESTAMP column.
QVariant DayStart(const QDate& d) { return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : VarNull(); }
// Cuts the time off. SameValue compares texts, so a TIMESTAMP read from VIS_DT and a plain date
// from the grid have to be brought to this form before they are compared.
QVariant DateOnly(const QVariant& v) {
  const auto d = VarToDate(v);
  return d ? QVariant(*d) : VarNull();
}
// Two cleared values are equal and a cleared one differs from a filled one. The rest is compared
// as text, so a 5 from a SMALLINT column equals an integer 5 whatever type each variant holds.
bool SameValue(const QVariant& a, const QVariant& b) {
  if (VarIsClear(a) || VarIsClear(b)) return VarIsClear(a) && VarIsClear(b);
  return VarToStr(a) == VarToStr(b);
}

// The tables whose rows keep a visit alive besides its services.
const char* const cVisDependents[][2] = {
    {"VISMEDCMPL", "VISMD_CD"}, {"VISMEDMDDIR", "VISMD_CD"}, {"VISMEDNPR", "VISMD_CD"},    {"VISMEDNPR46", "VISMD_CD"},
    {"VISMEDPOV", "VISMD_CD"},  {"VISMEDSTPR", "VISMD_CD"},  {"DRUGCOVID", "VISMD_ID"},    {"PERSCONTR", "VISMD_CD_BEG"},
    {"PERSCONTR", "VISMD_CD_END"}, {"PERSDISP", "VISMD_ID_END"}, {"REESTR", "VISMD_CD"}, {"EPMR", "VISMD_ID"},
};

// Takes the caption of the required field as %1.
const QString cReqText = QStringLiteral("Не указано значение поля '%1'");
}  // namespace

// One diagnosis of a result row, as the write-back takes it.
struct TDtMdPersSluchEdt::TMdExmDs {
  // CollectMdExm fills this by position as code, character, type, so the order of the three
  // members matters. Rows without a code never get here.
  QVariant DsUnCd, DsChCd, DsTpCd;
};

// One result row with the values it was loaded with.
struct TDtMdPersSluchEdt::TMdExmRow {
  // UslId is the service the grid holds now, UslIdLoad the one it was loaded with. When they
  // differ, the operation of the visit service is set anew even if the new service has no single
  // one.
  int UslId = -1, UslIdLoad = -1;
  QString UslCd;
  // VisMdCd and VisUslId are Null for a scheme row, which has no visit yet. The three Load values
  // tell MdExmTargetVisit whether the row may stay in its visit and serve as the old values when
  // that visit is changed.
  QVariant Dt, MdPrsSetId, MdHlpFrmId, VisMdCd, VisUslId, DtLoad, MdPrsSetIdLoad, MdHlpFrmIdLoad;
  quint8 InOssid = 0, InOtherLpu = 0;
  std::vector<TMdExmDs> Ds;
};

// The state of one write-back: the case, the visit services it keeps and
// the visits that may have been left empty.
struct TDtMdPersSluchEdt::TMdExmWrite {
  // Borrowed from the caller of SaveMdExmResults for the time of one write-back.
  TPrsSl* PrsSl = nullptr;
  int PrsSlId = -1;
  // VISUSL_ID values. A loaded service missing from this set once the rows are written is a
  // candidate for deletion.
  QSet<int> Kept;
  // VISMD_CD values. Being in the set does not yet mean the visit is empty: the DELETE in
  // RemoveMdExmLeftovers tests that in the database.
  QSet<int> Emptied;
};

// Today is only a starting value for the date; WriteMdExmRow puts the row's own date, staff set,
// form of care and profile over these defaults.
void TDtMdPersSluchEdt::InitVisMedRec(TVisMedRec& vis) {
  vis.VisMdCd = VarNull();
  vis.VisDt = Today();
  vis.MdPrsSetId = VarNull();
  vis.PrfMdId = VarNull();
  vis.MdHlpFrmId = VarNull();
}

// The service -1 stands for none. Both flags start at 0, so a caller that does not set them writes
// a service without them.
void TDtMdPersSluchEdt::InitVisUslRec(TVisUslRec& usl) {
  usl.Reserved = VarNull();
  usl.UslCd = -1;
  usl.InOssid = 0;
  usl.InOtherLpu = 0;
}

// ---------------------------------------------------------------- the tables

void TDtMdPersSluchEdt::MakeMdExm() {
  clDSPrsSlMdExm = new TClientDataSet(QStringLiteral("clDSPrsSlMdExm"), this);
  clDSPrsSlMdExmDS = new TClientDataSet(QStringLiteral("clDSPrsSlMdExmDS"), this);
  TClientDataSet* g = clDSPrsSlMdExm;
  const TFieldSpec rows[] = {
      {"USL_ID", ftInteger, 0},        {"USL_ID_PAR", ftInteger, 0},       {"USL_CD_JOIN", ftString, 32},
      {"USL_NAME_JOIN", ftString, 320}, {"USL_IN_OTHER_LPU", ftSmallint, 0}, {"MDEXM_DT", ftDate, 0},
      {"MDPRSSET_ID", ftInteger, 0},   {"MDPRSSET_DESCR", ftString, 1024}, {"VISMD_CD", ftInteger, 0},
      {"DS_CD_JOIN_ABER", ftString, 16}, {"DS_NAME_JOIN_ABER", ftString, 400}, {"USL_IN_OSSID", ftSmallint, 0},
      {"DSUN_CD_ABER", ftString, 7},   {"USL_VALID_MONTH", ftSmallint, 0}, {"MDHLPFRM_ID", ftSmallint, 0},
      // What the row was loaded with: the write-back keeps the loaded visit service.
      {"VISUSL_ID", ftInteger, 0},     {"USL_ID_LOAD", ftInteger, 0},      {"MDEXM_DT_LOAD", ftDate, 0},
      {"MDPRSSET_ID_LOAD", ftInteger, 0}, {"MDHLPFRM_ID_LOAD", ftSmallint, 0}};
  g->AddFields(rows);
  // These columns serve the write-back alone and are kept out of the user's sight.
  for (const char* f : {"VISUSL_ID", "USL_ID_LOAD", "MDEXM_DT_LOAD", "MDPRSSET_ID_LOAD", "MDHLPFRM_ID_LOAD"})
    Fld(g, f)->SetVisible(false);
  Fld(g, "MDEXM_DT")->SetEditMask(QStringLiteral("!99/99/0000;1;_"));
  Fld(g, "MDEXM_DT")->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, FDtMdObj);
  // This index is also the order in which CollectMdExm returns the rows, and so the order in which
  // a save writes them.
  g->SetIndexFieldNames(QStringLiteral("USL_CD_JOIN"));
  // FMdExmLoading is what lets the loaders through. EAbort ends the user's insert without an error
  // message.
  g->BeforeInsert = [this](TDataSet*) {
    if (!FMdExmLoading) throw EAbort();  // rows come only from loading
  };
  // Gives the flag a value from the start, so a new row is not left with a Null in it.
  g->OnNewRecord = [](TDataSet* ds) { Fld(ds, "USL_IN_OTHER_LPU")->SetValue(0); };
  // Remembers the service before the edit, because after the post the old key is needed to find
  // the row's diagnoses.
  g->BeforeEdit = [this](TDataSet* ds) { FMdExmEditUslId = Val(ds, "USL_ID"); };
  g->BeforePost = [this](TDataSet* ds) { MdExmBeforePost(ds); };
  g->AfterPost = [this](TDataSet* ds) { MdExmAfterPost(ds); };
  g->BeforeDelete = [this](TDataSet* ds) { MdExmBeforeDelete(ds); };
  g->AfterScroll = [this](TDataSet*) { SetMdExmDsRange(); };
  // The description is a copy that has to follow the staff set. While loading it is left alone,
  // since AddMdExmRows sets it from its own join and a query per row would be wasted.
  Fld(g, "MDPRSSET_ID")->OnChange = [this](TField* f) {
    if (FMdExmLoading) return;
    const QVariant descr =
        f->IsNull() ? VarNull()
                    : QryGetValue(FQry->IBqryRead2(),
                                  QStringLiteral("SELECT MDPRSSET_DESCR FROM GET_MEDPERSSET_DESCR(%1)").arg(f->AsInteger()), 0);
    Fld(clDSPrsSlMdExm, "MDPRSSET_DESCR")->SetValue(VarIsClear(descr) ? VarNull() : descr);
  };
  // Validation leaves the service it found in FPrm, and the OnChange handler below takes the id
  // and the name from there. The two belong together: nothing may use FPrm between them.
  Fld(g, "USL_CD_JOIN")->OnValidate = [this](TField* f) {
    if (FMdExmLoading) return;
    const QVariant created = Val(IBqryPrsSlEdt, "PRSSL_DT_CREATE");
    // The code is checked as of the day the case was created; without one, as of the working date,
    // and without that, as of today.
    const QDate dt = VarIsClear(created) ? (gPrivVar ? gPrivVar->DtWork : Today()) : Fld(IBqryPrsSlEdt, "PRSSL_DT_CREATE")->AsDate();
    QString e;
    Refuse(gDtMdValidate->ValidateUslCd(f->Value(), true, dt, gGlbVar ? gGlbVar->LpuId : -1, VarNull(), VarNull(), VarNull(),
                                        QString(), QString(), VarNull(), QString(), FPrm, e),
           e);
  };
  // Setting USL_ID here changes half of the key that ties the diagnoses to the row. MdExmAfterPost
  // moves them to the new key once the row is posted.
  Fld(g, "USL_CD_JOIN")->OnChange = [this](TField*) {
    if (FMdExmLoading) return;
    Fld(clDSPrsSlMdExm, "USL_ID")->SetValue(FPrm.UslCd);
    Fld(clDSPrsSlMdExm, "USL_NAME_JOIN")->SetValue(FPrm.UslName);
  };

  TClientDataSet* d = clDSPrsSlMdExmDS;
  const TFieldSpec ds[] = {{"VISMD_CD", ftInteger, 0},       {"USL_ID", ftInteger, 0},   {"DSUN_CD", ftString, 7},
                           {"DS_NAME_JOIN", ftString, 400}, {"DSCH_CD", ftSmallint, 0}, {"DSCH_NAME", ftString, 64},
                           {"DSTP_CD", ftSmallint, 0}};
  d->AddFields(ds);
  // Calculated, so the name is rebuilt from DSTP_CD and is not something the write-back could pick
  // up.
  d->AddField(QStringLiteral("C_DSTP_NAME"), ftString, 24, fkCalculated);
  // The 0 in the mask keeps the dot out of the value, so the seven places of the code fit the
  // field of size 7.
  Fld(d, "DSUN_CD")->SetEditMask(QStringLiteral("AAA.aaaa;0;_"));
  // The order of the fields matters: SetRange is called with a visit and a service, which have to
  // be the leading fields of the index. DSUN_CD as the third gives the diagnoses of a row a steady
  // order, on which SameRows relies.
  d->SetIndexFieldNames(QStringLiteral("VISMD_CD;USL_ID;DSUN_CD"));
  // A new diagnosis takes the key of the current result row and would otherwise fall out of the
  // visible range. For a scheme row the visit part of the key is Null, and that Null is copied
  // too.
  d->OnNewRecord = [this](TDataSet* ds) {
    Fld(ds, "VISMD_CD")->SetValue(Val(clDSPrsSlMdExm, "VISMD_CD"));
    Fld(ds, "USL_ID")->SetValue(Val(clDSPrsSlMdExm, "USL_ID"));
    Fld(ds, "DSTP_CD")->SetValue(1);
  };
  d->BeforePost = [this](TDataSet* ds) { MdExmDsBeforePost(ds); };
  d->BeforeDelete = [](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с Код DS: %1?").arg(Fld(ds, "DSUN_CD")->AsString()))) throw EAbort();
  };
  // The name starts empty, so a diagnosis without a type shows a blank.
  d->OnCalcFields = [](TDataSet* ds) {
    QString name;
    if (gDtMdLookup && !Fld(ds, "DSTP_CD")->IsNull()) gDtMdLookup->GetDsTpName(Val(ds, "DSTP_CD"), name);
    Fld(ds, "C_DSTP_NAME")->SetAsString(name);
  };
  // Blank input becomes Null and not an empty string, so the IsNull test in MdExmDsBeforePost
  // catches it. Codes are kept in upper case.
  Fld(d, "DSUN_CD")->OnSetText = [](TField* f, const QString& text) {
    if (text.trimmed().isEmpty()) f->Clear();
    else f->SetAsString(text.toUpper());
  };
  // Works in the same way as the service code: validation puts the diagnosis name into FPrm and
  // the OnChange handler below copies it into the row.
  Fld(d, "DSUN_CD")->OnValidate = [this](TField* f) {
    if (FMdExmLoading) return;
    QString e;
    Refuse(gDtMdValidate->ValidateDgnsCd(f->Value(), false, FPrm, e), e);
  };
  Fld(d, "DSUN_CD")->OnChange = [this](TField*) {
    if (!FMdExmLoading) Fld(clDSPrsSlMdExmDS, "DS_NAME_JOIN")->SetValue(FPrm.DsNameJoin);
  };
  Fld(d, "DSCH_CD")->OnValidate = [this](TField* f) {
    if (FMdExmLoading) return;
    // The character is checked as of the examination's date, or as of today while the result row
    // has none.
    const QVariant dt = Val(clDSPrsSlMdExm, "MDEXM_DT");
    QString e;
    Refuse(gDtMdValidate->ValidateDsChCd(f->Value(), false, VarIsClear(dt) ? Today() : Fld(clDSPrsSlMdExm, "MDEXM_DT")->AsDate(),
                                         FPrm, e),
           e);
  };
  Fld(d, "DSCH_CD")->OnChange = [this](TField*) {
    if (!FMdExmLoading) Fld(clDSPrsSlMdExmDS, "DSCH_NAME")->SetValue(FPrm.DsChName);
  };

  dSrcPrsSlMdExm = new TDataSource(clDSPrsSlMdExm);
  dSrcPrsSlMdExmDS = new TDataSource(clDSPrsSlMdExmDS);
}

// Brings both tables to an open and empty state. A failure is reported here and returned as false,
// so the loader goes on to its own clean-up.
bool TDtMdPersSluchEdt::CreateMdExmDataSets() {
  try {
    clDSPrsSlMdExmDS->Close();
    clDSPrsSlMdExm->Close();
    // A view-only window may have left them read-only.
    clDSPrsSlMdExm->SetReadOnly(false);
    clDSPrsSlMdExmDS->SetReadOnly(false);
    clDSPrsSlMdExm->CreateDataSet();
    clDSPrsSlMdExmDS->CreateDataSet();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// Narrows the diagnoses to those of the current result row. Scheme rows share a Null visit and are
// told apart by the service: (Null, 15) and (Null, 20) are two ranges. Does nothing during
// loading, when the loaders append under changing keys.
void TDtMdPersSluchEdt::SetMdExmDsRange() {
  if (FMdExmLoading || !clDSPrsSlMdExm->Active() || !clDSPrsSlMdExmDS->Active()) return;
  const QVariantList key{Val(clDSPrsSlMdExm, "VISMD_CD"), Val(clDSPrsSlMdExm, "USL_ID")};
  clDSPrsSlMdExmDS->SetRange(key, key);
}

// A dated row must have exactly one of the two: a staff set, or the mark of another institution.
// Date with neither is refused, and so is date with both. A row without a date may be posted in
// any state, since a save does not write it.
void TDtMdPersSluchEdt::MdExmBeforePost(TDataSet* ds) {
  if (FMdExmLoading || Fld(ds, "MDEXM_DT")->IsNull()) return;
  const bool noStaff = Fld(ds, "MDPRSSET_ID")->IsNull();
  const bool otherLpu = Int(Val(ds, "USL_IN_OTHER_LPU"), 0) == 1;
  if (noStaff && !otherLpu)
    throw Exception(
        QStringLiteral("При наличии даты медицинский персонал не указываются только для услуги оказанной в другом ЛПУ"));
  if (!noStaff && otherLpu)
    throw Exception(QStringLiteral(
        "При наличии даты если указан признак 'Другое ЛПУ', то медицинский персонал не указываются."));
}

// Runs after every post, but the diagnoses are moved only when an edit changed the service.
void TDtMdPersSluchEdt::MdExmAfterPost(TDataSet* ds) {
  const QVariant uslId = Val(ds, "USL_ID");
  if (!VarIsClear(FMdExmEditUslId) && !SameValue(uslId, FMdExmEditUslId)) {
    // The diagnoses follow their row to its new service.
    TClientDataSet* d = clDSPrsSlMdExmDS;
    const QVariantList key{Val(ds, "VISMD_CD"), FMdExmEditUslId};
    d->SetRange(key, key);
    // USL_ID is part of the range's key, so each posted row leaves the range and the next one
    // becomes the first. With two diagnoses under (7, 15) and the new service 20, two passes empty
    // the range. Stepping with Next would skip rows.
    while (!d->IsEmpty()) {
      d->First();
      d->Edit();
      Fld(d, "USL_ID")->SetValue(uslId);
      d->Post();
    }
  }
  // Cleared so that a later post that did not begin with an edit does not move diagnoses again.
  FMdExmEditUslId = VarNull();
  // The loop above left the range on the old key; this brings back the diagnoses of the current
  // row.
  SetMdExmDsRange();
}

// Changes the grid only. The stored service goes at the next save, when RemoveMdExmLeftovers finds
// it in FMdExmLoaded but not among the kept ones.
void TDtMdPersSluchEdt::MdExmBeforeDelete(TDataSet* ds) {
  if (!AskOkCancel(QStringLiteral("Удалить запись с Код услуги: %1?").arg(Fld(ds, "USL_CD_JOIN")->AsString()))) throw EAbort();
  // The loop below deletes whatever the range shows, so the range has to be on this row first. The
  // diagnoses go before the row because its key is needed to find them.
  SetMdExmDsRange();
  TClientDataSet* d = clDSPrsSlMdExmDS;
  while (!d->IsEmpty()) {
    d->First();
    d->Delete();
  }
}

// A diagnosis needs a code and a type; the character may stay empty and is then stored as NULL.
void TDtMdPersSluchEdt::MdExmDsBeforePost(TDataSet* ds) {
  if (FMdExmLoading) return;
  if (Fld(ds, "DSUN_CD")->IsNull()) throw Exception(cReqText.arg(QStringLiteral("Код DS")));
  if (Fld(ds, "DSTP_CD")->IsNull()) throw Exception(cReqText.arg(QStringLiteral("Вид DS")));
}

// ---------------------------------------------------------------- loading

bool TDtMdPersSluchEdt::LoadMdExmResults(int prsSlId) {
  // Switches off the handlers that validate, look up names or refuse inserts: the loaders write
  // stored values, which must come in as they are.
  FMdExmLoading = true;
  // The pairs gathered here are the list a save may delete from, so those of the case loaded
  // before must not remain.
  FMdExmLoaded.clear();
  FMdExmPrsSlId = prsSlId;
  bool ok = false;
  try {
    if (CreateMdExmDataSets()) {
      clDSPrsSlMdExm->DisableControls();
      clDSPrsSlMdExmDS->DisableControls();
      // The stored services come first, because the scheme rows are added only for services not
      // yet in the grid.
      AddMdExmRows(prsSlId);
      AddMdExmSchemeRows(prsSlId);
      ok = true;
    }
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // Reached after success and failure alike. It has to come before SetMdExmDsRange, which does
  // nothing while the flag is set, and it gives the user's edits their checks back.
  FMdExmLoading = false;
  // Without a snapshot no row counts as unchanged. It is refilled only after a complete load.
  FMdExmRead.clear();
  if (clDSPrsSlMdExm->Active()) {
    clDSPrsSlMdExm->EnableControls();
    clDSPrsSlMdExmDS->EnableControls();
    clDSPrsSlMdExm->First();
    SetMdExmDsRange();
    if (ok) NoteMdExmRead();
  }
  return ok;
}

namespace {
// The diagnoses of a row as list rows of VISITDS.
template <class TDs>
std::vector<TListRow> MdExmDsRows(int visUslId, const std::vector<TDs>& ds) {
  // The key is visit service and code, the values are character and type. WriteMdExmDs reads them
  // back by these positions and names the columns of VISITDS in the same order.
  std::vector<TListRow> rows;
  for (const TDs& d : ds) rows.push_back({{visUslId, d.DsUnCd}, {d.DsChCd, d.DsTpCd}});
  return rows;
}
// Compares position by position, so a different order counts as a difference. That works because
// both lists come from CollectMdExm, which walks the diagnoses in the order of their index.
bool SameRows(const std::vector<TListRow>& a, const std::vector<TListRow>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    for (const auto& [x, y] : {std::pair{&a[i].Key, &b[i].Key}, std::pair{&a[i].Values, &b[i].Values}})
      for (size_t j = 0; j < x->size(); ++j)
        if (!SameValue((*x)[j], (*y)[j])) return false;
  return true;
}
}  // namespace

// Takes the snapshot from the grid through CollectMdExm, the same way a save reads it, so that
// both sides of the later comparison went through the same conversions.
void TDtMdPersSluchEdt::NoteMdExmRead() {
  std::vector<TMdExmRow> rows;
  CollectMdExm(rows);
  for (const TMdExmRow& r : rows) {
    // A scheme row has no stored service to compare with; when it is dated it is written as new.
    if (VarIsClear(r.VisUslId)) continue;
    const int id = Int(r.VisUslId);
    // Filled by position. The last two, the annex and the operation, are not in the grid and are
    // read from the database below.
    FMdExmRead[id] = {DateOnly(r.Dt), r.MdPrsSetId, r.MdHlpFrmId, r.VisMdCd, r.UslId, r.InOssid, r.InOtherLpu,
                      MdExmDsRows(id, r.Ds), QVariant(), QVariant()};
  }
  // The annex and the operation the save may set: written only when they
  // differ from these, checked against them.
  for (auto& [id, read] : FMdExmRead) {
    TIBQuery* q = OpenOrRaise(FQry->IBqryRead1(),
                              QStringLiteral("SELECT CNTRCTANNX_ID, OPER_ID FROM VISITUSL WHERE VISUSL_ID = %1").arg(id));
    if (!q->Eof()) {
      read.CntrctAnnxId = q->Field(0)->Value();
      read.OperId = q->Field(1)->Value();
    }
    q->Close();
  }
}

// A row of a loaded visit service none of whose values changed since loading.
bool TDtMdPersSluchEdt::MdExmRowAsRead(const TMdExmRow& row) const {
  // A row without a stored service, or one missing from the snapshot, counts as changed and goes
  // to WriteMdExmRow.
  if (VarIsClear(row.VisUslId)) return false;
  const auto read = FMdExmRead.find(Int(row.VisUslId));
  if (read == FMdExmRead.end()) return false;
  const TMdExmRead& r = read->second;
  // Both dates are cut to the day and Nulls compare as equal. The annex and the operation are not
  // compared, so a new annex of the case does not by itself cause a row to be written.
  return SameValue(DateOnly(row.Dt), r.Dt) && SameValue(row.MdPrsSetId, r.MdPrsSetId) &&
         SameValue(row.MdHlpFrmId, r.MdHlpFrmId) && SameValue(row.VisMdCd, r.VisMdCd) && row.UslId == r.UslId &&
         row.InOssid == r.InOssid && row.InOtherLpu == r.InOtherLpu && SameRows(MdExmDsRows(Int(row.VisUslId), row.Ds), r.Ds);
}

// The visit services bound to the case, each with its diagnoses.
void TDtMdPersSluchEdt::AddMdExmRows(int prsSlId) {
  TIBQuery* q = OpenOrRaise(
      FQry->IBqryRead1(),
      QStringLiteral("SELECT DISTINCT VisUsl.VISUSL_ID, VisMed.VISMD_CD, VisMed.VIS_DT, VisMed.MDPRSSET_ID, VisUsl.USL_CD AS "
                     "USL_ID, VisUsl.USL_IN_OTHER_LPU, VisUsl.VISUSL_IN_OSSID, VisMed.MDHLPFRM_ID, U.USL_CD_JOIN, U.USL_NAME, "
                     "U.USL_ID_PAR, MdPrsSet.MDPRSSET_DESCR FROM VISITUSL VisUsl LEFT OUTER JOIN VISITMED VisMed ON "
                     "(VisMed.VISMD_CD = VisUsl.VISMD_CD) LEFT OUTER JOIN USL U ON (U.USL_CD = VisUsl.USL_CD) LEFT OUTER JOIN "
                     "MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = VisMed.MDPRSSET_ID) WHERE (VisUsl.PRSSL_ID = %1) "
                     "ORDER BY VisMed.VIS_DT, VisUsl.VISUSL_ID")
          .arg(prsSlId));
  TClientDataSet* g = clDSPrsSlMdExm;
  TClientDataSet* d = clDSPrsSlMdExmDS;
  for (; !q->Eof(); q->Next()) {
    // The outer joins can give a service without a visit. Such a row has no complete key for its
    // diagnoses and stays out of the grid and out of FMdExmLoaded, so a save does not touch it.
    if (Fld(q, "VISMD_CD")->IsNull() || Fld(q, "USL_ID")->IsNull()) continue;
    // Kept apart from the grid, since a row the user deletes is gone from there while its stored
    // service still has to be found at the save.
    FMdExmLoaded.emplace_back(Fld(q, "VISUSL_ID")->AsInteger(), Fld(q, "VISMD_CD")->AsInteger());
    g->Append();
    const QVariant dt = DateOnly(Val(q, "VIS_DT"));
    const std::pair<const char*, QVariant> values[] = {
        {"USL_ID", Val(q, "USL_ID")},           {"USL_ID_PAR", Val(q, "USL_ID_PAR")},
        {"USL_CD_JOIN", Val(q, "USL_CD_JOIN")}, {"USL_NAME_JOIN", Val(q, "USL_NAME")},
        {"USL_IN_OTHER_LPU", Int(Val(q, "USL_IN_OTHER_LPU"), 0)}, {"USL_IN_OSSID", Val(q, "VISUSL_IN_OSSID")},
        {"MDEXM_DT", dt},                       {"MDPRSSET_ID", Val(q, "MDPRSSET_ID")},
        {"MDPRSSET_DESCR", Val(q, "MDPRSSET_DESCR")}, {"VISMD_CD", Val(q, "VISMD_CD")},
        {"MDHLPFRM_ID", Val(q, "MDHLPFRM_ID")}, {"VISUSL_ID", Val(q, "VISUSL_ID")},
        {"USL_ID_LOAD", Val(q, "USL_ID")},      {"MDEXM_DT_LOAD", dt},
        {"MDPRSSET_ID_LOAD", Val(q, "MDPRSSET_ID")}, {"MDHLPFRM_ID_LOAD", Val(q, "MDHLPFRM_ID")}};
    // The current and the Load columns get the same values, so a freshly loaded row shows no
    // change.
    for (const auto& [field, value] : values) Fld(g, field)->SetValue(value);
    g->Post();
    // A second query object is needed here, because the outer query is still open on the first and
    // is read again further down.
    TIBQuery* qd = OpenOrRaise(
        FQry->IBqryRead2(),
        QStringLiteral("SELECT DISTINCT VisDS.DSUN_CD, VisDS.DSTP_CD, VisDS.DSCH_CD, DSCh.DSCH_NAME, Dgns.DS_NAME_JOIN FROM "
                       "VISITUSL VisUsl LEFT OUTER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) LEFT OUTER JOIN "
                       "DSCHAR DSCh ON (DSCh.DSCH_CD = VisDS.DSCH_CD) LEFT OUTER JOIN DIAGNS Dgns ON (Dgns.DSUN_CD = "
                       "VisDS.DSUN_CD) WHERE (VisUsl.VISUSL_ID = %1)")
            .arg(Fld(q, "VISUSL_ID")->AsInteger()));
    // The outer join gives one row with a Null code when the service has no diagnoses, and that
    // row is let through as the empty one. CollectMdExm leaves it out, so it is not written.
    bool any = false;
    // A service without diagnoses gets one empty row.
    for (; !qd->Eof(); qd->Next()) {
      if (Fld(qd, "DSUN_CD")->IsNull() && any) continue;
      d->Append();
      Fld(d, "VISMD_CD")->SetValue(Val(q, "VISMD_CD"));
      Fld(d, "USL_ID")->SetValue(Val(q, "USL_ID"));
      for (const char* f : {"DSUN_CD", "DSTP_CD", "DSCH_CD", "DSCH_NAME", "DS_NAME_JOIN"}) Fld(d, f)->SetValue(Val(qd, f));
      d->Post();
      any = true;
    }
    qd->Close();
  }
  q->Close();
}

// The assigned scheme services not yet in the grid, without a date.
void TDtMdPersSluchEdt::AddMdExmSchemeRows(int prsSlId) {
  // For such a case only the assigned services marked as paid are offered; otherwise every
  // assigned service marked for execution is.
  bool isOms = false;
  if (!IsOmsDspCaseDb(prsSlId, isOms)) throw Exception(FLastError);
  TIBQuery* q = OpenOrRaise(
      FQry->IBqryRead1(),
      QStringLiteral("SELECT DISTINCT PrsSlU.USL_ID, U.USL_CD_JOIN, U.USL_NAME, U.USL_ID_PAR, U.DSUN_CD_ABER, "
                     "PrsSlU.PRSSLU_USL_PAY, Dgns.DS_CD_JOIN AS DS_CD_JOIN_ABER, Dgns.DS_NAME_JOIN AS DS_NAME_JOIN_ABER FROM "
                     "PERSSLUCHUSL PrsSlU INNER JOIN USL U ON (U.USL_CD = PrsSlU.USL_ID) LEFT OUTER JOIN DIAGNS Dgns ON "
                     "(Dgns.DSUN_CD = U.DSUN_CD_ABER) WHERE (PrsSlU.PRSSL_ID = %1) AND (PrsSlU.PRSSLU_USL_EXEC = 1)%2")
          .arg(prsSlId)
          .arg(isOms ? QStringLiteral(" AND (PrsSlU.PRSSLU_USL_PAY = 1)") : QString()));
  TClientDataSet* g = clDSPrsSlMdExm;
  for (; !q->Eof(); q->Next()) {
    // A service that was carried out and is also in the scheme appears once, with its stored
    // visit. The test also sees the rows this loop has just added.
    if (!VarIsClear(g->Lookup(QStringLiteral("USL_ID"), Val(q, "USL_ID"), QStringLiteral("USL_ID")))) continue;
    g->Append();
    // Visit, visit service, date and staff set stay Null. That makes the row a proposal: without a
    // date a save passes it by, and with one it gets a visit and a new service.
    const std::pair<const char*, QVariant> values[] = {
        {"USL_ID", Val(q, "USL_ID")},           {"USL_ID_PAR", Val(q, "USL_ID_PAR")},
        {"USL_CD_JOIN", Val(q, "USL_CD_JOIN")}, {"USL_NAME_JOIN", Val(q, "USL_NAME")},
        {"DSUN_CD_ABER", Val(q, "DSUN_CD_ABER")}, {"DS_CD_JOIN_ABER", Val(q, "DS_CD_JOIN_ABER")},
        {"DS_NAME_JOIN_ABER", Val(q, "DS_NAME_JOIN_ABER")}, {"USL_IN_OSSID", Val(q, "PRSSLU_USL_PAY")},
        {"USL_IN_OTHER_LPU", 0},                {"USL_ID_LOAD", Val(q, "USL_ID")}};
    for (const auto& [field, value] : values) Fld(g, field)->SetValue(value);
    g->Post();
  }
  q->Close();
}

void TDtMdPersSluchEdt::FillEmptyMdExmDt(const QDate& dt) {
  TClientDataSet* g = clDSPrsSlMdExm;
  if (!g->Active()) return;
  const TBookmark bm = g->GetBookmark();
  // The check in MdExmBeforePost would refuse a row that has a date but neither a staff set nor
  // the other-institution mark, which is what a scheme row becomes here. It is therefore taken off
  // for the loop and put back on both ways out.
  const auto before = std::exchange(g->BeforePost, nullptr);
  try {
    g->DisableControls();
    // Posting while stepping is possible because the grid is indexed by the service code, which
    // does not change, so no row moves.
    for (g->First(); !g->Eof(); g->Next()) {
      if (!Fld(g, "MDEXM_DT")->IsNull()) continue;
      g->Edit();
      Fld(g, "MDEXM_DT")->SetValue(dt);
      g->Post();
    }
  } catch (...) {
    g->BeforePost = before;
    g->EnableControls();
    throw;
  }
  g->BeforePost = before;
  // Returns to the row the user was on, if it can still be found.
  if (g->BookmarkValid(bm)) g->GotoBookmark(bm);
  g->EnableControls();
}

// Adds the diagnosis that the service directory gives as the deviation from the norm for this
// service. Returns true also when the row already has it, and false after reporting an error, for
// instance when the directory names none.
bool TDtMdPersSluchEdt::AddAberDs(const QVariant& visMdCd, int uslId) {
  try {
    TIBQuery* q = OpenOrRaise(FQry->IBqryRead2(), QStringLiteral("SELECT DSUN_CD_ABER FROM USL WHERE USL_CD = %1").arg(uslId));
    const QVariant aber = q->IsEmpty() ? VarNull() : q->Field(0)->Value();
    q->Close();
    if (VarIsClear(aber))
      throw Exception(QStringLiteral("Для текущего обследования в справочнике 'Услуга' не указано отклонение от нормы"));
    TClientDataSet* d = clDSPrsSlMdExmDS;
    const QVariantList key{visMdCd, uslId, aber};
    // Keeps a repeated call from adding the same code twice to one visit and service.
    if (VarIsClear(d->Lookup(QStringLiteral("VISMD_CD;USL_ID;DSUN_CD"), key, QStringLiteral("DSUN_CD")))) {
      d->Append();
      // OnNewRecord has already filled the key from the current grid row; the arguments take its
      // place.
      Fld(d, "VISMD_CD")->SetValue(visMdCd);
      Fld(d, "USL_ID")->SetValue(uslId);
      Fld(d, "DSUN_CD")->SetValue(aber);
      Fld(d, "DSTP_CD")->SetValue(1);
      Fld(d, "DSCH_CD")->SetValue(2);
      d->Post();
    }
    return true;
  } catch (const std::exception& e) {
    // A failure between Append and Post leaves a half-filled row, which is dropped so that the
    // table returns to browsing.
    if (clDSPrsSlMdExmDS->State() != dsBrowse && clDSPrsSlMdExmDS->Active()) clDSPrsSlMdExmDS->Cancel();
    AppHandleException(this, e);
    return false;
  }
}

// Gives the ids as one text, 3 and 7 as "3, 7". With no ids, or after an error, which is reported
// here, idSet is Null and not an empty string.
void TDtMdPersSluchEdt::GetUslMdSpcIdSet(int uslId, QVariant& idSet) {
  idSet = VarNull();
  try {
    TIBQuery* q = OpenOrRaise(FQry->IBqryRead2(), QStringLiteral("SELECT MDSPC_ID FROM USLMEDSPEC WHERE USL_ID = %1 ").arg(uslId));
    QStringList ids;
    for (; !q->Eof(); q->Next()) ids << q->Field(0)->AsString();
    q->Close();
    if (!ids.isEmpty()) idSet = ids.join(QStringLiteral(", "));
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// ---------------------------------------------------------------- visit writers

void TDtMdPersSluchEdt::ExecOp(const QString& sql, const QString& operation) {
  // Keeps the text of the last statement. A failure is thrown with the operation's name in
  // brackets, which takes the save past its Commit.
  FSqlText = sql;
  QString err;
  if (!SqlExec(FDtMdObj->IBSQLWrite(), sql, err)) throw Exception(QStringLiteral("%1 (%2)").arg(err, operation));
}

// The same contract for statements with parameters, used where dates, texts or Nulls are passed.
// There is no result to read, so the statement is closed at once.
void TDtMdPersSluchEdt::ExecOp(const QString& sql, const QString& operation, const TSqlParams& params) {
  FSqlText = sql;
  try {
    FDtMdObj->RunShared(sql, params, true)->Close();
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("%1 (%2)").arg(e.Message(), operation));
  }
}

// The values belong to a single kind of examination. With none or several kinds there is no one
// answer, and all three stay Null.
void TDtMdPersSluchEdt::KindVisValues(TPrsSl* prsSl, QVariant& visGl, QVariant& rsltObr, QVariant& ishdZab) const {
  visGl = rsltObr = ishdZab = VarNull();
  TPrsSlMdExmTpLst* kinds = prsSl->MdExmTpLst();
  if (kinds->Count() != 1) return;
  const TMdExmTp* kind = kinds->Kind(0);
  // A kind marks an unset value with -1, which must not be stored as an id.
  const auto value = [](qint16 v) { return v == -1 ? VarNull() : QVariant(int(v)); };
  visGl = value(kind->VisGlCd());
  rsltObr = value(kind->RsltObrId());
  ishdZab = value(kind->IshdZabId());
}

// IS NOT DISTINCT FROM lets a Null staff set match a visit without one, where "=" would never be
// true; services of another institution depend on this. The search goes by patient, so the visit
// found may also hold services of another case.
bool TDtMdPersSluchEdt::FindVisMed(int prsCd, const QVariant& mdPrsSetId, QVariant& visMdCd, const QDate& dt) {
  visMdCd = WriteValue(QStringLiteral("SELECT VisMed.VISMD_CD FROM VISITMED VisMed WHERE (VisMed.PRS_CD = :PRS_CD) AND "
                                      "(VisMed.VIS_DT = :VIS_DT) AND (VisMed.MDPRSSET_ID IS NOT DISTINCT FROM :MDPRSSET_ID)"),
                       {{QStringLiteral("PRS_CD"), prsCd},
                        {QStringLiteral("VIS_DT"), DayStart(dt)},
                        {QStringLiteral("MDPRSSET_ID"), IntOrNull(mdPrsSetId)}});
  return !VarIsClear(visMdCd);
}

// Looks at the visit as a whole: a service of this code counts even if it belongs to another case.
bool TDtMdPersSluchEdt::VisUslExists(int visMdCd, int uslId) {
  return !VarIsClear(
      WriteValue(QStringLiteral("SELECT USL_CD FROM VISITUSL WHERE (VISMD_CD = %1) AND (USL_CD = %2)").arg(visMdCd).arg(uslId)));
}

// Returns false with the text in FLastError and leaves it to the caller to throw.
bool TDtMdPersSluchEdt::InsertVisMed(TPrsSl* prsSl, TVisMedRec& vis) {
  try {
    QVariant visGl, rsltObr, ishdZab;
    KindVisValues(prsSl, visGl, rsltObr, ishdZab);
    // The key is drawn before the insert, so the caller gets it in vis.VisMdCd without reading the
    // row back.
    const QVariant id = WriteValue(QStringLiteral("SELECT GEN_ID(GEN_VISMD_CD, 1) FROM RDB$DATABASE"));
    vis.VisMdCd = id;
    ExecOp(QStringLiteral("INSERT INTO VISITMED(VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, VISGL_CD, PODR_ID, LPU_ID, VISMD_REHAB, "
                          "MDHLPFRM_ID, RSLTOBR_ID, ISHDZAB_ID, PRFMD_ID, USLGRP_ID) VALUES (:VISMD_CD, :PRS_CD, :VIS_DT, "
                          ":MDPRSSET_ID, :VISGL_CD, :PODR_ID, :LPU_ID, 0, :MDHLPFRM_ID, :RSLTOBR_ID, :ISHDZAB_ID, :PRFMD_ID, 3)"),
           QStringLiteral("Создание записи посещения"),
           {{QStringLiteral("VISMD_CD"), Int(id)},
            {QStringLiteral("PRS_CD"), prsSl->PrsCd()},
            {QStringLiteral("VIS_DT"), DayStart(vis.VisDt)},
            {QStringLiteral("MDPRSSET_ID"), IntOrNull(vis.MdPrsSetId)},
            {QStringLiteral("VISGL_CD"), visGl},
            {QStringLiteral("PODR_ID"), IntOrNull(prsSl->PodrId())},
            {QStringLiteral("LPU_ID"), gGlbVar ? gGlbVar->LpuId : -1},
            {QStringLiteral("MDHLPFRM_ID"), IntOrNull(vis.MdHlpFrmId)},
            {QStringLiteral("RSLTOBR_ID"), rsltObr},
            {QStringLiteral("ISHDZAB_ID"), ishdZab},
            {QStringLiteral("PRFMD_ID"), IntOrNull(vis.PrfMdId)}});
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Date, staff set and form of care where they changed since read (the
// staff set's profile with it), each checked against the value read; the
// goal, result, outcome and department only where the visit has none yet, so
// that the visit editor's stay and what others wrote meanwhile is kept.
bool TDtMdPersSluchEdt::UpdateVisMed(TPrsSl* prsSl, TVisMedRec& vis, const TVisMedRec& read) {
  try {
    TChangedColumns changes;
    // The stored date is compared by day, so a time of day in the column does not look like
    // someone else's change.
    changes.AddNormalised(QStringLiteral("VIS_DT"), QStringLiteral("CAST(VIS_DT AS DATE)"), DayStart(vis.VisDt),
                          DayStart(read.VisDt));
    changes.Add(QStringLiteral("MDPRSSET_ID"), IntOrNull(vis.MdPrsSetId), IntOrNull(read.MdPrsSetId));
    // The profile follows from the staff set, so it is written along with it and no old value is
    // given for it.
    if (!SameValue(vis.MdPrsSetId, read.MdPrsSetId)) changes.AddStamp(QStringLiteral("PRFMD_ID"), IntOrNull(vis.PrfMdId));
    changes.Add(QStringLiteral("MDHLPFRM_ID"), IntOrNull(vis.MdHlpFrmId), IntOrNull(read.MdHlpFrmId));
    // With date, staff set and form of care unchanged the visit is left alone, and its empty goal,
    // result, outcome and department are not filled either.
    if (changes.Empty()) return true;
    QVariant visGl, rsltObr, ishdZab;
    KindVisValues(prsSl, visGl, rsltObr, ishdZab);
    // The order must match the columns of the SELECT below, since both are addressed by the same
    // index.
    const std::pair<QString, QVariant> fills[] = {{QStringLiteral("VISGL_CD"), visGl},
                                                  {QStringLiteral("PODR_ID"), IntOrNull(prsSl->PodrId())},
                                                  {QStringLiteral("RSLTOBR_ID"), rsltObr},
                                                  {QStringLiteral("ISHDZAB_ID"), ishdZab}};
    FSqlText = QStringLiteral("VISITMED");
    TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT VISGL_CD, PODR_ID, RSLTOBR_ID, ISHDZAB_ID FROM VISITMED WHERE "
                                                   "VISMD_CD = :VISMD_CD"),
                                    {{QStringLiteral("VISMD_CD"), Int(vis.VisMdCd)}}, true);
    std::vector<bool> empty;
    // If the visit is gone, Eof makes all four false and nothing is filled.
    for (int i = 0; i < 4; ++i) empty.push_back(!q->Eof() && q->Fields(i).IsNull());
    q->Close();
    for (int i = 0; i < 4; ++i)
      if (empty[i]) changes.Add(fills[i].first, fills[i].second, VarNull());
    try {
      WriteChangedColumns(FDtMdObj, QStringLiteral("VISITMED"), QStringLiteral("VISMD_CD = :VISMD_CD"),
                          {{QStringLiteral("VISMD_CD"), Int(vis.VisMdCd)}}, changes);
    } catch (const Exception& e) {
      throw Exception(QStringLiteral("%1 (%2)").arg(e.Message(), QStringLiteral("Изменение записи посещения")));
    }
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// SINGULAR holds for exactly one row. One operation gives its id; with two or more every row
// yields NULL, and with none there is no row, so operId is Null in both cases. False means that
// the query failed, not that no operation was found.
bool TDtMdPersSluchEdt::GetUslSingleOper(int uslId, QVariant& operId) {
  try {
    operId = WriteValue(QStringLiteral("SELECT CAST(CASE WHEN SINGULAR (SELECT UOper2.OPER_ID FROM USLOPERATION UOper2 WHERE "
                                       "(UOper2.USL_ID = UOper.USL_ID)) THEN UOper.OPER_ID ELSE NULL END AS INTEGER) AS OPER_ID "
                                       "FROM USLOPERATION UOper WHERE (UOper.USL_ID = %1)")
                            .arg(uslId));
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdPersSluchEdt::InsertVisUsl(TPrsSl* prsSl, int visMdCd, TVisUslRec& usl) {
  try {
    TIBQuery* q = OpenOrRaise(FQry->IBqryWrite1(),
                              QStringLiteral("SELECT DISTINCT PrsSl.CNTRCTANNX_ID AS CNTRCTANNX_ID_PRSSL, Rqst.CNTRCTANNX_ID AS "
                                             "CNTRCTANNX_ID_RQST FROM PERSSLUCH PrsSl LEFT OUTER JOIN REQUEST Rqst ON "
                                             "(Rqst.RQST_ID = PrsSl.RQST_ID) WHERE (PrsSl.PRSSL_ID = %1)")
                                  .arg(prsSl->Id()));
    // The case's own contract annex comes first, that of its request second. With neither, the
    // contract check below does not apply.
    QVariant annx = q->IsEmpty() ? VarNull() : Val(q, "CNTRCTANNX_ID_PRSSL");
    if (VarIsClear(annx) && !q->IsEmpty()) annx = Val(q, "CNTRCTANNX_ID_RQST");
    q->Close();
    if (!VarIsClear(annx) &&
        VarIsClear(WriteValue(QStringLiteral("SELECT USL_ID FROM CONTRACTITM WHERE (CNTRCTANNX_ID = %1) AND (USL_ID = %2)")
                                  .arg(Int(annx))
                                  .arg(usl.UslCd)))) {
      const QString cd = VarToStr(WriteValue(QStringLiteral("SELECT USL_CD_JOIN FROM USL WHERE USL_CD = %1").arg(usl.UslCd)));
      const QString missing = QStringLiteral("Услуга с кодом '%1' не найдена в составе договора.").arg(cd);
      // A refusal throws and so ends the whole save, not just this service. Consent lets the
      // service be created without the payment flag.
      if (!AskYesNo(missing + QStringLiteral("\rСоздать услугу без оплаты?"))) throw Exception(missing);
      // The record is the caller's, so the cleared flag is visible there as well.
      usl.InOssid = 0;
    }
    QVariant operId;
    if (!GetUslSingleOper(usl.UslCd, operId)) throw Exception(FLastError);
    const QVariant id = WriteValue(QStringLiteral("SELECT GEN_ID(GEN_VISUSL_ID, 1) FROM RDB$DATABASE"));
    ExecOp(QStringLiteral("INSERT INTO VISITUSL(VISMD_CD, USL_CD, VISUSL_CNT, VISUSL_QTY, TPP_CD, OSSIDACCTP_ID, PRSSL_ID, "
                          "PRSSL_CLOSED, USL_IN_OTHER_LPU, VISUSL_IN_OSSID, CNTRCTANNX_ID, VISUSL_ID, OPER_ID) VALUES (%1, %2, 1, "
                          "1, NULL, 0, %3, 0, %4, %5, NULL, %6, %7)")
               .arg(visMdCd)
               .arg(usl.UslCd)
               .arg(prsSl->Id())
               .arg(usl.InOtherLpu)
               .arg(usl.InOssid)
               .arg(Int(id))
               .arg(IntSql(operId)),
           QStringLiteral("Новая запись об услуге"));
    // Set after the insert has succeeded; MdExmTargetVisUsl returns it as the id of the new
    // service.
    FNewVisUslId = id;
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Finds the service by visit and code, so the service itself cannot be changing and uslChanged is
// false. A visit without that service is no error: nothing is written and the result is true.
bool TDtMdPersSluchEdt::UpdateVisUsl(TPrsSl* prsSl, int visMdCd, TVisUslRec& usl) {
  const QVariant id =
      WriteValue(QStringLiteral("SELECT VISUSL_ID FROM VISITUSL WHERE (VISMD_CD = %1) AND (USL_CD = %2)").arg(visMdCd).arg(usl.UslCd));
  if (VarIsClear(id)) return true;
  return UpdateVisUslById(prsSl, Int(id), visMdCd, usl, false);
}

// The visit service goes to the visit and the case with the row's service
// and flags; its payment kind, count, quantity and account kind stay. An
// operation it has stays unless the service has exactly one or changed.
bool TDtMdPersSluchEdt::UpdateVisUslById(TPrsSl* prsSl, int visUslId, int visMdCd, const TVisUslRec& usl, bool uslChanged,
                                          int rowReadId) {
  try {
    QVariant operId;
    if (!GetUslSingleOper(usl.UslCd, operId)) throw Exception(FLastError);
    // The target can also be the loaded service of another grid row; it is then checked against
    // that service's own snapshot. The case is not among the columns here, because loaded services
    // were selected by it.
    const auto read = FMdExmRead.find(visUslId);
    if (read != FMdExmRead.end()) {
      // A loaded service: only what changed since, each checked against the value read, the
      // annex and the operation too.
      TChangedColumns changes;
      changes.Add(QStringLiteral("VISMD_CD"), visMdCd, read->second.VisMdCd);
      changes.Add(QStringLiteral("USL_CD"), usl.UslCd, read->second.UslId);
      changes.Add(QStringLiteral("USL_IN_OTHER_LPU"), usl.InOtherLpu, read->second.InOtherLpu);
      changes.Add(QStringLiteral("VISUSL_IN_OSSID"), usl.InOssid, read->second.InOssid);
      changes.Add(QStringLiteral("CNTRCTANNX_ID"), prsSl->CntrctAnnxId(), read->second.CntrctAnnxId);
      // A service with two operations gives a Null operId. While the service is the same, the
      // operation already stored is kept; once the service has changed, that operation belongs to
      // the old one and is cleared.
      if (!(VarIsClear(operId) && !uslChanged)) changes.Add(QStringLiteral("OPER_ID"), operId, read->second.OperId);
      FSqlText = QStringLiteral("VISITUSL");
      WriteChangedColumns(FDtMdObj, QStringLiteral("VISITUSL"), QStringLiteral("VISUSL_ID = :VISUSL_ID"),
                          {{QStringLiteral("VISUSL_ID"), visUslId}}, changes);
      return true;
    }
    // Another service of the visit takes the row: the visit, service, case, annex and operation
    // the move sets, and the flags the row brings (a new row's, or those changed since read; the
    // others stay the taken service's own), each against that service as stored at the save.
    TIBQuery* q = OpenOrRaise(FQry->IBqryWrite1(),
                              QStringLiteral("SELECT VISMD_CD, USL_CD, USL_IN_OTHER_LPU, VISUSL_IN_OSSID, PRSSL_ID, CNTRCTANNX_ID, "
                                             "OPER_ID FROM VISITUSL WHERE VISUSL_ID = %1")
                                  .arg(visUslId));
    // The service was found a moment ago in the same save, so its absence means that someone else
    // has removed it.
    if (q->IsEmpty()) {
      q->Close();
      throw Exception(cRowChangedByAnother);
    }
    std::vector<QVariant> stored;
    // Positions follow the SELECT: 0 visit, 1 service, 2 other institution, 3 payment flag, 4
    // case, 5 annex, 6 operation.
    for (int i = 0; i < 7; ++i) stored.push_back(q->Field(i)->Value());
    q->Close();
    const auto rowRead = FMdExmRead.find(rowReadId);
    // True for a row without a stored service, which comes with rowReadId -1 and has no snapshot.
    const bool fresh = rowRead == FMdExmRead.end();
    TChangedColumns changes;
    changes.Add(QStringLiteral("VISMD_CD"), visMdCd, stored[0]);
    changes.Add(QStringLiteral("USL_CD"), usl.UslCd, stored[1]);
    // Example: the row was read with 0 and still holds 0, while the service taken has 1. The user
    // changed nothing, so the 1 stays.
    if (fresh || usl.InOtherLpu != rowRead->second.InOtherLpu)
      changes.Add(QStringLiteral("USL_IN_OTHER_LPU"), usl.InOtherLpu, stored[2]);
    if (fresh || usl.InOssid != rowRead->second.InOssid) changes.Add(QStringLiteral("VISUSL_IN_OSSID"), usl.InOssid, stored[3]);
    // The service may come from another case; this is what brings it into the one being saved.
    changes.Add(QStringLiteral("PRSSL_ID"), prsSl->Id(), stored[4]);
    changes.Add(QStringLiteral("CNTRCTANNX_ID"), prsSl->CntrctAnnxId(), stored[5]);
    if (!(VarIsClear(operId) && !uslChanged)) changes.Add(QStringLiteral("OPER_ID"), operId, stored[6]);
    FSqlText = QStringLiteral("VISITUSL");
    WriteChangedColumns(FDtMdObj, QStringLiteral("VISITUSL"), QStringLiteral("VISUSL_ID = :VISUSL_ID"),
                        {{QStringLiteral("VISUSL_ID"), visUslId}}, changes);
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// ---------------------------------------------------------------- the write-back

bool TDtMdPersSluchEdt::SaveMdExmResults(TPrsSl* prsSl) {
  FLastError.clear();
  try {
    DataSetSetMode(clDSPrsSlMdExmDS, 1);
    DataSetSetMode(clDSPrsSlMdExm, 1);
    std::vector<TMdExmRow> rows;
    CollectMdExm(rows);
    TMdExmWrite w;
    w.PrsSl = prsSl;
    w.PrsSlId = prsSl->Id();
    {
      // All rows and the removals share one transaction, so an exception in any row leaves the
      // Commit unreached. The scope ends before the reload, which therefore reads after the
      // commit.
      TWriteScope trans(FDtMdObj->IBTrWrite());
      for (const TMdExmRow& row : rows) {
        // A loaded row whose date the user has cleared is not added to Kept either, so its stored
        // service is removed below like that of a deleted row.
        if (VarIsClear(row.Dt)) continue;
        // A row unchanged since loading writes nothing: what others wrote into its service stays.
        if (MdExmRowAsRead(row)) w.Kept.insert(Int(row.VisUslId));
        else WriteMdExmRow(w, row);
      }
      // Must follow the loop: until the last row is written, Kept is incomplete and a service that
      // a later row still uses would be deleted.
      RemoveMdExmLeftovers(w);
      trans.Commit();
    }
  } catch (const std::exception& e) {
    // EAbort is a quiet cancel: the result is false, but no message appears and FLastError stays
    // empty.
    if (!dynamic_cast<const EAbort*>(&e)) {
      FLastError = ExceptionMessage(e);
      AppHandleException(this, e);
    }
    return false;
  }
  // The grid shows what is stored now, so that a second save starts from it.
  return LoadMdExmResults(prsSl->Id());
}

// The rows with their diagnoses, in grid order; the cursor stays.
void TDtMdPersSluchEdt::CollectMdExm(std::vector<TMdExmRow>& rows) {
  TClientDataSet* g = clDSPrsSlMdExm;
  TClientDataSet* d = clDSPrsSlMdExmDS;
  const TBookmark bm = g->GetBookmark();
  g->DisableControls();
  d->DisableControls();
  // The range normally shows one row's diagnoses. Scrolling the grid may set it again for the row
  // reached, which does no harm, since the loop below tests the key itself and finds the same
  // diagnoses with or without a range.
  d->CancelRange();
  for (g->First(); !g->Eof(); g->Next()) {
    TMdExmRow r;
    r.UslId = Int(Val(g, "USL_ID"));
    r.UslIdLoad = Int(Val(g, "USL_ID_LOAD"));
    r.UslCd = Fld(g, "USL_CD_JOIN")->AsString();
    r.Dt = Val(g, "MDEXM_DT");
    r.MdPrsSetId = Val(g, "MDPRSSET_ID");
    r.MdHlpFrmId = Val(g, "MDHLPFRM_ID");
    r.VisMdCd = Val(g, "VISMD_CD");
    r.VisUslId = Val(g, "VISUSL_ID");
    r.DtLoad = Val(g, "MDEXM_DT_LOAD");
    r.MdPrsSetIdLoad = Val(g, "MDPRSSET_ID_LOAD");
    r.MdHlpFrmIdLoad = Val(g, "MDHLPFRM_ID_LOAD");
    // A Null flag counts as 0, both in the snapshot and at the save, so it does not look like a
    // change.
    r.InOssid = quint8(Int(Val(g, "USL_IN_OSSID"), 0));
    r.InOtherLpu = quint8(Int(Val(g, "USL_IN_OTHER_LPU"), 0));
    // SameValue treats two Null visits as equal, so a scheme row gets its diagnoses although it
    // has no visit yet.
    for (d->First(); !d->Eof(); d->Next())
      if (SameValue(Val(d, "VISMD_CD"), r.VisMdCd) && Int(Val(d, "USL_ID")) == r.UslId && !Fld(d, "DSUN_CD")->IsNull())
        r.Ds.push_back({Val(d, "DSUN_CD"), Val(d, "DSCH_CD"), Val(d, "DSTP_CD")});
    rows.push_back(std::move(r));
  }
  if (g->BookmarkValid(bm)) g->GotoBookmark(bm);
  // Puts back the range for the row the cursor has returned to.
  SetMdExmDsRange();
  d->EnableControls();
  g->EnableControls();
}

// Goes from the visit to the service to the diagnoses, since each step needs the id the one before
// it found or created. Errors are thrown, so a row that fails stops the save.
void TDtMdPersSluchEdt::WriteMdExmRow(TMdExmWrite& w, const TMdExmRow& row) {
  QString msg;
  Refuse(gDtMdValidate->CheckDateNear(row.Dt, msg), msg);
  TVisMedRec vis;
  InitVisMedRec(vis);
  vis.VisDt = VarToDate(row.Dt).value_or(QDate());
  vis.MdPrsSetId = row.MdPrsSetId;
  vis.MdHlpFrmId = row.MdHlpFrmId;
  // The profile is not in the grid; it is derived from the staff set for the visit that may have
  // to be created or changed.
  gDtMdValidate->GetMedPersSetPrfMd(row.MdPrsSetId, vis.PrfMdId);
  const QVariant visMdCd = MdExmTargetVisit(w, row, vis);
  const QVariant visUslId = MdExmTargetVisUsl(w, row, Int(visMdCd));
  w.Kept.insert(Int(visUslId));
  // The last argument is true only if the row stayed in the service it was loaded from; a new
  // service or another one taken over gives false.
  WriteMdExmDs(row, Int(visUslId), SameValue(visUslId, row.VisUslId));
}

// The visit that receives the row: its own while its date and staff set
// stay; else the patient's visit of the new date and staff set; else its
// own changed, when the row's service is the only one in it; else a new one.
QVariant TDtMdPersSluchEdt::MdExmTargetVisit(TMdExmWrite& w, const TMdExmRow& row, TVisMedRec& vis) {
  const bool loaded = !VarIsClear(row.VisMdCd);
  // With the same day and staff set the visit still fits, and its form of care is the one value
  // left that can differ.
  if (loaded && SameValue(DateOnly(row.Dt), DateOnly(row.DtLoad)) && SameValue(row.MdPrsSetId, row.MdPrsSetIdLoad)) {
    TChangedColumns changes;
    changes.Add(QStringLiteral("MDHLPFRM_ID"), row.MdHlpFrmId, row.MdHlpFrmIdLoad);
    FSqlText = QStringLiteral("VISITMED");
    WriteChangedColumns(FDtMdObj, QStringLiteral("VISITMED"), QStringLiteral("VISMD_CD = :VISMD_CD"),
                        {{QStringLiteral("VISMD_CD"), Int(row.VisMdCd)}}, changes);
    return row.VisMdCd;
  }
  QVariant found;
  if (FindVisMed(w.PrsSl->PrsCd(), vis.MdPrsSetId, found, vis.VisDt)) {
    // The row leaves its old visit, which may have been its last service; whether it goes is
    // decided at the end of the save.
    if (loaded) w.Emptied.insert(Int(row.VisMdCd));
    return found;
  }
  // Moving the visit itself would take its other services to the new date too, so this is done
  // only when there are none. Example: visit 7 holds services 100 and 101, and the row of 100 gets
  // another day. Because of 101, a new visit is made and 7 stays.
  if (loaded && VarIsClear(WriteValue(QStringLiteral("SELECT FIRST 1 VISUSL_ID FROM VISITUSL WHERE (VISMD_CD = %1) AND "
                                                     "(VISUSL_ID <> %2)")
                                          .arg(Int(row.VisMdCd))
                                          .arg(Int(row.VisUslId))))) {
    vis.VisMdCd = row.VisMdCd;
    // A copy of the new values with the three loaded ones put back, to serve as the old side of
    // the comparison.
    TVisMedRec read = vis;
    read.VisDt = VarToDate(row.DtLoad).value_or(QDate());
    read.MdPrsSetId = row.MdPrsSetIdLoad;
    read.MdHlpFrmId = row.MdHlpFrmIdLoad;
    if (!UpdateVisMed(w.PrsSl, vis, read)) throw Exception(FLastError);
    return row.VisMdCd;
  }
  if (!InsertVisMed(w.PrsSl, vis)) throw Exception(FLastError);
  if (loaded) w.Emptied.insert(Int(row.VisMdCd));
  return vis.VisMdCd;
}

// The visit service of the row in the visit: the visit's own service of the
// code (moved into the case), else the row's loaded one (moved into the
// visit), else a new one.
QVariant TDtMdPersSluchEdt::MdExmTargetVisUsl(TMdExmWrite& w, const TMdExmRow& row, int visMdCd) {
  TVisUslRec usl;
  InitVisUslRec(usl);
  usl.UslCd = row.UslId;
  usl.InOssid = row.InOssid;
  usl.InOtherLpu = row.InOtherLpu;
  // The row's own service when it is still there (its visit, else Null).
  const QVariant ownVisit =
      VarIsClear(row.VisUslId)
          ? VarNull()
          : WriteValue(QStringLiteral("SELECT VISMD_CD FROM VISITUSL WHERE VISUSL_ID = %1").arg(Int(row.VisUslId)));
  // False for a new row and also for a loaded one whose service someone else has deleted
  // meanwhile; such a row is treated as new.
  const bool own = !VarIsClear(ownVisit);
  QVariant target;
  // If the row's own service is already in the target visit it is used directly, even when the
  // visit has another service of the same code. Otherwise one of that code in the visit is
  // preferred, which avoids a duplicate there.
  if (!own || Int(ownVisit) != visMdCd)
    target = WriteValue(QStringLiteral("SELECT FIRST 1 VISUSL_ID FROM VISITUSL WHERE (VISMD_CD = %1) AND (USL_CD = %2) ORDER BY "
                                       "VISUSL_ID")
                            .arg(visMdCd)
                            .arg(row.UslId));
  // Nothing suitable in the visit: the row's own service moves there and keeps its id, so records
  // that refer to it still hold.
  if (VarIsClear(target) && own) target = row.VisUslId;
  if (!VarIsClear(target)) {
    // Only the row's own service can change its code. One taken from the visit was found by that
    // code, so it counts as unchanged and may keep its operation.
    const bool ownTaken = own && Int(target) == Int(row.VisUslId);
    if (!UpdateVisUslById(w.PrsSl, Int(target), visMdCd, usl, ownTaken && row.UslId != row.UslIdLoad,
                          VarIsClear(row.VisUslId) ? -1 : Int(row.VisUslId)))
      throw Exception(FLastError);
    return target;
  }
  if (!InsertVisUsl(w.PrsSl, visMdCd, usl)) throw Exception(FLastError);
  return FNewVisUslId;
}

// The row's diagnoses in the visit service; in the service the row was
// loaded from, as the difference from those read (the user's deletions go,
// another's additions stay).
void TDtMdPersSluchEdt::WriteMdExmDs(const TMdExmRow& row, int visUslId, bool ownDs) {
  // The loaded service's own diagnoses: the difference from those read.
  const auto read = ownDs ? FMdExmRead.find(visUslId) : FMdExmRead.end();
  // WriteListDiff gets the list as read and the list as it is now, so a diagnosis the user did not
  // touch is in both.
  if (read != FMdExmRead.end()) {
    FSqlText = QStringLiteral("VISITDS");
    try {
      WriteListDiff(FDtMdObj,
                    {QStringLiteral("VISITDS"), {QStringLiteral("VISUSL_ID"), QStringLiteral("DSUN_CD")},
                     {QStringLiteral("DSCH_CD"), QStringLiteral("DSTP_CD")}},
                    read->second.Ds, MdExmDsRows(visUslId, row.Ds));
    } catch (const Exception& e) {
      throw Exception(QStringLiteral("%1 (%2)").arg(e.Message(), QStringLiteral("Изменение записи о заболевании")));
    }
    return;
  }
  // Another service taking the row: its diagnoses of the row's codes take the row's character
  // and type where the row brings them (a new row's, or changed since read; the others stay that
  // service's own), each against the diagnosis as stored at the save.
  const auto rowRead = VarIsClear(row.VisUslId) ? FMdExmRead.end() : FMdExmRead.find(Int(row.VisUslId));
  // This way adds and updates only: diagnoses that the other service has and the row lacks are not
  // deleted.
  for (const TMdExmDs& ds : row.Ds) {
    // How this diagnosis stood when the row was loaded; stays null for a new row or a code the
    // user has added, and then both values are written.
    const TListRow* dsRead = nullptr;
    if (rowRead != FMdExmRead.end())
      for (const TListRow& r : rowRead->second.Ds)
        if (SameValue(r.Key[1], ds.DsUnCd)) dsRead = &r;
    FSqlText = QStringLiteral("VISITDS");
    TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT FIRST 1 VISDS_ID, DSCH_CD, DSTP_CD FROM VISITDS WHERE (VISUSL_ID = "
                                                   ":VISUSL_ID) AND (DSUN_CD = :DSUN_CD)"),
                                    {{QStringLiteral("VISUSL_ID"), visUslId}, {QStringLiteral("DSUN_CD"), ds.DsUnCd}}, true);
    const bool found = !q->Eof();
    const auto value = [q](int i) { return q->Fields(i).IsNull() ? VarNull() : q->Fields(i).AsVariant(); };
    // The values are copied out before the statement is closed, because the change check below
    // needs them.
    const QVariant dsId = found ? value(0) : QVariant(), dsCh = found ? value(1) : QVariant(), dsTp = found ? value(2) : QVariant();
    q->Close();
    if (found) {
      TChangedColumns changes;
      // Example: read with character 1 and type 1, now character 2 and type 1. Only the character
      // is written, and the type stays as that service has it.
      if (!dsRead || !SameValue(IntOrNull(ds.DsChCd), dsRead->Values[0]))
        changes.Add(QStringLiteral("DSCH_CD"), IntOrNull(ds.DsChCd), dsCh);
      if (!dsRead || !SameValue(IntOrNull(ds.DsTpCd), dsRead->Values[1]))
        changes.Add(QStringLiteral("DSTP_CD"), IntOrNull(ds.DsTpCd), dsTp);
      WriteChangedColumns(FDtMdObj, QStringLiteral("VISITDS"), QStringLiteral("VISDS_ID = :VISDS_ID"),
                          {{QStringLiteral("VISDS_ID"), Int(dsId)}}, changes);
      continue;
    }
    const QVariant id = WriteValue(QStringLiteral("SELECT GEN_ID(GEN_VISDS_ID, 1) FROM RDB$DATABASE"));
    ExecOp(QStringLiteral("INSERT INTO VISITDS(VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD, DSTP_CD) VALUES (:VISDS_ID, :VISUSL_ID, "
                          ":DSUN_CD, :DSCH_CD, :DSTP_CD)"),
           QStringLiteral("Создание записи о заболевании"),
           {{QStringLiteral("VISDS_ID"), Int(id)},
            {QStringLiteral("VISUSL_ID"), visUslId},
            {QStringLiteral("DSUN_CD"), ds.DsUnCd},
            {QStringLiteral("DSCH_CD"), IntOrNull(ds.DsChCd)},
            {QStringLiteral("DSTP_CD"), IntOrNull(ds.DsTpCd)}});
  }
}

// The loaded visit services no row kept go (with their diagnoses and
// special cases) unless an oncology record refers to them; then the visits
// left without services and other dependent rows go.
void TDtMdPersSluchEdt::RemoveMdExmLeftovers(TMdExmWrite& w) {
  // Walks the services as loaded and not the grid, since the rows deleted by the user are no
  // longer in the grid.
  for (const auto& [visUslId, visMdCd] : FMdExmLoaded) {
    if (w.Kept.contains(visUslId)) continue;
    // Marked even if the service turns out to stay, because the visit's deletion tests for
    // remaining services anyway.
    w.Emptied.insert(visMdCd);
    // The test on the case spares a service that has been moved to another case since loading.
    const QString removable =
        QStringLiteral("SELECT VisUsl.VISUSL_ID FROM VISITUSL VisUsl WHERE (VisUsl.VISUSL_ID = %1) AND (VisUsl.PRSSL_ID = %2) "
                       "AND NOT EXISTS (SELECT PrsSlOnc.PRSSLONC_ID FROM PERSSLONC PrsSlOnc WHERE (PrsSlOnc.VISUSL_ID = %1) OR "
                       "(PrsSlOnc.VISUSL_ONCSUSP_END_ID = %1))")
            .arg(visUslId)
            .arg(w.PrsSlId);
    if (VarIsClear(WriteValue(removable))) continue;
    // The rows that hang on the service go before the service itself.
    ExecOp(QStringLiteral("DELETE FROM VISITDS WHERE (VISUSL_ID = %1)").arg(visUslId), QStringLiteral("Удаление диагнозов для случая"));
    ExecOp(QStringLiteral("DELETE FROM VISUSLSPCOCCUR WHERE (VISUSL_ID = %1)").arg(visUslId),
           QStringLiteral("Удаление признака \"Особый случай\" для услуг случая"));
    ExecOp(QStringLiteral("DELETE FROM VISITUSL WHERE (VISUSL_ID = %1)").arg(visUslId),
           QStringLiteral("Удаление услуг для случая"));
  }
  // Each entry is one subquery that speaks for keeping the visit. They are joined with AND NOT
  // EXISTS, and the DELETE supplies the first NOT EXISTS, so one match in any of the tables is
  // enough for the visit to stay.
  QStringList keep{QStringLiteral("(SELECT VisUsl.VISUSL_ID FROM VISITUSL VisUsl WHERE VisUsl.VISMD_CD = VisMed.VISMD_CD)")};
  for (const auto& dep : cVisDependents)
    keep << QStringLiteral("(SELECT 1 FROM %1 Dep WHERE Dep.%2 = VisMed.VISMD_CD)").arg(QLatin1String(dep[0]), QLatin1String(dep[1]));
  // Runs after the services are deleted; before that they would still hold their visits.
  for (int visMdCd : std::as_const(w.Emptied))
    ExecOp(QStringLiteral("DELETE FROM VISITMED VisMed WHERE (VisMed.VISMD_CD = %1) AND NOT EXISTS %2")
               .arg(visMdCd)
               .arg(keep.join(QStringLiteral(" AND NOT EXISTS "))),
           QStringLiteral("Удаление посещения"));
}

// ---------------------------------------------------------------- one service by an operation

bool TDtMdPersSluchEdt::AddVisUslByOperCd(TPrsSl* prsSl, const QString& operCd, TVisMedRec& vis) {
  // Runs in a transaction of its own, apart from the grid and its snapshot. On success vis.VisMdCd
  // holds the visit used, whether found or created.
  FLastError.clear();
  try {
    TWriteScope trans(FDtMdObj->IBTrWrite());
    TIBSQL* q = FDtMdObj->RunShared(
        QStringLiteral("SELECT DISTINCT U.USL_CD, U.USL_IN_OSSID FROM USL U INNER JOIN USLOPERATION UOper ON (UOper.USL_ID = "
                       "U.USL_CD) INNER JOIN OPERATION Oper ON (Oper.OPER_ID = UOper.OPER_ID) WHERE Oper.OPER_CD = :OPER_CD"),
        {{QStringLiteral("OPER_CD"), operCd}}, true);
    TVisUslRec usl;
    InitVisUslRec(usl);
    const bool found = !q->Eof();
    if (found) {
      // If several services carry the operation, the first row returned is taken.
      usl.UslCd = q->FieldByName(QStringLiteral("USL_CD")).AsInteger();
      // Anything but 1 in the directory, Null included, counts as not paid.
      usl.InOssid = Int(q->FieldByName(QStringLiteral("USL_IN_OSSID")).AsVariant(), 0) == 1 ? 1 : 0;
    }
    q->Close();
    if (!found)
      throw Exception(QStringLiteral("Услуга с номенклатурным кодом '%1' не найдена в справочнике 'Услуга'").arg(operCd));
    QVariant visMdCd;
    if (FindVisMed(prsSl->PrsCd(), vis.MdPrsSetId, visMdCd, vis.VisDt)) {
      vis.VisMdCd = visMdCd;
    } else if (!InsertVisMed(prsSl, vis)) {
      throw Exception(FLastError);
    }
    // If the visit already has the service, nothing is added and the call still succeeds, so
    // repeating it does not create a duplicate.
    if (!VisUslExists(Int(vis.VisMdCd), usl.UslCd) && !InsertVisUsl(prsSl, Int(vis.VisMdCd), usl)) throw Exception(FLastError);
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}
