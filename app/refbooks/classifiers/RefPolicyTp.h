#pragma once
// TfrmRefPolicyTp: the kinds of insurance policy (F008), edited in place over the reference data module.
#include "RefClassifier.h"

class TfrmRefPolicyTp : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefPolicyTp(QWidget* owner = nullptr);
};
