/*
 * Edits one contract item directly on the module's IBqryCntrctItmEdt record, with no copy of its
 * own. SetDtMdCntrct ties the widgets to the dataset fields and has to run before the dialog is
 * used. Lookups and clears from the buttons or the base dialog's commands are told apart by a tag,
 * 1 for the service, 2 for the executor and 3 for the "Назначил" set, and the set commands write
 * the id into the record. OK checks and then applies the record; hiding the dialog cancels
 * whatever is still pending.
 */
#include "CntrctItmEdt.h"

#include "AppDef.h"
#include "AppProc.h"
#include "DMCntrct.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DTools2DataSet.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "FieldAccess.h"
#include "FieldBinder.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "MedPersSetExt.h"
#include "UnGlbVar.h"
#include "UnMedPersSet.h"
#include "UnUsl.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
// Name of the dynamic property that holds the tag. A widget without it reads as 0, which
// LookupByTag ignores.
const char* const cCntrctItmEdtTag = "Tag";

QLineEdit* CntrctItmEdtLine(QWidget* owner, const char* name, bool readOnly = false) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(QLatin1String(name));
  e->setReadOnly(readOnly);
  return e;
}

QToolButton* CntrctItmEdtButton(QWidget* owner, const char* name, const QString& text) {
  auto* b = new QToolButton(owner);
  b->setObjectName(QLatin1String(name));
  b->setText(text);
  // The buttons never take the focus on a click, so it stays on the edit line, where the
  // focus-based lookup and clear commands look for their tag.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}
}  // namespace

TfrmCntrctItmEdt::TfrmCntrctItmEdt(QWidget* owner) : TfrmRecordEdt(owner) {
  setObjectName(QStringLiteral("frmCntrctItmEdt"));
  setWindowTitle(QStringLiteral("Элемент состава договора"));
  auto* form = new QFormLayout();
  edAnnxDt = NewDateEdit(this, "edAnnxDt");
  form->addRow(QStringLiteral("Дата создания:"), edAnnxDt);
  edAnnxNmb = CntrctItmEdtLine(this, "edAnnxNmb");
  form->addRow(QStringLiteral("№ прил:"), edAnnxNmb);
  auto* uslRow = new QHBoxLayout();
  edUslCd = CntrctItmEdtLine(this, "edUslCd");
  edUslCd->setProperty(cCntrctItmEdtTag, 1);
  btnUslCd = CntrctItmEdtButton(this, "btnUslCd", QStringLiteral("..."));
  edUslName = CntrctItmEdtLine(this, "edUslName", true);
  uslRow->addWidget(edUslCd);
  uslRow->addWidget(btnUslCd);
  uslRow->addWidget(edUslName, 1);
  form->addRow(QStringLiteral("Код услуги:"), uslRow);
  auto* priceRow = new QHBoxLayout();
  edPrice = CntrctItmEdtLine(this, "edPrice");
  priceRow->addWidget(edPrice);
  priceRow->addWidget(new QLabel(QStringLiteral("руб.коп"), this));
  priceRow->addStretch(1);
  form->addRow(QStringLiteral("Цена:"), priceRow);
  edQtty = CntrctItmEdtLine(this, "edQtty");
  form->addRow(QStringLiteral("Колич:"), edQtty);
  Body()->addLayout(form);
  // Builds one staff set group and hands the new widgets back through the reference parameters.
  // The line is read-only because it shows a description, while the choice itself is stored as an
  // id in another field.
  const auto setBox = [this](const QString& title, QLineEdit*& ed, QToolButton*& pick, QToolButton*& clear,
                             const char* edName, const char* pickName, const char* clearName, int tag) {
    auto* box = new QGroupBox(title, this);
    auto* row = new QHBoxLayout(box);
    row->addWidget(new QLabel(QStringLiteral("Мед перс:"), box));
    ed = CntrctItmEdtLine(box, edName, true);
    ed->setProperty(cCntrctItmEdtTag, tag);
    pick = CntrctItmEdtButton(box, pickName, QStringLiteral("..."));
    pick->setToolTip(QStringLiteral("Справочник (Ctrl+Enter)"));
    clear = CntrctItmEdtButton(box, clearName, QStringLiteral("X"));
    clear->setToolTip(QStringLiteral("Удалить все (Alt+F4)"));
    row->addWidget(ed, 1);
    row->addWidget(pick);
    row->addWidget(clear);
    Body()->addWidget(box);
  };
  setBox(QStringLiteral("Исполнитель"), edMdPrsSet, btnMdPrsSet, btnMdPrsSetClear, "edMdPrsSet", "btnMdPrsSet",
         "btnMdPrsSetClear", 2);
  setBox(QStringLiteral("Назначил"), edMdPrsSetDir, btnMdPrsSetDir, btnMdPrsSetDirClear, "edMdPrsSetDir",
         "btnMdPrsSetDir", "btnMdPrsSetDirClear", 3);
  auto* form2 = new QFormLayout();
  edUslCdInsCmp = CntrctItmEdtLine(this, "edUslCdInsCmp");
  form2->addRow(QStringLiteral("Код услуги СМО:"), edUslCdInsCmp);
  Body()->addLayout(form2);
  connect(btnUslCd, &QToolButton::clicked, this, [this] { RunClick([this] { LookupByTag(1); }); });
  connect(btnMdPrsSet, &QToolButton::clicked, this, [this] { RunClick([this] { LookupByTag(2); }); });
  connect(btnMdPrsSetDir, &QToolButton::clicked, this, [this] { RunClick([this] { LookupByTag(3); }); });
  connect(btnMdPrsSetClear, &QToolButton::clicked, this, [this] { RunClick([this] { ClearSet(true); }); });
  connect(btnMdPrsSetDirClear, &QToolButton::clicked, this, [this] { RunClick([this] { ClearSet(false); }); });
  resize(560, 360);
}

