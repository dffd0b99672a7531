/*
 * Builds the output rows of a set of accounts from the registry table, completes them by rules,
 * and turns the finished rows into export blocks. BuildOutputDS defines the dataset, notes the
 * state of the registry, selects, sorts and merges the rows, completes them one by one and then
 * checks that the state has not changed. Rows and lookups may be read by several attachments at
 * once, so whatever receives them has to live until Wait has returned. The account head, FAccHead,
 * supplies the account and service lists behind the statements and the output format that chooses
 * merge keys, rules and prices. Most of the public steps return false and leave a message in
 * FLastError instead of throwing.
 */
#include "DMOssidRslt.h"

#include "AppHandlers.h"
#include "ConvText.h"
#include "DMAddr.h"
#include "DMObj.h"
#include "IBDatabase.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "ParallelParts.h"
#include "ParallelReads.h"
#include "UnClinStatGrpCoeff.h"
#include "UnGlbVar.h"
#include "UnDBFPMH.h"
#include "UnRecOMS.h"
#include "VarUtils.h"

#include <QHash>
#include <QThread>
#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

namespace {
// One field of the output dataset: its type, width (texts) or places
// (decimals), and where the selection takes it from: "A.COL" of a joined
// table, an expression, "1", "@NOM" for the single operation code (read
// apart, once for each service of the accounts), or empty
// for the fields completed later or left Null.
struct TOutField {
  const char* Name;
  TFieldType Type;
  // For ftBCD this is the number of decimal places, for ftString the most characters. CompleteRow
  // cuts its longer texts to these widths by hand (64, 128, 150, 190, 240), so a width changed
  // here has to be changed there too.
  int Size;
  // Compared by content: an empty string means that the field is not selected. The pointer itself
  // is dereferenced without a test, so an entry needs at least an empty string here.
  const char* Source;
};

// The order of the list carries meaning beyond the dataset's layout. SelectedColumns and
// OutputRowsSql walk it with the same filter, so value c of a selected row belongs to the c-th
// entry that passes IsSelected. TSelectedRows also sorts by the columns in this order, so moving
// an entry changes which of several merged rows comes first and lends its values to the output
// row.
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

// The most slices of the selection read at once, and the lookups read
// while it is.
constexpr int cMaxReadThreads = 12;
constexpr int cLookupThreads = 4;
// Fewer selected rows are sorted in one piece.
constexpr size_t cParallelSortRows = 2000;

bool IsGiven(const QVariant& v) { return !VarIsClear(v); }

// Makes named parameters for an IN list: prefix "A" and count 3 give ":A0, :A1, :A2".
// BindAccountRows sets the parameters by the same prefix and number, so both have to change
// together. A count of 0 would leave the IN list empty; ParseIdList rules that out by throwing on
// an empty list.
QString ParamList(const QString& prefix, int count) {
  QStringList l;
  for (int i = 0; i < count; ++i) l << QStringLiteral(":%1%2").arg(prefix).arg(i);
  return l.join(QStringLiteral(", "));
}

// The merge key fields of an output format: voluntary insurance merges
// different visit days of one service line.
QStringList MergeKeyFields(int fmtOutId) {
  // Format 1 leaves out VIS_DT, PRSSL_ID and DOCT_ID and compares DSUN_CD and MDPRSSET_ID instead,
  // so lines that differ only in their day fall together. Each name has to be a field that is
  // really selected: SelectOutputRows uses its column number as an index into the row, and an
  // unselected field has -1 there.
  return fmtOutId == 1
             ? QStringList{"PODR_ID", "PRS_CD", "PRS_CD_PAR", "PRSINS_ID", "USL_ID_OSSID", "MDPRSSET_ID", "PRSCS_CD",
                           "DSUN_CD"}
             : QStringList{"PODR_ID", "PRS_CD", "PRS_CD_PAR", "PRSINS_ID", "USL_ID_OSSID", "DOCT_ID", "VIS_DT",
                           "PRSSL_ID", "PRSCS_CD"};
}

// A key value as text; Null is its own value, distinct from every text.
QString KeyPart(const QVariant& v) {
  // The leading "=" keeps an empty text ("=") apart from Null ("\x01"), so two addresses that
  // differ only in Null against empty get separate cache entries.
  return VarIsClear(v) ? QStringLiteral("\x01") : QStringLiteral("=") + VarToStr(v);
}

TField* OutField(TClientDataSet& ds, const QString& name) { return FieldOf(ds, name); }
TField* OutField(TClientDataSet& ds, const char* name) { return FieldOf(ds, name); }

QVariant Value(TClientDataSet& ds, const char* name) { return OutField(ds, name)->AsVariant(); }
void Set(TClientDataSet& ds, const char* name, const QVariant& v) { OutField(ds, name)->SetAsVariant(v); }
QString Text(TClientDataSet& ds, const char* name) { return OutField(ds, name)->AsString(); }
// Null and values that are no number give def. With the default of -1, a comparison with one of
// the positive codes of the rules simply fails for an empty field, so callers need no separate
// Null test.
int Int(TClientDataSet& ds, const char* name, int def = -1) { return int(VarToIntDef(Value(ds, name), def)); }
// A code of up to three characters has nothing to put behind a dot and is returned as it is; a
// longer one goes through DgnsCdDotted.
QString DottedDsun(const QString& code) { return code.size() > 3 ? DgnsCdDotted(code) : code; }

// The items joined by sep, as many whole items as fit into max characters.
QString JoinWhole(const QStringList& items, const QString& sep, int max) {
  // Stops at the first item that does not fit, even if a later, shorter one would. With the
  // separator ", " and max 6, the items "A", "BB", "CCC" give "A, BB" (5 characters), since the
  // third would make 10. A single item longer than max gives an empty text.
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
  // One day takes six characters, so the 150 of VIS_DT_SET hold 25 days, and later ones are
  // dropped whole. An invalid date formats to an empty text and adds nothing.
  QString text;
  for (const QDate& d : dates) {
    const QString day = d.toString(QStringLiteral("dd.MM;"));
    if (text.size() + day.size() > max) break;
    text += day;
  }
  return text;
}

bool IsTransportType(int uslTp) { return uslTp == 2 || uslTp == 3 || uslTp == 5; }

// A value of a lookup key as a number: Null, integers, interned texts
// (trailing blanks dropped, as the database compares them) and dates never
// meet each other.
constexpr qint64 cNullAtom = std::numeric_limits<qint64>::min();
// Integers stand for themselves and therefore have to stay below 2^40, about 1.1 * 10^12, to keep
// apart from text numbers. Texts count up from 2^40 and dates from 2^50 plus their Julian day,
// which leaves room for about 10^15 different texts.
constexpr qint64 cTextAtom = qint64(1) << 40;
constexpr qint64 cDateAtom = qint64(1) << 50;

class TAtoms {
public:
  // Under a lock: the lookups' readings running at once number their texts.
  qint64 Text(const QString& s) {
    // Held until the number has been copied out: an insertion by another reading may rehash the
    // table and would invalidate the iterator.
    std::lock_guard<std::mutex> lock(FLock);
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    // Shares the original string when there is nothing to cut, so no copy is made in the usual
    // case. "AB" and "AB  " get one number; an empty text is a text with a number of its own, not
    // Null.
    const QString key = n == s.size() ? s : s.left(n);
    auto it = FTexts.find(key);
    if (it == FTexts.end()) it = FTexts.insert(key, cTextAtom + FTexts.size());
    return *it;
  }
  // Has to encode a value exactly as the row reader in Peers does, because Match compares the
  // numbers made here from dataset fields with those made there from the registry rows. A
  // date-time counts by its day alone, so it equals a plain date of that day.
  qint64 Of(const QVariant& v) {
    if (VarIsClear(v)) return cNullAtom;
    switch (v.typeId()) {
      case QMetaType::QString: return Text(v.toString());
      case QMetaType::QDate: return cDateAtom + v.toDate().toJulianDay();
      case QMetaType::QDateTime: return cDateAtom + v.toDateTime().date().toJulianDay();
      default: return v.toLongLong();
    }
  }

private:
  std::mutex FLock;
  QHash<QString, qint64> FTexts;
};

// The merge keys of the selected rows: a value per key column, Null apart
// from every value. Two values meet exactly when their texts do: integers
// and dates stand for themselves, date-times for their day and second, any
// other value is its text, numbered as it first occurs.
class TMergeKeys {
public:
  // The parts follow the order of cols and are compared position by position. A text number that
  // happens to equal an integer in another column therefore does not matter, but the values of one
  // column have to be of one type in all rows.
  QList<qint64> Of(const QVariant* row, const std::vector<int>& cols) {
    QList<qint64> key;
    key.reserve(qsizetype(cols.size()));
    for (int c : cols) key << Part(row[c]);
    return key;
  }

private:
  qint64 Part(const QVariant& v) {
    if (VarIsClear(v)) return cNullAtom;
    switch (v.typeId()) {
      case QMetaType::Short: case QMetaType::Int: case QMetaType::LongLong: return v.toLongLong();
      case QMetaType::QDate: return v.toDate().toJulianDay();
      case QMetaType::QDateTime: {
        // As its text: the day, and the second unless at midnight exactly.
        const QDateTime t = v.toDateTime();
        if (!t.isValid()) break;
        // Midnight gives 0 and any other time 1 plus its second, at most 86400, which fits below
        // the factor 100000 of the day. Julian day 2460311 at 10:30:00 has second 37800 and
        // becomes 246031137801. Half a second past midnight gives 1 and so stays apart from
        // midnight itself.
        const int sec = t.time() == QTime(0, 0) ? 0 : 1 + t.time().msecsSinceStartOfDay() / 1000;
        return t.date().toJulianDay() * 100000 + sec;
      }
      default: break;
    }
    const QString text = VarToStr(v);
    // The number is the count of texts seen before, so it is valid only within this object; keys
    // made by two TMergeKeys cannot be compared.
    auto it = FTexts.constFind(text);
    if (it == FTexts.cend()) it = FTexts.insert(text, FTexts.size());
    return *it;
  }
  QHash<QString, qint64> FTexts;
};

// The rows of the selection as a DISTINCT of all its columns gives them,
// sorted and made distinct here rather than by the server, which would
// sort the wide rows whole: every column ascending in the order of the
// selection, Null first, texts by their Windows-1251 codes (the database's
// character set) with trailing blanks insignificant and a text before its
// continuations, numbers and dates by value. Rows equal in every column are
// kept once.
class TSelectedRows {
public:
  // cols is the number of selected columns. Each added row needs at least that many values,
  // because the comparisons read them by index without a check.
  explicit TSelectedRows(int cols) : FCols(size_t(cols)) {}
  int Columns() const { return int(FCols); }
  // A row read elsewhere: its first Columns() values (more may follow).
  void Add(TRowValues row) { FRows.push_back(std::move(row)); }
  void Add(TIBSQL& q) {
    // On the heap: the memory of one account's rows serves the next one.
    FRows.push_back(TRowValues::Heap(FCols));
    q.ReadRow(FRows.back().get());  // a Null column stays unassigned
  }
  // The distinct rows in order, each an array of the selection's columns.
  std::vector<const QVariant*> Distinct() {
    // Only pointers are sorted, not the wide rows. They lead into the rows kept in this object, so
    // it has to outlive the result, and no row should be added while the result is in use.
    std::vector<const QVariant*> order;
    order.reserve(FRows.size());
    for (const TRowValues& r : FRows) order.push_back(r.get());
    // A column equal in every row orders none of them.
    std::vector<char> varies(FCols, 0);
    // Each column is compared with the first row's value, which is enough to tell whether it
    // varies at all. With no rows the predicate is never called, so order[0] is not touched.
    InParts(FCols, [&](size_t from, size_t to) {
      for (size_t c = from; c < to; ++c)
        varies[c] = std::any_of(order.begin(), order.end(),
                                [&](const QVariant* r) { return CompareValues(r[c], order[0][c]) != 0; });
    });
    // Filled before the sort, since Compare reads it. When all rows are equal the list stays
    // empty, Compare gives 0 for each pair, and the unique step below leaves a single row.
    FVarying.clear();
    for (size_t c = 0; c < FCols; ++c)
      if (varies[c]) FVarying.push_back(c);
    StableSort(order);
    // Works because equal rows stand next to each other after the sort. The sort being stable, the
    // survivor is the one that was read first.
    order.erase(std::unique(order.begin(), order.end(), [this](const QVariant* a, const QVariant* b) { return Compare(a, b) == 0; }),
                order.end());
    return order;
  }

private:
  static size_t Parts() { return size_t(WorkThreads(cMaxReadThreads)); }
  // Runs body(from, to) over the parts of [0, n), at once.
  template <typename F>
  static void InParts(size_t n, F body) {
    // Never more parts than items. The bounds n * k / parts cover the range without gaps or
    // overlaps: 10 items in 4 parts are cut at 0, 2, 5, 7 and 10.
    const size_t parts = std::min(Parts(), n);
    ForEachPart(parts, int(parts), [&](size_t k, int) { body(n * k / parts, n * (k + 1) / parts); });
  }
  // A stable sort in parts at once, each part stably sorted and neighbours
  // merged (ties keep the earlier part's rows first): the order of one
  // stable sort of the whole.
  void StableSort(std::vector<const QVariant*>& order) const {
    auto less = [this](const QVariant* a, const QVariant* b) { return Compare(a, b) < 0; };
    const size_t parts = Parts();
    if (parts < 2 || order.size() < cParallelSortRows) {
      std::stable_sort(order.begin(), order.end(), less);
      return;
    }
    // One more entry than there are parts: 5000 rows in 4 parts give 0, 1250, 2500, 3750, 5000.
    // The helper at() clamps a number past the end to the last bound, so the merges below may name
    // a part that does not exist.
    std::vector<size_t> bounds;
    for (size_t k = 0; k <= parts; ++k) bounds.push_back(order.size() * k / parts);
    const auto at = [&](size_t k) { return order.begin() + std::ptrdiff_t(bounds[std::min(k, parts)]); };
    InParts(parts, [&](size_t from, size_t to) {
      for (size_t k = from; k < to; ++k) std::stable_sort(at(k), at(k + 1), less);
    });
    // Merges runs of width parts into runs of twice that width. With 5 parts: first 0 with 1 and 2
    // with 3, then 0-1 with 2-3, and last 0-3 with 4. A run without a right neighbour fails the
    // test k + width < parts and waits for a later round. The merges of one round touch separate
    // ranges, so they can run at once.
    for (size_t width = 1; width < parts; width *= 2) {
      const size_t pairs = (parts + 2 * width - 1) / (2 * width);
      InParts(pairs, [&](size_t from, size_t to) {
        for (size_t p = from; p < to; ++p) {
          const size_t k = p * 2 * width;
          if (k + width < parts) std::inplace_merge(at(k), at(k + width), at(k + 2 * width), less);
        }
      });
    }
  }
  // Looks at the columns in FVarying alone, in selection order; the first difference decides. It
  // is meaningful only after Distinct has filled that list.
  int Compare(const QVariant* a, const QVariant* b) const {
    for (size_t c : FVarying)
      if (const int d = CompareValues(a[c], b[c])) return d;
    return 0;
  }
  // Texts without their trailing blanks; a text before its continuations.
  static int CompareTexts(const QString& a, const QString& b) {
    // Two strings that share one buffer are equal without a look at their characters, which is
    // common for implicitly shared texts.
    if (a.size() == b.size() && a.constData() == b.constData()) return 0;
    qsizetype na = a.size(), nb = b.size();
    while (na > 0 && a[na - 1] == QLatin1Char(' ')) --na;
    while (nb > 0 && b[nb - 1] == QLatin1Char(' ')) --nb;
    return CompareText(QStringView(a).first(na), QStringView(b).first(nb), false, true);
  }
  static int CompareValues(const QVariant& a, const QVariant& b) {
    // Null is recognised as an unassigned variant, the form in which ReadRow leaves it. Two Nulls
    // are equal here, as in a DISTINCT and unlike the "=" of SQL.
    const bool an = !a.isValid(), bn = !b.isValid();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    // Reads both strings in place through constData; toString would make a new string object for
    // each of the very many comparisons.
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
      return CompareTexts(*static_cast<const QString*>(a.constData()), *static_cast<const QString*>(b.constData()));
    return CompareFieldValues(a, b, false, true);
  }
  size_t FCols;
  std::vector<size_t> FVarying;  // the columns that differ between rows
  std::vector<TRowValues> FRows;
};

bool IsSelected(const TOutField& f) { return *f.Source && qstrcmp(f.Source, "@NOM") != 0; }

// The single operation codes of the services of the accounts' rows (a
// service without one has none here).
QHash<int, QVariant> SingleOperCodes(const TDtMdOssidRslt& m) {
  // The subquery in cSingleOperSql refers to R.USL_ID_OSSID, so the derived table has to carry the
  // alias R. Running it over the distinct services executes it once per service, not once per
  // registry row. A service with none or with several operations yields Null and is left out;
  // CompleteRow then asks OperCodes for the joined list.
  QHash<int, QVariant> codes;
  m.ForEachRow(QStringLiteral("SELECT R.USL_ID_OSSID, %1 FROM (SELECT DISTINCT A.USL_ID_OSSID FROM REESTR A WHERE %2) R "
                              "WHERE R.USL_ID_OSSID IS NOT NULL")
                   .arg(QLatin1String(cSingleOperSql), m.AccountRowsWhere(QStringLiteral("A"))),
               [&](TIBSQL& q) {
                 if (!q.Fields(1).IsNull()) codes.insert(q.Fields(0).AsInteger(), q.Fields(1).AsVariant());
               });
  return codes;
}

// The names of the selection's columns, in their order.
QStringList SelectedColumns() {
  // Must pass over the list with the same filter as OutputRowsSql, since the position of a name
  // here is taken as the column number in the rows that statement returns.
  QStringList names;
  for (const TOutField& f : OutFields())
    if (IsSelected(f)) names << QLatin1String(f.Name);
  return names;
}

// The sum of the bytes of the row's key: the record numbers of a table
// follow each other, and so do these sums.
QString KeyByteSum(const QString& alias) {
  // A row key of a table has 8 bytes, and SUBSTRING counts from 1. The sum modulo the number of
  // slices spreads neighbouring records evenly: with 4 slices, the sums 100, 101, 102 and 103 go
  // to slices 0, 1, 2 and 3.
  QStringList bytes;
  for (int i = 1; i <= 8; ++i) bytes << QStringLiteral("ASCII_VAL(SUBSTRING(%1.RDB$DB_KEY FROM %2 FOR 1))").arg(alias).arg(i);
  return bytes.join(QStringLiteral(" + "));
}

// The rows of the selection statement into selected, in the order the
// statement gives them: the accounts' registry rows in storage order. With
// reads, in slices at once (a slice: the rows of one rest of the sum of the
// bytes of the row's key), put back in that order by the keys of the
// accounts' rows read alone meanwhile; a row that came in between goes last.
// meanwhile runs on the module's read transaction while the slices are read.
void ReadSelection(const TDtMdOssidRslt& m, const QString& sql, TParallelReads* reads, TSelectedRows& selected,
                   const std::function<void()>& meanwhile) {
  // Without extra attachments everything runs one after the other on the module's read
  // transaction, and the statement's own order needs no restoring.
  if (!reads) {
    meanwhile();
    TIBSQL q;
    q.SetDatabase(m.DtMdObj()->Database());
    q.SetTransaction(m.DtMdObj()->IBTrRead());
    q.SetSQL(sql);
    m.BindAccountRows(q);
    for (q.ExecQuery(); !q.Eof(); q.Next()) selected.Add(q);
    q.Close();
    return;
  }
  const int slices = reads->Threads(), cols = selected.Columns();
  // The row key is added as the last column just before this text, so cFromSql has to go on
  // beginning with it. The slice condition is appended to the end of the statement, which in turn
  // requires that WHERE stays its last clause.
  const qsizetype from = sql.indexOf(QLatin1String(" FROM REESTR R "));
  // One list per slice, created in full before the readers start. Each reader appends to its own
  // list, so no lock is needed, and the references to the lists stay valid because the outer
  // vector is not resized.
  std::vector<std::vector<TRowValues>> rows(static_cast<size_t>(slices));
  for (int k = 0; k < slices; ++k)
    reads->Start(sql.left(from) + QStringLiteral(", R.RDB$DB_KEY") + sql.mid(from) +
                     QStringLiteral(" AND (MOD(%1, %2) = %3)").arg(KeyByteSum(QStringLiteral("R"))).arg(slices).arg(k),
                 [&m](TIBSQL& q) { m.BindAccountRows(q); },
                 [&into = rows[size_t(k)], cols](TIBSQL& q) {
                   // One value more than the selection has: the row key lands at index cols and is
                   // used below to find the row's place. TSelectedRows ignores it.
                   into.push_back(TRowValues::Heap(size_t(cols) + 1));
                   q.ReadRow(into.back().get());
                 });
  // Maps the row key to its position in storage order: the first key gets 0, the next 1, and so
  // on.
  QHash<QString, int> place;
  try {
    m.ForEachRow(QStringLiteral("SELECT R.RDB$DB_KEY FROM REESTR R WHERE %1").arg(m.AccountRowsWhere(QStringLiteral("R"))),
                 [&](TIBSQL& q) { place.insert(q.Fields(0).AsString(), int(place.size())); });
    meanwhile();
  } catch (...) {
    // The readers are still writing into rows, a local of this function, and have to finish before
    // the exception unwinds it.
    reads->Wait();
    throw;
  }
  reads->Wait();
  std::vector<std::pair<int, TRowValues*>> order;
  for (auto& slice : rows)
    for (TRowValues& r : slice) order.push_back({place.value(r[size_t(cols)].toString(), std::numeric_limits<int>::max()), &r});
  // Stable, so rows whose key was not found, which share the largest int as their place, keep the
  // order of their slices at the end.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [at, r] : order) selected.Add(std::move(*r));
}

// A key of up to three lookup numbers. Service lines use header, patient and service; cases use
// header and case, and diagnoses visit and service, both with 0 in the last place.
struct TKey3 {
  qint64 A, B, C;
  bool operator==(const TKey3& o) const { return A == o.A && B == o.B && C == o.C; }
};
size_t qHash(const TKey3& k, size_t seed = 0) { return qHashMulti(seed, k.A, k.B, k.C); }

// The columns of the registry rows the completion rules compare, in the
// order of TPeer::V; the texts among them.
const QStringList& PeerColumns() {
  // The position in this list is the index into TPeer::V and the column number in the statement
  // made by Peers. The cPeer... constants and the numbers in IsTextPeerColumn (3 DSUN_CD, 7
  // SPCOCCUR_CD_SET, 9 PRSCRD_NMB_EXT) refer to these positions, so inserting a name in the middle
  // means changing them as well.
  static const QStringList cols{"OSSIDHD_ID", "PRS_CD", "USL_ID_OSSID", "DSUN_CD", "TPP_CD", "OSSIDACCTP_ID",
                                "OSSIDACC_ID", "SPCOCCUR_CD_SET", "PRSINS_ID", "PRSCRD_NMB_EXT", "PRSCS_NMB",
                                "MDPRSSET_ID", "RSLTOBR_ID", "ISHDZAB_ID", "PRFMD_ID", "CNTRCT_ID", "PODR_ID",
                                "PRSSL_ID", "PRSSL_CLOSED", "VISMD_CD"};
  return cols;
}
bool IsTextPeerColumn(int i) { return i == 3 || i == 7 || i == 9; }
constexpr int cPeerHd = 0, cPeerPrs = 1, cPeerUsl = 2, cPeerAccTp = 5, cPeerAcc = 6, cPeerSl = 17,
              cPeerClosed = 18, cPeerVismd = 19;
// Has to equal the length of PeerColumns: the row reader takes the columns below it as numbers or
// texts and the three after it (20, 21 and 22) as dates.
constexpr int cPeerCols = 20;

// A registry row as the rules read it.
struct TPeer {
  // Values encoded as by TAtoms, in the order of PeerColumns, so that a rule's comparison is a
  // plain test of integers, with Null equal to Null.
  std::array<qint64, cPeerCols> V;
  QDate Vis, Beg, End;
};

// Trimmed diagnosis codes in code order, each once.
using TCodeSet = std::set<QString>;
}  // namespace

