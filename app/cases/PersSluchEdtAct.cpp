// The case editor's page actions: referrals, working conditions and
// contraindications, a new patient referral, the scheme with its prints and
// the visit services of the case.
#include "PersSluchEdt.h"
#include "FieldAccess.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "BrindleProc.h"
#include "DBGridEh.h"
#include "DMMsgLog.h"
#include "DMObj.h"
#include "DMPersSluchEdt.h"
#include "DMPrsDirEdt.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "FormRegistry.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "PersDirEdt.h"
#include "PlugInLaunch.h"
#include "PlugInPrm.h"
#include "PrmWorkEnvExcl.h"
#include "PrsSlDirEdt.h"
#include "RepPrm.h"
#include "RequestItmEdt.h"
#include "RequestItmSel.h"
#include "StrList.h"
#include "UnPersSluch.h"
#include "UnPerson.h"
#include "UnRqst.h"
#include "UnSpcOccurSet.h"
#include "VarUtils.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

namespace {
// A null gPrivVar falls back to Today(), so callers need no check of their own.
QDate WorkDate() { return gPrivVar ? gPrivVar->DtWork : Today(); }
// Edit() is called only when the table is in neither state, so a row being inserted stays an
// insert and a pending edit is not started again.
void EnsureEdit(TDataSet* ds) {
  if (ds->State() != dsEdit && ds->State() != dsInsert) ds->Edit();
}
// Active() is tested first, so a closed table counts as having no rows and IsEmpty() is not asked
// of it.
bool HasRows(TDataSet* ds) { return ds->Active() && !ds->IsEmpty(); }

}  // namespace

// Recomputes the button flags from the current state of the tables. Several handlers below test
// these flags as their own precondition, so code that changes rows, selection or table state has
// to call this afterwards.
void TfrmPersSluchEdt::UpdateActions() {
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  if (!q->Active()) return;
  const bool open = !IsClosed();
  const bool dirs = HasRows(FDm->IBqryPrsSlDirEdt);
  btnDirEdit->setEnabled(dirs);
  btnDirDelete->setEnabled(dirs);
  // A missing flag falls to 0, which leaves the scheme open for changes; any other value, such as
  // 1, switches off building, deleting and the check-all pair.
  const bool schemeOpen = VarToIntDef(Val(q, "PRSSL_SCHM_VALID"), 0) == 0;
  const bool scheme = HasRows(FDm->IBqryPrsSlUslEdt);
  for (QWidget* w : std::initializer_list<QWidget*>{btnSchemeBuild, btnCheckAll, btnUnCheckAll}) w->setEnabled(schemeOpen);
  btnSchemeDelete->setEnabled(schemeOpen && scheme);
  // These three need only rows, so they stay available on a scheme that is locked against changes.
  for (QWidget* w : std::initializer_list<QWidget*>{btnSchemeCheck, btnSchemeCancel, btnSchemePrint}) w->setEnabled(scheme);
  const TDataSetState uslState = FDm->IBqryPrsSlUslEdt->State();
  btnSchemePost->setEnabled(uslState == dsEdit || uslState == dsInsert);
  const bool visits = HasRows(FDm->IBqryPrsSlVisUsl);
  btnVisEdit->setEnabled(open && visits);
  // RunVisEdt hands this Id to the visit form, so adding stays off while it is -1.
  btnVisAdd->setEnabled(open && FDm->PrsSl()->Id() != -1);
  // Detaching works on the grid's selection and not on the current row, hence the extra test.
  btnVisDetach->setEnabled(open && visits && !dbgEhPrsSlVisMd->SelectedRows().empty());
  btnVisClose->setEnabled(open && visits);
  // The one visit button that needs a closed case; editing, adding, detaching and closing need an
  // open one.
  btnVisReopen->setEnabled(!open);
  btnVisCheck->setEnabled(visits && scheme);
  lblPrsSlWrkEnvExclDescr->setEnabled(q->State() != dsInsert);
  spBtnApply->setEnabled(FDm->IsModified());
}

// ---------------------------------------------------------------- referrals

void TfrmPersSluchEdt::actDirAddExecute() {
  // The same number goes to the module and to the dialog, 3 here and 2 when editing, and the
  // values are loaded before the dialog exists.
  FDm->LoadDirValues(3);
  TfrmPrsSlDirEdt f(this);
  f.SetDtMdPersSluchEdt(FDm);
  f.SetMode(3);
  f.exec();
  UpdateActions();
}

