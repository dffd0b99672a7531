/*
 * Reads the referrals of one patient into a list query and adds display texts to its rows. Opening
 * the list binds the patient, after which calculated fields are built from the joined columns of
 * each row. The balance takes the referral amount from the current row of that open list, then
 * walks the matching visit services with one work query and prices each with a second. Errors in
 * both operations go to AppHandleException and show up in the result.
 */
#include "DMPersDir.h"

#include "AppHandlers.h"
#include "AppProcList.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Sql.h"
#include "DataSet.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "IBSQL.h"
#include "VarUtils.h"

namespace {

// The diagnosis name is a subselect with FIRST 1 because several DIAGNS rows may share a DSUN_CD,
// and a join would then repeat the referral. The outer joins keep referrals whose department,
// institution, job or policy is not filled in. RGN_CD_LPU is aliased because the referral has its
// own RGN_CD.
const char* const cListSql =
    "SELECT D.PRSDIR_CD, D.PRS_CD, D.PRSDIR_DT, D.PRSDIR_NMB, D.LPU_ID, D.PODR_ID, D.DSUN_CD, D.RGN_CD, "
    "D.PRSDIR_DT_END, D.PRSDIR_SM, D.PRSINS_ID, D.DIRKND_ID, D.PRSDIR_DESCR, "
    "(SELECT FIRST 1 G.DS_NAME_JOIN FROM DIAGNS G WHERE G.DSUN_CD = D.DSUN_CD) AS DS_NAME_JOIN, "
    "P.PODR_CD_JOIN, P.PODR_NAME_JOIN, L.RGN_CD AS RGN_CD_LPU, L.LPU_CD, L.LPU_NAME, R.RGN_NAME, R.RGN_SOCR, "
    "J.JOB_CD_JOIN, J.JOB_NAME_JOIN, I.PRSINS_POLICY_SER, I.PRSINS_POLICY_NMB, M.MDPRSSET_DESCR, K.DIRKND_NAME "
    "FROM PERSDIR D LEFT OUTER JOIN PODR P ON (P.PODR_ID = D.PODR_ID) "
    "LEFT OUTER JOIN LPU L ON (L.LPU_ID = D.LPU_ID) LEFT OUTER JOIN REGION R ON (R.RGN_CD = D.RGN_CD) "
    "LEFT OUTER JOIN JOB J ON (J.JOB_ID = D.JOB_ID) LEFT OUTER JOIN PERSINS I ON (I.PRSINS_ID = D.PRSINS_ID) "
    "LEFT OUTER JOIN MEDPERSSET M ON (M.MDPRSSET_ID = D.MDPRSSET_ID) "
    "LEFT OUTER JOIN DIRKIND K ON (K.DIRKND_ID = D.DIRKND_ID) "
    "WHERE D.PRS_CD = :PRS_CD ORDER BY D.PRSDIR_DT";

// The %1 placeholder receives the period condition before the statement is prepared. The inner
// join to PERSINS demands a policy with the same TPP_CD as the service, so a referral without a
// policy yields no services.
const char* const cUslSql =
    "SELECT VisUsl.USL_CD, VisUsl.VISUSL_QTY, VisUsl.TPP_CD, VisMd.VIS_DT FROM PERSDIR PrsDir "
    "INNER JOIN VISITUSL VisUsl ON (VisUsl.PRSDIR_ID = PrsDir.PRSDIR_CD) "
    "INNER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = VisUsl.VISMD_CD) "
    "AND %1 "
    "INNER JOIN PERSINS PrsIns ON (PrsIns.PRSINS_ID = PrsDir.PRSINS_ID) AND (PrsIns.TPP_CD = VisUsl.TPP_CD) "
    "WHERE (VisUsl.PRSDIR_ID = :PRSDIR_CD)";

// Picks the latest price dated on or before the visit. With 100 valid from day 1 and 120 from day
// 150, a visit on day 100 costs 100 and one on day 150 costs 120. DISTINCT folds equal prices of
// the same date into one row.
const char* const cPriceSql =
    "SELECT DISTINCT UPr.USLPR_PRICE FROM USLPRICE UPr WHERE (UPr.USL_CD = :USL_CD) AND (UPr.TPP_CD = :TPP_CD) "
    "AND (USLPR_DT = (SELECT MAX(UPr2.USLPR_DT) FROM USLPRICE UPr2 WHERE (UPr2.USLPR_DT <= :VIS_DT) "
    "AND (UPr2.USL_CD = UPr.USL_CD) AND (UPr2.TPP_CD = UPr.TPP_CD)))";

}  // namespace

