#include "RepPrmCustomKinds.h"

// Accessors of one member, with its name kept beside it.
#define FLAG(m) &TReportPrm::m, #m
#define NOFLAG nullptr, ""
#define TEXT(m)                                                             \
  TPrmTextField {                                                           \
    [](const TReportPrm& p) { return p.m.Get(); },                          \
    [](TReportPrm& p, const QString& s) { p.m.Set(s); }                     \
  }
#define CODE(m)                                                             \
  TPrmIntField {                                                            \
    [](const TReportPrm& p) { return int(p.m); },                           \
    [](TReportPrm& p, int v) { p.m = static_cast<decltype(TReportPrm::m)>(v); } \
  }
#define CAP(m) decltype(TReportPrm::m)::Capacity
// An id-set frame of one flag and one text member.
#define IDSET(k, flag, m) {k, "TframePrmExt", "", FLAG(flag), #m, CAP(m), TEXT(m), {}}
// A combo frame.
#define COMBO(k, caption, flag, m) {k, "TframeCmbBx", caption, FLAG(flag), #m, 0, {}, CODE(m)}
#define COMBO_ON(k, caption, m) {k, "TframeCmbBx", caption, NOFLAG, #m, 0, {}, CODE(m), true}
#define CHBX(k, caption, flag) {k, "TframeChBx", caption, FLAG(flag), "", 0, {}, {}}

