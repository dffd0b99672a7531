// The delete of a department: with a replacement every reference to it is
// re-pointed to the replacement first; without one only a department that
// nothing refers to goes, together with its own detail rows. Replacement and
// delete run in one write transaction; a failure leaves everything as it was.
#include "DMRefPodr.h"

#include <QApplication>
#include <array>
#include <memory>

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMRef.h"
#include "DataSet.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PrmDelWithRepl.h"
#include "RefInUse.h"
#include "StrList.h"
#include "WaitCursor.h"
#include "WriteScope.h"

namespace {
// The department's own detail rows, moved one row at a time before every
// other reference follows (REF_DEL_WITH_REPL); run with the department
// itself as replacement they drop its rows.
bool (TDtMdRefPodr::*const cPodrMoves[])(int, int) = {
    &TDtMdRefPodr::MoveMedHlpTpVar,
    &TDtMdRefPodr::MovePrsCrd,
    &TDtMdRefPodr::MovePodrPrfMed,
    &TDtMdRefPodr::MovePodrPrfBed,
};
}  // namespace

bool TDtMdRefPodr::DeleteWithRepl(TDataSet* dataSet) {
  DelId = ReplId = dataSet->FieldByName(QStringLiteral("PODR_ID"))->AsInteger();
  TStringList list(true);
  // The candidates are the departments of the institution the window shows.
  if (!AppProcObj->FillPodrReplLst(LPUId, list, Qry->IBqryRead1(), true)) return true;
  {
    auto dlg = std::make_unique<TfrmPrmDelWithRepl>();
    dlg->SetMsgText(QStringLiteral("Удалить запись с Код: %1 ?").arg(dataSet->FieldByName(QStringLiteral("PODR_CD_JOIN"))->AsString()));
    dlg->SetReplLst(&list);
    if (dlg->exec() != QDialog::Accepted) return true;
    if (dlg->DelWithReplace) {
      const int repl = VarToIntDef(dlg->ReplValue, -1);
      if (repl == -1) {
        ShowErrorMsg(QStringLiteral("Код замены не указан"));
        return true;
      }
      if (repl == DelId) {
        ShowInfoMsg(QStringLiteral("Код замены не может быть равен удаляемому."));
        return true;
      }
      ReplId = repl;
    } else {
      QString inUse;
      if (!AppProcObj->CheckRecInUse(32, DelId, inUse)) inUse = OtherReference(DelId);
      if (!inUse.isEmpty()) {
        ShowInfoMsg(inUse);
        return true;
      }
    }
  }
  TWaitCursor wait;
  try {
    TWriteScope trans(DtMdObj->IBTrWrite());
    if (!ReplacePodrRefs(DelId, ReplId)) throw Exception(LastError);
    Exec(QStringLiteral("DELETE FROM PODR WHERE PODR_ID = :PODR_ID"), {{"PODR_ID", DelId}});
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    return false;
  }
}

QString TDtMdRefPodr::OtherReference(int podrId) { return RefInUse(DtMdObj, QStringLiteral("PODR"), podrId); }

