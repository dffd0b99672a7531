/*
 * Checks that the program's settings survive a trip through an INI file. Most tests fill or write
 * a file in a temporary folder of their own, call Load or Save, and compare the outcome member by
 * member with ExpectSame or with the exact text of the file. FillNonDefault and ExpectSame work as
 * a pair: the first moves the members off their defaults, the second names those that differ.
 * ErrorCatcher has to be in place before the call under test, because bad values and failed writes
 * are reported to the application's exception handler, not thrown to the caller.
 */
#include "AppDef.h"
#include "AppHandlers.h"
#include "CodePage.h"
#include "IniFile.h"
#include "VarUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Collects what reaches the application's exception handler.
class ErrorCatcher {
public:
  // The handler captures this, so the object has to stay at its address while it is installed. The
  // handler it replaces is kept to be put back later.
  ErrorCatcher() {
    FPrev = SetAppExceptionHandler(
        [this](QObject*, const std::exception& e) { Messages << ExceptionMessage(e); });
  }
  // Putting the old handler back matters beyond this test: the installed lambda points into an
  // object that is about to vanish. Nested catchers must end in reverse order, which local
  // variables do by themselves.
  ~ErrorCatcher() { SetAppExceptionHandler(FPrev); }
  // One text for each exception reported, in order of arrival; tests check both the number and the
  // wording.
  QStringList Messages;

private:
  TAppExceptionHandler FPrev;
};

