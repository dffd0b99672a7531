/*
 * Keeps one patient case open for editing and writes it back with its services, attributes,
 * referrals, refusal causes, special cases and examination kinds in one write transaction.
 * OpenPrsSl loads a stored case by id or starts a new one under id -1. Field checks then put what
 * they find into the shared FPrm, and the change handlers copy it into the row's descriptive
 * columns at once, before another check overwrites it. SavePrsSl posts the datasets, applies the
 * case row before its details and drops the pending changes once the commit is done. Special cases
 * and kinds live in objects beside the datasets and are saved as a difference from the lists noted
 * at reading.
 */
#include "DMPersSluchEdt.h"
#include "FieldAccess.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "ConvText.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "ListDiff.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnMedExmTp.h"
#include "UnMedPersSet.h"
#include "UnVisitMed.h"
#include "UnModel.h"
#include "UnPersSluch.h"
#include "UnPersSluchMdExmTp.h"
#include "UnPersSluchUsl.h"
#include "UnPerson.h"
#include "UnSpcOccurSet.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <functional>
#include <utility>

namespace {
using P = TPrmVar;

// The columns the case row writes, in the order of its insert statement.
const QStringList cPrsSlWritten = {
    "PRSSL_ID", "DSUN_CD", "PRS_CD", "PRSSL_DT_BEG", "PRSSL_DT_END", "OSSIDACCTP_ID", "TPP_CD", "USL_CD",
    "PRSDIR_CD", "RGNSELTP_ID", "RSLTSLDSP_ID", "CNTRCTANNX_ID", "PRSSL_DT_CREATE", "PODR_ID", "DOCTSPC_ID_CREATE",
    "RQST_ID", "JOBPODR_ID", "FCTHRMSET_ID", "WRKKNDSET_ID", "PRSSL_DT_MDEXM_PREV", "PRSSL_WORK_LENGTH",
    "PRSSL_DT_PRSCRD_BEG", "PRSSL_DT_PRSCRD_END", "RSLTSLPRF_ID", "CSFL_ID", "PRSSL_SCHM_VALID", "PRSSL_RQST_CALC",
    "PRSSL_USL_PAY", "OSSIDHD_ID", "LPU_ID", "VISGL_ID", "PRSSL_REHAB", "PRSSL_MOBILE", "MDEXMOPTN_ID", "PLCVIS_ID",
    "PRSSL_MONTH_NEXT_DSP", "PRSSL_SM_DESC"};

// The case's own columns the row reads; its payment kind and contract annex
// come from the procedures (and are read bare too, for the save's check).
const char* const cPrsSlSelect =
    "SELECT DISTINCT PrsSl.PRSSL_ID, PrsSl.PRS_CD, PrsSl.PRSSL_DT_BEG, PrsSl.PRSSL_DT_END, PrsSl.DSUN_CD, PrsSl.USL_CD, "
    "PrsSl.OSSIDACCTP_ID, PrsSl.PRSDIR_CD, PrsSl.RGNSELTP_ID, PrsSl.RSLTSLDSP_ID, PrsSl.PRSSL_DT_CREATE, PrsSl.PODR_ID, "
    "PrsSl.DOCTSPC_ID_CREATE, PrsSl.RQST_ID, PrsSl.JOBPODR_ID, PrsSl.PRFS_ID, PrsSl.FCTHRMSET_ID, PrsSl.WRKKNDSET_ID, "
    "PrsSl.PRSSL_DT_MDEXM_PREV, PrsSl.PRSSL_WORK_LENGTH, PrsSl.PRSSL_DT_PRSCRD_BEG, PrsSl.PRSSL_DT_PRSCRD_END, "
    "PrsSl.RSLTSLPRF_ID, PrsSl.CSFL_ID, PrsSl.PRSSL_SCHM_VALID, PrsSl.PRSSL_RQST_CALC, PrsSl.PRSSL_USL_PAY, "
    "PrsSl.OSSIDHD_ID, PrsSl.LPU_ID, PrsSl.VISGL_ID, PrsSl.PRSSL_REHAB, PrsSl.PRSSL_MOBILE, PrsSl.MDEXMOPTN_ID, "
    "PrsSl.PLCVIS_ID, PrsSl.PRSSL_MONTH_NEXT_DSP, PrsSl.PRSSL_SM_DESC, PrsSl.PRSSL_EDIT_CLOSED, PrsSl.OSSIDHDITM_ID,\n"
    "PrsSl.TPP_CD AS STORED_TPP_CD, PrsSl.CNTRCTANNX_ID AS STORED_CNTRCTANNX_ID,\n"
    "Podr.PODR_CD_JOIN, Podr.PODR_NAME_JOIN,\n"
    "GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH,\n"
    "Usl.USL_CD_JOIN, Usl.USLTP_ID, Usl.USL_NAME_JOIN, Usl.USL_EXCLUDE_FOR_INOG, Usl.USLGRP_CD AS USLGRP_ID, "
    "Usl.USL_CD_EXT, SzQtty.SIZE_NAME_SH,\n"
    "PrsDir.PRSDIR_DT, PrsDir.PRSDIR_NMB, PrsDir.RGN_CD AS RGN_CD_PRSDIR, LpuDir.RGN_CD AS RGN_CD_LPU_PRSDIR, "
    "LpuDir.LPU_CD AS LPU_CD_PRSDIR, LpuDir.LPU_NAME AS LPU_NAME_PRSDIR,\n"
    "RsltSlDsp.RSLTSLDSP_NAME, GetSpcOccur.SPCOCCUR_CD_SET, GetSpcOccur.SPCOCCUR_NAME_SET,\n"
    "Doct.DOCT_CD, Doct.DOCT_SURNAME, Doct.DOCT_NAME, Doct.DOCT_PATRONYMIC, MdSpc.MDSPC_CD_V021, MdSpc.MDSPC_NAME,\n"
    "Rqst.RQST_DT, Rqst.RQST_NMB, Rqst.RQST_JOB_NAME, Rqst.RQST_CF_CNTRCT,\n"
    "FctHrm.WRKENVSET_DESCR AS FCTHRMSET_DESCR, WrkKnd.WRKENVSET_DESCR AS WRKKNDSET_DESCR,\n"
    "MdExmExec.MDEXM_SCHM_CNT, MdExmExec.MDEXM_EXEC_CNT, TpPay.TPP_ID AS TPP_CD, TpPay.TPP_NAME,\n"
    "PrsSlCntrct.CNTRCTANNX_ID, PrsSlCntrct.CNTRCT_NMB, PrsSlCntrct.CNTRCT_DT_BEG, PrsSlCntrct.CNTRCT_DT_END, "
    "PrsSlCntrct.USLPRICETP_ID, PrsSlCntrct.CNTRCTANNX_NMB, Qtty.PRSSL_QTTY, Qtty.PRSSL_UET_QTTY\n"
    "FROM PERSSLUCH PrsSl\n"
    "LEFT OUTER JOIN PODR Podr ON (Podr.PODR_ID = PrsSl.PODR_ID)\n"
    "LEFT OUTER JOIN GET_PERSHIST(PrsSl.PRS_CD, CURRENT_DATE) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = PrsSl.PRS_CD)\n"
    "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD)\n"
    "LEFT OUTER JOIN USL Usl ON (Usl.USL_CD = PrsSl.USL_CD)\n"
    "LEFT OUTER JOIN SIZEQTTY SzQtty ON (SzQtty.SIZE_ID = Usl.SIZE_ID_MAIN)\n"
    "LEFT OUTER JOIN PERSDIR PrsDir ON (PrsDir.PRSDIR_CD = PrsSl.PRSDIR_CD)\n"
    "LEFT OUTER JOIN LPU LpuDir ON (LpuDir.LPU_ID = PrsDir.LPU_ID)\n"
    "LEFT OUTER JOIN RSLTSLUCHDISP RsltSlDsp ON (RsltSlDsp.RSLTSLDSP_ID = PrsSl.RSLTSLDSP_ID)\n"
    "LEFT OUTER JOIN GET_PRSSLSPCOCCUR_CD_SET(PrsSl.PRSSL_ID) GetSpcOccur ON (GetSpcOccur.PRSSL_ID_OUT = PrsSl.PRSSL_ID)\n"
    "LEFT OUTER JOIN DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = PrsSl.DOCTSPC_ID_CREATE)\n"
    "LEFT OUTER JOIN DOCT Doct ON (Doct.DOCT_ID = DoctSpc.DOCT_ID)\n"
    "LEFT OUTER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = DoctSpc.MDSPC_ID)\n"
    "LEFT OUTER JOIN REQUEST Rqst ON (Rqst.RQST_ID = PrsSl.RQST_ID)\n"
    "LEFT OUTER JOIN GET_WORKENVSET_DESCR(PrsSl.FCTHRMSET_ID) FctHrm ON (FctHrm.WRKENVSET_ID_OUT = PrsSl.FCTHRMSET_ID)\n"
    "LEFT OUTER JOIN GET_WORKENVSET_DESCR(PrsSl.WRKKNDSET_ID) WrkKnd ON (WrkKnd.WRKENVSET_ID_OUT = PrsSl.WRKKNDSET_ID)\n"
    "LEFT OUTER JOIN GET_MDEXM_EXEC(PrsSl.PRSSL_ID) MdExmExec ON (MdExmExec.PRSSL_ID_OUT = PrsSl.PRSSL_ID)\n"
    "LEFT OUTER JOIN GET_PRSSL_TPPAY(PrsSl.PRSSL_ID) TpPay ON (TpPay.PRSSL_ID_OUT = PrsSl.PRSSL_ID)\n"
    "LEFT OUTER JOIN GET_PRSSL_CNTRCT(PrsSl.PRSSL_ID) PrsSlCntrct ON (PrsSlCntrct.PRSSL_ID_OUT = PrsSl.PRSSL_ID)\n"
    "LEFT OUTER JOIN GET_PRSSL_QTTY(PrsSl.PRSSL_ID) Qtty ON (Qtty.PRSSL_ID_OUT = PrsSl.PRSSL_ID)\n"
    "WHERE PrsSl.PRSSL_ID = :PRSSL_ID";

// A visit service appears with its diagnosis of DSTP_CD 1, or with an empty one when it has no
// diagnosis row at all. A service whose diagnoses are all of other DSTP_CD values drops out of the
// list, although it is still bound to the case.
const char* const cVisUslSelect =
    "SELECT DISTINCT VisUsl.VISMD_CD, VisMd.PRS_CD, VisMd.VIS_DT, VisMd.MDPRSSET_ID, VisUsl.PRSSL_ID, "
    "VisUsl.PRSSL_CLOSED, VisUsl.USL_CD, VisMd.RSLTOBR_ID, VisMd.ISHDZAB_ID, VisMd.PRFMD_ID, VisUsl.VISUSL_IN_OSSID, "
    "VisUsl.OPER_ID, VisUsl.VISUSL_ID, MdPrsSet.MDPRSSET_DESCR, VisDs.DSUN_CD, RsltObr.RSLTOBR_NAME, Usl.USL_CD_JOIN, "
    "Usl.USL_NAME_JOIN, Usl.USLTP_ID, GrpZd.GRPZD_CD, Oper.OPER_CD, Oper.OPER_NAME\n"
    "FROM VISITUSL VisUsl\n"
    "INNER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = VisUsl.VISMD_CD)\n"
    "LEFT OUTER JOIN VISITDS VisDs ON (VisDs.VISUSL_ID = VisUsl.VISUSL_ID)\n"
    "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = VisMd.MDPRSSET_ID)\n"
    "LEFT OUTER JOIN RSLTOBR RsltObr ON (RsltObr.RSLTOBR_ID = VisMd.RSLTOBR_ID)\n"
    "LEFT OUTER JOIN USL Usl ON (Usl.USL_CD = VisUsl.USL_CD)\n"
    "LEFT OUTER JOIN GET_GRPZD(VisUsl.VISMD_CD) GetGrpZd ON (GetGrpZd.VISMD_ID_OUT = VisUsl.VISMD_CD)\n"
    "LEFT OUTER JOIN GRPZD GrpZd ON (GrpZd.GRPZD_ID = GetGrpZd.GRPZD_ID)\n"
    "LEFT OUTER JOIN OPERATION Oper ON (Oper.OPER_ID = VisUsl.OPER_ID)\n"
    "WHERE (VisUsl.PRSSL_ID = :PRSSL_ID) AND ((VisDs.DSTP_CD = 1) OR (VisDs.VISDS_ID IS NULL))\n"
    "ORDER BY VisMd.VIS_DT, Usl.USL_CD_JOIN";

// The services of the case with the group and required flag of their
// template when the case has exactly one examination kind.
const char* const cUslSelect =
    "SELECT PrsSlU.PRSSLU_ID, PrsSlU.PRSSL_ID, PrsSlU.USL_ID, PrsSlU.PRSSLU_USL_EXEC, PrsSlU.PRSSLU_USL_PAY, "
    "PrsSlU.PRSSLU_USL_SRCE, PrsSlU.PRSSLU_PRICE, Usl.USL_CD_JOIN, Usl.USL_NAME AS USL_NAME_JOIN, "
    "GetUslMdSpc.MDSPCSET_DESCR,\n"
    "(SELECT CASE WHEN COUNT(*) = 1 THEN MAX(Op.OPER_CD) END FROM USLOPERATION UslOp INNER JOIN OPERATION Op ON "
    "(Op.OPER_ID = UslOp.OPER_ID) WHERE UslOp.USL_ID = PrsSlU.USL_ID) AS OPER_CD,\n"
    "(SELECT FIRST 1 Tmpl.TMPLMDEXM_GRP_NMB FROM PERSSLUCHMDEXMTP Kind INNER JOIN TMPLMEDEXM Tmpl ON "
    "(Tmpl.MDEXMTP_ID = Kind.MDEXMTP_ID) AND (Tmpl.USL_ID = PrsSlU.USL_ID) WHERE (Kind.PRSSL_ID = PrsSlU.PRSSL_ID) AND "
    "((SELECT COUNT(*) FROM PERSSLUCHMDEXMTP K1 WHERE K1.PRSSL_ID = PrsSlU.PRSSL_ID) = 1)) AS TMPLMDEXM_GRP_NMB,\n"
    "(SELECT FIRST 1 Tmpl.TMPLMDEXM_REQ FROM PERSSLUCHMDEXMTP Kind INNER JOIN TMPLMEDEXM Tmpl ON "
    "(Tmpl.MDEXMTP_ID = Kind.MDEXMTP_ID) AND (Tmpl.USL_ID = PrsSlU.USL_ID) WHERE (Kind.PRSSL_ID = PrsSlU.PRSSL_ID) AND "
    "((SELECT COUNT(*) FROM PERSSLUCHMDEXMTP K1 WHERE K1.PRSSL_ID = PrsSlU.PRSSL_ID) = 1)) AS TMPLMDEXM_REQ\n"
    "FROM PERSSLUCHUSL PrsSlU INNER JOIN USL Usl ON (Usl.USL_CD = PrsSlU.USL_ID)\n"
    "LEFT OUTER JOIN GET_USLMEDSPEC(PrsSlU.USL_ID) GetUslMdSpc ON (GetUslMdSpc.USL_ID_OUT = PrsSlU.USL_ID)\n"
    "WHERE PrsSlU.PRSSL_ID = :PRSSL_ID ORDER BY 12, Usl.USL_CD_JOIN";

// One list makes the insert, modify and refresh statements of PERSSLUCHUSL. The parameters take
// their values from dataset fields of the same name, so a column added here must also be selected
// by cUslSelect.
const QStringList cUslWritten = {"PRSSLU_ID", "PRSSL_ID", "PRSSLU_USL_EXEC", "PRSSLU_USL_PAY", "PRSSLU_USL_SRCE",
                                 "USL_ID", "PRSSLU_PRICE"};
// Used twice in MakeDetails: with the PrsSlDir prefix as the select list and bare in the write
// statements. A column added here is therefore both read and written, with no second place to
// change.
const QStringList cDirWritten = {"MDSPC_ID", "MTHDGNSTD_ID", "NZN_ID", "PRFBD_ID", "PRFMD_ID",
                                 "PRSDIR_ID", "PRSSL_ID", "PRSSLDIR_ID", "MDPRSSET_ID"};

// Puts each name into the format and joins the results. QString::arg replaces all the %1 marks at
// once, so the names A and B with "%1 = :OLD_%1" and " AND " give "A = :OLD_A AND B = :OLD_B".
QString Joined(const QStringList& names, const QString& format, const QString& sep) {
  QStringList out;
  for (const QString& n : names) out << format.arg(n);
  return out.join(sep);
}

// A null date gives an empty text, so the descriptions built from it show a gap and not a made-up
// date.
QString DateTxt(TDataSet* ds, const char* name) {
  TField* f = Fld(ds, name);
  return f->IsNull() ? QString() : DateToStr(f->AsDate());
}
// The text cut to the size of the field it goes to.

}  // namespace

