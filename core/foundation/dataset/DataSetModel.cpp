/*
 * Caches two things about the dataset, its visible fields and the row count last announced to the
 * view, and asks the dataset for the rest on demand. Editing, sorting and fetching act on the
 * dataset and emit no model signals themselves. The signals come from DataEvent, which turns
 * dataset events into resets, row insertions or cell changes and keeps the cache in step with
 * them.
 */
#include "DataSetModel.h"

#include "AppHandlers.h"
#include "VarUtils.h"

TDataSetModel::TDataSetModel(TDataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent), FDataSet(dataSet) {
  FDataSet->AddObserver(this);
  Rebuild();
}

TDataSetModel::~TDataSetModel() {
  // The guarded pointer is null here when the dataset was destroyed first.
  if (FDataSet) FDataSet->RemoveObserver(this);
}

// Model columns count visible fields only: with A, hidden B and C, field C is column 1. The cached
// pointers belong to the dataset, so a layout change must come through here, inside a model reset
// once views are attached.
void TDataSetModel::Rebuild() {
  FColumns.clear();
  FRowCount = FDataSet->Active() ? FDataSet->FetchedCount() : 0;
  FFetchFailed = false;
  if (FDataSet->Active())
    for (int i = 0; i < FDataSet->FieldCount(); ++i)
      if (FDataSet->Field(i)->Visible()) FColumns.push_back(FDataSet->Field(i));
}

TField* TDataSetModel::ColumnField(int column) const {
  return column >= 0 && column < int(FColumns.size()) ? FColumns[size_t(column)] : nullptr;
}

int TDataSetModel::FieldColumn(const QString& fieldName) const {
  for (size_t i = 0; i < FColumns.size(); ++i)
    if (FColumns[i]->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
  // Answers with the announced count, not FetchedCount(), so the view never sees rows before
  // beginInsertRows has told it of them.
  return parent.isValid() || !FDataSet->Active() ? 0 : FRowCount;
}

bool TDataSetModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && !FFetchFailed && FDataSet->CanFetchMore();
}

void TDataSetModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid()) return;
  try {
    FDataSet->FetchMore(FDataSet->PacketRecords());
  } catch (const std::exception& e) {
    // Without this flag the view would ask again and repeat the same error; Rebuild clears it.
    FFetchFailed = true;
    AppHandleException(this, e);
  }
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(FColumns.size());
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
  TField* f = ColumnField(index.column());
  if (!f || !FDataSet->Active()) return QVariant();
  switch (role) {
    case Qt::DisplayRole:
      return FDataSet->RowText(index.row(), f, true);
    case Qt::EditRole:
      return FDataSet->RowText(index.row(), f, false);
    case Qt::TextAlignmentRole: {
      const TFieldType t = f->DataType();
      const bool num = t == ftSmallint || t == ftInteger || t == ftLargeint || t == ftFloat || t == ftBCD ||
                       t == ftCurrency;
      return QVariant::fromValue(Qt::Alignment((num ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    default:
      return QVariant();
  }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  if (orientation == Qt::Vertical) return section + 1;
  TField* f = ColumnField(section);
  return f ? QVariant(f->DisplayLabel()) : QVariant();
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags fl = QAbstractTableModel::flags(index);
  TField* f = ColumnField(index.column());
  if (f && FDataSet->CanModify() && !f->ReadOnly() && f->FieldKind() == fkData) fl |= Qt::ItemIsEditable;
  return fl;
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  TField* f = ColumnField(index.column());
  if (role != Qt::EditRole || !f || !FDataSet->Active()) return false;
  try {
    // Model rows start at 0 and record numbers at 1, so row 4 is record 5.
    if (FDataSet->RecNo() != index.row() + 1) FDataSet->SetRecNo(index.row() + 1);
    FDataSet->Edit();
    if (VarIsStr(value) || !value.isValid()) f->SetText(value.toString());
    else f->SetValue(value);
    FDataSet->Post();
    return true;
  } catch (const std::exception& e) {
    // A failed Post can leave the record in edit, while a failed move or Edit may not have begun
    // one, hence the state check.
    if (FDataSet->State() == dsEdit || FDataSet->State() == dsInsert) FDataSet->Cancel();
    AppHandleException(this, e);
    return false;
  }
}

void TDataSetModel::sort(int column, Qt::SortOrder order) {
  TField* f = ColumnField(column);
  if (!f || !FDataSet->Active()) return;
  try {
    FDataSet->SetSortFields(f->FieldName() + (order == Qt::DescendingOrder ? QStringLiteral(" DESC") : QString()));
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TDataSetModel::DataEvent(TDataSet* dataSet, TDataEvent event, int, TField* field) {
  switch (event) {
    case deLayoutChange:
    case deDataSetChange:
      beginResetModel();
      Rebuild();
      endResetModel();
      // A reset clears the view's current index, so the row is announced again; RecNo 0 gives -1,
      // no row.
      Q_EMIT CurrentRowChanged(dataSet->RecNo() - 1);
      break;
    case deRecordChange: {
      const int row = dataSet->RecNo() - 1;
      // With no field, or one that has no column, col is -1 and the whole row is reported changed.
      const int col = field ? FieldColumn(field->FieldName()) : -1;
      if (row >= 0)
        Q_EMIT dataChanged(index(row, col < 0 ? 0 : col), index(row, col < 0 ? columnCount() - 1 : col));
      break;
    }
    case deDataSetScroll:
      Q_EMIT CurrentRowChanged(dataSet->RecNo() - 1);
      break;
    case deRowsFetched: {
      const int count = dataSet->FetchedCount();
      if (count > FRowCount) {
        // Growing from 50 to 80 rows inserts 50 to 79. The count must change between the begin and
        // end calls.
        beginInsertRows(QModelIndex(), FRowCount, count - 1);
        FRowCount = count;
        endInsertRows();
      }
      break;
    }
    default:
      break;
  }
}
