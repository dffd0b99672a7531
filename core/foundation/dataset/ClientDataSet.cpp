/*
 * Builds an in-memory table on the rows, view and sort keys of TDataSet. Opening binds the field
 * definitions; bulk loads write rows directly and rebuild the view once at the end. Index changes
 * fill FSort, which KeyOf, the searches and the range tests then read, so an index has to be
 * active before them. In tree mode FSort is moved to FTreeSort, and PlaceTree reorders the view
 * itself, depth first. FNodes holds the result of the last arrangement, while FToggled lives on
 * between arrangements.
 */
#include "ClientDataSet.h"

#include "Exceptions.h"
#include "VarUtils.h"

const TIndexDef* TIndexDefs::Find(const QString& name) const {
  for (const TIndexDef& d : FItems)
    if (d.Name.compare(name, Qt::CaseInsensitive) == 0) return &d;
  return nullptr;
}

void TClientDataSet::InternalOpen() {
  // Explicit definitions win; the fields already present are used only when there are none, and
  // then only those of kind fkData.
  std::vector<TFieldDef> defs = FieldDefs.Items();
  if (defs.empty())
    for (int i = 0; i < FieldCount(); ++i) {
      TField* f = Field(i);
      if (f->FieldKind() == fkData) defs.push_back({f->FieldName(), f->DataType(), f->Size(), f->Required()});
    }
  if (defs.empty()) throw EDatabaseError(QStringLiteral("Набор данных %1: не заданы поля").arg(Name()));
  BindFields(defs);
  FToggled.clear();
  FNodes.clear();
  // Resolved after BindFields, because these are positions among the fields just bound. -1 means
  // no tree, and ArrangeTree does nothing while FTreeKey is negative.
  FTreeKey = FTreeKeyName.isEmpty() ? -1 : FieldByName(FTreeKeyName)->Index();
  FTreeParent = FTreeKeyName.isEmpty() ? -1 : FieldByName(FTreeParentName)->Index();
}

void TClientDataSet::CreateDataSet() {
  Close();
  Open();
}

void TClientDataSet::EmptyDataSet() {
  CheckActive();
  // A pending edit is dropped before the rows it belongs to disappear.
  Cancel();
  ClearRows();
  RebuildView(nullptr);
}

void TClientDataSet::LoadFromDataSet(TDataSet* source) {
  if (!source->Active()) source->Open();
  // An open target keeps its own fields, and the source values are fitted to them below.
  if (!Active()) {
    FieldDefs.Clear();
    for (int i = 0; i < source->FieldCount(); ++i) {
      TField* f = source->Field(i);
      if (f->FieldKind() == fkData) FieldDefs.Add(f->FieldName(), f->DataType(), f->Size());
    }
    CreateDataSet();
  }
  CheckBrowseMode();
  std::vector<int> src;  // source field of each target data field, by position
  for (int i = 0; i < source->FieldCount(); ++i)
    if (source->Field(i)->FieldKind() == fkData) src.push_back(i);
  std::vector<int> dst;
  for (int i = 0; i < FieldCount(); ++i)
    if (Field(i)->FieldKind() == fkData) dst.push_back(i);
  // Pairs run by order among the data fields, not by index or name. With source data fields at 0,
  // 2, 3 and target ones at 0, 1, n is 2: source 0 goes to 0, source 2 to 1, and source 3 is left
  // out.
  const size_t n = std::min(src.size(), dst.size());
  DisableControls();
  const int rows = source->RecordCount();
  for (int r = 0; r < rows; ++r) {
    QVariant* values = BeginLoadRow();
    for (size_t k = 0; k < n; ++k) {
      const QVariant v = source->RowValue(r, src[k]);
      // Nulls are stored as an invalid QVariant and skip Coerce; other values are converted to the
      // target field's type.
      values[dst[k]] = VarIsClear(v) ? QVariant() : Field(dst[k])->Coerce(v);
    }
    AppendLoadedRow();
  }
  RebuildView(nullptr);
  ArrangeTree();
  EnableControls();
}

void TClientDataSet::CreateDataSetLike(const TClientDataSet& like) {
  Close();
  FieldDefs.Clear();
  for (int i = 0; i < like.FieldCount(); ++i) {
    const TField* f = like.Field(i);
    if (f->FieldKind() == fkData) FieldDefs.Add(f->FieldName(), f->DataType(), f->Size(), f->Required());
  }
  SetLogChanges(like.LogChanges());
  CreateDataSet();
}

