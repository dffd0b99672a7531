/*
 * Puts a drug group item back to its unset state, with -1 for both numbers.
 */
#include "UnDrugGrp.h"

void TDrugGrp::Clear() {
  FId = -1;
  FCd = -1;
  FName.clear();
  FMnnReq = false;
}
