// TDtMdPersVisEdt: the tables, the load in every mode and the editing helpers.
#include "DMPersVisEdt.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Date.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "UnSpcOccurSet.h"
#include "VarUtils.h"

#include <QScopeGuard>
#include <functional>

using TSqlValues = std::vector<std::pair<QString, QVariant>>;

// A handler of a field or a dataset event kept aside while loaded rows are
// written, and put back when the guard goes (also after an error).
class TDtMdPersVisEdt::TDetach {
public:
  // Saves the handler by value and remembers the slot by reference, so the field or dataset must
  // outlive the guard.
  template <class F>
  explicit TDetach(F& slot) : FRestore([&slot, saved = slot] { slot = saved; }) {
    slot = nullptr;
  }
  // Needed because guards are kept in a vector, which moves them as it grows. The source is
  // emptied by hand: a moved-from std::function has no fixed state, and a leftover call would put
  // the handler back too early.
  TDetach(TDetach&& other) noexcept : FRestore(std::move(other.FRestore)) { other.FRestore = nullptr; }
  TDetach(const TDetach&) = delete;
  TDetach& operator=(const TDetach&) = delete;
  TDetach& operator=(TDetach&&) = delete;
  ~TDetach() {
    if (FRestore) FRestore();
  }

private:
  std::function<void()> FRestore;
};

