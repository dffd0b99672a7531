// TZephrinIntfObj: the operations of the report-specific dialogs (modes,
// districts, referrals, form 039, registry accounts), the request dialog
// and the payer of a payment certificate.
#include "ZephrinIntfObj.h"

#include "AppProcList.h"
#include "DMQry.h"
#include "Param3.h"
#include "PlugInApp.h"
#include "PrmSelPrsParCertifPay.h"
#include "RepPrm114.h"
#include "RepPrm501.h"
#include "RepPrmF039.h"
#include "RepPrmVisMedDir.h"
#include "RepPrm_01.h"
#include "StrList.h"
#include "ZephrinDlg.h"

#include <QPushButton>

// The window starts from the parameter block and the block is written back only when the dialog
// ends with cMrOk. With any other result the code returns at once and the block keeps its old
// values. A field added to the dialog therefore needs two lines, a setter before Exec and an
// assignment after the result test.
std::int32_t TZephrinIntfObj::ShowParam3() {
  return Run([this](TReportPrm& prm) {
    TfrmParam3 wnd(PlugInHostWindow());
    wnd.SetDtBeg(PrmToDate(prm.DtBeg));
    wnd.SetDtEnd(PrmToDate(prm.DtEnd));
    wnd.SetRepModeId(prm.RepMode);
    wnd.SetIsViewChangeStat(prm.IsViewChangeStat);
    wnd.SetCloseAfterExecute(prm.IsCloseAfterExecute);
    const std::int32_t result = Exec(wnd, wnd.btnOk, 0);  // this one gets no help context
    if (result != cMrOk) return result;
    prm.DtBeg = DateToPrm(wnd.DtBeg);
    prm.DtEnd = DateToPrm(wnd.DtEnd);
    prm.RepMode = wnd.RepModeId;
    prm.IsViewChangeStat = wnd.IsViewChangeStat;
    prm.IsCloseAfterExecute = wnd.CloseAfterExecute;
    return result;
  });
}

// Same exchange for a set of referral ids, with btnExecute as the accepting button instead of
// btnOk.
std::int32_t TZephrinIntfObj::ShowRepPrmVisMedDir() {
  return Run([this](TReportPrm& prm) {
    TfrmRepPrmVisMedDir wnd(PlugInHostWindow());
    wnd.SetMedDirIdSet(prm.MedDirIdSet.Get());
    wnd.SetCloseAfterExecute(prm.IsCloseAfterExecute);
    const std::int32_t result = Exec(wnd, wnd.btnExecute);
    if (result != cMrOk) return result;
    // When SetWholeOrTell returns false the operation answers cMrCancel although the dialog itself
    // was accepted. The test stands before the close flag is copied, so that flag then keeps its
    // earlier value.
    if (!SetWholeOrTell(prm.MedDirIdSet, wnd.MedDirIdSet, QStringLiteral("Направления"))) return cMrCancel;
    prm.IsCloseAfterExecute = wnd.CloseAfterExecute;
    return result;
  });
}

