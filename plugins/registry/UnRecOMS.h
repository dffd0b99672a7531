#pragma once
// TRecOMS: the block rows of layout A built from the output dataset: per
// case a Z row (patient, policy and case), per registry row an S row with
// its services (TUsl, U rows) and their implants (I rows). Its lookups are
// read once per run for all the accounts' rows (TRecOMSLookups) and kept
// in maps; a fresh TRecOMS reads them for each row.
#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <array>
#include <atomic>
#include <bitset>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "VarUtils.h"

class TClientDataSet;
class TDtMdObj;
class TField;
class TDtMdOssidRslt;
class TIBSQL;
struct TOssidAccSetParams;

// The service classes of the block rows live in their own namespace: the
// program's object model has a TUsl of its own, and both are linked into
// the registry library.
namespace RecOMS {

// A staff member of a service: specialty (V021) and identifier.
struct TMdPrs {
  int Prvs = 0;
  QString Id;
};

// An implant of a course operation.
struct TPrsCsOperImpl {
  int PrscsopId = -1;
  QDate Dt = Today();
  int ImplId = -1;
  int ImplCd = -1;
  QString Nmb;
};

// A service of the S row (one U row).
struct TUsl {
  QString IdServ, Ds1;
  QDate DateIn = Today(), DateOut = Today();
  int Profil = -1;
  QString CodeUsl, VidVme;
  QVariant Prvs;
  QString DoctCd;
  QVariant Tarif;
  double SumV = 0;
  int Npl = -1;
  double NplCf = 1.0;
  double KolUsl = 1.0;
  double KolUet = 0;
  QVariant Det;
  QString PodrLic, Lpu1, OperCdSet;
  QVariant ToothNmb, Biopsy;
  std::vector<TMdPrs> Staff;
  std::vector<TPrsCsOperImpl> Impl;
  // "%d/%d/%s" items joined with ", ": number, specialty, identifier.
  QString StaffText() const;
};

// The oncology record of a row with its services, their medicines and
// the medicines' injections, as the O, L and J rows write them.
struct TPrsSlOncUslMedInj {
  QDate Dt;
  double KvInj = 0, KizInj = 0;  // quantities given and used up
  double Price = 0;              // the drug's price on the injection date
  int Red = 0;
};
struct TPrsSlOncUslMed {
  QVariant RegNum, RegNumDop, CodeSh;
  std::vector<TPrsSlOncUslMedInj> Inj;
};
struct TPrsSlOncUsl {
  QVariant UslTip, HirTip, LekTipL, LekTipV, LuchTip;
  std::vector<TPrsSlOncUslMed> Med;
};
struct TPrsSlOnc {
  QVariant Susp, Ds1T, Stad, OnkT, OnkN, OnkM, Mtstz, Sod, KFr, Wei, Hei, Bsa;
  std::vector<TPrsSlOncUsl> Usl;
};

}  // namespace RecOMS
using RecOMS::TMdPrs;
using RecOMS::TPrsCsOperImpl;

