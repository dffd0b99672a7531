// TZephrinIntfObj: the operations of the stand-alone parameter windows, the
// outpatient coupon and the exchange-file load dialogs.
#include "ZephrinIntfObj.h"

#include "AppProcObj.h"
#include "DMQry.h"
#include "PlugInApp.h"
#include "PrmLoadDBFToFDB.h"
#include "PrmLoadXMLToFDB.h"
#include "RepPrm001.h"
#include "RepPrm010.h"
#include "RepPrm020Tmp.h"
#include "RepPrm021Tmp.h"
#include "RepPrm025.h"
#include "RepPrm102.h"
#include "StrList.h"
#include "ZephrinDlg.h"

#include <QPushButton>

namespace {
// A date of the block; a zero day number is no date.
QDate DateOrNone(TDateTime value) { return value == 0 ? QDate() : PrmToDate(value); }
}  // namespace

// The period and three display flags go into the window and come back only on cMrOk. With any
// other result the block is left as the caller filled it.
std::int32_t TZephrinIntfObj::ShowRepPrm001() {
  return Run([this](TReportPrm& prm) {
    TfrmRepPrm001 wnd(PlugInHostWindow());
    wnd.SetDtBeg(PrmToDate(prm.DtBeg));
    wnd.SetDtEnd(PrmToDate(prm.DtEnd));
    wnd.SetIsShowMedSpc(prm.IsShowMedSpc);
    wnd.SetIsShowEmergency(prm.IsShowEmergency);
    wnd.SetIsShowDataActualOnly(prm.IsShowDataActualOnly);
    wnd.SetCloseAfterExecute(prm.IsCloseAfterExecute);
    const std::int32_t result = Exec(wnd, wnd.btnExecute);
    if (result != cMrOk) return result;
    prm.DtBeg = DateToPrm(wnd.DtBeg);
    prm.DtEnd = DateToPrm(wnd.DtEnd);
    prm.IsShowMedSpc = wnd.IsShowMedSpc;
    prm.IsShowEmergency = wnd.IsShowEmergency;
    prm.IsShowDataActualOnly = wnd.IsShowDataActualOnly;
    prm.IsCloseAfterExecute = wnd.CloseAfterExecute;
    return result;
  });
}

// Diagnosis bounds and sex are text fields of the block, read with Get and stored with Set, while
// the ages and the close flag are plain assignments. Keep that difference when adding a field.
std::int32_t TZephrinIntfObj::ShowRepPrm010() {
  return Run([this](TReportPrm& prm) {
    TfrmRepPrm010 wnd(PlugInHostWindow());
    wnd.SetDtBeg(PrmToDate(prm.DtBeg));
    wnd.SetDtEnd(PrmToDate(prm.DtEnd));
    wnd.SetDSBeg(prm.DSUnCdBeg.Get());
    wnd.SetDSEnd(prm.DSUnCdEnd.Get());
    wnd.SetPrsAgeBeg(prm.PrsAgeBeg);
    wnd.SetPrsAgeEnd(prm.PrsAgeEnd);
    wnd.SetPrsSex(prm.PrsSex.Get());
    wnd.SetCloseAfterExecute(prm.IsCloseAfterExecute);
    // The window works with the data module's IBqryRead1. ShowRepPrm025 and the payment kind list
    // of ShowRepPrm_01 use the same query object, so nothing else may rely on its open state while
    // this window runs.
    wnd.SetQuery(DtMdQry->IBqryRead1());
    const std::int32_t result = Exec(wnd, wnd.btnOk);
    if (result != cMrOk) return result;
    prm.DtBeg = DateToPrm(wnd.DtBeg);
    prm.DtEnd = DateToPrm(wnd.DtEnd);
    prm.DSUnCdBeg.Set(wnd.DSBeg);
    prm.DSUnCdEnd.Set(wnd.DSEnd);
    prm.PrsAgeBeg = wnd.PrsAgeBeg;
    prm.PrsAgeEnd = wnd.PrsAgeEnd;
    prm.PrsSex.Set(wnd.PrsSex);
    prm.IsCloseAfterExecute = wnd.CloseAfterExecute;
    return result;
  });
}