namespace {

// The names must agree with the column names and aliases of the statements below, because
// CopyQryRow matches them by name; a column without a field here is silently passed over.
const TFieldSpec cVisMedFields[] = {
    {"VISMD_ID", ftInteger, 0},         {"LPU_ID", ftInteger, 0},          {"PRS_ID", ftInteger, 0},
    {"VIS_DT", ftDateTime, 0},          {"VISMD_DT_NEXT", ftDateTime, 0},  {"MDPRSSET_ID", ftInteger, 0},
    {"MDPRSSET_DESCR", ftString, 1024}, {"PODR_ID", ftInteger, 0},         {"PODR_CD_JOIN", ftString, 32},
    {"PODR_NAME_JOIN", ftString, 240},  {"VISGL_CD", ftSmallint, 0},       {"PRSCRD_NMB", ftString, 24},
    {"GRPZD_ID", ftInteger, 0},         {"GRPZD_CD", ftString, 8},         {"RSLTOBR_ID", ftSmallint, 0},
    {"RSLTOBR_NAME", ftString, 320},    {"ISHDZAB_ID", ftSmallint, 0},     {"ISHDZAB_NAME", ftString, 64},
    {"PRFMD_ID", ftSmallint, 0},        {"PRFMD_NAME", ftString, 320},     {"MDHLPFRM_ID", ftSmallint, 0},
    {"PRS_ID_PAR", ftInteger, 0},       {"PRS_SURNAME_PAR", ftString, 40}, {"PRS_NAME_PAR", ftString, 40},
    {"PRS_PATRONYMIC_PAR", ftString, 40}, {"PRS_SEX_PAR", ftString, 1},    {"PRS_DT_BITH_PAR", ftDate, 0},
    {"FAMREL_NAME", ftString, 16},      {"VISMD_REHAB", ftSmallint, 0},    {"USLGRP_ID", ftSmallint, 0},
    {"VISMD_WEIGHT", ftBCD, 2},         {"PLCVIS_ID", ftInteger, 0},
};

// Services keep VISUSL_ID as the link to their diagnoses and VISUSL_ID_PAR as the link from an
// additional service to its main one.
const TFieldSpec cVisUslFields[] = {
    {"USL_ID", ftInteger, 0},            {"VISUSL_CNT", ftSmallint, 0},      {"VISUSL_QTY", ftBCD, 2},
    {"VISUSL_UET_CNT", ftSmallint, 0},   {"VISUSL_UET_QTTY", ftBCD, 2},      {"TPP_ID", ftSmallint, 0},
    {"OSSIDACCTP_ID", ftSmallint, 0},    {"CNTRCT_ID", ftInteger, 0},        {"USL_CD_JOIN", ftString, 32},
    {"USL_CD_EXT", ftString, 20},        {"USLTP_ID", ftInteger, 0},         {"USL_NAME_JOIN", ftString, 800},
    {"USLGRP_ID", ftSmallint, 0},        {"SIZE_NAME_SH", ftString, 16},     {"TPP_NAME", ftString, 128},
    {"CNTRCT_NMB", ftInteger, 0},        {"CNTRCT_DT_BEG", ftDateTime, 0},   {"CNTRCT_DT_END", ftDateTime, 0},
    {"USLPRICETP_ID", ftSmallint, 0},    {"CNTRCTANNX_ID", ftInteger, 0},    {"CNTRCTANNX_NMB", ftSmallint, 0},
    {"MDPRSSET_ID_DIR", ftInteger, 0},   {"MDPRSSET_DESCR_DIR", ftString, 1024}, {"OPER_ID", ftInteger, 0},
    {"OPER_CD", ftString, 19},           {"OPER_NAME", ftString, 240},       {"PRSDIR_ID", ftInteger, 0},
    {"PRSDIR_DESCR", ftString, 320},     {"PRSINSW_ID", ftInteger, 0},       {"C_PRSINSW_DESCR", ftString, 320},
    {"SPCOCCUR_CD_SET", ftString, 24},   {"SPCOCCUR_NAME_SET", ftString, 1024}, {"USL_IN_OTHER_LPU", ftSmallint, 0},
    {"VISUSL_IN_OSSID", ftSmallint, 0},  {"PRSSL_ID", ftInteger, 0},         {"OSSIDHD_ID", ftInteger, 0},
    {"VISUSL_ID", ftInteger, 0},         {"VISUSL_ID_PAR", ftInteger, 0},    {"VISUSL_TOOTH_NMB", ftSmallint, 0},
    {"VISUSL_BIOPSY", ftSmallint, 0},
};

// VISUSL_ID names the service a diagnosis belongs to. For rows not saved yet it holds a temporary
// number.
const TFieldSpec cVisDgnsFields[] = {
    {"VISUSL_ID", ftInteger, 0},   {"VISDS_ID", ftInteger, 0},   {"DSUN_CD", ftString, 7},
    {"DSCH_CD", ftSmallint, 0},    {"DSTP_CD", ftSmallint, 0},   {"DS_NAME_JOIN", ftString, 400},
    {"DSCH_CD_EXT", ftString, 1},  {"DSCH_NAME", ftString, 64},  {"EPMR_ID", ftInteger, 0},
};

// Names of the accompanying person are those valid today, by CURRENT_DATE and not by the visit
// date. The kinship is looked up between that person and the patient, which is why :PRS is bound
// besides the visit.
const QString cStoredVisSql = QStringLiteral(
    "SELECT VisMd.VISMD_CD AS VISMD_ID, VisMd.PRS_CD AS PRS_ID, VisMd.VIS_DT, VisMd.LPU_ID, VisMd.MDPRSSET_ID, "
    "VisMd.PODR_ID, VisMd.VISMD_DT_NEXT, VisMd.VISGL_CD, VisMd.PRSCRD_NMB, VisMd.GRPZD_ID, VisMd.RSLTOBR_ID, "
    "VisMd.ISHDZAB_ID, VisMd.PRFMD_ID, VisMd.MDHLPFRM_ID, VisMd.PRS_ID_PAR, VisMd.VISMD_REHAB, VisMd.USLGRP_ID, "
    "VisMd.VISMD_WEIGHT, VisMd.PLCVIS_ID, MdPrsSet.MDPRSSET_DESCR, Podr.PODR_CD_JOIN, Podr.PODR_NAME_JOIN, "
    "GrpZd.GRPZD_CD, RsltObr.RSLTOBR_NAME, IshdZab.ISHDZAB_NAME, PrfMd.PRFMD_NAME, "
    "PrsHist.PRS_SURNAME AS PRS_SURNAME_PAR, PrsHist.PRS_NAME AS PRS_NAME_PAR, "
    "PrsHist.PRS_PATRONYMIC AS PRS_PATRONYMIC_PAR, PrsHist.PRS_SEX AS PRS_SEX_PAR, "
    "PrsPar.PRS_DT_BITH AS PRS_DT_BITH_PAR, FmRel.FAMREL_NAME "
    "FROM VISITMED VisMd "
    "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = VisMd.MDPRSSET_ID) "
    "LEFT OUTER JOIN PODR Podr ON (Podr.PODR_ID = VisMd.PODR_ID) "
    "LEFT OUTER JOIN GRPZD GrpZd ON (GrpZd.GRPZD_ID = VisMd.GRPZD_ID) "
    "LEFT OUTER JOIN RSLTOBR RsltObr ON (RsltObr.RSLTOBR_ID = VisMd.RSLTOBR_ID) "
    "LEFT OUTER JOIN ISHODZAB IshdZab ON (IshdZab.ISHDZAB_ID = VisMd.ISHDZAB_ID) "
    "LEFT OUTER JOIN PRFMED PrfMd ON (PrfMd.PRFMD_ID = VisMd.PRFMD_ID) "
    "LEFT OUTER JOIN GET_PERSHIST(VisMd.PRS_ID_PAR, CURRENT_DATE) PrsHist ON (1 = 1) "
    "LEFT OUTER JOIN PERSON PrsPar ON (PrsPar.PRS_CD = VisMd.PRS_ID_PAR) "
    "LEFT OUTER JOIN PERSPAR PersPar ON (PersPar.PRS_CD = :PRS) AND (PersPar.PRS_CD_PAR = VisMd.PRS_ID_PAR) "
    "LEFT OUTER JOIN FAMREL FmRel ON (FmRel.FAMREL_ID = PersPar.FAMREL_ID) "
    "WHERE VisMd.VISMD_CD = :VISMD");

// The inner joins give a row only when the appendix really has an item for that service;
// LoadVisMed then adds the columns a contract cannot supply.
const QString cContractVisSql = QStringLiteral(
    "SELECT Cntrct.PRS_ID, Cntrct.PODR_ID, Podr.PODR_CD_JOIN, Podr.PODR_NAME_JOIN "
    "FROM CONTRACT Cntrct INNER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCT_ID = Cntrct.CNTRCT_ID) "
    "INNER JOIN CONTRACTITM CntrctItm ON (CntrctItm.CNTRCTANNX_ID = CntrctAnnx.CNTRCTANNX_ID) "
    "LEFT OUTER JOIN PODR Podr ON (Podr.PODR_ID = Cntrct.PODR_ID) "
    "WHERE (CntrctItm.CNTRCTANNX_ID = :ANNX) AND (CntrctItm.USL_ID = :USL)");

// Rows with VISUSL_ID_PAR filled are additional services and are left out, so FVisUsl is loaded
// with main services only.
const QString cStoredUslSql = QStringLiteral(
    "SELECT DISTINCT VisUsl.USL_CD AS USL_ID, VisUsl.VISUSL_CNT, VisUsl.VISUSL_QTY, VisUsl.VISUSL_UET_CNT, "
    "VisUsl.VISUSL_UET_QTTY, VisUsl.TPP_CD AS TPP_ID, VisUsl.OSSIDACCTP_ID, VisUsl.MDPRSSET_ID_DIR, "
    "VisUsl.PRSDIR_ID, VisUsl.USL_IN_OTHER_LPU, VisUsl.VISUSL_IN_OSSID, VisUsl.PRSSL_ID, VisUsl.OSSIDHD_ID, "
    "VisUsl.VISUSL_ID, VisUsl.OPER_ID, VisUsl.PRSINSW_ID, VisUsl.VISUSL_ID_PAR, VisUsl.VISUSL_TOOTH_NMB, "
    "VisUsl.VISUSL_BIOPSY, MdPrsSet.MDPRSSET_DESCR AS MDPRSSET_DESCR_DIR, U.USL_CD_JOIN, U.USLTP_ID, "
    "U.USL_NAME_JOIN, U.USLGRP_CD AS USLGRP_ID, U.USL_CD_EXT, Sz.SIZE_NAME_SH, Tp.TPP_NAME, "
    "CntrctAnnx.CNTRCTANNX_ID, CntrctAnnx.CNTRCTANNX_NMB, Cntrct.CNTRCT_NMB, Cntrct.CNTRCT_DT_BEG, "
    "Cntrct.CNTRCT_DT_END, Cntrct.USLPRICETP_ID, Cntrct.CNTRCT_ID, SpcOcc.SPCOCCUR_CD_SET, "
    "SpcOcc.SPCOCCUR_NAME_SET, Oper.OPER_CD, Oper.OPER_NAME "
    "FROM VISITUSL VisUsl "
    "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = VisUsl.MDPRSSET_ID_DIR) "
    "LEFT OUTER JOIN USL U ON (U.USL_CD = VisUsl.USL_CD) "
    "LEFT OUTER JOIN SIZEQTTY Sz ON (Sz.SIZE_ID = U.SIZE_ID_MAIN) "
    "LEFT OUTER JOIN TYPEPAY Tp ON (Tp.TPP_CD = VisUsl.TPP_CD) "
    "LEFT OUTER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = VisUsl.CNTRCTANNX_ID) "
    "LEFT OUTER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = CntrctAnnx.CNTRCT_ID) "
    "LEFT OUTER JOIN GET_VISUSLSPCOCCUR_CD_SET(VisUsl.VISUSL_ID) SpcOcc ON (SpcOcc.VISUSL_ID_OUT = VisUsl.VISUSL_ID) "
    "LEFT OUTER JOIN OPERATION Oper ON (Oper.OPER_ID = VisUsl.OPER_ID) "
    "WHERE (VisUsl.VISMD_CD = :VISMD) AND (VisUsl.VISUSL_ID_PAR IS NULL) ORDER BY VisUsl.VISUSL_ID");

// The quantity comes from the contract item. The CAST columns supply the starting values of a
// service not yet given under the same names as cStoredUslSql uses, so both load through the same
// path.
const QString cContractUslSql = QStringLiteral(
    "SELECT Cntrct.CNTRCT_ID, Cntrct.PRS_ID, Cntrct.CNTRCT_NMB, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, "
    "CntrctAnnx.CNTRCTANNX_ID, CntrctAnnx.CNTRCTANNX_NMB, Cntrct.USLPRICETP_ID, Cntrct.PODR_ID, CntrctItm.USL_ID, "
    "CntrctItm.MDPRSSET_ID_DIR, MdPrsSet.MDPRSSET_DESCR AS MDPRSSET_DESCR_DIR, Sz.SIZE_NAME_SH, U.USL_CD_JOIN, "
    "U.USL_NAME_JOIN, U.USLGRP_CD AS USLGRP_ID, U.USLTP_ID, CntrctItm.CNTRCTITM_QTTY AS VISUSL_QTY, "
    "CAST(1 AS SMALLINT) AS VISUSL_CNT, CAST(0 AS SMALLINT) AS OSSIDACCTP_ID, CAST(NULL AS INTEGER) AS OSSIDHD_ID, "
    "CAST(0 AS SMALLINT) AS USL_IN_OTHER_LPU, CAST(1 AS SMALLINT) AS VISUSL_IN_OSSID, "
    "CAST(NULL AS INTEGER) AS PRSDIR_ID, CAST(NULL AS INTEGER) AS VISUSL_ID_PAR "
    "FROM CONTRACT Cntrct INNER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCT_ID = Cntrct.CNTRCT_ID) "
    "INNER JOIN CONTRACTITM CntrctItm ON (CntrctItm.CNTRCTANNX_ID = CntrctAnnx.CNTRCTANNX_ID) "
    "INNER JOIN USL U ON (U.USL_CD = CntrctItm.USL_ID) "
    "LEFT OUTER JOIN SIZEQTTY Sz ON (Sz.SIZE_ID = U.SIZE_ID_MAIN) "
    "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = CntrctItm.MDPRSSET_ID_DIR) "
    "WHERE (CntrctItm.CNTRCTANNX_ID = :ANNX) AND (CntrctItm.USL_ID = :USL)");

// Items with VISUSL_ID filled already have their service in a visit and are not offered again.
const QString cBookedUslSql = QStringLiteral(
    "SELECT PrsIns.TPP_CD AS TPP_ID, Itm.USL_ID, Itm.CNTRCTANNX_ID, U.USL_CD_JOIN, U.USL_NAME_JOIN, U.USLTP_ID, "
    "U.USLGRP_CD AS USLGRP_ID, U.USL_CD_EXT, Sz.SIZE_NAME_SH, CAST(0 AS SMALLINT) AS OSSIDACCTP_ID, "
    "CAST(NULL AS INTEGER) AS OSSIDHD_ID, CAST(0 AS SMALLINT) AS USL_IN_OTHER_LPU, CAST(1 AS SMALLINT) AS VISUSL_CNT, "
    "CAST(1.00 AS NUMERIC(15,2)) AS VISUSL_QTY, CAST(NULL AS INTEGER) AS PRSDIR_ID, "
    "CAST(1 AS SMALLINT) AS VISUSL_IN_OSSID, CAST(NULL AS INTEGER) AS VISUSL_ID_PAR "
    "FROM PERSUSLITM Itm LEFT OUTER JOIN USL U ON (U.USL_CD = Itm.USL_ID) "
    "LEFT OUTER JOIN PERSINS PrsIns ON (PrsIns.PRSINS_ID = Itm.PRSINS_ID) "
    "LEFT OUTER JOIN SIZEQTTY Sz ON (Sz.SIZE_ID = U.SIZE_ID_MAIN) "
    "WHERE (Itm.PRSUSL_ID = :PRSUSL) AND (Itm.VISUSL_ID IS NULL)");

// Ends in FROM: each branch of LoadVisDgns adds its own source, which must name VISITDS as VisDs.
const QString cDgnsColumns =
    QStringLiteral("SELECT DISTINCT VisDs.VISDS_ID, VisDs.VISUSL_ID, VisDs.DSUN_CD, VisDs.DSCH_CD, VisDs.DSTP_CD, "
                   "VisDs.EPMR_ID FROM ");

}  // namespace

