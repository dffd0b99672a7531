// The register list of the patient data module: the search built from the
// user's search settings, every typed value bound, and the count of the
// rows it lists.
#include "DMPers.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "PrsSearchConds.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QCursor>
#include <QGuiApplication>


namespace {

QString AddrCols() {
  QStringList cols;
  for (const char* sfx : {"_REG", "_PLC"})
    for (const char* c : {"ADDR_ID", "STRT_ID", "PRS_ADDR", "PRS_HS_NMB", "PRS_HS_LIT", "PRS_CRPS_NMB", "PRS_CRPS_LIT",
                          "PRS_STRN_NMB", "PRS_STRN_LIT", "PRS_KV"})
      cols << QStringLiteral("Prs.") + QLatin1String(c) + QLatin1String(sfx);
  return cols.join(QStringLiteral(", "));
}

// The two dispensary flags: computed when the institution keeps dispensary
// districts, else 0.
QString DspCols() {
  if (!gGlbVar || !gGlbVar->UseDispUch)
    return QStringLiteral("CAST(0 AS SMALLINT) AS PRSDSP_ID_EXISTS, CAST(0 AS SMALLINT) AS PRSDSPNABL_EXISTS");
  return QStringLiteral(
      "CAST(CASE WHEN (EXISTS (SELECT 1 FROM PERSDISP PrsDspEx WHERE PrsDspEx.PRS_CD = Prs.PRS_CD)) THEN 1 ELSE 0 END "
      "AS SMALLINT) AS PRSDSP_ID_EXISTS, "
      "CAST(CASE WHEN (EXISTS (SELECT 1 FROM VISITMED VisMdEx INNER JOIN VISGOAL VisGlEx ON (VisGlEx.VISGL_CD = "
      "VisMdEx.VISGL_CD) WHERE (VisMdEx.PRS_CD = Prs.PRS_CD) AND (VisGlEx.VISGL_CD_V025 = '1.3'))) THEN 1 ELSE 0 END "
      "AS SMALLINT) AS PRSDSPNABL_EXISTS");
}

QString PersListCols() {
  return QStringLiteral(
             "Prs.PRS_CD, PrsHist.PRSHIST_ID, PrsHist.PRS_SURNAME, PrsHist.PRS_NAME, PrsHist.PRS_PATRONYMIC, "
             "PrsHist.PRS_SEX, Prs.PRS_DT_BITH, Prs.PRS_SNILS, Prs.PRS_PHONE_HOME, Prs.PRS_PHONE_WORK, Prs.PRSPRVLG_ID, "
             "Prs.PRSSCST_ID, Prs.PRSUCH_ID, Prs.DSUN_CD_PATAL_ANATOM, Prs.PRS_CAUSE_DEATH, Prs.PRS_DT_DEATH, "
             "Prs.PRS_PASP_SER, Prs.PRS_PASP_NMB, Prs.PRS_PASP_DESCR, Prs.PRS_PASP_DT, ") +
         AddrCols() +
         QStringLiteral(
             ", Prs.CTGNAS_ID, Prs.GRPZD_ID, Prs.GRPZD_DT, Prs.REC_STATUS, Prs.DCMPRS_ID, DcmPrs.DCMPRS_NAME, "
             "Prs.PRS_SRVCE_DT_BEG, Prs.PRS_SRVCE_DT_END, Prs.RCCW_CD, Prs.PRS_ANONIM, Prs.PRS_ID_TFOMS, "
             "Prs.PRS_IDNT_ERR_CD, GetPrsHistCnt.PRSHIST_CNT, CALCVISAGE(Prs.PRS_DT_BITH, CURRENT_DATE) AS PRS_AGE, "
             "Prvlg.PRVLG_CD, Prvlg.PRVLG_NAME, PrsPrvlg.PRSPRVLG_SER, PrsPrvlg.PRSPRVLG_NMB, PrsPrvlg.PRSPRVLG_DT_BEG, "
             "PrsPrvlg.PRSPRVLG_DT_END, PrsScSt.PRSSCST_SER, PrsScSt.PRSSCST_NMB, PrsScSt.PRSSCST_CLASS, "
             "PrsScSt.PRSSCST_JOB_NAME, PrsScSt.PRSSCST_PRFS_NAME, ScSt.SCST_NAME, Job.JOB_NAME, Prfs.PRFS_NAME, "
             "PrsUch.UCH_CD, PrsUch.PRSUCH_DT_BEG, PrsUch.PRSUCH_DT_END, PrsUch.PRSUCH_CAUSE_END, Uch.UCH_NAME, "
             "KladrReg.KLADR_ACTIVE AS KLADR_ACTIVE_REG, KladrPlc.KLADR_ACTIVE AS KLADR_ACTIVE_PLC, "
             "StrtReg.STRT_ACTIVE AS STRT_ACTIVE_REG, StrtPlc.STRT_ACTIVE AS STRT_ACTIVE_PLC, Rccw.RCCW_NAME_SH, "
             "GetPrsDspExists.PRS_ID_DSP, ") +
         DspCols();
}

const char* const cPersListJoins =
    "LEFT OUTER JOIN GET_PERSHIST_CNT(Prs.PRS_CD) GetPrsHistCnt ON (GetPrsHistCnt.PRS_ID_OUT = Prs.PRS_CD) "
    "LEFT OUTER JOIN PERSPRVLG PrsPrvlg ON (PrsPrvlg.PRSPRVLG_ID = Prs.PRSPRVLG_ID) "
    "LEFT OUTER JOIN PRVLG Prvlg ON (Prvlg.PRVLG_ID = PrsPrvlg.PRVLG_ID) "
    "LEFT OUTER JOIN PERSSOCST PrsScSt ON (PrsScSt.PRSSCST_ID = Prs.PRSSCST_ID) "
    "LEFT OUTER JOIN SOCST ScSt ON (ScSt.SCST_ID = PrsScSt.SCST_ID) "
    "LEFT OUTER JOIN JOB Job ON (Job.JOB_ID = PrsScSt.JOB_ID) "
    "LEFT OUTER JOIN PROFESS Prfs ON (Prfs.PRFS_ID = PrsScSt.PRFS_ID) "
    "LEFT OUTER JOIN PERSUCH PrsUch ON (PrsUch.PRSUCH_ID = Prs.PRSUCH_ID) "
    "LEFT OUTER JOIN UCH Uch ON (Uch.UCH_CD = PrsUch.UCH_CD) "
    "LEFT OUTER JOIN DOCUMPERS DcmPrs ON (DcmPrs.DCMPRS_ID = Prs.DCMPRS_ID) "
    "LEFT OUTER JOIN KLADR KladrReg ON (KladrReg.ADDR_ID = Prs.ADDR_ID_REG) "
    "LEFT OUTER JOIN KLADR KladrPlc ON (KladrPlc.ADDR_ID = Prs.ADDR_ID_PLC) "
    "LEFT OUTER JOIN STRT StrtReg ON (StrtReg.STRT_ID = Prs.STRT_ID_REG) "
    "LEFT OUTER JOIN STRT StrtPlc ON (StrtPlc.STRT_ID = Prs.STRT_ID_PLC) "
    "LEFT OUTER JOIN RCCW Rccw ON (Rccw.RCCW_CD = Prs.RCCW_CD) "
    "LEFT OUTER JOIN GET_PRSDSP_EXISTS(Prs.PRS_CD) GetPrsDspExists ON (GetPrsDspExists.PRS_ID_OUT = Prs.PRS_CD) ";

}  // namespace


