#pragma once
// The treatment cases ended in a period or still open, by case service (a
// page each), patient (numbered) and case, with every visit of the case and
// its main diagnosis.
#include "QrRepForm.h"

#include <QDate>

class TfrmLstPersonR12 : public TQrRepForm {
public:
  explicit TfrmLstPersonR12(const QString& repFileName) : TQrRepForm(repFileName) {}
  // True with clDSRep filled; false after the host's handler showed the error.
  bool PrepareData(const QDate& dtBeg, const QDate& dtEnd);
};
