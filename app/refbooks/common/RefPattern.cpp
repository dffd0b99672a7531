/*
 * Provides the common window of a reference book: menu, toolbar, navigator, status bar, search, an
 * edit mode and a choice mode that hands a key back to the caller. The constructor builds the
 * widgets, while FormShow loads the data and sets the modes each time the window is shown.
 * dSrcActive ties the parts together: its state and data events lead to UpdateActions, which works
 * out afresh what is enabled. Action handlers run through RunAction, which reports exceptions. Key
 * presses pass an application-wide filter before they reach the grids, and both done and
 * closeEvent ask FormCloseQuery, which can refuse to close.
 */
#include "RefPattern.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppScale.h"
#include "AppType.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "FieldBinder.h"
#include "WaitCursor.h"

namespace {
constexpr int cNavWidthEdit = 198;
constexpr int cNavWidthBrowse = 88;
// Qt gives the main Enter and the keypad Enter different key codes, so both are listed.
const QList<QKeySequence> cCtrlEnter = {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)};

// A null data set counts as not being edited.
bool IsEditing(const TDataSet* ds) { return ds && (ds->State() == dsEdit || ds->State() == dsInsert); }
}  // namespace

// ---------------------------------------------------------------- create

TfrmRefPattern::TfrmRefPattern(QWidget* owner)
    : TFormBase(owner), dSrcActive(new TDataSource()), FEditSource(new TDataSource()) {
  setWindowTitle(QStringLiteral("Форма-шаблон справочника"));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  setMinimumSize(530, 200);
  resize(640, 400);
  InitResult = 0;
  IncLocatePrompt = QStringLiteral("BackSpace - коррекция. Поиск для: ");

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The order matters: the toolbars and the menu take the actions made here, and BuildMenu
  // attaches its menu to a button that BuildToolBars creates.
  BuildActions();
  BuildToolBars(layout);
  BuildMenu();

  pnlClient = new QWidget(this);
  FClientLayout = new QVBoxLayout(pnlClient);
  FClientLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pnlClient, 1);

  pnlModal = new QWidget(this);
  pnlModal->setFixedHeight(36);
  auto* buttons = new QHBoxLayout(pnlModal);
  buttons->addStretch(1);
  btnOk = new QPushButton(QStringLiteral("Ok"), pnlModal);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), pnlModal);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  // The buttons trigger the actions instead of calling the handlers, so a click and a shortcut
  // take the same route through RunAction.
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, actCancel, &QAction::trigger);
  pnlModal->hide();
  layout->addWidget(pnlModal);

  StatusBar = new TStatusBar(this);
  StatusBar->AddPanel(ScaleValue(460));
  StatusBar->AddPanel(ScaleValue(90));
  StatusBar->AddPanel(ScaleValue(90));
  StatusBar->SetPanelText(0, QString::fromUtf8(cHelpPrompt));
  layout->addWidget(StatusBar);

  FindDialog = new TFindDialog(this);
  connect(FindDialog, &TFindDialog::FindNext, this, &TfrmRefPattern::FindDialogFind);
  connect(FindDialog, &QDialog::finished, this, &TfrmRefPattern::FindDialogClose);

  dSrcActive->OnStateChange = [this](TDataSource*, TField*) { dSrcActiveStateChange(); };
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  // Focus moves into other windows are ignored, and so is focus leaving the application, where now
  // is null.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && now->window() == this) UpdateActions();
  });
  // Key events go to the focused child and not to the form, so the filter sits on the application;
  // eventFilter narrows it down to this window.
  qApp->installEventFilter(this);
  toolBarCheck->hide();
  UpdateActions();
}

TfrmRefPattern::~TfrmRefPattern() {
  qApp->removeEventFilter(this);
  GridColWidthsFree(ColWidths);
  // Qt deletes the child widgets later, in the base destructors, so the status bar and the actions
  // still exist should detaching the source call dSrcActiveStateChange.
  dSrcActive->SetDataSet(nullptr);
  FEditSource->SetDataSet(nullptr);
  delete dSrcActive;
  delete FEditSource;
}

QAction* TfrmRefPattern::NewAction(const QString& caption, const QString& hint, const QKeySequence& key,
                                   bool checkable) {
  auto* a = new QAction(caption, this);
  // Without a hint the tooltip falls back to the caption, while the status tip stays empty.
  a->setToolTip(hint.isEmpty() ? caption : hint);
  a->setStatusTip(hint);
  a->setCheckable(checkable);
  a->setShortcutContext(Qt::WindowShortcut);
  if (!key.isEmpty()) a->setShortcut(key);
  // Adding the action to the form keeps its shortcut working even when no toolbar or menu holds
  // it, as with actOk and actCancel.
  addAction(a);
  return a;
}

