#pragma once
// The fixed rules of the substitutions, kept as named data so that they
// stay visible and testable, and the pure helpers that apply them.
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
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
