#pragma once
// The result tables of the standard reports.
class TClientDataSet;

// ds closed with no fields, indexes or sort order, for a builder that
// defines its own fields.
void VantrelClearTable(TClientDataSet& ds);

#include <QString>
// A registry header id (year x 100 + month) as "0000.00": 202403 gives "2024.03".
QString VantrelHdIdText(int id);
