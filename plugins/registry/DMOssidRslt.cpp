#include "DMOssidRslt.h"

#include "AppHandlers.h"
#include "DMAddr.h"
#include "DMObj.h"
#include "IBDatabase.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnClinStatGrpCoeff.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QHash>
#include <unordered_map>
#include <vector>

namespace {
// One field of the output dataset: its type, width (texts) or places
// (decimals), and where the selection takes it from: "A.COL" of a joined
// table, an expression, "1", "@NOM" for the single operation code, or empty
// for the fields completed later or left Null.
struct TOutField {
  const char* Name;
  TFieldType Type;
  int Size;
  const char* Source;
};

const std::vector<TOutField>& OutFields() {
  static const std::vector<TOutField> fields = {
      {"ADDR_ID_PLC", ftInteger, 0, "PP.ADDR_ID_PLC"},
      {"ADDR_DESCR_PLC", ftString, 100, ""},
      {"ADDR_ID_REG", ftInteger, 0, "PP.ADDR_ID_REG"},
      {"ADDR_DESCR_REG", ftString, 100, ""},
      {"CLCR_CD", ftInteger, 0, "R.CLCR_CD"},
      {"CNTRCT_ID", ftInteger, 0, "R.CNTRCT_ID"},
      {"CSG_ID", ftInteger, 0, "CS.CSG_ID"},
      {"CSG_NMB", ftString, 20, "CG.CSG_NMB"},
      {"CUST_NAME", ftString, 64, "CU.INSC_NAME"},
      {"C_DCMPRS_DESCR", ftString, 64, ""},
      {"C_DSUN_CD", ftString, 8, ""},
      {"C_FIO", ftString, 128, ""},
      {"C_USL_PRICE", ftBCD, 2, ""},
      {"C_USL_SM_MED", ftBCD, 2, ""},
      {"C_USL_SM_TRANSP", ftBCD, 2, ""},
      {"DCM_NAME", ftString, 80, "DC.DCM_NAME"},
      {"DCMPRS_ID", ftInteger, 0, "P.DCMPRS_ID"},
      {"DCMPRS_ID_PAR", ftInteger, 0, "PP.DCMPRS_ID"},
      {"DCMPRS_NAME", ftString, 160, "DP.DCMPRS_NAME"},
      {"DISTR_NAME", ftString, 20, ""},
      {"DOCT_ID", ftInteger, 0, "DS.DOCT_ID"},
      {"DOCT_CD", ftString, 8, "D.DOCT_CD"},
      {"DOCT_CD_PRVLG", ftString, 5, "D.DOCT_CD_PRVLG"},
      {"DOCT_SURNAME", ftString, 24, "D.DOCT_SURNAME"},
      {"DSUN_CD", ftString, 7, "R.DSUN_CD"},
      {"DSUN_CD_SET", ftString, 64, ""},
      {"DSUN_CD_SET_SOP", ftString, 100, "R.DSUN_CD_SET_SOP"},
      {"DSUN_CD_SET_OSL", ftString, 100, "R.DSUN_CD_SET_OSL"},
      {"DSCH_CD", ftInteger, 0, "R.DSCH_CD"},
      {"DSPTP_ID", ftString, 3, ""},
      {"DT_BEG", ftDateTime, 0, "R.DT_BEG"},
      {"DT_END", ftDateTime, 0, "R.DT_END"},
      {"FMTOUT_ID", ftInteger, 0, ""},
      {"HS_NMB", ftString, 6, ""},
      {"HTM_ID", ftString, 20, "U.HTM_ID"},
      {"HTV_ID", ftString, 20, "U.HTV_ID"},
      {"INSC_CD", ftInteger, 0, "R.INSC_CD"},
      {"INSC_CDE", ftString, 8, "IC.INSC_CDE"},
      {"INSC_CDE_PRVLG", ftString, 5, "IC.INSC_CDE_PRVLG"},
      {"INSC_NAME", ftString, 128, "IC.INSC_NAME"},
      {"INSC_OKPO", ftString, 8, "IC.INSC_OKPO"},
      {"INSC_OGRN", ftString, 15, "IC.INSC_OGRN"},
      {"ISHDZAB_ID", ftInteger, 0, "R.ISHDZAB_ID"},
      {"JOB_NAME_JOIN", ftString, 320, ""},
      {"KV_NMB", ftString, 6, ""},
      {"LPU_CD_DIR", ftString, 6, "L.LPU_CD"},
      {"MDEDCTNTP_ID", ftInteger, 0, "M.MDEDCTNTP_ID"},
      {"MDHLPFRM_ID", ftInteger, 0, "R.MDHLPFRM_ID"},
      {"MDHLPTP_ID", ftInteger, 0, "R.MDHLPTP_ID"},
      {"MDSPC_ID", ftInteger, 0, "M.MDSPC_ID"},
      {"MDSPC_CD_V021", ftInteger, 0, "M.MDSPC_CD_V021"},
      {"MDPRSSET_ID", ftInteger, 0, "R.MDPRSSET_ID"},
      {"MDUSL_SUSP_ONC", ftInteger, 0, ""},
      {"NASPN_NAME", ftString, 20, ""},
      {"OPER_CD", ftString, 15, ""},
      {"PLCVIS_CD", ftInteger, 0, "PL.PLCVIS_CD"},
      {"PLCYTP_ID", ftInteger, 0, "PI.PLCYTP_ID"},
      {"PODR_ID", ftInteger, 0, "R.PODR_ID"},
      {"PODR_OTD_CD", ftString, 12, "PD.PODR_OTD_CD"},
      {"PODR_LIC_CD", ftString, 8, "PD.PODR_LIC_CD"},
      {"PODR_ID_F033", ftString, 17, "PD.PODR_ID_F033"},
      {"PODR_NAME", ftString, 48, ""},
      {"PRFS_NAME", ftString, 64, ""},
      {"PRFBD_ID", ftInteger, 0, "CS.PRFBD_ID"},
      {"PRFMD_ID", ftInteger, 0, "R.PRFMD_ID"},
      {"PRGTP_ID", ftInteger, 0, "U.PRGTP_ID"},
      {"PRSSL_MONTH_NEXT_DSP", ftInteger, 0, "SL.PRSSL_MONTH_NEXT_DSP"},
      {"PRSDSP_STATE", ftInteger, 0, "R.PRSDSP_STATE"},
      {"PRSCS_CD", ftInteger, 0, "R.PRSCS_CD"},
      {"PRSCS_ID_PAR", ftInteger, 0, "R.PRSCS_ID_PAR"},
      {"PRSCS_NMB", ftInteger, 0, "R.PRSCS_NMB"},
      {"PRSCS_DT_BEG", ftDateTime, 0, "CS.PRSCS_DT_BEG"},
      {"PRSCSINPTP_ID", ftInteger, 0, "CS.PRSCSINPTP_ID"},
      {"PRSCS_DSP_EXISTS", ftInteger, 0, "CS.PRSCS_DSP_EXISTS"},
      {"PRSCS_PRICE", ftBCD, 2, "R.PRSCS_PRICE"},
      {"PRSCS_WEIGHT", ftBCD, 2, "CS.PRSCS_WEIGHT"},
      {"PRS_ADDR_BORN_PLC", ftString, 240, ""},
      {"PRS_ADDR_OKATO_PLC", ftString, 11, ""},
      {"PRS_ADDR_PLC", ftString, 240, "PP.PRS_ADDR_PLC"},
      {"PRS_HS_NMB_PLC", ftInteger, 0, "PP.PRS_HS_NMB_PLC"},
      {"PRS_HS_LIT_PLC", ftString, 1, "PP.PRS_HS_LIT_PLC"},
      {"PRS_CRPS_NMB_PLC", ftInteger, 0, "PP.PRS_CRPS_NMB_PLC"},
      {"PRS_CRPS_LIT_PLC", ftString, 1, "PP.PRS_CRPS_LIT_PLC"},
      {"PRS_STRN_NMB_PLC", ftInteger, 0, "PP.PRS_STRN_NMB_PLC"},
      {"PRS_STRN_LIT_PLC", ftString, 1, "PP.PRS_STRN_LIT_PLC"},
      {"PRS_KV_PLC", ftString, 8, "PP.PRS_KV_PLC"},
      {"PRS_ADDR_OKATO_REG", ftString, 11, ""},
      {"PRS_ADDR_REG", ftString, 240, "PP.PRS_ADDR_REG"},
      {"PRS_HS_NMB_REG", ftInteger, 0, "PP.PRS_HS_NMB_REG"},
      {"PRS_HS_LIT_REG", ftString, 1, "PP.PRS_HS_LIT_REG"},
      {"PRS_CRPS_NMB_REG", ftInteger, 0, "PP.PRS_CRPS_NMB_REG"},
      {"PRS_CRPS_LIT_REG", ftString, 1, "PP.PRS_CRPS_LIT_REG"},
      {"PRS_STRN_NMB_REG", ftInteger, 0, "PP.PRS_STRN_NMB_REG"},
      {"PRS_STRN_LIT_REG", ftString, 1, "PP.PRS_STRN_LIT_REG"},
      {"PRS_KV_REG", ftString, 8, "PP.PRS_KV_REG"},
      {"PRS_CD", ftInteger, 0, "R.PRS_CD"},
      {"PRS_CD_PAR", ftInteger, 0, "R.PRS_CD_PAR"},
      {"PRS_SURNAME", ftString, 40, ""},
      {"PRS_NAME", ftString, 40, ""},
      {"PRS_PATRONYMIC", ftString, 40, ""},
      {"PRS_DT_BITH", ftDateTime, 0, "P.PRS_DT_BITH"},
      {"PRS_SEX", ftString, 1, ""},
      {"PRS_SNILS", ftString, 14, "P.PRS_SNILS"},
      {"PRS_SURNAME_PAR", ftString, 40, ""},
      {"PRS_NAME_PAR", ftString, 40, ""},
      {"PRS_PATRONYMIC_PAR", ftString, 40, ""},
      {"PRS_DT_BITH_PAR", ftDateTime, 0, "PP.PRS_DT_BITH"},
      {"PRS_SEX_PAR", ftString, 1, ""},
      {"PRS_PASP_SER", ftString, 10, "P.PRS_PASP_SER"},
      {"PRS_PASP_NMB", ftString, 24, "P.PRS_PASP_NMB"},
      {"PRS_PASP_DESCR", ftString, 128, "P.PRS_PASP_DESCR"},
      {"PRS_PASP_DT", ftDate, 0, "P.PRS_PASP_DT"},
      {"PRS_PASP_SER_PAR", ftString, 10, "PP.PRS_PASP_SER"},
      {"PRS_PASP_NMB_PAR", ftString, 24, "PP.PRS_PASP_NMB"},
      {"PRS_PASP_DESCR_PAR", ftString, 128, "PP.PRS_PASP_DESCR"},
      {"PRS_PASP_DT_PAR", ftDate, 0, "PP.PRS_PASP_DT"},
      {"PRS_WEIGHT_BITH", ftInteger, 0, "P.PRS_WEIGHT_BITH"},
      {"PRS_IMMATURE", ftInteger, 0, "P.PRS_IMMATURE"},
      {"PRS_PHONE_WORK", ftString, 16, "P.PRS_PHONE_WORK"},
      {"PRSCRD_NMB_EXT", ftString, 40, "R.PRSCRD_NMB_EXT"},
      {"PRSCSOP_ID", ftInteger, 0, "R.PRSCSOP_ID"},
      {"PRSINS_ID", ftInteger, 0, "R.PRSINS_ID"},
      {"PRSINS_POLICY_SER", ftString, 16, "PI.PRSINS_POLICY_SER"},
      {"PRSINS_POLICY_NMB", ftString, 24, "PI.PRSINS_POLICY_NMB"},
      {"PRSINS_DT_BEG", ftDateTime, 0, "PI.PRSINS_DT_BEG"},
      {"PRSINS_DT_END", ftDateTime, 0, "PI.PRSINS_DT_END"},
      {"PRSINS_UUID_CH", ftString, 36, "UUID_TO_CHAR(PI.PRSINS_UUID)"},
      {"PRSSL_ID", ftInteger, 0, "R.PRSSL_ID"},
      {"PRSSL_DT_BEG", ftDateTime, 0, "SL.PRSSL_DT_BEG"},
      {"PRSSL_MOBILE", ftInteger, 0, "SL.PRSSL_MOBILE"},
      {"PRSSLONC_ID", ftInteger, 0, "R.PRSSLONC_ID"},
      {"PRSDIR_CD", ftInteger, 0, ""},
      {"PRSDIR_NMB", ftString, 128, "DR.PRSDIR_NMB"},
      {"PRSDIR_DT", ftDateTime, 0, "DR.PRSDIR_DT"},
      {"PRSDIR_PRSCS_DT", ftDateTime, 0, "DR.PRSDIR_PRSCS_DT"},
      {"PRSDIR_TAL_DT", ftDateTime, 0, "DR.PRSDIR_TAL_DT"},
      {"PRSDIR_TAL_NMB", ftString, 20, "DR.PRSDIR_TAL_NMB"},
      {"PRSPRVLG_SER", ftString, 24, "PV.PRSPRVLG_SER"},
      {"PRSPRVLG_NMB", ftString, 24, "PV.PRSPRVLG_NMB"},
      {"PRVLG_CD", ftString, 6, "PK.PRVLG_CD"},
      {"PYMETH_ID", ftInteger, 0, "U.PYMETH_ID"},
      {"RCCW_CD_SMB_3", ftString, 3, "RC.RCCW_CD_SMB_3"},
      {"REC_NMB", ftInteger, 0, "R.OSSID_CASE_ID"},
      {"OSSIDACC_NMB", ftString, 16, "A.OSSIDACC_NMB"},
      {"OSSIDACC_DT", ftDateTime, 0, "A.OSSIDACC_DT"},
      {"OSSIDACC_ID", ftInteger, 0, "R.OSSIDACC_ID"},
      {"OSSIDACC_FMTOUT_ID", ftInteger, 0, "A.OSSIDACC_FMTOUT_ID"},
      {"OSSIDACCTP_ID", ftInteger, 0, "R.OSSIDACCTP_ID"},
      {"OSSID_NPL", ftInteger, 0, "R.OSSID_NPL"},
      {"OSSID_PAY_CF", ftBCD, 2, "R.OSSID_PAY_CF"},
      {"OSSID_UET_CF", ftBCD, 2, "R.OSSID_UET_CF"},
      {"OSSID_UET_QTTY", ftBCD, 2, "R.OSSID_UET_QTTY"},
      {"OSSIDHD_ID", ftInteger, 0, "R.OSSIDHD_ID"},
      {"OSSIDTP_CD", ftInteger, 0, "R.OSSIDTP_CD"},
      {"REP_USL_YR", ftInteger, 0, ""},
      {"REP_USL_YR_MN", ftInteger, 0, ""},
      {"OSSID_REHAB", ftInteger, 0, "R.OSSID_REHAB"},
      {"OSSID_SL_UUID_CH", ftString, 36, "UUID_TO_CHAR(R.OSSID_SL_UUID)"},
      {"OSSID_USL_UUID_CH", ftString, 36, "UUID_TO_CHAR(R.OSSID_USL_UUID)"},
      {"RGN_CD", ftString, 2, "R.RGN_CD"},
      {"RGN_OKATO", ftString, 5, "RG.RGN_OKATO"},
      {"RGNTP_CD", ftInteger, 0, "R.RGNTP_CD"},
      {"RSINTRCS_CD", ftInteger, 0, "RI.RSINTRCS_CD"},
      {"RSINTRCS_CF", ftBCD, 2, "CS.RSINTRCS_CF"},
      {"RSLTOBR_ID", ftInteger, 0, "R.RSLTOBR_ID"},
      {"RSLTSLDSP_ID", ftInteger, 0, "SL.RSLTSLDSP_ID"},
      {"SELR_CD", ftInteger, 0, "R.SELR_CD"},
      {"SPCOCCUR_CD_SET", ftString, 24, "R.SPCOCCUR_CD_SET"},
      {"STEP_ID", ftInteger, 0, ""},
      {"STRT_ID_PLC", ftInteger, 0, "PP.STRT_ID_PLC"},
      {"STRT_ID_REG", ftInteger, 0, "PP.STRT_ID_REG"},
      {"STRT_NAME", ftString, 30, ""},
      {"TPHLP_CD", ftInteger, 0, ""},
      {"TPP_CD", ftInteger, 0, "R.TPP_CD"},
      {"USL_CALC_FOR_WORK", ftInteger, 0, "U.USL_CALC_FOR_WORK"},
      {"USL_ID_OSSID", ftInteger, 0, "R.USL_ID_OSSID"},
      {"USL_CNT", ftInteger, 0, "1"},
      {"USL_CDE", ftString, 15, "U.USL_CDE"},
      {"USL_CD_EXT", ftString, 20, "U.USL_CD_EXT"},
      {"USL_CD_MIAC", ftString, 20, "U.USL_CD_MIAC"},
      {"USL_CD_NOM", ftString, 190, "@NOM"},
      {"USL_NAME", ftString, 128, "U.USL_NAME"},
      {"USL_SM", ftBCD, 2, "R.USL_SM"},
      {"USL_QTY", ftBCD, 2, "R.VISUSL_QTY"},
      {"USLGRP_CD", ftInteger, 0, "U.USLGRP_CD"},
      {"USLPR_PRICE", ftBCD, 2, "R.USLPR_PRICE"},
      {"USLTP_ID", ftInteger, 0, "U.USLTP_ID"},
      {"USL_IS_PODUSH", ftInteger, 0, "U.USL_IS_PODUSH"},
      {"USL_IS_TELE", ftInteger, 0, "U.USL_IS_TELE"},
      {"VISGL_CD_V025", ftString, 3, "VG.VISGL_CD_V025"},
      {"VISMD_CD", ftInteger, 0, "R.VISMD_CD"},
      {"VIS_DT", ftDateTime, 0, "R.VIS_DT"},
      {"VIS_DT_SET", ftString, 150, ""},
      {"VIS_DT_SET_FULL", ftString, 240, ""},
      {"VISUSL_ID", ftInteger, 0, "R.VISUSL_ID"},
      {"VISUSL_TOOTH_NMB", ftInteger, 0, ""},
      {"VISUSL_BIOPSY", ftInteger, 0, ""},
      {"WEIGHT_BITH_SET", ftString, 32, ""},
      {"CFDFTR_VAL", ftBCD, 2, "R.CFDFTR_VAL"},
      {"VER_KSG", ftInteger, 0, ""},
      {"KSG_PG", ftInteger, 0, ""},
      {"BZTSZ", ftBCD, 2, ""},
      {"KOEF_D", ftBCD, 5, ""},
      {"KOEF_U", ftBCD, 5, ""},
      {"KOEF_UP", ftBCD, 5, ""},
      {"KOEF_Z", ftBCD, 5, ""},
      {"SL_K", ftInteger, 0, ""},
      {"PRSINSW_NMB", ftString, 32, ""},
      {"PRSINSW_DT_BEG", ftDateTime, 0, ""},
  };
  return fields;
}

// The joins of the selection: R the registry row, P the patient, PP the
// representative (the patient himself without another one).
const char* const cFromSql =
    "FROM REESTR R "
    "LEFT OUTER JOIN PERSON P ON (P.PRS_CD = R.PRS_CD) "
    "LEFT OUTER JOIN PERSON PP ON (PP.PRS_CD = COALESCE(R.PRS_CD_PAR, R.PRS_CD)) "
    "LEFT OUTER JOIN PERSINS PI ON (PI.PRSINS_ID = R.PRSINS_ID) "
    "LEFT OUTER JOIN INSCOMP IC ON (IC.INSC_CD = R.INSC_CD) "
    "LEFT OUTER JOIN REGION RG ON (RG.RGN_CD = IC.RGN_CD) "
    "LEFT OUTER JOIN USL U ON (U.USL_CD = R.USL_ID_OSSID) "
    "LEFT OUTER JOIN MEDPERSSETITM MI ON ((MI.MDPRSSET_ID = R.MDPRSSET_ID) AND (MI.DOCTSPC_MAIN = 1)) "
    "LEFT OUTER JOIN DOCTSPEC DS ON (DS.DOCTSPC_ID = MI.DOCTSPC_ID) "
    "LEFT OUTER JOIN DOCT D ON (D.DOCT_ID = DS.DOCT_ID) "
    "LEFT OUTER JOIN MEDSPEC M ON (M.MDSPC_ID = DS.MDSPC_ID) "
    "LEFT OUTER JOIN OSSIDACCOUNT A ON (A.OSSIDACC_ID = R.OSSIDACC_ID) "
    "LEFT OUTER JOIN INSCOMP CU ON (CU.INSC_CD = A.CUST_ID) "
    "LEFT OUTER JOIN PERSSLUCH SL ON (SL.PRSSL_ID = R.PRSSL_ID) "
    "LEFT OUTER JOIN PERSCURS CS ON (CS.PRSCS_CD = R.PRSCS_CD) "
    "LEFT OUTER JOIN CLINSTATGRP CG ON (CG.CSG_ID = CS.CSG_ID) "
    "LEFT OUTER JOIN REASINTRCASE RI ON (RI.RSINTRCS_ID = CS.RSINTRCS_ID) "
    "LEFT OUTER JOIN PERSDIR DR ON (DR.PRSDIR_CD = R.PRSDIR_CD) "
    "LEFT OUTER JOIN PERSPRVLG PV ON (PV.PRSPRVLG_ID = R.PRSPRVLG_ID) "
    "LEFT OUTER JOIN PRVLG PK ON (PK.PRVLG_ID = PV.PRVLG_ID) "
    "LEFT OUTER JOIN DOCUM DC ON (DC.DCM_ID = PV.DCM_ID) "
    "LEFT OUTER JOIN PODR PD ON (PD.PODR_ID = R.PODR_ID) "
    "LEFT OUTER JOIN LPU L ON (L.LPU_ID = R.LPU_ID_DIR) "
    "LEFT OUTER JOIN DOCUMPERS DP ON (DP.DCMPRS_ID = P.DCMPRS_ID) "
    "LEFT OUTER JOIN VISGOAL VG ON (VG.VISGL_CD = R.VISGL_ID) "
    "LEFT OUTER JOIN PLACEVISIT PL ON (PL.PLCVIS_ID = R.PLCVIS_ID) "
    "LEFT OUTER JOIN RCCW RC ON (RC.RCCW_CD = P.RCCW_CD) ";

// The operation code of a service with exactly one operation.
const char* const cSingleOperSql =
    "(SELECT CAST(CASE WHEN COUNT(*) = 1 THEN MAX(O.OPER_CD) END AS VARCHAR(95)) FROM USLOPERATION UO "
    "INNER JOIN OPERATION O ON (O.OPER_ID = UO.OPER_ID) WHERE UO.USL_ID = R.USL_ID_OSSID)";

bool IsGiven(const QVariant& v) { return !VarIsClear(v); }

QString ParamList(const QString& prefix, int count) {
  QStringList l;
  for (int i = 0; i < count; ++i) l << QStringLiteral(":%1%2").arg(prefix).arg(i);
  return l.join(QStringLiteral(", "));
}

// The merge key fields of an output format: voluntary insurance merges
// different visit days of one service line.
QStringList MergeKeyFields(int fmtOutId) {
  return fmtOutId == 1
             ? QStringList{"PODR_ID", "PRS_CD", "PRS_CD_PAR", "PRSINS_ID", "USL_ID_OSSID", "MDPRSSET_ID", "PRSCS_CD",
                           "DSUN_CD"}
             : QStringList{"PODR_ID", "PRS_CD", "PRS_CD_PAR", "PRSINS_ID", "USL_ID_OSSID", "DOCT_ID", "VIS_DT",
                           "PRSSL_ID", "PRSCS_CD"};
}

// A key value as text; Null is its own value, distinct from every text.
QString KeyPart(const QVariant& v) {
  return VarIsClear(v) ? QStringLiteral("\x01") : QStringLiteral("=") + VarToStr(v);
}

QVariant Value(TClientDataSet& ds, const char* name) { return ds.FieldByName(QLatin1String(name))->AsVariant(); }
void Set(TClientDataSet& ds, const char* name, const QVariant& v) {
  ds.FieldByName(QLatin1String(name))->SetAsVariant(v);
}
QString Text(TClientDataSet& ds, const char* name) { return ds.FieldByName(QLatin1String(name))->AsString(); }
int Int(TClientDataSet& ds, const char* name, int def = -1) { return int(VarToIntDef(Value(ds, name), def)); }
QString DottedDsun(const QString& code) { return code.size() > 3 ? DgnsCdDotted(code) : code; }

// The items joined by sep, as many whole items as fit into max characters.
QString JoinWhole(const QStringList& items, const QString& sep, int max) {
  QString text;
  for (const QString& item : items) {
    const QString next = text.isEmpty() ? item : text + sep + item;
    if (next.size() > max) break;
    text = next;
  }
  return text;
}

// "dd.mm;" for every date, so the list ends with ";"; whole days only.
QString DayList(const QList<QDate>& dates, int max) {
  QString text;
  for (const QDate& d : dates) {
    const QString day = d.toString(QStringLiteral("dd.MM;"));
    if (text.size() + day.size() > max) break;
    text += day;
  }
  return text;
}

// Conditions "the same value as the row" (Null matching Null) on REESTR R.
QString SameAs(const QStringList& cols) {
  QStringList terms;
  for (const QString& c : cols) terms << QStringLiteral("(R.%1 IS NOT DISTINCT FROM :%1)").arg(c);
  return terms.join(QStringLiteral(" AND "));
}
const char* const cInPeriod = "(CAST(R.VIS_DT AS DATE) BETWEEN :DT_BEG AND :DT_END)";

bool IsTransportType(int uslTp) { return uslTp == 2 || uslTp == 3 || uslTp == 5; }
}  // namespace

