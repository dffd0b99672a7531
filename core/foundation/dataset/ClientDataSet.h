#pragma once
// The in-memory table: fields defined by code (FieldDefs) or copied from a
// query, rows appended by code or copied in bulk, indexes on one or several
// fields (IndexFieldNames or a named IndexDef; unique ones refuse a second
// row with the same key), ranges and find-key on the active index, a change
// log of row states (LogChanges), read-only once filled.
// The Windows-1251 ordering of texts (Cp1251Order) sorts by the codes of that
// code page, as the stored texts of the database order.
#include "DataSet.h"

enum TIndexOption { ixPrimary = 1, ixUnique = 2, ixDescending = 4, ixCaseInsensitive = 8 };
using TIndexOptions = int;

struct TIndexDef {
  QString Name;
  QString Fields;
  TIndexOptions Options = 0;
};

class TFieldDefs {
public:
  void Add(const QString& name, TFieldType type, int size = 0, bool required = false) {
    FItems.push_back({name, type, size, required});
  }
  void Clear() { FItems.clear(); }
  int Count() const { return int(FItems.size()); }
  const std::vector<TFieldDef>& Items() const { return FItems; }

private:
  std::vector<TFieldDef> FItems;
};

class TIndexDefs {
public:
  void Add(const QString& name, const QString& fields, TIndexOptions options = 0) {
    FItems.push_back({name, fields, options});
  }
  void Clear() { FItems.clear(); }
  const TIndexDef* Find(const QString& name) const;
  const std::vector<TIndexDef>& Items() const { return FItems; }

private:
  std::vector<TIndexDef> FItems;
};

class TClientDataSet : public TDataSet {
public:
  explicit TClientDataSet(const QString& name = QString(), QObject* owner = nullptr) : TDataSet(name, owner) {}
  explicit TClientDataSet(QObject* owner) : TDataSet(QString(), owner) {}

  TFieldDefs FieldDefs;
  TIndexDefs IndexDefs;

  // Creates the empty table from FieldDefs (or from the persistent fields).
  void CreateDataSet();
  // Removes every row (the table stays open).
  void EmptyDataSet();
  // Copies all rows of a dataset, fields by position; creates the table
  // from the source's data fields when it is not open. The rows are loaded
  // as unchanged, the source keeps its position.
  void LoadFromDataSet(TDataSet* source);

  // Active index: ";"-joined field names, or a named IndexDef.
  void SetIndexFieldNames(const QString& names);
  QString IndexFieldNames() const { return FIndexName.isEmpty() ? SortFields() : QString(); }
  void SetIndexName(const QString& name);
  const QString& IndexName() const { return FIndexName; }
  bool Cp1251Order() const { return FCp1251; }
  void SetCp1251Order(bool v);

  // Range on the leading fields of the active index (values or QVariantList).
  void SetRange(const QVariant& startValues, const QVariant& endValues);
  void CancelRange();
  // Exact match / first row not below the key, on the active index.
  bool FindKey(const QVariant& keyValues);
  void FindNearest(const QVariant& keyValues);

  bool LogChanges() const { return FLogChanges; }
  void SetLogChanges(bool v) { FLogChanges = v; }
  int ChangeCount() const;
  void MergeChangeLog() { CommitUpdates(); }

protected:
  void InternalOpen() override;
  bool KeepsChangeLog() const override { return FLogChanges || CachedUpdates(); }
  bool RowInRange(const TRow* row) const override;
  void CheckPostRow(const QVariant* values, const TRow* editRow) override;

private:
  std::vector<QVariant> KeyOf(const QVariant& values, int& count) const;
  void ApplyIndex(const QString& fields, TIndexOptions options);
  bool FLogChanges = true;
  bool FCp1251 = false;
  bool FRangeOn = false;
  QString FIndexName;
  std::vector<QVariant> FRangeStart, FRangeEnd;
};

// The grid library's memory table is the same table.
using TMemTableEh = TClientDataSet;
