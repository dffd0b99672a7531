/*
 * Runs the report-parameter dialogs over two parameter blocks that it points to but does not own.
 * An entry method passes its body to Run, which checks the prerequisites and turns exceptions into
 * a result. The body fills the lists it needs, copies the block into a dialog, runs it through
 * Exec and copies the values back only after cMrOk. Dialogs of the same shape share the helpers
 * ShowRadioDlg, ShowCheckDlg, ShowCheck2Dlg, ShowCheck3Dlg and ShowCheckLst. The constructor
 * builds the data modules, and SetDBHandle then attaches the host's database to them.
 */
#include "ZephrinIntfObj.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "AppScale.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "PlugInApp.h"
#include "RepPrm0002.h"
#include "RepPrm01.h"
#include "RepPrm02.h"
#include "RepPrm022.h"
#include "RepPrm03.h"
#include "RepPrm0300.h"
#include "RepPrm031.h"
#include "RepPrm040.h"
#include "RepPrm111.h"
#include "RepPrm113.h"
#include "StrList.h"
#include "UframeDtBegDtEnd.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "ZephrinDlg.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>

namespace {
// The items of a list dialog, with their objects freed when it goes.
struct TItems {
  // Declare it before the dialog that uses it: the dialog is given a pointer to this list, and
  // locals are destroyed in reverse order.
  TStringList L;
  ~TItems() { StringsFreeObjects(L); }
};

const QString cPodr = QStringLiteral("Подразделение");
const QString cUch = QStringLiteral("Участок");

// "Вид расчета за период: 2024.03" for the header 202403.
QString OssidHdName(std::int32_t ossidHdId) {
  // 202403 / 100 gives 2024 and 202403 % 100 gives 3, which the padding turns into "03".
  return QStringLiteral("Вид расчета за период: %1.%2")
      .arg(ossidHdId / 100, 4, 10, QLatin1Char('0'))
      .arg(ossidHdId % 100, 2, 10, QLatin1Char('0'));
}
}  // namespace

