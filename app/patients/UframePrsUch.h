#pragma once
// TframePrsUch: the district page of the patient card: registering on a
// district (or a transfer) and deregistering.
#include "UframePrsRec.h"

class TframePrsUch : public TframePrsPeriod {
  Q_OBJECT
public:
  explicit TframePrsUch(QWidget* parent = nullptr);
};
