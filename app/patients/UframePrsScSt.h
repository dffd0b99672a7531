#pragma once
// TframePrsScSt: the social status page of the patient card.
#include "UframePrsRec.h"

class TframePrsScSt : public TframePrsPeriod {
  Q_OBJECT
public:
  explicit TframePrsScSt(QWidget* parent = nullptr);
};