// DS2_N: per accompanying diagnosis (code, character) the dotted code, "//"
// for no character or 3, else "/1/", and the dispensary state (1 or 2, else 3).
QString Ds2N(const std::vector<std::pair<QString, QVariant>>& diagnoses, int dn);
// The same with the dispensary state of each diagnosis.
QString Ds2N(const std::vector<std::pair<QString, QVariant>>& diagnoses, const std::function<int(const QString&)>& dnOf);
// The columns of the block rows that the builders read values for and
// write: each has a fixed place, found by the compiler (Col("FAM")), so
// that no name is hashed or compared per value.
inline constexpr const char* cRecColNames[] = {
    "ADRES", "BIOPSY", "BLOCK_CD", "BSA", "BZTSZ", "B_DIAG", "B_PROT", "CN", "CODEMEDDEV", "CODE_MES2", "CODE_MO",
    "CODE_SH", "CODE_USL", "COL_INJ", "CONS", "CRIT", "C_ZAB", "DATA_INJ", "DATE_1", "DATE_2", "DATE_IN", "DATE_INJ",
    "DATE_MED", "DATE_OUT", "DET", "DISP", "DN", "DOCDATE", "DOCNUM", "DOCORG", "DOCSER", "DOCTYPE", "DOSE_INJ",
    "DOST", "DOST_P", "DR", "DR_P", "DS0", "DS1", "DS1_PR", "DS1_T", "DS2", "DS2_N", "DS3", "DSCHET", "DS_ONK",
    "ED_COL", "ED_IZM", "FAM", "FAM_P", "FOR_POM", "HEI", "HIR_TIP", "IDCASE", "IDDOKT", "IDSERV", "IDSP", "ID_PAC",
    "IM", "IM_P", "INV", "ISHOD", "IT_SL", "KD", "KD_Z", "KIZ_INJ", "KOEF_D", "KOEF_PR", "KOEF_U", "KOEF_UP",
    "KOEF_Z", "KOL_UET", "KOL_USL", "KP", "KSG_PG", "KV_INJ", "K_FR", "LEK_TIP_L", "LEK_TIP_V", "LPU_1", "LUCH_TIP",
    "METHOD_INJ", "METOD_HMP", "MONTH", "MOP", "MO_PR", "MR", "MR_USL_N", "MSE", "MTSTZ", "NAPR_DATE", "NAPR_MO",
    "NAPR_NUM", "NAPR_USL", "NAPR_V", "NAZ_IDDOKT", "NAZ_PK", "NAZ_PMP", "NAZ_R", "NAZ_SP", "NAZ_V", "NEXT_D",
    "NHISTORY", "NOVOR", "NPL", "NPL_CF", "NPOLIS", "NPR_DATE", "NPR_MO", "NPR_NUM", "NSCHET", "NUMBER_SER", "N_KSG",
    "ONKUSL_ID", "ONK_M", "ONK_N", "ONK_SL", "ONK_T", "OPERCDSET", "OS_SLUCH", "OS_T002", "OT", "OT_P", "PLAT",
    "PODR", "PROFIL", "PROFIL_K", "PRSCSDTBEG", "PRVS", "PR_D_N", "PR_NOV", "PR_PR", "P_CEL", "P_OTK", "P_PER",
    "REAB", "REC_NMB", "RED_INJ", "REGNUM", "REGNUM_DOP", "RSLT", "RSLT_D", "SIZ_INJ", "SL_ID", "SL_K", "SL_KOEF",
    "SMO", "SMO_NAM", "SMO_OGRN", "SMO_OK", "SNILS", "SOC", "SOD", "SPOLIS", "STAD", "SUMV", "SUM_M", "SV_INJ",
    "S_INJ", "TAL_D", "TAL_NUM", "TAL_P", "TARIF", "TEL", "TELEMED", "TOOTHNMB", "UET_CF", "USL_OK", "USL_TIP", "VBR",
    "VB_P", "VER_KSG", "VIDPOM", "VID_HMP", "VID_VME", "VNOV_D", "VNOV_M", "VPOLIS", "VZ", "W", "WEI", "W_P", "YEAR",
};
constexpr int cRecColCount = int(std::size(cRecColNames));

// A column of a fixed table of names, by its place in the table.
template <const auto& Names>
struct TColumn {
  int I;
};
template <const auto& Names>
consteval TColumn<Names> ColumnOf(std::string_view name) {
  for (int i = 0; i < int(std::size(Names)); ++i)
    if (name == Names[i]) return {i};
  throw "not a column of its table";
}

using TRecCol = TColumn<cRecColNames>;
consteval TRecCol Col(std::string_view name) { return ColumnOf<cRecColNames>(name); }
inline const char* RecColName(TRecCol c) { return cRecColNames[c.I]; }

