/*
 * Reads a patient's visits, the services of the current visit and the diagnoses of the current
 * service through a chain of read-only queries, each taking its parameters from the current row of
 * the one above. OpenVisMed drives the chain: it builds the visit statement, positions the visits,
 * then opens the dependent lists. The OnCalcFields handlers turn joined columns into display
 * texts. Lookups on statements shared through DtMdObj or Qry close them once the result is read.
 * MoveVisUsl alone writes, in the write transaction of DtMdObj.
 */
#include "DMPersVis.h"
#include "FieldAccess.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcAcc.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Date.h"
#include "DTools2Sql.h"
#include "DMPers.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidConst.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScopeGuard>

namespace {

// The visits; %1 the user's registry right, %2 the date filter, %3 the payment filter.
const QString cVisMedSql = QStringLiteral(
    "SELECT DISTINCT VisMed.VISMD_CD, VisMed.PRS_CD, VisMed.LPU_ID, VisMed.VIS_DT, VisMed.PODR_ID, "
    "VisMed.MDPRSSET_ID, VisMed.VISGL_CD, Prs.PRS_DT_BITH, VisGl.VISGL_NAME, MdPrsSet.MDPRSSET_DESCR, "
    "MdMain.DOCT_CD, MdMain.MDSPC_CD_V021, Cntr.CONTR_NAME, Ossid.OSSIDHD_ID, Ossid.OSSIDHDITM_CLOSED, "
    "Ossid.OSSIDHDITM_EDIT_CLOSED, Podr.PODR_CD_JOIN, Epmr.EPMR_ID, Epmr.EPMRTP_ID, Epmr.EPMR_DTTM_BEG, "
    "CAST(%1 AS SMALLINT) AS USER_REESTR_ENABLED "
    "FROM VISITMED VisMed "
    "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = VisMed.PRS_CD) "
    "LEFT OUTER JOIN VISGOAL VisGl ON (VisGl.VISGL_CD = VisMed.VISGL_CD) "
    "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = VisMed.MDPRSSET_ID) "
    "LEFT OUTER JOIN GET_MEDPERS_MAIN(VisMed.MDPRSSET_ID) MdMain ON (MdMain.MDPRSSET_ID_OUT = VisMed.MDPRSSET_ID) "
    "LEFT OUTER JOIN PERSCONTR PrsCntr ON (PrsCntr.VISMD_CD_BEG = VisMed.VISMD_CD) "
    "LEFT OUTER JOIN CONTR Cntr ON (Cntr.CONTR_CD = PrsCntr.CNTR_ID) "
    "LEFT OUTER JOIN GET_VISITUSL_OSSIDHD(VisMed.VISMD_CD) Ossid ON (Ossid.VISMD_CD_OUT = VisMed.VISMD_CD) "
    "LEFT OUTER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMed.VISMD_CD) "
    "LEFT OUTER JOIN PERSSLUCH PrsSl ON (PrsSl.PRSSL_ID = VisUsl.PRSSL_ID) "
    "LEFT OUTER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = VisUsl.CNTRCTANNX_ID) "
    "LEFT OUTER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = CntrctAnnx.CNTRCT_ID) "
    "LEFT OUTER JOIN PODR Podr ON (Podr.PODR_ID = VisMed.PODR_ID) "
    "LEFT OUTER JOIN EPMR Epmr ON (Epmr.EPMR_ID = (SELECT MIN(E.EPMR_ID) FROM EPMR E WHERE E.VISMD_ID = VisMed.VISMD_CD)) "
    "WHERE (VisMed.LPU_ID = :LPU_ID) AND (VisMed.PRS_CD = :PRS_CD)%2%3 ORDER BY VisMed.VIS_DT");

// The services of one visit. VISMD_CD and USER_REESTR_ENABLED are set nowhere by hand: they come
// from the visit row through the data source, so the visit query must keep columns of exactly
// these names. Services that have a parent service are left out. The quantity shown is count times
// quantity, so 2 times 1.5 gives 3.00.
const QString cVisUslSql = QStringLiteral(
    "SELECT DISTINCT VisUsl.VISUSL_ID, VisUsl.VISMD_CD, VisUsl.USL_CD, VisUsl.OPER_ID, VisUsl.TPP_CD, "
    "VisUsl.PRSSL_ID, VisUsl.PRSSL_CLOSED, VisUsl.CNTRCTANNX_ID, VisUsl.OSSIDACCTP_ID, VisUsl.MDPRSSET_ID_DIR, "
    "CAST(VisUsl.VISUSL_CNT * VisUsl.VISUSL_QTY AS NUMERIC(18, 2)) AS VISUSL_QTY, Uet.VISUSL_UET_QTTY, "
    "Spc.SPCOCCUR_CD_SET, Spc.SPCOCCUR_NAME_SET, Tpp.TPP_NAME, U.USL_CDE, U.USL_CD_JOIN, U.USL_NAME_JOIN, "
    "U.USLTP_ID, SizeQ.SIZE_NAME_SH, OssidHdItm.OSSIDHD_ID, OssidHdItm.OSSIDHDITM_CLOSED, "
    "OssidHdItm.OSSIDHDITM_EDIT_CLOSED, Op.OPER_CD, Op.OPER_NAME, PrsSl.DSUN_CD AS DSUN_CD_PRSSL, "
    "PrsSl.PRSSL_DT_BEG, PrsSl.PRSSL_DT_END, UPrsSl.USL_CDE AS USL_CDE_PRSSL, UPrsSl.USL_NAME AS USL_NAME_PRSSL, "
    "Cntrct.CNTRCT_NMB, CntrctAnnx.CNTRCTANNX_NMB, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, "
    "Cntrct.USLPRICETP_ID, MdPrsSetDir.MDPRSSET_DESCR AS MDPRSSET_DESCR_DIR, VisUsl.PRSDIR_ID, "
    "CAST(:USER_REESTR_ENABLED AS SMALLINT) AS USER_REESTR_ENABLED "
    "FROM VISITUSL VisUsl "
    "LEFT OUTER JOIN GET_VISUSL_UET_QTTY(VisUsl.VISUSL_ID) Uet ON (Uet.VISUSL_ID_OUT = VisUsl.VISUSL_ID) "
    "LEFT OUTER JOIN GET_VISUSLSPCOCCUR_CD_SET(VisUsl.VISUSL_ID) Spc ON (Spc.VISUSL_ID_OUT = VisUsl.VISUSL_ID) "
    "LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = VisUsl.TPP_CD) "
    "LEFT OUTER JOIN USL U ON (U.USL_CD = VisUsl.USL_CD) "
    "LEFT OUTER JOIN SIZEQTTY SizeQ ON (SizeQ.SIZE_ID = U.SIZE_ID_MAIN) "
    "LEFT OUTER JOIN OSSIDHDITM OssidHdItm ON (OssidHdItm.OSSIDHDITM_ID = VisUsl.OSSIDHDITM_ID) "
    "LEFT OUTER JOIN OPERATION Op ON (Op.OPER_ID = VisUsl.OPER_ID) "
    "LEFT OUTER JOIN PERSSLUCH PrsSl ON (PrsSl.PRSSL_ID = VisUsl.PRSSL_ID) "
    "LEFT OUTER JOIN USL UPrsSl ON (UPrsSl.USL_CD = PrsSl.USL_CD) "
    "LEFT OUTER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = VisUsl.CNTRCTANNX_ID) "
    "LEFT OUTER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = CntrctAnnx.CNTRCT_ID) "
    "LEFT OUTER JOIN MEDPERSSET MdPrsSetDir ON (MdPrsSetDir.MDPRSSET_ID = VisUsl.MDPRSSET_ID_DIR) "
    "WHERE (VisUsl.VISMD_CD = :VISMD_CD) AND (VisUsl.VISUSL_ID_PAR IS NULL) ORDER BY U.USL_CDE, Op.OPER_CD");

// The diagnoses of one service, linked by VISUSL_ID. USER_REESTR_ENABLED is selected by the
// service query under the same name just so that it can be passed down to this third level.
const QString cVisDSSql = QStringLiteral(
    "SELECT VisDS.VISDS_ID, VisDS.VISUSL_ID, VisDS.DSUN_CD, VisDS.DSTP_CD, VisDS.DSCH_CD, DsCh.DSCH_NAME, "
    "DsCh.DSCH_CD_EXT, Dgns.DS_CD_JOIN, Dgns.DS_NAME_JOIN, DspUch.DS_DSP_UCH, OssidHdItm.OSSIDHD_ID, "
    "OssidHdItm.OSSIDHDITM_CLOSED, OssidHdItm.OSSIDHDITM_EDIT_CLOSED, "
    "CAST(:USER_REESTR_ENABLED AS SMALLINT) AS USER_REESTR_ENABLED "
    "FROM VISITDS VisDS "
    "LEFT OUTER JOIN DSCHAR DsCh ON (DsCh.DSCH_CD = VisDS.DSCH_CD) "
    "LEFT OUTER JOIN DIAGNS Dgns ON (Dgns.DSUN_CD = VisDS.DSUN_CD) "
    "LEFT OUTER JOIN GET_DS_DSP_UCH(VisDS.DSUN_CD) DspUch ON (DspUch.DSUN_CD_OUT = VisDS.DSUN_CD) "
    "LEFT OUTER JOIN VISITUSL VisUsl ON (VisUsl.VISUSL_ID = VisDS.VISUSL_ID) "
    "LEFT OUTER JOIN OSSIDHDITM OssidHdItm ON (OssidHdItm.OSSIDHDITM_ID = VisUsl.OSSIDHDITM_ID) "
    "WHERE (VisDS.VISUSL_ID = :VISUSL_ID) ORDER BY Dgns.DS_CD_JOIN");

// VIS_DT is the date of the current visit. The condition on the begin visit also drops rows that
// have no begin visit, since a comparison with NULL is not true, although the join is an outer
// one. The end date is not tested, so a method that ended before the visit is still listed.
const QString cPersContrSql = QStringLiteral(
    "SELECT PrsCntr.PRSCNTR_ID, PrsCntr.PRS_CD, Cntr.CONTR_NAME, VisMdBeg.VIS_DT AS VIS_DT_BEG, "
    "VisMdEnd.VIS_DT AS VIS_DT_END FROM PERSCONTR PrsCntr "
    "LEFT OUTER JOIN CONTR Cntr ON (Cntr.CONTR_CD = PrsCntr.CNTR_ID) "
    "LEFT OUTER JOIN VISITMED VisMdBeg ON (VisMdBeg.VISMD_CD = PrsCntr.VISMD_CD_BEG) "
    "LEFT OUTER JOIN VISITMED VisMdEnd ON (VisMdEnd.VISMD_CD = PrsCntr.VISMD_CD_END) "
    "WHERE (PrsCntr.PRS_CD = :PRS_CD) AND (VisMdBeg.VIS_DT <= :VIS_DT) ORDER BY VisMdBeg.VIS_DT DESC");

// FIRST 1 reduces the diagnoses of a course to one value, so each course stays one row. The course
// code in the sort gives courses begun on the same day a fixed order.
const QString cPrsCsLstSql = QStringLiteral(
    "SELECT PrsCs.PRSCS_CD, PrsCs.PRSCS_NMB, PrsCs.PRSCS_HIST_NMB, PrsCs.PRSCS_DT_BEG, PrsCs.PRSCS_DT_END, "
    "(SELECT FIRST 1 D.DSUN_CD FROM GET_PRSCS_DGNS(PrsCs.PRSCS_CD, 1, 1) D) AS DSUN_CD, U.USL_CD_JOIN, "
    "U.USL_NAME_JOIN, Podr.PODR_CD_JOIN, Podr.PODR_NAME_JOIN FROM PERSCURS PrsCs "
    "LEFT OUTER JOIN USL U ON (U.USL_CD = PrsCs.USL_ID) LEFT OUTER JOIN PODR Podr ON (Podr.PODR_ID = PrsCs.PODR_ID) "
    "WHERE (PrsCs.PRS_CD = :PRS_CD) ORDER BY PrsCs.PRSCS_DT_BEG DESC, PrsCs.PRSCS_CD DESC");

// A NULL date gives an empty text, so callers can put the result into a pattern without testing
// the field first.
QString DateTxt(TDataSet* ds, const char* name) {
  TField* f = Fld(ds, name);
  return f->IsNull() ? QString() : DateToStr(f->AsDate());
}


}  // namespace

