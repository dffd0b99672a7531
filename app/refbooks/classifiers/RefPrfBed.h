#pragma once
// TfrmRefPrfBed: the bed profiles (V020), ended ones in red, edited in place over the reference data module.
#include "RefClassifier.h"

class TfrmRefPrfBed : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefPrfBed(QWidget* owner = nullptr);
};