// The order matters. MakeCase creates the fields to which MakeFieldRules attaches its handlers,
// and FQry has to exist before FMedPersSet and FSpcOccurSet, which receive it or one of its
// queries. The field handlers use FPrsSl, FPerson and FSpcOccurSet, which are made last; this
// works because the handlers run when a value is set, not when they are attached.
TDtMdPersSluchEdt::TDtMdPersSluchEdt(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), FDtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdPersSluchEdt"));
  MakeCase();
  MakeDetails();
  MakeVisUsl();
  MakeFieldRules();
  MakeMdExm();
  MakeAnsw();
  DtMdSetDatabase(this, FDtMdObj->Database());
  DtMdSetTransaction(this, FDtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, FDtMdObj->IBTrWrite());
  FQry = new TDtMdQry(this, FDtMdObj);
  FPerson = new TPerson(FDtMdObj);
  FAppProcObj = new TAppProcObj(FDtMdObj);
  FMedPersSet = new TMedPersSet(FQry, FDtMdObj, gGlbVar ? gGlbVar->LpuId : -1);
  FPrsSl = new TPrsSl(FDtMdObj);
  FPrsSl->AddDetail(odPersSluchMdExmTp);
  FPrsSlDir = new TPrsSlDir();
  FSpcOccurSet = new TSpcOccurSet();
  FSpcOccurSet->SetQuery(FQry->IBqryRead1());
  FPrsDspMap = new TPrsDspMap(FDtMdObj);
}

// The datasets are closed while the helper objects their handlers use still exist. Queries, update
// objects and FQry have this module as parent and are destroyed by the QObject base after this
// body, so the helpers and data sources deleted here go before the queries they refer to.
TDtMdPersSluchEdt::~TDtMdPersSluchEdt() {
  CloseAll();
  FSpcOccurSet->Clear();
  delete FPrsDspMap;
  delete FSpcOccurSet;
  delete FPrsSlDir;
  delete FPrsSl;
  delete FMedPersSet;
  delete FAppProcObj;
  delete FPerson;
  delete dSrcPrsSlEdt;
  clDSPrsSlMdExmDS->Close();
  clDSPrsSlMdExm->Close();
  delete dSrcPrsSlMdExm;
  delete dSrcPrsSlMdExmDS;
  delete dSrcPrsSlAnsw;
  delete dSrcPrsSlAnswRslt;
}