// The places found are kept per thread: builders read on several at once.
TField* FieldOf(TClientDataSet& ds, const QString& name) {
  // Keyed by the dataset's address, and entries are not removed when a dataset goes away. A new
  // dataset may get the same address, or the same one may be redefined, which is why a remembered
  // place is checked against the field count and the field's name before use.
  thread_local QHash<const TClientDataSet*, QHash<QString, int>> places;
  QHash<QString, int>& p = places[&ds];
  const auto it = p.constFind(name);
  if (it != p.cend() && *it < ds.FieldCount() && ds.Field(*it)->FieldName() == name) return ds.Field(*it);
  // Reached on the first request and when the remembered place no longer fits; the insert then
  // overwrites the stale entry.
  TField* f = ds.FieldByName(name);
  p.insert(name, f->Index());
  return f;
}

TField* FieldOf(TClientDataSet& ds, const char* name) {
  // Keyed by the address of the characters, not by their content, which spares building a QString
  // for the usual literal. The same text at two addresses merely takes two entries, and the name
  // test below catches an address that now holds another text.
  thread_local QHash<std::pair<const TClientDataSet*, const char*>, int> places;
  const std::pair<const TClientDataSet*, const char*> key(&ds, name);
  const auto it = places.constFind(key);
  if (it != places.cend() && *it < ds.FieldCount() && ds.Field(*it)->FieldName() == QLatin1String(name))
    return ds.Field(*it);
  TField* f = ds.FieldByName(QLatin1String(name));
  places.insert(key, f->Index());
  return f;
}

// "5, 7" gives 5 and 7 in that order, with duplicates kept. A blank list throws the caller's
// message. A piece that is not an integer, including the empty one in "5,,7", throws
// EConvertError, so callers never get a shortened list.
QList<int> ParseIdList(const QString& list, const QString& emptyError) {
  if (list.trimmed().isEmpty()) throw Exception(emptyError);
  QList<int> ids;
  for (const QString& piece : list.split(QLatin1Char(','))) {
    bool ok = false;
    const int id = piece.trimmed().toInt(&ok);
    if (!ok) throw EConvertError(NotIntMsg(piece.trimmed()));
    ids << id;
  }
  return ids;
}

