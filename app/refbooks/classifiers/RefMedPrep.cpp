/*
 * Shows the medicines in an upper grid and, on two tabs, the prices and schemes of the current
 * one, all from a data module created by the window. Medicines are changed in place through the
 * navigator; prices and schemes are changed in dialogs. An edit loads one record into an object
 * kept by the data module, lets the dialog work on it and reopens the detail query on its id.
 * Commands run through Guarded, which reports exceptions and then recomputes which actions are
 * enabled. The checkbox for actual records, the private settings and the data module hold the same
 * flag and are set together.
 */
#include "RefMedPrep.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppScale.h"
#include "AppType.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DMRefMedPrep.h"
#include "DTools2Msg.h"
#include "IBQuery.h"
#include "MedPrepPriceEdt.h"
#include "StrList.h"
#include "UnMedPrepPrice.h"
#include "UnMedPrepSch.h"
#include "VarUtils.h"

TfrmRefMedPrep::TfrmRefMedPrep(QWidget* owner) : TfrmRefMedPrep(owner, gDtMdRef ? gDtMdRef->DtMdObj : nullptr) {}

TfrmRefMedPrep::TfrmRefMedPrep(QWidget* owner, TDtMdObj* dtMdObj) : TfrmRefPattern(owner) {
  DtMdObj = dtMdObj;
  setObjectName(QStringLiteral("frmRefMedPrep"));
  SetOwnCaption(QStringLiteral("Лекарственный препарат"));
  resize(930, 574);
  DtMdRefMedPrep = new TDtMdRefMedPrep(this, DtMdObj);
  TDtMdRefMedPrep* dm = DtMdRefMedPrep;
  auto* splitter = new QSplitter(Qt::Vertical, pnlClient);
  grBxMedPrep = new QGroupBox(splitter);
  auto* top = new QVBoxLayout(grBxMedPrep);
  auto* nav = new TDBNavigatorExt(grBxMedPrep);
  // Moving and refreshing are hidden here, and so is Edit; the remaining buttons act on the
  // medicines.
  for (auto b : {TDBNavigatorExt::nbFirst, TDBNavigatorExt::nbPrior, TDBNavigatorExt::nbNext, TDBNavigatorExt::nbLast,
                 TDBNavigatorExt::nbEdit, TDBNavigatorExt::nbRefresh})
    nav->Button(b)->hide();
  // Bounded by both counts, so a hint list shorter than the set of buttons leaves the rest with
  // their own tooltips.
  if (NavigatorHintLst)
    for (int i = 0; i < TDBNavigatorExt::nbCount && i < NavigatorHintLst->Count(); ++i)
      nav->Button(TDBNavigatorExt::TNavigateBtn(i))->setToolTip(NavigatorHintLst->Strings(i));
  TDataSet* prep = dm->IBqryMedPrep;
  // The medicines dataset is captured directly, so these buttons act on it even while a tab has
  // the focus.
  connect(nav, &TDBNavigatorExt::ButtonClicked, this, [this, prep](int b) { Guarded([prep, b] { DataSetNavigate(prep, b); }); });
  top->addWidget(nav, 0, Qt::AlignLeft);
  dbgEhMedPrep = new TDBGridEh(grBxMedPrep);
  dbgEhMedPrep->setObjectName(QStringLiteral("dbgEhMedPrep"));
  GridEh = dbgEhMedPrep;
  MainDataSet = prep;
  dSrcActive->SetDataSet(prep);
  dbgEhMedPrep->SetDataSource(dSrcActive);
  KeyFieldName = QStringLiteral("MDPREP_CD");
  ResultFieldName = QStringLiteral("MDPREP_CD");
  ShowColumns({{"MDPREP_CD", "Код"}, {"MDPREP_NAME", "Наименование"}, {"MDPREP_DT_BEG", "Дата нач"}, {"MDPREP_DT_END", "Дата кон"}});
  dbgEhMedPrep->Column(QStringLiteral("MDPREP_NAME")).Width = ScaleValue(520);
  // Maroon text marks a medicine whose end date is before the working date: one that ended the day
  // before is marked, one that ends on that very day is not, nor is one with no end date. The
  // current row keeps its normal colour while the grid has the focus, so that it stays readable
  // under the selection.
  dbgEhMedPrep->OnGetCellParams = [prep](TDBGridEh* grid, int row, TField*, TDBGridEh::TCellParams& p) {
    const bool focused = grid->currentIndex().row() == row && grid->hasFocus();
    const QVariant end = prep->RowValue(row, prep->FieldByName(QStringLiteral("MDPREP_DT_END"))->Index());
    if (!focused && !VarIsClear(end) && end.toDate() < gPrivVar->DtWork) p.Text = QColor(128, 0, 0);
  };
  top->addWidget(dbgEhMedPrep, 1);
  PageControl = new QTabWidget(splitter);
  // Page fills the grid and the three action members through its reference parameters and uses
  // PageControl as parent. So PageControl must exist before these calls, and the columns and
  // bindings below must come after them.
  PageControl->addTab(Page(dm->IBqryMedPrepPrice, dbgEhMedPrepPrice, QStringLiteral("dbgEhMedPrepPrice"), actPriceIns, actPriceEdt,
                           actPriceDel),
                      QStringLiteral("Стоимость"));
  PageControl->addTab(Page(dm->IBqryMedPrepSch, dbgEhMedPrepSch, QStringLiteral("dbgEhMedPrepSch"), actSchIns, actSchEdt, actSchDel),
                      QStringLiteral("Схема применения (N021)"));
  dbgEhMedPrepPrice->ShowOnlyFields(dm->IBqryMedPrepPrice,
                                    {{"MDPREPPR_PRICE", "Цена"}, {"MDPREPPR_DT_BEG", "Дата нач"}, {"MDPREPPR_DT_END", "Дата кон"}});
  dbgEhMedPrepSch->ShowOnlyFields(dm->IBqryMedPrepSch, {{"MDTHRSCH_CD", "Код схемы"},
                                                        {"MDPREPSCH_CD_EXT", "Код расширенного идентификатора препарата"},
                                                        {"MDPREPSCH_DT_BEG", "Дата нач"},
                                                        {"MDPREPSCH_DT_END", "Дата кон"}});
  PageControl->setCurrentIndex(0);
  ClientLayout()->addWidget(splitter);
  toolBarCheck->setVisible(true);
  actLevelUp->setVisible(false);
  actLevelDown->setVisible(false);
  // Each handler runs inside Guarded, so an exception from the database is shown and does not
  // escape into the Qt event loop.
  const auto bind = [this](QAction* a, void (TfrmRefMedPrep::*handler)()) {
    connect(a, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  };
  bind(actPriceIns, &TfrmRefMedPrep::actPriceInsExecute);
  bind(actPriceEdt, &TfrmRefMedPrep::actPriceEdtExecute);
  bind(actPriceDel, &TfrmRefMedPrep::actPriceDelExecute);
  bind(actSchIns, &TfrmRefMedPrep::actSchInsExecute);
  bind(actSchEdt, &TfrmRefMedPrep::actSchEdtExecute);
  bind(actSchDel, &TfrmRefMedPrep::actSchDelExecute);
  // The enabled state is recomputed first, so a double click on an empty grid does nothing. Going
  // through the action also gives the double click the exception handling of bind.
  connect(dbgEhMedPrepPrice, &QTableView::doubleClicked, this, [this] {
    UpdateOwnActions();
    if (actPriceEdt->isEnabled()) actPriceEdt->trigger();
  });
  connect(dbgEhMedPrepSch, &QTableView::doubleClicked, this, [this] {
    UpdateOwnActions();
    if (actSchEdt->isEnabled()) actSchEdt->trigger();
  });
  // clicked is not emitted by setChecked, so restoring the stored state in showEvent does not
  // start this handler and its extra refresh.
  connect(chBxShowDataSetActual, &QCheckBox::clicked, this, [this] { Guarded([this] { chBxShowDataSetActualClick(); }); });
  // The signal covers the whole application, so FocusChanged has to sort out other windows itself.
  connect(qApp, &QApplication::focusChanged, this, &TfrmRefMedPrep::FocusChanged);
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) {
    UpdateActions();
    UpdateOwnActions();
  };
  // Page has put one source per tab into FSources; the buttons of a tab follow the changes of its
  // own rows.
  for (TDataSource* s : FSources) s->OnDataChange = [this](TDataSource*, TField*) { UpdateOwnActions(); };
  InitResult = 0;
}

