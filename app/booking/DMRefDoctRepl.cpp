// Deleting a doctor or a speciality with a replacement: the references are
// handed over inside the write transaction that applies the delete. Every
// statement takes its ids as bound parameters.
#include <utility>
#include <vector>

#include "AppDef.h"
#include "AppHandlers.h"
#include "DMObj.h"
#include "DTools2Msg.h"
#include "DMQry.h"
#include "DMRefDoct.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RefInUse.h"
#include "UnMedPersSet.h"
#include "VarUtils.h"
#include "WaitCursor.h"
#include "WriteScope.h"

namespace {
using TReplParams = std::vector<std::pair<const char*, QVariant>>;

// One statement on the write transaction; its error names the statement.
void replExec(TIBTransaction* tr, const QString& sql, const TReplParams& params) {
  TIBSQL s;
  s.SetTransaction(tr);
  try {
    s.SetSQL(sql);
    // Binding goes by name. A value that a statement needs in two places is passed under two names
    // (OLD1 and OLD2, S1 and S2), so each placeholder occurs once in its statement; keep to that
    // when adding a statement.
    for (const auto& [n, v] : params) s.ParamByName(QLatin1String(n)).SetAsVariant(v);
    s.ExecQuery();
    s.Close();
  } catch (const std::exception& e) {
    throw Exception(FailedSqlText(e, sql));
  }
}

// Every row of a statement read on the write transaction (so it sees the steps before it).
std::vector<std::vector<QVariant>> replRows(TIBTransaction* tr, const QString& sql, const TReplParams& params) {
  std::vector<std::vector<QVariant>> rows;
  TIBSQL s;
  s.SetTransaction(tr);
  try {
    s.SetSQL(sql);
    for (const auto& [n, v] : params) s.ParamByName(QLatin1String(n)).SetAsVariant(v);
    // The whole result is copied into memory before it is returned, so a caller may change or
    // delete rows of the same table while it loops over the list, as ReplaceDoct does with
    // DOCTSPEC.
    for (s.ExecQuery(); !s.Eof(); s.Next()) {
      std::vector<QVariant> row;
      for (int i = 0; i < s.FieldCount(); ++i) row.push_back(s.Fields(i).AsVariant());
      rows.push_back(std::move(row));
    }
    s.Close();
  } catch (const std::exception& e) {
    throw Exception(FailedSqlText(e, sql));
  }
  return rows;
}
}  // namespace

// ok tells failure from an empty answer: true with empty ids means that the speciality row is in
// no staff set, false means that the read failed and msg holds the reason. A set that holds the
// row in several items is returned once.
void TDtMdRefDoct::GetMedPersSetIdsOfDoctSpc(int doctSpcId, QList<int>& ids, QString& msg, bool& ok) {
  ok = false;
  ids.clear();
  try {
    for (const auto& r : replRows(DtMdObj->IBTrWrite(),
                                  QStringLiteral("SELECT DISTINCT MDPRSSET_ID FROM MEDPERSSETITM WHERE (DOCTSPC_ID = :ID)"),
                                  {{"ID", doctSpcId}}))
      ids << r[0].toInt();
    ok = true;
  } catch (const std::exception& e) {
    msg = ExceptionMessage(e);
  }
}

