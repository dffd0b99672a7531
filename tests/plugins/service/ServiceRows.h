#pragma once
// The rows of the service library's tests, each set committed on a database
// (after ServiceTest's institutions and departments), so that the
// operations' own tests and the tests that run them through the program
// start from the same data.
#include <QByteArray>

class TIBDatabase;

// The substitutions' visits, services, cases and courses of March and April
// 2024 (described at SubstTest).
void SubstRows(TIBDatabase* db);
// Departments of institution 5: 34 (a visit department, profile 41), 33 with
// a branch code (profiles 41 and 43); profile 42 in 31 and 32.
void PodrProfileRows(TIBDatabase* db);
// Services 1.1.3.035, .055, .058 and .036 and the cases of .035 and .036 of
// patients 1 to 3.
void AgeSexServiceRows(TIBDatabase* db);
// Places of visit: code 2 (two dated rows), code 1; case 56 created in the
// afternoon of 31.03.2024.
void PlaceVisitRows(TIBDatabase* db);
// Operations A01 to A03 (A01, A02 with their units), A01 the default of
// speciality 7 in group 3.
void DentistryOperationRows(TIBDatabase* db);
// Examination templates of services 200 (speciality 7) and 300 (speciality 8).
void ExamTemplateRows(TIBDatabase* db);
// Default operation 61 of group 5 for speciality 7, an interruption reason
// of code 0, visit service 101 paid otherwise.
void CareProfileRows(TIBDatabase* db);
// Statuses W and S, patients 4 to 6 and the cases and periods of patients 1
// to 6 of professions 501 and 502 on 10.05.2024.
void WorkingPatientRows(TIBDatabase* db);
// Status 12 and three periods of patient 2, one of them closed.
void SocialStatusRows(TIBDatabase* db);
// SNILS of every form, registration and residence addresses of patients 1
// and 2, a district house with an old key.
void SnilsAddressRows(TIBDatabase* db);
// District 11 serving house 5 of address 70 (registration of patients 1 and
// 2, residence of patient 3); patient 2 linked twice on one date.
void DistrictLinkRows(TIBDatabase* db);
// Cards of patients 1 and 3, service dates of patients 1 and 2, an
// attachment of patient 2 to institution 6, the next examination month of
// case 60.
void CardRows(TIBDatabase* db);
// Contracts 1 to 4 of services 200 and 300 in 2024 with their appendices,
// items, prices and realisations.
void ContractRows(TIBDatabase* db);
// Change-log rows from 2021 to 2024.
void LogChangeRows(TIBDatabase* db);
// The visit goal 4 and the special case 6 (visit services of compulsory
// insurance) that the substitutions' dialogs offer.
void SubstBookRows(TIBDatabase* db);
// Service 1.1.3.156 of patient 900's visit of 10.03.2024 with two visit
// services, operation 7 of 2 units (the other without units).
void UetRows(TIBDatabase* db);
// The book V009 (results of treatment) of 01.02.2021 with one row, as a
// file of the reference-book load reads it.
QByteArray V009BookXml();
