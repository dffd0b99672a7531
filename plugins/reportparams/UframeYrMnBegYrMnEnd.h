#pragma once
// TframeYrMnBegYrMnEnd: the range of reporting months of the registry
// account dialog; the year-month range frame at 36 pixels high, its values
// set by the dialog.
#include "UframeYearMonth2.h"

class TframeYrMnBegYrMnEnd : public TframeYearMonth2 {
public:
  explicit TframeYrMnBegYrMnEnd(QWidget* parent = nullptr) : TframeYearMonth2(parent, 36) {}
};
