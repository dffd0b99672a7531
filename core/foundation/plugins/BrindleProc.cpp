/*
 * Starts a user report by number: two tables give its template file, library operation and
 * parameter dialog. BrindleRunReport resolves the template, binds the two libraries and hands over
 * to TBranch, which shows the dialog, if there is one, and runs the operation once or repeatedly.
 * They share gReportPrm: the launcher writes the institution and template path into it, the checks
 * after a dialog read it, and the report library receives its address. The template therefore has
 * to be resolved before an operation runs, and the interfaces released before the libraries are
 * unloaded.
 */
#include "BrindleProc.h"

#include "AppProc.h"
#include "AppType.h"
#include "DTools2Msg.h"
#include "DllProc.h"
#include "IBDatabase.h"
#include "IntfBrindle.h"
#include "PlugInLaunch.h"
#include "RepPrm.h"
#include "UnGlbVar.h"
#include "ZephrinProc.h"

#include <algorithm>
#include <vector>

namespace {

// Highest valid index of cReports, whose 183 entries run from 0 to 182. A new report has to raise
// this limit, extend the array and sit at the index equal to its number.
constexpr int cLastReport = 182;

// Numbers may share an operation or a template: 10 to 25 all run operation 69, while 41 and 42 use
// one file with operations 104 and 105.
struct TRepDef {
  const char* Template;  // empty: the report has no template
  int Op;                // NNN of RunReportNNN
};

// TNone runs the operation straight away, TOnce runs it after one accepted dialog, and TRepeat
// shows the dialog again after each run or failed check.
enum TFormKind : std::uint8_t { TNone, TOnce, TRepeat };

using TNamedDlg = std::int32_t (IntfZephrin::*)();
// When Named is set, Show calls it and ignores Kinds and ShowClose; otherwise the frame kinds go
// to the custom dialog in the listed order.
struct TDlgDef {
  TFormKind Form = TNone;
  std::vector<std::uint8_t> Kinds;  // custom dialog frame kinds
  bool ShowClose = false;
  TNamedDlg Named = nullptr;        // a named dialog instead of the custom one
};

// Gives one dialog to a group of reports. A number belongs in one row only, because the search
// stops at the first match.
struct TDlgRow {
  std::vector<int> Reports;
  TDlgDef Dlg;
};

// Templates and operations by report number.
const TRepDef cReports[183] = {
    {"ContractLst.fr3", 5},  // 0
    {"CntrctLstExt.fr3", 6},  // 1
    {"CntrctUslLst.fr3", 7},  // 2
    {"CntrctPay.fr3", 13},  // 3
    {"CntrctPayExt.fr3", 14},  // 4
    {"CntrctRotSld.fr3", 15},  // 5
    {"CntrctActiveLst.fr3", 16},  // 6
    {"CntrctPrsLstRgstr.fr3", 17},  // 7
    {"CntrctPrsLstSld.fr3", 18},  // 8
    {"TPGGUslLst.fr3", 19},  // 9
    {"PrsConsent.fr3", 69},  // 10
    {"PrsConsentPar.fr3", 69},  // 11
    {"PrsConsentMed.fr3", 69},  // 12
    {"PrsConsentMedPar.fr3", 69},  // 13
    {"PrsConsentMedKVD.fr3", 69},  // 14
    {"PrsIDSPay.fr3", 69},  // 15
    {"PrsConsentVIC.fr3", 69},  // 16
    {"PrsConsentVICPar.fr3", 69},  // 17
    {"PrsConsentVaccin.fr3", 69},  // 18
    {"PrsDenialMed.fr3", 69},  // 19
    {"PrsDenialMedPar.fr3", 69},  // 20
    {"PrsDenialVaccin.fr3", 69},  // 21
    {"PrsConsentPsych.fr3", 69},  // 22
    {"PrsRefusalPsych.fr3", 69},  // 23
    {"PrsMedCertifIll.fr3", 69},  // 24
    {"PrsConsentCovid19.fr3", 69},  // 25
    {"PersCrdAmb.fr3", 58},  // 26
    {"PersCrdAmbExt.fr3", 59},  // 27
    {"PersCrdAmb255.fr3", 61},  // 28
    {"PersCrdAmb834.fr3", 61},  // 29
    {"PersCrdAmb255.fr3", 61},  // 30
    {"PersCrdAmb255Chld.fr3", 62},  // 31
    {"PersCrdAmbPay.fr3", 60},  // 32
    {"PersCrdStom.fr3", 65},  // 33
    {"PersCrdAmb065U.fr3", 63},  // 34
    {"PersCrdAmb1006n.fr3", 66},  // 35
    {"PersCrdDDGS.fr3", 56},  // 36
    {"PersCrdDDRG.fr3", 57},  // 37
    {"PersCrdDSEndLst.fr3", 67},  // 38
    {"PrsPaspZdor.fr3", 68},  // 39
    {"MdExmDirExt.fr3", 28},  // 40
    {"PrsTalonAmbDD.fr3", 104},  // 41
    {"PrsTalonAmbDD.fr3", 105},  // 42
    {"PersTalonAmb834.fr3", 101},  // 43
    {"PersTalonAmb834OKVD.fr3", 101},  // 44
    {"", 92},  // 45
    {"VisMedCalendar.fr3", 91},  // 46
    {"VisMedCalendar.fr3", 91},  // 47
    {"DiagnsLst.fr3", 77},  // 48
    {"PrsLst.fr3", 29},  // 49
    {"PrsLstUsl.fr3", 30},  // 50
    {"PrsCnt.fr3", 142},  // 51
    {"PrsSlMdExmScheme.fr3", 70},  // 52
    {"PrsSlMdExmSchmSh.fr3", 70},  // 53
    {"PrsSlAnsw.fr3", 73},  // 54
    {"PrsSlAnswEmpty.fr3", 74},  // 55
    {"PrsSlAnswRslt.fr3", 75},  // 56
    {"PrsSlMdExmRouteMap.fr3", 76},  // 57
    {"PrsSlMdExmPsych.fr3", 72},  // 58
    {"PrsSlAnswRsltZabol.fr3", 108},  // 59
    {"PrsSlAnswRsltIndcExm.fr3", 109},  // 60
    {"PrsSlDspZabol.fr3", 112},  // 61
    {"PrsSlDspDSAgeSex.fr3", 113},  // 62
    {"PrsSlDspLst.fr3", 114},  // 63
    {"PrsSlDspLstCompress.fr3", 114},  // 64
    {"PrsSlDspLstExt.fr3", 115},  // 65
    {"PrsSlDspLstBeg.fr3", 116},  // 66
    {"PrsSlDspLstSecondStage.fr3", 117},  // 67
    {"PrsSlDspRslt.fr3", 110},  // 68
    {"PrsSlDspRsltExt.fr3", 111},  // 69
    {"PrsSlDspUsl.fr3", 122},  // 70
    {"PrsSlDspRiskLst.fr3", 118},  // 71
    {"PrsSlDspRiskLstExt.fr3", 119},  // 72
    {"PrsSlMdRepA4.fr3", 71},  // 73
    {"RqstActItm.fr3", 159},  // 74
    {"RqstPrsSlLst.fr3", 160},  // 75
    {"PrsSlSchmUsl.fr3", 161},  // 76
    {"PrsSlPaspZdor.fr3", 163},  // 77
    {"RqstDoctLoad.fr3", 164},  // 78
    {"RqstGrpZdor.fr3", 165},  // 79
    {"RqstZabol.fr3", 166},  // 80
    {"PrsSlMdExmExtract.fr3", 71},  // 81
    {"PrsSlPrsAgeTmpl.fr3", 162},  // 82
    {"PersLstPodr.fr3", 33},  // 83
    {"PrsCsLstComprPodr.fr3", 34},  // 84
    {"PrsCsPrsCntPodr.fr3", 35},  // 85
    {"PrsCsOpCnt.fr3", 36},  // 86
    {"PrsCsLstLPUOut.fr3", 37},  // 87
    {"PersCntContr.fr3", 27},  // 88
    {"PersLstContr.fr3", 26},  // 89
    {"PersLstContrBeg.fr3", 32},  // 90
    {"UslDDLstDct.fr3", 121},  // 91
    {"ExtNtfCntSocSt.fr3", 44},  // 92
    {"ExtNtfLst.fr3", 42},  // 93
    {"ExtNtfCntCtgJb.fr3", 45},  // 94
    {"ExtNtfCntLPU.fr3", 43},  // 95
    {"UslLstR1.fr3", 99},  // 96
    {"UslTpPayCnt.fr3", 143},  // 97
    {"UslCntDoctTpPay.fr3", 100},  // 98
    {"ObslR2.fr3", 144},  // 99
    {"RepUser001.fr3", 20},  // 100
    {"UslDDLstDct.fr3", 120},  // 101
    {"VisMedCntDoctUsl.fr3", 39},  // 102
    {"PersLst10.fr3", 31},  // 103
    {"PrsSrvceBegLst.fr3", 102},  // 104
    {"PrsSrvceEndLst.fr3", 103},  // 105
    {"VisMdCntUsl.fr3", 41},  // 106
    {"UserLoad.fr3", 98},  // 107
    {"ZabolR3.fr3", 79},  // 108
    {"PersLst17.fr3", 50},  // 109
    {"DoctLoadPolikl.fr3", 22},  // 110
    {"DoctLoadPoliklSluch.fr3", 23},  // 111
    {"DoctSalaryAct.fr3", 128},  // 112
    {"DoctSalary.fr3", 125},  // 113
    {"DoctSalaryDuble.fr3", 126},  // 114
    {"DoctUslLstCorr.fr3", 127},  // 115
    {"ZabolR1.fr3", 96},  // 116
    {"ZabolR2.fr3", 97},  // 117
    {"MdUslSmNot643RCCW.fr3", 149},  // 118
    {"MdUslSmNot643RCCWPay.fr3", 150},  // 119
    {"MdUslSmNot72Rgn.fr3", 151},  // 120
    {"AddrLst.fr3", 78},  // 121
    {"PrsLstWithoutUch.fr3", 124},  // 122
    {"VisMdCntOssidTp.fr3", 40},  // 123
    {"DoctLoadOssid.fr3", 21},  // 124
    {"PersCsPodr.fr3", 55},  // 125
    {"HspShSlLog.fr3", 46},  // 126
    {"HspShSlDgns.fr3", 47},  // 127
    {"PrsLstPriz.fr3", 51},  // 128
    {"PersCntUch.fr3", 52},  // 129
    {"RepF12KVD.fr3", 49},  // 130
    {"RepF14KVD.fr3", 48},  // 131
    {"DoctLoadCntrct.fr3", 24},  // 132
    {"DoctLoadCntrct.fr3", 25},  // 133
    {"ContractUslCrDoct.fr3", 8},  // 134
    {"ContractUslCrDoctPay.fr3", 9},  // 135
    {"ContractUslCrDoct.fr3", 10},  // 136
    {"ContractUslCrDoctPay.fr3", 11},  // 137
    {"ContractUslCrPrs.fr3", 12},  // 138
    {"VisMdCntDoctWeek.fr3", 132},  // 139
    {"VisGoalR1.fr3", 133},  // 140
    {"VisCntSluchR1.fr3", 134},  // 141
    {"VisCntTerrR1.fr3", 135},  // 142
    {"PersLstDS.fr3", 38},  // 143
    {"PersCntDspMove.fr3", 87},  // 144
    {"PersCntDspMoveAsF12.fr3", 88},  // 145
    {"PersCntDspMoveSimple.fr3", 89},  // 146
    {"PersLstDspMove.fr3", 82},  // 147
    {"PrsLstDspOpenReq.fr3", 83},  // 148
    {"PersLstDspMove.fr3", 84},  // 149
    {"PersLstDspExists.fr3", 80},  // 150
    {"PersLstDspExists.fr3", 85},  // 151
    {"PersLstDspMove.fr3", 81},  // 152
    {"PersLstDspMove.fr3", 86},  // 153
    {"PrsDspVisPlanLst.fr3", 90},  // 154
    {"PrsLstTpPay.fr3", 136},  // 155
    {"LstPersonR12.fr3", 137},  // 156
    {"LstPersonR14.fr3", 138},  // 157
    {"PrsLstInsCmp.fr3", 139},  // 158
    {"PrsLstVisOne.fr3", 129},  // 159
    {"PersLstWithoutPersIns.fr3", 53},  // 160
    {"PersLstStacWithoutPersIns.fr3", 54},  // 161
    {"RepPrsLstJob.fr3", 130},  // 162
    {"PrsLstFirstAPPYear.fr3", 107},  // 163
    {"PrsLstAddrUnActual.fr3", 123},  // 164
    {"PersCursInp.fr3", 93},  // 165
    {"PersCursInp.fr3", 94},  // 166
    {"PersCursLstExists.fr3", 95},  // 167
    {"PersLstChld2.fr3", 106},  // 168
    {"PrsLstChron.fr3", 131},  // 169
    {"PrsLstDspReq.fr3", 145},  // 170
    {"PrsLstNotInpTwoYear.fr3", 146},  // 171
    {"PrsLstHtReq.fr3", 148},  // 172
    {"PrsCaseDistrib.fr3", 147},  // 173
    {"PrsLstComorbidn.fr3", 140},  // 174
    {"PersSlOncLst.fr3", 141},  // 175
    {"PersCertifPayLst.fr3", 152},  // 176
    {"PersCertifPayItm.fr3", 153},  // 177
    {"BloodTstStateCnt.fr3", 154},  // 178
    {"BloodTstLPUCnt.fr3", 155},  // 179
    {"BloodTstStateLst.fr3", 156},  // 180
    {"BloodTstLPULst.fr3", 157},  // 181
    {"BloodTstDispGrnt.fr3", 158},  // 182
};

// Parameter dialogs; numbers not listed run without one.
const TDlgRow cDialogs[] = {
    {{14, 15, 22, 23, 25}, {TOnce, {8}, false, nullptr}},
    {{43, 44}, {TOnce, {}, true, &IntfZephrin::ShowRepPrm021Tmp}},
    {{162}, {TOnce, {}, true, &IntfZephrin::ShowRepPrm025}},
    {{0, 1, 134, 136, 138}, {TRepeat, {9, 11, 3}, false, nullptr}},
    {{2}, {TRepeat, {9, 11, 46, 3}, false, nullptr}},
    {{3}, {TRepeat, {9, 24, 49}, false, nullptr}},
    {{4}, {TRepeat, {9, 24}, false, nullptr}},
    {{7}, {TRepeat, {9, 24, 11}, false, nullptr}},
    {{8, 9}, {TRepeat, {9}, false, nullptr}},
    {{135, 137}, {TRepeat, {9, 11, 3, 46, 49}, false, nullptr}},
    {{5, 75, 86, 87, 102, 104, 105, 119, 139, 140, 156, 161, 168, 174, 175}, {TRepeat, {9}, true, nullptr}},
    {{6, 47}, {TRepeat, {8, 11}, true, nullptr}},
    {{49}, {TRepeat, {9, 11, 44, 24, 48, 46, 42, 25, 30, 5, 4, 51}, true, nullptr}},
    {{50}, {TRepeat, {9, 11, 44, 24, 48, 46, 42, 25, 30, 5, 6, 4, 51, 17, 16, 32}, true, nullptr}},
    {{59, 60, 65, 67}, {TRepeat, {9, 2, 21}, true, nullptr}},
    {{61, 62}, {TRepeat, {9, 2, 21, 55, 37, 33}, true, nullptr}},
    {{63, 64, 66}, {TRepeat, {9, 2, 21, 16}, true, nullptr}},
    {{68}, {TRepeat, {9, 2, 21, 30}, true, nullptr}},
    {{69}, {TRepeat, {9, 2, 21, 29, 37, 33}, true, nullptr}},
    {{70}, {TRepeat, {9, 2, 21, 55}, true, nullptr}},
    {{71, 72}, {TRepeat, {9, 21, 55}, true, nullptr}},
    {{73}, {TRepeat, {38}, true, nullptr}},
    {{78, 98}, {TRepeat, {9, 11}, true, nullptr}},
    {{83}, {TRepeat, {9, 5, 7, 44, 25, 24, 36, 28, 27}, true, nullptr}},
    {{84}, {TRepeat, {9, 24}, true, nullptr}},
    {{90}, {TRepeat, {9, 11, 5, 26}, true, nullptr}},
    {{91}, {TRepeat, {9, 2, 21, 12}, true, nullptr}},
    {{92}, {TRepeat, {9, 5, 14, 20, 30, 25}, true, nullptr}},
    {{93}, {TRepeat, {9, 14, 30, 20}, true, nullptr}},
    {{94, 95}, {TRepeat, {9, 5, 14, 20}, true, nullptr}},
    {{97}, {TRepeat, {9, 44, 46, 25, 30}, true, nullptr}},
    {{101}, {TRepeat, {9, 2, 21, 10}, true, nullptr}},
    {{103}, {TRepeat, {9, 11, 5, 26, 6}, true, nullptr}},
    {{106, 160}, {TRepeat, {9, 46}, true, nullptr}},
    {{108}, {TRepeat, {9, 5, 25, 30, 11, 46, 58}, true, nullptr}},
    {{110, 111}, {TRepeat, {9, 44, 37, 11, 56}, true, nullptr}},
    {{112, 113, 114, 115}, {TRepeat, {54, 11}, true, nullptr}},
    {{116, 117}, {TRepeat, {9, 46, 48}, true, nullptr}},
    {{118, 120}, {TRepeat, {54}, true, nullptr}},
    {{123}, {TRepeat, {54, 35}, true, nullptr}},
    {{124}, {TRepeat, {54, 44, 37, 33, 11}, true, nullptr}},
    {{126}, {TRepeat, {9, 10, 24, 28}, true, nullptr}},
    {{127}, {TRepeat, {9, 10, 24}, true, nullptr}},
    {{132, 133}, {TRepeat, {9, 11, 46, 2}, true, nullptr}},
    {{143}, {TRepeat, {9, 5, 18, 40, 59}, true, nullptr}},
    {{146}, {TRepeat, {9, 10}, true, nullptr}},
    {{147, 152}, {TRepeat, {9, 5, 48, 22, 10, 25, 30, 0, 31, 21}, true, nullptr}},
    {{148}, {TRepeat, {9, 5, 48, 22, 10, 25, 30}, true, nullptr}},
    {{149, 153}, {TRepeat, {9, 48, 22, 10, 25, 30, 0, 31, 21}, true, nullptr}},
    {{150}, {TRepeat, {8, 5, 48, 22, 10, 25, 30, 0, 31}, true, nullptr}},
    {{151}, {TRepeat, {8, 48, 22, 10, 25, 30, 0, 31}, true, nullptr}},
    {{154}, {TRepeat, {9, 10, 48, 5}, true, nullptr}},
    {{155}, {TRepeat, {9, 44}, true, nullptr}},
    {{157}, {TRepeat, {9, 5}, true, nullptr}},
    {{158}, {TRepeat, {8, 17}, true, nullptr}},
    {{170}, {TRepeat, {52, 31, 19}, true, nullptr}},
    {{171}, {TRepeat, {8, 25, 17, 48}, true, nullptr}},
    {{173}, {TRepeat, {9, 46, 24}, true, nullptr}},
    {{45}, {TRepeat, {}, true, &IntfZephrin::ShowRepPrmVisMedDir}},
    {{51}, {TRepeat, {}, true, &IntfZephrin::ShowParam3}},
    {{85, 125}, {TRepeat, {}, true, &IntfZephrin::ShowRepPrm02}},
    {{88, 129, 167}, {TRepeat, {}, true, &IntfZephrin::ShowRepPrm111}},
    {{89}, {TRepeat, {}, true, &IntfZephrin::ShowRepPrm113}},
    {{96}, {TRepeat, {}, true, &IntfZephrin::ShowRepPrm001}},
    {{99, 100, 107, 130, 131, 141, 142, 163, 165, 166}, {TRepeat, {}, true, &IntfZephrin::ShowRepPrm0}},
    {{109}, {TRepeat, {}, true, &IntfZephrin::ShowDlgPrsSex}},
    {{128}, {TRepeat, {}, true, &IntfZephrin::ShowRepPrm114}},
    {{144, 145}, {TRepeat, {}, true, &IntfZephrin::ShowRepPrm501}},
    {{159}, {TRepeat, {}, true, &IntfZephrin::ShowRepPrm010}},
    {{169}, {TRepeat, {}, true, &IntfZephrin::ShowDlgRegChron}},
};

// Returns a reference to static storage, either a table row or the shared empty definition, so
// TBranch can keep it without copying the vectors. For example 134 matches the row {0, 1, 134,
// 136, 138}, while 10 matches none and gets TNone.
const TDlgDef& DialogOf(int kind) {
  static const TDlgDef none;
  for (const TDlgRow& row : cDialogs)
    if (std::find(row.Reports.begin(), row.Reports.end(), kind) != row.Reports.end()) return row.Dlg;
  return none;
}

bool In(int kind, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), kind) != set.end(); }