// The columns of the output dataset that the builders read, likewise.
inline constexpr const char* cOutColNames[] = {
    "ADDR_DESCR_PLC", "ADDR_DESCR_REG", "BZTSZ", "CFDFTR_VAL", "CLCR_CD", "CSG_NMB", "C_DSUN_CD", "C_USL_PRICE",
    "DOCT_CD", "DSCH_CD", "DSPTP_ID", "DSUN_CD", "DSUN_CD_SET_OSL", "DSUN_CD_SET_SOP", "DT_BEG", "DT_END", "HTM_ID",
    "HTV_ID", "INSC_CDE", "INSC_NAME", "INSC_OGRN", "ISHDZAB_ID", "KOEF_D", "LPU_CD_DIR", "MDHLPFRM_ID", "MDHLPTP_ID",
    "MDSPC_CD_V021", "OSSIDACCTP_ID", "OSSIDACC_ID", "OSSIDHD_ID", "OSSID_NPL", "OSSID_PAY_CF", "OSSID_REHAB",
    "OSSID_SL_UUID_CH", "OSSID_UET_CF", "OSSID_UET_QTTY", "OSSID_USL_UUID_CH", "PLCVIS_CD", "PLCYTP_ID",
    "PODR_ID_F033", "PODR_LIC_CD", "PODR_OTD_CD", "PRFBD_ID", "PRFMD_ID", "PRGTP_ID", "PRSCRD_NMB_EXT",
    "PRSCSINPTP_ID", "PRSCS_CD", "PRSCS_DSP_EXISTS", "PRSCS_DT_BEG", "PRSCS_WEIGHT", "PRSDIR_DT", "PRSDIR_NMB",
    "PRSDIR_PRSCS_DT", "PRSDIR_TAL_DT", "PRSDIR_TAL_NMB", "PRSDSP_STATE", "PRSINS_POLICY_NMB", "PRSINS_POLICY_SER",
    "PRSINS_UUID_CH", "PRSSLONC_ID", "PRSSL_ID", "PRSSL_MOBILE", "PRSSL_MONTH_NEXT_DSP", "PRS_CD", "PRS_CD_PAR",
    "PRS_DT_BITH", "PRS_DT_BITH_PAR", "PRS_IMMATURE", "PRS_NAME", "PRS_NAME_PAR", "PRS_PATRONYMIC",
    "PRS_PATRONYMIC_PAR", "PRS_PHONE_WORK", "PRS_SEX_PAR", "PRS_SNILS", "PRS_SURNAME", "PRS_SURNAME_PAR",
    "PRS_WEIGHT_BITH", "PRVLG_CD", "PYMETH_ID", "RCCW_CD_SMB_3", "REC_NMB", "RGN_OKATO", "RSINTRCS_CD", "RSINTRCS_CF",
    "RSLTOBR_ID", "RSLTSLDSP_ID", "SPCOCCUR_CD_SET", "USLGRP_CD", "USLPR_PRICE", "USL_CALC_FOR_WORK", "USL_CD_EXT",
    "USL_CD_MIAC", "USL_IS_PODUSH", "USL_IS_TELE", "USL_QTY", "VISGL_CD_V025", "VISMD_CD", "VISUSL_ID", "VIS_DT",
    "VIS_DT_SET",
};
constexpr int cOutColCount = int(std::size(cOutColNames));
using TOutCol = TColumn<cOutColNames>;
consteval TOutCol OutCol(std::string_view name) { return ColumnOf<cOutColNames>(name); }

// The fields of a dataset by the place of their names in a table of N
// names, each looked up by name on its first use and again when the
// dataset's fields are bound anew.
template <int N>
class TFieldPlaces {
public:
  TField* Of(TClientDataSet& ds, int place, const char* name);

private:
  const TClientDataSet* FDs = nullptr;
  quint64 FLayout = 0;
  std::array<TField*, N> FField{};
};

// The values read for a block row by column (an empty value: none).
class TRecValues {
public:
  void insert(TRecCol c, const QVariant& v) { F[size_t(c.I)] = v; }
  void insert(TRecCol c, QVariant&& v) { F[size_t(c.I)] = std::move(v); }
  const QVariant& value(TRecCol c) const { return F[size_t(c.I)]; }
  void remove(TRecCol c) { F[size_t(c.I)] = QVariant(); }
  void clear();
  // By the column's name (for the tests); empty for a name that is none.
  QVariant value(const char* name) const;

private:
  std::array<QVariant, cRecColCount> F;
};

