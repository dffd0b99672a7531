#pragma once
// The registry parameter block TReestrPrm (declared in PlugInPrm.h) and the
// program's one instance, kept in section "OssidPrm" of OSSIDPRM.INI.
#include "PlugInPrm.h"

extern TReestrPrm gReestrPrm;

inline constexpr const char* cOssidPrmIniName = "OSSIDPRM.INI";
inline constexpr const char* cOssidPrmSection = "OssidPrm";