TDtMdPersVisEdt::TDtMdPersVisEdt(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner),
      FDtMdObj(dtMdObj),
      FQry(new TDtMdQry(this, dtMdObj)),
      FPerson(new TPerson(dtMdObj)),
      FAppProcObj(new TAppProcObj(dtMdObj)),
      FSpcOccurSet(new TSpcOccurSet()),
      FVisMed(new TClientDataSet(QStringLiteral("clDSVisMed"), this)),
      FVisUsl(new TClientDataSet(QStringLiteral("clDSVisUsl"), this)),
      FVisDgns(new TClientDataSet(QStringLiteral("clDSVisDgns"), this)),
      FUslGrp(new TIBQuery(this)) {
  // The helper reads through IBqryRead1, the same query LoadRows uses, so rows must be taken out
  // of that query before the helper runs.
  FSpcOccurSet->SetQuery(FQry->IBqryRead1());
  FUslGrp->SetName(QStringLiteral("IBqryUslGrp"));
  FUslGrp->SetDatabase(dtMdObj->Database());
  FUslGrp->SetTransaction(dtMdObj->IBTrRead());
  FUslGrp->SetSQL(QStringLiteral("SELECT CAST(USLGRP_CD AS SMALLINT) AS USLGRP_ID, USLGRP_NAME FROM USLGRP "
                                 "ORDER BY USLGRP_CD"));
  QStringList types;
  // The types are trimmed and joined into one text: " 1" and "2 " become "1, 2".
  for (const QString& t : gPrivVar->UslTpIdLst) types << t.trimmed();
  FUslTpIdSetText = types.join(QStringLiteral(", "));
  // The fields have to exist before AttachHandlers can hook anything to them.
  DefineFields();
  AttachHandlers();
}

TDtMdPersVisEdt::~TDtMdPersVisEdt() {
  if (TField* f = FVisUsl->FindField(QStringLiteral("OPER_CD"))) f->OnSetText = nullptr;
  CloseVisDS();
  // The three objects deleted here were made without an owner. The tables and FUslGrp were given
  // this module as theirs and are not deleted by hand.
  FSpcOccurSet->Clear();
  delete FSpcOccurSet;
  delete FAppProcObj;
  delete FPerson;
}

// Keeps the pointer, not a copy: the caller's parameters must live as long as the module uses
// them, and OpenVisEdt writes to them. Returning this allows a chained call.
TDtMdPersVisEdt* TDtMdPersVisEdt::SetPrm(TPrmPrsVisEdt* prm) {
  FPrm = prm;
  return this;
}

