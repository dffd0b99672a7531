#pragma once
// The in-memory table: fields defined by code (FieldDefs) or copied from a
// query, rows appended by code or copied in bulk, indexes on one or several
// fields (IndexFieldNames or a named IndexDef; unique ones refuse a second
// row with the same key), ranges and find-key on the active index, a change
// log of row states (LogChanges), read-only once filled.
// The Windows-1251 ordering of texts (Cp1251Order) sorts by the codes of that
// code page, as the stored texts of the database order.
// Tree mode (SetTreeFields): the rows form a tree by a key and a parent
// field; the view holds the rows of the expanded branches in tree order.
#include "DataSet.h"

#include <QSet>
#include <unordered_map>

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
  // Creates the empty table with the data fields of like (names, types,
  // sizes, required) and its change-log setting.
  void CreateDataSetLike(const TClientDataSet& like);
  // A cursor of its own over the rows of source as its view shows them,
  // read-only: several threads may each read the rows through a clone of
  // their own while source stays open and unchanged. Its order and filter
  // cannot be changed; closing it leaves source's rows.
  void CloneCursor(const TClientDataSet& source);
  // Moves every row of from (a table of the same fields) to the end of
  // this one, in from's order, as if each was appended and posted here but
  // without events or checks: for a table built in parts on several
  // threads, each part in a table of its own. from is left empty.
  void AppendRowsOf(TClientDataSet& from) { TakeRowsOf(from); }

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

  // --- tree mode. A row whose parent is Null, itself or not among the rows
  // is a root; a parent comes before its children, siblings keep the order
  // of the index. An empty key field turns the mode off. The tree is
  // arranged when the table is loaded, reindexed, refiltered or a node is
  // toggled (a posted row stays where it was put until then). Locate finds
  // only the rows shown; FindKey and ranges are not meant for a tree.
  void SetTreeFields(const QString& keyField, const QString& parentField);
  bool TreeMode() const { return !FTreeKeyName.isEmpty(); }
  // Whether nodes are expanded unless the user toggled them; setting it
  // forgets the toggles. Opening the table forgets them too.
  bool DefaultNodeExpanded() const { return FDefaultExpanded; }
  void SetDefaultNodeExpanded(bool v);
  void FullExpand() { SetDefaultNodeExpanded(true); }
  void FullCollapse() { SetDefaultNodeExpanded(false); }
  // The node of the current row; expanding or collapsing keeps the row current.
  bool NodeExpanded() const { return RowNodeExpanded(RecNo() - 1); }
  void SetNodeExpanded(bool v) { SetRowNodeExpanded(RecNo() - 1, v); }
  bool NodeHasChildren() const { return RowHasChildren(RecNo() - 1); }
  int NodeLevel() const { return RowNodeLevel(RecNo() - 1); }
  // The node of a shown row (0-based), for grids; 0 / false outside.
  int RowNodeLevel(int viewRow) const;
  bool RowHasChildren(int viewRow) const;
  bool RowNodeExpanded(int viewRow) const;
  void SetRowNodeExpanded(int viewRow, bool v);
  // Re-evaluates filter and range (and arranges the tree).
  void Refilter();

  bool LogChanges() const { return FLogChanges; }
  void SetLogChanges(bool v) { FLogChanges = v; }
  int ChangeCount() const;
  void MergeChangeLog() { CommitUpdates(); }

protected:
  void InternalOpen() override;
  bool KeepsChangeLog() const override { return FLogChanges || CachedUpdates(); }
  bool EditsInPlace() const override { return !KeepsChangeLog(); }
  bool RowInRange(const TRow* row) const override;
  void CheckPostRow(const QVariant* values, const TRow* editRow) override;

private:
  struct TNode {
    int Level = 0;
    bool HasChildren = false;
  };
  // In tree mode the index orders the siblings, not the view.
  void TakeTreeOrder();
  void ArrangeTree();
  void PlaceTree(std::vector<TRow*>& view);
  QString NodeKey(const TRow* row) const;
  bool KeyExpanded(const QString& key) const { return FDefaultExpanded != FToggled.contains(key); }
  const TNode* RowNode(int viewRow) const;
  std::vector<QVariant> KeyOf(const QVariant& values, int& count) const;
  void ApplyIndex(const QString& fields, TIndexOptions options);
  bool FLogChanges = true;
  bool FCp1251 = false;
  bool FRangeOn = false;
  QString FIndexName;
  std::vector<QVariant> FRangeStart, FRangeEnd;
  QString FTreeKeyName, FTreeParentName;
  int FTreeKey = -1, FTreeParent = -1;  // field indexes while open
  std::vector<TSortKey> FTreeSort;      // the index's order of siblings
  bool FDefaultExpanded = false;
  QSet<QString> FToggled;                              // keys whose expansion differs from the default
  std::unordered_map<const TRow*, TNode> FNodes;       // every row of the last arrangement
};

// The grid library's memory table is the same table.
using TMemTableEh = TClientDataSet;
