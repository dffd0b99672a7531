#pragma once
// TframePrsPrvlg: the privilege page of the patient card.
#include "UframePrsRec.h"

class TframePrsPrvlg : public TframePrsPeriod {
  Q_OBJECT
public:
  explicit TframePrsPrvlg(QWidget* parent = nullptr);
};
