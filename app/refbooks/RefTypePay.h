#pragma once
// TfrmRefTypePay: the payment types of the reference data module with the
// start of their reporting period (day and month kind).
#include "RefPattern.h"

class TfrmRefTypePay : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefTypePay(QWidget* owner = nullptr);
};
