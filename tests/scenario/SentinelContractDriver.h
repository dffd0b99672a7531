#pragma once
// The contract editor's driver of the sentinel guard (SentinelContractDriver.cpp).
#include "SentinelGuard.h"

#include <memory>

std::unique_ptr<TGuardedEditor> MakeContractDriver();