// Reports that need a chosen period.
bool NeedsPeriod(int kind) {
  // Only ChecksPass asks this, and only the TRepeat loop calls ChecksPass, so listing a report
  // with another dialog form has no effect. Repeating reports left out, such as 49, run without a
  // chosen period.
  return In(kind, {5, 50, 59, 60, 63, 64, 65, 66, 75, 86, 90, 91, 93, 95, 97, 98, 101, 102, 103, 104, 105, 106,
                   108, 132, 133, 139, 140, 143, 156, 157, 160, 161, 168, 174, 175});
}

// The checks of the repeat form, every failed one with its message.
bool ChecksPass(int kind) {
  // The checks do not stop at the first failure. Report 106 with neither period nor service chosen
  // shows two messages in turn, and the false result then makes the caller open the dialog again.
  bool ok = true;
  if (NeedsPeriod(kind) && !gReportPrm.IsPrmDtChecked) {
    if (kind == 50) ShowErrorMsg(QStringLiteral("Не выбран диапазон дат!"));
    else if (kind == 157 || kind == 175) ShowInfoMsg(QStringLiteral("Не выбран диапазон дат!"));
    else ShowInfoMsg(QStringLiteral("Не выбран диапазон дат"));
    ok = false;
  }
  if (kind == 106 && !gReportPrm.IsPrmUslChecked) {
    ShowInfoMsg(QStringLiteral("Не выбрана услуга"));
    ok = false;
  }
  if (In(kind, {112, 113, 114, 124}) && !gReportPrm.IsPrmDoctChecked) {
    ShowInfoMsg(QStringLiteral("Не выбран медперсонал"));
    ok = false;
  }
  if (kind == 115 && !gReportPrm.IsPrmDoctChecked) {
    ShowInfoMsg(QStringLiteral("Не выбран врач / средний медперсонал"));
    ok = false;
  }
  return ok;
}

