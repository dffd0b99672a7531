/*
 * Turns the host's TReportPrm into reports, one runner per slot. RegisterVantrelRepSlots enters
 * the runners in the table; RunSlot later calls one with the interface object, and the parameter
 * block is read at that moment. Some runners fill the data module's tables and show them on its
 * report, others create a report class for a single run, and the district slots first ask in a
 * dialog and write answers back to the block. The data module's clDSSel, IBqryTmp and frxReport
 * are shared between slots, so a runner must not count on what an earlier one left in them.
 */
#include "VantrelRepSlots.h"

#include "DMVantrel.h"
#include "Exceptions.h"
#include "PlugInLaunch.h"
#include "RepBase.h"
#include "RepF12Show.h"
#include "RepF14_2000.h"
#include "RepF16VN.h"
#include "RepPokazEff.h"
#include "UnGlbVar.h"
#include "VantrelIntfObj.h"
#include "VarUtils.h"
#include "DTools2Msg.h"
#include "RepF14_3000.h"
#include "RepF34.h"
#include "RepF57.h"
#include "RepF14Med.h"
#include "RepFMPP.h"
#include "RepOssid11.h"
#include "RepPrsCntInsCmp.h"
#include "RepOssidPrs.h"
#include "RepRefPrint.h"
#include "ReestrR6.h"
#include "KLADRR1.h"
#include "RepRefUsl.h"
#include "RepPrsMedRef086.h"
#include "RepPrsMedCertifOMS.h"
#include "RepPrsMedCertifPay.h"
#include "ClientDataSet.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "AppHandlers.h"
#include "RepReport.h"
#include "DMRep201.h"
#include "PrmRep201.h"
#include "DBGridEh.h"
#include "RepDataLink.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Pattern A over a builder of the data module without inputs.
TVantrelRepSlotRun VantrelRefSlot(TClientDataSet* (TDtMdVantrel::*build)()) {
  // Only the member pointer is captured. The data module is taken from the object passed at run
  // time, so the runner itself holds no pointer to a particular interface object.
  return TVantrelIntfObj::BuilderSlot([build](TVantrelIntfObj& obj) { return (obj.DtMdVantrel()->*build)(); });
}

// Pattern A over a form-9 builder: the institution flag and list, the period.
TVantrelRepSlotRun VantrelF9Slot(TClientDataSet* (TDtMdVantrel::*build)(bool, const QString&, const QDate&,
                                                                         const QDate&)) {
  return TVantrelIntfObj::BuilderSlot([build](TVantrelIntfObj& obj) {
    // The block is read inside the runner, not when the table is filled, so changes the host makes
    // between two calls take effect.
    const TReportPrm& prm = obj.ReportPrm();
    return (obj.DtMdVantrel()->*build)(prm.IsPrmLPUChecked, prm.LPUIdSet.Get(), PrmToDate(prm.DtBeg),
                                        PrmToDate(prm.DtEnd));
  });
}

// Form 16-ВН on the data module's table and queries (pattern D).
TVantrelRepSlotRun VantrelF16VNSlot() {
  return TVantrelIntfObj::FormClassSlot([](TVantrelIntfObj& obj, TVantrelFormResult& r) {
    TDtMdVantrel& dm = *obj.DtMdVantrel();
    const TReportPrm& prm = obj.ReportPrm();
    // The class works directly on the data module's table and three of its queries. It lives for
    // the build only; the filled clDSSel is what FormClassSlot shows afterwards.
    TRepF16VN rep(dm.clDSSel, dm.IBqryTmp, dm.IBqryTmpDet, dm.IBqryTmpSm, ActiveLpuId(), PrmToDate(prm.DtBeg),
                  PrmToDate(prm.DtEnd), prm.IsPrmPodrChecked, prm.PodrIdSet.Get());
    if (!rep.BuildDataSet()) {
      // The text has to be copied out before returning false: rep is destroyed here, and
      // FormClassSlot raises r.ErrText as the message.
      r.ErrText = rep.ErrText;
      return false;
    }
    // The trailing space of the prefix separates it from the period text that PeriodTitle appends.
    r.Title = obj.PeriodTitle(QStringLiteral("Сведения о причинах временной нетрудоспособности "));
    QString descr;
    // Setting PrmDescr is what makes FormClassSlot replace the data module's parameter text; the
    // form classes that leave it empty do not touch that text.
    rep.GetRepPrmDescr(*obj.AppProcObj(), descr);
    r.PrmDescr = descr;
    return true;
  });
}

// Slots 13 to 15 refuse without the visit goals of a disease.
bool VantrelZabolGoalsSet(TVantrelIntfObj&) {
  // A setting of blanks only counts as missing, as does a missing settings store. Throwing instead
  // of answering false lets RunSlot hand the reason to the host's handler.
  if (!gGlbVar || gGlbVar->VisglCdZabolSet.trimmed().isEmpty())
    throw Exception(QStringLiteral("Не указан код цели посещения (Заболевание) (см. Сервис->Константы)"));
  return true;
}

// Form 039/у-02 (pattern A+): by day for a doctor, by doctor, by specialty.
TVantrelRepSlotRun VantrelF039Slot(int kind) {
  // The check runs first, so no table is built while the goals are missing.
  return TVantrelIntfObj::CheckedBuilderSlot(VantrelZabolGoalsSet, [kind](TVantrelIntfObj& obj) {
    TDtMdVantrel& dm = *obj.DtMdVantrel();
    const TReportPrm& prm = obj.ReportPrm();
    const QDate dtBeg = PrmToDate(prm.DtBeg), dtEnd = PrmToDate(prm.DtEnd);
    // Doctor and specialty matter for kind 0 only; kind 1 and any other value take just the
    // institution and the period.
    if (kind == 0) return dm.BuildFrm039Doct(ActiveLpuId(), prm.DoctId, dtBeg, dtEnd, prm.MdSpcId);
    if (kind == 1) return dm.BuildFrm039PD(ActiveLpuId(), dtBeg, dtEnd);
    return dm.BuildFrm039P(ActiveLpuId(), dtBeg, dtEnd);
  });
}

// The death outcome of in-patient care.
qint16 VantrelDeathStac() { return gGlbVar ? gGlbVar->IshdzabIdDeathStac : qint16(-1); }

