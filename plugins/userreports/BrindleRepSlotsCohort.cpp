// The slots of the cohort lists: each runs its data-module builder with the
// values of TReportPrm and shows the result the generic way.
#include "BrindleIntfObj.h"
#include "BrindleRepSlots.h"
#include "DMBrindle.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

namespace {
// Only forwards to PrmToDate, so dates are converted here exactly as in the slots that call
// PrmToDate directly.
QDate cohortSlotDt(const TDateTime& dt) { return PrmToDate(dt); }
}  // namespace

// The slots differ in which age and date fields of the block they read, so check the fields
// against the builder's parameters before copying one slot to make another.
void RegisterBrindleCohortSlots(TBrindleRepSlotTable& table) {
  table[145] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    // Without the global variables the payment type code falls back to 1, so the slot can run
    // before gGlbVar is set.
    return o.DtMdBrindle()->OpenPrsDispYearDS(p.Year, p.IsPrmPrvlgChecked, p.PrvlgIdSet.Get(),
                                              p.IsPrmPrsMethodAttachChecked, p.PrsMethodAttachIdSet.Get(),
                                              gGlbVar ? gGlbVar->TppCdOms : 1);
  });
  table[51] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    // The three flags come first, in the order age, doctor, diagnosis, and their values follow
    // later in another order. All three are bool, so a wrong order would compile. UslGrpIdSet has
    // no flag, and the birth years are passed as plain numbers beside the ages.
    return o.DtMdBrindle()->OpenPrsConscriptDS(p.IsPrsAgeChecked, p.IsPrmDoctChecked, p.IsPrmDSBegDSEndChecked,
                                               p.UslGrpIdSet.Get(), p.DoctIdSet.Get(), p.DSUnCdBeg.Get(),
                                               p.DSUnCdEnd.Get(), p.PrsAgeBeg, p.PrsAgeEnd, cohortSlotDt(p.DtCalcAge),
                                               p.YearBithBeg, p.YearBithEnd, cohortSlotDt(p.DtBeg), cohortSlotDt(p.DtEnd));
  });
  table[50] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenPrsLstDtBithDS(p.PrsSex.Get(), cohortSlotDt(p.DtBeg), cohortSlotDt(p.DtEnd));
  });
  table[106] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenPrsTwinsDS(cohortSlotDt(p.DtBeg), cohortSlotDt(p.DtEnd));
  });
  // The age range has no flag here and is passed on every run, together with the single date Dt.
  table[26] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenPrsContrDS(p.PrsAgeBeg, p.PrsAgeEnd, cohortSlotDt(p.Dt));
  });
  table[32] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    // Reads PrsAgeExtBeg and PrsAgeExtEnd, whose parameters are double, so a bound such as 17.5
    // can be passed. PrsAgeBeg and PrsAgeEnd feed int parameters in slots 26 and 51 and would lose
    // the fraction.
    return o.DtMdBrindle()->OpenPrsContrBegDS(p.IsPrmDoctChecked, p.DoctIdSet.Get(), cohortSlotDt(p.DtBeg),
                                              cohortSlotDt(p.DtEnd), p.IsPrmDSBegDSEndChecked, p.DSUnCdBeg.Get(),
                                              p.DSUnCdEnd.Get(), p.IsPrsAgeChecked, p.PrsAgeExtBeg, p.PrsAgeExtEnd);
  });
  table[53] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenPrsNoPolicyDS(p.IsPrmUslChecked, p.UslIdSet.Get(), cohortSlotDt(p.DtBeg),
                                              cohortSlotDt(p.DtEnd));
  });
  // Like slot 53 it takes the period, but it has no service filter.
  table[54] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenPrsNoPolicyHspDS(cohortSlotDt(p.DtBeg), cohortSlotDt(p.DtEnd));
  });
}
