/*
 * Runs the window of districts with their addresses and houses on one page and the patients of the
 * current district on another. The constructor builds actions and pages; the data module is
 * created and bound at the first show, so methods that can run earlier check Dm. User commands go
 * through RunCommand, which reports exceptions and then refreshes the enabled states. Focus
 * decides which dataset is active for the navigator and the record count. Addresses, moves and
 * house lists are written by calls to Dm followed by a reopening, while single houses are edited
 * in their dataset.
 */
#include "Uch.h"

#include "Addr.h"
#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppScale.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMAddr.h"
#include "DMLookup.h"
#include "DMMsgLog.h"
#include "DMPers.h"
#include "DMUch.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "ParamLoadHsLst.h"
#include "PrmUchAddrHsMove.h"
#include "UchAddrHsEdit.h"
#include "UnGlbVar.h"
#include "VantrelProc.h"
#include "VarUtils.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
constexpr int cHelpContext = 3;
constexpr std::uint8_t cUchLstReport = 44;  // "UchLst.fr3"
// Width of the navigator while its edit buttons are hidden, before scaling.
constexpr int cNavWidthBrowse = 88;
const QColor cMaroon(128, 0, 0);


TDBGridEh* NewGrid(QWidget* parent, QLayout* layout) {
  auto* g = new TDBGridEh(parent);
  g->SetReadOnly(true);
  layout->addWidget(g);
  return g;
}

// Both colour functions ask this first and leave the focused cell in the grid's own colours.
bool IsFocusedCell(const TDBGridEh* grid, int row, const TField* field) {
  return grid->hasFocus() && grid->currentIndex().row() == row && grid->SelectedField() == field;
}

// Takes the value by row number, because painting asks about rows other than the current one.
QVariant RowField(TDataSet* ds, int row, const char* field) {
  return ds->RowValue(row, ds->FieldByName(QLatin1String(field))->Index());
}

QDate UchWinWorkDate() { return gPrivVar ? gPrivVar->DtWork : QDate::currentDate(); }
}  // namespace

// ---------------------------------------------------------------- create

TfrmUch::TfrmUch(QWidget* owner) : TfrmRefPattern(owner) {
  setObjectName(QStringLiteral("frmUch"));
  SetOwnCaption(QStringLiteral("Участок"));
  SetHelpContext(cHelpContext);
  KeyFieldName = QStringLiteral("UCH_CD");
  // Created without an owner, so the destructor deletes it.
  dSrcPrsUch = new TDataSource();
  // The actions must exist before the pages are built, since the pages put them into toolbars,
  // menus and buttons.
  BuildActions();
  pgCntrl = new QTabWidget(pnlClient);
  ClientLayout()->addWidget(pgCntrl);
  BuildUchPage();
  BuildPrsUchPage();
  pgCntrl->setCurrentIndex(0);
  // Switching the page changes the active dataset even when the focus widget stays the same.
  connect(pgCntrl, &QTabWidget::currentChanged, this, [this] { FocusMoved(QApplication::focusWidget()); });
  // The signal covers the whole application, hence the window test. A null widget, as when the
  // application loses the focus, leaves the active dataset as it was.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && now->window() == this) FocusMoved(now);
  });
  connect(actPrint, &QAction::triggered, this, [this] { RunCommand([this] { actPrintExecute(); }); });
  connect(actLookup, &QAction::triggered, this, [this] { RunCommand([this] { actLookupExecute(); }); });
  resize(930, 574);
}

// Grids and sources are detached while everything still exists: dSrcPrsUch is deleted here, and
// the child objects go later, in the base destructors, where a live link could reach something
// already destroyed.
TfrmUch::~TfrmUch() {
  for (TDBGridEh* g : {dbgEhUch, dbgEhUchAddr, dbgEhUchAddrHs, dbgEhPrsUch}) g->SetDataSource(nullptr);
  dSrcActive->SetDataSet(nullptr);
  dSrcPrsUch->SetDataSet(nullptr);
  delete dSrcPrsUch;
}

// The handler is captured by value, so the temporary lambda passed by the caller may go. An empty
// hint gives the caption as tooltip and leaves the status tip empty.
QAction* TfrmUch::NewCommand(const QString& caption, const QString& hint, const std::function<void()>& handler) {
  auto* a = new QAction(caption, this);
  a->setToolTip(hint.isEmpty() ? caption : hint);
  a->setStatusTip(hint);
  connect(a, &QAction::triggered, this, [this, handler] { RunCommand(handler); });
  return a;
}

// Catches what a command throws, because an exception must not travel through Qt's signal
// delivery. The enabled states are refreshed after a failure too, since the command may have
// changed data before it threw.
void TfrmUch::RunCommand(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  UpdateCommands();
}

