/*
 * Both functions test a single category code against a measured value and keep no state; age codes
 * 4 and 5 overlap the first-year ones, so several can fit one person.
 */
#include "CsgCriteria.h"

#include "DTools2Date.h"

#include <cmath>

bool CsgAgeFits(int code, TBirthDate birth, const QDate& on) {
  const std::optional<double> age = YearsMonthsBetween(birth, on);
  if (!age) return false;
  const qint64 n = birth.Date().daysTo(on) + 1;
  // Rounding matters because the decimal fraction is inexact: 17.11 becomes 1711, where truncation
  // could give 1710.
  const int y = int(std::lround(*age * 100));  // years * 100 + months
  switch (code) {
    case 1: return n <= 28;
    case 2: return n >= 29 && n <= 90;
    case 3: return n >= 91 && y <= 11;
    case 4: return y <= 111;
    case 5: return y <= 1711;
    case 6: return y >= 1800;
    default: return false;
  }
}

bool CsgDurationFits(int code, int duration) {
  switch (code) {
    case 1: return duration <= 3;
    case 2: return duration >= 4 && duration <= 10;
    case 3: return duration >= 11 && duration <= 20;
    case 4: return duration >= 21 && duration <= 30;
    default: return false;
  }
}