// Picks the name from the parameters for 12, 13 and 73 and from the table otherwise. The table is
// indexed unchecked, so the caller must have ruled out numbers above 182. An empty result means no
// template (45) or, for 73, a format other than 0 and 1.
QString TemplateName(int kind, TReportPrm& prm) {
  switch (kind) {
    case 12: return prm.IsDuplexPrint ? QStringLiteral("PrsConsentMedDuplex.fr3") : QStringLiteral("PrsConsentMed.fr3");
    case 13:
      return prm.IsDuplexPrint ? QStringLiteral("PrsConsentMedParDuplex.fr3") : QStringLiteral("PrsConsentMedPar.fr3");
    case 73:
      // The name and IsCompositeReport are set together so that block and template agree: format 0
      // gives the A4 file and false, format 1 gives PrsSlMdRep.fr3 and true.
      if (prm.RepFormatId == 0) {
        prm.IsCompositeReport = false;
        return QStringLiteral("PrsSlMdRepA4.fr3");
      }
      if (prm.RepFormatId == 1) {
        prm.IsCompositeReport = true;
        return QStringLiteral("PrsSlMdRep.fr3");
      }
      return QString();
    default: return QString::fromUtf8(cReports[kind].Template);
  }
}

// Runs one launch from the first dialog to the last operation. It borrows both interfaces and
// never releases them, so it must not outlive the smart pointers in BrindleRunReport.
class TBranch {
public:
  TBranch(int kind, IntfBrindle* b, IntfZephrin* z, int helpContext)
      : Kind(kind), B(b), Z(z), HelpContext(helpContext), Dlg(DialogOf(kind)) {}

