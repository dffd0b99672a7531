#pragma once
// TfrmRefRsltObr: the treatment results (V009) within their service group, with the kept
// "Актуальные записи" switch, the service-group lookup, ended rows in maroon.
#include "RefClassifier.h"

class TfrmRefRsltObr : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefRsltObr(QWidget* owner = nullptr);
  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
};
