#pragma once
// A named data link of a report: the user name the template binds bands
// and texts to, and the rows behind it (a dataset of the dataset layer, or
// any row source). The link never opens or closes its dataset.
#include "RepRows.h"
#include <memory>

class TDataSet;

class TfrxDBDataset {
public:
  explicit TfrxDBDataset(QString userName = QString()) : FUserName(std::move(userName)) {}
  const QString& UserName() const { return FUserName; }
  void SetUserName(const QString& name) { FUserName = name; }
  // Binds the link to a dataset (read through TRepDataSetRows).
  void SetDataSet(TDataSet* dataSet);
  TDataSet* DataSet() const { return FDataSet; }
  // Binds the link to a row source that the caller owns.
  void SetRowSource(TRepRowSource* rows);
  TRepRowSource* Rows() const { return FRows; }

private:
  QString FUserName;
  TDataSet* FDataSet = nullptr;
  std::unique_ptr<TRepRowSource> FOwnRows;
  TRepRowSource* FRows = nullptr;
};