  void Run() {
    // BrindleReportTemplate lets numbers above 182 through as having no template, so they can
    // reach this point with the libraries bound. Returning here keeps them from indexing past
    // cReports.
    if (Kind > cLastReport) return;
    switch (Kind) {
      case 14: case 15: case 22: case 23: case 25:
        if (Show() == 1) {
          // Copied only after the dialog returned 1, so DtRep gets the value Dt holds once the
          // user has accepted.
          gReportPrm.DtRep = gReportPrm.Dt;
          Op();
        }
        return;
      case 28: case 29: case 36: case 37:
        Op();
        SecondPage();
        return;
      case 43: case 44:
        if (Show() == 1) {
          Op();
          SecondPage();
        }
        return;
      case 34: Card065(); return;
      case 73:
        // The template is resolved again after each accepted dialog because RepFormatId may have
        // changed: the path found at launch fits only the format held then. If the file is
        // missing, the error box appears, nothing is run and the dialog opens again. The loop ends
        // when the dialog returns anything but 1, or after a run with IsCloseAfterExecute set.
        while (Show() == 1)
          if (BrindleReportTemplate(73, gReportPrm)) {
            Op();
            if (gReportPrm.IsCloseAfterExecute) break;
          }
        return;
      default: break;
    }
    switch (Dlg.Form) {
      case TNone: Op(); return;
      case TOnce: if (Show() == 1) Op(); return;
      case TRepeat:
        while (Show() == 1) {
          // A failed check goes back to the dialog without running anything and without looking at
          // IsCloseAfterExecute, so the user can correct the choice.
          if (!ChecksPass(Kind)) continue;
          Op();
          if (gReportPrm.IsCloseAfterExecute) break;
        }
        return;
    }
  }

private:
  // Result 1 means go ahead; the callers treat any other value as a cancel. Report 45 calls
  // ShowRepPrmVisMedDir, whereas report 0 passes the frames 9, 11, 3 with count 3 and ShowClose
  // false.
  int Show() {
    if (Dlg.Named) return (Z->*Dlg.Named)();
    return Z->ShowCustomDlg(HelpContext, Dlg.Kinds.data(), std::int32_t(Dlg.Kinds.size()), Dlg.ShowClose);
  }
  // Maps the report number to its operation, for example 134 to 8, that is RunReport008. The
  // result is dropped, so it has no say in whether a dialog loop goes on.
  void Op() { BrindleRunOp(B, cReports[Kind].Op); }
  bool AskSecondPage() const {
    return gGlbVar && gGlbVar->IsPrintSecondPage &&
           AskOkCancel(QStringLiteral("Выводить на печать вторую страницу?"));
  }
  void SecondPage() {
    if (!AskSecondPage()) return;
    // Only PageNmb changes between the two runs; operation and template path stay. Report 28 thus
    // runs operation 61 twice.
    gReportPrm.PageNmb = 2;
    Op();
  }
  // Report 34: the first page, then on request the second page's own template.
  void Card065() {
    // Operation 63 uses the template resolved at launch. The second page needs another file, so
    // RepFileName is replaced only after that run and before operation 64. If the file is not
    // found, only the second page is given up.
    Op();
    if (!AskSecondPage()) return;
    QString path, errMsg;
    if (!FindReportFile(ReportDir(), QStringLiteral("PersCrdAmb065U_Pg2.fr3"), path, errMsg)) {
      ShowErrorMsg(errMsg);
      return;
    }
    gReportPrm.RepFileName.Set(path);
    BrindleRunOp(B, 64);
  }