// Form 007/у-02: the movement and the patient lists, shown together; when
// either is missing nothing is shown.
bool VantrelF007Run(TVantrelIntfObj& obj) {
  TDtMdVantrel& dm = *obj.DtMdVantrel();
  const TReportPrm& prm = obj.ReportPrm();
  const QDate dtBeg = PrmToDate(prm.DtBeg), dtEnd = PrmToDate(prm.DtEnd);
  // Both builders are called even when the first gives null; the decision comes after the guard
  // below is in place.
  obj.SelDataSet = dm.BuildF007U02(ActiveLpuId(), VantrelDeathStac(), dtBeg, dtEnd);
  obj.SelDataSet2 = dm.BuildF007U02Sm(ActiveLpuId(), VantrelDeathStac(), dtBeg, dtEnd);
  // Declared before the null test: if just one of the two tables was built, the early return still
  // closes it. The links are cleared before the tables are closed, so the report is not left bound
  // to closed ones.
  struct TF007End {
    TDtMdVantrel& Dm;
    ~TF007End() {
      Dm.frxReport->ClearDataSets();
      if (Dm.clDSSel->Active()) Dm.clDSSel->Close();
      if (Dm.clDSSel2->Active()) Dm.clDSSel2->Close();
    }
  } end{dm};
  if (!obj.SelDataSet || !obj.SelDataSet2) return false;
  dm.frxDBDSSel->SetDataSet(obj.SelDataSet);
  dm.frxDBDSSel2->SetDataSet(obj.SelDataSet2);
  // Drops links left on the shared report, so the template sees these two and no others.
  dm.frxReport->ClearDataSets();
  dm.frxReport->AddDataSet(dm.frxDBDSSel.get());
  dm.frxReport->AddDataSet(dm.frxDBDSSel2.get());
  dm.frxReport->LoadFromFile(prm.RepFileName.Get());
  // The preview runs here, while both tables are open; the guard closes them on leaving the
  // function.
  const bool shown = !prm.IsShowPrmDlg || dm.frxReport->ShowReport(true);
  return shown;
}

// Form 016/у-02 by month (pattern A).
TVantrelRepSlotRun VantrelF016Slot() {
  return TVantrelIntfObj::BuilderSlot([](TVantrelIntfObj& obj) {
    const TReportPrm& prm = obj.ReportPrm();
    // This builder takes the year instead of DtBeg and DtEnd. Departments and payment types each
    // travel as a pair, the flag telling whether the set was chosen and the set itself.
    return obj.DtMdVantrel()->BuildF016U02(ActiveLpuId(), prm.Year, prm.IsPrmPodrChecked, prm.PodrIdSet.Get(),
                                           prm.IsPrmTpPayChecked, prm.TppIdSet.Get(), VantrelDeathStac());
  });
}

// The monitoring tables (pattern A).
TVantrelRepSlotRun VantrelMonitoringSlot() {
  return TVantrelIntfObj::BuilderSlot([](TVantrelIntfObj& obj) {
    const TReportPrm& prm = obj.ReportPrm();
    // The settings are fetched on every run. Without a store the diagnosis set becomes an empty
    // text and the codes -1.
    return obj.DtMdVantrel()->BuildMonitoring(gGlbVar ? VarToStr(gGlbVar->DschCdFirstSet) : QString(),
                                              prm.UslIdSet.Get(), PrmToDate(prm.DtBeg), PrmToDate(prm.DtEnd),
                                              gGlbVar ? gGlbVar->TppCdOms : -1, gGlbVar ? gGlbVar->UslgrpCdStac : -1,
                                              VantrelDeathStac());
  });
}

// The day-hospital composition and the cost of nosologies (pattern A).
TVantrelRepSlotRun VantrelDayStacSlot() {
  return TVantrelIntfObj::BuilderSlot([](TVantrelIntfObj& obj) {
    const TReportPrm& prm = obj.ReportPrm();
    // The group code and the death outcome are those of the day hospital here, not the in-patient
    // ones that VantrelMonitoringSlot passes.
    return obj.DtMdVantrel()->BuildF14DS(ActiveLpuId(), gGlbVar ? gGlbVar->UslgrpCdDaystac : -1, PrmToDate(prm.DtBeg),
                                         PrmToDate(prm.DtEnd), gGlbVar ? gGlbVar->IshdzabIdDeathDaystac : -1);
  });
}

TVantrelRepSlotRun VantrelNozCostSlot() {
  return TVantrelIntfObj::BuilderSlot([](TVantrelIntfObj& obj) {
    const TReportPrm& prm = obj.ReportPrm();
    // The rows are chosen by a range of header ids, not by dates, so DtBeg and DtEnd have no
    // effect on this slot.
    return obj.DtMdVantrel()->BuildPersSlSumDS(ActiveLpuId(), prm.OssidHdIdBeg, prm.OssidHdIdEnd,
                                               prm.PrmOssidAccTpSetChecked, prm.OssidAccTpIdSet.Get());
  });
}

// Form 14 table 2000 on the data module's table and query (pattern D).
TVantrelRepSlotRun VantrelF14T2000Slot() {
  return TVantrelIntfObj::FormClassSlot([](TVantrelIntfObj& obj, TVantrelFormResult& r) {
    TDtMdVantrel& dm = *obj.DtMdVantrel();
    const TReportPrm& prm = obj.ReportPrm();
    // Unlike form 16-ВН, the institution and the period go to Build rather than to the
    // constructor.
    TRepF14_2000 rep(dm.clDSSel, dm.IBqryTmp);
    if (!rep.Build(ActiveLpuId(), gGlbVar ? gGlbVar->UslgrpCdStac : std::int16_t(-1), PrmToDate(prm.DtBeg),
                   PrmToDate(prm.DtEnd), VantrelDeathStac())) {
      r.ErrText = rep.ErrMsg();
      return false;
    }
    // No prefix, so the title is just the period; PrmDescr stays unset and the data module keeps
    // its parameter text.
    r.Title = obj.PeriodTitle();
    return true;
  });
}

// The five performance indicators on the data module's table and query
// (pattern D).
TVantrelRepSlotRun VantrelPokazEffSlot() {
  return TVantrelIntfObj::FormClassSlot([](TVantrelIntfObj& obj, TVantrelFormResult& r) {
    TDtMdVantrel& dm = *obj.DtMdVantrel();
    const TReportPrm& prm = obj.ReportPrm();
    // The casts give both arms of the conditional the same 16-bit type; -1 is passed when there is
    // no settings store.
    TRepPokazEff rep(dm.clDSSel, dm.IBqryTmp, ActiveLpuId(), PrmToDate(prm.DtBeg), PrmToDate(prm.DtEnd),
                     gGlbVar ? std::int16_t(gGlbVar->TppCdOms) : std::int16_t(-1),
                     gGlbVar ? gGlbVar->UslCdHomeSet : QString());
    if (!rep.Build()) {
      r.ErrText = rep.ErrMsg();
      return false;
    }
    r.Title = obj.PeriodTitle();
    return true;
  });
}