// Makes dataSet both the main set, which is refreshed and closed with the window, and the active
// one behind the actions. It must run before ShowColumns, which uses GridEh without a test.
// RefreshDataSet uses keyFieldName to find the current record again after a reload.
void TfrmRefPattern::UseGridOver(TDataSet* dataSet, const QString& keyFieldName) {
  GridEh = new TDBGridEh(pnlClient);
  ClientLayout()->addWidget(GridEh);
  // A grid made from showEvent comes after the children were shown.
  GridEh->show();
  MainDataSet = dataSet;
  dSrcActive->SetDataSet(dataSet);
  KeyFieldName = keyFieldName;
}

// Besides showing the columns it records their order, since the header may fall back to model
// order when the model resets; PlaceColumns then restores it from FColumnOrder.
void TfrmRefPattern::ShowColumns(const std::vector<std::pair<QString, QString>>& columns) {
  GridEh->ShowOnlyFields(MainDataSet, columns);
  FColumnOrder.clear();
  for (const auto& column : columns) FColumnOrder << column.first;
}

// Fills the places from left to right, so a move never disturbs the places already filled. With
// model columns A, B, C and the order C, A, the first pass gives C, A, B and the second leaves A
// where it is. Columns not listed end up on the right.
void TfrmRefPattern::PlaceColumns() {
  const TDataSetModel* model = GridEh ? GridEh->DataModel() : nullptr;
  if (!model) return;
  QHeaderView* header = GridEh->horizontalHeader();
  for (int place = 0; place < FColumnOrder.size(); ++place)
    for (int c = 0; c < model->columnCount(); ++c)
      if (model->ColumnField(c)->FieldName() == FColumnOrder[place]) header->moveSection(header->visualIndex(c), place);
}

// Exceptions stop here, because they must not travel through Qt's event loop. The actions are
// refreshed whether the handler succeeded or failed.
void TfrmRefPattern::RunAction(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  UpdateActions();
}

void TfrmRefPattern::BuildActions() {
  actFormClose = NewAction(QStringLiteral("Закрыть"), QStringLiteral("Закрыть форму"), QKeySequence(Qt::ALT | Qt::Key_X));
  actFindPict = NewAction(QStringLiteral("Поиск по шаблону"), QStringLiteral("Поиск по шаблону"),
                          QKeySequence(Qt::CTRL | Qt::Key_F));
  actIncLocate = NewAction(QStringLiteral("Поиск по первому вхождению"),
                           QStringLiteral("Поиск по первому вхождению группы символов"),
                           QKeySequence(Qt::CTRL | Qt::Key_I), true);
  actPrint = NewAction(QStringLiteral("Печать"), QStringLiteral("Печать"), QKeySequence(Qt::CTRL | Qt::Key_P));
  actLookup = NewAction(QStringLiteral("Справочник"), QStringLiteral("Вызов справочника"), {});
  actRefreshDS = NewAction(QStringLiteral("Обновить"), QStringLiteral("Обновить НД"), QKeySequence(Qt::CTRL | Qt::Key_R));
  actFieldClear = NewAction(QStringLiteral("Очистить поле"), QStringLiteral("Очистить поле"),
                            QKeySequence(Qt::SHIFT | Qt::Key_F4));
  actLevelUp = NewAction(QStringLiteral("Предыдущий уровень"), QStringLiteral("Переход на предыдущий уровень"),
                         QKeySequence(Qt::CTRL | Qt::Key_U));
  actLevelDown = NewAction(QStringLiteral("Следующий уровень"), QStringLiteral("Переход на следующий уровень"),
                           QKeySequence(Qt::CTRL | Qt::Key_D));
  actOk = NewAction(QStringLiteral("Ok"), QStringLiteral("Выбор"), {});
  actOk->setShortcuts(cCtrlEnter);
  actCancel = NewAction(QStringLiteral("Отмена"), QStringLiteral("Отмена"), QKeySequence(Qt::Key_Escape));
  actRecordCount = NewAction(QStringLiteral("Количество записей"), QString(), QKeySequence(Qt::ALT | Qt::Key_C));
  actRemove = NewAction(QStringLiteral("Переместить в другую группу"), QString(), {});
  actRemove->setEnabled(false);
  actAutoEdit = NewAction(QStringLiteral("Включить режим редактирования"), QStringLiteral("Включить режим редактирования"),
                          QKeySequence(Qt::CTRL | Qt::Key_F9), true);
  actDataImport = NewAction(QStringLiteral("Загрузить данные"), QString(), {});
  actDataExport = NewAction(QStringLiteral("Выгрузить данные"), QString(), {});
  actLookup->setEnabled(false);

  connect(actFormClose, &QAction::triggered, this, [this] { RunAction([this] { actFormCloseExecute(); }); });
  connect(actFindPict, &QAction::triggered, this, [this] { RunAction([this] { actFindPictExecute(); }); });
  // Qt has already flipped the check of a checkable action when triggered arrives, so this calls
  // ApplyIncLocate; actIncLocateExecute would flip it back. actAutoEditExecute likewise just reads
  // the check.
  connect(actIncLocate, &QAction::triggered, this, [this] { RunAction([this] { ApplyIncLocate(); }); });
  connect(actRefreshDS, &QAction::triggered, this, [this] { RunAction([this] { actRefreshDSExecute(); }); });
  connect(actFieldClear, &QAction::triggered, this, [this] { RunAction([this] { actFieldClearExecute(); }); });
  connect(actOk, &QAction::triggered, this, [this] { RunAction([this] { actOkExecute(); }); });
  connect(actCancel, &QAction::triggered, this, [this] { RunAction([this] { actCancelExecute(); }); });
  connect(actRecordCount, &QAction::triggered, this, [this] { RunAction([this] { actRecordCountExecute(); }); });
  connect(actAutoEdit, &QAction::triggered, this, [this] { RunAction([this] { actAutoEditExecute(); }); });
}