// The order matters: the queries first, then the data sources that link them, then fields and
// handlers, and the database and transaction last, when all the queries exist as children of this
// object.
TDtMdPersVis::TDtMdPersVis(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), DtMdObj(dtMdObj), Qry(new TDtMdQry(this, dtMdObj)), AppProcObj(new TAppProcObj(dtMdObj)) {
  // Created without a statement, because OpenVisMed writes a new text with its filters at each
  // call.
  IBqryVisMed = NewQuery("IBqryVisMed", QString());
  IBqryVisUsl = NewQuery("IBqryVisUsl", cVisUslSql);
  IBqryVisDS = NewQuery("IBqryVisDS", cVisDSSql);
  IBqryPersContr = NewQuery("IBqryPersContr", cPersContrSql);
  dSrcVisMed = new TDataSource(IBqryVisMed);
  dSrcVisUsl = new TDataSource(IBqryVisUsl);
  IBqryVisUsl->SetDataSource(dSrcVisMed);
  IBqryVisDS->SetDataSource(dSrcVisUsl);
  IBqryPersContr->SetDataSource(dSrcVisMed);

  IBqryVisMed->AddField(QStringLiteral("VIS_DT"), ftUnknown)->SetDisplayFormat(QStringLiteral("dd.mm.yyyy hh:nn"));
  IBqryVisMed->AddField(QStringLiteral("VISGL_NAME"), ftUnknown, 64);
  IBqryVisMed->AddField(QStringLiteral("PODR_CD_JOIN"), ftUnknown, 32);
  IBqryVisMed->AddField(QStringLiteral("MDPRSSET_DESCR"), ftUnknown, 1024);
  IBqryVisMed->AddField(QStringLiteral("VISMD_AGE_EXT"), ftFloat, 0, fkCalculated)->SetDisplayFormat(QStringLiteral("0.00"));
  IBqryVisMed->AddField(QStringLiteral("C_OSSIDHD_ID"), ftString, 7, fkCalculated);
  // The age is counted up to the day of the visit, not up to today, so an old visit keeps the age
  // the patient had then. The time of the visit is dropped first.
  IBqryVisMed->OnCalcFields = [](TDataSet* ds) {
    SetOssidHdDescrField(ds);
    TField* birth = Fld(ds, "PRS_DT_BITH");
    TField* visDt = Fld(ds, "VIS_DT");
    TField* age = Fld(ds, "VISMD_AGE_EXT");
    age->SetValue(AgeValue(YearsMonthsBetween(TBirthDate(birth->AsDate()), visDt->AsDateTime().date())));
  };

  for (const char* f : {"VISUSL_QTY", "VISUSL_UET_QTTY"})
    IBqryVisUsl->AddField(QLatin1String(f), ftUnknown)->SetDisplayFormat(QStringLiteral("0.##"));
  IBqryVisUsl->AddField(QStringLiteral("MDPRSSET_DESCR_DIR"), ftUnknown, 1024);
  IBqryVisUsl->AddField(QStringLiteral("OPER_CD"), ftUnknown, 19);
  // These fields exist only in memory and are filled by VisUslCalcFields, which finds them by
  // name. A new one has to be added both here and there.
  for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
           {"C_OSSIDHD_ID", 7}, {"C_OSSIDACCTP_NAME", 24}, {"C_USLTP_NAME", 24}, {"C_PRSSL_DESCR", 512},
           {"C_CNTRCT_DESCR", 160}, {"C_SPCOCCUR_SET_DESCR", 1024}, {"C_USL_OPER", 52}, {"C_USL_DESCR", 1041}})
    IBqryVisUsl->AddField(QLatin1String(name), ftString, size, fkCalculated);
  IBqryVisUsl->OnCalcFields = [this](TDataSet* ds) { VisUslCalcFields(ds); };

  IBqryVisDS->AddField(QStringLiteral("DSUN_CD"), ftUnknown)->SetEditMask(QStringLiteral("AAA.aaaa;0;_"));
  for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
           {"C_OSSIDHD_ID", 7}, {"C_DSUN_CD", 32}, {"C_PRSDSP_INF", 48}, {"C_DSTP_NAME", 24}})
    IBqryVisDS->AddField(QLatin1String(name), ftString, size, fkCalculated);
  IBqryVisDS->OnCalcFields = [this](TDataSet* ds) { VisDSCalcFields(ds); };

  IBqryPersContr->AddField(QStringLiteral("C_CONTR_DESCR"), ftString, 160, fkCalculated);
  // Builds "name (с begin по end)". While the method has no end visit, the word "по" and the end
  // date are both left empty.
  IBqryPersContr->OnCalcFields = [](TDataSet* ds) {
    QString text;
    if (!Fld(ds, "VIS_DT_BEG")->IsNull()) {
      const bool ended = !Fld(ds, "VIS_DT_END")->IsNull();
      text = QStringLiteral("%1 (с %2 %3%4)")
                 .arg(Txt(ds, "CONTR_NAME"), DateTxt(ds, "VIS_DT_BEG"), ended ? QStringLiteral("по ") : QString(),
                      DateTxt(ds, "VIS_DT_END"));
    }
    SetCut(Fld(ds, "C_CONTR_DESCR"), text);
  };

  // Nothing else here gives the queries their database and read transaction, so a query added to
  // this class has to be created above these two calls as a child of this object.
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
}