// Form 57 of injuries and poisonings (pattern B).
TVantrelRepSlotRun VantrelF57Slot() {
  return RunRepBaseSlot([](TVantrelIntfObj& obj) {
    const TReportPrm& prm = obj.ReportPrm();
    // The report object is created anew for each run, and RunRepBaseSlot executes and frees it. It
    // receives the access object, not the data module, so the shared table and queries are not
    // handed to it.
    return std::make_unique<TRepF57>(prm.RepFileName.Get(), obj.DtMdObj(), ActiveLpuId(), PrmToDate(prm.DtBeg),
                                     PrmToDate(prm.DtEnd), gGlbVar ? VarToStr(gGlbVar->DschCdFirstSet) : QString(),
                                     prm.IsPrmPodrChecked, prm.PodrIdSet.Get());
  });
}

// Form 14 table 3000 (pattern B); a false answer also shows the class's
// error text in the error box.
bool VantrelF14T3000Run(TVantrelIntfObj& obj) {
  const TReportPrm& prm = obj.ReportPrm();
  TRepF14_3000 rep(prm.RepFileName.Get(), obj.DtMdObj(), ActiveLpuId(), PrmToDate(prm.DtBeg), PrmToDate(prm.DtEnd));
  // A refusal comes back as false, not as an exception, so RunSlot has nothing to report; the box
  // below is what tells the user. An exception would go the usual way to the host's handler.
  const bool ok = rep.Execute(prm.IsShowPrmDlg);
  if (!ok) ShowErrorMsg(rep.ErrMsg);
  return ok;
}

// Form 34 on the interface object's own report.
bool VantrelF34Run(TVantrelIntfObj& obj) {
  const TReportPrm& prm = obj.ReportPrm();
  TRepF34 rep(obj.DtMdObj());
  // Uses obj.frxReport(), a report separate from the data module's frxReport, so the links of the
  // two do not mix.
  return rep.Execute(prm.RepFileName.Get(), obj.frxReport(), prm.IsShowPrmDlg, PrmToDate(prm.DtBeg),
                     PrmToDate(prm.DtEnd), prm.IsPrmLPUChecked, prm.LPUIdSet.Get());
}

// The in-patient and day-hospital FMPP reports (pattern B).
template <class TRep>
TVantrelRepSlotRun VantrelFormFmppSlot() {
  // The two report classes share one constructor signature, which is all this template asks of
  // TRep besides being a TRepBase.
  return RunRepBaseSlot([](TVantrelIntfObj& obj) {
    const TReportPrm& prm = obj.ReportPrm();
    return std::make_unique<TRep>(prm.RepFileName.Get(), obj.DtMdObj(), ActiveLpuId(), prm.OssidHdIdBeg,
                                  prm.OssidHdIdEnd, prm.PrmOssidAccTpSetChecked, prm.OssidAccTpIdSet.Get());
  });
}

// A class made from the Name=Value list (pattern C).
template <class TRep>
TVantrelRepSlotRun VantrelPrmLstSlot(TVantrelPrmLstKind kind) {
  // TRep must be constructible from the access object and the list; it looks its values up by key,
  // so the order of the lines carries no meaning.
  return RunPrmLstSlot(kind, [](TDtMdObj* dtMdObj, const TVantrelPrmLst& lst) {
    return std::make_unique<TRep>(dtMdObj, lst);
  });
}

// The compressed service lists of the registry items (slots 43 and 44): the
// items of the institution in the header range of the payment type; none:
// the slot's message, false. The class on the data module's table, its
// calculation, title, parameter text and the department flag, the preview.
template <class TRep>
bool VantrelOssidLstRun(TVantrelIntfObj& obj, const QString& noItems) {
  TDtMdVantrel& dm = *obj.DtMdVantrel();
  const TReportPrm& prm = obj.ReportPrm();
  TIBQuery& q = *dm.IBqryTmp;
  // The query is shared and may still be open from another use; it is closed before its text is
  // replaced.
  q.Close();
  // BETWEEN includes both ends, so HD_BEG = HD_END = 12 selects the items of header 12 alone.
  // DISTINCT keeps an id from entering the list twice.
  q.SetSQL(QStringLiteral("SELECT DISTINCT OSSIDHDITM_ID FROM OSSIDHDITM WHERE (LPU_ID = :LPU_ID) AND (OSSIDHD_ID "
                          "BETWEEN :HD_BEG AND :HD_END) AND (TPP_CD = :TPP_CD)"));
  q.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(ActiveLpuId());
  q.ParamByName(QStringLiteral("HD_BEG")).SetAsInteger(prm.OssidHdIdBeg);
  q.ParamByName(QStringLiteral("HD_END")).SetAsInteger(prm.OssidHdIdEnd);
  q.ParamByName(QStringLiteral("TPP_CD")).SetAsInteger(prm.TppId);
  q.Open();
  QStringList ids;
  for (q.First(); !q.Eof(); q.Next()) ids << QString::number(q.Field(0)->AsInteger());
  // The ids are now held in the list, so the shared query is released before the report class
  // starts its own work.
  q.Close();
  // Having no items is an ordinary answer, told in an information box; the host's error handler is
  // not involved and the report class is not created.
  if (ids.isEmpty()) {
    ShowInfoMsg(noItems);
    return false;
  }
  try {
    // The class gets the ids as one text: items 3, 7 and 12 become "3, 7, 12". The empty case was
    // dealt with above, so this text is not empty here.
    TRep rep(dm.clDSSel, obj.DtMdObj(), ActiveLpuId(), ids.join(QStringLiteral(", ")), prm.OssidAccTpIdSet.Get(),
             gGlbVar ? gGlbVar->RgnCdMain.trimmed() : QString(), prm.IsPrmPodrChecked, prm.PodrIdSet.Get());
    // Throwing sends a refused calculation through the catch below, which closes the table and
    // reports the class's text.
    if (!rep.Calculate()) throw Exception(rep.ErrText);
    // Flag, title and parameter text are set before ShowSelReport, which loads the template and
    // runs the preview.
    dm.SetIsPrmPodrChecked(prm.IsPrmPodrChecked);
    dm.SetRepTitle(rep.GetRepTitle());
    dm.SetRepPrmDescr(rep.GetRepPrmDescr());
    obj.SelDataSet = dm.clDSSel;
    return obj.ShowSelReport();
  } catch (const std::exception& e) {
    // The table can be closed already, when the failure came from ShowSelReport and its guard has
    // run.
    if (dm.clDSSel->Active()) dm.clDSSel->Close();
    AppHandleException(nullptr, e);
    return false;
  }
}