// A file that cannot be opened gives the same empty result as an empty file. Comparing two files
// by this function alone would therefore also succeed if neither existed, so the tests look at the
// text as well.
QByteArray AppDefReadAll(const QString& fileName) {
  QFile f(fileName);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bytes go out unchanged, without translation of line ends or encoding, so a test decides
// both. Opening for writing drops any earlier content, and the file is closed when f goes out of
// scope, before the caller loads it.
void AppDefWriteAll(const QString& fileName, const QByteArray& bytes) {
  QFile f(fileName);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Every member of the private settings away from its default.
void FillNonDefault(TPrivVar& p) {
  // The strings carry a space, an equals sign, a semicolon and quotes outside ASCII. They come
  // back whole only if the reader splits a line at the first "=", does not take ";" for the start
  // of a comment, and uses the encoding of the writer. The name and number inside tell which
  // member a stray value came from.
  p.DataBaseName = QStringLiteral("DataBaseName «1» = x;y");
  p.LPUId = 1001;
  p.RoleName = QStringLiteral("RoleName «3» = x;y");
  p.UserName = QStringLiteral("UserName «4» = x;y");
  // Lists get two entries, the least that shows both the stored count and the order of the items.
  p.UserNameLst = QStringList{QStringLiteral("UserName 1"), QStringLiteral("UserName 2")};
  p.Scale = 1106;
  // Dates are offsets from 1 January 2001, a different one for each member, so two mixed-up date
  // keys show. Here 7 days give 8 January 2001, and the next line gives 9 January.
  p.CntrctDtBeg = QDate(2001, 1, 1).addDays(7);
  p.CntrctDtEnd = QDate(2001, 1, 1).addDays(8);
  p.CntrctDoctIdSet = QStringLiteral("CntrctDoctIdSet «9» = x;y");
  p.CntrctDurationId = 1010;
  // This member is a variant that is null by default, so the test also covers the step from "no
  // value" to a value. It is given as a string, and the loaded variant has to compare equal to
  // that.
  p.CntrctTpId = QVariant(QStringLiteral("7"));
  p.CntrctTpItemIndex = 1011;
  // This flag is true by default, so false is the value that proves it was stored. IsFourDigitYear
  // and IsAlignCenter further down are set to false for the same reason.
  p.IsPrmCntrctDetailShow = false;
  p.IsPrmCntrctDoctFiltered = true;
  p.IsPrmCntrctDuration = true;
  p.BlankPrintOrgX = 1041;
  p.BlankPrintOrgY = 1042;
  p.BlankPrintSizeX = 3118;
  p.BlankPrintSizeY = 3989;
  p.BlankFontName = QStringLiteral("BlankFontName «20» = x;y");
  p.BlankFontSize = 1031;
  p.BlankFontCharSet = 1023;
  // A negative number, like the default of this member, so the sign must survive writing and
  // reading.
  p.BlankFontColor = -16776185;
  p.BlankFontStyle = 1024;
  p.HspLstPrinterLst = QStringList{QStringLiteral("HspLstPrinter 1"), QStringLiteral("HspLstPrinter 2")};
  p.HspLstDtBeg = QDate(2001, 1, 1).addDays(26);
  p.HspLstDtEnd = QDate(2001, 1, 1).addDays(27);
  p.DirKLADR = QStringLiteral("DirKLADR «28» = x;y");
  p.ObrLstDtBeg = QDate(2001, 1, 1).addDays(29);
  p.ObrLstDtEnd = QDate(2001, 1, 1).addDays(30);
  p.ObrLstDSUnCdBeg = QStringLiteral("ObrLstDSUnCdBeg «31» = x;y");
  p.ObrLstDSUnCdEnd = QStringLiteral("ObrLstDSUnCdEnd «32» = x;y");
  p.ObrLstDoctId = 1032;
  p.ObrLstJobId = 1033;
  p.ObrLstScStId = 1034;
  p.PrsVisDayLstDoctIdSet = QStringLiteral("PrsVisDayLstDoctIdSet «36» = x;y");
  p.PrsVisDayLstDt = QDate(2001, 1, 1).addDays(37);
  p.PrsVisLstDtBeg = QDate(2001, 1, 1).addDays(38);
  p.PrsVisLstDtEnd = QDate(2001, 1, 1).addDays(39);
  p.PrsVisLstDoctIdSet = QStringLiteral("PrsVisLstDoctIdSet «40» = x;y");
  p.PrsSearchMode = 1041;
  p.PrsSurname = QStringLiteral("PrsSurname «42» = x;y");
  p.PrsName = QStringLiteral("PrsName «43» = x;y");
  p.PrsPatronymic = QStringLiteral("PrsPatronymic «44» = x;y");
  p.PrsId = 1044;
  p.PrsInsPolicySer = QStringLiteral("PrsInsPolicySer «46» = x;y");
  p.PrsInsPolicyNmb = QStringLiteral("PrsInsPolicyNmb «47» = x;y");
  p.PrsDtBith = QDate(2001, 1, 1).addDays(48);
  p.PrsSNILS = QStringLiteral("PrsSNILS «49» = x;y");
  p.PrsChildOnlyChecked = true;
  p.PrsDtEndExcludeChecked = true;
  p.PrsHistChecked = true;
  // Held as text in spite of its name, so it gets the same awkward characters as the other
  // strings.
  p.NullRowHeight = QStringLiteral("NullRowHeight «53» = x;y");
  p.PrmVisMedDtBeg = QDate(2001, 1, 1).addDays(54);
  p.IsPrmVisMedFiltered = true;
  p.IsPrmVisMedCntrctTpChecked = true;
  p.PrmVisMedCntrctTpId = 1056;
  p.IsPrmVisMedCntrctDurationChecked = true;
  p.PrmVisMedCntrctDurationId = 1058;
  p.VisMdTppIdSet = QStringLiteral("VisMdTppIdSet «60» = x;y");
  p.IsPrmVisMedCntrctDtChecked = true;
  p.PrmVisMedCntrctDtBeg = QDate(2001, 1, 1).addDays(62);
  p.PrmVisMedCntrctDtEnd = QDate(2001, 1, 1).addDays(63);
  p.IsPrmPrsSlCntrctTpChecked = true;
  p.PrmPrsSlCntrctTpId = 1064;
  p.IsPrmPrsSlCntrctDurationChecked = true;
  p.PrmPrsSlCntrctDurationId = 1066;
  p.IsPrmPrsSlCntrctDtChecked = true;
  p.PrmPrsSlCntrctDtBeg = QDate(2001, 1, 1).addDays(69);
  p.PrmPrsSlCntrctDtEnd = QDate(2001, 1, 1).addDays(70);
  p.IsPrmPrsCsCntrctTpChecked = true;
  p.PrmPrsCsCntrctTpId = 1071;
  p.IsPrmPrsCsCntrctDurationChecked = true;
  p.PrmPrsCsCntrctDurationId = 1073;
  p.IsPrmPrsCsCntrctDtChecked = true;
  p.PrmPrsCsCntrctDtBeg = QDate(2001, 1, 1).addDays(76);
  p.PrmPrsCsCntrctDtEnd = QDate(2001, 1, 1).addDays(77);
  p.CDLStdDtBeg = QDate(2001, 1, 1).addDays(78);
  p.CDLStdDtEnd = QDate(2001, 1, 1).addDays(79);
  p.CDLStdTppId = 1079;
  p.CDLStdIdTpSet = QStringLiteral("CDLStdIdTpSet «81» = x;y");
  p.CDLStdCntrctTpId = 1081;
  p.UchCdNew = 1082;
  p.PrsUchLinkTp = 1085;
  p.PrsUchCauseEnd = QStringLiteral("PrsUchCauseEnd «85» = x;y");
  p.TimeSheetDtBeg = QDate(2001, 1, 1).addDays(86);
  p.TimeSheetDtEnd = QDate(2001, 1, 1).addDays(87);
  p.TimeSheetLPUId = 1087;
  p.TimeSheetMdSpcId = 1088;
  p.TimeSheetMdSpcIdSet = QStringLiteral("TimeSheetMdSpcIdSet «90» = x;y");
  p.TimeSheetDoctId = 1090;
  p.TimeSheetDoctIdSet = QStringLiteral("TimeSheetDoctIdSet «92» = x;y");
  // The grid colours are plain integers in the file, one of them negative. They are set apart from
  // their defaults, such as 12632256 for this one, so a value that is not read back shows.
  p.TimeSheetColorTmTrack = 12633349;
  p.TimeSheetColorTmSegm = 8422470;
  p.TimeSheetColorPrsUsl = -16776118;
  p.TimeSheetColorGrid = 8422600;
  p.TimeSheetXScale = 1098;
  p.TimeSheetYScale = 1099;
  p.TimeSheetPodrId = 1098;
  p.IsTimeSheetDoct = true;
  p.IsTimeSheetMedSpec = true;
  p.IsTimeSheetPrsInsDMSExists = true;
  p.PersCertifPayDtBeg = QDate(2001, 1, 1).addDays(103);
  p.PersCertifPayDtEnd = QDate(2001, 1, 1).addDays(104);
  p.BloodTstDataDtBeg = QDate(2001, 1, 1).addDays(105);
  p.BloodTstDataDtEnd = QDate(2001, 1, 1).addDays(106);
  // The long run of flags is false by default. One that Save or Load leaves out would come back
  // false and be named by ExpectSame.
  p.ShowActualCoeffDiffTreat = true;
  p.ShowActualClinStatGrp = true;
  p.ShowActualDispTp = true;
  p.ShowActualKindEmploy = true;
  p.ShowActualMedPrep = true;
  p.ShowActualOncCntr = true;
  p.ShowActualOncStage = true;
  p.ShowActualOncTumor = true;
  p.ShowActualOncNode = true;
  p.ShowActualOncMark = true;
  p.ShowActualOncMetsts = true;
  p.ShowActualOncReason = true;
  p.ShowActualPlaceVisit = true;
  p.ShowActualPrfMed = true;
  p.ShowActualIshdZab = true;
  p.ShowActualReasIntrCase = true;
  p.ShowActualRsltObr = true;
  p.ShowActualRsltSluchDisp = true;
  p.ShowActualUsl = true;
  p.AddrDescrDefault = QStringLiteral("AddrDescrDefault «126» = x;y");
  p.AddrIdDefault = 1126;
  // The default mask, "!99/99/0000;1;_", contains semicolons itself, so keeping them in a value is
  // needed in ordinary use and not just in this test.
  p.DtEditMask = QStringLiteral("DtEditMask «128» = x;y");
  p.DtWorkIndex = 1129;
  // The default is the current day, so a date fixed in 2001 cannot match it by chance; 130 days
  // after 1 January is 11 May 2001.
  p.DtWorkUser = QDate(2001, 1, 1).addDays(130);
  // True by default, as NoFileGivesDefaults confirms, hence the false here.
  p.IsFourDigitYear = false;
  p.IsLookupIncLocate = true;
  p.IsPrsSNILSEditMaskUse = true;
  p.IsPrsScStInCode = true;
  p.IsUslPolicy = true;
  p.IsAlignCenter = false;
  p.UslTpIdLst = QStringList{QStringLiteral("UslTpId 1"), QStringLiteral("UslTpId 2")};
  p.VisMdMdPrsSetIdInit = 1137;
  p.VisMdTppCdInit = 1140;
  p.VisMdUslGrpIdInit = 1139;
  p.VisMdUslIdInit = 1140;
  p.VisMdVisGlCdInit = 1141;
  p.VisMdRsltObrIdInit = 1142;
  p.VisMdIshdZabIdInit = 1143;
  p.VisMdMdHlpFrmIdInit = 1144;
  p.VisMdPodrIdInit = 1145;
  p.VisMdUslSelVariant = 1147;
  p.VisMdDSUnCdInit = QStringLiteral("VisMdDSUnCdInit «148» = x;y");
  p.VisMdDSChCdInit = 1148;
  p.VisMdCntrctAnnxIdInit = QStringLiteral("VisMdCntrctAnnxIdInit «150» = x;y");
  p.VisUslOperCdInit = QStringLiteral("VisUslOperCdInit «151» = x;y");
  p.IsVisMdInitRec = true;
  p.IsVisMdGetDSCharCd = true;
  p.IsVisMdCheckPrsDspUch = true;
  p.PrsCsHistNmbPrefixInit = QStringLiteral("PrsCsHistNmbPrefixInit «155» = x;y");
  p.PrsCsMdPrsSetIdInit = 1155;
  p.PrsCsMdPrsSetIdOperInit = 1156;
  p.PrsCsPrfBdIdInit = 1157;
  p.PrsCsUslGrpIdInit = 1158;
  p.PrsCsUslIdInit = 1159;
  p.PrsCsTppCdInit = 1160;
  p.PrsCsDSUnCdInit = QStringLiteral("PrsCsDSUnCdInit «162» = x;y");
  p.PrsCsRsltObrIdInit = 1162;
  p.PrsCsIshdZabIdInit = 1163;
  p.PrsCsMdHlpFrmIdInit = 1164;
  p.PrsCsPodrCdJoinInit = QStringLiteral("PrsCsPodrCdJoinInit «166» = x;y");
  p.PrsCsOperCdInit = QStringLiteral("PrsCsOperCdInit «167» = x;y");
  p.IsPrsCsInitRec = true;
  p.PrsCsFormTpId = 1170;
  p.CntrctAdminDescr = QStringLiteral("CntrctAdminDescr «170» = x;y");
  p.CntrctUslPriceTpIdInit = 1170;
  p.CntrctTppIdInit = 1171;
  p.CntrctPKndIdInit = 1172;
  p.CntrctPodrIdInit = 1173;
  p.CntrctDoctSpcIdInit = 1174;
  p.IsCntrctInitRec = true;
  p.MdExmDoctSpcIdInit = 1176;
  p.MdExmTpIdInit = 1177;
  p.MdExmUslIdInit = 1178;
  p.MdExmPodrIdInit = 1179;
  p.PrsSlTppCdInit = 1180;
  p.IsMdExmInitRec = true;
  p.CDLStdDtInit = QDate(2001, 1, 1).addDays(183);
  p.CDLStdDoctIdInit = 1183;
  p.CDLStdMdSpcIdInit = 1184;
  // This member and the next belong to the [PrmFree] section, which Load reads only when the file
  // has it. NoFileGivesDefaults relies on the value 1185 still being there after a load.
  p.MdEdctnTpId = 1185;
  p.MdPrsSetIdSet = QStringLiteral("MdPrsSetIdSet «187» = x;y");
}

// Compares one member after another with non-fatal checks, so a single run lists all the
// differences, each with its name. A new setting needs a line here and one in FillNonDefault;
// without both, the round trip says nothing about it.
void ExpectSame(const TPrivVar& a, const TPrivVar& b) {
  EXPECT_EQ(a.DataBaseName, b.DataBaseName) << "DataBaseName";
  EXPECT_EQ(a.LPUId, b.LPUId) << "LPUId";
  EXPECT_EQ(a.RoleName, b.RoleName) << "RoleName";
  EXPECT_EQ(a.UserName, b.UserName) << "UserName";
  // Lists are equal only with the same items in the same order, so a reader that adds to old
  // entries or sorts them is noticed.
  EXPECT_EQ(a.UserNameLst, b.UserNameLst) << "UserNameLst";
  EXPECT_EQ(a.Scale, b.Scale) << "Scale";
  EXPECT_EQ(a.CntrctDtBeg, b.CntrctDtBeg) << "CntrctDtBeg";
  EXPECT_EQ(a.CntrctDtEnd, b.CntrctDtEnd) << "CntrctDtEnd";
  EXPECT_EQ(a.CntrctDoctIdSet, b.CntrctDoctIdSet) << "CntrctDoctIdSet";
  EXPECT_EQ(a.CntrctDurationId, b.CntrctDurationId) << "CntrctDurationId";
  // A comparison of variants: a null one and one holding a value count as different.
  EXPECT_EQ(a.CntrctTpId, b.CntrctTpId) << "CntrctTpId";
  EXPECT_EQ(a.CntrctTpItemIndex, b.CntrctTpItemIndex) << "CntrctTpItemIndex";
  EXPECT_EQ(a.IsPrmCntrctDetailShow, b.IsPrmCntrctDetailShow) << "IsPrmCntrctDetailShow";
  EXPECT_EQ(a.IsPrmCntrctDoctFiltered, b.IsPrmCntrctDoctFiltered) << "IsPrmCntrctDoctFiltered";
  EXPECT_EQ(a.IsPrmCntrctDuration, b.IsPrmCntrctDuration) << "IsPrmCntrctDuration";
  EXPECT_EQ(a.BlankPrintOrgX, b.BlankPrintOrgX) << "BlankPrintOrgX";
  EXPECT_EQ(a.BlankPrintOrgY, b.BlankPrintOrgY) << "BlankPrintOrgY";
  EXPECT_EQ(a.BlankPrintSizeX, b.BlankPrintSizeX) << "BlankPrintSizeX";
  EXPECT_EQ(a.BlankPrintSizeY, b.BlankPrintSizeY) << "BlankPrintSizeY";
  EXPECT_EQ(a.BlankFontName, b.BlankFontName) << "BlankFontName";
  EXPECT_EQ(a.BlankFontSize, b.BlankFontSize) << "BlankFontSize";
  EXPECT_EQ(a.BlankFontCharSet, b.BlankFontCharSet) << "BlankFontCharSet";
  EXPECT_EQ(a.BlankFontColor, b.BlankFontColor) << "BlankFontColor";
  EXPECT_EQ(a.BlankFontStyle, b.BlankFontStyle) << "BlankFontStyle";
  EXPECT_EQ(a.HspLstPrinterLst, b.HspLstPrinterLst) << "HspLstPrinterLst";
  EXPECT_EQ(a.HspLstDtBeg, b.HspLstDtBeg) << "HspLstDtBeg";
  EXPECT_EQ(a.HspLstDtEnd, b.HspLstDtEnd) << "HspLstDtEnd";
  EXPECT_EQ(a.DirKLADR, b.DirKLADR) << "DirKLADR";
  EXPECT_EQ(a.ObrLstDtBeg, b.ObrLstDtBeg) << "ObrLstDtBeg";
  EXPECT_EQ(a.ObrLstDtEnd, b.ObrLstDtEnd) << "ObrLstDtEnd";
  EXPECT_EQ(a.ObrLstDSUnCdBeg, b.ObrLstDSUnCdBeg) << "ObrLstDSUnCdBeg";
  EXPECT_EQ(a.ObrLstDSUnCdEnd, b.ObrLstDSUnCdEnd) << "ObrLstDSUnCdEnd";
  EXPECT_EQ(a.ObrLstDoctId, b.ObrLstDoctId) << "ObrLstDoctId";
  EXPECT_EQ(a.ObrLstJobId, b.ObrLstJobId) << "ObrLstJobId";
  EXPECT_EQ(a.ObrLstScStId, b.ObrLstScStId) << "ObrLstScStId";
  EXPECT_EQ(a.PrsVisDayLstDoctIdSet, b.PrsVisDayLstDoctIdSet) << "PrsVisDayLstDoctIdSet";
  EXPECT_EQ(a.PrsVisDayLstDt, b.PrsVisDayLstDt) << "PrsVisDayLstDt";
  EXPECT_EQ(a.PrsVisLstDtBeg, b.PrsVisLstDtBeg) << "PrsVisLstDtBeg";
  EXPECT_EQ(a.PrsVisLstDtEnd, b.PrsVisLstDtEnd) << "PrsVisLstDtEnd";
  EXPECT_EQ(a.PrsVisLstDoctIdSet, b.PrsVisLstDoctIdSet) << "PrsVisLstDoctIdSet";
  EXPECT_EQ(a.PrsSearchMode, b.PrsSearchMode) << "PrsSearchMode";
  EXPECT_EQ(a.PrsSurname, b.PrsSurname) << "PrsSurname";
  EXPECT_EQ(a.PrsName, b.PrsName) << "PrsName";
  EXPECT_EQ(a.PrsPatronymic, b.PrsPatronymic) << "PrsPatronymic";
  EXPECT_EQ(a.PrsId, b.PrsId) << "PrsId";
  EXPECT_EQ(a.PrsInsPolicySer, b.PrsInsPolicySer) << "PrsInsPolicySer";
  EXPECT_EQ(a.PrsInsPolicyNmb, b.PrsInsPolicyNmb) << "PrsInsPolicyNmb";
  EXPECT_EQ(a.PrsDtBith, b.PrsDtBith) << "PrsDtBith";
  EXPECT_EQ(a.PrsSNILS, b.PrsSNILS) << "PrsSNILS";
  EXPECT_EQ(a.PrsChildOnlyChecked, b.PrsChildOnlyChecked) << "PrsChildOnlyChecked";
  EXPECT_EQ(a.PrsDtEndExcludeChecked, b.PrsDtEndExcludeChecked) << "PrsDtEndExcludeChecked";
  EXPECT_EQ(a.PrsHistChecked, b.PrsHistChecked) << "PrsHistChecked";
  EXPECT_EQ(a.NullRowHeight, b.NullRowHeight) << "NullRowHeight";
  EXPECT_EQ(a.PrmVisMedDtBeg, b.PrmVisMedDtBeg) << "PrmVisMedDtBeg";
  EXPECT_EQ(a.IsPrmVisMedFiltered, b.IsPrmVisMedFiltered) << "IsPrmVisMedFiltered";
  EXPECT_EQ(a.IsPrmVisMedCntrctTpChecked, b.IsPrmVisMedCntrctTpChecked) << "IsPrmVisMedCntrctTpChecked";
  EXPECT_EQ(a.PrmVisMedCntrctTpId, b.PrmVisMedCntrctTpId) << "PrmVisMedCntrctTpId";
  EXPECT_EQ(a.IsPrmVisMedCntrctDurationChecked, b.IsPrmVisMedCntrctDurationChecked) << "IsPrmVisMedCntrctDurationChecked";
  EXPECT_EQ(a.PrmVisMedCntrctDurationId, b.PrmVisMedCntrctDurationId) << "PrmVisMedCntrctDurationId";
  EXPECT_EQ(a.VisMdTppIdSet, b.VisMdTppIdSet) << "VisMdTppIdSet";
  EXPECT_EQ(a.IsPrmVisMedCntrctDtChecked, b.IsPrmVisMedCntrctDtChecked) << "IsPrmVisMedCntrctDtChecked";
  EXPECT_EQ(a.PrmVisMedCntrctDtBeg, b.PrmVisMedCntrctDtBeg) << "PrmVisMedCntrctDtBeg";
  EXPECT_EQ(a.PrmVisMedCntrctDtEnd, b.PrmVisMedCntrctDtEnd) << "PrmVisMedCntrctDtEnd";
  EXPECT_EQ(a.IsPrmPrsSlCntrctTpChecked, b.IsPrmPrsSlCntrctTpChecked) << "IsPrmPrsSlCntrctTpChecked";
  EXPECT_EQ(a.PrmPrsSlCntrctTpId, b.PrmPrsSlCntrctTpId) << "PrmPrsSlCntrctTpId";
  EXPECT_EQ(a.IsPrmPrsSlCntrctDurationChecked, b.IsPrmPrsSlCntrctDurationChecked) << "IsPrmPrsSlCntrctDurationChecked";
  EXPECT_EQ(a.PrmPrsSlCntrctDurationId, b.PrmPrsSlCntrctDurationId) << "PrmPrsSlCntrctDurationId";
  EXPECT_EQ(a.IsPrmPrsSlCntrctDtChecked, b.IsPrmPrsSlCntrctDtChecked) << "IsPrmPrsSlCntrctDtChecked";
  EXPECT_EQ(a.PrmPrsSlCntrctDtBeg, b.PrmPrsSlCntrctDtBeg) << "PrmPrsSlCntrctDtBeg";
  EXPECT_EQ(a.PrmPrsSlCntrctDtEnd, b.PrmPrsSlCntrctDtEnd) << "PrmPrsSlCntrctDtEnd";
  EXPECT_EQ(a.IsPrmPrsCsCntrctTpChecked, b.IsPrmPrsCsCntrctTpChecked) << "IsPrmPrsCsCntrctTpChecked";
  EXPECT_EQ(a.PrmPrsCsCntrctTpId, b.PrmPrsCsCntrctTpId) << "PrmPrsCsCntrctTpId";
  EXPECT_EQ(a.IsPrmPrsCsCntrctDurationChecked, b.IsPrmPrsCsCntrctDurationChecked) << "IsPrmPrsCsCntrctDurationChecked";
  EXPECT_EQ(a.PrmPrsCsCntrctDurationId, b.PrmPrsCsCntrctDurationId) << "PrmPrsCsCntrctDurationId";
  EXPECT_EQ(a.IsPrmPrsCsCntrctDtChecked, b.IsPrmPrsCsCntrctDtChecked) << "IsPrmPrsCsCntrctDtChecked";
  EXPECT_EQ(a.PrmPrsCsCntrctDtBeg, b.PrmPrsCsCntrctDtBeg) << "PrmPrsCsCntrctDtBeg";
  EXPECT_EQ(a.PrmPrsCsCntrctDtEnd, b.PrmPrsCsCntrctDtEnd) << "PrmPrsCsCntrctDtEnd";
  EXPECT_EQ(a.CDLStdDtBeg, b.CDLStdDtBeg) << "CDLStdDtBeg";
  EXPECT_EQ(a.CDLStdDtEnd, b.CDLStdDtEnd) << "CDLStdDtEnd";
  EXPECT_EQ(a.CDLStdTppId, b.CDLStdTppId) << "CDLStdTppId";
  EXPECT_EQ(a.CDLStdIdTpSet, b.CDLStdIdTpSet) << "CDLStdIdTpSet";
  EXPECT_EQ(a.CDLStdCntrctTpId, b.CDLStdCntrctTpId) << "CDLStdCntrctTpId";
  EXPECT_EQ(a.UchCdNew, b.UchCdNew) << "UchCdNew";
  EXPECT_EQ(a.PrsUchLinkTp, b.PrsUchLinkTp) << "PrsUchLinkTp";
  EXPECT_EQ(a.PrsUchCauseEnd, b.PrsUchCauseEnd) << "PrsUchCauseEnd";
  EXPECT_EQ(a.TimeSheetDtBeg, b.TimeSheetDtBeg) << "TimeSheetDtBeg";
  EXPECT_EQ(a.TimeSheetDtEnd, b.TimeSheetDtEnd) << "TimeSheetDtEnd";
  EXPECT_EQ(a.TimeSheetLPUId, b.TimeSheetLPUId) << "TimeSheetLPUId";
  EXPECT_EQ(a.TimeSheetMdSpcId, b.TimeSheetMdSpcId) << "TimeSheetMdSpcId";
  EXPECT_EQ(a.TimeSheetMdSpcIdSet, b.TimeSheetMdSpcIdSet) << "TimeSheetMdSpcIdSet";
  EXPECT_EQ(a.TimeSheetDoctId, b.TimeSheetDoctId) << "TimeSheetDoctId";
  EXPECT_EQ(a.TimeSheetDoctIdSet, b.TimeSheetDoctIdSet) << "TimeSheetDoctIdSet";
  EXPECT_EQ(a.TimeSheetColorTmTrack, b.TimeSheetColorTmTrack) << "TimeSheetColorTmTrack";
  EXPECT_EQ(a.TimeSheetColorTmSegm, b.TimeSheetColorTmSegm) << "TimeSheetColorTmSegm";
  EXPECT_EQ(a.TimeSheetColorPrsUsl, b.TimeSheetColorPrsUsl) << "TimeSheetColorPrsUsl";
  EXPECT_EQ(a.TimeSheetColorGrid, b.TimeSheetColorGrid) << "TimeSheetColorGrid";
  EXPECT_EQ(a.TimeSheetXScale, b.TimeSheetXScale) << "TimeSheetXScale";
  EXPECT_EQ(a.TimeSheetYScale, b.TimeSheetYScale) << "TimeSheetYScale";
  EXPECT_EQ(a.TimeSheetPodrId, b.TimeSheetPodrId) << "TimeSheetPodrId";
  EXPECT_EQ(a.IsTimeSheetDoct, b.IsTimeSheetDoct) << "IsTimeSheetDoct";
  EXPECT_EQ(a.IsTimeSheetMedSpec, b.IsTimeSheetMedSpec) << "IsTimeSheetMedSpec";
  EXPECT_EQ(a.IsTimeSheetPrsInsDMSExists, b.IsTimeSheetPrsInsDMSExists) << "IsTimeSheetPrsInsDMSExists";
  EXPECT_EQ(a.PersCertifPayDtBeg, b.PersCertifPayDtBeg) << "PersCertifPayDtBeg";
  EXPECT_EQ(a.PersCertifPayDtEnd, b.PersCertifPayDtEnd) << "PersCertifPayDtEnd";
  EXPECT_EQ(a.BloodTstDataDtBeg, b.BloodTstDataDtBeg) << "BloodTstDataDtBeg";
  EXPECT_EQ(a.BloodTstDataDtEnd, b.BloodTstDataDtEnd) << "BloodTstDataDtEnd";
  EXPECT_EQ(a.ShowActualCoeffDiffTreat, b.ShowActualCoeffDiffTreat) << "ShowActualCoeffDiffTreat";
  EXPECT_EQ(a.ShowActualClinStatGrp, b.ShowActualClinStatGrp) << "ShowActualClinStatGrp";
  EXPECT_EQ(a.ShowActualDispTp, b.ShowActualDispTp) << "ShowActualDispTp";
  EXPECT_EQ(a.ShowActualKindEmploy, b.ShowActualKindEmploy) << "ShowActualKindEmploy";
  EXPECT_EQ(a.ShowActualMedPrep, b.ShowActualMedPrep) << "ShowActualMedPrep";
  EXPECT_EQ(a.ShowActualOncCntr, b.ShowActualOncCntr) << "ShowActualOncCntr";
  EXPECT_EQ(a.ShowActualOncStage, b.ShowActualOncStage) << "ShowActualOncStage";
  EXPECT_EQ(a.ShowActualOncTumor, b.ShowActualOncTumor) << "ShowActualOncTumor";
  EXPECT_EQ(a.ShowActualOncNode, b.ShowActualOncNode) << "ShowActualOncNode";
  EXPECT_EQ(a.ShowActualOncMark, b.ShowActualOncMark) << "ShowActualOncMark";
  EXPECT_EQ(a.ShowActualOncMetsts, b.ShowActualOncMetsts) << "ShowActualOncMetsts";
  EXPECT_EQ(a.ShowActualOncReason, b.ShowActualOncReason) << "ShowActualOncReason";
  EXPECT_EQ(a.ShowActualPlaceVisit, b.ShowActualPlaceVisit) << "ShowActualPlaceVisit";
  EXPECT_EQ(a.ShowActualPrfMed, b.ShowActualPrfMed) << "ShowActualPrfMed";
  EXPECT_EQ(a.ShowActualIshdZab, b.ShowActualIshdZab) << "ShowActualIshdZab";
  EXPECT_EQ(a.ShowActualReasIntrCase, b.ShowActualReasIntrCase) << "ShowActualReasIntrCase";
  EXPECT_EQ(a.ShowActualRsltObr, b.ShowActualRsltObr) << "ShowActualRsltObr";
  EXPECT_EQ(a.ShowActualRsltSluchDisp, b.ShowActualRsltSluchDisp) << "ShowActualRsltSluchDisp";
  EXPECT_EQ(a.ShowActualUsl, b.ShowActualUsl) << "ShowActualUsl";
  EXPECT_EQ(a.AddrDescrDefault, b.AddrDescrDefault) << "AddrDescrDefault";
  EXPECT_EQ(a.AddrIdDefault, b.AddrIdDefault) << "AddrIdDefault";
  EXPECT_EQ(a.DtEditMask, b.DtEditMask) << "DtEditMask";
  EXPECT_EQ(a.DtWorkIndex, b.DtWorkIndex) << "DtWorkIndex";
  // For default objects both sides hold the day on which they were loaded or built, not a fixed
  // date.
  EXPECT_EQ(a.DtWorkUser, b.DtWorkUser) << "DtWorkUser";
  EXPECT_EQ(a.IsFourDigitYear, b.IsFourDigitYear) << "IsFourDigitYear";
  EXPECT_EQ(a.IsLookupIncLocate, b.IsLookupIncLocate) << "IsLookupIncLocate";
  EXPECT_EQ(a.IsPrsSNILSEditMaskUse, b.IsPrsSNILSEditMaskUse) << "IsPrsSNILSEditMaskUse";
  EXPECT_EQ(a.IsPrsScStInCode, b.IsPrsScStInCode) << "IsPrsScStInCode";
  EXPECT_EQ(a.IsUslPolicy, b.IsUslPolicy) << "IsUslPolicy";
  EXPECT_EQ(a.IsAlignCenter, b.IsAlignCenter) << "IsAlignCenter";
  EXPECT_EQ(a.UslTpIdLst, b.UslTpIdLst) << "UslTpIdLst";
  EXPECT_EQ(a.VisMdMdPrsSetIdInit, b.VisMdMdPrsSetIdInit) << "VisMdMdPrsSetIdInit";
  EXPECT_EQ(a.VisMdTppCdInit, b.VisMdTppCdInit) << "VisMdTppCdInit";
  EXPECT_EQ(a.VisMdUslGrpIdInit, b.VisMdUslGrpIdInit) << "VisMdUslGrpIdInit";
  EXPECT_EQ(a.VisMdUslIdInit, b.VisMdUslIdInit) << "VisMdUslIdInit";
  EXPECT_EQ(a.VisMdVisGlCdInit, b.VisMdVisGlCdInit) << "VisMdVisGlCdInit";
  EXPECT_EQ(a.VisMdRsltObrIdInit, b.VisMdRsltObrIdInit) << "VisMdRsltObrIdInit";
  EXPECT_EQ(a.VisMdIshdZabIdInit, b.VisMdIshdZabIdInit) << "VisMdIshdZabIdInit";
  EXPECT_EQ(a.VisMdMdHlpFrmIdInit, b.VisMdMdHlpFrmIdInit) << "VisMdMdHlpFrmIdInit";
  EXPECT_EQ(a.VisMdPodrIdInit, b.VisMdPodrIdInit) << "VisMdPodrIdInit";
  EXPECT_EQ(a.VisMdUslSelVariant, b.VisMdUslSelVariant) << "VisMdUslSelVariant";
  EXPECT_EQ(a.VisMdDSUnCdInit, b.VisMdDSUnCdInit) << "VisMdDSUnCdInit";
  EXPECT_EQ(a.VisMdDSChCdInit, b.VisMdDSChCdInit) << "VisMdDSChCdInit";
  EXPECT_EQ(a.VisMdCntrctAnnxIdInit, b.VisMdCntrctAnnxIdInit) << "VisMdCntrctAnnxIdInit";
  EXPECT_EQ(a.VisUslOperCdInit, b.VisUslOperCdInit) << "VisUslOperCdInit";
  EXPECT_EQ(a.IsVisMdInitRec, b.IsVisMdInitRec) << "IsVisMdInitRec";
  EXPECT_EQ(a.IsVisMdGetDSCharCd, b.IsVisMdGetDSCharCd) << "IsVisMdGetDSCharCd";
  EXPECT_EQ(a.IsVisMdCheckPrsDspUch, b.IsVisMdCheckPrsDspUch) << "IsVisMdCheckPrsDspUch";
  EXPECT_EQ(a.PrsCsHistNmbPrefixInit, b.PrsCsHistNmbPrefixInit) << "PrsCsHistNmbPrefixInit";
  EXPECT_EQ(a.PrsCsMdPrsSetIdInit, b.PrsCsMdPrsSetIdInit) << "PrsCsMdPrsSetIdInit";
  EXPECT_EQ(a.PrsCsMdPrsSetIdOperInit, b.PrsCsMdPrsSetIdOperInit) << "PrsCsMdPrsSetIdOperInit";
  EXPECT_EQ(a.PrsCsPrfBdIdInit, b.PrsCsPrfBdIdInit) << "PrsCsPrfBdIdInit";
  EXPECT_EQ(a.PrsCsUslGrpIdInit, b.PrsCsUslGrpIdInit) << "PrsCsUslGrpIdInit";
  EXPECT_EQ(a.PrsCsUslIdInit, b.PrsCsUslIdInit) << "PrsCsUslIdInit";
  EXPECT_EQ(a.PrsCsTppCdInit, b.PrsCsTppCdInit) << "PrsCsTppCdInit";
  EXPECT_EQ(a.PrsCsDSUnCdInit, b.PrsCsDSUnCdInit) << "PrsCsDSUnCdInit";
  EXPECT_EQ(a.PrsCsRsltObrIdInit, b.PrsCsRsltObrIdInit) << "PrsCsRsltObrIdInit";
  EXPECT_EQ(a.PrsCsIshdZabIdInit, b.PrsCsIshdZabIdInit) << "PrsCsIshdZabIdInit";
  EXPECT_EQ(a.PrsCsMdHlpFrmIdInit, b.PrsCsMdHlpFrmIdInit) << "PrsCsMdHlpFrmIdInit";
  EXPECT_EQ(a.PrsCsPodrCdJoinInit, b.PrsCsPodrCdJoinInit) << "PrsCsPodrCdJoinInit";
  EXPECT_EQ(a.PrsCsOperCdInit, b.PrsCsOperCdInit) << "PrsCsOperCdInit";
  EXPECT_EQ(a.IsPrsCsInitRec, b.IsPrsCsInitRec) << "IsPrsCsInitRec";
  EXPECT_EQ(a.PrsCsFormTpId, b.PrsCsFormTpId) << "PrsCsFormTpId";
  EXPECT_EQ(a.CntrctAdminDescr, b.CntrctAdminDescr) << "CntrctAdminDescr";
  EXPECT_EQ(a.CntrctUslPriceTpIdInit, b.CntrctUslPriceTpIdInit) << "CntrctUslPriceTpIdInit";
  EXPECT_EQ(a.CntrctTppIdInit, b.CntrctTppIdInit) << "CntrctTppIdInit";
  EXPECT_EQ(a.CntrctPKndIdInit, b.CntrctPKndIdInit) << "CntrctPKndIdInit";
  EXPECT_EQ(a.CntrctPodrIdInit, b.CntrctPodrIdInit) << "CntrctPodrIdInit";
  EXPECT_EQ(a.CntrctDoctSpcIdInit, b.CntrctDoctSpcIdInit) << "CntrctDoctSpcIdInit";
  EXPECT_EQ(a.IsCntrctInitRec, b.IsCntrctInitRec) << "IsCntrctInitRec";
  EXPECT_EQ(a.MdExmDoctSpcIdInit, b.MdExmDoctSpcIdInit) << "MdExmDoctSpcIdInit";
  EXPECT_EQ(a.MdExmTpIdInit, b.MdExmTpIdInit) << "MdExmTpIdInit";
  EXPECT_EQ(a.MdExmUslIdInit, b.MdExmUslIdInit) << "MdExmUslIdInit";
  EXPECT_EQ(a.MdExmPodrIdInit, b.MdExmPodrIdInit) << "MdExmPodrIdInit";
  EXPECT_EQ(a.PrsSlTppCdInit, b.PrsSlTppCdInit) << "PrsSlTppCdInit";
  EXPECT_EQ(a.IsMdExmInitRec, b.IsMdExmInitRec) << "IsMdExmInitRec";
  EXPECT_EQ(a.CDLStdDtInit, b.CDLStdDtInit) << "CDLStdDtInit";
  EXPECT_EQ(a.CDLStdDoctIdInit, b.CDLStdDoctIdInit) << "CDLStdDoctIdInit";
  EXPECT_EQ(a.CDLStdMdSpcIdInit, b.CDLStdMdSpcIdInit) << "CDLStdMdSpcIdInit";
  // The last two members are not reset by loading a file without [PrmFree]; a caller comparing
  // with a fresh object has to set them first.
  EXPECT_EQ(a.MdEdctnTpId, b.MdEdctnTpId) << "MdEdctnTpId";
  EXPECT_EQ(a.MdPrsSetIdSet, b.MdPrsSetIdSet) << "MdPrsSetIdSet";
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own empty
// folder and no settings file is carried over.
class PrivVarTest : public ::testing::Test {
protected:
  // The folder and whatever the test wrote into it are removed when the fixture is destroyed.
  QTemporaryDir Dir;
  // Builds the path and creates nothing, so a test that loads it before writing sees an absent
  // file. The upper-case spelling matters in FileFoundWithoutRegardToCase.
  QString File() const { return Dir.filePath(QStringLiteral("PRIVVARS.INI")); }
};

}  // namespace

TEST_F(PrivVarTest, SaveAndLoadKeepEveryKey) {
  TPrivVar p;
  FillNonDefault(p);
  // Installed before Save, so that complaints from writing as well as from reading are collected.
  ErrorCatcher errors;
  p.Save(File());
  // q starts with the defaults, and p has none of them, so whatever matches afterwards must have
  // come out of the file.
  TPrivVar q;
  q.Load(File());
  ExpectSame(p, q);
  // A value could come back right and still have raised a complaint on the way, so silence is
  // checked separately.
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
  // The same file again, byte for byte.
  const QString again = Dir.filePath(QStringLiteral("again.ini"));
  // Saving the loaded copy shows that nothing changes form on the way, for instance a date or
  // number written differently the second time, and that the order of sections and keys is fixed.
  q.Save(again);
  EXPECT_EQ(AppDefReadAll(File()), AppDefReadAll(again));
  // From here on the text itself is checked. The round trip alone would still pass if names or
  // formats changed in both Save and Load, yet files already on disk would then no longer be
  // understood.
  const QString text = QString::fromUtf8(AppDefReadAll(File()));
  EXPECT_TRUE(text.contains(QStringLiteral("[Connection]\nDataBaseName=")));
  // A list is stored as a count and then one key per item, numbered from 0: two names give
  // UserNameCount=2, UserName_0 and UserName_1.
  EXPECT_TRUE(text.contains(QStringLiteral("UserNameCount=2\nUserName_0=UserName 1\nUserName_1=UserName 2\n")));
  // Dates are stored in the form DateToStr gives, and flags, on the next line, as 0 or 1.
  EXPECT_TRUE(text.contains(QStringLiteral("CntrctDtBeg=") + DateToStr(p.CntrctDtBeg) + "\n"));
  EXPECT_TRUE(text.contains(QStringLiteral("IsPrmCntrctDetailShow=0\n")));
  // No key, section or value of the saved file may contain this word.
  EXPECT_FALSE(text.contains(QStringLiteral("Password")));
}

TEST_F(PrivVarTest, NoFileGivesDefaults) {
  TPrivVar p;
  // Filling the object first makes the test stricter: Load must put the defaults back itself, and
  // values left over from before would show.
  FillNonDefault(p);
  p.Load(Dir.filePath(QStringLiteral("missing.ini")));
  EXPECT_EQ(p.UserName, QStringLiteral("SYSDBA"));
  EXPECT_EQ(p.Scale, 100);
  EXPECT_EQ(p.LPUId, -1);
  // Date defaults are worked out from the current day at load time, so they are compared with
  // Today() and not with a constant.
  EXPECT_EQ(p.DtWorkUser, Today());
  EXPECT_EQ(p.HspLstDtBeg, Today());
  EXPECT_EQ(p.TimeSheetColorTmTrack, 12632256);
  EXPECT_EQ(p.BlankFontColor, -16777208);
  EXPECT_EQ(p.DirKLADR, QStringLiteral("C:\\"));
  EXPECT_EQ(p.DtEditMask, QStringLiteral("!99/99/0000;1;_"));
  // The default of this set is the text "-1", not an empty string. Code that builds on the set has
  // to expect that.
  EXPECT_EQ(p.PrsVisDayLstDoctIdSet, QStringLiteral("-1"));
  // With no file the variant goes back to null; the string "7" from FillNonDefault must not
  // remain.
  EXPECT_TRUE(VarIsNull(p.CntrctTpId));
  EXPECT_TRUE(p.IsFourDigitYear);
  EXPECT_TRUE(p.UserNameLst.isEmpty());
  EXPECT_TRUE(p.HspLstPrinterLst.isEmpty());
  EXPECT_TRUE(p.UslTpIdLst.isEmpty());
  // Without a [PrmFree] section its two values stay as they were.
  EXPECT_EQ(p.MdEdctnTpId, 1185);
  // The two values Load left alone are set by hand to what a new object holds, because ExpectSame
  // compares them too.
  p.MdEdctnTpId = -1;
  p.MdPrsSetIdSet.clear();
  // Covers the members not named one by one above: after the load they must equal those of a newly
  // built object.
  ExpectSame(p, TPrivVar());
}

TEST_F(PrivVarTest, ObsoleteSectionsAreErasedOthersKept) {
  // The file holds two sections that Save has to remove and one, [Dir], that it has to leave in
  // place.
  AppDefWriteAll(File(), "[PrmUser]\nX=1\n[HspLstPrinterList]\nY=2\n[Dir]\nVersion=5\n");
  // A default object is enough here, since the test looks at which sections remain and not at
  // their values.
  TPrivVar().Save(File());
  TIniFile ini(File());
  EXPECT_FALSE(ini.SectionExists(QStringLiteral("PrmUser")));
  EXPECT_FALSE(ini.SectionExists(QStringLiteral("HspLstPrinterList")));
  EXPECT_TRUE(ini.SectionExists(QStringLiteral("Dir")));
  // Save writes [PrmFree] even though the file had none. From then on Load finds the section and
  // reads its two values.
  EXPECT_TRUE(ini.SectionExists(QStringLiteral("PrmFree")));
}

TEST_F(PrivVarTest, DamagedValueFallsBackAloneAndIsReported) {
  // Three values are damaged: a scale that is no number, 31 February, and a date of two letters.
  // Good values stand beside them in the same sections. The first section and one key are written
  // in lower case, so the file also shows that names are found without regard to case.
  AppDefWriteAll(File(),
           "[connection]\nusername=IVANOV\nScale=abc\nLPUId=7\n"
           "[OptionsCntrct]\nCntrctDtBeg=31.02.2020\nCntrctDtEnd=05.03.2021\n"
           "[PrmUserPublic]\nDtWorkUser=xx\nDtWorkIndex=1\n");
  ErrorCatcher errors;
  TPrivVar p;
  p.Load(File());
  // Read from "username" in "[connection]", both spelled differently from what Save writes.
  EXPECT_EQ(p.UserName, QStringLiteral("IVANOV"));
  // "abc" gives the default 100, while LPUId on the following line of the file is still read as 7.
  EXPECT_EQ(p.Scale, 100);
  EXPECT_EQ(p.LPUId, 7);
  // 31 February does not exist, so the current day takes its place; the end date after it is read
  // normally as 5 March 2021.
  EXPECT_EQ(p.CntrctDtBeg, Today());
  EXPECT_EQ(p.CntrctDtEnd, QDate(2021, 3, 5));
  // "xx" falls back to the current day as well, but without a message, as the count below shows.
  EXPECT_EQ(p.DtWorkUser, Today());
  EXPECT_EQ(p.DtWorkIndex, 1);
  // Of the three damaged values just one is reported, the contract date. The check is fatal
  // because the next line reads the first message, which must exist.
  ASSERT_EQ(errors.Messages.size(), 1);
  EXPECT_EQ(errors.Messages[0], QStringLiteral("'31.02.2020' не является датой"));
}

TEST_F(PrivVarTest, ReloadDoesNotDuplicateLists) {
  TPrivVar p;
  FillNonDefault(p);
  p.Save(File());
  TPrivVar q;
  q.Load(File());
  // The second load must replace the lists of the first. Were the items added instead, each list
  // would hold four entries and not two.
  q.Load(File());
  EXPECT_EQ(q.UserNameLst.size(), 2);
  EXPECT_EQ(q.HspLstPrinterLst.size(), 2);
  EXPECT_EQ(q.UslTpIdLst.size(), 2);
}

TEST_F(PrivVarTest, PrmFreeReadOnlyWhenPresentAndOlderFilesInWindows1251) {
  TPrivVar p;
  // A value that is neither the default nor in the file, so it can tell "left alone" from "reset
  // to -1".
  p.MdEdctnTpId = 5;
  // In Windows-1251 each Cyrillic letter is a single byte, and the name written here is not valid
  // UTF-8. Load therefore has to recognise the older encoding by itself; nothing in the file
  // announces it.
  AppDefWriteAll(File(), ToCp1251(QStringLiteral("[OptionsPrs]\nPrsSurname=Иванов\nPrsSearchMode=2\n")));
  p.Load(File());
  EXPECT_EQ(p.PrsSurname, QStringLiteral("Иванов"));
  EXPECT_EQ(p.PrsSearchMode, 2);
  EXPECT_EQ(p.MdEdctnTpId, 5);  // no [PrmFree]: left as it was
  // Saving turns the file into UTF-8 as a whole. The checks below make sure that no bytes in the
  // old encoding remain and that the name is still readable.
  p.Save(File());
  EXPECT_TRUE(IsValidUtf8(AppDefReadAll(File())));
  EXPECT_TRUE(QString::fromUtf8(AppDefReadAll(File())).contains(QStringLiteral("PrsSurname=Иванов\n")));
}

TEST_F(PrivVarTest, FileFoundWithoutRegardToCase) {
  // The file on disk has a lower-case name while File() asks for the upper-case one. The checks
  // need a file system that tells the two apart, as is usual on Linux.
  AppDefWriteAll(Dir.filePath(QStringLiteral("privvars.ini")), "[Connection]\nScale=120\n");
  TPrivVar p;
  p.Load(File());
  EXPECT_EQ(p.Scale, 120);
  p.Save(File());
  EXPECT_FALSE(QFile::exists(File()));  // written back to the file that exists
  // One file in the folder, under its old name: a second one in upper case would leave two sets of
  // settings, and which of them is read would be unclear.
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("privvars.ini")});
}

