#pragma once
// TOncTumor: one row of the classifier ONCTUMOR read by its key.
#include "UnOncRef.h"

class TOncTumor : public TOncRefRow {
public:
  explicit TOncTumor(TDtMdObj* dtMdObj) : TOncRefRow(dtMdObj, "ONCTUMOR", "ONCTMR", true) {}
  QString ClassName() const override { return "TOncTumor"; }
};
