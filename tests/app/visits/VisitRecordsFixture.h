#pragma once
// VisitRecordsTest: the visits fixture with what the records attached to
// visits need. Drug therapy: severity 1 / scheme 2 with the groups 1
// "Противовирусные" (drug details required; scheme-group row 11, drugs 41 and
// 42), 2 "Симптоматическая" (no details; row 12 valid only until 11.03.2024)
// and 3 (ended in 2022; row 13); units 1 and 2; the method 51 under its
// parent; and the course 800 of the patient from 10.03.2024 to 12.03.2024.
// Message boxes and what reaches the application's handler are recorded.
#include "VisitsFixture.h"

#include "ErrorCatcher.h"
#include "MsgRecorder.h"

#include <memory>

class VisitRecordsTest : public VisitsTest {
protected:
  enum : int { cCourseId = 800, cSchGrpMnn = 11, cSchGrpPlain = 12, cSchGrpOld = 13, cGrpMnn = 1, cGrpPlain = 2,
               cGrpOld = 3, cPrepFavi = 41, cPrepRemd = 42, cSizeMg = 2, cMthIv = 51 };
  void SetUp() override;
  void TearDown() override;
  // The number of rows a select counts.
  int Count(const QString& sql) const { return Value(sql).toInt(); }

  std::unique_ptr<MsgRecorder> Boxes;
  std::unique_ptr<ErrorCatcher> Errors;
};
