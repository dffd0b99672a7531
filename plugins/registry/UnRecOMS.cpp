/*
 * Turns one row of the output dataset into the registry records of a case: a Z row, an S row and
 * the D, U, I, N, O, L and J rows that go with it. TRecOMS::Read gathers column values in FV and
 * services in FUsl from the row and from TRecOMSLookups; WriteBlockZ and WriteBlockS then put them
 * into the record dataset, so a successful Read comes first. The lookups are shared between rows:
 * a statement covers the keys of all the accounts, runs on the first request or ahead of time
 * through Prefetch, and fills hashes that answer later requests. A failure in reading or writing a
 * record comes back as false with a text in FLastError, while lookups marked as informing show
 * theirs and leave their values empty.
 */
#include "UnRecOMS.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMOssidRslt.h"
#include "DTools2Date.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidLookupSql.h"
#include "ParallelReads.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QRegularExpression>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <type_traits>

namespace OutRow {
QVariant Val(TClientDataSet& ds, const char* name) { return FieldOf(ds, name)->AsVariant(); }
QString Txt(TClientDataSet& ds, const char* name) { return FieldOf(ds, name)->AsString(); }
int IntOf(TClientDataSet& ds, const char* name, int def) { return int(VarToIntDef(Val(ds, name), def)); }
double Num(TClientDataSet& ds, const char* name) { return FieldOf(ds, name)->AsFloat(); }
QDate DateOf(TClientDataSet& ds, const char* name) { return FieldOf(ds, name)->AsDate(); }
namespace {
// The cache is kept per thread because it holds field pointers of the dataset last used; threads
// that read different datasets at the same time would otherwise overwrite each other's places.
TField* OutField(TClientDataSet& ds, TOutCol c) {
  thread_local TFieldPlaces<cOutColCount> places;
  return places.Of(ds, c.I, cOutColNames[c.I]);
}
}  // namespace
QVariant Val(TClientDataSet& ds, TOutCol c) { return OutField(ds, c)->AsVariant(); }
QString Txt(TClientDataSet& ds, TOutCol c) { return OutField(ds, c)->AsString(); }
int IntOf(TClientDataSet& ds, TOutCol c, int def) { return int(VarToIntDef(Val(ds, c), def)); }
double Num(TClientDataSet& ds, TOutCol c) { return OutField(ds, c)->AsFloat(); }
QDate DateOf(TClientDataSet& ds, TOutCol c) { return OutField(ds, c)->AsDate(); }
bool Given(const QVariant& v) { return !VarIsClear(v); }
// An empty text becomes an empty variant, which Put skips, so the column stays unset instead of
// receiving an empty string.
QVariant TextOrNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
double Round2(double v) { return RoundHalfAway(v, 2); }
// A text goes in whole, longer than its field or not: the run's text check
// lists (DBF) or refuses (XML) what the format cannot hold, before any file.
void Put(TField* f, const QVariant& v) {
  // Skipping a clear value leaves the column as it was. Put can therefore be called twice for one
  // column, the second value winning only when there is one, but it cannot blank a column already
  // filled.
  if (VarIsClear(v)) return;
  f->SetAsVariant(v);
}
}  // namespace OutRow

using namespace OutRow;

void TRecValues::clear() {
  for (QVariant& v : F)
    if (v.isValid()) v.clear();
}

// For callers that hold a column name only at run time. The names are searched in order, and an
// unknown name gives the same empty value as a column never set, without an error.
QVariant TRecValues::value(const char* name) const {
  for (int i = 0; i < cRecColCount; ++i)
    if (qstrcmp(cRecColNames[i], name) == 0) return F[size_t(i)];
  return QVariant();
}

// Resolves a field by name once and answers from the array afterwards. Both the dataset's address
// and its field layout have to match the remembered ones, otherwise all places are forgotten;
// without the layout test, fields replaced within the same dataset would be reached through stale
// pointers.
template <int N>
TField* TFieldPlaces<N>::Of(TClientDataSet& ds, int place, const char* name) {
  if (FDs != &ds || FLayout != ds.FieldLayout()) {
    FField.fill(nullptr);
    FDs = &ds;
    FLayout = ds.FieldLayout();
  }
  // A reference into the array, so the field found is remembered for its place. The name is read
  // only on the first call for a place, hence one place must go with one name throughout.
  TField*& f = FField[size_t(place)];
  if (!f) f = ds.FieldByName(QLatin1String(name));
  return f;
}
// The template's body stands in this source, so a cache of another size needs its own line here to
// link.
template class TFieldPlaces<cRecColCount>;
template class TFieldPlaces<cOutColCount>;

namespace {
// The bar keeps the two numbers apart: 1 and 23 give 1|23, while 12 and 3 give 12|3.
QString Pair(int a, int b) { return QStringLiteral("%1|%2").arg(a).arg(b); }

// The patient columns repeated on the Z, S, D, U and I rows.
constexpr TRecCol cPatientCols[] = {Col("FAM"),     Col("IM"),     Col("OT"),    Col("W"),      Col("DR"),
                                    Col("DOST"),    Col("FAM_P"),  Col("IM_P"),  Col("OT_P"),   Col("W_P"),
                                    Col("DR_P"),    Col("DOST_P"), Col("MR"),    Col("DOCTYPE"), Col("DOCSER"),
                                    Col("DOCNUM"),  Col("DOCDATE"), Col("DOCORG"), Col("SNILS"), Col("CN"),
                                    Col("ID_PAC"),  Col("ADRES")};
}  // namespace

// Members are numbered from 1 in list order, so the order in which AddStaff adds them shows in the
// text. Codes 39 and 206 give 1/39/ and 2/206/, each followed by the member's identifier.
QString RecOMS::TUsl::StaffText() const {
  QStringList items;
  for (size_t i = 0; i < Staff.size(); ++i)
    items << QStringLiteral("%1/%2/%3").arg(i + 1).arg(Staff[i].Prvs).arg(Staff[i].Id);
  return items.join(QStringLiteral(", "));
}

// Gives the same state to all the diagnoses of the list.
QString Ds2N(const std::vector<std::pair<QString, QVariant>>& diagnoses, int dn) {
  return Ds2N(diagnoses, [dn](const QString&) { return dn; });
}

// Each diagnosis is written as code, character mark and state. I10 with character 1 and state 1
// gives I10/1/1; with character 3 or none it gives I10//1. Any other character from 0 up is marked
// as 1, and a state other than 1 or 2 is written as 3. Only codes longer than three signs go
// through DgnsCdDotted.
QString Ds2N(const std::vector<std::pair<QString, QVariant>>& diagnoses, const std::function<int(const QString&)>& dnOf) {
  QStringList items;
  for (const auto& [code, dsch] : diagnoses) {
    const int dn = dnOf(code);
    const int ch = int(VarToIntDef(dsch, -1));
    items << QStringLiteral("%1%2%3")
                 .arg(code.size() > 3 ? DgnsCdDotted(code) : code, ch < 0 || ch == 3 ? QStringLiteral("//") : QStringLiteral("/1/"))
                 .arg(dn == 1 || dn == 2 ? dn : 3);
  }
  return items.join(QStringLiteral(", "));
}

// The doctor's code is padded with zeros on the left to eight signs, 123 becoming 00000123; a
// longer code is kept whole.
QString DoctorIdent(const QString& lpuCd, const QString& doctCd) {
  return lpuCd + QLatin1Char(' ') + doctCd.rightJustified(8, QLatin1Char('0'));
}

// An age of 18 or more gives 0 whatever the profile. Below that the profile decides: at age 10,
// profile 68 gives 1 and profile 97 gives 0, a negative profile stands for an unknown one and
// gives 1, and 83 counts only when withProfile83 is set.
int ChildFlag(const QDate& birth, const QDate& at, int profil, bool withProfile83) {
  // No age (no birth date, or one after the date) is taken for a child's, as before.
  const std::optional<int> age = FullYears(TBirthDate(birth), at);
  if (age && *age >= 18) return 0;
  static const QList<int> children{17, 18, 19, 20, 21, 55, 68, 86};
  return profil < 0 || children.contains(profil) || (withProfile83 && profil == 83) ? 1 : 0;
}

// ------------------------------------------------------------ lookups

namespace {
// The list of a key, empty when it has none, read in place (value() copies it).
template <typename M, typename K>
const typename M::mapped_type& ListOf(const M& map, const K& key) {
  // One shared empty list for each map type lets the function return a reference for a missing key
  // too. The reference into the map holds only until the map changes, so callers ask after the
  // lookup's read is over.
  static const typename M::mapped_type none;
  const auto it = map.constFind(key);
  return it == map.cend() ? none : *it;
}
}  // namespace

TRecOMSLookups::TRecOMSLookups(const TDtMdOssidRslt* module) : FModule(module) {}
TRecOMSLookups::~TRecOMSLookups() = default;

// Runs a lookup's statement once and hands each of its rows to row. There are three ways through:
// the read is done already, Prefetch is starting reads ahead, or this is the first request and the
// read runs here under the lock. The statement may be a text or a callable; a callable is invoked
// only when the statement is about to run, so the key selects are not built again for later rows.
template <typename S, typename F>
void TRecOMSLookups::Read(TOnce& once, const S& sql, F row, bool inform) {
  // The acquire pairs with the release stores below: a thread that sees Ready also sees the filled
  // containers and needs no lock. A stored failure is thrown again to each row that asks, so that
  // row fails instead of being written with values missing.
  if (once.Ready.load(std::memory_order_acquire)) {
    if (once.Failure) std::rethrow_exception(once.Failure);
    return;
  }
  if (FPrefetch) {
    // A lookup of two reads passes the first, started already, and stops at
    // the second: nothing after a read may run while its rows come in. The
    // rows are in when Prefetch returns, before any row asks.
    if (once.Begun) return;
    QString text;
    if constexpr (std::is_invocable_v<S>) text = sql();
    else text = sql;
    // Set after the text has been made: if making it throws, both flags stay down and the first
    // row that asks tries again. Ready goes up before any row has arrived, which is in order only
    // because Prefetch waits for the reads before it returns.
    once.Begun = true;
    once.Ready.store(true, std::memory_order_relaxed);
    TParallelReads::TFailed failed;
    // Each informing read gets a slot of its own to write to, so reads failing at the same time do
    // not meet. The slot's address is used while later reads append more slots, so FInformFailures
    // has to be a container whose elements stay in place as it grows.
    if (inform) failed = [slot = &FInformFailures.emplace_back()](std::exception_ptr e) { *slot = e; };
    // The account rows are bound only to statements with parameters; a read of a whole table, such
    // as DSSMLR, has none.
    FPrefetch->Start(text, [m = FModule](TIBSQL& q) { if (q.ParamCount() > 0) m->BindAccountRows(q); }, row,
                     std::move(failed));
    // Leaves the lookup method before it searches containers that are still being filled. Prefetch
    // catches this type and goes on to the next lookup.
    throw TStarted();
  }
  // The first row that asks reads it; rows of other threads asking then
  // wait, and a lookup read within another's read passes.
  std::lock_guard<std::recursive_mutex> lock(FReadLock);
  // Asked again under the lock, since another thread may have finished the read while this one
  // waited. The lock is recursive, so the same thread can come back here from within a read
  // without blocking itself.
  if (once.Begun) {
    if (once.Failure) std::rethrow_exception(once.Failure);
    return;
  }
  // Set before the statement runs: a nested request then passes, and a read that fails is not
  // repeated for each following row.
  once.Begun = true;
  try {
    if constexpr (std::is_invocable_v<S>) FModule->ForEachRow(sql(), row);
    else FModule->ForEachRow(sql, row);
  } catch (const std::exception& e) {
    // For a lookup the row cannot do without, the failure is stored and Ready set all the same.
    // Later rows take the quick path and get the same exception, without another run of the
    // statement.
    if (!inform) {
      once.Failure = std::current_exception();
      once.Ready.store(true, std::memory_order_release);
      throw;
    }
    // A lookup that only informs: its failure is shown once for the run
    // and its values stay empty.
    if (FDeferInform) FInformFailures.push_back(std::current_exception());
    else AppHandleException(nullptr, e);
  }
  // The release store comes last, after the containers are filled; moved up, it would let other
  // threads read them half done.
  once.Ready.store(true, std::memory_order_release);
}

// For the time several threads read rows, failures of the informing lookups are collected instead
// of being shown on the thread that met them.
TRecOMSLookups::TSharedUse::TSharedUse(TRecOMSLookups& lookups) : FLookups(lookups) {
  std::lock_guard<std::recursive_mutex> lock(FLookups.FReadLock);
  FLookups.FDeferInform = true;
}

// Shows the collected failures on the thread where the scope ends, so the object has to outlive
// the threads that use the lookups.
TRecOMSLookups::TSharedUse::~TSharedUse() {
  std::lock_guard<std::recursive_mutex> lock(FLookups.FReadLock);
  FLookups.FDeferInform = false;
  FLookups.ShowInformFailures();
}

void TRecOMSLookups::ShowInformFailures() {
  for (std::exception_ptr& failure : FInformFailures) {
    // Prefetch reserves a slot for each informing read it starts, and the slot stays null when the
    // read went well.
    if (!failure) continue;
    try {
      // Throwing it again is the way to get from the stored pointer to the std::exception the
      // handler takes.
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      AppHandleException(nullptr, e);
    }
  }
  FInformFailures.clear();
}

TRecOMSLookups::TLookupSet TRecOMSLookups::Of(std::initializer_list<TLookup> ids) {
  TLookupSet set;
  for (const TLookup id : ids) set.set(id);
  return set;
}

// Calls the needed lookup methods with placeholder arguments while FPrefetch is set. Read then
// starts the statement on the parallel reads and throws TStarted, so the method ends before it
// searches for the -1. A lookup missing from the table or from needs still works: the first row
// that asks reads it.
void TRecOMSLookups::Prefetch(TParallelReads& reads, const TLookupSet& needs) {
  // Each of these reads one lookup whose rows go into containers of its
  // own and take nothing but the row and what its statement keeps. The
  // representatives' children are left to the rows that ask: their
  // statement reads every row of the header, and few rows ask.
  const QDate none;
  const std::pair<TLookup, std::function<void()>> lookups[] = {
      {lkAttachment, [&] { Attachment(-1, none, QString()); }},
      {lkCourseRows, [&] { CourseRows(-1); }},
      {lkClosedCourseResult, [&] { ClosedCourseResult(-1, -1); }},
      {lkSpecialCode, [&] { SpecialCode("SPCOCCUR_PODUSH", none); }},
      {lkEndsCancerSuspicion, [&] { EndsCancerSuspicion(-1, -1, -1); }},
      {lkCourseOpers, [&] { CourseOpers(-1); }},
      {lkStaff, [&] { Staff(-1); }},
      {lkCourseStaffSet, [&] { CourseStaffSet(-1); }},
      {lkCaseVisits, [&] { TRecOMSLookups::CaseVisits(-1); }},
      {lkVisitService, [&] { TRecOMSLookups::VisitService(-1); }},
      {lkVisitWeight, [&] { VisitWeight(-1); }},
      {lkCaseReferrals, [&] { TRecOMSLookups::CaseReferrals(-1); }},
      {lkCourseCompanion, [&] { CourseCompanion(-1); }},
      {lkCaseOf, [&] { TRecOMSLookups::CaseOf(-1); }},
      {lkCaseSideDiagnoses, [&] { CaseSideDiagnoses(-1); }},
      {lkImplants, [&] { Implants(-1); }},
      {lkEmploymentKind, [&] { EmploymentKind(-1, none); }},
      {lkMseReferral, [&] { MseReferral(-1, none, none); }},
      {lkDisability, [&] { Disability(-1, none, none); }},
      {lkTherapyScheme, [&] { TherapyScheme(-1); }},
      {lkCourseFirstDiagnosis, [&] { CourseFirstDiagnosis(-1); }},
      {lkBirthWeightNorm, [&] { BirthWeightNorm(); }},
      {lkLowWeightChildren, [&] { LowWeightChildren(-1, none, none); }},
      {lkDifficultyCoefficients, [&] { DifficultyCoefficients(-1); }},
      {lkCaseMainCharacter, [&] { CaseMainCharacter(-1); }},
      {lkSubServices, [&] { TRecOMSLookups::SubServices(-1); }},
      {lkCovidOfVisit, [&] { TRecOMSLookups::CovidOfVisit(-1); }},
      {lkCovidOfCase, [&] { TRecOMSLookups::CovidOfCase(-1); }},
      {lkCovidOfCourse, [&] { CovidOfCourse(-1); }},
      // Its similar diagnoses, then the dispensary records.
      {lkDispensaryState, [&] { TRecOMSLookups::DispensaryState(-1, QString(), none, none); }},
      {lkDispensaryState, [&] { TRecOMSLookups::DispensaryState(-1, QString(), none, none); }},
  };
  // From here to its reset, Read takes the starting branch; rows must not use the lookups in
  // between.
  FPrefetch = &reads;
  for (const auto& [id, lookup] : lookups) {
    if (!needs.test(id)) continue;
    try {
      lookup();
    } catch (const TStarted&) {
    } catch (const std::exception&) {
      // A statement that cannot be made is left to the row that asks.
    }
  }
  FPrefetch = nullptr;
  // The wait has to come before the return: the started reads are marked ready already, and a row
  // asking earlier would find containers that are still being filled.
  reads.Wait();
  ShowInformFailures();
}

