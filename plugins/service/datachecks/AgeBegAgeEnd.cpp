/*
 * Compares age ranges pairwise and reports a shared start, an overlap or more than one open end as
 * a message. The helpers turn a missing bound into 0 for comparing and into a placeholder for
 * printing, and the list check builds on them. Its pair loop runs first, and the count of open
 * ends matters only when no pair conflicts.
 */
#include "AgeBegAgeEnd.h"

namespace {

bool ageRngGiven(const QVariant& v) { return v.isValid() && !v.isNull(); }
double ageRngValue(const QVariant& v) { return ageRngGiven(v) ? v.toDouble() : 0.0; }
QString ageRngText(const QVariant& v) {
  return ageRngGiven(v) ? QString::number(v.toDouble(), 'f', 2) : QStringLiteral("<пусто>");
}

}  // namespace

// Both orders of a pair are needed. With 0 - 100 and 10 - 20, neither bound of the first lies in
// the second, but the start 10 of the second lies in the first.
bool AgeBegAgeEndListCheck(const std::vector<TAgeBegAgeEnd>& items, QString& msg) {
  msg.clear();
  bool ok = true;
  int open = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const TAgeBegAgeEnd& p = items[i];
    if (!ageRngGiven(p.AgeEnd)) ++open;
    for (size_t j = 0; j < items.size(); ++j) {
      if (j == i) continue;
      const TAgeBegAgeEnd& q = items[j];
      const bool pBeg = ageRngGiven(p.AgeBeg), qBeg = ageRngGiven(q.AgeBeg);
      const double ps = ageRngValue(p.AgeBeg), qs = ageRngValue(q.AgeBeg);
      if ((!pBeg && !qBeg) || (pBeg && qBeg && ps == qs)) {
        msg = QStringLiteral("Дубликат начального возраста: %1")
                  .arg(qBeg ? QString::number(qs) : QStringLiteral("<пусто>"));
        ok = false;
        break;
      }
      if (ageRngGiven(q.AgeEnd)) {
        const double qe = q.AgeEnd.toDouble();
        // Both bounds are inclusive: 0 - 18 and 18 - 30 conflict, 0 - 17.99 and 18 - 30 do not.
        if (qs <= ps && ps <= qe) {
          msg = QStringLiteral("Возраст нач: %1 пересекается с возрастами: %2 - %3")
                    .arg(ageRngText(p.AgeBeg), ageRngText(q.AgeBeg), ageRngText(q.AgeEnd));
          ok = false;
          break;
        }
        if (ageRngGiven(p.AgeEnd)) {
          const double pe = p.AgeEnd.toDouble();
          if (qs <= pe && pe <= qe) {
            msg = QStringLiteral("Возраст кон: %1 пересекается с возрастами: %2 - %3")
                      .arg(ageRngText(p.AgeEnd), ageRngText(q.AgeBeg), ageRngText(q.AgeEnd));
            ok = false;
            break;
          }
        }
      }
    }
  }
  if (ok && open > 1) {
    msg = QStringLiteral("Количество открытых периодов равно: %1").arg(open);
    ok = false;
  }
  return ok;
}
