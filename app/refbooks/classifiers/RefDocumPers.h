#pragma once
// TfrmRefDocumPers: the identity documents (F011), ended ones in red, edited in place over the reference data module.
#include "RefClassifier.h"

class TfrmRefDocumPers : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefDocumPers(QWidget* owner = nullptr);
};
