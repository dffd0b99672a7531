#pragma once
// The 024 visit's driver of the sentinel guard (SentinelVisit024Driver.cpp).
#include "SentinelGuard.h"

#include <memory>

std::unique_ptr<TGuardedEditor> MakeVisit024Driver();
