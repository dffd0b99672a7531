// The user-report launcher over every report number, against the test
// Brindle and Zephrin libraries and a temporary Report folder.
#include "AppProc.h"
#include "AppType.h"
#include "BrindleProc.h"
#include "DllProc.h"
#include "WinMsg.h"
#include "PlugInTest.h"
#include "RepPrm.h"
#include "UnGlbVar.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// How a report's branch uses its dialog: TNone runs at once, TOnce asks once and runs on OK,
// TRepeat comes back to the dialog after each run until it is cancelled. Branch turns the form
// into the expected calls, and FailedChecks matters for TRepeat alone.
enum TForm { TNone, TOnce, TRepeat };

// One report: its template (empty: none), its operation and its dialog
// (the Zephrin call as the test library records it).
struct TRepCase {
  // Equal to the row's index in cCases, because ExpectedPath looks the row up by it.
  int Kind;
  // Never null: the tests look at the first character to tell whether the report has a template.
  const char* Template;
  // The three digits that follow "RunReport" in the recorded call, leading zeros included. Several
  // reports may share one operation, as 10 to 25 all do with 069.
  const char* Op;
  TForm Form;
  const char* Dialog;
};

// The rows must stay in number order without gaps. For 12, 13 and 73 the table holds the template
// chosen with two-sided printing off and format 0; TemplateVariants covers the others. A changed
// dialog list in the launcher has to be repeated here, since the recorded call is compared as
// text.
const TRepCase cCases[] = {
    {0, "ContractLst.fr3", "005", TRepeat, "ShowCustomDlg 9,11,3 noclose"},
    {1, "CntrctLstExt.fr3", "006", TRepeat, "ShowCustomDlg 9,11,3 noclose"},
    {2, "CntrctUslLst.fr3", "007", TRepeat, "ShowCustomDlg 9,11,46,3 noclose"},
    {3, "CntrctPay.fr3", "013", TRepeat, "ShowCustomDlg 9,24,49 noclose"},
    {4, "CntrctPayExt.fr3", "014", TRepeat, "ShowCustomDlg 9,24 noclose"},
    {5, "CntrctRotSld.fr3", "015", TRepeat, "ShowCustomDlg 9 close"},
    {6, "CntrctActiveLst.fr3", "016", TRepeat, "ShowCustomDlg 8,11 close"},
    {7, "CntrctPrsLstRgstr.fr3", "017", TRepeat, "ShowCustomDlg 9,24,11 noclose"},
    {8, "CntrctPrsLstSld.fr3", "018", TRepeat, "ShowCustomDlg 9 noclose"},
    {9, "TPGGUslLst.fr3", "019", TRepeat, "ShowCustomDlg 9 noclose"},
    {10, "PrsConsent.fr3", "069", TNone, ""},
    {11, "PrsConsentPar.fr3", "069", TNone, ""},
    {12, "PrsConsentMed.fr3", "069", TNone, ""},
    {13, "PrsConsentMedPar.fr3", "069", TNone, ""},
    {14, "PrsConsentMedKVD.fr3", "069", TOnce, "ShowCustomDlg 8 noclose"},
    {15, "PrsIDSPay.fr3", "069", TOnce, "ShowCustomDlg 8 noclose"},
    {16, "PrsConsentVIC.fr3", "069", TNone, ""},
    {17, "PrsConsentVICPar.fr3", "069", TNone, ""},
    {18, "PrsConsentVaccin.fr3", "069", TNone, ""},
    {19, "PrsDenialMed.fr3", "069", TNone, ""},
    {20, "PrsDenialMedPar.fr3", "069", TNone, ""},
    {21, "PrsDenialVaccin.fr3", "069", TNone, ""},
    {22, "PrsConsentPsych.fr3", "069", TOnce, "ShowCustomDlg 8 noclose"},
    {23, "PrsRefusalPsych.fr3", "069", TOnce, "ShowCustomDlg 8 noclose"},
    {24, "PrsMedCertifIll.fr3", "069", TNone, ""},
    {25, "PrsConsentCovid19.fr3", "069", TOnce, "ShowCustomDlg 8 noclose"},
    {26, "PersCrdAmb.fr3", "058", TNone, ""},
    {27, "PersCrdAmbExt.fr3", "059", TNone, ""},
    {28, "PersCrdAmb255.fr3", "061", TNone, ""},
    {29, "PersCrdAmb834.fr3", "061", TNone, ""},
    {30, "PersCrdAmb255.fr3", "061", TNone, ""},
    {31, "PersCrdAmb255Chld.fr3", "062", TNone, ""},
    {32, "PersCrdAmbPay.fr3", "060", TNone, ""},
    {33, "PersCrdStom.fr3", "065", TNone, ""},
    {34, "PersCrdAmb065U.fr3", "063", TNone, ""},
    {35, "PersCrdAmb1006n.fr3", "066", TNone, ""},
    {36, "PersCrdDDGS.fr3", "056", TNone, ""},
    {37, "PersCrdDDRG.fr3", "057", TNone, ""},
    {38, "PersCrdDSEndLst.fr3", "067", TNone, ""},
    {39, "PrsPaspZdor.fr3", "068", TNone, ""},
    {40, "MdExmDirExt.fr3", "028", TNone, ""},
    {41, "PrsTalonAmbDD.fr3", "104", TNone, ""},
    {42, "PrsTalonAmbDD.fr3", "105", TNone, ""},
    {43, "PersTalonAmb834.fr3", "101", TOnce, "ShowRepPrm021Tmp"},
    {44, "PersTalonAmb834OKVD.fr3", "101", TOnce, "ShowRepPrm021Tmp"},
    {45, "", "092", TRepeat, "ShowRepPrmVisMedDir"},
    {46, "VisMedCalendar.fr3", "091", TNone, ""},
    {47, "VisMedCalendar.fr3", "091", TRepeat, "ShowCustomDlg 8,11 close"},
    {48, "DiagnsLst.fr3", "077", TNone, ""},
    {49, "PrsLst.fr3", "029", TRepeat, "ShowCustomDlg 9,11,44,24,48,46,42,25,30,5,4,51 close"},
    {50, "PrsLstUsl.fr3", "030", TRepeat, "ShowCustomDlg 9,11,44,24,48,46,42,25,30,5,6,4,51,17,16,32 close"},
    {51, "PrsCnt.fr3", "142", TRepeat, "ShowParam3"},
    {52, "PrsSlMdExmScheme.fr3", "070", TNone, ""},
    {53, "PrsSlMdExmSchmSh.fr3", "070", TNone, ""},
    {54, "PrsSlAnsw.fr3", "073", TNone, ""},
    {55, "PrsSlAnswEmpty.fr3", "074", TNone, ""},
    {56, "PrsSlAnswRslt.fr3", "075", TNone, ""},
    {57, "PrsSlMdExmRouteMap.fr3", "076", TNone, ""},
    {58, "PrsSlMdExmPsych.fr3", "072", TNone, ""},
    {59, "PrsSlAnswRsltZabol.fr3", "108", TRepeat, "ShowCustomDlg 9,2,21 close"},
    {60, "PrsSlAnswRsltIndcExm.fr3", "109", TRepeat, "ShowCustomDlg 9,2,21 close"},
    {61, "PrsSlDspZabol.fr3", "112", TRepeat, "ShowCustomDlg 9,2,21,55,37,33 close"},
    {62, "PrsSlDspDSAgeSex.fr3", "113", TRepeat, "ShowCustomDlg 9,2,21,55,37,33 close"},
    {63, "PrsSlDspLst.fr3", "114", TRepeat, "ShowCustomDlg 9,2,21,16 close"},
    {64, "PrsSlDspLstCompress.fr3", "114", TRepeat, "ShowCustomDlg 9,2,21,16 close"},
    {65, "PrsSlDspLstExt.fr3", "115", TRepeat, "ShowCustomDlg 9,2,21 close"},
    {66, "PrsSlDspLstBeg.fr3", "116", TRepeat, "ShowCustomDlg 9,2,21,16 close"},
    {67, "PrsSlDspLstSecondStage.fr3", "117", TRepeat, "ShowCustomDlg 9,2,21 close"},
    {68, "PrsSlDspRslt.fr3", "110", TRepeat, "ShowCustomDlg 9,2,21,30 close"},
    {69, "PrsSlDspRsltExt.fr3", "111", TRepeat, "ShowCustomDlg 9,2,21,29,37,33 close"},
    {70, "PrsSlDspUsl.fr3", "122", TRepeat, "ShowCustomDlg 9,2,21,55 close"},
    {71, "PrsSlDspRiskLst.fr3", "118", TRepeat, "ShowCustomDlg 9,21,55 close"},
    {72, "PrsSlDspRiskLstExt.fr3", "119", TRepeat, "ShowCustomDlg 9,21,55 close"},
    {73, "PrsSlMdRepA4.fr3", "071", TRepeat, "ShowCustomDlg 38 close"},
    {74, "RqstActItm.fr3", "159", TNone, ""},
    {75, "RqstPrsSlLst.fr3", "160", TRepeat, "ShowCustomDlg 9 close"},
    {76, "PrsSlSchmUsl.fr3", "161", TNone, ""},
    {77, "PrsSlPaspZdor.fr3", "163", TNone, ""},
    {78, "RqstDoctLoad.fr3", "164", TRepeat, "ShowCustomDlg 9,11 close"},
    {79, "RqstGrpZdor.fr3", "165", TNone, ""},
    {80, "RqstZabol.fr3", "166", TNone, ""},
    {81, "PrsSlMdExmExtract.fr3", "071", TNone, ""},
    {82, "PrsSlPrsAgeTmpl.fr3", "162", TNone, ""},
    {83, "PersLstPodr.fr3", "033", TRepeat, "ShowCustomDlg 9,5,7,44,25,24,36,28,27 close"},
    {84, "PrsCsLstComprPodr.fr3", "034", TRepeat, "ShowCustomDlg 9,24 close"},
    {85, "PrsCsPrsCntPodr.fr3", "035", TRepeat, "ShowRepPrm02"},
    {86, "PrsCsOpCnt.fr3", "036", TRepeat, "ShowCustomDlg 9 close"},
    {87, "PrsCsLstLPUOut.fr3", "037", TRepeat, "ShowCustomDlg 9 close"},
    {88, "PersCntContr.fr3", "027", TRepeat, "ShowRepPrm111"},
    {89, "PersLstContr.fr3", "026", TRepeat, "ShowRepPrm113"},
    {90, "PersLstContrBeg.fr3", "032", TRepeat, "ShowCustomDlg 9,11,5,26 close"},
    {91, "UslDDLstDct.fr3", "121", TRepeat, "ShowCustomDlg 9,2,21,12 close"},
    {92, "ExtNtfCntSocSt.fr3", "044", TRepeat, "ShowCustomDlg 9,5,14,20,30,25 close"},
    {93, "ExtNtfLst.fr3", "042", TRepeat, "ShowCustomDlg 9,14,30,20 close"},
    {94, "ExtNtfCntCtgJb.fr3", "045", TRepeat, "ShowCustomDlg 9,5,14,20 close"},
    {95, "ExtNtfCntLPU.fr3", "043", TRepeat, "ShowCustomDlg 9,5,14,20 close"},
    {96, "UslLstR1.fr3", "099", TRepeat, "ShowRepPrm001"},
    {97, "UslTpPayCnt.fr3", "143", TRepeat, "ShowCustomDlg 9,44,46,25,30 close"},
    {98, "UslCntDoctTpPay.fr3", "100", TRepeat, "ShowCustomDlg 9,11 close"},
    {99, "ObslR2.fr3", "144", TRepeat, "ShowRepPrm0"},
    {100, "RepUser001.fr3", "020", TRepeat, "ShowRepPrm0"},
    {101, "UslDDLstDct.fr3", "120", TRepeat, "ShowCustomDlg 9,2,21,10 close"},
    {102, "VisMedCntDoctUsl.fr3", "039", TRepeat, "ShowCustomDlg 9 close"},
    {103, "PersLst10.fr3", "031", TRepeat, "ShowCustomDlg 9,11,5,26,6 close"},
    {104, "PrsSrvceBegLst.fr3", "102", TRepeat, "ShowCustomDlg 9 close"},
    {105, "PrsSrvceEndLst.fr3", "103", TRepeat, "ShowCustomDlg 9 close"},
    {106, "VisMdCntUsl.fr3", "041", TRepeat, "ShowCustomDlg 9,46 close"},
    {107, "UserLoad.fr3", "098", TRepeat, "ShowRepPrm0"},
    {108, "ZabolR3.fr3", "079", TRepeat, "ShowCustomDlg 9,5,25,30,11,46,58 close"},
    {109, "PersLst17.fr3", "050", TRepeat, "ShowDlgPrsSex"},
    {110, "DoctLoadPolikl.fr3", "022", TRepeat, "ShowCustomDlg 9,44,37,11,56 close"},
    {111, "DoctLoadPoliklSluch.fr3", "023", TRepeat, "ShowCustomDlg 9,44,37,11,56 close"},
    {112, "DoctSalaryAct.fr3", "128", TRepeat, "ShowCustomDlg 54,11 close"},
    {113, "DoctSalary.fr3", "125", TRepeat, "ShowCustomDlg 54,11 close"},
    {114, "DoctSalaryDuble.fr3", "126", TRepeat, "ShowCustomDlg 54,11 close"},
    {115, "DoctUslLstCorr.fr3", "127", TRepeat, "ShowCustomDlg 54,11 close"},
    {116, "ZabolR1.fr3", "096", TRepeat, "ShowCustomDlg 9,46,48 close"},
    {117, "ZabolR2.fr3", "097", TRepeat, "ShowCustomDlg 9,46,48 close"},
    {118, "MdUslSmNot643RCCW.fr3", "149", TRepeat, "ShowCustomDlg 54 close"},
    {119, "MdUslSmNot643RCCWPay.fr3", "150", TRepeat, "ShowCustomDlg 9 close"},
    {120, "MdUslSmNot72Rgn.fr3", "151", TRepeat, "ShowCustomDlg 54 close"},
    {121, "AddrLst.fr3", "078", TNone, ""},
    {122, "PrsLstWithoutUch.fr3", "124", TNone, ""},
    {123, "VisMdCntOssidTp.fr3", "040", TRepeat, "ShowCustomDlg 54,35 close"},
    {124, "DoctLoadOssid.fr3", "021", TRepeat, "ShowCustomDlg 54,44,37,33,11 close"},
    {125, "PersCsPodr.fr3", "055", TRepeat, "ShowRepPrm02"},
    {126, "HspShSlLog.fr3", "046", TRepeat, "ShowCustomDlg 9,10,24,28 close"},
    {127, "HspShSlDgns.fr3", "047", TRepeat, "ShowCustomDlg 9,10,24 close"},
    {128, "PrsLstPriz.fr3", "051", TRepeat, "ShowRepPrm114"},
    {129, "PersCntUch.fr3", "052", TRepeat, "ShowRepPrm111"},
    {130, "RepF12KVD.fr3", "049", TRepeat, "ShowRepPrm0"},
    {131, "RepF14KVD.fr3", "048", TRepeat, "ShowRepPrm0"},
    {132, "DoctLoadCntrct.fr3", "024", TRepeat, "ShowCustomDlg 9,11,46,2 close"},
    {133, "DoctLoadCntrct.fr3", "025", TRepeat, "ShowCustomDlg 9,11,46,2 close"},
    {134, "ContractUslCrDoct.fr3", "008", TRepeat, "ShowCustomDlg 9,11,3 noclose"},
    {135, "ContractUslCrDoctPay.fr3", "009", TRepeat, "ShowCustomDlg 9,11,3,46,49 noclose"},
    {136, "ContractUslCrDoct.fr3", "010", TRepeat, "ShowCustomDlg 9,11,3 noclose"},
    {137, "ContractUslCrDoctPay.fr3", "011", TRepeat, "ShowCustomDlg 9,11,3,46,49 noclose"},
    {138, "ContractUslCrPrs.fr3", "012", TRepeat, "ShowCustomDlg 9,11,3 noclose"},
    {139, "VisMdCntDoctWeek.fr3", "132", TRepeat, "ShowCustomDlg 9 close"},
    {140, "VisGoalR1.fr3", "133", TRepeat, "ShowCustomDlg 9 close"},
    {141, "VisCntSluchR1.fr3", "134", TRepeat, "ShowRepPrm0"},
    {142, "VisCntTerrR1.fr3", "135", TRepeat, "ShowRepPrm0"},
    {143, "PersLstDS.fr3", "038", TRepeat, "ShowCustomDlg 9,5,18,40,59 close"},
    {144, "PersCntDspMove.fr3", "087", TRepeat, "ShowRepPrm501"},
    {145, "PersCntDspMoveAsF12.fr3", "088", TRepeat, "ShowRepPrm501"},
    {146, "PersCntDspMoveSimple.fr3", "089", TRepeat, "ShowCustomDlg 9,10 close"},
    {147, "PersLstDspMove.fr3", "082", TRepeat, "ShowCustomDlg 9,5,48,22,10,25,30,0,31,21 close"},
    {148, "PrsLstDspOpenReq.fr3", "083", TRepeat, "ShowCustomDlg 9,5,48,22,10,25,30 close"},
    {149, "PersLstDspMove.fr3", "084", TRepeat, "ShowCustomDlg 9,48,22,10,25,30,0,31,21 close"},
    {150, "PersLstDspExists.fr3", "080", TRepeat, "ShowCustomDlg 8,5,48,22,10,25,30,0,31 close"},
    {151, "PersLstDspExists.fr3", "085", TRepeat, "ShowCustomDlg 8,48,22,10,25,30,0,31 close"},
    {152, "PersLstDspMove.fr3", "081", TRepeat, "ShowCustomDlg 9,5,48,22,10,25,30,0,31,21 close"},
    {153, "PersLstDspMove.fr3", "086", TRepeat, "ShowCustomDlg 9,48,22,10,25,30,0,31,21 close"},
    {154, "PrsDspVisPlanLst.fr3", "090", TRepeat, "ShowCustomDlg 9,10,48,5 close"},
    {155, "PrsLstTpPay.fr3", "136", TRepeat, "ShowCustomDlg 9,44 close"},
    {156, "LstPersonR12.fr3", "137", TRepeat, "ShowCustomDlg 9 close"},
    {157, "LstPersonR14.fr3", "138", TRepeat, "ShowCustomDlg 9,5 close"},
    {158, "PrsLstInsCmp.fr3", "139", TRepeat, "ShowCustomDlg 8,17 close"},
    {159, "PrsLstVisOne.fr3", "129", TRepeat, "ShowRepPrm010"},
    {160, "PersLstWithoutPersIns.fr3", "053", TRepeat, "ShowCustomDlg 9,46 close"},
    {161, "PersLstStacWithoutPersIns.fr3", "054", TRepeat, "ShowCustomDlg 9 close"},
    {162, "RepPrsLstJob.fr3", "130", TOnce, "ShowRepPrm025"},
    {163, "PrsLstFirstAPPYear.fr3", "107", TRepeat, "ShowRepPrm0"},
    {164, "PrsLstAddrUnActual.fr3", "123", TNone, ""},
    {165, "PersCursInp.fr3", "093", TRepeat, "ShowRepPrm0"},
    {166, "PersCursInp.fr3", "094", TRepeat, "ShowRepPrm0"},
    {167, "PersCursLstExists.fr3", "095", TRepeat, "ShowRepPrm111"},
    {168, "PersLstChld2.fr3", "106", TRepeat, "ShowCustomDlg 9 close"},
    {169, "PrsLstChron.fr3", "131", TRepeat, "ShowDlgRegChron"},
    {170, "PrsLstDspReq.fr3", "145", TRepeat, "ShowCustomDlg 52,31,19 close"},
    {171, "PrsLstNotInpTwoYear.fr3", "146", TRepeat, "ShowCustomDlg 8,25,17,48 close"},
    {172, "PrsLstHtReq.fr3", "148", TNone, ""},
    {173, "PrsCaseDistrib.fr3", "147", TRepeat, "ShowCustomDlg 9,46,24 close"},
    {174, "PrsLstComorbidn.fr3", "140", TRepeat, "ShowCustomDlg 9 close"},
    {175, "PersSlOncLst.fr3", "141", TRepeat, "ShowCustomDlg 9 close"},
    {176, "PersCertifPayLst.fr3", "152", TNone, ""},
    {177, "PersCertifPayItm.fr3", "153", TNone, ""},
    {178, "BloodTstStateCnt.fr3", "154", TNone, ""},
    {179, "BloodTstLPUCnt.fr3", "155", TNone, ""},
    {180, "BloodTstStateLst.fr3", "156", TNone, ""},
    {181, "BloodTstLPULst.fr3", "157", TNone, ""},
    {182, "BloodTstDispGrnt.fr3", "158", TNone, ""},
};