void TDtMdPers::SetupSearch() {
  IBqryPers = new TIBQuery(this);
  IBqryPers->SetName(QStringLiteral("IBqryPers"));
  for (const char* c : {"C_SCST_DESCR", "C_PRVLG_DESCR", "C_PRS_PASP_SER_NMB", "C_UCH_DESCR", "C_GRPZD_DESCR",
                        "C_PRSDSP_EXISTS", "C_PRSDSPNABL_EXISTS"})
    IBqryPers->AddField(QLatin1String(c), ftString, 250, fkCalculated);
  // The population category's name from the lookup module's table.
  TField* ctgNas = IBqryPers->AddField(QStringLiteral("L_CTGNAS_NAME"), ftString, 24, fkLookup);
  ctgNas->LookupDataSet = gDtMdLookup ? gDtMdLookup->Table(QStringLiteral("clDSCategNas")) : nullptr;
  ctgNas->KeyFields = ctgNas->LookupKeyFields = QStringLiteral("CTGNAS_ID");
  ctgNas->LookupResultField = QStringLiteral("CTGNAS_NAME");
  IBqryPers->OnCalcFields = [this](TDataSet* ds) {
    PersEdtCalcFields(ds);
    auto flag = [ds](const char* f) { return !VarIsNull(ds->FieldValue(f)) && ds->FieldValue(f).toInt() != 0; };
    ds->FieldByName("C_PRSDSP_EXISTS")->SetValue(flag("PRSDSP_ID_EXISTS") ? QStringLiteral("ДУ") : QString());
    ds->FieldByName("C_PRSDSPNABL_EXISTS")->SetValue(flag("PRSDSPNABL_EXISTS") ? QStringLiteral("ДН") : QString());
  };
  dSrcPers = new TDataSource(IBqryPers);
  dSrcPers->AutoEdit = false;
  dSrcPers->OnDataChange = [this](TDataSource*, TField*) { FillAddrLabels(IBqryPers); };
  IBqryPersIns = NewQuery(QStringLiteral("IBqryPersIns"),
                          QStringLiteral("SELECT PrsIns.*, InsC.INSC_CDE, InsC.INSC_NAME, InsC.RGN_CD, Tpp.TPP_NAME, "
                                         "PlcyTp.PLCYTP_NAME FROM PERSINS PrsIns LEFT OUTER JOIN INSCOMP InsC ON "
                                         "(InsC.INSC_CD = PrsIns.INSC_CD) LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = "
                                         "PrsIns.TPP_CD) LEFT OUTER JOIN POLICYTP PlcyTp ON (PlcyTp.PLCYTP_ID = "
                                         "PrsIns.PLCYTP_ID) WHERE PrsIns.PRS_CD = :PRS_CD "
                                         "ORDER BY PrsIns.TPP_CD, PrsIns.PRSINS_DT_BEG DESC"));
  IBqryPersIns->SetDataSource(dSrcPers);
  IBqryPersCrd = NewQuery(QStringLiteral("IBqryPersCrd"),
                          QStringLiteral("SELECT PrsCrd.*, Podr.PODR_CD_JOIN, Podr.PODR_NAME_JOIN, Podr.PODR_CRD_PREF, "
                                         "Podr.PODR_AGE_BEG, Podr.PODR_AGE_END, UsGr.USER_DESCR FROM PERSCRD PrsCrd "
                                         "LEFT OUTER JOIN PODR Podr ON (Podr.PODR_ID = PrsCrd.PODR_ID) "
                                         "LEFT OUTER JOIN (SELECT DISTINCT USER_NAME, USER_DESCR FROM USGRANT) UsGr "
                                         "ON (UsGr.USER_NAME = PrsCrd.USER_NAME) WHERE PrsCrd.PRS_CD = :PRS_CD "
                                         "ORDER BY Podr.PODR_CD_JOIN"));
  for (const char* c : {"C_PRSCRD_NMB_EXT", "C_PRSCRD_IN_ARCHIVE"})
    IBqryPersCrd->AddField(QLatin1String(c), ftString, 80, fkCalculated);
  IBqryPersCrd->OnCalcFields = [](TDataSet* ds) {
    ds->FieldByName("C_PRSCRD_NMB_EXT")->SetValue(PrsCrdNmbExt(ds));
    const QVariant arch = ds->FieldValue("PRSCRD_IN_ARCHIVE");
    ds->FieldByName("C_PRSCRD_IN_ARCHIVE")
        ->SetValue(!VarIsNull(arch) && arch.toInt() == 1 ? QStringLiteral("Карточка в архиве") : QString());
  };
  IBqryPersCrd->SetDataSource(dSrcPers);
  IBqryPers->AfterOpen = [this](TDataSet*) {
    IBqryPersIns->Open();
    IBqryPersCrd->Open();
  };
  IBqryPers->BeforeClose = [this](TDataSet*) {
    IBqryPersIns->Close();
    IBqryPersCrd->Close();
  };
}

