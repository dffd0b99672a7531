/*
 * Edits one diagnosis entry in place: FormShow fills the controls from FDgns, and OK writes them
 * back and checks the entry against FDgnsLst. The entry and the list must be set before the dialog
 * is shown. Because OK writes before it checks, SetDgns keeps a copy in FPrior from which reject
 * undoes the changes. LookupCode joins the code field to its description label, and FLookedUpCd
 * remembers the code it last tried.
 */
#include "EPMRDgnsEdt.h"
#include "EdtControls.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DTools2Win.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "UnDSChar.h"
#include "UnDiagns.h"
#include "UnEPMR.h"
#include "VarUtils.h"

TfrmEPMRDgnsEdt::TfrmEPMRDgnsEdt(QWidget* owner, TDtMdObj* dtMdObj) : TFormBase(owner) {
  DtMdObj = dtMdObj;
  setObjectName(QStringLiteral("frmEPMRDgnsEdt"));
  setWindowTitle(QStringLiteral("Диагноз"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* main = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  dbEdEhDSUnCd = new QLineEdit(this);
  dbEdEhDSUnCd->setObjectName(QStringLiteral("dbEdEhDSUnCd"));
  dbEdEhDSUnCd->setProperty("tag", 1);
  dbEdEhDSUnCd->setToolTip(QStringLiteral("Код диагноза по МКБ-X"));
  dbEdEhDSUnCd->setMaximumWidth(110);
  KbdLayoutEngWhileFocused(dbEdEhDSUnCd);
  dbEdEhDSUnCd->installEventFilter(this);
  lblDSDescr = new QLabel(this);
  lblDSDescr->setObjectName(QStringLiteral("lblDSDescr"));
  lblDSDescr->setWordWrap(true);
  auto* code = new QHBoxLayout();
  code->addWidget(dbEdEhDSUnCd);
  code->addWidget(lblDSDescr, 1);
  form->addRow(QStringLiteral("Диагноз:"), code);
  cmbBxDSTp = new QComboBox(this);
  cmbBxDSTp->setObjectName(QStringLiteral("cmbBxDSTp"));
  form->addRow(QStringLiteral("Вид:"), cmbBxDSTp);
  cmbBxDSCh = new QComboBox(this);
  cmbBxDSCh->setObjectName(QStringLiteral("cmbBxDSCh"));
  form->addRow(QStringLiteral("Характ заб:"), cmbBxDSCh);
  main->addLayout(form);
  main->addLayout(NewOkCancelRow(this, btnOk, btnCancel));
  actLookup = new QAction(this);
  actLookup->setObjectName(QStringLiteral("actLookup"));
  actLookup->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  addAction(actLookup);
  connect(actLookup, &QAction::triggered, this, [this] { RunClick([this] { actLookupExecute(); }); });
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { actOkExecute(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(520, 140);
}

TfrmEPMRDgnsEdt::~TfrmEPMRDgnsEdt() = default;

void TfrmEPMRDgnsEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Only a show made by the program fills the controls; one from the window system, such as
  // restoring a minimised window, must not overwrite what was typed.
  if (!event->spontaneous()) FormShow();
}

bool TfrmEPMRDgnsEdt::eventFilter(QObject* watched, QEvent* event) {
  // FShowing keeps a focus change during FormShow, for example one caused by an error message,
  // from starting a second lookup. A hidden dialog looks nothing up.
  if (watched == dbEdEhDSUnCd && event->type() == QEvent::FocusOut && !FShowing && isVisible())
    RunClick([this] { dbEdEhDSUnCdExit(); });
  return TFormBase::eventFilter(watched, event);
}

// The mask leaves its point in the text even when nothing is typed, so it has to be removed:
// "I10.0" gives "I100" and an empty field "." gives "".
QString TfrmEPMRDgnsEdt::EditCode() const {
  QString cd = dbEdEhDSUnCd->text();
  cd.remove(QLatin1Char('.'));
  cd.remove(QLatin1Char(' '));
  return cd.trimmed().toUpper();
}

void TfrmEPMRDgnsEdt::FormShow() {
  // The lower-case n positions are optional, so a three-character code passes the mask as well.
  FShowing = true;
  // Upper case, the point shown but not kept.
  dbEdEhDSUnCd->setInputMask(QStringLiteral(">nnn.nnnn;_"));
  cmbBxDSTp->clear();
  if (TClientDataSet* t = gDtMdLookup ? gDtMdLookup->Table(QStringLiteral("clDSDSTp")) : nullptr) {
    for (t->First(); !t->Eof(); t->Next()) {
      const int id = t->FieldByName(QStringLiteral("DSTP_ID"))->AsInteger();
      cmbBxDSTp->addItem(QStringLiteral("%1, %2").arg(id).arg(t->FieldByName(QStringLiteral("DSTP_NAME"))->AsString()), id);
    }
  }
  // findData gives -1 for a type missing from the table; nothing is then selected, and OK leaves
  // the entry's type as it was.
  cmbBxDSTp->setCurrentIndex(FDgns ? cmbBxDSTp->findData(int(FDgns->DstpCd)) : -1);
  cmbBxDSCh->clear();
  // The blank first entry carries -1, the value for no disease character.
  cmbBxDSCh->addItem(QString(), -1);
  FDSCharLst = std::make_unique<TDSCharLst>(true, DtMdObj);
  if (!FDSCharLst->LoadAll()) {
    ShowErrorMsg(FDSCharLst->LastError());
    FShowing = false;
    return;
  }
  for (int i = 0; i < FDSCharLst->Count(); ++i) {
    const TDSChar* c = FDSCharLst->Item(i);
    cmbBxDSCh->addItem(QStringLiteral("%1, %2 (%3)").arg(c->Id()).arg(c->Name(), VarToStr(c->CdExt())), c->Id());
  }
  // A character code missing from the list falls back to the blank entry at index 0.
  cmbBxDSCh->setCurrentIndex(FDgns ? std::max(0, cmbBxDSCh->findData(int(FDgns->DschCd))) : 0);
  lblDSDescr->clear();
  dbEdEhDSUnCd->setText(FDgns ? FDgns->DsunCd : QString());
  LookupCode(false);
  FShowing = false;
}

void TfrmEPMRDgnsEdt::LookupCode(bool strict) {
  // Remembered before the load, so a code that was not found counts as looked up too and OK does
  // not report it a second time.
  FLookedUpCd = EditCode();
  TDiagns d(DtMdObj);
  d.SetDSUnCd(EditCode());
  if (d.LoadByDSUnCd(strict)) {
    lblDSDescr->setText(d.NameJoin());
    return;
  }
  lblDSDescr->clear();
  dbEdEhDSUnCd->setFocus();
  ShowErrorMsg(d.LastError());
}

void TfrmEPMRDgnsEdt::dbEdEhDSUnCdExit() { LookupCode(true); }

void TfrmEPMRDgnsEdt::actLookupExecute() {
  if (focusWidget() != dbEdEhDSUnCd || !gDtMdLookup) return;
  Word keyIdx = 0;
  QString caption;
  TIBQuery* q = gDtMdLookup->GetDgnsLookupQry(QString(), keyIdx, caption);
  if (!q) return;
  // An empty field goes to the lookup as Null, not as an empty string.
  QVariant value = EditCode().isEmpty() ? VarNull() : QVariant(EditCode());
  if (ShowLookupEh(q, value, caption, false, keyIdx)) {
    dbEdEhDSUnCd->setText(VarToStr(value));
    LookupCode(false);
  }
}

// The code lookup has to come first, because the description stored below is read from the label
// that the lookup fills. A refused check keeps the dialog open with the entry already changed; the
// next OK overwrites it, and a cancel restores it.
void TfrmEPMRDgnsEdt::actOkExecute() {
  if (!FDgns || !FDgnsLst) return;
  // A code typed but not yet looked up (the edit not left) is looked up first.
  if (EditCode() != FLookedUpCd) LookupCode(true);
  FDgns->DsunCd = EditCode();
  if (cmbBxDSTp->currentIndex() >= 0) {
    FDgns->DstpCd = std::int16_t(cmbBxDSTp->currentData().toInt());
    const QString text = cmbBxDSTp->currentText();
    FDgns->DstpText = text;
  }
  if (cmbBxDSCh->currentIndex() >= 0) {
    FDgns->DschCd = std::int16_t(cmbBxDSCh->currentData().toInt());
    // The text is cleared first so that the blank choice (-1) leaves no old name behind. Otherwise
    // it is rebuilt as "name (external code)", without the leading number shown in the box.
    FDgns->DschText.clear();
    if (FDgns->DschCd != -1)
      for (int i = 0; i < FDSCharLst->Count(); ++i)
        if (FDSCharLst->Item(i)->Id() == FDgns->DschCd)
          FDgns->DschText = QStringLiteral("%1 (%2)").arg(FDSCharLst->Item(i)->Name(), VarToStr(FDSCharLst->Item(i)->CdExt()));
  }
  FDgns->DsNameJoin = lblDSDescr->text();
  // A new diagnosis enters the list once, however often OK is pressed.
  if (FMode == cModeAdd && FDgnsLst->IndexOf(FDgns) < 0) {
    // Ownership passes to the list here, while FDgns goes on pointing to the same object for the
    // check and for a later OK.
    FDgnsLst->Add(std::unique_ptr<TEPMRDgns>(FDgns));
    FAppended = true;
  }
  // In the list the entry is compared with the others only.
  QString message;
  const int mode = FDgnsLst->IndexOf(FDgns) >= 0 ? cModeEdit : FMode;
  if (!CheckDgnsLst(*FDgnsLst, FDgns, mode, message)) {
    ShowErrorMsg(message);
    return;
  }
  SetModalResult(QDialog::Accepted);
}

// The copy is taken by value at this moment, so changes made to the entry before this call are not
// undone by a cancel.
void TfrmEPMRDgnsEdt::SetDgns(TEPMRDgns* value) {
  FDgns = value;
  FPrior = value ? std::make_unique<TEPMRDgns>(*value) : nullptr;
}

void TfrmEPMRDgnsEdt::reject() {
  // OK writes into the entry before its check: a cancel after a refused OK
  // gives the entry back its values as they were.
  if (FDgns && FPrior) *FDgns = *FPrior;
  // A new diagnosis appended by a refused OK leaves the list again.
  if (FAppended && FDgnsLst) {
    const int i = FDgnsLst->IndexOf(FDgns);
    // The second release gives the object up without deleting it: the caller owns the diagnosis
    // again, which Appended() then reports as false.
    if (i >= 0) FDgnsLst->Release(i).release();
    FAppended = false;
  }
  TFormBase::reject();
}