// The module's own lookups: every rule is one query over all the accounts'
// rows, read on first use into hash maps under the rule's key, so the
// completion asks the database a fixed number of times whatever the rows.
// Some may be read beforehand, at once on attachments of their own: each
// reading fills its own maps (the texts of the registry rows are numbered
// under a lock).
class TDtMdOssidRslt::TBatchLookups : public TOssidOutputLookups {
public:
  // The readings of the lookups.
  enum TRead { rNames, rContracts, rOperPeriods, rJobs, rExam, rCourseEnd, rWarrants, rOpers, rLine, rOwnLine, rCase, rDiag,
               // Not a reading but the size of FRead; new readings go before it.
               rCount };

  TBatchLookups(const TDtMdOssidRslt* module, TDtMdObj* obj) : FModule(module), FObj(obj) {}

  // Starts on reads the readings the rows of the head's accounts are
  // likely to ask for; Prefetched after reads' Wait. The compulsory path
  // reads the account's own rows, any other the service lines of every
  // account, the diagnoses, the employers and the warrants.
  void Prefetch(TParallelReads& reads) {
    // Chosen from the head's payment type before any row is known, so it is a guess at what the
    // rules will need. A reading that was not chosen is done by Need when a rule first asks for
    // it; one chosen in vain costs only its own query.
    QList<TRead> which{rNames, rContracts, rOpers, rCase};
    const TGlbVar* glb = GlbVarGet(FObj);
    const QVariant& tpp = FModule->AccHead().TppCd;
    const int tppCd = int(VarToIntDef(tpp, -1));
    if (!IsGiven(tpp) || tppCd == glb->TppCdOms || tppCd == glb->TppCdBudget) which << rOwnLine;
    else which << rLine << rDiag << rJobs << rWarrants;
    // All the statements made before any starts: a head they cannot be
    // made for starts none.
    std::vector<TStatement> statements;
    // The statements come first because making them parses the account and service lists and may
    // throw. At that point nothing has been started and no reading is marked.
    for (const TRead r : which)
      if (!FRead[r])
        for (TStatement& s : Statements(r)) statements.push_back(std::move(s));
    for (const TRead r : which)
      if (!FRead[r]) FPrefetched << r;
    // Marked as read before the rows have arrived, so no lookup may be asked between this call and
    // Prefetched. The row functions write into this object's maps, which therefore has to outlive
    // the Wait on reads.
    for (const TRead r : FPrefetched) FRead[r] = true;
    for (TStatement& s : statements)
      reads.Start(s.Sql, [m = FModule](TIBSQL& q) { if (q.ParamCount() > 0) m->BindAccountRows(q); }, std::move(s.Row));
  }
  // Comes after Wait has returned: Finish sorts lists that the readers were filling until then.
  void Prefetched() {
    for (const TRead r : FPrefetched) Finish(r);
    FPrefetched.clear();
  }

  TNames Names(int prsCd, const QDate& date) override {
    Need(rNames);
    const auto it = FNames.constFind(prsCd);
    if (it == FNames.constEnd() || it->empty()) return {};
    // GET_PERSHIST: the latest record on or before the date, else the earliest.
    const THist* pick = &it->front();
    if (date.isValid())
      for (const THist& h : *it)
        if (h.Dt.isValid() && h.Dt <= date) pick = &h;
    return pick->Names;
  }

  QVariant ContractTpp(const QVariant& cntrctId) override {
    Need(rContracts);
    // A Null contract is looked up as -1, and an unknown one is not in the map either; both give
    // an unassigned variant, which the caller treats as no payment type.
    return FContracts.value(int(VarToIntDef(cntrctId, -1)));
  }

  // One date per matching registry row: two rows on the same day give that day twice. Sorting here
  // makes the result independent of the order in which Match hands the rows over, which differs
  // between its sources.
  QList<QDate> PeerDates(TClientDataSet& ds, const TOssidPeerRule& rule) override {
    QList<QDate> dates;
    Match(ds, rule, [&](const TPeer& p) {
      if (p.Vis.isValid()) dates << p.Vis;
      return true;
    });
    std::stable_sort(dates.begin(), dates.end());
    return dates;
  }

  // Takes the earliest and the latest visit day among the matching rows. If no row has a valid day
  // it returns false and leaves beg and end as they were, so the caller's defaults survive.
  bool PeerPeriod(TClientDataSet& ds, const TOssidPeerRule& rule, QDate& beg, QDate& end) override {
    QDate lo, hi;
    Match(ds, rule, [&](const TPeer& p) {
      if (!p.Vis.isValid()) return true;
      if (!lo.isValid() || p.Vis < lo) lo = p.Vis;
      if (!hi.isValid() || p.Vis > hi) hi = p.Vis;
      return true;
    });
    if (!lo.isValid()) return false;
    beg = lo;
    end = hi;
    return true;
  }

  // Takes DT_BEG and DT_END of the first matching row rather than its visit days. Returning false
  // from the function ends the walk after that row, and inOrder makes "first" refer to the order
  // of the lines over all accounts.
  bool PeerFirstPeriod(TClientDataSet& ds, const TOssidPeerRule& rule, QDate& beg, QDate& end) override {
    bool found = false;
    Match(ds, rule, [&](const TPeer& p) {
      found = true;
      beg = p.Beg;
      end = p.End;
      return false;
    }, true);
    return found;
  }

  QStringList DiagnosisCodes(TClientDataSet& ds, const TOssidPeerRule& rule) override {
    Need(rDiag);
    TCodeSet codes;
    // An integer is its own lookup number, so this value can be compared directly with the plain
    // service code under which the diagnoses were stored. A Null service finds nothing.
    const qint64 usl = FAtoms.Of(Value(ds, "USL_ID_OSSID"));
    Match(ds, rule, [&](const TPeer& p) {
      const auto it = FDiag.constFind(TKey3{p.V[cPeerVismd], usl, 0});
      if (it != FDiag.constEnd()) codes.insert(it->begin(), it->end());
      return true;
    });
    QStringList list;
    for (const QString& c : codes) list << c.trimmed();
    return list;
  }

  bool CourseOperPeriod(int prscsopId, QDate& beg, QDate& end) override {
    Need(rOperPeriods);
    // The period stored for the operation is returned even when one of its dates is Null; the
    // caller then gets an invalid date and writes Null.
    const auto it = FOperPeriods.constFind(prscsopId);
    if (it == FOperPeriods.constEnd()) return false;
    beg = it->first;
    end = it->second;
    return true;
  }

  void JobAndProfession(int prsCd, const QDate& date, QVariant& job, QVariant& prfs) override {
    Need(rJobs);
    if (!date.isValid()) return;
    const auto it = FJobs.constFind(prsCd);
    if (it == FJobs.constEnd()) return;
    // The first period that contains the date wins, in the order in which the rows were read. A
    // missing end means the period is still running, a missing beginning rules it out. Without a
    // match job and prfs stay untouched.
    for (const TJob& j : *it)
      if (j.Beg.isValid() && j.Beg <= date && (!j.End.isValid() || j.End >= date)) {
        job = j.Job;
        prfs = j.Prfs;
        return;
      }
  }

  QVariant ExamType(int prsslId) override {
    Need(rExam);
    return FExam.value(prsslId);
  }

  QDate CourseEnd(const QVariant& prscsCd) override {
    Need(rCourseEnd);
    return FCourseEnd.value(int(VarToIntDef(prscsCd, -1)));
  }

  const TClinStatGrpCoeff& Coeff(int csgId, int uslId, const QDate& date) override {
    // Keyed by group, service and day, with the Null number standing for an unknown day. The
    // object sits behind a pointer in a std::map, so the returned reference stays valid while
    // further entries are added. When loading fails the entry remains empty and the next request
    // tries again.
    std::unique_ptr<TClinStatGrpCoeff>& c = FCoeff[{csgId, uslId, date.isValid() ? date.toJulianDay() : cNullAtom}];
    if (!c) {
      auto coeff = std::make_unique<TClinStatGrpCoeff>(FObj);
      coeff->SetId(csgId);
      if (!coeff->LoadCoeff(uslId, date)) throw Exception(coeff->LastError());
      c = std::move(coeff);
    }
    return *c;
  }

  void Warrant(const QVariant& visuslId, const QVariant& prscsCd, QVariant& nmb, QVariant& dtBeg) override {
    Need(rWarrants);
    // The visit decides which map is used, and there is no fallback: a row with a visit but no
    // warrant for it does not take the warrant of its course. If neither is given, or nothing is
    // found, nmb and dtBeg are left alone.
    const QHash<int, TWarrant>& from = IsGiven(visuslId) ? FVisitWarrants : FCourseWarrants;
    const QVariant id = IsGiven(visuslId) ? visuslId : prscsCd;
    if (!IsGiven(id)) return;
    const auto it = from.constFind(int(VarToIntDef(id, -1)));
    if (it == from.constEnd()) return;
    nmb = it->Nmb;
    dtBeg = it->DtBeg;
  }

  QString OperCodes(int uslId) override {
    Need(rOpers);
    // The codes are in the order of the statement, which sorts them by code within a service. A
    // service without operations gives an empty text.
    return FOpers.value(uslId).join(QStringLiteral(", "));
  }

private:
  struct THist {
    QDate Dt;
    int Id;
    TNames Names;
  };
  struct TJob {
    QDate Beg, End;
    QVariant Job, Prfs;
  };
  struct TWarrant {
    QVariant Nmb, DtBeg;
  };
  // A query together with the function that stores its rows. Keeping both as a value lets one
  // description serve Need, which runs it here, and Prefetch, which hands it to another
  // attachment.
  struct TStatement {
    QString Sql;
    std::function<void(TIBSQL&)> Row;
  };

  QString Keys(const QString& cols, const QString& cond = QString()) const { return FModule->AccountKeys(cols, cond); }
  // Reads the lookup the first time it is asked for (its statements are
  // made only then, not on every row that asks), unless read beforehand.
  void Need(TRead r) {
    if (FRead[r]) return;
    FRead[r] = true;
    for (const TStatement& s : Statements(r)) FModule->ForEachRow(s.Sql, s.Row);
    Finish(r);
  }
  // What is done with the rows of a reading once all of them are read.
  void Finish(TRead r) {
    // Names are the one reading whose result depends on an order that its query does not provide;
    // the others need nothing after their last row.
    if (r != rNames) return;
    // Undated records first, then by date and id, as the procedure orders them.
    for (auto& list : FNames)
      std::sort(list.begin(), list.end(), [](const THist& a, const THist& b) {
        if (a.Dt.isValid() != b.Dt.isValid()) return !a.Dt.isValid();
        return a.Dt != b.Dt ? a.Dt < b.Dt : a.Id < b.Id;
      });
  }

