/*
 * Edits the diagnosis and staff set of one realisation entry on a working copy. Showing the dialog
 * loads the entry into the widgets, FSetId and FSetDescr; lookups and clears change just these,
 * and btnOkClick writes them back, so Cancel leaves the entry as it was. The entry and the module
 * have to be set before the dialog is shown, as PickSet works through the module. A diagnosis
 * picked from the directory passes through DsCdExit just like a typed one, which gives both the
 * same check and the same source for the name.
 */
#include "CntrctItmCrEdt.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "DMCntrct.h"
#include "DMLookup.h"
#include "DMValidate.h"
#include "DTools2Err.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "MedPersSetExt.h"
#include "PrmVar.h"
#include "UnMedPersSet.h"
#include "VarUtils.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

// The input mask keeps its dot in text() even when nothing is typed, so the dot must go before a
// test for emptiness: "J06.9" gives "J069", and an untouched field, ".", gives an empty string.
QString CntrctCrDsCd(const QLineEdit* edit) {
  QString cd = edit->text();
  cd.remove(QLatin1Char('.'));
  return cd.trimmed();
}

namespace {
QToolButton* CntrctItmCrTool(QWidget* owner, const char* name, const QString& text) {
  auto* b = new QToolButton(owner);
  b->setObjectName(QLatin1String(name));
  b->setText(text);
  return b;
}
}  // namespace

TfrmCntrctItmCrEdt::TfrmCntrctItmCrEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmCntrctItmCrEdt"));
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  auto* dsRow = new QHBoxLayout();
  edDsCd = new QLineEdit(this);
  edDsCd->setObjectName(QStringLiteral("edDsCd"));
  // The mask raises letters to upper case and needs the first three places filled; until they are,
  // Qt does not emit editingFinished, so leaving the field does not start DsCdExit.
  edDsCd->setInputMask(QStringLiteral(">NNN.nnnn;_"));
  edDsCd->setToolTip(QStringLiteral("Код диагноза по МКБ-X"));
  edDsCd->setProperty("tag", 1);
  edDsCd->setMaximumWidth(90);
  btnDsCd = CntrctItmCrTool(this, "btnDsCd", QStringLiteral("..."));
  btnDsCd->setToolTip(QStringLiteral("Справочник"));
  lblDsName = new QLabel(this);
  lblDsName->setObjectName(QStringLiteral("lblDsName"));
  dsRow->addWidget(edDsCd);
  dsRow->addWidget(btnDsCd);
  dsRow->addWidget(lblDsName, 1);
  form->addRow(QStringLiteral("Диагноз:"), dsRow);
  auto* setRow = new QHBoxLayout();
  edMdPrsSet = new QLineEdit(this);
  edMdPrsSet->setObjectName(QStringLiteral("edMdPrsSet"));
  edMdPrsSet->setReadOnly(true);
  edMdPrsSet->setProperty("tag", 2);
  btnMdPrsSet = CntrctItmCrTool(this, "btnMdPrsSet", QStringLiteral("..."));
  btnMdPrsSetClear = CntrctItmCrTool(this, "btnMdPrsSetClear", QStringLiteral("X"));
  btnMdPrsSetClear->setToolTip(QStringLiteral("Очистить"));
  setRow->addWidget(edMdPrsSet, 1);
  setRow->addWidget(btnMdPrsSet);
  setRow->addWidget(btnMdPrsSetClear);
  form->addRow(QStringLiteral("Мед перс:"), setRow);
  lay->addLayout(form);
  auto* bar = new QHBoxLayout();
  bar->addStretch(1);
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  for (QPushButton* b : {btnOk, btnCancel, btnHelp}) bar->addWidget(b);
  lay->addLayout(bar);
  connect(edDsCd, &QLineEdit::editingFinished, this, [this] { RunClick([this] { DsCdExit(); }); });
  connect(btnDsCd, &QToolButton::clicked, this, [this] { RunClick([this] { LookupDs(); }); });
  connect(btnMdPrsSet, &QToolButton::clicked, this, [this] { RunClick([this] { PickSet(); }); });
  connect(btnMdPrsSetClear, &QToolButton::clicked, this, [this] { ClearSet(); });
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpTopic(HelpContext(), QString()); });
  // "Справочник" (Ctrl+Enter) and "Очистить" (Shift+F4) act on the focused field; Ok is F2.
  auto* lookup = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
  // Focus on anything but the set field, a button included, counts as the diagnosis; the clear
  // shortcut below follows the same rule.
  connect(lookup, &QShortcut::activated, this, [this] {
    RunClick([this] {
      if (focusWidget() == edMdPrsSet) PickSet();
      else LookupDs();
    });
  });
  auto* clear = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4), this);
  connect(clear, &QShortcut::activated, this, [this] {
    if (focusWidget() == edMdPrsSet) ClearSet();
    else ClearDs();
  });
  auto* ok = new QShortcut(QKeySequence(Qt::Key_F2), this);
  // F2 goes through the button's click, so it takes the same path as the mouse, RunClick included.
  connect(ok, &QShortcut::activated, btnOk, &QPushButton::click);
  resize(560, 130);
}

void TfrmCntrctItmCrEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Without an entry the fields keep what they hold.
  if (!FUsl) return;
  edDsCd->setText(FUsl->DsCd);
  lblDsName->setText(FUsl->DsName);
  FSetId = FUsl->MdPrsSetId;
  FSetDescr = FUsl->MdPrsSetDescr;
  edMdPrsSet->setText(FSetDescr);
}

bool TfrmCntrctItmCrEdt::DsCdExit() {
  const QString cd = CntrctCrDsCd(edDsCd).toUpper();
  // The mask puts the dot back on display: "J069" appears as "J06.9".
  edDsCd->setText(cd);
  if (cd.isEmpty()) {
    lblDsName->clear();
    return true;
  }
  TPrmVar prm;
  QString err;
  if (!gDtMdValidate->ValidateDgnsCd(cd, true, prm, err)) {
    // The focus is moved before the throw, because nothing after the throw runs.
    edDsCd->setFocus();
    throw Exception(err);
  }
  lblDsName->setText(VarToStr(prm.DsNameJoin));
  return true;
}

void TfrmCntrctItmCrEdt::LookupDs() {
  Word keyIdx = 0;
  QString caption;
  TIBQuery* l = gDtMdLookup->GetDgnsLookupQry(QString(), keyIdx, caption);
  if (!l) throw Exception(gDtMdLookup->LastErrMsg());
  const QString cd = CntrctCrDsCd(edDsCd);
  // A blank field goes in as null, so the list opens without a current code.
  QVariant v = cd.isEmpty() ? VarNull() : QVariant(cd);
  if (!ShowLookupEh(l, v, caption, false, keyIdx)) return;
  edDsCd->setText(VarToStr(v));
  // setText does not emit editingFinished, so the check that also fills in the name is called by
  // hand.
  DsCdExit();
}

void TfrmCntrctItmCrEdt::PickSet() {
  TMedPersSet* set = FDm->MedPersSet();
  // The set object comes from the module, not from this dialog, so the id, date and both filters
  // are given anew instead of relying on what an earlier use left there.
  set->SetSetId(FSetId);
  set->SetPodrFilter(QStringLiteral("-1"));
  set->SetOnDate(gPrivVar ? gPrivVar->DtWork : Today());
  set->SetMdSpcFilter(VarNull());
  if (!SelectMedPersSet(FDm->DtMdObj(), *set)) return;
  // A selection confirmed without a set is held as null; no description is then asked for, and
  // btnOkClick will refuse it.
  FSetId = VarIsClear(set->SetId()) ? VarNull() : set->SetId();
  QVariant descr = VarNull();
  if (!VarIsClear(FSetId)) gDtMdValidate->GetMedPersSetDescr(int(VarToIntDef(FSetId, -1)), descr);
  FSetDescr = VarToStr(descr);
  edMdPrsSet->setText(FSetDescr);
}

void TfrmCntrctItmCrEdt::ClearDs() {
  edDsCd->clear();
  lblDsName->clear();
}

void TfrmCntrctItmCrEdt::ClearSet() {
  FSetId = VarNull();
  FSetDescr.clear();
  edMdPrsSet->clear();
}

void TfrmCntrctItmCrEdt::btnOkClick() {
  // This test stands before the first assignment, so a refused OK leaves the entry wholly
  // unchanged.
  if (VarIsClear(FSetId)) throw Exception(QStringLiteral("Не указано значение поля 'Мед перс'"));
  FUsl->DsCd = CntrctCrDsCd(edDsCd);
  // A blank code takes a blank name, whatever the label still shows.
  FUsl->DsName = FUsl->DsCd.isEmpty() ? QString() : lblDsName->text();
  FUsl->MdPrsSetId = FSetId;
  FUsl->MdPrsSetDescr = FSetDescr;
  accept();
}