  int Kind;
  IntfBrindle* B;
  IntfZephrin* Z;
  int HelpContext;
  const TDlgDef& Dlg;
};

}  // namespace

bool BrindleRunOp(IntfBrindle* b, int op) {
  switch (op) {
// The list entries carry leading zeros to form the method names, but 008 is not a valid C++
// integer and 010 would mean 8. A 1 in front avoids the octal reading: 008 becomes 1008 - 1000 =
// 8, and 010 becomes 1010 - 1000 = 10.
#define CORVINA_BRINDLE_CASE(n) \
  case (1##n - 1000):           \
    return b->RunReport##n();
    CORVINA_BRINDLE_REPORTS_A(CORVINA_BRINDLE_CASE)
    CORVINA_BRINDLE_REPORTS_B(CORVINA_BRINDLE_CASE)
#undef CORVINA_BRINDLE_CASE
    case 67: b->RunReport067(); return true;
    default: return false;
  }
}

int BrindleReportOp(std::uint8_t kind) { return kind <= cLastReport ? cReports[kind].Op : -1; }

bool BrindleReportTemplate(std::uint8_t kind, TReportPrm& prm) {
  if (kind > cLastReport) return true;
  const QString name = TemplateName(kind, prm);
  // Report 45 has an empty table name and stops here with success. Report 73 has to go on, since
  // an empty name there means an unusable format, not a report without a template.
  if (name.isEmpty() && kind != 73) return true;
  // Cleared before the search, so after a failure the block holds no path of an earlier report.
  prm.RepFileName.Clear();
  QString path, errMsg;
  // An unknown format of report 73 leaves no name to look up: the finder
  // would take the Report folder itself for a found file, so the message is
  // made here, naming the folder.
  if (name.isEmpty()) {
    ShowErrorMsg(QStringLiteral("Файл отчета: %1 не найден").arg(ReportDir()));
    return false;
  }
  if (GetReportFilePath(gGlbVar ? gGlbVar->LpuCd : QString(), name, path, errMsg)) {
    prm.RepFileName.Set(path);
    return true;
  }
  ShowErrorMsg(errMsg);
  return false;
}

// The result reflects only refusals and a missing template; a library that fails to load, or an
// exception during the run, still gives true.
bool BrindleRunReport(TIBDatabase* database, std::uint8_t kind, int helpContext, const QString& text) {
  // One report at a time: a launch while one is being built would rewrite
  // the parameter block under it and free the libraries when it ends.
  if (ReportBuildRefused()) return false;
  // Declared outside the inner block so that it lasts past the unloading below: no other launch
  // can start between the end of the report and the freeing of its libraries.
  TReportBuildGuard building;
  bool templateFound = true;
  {
    TProcRunGuard busy;
    if (LaunchRefusedWhileClosing()) return false;
    try {
      gReportPrm.LPUId = ActiveLpuId();
      templateFound = BrindleReportTemplate(kind, gReportPrm);
      if (templateFound) {
        // Declared in this order because destruction runs in reverse. Both pointers are gone when
        // their block ends, also when an exception leaves it, which has to happen before the
        // library code is unloaded.
        TIntfPtr<IntfBrindle> brindle;
        TIntfPtr<IntfZephrin> zephrin;  // released first
        // The handle lives in a shared slot, so a library kept from an earlier launch is reused.
        // DllGetProc reports a failure itself and returns null, and the launch then ends without a
        // second message.
        auto create = reinterpret_cast<TCreateBrindleIntf>(
            DllGetProc(gPlugInHandles[plBrindle], QStringLiteral("BRINDLE.DLL"), QLatin1String(cCreateBrindleIntf)));
        if (create) {
          // The library gets the address of the program's block, and TBranch relies on that: it
          // changes PageNmb or RepFileName between operations without handing anything over again.
          CallPlugInExport(create, brindle.Out(), &gReportPrm);
          if (brindle) {
            brindle->SetHelpContext(helpContext);
            brindle->SetDBHandle(database ? database->Handle() : nullptr);
          }
          ZephrinIntfCreate(gPlugInHandles[plZephrin], zephrin);
          if (zephrin) {
            zephrin->SetHelpContext(helpContext);
            zephrin->SetDBHandle(database ? database->Handle() : nullptr);
            // The UTF-8 bytes belong to a temporary that ends with this statement, so the pointer
            // is valid only during the call.
            zephrin->SetPrmText(text.toUtf8().constData());
          }
          if (brindle && zephrin) {
            gReportPrm.IsShowCloseAfterExecute = true;
            TBranch(kind, brindle.Get(), zephrin.Get(), helpContext).Run();
          }
        }
      }
    } catch (const std::exception& e) {
      LaunchFailed(e);
    }
  }
  // Both interfaces are released by now. With a missing template this launch asked for no library,
  // so it frees none; otherwise the libraries stay loaded for the next launch unless the program
  // is closing or the unload setting is on.
  if (templateFound && (gIsAppClosing || UnloadDllSet())) {
    DllFree(gPlugInHandles[plZephrin]);
    DllFree(gPlugInHandles[plBrindle]);
  }
  NotifyCloseWaitWhenClosing();
  return templateFound;
}
