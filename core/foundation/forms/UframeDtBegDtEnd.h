#pragma once
// A period of two dates for a dialog: the dialog sets DtBeg and DtEnd
// before showing, the frame shows them in its pickers when it is entered
// (FrameEnter) and checks and takes them back when it is left (FrameExit);
// a reversed period raises and leaves the stored values as they were.
// A stored null date shows as 31.12.1899.
#include <QDate>
#include <QWidget>

class QDateEdit;
class QLabel;

class TframeDtBegDtEnd : public QWidget {
  Q_OBJECT
public:
  explicit TframeDtBegDtEnd(QWidget* parent = nullptr);
  ~TframeDtBegDtEnd() override;

  void SetDtBeg(const QDate& value) { DtBeg = value; }
  void SetDtEnd(const QDate& value) { DtEnd = value; }
  void FrameEnter();
  void FrameExit();  // raises "Значение конечной даты должно быть больше или равно начальной"

  QDate DtEnd;
  QDate DtBeg;

  QLabel* lblDtBeg;
  QDateEdit* dtTmPckDtBeg;
  QLabel* lblDtEnd;
  QDateEdit* dtTmPckDtEnd;
};