  // The statements of a reading, each with what takes its rows.
  std::vector<TStatement> Statements(TRead r) {
    // Each statement's row function writes into a map of its own, because prefetched statements
    // run at the same time; the two warrant statements fill two maps for that reason. What they do
    // share, the text numbers in FAtoms, is protected by its lock.
    switch (r) {
      case rNames: {
        // The same condition serves patients and representatives. UNION, unlike UNION ALL, drops
        // duplicates, so a person who occurs in many rows or in both roles has each history record
        // read once.
        const QString where = FModule->AccountRowsWhere(QStringLiteral("A"));
        return {{QStringLiteral("SELECT H.PRS_ID, H.PRS_DT_UPDATE, H.PRSHIST_ID, H.PRS_SURNAME, H.PRS_NAME, "
                                "H.PRS_PATRONYMIC, H.PRS_SEX FROM (SELECT A.PRS_CD AS P FROM REESTR A WHERE %1 "
                                "UNION SELECT A.PRS_CD_PAR FROM REESTR A WHERE %1) K "
                                "INNER JOIN PERSHIST H ON (H.PRS_ID = K.P)")
                     .arg(where),
                 [this](TIBSQL& q) {
                   FNames[q.Fields(0).AsInteger()].push_back(
                       {q.Fields(1).AsDate(), q.Fields(2).AsInteger(),
                        {q.Fields(3).AsVariant(), q.Fields(4).AsVariant(), q.Fields(5).AsVariant(), q.Fields(6).AsVariant()}});
                 }}};
      }
      case rContracts:
        return {{QStringLiteral("SELECT C.CNTRCT_ID, C.TPP_ID FROM %1 INNER JOIN CONTRACT C ON (C.CNTRCT_ID = K.CNTRCT_ID)")
                     .arg(Keys("CNTRCT_ID")),
                 [this](TIBSQL& q) { FContracts.insert(q.Fields(0).AsInteger(), q.Fields(1).AsVariant()); }}};
      case rOperPeriods:
        return {{QStringLiteral("SELECT O.PRSCSOP_ID, O.PRSCSOP_DT_BEG, O.PRSCSOP_DT_END FROM %1 "
                                "INNER JOIN PERSCURSOPER O ON (O.PRSCSOP_ID = K.PRSCSOP_ID)")
                     .arg(Keys("PRSCSOP_ID")),
                 [this](TIBSQL& q) {
                   FOperPeriods.insert(q.Fields(0).AsInteger(), {q.Fields(1).AsDate(), q.Fields(2).AsDate()});
                 }}};
      case rJobs:
        return {{QStringLiteral("SELECT S.PRS_CD, S.PRSSCST_DT_BEG, S.PRSSCST_DT_END, J.JOB_NAME_JOIN, P.PRFS_NAME "
                                "FROM %1 INNER JOIN PERSSOCST S ON (S.PRS_CD = K.PRS_CD) "
                                "LEFT OUTER JOIN JOB J ON (J.JOB_ID = S.JOB_ID) "
                                "LEFT OUTER JOIN PROFESS P ON (P.PRFS_ID = S.PRFS_ID)")
                     .arg(Keys("PRS_CD")),
                 [this](TIBSQL& q) {
                   FJobs[q.Fields(0).AsInteger()].push_back(
                       {q.Fields(1).AsDate(), q.Fields(2).AsDate(), q.Fields(3).AsVariant(), q.Fields(4).AsVariant()});
                 }}};
      case rExam:
        return {{QStringLiteral("SELECT S.PRSSL_ID, M.DSPTP_ID FROM %1 "
                                "INNER JOIN PERSSLUCHMDEXMTP S ON (S.PRSSL_ID = K.PRSSL_ID) "
                                "INNER JOIN MEDEXMTP M ON (M.MDEXMTP_ID = S.MDEXMTP_ID)")
                     .arg(Keys("PRSSL_ID")),
                 [this](TIBSQL& q) {
                   // A case may have several examination records; the first one read is kept.
                   if (!FExam.contains(q.Fields(0).AsInteger())) FExam.insert(q.Fields(0).AsInteger(), q.Fields(1).AsVariant());
                 }}};
      case rCourseEnd:
        // The course itself, its children and its parent.
        return {{QStringLiteral("SELECT K.PRSCS_CD, C.PRSCS_DT_END FROM %1 INNER JOIN PERSCURS C ON (C.PRSCS_CD = K.PRSCS_CD) "
                                "UNION ALL SELECT K.PRSCS_CD, C.PRSCS_DT_END FROM %1 "
                                "INNER JOIN PERSCURS C ON (C.PRSCS_ID_PAR = K.PRSCS_CD) "
                                "UNION ALL SELECT K.PRSCS_CD, C.PRSCS_DT_END FROM %1 "
                                "INNER JOIN PERSCURS P ON (P.PRSCS_CD = K.PRSCS_CD) "
                                "INNER JOIN PERSCURS C ON (C.PRSCS_CD = P.PRSCS_ID_PAR)")
                     .arg(Keys("PRSCS_CD")),
                 [this](TIBSQL& q) {
                   // Keeps the latest end among the course, its children and its parent. A course
                   // without an end does not count, so with ends of 10.03, none and 14.03 the
                   // result is 14.03; if none has an end, the date stays invalid.
                   const QDate end = q.Fields(1).AsDate();
                   QDate& max = FCourseEnd[q.Fields(0).AsInteger()];
                   if (end.isValid() && (!max.isValid() || end > max)) max = end;
                 }}};
      case rWarrants: {
        // Makes the row function for one of the two warrant maps. Warrants without a number are
        // not stored, so for the caller they look the same as no warrant at all.
        auto read = [](QHash<int, TWarrant>& into) {
          return [&into](TIBSQL& q) {
            if (!q.Fields(1).AsString().isEmpty())
              into.insert(q.Fields(0).AsInteger(), {q.Fields(1).AsVariant(), q.Fields(2).AsVariant()});
          };
        };
        return {{QStringLiteral("SELECT V.VISUSL_ID, W.PRSINSW_NMB, W.PRSINSW_DT_BEG FROM %1 "
                                "INNER JOIN VISITUSL V ON (V.VISUSL_ID = K.VISUSL_ID) "
                                "INNER JOIN PERSINSWARR W ON (W.PRSINSW_ID = V.PRSINSW_ID)")
                     .arg(Keys("VISUSL_ID")),
                 read(FVisitWarrants)},
                {QStringLiteral("SELECT C.PRSCS_CD, W.PRSINSW_NMB, W.PRSINSW_DT_BEG FROM %1 "
                                "INNER JOIN PERSCURS C ON (C.PRSCS_CD = K.PRSCS_CD) "
                                "INNER JOIN PERSINSWARR W ON (W.PRSINSW_ID = C.PRSINSW_ID)")
                     .arg(Keys("PRSCS_CD")),
                 read(FCourseWarrants)}};
      }
      case rOpers:
        return {{QStringLiteral("SELECT UO.USL_ID, O.OPER_CD FROM %1 INNER JOIN USLOPERATION UO "
                                "ON (UO.USL_ID = K.USL_ID_OSSID) INNER JOIN OPERATION O ON (O.OPER_ID = UO.OPER_ID) "
                                "ORDER BY UO.USL_ID, O.OPER_CD")
                     .arg(Keys("USL_ID_OSSID")),
                 [this](TIBSQL& q) { FOpers[q.Fields(0).AsInteger()] << q.Fields(1).AsString(); }}};
      case rLine:
        // IS NOT DISTINCT FROM lets a Null header or service match a Null one, as the comparisons
        // in Match do. The patient is joined with "=", so rows without a patient are not in this
        // map.
        return {Peers(QStringLiteral("%1 INNER JOIN REESTR R ON (R.PRS_CD = K.PRS_CD) AND "
                                     "((R.OSSIDHD_ID + 0) IS NOT DISTINCT FROM K.OSSIDHD_ID) AND "
                                     "((R.USL_ID_OSSID + 0) IS NOT DISTINCT FROM K.USL_ID_OSSID)")
                          .arg(Keys("OSSIDHD_ID, PRS_CD, USL_ID_OSSID")),
                      FLine, false)};
      case rOwnLine:
        // The service lines' rows within the accounts alone, for the rules of
        // the row's own account: the accounts' rows of the services with a
        // patient, open ones too, read through the account index instead of
        // each patient's rows of every account. A line's rows come in another
        // order here than above.
        return {Peers(QStringLiteral("REESTR R WHERE %1 AND (R.PRS_CD IS NOT NULL)")
                          .arg(FModule->AccountSetWhere(QStringLiteral("R"))),
                      FOwnLine, false)};
      case rCase:
        // The added condition drops accounts' rows without a case, which could not match the join
        // on PRSSL_ID anyway.
        return {Peers(QStringLiteral("%1 INNER JOIN REESTR R ON (R.PRSSL_ID = K.PRSSL_ID) AND "
                                     "((R.OSSIDHD_ID + 0) IS NOT DISTINCT FROM K.OSSIDHD_ID)")
                          .arg(Keys("OSSIDHD_ID, PRSSL_ID", QStringLiteral(" AND (A.PRSSL_ID IS NOT NULL)"))),
                      FCase, true)};
      case rDiag:
        return {{QStringLiteral("SELECT DISTINCT V.VISMD_CD, V.USL_CD, D.DSUN_CD FROM %1 "
                                "INNER JOIN REESTR R ON (R.PRS_CD = K.PRS_CD) AND "
                                "((R.OSSIDHD_ID + 0) IS NOT DISTINCT FROM K.OSSIDHD_ID) AND "
                                "((R.USL_ID_OSSID + 0) IS NOT DISTINCT FROM K.USL_ID_OSSID) "
                                "INNER JOIN VISITUSL V ON ((V.VISMD_CD = R.VISMD_CD) AND (V.USL_CD = R.USL_ID_OSSID)) "
                                "INNER JOIN VISITDS D ON (D.VISUSL_ID = V.VISUSL_ID) WHERE D.DSUN_CD IS NOT NULL")
                     .arg(Keys("OSSIDHD_ID, PRS_CD, USL_ID_OSSID")),
                 [this](TIBSQL& q) {
                   // Trailing blanks are cut before the code enters the set; otherwise the same
                   // code with and without padding would be listed twice.
                   QString code = q.Fields(2).AsString();
                   while (code.endsWith(QLatin1Char(' '))) code.chop(1);
                   FDiag[TKey3{q.Fields(0).AsInt64(), q.Fields(1).AsInt64(), 0}].insert(code);
                 }}};
      case rCount: break;
    }
    return {};
  }

  // The registry rows of the accounts' service lines (header, patient and
  // service) and of their cases (header and case), in storage order. The
  // patient and the case are reached through their indexes; the header and
  // the service only filter, so Firebird does not merge their long index
  // lists. The visit day is read as a date: a time stamp would be made a
  // local time first.
  TStatement Peers(const QString& from, QHash<TKey3, std::vector<TPeer>>& into, bool byCase) {
    QStringList cols;
    for (const QString& c : PeerColumns()) cols << QStringLiteral("R.") + c;
    // Column i of the result is V[i], followed by the visit day and the row's period. from is
    // appended rather than passed to arg, as it may be a joined key list or a plain table with its
    // own WHERE.
    return {QStringLiteral("SELECT %1, CAST(R.VIS_DT AS DATE), R.DT_BEG, R.DT_END FROM ").arg(cols.join(QStringLiteral(", "))) + from,
            [this, &into, byCase](TIBSQL& q) {
              TPeer p;
              for (int i = 0; i < cPeerCols; ++i) {
                const TIBXSQLVAR& f = q.Fields(i);
                // Has to give the same numbers as TAtoms::Of gives for the dataset's values: Null
                // first, then a numbered text for the text columns, otherwise the integer itself.
                p.V[size_t(i)] = f.IsNull() ? cNullAtom : IsTextPeerColumn(i) ? FAtoms.Text(f.AsString()) : f.AsInt64();
              }
              p.Vis = q.Fields(cPeerCols).AsDate();
              p.Beg = q.Fields(cPeerCols + 1).AsDate();
              p.End = q.Fields(cPeerCols + 2).AsDate();
              // The same layout of keys as the lookups in Match. The append below keeps the rows
              // of a key in the order of the statement, on which PeerFirstPeriod depends.
              const TKey3 key = byCase ? TKey3{p.V[cPeerHd], p.V[cPeerSl], 0} : TKey3{p.V[cPeerHd], p.V[cPeerPrs], p.V[cPeerUsl]};
              into[key].push_back(p);
            }};
  }

  // A column of the rules: its place in TPeer::V and the output field, by
  // name, looked up once for the dataset being completed.
  struct TRuleColumn {
    int Peer;
    TField* Field;
  };
  // The rules name their columns with a few constant strings, so a name is
  // found first by its characters' address (the entry holds the string, so
  // the address stays that text's), then by its text.
  const TRuleColumn& RuleColumn(TClientDataSet& ds, const QString& name) {
    // The entries hold field pointers of one dataset, so another dataset empties both tables.
    if (FColumnsOf != &ds) {
      FColumns.clear();
      FColumnsAt.clear();
      FColumnsOf = &ds;
    }
    const auto at = FColumnsAt.constFind(name.constData());
    // The length is compared too, since two strings of different length can begin at the same
    // address.
    if (at != FColumnsAt.cend() && at->first.size() == name.size()) return at->second;
    auto it = FColumns.constFind(name);
    if (it == FColumns.cend()) {
      const int i = int(PeerColumns().indexOf(name));
      if (i < 0) throw Exception(QStringLiteral("Неизвестный столбец правила: %1").arg(name));
      it = FColumns.insert(name, {i, OutField(ds, name)});
    }
    // Callers that build their lists anew for each row may bring new addresses all the time, and
    // each entry keeps its string alive. The limit stops that growth; beyond it names are still
    // found by their text in FColumns.
    if (FColumnsAt.size() < 1024) FColumnsAt.insert(name.constData(), {name, *it});
    return *it;
  }

  // Hands every registry row of the rule to take (until it returns false);
  // inOrder: in the order of the line's rows of every account.
  template <typename F>
  void Match(TClientDataSet& ds, const TOssidPeerRule& rule, F take, bool inOrder = false) {
    // cols and want run in parallel: the place of a rule's column in TPeer::V and the value the
    // current output row has there. The values are read from the dataset at the time of the call,
    // so a field that CompleteRow has already rewritten takes part with its new value.
    std::vector<int> cols;
    std::vector<qint64> want;
    cols.reserve(size_t(rule.Same.size()));
    want.reserve(size_t(rule.Same.size()));
    for (const QString& c : rule.Same) {
      const TRuleColumn& rc = RuleColumn(ds, c);
      cols.push_back(rc.Peer);
      want.push_back(FAtoms.Of(rc.Field->AsVariant()));
    }
    auto has = [&](int col) { return std::find(cols.begin(), cols.end(), col) != cols.end(); };
    // May be called only for a column for which has() is true; otherwise the search ends behind
    // the last element and the index is out of range.
    auto want_of = [&](int col) { return want[size_t(std::find(cols.begin(), cols.end(), col) - cols.begin())]; };
    const std::vector<TPeer>* rows = nullptr;
    // Picks the hash that narrows the search to a single line or case: a rule has to name header,
    // patient and service, or header and case. The remaining columns are filtered row by row
    // below.
    if (has(cPeerHd) && has(cPeerPrs) && has(cPeerUsl)) {
      // The row's account is one of the run's: a rule of that account needs
      // only the accounts' rows.
      const bool own = has(cPeerAcc) && !inOrder;
      Need(own ? rOwnLine : rLine);
      const QHash<TKey3, std::vector<TPeer>>& lines = own ? FOwnLine : FLine;
      const auto it = lines.constFind(TKey3{want_of(cPeerHd), want_of(cPeerPrs), want_of(cPeerUsl)});
      if (it != lines.constEnd()) rows = &*it;
    } else if (has(cPeerHd) && has(cPeerSl)) {
      Need(rCase);
      const auto it = FCase.constFind(TKey3{want_of(cPeerHd), want_of(cPeerSl), 0});
      if (it != FCase.constEnd()) rows = &*it;
    } else {
      throw Exception(QStringLiteral("Правило без строки услуги или случая"));
    }
    // No such line or case: take is not called, and the callers return an empty list or false.
    if (!rows) return;
    const QDate beg = OutField(ds, "DT_BEG")->AsDate();
    const QDate end = OutField(ds, "DT_END")->AsDate();
    // Both ends belong to the period. If the visit day or either end is missing, the row is
    // outside, so a row without DT_BEG or DT_END has no peers under InPeriod.
    auto inPeriod = [&](const TPeer& p) {
      return p.Vis.isValid() && beg.isValid() && end.isValid() && beg <= p.Vis && p.Vis <= end;
    };
    for (const TPeer& p : *rows) {
      bool same = true;
      // Null matches Null here, since both are the same number; the loop stops at the first column
      // that differs.
      for (size_t i = 0; same && i < cols.size(); ++i) same = p.V[size_t(cols[i])] == want[i];
      if (!same) continue;
      // Keeps rows whose PRSSL_CLOSED is 0. A Null is skipped as well, because its number is not
      // 0.
      if (rule.OpenOnly && p.V[cPeerClosed] != 0) continue;
      if (rule.Period == TOssidPeerRule::InPeriod && !inPeriod(p)) continue;
      if (rule.Period == TOssidPeerRule::InPeriodOrAccKind1 && p.V[cPeerAccTp] != 1 && !inPeriod(p)) continue;
      if (!take(p)) return;
    }
  }