// Child widgets are destroyed only after this body, so the grids let go of their sources before
// the sources are deleted. The handler on dSrcActive captures this and is removed first.
TfrmRefMedPrep::~TfrmRefMedPrep() {
  dSrcActive->OnDataChange = nullptr;
  for (TDBGridEh* g : {dbgEhMedPrep, dbgEhMedPrepPrice, dbgEhMedPrepSch}) g->SetDataSource(nullptr);
  for (TDataSource* s : FSources) delete s;
}

// Builds one tab: a toolbar with three commands above a read-only grid. The grid and the actions
// are returned through the reference parameters, the page as the result.
QWidget* TfrmRefMedPrep::Page(TDataSet* ds, TDBGridEh*& grid, const QString& name, QAction*& ins, QAction*& edt, QAction*& del) {
  auto* page = new QWidget(PageControl);
  auto* l = new QVBoxLayout(page);
  l->setContentsMargins(2, 2, 2, 2);
  auto* bar = new QToolBar(page);
  const auto action = [this, page, bar](const QString& caption, const QKeySequence& key) {
    auto* a = new QAction(caption, this);
    a->setShortcut(key);
    // Both tabs use the same Insert, F9 and Ctrl+Delete. The shortcuts work only while the focus
    // is inside their own page; with window-wide scope the two sets would be ambiguous and neither
    // would fire.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    page->addAction(a);
    bar->addAction(a);
    return a;
  };
  ins = action(QStringLiteral("Добавить"), QKeySequence(Qt::Key_Insert));
  edt = action(QStringLiteral("Изменить"), QKeySequence(Qt::Key_F9));
  del = action(QStringLiteral("Удалить"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  l->addWidget(bar);
  grid = new TDBGridEh(page);
  grid->setObjectName(name);
  grid->SetReadOnly(true);
  // The source has no owner; FSources keeps it for the destructor.
  auto* src = new TDataSource(ds);
  FSources.push_back(src);
  grid->SetDataSource(src);
  l->addWidget(grid, 1);
  return page;
}

void TfrmRefMedPrep::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // Also reached after an exception, so the buttons match whatever state the failed work left.
  UpdateOwnActions();
}

void TfrmRefMedPrep::showEvent(QShowEvent* event) {
  // The stored "actual" state first, then the base's show (refresh and count).
  if (!FShownOnce && gPrivVar) {
    chBxShowDataSetActual->setChecked(gPrivVar->ShowActualMedPrep);
    // The checkbox and the data module each hold this flag. RefreshDataSet reads the checkbox, so
    // both are set before the base's show starts loading.
    DtMdRefMedPrep->SetShowActual(gPrivVar->ShowActualMedPrep);
  }
  TfrmRefPattern::showEvent(event);
  if (FShownOnce) return;
  FShownOnce = true;
  ShowNavigatorMoveButtonsOnly(92);
  UpdateOwnActions();
}

void TfrmRefMedPrep::FocusChanged(QWidget*, QWidget* now) {
  // The new focus is null when the application loses it, and dialogs are separate windows; in both
  // cases the last choice stays in force.
  if (!now || now->window() != this) return;
  for (TDBGridEh* g : {dbgEhMedPrep, dbgEhMedPrepPrice, dbgEhMedPrepSch})
    if (g->parentWidget()->isAncestorOf(now)) {
      GridEh = g;
      if (dSrcActive->DataSet() != g->DataSet()) dSrcActive->SetDataSet(g->DataSet());
    }
}

// Reads the filter from the checkbox at the moment of the call, so the box must have its final
// state before a refresh. The buttons are recomputed because the current medicine may have
// changed.
bool TfrmRefMedPrep::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) {
  const bool ok = DtMdRefMedPrep->RefreshMedPrep(keyValue, paramValue, gPrivVar->DtWork, chBxShowDataSetActual->isChecked(), orderBy);
  UpdateOwnActions();
  return ok;
}

