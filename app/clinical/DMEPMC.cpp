/*
 * Reads and changes a patient's medical records in the EPMR table. The list comes from one
 * reusable query on the read transaction, while deleting, binding and unbinding each open their
 * own TWriteScope on the write transaction and commit as the last step. Those methods catch
 * exceptions, hand them to AppHandleException and answer nullptr or false. The cost calculation
 * takes the ordered examinations from AppProcObj and prices them one by one.
 */
#include "DMEPMC.h"

#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "IBSQL.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {
// Gives the first column of the first row, or Null when there is no row or the column is Null. The
// last argument follows the state of the write transaction, so a lookup made in the middle of a
// write scope runs with the same flag as the writes around it.
QVariant epmcValue(TDtMdObj* db, const QString& sql, const TSqlParams& params) {
  TIBSQL* q = db->RunShared(sql, params, db->IBTrWrite()->InTransaction());
  QVariant v = VarNull();
  if (!q->Eof() && !q->Fields(0).IsNull()) v = q->Fields(0).AsVariant();
  q->Close();
  return v;
}
}  // namespace

TDtMdEPMC::TDtMdEPMC(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner),
      DtMdObj(dtMdObj),
      Qry(new TDtMdQry(this, dtMdObj)),
      AppProcObj(new TAppProcObj(dtMdObj)),
      Person(new TPerson(dtMdObj)),
      IBqryEPMC(new TIBQuery(this)) {
  setObjectName(QStringLiteral("DtMdEPMC"));
  IBqryEPMC->SetName(QStringLiteral("IBqryEPMC"));
  IBqryEPMC->SetDatabase(dtMdObj->Database());
  IBqryEPMC->SetTransaction(dtMdObj->IBTrRead());
}

TDtMdEPMC::~TDtMdEPMC() {
  // These two are created without a QObject owner, unlike Qry and IBqryEPMC, so they have to be
  // deleted by hand.
  delete AppProcObj;
  delete Person;
}

// The same query object is returned on each call and stays owned by this module, so a new call
// closes and replaces the list an earlier caller may still be showing.
TIBQuery* TDtMdEPMC::OpenEPMC(int prsId, int grpId) {
  try {
    IBqryEPMC->Close();
    // The condition DSTP_CD = 1 sits in the join and not in WHERE, so a record without such a
    // VISITDS row still appears. The record's file is not fetched, just a 0 or 1 telling whether
    // there is one.
    IBqryEPMC->SetSQL(
        QStringLiteral(
            "SELECT E.EPMR_ID, E.EPMRTP_ID, E.EPMR_DTTM_BEG, E.EPMR_DTTM_END, E.MDPRSSET_ID, E.USER_ID, E.VISMD_ID, E.PRSCS_ID, "
            "ETp.EPMRTP_NAME, ETp.EPMRTP_DT_BEG, ETpGrp.EPMRTPGRP_NAME, MdPrsSet.MDPRSSET_DESCR, MdPrsSetDir.MDPRSSET_ID AS "
            "MDPRSSET_ID_DIR, MdPrsSetDir.MDPRSSET_DESCR AS MDPRSSET_DESCR_DIR, VisDS.DSUN_CD, CAST(CASE WHEN (E.EPMR_FILE IS "
            "NULL) THEN 0 ELSE 1 END AS SMALLINT) AS C_EPMR_BLOB_EXISTS FROM EPMR E LEFT OUTER JOIN EPMRTP ETp ON "
            "(ETp.EPMRTP_ID = E.EPMRTP_ID) LEFT OUTER JOIN EPMRTPGRP ETpGrp ON (ETpGrp.EPMRTPGRP_ID = ETp.EPMRTPGRP_ID) LEFT "
            "OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = E.MDPRSSET_ID) LEFT OUTER JOIN EPMR EDir ON "
            "(EDir.EPMR_ID = E.EPMR_ID_PAR) LEFT OUTER JOIN MEDPERSSET MdPrsSetDir ON (MdPrsSetDir.MDPRSSET_ID = "
            "EDir.MDPRSSET_ID) LEFT OUTER JOIN VISITDS VisDS ON (VisDS.EPMR_ID = E.EPMR_ID) AND (VisDS.DSTP_CD = 1) WHERE "
            "(E.PRS_ID = :PRS_ID)%1 ORDER BY E.EPMR_DTTM_BEG")
            .arg(grpId == -1 ? QString() : QStringLiteral(" AND (ETpGrp.EPMRTPGRP_ID = :GRP_ID)")));
    IBqryEPMC->ParamByName(QStringLiteral("PRS_ID")).SetAsInteger(prsId);
    // GRP_ID is in the text only when a group was asked for, so it must be set under the same test
    // that added it.
    if (grpId != -1) IBqryEPMC->ParamByName(QStringLiteral("GRP_ID")).SetAsInteger(grpId);
    IBqryEPMC->Open();
    for (const char* f : {"EPMR_DTTM_BEG", "EPMR_DTTM_END"})
      if (TField* fld = IBqryEPMC->FindField(QLatin1String(f))) fld->SetDisplayFormat(QStringLiteral("dd.MM.yyyy hh:mm"));
    return IBqryEPMC;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return nullptr;
  }
}

