#include "RefRowSpecs.h"

namespace {
using RefSpecK = TRefFldKind;
}  // namespace

extern const TRefClassifBook cRefBookO001{"RCCW", "zap", false, true,
    {{"KOD", RefSpecK::Text}, {"NAME11", RefSpecK::Split}, {"ALFA2", RefSpecK::Text}, {"ALFA3", RefSpecK::Text}},
    {"RCCW_CD", "RCCW_NAME_SH", "RCCW_NAME", "RCCW_CD_SMB_2", "RCCW_CD_SMB_3"}, "RCCW_CD", {1, 2, 3, 4}};
extern const TRefClassifBook cRefBookV010{"PAYMETHOD", "zap", false, false,
    {{"IDSP", RefSpecK::Int}, {"SPNAME", RefSpecK::Text, 128}, {"DATEBEG", RefSpecK::DateReq}, {"DATEEND", RefSpecK::Date}},
    {"PYMETH_ID", "PYMETH_NAME", "PYMETH_DT_BEG", "PYMETH_DT_END"}, "PYMETH_ID", {1, 2, 3}};
extern const TRefClassifBook cRefBookF008{"POLICYTP", "zap", false, false, {{"IDDOC", RefSpecK::Int}, {"DOCNAME", RefSpecK::Text, 128}},
    {"PLCYTP_ID", "PLCYTP_NAME"}, "PLCYTP_ID", {1}};
extern const TRefClassifBook cRefBookV020{"PRFBED", "zap", false, false,
    {{"IDK_PR", RefSpecK::Int}, {"K_PRNAME", RefSpecK::Text, 240}, {"DATEBEG", RefSpecK::Date}, {"DATEEND", RefSpecK::Date}},
    {"PRFBD_ID", "PRFBD_NAME", "PRFBD_DT_BEG", "PRFBD_DT_END"}, "PRFBD_ID", {1, 3}};
extern const TRefClassifBook cRefBookV002{"PRFMED", "zap", false, true,
    {{"IDPR", RefSpecK::Int}, {"PRNAME", RefSpecK::Text, 320}, {"DATEBEG", RefSpecK::Date}, {"DATEEND", RefSpecK::Date}},
    {"PRFMD_ID", "PRFMD_NAME", "PRFMD_DT_BEG", "PRFMD_DT_END"}, "PRFMD_ID", {1, 3}};
extern const TRefClassifBook cRefBookT004{"PRVLG", "REC", true, false, {{"PRVLG_CD", RefSpecK::Text}, {"PRVLG_NAME", RefSpecK::Text, 240}},
    {"PRVLG_CD", "PRVLG_NAME"}, "PRVLG_ID", {1}, ", PRVLG_ID", ", NULL"};
extern const TRefClassifBook cRefBookV009{"RSLTOBR", "zap", false, true,
    {{"IDRMP", RefSpecK::Int}, {"RMPNAME", RefSpecK::Text, 320}, {"DL_USLOV", RefSpecK::Int}, {"DATEBEG", RefSpecK::Date}, {"DATEEND", RefSpecK::Date}},
    {"RSLTOBR_ID", "RSLTOBR_NAME", "USLGRP_ID", "RSLTOBR_DT_BEG", "RSLTOBR_DT_END"}, "RSLTOBR_ID", {1, 4}};
extern const TRefClassifBook cRefBookV017{"RSLTSLUCHDISP", "zap", false, false,
    {{"IDDR", RefSpecK::IntOpt}, {"DRNAME", RefSpecK::Text}, {"DATEBEG", RefSpecK::Date}, {"DATEEND", RefSpecK::Date}},
    {"RSLTSLDSP_ID", "RSLTSLDSP_NAME", "RSLTSLDSP_DT_BEG", "RSLTSLDSP_DT_END"}, "RSLTSLDSP_ID", {1, 2, 3}};
extern const TRefClassifBook cRefBookV006{"USLGRP", "zap", false, false, {{"IDUMP", RefSpecK::Int}, {"UMPNAME", RefSpecK::Text, 64}},
    {"USLGRP_CD", "USLGRP_NAME"}, "USLGRP_CD", {1}, ", USLGRP_FIRST_LAST_ONE_DAY, USLGRP_PRSCS_DT_SEL", ", 0, 0"};
extern const TRefClassifBook cRefBookV014{"MEDHLPFRM", "zap", false, true,
    {{"IDFRMMP", RefSpecK::Int}, {"FRMMPNAME", RefSpecK::Text, 240}, {"DATEBEG", RefSpecK::DateToday}, {"DATEEND", RefSpecK::Date}},
    {"MDHLPFRM_ID", "MDHLPFRM_NAME", "MDHLPFRM_DT_BEG", "MDHLPFRM_DT_END"}, "MDHLPFRM_ID", {1, 2, 3}};

extern const std::vector<TRefFld> cRefFldsV025 = {
    {"IDPC", RefSpecK::Text}, {"N_PC", RefSpecK::Text, 64}, {"DATEBEG", RefSpecK::Date}, {"DATEEND", RefSpecK::Date}};
extern const std::vector<TRefFld> cRefFldsT002 = {{"SPCOCCUR_CD", RefSpecK::Int, 0, true},          {"SPCOCCUR_NAME", RefSpecK::Text, 128, true},
                                           {"SPCOCCUR_DT_BEG", RefSpecK::DateReq, 0, true},  {"SPCOCCUR_DT_END", RefSpecK::Date},
                                           {"SPCOCCUR_REQ", RefSpecK::Int, 0, true},         {"SPCOCCUR_ONCSUSP_END", RefSpecK::Int, 0, true},
                                           {"SPCOCCUR_PODUSH", RefSpecK::Int, 0, true},      {"SPCOCCUR_CD", RefSpecK::Text}};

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
