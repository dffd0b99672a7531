#include "RefBookFields.h"

namespace {
using RefFldK = TRefFldKind;
}  // namespace

extern const TRefClassifBook cRefBookO001{"RCCW", "zap", false, true,
    {{"KOD", RefFldK::Text}, {"NAME11", RefFldK::Split}, {"ALFA2", RefFldK::Text}, {"ALFA3", RefFldK::Text}},
    {"RCCW_CD", "RCCW_NAME_SH", "RCCW_NAME", "RCCW_CD_SMB_2", "RCCW_CD_SMB_3"}, "RCCW_CD", {1, 2, 3, 4}};
extern const TRefClassifBook cRefBookV010{"PAYMETHOD", "zap", false, false,
    {{"IDSP", RefFldK::Int}, {"SPNAME", RefFldK::Text, 128}, {"DATEBEG", RefFldK::DateReq}, {"DATEEND", RefFldK::Date}},
    {"PYMETH_ID", "PYMETH_NAME", "PYMETH_DT_BEG", "PYMETH_DT_END"}, "PYMETH_ID", {1, 2, 3}};
extern const TRefClassifBook cRefBookF008{"POLICYTP", "zap", false, false, {{"IDDOC", RefFldK::Int}, {"DOCNAME", RefFldK::Text, 128}},
    {"PLCYTP_ID", "PLCYTP_NAME"}, "PLCYTP_ID", {1}};
