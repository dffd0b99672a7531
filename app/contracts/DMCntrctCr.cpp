// Realisation of contract items: the view of the services rendered under a
// contract, whether an annex is paid, whether an item is realised, and the
// diagnoses of the patient's last visit.
#include "DMCntrct.h"
#include "FieldAccess.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DMPersVisEdt.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "AppType.h"
#include "DTools2Msg.h"
#include "StrList.h"
#include "WriteScope.h"
#include "LookupEh.h"
#include "VarUtils.h"

// Shows what was rendered under a contract and writes new visits for items still to be realised.
// MakeCr builds the view's query without opening it, and OpenCntrctCrLst loads it for one
// contract. ExistsCntrctItmCr searches those loaded rows, so its answer concerns the contract
// opened last. IsCntrctAnnxPaid and SelectLastVisDgns instead ask the database through the read
// queries of FQry. RunCntrctCr saves the visits, then renews the sums; it does not reopen the
// view, so new rows appear there only after another OpenCntrctCrLst.
void TDtMdCntrct::MakeCr() {
  IBqryCntrctCr = new TIBQuery(this);
  TIBQuery* q = IBqryCntrctCr;
  q->SetName(QStringLiteral("IBqryCntrctCr"));
  // The outer joins keep a rendered service in the list even when its patient, service or staff
  // set finds no match. Names come from the history as of CURRENT_DATE, so an old visit shows the
  // patient's present surname.
  q->SetSQL(QStringLiteral(
      "SELECT Cr.VISMD_CD, Cr.VIS_DT, Cr.PRS_CD, Cr.CNTRCTANNX_ID, Cr.CNTRCTANNX_NMB, Cr.CNTRCTITM_PRICE, Cr.USL_ID, "
      "Cr.VISUSL_QTY, Cr.PKND_CF, Cr.VISUSL_SM_CR, Cr.MDPRSSET_ID, Prs.PRS_DT_BITH, H.PRS_SURNAME, H.PRS_NAME, "
      "H.PRS_PATRONYMIC, H.PRS_SEX, U.USL_CD_JOIN, U.USL_NAME_JOIN, U.USLGRP_CD, S.MDPRSSET_DESCR "
      "FROM GET_CNTRCT_CR(:CNTRCT_ID) Cr LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Cr.PRS_CD) "
      "LEFT OUTER JOIN GET_PERSHIST(Cr.PRS_CD, CURRENT_DATE) H ON (H.PRS_ID_OUT = Cr.PRS_CD) "
      "LEFT OUTER JOIN USL U ON (U.USL_CD = Cr.USL_ID) LEFT OUTER JOIN MEDPERSSET S ON (S.MDPRSSET_ID = Cr.MDPRSSET_ID) "
      "ORDER BY Cr.VIS_DT, U.USL_CD_JOIN, Cr.PRS_CD"));
  for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
           {"PRS_SURNAME", 40}, {"PRS_NAME", 40}, {"PRS_PATRONYMIC", 40}, {"MDPRSSET_DESCR", 1024}})
    q->AddField(QLatin1String(name), ftUnknown, size);
  q->AddField(QStringLiteral("C_PRS_DESCR"), ftString, 160, fkCalculated);
  q->OnCalcFields = [](TDataSet* ds) {
    // The six texts go in through one arg() call, which substitutes them in a single pass; chained
    // calls would also replace a "%1" occurring inside a name.
    SetCut(Fld(ds, "C_PRS_DESCR"),
           QStringLiteral("%1, %2 %3 %4, %5, %6")
               .arg(Txt(ds, "PRS_CD"), Txt(ds, "PRS_SURNAME").trimmed(), Txt(ds, "PRS_NAME").trimmed(),
                    Txt(ds, "PRS_PATRONYMIC").trimmed(), Txt(ds, "PRS_SEX").trimmed(), Txt(ds, "PRS_DT_BITH").trimmed()));
  };
  dSrcCntrctCr = new TDataSource(q);
}

