// TDtMdPersCursEdt: writing the course with its admission and discharge
// diagnoses, operations and implants, picked days and both coefficient lists
// in one write transaction. Every pending list is written, also when the
// course row itself is unchanged. The rows stay pending until the commit, so
// a failed save leaves the edits to correct and save again. The special-case
// rows of a stored course are not the editor's and stay as they are.
#include "DMPersCursEdt.h"

#include "AppHandlers.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMPersCurs.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <QScopeGuard>

namespace {
bool Editing(TDataSet* ds) { return ds->State() == dsEdit || ds->State() == dsInsert; }
void PostIfEditing(TDataSet* ds) {
  if (Editing(ds)) ds->Post();
}
}  // namespace

// Each cached row is written by its statement; it stays pending until the
// commit clears every list at once.
void TDtMdPersCursEdt::AttachSaveHandlers() {
  const auto writeRow = [](TIBUpdateSQL* u) {
    return [u](TDataSet*, TUpdateKind kind, TUpdateAction&) { u->Apply(kind); };
  };
  FPrsCs->OnUpdateRecord = [this](TDataSet*, TUpdateKind kind, TUpdateAction&) {
    if (kind == ukDelete) throw Exception(QStringLiteral("Курс лечения не удаляется из окна редактирования"));
    FUpdPrsCs->Apply(kind);
    ExecWrite(QStringLiteral("EXECUTE PROCEDURE UPD_LOG_CHANGE ('PERSCURS', :ACT, :ID, :PRS)"),
              {{QStringLiteral("ACT"), kind == ukInsert ? QStringLiteral("I") : QStringLiteral("U")},
               {QStringLiteral("ID"), Course("PRSCS_CD")},
               {QStringLiteral("PRS"), FPrm->PrsId}});
  };
  // The implants of a deleted operation go before it.
  FOp->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction&) {
    if (kind == ukDelete)
      ExecWrite(QStringLiteral("DELETE FROM PERSCURSOPERIMPL WHERE (PRSCSOP_ID = :ID)"),
                {{QStringLiteral("ID"), ds->FieldByName(QStringLiteral("PRSCSOP_ID"))->Value()}});
    FUpdOp->Apply(kind);
  };
  FOpImpl->OnUpdateRecord = writeRow(FUpdOpImpl);
  FDgnsBeg->OnUpdateRecord = writeRow(FUpdDgnsBeg);
  FDt->OnUpdateRecord = writeRow(FUpdDt);
  FCfDfTr->OnUpdateRecord = writeRow(FUpdCfDfTr);
  FCfDfTr2->OnUpdateRecord = writeRow(FUpdCfDfTr2);
}

// While the save works the details keep their rows: a detail reopens when
// its master moves or posts, which would drop its pending rows.
void TDtMdPersCursEdt::HoldDetails(bool hold) {
  for (TIBQuery* q : {FDgnsBeg, FDgnsEndQry, FOp, FDt, FCfDfTr, FCfDfTr2}) q->SetDataSource(hold ? nullptr : FPrsCsSrc);
  FOpImpl->SetDataSource(hold ? nullptr : FOpSrc);
}