TDtMdPersVis::~TDtMdPersVis() {
  // The dependent queries are unlinked before anything closes, so that closing the visits cannot
  // drive them any more. The two data sources and AppProcObj have no owner and are deleted by
  // hand; the queries are children of this object and go later, in the QObject destructor, when no
  // source refers to them.
  for (TIBQuery* q : {IBqryPersContr, IBqryVisDS, IBqryVisUsl}) q->SetDataSource(nullptr);
  for (TIBQuery* q : {IBqryPersContr, IBqryVisDS, IBqryVisUsl, IBqryVisMed}) q->Close();
  delete dSrcVisUsl;
  delete dSrcVisMed;
  delete AppProcObj;
}

TIBQuery* TDtMdPersVis::NewQuery(const char* name, const QString& sql) {
  auto* q = new TIBQuery(this);
  q->SetName(QLatin1String(name));
  if (!sql.isEmpty()) q->SetSQL(sql);
  q->SetReadOnly(true);
  return q;
}

// Runs for each service row and works from columns the query has already joined, plus names from
// the lookup module, so it sends no statement of its own from here.
void TDtMdPersVis::VisUslCalcFields(TDataSet* ds) {
  SetOssidHdDescrField(ds);
  TField* accTp = Fld(ds, "OSSIDACCTP_ID");
  Fld(ds, "C_OSSIDACCTP_NAME")->SetAsString(accTp->IsNull() ? QString() : OssidAccTp().GetName(accTp->AsInteger()));
  QString tpName;
  // Without the lookup module the name stays empty and the rest of the row is still filled.
  if (gDtMdLookup) gDtMdLookup->GetUslTpName(Fld(ds, "USLTP_ID")->Value(), tpName);
  Fld(ds, "C_USLTP_NAME")->SetAsString(tpName);
  QString prsSl;
  // Two levels of detail: the bare case number when the case has neither diagnosis nor dates,
  // otherwise the full text. Closed case 15 with diagnosis J06 gives "15, DS: J06, begin - end,
  // Закрыт, Усл: code name". All seven values go in by one arg call, so a percent sign inside a
  // name is not taken for a marker.
  if (!Fld(ds, "PRSSL_ID")->IsNull()) {
    prsSl = Txt(ds, "PRSSL_ID");
    if (!Fld(ds, "DSUN_CD_PRSSL")->IsNull() || !Fld(ds, "PRSSL_DT_BEG")->IsNull() || !Fld(ds, "PRSSL_DT_END")->IsNull())
      prsSl = QStringLiteral("%1, DS: %2, %3 - %4%5, Усл: %6 %7")
                  .arg(prsSl, Txt(ds, "DSUN_CD_PRSSL"), DateTxt(ds, "PRSSL_DT_BEG"), DateTxt(ds, "PRSSL_DT_END"),
                       VarToIntDef(Fld(ds, "PRSSL_CLOSED")->Value(), 0) == 1 ? QStringLiteral(", Закрыт") : QString(),
                       Txt(ds, "USL_CDE_PRSSL"), Txt(ds, "USL_NAME_PRSSL"));
  }
  SetCut(Fld(ds, "C_PRSSL_DESCR"), prsSl);
  QString cntrct;
  // Only price list type 1 is shown as the common one. Any other value, NULL included because it
  // is read as 0, is shown as "по договору".
  if (!Fld(ds, "CNTRCTANNX_ID")->IsNull())
    cntrct = QStringLiteral("№: %1, Прил: %2, ДатаНач: %3, ДатаКон: %4, Прейскурант: %5")
                 .arg(Txt(ds, "CNTRCT_NMB"))
                 .arg(Fld(ds, "CNTRCTANNX_NMB")->AsInteger())
                 .arg(DateTxt(ds, "CNTRCT_DT_BEG"), DateTxt(ds, "CNTRCT_DT_END"),
                      VarToIntDef(Fld(ds, "USLPRICETP_ID")->Value(), 0) == 1 ? QStringLiteral("общий")
                                                                             : QStringLiteral("по договору"));
  SetCut(Fld(ds, "C_CNTRCT_DESCR"), cntrct);
  SetCut(Fld(ds, "C_SPCOCCUR_SET_DESCR"),
         Fld(ds, "SPCOCCUR_CD_SET")->IsNull()
             ? QString()
             : QStringLiteral("%1; %2").arg(Txt(ds, "SPCOCCUR_CD_SET"), Txt(ds, "SPCOCCUR_NAME_SET")));
  // Starts with the operation alone and puts the service in front when there is one. Service A01
  // with operation 15 gives "A01/15", service A01 alone gives "A01", and operation 15 without a
  // service stays "15". The name is put together in the same way.
  QString code = Txt(ds, "OPER_CD"), name = Txt(ds, "OPER_NAME");
  if (!Fld(ds, "USL_CD")->IsNull()) {
    const bool oper = !Fld(ds, "OPER_ID")->IsNull();
    code = Txt(ds, "USL_CD_JOIN") + (oper ? QStringLiteral("/") + code : QString());
    name = Txt(ds, "USL_NAME_JOIN") + (oper ? QStringLiteral("/") + name : QString());
  }
  SetCut(Fld(ds, "C_USL_OPER"), code);
  SetCut(Fld(ds, "C_USL_DESCR"), name);
}

