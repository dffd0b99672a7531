#pragma once
// TfrmRefDocum: the privilege documents, edited in place over the reference data module.
#include "RefClassifier.h"

class TfrmRefDocum : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefDocum(QWidget* owner = nullptr);
};
