#pragma once
// TOncMetsts: one row of the classifier ONCMETSTS read by its key.
#include "UnOncRef.h"

class TOncMetsts : public TOncRefRow {
public:
  explicit TOncMetsts(TDtMdObj* dtMdObj) : TOncRefRow(dtMdObj, "ONCMETSTS", "ONCMTS", true) {}
  QString ClassName() const override { return "TOncMetsts"; }
};
