/*
 * Shows the institutions in a read-only list and, on two pages below it, the print forms and
 * licences of the contract side, which are edited in place. The constructor wires data sets, grids
 * and actions together; handlers run through Guarded, which reports exceptions and then refreshes
 * the action states. FocusChanged posts a page when focus leaves it and makes GridEh follow the
 * focus. Institutions themselves change through a separate edit query in EditLpu, after which the
 * list is reopened and the row found again by LPU_CD.
 */
#include "RefLPU.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppScale.h"
#include "AppType.h"
#include "CntrctForm.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMLPU.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "IBQuery.h"
#include "LPUEdt.h"
#include "RefPodr.h"
#include "UnFormFacade.h"
#include "UnPerson.h"
#include "VarUtils.h"

// The test keeps a null gDtMdRef from being dereferenced; the other constructor then receives a
// null object module.
TfrmRefLPU::TfrmRefLPU(QWidget* owner) : TfrmRefLPU(owner, gDtMdRef ? gDtMdRef->DtMdObj : nullptr) {}

TfrmRefLPU::TfrmRefLPU(QWidget* owner, TDtMdObj* dtMdObj) : TfrmRefPattern(owner) {
  DtMdObj = dtMdObj;
  setObjectName(QStringLiteral("frmRefLPU"));
  SetOwnCaption(QStringLiteral("ЛПУ"));
  resize(930, 574);
  SetHelpContext(16);
  // Must come before the grids are set up, because their data sets belong to this module. It takes
  // the window as owner and is not deleted in the destructor.
  DtMdLPU = new TDtMdLPU(this, DtMdObj);
  Person = new TPerson(DtMdObj);
  TDtMdLPU* dm = DtMdLPU;
  auto* splitter = new QSplitter(Qt::Vertical, pnlClient);
  grBxLPU = new QGroupBox(splitter);
  auto* top = new QVBoxLayout(grBxLPU);
  auto* bar = new QToolBar(grBxLPU);
  top->addWidget(bar);
  dbgEhLPU = new TDBGridEh(grBxLPU);
  dbgEhLPU->setObjectName(QStringLiteral("dbgEhLPU"));
  GridEh = dbgEhLPU;
  MainDataSet = dm->IBqryLPU;
  dSrcActive->SetDataSet(dm->IBqryLPU);
  dbgEhLPU->SetDataSource(dSrcActive);
  dbgEhLPU->SetReadOnly(true);
  KeyFieldName = QStringLiteral("LPU_ID");
  ResultFieldName = QStringLiteral("LPU_ID");
  ShowColumns({{"RGN_CD", "Код регион"},
               {"LPU_CD", "Код ЛПУ"},
               {"RG72_CD", "Код район"},
               {"LPU_NAME_SH", "Наименование краткое"},
               {"LPU_NAME", "Наименование полное"},
               {"LPU_ENABLED", "Активное ЛПУ"},
               {"LPU_DT_BEG", "Дата нач"},
               {"LPU_DT_END", "Дата кон"},
               {"LPU_UR", "Уровень"},
               {"LPU_KOEF_D", "Коэфф дифф"}});
  dbgEhLPU->Column(QStringLiteral("LPU_ENABLED")).CheckBox = true;
  TDataSet* lpu = dm->IBqryLPU;
  // Returns a paint callback for one data set and its end-date field. The field name is kept as a
  // bare pointer, so pass a string literal or something that lives as long as the grid.
  const auto endedMaroon = [](TDataSet* ds, const char* endField) {
    return [ds, endField](TDBGridEh* grid, int row, TField*, TDBGridEh::TCellParams& p) {
      const bool focused = grid->currentIndex().row() == row && grid->hasFocus();
      // Reads the value of the row being painted, not of the current record, since a grid paints
      // many rows while the data set stands on one.
      const QVariant end = ds->RowValue(row, ds->FieldByName(QLatin1String(endField))->Index());
      // The comparison is strict: a row that ended yesterday turns maroon, one that ends today
      // keeps its colour, and so does one with no end date. The current row keeps its normal text
      // colour while the grid has focus, so it stays readable on the selection.
      if (!focused && !VarIsClear(end) && end.toDate() < QDate::currentDate()) p.Text = QColor(128, 0, 0);
    };
  };
  dbgEhLPU->OnGetCellParams = endedMaroon(lpu, "LPU_DT_END");
  top->addWidget(dbgEhLPU, 1);
  auto* names = new QGridLayout();
  lblRgn = new QLabel(grBxLPU);
  lblRg72 = new QLabel(grBxLPU);
  names->addWidget(new QLabel(QStringLiteral("Регион:"), grBxLPU), 0, 0);
  names->addWidget(lblRgn, 0, 1);
  names->addWidget(new QLabel(QStringLiteral("Район:"), grBxLPU), 1, 0);
  names->addWidget(lblRg72, 1, 1);
  names->setColumnStretch(1, 1);
  top->addLayout(names);

  // Has to exist before Page is called, because Page uses it as the parent of the new page.
  PageControl = new QTabWidget(splitter);
  PageControl->addTab(Page(dm->IBqryCntrctPrnFrm, dbgEhCntrctPrnFrm, QStringLiteral("dbgEhCntrctPrnFrm")),
                      QStringLiteral("Печатная форма для договора"));
  PageControl->addTab(Page(dm->IBqryLPULic, dbgEhLPULic, QStringLiteral("dbgEhLPULic")), QStringLiteral("Лицензия"));
  // The two page grid pointers get their values from the Page calls above, through a reference
  // parameter, so column setup can't move ahead of them.
  dbgEhCntrctPrnFrm->ShowOnlyFields(dm->IBqryCntrctPrnFrm, {{"CNTRCTPRNFRM_ID", "Код"}, {"CNTRCTPRNFRM_NAME", "Наименование"}});
  dbgEhLPULic->ShowOnlyFields(dm->IBqryLPULic, {{"LPULIC_DT_BEG", "Дата нач"}, {"LPULIC_DT_END", "Дата кон"},
                                                {"LPULIC_DESCR", "Описание лицензии"}});
  dbgEhLPULic->OnGetCellParams = endedMaroon(dm->IBqryLPULic, "LPULIC_DT_END");
  PageControl->setCurrentIndex(0);
  ClientLayout()->addWidget(splitter);

  const auto action = [this, bar](const QString& caption, const QString& hint, const QKeySequence& key) {
    auto* a = new QAction(caption, this);
    a->setToolTip(hint);
    a->setShortcut(key);
    // Limits the shortcuts to focus inside grBxLPU. Without this, Ins or Ctrl+Del pressed in the
    // licence grid below could add or delete an institution.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grBxLPU->addAction(a);
    bar->addAction(a);
    return a;
  };
  actPodr = action(QStringLiteral("Подразделение"), QStringLiteral("Подразделения ЛПУ"), QKeySequence());
  actContract = action(QStringLiteral("Договор"), QStringLiteral("Договоры с ЛПУ"), QKeySequence(Qt::CTRL | Qt::Key_F3));
  actLPUEdt = action(QStringLiteral("Изменить"), QStringLiteral("Изменить запись"), QKeySequence(Qt::Key_F9));
  actLPUIns = action(QStringLiteral("Добавить"), QStringLiteral("Создать новую запись "), QKeySequence(Qt::Key_Insert));
  actLPUDel = action(QStringLiteral("Удалить"), QStringLiteral("Удалить запись"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  chBxShowLPUActive = new QCheckBox(QStringLiteral("Текущее активное ЛПУ"), grBxLPU);
  bar->addWidget(chBxShowLPUActive);
  dbgEhLPU->setContextMenuPolicy(Qt::ActionsContextMenu);
  dbgEhLPU->addAction(actPodr);
  dbgEhLPU->addAction(actContract);
  actLevelUp->setVisible(false);
  actLevelDown->setVisible(false);
  // Wraps each handler in Guarded, so a std::exception is reported here and does not travel out
  // through Qt's signal delivery.
  const auto bind = [this](QAction* a, void (TfrmRefLPU::*handler)()) {
    connect(a, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  };
  bind(actPodr, &TfrmRefLPU::actPodrExecute);
  bind(actContract, &TfrmRefLPU::actContractExecute);
  bind(actLPUEdt, &TfrmRefLPU::actLPUEdtExecute);
  bind(actLPUIns, &TfrmRefLPU::actLPUInsExecute);
  bind(actLPUDel, &TfrmRefLPU::actLPUDelExecute);
  bind(actDataExport, &TfrmRefLPU::actDataExportExecute);
  bind(actDataImport, &TfrmRefLPU::actDataImportExecute);
  // The clicked signal comes from the user's action and not from setChecked, so setting the box in
  // code would not start a refresh.
  connect(chBxShowLPUActive, &QCheckBox::clicked, this, [this] { Guarded([this] { chBxShowLPUActiveClick(); }); });
  // In select mode a double click does not open the editor. Otherwise the states are brought up to
  // date first, because the enabled flag then decides whether the edit is triggered.
  connect(dbgEhLPU, &QTableView::doubleClicked, this, [this] {
    if (IsSelectMode()) return;
    UpdateOwnActions();
    if (actLPUEdt->isEnabled()) actLPUEdt->trigger();
  });
  // This signal covers the whole application, which is why FocusChanged filters out other windows
  // itself.
  connect(qApp, &QApplication::focusChanged, this, &TfrmRefLPU::FocusChanged);
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) {
    UpdateActions();
    UpdateOwnActions();
  };
  SetAutoEdit(false);
  InitResult = 0;
}

TfrmRefLPU::~TfrmRefLPU() {
  // The callback captures this window and would touch its actions, so it is cleared before the
  // data sources are detached.
  dSrcActive->OnDataChange = nullptr;
  // The grids are child widgets and outlive this destructor body, so they must let go of their
  // sources before those are deleted.
  for (TDBGridEh* g : {dbgEhLPU, dbgEhCntrctPrnFrm, dbgEhLPULic}) g->SetDataSource(nullptr);
  for (TDataSource* s : FSources) delete s;
  delete Person;
}

// Builds one page with a navigator above a grid and returns the grid through the reference
// parameter. The data source goes into FSources, which the destructor frees, so a source made
// elsewhere for a page needs the same treatment.
QWidget* TfrmRefLPU::Page(TDataSet* ds, TDBGridEh*& grid, const QString& name) {
  auto* page = new QWidget(PageControl);
  auto* l = new QVBoxLayout(page);
  l->setContentsMargins(2, 2, 2, 2);
  auto* nav = new TDBNavigatorExt(page);
  // Moving, editing and refreshing are hidden, which leaves the insert, delete, post and cancel
  // buttons set up below.
  for (auto b : {TDBNavigatorExt::nbFirst, TDBNavigatorExt::nbPrior, TDBNavigatorExt::nbNext, TDBNavigatorExt::nbLast,
                 TDBNavigatorExt::nbEdit, TDBNavigatorExt::nbRefresh})
    nav->Button(b)->hide();
  nav->Button(TDBNavigatorExt::nbInsert)->setToolTip(QStringLiteral("Добавить запись (Ins)"));
  nav->Button(TDBNavigatorExt::nbDelete)->setToolTip(QStringLiteral("Удалить запись (Ctrl+Del)"));
  nav->Button(TDBNavigatorExt::nbPost)->setToolTip(QStringLiteral("Записать (F2)"));
  nav->Button(TDBNavigatorExt::nbCancel)->setToolTip(QStringLiteral("Отменить изменения"));
  connect(nav, &TDBNavigatorExt::ButtonClicked, this, [this, ds](int b) { Guarded([ds, b] { DataSetNavigate(ds, b); }); });
  l->addWidget(nav, 0, Qt::AlignLeft);
  grid = new TDBGridEh(page);
  grid->setObjectName(name);
  auto* src = new TDataSource(ds);
  FSources.push_back(src);
  grid->SetDataSource(src);
  l->addWidget(grid, 1);
  return page;
}

// Runs a handler and reports a std::exception to the user instead of letting it escape; other
// exception types pass through. The action states are refreshed after success and after a reported
// failure alike, since a failed handler may still have moved or closed a data set.
void TfrmRefLPU::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  UpdateOwnActions();
}

void TfrmRefLPU::showEvent(QShowEvent* event) {
  TfrmRefPattern::showEvent(event);
  // A window can be shown many times; the base class hears of each show, but the setup below runs
  // once.
  if (FShownOnce) return;
  FShownOnce = true;
  ShowNavigatorMoveButtonsOnly(92);
  dbgEhLPU->SetColor(palette().color(QPalette::Button));
  UpdateOwnActions();
}

void TfrmRefLPU::closeEvent(QCloseEvent* event) {
  // The order matters through short-circuiting: when the licence check refuses, the owned forms
  // are not asked to close and stay open. Either refusal ignores the event and keeps this window
  // open.
  if (!DtMdLPU->CheckActiveLicenses() || !CloseOwnedForms(this)) return event->ignore();
  TfrmRefPattern::closeEvent(event);
}

void TfrmRefLPU::FocusChanged(QWidget* old, QWidget* now) {
  // A null target means the application lost focus. In that case, and when another window gets it,
  // nothing is posted and GridEh stays as it was.
  if (!now || now->window() != this) return;
  // The test is on the whole page rather than the grid, so going from a grid to its navigator does
  // not post. Otherwise the cancel button would find the edit already written.
  for (TDBGridEh* g : {dbgEhCntrctPrnFrm, dbgEhLPULic})
    if (old && g->parentWidget()->isAncestorOf(old) && !g->parentWidget()->isAncestorOf(now))
      Guarded([g] { DataSetPostIfEdit(g->DataSet()); });
  // The three grids have different parent widgets, none inside another, so at most one matches.
  // Focus on the tab bar matches none and leaves GridEh unchanged.
  for (TDBGridEh* g : {dbgEhLPU, dbgEhCntrctPrnFrm, dbgEhLPULic})
    if (g == now || g->isAncestorOf(now) || g->parentWidget()->isAncestorOf(now)) {
      GridEh = g;
      if (dSrcActive->DataSet() != g->DataSet()) dSrcActive->SetDataSet(g->DataSet());
    }
}

bool TfrmRefLPU::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) {
  // ShowActiveOnly is the state last stored by chBxShowLPUActiveClick; the other arguments are
  // passed on unchanged.
  const bool ok = DtMdLPU->RefreshLpuList(keyValue, paramValue, ShowActiveOnly, orderBy);
  if (!ok) ShowErrorMsg(DtMdLPU->LastError);
  UpdateOwnActions();
  return ok;
}