// Gives the code of the attachment valid on the date, the one with the latest start if several
// are; else the active institution when a PERSUCH record is valid; else an empty text. One
// statement brings both kinds, and its fifth column, 0 or 1, sorts the rows into the two maps.
QString TRecOMSLookups::Attachment(int prsCd, const QDate& date, const QString& activeLpu) {
  Read(FAttachRead,
       [&] {
         return QStringLiteral("SELECT L.PRS_ID, L.PRSLPU_DT_BEG, L.PRSLPU_DT_END, P.LPU_CD, 0 FROM %1 "
                               "INNER JOIN PERSLPU L ON (L.PRS_ID = K.PRS_CD) INNER JOIN LPU P ON (P.LPU_ID = L.LPU_ID) "
                               "UNION ALL SELECT U.PRS_CD, U.PRSUCH_DT_BEG, U.PRSUCH_DT_END, NULL, 1 FROM %1 "
                               "INNER JOIN PERSUCH U ON (U.PRS_CD = K.PRS_CD)")
             .arg(FModule->AccountKeys(QStringLiteral("PRS_CD")));
       },
       [this](TIBSQL& q) {
         (q.Fields(4).AsInteger() ? FUch : FAttach)[q.Fields(0).AsInteger()].push_back(
             {q.Fields(1).AsDate(), q.Fields(2).AsDate(), q.Fields(3).AsString()});
       });
  // Both bounds belong to the period. A missing end leaves it open, while a missing start refuses
  // the record.
  auto valid = [&](const TDated& d) {
    return d.Beg.isValid() && d.Beg <= date && (!d.End.isValid() || date <= d.End);
  };
  // Only a later start replaces the candidate: of two open attachments, one begun two years ago
  // and one begun last year, the second is taken, and with equal starts the first one read stays.
  const TDated* best = nullptr;
  for (const TDated& d : ListOf(FAttach, prsCd))
    if (valid(d) && (!best || d.Beg > best->Beg)) best = &d;
  if (best) return best->Cd;
  const auto uch = FUch.constFind(prsCd);
  if (uch != FUch.constEnd())
    for (const TDated& d : *uch)
      if (valid(d)) return activeLpu;
  return QString();
}

// Collects the registry rows of a course together with those of the courses that name it in
// PRSCS_ID_PAR, all under the parent's key. ReadCourse takes its span of dates, its visit days and
// the transfer flag from this list.
const std::vector<TRecOMSLookups::TCourseRow>& TRecOMSLookups::CourseRows(int prscsCd) {
  Read(FCourseRead,
       [&] {
         // With each row whether its course is a transfer (input kind 4) of a
         // service paid by method 33.
         return QStringLiteral("SELECT K.PRSCS_CD, R.DT_BEG, R.DT_END, R.VIS_DT, "
                               "IIF((C.PRSCSINPTP_ID = 4) AND (U.PYMETH_ID = 33), 1, 0) FROM %1 "
                               "INNER JOIN REESTR R ON (R.PRSCS_CD = K.PRSCS_CD) "
                               "LEFT OUTER JOIN PERSCURS C ON (C.PRSCS_CD = R.PRSCS_CD) "
                               "LEFT OUTER JOIN USL U ON (U.USL_CD = C.USL_ID) "
                               "UNION ALL SELECT K.PRSCS_CD, R.DT_BEG, R.DT_END, R.VIS_DT, "
                               "IIF((C.PRSCSINPTP_ID = 4) AND (U.PYMETH_ID = 33), 1, 0) FROM %1 "
                               "INNER JOIN PERSCURS C ON (C.PRSCS_ID_PAR = K.PRSCS_CD) "
                               "INNER JOIN REESTR R ON (R.PRSCS_CD = C.PRSCS_CD) "
                               "LEFT OUTER JOIN USL U ON (U.USL_CD = C.USL_ID)")
             .arg(FModule->AccountKeys(QStringLiteral("PRSCS_CD")));
       },
       [this](TIBSQL& q) {
         FCourse[q.Fields(0).AsInteger()].push_back(
             {q.Fields(1).AsDate(), q.Fields(2).AsDate(), q.Fields(3).AsDate(), q.Fields(4).AsInteger() == 1});
       });
  return ListOf(FCourse, prscsCd);
}

// The result and outcome of a closed course, found by account and case number; ReadCourse passes
// the row's REC_NMB as the number. The first row read for a pair is kept and later ones are
// ignored, and a pair without a closed course gives two empty values.
std::pair<QVariant, QVariant> TRecOMSLookups::ClosedCourseResult(int ossidaccId, int caseId) {
  Read(FClosedRead,
       [&] {
         // Every registry row of the accounts, open ones too, read once.
         return QStringLiteral("SELECT R.OSSIDACC_ID, R.OSSID_CASE_ID, C.RSLTOBR_ID, C.ISHDZAB_ID FROM %1 "
                               "INNER JOIN REESTR R ON (R.OSSIDACC_ID = K.OSSIDACC_ID) "
                               "INNER JOIN PERSCURS C ON (C.PRSCS_CD = R.PRSCS_CD) WHERE C.PRSCS_CLOSED = 1")
             .arg(FModule->AccountKeys(QStringLiteral("OSSIDACC_ID")));
       },
       [this](TIBSQL& q) {
         const QString key = Pair(q.Fields(0).AsInteger(), q.Fields(1).AsInteger());
         if (!FClosed.contains(key)) FClosed.insert(key, {q.Fields(2).AsVariant(), q.Fields(3).AsVariant()});
       });
  return FClosed.value(Pair(ossidaccId, caseId));
}

// Counts the different patients with one representative under a header, leaving out rows in which
// the patient is his own representative. A pair that was not read gives 0, and so does a failed
// read, since this lookup only informs.
int TRecOMSLookups::ChildrenOf(int ossidhdId, int prsCdPar) {
  Read(FChildrenRead,
       [&] {
         return QStringLiteral("SELECT R.OSSIDHD_ID, R.PRS_CD_PAR, COUNT(DISTINCT R.PRS_CD) FROM %1 "
                               "INNER JOIN REESTR R ON (R.OSSIDHD_ID = K.OSSIDHD_ID) WHERE R.PRS_CD <> R.PRS_CD_PAR "
                               "GROUP BY R.OSSIDHD_ID, R.PRS_CD_PAR")
             .arg(FModule->AccountKeys(QStringLiteral("OSSIDHD_ID")));
       },
       [this](TIBSQL& q) { FChildren.insert(Pair(q.Fields(0).AsInteger(), q.Fields(1).AsInteger()), q.Fields(2).AsInteger()); },
       true);
  return FChildren.value(Pair(ossidhdId, prsCdPar));
}

// The name SPCOCCUR_PODUSH selects that flag, and any other name selects SPCOCCUR_ONCSUSP_END. The
// first record by SPCOCCUR_ID with the flag at 1 and a period holding the date gives the code. A
// missing start counts as open here, unlike in Attachment.
QString TRecOMSLookups::SpecialCode(const char* flagColumn, const QDate& date) {
  Read(FSpcRead,
       QStringLiteral("SELECT SPCOCCUR_CD, SPCOCCUR_DT_BEG, SPCOCCUR_DT_END, SPCOCCUR_PODUSH, SPCOCCUR_ONCSUSP_END "
                      "FROM SPCOCCURENCE ORDER BY SPCOCCUR_ID"),
       [this](TIBSQL& q) {
         FSpc.push_back({q.Fields(1).AsDate(), q.Fields(2).AsDate(), q.Fields(0).AsString().trimmed(),
                         q.Fields(3).AsInteger(), q.Fields(4).AsInteger()});
       },
       true);
  const bool podush = qstrcmp(flagColumn, "SPCOCCUR_PODUSH") == 0;
  for (const TSpc& s : FSpc)
    if ((podush ? s.Podush : s.OncEnd) == 1 && (!s.Beg.isValid() || s.Beg <= date) && (!s.End.isValid() || date <= s.End))
      return s.Cd;
  return QString();
}

bool TRecOMSLookups::EndsCancerSuspicion(int visuslId, int prsslId, int prscsCd) {
  // The records naming one visit service, case or course of the rows as
  // the end of a suspicion, the other two ids empty.
  Read(FSuspRead,
       [&] {
         // The leading 1, 2 or 3 tells the visit services, cases and courses apart; less one, it
         // is the index of the set in FSusp that takes the id.
         return QStringLiteral("SELECT 1, O.VISUSL_ONCSUSP_END_ID FROM %1 INNER JOIN PERSSLONC O ON "
                               "(O.VISUSL_ONCSUSP_END_ID = K.VISUSL_ID) WHERE (O.PRSSL_ONCSUSP_END_ID IS NULL) AND "
                               "(O.PRSCS_ONCSUSP_END_ID IS NULL) "
                               "UNION ALL SELECT 2, O.PRSSL_ONCSUSP_END_ID FROM %2 INNER JOIN PERSSLONC O ON "
                               "(O.PRSSL_ONCSUSP_END_ID = K.PRSSL_ID) WHERE (O.VISUSL_ONCSUSP_END_ID IS NULL) AND "
                               "(O.PRSCS_ONCSUSP_END_ID IS NULL) "
                               "UNION ALL SELECT 3, O.PRSCS_ONCSUSP_END_ID FROM %3 INNER JOIN PERSSLONC O ON "
                               "(O.PRSCS_ONCSUSP_END_ID = K.PRSCS_CD) WHERE (O.VISUSL_ONCSUSP_END_ID IS NULL) AND "
                               "(O.PRSSL_ONCSUSP_END_ID IS NULL)")
             .arg(FModule->AccountKeys(QStringLiteral("VISUSL_ID")), FModule->AccountKeys(QStringLiteral("PRSSL_ID")),
                  FModule->AccountKeys(QStringLiteral("PRSCS_CD")));
       },
       [this](TIBSQL& q) { FSusp[q.Fields(0).AsInteger() - 1].insert(q.Fields(1).AsInteger()); }, true);
  // The row's visit service decides when it has one, else its case, else its course.
  if (visuslId >= 0) return FSusp[0].contains(visuslId);
  // Reached only by a row without a visit service: when there is one, its answer stands, even if
  // the case or the course would say otherwise.
  if (prsslId >= 0) return FSusp[1].contains(prsslId);
  return prscsCd >= 0 && FSusp[2].contains(prscsCd);
}

// The operations of a course, those with the higher PRSCSOP_MAIN first and then by id. The order
// counts: ReadServices joins the first one to the course's own priced service and lists the rest
// without a price.
const std::vector<TRecOMSLookups::TOper>& TRecOMSLookups::CourseOpers(int prscsCd) {
  Read(FOpersRead,
       [&] {
         return QStringLiteral("SELECT O.PRSCS_ID, UUID_TO_CHAR(O.PRSCSOP_UUID), P.OPER_CD, O.PRSCSOP_DT_BEG, O.PRSCSOP_CNT, "
                               "O.MDPRSSET_ID, O.PRSCSOP_ID FROM %1 INNER JOIN PERSCURSOPER O ON (O.PRSCS_ID = K.PRSCS_CD) "
                               "LEFT OUTER JOIN OPERATION P ON (P.OPER_ID = O.OPER_ID) "
                               "ORDER BY O.PRSCS_ID, O.PRSCSOP_MAIN DESC, O.PRSCSOP_ID")
             .arg(FModule->AccountKeys(QStringLiteral("PRSCS_CD")));
       },
       [this](TIBSQL& q) {
         // A missing count is taken as one operation, and a missing staff set as -1, which
         // AddStaff skips.
         FOpers[q.Fields(0).AsInteger()].push_back({q.Fields(1).AsString(), q.Fields(2).AsString(), q.Fields(3).AsDate(),
                                                    q.Fields(4).IsNull() ? 1.0 : q.Fields(4).AsDouble(),
                                                    q.Fields(5).IsNull() ? -1 : q.Fields(5).AsInteger(),
                                                    q.Fields(6).AsInteger()});
       });
  return ListOf(FOpers, prscsCd);
}

// Reads the members of all staff sets, with no account keys in the statement. They come by V021
// code and then by doctor code, so the numbering in StaffText comes out the same from run to run.
const std::vector<std::pair<int, QString>>& TRecOMSLookups::Staff(int mdprssetId) {
  Read(FStaffRead,
       QStringLiteral("SELECT DISTINCT I.MDPRSSET_ID, M.MDSPC_CD_V021, D.DOCT_CD FROM MEDPERSSETITM I "
                      "INNER JOIN DOCTSPEC S ON (S.DOCTSPC_ID = I.DOCTSPC_ID) "
                      "INNER JOIN MEDSPEC M ON (M.MDSPC_ID = S.MDSPC_ID) INNER JOIN DOCT D ON (D.DOCT_ID = S.DOCT_ID) "
                      "ORDER BY I.MDPRSSET_ID, 2, 3"),
       [this](TIBSQL& q) { FStaff[q.Fields(0).AsInteger()].push_back({q.Fields(1).AsInteger(), q.Fields(2).AsString().trimmed()}); });
  return ListOf(FStaff, mdprssetId);
}

// Gives -1 both for a course without a staff set and for an unknown course; AddStaff takes either
// as nothing to add.
int TRecOMSLookups::CourseStaffSet(int prscsCd) {
  Read(FCourseStaffRead,
       [&] {
         return QStringLiteral("SELECT C.PRSCS_CD, C.MDPRSSET_ID FROM %1 INNER JOIN PERSCURS C ON (C.PRSCS_CD = K.PRSCS_CD)")
             .arg(FModule->AccountKeys(QStringLiteral("PRSCS_CD")));
       },
       [this](TIBSQL& q) { FCourseStaff.insert(q.Fields(0).AsInteger(), q.Fields(1).IsNull() ? -1 : q.Fields(1).AsInteger()); });
  return FCourseStaff.value(prscsCd, -1);
}

namespace {
// The columns of a visit service V of visit M (TVisitUsl in this order)
// and their joins.
const char* const cVisitUslCols =
    "V.VISUSL_ID, UUID_TO_CHAR(V.VISUSL_UUID), M.VIS_DT, V.PRSSL_CLOSED, V.VISUSL_QTY, V.VISUSL_CNT, O.OPER_CD, "
    "M.PRFMD_ID, M.MDPRSSET_ID, V.VISUSL_UET_CNT, V.VISUSL_UET_QTTY, V.VISUSL_TOOTH_NMB, V.VISUSL_BIOPSY, V.USL_CD, "
    "(SELECT FIRST 1 D.DSUN_CD FROM VISITDS D WHERE (D.VISUSL_ID = V.VISUSL_ID) AND (D.DSTP_CD = 1) ORDER BY D.VISDS_ID), "
    "M.VISMD_CD, (SELECT FIRST 1 G.MDSPC_CD_V021 FROM GET_MEDPERS_MAIN(M.MDPRSSET_ID) G), "
    "(SELECT FIRST 1 G.DOCT_CD FROM GET_MEDPERS_MAIN(M.MDPRSSET_ID) G), P.PODR_LIC_CD, UU.USL_CD_EXT";
const char* const cVisitUslJoins =
    "INNER JOIN VISITMED M ON (M.VISMD_CD = V.VISMD_CD) LEFT OUTER JOIN OPERATION O ON (O.OPER_ID = V.OPER_ID) "
    "LEFT OUTER JOIN PODR P ON (P.PODR_ID = M.PODR_ID) LEFT OUTER JOIN USL UU ON (UU.USL_CD = V.USL_CD)";

double OrOne(const TIBXSQLVAR& f) { return f.IsNull() ? 1.0 : f.AsDouble(); }
QVariant OrNull(const TIBXSQLVAR& f) { return f.IsNull() ? QVariant() : f.AsVariant(); }

// Reads the columns of cVisitUslCols by position, the first of them at from: CaseVisits puts its
// key in front and passes 1, VisitService passes 0. A column added in the middle of that list
// moves the numbers below it.
TRecOMSLookups::TVisitUsl VisitUslOf(TIBSQL& q, int from) {
  auto f = [&](int i) -> const TIBXSQLVAR& { return q.Fields(from + i); };
  TRecOMSLookups::TVisitUsl v;
  v.Id = f(0).AsInteger();
  v.Uuid = f(1).AsString();
  v.Vis = f(2).AsDate();
  v.Closed = f(3).AsInteger() == 1;
  // A missing factor counts as 1, so a quantity of 3 without a count gives 3, and 1.5 with a count
  // of 2 gives 3 as well.
  v.Qty = RoundHalfAway(OrOne(f(4)) * OrOne(f(5)), 2);
  v.OperCd = f(6).AsString().trimmed();
  v.Profil = f(7).IsNull() ? -1 : f(7).AsInteger();
  v.StaffSet = f(8).IsNull() ? -1 : f(8).AsInteger();
  // Unlike the quantity, a missing factor counts as 0 here: a service with only one of the two
  // values has no UET and is priced as one without it.
  v.Uet = RoundHalfAway((f(9).IsNull() ? 0.0 : f(9).AsDouble()) * (f(10).IsNull() ? 0.0 : f(10).AsDouble()), 2);
  v.Tooth = OrNull(f(11));
  v.Biopsy = OrNull(f(12));
  // Tells whether the record names a service at all; ReadVisitServices leaves a record without one
  // unpriced.
  v.HasUsl = !f(13).IsNull();
  v.Ds = f(14).AsString().trimmed();
  v.VisMd = f(15).IsNull() ? -1 : f(15).AsInteger();
  v.MainPrvs = OrNull(f(16));
  v.MainDoct = f(17).AsString().trimmed();
  v.PodrLic = OrNull(f(18));
  v.UslCdExt = f(19).AsString().trimmed();
  return v;
}

// A COVID drug record C with its scheme G, group R, drug P, unit Z and method T.
const char* const cCovidCols =
    "C.DRGCVD_ID, C.DRGCVD_DT_INJ, G.DGRSVRT_CD, G.SCH_CD, R.DRGGRP_CD, R.DRGGRP_MNN_REQ, P.MDPREP_CD, Z.SIZE_CD, "
    "C.DRGCVD_DOSE, T.MTHINJ_CD, C.DRGCVD_CNT_INJ";
const char* const cCovidJoins =
    "INNER JOIN DRUGGRPSCH G ON (G.DRGGRPSCH_ID = C.DRGGRPSCH_ID) LEFT OUTER JOIN DRUGGRP R ON (R.DRGGRP_ID = G.DRGGRP_ID) "
    "LEFT OUTER JOIN MEDPREP P ON (P.MDPREP_ID = C.MDPREP_ID) LEFT OUTER JOIN SIZEQTTY Z ON (Z.SIZE_ID = C.SIZE_ID) "
    "LEFT OUTER JOIN METHINJ T ON (T.MTHINJ_ID = C.MTHINJ_ID)";

// Appends the record at column from to the key's list once.
void AddCovid(QHash<int, std::vector<TRecOMSLookups::TCovid>>& map, QSet<int>& seen, int key, TIBSQL& q, int from) {
  auto f = [&](int i) -> const TIBXSQLVAR& { return q.Fields(from + i); };
  // A join through visit services can bring one drug record several times. The set spans the whole
  // statement, so a record goes to the key that brought it first and to no other.
  if (seen.contains(f(0).AsInteger())) return;
  seen.insert(f(0).AsInteger());
  TRecOMSLookups::TCovid c;
  c.DtInj = f(1).AsDate();
  // The three codes are joined by hyphens: 2, 1 and 3 give 2-1-3.
  c.SchCd = QStringLiteral("%1-%2-%3").arg(f(2).AsInteger()).arg(f(3).AsInteger()).arg(f(4).AsInteger());
  c.MnnReq = f(5).AsInteger() == 1;
  // The drug, unit, dose, method and count are taken only when the group asks for them; PutCovid
  // tests the same flag before writing them.
  if (c.MnnReq) {
    c.MdPrepCd = OrNull(f(6));
    c.SizeCd = f(7).IsNull() ? QVariant() : QVariant(f(7).AsString().trimmed());
    c.Dose = OrNull(f(8));
    c.MthInjCd = OrNull(f(9));
    c.CntInj = OrNull(f(10));
  }
  map[key].push_back(c);
}

// The key depends on the order of the two codes, which is why DispensaryState enters each pair
// both ways.
QString SmlrKey(const QString& a, const QString& b) { return a + QLatin1Char('|') + b; }
}  // namespace