// The fields of a record dataset by column.
class TRecFields {
public:
  TField* Of(TClientDataSet& rec, TRecCol c) { return FPlaces.Of(rec, c.I, RecColName(c)); }

private:
  TFieldPlaces<cRecColCount> FPlaces;
};

// The doctor identifier: institution code, a blank, the doctor code padded
// with "0" to 8 characters.
QString DoctorIdent(const QString& lpuCd, const QString& doctCd);
// The child flag: 0 from 18 years at the date, else 1 for no profile or a
// children's profile (83 counts only for layout A).
int ChildFlag(const QDate& birth, const QDate& at, int profil, bool withProfile83);

// Values of the current row of the output dataset by column name, and a
// value put into a record-dataset field (Null leaves it empty, texts cut
// to the field's width).
namespace OutRow {
QVariant Val(TClientDataSet& ds, const char* name);
QString Txt(TClientDataSet& ds, const char* name);
int IntOf(TClientDataSet& ds, const char* name, int def = -1);
double Num(TClientDataSet& ds, const char* name);
QDate DateOf(TClientDataSet& ds, const char* name);
// The same by a column's place (the field found once per dataset layout).
QVariant Val(TClientDataSet& ds, TOutCol c);
QString Txt(TClientDataSet& ds, TOutCol c);
int IntOf(TClientDataSet& ds, TOutCol c, int def = -1);
double Num(TClientDataSet& ds, TOutCol c);
QDate DateOf(TClientDataSet& ds, TOutCol c);
bool Given(const QVariant& v);
QVariant TextOrNull(const QString& s);
double Round2(double v);
void Put(TField* f, const QVariant& v);
}  // namespace OutRow

// The builders' lookups, each read on first use by one statement over all
// the accounts' rows of the module's head. (Some are virtual: the tests
// compare them with their row-by-row forms.)
class TParallelReads;

class TRecOMSLookups {
public:
  explicit TRecOMSLookups(const TDtMdOssidRslt* module);
  virtual ~TRecOMSLookups();

  // The lookups read whole over the accounts' keys, as Prefetch names them.
  enum TLookup {
    lkAttachment, lkCourseRows, lkClosedCourseResult, lkSpecialCode, lkEndsCancerSuspicion, lkCourseOpers,
    lkStaff, lkCourseStaffSet, lkCaseVisits, lkVisitService, lkVisitWeight, lkCaseReferrals, lkCourseCompanion,
    lkCaseOf, lkCaseSideDiagnoses, lkImplants, lkEmploymentKind, lkMseReferral, lkDisability, lkTherapyScheme,
    lkCourseFirstDiagnosis, lkBirthWeightNorm, lkLowWeightChildren, lkDifficultyCoefficients, lkCaseMainCharacter,
    lkSubServices, lkCovidOfVisit, lkCovidOfCase, lkCovidOfCourse, lkDispensaryState, lkCount
  };
  using TLookupSet = std::bitset<lkCount>;
  static TLookupSet Of(std::initializer_list<TLookup> ids);
  // Reads the lookups of needs at once on reads, each statement in a thread
  // of its own, and waits for them; the rest are read when first asked, as
  // they all are without it. A failing lookup that only informs is shown,
  // any other raises, as when asked. Called on a new object, before any row
  // asks.
  void Prefetch(TParallelReads& reads, const TLookupSet& needs);
  // While one lives, rows may ask on several threads at once: a lookup not
  // read yet is read by the first row that asks while the others wait, and
  // the failures of those that only inform are shown when it goes (on the
  // thread that made it).
  class TSharedUse {
  public:
    explicit TSharedUse(TRecOMSLookups& lookups);
    ~TSharedUse();
    TSharedUse(const TSharedUse&) = delete;
    TSharedUse& operator=(const TSharedUse&) = delete;