void TfrmUch::BuildActions() {
  actUchAddrAdd = NewCommand("Добавить", "Добавить адрес", [this] { actUchAddrAddExecute(); });
  actUchAddrEdit = NewCommand("Изменить", "Изменить адрес", [this] { actUchAddrEditExecute(); });
  actUchAddrDel = NewCommand("Удалить", "Удалить адрес", [this] { actUchAddrDelExecute(); });
  actUchAddrHsLst = NewCommand("Список домов", "Сформировать список домов", [this] { actUchAddrHsLstExecute(); });
  actUchAddrHsAdd = NewCommand("Добавить", "Добавить № дома", [this] { actUchAddrHsAddExecute(); });
  actUchAddrHsEdit = NewCommand("Изменить", "Изменить № дома", [this] { actUchAddrHsEditExecute(); });
  actUchAddrHsDel = NewCommand("Удалить", "Удалить № дома", [this] { actUchAddrHsDelExecute(); });
  actUchAddrHsMove = NewCommand("Переместить", "Переместить дом на другой участок", [this] { actUchAddrHsMoveExecute(); });
  actOpenPrsUch = NewCommand("Обновить", QString(), [this] { actOpenPrsUchExecute(); });
  actMovePrsUch = NewCommand("Переместить", QString(), [this] { actMovePrsUchExecute(); });
  // Ins, F9 and Ctrl+Del belong to the grid that has the focus.
  const QKeySequence keys[] = {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::Key_F9),
                               QKeySequence(Qt::CTRL | Qt::Key_Delete)};
  // The two arrays are parallel to keys: index 0 is add, 1 edit and 2 delete, so the address and
  // the house action at one index share a key.
  QAction* const addr[] = {actUchAddrAdd, actUchAddrEdit, actUchAddrDel};
  QAction* const hs[] = {actUchAddrHsAdd, actUchAddrHsEdit, actUchAddrHsDel};
  for (int i = 0; i < 3; ++i)
    for (QAction* a : {addr[i], hs[i]}) {
      a->setShortcut(keys[i]);
      // With a wider context both actions on a key would match, and Qt triggers neither on an
      // ambiguous shortcut. The widget context relies on BuildUchPage adding the actions to their
      // grids.
      a->setShortcutContext(Qt::WidgetShortcut);
    }
}

void TfrmUch::BuildUchPage() {
  tabUch = new QWidget(pgCntrl);
  pgCntrl->addTab(tabUch, QStringLiteral("Участки"));
  auto* page = new QVBoxLayout(tabUch);
  auto* split = new QSplitter(Qt::Vertical, tabUch);
  page->addWidget(split);

  gbUch = new QGroupBox(QStringLiteral("Участок"), split);
  dbgEhUch = NewGrid(gbUch, new QVBoxLayout(gbUch));
  connect(dbgEhUch, &TDBGridEh::EditButtonClick, this, [this](TField*) { RunCommand([this] { actLookupExecute(); }); });
  GridEh = dbgEhUch;

  auto* bottom = new QWidget(split);
  auto* row = new QHBoxLayout(bottom);
  row->setContentsMargins(0, 0, 0, 0);
  gbUchAddr = new QGroupBox(QStringLiteral("Адрес"), bottom);
  auto* addrLay = new QVBoxLayout(gbUchAddr);
  toolBarUchAddr = new QToolBar(gbUchAddr);
  for (QAction* a : {actUchAddrAdd, actUchAddrEdit, actUchAddrDel, actUchAddrHsLst}) toolBarUchAddr->addAction(a);
  addrLay->addWidget(toolBarUchAddr);
  dbgEhUchAddr = NewGrid(gbUchAddr, addrLay);
  pmUchAddr = new QMenu(this);
  for (QAction* a : {actUchAddrAdd, actUchAddrEdit, actUchAddrDel, actUchAddrHsLst}) pmUchAddr->addAction(a);
  row->addWidget(gbUchAddr, 3);

  gbUchAddrHs = new QGroupBox(QStringLiteral("Дома"), bottom);
  auto* hsLay = new QVBoxLayout(gbUchAddrHs);
  toolBarUchAddrHs = new QToolBar(gbUchAddrHs);
  for (QAction* a : {actUchAddrHsAdd, actUchAddrHsEdit, actUchAddrHsDel}) toolBarUchAddrHs->addAction(a);
  hsLay->addWidget(toolBarUchAddrHs);
  dbgEhUchAddrHs = NewGrid(gbUchAddrHs, hsLay);
  pmUchAddrHs = new QMenu(this);
  for (QAction* a : {actUchAddrHsAdd, actUchAddrHsEdit, actUchAddrHsDel}) pmUchAddrHs->addAction(a);
  pmUchAddrHs->addSeparator();
  pmUchAddrHs->addAction(actUchAddrHsMove);
  row->addWidget(gbUchAddrHs, 2);

  // The init-captures copy the structured bindings into the lambda, which outlives this loop. The
  // point arrives in viewport coordinates, so it is mapped through the viewport and not through
  // the grid.
  for (const auto& [grid, menu] : {std::pair{dbgEhUchAddr, pmUchAddr}, std::pair{dbgEhUchAddrHs, pmUchAddrHs}}) {
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [grid = grid, menu = menu](const QPoint& p) { menu->popup(grid->viewport()->mapToGlobal(p)); });
  }
  // This is what makes the shortcuts work: a widget-context key fires for the widget that holds
  // the action.
  for (QAction* a : {actUchAddrAdd, actUchAddrEdit, actUchAddrDel}) dbgEhUchAddr->addAction(a);
  for (QAction* a : {actUchAddrHsAdd, actUchAddrHsEdit, actUchAddrHsDel}) dbgEhUchAddrHs->addAction(a);
  // Going through trigger() makes a double click do nothing while the action is disabled, for
  // instance on an empty grid.
  connect(dbgEhUchAddr, &QTableView::doubleClicked, this, [this] { actUchAddrEdit->trigger(); });
  connect(dbgEhUchAddrHs, &QTableView::doubleClicked, this, [this] { actUchAddrHsEdit->trigger(); });
  dbgEhUchAddr->OnGetCellParams = [this](TDBGridEh*, int r, TField* f, TDBGridEh::TCellParams& p) {
    // An invalid colour means no special colour, and the cell's text colour is then left alone.
    const QColor c = UchAddrCellColor(r, f);
    if (c.isValid()) p.Text = c;
  };
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 1);
}

