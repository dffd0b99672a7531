#pragma once
// MdExmTest: one patient with an OMS policy, case 50 (OMS, paid, one kind
// with its visit goal, result and outcome, department 4, created 01.03.2024)
// with the scheme services A01 (900), A02 (901) paid and A03 (902) not paid,
// its visit 80 of 05.03.2024 by staff set 7 holding A01 as visit service 81
// (payment kind 1, count 2, quantity 3, account kind 1, Z01.0), and the
// books the rows are checked against (staff set 7 a therapist, 8 a surgeon;
// a neurologist of the department in no set); a case editing data module on case 50.
#include "CasesFixture.h"

#include <QStringList>
#include <QVariant>
#include <memory>

class MsgRecorder;
class TDtMdPersSluchEdt;

extern const QStringList cMdExmVisit;

class MdExmTest : public CasesTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // Opens case 50 and loads its results.
  bool Load();
  bool Save();
  // The row of the service takes the date and staff set (Null clears) and is posted.
  void SetRow(const char* uslCd, const QVariant& dt, const QVariant& staff);
  // A main diagnosis for the current row.
  void AddDs(const char* dsUnCd);
  int Count(const QString& table) const;

  std::unique_ptr<MsgRecorder> Boxes;
  bool ExpectBoxes = false;  // the test looks at the boxes itself
  std::unique_ptr<TDtMdPersSluchEdt> Dm;
};
