/*
 * Fills the table that maps slot numbers to runners, which the interface object later looks up to
 * carry out an operation. A runner reads the parameter block and the prepared slot arguments from
 * the object it is given, builds a short-lived report or form, and returns that one's success.
 * Values are read when the runner is called, not when it is registered, so one table serves
 * successive runs with different parameters. Preparation must come first, because the show flag,
 * the second-part flag, some case numbers and the workbook name are taken from the slot arguments.
 */
#include "BrindleRepSlots.h"

#include "BrindleIntfObj.h"
#include "RepBloodTst.h"
#include "RepComorbidn.h"
#include "RepPrsCnt.h"
#include "RepPrsCaseDistrib.h"
#include "RepPrsLstChron.h"
#include "RepPrsLstComprPodr.h"
#include "RepPrsLstHTReq.h"
#include "RepPrsLstTpPay.h"
#include "RepPrsLstVisPlanLst.h"
#include "RepMdUslSmNot643RCCW.h"
#include "RepMdUslSmNot643RCCWPay.h"
#include "RepMdUslSmNot72Rgn.h"
#include "RepUslTpPayCnt.h"
#include "RepVisMdCntDoctWeek.h"
#include "UnGlbVar.h"
#include "LstPersonR12.h"
#include "LstPersonR14.h"
#include "ObslR2.h"
#include "UslLstR1.h"
#include "VisCntSluchR1.h"
#include "VisCntTerrR1.h"
#include "VisGoalR1.h"
#include "DMObj.h"
#include "VarUtils.h"
#include "RepPersCertifPay.h"
#include "RepPrsLstUsl.h"
#include "RepPrsSlDspLst.h"
#include "RepPrsSlDspRslt.h"
#include "RepPrsSlDspRiskLst.h"
#include "RepPrsSlDspUsl.h"
#include "RepPersCntDispMoveSimple.h"
#include "RepPrsSlAnsw.h"
#include "RepPrsSlMdExmRouteMap.h"
#include "RepPrsSlMdExmScheme.h"
#include "RepPrsSlMdRep.h"
#include "RepPrsSlPaspZdor.h"
#include "RepPrsSlPrsAgeTmpl.h"
#include "RepPrsSlSchmUsl.h"
#include "RepRqstActItm.h"
#include "RepRqstDoctLoad.h"
#include "RepRqstGrpZdor.h"
#include "RepRqstZabol.h"
#include "DMQry.h"
#include "PlugInLaunch.h"
#include "PlugInPrm.h"
#include "RepPrm.h"

namespace {
// The case the host's print action chose; -1 when none.
int brindleRepSlotCase(const TReportPrm& p) { return p.PrsSlId.IsNull ? -1 : int(p.PrsSlId.Value); }

// A report class that takes the whole parameter block: created, run with
// the show flag, freed; its Execute's result.
template <class TRep>
TBrindleRepSlotRun WholeBlockSlot() {
  // The lambda captures nothing, so the runner keeps no state between calls. The report gets a
  // pointer to the object's parameter block, not a copy made here, so the block must stay
  // unchanged and alive until Execute returns. The report is destroyed on return and also when
  // Execute throws.
  return [](TBrindleIntfObj& obj) {
    TRep report(obj.DtMdObj(), &obj.ReportPrm());
    return report.Execute(obj.SlotArgs().Show);
  };
}
// An older report form: bound to the plug-in's database, prepared; when
// that succeeded its title set and (with show) previewed; its data closed in
// every case. The preparation's result.
template <class TForm>
bool brindleRunForm(TBrindleIntfObj& obj, TForm& form, const QString& titleFmt, bool show,
                    const std::function<bool(TForm&)>& prepare) {
  const TReportPrm& p = obj.ReportPrm();
  // A guard whose destructor closes the form's data on every way out: a failed preparation, an
  // exception, or a normal end after the preview. It is declared before the database is bound, so
  // a failure there is covered as well. It holds a reference to the caller's form, which outlives
  // it.
  struct TClose {
    TForm& Form;
    ~TClose() { Form.CloseData(); }
  } close{form};
  // The database is bound before prepare runs, because the preparation works on the form's data.
  form.SetDatabase(obj.DtMdObj()->Database());
  // On failure no title is set and nothing is previewed, but the guard above still closes the
  // data.
  if (!prepare(form)) return false;
  const QString beg = DateToStr(PrmToDate(p.DtBeg)), end = DateToStr(PrmToDate(p.DtEnd));
  // Two title styles give the same shape. With beg A and end B, "период: %s - %s" has its first %s
  // replaced by A and the remaining one by B, giving "период: A - B". The text "период: " has no
  // marker, so A, " - " and B are appended to it, with the same result. The first replacement must
  // touch only one marker, hence the position and length 2; replacing by text would put A in both
  // places.
  form.ReportTitle = titleFmt.contains(QLatin1String("%s")) ? QString(titleFmt).replace(titleFmt.indexOf(QLatin1String("%s")), 2, beg).replace(QLatin1String("%s"), end)
                                                          : titleFmt + beg + QStringLiteral(" - ") + end;
  // The preview must come before the return, since the guard then closes the data it displays. Its
  // outcome does not affect the result, which reports the preparation only.
  if (show) form.Preview();
  return true;
}
}  // namespace

