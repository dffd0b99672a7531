#include "RepPrm.h"

#include "PrmIni.h"

#include <cstring>

TReportPrm gReportPrm;

namespace {

// Every member kept in REPPRM.INI, with the way it is stored.
#define CORVINA_REPPRM_INI(X)                                                                              \
  X(Int, AddrId) X(Int, CntrctDurationId) X(Int, CntrctTpId) X(IdSet, CntrctTpIdSet) X(CdSet, CtgAgeCdSet)    \
  X(Int, CtgNasId) X(Int, CtgWBId) X(IdSet, DataTpIdSet) X(Int, DateMode) X(Text, DBFFileName)              \
  X(Text, DoctCd) X(Int, DoctId) X(IdSet, DoctIdSet) X(CdSet, DSChCdSet) X(Int, DSId) X(Text, DSUnCd)          \
  X(Text, DSUnCdBeg) X(Text, DSUnCdEnd) X(Int, DSTpId) X(Date, Dt) X(Date, DtBeg) X(Date, DtEnd)              \
  X(Date, DtOssidHdCurrBeg) X(Date, DtCalcAge) X(EnvKnd, EnvKnd) X(Int, ExtNtfSelTpId) X(Text, FileNameShar) \
  X(FileFormat, FileFormatShar) X(IdSet, GrpZdIdSet) X(Int, HspLstSelTpId) X(Int, IndexSelTpPrsLstPriz)      \
  X(Int, InsCmpId) X(IdSet, InsCmpIdSet) X(IdSet, IshdZabIdSet) X(Bool, IsCloseAfterExecute)                 \
  X(Bool, IsCompositeReport) X(Bool, CorrDataChecked) X(Bool, IsCheckDocPattern) X(Bool, IsDataInReestr)     \
  X(Bool, IsDuplexPrint) X(Bool, IsOnlyBranch) X(Bool, IsPrsDataOnly) X(Bool, IsPrsSlDspNotExists)           \
  X(Bool, IsUpdateFDBEnabled) X(Bool, IsPrmCtgNasChecked) X(Bool, IsPrmCntrctDurationChecked)                \
  X(Bool, IsPrmCntrctTpChecked) X(Bool, IsPrmDoctChecked) X(Bool, IsPrmDSCharChecked)                        \
  X(Bool, IsPrmDSTpChecked) X(Bool, IsPrmDSBegDSEndChecked) X(Bool, IsPrmDtChecked) X(Bool, IsPrmDtCalcAge)  \
  X(Bool, IsInsCmpChecked) X(Bool, IsPrmIshdZabChecked) X(Bool, IsJobChecked) X(Bool, IsPrmLPUChecked)       \
  X(Bool, IsPrmMdSpc) X(Bool, IsPrmMdExmTpChecked) X(Bool, IsPrmOperUETChecked) X(Bool, IsPrmPodrChecked)    \
  X(Bool, IsPrsAgeChecked) X(Bool, IsPrmPrsCsDayCntChecked) X(Bool, IsPrmPrsSexChecked)                      \
  X(Bool, IsPrmPrsCharChecked) X(Bool, IsPrmPrsMethodAttachChecked) X(Bool, IsPrmPrvlgChecked)               \
  X(Bool, PrmRCCWChecked) X(Bool, PrmOssidAccTpChecked) X(Bool, PrmOssidAccTpSetChecked)                     \
  X(Bool, IsPrmOssidTpChecked) X(Bool, IsPrmRgnChecked) X(Bool, IsPrmRgnTpChecked)                           \
  X(Bool, IsPrmRsltObrChecked) X(Bool, PrmSpcOccurChecked) X(Bool, PrmSpcOccurSetChecked)                    \
  X(Bool, IsPrmTpPayChecked) X(Bool, PrmUchSetChecked) X(Bool, IsPrmUslChecked) X(Bool, IsPrmUslGrpChecked)  \
  X(Bool, IsPrmUserChecked) X(Bool, PrmVisGlChecked) X(Bool, PrmVisGlSetChecked) X(Bool, IsPrmYearBith)      \
  X(Bool, IsWorkEnvExists) X(Bool, IsShowDataActualOnly) X(Bool, IsShowEmergency) X(Bool, IsShowMedSpc)      \
  X(Bool, IsUchLinkAddrReg) X(Bool, IsUpdExecute) X(Bool, IsUseCurrentDate) X(Bool, IsShowColBand)           \
  X(Bool, IsShowColumnHeader) X(Int, JobId) X(IdSet, JobIdSet) X(IdSet, LPUIdSet) X(Text, LPUCd)             \
  X(IdSet, MdExmDirIdSet) X(Int, MdExmTpId) X(IdSet, MdExmTpIdSet) X(Int, MdSpcCd) X(CdSet, MdSpcCdSet)       \
  X(Int, MdSpcId) X(IdSet, MdSpcIdSet) X(IdSet, OperUETIdSet) X(IdSet, MedDirIdSet) X(IdSet, NrsIdSet)       \
  X(Int, PageNmb) X(Int, PodrId) X(IdSet, PodrIdSet) X(CdSet, PodrCdJoinSet) X(Int, PrsAge) X(Int, PrsAgeBeg) \
  X(Int, PrsAgeEnd) X(Float, PrsAgeExtBeg) X(Float, PrsAgeExtEnd) X(Int, PrsCsDayCntBeg)                     \
  X(Int, PrsCsDayCntEnd) X(IdSet, PrsCharIdSet) X(Int, PrsLinkSelectMode) X(Int, PrsLinkReceiverMode)        \
  X(IdSet, PrsMethodAttachIdSet) X(Text, PrsSex) X(IdSet, PrvlgIdSet) X(CdSet, RCCWCdSet)                     \
  X(IdSet, OssidAccIdSet) X(Int, OssidAccTpId) X(IdSet, OssidAccTpIdSet) X(Int, RepGroupKindId)              \
  X(Int, OssidHdId) X(Int, OssidHdIdBeg) X(Int, OssidHdIdEnd) X(CdSet, OssidTpCdSet) X(IdSet, RegChronIdSet)  \
  X(Text, RgnCd) X(CdSet, RgnCdSet) X(Int, RgnTpCd) X(IdSet, RgnTpIdSet) X(IdSet, RsltObrIdSet)               \
  X(Int, ScStId) X(Int, SpcOccurId) X(IdSet, SpcOccurIdSet) X(Int, TppId) X(IdSet, TppIdSet) X(Int, UchCd)   \
  X(CdSet, UchCdSet) X(CdSet, UslCdUETSet) X(IdSet, UslIdSet) X(IdSet, UslTpIdSet) X(Int, UslIdMain)           \
  X(Int, UslIdAdd) X(IdSet, UslGrpIdSet) X(IdSet, UserIdSet) X(Int, VisGlId) X(IdSet, VisGlIdSet)            \
  X(Int, VisMdId) X(Text, XSDFileName) X(Text, XMLFileNameInp) X(Text, XMLFileNameOut)                      \
  X(Text, XMLFileNameL) X(Int, Year) X(Int, YearBith) X(Int, YearBithBeg) X(Int, YearBithEnd)

const QStringList& EnvKndNames() {
  static const QStringList names{QStringLiteral("ekFactHrm"), QStringLiteral("ekWorkKnd")};
  return names;
}
const QStringList& FileFormatNames() {
  static const QStringList names{QStringLiteral("ffDBF"), QStringLiteral("ffXML"), QStringLiteral("ffCSV")};
  return names;
}

// Hands every ini member of the block (and its default) to the reader or writer.
template <class IO, class P, class D>
void VisitIni(IO& io, P& p, const D& d) {
#define CORVINA_REPPRM_VISIT_Int(m) io.Int(#m, p.m, d.m);
#define CORVINA_REPPRM_VISIT_Bool(m) io.Bool(#m, p.m, d.m);
#define CORVINA_REPPRM_VISIT_Date(m) io.Date(#m, p.m, d.m);
#define CORVINA_REPPRM_VISIT_Float(m) io.Float(#m, p.m, d.m);
#define CORVINA_REPPRM_VISIT_Text(m) io.Text(#m, p.m, d.m);
#define CORVINA_REPPRM_VISIT_IdSet(m) io.IdSet(#m, p.m, d.m);
#define CORVINA_REPPRM_VISIT_CdSet(m) io.CdSet(#m, p.m, d.m);
#define CORVINA_REPPRM_VISIT_EnvKnd(m) io.Enum(#m, p.m, d.m, EnvKndNames());
#define CORVINA_REPPRM_VISIT_FileFormat(m) io.Enum(#m, p.m, d.m, FileFormatNames());
#define CORVINA_REPPRM_VISIT(kind, m) CORVINA_REPPRM_VISIT_##kind(m)
  CORVINA_REPPRM_INI(CORVINA_REPPRM_VISIT)
#undef CORVINA_REPPRM_VISIT
}

// What a missing key gives: the creation defaults, with these exceptions.
TReportPrm LoadDefaults() {
  TReportPrm d;
  d.CtgNasId = -1;
  (void)d.DoctIdSet.SetWhole(QStringLiteral("-1"));
  d.IsUchLinkAddrReg = false;
  d.VisMdId = 0;
  d.Year = d.YearBith = d.YearBithBeg = d.YearBithEnd = 2000;
  return d;
}

}  // namespace

