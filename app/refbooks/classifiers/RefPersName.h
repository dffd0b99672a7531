#pragma once
// TfrmRefPersName: the patients' first names with their sex, exported to
// and imported from the exchange file the opener sets.
#include "RefClassifier.h"

class TfrmRefPersName : public TfrmRefClassifier, public IFileNameForm {
  Q_OBJECT
public:
  explicit TfrmRefPersName(QWidget* owner = nullptr);
  void SetFileName(const QString& fileName) override { FileName = fileName; }
  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void CloseDataSet() override;
  void actDataExportExecute();
  void actDataImportExecute();

  QString FileName;
};
