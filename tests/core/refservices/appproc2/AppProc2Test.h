#pragma once
// A fresh database with the lookup module and one application procedures
// object on it.
#include "AppProcObj.h"
#include "DMLookup.h"
#include "DbFixture.h"

#include <memory>

class AppProc2Test : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    Lkp = std::make_unique<TDtMdLookup>(nullptr, DtMdObj());
    Obj = std::make_unique<TAppProcObj>(DtMdObj());
  }
  void TearDown() override {
    Obj.reset();
    Lkp.reset();
    DbTest::TearDown();
  }
  std::unique_ptr<TDtMdLookup> Lkp;
  std::unique_ptr<TAppProcObj> Obj;
};
