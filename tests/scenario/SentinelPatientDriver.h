#pragma once
// The drivers of the sentinel guard for the patients', register's, visits' and registry's editors
// (SentinelPatientDriver.cpp), each on its label's own fixture.
#include "SentinelGuard.h"

#include <memory>

enum class TPatientEditor {
  Policy,            // the patient card's policy
  CardRecord,        // the patient card's record of an outpatient card
  District,          // the districts' book, a district
  EmergencyNotice,   // an emergency notification
  DispensaryRecord,  // a dispensary observation record
  CovidDrug,         // a COVID-19 drug-therapy row of a visit
};

std::unique_ptr<TGuardedEditor> MakePatientDriver(TPatientEditor editor);
// The character of disease of a visit diagnosis (SentinelJournalDriver.cpp: its fixture's header
// stands apart from the visits' one).
std::unique_ptr<TGuardedEditor> MakeDiseaseCharacterDriver();
// A date exception of a registry header item (SentinelRegistryExceptDriver.cpp: its fixture's
// header stands apart from the visits' one).
std::unique_ptr<TGuardedEditor> MakeRegistryExceptDriver();
