/*
 * Switches a link between a dataset, read through an adapter the link owns, and a borrowed row
 * source.
 */
#include "RepDataLink.h"
#include "RepDataSetRows.h"

void TfrxDBDataset::SetDataSet(TDataSet* dataSet) {
  FDataSet = dataSet;
  FOwnRows = dataSet ? std::make_unique<TRepDataSetRows>(dataSet) : nullptr;
  FRows = FOwnRows.get();
}

void TfrxDBDataset::SetRowSource(TRepRowSource* rows) {
  FDataSet = nullptr;
  FOwnRows.reset();
  FRows = rows;
}
