#pragma once
// The system block TSysPrm (declared in PlugInPrm.h) of the medical-record
// and system-functions libraries, and the program's one instance.
#include "PlugInPrm.h"

extern TSysPrm gSysPrm;