  private:
    TRecOMSLookups& FLookups;
  };

  // MO_PR: the attachment's institution on the date, else the active
  // institution when a district assignment is valid then, else empty.
  QString Attachment(int prsCd, const QDate& date, const QString& activeLpu);
  struct TCourseRow {
    QDate Beg, End, Vis;
    bool Transfer = false;  // its course: input kind 4, service paid by method 33
  };
  // The registry rows of the course and of its child courses.
  const std::vector<TCourseRow>& CourseRows(int prscsCd);
  // RSLTOBR_ID and ISHDZAB_ID of the closed course of the account's case.
  std::pair<QVariant, QVariant> ClosedCourseResult(int ossidaccId, int caseId);
  // The children registered under the representative in the header.
  int ChildrenOf(int ossidhdId, int prsCdPar);
  // An oncology record ends a cancer suspicion with the row's visit service,
  // else its case, else its course (-1: the row has none).
  bool EndsCancerSuspicion(int visuslId, int prsslId, int prscsCd);
  // The special-occurrence code of the kind valid on the date (empty when none).
  QString SpecialCode(const char* flagColumn, const QDate& date);
  struct TOper {
    QString Uuid, OperCd;
    QDate Beg;
    double Cnt = 1;
    int StaffSet = -1, Id = -1;
  };
  // The operations of the course, the main one first.
  const std::vector<TOper>& CourseOpers(int prscsCd);
  // The staff of a staff set: distinct specialty and doctor code.
  const std::vector<std::pair<int, QString>>& Staff(int mdprssetId);
  int CourseStaffSet(int prscsCd);
  // A visit service: its own values, its visit's and the main staff
  // member of the visit's staff set.
  struct TVisitUsl {
    int Id = -1, VisMd = -1;
    QString Uuid, OperCd, Ds;
    QDate Vis;
    bool Closed = false, HasUsl = false;
    double Qty = 1, Uet = 0;  // VISUSL_QTY x VISUSL_CNT, UET count x UET quantity
    QVariant Tooth, Biopsy, MainPrvs, PodrLic;
    QString MainDoct, UslCdExt;
    int Profil = -1, StaffSet = -1;
  };
  // A sub-service of a visit service.
  struct TSubUsl {
    QString Uuid, OperCd;
    double Uet = 0;
    QVariant Tooth;
  };
  // The visit services of the case taken into the registry, by visit date.
  virtual const std::vector<TVisitUsl>& CaseVisits(int prsslId);
  // The first closing service of the case, then its open ones by visit date.
  std::vector<const TVisitUsl*> CaseServicesInOrder(int prsslId);
  // The single visit service of the row (no case; nullptr when none).
  virtual const TVisitUsl* VisitService(int visuslId);
  // The sub-services of a visit service, by operation code.
  virtual const std::vector<TSubUsl>& SubServices(int visuslId);
  // A COVID drug record: injection date, scheme code and, when the drug
  // group requires a named drug, drug, unit, dose, method and count.
  struct TCovid {
    QDate DtInj;
    QString SchCd;
    bool MnnReq = false;
    QVariant MdPrepCd, SizeCd, Dose, MthInjCd, CntInj;
  };
  // The records of a visit, of the visits of a case, of a course, in
  // injection-date order (a case's visit by visit).
  virtual const std::vector<TCovid>& CovidOfVisit(int vismdCd);
  virtual const std::vector<TCovid>& CovidOfCase(int prsslId);
  const std::vector<TCovid>& CovidOfCourse(int prscsCd);
  // The weight of a visit; the largest visit weight of a case (Null when none).
  QVariant VisitWeight(int vismdCd);
  QVariant CaseWeight(int prsslId);
  // A referral of a case (PERSSLDIR with its PERSDIR) or of an oncology record.
  struct TDir {
    QVariant NznId, Prvs, MainPrvs, MthDgn, PrfMd, PrfBd, Dt, Nmb, LpuTo, DirKnd, OperCd;
  };
  virtual const std::vector<TDir>& CaseReferrals(int prsslId);
  // The accompanying person of a course (sl001/sl002): surname, name, sex,
  // birth date by the names valid at the course begin; empty when none.
  struct TPerson {
    QString Surname, Name, Sex;
    QDate Birth;
  };
  TPerson CourseCompanion(int prscsCd);
  // The dispensary state of the patient's diagnosis in the window: the
  // newest observation opened by the code or a similar one; ended 4 (cause
  // 1) or 6, open 2 when opened in the window, else 1; -1 when none.
  virtual int DispensaryState(int prsCd, const QString& dsUnCd, const QDate& beg, const QDate& end);
  // The case's own diagnosis and period (PERSSLUCH).
  struct TCase {
    QString Ds;
    QDate Beg, End;
    bool Found = false;
  };
  virtual TCase CaseOf(int prsslId);
  // The accompanying diagnoses of the case with their characters.
  const std::vector<std::pair<QString, QVariant>>& CaseSideDiagnoses(int prsslId);
  // The oncology record with its services (nullptr when none).
  const RecOMS::TPrsSlOnc* Oncology(int prsslOncId);
  // Its consilia "id/date", contraindications "id/date" and diagnostics
  // "date/kind/id/result/done" joined with ", "; its referrals.
  QString OncConsilia(int prsslOncId);
  QString OncContraindications(int prsslOncId);
  QString OncDiagnostics(int prsslOncId);
  const std::vector<TDir>& OncReferrals(int prsslOncId);
  // The implants of a course operation in implant-date order.
  const std::vector<TPrsCsOperImpl>& Implants(int prscsopId);
  // VZ: the employment kind of the social status valid on the date, the
  // latest begin first (Null when none).
  QVariant EmploymentKind(int prsCd, const QDate& date);
  // MSE: a referral of the patient to the expert commission dated in the period.
  bool MseReferral(int prsCd, const QDate& beg, const QDate& end);
  // INV: the kind of the latest disability that began in the period (Null when none).
  QVariant Disability(int prsCd, const QDate& beg, const QDate& end);
  // CRIT: the therapy scheme code of the course (Null when none).
  QVariant TherapyScheme(int prscsCd);
  // DS0: the first main diagnosis of the course as stored (no dot).
  QString CourseFirstDiagnosis(int prscsCd);
  // The birth-weight norm of the system settings (0 when not set).
  int BirthWeightNorm();
  // VNOV_M: the birth weights, joined with ", ", of the mother's children
  // whose birth course ended in the period and who weighed below the norm
  // or are flagged premature.
  QString LowWeightChildren(int prsCd, const QDate& beg, const QDate& end);
  // SL_KOEF: the course's difficulty coefficients as "number/value" items
  // (5 decimals) joined with ", ", by coefficient number.
  QString DifficultyCoefficients(int prscsCd);
  // DS1_PR: the character of the main diagnosis of the case's closing
  // service when it is 1 or 2 (Null otherwise).
  QVariant CaseMainCharacter(int prsslId);

private:
  // A lookup read once: Ready when its rows are in, Failure then raised to
  // every row that asks when a required one failed; Begun when its read
  // began (a lookup of two reads passes the first).
  struct TOnce {
    std::atomic<bool> Ready{false};
    bool Begun = false;
    std::exception_ptr Failure;
  };
  // Reads a lookup once; inform: a failure is shown, not raised. sql is the
  // statement or a function that makes it: a statement over the accounts'
  // keys is made only when it is read, not on every row that asks.
  template <typename S, typename F>
  void Read(TOnce& once, const S& sql, F row, bool inform = false);
  // While prefetching, Read starts its statement on FPrefetch and stops the
  // lookup that asked with TStarted; the failures of the informing ones.
  struct TStarted {};
  TParallelReads* FPrefetch = nullptr;
  std::deque<std::exception_ptr> FInformFailures;
  // Reads on first ask one at a time, the rows of several threads asking.
  std::recursive_mutex FReadLock;
  bool FDeferInform = false;
  void ShowInformFailures();
  const TDtMdOssidRslt* FModule;
  TOnce FAttachRead, FCourseRead, FClosedRead, FChildrenRead, FSpcRead, FOpersRead, FStaffRead, FCourseStaffRead,
      FImplRead, FCaseVisitsRead, FSideRead, FEmplRead, FMseRead, FInvRead, FSchemeRead, FFirstDsRead, FNormRead,
      FBirthsRead, FCfRead, FMainChRead;
  struct TDated {
    QDate Beg, End;
    QString Cd;
  };
  QHash<int, std::vector<TDated>> FAttach, FUch;
  QHash<int, std::vector<TCourseRow>> FCourse;
  QHash<QString, std::pair<QVariant, QVariant>> FClosed;
  QHash<QString, int> FChildren;
  struct TSpc {
    QDate Beg, End;
    QString Cd;
    int Podush = 0, OncEnd = 0;
  };
  std::vector<TSpc> FSpc;
  QHash<int, std::vector<TOper>> FOpers;
  QHash<int, std::vector<std::pair<int, QString>>> FStaff;
  QHash<int, int> FCourseStaff;
  QHash<int, std::vector<TPrsCsOperImpl>> FImpl;
  QHash<int, std::vector<TVisitUsl>> FCaseVisits;
  QHash<int, std::vector<std::pair<QString, QVariant>>> FSide;
  struct TDatedVal {
    QDate Beg, End;
    QVariant Val;
  };
  QHash<int, std::vector<TDatedVal>> FEmpl, FInv;
  QHash<int, std::vector<QDate>> FMse;
  QHash<int, QVariant> FScheme;
  QHash<int, QString> FFirstDs;
  int FNorm = 0;
  struct TBirth {
    QDate End;
    int Weight = 0;
    bool Premature = false;
  };
  QHash<int, std::vector<TBirth>> FBirths;
  QHash<int, QStringList> FCf;
  QHash<int, QVariant> FMainCh;
  TOnce FVisUslRead, FSubRead, FCovVisRead, FCovCaseRead, FCovCsRead, FCaseWeiRead, FDirRead, FCompRead, FDspRead,
      FSmlrRead, FCaseRead;
  QHash<int, TVisitUsl> FVisUsl;
  QHash<int, std::vector<TSubUsl>> FSub;
  QHash<int, std::vector<TCovid>> FCovVis, FCovCase, FCovCs;
  QHash<int, QVariant> FVisWei, FCaseWei;
  QHash<int, std::vector<TDir>> FDir;
  QHash<int, TPerson> FComp;
  struct TDsp {
    QString Ds;
    bool Ended = false;
    int DspCs = 0;
    QDate Vis;
  };
  QHash<int, std::vector<TDsp>> FDsp;
  QSet<QString> FSmlr;
  QHash<int, TCase> FCase;
  TOnce FOncRead, FOncUslRead, FOncMedRead, FOncInjRead, FOncConsRead, FOncCntrRead, FOncDiagRead, FOncDirRead;
  QHash<int, RecOMS::TPrsSlOnc> FOnc;
  QHash<int, QStringList> FOncCons, FOncCntr, FOncDiag;
  QHash<int, std::vector<TDir>> FOncDir;
  TOnce FSuspRead;
  QSet<int> FSusp[3];  // visit services, cases, courses
};

