#include "VantrelTable.h"

#include "ClientDataSet.h"

void VantrelClearTable(TClientDataSet& ds) {
  ds.Close();
  ds.SetIndexFieldNames(QString());
  ds.IndexDefs.Clear();
  ds.FieldDefs.Clear();
}

QString VantrelHdIdText(int id) { return QStringLiteral("%1").arg(id / 100.0, 7, 'f', 2, QLatin1Char('0')); }