  const TDtMdOssidRslt* FModule;
  TDtMdObj* FObj;
  TAtoms FAtoms;
  // Starts as all false. An entry says that the reading was done or handed to Prefetch, not that
  // it found any rows.
  std::array<bool, rCount> FRead{};
  const TClientDataSet* FColumnsOf = nullptr;
  QHash<QString, TRuleColumn> FColumns;
  // Each entry keeps a copy of the name as well as the column. The copy holds the shared character
  // buffer, so its address cannot be given to another string while the entry exists.
  QHash<const QChar*, std::pair<QString, TRuleColumn>> FColumnsAt;
  QList<TRead> FPrefetched;
  QHash<int, std::vector<THist>> FNames;
  QHash<int, QVariant> FContracts, FExam;
  QHash<int, std::pair<QDate, QDate>> FOperPeriods;
  QHash<int, std::vector<TJob>> FJobs;
  QHash<int, QDate> FCourseEnd;
  std::map<std::tuple<int, int, qint64>, std::unique_ptr<TClinStatGrpCoeff>> FCoeff;
  QHash<int, TWarrant> FVisitWarrants, FCourseWarrants;
  QHash<int, QStringList> FOpers;
  QHash<TKey3, std::vector<TPeer>> FLine, FOwnLine, FCase;
  QHash<TKey3, TCodeSet> FDiag;
};

// The completion of the output rows by the rules, with their lookups.
class TDtMdOssidRslt::TCompleter {
public:
  TCompleter(TDtMdOssidRslt* module, TDtMdObj* obj, const TOssidAccSetParams& head, TOssidOutputLookups& lookups)
      : FModule(module), FObj(obj), FHead(head), FLk(lookups) {}
  void CompleteRow(TClientDataSet& ds);

private:
  QDate NameDate(TClientDataSet& ds) const;
  void OmsVisits(TClientDataSet& ds);
  void OtherVisits(TClientDataSet& ds);
  QString DiagnosisList(TClientDataSet& ds);
  void GroupCoeff(TClientDataSet& ds);

  TDtMdOssidRslt* FModule;
  TDtMdObj* FObj;
  const TOssidAccSetParams& FHead;
  TOssidOutputLookups& FLk;
  // The row's visit dates and period as the path finds them.
  QList<QDate> FDates;
  // Belong to the row being completed. OmsVisits and OtherVisits both assign dates, beginning and
  // end before they use them, so nothing is carried over from the previous row.
  QDate FBeg, FEnd;
};

// Chooses the day for which a person's names are taken: today when the row has both a case and a
// course, the beginning of the one it has, otherwise the visit day. If that field is Null the date
// is invalid, and Names falls back to the first record.
QDate TDtMdOssidRslt::TCompleter::NameDate(TClientDataSet& ds) const {
  const bool hasCase = IsGiven(Value(ds, "PRSSL_ID")), hasCourse = IsGiven(Value(ds, "PRSCS_CD"));
  if (hasCase && hasCourse) return Today();
  if (hasCase) return OutField(ds, "PRSSL_DT_BEG")->AsDate();
  if (hasCourse) return OutField(ds, "PRSCS_DT_BEG")->AsDate();
  return OutField(ds, "VIS_DT")->AsDate();
}

void TDtMdOssidRslt::TCompleter::OmsVisits(TClientDataSet& ds) {
  const bool hasCase = IsGiven(Value(ds, "PRSSL_ID")), hasCourse = IsGiven(Value(ds, "PRSCS_CD"));
  FBeg = OutField(ds, "DT_BEG")->AsDate();
  FEnd = OutField(ds, "DT_END")->AsDate();
  // The course rows' conditions; the period rule drops the course number and
  // profile (and for a case row the staff, result and outcome as well).
  static const QStringList base{"OSSIDHD_ID", "PRS_CD", "USL_ID_OSSID", "DSUN_CD", "TPP_CD", "OSSIDACCTP_ID",
                                "OSSIDACC_ID", "SPCOCCUR_CD_SET", "PRSINS_ID", "PRSCRD_NMB_EXT"};
  static const QStringList caseRows{"OSSIDHD_ID", "PRS_CD", "PRSSL_ID"};
  QStringList staff;
  // For SELR_CD 3 the staff does not matter. Otherwise result and outcome are compared only if the
  // row has them, so a row without a result accepts peers with any result instead of only those
  // with Null.
  if (Int(ds, "SELR_CD") != 3) {
    staff << QStringLiteral("MDPRSSET_ID");
    if (IsGiven(Value(ds, "RSLTOBR_ID"))) staff << QStringLiteral("RSLTOBR_ID");
    if (IsGiven(Value(ds, "ISHDZAB_ID"))) staff << QStringLiteral("ISHDZAB_ID");
  }
  if (!hasCase && !hasCourse) {
    const QDate vis = OutField(ds, "VIS_DT")->AsDate();
    FDates = {vis};
    // A row with neither case nor course stands for one visit, so its day is the whole list and
    // the period as well.
    FBeg = FEnd = vis;
  } else if (!hasCase) {
    QStringList cols = base + staff;
    cols << QStringLiteral("PRSCS_NMB");
    if (FHead.FmtOutId != 4) cols << QStringLiteral("PRFMD_ID");
    FDates = FLk.PeerDates(ds, {cols, TOssidPeerRule::InPeriod});
  } else {
    // The visits of a case count whatever their date or service, since the rule names header,
    // patient and case alone.
    FDates = FLk.PeerDates(ds, {caseRows, TOssidPeerRule::AnyDate});
  }
  if (Int(ds, "SELR_CD") == 1 && Int(ds, "RGNTP_CD") == 1) {
    QDate beg, end;
    // Replaces the period by the first and last visit day of the matching rows. They were filtered
    // by DT_BEG and DT_END, so the result lies within the row's own period: 01.03 to 31.03 with
    // visits on 05.03, 12.03 and 20.03 becomes 05.03 to 20.03. Without a match the period found so
    // far stays.
    if (FLk.PeerPeriod(ds, {hasCase ? base : base + staff, TOssidPeerRule::InPeriod}, beg, end)) FBeg = beg, FEnd = end;
  }
}

void TDtMdOssidRslt::TCompleter::OtherVisits(TClientDataSet& ds) {
  const bool hasTpp = IsGiven(Value(ds, "TPP_CD")), hasCase = IsGiven(Value(ds, "PRSSL_ID"));
  FBeg = OutField(ds, "DT_BEG")->AsDate();
  FEnd = OutField(ds, "DT_END")->AsDate();
  static const QStringList line{"OSSIDHD_ID", "PRS_CD", "USL_ID_OSSID", "DSUN_CD"};
  static const QStringList staff{"MDPRSSET_ID", "PODR_ID"};
  // Rows of the account kind 1 count whatever their date.
  static const TOssidPeerRule byContract{line + QStringList{"CNTRCT_ID"} + staff, TOssidPeerRule::InPeriod};
  static const TOssidPeerRule byTpp{line + QStringList{"TPP_CD"} + staff, TOssidPeerRule::InPeriodOrAccKind1};
  static const TOssidPeerRule caseRows{{"OSSIDHD_ID", "PRSSL_ID"}, TOssidPeerRule::AnyDate, true};
  static const TOssidPeerRule contractPeriod{line + QStringList{"CNTRCT_ID"}, TOssidPeerRule::InPeriod};
  static const TOssidPeerRule caseFirst{line + QStringList{"PRSSL_ID", "TPP_CD"} + staff, TOssidPeerRule::AnyDate};
  // Three sources of visit days: by contract when the row has no payment type, by payment type
  // when it has one but no case, and by the whole case otherwise.
  if (!hasTpp) FDates = FLk.PeerDates(ds, byContract);
  else if (!hasCase) FDates = FLk.PeerDates(ds, byTpp);
  else FDates = FLk.PeerDates(ds, caseRows);
  const int grp = Int(ds, "USLGRP_CD");
  const bool courseOper = IsGiven(Value(ds, "PRSCSOP_ID"));
  // For service group 3, and for group 1 with a course operation, the period is looked up; the
  // others keep DT_BEG and DT_END of the registry row.
  if (!(grp == 3 || (grp == 1 && courseOper))) return;
  QDate beg, end;
  bool found;
  if (!hasTpp && courseOper) found = FLk.CourseOperPeriod(Int(ds, "PRSCSOP_ID"), beg, end);
  else if (!hasTpp) found = FLk.PeerPeriod(ds, contractPeriod, beg, end);
  else if (!hasCase) found = FLk.PeerPeriod(ds, byTpp, beg, end);
  else found = FLk.PeerFirstPeriod(ds, caseFirst, beg, end);
  // When the lookup finds nothing, the row's own period stays in force.
  if (found) FBeg = beg, FEnd = end;
}

QString TDtMdOssidRslt::TCompleter::DiagnosisList(TClientDataSet& ds) {
  // The payment type has priority over the contract. With neither there is no rule, and the empty
  // text makes CompleteRow fall back to the row's own diagnosis.
  QString by;
  if (IsGiven(Value(ds, "TPP_CD"))) by = QStringLiteral("TPP_CD");
  else if (IsGiven(Value(ds, "CNTRCT_ID"))) by = QStringLiteral("CNTRCT_ID");
  else return QString();
  QStringList codes = FLk.DiagnosisCodes(ds, {{"OSSIDHD_ID", "PRS_CD", "USL_ID_OSSID", "DSUN_CD", by},
                                              TOssidPeerRule::InPeriod});
  for (QString& c : codes) c = DottedDsun(c);
  // 64 is the width of DSUN_CD_SET. Dotting comes before joining, so the added dots are counted.
  return JoinWhole(codes, QStringLiteral(", "), 64);
}

void TDtMdOssidRslt::TCompleter::GroupCoeff(TClientDataSet& ds) {
  const int grp = Int(ds, "USLGRP_CD");
  if ((grp != 1 && grp != 2) || !IsGiven(Value(ds, "CSG_ID"))) return;
  // The coefficients are those in force at the end of the course, taken as the latest end among
  // the course and its relatives. Coeff throws when they cannot be loaded, which ends the
  // completion of all rows with that message.
  const TClinStatGrpCoeff& coeff = FLk.Coeff(Int(ds, "CSG_ID"), Int(ds, "USL_ID_OSSID"), FLk.CourseEnd(Value(ds, "PRSCS_CD")));
  Set(ds, "VER_KSG", int(coeff.CSGCF_VER_KSG));
  Set(ds, "KSG_PG", int(coeff.CSGCF_KSG_PG));
  Set(ds, "KOEF_Z", coeff.CSGCF_KOEF_Z);
  Set(ds, "BZTSZ", coeff.CSGCF_BZTSZ);
  Set(ds, "KOEF_UP", coeff.CSGCF_KOEF_UP);
  Set(ds, "KOEF_D", coeff.CSGCF_KOEF_D);
  Set(ds, "KOEF_U", coeff.CSGCF_KOEF_U);
  Set(ds, "SL_K", int(coeff.CSGCF_SL_K));
}

