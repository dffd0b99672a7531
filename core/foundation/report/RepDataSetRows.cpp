#include "RepDataSetRows.h"
#include "DataSet.h"
#include "VarUtils.h"

// An inactive dataset reads as an empty one: a report over a closed query
// prints no rows rather than failing.
void TRepDataSetRows::First() { if (FDataSet->Active()) FDataSet->First(); }
void TRepDataSetRows::Next() { if (FDataSet->Active()) FDataSet->Next(); }
bool TRepDataSetRows::Eof() const { return !FDataSet->Active() || FDataSet->Eof(); }
int TRepDataSetRows::RecNo() const { return FDataSet->Active() ? FDataSet->RecNo() - 1 : 0; }

bool TRepDataSetRows::HasField(const QString& name) const { return FDataSet->FindField(name) != nullptr; }

QVariant TRepDataSetRows::FieldValue(const QString& name) const {
  TField* f = FDataSet->FindField(name);
  if (!f || !FDataSet->Active() || FDataSet->IsEmpty()) return VarNull();
  return f->Value();
}

QStringList TRepDataSetRows::FieldNames() const { return FDataSet->FieldNames(); }

// The position is kept as the 1-based record number, which survives any
// move of the dataset as long as no row is added or removed meanwhile.
int TRepDataSetRows::Bookmark() const {
  if (!FDataSet->Active()) return 0;
  return FDataSet->Eof() ? FDataSet->RecordCount() + 1 : FDataSet->RecNo();
}

void TRepDataSetRows::Restore(int bookmark) {
  if (!FDataSet->Active()) return;
  if (bookmark <= 0) FDataSet->First();
  else if (bookmark > FDataSet->RecordCount()) { FDataSet->Last(); FDataSet->Next(); }
  else FDataSet->SetRecNo(bookmark);
}
