#include "VantrelRepSlots.h"

#include "DMVantrel.h"
#include "RepF16VN.h"
#include "UnGlbVar.h"
#include "VantrelIntfObj.h"

namespace {
// Pattern A over a builder of the data module without inputs.
TVantrelRepSlotRun VantrelRefSlot(TClientDataSet* (TDtMdVantrel::*build)()) {
  return TVantrelIntfObj::BuilderSlot([build](TVantrelIntfObj& obj) { return (obj.DtMdVantrel()->*build)(); });
}

// Pattern A over a form-9 builder: the institution flag and list, the period.
TVantrelRepSlotRun VantrelF9Slot(TClientDataSet* (TDtMdVantrel::*build)(bool, const QString&, const QDate&,
                                                                         const QDate&)) {
  return TVantrelIntfObj::BuilderSlot([build](TVantrelIntfObj& obj) {
    const TReportPrm& prm = obj.ReportPrm();
    return (obj.DtMdVantrel()->*build)(prm.IsPrmLPUChecked, prm.LPUIdSet.Get(), PrmToDate(prm.DtBeg),
                                        PrmToDate(prm.DtEnd));
  });
}

// The current institution of the settings store (-1: none).
int VantrelLpuId() { return gGlbVar ? gGlbVar->LpuId : -1; }

// Form 16-ВН on the data module's table and queries (pattern D).
TVantrelRepSlotRun VantrelF16VNSlot() {
  return TVantrelIntfObj::FormClassSlot([](TVantrelIntfObj& obj, TVantrelFormResult& r) {
    TDtMdVantrel& dm = *obj.DtMdVantrel();
    const TReportPrm& prm = obj.ReportPrm();
    TRepF16VN rep(dm.clDSSel, dm.IBqryTmp, dm.IBqryTmpDet, dm.IBqryTmpSm, VantrelLpuId(), PrmToDate(prm.DtBeg),
                  PrmToDate(prm.DtEnd), prm.IsPrmPodrChecked, prm.PodrIdSet.Get());
    if (!rep.BuildDataSet()) {
      r.ErrText = rep.ErrText;
      return false;
    }
    r.Title = obj.PeriodTitle(QStringLiteral("Сведения о причинах временной нетрудоспособности "));
    QString descr;
    rep.GetRepPrmDescr(*obj.AppProcObj(), descr);
    r.PrmDescr = descr;
    return true;
  });
}
}  // namespace

void RegisterVantrelRepSlots(TVantrelRepSlotTable& table) {
  // Form 9 and form 16-ВН.
  table[5] = VantrelF9Slot(&TDtMdVantrel::BuildF9);
  table[6] = VantrelF9Slot(&TDtMdVantrel::BuildF9_2001);
  table[11] = VantrelF16VNSlot();
  // Places of work, districts and the reference-book prints.
  table[48] = VantrelRefSlot(&TDtMdVantrel::BuildJobLst);
  table[49] = VantrelRefSlot(&TDtMdVantrel::BuildUchLst);
  table[52] = VantrelRefSlot(&TDtMdVantrel::BuildRefDSSmlr);
  table[53] = VantrelRefSlot(&TDtMdVantrel::BuildDoctR1);
  table[54] = VantrelRefSlot(&TDtMdVantrel::BuildRefDoctUsl);
  table[55] = VantrelRefSlot(&TDtMdVantrel::BuildRefMedSpec);
  table[56] = VantrelRefSlot(&TDtMdVantrel::BuildOssidTp);
  table[58] = VantrelRefSlot(&TDtMdVantrel::BuildInsCmp);
  table[59] = VantrelRefSlot(&TDtMdVantrel::BuildRefProgramUsl);
}
