#pragma once
// The workstation's cash-register settings TCRMPrm (declared in
// PlugInPrm.h) and the program's one instance, kept in section "CRMPrm" of
// CRMPRM.INI in the private folder.
#include "PlugInPrm.h"

extern TCRMPrm gCRMPrm;

inline constexpr const char* cCRMPrmIniName = "CRMPRM.INI";
inline constexpr const char* cCRMPrmSection = "CRMPrm";

// The version-10 driver file whose presence the personal settings check and
// whose version they show: the path in CORVINA_CRM10_DRIVER; empty when
// unset (no maker's driver is bound in this build).
QString Crm10DriverFileName();
// The driver file's name as the messages give it.
inline constexpr const char* cCrm10DriverFile = "addin_fptr10_x86.dll";
