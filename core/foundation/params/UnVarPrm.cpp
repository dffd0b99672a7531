/*
 * Clears the previous error text together with the validation inputs.
 */
#include "UnVarPrm.h"

TVarPrm gVarPrm{};

void VarPrmReset(TVarPrm& prm) {
  prm.Dt = PrmToday();
  prm.LPUId = -1;
  prm.LPUCd.Clear();
  prm.LPUName.Clear();
  prm.RgnCd.Clear();
  prm.ErrMsg.Clear();
}