void TDtMdPersVisEdt::DefineFields() {
  FVisMed->AddFields(cVisMedFields);
  // Calculated fields are added apart from the lists above, because CopyQryRow writes to data
  // fields only and leaves these out.
  FVisMed->AddField(QStringLiteral("C_PRS_DESCR_PAR"), ftString, 60, fkCalculated);
  FVisUsl->AddFields(cVisUslFields);
  FVisUsl->AddField(QStringLiteral("C_CNTRCT_DESCR"), ftString, 128, fkCalculated);
  FVisUsl->AddField(QStringLiteral("C_USL_DESCR"), ftString, 320, fkCalculated);
  FVisUsl->AddField(QStringLiteral("C_USL_OPER"), ftString, 48, fkCalculated);
  FVisUsl->AddField(QStringLiteral("C_VISUSL_UET_QTTY"), ftString, 10, fkCalculated);
  FVisDgns->AddFields(cVisDgnsFields);
  FVisDgns->AddField(QStringLiteral("C_DSUN_CD"), ftString, 10, fkCalculated);
  const QString dtMask = gPrivVar->DtEditMask.isEmpty() ? QStringLiteral("!99/99/0000;1;_") : gPrivVar->DtEditMask;
  FVisMed->FieldByName(QStringLiteral("VIS_DT"))->SetEditMask(dtMask);
  FVisMed->FieldByName(QStringLiteral("VISMD_DT_NEXT"))->SetEditMask(dtMask);
  FVisUsl->FieldByName(QStringLiteral("OPER_CD"))->SetEditMask(QStringLiteral("a99.999.999.999.999;1;_"));
  // As in Delphi masks, the middle part tells whether the literals are stored: 0 here keeps the
  // point out of the value, so J45.0 is held as J450, while the 1 in the masks above keeps them.
  FVisDgns->FieldByName(QStringLiteral("DSUN_CD"))->SetEditMask(QStringLiteral("AAA.aaaa;0;_"));
}

void TDtMdPersVisEdt::CreateDataSets() {
  CloseVisDS();
  // The ids of removed rows belong to the load before this one; left in place they would be taken
  // for removals of the new visit.
  FDeletedUslIds.clear();
  FDeletedDSIds.clear();
  FVisMed->CreateDataSet();
  FVisUsl->IndexDefs.Clear();
  // One service may stand twice in a visit when its operation or its contract appendix differs.
  // PostVisUsl turns a breach of this key into a readable message.
  FVisUsl->IndexDefs.Add(QStringLiteral("VISUSL_PX"), QStringLiteral("USL_CD_JOIN;OPER_CD;CNTRCTANNX_ID"),
                         ixPrimary | ixUnique);
  FVisUsl->CreateDataSet();
  FVisDgns->IndexDefs.Clear();
  // The same diagnosis may appear under different services, but once under each.
  FVisDgns->IndexDefs.Add(QStringLiteral("VISDS_PX"), QStringLiteral("VISUSL_ID;DSUN_CD"), ixPrimary | ixUnique);
  FVisDgns->CreateDataSet();
  // Makes this index the current one, so the diagnoses run by service and then by code.
  FVisDgns->SetIndexName(QStringLiteral("VISDS_PX"));
}

void TDtMdPersVisEdt::CloseVisDS() {
  for (TClientDataSet* ds : {FVisDgns, FVisUsl, FVisMed})
    if (ds->Active()) ds->Close();
}

// ---- reading with bound values ------------------------------------------

TIBQuery* TDtMdPersVisEdt::OpenRead(TIBQuery* qry, const QString& sql, const TSqlValues& params) {
  // The queries are shared by many statements, so the old one is closed and unprepared before its
  // text is replaced. Values go in as parameters and not into the text that FLastSql keeps.
  qry->Close();
  qry->Unprepare();
  FLastSql = sql;
  qry->SetSQL(sql);
  for (const auto& [name, value] : params) qry->ParamByName(name).SetAsVariant(value);
  qry->Open();
  return qry;
}

QVariant TDtMdPersVisEdt::ReadValue(const QString& sql, const TSqlValues& params) {
  // Uses the second query, so that a single value can be fetched while rows are still being read
  // from the first.
  TIBQuery* qry = OpenRead(FQry->IBqryRead2(), sql, params);
  const QVariant value = qry->IsEmpty() ? VarNull() : qry->Field(0)->Value();
  qry->Close();
  // No row, a null and any other clear value all come back as the same null, so callers need one
  // test.
  return VarIsClear(value) ? VarNull() : value;
}

// Takes the current row out of the query as names with values. The query can then be closed and
// used again before the row is written.
TDtMdPersVisEdt::TColumns TDtMdPersVisEdt::RowColumns(TIBQuery* qry) const {
  TColumns columns;
  for (int i = 0; i < qry->FieldCount(); ++i) columns.emplace_back(qry->Field(i)->FieldName(), qry->Field(i)->Value());
  return columns;
}

// ---- loading ----------------------------------------------------------------

bool TDtMdPersVisEdt::OpenVisEdt(quint8 srcKind, quint8 focusKind, quint8 visMode, quint8 uslMode, quint8 dsMode,
                                 TPrmPrsVisEdt* prm) {
  // As the loaders read them, modes 1 and 4 take stored rows as they are, mode 2 takes them as a
  // new copy, and mode 0 starts new data from the source: 1 for a contract, 2 for a booking. With
  // source 0 the services and diagnoses come from the stored visit in any mode.
  FLastError.clear();
  FPrm = prm;
  FSrcKind = srcKind;
  FFocusKind = focusKind;
  FVisMode = visMode;
  FUslMode = uslMode;
  FDSMode = dsMode;
  // The patient is read again only when another one is asked for. A failure is shown, but the load
  // goes on.
  if (FPerson->Id() != FPrm->PrsId) {
    FPerson->SetId(FPrm->PrsId);
    if (!FPerson->LoadOnDate(gPrivVar->DtWork)) ShowErrorMsg(FPerson->LastError());
  }
  bool ok = false;
  {
    // These handlers react to a user's scrolling, adding and typing and must not run on loaded
    // rows. The guards put them back at the end of this block, also on the early return below.
    const TDetach scroll(FVisUsl->AfterScroll), uslNew(FVisUsl->OnNewRecord), dgnsNew(FVisDgns->OnNewRecord),
        grpZd(FVisMed->FieldByName(QStringLiteral("GRPZD_CD"))->OnValidate);
    try {
      CreateDataSets();
    } catch (const std::exception& e) {
      FLastError = ExceptionMessage(e);
      AppHandleException(this, e);
      return false;
    }
    try {
      // Stored rows must not look like changes. LoadColumns switches the log on again for a table
      // whose rows are to count as new.
      for (TClientDataSet* ds : {FVisMed, FVisUsl, FVisDgns}) ds->SetLogChanges(false);
      LoadVisMed();
      // Services go before diagnoses: LoadVisDgns takes the service id from FVisUsl or from
      // FUslIdTmp, and the loading of services sets both.
      LoadVisUsl();
      LoadVisDgns();
      for (TClientDataSet* ds : {FVisMed, FVisUsl}) ds->First();
      // Puts the cursor on the service the caller came from. Both keys are compared, so an
      // operation that is not given is looked for as null.
      if (!VarIsClear(FPrm->UslId) || !VarIsClear(FPrm->OperId))
        FVisUsl->Locate(QStringLiteral("USL_ID;OPER_ID"), QVariantList{FPrm->UslId, FPrm->OperId});
      // From here on the user's own edits are recorded in all three tables.
      for (TClientDataSet* ds : {FVisMed, FVisUsl, FVisDgns}) ds->SetLogChanges(true);
      ok = true;
    } catch (const std::exception& e) {
      // The text is kept for the caller, and a row caught halfway through is cancelled, so that no
      // table stays in insert state.
      FLastError = ExceptionMessage(e);
      for (TClientDataSet* ds : {FVisMed, FVisUsl, FVisDgns})
        if (ds->Active() && ds->State() != dsBrowse) ds->Cancel();
    }
  }
  // A copy is saved as a new visit. The id may be dropped only now, because all three loaders read
  // the old visit by it.
  if (ok && FVisMode == 2) FPrm->VisMdId = -1;
  // Scrolling went unnoticed during the load, so the handler is called once for the row the cursor
  // ended on, after a failed load too.
  if (FVisUsl->AfterScroll) FVisUsl->AfterScroll(FVisUsl);
  return ok;
}