// The services of a case marked VISUSL_IN_OSSID, by visit date and then by id. CaseServicesInOrder
// returns pointers into this list.
const std::vector<TRecOMSLookups::TVisitUsl>& TRecOMSLookups::CaseVisits(int prsslId) {
  Read(FCaseVisitsRead,
       [&] {
         return QStringLiteral("SELECT K.PRSSL_ID, %2 FROM %1 INNER JOIN VISITUSL V ON (V.PRSSL_ID = K.PRSSL_ID) %3 "
                               "WHERE V.VISUSL_IN_OSSID = 1 ORDER BY K.PRSSL_ID, M.VIS_DT, V.VISUSL_ID")
             .arg(FModule->AccountKeys(QStringLiteral("PRSSL_ID")), QLatin1String(cVisitUslCols), QLatin1String(cVisitUslJoins));
       },
       [this](TIBSQL& q) { FCaseVisits[q.Fields(0).AsInteger()].push_back(VisitUslOf(q, 1)); });
  return ListOf(FCaseVisits, prsslId);
}

// Finds a service that belongs to no case and has a diagnosis of DSTP_CD 1. For any other id it
// gives null, and ReadVisitServices then adds no service. The pointer leads into the hash, so it
// must not be kept past a change of the lookups.
const TRecOMSLookups::TVisitUsl* TRecOMSLookups::VisitService(int visuslId) {
  Read(FVisUslRead,
       [&] {
         return QStringLiteral("SELECT %2 FROM %1 INNER JOIN VISITUSL V ON (V.VISUSL_ID = K.VISUSL_ID) %3 "
                               "WHERE (V.PRSSL_ID IS NULL) AND EXISTS (SELECT 1 FROM VISITDS D WHERE (D.VISUSL_ID = V.VISUSL_ID) "
                               "AND (D.DSTP_CD = 1))")
             .arg(FModule->AccountKeys(QStringLiteral("VISUSL_ID")), QLatin1String(cVisitUslCols), QLatin1String(cVisitUslJoins));
       },
       [this](TIBSQL& q) {
         const TVisitUsl v = VisitUslOf(q, 0);
         FVisUsl.insert(v.Id, v);
       });
  const auto it = FVisUsl.constFind(visuslId);
  return it == FVisUsl.constEnd() ? nullptr : &*it;
}

const std::vector<TRecOMSLookups::TSubUsl>& TRecOMSLookups::SubServices(int visuslId) {
  // Held by a shared pointer because the row callback keeps its own copy: in a prefetch the
  // callback is still at work after this call has ended.
  const auto seen = std::make_shared<QSet<int>>();  // the records taken, kept with the statement
  static const char* const cols =
      "S.VISUSL_ID_PAR, S.VISUSL_ID, UUID_TO_CHAR(S.VISUSL_UUID), O.OPER_CD, S.VISUSL_UET_CNT, S.VISUSL_UET_QTTY, "
      "S.VISUSL_TOOTH_NMB";
  // The sub-services of the rows' own visit services and of their cases'.
  Read(FSubRead,
       [&] {
         return QStringLiteral("SELECT %3 FROM %1 INNER JOIN VISITUSL S ON (S.VISUSL_ID_PAR = K.VISUSL_ID) "
                               "LEFT OUTER JOIN OPERATION O ON (O.OPER_ID = S.OPER_ID) "
                               "UNION ALL SELECT %3 FROM %2 INNER JOIN VISITUSL V ON (V.PRSSL_ID = K.PRSSL_ID) "
                               "INNER JOIN VISITUSL S ON (S.VISUSL_ID_PAR = V.VISUSL_ID) "
                               "LEFT OUTER JOIN OPERATION O ON (O.OPER_ID = S.OPER_ID) ORDER BY 1, 4, 2")
             .arg(FModule->AccountKeys(QStringLiteral("VISUSL_ID")), FModule->AccountKeys(QStringLiteral("PRSSL_ID")),
                  QLatin1String(cols));
       },
       [this, seen](TIBSQL& q) {
         // Both halves of the union bring the same sub-service when its parent is the row's own
         // service and one of its case's too. Taken twice, it would be listed twice and its UET
         // added twice.
         if (seen->contains(q.Fields(1).AsInteger())) return;
         seen->insert(q.Fields(1).AsInteger());
         TSubUsl s;
         s.Uuid = q.Fields(2).AsString();
         s.OperCd = q.Fields(3).AsString().trimmed();
         s.Uet = RoundHalfAway((q.Fields(4).IsNull() ? 0.0 : q.Fields(4).AsDouble()) *
                                   (q.Fields(5).IsNull() ? 0.0 : q.Fields(5).AsDouble()), 2);
         s.Tooth = OrNull(q.Fields(6));
         FSub[q.Fields(0).AsInteger()].push_back(s);
       });
  return ListOf(FSub, visuslId);
}

// The drug records of one visit, by injection date and then by id; the record's columns start at
// 1, after the key.
const std::vector<TRecOMSLookups::TCovid>& TRecOMSLookups::CovidOfVisit(int vismdCd) {
  const auto seen = std::make_shared<QSet<int>>();  // the records taken, kept with the statement
  Read(FCovVisRead,
       [&] {
         return QStringLiteral("SELECT K.VISMD_CD, %2 FROM %1 INNER JOIN DRUGCOVID C ON (C.VISMD_ID = K.VISMD_CD) %3 "
                               "ORDER BY K.VISMD_CD, C.DRGCVD_DT_INJ, C.DRGCVD_ID")
             .arg(FModule->AccountKeys(QStringLiteral("VISMD_CD")), QLatin1String(cCovidCols), QLatin1String(cCovidJoins));
       },
       [this, seen](TIBSQL& q) { AddCovid(FCovVis, *seen, q.Fields(0).AsInteger(), q, 1); });
  return ListOf(FCovVis, vismdCd);
}

// The record's columns start at 3, after the key, the visit date and the visit id, so the visits
// come in date order. Each visit service of the case repeats the records of its visit, and
// AddCovid drops the repeats.
const std::vector<TRecOMSLookups::TCovid>& TRecOMSLookups::CovidOfCase(int prsslId) {
  const auto seen = std::make_shared<QSet<int>>();  // the records taken, kept with the statement
  Read(FCovCaseRead,
       [&] {
         return QStringLiteral("SELECT K.PRSSL_ID, M.VIS_DT, M.VISMD_CD, %2 FROM %1 "
                               "INNER JOIN VISITUSL V ON (V.PRSSL_ID = K.PRSSL_ID) INNER JOIN VISITMED M ON (M.VISMD_CD = V.VISMD_CD) "
                               "INNER JOIN DRUGCOVID C ON (C.VISMD_ID = M.VISMD_CD) %3 "
                               "ORDER BY K.PRSSL_ID, M.VIS_DT, M.VISMD_CD, C.DRGCVD_DT_INJ, C.DRGCVD_ID")
             .arg(FModule->AccountKeys(QStringLiteral("PRSSL_ID")), QLatin1String(cCovidCols), QLatin1String(cCovidJoins));
       },
       [this, seen](TIBSQL& q) { AddCovid(FCovCase, *seen, q.Fields(0).AsInteger(), q, 3); });
  return ListOf(FCovCase, prsslId);
}

const std::vector<TRecOMSLookups::TCovid>& TRecOMSLookups::CovidOfCourse(int prscsCd) {
  const auto seen = std::make_shared<QSet<int>>();  // the records taken, kept with the statement
  Read(FCovCsRead,
       [&] {
         return QStringLiteral("SELECT K.PRSCS_CD, %2 FROM %1 INNER JOIN DRUGCOVID C ON (C.PRSCS_ID = K.PRSCS_CD) %3 "
                               "ORDER BY K.PRSCS_CD, C.DRGCVD_DT_INJ, C.DRGCVD_ID")
             .arg(FModule->AccountKeys(QStringLiteral("PRSCS_CD")), QLatin1String(cCovidCols), QLatin1String(cCovidJoins));
       },
       [this, seen](TIBSQL& q) { AddCovid(FCovCs, *seen, q.Fields(0).AsInteger(), q, 1); });
  return ListOf(FCovCs, prscsCd);
}

// One statement fills two maps: weights of visits under the visit id, and the largest weight among
// a case's visits under the negated case id. The method itself answers for visits; CaseWeight
// reads the other map.
QVariant TRecOMSLookups::VisitWeight(int vismdCd) {
  Read(FCaseWeiRead,
       [&] {
         return QStringLiteral("SELECT K.VISMD_CD, M.VISMD_WEIGHT FROM %1 INNER JOIN VISITMED M ON (M.VISMD_CD = K.VISMD_CD) "
                               "UNION ALL SELECT -K.PRSSL_ID, MAX(M.VISMD_WEIGHT) FROM %2 "
                               "INNER JOIN VISITUSL V ON (V.PRSSL_ID = K.PRSSL_ID) INNER JOIN VISITMED M ON (M.VISMD_CD = V.VISMD_CD) "
                               "GROUP BY K.PRSSL_ID")
             .arg(FModule->AccountKeys(QStringLiteral("VISMD_CD")), FModule->AccountKeys(QStringLiteral("PRSSL_ID")));
       },
       [this](TIBSQL& q) {
         // The sign tells the two kinds apart: a key of -15 goes to case 15 and 15 to visit 15.
         // This rests on ids being positive.
         const int key = q.Fields(0).AsInteger();
         (key < 0 ? FCaseWei : FVisWei).insert(std::abs(key), OrNull(q.Fields(1)));
       });
  return FVisWei.value(vismdCd);
}

QVariant TRecOMSLookups::CaseWeight(int prsslId) {
  // Called for its read alone, which fills the map of cases too; the -1 looks for nothing.
  VisitWeight(-1);
  return FCaseWei.value(prsslId);
}

// The prescriptions of a case, in the order of their records, with the referral each one names.
// The outer joins keep a prescription without a referral, its date, number and target then being
// empty. ReadRow uses this list in format 4 only.
const std::vector<TRecOMSLookups::TDir>& TRecOMSLookups::CaseReferrals(int prsslId) {
  Read(FDirRead,
       [&] {
         return QStringLiteral("SELECT S.PRSSL_ID, S.NZN_ID, MS.MDSPC_CD_V021, "
                               "(SELECT FIRST 1 G.MDSPC_CD_V021 FROM GET_MEDPERS_MAIN(S.MDPRSSET_ID) G), S.MTHDGNSTD_ID, "
                               "S.PRFMD_ID, S.PRFBD_ID, D.PRSDIR_DT, D.PRSDIR_NMB, L.LPU_CD, D.DIRKND_ID, O.OPER_CD FROM %1 "
                               "INNER JOIN PERSSLDIR S ON (S.PRSSL_ID = K.PRSSL_ID) "
                               "LEFT OUTER JOIN PERSDIR D ON (D.PRSDIR_CD = S.PRSDIR_ID) "
                               "LEFT OUTER JOIN MEDSPEC MS ON (MS.MDSPC_ID = S.MDSPC_ID) "
                               "LEFT OUTER JOIN LPU L ON (L.LPU_ID = D.LPU_ID_TO) "
                               "LEFT OUTER JOIN OPERATION O ON (O.OPER_ID = D.OPER_ID) ORDER BY S.PRSSL_ID, S.PRSSLDIR_ID")
             .arg(FModule->AccountKeys(QStringLiteral("PRSSL_ID")));
       },
       [this](TIBSQL& q) {
         TDir d;
         d.NznId = OrNull(q.Fields(1));
         d.Prvs = OrNull(q.Fields(2));
         d.MainPrvs = OrNull(q.Fields(3));
         d.MthDgn = OrNull(q.Fields(4));
         d.PrfMd = OrNull(q.Fields(5));
         d.PrfBd = OrNull(q.Fields(6));
         d.Dt = OrNull(q.Fields(7));
         d.Nmb = OrNull(q.Fields(8));
         // A null stays an empty variant, so Put leaves the column unset; the text alone would
         // turn it into an empty string.
         d.LpuTo = q.Fields(9).IsNull() ? QVariant() : QVariant(q.Fields(9).AsString().trimmed());
         d.DirKnd = OrNull(q.Fields(10));
         d.OperCd = q.Fields(11).IsNull() ? QVariant() : QVariant(q.Fields(11).AsString().trimmed());
         FDir[q.Fields(0).AsInteger()].push_back(d);
       },
       true);
  return ListOf(FDir, prsslId);
}

// The name and sex come from the person's history as of the start of the course, the birth date
// from PERSON. A course without an accompanying person gives an empty one, which ReadRow
// recognises by the missing birth date and surname.
TRecOMSLookups::TPerson TRecOMSLookups::CourseCompanion(int prscsCd) {
  Read(FCompRead,
       [&] {
         return QStringLiteral("SELECT C.PRSCS_CD, "
                               "(SELECT FIRST 1 H.PRS_SURNAME FROM GET_PERSHIST(C.PRS_ID_PAR, C.PRSCS_DT_BEG) H), "
                               "(SELECT FIRST 1 H.PRS_NAME FROM GET_PERSHIST(C.PRS_ID_PAR, C.PRSCS_DT_BEG) H), "
                               "(SELECT FIRST 1 H.PRS_SEX FROM GET_PERSHIST(C.PRS_ID_PAR, C.PRSCS_DT_BEG) H), P.PRS_DT_BITH "
                               "FROM %1 INNER JOIN PERSCURS C ON (C.PRSCS_CD = K.PRSCS_CD) "
                               "INNER JOIN PERSON P ON (P.PRS_CD = C.PRS_ID_PAR)")
             .arg(FModule->AccountKeys(QStringLiteral("PRSCS_CD")));
       },
       [this](TIBSQL& q) {
         FComp.insert(q.Fields(0).AsInteger(), {q.Fields(1).AsString().trimmed(), q.Fields(2).AsString().trimmed(),
                                                q.Fields(3).AsString().trimmed(), q.Fields(4).AsDate()});
       });
  return FComp.value(prscsCd);
}

// The newest record whose diagnosis equals dsUnCd, or is paired with it in DSSMLR, decides. An
// ended one gives 4 when its DSPCS_CD is 1 and 6 otherwise; a running one gives 2 when its opening
// visit lies within beg and end, and 1 when it does not. For a period of one month, a record
// opened on its tenth day gives 2 and one opened the month before gives 1. Without a match the
// answer is -1.
int TRecOMSLookups::DispensaryState(int prsCd, const QString& dsUnCd, const QDate& beg, const QDate& end) {
  Read(FSmlrRead, QStringLiteral("SELECT DSUN_CD, DSUN_CD_SMLR FROM DSSMLR"),
       [this](TIBSQL& q) {
         const QString a = q.Fields(0).AsString().trimmed(), b = q.Fields(1).AsString().trimmed();
         // Entered in both orders, so that the test below finds a pair whichever of its codes the
         // patient's record holds.
         FSmlr << SmlrKey(a, b) << SmlrKey(b, a);
       },
       true);
  Read(FDspRead,
       [&] {
         return QStringLiteral("SELECT K.PRS_CD, DspDs.DSUN_CD, Dsp.VISMD_ID_END, Dsp.DSPCS_CD, DspVis.VIS_DT FROM %1 "
                               "INNER JOIN PERSDISP Dsp ON (Dsp.PRS_CD = K.PRS_CD) "
                               "INNER JOIN VISITDS DspDs ON (DspDs.VISDS_ID = Dsp.VISDS_ID_BEG) "
                               "INNER JOIN VISITUSL DspUsl ON (DspUsl.VISUSL_ID = DspDs.VISUSL_ID) "
                               "INNER JOIN VISITMED DspVis ON (DspVis.VISMD_CD = DspUsl.VISMD_CD) "
                               "ORDER BY K.PRS_CD, DspVis.VIS_DT DESC, Dsp.PRSDSP_ID DESC")
             .arg(FModule->AccountKeys(QStringLiteral("PRS_CD")));
       },
       [this](TIBSQL& q) {
         FDsp[q.Fields(0).AsInteger()].push_back(
             {q.Fields(1).AsString().trimmed(), !q.Fields(2).IsNull(), q.Fields(3).AsInteger(), q.Fields(4).AsDate()});
       },
       true);
  const QString ds = dsUnCd.trimmed();
  if (ds.isEmpty()) return -1;
  // The rows come with the latest opening visit first, and the loop returns at the first match, so
  // older records do not count.
  for (const TDsp& d : ListOf(FDsp, prsCd)) {
    if (d.Ds != ds && !FSmlr.contains(SmlrKey(d.Ds, ds))) continue;
    if (d.Ended) return d.DspCs == 1 ? 4 : 6;
    return d.Vis.isValid() && beg <= d.Vis && d.Vis <= end ? 2 : 1;
  }
  return -1;
}