QList<int> ParseIdList(const QString& list, const QString& emptyError) {
  if (list.trimmed().isEmpty()) throw Exception(emptyError);
  QList<int> ids;
  for (const QString& piece : list.split(QLatin1Char(','))) {
    bool ok = false;
    const int id = piece.trimmed().toInt(&ok);
    if (!ok) throw EConvertError(QStringLiteral("'%1' не является целым числом").arg(piece.trimmed()));
    ids << id;
  }
  return ids;
}

// The completion of the output rows: the per-person lookups are cached, so
// each distinct person and date is asked once.
class TDtMdOssidRslt::TCompleter {
public:
  TCompleter(TDtMdOssidRslt* module, TDtMdObj* obj, const TOssidAccSetParams& head)
      : FModule(module), FObj(obj), FHead(head) {}

  struct TNames {
    QVariant Surname, Name, Patronymic, Sex;
  };
  const TNames& Names(int prsCd, const QDate& date) {
    const QString key = QStringLiteral("%1|%2").arg(prsCd).arg(date.toJulianDay());
    auto it = FNames.find(key);
    if (it != FNames.end()) return *it;
    TIBSQL& q = Stmt(FNamesSql, QStringLiteral("SELECT PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX "
                                               "FROM GET_PERSHIST(:PRS_CD, :DT)"));
    q.ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsCd);
    // A case or course without its begin date asks for the earliest record.
    if (date.isValid()) q.ParamByName(QStringLiteral("DT")).SetAsDate(date);
    else q.ParamByName(QStringLiteral("DT")).Clear();
    q.ExecQuery();
    TNames n;
    if (!q.Eof()) n = {q.Fields(0).AsVariant(), q.Fields(1).AsVariant(), q.Fields(2).AsVariant(),
                       q.Fields(3).AsVariant()};
    q.Close();
    return *FNames.insert(key, n);
  }

  // Every operation code of a service, in code order, joined by ", ".
  QString OperCodes(int uslId) {
    auto it = FOpers.find(uslId);
    if (it != FOpers.end()) return *it;
    TIBSQL& q = Stmt(FOperSql, QStringLiteral("SELECT O.OPER_CD FROM USLOPERATION UO INNER JOIN OPERATION O "
                                              "ON (O.OPER_ID = UO.OPER_ID) WHERE UO.USL_ID = :USL_ID "
                                              "ORDER BY O.OPER_CD"));
    q.ParamByName(QStringLiteral("USL_ID")).SetAsInteger(uslId);
    QStringList codes;
    for (q.ExecQuery(); !q.Eof(); q.Next()) codes << q.Fields(0).AsString();
    q.Close();
    return *FOpers.insert(uslId, codes.join(QStringLiteral(", ")));
  }

  void CompleteRow(TClientDataSet& ds);

