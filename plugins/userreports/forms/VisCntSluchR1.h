#pragma once
// The completed cases of a period by case service and insurer of the
// patient's policy, with the visits per case of each row, of each service
// group and of the whole report (texts "#.00", empty without cases).
#include "QrRepForm.h"

#include <QDate>

class TfrmVisCntSluchR1 : public TQrRepForm {
public:
  explicit TfrmVisCntSluchR1(const QString& repFileName) : TQrRepForm(repFileName) {}
  bool PrepareData(const QDate& dtBeg, const QDate& dtEnd);
  // visits / cases as "#.00"; empty when there are no cases.
  static QString RatioText(qint64 visits, qint64 cases);
};
