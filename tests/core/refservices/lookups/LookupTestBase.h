#pragma once
// The lookup module on a fresh fixture database, and a helper that reads one
// column of a dataset.
#include "DMLookup.h"
#include "DataSet.h"
#include "DbFixture.h"

#include <QStringList>
#include <memory>

class LookupTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    Lkp = std::make_unique<TDtMdLookup>(nullptr, DtMdObj());
  }
  void TearDown() override {
    Lkp.reset();
    DbTest::TearDown();
  }
  static QStringList Column(TDataSet* ds, int field) {
    QStringList out;
    for (ds->First(); !ds->Eof(); ds->Next()) out << ds->Field(field)->AsString();
    return out;
  }
  std::unique_ptr<TDtMdLookup> Lkp;
};
