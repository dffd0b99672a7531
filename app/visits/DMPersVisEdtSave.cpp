// TDtMdPersVisEdt: writing the edited visit (the visit row, the deleted,
// changed and new services with their special cases and diagnoses, the
// booking links, the contract sums and the change log) in one write
// transaction, and deleting a stored visit, service or diagnosis. Every
// statement binds its values; a failed step raises, so nothing after it runs.
#include "DMPersVisEdt.h"

#include "AppHandlers.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "ListDiff.h"
#include "UnPerson.h"
#include "UnSpcOccurSet.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <QSet>

namespace {
// A field's value, or (old) its value as read.
QVariant Value(TDataSet* ds, const char* name, bool old = false) {
  TField* f = ds->FieldByName(QLatin1String(name));
  // The stored side is needed when a change is checked against the database. Any value VarIsClear
  // counts as clear leaves here as the one VarNull value, so callers never tell different kinds of
  // empty apart.
  const QVariant v = old ? f->OldValue() : f->Value();
  return VarIsClear(v) ? VarNull() : v;
}
// A null, or a value that is no integer, turns into ifNull. The defaults differ by column:
// VISUSL_CNT falls back to 1, USLGRP_ID to -1 and the flags to 0.
int IntOr(TDataSet* ds, const char* name, int ifNull, bool old = false) {
  return VarToIntDef(Value(ds, name, old), ifNull);
}
// A name that is not in the list gives null rather than an error. The Param names in a column list
// must therefore match the names built by VisMedValues or VisUslValues letter for letter.
QVariant ParamValue(const std::vector<std::pair<QString, QVariant>>& params, const char* name) {
  for (const auto& [n, v] : params)
    if (n == QLatin1String(name)) return v;
  return VarNull();
}
QString Text(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name))->AsString(); }
// Edits and posts one field at once, so the row must not depend on an edit left open by the
// caller: that edit is posted here too.
void SetValue(TDataSet* ds, const char* name, const QVariant& value) {
  ds->Edit();
  ds->FieldByName(QLatin1String(name))->SetValue(value);
  ds->Post();
}
[[noreturn]] void Fail(const QString& text) { throw Exception(text); }
const QString cCr = QStringLiteral("\r");
}  // namespace

// ---- statements on the write transaction ------------------------------------

void TDtMdPersVisEdt::Exec(const QString& sql, const TSqlParams& params) {
  // Recorded before the statement runs, so after a failure FLastSql still holds the statement that
  // raised.
  FLastSql = sql;
  FDtMdObj->RunShared(sql, params, true)->Close();
}

// Builds an update from the columns whose value now differs from the value read. Field names the
// dataset field where it differs from the table column, as with USL_CD and USL_ID; otherwise
// Column serves for both.
void TDtMdPersVisEdt::ExecChanged(const QString& table, const QString& where, const TSqlParams& keyParams,
                                  TDataSet* ds, const TSqlParams& now, const TSqlParams& read,
                                  std::initializer_list<TWrittenColumn> columns) {
  TChangedColumns changes;
  for (const TWrittenColumn& c : columns) {
    const QVariant old = ParamValue(read, c.Param);
    // The lists replace some nulls with defaults, so the true stored state is looked up again.
    // With VISMD_REHAB stored as null, old is 0: leaving it at 0 is no change, while setting it to
    // 1 passes null, not 0, as the stored value to check against.
    const bool storedNull = VarIsClear(Value(ds, c.Field ? c.Field : c.Column, true));
    changes.Add(QLatin1String(c.Column), ParamValue(now, c.Param), old, storedNull ? VarNull() : old);
  }
  FLastSql = changes.Sql(table, where);
  WriteChangedColumns(FDtMdObj, table, where, keyParams, changes);
}

// Returns the first column of the first row. No row and a null column both come back as null, so
// the existence checks here select a column that is filled in the rows they look for. Running on
// the write transaction, it also sees rows that this save has written but not committed.
QVariant TDtMdPersVisEdt::WriteValue(const QString& sql, const TSqlParams& params) {
  FLastSql = sql;
  TIBSQL* q = FDtMdObj->RunShared(sql, params, true);
  const QVariant v = q->Eof() || q->Fields(0).IsNull() ? VarNull() : q->Fields(0).AsVariant();
  q->Close();
  return v;
}

// Generator values are not given back on rollback, so a failed save leaves gaps in the ids. The
// generator name goes into the text because an identifier can't be bound; pass only fixed names.
int TDtMdPersVisEdt::NewGenId(const QString& generator) {
  const QVariant id = ReadValue(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(generator), {});
  if (VarIsClear(id)) Fail(QStringLiteral("Не получено значение генератора %1").arg(generator));
  return id.toInt();
}

// The log entry goes through the same write transaction as the change it describes, so a rollback
// removes both together. The acting person's id is taken from FPerson.
void TDtMdPersVisEdt::LogChange(const QString& table, const QString& action, int key) {
  Exec(QStringLiteral("EXECUTE PROCEDURE UPD_LOG_CHANGE (:TBL, :ACT, :KEY, :PRS)"),
       {{"TBL", table}, {"ACT", action}, {"KEY", key}, {"PRS", FPerson->Id()}});
}

// ---- the save ------------------------------------------------------------------

