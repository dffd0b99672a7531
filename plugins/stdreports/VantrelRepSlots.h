#pragma once
// The runners of the standard-report operations: slot number -> runner. A
// runner reaches through the interface object its TDtMdObj, TReportPrm, the
// data module, the lent report and the common show; it returns the
// operation's result. The table is filled once per interface object, at its
// creation (no static initialisers: a static library would drop them); a
// builder that lands later enters its own row as one line.
#include <functional>
#include <map>

class TVantrelIntfObj;

using TVantrelRepSlotRun = std::function<bool(TVantrelIntfObj&)>;
using TVantrelRepSlotTable = std::map<int, TVantrelRepSlotRun>;

void RegisterVantrelRepSlots(TVantrelRepSlotTable& table);