TIBQuery* TDtMdPersSluchEdt::NewQuery(const char* name, const QString& sql) {
  auto* q = new TIBQuery(this);
  q->SetName(QLatin1String(name));
  q->SetSQL(sql);
  return q;
}

// Insert, modify and delete of the columns keyed by keys; every row update
// is written by the update object alone and stays pending during the save.
TIBUpdateSQL* TDtMdPersSluchEdt::NewUpdate(const char* name, TIBQuery* qry, const QString& table,
                                           const QStringList& columns, const QStringList& keys) {
  auto* u = new TIBUpdateSQL(this);
  u->setObjectName(QLatin1String(name));
  // The row is found by the OLD_ values of its keys, so a change of a key column still reaches the
  // stored row. PERSSLUCHATTR depends on this, since both of its columns are keys and are written
  // too.
  const QString where = Joined(keys, QStringLiteral("%1 = :OLD_%1"), QStringLiteral(" AND "));
  // For CAUSEFAIL this gives "INSERT INTO CAUSEFAIL (CSFL_ID, CSFL_NAME) VALUES (:CSFL_ID,
  // :CSFL_NAME)". Column list and parameters come from the same list in the same order, so they
  // cannot drift apart.
  u->SetInsertSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, columns.join(QStringLiteral(", ")), Joined(columns, QStringLiteral(":%1"), ", ")));
  u->SetModifySQL(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                      .arg(table, Joined(columns, QStringLiteral("%1 = :%1"), QStringLiteral(", ")), where));
  u->SetDeleteSQL(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where));
  qry->SetUpdateObject(u);
  qry->SetCachedUpdates(true);
  // A failed row is reported here, where the database text is at hand, and goes on as EAbort.
  // SavePrsSl takes EAbort as already shown, so the user sees one message and the transaction is
  // not committed.
  qry->OnUpdateRecord = [this, u](TDataSet*, TUpdateKind kind, TUpdateAction&) {
    try {
      u->Apply(kind);
    } catch (const std::exception& e) {
      FLastError = ExceptionMessage(e);
      AppHandleException(this, e);
      throw EAbort();
    }
  };
  return u;
}

void TDtMdPersSluchEdt::MakeCase() {
  IBqryPrsSlEdt = NewQuery("IBqryPrsSlEdt", QString::fromUtf8(cPrsSlSelect));
  // NewUpdate also installs a handler that writes the row and nothing else. The assignment further
  // down replaces it with PrsSlUpdateRecord, so NewUpdate has to stay ahead of it; in the other
  // order special cases, kinds and the log entry would no longer be saved.
  IBupdPrsSl = NewUpdate("IBupdPrsSl", IBqryPrsSlEdt, QStringLiteral("PERSSLUCH"), cPrsSlWritten, {"PRSSL_ID"});
  // The payment kind and the annex are shown from the procedures: a save compares the stored ones.
  for (const char* c : {"TPP_CD", "CNTRCTANNX_ID"})
    IBqryPrsSlEdt->SetStoredField(QLatin1String(c), QStringLiteral("STORED_") + QLatin1String(c));
  // The two STORED_ columns are re-read with the written ones. If a refresh left them out, the
  // next save would compare against values from before the last write.
  IBupdPrsSl->SetRefreshSQL(QStringLiteral("SELECT %1, PRSSL_EDIT_CLOSED, OSSIDHDITM_ID, TPP_CD AS STORED_TPP_CD, "
                                           "CNTRCTANNX_ID AS STORED_CNTRCTANNX_ID FROM PERSSLUCH WHERE PRSSL_ID = :PRSSL_ID")
                                .arg(cPrsSlWritten.join(QStringLiteral(", "))));
  // The case row writes its side rows too; a failure is shown once and aborts the save silently.
  IBqryPrsSlEdt->OnUpdateRecord = [this](TDataSet*, TUpdateKind kind, TUpdateAction&) { PrsSlUpdateRecord(int(kind)); };
  dSrcPrsSlEdt = new TDataSource(IBqryPrsSlEdt);
  TIBQuery* q = IBqryPrsSlEdt;
  // These fields are created before the query is first opened so that masks, formats and rules can
  // be attached to them. Each field that gets a rule in MakeFieldRules has to be in this list.
  const std::pair<const char*, int> sized[] = {
      {"PRS_CD", 0},          {"PRSSL_ID", 0},          {"PODR_CD_JOIN", 32},      {"USL_CD_JOIN", 32},
      {"CNTRCTANNX_ID", 0},   {"DOCTSPC_ID_CREATE", 0}, {"PRSDIR_CD", 0},          {"RQST_ID", 0},
      {"RSLTSLDSP_ID", 0},    {"TPP_CD", 0},            {"RGNSELTP_ID", 0},        {"PRSSL_DT_CREATE", 0},
      {"PRS_SURNAME", 40},    {"PRS_NAME", 40},         {"PRS_PATRONYMIC", 40},    {"PRSDIR_NMB", 128},
      {"RQST_JOB_NAME", 240}, {"DSUN_CD", 7},           {"PRSSL_QTTY", 0},         {"PRSSL_UET_QTTY", 0}};
  for (const auto& [name, size] : sized) q->AddField(QLatin1String(name), ftUnknown, size);
  const std::pair<const char*, int> calc[] = {{"C_USLTP_NAME", 24},  {"C_CNTRCT_DESCR", 128}, {"C_DOCTSPC_DESCR", 128},
                                              {"C_USL_DESCR", 320},  {"C_RQST_DESCR", 128},   {"C_PRS_DESCR", 160},
                                              {"C_PRSDIR_DESCR", 255}};
  for (const auto& [name, size] : calc) q->AddField(QLatin1String(name), ftString, size, fkCalculated);
  Fld(q, "PRS_CD")->SetRequired(true);
  Fld(q, "PRSSL_DT_CREATE")->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
  // The middle part 0 of the mask keeps the dot out of the value: 3 + 4 characters make the size 7
  // given above. The date mask has 1 there, so its separators stay in the text that the date
  // handler parses.
  Fld(q, "DSUN_CD")->SetEditMask(QStringLiteral("aaa.aaaa;0;_"));
  for (const char* f : {"PRSSL_QTTY", "PRSSL_UET_QTTY"}) Fld(q, f)->SetDisplayFormat(QStringLiteral("0.##"));
  q->OnNewRecord = [this](TDataSet* ds) { PrsSlNewRecord(ds); };
  q->BeforePost = [this](TDataSet* ds) { PrsSlBeforePost(ds); };
  q->OnCalcFields = [this](TDataSet* ds) { PrsSlCalcFields(ds); };
}