// Tells whether loaded services or diagnoses count as inserted. A copy does; in mode 0 it depends
// on the source, because source 0 reads rows that are already stored: RowsAreNew(0) is false for
// source 0 and true for 1 and 2.
bool TDtMdPersVisEdt::RowsAreNew(quint8 mode) const { return mode == 2 || (mode == 0 && FSrcKind != 0); }

void TDtMdPersVisEdt::LoadVisMed() {
  // The visit row has a rule of its own: in mode 0 it is new for source 0 as well, because it is
  // then built from defaults and not read.
  const bool asNew = FVisMode == 0 || FVisMode == 2;
  const bool stored = FVisMode == 1 || FVisMode == 4 || (FVisMode == 2 && FSrcKind == 0);
  if (stored && FSrcKind <= 2) {
    // -1 means that there is no stored visit, and the table stays empty.
    if (FPrm->VisMdId == -1) return;
    LoadRows(FVisMed, cStoredVisSql, {{"VISMD", FPrm->VisMdId}, {"PRS", FPrm->PrsId}}, asNew, {});
  } else if (FVisMode == 0 && FSrcKind == 0) {
    LoadColumns(FVisMed, NewVisDefaults(), asNew, {});
  } else if (FVisMode == 0 && FSrcKind == 1) {
    // A contract item is known by its appendix and service together; with one of them missing
    // there is nothing to look up.
    if (VarIsClear(FPrm->CntrctAnnxId) || VarIsClear(FPrm->UslId)) return;
    TIBQuery* qry = OpenRead(FQry->IBqryRead1(), cContractVisSql, {{"ANNX", FPrm->CntrctAnnxId}, {"USL", FPrm->UslId}});
    // The columns are copied before the close and thrown away when the query was empty.
    TColumns columns = RowColumns(qry);
    const bool found = !qry->IsEmpty();
    qry->Close();
    if (!found) return;
    columns.insert(columns.end(), {{"LPU_ID", gGlbVar->LpuId},
                                   {"VIS_DT", QDateTime(FPrm->OnDate, QTime(0, 0))},
                                   {"VISMD_REHAB", 0},
                                   {"USLGRP_ID", 3}});
    // The staff set is optional: when it is given, its id and description are added together, so
    // that the row shows a name at once.
    if (!VarIsClear(FPrm->MdPrsSetId))
      AddLookedUp(columns, QStringLiteral("SELECT MDPRSSET_ID, MDPRSSET_DESCR FROM MEDPERSSET WHERE MDPRSSET_ID = :ID"),
                  FPrm->MdPrsSetId, {"MDPRSSET_ID", "MDPRSSET_DESCR"});
    LoadColumns(FVisMed, columns, asNew, {});
  } else if (FVisMode == 0 && FSrcKind == 2) {
    LoadColumns(FVisMed, NewVisFromBlock(), asNew, {});
  }
}

// A reference row by its id: its columns are added under the names given;
// nothing when the row is not found.
void TDtMdPersVisEdt::AddLookedUp(TColumns& columns, const QString& sql, const QVariant& id, const QStringList& names) {
  // Goes through the second query, like ReadValue. The names are matched to the columns by
  // position, so they must follow the order of the SELECT list.
  TIBQuery* qry = OpenRead(FQry->IBqryRead2(), sql, {{"ID", id}});
  if (!qry->IsEmpty())
    for (int i = 0; i < names.size() && i < qry->FieldCount(); ++i) columns.emplace_back(names[i], qry->Field(i)->Value());
  qry->Close();
}

// Builds the row of a visit made from scratch: the fixed part first, then either plain defaults or
// the user's own initial values from gPrivVar.
TDtMdPersVisEdt::TColumns TDtMdPersVisEdt::NewVisDefaults() {
  TColumns columns{{"VISMD_ID", -1},
                   {"LPU_ID", gGlbVar->LpuId},
                   {"VIS_DT", QDateTime(FPrm->OnDate, QTime(0, 0))},
                   {"VISMD_REHAB", 0},
                   {"PRS_ID", FPrm->PrsId}};
  const TPrivVar& p = *gPrivVar;
  // Without the initial record the settings below are not looked at, and the row gets fixed
  // numbers.
  if (!p.IsVisMdInitRec) {
    columns.emplace_back("USLGRP_ID", 3);
    if (p.IsUslPolicy) columns.emplace_back("MDHLPFRM_ID", 3);
    return columns;
  }
  // In these settings -1 means not set, and the field then stays empty.
  if (p.VisMdUslGrpIdInit != -1) columns.emplace_back("USLGRP_ID", p.VisMdUslGrpIdInit);
  if (p.VisMdMdPrsSetIdInit != -1)
    AddLookedUp(columns, QStringLiteral("SELECT MDPRSSET_ID, MDPRSSET_DESCR FROM MEDPERSSET WHERE MDPRSSET_ID = :ID"),
                p.VisMdMdPrsSetIdInit, {"MDPRSSET_ID", "MDPRSSET_DESCR"});
  // VISGL_NAME is not among the fields of FVisMed, so CopyQryRow passes over it and just the code
  // reaches the row.
  if (p.VisMdVisGlCdInit != -1)
    AddLookedUp(columns, QStringLiteral("SELECT VISGL_CD, VISGL_NAME FROM VISGOAL WHERE VISGL_CD = :ID"),
                p.VisMdVisGlCdInit, {"VISGL_CD", "VISGL_NAME"});
  if (p.VisMdPodrIdInit != -1)
    AddLookedUp(columns, QStringLiteral("SELECT PODR_ID, PODR_CD_JOIN, PODR_NAME_JOIN FROM PODR WHERE PODR_ID = :ID"),
                p.VisMdPodrIdInit, {"PODR_ID", "PODR_CD_JOIN", "PODR_NAME_JOIN"});
  // The result, the outcome and the form of help are filled in only under this setting, even when
  // initial values for them exist.
  if (p.IsUslPolicy) {
    if (p.VisMdRsltObrIdInit != -1)
      AddLookedUp(columns, QStringLiteral("SELECT RSLTOBR_ID, RSLTOBR_NAME FROM RSLTOBR WHERE RSLTOBR_ID = :ID"),
                  p.VisMdRsltObrIdInit, {"RSLTOBR_ID", "RSLTOBR_NAME"});
    if (p.VisMdIshdZabIdInit != -1)
      AddLookedUp(columns, QStringLiteral("SELECT ISHDZAB_ID, ISHDZAB_NAME FROM ISHODZAB WHERE ISHDZAB_ID = :ID"),
                  p.VisMdIshdZabIdInit, {"ISHDZAB_ID", "ISHDZAB_NAME"});
    if (p.VisMdMdHlpFrmIdInit != -1) columns.emplace_back("MDHLPFRM_ID", p.VisMdMdHlpFrmIdInit);
  }
  return columns;
}