void TfrmUch::BuildPrsUchPage() {
  tabPrsUch = new QWidget(pgCntrl);
  pgCntrl->addTab(tabPrsUch, QStringLiteral("Список пациентов"));
  auto* page = new QVBoxLayout(tabPrsUch);
  auto* top = new QHBoxLayout;
  for (QAction* a : {actMovePrsUch, actOpenPrsUch}) {
    auto* b = new QPushButton(a->text(), tabPrsUch);
    connect(b, &QPushButton::clicked, a, &QAction::trigger);
    // A plain button doesn't follow a QAction by itself, so its enabled state is copied whenever
    // the action changes.
    connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
    top->addWidget(b);
  }
  lblUchDescr = new QLabel(tabPrsUch);
  top->addWidget(lblUchDescr, 1);
  page->addLayout(top);
  dbgEhPrsUch = NewGrid(tabPrsUch, page);
  // actMovePrsUchExecute moves the rows selected here, so several can go at once.
  dbgEhPrsUch->SetMultiSelect(true);
  dbgEhPrsUch->OnGetCellParams = [this](TDBGridEh*, int r, TField* f, TDBGridEh::TCellParams& p) {
    const QColor c = PrsUchCellColor(r, f);
    if (c.isValid()) p.Text = c;
  };
}

// ---------------------------------------------------------------- show

void TfrmUch::showEvent(QShowEvent* event) {
  // DtMdObj is read at the first show and not in the constructor. The binding comes before the
  // pattern's own show handling, which then finds MainDataSet and the active source already set.
  if (!Dm) BindDataModule();
  TfrmRefPattern::showEvent(event);
}

