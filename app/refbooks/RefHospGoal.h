#pragma once
// TfrmRefHospGoal: the list of hospitalisation goals of the reference data module.
#include "RefPattern.h"

class TfrmRefHospGoal : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefHospGoal(QWidget* owner = nullptr);
};
