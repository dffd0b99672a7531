#pragma once
// Every row of a report launcher's table run through the library's own
// operation on one month of an institution (5, March 2024) and on three
// variants of it: P, every policy of the month with three more that a sound
// pick leaves aside; I, a second institution (6) mirroring the month; and an
// empty database with the month's institutions and settings only. What a
// row gives (result, errors, boxes, the rows of every link, variables and
// page texts, print times dropped) must be the same on P and I as on the
// month, but for the rows on the allow-lists, which must change; its rows
// and pages must differ from those on the empty database, but for the rows
// on the no-data list, which must not. Every table its statements read on
// the month (observed as they run, looked up in the catalogue, with those
// of the views, procedures and functions they reach, SweepCatalogue.h) must
// hold a row of the month and, with an institution column, one of
// institution 6 on I, but for the tables on the table list; no row on the
// institution list may read an institution's own table (the registry, the
// contracts, their print forms) but those that name it as read in full.
// Every page a row shows on the month, and on W (the month with every money
// column at 1 234 567.89, 38-letter surnames and 100-character names), has
// no layout fault (RepLayoutCheck.h); on W the row shows no error.
//
// Each test program defines SweepLibrary() for its library and instantiates
// the test over SweepRows().
#include "PlugInBase.h"
#include "PlugInPrm.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

struct TSweepLibrary {
  QString Name;                                     // "Brindle" or "Vantrel"
  std::function<int(int row)> Op;                   // the row's operation; -1 past the last row
  std::function<bool(int row, TReportPrm& prm)> Template;  // the launcher's template lookup
  // Makes the library's interface object on the parameter block, attaches it
  // to the connection handle and runs operation op; the operation's result.
  std::function<bool(TReportPrm* prm, TDBHandle db, int op)> Run;
};

// The library of the test program.
const TSweepLibrary& SweepLibrary();
// The rows of SweepLibrary()'s table, walked until its operation is -1.
std::vector<int> SweepRows();

class ReportSweep : public ::testing::TestWithParam<int> {
public:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  // "Brindle 12" as the test's name.
  static std::string RowName(const ::testing::TestParamInfo<int>& info);
};