// An unknown case gives a default TCase; the last member, set to true here, marks one that was
// really read.
TRecOMSLookups::TCase TRecOMSLookups::CaseOf(int prsslId) {
  Read(FCaseRead,
       [&] {
         return QStringLiteral("SELECT P.PRSSL_ID, P.DSUN_CD, P.PRSSL_DT_BEG, P.PRSSL_DT_END FROM %1 "
                               "INNER JOIN PERSSLUCH P ON (P.PRSSL_ID = K.PRSSL_ID)")
             .arg(FModule->AccountKeys(QStringLiteral("PRSSL_ID")));
       },
       [this](TIBSQL& q) {
         FCase.insert(q.Fields(0).AsInteger(), {q.Fields(1).AsString().trimmed(), q.Fields(2).AsDate(), q.Fields(3).AsDate(), true});
       },
       true);
  return FCase.value(prsslId);
}

// The diagnoses of DSTP_CD 2 over all visit services of a case. DISTINCT lists one that repeats
// from visit to visit once, but the same code with two characters stays as two entries.
const std::vector<std::pair<QString, QVariant>>& TRecOMSLookups::CaseSideDiagnoses(int prsslId) {
  Read(FSideRead,
       [&] {
         return QStringLiteral("SELECT DISTINCT V.PRSSL_ID, D.DSUN_CD, D.DSCH_CD FROM %1 "
                               "INNER JOIN VISITUSL V ON (V.PRSSL_ID = K.PRSSL_ID) "
                               "INNER JOIN VISITDS D ON (D.VISUSL_ID = V.VISUSL_ID) "
                               "WHERE (D.DSTP_CD = 2) AND (D.DSUN_CD IS NOT NULL) ORDER BY 1, 2, 3")
             .arg(FModule->AccountKeys(QStringLiteral("PRSSL_ID")));
       },
       [this](TIBSQL& q) { FSide[q.Fields(0).AsInteger()].push_back({q.Fields(1).AsString().trimmed(), q.Fields(2).AsVariant()}); },
       true);
  return ListOf(FSide, prsslId);
}

// Builds the tree of a record in four reads: the records, their services, the medicines of the
// services and the injections of the medicines. Each level is attached to its parent through the
// positions noted while the level above was read, so the reads have to keep this order. An unknown
// id gives null, and the row is then written without oncology.
const RecOMS::TPrsSlOnc* TRecOMSLookups::Oncology(int prsslOncId) {
  auto keys = [this] { return FModule->AccountKeys(QStringLiteral("PRSSLONC_ID")); };
  Read(FOncRead,
       [&] {
         return QStringLiteral("SELECT O.PRSSLONC_ID, O.PRSSLONC_SUSP, O.ONCRSN_ID, O.ONCSTG_ID, O.ONCTMR_ID, O.ONCND_ID, O.ONCMTS_ID, "
                               "O.PRSSLONC_MTSS_RMT, O.PRSSLONC_DOSE, O.PRSSLONC_FRAC_CNT, O.PRSSLONC_WEIGHT, O.PRSSLONC_HEIGHT, "
                               "O.PRSSLONC_BSA FROM %1 INNER JOIN PERSSLONC O ON (O.PRSSLONC_ID = K.PRSSLONC_ID)")
             .arg(keys());
       },
       [this](TIBSQL& q) {
         RecOMS::TPrsSlOnc& o = FOnc[q.Fields(0).AsInteger()];
         // The twelve targets stand in the order of the statement's columns 1 to 12; a change in
         // one list needs the same change in the other.
         QVariant* v[] = {&o.Susp, &o.Ds1T, &o.Stad, &o.OnkT, &o.OnkN, &o.OnkM, &o.Mtstz, &o.Sod, &o.KFr, &o.Wei, &o.Hei, &o.Bsa};
         for (int i = 0; i < 12; ++i) *v[i] = OrNull(q.Fields(i + 1));
       });
  // The services, their medicines and injections, each level in key order.
  QHash<int, std::pair<int, size_t>> uslAt;    // service id -> record, position
  QHash<int, std::pair<int, size_t>> medOf;    // medicine id -> service id, position
  Read(FOncUslRead,
       [&] {
         return QStringLiteral("SELECT U.PRSSLONC_ID, U.PRSSLONCUSL_ID, U.ONCUSLTP_ID, U.ONCUSLHTP_ID, U.ONCLNMDTHR_ID, "
                               "U.ONCCLMDTHR_ID, U.ONCRDTHRTP_ID FROM %1 INNER JOIN PERSSLONCUSL U ON (U.PRSSLONC_ID = K.PRSSLONC_ID) "
                               "ORDER BY U.PRSSLONC_ID, U.PRSSLONCUSL_ID")
             .arg(keys());
       },
       [&](TIBSQL& q) {
         auto it = FOnc.find(q.Fields(0).AsInteger());
         // A service whose record was not read is passed over, and with no entry in uslAt its
         // medicines and injections fall away as well.
         if (it == FOnc.end()) return;
         it->Usl.push_back({OrNull(q.Fields(2)), OrNull(q.Fields(3)), OrNull(q.Fields(4)), OrNull(q.Fields(5)),
                            OrNull(q.Fields(6)), {}});
         // The position is kept and not a pointer, because a later push_back may move the elements
         // already stored.
         uslAt.insert(q.Fields(1).AsInteger(), {q.Fields(0).AsInteger(), it->Usl.size() - 1});
       });
  Read(FOncMedRead,
       [&] {
         // The drug's external code in the scheme valid on the record's date.
         return QStringLiteral("SELECT M.PRSSLONCUSL_ID, M.PRSSLONCUSLMD_ID, P.MDPREP_CD, "
                               "(SELECT FIRST 1 S.MDPREPSCH_CD_EXT FROM MEDPREPSCH S WHERE (S.MDPREP_ID = M.MDPREP_ID) AND "
                               "(S.MDTHRSCH_CD = T.MDTHRSCH_CD) AND (S.MDPREPSCH_DT_BEG <= O.PRSSLONC_DT) AND "
                               "((S.MDPREPSCH_DT_END IS NULL) OR (S.MDPREPSCH_DT_END >= O.PRSSLONC_DT)) "
                               "ORDER BY S.MDPREPSCH_DT_BEG DESC), T.MDTHRSCH_CD FROM %1 "
                               "INNER JOIN PERSSLONC O ON (O.PRSSLONC_ID = K.PRSSLONC_ID) "
                               "INNER JOIN PERSSLONCUSL U ON (U.PRSSLONC_ID = O.PRSSLONC_ID) "
                               "INNER JOIN PERSSLONCUSLMED M ON (M.PRSSLONCUSL_ID = U.PRSSLONCUSL_ID) "
                               "LEFT OUTER JOIN MEDPREP P ON (P.MDPREP_ID = M.MDPREP_ID) "
                               "LEFT OUTER JOIN MEDTHRSCH T ON (T.MDTHRSCH_ID = M.MDTHRSCH_ID) "
                               "ORDER BY M.PRSSLONCUSL_ID, M.PRSSLONCUSLMD_ID")
             .arg(keys());
       },
       [&](TIBSQL& q) {
         const auto at = uslAt.constFind(q.Fields(0).AsInteger());
         if (at == uslAt.constEnd()) return;
         auto& meds = FOnc[at->first].Usl[at->second].Med;
         auto text = [&](int i) { return q.Fields(i).IsNull() ? QVariant() : QVariant(q.Fields(i).AsString().trimmed()); };
         meds.push_back({text(2), text(3), text(4), {}});
         medOf.insert(q.Fields(1).AsInteger(), {q.Fields(0).AsInteger(), meds.size() - 1});
       });
  Read(FOncInjRead,
       [&] {
         // The drug's price valid on the injection date.
         return QStringLiteral("SELECT I.PRSSLONCUSLMD_ID, I.PRSSLONCUSLMDINJ_DT, I.PRSSLONCUSLMDINJ_INP_QTTY, "
                               "I.PRSSLONCUSLMDINJ_ALL_QTTY, I.PRSSLONCUSLMDINJ_RED, "
                               "(SELECT FIRST 1 R.MDPREPPR_PRICE FROM MEDPREPPRICE R WHERE (R.MDPREP_ID = M.MDPREP_ID) AND "
                               "(R.MDPREPPR_DT_BEG <= I.PRSSLONCUSLMDINJ_DT) AND ((R.MDPREPPR_DT_END IS NULL) OR "
                               "(R.MDPREPPR_DT_END >= I.PRSSLONCUSLMDINJ_DT)) ORDER BY R.MDPREPPR_DT_BEG DESC) FROM %1 "
                               "INNER JOIN PERSSLONCUSL U ON (U.PRSSLONC_ID = K.PRSSLONC_ID) "
                               "INNER JOIN PERSSLONCUSLMED M ON (M.PRSSLONCUSL_ID = U.PRSSLONCUSL_ID) "
                               "INNER JOIN PERSSLONCUSLMEDINJ I ON (I.PRSSLONCUSLMD_ID = M.PRSSLONCUSLMD_ID) "
                               "ORDER BY I.PRSSLONCUSLMD_ID, I.PRSSLONCUSLMDINJ_DT, I.PRSSLONCUSLMDINJ_ID")
             .arg(keys());
       },
       [&](TIBSQL& q) {
         const auto med = medOf.constFind(q.Fields(0).AsInteger());
         if (med == medOf.constEnd()) return;
         // Needs no test for a missing entry: a medicine gets into medOf only after its service
         // was found in uslAt.
         const auto usl = uslAt.constFind(med->first);
         RecOMS::TPrsSlOncUslMedInj inj;
         inj.Dt = q.Fields(1).AsDate();
         inj.KvInj = q.Fields(2).AsDouble();
         inj.KizInj = q.Fields(3).AsDouble();
         // Just the text 1 sets the sign; anything else, an empty value included, gives 0.
         inj.Red = q.Fields(4).AsString().trimmed() == QLatin1String("1") ? 1 : 0;
         inj.Price = q.Fields(5).AsDouble();
         FOnc[usl->first].Usl[usl->second].Med[med->second].Inj.push_back(inj);
       });
  const auto it = FOnc.constFind(prsslOncId);
  return it == FOnc.constEnd() ? nullptr : &*it;
}

// The entries of a record are kept as kind and date, joined by a slash, and put together only on
// request. A record without entries gives an empty text, which ReadRow turns into an empty value.
QString TRecOMSLookups::OncConsilia(int prsslOncId) {
  Read(FOncConsRead,
       [&] {
         return QStringLiteral("SELECT C.PRSSLONC_ID, C.ONCCNSL_ID, C.PRSSLONCCNSL_DT FROM %1 "
                               "INNER JOIN PERSSLONCCONSIL C ON (C.PRSSLONC_ID = K.PRSSLONC_ID) ORDER BY 1, C.PRSSLONCCNSL_ID")
             .arg(FModule->AccountKeys(QStringLiteral("PRSSLONC_ID")));
       },
       [this](TIBSQL& q) {
         FOncCons[q.Fields(0).AsInteger()]
             << QStringLiteral("%1/%2").arg(q.Fields(1).AsInteger()).arg(q.Fields(2).AsDate().toString(QStringLiteral("dd.MM.yyyy")));
       },
       true);
  return FOncCons.value(prsslOncId).join(QStringLiteral(", "));
}

// Built like the consilia, but ordered by date and then by kind, where those go by record id.
QString TRecOMSLookups::OncContraindications(int prsslOncId) {
  Read(FOncCntrRead,
       [&] {
         return QStringLiteral("SELECT C.PRSSLONC_ID, C.ONCCNTR_ID, C.PRSSLONCCNTR_DT FROM %1 "
                               "INNER JOIN PERSSLONCCNTR C ON (C.PRSSLONC_ID = K.PRSSLONC_ID) ORDER BY 1, 3, 2")
             .arg(FModule->AccountKeys(QStringLiteral("PRSSLONC_ID")));
       },
       [this](TIBSQL& q) {
         FOncCntr[q.Fields(0).AsInteger()]
             << QStringLiteral("%1/%2").arg(q.Fields(1).AsInteger()).arg(q.Fields(2).AsDate().toString(QStringLiteral("dd.MM.yyyy")));
       },
       true);
  return FOncCntr.value(prsslOncId).join(QStringLiteral(", "));
}

QString TRecOMSLookups::OncDiagnostics(int prsslOncId) {
  Read(FOncDiagRead,
       [&] {
         return QStringLiteral("SELECT D.PRSSLONC_ID, D.DGNSTINDTP_ID, D.PRSSLONCDGNST_DT, D.ONCHIST_ID, D.ONCHISTRSLT_ID, "
                               "D.ONCMARK_ID, D.ONCMARKRSLT_ID, D.PRSSLONCDGNST_EXISTS FROM %1 "
                               "INNER JOIN PERSSLONCDIAGNST D ON (D.PRSSLONC_ID = K.PRSSLONC_ID) ORDER BY 1, D.PRSSLONCDGNST_ID")
             .arg(FModule->AccountKeys(QStringLiteral("PRSSLONC_ID")));
       },
       [this](TIBSQL& q) {
         // Kind 1 is a histology, kind 2 a marker; other kinds give nothing.
         const int kind = q.Fields(1).AsInteger();
         if (kind != 1 && kind != 2) return;
         // Columns 3 and 4 hold the histology and its result, 5 and 6 the marker and its result,
         // so one index picks the right pair. The entry reads date, kind, code, result and the
         // PRSSLONCDGNST_EXISTS flag.
         const int id = kind == 1 ? 3 : 5;
         FOncDiag[q.Fields(0).AsInteger()] << QStringLiteral("%1/%2/%3/%4/%5")
                                                  .arg(q.Fields(2).AsDate().toString(QStringLiteral("dd.MM.yyyy")))
                                                  .arg(kind)
                                                  .arg(q.Fields(id).AsString(), q.Fields(id + 1).AsString())
                                                  .arg(q.Fields(7).AsInteger());
       },
       true);
  return FOncDiag.value(prsslOncId).join(QStringLiteral(", "));
}

// The referrals that name the oncology record itself, in date order. Only the members that
// PutReferral writes outside format 4 are filled; the prescription members stay empty.
const std::vector<TRecOMSLookups::TDir>& TRecOMSLookups::OncReferrals(int prsslOncId) {
  Read(FOncDirRead,
       [&] {
         return QStringLiteral("SELECT D.PRSSLONC_ID, D.PRSDIR_DT, D.PRSDIR_NMB, L.LPU_CD, D.DIRKND_ID, D.MTHDGNSTD_ID, O.OPER_CD FROM %1 "
                               "INNER JOIN PERSDIR D ON (D.PRSSLONC_ID = K.PRSSLONC_ID) "
                               "LEFT OUTER JOIN LPU L ON (L.LPU_ID = D.LPU_ID_TO) "
                               "LEFT OUTER JOIN OPERATION O ON (O.OPER_ID = D.OPER_ID) ORDER BY 1, D.PRSDIR_DT, D.PRSDIR_CD")
             .arg(FModule->AccountKeys(QStringLiteral("PRSSLONC_ID")));
       },
       [this](TIBSQL& q) {
         TDir d;
         d.Dt = OrNull(q.Fields(1));
         d.Nmb = OrNull(q.Fields(2));
         d.LpuTo = q.Fields(3).IsNull() ? QVariant() : QVariant(q.Fields(3).AsString().trimmed());
         d.DirKnd = OrNull(q.Fields(4));
         d.MthDgn = OrNull(q.Fields(5));
         d.OperCd = q.Fields(6).IsNull() ? QVariant() : QVariant(q.Fields(6).AsString().trimmed());
         FOncDir[q.Fields(0).AsInteger()].push_back(d);
       },
       true);
  return ListOf(FOncDir, prsslOncId);
}

// Puts the closing service first and the others after it in visit order. ReadCaseServices needs
// this to start its count from the closing service, and WriteBlockS takes the doctor and the
// tariff of the S row from the first one. Of several services marked closed, only the first is
// taken. The pointers lead into the list of CaseVisits.
std::vector<const TRecOMSLookups::TVisitUsl*> TRecOMSLookups::CaseServicesInOrder(int prsslId) {
  const auto& visits = CaseVisits(prsslId);
  std::vector<const TVisitUsl*> order;
  const auto closing = std::find_if(visits.begin(), visits.end(), [](const TVisitUsl& v) { return v.Closed; });
  if (closing != visits.end()) order.push_back(&*closing);
  for (const auto& v : visits)
    if (!v.Closed) order.push_back(&v);
  return order;
}

// The implants of one operation, by date. The statement starts from the courses of the rows, but
// the list is kept by operation, since ReadServices attaches implants to the service made from
// that operation. Missing ids become -1.
const std::vector<TPrsCsOperImpl>& TRecOMSLookups::Implants(int prscsopId) {
  Read(FImplRead,
       [&] {
         return QStringLiteral("SELECT O.PRSCSOP_ID, I.IMPL_ID, M.IMPL_CD, I.PRSCSOPIMPL_DT, I.PRSCSOPIMPL_NMB FROM %1 "
                               "INNER JOIN PERSCURSOPER O ON (O.PRSCS_ID = K.PRSCS_CD) "
                               "INNER JOIN PERSCURSOPERIMPL I ON (I.PRSCSOP_ID = O.PRSCSOP_ID) "
                               "LEFT OUTER JOIN IMPLANT M ON (M.IMPL_ID = I.IMPL_ID) ORDER BY O.PRSCSOP_ID, I.PRSCSOPIMPL_DT")
             .arg(FModule->AccountKeys(QStringLiteral("PRSCS_CD")));
       },
       [this](TIBSQL& q) {
         TPrsCsOperImpl i;
         i.PrscsopId = q.Fields(0).AsInteger();
         i.ImplId = q.Fields(1).IsNull() ? -1 : q.Fields(1).AsInteger();
         i.ImplCd = q.Fields(2).IsNull() ? -1 : q.Fields(2).AsInteger();
         if (!q.Fields(3).IsNull()) i.Dt = q.Fields(3).AsDate();
         i.Nmb = q.Fields(4).AsString();
         FImpl[i.PrscsopId].push_back(i);
       });
  return ListOf(FImpl, prscsopId);
}