// Works on the write transaction and does not undo anything itself: when ok comes back false, the
// statements that already ran are still in the transaction, so the caller has to roll back. Both
// DOCTSPEC rows must still exist during the call, because the segment update at the end looks up
// their doctor and speciality.
void TDtMdRefDoct::ReplaceDoctSpc(int oldId, int newId, QString& msg, bool& ok) {
  TWaitCursor wait;
  ok = false;
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  try {
    QList<int> sets;
    GetMedPersSetIdsOfDoctSpc(oldId, sets, msg, ok);
    if (!ok) return;
    // The successful read has just set ok to true. It is reset so that an exception in a later
    // step is not reported as success.
    ok = false;
    for (int setId : sets) {
      // Every item of the set, whatever its institution, so no specialist drops out.
      const auto items = replRows(tr,
                                  QStringLiteral("SELECT DISTINCT DOCTSPC_ID, DOCTSPC_MAIN, PODR_ID FROM MEDPERSSETITM "
                                                 "WHERE (MDPRSSET_ID = :ID) ORDER BY DOCTSPC_MAIN DESC"),
                                  {{"ID", setId}});
      // The ids were collected before the loop and the items are read afresh in each round; a set
      // without items by then has nothing to rebuild.
      if (items.empty()) continue;
      TMedPersSet mps(FQry, DtMdObj, gPrivVar->LPUId, VarNull(), QStringLiteral("-1"), gPrivVar->DtWork, VarNull());
      // The set is rebuilt with only the old speciality row exchanged: {10 main, 11} with oldId 10
      // and newId 25 becomes {25 main, 11}. Each item keeps its department, and a NULL main flag
      // counts as not main.
      for (const auto& it : items)
        mps.AddDoctSpec(it[0].toInt() == oldId ? QVariant(newId) : it[0], VarToIntDef(it[1], 0) == 1, it[2]);
      if (!mps.FindOrInsert()) throw Exception(mps.LastError());
      const int found = mps.SetId().toInt();
      // A rebuilt set may turn out to be a different row: if set 7 is being replaced and the
      // lookup gives 12, whatever refers to 7 is moved to 12. ReplaceRefs reports through moved,
      // so a refusal is turned into an exception and ends the whole replacement.
      if (found != setId) {
        bool moved = false;
        mps.ReplaceRefs(setId, found, moved);
        if (!moved) throw Exception(mps.LastError());
      }
    }
    const TReplParams p{{"NEWID", newId}, {"OLDID", oldId}};
    replExec(tr, QStringLiteral("UPDATE CONTRACTCRADD SET DOCTSPC_ID = :NEWID WHERE DOCTSPC_ID = :OLDID"), p);
    replExec(tr, QStringLiteral("UPDATE CONTRACT SET DOCTSPC_ID = :NEWID WHERE DOCTSPC_ID = :OLDID"), p);
    replExec(tr, QStringLiteral("UPDATE PERSSLUCH SET DOCTSPC_ID_CREATE = :NEWID WHERE DOCTSPC_ID_CREATE = :OLDID"), p);
    // The old links are dropped here, not moved. ReplaceDoct therefore copies the ones the new row
    // lacks before it calls this method; a caller that needs them must do the same.
    replExec(tr, QStringLiteral("DELETE FROM DOCTPODR WHERE (DOCTSPC_ID = :OLDID)"), {{"OLDID", oldId}});
    // Segments store MDSPC_ID and not the DOCTSPEC row, so both ids are translated by subselects,
    // and only days of the old row's doctor are touched. A missing new row would write NULL. This
    // has to run while the days still belong to the old doctor, that is, before ReplaceDoctRefs.
    replExec(tr,
             QStringLiteral("UPDATE TIMESEGM SET MDSPC_ID = (SELECT D1.MDSPC_ID FROM DOCTSPEC D1 WHERE D1.DOCTSPC_ID = :NEWID) "
                            "WHERE (MDSPC_ID = (SELECT D2.MDSPC_ID FROM DOCTSPEC D2 WHERE D2.DOCTSPC_ID = :OLD1)) AND "
                            "(TMTR_ID IN (SELECT T1.TMTR_ID FROM TIMETRACK T1 WHERE T1.DOCT_ID = (SELECT D3.DOCT_ID FROM "
                            "DOCTSPEC D3 WHERE D3.DOCTSPC_ID = :OLD2)))"),
             {{"NEWID", newId}, {"OLD1", oldId}, {"OLD2", oldId}});
    ok = true;
  } catch (const std::exception& e) {
    msg = ExceptionMessage(e);
  }
}

