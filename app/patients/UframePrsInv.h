#pragma once
// TframePrsInv: the disability page of the patient card.
#include "UframePrsRec.h"

class TframePrsInv : public TframePrsPeriod {
  Q_OBJECT
public:
  explicit TframePrsInv(QWidget* parent = nullptr);
};
