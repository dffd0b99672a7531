#pragma once
// VisitsTest: a fresh database per test holding what a visit needs: an
// institution with two departments, doctors with specialties and staff sets,
// services with their group, type, unit, prices, operations and special
// cases, diagnoses and disease characters, health groups, payment kinds
// (TPP_CD_OMS 1, TPP_CD_BUDGET 2 in GLBVAR), a contract item, a treatment
// case, a referral and a patient with name history and policy, and one stored
// visit of two services and three diagnoses. The program's globals (private
// settings with the work date, the settings store on the institution, the
// look-up and validation modules) are made on the test's connection.
#include "DbFixture.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <ostream>

// Texts in the failure messages as they read.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << '[' << list.join(" | ").toStdString() << ']'; }

class TPrivVar;

class VisitsTest : public DbTest {
protected:
  static const QDate cWorkDate;   // 15.03.2024
  static const QDate cVisitDate;  // 10.03.2024, the stored visit
  // Keys of the fixture's rows.
  enum : int {
    cLpuId = 1,
    cPodrTher = 3,
    cPodrSurg = 4,
    cSetAkulova = 21,      // Акулова (therapist, main) alone
    cSetAkulovaVetk = 22,  // Акулова (main) and the nurse
    cPrsId = 200,
    cRepresId = 201,
    cVisMdId = 500,
    cVisUslFirst = 600,    // service 100 with operation 31, diagnoses J069 (main) and I10
    cVisUslSecond = 601,   // service 101, diagnosis Z000 (main)
    cAnnxId = 20,
    cCaseId = 40,
    cPrsDirId = 50,
  };
  void SetUp() override;
  void TearDown() override;
  QVariant Value(const QString& sql) const { return ValueCommitted(sql); }

private:
  TPrivVar* FPrevPrivVar = nullptr;
};
