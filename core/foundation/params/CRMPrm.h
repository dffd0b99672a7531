#pragma once
// The workstation's cash-register settings TCRMPrm (declared in
// PlugInPrm.h) and the program's one instance, kept in section "CRMPrm" of
// CRMPRM.INI in the private folder.
#include "PlugInPrm.h"

extern TCRMPrm gCRMPrm;

inline constexpr const char* cCRMPrmIniName = "CRMPRM.INI";
inline constexpr const char* cCRMPrmSection = "CRMPrm";
