#pragma once
// The contracts-library block TCntrctPrm (declared in PlugInPrm.h) and the
// program's one instance; no launcher hands it over.
#include "PlugInPrm.h"

extern TCntrctPrm gCntrctPrm;
