#pragma once
// TfrmRefSocSt: the social statuses with their kind of employment (V039),
// looked up in its code column on the working date.
#include "RefClassifier.h"

class TfrmRefSocSt : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefSocSt(QWidget* owner = nullptr);
};