QString TDtMdPers::SearchUchJoin() {
  // The condition on the current district refers to it.
  return gPrivVar && gPrivVar->PrsDtEndExcludeChecked
             ? QStringLiteral("LEFT OUTER JOIN PERSUCH PrsUch ON (PrsUch.PRSUCH_ID = Prs.PRSUCH_ID) ")
             : QString();
}

// The conditions on the patient alone, whatever the name records.
void TDtMdPers::AddPatientConds(TSqlConds& conds) {
  const TPrivVar& pv = *gPrivVar;
  conds.Text += PrsAnonimCond(Qry->IBqryRead1(), QStringLiteral("Prs"));
  if (pv.PrsChildOnlyChecked) conds.Text += QStringLiteral(" AND (CALCVISAGE(Prs.PRS_DT_BITH, CURRENT_DATE) < 18)");
  if (pv.PrsDtEndExcludeChecked)
    conds.Text += QStringLiteral(" AND (PrsUch.PRSUCH_DT_END IS NULL) AND (Prs.PRS_DT_DEATH IS NULL)");
}

// Every patient by the name record in force on the work date, and that record
// is each patient's latest one (no record is dated after the work date, no
// patient has two records of his latest date): the copy of the latest record
// on PERSON then gives the rows, and its index their order.
bool TDtMdPers::AllByCurrentName() {
  const TPrivVar& pv = *gPrivVar;
  if (pv.PrsHistChecked) return false;
  if (pv.PrsSearchMode == 0) {
    if (!SqlValueBlank(pv.PrsSurname) || !SqlValueBlank(pv.PrsName) || !SqlValueBlank(pv.PrsPatronymic)) return false;
  } else if (pv.PrsSearchMode >= 1 && pv.PrsSearchMode <= 4) {
    return false;
  }
  TIBQuery* q = Qry->IBqryRead1();
  q->Close();
  // The expression of index PERSON_CUR_LATER: two records of one latest date
  // count as a record after any work date.
  q->SetSQL(QStringLiteral("SELECT IIF(EXISTS (SELECT 1 FROM PERSON WHERE IIF(PRS_CUR_CNT > 1, DATE '9999-12-31', "
                           "PRS_CUR_DT_UPDATE) > :DT_WORK), 0, 1) FROM RDB$DATABASE"));
  BindSqlParams(q, {{QStringLiteral("DT_WORK"), pv.DtWork}});
  q->Open();
  const bool fast = q->Field(0)->AsInteger() == 1;
  q->Close();
  return fast;
}