TEST_F(PrivVarTest, SaveToUnwritableFileIsReported) {
  ErrorCatcher errors;
  // The folders in this path do not exist, so the file cannot be created. Save must not throw; it
  // reports the failure once to the handler, and a caller sees nothing of it otherwise.
  TPrivVar().Save(Dir.filePath(QStringLiteral("no/such/folder/PRIVVARS.INI")));
  EXPECT_EQ(errors.Messages.size(), 1);
}

TEST_F(PrivVarTest, PrmRequestDefaultsAndLists) {
  // A new object starts with "-1" in both sets, but loading from an absent file makes them empty.
  // The two states differ, so code must be ready for either.
  TPrmRequest r;
  EXPECT_EQ(r.TppIdSet, QStringLiteral("-1"));
  EXPECT_EQ(r.RqstStatusIdSet, QStringLiteral("-1"));
  EXPECT_EQ(r.DtBeg, Today());
  EXPECT_FALSE(r.IsPrmDtChecked);
  // No file has been written in this test yet, so this load works with defaults for lack of a
  // file.
  r.Load(File());
  EXPECT_EQ(r.TppIdSet, QString());
  EXPECT_EQ(r.RqstStatusIdSet, QString());

  r.IsPrmDtChecked = true;
  r.DtBeg = QDate(2020, 1, 2);
  // 5,000 characters of ids: written whole, read as the empty set (cut, the
  // list would end inside an id).
  QStringList ids;
  // Each id has six digits and a comma follows all but the last, so n ids take 7n - 1 characters.
  // The loop stops at 715 ids with 5,004 characters; cutting to 5,000 leaves "10" of the last id,
  // 100715, exactly the kind of broken end that must not be used.
  for (int i = 0; ids.join(QLatin1Char(',')).size() < 5000; ++i) ids << QString::number(100001 + i);
  const QString longList = ids.join(QLatin1Char(',')).left(5000);
  r.TppIdSet = longList;
  // A short set in the same file shows that the overlong one is dropped alone.
  r.RqstStatusIdSet = QStringLiteral("1,2");
  r.Save(File());
  // Reads the key directly, past TPrmRequest, to show that the file holds all 5,000 characters and
  // that the empty result below comes from reading, not from writing.
  EXPECT_EQ(TIniFile(File()).ReadString(QStringLiteral("OptionsRequest"), QStringLiteral("TppIdSet"), {}), longList);
  TPrmRequest q;
  q.Load(File());
  EXPECT_TRUE(q.IsPrmDtChecked);
  EXPECT_EQ(q.DtBeg, QDate(2020, 1, 2));
  // Longer than cMaxIdSetLen, so the set reads as empty instead of being shortened, which could
  // turn the last id into a different one.
  EXPECT_EQ(q.TppIdSet, QString());
  EXPECT_EQ(q.RqstStatusIdSet, QStringLiteral("1,2"));
  EXPECT_TRUE(TIniFile(File()).SectionExists(QStringLiteral("OptionsRequest")));
  // At its capacity a list reads whole; one that is no list of ids reads empty.
  const QString full = longList.left(TPrmRequest::cMaxIdSetLen);
  // Exactly cMaxIdSetLen characters: the limit itself is still allowed, and one that was off by
  // one would give an empty set here.
  q.TppIdSet = full;
  // One bad entry spoils the whole list: it reads as empty, not as "1".
  q.RqstStatusIdSet = QStringLiteral("1,x2");
  q.Save(File());
  // A fresh object is used so that the result cannot be left over from q.
  TPrmRequest w;
  w.Load(File());
  EXPECT_EQ(w.TppIdSet, full);
  EXPECT_EQ(w.RqstStatusIdSet, QString());
}

