#pragma once
// The fixture of the gathering tests: the calculation module and the item
// of header 202403 (March 2024) of institution 5 and payment type 1.
#include "OssidHdItm.h"
#include "OssidModuleTest.h"

class OssidGatherTest : public OssidModuleTest {
protected:
  static constexpr int cLpu = 5;
  static constexpr int cHd = 202403;
  void SetUp() override {
    OssidModuleTest::SetUp();
    Item.Id = 1;
    Item.OssidHdId = cHd;
    Item.LpuId = cLpu;
    Item.TppCd = 1;
    Item.DtBeg = QDate(2024, 3, 1);
    Item.DtEnd = QDate(2024, 3, 31);
  }
  TOssidHdItmParam Item;
};
