#pragma once
// TframeYearMonth: a reporting month (kind 53) as a year-month number
// (year * 100 + month), edited as "2024.03" with an up-down that steps
// one month. The helpers serve every year-month frame.
#include "UframePrmBase.h"

class QLineEdit;
class QToolButton;

// "2024.03" for 202403.
QString YrMnText(int yrMn);
// The edit's text as a year-month number; raises the number parser's
// error on a text that is no number and "Месяц должен быть в диапазоне
// 1..12" on a month outside 1..12.
int YrMnValue(const QString& text);
// The edit one month on (up) or back.
void YrMnStep(QLineEdit* edit, bool up);

// A masked year-month edit with its up-down buttons.
struct TYrMnEdit {
  QLineEdit* Edit;
  QToolButton* Up;
  QToolButton* Down;
};
TYrMnEdit NewYrMnEdit(QWidget* parent, const QString& editName, const QString& upDownName);

class TframeYearMonth : public TframePrmBase {
  Q_OBJECT
public:
  explicit TframeYearMonth(QWidget* parent = nullptr);
  void SetYrMn(int value) { YrMn = value; }
  void FrameEnter() override;
  void FrameExit() override;

  int YrMn;
  QLineEdit* mEdYrMn;
  QToolButton* UpDownUp;
  QToolButton* UpDownDown;
};
