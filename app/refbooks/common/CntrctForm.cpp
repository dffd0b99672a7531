/*
 * Opens the contracts window for a customer and runs the parameter dialog that filters its list.
 * Personal settings in gPrivVar are copied into gReportPrm before the dialog and back after OK;
 * SetCntrctFltrFromPrm then hands the gReportPrm values to the window. OpenCntrctForm reaches the
 * window only through the form registry and the ICntrctForm interface.
 */
#include "CntrctForm.h"

#include "AppDef.h"
#include "DMObj.h"
#include "DllProc.h"
#include "IBDatabase.h"
#include "PlugInPrm.h"
#include "RepPrm.h"
#include "UnGlbVar.h"
#include "ZephrinProc.h"
#include "FormBase.h"
#include "FormRegistry.h"

// Texts are reduced to plain integers: " 7", "x" and "012" give "7,12".
QString UslTpIdText(const QStringList& ids) {
  QStringList out;
  for (const QString& s : ids) {
    bool ok = false;
    const int id = s.trimmed().toInt(&ok);
    if (ok) out << QString::number(id);
  }
  return out.join(QLatin1Char(','));
}

bool CntrctFormAvailable() { return FindFormClass(QLatin1String(cCntrctFormClass)) != nullptr; }

bool OpenCntrctForm(TFormBase* owner, QPointer<TFormBase>& kept, const QString& caption, TPerson* person,
                    const TCntrctCustomer& customer) {
  const TFormFacade::TFormClass* cls = FindFormClass(QLatin1String(cCntrctFormClass));
  if (!cls) return false;
  // A window still alive is reused and gets all settings anew; owner must not be null, as it is
  // used below without a check.
  if (!kept) kept = cls->Make(owner);
  auto* form = dynamic_cast<ICntrctForm*>(kept.data());
  if (!form) return false;
  kept->setWindowTitle(caption);
  QWidget* main = owner->parentWidget() ? owner->parentWidget()->window() : owner->window();
  form->SetPerson(person);
  form->SetMainFormHeight(main->height());
  form->SetCustDescr(customer.Descr);
  form->SetUslTpIdLst(UslTpIdText(gPrivVar ? gPrivVar->UslTpIdLst : QStringList()));
  form->SetCntrctTp(customer.Kind);
  // Kinds other than 2 and 4 take the id as a job id.
  if (customer.Kind == 2)
    form->SetInsCmpId(customer.Id);
  else if (customer.Kind == 4)
    form->SetLpuId(customer.Id);
  else
    form->SetJobId(customer.Id);
  form->SetJournalMode(false);
  form->LoadFilterFromPrivVar();
  // Showing a visible widget again raises no show event, so the handler is called directly. Either
  // way it runs after the settings above are in place.
  if (kept->isVisible())
    form->FormShow();
  else
    kept->show();
  return true;
}

bool RunCntrctPrmDlg(TDtMdObj* dtMdObj) {
  // Done before the library is loaded, so a refusal here needs no cleanup.
  if (gPrivVar && !SetWholeOrTell(gReportPrm.DoctIdSet, gPrivVar->CntrctDoctIdSet, QStringLiteral("Врачи"))) return false;
  void* handle = nullptr;
  // Unloads only what was loaded, and only when the global setting asks for it.
  const auto freeLib = [&handle] {
    if (handle && gGlbVar && gGlbVar->UnloadDll) DllFree(handle);
  };
  bool ok = false;
  try {
    // The interface lives inside the try block so that it is released before freeLib runs, on
    // success and on an exception alike; releasing it after the unload would call into code no
    // longer mapped.
    TIntfPtr<IntfZephrin> intf;
    ZephrinIntfCreate(handle, intf);
    if (intf) {
      intf->SetHelpContext(0);
      intf->SetDBHandle(dtMdObj && dtMdObj->Database() ? dtMdObj->Database()->Handle() : nullptr);
      gReportPrm.IsPrmDtChecked = true;
      if (gPrivVar) {
        gReportPrm.DtBeg = DateToPrm(gPrivVar->CntrctDtBeg);
        gReportPrm.DtEnd = DateToPrm(gPrivVar->CntrctDtEnd);
        gReportPrm.IsPrmCntrctDurationChecked = gPrivVar->IsPrmCntrctDuration;
        gReportPrm.CntrctDurationId = gPrivVar->CntrctDurationId;
        gReportPrm.IsPrmDoctChecked = gPrivVar->IsPrmCntrctDoctFiltered;
      }
      ok = ZephrinShowCustomDlg(intf.Get(), 0, {9, 10, 3}, false) == 1;
    }
  } catch (...) {
    freeLib();
    throw;
  }
  freeLib();
  // Cancelling leaves the personal settings untouched, though gReportPrm was already filled above.
  if (ok && gPrivVar) {
    gPrivVar->CntrctDtBeg = PrmToDate(gReportPrm.DtBeg);
    gPrivVar->CntrctDtEnd = PrmToDate(gReportPrm.DtEnd);
    gPrivVar->IsPrmCntrctDuration = gReportPrm.IsPrmCntrctDurationChecked;
    gPrivVar->CntrctDurationId = gReportPrm.CntrctDurationId;
    gPrivVar->IsPrmCntrctDoctFiltered = gReportPrm.IsPrmDoctChecked;
    gPrivVar->CntrctDoctIdSet = gReportPrm.DoctIdSet.Get();
  }
  return ok;
}

// Reads the shared gReportPrm, so it belongs after a RunCntrctPrmDlg that returned true.
void SetCntrctFltrFromPrm(ICntrctForm& form) {
  form.SetPeriodFltr(gReportPrm.IsPrmDtChecked, PrmToDate(gReportPrm.DtBeg), PrmToDate(gReportPrm.DtEnd));
  form.SetCntrctDurationFltr(gReportPrm.IsPrmCntrctDurationChecked, gReportPrm.CntrctDurationId);
  form.SetDoctFltr(gReportPrm.IsPrmDoctChecked, gReportPrm.DoctIdSet.Get());
}
