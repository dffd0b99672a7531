#pragma once
// TframePrsAge2: a patient age range in whole years 0..255 (kind 25), with
// the date the age is counted on. Unchecked it keeps only that state.
#include "UframePrmBase.h"

#include <QDate>

class QCheckBox;
class QDateEdit;
class QLineEdit;

class TframePrsAge2 : public TframePrmBase {
  Q_OBJECT
public:
  explicit TframePrsAge2(QWidget* parent = nullptr, const QString& name = QStringLiteral("Возраст (лет):"));
  void FrameEnter() override;
  void FrameExit() override;
  void chBxPrmNameClick();
  void chBxDtCalcAgeClick();

  bool Checked = true;
  double AgeBeg = 0;
  double AgeEnd = 100;
  bool IsDtCalcAge = false;
  QDate DtCalcAge;

  QCheckBox* chBxPrmName;
  QLineEdit* edAgeBeg;
  QLineEdit* edAgeEnd;
  QCheckBox* chBxDtCalcAge;
  QDateEdit* dtTmPckDtCalcAge;

protected:
  virtual QString AgeText(double age) const;
  // The edit's age; raises the conversion's message.
  virtual double AgeValue(const QString& text) const;
};
