#pragma once
// The receipt TCashCheck (declared in PlugInPrm.h with the other shared
// blocks): created by the contract-payment code for one print, filled from
// a payment, handed to the cash-register library and freed right after.
#include "PlugInPrm.h"