// The name is Cyrillic and stored as bytes, so it must go through fromUtf8; QLatin1String would
// turn it into another folder name.
const char* const cInstitution = "ЛПУ1";
// Without the exclamation mark, which FailedChecks adds for the reports whose message has one.
const QString cPeriod = QStringLiteral("Не выбран диапазон дат");
const QString cSecondPage = QStringLiteral("Выводить на печать вторую страницу?");

bool In(int kind, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), kind) != set.end(); }

// Reports that refuse to run without a period. All of them are TRepeat in cCases, which is what
// EveryReportNumber relies on when it expects the dialog to return. A report that gains or loses
// the check must be changed here too.
bool NeedsPeriod(int kind) {
  return In(kind, {5, 50, 59, 60, 63, 64, 65, 66, 75, 86, 90, 91, 93, 95, 97, 98, 101, 102, 103, 104, 105, 106,
                   108, 132, 133, 139, 140, 143, 156, 157, 160, 161, 168, 174, 175});
}

// The boxes of the repeat form's checks when no period, service or staff is chosen.
std::vector<std::pair<TMsgKind, QString>> FailedChecks(int kind) {
  // The order matters, as ExpectBoxes compares by position. Checks do not stop at the first
  // failure: report 106 with nothing chosen gives the period box and then the service box.
  std::vector<std::pair<TMsgKind, QString>> boxes;
  if (NeedsPeriod(kind)) {
    // Report 50 alone shows the period message as an error; 157 and 175 keep the information kind
    // but share its exclamation mark.
    if (kind == 50) boxes.emplace_back(TMsgKind::Error, cPeriod + QLatin1Char('!'));
    else if (kind == 157 || kind == 175) boxes.emplace_back(TMsgKind::Info, cPeriod + QLatin1Char('!'));
    else boxes.emplace_back(TMsgKind::Info, cPeriod);
  }
  if (kind == 106) boxes.emplace_back(TMsgKind::Info, QStringLiteral("Не выбрана услуга"));
  // These reports need a chosen staff member and no period, so a single box is expected for each.
  if (In(kind, {112, 113, 114, 124})) boxes.emplace_back(TMsgKind::Info, QStringLiteral("Не выбран медперсонал"));
  if (kind == 115) boxes.emplace_back(TMsgKind::Info, QStringLiteral("Не выбран врач / средний медперсонал"));
  return boxes;
}

