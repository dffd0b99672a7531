#pragma once
// TAgeBegAgeEnd: one age range of a reference row (start and end as
// numbers, Null when not given; a Null end is an open range), and the check
// that a list of them neither shares a start, nor overlaps, nor leaves more
// than one range open.
#include "StrList.h"

#include <QString>
#include <QVariant>
#include <vector>

class TAgeBegAgeEnd : public TObject {
public:
  TAgeBegAgeEnd() = default;
  TAgeBegAgeEnd(const QVariant& ageBeg, const QVariant& ageEnd) : AgeBeg(ageBeg), AgeEnd(ageEnd) {}
  QVariant AgeBeg;
  QVariant AgeEnd;
};

// True when the ranges are apart; else false with the message of the last
// conflicting range. A missing start compares as 0 and prints "<пусто>";
// two missing starts are a duplicate.
bool AgeBegAgeEndListCheck(const std::vector<TAgeBegAgeEnd>& items, QString& msg);