TZephrinIntfObj::TZephrinIntfObj(TReportPrm* reportPrm, TReestrPrm* reestrPrm)
    : ReportPrm(reportPrm), ReestrPrm(reestrPrm) {
  // The order follows the dependencies, as each module is handed a pointer to one built earlier.
  // An exception is reported and does not leave the constructor, so the object can exist with its
  // later members still null. SetDBHandle and Run test for that.
  try {
    Database = std::make_unique<TIBDatabase>();
    DtMdObj = std::make_unique<TDtMdObj>(nullptr, Database.get());
    DtMdQry = std::make_unique<TDtMdQry>(nullptr, DtMdObj.get());
    GlbVarGet(DtMdObj.get());
    DtMdLookup = std::make_unique<TDtMdLookup>(nullptr, DtMdObj.get());
    DtMdValidate = std::make_unique<TDtMdValidate>(nullptr, DtMdObj.get());
    // Built last of the modules, so a non-null AppProcObj means that all the others were built
    // too.
    AppProcObj = std::make_unique<TAppProcObj>(DtMdObj.get());
    if (ReportPrm) {
      // The scale is global and is taken from the block once, here; without a block the globals
      // are left as they are.
      gScaleNum = ReportPrm->ScaleNum;
      gScaleDen = ReportPrm->ScaleDen;
    }
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

TZephrinIntfObj::~TZephrinIntfObj() {
  // Teardown is the reverse of construction and is spelled out because GlbVarFree has to run
  // between two of the modules. A module must go before the one it points to, and the database
  // goes last.
  try {
    AppProcObj.reset();
    DtMdValidate.reset();
    DtMdLookup.reset();
    GlbVarFree();
    DtMdQry.reset();
    // Close rolls back what is still active and lets go of the shared handle.
    if (Database && Database->Connected()) Database->Close();
    DtMdObj.reset();
    Database.reset();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
  // Stands after the try block, so the host is released even when closing the database raised an
  // error.
  PlugInReleaseHost(true);
}

void TZephrinIntfObj::SetDBHandle(TDBHandle handle) {
  try {
    // Null only when the constructor failed at its very first step.
    if (!Database) throw Exception(QStringLiteral("Библиотека параметров отчетов не создана"));
    // A null handle does not overwrite the remembered one, but it is still passed on to the attach
    // call below.
    if (handle) DBHandle = handle;
    PlugInAttachHostDb(*Database, handle, *gGlbVar,
                       ReportPrm ? std::optional<int>(ReportPrm->LPUId) : std::nullopt);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

// The text is decoded into a string of its own, so the caller may release its buffer afterwards.
// Null is stored as an empty text.
void TZephrinIntfObj::SetPrmText(const char* text) { PrmText = QString::fromUtf8(text ? text : ""); }

// ---- the dialog pattern ---------------------------------------------------

std::int32_t TZephrinIntfObj::Run(const std::function<std::int32_t(TReportPrm&)>& body, std::int32_t failResult) {
  // Exceptions derived from std::exception end here: the handler reports them and the caller gets
  // failResult. The body can therefore raise freely, and it receives the block as a reference that
  // is known not to be null.
  try {
    if (!ReportPrm) throw Exception(QStringLiteral("Не задан блок параметров отчета"));
    // This also covers the data modules that the bodies use without a test, since AppProcObj is
    // built after them.
    if (!AppProcObj) throw Exception(QStringLiteral("Библиотека параметров отчетов не создана"));
    return body(*ReportPrm);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return failResult;
  }
}

// Reads ReportPrm without a test, so it may be called only from a body started by Run. When
// IsShowPrmDlg is false, the dialog still opens its modal loop and confirms itself.
std::int32_t TZephrinIntfObj::Exec(TfrmRepPrmBase& dlg) {
  return ExecPrmDlg(dlg, HelpContext, ReportPrm->IsShowPrmDlg);
}

// For a window that has its own OK button; the help context is the one stored in this object.
std::int32_t TZephrinIntfObj::Exec(TFormBase& wnd, QPushButton* ok) { return Exec(wnd, ok, HelpContext); }

// The same run with a help context chosen by the caller.
std::int32_t TZephrinIntfObj::Exec(TFormBase& wnd, QPushButton* ok, std::int32_t helpContext) {
  return ExecPrmWnd(wnd, ok, helpContext, ReportPrm->IsShowPrmDlg);
}

// With passShowClose false the block's IsShowCloseAfterExecute is ignored and the dialog keeps its
// own setting.
void TZephrinIntfObj::PeriodIn(TfrmRepPrm0& dlg, const TReportPrm& prm, bool passShowClose) const {
  dlg.SetDtBeg(PrmToDate(prm.DtBeg));
  dlg.SetDtEnd(PrmToDate(prm.DtEnd));
  dlg.SetCloseAfterExecute(prm.IsCloseAfterExecute);
  if (passShowClose) dlg.SetShowCloseAfterExecute(prm.IsShowCloseAfterExecute);
}

// The way back from PeriodIn. Callers use it only after cMrOk, so a cancelled dialog leaves the
// period as it was. IsShowCloseAfterExecute is input only and is not copied back.
void TZephrinIntfObj::PeriodOut(const TfrmRepPrm0& dlg, TReportPrm& prm) {
  prm.DtBeg = DateToPrm(dlg.DtBeg);
  prm.DtEnd = DateToPrm(dlg.DtEnd);
  prm.IsCloseAfterExecute = dlg.CloseAfterExecute;
}

// The registry block may be missing, as most dialogs do not need it. Bodies that do need it call
// this first, so a missing block is reported by Run before a list is read or a window is created.
TReestrPrm& TZephrinIntfObj::Reestr() const {
  if (!ReestrPrm) throw Exception(QStringLiteral("Не задан блок параметров реестра"));
  return *ReestrPrm;
}

// The globals' LpuId is passed on as a value, but -1 or missing globals become Null: 7 is passed
// as 7, -1 as Null.
bool TZephrinIntfObj::FillPodr(bool withEmpty, TStringList& items) {
  const int lpuId = gGlbVar ? gGlbVar->LpuId : -1;
  return AppProcObj->FillPodrLst(lpuId == -1 ? VarNull() : QVariant(lpuId), withEmpty, items);
}

// ---- period dialogs -------------------------------------------------------

std::int32_t TZephrinIntfObj::ShowRepPrm0() {
  // The plain form of the pattern that the other dialogs extend: period in, run, period out on OK.
  return Run([this](TReportPrm& prm) {
    TfrmRepPrm0 dlg(PlugInHostWindow());
    PeriodIn(dlg, prm, true);
    const std::int32_t result = Exec(dlg);
    if (result == cMrOk) PeriodOut(dlg, prm);
    return result;
  });
}

std::int32_t TZephrinIntfObj::ShowRepPrm01() {
  return Run([this](TReportPrm& prm) {
    TfrmRepPrm01 dlg(PlugInHostWindow());
    PeriodIn(dlg, prm, true);
    dlg.SetIsDateFilter(prm.IsDateFilter);
    const std::int32_t result = Exec(dlg);
    // On cancel the method leaves here, before the first write to the block.
    if (result != cMrOk) return result;
    PeriodOut(dlg, prm);
    prm.IsDateFilter = dlg.IsDateFilter;
    return result;
  });
}

std::int32_t TZephrinIntfObj::ShowRepPrm02() {
  return Run(
      [this](TReportPrm& prm) {
        TItems items;
        // A list that could not be filled gives 0, the same as failResult below. The caller can
        // tell it from a cancel, which is cMrCancel (2).
        if (!FillPodr(true, items.L)) return 0;
        TfrmRepPrm02 dlg(PlugInHostWindow());
        PeriodIn(dlg, prm, false);
        dlg.SetValueName(cPodr);
        // The dialog gets the address of the list, so items has to outlive it.
        dlg.SetItems(&items.L);
        dlg.SetSelectedId(prm.PodrId);
        const std::int32_t result = Exec(dlg);
        if (result != cMrOk) return result;
        PeriodOut(dlg, prm);
        prm.PodrId = dlg.SelectedId;
        return result;
      },
      0);
}

std::int32_t TZephrinIntfObj::ShowRepPrm040() {
  return Run([this](TReportPrm& prm) {
    TfrmRepPrm040 dlg(PlugInHostWindow());
    PeriodIn(dlg, prm, true);
    // The dialog only borrows the connection; this object keeps ownership.
    dlg.SetDatabase(Database.get());
    dlg.SetDSBeg(prm.DSUnCdBeg.Get());
    dlg.SetDSEnd(prm.DSUnCdEnd.Get());
    dlg.SetAgeBeg(prm.PrsAgeBeg);
    dlg.SetAgeEnd(prm.PrsAgeEnd);
    const std::int32_t result = Exec(dlg);
    if (result != cMrOk) return result;
    PeriodOut(dlg, prm);
    prm.DSUnCdBeg.Set(dlg.DSBeg);
    prm.DSUnCdEnd.Set(dlg.DSEnd);
    prm.PrsAgeBeg = dlg.AgeBeg;
    prm.PrsAgeEnd = dlg.AgeEnd;
    return result;
  });
}

// Serves two entry methods. With withSelTp false the selection group is disabled and HspLstSelTpId
// is neither read from the block nor written to it, so the value of the other variant survives.
std::int32_t TZephrinIntfObj::ShowRepPrm0002Kind(bool withSelTp) {
  return Run([this, withSelTp](TReportPrm& prm) {
    TfrmRepPrm0002 dlg(PlugInHostWindow(), DtMdObj.get());
    PeriodIn(dlg, prm, false);
    dlg.SetDoctId(prm.DoctId);
    dlg.SetPodrId(prm.PodrId);
    if (withSelTp) dlg.SetHspLstSelTpId(prm.HspLstSelTpId);
    dlg.rdGrpHspLstSelTp->setEnabled(withSelTp);
    const std::int32_t result = Exec(dlg);
    if (result != cMrOk) return result;
    PeriodOut(dlg, prm);
    prm.DoctId = dlg.DoctId;
    prm.PodrId = dlg.PodrId;
    if (withSelTp) prm.HspLstSelTpId = dlg.HspLstSelTpId;
    return result;
  });
}

std::int32_t TZephrinIntfObj::ShowRepPrm0002() { return ShowRepPrm0002Kind(true); }
std::int32_t TZephrinIntfObj::ShowRepPrm0002Ext() { return ShowRepPrm0002Kind(false); }

std::int32_t TZephrinIntfObj::ShowRepPrm022() {
  return Run([this](TReportPrm& prm) {
    TfrmRepPrm022 dlg(PlugInHostWindow());
    dlg.setWindowTitle(QStringLiteral("Мониторинг"));
    PeriodIn(dlg, prm, false);
    dlg.SetUslIdSet(prm.UslIdSet.Get());
    // The query belongs to DtMdQry and is lent to the dialog for the time of the run.
    dlg.SetQuery(DtMdQry->IBqryRead1());
    const std::int32_t result = Exec(dlg);
    if (result != cMrOk) return result;
    // Stored before the period on purpose of order: a list that does not fit its field ends as a
    // cancel with the period still untouched.
    if (!SetWholeOrTell(prm.UslIdSet, dlg.UslIdSet, QStringLiteral("Услуги"))) return cMrCancel;
    PeriodOut(dlg, prm);
    return result;
  });
}

std::int32_t TZephrinIntfObj::ShowRepPrm03() {
  return Run([this](TReportPrm& prm) {
    TItems items;
    if (!AppProcObj->FillInsCmpRgnLst(false, items.L)) return cMrCancel;
    TfrmRepPrm03 dlg(PlugInHostWindow());
    // A period dialog is used for a single date: the begin controls are hidden, and the date
    // travels in the end edit.
    dlg.frameDtBegDtEnd->lblDtBeg->hide();
    dlg.frameDtBegDtEnd->dtTmPckDtBeg->hide();
    dlg.SetDtBeg(QDate());
    // Dt is shown as the end date here and read back from DtEnd below; the block's own DtBeg and
    // DtEnd are not used, which is why PeriodIn and PeriodOut are not called.
    dlg.SetDtEnd(PrmToDate(prm.Dt));
    dlg.SetCloseAfterExecute(prm.IsCloseAfterExecute);
    dlg.SetValueName(QStringLiteral("Страховая компания"));
    dlg.SetItems(&items.L);
    dlg.SetIdSet(prm.InsCmpIdSet.Get());
    // The dialog is told the capacity of the field so that it can measure the list itself.
    dlg.SetIdSetMaxLen(prm.InsCmpIdSet.Capacity);
    const std::int32_t result = Exec(dlg);
    if (result != cMrOk) return result;
    // The list is stored first; if it does not fit, neither the date nor the close flag is
    // changed.
    if (!SetWholeOrTell(prm.InsCmpIdSet, dlg.Lst.IdSet, QStringLiteral("Страховые компании"))) return cMrCancel;
    prm.Dt = DateToPrm(dlg.DtEnd);
    prm.IsCloseAfterExecute = dlg.CloseAfterExecute;
    return result;
  });
}

std::int32_t TZephrinIntfObj::ShowRepPrm111() {
  return Run([this](TReportPrm& prm) {
    TfrmRepPrm111 dlg(PlugInHostWindow());
    // Works on the single date Dt; the period fields of the block stay as they are.
    dlg.SetDt(PrmToDate(prm.Dt));
    dlg.SetCloseAfterExecute(prm.IsCloseAfterExecute);
    const std::int32_t result = Exec(dlg);
    if (result != cMrOk) return result;
    prm.Dt = DateToPrm(dlg.Dt);
    prm.IsCloseAfterExecute = dlg.CloseAfterExecute;
    return result;
  });
}

std::int32_t TZephrinIntfObj::ShowRepPrm113() {
  return Run([this](TReportPrm& prm) {
    TfrmRepPrm113 dlg(PlugInHostWindow());
    dlg.SetDt(PrmToDate(prm.Dt));
    // These are the same two block fields that ShowRepPrm040 edits, so with a shared block an age
    // range entered in one dialog appears in the other.
    dlg.SetAgeBeg(prm.PrsAgeBeg);
    dlg.SetAgeEnd(prm.PrsAgeEnd);
    dlg.SetCloseAfterExecute(prm.IsCloseAfterExecute);
    const std::int32_t result = Exec(dlg);
    if (result != cMrOk) return result;
    prm.Dt = DateToPrm(dlg.Dt);
    prm.PrsAgeBeg = dlg.AgeBeg;
    prm.PrsAgeEnd = dlg.AgeEnd;
    prm.IsCloseAfterExecute = dlg.CloseAfterExecute;
    return result;
  });
}

// ---- list dialogs ---------------------------------------------------------

std::int32_t TZephrinIntfObj::ShowRadioDlg(TReportPrm& prm, int& value, TStringList& items, const QString& head) {
  // One choice out of a list, together with the period. value is both the initial selection and
  // the result, and it changes only on OK. The items stay with the caller.
  TfrmRepPrm02 dlg(PlugInHostWindow());
  PeriodIn(dlg, prm, true);
  dlg.SetValueName(head);
  dlg.SetItems(&items);
  dlg.SetSelectedId(value);
  const std::int32_t result = Exec(dlg);
  if (result != cMrOk) return result;
  PeriodOut(dlg, prm);
  value = dlg.SelectedId;
  return result;
}

// Several choices out of a list, together with the period. idSet is a working copy owned by the
// caller: it is replaced on OK, and storing it in the block is left to the caller.
std::int32_t TZephrinIntfObj::ShowCheckDlg(TReportPrm& prm, QString& idSet, int maxLen, TStringList& items,
                                           const QString& head) {
  TfrmRepPrm03 dlg(PlugInHostWindow());
  PeriodIn(dlg, prm, true);
  // The capacity goes with the list, so the dialog can refuse a selection that is too long while
  // it is still open.
  dlg.Lst = {head, idSet, &items, maxLen};
  const std::int32_t result = Exec(dlg);
  if (result != cMrOk) return result;
  PeriodOut(dlg, prm);
  idSet = dlg.Lst.IdSet;
  return result;
}

// Two lists side by side. A TLst only points to strings and items of the caller, which must live
// until the call returns. The results go back through those pointers, not into the block.
std::int32_t TZephrinIntfObj::ShowCheck2Dlg(TReportPrm& prm, const TLst& lst1, const TLst& lst2) {
  TfrmRepPrm031 dlg(PlugInHostWindow());
  PeriodIn(dlg, prm, true);
  // The order of the values changes here: a TLst is written as ids, length, items, head, while the
  // dialog takes head, ids, items, length.
  dlg.Lst = {lst1.Head, *lst1.IdSet, lst1.Items, lst1.MaxLen};
  dlg.Lst2 = {lst2.Head, *lst2.IdSet, lst2.Items, lst2.MaxLen};
  const std::int32_t result = Exec(dlg);
  if (result != cMrOk) return result;
  PeriodOut(dlg, prm);
  *lst1.IdSet = dlg.Lst.IdSet;
  *lst2.IdSet = dlg.Lst2.IdSet;
  return result;
}

std::int32_t TZephrinIntfObj::ShowCheck3Dlg(TReportPrm& prm, bool& group, const TLst& lst1, const TLst& lst2,
                                            const TLst& lst3) {
  TfrmRepPrm0300 dlg(PlugInHostWindow());
  // Results go two ways: the period and the DSUnCd pair are written straight to the block, while
  // the three id lists and the group flag go back to the caller's variables.
  PeriodIn(dlg, prm, true);
  dlg.Lst = {lst1.Head, *lst1.IdSet, lst1.Items, lst1.MaxLen};
  dlg.Lst2 = {lst2.Head, *lst2.IdSet, lst2.Items, lst2.MaxLen};
  dlg.Lst3 = {lst3.Head, *lst3.IdSet, lst3.Items, lst3.MaxLen};
  dlg.SetIsUchInGroup(group);
  dlg.SetDSBeg(prm.DSUnCdBeg.Get());
  dlg.SetDSEnd(prm.DSUnCdEnd.Get());
  const std::int32_t result = Exec(dlg);
  if (result != cMrOk) return result;
  PeriodOut(dlg, prm);
  *lst1.IdSet = dlg.Lst.IdSet;
  *lst2.IdSet = dlg.Lst2.IdSet;
  *lst3.IdSet = dlg.Lst3.IdSet;
  group = dlg.IsUchInGroup;
  prm.DSUnCdBeg.Set(dlg.DSBeg);
  prm.DSUnCdEnd.Set(dlg.DSEnd);
  return result;
}

// Shows the text field PrsSex as a radio list by mapping its letter to the ids 0, 1 and 2 and back
// again.
std::int32_t TZephrinIntfObj::ShowDlgPrsSex() {
  return Run([this](TReportPrm& prm) {
    TItems items;
    // Id 0 has an empty name and stands for no choice. The TObjVar objects are freed by items when
    // the body ends.
    items.L.AddObject(QString(), new TObjVar(0));
    items.L.AddObject(QStringLiteral("Мужской"), new TObjVar(1));
    items.L.AddObject(QStringLiteral("Женский"), new TObjVar(2));
    const QString sex = prm.PrsSex.Get();
    // "М" selects 1 and "Ж" selects 2; an empty or unknown text selects 0.
    int value = sex == QStringLiteral("М") ? 1 : sex == QStringLiteral("Ж") ? 2 : 0;
    const std::int32_t result = ShowRadioDlg(prm, value, items.L, QStringLiteral("Пол"));
    // The reverse mapping: 2 is stored as "Ж" and 0 as an empty text. On cancel the field is not
    // touched.
    if (result == cMrOk) prm.PrsSex.Set(value == 1 ? QStringLiteral("М") : value == 2 ? QStringLiteral("Ж") : QString());
    return result;
  });
}

namespace {
// One id-set field of the block through a list dialog: in, and back on OK
// whole (the dialog refuses a list longer than the field with its box).
template <class Field, class Show>
std::int32_t ThroughIdSet(Field& field, Show show) {
  // The dialog works on a copy, so the field keeps its old list until the new one is accepted.
  QString idSet = field.Get();
  const std::int32_t result = show(idSet, Field::Capacity);
  // Here 1 is cMrOk. A list that the field cannot take whole turns the result into a cancel, so
  // cMrOk is returned only with the list stored.
  if (result == 1 && !field.SetWhole(idSet)) return cMrCancel;
  return result;
}
}  // namespace

std::int32_t TZephrinIntfObj::ShowDlgTpPay() {
  return Run([this](TReportPrm& prm) {
    TItems items;
    // A list that could not be filled ends as a cancel, and no window is opened.
    if (!AppProcObj->FillTppLst(false, items.L)) return cMrCancel;
    // Capturing by reference is sound because ThroughIdSet calls the lambda before it returns,
    // while prm and items still exist.
    return ThroughIdSet(prm.TppIdSet, [&](QString& ids, int max) {
      return ShowCheckDlg(prm, ids, max, items.L, QStringLiteral("Вид оплаты"));
    });
  });
}

// UchCdSet is also edited by ShowDlgRegChron and ShowDlgUchExt, so a choice made in one is the
// starting choice in the others when they share a block.
std::int32_t TZephrinIntfObj::ShowDlgUch() {
  return Run([this](TReportPrm& prm) {
    TItems items;
    if (!AppProcObj->FillUchLst(false, items.L)) return cMrCancel;
    return ThroughIdSet(prm.UchCdSet,
                        [&](QString& ids, int max) { return ShowCheckDlg(prm, ids, max, items.L, cUch); });
  });
}

std::int32_t TZephrinIntfObj::ShowDlgPodr() {
  return Run([this](TReportPrm& prm) {
    TItems items;
    // The list is filled without the empty entry, unlike in ShowRepPrm02: here nothing has to be
    // picked to mean no choice. The result goes to PodrIdSet, apart from the single PodrId.
    if (!FillPodr(false, items.L)) return cMrCancel;
    return ThroughIdSet(prm.PodrIdSet,
                        [&](QString& ids, int max) { return ShowCheckDlg(prm, ids, max, items.L, cPodr); });
  });
}

std::int32_t TZephrinIntfObj::ShowDlgDoct() {
  return Run([this](TReportPrm& prm) {
    // The list is read anew at each call and freed when the body ends.
    TItems items;
    if (!AppProcObj->FillDoctLst(-1, QStringLiteral("-1"), Today(), QStringLiteral("-1"), false, items.L))
      return cMrCancel;
    return ThroughIdSet(prm.DoctIdSet, [&](QString& ids, int max) {
      return ShowCheckDlg(prm, ids, max, items.L, QStringLiteral("Врач"));
    });
  });
}

// Two lists in one dialog. The kind of chronic list in PrsLstChronKnd decides which registers are
// offered: 0 and 2 give mode 0, while for example 1 or 3 gives mode 1.
std::int32_t TZephrinIntfObj::ShowDlgRegChron() {
  return Run([this](TReportPrm& prm) {
    TItems uch, reg;
    if (!AppProcObj->FillUchLst(false, uch.L)) return cMrCancel;
    // The children's menu entries (neither 0 nor 2) list the registers of mode 1.
    const int mode = prm.PrsLstChronKnd != 0 && prm.PrsLstChronKnd != 2 ? 1 : 0;
    QString err;
    if (!AppProcObj->FillRegChronLst(DtMdLookup->Table(QStringLiteral("clDSRegChron")), false, err, reg.L, mode))
      return cMrCancel;
    // Working copies: the dialog helper writes into these, and the block is updated from them only
    // after OK.
    QString uchIds = prm.UchCdSet.Get();
    QString regIds = prm.RegChronIdSet.Get();
    const std::int32_t result =
        ShowCheck2Dlg(prm, {&uchIds, prm.UchCdSet.Capacity, &uch.L, cUch},
                      {&regIds, prm.RegChronIdSet.Capacity, &reg.L, QStringLiteral("Регистр хронических заболеваний")});
    if (result != cMrOk) return result;
    // OK stands only when both lists fit their fields; the test stops at the first that does not,
    // and that heading is the one passed on for the message.
    if (!SetWholeOrTell(prm.UchCdSet, uchIds, cUch) ||
        !SetWholeOrTell(prm.RegChronIdSet, regIds, QStringLiteral("Регистр хронических заболеваний")))
      return cMrCancel;
    return result;
  });
}

std::int32_t TZephrinIntfObj::ShowDlgUchExt() {
  return Run([this](TReportPrm& prm) {
    TItems ctgAge, dsCh, uch;
    // The fills run from left to right and stop at the first failure, so no later list is read
    // once one has failed.
    if (!AppProcObj->FillCtgAgeLst(false, ctgAge.L) || !AppProcObj->FillDsChLst(false, Today(), dsCh.L) ||
        !AppProcObj->FillUchLst(false, uch.L))
      return cMrCancel;
    QString ctgIds = prm.CtgAgeCdSet.Get();
    QString dsChIds = prm.DSChCdSet.Get();
    QString uchIds = prm.UchCdSet.Get();
    // The flag is copied as well, because ShowCheck3Dlg writes through its reference before the
    // lists are known to fit.
    bool group = prm.IsUchExtOpt;
    const std::int32_t result = ShowCheck3Dlg(
        prm, group, {&ctgIds, prm.CtgAgeCdSet.Capacity, &ctgAge.L, QStringLiteral("Возрастная категория")},
        {&dsChIds, prm.DSChCdSet.Capacity, &dsCh.L, QStringLiteral("Характер заболевания")},
        {&uchIds, prm.UchCdSet.Capacity, &uch.L, cUch});
    if (result != cMrOk) return result;
    if (!SetWholeOrTell(prm.CtgAgeCdSet, ctgIds, QStringLiteral("Возрастная категория")) ||
        !SetWholeOrTell(prm.DSChCdSet, dsChIds, QStringLiteral("Характер заболевания")) ||
        !SetWholeOrTell(prm.UchCdSet, uchIds, cUch))
      return cMrCancel;
    // Written last, after all three lists have been stored.
    prm.IsUchExtOpt = group;
    return result;
  });
}

// ---- check-list dialogs on the registry block and the change log ----------

std::int32_t TZephrinIntfObj::ShowCheckLst(TStringList& items, const QString& valueName, QString& idSet, int maxLen,
                                           bool allExplicit) {
  // A check list without a period. The dialog class measures the ids against maxLen when OK is
  // pressed, and idSet changes only on cMrOk.
  TfrmRepPrmCheckLstMax dlg(PlugInHostWindow(), maxLen);
  dlg.SetValueName(valueName);
  dlg.SetItems(&items);
  dlg.SetIdSet(idSet);
  dlg.SetIsAllExplicit(allExplicit);
  // The close option and the composite-report box are taken away, since this helper has no
  // parameter to carry their values.
  dlg.SetShowCloseAfterExecute(false);
  dlg.chBxCompositeReport->hide();
  const std::int32_t result = Exec(dlg);
  if (result == cMrOk) idSet = dlg.IdSet;
  return result;
}

std::int32_t TZephrinIntfObj::ShowDlgOssidHdItm(std::int32_t lpuId, std::int32_t ossidHdId) {
  // The report block is left unnamed because the list lives in the registry block. Run still
  // requires a report block, as Exec reads IsShowPrmDlg from it.
  return Run([=, this](TReportPrm&) {
    TReestrPrm& reestr = Reestr();
    TItems items;
    if (!AppProcObj->FillOssidHdItmLst(lpuId, ossidHdId, items.L)) return cMrCancel;
    return ThroughIdSet(reestr.OssidHdItmIdSet, [&](QString& ids, int max) {
      // The header number supplies the heading: 202403 is shown as the period 2024.03.
      return ShowCheckLst(items.L, OssidHdName(ossidHdId), ids, max, true);
    });
  });
}

std::int32_t TZephrinIntfObj::ShowDlgAccUsl(const char* accIdSet) {
  // The captured accIdSet is a bare pointer; that is enough because Run calls the body before it
  // returns. A null pointer is read as an empty set.
  return Run([=, this](TReportPrm&) {
    TReestrPrm& reestr = Reestr();
    TItems items;
    if (!AppProcObj->FillAccUslLst(QString::fromUtf8(accIdSet ? accIdSet : ""), items.L)) return cMrCancel;
    // Every service checked when shown, whatever the block holds.
    QString ids = QStringLiteral("-1");
    const std::int32_t result =
        ShowCheckLst(items.L, QStringLiteral("Список услуг счета"), ids, reestr.UslIdSet.Capacity, false);
    // ThroughIdSet is not used because it would start from the stored list, and this dialog starts
    // from a fixed one.
    if (result == cMrOk && !SetWholeOrTell(reestr.UslIdSet, ids, QStringLiteral("Список услуг счета"))) return cMrCancel;
    return result;
  });
}

std::int32_t TZephrinIntfObj::ShowDlgLogChange() {
  return Run([this](TReportPrm& prm) {
    TItems items;
    if (!AppProcObj->FillLogChangeYearLst(items.L)) return cMrCancel;
    // Starts empty at each call, so the list stored last time is not shown; it is replaced only
    // after OK.
    QString ids;
    const std::int32_t result =
        ShowCheckLst(items.L, QStringLiteral("Список журнала изменений"), ids, prm.LogChangeIdSet.Capacity, true);
    // The result is tested first, so a cancelled dialog does not overwrite the stored list with
    // the empty one.
    if (result == cMrOk && !SetWholeOrTell(prm.LogChangeIdSet, ids, QStringLiteral("Список журнала изменений")))
      return cMrCancel;
    return result;
  });
}
