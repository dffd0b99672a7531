// The reference schema: what the database made from the reference script
// holds (its own catalogue), and the few routines and triggers it carries.
#include "DbConnect.h"
#include "DbCreate.h"
#include "DbFixture.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBEvents.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "SchemaFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// Tables with the columns the program reads and writes in them.
const std::map<QString, QStringList>& ExpectedTables() {
  // Built on the first call and then shared by reference. A column listed here is checked for
  // presence only; widths, types and keys have their own tests below. The map iterates by table
  // name, so the first missing table reported is the first in the alphabet, not the first in this
  // list.
  static const std::map<QString, QStringList> tables = {
      {"GLBVAR", {"LPU_ID", "GLBV_CD", "GLBV_VALUE"}},
      {"LPU", {"LPU_ID", "LPU_CD", "LPU_NAME", "LPU_NAME_SH", "RGN_CD", "LPU_ENABLED", "LPU_DT_BEG", "LPU_DT_END",
               "LPU_INN", "LPU_KPP"}},
      {"LPULICENSE", {"LPU_ID", "LPULIC_DT_BEG", "LPULIC_DT_END", "LPULIC_DESCR"}},
      {"DOCNMB", {"LPU_ID", "DNMBTP_ID", "DNMB_YEAR", "DNMB_VAL_LAST", "DNMB_SQNTL"}},
      {"DOCNMBDEL", {"LPU_ID", "DNMBTP_ID", "DNMB_YEAR", "DNMBD_VAL", "DNMBD_DT"}},
      {"USGRANT", {"USER_ID", "USER_NAME", "USER_DESCR", "REESTR_ENABLED", "REPORT_ENABLED", "REFERENCE_ENABLED",
                   "ANONIM_ENABLED", "USGR_DT_BEG", "USGR_DT_END", "USER_INN", "LPU_REPRES_FTR",
                   "USGR_SURNAME", "USGR_NAME", "USGR_PATRONYMIC"}},
      {"USGRCRM", {"USER_ID", "CRM_PASSWORD"}},
      {"USGRLICENSE", {"USER_ID", "USGRLIC_DT_BEG", "USGRLIC_DT_END", "LPU_REPRES_HDR"}},
      {"CRMDEV", {"CRMD_ID", "CRMD_MODEL", "CRMD_PORT_NUMBER", "CRMD_BAUD_RATE", "CRMD_ACCESS_PASSWORD",
                  "CRMD_DEFAULT_PASSWORD", "CRMD_USE_ACCESS_PASSWORD", "CRMD_WRITE_LOG_FILE", "CRMD_MACHINE_NAME",
                  "CRMD_DEVICE_ENABLE_TIMEOUT", "CRMD_CONNECT_CHANNEL", "CRMD_ADMIN_PASSWORD",
                  "CRMD_SYSADM_PASSWORD"}},
      {"PERSON", {"PRS_CD", "PRS_DT_BITH", "PRS_SNILS", "PRS_ADDR_REG", "PRS_HS_KEY_REG", "PRS_KV_REG", "ADDR_ID_REG",
                  "ADDR_ID_PLC", "STRT_ID_REG", "STRT_ID_PLC", "PRS_ID_TFOMS", "PRS_PASP_SER", "PRS_PASP_NMB",
                  "REC_STATUS", "REC_DT_CHANGE", "PRS_ANONIM", "PRS_IMMATURE", "PRS_E_MAIL", "PRSPRVLG_ID", "PRSSCST_ID",
                  "PRSUCH_ID", "DSUN_CD_PATAL_ANATOM", "PRS_CAUSE_DEATH", "GRPZD_ID", "GRPZD_DT"}},
      {"DOCUMPERS", {"DCMPRS_ID", "DCMPRS_NAME", "DCMPRS_CD_FNS"}},
      {"RCCW", {"RCCW_CD", "RCCW_NAME_SH", "RCCW_NAME", "RCCW_CD_SMB_2", "RCCW_CD_SMB_3"}},
      {"MEDHLPTP", {"MDHLPTP_ID", "MDHLPTP_NAME", "MDHLPTP_DT_BEG", "MDHLPTP_DT_END"}},
      {"HOLIDAY", {"HLD_DT", "HLD_NOTES"}},
      {"CATEGAGE", {"CTGAGE_CD", "CTGAGE_NAME", "CTGAGE_MORE_EQ", "CTGAGE_LESS_EQ"}},
      {"USLGRP", {"USLGRP_CD", "USLGRP_NAME", "USLGRP_FIRST_LAST_ONE_DAY", "USLGRP_PRSCS_DT_SEL", "KFSR_CD"}},
      {"PERSHIST", {"PRSHIST_ID", "PRS_ID", "PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC", "PRS_SEX", "PRS_DT_UPDATE",
                    "USER_ID", "PRS_SURNAME_UP", "PRS_NAME_UP", "PRS_PATRONYMIC_UP"}},
      {"PERSINS", {"PRSINS_ID", "PRS_CD", "TPP_CD", "INSC_CD", "PLCYTP_ID", "PRSINS_POLICY_SER", "PRSINS_POLICY_NMB",
                   "PRSINS_DT_BEG", "PRSINS_DT_END", "PRSINS_UUID", "PRSINS_UUID_CH"}},
      {"PERSPRVLG", {"PRSPRVLG_ID", "PRS_CD", "PRVLG_ID", "DCM_ID", "PRSPRVLG_DD_PERIOD", "PRSPRVLG_SER",
                     "PRSPRVLG_NMB", "PRSPRVLG_DT_BEG", "PRSPRVLG_DT_END"}},
      {"PERSUCH", {"PRSUCH_ID", "PRS_CD", "UCH_CD", "PRSUCH_DT_BEG", "PRSUCH_DT_END", "PRSUCH_CAUSE_END"}},
      {"PERSINV", {"PRSINV_ID", "PRS_CD", "INV_ID", "PRSINV_DT_BEG", "PRSINV_DT_END"}},
      {"PERSLPU", {"PRSLPU_ID", "PRS_ID", "LPU_ID", "PRSLPU_DT_BEG", "PRSLPU_DT_END"}},
      {"PERSCRD", {"PRS_CD", "PODR_ID", "PRSCRD_NMB", "PRSCRD_SUFF_CD", "PRSCRD_NMB_EXT", "PRSCRD_DT_BEG",
                   "PRSCRD_IN_ARCHIVE", "USER_NAME"}},
      {"PERSSOCST", {"PRSSCST_ID", "PRS_CD"}},
      {"PERSPAR", {"PRS_CD", "PRS_CD_PAR", "FAMREL_ID", "PRSCS_ID_BITH"}},
      {"PERSACCOUNT", {"PRS_ID", "PRSACC_NMB", "PRSACC_DT", "PRSACC_SM_DB", "PRSACC_SM_CR", "CNTRCT_ID",
                       "CNTRCTANNX_ID", "PRSACC_DESCR"}},
      {"PERSINSWARR", {"PRSINSW_ID", "PRS_ID", "PRSINSW_NMB", "PRSINSW_NOTES", "PRSINSW_DT_BEG", "PRSINSW_DT_END",
                       "PRSINS_ID", "JOB_ID"}},
      {"BLOODTSTDATA", {"BLDTD_ID", "PRS_ID", "BLDTD_DT_INP", "LPU_ID_INP", "BLDTD_SRC_DESCR", "BLDTD_REC_NMB",
                        "BLDTD_DT_CNSLT", "DOCT_ID_CNSLT", "BLDTD_DT_OUT", "DOCT_ID_OUT", "BLDTD_DT_DGNS", "DSUN_CD_OUT",
                        "BLDTS_ID", "BLDTD_NOTES_OUT", "BLDTD_CAB_OUT", "BLDTD_CSC", "LPU_NAME_INP_OLD", "DOCT_CNSLT_OLD",
                        "KSK_OLD", "IFA_OLD", "MICROMETHOD_OLD", "RIF200_OLD", "RIFABS_OLD", "RPGA_OLD", "RW_OLD",
                        "AMBNUMBER", "LASTNAME_OLD", "NAME_OLD", "PATRONYMIC_OLD", "BIRTHDAY_OLD", "SEX_OLD",
                        "IS_SET_OLD", "ISD_SET_OLD"}},
      {"BLOODTSTMETHOD", {"BLDTM_ID", "BLDTD_ID", "CDLM_ID", "CDLR_ID", "BLDTM_DT", "BLDTM_NOTES"}},
      {"BLOODTSTDISPGRNT", {"BLDTDG_ID", "BLDTD_ID", "BLDTDG_DT", "LPU_ID"}},
      {"BLOODTSTSTATE", {"BLDTS_ID", "BLDTS_CD", "BLDTS_NAME"}},
      {"CDLMETHOD", {"CDLM_ID", "CDLM_NAME"}},
      {"CDLRESULT", {"CDLR_ID", "CDLM_ID", "CDLR_NAME"}},
      {"EXTRANOTIF", {"EXNTF_ID", "PRS_ID", "EXNTF_DT", "EXNTF_NMB", "DSUN_CD", "EXNTF_DT_DS", "LPU_ID_CONF",
                      "LPU_ID_FIND", "DTSRCINF_ID", "INFSPCF_ID", "MEDVWTP_ID", "INFPTH_ID", "PRSCTG_ID", "PRGNCYTM_ID",
                      "CTGJB_ID", "MDSPC_ID", "USLGRP_ID", "EXNTF_REINF", "EXNTF_KAOL", "EXNTF_LPU_OTHER_REQ"}},
      {"EXTRANOTIFLABSTD", {"EXNTF_ID", "LBSTD_ID"}},
      {"KLADR", {"ADDR_ID", "CODE", "NAME", "SOCR", "STATUS", "KLADR_ACTIVE", "KLADR_DESCR", "OKATO"}},
      {"STRT", {"STRT_ID", "CODE", "NAME", "SOCR", "STRT_ACTIVE"}},
      {"USL", {"USL_CD", "USL_NAME", "USL_NAME_SH", "USL_ID_PAR", "USL_CDE", "USLGRP_CD", "USL_AS_PRSSL",
               "USL_SRVCE_EVERY_DAY", "MDEXMDIR_ID", "USL_MDEXMDIR_COPY_CNT", "USL_PASP_ZDOR_VISIBLE", "PRFVIS_CD",
               "SPCOCCUR_ID", "USL_ENABLED", "USL_IN_OSSID", "USL_IN_PRSSL", "USL_EXCLUDE_DOUBLE", "USL_CD_PAY",
               "USL_ACCFI_NAME", "SIZE_ID_ADD", "USL_EXCLUDE_FOR_INOG", "USL_MDEXMDIR_HDR"}},
      {"USLPRICE", {"USLPR_ID", "USL_CD", "TPP_CD", "USLPR_DT", "USLPR_PRICE", "LPU_ID"}},
      {"OPERATION", {"OPER_ID", "OPER_CD", "OPER_NAME"}},
      {"JOB", {"JOB_ID", "JOB_CD", "JOB_NAME", "JOB_ID_PAR", "JOB_LEV", "JOB_CD_JOIN", "JOB_NAME_JOIN", "JOB_DT_BEG",
               "JOB_DT_END", "JOB_BUDGET", "JOB_BRANCH"}},
      {"INSCOMP", {"INSC_CD", "INSC_CDE", "INSC_NAME", "INSC_OKPO", "RGN_CD", "INSC_OGRN", "INSC_ADDR", "INSC_BANK",
                   "INSC_CDE_PRVLG", "INSC_DT_BEG", "INSC_DT_END", "INSC_ID_DLG"}},
      {"CATEGJOB", {"CTGJB_ID", "CTGJB_CD", "CTGJB_NAME", "CTGJB_ID_PAR", "CTGJB_CD_JOIN", "CTGJB_NAME_JOIN",
                    "CTGJB_LEV"}},
      {"REQUESTPODR", {"RQSTP_ID", "RQST_ID", "RQSTP_NAME"}},
      {"REQUEST", {"RQST_ID", "RQST_DT", "RQST_NMB", "RQST_DESCR", "JOB_ID", "RQST_JOB_NAME", "RQST_WMN_BEF_40_CNT",
                   "RQST_WMN_AFT_40_CNT", "RQST_DT_CALC", "RQST_READONLY", "RQST_SM_CNTRCT", "TPP_ID", "RQST_CF_CNTRCT",
                   "RQST_SM_ESTIM", "RQST_SM_CALC", "RQST_SEX_AGE_IN_ITM", "RQST_STAT_ID", "LPU_ID", "CNTRCTANNX_ID"}},
      {"REQUESTITMCNT", {"RQSTIC_ID", "RQSTI_ID", "RQSTIC_SEX", "RQSTIC_AGE_GE_40", "RQSTIC_CNT"}},
      {"REQUESTUSL", {"RQSTU_ID", "RQST_ID", "USL_ID", "RQSTU_CNT_NORM", "RQSTU_CNT_DISC", "RQSTU_DEL", "RQSTU_PRICE"}},
      {"PROFESS", {"PRFS_ID", "PRFS_CD", "PRFS_NAME"}},
      {"MEDEXMTP", {"VISGL_CD"}},
      {"PERSSLUCH", {"PRSSL_ID", "PRS_CD", "USL_CD", "PRSSL_DT_BEG", "PRSSL_DT_END", "PRSSL_DT_CREATE", "LPU_ID",
                     "PODR_ID", "TPP_CD", "USLTP_ID", "CNTRCTANNX_ID", "FCTHRMSET_ID", "WRKKNDSET_ID", "VISGL_ID",
                     "PRSSL_USL_PAY", "PRSSL_UUID", "RSLTSLPRF_ID", "CSFL_ID", "OSSIDHD_ID", "OSSIDHDITM_ID", "PLCVIS_ID",
                     "PRFS_ID", "PRSSL_SM_DESC", "PRSSL_SCHM_VALID", "PRSSL_RQST_CALC", "PRSSL_REHAB", "PRSSL_MOBILE"}},
      {"CAUSEFAIL", {"CSFL_ID", "CSFL_NAME"}},
      {"PERSSLUCHATTR", {"PRSSL_ID", "PRSSLATTR_ID"}},
      {"PERSSLDIR", {"PRSSLDIR_ID", "PRSSL_ID", "PRSDIR_ID", "NZN_ID", "MTHDGNSTD_ID", "MDSPC_ID", "PRFMD_ID", "PRFBD_ID",
                     "MDPRSSET_ID"}},
      {"LOGCHANGE", {"LGCH_TABLE_NAME", "LGCH_ACTION", "LGCH_KEY_ID", "PRS_ID", "LGCH_DT", "LGCH_USER_NAME"}},
      {"TMPLTDDRG", {"TMPLTDDRG_ID", "USL_CD", "MDSPC_ID", "MDEXM_ID"}},
      {"PERSSLUCHMDEXMTP", {"PRSSL_ID", "MDEXMTP_ID"}},
      {"PERSSLUCHSPCOCCUR", {"PRSSL_ID", "SPCOCCUR_ID"}},
      {"PERSSLUCHUSL", {"PRSSLU_ID", "PRSSL_ID", "USL_ID", "PRSSLU_USL_EXEC", "PRSSLU_USL_PAY", "PRSSLU_USL_SRCE",
                        "PRSSLU_PRICE"}},
      {"TMPLMEDEXM", {"TMPLMDEXM_ID", "MDEXMTP_ID", "USL_ID", "TMPLMDEXM_GRP_NMB", "TMPLMDEXM_REQ", "TMPLMDEXM_IN_OSSID"}},
      {"TMPLMEDEXMAGE", {"TMPLMDEXM_ID", "TMPLMDEXMAGE_SEX", "TMPLMDEXMAGE_AGE_SET", "TMPLMDEXMAGE_AGE_BEG",
                         "TMPLMDEXMAGE_AGE_END", "TMPLMDEXMAGE_AGE_STEP"}},
      {"PERSDISP", {"PRSDSP_ID", "PRS_CD", "VISDS_ID_BEG", "VISMD_ID_END", "DSPCS_CD"}},
      {"VISITMED", {"VISMD_CD", "PRS_CD", "PODR_ID", "LPU_ID", "VIS_DT", "VISMD_DT_NEXT", "MDPRSSET_ID", "VISGL_CD",
                    "PRSCRD_NMB", "GRPZD_ID", "RSLTOBR_ID", "ISHDZAB_ID", "PRFMD_ID", "MDHLPFRM_ID", "VISMD_REHAB",
                    "PRS_ID_PAR", "USLGRP_ID", "VISMD_WEIGHT", "PLCVIS_ID"}},
      {"VISITUSL", {"VISUSL_ID", "VISMD_CD", "VISUSL_ID_PAR", "VISUSL_QTTY", "VISUSL_UET_QTTY", "USL_CD", "VISUSL_CNT",
                    "VISUSL_QTY", "VISUSL_UET_CNT", "TPP_CD", "CNTRCTANNX_ID", "PRSSL_CLOSED", "VISUSL_EDIT_CLOSED",
                    "OSSIDACCTP_ID", "OSSIDHD_ID", "MDPRSSET_ID_DIR", "USL_IN_OTHER_LPU", "VISUSL_IN_OSSID", "PRSDIR_ID",
                    "OPER_ID", "PRSSL_ID", "PRSINSW_ID", "VISUSL_TOOTH_NMB", "VISUSL_BIOPSY", "MDEXM_ID", "PRFMD_ID"}},
      {"VISITDS", {"VISDS_ID", "VISUSL_ID", "DSUN_CD", "DSCH_CD", "DSTP_CD", "EPMR_ID"}},
      {"VISUSLSPCOCCUR", {"VISUSL_ID", "SPCOCCUR_ID"}},
      {"PERSCURS", {"PRSCS_CD", "PRS_CD", "PRSCS_DT_BEG", "PRSCS_DT_END", "CNTRCTANNX_ID", "USL_ID_DAY", "HSPGL_CD",
                    "PODR_ID", "PODR_ID_OUT", "OSSIDHD_ID", "MDTHRSCH_ID", "CFDFTR_VAL", "CFDFTR2_VAL", "RSINTRCS_ID",
                    "RSINTRCS_CF", "PRSCS_NPL", "PRSCS_NPL_CF", "PRSINSW_ID", "PRSCS_UUID", "OSSIDHDITM_ID"}},
      {"PERSCURSSPCOCCUR", {"PRSCS_ID", "SPCOCCUR_ID"}},
      {"OSSIDHDITM", {"OSSIDHDITM_ID", "OSSIDHD_ID", "LPU_ID", "TPP_CD", "OSSIDHDITM_DT_BEG", "OSSIDHDITM_DT_END",
                      "OSSIDHDITM_ID_PAR", "RGNTP_ID", "USLTP_ID", "PRGTP_ID", "OSSIDHDITM_LEV", "OSSIDHDITM_CLOSED",
                      "OSSIDHDITM_EDIT_CLOSED", "OSSIDHDITM_SM"}},
      {"OSSIDACCOUNT", {"OSSIDACC_ID", "OSSIDHDITM_ID", "CNTRCT_ID", "CNTRCTTP_ID", "INSC_CD", "ADDRFMT_ID", "ADDRTP_ID",
                        "OSSIDACC_REC_CNT", "OSSIDACCFTP_ID", "CUST_ID", "OSSIDACC_CUST_NAME", "OSSIDACC_CUST_ADDR",
                        "OSSIDACC_CUST_BANK", "OSSIDACC_NOTES", "OSSIDACC_SM"}},
      {"OSSIDACCOUNTFITM", {"OSSIDACC_ID", "OSSIDACCFI_N_REC"}},
      {"OSSID_SRCCHG", {"TX_ID", "TPP_CD", "ALL_TPP", "CHG_TM"}},
      {"OSSID_STAGING", {"SRC_TX", "STG_TM"}},
      {"REESTR", {"OSSIDHD_ID", "OSSIDHDITM_ID", "PRS_CD", "PRS_CD_PAR", "USL_ID", "USL_ID_OSSID", "DSUN_CD", "DSCH_CD",
                  "VIS_DT", "SPCOCCUR_CD_SET", "VISUSL_QTY", "DT_BEG", "DT_END", "TPP_CD", "INSC_CD", "RGN_CD",
                  "RGNTP_CD", "VISMD_CD", "MDPRSSET_ID", "PRSCS_CD", "PRSCS_ID_PAR", "PRSSL_ID", "PRSSL_CLOSED",
                  "SELR_CD", "MDHLPFRM_ID", "OSSIDACCTP_ID", "VISMD_CNT", "LPU_ID_DIR", "PRSCS_NMB", "PRSDIR_CD",
                  "PRSPRVLG_ID", "USLPR_PRICE", "PRSCS_PRICE", "PRSINS_ID", "CNTRCT_ID", "CNTRCTANNX_ID",
                  "MDPRSSET_ID_DIR", "RSLTOBR_ID", "ISHDZAB_ID", "PRFMD_ID", "CLCR_CD", "PRSCSOP_ID", "DSUN_CD_SET_SOP",
                  "DSUN_CD_SET_OSL", "VISGL_ID", "OSSID_SL_UUID", "OSSID_USL_UUID", "OSSID_REHAB", "OSSID_NPL",
                  "OSSID_PAY_CF", "OSSID_UET_CF", "OSSID_UET_QTTY", "VISUSL_ID", "PRSSLONC_ID", "PODR_ID",
                  "PRSCRD_NMB_EXT", "OSSID_CASE_ID", "PRSDSP_STATE", "MDHLPTP_ID", "CFDFTR_VAL", "PLCVIS_ID", "USL_SM",
                  "OSSIDTP_CD", "OSSIDACC_ID"}},
      {"CLINSTATGRPCOEFF", {"CSG_ID", "USL_ID", "CSGCF_DT_BEG", "CSGCF_DT_END", "CSGCF_VER_KSG", "CSGCF_KSG_PG",
                            "CSGCF_KOEF_Z", "CSGCF_BZTSZ", "CSGCF_KOEF_UP", "CSGCF_KOEF_D", "CSGCF_KOEF_U", "CSGCF_SL_K"}},
      {"MEDHLPTPVAR", {"MDHLPTPV_ID", "PODR_ID", "USLGRP_ID", "MDHLPTP_ID", "MDSPC_USE", "USL_USE"}},
      {"MEDHLPTPMDSPC", {"MDHLPTPV_ID", "MDSPC_ID"}},
      {"MEDHLPTPUSL", {"MDHLPTPV_ID", "USL_ID"}},
      {"PERSCURSOPER", {"PRSCSOP_ID", "CNTRCTANNX_ID", "USL_ID"}},
      {"DSERR", {"DSUN_CD", "MDSPC_ID"}},
      {"DSSMLR", {"DSUN_CD", "DSUN_CD_SMLR"}},
      {"DISPTPRSLT", {"DSPTP_ID", "RSLTSLDSP_ID", "DSPTPRSLT_DT_BEG", "DSPTPRSLT_DT_END"}},
      {"IMPLANT", {"IMPL_ID", "IMPL_CD", "IMPL_ID_PAR", "IMPL_NAME", "IMPL_ORDER", "IMPL_DT_BEG"}},
      {"SPCOCCURENCE", {"SPCOCCUR_ID", "USLTP_ID", "SPCOCCUR_CD", "SPCOCCUR_NAME", "SPCOCCUR_DT_BEG", "SPCOCCUR_DT_END",
                        "SPCOCCUR_REQ", "SPCOCCUR_ONCSUSP_END", "SPCOCCUR_PODUSH"}},
      {"PRVLG", {"PRVLG_ID", "PRVLG_CD", "PRVLG_NAME"}},
      {"PERSNAME", {"PRS_NAME", "PRS_SEX"}},
      {"FAMREL", {"FAMREL_ID", "FAMREL_NAME", "FAMREL_CD_HSPSH"}},
      {"MEDPERSSET", {"MDPRSSET_ID", "LPU_ID", "MDPRSSET_DESCR"}},
      {"CONTRACT", {"CNTRCT_ID", "CNTRCT_NMB", "CNTRCT_NMB_REG", "CNTRCT_DT_BEG", "CNTRCT_DT_END", "CNTRCT_DT_REG",
                    "CNTRCT_YEAR", "CNTRCTTP_ID", "JOB_ID", "INSC_ID", "PRS_ID", "LPU_ID_CUST", "LPU_ID",
                    "CNTRCT_ID_PAR", "PRS_ID_PAR", "CNTRCT_PAR_SURNAME", "CNTRCT_PAR_NAME", "CNTRCT_PAR_PATRONYMIC",
                    "CNTRCT_PAR_PASP_SER", "CNTRCT_PAR_PASP_NMB", "CNTRCT_PAR_PASP_DESCR", "CNTRCT_PAR_PASP_DT",
                    "CNTRCT_PAR_ADDR_DESCR", "CNTRCT_FAMREL_NAME", "DOCTSPC_ID", "PODR_ID", "PKND_ID", "TPP_ID",
                    "USLPRICETP_ID", "PRGUSL_ID", "CNTRCT_SM", "CNTRCT_SM_CR", "CNTRCT_SM_CR_ADD", "CNTRCT_SM_DB",
                    "CNTRCT_ENABLED", "CNTRCT_NOTE", "CNTRCT_POLICY_OMS_REQ", "CNTRCT_QTTY_REQ", "CNTRCT_IS_MED",
                    "CNTRCT_PASP_EXISTS", "USER_NAME"}},
      {"CONTRACTANNX", {"CNTRCTANNX_ID", "CNTRCT_ID", "CNTRCTANNX_NMB", "CNTRCTANNX_DT"}},
      {"CONTRACTITM", {"CNTRCTANNX_ID", "USL_ID", "CNTRCTITM_QTTY", "CNTRCTITM_PRICE", "MDPRSSET_ID",
                       "MDPRSSET_ID_DIR", "USL_CD_INSCMP", "PODR_ID", "PODR_ID_DIR"}},
      {"CONTRACTCRADD", {"CNTRCT_ID", "CNTRCTCRADD_DT", "USL_ID", "CNTRCTCRADD_PRICE", "CNTRCTCRADD_QTTY"}},
      {"DOCT", {"DOCT_ID", "DOCT_CD", "DOCT_SURNAME", "DOCT_NAME", "DOCT_PATRONYMIC", "DOCT_CD_PRVLG", "MEDCTG_ID",
                "DOCT_SNILS"}},
      {"DOCTUSLCF", {"DOCT_ID", "USL_ID", "DOCTUSLCF_DT", "DOCTUSLCF_SLRY", "DOCTUSLCF_PREM", "DOCTUSLCF_MDCM",
                     "DOCTUSLCF_DIR", "DOCTUSLCF_SLRY_ABS"}},
      {"TIMESEGM", {"TMSGM_ID", "TMTR_ID", "TMSGM_TM_BEG", "TMSGM_TM_END", "PODR_ID", "MDSPC_ID"}},
  };
  return tables;
}

