#pragma once
// The fixed rules of the substitutions, kept as named data so that they
// stay visible and testable, and the pure helpers that apply them.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// One pass of the service replacement of dispensarisation cases: the
// external code replaced, and the new codes by age and sex. Up to LowMax
// years at the case's creation the "low" codes; from HighMin years the
// "high" codes; an age between the two is taken again on 31 December of
// the creation year, and only from HighMin years then does it get the high
// codes (else no new code).
struct TReplUslCdPass {
  const char* SrcCd;
  int LowMax;
  int HighMin;
  const char* MaleLow;
  const char* OtherLow;
  const char* MaleHigh;
  const char* OtherHigh;
};
inline constexpr TReplUslCdPass cReplUslCdPasses[2] = {
    {"1.1.3.035", 36, 39, "1.1.3.055", "1.1.3.057", "1.1.3.056", "1.1.3.058"},
    {"1.1.3.036", 42, 45, "1.1.3.059", "1.1.3.061", "1.1.3.060", "1.1.3.062"},
};

// The service group of the dentistry operations of specialities.
inline constexpr int cStomUslGrpId = 3;
// The place code every case gets from the place-of-visit substitution.
inline constexpr int cPlcVisCdCase = 1;
// The interruption reason given to courses without one, and its coefficient.
inline constexpr int cRsIntrCsCdDefault = 0;
inline constexpr double cRsIntrCsCfDefault = 1.00;

// The new external code of a case of the pass, or empty when it keeps its
// service. Sex "М" is male; any other value takes the other codes.
QString ReplUslCdExtFor(const TReplUslCdPass& pass, int ageAtCreation, int ageOnDec31, const QString& sex);

// A department of the institution with what the department substitution
// asks of it: whether it has a branch code, and the care profiles it lists.
struct TPodrPrf {
  int PodrId = 0;
  bool HasOtdCd = false;
  QSet<int> PrfMdIds;
};
// The candidate departments for a care profile (Null: none), in the order
// given: those that list the profile, with a branch code (courses) or
// without one (visits).
QList<int> PodrCandidatesForPrf(const std::vector<TPodrPrf>& podrs, const QVariant& prfMdId, bool withBranchCode);

// What the department substitution does with a row.
enum class TPodrChoice { NotFound, Set, Same, Ambiguous, AmbiguousKept };
// The choice among the candidates for a row whose department is current
// (Null: none); newPodrId receives the department of Set.
TPodrChoice ChoosePodr(const QList<int>& candidates, const QVariant& current, int& newPodrId);

// ---- patient record corrections ------------------------------------------

// A treatment case that records a profession: patient, profession and the
// day of its creation.
struct TScStWorkItem {
  int PrsCd = 0;
  int PrfsId = 0;
  QDate Dt;
  bool operator==(const TScStWorkItem&) const = default;
};
// The items of the profession correction: one per patient and day, the
// first one read.
std::vector<TScStWorkItem> ScStWorkItems(const std::vector<TScStWorkItem>& rows);

// What the profession correction does with one item.
enum class TScStWorkAct {
  Skip,        // more than one social-status period valid on the day
  Add,         // no valid period: a new one
  SetPrfs,     // the valid period has no profession: it gets the item's
  Same,        // the valid period has the item's profession
  SetPrfsDay,  // another profession, begun on the item's day: replaced
  AddAndEnd    // another profession, begun earlier: a new period, the old one ended
};
// The branch for an item given the periods valid on its day (their count,
// and the profession (Null: none) and begin of the only one).
TScStWorkAct ScStWorkAction(int validCount, const QVariant& validPrfsId, const QDate& validBeg, int itemPrfsId,
                            const QDate& itemDt);

// A SNILS in the layout "123-456-789 01": its digits padded on the left to
// eleven; a value without digits or with more than eleven is left alone
// (nullopt).
std::optional<QString> SnilsFormatted(const QString& value);

// A district link of a patient.
struct TPrsUchLink {
  int PrsUchId = 0;
  QDate DtBeg;  // null: before every dated one
};
// The current link: the latest begin date, of two on that date the greater
// id; 0 without links.
int PrsUchCurrentLink(const std::vector<TPrsUchLink>& links);

// The residence address columns of PERSON and their registration
// counterparts, copied into an empty residence address.
struct TAddrColPair {
  const char* Plc;
  const char* Reg;
};
inline constexpr TAddrColPair cAddrPlcFromRegCols[] = {
    {"ADDR_ID_PLC", "ADDR_ID_REG"},           {"STRT_ID_PLC", "STRT_ID_REG"},
    {"PRS_ADDR_PLC", "PRS_ADDR_REG"},         {"PRS_HS_NMB_PLC", "PRS_HS_NMB_REG"},
    {"PRS_CRPS_NMB_PLC", "PRS_CRPS_NMB_REG"}, {"PRS_STRN_NMB_PLC", "PRS_STRN_NMB_REG"},
    {"PRS_HS_LIT_PLC", "PRS_HS_LIT_REG"},     {"PRS_CRPS_LIT_PLC", "PRS_CRPS_LIT_REG"},
    {"PRS_STRN_LIT_PLC", "PRS_STRN_LIT_REG"}, {"PRS_HS_KEY_PLC", "PRS_HS_KEY_REG"},
    {"PRS_KV_PLC", "PRS_KV_REG"},
};