// Entries are set by assignment, so a number used twice keeps the later runner without any
// warning. A new slot needs an unused number, and a step in Prepare if its runner reads anything
// from SlotArgs beyond the show flag.
void RegisterBrindleRepSlots(TBrindleRepSlotTable& table) {
  // A class registered this way must offer a constructor taking the database object and a pointer
  // to the block, and an Execute taking the show flag; the template does not compile otherwise.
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
  // Unlike slot 110, this report gets its values one by one. Each filter travels as a pair, a
  // checked flag followed by its id set. Neighbouring pairs have the same types, so swapping two
  // of them would still compile and would filter by the wrong ids.
  table[111] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    TRepPrsSlDspRsltExt report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                               p.IsPrmCntrctTpChecked, p.CntrctTpIdSet.Get(), p.IsPrmMdExmTpChecked, p.MdExmTpIdSet.Get(),
                               p.IsPrmPrsCharChecked, p.PrsCharIdSet.Get(), p.IsPrmRgnTpChecked, p.RgnTpIdSet.Get(),
                               p.PrmOssidAccTpSetChecked, p.OssidAccTpIdSet.Get());
    return report.Execute(obj.SlotArgs().Show);
  };
  table[114] = WholeBlockSlot<TRepPrsSlDspLst>();
  // Here the two id sets go without their checked flags, so the report cannot learn from its
  // arguments whether the user ticked the filter.
  table[115] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    TRepPrsSlDspLstExt report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                              p.CntrctTpIdSet.Get(), p.MdExmTpIdSet.Get());
    return report.Execute(obj.SlotArgs().Show);
  };
  table[116] = WholeBlockSlot<TRepPrsSlDspLstBeg>();
  table[117] = [](TBrindleIntfObj& obj) {
    // The contract type is one id here, not a set, and is converted to 16 bits, so it has to lie
    // within -32768..32767. The examination types remain a set.
    const TReportPrm& p = obj.ReportPrm();
    TRepPrsSlDspLstSecondStage report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                                      qint16(p.CntrctTpId), p.MdExmTpIdSet.Get());
    return report.Execute(obj.SlotArgs().Show);
  };
  table[160] = [](TBrindleIntfObj& obj) {
    // The request id stands before the period in this constructor, while most of its neighbours
    // begin with the dates.
    const TReportPrm& p = obj.ReportPrm();
    TRepPrsSlPrsCrdBegLst report(p.RepFileName.Get(), obj.DtMdObj(), p.RqstId, PrmToDate(p.DtBeg), PrmToDate(p.DtEnd));
    return report.Execute(obj.SlotArgs().Show);
  };
  // Risk factors, services, diseases by age and sex, dispensary movement.
  table[89] = WholeBlockSlot<TRepPersCntDispMoveSimple>();
  table[113] = [](TBrindleIntfObj& obj) {
    // IsWorkEnvExists sits between the examination type pair and the region type pair. It is a
    // plain flag with no id set of its own, so the pairs after it are easily misread by one
    // position.
    const TReportPrm& p = obj.ReportPrm();
    TRepPrsSlDspDSAgeSex report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                                p.IsPrmCntrctTpChecked, p.CntrctTpIdSet.Get(), p.IsPrmMdExmTpChecked,
                                p.MdExmTpIdSet.Get(), p.IsWorkEnvExists, p.IsPrmRgnTpChecked, p.RgnTpIdSet.Get(),
                                p.PrmOssidAccTpSetChecked, p.OssidAccTpIdSet.Get());
    return report.Execute(obj.SlotArgs().Show);
  };
  table[118] = [](TBrindleIntfObj& obj) {
    // Only the examination type filter is passed; the contract type chosen in the block has no
    // influence on this list.
    const TReportPrm& p = obj.ReportPrm();
    TRepPrsSlDspRiskLst report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                               p.IsPrmMdExmTpChecked, p.MdExmTpIdSet.Get(), p.IsWorkEnvExists);
    return report.Execute(obj.SlotArgs().Show);
  };
  table[119] = [](TBrindleIntfObj& obj) {
    // Takes exactly the arguments of slot 118; the two slots differ only in the report class.
    const TReportPrm& p = obj.ReportPrm();
    TRepPrsSlDspRiskLstExt report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                                  p.IsPrmMdExmTpChecked, p.MdExmTpIdSet.Get(), p.IsWorkEnvExists);
    return report.Execute(obj.SlotArgs().Show);
  };
  table[122] = [](TBrindleIntfObj& obj) {
    // The same leading arguments as slot 113, but it ends at IsWorkEnvExists: the region and
    // account type filters are not handed over.
    const TReportPrm& p = obj.ReportPrm();
    TRepPrsSlDspUsl report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                           p.IsPrmCntrctTpChecked, p.CntrctTpIdSet.Get(), p.IsPrmMdExmTpChecked, p.MdExmTpIdSet.Get(),
                           p.IsWorkEnvExists);
    return report.Execute(obj.SlotArgs().Show);
  };
  // The documents of one examination case and the questionnaire counts.
  table[70] = [](TBrindleIntfObj& obj) {
    // This class is built with the database object alone; the template name, the lent report and
    // the case go to Execute. With no case chosen it receives -1, since Prepare does not refuse
    // slot 70.
    TRepPrsSlMdExmScheme report(obj.DtMdObj());
    return report.Execute(obj.ReportPrm().RepFileName.Get(), obj.frxReport(), brindleRepSlotCase(obj.ReportPrm()),
                          obj.SlotArgs().Show);
  };
  // Both slots share one runner, and the difference is made in Prepare. For 71 the second part
  // follows IsCompositeReport and the show flag follows IsShowPrmDlg. For 72 the second part
  // follows IsShowPrmDlg and the report is always shown. So with IsShowPrmDlg false, slot 72
  // passes false, true. The lambda does not capture the slot number and cannot tell which one was
  // called.
  for (int slot : {71, 72})
    table[slot] = [](TBrindleIntfObj& obj) {
      TRepPrsSlMdRep report(obj.DtMdObj());
      return report.Execute(obj.ReportPrm().RepFileName.Get(), obj.frxReport(), brindleRepSlotCase(obj.ReportPrm()),
                            obj.SlotArgs().SecondPart, obj.SlotArgs().Show);
    };
  table[73] = [](TBrindleIntfObj& obj) {
    // The case number comes from the slot arguments, where Prepare has put it after refusing a
    // null one, so there is a chosen case whenever this line runs.
    TRepPrsSlAnsw report(obj.ReportPrm().RepFileName.Get(), obj.DtMdObj(), obj.SlotArgs().PrsSlId);
    return report.Execute(obj.SlotArgs().Show);
  };
  table[74] = [](TBrindleIntfObj& obj) {
    TRepPrsSlAnswEmpty report(obj.ReportPrm().RepFileName.Get(), obj.DtMdObj(), obj.SlotArgs().PrsSlId);
    return report.Execute(obj.SlotArgs().Show);
  };
  table[75] = [](TBrindleIntfObj& obj) {
    // Here the case may be -1, because Prepare lets slot 75 run without one.
    TRepPrsSlAnswRslt report(obj.ReportPrm().RepFileName.Get(), obj.DtMdObj(), obj.SlotArgs().PrsSlId);
    return report.Execute(obj.SlotArgs().Show);
  };
  table[76] = [](TBrindleIntfObj& obj) {
    // Prepare has no step for slot 76, so SlotArgs().PrsSlId would hold only its default. The case
    // is therefore read from the block, with -1 for none.
    TRepPrsSlMdExmRouteMap report(obj.ReportPrm().RepFileName.Get(), obj.DtMdObj(), brindleRepSlotCase(obj.ReportPrm()));
    return report.Execute(obj.SlotArgs().Show);
  };
  table[108] = [](TBrindleIntfObj& obj) {
    // Slots 108 and 109 pass the same period and the same two filter pairs, and differ in the
    // report class.
    const TReportPrm& p = obj.ReportPrm();
    TRepPrsSlAnswRsltZabol report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                                  p.IsPrmCntrctTpChecked, p.CntrctTpIdSet.Get(), p.IsPrmMdExmTpChecked,
                                  p.MdExmTpIdSet.Get());
    return report.Execute(obj.SlotArgs().Show);
  };
  table[109] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    TRepPrsSlAnswRsltIndcExm report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                                    p.IsPrmCntrctTpChecked, p.CntrctTpIdSet.Get(), p.IsPrmMdExmTpChecked,
                                    p.MdExmTpIdSet.Get());
    return report.Execute(obj.SlotArgs().Show);
  };
  table[161] = [](TBrindleIntfObj& obj) {
    // Takes one case, not a period, together with the IsSchmSm flag; a missing case arrives as -1.
    const TReportPrm& p = obj.ReportPrm();
    TRepPrsSlSchmUsl report(p.RepFileName.Get(), obj.DtMdObj(), brindleRepSlotCase(p), p.IsSchmSm);
    return report.Execute(obj.SlotArgs().Show);
  };
  table[162] = WholeBlockSlot<TRepPrsSlPrsAgeTmpl>();
  table[163] = [](TBrindleIntfObj& obj) {
    // The case is read from the block as in slot 76, because Prepare does not fill it for this
    // slot.
    TRepPrsSlPaspZdor report(obj.ReportPrm().RepFileName.Get(), obj.DtMdObj(), brindleRepSlotCase(obj.ReportPrm()));
    return report.Execute(obj.SlotArgs().Show);
  };
  // The reports of an employer's request.
  table[159] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    // The query module is created for this run with no owner and lives on the stack. It is
    // declared before the act, so it is destroyed after it, and the query handed to Execute stays
    // valid throughout.
    TDtMdQry qry(nullptr, obj.DtMdObj());
    TRepRqstActItm act;
    // Unlike the reports around it, the act has a default constructor and receives everything in
    // Execute, including the lent report. The request is identified by RqstId alone, without the
    // period.
    return act.Execute(p.RepFileName.Get(), obj.frxReport(), qry.IBqryRead1(), p.RqstId, obj.SlotArgs().Show);
  };
  table[164] = [](TBrindleIntfObj& obj) {
    // Combines the request with a period and an optional doctor filter; slots 165 and 166 below
    // take the request only.
    const TReportPrm& p = obj.ReportPrm();
    TRepRqstDoctLoad report(p.RepFileName.Get(), obj.DtMdObj(), p.RqstId, PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                            p.IsPrmDoctChecked, p.DoctIdSet.Get());
    return report.Execute(obj.SlotArgs().Show);
  };
  table[165] = [](TBrindleIntfObj& obj) {
    TRepRqstGrpZdor report(obj.ReportPrm().RepFileName.Get(), obj.DtMdObj(), obj.ReportPrm().RqstId);
    return report.Execute(obj.SlotArgs().Show);
  };
  table[166] = [](TBrindleIntfObj& obj) {
    TRepRqstZabol report(obj.ReportPrm().RepFileName.Get(), obj.DtMdObj(), obj.ReportPrm().RqstId);
    return report.Execute(obj.SlotArgs().Show);
  };
  // The comorbidity list and the short course and oncology lists.
  table[140] = WholeBlockSlot<TRepComorbidn>();
  table[141] = WholeBlockSlot<TRepPersSlOncLst>();
  table[36] = [](TBrindleIntfObj& obj) {
    // Only the template and the period are used, here and in slot 37, so other filters set in the
    // block do not narrow either report.
    const TReportPrm& p = obj.ReportPrm();
    TRepPrsCsOpCnt report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd));
    return report.Execute(obj.SlotArgs().Show);
  };
  table[37] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    TRepPrsCsLstLPUOut report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd));
    return report.Execute(obj.SlotArgs().Show);
  };
  table[142] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    // RepMode and IsViewChangeStat are passed on unchecked; neither this runner nor Prepare limits
    // their values.
    TRepPrsCnt report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd), p.RepMode,
                      p.IsViewChangeStat);
    return report.Execute(obj.SlotArgs().Show);
  };
  table[147] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    // Both filters, services and then departments, carry their checked flags, and both sets are
    // passed even when their flags are off.
    TRepPrsCaseDistrib report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                              p.IsPrmUslChecked, p.UslIdSet.Get(), p.IsPrmPodrChecked, p.PodrIdSet.Get());
    return report.Execute(obj.SlotArgs().Show);
  };
  // The chronic-disease register (a preview or the confirmed workbook) and the smaller patient lists.
  table[131] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    // PrsLstChronKnd is the same value that chose the proposed file name in Prepare, so the list
    // and the suggested name follow one setting. The two code sets are passed without checked
    // flags.
    TRepPrsLstChron report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd), p.PrsLstChronKnd,
                           p.UchCdSet.Get(), p.RegChronIdSet.Get());
    const QString file = obj.SlotArgs().XlsFileName;
    // An empty name means a preview or a silent run, as the show flag says. A given name writes
    // the workbook instead, and the show flag is then ignored. The returned success decides
    // whether RunSlot announces the finished file.
    return file.isEmpty() ? report.Execute(obj.SlotArgs().Show) : report.SaveToSpreadsheet(file);
  };
  table[34] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    // The period applies to every run, while the department set comes with its flag.
    TRepPrsLstComprPodr report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                               p.IsPrmPodrChecked, p.PodrIdSet.Get());
    return report.Execute(obj.SlotArgs().Show);
  };
  table[90] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    // Three optional filters follow the period: doctors, districts and a diagnosis range. The
    // range has a single flag for both bounds, so the begin and end codes are switched on or off
    // together.
    TRepPrsLstVisPlanLst report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                                p.IsPrmDoctChecked, p.DoctIdSet.Get(), p.PrmUchSetChecked, p.UchCdSet.Get(),
                                p.IsPrmDSBegDSEndChecked, p.DSUnCdBeg.Get(), p.DSUnCdEnd.Get());
    return report.Execute(obj.SlotArgs().Show);
  };
  table[136] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    TRepPrsLstTpPay report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                           p.IsPrmTpPayChecked, p.TppIdSet.Get());
    return report.Execute(obj.SlotArgs().Show);
  };
  table[148] = [](TBrindleIntfObj& obj) {
    // No period and no filter are passed, so the dates in the block have no effect on this list.
    TRepPrsLstHTReq report(obj.ReportPrm().RepFileName.Get(), obj.DtMdObj());
    return report.Execute(obj.SlotArgs().Show);
  };
  // The service counts by payment type, the visit chessboard and the volumes of foreign and out-of-region patients.
  table[143] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    // The age limits follow one shared flag. The date for calculating age has a flag of its own,
    // yet it is converted and passed even when that flag is off, so the receiver has to look at
    // the flag before using the date. Sex comes last, again as a flag and a value.
    TRepUslTpPayCnt report(p.RepFileName.Get(), obj.DtMdObj(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                           p.IsPrmTpPayChecked, p.TppIdSet.Get(), p.IsPrmUslChecked, p.UslIdSet.Get(), p.IsPrsAgeChecked,
                           p.PrsAgeBeg, p.PrsAgeEnd, p.IsPrmDtCalcAge, PrmToDate(p.DtCalcAge), p.IsPrmPrsSexChecked,
                           p.PrsSex.Get());
    return report.Execute(obj.SlotArgs().Show);
  };
  table[132] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    // ActiveLpuId() is called inside the runner, so each run takes the institution active at that
    // moment, not the one active when the table was filled.
    TRepVisMdCntDoctWeek report(p.RepFileName.Get(), obj.DtMdObj(), ActiveLpuId(), PrmToDate(p.DtBeg),
                                PrmToDate(p.DtEnd));
    return report.Execute(obj.SlotArgs().Show);
  };
  table[149] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    // Selected by a range of ids, OssidHdIdBeg to OssidHdIdEnd, not by dates; the period in the
    // block is not used. Slot 151 works the same way.
    TRepMdUslSmNot643RCCW report(p.RepFileName.Get(), obj.DtMdObj(), ActiveLpuId(), p.OssidHdIdBeg, p.OssidHdIdEnd);
    return report.Execute(obj.SlotArgs().Show);
  };
  table[150] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    // Differs from slot 149 in its selection: the period is passed here in place of the id range.
    TRepMdUslSmNot643RCCWPay report(p.RepFileName.Get(), obj.DtMdObj(), ActiveLpuId(), PrmToDate(p.DtBeg),
                                    PrmToDate(p.DtEnd));
    return report.Execute(obj.SlotArgs().Show);
  };
  table[151] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    TRepMdUslSmNot72Rgn report(p.RepFileName.Get(), obj.DtMdObj(), ActiveLpuId(), p.OssidHdIdBeg, p.OssidHdIdEnd);
    return report.Execute(obj.SlotArgs().Show);
  };
  // The older report forms: patient lists by case and by first-detected diagnosis, the service and visit count tables.
  table[137] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    TfrmLstPersonR12 form(p.RepFileName.Get());
    // The title carries two markers, which brindleRunForm fills with the dates. The preparation
    // lambda captures p by reference; that holds because it is called before brindleRunForm
    // returns and is not kept.
    return brindleRunForm<TfrmLstPersonR12>(obj, form, QStringLiteral("Список пациентов c законченным случем лечения за период: %s - %s"), obj.SlotArgs().Show, [&](TfrmLstPersonR12& f) {
      return f.PrepareData(PrmToDate(p.DtBeg), PrmToDate(p.DtEnd));
    });
  };
  table[138] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    TfrmLstPersonR14 form(p.RepFileName.Get());
    // With no gGlbVar the code list becomes an empty string and the report still runs; Prepare
    // makes the setting obligatory for slot 49 only.
    const QString dsCh = gGlbVar ? VarToStr(gGlbVar->DschCdFirstSet) : QString();
    return brindleRunForm<TfrmLstPersonR14>(obj, form, QStringLiteral("Список пациентов по дате установления первичного заболевания за период: "), obj.SlotArgs().Show, [&](TfrmLstPersonR14& f) {
      // The diagnosis bounds come before the dates in this call, unlike in the reports above,
      // where the period leads.
      return f.PrepareData(p.DSUnCdBeg.Get(), p.DSUnCdEnd.Get(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd), dsCh);
    });
  };
  table[144] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    TfrmObslR2 form(p.RepFileName.Get());
    // The title has no markers, so the period is appended to it; the trailing space in the text
    // separates the two.
    return brindleRunForm<TfrmObslR2>(obj, form, QStringLiteral("Услуга по направлению и возрасту за период: "), obj.SlotArgs().Show,
                                      [&](TfrmObslR2& f) { return f.PrepareData(PrmToDate(p.DtBeg), PrmToDate(p.DtEnd)); });
  };
  table[99] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    TfrmUslLstR1 form(p.RepFileName.Get());
    return brindleRunForm<TfrmUslLstR1>(obj, form, QStringLiteral("Количество услуг по виду оплаты за период: "), obj.SlotArgs().Show, [&](TfrmUslLstR1& f) {
      // The flags are split around the period: two stand before the dates and IsShowDataActualOnly
      // after them.
      return f.PrepareData(p.IsShowMedSpc, p.IsShowEmergency, PrmToDate(p.DtBeg), PrmToDate(p.DtEnd),
                           p.IsShowDataActualOnly);
    });
  };
  table[133] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    TfrmVisGoalR1 form(p.RepFileName.Get());
    // The show argument is a fixed true here and in slots 134 and 135. A successful preparation is
    // always previewed, even when IsShowPrmDlg is false.
    return brindleRunForm<TfrmVisGoalR1>(obj, form, QStringLiteral("Количество случаев по цели посещения за период: "), true, [&](TfrmVisGoalR1& f) {
      return f.PrepareData(ActiveLpuId(), PrmToDate(p.DtBeg), PrmToDate(p.DtEnd));
    });
  };
  table[134] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    TfrmVisCntSluchR1 form(p.RepFileName.Get());
    // This title and the one of slot 135 contain the markers, so the dates are put inside the text
    // and not appended.
    return brindleRunForm<TfrmVisCntSluchR1>(obj, form, QStringLiteral("Количество посещений по законченному случаю лечения за период: %s - %s"), true, [&](TfrmVisCntSluchR1& f) {
      return f.PrepareData(PrmToDate(p.DtBeg), PrmToDate(p.DtEnd));
    });
  };
  table[135] = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    TfrmVisCntTerrR1 form(p.RepFileName.Get());
    return brindleRunForm<TfrmVisCntTerrR1>(obj, form, QStringLiteral("Количество посещений по территории 72 региона за период: %s - %s"), true, [&](TfrmVisCntTerrR1& f) {
      return f.PrepareData(PrmToDate(p.DtBeg), PrmToDate(p.DtEnd));
    });
  };
  // These add the remaining groups to the same table. They run after the entries above, so a
  // number assigned again by one of them would replace the runner set here.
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