// Gives the line as the test library logs it, so "018" becomes "Brindle.RunReport018".
QString Run(const char* op) { return QStringLiteral("Brindle.RunReport") + QLatin1String(op); }
// A dialog call; the custom one also records the help context (0 from these tests).
QString Dlg(const char* dialog, int help = 0) {
  const QString name = QString::fromUtf8(dialog);
  // "ShowCustomDlg 9 close" becomes "Zephrin.ShowCustomDlg 9 close help=0", while "ShowRepPrm0"
  // gets no suffix because the library logs only the name for such dialogs.
  return QStringLiteral("Zephrin.") + name +
         (name.startsWith(QStringLiteral("ShowCustomDlg")) ? QStringLiteral(" help=%1").arg(help) : QString());
}

// The calls of a report's branch when the dialog answers OK, then Cancel.
QStringList Branch(const TRepCase& c) {
  // With the answers OK and Cancel, a TRepeat report shows its dialog twice around one run. A
  // TOnce report uses the OK and never asks again.
  switch (c.Form) {
    case TNone: return {Run(c.Op)};
    case TOnce: return {Dlg(c.Dialog), Run(c.Op)};
    case TRepeat: return {Dlg(c.Dialog), Run(c.Op), Dlg(c.Dialog)};
  }
  // Reached only for a value outside the enum; it gives the function a result on every path.
  return {};
}

}  // namespace