TDtMdPersVisEdt::TColumns TDtMdPersVisEdt::NewVisFromBlock() {
  TColumns columns{{"LPU_ID", gGlbVar->LpuId}, {"VISMD_REHAB", 0}, {"USLGRP_ID", 3}};
  // The id is added apart from its names, so it stays in the row even when the lookup finds
  // nothing.
  if (FPrm->PodrId != -1) {
    columns.emplace_back("PODR_ID", FPrm->PodrId);
    AddLookedUp(columns, QStringLiteral("SELECT PODR_CD_JOIN, PODR_NAME_JOIN FROM PODR WHERE PODR_ID = :ID"),
                FPrm->PodrId, {"PODR_CD_JOIN", "PODR_NAME_JOIN"});
  }
  columns.emplace_back("PRS_ID", FPrm->PrsId);
  columns.emplace_back("VIS_DT", QDateTime(FPrm->OnDate, QTime(0, 0)));
  // The staff set passed in is the fallback: when the contract item names one of its own, that one
  // takes its place.
  QVariant setId = FPrm->MdPrsSetId;
  if (!VarIsClear(FPrm->CntrctAnnxId) && !VarIsClear(FPrm->UslId)) {
    const QVariant itemSet =
        ReadValue(QStringLiteral("SELECT MDPRSSET_ID FROM CONTRACTITM WHERE (CNTRCTANNX_ID = :ANNX) AND (USL_ID = :USL)"),
                  {{"ANNX", FPrm->CntrctAnnxId}, {"USL", FPrm->UslId}});
    if (!VarIsClear(itemSet)) setId = itemSet;
  }
  if (!VarIsClear(setId))
    AddLookedUp(columns, QStringLiteral("SELECT MDPRSSET_ID, MDPRSSET_DESCR FROM MEDPERSSET WHERE MDPRSSET_ID = :ID"),
                setId, {"MDPRSSET_ID", "MDPRSSET_DESCR"});
  return columns;
}

// Chooses the statement by source and mode, and leaves the table empty when the ids that the
// statement needs are not given.
void TDtMdPersVisEdt::LoadVisUsl() {
  const bool asNew = RowsAreNew(FUslMode);
  // With source 0 the stored services are read in any mode; sources 1 and 2 read them in modes 1
  // and 4.
  const bool stored = FSrcKind == 0 || (FSrcKind <= 2 && (FUslMode == 1 || FUslMode == 4));
  if (stored) {
    if (FPrm->VisMdId == -1) return;
    LoadRows(FVisUsl, cStoredUslSql, {{"VISMD", FPrm->VisMdId}}, asNew, {});
  } else if (FSrcKind == 1 && FUslMode == 0) {
    if (VarIsClear(FPrm->CntrctAnnxId) || VarIsClear(FPrm->UslId)) return;
    LoadRows(FVisUsl, cContractUslSql, {{"ANNX", FPrm->CntrctAnnxId}, {"USL", FPrm->UslId}}, asNew, {});
  } else if (FSrcKind == 2 && FUslMode == 0) {
    if (VarIsClear(FPrm->PrsUslId)) return;
    // BookingRowSteps runs on each row after its values are copied and before it is posted.
    LoadRows(FVisUsl, cBookedUslSql, {{"PRSUSL", FPrm->PrsUslId}}, asNew, [this] { BookingRowSteps(); });
  }
}

// A booked service is checked as typed: the appendix fills the contract
// fields, the code must be valid, the payment kind gets its name; a new row
// takes the next temporary id.
void TDtMdPersVisEdt::BookingRowSteps() {
  // Called by hand because CopyQryRow keeps the rules of these fields switched off. The order is
  // that of typing: the appendix first, then the check of the code, then what follows from the
  // code.
  clDSVisUslCNTRCTANNX_IDChange(FVisUsl->FieldByName(QStringLiteral("CNTRCTANNX_ID")));
  TField* code = FVisUsl->FieldByName(QStringLiteral("USL_CD_JOIN"));
  clDSVisUslUSL_CD_JOINValidate(code);
  clDSVisUslUSL_CD_JOINChange(code);
  TField* tpp = FVisUsl->FieldByName(QStringLiteral("TPP_ID"));
  // Without a payment kind there is nothing to check. Otherwise the check goes first, because the
  // name written here is read from FValRslt.
  if (!tpp->IsNull()) {
    clDSVisUslTPP_IDValidate(tpp);
    FVisUsl->FieldByName(QStringLiteral("TPP_NAME"))->SetValue(FValRslt.TppName);
  }
  // The counter runs downward, so rows added in one session do not share a number: after -4 comes
  // -5. The diagnoses of the booking are tied to this number.
  if (FUslMode == 0) FVisUsl->FieldByName(QStringLiteral("VISUSL_ID"))->SetValue(--FUslIdTmp);
}

void TDtMdPersVisEdt::LoadVisDgns() {
  // Belongs to one load and is filled again only by the branch for a new visit from a booking.
  FBookedDsRead.clear();
  const bool asNew = RowsAreNew(FDSMode);
  if (FSrcKind == 0 || (FSrcKind == 2 && (FDSMode == 1 || FDSMode == 4))) {
    if (FPrm->VisMdId == -1) return;
    LoadRows(FVisDgns,
             cDgnsColumns + QStringLiteral("VISITUSL VisUsl INNER JOIN VISITDS VisDs ON (VisDs.VISUSL_ID = VisUsl.VISUSL_ID) "
                                           "WHERE VisUsl.VISMD_CD = :VISMD"),
             {{"VISMD", FPrm->VisMdId}}, asNew, {});
  } else if (FSrcKind == 1 && FDSMode == 0) {
    if (FPrm->DSUnCd.isEmpty()) return;
    // The contract gives no list of diagnoses, so one row is made from the code passed in. It is
    // tied to the current service, or to 0 when no service was loaded.
    LoadColumns(FVisDgns,
                {{"VISDS_ID", -1},
                 {"VISUSL_ID", FVisUsl->IsEmpty() ? 0 : FVisUsl->FieldByName(QStringLiteral("VISUSL_ID"))->AsInteger()},
                 {"DSTP_CD", 1},
                 {"DSUN_CD", FPrm->DSUnCd},
                 {"EPMR_ID", VarNull()}},
                asNew, {});
  } else if (FSrcKind == 1 && (FDSMode == 1 || FDSMode == 4)) {
    // The id of the service row is the exact key. Without it the service is found by visit and
    // service code; without these either, no diagnosis is loaded.
    if (!VarIsClear(FPrm->VisUslId))
      LoadRows(FVisDgns, cDgnsColumns + QStringLiteral("VISITDS VisDs WHERE VisDs.VISUSL_ID = :VISUSL"),
               {{"VISUSL", FPrm->VisUslId}}, asNew, {});
    else if (FPrm->VisMdId != -1 && !VarIsClear(FPrm->UslId))
      LoadRows(FVisDgns,
               cDgnsColumns + QStringLiteral("VISITUSL VisUsl INNER JOIN VISITDS VisDs ON (VisDs.VISUSL_ID = VisUsl.VISUSL_ID) "
                                             "WHERE (VisUsl.VISMD_CD = :VISMD) AND (VisUsl.USL_CD = :USL)"),
               {{"VISMD", FPrm->VisMdId}, {"USL", FPrm->UslId}}, asNew, {});
  } else if (FSrcKind == 2 && FDSMode == 0) {
    if (VarIsClear(FPrm->PrsUslId)) return;
    // The diagnoses were written under the medical record of the booking, so they are found
    // through its EPMR_ID and not through a visit.
    LoadRows(FVisDgns,
             cDgnsColumns + QStringLiteral("VISITDS VisDs WHERE VisDs.EPMR_ID IN "
                                           "(SELECT PrsUsl.EPMR_ID FROM PERSUSL PrsUsl WHERE PrsUsl.PRSUSL_ID = :PRSUSL)"),
             {{"PRSUSL", FPrm->PrsUslId}}, asNew, [this] {
               const auto value = [this](const char* name) { return FVisDgns->FieldByName(QLatin1String(name))->Value(); };
               // The values are noted as they were read, under the id of the diagnosis. This must
               // come before the next line, which replaces the service id.
               FBookedDsRead[value("VISDS_ID").toInt()] = {value("VISUSL_ID"), value("DSUN_CD"), value("DSCH_CD"),
                                                           value("DSTP_CD")};
               // Ties the diagnosis to the service that took the latest temporary number in
               // BookingRowSteps; the old service id would point to no row of FVisUsl.
               FVisDgns->FieldByName(QStringLiteral("VISUSL_ID"))->SetValue(FUslIdTmp);
             });
  }
}