// Text columns whose width the program relies on: at least this many characters.
struct TWidth {
  const char* Table;
  const char* Column;
  // A lower bound in characters, not bytes: a wider column passes. For Cyrillic text in UTF-8 the
  // byte length would be about twice as large and would hide a column that is too narrow.
  int Chars;
};
// Some of these columns, such as PERSUSL.PRS_SURNAME and PERSCURSOPERIMPL.PRSCSOPIMPL_NMB, are not
// in ExpectedTables, so this list is also what notices that they are gone.
const TWidth Widths[] = {
    {"GLBVAR", "GLBV_VALUE", 480},     {"USL", "USL_NAME_SH", 128},      {"USL", "USL_ACCFI_NAME", 480},
    {"USL", "USL_CD_PAY", 20},      {"OPERATION", "OPER_CD", 19},
    {"OPERATION", "OPER_NAME", 240},   {"PROFESS", "PRFS_CD", 6},        {"PROFESS", "PRFS_NAME", 128},
    {"JOB", "JOB_NAME", 240},
    {"JOB", "JOB_CD", 6},              {"PERSHIST", "PRS_SURNAME", 40},  {"PERSHIST", "PRS_NAME", 40},
    {"PERSHIST", "PRS_PATRONYMIC", 40}, {"USGRANT", "USER_NAME", 31},    {"LPU", "LPU_NAME", 240},
    {"MEDHLPTP", "MDHLPTP_NAME", 320}, {"RCCW", "RCCW_NAME", 128},       {"USLGRP", "KFSR_CD", 4},
    {"PERSCRD", "PRSCRD_NMB", 24},     {"PERSCRD", "PRSCRD_SUFF_CD", 5}, {"PERSUCH", "PRSUCH_CAUSE_END", 32},
    {"PERSON", "DSUN_CD_PATAL_ANATOM", 7}, {"PERSON", "PRS_CAUSE_DEATH", 128},
    {"INSCOMP", "INSC_CDE_PRVLG", 5},  {"INSCOMP", "INSC_ADDR", 320},   {"INSCOMP", "INSC_BANK", 400},
    {"CATEGJOB", "CTGJB_CD_JOIN", 32}, {"CATEGJOB", "CTGJB_NAME_JOIN", 240},
    {"PERSCURS", "PRSCS_HIST_NMB", 48}, {"PERSCURSOPERIMPL", "PRSCSOPIMPL_NMB", 128},
    {"PERSINSWARR", "PRSINSW_NMB", 32}, {"PERSINSWARR", "PRSINSW_NOTES", 80},
    {"EXTRANOTIF", "EXNTF_NMB", 5}, {"EXTRANOTIF", "DSUN_CD", 7},
    {"VISITMED", "PRSCRD_NMB", 24},
    {"BLOODTSTDATA", "BLDTD_SRC_DESCR", 40}, {"BLOODTSTDATA", "BLDTD_NOTES_OUT", 80},
    {"BLOODTSTDATA", "LPU_NAME_INP_OLD", 48}, {"BLOODTSTDATA", "IS_SET_OLD", 240},
    {"BLOODTSTDATA", "ISD_SET_OLD", 240},   {"BLOODTSTDATA", "LASTNAME_OLD", 40},
    {"BLOODTSTMETHOD", "BLDTM_NOTES", 40},  {"BLOODTSTSTATE", "BLDTS_NAME", 80},
    {"PERSUSL", "PRS_SURNAME", 40},      {"PERSUSL", "PRS_NAME", 40},  {"PERSUSL", "PRS_PATRONYMIC", 40},
    {"PERSUSL", "PRS_PHONE_HOME", 16},   {"PERSUSL", "PRS_PHONE_WORK", 16},
    {"OSSIDACCOUNT", "OSSIDACC_CUST_NAME", 320}, {"OSSIDACCOUNT", "OSSIDACC_CUST_ADDR", 320},
    {"OSSIDACCOUNT", "OSSIDACC_CUST_BANK", 400}, {"OSSIDACCOUNT", "OSSIDACC_NOTES", 320},
    {"CONTRACT", "CNTRCT_NMB_REG", 32}, {"CONTRACT", "CNTRCT_PAR_PASP_DESCR", 128},
    {"CONTRACT", "CNTRCT_PAR_ADDR_DESCR", 240}, {"CONTRACT", "CNTRCT_FAMREL_NAME", 16},
    {"CONTRACT", "CNTRCT_NOTE", 64}, {"CONTRACTITM", "USL_CD_INSCMP", 16},
};

// Checked by name only. That a key trigger really draws from its generator is shown by the tests
// that insert rows without a key.
const char* const ExpectedGenerators[] = {
    "GEN_PRS_CD",   "GEN_PRSHIST_ID", "GEN_PRSINS_ID", "GEN_PRSSCST_ID", "GEN_USER_ID",   "GEN_USL_ID",
    "GEN_USLOPER_ID", "GEN_USLPODR_ID", "GEN_OPER_ID", "GEN_VISMD_CD",   "GEN_VISUSL_ID", "GEN_VISDS_ID",
    "GEN_PRSCS_CD", "GEN_PRSSL_ID",   "GEN_PRSDIR_CD", "GEN_OSSIDHDITM_ID", "GEN_OSSIDACC_ID", "GEN_CRMD_ID",
    "GEN_PRSPRVLG_ID", "GEN_PRSUCH_ID", "GEN_PRSINV_ID", "GEN_PRSLPU_ID", "GEN_PODR_ID", "GEN_MDHLPTPV_ID",
    "GEN_TMPLMDEXM_ID", "GEN_PRSSLU_ID", "GEN_CSFL_ID",  "GEN_PRSSLDIR_ID", "GEN_PRSINSW_ID", "GEN_EXNTF_ID",
    "GEN_BLDTD_ID", "GEN_BLDTM_ID", "GEN_BLDTDG_ID", "GEN_BLDTS_ID", "GEN_CDLM_ID", "GEN_CDLR_ID",
    "GEN_RQST_ID",  "GEN_RQSTI_ID", "GEN_RQSTIC_ID", "GEN_RQSTU_ID", "GEN_TMPLTDDRG_ID",
    "GEN_CNTRCT_ID", "GEN_CNTRCTANNX_ID",
};

const char* const ExpectedRoles[] = {"RDB$ADMIN", "RL_ULVAS", "RL_DOCTR", "RL_REGST"};


TEST_F(SchemaTest, CatalogueHoldsTheExpectedTablesAndColumns) {
  // The system flag 0 leaves out the engine's own relations. The names are trimmed by SqlNames, as
  // the catalogue pads them with blanks and the lookup below is by exact text.
  const auto tables = Names("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0");
  for (const auto& [table, columns] : ExpectedTables()) {
    // A missing table ends the test, since its columns would only repeat the same failure; missing
    // columns of a table that exists are all reported in one run.
    ASSERT_TRUE(tables.count(table)) << table.toStdString();
    const auto have = Names(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1'")
                                .arg(table));
    for (const QString& c : columns) EXPECT_TRUE(have.count(c)) << (table + "." + c).toStdString();
  }
}

TEST_F(SchemaTest, TextColumnsAreWideEnough) {
  for (const TWidth& w : Widths) {
    // The width is a property of the domain in RDB$FIELDS, which the column reaches through its
    // field source; RDB$RELATION_FIELDS alone does not hold it.
    q.SetSQL("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF INNER JOIN RDB$FIELDS F "
             "ON (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) WHERE RF.RDB$RELATION_NAME = :T AND RF.RDB$FIELD_NAME = :C");
    q.ParamByName("T").SetAsString(w.Table);
    q.ParamByName("C").SetAsString(w.Column);
    q.ExecQuery();
    // No row means that the table or the column does not exist. That has to stop here, because the
    // next line would read a field of an empty result.
    ASSERT_FALSE(q.Eof()) << w.Table << "." << w.Column;
    EXPECT_GE(q.Fields(0).AsInteger(), w.Chars) << w.Table << "." << w.Column;
    // Closed on each round so that the same statement can be set and run again for the next
    // column.
    q.Close();
  }
}

TEST_F(SchemaTest, KeysAndReferencesAreNever16Bit) {
  // Field type 7 is SMALLINT; a key held in 16 bits overflows.
  const auto small = Names(
      "SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
      "INNER JOIN RDB$RELATIONS R ON (R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME) "
      "INNER JOIN RDB$FIELDS F ON (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) "
      "WHERE R.RDB$SYSTEM_FLAG = 0 AND F.RDB$FIELD_TYPE = 7 AND "
      "(RF.RDB$FIELD_NAME LIKE '%\\_ID' ESCAPE '\\' OR RF.RDB$FIELD_NAME LIKE '%\\_CD' ESCAPE '\\')");
  // The message reads the first element of the set. That is sound although the set is normally
  // empty, because gtest evaluates the streamed text only when the expectation has failed.
  EXPECT_TRUE(small.empty()) << small.begin()->toStdString();
}

TEST_F(SchemaTest, GeneratorsRolesAndGrants) {
  const auto gens = Names("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0");
  // The reverse is not checked: a generator or role beyond the lists passes.
  for (const char* g : ExpectedGenerators) EXPECT_TRUE(gens.count(g)) << g;
  const auto roles = Names("SELECT RDB$ROLE_NAME FROM RDB$ROLES");
  for (const char* r : ExpectedRoles) EXPECT_TRUE(roles.count(r)) << r;
  // The roles' rights on the tables: ProgramRoleRightsDiffer.
}

// The program roles hold exactly the rights of the grants matrix: a right
// taken away and a right given beyond it are each named.
TEST_F(SchemaTest, ProgramRoleRightsDiffer) {
  // The fresh database has to show no difference at all first; without that the four lines
  // expected below could not be put down to the four changes.
  EXPECT_EQ(ProgramRoleRightsDiffer(Db()), QStringList());
  // Two rights are taken away and two given, over a generator, a procedure and two tables, so both
  // kinds of line, "missing" and "held", are produced.
  ExecCommitted({"REVOKE USAGE ON GENERATOR GEN_VISMD_CD FROM RL_REGST",
                 "REVOKE EXECUTE ON PROCEDURE UPD_CONTRACT_SM FROM RL_REGST",
                 "GRANT UPDATE ON USGRANT TO RL_DOCTR", "GRANT SELECT ON USGRCRM TO RL_ULVAS"});
  // The expected lines are in alphabetical order and not in the order of the changes: both lines
  // of RL_REGST stand together, EXECUTE before USAGE. The list comparison needs that order as well
  // as the texts.
  EXPECT_EQ(ProgramRoleRightsDiffer(Db()), (QStringList{"RL_DOCTR: UPDATE ON TABLE USGRANT held",
                                                        "RL_REGST: EXECUTE ON PROCEDURE UPD_CONTRACT_SM missing",
                                                        "RL_REGST: USAGE ON GENERATOR GEN_VISMD_CD missing",
                                                        "RL_ULVAS: SELECT ON TABLE USGRCRM held"}));
}

// A clinic user of each program role draws keys: through a key trigger (a
// patient without a key) and as the program draws them itself.
TEST_F(SchemaTest, EveryProgramRoleDrawsKeys) {
  // A privileged connection would draw keys whatever the grants say, so each role gets a user of
  // its own and a connection that names the role.
  for (const QString role : {"RL_ULVAS", "RL_DOCTR", "RL_REGST"}) {
    const QString user = QStringLiteral("U_") + role;
    // Committed before the connection is opened, as the engine has to find the membership when the
    // new session asks for the role.
    ExecCommitted({QStringLiteral("GRANT %1 TO %2").arg(role, user)});
    const std::unique_ptr<TIBDatabase> db = OpenConnection(user, role);
    // The NULL key leaves the number to the trigger on PERSON, so this shows that the role may
    // insert the patient and that the draw inside the trigger works for it.
    EXPECT_NO_THROW(ExecCommittedOn(db.get(), {"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (NULL, '01.02.1990')"}))
        << qPrintable(role);
    // Here the session itself calls GEN_ID, with no trigger in between, so the role needs its own
    // right to the generator. RDB$DATABASE has a single row, which makes the query draw one
    // number.
    EXPECT_NO_THROW(ValueCommittedOn(db.get(), QStringLiteral("SELECT GEN_ID(GEN_VISMD_CD, 1) FROM RDB$DATABASE")))
        << qPrintable(role);
  }
  // One patient per role, counted from the fixture's own connection, so it also shows that the
  // three inserts were really committed.
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM PERSON")).toInt(), 3);
}

TEST_F(SchemaTest, KeysComeFromTheirGeneratorsWhenNotGiven) {
  tr.StartTransaction();
  Exec("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (NULL, '01.02.1990')");
  // The two callers mark a missing key differently, as 0 and as NULL, and the trigger has to take
  // both for "not given".
  Exec("INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME) VALUES (0, '000001', 'A')");   // the edit dialog sends 0
  Exec("INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME) VALUES (NULL, '000002', 'B')");  // the import sends NULL
  Exec("INSERT INTO PERSINS (PRSINS_ID, PRS_CD) VALUES (77, 1)");                  // a given key is kept
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSON WHERE PRS_CD > 0").toInt(), 1);
  // Two distinct positive keys show that neither the 0 nor the NULL was stored and that the rows
  // did not share a number.
  EXPECT_EQ(Value("SELECT COUNT(DISTINCT LPU_ID) FROM LPU WHERE LPU_ID > 0").toInt(), 2);
  EXPECT_EQ(Value("SELECT PRSINS_ID FROM PERSINS").toInt(), 77);
}

// Field types of the catalogue: 7 SMALLINT, 8 INTEGER, 12 DATE, 14 CHAR, 37 VARCHAR.
TEST_F(SchemaTest, PatientRecordColumnsHaveTheirTypes) {
  // The type number says nothing about length or scale. A column whose width matters belongs in
  // Widths as well.
  const struct {
    const char* Table;
    const char* Column;
    int Type;
  } cases[] = {
      {"PERSUCH", "PRS_CD", 8},        {"PERSUCH", "UCH_CD", 8},          {"PERSPRVLG", "PRSPRVLG_DD_PERIOD", 7},
      {"PERSCRD", "PRSCRD_NMB", 37},   {"PERSCRD", "PRSCRD_SUFF_CD", 37}, {"PERSINS", "PRSINS_UUID", 14},
      {"PERSON", "GRPZD_DT", 12},      {"JOB", "JOB_BUDGET", 7},          {"JOB", "JOB_BRANCH", 7},
      {"PERSINSWARR", "PRSINSW_ID", 8}, {"PERSACCOUNT", "PRSACC_NMB", 8},
      {"BLOODTSTDATA", "AMBNUMBER", 8}, {"BLOODTSTDATA", "BIRTHDAY_OLD", 12}, {"BLOODTSTDATA", "SEX_OLD", 14},
      {"BLOODTSTDATA", "IS_SET_OLD", 37}, {"BLOODTSTDATA", "BLDTD_CSC", 7},
  };
  // A type changed in the script fails here with the name of the column, before a statement of the
  // program meets a value it cannot read.
  for (const auto& c : cases)
    EXPECT_EQ(Value(QStringLiteral("SELECT F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS RF INNER JOIN RDB$FIELDS F "
                                   "ON (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) WHERE RF.RDB$RELATION_NAME = '%1' "
                                   "AND RF.RDB$FIELD_NAME = '%2'").arg(c.Table, c.Column)).toInt(), c.Type)
        << c.Table << "." << c.Column;
  // The policy's identifier: 16 bytes of the OCTETS character set (id 1).
  EXPECT_EQ(Value("SELECT F.RDB$CHARACTER_SET_ID || ':' || F.RDB$FIELD_LENGTH FROM RDB$RELATION_FIELDS RF "
                  "INNER JOIN RDB$FIELDS F ON (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) "
                  "WHERE RF.RDB$RELATION_NAME = 'PERSINS' AND RF.RDB$FIELD_NAME = 'PRSINS_UUID'").toString(),
            QStringLiteral("1:16"));
}

// The blood test register: its required columns, its methods and guarantees
// deleted with their record, a state or laboratory row in use kept.
TEST_F(SchemaTest, BloodTestRecordsOwnTheirDetailsAndKeepTheirReferences) {
  // The transaction is not committed. A statement that is refused is undone alone and the
  // transaction stays usable, which is why refusals and successful inserts can alternate in these
  // tests.
  tr.StartTransaction();
  // Each row leaves out one required column: the first the patient, the second the input date, the
  // third the code of the state.
  for (const char* bad : {"INSERT INTO BLOODTSTDATA (BLDTD_ID, BLDTD_DT_INP, BLDTD_CSC) VALUES (9, '01.03.2024', 0)",
                          "INSERT INTO BLOODTSTDATA (BLDTD_ID, PRS_ID, BLDTD_CSC) VALUES (9, 1, 0)",
                          "INSERT INTO BLOODTSTSTATE (BLDTS_ID, BLDTS_NAME) VALUES (9, 'Без кода')"})
    EXPECT_THROW(Exec(bad), std::exception) << bad;
  Exec("INSERT INTO BLOODTSTSTATE (BLDTS_ID, BLDTS_CD) VALUES (1, 'REIN')");
  Exec("INSERT INTO CDLMETHOD (CDLM_ID, CDLM_NAME) VALUES (1, 'ИФА')");
  Exec("INSERT INTO CDLRESULT (CDLR_ID, CDLM_ID, CDLR_NAME) VALUES (1, 1, 'Положительный')");
  // BLDTD_CSC is left out on purpose; the next check expects the column's default 0 in its place.
  Exec("INSERT INTO BLOODTSTDATA (BLDTD_ID, PRS_ID, BLDTD_DT_INP, BLDTS_ID) VALUES (1, 1, '01.03.2024', 1)");
  EXPECT_EQ(Value("SELECT BLDTD_CSC FROM BLOODTSTDATA").toInt(), 0);
  // The method row and the guarantee row both hang on record 1. The method row also uses the
  // laboratory method and its result, which is what protects those two from the deletes below.
  Exec("INSERT INTO BLOODTSTMETHOD (BLDTM_ID, BLDTD_ID, CDLM_ID, CDLR_ID) VALUES (1, 1, 1, 1)");
  Exec("INSERT INTO BLOODTSTDISPGRNT (BLDTDG_ID, BLDTD_ID, BLDTDG_DT) VALUES (1, 1, '02.03.2024')");
  // Each book still has its row in use: the state by the record, the result and the method by the
  // record's method row. The references refuse the delete instead of clearing the column.
  for (const char* used : {"DELETE FROM BLOODTSTSTATE", "DELETE FROM CDLRESULT", "DELETE FROM CDLMETHOD"})
    EXPECT_THROW(Exec(used), std::exception) << used;
  // The record takes its details along. Both counts are added up, so a 0 means that neither table
  // kept a row.
  Exec("DELETE FROM BLOODTSTDATA");
  EXPECT_EQ(Value("SELECT (SELECT COUNT(*) FROM BLOODTSTMETHOD) + (SELECT COUNT(*) FROM BLOODTSTDISPGRNT) "
                  "FROM RDB$DATABASE").toInt(), 0);
  // The same statement was refused while the record existed. It succeeds now, which shows that the
  // use and not the table itself was the obstacle.
  Exec("DELETE FROM BLOODTSTSTATE");
}