void TfrmPersSluchEdt::actDirEditExecute() {
  // The row test is repeated here, so the handler does not depend on the button having been
  // disabled.
  if (!HasRows(FDm->IBqryPrsSlDirEdt)) return;
  FDm->LoadDirValues(2);
  TfrmPrsSlDirEdt f(this);
  f.SetDtMdPersSluchEdt(FDm);
  f.SetMode(2);
  f.exec();
  UpdateActions();
}

void TfrmPersSluchEdt::actDirDeleteExecute() {
  TIBQuery* d = FDm->IBqryPrsSlDirEdt;
  if (!HasRows(d)) return;
  if (!AskOkCancel(QStringLiteral("Удалить запись Вид назначения: '%1'?").arg(Fld(d, "C_NZN_NAME")->AsString()))) return;
  d->Delete();
  UpdateActions();
}

// ---------------------------------------------------------------- working conditions

void TfrmPersSluchEdt::actWorkEnvExecute() {
  // One of two dialogs supplies the factors and the kinds of work. Both paths leave their result
  // in fct and wrk, and the case row is put into edit only after OK, so Cancel changes nothing in
  // it.
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  try {
    // The patient's attributes and the hand-entry dialog use the date the case was created, or the
    // working date while that field is null.
    const QDate dt = Fld(q, "PRSSL_DT_CREATE")->IsNull() ? WorkDate() : Fld(q, "PRSSL_DT_CREATE")->AsDate();
    TPrsScStAttr attr;
    if (!FDm->GetPrsScStAttr(FDm->PrsSl()->PrsCd(), attr, dt)) throw Exception(FDm->LastError());
    QVariant fct = Val(q, "FCTHRMSET_ID"), wrk = Val(q, "WRKKNDSET_ID");
    // Without a request, or with one that has no items, the values are entered by hand; otherwise
    // they are picked from the items of the request.
    if (!HasRqst() || FDm->PrsSl()->RqstNoItems()) {
      // The form keeps the address of item, which is declared first and so outlives it. It carries
      // the starting values in and the chosen ones out.
      TRqstItm item(DtMdObj);
      TfrmRequestItmEdt f(this, DtMdObj);
      f.SetOnDate(dt);
      item.SetPrfsCd(attr.PrfsCd);
      item.SetFctHrmSetId(fct);
      item.SetWrkKndSetId(wrk);
      f.SetRqstItm(&item);
      if (f.exec() != QDialog::Accepted) return;
      fct = item.FctHrmSetId();
      wrk = item.WrkKndSetId();
    } else {
      TfrmRequestItmSel f(this, DtMdObj);
      f.SetRqstId(int(VarToIntDef(FDm->PrsSl()->RqstId(), -1)));
      f.SetPrfsCd(attr.PrfsCd);
      f.SetFctHrmSetId(fct);
      f.SetWrkKndSetId(wrk);
      f.lblPrsDescr->setText(QStringLiteral("%1, %2").arg(Fld(q, "PRS_CD")->AsInteger()).arg(Fld(q, "C_PRS_DESCR")->AsString()));
      f.lblRqstDescr->setText(Fld(q, "C_RQST_DESCR")->AsString());
      f.lblCntrctDescr->setText(Fld(q, "C_CNTRCT_DESCR")->AsString());
      if (f.exec() != QDialog::Accepted) return;
      fct = f.FctHrmSetId();
      wrk = f.WrkKndSetId();
    }
    EnsureEdit(q);
    // A cleared choice is written as a database null, so emptying the set in the dialog also
    // empties it in the case.
    Fld(q, "FCTHRMSET_ID")->SetValue(VarIsClear(fct) ? VarNull() : fct);
    Fld(q, "WRKKNDSET_ID")->SetValue(VarIsClear(wrk) ? VarNull() : wrk);
    ShowWorkDescr();
    memWorkEnvDescr->setFocus();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// Exclusions are edited by case id, so a row still being inserted, or an id of -1, has nothing to
// attach them to. The label is read again however the dialog was closed.
void TfrmPersSluchEdt::actWrkEnvExclExecute() {
  if (FDm->IBqryPrsSlEdt->State() == dsInsert || CaseId() == -1) return;
  EditPrsSlWrkEnvExcl(FDm, CaseId(), this);
  QString text;
  FDm->GetWrkEnvExclText(CaseId(), text);
  lblPrsSlWrkEnvExclDescr->setText(text);
}

void TfrmPersSluchEdt::actNewPrsDirExecute() {
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  const int prsCd = int(VarToIntDef(Val(q, "PRS_CD"), -1));
  // dm is declared before the form that uses it, so the form is destroyed first.
  TDtMdPrsDirEdt dm(nullptr, DtMdObj, prsCd, -1, -1);
  if (!dm.OpenPrsDir()) {
    ShowErrorMsg(dm.LastErrMsg());
    return;
  }
  std::unique_ptr<TfrmPersDirEdt> f(TFormBase::CreateObj<TfrmPersDirEdt>(this, DtMdObj));
  f->SetDtMdPrsDirEdt(&dm);
  if (f->exec() != QDialog::Accepted) return;
  EnsureEdit(q);
  // The referral's code is only placed in the case row here; it stays a pending edit until the
  // case itself is saved.
  Fld(q, "PRSDIR_CD")->SetValue(dm.PrsDirCd());
}

// ---------------------------------------------------------------- scheme

bool TfrmPersSluchEdt::LoadCaseObject() {
  // Fills the case object from the current row and then points the module's person at the same
  // patient, so that code reading either object sees one case.
  TPrsSl* sl = FDm->PrsSl();
  if (!sl->LoadFromDataSet(FDm->IBqryPrsSlEdt)) {
    ShowErrorMsg(sl->LastError());
    return false;
  }
  FDm->Person()->SetId(sl->PrsCd());
  FDm->Person()->LoadOnDate(WorkDate());
  return true;
}

void TfrmPersSluchEdt::actSchemeBuildExecute() {
  if (!btnSchemeBuild->isEnabled()) return;
  if (!AskOkCancel(QStringLiteral("Перед расчетом старая схема будет удалена.\rРассчитать схему?"))) return;
  // The wait cursor starts after the question, so it covers only the calculation.
  TWaitCursor wait;
  if (!FDm->BuildMdExmScheme(FDm->PrsSl())) {
    ShowErrorMsg(FDm->LastError());
    return;
  }
  TIBQuery* u = FDm->IBqryPrsSlUslEdt;
  // Closing and opening runs the query again to fetch the rows just built. UpdateActions has to
  // follow, because the scheme buttons depend on whether this table has rows.
  u->Close();
  u->Open();
  dbgEhPrsSlUsl->SyncDataSet();
  UpdateActions();
}

// Testing btnCheckAll covers both directions, since UpdateActions gives the check and uncheck
// buttons the same condition.
void TfrmPersSluchEdt::SetUslExecAll(bool on) {
  if (!btnCheckAll->isEnabled()) return;
  FDm->SetUslExecAll(on);
  UpdateActions();
}

// Shared by the duplicate check and the missing-services check. Without the report template the
// reason is shown and nothing is printed.
void PrintMsgLog(const QStringList& lines, const QString& title) {
  QString path, err;
  if (!FindReportFile(ReportDir(), QStringLiteral("MsgLog.fr3"), path, err)) {
    ShowErrorMsg(err);
    return;
  }
  TDtMdMsgLog log;
  log.ShowMsgLst(path, title, lines);
}

void TfrmPersSluchEdt::actSchemeCheckExecute() {
  if (!AskOkCancel(QStringLiteral("Проверить схему на дубликат услуг?"))) return;
  TWaitCursor wait;
  TStringList lines;
  // There are three outcomes: false means the check could not run, true with no lines means no
  // duplicates, and true with lines gives the list to print.
  if (!FDm->GetUslDoubles(CaseId(), &lines)) {
    ShowErrorMsg(FDm->LastError());
    return;
  }
  if (lines.Count() == 0) {
    ShowInfoMsg(QStringLiteral("Проверка схемы завершена успешно!"));
    return;
  }
  QStringList out;
  for (int i = 0; i < lines.Count(); ++i) out << lines.Strings(i);
  out << QString();
  PrintMsgLog(out, QStringLiteral("Список дубликатов услуг"));
}

void TfrmPersSluchEdt::actSchemeDeleteExecute() {
  if (!btnSchemeDelete->isEnabled()) return;
  if (!AskOkCancel(QStringLiteral("Удалить схему?"))) return;
  TWaitCursor wait;
  if (!FDm->DeleteUslAll(CaseId())) return;
  TIBQuery* u = FDm->IBqryPrsSlUslEdt;
  u->Close();
  u->Open();
  dbgEhPrsSlUsl->SyncDataSet();
  UpdateActions();
}

void TfrmPersSluchEdt::actSchemeCancelExecute() {
  FDm->CancelUslEdits();
  dbgEhPrsSlUsl->SyncDataSet();
  UpdateActions();
}

void TfrmPersSluchEdt::actSchemePostExecute() {
  TIBQuery* u = FDm->IBqryPrsSlUslEdt;
  try {
    if (u->State() == dsEdit || u->State() == dsInsert) u->Post();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // Runs after a refused post too, so the post button follows the state the row was left in.
  UpdateActions();
}

// Puts the service list for the scheme into the global report parameters and clears the contract.
// On false, PrintScheme does not run the report.
bool PutMdExmDirUslIdSet(TAppProcObj* proc, int prsSlId) {
  QString ids, err;
  if (!proc->GetMdExmDirUslIdSet(prsSlId, VarNull(), ids, err)) {
    ShowErrorMsg(err);
    return false;
  }
  if (!SetWholeOrTell(gReportPrm.UslIdSet, ids, QStringLiteral("Услуги"))) return false;
  gReportPrm.CntrctId.Set(VarNull());
  return true;
}

void TfrmPersSluchEdt::PrintScheme(int report) {
  if (ReportBuildRefused()) return;
  gReportPrm.PrsSlId.Set(FDm->PrsSl()->Id());
  // The helper runs for report 40 only; for other numbers the && stops before the call.
  if (report == 40 && !PutMdExmDirUslIdSet(FDm->AppProcObj(), FDm->PrsSl()->Id())) return;
  // The report takes its parameters from gReportPrm, so they must be set before this call. The
  // cast keeps eight bits: report has to lie within 0 to 255.
  BrindleRunReport(DtMdObj->Database(), std::uint8_t(report), 0, QString());
}

// ---------------------------------------------------------------- visits

void TfrmPersSluchEdt::RunVisEdt(bool add) {
  // The visit form is found by its registered name and driven through IPrsVisEdtForm, so its class
  // need not be known here.
  const TFormFacade::TFormClass* formClass = FindFormClass(QStringLiteral("TfrmPersVisEdt"));
  if (!formClass) {
    ShowErrorMsg(QStringLiteral("Окно %1 не зарегистрировано в программе").arg(QStringLiteral("TfrmPersVisEdt")));
    return;
  }
  TIBQuery* q = FDm->IBqryPrsSlEdt;
  TIBQuery* v = FDm->IBqryPrsSlVisUsl;
  TPrmPrsVisEdt prm;
  prm.PrsId = FDm->Person()->Id();
  prm.OnDate = WorkDate();
  prm.PrsSlId = FDm->PrsSl()->Id();
  prm.SrcKind = 0;
  prm.TppEnabled = false;
  if (add) {
    // -1 stands for a visit that does not exist yet; the contract annex is taken from the case,
    // while service and operation start empty.
    prm.VisMdId = -1;
    prm.UslId = VarNull();
    prm.OperId = VarNull();
    prm.CntrctAnnxId = Val(q, "CNTRCTANNX_ID");
    prm.FocusKind = prm.VisMode = prm.UslMode = prm.DSMode = 0;
  } else {
    prm.VisMdId = Fld(v, "VISMD_CD")->AsInteger();
    prm.UslId = Val(v, "USL_CD");
    prm.OperId = Val(v, "OPER_ID");
    prm.FocusKind = 1;
    prm.VisMode = 4;
    prm.UslMode = 1;
    prm.DSMode = 4;
  }
  prm.VisDSId = VarNull();
  std::unique_ptr<TFormBase> f(formClass->Make(nullptr));
  f->SetDtMdObj(DtMdObj);
  f->setWindowTitle(QStringLiteral("Посещение: %1").arg(prm.VisMdId));
  f->DoCreate();
  auto* vis = dynamic_cast<IPrsVisEdtForm*>(f.get());
  // A form without the interface gives a null cast. In that case, or if it refuses the parameters,
  // it is destroyed without being shown.
  if (!vis || !vis->SetPrm(&prm)) return;
  if (f->exec() != QDialog::Accepted) return;
  if (!FDm->OpenVisUsl(CaseId())) {
    ShowErrorMsg(FDm->LastError());
    return;
  }
  dbgEhPrsSlVisMd->SyncDataSet();
  // The form received prm by address, so after an add the id is read back from it to put the
  // cursor on the new visit.
  if (add) v->Locate(QStringLiteral("VISMD_CD"), prm.VisMdId);
  UpdateActions();
}

void TfrmPersSluchEdt::actVisEditExecute() {
  if (btnVisEdit->isEnabled()) RunVisEdt(false);
}

void TfrmPersSluchEdt::actVisAddExecute() {
  if (btnVisAdd->isEnabled()) RunVisEdt(true);
}

void TfrmPersSluchEdt::actVisDetachExecute() {
  if (!btnVisDetach->isEnabled()) return;
  if (!AskOkCancel(QStringLiteral("Отвязать выделенные записи от случая %1 ?").arg(CaseId()))) return;
  TIBQuery* v = FDm->IBqryPrsSlVisUsl;
  try {
    // All ids are collected before anything is detached, because the bookmarks belong to the rows
    // as they are now and OpenVisUsl loads the list anew.
    QStringList ids;
    for (const TBookmark& b : dbgEhPrsSlVisMd->SelectedBookmarks()) {
      v->GotoBookmark(b);
      ids << Fld(v, "VISUSL_ID")->AsString();
    }
    if (!FDm->DetachVisUsl(ids)) throw Exception(FDm->LastError());
    if (!FDm->OpenVisUsl(CaseId())) throw Exception(FDm->LastError());
    dbgEhPrsSlVisMd->ClearSelection();
    dbgEhPrsSlVisMd->SyncDataSet();
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось открепить посещения от случая"), e);
  }
  UpdateActions();
}

void TfrmPersSluchEdt::actVisCloseExecute() {
  if (!btnVisClose->isEnabled()) return;
  TPrsSl* sl = FDm->PrsSl();
  // An empty list of goals gives null. The goal and the closing visit are put on the case object
  // before PrepareClose runs.
  sl->SetVisGlId(cmbBxVisGl->count() == 0 ? VarNull() : ComboValue(cmbBxVisGl));
  FDm->SpcOccurSet()->LoadForCase(CaseId());
  // The current visit row becomes the closing one; its id is kept to find the row again after the
  // reload.
  const QVariant visUslId = Val(FDm->IBqryPrsSlVisUsl, "VISUSL_ID");
  sl->SetCloseVisUslId(visUslId);
  const int id = CaseId();
  // The rules first: a refusal, or Cancel on the missing services, leaves
  // the case as it was (nothing written, the editor's own edits pending).
  bool closing = false;
  // The chain stops at the first refusal, so ReopenPrsSl is reached only when PrepareClose
  // succeeded and also set closing.
  if (!FDm->PrepareClose(&closing) || !closing || !FDm->ReopenPrsSl(id)) return;
  FDm->SetEditMode(3);
  QVariant saved = id;
  const bool ok = FDm->SavePrsSl(saved);
  // The mode goes back to 0 before the result is examined, so a save that returns false does not
  // leave mode 3 behind.
  FDm->SetEditMode(0);
  if (!ok || VarIsClear(saved)) return;
  // The editor is taken down and filled again from the stored case, so what it shows afterwards is
  // what was saved.
  CloseDown();
  if (!FDm->OpenPrsSl(int(VarToIntDef(saved, id)))) return;
  FormShow();
  FDm->IBqryPrsSlVisUsl->Locate(QStringLiteral("VISUSL_ID"), visUslId);
}

void TfrmPersSluchEdt::actVisReopenExecute() {
  if (!btnVisReopen->isEnabled()) return;
  if (!AskOkCancel(QStringLiteral("Отменить закрытие ЗС?"))) return;
  const int id = CaseId();
  if (!FDm->ReopenPrsSl(id)) return;
  CloseDown();
  if (FDm->OpenPrsSl(id)) FormShow();
}

void TfrmPersSluchEdt::actVisCheckExecute() {
  if (!btnVisCheck->isEnabled()) return;
  if (!AskOkCancel(QStringLiteral("Проверить список услуг на соответствие схеме обследования?"))) return;
  TWaitCursor wait;
  TStringList lines;
  // The lines name services missing from the case; as with the duplicates, false is a failed check
  // and an empty list is success.
  if (!FDm->LoadPrsSlObj(FDm->PrsSl(), &lines)) {
    ShowErrorMsg(FDm->LastError());
    return;
  }
  if (lines.Count() == 0) {
    ShowInfoMsg(QStringLiteral("Проверка проведена успешно!"));
    return;
  }
  QStringList out;
  for (int i = 0; i < lines.Count(); ++i) out << lines.Strings(i);
  PrintMsgLog(out, QStringLiteral("Список отсутствующих услуг"));
}