void TDtMdPersVis::VisDSCalcFields(TDataSet* ds) {
  SetOssidHdDescrField(ds);
  // Trimmed so that a code of blanks counts as no code. Diagnosis J06.9 with external character
  // code 2 reads "J06.9/2"; without one there is no slash.
  const QString ext = Txt(ds, "DSCH_CD_EXT").trimmed();
  SetCut(Fld(ds, "C_DSUN_CD"), Txt(ds, "DS_CD_JOIN") + (ext.isEmpty() ? QString() : QStringLiteral("/") + ext));
  // The reminder appears only for the value 1; NULL counts as 0 and leaves the field empty.
  Fld(ds, "C_PRSDSP_INF")
      ->SetAsString(VarToIntDef(Fld(ds, "DS_DSP_UCH")->Value(), 0) == 1 ? QStringLiteral("Проверьте постановку пациента на ДУ!")
                                                                        : QString());
  QString tpName;
  if (gDtMdLookup) gDtMdLookup->GetDsTpName(Fld(ds, "DSTP_CD")->Value(), tpName);
  Fld(ds, "C_DSTP_NAME")->SetAsString(tpName);
}

// The visit query is left out because its text is replaced at each OpenVisMed, and the
// contraception query because it is opened only when UseContr is set.
void TDtMdPersVis::PrepareQry() {
  for (TIBQuery* q : {IBqryVisDS, IBqryVisUsl}) q->Prepare();
}

