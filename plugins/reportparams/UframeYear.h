#pragma once
// TframeYear: a year (kind 52); refuses a text that is no whole number and
// a year of 1900 or less.
#include "UframePrmBase.h"

class QLineEdit;

class TframeYear : public TframePrmBase {
  Q_OBJECT
public:
  explicit TframeYear(QWidget* parent = nullptr);
  void SetYear(quint16 value) { Year = value; }
  void FrameEnter() override;
  void FrameExit() override;

  quint16 Year;
  QLineEdit* edYear;
};