// Gives the employment code of the social-status record valid on the date, both bounds included;
// no valid record gives an empty value.
QVariant TRecOMSLookups::EmploymentKind(int prsCd, const QDate& date) {
  Read(FEmplRead,
       [&] {
         return QStringLiteral("SELECT S.PRS_CD, S.PRSSCST_DT_BEG, S.PRSSCST_DT_END, T.KNDEMPL_CD FROM %1 "
                               "INNER JOIN PERSSOCST S ON (S.PRS_CD = K.PRS_CD) INNER JOIN SOCST T ON (T.SCST_ID = S.SCST_ID) "
                               "ORDER BY S.PRS_CD, S.PRSSCST_DT_BEG DESC")
             .arg(FModule->AccountKeys(QStringLiteral("PRS_CD")));
       },
       [this](TIBSQL& q) {
         FEmpl[q.Fields(0).AsInteger()].push_back({q.Fields(1).AsDate(), q.Fields(2).AsDate(), q.Fields(3).AsVariant()});
       });
  // The records come with the latest start first, so the first that fits is the most recent one.
  for (const TDatedVal& d : ListOf(FEmpl, prsCd))
    if (d.Beg.isValid() && d.Beg <= date && (!d.End.isValid() || date <= d.End)) return d.Val;
  return QVariant();
}

// True when a referral with PRSDIR_MSE 1 is dated within the period, its first and last day
// included.
bool TRecOMSLookups::MseReferral(int prsCd, const QDate& beg, const QDate& end) {
  Read(FMseRead,
       [&] {
         return QStringLiteral("SELECT D.PRS_CD, D.PRSDIR_DT FROM %1 INNER JOIN PERSDIR D ON (D.PRS_CD = K.PRS_CD) "
                               "WHERE D.PRSDIR_MSE = 1")
             .arg(FModule->AccountKeys(QStringLiteral("PRS_CD")));
       },
       [this](TIBSQL& q) { FMse[q.Fields(0).AsInteger()].push_back(q.Fields(1).AsDate()); }, true);
  for (const QDate& d : ListOf(FMse, prsCd))
    if (d.isValid() && beg <= d && d <= end) return true;
  return false;
}

// The record must have begun within the period, and of several the latest is taken. A disability
// recorded before beg gives nothing here, even if it still lasts.
QVariant TRecOMSLookups::Disability(int prsCd, const QDate& beg, const QDate& end) {
  Read(FInvRead,
       [&] {
         return QStringLiteral("SELECT I.PRS_CD, I.PRSINV_DT_BEG, I.INV_ID FROM %1 INNER JOIN PERSINV I ON (I.PRS_CD = K.PRS_CD) "
                               "ORDER BY I.PRS_CD, I.PRSINV_DT_BEG DESC")
             .arg(FModule->AccountKeys(QStringLiteral("PRS_CD")));
       },
       [this](TIBSQL& q) { FInv[q.Fields(0).AsInteger()].push_back({q.Fields(1).AsDate(), QDate(), q.Fields(2).AsVariant()}); },
       true);
  for (const TDatedVal& d : ListOf(FInv, prsCd))
    if (d.Beg.isValid() && beg <= d.Beg && d.Beg <= end) return d.Val;
  return QVariant();
}

// The inner join leaves out courses without a scheme, and those then give an empty value.
QVariant TRecOMSLookups::TherapyScheme(int prscsCd) {
  Read(FSchemeRead,
       [&] {
         return QStringLiteral("SELECT C.PRSCS_CD, M.MDTHRSCH_CD FROM %1 INNER JOIN PERSCURS C ON (C.PRSCS_CD = K.PRSCS_CD) "
                               "INNER JOIN MEDTHRSCH M ON (M.MDTHRSCH_ID = C.MDTHRSCH_ID)")
             .arg(FModule->AccountKeys(QStringLiteral("PRSCS_CD")));
       },
       [this](TIBSQL& q) { FScheme.insert(q.Fields(0).AsInteger(), q.Fields(1).AsVariant()); });
  return FScheme.value(prscsCd);
}

QString TRecOMSLookups::CourseFirstDiagnosis(int prscsCd) {
  Read(FFirstDsRead,
       [&] {
         return QStringLiteral("SELECT K.PRSCS_CD, (SELECT FIRST 1 G.DSUN_CD FROM GET_PRSCS_DGNS(K.PRSCS_CD, 0, 1) G) FROM %1")
             .arg(FModule->AccountKeys(QStringLiteral("PRSCS_CD")));
       },
       [this](TIBSQL& q) { FFirstDs.insert(q.Fields(0).AsInteger(), q.Fields(1).AsString()); });
  return FFirstDs.value(prscsCd);
}

// The norm is kept as text in GLBVAR. A text that is not a number gives 0, and then no weight of a
// child counts as below the norm.
int TRecOMSLookups::BirthWeightNorm() {
  Read(FNormRead,
       QStringLiteral("SELECT GLBV_VALUE FROM GLBVAR WHERE (LPU_ID = -1) AND (GLBV_CD = 'WEIGHT_BITH_MIN_NORM')"),
       [this](TIBSQL& q) { FNorm = q.Fields(0).AsString().trimmed().toInt(); });
  return FNorm;
}

// Lists the birth weights of the patient's children whose birth course ended within the period, if
// the weight is below the norm or the child is marked immature. With a norm of 2500, weights of
// 2300 and 3100 give 2300, and both when the second child is immature.
QString TRecOMSLookups::LowWeightChildren(int prsCd, const QDate& beg, const QDate& end) {
  Read(FBirthsRead,
       [&] {
         return QStringLiteral("SELECT K.PRS_CD, C.PRS_WEIGHT_BITH, C.PRS_IMMATURE, S.PRSCS_DT_END FROM %1 "
                               "INNER JOIN PERSPAR P ON (P.PRS_CD_PAR = K.PRS_CD) INNER JOIN PERSON C ON (C.PRS_CD = P.PRS_CD) "
                               "INNER JOIN PERSCURS S ON (S.PRSCS_CD = P.PRSCS_ID_BITH) ORDER BY K.PRS_CD, P.PRS_CD")
             .arg(FModule->AccountKeys(QStringLiteral("PRS_CD")));
       },
       [this](TIBSQL& q) {
         // A child without a recorded weight has none to write.
         if (!q.Fields(1).IsNull())
           FBirths[q.Fields(0).AsInteger()].push_back({q.Fields(3).AsDate(), q.Fields(1).AsInteger(), q.Fields(2).AsInteger() == 1});
       });
  const auto births = FBirths.constFind(prsCd);
  // Leaving here spares the read of the norm for patients without such children.
  if (births == FBirths.constEnd()) return QString();
  const int norm = BirthWeightNorm();
  QStringList out;
  for (const TBirth& b : *births)
    if (b.End.isValid() && beg <= b.End && b.End <= end && (b.Weight < norm || b.Premature)) out << QString::number(b.Weight);
  return out.join(QStringLiteral(", "));
}

// Each coefficient is kept as its number and its value with five decimals, for example
// sl001/0.20000. ReadCourse splits the joined text again and looks at the part before the slash,
// so the form of the entries matters there.
QString TRecOMSLookups::DifficultyCoefficients(int prscsCd) {
  Read(FCfRead,
       [&] {
         return QStringLiteral("SELECT K.PRSCS_CD, T.CFDFTR2_NMB, T.CFDFTR2_VAL FROM %1 "
                               "INNER JOIN PERSCURSCFDFTR2 P ON (P.PRSCS_ID = K.PRSCS_CD) "
                               "INNER JOIN COEFFDIFFTREAT2 T ON (T.CFDFTR2_ID = P.CFDFTR2_ID) ORDER BY K.PRSCS_CD, T.CFDFTR2_NMB")
             .arg(FModule->AccountKeys(QStringLiteral("PRSCS_CD")));
       },
       [this](TIBSQL& q) {
         FCf[q.Fields(0).AsInteger()] << QStringLiteral("%1/%2").arg(q.Fields(1).AsString()).arg(q.Fields(2).AsDouble(), 0, 'f', 5);
       });
  return FCf.value(prscsCd).join(QStringLiteral(", "));
}

// Only characters 1 and 2 are kept; a case with any other, or with none, gives an empty value and
// DS1_PR stays unset.
QVariant TRecOMSLookups::CaseMainCharacter(int prsslId) {
  Read(FMainChRead,
       [&] {
         return QStringLiteral("SELECT K.PRSSL_ID, (%1) FROM %2")
             .arg(CaseDschSql(QStringLiteral("K.PRSSL_ID")), FModule->AccountKeys(QStringLiteral("PRSSL_ID")));
       },
       [this](TIBSQL& q) {
         const int ch = q.Fields(1).IsNull() ? -1 : q.Fields(1).AsInteger();
         if (ch == 1 || ch == 2) FMainCh.insert(q.Fields(0).AsInteger(), ch);
       },
       true);
  return FMainCh.value(prsslId);
}

// ------------------------------------------------------------ the record

TRecOMS::TRecOMS(TDtMdObj* obj, TRecOMSLookups& lookups, TRecFields* fields)
    : FObj(obj), FLk(lookups), FCols(fields ? fields : &FOwnCols) {
  // These stand until the row brings better: NOVOR changes only for a newborn. Read does not empty
  // FV or FUsl, so a used object must not be given a second row as it stands.
  FV.insert(Col("SOC"), QStringLiteral("000"));
  FV.insert(Col("NOVOR"), QStringLiteral("0"));
}

// Names the lookups that rows of a format are likely to ask for, so that Prefetch reads no others.
// One left out, such as the oncology record, is still read when the first row asks, only later and
// not in parallel.
TRecOMSLookups::TLookupSet TRecOMS::Lookups(int fmt) {
  using L = TRecOMSLookups;
  L::TLookupSet set = L::Of({L::lkAttachment, L::lkCourseRows, L::lkClosedCourseResult, L::lkSpecialCode,
                             L::lkEndsCancerSuspicion, L::lkCourseOpers, L::lkStaff, L::lkCourseStaffSet,
                             L::lkCaseVisits, L::lkVisitService, L::lkVisitWeight, L::lkImplants, L::lkEmploymentKind,
                             L::lkTherapyScheme, L::lkCourseFirstDiagnosis, L::lkBirthWeightNorm,
                             L::lkLowWeightChildren, L::lkSubServices, L::lkCovidOfVisit, L::lkCovidOfCase,
                             L::lkCovidOfCourse});
  // These conditions mirror the format tests in ReadRow and ReadCourse; a lookup used there for
  // another format belongs here too.
  if (fmt == 0 || fmt == 5) set |= L::Of({L::lkDifficultyCoefficients, L::lkCourseCompanion, L::lkDisability});
  if (fmt == 0 || fmt == 5 || fmt == 8) set.set(L::lkMseReferral);
  if (fmt == 4) set |= L::Of({L::lkCaseMainCharacter, L::lkCaseSideDiagnoses, L::lkCaseReferrals});
  return set;
}

bool TRecOMS::Read(TClientDataSet& ds, const TOssidAccSetParams& head, int recNmb) {
  FLastError.clear();
  // Taken first because the failure texts here and in the two write methods name the patient.
  FPrsCd = IntOf(ds, OutCol("PRS_CD"));
  try {
    FV.insert(Col("IDCASE"), recNmb);
    ReadRow(ds, head);
    return true;
  } catch (const std::exception& e) {
    FLastError = QStringLiteral("Proc: TRecOMS.Read (PrsId = %1, %2)").arg(FPrsCd).arg(ExceptionMessage(e));
    return false;
  }
}

// The order of the steps matters. ReadCourse may set FCompanion, whose values have to overwrite
// the representative that ReadPatient writes. ReadPolicy removes document columns filled by
// ReadPatient. ReadCaseValues sets DS1, which the services copy, and FVbr; together with FTele,
// FByWork and FUetCf these must be known before ReadServices sets prices.
void TRecOMS::ReadRow(TClientDataSet& ds, const TOssidAccSetParams& head) {
  const TGlbVar* glb = GlbVarGet(FObj);
  FCodeMo = glb->LpuCd;
  FFmt = head.FmtOutId;
  FUslGrp = IntOf(ds, OutCol("USLGRP_CD"));
  FBeg = DateOf(ds, OutCol("DT_BEG"));
  FEnd = DateOf(ds, OutCol("DT_END"));
  FBirth = DateOf(ds, OutCol("PRS_DT_BITH"));
  FV.insert(Col("CODE_MO"), FCodeMo);
  FV.insert(Col("USL_OK"), Val(ds, OutCol("USLGRP_CD")));
  FV.insert(Col("MO_PR"), TextOrNull(FLk.Attachment(FPrsCd, FBeg, FCodeMo)));
  // Groups 1 and 2 are courses and take their dates from all rows of the course; the other groups
  // take the dates and results of the row itself.
  if (FUslGrp != 1 && FUslGrp != 2) {
    FV.insert(Col("DATE_1"), FBeg);
    FV.insert(Col("DATE_2"), FEnd);
    FV.insert(Col("RSLT"), Val(ds, OutCol("RSLTOBR_ID")));
    FV.insert(Col("ISHOD"), Val(ds, OutCol("ISHDZAB_ID")));
    if (Given(Val(ds, OutCol("PRSSL_ID")))) {
      const int prsslId = IntOf(ds, OutCol("PRSSL_ID"));
      FCovid = FLk.CovidOfCase(prsslId);
      // Outside a course, the weight is written only along with COVID drug records.
      if (!FCovid.empty()) FV.insert(Col("WEI"), FLk.CaseWeight(prsslId));
      FV.insert(Col("NEXT_D"), Val(ds, OutCol("PRSSL_MONTH_NEXT_DSP")));
    } else if (Given(Val(ds, OutCol("VISMD_CD")))) {
      const int vismdCd = IntOf(ds, OutCol("VISMD_CD"));
      FCovid = FLk.CovidOfVisit(vismdCd);
      if (!FCovid.empty()) FV.insert(Col("WEI"), FLk.VisitWeight(vismdCd));
    }
    if (FUslGrp == 3) {
      // Counts the entries of the list of visit dates. Empty parts are skipped, so three dates
      // followed by a closing semicolon still give 3.
      FV.insert(Col("KP"), int(Txt(ds, OutCol("VIS_DT_SET")).split(QLatin1Char(';'), Qt::SkipEmptyParts).size()));
      FV.insert(Col("MOP"), Val(ds, OutCol("PLCVIS_CD")));
      FV.insert(Col("VZ"), FLk.EmploymentKind(FPrsCd, FBeg));
    }
  } else {
    ReadCourse(ds, head);
  }
  ReadPatient(ds);
  // FCompanion is filled only by ReadCourse; without one, the representative written by
  // ReadPatient stays.
  if (FCompanion.Birth.isValid() || !FCompanion.Surname.isEmpty()) {
    // The course's accompanying person stands as the representative.
    FV.insert(Col("FAM_P"), TextOrNull(FCompanion.Surname.toUpper()));
    FV.insert(Col("IM_P"), TextOrNull(FCompanion.Name.toUpper()));
    FV.insert(Col("W_P"), FCompanion.Sex == QStringLiteral("Ж") ? 2 : 1);
    FV.insert(Col("DR_P"), FCompanion.Birth.isValid() ? QVariant(FCompanion.Birth) : QVariant());
  }
  ReadPolicy(ds, head);
  // True only for a format 4 case marked PRSSL_MOBILE; ReadCaseServices then raises the sum of the
  // closing service, and PutService writes the coefficient.
  FVbr = ReadCaseValues(ds, FLk, FBeg, FFmt, FV);
  FV.insert(Col("LPU_1"), Val(ds, OutCol("PODR_ID_F033")));
  // Looked for in the period of the header, while the disability below is looked for between the
  // row's own dates.
  if (FFmt == 0 || FFmt == 5 || FFmt == 8) FV.insert(Col("MSE"), FLk.MseReferral(FPrsCd, head.DtBeg, head.DtEnd));
  if (FFmt == 0 || FFmt == 5) {
    FV.insert(Col("INV"), FLk.Disability(FPrsCd, FBeg, FEnd));
    FV.insert(Col("DN"), Val(ds, OutCol("PRSDSP_STATE")));
  }
  if (FFmt == 4 && Given(Val(ds, OutCol("PRSSL_ID")))) {
    FV.insert(Col("DN"), Val(ds, OutCol("PRSDSP_STATE")));
    FV.insert(Col("DS1_PR"), FLk.CaseMainCharacter(IntOf(ds, OutCol("PRSSL_ID"))));
    FV.insert(Col("DS2_N"), TextOrNull(Ds2N(FLk.CaseSideDiagnoses(IntOf(ds, OutCol("PRSSL_ID"))), IntOf(ds, OutCol("PRSDSP_STATE")))));
    FDir = FLk.CaseReferrals(IntOf(ds, OutCol("PRSSL_ID")));
  }
  if ((FFmt == 4 || FFmt == 5 || FFmt == 8) && Given(Val(ds, OutCol("PRSSLONC_ID")))) {
    const int onc = IntOf(ds, OutCol("PRSSLONC_ID"));
    // When the record was not read, FOnc stays unset: the S row then carries 0 in ONK_SL and no O,
    // L or J rows follow.
    if (const RecOMS::TPrsSlOnc* o = FLk.Oncology(onc)) {
      FOnc = *o;
      // In format 4 the list is left to the prescriptions of the case, which the referrals would
      // otherwise replace.
      if (FFmt != 4) FDir = FLk.OncReferrals(onc);
      FV.insert(Col("CONS"), TextOrNull(FLk.OncConsilia(onc)));
      FV.insert(Col("B_PROT"), TextOrNull(FLk.OncContraindications(onc)));
      FV.insert(Col("B_DIAG"), TextOrNull(FLk.OncDiagnostics(onc)));
    }
  }
  if (FFmt == 0 || FFmt == 5 || FFmt == 8) {
    FV.insert(Col("DS2"), Val(ds, OutCol("DSUN_CD_SET_SOP")));
    FV.insert(Col("DS3"), Val(ds, OutCol("DSUN_CD_SET_OSL")));
  }
  if ((FFmt == 0 || FFmt == 5) && IntOf(ds, OutCol("OSSID_REHAB")) == 1) FV.insert(Col("REAB"), 1);
  if (Given(Val(ds, OutCol("PRSDIR_NMB")))) FV.insert(Col("NPR_NUM"), Val(ds, OutCol("PRSDIR_NMB")));
  FTele = IntOf(ds, OutCol("USL_IS_TELE")) == 1;
  FByWork = IntOf(ds, OutCol("USL_CALC_FOR_WORK")) == 1;
  if (FTele) FV.insert(Col("TELEMED"), 1);
  FUetCf = Num(ds, OutCol("OSSID_UET_CF"));
  FUetQty = Num(ds, OutCol("OSSID_UET_QTTY"));
  FV.insert(Col("UET_CF"), Val(ds, OutCol("OSSID_UET_CF")));
  const QString prv = Txt(ds, OutCol("PRVLG_CD")).trimmed();
  // Several privilege codes share one social code: 500 and 508 both give 035. A code missing from
  // the table, or no code at all, gives 000.
  static const QHash<QString, const char*> soc = {{"500", "035"}, {"501", "035"}, {"503", "035"}, {"505", "035"},
                                                  {"508", "035"}, {"511", "065"}, {"512", "065"}, {"083", "083"}};
  FV.insert(Col("SOC"), QLatin1String(soc.value(prv, "000")));
  ReadServices(ds);
  // The units of the services count only for a service priced by work.
  if (!FByWork) FEdCol = 1;
}

