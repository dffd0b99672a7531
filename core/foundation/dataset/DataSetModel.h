#pragma once
// A Qt item model over any dataset, for QTableView grids and combo boxes:
// one row per visible row of the dataset, one column per visible field.
// It follows the dataset (open, close, posts, deletes, filter and order),
// edits through the field (SetText, so OnSetText and validation apply) and
// posts at once; sorting by a column orders the dataset itself. Rows of a
// dataset over a cursor are fetched a packet at a time as the view scrolls
// to them (canFetchMore, fetchMore).
// Errors of an edit go to the application's exception handler.
#include <QAbstractTableModel>
#include <QPointer>

#include "DataSet.h"

class TDataSetModel : public QAbstractTableModel, public TDataSetObserver {
  Q_OBJECT
public:
  explicit TDataSetModel(TDataSet* dataSet, QObject* parent = nullptr);
  ~TDataSetModel() override;

  TDataSet* DataSet() const { return FDataSet; }
  TField* ColumnField(int column) const;
  int FieldColumn(const QString& fieldName) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

  void DataEvent(TDataSet* dataSet, TDataEvent event, int info, TField* field) override;

Q_SIGNALS:
  // The dataset's current row (0-based, -1 when none) moved.
  void CurrentRowChanged(int row);

private:
  void Rebuild();
  // Guarded: a dataset freed before its model (both children of one
  // window) is not touched again when the model goes.
  QPointer<TDataSet> FDataSet;
  std::vector<TField*> FColumns;
  int FRowCount = 0;           // the dataset's visible rows as the view knows them
  bool FFetchFailed = false;   // a fetch failed: the view asks no more until a reload
};