TEST_F(SchemaTest, PoliciesTakeAUuidAndDisabilitiesAKey) {
  tr.StartTransaction();
  // No key and no identifier are given, so both have to come from the database.
  Exec("INSERT INTO PERSINS (PRS_CD, TPP_CD) VALUES (1, 1)");
  Exec("INSERT INTO PERSINS (PRS_CD, TPP_CD, PRSINS_UUID) VALUES (1, 2, CHAR_TO_UUID('0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9'))");
  // Two different values of 16 bytes: the given one, and one made for the first policy. A missing
  // identifier would drop out of the count, as COUNT DISTINCT skips NULL and the length test does
  // too.
  EXPECT_EQ(Value("SELECT COUNT(DISTINCT PRSINS_UUID) FROM PERSINS WHERE OCTET_LENGTH(PRSINS_UUID) = 16").toInt(), 2);
  // A given identifier is kept; its text is 36 upper-case characters.
  EXPECT_EQ(Value("SELECT UUID_TO_CHAR(PRSINS_UUID) FROM PERSINS WHERE TPP_CD = 2").toString(),
            QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"));
  // The two disabilities of one patient are inserted without a key; the count below finds two
  // keys, so they did not share one.
  Exec("INSERT INTO PERSINV (PRS_CD, INV_ID, PRSINV_DT_BEG) VALUES (1, 2, '01.02.2020')");
  Exec("INSERT INTO PERSINV (PRS_CD, INV_ID, PRSINV_DT_BEG) VALUES (1, 3, '01.02.2021')");
  EXPECT_EQ(Value("SELECT COUNT(DISTINCT PRSINV_ID) FROM PERSINV").toInt(), 2);
  // Both numbers lie above 32767, the largest SMALLINT. A 16-bit column would refuse them here,
  // while the small numbers used elsewhere would still fit.
  Exec("INSERT INTO PERSUCH (PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (123456, 70000, '01.02.2020')");
  EXPECT_EQ(Value("SELECT UCH_CD FROM PERSUCH WHERE PRS_CD = 123456").toInt(), 70000);
}

// The case's exchange id is made by the database; the template and case
// detail tables refuse a second row for their key, which the posts of the
// template import and the case rely on.
TEST_F(SchemaTest, CasesTakeAUuidAndCaseDetailsAreKeyed) {
  tr.StartTransaction();
  // Type, character set and length in one text: 14 is CHAR, 1 is OCTETS, 16 the bytes of a UUID.
  EXPECT_EQ(Value("SELECT F.RDB$FIELD_TYPE || ':' || F.RDB$CHARACTER_SET_ID || ':' || F.RDB$FIELD_LENGTH "
                  "FROM RDB$RELATION_FIELDS RF INNER JOIN RDB$FIELDS F ON (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) "
                  "WHERE RF.RDB$RELATION_NAME = 'PERSSLUCH' AND RF.RDB$FIELD_NAME = 'PRSSL_UUID'").toString(),
            QStringLiteral("14:1:16"));
  Exec("INSERT INTO PERSSLUCH (PRS_CD) VALUES (1)");
  Exec("INSERT INTO PERSSLUCH (PRS_CD, PRSSL_UUID) VALUES (2, CHAR_TO_UUID('0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9'))");
  // As for the policies, the case inserted without an identifier has to have one, and it has to
  // differ from the given one.
  EXPECT_EQ(Value("SELECT COUNT(DISTINCT PRSSL_UUID) FROM PERSSLUCH WHERE OCTET_LENGTH(PRSSL_UUID) = 16").toInt(), 2);
  // Read back as text to show that a given identifier is neither replaced nor changed in its byte
  // order.
  EXPECT_EQ(Value("SELECT UUID_TO_CHAR(PRSSL_UUID) FROM PERSSLUCH WHERE PRS_CD = 2").toString(),
            QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"));
  // Template rows name their kind, age rows their template row.
  Exec("INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (3, 'Первичный')");
  Exec("INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (4, 'Периодический')");
  // Template row 5 of kind 4 gets a fixed key, because the age rows and the cascade checks below
  // refer to it by number.
  Exec("INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID) VALUES (5, 4, 8)");
  // Every statement is accepted once and refused the second time. The template row does not give
  // its own key, so what repeats there is the pair of kind 3 and service 7.
  const char* const twice[] = {
      "INSERT INTO TMPLMEDEXM (MDEXMTP_ID, USL_ID) VALUES (3, 7)",
      "INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX) VALUES (5, 'М')",
      "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (1, 3)",
      "INSERT INTO PERSSLUCHSPCOCCUR (PRSSL_ID, SPCOCCUR_ID) VALUES (1, 4)",
      "INSERT INTO PERSSLWORKENVEXCL (PRSSL_ID, WRKENV_ID) VALUES (1, 9)",
      "INSERT INTO WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES (1, 9)",
  };
  for (const char* sql : twice) {
    Exec(QString::fromUtf8(sql));
    // Any exception counts as the refusal. Since the identical text has just succeeded, a misspelt
    // column or a missing owner cannot be the reason.
    EXPECT_ANY_THROW(Exec(QString::fromUtf8(sql))) << sql;
  }
  // The other sex, kind or case is another row.
  Exec("INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX) VALUES (5, 'Ж')");
  // Kind 4 now has two template rows, for the services 8 and 7, and template row 5 has two age
  // rows, one for each sex.
  Exec("INSERT INTO TMPLMEDEXM (MDEXMTP_ID, USL_ID) VALUES (4, 7)");
  Exec("INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (2, 3)");
  // A kind's template and its age rows go with the kind and follow its code;
  // neither names a missing owner.
  EXPECT_ANY_THROW(Exec("INSERT INTO TMPLMEDEXM (MDEXMTP_ID, USL_ID) VALUES (99, 7)"));
  EXPECT_ANY_THROW(Exec("INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX) VALUES (99, 'М')"));
  // The new code of the kind has to reach its rows by itself. Both rows of the former kind 4 are
  // then found under 6.
  Exec("UPDATE MEDEXMTP SET MDEXMTP_ID = 6 WHERE MDEXMTP_ID = 4");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM TMPLMEDEXM WHERE MDEXMTP_ID = 6").toInt(), 2);
  Exec("DELETE FROM MEDEXMTP WHERE MDEXMTP_ID = 6");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM TMPLMEDEXM WHERE MDEXMTP_ID = 6").toInt(), 0);
  // The age rows point to the template row and not to the kind, so their removal takes two steps:
  // the kind deletes its template rows, and these delete their age rows.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM TMPLMEDEXMAGE WHERE TMPLMDEXM_ID = 5").toInt(), 0);
  // Environment 9 is already excluded for case 1. The same one for case 2 is accepted, as the key
  // is the pair.
  Exec("INSERT INTO PERSSLWORKENVEXCL (PRSSL_ID, WRKENV_ID) VALUES (2, 9)");
  // A request item names its profession.
  Exec("INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID, PRFS_ID) VALUES (1, 1, 7)");
}

// A new case's flags are 0; refusal reasons and case referrals take their
// keys; the case routines give one row per key with what the case editor reads.
// A course and its operations get their exchange identifiers from the
// database; the detail tables of a course refuse a second row of one key;
// the course's diagnoses and special cases come as the registry reads them.
TEST_F(SchemaTest, CoursesTakeUuidsKeyTheirDetailsAndAnswerTheirRoutines) {
  tr.StartTransaction();
  // Table and column are written as one text and split at the dot, so the failure message can
  // print the name as it stands.
  for (const char* column : {"PERSCURS.PRSCS_UUID", "PERSCURSOPER.PRSCSOP_UUID"}) {
    const QStringList parts = QString::fromLatin1(column).split('.');
    EXPECT_EQ(Value(QStringLiteral("SELECT F.RDB$FIELD_TYPE || ':' || F.RDB$CHARACTER_SET_ID || ':' || F.RDB$FIELD_LENGTH "
                                   "FROM RDB$RELATION_FIELDS RF INNER JOIN RDB$FIELDS F ON (F.RDB$FIELD_NAME = "
                                   "RF.RDB$FIELD_SOURCE) WHERE RF.RDB$RELATION_NAME = '%1' AND RF.RDB$FIELD_NAME = '%2'")
                        .arg(parts[0], parts[1]))
                  .toString(),
              QStringLiteral("14:1:16"))
        << column;
  }
  Exec("INSERT INTO PERSCURS (PRS_CD) VALUES (6)");  // course 1, its key from the generator
  // Courses 2 and 3 get explicit keys. The generator has given 1 to the course before them, so the
  // three do not collide.
  Exec("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_UUID) VALUES (2, 5, CHAR_TO_UUID('0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9'))");
  Exec("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD) VALUES (3, 5)");
  // Three different values: one given, two made by the database.
  EXPECT_EQ(Value("SELECT COUNT(DISTINCT PRSCS_UUID) FROM PERSCURS WHERE OCTET_LENGTH(PRSCS_UUID) = 16").toInt(), 3);
  EXPECT_EQ(Value("SELECT UUID_TO_CHAR(PRSCS_UUID) FROM PERSCURS WHERE PRSCS_CD = 2").toString(),
            QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"));
  // Two operations of the same course, identical in what is given. They have to differ in the
  // identifier, and each has to have a positive key.
  Exec("INSERT INTO PERSCURSOPER (PRSCS_ID) VALUES (1)");
  Exec("INSERT INTO PERSCURSOPER (PRSCS_ID) VALUES (1)");
  EXPECT_EQ(Value("SELECT COUNT(DISTINCT PRSCSOP_UUID) FROM PERSCURSOPER WHERE PRSCSOP_ID > 0").toInt(), 2);
  for (const char* sql : {"INSERT INTO PERSCURSDT (PRSCS_ID, PRSCSDT_DT) VALUES (1, '10.03.2024')",
                          "INSERT INTO PERSCURSCFDFTR2 (PRSCS_ID, CFDFTR2_ID) VALUES (1, 3)",
                          "INSERT INTO PERSCURSCFDFTR (PRSCS_ID, CFDFTR_ID) VALUES (1, 2)",
                          "INSERT INTO PERSCURSOPERIMPL (PRSCSOP_ID, IMPL_ID, PRSCSOPIMPL_DT, PRSCSOPIMPL_NMB) "
                          "VALUES (9, 70, '10.03.2024', 'SN-1')"}) {
    // The first run has to succeed, since an exception thrown here fails the test; the second is
    // the duplicate that the key refuses.
    Exec(sql);
    EXPECT_THROW(Exec(sql), std::exception) << sql;
  }
  // A day row without its day is refused, so the day is required and not merely part of the key.
  EXPECT_THROW(Exec("INSERT INTO PERSCURSDT (PRSCS_ID) VALUES (1)"), std::exception);
  // Discharge diagnoses of course 1; course 2 has admission diagnoses only.
  for (const char* sql : {"INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (1, 'J069', 1)",
                          "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (1, 'I10', 2)",
                          "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (1, 'E119', 2)",
                          "INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (1, 'J00', 1)",
                          "INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (2, 'K35', 1)",
                          "INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (2, 'K37', 2)",
                          "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME) VALUES (4, '7', 'Второй')",
                          "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME) VALUES (5, '12', 'Первый')",
                          "INSERT INTO PERSCURSSPCOCCUR (PRSCS_ID, SPCOCCUR_ID) VALUES (1, 4)",
                          "INSERT INTO PERSCURSSPCOCCUR (PRSCS_ID, SPCOCCUR_ID) VALUES (1, 5)"})
    Exec(sql);
  // Flag 1 asks for discharge diagnoses only: course 2 has none and gives an empty text. Flag 0
  // falls back to the admission diagnoses, K35 and K37 for course 2. The fallback is for a course
  // without discharge diagnoses: course 1 with flag 0 gives J069 and not its admission code J00.
  const struct {
    // Type picks by DSTP_ID: for course 1, type 1 gives J069 and type 2 the two others.
    int Course, Flag, Type;
    // The codes joined by commas, in the order the procedure returns them: E119 stands before I10
    // although I10 was inserted first.
    const char* Codes;
  } cases[] = {
      {1, 1, 1, "J069"}, {1, 1, 2, "E119,I10"}, {1, 0, 1, "J069"}, {2, 1, 1, ""}, {2, 0, 1, "K35"}, {2, 0, 2, "K37"},
  };
  // LIST over no rows is NULL, which COALESCE turns into the empty text expected for course 2 with
  // flag 1. The filter on PRSCS_ID_OUT makes the rows carry the key they were asked for.
  for (const auto& c : cases)
    EXPECT_EQ(Value(QStringLiteral("SELECT COALESCE(LIST(DSUN_CD, ','), '') FROM (SELECT DSUN_CD FROM "
                                   "GET_PRSCS_DGNS(%1, %2, %3) WHERE PRSCS_ID_OUT = %1)")
                        .arg(c.Course)
                        .arg(c.Flag)
                        .arg(c.Type))
                  .toString(),
              QString::fromLatin1(c.Codes))
        << c.Course << "/" << c.Flag << "/" << c.Type;
  // The codes are ordered as text, so '12' stands before '7', and the names follow the order of
  // the codes: the set begins with the row inserted second.
  EXPECT_EQ(Value("SELECT SPCOCCUR_CD_SET || ' | ' || SPCOCCUR_NAME_SET FROM GET_PRSCSSPCOCCUR_CD_SET(1)").toString(),
            QStringLiteral("12, 7 | Первый, Второй"));
  // Course 2 has no special cases; the set is NULL and not an empty text.
  EXPECT_TRUE(Value("SELECT SPCOCCUR_CD_SET FROM GET_PRSCSSPCOCCUR_CD_SET(2)").isNull());
}

TEST_F(SchemaTest, CaseRoutinesAnswerTheirContracts) {
  // The cases below expect exact numbers, so most rows get fixed keys. The refusal reason and the
  // referral leave theirs out and are expected under 1, the first number of a fresh generator.
  // Case 1 carries its own payment type and annex, two services and the special cases; case 2 has
  // nothing but a request, so it shows what a routine answers when there is little or no data.
  tr.StartTransaction();
  for (const char* sql : {
           "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
           "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (3, 'ДМС')",
           "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, USLPRICETP_ID) "
           "VALUES (30, 15, '01.01.2024', '31.12.2024', 2)",
           "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (20, 30, 2)",
           "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (21, 30, 3)",
           "INSERT INTO REQUEST (RQST_ID, TPP_ID, CNTRCTANNX_ID) VALUES (10, 3, 20)",
           // case 1 pays itself; case 2 is paid through its request
           "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, TPP_CD, CNTRCTANNX_ID) VALUES (1, 5, 1, 21)",
           "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, RQST_ID) VALUES (2, 6, 10)",
           "INSERT INTO VISITMED (VISMD_CD, VIS_DT, RSLTOBR_ID, ISHDZAB_ID, PRFMD_ID, PRS_ID_PAR, MDHLPFRM_ID) "
           "VALUES (40, '10.03.2024', 301, 302, 97, 8, 3)",
           "INSERT INTO VISITMED (VISMD_CD, VIS_DT, RSLTOBR_ID, GRPZD_ID) VALUES (41, '12.03.2024', 999, 4)",
           "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, USL_CD, VISUSL_CNT, VISUSL_QTY, VISUSL_UET_CNT, "
           "VISUSL_UET_QTTY, PRSSL_CLOSED) VALUES (50, 40, 1, 100, 2, 1.5, 1, 0.25, 1)",
           "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, USL_CD, VISUSL_CNT, VISUSL_QTY, VISUSL_UET_CNT, "
           "VISUSL_UET_QTTY, PRSSL_CLOSED) VALUES (51, 41, 1, 101, 1, 2, 2, 1.5, 0)",
           // assigned scheme services 100, 101, 102 (two performed); 103 not assigned
           "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC) VALUES (1, 1, 100, 1)",
           "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC) VALUES (2, 1, 101, 1)",
           "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC) VALUES (3, 1, 102, 1)",
           "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC) VALUES (4, 1, 103, 0)",
           "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME) VALUES (4, '7', 'Второй')",
           "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME) VALUES (5, '12', 'Первый')",
           "INSERT INTO PERSSLUCHSPCOCCUR (PRSSL_ID, SPCOCCUR_ID) VALUES (1, 4)",
           "INSERT INTO PERSSLUCHSPCOCCUR (PRSSL_ID, SPCOCCUR_ID) VALUES (1, 5)",
           "INSERT INTO VISUSLSPCOCCUR (VISUSL_ID, SPCOCCUR_ID) VALUES (50, 4)",
           "INSERT INTO VISUSLSPCOCCUR (VISUSL_ID, SPCOCCUR_ID) VALUES (50, 5)",
           "INSERT INTO WORKENV (WRKENV_ID, WRKENV_CD_JOIN, WRKENV_NAME) VALUES (61, '2.3', 'Пыль')",
           "INSERT INTO WORKENV (WRKENV_ID, WRKENV_CD_JOIN, WRKENV_NAME) VALUES (60, '1.1', 'Шум')",
           "INSERT INTO WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES (70, 61)",
           "INSERT INTO WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES (70, 60)",
           "INSERT INTO CAUSEFAIL (CSFL_NAME) VALUES ('Отказ')",
           "INSERT INTO PERSSLDIR (PRSSL_ID, NZN_ID, MDSPC_ID) VALUES (1, 2, 3)",
           "INSERT INTO PERSSLUCHATTR (PRSSL_ID, PRSSLATTR_ID) VALUES (1, 2)",
           "INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRSPRVLG_DD_PERIOD, PRSPRVLG_DT_BEG) VALUES (1, 5, 3, '01.01.2024')",
           "INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRSPRVLG_DD_PERIOD, PRSPRVLG_DT_BEG, PRSPRVLG_DT_END) "
           "VALUES (2, 5, 1, '01.01.2020', '31.12.2023')",
           "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (9, 76, 'Хирургия')",
           "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (8, 27, 'Терапия')",
           "INSERT INTO USLMEDSPEC (USL_ID, MDSPC_ID) VALUES (100, 9)",
           "INSERT INTO USLMEDSPEC (USL_ID, MDSPC_ID) VALUES (100, 8)",
           "INSERT INTO USL (USL_CD, USL_LEV) VALUES (200, 0)",
           "INSERT INTO USL (USL_CD, USL_ID_PAR, USL_LEV) VALUES (201, 200, 1)",
           "INSERT INTO USL (USL_CD, USL_ID_PAR, USL_LEV) VALUES (202, 201, 2)",
           "EXECUTE PROCEDURE UPD_LOG_CHANGE ('PERSSLUCH', 'I', 1, 5)"})
    Exec(QString::fromUtf8(sql));
  // Some expected rows need a little arithmetic. The quantity of case 1 is 2 * 1.5 + 1 * 2 = 5.00,
  // and its UET quantity 1 * 0.25 + 2 * 1.5 = 3.25. The scheme count is 3, as service 103 is not
  // assigned, and the executed count 2, as service 102 has no visit service. The closed data come
  // from visit 40 with 301: visit 41 holds 999, but its service is not marked closed.
  const struct {
    // Everything after the word SELECT. Joining the columns makes the result NULL as soon as one
    // of them is NULL, so a value that may be missing is wrapped in COALESCE with a visible
    // substitute. The key column ending in _OUT is included for keys without data, which shows
    // that the routine still gives a row that a query can join to.
    const char* Select;
    // The order inside a set is part of the contract: '12' comes before '7' as text, factor 1.1
    // before 2.3 although it was inserted later, and speciality 27 before 76. For the privileges
    // the date decides: in March 2024 the open one with period 3 applies, in March 2023 the
    // expired one with period 1.
    const char* Row;
  } cases[] = {
      {"PRSSL_SCHM_VALID || PRSSL_RQST_CALC || PRSSL_USL_PAY || PRSSL_REHAB || PRSSL_MOBILE FROM PERSSLUCH WHERE PRSSL_ID = 2",
       "00000"},
      {"PRSSL_ID_OUT || '|' || TPP_ID || '|' || TPP_NAME FROM GET_PRSSL_TPPAY(1)", "1|1|ОМС"},
      {"PRSSL_ID_OUT || '|' || TPP_ID || '|' || TPP_NAME FROM GET_PRSSL_TPPAY(2)", "2|3|ДМС"},
      {"CNTRCTANNX_ID || '|' || CNTRCT_NMB || '|' || CNTRCT_DT_BEG || '|' || CNTRCT_DT_END || '|' || USLPRICETP_ID || '|' || "
       "CNTRCTANNX_NMB FROM GET_PRSSL_CNTRCT(1)",
       "21|15|2024-01-01|2024-12-31|2|3"},
      {"PRSSL_ID_OUT || '|' || CNTRCTANNX_ID || '|' || CNTRCTANNX_NMB FROM GET_PRSSL_CNTRCT(2)", "2|20|2"},
      {"PRSSL_QTTY || '|' || PRSSL_UET_QTTY FROM GET_PRSSL_QTTY(1)", "5.00|3.25"},
      {"PRSSL_ID_OUT || '|' || PRSSL_QTTY || '|' || PRSSL_UET_QTTY FROM GET_PRSSL_QTTY(2)", "2|0.00|0.00"},
      {"MDEXM_SCHM_CNT || '|' || MDEXM_EXEC_CNT FROM GET_MDEXM_EXEC(1)", "3|2"},
      {"PRSSL_ID_OUT || '|' || MDEXM_SCHM_CNT || '|' || MDEXM_EXEC_CNT FROM GET_MDEXM_EXEC(2)", "2|0|0"},
      {"SPCOCCUR_CD_SET || '|' || SPCOCCUR_NAME_SET FROM GET_PRSSLSPCOCCUR_CD_SET(1)", "12, 7|Первый, Второй"},
      {"PRSSL_ID_OUT || '|' || COALESCE(SPCOCCUR_CD_SET, '-') FROM GET_PRSSLSPCOCCUR_CD_SET(2)", "2|-"},
      {"VISUSL_ID_OUT || '|' || SPCOCCUR_CD_SET || '|' || SPCOCCUR_NAME_SET FROM GET_VISUSLSPCOCCUR_CD_SET(50)",
       "50|12, 7|Первый, Второй"},
      {"VISUSL_ID_OUT || '|' || COALESCE(SPCOCCUR_CD_SET, '-') FROM GET_VISUSLSPCOCCUR_CD_SET(51)", "51|-"},
      {"WRKENVSET_ID_OUT || '|' || WRKENVSET_CD || '|' || WRKENVSET_DESCR FROM GET_WORKENVSET_DESCR(70)",
       "70|1.1, 2.3|1.1 Шум; 2.3 Пыль"},
      {"RSLTOBR_ID || '|' || ISHDZAB_ID || '|' || PRFMD_ID || '|' || PRS_ID_PAR || '|' || MDHLPFRM_ID FROM GET_DATA_USL_CLOSED(1)",
       "301|302|97|8|3"},
      {"PRSSL_ID_OUT || '|' || COALESCE(RSLTOBR_ID, -1) FROM GET_DATA_USL_CLOSED(2)", "2|-1"},
      {"VISMD_ID_OUT || '|' || GRPZD_ID FROM GET_GRPZD(41)", "41|4"},
      {"VISMD_ID_OUT || '|' || COALESCE(GRPZD_ID, -1) FROM GET_GRPZD(40)", "40|-1"},
      {"PRS_ID_OUT || '|' || PRSPRVLG_DD_PERIOD FROM GET_PRSPRVLG_ID(5, '15.03.2024')", "5|3"},
      {"PRSPRVLG_DD_PERIOD FROM GET_PRSPRVLG_ID(5, '15.03.2023')", "1"},
      {"PRS_ID_OUT || '|' || COALESCE(PRSPRVLG_DD_PERIOD, -1) FROM GET_PRSPRVLG_ID(6, '15.03.2024')", "6|-1"},
      {"USL_ID_OUT || '|' || MDSPCSET_DESCR FROM GET_USLMEDSPEC(100)", "100|27 Терапия; 76 Хирургия"},
      {"USL_ID_OUT || '|' || COALESCE(MDSPCSET_DESCR, '-') FROM GET_USLMEDSPEC(101)", "101|-"},
      {"LIST(USL_ID || ':' || USL_ID_PAR || ':' || USL_LEV, ' ') FROM GET_USL_CHILD(200)", "201:200:1 202:201:2"},
      {"LGCH_TABLE_NAME || '|' || LGCH_ACTION || '|' || LGCH_KEY_ID || '|' || PRS_ID || '|' || TRIM(LGCH_USER_NAME) || '|' || "
       "TRIM(IIF(LGCH_DT IS NULL, 'no time', 'time')) FROM LOGCHANGE",
       "PERSSLUCH|I|1|5|SYSDBA|time"},
      {"CSFL_ID || '|' || CSFL_NAME FROM CAUSEFAIL", "1|Отказ"},
      {"PRSSLDIR_ID || '|' || NZN_ID || '|' || MDSPC_ID FROM PERSSLDIR", "1|2|3"},
  };
  // One failing routine does not stop the others, and the failure prints the select list that
  // belongs to it.
  for (const auto& c : cases)
    EXPECT_EQ(Value("SELECT " + QString::fromUtf8(c.Select)).toString(), QString::fromUtf8(c.Row)) << c.Select;
  // The same pair was inserted with the data above, so this second row meets its key.
  EXPECT_ANY_THROW(Exec("INSERT INTO PERSSLUCHATTR (PRSSL_ID, PRSSLATTR_ID) VALUES (1, 2)"));
  EXPECT_ANY_THROW(Exec("INSERT INTO CAUSEFAIL (CSFL_ID) VALUES (5)"));  // a reason has a name
}

// Guarantee letters take their keys from the generator; a patient's account
// refuses a second row of one number; the service charges of a contract come
// per visit date and annex, other contracts' services left out.
TEST_F(SchemaTest, LettersAreKeyedAccountsNumberedAndContractChargesSummed) {
  // The visits of contract 30 are laid out so that summing matters: 40 and 41 fall on the same day
  // at different hours, 42 on the next day. Annex 22 belongs to contract 31, and the last service
  // has no annex at all.
  tr.StartTransaction();
  for (const char* sql : {
           "INSERT INTO PERSINSWARR (PRS_ID, PRSINSW_NMB) VALUES (5, 'A')",
           "INSERT INTO PERSINSWARR (PRS_ID, PRSINSW_NMB) VALUES (5, 'B')",
           "INSERT INTO PERSACCOUNT (PRS_ID, PRSACC_NMB) VALUES (5, 1)",
           "INSERT INTO PERSACCOUNT (PRS_ID, PRSACC_NMB) VALUES (5, -1)",
           "INSERT INTO PERSACCOUNT (PRS_ID, PRSACC_NMB) VALUES (6, 1)",
           "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (20, 30)",
           "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (21, 30)",
           "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (22, 31)",
           "INSERT INTO VISITMED (VISMD_CD, VIS_DT) VALUES (40, '10.03.2024 09:00')",
           "INSERT INTO VISITMED (VISMD_CD, VIS_DT) VALUES (41, '10.03.2024 15:30')",
           "INSERT INTO VISITMED (VISMD_CD, VIS_DT) VALUES (42, '11.03.2024')",
           "INSERT INTO VISITUSL (VISMD_CD, CNTRCTANNX_ID, VISUSL_SM_CR) VALUES (40, 20, 100)",
           "INSERT INTO VISITUSL (VISMD_CD, CNTRCTANNX_ID, VISUSL_SM_CR) VALUES (41, 20, 50.5)",
           "INSERT INTO VISITUSL (VISMD_CD, CNTRCTANNX_ID, VISUSL_SM_CR) VALUES (41, 21, 7)",
           "INSERT INTO VISITUSL (VISMD_CD, CNTRCTANNX_ID, VISUSL_SM_CR) VALUES (42, 20, 3)",
           "INSERT INTO VISITUSL (VISMD_CD, CNTRCTANNX_ID, VISUSL_SM_CR) VALUES (42, 22, 1000)",
           "INSERT INTO VISITUSL (VISMD_CD, VISUSL_SM_CR) VALUES (42, 9)"})
    Exec(QString::fromUtf8(sql));
  // Two letters for one patient, inserted without keys, have to come out with two different
  // positive ones.
  EXPECT_EQ(Value("SELECT COUNT(DISTINCT PRSINSW_ID) FROM PERSINSWARR WHERE PRSINSW_ID > 0").toInt(), 2);
  // The number is unique within the patient: 1 and -1 of patient 5 and 1 of patient 6 were
  // accepted above, and only the second 1 of patient 5 is refused.
  EXPECT_ANY_THROW(Exec("INSERT INTO PERSACCOUNT (PRS_ID, PRSACC_NMB) VALUES (5, 1)"));
  // Patient 7 has no account yet, so it is the missing number that is refused.
  EXPECT_ANY_THROW(Exec("INSERT INTO PERSACCOUNT (PRS_ID) VALUES (7)"));
  // One row per rendered service; summed per date and annex as the personal accounts read it.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM GET_CNTRCT_CR(30)").toInt(), 4);
  // The visits at 09:00 and 15:30 are grouped into one row, 100 + 50.5 = 150.50, so the procedure
  // gives the day without its time. A time left in the value would split the group.
  EXPECT_EQ(Value("SELECT LIST(VIS_DT || ':' || CNTRCTANNX_ID || ':' || SM, ' ') FROM (SELECT VIS_DT, CNTRCTANNX_ID, "
                  "SUM(VISUSL_SM_CR) AS SM FROM GET_CNTRCT_CR(30) WHERE VISMD_CD IS NOT NULL GROUP BY 1, 2 ORDER BY 1, 2)")
                .toString(),
            QStringLiteral("2024-03-10:20:150.50 2024-03-10:21:7.00 2024-03-11:20:3.00"));
  // A contract without services gives no row, unlike the case routines, which answer for a key
  // without data.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM GET_CNTRCT_CR(32)").toInt(), 0);
}

// A notification needs its patient, date and diagnosis and starts with its
// three flags off; its laboratory studies are keyed by notification and
// study code and go with the notification; the journal reads by date.
TEST_F(SchemaTest, NotificationsOwnTheirLaboratoryStudies) {
  tr.StartTransaction();
  Exec("INSERT INTO EXTRANOTIF (PRS_ID, EXNTF_DT, DSUN_CD) VALUES (5, '01.03.2024', 'A51.0')");
  // The key is read back and used in the statements below instead of being assumed, so the test
  // does not depend on where the generator starts.
  const int id = Value("SELECT EXNTF_ID FROM EXTRANOTIF").toInt();
  EXPECT_GT(id, 0);
  // The three flags joined: if one of them had no default, the text would be NULL and not "000".
  EXPECT_EQ(Value("SELECT EXNTF_REINF || EXNTF_KAOL || EXNTF_LPU_OTHER_REQ FROM EXTRANOTIF").toString(),
            QStringLiteral("000"));
  // Each row lacks one of the three required columns: the patient, the date, the diagnosis.
  for (const char* sql : {"INSERT INTO EXTRANOTIF (EXNTF_DT, DSUN_CD) VALUES ('01.03.2024', 'A51.0')",
                          "INSERT INTO EXTRANOTIF (PRS_ID, DSUN_CD) VALUES (5, 'A51.0')",
                          "INSERT INTO EXTRANOTIF (PRS_ID, EXNTF_DT) VALUES (5, '01.03.2024')"})
    EXPECT_ANY_THROW(Exec(QString::fromUtf8(sql))) << sql;
  Exec(QStringLiteral("INSERT INTO EXTRANOTIFLABSTD (EXNTF_ID, LBSTD_ID) VALUES (%1, 1)").arg(id));
  Exec(QStringLiteral("INSERT INTO EXTRANOTIFLABSTD (EXNTF_ID, LBSTD_ID) VALUES (%1, 5)").arg(id));
  // Study 5 is already there for this notification. Study 1 before it was accepted, so the key is
  // the pair and not the notification alone.
  EXPECT_ANY_THROW(Exec(QStringLiteral("INSERT INTO EXTRANOTIFLABSTD (EXNTF_ID, LBSTD_ID) VALUES (%1, 5)").arg(id)));
  // A study cannot be stored for a notification that does not exist.
  EXPECT_ANY_THROW(Exec("INSERT INTO EXTRANOTIFLABSTD (EXNTF_ID, LBSTD_ID) VALUES (999999, 1)"));
  Exec(QStringLiteral("DELETE FROM EXTRANOTIF WHERE EXNTF_ID = %1").arg(id));
  // Both studies went with their notification; nothing else had been written to the table.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM EXTRANOTIFLABSTD").toInt(), 0);
  // The index has to begin with, and here consist of, the date, or a search by period could not
  // use it.
  EXPECT_EQ(Value("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$INDICES I INNER JOIN RDB$INDEX_SEGMENTS S "
                  "ON (S.RDB$INDEX_NAME = I.RDB$INDEX_NAME) WHERE I.RDB$INDEX_NAME = 'EXTRANOTIF_IND2'").toString(),
            QStringLiteral("EXNTF_DT"));
}

// The district lists, the district of an address and the district
// population read through these indexes; so do the employers' code
// alignment and their tree.
TEST_F(SchemaTest, DistrictHouseListsAndAttachmentsAreIndexed) {
  // The expected text is the table, a colon and the columns in index order. The order matters: an
  // index on UCH_CD, ADDR_ID, STRT_ID serves a search by district, while a search by address needs
  // the second index, which starts with ADDR_ID.
  const std::pair<const char*, const char*> cases[] = {
      {"UCHADDRHS_IND1", "UCHADDRHS:UCH_CD,ADDR_ID,STRT_ID"},
      {"UCHADDRHS_IND2", "UCHADDRHS:ADDR_ID,STRT_ID,UCHAH_HS_KEY"},
      {"PERSUCH_IND2", "PERSUCH:UCH_CD,PRSUCH_DT_END"},
      {"JOB_IND1", "JOB:JOB_CD"},
      {"JOB_IND2", "JOB:JOB_ID_PAR"},
      {"PERSCRD_IND2", "PERSCRD:PODR_ID,PRSCRD_NMB"},
  };
  for (const auto& [index, segments] : cases) {
    // Sorted by the position in the index, as the catalogue gives no order of its own.
    q.SetSQL(QStringLiteral("SELECT TRIM(I.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME) FROM RDB$INDICES I "
                            "INNER JOIN RDB$INDEX_SEGMENTS S ON (S.RDB$INDEX_NAME = I.RDB$INDEX_NAME) "
                            "WHERE I.RDB$INDEX_NAME = '%1' ORDER BY S.RDB$FIELD_POSITION")
                 .arg(index));
    // Set again on each row with the same value. If the index does not exist the loop does not
    // run, the text is just ":", and the comparison fails with the index name.
    QString table;
    QStringList fields;
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
      table = q.Fields(0).AsString();
      fields << q.Fields(1).AsString();
    }
    q.Close();
    EXPECT_EQ(table + QLatin1Char(':') + fields.join(QLatin1Char(',')), QString::fromLatin1(segments)) << index;
  }
}

TEST_F(SchemaTest, CodePairBooksAreKeyedAndSpecialCaseFlagsAreSmall) {
  // Exactly one constraint is expected. None would let a pair be stored twice, and a second one
  // would mean a rule beyond the pair.
  for (const char* table : {"DSERR", "DSSMLR", "DISPTPRSLT"})
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME = '%1' "
                                   "AND RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE')")
                        .arg(table))
                  .toInt(),
              1)
        << table;
  // Type 7 is SMALLINT, which is enough for a flag.
  for (const char* column : {"SPCOCCUR_ONCSUSP_END", "SPCOCCUR_PODUSH"})
    EXPECT_EQ(Value(QStringLiteral("SELECT F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS RF INNER JOIN RDB$FIELDS F "
                                   "ON (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) WHERE RF.RDB$RELATION_NAME = "
                                   "'SPCOCCURENCE' AND RF.RDB$FIELD_NAME = '%1'")
                        .arg(column))
                  .toInt(),
              7)
        << column;
  Exec("INSERT INTO DSERR (DSUN_CD, MDSPC_ID) VALUES ('A01', 5)");
  // The pair inserted just before is refused, which shows the constraint at work and not only
  // listed in the catalogue.
  EXPECT_ANY_THROW(Exec("INSERT INTO DSERR (DSUN_CD, MDSPC_ID) VALUES ('A01', 5)"));
}

