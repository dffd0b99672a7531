#pragma once
// TOncNode: one row of the classifier ONCNODE read by its key.
#include "UnOncRef.h"

class TOncNode : public TOncRefRow {
public:
  explicit TOncNode(TDtMdObj* dtMdObj) : TOncRefRow(dtMdObj, "ONCNODE", "ONCND", true) {}
  QString ClassName() const override { return "TOncNode"; }
};
