/*
 * Fills three report tables about patients' payments by a common route: BuildDataSet calls Prepare
 * to define the columns, runs SQL through certifPayOpenOrRaise, appends rows to clDSSel and hands
 * it over through SelReady. Prepare reports trouble by false and ErrMsg, which BuildDataSet turns
 * into an exception, so one catch block handles setup, query and row errors alike. The certificate
 * contents also need CertifPay loaded first, and the guarantee programme list runs a second query
 * for each row it reads.
 */
#include "RepPersCertifPay.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMQry.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "Indic.h"
#include "PlugInPrm.h"
#include "UnPersCertifPay.h"
#include "UnPersCertifPayItm.h"
#include "VarUtils.h"

namespace {
// The main statement opened on the query; its "Error: %s, SQL: %s" raised.
TIBQuery& certifPayOpenOrRaise(TIBQuery* q, const QString& sql) {
  // QryOpenSql reports failure by its result and errMsg; raising here lets callers use the
  // returned reference, which is the query passed in, without a check.
  QString errMsg;
  if (!QryOpenSql(q, sql, errMsg)) throw Exception(errMsg);
  return *q;
}

QString certifPayPeriod(const QDate& beg, const QDate& end) { return QStringLiteral("%1 - %2").arg(DateToStr(beg), DateToStr(end)); }

// "id, surname name, patronymic, sex, birth date" of the columns with the prefix.
QString certifPayPrsDescr(TIBQuery& q, const QString& idField, const QString& prefix) {
  // The prefix picks one of two people in the same row: empty for PRS_ID, PAR_ for PRS_ID_PAR. The
  // id column is named separately because its two names don't follow that prefix.
  const auto text = [&](const char* name) { return q.FieldByName(prefix + QLatin1String(name))->AsString(); };
  const QVariant birth = q.FieldByName(prefix + QStringLiteral("PRS_DT_BITH"))->Value();
  // The number is put in first and the five texts in one call, so a percent sign followed by a
  // digit in a name isn't taken for a placeholder. A missing birth date leaves the last part
  // empty. The cut at 160 matches the size of PRS_DESCR and PRS_PAR_DESCR.
  return QStringLiteral("%1, %2 %3, %4, %5, %6")
      .arg(q.FieldByName(idField)->AsInteger())
      .arg(text("PRS_SURNAME"), text("PRS_NAME"), text("PRS_PATRONYMIC"), text("PRS_SEX"),
           VarIsNull(birth) || !birth.isValid() ? QString() : DateToStr(birth.toDate()))
      .left(160);
}
}  // namespace

// ---------------------------------------------------------------- the list

TRepPersCertifPayLst::TRepPersCertifPayLst(TDtMdObj* dtMdObj, const TReportPrm* prm)
    : TRepBase(prm->RepFileName.Get(), dtMdObj),
      DtBeg(PrmToDate(prm->DtBeg)),
      DtEnd(PrmToDate(prm->DtEnd)),
      LPUId(prm->LPUId) {}