private:
  // A statement prepared once per text, its parameters bound from the row's
  // fields of the same name; open on its first row.
  TIBSQL& RowQuery(const QString& sql, TClientDataSet& ds) {
    std::unique_ptr<TIBSQL>& q = FRowSql[sql];
    Stmt(q, sql);
    if (q->Open()) q->Close();
    for (int i = 0; i < q->ParamCount(); ++i) {
      TField* f = ds.FieldByName(q->Params(i).Name());
      if (f->DataType() == ftDateTime && !f->IsNull()) q->Params(i).SetAsDate(f->AsDate());
      else q->Params(i).SetAsVariant(f->AsVariant());
    }
    q->ExecQuery();
    return *q;
  }
  // The visit dates of the registry rows that meet the condition.
  QList<QDate> VisitDates(const QString& where, TClientDataSet& ds) {
    TIBSQL& q = RowQuery(QStringLiteral("SELECT R.VIS_DT FROM REESTR R WHERE (R.VIS_DT IS NOT NULL) AND %1 "
                                        "ORDER BY R.VIS_DT").arg(where), ds);
    QList<QDate> dates;
    for (; !q.Eof(); q.Next()) dates << q.Fields(0).AsDate();
    q.Close();
    return dates;
  }
  // The earliest and latest visit date of the rows; false without one.
  bool VisitPeriod(const QString& where, TClientDataSet& ds) {
    TIBSQL& q = RowQuery(QStringLiteral("SELECT MIN(R.VIS_DT), MAX(R.VIS_DT) FROM REESTR R WHERE %1").arg(where), ds);
    const bool found = !q.Fields(0).IsNull();
    if (found) {
      FBeg = q.Fields(0).AsDate();
      FEnd = q.Fields(1).AsDate();
    }
    q.Close();
    return found;
  }
  void OmsVisits(TClientDataSet& ds);
  void OtherVisits(TClientDataSet& ds);
  QString DiagnosisList(TClientDataSet& ds);
  void JobAndProfession(TClientDataSet& ds);
  void ExamType(TClientDataSet& ds);
  void GroupCoeff(TClientDataSet& ds);
  void Warrant(TClientDataSet& ds);

  // The row's visit dates and period as the path finds them.
  QList<QDate> FDates;
  QDate FBeg, FEnd;
  std::unordered_map<QString, std::unique_ptr<TIBSQL>> FRowSql;

  TIBSQL& Stmt(std::unique_ptr<TIBSQL>& sql, const QString& text) {
    if (!sql) {
      sql = std::make_unique<TIBSQL>();
      sql->SetDatabase(FObj->Database());
      sql->SetTransaction(FObj->IBTrRead());
      sql->SetSQL(text);
      sql->Prepare();
    }
    return *sql;
  }
  QDate NameDate(TClientDataSet& ds) const;

  TDtMdOssidRslt* FModule;
  TDtMdObj* FObj;
  const TOssidAccSetParams& FHead;
  std::unique_ptr<TIBSQL> FNamesSql, FOperSql;
  QHash<QString, TNames> FNames;
  QHash<int, QString> FOpers;
};

