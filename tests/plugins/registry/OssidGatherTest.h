#pragma once
// The fixture of the gathering tests: the calculation module and the item
// of header 202403 (March 2024) of institution 5 and payment type 1;
// compulsory insurance is payment type 1 and budget 2 where a test says so.
#include "DMObj.h"
#include "DMOssidIB.h"
#include "OssidHdItm.h"
#include "RegistryFixture.h"
#include "UnGlbVar.h"

#include <memory>

class OssidGatherTest : public RegistryTest {
protected:
  static constexpr int cLpu = 5;
  static constexpr int cHd = 202403;
  void SetUp() override {
    RegistryTest::SetUp();
    Module = std::make_unique<TDtMdOssidIB>(nullptr, DtMdObj());
    Item.Id = 1;
    Item.OssidHdId = cHd;
    Item.LpuId = cLpu;
    Item.TppCd = 1;
    Item.DtBeg = QDate(2024, 3, 1);
    Item.DtEnd = QDate(2024, 3, 31);
  }
  void TearDown() override {
    Module.reset();
    RegistryTest::TearDown();
  }
  void SetOmsAndBudget() {
    TGlbVar* glb = GlbVarGet(DtMdObj());
    glb->TppCdOms = 1;
    glb->TppCdBudget = 2;
  }
  std::unique_ptr<TDtMdOssidIB> Module;
  TOssidHdItmParam Item;
};