TfrmCntrctItmEdt::~TfrmCntrctItmEdt() = default;

// Call it once per dialog and with a real module: the dataset is taken from it at once, and a
// second call would add another set of binders and connections to the same widgets.
void TfrmCntrctItmEdt::SetDtMdCntrct(TDtMdCntrct* dm) {
  FDm = dm;
  TDataSet* q = FDm->IBqryCntrctItmEdt;
  SetActiveDataSet(q);
  for (const auto& [w, f] : std::initializer_list<std::pair<QWidget*, const char*>>{
           {edAnnxDt, "CNTRCTANNX_DT"}, {edAnnxNmb, "CNTRCTANNX_NMB"}, {edUslCd, "USL_CD_JOIN"},
           {edUslName, "USL_NAME_JOIN"}, {edPrice, "CNTRCTITM_PRICE"}, {edQtty, "CNTRCTITM_QTTY"},
           {edMdPrsSet, "MDPRSSET_DESCR"}, {edMdPrsSetDir, "MDPRSSET_DESCR_DIR"}, {edUslCdInsCmp, "USL_CD_INSCMP"}})
    new TFieldBinder(w, q, QLatin1String(f), w);
  // textChanged also fires when the text is set by code, unlike textEdited, so the hint follows
  // changes that come from the record.
  connect(edMdPrsSet, &QLineEdit::textChanged, this, [this] { ShowSetHints(); });
  connect(edMdPrsSetDir, &QLineEdit::textChanged, this, [this] { ShowSetHints(); });
}

// The set fields show the whole description as their hint.
void TfrmCntrctItmEdt::ShowSetHints() {
  edMdPrsSet->setToolTip(edMdPrsSet->text());
  edMdPrsSetDir->setToolTip(edMdPrsSetDir->text());
}

void TfrmCntrctItmEdt::LookupExecute() {
  // With no focused widget the tag is 0 and the command does nothing.
  const QWidget* w = focusWidget();
  LookupByTag(w ? w->property(cCntrctItmEdtTag).toInt() : 0);
}