QDate TDtMdOssidRslt::TCompleter::NameDate(TClientDataSet& ds) const {
  const bool hasCase = IsGiven(Value(ds, "PRSSL_ID")), hasCourse = IsGiven(Value(ds, "PRSCS_CD"));
  if (hasCase && hasCourse) return QDate::currentDate();
  if (hasCase) return ds.FieldByName(QStringLiteral("PRSSL_DT_BEG"))->AsDate();
  if (hasCourse) return ds.FieldByName(QStringLiteral("PRSCS_DT_BEG"))->AsDate();
  return ds.FieldByName(QStringLiteral("VIS_DT"))->AsDate();
}

void TDtMdOssidRslt::TCompleter::OmsVisits(TClientDataSet& ds) {
  const bool hasCase = IsGiven(Value(ds, "PRSSL_ID")), hasCourse = IsGiven(Value(ds, "PRSCS_CD"));
  FBeg = ds.FieldByName(QStringLiteral("DT_BEG"))->AsDate();
  FEnd = ds.FieldByName(QStringLiteral("DT_END"))->AsDate();
  // The course rows' conditions; the period rule drops the course number and
  // profile (and for a case row the staff, result and outcome as well).
  QStringList base{"OSSIDHD_ID", "PRS_CD", "USL_ID_OSSID", "DSUN_CD", "TPP_CD", "OSSIDACCTP_ID", "OSSIDACC_ID",
                   "SPCOCCUR_CD_SET", "PRSINS_ID", "PRSCRD_NMB_EXT"};
  QStringList staff;
  if (Int(ds, "SELR_CD") != 3) {
    staff << "MDPRSSET_ID";
    if (IsGiven(Value(ds, "RSLTOBR_ID"))) staff << "RSLTOBR_ID";
    if (IsGiven(Value(ds, "ISHDZAB_ID"))) staff << "ISHDZAB_ID";
  }
  if (!hasCase && !hasCourse) {
    const QDate vis = ds.FieldByName(QStringLiteral("VIS_DT"))->AsDate();
    FDates = {vis};
    FBeg = FEnd = vis;
  } else if (!hasCase) {
    QStringList cols = base + staff + QStringList{"PRSCS_NMB"};
    if (FHead.FmtOutId != 4) cols << "PRFMD_ID";
    FDates = VisitDates(SameAs(cols) + " AND " + cInPeriod, ds);
  } else {
    FDates = VisitDates(SameAs({"OSSIDHD_ID", "PRS_CD", "PRSSL_ID"}), ds);
  }
  if (Int(ds, "SELR_CD") == 1 && Int(ds, "RGNTP_CD") == 1) {
    const QStringList cols = hasCase ? base : base + staff;
    const QDate beg = FBeg, end = FEnd;
    if (!VisitPeriod(SameAs(cols) + " AND " + cInPeriod, ds)) FBeg = beg, FEnd = end;
  }
}

