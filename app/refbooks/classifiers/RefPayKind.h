#pragma once
// TfrmRefPayKind: the payment variants of paid services, edited in place over the reference data module.
#include "RefClassifier.h"

class TfrmRefPayKind : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefPayKind(QWidget* owner = nullptr);
};