// The patient and representative columns of the current output row (the
// older layout: the representative's sex only when known, his document
// without date and issuer).
// True when the patient's id (ID_PAC) was made for the row: a row of a
// representative gets a new one each time it is read.
bool ReadPatientValues(TClientDataSet& ds, const QDate& beg, TRecOMSLookups& lk, TRecValues& fv, bool older);
// The case columns both layouts read alike (diagnosis, identifiers, kinds of
// help, referral, history number, special-occurrence codes and, in format 4
// with a case, the dispensarisation values); true for a mobile team.
bool ReadCaseValues(TClientDataSet& ds, TRecOMSLookups& lk, const QDate& beg, int fmt, TRecValues& fv);
// The patient columns (repeated on Z, S, D, U and I rows) from the values.
void PutPatientColumns(TRecFields& cols, TClientDataSet& rec, const TRecValues& fv);

class TRecOMS {
public:
  // fields: the record dataset's fields found for the run (else its own).
  TRecOMS(TDtMdObj* obj, TRecOMSLookups& lookups, TRecFields* fields = nullptr);

  // Reads the current row of ds (the output dataset) for the case number;
  // false with "Proc: TRecOMS.Read (PrsId = %d, %s)".
  bool Read(TClientDataSet& ds, const TOssidAccSetParams& head, int recNmb);
  // Append the Z row, or the S row with its U and I rows, to the record dataset.
  bool WriteBlockZ(TClientDataSet& rec, const TOssidAccSetParams& head);
  bool WriteBlockS(TClientDataSet& rec, const TOssidAccSetParams& head);
  // The values read serve another row as a new read would: a patient id
  // made for the row is made anew.
  void RenewGeneratedIds();
  const QString& LastError() const { return FLastError; }