void TDtMdPersSluchEdt::MakeDetails() {
  IBqryPrsSlUslEdt = NewQuery("IBqryPrsSlUslEdt", QString::fromUtf8(cUslSelect));
  IBupdPrsSlUsl = NewUpdate("IBupdPrsSlUsl", IBqryPrsSlUslEdt, QStringLiteral("PERSSLUCHUSL"), cUslWritten, {"PRSSLU_ID"});
  IBupdPrsSlUsl->SetRefreshSQL(
      QStringLiteral("SELECT %1 FROM PERSSLUCHUSL WHERE PRSSLU_ID = :PRSSLU_ID").arg(cUslWritten.join(", ")));
  for (const char* f : {"TMPLMDEXM_GRP_NMB", "TMPLMDEXM_REQ"}) IBqryPrsSlUslEdt->AddField(QLatin1String(f), ftUnknown);
  MakeUslRules();
  IBqryUslPrice = NewQuery("IBqryUslPrice", QString());
  IBqryTmpDbl = NewQuery("IBqryTmpDbl", QString());
  IBqryTmpLev = NewQuery("IBqryTmpLev", QString());

  IBqryPrsSlAttrEdt = NewQuery("IBqryPrsSlAttrEdt", QStringLiteral("SELECT PRSSL_ID, PRSSLATTR_ID FROM PERSSLUCHATTR "
                                                                   "WHERE PRSSL_ID = :PRSSL_ID ORDER BY PRSSLATTR_ID"));
  IBupdPrsSlAttr = NewUpdate("IBupdPrsSlAttr", IBqryPrsSlAttrEdt, QStringLiteral("PERSSLUCHATTR"),
                             {"PRSSL_ID", "PRSSLATTR_ID"}, {"PRSSL_ID", "PRSSLATTR_ID"});
  // A row added to a case not yet saved gets -1 here, the case's id at that moment. GiveNewCaseId
  // replaces it during the save, once the case has its real number.
  IBqryPrsSlAttrEdt->OnNewRecord = [this](TDataSet* ds) {
    Fld(ds, "PRSSL_ID")->SetValue(Val(IBqryPrsSlEdt, "PRSSL_ID"));
  };

  // The list has no case filter: it is the whole dictionary, edited beside the case. A cause added
  // here is written in the same transaction as the case that refers to it.
  IBqryCauseFailEdt =
      NewQuery("IBqryCauseFailEdt", QStringLiteral("SELECT CSFL_ID, CSFL_NAME FROM CAUSEFAIL ORDER BY CSFL_NAME"));
  IBupdCauseFailEdt = NewUpdate("IBupdCauseFailEdt", IBqryCauseFailEdt, QStringLiteral("CAUSEFAIL"),
                                {"CSFL_ID", "CSFL_NAME"}, {"CSFL_ID"});
  IBqryCauseFailEdt->AddField(QStringLiteral("CSFL_ID"), ftUnknown)->SetRequired(true);
  IBqryCauseFailEdt->AddField(QStringLiteral("CSFL_NAME"), ftUnknown, 48)->SetRequired(true);

  IBqryPrsSlDirEdt = NewQuery(
      "IBqryPrsSlDirEdt",
      QStringLiteral("SELECT %1, MdSpc.MDSPC_CD_V021, MdSpc.MDSPC_NAME, MthDgn.MTHDGNSTD_NAME, PrfMd.PRFMD_NAME, "
                     "PrfBd.PRFBD_NAME, PrsDir.PRSDIR_DT, PrsDir.PRSDIR_NMB, LpuTo.LPU_CD AS LPU_CD_TO, "
                     "LpuTo.LPU_NAME AS LPU_NAME_TO, DirKnd.DIRKND_NAME, MdPrsSet.MDPRSSET_DESCR "
                     "FROM PERSSLDIR PrsSlDir INNER JOIN PERSSLUCH PrsSl ON (PrsSl.PRSSL_ID = PrsSlDir.PRSSL_ID) "
                     "LEFT OUTER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = PrsSlDir.MDSPC_ID) "
                     "LEFT OUTER JOIN METHDGNSTD MthDgn ON (MthDgn.MTHDGNSTD_ID = PrsSlDir.MTHDGNSTD_ID) "
                     "LEFT OUTER JOIN PRFMED PrfMd ON (PrfMd.PRFMD_ID = PrsSlDir.PRFMD_ID) "
                     "LEFT OUTER JOIN PRFBED PrfBd ON (PrfBd.PRFBD_ID = PrsSlDir.PRFBD_ID) "
                     "LEFT OUTER JOIN PERSDIR PrsDir ON (PrsDir.PRSDIR_CD = PrsSlDir.PRSDIR_ID) "
                     "LEFT OUTER JOIN LPU LpuTo ON (LpuTo.LPU_ID = PrsDir.LPU_ID_TO) "
                     "LEFT OUTER JOIN DIRKIND DirKnd ON (DirKnd.DIRKND_ID = PrsDir.DIRKND_ID) "
                     "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = PrsSlDir.MDPRSSET_ID) "
                     "WHERE PrsSlDir.PRSSL_ID = :PRSSL_ID ORDER BY PrsSlDir.PRSSLDIR_ID")
          .arg(Joined(cDirWritten, QStringLiteral("PrsSlDir.%1"), QStringLiteral(", "))));
  IBupdPrsSlDir = NewUpdate("IBupdPrsSlDir", IBqryPrsSlDirEdt, QStringLiteral("PERSSLDIR"), cDirWritten, {"PRSSLDIR_ID"});
  // As with the attributes, a referral of an unsaved case starts with case id -1 and gets the real
  // id when the case row is inserted.
  IBqryPrsSlDirEdt->OnNewRecord = [this](TDataSet* ds) {
    Fld(ds, "PRSSL_ID")->SetValue(Val(IBqryPrsSlEdt, "PRSSL_ID"));
  };
  for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
           {"C_NZN_NAME", 80}, {"C_MDSPC_DESCR", 80}, {"C_MTHDGNSTD_DESCR", 88}, {"C_PRFMD_DESCR", 328},
           {"C_PRFBD_DESCR", 248}, {"C_PRSDIR_DESCR", 120}})
    IBqryPrsSlDirEdt->AddField(QLatin1String(name), ftString, size, fkCalculated);
  IBqryPrsSlDirEdt->OnCalcFields = [this](TDataSet* ds) { DirCalcFields(ds); };
  // The number is taken at posting and not when the row is started, so a referral that is
  // cancelled before that uses none. An edited row keeps its id, and so does a new one whose id is
  // already set.
  IBqryPrsSlDirEdt->BeforePost = [this](TDataSet* ds) {
    if (ds->State() == dsInsert && Fld(ds, "PRSSLDIR_ID")->IsNull())
      Fld(ds, "PRSSLDIR_ID")
          ->SetValue(QryGetValue(FQry->IBqryRead2(), QStringLiteral("SELECT GEN_ID(GEN_PRSSLDIR_ID, 1) FROM RDB$DATABASE"), 0));
  };
}

void TDtMdPersSluchEdt::MakeVisUsl() {
  IBqryPrsSlVisUsl = NewQuery("IBqryPrsSlVisUsl", QString::fromUtf8(cVisUslSelect));
  IBqryPrsSlVisUsl->SetReadOnly(true);
  TIBQuery* q = IBqryPrsSlVisUsl;
  // The handler blanks the displayed text alone. The fields keep their values, so code can still
  // test the flags although the grid cell looks empty.
  for (const char* f : {"PRSSL_CLOSED", "VISUSL_IN_OSSID"}) {
    q->AddField(QLatin1String(f), ftUnknown)->OnGetText = [](TField*, QString& text, bool) { text.clear(); };
  }
  q->AddField(QStringLiteral("OPER_CD"), ftUnknown, 19);
  q->AddField(QStringLiteral("MDPRSSET_DESCR"), ftUnknown, 1024);
  q->AddField(QStringLiteral("C_USLTP_NAME"), ftString, 24, fkCalculated);
  q->AddField(QStringLiteral("C_USL_OPER"), ftString, 48, fkCalculated);
  q->AddField(QStringLiteral("C_USL_NAME_JOIN"), ftString, 320, fkCalculated);
  // Builds one code and one name from the service and the operation. With service A01 and
  // operation B7 the code is "A01/B7"; with one of them missing the other stands alone without the
  // slash, and with neither both texts are empty.
  q->OnCalcFields = [](TDataSet* ds) {
    QString tpName;
    if (gDtMdLookup) gDtMdLookup->GetUslTpName(Val(ds, "USLTP_ID"), tpName);
    Fld(ds, "C_USLTP_NAME")->SetAsString(tpName);
    const bool noUsl = Fld(ds, "USL_CD")->IsNull(), noOper = Fld(ds, "OPER_ID")->IsNull();
    QString code, name;
    if (noUsl) {
      code = Txt(ds, "OPER_CD");
      name = Txt(ds, "OPER_NAME");
    } else if (noOper) {
      code = Txt(ds, "USL_CD_JOIN");
      name = Txt(ds, "USL_NAME_JOIN");
    } else {
      code = QStringLiteral("%1/%2").arg(Txt(ds, "USL_CD_JOIN"), Txt(ds, "OPER_CD"));
      name = QStringLiteral("%1/%2").arg(Txt(ds, "USL_NAME_JOIN"), Txt(ds, "OPER_NAME"));
    }
    // A joined pair can be longer than either part, so both texts are cut to their fields, 48 and
    // 320 characters.
    SetCut(Fld(ds, "C_USL_OPER"), code);
    SetCut(Fld(ds, "C_USL_NAME_JOIN"), name);
  };
}

// ---------------------------------------------------------------- field rules

void TDtMdPersSluchEdt::Refuse(bool ok, const QString& error) const {
  // Raising inside a field's validation keeps the value from being accepted. Callers such as
  // ValidatePrsCd pass a string that the check in the first argument fills; as the parameter is a
  // reference, the filled text is seen whichever argument is evaluated first. Taken by value it
  // could be copied while still empty.
  if (!ok) throw Exception(error);
}

void TDtMdPersSluchEdt::CopyPrm(const std::initializer_list<std::pair<const char*, QVariant TPrmVar::*>>& fields) {
  // The slots hold the result of the latest check, so this must run right after the check of the
  // same field. An empty slot writes null, which removes the description of the previous code from
  // the row.
  for (const auto& [field, slot] : fields) Fld(IBqryPrsSlEdt, field)->SetValue(VarIsClear(FPrm.*slot) ? VarNull() : FPrm.*slot);
}

