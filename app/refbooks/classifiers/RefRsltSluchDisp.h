#pragma once
// TfrmRefRsltSluchDisp: the results of a dispensary examination (V017),
// with the kept "Актуальные записи" switch; a refresh starts on the first row.
#include "RefClassifier.h"

class TfrmRefRsltSluchDisp : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefRsltSluchDisp(QWidget* owner = nullptr);
  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void actLookupUpdate() override;
};