  // The lookups the rows of a format may ask for, read at once before the
  // first row (kept in step with the reads; one left out is read when a row
  // asks, so a miss costs time, not a value).
  static TRecOMSLookups::TLookupSet Lookups(int fmt);

  // The values read by column, for the writers and the tests.
  const TRecValues& Values() const { return FV; }
  const std::vector<RecOMS::TUsl>& Services() const { return FUsl; }

private:
  void ReadRow(TClientDataSet& ds, const TOssidAccSetParams& head);
  void ReadCourse(TClientDataSet& ds, const TOssidAccSetParams& head);
  void ReadPatient(TClientDataSet& ds);
  void ReadPolicy(TClientDataSet& ds, const TOssidAccSetParams& head);
  void ReadServices(TClientDataSet& ds);
  // The services of a case: the closing one priced, the open ones after it.
  void ReadCaseServices(TClientDataSet& ds);
  // The single visit service of the row and its sub-services.
  void ReadVisitServices(TClientDataSet& ds);
  // A visit service's own values (case and single visit).
  RecOMS::TUsl VisitService(TClientDataSet& ds, const TRecOMSLookups::TVisitUsl& v);
  RecOMS::TUsl CourseService(TClientDataSet& ds);
  void AddStaff(RecOMS::TUsl& u, int mdprssetId);
  void Put(TClientDataSet& rec, TRecCol c, const QVariant& v) { OutRow::Put(FCols->Of(rec, c), v); }
  void PutPatient(TClientDataSet& rec);
  void PutService(TClientDataSet& rec, const RecOMS::TUsl& u, int nmb);
  void PutCovid(TClientDataSet& rec, const TRecOMSLookups::TCovid& c);
  void PutReferral(TClientDataSet& rec, const TRecOMSLookups::TDir& d);
  // The O rows of the oncology services with their L and J rows.
  void PutOncology(TClientDataSet& rec);

  TDtMdObj* FObj;
  TRecOMSLookups& FLk;
  QString FLastError;
  TRecFields FOwnCols;
  TRecFields* FCols;
  TRecValues FV;
  int FPrsCd = -1, FUslGrp = -1, FFmt = -1;
  QString FCodeMo;
  QDate FBeg, FEnd, FBirth;
  QVariant FKdZ;
  bool FTele = false, FByWork = false, FVbr = false, FGenPatientId = false;
  double FUetCf = 0, FUetQty = 0, FSumM = 0, FEdCol = 0;
  std::vector<RecOMS::TUsl> FUsl;
  std::vector<TRecOMSLookups::TCovid> FCovid;
  std::vector<TRecOMSLookups::TDir> FDir;
  TRecOMSLookups::TPerson FCompanion;
  std::optional<RecOMS::TPrsSlOnc> FOnc;
};
