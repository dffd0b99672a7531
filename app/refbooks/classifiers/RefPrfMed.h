#pragma once
// TfrmRefPrfMed: the profiles of medical care (V002) with their M003
// profile, looked up in its column, with the kept "Актуальные записи" switch.
#include "RefClassifier.h"

class TfrmRefPrfMed : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefPrfMed(QWidget* owner = nullptr);
  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void actLookupExecute();
};
