#pragma once
// TfrmRefCategAge: the list of age categories of the reference data module.
#include "RefPattern.h"

class TfrmRefCategAge : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefCategAge(QWidget* owner = nullptr);
};
