#pragma once
// The visits of the active institution by service group and visit goal,
// with each goal's share of its group (C_PERCENT_CNT: the share × 100).
#include "QrRepForm.h"

#include <QDate>

class TfrmVisGoalR1 : public TQrRepForm {
public:
  explicit TfrmVisGoalR1(const QString& repFileName) : TQrRepForm(repFileName) {}
  bool PrepareData(int lpuId, const QDate& dtBeg, const QDate& dtEnd);
};