void TfrmRefLPU::CloseDataSet() { DtMdLPU->IBqryLPU->Close(); }

// Looks at the two page data sets only, since the institution list is read-only here and is edited
// through its own query. An open edit or insert counts as unsaved, as do cached updates that are
// posted but not applied; a closed data set counts as saved.
bool TfrmRefLPU::IsDataSetSaved() {
  for (TDataSet* ds : {static_cast<TDataSet*>(DtMdLPU->IBqryLPULic), static_cast<TDataSet*>(DtMdLPU->IBqryCntrctPrnFrm)})
    if (ds->Active() && (ds->State() == dsEdit || ds->State() == dsInsert || ds->UpdatesPending())) return false;
  return true;
}

void TfrmRefLPU::CancelDataSetEdits() {
  CancelEditOrUpdates(DtMdLPU->IBqryLPULic);
  CancelEditOrUpdates(DtMdLPU->IBqryCntrctPrnFrm);
}

void TfrmRefLPU::UpdateOwnActions() {
  if (!actLPUDel) return;
  TDataSet* q = DtMdLPU->IBqryLPU;
  const bool row = q->Active() && !q->IsEmpty();
  for (QAction* a : {actPodr, actContract, actLPUEdt, actLPUDel}) a->setEnabled(row);
  // Replaces the value the loop has just set, because contracts need an available contract form as
  // well as a current row.
  actContract->setEnabled(row && CntrctFormAvailable());
  actLPUIns->setEnabled(true);
  actDataExport->setEnabled(row);
  // Needs only an open list, not a row, so data can also be loaded into an empty one.
  actDataImport->setEnabled(q->Active());
  lblRgn->setText(row ? q->FieldByName(QStringLiteral("C_RGN_DESCR"))->AsString() : QString());
  lblRg72->setText(row ? q->FieldByName(QStringLiteral("RG72_NAME"))->AsString().trimmed() : QString());
}

