#pragma once
// Visit024Test: the visits fixture with a child for the 024 visit: the girl
// 210 born 10.09.2022 (her name record, sex "Ж", dated at her birth, not at
// a visit), her visits 900 and 901 at 10.03.2024 09:30 (age 1.06)
// and 902 at 15:00 of that day, all with weight 10.5, height 80, chest 48,
// head 46 and the classes they give (somatotype 1, harmony 1, head class 2);
// the lists of visit 900 (complaint "Кашель", the two healthy status
// praesens descriptions, direction 1, NPR indicator 1, NPR 4-6 rows 1 (norm)
// and 2 (deviation), behaviour group 1 without deviation); centile bands for
// girls at 1.06 (and one head band at 2.00, one for boys), the three class
// tables and the epicrisis periods 0.01 (0.00-0.11), 0.03 (1.00-1.11).
// Message boxes and what reaches the application's handler are recorded.
#include "VisitsFixture.h"

#include "ErrorCatcher.h"
#include "MsgRecorder.h"

#include <memory>

class Visit024Test : public VisitsTest {
protected:
  enum : int { cChildId = 210, cVis = 900, cVisSameTime = 901, cVisLater = 902 };
  static const QDateTime cVisMoment;  // 10.03.2024 09:30
  // Reference rows the pickers need beyond the fixture's, for a test to add:
  // directions 1 "К окулисту" and 2 "К ЛОР-врачу" under 10 "Консультации";
  // NPR groups 1-3 with indicators at 1.00 (10 of group 1, 11 of group 2) and
  // 1.50 (12 of group 1, 13 of group 3), indicator 1 moved to 0.50; NPR 4-6
  // group 1 at age 6 with norms 1 and 3 and deviation 2; status praesens
  // roots 100 "Кожа" (1 "Чистая", 3 "Сыпь"), 101 "Зев" (2 "Спокоен" with 4
  // "Розовый" below) and 102 "Лимфоузлы".
  static const QStringList cMedDirTree, cPkzNPRAges, cPkzNPR46Norms, cStatPresTree;
  void SetUp() override;
  void TearDown() override;
  int Count(const QString& sql) const { return Value(sql).toInt(); }

  std::unique_ptr<MsgRecorder> Boxes;
  std::unique_ptr<ErrorCatcher> Errors;
};
