// The slots of the staff workload and staff pay reports: each runs its
// data-module builder with the values of TReportPrm and shows the result the
// generic way. Slots 125 and 128 differ only in the template.
#include "BrindleIntfObj.h"
#include "BrindleRepSlots.h"
#include "DMBrindle.h"
#include "PlugInLaunch.h"

// Two ways of giving the period are in use: slots 22 and 23 take dates, the others a range of
// header keys, OssidHdIdBeg to OssidHdIdEnd.
void RegisterBrindleDoctSlots(TBrindleRepSlotTable& table) {
  table[22] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenDoctLoadPoliklDS(p.IsPrmTpPayChecked, p.TppIdSet.Get(), PrmToDate(p.DtBeg),
                                                 PrmToDate(p.DtEnd), p.IsPrmRgnTpChecked, p.RgnTpIdSet.Get(),
                                                 p.IsPrmDoctChecked, p.DoctIdSet.Get(), p.IsDataInReestr);
  });
  // The argument list is that of slot 22, so only the builder's name tells the two apart.
  table[23] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenDoctLoadPoliklSluchDS(p.IsPrmTpPayChecked, p.TppIdSet.Get(), PrmToDate(p.DtBeg),
                                                      PrmToDate(p.DtEnd), p.IsPrmRgnTpChecked, p.RgnTpIdSet.Get(),
                                                      p.IsPrmDoctChecked, p.DoctIdSet.Get(), p.IsDataInReestr);
  });
  // DoctIdSet goes over without a flag, unlike in slots 22 and 23, and the institution comes last.
  table[21] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenDoctLoadOssidDS(p.OssidHdIdBeg, p.OssidHdIdEnd, p.IsPrmTpPayChecked, p.TppIdSet.Get(),
                                                p.IsPrmRgnTpChecked, p.RgnTpIdSet.Get(), p.PrmOssidAccTpSetChecked,
                                                p.OssidAccTpIdSet.Get(), p.DoctIdSet.Get(), ActiveLpuId());
  });
  // One captureless lambda serves both indexes, so it cannot tell which of them was called. A
  // lambda that needs the number has to capture slot by value, because the variable is gone once
  // registration ends.
  for (int slot : {125, 128})
    table[slot] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
      const TReportPrm& p = o.ReportPrm();
      return o.DtMdBrindle()->OpenDoctSalaryDS(p.OssidHdIdBeg, p.OssidHdIdEnd, p.DoctIdSet.Get(), ActiveLpuId());
    });
  // No doctor set is passed here or in slot 127, so a doctor choice in the block has no effect on
  // either.
  table[126] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenDoctSalaryDubleDS(p.OssidHdIdBeg, p.OssidHdIdEnd, ActiveLpuId());
  });
  table[127] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenDoctUslLstCorrDS(p.OssidHdIdBeg, p.OssidHdIdEnd, ActiveLpuId());
  });
}