void TDtMdOssidRslt::TCompleter::OtherVisits(TClientDataSet& ds) {
  const bool hasTpp = IsGiven(Value(ds, "TPP_CD")), hasCase = IsGiven(Value(ds, "PRSSL_ID"));
  FBeg = ds.FieldByName(QStringLiteral("DT_BEG"))->AsDate();
  FEnd = ds.FieldByName(QStringLiteral("DT_END"))->AsDate();
  const QStringList line{"OSSIDHD_ID", "PRS_CD", "USL_ID_OSSID", "DSUN_CD"};
  const QStringList staff{"MDPRSSET_ID", "PODR_ID"};
  // Rows of the account kind 1 count whatever their date.
  const QString tppPeriod = QStringLiteral("((R.OSSIDACCTP_ID = 1) OR %1)").arg(QLatin1String(cInPeriod));
  if (!hasTpp) {
    FDates = VisitDates(SameAs(line + QStringList{"CNTRCT_ID"} + staff) + " AND " + cInPeriod, ds);
  } else if (!hasCase) {
    FDates = VisitDates(SameAs(line + QStringList{"TPP_CD"} + staff) + " AND " + tppPeriod, ds);
  } else {
    FDates = VisitDates(SameAs({"OSSIDHD_ID", "PRSSL_ID"}) + " AND (R.PRSSL_CLOSED = 0)", ds);
  }
  const int grp = Int(ds, "USLGRP_CD");
  const bool courseOper = IsGiven(Value(ds, "PRSCSOP_ID"));
  if (!(grp == 3 || (grp == 1 && courseOper))) return;
  const QDate beg = FBeg, end = FEnd;
  if (!hasTpp && courseOper) {
    TIBSQL& q = RowQuery(QStringLiteral("SELECT PRSCSOP_DT_BEG, PRSCSOP_DT_END FROM PERSCURSOPER "
                                        "WHERE PRSCSOP_ID = :PRSCSOP_ID"), ds);
    if (!q.Eof()) {
      FBeg = q.Fields(0).AsDate();
      FEnd = q.Fields(1).AsDate();
    }
    q.Close();
  } else if (!hasTpp) {
    if (!VisitPeriod(SameAs(line + QStringList{"CNTRCT_ID"}) + " AND " + cInPeriod, ds)) FBeg = beg, FEnd = end;
  } else if (!hasCase) {
    if (!VisitPeriod(SameAs(line + QStringList{"TPP_CD"} + staff) + " AND " + tppPeriod, ds)) FBeg = beg, FEnd = end;
  } else {
    TIBSQL& q = RowQuery(QStringLiteral("SELECT FIRST 1 R.DT_BEG, R.DT_END FROM REESTR R WHERE %1")
                             .arg(SameAs(line + QStringList{"PRSSL_ID", "TPP_CD"} + staff)),
                         ds);
    if (!q.Eof()) {
      FBeg = q.Fields(0).AsDate();
      FEnd = q.Fields(1).AsDate();
    }
    q.Close();
  }
}