void TDtMdPersSluchEdt::MakeFieldRules() {
  TIBQuery* q = IBqryPrsSlEdt;
  // Attaches the pair of handlers of one field: the check may refuse the value, and the change
  // handler runs for an accepted one. Passing nullptr leaves that event as it was, as for
  // RGNSELTP_ID, which has a check but nothing to copy.
  const auto rule = [q](const char* name, std::function<void(TField*)> validate, std::function<void(TField*)> change) {
    TField* f = Fld(q, name);
    if (validate) f->OnValidate = std::move(validate);
    if (change) f->OnChange = std::move(change);
  };
  rule("PRS_CD", [this](TField* f) { ValidatePrsCd(f); }, [this](TField* f) { PrsCdChange(f); });
  // The department is looked up within the institution of the row, so LPU_ID has to be set before
  // the code; PrsSlNewRecord does it first. The user edits the joined code, while the column
  // written to the case is PODR_ID, filled by the change handler.
  rule("PODR_CD_JOIN",
       [this](TField* f) {
         QString e;
         Refuse(gDtMdValidate->ValidatePodrCd(int(VarToIntDef(Val(IBqryPrsSlEdt, "LPU_ID"), -1)), f->Value(), false, FPrm, e), e);
       },
       [this](TField*) { CopyPrm({{"PODR_ID", &P::PodrId}, {"PODR_NAME_JOIN", &P::PodrNameJoin}}); });
  // A text of blanks becomes null and not an empty string, so the IsNull tests elsewhere see a
  // case without a service.
  Fld(q, "USL_CD_JOIN")->OnSetText = [](TField* f, const QString& text) {
    if (text.trimmed().isEmpty()) f->Clear();
    else f->SetAsString(text);
  };
  rule("USL_CD_JOIN", [this](TField* f) { ValidateUslCd(f); }, [this](TField* f) { UslCdChange(f); });
  rule("CNTRCTANNX_ID",
       [this](TField* f) {
         QString e;
         Refuse(gDtMdValidate->ValidateCntrctAnnxId(f->Value(), false, FPrm, e), e);
       },
       [this](TField* f) {
         // The copy comes before TPP_CD is touched, because clearing that field can run its own
         // rule, which uses the same FPrm. A price list type of 2 clears the payment kind; with
         // another type, or with the contract removed, it stays.
         CopyPrm({{"CNTRCT_NMB", &P::CntrctNmb},
                  {"CNTRCT_DT_BEG", &P::CntrctDtBeg},
                  {"CNTRCT_DT_END", &P::CntrctDtEnd},
                  {"USLPRICETP_ID", &P::UslPriceTpId}});
         // A contract of its own price list does not go with a payment kind.
         if (!f->IsNull() && VarToIntDef(FPrm.UslPriceTpId, -1) == 2) Fld(IBqryPrsSlEdt, "TPP_CD")->Clear();
       });
  // The copied columns are for display: they feed C_DOCTSPC_DESCR and are not in the written list.
  // The doctor is stored through DOCTSPC_ID_CREATE alone.
  rule("DOCTSPC_ID_CREATE",
       [this](TField* f) {
         QString e;
         Refuse(gDtMdValidate->ValidateDoctSpcId(f->Value(), false, FPrm, e), e);
       },
       [this](TField*) {
         CopyPrm({{"DOCT_CD", &P::DoctCd},
                  {"DOCT_SURNAME", &P::DoctSurname},
                  {"DOCT_NAME", &P::DoctName},
                  {"DOCT_PATRONYMIC", &P::DoctPatronymic},
                  {"MDSPC_CD_V021", &P::MdSpcCdV021},
                  {"MDSPC_NAME", &P::MdSpcName}});
       });
  // The referral is checked against the patient of the row, or -1 when none is set, so the patient
  // has to be chosen first. The copied RGN_CD_PRSDIR is more than display: CheckRgnSel reads it
  // when the region selection is 1.
  rule("PRSDIR_CD",
       [this](TField* f) {
         QString e;
         const int prsCd = int(VarToIntDef(Val(IBqryPrsSlEdt, "PRS_CD"), -1));
         Refuse(gDtMdValidate->ValidatePrsDirCd(f->Value(), false, prsCd, FPrm, e), e);
       },
       [this](TField*) {
         CopyPrm({{"PRSDIR_DT", &P::PrsDirDt},
                  {"PRSDIR_NMB", &P::PrsDirNmb},
                  {"RGN_CD_PRSDIR", &P::RgnCdPrsDir},
                  {"RGN_CD_LPU_PRSDIR", &P::RgnCdLpuPrsDir},
                  {"LPU_CD_PRSDIR", &P::LpuCdPrsDir},
                  {"LPU_NAME_PRSDIR", &P::LpuNamePrsDir}});
       });
  rule("RQST_ID",
       [this](TField* f) {
         QString e;
         Refuse(gDtMdValidate->ValidateRqstId(f->Value(), false, FPrm, e), e);
       },
       [this](TField*) {
         CopyPrm({{"RQST_NMB", &P::RqstNmb}, {"RQST_DT", &P::RqstDt}, {"RQST_JOB_NAME", &P::RqstJobName}});
       });
  rule("RSLTSLDSP_ID", [this](TField* f) { ValidateRsltSlDsp(f); },
       [this](TField*) { CopyPrm({{"RSLTSLDSP_NAME", &P::RsltSlDspName}}); });
  rule("TPP_CD", [this](TField* f) { ValidateTppCd(f); }, [this](TField*) { CopyPrm({{"TPP_NAME", &P::TppName}}); });
  // Changing the region selection repeats the policy or region check for the payment kind already
  // in the row. It asks for the patient in FPerson, while a change of the payment kind asks for
  // the one in FPrsSl.
  rule("RGNSELTP_ID", [this](TField*) { CheckRgnSel(false); }, nullptr);
  Fld(q, "PRSSL_DT_CREATE")->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, FDtMdObj);
  rule("PRSSL_DT_CREATE",
       [this](TField* f) {
         QString msg;
         Refuse(gDtMdValidate->CheckDateNear(f->Value(), msg), msg);
       },
       nullptr);
}

void TDtMdPersSluchEdt::ValidatePrsCd(TField* f) {
  QString e;
  Refuse(gDtMdValidate->ValidatePrsCd(f->Value(), true, QStringLiteral("Пациент"), FPrm, e), e);
}

void TDtMdPersSluchEdt::PrsCdChange(TField* f) {
  CopyPrm({{"PRS_SURNAME", &P::PrsSurname},
           {"PRS_NAME", &P::PrsName},
           {"PRS_PATRONYMIC", &P::PrsPatronymic},
           {"PRS_SEX", &P::PrsSex},
           {"PRS_DT_BITH", &P::PrsDtBith}});
  // A missing patient is passed on as -1, which CheckRgnSel turns back into null for the policy
  // check.
  const int prsCd = f->IsNull() ? -1 : f->AsInteger();
  // The case object follows the row's patient: its policy is the one checked for the payment kind.
  FPrsSl->SetPrsCd(prsCd);
  FPerson->SetId(prsCd);
  // Loads the patient as of the user's working date, or today when no user settings exist. Without
  // a patient there is nothing to load; a failed load raises its text to whoever set the field.
  if (prsCd != -1) Refuse(FPerson->LoadOnDate(gPrivVar ? gPrivVar->DtWork : Today()), FPerson->LastError());
}

// The service is mandatory when PRSSL_USL_PAY is 1, the value a new case starts with, and optional
// otherwise. Besides guarding the field this runs again from PrsSlBeforePost, where it also
// refills FPrm for the checks that follow.
void TDtMdPersSluchEdt::ValidateUslCd(TField* f) {
  QString e;
  const bool required = VarToIntDef(Val(IBqryPrsSlEdt, "PRSSL_USL_PAY"), 0) == 1;
  Refuse(gDtMdValidate->ValidateUslCd(f->Value(), required, Today(), gGlbVar ? gGlbVar->LpuId : -1, VarNull(), VarNull(),
                                      VarNull(), QStringLiteral("3"), QString(), VarNull(), QString(), FPrm, e),
         e);
}

void TDtMdPersSluchEdt::UslCdChange(TField*) {
  CopyPrm({{"USL_CD", &P::UslCd},
           {"USL_CD_EXT", &P::UslCdExt},
           {"USLTP_ID", &P::UslTpId},
           {"USLGRP_ID", &P::UslGrpCd},
           {"USL_NAME_JOIN", &P::UslNameJoin},
           {"SIZE_NAME_SH", &P::SizeNameMain}});
  // Unlike the columns above, this one is left as it is when the check gave no value; CopyPrm
  // would write null.
  if (!VarIsClear(FPrm.UslExcludeForInog)) CopyPrm({{"USL_EXCLUDE_FOR_INOG", &P::UslExcludeForInog}});
  // The service brings its own special case, replacing the set.
  FSpcOccurSet->Clear();
  if (!VarIsClear(FPrm.SpcOccurId))
    FSpcOccurSet->AddItem(FPrm.SpcOccurId.toInt(), VarToStr(FPrm.SpcOccurCd), VarToStr(FPrm.SpcOccurName));
  // The text is rebuilt after both steps, so it also becomes empty when the new service brings no
  // special case.
  FSpcOccurSet->UpdateText();
}

void TDtMdPersSluchEdt::ValidateTppCd(TField* f) {
  QString e;
  Refuse(gDtMdValidate->ValidateTppCd(f->Value(), false, FPrm, e), e);
  // An empty payment kind passes without a look at the policy. Cases of a request depend on this,
  // since their payment kind is cleared.
  if (!f->IsNull()) CheckRgnSel(true);
}

// The patient's policy must fit the payment kind (region selection 0), or
// the referral's region must be known (1).
void TDtMdPersSluchEdt::CheckRgnSel(bool forTpp) {
  TDataSet* ds = IBqryPrsSlEdt;
  // A null selection reads as -1 and matches neither branch, so no policy or region is checked.
  const qint64 rgnSel = VarToIntDef(Val(ds, "RGNSELTP_ID"), -1);
  if (rgnSel == 0) {
    QVariant tpp = Val(ds, "TPP_CD");
    // The budget kind is checked as the OMS kind, so a budget case needs a policy that fits OMS.
    // The replacement is in a local value; the row keeps its own payment kind.
    if (gGlbVar && VarToIntDef(tpp, -1) == gGlbVar->TppCdBudget) tpp = int(gGlbVar->TppCdOms);
    const int id = forTpp ? FPrsSl->PrsCd() : FPerson->Id();
    const QVariant prsCd = id == -1 ? VarNull() : QVariant(id);
    Refuse(gDtMdValidate->ValidatePrsPolicyForTpp(prsCd, VarNull(), tpp, FPrsSl->DtBeg(), FPrm),
           gDtMdValidate->LastErrMsg());
  } else if (rgnSel == 1) {
    QString e;
    // The region is passed as required: a case with selection 1 and no referral region is refused.
    Refuse(gDtMdValidate->ValidateRgnCd(Val(ds, "RGN_CD_PRSDIR"), true, FPrm, e), e);
  }
}

void TDtMdPersSluchEdt::ValidateRsltSlDsp(TField* f) {
  // The result is narrowed by the examination kind when the case has exactly one. With none, or
  // with two or more, no single DspTpId applies and null is passed.
  TPrsSlMdExmTpLst* kinds = FPrsSl->MdExmTpLst();
  const QString dspTp = kinds->Count() == 1 ? kinds->Kind(0)->DspTpId() : QString();
  QString e;
  Refuse(gDtMdValidate->ValidateRsltSlDspCd(f->Value(), false, dspTp.isEmpty() ? VarNull() : QVariant(dspTp),
                                            Val(IBqryPrsSlEdt, "PRSSL_DT_CREATE"), FPrm, e),
         e);
}