// Each test gets a Report folder filled with an empty file per template, so the launcher's search
// succeeds unless the test removes something. RunReport clears the recorded calls and boxes, loads
// the answers and starts the launcher; BranchCalls and ExpectBoxes then check what that one run
// did. The launcher's settings live in globals such as gReportPrm and gGlbVar, so a test sets the
// ones it depends on.
class BrindleRun : public PlugInTest {
protected:
  void SetUp() override {
    PlugInTest::SetUp();
    // Must come before the files are made, because Touch and the rename build their paths from
    // ReportDir(). The folder's name is used as a plain prefix, so it is expected to end with its
    // separator.
    SetReportDir(Dir.filePath(QStringLiteral("Report")));
    // Creates the Report folder and the institution's folder inside it in one call; opening a file
    // for writing would not create them.
    QDir().mkpath(ReportDir() + QString::fromUtf8(cInstitution));
    for (const TRepCase& c : cCases) Touch(QString::fromUtf8(c.Template));
    // These three names are not in cCases: the two-sided forms of 12 and 13 and the other format
    // of 73.
    Touch(QStringLiteral("PrsConsentMedDuplex.fr3"));
    Touch(QStringLiteral("PrsConsentMedParDuplex.fr3"));
    Touch(QStringLiteral("PrsSlMdRep.fr3"));
    // The institution's own variant wins over the common one; names match
    // without regard to case.
    Touch(QString::fromUtf8(cInstitution) + QStringLiteral("/PrsLst.fr3"));
    // Done after the loop has created the file. Report 0 then passes only if the launcher finds
    // the template despite the different case and reports the name as it is on disk.
    QFile::rename(ReportDir() + QStringLiteral("ContractLst.fr3"), ReportDir() + QStringLiteral("contractlst.FR3"));
  }
  void TearDown() override {
    // The folder setting is global, so it is reset before the base class finishes, and later tests
    // do not point at this test's folder.
    SetReportDir(QString());
    PlugInTest::TearDown();
  }
  // Returns void because ASSERT_TRUE needs that. A failure ends this function alone; the caller
  // goes on, with the test marked as failed. Opening an existing file again just leaves it empty,
  // so templates shared by several rows do no harm.
  static void Touch(const QString& name) {
    // Report 45 has no template. Without this return the path would be the Report folder itself,
    // which cannot be opened for writing.
    if (name.isEmpty()) return;
    QFile f(ReportDir() + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
  }
  static QString ExpectedPath(int kind) {
    // Two reports differ from the table: 0 has the renamed file, and 49 has an institution's
    // variant that wins over the common one.
    if (kind == 0) return ReportDir() + QStringLiteral("contractlst.FR3");
    if (kind == 49) return ReportDir() + QString::fromUtf8(cInstitution) + QStringLiteral("/PrsLst.fr3");
    return ReportDir() + QString::fromUtf8(cCases[kind].Template);
  }
  // The calls of the report's branch: all but the set-up of the interfaces.
  QStringList BranchCalls() const {
    QStringList out;
    // The filter keeps report runs and Zephrin's Show calls. Exports, handles, help contexts, the
    // parameter text and releases are left to SetUpAndReleaseOrder, so branch expectations stay
    // short.
    for (const QString& call : Calls())
      if (call.contains(QStringLiteral(".RunReport")) || call.startsWith(QStringLiteral("Zephrin.Show")))
        out << call;
    return out;
  }
  // Runs a report with fresh answers and the checks' flags as given.
  bool RunReport(int kind, const QString& answers, bool checked) {
    // Clearing first lets a test call this repeatedly and still compare complete lists rather than
    // lists grown by earlier runs.
    ClearCalls();
    Boxes->Clear();
    Answers(answers);
    // One switch for period, service and staff: false makes the repeat form's checks fail, true
    // lets them all pass.
    gReportPrm.IsPrmDtChecked = gReportPrm.IsPrmUslChecked = gReportPrm.IsPrmDoctChecked = checked;
    // Left true, it would end a repeat after the first run, and the second dialog expected by
    // Branch would be missing.
    gReportPrm.IsCloseAfterExecute = false;
    // A marker: if it is still there afterwards, the launcher did not touch the name, as for
    // report 45 and numbers above the list.
    gReportPrm.RepFileName.Set(QStringLiteral("previous.fr3"));
    return BrindleRunReport(Db(), std::uint8_t(kind), 0, QString());
  }
  void ExpectBoxes(const std::vector<std::pair<TMsgKind, QString>>& expected, int kind) const {
    // Stops here when the counts differ, which keeps the loop's index inside both lists; the
    // message shows the texts that did appear.
    ASSERT_EQ(Boxes->Boxes().size(), expected.size()) << kind << ": " << Boxes->Texts().join('|').toStdString();
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(Boxes->Boxes()[i].Kind, expected[i].first) << kind;
      EXPECT_EQ(Boxes->Boxes()[i].Text.toStdString(), expected[i].second.toStdString()) << kind;
    }
  }
};