// Adds or changes an institution in the dialog through IBqryLPUEdt, so the list itself never
// enters edit mode. Cancelling closes that query and leaves the list untouched.
void TfrmRefLPU::EditLpu(bool inserting) {
  TDataSet* list = DtMdLPU->IBqryLPU;
  // A new record has no id yet, so -1 is passed and Append supplies the row; otherwise the id
  // comes from the current list row, which must exist.
  const int id = inserting ? -1 : list->FieldByName(QStringLiteral("LPU_ID"))->AsInteger();
  if (!DtMdLPU->OpenLpuEdt(id)) return ShowErrorMsg(DtMdLPU->LastError);
  TDataSet* edt = DtMdLPU->IBqryLPUEdt;
  if (inserting) edt->Append();
  else edt->Edit();
  TfrmLPUEdt dlg;
  dlg.SetDtMdLPU(DtMdLPU);
  const bool ok = dlg.exec() == QDialog::Accepted;
  // Read before Close, after which the row is no longer there to read. The user may have changed
  // the code in the dialog, so the value is taken after it ends.
  const QVariant cd = edt->FieldValue(QStringLiteral("LPU_CD"));
  edt->Close();
  if (!ok) return;
  // Back on the row by its code.
  list->Close();
  DtMdLPU->RefreshLpuList(VarNull(), VarNull(), ShowActiveOnly, QString());
  // The code works for both cases, as the id of an inserted row is not known here. With
  // ShowActiveOnly set, a row outside the filter is not found.
  list->Locate(QStringLiteral("LPU_CD"), cd);
}

