#pragma once
// TfrmRefProfess: the professions, ordered by a click on the code or name
// title, loaded from the standard file of the program.
#include "RefClassifier.h"

class TfrmRefProfess : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefProfess(QWidget* owner = nullptr);
  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  // A click on a column title: the code and name columns order the list.
  void TitleClick(int column);
  void actDataImportExecute();
  // The standard file: ../Init/XML/Profess.xml beside the program's folder.
  static QString ImportFileName();
  QString ImportFile = ImportFileName();  // what "Загрузить данные" reads

  static constexpr int cCdWidth = 6;

private:
  QString FSortField;   // the column ordered by
  bool FSortDesc = false;
};