void TClientDataSet::CloneCursor(const TClientDataSet& source) {
  Close();
  FieldDefs.Clear();
  // Index name, range and tree settings from earlier use are dropped, so TreeMode() is false and
  // the shared rows are not rearranged as a tree.
  FIndexName.clear();
  FRangeOn = false;
  FTreeKeyName.clear();
  FTreeKey = FTreeParent = -1;
  OpenOnRowsOf(source);
}

void TClientDataSet::ApplyIndex(const QString& fields, TIndexOptions options) {
  // The range bounds were coerced to the fields of the previous index, so they cannot outlive it.
  FRangeOn = false;
  QString spec = fields;
  if (options & ixDescending) {
    QStringList names = SplitFieldNames(fields);
    // The option applies to the whole index: "A;B" becomes "A DESC;B DESC".
    for (QString& s : names) s += QStringLiteral(" DESC");
    spec = names.join(QLatin1Char(';'));
  }
  SetSortFields(spec, (options & ixCaseInsensitive) != 0, FCp1251);
  TakeTreeOrder();
}

void TClientDataSet::SetIndexFieldNames(const QString& names) {
  FIndexName.clear();
  ApplyIndex(names, 0);
}

void TClientDataSet::SetIndexName(const QString& name) {
  const TIndexDef* d = IndexDefs.Find(name);
  // An unknown name throws before anything changes; an empty name without a definition clears the
  // order.
  if (!d && !name.isEmpty())
    throw EDatabaseError(QStringLiteral("Набор данных %1: индекс '%2' не найден").arg(Name(), name));
  FIndexName = name;
  ApplyIndex(d ? d->Fields : QString(), d ? d->Options : 0);
}

void TClientDataSet::SetCp1251Order(bool v) {
  FCp1251 = v;
  SetSortFields(SortFields(), FSortCaseIns, v);
  TakeTreeOrder();
}

// Turns caller values into a key on the leading index fields, coerced to their types. A single
// value counts as a list of one, and surplus values are dropped: three values on the index "A;B"
// give count 2. Throws without sort keys, which is also the case in tree mode, where they sit in
// FTreeSort.
std::vector<QVariant> TClientDataSet::KeyOf(const QVariant& values, int& count) const {
  CheckActive();
  if (FSort.empty()) throw EDatabaseError(QStringLiteral("Набор данных %1: не задан индекс").arg(Name()));
  QVariantList list = values.metaType().id() == QMetaType::QVariantList ? values.toList() : QVariantList{values};
  count = std::min(int(list.size()), int(FSort.size()));
  std::vector<QVariant> key;
  for (int i = 0; i < count; ++i) key.push_back(Field(FSort[size_t(i)].Field)->Coerce(list[i]));
  return key;
}

void TClientDataSet::SetRange(const QVariant& startValues, const QVariant& endValues) {
  int n1 = 0, n2 = 0;
  FRangeStart = KeyOf(startValues, n1);
  FRangeEnd = KeyOf(endValues, n2);
  FRangeOn = true;
  Refilter();
  First();
}

void TClientDataSet::CancelRange() {
  if (!FRangeOn) return;
  FRangeOn = false;
  Refilter();
}

bool TClientDataSet::RowInRange(const TRow* row) const {
  if (!FRangeOn) return true;
  // Both bounds are inclusive, and each compares only as many leading fields as it has values. On
  // "A;B", start 5 and end (5, 10) keep the rows with A = 5 and B up to 10.
  return CompareKey(row, FRangeStart, int(FRangeStart.size()), false) >= 0 &&
         CompareKey(row, FRangeEnd, int(FRangeEnd.size()), false) <= 0;
}

bool TClientDataSet::FindKey(const QVariant& keyValues) {
  int n = 0;
  const std::vector<QVariant> key = KeyOf(keyValues, n);
  CheckBrowseMode();
  const int i = LowerBound(key, n);
  // LowerBound gives the first row not below the key, so equality still has to be tested, on the
  // same n fields. Without a match the cursor is not moved to another row. View positions count
  // from 0, RecNo from 1.
  if (i >= RecordCount() || CompareKey(View()[size_t(i)], key, n, false) != 0) return false;
  SetRecNo(i + 1);
  return true;
}

void TClientDataSet::FindNearest(const QVariant& keyValues) {
  int n = 0;
  const std::vector<QVariant> key = KeyOf(keyValues, n);
  CheckBrowseMode();
  if (IsEmpty()) return;
  // A key above every row lands on the last one: with 10 rows, min(10, 9) + 1 = 10.
  SetRecNo(std::min(LowerBound(key, n), RecordCount() - 1) + 1);
}

