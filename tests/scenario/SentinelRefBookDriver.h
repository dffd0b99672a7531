#pragma once
// The reference books' drivers of the sentinel guard (SentinelRefBookDriver.cpp).
#include "SentinelGuard.h"

#include <memory>

enum TRefBookEditor { eServiceCard, eServicePrice, eCsgCoefficient, eWorkEnvNode, eDepartment };
std::unique_ptr<TGuardedEditor> MakeRefBookDriver(TRefBookEditor editor);
