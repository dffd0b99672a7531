#pragma once
// The clinical editors' drivers of the sentinel guard (SentinelClinicalDriver.cpp).
#include "SentinelGuard.h"

#include <memory>

enum TClinicalEditor { eOncologyCase, eSickLeaveCertificate };
std::unique_ptr<TGuardedEditor> MakeClinicalDriver(TClinicalEditor editor);
