#include "ServiceRules.h"

QString ReplUslCdExtFor(const TReplUslCdPass& pass, int ageAtCreation, int ageOnDec31, const QString& sex) {
  const bool male = sex == QStringLiteral("М");
  if (ageAtCreation <= pass.LowMax) return QLatin1String(male ? pass.MaleLow : pass.OtherLow);
  const int age = ageAtCreation >= pass.HighMin ? ageAtCreation : ageOnDec31;
  if (age >= pass.HighMin) return QLatin1String(male ? pass.MaleHigh : pass.OtherHigh);
  return QString();
}

QList<int> PodrCandidatesForPrf(const std::vector<TPodrPrf>& podrs, const QVariant& prfMdId, bool withBranchCode) {
  QList<int> out;
  if (prfMdId.isNull() || !prfMdId.isValid()) return out;
  const int prf = prfMdId.toInt();
  for (const TPodrPrf& p : podrs)
    if (p.HasOtdCd == withBranchCode && p.PrfMdIds.contains(prf)) out << p.PodrId;
  return out;
}

TPodrChoice ChoosePodr(const QList<int>& candidates, const QVariant& current, int& newPodrId) {
  const bool hasCurrent = current.isValid() && !current.isNull();
  if (candidates.isEmpty()) return TPodrChoice::NotFound;
  if (candidates.size() == 1) {
    if (hasCurrent && current.toInt() == candidates.first()) return TPodrChoice::Same;
    newPodrId = candidates.first();
    return TPodrChoice::Set;
  }
  return hasCurrent && candidates.contains(current.toInt()) ? TPodrChoice::AmbiguousKept : TPodrChoice::Ambiguous;
}
