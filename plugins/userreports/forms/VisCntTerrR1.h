#pragma once
// The visits, courses and cases of a period by service, region type and
// town of the patient's registration address (NASTPADDR.NASTP_TOWN).
#include "QrRepForm.h"

#include <QDate>

class TfrmVisCntTerrR1 : public TQrRepForm {
public:
  explicit TfrmVisCntTerrR1(const QString& repFileName) : TQrRepForm(repFileName) {}
  bool PrepareData(const QDate& dtBeg, const QDate& dtEnd);
  qint64 PrepMs = 0;  // the preparation time

protected:
  void GetValue(const QString& name, QVariant& value) override;
};