TEST_F(BrindleRun, EveryReportNumber) {
  // Catches a lost or added row before the loop starts. The count is 183 because the numbers run
  // from 0 to 182.
  ASSERT_EQ(std::size(cCases), 183u);
  // Both settings choose between templates, so they are fixed at the values the table was written
  // for.
  gReportPrm.IsDuplexPrint = false;
  gReportPrm.RepFormatId = 0;
  for (const TRepCase& c : cCases) {
    const auto failed = FailedChecks(c.Kind);
    // Nothing chosen: the repeat form's checks stop the run and bring the dialog back.
    EXPECT_TRUE(RunReport(c.Kind, QStringLiteral("1,2"), false)) << c.Kind;
    if (c.Form == TRepeat && !failed.empty()) {
      // The OK is used up by the failed check and the Cancel closes the dialog when it returns, so
      // two dialogs and no run are expected. For report 5 this comes with one period box.
      EXPECT_EQ(BranchCalls(), (QStringList{Dlg(c.Dialog), Dlg(c.Dialog)})) << c.Kind;
      ExpectBoxes(failed, c.Kind);
      // A fresh run with everything chosen, so that the checks below see the full branch. Reports
      // without failing checks skip this, as the first run already went through.
      EXPECT_TRUE(RunReport(c.Kind, QStringLiteral("1,2"), true)) << c.Kind;
    }
    EXPECT_EQ(BranchCalls(), Branch(c)) << c.Kind;
    ExpectBoxes({}, c.Kind);
    // A report without a template must leave the marker in place; the others must have replaced it
    // with the full path.
    EXPECT_EQ(gReportPrm.RepFileName.Get(), *c.Template ? ExpectedPath(c.Kind) : QStringLiteral("previous.fr3"))
        << c.Kind;
    EXPECT_EQ(gReportPrm.LPUId, 42);
    EXPECT_TRUE(gReportPrm.IsShowCloseAfterExecute);
    // The launcher has to lower its running flag by the time it returns, whichever form the report
    // has.
    EXPECT_FALSE(gIsProcRunning);
  }
  // Numbers above the list load both libraries and run nothing.
  for (int kind : {183, 200, 255}) {
    EXPECT_TRUE(RunReport(kind, QStringLiteral("1,2"), true)) << kind;
    EXPECT_TRUE(BranchCalls().isEmpty()) << kind;
    // The last step of setting up Zephrin, logged with its trailing space because the text is
    // empty. It shows that both libraries were prepared although no report ran.
    EXPECT_TRUE(Calls().contains(QStringLiteral("Zephrin.SetPrmText "))) << kind;
    EXPECT_EQ(gReportPrm.RepFileName.Get(), QStringLiteral("previous.fr3"));
    ExpectBoxes({}, kind);
  }
}