// The details of a department are found by their pairs; a care-type
// variant takes its key from its generator.
TEST_F(SchemaTest, DepartmentDetailsAreKeyedByTheirPairs) {
  tr.StartTransaction();
  // The columns of each primary key in key order. MEDHLPTPVAR has a key of its own; the other four
  // are link tables and are keyed by both of their columns.
  const std::pair<const char*, const char*> keys[] = {
      {"MEDHLPTPVAR", "MDHLPTPV_ID"},          {"MEDHLPTPUSL", "MDHLPTPV_ID,USL_ID"},
      {"MEDHLPTPMDSPC", "MDHLPTPV_ID,MDSPC_ID"}, {"PODRPRFMED", "PODR_ID,PRFMD_ID"},
      {"PODRPRFBED", "PODR_ID,PRFBD_ID"},
  };
  // The inner query sorts the key's columns before LIST joins them. LIST itself has no order
  // clause, so the text follows the rows as they arrive.
  for (const auto& [table, fields] : keys)
    EXPECT_EQ(Value(QStringLiteral("SELECT LIST(TRIM(S.RDB$FIELD_NAME), ',') FROM (SELECT S.RDB$FIELD_NAME FROM "
                                   "RDB$RELATION_CONSTRAINTS C INNER JOIN RDB$INDEX_SEGMENTS S ON (S.RDB$INDEX_NAME = "
                                   "C.RDB$INDEX_NAME) WHERE C.RDB$RELATION_NAME = '%1' AND C.RDB$CONSTRAINT_TYPE = "
                                   "'PRIMARY KEY' ORDER BY S.RDB$FIELD_POSITION) S")
                        .arg(table))
                  .toString(),
              QString::fromLatin1(fields))
        << table;
  // The two variants agree in department and service group and differ in the care type, so both
  // have to be accepted and told apart by their generated keys.
  Exec("INSERT INTO MEDHLPTPVAR (PODR_ID, USLGRP_ID, MDHLPTP_ID) VALUES (1, 5, 1)");
  Exec("INSERT INTO MEDHLPTPVAR (PODR_ID, USLGRP_ID, MDHLPTP_ID) VALUES (1, 5, 2)");
  EXPECT_EQ(Value("SELECT COUNT(DISTINCT MDHLPTPV_ID) FROM MEDHLPTPVAR").toInt(), 2);
  // Variant 1 is the first number drawn above. Services 7 and 8 can both belong to it, and the
  // loop below then gives service 7 to variant 2 too, as the pair is what has to be unique.
  Exec("INSERT INTO MEDHLPTPUSL (MDHLPTPV_ID, USL_ID) VALUES (1, 7)");
  Exec("INSERT INTO MEDHLPTPUSL (MDHLPTPV_ID, USL_ID) VALUES (1, 8)");  // several services of one variant
  for (const char* pair : {"MEDHLPTPUSL (MDHLPTPV_ID, USL_ID) VALUES (2, 7)", "PODRPRFMED (PODR_ID, PRFMD_ID) VALUES (1, 3)",
                           "PODRPRFBED (PODR_ID, PRFBD_ID) VALUES (1, 3)",
                           "MEDHLPTPMDSPC (MDHLPTPV_ID, MDSPC_ID) VALUES (1, 3)"}) {
    const QString insert = QStringLiteral("INSERT INTO %1").arg(QLatin1String(pair));
    Exec(insert);
    // The text that has just been accepted is refused when repeated, so the failure can only come
    // from the pair.
    EXPECT_ANY_THROW(Exec(insert)) << pair;
  }
}

// Every column that names a department and that its delete with
// replacement re-points.
TEST_F(SchemaTest, DepartmentReferencesExist) {
  // A list of table and column names; the test shows that each exists and does not look at what
  // the replacing procedure does with it. A renamed column is reported here by its old name.
  for (const char* column : {"CONTRACT.PODR_ID", "CONTRACTITM.PODR_ID", "CONTRACTITM.PODR_ID_DIR", "CONTRACTPAY.PODR_ID",
                             "DOCTPODR.PODR_ID", "EPMR.PODR_ID", "HOSPSHEET.PODR_ID_END", "HOSPSHEETITM.PODR_ID",
                             "MEDHLPTPVAR.PODR_ID", "MEDPERSSETITM.PODR_ID", "PERSCRD.PODR_ID", "PERSCURS.PODR_ID",
                             "PERSCURS.PODR_ID_OUT", "PODR.PODR_ID_PAR", "PODRPRFMED.PODR_ID", "PODRPRFBED.PODR_ID",
                             "TIMESEGM.PODR_ID", "PERSDIR.PODR_ID", "REESTR.PODR_ID", "UCH.PODR_ID", "VISITMED.PODR_ID"}) {
    const QStringList parts = QString::fromLatin1(column).split(QLatin1Char('.'));
    // A count of 1 means present. A missing table and a missing column both give 0.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' AND "
                                   "RDB$FIELD_NAME = '%2'")
                        .arg(parts[0], parts[1]))
                  .toInt(),
              1)
        << column;
  }
}

// The joined code, name and level of a department follow its parent's, down
// the subtree; the chain of parents lists the department and its ancestors.
TEST_F(SchemaTest, DepartmentJoinedTextsLevelsAndParentChain) {
  tr.StartTransaction();
  // The levels 5 and 0 given here and in the next row are wrong for their places in the tree, so
  // the right ones found later must have been written by the procedure.
  Exec("INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD, PODR_NAME, PODR_LEV) VALUES (1, 1, '01', 'Поликлиника', 5)");
  Exec("INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD, PODR_NAME, PODR_ID_PAR, PODR_LEV) VALUES (2, 1, '02', 'Терапия', 1, 0)");
  Exec("INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD, PODR_NAME, PODR_ID_PAR) VALUES (3, 1, '03', 'Кабинет', 2)");
  // A department outside the tree of 1, with a joined code of 'x' that shows whether the update
  // strays beyond the subtree.
  Exec("INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD, PODR_NAME, PODR_CD_JOIN) VALUES (4, 1, '09', 'Другое', 'x')");
  Exec("EXECUTE PROCEDURE UPD_PODR_DESCR(1)");
  const char* const joined = "SELECT LIST(PODR_CD_JOIN || ':' || PODR_NAME_JOIN || ':' || PODR_LEV, '|') FROM "
                             "(SELECT PODR_CD_JOIN, PODR_NAME_JOIN, PODR_LEV FROM PODR WHERE PODR_ID <> 4 ORDER BY PODR_ID)";
  // Each row adds its own code and name to its parent's: 01, then 01.02, then 01.02.03, with the
  // levels counted from 0 at the root. Codes are joined by a dot and names by a slash between
  // blanks.
  EXPECT_EQ(Value(joined).toString(),
            QStringLiteral("01:Поликлиника:0|01.02:Поликлиника / Терапия:1|01.02.03:Поликлиника / Терапия / Кабинет:2"));
  EXPECT_EQ(Value("SELECT PODR_CD_JOIN FROM PODR WHERE PODR_ID = 4").toString(), QStringLiteral("x"));  // not below 1
  // A subtree moved under another department takes its texts and levels.
  Exec("UPDATE PODR SET PODR_ID_PAR = 4 WHERE PODR_ID = 2");
  Exec("EXECUTE PROCEDURE UPD_PODR_DESCR(4)");
  // Department 3 was not touched itself: its parent 2 moved under 4. Its code is rebuilt from the
  // new root, 09.02.03, and its level stays 2, as the depth is the same.
  EXPECT_EQ(Value("SELECT PODR_CD_JOIN || ':' || PODR_LEV FROM PODR WHERE PODR_ID = 3").toString(), QStringLiteral("09.02.03:2"));
  // The chain of 3 is 3, 2 and 4, and department 1 is no longer in it. Sorted by level the root
  // comes first. Its missing parent is NULL, shown as 0 by COALESCE, as a NULL would blank the
  // whole row.
  EXPECT_EQ(Value("SELECT LIST(PODR_ID || '/' || COALESCE(PODR_ID_PAR, 0) || '/' || PODR_LEV || '/' || TRIM(PODR_CD) "
                  "|| '/' || PODR_NAME, ' ') FROM (SELECT * FROM GET_PODR_PARENT(3) ORDER BY PODR_LEV)")
                .toString(),
            QStringLiteral("4/0/0/09/Другое 2/4/1/02/Терапия 3/2/2/03/Кабинет"));
  // An unknown department gives no row at all, not a row of NULLs.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM GET_PODR_PARENT(99)").toInt(), 0);
}

// The exclusions and the set items of the work-environment nodes are found
// by their pairs; a service row takes the defaults of its flags.
TEST_F(SchemaTest, WorkEnvironmentRowsAreKeyedAndFlagsDefaulted) {
  tr.StartTransaction();
  for (const char* pair : {"WORKENVDIAGNSEXCL (WRKENV_ID, DS_ID_BEG, DS_ID_END) VALUES (1, 10, 20)",
                           "WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES (1, 2)"}) {
    const QString insert = QStringLiteral("INSERT INTO %1").arg(QLatin1String(pair));
    // Accepted once, so that the refusal of the same text on the next line can only be the key.
    Exec(insert);
    EXPECT_ANY_THROW(Exec(insert)) << pair;
  }
  // Node 1 may have several exclusions: the range 30 to 40 is a new key beside 10 to 20.
  Exec("INSERT INTO WORKENVDIAGNSEXCL (WRKENV_ID, DS_ID_BEG, DS_ID_END) VALUES (1, 30, 40)");  // another range
  Exec("INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID) VALUES (0, 1, 5)");
  // The insert named none of the three flags, so these are the defaults: 0 for the age flag and 1
  // for both kinds of examination.
  EXPECT_EQ(Value("SELECT WRKENVU_AGE_GE_40 || '/' || MDEXMOPTN_PRIOR || '/' || MDEXMOPTN_PERIOD FROM WORKENVUSL").toString(),
            QStringLiteral("0/1/1"));
  // A default applies only to a column that is left out. An explicit NULL is a value of its own
  // and is refused here.
  EXPECT_ANY_THROW(Exec("INSERT INTO WORKENVUSL (WRKENV_ID, USL_ID, MDEXMOPTN_PRIOR) VALUES (1, 6, NULL)"));
}

