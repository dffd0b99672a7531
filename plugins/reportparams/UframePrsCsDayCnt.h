/*
 * Carries the range between FrameEnter, which shows it, and FrameExit, which writes it back once
 * both counts have passed the checks.
 */
#pragma once
// TframePrsCsDayCnt: a range of bed-day counts 0..65535 (kind 27).
#include "UframePrmBase.h"

class QCheckBox;
class QLineEdit;

class TframePrsCsDayCnt : public TframePrmBase {
  Q_OBJECT
public:
  explicit TframePrsCsDayCnt(QWidget* parent = nullptr);
  void FrameEnter() override;
  void FrameExit() override;
  void chBxPrmNameClick();

  bool Checked = true;
  quint16 CntBeg = 0;
  quint16 CntEnd = 10;
  QCheckBox* chBxPrmName;
  QLineEdit* edCntBeg;
  QLineEdit* edCntEnd;
};
