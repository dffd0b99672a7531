#pragma once
// The 024 visit pickers' driver of the sentinel guard (SentinelPickerDriver.cpp).
#include "SentinelGuard.h"

#include <memory>

enum TVisitPicker { eComplaints, eDirections, eDevelopment, eDevelopment46, eBehaviour, eStatusPraesens };
std::unique_ptr<TGuardedEditor> MakePickerDriver(TVisitPicker picker);
