/*
 * Prints a case from three datasets: the person's single row, the work-environment factors and the
 * executed services. BuildDataSet defines all three and fills them one after another through one
 * shared read query, keeping the two factor set ids from the first query for the third. Execute
 * then loads the template, links the datasets and points two of its bands at the factors and the
 * services. A failed build ends the run before the template is touched.
 */
#include "RepPrsSlPaspZdor.h"

#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMQry.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "RepDataLink.h"
#include "RepReport.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

namespace {
// Any result still open in q is dropped here, so values needed later must be copied out before the
// next call.
TIBQuery& prsSlPaspOpen(TIBQuery& q, const QString& sql, const std::vector<std::pair<QString, QVariant>>& binds) {
  q.Close();
  q.SetSQL(sql);
  for (const auto& [name, value] : binds) q.ParamByName(name).SetAsVariant(value);
  q.Open();
  return q;
}
}  // namespace

TRepPrsSlPaspZdor::TRepPrsSlPaspZdor(const QString& repFileName, TDtMdObj* dtMdObj, int prsSlId)
    : TRepBase(repFileName, dtMdObj), PrsSlId(prsSlId) {
  // The person's row lives in clDSSel of the base; these are the two lists printed beside it, each
  // with its own report link.
  clDSSelWrkEnv = std::make_unique<TClientDataSet>(QStringLiteral("clDSSelWrkEnv"));
  clDSSelPrsSlUsl = std::make_unique<TClientDataSet>(QStringLiteral("clDSSelPrsSlUsl"));
  frxDBDSSelWrkEnv = std::make_unique<TfrxDBDataset>(QStringLiteral("frxDBDSSelWrkEnv"));
  frxDBDSSelPrsSlUsl = std::make_unique<TfrxDBDataset>(QStringLiteral("frxDBDSSelPrsSlUsl"));
}

TRepPrsSlPaspZdor::~TRepPrsSlPaspZdor() {
  // The report holds pointers to the links, so it has to let go of them before they are freed
  // below.
  frxReport->ClearDataSets();
  for (TClientDataSet* ds : {clDSSelWrkEnv.get(), clDSSelPrsSlUsl.get()})
    if (ds->Active()) ds->Close();
  clDSSelWrkEnv.reset();
  clDSSelPrsSlUsl.reset();
  frxDBDSSelWrkEnv.reset();
  frxDBDSSelPrsSlUsl.reset();
}

bool TRepPrsSlPaspZdor::Execute(bool show) {
  // Clears the report's variables on each way out, also after a failed build or an exception.
  struct TClearVariables {
    TfrxReport& Report;
    ~TClearVariables() { Report.ClearVariables(); }
  } clear{*frxReport};
  TDataSet* ds = BuildDataSet();
  if (!ds) return false;
  frxReport->LoadFromFile(RepFileName);
  frxDBDSSel->SetDataSet(ds);
  frxDBDSSelWrkEnv->SetDataSet(clDSSelWrkEnv.get());
  frxDBDSSelPrsSlUsl->SetDataSet(clDSSelPrsSlUsl.get());
  // Comes after LoadFromFile so that the report ends up with exactly the three links added below,
  // whatever it held before.
  frxReport->ClearDataSets();
  for (TfrxDBDataset* link : {frxDBDSSel.get(), frxDBDSSelWrkEnv.get(), frxDBDSSelPrsSlUsl.get()})
    frxReport->AddDataSet(link);
  // The bands get their data by name from here, so the template must keep the band names
  // MasterData and MasterDataPrsSlUsl. A missing page or band is passed over.
  if (TfrxReportPage* page = frxReport->FindPage(QStringLiteral("Page"))) {
    if (TfrxBand* band = page->FindBand(QStringLiteral("MasterData"))) band->DataSetName = frxDBDSSelWrkEnv->UserName();
    if (TfrxBand* band = page->FindBand(QStringLiteral("MasterDataPrsSlUsl")))
      band->DataSetName = frxDBDSSelPrsSlUsl->UserName();
  }
  // With show off nothing is run and the result is true; otherwise it is what ShowReport returns.
  const bool shown = !show || frxReport->ShowReport(true);
  ds->Close();
  return shown;
}

