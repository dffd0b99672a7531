/*
 * Shows a modal dialog that edits one template item: its name, its indicator, and the codes of a
 * service and a medical service. ExecEPMRTpItmEdt builds the item on its stack from the parameter
 * block, lends it to the dialog and passes the resulting key back. Lookups and the checks on
 * leaving a field write straight into that item, so it may already hold changes while the dialog
 * is open. The name is taken over only on Ok, which repeats both code checks and then posts the
 * item in a write transaction.
 */
#include "EPMRTpItmEdt.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppType.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMValidate.h"
#include "DTools2Err.h"
#include "Exceptions.h"
#include "IBTransaction.h"
#include "LookupEh.h"
#include "LookupEhExt.h"
#include "PlugInPrm.h"
#include "UnEPMRInd.h"
#include "UnEPMRTp.h"
#include "UnGlbVar.h"
#include "UnOperation.h"
#include "AppDef.h"
#include "UnUsl.h"
#include "VarUtils.h"

namespace {
// Falls back to today's date when no gPrivVar exists.
QDate itmEdtWorkDate() { return gPrivVar ? gPrivVar->DtWork : QDate::currentDate(); }

// Trims the text and turns a blank code into null, so "  " counts as no code while " A1 " becomes
// "A1". The lookups and the leave checks both rely on this form.
QVariant itmEdtCode(const QLineEdit* ed) {
  const QString t = ed->text().trimmed();
  return t.isEmpty() ? VarNull() : QVariant(t);
}
}  // namespace

TfrmEPMRTpItmEdt::TfrmEPMRTpItmEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmEPMRTpItmEdt"));
  setWindowTitle(QStringLiteral("Элемент шаблона ЭПМЗ"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* main = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  // Builds one code row and hands the editor and button back through references. The tag ties an
  // editor to its button for Ctrl+Enter in eventFilter, so it must match the numbers tested there.
  // A null name means the row gets no label for the looked-up name. The row is returned so that
  // the caller can append further widgets.
  const auto codeRow = [this, form](const QString& label, QLineEdit*& ed, QToolButton*& btn, QLabel** name, int tag) {
    auto* row = new QHBoxLayout();
    ed = new QLineEdit(this);
    ed->setProperty("lookupTag", tag);
    ed->installEventFilter(this);
    btn = new QToolButton(this);
    btn->setText(QStringLiteral("..."));
    btn->setToolTip(QStringLiteral("Вызов справочника (Ctrl+Enter)"));
    row->addWidget(ed, 1);
    row->addWidget(btn);
    if (name) {
      *name = new QLabel(this);
      row->addWidget(*name, 2);
    }
    form->addRow(label, row);
    return row;
  };
  edName = new QLineEdit(this);
  edName->setObjectName(QStringLiteral("edName"));
  form->addRow(QStringLiteral("Наименование:"), edName);
  QHBoxLayout* indRow = codeRow(QStringLiteral("Показатель:"), edInd, btnIndLookup, nullptr, 1);
  // The indicator is held by id in the item and the editor shows only its name, so typing is
  // blocked and changes go through the lookup or the clear button.
  edInd->setReadOnly(true);
  btnIndClear = new QToolButton(this);
  btnIndClear->setText(QStringLiteral("X"));
  indRow->addWidget(btnIndClear);
  codeRow(QStringLiteral("Услуга:"), edUslCd, btnUslLookup, &lblUslName, 2);
  codeRow(QStringLiteral("Медицинская услуга:"), edOperCd, btnOperLookup, &lblOperName, 3);
  edOperCd->setToolTip(QStringLiteral("Код медицинской услуги"));
  main->addLayout(form);
  auto* buttons = new QHBoxLayout();
  lblState = new QLabel(this);
  buttons->addWidget(lblState);
  buttons->addStretch();
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  for (QPushButton* b : {btnOk, btnCancel, btnHelp}) buttons->addWidget(b);
  main->addLayout(buttons);
  // Wraps a handler so that its exceptions are reported here. The handlers throw on a failed
  // check, and Qt does not support exceptions passing out of a slot into its event loop.
  const auto guarded = [this](void (TfrmEPMRTpItmEdt::*handler)()) {
    return [this, handler] {
      try {
        (this->*handler)();
      } catch (const std::exception& e) {
        AppHandleException(this, e);
      }
    };
  };
  connect(btnIndLookup, &QToolButton::clicked, this, guarded(&TfrmEPMRTpItmEdt::IndLookupClick));
  connect(btnIndClear, &QToolButton::clicked, this, guarded(&TfrmEPMRTpItmEdt::IndClearClick));
  connect(btnUslLookup, &QToolButton::clicked, this, guarded(&TfrmEPMRTpItmEdt::UslLookupClick));
  connect(btnOperLookup, &QToolButton::clicked, this, guarded(&TfrmEPMRTpItmEdt::OperLookupClick));
  // Leaving a code checks it; not when the dialog is being cancelled or closed.
  const auto onLeave = [this, guarded](void (TfrmEPMRTpItmEdt::*handler)()) {
    return [this, guarded, handler] {
      // Clicking Cancel moves the focus first, which makes the editor emit editingFinished;
      // without the focus test a wrong code would raise its message and pull the focus back.
      // FClosing covers the focus loss caused by hiding the dialog.
      if (!FClosing && isVisible() && QApplication::focusWidget() != btnCancel) guarded(handler)();
    };
  };
  connect(edUslCd, &QLineEdit::editingFinished, this, onLeave(&TfrmEPMRTpItmEdt::UslCdExit));
  connect(edOperCd, &QLineEdit::editingFinished, this, onLeave(&TfrmEPMRTpItmEdt::OperCdExit));
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { OkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this,
          [] { ShowHelpTopic(0, QStringLiteral("%s::/RefEPMRTp.htm#RefEPMRTpItmEdt>main")); });
  resize(560, 180);
}

void TfrmEPMRTpItmEdt::done(int result) {
  FClosing = true;
  TFormBase::done(result);
  // Reset so that the leave checks work again if the same dialog is shown once more.
  FClosing = false;
}

// Must be called before the dialog is shown, because showEvent fills the editors from the item.
// Both pointers are only borrowed and have to outlive the dialog.
void TfrmEPMRTpItmEdt::SetItem(TEPMRTpItm* item, TEPMCPrm* prm) {
  FItem = item;
  FPrm = prm;
}

void TfrmEPMRTpItmEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimized
  // window; refilling then would overwrite what the user has typed.
  if (event->spontaneous() || !FItem) return;
  edName->setText(FItem->Name());
  edInd->setText(FItem->Ind()->Name());
  edUslCd->setText(FItem->Usl()->CdJoin());
  lblUslName->setText(FItem->Usl()->NameJoin());
  edOperCd->setText(FItem->Oper()->OperCd());
  lblOperName->setText(FItem->Oper()->Name());
  lblState->setText(FPrm && FPrm->EPMRPrmId == -1 ? QStringLiteral("Новая запись") : QStringLiteral("Редактирование"));
}