// The order of the steps matters, because the rules in Match compare current dataset fields with
// the registry. Fields that take part in a rule, such as SPCOCCUR_CD_SET, RSLTOBR_ID and
// ISHDZAB_ID, may be rewritten only after the visits have been found. The dataset has to be in
// edit state; posting is left to the caller.
void TDtMdOssidRslt::TCompleter::CompleteRow(TClientDataSet& ds) {
  const TGlbVar* glb = GlbVarGet(FObj);
  // A missing representative defaults to the patient, so the _PAR fields get the patient's own
  // names and C_FIO shows one name.
  const int prsCd = Int(ds, "PRS_CD"), prsCdPar = Int(ds, "PRS_CD_PAR", prsCd);
  const QDate nameDate = NameDate(ds);
  const TOssidOutputLookups::TNames own = FLk.Names(prsCd, nameDate);
  const TOssidOutputLookups::TNames par = prsCdPar == prsCd ? own : FLk.Names(prsCdPar, nameDate);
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
  if (IsGiven(Value(ds, "CNTRCT_ID"))) cntrTpp = FLk.ContractTpp(Value(ds, "CNTRCT_ID"));
  const int tpp = Int(ds, "TPP_CD");
  // The compulsory path is taken for the payment types TppCdOms and TppCdBudget of the row, or
  // when the row's contract has TppCdOms. A contract with TppCdBudget does not lead here by
  // itself.
  const bool oms = (IsGiven(Value(ds, "TPP_CD")) && (tpp == glb->TppCdOms || tpp == glb->TppCdBudget)) ||
                   VarToIntDef(cntrTpp, -1) == glb->TppCdOms;
  QString dsunList;
  QStringList fullDates;
  if (oms) {
    OmsVisits(ds);
  } else {
    OtherVisits(ds);
    // The employer and the diagnoses are those of the period found.
    Set(ds, "DT_BEG", FBeg);
    // Written before the diagnoses are read: Match takes the period from the dataset, not from
    // FBeg and FEnd, so DiagnosisList would otherwise still search the old period.
    Set(ds, "DT_END", FEnd);
    QVariant job, prfs;
    FLk.JobAndProfession(prsCd, FBeg, job, prfs);
    Set(ds, "JOB_NAME_JOIN", job);
    Set(ds, "PRFS_NAME", prfs);
    dsunList = DiagnosisList(ds);
    for (const QDate& d : FDates) fullDates << d.toString(QStringLiteral("dd.MM.yyyy"));
  }

  Set(ds, "FMTOUT_ID", FHead.FmtOutId);
  const QString dsun = Text(ds, "DSUN_CD");
  Set(ds, "C_DSUN_CD", dsun.isEmpty() ? QVariant() : QVariant(DottedDsun(dsun)));
  if (!dsunList.isEmpty()) Set(ds, "DSUN_CD_SET", dsunList);
  else Set(ds, "DSUN_CD_SET", dsun.isEmpty() ? QVariant() : QVariant(DottedDsun(dsun).left(64)));
  // Dates: the date-time fields make their midnights.
  Set(ds, "DT_BEG", FBeg.isValid() ? QVariant(FBeg) : QVariant());
  Set(ds, "DT_END", FEnd.isValid() ? QVariant(FEnd) : QVariant());

  const int uslTp = Int(ds, "USLTP_ID");
  const bool transpTp = IsTransportType(uslTp);
  const QString rgn = Text(ds, "RGN_CD");
  // Fills only a missing value, and only after the visit rules, where a filled "1" would no longer
  // match the Null in the registry. It precedes the reading of spc below; with "1" the amount goes
  // to C_USL_SM_MED, since only "2" and "3" lead to the transport field.
  if (!IsGiven(Value(ds, "SPCOCCUR_CD_SET")) && transpTp && (rgn == QLatin1String("86") || rgn == QLatin1String("89")))
    Set(ds, "SPCOCCUR_CD_SET", QStringLiteral("1"));

  const QString days = DayList(FDates, 150);
  Set(ds, "VIS_DT_SET", days.isEmpty() ? QVariant() : QVariant(days));
  // A date takes ten characters and a separator one more, so 240 characters hold 21 dates (230
  // characters); a 22nd would make 241. On the compulsory path fullDates is empty and the field
  // becomes Null.
  const QString full = JoinWhole(fullDates, QStringLiteral(";"), 240);
  Set(ds, "VIS_DT_SET_FULL", full.isEmpty() ? QVariant() : QVariant(full));

  // The order counts for address format 4: both calls then write the same five fields, which have
  // no suffix, so the values of the _PLC address are the ones that stay.
  FModule->SetAddrParts(ds, QStringLiteral("_REG"));
  FModule->SetAddrParts(ds, QStringLiteral("_PLC"));

  const QString spc = Text(ds, "SPCOCCUR_CD_SET").trimmed();
  const bool transp = transpTp && (spc == QLatin1String("2") || spc == QLatin1String("3"));
  // Taken before USL_SM may be replaced below, so this field holds the merged sum of the registry
  // rows.
  Set(ds, transp ? "C_USL_SM_TRANSP" : "C_USL_SM_MED", Value(ds, "USL_SM"));

  // In format 0 a row with neither policy series nor number takes the price of the account head,
  // if there is one. USL_SM is replaced too, and since CompleteOutputRows adds it up afterwards,
  // the total follows the replaced amount.
  if (FHead.FmtOutId == 0 && Text(ds, "PRSINS_POLICY_SER").isEmpty() && Text(ds, "PRSINS_POLICY_NMB").isEmpty() &&
      IsGiven(FHead.AccPrice)) {
    Set(ds, "C_USL_PRICE", FHead.AccPrice);
    Set(ds, "USL_SM", FHead.AccPrice);
  } else {
    // A missing CLCR_CD counts as 1. The price then is USLPR_PRICE for 1, PRSCS_PRICE for 2 and
    // the row's whole amount USL_SM for the rest.
    const int clcr = Int(ds, "CLCR_CD", 1);
    Set(ds, "C_USL_PRICE", Value(ds, clcr == 1 ? "USLPR_PRICE" : clcr == 2 ? "PRSCS_PRICE" : "USL_SM"));
  }

  const QString ser = Text(ds, "PRS_PASP_SER"), nmb = Text(ds, "PRS_PASP_NMB");
  if (IsGiven(Value(ds, "DCMPRS_ID")) && (!ser.isEmpty() || !nmb.isEmpty()))
    Set(ds, "C_DCMPRS_DESCR", QStringLiteral("%1 %2 №%3").arg(Text(ds, "DCMPRS_NAME"), ser, nmb).left(64));

  // The representative is added after " / " only when it is another person. The full text is cut
  // to the 128 characters of C_FIO, so with long names the representative's part is lost first.
  const QString parText = prsCd == prsCdPar ? QString()
                                            : QStringLiteral(" / %1 %2 %3").arg(VarToStr(par.Surname),
                                                                                VarToStr(par.Name),
                                                                                VarToStr(par.Patronymic));
  Set(ds, "C_FIO", QStringLiteral("%1 %2 %3%4")
                       .arg(VarToStr(own.Surname), VarToStr(own.Name), VarToStr(own.Patronymic), parText)
                       .left(128));

  if (IsGiven(Value(ds, "RSLTSLDSP_ID"))) {
    const QVariant exam = FLk.ExamType(Int(ds, "PRSSL_ID"));
    if (IsGiven(exam)) Set(ds, "DSPTP_ID", exam);
  }

  // Rewrites codes for service type 1 in format 0 when the region is not the main one: result 300
  // becomes 301, and the outcomes 105, 205 and 307 become 104, 204 and 305; others stay. It has to
  // follow OmsVisits, whose rules compare both fields with the values stored in the registry.
  if (uslTp == 1 && FHead.FmtOutId == 0 && rgn != glb->RgnCdMain) {
    if (Int(ds, "RSLTOBR_ID") == 300) Set(ds, "RSLTOBR_ID", 301);
    static const QHash<int, int> outcomes = {{105, 104}, {205, 204}, {307, 305}};
    const auto it = outcomes.find(Int(ds, "ISHDZAB_ID"));
    if (it != outcomes.end()) Set(ds, "ISHDZAB_ID", *it);
  }

  GroupCoeff(ds);
  if (tpp == glb->TppCdDms) {
    QVariant nmb, dtBeg;
    FLk.Warrant(Value(ds, "VISUSL_ID"), Value(ds, "PRSCS_CD"), nmb, dtBeg);
    if (IsGiven(nmb)) {
      Set(ds, "PRSINSW_NMB", nmb);
      Set(ds, "PRSINSW_DT_BEG", dtBeg);
    }
  }

  // Still empty here means that the service does not have exactly one operation. Several are
  // written as a joined list cut to the field's 190 characters, which may end within a code; with
  // none the field stays Null.
  if (!IsGiven(Value(ds, "USL_CD_NOM")) && IsGiven(Value(ds, "USL_ID_OSSID"))) {
    const QString codes = FLk.OperCodes(Int(ds, "USL_ID_OSSID"));
    if (!codes.isEmpty()) Set(ds, "USL_CD_NOM", codes.left(190));
  }
}

TDtMdOssidRslt::TDtMdOssidRslt(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), clDSReestr(QStringLiteral("clDSReestr")), FDtMdObj(dtMdObj) {}

TDtMdOssidRslt::~TDtMdOssidRslt() = default;

void TDtMdOssidRslt::CloseOutputDS() {
  // Dropped even if the dataset is already closed, so no kept result can be taken for a current
  // one.
  FKeptOutput = false;
  FKeptBlockA.reset();
  if (clDSReestr.Active()) clDSReestr.Close();
}

// Returns the attachments for parallel reading, or null when the caller has to read on the
// module's own transaction. The object belongs to the passed pointer and is reused as long as the
// database name is the same; threads counts only when it is made.
TParallelReads* TDtMdOssidRslt::Reads(std::unique_ptr<TParallelReads>& reads, int threads) {
  TIBDatabase* db = FDtMdObj->Database();
  // Other attachments read in transactions of their own and see what has been committed. That
  // agrees with the module's read transaction only if it is read_committed too.
  if (QThread::idealThreadCount() < 2 || !FDtMdObj->IBTrRead()->Params().contains(QStringLiteral("read_committed")))
    return nullptr;
  // The plug-in's connection shares the host's attachment and asks it for
  // the database it is on.
  QString name;
  QStringList params;
  if (!TParallelReads::Target(db, name, params)) return nullptr;
  if (!reads || reads->DatabaseName() != name) reads = std::make_unique<TParallelReads>(db, name, params, threads);
  return reads.get();
}

QStringList TDtMdOssidRslt::OutputStateSql(const QList<int>& headers) const {
  // Each row's key with its record version, hashed and summed; with the
  // count, a committed insert, update or delete changes the result.
  const QString agg = QStringLiteral("SELECT COUNT(*), SUM(MOD(HASH(%1.RDB$DB_KEY || %1.RDB$RECORD_VERSION), 1000000007)) ");
  QStringList sql;
  // Covers the accounts' rows whether closed or not, without the PRSSL_CLOSED condition of the
  // selection, so that closing or reopening a case is noticed as well.
  sql << agg.arg(QStringLiteral("R")) + QStringLiteral("FROM REESTR R WHERE ") + AccountSetWhere(QStringLiteral("R"));
  // The rules look at rows of other accounts under the same header, so those have to be watched
  // too. Without headers the statement is left out, since an empty IN list cannot be written.
  if (!headers.isEmpty()) {
    QStringList ids;
    for (int h : headers) ids << QString::number(h);
    sql << agg.arg(QStringLiteral("R")) +
               QStringLiteral("FROM REESTR R WHERE R.OSSIDHD_ID IN (%1)").arg(ids.join(QStringLiteral(", ")));
  }
  const QList<int> accIds = ParseIdList(FAccHead.AccIdList, QStringLiteral("Не определен список счетов"));
  QStringList accs;
  for (int a : accIds) accs << QString::number(a);
  sql << agg.arg(QStringLiteral("A")) +
             QStringLiteral("FROM OSSIDACCOUNT A WHERE A.OSSIDACC_ID IN (%1)").arg(accs.join(QStringLiteral(", ")));
  return sql;
}

namespace {
// The count and sum of a state statement's row as one text.
QString StatePart(TIBSQL& q) { return q.Fields(0).AsString() + QLatin1Char(':') + q.Fields(1).AsString(); }
}  // namespace

// The parts are joined in the order of OutputStateSql. TStateCheck keeps the same order by giving
// each statement a place of its own, whichever ends first.
QString TDtMdOssidRslt::OutputState(const QList<int>& headers, TIBDatabase* db, TIBTransaction* tr) const {
  QStringList parts;
  for (const QString& sql : OutputStateSql(headers))
    ForEachRow(sql, [&parts](TIBSQL& q) { parts << StatePart(q); }, db, tr);
  return parts.join(QLatin1Char(';'));
}

void TDtMdOssidRslt::TakeOutputState(TParallelReads* reads) {
  // Emptied first, so a failed reading does not leave the state of an earlier build behind. take
  // assigns both members only after all its queries have succeeded.
  FStateHeaders.clear();
  FState.clear();
  // The headers of the accounts' rows, then the state; with db, read there in tr.
  const auto take = [this](TIBDatabase* db, TIBTransaction* tr) {
    QList<int> headers;
    ForEachRow(QStringLiteral("SELECT DISTINCT R.OSSIDHD_ID FROM REESTR R WHERE %1 AND (R.OSSIDHD_ID IS NOT NULL)")
                   .arg(AccountSetWhere(QStringLiteral("R"))),
               [&headers](TIBSQL& q) { headers << q.Fields(0).AsInteger(); }, db, tr);
    const QString state = OutputState(headers, db, tr);
    FStateHeaders = headers;
    FState = state;
  };
  if (!reads) {
    take(nullptr, nullptr);
    return;
  }
  // Read in the snapshot, beside the reads of the build; Wait on reads
  // before FState is compared.
  reads->StartSnapshot([take](TIBDatabase& db, TIBTransaction& tr) { take(&db, &tr); });
}