// The period is given as year and month values held in the OssidHdId fields, not as dates, so no
// date conversion takes place here. The payment kind, the department and the age bounds are copied
// in both directions.
std::int32_t TZephrinIntfObj::ShowRepPrm020Tmp() {
  return Run([this](TReportPrm& prm) {
    TfrmRepPrm020Tmp wnd(PlugInHostWindow(), DtMdObj.get());
    wnd.SetYrMnBeg(prm.OssidHdIdBeg);
    wnd.SetYrMnEnd(prm.OssidHdIdEnd);
    wnd.SetTppId(prm.TppId);
    wnd.SetPodrId(prm.PodrId);
    wnd.SetPrsAgeBeg(prm.PrsAgeBeg);
    wnd.SetPrsAgeEnd(prm.PrsAgeEnd);
    wnd.SetCloseAfterExecute(prm.IsCloseAfterExecute);
    const std::int32_t result = Exec(wnd, wnd.btnExecute);
    if (result != cMrOk) return result;
    prm.OssidHdIdBeg = wnd.YrMnBeg;
    prm.OssidHdIdEnd = wnd.YrMnEnd;
    prm.TppId = wnd.TppId;
    prm.PodrId = wnd.PodrId;
    prm.PrsAgeBeg = wnd.PrsAgeBeg;
    prm.PrsAgeEnd = wnd.PrsAgeEnd;
    prm.IsCloseAfterExecute = wnd.CloseAfterExecute;
    return result;
  });
}

// Works with one visit date, held in the field Dt, instead of a period. The close flag is not
// exchanged here, so IsCloseAfterExecute stays as the caller set it.
std::int32_t TZephrinIntfObj::ShowRepPrm021Tmp() {
  return Run([this](TReportPrm& prm) {
    TfrmRepPrm021Tmp wnd(PlugInHostWindow());
    wnd.SetIsUseCurrentDate(prm.IsUseCurrentDate);
    wnd.SetDtVis(PrmToDate(prm.Dt));
    // The doctor's code is a text field that needs Get and Set, while the speciality code beside
    // it is copied directly.
    wnd.SetDoctCd(prm.DoctCd.Get());
    wnd.SetMdSpcCd(prm.MdSpcCd);
    const std::int32_t result = Exec(wnd, wnd.btnOk);
    if (result != cMrOk) return result;
    prm.IsUseCurrentDate = wnd.IsUseCurrentDate;
    prm.Dt = DateToPrm(wnd.DtVis);
    prm.DoctCd.Set(wnd.DoctCd);
    prm.MdSpcCd = wnd.MdSpcCd;
    return result;
  });
}

// Like ShowRepPrm021Tmp, this operation leaves IsCloseAfterExecute alone. The period may be absent
// on the way in, which is why its dates do not go through PrmToDate directly.
std::int32_t TZephrinIntfObj::ShowRepPrm025() {
  return Run([this](TReportPrm& prm) {
    TfrmRepPrm025 wnd(PlugInHostWindow());
    wnd.SetQuery(DtMdQry->IBqryRead1());
    // A stored 0 becomes a null QDate, so the window starts without a date. Passed on as a day
    // number, 0 would stand for 30 December 1899 in the TDateTime convention.
    wnd.SetDtBeg(DateOrNone(prm.DtBeg));
    wnd.SetDtEnd(DateOrNone(prm.DtEnd));
    wnd.SetJobId(prm.JobId);
    wnd.SetDSBeg(prm.DSUnCdBeg.Get());
    wnd.SetDSEnd(prm.DSUnCdEnd.Get());
    wnd.SetIsOnlyBranch(prm.IsOnlyBranch);
    const std::int32_t result = Exec(wnd, wnd.btnOk);
    if (result != cMrOk) return result;
    prm.DtBeg = DateToPrm(wnd.DtBeg);
    prm.DtEnd = DateToPrm(wnd.DtEnd);
    prm.JobId = wnd.JobId;
    prm.DSUnCdBeg.Set(wnd.DSBeg);
    prm.DSUnCdEnd.Set(wnd.DSEnd);
    prm.IsOnlyBranch = wnd.IsOnlyBranch;
    return result;
  });
}