// Ctrl+Enter in a code editor opens its lookup.
bool TfrmEPMRTpItmEdt::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier)) {
      // A widget without the property yields 0, which matches no button.
      const int tag = watched->property("lookupTag").toInt();
      QToolButton* b = tag == 1 ? btnIndLookup : tag == 2 ? btnUslLookup : tag == 3 ? btnOperLookup : nullptr;
      if (b) {
        b->click();
        // Consumes the key so that the editor does not also handle it as a plain Enter.
        return true;
      }
    }
  }
  return TFormBase::eventFilter(watched, event);
}

void TfrmEPMRTpItmEdt::IndLookupClick() {
  if (!FItem || !gDtMdLookup) return;
  edInd->setFocus();
  // Each pass fetches the query anew, so an indicator just added is included when the lookup
  // reopens. The loop ends on a choice, a cancel or a missing query.
  for (;;) {
    Word keyIdx = 1;
    QString caption;
    TIBQuery* q = gDtMdLookup->GetEPMRIndLookupQry(keyIdx, caption);
    if (!q) return;
    QVariant value = FItem->IndId();
    bool changed = false;
    const bool chosen = ShowLookupEhExt(DtMdObj, true, q, value, caption, keyIdx, TfrmLookupEhExt::ikEPMRInd, changed);
    if (changed) continue;  // a new indicator was added: the lookup opens again
    if (!chosen) return;
    FItem->SetIndId(value);
    IndExit();
    return;
  }
}

void TfrmEPMRTpItmEdt::IndClearClick() {
  if (!FItem) return;
  // The id and the indicator object are cleared separately; leaving out either would keep part of
  // the old indicator in the item.
  FItem->SetIndId(VarNull());
  FItem->Ind()->Clear();
  edInd->clear();
}

// Checks the id already stored in the item and takes the display name from the validator, so the
// id has to be set before the call.
void TfrmEPMRTpItmEdt::IndExit() {
  if (!FItem || !gDtMdValidate) return;
  QVariant name;
  QString err;
  if (!gDtMdValidate->ValidateEPMRIndId(FItem->IndId(), name, err)) {
    edInd->setFocus();
    throw Exception(err);
  }
  FItem->Ind()->SetName(VarToStr(name));
  edInd->setText(VarToStr(name));
}

void TfrmEPMRTpItmEdt::UslLookupClick() {
  if (!gDtMdLookup) return;
  edUslCd->setFocus();
  // The ids are joined with commas, so a list of 3 and 7 gives "3,7"; the same text appears in the
  // lookup caption.
  const QString uslTps = gPrivVar ? gPrivVar->UslTpIdLst.join(QLatin1Char(',')) : QString();
  TIBQuery* q = gDtMdLookup->GetUslPriceLookupQry(gGlbVar ? gGlbVar->LpuId : -1, QStringLiteral("3"), uslTps, VarNull(), false,
                                                  QString(), VarNull(), VarNull(), VarNull(), VarNull(), itmEdtWorkDate());
  if (!q) return;
  QVariant value = itmEdtCode(edUslCd);
  if (!ShowLookupEh(q, value, QStringLiteral("Услуга для вида услуги: %1").arg(uslTps), false, 0)) return;
  edUslCd->setText(VarToStr(value));
  // Setting text from code does not emit editingFinished, so the check that fills the id and name
  // is called directly.
  UslCdExit();
}