bool TDtMdPersCursEdt::ApplyPrsCs() {
  HoldDetails(true);
  auto release = qScopeGuard([this] { HoldDetails(false); });
  if (!ValidatePrsCs()) {
    ShowInfoMsg(FLastError);
    return false;
  }
  PostEdits();
  if (!HasPendingWork()) return true;
  QVariant operId, uslId;
  bool owned = true;
  try {
    TWriteScope trans(FDtMdObj->IBTrWrite());
    owned = trans.Owns();
    if (FOp->Active() && !FOp->IsEmpty()) {
      operId = Val(FOp, "OPER_ID");
      uslId = Val(FOp, "USL_ID");
    }
    WritePrsCs();
    trans.Commit();
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
  // With the caller's transaction the lists stay pending until his commit.
  if (!owned) {
    FDtMdObj->IBTrWrite()->AfterCommit(this, [this, operId, uslId] { AfterPrsCsWritten(operId, uslId); });
    return true;
  }
  release.dismiss();
  AfterPrsCsWritten(operId, uslId);
  return true;
}

// The rows being typed are posted; an operation whose implants changed and a
// course whose diagnoses or operations changed are marked changed themselves.
void TDtMdPersCursEdt::PostEdits() {
  PostIfEditing(FDgnsBeg);
  PostIfEditing(FDgnsEnd);
  PostIfEditing(FOpImpl);
  if (FOpImpl->UpdatesPending() && FOp->State() == dsBrowse && !FOp->IsEmpty()) FOp->Edit();
  PostIfEditing(FOp);
  const bool detailsChanged = FDgnsBeg->UpdatesPending() || FDgnsEnd->ChangeCount() > 0 || FOp->UpdatesPending();
  if (detailsChanged && FPrsCs->State() == dsBrowse && !FPrsCs->IsEmpty()) FPrsCs->Edit();
  PostIfEditing(FPrsCs);
}

bool TDtMdPersCursEdt::HasPendingWork() const {
  for (TIBQuery* q : {FPrsCs, FDgnsBeg, FOp, FOpImpl, FDt, FCfDfTr, FCfDfTr2})
    if (q->Active() && q->UpdatesPending()) return true;
  return FDgnsEnd->Active() && FDgnsEnd->ChangeCount() > 0;
}

// In the save's order: the course, the admission diagnoses, the discharge
// diagnoses (rewritten whole), the operations, the implants, the days and
// the two coefficient lists.
void TDtMdPersCursEdt::WritePrsCs() {
  const bool courseChanged = FPrsCs->UpdatesPending();
  if (courseChanged && FPrsCs->UpdateStatus() == usInserted) {
    const QVariant id = WriteValue(QStringLiteral("SELECT GEN_ID(GEN_PRSCS_CD, 1) FROM RDB$DATABASE"), {});
    if (VarIsClear(id)) throw Exception(QStringLiteral("Не получено значение генератора GEN_PRSCS_CD"));
    SetNewPrsCsId(id.toInt());
  }
  // The contracts whose rendered sums count the course: the stored one and the new one.
  const QVariant oldCntrct = courseChanged ? PrsCsCntrctId(FDtMdObj, Course("PRSCS_CD")) : VarNull();
  if (courseChanged) FPrsCs->ApplyUpdates();
  if (courseChanged) UpdPrsCsCntrctSm(FDtMdObj, {oldCntrct, PrsCsCntrctId(FDtMdObj, Course("PRSCS_CD"))});
  if (FDgnsBeg->UpdatesPending()) FDgnsBeg->ApplyUpdates();
  if ((courseChanged || FDgnsEnd->ChangeCount() > 0) && !SavePrsCsDgnsEnd()) throw Exception(FLastError);
  for (TIBQuery* q : {FOp, FOpImpl, FDt, FCfDfTr, FCfDfTr2})
    if (q->UpdatesPending()) q->ApplyUpdates();
}

// A new course takes its id before it is written, and every row below it
// takes the same id.
void TDtMdPersCursEdt::SetNewPrsCsId(int prsCsId) {
  FPrsCs->Edit();
  SetCourse("PRSCS_CD", prsCsId);
  FPrsCs->Post();
  for (TDataSet* ds : std::initializer_list<TDataSet*>{FDgnsBeg, FDgnsEnd, FOp, FDt, FCfDfTr, FCfDfTr2})
    for (ds->First(); !ds->Eof(); ds->Next()) {
      ds->Edit();
      Put(ds, "PRSCS_ID", prsCsId);
      ds->Post();
    }
}

// The rows of the discharge diagnoses, under the course's id (none: the key without it).
std::vector<TListRow> TDtMdPersCursEdt::DgnsEndRows(const QVariant& prsCsId) const {
  std::vector<TListRow> rows;
  if (!FDgnsEnd->Active()) return rows;
  const int recNo = FDgnsEnd->RecNo();
  for (FDgnsEnd->First(); !FDgnsEnd->Eof(); FDgnsEnd->Next()) {
    TListRow r{{Val(FDgnsEnd, "DSUN_CD")}, {Val(FDgnsEnd, "DSTP_ID"), Val(FDgnsEnd, "DSCH_CD")}};
    if (!VarIsClear(prsCsId)) r.Key.insert(r.Key.begin(), prsCsId);
    rows.push_back(std::move(r));
  }
  if (recNo > 0) FDgnsEnd->SetRecNo(recNo);
  return rows;
}

// The discharge diagnoses as the difference from those read: another's diagnosis of the course stays.
bool TDtMdPersCursEdt::SavePrsCsDgnsEnd() {
  FLastError.clear();
  try {
    const QVariant prsCsId = Course("PRSCS_CD");
    std::vector<TListRow> read = FDgnsEndRead;
    for (TListRow& r : read) r.Key.insert(r.Key.begin(), prsCsId);
    WriteListDiff(FDtMdObj,
                  {QStringLiteral("PERSCURSDIAGNSEND"), {QStringLiteral("PRSCS_ID"), QStringLiteral("DSUN_CD")},
                   {QStringLiteral("DSTP_ID"), QStringLiteral("DSCH_CD")}},
                  read, DgnsEndRows(prsCsId));
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// After the commit: every list is as stored; the course's id is the block's;
// the admission diagnoses and operations follow the course again, on the
// operation row that was current.
void TDtMdPersCursEdt::AfterPrsCsWritten(const QVariant& operId, const QVariant& uslId) {
  for (TIBQuery* q : {FPrsCs, FDgnsBeg, FOp, FOpImpl, FDt, FCfDfTr, FCfDfTr2}) q->CommitUpdates();
  FDgnsEnd->MergeChangeLog();
  FDgnsEndRead = DgnsEndRows(QVariant());
  FPrm->PrsCsId = Course("PRSCS_CD").toInt();
  FPrm->EdtPrsCsId = FPrm->PrsCsId;
  HoldDetails(false);
  if (FPrm->Mode != 0) return;
  for (TIBQuery* q : {FDgnsBeg, FOp}) {
    q->Close();
    q->Open();
  }
  if (!VarIsClear(operId) || !VarIsClear(uslId)) FOp->Locate(QStringLiteral("OPER_ID;USL_ID"), QVariantList{operId, uslId});
}

void TDtMdPersCursEdt::ExecWrite(const QString& sql, const TSqlValues& params) {
  FDtMdObj->RunShared(sql, params, true)->Close();
}

QVariant TDtMdPersCursEdt::WriteValue(const QString& sql, const TSqlValues& params) {
  TIBSQL* q = FDtMdObj->RunShared(sql, params, true);
  const QVariant v = q->Eof() || q->Fields(0).IsNull() ? VarNull() : q->Fields(0).AsVariant();
  q->Close();
  return v;
}