// Each optional filter travels as a pair, a checked flag and its values. The values are copied in
// both directions whatever the flag says, so an unticked filter keeps its set or range for the
// next time the dialog opens.
std::int32_t TZephrinIntfObj::ShowRepPrm114() {
  return Run([this](TReportPrm& prm) {
    // The dialog gets a plain pointer to the data module, and DtMdObj keeps the ownership.
    TfrmRepPrm114 dlg(PlugInHostWindow(), DtMdObj.get());
    dlg.setWindowTitle(QStringLiteral("Параметры запроса"));
    dlg.SetHelpFile(PrmText);
    dlg.SetCloseAfterExecute(prm.IsCloseAfterExecute);
    dlg.SetSelTp(prm.IndexSelTpPrsLstPriz);
    dlg.SetIsUslGrpChecked(prm.IsPrmUslGrpChecked);
    dlg.SetUslGrpIdSet(prm.UslGrpIdSet.Get());
    dlg.SetIsDoctChecked(prm.IsPrmDoctChecked);
    dlg.SetDoctIdSet(prm.DoctIdSet.Get());
    dlg.SetIsPrsAgeChecked(prm.IsPrsAgeChecked);
    dlg.SetDtCalcAge(PrmToDate(prm.DtCalcAge));
    dlg.SetPrsAgeBeg(prm.PrsAgeBeg);
    dlg.SetPrsAgeEnd(prm.PrsAgeEnd);
    dlg.SetIsDSChecked(prm.IsPrmDSBegDSEndChecked);
    dlg.SetDSBeg(prm.DSUnCdBeg.Get());
    dlg.SetDSEnd(prm.DSUnCdEnd.Get());
    dlg.SetIsYearBithChecked(prm.IsPrmYearBith);
    dlg.SetYearBithBeg(prm.YearBithBeg);
    dlg.SetYearBithEnd(prm.YearBithEnd);
    dlg.SetDtBeg(PrmToDate(prm.DtBeg));
    dlg.SetDtEnd(PrmToDate(prm.DtEnd));
    const std::int32_t result = Exec(dlg);
    if (result != cMrOk) return result;
    // The two sets are tried in this order and the second is not attempted once the first has
    // failed. The flags, ranges and dates below are copied only after both have been accepted.
    if (!SetWholeOrTell(prm.UslGrpIdSet, dlg.UslGrpIdSet, QStringLiteral("Группы услуг")) ||
        !SetWholeOrTell(prm.DoctIdSet, dlg.DoctIdSet, QStringLiteral("Врачи")))
      return cMrCancel;
    prm.IndexSelTpPrsLstPriz = dlg.SelTp;
    prm.IsPrmUslGrpChecked = dlg.IsUslGrpChecked;
    prm.IsPrmDoctChecked = dlg.IsDoctChecked;
    prm.IsPrsAgeChecked = dlg.IsPrsAgeChecked;
    prm.DtCalcAge = DateToPrm(dlg.DtCalcAge);
    prm.PrsAgeBeg = dlg.PrsAgeBeg;
    prm.PrsAgeEnd = dlg.PrsAgeEnd;
    prm.IsPrmDSBegDSEndChecked = dlg.IsDSChecked;
    prm.DSUnCdBeg.Set(dlg.DSBeg);
    prm.DSUnCdEnd.Set(dlg.DSEnd);
    prm.IsPrmYearBith = dlg.IsYearBithChecked;
    prm.YearBithBeg = dlg.YearBithBeg;
    prm.YearBithEnd = dlg.YearBithEnd;
    prm.DtBeg = DateToPrm(dlg.DtBeg);
    prm.DtEnd = DateToPrm(dlg.DtEnd);
    prm.IsCloseAfterExecute = dlg.CloseAfterExecute;
    return result;
  });
}

// Takes the period, the district codes, the doctor and the specialities through one window. Both
// sets are variable in length, so they are the values that can turn an accepted dialog into
// cMrCancel.
std::int32_t TZephrinIntfObj::ShowRepPrm501() {
  return Run([this](TReportPrm& prm) {
    TfrmRepPrm501 wnd(PlugInHostWindow(), DtMdObj.get());
    wnd.SetDtBeg(PrmToDate(prm.DtBeg));
    wnd.SetDtEnd(PrmToDate(prm.DtEnd));
    wnd.SetUchCdSet(prm.UchCdSet.Get());
    wnd.SetIsUchUnion(prm.IsUchUnion);
    wnd.SetDoctId(prm.DoctId);
    // The reports filter by the chosen MDSPC_ID list: the speciality ids go in and out.
    wnd.SetMdSpcIdSet(prm.MdSpcIdSet.Get());
    // The limits are read from the block's own fields, so they follow when the capacity of a field
    // changes. The order is districts first, specialities second.
    wnd.SetMaxLens(prm.UchCdSet.Capacity, prm.MdSpcIdSet.Capacity);
    wnd.SetCloseAfterExecute(prm.IsCloseAfterExecute);
    const std::int32_t result = Exec(wnd, wnd.btnOk);
    if (result != cMrOk) return result;
    if (!SetWholeOrTell(prm.UchCdSet, wnd.UchCdSet, QStringLiteral("Участок")) ||
        !SetWholeOrTell(prm.MdSpcIdSet, wnd.MdSpcIdSet, QStringLiteral("Специальности")))
      return cMrCancel;
    prm.DtBeg = DateToPrm(wnd.DtBeg);
    prm.DtEnd = DateToPrm(wnd.DtEnd);
    prm.IsUchUnion = wnd.IsUchUnion;
    prm.DoctId = wnd.DoctId;
    prm.IsCloseAfterExecute = wnd.CloseAfterExecute;
    return result;
  });
}