void TfrmCntrctItmEdt::LookupByTag(int tag) {
  if (!FDm) return;
  TDataSet* q = FDm->IBqryCntrctItmEdt;
  if (tag == 1) {
    // Type ids 3 and 5, for example, become "3,5"; the same string narrows the lookup and appears
    // in its caption.
    const QString uslTp = gPrivVar ? gPrivVar->UslTpIdLst.join(QStringLiteral(",")) : QString();
    const QVariant dtBeg = QryGetValue(FDm->IBqrySel,
                                       QStringLiteral("SELECT CNTRCT_DT_BEG FROM CONTRACT WHERE CNTRCT_ID = %1")
                                           .arg(FDm->CntrctId()),
                                       0);
    // The contract's start date decides which date the price lookup gets, even when the item is
    // dated later. The item's own date is used just when the contract has no start date.
    const QDate dt = VarIsClear(dtBeg) ? Fld(q, "CNTRCTANNX_DT")->AsDate() : dtBeg.toDate();
    TIBQuery* l = gDtMdLookup->GetUslPriceLookupQry(gGlbVar ? gGlbVar->LpuId : -1, QString(), uslTp, FDm->PayTppId(),
                                                    false, QString(), VarNull(), VarNull(), VarNull(), VarNull(), dt);
    // No query means the lookup could not be prepared, and the lookup module holds the reason.
    if (!l) throw Exception(gDtMdLookup->LastErrMsg());
    ShowLookupEhForField(q, QStringLiteral("USL_CD_JOIN"), l, false, 0,
                         QStringLiteral("Услуга для вида услуги: %1").arg(uslTp));
  } else if (tag == 2 || tag == 3) {
    PickSet(tag == 2);
  }
}

// Serves both staff sets; the flag picks the field and the filters. The current id is passed in
// first, so the selection starts from the set already in the record, and the item's date is the
// date it works on.
void TfrmCntrctItmEdt::PickSet(bool executor) {
  TDataSet* q = FDm->IBqryCntrctItmEdt;
  TMedPersSet* set = FDm->MedPersSet();
  const char* field = executor ? "MDPRSSET_ID" : "MDPRSSET_ID_DIR";
  set->SetSetId(Val(q, field));
  set->SetOnDate(Fld(q, "CNTRCTANNX_DT")->AsDate());
  if (executor) {
    // An executor is limited by the departments and specialities of the item's service, so the
    // service should be chosen first; without one, -1 is passed as its id. A failed load stops
    // here instead of opening an unfiltered choice.
    if (!FDm->LoadUslPodrIdLst(int(VarToIntDef(Val(q, "USL_ID"), -1)))) throw Exception(FDm->LastError());
    // An empty department list is replaced by "-1", the same value the other set uses.
    set->SetPodrFilter(FDm->UslPodrIdLst().isEmpty() ? QStringLiteral("-1") : FDm->UslPodrIdLst());
    QVariant spc;
    FDm->GetUslMdSpcIdLst(int(VarToIntDef(Val(q, "USL_ID"), -1)), spc);
    set->SetMdSpcFilter(spc);
  } else {
    // Both filters are written here too, otherwise those of an earlier executor choice could still
    // apply to this one.
    set->SetPodrFilter(QStringLiteral("-1"));
    set->SetMdSpcFilter(VarNull());
  }
  // Leaving before DataSetEnsureEdit means a cancelled choice does not put the record into edit
  // mode.
  if (!SelectMedPersSet(FDm->DtMdObj(), *set)) return;
  DataSetEnsureEdit(q);
  Fld(q, field)->SetValue(set->SetId());
}

// Clears the id field and not the visible text, which is bound to a separate description field.
void TfrmCntrctItmEdt::ClearSet(bool executor) {
  TDataSet* q = FDm->IBqryCntrctItmEdt;
  DataSetEnsureEdit(q);
  Fld(q, executor ? "MDPRSSET_ID" : "MDPRSSET_ID_DIR")->Clear();
}

void TfrmCntrctItmEdt::FieldClearExecute() {
  const QWidget* w = focusWidget();
  const int tag = w ? w->property(cCntrctItmEdtTag).toInt() : 0;
  // The set lines need their id cleared, so they are handled here; the service code and the other
  // fields go to the base dialog's own clearing.
  if (tag == 2 || tag == 3) ClearSet(tag == 2);
  else TfrmRecordEdt::FieldClearExecute();
}

void TfrmCntrctItmEdt::OkExecute() {
  // The dialog closes just when both the check and the write succeed; after a failure it stays
  // open with the entered values still in the record.
  if (!FDm || !FDm->CheckCntrctItmRec()) return;
  if (FDm->ApplyCntrctItmEdt()) accept();
}

// Whatever was not written is dropped when the dialog goes.
void TfrmCntrctItmEdt::hideEvent(QHideEvent* event) {
  // OK, cancel and closing the window all hide the dialog, so this one place covers every way out.
  // A dataset that is already closed is left alone.
  if (FDm && FDm->IBqryCntrctItmEdt->Active()) CancelEditOrUpdates(FDm->IBqryCntrctItmEdt);
  TfrmRecordEdt::hideEvent(event);
}
