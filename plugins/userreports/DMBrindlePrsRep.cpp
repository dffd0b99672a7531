// The builders handing their reports to the standalone report classes: the
// coupon 025-12/u of a visit or of a case, and the first-year patients with
// single visits; the slot entries of these and of the patients by place
// of work.
#include "BrindleIntfObj.h"
#include "BrindleRepSlots.h"
#include "ClientDataSet.h"
#include "DMBrindle.h"
#include "Exceptions.h"
#include "PlugInPrm.h"
#include "RepF025_12U.h"
#include "RepHspShSlDgns.h"
#include "RepHspShSlLog.h"
#include "RepPrsDescr.h"
#include "RepPrsLstJob.h"
#include "RepPrsLstVisOne.h"
#include "VarUtils.h"

TClientDataSet* TDtMdBrindle::OpenF025_12UVisDS(int visMdId) {
  return RunBuilderNoForm([&] {
    RepTitle.clear();
    TRepF025_12U rep(clDSSel, IBqryTmp, IBqryTmpDet);
    if (!rep.BuildByVisits(QString::number(visMdId))) throw Exception(rep.ErrText);
  });
}

TClientDataSet* TDtMdBrindle::OpenF025_12UPrsSlDS(int prsSlId) {
  return RunBuilderNoForm([&] {
    RepTitle.clear();
    TRepF025_12U rep(clDSSel, IBqryTmp, IBqryTmpDet);
    if (!rep.BuildByCase(prsSlId)) throw Exception(rep.ErrText);
  });
}

TClientDataSet* TDtMdBrindle::OpenPrsLstVisOneDS(quint8 prsAgeBeg, quint8 prsAgeEnd, const QDate& dtBeg,
                                                 const QDate& dtEnd, const QString& dsUnCdBeg,
                                                 const QString& dsUnCdEnd, const QString& prsSex) {
  return RunBuilderNoForm([&] {
    TRepPrsLstVisOne rep(clDSSel, IBqryTmp, dtBeg, dtEnd, prsAgeBeg, prsAgeEnd, dsUnCdBeg, dsUnCdEnd, prsSex);
    if (!rep.Build()) throw Exception(rep.ErrText);
    RepTitle = QStringLiteral("Список пациентов первого года жизни с разовыими посещениями за период: %1 - %2")
                   .arg(DateToStr(dtBeg), DateToStr(dtEnd));
    rep.GetPrmDescr(RepPrmDescr);
  });
}

void RegisterBrindlePrsRepSlots(TBrindleRepSlotTable& table) {
  table[104] = TBrindleIntfObj::BuilderSlot(
      [](TBrindleIntfObj& o) { return o.DtMdBrindle()->OpenF025_12UVisDS(o.ReportPrm().VisMdId); });
  table[105] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenF025_12UPrsSlDS(p.PrsSlId.IsNull ? -1 : int(p.PrsSlId.Value));
  });
  table[129] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenPrsLstVisOneDS(p.PrsAgeBeg, p.PrsAgeEnd, PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                                               p.DSUnCdBeg.Get(), p.DSUnCdEnd.Get(), p.PrsSex.Get());
  });
  // Patients by place of work: the class fills clDSSel, its title and text go to the module.
  table[130] = [](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    TDtMdBrindle& dm = *o.DtMdBrindle();
    return o.ShowPreparedSel([&](QString& errMsg, QString& title, QString& prmDescr) {
      TRepPrsLstJob rep(dm.clDSSel, dm.IBqryTmp, PrmToDate(p.DtBeg), PrmToDate(p.DtEnd), p.JobId, p.DSUnCdBeg.Get(),
                        p.DSUnCdEnd.Get(), p.IsOnlyBranch);
      if (!rep.Build()) {
        errMsg = rep.ErrText;
        return false;
      }
      rep.GetRepTitle(title);
      rep.GetPrmDescr(prmDescr);
      return true;
    });
  };
  // The patient description sheet of the consent and certificate prints.
  table[69] = [](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    TRepPrsDescr rep(p.RepFileName.Get(), o.DtMdObj(), p.PrsCd, p.PrsRepresId, PrmToDate(p.DtRep), p.CntrctId.Get());
    return rep.Execute(o.SlotArgs().Show);
  };
  // The sick-leave certificate journal and the disability by diagnosis.
  table[46] = [](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    TRepHspShSlLog rep(p.RepFileName.Get(), o.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd), p.IsPrmDoctChecked,
                       p.DoctIdSet.Get(), p.IsPrmPodrChecked, p.PodrIdSet.Get(), p.DateMode);
    return rep.Execute(o.SlotArgs().Show);
  };
  table[47] = [](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    TRepHspShSlDgns rep(p.RepFileName.Get(), o.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd), p.IsPrmDoctChecked,
                        p.DoctIdSet.Get(), p.IsPrmPodrChecked, p.PodrIdSet.Get());
    return rep.Execute(o.SlotArgs().Show);
  };
}
