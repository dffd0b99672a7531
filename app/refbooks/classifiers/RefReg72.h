#pragma once
// TfrmRefReg72: the municipal units of region 72 (T007), edited in place.
#include "RefClassifier.h"

class TfrmRefReg72 : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefReg72(QWidget* owner = nullptr);
};