// The tree of a node lists it and its descendants, parents first; the
// composite texts run from the root down with the separator, cut to their
// columns; the update writes them and the levels of the subtree.
TEST_F(SchemaTest, WorkEnvironmentTreeAndDescriptions) {
  tr.StartTransaction();
  // The tree is 1 with the children 3 and 4, and 2 below 3, while 5 stands alone. Node 2 has a
  // smaller number than its parent, so an order by number would put the child first. The level 7
  // of the root is wrong on purpose.
  Exec("INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_NAME, WRKENV_LEV) VALUES (1, 0, '4', 'Физические', 7)");
  Exec("INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_ID_PAR, WRKENV_CD, WRKENV_NAME) VALUES (3, 0, 1, '4.2', 'Шум')");
  Exec("INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_ID_PAR, WRKENV_CD, WRKENV_NAME) VALUES (2, 0, 3, '4.2.3', 'Вибрация')");
  Exec("INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_ID_PAR, WRKENV_CD, WRKENV_NAME) VALUES (4, 0, 1, '4.3', 'Свет')");
  Exec("INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_NAME) VALUES (5, 0, '5', 'Другое')");
  // Level by level: the root, then 3 and 4, then 2. A caller that works through the list finds
  // each node after its parent.
  EXPECT_EQ(Value("SELECT LIST(WRKENV_ID_OUT, ' ') FROM GET_WORKENV_TREE(1)").toString(), QStringLiteral("1 3 4 2"));
  // The procedure only returns the texts. The separator is the caller's choice: '/' here, ':' for
  // the update below.
  EXPECT_EQ(Value("SELECT WRKENV_CD_JOIN || '|' || WRKENV_NAME_JOIN FROM GET_WORKENV_DESCR(2, '/')").toString(),
            QStringLiteral("4/4.2/4.2.3|Физические/Шум/Вибрация"));
  Exec("EXECUTE PROCEDURE UPD_WORKENV_DESCR(1, ':')");
  // The stored levels now follow the tree: 0 for the root in place of 7, 1 for nodes 3 and 4, and
  // 2 for node 2.
  EXPECT_EQ(Value("SELECT LIST(WRKENV_ID || '=' || WRKENV_LEV || ' ' || WRKENV_CD_JOIN, ', ') FROM "
                  "(SELECT * FROM WORKENV WHERE WRKENV_ID < 5 ORDER BY WRKENV_ID)")
                .toString(),
            QStringLiteral("1=0 4, 2=2 4:4.2:4.2.3, 3=1 4:4.2, 4=1 4:4.3"));
  EXPECT_TRUE(Value("SELECT WRKENV_CD_JOIN FROM WORKENV WHERE WRKENV_ID = 5").isNull());  // not below 1
  Exec("UPDATE WORKENV SET WRKENV_NAME = LPAD('', 800, 'я') WHERE WRKENV_ID IN (1, 3, 2)");
  // The chain is now 1, 3, 2, 4, four nodes, and after the next statement each has a name of 800
  // characters.
  Exec("UPDATE WORKENV SET WRKENV_ID_PAR = 2 WHERE WRKENV_ID = 4");
  Exec("UPDATE WORKENV SET WRKENV_NAME = LPAD('', 800, 'ю') WHERE WRKENV_ID = 4");
  // Four names of 800 and three separators make 3203 characters, cut to 3200. The long text is
  // shortened and does not raise an overflow error.
  EXPECT_EQ(Value("SELECT CHAR_LENGTH(WRKENV_NAME_JOIN) FROM GET_WORKENV_DESCR(4, '/')").toInt(), 3200);
  Exec("EXECUTE PROCEDURE UPD_WORKENV_DESCR(4, '/')");
  // Three ancestors give level 3, although the update was started at node 4 and did not pass
  // through the root.
  EXPECT_EQ(Value("SELECT WRKENV_LEV FROM WORKENV WHERE WRKENV_ID = 4").toInt(), 3);
}

// A service's full code and name run from the root down with the separator,
// cut to their columns; the update writes them for that service only.
TEST_F(SchemaTest, ServiceDescriptions) {
  tr.StartTransaction();
  Exec("INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_LEV, USL_IN_OSSID) VALUES (1, '01', 'Терапия', 0, 1)");
  // The code holds an apostrophe, written twice in SQL. It has to come out once in the joined
  // texts, which a statement put together from text inside the procedure could get wrong.
  Exec("INSERT INTO USL (USL_CD, USL_ID_PAR, USL_CDE, USL_NAME, USL_LEV) VALUES (2, 1, 'A''1', 'Прием', 1)");
  Exec("INSERT INTO USL (USL_CD, USL_ID_PAR, USL_CDE, USL_NAME, USL_LEV) VALUES (3, 2, '03', 'Первичный', 2)");
  // Built from the root down, although the procedure is called with the lowest service, 3.
  EXPECT_EQ(Value("SELECT USL_CD_JOIN || '|' || USL_NAME_JOIN FROM GET_USL_DESCR(3, '.')").toString(),
            QStringLiteral("01.A'1.03|Терапия.Прием.Первичный"));
  Exec("EXECUTE PROCEDURE UPD_USL_DESCR(2, '-')");
  // COALESCE shows '-' for a service without a stored code. Services 1 and 3 were not written, so
  // the update does not go down the tree as the department and work-environment ones do.
  EXPECT_EQ(Value("SELECT LIST(COALESCE(USL_CD_JOIN, '-'), ' ') FROM (SELECT USL_CD_JOIN FROM USL ORDER BY USL_CD)").toString(),
            QStringLiteral("- 01-A'1 -"));
  Exec("UPDATE USL SET USL_CDE = LPAD('', 16, '9') WHERE USL_CD IN (1, 2, 3)");
  // Three codes of 16 characters and two dots make 50, cut to 32.
  EXPECT_EQ(Value("SELECT CHAR_LENGTH(USL_CD_JOIN) FROM GET_USL_DESCR(3, '.')").toInt(), 32);
  // The service itself comes first, then its ancestors up to the root. Only service 1 was given
  // the USL_IN_OSSID flag, so the others show '-': the flag is reported for each level and not
  // passed down.
  EXPECT_EQ(Value("SELECT LIST(USL_ID || ':' || COALESCE(USL_IN_OSSID, '-'), ' ') FROM GET_USL_PARENT(3)").toString(),
            QStringLiteral("3:- 2:- 1:1"));
}

TEST_F(SchemaTest, PrivilegeDeleteWithReplacementMovesEveryReference) {
  tr.StartTransaction();
  Exec("INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD, PRVLG_NAME) VALUES (1, '010', 'Остается')");
  Exec("INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD, PRVLG_NAME) VALUES (2, '020', 'Удаляется')");
  // Two patients and one registry parameter row refer to privilege 2, in two different tables, so
  // the move has to reach both.
  Exec("INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID) VALUES (10, 7, 2)");
  Exec("INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID) VALUES (11, 8, 2)");
  Exec("INSERT INTO OSSIDTPPRM (OSSIDTPPRM_ID, PRVLG_ID) VALUES (20, 2)");  // a table made later in the script
  // Unusable replacements raise and change nothing.
  for (const char* call : {"EXECUTE PROCEDURE PRVLG_DEL_WITH_REPL(2, 2)", "EXECUTE PROCEDURE PRVLG_DEL_WITH_REPL(99, 2)",
                           "EXECUTE PROCEDURE PRVLG_DEL_WITH_REPL(NULL, 2)"}) {
    EXPECT_ANY_THROW(Exec(call)) << call;
    // Counted after every refused call: both references still name 2, and both privileges are
    // still there, so no part of the work was kept.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSPRVLG WHERE PRVLG_ID = 2").toInt(), 2) << call;
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PRVLG").toInt(), 2) << call;
  }
  Exec("EXECUTE PROCEDURE PRVLG_DEL_WITH_REPL(1, 2)");
  // Neither reference was deleted with the privilege; both now name the replacement.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSPRVLG WHERE PRVLG_ID = 1").toInt(), 2);
  EXPECT_EQ(Value("SELECT PRVLG_ID FROM OSSIDTPPRM").toInt(), 1);
  // The procedure also deletes the replaced row itself. GRPZD_DEL_WITH_REPL, tested further down,
  // leaves that to its caller.
  EXPECT_EQ(Value("SELECT LIST(PRVLG_ID) FROM PRVLG").toString(), QStringLiteral("1"));
}

TEST_F(SchemaTest, RegistryKindsOwnTheirParameterRows) {
  tr.StartTransaction();
  Exec("INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTP_NAME) VALUES (1, 'Вид')");
  Exec("INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTP_NAME) VALUES (2, 'Другой')");
  Exec("INSERT INTO OSSIDTPPRM (OSSIDTPPRM_ID, OSSIDTP_CD) VALUES (1, 1)");
  Exec("INSERT INTO OSSIDTPPRM (OSSIDTPPRM_ID, OSSIDTP_CD) VALUES (2, 2)");
  // Kind 9 does not exist, so its parameter row is refused.
  EXPECT_THROW(Exec("INSERT INTO OSSIDTPPRM (OSSIDTPPRM_ID, OSSIDTP_CD) VALUES (3, 9)"), std::exception);
  // The change of the code reaches the parameter row of this kind, which is then found under 5.
  Exec("UPDATE OSSIDTYPE SET OSSIDTP_CD = 5 WHERE OSSIDTP_CD = 1");
  EXPECT_EQ(Value("SELECT OSSIDTP_CD FROM OSSIDTPPRM WHERE OSSIDTPPRM_ID = 1").toInt(), 5);
  Exec("DELETE FROM OSSIDTYPE WHERE OSSIDTP_CD = 5");
  // Only the parameter row of the deleted kind went with it; row 2 belongs to the other kind and
  // stays.
  EXPECT_EQ(Value("SELECT LIST(OSSIDTPPRM_ID) FROM OSSIDTPPRM").toString(), QStringLiteral("2"));
}

TEST_F(SchemaTest, ClassifierAmountsKeepTheirDecimals) {
  tr.StartTransaction();
  // The catalogue stores the scale as a negative number: -5 means five digits after the decimal
  // point.
  const auto scale = [this](const char* table, const char* column) {
    return Value(QStringLiteral("SELECT F.RDB$FIELD_SCALE FROM RDB$RELATION_FIELDS R INNER JOIN RDB$FIELDS F ON "
                                "(F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE) WHERE R.RDB$RELATION_NAME = '%1' AND "
                                "R.RDB$FIELD_NAME = '%2'")
                     .arg(QLatin1String(table), QLatin1String(column)))
        .toInt();
  };
  for (const char* c : {"CSGCF_KOEF_Z", "CSGCF_KOEF_UP", "CSGCF_KOEF_D", "CSGCF_KOEF_U"})
    EXPECT_EQ(scale("CLINSTATGRPCOEFF", c), -5) << c;
  for (const char* c : {"OPERUT_AGE_BEG", "OPERUT_AGE_END", "OPERUT_QTTY"}) EXPECT_EQ(scale("OPERATIONUET", c), -2) << c;
  // A scheme code of 24 characters has to fit; a shorter column would raise an error and end the
  // test here.
  Exec("INSERT INTO MEDTHRSCH (MDTHRSCH_ID, MDTHRSCH_CD) VALUES (1, '123456789012345678901234')");
  Exec("INSERT INTO CLINSTATGRPCOEFF (CSG_ID, CSGCF_DT_BEG, CSGCF_KOEF_Z) VALUES (1, '01.01.2024', 1.23456)");
  // The comparison is exact, so a value rounded on its way in, for example to 1.2346, would not be
  // found.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM CLINSTATGRPCOEFF WHERE CSGCF_KOEF_Z = 1.23456").toInt(), 1);
}

TEST_F(SchemaTest, InsurerDeleteWithReplacementMovesEveryReference) {
  tr.StartTransaction();
  Exec("INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (1, '01001', 'Остается')");
  Exec("INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (2, '01002', 'Удаляется')");
  // An insurer that delegates to the one to be deleted: a reference inside the book itself, easily
  // missed among those of other tables.
  Exec("INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, INSC_ID_DLG) VALUES (3, '01003', 'Делегирует', 2)");
  Exec("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD) VALUES (10, 7, 2)");
  // This policy names the replacement from the start, so afterwards the count of its policies is 2
  // and not 1.
  Exec("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD) VALUES (11, 8, 1)");
  Exec("INSERT INTO CONTRACT (CNTRCT_ID, INSC_ID) VALUES (20, 2)");
  Exec("INSERT INTO REESTR (PRS_CD, INSC_CD) VALUES (7, 2)");
  // Five counts in one text: the policies, contracts, delegating insurers and registry rows that
  // name insurer 2, then all insurers. One comparison thus covers the references and the book
  // together.
  const char* const counts = "SELECT (SELECT COUNT(*) FROM PERSINS WHERE INSC_CD = 2) || '/' || "
                             "(SELECT COUNT(*) FROM CONTRACT WHERE INSC_ID = 2) || '/' || "
                             "(SELECT COUNT(*) FROM INSCOMP WHERE INSC_ID_DLG = 2) || '/' || "
                             "(SELECT COUNT(*) FROM REESTR WHERE INSC_CD = 2) || '/' || "
                             "(SELECT COUNT(*) FROM INSCOMP) FROM RDB$DATABASE";
  // Equal codes, a missing and a blank replacement raise and change nothing.
  for (const char* call : {"EXECUTE PROCEDURE INSCOMP_DEL_WITH_REPL(2, 2)", "EXECUTE PROCEDURE INSCOMP_DEL_WITH_REPL(99, 2)",
                           "EXECUTE PROCEDURE INSCOMP_DEL_WITH_REPL(NULL, 2)"}) {
    EXPECT_ANY_THROW(Exec(call)) << call;
    // "1/1/1/1/3" is the state before the call, so a refused replacement has to leave every one of
    // the five counts unchanged.
    EXPECT_EQ(Value(counts).toString(), QStringLiteral("1/1/1/1/3")) << call;
  }
  Exec("EXECUTE PROCEDURE INSCOMP_DEL_WITH_REPL(1, 2)");
  // Nothing names insurer 2 any more, and the book has one row less. The lines below show that the
  // references were moved to insurer 1 and not cleared or deleted.
  EXPECT_EQ(Value(counts).toString(), QStringLiteral("0/0/0/0/2"));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSINS WHERE INSC_CD = 1").toInt(), 2);
  EXPECT_EQ(Value("SELECT INSC_ID FROM CONTRACT").toInt(), 1);
  EXPECT_EQ(Value("SELECT INSC_ID_DLG FROM INSCOMP WHERE INSC_CD = 3").toInt(), 1);
  EXPECT_EQ(Value("SELECT INSC_CD FROM REESTR").toInt(), 1);
}

TEST_F(SchemaTest, JobCategoryJoinedTextsFollowTheTreeAndTheSeparator) {
  tr.StartTransaction();
  // The separator that the script may have brought is removed first, so that the '/' inserted next
  // is the only one the procedure can find.
  Exec("DELETE FROM GLBVAR WHERE GLBV_CD = 'SMB_SEP'");
  Exec("INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'SMB_SEP', '/')");
  Exec("INSERT INTO CATEGJOB (CTGJB_ID, CTGJB_CD, CTGJB_NAME, CTGJB_LEV) VALUES (5, '01', 'Рабочие', 0)");
  Exec("INSERT INTO CATEGJOB (CTGJB_ID, CTGJB_CD, CTGJB_NAME, CTGJB_ID_PAR, CTGJB_LEV) VALUES (6, '02', 'Цех', 5, 1)");
  Exec("INSERT INTO CATEGJOB (CTGJB_ID, CTGJB_CD, CTGJB_NAME, CTGJB_ID_PAR, CTGJB_LEV) VALUES (7, '03', 'Участок', 6, 2)");
  // A category outside the tree of 5, with a joined code that has to survive the update.
  Exec("INSERT INTO CATEGJOB (CTGJB_ID, CTGJB_CD, CTGJB_NAME, CTGJB_LEV, CTGJB_CD_JOIN) VALUES (8, '09', 'Другая', 0, 'x')");
  Exec("EXECUTE PROCEDURE UPD_CTGJB_DESCR(5)");
  const char* const joined = "SELECT LIST(CTGJB_CD_JOIN || ':' || CTGJB_NAME_JOIN, ' ') FROM "
                             "(SELECT CTGJB_CD_JOIN, CTGJB_NAME_JOIN FROM CATEGJOB WHERE CTGJB_ID <> 8 ORDER BY CTGJB_ID)";
  // The slash between the parts is the separator read from GLBVAR; UPD_CTGJB_DESCR has no argument
  // for it, unlike the updates for services and work environments.
  EXPECT_EQ(Value(joined).toString(), QStringLiteral("01:Рабочие 01/02:Рабочие/Цех 01/02/03:Рабочие/Цех/Участок"));
  EXPECT_EQ(Value("SELECT CTGJB_CD_JOIN FROM CATEGJOB WHERE CTGJB_ID = 8").toString(), QStringLiteral("x"));  // not below 5
  // A subtree is rebuilt from its parent's stored texts; long texts are cut to the columns.
  Exec("UPDATE CATEGJOB SET CTGJB_CD = '12', CTGJB_NAME = 'Новый цех' WHERE CTGJB_ID = 6");
  // The stored text of the parent is made 238 characters long, two short of the column, and does
  // not match its own name. It shows what the rebuild of category 6 starts from.
  Exec("UPDATE CATEGJOB SET CTGJB_NAME_JOIN = LPAD('', 238, 'я') WHERE CTGJB_ID = 5");
  Exec("EXECUTE PROCEDURE UPD_CTGJB_DESCR(6)");
  // The new code 12 of category 6 reaches its child 7, and the leading 01 comes from category 5,
  // which the update did not recompute.
  EXPECT_EQ(Value("SELECT CTGJB_CD_JOIN FROM CATEGJOB WHERE CTGJB_ID = 7").toString(), QStringLiteral("01/12/03"));
  // 238 characters, the separator and a name of nine would make 248, so category 6 is already cut
  // to 240, and category 7 below it can get no longer text either.
  EXPECT_EQ(Value("SELECT CHAR_LENGTH(CTGJB_NAME_JOIN) FROM CATEGJOB WHERE CTGJB_ID = 7").toInt(), 240);
}

TEST_F(SchemaTest, StaffSetDescriptionsAreRebuiltFromTheirItems) {
  tr.StartTransaction();
  Exec("INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) "
       "VALUES (1, '01', 'Иванов', 'Петр', 'Сидорович')");
  Exec("INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (3, 27, 'Терапия')");
  Exec("INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (5, 1, 3)");
  // Both sets start with outdated descriptions, so a set that the procedure skipped would keep its
  // old text and fail.
  Exec("INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (8, 1, 'устарело')");
  Exec("INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (8, 5, 1)");
  Exec("INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (9, 1, 'без врачей')");
  // Called without an argument: it works through the sets itself, and both are checked below.
  Exec("EXECUTE PROCEDURE UPD_MEDPERSSET_DESCR");
  // The text is built from the doctor as surname and two initials, followed by the speciality in
  // brackets, which is reached through DOCTSPEC.
  EXPECT_EQ(Value("SELECT MDPRSSET_DESCR FROM MEDPERSSET WHERE MDPRSSET_ID = 8").toString(),
            QStringLiteral("Иванов П. С. (Терапия)"));
  // A set without doctors loses its old text. The comparison with an empty QString holds for a
  // NULL as well as for an empty value.
  EXPECT_EQ(Value("SELECT MDPRSSET_DESCR FROM MEDPERSSET WHERE MDPRSSET_ID = 9").toString(), QString());
}

TEST_F(SchemaTest, NameHistoryKeepsUpperCaseCopiesForThePrefixSearch) {
  tr.StartTransaction();
  // Mixed and lower case and a missing patronymic in one row; the upper-case columns are not
  // given, so the database has to fill them.
  Exec("INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
       "VALUES (1, 'Ёлкина', 'анна', NULL, 'Ж', '01.01.2020')");
  // Cyrillic letters, the letter Ё among them, have to be raised too, which depends on the
  // character set of the columns.
  EXPECT_EQ(Value("SELECT PRS_SURNAME_UP FROM PERSHIST").toString(), QStringLiteral("ЁЛКИНА"));
  // STARTING WITH compares letter by letter in the given case, so the search finds the row through
  // the upper-case copy and not through the name as it was typed.
  EXPECT_EQ(Value("SELECT PRS_NAME_UP FROM PERSHIST WHERE PRS_SURNAME_UP STARTING WITH 'ЁЛК'").toString(),
            QStringLiteral("АННА"));
  q.SetSQL("SELECT PRS_PATRONYMIC_UP FROM PERSHIST");
  q.ExecQuery();
  EXPECT_TRUE(q.Fields(0).IsNull());  // no patronymic, no upper-case copy
  q.Close();
  Exec("UPDATE PERSHIST SET PRS_SURNAME = 'Петрова'");
  // The copy follows a later change of the name; otherwise the search would go on finding the old
  // one.
  EXPECT_EQ(Value("SELECT PRS_SURNAME_UP FROM PERSHIST").toString(), QStringLiteral("ПЕТРОВА"));
}

TEST_F(SchemaTest, TwoRepresentativesWithOneRelationAreRefused) {
  tr.StartTransaction();
  Exec("INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID) VALUES (1, 2, 5)");
  try {
    // Another representative with the same relation 5 to the same patient. The patient and the
    // relation repeat, while the representative differs.
    Exec("INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID) VALUES (1, 3, 5)");
    FAIL() << "the duplicate relation was stored";
  } catch (const Exception& e) {
    // The message has to name the index, so an error of another kind does not pass for the refusal
    // of the duplicate.
    EXPECT_TRUE(e.Message().contains("PERSPAR_IND1")) << e.Message().toStdString();
  }
}

TEST_F(SchemaTest, ClassifierKeepsOneRowPerCodeAndAbbreviation) {
  struct Case {
    // %1 takes a running number. It goes into the key of the first two tables and into the full
    // name of the third, while the columns of the tested index stay the same.
    const char* insert;
    const char* index;
  } cases[] = {
      {"INSERT INTO KLADR (ADDR_ID, CODE) VALUES (%1, '7200000000000')", "KLADR_IND_CODE"},
      {"INSERT INTO STRT (STRT_ID, CODE) VALUES (%1, '72000001000000100')", "STRT_IND_CODE"},
      {"INSERT INTO SOCRBASE (LVL, SCNAME, SOCRNAME, KOD_T_ST) VALUES ('1', 'обл', 'Область %1', '101')",
       "SOCRBASE_IND1"},
  };
  tr.StartTransaction();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // The numbers 1 and 2 make the two rows differ outside the tested index, so only the repeated
    // code or abbreviation can be refused.
    Exec(QString::fromUtf8(c.insert).arg(1));
    try {
      Exec(QString::fromUtf8(c.insert).arg(2));
      // Records the failure without leaving the test, so the remaining classifiers are still
      // tried.
      ADD_FAILURE() << "the second row was stored";
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().contains(QLatin1String(c.index))) << e.Message().toStdString();
    }
  }
}