// Runs once. The sources get their datasets first, then the grids get their sources, and the
// columns are described last; ApplyColumns follows after the titles, flags and widths have been
// set.
void TfrmUch::BindDataModule() {
  Dm = new TDtMdUch(this, DtMdObj);
  MainDataSet = Dm->IBqryUch;
  dSrcActive->SetDataSet(Dm->IBqryUch);
  dSrcPrsUch->SetDataSet(Dm->clDSPrsUch);
  dbgEhUch->SetDataSource(Dm->dSrcUch);
  dbgEhUchAddr->SetDataSource(Dm->dSrcUchAddr);
  dbgEhUchAddrHs->SetDataSource(Dm->dSrcUchAddrHs);
  dbgEhPrsUch->SetDataSource(dSrcPrsUch);
  dbgEhUch->ShowOnlyFields(Dm->IBqryUch,
                  {{"UCH_CD", "Код"}, {"UCH_NMB", "№ участка"}, {"UCH_NAME", "Наименование"},
                   {"UCH_AGE_MORE_EQ", "Возраст нач"}, {"UCH_AGE_LESS_EQ", "Возраст кон"},
                   {"PODR_CD_JOIN", "Код подразд"}, {"PODR_NAME_JOIN", "Наименование подразд"},
                   {"DOCT_CD", "Код врача"}, {"C_DOCT_DESCR", "ФИО врача"}, {"UCH_DT_DOCT", "Дата изменения"},
                   {"UCH_DT_BEG", "Дата нач"}, {"UCH_DT_END", "Дата кон"}});
  // These columns show what belongs to a code or to a change of doctor, so they can't be typed
  // into even when the grid is editable.
  for (const char* f : {"PODR_NAME_JOIN", "C_DOCT_DESCR", "UCH_DT_DOCT"}) dbgEhUch->Column(QLatin1String(f)).ReadOnly = true;
  // The ellipsis button raises EditButtonClick, which runs the lookup for these two code columns.
  for (const char* f : {"PODR_CD_JOIN", "DOCT_CD"}) dbgEhUch->Column(QLatin1String(f)).Ellipsis = true;
  dbgEhUchAddr->ShowOnlyFields(Dm->IBqryUchAddr, {{"C_UCHA_ADDR_DESCR", "Адрес"}});
  dbgEhUchAddrHs->ShowOnlyFields(Dm->IBqryUchAddrHs,
                  {{"C_UCHAH_HS", "Дом"}, {"C_UCHAH_CRPS", "Корпус"}, {"C_UCHAH_STRN", "Строен"}});
  dbgEhPrsUch->ShowOnlyFields(Dm->clDSPrsUch,
                  {{"C_PRS_DESCR", "Код, ФИО, пол, дата рождения"},
                   {"PRS_ADDR_PLC", "Адрес по месту жительства"},
                   {"UCH_ADDR_DESCR", "Участок по месту жительства"}});
  const std::pair<TDBGridEh*, std::pair<const char*, int>> widths[] = {
      {dbgEhUchAddr, {"C_UCHA_ADDR_DESCR", 420}}, {dbgEhUchAddrHs, {"C_UCHAH_HS", 60}},
      {dbgEhUchAddrHs, {"C_UCHAH_CRPS", 60}},     {dbgEhUchAddrHs, {"C_UCHAH_STRN", 60}},
      {dbgEhPrsUch, {"C_PRS_DESCR", 320}},        {dbgEhPrsUch, {"PRS_ADDR_PLC", 320}},
      {dbgEhPrsUch, {"UCH_ADDR_DESCR", 160}}};
  for (const auto& [grid, column] : widths) grid->Column(QLatin1String(column.first)).Width = column.second;
  for (TDBGridEh* g : {dbgEhUch, dbgEhUchAddr, dbgEhUchAddrHs, dbgEhPrsUch}) g->ApplyColumns();
  // Moving to another row or reopening a dataset comes through here too, so the commands follow
  // the data and not just the user's clicks.
  for (TDataSource* s : {Dm->dSrcUch, Dm->dSrcUchAddr, Dm->dSrcUchAddrHs, dSrcPrsUch})
    s->OnDataChange = [this](TDataSource*, TField*) { UpdateCommands(); };
}

// ---------------------------------------------------------------- the pattern's operations

bool TfrmUch::IsDataSetSaved() {
  // Districts and houses are the two datasets edited in place. Addresses and patient moves go
  // through calls to Dm, so they leave nothing pending to ask about here.
  for (TDataSet* ds : {static_cast<TDataSet*>(Dm->IBqryUch), static_cast<TDataSet*>(Dm->IBqryUchAddrHs)})
    if (ds->Active() && (ds->State() == dsEdit || ds->State() == dsInsert || ds->UpdatesPending())) return false;
  return true;
}

void TfrmUch::CancelDataSetEdits() {
  // The houses are cancelled before the districts they belong to, from detail to master.
  CancelEditOrUpdates(Dm->IBqryUchAddrHs);
  CancelEditOrUpdates(Dm->IBqryUch);
}

