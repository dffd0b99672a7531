#pragma once
// The reading rules of the fields of a block DBF, shared by both block
// loaders: a text is read as text, an integer or date as such with a null
// giving 0 (an invalid date), a value keeps its null; a DBF has no null
// text, so a blank text is none too.
#include "ClientDataSet.h"
#include "DataSet.h"
#include "LoadCount.h"
#include "VarUtils.h"

#include <QDate>
#include <QString>
#include <QVariant>

inline QString loadDbfText(TDataSet* row, const char* name) { return row->FieldByName(QLatin1String(name))->AsString(); }
inline int loadDbfInt(TDataSet* row, const char* name) {
  TField* f = row->FieldByName(QLatin1String(name));
  return f->IsNull() ? 0 : f->AsInteger();
}
// The whole number of the field (a float rounded), where a value beyond
// 32 bits must not pass for another (AsLargeInt refuses what has none).
inline qint64 loadDbfLargeInt(TDataSet* row, const char* name) {
  TField* f = row->FieldByName(QLatin1String(name));
  return f->IsNull() ? 0 : f->AsLargeInt();
}
inline double loadDbfFloat(TDataSet* row, const char* name) {
  TField* f = row->FieldByName(QLatin1String(name));
  return f->IsNull() ? 0 : f->AsFloat();
}
inline QDate loadDbfDate(TDataSet* row, const char* name) {
  TField* f = row->FieldByName(QLatin1String(name));
  return f->IsNull() ? QDate() : f->AsDate();
}
inline QVariant loadDbfOf(TField* f) {
  if (!f || f->IsNull()) return VarNull();
  const QVariant v = f->Value();
  if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) return VarNull();
  return v;
}
inline QVariant loadDbfValue(TDataSet* row, const char* name) { return loadDbfOf(row->FieldByName(QLatin1String(name))); }
// A number of a field bound for a 16-bit column (a null gives 0), a value
// bound for a column of a range or a NUMERIC scale (a null stays none):
// one that does not fit is refused naming the field (LoadCount.h), whatever
// width the file gives the field.
inline qint16 loadDbfSmallInt(TDataSet* row, const char* name) {
  return LoadSmallInt(loadDbfLargeInt(row, name), QLatin1String(name));
}
inline double loadDbfNumeric(TDataSet* row, const char* name, int scale) {
  return LoadNumeric(loadDbfFloat(row, name), scale, QLatin1String(name));
}
inline QVariant loadDbfIntValue(TDataSet* row, const char* name, TLoadRange r) {
  return LoadIntValue(loadDbfValue(row, name), r, QLatin1String(name));
}
inline QVariant loadDbfNumericValue(TDataSet* row, const char* name, int scale) {
  return LoadNumericValue(loadDbfValue(row, name), scale, QLatin1String(name));
}
// The fields the registry's own block layout does not carry read as none
// when the file has no such column.
inline QVariant loadDbfOptValue(TDataSet* row, const char* name) { return loadDbfOf(row->FindField(QLatin1String(name))); }
inline QVariant loadDbfOptIntValue(TDataSet* row, const char* name, TLoadRange r) {
  return LoadIntValue(loadDbfOptValue(row, name), r, QLatin1String(name));
}
inline QVariant loadDbfOptNumericValue(TDataSet* row, const char* name, int scale) {
  return LoadNumericValue(loadDbfOptValue(row, name), scale, QLatin1String(name));
}

// A cursor of the block rows of one letter of rows (a copy of those rows
// only), ordered by index.
inline void LoadBlockRows(TClientDataSet* ds, TDataSet* rows, const QString& letter, const QString& index) {
  const bool wasFiltered = rows->Filtered();
  const auto wasFilter = rows->OnFilterRecord;
  rows->OnFilterRecord = [letter](TDataSet* d, bool& accept) {
    TField* f = d->FindField(QStringLiteral("BLOCK_CD"));
    accept = f && f->AsString() == letter;
  };
  rows->SetFiltered(false);
  rows->SetFiltered(true);
  ds->Close();
  ds->FieldDefs.Clear();
  ds->LoadFromDataSet(rows);
  ds->SetIndexFieldNames(index);
  rows->SetFiltered(false);
  rows->OnFilterRecord = wasFilter;
  rows->SetFiltered(wasFiltered);
}
