/*
 * Constant tables that tell the reference-book loaders which XML fields make up a row and, for the
 * frame classifiers, which table and columns take the values. RefReadRow turns a field list into
 * values in list order, while Cols and Upd of a TRefClassifBook refer to positions in that row, so
 * fields, columns and indexes have to change together. The vectors are filled during static
 * initialisation, so a static initialiser in another source file must not rely on them. Beside the
 * tables stand three small functions: one builds a growth table's field list, one finds an
 * oncology book by code and one splits a compound scheme code.
 */
#include "RefBookFields.h"

#include <QStringList>

#include "Exceptions.h"
#include "VarUtils.h"

namespace {
using RefFldK = TRefFldKind;
}  // namespace

// NAME11 is one field but gives two values: "A^B" becomes "A" for RCCW_NAME_SH and "B" for
// RCCW_NAME, and a name without "^" leaves the second NULL. So four fields fill five columns,
// ALFA2 is value 3 and ALFA3 is value 4. Upd counts values, not fields.
extern const TRefClassifBook cRefBookO001{"RCCW", "zap", false, true,
    {{"KOD", RefFldK::Text}, {"NAME11", RefFldK::Split}, {"ALFA2", RefFldK::Text}, {"ALFA3", RefFldK::Text}},
    {"RCCW_CD", "RCCW_NAME_SH", "RCCW_NAME", "RCCW_CD_SMB_2", "RCCW_CD_SMB_3"}, "RCCW_CD", {1, 2, 3, 4}};
// Value 0 is the key and so is left out of Upd. DateReq sends DATEBEG through the date parser even
// when it is empty or absent, where Date would store NULL as it does for DATEEND.
extern const TRefClassifBook cRefBookV010{"PAYMETHOD", "zap", false, false,
    {{"IDSP", RefFldK::Int}, {"SPNAME", RefFldK::Text, 128}, {"DATEBEG", RefFldK::DateReq}, {"DATEEND", RefFldK::Date}},
    {"PYMETH_ID", "PYMETH_NAME", "PYMETH_DT_BEG", "PYMETH_DT_END"}, "PYMETH_ID", {1, 2, 3}};
// The single index in Upd means that an update rewrites just the name, cut to 128 characters.
extern const TRefClassifBook cRefBookF008{"POLICYTP", "zap", false, false, {{"IDDOC", RefFldK::Int}, {"DOCNAME", RefFldK::Text, 128}},
    {"PLCYTP_ID", "PLCYTP_NAME"}, "PLCYTP_ID", {1}};
