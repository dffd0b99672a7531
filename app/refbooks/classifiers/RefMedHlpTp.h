#pragma once
// TfrmRefMedHlpTp: the kinds of medical care (V008), ended ones in red, edited in place over the reference data module.
#include "RefClassifier.h"

class TfrmRefMedHlpTp : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefMedHlpTp(QWidget* owner = nullptr);
};