void TfrmEPMRTpItmEdt::OperLookupClick() {
  if (!gDtMdLookup) return;
  edOperCd->setFocus();
  Word keyIdx = 0;
  QString caption;
  TIBQuery* q = gDtMdLookup->GetOperLookupQry(-1, -1, -1, itmEdtWorkDate(), keyIdx, caption);
  if (!q) return;
  QVariant value = itmEdtCode(edOperCd);
  if (!ShowLookupEh(q, value, caption, false, keyIdx)) return;
  edOperCd->setText(VarToStr(value));
  OperCdExit();
}

void TfrmEPMRTpItmEdt::UslCdExit() {
  if (!FItem || !gDtMdValidate) return;
  const QVariant code = itmEdtCode(edUslCd);
  QString err;
  // On success the id and name are read from FPrmVar, which the validator receives; on failure the
  // exception leaves before the item is touched.
  if (!gDtMdValidate->ValidateUslCd(code, false, QDate::currentDate(), -1, VarNull(), VarNull(), VarNull(), QString(), QString(),
                                    VarNull(), QString(), FPrmVar, err)) {
    edUslCd->setFocus();
    throw Exception(err);
  }
  // A cleared code gives id -1 and an empty name, ignoring whatever FPrmVar still holds from an
  // earlier check.
  FItem->Usl()->SetId(VarIsClear(code) ? -1 : int(VarToIntDef(FPrmVar.UslCd, -1)));
  FItem->Usl()->SetCdJoin(VarToStr(code));
  FItem->Usl()->SetNameJoin(VarIsClear(code) ? QString() : VarToStr(FPrmVar.UslNameJoin));
  lblUslName->setText(FItem->Usl()->NameJoin());
}

void TfrmEPMRTpItmEdt::OperCdExit() {
  if (!FItem || !gDtMdValidate) return;
  const QVariant code = itmEdtCode(edOperCd);
  QString err;
  if (!gDtMdValidate->ValidateOperCd(code, false, itmEdtWorkDate(), FPrmVar, err)) {
    edOperCd->setFocus();
    throw Exception(err);
  }
  // Same rule as for the service: the id and name come from FPrmVar only when a code was entered,
  // otherwise -1 and an empty name.
  FItem->Oper()->SetId(VarIsClear(code) ? -1 : int(VarToIntDef(FPrmVar.OperId, -1)));
  FItem->Oper()->SetOperCd(VarToStr(code));
  FItem->Oper()->SetName(VarIsClear(code) ? QString() : VarToStr(FPrmVar.OperName));
  lblOperName->setText(FItem->Oper()->Name());
}

void TfrmEPMRTpItmEdt::OkClick() {
  if (!FItem) return;
  FItem->SetName(edName->text());
  // Both checks run again because Ok can be reached without a successful leave check. Either one
  // throws on a bad code, so nothing is posted.
  UslCdExit();
  OperCdExit();
  if (!FItem->CheckName()) throw Exception(FItem->LastError());
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  const bool ok = RunInWriteTrans(tr, this, [this, tr] {
    // An already open transaction is joined rather than started a second time.
    if (!tr->InTransaction()) tr->StartTransaction();
    // Turns a false result into an exception, so that RunInWriteTrans receives the failure along
    // with the item's message.
    if (!FItem->Post(nullptr)) throw Exception(FItem->LastError());
    return true;
  });
  // The dialog closes only after a successful save; otherwise it stays open with the input intact.
  if (ok) SetModalResult(QDialog::Accepted);
}

// An EPMRPrmId of -1 asks for a new item, any other value loads that item for editing. The block
// also supplies the owner key, the parent key in EPMRVar and the level in EPMRPrmNmb. Returns 0
// without showing the dialog if loading fails.
int ExecEPMRTpItmEdt(TEPMCPrm* prm, int, TDtMdObj* dtMdObj) {
  TEPMRTpItm item(dtMdObj);
  item.SetId(prm->EPMRPrmId);
  item.SetOwnerId(prm->EPMRTpId);
  item.SetItmIdPar(VarIsClear(prm->EPMRVar.Get()) ? VarNull() : prm->EPMRVar.Get());
  item.SetLev(prm->EPMRPrmNmb);
  item.SetDataSetState(prm->EPMRPrmId == -1 ? dssInsert : dssEdit);
  if (prm->EPMRPrmId != -1 && !item.Load()) {
    ShowExceptionMsg(nullptr, nullptr, item.LastError());
    return 0;
  }
  // Declared after the item, so the dialog is destroyed first and its borrowed pointer never
  // outlives the item.
  std::unique_ptr<TfrmEPMRTpItmEdt> dlg(TFormBase::CreateObj<TfrmEPMRTpItmEdt>(nullptr, dtMdObj));
  dlg->SetItem(&item, prm);
  const int result = dlg->exec();
  // Written back whatever the dialog result, so the returned value, not the key, tells whether the
  // user confirmed.
  prm->EPMRPrmId = item.Id();
  return result;
}
