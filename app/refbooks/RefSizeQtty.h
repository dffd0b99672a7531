#pragma once
// TfrmRefSizeQtty: the units of measure of the reference data module, with
// the lookup of a unit's procedure and the units ended before the working
// date in maroon.
#include "RefPattern.h"

class TfrmRefSizeQtty : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefSizeQtty(QWidget* owner = nullptr);
  void actLookupUpdate() override;
  void actLookupExecute();

protected:
  void showEvent(QShowEvent* event) override;
};
