#pragma once
// The retirement ages by calendar year, the one place that knows them, and
// the working-age rule of the statistical forms built on them.
#include <QString>
#include <cstdint>

// Both ages (whole years) for the year: up to 2018 60 and 55, rising by one
// year every two years to 65 and 60 from 2028 on. Cannot fail.
void GetRetireAgeByYear(std::uint16_t year, std::uint16_t& ageMen, std::uint16_t& ageWomen);

// Whether a patient of that sex ("М" or "Ж") and age is older than working
// age, that is at or above the retirement age of the sex; any other sex
// never is.
bool IsOlderThanWorkingAge(const QString& sex, int age, std::uint16_t ageMen, std::uint16_t ageWomen);
