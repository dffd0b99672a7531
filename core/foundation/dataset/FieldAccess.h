#pragma once
// Short accessors of a dataset's fields by name, for the data modules that
// read and fill many columns.
#include "DataSet.h"

#include <QLatin1String>
#include <QString>
#include <QVariant>

inline TField* Fld(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name)); }
inline QVariant Val(TDataSet* ds, const char* name) { return Fld(ds, name)->Value(); }
inline QString Txt(TDataSet* ds, const char* name) { return Fld(ds, name)->AsString(); }
// Sets a text field, cut to the field's width where it has one.
inline void SetCut(TField* f, const QString& text) { f->SetAsString(f->Size() > 0 ? text.left(f->Size()) : text); }