int TClientDataSet::ChangeCount() const {
  int n = 0;
  for (const TRow& r : const_cast<TClientDataSet*>(this)->Rows())
    if (!r.Erased && r.Status != usUnmodified) ++n;
  return n;
}

// Checks the new values against every live row for each primary or unique index, so the cost of a
// post grows with the row count. The row being edited is skipped, or it would collide with itself;
// rows marked deleted no longer hold their key.
void TClientDataSet::CheckPostRow(const QVariant* values, const TRow* editRow) {
  for (const TIndexDef& d : IndexDefs.Items()) {
    if (!(d.Options & (ixPrimary | ixUnique))) continue;
    std::vector<int> idx;
    FieldIndexes(d.Fields, idx);
    const bool ci = (d.Options & ixCaseInsensitive) != 0;
    for (const TRow& r : Rows()) {
      if (&r == editRow || r.Erased || r.Status == usDeleted) continue;
      bool same = true;
      for (int k : idx)
        if (CompareFieldValues(r.Values.Value(size_t(k)), values[k], ci, false) != 0) { same = false; break; }
      if (same)
        throw EDatabaseError(QStringLiteral("Нарушение уникальности ключа %1 (%2)").arg(d.Name, d.Fields));
    }
  }
}

// ---- tree mode

void TClientDataSet::Refilter() {
  // The base rebuilds the view from all rows in plain order, so the tree has to be laid out again
  // afterwards.
  TDataSet::Refilter();
  ArrangeTree();
}

void TClientDataSet::SetTreeFields(const QString& keyField, const QString& parentField) {
  const bool was = TreeMode();
  FTreeKeyName = keyField.trimmed();
  FTreeParentName = FTreeKeyName.isEmpty() ? QString() : parentField.trimmed();
  FTreeKey = FTreeParent = -1;
  FToggled.clear();
  FNodes.clear();
  // On a closed table only the names are kept; InternalOpen resolves them to indexes.
  if (!Active()) return;
  if (TreeMode()) {
    FTreeKey = FieldByName(FTreeKeyName)->Index();
    FTreeParent = FieldByName(FTreeParentName)->Index();
  }
  if (was && !TreeMode()) FTreeSort.clear();
  // Back to the index's order of the view, then (in tree mode) to the tree.
  SetSortFields(SortFields(), FSortCaseIns, FSortCp1251);
  TakeTreeOrder();
  // FSort is empty in tree mode or without an index. Refiltering then brings back the rows that
  // collapsed branches had taken out of the view.
  if (FSort.empty()) Refilter();
}

void TClientDataSet::TakeTreeOrder() {
  if (!TreeMode()) return;
  // Taken over even when empty, so clearing the index also clears the order of siblings. A
  // moved-from vector has no guaranteed content, hence the clear().
  FTreeSort = std::move(FSort);
  FSort.clear();
  ArrangeTree();
}

void TClientDataSet::SetDefaultNodeExpanded(bool v) {
  FDefaultExpanded = v;
  // FToggled holds differences from the default, so its entries would change meaning with it: key
  // 7 in the set is expanded under a default of false, but collapsed under true.
  FToggled.clear();
  if (Active() && TreeMode()) Refilter();  // from every row, the hidden ones too
}

// Keys are compared as text, so an integer key 12 matches a text parent "12". A null key gives a
// null string, which PlaceTree never registers as a parent.
QString TClientDataSet::NodeKey(const TRow* row) const {
  const QVariant v = row->Values.Value(size_t(FTreeKey));
  return VarIsClear(v) ? QString() : v.toString();
}

const TClientDataSet::TNode* TClientDataSet::RowNode(int viewRow) const {
  if (!TreeMode() || viewRow < 0 || viewRow >= RecordCount()) return nullptr;
  const auto it = FNodes.find(const_cast<TClientDataSet*>(this)->View()[size_t(viewRow)]);
  // A row added since the last arrangement has no node yet and reads as level 0 without children.
  return it == FNodes.end() ? nullptr : &it->second;
}

int TClientDataSet::RowNodeLevel(int viewRow) const {
  const TNode* n = RowNode(viewRow);
  return n ? n->Level : 0;
}

bool TClientDataSet::RowHasChildren(int viewRow) const {
  const TNode* n = RowNode(viewRow);
  return n && n->HasChildren;
}

