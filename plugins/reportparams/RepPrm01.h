#pragma once
// TfrmRepPrm01: the period dialog with "Включить фильтр по дате", which
// enables or disables the period.
#include "RepPrm0.h"

class QCheckBox;

class TfrmRepPrm01 : public TfrmRepPrm0 {
  Q_OBJECT
public:
  explicit TfrmRepPrm01(QWidget* owner = nullptr);

  void SetIsDateFilter(bool value) { IsDateFilter = value; }
  bool IsDateFilter = true;
  QCheckBox* chBxDateFilter;

  void chBxDateFilterClick();

protected:
  void FormShow() override;
  void btnOkClick() override;
};