// Report 8 suits this test because its dialog repeats but has no checks, so no flags need setting.
// The whole call list is compared: Brindle is set up before Zephrin, and they are released in the
// opposite order.
TEST_F(BrindleRun, SetUpAndReleaseOrder) {
  Answers(QStringLiteral("1,2"));
  // Set to false so that the check after the run proves the launcher raised it.
  gReportPrm.IsShowCloseAfterExecute = false;
  // Help context 7 must reach both interfaces and the custom dialog, and the text must reach
  // Zephrin unchanged, Cyrillic included.
  EXPECT_TRUE(BrindleRunReport(Db(), 8, 7, QStringLiteral("Текст")));
  const QString help = QStringLiteral(" help=") + HelpFilePath(QStringLiteral("USDOC.CHM"));
  EXPECT_EQ(Calls(), (QStringList{QStringLiteral("Brindle.export") + help, QStringLiteral("Brindle.SetHelpContext 7"),
                                  QStringLiteral("Brindle.SetDBHandle attached"),
                                  QStringLiteral("Zephrin.export") + help, QStringLiteral("Zephrin.SetHelpContext 7"),
                                  QStringLiteral("Zephrin.SetDBHandle attached"),
                                  QStringLiteral("Zephrin.SetPrmText Текст"),
                                  Dlg("ShowCustomDlg 9 noclose", 7), QStringLiteral("Brindle.RunReport018"),
                                  Dlg("ShowCustomDlg 9 noclose", 7), QStringLiteral("Zephrin.Release"),
                                  QStringLiteral("Brindle.Release")}));
  EXPECT_TRUE(gReportPrm.IsShowCloseAfterExecute);
  EXPECT_NE(gPlugInHandles[plBrindle], nullptr);  // kept loaded without UNLOAD_DLL
  EXPECT_NE(gPlugInHandles[plZephrin], nullptr);

  // The close box checked in the dialog ends the repeat after one run.
  ClearCalls();
  // Report 5 needs a period; without this flag its check would stop the run before the close box
  // could matter.
  gReportPrm.IsPrmDtChecked = true;
  gReportPrm.IsCloseAfterExecute = true;
  // More answers than needed: if the repeat did not end, the second 1 would confirm another dialog
  // and a second run would show up in the calls.
  Answers(QStringLiteral("1,1,2"));
  EXPECT_TRUE(BrindleRunReport(Db(), 5, 0, QString()));
  EXPECT_EQ(BranchCalls(), (QStringList{Dlg("ShowCustomDlg 9 close"), QStringLiteral("Brindle.RunReport015")}));

  // With this setting both handles must be null after the run, unlike above, where they stayed
  // loaded. Report 26 has no dialog, so it gets to the unloading directly.
  gGlbVar->UnloadDll = true;
  EXPECT_TRUE(BrindleRunReport(Db(), 26, 0, QString()));
  EXPECT_EQ(gPlugInHandles[plBrindle], nullptr);
  EXPECT_EQ(gPlugInHandles[plZephrin], nullptr);
}

// Both libraries are needed even for report 26, which shows no dialog: with either one absent
// nothing runs. The launcher still returns true in that case, and false when it refuses because
// the application is closing.
TEST_F(BrindleRun, MissingLibrariesRunNothingAndRefusalWhileClosing) {
  for (const QString& lib : {QStringLiteral("Brindle"), QStringLiteral("Zephrin")}) {
    // Each round offers a folder with only one of the two libraries, so the other is the one
    // reported.
    SetPlugInDir(FolderWith({lib}));
    Errors.clear();
    EXPECT_TRUE(RunReport(26, QStringLiteral("1"), true)) << lib.toStdString();
    EXPECT_TRUE(BranchCalls().isEmpty()) << lib.toStdString();
    const QString missing = lib == QStringLiteral("Brindle") ? QStringLiteral("Zephrin") : QStringLiteral("Brindle");
    // The message uses the upper-case name with .DLL and then the real file: with Zephrin absent,
    // ZEPHRIN.DLL and libZephrin.so.
    EXPECT_EQ(Errors, QStringList{QStringLiteral("Отсутствует библиотека %1.DLL\nФайл lib%2.so не найден в папке %3")
                                      .arg(missing.toUpper(), missing, PlugInDir())});
    EXPECT_FALSE(gIsProcRunning);
    // Freed between rounds, since a Brindle kept loaded from the first could hide its absence from
    // the second folder.
    for (void*& h : gPlugInHandles) DllFree(h);
  }
  // Back to the complete folder, so the refusal that follows cannot be put down to an absent
  // library.
  SetPlugInDir(QStringLiteral(CORVINA_TEST_PLUGIN_DIR));
  gIsAppClosing = true;
  EXPECT_FALSE(RunReport(26, QString(), true));
  // The refusal comes before any library call, and the user is told by a single information box.
  EXPECT_TRUE(Calls().isEmpty());
  ExpectBoxes({{TMsgKind::Info, cClosing}}, 26);
  EXPECT_FALSE(gIsProcRunning);
}

