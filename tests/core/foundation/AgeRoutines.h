#pragma once
// The routines that compute an age from a birth date and are run through one
// table of dates by AgeRules.EveryRoutineGivesTheSameAge, each named
// "C++ <function>" or "SQL <routine>"; the source guard of the ages asks every
// age routine it finds to be one of them or an allowed other age.
#include <QStringList>

QStringList AgeRuleRoutines();
