#pragma once
// TfrmRefFamRel: the family relations, with the pick list of the sick-leave codes, edited in place over the reference data module.
#include "RefClassifier.h"

class TfrmRefFamRel : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefFamRel(QWidget* owner = nullptr);
};