bool TClientDataSet::RowNodeExpanded(int viewRow) const {
  return RowHasChildren(viewRow) && KeyExpanded(NodeKey(const_cast<TClientDataSet*>(this)->View()[size_t(viewRow)]));
}

void TClientDataSet::SetRowNodeExpanded(int viewRow, bool v) {
  if (!RowHasChildren(viewRow) || RowNodeExpanded(viewRow) == v) return;
  CheckBrowseMode();
  const QString key = NodeKey(View()[size_t(viewRow)]);
  // Flips the state: remove() returns false when the key was not in the set, and only then is it
  // inserted.
  if (!FToggled.remove(key)) FToggled.insert(key);
  TDataSet::Refilter();  // the rows of the collapsed branches come back first
  ArrangeTree();
}

// The shown rows in tree order, the current row kept; the controls are told.
void TClientDataSet::ArrangeTree() {
  if (!TreeMode() || !Active() || FTreeKey < 0) return;
  if (!FSort.empty()) {  // the index as the table was opened
    FTreeSort = std::move(FSort);
    FSort.clear();
  }
  // Remembered by pointer, since its position changes when PlaceTree swaps the view.
  TRow* keep = CurrentRow();
  std::vector<TRow*>& view = View();
  PlaceTree(view);
  for (size_t i = 0; i < view.size(); ++i) view[i]->ViewPos = int(i);
  Notify(deDataSetChange);
  if (view.empty()) return;
  // PlaceTree sets ViewPos to -1 and only shown rows get a position again. A kept row at position
  // 4 becomes record 5; one now hidden in a collapsed branch still has -1, and the cursor goes to
  // the first row.
  if (keep && keep->ViewPos > 0)
    SetRecNo(keep->ViewPos + 1);
  else
    First();
}

void TClientDataSet::PlaceTree(std::vector<TRow*>& view) {
  FNodes.clear();
  for (TRow* r : view) r->ViewPos = -1;
  // Sorting the flat list first is enough to order siblings, as the child lists below are filled
  // in this sequence.
  if (!FTreeSort.empty()) SortRows(view, FTreeSort, FSortCaseIns, FSortCp1251);
  // Children by parent, in the order of the index.
  QHash<QString, TRow*> byKey;
  byKey.reserve(qsizetype(view.size()));
  for (TRow* r : view) {
    // With duplicate keys the first row in index order gets all the children.
    const QString k = NodeKey(r);
    if (!k.isNull() && !byKey.contains(k)) byKey.insert(k, r);
  }
  std::unordered_map<const TRow*, std::vector<TRow*>> children;
  std::vector<TRow*> roots;
  for (TRow* r : view) {
    const QVariant p = r->Values.Value(size_t(FTreeParent));
    const auto par = VarIsClear(p) ? byKey.cend() : byKey.constFind(p.toString());
    // No parent value, a parent filtered out of the view, or the row itself as parent all make a
    // root.
    if (par == byKey.cend() || *par == r)
      roots.push_back(r);
    else
      children[*par].push_back(r);
  }
  std::vector<TRow*> out;
  out.reserve(view.size());
  // Depth first; a row is placed once, so a loop of parents cannot recur.
  // Rows below a collapsed node get their level but are not shown.
  auto walk = [&](TRow* root) {
    std::vector<std::tuple<TRow*, int, bool>> stack{{root, 0, true}};
    while (!stack.empty()) {
      auto [r, level, shown] = stack.back();
      stack.pop_back();
      // FNodes doubles as the set of visited rows.
      if (FNodes.count(r)) continue;
      const auto ch = children.find(r);
      const bool has = ch != children.end();
      FNodes[r] = {level, has};
      if (shown) out.push_back(r);
      if (!has) continue;
      // A hidden row passes hidden on, so an expanded node inside a collapsed branch shows
      // nothing.
      const bool open = shown && KeyExpanded(NodeKey(r));
      // Pushed in reverse because the stack pops the last one first: for children A, B, A and its
      // whole subtree come out before B.
      for (auto it = ch->second.rbegin(); it != ch->second.rend(); ++it) stack.emplace_back(*it, level + 1, open);
    }
  };
  for (TRow* r : roots) walk(r);
  // If 1 has parent 2 and 2 has parent 1, neither is a root. The first in view order is placed at
  // level 0, the other below it at level 1.
  for (TRow* r : view)  // rows on a loop of parents: shown as roots
    if (!FNodes.count(r)) walk(r);
  view.swap(out);
}