void TfrmRefLPU::actLPUInsExecute() { EditLpu(true); }

// Refreshes and tests the state itself, because the method is public and can be called without
// going through the action.
void TfrmRefLPU::actLPUEdtExecute() {
  UpdateOwnActions();
  if (actLPUEdt->isEnabled()) EditLpu(false);
}

void TfrmRefLPU::actLPUDelExecute() {
  TDataSet* q = DtMdLPU->IBqryLPU;
  if (!q->Active() || q->IsEmpty()) return;
  if (!DtMdLPU->DeleteLpu(q)) return ShowErrorMsg(DtMdLPU->LastError);
  // Runs only after a successful delete; on failure the error is shown and the list keeps its
  // place.
  DataSetReopenLocate(q, QStringLiteral("LPU_CD"));
}

void TfrmRefLPU::chBxShowLPUActiveClick() {
  // Stored before the refresh, because RefreshDataSet reads the member and not the checkbox.
  ShowActiveOnly = chBxShowLPUActive->isChecked();
  actRefreshDSExecute();
}

// Opens the departments of the current institution. It does nothing without a current row or a
// form facade, or when the facade returns no form.
void TfrmRefLPU::actPodrExecute() {
  TDataSet* q = DtMdLPU->IBqryLPU;
  if (!q->Active() || q->IsEmpty() || !gFormFacade) return;
  auto* podr = gFormFacade->GetForm<TfrmRefPodr>(this, actPodr->text(), -1);
  if (!podr) return;
  // The institution is set before show, so the window does not appear first with another one's
  // departments.
  podr->SetLPUId(q->FieldByName(QStringLiteral("LPU_ID"))->AsInteger());
  podr->SetOwnCaption(QStringLiteral("Подразделение ЛПУ (%1)").arg(q->FieldByName(QStringLiteral("LPU_NAME"))->AsString().trimmed()));
  podr->show();
  podr->raise();
}

