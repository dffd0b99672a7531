#pragma once
// The call block TVarPrm of the validation library (declared in
// PlugInPrm.h) and the program's one instance (zeroed at start).
#include "PlugInPrm.h"

extern TVarPrm gVarPrm;

// Before every validation: Dt today, LPUId -1, every byte of the four
// texts zero.
void VarPrmReset(TVarPrm& prm);