// Rows that the new doctor already has a counterpart for are merged or removed first, and the
// general move comes last. In the reverse order the new doctor would hold both rows, and the
// conditions on OLDID would no longer find the duplicates.
void TDtMdRefDoct::ReplaceDoctRefs(int oldId, int newId, QString& msg, bool& ok) {
  ok = false;
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  try {
    const TReplParams p{{"NEWID", newId}, {"OLDID", oldId}};
    // A day of a date (and institution) the new doctor has: its segments, and
    // so their bookings, join the new doctor's day; the emptied day goes.
    const QString sameDay = QStringLiteral(
        "SELECT T2.TMTR_ID FROM TIMETRACK T2 WHERE (T2.DOCT_ID = :%1) AND (T2.TMTR_DT = T1.TMTR_DT) AND "
        "(T2.LPU_ID IS NOT DISTINCT FROM T1.LPU_ID)");
    // If the old doctor has day 10 and the new one day 20 for the same date and institution, the
    // segments of day 10 get TMTR_ID 20. The EXISTS condition keeps out days without a
    // counterpart, whose segments would otherwise be set to NULL. FIRST 1 keeps the subselect to a
    // single value if the new doctor has several such days, and two NULL institutions count as
    // equal.
    replExec(tr,
             QStringLiteral("UPDATE TIMESEGM S SET S.TMTR_ID = (SELECT FIRST 1 T2.TMTR_ID FROM TIMETRACK T1 INNER JOIN "
                            "TIMETRACK T2 ON (T2.TMTR_DT = T1.TMTR_DT) AND (T2.LPU_ID IS NOT DISTINCT FROM T1.LPU_ID) WHERE "
                            "(T1.TMTR_ID = S.TMTR_ID) AND (T2.DOCT_ID = :NEW1)) WHERE S.TMTR_ID IN (SELECT T1.TMTR_ID FROM "
                            "TIMETRACK T1 WHERE (T1.DOCT_ID = :OLDID) AND EXISTS(") +
                 sameDay.arg(QStringLiteral("NEW2")) + QStringLiteral("))"),
             {{"NEW1", newId}, {"OLDID", oldId}, {"NEW2", newId}});
    // Uses the same condition as the update above and must follow it, since before that the
    // segments still point at these days.
    replExec(tr,
             QStringLiteral("DELETE FROM TIMETRACK T1 WHERE (T1.DOCT_ID = :OLDID) AND EXISTS(") +
                 sameDay.arg(QStringLiteral("NEWID")) + QStringLiteral(")"),
             p);
    // The new doctor's own row wins: with services {5, 7} for the old doctor and {7, 9} for the
    // new one, the old row of 7 is deleted here and 5 is left for the move below.
    replExec(tr,
             QStringLiteral("DELETE FROM DOCTUSL DU1 WHERE (DU1.DOCT_ID = :OLDID) AND EXISTS(SELECT DU2.USL_ID FROM DOCTUSL "
                            "DU2 WHERE (DU2.DOCT_ID = :NEWID) AND (DU2.USL_ID = DU1.USL_ID))"),
             p);
    // Coefficients are duplicates only if service and date both match; a coefficient of the same
    // service from another date is kept and moves along.
    replExec(tr,
             QStringLiteral("DELETE FROM DOCTUSLCF DUC1 WHERE (DUC1.DOCT_ID = :OLDID) AND EXISTS(SELECT DUC2.USL_ID FROM "
                            "DOCTUSLCF DUC2 WHERE (DUC2.DOCT_ID = :NEWID) AND (DUC2.USL_ID = DUC1.USL_ID) AND "
                            "(DUC2.DOCTUSLCF_DT = DUC1.DOCTUSLCF_DT))"),
             p);
    // Every other row that names the doctor follows (its schedule days, links
    // and coefficients not merged above included).
    RefDelWithRepl(DtMdObj, QStringLiteral("DOCT"), newId, oldId);
    ok = true;
  } catch (const std::exception& e) {
    msg = ExceptionMessage(e);
  }
}

