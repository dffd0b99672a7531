#pragma once
// TOncStage: one row of the classifier ONCSTAGE read by its key.
#include "UnOncRef.h"

class TOncStage : public TOncRefRow {
public:
  explicit TOncStage(TDtMdObj* dtMdObj) : TOncRefRow(dtMdObj, "ONCSTAGE", "ONCSTG", false) {}
  QString ClassName() const override { return "TOncStage"; }
};