TEST_F(PrivVarTest, AppVarSectionsRoundTripSortedWithoutDuplicates) {
  const QString file = Dir.filePath(QStringLiteral("AppInit.ini"));
  // A section that TAppVar is not asked to handle; it has to outlast both saves below.
  AppDefWriteAll(file, "[Dir]\nVersion=5.2\n");
  TAppVar a;
  EXPECT_FALSE(a.CheckVersion);
  // Given out of alphabetical order on purpose, so that the sorting done on loading can be seen.
  a.DataBaseNameLst = QStringList{QStringLiteral("srv:/db/b.fdb"), QStringLiteral("127.0.0.1:/db/A.fdb")};
  a.CheckVersion = true;
  // SaveSection writes just the section it is given: the list of databases goes to [Databases] and
  // the version flag to [Inet]. Both calls work on the same file, and the second must keep what
  // the first wrote.
  a.SaveSection(file, QStringLiteral("Databases"));
  a.SaveSection(file, QStringLiteral("Inet"));
  TAppVar b;
  b.LoadSection(file, QStringLiteral("Databases"));
  // The same section a second time: names already in the list must not be added again, or b would
  // end up with four.
  b.LoadSection(file, QStringLiteral("Databases"));
  b.LoadSection(file, QStringLiteral("Inet"));
  // The address beginning with "1" now comes before "srv", although it was saved second.
  EXPECT_EQ(b.DataBaseNameLst,
            (QStringList{QStringLiteral("127.0.0.1:/db/A.fdb"), QStringLiteral("srv:/db/b.fdb")}));
  EXPECT_TRUE(b.CheckVersion);
  const QString text = QString::fromUtf8(AppDefReadAll(file));
  EXPECT_TRUE(text.contains(QStringLiteral("[Dir]\nVersion=5.2\n")));
  // The file keeps the order in which the names were given, so the sorting belongs to loading, not
  // to saving. The count key and the item keys differ in the case of one letter, and this
  // comparison is exact.
  EXPECT_TRUE(text.contains(QStringLiteral("DataBaseNameCount=2\nDatabaseName_0=srv:/db/b.fdb\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("[Inet]\nCheckVersion=1\n")));

  TAppVar none;
  // Loading a section from an absent file raises no error and leaves the list empty.
  none.LoadSection(Dir.filePath(QStringLiteral("missing.ini")), QStringLiteral("Databases"));
  EXPECT_TRUE(none.DataBaseNameLst.isEmpty());
}

TEST(AppDef, GlobalsExistAndAppInitBesideCommon) {
  // These checks are fatal because the lines after them use a global object.
  ASSERT_NE(gAppVar, nullptr);
  ASSERT_NE(gPrivVar, nullptr);
  // The global settings still hold the default user. A test in the same program that loaded or
  // changed them would break this line, so the tests above work on objects of their own.
  EXPECT_EQ(gPrivVar->UserName, QStringLiteral("SYSDBA"));
  // Only the end of the path is compared, since the folder before it depends on where the program
  // runs, and case is ignored because the names on disk may be spelled differently.
  EXPECT_TRUE(AppInitFileName().endsWith(QStringLiteral("Common/AppInit.ini"), Qt::CaseInsensitive));
}