bool TDtMdCntrct::OpenCntrctCrLst(int cntrctId) {
  try {
    // Closing first makes a repeated call read the rows anew. After a failure ExistsCntrctItmCr
    // finds no open view and returns false.
    IBqryCntrctCr->Close();
    IBqryCntrctCr->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(cntrctId);
    IBqryCntrctCr->Open();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// An annex is paid when any of its payments took the money (printed, or
// recorded without a register), whatever the order of its payments.
bool TDtMdCntrct::IsCntrctAnnxPaid(int annxId) {
  try {
    // Counting makes the order of payments irrelevant: result codes 5 and 0 give a count of 1,
    // hence paid. A payment whose code is still Null never matches the IN list.
    const QVariant paid = QryGetValue(FQry->IBqryRead2(),
                                      QStringLiteral("SELECT COUNT(*) FROM CONTRACTPAY WHERE (CNTRCTANNX_ID = %1) AND "
                                                     "(CNTRCTPY_RSLT_CD IN (0, -1000))")
                                          .arg(annxId),
                                      0);
    return VarToIntDef(paid, 0) > 0;
  } catch (const std::exception& e) {
    // A read error also ends in false, so to the caller it looks the same as an unpaid annex.
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdCntrct::ExistsCntrctItmCr(int annxId, int uslId) {
  TDataSet* q = IBqryCntrctCr;
  // A successful search moves the view's current row, which anything bound to dSrcCntrctCr
  // follows.
  return q->Active() && q->Locate(QStringLiteral("CNTRCTANNX_ID;USL_ID"), QVariantList{annxId, uslId});
}

bool TDtMdCntrct::SelectLastVisDgns(int prsId, QString& dsCd, const QDate& date) {
  TIBQuery* q = FQry->IBqryRead3();
  try {
    q->Close();
    // Dates are compared without time, so all visits of the last day count together. With visits
    // on 3 and 10 March and date 10 March, the diagnoses of 3 March are offered, because the
    // comparison is strict.
    q->SetSQL(QStringLiteral(
        "SELECT DISTINCT Ds.DS_CD_JOIN, Ds.DS_NAME_JOIN, Ds.DSUN_CD FROM VISITMED VisMd "
        "INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) "
        "INNER JOIN VISITDS VisDs ON (VisDs.VISUSL_ID = VisUsl.VISUSL_ID) "
        "INNER JOIN DIAGNS Ds ON (Ds.DSUN_CD = VisDs.DSUN_CD) WHERE (VisMd.PRS_CD = :PRS_CD) AND "
        "(CAST(VisMd.VIS_DT AS DATE) = (SELECT MAX(CAST(V.VIS_DT AS DATE)) FROM VISITMED V WHERE (V.PRS_CD = :PRS_CD) AND "
        "(CAST(V.VIS_DT AS DATE) < :DT))) ORDER BY 1"));
    q->ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsId);
    q->ParamByName(QStringLiteral("DT")).SetAsDate(date);
    q->Open();
    q->FieldByName(QStringLiteral("DS_CD_JOIN"))->SetDisplayLabel(QStringLiteral("Код"));
    q->FieldByName(QStringLiteral("DS_NAME_JOIN"))->SetDisplayLabel(QStringLiteral("Наименование"));
    q->FieldByName(QStringLiteral("DSUN_CD"))->SetVisible(false);
    QVariant value = dsCd.isEmpty() ? VarNull() : QVariant(dsCd);
    const bool ok = ShowLookupEh(q, value, QStringLiteral("Список диагнозов последнего посещения"), false, 0);
    q->Close();
    // OK without a value leaves dsCd as it was, yet the result is still true.
    if (ok && !VarIsClear(value) && !VarToStr(value).isEmpty()) dsCd = VarToStr(value);
    return ok;
  } catch (const std::exception& e) {
    q->Close();
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdCntrct::RunCntrctCr(int cntrctId, int prsId, const QDate& date, const TStringList& entries) {
  try {
    {
      // The inner block ends this scope before the sums open another one on the same write
      // transaction.
      TWriteScope trans(FDtMdObj->IBTrWrite());
      bool noDsConfirmed = false;
      for (int i = 0; i < entries.Count(); ++i) {
        const auto* e = dynamic_cast<const TCntrctItmUsl*>(entries.Objects(i));
        // An entry without a TCntrctItmUsl object is skipped silently.
        if (!e) continue;
        TPrmPrsVisEdt prm;
        prm.Clear();
        prm.PrsId = prsId;
        prm.OnDate = date;
        prm.VisMdId = -1;
        prm.UslId = e->UslId;
        prm.CntrctAnnxId = e->CntrctAnnxId;
        prm.MdPrsSetId = e->MdPrsSetId;
        prm.DSUnCd = e->DsCd;
        prm.SrcKind = 1;
        prm.FocusKind = prm.VisMode = prm.UslMode = prm.DSMode = 0;
        prm.IsNoDSConfirmed = noDsConfirmed;
        // Each entry gets its own visit editor. It receives the address of prm, which is declared
        // earlier and therefore outlives it.
        TDtMdPersVisEdt vis(nullptr, FDtMdObj);
        vis.SetPrm(&prm);
        if (!vis.OpenVisEdt(prm.SrcKind, prm.FocusKind, prm.VisMode, prm.UslMode, prm.DSMode, &prm))
          throw Exception(vis.LastError());
        if (!vis.SaveVis()) throw Exception(QStringLiteral("Ошибка при записи в БД!"));
        // Read back after the save, so that a confirmation about a missing diagnosis carries over
        // to the following entries.
        noDsConfirmed = prm.IsNoDSConfirmed;
        vis.CloseVisDS();
      }
      trans.Commit();
    }
    // The contract's sums follow, in a transaction of their own.
    TWriteScope sums(FDtMdObj->IBTrWrite());
    // The three procedures share one commit; if one fails, the exception skips it for all of them.
    for (const char* proc : {"UPD_CONTRACT_SM_CR", "UPD_CONTRACT_SM_DB", "UPD_CONTRACT_SM_CR_ADD"})
      if (!FDtMdObj->ExecSql(QStringLiteral("EXECUTE PROCEDURE %1(%2)").arg(QLatin1String(proc)).arg(cntrctId)))
        throw Exception(FDtMdObj->LastErrMsg());
    sums.Commit();
    ShowInfoMsg(QStringLiteral("Записи об услугах успешно добавлены в БД"));
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}