TEST_F(SchemaTest, PatientSearchProceduresGiveOneRowPerPatient) {
  tr.StartTransaction();
  Exec("INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (1, 'А', 'Б', 'М', '01.01.2020')");
  Exec("INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (1, 'В', 'Б', 'М', '01.01.2021')");
  Exec("INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD) VALUES (7, 1)");
  // Two names of one patient are counted in one row, so a search joined to this procedure does not
  // list the patient twice.
  EXPECT_EQ(Value("SELECT PRSHIST_CNT FROM GET_PERSHIST_CNT(1)").toInt(), 2);
  // A patient without history gives a row with 0, and Value has something to read.
  EXPECT_EQ(Value("SELECT PRSHIST_CNT FROM GET_PERSHIST_CNT(2)").toInt(), 0);
  EXPECT_EQ(Value("SELECT PRS_ID_DSP FROM GET_PRSDSP_EXISTS(1)").toInt(), 7);
  // Patient 2 has no dispensary record, yet the procedure gives one row with the patient's key and
  // a NULL. A search joined to it keeps such patients.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM GET_PRSDSP_EXISTS(2) WHERE PRS_ID_DSP IS NULL AND PRS_ID_OUT = 2").toInt(), 1);
}

TEST_F(SchemaTest, ReplacePersonMovesDependantsButVisitsNamesAndClashingLinks) {
  tr.StartTransaction();
  // Patient 10 is to be merged into 20. The rows cover the tables that name a patient, each in its
  // own way: as the patient, as the payer or representative, or as the person cared for. Some are
  // there to stay with 10 or to clash with rows that 20 already has.
  for (const char* sql : {
           "INSERT INTO PERSINS (PRSINS_ID, PRS_CD) VALUES (1, 10)", "INSERT INTO CONTRACT (CNTRCT_ID, PRS_ID) VALUES (1, 10)",
           "INSERT INTO REESTR (PRS_CD) VALUES (10)",
           "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (10, 'А', 'Б', 'М', '01.01.2020')",
           "INSERT INTO VISITMED (VISMD_CD, PRS_CD) VALUES (5, 10)",
           "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (6, 5)",
           "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID) VALUES (7, 6)",
           "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) VALUES (1, 10, 7)",  // begun at the visit: stays
           "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD) VALUES (2, 10)",
           // links of the deleted patient: to the replacing one, a relation the replacing one has, a new one
           "INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID) VALUES (10, 20, 1)",
           "INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID) VALUES (10, 30, 2)",
           "INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID) VALUES (10, 40, 3)",
           "INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID) VALUES (20, 31, 2)",
           // a link of the replacing patient to the deleted one would link him to himself
           "INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID) VALUES (20, 10, 4)",
           // records, bookings, attachments and the patient as representative
           "INSERT INTO EPMR (EPMR_ID, PRS_ID) VALUES (1, 10)", "INSERT INTO PERSUSL (PRSUSL_ID, PRS_ID) VALUES (1, 10)",
           "INSERT INTO PERSLPU (PRSLPU_ID, PRS_ID) VALUES (1, 10)", "INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID) VALUES (1, 10)",
           "INSERT INTO BLOODTSTDATA (BLDTD_ID, PRS_ID, BLDTD_DT_INP) VALUES (1, 10, '01.01.2024')",
           "INSERT INTO PERSCERTIFPAY (PRSCRTFP_ID, PRS_ID, PRS_ID_PAR) VALUES (1, 10, 10)",
           "INSERT INTO PERSINSWARR (PRSINSW_ID, PRS_ID) VALUES (1, 10)",
           "INSERT INTO PERSACCOUNT (PRS_ID, PRSACC_NMB) VALUES (10, 1)", "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD) VALUES (1, 10)",
           "INSERT INTO PERSINV (PRSINV_ID, PRS_CD) VALUES (1, 10)", "UPDATE CONTRACT SET PRS_ID_PAR = 10",
           "INSERT INTO VISITMED (VISMD_CD, PRS_CD, PRS_ID_PAR) VALUES (8, 30, 10)",
           // a certificate of another patient caring for the deleted one
           "INSERT INTO HOSPSHEET (HSPSH_ID, PRS_ID, HSPSH_PRS_ID_1, HSPSH_PRS_ID_2) VALUES (1, 30, 10, 10)"})
    Exec(sql);
  // Merging a patient into himself or into nobody raises an error. It runs before the real call,
  // so a refused call that moved something would spoil the checks below.
  for (const char* call : {"EXECUTE PROCEDURE REPLACE_PERSON_ID(10, 10)", "EXECUTE PROCEDURE REPLACE_PERSON_ID(10, NULL)"})
    EXPECT_ANY_THROW(Exec(call)) << call;
  // Here the first argument is the patient that goes and the second the one that stays, the
  // reverse of the *_DEL_WITH_REPL procedures, where the replacement comes first.
  Exec("EXECUTE PROCEDURE REPLACE_PERSON_ID(10, 20)");
  EXPECT_EQ(Value("SELECT PRS_CD FROM PERSINS").toInt(), 20);
  EXPECT_EQ(Value("SELECT PRS_ID FROM CONTRACT").toInt(), 20);
  EXPECT_EQ(Value("SELECT PRS_CD FROM REESTR").toInt(), 20);
  // The name history stays under the old patient: his former names are not names of the replacing
  // one.
  EXPECT_EQ(Value("SELECT PRS_ID FROM PERSHIST").toInt(), 10);
  EXPECT_EQ(Value("SELECT PRS_CD FROM VISITMED").toInt(), 10);
  // Dispensary record 1 began with a diagnosis of visit 5, which stays with patient 10, so the
  // record stays too. Record 2 has no such tie and moves.
  EXPECT_EQ(Value("SELECT LIST(PRS_CD, ',') FROM (SELECT PRS_CD FROM PERSDISP ORDER BY PRSDSP_ID)").toString(),
            QStringLiteral("10,20"));
  // Of five links two remain. 20-31 was there before; 10-40 has relation 3, which patient 20
  // lacked, and became 20-40. 10-20 and 20-10 would have linked the patient to himself, and 10-30
  // has relation 2, which 20 already has with 31.
  EXPECT_EQ(Value("SELECT LIST(PRS_CD || '-' || PRS_CD_PAR, ',') FROM (SELECT * FROM PERSPAR ORDER BY 1, 2)").toString(),
            QStringLiteral("20-31,20-40"));
  // Every other column that names a patient names the replacing one now.
  std::vector<std::pair<QString, QString>> moved;
  // The catalogue itself names the columns a merge moves, so a new column that refers to a patient
  // is checked here without a change to this test, provided a row above fills it.
  q.SetSQL("SELECT TABLE_NAME, COLUMN_NAME FROM REF_COLUMNS('PERSON') WHERE MOVED = 1");
  for (q.ExecQuery(); !q.Eof(); q.Next()) moved.emplace_back(q.Fields(0).AsString().trimmed(), q.Fields(1).AsString().trimmed());
  q.Close();
  // None of these columns may still hold 10. A column that no row above fills passes without
  // proving anything.
  for (const auto& [table, column] : moved)
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 10").arg(table, column)).toInt(), 0)
        << (table + "." + column).toStdString();
  // The loop above would also be satisfied if rows had been deleted. This sum of thirteen counts,
  // one row each, shows that they are still there under patient 20; for the certificate payment
  // and the sick leave both columns of the row have to have moved.
  EXPECT_EQ(Value("SELECT (SELECT COUNT(*) FROM EPMR WHERE PRS_ID = 20) + (SELECT COUNT(*) FROM PERSUSL WHERE PRS_ID = 20) + "
                  "(SELECT COUNT(*) FROM PERSLPU WHERE PRS_ID = 20) + (SELECT COUNT(*) FROM PERSSLONC WHERE PRS_ID = 20) + "
                  "(SELECT COUNT(*) FROM BLOODTSTDATA WHERE PRS_ID = 20) + "
                  "(SELECT COUNT(*) FROM PERSCERTIFPAY WHERE PRS_ID = 20 AND PRS_ID_PAR = 20) + "
                  "(SELECT COUNT(*) FROM PERSINSWARR WHERE PRS_ID = 20) + (SELECT COUNT(*) FROM PERSACCOUNT WHERE PRS_ID = 20) + "
                  "(SELECT COUNT(*) FROM PERSUCH WHERE PRS_CD = 20) + (SELECT COUNT(*) FROM PERSINV WHERE PRS_CD = 20) + "
                  "(SELECT COUNT(*) FROM CONTRACT WHERE PRS_ID_PAR = 20) + "
                  "(SELECT COUNT(*) FROM VISITMED WHERE PRS_CD = 30 AND PRS_ID_PAR = 20) + "
                  "(SELECT COUNT(*) FROM HOSPSHEET WHERE HSPSH_PRS_ID_1 = 20 AND HSPSH_PRS_ID_2 = 20) FROM RDB$DATABASE")
                .toInt(),
            13);
}

// Every merge moves, and every plain delete checks, the columns REF_COLUMNS
// reads from the catalogue. Per book, each integer column of a user table
// holding its reference column (starting or ending with it, or with it
// between underscores), or in a foreign key to its table, is one of them, or
// another book's column that only ends with the name or shares only its
// beginning (listed here with that book).
TEST_F(SchemaTest, EveryMergedKeyCoversItsCatalogue) {
  struct TKey {
    // The book whose key is merged, passed to REF_COLUMNS and used again to leave the book's own
    // primary key out of the search.
    const char* Table;
    QStringList Names;  // the reference column, then its extra names
    // Exceptions such as PERSLPU.PRSLPU_ID, which ends with LPU_ID but is the key of PERSLPU
    // itself.
    std::set<QString> Others;  // TABLE.COLUMN of other keys and codes that only share a name's ends
  };
  // A new column whose name fits one of the books fails the test until REF_COLUMNS returns it or
  // it is entered here as another key. That is a decision to make by hand: a reference wrongly
  // listed as an exception would not be moved by a merge.
  const TKey keys[] = {
      {"LPU", {"LPU_ID"}, {"PERSLPU.PRSLPU_ID"}},
      {"PODR", {"PODR_ID"}, {"PERSSLUCH.JOBPODR_ID", "USLPODR.USLPODR_ID"}},
      {"DOCT", {"DOCT_ID"}, {}},
      {"USL",
       {"USL_ID", "USL_CD"},
       {"CONTRACT.PRGUSL_ID", "PERSSLONC.VISUSL_ID", "PERSSLONCUSL.PRSSLONCUSL_ID", "PERSSLONCUSLMED.PRSSLONCUSL_ID",
        "PERSUSL.PRSUSL_ID", "PERSUSLITM.PRSUSL_ID", "PERSUSLITM.VISUSL_ID", "PROGRAMUSL.PRGUSL_ID",
        "PROGRAMUSLITM.PRGUSL_ID", "REESTR.VISUSL_ID", "VISITDS.VISUSL_ID", "VISITUSL.VISUSL_ID", "VISUSLRS.VISUSL_ID",
        "VISUSLSPCOCCUR.VISUSL_ID"}},
      {"JOB", {"JOB_ID", "JOBPODR_ID"}, {}},
      {"MEDSPEC", {"MDSPC_ID"}, {}},
      {"VISGOAL", {"VISGL_CD", "VISGL_ID"}, {}},
      {"GRPZD", {"GRPZD_ID"}, {}},
      {"PERSON", {"PRS_CD", "PRS_ID"}, {"DOCUMPERS.DCMPRS_ID", "PERSON.DCMPRS_ID", "PERSON.PRS_IDNT_ERR_CD"}},
      {"DOCTSPEC", {"DOCTSPC_ID"}, {}},
      {"OPERATION", {"OPER_ID"}, {"USLOPERATION.USLOPER_ID"}},
  };
  for (const TKey& k : keys) {
    SCOPED_TRACE(k.Table);
    // What the merges and the delete checks work with, as TABLE.COLUMN, the same form as the names
    // collected below.
    const std::set<QString> declared =
        Names(QStringLiteral("SELECT TABLE_NAME || '.' || COLUMN_NAME FROM REF_COLUMNS('%1')").arg(k.Table));
    // An empty answer would mean that the book is unknown to REF_COLUMNS.
    EXPECT_FALSE(declared.empty());
    QStringList named;
    // A column counts by name if it starts with the key's name, ends with it, or has it inside
    // between underscores. For LPU_ID that takes in LPU_ID_DIR and also PRSLPU_ID, which is why
    // the exceptions are needed. The length goes into RIGHT, which compares just that many last
    // characters of the trimmed name.
    for (const QString& n : k.Names)
      named << QStringLiteral("(RF.RDB$FIELD_NAME STARTING WITH '%1') OR (RIGHT(TRIM(RF.RDB$FIELD_NAME), %2) = '%1') OR "
                              "(TRIM(RF.RDB$FIELD_NAME) CONTAINING '_%1_')")
                   .arg(n)
                   .arg(n.size());
    // Only stored user tables and whole-number columns count: views have a VIEW_BLR, other
    // relation types are not 0, and types 7, 8 and 16 with scale 0 are the integers. The book's
    // own key is left out through a subquery that has to give a single row, so a book listed in
    // keys needs a primary key of one column. A foreign key to the book counts whatever its column
    // is called.
    const std::set<QString> found = Names(
        QStringLiteral(
            "SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
            "INNER JOIN RDB$RELATIONS R ON (R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME) "
            "INNER JOIN RDB$FIELDS F ON (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) "
            "WHERE (R.RDB$SYSTEM_FLAG = 0) AND (R.RDB$VIEW_BLR IS NULL) AND (COALESCE(R.RDB$RELATION_TYPE, 0) = 0) "
            "AND (F.RDB$FIELD_TYPE IN (7, 8, 16)) AND (COALESCE(F.RDB$FIELD_SCALE, 0) = 0) "
            "AND NOT ((RF.RDB$RELATION_NAME = '%1') AND (RF.RDB$FIELD_NAME = (SELECT S.RDB$FIELD_NAME FROM "
            "RDB$RELATION_CONSTRAINTS C INNER JOIN RDB$INDEX_SEGMENTS S ON (S.RDB$INDEX_NAME = C.RDB$INDEX_NAME) "
            "WHERE (C.RDB$RELATION_NAME = '%1') AND (C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY')))) "
            "AND (%2 OR EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS C "
            "INNER JOIN RDB$REF_CONSTRAINTS RC ON (RC.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME) "
            "INNER JOIN RDB$RELATION_CONSTRAINTS P ON (P.RDB$CONSTRAINT_NAME = RC.RDB$CONST_NAME_UQ) "
            "INNER JOIN RDB$INDEX_SEGMENTS S ON (S.RDB$INDEX_NAME = C.RDB$INDEX_NAME) "
            "WHERE (C.RDB$RELATION_NAME = RF.RDB$RELATION_NAME) AND (C.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY') "
            "AND (P.RDB$RELATION_NAME = '%1') AND (S.RDB$FIELD_NAME = RF.RDB$FIELD_NAME)))")
            .arg(QLatin1String(k.Table), named.join(QStringLiteral(" OR "))));
    QStringList missing;
    // A column found by name or by foreign key has to be known on one side or the other, else a
    // merge would leave it pointing to the row that is gone.
    for (const QString& c : found)
      if (!declared.count(c) && !k.Others.count(c)) missing << c;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
    QStringList stale;
    // The exceptions are checked in the other direction: one that REF_COLUMNS does return, or that
    // the search no longer finds, has to be removed, so the list cannot hide a later column of the
    // same name.
    for (const QString& c : k.Others)
      if (declared.count(c) || !found.count(c)) stale << c;
    EXPECT_TRUE(stale.isEmpty()) << stale.join(QLatin1Char(' ')).toStdString();
  }
}

// The rows of a hole procedure as "begin:count" ("-" for the open count).
QString HoleRows(TIBSQL& q, const QString& call) {
  QStringList rows;
  // The call is inserted as text with its arguments, so it has to be written in the test itself,
  // as the cases below do.
  q.SetSQL(QStringLiteral("SELECT NMB_BEG, CNT FROM %1").arg(call));
  for (q.ExecQuery(); !q.Eof(); q.Next())
    rows << q.Fields(0).AsString() + QLatin1Char(':') + (q.Fields(1).IsNull() ? QStringLiteral("-") : q.Fields(1).AsString());
  // Closed before returning because the statement belongs to the caller, who uses it again for the
  // next call.
  q.Close();
  return rows.join(QLatin1Char(' '));
}

TEST_F(SchemaTest, HoleProceduresListTheFreeRangesOfTheYearsDocuments) {
  // Three kinds of documents with their own tables and procedures. The contract rows also hold a
  // repeated number, and numbers of another year and another institution that must not fill a gap.
  tr.StartTransaction();
  for (const char* sql : {
           // contracts of institution 1 in 2024: 2, 3, 3 (twice), 7; others of another year or institution
           "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, CNTRCT_NMB, CNTRCT_DT_BEG) VALUES (1, 1, 2, '10.01.2024')",
           "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, CNTRCT_NMB, CNTRCT_DT_BEG) VALUES (2, 1, 3, '11.01.2024')",
           "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, CNTRCT_NMB, CNTRCT_DT_BEG) VALUES (3, 1, 3, '12.01.2024')",
           "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, CNTRCT_NMB, CNTRCT_DT_BEG) VALUES (4, 1, 7, '31.12.2024')",
           "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, CNTRCT_NMB, CNTRCT_DT_BEG) VALUES (5, 1, 1, '01.01.2023')",
           "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, CNTRCT_NMB, CNTRCT_DT_BEG) VALUES (6, 2, 1, '01.02.2024')",
           // requests: the numbers that are not positive skipped
           "INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT) VALUES (1, 1, 1, '01.03.2024')",
           "INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT) VALUES (2, 1, 4, '01.03.2024')",
           "INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT) VALUES (3, 1, 0, '01.03.2024')",
           "INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT) VALUES (4, 1, -3, '01.03.2024')",
           "INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT) VALUES (5, 1, NULL, '01.03.2024')",
           // certificates without a gap
           "INSERT INTO PERSCERTIFPAY (PRSCRTFP_ID, LPU_ID, PRSCRTFP_NMB, PRSCRTFP_DT) VALUES (1, 1, 1, '01.04.2024')",
           "INSERT INTO PERSCERTIFPAY (PRSCRTFP_ID, LPU_ID, PRSCRTFP_NMB, PRSCRTFP_DT) VALUES (2, 1, 2, '02.04.2024')"})
    Exec(sql);
  // For 2024 the contracts of institution 1 have 2, 3, 3 and 7: one number is free at 1, three
  // from 4 to 6, and all from 8 on, which gives "1:1 4:3 8:-". The requests 1 and 4 leave "2:2
  // 5:-", as 0, -3 and NULL are not numbers to count from. A year or an institution without
  // documents is free from 1.
  const struct {
    const char* Call;
    const char* Rows;
  } cases[] = {
      {"GET_CNTRCTNMB_HOLE(2024, 1, 1)", "1:1 4:3 8:-"},
      {"GET_CNTRCTNMB_HOLE(2023, 1, 1)", "2:-"},
      {"GET_CNTRCTNMB_HOLE(2025, 1, 1)", "1:-"},
      {"GET_RQSTNMB_HOLE(2024, 1, 2)", "2:2 5:-"},
      {"GET_PRSCRTFPNMB_HOLE(2024, 1, 3)", "3:-"},
      {"GET_PRSCRTFPNMB_HOLE(2024, 2, 3)", "1:-"},
  };
  // The expected text ends with an open range in every case, so a caller finds a free number even
  // when there is no gap.
  for (const auto& c : cases) EXPECT_EQ(HoleRows(q, QString::fromUtf8(c.Call)), QString::fromUtf8(c.Rows)) << c.Call;
}

// A request's number is a whole number and its flags default to 0; a
// service row takes its key; an item's estimated head count is the sum of
// its count rows, which go with the item.
TEST_F(SchemaTest, RequestsNumberedTheirServicesKeyedAndItemCountsOwned) {
  tr.StartTransaction();
  // Item 5 gets two count rows and item 6 none, so the estimated head count is tested for both.
  for (const char* sql : {"INSERT INTO REQUEST (RQST_ID, RQST_NMB, RQST_DT) VALUES (1, 17, '01.03.2024')",
                          "INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID) VALUES (5, 1)",
                          "INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID) VALUES (6, 1)",
                          "INSERT INTO REQUESTITMCNT (RQSTIC_ID, RQSTI_ID, RQSTIC_SEX, RQSTIC_CNT) VALUES (1, 5, 'М', 7)",
                          "INSERT INTO REQUESTITMCNT (RQSTIC_ID, RQSTI_ID, RQSTIC_SEX, RQSTIC_CNT) VALUES (2, 5, 'Ж', 3)",
                          "INSERT INTO REQUESTUSL (RQST_ID, USL_ID) VALUES (1, 900)"})
    Exec(sql);
  EXPECT_EQ(Value("SELECT RQST_READONLY || '/' || RQST_SEX_AGE_IN_ITM FROM REQUEST").toString(), QStringLiteral("0/0"));
  // The last character is a letter, and the text cannot be converted to the whole number that the
  // column holds.
  EXPECT_ANY_THROW(Exec("INSERT INTO REQUEST (RQST_ID, RQST_NMB) VALUES (2, '12А')"));
  // The service row was inserted without a key, so a positive one shows that the trigger supplied
  // it.
  EXPECT_GT(Value("SELECT RQSTU_ID FROM REQUESTUSL").toInt(), 0);
  EXPECT_EQ(Value("SELECT RQSTU_DEL FROM REQUESTUSL").toInt(), 0);
  // 7 and 3 make 10. Item 6 without count rows gives 0 and not NULL, so a sum over the items of a
  // request is not lost.
  EXPECT_EQ(Value("SELECT RQSTI_CNT FROM GET_RQSTITM_CNT(5)").toInt(), 10);
  EXPECT_EQ(Value("SELECT RQSTI_CNT FROM GET_RQSTITM_CNT(6)").toInt(), 0);
  // Item 99 does not exist, so no count row can be stored for it.
  EXPECT_ANY_THROW(Exec("INSERT INTO REQUESTITMCNT (RQSTIC_ID, RQSTI_ID, RQSTIC_CNT) VALUES (3, 99, 1)"));
  Exec("DELETE FROM REQUESTITM WHERE RQSTI_ID = 5");
  // Both count rows belonged to item 5 and went with it; the refused row for item 99 left nothing
  // behind.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM REQUESTITMCNT").toInt(), 0);
}