bool TfrmUch::RefreshDataSet(const QVariant& keyValue, const QVariant&, const QString&) {
  try {
    QVariant key = keyValue;
    // Without a key from the caller the refresh aims at the district that is current now; the key
    // has to be read before OpenUch replaces the rows.
    if (VarIsClear(key)) key = CurrentUchCd();
    Dm->OpenUch(gGlbVar ? gGlbVar->LpuId : -1, key);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TfrmUch::CloseDataSet() {
  // The null test covers a call made before the window was first shown.
  if (Dm) Dm->IBqryUch->Close();
}

// Null when the list is closed or empty. Converted with toInt() that null would become 0, so the
// commands first make sure that there is a row.
QVariant TfrmUch::CurrentUchCd() const {
  TDataSet* ds = Dm->IBqryUch;
  if (!ds->Active() || ds->IsEmpty()) return VarNull();
  return ds->FieldByName(QStringLiteral("UCH_CD"))->Value();
}

void TfrmUch::actLookupUpdate() {
  const TField* f = dbgEhUch ? dbgEhUch->SelectedField() : nullptr;
  const QWidget* w = QApplication::focusWidget();
  // While a cell is being edited the focus is in the editor, a descendant of the grid, so
  // descendants count as being in the grid.
  const bool inGrid = w && dbgEhUch && (w == dbgEhUch || dbgEhUch->isAncestorOf(w));
  actLookup->setEnabled(AutoEdit && inGrid && f &&
                        (f->FieldName() == QLatin1String("PODR_CD_JOIN") || f->FieldName() == QLatin1String("DOCT_CD")));
}

void TfrmUch::actLookupExecute() {
  const TField* f = dbgEhUch->SelectedField();
  // Any other column leaves q null below, and nothing is opened.
  if (!f || !gDtMdLookup) return;
  Word keyIdx = 0;
  QString caption;
  TIBQuery* q = nullptr;
  if (f->FieldName() == QLatin1String("PODR_CD_JOIN"))
    q = gDtMdLookup->GetPodrLookupQry(gGlbVar ? gGlbVar->LpuId : -1, keyIdx, caption);
  else if (f->FieldName() == QLatin1String("DOCT_CD"))
    q = gDtMdLookup->GetDoctLookupQry(QStringLiteral("1"), -1, keyIdx, caption);
  if (q) ShowLookupEhForField(Dm->IBqryUch, f->FieldName(), q, false, keyIdx, caption);
}

void TfrmUch::actPrintExecute() { VantrelRunReport(DtMdObj->Database(), cUchLstReport, HelpContext()); }

// ---------------------------------------------------------------- active dataset

void TfrmUch::FocusMoved(QWidget* now) {
  if (!Dm) return;
  const auto inside = [now](QWidget* box) { return now && (now == box || box->isAncestorOf(now)); };
  if (pgCntrl->currentWidget() == tabPrsUch) SetActive(Dm->clDSPrsUch);
  else if (inside(gbUchAddrHs)) SetActive(Dm->IBqryUchAddrHs);
  else if (inside(gbUchAddr)) SetActive(Dm->IBqryUchAddr);
  else if (inside(gbUch)) SetActive(Dm->IBqryUch);
}

void TfrmUch::SetActive(TDataSet* ds) {
  // Focus moves inside one grid end here, without a new record count.
  if (dSrcActive->DataSet() == ds) return;
  // Must be read before the source is switched, or it would describe the new dataset.
  const bool wasHouses = dSrcActive->DataSet() == Dm->IBqryUchAddrHs;
  dSrcActive->SetDataSet(ds);
  // Houses are added and changed through their own dialog in EditHouse, so the navigator keeps
  // just its remaining buttons and shrinks to fit them.
  if (ds == Dm->IBqryUchAddrHs) {
    for (auto b : {TDBNavigatorExt::nbInsert, TDBNavigatorExt::nbDelete, TDBNavigatorExt::nbEdit,
                   TDBNavigatorExt::nbPost, TDBNavigatorExt::nbCancel})
      DBNavigator->Button(b)->setVisible(false);
    DBNavigator->setFixedWidth(ScaleValue(cNavWidthBrowse));
  } else if (wasHouses) {
    actAutoEditExecute();  // the edit buttons as the edit mode has them
  }
  dSrcActiveStateChange();
  actRecordCountExecute();
}

// Enabling goes down the levels: a district row allows adding an address and listing patients, an
// address row allows changing it and adding houses, a house row allows changing or moving it. For
// a district without addresses, adding an address is enabled while adding a house is not.
void TfrmUch::UpdateCommands() {
  if (!Dm) return;
  const auto rows = [](TDataSet* ds) { return ds->Active() && !ds->IsEmpty(); };
  actUchAddrAdd->setEnabled(rows(Dm->IBqryUch));
  actOpenPrsUch->setEnabled(rows(Dm->IBqryUch));
  actMovePrsUch->setEnabled(rows(Dm->IBqryUch));
  for (QAction* a : {actUchAddrEdit, actUchAddrDel, actUchAddrHsLst, actUchAddrHsAdd})
    a->setEnabled(rows(Dm->IBqryUchAddr));
  for (QAction* a : {actUchAddrHsEdit, actUchAddrHsDel, actUchAddrHsMove}) a->setEnabled(rows(Dm->IBqryUchAddrHs));
}

// ---------------------------------------------------------------- drawing

QColor TfrmUch::UchAddrCellColor(int row, TField* field) const {
  if (IsFocusedCell(dbgEhUchAddr, row, field)) return QColor();
  TDataSet* ds = Dm->IBqryUchAddr;
  const QVariant& kladr = RowField(ds, row, "KLADR_ACTIVE");
  const QVariant& strt = RowField(ds, row, "STRT_ACTIVE");
  const bool hasStrt = !VarIsClear(RowField(ds, row, "STRT_ID"));
  // Red marks an address whose locality or street is flagged 0; a missing flag counts as active.
  // The street flag matters only when the row has a street: STRT_ACTIVE 0 with an empty STRT_ID
  // stays uncoloured, with STRT_ID 5 it turns red.
  const bool retired = (!VarIsClear(kladr) && kladr.toInt() == 0) || (hasStrt && !VarIsClear(strt) && strt.toInt() == 0);
  return retired ? QColor(Qt::red) : QColor();
}

QColor TfrmUch::PrsUchCellColor(int row, TField* field) const {
  if (IsFocusedCell(dbgEhPrsUch, row, field)) return QColor();
  const QVariant& uch = RowField(Dm->clDSPrsUch, row, "UCH_CD_ADDR");
  const QVariant cur = CurrentUchCd();
  // Maroon marks a patient whose address doesn't belong to the current district. With current
  // district 12, a row with UCH_CD_ADDR 14 or with none is maroon, and one with 12 keeps the
  // normal colour.
  return VarIsClear(uch) || VarIsClear(cur) || uch.toInt() != cur.toInt() ? cMaroon : QColor();
}

// ---------------------------------------------------------------- addresses

std::unique_ptr<TfrmAddr> TfrmUch::AskAddr(const QVariant& addrId, const QVariant& strtId) {
  // Returns the accepted dialog so the caller can read both ids from it, or null after a cancel or
  // when no address came out. The unique_ptr deletes it although it has a parent; Qt then removes
  // it from the parent's children.
  KbdLayoutRus();
  std::unique_ptr<TfrmAddr> dlg(TfrmAddr::Create(this, DtMdObj));
  dlg->AddrId = addrId;
  dlg->StrtId = strtId;
  gDtMdAddr->UnpackKladrAddr(addrId, strtId, dlg->Parts);
  dlg->AddrKind = 2;
  dlg->setWindowTitle(QStringLiteral("Адрес по месту жительства"));
  // House numbers are kept in their own dataset under the address, so they aren't asked for here.
  dlg->SetHouseVisible(false);
  if (dlg->exec() != QDialog::Accepted || VarIsClear(dlg->AddrId)) return nullptr;
  return dlg;
}

// The module's calls change the data past the open query, so it is reopened to see them, and the
// cursor is then put on the given pair of ids. After a deletion both are null, as there is no row
// to return to.
void TfrmUch::ReopenUchAddr(const QVariant& addrId, const QVariant& strtId) {
  Dm->IBqryUchAddr->Close();
  Dm->IBqryUchAddr->Open();
  Dm->IBqryUchAddr->Locate(QStringLiteral("ADDR_ID;STRT_ID"), QVariantList{addrId, strtId});
}

QString TfrmUch::UchAddrText() const {
  return Dm->IBqryUchAddr->FieldByName(QStringLiteral("C_UCHA_ADDR_DESCR"))->AsString();
}

void TfrmUch::actUchAddrAddExecute() {
  const QVariant uchCd = CurrentUchCd();
  if (VarIsClear(uchCd)) return;
  const auto dlg = AskAddr(VarNull(), VarNull());
  // The street is passed as a variant because an address may have none; the address id was checked
  // in AskAddr and can be converted.
  if (dlg && Dm->AddUchAddr(uchCd.toInt(), dlg->AddrId.toInt(), dlg->StrtId)) ReopenUchAddr(dlg->AddrId, dlg->StrtId);
}

void TfrmUch::actUchAddrEditExecute() {
  TDataSet* a = Dm->IBqryUchAddr;
  if (!a->Active() || a->IsEmpty()) return;
  // The old pair is taken before the dialog opens: ChangeUchAddr gets it along with the new one to
  // know which row to change.
  const QVariant addrId = a->FieldByName(QStringLiteral("ADDR_ID"))->Value();
  const QVariant strtId = a->FieldByName(QStringLiteral("STRT_ID"))->Value();
  const auto dlg = AskAddr(addrId, strtId);
  if (dlg && Dm->ChangeUchAddr(CurrentUchCd().toInt(), addrId.toInt(), dlg->AddrId.toInt(), strtId, dlg->StrtId))
    ReopenUchAddr(dlg->AddrId, dlg->StrtId);
}

void TfrmUch::actUchAddrDelExecute() {
  TDataSet* a = Dm->IBqryUchAddr;
  if (!a->Active() || a->IsEmpty()) return;
  if (!AskOkCancel(QStringLiteral("Удалить запись с адресом:%1 %2 ?").arg(QStringLiteral("\r"), UchAddrText()))) return;
  if (Dm->DelUchAddr(CurrentUchCd().toInt(), a->FieldByName(QStringLiteral("ADDR_ID"))->AsInteger(),
                     a->FieldByName(QStringLiteral("STRT_ID"))->Value()))
    ReopenUchAddr(VarNull(), VarNull());
}

void TfrmUch::actUchAddrHsLstExecute() {
  TDataSet* a = Dm->IBqryUchAddr;
  if (!a->Active() || a->IsEmpty()) return;
  // Both ids are kept in variables because ReopenUchAddr closes the query they come from and needs
  // them to find the row again.
  const QVariant addrId = a->FieldByName(QStringLiteral("ADDR_ID"))->Value();
  const QVariant strtId = a->FieldByName(QStringLiteral("STRT_ID"))->Value();
  TfrmParamLoadHsLst dlg(this);
  dlg.setWindowTitle(QStringLiteral("Загрузка списка домов для адреса: %1 участка: %2")
                         .arg(UchAddrText(), Dm->IBqryUch->FieldByName(QStringLiteral("UCH_NAME"))->AsString()));
  dlg.SetAddrText(UchAddrText());
  if (dlg.exec() != QDialog::Accepted) return;
  if (!Dm->LoadUchAddrHs(CurrentUchCd().toInt(), addrId.toInt(), strtId, dlg.FirstNmb, dlg.LastNmb, dlg.Side)) return;
  ReopenUchAddr(addrId, strtId);
  ShowInfoMsg(QStringLiteral("Загрузка списка домов успешно завершена"));
}

// ---------------------------------------------------------------- houses

void TfrmUch::EditHouse(bool append) {
  TDataSet* hs = Dm->IBqryUchAddrHs;
  // A house needs an address row to hang on, in both modes; changing one also needs a current
  // house.
  if (!Dm->IBqryUchAddr->Active() || Dm->IBqryUchAddr->IsEmpty() || (!append && hs->IsEmpty())) return;
  const char* const parts[] = {"UCHAH_HS_NMB", "UCHAH_HS_LIT", "UCHAH_CRPS_NMB", "UCHAH_CRPS_LIT", "UCHAH_STRN_NMB",
                               "UCHAH_STRN_LIT"};
  TfrmUchAddrHsEdit dlg(this);
  // The order must match parts[] exactly, since index i pairs a field name with a dialog value in
  // both directions: index 2 is UCHAH_CRPS_NMB and CrpsNmb.
  QVariant* values[] = {&dlg.HsNmb, &dlg.HsLit, &dlg.CrpsNmb, &dlg.CrpsLit, &dlg.StrnNmb, &dlg.StrnLit};
  // A new house starts with the dialog's own initial values, as nothing is copied from the current
  // row.
  if (!append)
    for (int i = 0; i < 6; ++i) *values[i] = hs->FieldByName(QLatin1String(parts[i]))->Value();
  if (dlg.exec() != QDialog::Accepted) return;
  try {
    append ? hs->Append() : hs->Edit();
    // The dialog checked the parts: they are written as they are.
    for (int i = 0; i < 6; ++i) hs->FieldByName(QLatin1String(parts[i]))->SetValue(*values[i]);
    hs->Post();
  } catch (const std::exception& e) {
    // If Append, a field or Post fails, the dataset may still be in an edit state. It is taken out
    // of it before the message, so the half-entered row doesn't stay pending.
    if (hs->State() == dsEdit || hs->State() == dsInsert) hs->Cancel();
    AppHandleException(this, e);
  }
}

void TfrmUch::actUchAddrHsAddExecute() { EditHouse(true); }
void TfrmUch::actUchAddrHsEditExecute() { EditHouse(false); }

void TfrmUch::actUchAddrHsDelExecute() {
  if (Dm->IBqryUchAddrHs->Active() && !Dm->IBqryUchAddrHs->IsEmpty()) Dm->IBqryUchAddrHs->Delete();
}

// ---------------------------------------------------------------- moves

bool TfrmUch::AskMove(QDate& date, int& uchCd, int& linkTp, QString& cause) {
  // Used by the house move and the patient move alike, so district, link type and cause chosen in
  // one are preset in the other through gPrivVar. The date isn't remembered and starts from the
  // work date. On a cancel neither gPrivVar nor the output arguments are touched.
  TfrmPrmUchAddrHsMove dlg(this, DtMdObj);
  dlg.SetDt(UchWinWorkDate());
  dlg.SetUchCd(gPrivVar->UchCdNew);
  dlg.SetLinkTp(gPrivVar->PrsUchLinkTp);
  dlg.SetCauseEnd(gPrivVar->PrsUchCauseEnd);
  if (dlg.exec() != QDialog::Accepted) return false;
  gPrivVar->UchCdNew = dlg.UchCd;
  gPrivVar->PrsUchLinkTp = dlg.LinkTp;
  gPrivVar->PrsUchCauseEnd = dlg.CauseEnd;
  date = dlg.Dt;
  uchCd = dlg.UchCd;
  linkTp = dlg.LinkTp;
  cause = dlg.CauseEnd;
  return true;
}

void TfrmUch::actUchAddrHsMoveExecute() {
  TDataSet* hs = Dm->IBqryUchAddrHs;
  if (!hs->Active() || hs->IsEmpty()) return;
  QDate date;
  int uchCd = -1, linkTp = 1;
  QString cause;
  if (!AskMove(date, uchCd, linkTp, cause)) return;
  // Read before the move, because the refresh at the end reopens the lists and loses the position.
  const QVariant addrId = hs->FieldByName(QStringLiteral("ADDR_ID"))->Value();
  const QVariant strtId = hs->FieldByName(QStringLiteral("STRT_ID"))->Value();
  QStringList moved;
  if (!Dm->MoveUchAddrHs(hs->FieldByName(QStringLiteral("UCHAH_ID"))->AsInteger(),
                         hs->FieldByName(QStringLiteral("UCH_CD"))->AsInteger(), uchCd, linkTp, date, cause, moved))
    return;
  // A house can move without any patients, and then there is no list to show. A missing report
  // file gives a message but doesn't stop the refresh, since the move is already done.
  if (!moved.isEmpty()) {
    QString path, err;
    if (FindReportFile(ReportDir(), QStringLiteral("MsgLog.fr3"), path, err)) {
      TDtMdMsgLog log;
      log.ShowMsgLst(path, QStringLiteral("Список перемещенных пациентов на участок: %1").arg(uchCd), moved);
    } else {
      ShowErrorMsg(err);
    }
  }
  // Houses and addresses may have changed in both districts, so everything is reread before the
  // cursor returns to the address.
  actRefreshDSExecute();
  Dm->IBqryUchAddr->Locate(QStringLiteral("ADDR_ID;STRT_ID"), QVariantList{addrId, strtId});
}

void TfrmUch::actOpenPrsUchExecute() {
  const QVariant uchCd = CurrentUchCd();
  if (VarIsClear(uchCd)) return;
  // Made active before loading, so that the record count taken below is that of the patients.
  SetActive(Dm->clDSPrsUch);
  TDataSet* ds = Dm->clDSPrsUch;
  // Keeps the grid from following each change while the list is filled; both branches reach the
  // matching EnableControls.
  ds->DisableControls();
  TWaitCursor wait;
  if (Dm->OpenPrsUchLst(uchCd.toInt(), UchWinWorkDate())) {
    lblUchDescr->setText(QStringLiteral("Участок привязки: %1")
                             .arg(Dm->IBqryUch->FieldByName(QStringLiteral("UCH_NAME"))->AsString()));
    actRecordCountExecute();
    dbgEhPrsUch->setFocus();
  } else {
    ShowErrorMsg(Dm->LastErrMsg);
  }
  ds->EnableControls();
  // The dataset can still be closed after a failed load, hence the test.
  if (ds->Active()) ds->First();
}

void TfrmUch::actMovePrsUchExecute() {
  const std::vector<TBookmark> marks = dbgEhPrsUch->SelectedBookmarks();
  if (marks.empty())
    return ShowInfoMsg(QStringLiteral(
        "Не выбраны записи для перемещения! \rДля выбора нажмите мышкой на колонку индикатора записи. \rДля "
        "множественного раздельного выбора удерживайте клавишу [Ctrl].\rДля множественного сплошного выбора "
        "удерживайте клавишу [Shift]."));
  TDataSet* ds = Dm->clDSPrsUch;
  // SelPrsLst carries the chosen patients to MovePrsUch, which gets no list as an argument. It is
  // emptied first because a cancelled dialog or a failed move leaves the earlier ids in it.
  Dm->SelPrsLst.clear();
  for (const TBookmark& b : marks) {
    // The field is read from the current record, so the cursor has to visit each marked row.
    ds->GotoBookmark(b);
    Dm->SelPrsLst << ds->FieldByName(QStringLiteral("PRS_ID"))->AsString();
  }
  QDate date;
  int uchCd = -1, linkTp = 1;
  QString cause;
  if (!AskMove(date, uchCd, linkTp, cause)) return;
  if (!Dm->MovePrsUch(CurrentUchCd().toInt(), uchCd, linkTp, date, cause)) return ShowErrorMsg(Dm->LastErrMsg);
  Dm->SelPrsLst.clear();
  // Loads the list again for the same current district, so that it shows the state after the move.
  actOpenPrsUchExecute();
}
