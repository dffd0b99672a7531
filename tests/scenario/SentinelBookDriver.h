#pragma once
// The drivers of the sentinel guard for the books of the doctors, the
// administrator's books and the reference books written through their own
// update routines, and the institution's settings (SentinelBookDriver.cpp).
#include "SentinelGuard.h"

#include <memory>

enum TBookEditor {
  eDoctor,           // a doctor's card: the surname
  eDoctorTime,       // a doctor's reception segment: its end
  eDoctorDay,        // a doctor's day of reception: its date
  eDoctorSpec,       // a doctor's speciality: its room
  eDoctorDept,       // a speciality's department link: its end
  eDoctorService,    // a doctor's service: its end
  eDoctorCoeff,      // a service's pay coefficient: the bonus
  eCashRegister,     // a cash-register device: its description
  eCashRegisterCode, // a cash-register device's code row: the register's code
  eUserGrant,        // a user of the program: the description
  eInsurer,          // an insurer: its name
  eOssidCriterion,   // the order of registry criteria: a check mark
  eDiagnosis,        // a diagnosis of the classifier: its name
  eDiagnosisCode,    // a diagnosis with one below it: its code, the subtree rebuilt
  eMedSpec,          // a medical speciality: its name
  eDiseaseCharacter, // a disease character (the case books): its name
  eSpecialCase,      // a special case (the case books), the one carrying a flag: its name
  ePrivilege,        // a privilege (the patient books): its name
  eReportName,       // a report name: its description
  eMedExmKind,       // an examination kind of the templates: its name
  eMedExmTemplate,   // a service row of an examination kind's template: its group
  eSettings,         // the institution's settings: the minutes' step
};
std::unique_ptr<TGuardedEditor> MakeBookDriver(TBookEditor editor);