void TfrmRefPattern::BuildToolBars(QVBoxLayout* layout) {
  ControlBar1 = new QWidget(this);
  ControlBar1->setFixedHeight(32);
  auto* bar = new QHBoxLayout(ControlBar1);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(2);
  toolBarMenu = new QToolBar(ControlBar1);
  toolBtnMnMenu = new QToolButton(toolBarMenu);
  toolBtnMnMenu->setText(QStringLiteral("Файл"));
  toolBtnMnMenu->setPopupMode(QToolButton::InstantPopup);
  toolBarMenu->addWidget(toolBtnMnMenu);
  bar->addWidget(toolBarMenu);

  toolBarButtns = new QToolBar(ControlBar1);
  toolBarButtns->addAction(actLevelUp);
  toolBarButtns->addAction(actLevelDown);
  toolBarButtns->addSeparator();
  DBNavigator = new TDBNavigatorExt(toolBarButtns);
  // Refreshing has its own action, actRefreshDS, on the same toolbar.
  DBNavigator->Button(TDBNavigatorExt::nbRefresh)->hide();
  connect(DBNavigator, &TDBNavigatorExt::ButtonClicked, this, &TfrmRefPattern::NavigatorClick);
  toolBarButtns->addWidget(DBNavigator);
  toolBarButtns->addSeparator();
  for (QAction* a : {actFindPict, actIncLocate, actLookup}) toolBarButtns->addAction(a);
  toolBarButtns->addSeparator();
  for (QAction* a : {actRefreshDS, actFieldClear, actPrint, actAutoEdit}) toolBarButtns->addAction(a);
  bar->addWidget(toolBarButtns, 1);

  toolBarCheck = new QToolBar(ControlBar1);
  chBxShowDataSetActual = new QCheckBox(QStringLiteral("Актуальные записи"), toolBarCheck);
  toolBarCheck->addWidget(chBxShowDataSetActual);
  bar->addWidget(toolBarCheck);
  layout->addWidget(ControlBar1);
}

void TfrmRefPattern::BuildMenu() {
  mnItmFile = new QMenu(QStringLiteral("Файл"), this);
  mnItmFile->addAction(actFindPict);
  mnItmFile->addAction(actIncLocate);
  mnItmFile->addAction(actLookup);
  mnItmFile->addSeparator();
  mnItmFile->addAction(actRefreshDS);
  mnItmFile->addAction(actFieldClear);
  mnItmFile->addAction(actPrint);
  mnItmFile->addSeparator();
  mnItmFile->addAction(actRecordCount);
  mnItmFile->addSeparator();
  mnItmFile->addAction(actDataExport);
  mnItmFile->addAction(actDataImport);
  mnItmFile->addSeparator();
  mnItmFile->addAction(actFormClose);
  toolBtnMnMenu->setMenu(mnItmFile);
}

// The XML file dialogs of the descendants that export or load data, made
// on first use (a file dialog is costly to build for every window).
static QFileDialog* XmlFileDialog(QWidget* owner, QPointer<QFileDialog>& dialog, QFileDialog::AcceptMode mode) {
  // The QPointer turns null when the dialog is destroyed, so a later call builds a new one. The
  // mode is set only at creation, which is why opening and saving each keep a pointer of their
  // own.
  if (!dialog) {
    dialog = new QFileDialog(owner);
    dialog->setDefaultSuffix(QStringLiteral("XML"));
    dialog->setNameFilter(QStringLiteral("XML-файл (*.XML)"));
    dialog->setAcceptMode(mode);
  }
  return dialog;
}