// Stores the new state first, then reloads, and counts last, so the count belongs to the new list.
void TfrmRefMedPrep::chBxShowDataSetActualClick() {
  const bool on = chBxShowDataSetActual->isChecked();
  if (gPrivVar) gPrivVar->ShowActualMedPrep = on;
  DtMdRefMedPrep->SetShowActual(on);
  actRefreshDSExecute();
  actRecordCountExecute();
}

void TfrmRefMedPrep::UpdateOwnActions() {
  if (!actSchDel) return;
  // A zero id means no current medicine. A new price or scheme takes this id as its owner, so
  // adding is disabled without one; changing and deleting need a row in their own list.
  const bool prep = DtMdRefMedPrep->CurrentMdPrepId() != 0;
  TDataSet* price = DtMdRefMedPrep->IBqryMedPrepPrice;
  TDataSet* sch = DtMdRefMedPrep->IBqryMedPrepSch;
  actPriceIns->setEnabled(prep);
  actSchIns->setEnabled(prep);
  for (QAction* a : {actPriceEdt, actPriceDel}) a->setEnabled(price->Active() && !price->IsEmpty());
  for (QAction* a : {actSchEdt, actSchDel}) a->setEnabled(sch->Active() && !sch->IsEmpty());
}

// Adds or changes a price. Nothing is saved in this method: the dialog works on the object it is
// given, and only its acceptance leads to a reload.
void TfrmRefMedPrep::EditPrice(bool inserting) {
  TDtMdRefMedPrep* dm = DtMdRefMedPrep;
  TMedPrepPrice* price = dm->MedPrepPrice;
  // The object is shared by all edits, so values left from the previous one are cleared first.
  price->Clear();
  // -1 stands for a record that has no id yet. Id and state are both set before Load, which is
  // called for a new record as well.
  price->SetId(inserting ? -1 : dm->IBqryMedPrepPrice->FieldByName(QStringLiteral("MDPREPPR_ID"))->AsInteger());
  price->SetDataSetState(inserting ? dssInsert : dssEdit);
  if (!price->Load()) return ShowErrorMsg(price->LastError());
  // Set after Load so that loading cannot overwrite it, and only for a new price; an existing one
  // is not moved to another medicine.
  if (inserting) price->SetOwnerId(dm->CurrentMdPrepId());
  // The dialog has no parent and is freed by the unique_ptr on every return. The price object
  // still belongs to the data module.
  std::unique_ptr<TfrmMedPrepPriceEdt> dlg(TFormBase::CreateObj<TfrmMedPrepPriceEdt>(nullptr, DtMdObj));
  dlg->SetMedPrepPrice(price);
  if (dlg->exec() != QDialog::Accepted) return;
  // The id is read after the dialog, because a new price entered it with -1.
  dm->ReopenMedPrepPrice(price->Id());
}

