#pragma once
// TframePrsLPU: the page of the patient's attachments to an institution.
#include "UframePrsRec.h"

class TframePrsLPU : public TframePrsPeriod {
  Q_OBJECT
public:
  explicit TframePrsLPU(QWidget* parent = nullptr);
};
