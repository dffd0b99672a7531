#pragma once
// The report parameter block TReportPrm (declared with the other shared
// blocks in PlugInPrm.h) and the program's one instance. The main program
// loads it from section "RepPrm" of REPPRM.INI in the private folder at
// start-up and saves it there when its main window goes.
#include "PlugInPrm.h"

extern TReportPrm gReportPrm;

// The file name of the block's INI file and its section.
inline constexpr const char* cRepPrmIniName = "REPPRM.INI";
inline constexpr const char* cRepPrmSection = "RepPrm";