// Clears the old error before defining the columns, so ErrMsg belongs to this attempt. A standard
// exception isn't passed on; the caller has to test the result.
bool TRepPersCertifPayLst::Prepare() {
  try {
    ErrMsg.clear();
    DefineSel([](TClientDataSet& ds) {
      ds.FieldDefs.Add("PRSCRTFP_DT", ftDate);
      ds.FieldDefs.Add("PRSCRTFP_NMB", ftInteger);
      ds.FieldDefs.Add("PRSCRTFP_CORR", ftSmallint);
      ds.FieldDefs.Add("PRSCRTFP_YEAR_REP", ftSmallint);
      ds.FieldDefs.Add("PRS_DESCR", ftString, 160);
      ds.FieldDefs.Add("PRS_PAR_DESCR", ftString, 160);
      ds.FieldDefs.Add("PRSCRTFP_SM_1", ftBCD, 2);
      ds.FieldDefs.Add("PRSCRTFP_SM_2", ftBCD, 2);
      ds.FieldDefs.Add("USER_DESCR", ftString, 64);
      ds.FieldDefs.Add("PRSCRTFP_NOTES", ftString, 80);
    });
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

TDataSet* TRepPersCertifPayLst::BuildDataSet() {
  try {
    StartIndic(2);
    if (!Prepare()) throw Exception(ErrMsg);
    frmIndic->StepIt();
    // Names and sex come from GET_PERSHIST, called with the certificate's date, while the birth
    // date comes from PERSON. The outer joins keep a certificate in the list even when its user or
    // either person isn't found.
    SqlText = QStringLiteral(
                  "SELECT C.PRSCRTFP_DT, C.PRSCRTFP_NMB, C.PRSCRTFP_CORR, C.PRSCRTFP_YEAR_REP, C.PRSCRTFP_SM_1, "
                  "C.PRSCRTFP_SM_2, C.PRS_ID, C.PRS_ID_PAR, U.USER_DESCR, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, "
                  "H.PRS_SEX, P.PRS_DT_BITH, HP.PRS_SURNAME AS PAR_PRS_SURNAME, HP.PRS_NAME AS PAR_PRS_NAME, "
                  "HP.PRS_PATRONYMIC AS PAR_PRS_PATRONYMIC, HP.PRS_SEX AS PAR_PRS_SEX, PP.PRS_DT_BITH AS "
                  "PAR_PRS_DT_BITH FROM PERSCERTIFPAY C LEFT OUTER JOIN USGRANT U ON (U.USER_ID = C.USER_ID) "
                  "LEFT OUTER JOIN PERSON P ON (P.PRS_CD = C.PRS_ID) LEFT OUTER JOIN GET_PERSHIST(C.PRS_ID, "
                  "C.PRSCRTFP_DT) H ON (H.PRS_ID_OUT = C.PRS_ID) LEFT OUTER JOIN PERSON PP ON (PP.PRS_CD = "
                  "C.PRS_ID_PAR) LEFT OUTER JOIN GET_PERSHIST(C.PRS_ID_PAR, C.PRSCRTFP_DT) HP ON (HP.PRS_ID_OUT = "
                  "C.PRS_ID_PAR) WHERE (C.PRSCRTFP_DT BETWEEN %1 AND %2) AND (C.LPU_ID = %3)")
                  .arg(RepDateLiteral(DtBeg), RepDateLiteral(DtEnd))
                  .arg(LPUId);
    TIBQuery& q = certifPayOpenOrRaise(DtMdQry->IBqryRead1(), SqlText);
    for (q.First(); !q.Eof(); q.Next()) {
      clDSSel->Append();
      for (const char* f : {"PRSCRTFP_DT", "PRSCRTFP_NMB", "PRSCRTFP_CORR", "PRSCRTFP_YEAR_REP", "PRSCRTFP_SM_1",
                            "PRSCRTFP_SM_2", "USER_DESCR"})
        clDSSel->FieldByName(f)->SetValue(q.FieldByName(f)->Value());
      clDSSel->FieldByName("PRS_DESCR")->SetAsString(certifPayPrsDescr(q, "PRS_ID", QString()));
      // Without a second person the column stays unset; building the text anyway would yield
      // little but commas.
      if (!q.FieldByName("PRS_ID_PAR")->IsNull())
        clDSSel->FieldByName("PRS_PAR_DESCR")->SetAsString(certifPayPrsDescr(q, "PRS_ID_PAR", "PAR_"));
      clDSSel->Post();
    }
    q.Close();
    return SelReady("PRSCRTFP_DT;PRSCRTFP_NMB;PRSCRTFP_CORR");
  } catch (const std::exception& e) {
    BuildFailed(e, true);
    return nullptr;
  }
}

void TRepPersCertifPayLst::GetRepTitle(QString& title) {
  title = QStringLiteral("Список справок об оплате за период: ") + certifPayPeriod(DtBeg, DtEnd);
}

// ------------------------------------------------------------ the contents

TRepPersCertifPayItm::TRepPersCertifPayItm(TDtMdObj* dtMdObj, const TReportPrm* prm)
    : TRepBase(prm->RepFileName.Get(), dtMdObj), CertifPay(std::make_unique<TPersCertifPay>(dtMdObj)) {
  // Only the id is set here; the Load call is in BuildDataSet, where its failure can be shown.
  CertifPay->SetId(prm->PersCertifPayId);
}

// Defined here, where TPersCertifPay is complete: the header only declares it, and unique_ptr
// can't delete an incomplete type.
TRepPersCertifPayItm::~TRepPersCertifPayItm() { CertifPay.reset(); }

bool TRepPersCertifPayItm::Prepare() {
  try {
    ErrMsg.clear();
    DefineSel([](TClientDataSet& ds) {
      ds.FieldDefs.Add("CNTRCT_NMB", ftInteger);
      ds.FieldDefs.Add("CNTRCTANNX_NMB", ftInteger);
      ds.FieldDefs.Add("CNTRCT_DT_BEG", ftDate);
      ds.FieldDefs.Add("CNTRCT_DT_END", ftDate);
      ds.FieldDefs.Add("CNTRCTPY_DT", ftDate);
      ds.FieldDefs.Add("CNTRCTPYSI_SM", ftBCD, 2);
      ds.FieldDefs.Add("PYMODE_DESCR", ftString, 40);
      ds.FieldDefs.Add("CHECKTP_DESCR", ftString, 40);
    });
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

// Takes the items from the loaded certificate, refreshes them from the contract tables and writes
// one row per item, found or not. A failed Load ends with its own message and a closed table, not
// through BuildFailed.
TDataSet* TRepPersCertifPayItm::BuildDataSet() {
  try {
    StartIndic(2);
    if (!Prepare()) throw Exception(ErrMsg);
    // A certificate that cannot be loaded: its error, and no report.
    if (!CertifPay->Load()) {
      ShowErrorMsg(CertifPay->LastError());
      clDSSel->Close();
      return nullptr;
    }
    frmIndic->StepIt();
    TPersCertifPayItmLst& items = *CertifPay->PayItmLst();
    TIBQuery* q = DtMdQry->IBqryRead1();
    for (int i = 0; i < items.Count(); ++i) {
      TPersCertifPayItm& item = *items.Item(i);
      // The services are joined only to test their type. A payment with three services of that
      // type would repeat its row three times, and DISTINCT folds these back into one.
      SqlText = QStringLiteral(
                    "SELECT DISTINCT CntrctPay.CHECKTP_ID, CntrctPay.CNTRCTPY_DT, CntrctPay.CNTRCTPY_ID, "
                    "CntrctPaySmItm.PYMODE_ID, CntrctPaySmItm.CNTRCTPYSI_SM, Cntrct.CNTRCT_NMB, Cntrct.CNTRCT_DT_BEG, "
                    "Cntrct.CNTRCT_DT_END, CntrctAnnx.CNTRCTANNX_NMB FROM CONTRACT Cntrct INNER JOIN CONTRACTANNX "
                    "CntrctAnnx ON (CntrctAnnx.CNTRCT_ID = Cntrct.CNTRCT_ID) INNER JOIN CONTRACTPAY CntrctPay ON "
                    "(CntrctPay.CNTRCTANNX_ID = CntrctAnnx.CNTRCTANNX_ID) INNER JOIN CONTRACTPAYSMITM CntrctPaySmItm ON "
                    "(CntrctPaySmItm.CNTRCTPY_ID = CntrctPay.CNTRCTPY_ID) INNER JOIN CONTRACTPAYITM CntrctPayItm ON "
                    "(CntrctPayItm.CNTRCTPY_ID = CntrctPay.CNTRCTPY_ID) INNER JOIN USL U ON (U.USL_CD = "
                    "CntrctPayItm.USL_ID) WHERE (CntrctPay.CNTRCTPY_ID = %1) AND (U.USLTP_ID = %2) AND "
                    "(CntrctPaySmItm.PYMODE_ID = %3)")
                    .arg(item.CntrctPyId())
                    .arg(item.UslTpId())
                    .arg(item.PyModeId());
      certifPayOpenOrRaise(q, SqlText);
      // When nothing matches, the item keeps the values it already had and is still written. The
      // setters work on the certificate's own item, not on a copy.
      if (!q->IsEmpty()) {
        q->First();
        item.SetCheckTpId(qint16(q->FieldByName("CHECKTP_ID")->AsInteger()));
        item.SetSm(TPersCertifPay::MoneyFromDouble(VarToFloatDef(q->FieldByName("CNTRCTPYSI_SM")->Value(), 0)));
        item.SetCntrctNmb(q->FieldByName("CNTRCT_NMB")->AsInteger());
        item.SetCntrctAnnxNmb(qint16(q->FieldByName("CNTRCTANNX_NMB")->AsInteger()));
        item.SetCntrctDtBeg(q->FieldByName("CNTRCT_DT_BEG")->AsDate());
        item.SetCntrctDtEnd(q->FieldByName("CNTRCT_DT_END")->AsDate());
        item.SetPayDt(q->FieldByName("CNTRCTPY_DT")->AsDate());
      }
      q->Close();
      // Sm() counts ten-thousandths: 1505000 becomes 150.50.
      const double amount = double(item.Sm()) / 10000.0;
      clDSSel->Append();
      clDSSel->FieldByName("CNTRCT_NMB")->SetAsInteger(item.CntrctNmb());
      clDSSel->FieldByName("CNTRCTANNX_NMB")->SetAsInteger(item.CntrctAnnxNmb());
      const auto date = [&](const char* name, const QDate& d) {
        // An invalid date leaves the column empty.
        if (d.isValid()) clDSSel->FieldByName(name)->SetValue(d);
      };
      date("CNTRCT_DT_BEG", item.CntrctDtBeg());
      date("CNTRCT_DT_END", item.CntrctDtEnd());
      date("CNTRCTPY_DT", item.PayDt());
      const qint16 check = item.CheckTpId();
      // The sign follows the receipt type: 150.50 stays positive for income and becomes -150.50
      // for a refund, so the column can be summed. Another type gives 0 and, below, an empty
      // description.
      clDSSel->FieldByName("CNTRCTPYSI_SM")
          ->SetAsFloat(check == TPersCertifPayItm::cCheckIncome   ? amount
                       : check == TPersCertifPayItm::cCheckRefund ? -amount
                                                                  : 0.0);
      clDSSel->FieldByName("PYMODE_DESCR")
          ->SetAsString(item.PyModeId() == 1   ? QStringLiteral("Наличный расчет")
                        : item.PyModeId() == 2 ? QStringLiteral("Безналичный расчет")
                                               : QString());
      clDSSel->FieldByName("CHECKTP_DESCR")
          ->SetAsString(check == TPersCertifPayItm::cCheckIncome   ? QStringLiteral("Приход")
                        : check == TPersCertifPayItm::cCheckRefund ? QStringLiteral("Возврат прихода")
                                                                   : QString());
      clDSSel->Post();
    }
    return SelReady("CNTRCTPY_DT");
  } catch (const std::exception& e) {
    BuildFailed(e, true);
    return nullptr;
  }
}

// Number, correction and date are read from CertifPay, so the title should be asked for after
// BuildDataSet has loaded it.
void TRepPersCertifPayItm::GetRepTitle(QString& title) {
  title = QStringLiteral("Состав справки № %1, № корр: %2 от: %3 об оплате медицинских услуг")
              .arg(CertifPay->Nmb())
              .arg(CertifPay->Corr())
              .arg(DateToStr(CertifPay->Dt()));
}

// ------------------------------------------------ the guarantee programme

TRepTPGGUslLst::TRepTPGGUslLst(TDtMdObj* dtMdObj, const TReportPrm* prm)
    : TRepBase(prm->RepFileName.Get(), dtMdObj),
      DtBeg(PrmToDate(prm->DtBeg)),
      DtEnd(PrmToDate(prm->DtEnd)),
      LPUId(prm->LPUId) {}

// USL_SM keeps four decimals, as in the statement's NUMERIC(18, 4), so sums added up over several
// items don't lose fractions of a cent; USL_PRICE and USL_QTTY keep two.
bool TRepTPGGUslLst::Prepare() {
  try {
    ErrMsg.clear();
    DefineSel([](TClientDataSet& ds) {
      ds.FieldDefs.Add("USL_CD_JOIN", ftString, 32);
      ds.FieldDefs.Add("USL_NAME_JOIN", ftString, 800);
      ds.FieldDefs.Add("USL_PRICE", ftBCD, 2);
      ds.FieldDefs.Add("USL_QTTY", ftBCD, 2);
      ds.FieldDefs.Add("USL_SM", ftBCD, 4);
      ds.FieldDefs.Add("PODR_CD_JOIN", ftString, 32);
      ds.FieldDefs.Add("PODR_NAME_JOIN", ftString, 800);
      ds.FieldDefs.Add("MDSPC_CD_V021", ftSmallint);
      ds.FieldDefs.Add("MDSPC_NAME", ftString, 64);
      ds.FieldDefs.Add("PRFMD_ID", ftSmallint);
      ds.FieldDefs.Add("PRFMD_NAME", ftString, 320);
    });
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

// Runs on the second read query because BuildDataSet is still walking the first when it calls
// this. Sharing one would lose the rows being read.
bool TRepTPGGUslLst::GetAnnxPaidSum(int annxId, double& paidSum, QString& errMsg) {
  paidSum = 0;
  // Receipt type 1 adds, 2 subtracts and another type counts as nothing: sales of 1000 and a
  // return of 300 give 700. There's no date condition, so payments outside the report's period
  // count too.
  const QString sql =
      QStringLiteral(
          "SELECT CAST(SUM(CntrctPaySmItm.CNTRCTPYSI_SM * (CASE WHEN CntrctPay.CHECKTP_ID = 1 THEN 1 WHEN "
          "CntrctPay.CHECKTP_ID = 2 THEN -1 ELSE 0 END)) AS NUMERIC(18, 2)) AS C_SM_PAY FROM CONTRACTPAY CntrctPay "
          "INNER JOIN CONTRACTPAYSMITM CntrctPaySmItm ON (CntrctPaySmItm.CNTRCTPY_ID = CntrctPay.CNTRCTPY_ID) WHERE "
          "(CntrctPay.CNTRCTANNX_ID = %1) AND (CntrctPay.CNTRCTPY_RSLT_CD IN (-1000, 0))")
          .arg(annxId);
  TIBQuery* q = QryOpenSql(DtMdQry->IBqryRead2(), sql, errMsg);
  if (!q) return false;
  // SUM over no payments is null, which reads as 0 here.
  paidSum = VarToFloatDef(q->FieldByName("C_SM_PAY")->Value(), 0);
  q->Close();
  return true;
}

// Walks the contract items of the programme, drops those whose annex has no paid balance, and adds
// the rest into one row per combination of the four key fields.
TDataSet* TRepTPGGUslLst::BuildDataSet() {
  try {
    StartIndic(2);
    if (!Prepare()) throw Exception(ErrMsg);
    frmIndic->StepIt();
    // EXISTS tests for a payment in the period without multiplying an item by the number of its
    // payments. The outer joins follow the set member marked DOCTSPC_MAIN = 1, and an item without
    // one stays in the result with these columns null.
    SqlText =
        QStringLiteral(
            "SELECT DISTINCT CntrctItm.CNTRCTANNX_ID, CntrctItm.USL_ID, CntrctItm.MDPRSSET_ID, CntrctItm.CNTRCTITM_PRICE, "
            "CntrctItm.CNTRCTITM_QTTY AS USL_QTTY, CAST(ITEM_CHARGE(CntrctItm.CNTRCTITM_PRICE, CntrctItm.CNTRCTITM_QTTY, 1) AS "
            "NUMERIC(18, 4)) AS USL_SM, U.USL_CD_JOIN, U.USL_NAME_JOIN, Podr.PODR_CD_JOIN, Podr.PODR_NAME_JOIN, "
            "MdSpc.MDSPC_CD_V021, MdSpc.MDSPC_NAME, PrfMd.PRFMD_ID, PrfMd.PRFMD_NAME FROM CONTRACTITM CntrctItm "
            "INNER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = CntrctItm.CNTRCTANNX_ID) INNER JOIN "
            "CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = CntrctAnnx.CNTRCT_ID) INNER JOIN USL U ON (U.USL_CD = "
            "CntrctItm.USL_ID) LEFT OUTER JOIN MEDPERSSETITM MdPrsSetItm ON ((MdPrsSetItm.MDPRSSET_ID = "
            "CntrctItm.MDPRSSET_ID) AND (MdPrsSetItm.DOCTSPC_MAIN = 1)) LEFT OUTER JOIN PODR Podr ON (Podr.PODR_ID = "
            "MdPrsSetItm.PODR_ID) LEFT OUTER JOIN DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = MdPrsSetItm.DOCTSPC_ID) "
            "LEFT OUTER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = DoctSpc.MDSPC_ID) LEFT OUTER JOIN PRFMED PrfMd ON "
            "(PrfMd.PRFMD_ID = MdSpc.PRFMD_ID) WHERE (Cntrct.LPU_ID = %1) AND (U.PRGTP_ID = 1) AND EXISTS (SELECT 1 "
            "FROM CONTRACTPAY CntrctPay WHERE (CntrctPay.CNTRCTANNX_ID = CntrctItm.CNTRCTANNX_ID) AND "
            "(CntrctPay.CNTRCTPY_DT BETWEEN %2 AND %3))")
            .arg(LPUId)
            .arg(RepDateLiteral(DtBeg), RepDateLiteral(DtEnd));
    TIBQuery& q = certifPayOpenOrRaise(DtMdQry->IBqryRead1(), SqlText);
    // The order of these names has to match that of values in the loop, since Locate pairs them by
    // position.
    const QString key = QStringLiteral("PODR_CD_JOIN;MDSPC_CD_V021;PRFMD_ID;USL_CD_JOIN");
    for (q.First(); !q.Eof(); q.Next()) {
      double paid = 0;
      QString errMsg;
      if (!GetAnnxPaidSum(q.FieldByName("CNTRCTANNX_ID")->AsInteger(), paid, errMsg)) throw Exception(errMsg);
      // Zero and negative balances both drop the item, even if the annex had a payment in the
      // period: one of 1000 returned in full later leaves 0. A part return doesn't scale anything
      // down, as a balance of 700 out of 1000 still counts the full quantity and sum.
      if (!(paid > 0)) continue;
      const QVariantList values{q.FieldByName("PODR_CD_JOIN")->Value(), q.FieldByName("MDSPC_CD_V021")->Value(),
                                q.FieldByName("PRFMD_ID")->Value(), q.FieldByName("USL_CD_JOIN")->Value()};
      const double qty = VarToFloatDef(q.FieldByName("USL_QTTY")->Value(), 0);
      const double sm = VarToFloatDef(q.FieldByName("USL_SM")->Value(), 0);
      // Adds to a row that already has this key, or starts one. Quantities 1 and 2 with sums 500
      // and 900 end as 3 and 1400. The price isn't part of the key, so USL_PRICE stays that of the
      // first item.
      if (clDSSel->Locate(key, values)) {
        clDSSel->Edit();
        clDSSel->FieldByName("USL_QTTY")->SetAsFloat(clDSSel->FieldByName("USL_QTTY")->AsFloat() + qty);
        clDSSel->FieldByName("USL_SM")->SetAsFloat(clDSSel->FieldByName("USL_SM")->AsFloat() + sm);
      } else {
        clDSSel->Append();
        for (const char* f : {"PODR_CD_JOIN", "PODR_NAME_JOIN", "MDSPC_CD_V021", "MDSPC_NAME", "PRFMD_ID", "PRFMD_NAME",
                              "USL_CD_JOIN", "USL_NAME_JOIN"})
          clDSSel->FieldByName(f)->SetValue(q.FieldByName(f)->Value());
        clDSSel->FieldByName("USL_PRICE")->SetValue(q.FieldByName("CNTRCTITM_PRICE")->Value());
        clDSSel->FieldByName("USL_QTTY")->SetAsFloat(qty);
        clDSSel->FieldByName("USL_SM")->SetAsFloat(sm);
      }
      clDSSel->Post();
    }
    q.Close();
    return SelReady("PODR_CD_JOIN;MDSPC_CD_V021;USL_CD_JOIN");
  } catch (const std::exception& e) {
    BuildFailed(e, true);
    return nullptr;
  }
}

void TRepTPGGUslLst::GetRepTitle(QString& title) {
  title = QStringLiteral("Список услуг по программе государственных гарантий за период: ") + certifPayPeriod(DtBeg, DtEnd);
}
