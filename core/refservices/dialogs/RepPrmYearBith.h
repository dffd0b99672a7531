#pragma once
// TfrmRepPrmYearBith ("Год рождения"): a range of years of birth, each typed
// in an editable combo box that collects the values typed during the
// showing. The caller sets both years, shows the dialog modally and reads
// them back after OK; a failed check keeps the dialog open with its message.
#include "PrmBase.h"

#include <cstdint>

class QComboBox;

class TfrmRepPrmYearBith : public TfrmPrmBase {
  Q_OBJECT
public:
  explicit TfrmRepPrmYearBith(QWidget* owner = nullptr);

  void SetYearBeg(std::uint16_t year) { YearBeg = year; }
  void SetYearEnd(std::uint16_t year) { YearEnd = year; }

  std::uint16_t YearBeg = 2000;
  std::uint16_t YearEnd = 2000;

  QComboBox* cmbBxYearBeg;
  QComboBox* cmbBxYearEnd;

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  bool eventFilter(QObject* watched, QEvent* event) override;
  void btnOkClick() override;
};