// Fills the values of a course: its span and days over all its rows, the result, the
// diagnosis-related group with its coefficients, and the accompanying person. An impossible span
// or count throws, and Read then returns false with the text.
void TRecOMS::ReadCourse(TClientDataSet& ds, const TOssidAccSetParams& head) {
  FV.insert(Col("KD"), Val(ds, OutCol("USL_QTY")));
  const int course = IntOf(ds, OutCol("PRSCS_CD"));
  QDate beg, end;
  QSet<QDate> days;
  bool transfer = false;
  for (const TRecOMSLookups::TCourseRow& r : FLk.CourseRows(course)) {
    transfer = transfer || r.Transfer;
    // A row without an end counts with its start. Rows from day 3 to day 7 and from day 9 without
    // an end give a span from day 3 to day 9.
    const QDate e = r.End.isValid() ? r.End : r.Beg;
    if (r.Beg.isValid() && (!beg.isValid() || r.Beg < beg)) beg = r.Beg;
    if (e.isValid() && (!end.isValid() || e > end)) end = e;
    if (r.Vis.isValid()) days.insert(r.Vis);
  }
  // Possible when a row ends before it begins; a negative span must not get into the count of days
  // below.
  if (beg.isValid() && end.isValid() && beg > end) throw Exception(QStringLiteral("Дата начальная больше даты конечной!"));
  FV.insert(Col("DATE_1"), beg.isValid() ? QVariant(beg) : QVariant());
  FV.insert(Col("DATE_2"), end.isValid() ? QVariant(end) : QVariant());
  qint64 kd = 0;
  // Group 1 counts the days between the dates, but at least one: from day 3 to day 9 is 6, and a
  // stay within one day is 1, as is one with a missing date. Otherwise the different visit dates
  // are counted, so two visits on one day make one.
  if (FUslGrp == 1) kd = beg.isValid() && end.isValid() ? std::max<qint64>(beg.daysTo(end), 1) : 1;
  else kd = days.size();
  if (kd > 999) throw Exception(QStringLiteral("Количество койко-дней больше чем 999!"));
  FKdZ = int(kd);
  if (transfer) FV.insert(Col("VB_P"), 1);
  // The record number serves as the case number under which the closed course was filed.
  const auto result = FLk.ClosedCourseResult(IntOf(ds, OutCol("OSSIDACC_ID")), IntOf(ds, OutCol("REC_NMB")));
  FV.insert(Col("RSLT"), result.first);
  FV.insert(Col("ISHOD"), result.second);
  if (FUslGrp == 1 && VarToIntDef(result.first, -1) == 105) {
    const QString ds0 = FLk.CourseFirstDiagnosis(course);
    if (!ds0.isEmpty()) FV.insert(Col("DS0"), DgnsCdDotted(ds0));
  }
  const QVariant inp = Val(ds, OutCol("PRSCSINPTP_ID"));
  const int inpTp = int(VarToIntDef(inp, -1));
  // Input kinds 0 and 2 are written as 1 and kind 1 as 2; other values, an empty one too, pass as
  // they are.
  FV.insert(Col("P_PER"), inpTp == 0 || inpTp == 2 ? QVariant(1) : inpTp == 1 ? QVariant(2) : inp);
  FV.insert(Col("PODR"), Val(ds, OutCol("PODR_OTD_CD")));
  FV.insert(Col("CRIT"), FLk.TherapyScheme(course));
  FV.insert(Col("VNOV_M"), TextOrNull(FLk.LowWeightChildren(FPrsCd, head.DtBeg, head.DtEnd)));
  if ((FFmt == 0 || FFmt == 5) && !Txt(ds, OutCol("CSG_NMB")).isEmpty()) {
    FV.insert(Col("N_KSG"), Val(ds, OutCol("CSG_NMB")));
    // These columns bear the same name in the output row and in the record, so one constant serves
    // both sides.
    for (const TRecCol c : {Col("VER_KSG"), Col("KSG_PG"), Col("BZTSZ"), Col("KOEF_D"), Col("KOEF_U"), Col("KOEF_UP"), Col("KOEF_Z")})
      FV.insert(c, Val(ds, RecColName(c)));
    FV.insert(Col("IT_SL"), Val(ds, OutCol("CFDFTR_VAL")));
    const QString slKoef = FLk.DifficultyCoefficients(course);
    FV.insert(Col("SL_KOEF"), TextOrNull(slKoef));
    // Coefficients sl001 and sl002 are those of an accompanying person.
    for (const QString& item : slKoef.split(QStringLiteral(", "), Qt::SkipEmptyParts))
      if (item.startsWith(QLatin1String("sl001/")) || item.startsWith(QLatin1String("sl002/"))) {
        // One match is enough, since both coefficients lead to the same person of the course.
        // ReadRow writes the person after ReadPatient has run.
        FCompanion = FLk.CourseCompanion(course);
        break;
      }
    FV.insert(Col("SL_K"), slKoef.isEmpty() ? 0 : 1);
    FV.insert(Col("PR_PR"), Val(ds, OutCol("RSINTRCS_CD")));
    FV.insert(Col("KOEF_PR"), Val(ds, OutCol("RSINTRCS_CF")));
  }
  FCovid = FLk.CovidOfCourse(course);
  // For a course the weight comes from the row itself, with or without COVID records.
  FV.insert(Col("WEI"), Val(ds, OutCol("PRSCS_WEIGHT")));
  FV.insert(Col("PRSCSDTBEG"), Val(ds, OutCol("PRSCS_DT_BEG")));
}

namespace {
// A random identifier in upper case without braces, a new one on each call.
QString NewPatientId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }
}  // namespace

// Fills the patient, the document and the representative. A patient who is his own representative,
// or has none given, goes under the stored PRSINS_UUID_CH and his own document. Any other gets a
// new identifier and the representative's data and document, and the result is true, so that the
// caller knows the identifier was generated.
bool ReadPatientValues(TClientDataSet& ds, const QDate& beg, TRecOMSLookups& lk, TRecValues& fv, bool older) {
  const int prsCd = IntOf(ds, OutCol("PRS_CD"));
  const QDate birth = DateOf(ds, OutCol("PRS_DT_BITH"));
  auto sex = [&](const char* col) { return Txt(ds, col) == QStringLiteral("Ж") ? 2 : 1; };
  fv.insert(Col("W"), sex("PRS_SEX"));
  fv.insert(Col("DR"), Val(ds, OutCol("PRS_DT_BITH")));
  const int par = IntOf(ds, OutCol("PRS_CD_PAR"), prsCd);
  const QString ot = Txt(ds, OutCol("PRS_PATRONYMIC")).trimmed();
  // A digit from 1 to 3 in a child's name holds the birth order, as the newborn branch shows. Past
  // that age the child is written under its own name, and the digits have to go.
  auto ownNames = [&](bool stripDigits) {
    QString im = Txt(ds, OutCol("PRS_NAME")).toUpper();
    if (stripDigits) im.remove(QRegularExpression(QStringLiteral("[123]")));
    fv.insert(Col("FAM"), Txt(ds, OutCol("PRS_SURNAME")).toUpper());
    fv.insert(Col("IM"), im);
    if (!ot.isEmpty()) {
      fv.insert(Col("OT"), ot.toUpper());
    } else {
      // Without a patronymic both marks are set, so the empty OT column is explained in the Z row.
      fv.insert(Col("DOST"), QStringLiteral("1"));
      fv.insert(Col("OS_SLUCH"), QStringLiteral("2"));
    }
  };
  // The kind, series and number are written together or not at all, so half a document never
  // appears. A null column name leaves out the date or the issuer.
  auto document = [&](const char* id, const char* ser, const char* nmb, const char* dt, const char* descr) {
    if (!Given(Val(ds, id)) || Txt(ds, ser).isEmpty() || Txt(ds, nmb).isEmpty()) return;
    fv.insert(Col("DOCTYPE"), Val(ds, id));
    fv.insert(Col("DOCSER"), Val(ds, ser));
    fv.insert(Col("DOCNUM"), Val(ds, nmb));
    if (dt) fv.insert(Col("DOCDATE"), Val(ds, dt));
    if (descr) fv.insert(Col("DOCORG"), Val(ds, descr));
  };
  if (par == prsCd) {
    fv.insert(Col("ID_PAC"), Val(ds, OutCol("PRSINS_UUID_CH")));
    ownNames(false);
    document("DCMPRS_ID", "PRS_PASP_SER", "PRS_PASP_NMB", "PRS_PASP_DT", "PRS_PASP_DESCR");
  } else {
    // The row's start decides: 29 days after birth the child is still written as a newborn through
    // NOVOR, and from day 30 on under its own name.
    if (birth.daysTo(beg) > 29) {
      ownNames(true);
    } else {
      // A newborn: sex, day, month, year and birth order.
      const QString im = Txt(ds, OutCol("PRS_NAME"));
      // A 2 in the name is looked for before a 3, and a name with neither gives order 1.
      const int order = im.contains(QLatin1Char('2')) ? 2 : im.contains(QLatin1Char('3')) ? 3 : 1;
      // Sex 2, the birth date text 050324 and order 1 give 205032401: one digit, six digits and
      // the order padded to two.
      fv.insert(Col("NOVOR"), QStringLiteral("%1%2%3")
                                             .arg(sex("PRS_SEX"))
                                             .arg(birth.toString(QStringLiteral("ddMMyy")))
                                             .arg(order, 2, 10, QLatin1Char('0')));
      // A premature child below the birth-weight norm.
      const QVariant weight = Val(ds, OutCol("PRS_WEIGHT_BITH"));
      // The norm is asked for last, so its read is spared when the child has no weight or is not
      // marked immature.
      if (Given(weight) && IntOf(ds, OutCol("PRS_IMMATURE"), 0) == 1 && int(VarToIntDef(weight, 0)) < lk.BirthWeightNorm())
        fv.insert(Col("VNOV_D"), weight);
      fv.insert(Col("DOST"), QStringLiteral("1, 2, 3"));
      QString os;
      if (lk.ChildrenOf(IntOf(ds, OutCol("OSSIDHD_ID")), par) > 1) os += QStringLiteral("1, ");
      if (Txt(ds, OutCol("PRS_PATRONYMIC_PAR")).trimmed().isEmpty()) os += QStringLiteral("2, ");
      // Each mark brings a comma and a space behind it, and the last pair is cut off: several
      // children and no patronymic of the representative give 1, 2. With no mark there is nothing
      // to cut.
      os.chop(os.isEmpty() ? 0 : 2);
      fv.insert(Col("OS_SLUCH"), TextOrNull(os));
    }
    fv.insert(Col("ID_PAC"), NewPatientId());
    fv.insert(Col("FAM_P"), TextOrNull(Txt(ds, OutCol("PRS_SURNAME_PAR")).toUpper()));
    fv.insert(Col("IM_P"), TextOrNull(Txt(ds, OutCol("PRS_NAME_PAR")).toUpper()));
    const QString otp = Txt(ds, OutCol("PRS_PATRONYMIC_PAR")).trimmed();
    if (otp.isEmpty()) fv.insert(Col("DOST_P"), QStringLiteral("1"));
    else fv.insert(Col("OT_P"), otp.toUpper());
    // With the sex unknown, the older layout leaves the column unset, while the other one writes
    // 1, as sex() does for anything but the female letter.
    if (!older || !Txt(ds, OutCol("PRS_SEX_PAR")).isEmpty()) fv.insert(Col("W_P"), sex("PRS_SEX_PAR"));
    fv.insert(Col("DR_P"), Val(ds, OutCol("PRS_DT_BITH_PAR")));
    // The older layout takes the representative's document without its date and issuer.
    document("DCMPRS_ID_PAR", "PRS_PASP_SER_PAR", "PRS_PASP_NMB_PAR", older ? nullptr : "PRS_PASP_DT_PAR",
             older ? nullptr : "PRS_PASP_DESCR_PAR");
  }
  fv.insert(Col("SNILS"), Val(ds, OutCol("PRS_SNILS")));
  return par != prsCd;
}

// The case columns copied as they stand in the output row.
struct TCaseCopy {
  TRecCol To;
  TOutCol From;
};
constexpr TCaseCopy cCaseCopies[] = {
    {Col("DS1"), OutCol("C_DSUN_CD")},          {Col("C_ZAB"), OutCol("DSCH_CD")},
    {Col("SL_ID"), OutCol("OSSID_SL_UUID_CH")}, {Col("PROFIL"), OutCol("PRFMD_ID")},
    {Col("VIDPOM"), OutCol("MDHLPTP_ID")},      {Col("PROFIL_K"), OutCol("PRFBD_ID")},
    {Col("PR_NOV"), OutCol("OSSIDACCTP_ID")},   {Col("IDSP"), OutCol("PYMETH_ID")},
    {Col("FOR_POM"), OutCol("MDHLPFRM_ID")},    {Col("VID_HMP"), OutCol("HTV_ID")},
    {Col("METOD_HMP"), OutCol("HTM_ID")},       {Col("TAL_D"), OutCol("PRSDIR_TAL_DT")},
    {Col("TAL_P"), OutCol("PRSDIR_PRSCS_DT")},  {Col("TAL_NUM"), OutCol("PRSDIR_TAL_NMB")},
};

// Fills the columns of the case and tells whether it counts as mobile. Rows outside format 4, or
// without a case, leave at the test near the end with false, before the phone and the dispensary
// columns. The date beg decides which special-occurrence codes are valid.
bool ReadCaseValues(TClientDataSet& ds, TRecOMSLookups& lk, const QDate& beg, int fmt, TRecValues& fv) {
  for (const TCaseCopy& c : cCaseCopies) fv.insert(c.To, Val(ds, c.From));
  if (IntOf(ds, OutCol("USLGRP_CD")) == 3) fv.insert(Col("P_CEL"), Val(ds, OutCol("VISGL_CD_V025")));
  if (Given(Val(ds, OutCol("LPU_CD_DIR")))) fv.insert(Col("NPR_MO"), Val(ds, OutCol("LPU_CD_DIR")));
  if (Given(Val(ds, OutCol("PRSDIR_DT")))) fv.insert(Col("NPR_DATE"), Val(ds, OutCol("PRSDIR_DT")));
  const QString hist = Txt(ds, OutCol("PRSCRD_NMB_EXT"));
  // Without an external card number the patient's id stands in; a longer number is cut to 50
  // signs.
  fv.insert(Col("NHISTORY"), hist.isEmpty() ? QString::number(IntOf(ds, OutCol("PRS_CD"))) : hist.left(50));
  // The special-occurrence codes: the pillow service adds its code.
  QString os = Txt(ds, OutCol("SPCOCCUR_CD_SET"));
  // Adds a valid code behind a comma, or alone when the list is blank: a list of 3 and the code 7
  // give 3,7. Without a valid code the list stays as it is.
  auto append = [&](const char* flag) {
    const QString code = lk.SpecialCode(flag, beg);
    if (!code.isEmpty()) os = os.trimmed().isEmpty() ? code : os + QLatin1Char(',') + code;
  };
  if (IntOf(ds, OutCol("USL_IS_PODUSH")) == 1) append("SPCOCCUR_PODUSH");
  // An oncology record that ends a cancer suspicion with this row.
  if (lk.EndsCancerSuspicion(IntOf(ds, OutCol("VISUSL_ID")), IntOf(ds, OutCol("PRSSL_ID")), IntOf(ds, OutCol("PRSCS_CD")))) append("SPCOCCUR_ONCSUSP_END");
  fv.insert(Col("OS_T002"), TextOrNull(os));
  if (fmt != 4 || !Given(Val(ds, OutCol("PRSSL_ID")))) return false;
  const QString tel = Txt(ds, OutCol("PRS_PHONE_WORK")).trimmed();
  if (!tel.isEmpty()) fv.insert(Col("TEL"), tel.left(100));
  fv.insert(Col("DISP"), Val(ds, OutCol("DSPTP_ID")));
  fv.insert(Col("RSLT_D"), Val(ds, OutCol("RSLTSLDSP_ID")));
  fv.insert(Col("VBR"), Val(ds, OutCol("PRSSL_MOBILE")));
  return IntOf(ds, OutCol("PRSSL_MOBILE")) == 1;
}