void TDtMdPersVis::UnprepareQry() {
  for (TIBQuery* q : {IBqryPersContr, IBqryVisDS, IBqryVisUsl, IBqryVisMed})
    if (!q->Active()) q->Unprepare();
}

// The cached list belongs to the cached text, so the two members must change together. OpenVisMed
// puts the result into the statement text instead of binding it, so the return value has to be the
// list made by CheckedIdList and not the caller's text.
QString TDtMdPersVis::TppIdList(const QString& tppIdSet) {
  // Parsed when the text changes, so that a bad setting is reported once.
  if (tppIdSet != FTppIdSetText) {
    FTppIdSetText = tppIdSet;
    FTppIdList = CheckedIdList(tppIdSet);
  }
  return FTppIdList;
}

bool TDtMdPersVis::OpenVisMed(int lpuId, int prsCd, const QString& tppIdSet, bool filtered, const QDate& dtBeg,
                              int visMdCd) {
  TWaitCursor cursor;
  try {
    const QString ids = TppIdList(tppIdSet);
    // With "-1" no condition is added. Otherwise arg replaces all three %1 at once, so "1,3" is
    // tested against the payment kind of the service, of its case and of its contract. The joins
    // can repeat a visit once per service; the DISTINCT of the statement folds these rows
    // together.
    const QString tppFilter =
        ids == QLatin1String("-1")
            ? QString()
            : QStringLiteral(" AND ((VisUsl.TPP_CD IN (%1)) OR (PrsSl.TPP_CD IN (%1)) OR (Cntrct.TPP_ID IN (%1)) OR "
                             "(NOT EXISTS(SELECT VisUsl2.VISMD_CD FROM VISITUSL VisUsl2 WHERE (VisUsl2.VISMD_CD = "
                             "VisMed.VISMD_CD))))")
                  .arg(ids);
    const QString dateFilter = filtered ? QStringLiteral(" AND (VisMed.VIS_DT >= :DT_BEG)") : QString();
    // The user's registry right, read once for every row of the three lists.
    TIBSQL* r = DtMdObj->RunShared(
        QStringLiteral("SELECT FIRST 1 REESTR_ENABLED FROM USGRANT WHERE USER_NAME = CURRENT_USER"), {}, false);
    // A user without a grant row has no registry right.
    const int reestr = r->Eof() ? 0 : VarToIntDef(r->Fields(0).AsVariant(), 0);
    r->Close();
    // The number takes %1 first; the second arg then fills the two lowest markers left, %2 with
    // the date filter and %3 with the payment filter. Swapping the two calls would put the texts
    // in the wrong places.
    FLastSql = cVisMedSql.arg(reestr).arg(dateFilter, tppFilter);
    if (gGlbVar && gGlbVar->UseContr) IBqryPersContr->Close();
    // Closed from the lowest level up, so that replacing the visit statement does not make the
    // dependent queries read again.
    for (TIBQuery* q : {IBqryVisDS, IBqryVisUsl, IBqryVisMed}) q->Close();
    IBqryVisMed->SetSQL(FLastSql);
    IBqryVisMed->ParamByName(QStringLiteral("LPU_ID")).SetAsVariant(lpuId);
    IBqryVisMed->ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(prsCd);
    // Bound as midnight, so a visit at any hour of the begin day passes the >= test. There is no
    // upper limit.
    if (filtered) IBqryVisMed->ParamByName(QStringLiteral("DT_BEG")).SetAsVariant(QDateTime(dtBeg, QTime(0, 0)));
    IBqryVisMed->Open();
    // Falls back to the last row, the newest by the sort, also when the wanted visit is hidden by
    // a filter.
    if (visMdCd == -1 || !IBqryVisMed->Locate(QStringLiteral("VISMD_CD"), visMdCd)) IBqryVisMed->Last();
    // Opened only now, from the top down: the services read the key of the visit just positioned,
    // and the diagnoses that of the first service. Opened before Locate, they would be read for a
    // row that is left at once.
    IBqryVisUsl->Open();
    IBqryVisDS->Open();
    if (gGlbVar && gGlbVar->UseContr) IBqryPersContr->Open();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdPersVis::CloseAll() {
  try {
    for (TIBQuery* q : {IBqryPersContr, IBqryVisUsl, IBqryVisDS, IBqryVisMed}) q->Close();
    // Only the visit statement is given up, as its text changes with the next open; the others
    // keep fixed texts that can be used again.
    IBqryVisMed->Unprepare();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// Looks for a service marked PRSSL_CLOSED = 1 and allows the copy when there is no such row. A
// NULL mark does not match and so does not forbid it.
bool TDtMdPersVis::IsVisCopyAllowed(int visMdCd) {
  try {
    FLastSql = QStringLiteral("SELECT DISTINCT VISMD_CD FROM VISITUSL WHERE (VISMD_CD = :VISMD_CD) AND (PRSSL_CLOSED = 1)");
    TIBSQL* q = DtMdObj->RunShared(FLastSql, {{QStringLiteral("VISMD_CD"), visMdCd}}, false);
    const bool allowed = q->Eof();
    q->Close();
    return allowed;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdPersVis::FillEPMRTpLst(int visMdCd, TStringList& list, const QDate& date) {
  return AppProcObj->FillEPMRTpLst(false, 0, visMdCd, -1, date, list);
}

// The lines are cleared before the query runs, so old lines do not survive an error; lines read
// before an error stay in the list.
bool TDtMdPersVis::FillPrsCsLst(int prsCd, QStringList& lines) {
  lines.clear();
  try {
    FLastSql = cPrsCsLstSql;
    TIBQuery* q = Qry->IBqryRead1();
    q->Close();
    q->SetSQL(cPrsCsLstSql);
    q->ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(prsCd);
    q->Open();
    // The query is shared with other users of Qry, so the guard closes it on each way out, an
    // exception in the loop included.
    auto close = qScopeGuard([q] { q->Close(); });
    for (q->First(); !q->Eof(); q->Next())
      lines << QStringLiteral("Курс: %1/%2, № ист: %3, %4 - %5, DS: %6, Усл: %7 %8, Подразд: %9 %10")
                   .arg(Fld(q, "PRSCS_CD")->AsInteger())
                   .arg(Fld(q, "PRSCS_NMB")->AsInteger())
                   .arg(Txt(q, "PRSCS_HIST_NMB"), DateTxt(q, "PRSCS_DT_BEG"), DateTxt(q, "PRSCS_DT_END"),
                        DgnsCdDotted(Txt(q, "DSUN_CD")), Txt(q, "USL_CD_JOIN"), Txt(q, "USL_NAME_JOIN"),
                        Txt(q, "PODR_CD_JOIN"), Txt(q, "PODR_NAME_JOIN"));
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// The value is set to Null first, so true with Null means that the visit has no main diagnosis,
// while false means that the query failed. With several main diagnoses the lowest code wins: J06
// before K29. The error is handed to the caller and not shown here.
bool TDtMdPersVis::GetVisMainDSUnCd(int visMdCd, QVariant& value, QString& errMsg) {
  value = VarNull();
  try {
    FLastSql = QStringLiteral(
        "SELECT VisDS.DSUN_CD FROM VISITUSL VisUsl INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) "
        "WHERE (VisUsl.VISMD_CD = :VISMD_CD) AND (VisDS.DSTP_CD = 1) ORDER BY VisDS.DSUN_CD");
    TIBSQL* q = DtMdObj->RunShared(FLastSql, {{QStringLiteral("VISMD_CD"), visMdCd}}, false);
    if (!q->Eof()) value = q->Fields(0).AsVariant();
    q->Close();
    return true;
  } catch (const std::exception& e) {
    errMsg = ExceptionMessage(e);
    return false;
  }
}

void TDtMdPersVis::FillOtherVisLst(int visMdCd, TStringList& list, bool& ok) {
  ok = false;
  try {
    // Src is the given visit and supplies patient and institution; VisMed runs over the others.
    // The one bound VISMD_CD serves both places in the condition. An unknown visit gives no rows,
    // which is not an error.
    FLastSql = QStringLiteral(
        "SELECT VisMed.VISMD_CD, VisMed.VIS_DT, MdPrsSet.MDPRSSET_DESCR FROM VISITMED VisMed "
        "INNER JOIN VISITMED Src ON (Src.PRS_CD = VisMed.PRS_CD) AND (Src.LPU_ID = VisMed.LPU_ID) "
        "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = VisMed.MDPRSSET_ID) "
        "WHERE (Src.VISMD_CD = :VISMD_CD) AND (VisMed.VISMD_CD <> :VISMD_CD) ORDER BY VisMed.VIS_DT, VisMed.VISMD_CD");
    TIBSQL* q = DtMdObj->RunShared(FLastSql, {{QStringLiteral("VISMD_CD"), visMdCd}}, false);
    auto close = qScopeGuard([q] { q->Close(); });
    for (; !q->Eof(); q->Next()) {
      // The record passes to the list with AddObject. The list is not cleared here: entries are
      // added to what it already holds.
      auto* rec = new TVisMdRec();
      rec->Id = q->Fields(0).AsVariant().toInt();
      list.AddObject(QStringLiteral("%1, %2").arg(q->Fields(1).AsVariant().toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                                                  q->Fields(2).AsVariant().toString()),
                     rec);
    }
    ok = true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// Both visits are checked before the update is sent, so a refusal leaves the service where it was.
void TDtMdPersVis::MoveVisUsl(int targetVisMdCd, int sourceVisMdCd, bool& ok, int visUslId) {
  ok = false;
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  ok = RunInWriteTrans(tr, this, [&] {
    // Neither visit may lie in a closed or edit-locked registry period.
    for (int visMdCd : {sourceVisMdCd, targetVisMdCd}) {
      TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT VIS_DT FROM VISITMED WHERE VISMD_CD = :ID"),
                                     {{QStringLiteral("ID"), visMdCd}}, false);
      // An invalid value stands for a missing visit; it is told apart here so that the date check
      // below is given a real date.
      const QVariant dt = q->Eof() ? QVariant() : q->Fields(0).AsVariant();
      q->Close();
      if (!dt.isValid() || VarIsClear(dt)) throw Exception(QStringLiteral("Посещение не найдено: %1").arg(visMdCd));
      QString msg;
      if (gDtMdValidate && !gDtMdValidate->CheckOssidPrdDate(dt.toDateTime().date(), msg)) throw Exception(msg);
    }
    if (!tr->InTransaction()) tr->StartTransaction();
    // The source visit is part of the condition as well as the service key, so a service that has
    // meanwhile left the source visit is not pulled out of its new one.
    FLastSql = QStringLiteral("UPDATE VISITUSL SET VISMD_CD = :TARGET WHERE (VISMD_CD = :SOURCE) AND (VISUSL_ID = :ID)");
    DtMdObj->RunShared(FLastSql,
                       {{QStringLiteral("TARGET"), targetVisMdCd},
                        {QStringLiteral("SOURCE"), sourceVisMdCd},
                        {QStringLiteral("ID"), visUslId}},
                       true)
        ->Close();
    return true;
  });
}
