#include "ClientDataSet.h"

#include "Exceptions.h"
#include "VarUtils.h"

const TIndexDef* TIndexDefs::Find(const QString& name) const {
  for (const TIndexDef& d : FItems)
    if (d.Name.compare(name, Qt::CaseInsensitive) == 0) return &d;
  return nullptr;
}

void TClientDataSet::InternalOpen() {
  std::vector<TFieldDef> defs = FieldDefs.Items();
  if (defs.empty())
    for (int i = 0; i < FieldCount(); ++i) {
      TField* f = Field(i);
      if (f->FieldKind() == fkData) defs.push_back({f->FieldName(), f->DataType(), f->Size(), f->Required()});
    }
  if (defs.empty()) throw EDatabaseError(QStringLiteral("Набор данных %1: не заданы поля").arg(Name()));
  BindFields(defs);
}

void TClientDataSet::CreateDataSet() {
  Close();
  Open();
}

void TClientDataSet::EmptyDataSet() {
  CheckActive();
  Cancel();
  ClearRows();
  RebuildView(nullptr);
}

void TClientDataSet::LoadFromDataSet(TDataSet* source) {
  if (!source->Active()) source->Open();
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
  const size_t n = std::min(src.size(), dst.size());
  DisableControls();
  const int rows = source->RecordCount();
  for (int r = 0; r < rows; ++r) {
    TRow* row = NewRow();
    for (size_t k = 0; k < n; ++k) {
      const QVariant& v = source->RowValue(r, src[k]);
      row->Values[dst[k]] = VarIsClear(v) ? QVariant() : Field(dst[k])->Coerce(v);
    }
    AppendLoadedRow(row);
  }
  RebuildView(nullptr);
  EnableControls();
}

void TClientDataSet::ApplyIndex(const QString& fields, TIndexOptions options) {
  FRangeOn = false;
  QString spec = fields;
  if (options & ixDescending) {
    QStringList names = SplitFieldNames(fields);
    for (QString& s : names) s += QStringLiteral(" DESC");
    spec = names.join(QLatin1Char(';'));
  }
  SetSortFields(spec, (options & ixCaseInsensitive) != 0, FCp1251);
}

void TClientDataSet::SetIndexFieldNames(const QString& names) {
  FIndexName.clear();
  ApplyIndex(names, 0);
}

void TClientDataSet::SetIndexName(const QString& name) {
  const TIndexDef* d = IndexDefs.Find(name);
  if (!d && !name.isEmpty())
    throw EDatabaseError(QStringLiteral("Набор данных %1: индекс '%2' не найден").arg(Name(), name));
  FIndexName = name;
  ApplyIndex(d ? d->Fields : QString(), d ? d->Options : 0);
}

void TClientDataSet::SetCp1251Order(bool v) {
  FCp1251 = v;
  SetSortFields(SortFields(), FSortCaseIns, v);
}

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
  return CompareKey(row, FRangeStart, int(FRangeStart.size()), false) >= 0 &&
         CompareKey(row, FRangeEnd, int(FRangeEnd.size()), false) <= 0;
}

bool TClientDataSet::FindKey(const QVariant& keyValues) {
  int n = 0;
  const std::vector<QVariant> key = KeyOf(keyValues, n);
  CheckBrowseMode();
  const int i = LowerBound(key, n);
  if (i >= RecordCount() || CompareKey(View()[size_t(i)], key, n, false) != 0) return false;
  SetRecNo(i + 1);
  return true;
}

void TClientDataSet::FindNearest(const QVariant& keyValues) {
  int n = 0;
  const std::vector<QVariant> key = KeyOf(keyValues, n);
  CheckBrowseMode();
  if (IsEmpty()) return;
  SetRecNo(std::min(LowerBound(key, n), RecordCount() - 1) + 1);
}

int TClientDataSet::ChangeCount() const {
  int n = 0;
  for (const TRow& r : const_cast<TClientDataSet*>(this)->Rows())
    if (!r.Erased && r.Status != usUnmodified) ++n;
  return n;
}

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
        if (CompareFieldValues(r.Values[k], values[k], ci, false) != 0) { same = false; break; }
      if (same)
        throw EDatabaseError(QStringLiteral("Нарушение уникальности ключа %1 (%2)").arg(d.Name, d.Fields));
    }
  }
}
