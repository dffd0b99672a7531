// The slots of the counting reports, the calendar, the diagnosis list, the
// operator load and the district addresses. Slots 20 and 39 fill clDSSel
// and show it when their builder succeeded.
#include "BrindleIntfObj.h"
#include "BrindleRepSlots.h"
#include "DMBrindle.h"
#include "PlugInLaunch.h"
#include "UnGlbVar.h"

// Each slot is stored as a lambda that captures nothing, so ActiveLpuId() and the parameter block
// are read when the report runs, not at registration. Assigning an index that is already taken
// replaces the slot stored there.
void RegisterBrindleCntSlots(TBrindleRepSlotTable& table) {
  table[77] = TBrindleIntfObj::BuilderSlot(
      [](TBrindleIntfObj& o) { return o.DtMdBrindle()->OpenDgnsLstDS(o.ReportPrm().DSId); });
  table[91] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenVisMedCalendarDS(p.IsPrmDoctChecked, p.DoctIdSet.Get(), PrmToDate(p.Dt));
  });
  // OpenVisMedCntDoctUslDS returns bool and no data set, so this slot goes through ShowFilled;
  // BuilderSlot serves the builders that return clDSSel or null.
  table[39] = [](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.ShowFilled(o.DtMdBrindle()->OpenVisMedCntDoctUslDS(ActiveLpuId(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd)));
  };
  // UslIdSet goes over without a "checked" flag, so what an empty set selects is decided in the
  // builder, not here.
  table[41] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenVisMdCntUslDS(ActiveLpuId(), p.UslIdSet.Get(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd));
  });
  // The range is a pair of header keys, OssidHdIdBeg to OssidHdIdEnd, instead of dates. Both are
  // int parameters next to lpuId, so exchanged arguments would still compile.
  table[40] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenVisMdCntOssidTpDS(ActiveLpuId(), p.OssidHdIdBeg, p.OssidHdIdEnd, p.OssidTpCdSet.Get());
  });
  table[20] = [](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.ShowFilled(o.DtMdBrindle()->OpenUslCntTerrDS(ActiveLpuId(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd)));
  };
  table[98] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenOperLoadDS(PrmToDate(p.DtBeg), PrmToDate(p.DtEnd));
  });
  table[100] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenUslCntDoctTpPayDS(p.IsPrmDoctChecked, p.DoctIdSet.Get(), PrmToDate(p.DtBeg),
                                                  PrmToDate(p.DtEnd));
  });
  table[78] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) { return o.DtMdBrindle()->OpenUchAddrLstDS(ActiveLpuId()); });
}
