#pragma once
// TfrmRefUslGrp: the service groups of the reference data module with the
// two rules of a group as check boxes under the grid.
#include "RefPattern.h"

class QCheckBox;

class TfrmRefUslGrp : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefUslGrp(QWidget* owner = nullptr);

  QCheckBox* chBxFirstLastOneDay;
  QCheckBox* chBxPrsCsDtSel;
};
