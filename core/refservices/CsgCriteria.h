#pragma once
// The age and duration categories of the criteria of clinical-statistical
// groups.
#include "DTools2Date.h"

// Whether the age category fits a person born on birth, on the date on. With N
// the days counting the birth day and Y the years and months (1 year 11
// months = 1.11): 1 N <= 28; 2 29 <= N <= 90; 3 N >= 91 and Y <= 0.11;
// 4 Y <= 1.11; 5 Y <= 17.11; 6 Y >= 18; any other code never. The
// categories of the first year are contiguous. No age (no birth date, or a
// birth after the date) fits no code.
bool CsgAgeFits(int code, TBirthDate birth, const QDate& on);
// Whether the duration category fits a course of that many days: 1 up to 3;
// 2 4 to 10; 3 11 to 20; 4 21 to 30; any other code never.
bool CsgDurationFits(int code, int duration);
