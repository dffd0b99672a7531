#include "VantrelTable.h"

#include "ClientDataSet.h"

void VantrelClearTable(TClientDataSet& ds) {
  ds.Close();
  ds.SetIndexFieldNames(QString());
  ds.IndexDefs.Clear();
  ds.FieldDefs.Clear();
}
