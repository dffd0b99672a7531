#include "BrindleRepSlots.h"

#include "BrindleIntfObj.h"

void RegisterBrindleRepSlots(TBrindleRepSlotTable& table) { (void)table; }