void TfrmRefLPU::actContractExecute() {
  TDataSet* q = DtMdLPU->IBqryLPU;
  if (!q->Active() || q->IsEmpty()) return;
  // Collects id and description from the current row now, so the contract form does not depend on
  // where the list moves later.
  TCntrctCustomer customer{4, q->FieldByName(QStringLiteral("LPU_ID"))->AsInteger(), DtMdLPU->GetLpuCustDescr()};
  // CntrctForm is a QPointer and turns null by itself once the form is deleted. Person is lent to
  // the form and remains owned by this window.
  OpenCntrctForm(this, CntrctForm, actContract->text() + QStringLiteral(" (ЛПУ)"), Person, customer);
}

void TfrmRefLPU::actDataExportExecute() {
  QFileDialog* save = SaveDialog();
  save->setDirectory(gPrivDir);
  // An accepted dialog may still give an empty list, and first() must not be called on one.
  if (save->exec() != QDialog::Accepted || save->selectedFiles().isEmpty()) return;
  const QString file = save->selectedFiles().first();
  dbgEhLPU->setEnabled(false);
  const bool ok = DtMdLPU->ExportToXml(file);
  dbgEhLPU->setEnabled(true);
  if (ok) ShowInfoMsg(QStringLiteral("Выгрузка данных в файл %1 успешно завершена").arg(file));
}

void TfrmRefLPU::actDataImportExecute() {
  QFileDialog* open = OpenDialog();
  open->setDirectory(gPrivDir);
  if (open->exec() != QDialog::Accepted || open->selectedFiles().isEmpty()) return;
  const QString file = open->selectedFiles().first();
  // The success message depends on the result of the import, so a false return shows no message
  // from here.
  if (DtMdLPU->ImportFromXml(file)) ShowInfoMsg(QStringLiteral("Загрузка данных из файла %1 успешно завершена").arg(file));
}