// Reads everything and closes the query before the first row is written: the rules run during the
// writing may need the same query, which would end a loop still reading from it.
void TDtMdPersVisEdt::LoadRows(TClientDataSet* ds, const QString& sql, const TSqlValues& params, bool asNew,
                               const std::function<void()>& extra) {
  TIBQuery* qry = OpenRead(FQry->IBqryRead1(), sql, params);
  std::vector<TColumns> rows;
  for (qry->First(); !qry->Eof(); qry->Next()) rows.push_back(RowColumns(qry));
  qry->Close();
  for (const TColumns& row : rows) LoadColumns(ds, row, asNew, extra);
}

void TDtMdPersVisEdt::LoadColumns(TClientDataSet* ds, const TColumns& columns, bool asNew,
                                  const std::function<void()>& extra) {
  // With the log on, the appended row is recorded as an insert. It is not switched off again here,
  // so the rows that follow in the same table are recorded too.
  if (asNew) ds->SetLogChanges(true);
  ds->Append();
  CopyQryRow(ds, columns);
  // Runs before Post, so the key fields it changes are in place when the unique index checks the
  // row.
  if (extra) extra();
  ds->Post();
}

// Switches off the rules of the fields that take part in lookups, for as long as the returned
// vector lives. A caller must keep it in a variable; dropped at once, it would put the handlers
// back straight away.
std::vector<TDtMdPersVisEdt::TDetach> TDtMdPersVisEdt::DetachCopyHandlers() {
  std::vector<TDetach> kept;
  const auto detach = [&kept](TClientDataSet* ds, const char* name, bool validate) {
    TField* f = ds->FieldByName(QLatin1String(name));
    if (validate) kept.emplace_back(f->OnValidate);
    kept.emplace_back(f->OnChange);
  };
  for (const char* name : {"PODR_CD_JOIN", "PRS_ID_PAR", "PRFMD_ID", "ISHDZAB_ID", "RSLTOBR_ID", "GRPZD_CD"})
    detach(FVisMed, name, true);
  for (const char* name : {"TPP_ID", "USL_CD_JOIN", "OPER_CD"}) detach(FVisUsl, name, true);
  // Only the change handler goes; a validation of the appendix stays active.
  detach(FVisUsl, "CNTRCTANNX_ID", false);
  return kept;
}

