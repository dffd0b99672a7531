#pragma once
// TfrmRefDSChar2: the list of disease characters of the reference data module.
#include "RefPattern.h"

class TfrmRefDSChar2 : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefDSChar2(QWidget* owner = nullptr);
};