TDtMdPersDir::TDtMdPersDir(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  IBqryPersDir = new TIBQuery(this);
  IBqryPersDir->SetName(QStringLiteral("IBqryPersDir"));
  IBqryPersDir->AddField(QStringLiteral("C_LPU_DESCR"), ftString, 240, fkCalculated);
  IBqryPersDir->AddField(QStringLiteral("C_JOB_DESCR"), ftString, 1062, fkCalculated);
  IBqryPersDir->AddField(QStringLiteral("C_PRSINS_POLICY_DESCR"), ftString, 48, fkCalculated);
  // The calculated fields are declared above with fkCalculated, since they are not in the SELECT;
  // CalcFields fills them from the row being processed.
  IBqryPersDir->OnCalcFields = [this](TDataSet*) { CalcFields(); };
  IBqryPersDir->AfterOpen = [](TDataSet* ds) {
    const QPair<const char*, int> sizes[] = {{"PRSDIR_NMB", 128}, {"DIRKND_NAME", 80}, {"JOB_CD_JOIN", 36},
                                             {"JOB_NAME_JOIN", 1024}};
    for (const auto& [name, size] : sizes) ds->FieldByName(QLatin1String(name))->SetSize(size);
    ds->FieldByName("DSUN_CD")->SetEditMask(QStringLiteral("AAA.aaaa;0;_"));
    ds->FieldByName("PRSDIR_SM")->SetDisplayFormat(QStringLiteral("#.00"));
  };
  Qry = new TDtMdQry(this, dtMdObj);
  // Database and read transaction are assigned once the list query and Qry both exist.
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
}

TDtMdPersDir::~TDtMdPersDir() { IBqryPersDir->Close(); }

void TDtMdPersDir::CalcFields() {
  TIBQuery* q = IBqryPersDir;
  SetLpuDescrField(q, q->FieldValue("RGN_CD_LPU"), q->FieldValue("LPU_CD"), q->FieldValue("LPU_NAME"));
  TField* job = q->FieldByName("C_JOB_DESCR");
  // The full text can be longer than the field: 5 characters of prefix, 36 of code, 2 of separator
  // and 1024 of name make 1067 against a size of 1062, hence the cut.
  if (q->FieldByName("JOB_CD_JOIN")->IsNull()) job->SetAsString(QString());
  else
    job->SetAsString(QStringLiteral("Код: %1, %2")
                         .arg(q->FieldByName("JOB_CD_JOIN")->AsString(), q->FieldByName("JOB_NAME_JOIN")->AsString())
                         .left(job->Size()));
  q->FieldByName("C_PRSINS_POLICY_DESCR")
      ->SetAsString(QStringLiteral("%1 %2").arg(q->FieldByName("PRSINS_POLICY_SER")->AsString(),
                                                q->FieldByName("PRSINS_POLICY_NMB")->AsString()));
}

bool TDtMdPersDir::OpenPrsDirLst(int prsCd) {
  try {
    IBqryPersDir->Close();
    IBqryPersDir->SetSQL(QLatin1String(cListSql));
    IBqryPersDir->ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsCd);
    IBqryPersDir->Open();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // The open state serves as the result, because the handler above swallows the exception after
  // reporting it.
  return IBqryPersDir->Active();
}

bool TDtMdPersDir::CalcPrsDirBalance(int prsDirCd, double& prsDirSm, double& uslSm) {
  // The amount comes from the list's current row, not from prsDirCd, so the caller has to have the
  // list positioned on that same referral. A closed list or an empty amount counts as 0.
  prsDirSm = IBqryPersDir->Active() ? VarToFloatDef(IBqryPersDir->FieldValue("PRSDIR_SM"), 0) : 0;
  uslSm = 0;
  TIBQuery* usl = Qry->IBqryRead1();
  TIBQuery* price = Qry->IBqryRead2();
  try {
    usl->Close();
    // the referral's services from its first to its last day, at any hour
    usl->SetSQL(QString::fromLatin1(cUslSql).arg(SqlDayPeriodCond(
        QStringLiteral("VisMd.VIS_DT"), QStringLiteral("PrsDir.PRSDIR_DT"), QStringLiteral("PrsDir.PRSDIR_DT_END"))));
    usl->ParamByName(QStringLiteral("PRSDIR_CD")).SetAsInteger(prsDirCd);
    price->Close();
    // The price text is set once; the loop only closes the query, binds the next service's values
    // and opens it again.
    price->SetSQL(QLatin1String(cPriceSql));
    for (usl->Open(); !usl->Eof(); usl->Next()) {
      price->Close();
      price->ParamByName(QStringLiteral("USL_CD")).SetAsVariant(usl->FieldValue("USL_CD"));
      price->ParamByName(QStringLiteral("TPP_CD")).SetAsVariant(usl->FieldValue("TPP_CD"));
      // Only the date of the visit is passed, so its hour plays no part in choosing the price.
      price->ParamByName(QStringLiteral("VIS_DT")).SetAsDate(usl->FieldByName("VIS_DT")->AsDate());
      price->Open();
      // A service without a valid price adds nothing, and neither does one with an empty quantity.
      // Two units at 150 and one at 300 give 600.
      if (!price->IsEmpty())
        uslSm += price->Field(0)->AsFloat() * VarToFloatDef(usl->FieldValue("VISUSL_QTY"), 0);
      price->Close();
    }
    usl->Close();
    return true;
  } catch (const std::exception& e) {
    // Both work queries are shared through Qry, so they are closed on failure too. uslSm may then
    // hold a partial sum and has no meaning when the result is false.
    price->Close();
    usl->Close();
    AppHandleException(this, e);
    return false;
  }
}