QString TDtMdOssidRslt::TCompleter::DiagnosisList(TClientDataSet& ds) {
  QString by;
  if (IsGiven(Value(ds, "TPP_CD"))) by = QStringLiteral("TPP_CD");
  else if (IsGiven(Value(ds, "CNTRCT_ID"))) by = QStringLiteral("CNTRCT_ID");
  else return QString();
  TIBSQL& q = RowQuery(QStringLiteral("SELECT DISTINCT D.DSUN_CD FROM REESTR R "
                                      "INNER JOIN VISITUSL V ON ((V.VISMD_CD = R.VISMD_CD) AND (V.USL_CD = R.USL_ID_OSSID)) "
                                      "INNER JOIN VISITDS D ON (D.VISUSL_ID = V.VISUSL_ID) "
                                      "WHERE (D.DSUN_CD IS NOT NULL) AND %1 AND %2 ORDER BY D.DSUN_CD")
                           .arg(SameAs({"OSSIDHD_ID", "PRS_CD", "USL_ID_OSSID", "DSUN_CD", by}), cInPeriod),
                       ds);
  QStringList codes;
  for (; !q.Eof(); q.Next()) codes << DottedDsun(q.Fields(0).AsString().trimmed());
  q.Close();
  return JoinWhole(codes, QStringLiteral(", "), 64);
}

void TDtMdOssidRslt::TCompleter::JobAndProfession(TClientDataSet& ds) {
  TIBSQL& q = RowQuery(QStringLiteral("SELECT FIRST 1 J.JOB_NAME_JOIN, P.PRFS_NAME FROM PERSSOCST S "
                                      "LEFT OUTER JOIN JOB J ON (J.JOB_ID = S.JOB_ID) "
                                      "LEFT OUTER JOIN PROFESS P ON (P.PRFS_ID = S.PRFS_ID) "
                                      "WHERE (S.PRS_CD = :PRS_CD) AND (S.PRSSCST_DT_BEG <= :DT_BEG) AND "
                                      "((S.PRSSCST_DT_END IS NULL) OR (S.PRSSCST_DT_END >= :DT_BEG))"),
                       ds);
  if (!q.Eof()) {
    Set(ds, "JOB_NAME_JOIN", q.Fields(0).AsVariant());
    Set(ds, "PRFS_NAME", q.Fields(1).AsVariant());
  }
  q.Close();
}

void TDtMdOssidRslt::TCompleter::ExamType(TClientDataSet& ds) {
  if (!IsGiven(Value(ds, "RSLTSLDSP_ID"))) return;
  TIBSQL& q = RowQuery(QStringLiteral("SELECT FIRST 1 M.DSPTP_ID FROM PERSSLUCHMDEXMTP S "
                                      "INNER JOIN MEDEXMTP M ON (M.MDEXMTP_ID = S.MDEXMTP_ID) "
                                      "WHERE S.PRSSL_ID = :PRSSL_ID"),
                       ds);
  if (!q.Eof()) Set(ds, "DSPTP_ID", q.Fields(0).AsVariant());
  q.Close();
}

void TDtMdOssidRslt::TCompleter::GroupCoeff(TClientDataSet& ds) {
  const int grp = Int(ds, "USLGRP_CD");
  if ((grp != 1 && grp != 2) || !IsGiven(Value(ds, "CSG_ID"))) return;
  TIBSQL& q = RowQuery(QStringLiteral("SELECT MAX(C.PRSCS_DT_END) FROM PERSCURS C WHERE (C.PRSCS_CD = :PRSCS_CD) "
                                      "OR (C.PRSCS_ID_PAR = :PRSCS_CD) OR (C.PRSCS_CD = (SELECT P.PRSCS_ID_PAR "
                                      "FROM PERSCURS P WHERE P.PRSCS_CD = :PRSCS_CD))"),
                       ds);
  const QDate end = q.Fields(0).AsDate();
  q.Close();
  TClinStatGrpCoeff coeff(FObj);
  coeff.SetId(Int(ds, "CSG_ID"));
  if (!coeff.LoadCoeff(Int(ds, "USL_ID_OSSID"), end)) throw Exception(coeff.LastError());
  Set(ds, "VER_KSG", int(coeff.CSGCF_VER_KSG));
  Set(ds, "KSG_PG", int(coeff.CSGCF_KSG_PG));
  Set(ds, "KOEF_Z", coeff.CSGCF_KOEF_Z);
  Set(ds, "BZTSZ", coeff.CSGCF_BZTSZ);
  Set(ds, "KOEF_UP", coeff.CSGCF_KOEF_UP);
  Set(ds, "KOEF_D", coeff.CSGCF_KOEF_D);
  Set(ds, "KOEF_U", coeff.CSGCF_KOEF_U);
  Set(ds, "SL_K", int(coeff.CSGCF_SL_K));
}

void TDtMdOssidRslt::TCompleter::Warrant(TClientDataSet& ds) {
  QString sql;
  if (IsGiven(Value(ds, "VISUSL_ID")))
    sql = QStringLiteral("SELECT W.PRSINSW_NMB, W.PRSINSW_DT_BEG FROM VISITUSL V INNER JOIN PERSINSWARR W "
                         "ON (W.PRSINSW_ID = V.PRSINSW_ID) WHERE V.VISUSL_ID = :VISUSL_ID");
  else if (IsGiven(Value(ds, "PRSCS_CD")))
    sql = QStringLiteral("SELECT W.PRSINSW_NMB, W.PRSINSW_DT_BEG FROM PERSCURS C INNER JOIN PERSINSWARR W "
                         "ON (W.PRSINSW_ID = C.PRSINSW_ID) WHERE C.PRSCS_CD = :PRSCS_CD");
  else
    return;
  TIBSQL& q = RowQuery(sql, ds);
  if (!q.Eof() && !q.Fields(0).AsString().isEmpty()) {
    Set(ds, "PRSINSW_NMB", q.Fields(0).AsVariant());
    Set(ds, "PRSINSW_DT_BEG", q.Fields(1).AsVariant());
  }
  q.Close();
}

