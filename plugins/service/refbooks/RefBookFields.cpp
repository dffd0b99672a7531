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

extern const std::vector<TRefFld> cRefFldsV025 = {
    {"IDPC", RefFldK::Text}, {"N_PC", RefFldK::Text, 64}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}};
extern const std::vector<TRefFld> cRefFldsT002 = {{"SPCOCCUR_CD", RefFldK::Int, 0, true},          {"SPCOCCUR_NAME", RefFldK::Text, 128, true},
                                           {"SPCOCCUR_DT_BEG", RefFldK::DateReq, 0, true},  {"SPCOCCUR_DT_END", RefFldK::Date},
                                           {"SPCOCCUR_REQ", RefFldK::Int, 0, true},         {"SPCOCCUR_ONCSUSP_END", RefFldK::Int, 0, true},
                                           {"SPCOCCUR_PODUSH", RefFldK::Int, 0, true},      {"SPCOCCUR_CD", RefFldK::Text}};

const std::vector<const TRefClassifBook*> cRefClassifBooks = {&cRefBookO001, &cRefBookV010, &cRefBookF008, &cRefBookV020,
                                                              &cRefBookV002, &cRefBookT004, &cRefBookV009, &cRefBookV017,
                                                              &cRefBookV006, &cRefBookV014};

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