TDataSet* TRepPrsSlPaspZdor::BuildDataSet() {
  try {
    // Four steps: person, policy, factors, services.
    StartIndic(4);
    BrindleDefine(*clDSSel,
                  {{"PRS_ID", ftInteger, 0},          {"PRSSL_DT_CREATE", ftDateTime, 0}, {"PRS_SURNAME", ftString, 40},
                   {"PRS_NAME", ftString, 40},        {"PRS_PATRONYMIC", ftString, 40},   {"PRS_SEX", ftString, 1},
                   {"PRS_DT_BITH", ftDateTime, 0},    {"C_ADDR_REG_DESCR", ftString, 240}, {"PRS_PASP_SER", ftString, 10},
                   {"PRS_PASP_NMB", ftString, 10},    {"PRS_PASP_DT", ftDateTime, 0},     {"PRS_PASP_DESCR", ftString, 128},
                   {"PRSINS_POLICY_NMB", ftString, 24}, {"JOB_NAME", ftString, 240},      {"PRFS_NAME", ftString, 128},
                   {"RQSTP_NAME", ftString, 240}},
                  QString());
    BrindleDefine(*clDSSelWrkEnv, {{"WRKENV_CD", ftString, 16}, {"WRKENV_NAME_JOIN", ftString, 3200}}, QString());
    BrindleDefine(*clDSSelPrsSlUsl, {{"USL_CD_JOIN", ftString, 32}, {"USL_NAME", ftString, 160}}, QString());
    TIBQuery& q = *DtMdQry->IBqryRead1();
    const std::vector<std::pair<QString, QVariant>> caseBind{{QStringLiteral("PRSSL_ID"), PrsSlId}};
    // One row per person: the valid status that began last (or none).
    SqlText = QStringLiteral(
                  "SELECT PrsSl.PRS_CD, PrsSl.PRSSL_DT_CREATE, PrsSl.FCTHRMSET_ID, PrsSl.WRKKNDSET_ID, H.PRS_SURNAME, "
                  "H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, Prs.PRS_PASP_SER, Prs.PRS_PASP_NMB, "
                  "Prs.PRS_PASP_DT, Prs.PRS_PASP_DESCR, %1, J.JOB_NAME, Prfs.PRFS_NAME, Podr.JOB_NAME AS RQSTP_NAME FROM "
                  "PERSSLUCH PrsSl INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) LEFT OUTER JOIN "
                  "GET_PERSHIST(PrsSl.PRS_CD, CAST(PrsSl.PRSSL_DT_CREATE AS DATE)) H ON (H.PRS_ID_OUT = PrsSl.PRS_CD) "
                  "LEFT OUTER JOIN GET_PRSSCST_ID(PrsSl.PRS_CD, CAST(PrsSl.PRSSL_DT_CREATE AS DATE)) ScSt ON "
                  "(ScSt.PRS_ID_OUT = PrsSl.PRS_CD) LEFT OUTER JOIN JOB J ON (J.JOB_ID = ScSt.JOB_ID) LEFT OUTER JOIN "
                  "PROFESS Prfs ON (Prfs.PRFS_ID = ScSt.PRFS_ID) LEFT OUTER JOIN JOB Podr ON (Podr.JOB_ID = "
                  "PrsSl.JOBPODR_ID) WHERE PrsSl.PRSSL_ID = :PRSSL_ID")
                  .arg(BrindleAddrColsOf("Prs", "_REG"));
    // A case that isn't found leaves clDSSel empty and both set ids null; the build goes on and
    // still returns a dataset, so Execute doesn't treat it as a failure.
    prsSlPaspOpen(q, SqlText, caseBind);
    QVariant fctHrm, wrkKnd;
    if (!q.Eof()) {
      fctHrm = q.FieldValue(QStringLiteral("FCTHRMSET_ID"));
      wrkKnd = q.FieldValue(QStringLiteral("WRKKNDSET_ID"));
      clDSSel->Append();
      BrindleSet(*clDSSel, "PRS_ID", q.FieldValue(QStringLiteral("PRS_CD")));
      BrindleCopy(*clDSSel, &q,
                  {"PRSSL_DT_CREATE", "PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC", "PRS_SEX", "PRS_PASP_SER",
                   "PRS_PASP_NMB", "PRS_PASP_DESCR", "JOB_NAME", "PRFS_NAME", "RQSTP_NAME"});
      // A date without a value is stored as an empty variant.
      for (const char* f : {"PRS_DT_BITH", "PRS_PASP_DT"}) {
        const QVariant v = q.FieldValue(QLatin1String(f));
        BrindleSet(*clDSSel, f, VarIsClear(v) ? QVariant() : v);
      }
      // Reads the address columns that BrindleAddrColsOf put into the query, so it has to run
      // before q is closed; the text is cut to the width of the field.
      BrindleSet(*clDSSel, "C_ADDR_REG_DESCR", BrindleAddrText(&q, "_REG").left(240));
      clDSSel->Post();
    }
    q.Close();
    frmIndic->StepIt();
    // The compulsory-insurance policy of the person's row.
    if (!clDSSel->IsEmpty()) {
      // Ordered by end date, latest first, and just the first row is used. Without gGlbVar the
      // policy type is bound as -1.
      prsSlPaspOpen(q,
                    QStringLiteral("SELECT PRSINS_POLICY_NMB FROM PERSINS WHERE (PRS_CD = :PRS_CD) AND (TPP_CD = :TPP_CD) "
                                   "ORDER BY PRSINS_DT_END DESC"),
                    {{QStringLiteral("PRS_CD"), clDSSel->FieldValue(QStringLiteral("PRS_ID"))},
                     {QStringLiteral("TPP_CD"), gGlbVar ? int(gGlbVar->TppCdOms) : -1}});
      if (!q.Eof()) {
        // The person's row is already posted, so it is reopened for this one field; with no policy
        // found the field stays null.
        clDSSel->Edit();
        BrindleSet(*clDSSel, "PRSINS_POLICY_NMB", q.Field(0)->Value());
        clDSSel->Post();
      }
      q.Close();
    }
    frmIndic->StepIt();
    // Both sets are read at once, with -1 in place of a missing one: ids 7 and null give IN (7,
    // -1). ENVKND_ID isn't copied to the dataset; it is selected because a DISTINCT query can sort
    // only by columns it selects.
    prsSlPaspOpen(q,
                  QStringLiteral("SELECT DISTINCT WrkEnvSet.ENVKND_ID, WrkEnv.WRKENV_CD, WrkEnv.WRKENV_NAME_JOIN FROM "
                                 "WORKENVSET WrkEnvSet INNER JOIN WORKENVSETITM Itm ON (Itm.WRKENVSET_ID = "
                                 "WrkEnvSet.WRKENVSET_ID) INNER JOIN WORKENV WrkEnv ON (WrkEnv.WRKENV_ID = Itm.WRKENV_ID) "
                                 "WHERE WrkEnvSet.WRKENVSET_ID IN (:FCTHRMSET_ID, :WRKKNDSET_ID) ORDER BY "
                                 "WrkEnvSet.ENVKND_ID, WrkEnv.WRKENV_CD"),
                  {{QStringLiteral("FCTHRMSET_ID"), VarIsClear(fctHrm) ? QVariant(-1) : fctHrm},
                   {QStringLiteral("WRKKNDSET_ID"), VarIsClear(wrkKnd) ? QVariant(-1) : wrkKnd}});
    for (; !q.Eof(); q.Next()) {
      clDSSelWrkEnv->Append();
      BrindleCopy(*clDSSelWrkEnv, &q, {"WRKENV_CD", "WRKENV_NAME_JOIN"});
      clDSSelWrkEnv->Post();
    }
    q.Close();
    // Appending leaves the cursor on the last row, so it is moved back to the start for printing.
    clDSSelWrkEnv->First();
    frmIndic->StepIt();
    // Takes services that were executed and are also flagged visible in the passport. DISTINCT
    // folds repeats: a service with three executed rows in the case is listed once.
    prsSlPaspOpen(q,
                  QStringLiteral("SELECT DISTINCT U.USL_CD_JOIN, U.USL_NAME FROM PERSSLUCHUSL PrsSlUsl INNER JOIN USL U ON "
                                 "(U.USL_CD = PrsSlUsl.USL_ID) WHERE (PrsSlUsl.PRSSL_ID = :PRSSL_ID) AND "
                                 "(PrsSlUsl.PRSSLU_USL_EXEC = 1) AND (U.USL_PASP_ZDOR_VISIBLE = 1) ORDER BY U.USL_CD_JOIN"),
                  caseBind);
    for (; !q.Eof(); q.Next()) {
      clDSSelPrsSlUsl->Append();
      BrindleSet(*clDSSelPrsSlUsl, "USL_CD_JOIN", q.FieldValue(QStringLiteral("USL_CD_JOIN")));
      // Cut to the 160 characters the field was defined with.
      BrindleSet(*clDSSelPrsSlUsl, "USL_NAME", VarToStr(q.FieldValue(QStringLiteral("USL_NAME"))).left(160));
      clDSSelPrsSlUsl->Post();
    }
    q.Close();
    clDSSelPrsSlUsl->First();
    frmIndic->StepIt();
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    // The nullptr makes Execute return false without loading the template.
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepPrsSlPaspZdor::frxReportGetValue(const QString& varName, QVariant& value) {
  // The base handler runs first, so the two values below win over anything it may have set for the
  // same names.
  TRepBase::frxReportGetValue(varName, value);
  if (varName == u"LPUAddr") value = gGlbVar ? gGlbVar->LpuAddrDescr : QVariant();
  if (varName == u"LPUOGRN") value = gGlbVar ? gGlbVar->LpuOgrn : QVariant();
}
