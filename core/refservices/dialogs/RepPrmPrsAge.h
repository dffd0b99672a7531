#pragma once
// TfrmRepPrmPrsAge ("Возраст"): an age range in whole years and whether age
// is counted on the service date or on a date of its own. The caller sets
// the four values, shows the dialog modally and reads them back after OK;
// a failed check keeps the dialog open with its message.
#include "PrmBase.h"

#include <QDateTime>
#include <cstdint>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;

class TfrmRepPrmPrsAge : public TfrmPrmBase {
  Q_OBJECT
public:
  explicit TfrmRepPrmPrsAge(QWidget* owner = nullptr);

  void SetPrsAgeBeg(std::uint8_t value) { PrsAgeBeg = value; }
  void SetPrsAgeEnd(std::uint8_t value) { PrsAgeEnd = value; }
  void SetPrsAgeCalcDtUsl(bool value) { PrsAgeCalcDtUsl = value; }
  void SetDtCalcAge(const QDateTime& value) { DtCalcAge = value; }

  std::uint8_t PrsAgeBeg = 0;
  std::uint8_t PrsAgeEnd = 100;
  bool PrsAgeCalcDtUsl = true;
  QDateTime DtCalcAge;  // today at creation

  QLineEdit* edtPrsAgeBeg;
  QLineEdit* edtPrsAgeEnd;
  QCheckBox* chkBxPrsAgeCalcDtUsl;
  QLabel* lblDtCalcAge;
  QDateEdit* dtPckrDtCalcAge;

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  void btnOkClick() override;

private:
  void PrsAgeCalcDtUslClick();
};