// Each speciality row of the old doctor takes one of two ways. If the new doctor has the same
// MDSPC_ID, the old row is merged into his and deleted; otherwise the row itself is given to him.
// The first failure stops the work with msg filled and leaves the rollback to the caller.
bool TDtMdRefDoct::ReplaceDoct(int oldId, int newId, QString& msg) {
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  bool ok = false;
  try {
    for (const auto& r : replRows(tr, QStringLiteral("SELECT DOCTSPC_ID, DOCT_ID, MDSPC_ID FROM DOCTSPEC WHERE (DOCT_ID = :ID)"),
                                  {{"ID", oldId}})) {
      const int oldSpc = r[0].toInt();
      const auto same = replRows(tr,
                                 QStringLiteral("SELECT DOCTSPC_ID FROM DOCTSPEC WHERE (DOCT_ID = :DOCT_ID) AND (MDSPC_ID = :MDSPC_ID)"),
                                 {{"DOCT_ID", newId}, {"MDSPC_ID", r[2]}});
      if (!same.empty()) {
        const int n = same.front()[0].toInt();
        // Must come before ReplaceDoctSpc, which deletes the old links. A link counts as present
        // when department and begin date match (two NULL dates match); the end date is not
        // compared, so the new doctor's own period stays.
        replExec(tr,
                 QStringLiteral("INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG, DOCTPODR_DT_END) SELECT :N1, "
                                "D2.PODR_ID, D2.DOCTPODR_DT_BEG, D2.DOCTPODR_DT_END FROM DOCTPODR D2 WHERE (D2.DOCTSPC_ID = :OLDID) "
                                "AND (NOT EXISTS (SELECT D3.DOCTSPC_ID FROM DOCTPODR D3 WHERE (D3.DOCTSPC_ID = :N2) AND "
                                "(D3.PODR_ID = D2.PODR_ID) AND (D3.DOCTPODR_DT_BEG IS NOT DISTINCT FROM D2.DOCTPODR_DT_BEG)))"),
                 {{"N1", n}, {"OLDID", oldSpc}, {"N2", n}});
        ReplaceDoctSpc(oldSpc, n, msg, ok);
        if (!ok) return false;
        // What the moves above left naming the speciality row follows too.
        RefDelWithRepl(DtMdObj, QStringLiteral("DOCTSPEC"), n, oldSpc);
        // Comes last, because the steps above still read the old row or move references away from
        // it.
        replExec(tr, QStringLiteral("DELETE FROM DOCTSPEC WHERE (DOCTSPC_ID = :ID)"), {{"ID", oldSpc}});
      } else {
        // The row keeps its DOCTSPC_ID, so staff sets, contracts and department links that name it
        // need no change. Only the stored descriptions of its sets are rebuilt, after this update
        // so that they are computed with the new owner.
        replExec(tr, QStringLiteral("UPDATE DOCTSPEC SET DOCT_ID = :NEWID WHERE DOCTSPC_ID = :OLDID"),
                 {{"NEWID", newId}, {"OLDID", oldSpc}});
        QList<int> sets;
        GetMedPersSetIdsOfDoctSpc(oldSpc, sets, msg, ok);
        if (!ok) return false;
        for (int setId : sets)
          replExec(tr,
                   QStringLiteral("UPDATE MEDPERSSET SET MDPRSSET_DESCR = (SELECT MDPRSSET_DESCR FROM GET_MEDPERSSET_DESCR(:S1)) "
                                  "WHERE MDPRSSET_ID = :S2"),
                   {{"S1", setId}, {"S2", setId}});
      }
    }
    // The doctor's own references move once, also for a doctor without specialities.
    ReplaceDoctRefs(oldId, newId, msg, ok);
    return ok;
  } catch (const std::exception& e) {
    msg = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdRefDoct::DeleteDoct(int lpuId, int doctId) {
  if (!LoadDoct(lpuId, doctId)) return false;
  if (IBqryDoctEdt->IsEmpty()) return false;
  // A replacement equal to the doctor himself counts as none, here and again before
  // RefDeleteAlong; the two conditions must stay the same.
  if (FReplDoctId == -1 || FReplDoctId == doctId) {
    // Days alone are enough to refuse: 3 days with 0 bookings still stop the delete. The bookings
    // are counted only for the message.
    const int days = CountById(QStringLiteral("SELECT COUNT(*) FROM TIMETRACK WHERE DOCT_ID = :ID"), doctId);
    if (days > 0) {
      const int bookings = CountById(QStringLiteral("SELECT COUNT(*) FROM PERSUSL PU INNER JOIN TIMESEGM S ON "
                                                    "(S.TMSGM_ID = PU.TMSGM_ID) INNER JOIN TIMETRACK T ON (T.TMTR_ID = "
                                                    "S.TMTR_ID) WHERE T.DOCT_ID = :ID"),
                                     doctId);
      CloseDataSets();
      ShowWarningMsg(QStringLiteral("Удаление невозможно: врач указан в расписании (дней приёма: %1, записей пациентов: "
                                    "%2). Выберите «Удалить с заменой на код:».")
                         .arg(days)
                         .arg(bookings));
      return false;
    }
    // Any other row that names the doctor, or a speciality row of his, refuses
    // the delete as well.
    const QStringList refusals = RefDeleteRefusals(DtMdObj->IBTrWrite()->InTransaction() ? DtMdObj->IBTrWrite()
                                                                                          : DtMdObj->IBTrRead(),
                                                   QStringLiteral("DOCT"), doctId);
    if (!refusals.isEmpty()) {
      CloseDataSets();
      ShowWarningMsg(refusals.join(QLatin1Char('\n')));
      return false;
    }
  }
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  FDelDoctId = doctId;
  try {
    // This only marks the cached row as deleted; the database is not touched until ApplyUpdates
    // below.
    IBqryDoctEdt->Delete();
    TWriteScope scope(tr, TWriteScope::RefuseCallers);
    // Without a replacement his specialities, services and coefficients go
    // with him (checked again on the write transaction).
    if (FReplDoctId == -1 || FReplDoctId == doctId) RefDeleteAlong(DtMdObj, QStringLiteral("DOCT"), doctId);
    // The dependent rows have to be gone before the doctor row is deleted, hence RefDeleteAlong
    // first.
    IBqryDoctEdt->ApplyUpdates();
    scope.Commit();
    // The cached delete is settled only after the database commit. If the commit throws, this line
    // is skipped and the catch block closes the sets.
    IBqryDoctEdt->CommitUpdates();
    CloseDataSets();
    return true;
  } catch (const std::exception& e) {
    // The replacement or the delete has been shown; nothing of it is kept.
    if (!dynamic_cast<const EAbort*>(&e)) AppHandleException(this, e);
    CloseDataSets();
    return false;
  }
}