// The district reports (pattern E): the dialog with the controls of the
// report, preset from TReportPrm; after OK the values written back, the
// build on the dialog's data module, its template shown, its close.
enum TDistrictCtl : unsigned {
  // Single bits, so a slot combines them: dcDt | dcSort | dcPodr is 1 + 2 + 16 = 19. Each bit but
  // dcUnOrganiz enables dialog controls, and several also preset a value from the block.
  dcDt = 1, dcSort = 2, dcPeriod = 4, dcDtEnd = 8, dcPodr = 16, dcYear = 32, dcAddr = 64, dcJob = 128, dcGrpZd = 256,
  dcUnOrganiz = 512  // the setting SCST_ID_UNORGANIZ is required
};
// What a district slot writes back after OK.
enum TDistrictBack : unsigned { dbDt = 1, dbDtBeg = 2, dbDtEnd = 4, dbYear = 8, dbAddr = 16, dbJob = 32, dbGrpZd = 64 };

// One district report described as data. Build receives the dialog after OK and answers false when
// there is nothing to show; Close must be the closing method that belongs to the tables Build
// opens, because it runs whatever Build answers.
struct TDistrictSlot {
  unsigned Ctl;
  unsigned Back;
  std::function<bool(TDtMdRep201&, const TfrmPrmRep201&)> Build;
  void (TDtMdRep201::*Close)();
};

bool VantrelDistrictRun(TVantrelIntfObj& obj, const TDistrictSlot& slot) {
  TReportPrm& prm = obj.ReportPrm();
  // The data module used below comes from this dialog, so the dialog must outlive the report. It
  // is declared before the closing guard and is therefore destroyed after it.
  auto dlg = std::make_unique<TfrmPrmRep201>(nullptr, obj.DtMdObj());
  TfrmPrmRep201& d = *dlg;
  // Applies setEnabled(true) to each widget given, through a fold over the comma operator.
  const auto enable = [](auto... ws) { (ws->setEnabled(true), ...); };
  // The district choice has no flag: it is offered in all these slots, preset here and written
  // back after OK.
  enable(d.lblUchHead, d.cmbBxUchCd);
  d.UchCd = prm.UchCd;
  if (slot.Ctl & dcDt) {
    enable(d.lblDtHead, d.dtTmPckDt);
    d.SetDt(PrmToDate(prm.Dt));
  }
  if (slot.Ctl & dcSort) {
    enable(d.rdGrpSortTp);
    // The sort order starts at 0 on every run; it has no field in the block.
    d.SetSortTp(0);
  }
  if (slot.Ctl & dcPeriod) {
    enable(d.lblDtBegHead, d.dtTmPckDtBeg, d.lblDtEndHead, d.dtTmPckDtEnd);
    d.DtBeg = PrmToDate(prm.DtBeg);
    d.DtEnd = PrmToDate(prm.DtEnd);
  }
  // For the reports on a single end date. It enables the same end-date controls as dcPeriod but
  // leaves the beginning alone.
  if (slot.Ctl & dcDtEnd) {
    enable(d.lblDtEndHead, d.dtTmPckDtEnd);
    d.DtEnd = PrmToDate(prm.DtEnd);
  }
  // Only enabled: the department is neither preset from the block nor written back, and the
  // builders read it from the dialog.
  if (slot.Ctl & dcPodr) enable(d.lblPodrHead, d.cmbBxPodr);
  if (slot.Ctl & dcYear) {
    // Both empty marks become the dialog's -1, while a year such as 2015 passes unchanged.
    enable(d.lblYearBith, d.edYrBith);
    // The block's year is unsigned: 0 and 65535 mean none.
    d.YearBith = prm.YearBith == 0 || prm.YearBith == 65535 ? std::int16_t(-1) : std::int16_t(prm.YearBith);
  }
  if (slot.Ctl & dcAddr) {
    enable(d.lblUchAddrHead, d.dbgUchAddr, d.dbgUchAddrHs);
    // The block writes "no address" as -1 and the dialog as a null variant; the write-back below
    // turns it round again.
    d.AddrId = prm.AddrId == -1 ? VarNull() : QVariant(prm.AddrId);
  }
  if (slot.Ctl & dcJob) {
    enable(d.lblJobHead, d.lblJobNameJoin, d.edJobCdJoin, d.btnJobLookup);
    d.JobId = prm.JobId;
  }
  if (slot.Ctl & dcGrpZd) {
    enable(d.lblGrpZdHead, d.edGrpZdIdSet);
    d.GrpZdIdSet = prm.GrpZdIdSet.Get();
  }
  // Cancelling leaves here, before the first write, so the host's block keeps its former values.
  if (d.exec() != QDialog::Accepted) return false;
  prm.UchCd = d.UchCd;
  // From here on only the fields named in Back change; a value that was enabled but is not named
  // there counts for this run alone.
  if (slot.Back & dbDt) prm.Dt = DateToPrm(d.Dt);
  if (slot.Back & dbDtBeg) prm.DtBeg = DateToPrm(d.DtBeg);
  if (slot.Back & dbDtEnd) prm.DtEnd = DateToPrm(d.DtEnd);
  // The cast turns the dialog's -1 into 65535, which the preset above reads as no year on the next
  // run.
  if (slot.Back & dbYear) prm.YearBith = std::uint16_t(d.YearBith);
  if (slot.Back & dbAddr) prm.AddrId = VarIsClear(d.AddrId) ? -1 : d.AddrId.toInt();
  if (slot.Back & dbJob) prm.JobId = d.JobId;
  // This copy can be refused; the slot then ends before anything is built, with the fields written
  // above already changed.
  if ((slot.Back & dbGrpZd) && !SetWholeOrTell(prm.GrpZdIdSet, d.GrpZdIdSet, QStringLiteral("Группы здоровья"))) return false;
  // Needed by slots 67 and 74, whose builders take this setting. The test follows the write-back,
  // so the user's entries are kept even when the report is refused for want of the constant.
  if ((slot.Ctl & dcUnOrganiz) && (!gGlbVar || VarIsClear(gGlbVar->ScstIdUnorganiz))) {
    ShowErrorMsg(QStringLiteral("Глобальной константе '%1' не присвоено значение (см. Главное меню -> Сервис -> Константы)")
                     .arg(QStringLiteral("Код соц. статуса ребенка (Неорганизован)")));
    return false;
  }
  TDtMdRep201& dm = *d.DtMdRep201();
  // Set up before Build, so the slot's tables are closed when Build answers false or throws as
  // well as after the preview. The links go first, then the tables they read.
  struct TDistrictEnd {
    TDtMdRep201& Dm;
    void (TDtMdRep201::*Close)();
    ~TDistrictEnd() {
      Dm.frxReport->ClearDataSets();
      (Dm.*Close)();
    }
  } end{dm, slot.Close};
  bool ok = slot.Build(dm, d);
  if (ok) {
    // The six links are added whichever slot runs, so this one runner serves templates that read
    // different tables; a slot has to fill just the tables its own template uses.
    for (TfrxDBDataset* link : {dm.frxDBDSSel.get(), dm.frxDBDSPersCnt.get(), dm.frxDBDSPersCnt2.get(),
                                dm.frxDBDSPersCnt3.get(), dm.frxDBDSGrpZdCh.get(), dm.frxDBDSPaspUch.get()})
      dm.frxReport->AddDataSet(link);
    dm.frxReport->LoadFromFile(prm.RepFileName.Get());
    // Without IsShowPrmDlg a successful build counts as success and no preview is opened.
    ok = !prm.IsShowPrmDlg || dm.frxReport->ShowReport(true);
  }
  return ok;
}