// All values here are dates, single ids and flags, so after cMrOk nothing is left that could
// refuse the write back.
std::int32_t TZephrinIntfObj::ShowRepPrmF039() {
  return Run([this](TReportPrm& prm) {
    TfrmRepPrmF039 wnd(PlugInHostWindow(), DtMdObj.get());
    wnd.SetDtBeg(PrmToDate(prm.DtBeg));
    wnd.SetDtEnd(PrmToDate(prm.DtEnd));
    wnd.SetDoctId(prm.DoctId);
    wnd.SetMdSpcId(prm.MdSpcId);
    // The form variant has different names on the two sides: RepF039Variant in the block is
    // FormRepTpId in the window.
    wnd.SetFormRepTpId(prm.RepF039Variant);
    // This flag is fixed here and is not taken from the block, so the caller has no way to change
    // it.
    wnd.SetIsNo31DayLimit(false);
    wnd.SetCloseAfterExecute(prm.IsCloseAfterExecute);
    const std::int32_t result = Exec(wnd, wnd.btnOk);
    if (result != cMrOk) return result;
    prm.DtBeg = DateToPrm(wnd.DtBeg);
    prm.DtEnd = DateToPrm(wnd.DtEnd);
    prm.DoctId = wnd.DoctId;
    prm.MdSpcId = wnd.MdSpcId;
    prm.RepF039Variant = wnd.FormRepTpId;
    prm.IsCloseAfterExecute = wnd.CloseAfterExecute;
    return result;
  });
}

// The list of payment kinds is loaded before the dialog exists. If loading fails the user sees no
// dialog and the caller gets cMrCancel, the same answer as for a refused set.
std::int32_t TZephrinIntfObj::ShowRepPrm_01() {
  return Run([this](TReportPrm& prm) {
    // Declared before the dialog on purpose: the dialog receives a pointer to this list, and
    // locals are destroyed in reverse order, so the list outlives it.
    TStringList tpp(true);
    if (!FillTypePayLst(tpp, DtMdQry->IBqryRead1(), false)) return cMrCancel;
    TfrmRepPrm_01 dlg(PlugInHostWindow());
    dlg.SetDtMdObj(DtMdObj.get());
    dlg.SetCloseAfterExecute(prm.IsCloseAfterExecute);
    // The year and month bounds of the dialog are kept in the OssidHdId fields of the block, in
    // both directions.
    dlg.SetYrMnBeg(prm.OssidHdIdBeg);
    dlg.SetYrMnEnd(prm.OssidHdIdEnd);
    dlg.SetTppLst(&tpp);
    dlg.SetOssidAccTpIdSet(prm.OssidAccTpIdSet.Get());
    const std::int32_t result = Exec(dlg);
    if (result != cMrOk) return result;
    if (!SetWholeOrTell(prm.OssidAccTpIdSet, dlg.OssidAccTpIdSet, QStringLiteral("Виды счетов"))) return cMrCancel;
    prm.OssidHdIdBeg = dlg.YrMnBeg;
    prm.OssidHdIdEnd = dlg.YrMnEnd;
    prm.TppId = dlg.TppId;
    prm.IsCloseAfterExecute = dlg.CloseAfterExecute;
    return result;
  });
}

// The person goes in as PrsCd, but the choice comes back in another field: PrsIdPar is stored as
// PrsRepresId, together with the card text. PrsCd and LPUId are input only and are left unchanged.
std::int32_t TZephrinIntfObj::ShowPrmSelPrsParCertifPay() {
  return Run([this](TReportPrm& prm) {
    TfrmPrmSelPrsParCertifPay wnd(PlugInHostWindow(), DtMdObj.get());
    wnd.SetPrsId(prm.PrsCd);
    wnd.SetLpuId(prm.LPUId);
    wnd.SetDtBeg(PrmToDate(prm.DtBeg));
    wnd.SetDtEnd(PrmToDate(prm.DtEnd));
    wnd.SetDt(PrmToDate(prm.Dt));
    wnd.SetHelpTopic(PrmText);
    wnd.SetCloseAfterExecute(prm.IsCloseAfterExecute);
    const std::int32_t result = Exec(wnd, wnd.btnOk);
    if (result != cMrOk) return result;
    prm.DtBeg = DateToPrm(wnd.DtBeg);
    prm.DtEnd = DateToPrm(wnd.DtEnd);
    prm.Dt = DateToPrm(wnd.Dt);
    prm.PrsRepresId = wnd.PrsIdPar;
    prm.PrsCrdNmb.Set(wnd.PrsCrdText);
    prm.IsCloseAfterExecute = wnd.CloseAfterExecute;
    return result;
  });
}
