#include "BrindleRepSlots.h"

#include "BrindleIntfObj.h"
#include "RepBloodTst.h"
#include "RepPersCertifPay.h"
#include "RepPrsLstUsl.h"
#include "RepPrsSlDspLst.h"
#include "RepPrsSlDspRslt.h"
#include "RepPrsSlDspRiskLst.h"
#include "RepPrsSlDspUsl.h"
#include "RepPersCntDispMoveSimple.h"
#include "PlugInPrm.h"
#include "RepPrm.h"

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
  // The examination reports: health-group results and patient lists.
  table[110] = WholeBlockSlot<TRepPrsSlDspRslt>();
  table[111] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    TRepPrsSlDspRsltExt report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                               p.IsPrmCntrctTpChecked, p.CntrctTpIdSet.Get(), p.IsPrmMdExmTpChecked, p.MdExmTpIdSet.Get(),
                               p.IsPrmPrsCharChecked, p.PrsCharIdSet.Get(), p.IsPrmRgnTpChecked, p.RgnTpIdSet.Get(),
                               p.PrmOssidAccTpSetChecked, p.OssidAccTpIdSet.Get());
    return report.Execute(obj.SlotArgs().Show);
  };
  table[114] = WholeBlockSlot<TRepPrsSlDspLst>();
  table[115] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    TRepPrsSlDspLstExt report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                              p.CntrctTpIdSet.Get(), p.MdExmTpIdSet.Get());
    return report.Execute(obj.SlotArgs().Show);
  };
  table[116] = WholeBlockSlot<TRepPrsSlDspLstBeg>();
  table[117] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    TRepPrsSlDspLstSecondStage report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                                      qint16(p.CntrctTpId), p.MdExmTpIdSet.Get());
    return report.Execute(obj.SlotArgs().Show);
  };
  table[160] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    TRepPrsSlPrsCrdBegLst report(p.RepFileName.Get(), obj.DtMdObj(), p.RqstId, PrmToDate(p.DtBeg), PrmToDate(p.DtEnd));
    return report.Execute(obj.SlotArgs().Show);
  };
  // Risk factors, services, diseases by age and sex, dispensary movement.
  table[89] = WholeBlockSlot<TRepPersCntDispMoveSimple>();
  table[113] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    TRepPrsSlDspDSAgeSex report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                                p.IsPrmCntrctTpChecked, p.CntrctTpIdSet.Get(), p.IsPrmMdExmTpChecked,
                                p.MdExmTpIdSet.Get(), p.IsWorkEnvExists, p.IsPrmRgnTpChecked, p.RgnTpIdSet.Get(),
                                p.PrmOssidAccTpSetChecked, p.OssidAccTpIdSet.Get());
    return report.Execute(obj.SlotArgs().Show);
  };
  table[118] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    TRepPrsSlDspRiskLst report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                               p.IsPrmMdExmTpChecked, p.MdExmTpIdSet.Get(), p.IsWorkEnvExists);
    return report.Execute(obj.SlotArgs().Show);
  };
  table[119] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    TRepPrsSlDspRiskLstExt report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                                  p.IsPrmMdExmTpChecked, p.MdExmTpIdSet.Get(), p.IsWorkEnvExists);
    return report.Execute(obj.SlotArgs().Show);
  };
  table[122] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    TRepPrsSlDspUsl report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                           p.IsPrmCntrctTpChecked, p.CntrctTpIdSet.Get(), p.IsPrmMdExmTpChecked, p.MdExmTpIdSet.Get(),
                           p.IsWorkEnvExists);
    return report.Execute(obj.SlotArgs().Show);
  };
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