TEST_F(SchemaTest, AgeInFullYears) {
  const struct {
    const char* Birth;
    const char* On;
    // Kept as a QVariant so that it can be compared directly with what Value returns.
    QVariant Age;
  } cases[] = {
      {"15.03.2000", "14.03.2020", 19}, {"15.03.2000", "15.03.2020", 20}, {"29.02.2000", "28.02.2021", 20},
      {"29.02.2000", "01.03.2021", 21}, {"31.12.2019", "01.01.2020", 0},
  };
  // The age rises on the birthday itself: 19 on the day before, 20 on the day. A person born on 29
  // February is still 20 on 28 February 2021 and turns 21 on 1 March. One day across the turn of
  // the year gives 0 and not 1, so the difference of the years alone would be wrong.
  for (const auto& c : cases)
    EXPECT_EQ(Value(QStringLiteral("SELECT CALCVISAGE('%1', '%2') FROM RDB$DATABASE").arg(c.Birth, c.On)), c.Age)
        << c.Birth << " " << c.On;
  // Without a date of birth the age is NULL, which keeps an unknown age apart from the 0 of an
  // infant.
  q.SetSQL("SELECT CALCVISAGE(NULL, CURRENT_DATE) FROM RDB$DATABASE");
  q.ExecQuery();
  EXPECT_TRUE(q.Fields(0).IsNull());
  q.Close();
  // The text length in characters, not bytes.
  EXPECT_EQ(Value("SELECT STRLEN('Полис 123') FROM RDB$DATABASE").toInt(), 9);
  EXPECT_EQ(Value("SELECT STRLEN('') FROM RDB$DATABASE").toInt(), 0);
  // A missing text has no length: the answer is NULL and not 0.
  q.SetSQL("SELECT STRLEN(NULL) FROM RDB$DATABASE");
  q.ExecQuery();
  EXPECT_TRUE(q.Fields(0).IsNull());
  q.Close();
}

TEST_F(SchemaTest, CloseProcedurePostsTheCloseEvent) {
  // The listener has a connection of its own, as another running program would. It is declared
  // before the events object, so the events are destroyed while the connection still exists.
  std::unique_ptr<TIBDatabase> listenerDb = OpenConnection();
  TIBEvents events;
  events.SetDatabase(listenerDb.get());
  events.Events() << "CLOSE_APPLICATION";
  QStringList received;
  QObject::connect(&events, &TIBEvents::EventAlert, [&](const QString& name, int) { received << name; });
  // Registered before the event is posted. An event that is posted while nobody listens is not
  // kept for a later listener.
  events.RegisterEvents();
  tr.StartTransaction();
  Exec("EXECUTE PROCEDURE POST_CLOSE_APPLICATION");
  // The engine delivers events only when the transaction that posted them commits; without this
  // line the wait below would run to its end.
  tr.Commit();
  // The alert arrives through the event loop, so the test has to process events while it waits. It
  // stops at the first event and gives up after ten seconds, so a lost event fails the test and
  // does not hang it.
  QElapsedTimer t;
  t.start();
  while (received.isEmpty() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  // Compared as a list, so an event of another name fails as well as a missing one.
  EXPECT_EQ(received, QStringList{"CLOSE_APPLICATION"});
}

// The metadata of a database as text: tables with their columns and types,
// indexes, generators, roles, procedures, functions, triggers.
QString CatalogueText(const QString& path) {
  // Opens the file on a connection of its own, since the fixture's connection belongs to another
  // database and the calling test has no fixture.
  TIBDatabase db;
  db.SetDatabaseName(path);
  db.Params() = ConnectParams(QStringLiteral("SYSDBA"));
  db.Open();
  TIBTransaction tr;
  tr.SetDefaultDatabase(&db);
  // Reading is all this transaction does, so it is declared read-only and does not wait for locks.
  tr.Params() << "read_committed" << "rec_version" << "nowait" << "read";
  TIBSQL q;
  q.SetTransaction(&tr);
  // Every query is sorted by name, as the engine promises no order without it and two equal
  // databases could give different texts. The sources of procedures, functions and triggers are
  // included, so a difference in a body is found as well as one in a name.
  const char* const queries[] = {
      "SELECT RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME, RF.RDB$FIELD_POSITION, F.RDB$FIELD_TYPE, F.RDB$FIELD_LENGTH, "
      "F.RDB$FIELD_SCALE, F.RDB$FIELD_PRECISION, RF.RDB$NULL_FLAG FROM RDB$RELATION_FIELDS RF "
      "INNER JOIN RDB$FIELDS F ON (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) WHERE RF.RDB$SYSTEM_FLAG = 0 "
      "ORDER BY 1, 3",
      "SELECT I.RDB$INDEX_NAME, I.RDB$RELATION_NAME, I.RDB$UNIQUE_FLAG, S.RDB$FIELD_NAME, S.RDB$FIELD_POSITION "
      "FROM RDB$INDICES I INNER JOIN RDB$INDEX_SEGMENTS S ON (S.RDB$INDEX_NAME = I.RDB$INDEX_NAME) "
      "WHERE I.RDB$SYSTEM_FLAG = 0 ORDER BY 1, 5",
      "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1",
      "SELECT RDB$ROLE_NAME FROM RDB$ROLES ORDER BY 1",
      "SELECT RDB$PROCEDURE_NAME, RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1",
      "SELECT RDB$FUNCTION_NAME, RDB$FUNCTION_SOURCE FROM RDB$FUNCTIONS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1",
      "SELECT RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0 "
      "ORDER BY 1",
      "SELECT RDB$USER, RDB$RELATION_NAME, RDB$PRIVILEGE FROM RDB$USER_PRIVILEGES WHERE RDB$USER STARTING WITH 'RL_' "
      "ORDER BY 1, 2, 3",
  };
  QString out;
  for (const char* sql : queries) {
    q.SetSQL(sql);
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
      // The '|' after every field keeps neighbouring values apart: without it the fields "1" and
      // "12" would read the same as "11" and "2".
      for (int i = 0; i < q.FieldCount(); ++i) out += q.Fields(i).AsString().trimmed() + QLatin1Char('|');
      out += QLatin1Char('\n');
    }
    q.Close();
  }
  // Transaction and connection are ended before the text is returned, because the caller deletes
  // the file right afterwards.
  tr.Commit();
  db.Close();
  return out;
}

// A plain test without the fixture: it makes its two databases itself, because making them is what
// it measures and compares.
TEST(SchemaScript, TwoFreshDatabasesAreIdenticalAndQuicklyMade) {
  const QString script = ReferenceScriptPath();
  // Without the script there is nothing to create, so the test stops with a clear failure before
  // it touches a file.
  ASSERT_FALSE(script.isEmpty());
  QString texts[2];
  for (int i = 0; i < 2; ++i) {
    const QString path = DbTest::TempDir() + QStringLiteral("/twice%1.fdb").arg(i);
    // A file left by an interrupted run would stand in the way of creating the database.
    QFile::remove(path);
    QElapsedTimer t;
    t.start();
    CreateDatabaseFromScript(path, QStringLiteral("SYSDBA"), QString(), script);
    // Read before the catalogue is, so the limit applies to the creation alone.
    const qint64 ms = t.elapsed();
    std::printf("database %d made from the reference script in %lld ms\n", i + 1, static_cast<long long>(ms));
    EXPECT_LT(ms, 180000);  // about 5 s on an idle machine; forced writes make it wait for the disk
    // Kept until both runs are over; the files themselves are deleted one by one.
    texts[i] = CatalogueText(path);
    QFile::remove(path);
  }
  // Two empty texts would also be equal. The size shows that the catalogue was read.
  EXPECT_GT(texts[0].size(), 10000);
  // Equal texts mean that the script gives the same catalogue each time, with no generated name or
  // order that depends on the run, in what CatalogueText reads.
  EXPECT_EQ(texts[0], texts[1]);
}

// A visit service's exchange id is made by the database as 16 bytes; the
// registry build reads it through UUID_TO_CHAR.
TEST_F(SchemaTest, VisitServicesTakeAUuid) {
  tr.StartTransaction();
  // The same form as for cases and courses: fixed CHAR, OCTETS, 16 bytes.
  EXPECT_EQ(Value("SELECT F.RDB$FIELD_TYPE || ':' || F.RDB$CHARACTER_SET_ID || ':' || F.RDB$FIELD_LENGTH "
                  "FROM RDB$RELATION_FIELDS RF INNER JOIN RDB$FIELDS F ON (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) "
                  "WHERE RF.RDB$RELATION_NAME = 'VISITUSL' AND RF.RDB$FIELD_NAME = 'VISUSL_UUID'").toString(),
            QStringLiteral("14:1:16"));
  Exec("INSERT INTO VISITUSL (VISMD_CD) VALUES (1)");
  Exec("INSERT INTO VISITUSL (VISMD_CD, VISUSL_UUID) VALUES (2, CHAR_TO_UUID('0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9'))");
  // The service inserted without an identifier got one of full length, different from the given
  // one.
  EXPECT_EQ(Value("SELECT COUNT(DISTINCT VISUSL_UUID) FROM VISITUSL WHERE OCTET_LENGTH(VISUSL_UUID) = 16").toInt(), 2);
  // A given identifier passes the trigger unchanged.
  EXPECT_EQ(Value("SELECT UUID_TO_CHAR(VISUSL_UUID) FROM VISITUSL WHERE VISMD_CD = 2").toString(),
            QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"));
}

// Registry rows: the code sets hold their widths, the case and service
// identifiers come from the trigger when not given, and the policy
// procedure gives the insurer's dates and successor.
TEST_F(SchemaTest, RegistryRowsTakeUuidsAndPoliciesTheirInsurersDates) {
  tr.StartTransaction();
  EXPECT_EQ(Value("SELECT F.RDB$FIELD_TYPE || ':' || F.RDB$CHARACTER_SET_ID || ':' || F.RDB$FIELD_LENGTH "
                  "FROM RDB$RELATION_FIELDS RF INNER JOIN RDB$FIELDS F ON (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) "
                  "WHERE RF.RDB$RELATION_NAME = 'REESTR' AND RF.RDB$FIELD_NAME = 'OSSID_USL_UUID'").toString(),
            QStringLiteral("14:1:16"));
  // The widths have to match exactly, unlike those in Widths, where a wider column passes.
  for (const auto& [column, chars] : {std::pair{"SPCOCCUR_CD_SET", 24}, {"DSUN_CD_SET_SOP", 128},
                                      {"DSUN_CD_SET_OSL", 128}, {"PRSCRD_NMB_EXT", 40}})
    EXPECT_EQ(Value(QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF INNER JOIN RDB$FIELDS F "
                                   "ON (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) WHERE RF.RDB$RELATION_NAME = 'REESTR' "
                                   "AND RF.RDB$FIELD_NAME = '%1'")
                        .arg(QLatin1String(column)))
                  .toInt(),
              chars)
        << column;
  Exec("INSERT INTO REESTR (PRS_CD) VALUES (1)");
  Exec("INSERT INTO REESTR (PRS_CD, OSSID_SL_UUID) VALUES (2, CHAR_TO_UUID('0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9'))");
  // Each of the two rows has two identifiers. One was given and the database made the other three;
  // two distinct values in each column add up to 4, and a missing one would lower the sum, as NULL
  // is not counted.
  EXPECT_EQ(Value("SELECT COUNT(DISTINCT OSSID_SL_UUID) + COUNT(DISTINCT OSSID_USL_UUID) FROM REESTR").toInt(), 4);
  // The trigger fills only what is missing, so the given case identifier is still there although
  // the service identifier of the same row was made by the database.
  EXPECT_EQ(Value("SELECT UUID_TO_CHAR(OSSID_SL_UUID) FROM REESTR WHERE PRS_CD = 2").toString(),
            QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"));

  // The insurer ended on 31.12.2023 and names 6 as its successor, while the policy below begins in
  // 2021 and has no end.
  Exec("INSERT INTO INSCOMP (INSC_CD, INSC_DT_BEG, INSC_DT_END, INSC_ID_DLG) VALUES (5, '01.01.2020', '31.12.2023', 6)");
  Exec("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG) VALUES (10, 1, 1, 5, '01.01.2021')");
  // On 15.03.2024 the policy is still returned, although its insurer had already ended. The
  // insurer's dates and successor come along, so the reader of the row can see that and act on it.
  EXPECT_EQ(Value("SELECT PRSINS_ID || ':' || INSC_DT_BEG || ':' || INSC_DT_END || ':' || INSC_ID_DLG "
                  "FROM GET_PRS_POLICY(1, 1, '15.03.2024')").toString(),
            QStringLiteral("10:2020-01-01:2023-12-31:6"));
}

// Registry sums are rounded half away from zero, to the decimals asked.
TEST_F(SchemaTest, RegistryRoundingHalvesAwayFromZero) {
  tr.StartTransaction();
  // 2.345 gives 2.35 and -2.345 gives -2.35, so a half moves away from zero on both sides;
  // rounding to even would give 2.34. With 0 decimals 2.5 becomes 3. The results carry six
  // decimals whatever was asked, and NULL stays NULL.
  EXPECT_EQ(Value("SELECT DROUND(2.345, 2) || ' ' || DROUND(-2.345, 2) || ' ' || DROUND(2.5, 0) || ' ' || "
                  "DROUNDTFOMS(-0.005, 2) || ' ' || COALESCE(DROUND(NULL, 2), 'NULL') FROM RDB$DATABASE").toString(),
            QStringLiteral("2.350000 -2.350000 3.000000 -0.010000 NULL"));
}

// The sums of a contract, the rendered quantity of an item and the count of
// agreements; one service at most once per annex.
TEST_F(SchemaTest, ContractSumProcedures) {
  // Contract 1 has the factor 1.5, two annexes, three payments and rendered services, and
  // contracts 2 and 3 hang below it. The update procedures run last, when all the rows they sum
  // are in place.
  for (const char* sql :
       {"INSERT INTO PAYKIND (PKND_ID, PKND_CF) VALUES (1, 1.5)",
        "INSERT INTO CONTRACT (CNTRCT_ID, PKND_ID, CNTRCT_QTTY_REQ) VALUES (1, 1, 1)",
        "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_ID_PAR) VALUES (2, 1)",
        "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_ID_PAR) VALUES (3, 1)",
        "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (10, 1, 1)",
        "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (11, 1, 2)",
        "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (10, 5, 100, 2)",
        "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (11, 5, 10, 1)",
        "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE) VALUES (11, 6, 99)",
        "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID, CNTRCTPY_RSLT_CD) VALUES (1, 10, 1, 0)",
        "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID, CNTRCTPY_RSLT_CD) VALUES (2, 10, 2, -1000)",
        "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID, CNTRCTPY_RSLT_CD) VALUES (3, 11, 1, -1)",
        "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (1, 1, 300)",
        "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (2, 1, 40)",
        "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (3, 1, 1000)",
        "INSERT INTO VISITUSL (VISUSL_ID, CNTRCTANNX_ID, USL_CD, VISUSL_QTY, VISUSL_CNT) VALUES (1, 10, 5, 1, 2)",
        "INSERT INTO VISITUSL (VISUSL_ID, CNTRCTANNX_ID, USL_CD, VISUSL_QTY) VALUES (2, 10, 5, 1)",
        "INSERT INTO PERSCURS (PRSCS_CD, CNTRCTANNX_ID, USL_ID, USLGRP_ID, PRSCS_QTY) VALUES (1, 10, 5, 2, 4)",
        "INSERT INTO PERSCURS (PRSCS_CD, CNTRCTANNX_ID, USL_ID, USLGRP_ID, PRSCS_QTY) VALUES (2, 10, 5, 3, 7)",
        "EXECUTE PROCEDURE UPD_CONTRACT_SM(1)", "EXECUTE PROCEDURE UPD_CONTRACT_SM_DB(1)"})
    Exec(sql);
  // The contract's sum is (100 * 2 + 10 * 1) * 1.5 = 315; service 6 of annex 11 has no quantity
  // and adds nothing. Paid are 300 - 40 = 260: the payment of type 2 is subtracted, and the 1000
  // of the payment with result code -1 does not count, while the code -1000 does not keep the 40
  // out.
  EXPECT_EQ(Value("SELECT CNTRCT_SM || '|' || CNTRCT_SM_DB FROM CONTRACT WHERE CNTRCT_ID = 1").toString(),
            QStringLiteral("315.0000|260.00"));
  // The visit services give 1 * 2 and 1, where a missing count is taken as one. The course of
  // group 2 adds 4, and the total is 7. The course of group 3 with its quantity of 7 is left out.
  EXPECT_EQ(Value("SELECT CNTRCTANNX_ID_OUT || '|' || USL_ID_OUT || '|' || USL_QTTY FROM GET_CNTRCT_CR_QTTY(10, 5)")
                .toString(),
            QStringLiteral("10|5|7.00"));
  // Service 5 stands in annex 11 too, but nothing was rendered under it, so the quantity is 0.
  EXPECT_EQ(Value("SELECT USL_QTTY FROM GET_CNTRCT_CR_QTTY(11, 5)").toDouble(), 0.0);
  // The rendered rows of contract 1: its course of group 2 (its visit services have no visit here).
  EXPECT_EQ(Value("SELECT LIST(COALESCE(VISMD_CD, 0) || ':' || CNTRCTANNX_ID || ':' || USL_ID || ':' || VISUSL_QTY || ':' || "
                  "VISUSL_SM_CR, ' ') FROM GET_CNTRCT_CR(1)")
                .toString(),
            QStringLiteral("0:10:5:4.00:600.00"));
  // Contracts 2 and 3 name contract 1 as their parent. A contract without agreements gives 0 on
  // the next lines, not an empty result.
  EXPECT_EQ(Value("SELECT CNTRCT_ID_OUT || '|' || CNTRCT_CHLD_CNT FROM GET_CNTRCT_CHILD_CNT(1)").toString(),
            QStringLiteral("1|2"));
  EXPECT_EQ(Value("SELECT CNTRCT_CHLD_CNT FROM GET_CNTRCT_CHILD_CNT(2)").toInt(), 0);
  // Service 5 is already in annex 10. That it also stands in annex 11 was no obstacle, as the key
  // is annex and service together.
  EXPECT_THROW(Exec("INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE) VALUES (10, 5, 1)"), std::exception);
  // A payment's services sum by its annex's prices and its signed paid sum.
  Exec("INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (2, 5, 2)");
  // Service 6 has a price in annex 11 only, and payment 2 belongs to annex 10. So it adds nothing,
  // and the sum below is 100 * 2 * 1.5 = 300.
  Exec("INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (2, 6, 1)");
  EXPECT_EQ(Value("SELECT CNTRCTPY_ID_OUT || '|' || CNTRCTPY_SM_USL FROM GET_CNTRCTPAY_SM_USL(2)").toString(),
            QStringLiteral("2|300.00"));
  // The paid sum carries its sign: the 40 of this type 2 payment come back as -40. A payment that
  // does not exist gives 0.
  EXPECT_EQ(Value("SELECT CNTRCTPY_SM_PAY FROM GET_CNTRCTPAY_SM_PAY(2)").toDouble(), -40.0);
  EXPECT_EQ(Value("SELECT CNTRCTPY_SM_PAY FROM GET_CNTRCTPAY_SM_PAY(9)").toDouble(), 0.0);
  // Payment 1 already has a sum for payment mode 1, and a second row for the same mode is refused.
  EXPECT_THROW(Exec("INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (1, 1, 5)"), std::exception);
  // Two items of 99.99 at 1.5 (149.985 each): every sum rounds each charge
  // to cents first, so contract, payment and additional realisation agree.
  for (const char* sql :
       {"INSERT INTO CONTRACT (CNTRCT_ID, PKND_ID, CNTRCT_QTTY_REQ) VALUES (4, 1, 1)",
        "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (40, 4, 1)",
        "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (40, 7, 99.99, 1)",
        "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (40, 8, 99.99, 1)",
        "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID, CNTRCTPY_RSLT_CD) VALUES (40, 40, 1, 0)",
        "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (40, 7, 1)",
        "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (40, 8, 1)",
        "INSERT INTO CONTRACTCRADD (CNTRCT_ID, CNTRCTCRADD_DT, USL_ID, CNTRCTCRADD_PRICE, CNTRCTCRADD_QTTY) "
        "VALUES (4, '01.03.2024', 7, 99.99, 1)",
        "INSERT INTO CONTRACTCRADD (CNTRCT_ID, CNTRCTCRADD_DT, USL_ID, CNTRCTCRADD_PRICE, CNTRCTCRADD_QTTY) "
        "VALUES (4, '01.03.2024', 8, 99.99, 1)",
        "EXECUTE PROCEDURE UPD_CONTRACT_SM(4)", "EXECUTE PROCEDURE UPD_CONTRACT_SM_CR_ADD(4)"})
    Exec(sql);
  // Each charge of 149.985 is rounded to 149.99 and two of them make 299.98. Rounding only the
  // total of 299.97 would leave the three figures a cent apart. The cast brings CNTRCT_SM, which
  // is stored with four decimals, to the same form as the other two.
  EXPECT_EQ(Value("SELECT CAST(CNTRCT_SM AS NUMERIC(18,2)) || '|' || CNTRCT_SM_CR_ADD || '|' || "
                  "(SELECT CNTRCTPY_SM_USL FROM GET_CNTRCTPAY_SM_USL(40)) FROM CONTRACT WHERE CNTRCT_ID = 4")
                .toString(),
            QStringLiteral("299.98|299.98|299.98"));
}

}  // namespace