// ---------------------------------------------------------------- the case row

void TDtMdPersSluchEdt::PrsSlNewRecord(TDataSet* ds) {
  // The calculated fields are switched off while the defaults are set, as each assignment would
  // otherwise rebuild all the descriptions from a half-filled row.
  const auto calc = std::exchange(ds->OnCalcFields, nullptr);
  Fld(ds, "LPU_ID")->SetValue(gGlbVar ? gGlbVar->LpuId : -1);
  // Setting the patient runs PrsCdChange, which loads the person and passes the id to FPrsSl. It
  // has to come before the payment kind, whose check looks for that patient's policy.
  if (FPrsSl->PrsCd() != -1) Fld(ds, "PRS_CD")->SetValue(FPrsSl->PrsCd());
  Fld(ds, "RQST_ID")->SetValue(VarIsClear(FPrsSl->RqstId()) ? VarNull() : FPrsSl->RqstId());
  for (const auto& [field, value] : std::initializer_list<std::pair<const char*, int>>{
           {"PRSSL_SCHM_VALID", 0}, {"PRSSL_RQST_CALC", FPrsSl->RqstCalc() ? 1 : 0}, {"PRSSL_USL_PAY", 1},
           {"OSSIDACCTP_ID", 0}, {"RGNSELTP_ID", 0}, {"PRSSL_REHAB", 0}, {"PRSSL_MOBILE", 0}})
    Fld(ds, field)->SetValue(value);
  Fld(ds, "PRSSL_DT_END")->Clear();
  Fld(ds, "PRSSL_DT_BEG")->Clear();
  const bool initRec = gPrivVar && gPrivVar->IsMdExmInitRec;
  // Chooses the first payment kind. A case of a request gets none; an ordinary case gets the OMS
  // kind; an examination case gets the user's preset, or stays empty when the preset is -1. A
  // preset that the field's check refuses is passed over, so the new case still opens.
  if (!VarIsClear(FPrsSl->RqstId())) {
    Fld(ds, "TPP_CD")->Clear();
  } else if (!initRec) {
    Fld(ds, "TPP_CD")->SetValue(gGlbVar ? int(gGlbVar->TppCdOms) : -1);
  } else if (gPrivVar->PrsSlTppCdInit != -1) {
    try {
      Fld(ds, "TPP_CD")->SetValue(gPrivVar->PrsSlTppCdInit);
    } catch (const std::exception&) {
    }
  }
  Fld(ds, "PRSSL_DT_CREATE")->SetValue(QDateTime(gPrivVar ? gPrivVar->DtWork : Today(), QTime(0, 0)));
  // The presets come after institution, patient and date, since setting them runs the field
  // checks. SetNewCaseCodes uses gPrivVar without a test; initRec being true means that it exists.
  if (initRec) SetNewCaseCodes(ds);
  ds->OnCalcFields = calc;
  Fld(ds, "PRSSL_ID")->SetValue(-1);  // the last value set runs the calculated fields once
}

// The user's presets of a new examination case, each ignoring its own failure.
void TDtMdPersSluchEdt::SetNewCaseCodes(TDataSet* ds) {
  const auto attempt = [](const std::function<void()>& set) {
    try {
      set();
    } catch (const std::exception&) {
    }
  };
  if (gPrivVar->MdExmUslIdInit != -1)
    attempt([&] {
      // The preset holds the service id, but the rules hang on the joined code. Setting the code
      // runs the check and lets UslCdChange fill USL_CD, the names and the special case; setting
      // USL_CD directly would skip all that.
      const QVariant cd = QryGetValue(
          FQry->IBqryRead2(), QStringLiteral("SELECT USL_CD_JOIN FROM USL WHERE USL_CD = %1").arg(gPrivVar->MdExmUslIdInit), 0);
      Fld(ds, "USL_CD_JOIN")->SetValue(cd);
    });
  // There is no test for -1 here: an id without a department gives an empty value, which is not
  // assigned.
  attempt([&] {
    const QVariant cd = QryGetValue(
        FQry->IBqryRead2(), QStringLiteral("SELECT PODR_CD_JOIN FROM PODR WHERE PODR_ID = %1").arg(gPrivVar->MdExmPodrIdInit), 0);
    if (!VarIsClear(cd)) Fld(ds, "PODR_CD_JOIN")->SetValue(cd);
  });
  if (gPrivVar->MdExmDoctSpcIdInit != -1)
    attempt([&] { Fld(ds, "DOCTSPC_ID_CREATE")->SetValue(gPrivVar->MdExmDoctSpcIdInit); });
}

void TDtMdPersSluchEdt::PrsSlBeforePost(TDataSet* ds) {
  if (Fld(ds, "PRS_CD")->IsNull()) throw Exception(QStringLiteral("Не указан код пациента!"));
  // Field checks run when a value is set, so a row that was loaded and changed elsewhere would get
  // past them. The service and the payment kind are therefore checked again at each post, which
  // also brings FPrm up to date for the tests below.
  ValidateUslCd(Fld(ds, "USL_CD_JOIN"));
  ValidateTppCd(Fld(ds, "TPP_CD"));
  if (VarToIntDef(Val(ds, "RSLTSLPRF_ID"), -1) == 5 && Fld(ds, "CSFL_ID")->IsNull())
    throw Exception(QStringLiteral("Не указано значение 'Причина отказа'"));
  if (FEditMode == 3) {
    QString e;
    // The end date comes from the case object and not from the row. When it is not set, an invalid
    // QDate is passed.
    Refuse(gDtMdValidate->CheckOssidPrdDate(VarToDate(FPrsSl->DtEnd()).value_or(QDate()), e), e);
    // Refuses a service closed to patients from elsewhere when three things meet: the service
    // carries the flag, the payment kind is OMS and the region type is 2. Flag and region type are
    // read from FPrm, so this has to stay below the two checks at the top.
    if (VarToIntDef(FPrm.UslExcludeForInog, 0) == 1 && gGlbVar && VarToIntDef(Val(ds, "TPP_CD"), -1) == gGlbVar->TppCdOms &&
        VarToIntDef(FPrm.RgnTpCd, -1) == 2)
      throw Exception(QStringLiteral("Данная услуга недоступна для иногороднего пациента.\r(см. Справочник -> Услуга)"));
  }
  // Account kind 1 needs the year and month, kind 0 may have them or not, and another kind must
  // not. Kind 2 with a period is refused; so is an empty kind with one, as it reads as -1.
  const qint64 accTp = VarToIntDef(Val(ds, "OSSIDACCTP_ID"), -1);
  const bool hasYearMonth = !Fld(ds, "OSSIDHD_ID")->IsNull();
  if (accTp == 1 && !hasYearMonth)
    throw Exception(QStringLiteral(
        "Не указано значение поля 'Год.мес'.\rУкажите год.мес (формат ГГГГ.ММ, напрмер: 2017.04) отчетного периода, куда "
        "будет включена текущая запись при расчете реестра"));
  if (accTp != 0 && accTp != 1 && hasYearMonth)
    throw Exception(
        QStringLiteral("Значение поля 'Год.мес' указывается только для вида счета 'Первичный' и 'Корректирующий'!"));
  // Contract and payment kind of such a case are not kept in its own row. They are cleared after
  // the payment check above, so a value entered earlier still had to be valid.
  if (!Fld(ds, "RQST_ID")->IsNull()) {
    Fld(ds, "CNTRCTANNX_ID")->Clear();
    Fld(ds, "TPP_CD")->Clear();
  }
  // An empty month is accepted; 0 and 13 are refused, 1 and 12 pass.
  const QVariant month = Val(ds, "PRSSL_MONTH_NEXT_DSP");
  if (!VarIsClear(month) && (month.toInt() < 1 || month.toInt() > 12))
    throw Exception(QStringLiteral(
        "Значение поля 'Месяц проведения следующего планового осмотра' должно быть в диапазоне 1..12 !"));
  // The number is drawn after the checks, so a refused post uses none. A generator works outside
  // transactions: a save that fails later leaves a gap, but two workstations do not get the same
  // id. The case object gets it too, so that row and object agree.
  if (ds->State() == dsInsert) {
    const QVariant id =
        QryGetValue(FQry->IBqryRead2(), QStringLiteral("SELECT GEN_ID(GEN_PRSSL_ID, 1) FROM RDB$DATABASE"), 0);
    if (VarIsClear(id)) throw EAbort();  // the handler has shown the error
    FPrsSl->SetId(id.toInt());
    Fld(ds, "PRSSL_ID")->SetValue(id);
  }
}

