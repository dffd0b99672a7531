#pragma once
// The medical-record block TEPMCPrm (declared in PlugInPrm.h) and the
// program's one instance, filled by the medical-record windows before each
// call of the medical-records library.
#include "PlugInPrm.h"

extern TEPMCPrm gEPMCPrm;