void TDtMdOssidRslt::TCompleter::CompleteRow(TClientDataSet& ds) {
  const TGlbVar* glb = GlbVarGet(FObj);
  const int prsCd = Int(ds, "PRS_CD"), prsCdPar = Int(ds, "PRS_CD_PAR", prsCd);
  const QDate nameDate = NameDate(ds);
  const TNames own = Names(prsCd, nameDate);
  const TNames par = prsCdPar == prsCd ? own : Names(prsCdPar, nameDate);
  Set(ds, "PRS_SURNAME", own.Surname);
  Set(ds, "PRS_NAME", own.Name);
  Set(ds, "PRS_PATRONYMIC", own.Patronymic);
  Set(ds, "PRS_SEX", own.Sex);
  Set(ds, "PRS_SURNAME_PAR", par.Surname);
  Set(ds, "PRS_NAME_PAR", par.Name);
  Set(ds, "PRS_PATRONYMIC_PAR", par.Patronymic);
  Set(ds, "PRS_SEX_PAR", par.Sex);

  // Contract payment type, then the path of the row.
  QVariant cntrTpp;
  if (IsGiven(Value(ds, "CNTRCT_ID"))) {
    TIBSQL& q = RowQuery(QStringLiteral("SELECT TPP_ID FROM CONTRACT WHERE CNTRCT_ID = :CNTRCT_ID"), ds);
    if (!q.Eof()) cntrTpp = q.Fields(0).AsVariant();
    q.Close();
  }
  const int tpp = Int(ds, "TPP_CD");
  const bool oms = (IsGiven(Value(ds, "TPP_CD")) && (tpp == glb->TppCdOms || tpp == glb->TppCdBudget)) ||
                   VarToIntDef(cntrTpp, -1) == glb->TppCdOms;
  QString dsunList;
  QStringList fullDates;
  if (oms) {
    OmsVisits(ds);
  } else {
    OtherVisits(ds);
    // The employer and the diagnoses are those of the period found.
    Set(ds, "DT_BEG", FBeg.startOfDay());
    Set(ds, "DT_END", FEnd.startOfDay());
    JobAndProfession(ds);
    dsunList = DiagnosisList(ds);
    for (const QDate& d : FDates) fullDates << d.toString(QStringLiteral("dd.MM.yyyy"));
  }

  Set(ds, "FMTOUT_ID", FHead.FmtOutId);
  const QString dsun = Text(ds, "DSUN_CD");
  Set(ds, "C_DSUN_CD", dsun.isEmpty() ? QVariant() : QVariant(DottedDsun(dsun)));
  if (!dsunList.isEmpty()) Set(ds, "DSUN_CD_SET", dsunList);
  else Set(ds, "DSUN_CD_SET", dsun.isEmpty() ? QVariant() : QVariant(DottedDsun(dsun).left(64)));
  Set(ds, "DT_BEG", FBeg.isValid() ? QVariant(FBeg.startOfDay()) : QVariant());
  Set(ds, "DT_END", FEnd.isValid() ? QVariant(FEnd.startOfDay()) : QVariant());

  const int uslTp = Int(ds, "USLTP_ID");
  const bool transpTp = IsTransportType(uslTp);
  const QString rgn = Text(ds, "RGN_CD");
  if (!IsGiven(Value(ds, "SPCOCCUR_CD_SET")) && transpTp && (rgn == QLatin1String("86") || rgn == QLatin1String("89")))
    Set(ds, "SPCOCCUR_CD_SET", QStringLiteral("1"));

  const QString days = DayList(FDates, 150);
  Set(ds, "VIS_DT_SET", days.isEmpty() ? QVariant() : QVariant(days));
  const QString full = JoinWhole(fullDates, QStringLiteral(";"), 240);
  Set(ds, "VIS_DT_SET_FULL", full.isEmpty() ? QVariant() : QVariant(full));

  FModule->SetAddrParts(ds, QStringLiteral("_REG"));
  FModule->SetAddrParts(ds, QStringLiteral("_PLC"));

  const QString spc = Text(ds, "SPCOCCUR_CD_SET").trimmed();
  const bool transp = transpTp && (spc == QLatin1String("2") || spc == QLatin1String("3"));
  Set(ds, transp ? "C_USL_SM_TRANSP" : "C_USL_SM_MED", Value(ds, "USL_SM"));

  if (FHead.FmtOutId == 0 && Text(ds, "PRSINS_POLICY_SER").isEmpty() && Text(ds, "PRSINS_POLICY_NMB").isEmpty() &&
      IsGiven(FHead.AccPrice)) {
    Set(ds, "C_USL_PRICE", FHead.AccPrice);
    Set(ds, "USL_SM", FHead.AccPrice);
  } else {
    const int clcr = Int(ds, "CLCR_CD", 1);
    Set(ds, "C_USL_PRICE", Value(ds, clcr == 1 ? "USLPR_PRICE" : clcr == 2 ? "PRSCS_PRICE" : "USL_SM"));
  }

  const QString ser = Text(ds, "PRS_PASP_SER"), nmb = Text(ds, "PRS_PASP_NMB");
  if (IsGiven(Value(ds, "DCMPRS_ID")) && (!ser.isEmpty() || !nmb.isEmpty()))
    Set(ds, "C_DCMPRS_DESCR", QStringLiteral("%1 %2 №%3").arg(Text(ds, "DCMPRS_NAME"), ser, nmb).left(64));

  const QString parText = prsCd == prsCdPar ? QString()
                                            : QStringLiteral(" / %1 %2 %3").arg(VarToStr(par.Surname),
                                                                                VarToStr(par.Name),
                                                                                VarToStr(par.Patronymic));
  Set(ds, "C_FIO", QStringLiteral("%1 %2 %3%4")
                       .arg(VarToStr(own.Surname), VarToStr(own.Name), VarToStr(own.Patronymic), parText)
                       .left(128));

  ExamType(ds);

  if (uslTp == 1 && FHead.FmtOutId == 0 && rgn != glb->RgnCdMain) {
    if (Int(ds, "RSLTOBR_ID") == 300) Set(ds, "RSLTOBR_ID", 301);
    static const QHash<int, int> outcomes = {{105, 104}, {205, 204}, {307, 305}};
    const auto it = outcomes.find(Int(ds, "ISHDZAB_ID"));
    if (it != outcomes.end()) Set(ds, "ISHDZAB_ID", *it);
  }

  GroupCoeff(ds);
  if (tpp == glb->TppCdDms) Warrant(ds);

  if (!IsGiven(Value(ds, "USL_CD_NOM")) && IsGiven(Value(ds, "USL_ID_OSSID"))) {
    const QString codes = OperCodes(Int(ds, "USL_ID_OSSID"));
    if (!codes.isEmpty()) Set(ds, "USL_CD_NOM", codes.left(190));
  }
}

TDtMdOssidRslt::TDtMdOssidRslt(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), clDSReestr(QStringLiteral("clDSReestr")), FDtMdObj(dtMdObj) {}

TDtMdOssidRslt::~TDtMdOssidRslt() = default;

void TDtMdOssidRslt::CloseOutputDS() {
  if (clDSReestr.Active()) clDSReestr.Close();
}

bool TDtMdOssidRslt::BuildOutputDS(TClientDataSet& ds, double& total) {
  total = 0;
  return DefineOutputDS(ds) && SelectOutputRows(ds) && CompleteOutputRows(ds, total);
}