// ---- contracts and the change log ------------------------------------------

// The day of an additional realisation: the contract's begin day in the
// chosen month and year, the month's last day when the month is shorter.
QDate CntrctRealizDate(const QDate& chosen, const QDate& cntrctBeg);

// The first and last days of a year of the change log (its whole last day
// counts, SqlDayPeriodCond).
std::pair<QDate, QDate> LogChangeYearBounds(int year);

// ---- the dispensarisation exports ------------------------------------------

// The federal service codes of the examination cases.
inline const QStringList cDspFirstStageCodes = {QStringLiteral("1.1.3.142"), QStringLiteral("1.1.3.143"),
                                                QStringLiteral("1.1.3.144"), QStringLiteral("1.1.3.145"),
                                                QStringLiteral("1.1.3.146"), QStringLiteral("1.1.3.147")};
inline const QStringList cDspSecondStageCodes = {QStringLiteral("1.1.3.105"), QStringLiteral("1.1.3.111")};
// The preventive examination of the due list, and of the completed list.
inline const QStringList cPrevExamCodes = {QStringLiteral("1.1.3.153"), QStringLiteral("1.1.3.154")};
inline const QString cPrevExamDoneCode = QStringLiteral("1.1.3.065");
// Any completed examination: the due list's "passed" test.
inline const QStringList cDspPassedCodes = {
    QStringLiteral("1.1.3.065"), QStringLiteral("1.1.3.105"), QStringLiteral("1.1.3.111"), QStringLiteral("1.1.3.114"),
    QStringLiteral("1.1.3.115"), QStringLiteral("1.1.3.116"), QStringLiteral("1.1.3.117"), QStringLiteral("1.1.3.118"),
    QStringLiteral("1.1.3.119"), QStringLiteral("1.1.3.120"), QStringLiteral("1.1.3.121"), QStringLiteral("1.1.3.122"),
    QStringLiteral("1.1.3.123"), QStringLiteral("1.1.3.124"), QStringLiteral("1.1.3.125"), QStringLiteral("1.1.3.126"),
    QStringLiteral("1.1.3.127"), QStringLiteral("1.1.3.142"), QStringLiteral("1.1.3.143"), QStringLiteral("1.1.3.144"),
    QStringLiteral("1.1.3.145"), QStringLiteral("1.1.3.146"), QStringLiteral("1.1.3.147"), QStringLiteral("1.1.3.153"),
    QStringLiteral("1.1.3.154")};
// The in-depth dispensarisation and the diagnoses that lead to it.
inline const QString cDeepDspUslCdExt = QStringLiteral("1.1.3.185");
inline const QStringList cCovidDgnsCodes = {QStringLiteral("U071"), QStringLiteral("U099")};
// The ages of the dispensarisation (18 to 39 every third year, then every
// year to 99) and of the preventive examination (the others from 19 to 38).
inline const QList<int> cDspAges = {18, 21, 24, 27, 30, 33, 36, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48,
                                     49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65,
                                     66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82,
                                     83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99};
inline const QList<int> cPrevExamAges = {19, 20, 22, 23, 25, 26, 28, 29, 31, 32, 34, 35, 37, 38};
// A preventive examination is due again this many days after the last one.
inline constexpr int cPrevExamRepeatDays = 730;

// The codes as the items of an SQL IN list: 'a', 'b'.
QString DspSqlCodes(const QStringList& codes);
// The birth day and month in a year; 29 February gives 28 February in a
// year that is not a leap year. Invalid for an invalid birth date.
QDate DspBirthday(const QDate& birth, int year);

// ---- the attached-population exports ----------------------------------------

// The policy-type letters by PLCYTP_ID 1 to 5; other types have none.
inline const QStringList cPlcyTpLetters = {QStringLiteral("С"), QStringLiteral("В"), QStringLiteral("П"),
                                           QStringLiteral("Э"), QStringLiteral("К")};
// The letter of a policy type (empty for a type without one).
QString PlcyTpLetter(const QVariant& plcyTpId);

// What the attachment rule gives: the kind letter ("Р" or "И"), the method
// (1 or 2) and the attachment date.
struct TPrsLinkAttach {
  QString Kind;
  int Method = 2;
  QDate Date;
};
// The attachment rule of the XML (csvForm false) and CSV forms from the
// application date s, the district attachment start p and the date the
// district's doctor took over d (each may be invalid: never in the period)
// and the period; earlier(date) tells whether the patient has a district
// attachment that started before date; today is the default date.
TPrsLinkAttach PrsLinkAttachRule(const QDate& s, const QDate& p, const QDate& d, const QDate& dtBeg,
                                 const QDate& dtEnd, const std::function<bool(const QDate&)>& earlier, bool csvForm,
                                 const QDate& today);