bool TDtMdPersVisEdt::SaveVis() {
  // Cleared first because the handler below fills FLastError only when it is empty; an old message
  // would otherwise hide the new one.
  FLastError.clear();
  TIBTransaction* tr = FDtMdObj->IBTrWrite();
  // If the caller has already begun the write transaction, this method neither commits nor rolls
  // back, and shows no message. The caller then has to act on the false result and on FLastError.
  const bool own = !tr->InTransaction();
  try {
    if (own) tr->StartTransaction();
    // Posts an edit still open in the current row; until then its values and its update status
    // would not be part of what is written.
    for (TClientDataSet* ds : {FVisMed, FVisUsl, FVisDgns}) ds->CheckBrowseMode();
    // The visit goes first because it sets FPrm->VisMdId, which each new service below is stored
    // under.
    SaveVisMed();
    // Deletes come before inserts, so a service removed and entered again with the same code is
    // not reported as already existing. The set remembers which services are gone for the
    // diagnosis loop below.
    QSet<int> deletedUsl;
    for (int id : FDeletedUslIds) {
      if (!DeleteVisUsl(id)) Fail(FLastError);
      deletedUsl.insert(id);
    }
    // Deleting a service has already removed its diagnoses. With service 12 deleted, the pair (12,
    // 40) is skipped, while (15, 41) under the kept service 15 is deleted and logged on its own.
    for (const auto& [uslId, dsId] : FDeletedDSIds)
      if (!deletedUsl.contains(uslId)) DeleteVisDSRow(dsId);
    // The loop moves the cursor through all the services, so the user's row is remembered and
    // restored. For an empty dataset there is no position to go back to.
    const int recNo = FVisUsl->RecNo();
    for (FVisUsl->First(); !FVisUsl->Eof(); FVisUsl->Next()) SaveVisUslRow();
    if (recNo > 0) FVisUsl->SetRecNo(recNo);
    // The loop left the diagnoses on the last service handled; this brings them back in line with
    // the restored row.
    clDSVisUslAfterScroll(FVisUsl);
    // Runs after SaveVisMed because a new visit has its id only then. It needs both a visit (-1
    // means none) and a booking, and ties the EPMR records of that booking to the visit.
    if (FPrm->VisMdId != -1 && !VarIsClear(FPrm->PrsUslId))
      Exec(QStringLiteral("UPDATE EPMR E SET E.VISMD_ID = :VISMD WHERE E.EPMR_ID IN (SELECT DISTINCT PrsUsl.EPMR_ID "
                          "FROM PERSUSL PrsUsl WHERE (PrsUsl.PRSUSL_ID = :PRSUSL))"),
           {{"VISMD", FPrm->VisMdId}, {"PRSUSL", FPrm->PrsUslId}});
    if (own) tr->Commit();
  } catch (const std::exception& e) {
    // A step that caught its own error has already put the message in FLastError and passed it on
    // through Fail. Only errors raised directly, such as one from Commit, still need their text
    // taken here.
    if (FLastError.isEmpty()) FLastError = ExceptionMessage(e);
    if (own) {
      if (tr->InTransaction()) tr->Rollback();
      AppHandleException(this, e);
    }
    return false;
  }
  // Reached only after success. After a failure the change logs and the lists of deleted ids are
  // kept, so the rows still count as changed or deleted.
  for (TClientDataSet* ds : {FVisMed, FVisUsl, FVisDgns}) ds->MergeChangeLog();
  FDeletedUslIds.clear();
  FDeletedDSIds.clear();
  return true;
}

// Builds the current and the read values with the same conversions, so ExecChanged compares like
// with like. The names are the parameters of the INSERT as well as the Param names of the update,
// so a column added here must be added to both statements.
TSqlParams TDtMdPersVisEdt::VisMedValues(bool old) const {
  TDataSet* vis = FVisMed;
  const QVariant weight = Value(vis, "VISMD_WEIGHT", old);
  const QVariant next = Value(vis, "VISMD_DT_NEXT", old);
  const QVariant date = Value(vis, "VIS_DT", old);
  // The next visit date loses its time of day, so a difference in the time alone counts as no
  // change. VIS_DT keeps its time, because the duplicate search compares it exactly.
  return {{"PODR", Value(vis, "PODR_ID", old)},
          {"DT_NEXT", VarIsClear(next) ? VarNull() : QVariant(next.toDate())},
          {"VIS_DT", VarIsClear(date) ? VarNull() : QVariant(date.toDateTime())},
          {"SET", Value(vis, "MDPRSSET_ID", old)},
          {"VISGL", Value(vis, "VISGL_CD", old)},
          {"CRD", Value(vis, "PRSCRD_NMB", old)},
          {"GRPZD", Value(vis, "GRPZD_ID", old)},
          {"RSLT", Value(vis, "RSLTOBR_ID", old)},
          {"ISHD", Value(vis, "ISHDZAB_ID", old)},
          {"PRF", Value(vis, "PRFMD_ID", old)},
          {"HLP", Value(vis, "MDHLPFRM_ID", old)},
          {"REHAB", IntOr(vis, "VISMD_REHAB", 0, old)},
          {"PAR", Value(vis, "PRS_ID_PAR", old)},
          {"USLGRP", IntOr(vis, "USLGRP_ID", -1, old)},
          {"WEIGHT", VarIsClear(weight) ? 0.0 : weight.toDouble()},
          {"PLC", Value(vis, "PLCVIS_ID", old)}};
}

// Two visits count as the same when person, exact time, MDPRSSET_ID and LPU_ID all agree. With
// changed set, the visit being edited is left out, since it would otherwise always find itself.
QVariant TDtMdPersVisEdt::FindVisMedDupl(bool changed) {
  TDataSet* vis = FVisMed;
  const QVariant set = Value(vis, "MDPRSSET_ID");
  // In SQL a comparison with null is never true, so an empty MDPRSSET_ID needs IS NULL. The SET
  // parameter is then absent from the text, and is bound only in the other case.
  QString sql = QStringLiteral("SELECT FIRST 1 VISMD_CD FROM VISITMED WHERE (PRS_CD = :PRS) AND (VIS_DT = :DT) AND ") +
                (VarIsClear(set) ? QStringLiteral("(MDPRSSET_ID IS NULL)") : QStringLiteral("(MDPRSSET_ID = :SET)")) +
                QStringLiteral(" AND (LPU_ID = :LPU)");
  TSqlParams params{{"PRS", FPrm->PrsId}, {"DT", Value(vis, "VIS_DT").toDateTime()}, {"LPU", IntOr(vis, "LPU_ID", -1)}};
  if (!VarIsClear(set)) params.emplace_back("SET", set);
  if (changed) {
    sql += QStringLiteral(" AND (VISMD_CD <> :VISMD)");
    params.emplace_back("VISMD", FPrm->VisMdId);
  }
  return WriteValue(sql, params);
}

