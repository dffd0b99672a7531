#pragma once
// TframeChBx: one yes/no option across the whole frame (kinds 55 to 58).
#include "UframePrmBase.h"

class QCheckBox;

class TframeChBx : public TframePrmBase {
  Q_OBJECT
public:
  explicit TframeChBx(QWidget* parent = nullptr);
  void SetChecked(bool value) { Checked = value; }
  void SetCaption(const QString& value) { Caption = value; }
  void FrameEnter() override;
  void FrameExit() override;

  bool Checked = false;
  QString Caption;
  QCheckBox* chBx;
};