void TRecOMS::ReadPatient(TClientDataSet& ds) {
  // Remembers that the identifier was made here, so that RenewGeneratedIds may replace it.
  FGenPatientId = ReadPatientValues(ds, FBeg, FLk, FV, false);
  if (FFmt == 8 && IntOf(ds, OutCol("PRGTP_ID")) == 2) FV.insert(Col("MR"), TextOrNull(Txt(ds, OutCol("ADDR_DESCR_REG")).left(100)));
}

// Writes the address and then one of two sets: that of an uninsured patient, which returns early
// so that the empty policy columns are not taken up, or that of the policy and its insurer.
void TRecOMS::ReadPolicy(TClientDataSet& ds, const TOssidAccSetParams& head) {
  const TGlbVar* glb = GlbVarGet(FObj);
  FV.insert(Col("ADRES"), Val(ds, head.AddrTpId != 0 ? OutCol("ADDR_DESCR_PLC") : OutCol("ADDR_DESCR_REG")));
  // Only formats 0 and 5 know the uninsured, and the kind, series and number must all be missing;
  // in other formats such a row goes on with empty policy columns.
  if ((FFmt == 0 || FFmt == 5) && !Given(Val(ds, OutCol("PLCYTP_ID"))) && Txt(ds, OutCol("PRSINS_POLICY_SER")).isEmpty() &&
      Txt(ds, OutCol("PRSINS_POLICY_NMB")).isEmpty()) {
    FV.insert(Col("VPOLIS"), 1);
    FV.insert(Col("SPOLIS"), QStringLiteral("0000"));
    FV.insert(Col("NPOLIS"), QStringLiteral("0000"));
    // The uninsured are billed to the main region.
    FV.insert(Col("SMO"), glb->RgnCdMain);
    FV.insert(Col("SMO_OK"), TextOrNull(head.RgnOkato));
    FV.insert(Col("CN"), Val(ds, OutCol("RCCW_CD_SMB_3")));
    return;
  }
  FV.insert(Col("VPOLIS"), Val(ds, OutCol("PLCYTP_ID")));
  if (IntOf(ds, OutCol("PLCYTP_ID")) == 3) {
    // For a policy of kind 3 the document's date and issuer are left out. Both were written by
    // ReadPatient, so this method has to run after it.
    FV.remove(Col("DOCDATE"));
    FV.remove(Col("DOCORG"));
  }
  FV.insert(Col("SPOLIS"), Val(ds, OutCol("PRSINS_POLICY_SER")));
  FV.insert(Col("NPOLIS"), Val(ds, OutCol("PRSINS_POLICY_NMB")));
  // The insurer's name is written only when neither its code nor its OGRN is known; otherwise the
  // code is, cut to five signs.
  if (Txt(ds, OutCol("INSC_CDE")).isEmpty() && Txt(ds, OutCol("INSC_OGRN")).isEmpty())
    FV.insert(Col("SMO_NAM"), TextOrNull(Txt(ds, OutCol("INSC_NAME")).left(100)));
  else
    FV.insert(Col("SMO"), TextOrNull(Txt(ds, OutCol("INSC_CDE")).left(5)));
  FV.insert(Col("SMO_OGRN"), Val(ds, OutCol("INSC_OGRN")));
  FV.insert(Col("SMO_OK"), Val(ds, OutCol("RGN_OKATO")));
}

// Adds the members of a staff set that are not on the list yet. A doctor who is both in the
// course's set and in the operation's appears once, but twice if listed under two V021 codes.
// Without an institution code no identifier can be formed, and nothing is added.
void TRecOMS::AddStaff(RecOMS::TUsl& u, int mdprssetId) {
  if (FCodeMo.isEmpty() || mdprssetId < 0) return;
  for (const auto& [prvs, doct] : FLk.Staff(mdprssetId)) {
    const TMdPrs m{prvs, DoctorIdent(FCodeMo, doct)};
    if (std::none_of(u.Staff.begin(), u.Staff.end(), [&](const TMdPrs& s) { return s.Prvs == m.Prvs && s.Id == m.Id; }))
      u.Staff.push_back(m);
  }
}

// Makes one service of the whole course, with quantity 1 and the dates of the row. It reads DS1
// from FV, so ReadCaseValues has to come first. The operation, department and child flag are added
// by the caller.
RecOMS::TUsl TRecOMS::CourseService(TClientDataSet& ds) {
  RecOMS::TUsl u;
  u.IdServ = Txt(ds, OutCol("OSSID_USL_UUID_CH"));
  u.Ds1 = FV.value(Col("DS1")).toString();
  u.DateIn = FBeg;
  u.DateOut = FEnd;
  u.Profil = IntOf(ds, OutCol("PRFMD_ID"));
  u.Prvs = Val(ds, OutCol("MDSPC_CD_V021"));
  u.DoctCd = Txt(ds, OutCol("DOCT_CD"));
  u.CodeUsl = Txt(ds, OutCol("USL_CD_EXT"));
  AddStaff(u, FLk.CourseStaffSet(IntOf(ds, OutCol("PRSCS_CD"))));
  // The coefficients add to the price: 1000 with a BZTSZ of 200, a KOEF_D of 1.5 and a CFDFTR_VAL
  // of 0.1 gives 1000 + 30 = 1030.
  const double tarif = Round2(Num(ds, OutCol("C_USL_PRICE")) + Num(ds, OutCol("BZTSZ")) * Num(ds, OutCol("KOEF_D")) * Num(ds, OutCol("CFDFTR_VAL")));
  u.Tarif = tarif;
  u.KolUsl = 1;
  if (Given(Val(ds, OutCol("OSSID_NPL")))) u.Npl = IntOf(ds, OutCol("OSSID_NPL"));
  const double payCf = Num(ds, OutCol("OSSID_PAY_CF"));
  // Compared in whole hundredths, so that a tiny binary difference from 1 does not count. A
  // coefficient of 0.8 turns a tariff of 1030 into a sum of 824, while the tariff itself stays.
  if (qRound64(payCf * 100) == 100) {
    u.SumV = tarif;
  } else {
    u.NplCf = payCf;
    u.SumV = Round2(tarif * payCf);
  }
  return u;
}

// Builds the list of services and the totals for the S row. A course of group 1 or 2 goes by its
// operations; groups 3 and 4 go by the case when the row has one, else by its single visit
// service. Any other row is left without services and with totals of 0.
void TRecOMS::ReadServices(TClientDataSet& ds) {
  FSumM = 0;
  FEdCol = 0;
  // The child flag depends on the profile, so this is called after the service's profile has been
  // set.
  auto departments = [&](RecOMS::TUsl& u) {
    u.Det = ChildFlag(FBirth, FBeg, u.Profil, true);
    u.PodrLic = Txt(ds, OutCol("PODR_LIC_CD"));
    u.Lpu1 = Txt(ds, OutCol("PODR_ID_F033"));
  };
  if ((FUslGrp == 1 || FUslGrp == 2) && Given(Val(ds, OutCol("PRSCS_CD")))) {
    const auto& opers = FLk.CourseOpers(IntOf(ds, OutCol("PRSCS_CD")));
    // A course without operations still gives its one priced service.
    if (opers.empty()) {
      RecOMS::TUsl u = CourseService(ds);
      departments(u);
      FSumM = u.SumV;
      FEdCol = 1;
      FUsl.push_back(u);
    }
    for (size_t i = 0; i < opers.size(); ++i) {
      RecOMS::TUsl u;
      // The first operation is joined to the priced service of the course, and the totals come
      // from it alone; the others are listed with their own dates and counts but no price. Three
      // operations thus make three services and one sum.
      if (i == 0) {
        u = CourseService(ds);
        FSumM = u.SumV;
        FEdCol = 1;
      } else {
        u.IdServ = opers[i].Uuid;
        u.CodeUsl = Txt(ds, OutCol("USL_CD_EXT"));
        u.DateIn = u.DateOut = opers[i].Beg;
        u.Profil = IntOf(ds, OutCol("PRFMD_ID"));
        u.Prvs = Val(ds, OutCol("MDSPC_CD_V021"));
        u.DoctCd = Txt(ds, OutCol("DOCT_CD"));
        u.Ds1 = FV.value(Col("DS1")).toString();
        u.KolUsl = opers[i].Cnt;
      }
      u.VidVme = opers[i].OperCd;
      departments(u);
      // For the first operation this adds to the course's staff already on the list, and AddStaff
      // leaves out those named in both sets.
      AddStaff(u, opers[i].StaffSet);
      u.Impl = FLk.Implants(opers[i].Id);
      FUsl.push_back(u);
    }
    return;
  }
  if (FUslGrp != 3 && FUslGrp != 4) return;
  if (Given(Val(ds, OutCol("PRSSL_ID")))) {
    ReadCaseServices(ds);
    return;
  }
  if (Given(Val(ds, OutCol("VISUSL_ID")))) ReadVisitServices(ds);
}

namespace {
// The biopsy flag is written only for the two biopsy services.
void SetBiopsy(RecOMS::TUsl& u, const TRecOMSLookups::TVisitUsl& v) {
  // The decision rests on the service code as it stands now, so this has to be called again
  // whenever the code changes, as ReadCaseServices does.
  const bool biopsy = u.CodeUsl == QLatin1String("1.1.3.031") || u.CodeUsl == QLatin1String("1.1.3.097");
  u.Biopsy = biopsy ? v.Biopsy : QVariant();
}
}  // namespace

// Fills what a visit service has in common inside and outside a case. Tariff and sum are left to
// the two callers, which price by different rules.
RecOMS::TUsl TRecOMS::VisitService(TClientDataSet& ds, const TRecOMSLookups::TVisitUsl& v) {
  RecOMS::TUsl u;
  u.IdServ = v.Uuid;
  u.DateIn = u.DateOut = v.Vis;
  // The visit's own profile comes first; the row's stands in when the visit has none, which is
  // kept as -1.
  u.Profil = v.Profil >= 0 ? v.Profil : IntOf(ds, OutCol("PRFMD_ID"));
  u.Prvs = Val(ds, OutCol("MDSPC_CD_V021"));
  u.DoctCd = Txt(ds, OutCol("DOCT_CD"));
  // Likewise the service's own diagnosis, else the DS1 of the row, which ReadCaseValues has put
  // into FV.
  u.Ds1 = v.Ds.isEmpty() ? FV.value(Col("DS1")).toString() : DgnsCdDotted(v.Ds);
  u.CodeUsl = Txt(ds, OutCol("USL_CD_EXT"));
  u.KolUsl = v.Qty;
  u.VidVme = v.OperCd;
  u.Det = ChildFlag(FBirth, FBeg, u.Profil, true);
  u.PodrLic = Txt(ds, OutCol("PODR_LIC_CD"));
  u.Lpu1 = Txt(ds, OutCol("PODR_ID_F033"));
  AddStaff(u, v.StaffSet);
  // The operation codes of the service and its sub-services; their UET.
  QStringList codes;
  if (!v.OperCd.isEmpty()) codes << v.OperCd;
  // The units of the sub-services are added to the service's own: 1.5 with 0.5 and 0.75 makes
  // 2.75.
  double uet = v.Uet;
  for (const TRecOMSLookups::TSubUsl& sub : FLk.SubServices(v.Id)) {
    if (!sub.OperCd.isEmpty()) codes << sub.OperCd;
    uet += sub.Uet;
  }
  u.OperCdSet = codes.join(QLatin1Char(','));
  SetBiopsy(u, v);
  // Less than a hundredth counts as no UET at all; the quantity and the tooth then stay unset, and
  // the callers take their pricing without units.
  if (uet >= 0.01) {
    u.KolUet = Round2(uet);
    u.ToothNmb = v.Tooth;
  }
  return u;
}

// Handles a row with one visit service outside any case: the service itself becomes the first
// entry, and its sub-services follow as entries of their own.
void TRecOMS::ReadVisitServices(TClientDataSet& ds) {
  const TRecOMSLookups::TVisitUsl* v = FLk.VisitService(IntOf(ds, OutCol("VISUSL_ID")));
  if (!v) return;
  const double price = Num(ds, OutCol("C_USL_PRICE"));
  RecOMS::TUsl u = VisitService(ds, *v);
  // A record that names no service is listed without a price, and the code that VisitService took
  // from the row is removed again.
  if (!v->HasUsl) {
    u.CodeUsl.clear();
    u.Biopsy = QVariant();
  } else if (!FByWork || u.KolUet < 0.01) {
    // Priced by quantity: the price times the quantity times a coefficient, OSSID_PAY_CF for
    // telemedicine and OSSID_UET_CF otherwise. A price of 500, a quantity of 2 and a coefficient
    // of 0.8 give 800, while the tariff stays 500.
    u.Tarif = price;
    if (FTele) {
      u.NplCf = Num(ds, OutCol("OSSID_PAY_CF"));
      u.SumV = Round2(price * u.KolUsl * u.NplCf);
    } else {
      u.SumV = Round2(price * u.KolUsl * FUetCf);
    }
  } else {
    // Priced by units, the tariff is the whole amount and equals the sum: 100 for a unit and 2.5
    // units give 250 in both.
    u.Tarif = u.SumV = Round2(price * u.KolUet);
  }
  FSumM = u.SumV;
  FEdCol = u.KolUsl;
  FUsl.push_back(u);
  // The sub-services: the service's values with their own operation and UET.
  for (const TRecOMSLookups::TSubUsl& sub : FLk.SubServices(v->Id)) {
    RecOMS::TUsl s;
    s.DateIn = u.DateIn;
    s.DateOut = u.DateOut;
    s.Profil = u.Profil;
    s.Prvs = u.Prvs;
    s.DoctCd = u.DoctCd;
    s.Ds1 = u.Ds1;
    s.Det = u.Det;
    s.PodrLic = u.PodrLic;
    s.Lpu1 = u.Lpu1;
    s.IdServ = sub.Uuid;
    s.VidVme = sub.OperCd;
    // A sub-service has no staff set of its own in the lookup, so it takes that of the visit.
    AddStaff(s, v->StaffSet);
    if (sub.Uet >= 0.01) {
      s.KolUet = sub.Uet;
      s.ToothNmb = sub.Tooth;
    }
    // When the service has no code, its sub-services stay without code, quantity and price too.
    if (v->HasUsl) {
      s.CodeUsl = u.CodeUsl;
      s.KolUsl = u.KolUsl;
      if (FByWork && s.KolUet >= 0.01) {
        s.Tarif = s.SumV = Round2(price * s.KolUet);
        FEdCol += s.KolUsl;
      }
    }
    FSumM += s.SumV;
    FUsl.push_back(s);
  }
}

// Handles all services of a case under one service code. The closing service comes first and
// carries the price; what the others cost depends on their UET and on whether the service is
// priced by work.
void TRecOMS::ReadCaseServices(TClientDataSet& ds) {
  const auto order = FLk.CaseServicesInOrder(IntOf(ds, OutCol("PRSSL_ID")));
  // Two prices of the row are in play: C_USL_PRICE in price and USLPR_PRICE in rowPrice. Which one
  // a service takes is decided below.
  const double price = Num(ds, OutCol("C_USL_PRICE")), rowPrice = Num(ds, OutCol("USLPR_PRICE"));
  // The row's outside code, else the first one of the case's services.
  QString code = Txt(ds, OutCol("USL_CD_EXT")).trimmed();
  // The closing service stands first, so its code is preferred to those of the other visits. The
  // code found then goes to every service of the case.
  for (const TRecOMSLookups::TVisitUsl* v : order)
    if (code.isEmpty()) code = v->UslCdExt;
  for (const TRecOMSLookups::TVisitUsl* v : order) {
    RecOMS::TUsl u = VisitService(ds, *v);
    u.CodeUsl = code;
    // Repeated because VisitService judged the biopsy flag by the row's code, which has just been
    // replaced.
    SetBiopsy(u, *v);
    if (u.KolUet < 0.01) {
      u.KolUet = 0;
      // Without units, the closing service takes C_USL_PRICE, or USLPR_PRICE when priced by work.
      // The other services get a price only when priced by work and are otherwise listed without
      // one.
      if (v->Closed) {
        u.Tarif = FByWork ? rowPrice : price;
        u.SumV = Round2(u.Tarif.toDouble() * u.KolUsl);
        // A mobile case adds five per cent to the closing service alone, 1000 becoming 1050. The
        // tariff stays as it was, and PutService writes the coefficient beside it.
        if (FVbr) {
          u.NplCf = 1.05;
          u.SumV = Round2(u.SumV * 1.05);
        }
        FEdCol = 1;
      } else if (FByWork) {
        u.Tarif = rowPrice;
        u.SumV = Round2(rowPrice * u.KolUsl);
      }
    } else if (FByWork) {
      // Priced by its UET: the closing service at the row's price, the others at the registry price.
      u.Tarif = u.SumV = Round2((v->Closed ? price : rowPrice) * u.KolUet);
      // This relies on the closing service coming first: it sets the count, and the later ones add
      // to it. A closing quantity of 1 and two further services of 1 give 3.
      FEdCol = v->Closed ? u.KolUsl : FEdCol + u.KolUsl;
    } else {
      // With units but not priced by work, each service takes the price times its quantity and
      // OSSID_UET_CF, while the count for the S row comes from the closing service alone.
      u.Tarif = price;
      u.SumV = Round2(price * u.KolUsl * FUetCf);
      if (v->Closed) FEdCol = u.KolUsl;
    }
    FSumM += u.SumV;
    FUsl.push_back(u);
  }
}

// ------------------------------------------------------------ writing

void TRecOMS::RenewGeneratedIds() {
  // A stored identifier of the patient is left alone. To be called before the blocks are written,
  // since the Z, S and further rows all copy ID_PAC and have to agree.
  if (FGenPatientId) FV.insert(Col("ID_PAC"), NewPatientId());
}