// Works in three passes: the values are written with no rules running, then the remaining rules
// run over the complete row, then the values are written once more.
void TDtMdPersVisEdt::CopyQryRow(TClientDataSet* ds, const TColumns& columns) {
  // The guards live inside the lambda, so each call ends with the handlers back in place.
  const auto writeAsGiven = [&] {
    std::vector<TDetach> all;
    for (int i = 0; i < ds->FieldCount(); ++i) {
      all.emplace_back(ds->Field(i)->OnValidate);
      all.emplace_back(ds->Field(i)->OnChange);
    }
    // Names that the table does not have, and fields that are not data fields, are passed over, so
    // a statement may return more columns than are needed.
    for (const auto& [name, value] : columns)
      if (TField* f = ds->FindField(name); f && f->FieldKind() == fkData) f->SetValue(value);
  };
  try {
    for (int i = 0; i < ds->FieldCount(); ++i) {
      TField* f = ds->Field(i);
      if (f->FieldKind() != fkData) continue;
      // Append may have put defaults into the new row. They are cleared without a handler
      // noticing, field by field, because the guards last for one turn of the loop.
      const TDetach validate(f->OnValidate), change(f->OnChange);
      f->Clear();
    }
    writeAsGiven();
    // The rules that fill names run over the values as stored; a refused
    // value is reported and kept, the check before saving decides on it.
    {
      const std::vector<TDetach> kept = DetachCopyHandlers();
      // The values are all in the row by now, so a rule that reads a neighbouring field finds it
      // filled whatever the order of the columns.
      for (const auto& [name, value] : columns) {
        TField* f = ds->FindField(name);
        if (!f || f->FieldKind() != fkData) continue;
        // Each field has its own try, so one refused value does not keep the rules of the others
        // from running. EAbort is caught first and passes without a message.
        try {
          if (f->OnValidate) f->OnValidate(f);
          if (f->OnChange) f->OnChange(f);
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
          AppHandleException(this, e);
        }
      }
    }
    // A rule may have changed a field that came with a value, and the stored value wins. What the
    // rules put into fields without a column, such as a looked-up name, stays.
    writeAsGiven();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// ---- editing helpers ------------------------------------------------------------

bool TDtMdPersVisEdt::CopyVisUsl() {
  // Copies the current service together with the diagnoses shown for it. The new service row is
  // left unposted, while its diagnoses are posted.
  FLastError.clear();
  // Only the handler for new diagnoses is set aside. That of the services stays, because the new
  // row's VISUSL_ID is read right after Append.
  const TDetach dgnsNew(FVisDgns->OnNewRecord);
  try {
    TColumns usl;
    // VISUSL_ID is left out, or the copy would take over the number of its original.
    for (int i = 0; i < FVisUsl->FieldCount(); ++i)
      if (TField* f = FVisUsl->Field(i); f->FieldKind() == fkData && f->FieldName() != QLatin1String("VISUSL_ID"))
        usl.emplace_back(f->FieldName(), f->Value());
    std::vector<TColumns> dgns;
    // The diagnoses are gathered before the new service is appended, since that moves the cursor
    // off the service they belong to.
    for (FVisDgns->First(); !FVisDgns->Eof(); FVisDgns->Next()) {
      TColumns row;
      for (int i = 0; i < FVisDgns->FieldCount(); ++i)
        if (TField* f = FVisDgns->Field(i); f->FieldKind() == fkData) row.emplace_back(f->FieldName(), f->Value());
      dgns.push_back(std::move(row));
    }
    FVisUsl->Append();
    const QVariant newId = FVisUsl->FieldByName(QStringLiteral("VISUSL_ID"))->Value();
    {
      // The copied row already has its codes and names, so the lookups are kept from running again
      // and overwriting them.
      const std::vector<TDetach> kept = DetachCopyHandlers();
      for (const auto& [name, value] : usl) FVisUsl->FieldByName(name)->SetValue(value);
    }
    for (TColumns& row : dgns) {
      FVisDgns->Append();
      for (const auto& [name, value] : row) FVisDgns->FieldByName(name)->SetValue(value);
      // The copied numbers are replaced: a fresh temporary id for the diagnosis and the id of the
      // new service. With the old service id the row would break the unique key of service and
      // code.
      FVisDgns->FieldByName(QStringLiteral("VISDS_ID"))->SetValue(--FDSIdTmp);
      FVisDgns->FieldByName(QStringLiteral("VISUSL_ID"))->SetValue(newId);
      FVisDgns->Post();
    }
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Makes the given rows additional services of the main one. An error is reported and ends the
// loop, and the rows posted before it stay changed.
void TDtMdPersVisEdt::MoveToAddUslLst(const std::vector<int>& recNos, TDataSet* ds, int mainVisUslId) {
  try {
    for (int recNo : recNos) {
      ds->SetRecNo(recNo);
      // A row with USL_ID filled counts as a main service, as in FindMainUsl, and is left alone.
      if (!ds->FieldByName(QStringLiteral("USL_ID"))->IsNull()) continue;
      ds->Edit();
      ds->FieldByName(QStringLiteral("VISUSL_ID_PAR"))->SetValue(mainVisUslId);
      ds->Post();
    }
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

QString TDtMdPersVisEdt::GetDSChCd() {
  // A row that is being added or edited already is left in its state. The row is not posted here,
  // so the suggestion can still be cancelled with it.
  if (FVisDgns->State() == dsBrowse) FVisDgns->Edit();
  const QVariant code = FAppProcObj->SuggestDsChCd(
      gGlbVar->DschCdFirst, gGlbVar->DschCdSecond, gGlbVar->RsltobrIdOk, FPerson->Id(), VisDate(),
      FVisDgns->FieldByName(QStringLiteral("DSUN_CD"))->AsString(), true);
  FVisDgns->FieldByName(QStringLiteral("DSCH_CD"))->SetValue(VarIsClear(code) ? VarNull() : code);
  // The field gets a null when there is no suggestion, while the caller gets a word to show.
  return VarIsClear(code) ? QStringLiteral("Пусто") : VarToStr(code);
}

bool TDtMdPersVisEdt::FillCaseUslNotInVis(int prsSlId, TStringList& list) {
  FLastError.clear();
  // The objects attached to the lines are made with new below, so those of an earlier fill are
  // freed first; whoever drops the list has to do the same.
  StringsFreeObjects(list);
  try {
    // Looks for services planned in the case and given in none of its visits. The inner query goes
    // by the case and not by the visit being edited.
    TIBQuery* qry = OpenRead(
        FQry->IBqryRead1(),
        QStringLiteral("SELECT DISTINCT PrsSlUsl.USL_ID, U.USL_CD_JOIN, U.USL_NAME FROM PERSSLUCHUSL PrsSlUsl "
                       "INNER JOIN USL U ON (U.USL_CD = PrsSlUsl.USL_ID) WHERE (PrsSlUsl.PRSSL_ID = :PRSSL) AND NOT EXISTS "
                       "(SELECT VisUsl.VISUSL_ID FROM VISITUSL VisUsl WHERE (VisUsl.PRSSL_ID = :PRSSL) "
                       "AND (VisUsl.USL_CD = PrsSlUsl.USL_ID)) ORDER BY U.USL_CD_JOIN"),
        {{"PRSSL", prsSlId}});
    for (qry->First(); !qry->Eof(); qry->Next())
      list.AddObject(QStringLiteral("%1, %2").arg(qry->Field(1)->AsString(), qry->Field(2)->AsString()),
                     new TObjVar(qry->Field(0)->Value()));
    qry->Close();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// A row tied to a case answers with the service of the case, any other row with its own. The
// return value tells about errors only: value may be null although true comes back.
bool TDtMdPersVisEdt::GetCaseUsl(TDataSet* ds, QVariant& value) {
  FLastError.clear();
  try {
    const QVariant caseId = ds->FieldByName(QStringLiteral("PRSSL_ID"))->Value();
    value = VarIsClear(caseId) ? ds->FieldByName(QStringLiteral("USL_ID"))->Value()
                               : ReadValue(QStringLiteral("SELECT USL_CD FROM PERSSLUCH WHERE PRSSL_ID = :PRSSL"),
                                           {{"PRSSL", caseId}});
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Returns the VISUSL_ID of the row that has USL_ID filled, or -1 when there is none. With several
// it returns the last one, so FLastError has to be looked at as well; it is not touched when
// exactly one is found.
int TDtMdPersVisEdt::FindMainUsl(TDataSet* ds) {
  int found = -1, count = 0;
  ds->DisableControls();
  // Runs at every way out, so the controls are enabled again after an exception too. The cursor
  // ends on the first row, not where it stood.
  const auto restore = qScopeGuard([ds] {
    ds->First();
    ds->EnableControls();
  });
  for (ds->First(); !ds->Eof(); ds->Next())
    if (!ds->FieldByName(QStringLiteral("USL_ID"))->IsNull()) {
      ++count;
      found = ds->FieldByName(QStringLiteral("VISUSL_ID"))->AsInteger();
    }
  if (count == 0) FLastError = QStringLiteral("Не найдена запись с основной услугой!");
  if (count > 1) FLastError = QStringLiteral("Количество основных услуг больше 1!");
  return found;
}

// The key meant by the message is VISUSL_PX from CreateDataSets: service code, operation and
// contract appendix.
bool TDtMdPersVisEdt::PostVisUsl() {
  return PostRow(FVisUsl, QStringLiteral("Нарушение защиты ключа (недопустимы два одинаковые значения кода услуги "
                                         "для одного посещения)."));
}

bool TDtMdPersVisEdt::PostVisDgns() {
  return PostRow(FVisDgns,
                 QStringLiteral("Нарушение защиты ключа (недопустимы два одинаковых кода диагноза для одной услуги)."));
}

// False leaves the row unposted, so the user can correct it. Exceptions other than database errors
// go on to the caller.
bool TDtMdPersVisEdt::PostRow(TClientDataSet* ds, const QString& keyMessage) {
  try {
    ds->Post();
    return true;
  } catch (const EDatabaseError&) {
    // The user gets the message about the key in place of the text the dataset raised.
    AppHandleException(this, EDatabaseError(keyMessage));
    return false;
  }
}

QDate TDtMdPersVisEdt::VisDate() const { return FVisMed->FieldByName(QStringLiteral("VIS_DT"))->AsDate(); }

// The age on the day of the visit, not today: it changes with VIS_DT and is worked out anew at
// each call.
QVariant TDtMdPersVisEdt::PatientAge() const { return AgeValue(YearsMonthsBetween(FPerson->BirthDate(), VisDate())); }
