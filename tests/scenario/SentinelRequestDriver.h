#pragma once
// The request editor's driver of the sentinel guard (SentinelRequestDriver.cpp).
#include "SentinelGuard.h"

#include <memory>

std::unique_ptr<TGuardedEditor> MakeRequestDriver();
