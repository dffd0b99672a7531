/*
 * Removes one template item after two reads: child items stop the work outright, and record values
 * that use the item only lead to a question. The write transaction starts only after both reads
 * have finished and their result set is closed, so nothing is open for writing while the user
 * decides. Failures while reading are shown here, while those in the delete are left to
 * RunInWriteTrans.
 */
#include "DMEPMRTpItmEdt.h"

#include <QStringList>

#include "AppProc.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PlugInPrm.h"

TDtMdEPMRTpItmEdt::TDtMdEPMRTpItmEdt(QObject* owner, TDtMdObj* dtMdObj, TEPMCPrm* prm)
    : QObject(owner), DtMdObj(dtMdObj), Prm(prm) {
  setObjectName(QStringLiteral("DtMdEPMRTpItmEdt"));
  Qry = new TDtMdQry(this, DtMdObj);
}

bool TDtMdEPMRTpItmEdt::DeleteItem() {
  const int id = Prm->EPMRPrmId;
  try {
    TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT FIRST 1 1 FROM EPMRTPITM WHERE EPMRTPITM_ID_PAR = :ID"),
                                   {{"ID", id}}, false);
    // The answer is kept in a flag because q is closed here and then reused for the next query.
    const bool children = !q->Eof();
    q->Close();
    if (children) {
      ShowExceptionMsg(this, nullptr,
                       QStringLiteral("Для удаляемой записи существуют подчиненные записи! Сначала удалите подчиненные записи."));
      return false;
    }
    QStringList lines;
    q = DtMdObj->RunShared(QStringLiteral("SELECT DISTINCT E.PRS_ID, E.EPMR_ID FROM EPMRINDVAL V INNER JOIN EPMR E ON "
                                          "(E.EPMR_ID = V.EPMR_ID) WHERE V.EPMRTPITM_ID = :ID ORDER BY E.PRS_ID, E.EPMR_ID"),
                           {{"ID", id}}, false);
    // Both arguments are filled in one pass, so a percent sign inside a value is not taken for a
    // placeholder.
    for (; !q->Eof(); q->Next())
      lines << QStringLiteral("Пациент: %1, ЭПМЗ: %2").arg(q->Fields(0).AsString(), q->Fields(1).AsString());
    q->Close();
    if (!lines.isEmpty()) {
      const QString list = lines.join(QChar(13));
      if (!AskYesNo(QStringLiteral("Для удаляемой записи существуют данные в ЭПМЗ:%1(%2)!%1Все равно удалить?").arg(QChar(13), list))) {
        ShowExceptionMsg(this, nullptr, QStringLiteral("Для удаляемой записи существуют данные в ЭПМЗ:%1(%2)!").arg(QChar(13), list));
        return false;
      }
    }
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, QString());
    return false;
  }
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  return RunInWriteTrans(tr, this, [this, tr, id] {
    if (!tr->InTransaction()) tr->StartTransaction();
    // The item's own row goes last, once the rows that carry its key are gone.
    for (const char* sql : {"DELETE FROM EPMRINDVALSET WHERE EPMRTPITM_ID = :ID", "DELETE FROM EPMRINDVAL WHERE EPMRTPITM_ID = :ID",
                            "DELETE FROM EPMRTPITM WHERE EPMRTPITM_ID = :ID"})
      DtMdObj->RunShared(QString::fromUtf8(sql), {{"ID", id}}, true)->Close();
    return true;
  });
}

bool DeleteEPMRTpItm(TEPMCPrm* prm, TDtMdObj* dtMdObj) {
  // The module lives on the stack without an owner, so it ends with this call and no parent
  // deletes it.
  TDtMdEPMRTpItmEdt dm(nullptr, dtMdObj, prm);
  return dm.DeleteItem();
}
