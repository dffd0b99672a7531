#include "RetireAge.h"

namespace {
struct TRetireAgeStep {
  std::uint16_t FirstYear;  // the first year the ages hold
  std::uint16_t Men, Women;
};
// In rising years; the last step whose first year is not after the year holds.
constexpr TRetireAgeStep cRetireAgeSteps[] = {
    {0, 60, 55}, {2019, 61, 56}, {2021, 62, 57}, {2024, 63, 58}, {2026, 64, 59}, {2028, 65, 60},
};
}  // namespace

void GetRetireAgeByYear(std::uint16_t year, std::uint16_t& ageMen, std::uint16_t& ageWomen) {
  const TRetireAgeStep* step = &cRetireAgeSteps[0];
  for (const TRetireAgeStep& s : cRetireAgeSteps)
    if (s.FirstYear <= year) step = &s;
  ageMen = step->Men;
  ageWomen = step->Women;
}

bool IsOlderThanWorkingAge(const QString& sex, int age, std::uint16_t ageMen, std::uint16_t ageWomen) {
  if (sex == u"Ж") return age >= ageWomen;
  if (sex == u"М") return age >= ageMen;
  return false;
}
