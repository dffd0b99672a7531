#include "BrindleRepSlots.h"

#include "BrindleIntfObj.h"
#include "RepBloodTst.h"
#include "RepPersCertifPay.h"
#include "RepPrsLstUsl.h"

namespace {
// A report class that takes the whole parameter block: created, run with
// the show flag, freed; its Execute's result.
template <class TRep>
TBrindleRepSlotRun WholeBlockSlot() {
  return [](TBrindleIntfObj& obj) {
    TRep report(obj.DtMdObj(), &obj.ReportPrm());
    return report.Execute(obj.SlotArgs().Show);
  };
}
}  // namespace

void RegisterBrindleRepSlots(TBrindleRepSlotTable& table) {
  table[19] = WholeBlockSlot<TRepTPGGUslLst>();
  table[152] = WholeBlockSlot<TRepPersCertifPayLst>();
  table[153] = WholeBlockSlot<TRepPersCertifPayItm>();
  table[154] = WholeBlockSlot<TRepBloodTstStateCnt>();
  table[155] = WholeBlockSlot<TRepBloodTstLPUCnt>();
  table[156] = WholeBlockSlot<TRepBloodTstStateLst>();
  table[157] = WholeBlockSlot<TRepBloodTstLPULst>();
  table[158] = WholeBlockSlot<TRepBloodTstDispGrnt>();
  table[29] = WholeBlockSlot<TRepPrsLst>();
  table[30] = WholeBlockSlot<TRepPrsLstUsl>();
  RegisterBrindleDocSlots(table);
  RegisterBrindleDspSlots(table);
  RegisterBrindleStatSlots(table);
  RegisterBrindlePrsLstSlots(table);
  RegisterBrindleCohortSlots(table);
  RegisterBrindleCntrctSlots(table);
  RegisterBrindleDoctSlots(table);
  RegisterBrindleCntSlots(table);
  RegisterBrindleHspSlots(table);
  RegisterBrindlePrsRepSlots(table);
}