void TDtMdOssidRslt::RaiseChangedState() const {
  throw Exception(QStringLiteral("Данные реестра по счету изменились во время подготовки (реестр пересчитан или "
                                 "изменен). Повторите операцию."));
}

void TDtMdOssidRslt::CheckOutputState() const {
  // Uses the headers remembered when the state was taken instead of reading them again. A header
  // new to the accounts comes with an inserted or updated row, which already changes the first
  // statement's result.
  if (OutputState(FStateHeaders) != FState) RaiseChangedState();
}

// Starts the check in the background so that the caller can go on working until End. Without
// parallel reads nothing happens here, and End does the whole check itself.
TDtMdOssidRslt::TStateCheck::TStateCheck(TDtMdOssidRslt& module)
    : FModule(module), FReads(module.Reads(module.FLookupReads, cLookupThreads)) {
  if (!FReads) return;
  const QStringList sql = module.OutputStateSql(module.FStateHeaders);
  // Sized before the first start: each reader gets the address of its element, and a later growth
  // would move the elements away from under it.
  FParts.resize(size_t(sql.size()));
  for (int i = 0; i < sql.size(); ++i)
    FReads->Start(sql[i], [&module](TIBSQL& q) { if (q.ParamCount() > 0) module.BindAccountRows(q); },
                  [into = &FParts[size_t(i)]](TIBSQL& q) { *into = StatePart(q); });
}

TDtMdOssidRslt::TStateCheck::~TStateCheck() {
  // If End was not reached, the readers still hold addresses in FParts and have to be waited for
  // before it is destroyed. An exception must not leave a destructor, hence the catch.
  if (FEnded || !FReads) return;
  try {
    FReads->Wait();
  } catch (...) {
    // The run has failed already; its own failure is the one reported.
  }
}

void TDtMdOssidRslt::TStateCheck::End() {
  if (FEnded) return;
  // Set before anything that may throw, so the destructor does not wait a second time after a
  // failed End, and another call does nothing.
  FEnded = true;
  if (!FReads) {
    FModule.CheckOutputState();
    return;
  }
  FReads->Wait();
  QStringList parts;
  for (const QString& p : FParts) parts << p;
  if (parts.join(QLatin1Char(';')) != FModule.FState) FModule.RaiseChangedState();
}

bool TDtMdOssidRslt::BuildOutputDS(TClientDataSet& ds, double& total) { return BuildOutputDS(ds, total, true); }

