#pragma once
// TfrmRefSpcOccur: the special cases of the reference data module, read by
// the module's refresh with "Актуальные записи", with the lookup of the
// service type and every ended case in maroon.
#include "RefPattern.h"

class TfrmRefSpcOccur : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefSpcOccur(QWidget* owner = nullptr);
  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void actLookupUpdate() override;
  void actLookupExecute();
};
