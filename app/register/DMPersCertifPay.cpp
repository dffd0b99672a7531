/*
 * Reads payment certificates and adds a one-line description of the persons named on them.
 * NewCertifPayQuery builds a query with calculated description fields and ReopenCertifPayQuery
 * runs it with fresh parameters; both are free functions, so that a query over other SQL can use
 * them. TDtMdPersCertifPay applies them to one patient: the person and the certificate to go to
 * are set first, then OpenPersCertifPay reads them.
 */
#include "DMPersCertifPay.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DTools2DataSet.h"
#include "DataSet.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <exception>

namespace {

// The representative's columns end in _PAR, as Descr expects. The patient's own name is not
// selected, so this SQL must be used with withPatient false.
const char* const cPersSql =
    "SELECT PrsCertifPay.PRSCRTFP_ID, PrsCertifPay.PRS_ID, PrsCertifPay.PRS_ID_PAR, PrsCertifPay.PRSCRTFP_NMB, "
    "PrsCertifPay.PRSCRTFP_CORR, PrsCertifPay.PRSCRTFP_YEAR, PrsCertifPay.PRSCRTFP_YEAR_REP, PrsCertifPay.PRSCRTFP_DT, "
    "PrsCertifPay.PRSCRTFP_SM_1, PrsCertifPay.PRSCRTFP_SM_2, PrsCertifPay.LPU_ID, PrsCertifPay.USER_ID, "
    "PrsCertifPay.PRSCRTFP_NOTES, UsGr.USER_DESCR, GetPrsHistPar.PRS_SURNAME AS PRS_SURNAME_PAR, "
    "GetPrsHistPar.PRS_NAME AS PRS_NAME_PAR, GetPrsHistPar.PRS_PATRONYMIC AS PRS_PATRONYMIC_PAR, "
    "GetPrsHistPar.PRS_SEX AS PRS_SEX_PAR, PrsPar.PRS_DT_BITH AS PRS_DT_BITH_PAR FROM PERSCERTIFPAY PrsCertifPay "
    "LEFT OUTER JOIN USGRANT UsGr ON (UsGr.USER_ID = PrsCertifPay.USER_ID) "
    "LEFT OUTER JOIN PERSON PrsPar ON (PrsPar.PRS_CD = PrsCertifPay.PRS_ID_PAR) "
    "LEFT OUTER JOIN GET_PERSHIST(PrsCertifPay.PRS_ID_PAR, PrsCertifPay.PRSCRTFP_DT) GetPrsHistPar ON "
    "(GetPrsHistPar.PRS_ID_OUT = PrsCertifPay.PRS_ID_PAR) WHERE (PrsCertifPay.PRS_ID = :PRS_ID) "
    "ORDER BY PrsCertifPay.PRSCRTFP_DT, PrsCertifPay.PRSCRTFP_NMB, PrsCertifPay.PRSCRTFP_CORR";

// sfx picks the person: with "_PAR" the surname is read from PRS_SURNAME_PAR, with an empty suffix
// from PRS_SURNAME. A null key gives an empty text instead of a row of bare commas. The cut at 160
// matches the size of the calculated fields.
QString Descr(TDataSet* ds, const QString& key, const QString& sfx) {
  if (VarIsNull(ds->FieldValue(key))) return QString();
  const auto v = [ds, &sfx](const char* c) { return VarToStr(ds->FieldValue(QLatin1String(c) + sfx)); };
  // The id is filled in first and the five texts in one call, so a % sign inside a name is not
  // taken for a placeholder.
  return QStringLiteral("%1, %2 %3 %4, %5, %6")
      .arg(ds->FieldByName(key)->AsInteger())
      .arg(v("PRS_SURNAME"), v("PRS_NAME"), v("PRS_PATRONYMIC"), v("PRS_SEX"),
           DateToStr(ds->FieldByName(QStringLiteral("PRS_DT_BITH") + sfx)->AsDate()))
      .left(160);
}

}  // namespace

// The query belongs to owner. The SQL must return both sums, PRS_ID_PAR and the _PAR columns; with
// withPatient it also needs PRS_ID and the same columns without suffix.
TIBQuery* NewCertifPayQuery(QObject* owner, TDtMdObj* dtMdObj, const char* name, const QString& sql, bool withPatient) {
  auto* q = new TIBQuery(owner);
  q->SetName(QLatin1String(name));
  q->SetSQL(sql);
  q->SetDatabase(dtMdObj->Database());
  q->SetTransaction(dtMdObj->IBTrRead());
  q->AddField(QStringLiteral("C_PRS_DESCR_PAR"), ftString, 160, fkCalculated);
  if (withPatient) q->AddField(QStringLiteral("C_PRS_DESCR"), ftString, 160, fkCalculated);
  q->AfterOpen = [](TDataSet* ds) {
    for (const char* f : {"PRSCRTFP_SM_1", "PRSCRTFP_SM_2"})
      ds->FieldByName(QLatin1String(f))->SetDisplayFormat(QStringLiteral("0.00"));
  };
  // withPatient is captured by value because the handler runs long after this function has
  // returned.
  q->OnCalcFields = [withPatient](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("C_PRS_DESCR_PAR"))
        ->SetValue(Descr(ds, QStringLiteral("PRS_ID_PAR"), QStringLiteral("_PAR")));
    if (withPatient)
      ds->FieldByName(QStringLiteral("C_PRS_DESCR"))->SetValue(Descr(ds, QStringLiteral("PRS_ID"), QString()));
  };
  return q;
}

// The query is closed before its parameters change. Errors from setParams are caught as well, for
// instance when it names a parameter the SQL lacks.
bool ReopenCertifPayQuery(TIBQuery* query, const std::function<void(TIBQuery*)>& setParams, QString& errMsg) {
  errMsg.clear();
  try {
    query->Close();
    setParams(query);
    query->Open();
    return true;
  } catch (const std::exception& e) {
    errMsg = ExceptionMessage(e);
    return false;
  }
}

TDtMdPersCertifPay::TDtMdPersCertifPay(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  IBQryPersCertifPay = NewCertifPayQuery(this, dtMdObj, "IBQryPersCertifPay", QLatin1String(cPersSql), false);
}

TDtMdPersCertifPay::~TDtMdPersCertifPay() { IBQryPersCertifPay->Close(); }

bool TDtMdPersCertifPay::OpenPersCertifPay() {
  const int prsId = FPerson ? FPerson->Id() : -1;
  if (!ReopenCertifPayQuery(
          IBQryPersCertifPay, [prsId](TIBQuery* q) { q->ParamByName(QStringLiteral("PRS_ID")).SetAsInteger(prsId); },
          FErrMsg))
    return false;
  // The id is kept after use, so later openings go to the same certificate until SetLocateId
  // changes it. If the patient has no such certificate, the opening still succeeds.
  if (FLocateId != -1) IBQryPersCertifPay->Locate(QStringLiteral("PRSCRTFP_ID"), FLocateId);
  return true;
}
