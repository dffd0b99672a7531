#pragma once
// TframeYearMonth2: a range of reporting months (kind 54); the end must not
// come before the begin.
#include "UframePrmBase.h"

class QLineEdit;
class QToolButton;

class TframeYearMonth2 : public TframePrmBase {
  Q_OBJECT
public:
  explicit TframeYearMonth2(QWidget* parent = nullptr, int height = 48);
  void SetYrMnBeg(int value) { YrMnBeg = value; }
  void SetYrMnEnd(int value) { YrMnEnd = value; }
  void FrameEnter() override;
  void FrameExit() override;

  int YrMnBeg, YrMnEnd;
  QLineEdit* mEdYrMnBeg;
  QLineEdit* mEdYrMnEnd;
  QToolButton* UpDownBegUp;
  QToolButton* UpDownBegDown;
  QToolButton* UpDownEndUp;
  QToolButton* UpDownEndDown;
};