QFileDialog* TfrmRefPattern::OpenDialog() { return XmlFileDialog(this, FOpenDialog, QFileDialog::AcceptOpen); }

QFileDialog* TfrmRefPattern::SaveDialog() { return XmlFileDialog(this, FSaveDialog, QFileDialog::AcceptSave); }

// ---------------------------------------------------------------- show

void TfrmRefPattern::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Restoring a minimised window does not reload the data, but hiding and showing it again from
  // code runs the whole of FormShow once more.
  if (!event->spontaneous()) FormShow();
}

void TfrmRefPattern::FormShow() {
  if (!OwnCaption.isEmpty()) setWindowTitle(OwnCaption);
  StatusBar->SetPanelWidth(0, std::max(0, StatusBar->width() - 210));
  ShownState = isModal() ? fsModal : 0;
  if (GridEh) {
    // A data source assigned beforehand is kept; dSrcActive is just the default. The same goes for
    // a model already set on Grid below.
    if (!GridEh->DataSource()) GridEh->SetDataSource(dSrcActive);
    GridEh->SyncDataSet();
  }
  if (Grid && !Grid->model() && dSrcActive->DataSet()) Grid->setModel(new TDataSetModel(dSrcActive->DataSet(), Grid));
  // A failed load is reported and the setup goes on, so the window still gets its modes, columns
  // and hints.
  try {
    actRefreshDSExecute();
    actRecordCountExecute();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // A choice window is only hidden on closing, so the caller can still read KeyValue from it, and
  // it starts with editing off. Otherwise caFree makes closeEvent delete the window.
  if (IsSelectMode()) {
    actFormClose->setEnabled(false);
    CloseAction = TCloseAction::caHide;
    AutoEdit = false;
  } else {
    actFormClose->setEnabled(true);
    CloseAction = TCloseAction::caFree;
  }
  if (Grid) {
    // FormShow can run several times for one window; without UniqueConnection a second show would
    // make each double-click run GridDblClick twice.
    connect(Grid, &QTableView::doubleClicked, this, &TfrmRefPattern::GridDblClick, Qt::UniqueConnection);
    // The widths saved here are what resizeEvent scales from. The old set is freed first because a
    // repeated show saves them anew.
    GridColWidthsFree(ColWidths);
    GridColWidthsSave(Grid, ColWidths, GridWidth);
  }
  if (GridEh) connect(GridEh, &QTableView::doubleClicked, this, &TfrmRefPattern::GridDblClick, Qt::UniqueConnection);
  // The columns in the order ShowColumns gave, again after every reload of the rows.
  if (GridEh && GridEh->DataModel() && !FColumnOrder.isEmpty()) {
    connect(GridEh->DataModel(), &QAbstractItemModel::modelReset, this, &TfrmRefPattern::PlaceColumns,
            Qt::UniqueConnection);
    PlaceColumns();
  }
  dSrcActive->AutoEdit = AutoEdit;
  actAutoEdit->setChecked(AutoEdit);
  // setChecked does not emit triggered, so the handler has to be called for the new state to take
  // effect.
  actAutoEditExecute();
  // actIncLocateExecute flips the check, so the opposite of the wanted state is set first:
  // IncLocateAtShow true gives unchecked here, then checked, and the search is on.
  actIncLocate->setChecked(!IncLocateAtShow);
  actIncLocateExecute();
  // Hints match buttons by position. A shorter list leaves the remaining tooltips alone, and
  // entries from nbCount on are ignored.
  if (NavigatorHintLst)
    for (int i = 0; i < TDBNavigatorExt::nbCount && i < NavigatorHintLst->Count(); ++i)
      DBNavigator->Button(TDBNavigatorExt::TNavigateBtn(i))->setToolTip(NavigatorHintLst->Strings(i));
  UpdateActions();
}

// ---------------------------------------------------------------- virtual operations

bool TfrmRefPattern::IsDataSetSaved() {
  // With no data set, or a closed one, there is nothing to lose, so the window may close without a
  // question.
  if (!MainDataSet || !MainDataSet->Active()) return true;
  // Two kinds of change count: a record still being edited, and posted changes that the data set
  // reports as pending.
  return !IsEditing(MainDataSet) && !MainDataSet->UpdatesPending();
}

void TfrmRefPattern::CancelDataSetEdits() {
  if (MainDataSet) CancelEditOrUpdates(MainDataSet);
}

// Reloads by closing and reopening, then returns to a record. A given key wins over the current
// record's; the parameter and the order are ignored here. Errors are shown to the user and come
// back as false, so callers need no handler of their own.
bool TfrmRefPattern::RefreshDataSet(const QVariant& keyValue, const QVariant& /*paramValue*/,
                                    const QString& /*orderBy*/) {
  if (!MainDataSet) return false;
  try {
    QVariant key = keyValue;
    // The key has to be read before Close, while there is still a current record. For an empty or
    // closed set it stays clear and the Locate below is skipped.
    if (VarIsClear(key) && MainDataSet->Active() && !MainDataSet->IsEmpty())
      key = MainDataSet->FieldByName(KeyFieldName)->Value();
    MainDataSet->Close();
    MainDataSet->Open();
    if (!VarIsClear(key)) MainDataSet->Locate(KeyFieldName, key, 0);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TfrmRefPattern::CloseDataSet() {
  if (MainDataSet) MainDataSet->Close();
}

// ---------------------------------------------------------------- actions

void TfrmRefPattern::actFormCloseExecute() { close(); }

void TfrmRefPattern::actRefreshDSExecute() {
  TWaitCursor wait;
  // A KeyValue set before the window is shown takes precedence in RefreshDataSet, so the window
  // opens on that record.
  RefreshDataSet(KeyValue, ParamValue, OrderBy);
}

void TfrmRefPattern::actRecordCountExecute() {
  TDataSet* ds = dSrcActive->DataSet();
  if (!ds || !ds->Active()) return;
  StatusBarSetText(StatusBar, 2, QStringLiteral("Зап: %1").arg(GetRecCountKeepPos(ds)));
}

// Applies the check of actAutoEdit to everything that depends on it: the data source, the
// navigator, the Ok panel, the shortcuts and the grids. Code that changes the mode sets the check
// first and then calls this, as FormShow does.
void TfrmRefPattern::actAutoEditExecute() {
  const bool on = actAutoEdit->isChecked();
  AutoEdit = on;
  dSrcActive->AutoEdit = on;
  for (auto b : {TDBNavigatorExt::nbInsert, TDBNavigatorExt::nbDelete, TDBNavigatorExt::nbEdit,
                 TDBNavigatorExt::nbPost, TDBNavigatorExt::nbCancel})
    DBNavigator->Button(b)->setVisible(on);
  DBNavigator->setFixedWidth(ScaleValue(on ? cNavWidthEdit : cNavWidthBrowse));
  // Three cases follow. Editing hides the panel and gives Ctrl+Enter to actLookup; choosing
  // without editing shows the panel and gives the keys to actOk; plain browsing gives them to
  // neither.
  const bool select = IsSelectMode() && !on;
  pnlModal->setVisible(select);
  actOk->setEnabled(!on);
  actCancel->setEnabled(!on);
  // Ctrl+Enter belongs to one action at a time: Qt fires neither on an ambiguous key.
  actLookup->setShortcuts(on ? cCtrlEnter : QList<QKeySequence>());
  actOk->setShortcuts(select ? cCtrlEnter : QList<QKeySequence>());
  SetGridsEditable(on);
}

// For calls from code: it flips the check itself, which Qt does when the user triggers the action.
void TfrmRefPattern::actIncLocateExecute() {
  actIncLocate->setChecked(!actIncLocate->isChecked());
  ApplyIncLocate();
}

void TfrmRefPattern::ApplyIncLocate() {
  const bool on = actIncLocate->isChecked();
  // The bold font shows that typed characters now go to the search.
  SetGridsBold(on);
  if (on) {
    // Each time the search is switched on it starts from empty text, not from what was typed
    // before.
    IncLocateText.clear();
    StatusBar->SetPanelText(0, IncLocatePrompt);
  } else {
    StatusBar->SetPanelText(0, QString::fromUtf8(cHelpPrompt));
  }
}

void TfrmRefPattern::actFieldClearExecute() {
  if (QWidget* w = QApplication::focusWidget()) ClearDbControlField(w);
}

// Puts the chosen record's ResultFieldName value into KeyValue and closes with Accepted. With no
// ResultFieldName the window closes and KeyValue stays as it was.
void TfrmRefPattern::actOkExecute() {
  if (!ResultFieldName.isEmpty()) {
    try {
      for (QTableView* g : {Grid, static_cast<QTableView*>(GridEh)}) {
        auto* model = g ? qobject_cast<TDataSetModel*>(g->model()) : nullptr;
        // GridEh comes second in the list, so when both grids have a TDataSetModel, its value is
        // the one that remains.
        if (model) KeyValue = model->DataSet()->FieldByName(ResultFieldName)->Value();
      }
    } catch (const std::exception& e) {
      AppHandleException(this, e);
      return;  // the window stays open
    }
  }
  // KeyValue has to be read before this call, because done runs FormCloseQuery, which closes the
  // data set.
  done(QDialog::Accepted);
}

void TfrmRefPattern::actCancelExecute() {
  // Outside choice mode this does nothing, so Esc leaves an ordinary window open.
  if (IsSelectMode()) done(QDialog::Rejected);
}

void TfrmRefPattern::GridDblClick() {
  // While editing is on, a double-click must not close the window with a choice.
  if (IsSelectMode() && !AutoEdit) actOkExecute();
}

// UpdateActions calls this last, so the state set here replaces any earlier one of actLookup.
void TfrmRefPattern::actLookupUpdate() { actLookup->setEnabled(false); }

void TfrmRefPattern::UpdateActions() {
  TDataSet* ds = dSrcActive->DataSet();
  const bool canModify = ds && ds->CanModify();
  const bool editing = IsEditing(ds);
  // Incremental search and editing exclude each other, since both take typed characters. The
  // search is available for a read-only set, or when no record is being edited and AutoEdit is
  // off; the next line in turn locks the edit switch while the search is on.
  actIncLocate->setEnabled(!canModify || (!editing && !AutoEdit));
  actAutoEdit->setEnabled(canModify && !actIncLocate->isChecked());
  actFieldClear->setEnabled(canModify);
  // Ok needs a data set in browse state: with a record in dsEdit or dsInsert, or a closed set,
  // there is no settled record to choose.
  actOk->setEnabled(!AutoEdit && ds && ds->State() == dsBrowse);
  actLookupUpdate();
}

void TfrmRefPattern::dSrcActiveStateChange() {
  StatusBarShowState(StatusBar, 1, dSrcActive->DataSet());
  UpdateActions();
}

// ---------------------------------------------------------------- navigator

void TfrmRefPattern::NavigatorClick(int button) {
  // Going through RunAction means that an error raised by a navigator command, such as a refused
  // post, is reported to the user.
  RunAction([this, button] { DataSetNavigate(dSrcActive->DataSet(), button); });
}

// ---------------------------------------------------------------- grids

QTableView* TfrmRefPattern::ActiveGrid() const { return GridEh ? GridEh : Grid; }

// Returns the field of the current column, or an empty string when the widget is no table view or
// has no TDataSetModel. Without a current cell column() is -1, which is raised to 0, the first
// column.
QString TfrmRefPattern::GridField(QWidget* grid) const {
  auto* view = qobject_cast<QTableView*>(grid);
  auto* model = view ? qobject_cast<TDataSetModel*>(view->model()) : nullptr;
  TField* f = model ? model->ColumnField(std::max(view->currentIndex().column(), 0)) : nullptr;
  return f ? f->FieldName() : QString();
}

// GridEh may have been given a source other than dSrcActive, and a search must then run on the set
// that the grid really shows.
TDataSource* TfrmRefPattern::GridSource(QWidget* grid) const {
  if (GridEh && grid == GridEh && GridEh->DataSource()) return GridEh->DataSource();
  return dSrcActive;
}

void TfrmRefPattern::SetGridsEditable(bool editable) {
  // The background shows the mode: the palette's base colour for editing, its button colour for
  // read-only.
  const QColor color = palette().color(editable ? QPalette::Base : QPalette::Button);
  if (GridEh) {
    GridEh->SetReadOnly(!editable);
    GridEh->SetColor(color);
  }
  if (Grid) {
    Grid->setEditTriggers(editable ? QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                                         QAbstractItemView::SelectedClicked
                                   : QAbstractItemView::NoEditTriggers);
    QPalette p = Grid->palette();
    p.setColor(QPalette::Base, color);
    Grid->setPalette(p);
  }
}

void TfrmRefPattern::SetGridsBold(bool bold) {
  for (QTableView* g : {Grid, static_cast<QTableView*>(GridEh)}) {
    if (!g) continue;
    QFont f = g->font();
    f.setBold(bold);
    g->setFont(f);
  }
}

// ---------------------------------------------------------------- search

// The grid (or a widget inside it, such as its viewport or cell editor).
static QTableView* GridOf(QWidget* w, QTableView* a, QTableView* b) {
  for (QTableView* g : {a, b})
    if (g && w && (w == g || g->isAncestorOf(w))) return g;
  return nullptr;
}

// Takes one key of the incremental search, changes the collected text and searches again with the
// whole of it: "m", then "mo", and Backspace goes back to "m". Field and source are remembered, so
// the search carries on in the last grid when the focus is outside both grids.
void TfrmRefPattern::IncLocateKey(bool backspace, const QString& text) {
  QWidget* active = QApplication::focusWidget();
  if (QTableView* g = GridOf(active, GridEh, Grid)) {
    FindField = GridField(g);
    FindSource = GridSource(g);
  } else if (FindField.isEmpty() && ActiveGrid()) {
    // No grid was focused and nothing was searched yet: the grid's current column.
    FindField = GridField(ActiveGrid());
    FindSource = GridSource(ActiveGrid());
  }
  // On empty text chop does nothing, so extra presses of Backspace do no harm.
  if (backspace) IncLocateText.chop(1);
  else IncLocateText += text;
  StatusBar->SetPanelText(0, IncLocatePrompt + IncLocateText);
  TDataSet* ds = FindSource ? FindSource->DataSet() : nullptr;
  if (!ds || !ds->Active() || FindField.isEmpty()) return;
  // Case is ignored and the start of the value is enough: "mo" finds "Moscow". The result is not
  // used, so the typed text stays even without a match.
  ds->Locate(FindField, IncLocateText, loCaseInsensitive | loPartialKey);
}

// Works out what to search from the focus: a grid, an edit control bound to a field, or else the
// active data set. It must do so before the dialog is shown, because the dialog then takes the
// focus.
void TfrmRefPattern::actFindPictExecute() {
  QWidget* active = QApplication::focusWidget();
  if (QTableView* g = GridOf(active, GridEh, Grid)) {
    FindField = GridField(g);
    FindSource = GridSource(g);
    FindControl = g;
    if (g == Grid) StatusBar->setFocus();
  } else if (TFieldBinder* binder = active ? TFieldBinder::Of(active) : nullptr) {
    // The bound control may belong to a data set other than the active one, so FEditSource is
    // pointed at the binder's set and dSrcActive stays untouched.
    FEditSource->SetDataSet(binder->DataSet());
    FindSource = FEditSource;
    FindField = binder->Field() ? binder->Field()->FieldName() : QString();
    FindControl = active;
  } else {
    FindSource = dSrcActive;
    FindControl = ActiveGrid();
  }
  const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
  // The size is settled first because the centring below uses the dialog's rect. If no screen
  // geometry is known, the dialog keeps its position.
  FindDialog->adjustSize();
  if (!screen.isEmpty()) FindDialog->move(screen.center() - FindDialog->rect().center());
  FindDialog->show();
}

void TfrmRefPattern::FindDialogFind() {
  const QString text = FindDialog->FindText();
  // The last argument says whether the text has changed since the previous search: a first "abc"
  // gives true, pressing the button again gives false. LastFindText is therefore updated only
  // after the call.
  FindTextInDataSet(FindDialog, FindSource ? FindSource : dSrcActive, text != LastFindText);
  LastFindText = text;
  // The focus returns to the grid or control from which the search was started.
  if (FindControl) FindControl->setFocus();
}

void TfrmRefPattern::FindDialogClose() { FindDialog->SetFindText(QString()); }

// ---------------------------------------------------------------- keys

bool TfrmRefPattern::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    // Key presses of the application's other windows arrive here too and are dropped, including
    // those typed in FindDialog, which is a window of its own.
    if (w->window() == this && (w == this || isAncestorOf(w))) {
      auto* key = static_cast<QKeyEvent*>(event);
      // FormKeyDown goes first, and a key it takes is not offered to the search. Returning true
      // keeps the key from the focused widget, so searched characters do not also reach the grid.
      if (FormKeyDown(key) || FormKeyPress(key)) {
        UpdateActions();
        return true;
      }
    }
  }
  return TFormBase::eventFilter(watched, event);
}

bool TfrmRefPattern::FormKeyDown(QKeyEvent* key) {
  TDataSet* ds = dSrcActive->DataSet();
  // Combinations are left to the shortcuts: Ctrl+F9 switches the edit mode through actAutoEdit,
  // while plain F9 below edits the current record.
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) return false;
  if (key->key() == Qt::Key_F2) {
    // F2 is consumed even when there is nothing to post, so it does not reach the grid, where Qt
    // can use it to open a cell editor.
    if (IsEditing(ds)) RunAction([ds] { ds->Post(); });
    return true;
  }
  if (key->key() == Qt::Key_F9 && ds && ds->CanModify()) {
    RunAction([ds] { ds->Edit(); });
    return true;
  }
  return false;
}

