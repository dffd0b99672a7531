#pragma once
// TfrmRefResInsp: the conclusions of an inspection (RESINSP), a plain list
// over the reference data module.
#include "RefPattern.h"

class TfrmRefResInsp : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefResInsp(QWidget* owner = nullptr);
};
