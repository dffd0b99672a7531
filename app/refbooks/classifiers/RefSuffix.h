#pragma once
// TfrmRefSuffix: the card-number suffixes, edited in place over the reference data module.
#include "RefClassifier.h"

class TfrmRefSuffix : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefSuffix(QWidget* owner = nullptr);
};