bool TDtMdOssidRslt::DefineOutputDS(TClientDataSet& ds) {
  FLastError.clear();
  try {
    ds.Close();
    ds.SetIndexFieldNames(QString());
    ds.IndexDefs.Clear();
    ds.FieldDefs.Clear();
    for (const TOutField& f : OutFields()) ds.FieldDefs.Add(QLatin1String(f.Name), f.Type, f.Size);
    ds.CreateDataSet();
    ds.SetLogChanges(false);
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

QString TDtMdOssidRslt::OutputRowsSql() const {
  QStringList cols;
  for (const TOutField& f : OutFields()) {
    const QString src = QLatin1String(f.Source);
    if (src.isEmpty()) continue;
    const QString expr = src == QLatin1String("@NOM") ? QLatin1String(cSingleOperSql) : src;
    cols << QStringLiteral("%1 AS %2").arg(expr, QLatin1String(f.Name));
  }
  const QList<int> accIds = ParseIdList(FAccHead.AccIdList, QStringLiteral("Не определен список счетов"));
  QString where = QStringLiteral("(R.PRSSL_CLOSED = 1) AND (R.OSSIDACC_ID IN (%1))").arg(ParamList("A", accIds.size()));
  if (FAccHead.UslIdSet.trimmed() != QLatin1String("-1")) {
    const QList<int> uslIds = ParseIdList(FAccHead.UslIdSet, QStringLiteral("Не определен список услуг"));
    where += QStringLiteral(" AND (R.USL_ID_OSSID IN (%1))").arg(ParamList("U", uslIds.size()));
  }
  return QStringLiteral("SELECT DISTINCT %1 %2WHERE %3").arg(cols.join(QStringLiteral(", ")),
                                                             QLatin1String(cFromSql), where);
}

bool TDtMdOssidRslt::SelectOutputRows(TClientDataSet& ds) {
  FLastError.clear();
  QString sql;
  try {
    sql = OutputRowsSql();
    TIBSQL q;
    q.SetDatabase(FDtMdObj->Database());
    q.SetTransaction(FDtMdObj->IBTrRead());
    q.SetSQL(sql);
    const QList<int> accIds = ParseIdList(FAccHead.AccIdList, QString());
    for (int i = 0; i < accIds.size(); ++i) q.ParamByName(QStringLiteral("A%1").arg(i)).SetAsInteger(accIds[i]);
    if (FAccHead.UslIdSet.trimmed() != QLatin1String("-1")) {
      const QList<int> uslIds = ParseIdList(FAccHead.UslIdSet, QString());
      for (int i = 0; i < uslIds.size(); ++i) q.ParamByName(QStringLiteral("U%1").arg(i)).SetAsInteger(uslIds[i]);
    }
    q.ExecQuery();
    // Column of the query for every field of the dataset (-1: not selected).
    std::vector<int> colOf(size_t(ds.FieldCount()), -1);
    for (int c = 0; c < q.FieldCount(); ++c) colOf[size_t(ds.FieldByName(q.Fields(c).Name())->Index())] = c;
    std::vector<int> keyCols;
    for (const QString& k : MergeKeyFields(FAccHead.FmtOutId)) keyCols.push_back(colOf[size_t(ds.FieldByName(k)->Index())]);
    TField* cnt = ds.FieldByName(QStringLiteral("USL_CNT"));
    TField* sm = ds.FieldByName(QStringLiteral("USL_SM"));
    TField* qty = ds.FieldByName(QStringLiteral("USL_QTY"));
    QHash<QString, TBookmark> rows;
    for (; !q.Eof(); q.Next()) {
      QString key;
      for (int c : keyCols) key += KeyPart(q.Fields(c).AsVariant()) + QLatin1Char('\x1f');
      const auto it = rows.find(key);
      if (it != rows.end()) {
        ds.GotoBookmark(*it);
        ds.Edit();
        cnt->SetAsInteger(cnt->AsInteger() + q.FieldByName(QStringLiteral("USL_CNT")).AsInteger());
        sm->SetAsFloat(sm->AsFloat() + q.FieldByName(QStringLiteral("USL_SM")).AsDouble());
        qty->SetAsFloat(qty->AsFloat() + q.FieldByName(QStringLiteral("USL_QTY")).AsDouble());
        ds.Post();
        continue;
      }
      ds.Append();
      for (int f = 0; f < ds.FieldCount(); ++f)
        if (colOf[size_t(f)] >= 0 && !q.Fields(colOf[size_t(f)]).IsNull())
          ds.Field(f)->SetAsVariant(q.Fields(colOf[size_t(f)]).AsVariant());
      ds.Post();
      rows.insert(key, ds.GetBookmark());
    }
    q.Close();
    return true;
  } catch (const std::exception& e) {
    FLastError = QStringLiteral("Error: %1, SQL: %2").arg(ExceptionMessage(e), sql);
    return false;
  }
}

void TDtMdOssidRslt::SetAddrParts(TClientDataSet& ds, const QString& suffix) {
  const int fmt = FAccHead.AddrFmtId;
  if (fmt != 1 && fmt != 2 && fmt != 4) return;
  if (!FDtMdAddr) throw Exception(QStringLiteral("Не задан сервис адресов"));
  auto field = [&](const char* name) { return ds.FieldByName(QLatin1String(name) + suffix); };
  if (fmt != 4) {
    QString text, err;
    if (!FDtMdAddr->GetPrsAddrText(&ds, suffix, text, fmt == 1, err)) throw Exception(err);
    field("ADDR_DESCR")->SetAsVariant(text.isEmpty() ? QVariant() : QVariant(text.left(100)));
    return;
  }
  TAddrParts p;
  if (!field("ADDR_ID")->IsNull())
    FDtMdAddr->UnpackKladrAddr(field("ADDR_ID")->AsVariant(), field("STRT_ID")->AsVariant(), p);
  else
    TDtMdAddr::SplitAddrDescr(field("PRS_ADDR")->AsString(), p);
  // The four towns of the region are written as their districts.
  static const QHash<QString, std::pair<const char*, const char*>> towns = {
      {QStringLiteral("ИШИМ"), {"Ишимский", "Ишим"}},
      {QStringLiteral("ТОБОЛЬСК"), {"Тобольский", "Тобольск"}},
      {QStringLiteral("ТЮМЕНЬ"), {"Тюменский", "Тюмень"}},
      {QStringLiteral("ЯЛУТОРОВСК"), {"Ялуторовский", "Ялуторовск"}}};
  const auto town = towns.find(p.TownName.trimmed().toUpper());
  if (town != towns.end()) {
    p.DistrName = QString::fromUtf8(town->first);
    p.NaspnName = QString::fromUtf8(town->second);
  }
  Set(ds, "DISTR_NAME", (p.DistrName + QStringLiteral(" район")).left(20));
  Set(ds, "NASPN_NAME", p.NaspnName.left(20));
  Set(ds, "STRT_NAME", p.StrtName.left(30));
  Set(ds, "HS_NMB", QStringLiteral("%1%2 %3%4 %5%6")
                        .arg(field("PRS_HS_NMB")->AsString(), field("PRS_HS_LIT")->AsString(),
                             field("PRS_CRPS_NMB")->AsString(), field("PRS_CRPS_LIT")->AsString(),
                             field("PRS_STRN_NMB")->AsString(), field("PRS_STRN_LIT")->AsString())
                        .left(6));
  Set(ds, "KV_NMB", field("PRS_KV")->AsString().left(6));
}

bool TDtMdOssidRslt::CompleteOutputRows(TClientDataSet& ds, double& total) {
  FLastError.clear();
  total = 0;
  try {
    TCompleter completer(this, FDtMdObj, FAccHead);
    TField* sm = ds.FieldByName(QStringLiteral("USL_SM"));
    for (ds.First(); !ds.Eof(); ds.Next()) {
      ds.Edit();
      completer.CompleteRow(ds);
      ds.Post();
      total += sm->AsFloat();
    }
    ds.SetIndexFieldNames(QStringLiteral("PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC;PRS_DT_BITH"));
    ds.First();
    return true;
  } catch (const std::exception& e) {
    if (ds.State() == dsEdit) ds.Cancel();
    FLastError = ExceptionMessage(e);
    return false;
  }
}
