#pragma once
// TfrmRefIshodZab: the disease outcomes (V012) within their service group, with the kept
// "Актуальные записи" switch, the service-group lookup, ended rows in maroon.
#include "RefClassifier.h"

class TfrmRefIshodZab : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefIshodZab(QWidget* owner = nullptr);
  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
};