// The template is looked up before the libraries are loaded, so a failure leaves both handles
// null, no calls and the running flag down.
TEST_F(BrindleRun, MissingTemplateStopsBeforeLoading) {
  QFile::remove(ReportDir() + QStringLiteral("PrsConsent.fr3"));
  EXPECT_FALSE(RunReport(10, QString(), true));
  EXPECT_TRUE(Calls().isEmpty());
  EXPECT_EQ(gPlugInHandles[plBrindle], nullptr);
  EXPECT_EQ(gPlugInHandles[plZephrin], nullptr);
  EXPECT_FALSE(gIsProcRunning);
  ExpectBoxes({{TMsgKind::Error, QStringLiteral("Файл отчета: %1PrsConsent.fr3 не найден").arg(ReportDir())}}, 10);
  // The field is emptied on failure and does not keep the marker set by RunReport, so the name of
  // an earlier report cannot be taken for this one's.
  EXPECT_TRUE(gReportPrm.RepFileName.IsEmpty());
}

TEST_F(BrindleRun, TemplateVariants) {
  struct TVariant {
    int Kind;
    bool Duplex;
    int Format;
    const char* Name;  // empty: not found
    bool Composite;
  };
  // Two-sided printing selects another file for 12 and 13, while for 73 the format decides: 0
  // gives the A4 file, 1 the composite report, and 2 finds nothing.
  const TVariant variants[] = {
      {12, false, 0, "PrsConsentMed.fr3", false},     {12, true, 0, "PrsConsentMedDuplex.fr3", false},
      {13, false, 0, "PrsConsentMedPar.fr3", false},  {13, true, 0, "PrsConsentMedParDuplex.fr3", false},
      {73, false, 0, "PrsSlMdRepA4.fr3", false},      {73, true, 1, "PrsSlMdRep.fr3", true},
      {73, false, 2, "", true},
  };
  for (const TVariant& v : variants) {
    TReportPrm prm;
    prm.IsDuplexPrint = v.Duplex;
    prm.RepFormatId = std::uint8_t(v.Format);
    // Starts as the opposite of the expected value, so the check passes only if the function wrote
    // the flag itself.
    prm.IsCompositeReport = !v.Composite;
    Boxes->Clear();
    // The result tells whether a template was found, so it must be true exactly for the rows with
    // a name.
    EXPECT_EQ(BrindleReportTemplate(std::uint8_t(v.Kind), prm), *v.Name != 0) << v.Kind << v.Duplex << v.Format;
    if (*v.Name) {
      EXPECT_EQ(prm.RepFileName.Get(), ReportDir() + QLatin1String(v.Name)) << v.Kind;
      ExpectBoxes({}, v.Kind);
    } else {  // an unknown format: no name, the Report folder named in the box
      ExpectBoxes({{TMsgKind::Error, QStringLiteral("Файл отчета: %1 не найден").arg(ReportDir())}}, v.Kind);
    }
    // The flag is compared for report 73 with a known format only; the other rows make no
    // statement about it.
    if (v.Kind == 73 && v.Format < 2) {
      EXPECT_EQ(prm.IsCompositeReport, v.Composite) << v.Format;
    }
  }

  // The two-sided file missing: no fall-back (its name has no "_"), the box names it.
  QFile::remove(ReportDir() + QStringLiteral("PrsConsentMedDuplex.fr3"));
  TReportPrm prm;
  prm.IsDuplexPrint = true;
  Boxes->Clear();
  EXPECT_FALSE(BrindleReportTemplate(12, prm));
  ExpectBoxes({{TMsgKind::Error, QStringLiteral("Файл отчета: %1PrsConsentMedDuplex.fr3 не найден").arg(ReportDir())}},
              12);

  // A path longer than the block's field is cut to 240 characters.
  const QString deep = Dir.filePath(QString(200, QLatin1Char('r')) + QStringLiteral("/Report"));
  QDir().mkpath(deep);
  SetReportDir(deep);
  Touch(QStringLiteral("PersCrdAmb.fr3"));
  // Guards the test itself: with a shorter path nothing would be cut and the comparison below
  // would prove nothing.
  ASSERT_GT((ReportDir() + QStringLiteral("PersCrdAmb.fr3")).size(), 240);
  // Returns true although the stored name is cut, so the file is looked up by its full path and
  // the cut applies only to what goes into the block.
  EXPECT_TRUE(BrindleReportTemplate(26, prm));
  EXPECT_EQ(prm.RepFileName.Get(), (ReportDir() + QStringLiteral("PersCrdAmb.fr3")).left(240));
}

TEST_F(BrindleRun, ConsentFormsTakeTheDateAsReportDate) {
  // The reports that show the one-field dialog 8 once, without a close box.
  for (int kind : {14, 15, 22, 23, 25}) {
    // Two different values make a copy visible: after Cancel DtRep is still 1, and after OK it
    // holds 45000 from Dt. Cancelling is not an error, so the launcher returns true both times.
    gReportPrm.Dt = 45000;
    gReportPrm.DtRep = 1;
    EXPECT_TRUE(RunReport(kind, QStringLiteral("2"), true));
    EXPECT_EQ(BranchCalls(), QStringList{Dlg("ShowCustomDlg 8 noclose")}) << kind;
    EXPECT_EQ(gReportPrm.DtRep, 1) << kind;
    EXPECT_TRUE(RunReport(kind, QStringLiteral("1"), true));
    EXPECT_EQ(gReportPrm.DtRep, 45000) << kind;
  }
}

