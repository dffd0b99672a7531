#pragma once
// TframeDS2: a range of diagnosis codes (kind 5); each code must name an
// enabled diagnosis, the end must not sort before the begin.
#include "UframePrmBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TDtMdValidate;

class TframeDS2 : public TframePrmBase {
  Q_OBJECT
public:
  explicit TframeDS2(QWidget* parent = nullptr);
  void SetValidate(TDtMdValidate* value) { Validate = value; }
  void FrameEnter() override;
  void FrameExit() override;
  void chBxPrmNameClick();

  bool Checked = true;
  QString DSUnCdBeg, DSUnCdEnd;
  TDtMdValidate* Validate = nullptr;

  QCheckBox* chBxPrmName;
  QLabel* lblDSBeg;
  QLabel* lblDSEnd;
  QLineEdit* mEdDSUnCdBeg;
  QLineEdit* mEdDSUnCdEnd;
  QToolButton* spBtnDSCdBeg;
  QToolButton* spBtnDSCdEnd;

private:
  // The trimmed code of the edit, checked; raises emptyMsg or the
  // validation's message.
  QString CheckedCode(const QLineEdit* edit, const QString& emptyMsg) const;
};
