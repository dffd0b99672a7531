#pragma once
// The services of a period by payment kind, region type of the policy,
// outcome, form of help and (on request) speciality, from visits outside
// cases, courses and completed cases.
#include "QrRepForm.h"

#include <QDate>

class TfrmUslLstR1 : public TQrRepForm {
public:
  explicit TfrmUslLstR1(const QString& repFileName) : TQrRepForm(repFileName) {}
  // showMedSpc: split by the distinct specialities of the staff set (each
  // visit service or course counted once per speciality; without it the
  // staff is not joined). showEmergency: the form of help. registeredOnly:
  // only rows with a registry item.
  bool PrepareData(bool showMedSpc, bool showEmergency, const QDate& dtBeg, const QDate& dtEnd, bool registeredOnly);
  // The statement of a source (0 visits, 1 courses, 2 cases).
  static QString SourceSql(int src, bool showMedSpc, bool showEmergency, bool registeredOnly);
};
