#pragma once
// The contract editors' drivers of the sentinel guard (SentinelContractDriver.cpp).
#include "SentinelGuard.h"

#include <memory>

std::unique_ptr<TGuardedEditor> MakeContractDriver();
std::unique_ptr<TGuardedEditor> MakeContractItemDriver();
std::unique_ptr<TGuardedEditor> MakeContractCrAddDriver();
std::unique_ptr<TGuardedEditor> MakeContractPayDriver();