bool TDtMdOssidRslt::BuildOutputDS(TClientDataSet& ds, double& total, bool check) {
  total = 0;
  FKeptOutput = false;  // the state it was kept with is replaced
  if (!DefineOutputDS(ds)) return false;
  // The lookups are read while the rows are selected (not with the run's own).
  TParallelReads* reads = FRunOutput ? nullptr : Reads(FLookupReads, cLookupThreads);
  try {
    // Comes before the selection of the rows: what is compared at the end has to describe the
    // registry as it was when the build began.
    TakeOutputState(reads);
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
  // The rows as read, when no commit has changed them meanwhile.
  const auto sameState = [this, check] {
    if (!check) return true;
    try {
      CheckOutputState();
      return true;
    } catch (const std::exception& e) {
      FLastError = ExceptionMessage(e);
      return false;
    }
  };
  // The steps stop at the first that fails, each having left its message. When only the last check
  // fails, the dataset is filled but the result is false, so the caller must not use it.
  if (FRunOutput) return SelectOutputRows(ds) && CompleteOutputRows(ds, total, *FRunOutput) && sameState();
  TBatchLookups lookups(this, FDtMdObj);
  if (reads) {
    try {
      lookups.Prefetch(*reads);
    } catch (const std::exception&) {
      // A head the statements cannot be made for: the selection fails on it
      // and tells why.
    }
  }
  const bool selected = SelectOutputRows(ds);
  // Waits even if the selection has failed, because the readers write into lookups, which ends
  // with this function. In that case the selection's message is kept and an error of the readers
  // does not replace it.
  if (reads) {
    try {
      reads->Wait();
      lookups.Prefetched();
    } catch (const std::exception& e) {
      if (selected) FLastError = ExceptionMessage(e);
      return false;
    }
  }
  return selected && CompleteOutputRows(ds, total, lookups) && sameState();
}

bool TDtMdOssidRslt::DefineOutputDS(TClientDataSet& ds) {
  FLastError.clear();
  FAddrCache.clear();
  // The module's own dataset is about to be emptied, so it no longer counts as a kept result; a
  // dataset passed in from outside does not affect that flag.
  if (&ds == &clDSReestr) FKeptOutput = false;
  try {
    ds.Close();
    // The index is dropped as well, so the rows are later appended and completed in plain order;
    // CompleteOutputRows sets the sorting at its end.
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
    if (IsSelected(f)) cols << QStringLiteral("%1 AS %2").arg(QLatin1String(f.Source), QLatin1String(f.Name));
  }
  // The statement asks for neither DISTINCT nor ORDER BY; TSelectedRows does both. cFromSql ends
  // with a blank, which is why WHERE follows it directly.
  return QStringLiteral("SELECT %1 %2WHERE %3")
      .arg(cols.join(QStringLiteral(", ")), QLatin1String(cFromSql), AccountRowsWhere(QStringLiteral("R")));
}

QString TDtMdOssidRslt::AccountRowsWhere(const QString& alias) const {
  // The rows that make up the output: closed ones of the chosen accounts and services.
  // AccountSetWhere alone gives the open ones too, which the state check and the own-line rules
  // need.
  return QStringLiteral("(%1.PRSSL_CLOSED = 1) AND ").arg(alias) + AccountSetWhere(alias);
}

QString TDtMdOssidRslt::AccountSetWhere(const QString& alias) const {
  const QList<int> accIds = ParseIdList(FAccHead.AccIdList, QStringLiteral("Не определен список счетов"));
  QString where = QStringLiteral("(%1.OSSIDACC_ID IN (%2))").arg(alias, ParamList("A", int(accIds.size())));
  // "-1" as the service list means all services, so no condition is added. Accounts "12, 15" with
  // that list give "(R.OSSIDACC_ID IN (:A0, :A1))". BindAccountRows repeats the same test, as
  // setting a parameter that is not in the statement has to be avoided.
  if (FAccHead.UslIdSet.trimmed() != QLatin1String("-1")) {
    const QList<int> uslIds = ParseIdList(FAccHead.UslIdSet, QStringLiteral("Не определен список услуг"));
    where += QStringLiteral(" AND (%1.USL_ID_OSSID IN (%2))").arg(alias, ParamList("U", int(uslIds.size())));
  }
  return where;
}

QString TDtMdOssidRslt::AccountKeys(const QString& cols, const QString& cond) const {
  QStringList a;
  // "OSSIDHD_ID, PRSSL_ID" becomes "A.OSSIDHD_ID, A.PRSSL_ID". The result is a derived table of
  // the distinct keys under the fixed alias K, to which the lookup statements join; being
  // distinct, it does not multiply their rows.
  for (const QString& c : cols.split(QLatin1Char(','))) a << QStringLiteral("A.") + c.trimmed();
  return QStringLiteral("(SELECT DISTINCT %1 FROM REESTR A WHERE %2%3) K")
      .arg(a.join(QStringLiteral(", ")), AccountRowsWhere(QStringLiteral("A")), cond);
}

// Runs sql and calls row for each record, with the cursor standing on it; values needed later have
// to be copied. Without db it reads in the module's read transaction, otherwise in tr, which then
// has to belong to db. Errors are passed on to the caller.
void TDtMdOssidRslt::ForEachRow(const QString& sql, const std::function<void(TIBSQL&)>& row, TIBDatabase* db,
                                TIBTransaction* tr) const {
  TIBSQL q;
  q.SetDatabase(db ? db : FDtMdObj->Database());
  q.SetTransaction(db ? tr : FDtMdObj->IBTrRead());
  q.SetSQL(sql);
  // Statements over a whole reference table have no account parameters.
  if (q.ParamCount() > 0) BindAccountRows(q);
  for (q.ExecQuery(); !q.Eof(); q.Next()) row(q);
  q.Close();
}

void TDtMdOssidRslt::BindAccountRows(TIBSQL& q) const {
  // Parses the same lists as AccountSetWhere, so the number and order of the parameters agree with
  // the statement. A list that cannot be read has already failed there.
  const QList<int> accIds = ParseIdList(FAccHead.AccIdList, QString());
  for (int i = 0; i < accIds.size(); ++i) q.ParamByName(QStringLiteral("A%1").arg(i)).SetAsInteger(accIds[i]);
  if (FAccHead.UslIdSet.trimmed() != QLatin1String("-1")) {
    const QList<int> uslIds = ParseIdList(FAccHead.UslIdSet, QString());
    for (int i = 0; i < uslIds.size(); ++i) q.ParamByName(QStringLiteral("U%1").arg(i)).SetAsInteger(uslIds[i]);
  }
}

// Reads, sorts and merges the rows into ds, which DefineOutputDS must have created. sql is
// declared outside the try block so that the message of a failure can include the statement.
bool TDtMdOssidRslt::SelectOutputRows(TClientDataSet& ds) {
  FLastError.clear();
  QString sql;
  try {
    sql = OutputRowsSql();
    const QStringList cols = SelectedColumns();
    // Column of the selection for every field of the dataset (-1: not selected).
    std::vector<int> colOf(size_t(ds.FieldCount()), -1);
    // A selected name that is missing in the dataset throws here, before anything is read.
    for (int c = 0; c < cols.size(); ++c) colOf[size_t(ds.FieldByName(cols[c])->Index())] = c;
    std::vector<int> keyCols;
    for (const QString& k : MergeKeyFields(FAccHead.FmtOutId)) keyCols.push_back(colOf[size_t(ds.FieldByName(k)->Index())]);
    const int cntCol = int(cols.indexOf(QStringLiteral("USL_CNT"))), smCol = int(cols.indexOf(QStringLiteral("USL_SM"))),
              qtyCol = int(cols.indexOf(QStringLiteral("USL_QTY")));
    const int nomField = ds.FieldByName(QStringLiteral("USL_CD_NOM"))->Index();
    const int uslCol = int(cols.indexOf(QStringLiteral("USL_ID_OSSID")));
    TSelectedRows selected(int(cols.size()));
    // Filled by the function passed below, on the module's transaction while the slices are being
    // read; it is complete when ReadSelection returns.
    QHash<int, QVariant> nom;
    ReadSelection(*this, sql, Reads(FReads, WorkThreads(cMaxReadThreads)), selected,
                  [&] { nom = SingleOperCodes(*this); });
    TField* cnt = ds.FieldByName(QStringLiteral("USL_CNT"));
    TField* sm = ds.FieldByName(QStringLiteral("USL_SM"));
    TField* qty = ds.FieldByName(QStringLiteral("USL_QTY"));
    auto number = [](const QVariant& v) { return v.isValid() ? v.toDouble() : 0.0; };
    TMergeKeys keys;
    // Leads from the merge key to the output row already made for it. Bookmarks are used because
    // the rows of one key need not follow each other in the sorted selection.
    QHash<QList<qint64>, TBookmark> rows;
    // The values of a new row, set at once.
    std::vector<int> setFields;
    std::vector<const QVariant*> setValues;
    for (const QVariant* row : selected.Distinct()) {
      const QList<qint64> key = keys.Of(row, keyCols);
      const auto it = rows.find(key);
      if (it != rows.end()) {
        // Adds only count, amount and quantity; the other fields keep the values of the first row
        // of the key in sort order. Three rows with a count of 1 each and amounts of 100, 100.50
        // and 200 become one row with a count of 3 and 400.50.
        ds.GotoBookmark(*it);
        ds.Edit();
        cnt->SetAsInteger(cnt->AsInteger() + int(VarToIntDef(row[cntCol], 0)));
        sm->SetAsFloat(sm->AsFloat() + number(row[smCol]));
        qty->SetAsFloat(qty->AsFloat() + number(row[qtyCol]));
        ds.Post();
        continue;
      }
      ds.Append();
      setFields.clear();
      setValues.clear();
      for (int f = 0; f < ds.FieldCount(); ++f)
        if (colOf[size_t(f)] >= 0 && row[colOf[size_t(f)]].isValid()) {
          setFields.push_back(f);
          // A pointer into the kept row, or below into nom, not a copy. Neither container changes
          // during the loop, so the pointers hold until SetFieldValues has used them.
          setValues.push_back(&row[colOf[size_t(f)]]);
        } else if (f == nomField && row[uslCol].isValid()) {
          const auto code = nom.constFind(row[uslCol].toInt());
          if (code != nom.cend()) {
            setFields.push_back(f);
            setValues.push_back(&*code);
          }
        }
      ds.SetFieldValues(setFields, setValues);
      ds.Post();
      rows.insert(key, ds.GetBookmark());
    }
    return true;
  } catch (const std::exception& e) {
    FLastError = FailedSqlText(e, sql);
    return false;
  }
}

void TDtMdOssidRslt::SetAddrParts(TClientDataSet& ds, const QString& suffix) {
  const int fmt = FAccHead.AddrFmtId;
  // Other address formats want no address parts, so nothing is looked up and the service is not
  // required.
  if (fmt != 1 && fmt != 2 && fmt != 4) return;
  if (!FDtMdAddr) throw Exception(QStringLiteral("Не задан сервис адресов"));
  // The parts depend on these fields alone: each distinct address is looked up once.
  static const char* const inputs[] = {"ADDR_ID",  "STRT_ID",      "PRS_ADDR",     "PRS_HS_NMB",   "PRS_HS_LIT",
                                       "PRS_CRPS_NMB", "PRS_CRPS_LIT", "PRS_STRN_NMB", "PRS_STRN_LIT", "PRS_KV"};
  // Format and suffix belong to the key, because they change the result for the same address. The
  // separator after each part prevents house 1 with flat 23 and house 12 with flat 3 from running
  // together.
  QString key = QString::number(fmt) + suffix;
  for (const char* in : inputs) key += KeyPart(OutField(ds, QLatin1String(in) + suffix)->AsVariant()) + QLatin1Char('\x1f');
  auto it = FAddrCache.find(key);
  if (it == FAddrCache.end()) it = FAddrCache.insert(key, AddrValues(ds, suffix, fmt));
  // Formats 1 and 2 give one text in a field per address kind. Format 4 gives five parts in fields
  // without a suffix, so the later of two calls overwrites the earlier one.
  if (fmt != 4) {
    ds.FieldByName(QStringLiteral("ADDR_DESCR") + suffix)->SetAsVariant(it->at(0));
    return;
  }
  static const char* const outputs[] = {"DISTR_NAME", "NASPN_NAME", "STRT_NAME", "HS_NMB", "KV_NMB"};
  for (int i = 0; i < 5; ++i) Set(ds, outputs[i], it->at(i));
}

// Returns one value for formats 1 and 2 and five for format 4, in the order of outputs in
// SetAddrParts. The texts are already cut to the widths of their fields.
QVariantList TDtMdOssidRslt::AddrValues(TClientDataSet& ds, const QString& suffix, int fmt) {
  auto field = [&](const char* name) { return ds.FieldByName(QLatin1String(name) + suffix); };
  if (fmt != 4) {
    QString text, err;
    if (!FDtMdAddr->GetPrsAddrText(&ds, suffix, text, fmt == 1, err)) throw Exception(err);
    return {text.isEmpty() ? QVariant() : QVariant(text.left(100))};
  }
  TAddrParts p;
  // An address with a code is unpacked from the classifier; one without is split from its free
  // text.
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
  // Compared without regard to case and outer blanks. The town "тюмень" gives the district
  // "Тюменский", to which " район" is added below, and the settlement "Тюмень".
  const auto town = towns.find(p.TownName.trimmed().toUpper());
  if (town != towns.end()) {
    p.DistrName = QString::fromUtf8(town->first);
    p.NaspnName = QString::fromUtf8(town->second);
  }
  // House, building and structure are joined with their letters and cut to six characters: house
  // 12 with letter А and building 3 gives "12А 3 ", and a structure number behind it is lost.
  return {(p.DistrName + QStringLiteral(" район")).left(20), p.NaspnName.left(20), p.StrtName.left(30),
          QStringLiteral("%1%2 %3%4 %5%6")
              .arg(field("PRS_HS_NMB")->AsString(), field("PRS_HS_LIT")->AsString(), field("PRS_CRPS_NMB")->AsString(),
                   field("PRS_CRPS_LIT")->AsString(), field("PRS_STRN_NMB")->AsString(),
                   field("PRS_STRN_LIT")->AsString())
              .left(6),
          field("PRS_KV")->AsString().left(6)};
}

bool TDtMdOssidRslt::CompleteOutputRows(TClientDataSet& ds, double& total) {
  // Lookups of its own for a single call: they start empty and read on first use.
  TBatchLookups lookups(this, FDtMdObj);
  return CompleteOutputRows(ds, total, lookups);
}

bool TDtMdOssidRslt::CompleteOutputRows(TClientDataSet& ds, double& total, TOssidOutputLookups& lookups) {
  FLastError.clear();
  FAddrCache.clear();
  total = 0;
  try {
    TCompleter completer(this, FDtMdObj, FAccHead, lookups);
    TField* sm = ds.FieldByName(QStringLiteral("USL_SM"));
    // No index may be set during the loop. CompleteRow fills the surname and the other sort
    // fields, and in a sorted dataset a posted row would move, so the walk could skip rows or meet
    // them twice.
    for (ds.First(); !ds.Eof(); ds.Next()) {
      ds.Edit();
      completer.CompleteRow(ds);
      ds.Post();
      // Read after completion, which may have replaced the amount by the price of the account
      // head. When a row fails, total holds the sum so far and is of use only together with a true
      // result.
      total += sm->AsFloat();
    }
    ds.SetIndexFieldNames(QStringLiteral("PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC;PRS_DT_BITH"));
    ds.First();
    return true;
  } catch (const std::exception& e) {
    // A failure inside CompleteRow leaves the row open for editing; it is put back so that the
    // dataset can be used or closed.
    if (ds.State() == dsEdit) ds.Cancel();
    FLastError = ExceptionMessage(e);
    return false;
  }
}

void TDtMdOssidRslt::PrefetchBlockLookups(TRecOMSLookups& lookups, bool layoutB) {
  // Starts the readings that the chosen block layout names for this output format. Without
  // parallel reads it does nothing.
  if (TParallelReads* reads = Reads(FReads, WorkThreads(cMaxReadThreads)))
    lookups.Prefetch(*reads, layoutB ? TRecFOMSPMH::Lookups(FAccHead.FmtOutId) : TRecOMS::Lookups(FAccHead.FmtOutId));
}

void TDtMdOssidRslt::BuildBlockRows(TClientDataSet& ds, TClientDataSet& rec, TRecOMSLookups* given, bool layoutB,
                                    const std::vector<size_t>& weights, const TBlockBuild& build) {
  TRecOMSLookups own(this);
  if (!given) PrefetchBlockLookups(own, layoutB);
  TRecOMSLookups& lookups = given ? *given : own;
  // Lookups passed in from outside, or fewer than two items, are handled in one piece on the
  // calling thread, with ds itself as the cursor and rec as the direct target. An exception then
  // passes straight through.
  if (given || weights.size() < 2) {
    build(lookups, ds, rec, 0, weights.size());
    return;
  }
  // Parts of about equal weight, a few per thread so that the threads stay
  // evenly busy; the first part that fails is the one reported.
  const int threads = WorkThreads(cMaxReadThreads);
  const size_t total = std::accumulate(weights.begin(), weights.end(), size_t(0));
  // Aims at about four parts per thread: a total weight of 1000 with 8 threads gives 1000 / 32 =
  // 31 per part. The minimum of 1 covers small totals.
  const size_t perPart = std::max<size_t>(1, total / size_t(4 * threads));
  std::vector<size_t> bounds{0};
  for (size_t i = 0, w = 0; i < weights.size(); ++i)
    if ((w += weights[i]) >= perPart || i + 1 == weights.size()) {
      bounds.push_back(i + 1);
      w = 0;
    }
  const size_t parts = bounds.size() - 1;
  // Made here: each thread reads through a cursor of its own, each part
  // writes into a table of its own.
  std::vector<std::unique_ptr<TClientDataSet>> cursors, tables;
  // As many cursors as threads can be busy. Each worker moves only its own, so the position in ds
  // is not disturbed.
  for (int t = 0; t < std::min<int>(threads, int(parts)); ++t) {
    cursors.push_back(std::make_unique<TClientDataSet>());
    cursors.back()->CloneCursor(ds);
  }
  // One table per part, not per thread: the parts end in an unforeseen order but have to be joined
  // in the order of the rows.
  for (size_t k = 0; k < parts; ++k) {
    tables.push_back(std::make_unique<TClientDataSet>());
    tables.back()->CreateDataSetLike(rec);
  }
  GlbVarGet(FDtMdObj);  // made once, before the threads read it
  std::vector<QString> failures(parts);
  // The lowest number of a failed part; parts itself means that none has failed.
  std::atomic<size_t> failed{parts};
  {
    TRecOMSLookups::TSharedUse shared(lookups);
    ForEachPart(parts, int(cursors.size()), [&](size_t k, int worker) {
      // Only parts behind the failed one are skipped. Earlier ones still run, as one of them may
      // fail too and would then be the one to report, as in a run from first to last.
      if (k > failed.load()) return;  // after a failure: not needed
      try {
        build(lookups, *cursors[size_t(worker)], *tables[k], bounds[k], bounds[k + 1]);
      } catch (const std::exception& e) {
        failures[k] = ExceptionMessage(e);
        // Lowers failed to k unless a smaller number is already there. When another thread changes
        // it in between, the exchange puts the current value into f and the condition is tested
        // again.
        for (size_t f = failed.load(); k < f && !failed.compare_exchange_weak(f, k);) {}
      }
    });
  }
  const size_t last = std::min(failed.load(), parts - 1);
  // On a failure the parts before it and what the failed part had written are still appended, as a
  // run in one piece would have left them; only then is the error thrown.
  for (size_t k = 0; k <= last; ++k) rec.AppendRowsOf(*tables[k]);
  if (failed.load() < parts) throw Exception(failures[failed.load()]);
}

bool TDtMdOssidRslt::FillBlockRowsRecOMS(TClientDataSet& ds, TClientDataSet& rec, TRecOMSLookups* lookups) {
  FLastError.clear();
  try {
    // The rows (by number) of each case number, in the order the numbers first occur.
    std::vector<std::pair<int, std::vector<int>>> cases;
    // From a case number to its place in cases. REC_NMB values of 7, 3 and 7 in rows 1 to 3 give
    // the case 7 with rows 1 and 3, then the case 3 with row 2.
    QHash<int, size_t> caseOf;
    TField* recNmb = ds.FieldByName(QStringLiteral("REC_NMB"));
    for (ds.First(); !ds.Eof(); ds.Next()) {
      const int nmb = recNmb->AsInteger();
      auto it = caseOf.find(nmb);
      if (it == caseOf.end()) {
        it = caseOf.insert(nmb, cases.size());
        cases.push_back({nmb, {}});
      }
      // Record numbers are remembered because the parts return to the rows through SetRecNo on
      // cursors of their own. The order of ds must not change until the blocks are built.
      cases[*it].second.push_back(ds.RecNo());
    }
    std::vector<size_t> weights;
    weights.reserve(cases.size());
    // The weight of a case is its number of rows, so one large case counts as much as many small
    // ones when the parts are cut.
    for (const auto& c : cases) weights.push_back(c.second.size());
    BuildBlockRows(ds, rec, lookups, false, weights,
                   [&](TRecOMSLookups& lk, TClientDataSet& src, TClientDataSet& out, size_t from, size_t to) {
      TField* parent = src.FieldByName(QStringLiteral("PRSCS_ID_PAR"));
      TRecFields cols;
      for (size_t c = from; c < to; ++c) {
        const auto& [nmb, rows] = cases[c];
        // A row of no parent course is read once for its Z row and its S row.
        std::vector<std::unique_ptr<TRecOMS>> read(rows.size());
        // nmb comes from a structured binding, which a lambda cannot capture directly in C++17;
        // the alias caseNmb makes it available.
        auto readRow = [&, &caseNmb = nmb](size_t i) {
          read[i] = std::make_unique<TRecOMS>(FDtMdObj, lk, &cols);
          if (!read[i]->Read(src, FAccHead, caseNmb)) throw Exception(read[i]->LastError());
        };
        // All Z rows of a case are written before its first S row, which takes two passes over its
        // rows. Rows with a parent course get no Z row and are not read until the second pass.
        for (size_t i = 0; i < rows.size(); ++i) {
          src.SetRecNo(rows[i]);
          if (!parent->IsNull()) continue;
          readRow(i);
          if (!read[i]->WriteBlockZ(out, FAccHead)) throw Exception(read[i]->LastError());
        }
        for (size_t i = 0; i < rows.size(); ++i) {
          if (read[i]) {
            // The builder was already used for the Z row, so it gets new generated identifiers
            // before it writes the S row.
            read[i]->RenewGeneratedIds();
          } else {
            src.SetRecNo(rows[i]);
            readRow(i);
          }
          if (!read[i]->WriteBlockS(out, FAccHead)) throw Exception(read[i]->LastError());
        }
      }
    });
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdOssidRslt::FillBlockRowsRecFOMSPMH(TClientDataSet& ds, TClientDataSet& rec, TRecOMSLookups* lookups) {
  FLastError.clear();
  try {
    // One builder serves all rows of a part.
    BuildBlockRows(ds, rec, lookups, true, std::vector<size_t>(size_t(ds.RecordCount()), 1),
                   [&](TRecOMSLookups& lk, TClientDataSet& src, TClientDataSet& out, size_t from, size_t to) {
      TRecFOMSPMH r(FDtMdObj, lk);
      TField* prsCd = src.FieldByName(QStringLiteral("PRS_CD"));
      for (size_t i = from; i < to; ++i) {
        // Record numbers count from 1 while the parts count from 0.
        src.SetRecNo(int(i) + 1);
        // The builder is reused for the next row, so what the previous one left in it has to go
        // first.
        r.Clear();
        if (!r.Read(src, FAccHead) || !r.Write(out, FAccHead))
          throw Exception(QStringLiteral("PrsId = %1, %2").arg(prsCd->AsInteger()).arg(r.LastError()));
      }
    });
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}