// The dated federal lists: text codes, the diagnosis code of the tumour
// books, the names at their federal lengths, the programme of V041 with its
// default, and the visit reasons of N018.
TEST_F(SchemaTest, DatedFederalListsHoldTheirCodesAndNames) {
  const struct {
    const char* Table;
    const char* Column;
    int Type;  // 37 VARCHAR, 8 INTEGER, 12 DATE
    // 0 for a column that is not text: its character length is NULL in the catalogue, and the
    // query turns that into 0.
    int Chars;
  } cases[] = {
      {"ONCCNTR", "ONCCNTR_NAME", 37, 320},     {"ONCSTAGE", "ONCSTG_CD", 37, 5},   {"ONCSTAGE", "DSUN_CD", 37, 7},
      {"ONCTUMOR", "ONCTMR_CD", 37, 5},         {"ONCTUMOR", "DSUN_CD", 37, 7},     {"ONCTUMOR", "ONCTMR_NAME", 37, 480},
      {"ONCNODE", "ONCND_CD", 37, 5},           {"ONCNODE", "DSUN_CD", 37, 7},      {"ONCNODE", "ONCND_NAME", 37, 320},
      {"ONCMETSTS", "ONCMTS_CD", 37, 5},        {"ONCMETSTS", "DSUN_CD", 37, 7},    {"ONCMETSTS", "ONCMTS_NAME", 37, 320},
      {"ONCMARK", "ONCMARK_CD", 37, 64},        {"ONCMARKRSLT", "ONCMARKRSLT_CD", 37, 32},
      {"COEFFDIFFTREAT2", "CFDFTR2_NAME", 37, 1024}, {"COEFFDIFFTREAT2", "PRGTP_ID", 8, 0},
      {"REASINTRCASE", "RSINTRCS_NAME", 37, 1024},   {"ONCREASON", "ONCRSN_ID", 8, 0},
      {"ONCREASON", "ONCRSN_NAME", 37, 80},     {"ONCREASON", "ONCRSN_DT_BEG", 12, 0}, {"ONCREASON", "ONCRSN_DT_END", 12, 0},
      {"ONCHIST", "ONCHIST_NAME", 37, 320},     {"ONCHIST", "ONCHIST_DT_BEG", 12, 0}, {"ONCHIST", "ONCHIST_DT_END", 12, 0},
      {"ONCHISTRSLT", "ONCHISTRSLT_NAME", 37, 320}, {"ONCHISTRSLT", "ONCHISTRSLT_DT_BEG", 12, 0},
      {"ONCHISTRSLT", "ONCHISTRSLT_DT_END", 12, 0}, {"ONCUSLTP", "ONCUSLTP_ID", 8, 0},
  };
  // Type and length are compared as one text, so a code turned into a number fails as well as one
  // that has become shorter. The length has to match exactly.
  for (const auto& c : cases)
    EXPECT_EQ(Value(QStringLiteral("SELECT F.RDB$FIELD_TYPE || ':' || COALESCE(F.RDB$CHARACTER_LENGTH, 0) "
                                   "FROM RDB$RELATION_FIELDS RF INNER JOIN RDB$FIELDS F "
                                   "ON (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) WHERE RF.RDB$RELATION_NAME = '%1' "
                                   "AND RF.RDB$FIELD_NAME = '%2'").arg(c.Table, c.Column)).toString(),
              QStringLiteral("%1:%2").arg(c.Type).arg(c.Chars))
        << c.Table << "." << c.Column;
  Exec("INSERT INTO COEFFDIFFTREAT2 (CFDFTR2_ID, CFDFTR2_NMB) VALUES (1, '1')");
  // The programme was not given in the insert, so the 1 is the column's default.
  EXPECT_EQ(Value("SELECT PRGTP_ID FROM COEFFDIFFTREAT2").toInt(), 1);
}

// The doctors' text books: ages with their months, small numbers and flags,
// text blobs, the group codes as text, the keys of the lists that had none,
// and the health-group delete with replacement.
TEST_F(SchemaTest, DoctorsTextBooksHoldTheirTypesAndKeys) {
  // Field types: 7 SMALLINT, 14 CHAR, 16 NUMERIC held in 64 bits... scale in RDB$FIELD_SCALE, 261 BLOB.
  const struct {
    const char* Table;
    const char* Column;
    // For example "8:1:-2:0" is an INTEGER with the numeric subtype and two decimals, and
    // "261:1:0:0" a text blob. Parts that the catalogue leaves NULL are read as 0.
    const char* Type;  // type:subtype:scale:characters
  } cases[] = {
      {"PKZNPR46", "PKZNPR46_AGE_EXT", "8:1:-2:0"},  {"CHLDRECOM", "CHLDRCM_AGE_EXT", "8:1:-2:0"},
      {"PKZNPR46", "PKZNPR46_NMB", "7:0:0:0"},       {"PKZNPR46", "PKZNPR46_NORMA", "7:0:0:0"},
      {"PKZPOV", "PKZPOV_NORMA", "7:0:0:0"},         {"CHLDRECOM", "CHLDRCM_DESCR", "261:1:0:0"},
      {"DOCPATTERN", "DPTN_DESCR", "261:1:0:0"},     {"PKZNPRGR", "PKZNPRGR_CD", "14:0:0:3"},
      {"PKZNPR", "PKZNPRGR_CD", "14:0:0:3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Value(QStringLiteral("SELECT F.RDB$FIELD_TYPE || ':' || COALESCE(F.RDB$FIELD_SUB_TYPE, 0) || ':' || "
                                   "COALESCE(F.RDB$FIELD_SCALE, 0) || ':' || COALESCE(F.RDB$CHARACTER_LENGTH, 0) "
                                   "FROM RDB$RELATION_FIELDS RF INNER JOIN RDB$FIELDS F "
                                   "ON (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) WHERE RF.RDB$RELATION_NAME = '%1' "
                                   "AND RF.RDB$FIELD_NAME = '%2'").arg(c.Table, c.Column)).toString(),
              QString::fromLatin1(c.Type))
        << c.Table << "." << c.Column;
  // These lists have to have a primary key; which columns it is made of shows only through the
  // refused inserts below.
  for (const char* table : {"REPNAME", "CHLDRECOM", "EPICRDPZN"})
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME = '%1' "
                                   "AND RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'").arg(table)).toInt(), 1)
        << table;
  Exec("INSERT INTO CHLDRECOM (CHLDRCM_AGE_EXT, CHLDRCM_DESCR) VALUES (4.06, 'Текст')");
  // The month stands in the two decimals, so the zero in 4.06 has to survive: 4.6 would be another
  // age.
  EXPECT_EQ(Value("SELECT CAST(CHLDRCM_AGE_EXT AS VARCHAR(10)) FROM CHLDRECOM").toString(), "4.06");
  // The same age a second time meets the key.
  EXPECT_ANY_THROW(Exec("INSERT INTO CHLDRECOM (CHLDRCM_AGE_EXT) VALUES (4.06)"));
  EXPECT_ANY_THROW(Exec("INSERT INTO EPICRDPZN (EPCR_AGE_EXT_BEG, EPCR_AGE_EXT_END) VALUES (1, 2)"));
  // The references of a deleted group move to the replacement.
  Exec("INSERT INTO GRPZD (GRPZD_ID, GRPZD_CD, GRPZD_NAME) VALUES (1, '1', 'I')");
  Exec("INSERT INTO GRPZD (GRPZD_ID, GRPZD_CD, GRPZD_NAME) VALUES (2, '2', 'II')");
  // Four tables refer to group 2: the patient, the visit, the group's own pattern and the patient
  // document.
  Exec("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, GRPZD_ID) VALUES (1, '01.01.2020', 2)");
  Exec("INSERT INTO VISITMED (VISMD_CD, GRPZD_ID) VALUES (1, 2)");
  Exec("INSERT INTO GRPZDPTN (GRPZDPTN_ID, GRPZD_ID) VALUES (1, 2)");
  Exec("INSERT INTO DOCUMPERS (DCMPRS_ID, GRPZD_ID) VALUES (1, 2)");
  Exec("EXECUTE PROCEDURE GRPZD_DEL_WITH_REPL(1, 2)");
  // Each of the four tables contributes one row, so 4 means that no reference was missed and none
  // was lost.
  EXPECT_EQ(Value("SELECT (SELECT COUNT(*) FROM PERSON WHERE GRPZD_ID = 1) + (SELECT COUNT(*) FROM VISITMED WHERE "
                  "GRPZD_ID = 1) + (SELECT COUNT(*) FROM GRPZDPTN WHERE GRPZD_ID = 1) + (SELECT COUNT(*) FROM DOCUMPERS "
                  "WHERE GRPZD_ID = 1) FROM RDB$DATABASE").toInt(), 4);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM GRPZD").toInt(), 2);  // the caller deletes the row
  // Refused are the same group twice, a missing replacement and a missing group to replace.
  for (const char* call : {"EXECUTE PROCEDURE GRPZD_DEL_WITH_REPL(1, 1)", "EXECUTE PROCEDURE GRPZD_DEL_WITH_REPL(NULL, 2)",
                           "EXECUTE PROCEDURE GRPZD_DEL_WITH_REPL(1, NULL)"})
    EXPECT_ANY_THROW(Exec(call)) << call;
}

TEST_F(SchemaTest, ServiceProgrammeItemsAreKeyedAndCounted) {
  tr.StartTransaction();
  // A programme has to have a code; the name alone is not enough.
  EXPECT_ANY_THROW(Exec("INSERT INTO PROGRAMUSL (PRGUSL_ID, PRGUSL_NAME) VALUES (1, 'Без кода')"));
  // Nine characters are one too many and raise an error, so the code is not cut silently. The next
  // line shows that eight fit.
  EXPECT_ANY_THROW(Exec("INSERT INTO PROGRAMUSL (PRGUSL_ID, PRGUSL_CD, PRGUSL_NAME) VALUES (1, '123456789', 'Длинный')"));
  Exec("INSERT INTO PROGRAMUSL (PRGUSL_ID, PRGUSL_CD, PRGUSL_NAME) VALUES (1, '12345678', 'Чекап')");
  // An item that names only its programme and service is refused; the next line adds quantity and
  // price and is accepted.
  EXPECT_ANY_THROW(Exec("INSERT INTO PROGRAMUSLITM (PRGUSL_ID, USL_ID) VALUES (1, 7)"));
  Exec("INSERT INTO PROGRAMUSLITM (PRGUSL_ID, USL_ID, PRGUSLITM_QTTY, PRGUSLITM_PRICE) VALUES (1, 7, 1.54, 12.345)");
  EXPECT_ANY_THROW(Exec("INSERT INTO PROGRAMUSLITM (PRGUSL_ID, USL_ID, PRGUSLITM_QTTY) VALUES (1, 7, 1)"));
  // The columns round what they get: the quantity to one decimal, 1.54 to 1.5, and the price to
  // two, 12.345 to 12.35.
  EXPECT_EQ(Value("SELECT PRGUSLITM_QTTY || '|' || PRGUSLITM_PRICE FROM PROGRAMUSLITM").toString(), QStringLiteral("1.5|12.35"));
}

TEST_F(SchemaTest, SickLeaveChainProceduresWalkUpAndDownAndStopOnACycle) {
  tr.StartTransaction();
  // Type 7, a SMALLINT.
  EXPECT_EQ(Value("SELECT F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS RF INNER JOIN RDB$FIELDS F ON "
                  "(F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) WHERE RF.RDB$RELATION_NAME = 'HOSPSHEET' "
                  "AND RF.RDB$FIELD_NAME = 'HSPSH_DESTTP_ID'").toInt(), 7);
  // 1 <- 2 <- 3 and 1 <- 4 (issued before 3); 10 <-> 11 a cycle.
  Exec("INSERT INTO HOSPSHEET (HSPSH_ID, HSPSH_ID_PAR, HSPSH_DT_CREATE) VALUES (1, NULL, '01.03.2024')");
  // The day of issue matters beside the parent: certificate 4 was inserted after 3 but issued
  // before it.
  Exec("INSERT INTO HOSPSHEET (HSPSH_ID, HSPSH_ID_PAR, HSPSH_DT_CREATE) VALUES (2, 1, '10.03.2024')");
  Exec("INSERT INTO HOSPSHEET (HSPSH_ID, HSPSH_ID_PAR, HSPSH_DT_CREATE) VALUES (3, 2, '20.03.2024')");
  Exec("INSERT INTO HOSPSHEET (HSPSH_ID, HSPSH_ID_PAR, HSPSH_DT_CREATE) VALUES (4, 1, '15.03.2024')");
  // Each of the two names the other as its parent, so the first insert refers to a certificate
  // that does not exist yet and is accepted all the same.
  Exec("INSERT INTO HOSPSHEET (HSPSH_ID, HSPSH_ID_PAR, HSPSH_DT_CREATE) VALUES (10, 11, '01.03.2024')");
  Exec("INSERT INTO HOSPSHEET (HSPSH_ID, HSPSH_ID_PAR, HSPSH_DT_CREATE) VALUES (11, 10, '02.03.2024')");
  // Joins the rows in the order in which the procedure returns them, so the order is checked
  // together with the content.
  auto list = [this](const QString& sql) {
    return Value("SELECT LIST(HSPSH_ID, ',') FROM (" + sql + ")").toString();
  };
  // All descendants, not only the direct ones: 3 hangs on 2. The certificate asked for is not in
  // its own list.
  EXPECT_EQ(list("SELECT HSPSH_ID FROM GET_HSPSH_CHILD(1)"), "2,4,3");
  // Upwards the list does start with the certificate itself, and then goes parent by parent to the
  // first one.
  EXPECT_EQ(list("SELECT HSPSH_ID FROM GET_HSPSH_PARENT(3)"), "3,2,1");
  EXPECT_EQ(Value("SELECT HSPSH_ID_PAR FROM GET_HSPSH_PARENT(3) WHERE HSPSH_ID = 3").toInt(), 2);
  // 11 is the child of 10 and 10 the child of 11. The walk ends when it is back at its start;
  // without that check it would not end at all.
  EXPECT_EQ(list("SELECT HSPSH_ID FROM GET_HSPSH_CHILD(10)"), "11");
  // Upwards the same: each certificate of the cycle is listed once.
  EXPECT_EQ(list("SELECT HSPSH_ID FROM GET_HSPSH_PARENT(10)"), "10,11");
  // 3 has no successor, and the result is empty.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM GET_HSPSH_CHILD(3)").toInt(), 0);
  // Periods are unique by certificate and first day; a row without a first day stays allowed.
  Exec("INSERT INTO HOSPSHEETITM (HSPSH_ID, HSPSHITM_DT_BEG, DSUN_CD) VALUES (1, '01.03.2024', 'J06.9')");
  // The same certificate and first day are refused even though the diagnosis is missing this time,
  // so the diagnosis is not part of the key.
  EXPECT_ANY_THROW(Exec("INSERT INTO HOSPSHEETITM (HSPSH_ID, HSPSHITM_DT_BEG) VALUES (1, '01.03.2024')"));
  // A period that has no first day yet can be stored, with its certificate and, on the next line,
  // even without one.
  Exec("INSERT INTO HOSPSHEETITM (HSPSH_ID) VALUES (1)");
  Exec("INSERT INTO HOSPSHEETITM (HSPSH_ID) VALUES (NULL)");
}

// Template items keep small order numbers; an item's values and text values
// go with it, and with the option variant they belong to.
TEST_F(SchemaTest, TemplateValuesGoWithTheirItemAndVariant) {
  tr.StartTransaction();
  // These numbers and flags are small by intent and not keys, so type 7 is expected.
  for (const char* col : {"EPMRTPITM.EPMRTPITM_N_REC", "EPMRTPITM.EPMRTPITM_SET", "EPMRTPITMVAL.EPMRTPIV_N_REC",
                          "EPMRTPITMVAL.EPMRTPIV_DEFLT"}) {
    const QString c = QString::fromLatin1(col);
    EXPECT_EQ(Value(QStringLiteral("SELECT F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS RF INNER JOIN RDB$FIELDS F ON "
                                   "(F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) WHERE RF.RDB$RELATION_NAME = '%1' AND "
                                   "RF.RDB$FIELD_NAME = '%2'").arg(c.section('.', 0, 0), c.section('.', 1)))
                  .toInt(),
              7)
        << col;
  }
  // Variant 1 is used by one value and one text of item 11. Item 10 has a value and a text without
  // a variant, and item 11 a second value without one, so the two deletes below take different
  // rows.
  Exec("INSERT INTO EPMRTPOPTVAL (EPMRTPOV_ID, EPMRTP_ID, EPMRTPOV_NAME) VALUES (1, 1, 'А')");
  Exec("INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_N_REC) VALUES (10, 1, 1)");
  Exec("INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_N_REC) VALUES (11, 1, 2)");
  Exec("INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_N_REC, EPMRTPIV_NAME) VALUES (20, 10, 1, 'Да')");
  Exec("INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_N_REC, EPMRTPIV_NAME, EPMRTPOV_ID) "
       "VALUES (21, 11, 1, 'Нет', 1)");
  Exec("INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_N_REC, EPMRTPIV_NAME) VALUES (22, 11, 2, 'Иное')");
  Exec("INSERT INTO EPMRTPITMVALTXT (EPMRTPIVT_ID, EPMRTPITM_ID, EPMRTPIVT_TXT) VALUES (30, 10, 'Т')");
  Exec("INSERT INTO EPMRTPITMVALTXT (EPMRTPIVT_ID, EPMRTPITM_ID, EPMRTPIVT_TXT, EPMRTPOV_ID) VALUES (31, 11, 'Т', 1)");
  // Item 99 does not exist, so its value is refused.
  EXPECT_ANY_THROW(Exec("INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_N_REC) VALUES (23, 99, 1)"));
  Exec("DELETE FROM EPMRTPITM WHERE EPMRTPITM_ID = 10");
  // Item 10 took value 20 and text 30 along; what belongs to item 11 is untouched.
  EXPECT_EQ(Value("SELECT LIST(EPMRTPIV_ID) FROM EPMRTPITMVAL").toString(), "21,22");
  EXPECT_EQ(Value("SELECT LIST(EPMRTPIVT_ID) FROM EPMRTPITMVALTXT").toString(), "31");
  Exec("DELETE FROM EPMRTPOPTVAL WHERE EPMRTPOV_ID = 1");
  // The variant took value 21 and text 31. Value 22 of the same item has no variant and stays, so
  // the item itself was not affected.
  EXPECT_EQ(Value("SELECT LIST(EPMRTPIV_ID) FROM EPMRTPITMVAL").toString(), "22");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM EPMRTPITMVALTXT").toInt(), 0);
  // The specialities a template serves go with it.
  Exec("INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME) VALUES (5, 'Осмотр')");
  Exec("INSERT INTO MEDSPECEPMRTP (MDSPC_ID, EPMRTP_ID) VALUES (1, 5)");
  // Template 999 does not exist, so no speciality can be linked to it.
  EXPECT_ANY_THROW(Exec("INSERT INTO MEDSPECEPMRTP (MDSPC_ID, EPMRTP_ID) VALUES (1, 999)"));
  Exec("DELETE FROM EPMRTP WHERE EPMRTP_ID = 5");
  // The link went with template 5.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM MEDSPECEPMRTP").toInt(), 0);
}

// The details of a medical record are keyed by the record and go with it;
// the record keeps its notes, diagnosis text, bands and file.
TEST_F(SchemaTest, RecordDetailsAreKeyedAndGoWithTheirRecord) {
  // The key always starts with the record, so the details of one record are found through the key
  // alone. The same list serves again at the end for the counts after the delete.
  const std::pair<const char*, const char*> keys[] = {
      {"EPMRFIXFIELD", "EPMR_ID,EPMRTPFXFLD_ID"}, {"EPMRINDVAL", "EPMR_ID,EPMRTPITM_ID"},
      {"EPMRINDVALSET", "EPMR_ID,EPMRTPITM_ID,EPMRTPIV_ID"}, {"EPMRNPR", "EPMR_ID,PKZNPR_ID"},
      {"EPMRNPR46", "EPMR_ID,EPMRNPR46_N_REC"},
  };
  for (const auto& [table, fields] : keys)
    EXPECT_EQ(Value(QStringLiteral("SELECT LIST(TRIM(S.RDB$FIELD_NAME), ',') FROM (SELECT S.RDB$FIELD_NAME FROM "
                                   "RDB$RELATION_CONSTRAINTS C INNER JOIN RDB$INDEX_SEGMENTS S ON (S.RDB$INDEX_NAME = "
                                   "C.RDB$INDEX_NAME) WHERE C.RDB$RELATION_NAME = '%1' AND C.RDB$CONSTRAINT_TYPE = "
                                   "'PRIMARY KEY' ORDER BY S.RDB$FIELD_POSITION) S")
                        .arg(table))
                  .toString(),
              QString::fromLatin1(fields))
        << table;
  // The notes hold apostrophes, doubled in SQL, which are read back below as the text was meant.
  Exec("INSERT INTO EPMR (EPMR_ID, EPMR_NOTES, EPMR_DGNS, HEIGHTAGE_ID, BMIAGE_SDS, EPMRTPOV_ID) VALUES (1, 'Жалоб ''нет''', "
       "'K09.1', 3, 1.25, 7)");
  Exec("INSERT INTO EPMRFIXFIELD (EPMR_ID, EPMRTPFXFLD_ID, EPMRFXFLD_VAL) VALUES (1, 2, 0.4)");
  // The value differs, 5 and not 0.4, yet the row is refused: the key is the record and the field,
  // so a field has one value in a record.
  EXPECT_ANY_THROW(Exec("INSERT INTO EPMRFIXFIELD (EPMR_ID, EPMRTPFXFLD_ID, EPMRFXFLD_VAL) VALUES (1, 2, 5)"));
  Exec("INSERT INTO EPMRINDVAL (EPMR_ID, EPMRTPITM_ID, EPMRINDV_TXT, EPMRINDV_NUM) VALUES (1, 10, 'Текст', 36.6)");
  Exec("INSERT INTO EPMRINDVALSET (EPMR_ID, EPMRTPITM_ID, EPMRTPIV_ID) VALUES (1, 10, 20)");
  Exec("INSERT INTO EPMRNPR (EPMR_ID, PKZNPR_ID) VALUES (1, 5)");
  Exec("INSERT INTO EPMRNPR46 (EPMR_ID, EPMRNPR46_N_REC, PKZNPR46GR_CD) VALUES (1, 1, 2)");
  // Record 999 does not exist; its detail is refused by the reference.
  EXPECT_ANY_THROW(Exec("INSERT INTO EPMRNPR (EPMR_ID, PKZNPR_ID) VALUES (999, 5)"));
  // Compared exactly with the double 0.4, so a column that keeps no decimals would fail.
  EXPECT_EQ(Value("SELECT EPMRFXFLD_VAL FROM EPMRFIXFIELD").toDouble(), 0.4);
  EXPECT_EQ(Value("SELECT EPMR_NOTES FROM EPMR").toString(), "Жалоб 'нет'");
  // Every one of the five tables in keys got a row for record 1 above, so the zero counts below
  // show five cascades at work.
  Exec("DELETE FROM EPMR WHERE EPMR_ID = 1");
  for (const auto& [table, fields] : keys)
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0) << table;
}

// The implants are keyed by the book's identifier; the registry code may be
// missing and is no longer generated.
TEST_F(SchemaTest, ImplantsAreKeyedByTheBookIdentifier) {
  // Implant 1 is stored without a registry code. The count below finds it as the one row with
  // NULL, so no trigger filled the code in.
  Exec("INSERT INTO IMPLANT (IMPL_ID, IMPL_NAME) VALUES (1, 'A')");
  // Implant 2 names implant 1 as its parent by identifier, not by code.
  Exec("INSERT INTO IMPLANT (IMPL_ID, IMPL_ID_PAR, IMPL_CD, IMPL_NAME, IMPL_ORDER, IMPL_DT_BEG) VALUES (2, 1, 7, 'B', 3, '01.01.2022')");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM IMPLANT WHERE IMPL_CD IS NULL").toInt(), 1);
  // The code 8 is new and the identifier 2 is not, so it is the identifier that is refused.
  EXPECT_ANY_THROW(Exec("INSERT INTO IMPLANT (IMPL_ID, IMPL_CD) VALUES (2, 8)"));
  // The absence of the generator is checked in the catalogue, in addition to the empty code above.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'GEN_IMPL_CD'").toInt(), 0);
}