extern const TRefClassifBook cRefBookV020{"PRFBED", "zap", false, false,
    {{"IDK_PR", RefFldK::Int}, {"K_PRNAME", RefFldK::Text, 240}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
    {"PRFBD_ID", "PRFBD_NAME", "PRFBD_DT_BEG", "PRFBD_DT_END"}, "PRFBD_ID", {1, 3}};
extern const TRefClassifBook cRefBookV002{"PRFMED", "zap", false, true,
    {{"IDPR", RefFldK::Int}, {"PRNAME", RefFldK::Text, 320}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
    {"PRFMD_ID", "PRFMD_NAME", "PRFMD_DT_BEG", "PRFMD_DT_END"}, "PRFMD_ID", {1, 3}};
extern const TRefClassifBook cRefBookT004{"PRVLG", "REC", true, false, {{"PRVLG_CD", RefFldK::Text}, {"PRVLG_NAME", RefFldK::Text, 240}},
    {"PRVLG_CD", "PRVLG_NAME"}, "PRVLG_ID", {1}, ", PRVLG_ID", ", NULL"};
extern const TRefClassifBook cRefBookV009{"RSLTOBR", "zap", false, true,
    {{"IDRMP", RefFldK::Int}, {"RMPNAME", RefFldK::Text, 320}, {"DL_USLOV", RefFldK::Int}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
    {"RSLTOBR_ID", "RSLTOBR_NAME", "USLGRP_ID", "RSLTOBR_DT_BEG", "RSLTOBR_DT_END"}, "RSLTOBR_ID", {1, 4}};
extern const TRefClassifBook cRefBookV017{"RSLTSLUCHDISP", "zap", false, false,
    {{"IDDR", RefFldK::IntOpt}, {"DRNAME", RefFldK::Text}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
    {"RSLTSLDSP_ID", "RSLTSLDSP_NAME", "RSLTSLDSP_DT_BEG", "RSLTSLDSP_DT_END"}, "RSLTSLDSP_ID", {1, 2, 3}};
extern const TRefClassifBook cRefBookV006{"USLGRP", "zap", false, false, {{"IDUMP", RefFldK::Int}, {"UMPNAME", RefFldK::Text, 64}},
    {"USLGRP_CD", "USLGRP_NAME"}, "USLGRP_CD", {1}, ", USLGRP_FIRST_LAST_ONE_DAY, USLGRP_PRSCS_DT_SEL", ", 0, 0"};
extern const TRefClassifBook cRefBookV014{"MEDHLPFRM", "zap", false, true,
    {{"IDFRMMP", RefFldK::Int}, {"FRMMPNAME", RefFldK::Text, 240}, {"DATEBEG", RefFldK::DateToday}, {"DATEEND", RefFldK::Date}},
    {"MDHLPFRM_ID", "MDHLPFRM_NAME", "MDHLPFRM_DT_BEG", "MDHLPFRM_DT_END"}, "MDHLPFRM_ID", {1, 2, 3}};
extern const TRefClassifBook cRefBookV028{"DIRKIND", "zap", false, false,
    {{"IDVN", RefFldK::Int}, {"N_VN", RefFldK::TextNull, 80}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
    {"DIRKND_ID", "DIRKND_NAME", "DIRKND_DT_BEG", "DIRKND_DT_END"}, "DIRKND_ID", {1, 2, 3}};
extern const TRefClassifBook cRefBookV029{"METHDGNSTD", "zap", false, false,
    {{"IDMET", RefFldK::Int}, {"N_MET", RefFldK::TextNull, 80}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
    {"MTHDGNSTD_ID", "MTHDGNSTD_NAME", "MTHDGNSTD_DT_BEG", "MTHDGNSTD_DT_END"}, "MTHDGNSTD_ID", {1, 2, 3}};
extern const TRefClassifBook cRefBookV027{"DSCHAR", "zap", false, false,
    {{"IDCZ", RefFldK::Int}, {"N_CZ", RefFldK::Text, 64}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
    {"DSCH_CD", "DSCH_NAME", "DSCH_DT_BEG", "DSCH_DT_END"}, "DSCH_CD", {1, 2, 3}};
extern const TRefClassifBook cRefBookV008{"MEDHLPTP", "zap", false, true,
    {{"IDVMP", RefFldK::Int}, {"VMPNAME", RefFldK::Text, 320}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
    {"MDHLPTP_ID", "MDHLPTP_NAME", "MDHLPTP_DT_BEG", "MDHLPTP_DT_END"}, "MDHLPTP_ID", {1, 2, 3}, "", "", true};
extern const TRefClassifBook cRefBookV012{"ISHODZAB", "zap", false, true,
    {{"IDIZ", RefFldK::Int}, {"IZNAME", RefFldK::Text, 64}, {"DL_USLOV", RefFldK::Int}, {"DATEBEG", RefFldK::Date},
     {"DATEEND", RefFldK::Date}},
    {"ISHDZAB_ID", "ISHDZAB_NAME", "USLGRP_ID", "ISHDZAB_DT_BEG", "ISHDZAB_DT_END"}, "ISHDZAB_ID", {1, 4}, "", "", true};
extern const TRefClassifBook cRefBookF011{"DOCUMPERS", "zap", false, false,
    {{"IDDoc", RefFldK::Int}, {"DocName", RefFldK::Text, 160}, {"DocSer", RefFldK::Text, 8}, {"DocNum", RefFldK::Text, 12},
     {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
    {"DCMPRS_ID", "DCMPRS_NAME", "DCMPRS_PATTERN_SER", "DCMPRS_PATTERN_NMB", "DCMPRS_DT_BEG", "DCMPRS_DT_END"}, "DCMPRS_ID",
    {1, 2, 3, 4, 5}};

extern const std::vector<TRefFld> cRefFldsV016 = {
    {"IDDT", RefFldK::Text}, {"DTNAME", RefFldK::Text, 240}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}};
extern const std::vector<TRefFld> cRefFldsV019 = {
    {"IDHM", RefFldK::Int, 0, true}, {"HMNAME", RefFldK::Text, 0, true}, {"HVID", RefFldK::Text}, {"DIAG", RefFldK::Text, 0, true}};
extern const std::vector<TRefFld> cRefFldsF002 = {
    {"tf_okato", RefFldK::Text}, {"smocod", RefFldK::Text}, {"nam_smok", RefFldK::Text, 128}, {"Ogrn", RefFldK::Text}};
extern const std::vector<TRefFld> cRefFldsF002Incl = {{"d_begin", RefFldK::Date}, {"d_end", RefFldK::Text}};
extern const std::vector<TRefFld> cRefFldsV021 = {{"MDSPC_CD_V021", RefFldK::Int, 0, true},
                                                  {"MDSPC_NAME", RefFldK::Text, 0, true},
                                                  {"MDSPC_DT_BEG", RefFldK::Date, 0, true}};
extern const std::vector<TRefFld> cRefFldsMedSpecOper = {{"USLGRP_ID", RefFldK::Int, 0, true},
                                                         {"MDSPC_CD_V021", RefFldK::Int, 0, true},
                                                         {"OPER_CD", RefFldK::Text, 0, true},
                                                         {"MDSPCOP_DEFLT", RefFldK::Int, 0, true}};
extern const std::vector<TRefFld> cRefFldsM003 = {{"ID", RefFldK::Int, 0, true}, {"PROFILE", RefFldK::Text}};
extern const std::vector<TRefFld> cRefFldsIMPL = {{"ID", RefFldK::Int, 0, true},
                                                  {"PARENT", RefFldK::IntOpt},
                                                  {"RZN", RefFldK::IntOpt},
                                                  {"NAME", RefFldK::Text, 80},
                                                  {"ORDER", RefFldK::Int}};

extern const std::vector<TRefFld> cRefFldsV025 = {
    {"IDPC", RefFldK::Text}, {"N_PC", RefFldK::Text, 64}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}};
extern const std::vector<TRefFld> cRefFldsT002 = {{"SPCOCCUR_CD", RefFldK::Int, 0, true},          {"SPCOCCUR_NAME", RefFldK::Text, 128, true},
                                           {"SPCOCCUR_DT_BEG", RefFldK::DateReq, 0, true},  {"SPCOCCUR_DT_END", RefFldK::Date},
                                           {"SPCOCCUR_REQ", RefFldK::Int, 0, true},         {"SPCOCCUR_ONCSUSP_END", RefFldK::Int, 0, true},
                                           {"SPCOCCUR_PODUSH", RefFldK::Int, 0, true},      {"SPCOCCUR_CD", RefFldK::Text}};

const std::vector<const TRefClassifBook*> cRefClassifBooks = {&cRefBookO001, &cRefBookV010, &cRefBookF008, &cRefBookV020,
                                                              &cRefBookV002, &cRefBookT004, &cRefBookV009, &cRefBookV017,
                                                              &cRefBookV006, &cRefBookV014, &cRefBookV028, &cRefBookV029,
                                                              &cRefBookV027, &cRefBookV008, &cRefBookV012, &cRefBookF011};

const TRefGrowthTable cRefGrowthTables[5] = {
    {"HEIGHTAGE", "HGHTAG_SEX", "HGHTAG_DAY", true},
    {"BMIAGE", "BMIAG_SEX", "BMIAG_DAY", true},
    {"CIRCHEADAGE", "CRCHDAG_SEX", "CRCHDAG_DAY", true},
    {"HEIGHTAGE519", "HGHTAG519_SEX", "HGHTAG519_MONTH", false},
    {"BMIAGE519", "BMIAG519_SEX", "BMIAG519_MONTH", false},
};

std::vector<TRefFld> RefGrowthFlds(int table) {
  static const char* const sd[] = {"SD4N", "SD3N", "SD2N", "SD1N", "SD0", "SD1P", "SD2P", "SD3P", "SD4P"};
  const TRefGrowthTable& t = cRefGrowthTables[table];
  std::vector<TRefFld> flds{{t.AgeCol, TRefFldKind::Int, 0, true}};
  for (int i = t.Nine ? 0 : 1; i < (t.Nine ? 9 : 8); ++i) flds.push_back({sd[i], TRefFldKind::Float, 0, true});
  return flds;
}