bool TfrmRefPattern::FormKeyPress(QKeyEvent* key) {
  if (!actIncLocate->isChecked()) return false;
  const bool backspace = key->key() == Qt::Key_Backspace;
  const QString text = key->text();
  // Arrows give no text, and Enter, Tab and Esc give unprintable text, so they keep their usual
  // effect during a search. Shift is allowed for the sake of capital letters.
  const bool character = !text.isEmpty() && text.at(0).isPrint() &&
                         !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (!backspace && !character) return false;
  IncLocateKey(backspace, text);
  return true;
}

void TfrmRefPattern::keyPressEvent(QKeyEvent* event) {
  // Esc is actCancel's; a non-modal window is not rejected by it.
  if (event->key() == Qt::Key_Escape && !IsSelectMode()) return event->accept();
  TFormBase::keyPressEvent(event);
}

// ---------------------------------------------------------------- close

bool TfrmRefPattern::FormCloseQuery() {
  // The question comes first, and a refusal leaves everything as it was. After consent the edits
  // are cancelled before CloseDataSet, so the set is not closed with changes still waiting.
  if (!IsDataSetSaved()) {
    if (!AskDropChanges(QStringLiteral("Изменения не записаны. Закрыть все равно?"))) return false;
    CancelDataSetEdits();
  }
  // The search dialog is not modal to the data, so it goes before the set it searches is closed.
  FindDialog->close();
  CloseDataSet();
  return true;
}