void TDtMdPers::BuildSearchParts(TSqlConds& patientConds) {
  const TPrivVar& pv = *gPrivVar;
  AddPatientConds(patientConds);
  TSqlConds conds = patientConds;
  if (pv.PrsHistChecked) {
    SearchJoins = QStringLiteral("LEFT OUTER JOIN PERSHIST PrsHist ON (PrsHist.PRS_ID = Prs.PRS_CD) ");
  } else {
    // The name record in force on the work date.
    SearchJoins = QStringLiteral(
        "INNER JOIN PERSHIST PrsHist ON (PrsHist.PRS_ID = Prs.PRS_CD) "
        "LEFT OUTER JOIN GET_PERSHIST_DT_MAX(Prs.PRS_CD, :DT_WORK) GetPrsHistDtMax ON "
        "(GetPrsHistDtMax.PRS_ID_OUT = Prs.PRS_CD) ");
    conds.Add(QStringLiteral(" AND (PrsHist.PRS_DT_UPDATE = GetPrsHistDtMax.DT_MAX)"), QStringLiteral("DT_WORK"),
              pv.DtWork);
  }
  switch (pv.PrsSearchMode) {
    case 0:
      AddPrsNameConds(conds, pv.PrsSurname, pv.PrsName, pv.PrsPatronymic);
      break;
    case 1:
      conds.Add(QStringLiteral(" AND (Prs.PRS_CD = :PRS_CD)"), QStringLiteral("PRS_CD"), pv.PrsId);
      break;
    case 2:
      SearchJoins += QStringLiteral("INNER JOIN PERSINS PrsIns ON (PrsIns.PRS_CD = Prs.PRS_CD) ");
      if (!SqlValueBlank(pv.PrsInsPolicySer))
        conds.Add(QStringLiteral(" AND (PrsIns.PRSINS_POLICY_SER = :POLICY_SER)"), QStringLiteral("POLICY_SER"),
                  pv.PrsInsPolicySer.trimmed());
      if (!SqlValueBlank(pv.PrsInsPolicyNmb))
        conds.Add(QStringLiteral(" AND (PrsIns.PRSINS_POLICY_NMB = :POLICY_NMB)"), QStringLiteral("POLICY_NMB"),
                  pv.PrsInsPolicyNmb.trimmed());
      break;
    case 3:
      conds.Add(QStringLiteral(" AND (Prs.PRS_DT_BITH = :PRS_DT_BITH)"), QStringLiteral("PRS_DT_BITH"), pv.PrsDtBith);
      break;
    case 4:
      conds.Add(QStringLiteral(" AND (Prs.PRS_SNILS = :PRS_SNILS)"), QStringLiteral("PRS_SNILS"), pv.PrsSNILS);
      break;
    default:
      break;
  }
  SearchWhere = conds.Text;
  SearchParams = conds.Params;
}

