#pragma once
// TfrmRefHoliday: the holidays, edited in place over the reference data module.
#include "RefClassifier.h"

class TfrmRefHoliday : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefHoliday(QWidget* owner = nullptr);
};
