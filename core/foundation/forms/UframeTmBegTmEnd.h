#pragma once
// A range of two times of day for a dialog, kept like the date frame's
// period: set before showing, shown on entering (FrameEnter), checked and
// taken back on leaving (FrameExit); a reversed range raises and leaves the
// stored values as they were. A stored null time shows as 00:00.
#include <QTime>
#include <QWidget>

class QLabel;
class QTimeEdit;

class TframeTmBegTmEnd : public QWidget {
  Q_OBJECT
public:
  explicit TframeTmBegTmEnd(QWidget* parent = nullptr);
  ~TframeTmBegTmEnd() override;

  void SetTmBeg(const QTime& value) { TmBeg = value; }
  void SetTmEnd(const QTime& value) { TmEnd = value; }
  void FrameEnter();
  void FrameExit();  // raises "Значение времени окончания должно быть больше или равно времени начала"

  QTime TmEnd;
  QTime TmBeg;

  QLabel* lblDtBeg;
  QTimeEdit* dtTmPckDtBeg;
  QLabel* lblDtEnd;
  QTimeEdit* dtTmPckDtEnd;
};