TReportPrm::TReportPrm() {
  std::memset(static_cast<void*>(this), 0, sizeof(*this));  // members without a default: zero, empty
  const TDateTime today = PrmToday();
  const std::uint16_t year = std::uint16_t(QDate::currentDate().year());
  AddrId = CntrctDurationId = CntrctTpId = CtgWBId = DSId = -1;
  CntrctId.IsNull = true;
  (void)CntrctTpIdSet.SetWhole(QStringLiteral("-1"));
  (void)CtgAgeCdSet.SetWhole(QStringLiteral("-1"));
  (void)DSChCdSet.SetWhole(QStringLiteral("-1"));
  DateMode = 1;
  RaionId = -1;
  DoctId = -1;
  DSTpId = -1;
  Dt = DtBeg = DtEnd = DtOssidHdCurrBeg = DtCalcAge = DtRep = today;
  EnvKnd = ekFactHrm;
  ValVarId = ValVarSelId = -1;
  FileFormatShar = ffDBF;
  HspLstSelTpId = 1;
  InsCmpId = -1;
  IsShowCloseAfterExecute = true;
  IsDateFilter = true;
  IsPrmDtChecked = true;
  IsUchLinkAddrReg = true;
  IsUseCurrentDate = true;
  IsShowPrmDlg = true;
  IsShowColBand = true;
  IsShowColumnHeader = true;
  JobId = LPUId = MdExmTpId = -1;
  LpuKoefD = 1.0;
  MdSpcCd = PrsLstChronKnd = PageNmb = -1;
  MdSpcId = -1;
  PodrId = -1;
  PrsAgeEnd = 100;
  PrsCd = 1;
  PrsRepresId = -1;
  PrsSlId.IsNull = true;
  PersCertifPayId = -1;
  BloodTstDispGrntId = -1;
  OssidAccTpId = -1;
  RgnTpCd = -1;
  RqstId = -1;
  (void)RqstStatusIdSet.SetWhole(QStringLiteral("-1"));
  ScaleNum = ScaleDen = 100;
  ScStId = SpcOccurId = -1;
  TppId = UchCd = -1;
  UslIdMain = UslIdAdd = UslGrpId = -1;
  UslIdGrp = -1;
  VisGlId = -1;
  VisMdId = -1;
  Year = YearBith = YearBithBeg = YearBithEnd = year;
}

void TReportPrm::LoadFromIni(const QString& section, const QString& fileName) {
  const TReportPrm defaults = LoadDefaults();
  TPrmIniReader reader(fileName, section);
  VisitIni(reader, *this, defaults);
  reader.Finish();
}

void TReportPrm::SaveToIni(const QString& section, const QString& fileName) const {
  TPrmIniWriter writer(fileName, section, false);
  VisitIni(writer, *this, *this);
  writer.Finish();
}