void TRecOMS::PutPatient(TClientDataSet& rec) {
  PutPatientColumns(*FCols, rec, FV);
}

// Writes the same patient columns to whichever row is open. Values not set are skipped by Put, so
// a patient without a representative leaves those columns empty.
void PutPatientColumns(TRecFields& cols, TClientDataSet& rec, const TRecValues& fv) {
  for (const TRecCol c : cPatientCols) Put(cols.Of(rec, c), fv.value(c));
}

// Adds the one Z row of the case, with the account's number and date, the patient, the policy and
// the outcome. FV must have been filled by Read before.
bool TRecOMS::WriteBlockZ(TClientDataSet& rec, const TOssidAccSetParams& head) {
  try {
    rec.Append();
    Put(rec, Col("BLOCK_CD"), QStringLiteral("Z"));
    // The header id holds the year and month in one number: 202403 gives 2024 and 3.
    Put(rec, Col("YEAR"), head.OssidHdIdFrom / 100);
    Put(rec, Col("MONTH"), head.OssidHdIdFrom % 100);
    Put(rec, Col("NSCHET"), head.AccNmb);
    Put(rec, Col("DSCHET"), head.AccDt.isValid() ? QVariant(head.AccDt) : QVariant());
    // The customer's insurer code goes first and the patient's SMO stands in when it is missing;
    // either is cut to five signs.
    if (head.PlatReq)
      Put(rec, Col("PLAT"), TextOrNull((Given(head.CustInscCde) ? VarToStr(head.CustInscCde) : FV.value(Col("SMO")).toString()).left(5)));
    PutPatient(rec);
    for (const TRecCol c : {Col("CODE_MO"), Col("PR_NOV"), Col("INV"), Col("SOC"), Col("NEXT_D"), Col("MO_PR"), Col("VZ"), Col("VPOLIS"), Col("SPOLIS"), Col("NPOLIS"), Col("SMO"),
                          Col("SMO_OGRN"), Col("SMO_OK"), Col("SMO_NAM"), Col("NOVOR"), Col("VNOV_D"), Col("VNOV_M"), Col("DATE_1"), Col("DATE_2"), Col("USL_OK"),
                          Col("VIDPOM"), Col("IDCASE"), Col("OS_SLUCH"), Col("IDSP"), Col("FOR_POM"), Col("RSLT"), Col("ISHOD")})
      Put(rec, c, FV.value(c));
    // The Z row carries the days counted over the whole course by ReadCourse, while the S row
    // carries the KD taken from USL_QTY.
    Put(rec, Col("KD"), FKdZ);
    if (FFmt == 4) {
      for (const TRecCol c : {Col("TEL"), Col("DISP"), Col("RSLT_D"), Col("VBR")}) Put(rec, c, FV.value(c));
      Put(rec, Col("P_OTK"), 0);
    }
    for (const TRecCol c : {Col("NPR_MO"), Col("NPR_DATE"), Col("NPR_NUM"), Col("VB_P")}) Put(rec, c, FV.value(c));
    rec.Post();
    return true;
  } catch (const std::exception& e) {
    // A failure between Append and Post leaves the row open; cancelling it brings the dataset back
    // to browsing, ready for the next record.
    if (rec.State() != dsBrowse) rec.Cancel();
    FLastError = QStringLiteral("Proc: TRecOMS.WriteBlockZ (%1, %2)").arg(FPrsCd).arg(ExceptionMessage(e));
    return false;
  }
}

void TRecOMS::PutService(TClientDataSet& rec, const RecOMS::TUsl& u, int nmb) {
  rec.Append();
  Put(rec, Col("BLOCK_CD"), QStringLiteral("U"));
  Put(rec, Col("SL_ID"), FV.value(Col("SL_ID")));
  Put(rec, Col("LPU_1"), TextOrNull(u.Lpu1));
  Put(rec, Col("PODR"), FV.value(Col("PODR")));
  PutPatient(rec);
  Put(rec, Col("DET"), u.Det);
  Put(rec, Col("DS1"), TextOrNull(u.Ds1));
  if (!FCodeMo.isEmpty()) Put(rec, Col("IDDOKT"), DoctorIdent(FCodeMo, u.DoctCd));
  Put(rec, Col("IDSERV"), TextOrNull(u.IdServ));
  if (u.Profil >= 0) Put(rec, Col("PROFIL"), u.Profil);
  Put(rec, Col("PRVS"), u.Prvs);
  Put(rec, Col("CODE_USL"), TextOrNull(u.CodeUsl));
  Put(rec, Col("MR_USL_N"), TextOrNull(u.StaffText()));
  Put(rec, Col("VID_VME"), TextOrNull(u.VidVme));
  Put(rec, Col("TARIF"), u.Tarif);
  Put(rec, Col("KOL_USL"), u.KolUsl);
  Put(rec, Col("KOL_UET"), u.KolUet);
  Put(rec, Col("SUMV"), u.SumV);
  Put(rec, Col("DATE_IN"), u.DateIn);
  Put(rec, Col("DATE_OUT"), u.DateOut);
  Put(rec, Col("P_OTK"), 0);
  Put(rec, Col("OPERCDSET"), TextOrNull(u.OperCdSet));
  Put(rec, Col("TOOTHNMB"), u.ToothNmb);
  Put(rec, Col("BIOPSY"), u.Biopsy);
  // The number of the service within its case, counted from 1 by WriteBlockS.
  Put(rec, Col("REC_NMB"), nmb);
  if (FUslGrp == 1 || FUslGrp == 2) {
    // With an NPL the coefficient goes along with it, whatever its value; without one it is
    // written only when it differs from 1 in the hundredths.
    if (u.Npl >= 0) {
      Put(rec, Col("NPL"), u.Npl);
      Put(rec, Col("NPL_CF"), u.NplCf);
    } else if (qRound64(u.NplCf * 100) != 100) {
      Put(rec, Col("NPL_CF"), u.NplCf);
    }
  } else if ((FVbr && Given(u.Tarif)) || FTele) {
    // Outside courses the coefficient appears on the priced services of a mobile case and on all
    // services of a telemedicine row.
    Put(rec, Col("NPL_CF"), u.NplCf);
  }
  // Posted before the implants, because each of them appends a row of its own to the same dataset.
  rec.Post();
  // The implants carry the identifier of the service they follow.
  for (const TPrsCsOperImpl& i : u.Impl) {
    rec.Append();
    Put(rec, Col("BLOCK_CD"), QStringLiteral("I"));
    Put(rec, Col("SL_ID"), FV.value(Col("SL_ID")));
    PutPatient(rec);
    Put(rec, Col("IDSERV"), TextOrNull(u.IdServ));
    Put(rec, Col("DATE_MED"), i.Dt);
    // A missing code is kept as -1 and must not get into the record as a number.
    Put(rec, Col("CODEMEDDEV"), i.ImplCd < 0 ? QVariant() : QVariant(i.ImplCd));
    Put(rec, Col("NUMBER_SER"), TextOrNull(i.Nmb));
    rec.Post();
  }
}

// Writes one D row. The date and the scheme code are always offered, the details of the drug only
// when its group asks for them, as AddCovid decided.
void TRecOMS::PutCovid(TClientDataSet& rec, const TRecOMSLookups::TCovid& c) {
  rec.Append();
  Put(rec, Col("BLOCK_CD"), QStringLiteral("D"));
  Put(rec, Col("SL_ID"), FV.value(Col("SL_ID")));
  PutPatient(rec);
  Put(rec, Col("DATA_INJ"), c.DtInj.isValid() ? QVariant(c.DtInj) : QVariant());
  Put(rec, Col("CODE_SH"), c.SchCd);
  if (c.MnnReq) {
    Put(rec, Col("REGNUM"), c.MdPrepCd);
    Put(rec, Col("ED_IZM"), c.SizeCd);
    Put(rec, Col("DOSE_INJ"), c.Dose);
    Put(rec, Col("METHOD_INJ"), c.MthInjCd);
    Put(rec, Col("COL_INJ"), c.CntInj);
  }
  rec.Post();
}

// Writes one N row. What the list holds depends on the format: prescriptions of the case in format
// 4, referrals of the oncology record in the others. The two branches below therefore write
// different members of the same structure.
void TRecOMS::PutReferral(TClientDataSet& rec, const TRecOMSLookups::TDir& d) {
  rec.Append();
  Put(rec, Col("BLOCK_CD"), QStringLiteral("N"));
  Put(rec, Col("SL_ID"), FV.value(Col("SL_ID")));
  Put(rec, Col("NAPR_DATE"), d.Dt);
  Put(rec, Col("NAPR_NUM"), d.Nmb);
  Put(rec, Col("NAPR_MO"), d.LpuTo);
  Put(rec, Col("NAZ_V"), d.MthDgn);
  Put(rec, Col("NAPR_USL"), d.OperCd);
  if (FFmt == 4) {
    // A prescription of the case.
    Put(rec, Col("NAZ_R"), d.NznId);
    Put(rec, Col("NAZ_IDDOKT"), d.MainPrvs);
    Put(rec, Col("NAZ_PMP"), d.PrfMd);
    Put(rec, Col("NAZ_PK"), d.PrfBd);
  } else {
    Put(rec, Col("NAPR_V"), d.DirKnd);
  }
  rec.Post();
}

// Writes an O row for each service, an L row for each of its medicines and a J row for each
// injection. They are tied together by ONKUSL_ID, the number of the service: the medicines and
// injections of the second service all carry 2. FOnc must be set.
void TRecOMS::PutOncology(TClientDataSet& rec) {
  // Opens a row and fills its key columns, but leaves it open: the caller adds the rest and posts
  // it before opening the next.
  auto row = [&](const char* letter, int nmb) {
    rec.Append();
    Put(rec, Col("BLOCK_CD"), QLatin1String(letter));
    Put(rec, Col("SL_ID"), FV.value(Col("SL_ID")));
    Put(rec, Col("ONKUSL_ID"), nmb);
  };
  int nmb = 0;
  for (const RecOMS::TPrsSlOncUsl& u : FOnc->Usl) {
    row("O", ++nmb);
    Put(rec, Col("USL_TIP"), u.UslTip);
    Put(rec, Col("HIR_TIP"), u.HirTip);
    Put(rec, Col("LEK_TIP_L"), u.LekTipL);
    Put(rec, Col("LEK_TIP_V"), u.LekTipV);
    Put(rec, Col("LUCH_TIP"), u.LuchTip);
    rec.Post();
    for (const RecOMS::TPrsSlOncUslMed& m : u.Med) {
      row("L", nmb);
      Put(rec, Col("REGNUM"), m.RegNum);
      Put(rec, Col("REGNUM_DOP"), m.RegNumDop);
      Put(rec, Col("CODE_SH"), m.CodeSh);
      rec.Post();
      for (const RecOMS::TPrsSlOncUslMedInj& i : m.Inj) {
        row("J", nmb);
        Put(rec, Col("REGNUM"), m.RegNum);
        Put(rec, Col("DATE_INJ"), i.Dt.isValid() ? QVariant(i.Dt) : QVariant());
        Put(rec, Col("KV_INJ"), i.KvInj);
        Put(rec, Col("KIZ_INJ"), i.KizInj);
        Put(rec, Col("S_INJ"), i.Price);
        // The injected and the used quantity are priced separately and rounded each: a price of
        // 12.50 with KvInj 3 and KizInj 4 gives 37.50 here and 50.00 in the next column.
        Put(rec, Col("SV_INJ"), Round2(i.Price * i.KvInj));
        Put(rec, Col("SIZ_INJ"), Round2(i.Price * i.KizInj));
        Put(rec, Col("RED_INJ"), i.Red);
        rec.Post();
      }
    }
  }
}

// Writes the S row and then the rows that belong to it: drugs, services with implants, referrals
// and oncology. The S row is posted first, since each of the helpers appends to the same dataset.
bool TRecOMS::WriteBlockS(TClientDataSet& rec, const TOssidAccSetParams& head) {
  Q_UNUSED(head);
  try {
    rec.Append();
    Put(rec, Col("BLOCK_CD"), QStringLiteral("S"));
    for (const TRecCol c : {Col("SL_ID"), Col("LPU_1"), Col("PODR")}) Put(rec, c, FV.value(c));
    PutPatient(rec);
    Put(rec, Col("DATE_1"), FBeg.isValid() ? QVariant(FBeg) : QVariant());
    Put(rec, Col("DATE_2"), FEnd.isValid() ? QVariant(FEnd) : QVariant());
    Put(rec, Col("ED_COL"), FEdCol);
    Put(rec, Col("SUM_M"), FSumM);
    for (const TRecCol c : {Col("KD"), Col("WEI"), Col("KP"), Col("P_PER"), Col("PROFIL"), Col("PROFIL_K"), Col("DS1"), Col("DS0"), Col("DS2"), Col("DS3"), Col("IDCASE"),
                          Col("VID_HMP"), Col("METOD_HMP"), Col("TAL_D"), Col("TAL_P"), Col("TAL_NUM"), Col("NHISTORY"), Col("OS_T002"), Col("TELEMED"),
                          Col("UET_CF"), Col("N_KSG")})
      Put(rec, c, FV.value(c));
    // The group's coefficients go out only together with its number. CRIT is filled for every
    // course by ReadCourse but reaches the record only here.
    if (Given(FV.value(Col("N_KSG"))))
      for (const TRecCol c : {Col("VER_KSG"), Col("KSG_PG"), Col("KOEF_Z"), Col("KOEF_UP"), Col("BZTSZ"), Col("KOEF_D"), Col("KOEF_U"), Col("SL_K"), Col("CRIT"),
                            Col("IT_SL"), Col("SL_KOEF"), Col("PR_PR"), Col("KOEF_PR")})
        Put(rec, c, FV.value(c));
    Put(rec, Col("PRSCSDTBEG"), FV.value(Col("PRSCSDTBEG")));
    // Only a true value is written, as 1; false leaves the column empty instead of writing 0.
    if (FV.value(Col("MSE")).toBool()) Put(rec, Col("MSE"), 1);
    // The accompanying diagnoses are also written as the standard's code.
    Put(rec, Col("CODE_MES2"), FV.value(Col("DS2")));
    for (const TRecCol c : {Col("REAB"), Col("P_CEL"), Col("MOP"), Col("DN")}) Put(rec, c, FV.value(c));
    if (FFmt == 4) {
      Put(rec, Col("DS1_PR"), FV.value(Col("DS1_PR")));
      Put(rec, Col("DS2_N"), FV.value(Col("DS2_N")));
      // States 1 and 2 are kept, and everything else, a missing state included, is written as 3,
      // the same reduction as in Ds2N.
      const int dn = int(VarToIntDef(FV.value(Col("DN")), -1));
      Put(rec, Col("PR_D_N"), dn == 1 || dn == 2 ? dn : 3);
    }
    Put(rec, Col("C_ZAB"), FV.value(Col("C_ZAB")));
    Put(rec, Col("ONK_SL"), FOnc ? 1 : 0);
    if (FOnc) {
      const RecOMS::TPrsSlOnc& o = *FOnc;
      Put(rec, Col("DS_ONK"), o.Susp);
      Put(rec, Col("CONS"), FV.value(Col("CONS")));
      for (const auto& [col, v] : std::initializer_list<std::pair<TRecCol, const QVariant&>>{
               {Col("DS1_T"), o.Ds1T}, {Col("STAD"), o.Stad}, {Col("ONK_T"), o.OnkT}, {Col("ONK_N"), o.OnkN}, {Col("ONK_M"), o.OnkM}})
        Put(rec, col, v);
      if (VarToIntDef(o.Mtstz, 0) == 1) Put(rec, Col("MTSTZ"), 1);
      // WEI was already offered above. The weight of the oncology record replaces that one when
      // present, and an empty one leaves it, because Put skips clear values.
      for (const auto& [col, v] : std::initializer_list<std::pair<TRecCol, const QVariant&>>{
               {Col("SOD"), o.Sod}, {Col("K_FR"), o.KFr}, {Col("WEI"), o.Wei}, {Col("HEI"), o.Hei}, {Col("BSA"), o.Bsa}})
        Put(rec, col, v);
      Put(rec, Col("B_DIAG"), FV.value(Col("B_DIAG")));
      Put(rec, Col("B_PROT"), FV.value(Col("B_PROT")));
    }
    // The S row takes the child flag, doctor and specialty from the first service: the closing one
    // in a case, and the priced one in a course.
    if (!FUsl.empty()) {
      const RecOMS::TUsl& first = FUsl.front();
      Put(rec, Col("DET"), first.Det);
      if (!FCodeMo.isEmpty()) Put(rec, Col("IDDOKT"), DoctorIdent(FCodeMo, first.DoctCd));
      Put(rec, Col("PRVS"), first.Prvs);
      // The tariff is left out when the row has a UET quantity of its own, and KOL_UET is written
      // in its place.
      if (FUetQty < 0.01) Put(rec, Col("TARIF"), first.Tarif);
    }
    if (FUetQty >= 0.01) Put(rec, Col("KOL_UET"), FUetQty);
    rec.Post();
    for (const TRecOMSLookups::TCovid& c : FCovid) PutCovid(rec, c);
    // The position in the list becomes the service's number, so the first service, whose values
    // stand in the S row, is number 1.
    for (size_t i = 0; i < FUsl.size(); ++i) PutService(rec, FUsl[i], int(i) + 1);
    for (const TRecOMSLookups::TDir& d : FDir) PutReferral(rec, d);
    if (FOnc && (FFmt == 5 || FFmt == 8)) PutOncology(rec);
    return true;
  } catch (const std::exception& e) {
    // Cancels only the row still open; rows of this case posted before the failure remain in the
    // dataset.
    if (rec.State() != dsBrowse) rec.Cancel();
    FLastError = QStringLiteral("Proc: TRecOMS.WriteBlockS (PrsId = %1, %2)").arg(FPrsCd).arg(ExceptionMessage(e));
    return false;
  }
}
