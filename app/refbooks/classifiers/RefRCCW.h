#pragma once
// TfrmRefRCCW: the countries of the world (O001), edited in place over the reference data module.
#include "RefClassifier.h"

class TfrmRefRCCW : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefRCCW(QWidget* owner = nullptr);
};