void TfrmRefPattern::done(int result) {
  // QDialog handles a close event by rejecting the dialog, which ends up here. FClosing shows that
  // closeEvent has already asked, so the user does not get the question twice.
  if (!FClosing && !FormCloseQuery()) return;
  TFormBase::done(result);
}

void TfrmRefPattern::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) return event->ignore();
  // Set only around the base call, so that a later done asks again.
  FClosing = true;
  TFormBase::closeEvent(event);
  FClosing = false;
  // The deletion is deferred because callers such as RunAction still use the window after close
  // returns. A choice window has caHide and is left to its owner.
  if (event->isAccepted() && CloseAction == TCloseAction::caFree) deleteLater();
}

void TfrmRefPattern::resizeEvent(QResizeEvent* event) {
  TFormBase::resizeEvent(event);
  // The first panel takes what the other two leave: a width of 640 with side panels of 90 each
  // gives 640 - 90 - 90 - 40 = 420. A narrow window gives 0, not a negative width.
  StatusBar->SetPanelWidth(0, std::max(0, width() - StatusBar->PanelWidth(1) - StatusBar->PanelWidth(2) - 40));
  if (Grid) GridColWidthsScale(Grid, ColWidths, GridWidth);
}

// Unlike NewAction, this connects the handler itself and limits the shortcut to the form and its
// child widgets. The lambda keeps copies of run and after, because it outlives this call.
QAction* TfrmRefPattern::GuardedAction(const QString& caption, const QString& hint, const QKeySequence& key,
                                       const std::function<void()>& run, const std::function<void()>& after) {
  auto* a = new QAction(caption, this);
  a->setToolTip(hint);
  a->setShortcut(key);
  a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(a);
  connect(a, &QAction::triggered, this, [this, run, after] {
    try {
      run();
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
    // Runs after a failure as well, so it suits work that has to follow in either case; an empty
    // function is skipped.
    if (after) after();
  });
  return a;
}

// Builds a titled box with its own navigator above a new grid, which is handed back through the
// grid reference. The buttons go to onButton and not to NavigatorClick, so the caller decides
// which data set they act on. The hints are read once, so NavigatorHintLst has to be filled before
// the call.
QGroupBox* TfrmRefPattern::NavGridBox(QWidget* parent, const QString& title, TDBGridEh*& grid, const QString& name,
                                      const std::function<void(int)>& onButton) {
  auto* b = new QGroupBox(title, parent);
  auto* l = new QVBoxLayout(b);
  auto* nav = new TDBNavigatorExt(b);
  for (auto btn : {TDBNavigatorExt::nbFirst, TDBNavigatorExt::nbPrior, TDBNavigatorExt::nbNext, TDBNavigatorExt::nbLast,
                   TDBNavigatorExt::nbRefresh})
    nav->Button(btn)->hide();
  if (NavigatorHintLst)
    for (int i = 0; i < TDBNavigatorExt::nbCount && i < NavigatorHintLst->Count(); ++i)
      nav->Button(TDBNavigatorExt::TNavigateBtn(i))->setToolTip(NavigatorHintLst->Strings(i));
  connect(nav, &TDBNavigatorExt::ButtonClicked, this, onButton);
  l->addWidget(nav, 0, Qt::AlignLeft);
  grid = new TDBGridEh(b);
  grid->setObjectName(name);
  l->addWidget(grid, 1);
  return b;
}

void TfrmRefPattern::ShowNavigatorMoveButtonsOnly(int width) {
  // Relies on the order of the enumeration: buttons numbered below nbInsert stay, the rest are
  // hidden. actAutoEditExecute sets the width and the edit buttons again, also on each FormShow,
  // so this has to be called after it.
  for (int b = TDBNavigatorExt::nbInsert; b < TDBNavigatorExt::nbCount; ++b)
    DBNavigator->Button(TDBNavigatorExt::TNavigateBtn(b))->setVisible(false);
  DBNavigator->setFixedWidth(ScaleValue(width));
}