bool TDtMdRefPodr::ReplacePodrRefs(int oldId, int newId) {
  try {
    // A child on the replacement's own chain of parents takes the deleted
    // department's parent, so that no department comes under itself.
    QVariant onChain = VarNull();
    if (oldId != newId)
      onChain = First(QStringLiteral("SELECT PODR_ID FROM PODR WHERE (PODR_ID_PAR = :OLD_ID) AND PODR_ID IN "
                                     "(SELECT PODR_ID FROM GET_PODR_PARENT(:NEW_ID))"),
                      {{"OLD_ID", oldId}, {"NEW_ID", newId}});
    for (auto move : cPodrMoves)
      if (!(this->*move)(oldId, newId)) return false;
    if (oldId != newId) {
      if (!VarIsClear(onChain))
        Exec(QStringLiteral("UPDATE PODR SET PODR_ID_PAR = (SELECT P.PODR_ID_PAR FROM PODR P WHERE P.PODR_ID = :OLD_ID) "
                            "WHERE (PODR_ID = :PODR_ID)"),
             {{"OLD_ID", oldId}, {"PODR_ID", onChain}});
      RefDelWithRepl(DtMdObj, QStringLiteral("PODR"), newId, oldId);
    }
    // The moved children take their joined texts and levels below the replacement.
    if (oldId != newId)
      Exec(QStringLiteral("EXECUTE PROCEDURE UPD_PODR_DESCR(:PODR_ID)"),
           {{"PODR_ID", VarIsClear(onChain) ? QVariant(newId) : onChain}});
    return true;
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdRefPodr::MoveMedHlpTpVar(int oldId, int newId) {
  try {
    std::vector<std::array<QVariant, 3>> vars;
    TIBSQL* q = DtMdObj->RunShared(
        QStringLiteral("SELECT USLGRP_ID, MDHLPTP_ID, MDHLPTPV_ID FROM MEDHLPTPVAR WHERE PODR_ID = :PODR_ID"),
        {{"PODR_ID", oldId}}, true);
    for (; !q->Eof(); q->Next()) vars.push_back({q->Fields(0).AsVariant(), q->Fields(1).AsVariant(), q->Fields(2).AsVariant()});
    q->Close();
    for (const auto& [group, type, id] : vars) {
      const QVariant same = First(QStringLiteral("SELECT MDHLPTPV_ID FROM MEDHLPTPVAR WHERE (PODR_ID = :PODR_ID) AND "
                                                 "(USLGRP_ID IS NOT DISTINCT FROM :GRP) AND (MDHLPTP_ID IS NOT DISTINCT FROM :TP)"),
                                  {{"PODR_ID", newId}, {"GRP", group}, {"TP", type}});
      if (VarIsClear(same)) {
        Exec(QStringLiteral("UPDATE MEDHLPTPVAR SET PODR_ID = :PODR_ID WHERE (MDHLPTPV_ID = :ID)"), {{"PODR_ID", newId}, {"ID", id}});
        continue;
      }
      for (const char* table : {"MEDHLPTPMDSPC", "MEDHLPTPUSL", "MEDHLPTPVAR"})
        Exec(QStringLiteral("DELETE FROM %1 WHERE (MDHLPTPV_ID = :ID)").arg(QLatin1String(table)), {{"ID", id}});
    }
    return true;
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    return false;
  }
}

// Set-based: the cards that clash with a card of the replacement (same
// number or same patient, with the same suffix) are deleted, then those that
// clash with an earlier card of their own department, and the rest moved.
bool TDtMdRefPodr::MovePrsCrd(int oldId, int newId) {
  // A patient's cards are found through the patient's index ("+ 0" keeps the
  // department's index, which would read the whole department, out of it).
  static const char* const cClashes[] = {
      "(N.PODR_ID = :NEW_ID) AND (N.PRSCRD_NMB IS NOT DISTINCT FROM O.PRSCRD_NMB)",
      "(N.PODR_ID + 0 = :NEW_ID) AND (N.PRS_CD = O.PRS_CD)",
      "(N.PODR_ID = :OLD_ID) AND (N.PRSCRD_NMB IS NOT DISTINCT FROM O.PRSCRD_NMB) AND (N.RDB$DB_KEY < O.RDB$DB_KEY)",
      "(N.PODR_ID + 0 = :OLD_ID) AND (N.PRS_CD = O.PRS_CD) AND (N.RDB$DB_KEY < O.RDB$DB_KEY)",
  };
  QString last;
  try {
    if (oldId != newId)
      for (const char* clash : cClashes) {
        last = QStringLiteral("DELETE FROM PERSCRD O WHERE (O.PODR_ID = :OLD_ID) AND EXISTS (SELECT 1 FROM PERSCRD N "
                              "WHERE %1 AND (N.PRSCRD_SUFF_CD IS NOT DISTINCT FROM O.PRSCRD_SUFF_CD))")
                   .arg(QLatin1String(clash));
        std::vector<std::pair<QString, QVariant>> params{{"OLD_ID", oldId}};
        if (QByteArray(clash).contains(":NEW_ID")) params.push_back({"NEW_ID", newId});
        Exec(last, params);
      }
    // Moving onto itself every card clashes with itself: the department's cards go.
    last = oldId == newId ? QStringLiteral("DELETE FROM PERSCRD WHERE (PODR_ID = :OLD_ID)")
                          : QStringLiteral("UPDATE PERSCRD SET PODR_ID = :NEW_ID WHERE (PODR_ID = :OLD_ID)");
    std::vector<std::pair<QString, QVariant>> params{{"OLD_ID", oldId}};
    if (oldId != newId) params.push_back({"NEW_ID", newId});
    Exec(last, params);
    return true;
  } catch (const std::exception& e) {
    LastError = QStringLiteral("%1 (%2)").arg(ExceptionMessage(e), last);
    return false;
  }
}

namespace {
// Moves the profile rows (of one column) of a department to another; a
// profile the other already has is deleted.
bool MoveProfiles(TDtMdRefPodr* dm, const QString& table, const QString& column, int oldId, int newId) {
  QString last;
  try {
    std::vector<QVariant> ids;
    TIBSQL* q = dm->DtMdObj->RunShared(last = QStringLiteral("SELECT %1 FROM %2 WHERE PODR_ID = :PODR_ID").arg(column, table),
                                       {{"PODR_ID", oldId}}, true);
    for (; !q->Eof(); q->Next()) ids.push_back(q->Fields(0).AsVariant());
    q->Close();
    for (const QVariant& id : ids) {
      q = dm->DtMdObj->RunShared(last = QStringLiteral("SELECT PODR_ID FROM %1 WHERE (PODR_ID = :PODR_ID) AND (%2 = :ID)").arg(table, column),
                                 {{"PODR_ID", newId}, {"ID", id}}, true);
      const bool has = !q->Eof();
      q->Close();
      last = has ? QStringLiteral("DELETE FROM %1 WHERE (PODR_ID = :OLD_ID) AND (%2 = :ID)").arg(table, column)
                 : QStringLiteral("UPDATE %1 SET PODR_ID = :NEW_ID WHERE (PODR_ID = :OLD_ID) AND (%2 = :ID)").arg(table, column);
      std::vector<std::pair<QString, QVariant>> params{{"OLD_ID", oldId}, {"ID", id}};
      if (!has) params.push_back({"NEW_ID", newId});
      dm->DtMdObj->RunShared(last, params, true)->Close();
    }
    return true;
  } catch (const std::exception& e) {
    dm->LastError = QStringLiteral("%1 (%2)").arg(ExceptionMessage(e), last);
    return false;
  }
}
}  // namespace

bool TDtMdRefPodr::MovePodrPrfMed(int oldId, int newId) {
  return MoveProfiles(this, QStringLiteral("PODRPRFMED"), QStringLiteral("PRFMD_ID"), oldId, newId);
}

bool TDtMdRefPodr::MovePodrPrfBed(int oldId, int newId) {
  return MoveProfiles(this, QStringLiteral("PODRPRFBED"), QStringLiteral("PRFBD_ID"), oldId, newId);
}
