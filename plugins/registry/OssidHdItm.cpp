/*
 * Stores the date exceptions of a registry header item and decides whether a gathered row belongs
 * to that item. Insert, Update and Delete each pass their SQL to InOwnTransaction, which commits
 * when the work returns and turns an exception into false. A successful Insert or Update ends with
 * NoteRead, so the next Update compares with what was just saved. The two window functions widen
 * the selection to cover the exceptions, and IsRowInOssidHdItm then narrows the gathered rows one
 * by one.
 */
#include "OssidHdItm.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "DMObj.h"
#include "DMOssidIB.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "ListDiff.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {
bool IsGiven(const QVariant& v) { return v.isValid() && !VarIsNull(v); }
QVariant Nullable(const QVariant& v) { return IsGiven(v) ? v : VarNull(); }

// An exception type that is set does not match a row whose type is Null. Values are compared as
// integers, so 3 and "3" count as equal.
bool TypeMatches(const QVariant& exceptType, const QVariant& rowType) {
  if (!IsGiven(exceptType)) return true;
  return IsGiven(rowType) && exceptType.toInt() == rowType.toInt();
}

// The date a row is tested with: the visit date for visits and cases, the
// course end for the course seller kinds 2 to 5.
QDate RowDate(const TOssidRec& row) {
  if (row.SELR_CD >= 2 && row.SELR_CD <= 5) return row.DT_END;
  // A Null visit date gives an invalid QDate, which Between rejects whatever the window.
  return IsGiven(row.VIS_DT) ? row.VIS_DT.toDateTime().date() : QDate();
}

bool Between(const QDate& d, const QDate& beg, const QDate& end) { return d.isValid() && beg <= d && d <= end; }
}  // namespace

bool TOssidHdItmExcept::AppliesTo(const QVariant& rgnTp, const QVariant& uslTp, const QVariant& prgTp) const {
  return TypeMatches(RgnTpId, rgnTp) && TypeMatches(UslTpId, uslTp) && TypeMatches(PrgTpId, prgTp);
}

