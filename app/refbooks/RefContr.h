#pragma once
// TfrmRefContr: the list of contraception methods of the reference data module.
#include "RefPattern.h"

class TfrmRefContr : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefContr(QWidget* owner = nullptr);
};
