#pragma once
// The services of a period by unit, referring institution and age category,
// from visits, completed cases and courses gathered in the connection's own
// scratch rows of TMP02, which are deleted again after success or failure.
#include "QrRepForm.h"

#include <QDate>

class TfrmObslR2 : public TQrRepForm {
public:
  explicit TfrmObslR2(const QString& repFileName) : TQrRepForm(repFileName) {}
  bool PrepareData(const QDate& dtBeg, const QDate& dtEnd);
  // The statements that fill the scratch rows, in order.
  static QStringList InsertSql();
  qint64 PrepMs = 0;  // the preparation time

protected:
  void GetValue(const QString& name, QVariant& value) override;
};
