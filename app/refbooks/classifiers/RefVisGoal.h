#pragma once
// TfrmRefVisGoal: the visit goals (V025); a delete with replacement moves the references, edited in place over the reference data module.
#include "RefClassifier.h"

class TfrmRefVisGoal : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefVisGoal(QWidget* owner = nullptr);
};