// Works as EditPrice does, on the scheme object and its query: clear, id, state, load, owner for a
// new record, dialog, reload.
void TfrmRefMedPrep::EditSch(bool inserting) {
  TDtMdRefMedPrep* dm = DtMdRefMedPrep;
  TMedPrepSch* sch = dm->MedPrepSch;
  sch->Clear();
  sch->SetId(inserting ? -1 : dm->IBqryMedPrepSch->FieldByName(QStringLiteral("MDPREPSCH_ID"))->AsInteger());
  sch->SetDataSetState(inserting ? dssInsert : dssEdit);
  if (!sch->Load()) return ShowErrorMsg(sch->LastError());
  if (inserting) sch->SetOwnerId(dm->CurrentMdPrepId());
  std::unique_ptr<TfrmMedPrepSchEdt> dlg(TFormBase::CreateObj<TfrmMedPrepSchEdt>(nullptr, DtMdObj));
  dlg->SetMedPrepSch(sch);
  if (dlg->exec() != QDialog::Accepted) return;
  dm->ReopenMedPrepSch(sch->Id());
}

// bind accepts only methods without parameters, so these wrappers supply the insert flag.
void TfrmRefMedPrep::actPriceInsExecute() { EditPrice(true); }
void TfrmRefMedPrep::actPriceEdtExecute() { EditPrice(false); }
void TfrmRefMedPrep::actSchInsExecute() { EditSch(true); }
void TfrmRefMedPrep::actSchEdtExecute() { EditSch(false); }

// Deletes the current price after a confirmation that names its start date. A refusal or a failed
// Delete leaves the list as it is.
void TfrmRefMedPrep::actPriceDelExecute() {
  TDataSet* q = DtMdRefMedPrep->IBqryMedPrepPrice;
  // The method is public and can be called without the button, so the button's enabled state is
  // not relied on.
  if (!q->Active() || q->IsEmpty()) return;
  if (!AskOkCancel(QStringLiteral("Удалить запись с Дата: '%1'?")
                       .arg(q->FieldByName(QStringLiteral("MDPREPPR_DT_BEG"))->AsDate().toString(QStringLiteral("dd.MM.yyyy")))))
    return;
  TMedPrepPrice* price = DtMdRefMedPrep->MedPrepPrice;
  price->SetId(q->FieldByName(QStringLiteral("MDPREPPR_ID"))->AsInteger());
  if (!price->Delete()) return ShowErrorMsg(price->LastError());
  // The deleted row cannot be returned to, so -1 is passed where an edit passes the record's id.
  DtMdRefMedPrep->ReopenMedPrepPrice(-1);
}

void TfrmRefMedPrep::actSchDelExecute() {
  TDataSet* q = DtMdRefMedPrep->IBqryMedPrepSch;
  if (!q->Active() || q->IsEmpty()) return;
  // Both values go into one arg call, which fills the places in a single pass; a percent sign with
  // a digit inside a scheme code is therefore not taken for a placeholder.
  if (!AskOkCancel(QStringLiteral("Удалить запись с Код схемы: '%1', Дата нач: '%2'?")
                       .arg(q->FieldByName(QStringLiteral("MDTHRSCH_CD"))->AsString().trimmed(),
                            q->FieldByName(QStringLiteral("MDPREPSCH_DT_BEG"))->AsDate().toString(QStringLiteral("dd.MM.yyyy")))))
    return;
  TMedPrepSch* sch = DtMdRefMedPrep->MedPrepSch;
  sch->SetId(q->FieldByName(QStringLiteral("MDPREPSCH_ID"))->AsInteger());
  if (!sch->Delete()) return ShowErrorMsg(sch->LastError());
  DtMdRefMedPrep->ReopenMedPrepSch(-1);
}