// The window is a general one for choosing from a list: the caption, the items, the chosen ids and
// the length limit are all supplied from here to make it a choice of insurance companies.
std::int32_t TZephrinIntfObj::ShowRepPrm102() {
  return Run([this](TReportPrm& prm) {
    // The window is handed the address of this list, so the list is declared first and is
    // destroyed after the window.
    TStringList items(true);
    // Without the list there is nothing to choose from, so a failed fill ends with cMrCancel
    // before any window is created.
    if (!AppProcObj->FillInsCmpLst(false, items)) return cMrCancel;
    TfrmRepPrm102 wnd(PlugInHostWindow());
    wnd.SetYrMnBeg(prm.OssidHdIdBeg);
    wnd.SetYrMnEnd(prm.OssidHdIdEnd);
    wnd.SetCloseAfterExecute(prm.IsCloseAfterExecute);
    wnd.SetValueName(QStringLiteral("Страховая компания"));
    wnd.SetItems(&items);
    wnd.SetIdSet(prm.InsCmpIdSet.Get());
    // The limit is the capacity of the very field that receives the result below.
    wnd.SetIdSetMaxLen(prm.InsCmpIdSet.Capacity);
    const std::int32_t result = Exec(wnd, wnd.btnExecute);
    if (result != cMrOk) return result;
    // The chosen ids are read from the window's Lst member, not from the window itself. A refused
    // set leaves the year and month bounds and the close flag of the block unchanged.
    if (!SetWholeOrTell(prm.InsCmpIdSet, wnd.Lst.IdSet, QStringLiteral("Страховые компании"))) return cMrCancel;
    prm.OssidHdIdBeg = wnd.YrMnBeg;
    prm.OssidHdIdEnd = wnd.YrMnEnd;
    prm.IsCloseAfterExecute = wnd.CloseAfterExecute;
    return result;
  });
}

// Passes the DBF file name, six option flags and a set of service codes through the dialog. The
// method itself starts no load; the caller finds the choices in the block after cMrOk.
std::int32_t TZephrinIntfObj::ShowPrmLoadDBFToFDB() {
  return Run([this](TReportPrm& prm) {
    TfrmPrmLoadDBFToFDB dlg(PlugInHostWindow());
    dlg.SetDBFFileName(prm.DBFFileName.Get());
    dlg.SetIsUpdateFDBEnabled(prm.IsUpdateFDBEnabled);
    dlg.SetIsPrsDataOnly(prm.IsPrsDataOnly);
    dlg.SetIsUseBlockZ(prm.IsUseBlockZ);
    dlg.SetIsCheckDocPattern(prm.IsCheckDocPattern);
    dlg.SetIsFormatDBFMIAC(prm.IsFormatDBFMIAC);
    dlg.SetIsBlockUAsVisUslOperAdd(prm.IsBlockUAsVisUslOperAdd);
    dlg.SetUslCdUETSet(prm.UslCdUETSet.Get());
    const std::int32_t result = Exec(dlg);
    if (result != cMrOk) return result;
    prm.DBFFileName.Set(dlg.DBFFileName);
    prm.IsUpdateFDBEnabled = dlg.IsUpdateFDBEnabled;
    prm.IsPrsDataOnly = dlg.IsPrsDataOnly;
    prm.IsUseBlockZ = dlg.IsUseBlockZ;
    prm.IsCheckDocPattern = dlg.IsCheckDocPattern;
    prm.IsFormatDBFMIAC = dlg.IsFormatDBFMIAC;
    prm.IsBlockUAsVisUslOperAdd = dlg.IsBlockUAsVisUslOperAdd;
    if (!SetWholeOrTell(prm.UslCdUETSet, dlg.UslCdUETSet, QStringLiteral("Список кодов услуг УЕТ"))) return cMrCancel;
    return result;
  });
}

// The single value exchanged is the XML file name. Any result but cMrOk leaves the earlier name in
// the block.
std::int32_t TZephrinIntfObj::ShowPrmLoadXMLToFDB() {
  return Run([this](TReportPrm& prm) {
    TfrmPrmLoadXMLToFDB dlg(PlugInHostWindow());
    dlg.SetXMLFileNameL(prm.XMLFileNameL.Get());
    const std::int32_t result = Exec(dlg);
    if (result != cMrOk) return result;
    prm.XMLFileNameL.Set(dlg.XMLFileNameL);
    return result;
  });
}
