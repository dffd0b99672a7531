#pragma once
// The result tables of the standard reports.
class TClientDataSet;

// ds closed with no fields, indexes or sort order, for a builder that
// defines its own fields.
void VantrelClearTable(TClientDataSet& ds);
