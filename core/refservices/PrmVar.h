#pragma once
// TPrmVar: the record of named variant slots in which a data module collects
// the names its validators find for the codes of the record being edited
// (Null when a code has none). A validator writes only the slots of its own
// reference book; the caller copies what it needs into its dataset after a
// successful call. Every slot is a variant except UslInOssid and UslIsMed.
#include <QVariant>

struct TPrmVar {
  // Slots of the lookup module.
  QVariant CsgTpName;
  QVariant PrgTpName;
  QVariant RgnTpName;
  QVariant DsTpName;
  QVariant UslTpName;

  // Slots of the record validation, in the order of the reference books.
  QVariant CfDfTr2Nmb, CfDfTr2Val, CfDfTr2Name;
  QVariant CntrctNmb, CntrctNmbReg, CntrctDtBeg, CntrctDtEnd;
  QVariant CntrctItmPrice;
  QVariant CsgNmb, CsgName, CsgTpId;
  QVariant DcmName;
  QVariant DcmPrsId, DcmPrsName, DcmPrsPatternSer, DcmPrsPatternNmb;
  QVariant DirKndId, DirKndName;
  QVariant DsId, DsCdJoin;
  QVariant DsChCdExt, DsChName;
  QVariant DsDspUch;
  QVariant DsNameJoin;
  QVariant DspCsName;
  QVariant DspTpId;
  QVariant DspTpName;
  QVariant DoctId, DoctCd, DoctSurname, DoctName, DoctPatronymic;
  QVariant EPMRTpId, EPMRTpName;
  QVariant GrpZdId;
  QVariant ImplId, ImplName;
  QVariant InsCCde, InsCName;
  QVariant IshdZabName;
  QVariant JobId, JobNameJoin;
  QVariant KndEmplId, KndEmplName;
  QVariant LpuCdPrsDir, LpuNamePrsDir, LpuCdTo, LpuNameTo;
  QVariant MdEdctnTpId;
  QVariant MdExmTpName;
  QVariant MdSpcId, MdSpcCdV021, MdSpcName, MdSpcNameSh;
  QVariant MthDgnStdId, MthDgnStdName;
  QVariant MdThrSchId, MdThrSchCd, MdThrSchName;
  QVariant NdsId;
  QVariant OncCnslId, OncCnslName;
  QVariant OncCntrId, OncCntrName;
  QVariant OperId;
  QVariant OperCd;
  QVariant OperName;
  QVariant CntrctId;
  QVariant PodrId, PodrCdJoin, PodrNameJoin, PodrCrdPref, PodrAgeBeg, PodrAgeEnd;
  QVariant PrgUslId, PrgUslName;
  QVariant PrfBdName;
  QVariant PrfMdName;
  QVariant PrfMdmName;
  QVariant PrfsId, PrfsName;
  QVariant PrsCsHistNmb, PrsCsDtBeg, PrsCsDtEnd;
  QVariant PrsDirDt, PrsDirNmb, PrsDirSm;
  QVariant PrsDtBith;
  QVariant PrsInsId;
  QVariant PrsInsPolicySer, PrsInsPolicyNmb, PrsInsDtBeg, PrsInsDtEnd;
  QVariant PrsName, PrsPatronymic;
  QVariant PrsPolicyDescr;
  QVariant PrsSex, PrsSurname;
  QVariant PrvlgId, PrvlgName;
  QVariant PyMethName;
  QVariant RccwNameSh;
  QVariant ResInCd, ResInName;
  QVariant RgnCd;
  QVariant RgnCdLpuPrsDir;
  QVariant RgnCdPolicy;
  QVariant RgnCdPrsDir;
  QVariant RgnName, RgnSocr;
  QVariant RgnTpCd;
  QVariant Rg72Name;
  QVariant RsltObrName;
  QVariant RsltSlDspName;
  QVariant RqstNmb, RqstDt, RqstJobName;
  QVariant SelrCd;
  QVariant ScStId, ScStName;
  QVariant SizeNameSh;
  QVariant SizeNameMain, SizeNameAdd;
  QVariant SpcOccurId;
  QVariant SpcOccurCd, SpcOccurName;
  QVariant TppName;
  QVariant UchName;
  QVariant UslGrpCd;
  QVariant UslCd;
  bool UslInOssid = false;
  QVariant UslCdExt, UslExcludeForInog, UslName, UslNameSh, UslNameJoin, UslAccFiName, UslMmCnt;
  QVariant UslPriceTpId;
  QVariant UslTpId;
  bool UslIsMed = false;
  QVariant VisGlCd, VisGlCdV025, VisGlName;
};
