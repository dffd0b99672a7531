#pragma once
// The row source over a dataset of the dataset layer (queries, memory
// tables). Field names are matched as the dataset matches them (without
// regard to case); the dataset is never opened or closed here.
#include "RepRows.h"
#include <vector>

class TDataSet;
struct TBookmark;

class TRepDataSetRows : public TRepRowSource {
public:
  explicit TRepDataSetRows(TDataSet* dataSet) : FDataSet(dataSet) {}
  TDataSet* DataSet() const { return FDataSet; }
  void First() override;
  void Next() override;
  bool Eof() const override;
  int RecNo() const override;
  bool HasField(const QString& name) const override;
  QVariant FieldValue(const QString& name) const override;
  QStringList FieldNames() const override;
  int Bookmark() const override;
  void Restore(int bookmark) override;

private:
  TDataSet* FDataSet;
};
