#pragma once
// The fixture of the calculation module's tests: the module on the shared
// data module, gone before the database closes; compulsory insurance is
// payment type 1 and budget 2 where a test says so.
#include "DMObj.h"
#include "DMOssidIB.h"
#include "RegistryFixture.h"
#include "UnGlbVar.h"

#include <memory>

class OssidModuleTest : public RegistryTest {
protected:
  void SetUp() override {
    RegistryTest::SetUp();
    Module = std::make_unique<TDtMdOssidIB>(nullptr, DtMdObj());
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
};
