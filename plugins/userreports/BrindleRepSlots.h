#pragma once
// The runners of the user-report operations run by a class of the report
// classes (subsystem 24) or by a data-module builder: slot number -> runner.
// A runner reaches through the interface object its TDtMdObj, TReportPrm,
// the lent report, the data module, the skin and venereal code list and the
// generic show; it returns the operation's result. The table is filled once
// per interface object, at its creation (no static initialisers: a static
// library would drop them).
#include <functional>
#include <map>

class TBrindleIntfObj;

using TBrindleRepSlotRun = std::function<bool(TBrindleIntfObj&)>;
using TBrindleRepSlotTable = std::map<int, TBrindleRepSlotRun>;

void RegisterBrindleRepSlots(TBrindleRepSlotTable& table);
// The document prints of the data module: direction sheets, referral
// blanks, the outpatient coupon and card (DMBrindleDoc.cpp).
void RegisterBrindleDocSlots(TBrindleRepSlotTable& table);
// The dispensary movement tables and patient lists (DMBrindleDsp.cpp).
void RegisterBrindleDspSlots(TBrindleRepSlotTable& table);
// The statistical tables of the dispensary (DMBrindleStat.cpp).
void RegisterBrindleStatSlots(TBrindleRepSlotTable& table);
// The district population lists and counts (DMBrindlePrsLst.cpp).
void RegisterBrindlePrsLstSlots(TBrindleRepSlotTable& table);
// The cohort lists (slots 26, 32, 50, 51, 53, 54, 106, 145).
void RegisterBrindleCohortSlots(TBrindleRepSlotTable& table);
// The contract and emergency-notification reports (slots 5-18, 24, 25, 42-45).
void RegisterBrindleCntrctSlots(TBrindleRepSlotTable& table);
// The staff workload and pay reports (slots 21-23, 125-128).
void RegisterBrindleDoctSlots(TBrindleRepSlotTable& table);
// The counts, calendar, diagnosis list, operator load and addresses (slots 20, 39-41, 77, 78, 91, 98, 100).
void RegisterBrindleCntSlots(TBrindleRepSlotTable& table);
// The hospital course and examination reports (DMBrindleHsp.cpp).
void RegisterBrindleHspSlots(TBrindleRepSlotTable& table);
// The coupon 025-12/u, the single-visit list, the patients by place of work, the description sheet and the sick-leave reports (46, 47, 69, 104, 105, 129, 130).
void RegisterBrindlePrsRepSlots(TBrindleRepSlotTable& table);
