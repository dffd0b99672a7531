/*
 * Decides, from plain values alone, what the substitutions, corrections and exports should do with
 * a row. The functions keep no state and run no statement: callers pass in what they have read and
 * act on the returned code, date or choice. Missing input mostly has its own result, such as an
 * empty text, an invalid date or nullopt, which the caller has to tell from a real one.
 */
#include "ServiceRules.h"

#include <QPair>
#include <algorithm>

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

// newPodrId is written only when the result is Set; with any other result the caller's variable is
// unchanged.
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

std::vector<TScStWorkItem> ScStWorkItems(const std::vector<TScStWorkItem>& rows) {
  std::vector<TScStWorkItem> out;
  QSet<QPair<int, QDate>> seen;
  for (const TScStWorkItem& r : rows) {
    // The profession is not part of the key: of two rows for one patient and day with professions
    // 10 and 20, only the first is kept, so the order of the rows matters.
    const QPair<int, QDate> key(r.PrsCd, r.Dt);
    if (seen.contains(key)) continue;
    seen.insert(key);
    out.push_back(r);
  }
  return out;
}

TScStWorkAct ScStWorkAction(int validCount, const QVariant& validPrfsId, const QDate& validBeg, int itemPrfsId,
                            const QDate& itemDt) {
  // The count is tested first because validPrfsId and validBeg mean something only when exactly
  // one period is valid.
  if (validCount > 1) return TScStWorkAct::Skip;
  if (validCount == 0) return TScStWorkAct::Add;
  if (!validPrfsId.isValid() || validPrfsId.isNull()) return TScStWorkAct::SetPrfs;
  if (validPrfsId.toInt() == itemPrfsId) return TScStWorkAct::Same;
  return validBeg == itemDt ? TScStWorkAct::SetPrfsDay : TScStWorkAct::AddAndEnd;
}

std::optional<QString> SnilsFormatted(const QString& value) {
  QString d;
  for (QChar c : value)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
  if (d.isEmpty() || d.size() > 11) return std::nullopt;
  // For example "12345678" becomes "00012345678" and is returned as "000-123-456 78".
  d = d.rightJustified(11, QLatin1Char('0'));
  return QStringLiteral("%1-%2-%3 %4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
}

int PrsUchCurrentLink(const std::vector<TPrsUchLink>& links) {
  const TPrsUchLink* best = nullptr;
  for (const TPrsUchLink& l : links) {
    if (!best) {
      best = &l;
      continue;
    }
    // A null date is before every date.
    const bool later = l.DtBeg.isValid() && (!best->DtBeg.isValid() || l.DtBeg > best->DtBeg);
    // Two null dates compare equal, so among undated links too the greater id wins.
    const bool same = l.DtBeg == best->DtBeg;
    if (later || (same && l.PrsUchId > best->PrsUchId)) best = &l;
  }
  return best ? best->PrsUchId : 0;
}

QDate CntrctRealizDate(const QDate& chosen, const QDate& cntrctBeg) {
  const QDate first(chosen.year(), chosen.month(), 1);
  // A contract begun on the 31st and a choice in April give 30 April; without the limit the date
  // would be invalid.
  return QDate(chosen.year(), chosen.month(), std::min(cntrctBeg.day(), first.daysInMonth()));
}

std::pair<QDate, QDate> LogChangeYearBounds(int year) { return {QDate(year, 1, 1), QDate(year, 12, 31)}; }

// ---- the dispensarisation exports ------------------------------------------

QString DspSqlCodes(const QStringList& codes) {
  QStringList quoted;
  for (const QString& c : codes) quoted << QLatin1Char('\'') + c + QLatin1Char('\'');
  return quoted.join(QStringLiteral(", "));
}

QDate DspBirthday(const QDate& birth, int year) {
  if (!birth.isValid()) return QDate();
  // Handled apart because QDate(year, 2, 29) is invalid in a common year.
  if (birth.month() == 2 && birth.day() == 29 && !QDate::isLeapYear(year)) return QDate(year, 2, 28);
  return QDate(year, birth.month(), birth.day());
}

// ---- the attached-population exports ----------------------------------------

QString PlcyTpLetter(const QVariant& plcyTpId) {
  if (plcyTpId.isNull() || !plcyTpId.isValid()) return QString();
  bool ok = false;
  const int tp = plcyTpId.toInt(&ok);
  // Type 3 reads index 2, "П"; a value that does not convert to a number leaves ok false and gives
  // no letter.
  return ok && tp >= 1 && tp <= cPlcyTpLetters.size() ? cPlcyTpLetters.at(tp - 1) : QString();
}

TPrsLinkAttach PrsLinkAttachRule(const QDate& s, const QDate& p, const QDate& d, const QDate& dtBeg,
                                 const QDate& dtEnd, const std::function<bool(const QDate&)>& earlier, bool csvForm,
                                 const QDate& today) {
  const auto in = [&](const QDate& x) { return x.isValid() && dtBeg <= x && x <= dtEnd; };
  const QString r = QStringLiteral("Р"), i = QStringLiteral("И");
  const bool inS = in(s), inP = in(p), inD = in(d);
  // This default, dated today, stands when none of the three dates lies in the period.
  TPrsLinkAttach a{r, 2, today};
  const auto byEarlier = [&](const QDate& x) { return earlier(x) ? i : r; };
  if (!inS) {
    if (inP && inD) {
      // The later date wins. If p is the later or both are equal, earlier decides between "И" and
      // "Р"; if d is later, the kind is "И".
      a.Date = std::max(d, p);
      a.Kind = a.Date == p ? byEarlier(a.Date) : i;
      a.Method = 1;
    } else if (inD) {
      a = {i, 1, d};
    } else if (inP) {
      a = {byEarlier(p), 1, p};
    }
    return a;
  }
  // Must precede the general branches: in the XML form the same s == p goes on to them, where with
  // d outside the period it gives method 1 and a kind chosen by earlier.
  if (csvForm && s == p) return {r, 2, s};
  if (!inP && !inD) return {r, 2, s};
  if (inP && !inD) {
    // With s on 5 March and p on 10 March the result is 10 March with the kind from earlier; with
    // s on 12 March it is 12 March and "Р". The method is 1 both times.
    a.Date = std::max(s, p);
    a.Kind = a.Date == p ? byEarlier(a.Date) : r;
    a.Method = 1;
  } else if (!inP && inD) {
    a.Date = std::max(s, d);
    const bool isS = a.Date == s;
    a.Kind = isS ? r : i;
    a.Method = isS ? 2 : 1;
  } else {
    a.Date = std::max({s, d, p});
    // The order of the tests settles ties: s before d before p. A tie of d and p later than s
    // therefore gives "И" without asking earlier, unlike the branch where s is outside the period.
    if (a.Date == s) {
      a.Kind = r;
      a.Method = 2;
    } else if (a.Date == d) {
      a.Kind = i;
      a.Method = 1;
    } else {
      a.Kind = byEarlier(a.Date);
      a.Method = 1;
    }
  }
  return a;
}
