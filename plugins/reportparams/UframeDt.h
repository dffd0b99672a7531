#pragma once
// TframeDt: one date (kind 8 of the custom dialog). Leaving it makes the
// date the dialog's report date.
#include "UframePrmBase.h"

#include <QDate>

class QDateEdit;

// A zero date shows as the day after the date origin (31.12.1899).
void ShowPrmDate(QDateEdit* edit, const QDate& date);

class TframeDt : public TframePrmBase {
  Q_OBJECT
public:
  explicit TframeDt(QWidget* parent = nullptr);
  void SetDt(const QDate& value) { Dt = value; }
  void FrameEnter() override;
  void FrameExit() override;

  QDate Dt;
  QDateEdit* dtTmPckDt;
};