// The result says only whether the query ran; whether a duplicate exists is left in FIsVisMdDupl.
// Callers have to look at both.
bool TDtMdPersVisEdt::CheckVisMedDupl() {
  try {
    FIsVisMdDupl = !VarIsClear(FindVisMedDupl(true));
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdPersVisEdt::GetNewVisMdId(int& visMdId) {
  try {
    const QVariant found = FindVisMedDupl(false);
    FIsVisMdDupl = !VarIsClear(found);
    // With a matching visit stored as 57, visMdId becomes 57 and no generator value is used up.
    // Without one, a fresh id is drawn, and FIsVisMdDupl tells the caller which case it was.
    visMdId = FIsVisMdDupl ? found.toInt() : NewGenId(QStringLiteral("GEN_VISMD_CD"));
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

QString TDtMdPersVisEdt::VisMedDuplText() const {
  const QDateTime dt = FVisMed->FieldByName(QStringLiteral("VIS_DT"))->Value().toDateTime();
  // The three texts are put in by one arg call, so a percent sign with a digit inside the
  // description is not taken for another placeholder.
  return QStringLiteral("Запись с 'Дата и время: %1 МедПерс: %2' уже существует.%3Измените дату, время или коды спецалистов.")
      .arg(DateTimeToStr(dt), Text(FVisMed, "MDPRSSET_DESCR"), cCr);
}

void TDtMdPersVisEdt::SaveVisMed() {
  // An empty dataset has no row whose status could be asked, and is treated as nothing to write.
  const TUpdateStatus status = FVisMed->IsEmpty() ? usUnmodified : FVisMed->UpdateStatus();
  if (status == usModified) {
    // Moving a visit to another time or MDPRSSET_ID can make it collide with a stored one, so the
    // search is repeated before the update.
    if (!CheckVisMedDupl()) Fail(FLastError);
    if (FIsVisMdDupl) Fail(VisMedDuplText());
    // Only the columns changed here are written, and only while they hold the values read.
    ExecChanged(QStringLiteral("VISITMED"), QStringLiteral("VISMD_CD = :VISMD"), {{"VISMD", FPrm->VisMdId}},
                FVisMed, VisMedValues(), VisMedValues(true),
                {{"PODR_ID", "PODR"}, {"VISMD_DT_NEXT", "DT_NEXT"}, {"VIS_DT", "VIS_DT"}, {"MDPRSSET_ID", "SET"},
                 {"VISGL_CD", "VISGL"}, {"PRSCRD_NMB", "CRD"}, {"GRPZD_ID", "GRPZD"}, {"RSLTOBR_ID", "RSLT"},
                 {"ISHDZAB_ID", "ISHD"}, {"PRFMD_ID", "PRF"}, {"MDHLPFRM_ID", "HLP"}, {"VISMD_REHAB", "REHAB"},
                 {"PRS_ID_PAR", "PAR"}, {"USLGRP_ID", "USLGRP"}, {"VISMD_WEIGHT", "WEIGHT"}, {"PLCVIS_ID", "PLC"}});
  } else if (status == usInserted) {
    int id = -1;
    if (!GetNewVisMdId(id)) Fail(FLastError);
    // Set before the duplicate is examined: when the save goes on with a stored visit, this id is
    // what its services are attached to.
    FPrm->VisMdId = id;
    if (FIsVisMdDupl) {
      // From the editor a second visit at the same time is refused; a
      // contract or copy save adds its services to the stored visit.
      if (FSrcKind == 0 && FVisMode == 0) Fail(VisMedDuplText());
      // The stored visit keeps its own values; nothing from the edited visit row is written over
      // them.
      return;
    }
    // The dataset calls the key VISMD_ID while the table column is VISMD_CD. The row stays an
    // inserted one, because only MergeChangeLog resets its status.
    SetValue(FVisMed, "VISMD_ID", id);
    TSqlParams params = VisMedValues();
    // The id, the LPU and the person are bound only on insert. They are missing from the list for
    // changed visits, so an update never touches these columns.
    params.insert(params.end(), {{"VISMD", id}, {"LPU", IntOr(FVisMed, "LPU_ID", -1)}, {"PRS", FPrm->PrsId}});
    Exec(QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT, VISMD_DT_NEXT, MDPRSSET_ID, PODR_ID, "
                        "VISGL_CD, PRSCRD_NMB, GRPZD_ID, RSLTOBR_ID, ISHDZAB_ID, PRFMD_ID, MDHLPFRM_ID, VISMD_REHAB, "
                        "PRS_ID_PAR, USLGRP_ID, VISMD_WEIGHT, PLCVIS_ID) VALUES (:VISMD, :LPU, :PRS, :VIS_DT, :DT_NEXT, "
                        ":SET, :PODR, :VISGL, :CRD, :GRPZD, :RSLT, :ISHD, :PRF, :HLP, :REHAB, :PAR, :USLGRP, :WEIGHT, :PLC)"),
         params);
  }
}

void TDtMdPersVisEdt::SaveVisUslRow() {
  // An unmodified service is not written itself, but still goes through the diagnosis part below,
  // because its diagnoses can change while the service row does not.
  const TUpdateStatus status = FVisUsl->UpdateStatus();
  if (status == usModified) {
    if (!UpdateVisUsl(FVisUsl)) Fail(FLastError);
  } else if (status == usInserted) {
    bool found = false;
    // Only a new service is checked for a twin in the visit. The search must come before the
    // insert, or it would find the row just added.
    if (!FindVisUsl(FVisUsl, FPrm->VisMdId, found)) Fail(FLastError);
    if (found) Fail(QStringLiteral("Услуга '%1' уже существует.").arg(Text(FVisUsl, "USL_CD_JOIN")));
    if (!InsertVisUsl(FVisUsl)) Fail(FLastError);
  }
  // Read only now, because InsertVisUsl replaces the temporary id of a new row with the generated
  // one.
  const int visUslId = IntOr(FVisUsl, "VISUSL_ID", -1);
  // UpdateVisDS and InsertVisDS take the owning service from FPrm->VisUslId and not from the
  // diagnosis row, so it must be set before the loop, for unmodified services as well.
  FPrm->VisUslId = visUslId;
  // The loop below takes each row in FVisDgns as a diagnosis of this service, and relies on this
  // call to narrow the dataset to them.
  clDSVisUslAfterScroll(FVisUsl);
  bool hasDgns = false;
  for (FVisDgns->First(); !FVisDgns->Eof(); FVisDgns->Next()) {
    hasDgns = true;
    const TUpdateStatus dsStatus = FVisDgns->UpdateStatus();
    // A booked diagnosis is stored already and only moves to this service;
    // any other new row, a copied one too, is a row of its own.
    const bool booked = FSrcKind == 2 && !VarIsClear(Value(FVisDgns, "EPMR_ID"));
    if (dsStatus == usModified || (dsStatus == usInserted && booked)) {
      if (!UpdateVisDS(FVisDgns)) Fail(FLastError);
    } else if (dsStatus == usInserted) {
      // The code stays null when no such diagnosis is stored for the service. Rows inserted
      // earlier in this loop are seen too, so a code entered twice under one service is refused at
      // its second row.
      QVariant code;
      if (!FindVisDS(FVisDgns, visUslId, code)) Fail(FLastError);
      if (!VarIsClear(code)) Fail(QStringLiteral("Диагноз '%1' уже существует.").arg(Text(FVisDgns, "DSUN_CD")));
      if (!InsertVisDS(FVisDgns)) Fail(FLastError);
    }
  }
  // A service without diagnoses is accepted. As soon as it has one row, the rules below apply,
  // even if nothing in that row was changed.
  if (!hasDgns) return;
  const QString code = Text(FVisUsl, "USL_CD_JOIN");
  // Counted from the stored rows, after all the changes of this service are written. Moving the
  // main mark from one diagnosis to another would otherwise be judged halfway through.
  const int mainCount = GetMainDSCount(visUslId);
  // A negative count means that the query failed, and is kept apart from zero, which has its own
  // message.
  if (mainCount < 0) Fail(FLastError);
  if (mainCount == 0) Fail(QStringLiteral("Для услуги '%1' не указан основной диагноз").arg(code));
  if (mainCount > 1) Fail(QStringLiteral("Для услуги '%1' указано более одного основного диагноза").arg(code));
  QString reason;
  if (!CheckExtCause(visUslId, reason)) Fail(QStringLiteral("Для услуги '%1' %2").arg(code, reason));
}

// ---- services --------------------------------------------------------------------

bool TDtMdPersVisEdt::FindVisUsl(TDataSet* ds, int visMdId, bool& found) {
  // Set before the query, so a failed search never leaves a stale true behind. The return value
  // tells only whether the search ran.
  found = false;
  try {
    const QVariant annx = Value(ds, "CNTRCTANNX_ID");
    const QVariant oper = Value(ds, "OPER_ID");
    const QVariant usl = Value(ds, "USL_ID");
    // Additional services, those with a VISUSL_ID_PAR, are left out, so they never count as a twin
    // of the new service.
    QString sql = QStringLiteral("SELECT FIRST 1 VISUSL_ID FROM VISITUSL WHERE (VISMD_CD = :VISMD) AND (VISUSL_ID_PAR IS NULL)");
    TSqlParams params{{"VISMD", visMdId}};
    // Adds one condition and binds its value only when there is one. With USL_ID 5, no OPER_ID and
    // annex 9 the text gets USL_CD = :USL, OPER_ID IS NULL and CNTRCTANNX_ID = :ANNX, and two
    // values are bound besides the visit.
    const auto eq = [&](const char* column, const char* name, const QVariant& v) {
      if (VarIsClear(v)) {
        sql += QStringLiteral(" AND (%1 IS NULL)").arg(QLatin1String(column));
      } else {
        sql += QStringLiteral(" AND (%1 = :%2)").arg(QLatin1String(column), QLatin1String(name));
        params.emplace_back(QLatin1String(name), v);
      }
    };
    eq("USL_CD", "USL", usl);
    eq("OPER_ID", "OPER", oper);
    eq("CNTRCTANNX_ID", "ANNX", annx);
    found = !VarIsClear(WriteValue(sql, params));
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Serves the insert and both sides of an update, like VisMedValues. PRSSL_ID is not in the list:
// the insert binds it separately and an update leaves it alone.
TSqlParams TDtMdPersVisEdt::VisUslValues(TDataSet* ds, bool old) const {
  return {{"USL", Value(ds, "USL_ID", old)},
          {"CNT", IntOr(ds, "VISUSL_CNT", 1, old)},
          {"QTY", Value(ds, "VISUSL_QTY", old)},
          {"UET_CNT", IntOr(ds, "VISUSL_UET_CNT", 0, old)},
          {"UET_QTTY", Value(ds, "VISUSL_UET_QTTY", old)},
          {"TPP", Value(ds, "TPP_ID", old)},
          {"ANNX", Value(ds, "CNTRCTANNX_ID", old)},
          {"ACCTP", IntOr(ds, "OSSIDACCTP_ID", 0, old)},
          {"HD", Value(ds, "OSSIDHD_ID", old)},
          {"SET_DIR", Value(ds, "MDPRSSET_ID_DIR", old)},
          {"OTHER", IntOr(ds, "USL_IN_OTHER_LPU", 0, old)},
          {"IN_OSSID", IntOr(ds, "VISUSL_IN_OSSID", 0, old)},
          {"DIR", Value(ds, "PRSDIR_ID", old)},
          {"OPER", Value(ds, "OPER_ID", old)},
          {"INSW", Value(ds, "PRSINSW_ID", old)},
          {"PAR", Value(ds, "VISUSL_ID_PAR", old)},
          {"TOOTH", Value(ds, "VISUSL_TOOTH_NMB", old)},
          {"BIOPSY", IntOr(ds, "VISUSL_BIOPSY", 0, old)}};
}

bool TDtMdPersVisEdt::InsertVisUsl(TDataSet* ds) {
  try {
    // The temporary id must be kept before the row gets its new one, as it is the only link to the
    // diagnoses. With 3 as temporary id and 812 generated, each diagnosis holding 3 is set to 812;
    // the search ends when no row with 3 is left, so the two ids must differ.
    const int tmpId = IntOr(ds, "VISUSL_ID", 0);
    const int id = NewGenId(QStringLiteral("GEN_VISUSL_ID"));
    FPrm->VisUslId = id;
    // The diagnoses of the row, under any service, follow it to its new id.
    FVisDgns->CancelRange();
    while (FVisDgns->Locate(QStringLiteral("VISUSL_ID"), tmpId)) SetValue(FVisDgns, "VISUSL_ID", id);
    SetValue(ds, "VISUSL_ID", id);
    // The range on the diagnoses was lifted to reach all of them; this restores it for the new id.
    clDSVisUslAfterScroll(FVisUsl);
    TSqlParams params = VisUslValues(ds);
    params.insert(params.end(), {{"ID", id}, {"VISMD", FPrm->VisMdId}, {"PRSSL", Value(ds, "PRSSL_ID")}});
    Exec(QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, VISUSL_CNT, VISUSL_QTY, VISUSL_UET_CNT, "
                        "VISUSL_UET_QTTY, TPP_CD, CNTRCTANNX_ID, PRSSL_CLOSED, VISUSL_EDIT_CLOSED, OSSIDACCTP_ID, OSSIDHD_ID, "
                        "MDPRSSET_ID_DIR, USL_IN_OTHER_LPU, VISUSL_IN_OSSID, PRSDIR_ID, OPER_ID, PRSSL_ID, PRSINSW_ID, "
                        "VISUSL_ID_PAR, VISUSL_TOOTH_NMB, VISUSL_BIOPSY) VALUES (:ID, :VISMD, :USL, :CNT, :QTY, :UET_CNT, "
                        ":UET_QTTY, :TPP, :ANNX, 0, 0, :ACCTP, :HD, :SET_DIR, :OTHER, :IN_OSSID, :DIR, :OPER, :PRSSL, :INSW, "
                        ":PAR, :TOOTH, :BIOPSY)"),
         params);
    // The booking items, the special cases and the contract sum all refer to the stored service,
    // so they follow its insert.
    LinkBookedUsl(ds, id);
    WriteUslSpcOccur(ds, id);
    LogChange(QStringLiteral("VISITUSL"), QStringLiteral("I"), FPrm->VisMdId);
    if (!UpdCntrctSm(FPrm->VisMdId, Value(ds, "USL_ID"))) Fail(FLastError);
    return true;
  } catch (const std::exception& e) {
    // UpdCntrctSm has already stored its own message when it fails, and that text is kept.
    if (FLastError.isEmpty()) FLastError = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdPersVisEdt::UpdateVisUsl(TDataSet* ds) {
  try {
    const int id = IntOr(ds, "VISUSL_ID", -1);
    // Taken for the contract sums further down: the service code read from the database may belong
    // to another contract than the one now chosen.
    const QVariant oldUsl = ds->FieldByName(QStringLiteral("USL_ID"))->OldValue();
    ExecChanged(QStringLiteral("VISITUSL"), QStringLiteral("VISUSL_ID = :ID"), {{"ID", id}}, ds, VisUslValues(ds),
                VisUslValues(ds, true),
                {{"USL_CD", "USL", "USL_ID"}, {"VISUSL_CNT", "CNT"}, {"VISUSL_QTY", "QTY"}, {"VISUSL_UET_CNT", "UET_CNT"},
                 {"VISUSL_UET_QTTY", "UET_QTTY"}, {"TPP_CD", "TPP", "TPP_ID"}, {"MDPRSSET_ID_DIR", "SET_DIR"},
                 {"USL_IN_OTHER_LPU", "OTHER"}, {"VISUSL_IN_OSSID", "IN_OSSID"}, {"CNTRCTANNX_ID", "ANNX"},
                 {"OSSIDACCTP_ID", "ACCTP"}, {"OSSIDHD_ID", "HD"}, {"PRSDIR_ID", "DIR"}, {"OPER_ID", "OPER"},
                 {"PRSINSW_ID", "INSW"}, {"VISUSL_ID_PAR", "PAR"}, {"VISUSL_TOOTH_NMB", "TOOTH"},
                 {"VISUSL_BIOPSY", "BIOPSY"}});
    UpdateUslSpcOccur(ds, id);
    LogChange(QStringLiteral("VISITUSL"), QStringLiteral("U"), FPrm->VisMdId);
    // When the code changes from 5 to 7, the contracts found for both are recalculated, so the old
    // one doesn't keep a sum that includes this service. The row must be updated first, as the
    // sums are worked out from stored data.
    if (!VarIsClear(oldUsl) && !UpdCntrctSm(FPrm->VisMdId, oldUsl)) Fail(FLastError);
    if (!VarIsClear(Value(ds, "USL_ID")) && !UpdCntrctSm(FPrm->VisMdId, Value(ds, "USL_ID"))) Fail(FLastError);
    LinkBookedUsl(ds, id);
    return true;
  } catch (const std::exception& e) {
    if (FLastError.isEmpty()) FLastError = ExceptionMessage(e);
    return false;
  }
}

void TDtMdPersVisEdt::LinkBookedUsl(TDataSet* ds, int visUslId) {
  // Without a booking there is nothing to link. Otherwise the items of that booking with the same
  // USL_ID get this service's id.
  if (VarIsClear(FPrm->PrsUslId)) return;
  Exec(QStringLiteral("UPDATE PERSUSLITM SET VISUSL_ID = :ID WHERE (PRSUSL_ID = :PRSUSL) AND (USL_ID = :USL)"),
       {{"ID", visUslId}, {"PRSUSL", FPrm->PrsUslId}, {"USL", Value(ds, "USL_ID")}});
}

void TDtMdPersVisEdt::WriteUslSpcOccur(TDataSet* ds, int visUslId) {
  // SetCodesText loads the codes valid for the service type and visit date into the shared
  // FSpcOccurSet. If it returns false, no special case is stored and the save goes on.
  if (!FSpcOccurSet->SetCodesText(Text(ds, "SPCOCCUR_CD_SET"), IntOr(ds, "USLTP_ID", -1), VisDate())) return;
  for (int i = 0; i < FSpcOccurSet->Count(); ++i)
    Exec(QStringLiteral("INSERT INTO VISUSLSPCOCCUR (VISUSL_ID, SPCOCCUR_ID) VALUES (:ID, :SPC)"),
         {{"ID", visUslId}, {"SPC", FSpcOccurSet->Item(i)->Id}});
}

void TDtMdPersVisEdt::UpdateUslSpcOccur(TDataSet* ds, int visUslId) {
  const QVariant textNow = Value(ds, "SPCOCCUR_CD_SET"), textRead = Value(ds, "SPCOCCUR_CD_SET", true);
  const int tpNow = IntOr(ds, "USLTP_ID", -1), tpRead = IntOr(ds, "USLTP_ID", -1, true);
  // The same text can stand for other cases under another service type, so both are compared. If
  // neither changed, the stored rows are not touched.
  if (VarSame(textNow, textRead) && tpNow == tpRead) return;
  // Copies the ids out, because FSpcOccurSet is refilled for the second list. A text that
  // SetCodesText doesn't accept gives an empty list.
  const auto rows = [&](const QVariant& text, int uslTp) {
    std::vector<TListRow> list;
    if (FSpcOccurSet->SetCodesText(VarToStr(text), uslTp, VisDate()))
      for (int i = 0; i < FSpcOccurSet->Count(); ++i) list.push_back({{visUslId, FSpcOccurSet->Item(i)->Id}, {}});
    return list;
  };
  // Both lists are keyed by service and case. With 10 and 11 read and 11 and 12 now, the
  // difference handed on is 10 gone and 12 new, while 11 is in both.
  const std::vector<TListRow> read = rows(textRead, tpRead);
  WriteListDiff(FDtMdObj, {QStringLiteral("VISUSLSPCOCCUR"), {QStringLiteral("VISUSL_ID"), QStringLiteral("SPCOCCUR_ID")}, {}},
                read, rows(textNow, tpNow));
}

bool TDtMdPersVisEdt::UpdCntrctSm(int visMdId, const QVariant& uslId) {
  try {
    const QVariant cntrct =
        WriteValue(QStringLiteral("SELECT CntrctAnnx.CNTRCT_ID FROM GET_VISUSL_CNTRCT(:VISMD, :USL) GetVisUslCntrct "
                                  "LEFT OUTER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = "
                                  "GetVisUslCntrct.CNTRCTANNX_ID)"),
                   {{"VISMD", visMdId}, {"USL", uslId}});
    // The outer join yields null when the service has no contract annex. That is no error: nothing
    // is recalculated and the result is still true.
    if (!VarIsClear(cntrct)) Exec(QStringLiteral("EXECUTE PROCEDURE UPD_CONTRACT_SM_CR(:ID)"), {{"ID", cntrct}});
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// ---- diagnoses --------------------------------------------------------------------

bool TDtMdPersVisEdt::FindVisDS(TDataSet* ds, int visUslId, QVariant& value) {
  // A null value means not found, and false means that the search itself failed.
  value = VarNull();
  try {
    value = WriteValue(QStringLiteral("SELECT DSUN_CD FROM VISITDS WHERE (VISUSL_ID = :USL) AND (DSUN_CD = :DS)"),
                       {{"USL", visUslId}, {"DS", Value(ds, "DSUN_CD")}});
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdPersVisEdt::InsertVisDS(TDataSet* ds) {
  // A row without a code is passed over and reported as success, so a blank line in the diagnoses
  // does not stop the save.
  if (VarIsClear(Value(ds, "DSUN_CD"))) return true;
  try {
    const int id = NewGenId(QStringLiteral("GEN_VISDS_ID"));
    Exec(QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD, DSTP_CD) VALUES (:ID, :USL, :DS, :CH, :TP)"),
         {{"ID", id},
          {"USL", FPrm->VisUslId},
          {"DS", Value(ds, "DSUN_CD")},
          {"CH", Value(ds, "DSCH_CD")},
          {"TP", IntOr(ds, "DSTP_CD", 0)}});
    // The row keeps its stored id, so a later change or delete reaches it.
    SetValue(ds, "VISDS_ID", id);
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// A changed diagnosis, or a booked one moved to the service: only the columns
// changed since read (a booked one's as stored), each checked against that value.
bool TDtMdPersVisEdt::UpdateVisDS(TDataSet* ds) {
  try {
    const int id = IntOr(ds, "VISDS_ID", -1);
    // For a booked diagnosis the dataset row is an inserted one and has no usable old values.
    // FBookedDsRead holds its values as stored, in the order of the columns array below; change
    // both together.
    const auto booked = FBookedDsRead.find(id);
    const bool fromBooking = ds->UpdateStatus() == usInserted && booked != FBookedDsRead.end();
    const char* columns[] = {"VISUSL_ID", "DSUN_CD", "DSCH_CD", "DSTP_CD"};
    const QVariant now[] = {FPrm->VisUslId, Value(ds, "DSUN_CD"), Value(ds, "DSCH_CD"), Value(ds, "DSTP_CD")};
    TChangedColumns changes;
    // For a booked diagnosis whose code, DSCH_CD and DSTP_CD were left alone, only VISUSL_ID
    // differs, so the update moves it to this service and writes nothing else.
    for (int i = 0; i < 4; ++i)
      changes.Add(QLatin1String(columns[i]), now[i], fromBooking ? booked->second[size_t(i)] : Value(ds, columns[i], true));
    FLastSql = changes.Sql(QStringLiteral("VISITDS"), QStringLiteral("VISDS_ID = :ID"));
    WriteChangedColumns(FDtMdObj, QStringLiteral("VISITDS"), QStringLiteral("VISDS_ID = :ID"), {{"ID", id}}, changes);
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// DSTP_CD 1 marks the main diagnosis. A failure is returned as -1, so it can't be mistaken for a
// service without one.
int TDtMdPersVisEdt::GetMainDSCount(int visUslId) {
  try {
    return VarToIntDef(WriteValue(QStringLiteral("SELECT COUNT(*) FROM VISITDS WHERE (VISUSL_ID = :USL) AND (DSTP_CD = 1)"),
                                  {{"USL", visUslId}}),
                       0);
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return -1;
  }
}

// An injury as main diagnosis needs exactly one external cause. With S72 as main, no cause fails,
// W01 alone passes, and W01 with X59 fails; W01 listed twice counts once. Query errors are not
// caught here and reach the caller's handler.
bool TDtMdPersVisEdt::CheckExtCause(int visUslId, QString& reason) {
  reason.clear();
  const QVariant injury = WriteValue(QStringLiteral("SELECT FIRST 1 DSUN_CD FROM VISITDS WHERE (VISUSL_ID = :USL) AND "
                                                    "(DSTP_CD = 1) AND (DSUN_CD BETWEEN 'S00' AND 'T989999')"),
                                     {{"USL", visUslId}});
  // The external cause is only asked for when the main diagnosis lies in the S00 to T98 range.
  if (VarIsClear(injury)) return true;
  const int causes = VarToIntDef(WriteValue(QStringLiteral("SELECT COUNT(DISTINCT DSUN_CD) FROM VISITDS WHERE (VISUSL_ID = :USL) "
                                                           "AND (DSTP_CD <> 1) AND (DSUN_CD BETWEEN 'W00' AND 'Y999999')"),
                                            {{"USL", visUslId}}),
                                 0);
  if (causes == 0) reason = QStringLiteral("не указана внешняя причина (W00 - Y99)");
  if (causes > 1) reason = QStringLiteral("количество внешних причин (W00 - Y99) более одной");
  return reason.isEmpty();
}

// ---- deletes --------------------------------------------------------------------

bool TDtMdPersVisEdt::DeleteVisUsl(int visUslId) {
  try {
    // Checked before anything is removed, so a refusal leaves the service as it was.
    if (!VarIsClear(ReadValue(QStringLiteral("SELECT FIRST 1 PRSSLONC_ID FROM PERSSLONC WHERE (VISUSL_ID = :ID)"),
                              {{"ID", visUslId}})))
      Fail(QStringLiteral("Удаление невозможно, т.к. для услуги оформлен случай ЗНО. Для удаления услуги сначала необходимо "
                          "удалить данные случая ЗНО."));
    // The contract, the closed mark and the case id are read now, because they can't be found
    // through the service once its row is deleted.
    const QVariant cntrct = ReadValue(
        QStringLiteral("SELECT FIRST 1 CntrctAnnx.CNTRCT_ID FROM VISITUSL VisUsl INNER JOIN CONTRACTANNX CntrctAnnx ON "
                       "(CntrctAnnx.CNTRCTANNX_ID = VisUsl.CNTRCTANNX_ID) WHERE (VisUsl.VISUSL_ID = :ID)"),
        {{"ID", visUslId}});
    const QVariant closed =
        ReadValue(QStringLiteral("SELECT PRSSL_CLOSED FROM VISITUSL WHERE (VISUSL_ID = :ID)"), {{"ID", visUslId}});
    const QVariant caseId = ReadValue(QStringLiteral("SELECT PRSSL_ID FROM VISITUSL WHERE (VISUSL_ID = :ID)"), {{"ID", visUslId}});
    const TSqlParams id{{"ID", visUslId}};
    // The booking item survives and only loses its link; the rows that belong to the service are
    // deleted before the service itself.
    Exec(QStringLiteral("UPDATE PERSUSLITM SET VISUSL_ID = NULL WHERE VISUSL_ID = :ID"), id);
    Exec(QStringLiteral("DELETE FROM VISUSLRS WHERE VISUSL_ID = :ID"), id);
    Exec(QStringLiteral("DELETE FROM VISUSLSPCOCCUR WHERE VISUSL_ID = :ID"), id);
    Exec(QStringLiteral("DELETE FROM VISITDS WHERE VISUSL_ID = :ID"), id);
    // A service marked as closing its case takes the case's dates and diagnosis with it, so the
    // case no longer appears closed by a service that is gone.
    if (VarToIntDef(closed, 0) == 1 && !VarIsClear(caseId))
      Exec(QStringLiteral("UPDATE PERSSLUCH SET PRSSL_DT_BEG = NULL, PRSSL_DT_END = NULL, DSUN_CD = NULL WHERE PRSSL_ID = :ID"),
           {{"ID", caseId}});
    // The ids are collected and the shared query closed before further statements run. Additional
    // services lose their diagnoses first, then go themselves, and the parent row is deleted last.
    std::vector<int> additional;
    {
      TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT DISTINCT VISUSL_ID FROM VISITUSL WHERE VISUSL_ID_PAR = :ID"), id, true);
      for (; !q->Eof(); q->Next()) additional.push_back(q->Fields(0).AsVariant().toInt());
      q->Close();
    }
    for (int add : additional) Exec(QStringLiteral("DELETE FROM VISITDS WHERE VISUSL_ID = :ID"), {{"ID", add}});
    Exec(QStringLiteral("DELETE FROM VISITUSL WHERE VISUSL_ID_PAR = :ID"), id);
    Exec(QStringLiteral("DELETE FROM VISITUSL WHERE VISUSL_ID = :ID"), id);
    // Only after the delete does the recalculated sum leave this service out.
    if (!VarIsClear(cntrct)) Exec(QStringLiteral("EXECUTE PROCEDURE UPD_CONTRACT_SM_CR(:ID)"), {{"ID", cntrct}});
    LogChange(QStringLiteral("VISITUSL"), QStringLiteral("D"), visUslId);
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Raises instead of returning a result, so SaveVis stops at it directly and DeleteVisDS can turn
// it into a message. A diagnosis that opened a PERSDISP record can't be deleted.
void TDtMdPersVisEdt::DeleteVisDSRow(int visDSId) {
  if (!VarIsClear(ReadValue(QStringLiteral("SELECT FIRST 1 PRSDSP_ID FROM PERSDISP WHERE (VISDS_ID_BEG = :ID)"),
                            {{"ID", visDSId}})))
    Fail(QStringLiteral("Для текущей записи открыт случай ДУ"));
  Exec(QStringLiteral("DELETE FROM VISITDS WHERE (VISDS_ID = :ID)"), {{"ID", visDSId}});
  LogChange(QStringLiteral("VISITDS"), QStringLiteral("D"), visDSId);
}

// The form for deleting a single diagnosis: it shows the error itself, where DeleteVisDSRow leaves
// that to its caller.
bool TDtMdPersVisEdt::DeleteVisDS(int visDSId) {
  try {
    DeleteVisDSRow(visDSId);
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdPersVisEdt::DeleteVis(int visMdId) {
  FLastError.clear();
  try {
    // Declared inside the try block, so on an error the scope has already ended when the handler
    // shows the message. The commit must remain the last step.
    TWriteScope trans(FDtMdObj->IBTrWrite());
    const TSqlParams id{{"ID", visMdId}};
    // Both checks come before the first delete: a visit whose diagnosis opened a PERSDISP record,
    // or which closed one, must stay.
    if (!VarIsClear(ReadValue(QStringLiteral("SELECT FIRST 1 PrsDsp.PRSDSP_ID FROM PERSDISP PrsDsp INNER JOIN VISITDS VisDs ON "
                                             "(VisDs.VISDS_ID = PrsDsp.VISDS_ID_BEG) INNER JOIN VISITUSL VisUsl ON "
                                             "(VisUsl.VISUSL_ID = VisDs.VISUSL_ID) WHERE (VisUsl.VISMD_CD = :ID)"),
                              id)))
      Fail(QStringLiteral("Для текущей записи открыт случай ДУ"));
    if (!VarIsClear(ReadValue(QStringLiteral("SELECT FIRST 1 PRSDSP_ID FROM PERSDISP WHERE (VISMD_ID_END = :ID)"), id)))
      Fail(QStringLiteral("Текущая запись закрывает случай ДУ"));
    // Collected first, since the deletes below run through the shared queries as well. Additional
    // services may be in the list too; if one has gone with its parent, the delete statements for
    // it match no rows.
    std::vector<int> services;
    {
      TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT VISUSL_ID FROM VISITUSL WHERE (VISMD_CD = :ID)"), id, false);
      for (; !q->Eof(); q->Next()) services.push_back(q->Fields(0).AsVariant().toInt());
      q->Close();
    }
    for (int usl : services)
      if (!DeleteVisUsl(usl)) Fail(FLastError);
    // The EPMR records are kept and only lose their link, which must happen before the visit row
    // goes.
    Exec(QStringLiteral("UPDATE EPMR SET VISMD_ID = NULL WHERE (VISMD_ID = :ID)"), id);
    Exec(QStringLiteral("DELETE FROM VISITMED WHERE (VISMD_CD = :ID)"), id);
    LogChange(QStringLiteral("VISITMED"), QStringLiteral("D"), visMdId);
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    if (FLastError.isEmpty()) FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// ---- stored rows deleted in the datasets -----------------------------------------

void TDtMdPersVisEdt::NoteDeletedUsl(TDataSet* ds) {
  // A row that was never stored needs no delete statement. This has to be called while the row is
  // still current, as its id is read from it.
  if (ds->UpdateStatus() != usInserted) FDeletedUslIds.push_back(IntOr(ds, "VISUSL_ID", -1));
}

void TDtMdPersVisEdt::NoteDeletedDgns(TDataSet* ds) {
  // The service id comes first in the pair; SaveVis uses it to skip diagnoses whose whole service
  // is deleted.
  if (ds->UpdateStatus() != usInserted) FDeletedDSIds.emplace_back(IntOr(ds, "VISUSL_ID", -1), IntOr(ds, "VISDS_ID", -1));
}
