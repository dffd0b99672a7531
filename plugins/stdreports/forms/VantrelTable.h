#pragma once
// The result tables of the standard reports.
#include "DataSet.h"

#include <QString>
#include <initializer_list>

class TClientDataSet;

// ds closed with no fields, indexes or sort order, for a builder that
// defines its own fields.
void VantrelClearTable(TClientDataSet& ds);

// One field of a result table (size 0 where the type has none).
struct TVantrelField {
  const char* Name;
  TFieldType Type;
  int Size;
};
// ds cleared as by VantrelClearTable, then given these fields (not created).
void VantrelDefineTable(TClientDataSet& ds, std::initializer_list<TVantrelField> fields);

// A registry header id (year x 100 + month) as "0000.00": 202403 gives "2024.03".
QString VantrelHdIdText(int id);
