#pragma once
// The patients with a visit in a period whose diagnosis lies in a code
// range and has a first-detection disease character, with the residence
// address, the diagnosis date and the staff.
#include "QrRepForm.h"

#include <QDate>

class TfrmLstPersonR14 : public TQrRepForm {
public:
  explicit TfrmLstPersonR14(const QString& repFileName) : TQrRepForm(repFileName) {}
  // dsChCdSet: the disease characters of a first detection (a list of
  // integers, else its message and false). True with clDSRep filled.
  bool PrepareData(const QString& dsUnCdBeg, const QString& dsUnCdEnd, const QDate& dtBeg, const QDate& dtEnd,
                   const QString& dsChCdSet);
  QString DSUnCdBeg, DSUnCdEnd;

protected:
  void GetValue(const QString& name, QVariant& value) override;
};