namespace {
const TPrmKind cKinds[] = {
    COMBO(0, "Категория населения", IsPrmCtgNasChecked, CtgNasId),
    COMBO(1, "Вид договора", IsPrmCntrctTpChecked, CntrctTpId),
    IDSET(2, IsPrmCntrctTpChecked, CntrctTpIdSet),
    COMBO(3, "Длительность договора", IsPrmCntrctDurationChecked, CntrctDurationId),
    COMBO(4, "Район", IsPrmRaionChecked, RaionId),
    {5, "TframeDS2", "", FLAG(IsPrmDSBegDSEndChecked), "DSUnCdBeg, DSUnCdEnd", CAP(DSUnCdBeg), {}, {}},
    IDSET(6, IsPrmDSCharChecked, DSChCdSet),
    COMBO(7, "Вид диагноза", IsPrmDSTpChecked, DSTpId),
    {8, "TframeDt", "", NOFLAG, "Dt", 0, {}, {}},
    {9, "TframeDt2", "", FLAG(IsPrmDtChecked), "DtBeg, DtEnd", 0, {}, {}},
    IDSET(10, IsPrmDoctChecked, DoctIdSet),
    IDSET(11, IsPrmDoctChecked, DoctIdSet),
    IDSET(12, IsPrmDoctChecked, DoctIdSet),
    COMBO(13, "Вариант значения", IsValVarMode, ValVarSelId),
    COMBO_ON(14, "Вид выбора", ExtNtfSelTpId),
    {15, "TframeFileName", "", NOFLAG, "FileFormatShar, FileNameShar", CAP(FileNameShar), {}, {}},
    IDSET(16, IsJobChecked, JobIdSet),
    IDSET(17, IsInsCmpChecked, InsCmpIdSet),
    IDSET(18, IsPrmIshdZabChecked, IshdZabIdSet),
    IDSET(19, IsPrmPrsMethodAttachChecked, PrsMethodAttachIdSet),
    IDSET(20, IsPrmLPUChecked, LPUIdSet),
    IDSET(21, IsPrmMdExmTpChecked, MdExmTpIdSet),
    IDSET(22, IsPrmMdSpc, MdSpcIdSet),
    IDSET(23, IsPrmOperUETChecked, OperUETIdSet),
    IDSET(24, IsPrmPodrChecked, PodrIdSet),
    {25, "TframePrsAge2", "", FLAG(IsPrsAgeChecked), "PrsAgeBeg, PrsAgeEnd, IsPrmDtCalcAge, DtCalcAge", 0, {}, {}},
    {26, "TframePrsAgeExt2", "", FLAG(IsPrsAgeChecked), "PrsAgeExtBeg, PrsAgeExtEnd, IsPrmDtCalcAge, DtCalcAge", 0,
     {}, {}},
    {27, "TframePrsCsDayCnt", "", FLAG(IsPrmPrsCsDayCntChecked), "PrsCsDayCntBeg, PrsCsDayCntEnd", 0, {}, {}},
    COMBO_ON(28, "Вид выборки данных", DateMode),
    IDSET(29, IsPrmPrsCharChecked, PrsCharIdSet),
    {30, "TframeCmbBx", "Пол", FLAG(IsPrmPrsSexChecked), "PrsSex", CAP(PrsSex), {}, {}},
    IDSET(31, IsPrmPrvlgChecked, PrvlgIdSet),
    IDSET(32, PrmRCCWChecked, RCCWCdSet),
    COMBO(33, "Вид счета", PrmOssidAccTpChecked, OssidAccTpId),
    IDSET(34, PrmOssidAccTpSetChecked, OssidAccTpIdSet),
    IDSET(35, IsPrmOssidTpChecked, OssidTpCdSet),
    IDSET(36, IsPrmRgnChecked, RgnCdSet),
    IDSET(37, IsPrmRgnTpChecked, RgnTpIdSet),
    COMBO_ON(38, "Формат отчета", RepFormatId),
    IDSET(39, IsPrmRqstStatusChecked, RqstStatusIdSet),
    IDSET(40, IsPrmRsltObrChecked, RsltObrIdSet),
    COMBO(41, "Особый случай", PrmSpcOccurChecked, SpcOccurId),
    IDSET(42, PrmSpcOccurSetChecked, SpcOccurIdSet),
    COMBO(43, "Вид оплаты", IsPrmTpPayChecked, TppId),
    IDSET(44, IsPrmTpPayChecked, TppIdSet),
    IDSET(45, IsPrmUslGrpChecked, UslGrpIdSet),
    IDSET(46, IsPrmUslChecked, UslIdSet),
    {47, "TframePrmExt", "", FLAG(IsPrmUslChecked), "UslIdSet", CAP(UslIdSet), TEXT(UslIdSet), {}, false, true},
    IDSET(48, PrmUchSetChecked, UchCdSet),
    IDSET(49, IsPrmUserChecked, UserIdSet),
    COMBO(50, "Цель посещения", PrmVisGlChecked, VisGlId),
    IDSET(51, PrmVisGlSetChecked, VisGlIdSet),
    {52, "TframeYear", "", NOFLAG, "Year", 0, {}, {}},
    {53, "TframeYearMonth", "", NOFLAG, "OssidHdId", 0, {}, {}},
    {54, "TframeYearMonth2", "", NOFLAG, "OssidHdIdBeg, OssidHdIdEnd", 0, {}, {}},
    CHBX(55, "Условия труда указаны", IsWorkEnvExists),
    CHBX(56, "Данные включены в реестр", IsDataInReestr),
    CHBX(57, "Показать только не прошедших диспансеризацию", IsPrsSlDspNotExists),
    CHBX(58, "Только для отрасли", IsOnlyBranch),
    COMBO_ON(59, "Группировка", RepGroupKindId),
};
}  // namespace
// The table's macros end here (the unit may share a translation unit with others).
#undef FLAG
#undef NOFLAG
#undef TEXT
#undef CODE
#undef CAP
#undef IDSET
#undef COMBO
#undef COMBO_ON
#undef CHBX

const TPrmKind* PrmKinds() { return cKinds; }
int PrmKindCount() { return int(std::size(cKinds)); }

const TPrmKind* FindPrmKind(quint8 kind) { return kind < std::size(cKinds) ? &cKinds[kind] : nullptr; }

quint8 PrmKindSlot(quint8 kind) {
  if (kind == 11 || kind == 12) return 10;
  if (kind == 47) return 46;
  return kind;
}