// The description is moved into the closure, so the runner owns it and the temporary passed at
// registration may go.
TVantrelRepSlotRun VantrelDistrictSlot(TDistrictSlot slot) {
  return [slot = std::move(slot)](TVantrelIntfObj& obj) { return VantrelDistrictRun(obj, slot); };
}

// Called from the builders at run time, so a settings store filled after registration is seen. It
// answers -1 when there is none.
std::int16_t VantrelTppOms() { return gGlbVar ? std::int16_t(gGlbVar->TppCdOms) : std::int16_t(-1); }
// Gives a null variant without a store, though the runner's dcUnOrganiz test has by then refused a
// missing or empty setting.
QVariant VantrelUnOrganiz() { return gGlbVar ? gGlbVar->ScstIdUnorganiz : VarNull(); }
}  // namespace

// Wraps a factory into a runner. A new report object is made on each call, executed and freed on
// return, so no state passes from run to run. The factory must return an object, since the result
// is used without a null test; its exceptions travel on to RunSlot.
TVantrelRepSlotRun RunRepBaseSlot(TVantrelRepMake make) {
  return [make = std::move(make)](TVantrelIntfObj& obj) {
    const std::unique_ptr<TRepBase> rep = make(obj);
    return rep->Execute(obj.ReportPrm().IsShowPrmDlg);
  };
}

// Writes the run's parameters as Name=Value lines, the form the pattern C classes take. Numbers
// are written in decimal, so a first header id of 12 gives "OssidHdIdBeg=12", which PrmLstInt
// reads back as 12. The payment type comes from the settings store, not from the block.
TVantrelPrmLst MakeVantrelPrmLst(const TVantrelIntfObj& obj, TVantrelPrmLstKind kind) {
  const TReportPrm& prm = obj.ReportPrm();
  TVantrelPrmLst lst{
      QStringLiteral("RepFileName=%1").arg(prm.RepFileName.Get()),
      QStringLiteral("LPUId=%1").arg(ActiveLpuId()),
      QStringLiteral("OssidHdIdBeg=%1").arg(prm.OssidHdIdBeg),
      QStringLiteral("OssidHdIdEnd=%1").arg(prm.OssidHdIdEnd),
      QStringLiteral("TppId=%1").arg(gGlbVar ? gGlbVar->TppCdOms : -1),
  };
  // The F14Med kind gets a flag and a set of account types, the other kind a flag and one id,
  // under different keys. A class given the wrong kind would find its keys missing. Flags are
  // written as 1 or 0, so that PrmLstInt can read them.
  if (kind == TVantrelPrmLstKind::F14Med)
    lst << QStringLiteral("PrmOssidAccTpSetChecked=%1").arg(prm.PrmOssidAccTpSetChecked ? 1 : 0)
        << QStringLiteral("OssidAccTpIdSet=%1").arg(prm.OssidAccTpIdSet.Get());
  else
    lst << QStringLiteral("PrmOssidAccTpChecked=%1").arg(prm.PrmOssidAccTpChecked ? 1 : 0)
        << QStringLiteral("OssidAccTpId=%1").arg(prm.OssidAccTpId);
  return lst;
}

// Returns the text after "key=" in the first line that begins with it. The match is
// case-sensitive. A missing key and an empty value both come back as an empty text, so a caller
// cannot tell them apart.
QString PrmLstStr(const TVantrelPrmLst& lst, const QString& key) {
  // The equals sign is part of the prefix: without it the key OssidAccTpId would also match a line
  // "OssidAccTpIdSet=5".
  const QString prefix = key + QLatin1Char('=');
  for (const QString& line : lst)
    if (line.startsWith(prefix)) return line.mid(prefix.size());
  return QString();
}

// Reads a whole number and refuses anything else: " 12 " gives 12, while "12a", an empty value and
// a missing key raise an exception that names the key.
int PrmLstInt(const TVantrelPrmLst& lst, const QString& key) {
  const QString value = PrmLstStr(lst, key);
  bool ok = false;
  const int n = value.trimmed().toInt(&ok);
  if (!ok) throw Exception(QStringLiteral("Неверное значение параметра %1: %2").arg(key, value));
  return n;
}

TVantrelRepSlotRun RunPrmLstSlot(TVantrelPrmLstKind kind, TVantrelPrmLstMake make) {
  // The list is put together inside the factory, on each run, so it carries the block's current
  // values.
  return RunRepBaseSlot([kind, make = std::move(make)](TVantrelIntfObj& obj) {
    return make(obj.DtMdObj(), MakeVantrelPrmLst(obj, kind));
  });
}

