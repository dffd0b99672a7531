#pragma once
// VisitRecordsTest: the visits fixture with what the records attached to
// visits need. Drug therapy: severity 1 / scheme 2 with the groups 1
// "Противовирусные" (drug details required; scheme-group row 11, drugs 41 and
// 42), 2 "Симптоматическая" (no details; row 12 valid only until 11.03.2024)
// and 3 (ended in 2022; row 13); units 1 and 2; the method 51 under its
// parent; and the course 800 of the patient from 10.03.2024 to 12.03.2024.
// Dispensary and contraception: closing causes 1 and 2, I11 similar to I10,
// the cardiologist Сердцев (specialty 12, set 23) and the patient's further
// visits 504 (01.02 09:00), 502 (10.03 15:00, after the stored 500),
// 506 (15.03), 501 (20.03, diagnosis 710 I11), 503 (25.03 by the cardiologist,
// diagnosis 713 I10) and 505 (01.05.2024); the methods 1 and 2 of CONTR.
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
  // The stored dispensary record 1 of the patient: opened by I10 of visit 500 (diagnosis 701), open.
  void StoreDispensaryRecord();

  std::unique_ptr<MsgRecorder> Boxes;
  std::unique_ptr<ErrorCatcher> Errors;
};