void TDtMdPersSluchEdt::PrsSlCalcFields(TDataSet* ds) {
  QString tpName;
  if (gDtMdLookup) gDtMdLookup->GetUslTpName(Val(ds, "USLTP_ID"), tpName);
  Fld(ds, "C_USLTP_NAME")->SetAsString(tpName);
  Fld(ds, "C_CNTRCT_DESCR")
      ->SetAsString(Fld(ds, "CNTRCTANNX_ID")->IsNull()
                        ? QString()
                        : QStringLiteral("№: %1, Прил: %2, ДатаНач: %3, ДатаКон: %4, Прейскурант: %5")
                              .arg(Txt(ds, "CNTRCT_NMB"), Txt(ds, "CNTRCTANNX_NMB"), DateTxt(ds, "CNTRCT_DT_BEG"),
                                   DateTxt(ds, "CNTRCT_DT_END"),
                                   VarToIntDef(Val(ds, "USLPRICETP_ID"), -1) == 1 ? QStringLiteral("общий")
                                                                                  : QStringLiteral("по договору")));
  Fld(ds, "C_DOCTSPC_DESCR")
      ->SetAsString(Fld(ds, "DOCTSPC_ID_CREATE")->IsNull()
                        ? QString()
                        : QStringLiteral("%1, %2 %3 %4, (%5) %6")
                              .arg(Txt(ds, "DOCT_CD"), Txt(ds, "DOCT_SURNAME"), Txt(ds, "DOCT_NAME"),
                                   Txt(ds, "DOCT_PATRONYMIC"), Txt(ds, "MDSPC_CD_V021"), Txt(ds, "MDSPC_NAME")));
  Fld(ds, "C_USL_DESCR")
      ->SetAsString(Fld(ds, "USL_CD")->IsNull() ? QString()
                                                : QStringLiteral("%1; ВидУсл: %2").arg(Txt(ds, "USL_NAME_JOIN"), tpName));
  // The text is cut because a job name of up to 240 characters goes into a field of 128, after the
  // number and the date.
  if (!Fld(ds, "RQST_ID")->IsNull())
    SetCut(Fld(ds, "C_RQST_DESCR"),
           QStringLiteral("№ %1 от %2; %3").arg(Txt(ds, "RQST_NMB"), DateTxt(ds, "RQST_DT"), Txt(ds, "RQST_JOB_NAME")));
  if (!Fld(ds, "PRS_CD")->IsNull())
    SetCut(Fld(ds, "C_PRS_DESCR"), QStringLiteral("%1 %2 %3, %4, %5")
                                       .arg(Txt(ds, "PRS_SURNAME"), Txt(ds, "PRS_NAME"), Txt(ds, "PRS_PATRONYMIC"),
                                            Txt(ds, "PRS_SEX"), DateTxt(ds, "PRS_DT_BITH")));
  SetPrsDirDescrField(ds);
}

// Writes the case row of the kind, then (insert, modify) its special cases,
// examination kinds, the change-log entry and the request duplicate check,
// all on the write transaction. A failure is shown here and aborts silently.
void TDtMdPersSluchEdt::PrsSlUpdateRecord(int kind) {
  try {
    // The case row goes first, as the side rows carry its id. A deletion ends right after it,
    // without touching the lists or writing a log entry.
    IBupdPrsSl->Apply(TUpdateKind(kind));
    if (kind == ukDelete) return;
    const int prsSlId = Fld(IBqryPrsSlEdt, "PRSSL_ID")->AsInteger();
    // Attributes and referrals entered before the first save still carry -1. They have to get the
    // real id now, because WriteAll applies them right after this row.
    if (kind == ukInsert) {
      GiveNewCaseId(IBqryPrsSlAttrEdt, prsSlId);
      GiveNewCaseId(IBqryPrsSlDirEdt, prsSlId);
    }
    WriteCaseDetails(prsSlId, kind == ukInsert);
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    throw EAbort();
  }
}

// Changes rows inside the cache; nothing goes to the database here. A null id counts as -1 and is
// replaced, a row with another id is left alone, and a closed dataset is skipped. The cursor ends
// behind the last row.
void TDtMdPersSluchEdt::GiveNewCaseId(TIBQuery* qry, int prsSlId) {
  if (!qry->Active()) return;
  for (qry->First(); !qry->Eof(); qry->Next()) {
    if (VarToIntDef(Val(qry, "PRSSL_ID"), -1) != -1) continue;
    qry->Edit();
    Fld(qry, "PRSSL_ID")->SetValue(prsSlId);
    qry->Post();
  }
}

// Remembers what the database held, as the base for the next difference. Both lists must be loaded
// before the call: ids missing from the note would later be treated as newly added.
void TDtMdPersSluchEdt::NoteCaseDetailsRead() {
  FReadSpcOccur.clear();
  for (int i = 0; i < FSpcOccurSet->Count(); ++i) FReadSpcOccur.push_back(FSpcOccurSet->Item(i)->Id);
  FReadMdExmTp.clear();
  TPrsSlMdExmTpLst* kinds = FPrsSl->MdExmTpLst();
  for (int i = 0; i < kinds->Count(); ++i) FReadMdExmTp.push_back(kinds->Kind(i)->Id());
}

// The special cases and kinds as the difference from those read: a code or a kind another
// workstation or operation wrote meanwhile stays.
void TDtMdPersSluchEdt::WriteCaseDetails(int prsSlId, bool inserted) {
  const auto rows = [prsSlId](const std::vector<int>& ids) {
    std::vector<TListRow> out;
    for (int id : ids) out.push_back({{prsSlId, id}, {}});
    return out;
  };
  // With 3 and 5 read and 5 and 8 in the set now, the difference is to remove 3 and add 8, and 5
  // is not touched. For an inserted case the old list is taken as empty, so the full set is added
  // whatever was noted.
  std::vector<int> now;
  for (int i = 0; i < FSpcOccurSet->Count(); ++i) now.push_back(FSpcOccurSet->Item(i)->Id);
  FSqlText = QStringLiteral("PERSSLUCHSPCOCCUR");
  WriteListDiff(FDtMdObj, {QStringLiteral("PERSSLUCHSPCOCCUR"), {QStringLiteral("PRSSL_ID"), QStringLiteral("SPCOCCUR_ID")}, {}},
                rows(inserted ? std::vector<int>() : FReadSpcOccur), rows(now));
  now.clear();
  TPrsSlMdExmTpLst* kinds = FPrsSl->MdExmTpLst();
  for (int i = 0; i < kinds->Count(); ++i) now.push_back(kinds->Kind(i)->Id());
  FSqlText = QStringLiteral("PERSSLUCHMDEXMTP");
  WriteListDiff(FDtMdObj, {QStringLiteral("PERSSLUCHMDEXMTP"), {QStringLiteral("PRSSL_ID"), QStringLiteral("MDEXMTP_ID")}, {}},
                rows(inserted ? std::vector<int>() : FReadMdExmTp), rows(now));
  // The row's own patient: the module's patient object may never have been loaded.
  Exec(QStringLiteral("EXECUTE PROCEDURE UPD_LOG_CHANGE ('PERSSLUCH', '%1', %2, %3);")
           .arg(inserted ? QLatin1Char('I') : QLatin1Char('U'))
           .arg(prsSlId)
           .arg(VarToIntDef(Val(IBqryPrsSlEdt, "PRS_CD"), -1)));
  // Comes after the row is written; the query leaves out the case's own id, so the case does not
  // find itself. A duplicate raises before the commit, and the write is not kept.
  if (!Fld(IBqryPrsSlEdt, "RQST_ID")->IsNull()) CheckRqstDouble(prsSlId);
  if (!inserted && FEditMode == 3) WriteCloseMarks(prsSlId);
}

void TDtMdPersSluchEdt::CheckRqstDouble(int prsSlId) {
  QString msg;
  // The check returns false both for a duplicate and for a failed query. A filled msg means a
  // duplicate; an empty one means that the database error is in FLastError.
  if (!CheckRqstPrsDouble(prsSlId, Fld(IBqryPrsSlEdt, "PRS_CD")->AsInteger(), msg, Fld(IBqryPrsSlEdt, "RQST_ID")->AsInteger()))
    throw Exception(msg.isEmpty() ? FLastError : msg);
}

void TDtMdPersSluchEdt::Exec(const QString& sql) {
  // The statement is noted before it runs, so after a failure FSqlText still holds the one that
  // raised.
  FSqlText = sql;
  QString err;
  Refuse(SqlExec(FDtMdObj->IBSQLWrite(), sql, err), err);
}

// ---------------------------------------------------------------- operations

TIBQuery* TDtMdPersSluchEdt::OpenPrsSl(int prsSlId) {
  try {
    TIBQuery* q = IBqryPrsSlEdt;
    q->Close();
    q->SetCachedUpdates(true);
    // Id -1 finds no row, which leaves an empty set for Insert below; Insert then runs
    // PrsSlNewRecord for the defaults.
    q->ParamByName(QStringLiteral("PRSSL_ID")).SetAsInteger(prsSlId);
    q->Open();
    // Has to come before Insert: a preset service puts its special case into the set through
    // UslCdChange, and clearing later would lose it.
    FSpcOccurSet->Clear();
    if (prsSlId == -1) {
      q->Insert();
    } else {
      // Opening a row does not run the field's change handler, so patient and request are handed
      // to the case object here.
      FPrsSl->SetPrsCd(int(VarToIntDef(Val(q, "PRS_CD"), -1)));
      FPrsSl->SetRqstId(Val(q, "RQST_ID"));
      // A save rewrites the special cases from the set: it starts as the stored one.
      if (!FSpcOccurSet->LoadForCase(prsSlId)) throw EAbort();
      FSpcOccurSet->UpdateText();
    }
    Refuse(FPrsSl->LoadFromDataSet(q), FPrsSl->LastError());
    // The note is taken once special cases and kinds are both loaded, and before the user can
    // change either.
    NoteCaseDetailsRead();
    IBqryPrsSlUslEdt->Close();
    IBqryPrsSlUslEdt->ParamByName(QStringLiteral("PRSSL_ID")).SetAsInteger(prsSlId);
    // Both columns come from subselects on the template and have no place in the written list, so
    // an edit of them could not be saved.
    for (const char* f : {"TMPLMDEXM_GRP_NMB", "TMPLMDEXM_REQ"}) Fld(IBqryPrsSlUslEdt, f)->SetReadOnly(true);
    IBqryPrsSlUslEdt->Open();
    // OpenVisUsl stores its error without showing it. It is raised here so that the handler below
    // shows it and the whole opening fails.
    if (!OpenVisUsl(prsSlId)) throw Exception(FLastError);
    IBqryCauseFailEdt->Close();
    IBqryCauseFailEdt->Open();
    for (TIBQuery* d : {IBqryPrsSlAttrEdt, IBqryPrsSlDirEdt}) {
      d->Close();
      d->ParamByName(QStringLiteral("PRSSL_ID")).SetAsInteger(prsSlId);
      d->Open();
    }
    return q;
  } catch (const EAbort&) {
    return nullptr;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return nullptr;
  }
}