void TDtMdPers::OpenSearch(const TSqlParams& params) {
  IBqryPers->Close();
  IBqryPers->SetSQL(SqlText);
  BindSqlParams(IBqryPers, params);
  IBqryPers->Prepare();
  IBqryPers->Open();
}

bool TDtMdPers::BuildSearchSql() {
  TWaitCursor wait;
  LastErrMsg.clear();
  SearchWhere.clear();
  try {
    if (!gPrivVar) throw Exception(QStringLiteral("Не загружены личные настройки пользователя!"));
    TSqlConds patientConds;
    BuildSearchParts(patientConds);
    if (AllByCurrentName()) {
      // PERSON leads (every join a left one, so the engine keeps it first) and
      // is walked by PERSON_CUR_NAME in the list's order: the first rows come
      // without a sort of every patient. One name record a patient (no two of
      // his latest date), so the rows need no DISTINCT.
      const TSqlConds& conds = patientConds;
      SqlText = QStringLiteral("SELECT ") + PersListCols() +
                QStringLiteral(" FROM PERSON Prs LEFT OUTER JOIN PERSHIST PrsHist ON (PrsHist.PRS_ID = Prs.PRS_CD AND "
                               "PrsHist.PRS_DT_UPDATE = Prs.PRS_CUR_DT_UPDATE) ") +
                QLatin1String(cPersListJoins) + QStringLiteral("WHERE (PrsHist.PRSHIST_ID IS NOT NULL)") + conds.Text +
                QStringLiteral(" ORDER BY Prs.PRS_CUR_SURNAME_UP, Prs.PRS_CUR_NAME_UP, Prs.PRS_CUR_PATRONYMIC_UP, "
                               "Prs.PRS_DT_BITH");
      OpenSearch(conds.Params);
      return true;
    }
    // The rows found and their order come from the patient and name-record
    // keys alone (every other column of a row follows from these two: the
    // joins are by primary key and the procedures give one row a patient);
    // the wide columns and the procedures are then joined to the sorted keys,
    // so the list's first rows come without their work for every row found.
    // The left joins keep the keys' order.
    SqlText = QStringLiteral("SELECT ") + PersListCols() +
              QStringLiteral(" FROM (SELECT DISTINCT Prs.PRS_CD AS SRCH_PRS_CD, PrsHist.PRSHIST_ID AS SRCH_PRSHIST_ID, "
                             "PrsHist.PRS_SURNAME_UP AS SRCH_SURNAME_UP, PrsHist.PRS_NAME_UP AS SRCH_NAME_UP, "
                             "PrsHist.PRS_PATRONYMIC_UP AS SRCH_PATRONYMIC_UP, Prs.PRS_DT_BITH AS SRCH_DT_BITH FROM PERSON Prs ") +
              SearchJoins + SearchUchJoin() + QStringLiteral("WHERE (1 = 1) ") + SearchWhere +
              QStringLiteral(" ORDER BY 3, 4, 5, 6) Srch "
                             "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Srch.SRCH_PRS_CD) "
                             "LEFT OUTER JOIN PERSHIST PrsHist ON (PrsHist.PRSHIST_ID = Srch.SRCH_PRSHIST_ID) ") +
              QLatin1String(cPersListJoins);
    OpenSearch(SearchParams);
    return true;
  } catch (const std::exception& e) {
    LastErrMsg = ExceptionMessage(e);
    if (IBqryPers->Active()) IBqryPers->Close();
    return false;
  }
}

qint64 TDtMdPers::GetPrsCount() {
  TWaitCursor wait;
  // The rows the list shows: its DISTINCT row set, so a patient found by two
  // of his policies counts once.
  const QString uch = SearchUchJoin();
  // Before the first search every patient counts.
  const QString sql = SearchJoins.isEmpty()
                          ? QStringLiteral("SELECT COUNT(*) FROM PERSON")
                          : QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT Prs.PRS_CD, PrsHist.PRSHIST_ID FROM "
                                           "PERSON Prs %1%2WHERE (1 = 1)%3)")
                                .arg(SearchJoins, uch, SearchWhere);
  TIBQuery* q = Qry->IBqryRead1();
  try {
    q->Close();
    q->SetSQL(sql);
    BindSqlParams(q, SearchParams);
    q->Open();
    const qint64 n = q->Field(0)->AsLargeInt();
    q->Close();
    return n;
  } catch (const std::exception& e) {
    if (q->Active()) q->Close();
    AppHandleException(this, e);
    return 0;
  }
}