// These reports ask after the first page whether to print the second. OK sets PageNmb to 2 and
// runs the same operation again, while Cancel leaves it at 1. Report 34 is the exception, with an
// operation and a template of its own for the second page.
TEST_F(BrindleRun, SecondPages) {
  gGlbVar->IsPrintSecondPage = true;
  struct TSecond {
    int Kind;
    // Queued for the dialog: 43 and 44 open one and need an OK, while the other reports have none.
    const char* Answers;
    QStringList Calls;  // with the question answered OK
  };
  const QString r061 = QStringLiteral("Brindle.RunReport061");
  const QString r101 = QStringLiteral("Brindle.RunReport101");
  const TSecond cases[] = {
      {28, "", {r061, r061}},
      {29, "", {r061, r061}},
      {36, "", {QStringLiteral("Brindle.RunReport056"), QStringLiteral("Brindle.RunReport056")}},
      {37, "", {QStringLiteral("Brindle.RunReport057"), QStringLiteral("Brindle.RunReport057")}},
      {43, "1", {QStringLiteral("Zephrin.ShowRepPrm021Tmp"), r101, r101}},
      {44, "1", {QStringLiteral("Zephrin.ShowRepPrm021Tmp"), r101, r101}},
  };
  for (const TSecond& c : cases) {
    for (bool ok : {true, false}) {
      Boxes->SetAnswer(ok);
      // Reset for each round, because an accepted question leaves 2 behind.
      gReportPrm.PageNmb = 1;
      EXPECT_TRUE(RunReport(c.Kind, QLatin1String(c.Answers), true));
      // Refusing the question drops just the last call: for 43 the dialog and one RunReport101
      // remain out of three calls.
      EXPECT_EQ(BranchCalls(), ok ? c.Calls : c.Calls.mid(0, c.Calls.size() - 1)) << c.Kind << ok;
      EXPECT_EQ(gReportPrm.PageNmb, ok ? 2 : 1) << c.Kind;
      // The question appears once per run, whatever the answer is.
      ExpectBoxes({{TMsgKind::OkCancel, cSecondPage}}, c.Kind);
    }
  }
  // Report 30 shares report 28's template and operation without the question.
  Boxes->SetAnswer(true);
  EXPECT_TRUE(RunReport(30, QString(), true));
  EXPECT_EQ(BranchCalls(), QStringList{r061});
  ExpectBoxes({}, 30);

  // Report 34: the second page's template from the Report folder itself,
  // falling back to the part before "_".
  const QString r063 = QStringLiteral("Brindle.RunReport063"), r064 = QStringLiteral("Brindle.RunReport064");
  EXPECT_TRUE(RunReport(34, QString(), true));
  EXPECT_EQ(BranchCalls(), (QStringList{r063, r064}));
  // No "_Pg2" file exists yet, so "PersCrdAmb065U_Pg2.fr3" is shortened at the "_" to the first
  // page's template.
  EXPECT_EQ(gReportPrm.RepFileName.Get(), ReportDir() + QStringLiteral("PersCrdAmb065U.fr3"));
  Touch(QString::fromUtf8(cInstitution) + QStringLiteral("/PersCrdAmb065U_Pg2.fr3"));  // not looked at
  Touch(QStringLiteral("PersCrdAmb065U_Pg2.fr3"));
  EXPECT_TRUE(RunReport(34, QString(), true));
  EXPECT_EQ(gReportPrm.RepFileName.Get(), ReportDir() + QStringLiteral("PersCrdAmb065U_Pg2.fr3"));
  // Neither in the Report folder (the first page comes from the institution's folder).
  QFile::remove(ReportDir() + QStringLiteral("PersCrdAmb065U_Pg2.fr3"));
  // Moving the file away from the Report folder lets the first page still succeed through the
  // institution's folder, while the second page has nothing left to fall back to.
  QFile::rename(ReportDir() + QStringLiteral("PersCrdAmb065U.fr3"),
                ReportDir() + QString::fromUtf8(cInstitution) + QStringLiteral("/PersCrdAmb065U.fr3"));
  // The result stays true, since the first page was printed; the absent second page shows up only
  // as an error box after the question, and 064 does not run.
  EXPECT_TRUE(RunReport(34, QString(), true));
  EXPECT_EQ(BranchCalls(), QStringList{r063});
  ExpectBoxes({{TMsgKind::OkCancel, cSecondPage},
               {TMsgKind::Error, QStringLiteral("Файл отчета: %1PersCrdAmb065U.fr3 не найден").arg(ReportDir())}},
              34);
  // No question at all without the setting.
  gGlbVar->IsPrintSecondPage = false;
  EXPECT_TRUE(RunReport(34, QString(), true));
  EXPECT_EQ(BranchCalls(), QStringList{r063});
  ExpectBoxes({}, 34);
}

TEST_F(BrindleRun, ACloseRequestDuringTheReportFreesTheLibrariesAndTellsTheMainWindow) {
  TRecordingWindow window;
  // The window is a local object, so the global pointer is reset to null further down, before the
  // object goes out of scope.
  SetAppMainWindow(&window);
  gGlbVar->IsPrintSecondPage = true;
  // The close request arrives while the second-page question is open.
  const TMsgHandler prev = SetMsgHandler([](TMsgKind, const QString&, const QString&) {
    // Raises the closing flag in the middle of a run that has already started, then returns false
    // to decline the second page. The run therefore ends normally after one RunReport061 instead
    // of being refused at the start.
    gIsAppClosing = true;
    return false;
  });
  EXPECT_TRUE(RunReport(28, QString(), true));
  // The handler is global as well; the previous one is put back as soon as the run is over.
  SetMsgHandler(prev);
  SetAppMainWindow(nullptr);
  EXPECT_EQ(BranchCalls(), QStringList{QStringLiteral("Brindle.RunReport061")});
  // A single entry: the window is notified once that the running report has ended.
  EXPECT_EQ(window.CloseWaits(), QList<int>{1});
  // Unloaded without this test setting UnloadDll, so a pending close is enough to free both
  // libraries.
  EXPECT_EQ(gPlugInHandles[plBrindle], nullptr);
  EXPECT_EQ(gPlugInHandles[plZephrin], nullptr);
  EXPECT_FALSE(gIsProcRunning);
}