// Can be called alone to re-read the bound visit services, for instance after DetachVisUsl,
// without touching the edited case. On failure it returns false with the text in FLastError and
// leaves showing it to the caller.
bool TDtMdPersSluchEdt::OpenVisUsl(int prsSlId) {
  try {
    IBqryPrsSlVisUsl->Close();
    IBqryPrsSlVisUsl->ParamByName(QStringLiteral("PRSSL_ID")).SetAsInteger(prsSlId);
    IBqryPrsSlVisUsl->Open();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

std::array<TDataSet*, 5> TDtMdPersSluchEdt::WrittenSets() const {
  // The case comes before its details, so that it has its number when they are posted. A new
  // written dataset belongs here and in WriteAll, which names its sets itself; the array size has
  // to grow with it.
  return {IBqryCauseFailEdt, IBqryPrsSlEdt, IBqryPrsSlUslEdt, IBqryPrsSlAttrEdt, IBqryPrsSlDirEdt};
}

bool TDtMdPersSluchEdt::SavePrsSl(QVariant& prsSlId) {
  FLastError.clear();
  for (TDataSet* d : WrittenSets()) DataSetSetMode(d, 1);
  // Read after posting, because a new case gets its number in PrsSlBeforePost. The caller receives
  // the id even when the save then fails.
  prsSlId = Val(IBqryPrsSlEdt, "PRSSL_ID");
  bool pending = false;
  for (TDataSet* d : WrittenSets()) {
    if (!d->Active()) continue;
    // A dataset still in edit or insert state means that its post was refused, so the save stops
    // before a transaction is opened.
    if (d->State() != dsBrowse) return false;
    pending = pending || d->UpdatesPending();
  }
  // FModified stands for changes the datasets cannot report. With neither that nor pending rows
  // the save succeeds without a transaction or a log entry.
  if (!pending && !FModified) return true;
  try {
    TWriteScope trans(FDtMdObj->IBTrWrite());
    WriteAll();
    // The pending changes are dropped after the commit. If a write or the commit fails, they stay
    // in the datasets and the user can correct them and save again.
    trans.Commit();
    CommitAll(trans);
    // Inside a transaction of an outer caller the rows are not final yet, so the old note stays as
    // the base. Replacing it would leave the next difference wrong if the caller rolled back.
    if (trans.Owns()) NoteCaseDetailsRead();
    FModified = false;
    return true;
  } catch (const std::exception& e) {
    if (!dynamic_cast<const EAbort*>(&e)) {
      FLastError = ExceptionMessage(e);
      AppHandleException(this, e);
    }
    return false;
  }
}

void TDtMdPersSluchEdt::WriteAll() {
  // Causes go first, since the case's CSFL_ID may point to one added in this session.
  if (IBqryCauseFailEdt->Active()) IBqryCauseFailEdt->ApplyUpdates();
  // Without pending changes of its own the row still goes through its modify
  // (writing what changed, if anything), with its special cases, kinds and log entry.
  if (IBqryPrsSlEdt->UpdatesPending()) IBqryPrsSlEdt->ApplyUpdates();
  else PrsSlUpdateRecord(ukModify);
  // The details go last: the case row they refer to has been written by now, and their -1 ids have
  // been replaced.
  for (TIBQuery* d : {IBqryPrsSlUslEdt, IBqryPrsSlAttrEdt, IBqryPrsSlDirEdt})
    if (d->Active()) d->ApplyUpdates();
}

void TDtMdPersSluchEdt::CommitAll(const TWriteScope& trans) {
  for (TDataSet* d : WrittenSets())
    if (d->Active()) CommitUpdatesAfter(trans, d);
}

void TDtMdPersSluchEdt::CancelAll() {
  for (TDataSet* d : std::initializer_list<TDataSet*>{IBqryPrsSlEdt, IBqryPrsSlAttrEdt, IBqryPrsSlDirEdt, IBqryCauseFailEdt})
    CancelEditOrUpdates(d);
  CancelUslEdits();
}

void TDtMdPersSluchEdt::CancelUslEdits() { CancelEditOrUpdates(IBqryPrsSlUslEdt); }

bool TDtMdPersSluchEdt::IsModified() const {
  if (FModified) return true;
  // An open edit counts even before anything is posted. A new case is in insert state from the
  // start, so it reports as modified at once.
  for (TDataSet* d : WrittenSets())
    if (d->Active() && (d->State() != dsBrowse || d->UpdatesPending())) return true;
  return false;
}

void TDtMdPersSluchEdt::CloseAll() {
  // The case set is closed last, as handlers of the detail sets read its PRSSL_ID.
  for (TDataSet* d : std::initializer_list<TDataSet*>{IBqryPrsSlAnsw, IBqryPrsSlAnswRslt, IBqryTmpDbl, IBqryTmpLev, IBqryUslPrice, IBqryPrsSlDirEdt, IBqryCauseFailEdt, IBqryPrsSlVisUsl,
                                                      IBqryPrsSlAttrEdt, IBqryPrsSlUslEdt, IBqryPrsSlEdt})
    d->Close();
}

void TDtMdPersSluchEdt::AddCauseFail(const QString& name) {
  const QVariant id = QryGetValue(FQry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_CSFL_ID, 1) FROM RDB$DATABASE"), 0);
  // Without a number no row is started, so the dictionary stays as it was.
  if (VarIsClear(id)) return;  // the handler has shown the error
  IBqryCauseFailEdt->Append();
  Fld(IBqryCauseFailEdt, "CSFL_ID")->SetValue(id);
  Fld(IBqryCauseFailEdt, "CSFL_NAME")->SetAsString(name);
  // The cause stays in the cache until SavePrsSl writes it, and CancelAll drops it. The case's own
  // CSFL_ID is not set here.
  IBqryCauseFailEdt->Post();
}

bool TDtMdPersSluchEdt::DetachVisUsl(const QStringList& visUslIds) {
  FLastError.clear();
  try {
    // One transaction covers the whole list. If the third of five ids is not a number, the error
    // is raised before the commit and the first two stay bound as well.
    TWriteScope trans(FDtMdObj->IBTrWrite());
    for (const QString& text : visUslIds) {
      // The text is trimmed and parsed, so " 15 " works as 15, and the parsed number and not the
      // text goes into the statement.
      const auto id = StrToInt(text.trimmed());
      if (!id) throw EConvertError(NotIntMsg(text));
      Exec(QStringLiteral("UPDATE VISITUSL SET PRSSL_ID = NULL WHERE (VISUSL_ID = %1)").arg(*id));
    }
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdPersSluchEdt::ExecSqlInTrans(const QString& sql) {
  return RunInWriteTrans(FDtMdObj->IBTrWrite(), this, [this, &sql] {
    // Starts a transaction when none is running; otherwise the statement joins the one already
    // open.
    if (!FDtMdObj->IBTrWrite()->InTransaction()) FDtMdObj->IBTrWrite()->StartTransaction();
    Exec(sql);
    return true;
  });
}

bool TDtMdPersSluchEdt::CheckRqstPrsDouble(int prsSlId, int prsCd, QString& msg, int rqstId) {
  msg.clear();
  TIBQuery* q = FQry->IBqryRead2();
  try {
    q->Close();
    q->SetSQL(QStringLiteral(
                  "SELECT PrsSl.PRS_CD, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, "
                  "GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH FROM PERSSLUCH PrsSl INNER JOIN PERSON Prs ON (Prs.PRS_CD = "
                  "PrsSl.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(PrsSl.PRS_CD, CURRENT_DATE) GetPrsHist ON "
                  "(GetPrsHist.PRS_ID_OUT = PrsSl.PRS_CD) WHERE (PrsSl.RQST_ID = %1) AND (PrsSl.PRS_CD = %2) AND "
                  "(PrsSl.PRSSL_ID <> %3)")
                  .arg(rqstId)
                  .arg(prsCd)
                  .arg(prsSlId));
    q->Open();
    // The answer is kept before the query is closed, since the test and the message both need the
    // open row. Closing frees this shared read query for its other users, such as the number
    // lookups.
    const bool found = !q->IsEmpty();
    if (found)
      msg = QStringLiteral("Пациент %1, %2 %3 %4, %5, %6 в заявке уже существует")
                .arg(Fld(q, "PRS_CD")->AsInteger())
                .arg(Txt(q, "PRS_SURNAME"), Txt(q, "PRS_NAME"), Txt(q, "PRS_PATRONYMIC"), Txt(q, "PRS_SEX"),
                     DateTxt(q, "PRS_DT_BITH"));
    q->Close();
    return !found;
  } catch (const std::exception& e) {
    q->Close();
    FLastError = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdPersSluchEdt::LoadPrsSlObj(TPrsSl* prsSl, TStringList* log) {
  log->Clear();
  prsSl->SetLog(log);
  prsSl->SetOwnerId(FPerson->Id());
  // The service list needs the id of its case before LoadAll. The method works on the object it is
  // given, not on FPrsSl, so the case being edited is not changed.
  prsSl->UslLst()->SetOwnerId(prsSl->Id());
  if (!prsSl->UslLst()->LoadAll()) {
    FLastError = prsSl->UslLst()->LastError();
    return false;
  }
  // A failure of the list has its text in the list's LastError, a failure of this step in the
  // case's own. Each is copied to FLastError, where the caller finds it.
  if (prsSl->ListMissingTmplUsl()) return true;
  FLastError = prsSl->LastError();
  return false;
}
