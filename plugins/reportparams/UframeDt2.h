#pragma once
// TframeDt2: a period with a check box (kind 9). Checked, it refuses an
// end before the begin and makes the begin the dialog's report date;
// unchecked it keeps only that state.
#include "UframePrmBase.h"

#include <QDate>

class QCheckBox;
class QDateEdit;
class QLabel;

class TframeDt2 : public TframePrmBase {
  Q_OBJECT
public:
  explicit TframeDt2(QWidget* parent = nullptr);
  void SetChecked(bool value) { Checked = value; }
  void SetDtBeg(const QDate& value) { DtBeg = value; }
  void SetDtEnd(const QDate& value) { DtEnd = value; }
  void FrameEnter() override;
  void FrameExit() override;
  void chBxPrmNameClick();

  bool Checked = true;
  QDate DtBeg, DtEnd;
  QCheckBox* chBxPrmName;
  QLabel* lblDtBeg;
  QLabel* lblDtEnd;
  QDateEdit* dtTmPckDtBeg;
  QDateEdit* dtTmPckDtEnd;
};
