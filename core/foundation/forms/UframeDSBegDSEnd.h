#pragma once
// A range of ICD diagnosis codes for a dialog: two code edits (shown with a
// dot after the third character, held without it) with a lookup button
// each. Leaving the frame checks the range (FrameExit); the holder reads
// and writes the edits through DSBeg/DSEnd and SetDSBeg/SetDSEnd.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class TIBDatabase;

class TframeDSBegDSEnd : public QWidget {
  Q_OBJECT
public:
  explicit TframeDSBegDSEnd(QWidget* parent = nullptr);

  // Kept for the holder; the frame's own code does not use it.
  void SetDatabase(TIBDatabase* value) { Database = value; }
  TIBDatabase* Database = nullptr;

  // The codes of the edits without the dot, trimmed.
  QString DSBeg() const;
  QString DSEnd() const;
  void SetDSBeg(const QString& code);
  void SetDSEnd(const QString& code);

  // Raises "Не указано значение 'Диагноз нач'", "... 'Диагноз кон'" or
  // "Значение 'Диагноз кон' должно быть равно или больше 'Диагноз нач'".
  void FrameExit();
  void btnEditDSBegClick();
  void btnEditDSEndClick();

  QLabel* Label1;
  QLineEdit* mEdDSUnCdBeg;
  QPushButton* btnEditDSBeg;
  QLabel* Label2;
  QLineEdit* mEdDSUnCdEnd;
  QPushButton* btnEditDSEnd;

};