// Enters the runners under their slot numbers. A number without an entry is answered by RunSlot
// with its "not available" error, and a second assignment to a number would replace the first. No
// runner captures the interface object, the block or the settings store; all of them are reached
// when the slot runs.
void RegisterVantrelRepSlots(TVantrelRepSlotTable& table) {
  // Form 12 from its nineteen tables.
  table[7] = RunRepF12;
  // Form 9 and form 16-ВН.
  table[5] = VantrelF9Slot(&TDtMdVantrel::BuildF9);
  table[6] = VantrelF9Slot(&TDtMdVantrel::BuildF9_2001);
  // The order of the entries does not matter, as RunSlot looks them up by number.
  table[11] = VantrelF16VNSlot();
  // Form 039/у-02.
  table[13] = VantrelF039Slot(0);
  table[14] = VantrelF039Slot(1);
  table[15] = VantrelF039Slot(2);
  // Forms 007/у-02 and 016/у-02.
  table[16] = VantrelF007Run;
  table[17] = VantrelF016Slot();
  // The monitoring tables.
  table[19] = VantrelMonitoringSlot();
  // The ICD-10 class tables.
  table[10] = VantrelDayStacSlot();
  table[31] = VantrelNozCostSlot();
  // Form 14 table 2000.
  table[8] = VantrelF14T2000Slot();
  // The performance indicators.
  table[28] = VantrelPokazEffSlot();
  // The work summary under the compulsory insurance.
  table[25] = TVantrelIntfObj::BuilderSlot([](TVantrelIntfObj& obj) {
    const TReportPrm& prm = obj.ReportPrm();
    // Takes both death outcomes, in-patient and day-hospital, each -1 when there is no settings
    // store.
    return obj.DtMdVantrel()->BuildF14Med2(prm.OssidHdIdBeg, prm.OssidHdIdEnd, gGlbVar ? gGlbVar->TppCdOms : -1,
                                           ActiveLpuId(), gGlbVar ? gGlbVar->IshdzabIdDeathStac : -1,
                                           gGlbVar ? gGlbVar->IshdzabIdDeathDaystac : -1,
                                           prm.PrmOssidAccTpSetChecked, prm.OssidAccTpIdSet.Get());
  });
  // The condensed service list by territory (the main region required).
  table[40] = TVantrelIntfObj::CheckedBuilderSlot(
      [](TVantrelIntfObj&) {
        // Passing this check guarantees that the settings store exists and the region is not
        // blank, which is why the builder below uses gGlbVar without a test.
        if (!gGlbVar || gGlbVar->RgnCdMain.trimmed().isEmpty())
          throw Exception(QStringLiteral(
              "Не указано значение 'Код основного региона' (см. Главное меню -> Сервис -> Константы)"));
        return true;
      },
      [](TVantrelIntfObj& obj) {
        const TReportPrm& prm = obj.ReportPrm();
        return obj.DtMdVantrel()->BuildOssidPrfLst(prm.OssidHdIdBeg, prm.OssidHdIdEnd, prm.TppId, 0, prm.PodrId,
                                                   prm.PrsAgeBeg, prm.PrsAgeEnd, gGlbVar->RgnCdMain.trimmed(),
                                                   ActiveLpuId());
      });
  // The out-patient service list of the registries.
  table[42] = TVantrelIntfObj::BuilderSlot([](TVantrelIntfObj& obj) {
    // Needs the header range alone; institution and payment type are not passed.
    return obj.DtMdVantrel()->BuildOssidUslLst(obj.ReportPrm().OssidHdIdBeg, obj.ReportPrm().OssidHdIdEnd);
  });
  // Places of work, districts and the reference-book prints.
  table[48] = VantrelRefSlot(&TDtMdVantrel::BuildJobLst);
  // These builders take no arguments, so of the parameter block only the template name and the
  // preview flag are read along this path.
  table[49] = VantrelRefSlot(&TDtMdVantrel::BuildUchLst);
  table[52] = VantrelRefSlot(&TDtMdVantrel::BuildRefDSSmlr);
  table[53] = VantrelRefSlot(&TDtMdVantrel::BuildDoctR1);
  table[54] = VantrelRefSlot(&TDtMdVantrel::BuildRefDoctUsl);
  table[55] = VantrelRefSlot(&TDtMdVantrel::BuildRefMedSpec);
  table[56] = VantrelRefSlot(&TDtMdVantrel::BuildOssidTp);
  table[58] = VantrelRefSlot(&TDtMdVantrel::BuildInsCmp);
  table[59] = VantrelRefSlot(&TDtMdVantrel::BuildRefProgramUsl);
  // Forms 57, 14 table 3000 and 34.
  table[18] = VantrelF57Slot();
  table[9] = VantrelF14T3000Run;
  table[12] = VantrelF34Run;
  // The form 14-MED sections and the FMPP reports over the registries.
  table[20] = VantrelPrmLstSlot<TRepF14MedAPP>(TVantrelPrmLstKind::F14Med);
  // Slots 20 to 24 get a list of the same make and differ in the report class alone.
  table[21] = VantrelPrmLstSlot<TRepF14MedAPPStom>(TVantrelPrmLstKind::F14Med);
  table[22] = VantrelPrmLstSlot<TRepF14MedAPPBase>(TVantrelPrmLstKind::F14Med);
  table[23] = VantrelPrmLstSlot<TRepF14MedStac>(TVantrelPrmLstKind::F14Med);
  table[24] = VantrelPrmLstSlot<TRepF14MedStacDay>(TVantrelPrmLstKind::F14Med);
  table[32] = VantrelFormFmppSlot<TRepFormFMPP_1>();
  table[33] = VantrelFormFmppSlot<TRepFormFMPP_2>();
  table[34] = VantrelPrmLstSlot<TRepFMPPApp>(TVantrelPrmLstKind::Fmpp);
  table[35] = RunRepBaseSlot([](TVantrelIntfObj& obj) {
    // Receives the whole block by address instead of single values. The object is freed when the
    // run ends, so it does not keep that address beyond the call.
    return std::make_unique<TRepFMPPAppExt>(obj.DtMdObj(), &obj.ReportPrm());
  });
  // The compressed service lists and the persons by insurer.
  table[43] = [](TVantrelIntfObj& obj) {
    // Slots 43 and 44 share one procedure and differ in the report class and in the message for an
    // empty selection.
    return VantrelOssidLstRun<TRepOssid11>(obj, QStringLiteral("За указанный период нет расчетных данных!"));
  };
  table[44] = [](TVantrelIntfObj& obj) {
    return VantrelOssidLstRun<TRepOssid12>(obj, QStringLiteral("За указанный период нет расчетный данных!"));
  };
  table[29] = RunRepBaseSlot([](TVantrelIntfObj& obj) {
    const TReportPrm& prm = obj.ReportPrm();
    // This constructor counts as of one date; slot 30 uses another constructor of the same class,
    // with the institution and a header range instead.
    return std::make_unique<TRepPrsCntInsCmp>(prm.RepFileName.Get(), obj.DtMdObj(), PrmToDate(prm.Dt),
                                              prm.InsCmpIdSet.Get(), gGlbVar ? gGlbVar->TppCdOms : -1);
  });
  table[30] = RunRepBaseSlot([](TVantrelIntfObj& obj) {
    const TReportPrm& prm = obj.ReportPrm();
    return std::make_unique<TRepPrsCntInsCmp>(prm.RepFileName.Get(), obj.DtMdObj(), ActiveLpuId(), prm.OssidHdIdBeg,
                                              prm.OssidHdIdEnd, prm.InsCmpIdSet.Get(),
                                              gGlbVar ? gGlbVar->TppCdOms : -1);
  });
  // The care summary and the patient lists of the registries.
  table[45] = RunRepBaseSlot([](TVantrelIntfObj& obj) {
    const TReportPrm& prm = obj.ReportPrm();
    // The institution is the block's LPUId in slots 45 to 47, not ActiveLpuId() as in slot 30.
    return std::make_unique<TRepOssidMedHlpTpUsl>(prm.RepFileName.Get(), obj.DtMdObj(), prm.LPUId,
                                                  gGlbVar ? gGlbVar->TppCdOms : -1, prm.OssidHdIdBeg,
                                                  prm.OssidHdIdEnd, prm.IsInsCmpChecked, prm.InsCmpIdSet.Get());
  });
  table[46] = RunRepBaseSlot([](TVantrelIntfObj& obj) {
    const TReportPrm& prm = obj.ReportPrm();
    return std::make_unique<TRepOssidPrsDspLst>(prm.RepFileName.Get(), obj.DtMdObj(), prm.LPUId,
                                                gGlbVar ? gGlbVar->TppCdOms : -1, prm.OssidHdIdBeg, prm.OssidHdIdEnd);
  });
  table[47] = RunRepBaseSlot([](TVantrelIntfObj& obj) {
    const TReportPrm& prm = obj.ReportPrm();
    // Gathers the filters in one structure. Departments, insurers, payment types and the
    // population category each come as a flag and a value, and both are passed on, so the class
    // can tell an unused filter from a chosen one.
    TPrmRepOssidPrsLst p;
    p.LPUId = prm.LPUId;
    p.OssidHdIdEnd = prm.OssidHdIdEnd;
    p.OssidHdIdBeg = prm.OssidHdIdBeg;
    p.IsPrmPodrChecked = prm.IsPrmPodrChecked;
    p.PodrIdSet = prm.PodrIdSet.Get();
    p.IsInsCmpChecked = prm.IsInsCmpChecked;
    p.InsCmpIdSet = prm.InsCmpIdSet.Get();
    p.IsPrmTpPayChecked = prm.IsPrmTpPayChecked;
    p.TppIdSet = prm.TppIdSet.Get();
    p.IsPrmCtgNasChecked = prm.IsPrmCtgNasChecked;
    p.CtgNasId = prm.CtgNasId;
    return std::make_unique<TRepOssidPrsLst>(prm.RepFileName.Get(), obj.DtMdObj(), p);
  });
  // The user list, the examination templates and the work environment.
  table[75] = RunRepBaseSlot([](TVantrelIntfObj& obj) {
    return std::make_unique<TRepUserLst>(obj.ReportPrm().RepFileName.Get(), obj.DtMdObj());
  });
  table[57] = RunRepBaseSlot([](TVantrelIntfObj& obj) {
    const TReportPrm& prm = obj.ReportPrm();
    return std::make_unique<TRepRefTmplMedExm>(prm.RepFileName.Get(), obj.DtMdObj(), prm.MdExmTpId);
  });
  table[61] = RunRepBaseSlot([](TVantrelIntfObj& obj) {
    const TReportPrm& prm = obj.ReportPrm();
    // Besides the kind of environment it takes the block's single date Dt; no period is involved.
    return std::make_unique<TRepRefWorkEnv>(prm.RepFileName.Get(), obj.DtMdObj(), prm.EnvKnd, PrmToDate(prm.Dt));
  });
  // The printed register of rendered services.
  table[41] = [](TVantrelIntfObj& obj) {
    const TReportPrm& prm = obj.ReportPrm();
    TfrmReestrR6 frm(obj.DtMdObj());
    if (!frm.OpenSel(ActiveLpuId(), prm.OssidHdIdBeg, prm.OssidHdIdEnd)) return false;
    // The result is kept so that the selection can be closed after printing and before the answer
    // is returned.
    const bool ok = frm.Print(TfrmReestrR6::Title(prm.OssidHdIdBeg, prm.OssidHdIdEnd), prm.IsShowPrmDlg);
    frm.CloseSel();
    return ok;
  };
  // The printed street list of one place of the address classifier.
  table[60] = [](TVantrelIntfObj& obj) {
    const TReportPrm& prm = obj.ReportPrm();
    TfrmKLADRR1 frm;
    // The form is made without a database, so it has to be given one before OpenSel.
    frm.SetDatabase(obj.DtMdObj()->Database());
    // The four codes name the place from region down to settlement. Printing is tried only when
    // the selection opened; the close below runs in either case.
    const bool ok = frm.OpenSel(prm.RgnCd.Get(), prm.KladrRaionCd.Get(), prm.KladrCityCd.Get(), prm.KladrNpCd.Get()) &&
                    frm.Print(QStringLiteral("Список улиц"), prm.IsShowPrmDlg);
    frm.CloseSel();
    return ok;
  };
  // The prints of the services and of one service group (a 32-bit key).
  table[50] = [](TVantrelIntfObj& obj) {
    TRepRefUsl rep(obj.DtMdObj(), &obj.ReportPrm());
    return rep.Run(*obj.DtMdVantrel());
  };
  table[51] = [](TVantrelIntfObj& obj) {
    const TReportPrm& prm = obj.ReportPrm();
    // Gets the group key and, at Run, the template and the preview flag one by one, whereas slot
    // 50 hands its class the whole block.
    TRepRefUslGrp rep(prm.UslGrpId, obj.DtMdObj());
    return rep.Run(*obj.DtMdVantrel(), prm.RepFileName.Get(), prm.IsShowPrmDlg);
  };
  // The medical certificate of form 086.
  table[39] = RunRepBaseSlot([](TVantrelIntfObj& obj) {
    const TReportPrm& prm = obj.ReportPrm();
    return std::make_unique<TRepPrsMedRef086>(prm.RepFileName.Get(), obj.DtMdObj(), prm.PrsCd, PrmToDate(prm.Dt));
  });
  // The statement of the services under one payment type.
  table[36] = RunRepBaseSlot([](TVantrelIntfObj& obj) {
    const TReportPrm& prm = obj.ReportPrm();
    // The payment type is the one in the block, not the insurance code from the settings store.
    return std::make_unique<TRepPrsMedCertifOMS>(prm.RepFileName.Get(), obj.DtMdObj(), ActiveLpuId(), prm.PrsCd,
                                                 PrmToDate(prm.DtBeg), PrmToDate(prm.DtEnd), prm.TppId);
  });
  // The certificate of payment: stored, or worked out from contract payments.
  table[38] = RunRepBaseSlot([](TVantrelIntfObj& obj) {
    const TReportPrm& prm = obj.ReportPrm();
    // The key of the stored certificate is enough here; slot 37 has no such key and passes the
    // person, the representative, the dates and the card number instead.
    return std::make_unique<TRepPersCertifPay>(prm.RepFileName.Get(), obj.DtMdObj(), prm.PersCertifPayId);
  });
  table[37] = RunRepBaseSlot([](TVantrelIntfObj& obj) {
    const TReportPrm& prm = obj.ReportPrm();
    return std::make_unique<TRepPrsMedCertifPayExt>(prm.RepFileName.Get(), obj.DtMdObj(), ActiveLpuId(), prm.PrsCd,
                                                    prm.PrsRepresId, PrmToDate(prm.Dt), PrmToDate(prm.DtBeg),
                                                    PrmToDate(prm.DtEnd), prm.PrsCrdNmb.Get());
  });
  // The district reports of a children's polyclinic.
  using D = TDtMdRep201;
  using F = TfrmPrmRep201;
  // Ctl is 1 + 2 + 16 = 19 and Back is 1: date, sort order and department can be chosen, but of
  // these only the date is written back to the block.
  table[62] = VantrelDistrictSlot({dcDt | dcSort | dcPodr, dbDt,
                                   [](D& m, const F& d) {
                                     return m.BuildPrsLstUch(d.UchCd, d.SortTp, d.Dt, d.PodrId, VantrelTppOms());
                                   },
                                   &D::CloseSel});
  // Uses the single date and the period together, so Back names three dates: 1 + 2 + 4 = 7.
  table[63] = VantrelDistrictSlot({dcDt | dcPeriod | dcSort | dcPodr, dbDt | dbDtBeg | dbDtEnd,
                                   [](D& m, const F& d) {
                                     return m.BuildPrsLstNoVis(d.UchCd, d.SortTp, d.Dt, d.DtBeg, d.DtEnd, d.PodrId,
                                                               VantrelTppOms());
                                   },
                                   &D::CloseSel});
  table[64] = VantrelDistrictSlot({dcYear | dcDt | dcSort, dbYear | dbDt,
                                   [](D& m, const F& d) { return m.BuildPrsLstYearBith(d.UchCd, d.YearBith, d.SortTp, d.Dt); },
                                   &D::CloseSel});
  // The year is preset from the block and used by the build, but Back has no dbYear, so the
  // block's year stays as it was.
  table[65] = VantrelDistrictSlot({dcAddr | dcYear | dcDt | dcSort, dbDt | dbAddr,
                                   [](D& m, const F& d) {
                                     return m.BuildPrsLstAddr(d.UchCd, d.SortTp, d.YearBith, d.AddrId, d.StrtId,
                                                              d.HsKeyLst, d.AddrDescr, d.Dt);
                                   },
                                   &D::CloseSel});
  table[66] = VantrelDistrictSlot({dcJob | dcDt | dcSort, dbJob | dbDt,
                                   [](D& m, const F& d) { return m.BuildPrsLstJob(d.UchCd, d.JobId, d.SortTp, d.Dt); },
                                   &D::CloseSel});
  table[67] = VantrelDistrictSlot({dcDt | dcSort | dcUnOrganiz, dbDt,
                                   [](D& m, const F& d) {
                                     // dcUnOrganiz has the runner test the setting first, so the
                                     // value passed here is neither null nor empty.
                                     return m.BuildPrsLstUnOrganiz(d.UchCd, d.SortTp, d.Dt, VantrelUnOrganiz());
                                   },
                                   &D::CloseSel});
  table[68] = VantrelDistrictSlot({dcGrpZd | dcDt | dcSort, dbGrpZd | dbDt,
                                   [](D& m, const F& d) { return m.BuildPrsLstGrpZd(d.UchCd, d.GrpZdIdSet, d.SortTp, d.Dt); },
                                   &D::CloseSel});
  // Paired with CloseSelTmp, unlike its neighbours; a change of builder here has to bring the
  // matching closing method with it.
  table[69] = VantrelDistrictSlot({dcDt | dcSort, dbDt,
                                   [](D& m, const F& d) { return m.BuildPrsLstGrpZdUndef(d.UchCd, d.SortTp, d.Dt); },
                                   &D::CloseSelTmp});
  table[70] = VantrelDistrictSlot({dcPeriod, dbDtBeg | dbDtEnd,
                                   [](D& m, const F& d) {
                                     // The builder takes the district as text, so the number is
                                     // converted: 5 becomes "5".
                                     return m.BuildGrpZdMove(QString::number(d.UchCd), d.DtBeg, d.DtEnd);
                                   },
                                   &D::CloseGrpZdCh});
  // Slots 71 to 73 each close a table of their own, and the closing methods do not follow the slot
  // order: 72 goes with ClosePersCnt3 and 73 with ClosePersCnt2.
  table[71] = VantrelDistrictSlot({dcDtEnd, dbDtEnd,
                                   [](D& m, const F& d) { return m.BuildPrsCntYearBith(d.UchCd, d.DtEnd); },
                                   &D::ClosePersCnt});
  table[72] = VantrelDistrictSlot({dcDtEnd, dbDtEnd,
                                   [](D& m, const F& d) { return m.BuildPrsCntAddr(d.UchCd, d.DtEnd); },
                                   &D::ClosePersCnt3});
  table[73] = VantrelDistrictSlot({dcDtEnd, dbDtEnd,
                                   [](D& m, const F& d) { return m.BuildPrsCntJob(d.UchCd, d.DtEnd); },
                                   &D::ClosePersCnt2});
  // Ctl is 8 + 512 = 520: one end date to choose, and the required setting, which enables no
  // control.
  table[74] = VantrelDistrictSlot({dcDtEnd | dcUnOrganiz, dbDtEnd,
                                   [](D& m, const F& d) {
                                     return m.BuildPaspUch(QString::number(d.UchCd), VantrelUnOrganiz(), d.DtEnd);
                                   },
                                   &D::ClosePaspUch});
}
