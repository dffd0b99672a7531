/*
 * Reads and changes the child rows that hang on a record through EPMR_ID_PAR. The lists and the
 * deletion work from the ids passed in, while AddChild and UpdateChild also read the parent held
 * in FEPMR, so SetEPMR must come before them. Both fill a temporary TEPMR and let a TEPMRMap load
 * and save it. Database exceptions caught here become a message text and a false result.
 */
#include "DMEPMREdt.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnEPMR.h"
#include "UnEPMRMap.h"
#include "UnEPMRTp.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WriteScope.h"

TDtMdEPMREdt::TDtMdEPMREdt(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), FDtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdEPMREdt"));
}

bool TDtMdEPMREdt::OpenChildren(int epmrId, QString& message) {
  message.clear();
  Children.clear();
  try {
    TIBSQL* q = FDtMdObj->RunShared(
        QStringLiteral("SELECT E.EPMR_ID, E.EPMRTP_ID, E.EPMR_DTTM_BEG, E.EPMR_DTTM_END, T.EPMRTP_NAME, G.EPMRTPGRP_NAME, "
                       "M.MDPRSSET_DESCR FROM EPMR E LEFT JOIN EPMRTP T ON T.EPMRTP_ID = E.EPMRTP_ID LEFT JOIN EPMRTPGRP G ON "
                       "G.EPMRTPGRP_ID = T.EPMRTPGRP_ID LEFT JOIN MEDPERSSET M ON M.MDPRSSET_ID = E.MDPRSSET_ID "
                       "WHERE E.EPMR_ID_PAR = :EPMR_ID ORDER BY E.EPMR_DTTM_BEG, E.EPMR_ID"),
        {{"EPMR_ID", epmrId}}, false);
    for (; !q->Eof(); q->Next()) {
      TEPMRChildRow row;
      row.EPMRId = q->Fields(0).AsInteger();
      // A child without a template gets -1, and an open end stays a null variant, so a caller can
      // tell it from a date.
      row.EPMRTpId = q->Fields(1).IsNull() ? -1 : q->Fields(1).AsInteger();
      row.DtTmBeg = q->Fields(2).AsVariant().toDateTime();
      row.DtTmEnd = q->Fields(3).IsNull() ? VarNull() : q->Fields(3).AsVariant();
      row.TpName = q->Fields(4).AsString();
      row.TpGrpName = q->Fields(5).AsString();
      row.MdPrsSetDescr = q->Fields(6).AsString();
      Children.push_back(row);
    }
    q->Close();
    return true;
  } catch (const std::exception& e) {
    message = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdEPMREdt::GetChildItmIds(int childId, QString& ids, QString& message) {
  ids.clear();
  message.clear();
  try {
    QStringList list;
    TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT EPMRTPITM_ID FROM EPMRINDVAL WHERE EPMR_ID = :ID ORDER BY EPMRTPITM_ID"),
                                    {{"ID", childId}}, false);
    for (; !q->Eof(); q->Next()) list << QString::number(q->Fields(0).AsInteger());
    q->Close();
    ids = list.join(QLatin1Char(','));
    return true;
  } catch (const std::exception& e) {
    message = ExceptionMessage(e);
    return false;
  }
}

// The child takes its parent id, patient and user from FEPMR. The order is fixed: template and
// item set first, then LoadEPMR builds the items from them, then Save writes. childId stays -1
// unless Save succeeded.
bool TDtMdEPMREdt::AddChild(int tpId, const QString& itmIds, int& childId, QString& message) {
  message.clear();
  childId = -1;
  TEPMR child;
  child.EPMRTpId = tpId;
  child.EPMRIdPar = FEPMR->Id;
  child.Person = FEPMR->Person;
  child.UserId = FEPMR->UserId;
  // An empty list is passed on as "-1", so the map does not get an empty id set.
  child.EPMRTpItmIdSet = itmIds.isEmpty() ? QStringLiteral("-1") : itmIds;
  TEPMRMap map(FDtMdObj, &child);
  map.LoadTpFixFields();
  if (!map.LoadEPMR(message)) return false;
  int id = -1;
  if (!map.Save(id)) return false;
  childId = id;
  return true;
}

// The template id is read from the stored row, not taken from the caller. After LoadEPMR the
// number, text, chosen values and file of every loaded item are blanked, so that Save stores the
// new item list without earlier results.
bool TDtMdEPMREdt::UpdateChild(int childId, const QString& itmIds, QString& message) {
  message.clear();
  TEPMR child;
  child.Id = childId;
  child.Person = FEPMR->Person;
  try {
    TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT EPMRTP_ID FROM EPMR WHERE EPMR_ID = :ID"), {{"ID", childId}}, false);
    if (!q->Eof()) child.EPMRTpId = q->Fields(0).AsInteger();
    q->Close();
  } catch (const std::exception& e) {
    message = ExceptionMessage(e);
    return false;
  }
  child.EPMRTpItmIdSet = itmIds.isEmpty() ? QStringLiteral("-1") : itmIds;
  TEPMRMap map(FDtMdObj, &child);
  map.LoadTpFixFields();
  if (!map.LoadEPMR(message)) return false;
  for (TEPMRTpItm* itm : child.Itms) {
    itm->SetValNum(0);
    itm->SetValTxt(QString());
    itm->ValLst()->Clear();
    itm->ClearFile();
  }
  int id = childId;
  return map.Save(id);
}

bool TDtMdEPMREdt::DeleteChild(int childId, QString& message) {
  message.clear();
  try {
    TWriteScope scope(FDtMdObj->IBTrWrite());
    const auto exec = [this](const QString& sql, int id) { FDtMdObj->RunShared(sql, {{"ID", id}}, true)->Close(); };
    // Bookings and diagnoses let go of the child before its row is deleted. Commit is reached only
    // after all three statements succeeded.
    exec(QStringLiteral("UPDATE PERSUSL SET EPMR_ID = NULL WHERE EPMR_ID = :ID"), childId);
    exec(QStringLiteral("DELETE FROM VISITDS WHERE EPMR_ID = :ID"), childId);
    // Values, chosen values, fixed fields and indicators go with the row.
    exec(QStringLiteral("DELETE FROM EPMR WHERE EPMR_ID = :ID AND EPMR_ID_PAR IS NOT NULL"), childId);
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    message = ExceptionMessage(e);
    return false;
  }
}