bool TDtMdEPMC::DelEPMR(int epmrId) {
  try {
    // The rows that refer to the record go first and the EPMR row last, all in one transaction.
    // VISITDS rows with VISUSL_ID filled are left out of the delete.
    TWriteScope scope(DtMdObj->IBTrWrite());
    // The booking stays, without its link to the record that goes.
    for (const char* sql : {"UPDATE PERSUSL SET EPMR_ID = NULL WHERE EPMR_ID = :ID",
                            "DELETE FROM EPMRINDVAL WHERE (EPMR_ID = :ID)", "DELETE FROM EPMRINDVALSET WHERE (EPMR_ID = :ID)",
                            "DELETE FROM EPMRFIXFIELD WHERE (EPMR_ID = :ID)",
                            "DELETE FROM VISITDS WHERE (EPMR_ID = :ID) AND (VISUSL_ID IS NULL)",
                            "DELETE FROM EPMR WHERE (EPMR_ID = :ID)"})
      DtMdObj->RunShared(QLatin1String(sql), {{"ID", epmrId}}, true)->Close();
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

bool TDtMdEPMC::LinkEPMRToVisMd(int epmrId, int visMdCd) {
  try {
    TWriteScope scope(DtMdObj->IBTrWrite());
    // Written only while no other record holds the visit: check and write are one statement.
    TIBSQL* q = DtMdObj->RunShared(QStringLiteral("UPDATE EPMR SET VISMD_ID = :VIS WHERE (EPMR_ID = :ID) AND NOT EXISTS "
                                                  "(SELECT 1 FROM EPMR O WHERE (O.VISMD_ID = :VIS) AND (O.EPMR_ID <> :ID))"),
                                   {{"VIS", visMdCd}, {"ID", epmrId}}, true);
    // The count is read before the statement is closed: 0 means the guarded UPDATE wrote nothing.
    const int rows = q->RowsAffected();
    q->Close();
    if (rows == 0) {
      // Looked up before the rollback, while the write transaction is still open, and used for the
      // message alone.
      const QVariant other = epmcValue(DtMdObj, QStringLiteral("SELECT FIRST 1 EPMR_ID FROM EPMR WHERE (VISMD_ID = :VIS)"),
                                       {{"VIS", visMdCd}});
      scope.Rollback();
      ShowInfoMsg(QStringLiteral("Выбранное посещение уже используется в ЭПМЗ: %1!").arg(VarToStr(other)));
      return false;
    }
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

// Clears VISMD_ID and PRSCS_ID together, so the caller need not know which of them was filled.
bool TDtMdEPMC::UnLinkEPMRFromUsl(int epmrId) {
  try {
    TWriteScope scope(DtMdObj->IBTrWrite());
    DtMdObj->RunShared(QStringLiteral("UPDATE EPMR SET VISMD_ID = NULL, PRSCS_ID = NULL WHERE (EPMR_ID = :ID)"),
                       {{"ID", epmrId}}, true)
        ->Close();
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

// On false the lines stay empty and errMsg is what FillEPMRChildUslLst left there. On true the
// lines end with a blank one and the total, even when no examination was ordered (0.00).
bool TDtMdEPMC::CalcEPMRStdSum(int epmrId, QStringList& lines, QString& errMsg, const QDate& date) {
  lines.clear();
  errMsg.clear();
  TStringList list(true);
  if (!AppProcObj->FillEPMRChildUslLst(epmrId, list, errMsg)) return false;
  double sum = 0;
  for (int i = 0; i < list.Count(); ++i) {
    const int uslCd = static_cast<TObjVar*>(list.Objects(i))->Value.toInt();
    // Declared inside the loop so that a price found for one examination cannot carry over to the
    // next.
    QVariant price;
    GetUslPriceByTpp(Qry->IBqryRead1(), uslCd, gGlbVar ? QVariant(gGlbVar->TppCdPay) : VarNull(), price,
                     gGlbVar ? gGlbVar->LpuId : -1, VarNull(), date);
    // An examination without a price is listed by its name and adds nothing to the sum: 100.5, no
    // price and 250 give a total of 350.50.
    if (!VarIsClear(price)) {
      lines << QStringLiteral("%1; Цена = %2 руб.").arg(list.Strings(i)).arg(price.toDouble(), 0, 'f', 2);
      sum += price.toDouble();
    } else {
      lines << list.Strings(i);
    }
  }
  lines << QString() << QStringLiteral("Итого: %1 руб.").arg(sum, 0, 'f', 2);
  return true;
}

void TDtMdEPMC::GetVisMdDescr(int visMdCd, QString& text) {
  text.clear();
  try {
    TIBSQL* q = DtMdObj->RunShared(
        QStringLiteral("SELECT CAST(VisMd.VIS_DT AS DATE) AS VIS_DT, MdSpc.MDSPC_CD_V021, Dct.DOCT_CD, Dct.DOCT_SURNAME, "
                       "Dct.DOCT_NAME, Dct.DOCT_PATRONYMIC FROM VISITMED VisMd INNER JOIN MEDPERSSETITM MdPrsSetItm ON "
                       "(MdPrsSetItm.MDPRSSET_ID = VisMd.MDPRSSET_ID) AND (MdPrsSetItm.DOCTSPC_MAIN = 1) INNER JOIN DOCTSPEC "
                       "DoctSpc ON (DoctSpc.DOCTSPC_ID = MdPrsSetItm.DOCTSPC_ID) INNER JOIN DOCT Dct ON (Dct.DOCT_ID = "
                       "DoctSpc.DOCT_ID) INNER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = DoctSpc.MDSPC_ID) WHERE "
                       "(VisMd.VISMD_CD = :VIS)"),
        {{"VIS", visMdCd}}, false);
    // The inner joins demand a main doctor (DOCTSPC_MAIN = 1) with a speciality, so a visit
    // lacking one leaves the text empty, just like an unknown visit. The five texts go into a
    // single arg call, so a percent sign inside a name is not taken for a placeholder.
    if (!q->Eof())
      text = QStringLiteral("АПП (Дата: %1, Спец: %2, Врач: %3, %4 %5 %6)")
                 .arg(q->Fields(0).AsVariant().toDate().toString(QStringLiteral("dd.MM.yyyy")))
                 .arg(q->Fields(1).AsString(), q->Fields(2).AsString(), q->Fields(3).AsString(), q->Fields(4).AsString(),
                      q->Fields(5).AsString());
    q->Close();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

void TDtMdEPMC::GetPrsCsDescr(int, QString& text) { text.clear(); }
