// The slots of the contract and emergency-notification reports: each runs
// its data-module builder with the values of TReportPrm and shows the result
// the generic way.
#include "BrindleIntfObj.h"
#include "BrindleRepSlots.h"
#include "DMBrindle.h"
#include "PlugInLaunch.h"
#include "RepCntrctLst.h"
#include "RepCntrctPay.h"
#include "RepDoctLoadCntrct.h"
#include "UnGlbVar.h"

// Two kinds of slot are stored here. A BuilderSlot runs a builder of DtMdBrindle(); the others
// make a report object on the stack, run it and return its own result. An optional filter travels
// as a pair, the "checked" flag and its value. The value is handed over even when the flag is off,
// so the receiver has to go by the flag and not by whether the set is empty.
void RegisterBrindleCntrctSlots(TBrindleRepSlotTable& table) {
  table[5] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenCntrctLstDS(ActiveLpuId(), p.IsPrmDoctChecked, p.DoctIdSet.Get(), PrmToDate(p.DtBeg),
                                            PrmToDate(p.DtEnd), p.IsPrmCntrctDurationChecked, p.CntrctDurationId);
  });
  // Takes the single date Dt, not the period DtBeg to DtEnd, and no duration filter.
  table[16] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenCntrctActiveLstDS(ActiveLpuId(), p.IsPrmDoctChecked, p.DoctIdSet.Get(), PrmToDate(p.Dt));
  });
  // The dates stand between the doctor flag and the doctor set here, while slot 5 keeps flag and
  // set together. The compiler catches a date put in place of a set, but not DtBeg exchanged with
  // DtEnd.
  table[8] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenCntrctUslExecDS(ActiveLpuId(), p.IsPrmDoctChecked, PrmToDate(p.DtBeg),
                                                PrmToDate(p.DtEnd), p.DoctIdSet.Get(), p.IsPrmCntrctDurationChecked,
                                                p.CntrctDurationId);
  });
  table[10] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenCntrctUslDirDoctDS(ActiveLpuId(), p.IsPrmDoctChecked, PrmToDate(p.DtBeg),
                                                   PrmToDate(p.DtEnd), p.DoctIdSet.Get(), p.IsPrmCntrctDurationChecked,
                                                   p.CntrctDurationId);
  });
  // This builder has no institution parameter, so ActiveLpuId() is not passed. PrsCd fills its
  // prsId parameter, which follows cntrctDurationId; both are int, so their order has to be
  // checked by eye.
  table[12] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenCntrctUslPrsDS(p.IsPrmDoctChecked, p.DoctIdSet.Get(), PrmToDate(p.DtBeg),
                                               PrmToDate(p.DtEnd), p.IsPrmCntrctDurationChecked, p.CntrctDurationId,
                                               p.PrsCd);
  });
  // Services and users are two more flag and set pairs after the duration. Each set must follow
  // its own flag, because the sets share one type and the compiler would accept them crossed.
  table[9] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenCntrctUslPayDS(ActiveLpuId(), p.IsPrmDoctChecked, PrmToDate(p.DtBeg),
                                               PrmToDate(p.DtEnd), p.DoctIdSet.Get(), p.IsPrmCntrctDurationChecked,
                                               p.CntrctDurationId, p.IsPrmUslChecked, p.UslIdSet.Get(),
                                               p.IsPrmUserChecked, p.UserIdSet.Get());
  });
  // The contract lists of the report classes.
  table[6] = [](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    // The report gets DtMdObj(), not the report module, and lives only for this call. Execute must
    // therefore finish its work with the object before the slot returns. Show comes from the
    // arguments of the run, not from the parameter block.
    TRepCntrctLstExt report(p.RepFileName.Get(), o.DtMdObj(), ActiveLpuId(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                            p.IsPrmDoctChecked, p.DoctIdSet.Get(), p.IsPrmCntrctDurationChecked, p.CntrctDurationId);
    return report.Execute(o.SlotArgs().Show);
  };
  table[7] = [](TBrindleIntfObj& o) {
    // Gets the address of the whole block instead of single values. The block belongs outside the
    // report object, which is gone when the slot returns, so the pointer is not kept past the run
    // by this slot.
    TRepCntrctUslLst report(o.DtMdObj(), ActiveLpuId(), &o.ReportPrm());
    return report.Execute(o.SlotArgs().Show);
  };
  // Filters by department set as well as by doctor set, and has no duration filter.
  table[17] = [](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    TRepCntrctPrsLstRgstr report(p.RepFileName.Get(), o.DtMdObj(), ActiveLpuId(), PrmToDate(p.DtBeg),
                                 PrmToDate(p.DtEnd), p.IsPrmDoctChecked, p.DoctIdSet.Get(), p.IsPrmPodrChecked,
                                 p.PodrIdSet.Get());
    return report.Execute(o.SlotArgs().Show);
  };
  // CalcSaldo is read from SlotArgs() and not from the block, so it has to be set before the slot
  // is called; nothing is asked here.
  table[18] = [](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    // The balance question was asked before the run (Prepare of slot 18).
    TRepCntrctPrsLstSld report(p.RepFileName.Get(), o.DtMdObj(), ActiveLpuId(), PrmToDate(p.DtBeg),
                               PrmToDate(p.DtEnd), o.SlotArgs().CalcSaldo);
    return report.Execute(o.SlotArgs().Show);
  };
  // The payment registers and the realisation of contracts.
  table[11] = [](TBrindleIntfObj& o) {
    // The only slot here that is fed by PrmLines: it reads nothing from TReportPrm, so a change of
    // the period in the block reaches this report only if PrmLines carries it.
    TRepCntrctUslCrDoctDirPay report(o.DtMdObj(), o.SlotArgs().PrmLines);
    return report.Execute(o.SlotArgs().Show);
  };
  table[13] = [](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    TRepCntrctPay report(p.RepFileName.Get(), o.DtMdObj(), ActiveLpuId(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                         p.IsPrmPodrChecked, p.PodrIdSet.Get(), p.IsPrmUserChecked, p.UserIdSet.Get());
    return report.Execute(o.SlotArgs().Show);
  };
  // Same arguments as slot 13 but without the user filter, which this class does not take.
  table[14] = [](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    TRepCntrctPayExt report(p.RepFileName.Get(), o.DtMdObj(), ActiveLpuId(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                            p.IsPrmPodrChecked, p.PodrIdSet.Get());
    return report.Execute(o.SlotArgs().Show);
  };
  table[15] = [](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    // A null CntrctId becomes an invalid QVariant, meaning that no contract was given, while a key
    // of 42 becomes QVariant(42). Passing Value alone would lose that difference, since a key of 0
    // and a null could then look alike. The int cast fixes the type held by the variant.
    TRepCntrctRotSld report(p.RepFileName.Get(), o.DtMdObj(), ActiveLpuId(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                            p.CntrctId.IsNull ? QVariant() : QVariant(int(p.CntrctId.Value)));
    return report.Execute(o.SlotArgs().Show);
  };
  // The staff load under contracts on the data module.
  table[24] = [](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    TRepDoctLoadCntrct report;
    // RunReport has no parameter for the data module, so SetDtMd has to come first.
    report.SetDtMd(o.DtMdBrindle());
    return report.RunReport(p.RepFileName.Get(), ActiveLpuId(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                            p.IsPrmUslChecked, p.UslIdSet.Get(), p.IsPrmDoctChecked, p.DoctIdSet.Get(),
                            p.IsPrmCntrctTpChecked, p.CntrctTpIdSet.Get(), p.IsShowColumnHeader, o.SlotArgs().Show);
  };
  // The argument list equals that of slot 24; only the report class differs, so a new parameter of
  // the block usually has to be added in both slots.
  table[25] = [](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    TRepDoctLoadCntrctPay report;
    report.SetDtMd(o.DtMdBrindle());
    return report.RunReport(p.RepFileName.Get(), ActiveLpuId(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                            p.IsPrmUslChecked, p.UslIdSet.Get(), p.IsPrmDoctChecked, p.DoctIdSet.Get(),
                            p.IsPrmCntrctTpChecked, p.CntrctTpIdSet.Get(), p.IsShowColumnHeader, o.SlotArgs().Show);
  };
  // The institutions come from the optional set LPUIdSet, not from ActiveLpuId(), so this report
  // can cover others than the current one.
  table[42] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenExtNtfLstDS(p.IsPrmLPUChecked, p.LPUIdSet.Get(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                                            p.ExtNtfSelTpId, p.IsPrmPrsSexChecked, p.PrsSex.Get());
  });
  // The two diagnosis codes are separated by the dates: DSUnCdBeg comes before DtBeg and DSUnCdEnd
  // after DtEnd. Both codes are strings, so exchanging them would compile and turn the range
  // round.
  table[43] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenExtNtfCntLPUDS(p.IsPrmDSBegDSEndChecked, p.DSUnCdBeg.Get(), PrmToDate(p.DtBeg),
                                               PrmToDate(p.DtEnd), p.DSUnCdEnd.Get(), p.IsPrmLPUChecked,
                                               p.LPUIdSet.Get(), p.ExtNtfSelTpId);
  });
  // Begins with the arguments of slot 43 and adds sex, the age range and the date for the age.
  // IsPrmDtCalcAge goes along with DtCalcAge, so the builder can tell a chosen date from an unused
  // one.
  table[44] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenExtNtfCntSocStDS(p.IsPrmDSBegDSEndChecked, p.DSUnCdBeg.Get(), PrmToDate(p.DtBeg),
                                                 PrmToDate(p.DtEnd), p.DSUnCdEnd.Get(), p.IsPrmLPUChecked,
                                                 p.LPUIdSet.Get(), p.ExtNtfSelTpId, p.IsPrmPrsSexChecked,
                                                 p.PrsSex.Get(), p.IsPrsAgeChecked, p.PrsAgeBeg, p.PrsAgeEnd,
                                                 p.IsPrmDtCalcAge, PrmToDate(p.DtCalcAge));
  });
  // Takes the same arguments in the same order as slot 43.
  table[45] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenExtNtfCntCtgJbDS(p.IsPrmDSBegDSEndChecked, p.DSUnCdBeg.Get(), PrmToDate(p.DtBeg),
                                                 PrmToDate(p.DtEnd), p.DSUnCdEnd.Get(), p.IsPrmLPUChecked,
                                                 p.LPUIdSet.Get(), p.ExtNtfSelTpId);
  });
}
