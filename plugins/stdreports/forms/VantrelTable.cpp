/*
 * Strips a client dataset of its old definition, closing it first, and adds new field definitions;
 * creating the table is left to the caller.
 */
#include "VantrelTable.h"

#include "ClientDataSet.h"

void VantrelClearTable(TClientDataSet& ds) {
  ds.Close();
  ds.SetIndexFieldNames(QString());
  ds.IndexDefs.Clear();
  ds.FieldDefs.Clear();
}

void VantrelDefineTable(TClientDataSet& ds, std::initializer_list<TVantrelField> fields) {
  VantrelClearTable(ds);
  for (const TVantrelField& f : fields) ds.FieldDefs.Add(QString::fromLatin1(f.Name), f.Type, f.Size);
}

QString VantrelHdIdText(int id) { return QStringLiteral("%1").arg(id / 100.0, 7, 'f', 2, QLatin1Char('0')); }