// Upd takes the name (1) and the end date (3). Value 2, the begin date, is written by an insert
// and keeps its stored value on later loads.
extern const TRefClassifBook cRefBookV020{"PRFBED", "zap", false, false,
    {{"IDK_PR", RefFldK::Int}, {"K_PRNAME", RefFldK::Text, 240}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
    {"PRFBD_ID", "PRFBD_NAME", "PRFBD_DT_BEG", "PRFBD_DT_END"}, "PRFBD_ID", {1, 3}};
// As in V020, an update leaves the begin date alone. RootCheck matches the rootCheck argument of
// RefLoad, where a document element without children ends the load before the walk.
extern const TRefClassifBook cRefBookV002{"PRFMED", "zap", false, true,
    {{"IDPR", RefFldK::Int}, {"PRNAME", RefFldK::Text, 320}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
    {"PRFMD_ID", "PRFMD_NAME", "PRFMD_DT_BEG", "PRFMD_DT_END"}, "PRFMD_ID", {1, 3}};
// The key is the text code in value 0, but the look-up returns another column, PRVLG_ID, which an
// insert fills with NULL. The extra strings carry their own leading comma, and both must list the
// same number of entries.
extern const TRefClassifBook cRefBookT004{"PRVLG", "REC", true, false, {{"PRVLG_CD", RefFldK::Text}, {"PRVLG_NAME", RefFldK::Text, 240}},
    {"PRVLG_CD", "PRVLG_NAME"}, "PRVLG_ID", {1}, ", PRVLG_ID", ", NULL"};
// Five values here, so the end date is value 4: Upd {1, 4} sets name and end date and leaves
// USLGRP_ID and the begin date as first inserted.
extern const TRefClassifBook cRefBookV009{"RSLTOBR", "zap", false, true,
    {{"IDRMP", RefFldK::Int}, {"RMPNAME", RefFldK::Text, 320}, {"DL_USLOV", RefFldK::Int}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
    {"RSLTOBR_ID", "RSLTOBR_NAME", "USLGRP_ID", "RSLTOBR_DT_BEG", "RSLTOBR_DT_END"}, "RSLTOBR_ID", {1, 4}};
// IntOpt makes a missing IDDR a NULL key, where Int would give -1. DRNAME has no length and is
// stored uncut.
extern const TRefClassifBook cRefBookV017{"RSLTSLUCHDISP", "zap", false, false,
    {{"IDDR", RefFldK::IntOpt}, {"DRNAME", RefFldK::Text}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
    {"RSLTSLDSP_ID", "RSLTSLDSP_NAME", "RSLTSLDSP_DT_BEG", "RSLTSLDSP_DT_END"}, "RSLTSLDSP_ID", {1, 2, 3}};
// USLGRP_FIRST_LAST_ONE_DAY and USLGRP_PRSCS_DT_SEL do not come from the file: an insert sets both
// to 0, and as Upd holds the name alone, an update does not touch them.
extern const TRefClassifBook cRefBookV006{"USLGRP", "zap", false, false, {{"IDUMP", RefFldK::Int}, {"UMPNAME", RefFldK::Text, 64}},
    {"USLGRP_CD", "USLGRP_NAME"}, "USLGRP_CD", {1}, ", USLGRP_FIRST_LAST_ONE_DAY, USLGRP_PRSCS_DT_SEL", ", 0, 0"};
// DateToday puts the day of the load in place of a missing DATEBEG. Value 2 is in Upd, so an
// update writes that date as well.
extern const TRefClassifBook cRefBookV014{"MEDHLPFRM", "zap", false, true,
    {{"IDFRMMP", RefFldK::Int}, {"FRMMPNAME", RefFldK::Text, 240}, {"DATEBEG", RefFldK::DateToday}, {"DATEEND", RefFldK::Date}},
    {"MDHLPFRM_ID", "MDHLPFRM_NAME", "MDHLPFRM_DT_BEG", "MDHLPFRM_DT_END"}, "MDHLPFRM_ID", {1, 2, 3}};
// TextNull stores an empty N_VN as NULL, where Text would keep an empty string; a longer name is
// cut to 80 characters.
extern const TRefClassifBook cRefBookV028{"DIRKIND", "zap", false, false,
    {{"IDVN", RefFldK::Int}, {"N_VN", RefFldK::TextNull, 80}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
    {"DIRKND_ID", "DIRKND_NAME", "DIRKND_DT_BEG", "DIRKND_DT_END"}, "DIRKND_ID", {1, 2, 3}};
// Same layout as V028: the key, a name that may be NULL, and a period whose two ends may each be
// NULL.
extern const TRefClassifBook cRefBookV029{"METHDGNSTD", "zap", false, false,
    {{"IDMET", RefFldK::Int}, {"N_MET", RefFldK::TextNull, 80}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
    {"MTHDGNSTD_ID", "MTHDGNSTD_NAME", "MTHDGNSTD_DT_BEG", "MTHDGNSTD_DT_END"}, "MTHDGNSTD_ID", {1, 2, 3}};
// The name is of kind Text, so unlike V028 and V029 an empty one is kept as an empty string and
// does not become NULL.
extern const TRefClassifBook cRefBookV027{"DSCHAR", "zap", false, false,
    {{"IDCZ", RefFldK::Int}, {"N_CZ", RefFldK::Text, 64}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
    {"DSCH_CD", "DSCH_NAME", "DSCH_DT_BEG", "DSCH_DT_END"}, "DSCH_CD", {1, 2, 3}};
// The two empty strings repeat the defaults of the extra insert columns; they are needed to reach
// RootNoPoint, the last member, by position.
extern const TRefClassifBook cRefBookV008{"MEDHLPTP", "zap", false, true,
    {{"IDVMP", RefFldK::Int}, {"VMPNAME", RefFldK::Text, 320}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
    {"MDHLPTP_ID", "MDHLPTP_NAME", "MDHLPTP_DT_BEG", "MDHLPTP_DT_END"}, "MDHLPTP_ID", {1, 2, 3}, "", "", true};
// Laid out like V009: value 2 is the USLGRP_ID column and value 4 the end date, so an update sets
// name and end date. The empty strings again lead up to RootNoPoint.
extern const TRefClassifBook cRefBookV012{"ISHODZAB", "zap", false, true,
    {{"IDIZ", RefFldK::Int}, {"IZNAME", RefFldK::Text, 64}, {"DL_USLOV", RefFldK::Int}, {"DATEBEG", RefFldK::Date},
     {"DATEEND", RefFldK::Date}},
    {"ISHDZAB_ID", "ISHDZAB_NAME", "USLGRP_ID", "ISHDZAB_DT_BEG", "ISHDZAB_DT_END"}, "ISHDZAB_ID", {1, 4}, "", "", true};
// Field names are matched with case, so "IDDoc" and "DocSer" must stay spelled as here. An update
// sets every value but the key; the two patterns are cut to 8 and 12 characters.
extern const TRefClassifBook cRefBookF011{"DOCUMPERS", "zap", false, false,
    {{"IDDoc", RefFldK::Int}, {"DocName", RefFldK::Text, 160}, {"DocSer", RefFldK::Text, 8}, {"DocNum", RefFldK::Text, 12},
     {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
    {"DCMPRS_ID", "DCMPRS_NAME", "DCMPRS_PATTERN_SER", "DCMPRS_PATTERN_NMB", "DCMPRS_DT_BEG", "DCMPRS_DT_END"}, "DCMPRS_ID",
    {1, 2, 3, 4, 5}};

// From here on some books have a bare field list with no table or columns, so the code that uses
// such a list has to know the meaning of each position.
extern const std::vector<TRefFld> cRefFldsV016 = {
    {"IDDT", RefFldK::Text}, {"DTNAME", RefFldK::Text, 240}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}};
// Three of the four are required, so a row without IDHM, HMNAME or DIAG fails; a missing HVID does
// not stop it.
extern const std::vector<TRefFld> cRefFldsV019 = {
    {"IDHM", RefFldK::Int, 0, true}, {"HMNAME", RefFldK::Text, 0, true}, {"HVID", RefFldK::Text}, {"DIAG", RefFldK::Text, 0, true}};
// The tag names mix cases, "smocod" beside "Ogrn", and are compared exactly.
extern const std::vector<TRefFld> cRefFldsF002 = {
    {"tf_okato", RefFldK::Text}, {"smocod", RefFldK::Text}, {"nam_smok", RefFldK::Text, 128}, {"Ogrn", RefFldK::Text}};
// The two ends are read differently: d_begin is parsed and a bad date fails the row, while d_end
// is handed on as the raw text, so its user has to interpret it.
extern const std::vector<TRefFld> cRefFldsF002Incl = {{"d_begin", RefFldK::Date}, {"d_end", RefFldK::Text}};
// Required tests presence, not content: an MDSPC_DT_BEG that is there but empty passes and becomes
// NULL.
extern const std::vector<TRefFld> cRefFldsV021 = {{"MDSPC_CD_V021", RefFldK::Int, 0, true},
                                                  {"MDSPC_NAME", RefFldK::Text, 0, true},
                                                  {"MDSPC_DT_BEG", RefFldK::Date, 0, true}};
// With all four required, a child that lacks one of them raises an error and is not filled with
// defaults such as -1.
extern const std::vector<TRefFld> cRefFldsMedSpecOper = {{"USLGRP_ID", RefFldK::Int, 0, true},
                                                         {"MDSPC_CD_V021", RefFldK::Int, 0, true},
                                                         {"OPER_CD", RefFldK::Text, 0, true},
                                                         {"MDSPCOP_DEFLT", RefFldK::Int, 0, true}};
// ID must be present and an integer, while PROFILE is taken as it stands, without a length limit.
extern const std::vector<TRefFld> cRefFldsM003 = {{"ID", RefFldK::Int, 0, true}, {"PROFILE", RefFldK::Text}};
// PARENT and RZN are NULL when missing, but a missing ORDER becomes -1, because Int has no NULL.
extern const std::vector<TRefFld> cRefFldsIMPL = {{"ID", RefFldK::Int, 0, true},
                                                  {"PARENT", RefFldK::IntOpt},
                                                  {"RZN", RefFldK::IntOpt},
                                                  {"NAME", RefFldK::Text, 80},
                                                  {"ORDER", RefFldK::Int}};

// The key IDPC is text, so leading zeros or points in a code survive the reading.
extern const std::vector<TRefFld> cRefFldsV025 = {
    {"IDPC", RefFldK::Text}, {"N_PC", RefFldK::Text, 64}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}};
// SPCOCCUR_CD is read twice on purpose of its two forms: value 0 is the integer and value 7 the
// text as written, so "01" gives 1 and "01". Dropping either entry changes the length of the row,
// and dropping the first shifts the positions of all the others.
extern const std::vector<TRefFld> cRefFldsT002 = {{"SPCOCCUR_CD", RefFldK::Int, 0, true},          {"SPCOCCUR_NAME", RefFldK::Text, 128, true},
                                           {"SPCOCCUR_DT_BEG", RefFldK::DateReq, 0, true},  {"SPCOCCUR_DT_END", RefFldK::Date},
                                           {"SPCOCCUR_REQ", RefFldK::Int, 0, true},         {"SPCOCCUR_ONCSUSP_END", RefFldK::Int, 0, true},
                                           {"SPCOCCUR_PODUSH", RefFldK::Int, 0, true},      {"SPCOCCUR_CD", RefFldK::Text}};

// Holds addresses, so the list depends on no copy and a change to a book shows here at once. A new
// frame classifier has to be added by hand; the oncology books are kept apart in cRefOncBooks.
const std::vector<const TRefClassifBook*> cRefClassifBooks = {&cRefBookO001, &cRefBookV010, &cRefBookF008, &cRefBookV020,
                                                              &cRefBookV002, &cRefBookT004, &cRefBookV009, &cRefBookV017,
                                                              &cRefBookV006, &cRefBookV014, &cRefBookV028, &cRefBookV029,
                                                              &cRefBookV027, &cRefBookV008, &cRefBookV012, &cRefBookF011};

// The position is the table number that RefGrowthFlds takes, so the order is part of the
// interface. The first three are keyed by day and have nine deviation columns, the last two by
// month with seven.
const TRefGrowthTable cRefGrowthTables[5] = {
    {"HEIGHTAGE", "HGHTAG_SEX", "HGHTAG_DAY", true},
    {"BMIAGE", "BMIAG_SEX", "BMIAG_DAY", true},
    {"CIRCHEADAGE", "CRCHDAG_SEX", "CRCHDAG_DAY", true},
    {"HEIGHTAGE519", "HGHTAG519_SEX", "HGHTAG519_MONTH", false},
    {"BMIAGE519", "BMIAG519_SEX", "BMIAG519_MONTH", false},
};

// The caller must pass 0 to 4, as the index is not checked. The age column comes first and the
// deviations follow in ascending order; the sex column is not among the fields, so the loader
// supplies it.
std::vector<TRefFld> RefGrowthFlds(int table) {
  static const char* const sd[] = {"SD4N", "SD3N", "SD2N", "SD1N", "SD0", "SD1P", "SD2P", "SD3P", "SD4P"};
  const TRefGrowthTable& t = cRefGrowthTables[table];
  std::vector<TRefFld> flds{{t.AgeCol, TRefFldKind::Int, 0, true}};
  // Nine columns run over indexes 0 to 8, SD4N to SD4P; seven run over 1 to 7, which drops both
  // outer ones. With the age that makes 10 or 8 fields. Length 0 for a Float means three decimals.
  for (int i = t.Nine ? 0 : 1; i < (t.Nine ? 9 : 8); ++i) flds.push_back({sd[i], TRefFldKind::Float, 0, true});
  return flds;
}

// Ref counts values from 0 and has meaning for rules other than Plain: in N002 value 2 is DS_St,
// in N008 value 1 is ID_Mrf. Inserting a field before that value means moving Ref, Cols and Upd
// too. The Diag kinds strip points, so "C50.1" is looked up and stored as "C501". N012 uses Diag,
// not DiagNull: its empty diagnosis stays an empty string, which the DiagSkip rule treats as
// absent.
extern const std::vector<TRefOncBook> cRefOncBooks = {
    {"N001", {"ONCCNTR", "zap", false, false, {{"ID_PrOt", RefFldK::Int, 0, true}, {"PrOt_NAME", RefFldK::Text, 320}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
      {"ONCCNTR_ID", "ONCCNTR_NAME", "ONCCNTR_DT_BEG", "ONCCNTR_DT_END"}, "ONCCNTR_ID", {1, 2, 3}}, TRefOncRule::Plain, 0},
    {"N002", {"ONCSTAGE", "zap", false, false, {{"ID_St", RefFldK::Int, 0, true}, {"KOD_St", RefFldK::Text, 5}, {"DS_St", RefFldK::DiagNull}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
      {"ONCSTG_ID", "ONCSTG_CD", "DSUN_CD", "ONCSTG_DT_BEG", "ONCSTG_DT_END"}, "ONCSTG_ID", {1, 2, 3, 4}}, TRefOncRule::DiagInsertEnds, 2},
    {"N003", {"ONCTUMOR", "zap", false, false, {{"ID_T", RefFldK::Int, 0, true}, {"KOD_T", RefFldK::Text, 5}, {"DS_T", RefFldK::DiagNull}, {"T_NAME", RefFldK::TextNull, 480}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
      {"ONCTMR_ID", "ONCTMR_CD", "DSUN_CD", "ONCTMR_NAME", "ONCTMR_DT_BEG", "ONCTMR_DT_END"}, "ONCTMR_ID", {1, 2, 3, 4, 5}}, TRefOncRule::DiagEnds, 2},
    {"N004", {"ONCNODE", "zap", false, false, {{"ID_N", RefFldK::Int, 0, true}, {"KOD_N", RefFldK::Text, 5}, {"DS_N", RefFldK::DiagNull}, {"N_NAME", RefFldK::TextNull, 320}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
      {"ONCND_ID", "ONCND_CD", "DSUN_CD", "ONCND_NAME", "ONCND_DT_BEG", "ONCND_DT_END"}, "ONCND_ID", {1, 2, 3, 4, 5}}, TRefOncRule::DiagEnds, 2},
    {"N005", {"ONCMETSTS", "zap", false, false, {{"ID_M", RefFldK::Int, 0, true}, {"KOD_M", RefFldK::Text, 5}, {"DS_M", RefFldK::DiagNull}, {"M_NAME", RefFldK::TextNull, 320}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
      {"ONCMTS_ID", "ONCMTS_CD", "DSUN_CD", "ONCMTS_NAME", "ONCMTS_DT_BEG", "ONCMTS_DT_END"}, "ONCMTS_ID", {1, 2, 3, 4, 5}}, TRefOncRule::DiagInsertSkip, 2},
    {"N007", {"ONCHIST", "zap", false, false, {{"ID_Mrf", RefFldK::Int, 0, true}, {"Mrf_NAME", RefFldK::TextNull, 320}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
      {"ONCHIST_ID", "ONCHIST_NAME", "ONCHIST_DT_BEG", "ONCHIST_DT_END"}, "ONCHIST_ID", {1, 2, 3}}, TRefOncRule::Plain, 0},
    {"N008", {"ONCHISTRSLT", "zap", false, false, {{"ID_R_M", RefFldK::Int, 0, true}, {"ID_Mrf", RefFldK::Int}, {"R_M_NAME", RefFldK::TextNull, 320}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
      {"ONCHISTRSLT_ID", "ONCHIST_ID", "ONCHISTRSLT_NAME", "ONCHISTRSLT_DT_BEG", "ONCHISTRSLT_DT_END"}, "ONCHISTRSLT_ID", {1, 2, 3, 4}}, TRefOncRule::Parent, 1},
    {"N009", {"ONCHISTDGNS", "zap", false, false, {{"ID_M_D", RefFldK::Int, 0, true}, {"ID_Mrf", RefFldK::Int}, {"DS_Mrf", RefFldK::TextNull}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
      {"ONCHISTDGNS_ID", "ONCHIST_ID", "DSUN_CD", "ONCHISTDGNS_DT_BEG", "ONCHISTDGNS_DT_END"}, "ONCHISTDGNS_ID", {1, 2, 3, 4}}, TRefOncRule::Parent, 1},
    {"N010", {"ONCMARK", "zap", false, false, {{"ID_Igh", RefFldK::Int, 0, true}, {"KOD_Igh", RefFldK::Text}, {"Igh_NAME", RefFldK::TextNull, 240}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
      {"ONCMARK_ID", "ONCMARK_CD", "ONCMARK_NAME", "ONCMARK_DT_BEG", "ONCMARK_DT_END"}, "ONCMARK_ID", {1, 2, 3, 4}}, TRefOncRule::Plain, 0},
    {"N011", {"ONCMARKRSLT", "zap", false, false, {{"ID_R_I", RefFldK::Int, 0, true}, {"ID_Igh", RefFldK::Int}, {"KOD_R_I", RefFldK::Text}, {"R_I_NAME", RefFldK::TextNull, 240}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
      {"ONCMARKRSLT_ID", "ONCMARK_ID", "ONCMARKRSLT_CD", "ONCMARKRSLT_NAME", "ONCMARKRSLT_DT_BEG", "ONCMARKRSLT_DT_END"}, "ONCMARKRSLT_ID", {1, 2, 3, 4, 5}}, TRefOncRule::Plain, 0},
    {"N012", {"ONCMARKDGNS", "zap", false, false, {{"ID_I_D", RefFldK::Int, 0, true}, {"ID_Igh", RefFldK::Int}, {"DS_Igh", RefFldK::Diag}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
      {"ONCMARKDGNS_ID", "ONCMARK_ID", "DSUN_CD", "ONCMARKDGNS_DT_BEG", "ONCMARKDGNS_DT_END"}, "ONCMARKDGNS_ID", {1, 2, 3, 4}}, TRefOncRule::DiagSkip, 2},
    {"N013", {"ONCUSLTP", "zap", false, false, {{"ID_TLech", RefFldK::Int, 0, true}, {"TLech_NAME", RefFldK::TextNull, 240}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
      {"ONCUSLTP_ID", "ONCUSLTP_NAME", "ONCUSLTP_DT_BEG", "ONCUSLTP_DT_END"}, "ONCUSLTP_ID", {1, 2, 3}}, TRefOncRule::Plain, 0},
    {"N014", {"ONCUSLHIRTP", "zap", false, false, {{"ID_THir", RefFldK::Int, 0, true}, {"THir_NAME", RefFldK::TextNull, 240}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
      {"ONCUSLHTP_ID", "ONCUSLHTP_NAME", "ONCUSLHTP_DT_BEG", "ONCUSLHTP_DT_END"}, "ONCUSLHTP_ID", {1, 2, 3}}, TRefOncRule::Plain, 0},
    {"N015", {"ONCLINEMEDTHR", "zap", false, false, {{"ID_TLek_L", RefFldK::Int, 0, true}, {"TLek_NAME_L", RefFldK::TextNull, 64}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
      {"ONCLNMDTHR_ID", "ONCLNMDTHR_NAME", "ONCLNMDTHR_DT_BEG", "ONCLNMDTHR_DT_END"}, "ONCLNMDTHR_ID", {1, 2, 3}}, TRefOncRule::Plain, 0},
    {"N016", {"ONCCYCLMEDTHR", "zap", false, false, {{"ID_TLek_V", RefFldK::Int, 0, true}, {"TLek_NAME_V", RefFldK::TextNull, 64}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
      {"ONCCLMDTHR_ID", "ONCCLMDTHR_NAME", "ONCCLMDTHR_DT_BEG", "ONCCLMDTHR_DT_END"}, "ONCCLMDTHR_ID", {1, 2, 3}}, TRefOncRule::Plain, 0},
    {"N017", {"ONCRADTHRTP", "zap", false, false, {{"ID_TLuch", RefFldK::Int, 0, true}, {"TLuch_NAME", RefFldK::TextNull, 64}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
      {"ONCRDTHRTP_ID", "ONCRDTHRTP_NAME", "ONCRDTHRTP_DT_BEG", "ONCRDTHRTP_DT_END"}, "ONCRDTHRTP_ID", {1, 2, 3}}, TRefOncRule::Plain, 0},
    {"N018", {"ONCREASON", "zap", false, false, {{"ID_REAS", RefFldK::Int, 0, true}, {"REAS_NAME", RefFldK::TextNull, 80}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
      {"ONCRSN_ID", "ONCRSN_NAME", "ONCRSN_DT_BEG", "ONCRSN_DT_END"}, "ONCRSN_ID", {1, 2, 3}}, TRefOncRule::Plain, 0},
    {"N019", {"ONCCONSIL", "zap", false, false, {{"ID_CONS", RefFldK::Int, 0, true}, {"CONS_NAME", RefFldK::TextNull, 64}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}},
      {"ONCCNSL_ID", "ONCCNSL_NAME", "ONCCNSL_DT_BEG", "ONCCNSL_DT_END"}, "ONCCNSL_ID", {1, 2, 3}}, TRefOncRule::Plain, 0},
};

// Linear search with an exact, case-sensitive comparison, so "n001" is not found. The reference
// points into a constant vector and stays valid while the program runs.
const TRefOncBook& RefOncBook(const char* code) {
  for (const TRefOncBook& b : cRefOncBooks)
    if (qstrcmp(b.Code, code) == 0) return b;
  // An unknown code, "N006" for example, throws instead of returning a null. Inside a RefLoad walk
  // the exception becomes LastError and the load returns false.
  throw Exception(QStringLiteral("Справочник %1 не описан").arg(QLatin1String(code)));
}

// ID_LEKP is not marked required, so a row without it is still read; an empty MNN becomes NULL.
extern const std::vector<TRefFld> cRefFldsN020 = {
    {"ID_LEKP", RefFldK::Text}, {"MNN", RefFldK::TextNull, 320}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}};
// Codes on both sides of the link are plain text and uncut, so they can be compared with the codes
// as the file spells them.
extern const std::vector<TRefFld> cRefFldsN021 = {{"ID_LEKP", RefFldK::Text}, {"ID_LEKP_EXT", RefFldK::Text}, {"CODE_SH", RefFldK::Text},
                                                  {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}};
// The code itself is cut to 24 characters, so two codes that agree in their first 24 become equal;
// the name is not cut.
extern const std::vector<TRefFld> cRefFldsV024 = {
    {"IDDKK", RefFldK::Text, 24}, {"DKKNAME", RefFldK::Text}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}};
// No dates are read from these rows, so a version's begin date cannot come from this list.
extern const std::vector<TRefFld> cRefFldsV034 = {
    {"ID", RefFldK::Text, 0, true}, {"FULLNAME", RefFldK::TextNull, 48}, {"SHORTNAME", RefFldK::TextNull, 16}};
// A missing PARENT is NULL, which keeps a top entry apart from one whose parent has a number.
extern const std::vector<TRefFld> cRefFldsV035 = {
    {"ID", RefFldK::Int, 0, true}, {"PARENT", RefFldK::IntOpt}, {"NAME_RUS", RefFldK::TextNull, 64}};
// Just a begin date is read, no end date.
extern const std::vector<TRefFld> cRefFldsV036 = {{"S_CODE", RefFldK::Text}, {"DATEBEG", RefFldK::Date}};
// DateToday accepts a row without DATEBEG and dates it to the day of the load; the same holds for
// V040, V041 and V042.
extern const std::vector<TRefFld> cRefFldsV039 = {
    {"ID_VZ", RefFldK::Int, 0, true}, {"N_VZ", RefFldK::Text, 240}, {"DATEBEG", RefFldK::DateToday}, {"DATEEND", RefFldK::Date}};
extern const std::vector<TRefFld> cRefFldsV040 = {
    {"ID_MOP", RefFldK::Int, 0, true}, {"N_MOP", RefFldK::Text, 128}, {"DATEBEG", RefFldK::DateToday}, {"DATEEND", RefFldK::Date}};
// K_SL is rounded to two decimals, so "1.237" gives 1.24. As Float it yields a number or an error,
// not NULL.
extern const std::vector<TRefFld> cRefFldsV041 = {{"ID_SL", RefFldK::Text},         {"N_SL", RefFldK::Text, 1024},
                                                  {"K_SL", RefFldK::Float, 2},      {"PG_SL", RefFldK::Text},
                                                  {"DATEBEG", RefFldK::DateToday},  {"DATEEND", RefFldK::Date}};
extern const std::vector<TRefFld> cRefFldsV042 = {
    {"ID_PR", RefFldK::Int, 0, true}, {"N_PR", RefFldK::Text, 1024}, {"DATEBEG", RefFldK::DateToday}, {"DATEEND", RefFldK::Date}};
// IntZero turns a missing or empty ManIndMNN into 0, where Int would give -1 for a missing one.
extern const std::vector<TRefFld> cRefFldsV031 = {{"DrugGroupCode", RefFldK::Int, 0, true}, {"DrugGroup", RefFldK::TextNull, 64},
                                                  {"ManIndMNN", RefFldK::IntZero},          {"DATEBEG", RefFldK::Date},
                                                  {"DATEEND", RefFldK::Date}};
// The compound code is kept whole here; RefSplitScheDrugGrCd takes it apart.
extern const std::vector<TRefFld> cRefFldsV032 = {{"ScheDrugGrCd", RefFldK::Text}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}};
extern const std::vector<TRefFld> cRefFldsV033 = {
    {"ScheDrugGrCd", RefFldK::Text}, {"DrugCode", RefFldK::Text}, {"DATEBEG", RefFldK::Date}, {"DATEEND", RefFldK::Date}};

// "2-15-3" gives 2, 15, 3 and "7" gives 7, -1, -1. As "-" is the separator, no part carries a
// minus sign, which leaves -1 free to mean a missing part. Parts after the third are neither
// checked nor stored.
bool RefSplitScheDrugGrCd(const QString& text, int parts[3]) {
  parts[0] = parts[1] = parts[2] = -1;
  const QStringList items = text.split(QLatin1Char('-'));
  for (int i = 0; i < items.size() && i < 3; ++i) {
    const std::optional<int> v = StrToInt(items[i].trimmed());
    // The parts read so far stay filled: "4-x" returns false with 4, -1, -1, so the result must be
    // tested before the parts are used.
    if (!v) return false;
    parts[i] = *v;
  }
  return true;
}

// ACTUAL is NULL when missing, so the loader can tell "not given" from 0.
extern const std::vector<TRefFld> cRefFldsM001 = {{"ID_PARENT", RefFldK::Text}, {"REC_CODE", RefFldK::Text}, {"MKB_CODE", RefFldK::Text},
                                                  {"MKB_NAME", RefFldK::Text}, {"ACTUAL", RefFldK::IntOpt}};
// A missing IDUMP gives -1, but DATEBEG as DateReq has no such fallback: a value that is no date
// ends the reading with an error.
extern const std::vector<TRefFld> cRefFldsV023 = {{"IDUMP", RefFldK::Int}, {"K_KSG", RefFldK::Text}, {"N_KSG", RefFldK::Text},
                                                  {"DATEBEG", RefFldK::DateReq}, {"DATEEND", RefFldK::Date}};
extern const std::vector<TRefFld> cRefFldsV023Rec = {{"CSG_NMB", RefFldK::Text}};
// An empty condition turns into NULL, so an unused parameter is not stored as an empty string.
extern const std::vector<TRefFld> cRefFldsV023Attr = {{"DS_CD_SET", RefFldK::TextNull}, {"DS_CD_2_SET", RefFldK::TextNull},
                                                      {"OPER_CD", RefFldK::TextNull},   {"SEX_CD", RefFldK::TextNull},
                                                      {"AGE_CD", RefFldK::TextNull},    {"DURATION_CD", RefFldK::TextNull}};
extern const std::vector<TRefFld> cRefFldsV001Add2 = {{"OPER_CD", RefFldK::Text, 0, true}};
// A missing age bound becomes NULL, while QTTY must be present; all three are rounded to two
// decimals.
extern const std::vector<TRefFld> cRefFldsV001Add2Uet = {
    {"AGE_BEG", RefFldK::FloatOpt, 2}, {"AGE_END", RefFldK::FloatOpt, 2}, {"QTTY", RefFldK::Float, 2, true}};
// PYMETH_ID is read as text here, although V010 reads its key as an integer, so the reader does
// not check that it is a number.
extern const std::vector<TRefFld> cRefFldsT003V010 = {{"USL_CD_EXT", RefFldK::Text}, {"PYMETH_ID", RefFldK::Text}};
extern const std::vector<TRefFld> cRefFldsT003V025 = {{"USL_CD_EXT", RefFldK::Text}, {"VISGL_CD", RefFldK::Text}};