bool TOssidHdItmExcept::InOwnTransaction(const std::function<void()>& work) {
  try {
    // Commit is reached only when work returns, so work reports a failure by throwing; that leaves
    // the scope uncommitted.
    TWriteScope scope(DtMdObj->IBTrWrite());
    work();
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

bool TOssidHdItmExcept::Insert(int lpuId) {
  const bool ok = InOwnTransaction([&] {
    TIBSQL* gen = DtMdObj->RunShared(QStringLiteral("SELECT GEN_ID(GEN_OSSIDHDITM_ID, 1) FROM RDB$DATABASE"), {}, true);
    const QVariant id = gen->Eof() ? VarNull() : gen->Fields(0).AsVariant();
    gen->Close();
    if (!IsGiven(id)) throw Exception(QStringLiteral("Запрос на добавление исключения не сформирован!"));
    TIBSQL* q = DtMdObj->RunShared(
        QStringLiteral("INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, TPP_CD, OSSIDHDITM_DT_BEG, "
                       "OSSIDHDITM_DT_END, OSSIDHDITM_ID_PAR, USLTP_ID, PRGTP_ID, RGNTP_ID, OSSIDHDITM_LEV) "
                       "SELECT :ID, P.OSSIDHD_ID, :LPU_ID, P.TPP_CD, :DT_BEG, :DT_END, P.OSSIDHDITM_ID, :USLTP_ID, "
                       ":PRGTP_ID, :RGNTP_ID, 1 FROM OSSIDHDITM P WHERE P.OSSIDHDITM_ID = :ID_PAR"),
        {{QStringLiteral("ID"), id},
         {QStringLiteral("LPU_ID"), lpuId},
         {QStringLiteral("DT_BEG"), DtBeg},
         {QStringLiteral("DT_END"), DtEnd},
         {QStringLiteral("USLTP_ID"), Nullable(UslTpId)},
         {QStringLiteral("PRGTP_ID"), Nullable(PrgTpId)},
         {QStringLiteral("RGNTP_ID"), Nullable(RgnTpId)},
         {QStringLiteral("ID_PAR"), IdPar}},
        true);
    // The INSERT selects from the parent row, so a missing IdPar adds nothing and raises no SQL
    // error. The row count is what reveals it.
    const int rows = q->RowsAffected();
    q->Close();
    if (rows != 1) throw Exception(QStringLiteral("Вид расчета с Id = %1 не найден").arg(IdPar));
    Id = id.toInt();
  });
  if (ok) NoteRead();
  return ok;
}

void TOssidHdItmExcept::NoteRead() { FRead = {true, RgnTpId, UslTpId, PrgTpId, DtBeg, DtEnd}; }

bool TOssidHdItmExcept::Update() {
  const bool ok = InOwnTransaction([&] {
    // A copy is used so that values taken from the stored row do not count as noted when the save
    // fails.
    TRead read = FRead;
    TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT RGNTP_ID, USLTP_ID, PRGTP_ID, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END "
                                                  "FROM OSSIDHDITM WHERE OSSIDHDITM_ID = :ID"),
                                   {{QStringLiteral("ID"), Id}}, true);
    const bool stored = !q->Eof();
    if (stored && !read.Noted)
      read = {true, q->Fields(0).AsVariant(), q->Fields(1).AsVariant(), q->Fields(2).AsVariant(), q->Fields(3).AsDate(),
              q->Fields(4).AsDate()};
    q->Close();
    // Deleted meanwhile: nothing to save into.
    if (!stored) throw EDatabaseError(cRowChangedByAnother);
    TChangedColumns changes;
    // Nullable on both sides gives an unset QVariant and a Null the same form before they are
    // compared. With DtEnd moved from 31 January to 28 February and the rest as read, only
    // OSSIDHDITM_DT_END is written.
    changes.Add(QStringLiteral("RGNTP_ID"), Nullable(RgnTpId), Nullable(read.RgnTpId));
    changes.Add(QStringLiteral("USLTP_ID"), Nullable(UslTpId), Nullable(read.UslTpId));
    changes.Add(QStringLiteral("PRGTP_ID"), Nullable(PrgTpId), Nullable(read.PrgTpId));
    changes.Add(QStringLiteral("OSSIDHDITM_DT_BEG"), DtBeg, read.DtBeg);
    changes.Add(QStringLiteral("OSSIDHDITM_DT_END"), DtEnd, read.DtEnd);
    WriteChangedColumns(DtMdObj, QStringLiteral("OSSIDHDITM"), QStringLiteral("OSSIDHDITM_ID = :ID"),
                        {{QStringLiteral("ID"), Id}}, changes);
  });
  // Noted only after the commit: after a failure the old values must stay the basis for the next
  // comparison.
  if (ok) NoteRead();
  return ok;
}

bool TOssidHdItmExcept::Delete() {
  return InOwnTransaction([&] {
    DtMdObj->RunShared(QStringLiteral("DELETE FROM OSSIDHDITM WHERE OSSIDHDITM_ID = :ID"), {{QStringLiteral("ID"), Id}},
                       true)
        ->Close();
  });
}

// With an item of 1 to 31 March and an exception of 20 February to 10 March the window begins on
// 20 February and still ends on 31 March.
QDate GetOssidHdItmBeg(const TOssidHdItmParam& item) {
  QDate d = item.DtBeg;
  for (const auto& e : item.Excepts) d = std::min(d, e->DtBeg);
  return d;
}

QDate GetOssidHdItmEnd(const TOssidHdItmParam& item) {
  QDate d = item.DtEnd;
  for (const auto& e : item.Excepts) d = std::max(d, e->DtEnd);
  return d;
}

bool IsRowInOssidHdItm(const TOssidRec& row, const TOssidHdItmParam& item) {
  if (item.Excepts.empty()) return true;
  const QDate date = RowDate(row);
  // The first exception that applies decides alone, so the order of Excepts matters. If type 2 has
  // 1 to 10 March and the item 1 to 31 March, a type 2 row of 15 March is out, while a row no
  // exception applies to is in on that day.
  for (const auto& e : item.Excepts)
    if (e->AppliesTo(row.RGNTP_CD, row.USLTP_ID, row.PRGTP_ID)) return Between(date, e->DtBeg, e->DtEnd);
  // A row already under this OSSIDHD_ID with OSSIDACCTP_ID 1 stays in the item even when its date
  // is outside.
  return Between(date, item.DtBeg, item.DtEnd) || (row.OSSIDHD_ID == item.OssidHdId && row.OSSIDACCTP_ID == 1);
}
