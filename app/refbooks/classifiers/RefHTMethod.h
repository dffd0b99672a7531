#pragma once
// TfrmRefHTMethod: the methods of high-technology care (V019), edited in place over the reference data module.
#include "RefClassifier.h"

class TfrmRefHTMethod : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefHTMethod(QWidget* owner = nullptr);
};
