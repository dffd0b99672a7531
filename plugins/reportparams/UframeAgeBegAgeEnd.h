#pragma once
// An optional range of ages in whole years: a check box and two edits. The
// holder sets AgeBeg/AgeEnd; entering the frame shows them, leaving it
// checks and stores them while the box is on (with the box off the ages
// keep their values).
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

class TframeAgeBegAgeEnd : public QWidget {
  Q_OBJECT
public:
  explicit TframeAgeBegAgeEnd(QWidget* parent = nullptr);

  void SetAgeBeg(quint8 value) { AgeBeg = value; }
  void SetAgeEnd(quint8 value) { AgeEnd = value; }
  quint8 AgeEnd = 0;
  quint8 AgeBeg = 0;
  bool IsChecked = false;  // the box's state as last stored

  void chBxPrmPrsAgeClick();
  void FrameEnter();
  // Raises the byte range message, "Не указано значение 'Возраст нач'",
  // "... 'Возраст кон'" or "'Возраст кон' должен быть равен или больше
  // 'Возраст нач'".
  void FrameExit();

  QCheckBox* chBxPrmPrsAge;
  QLabel* lblPrsAgeBeg;
  QLineEdit* edPrsAgeBeg;
  QLabel* lblPrsAgeEnd;
  QLineEdit* edPrsAgeEnd;
};
