/*
 * Shows a tree of working conditions of one kind with two detail grids, services and excluded
 * diagnoses, that follow the current node. The tree grid is read-only and its nodes change through
 * the editor dialog and the move actions, while the details are edited in place. EnvKnd and the
 * two check boxes choose what Refresh loads. User commands run through Guarded, which reports
 * exceptions and then recomputes the actions from the current node. Focus decides which dataset
 * dSrcActive serves and which grid a lookup fills.
 */
#include "RefWorkEnv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <tuple>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppScale.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMImage.h"
#include "DMInitDB.h"
#include "OperationLock.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DMRefWorkEnv.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DataSetModel.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "LookupEh.h"
#include "PlugInLaunch.h"
#include "PlugInPrm.h"
#include "RefTree.h"
#include "RefWorkEnvEdt.h"
#include "RepPrm.h"
#include "UnWorkEnv.h"
#include "VantrelProc.h"
#include "WaitCursor.h"
#include "WriteScope.h"

namespace {
const QColor cMaroon(128, 0, 0);
constexpr int cWorkEnvReport = 56;
constexpr int cTagUsl = 1, cTagDgnsExcl = 2;

// Unlike a state test alone, this one also answers no for a closed dataset. The pointer itself
// must not be null.
bool IsEditing(const TDataSet* ds) { return ds->Active() && (ds->State() == dsEdit || ds->State() == dsInsert); }

// Puts the grid's columns in the order of the fields.
void PlaceColumns(TDBGridEh* grid, const QStringList& order) {
  const TDataSetModel* model = grid->DataModel();
  if (!model) return;
  QHeaderView* header = grid->horizontalHeader();
  // Places are filled from the left, so a later move never disturbs those already set. With
  // columns A, B, C and the order C, A, the first step gives C, A, B and the second finds A
  // already at place 1.
  for (int place = 0; place < order.size(); ++place)
    for (int c = 0; c < model->columnCount(); ++c)
      if (model->ColumnField(c)->FieldName() == order[place]) header->moveSection(header->visualIndex(c), place);
}

// The grid shows only these fields, under these titles, in this order (again
// after every reload of its rows).
void ShowFields(TDBGridEh* grid, TDataSet* ds, const std::vector<std::pair<const char*, const char*>>& columns) {
  // Everything is hidden first, so a field the query gains later stays out of the grid until it is
  // listed.
  for (int i = 0; i < ds->FieldCount(); ++i) ds->Field(i)->SetVisible(false);
  QStringList order;
  for (const auto& [field, title] : columns) {
    ds->FieldByName(QLatin1String(field))->SetVisible(true);
    grid->Column(QLatin1String(field)).Title = QString::fromUtf8(title);
    order << QLatin1String(field);
  }
  // The order is kept as a property on the grid, because PlaceColumns can do nothing before the
  // grid has a model; PlaceFields reads it back when the window is shown.
  grid->setProperty("fieldOrder", order);
}

void PlaceFields(TDBGridEh* grid) {
  const QStringList order = grid->property("fieldOrder").toStringList();
  PlaceColumns(grid, order);
  TDataSetModel* model = grid->DataModel();
  // The property remembers which model is already connected, so showing the window again does not
  // stack up connections, while a replaced model gets one of its own.
  if (!model || grid->property("placedModel").value<QObject*>() == model) return;
  grid->setProperty("placedModel", QVariant::fromValue<QObject*>(model));
  QObject::connect(model, &QAbstractItemModel::modelReset, grid, [grid, order] { PlaceColumns(grid, order); });
}
}  // namespace

// The order of the build steps matters. The data module comes before the sources over its
// datasets, the header before the tree because the group title is read from the kind combo, the
// tree before the pages because they share its splitter, and the actions last because they attach
// to the finished grids.
TfrmRefWorkEnv::TfrmRefWorkEnv(QWidget* owner) : TfrmRefPattern(owner) {
  setObjectName(QStringLiteral("frmRefWorkEnv"));
  setWindowTitle(QStringLiteral("Условия труда"));
  resize(930, 574);
  SetHelpContext(13);
  // Stays at -1 unless the first read below succeeds, which sets it to 0.
  InitResult = -1;
  DtMdRefWorkEnv = new TDtMdRefWorkEnv(this, gDtMdRef->DtMdObj);
  dSrcWorkEnv = new TDataSource(DtMdRefWorkEnv->mtEhWorkEnv);
  dSrcWorkEnvUsl = new TDataSource(DtMdRefWorkEnv->IBqryWorkEnvUsl);
  dSrcWorkEnvDgnsExcl = new TDataSource(DtMdRefWorkEnv->IBqryWorkEnvDgnsExcl);
  BuildHeader();
  BuildTree();
  BuildPages();
  BuildActions();
  if (DtMdRefWorkEnv->RefreshWorkEnv(EnvKnd, VarNull(), chBxShowActual->isChecked(), chBxExpandAll->isChecked()))
    InitResult = 0;
  pgCtrl->setCurrentIndex(0);
  UpdateOwnActions();
}

TfrmRefWorkEnv::~TfrmRefWorkEnv() {
  // The handler touches widgets and datasets of this class, while dSrcActive belongs to the base
  // and outlives this body. It is cut first, so that letting go of the dataset below cannot call
  // back into a half-destroyed window.
  dSrcActive->OnDataChange = nullptr;
  for (TDBGridEh* g : {dbgEhWorkEnv, dbgEhWorkEnvUsl, dbgEhWorkEnvDgnsExcl}) g->SetDataSource(nullptr);
  dSrcActive->SetDataSet(nullptr);
  delete dSrcWorkEnv;
  delete dSrcWorkEnvUsl;
  delete dSrcWorkEnvDgnsExcl;
}

void TfrmRefWorkEnv::BuildHeader() {
  // The first entry of the bar is taken once and the label, the combo and the button are each
  // inserted before it, so they end up at the left in that order.
  QAction* before = toolBarButtns->actions().value(0);
  toolBarButtns->insertWidget(before, new QLabel(QStringLiteral("Вид: "), this));
  cmbBxEnvKnd = new QComboBox(this);
  cmbBxEnvKnd->setObjectName(QStringLiteral("cmbBxEnvKnd"));
  // The position in this list is the value of EnvKnd: 0 for the harmful factor, 1 for the kind of
  // work. The file names and the group title depend on it, so the items must not be reordered.
  cmbBxEnvKnd->addItems({QStringLiteral("Фактор вредности"), QStringLiteral("Вид работ")});
  cmbBxEnvKnd->setCurrentIndex(0);
  QPalette info = cmbBxEnvKnd->palette();
  info.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
  cmbBxEnvKnd->setPalette(info);
  toolBarButtns->insertWidget(before, cmbBxEnvKnd);
  spBtnExtWorkEnvIns = new QToolButton(this);
  spBtnExtWorkEnvIns->setText(QStringLiteral("Добавить"));
  spBtnExtWorkEnvIns->setToolTip(QStringLiteral("Создать новую запись"));
  spBtnExtWorkEnvIns->setIcon(ImageIcon(QStringLiteral("DATASETINSERT")));
  // The button has no action of its own: a press opens the menu that BuildActions gives it.
  spBtnExtWorkEnvIns->setPopupMode(QToolButton::InstantPopup);
  toolBarButtns->insertWidget(before, spBtnExtWorkEnvIns);
  // The pattern's "Актуальные записи" is the window's actual-only switch.
  chBxShowActual = chBxShowDataSetActual;
  chBxShowActual->setChecked(true);
  toolBarCheck->show();
  chBxExpandAll = new QCheckBox(QStringLiteral("Раскрыть все"), this);
  toolBarCheck->addWidget(chBxExpandAll);
  actLevelUp->setVisible(false);
  actLevelDown->setVisible(false);
}

void TfrmRefWorkEnv::BuildTree() {
  auto* splitter = new QSplitter(Qt::Vertical, pnlClient);
  grBxWorkEnv = new QGroupBox(EnvKndText(), splitter);
  auto* box = new QVBoxLayout(grBxWorkEnv);
  // The pattern's GridEh, MainDataSet and KeyFieldName are set by hand here, as this window builds
  // its own grid instead of calling UseGridOver. They must be in place before ShowColumns.
  GridEh = dbgEhWorkEnv = new TDBGridEh(grBxWorkEnv);
  dbgEhWorkEnv->setObjectName(QStringLiteral("dbgEhWorkEnv"));
  dbgEhWorkEnv->SetDataSource(dSrcWorkEnv);
  MainDataSet = DtMdRefWorkEnv->mtEhWorkEnv;
  dSrcActive->SetDataSet(MainDataSet);
  KeyFieldName = QStringLiteral("WRKENV_ID");
  dbgEhWorkEnv->SetReadOnly(true);
  // Several rows can be selected because the move actions work on the selection, through
  // ChosenIds.
  dbgEhWorkEnv->SetMultiSelect(true);
  dbgEhWorkEnv->setSelectionBehavior(QAbstractItemView::SelectRows);
  ShowColumns({{"WRKENV_CD", "Код"},
               {"WRKENV_NAME", "Наименование"},
               {"WRKENV_FREQ", "Частота (мес)"},
               {"WRKENV_DT_BEG", "Дата нач"},
               {"WRKENV_DT_END", "Дата кон"}});
  dbgEhWorkEnv->Column(QStringLiteral("WRKENV_CD")).Width = ScaleValue(150);
  dbgEhWorkEnv->Column(QStringLiteral("WRKENV_NAME")).Width = ScaleValue(400);
  // Nodes with an end date in maroon, nodes with children in bold (not the focused cell).
  dbgEhWorkEnv->OnGetCellParams = [this](TDBGridEh* grid, int row, TField* field, TDBGridEh::TCellParams& p) {
    TClientDataSet* t = DtMdRefWorkEnv->mtEhWorkEnv;
    if (!VarIsClear(t->RowValue(row, t->FieldByName(QStringLiteral("WRKENV_DT_END"))->Index()))) p.Text = cMaroon;
    // Only the one cell that has both the current row and the selected field loses the bold; the
    // other cells of that row keep it. The maroon above applies to the focused cell too.
    const bool focused = grid->currentIndex().row() == row && grid->SelectedField() == field;
    if (!focused && VarToIntDef(t->RowValue(row, t->FieldByName(QStringLiteral("C_HAS_CHILD"))->Index()), 0) == 1)
      p.Font.setBold(true);
  };
  box->addWidget(dbgEhWorkEnv, 1);
  auto* joined = new QHBoxLayout();
  joined->addWidget(new QLabel(QStringLiteral("Наименование полное:"), grBxWorkEnv));
  lblNameJoin = new QLabel(grBxWorkEnv);
  lblNameJoin->setWordWrap(true);
  lblNameJoin->setMaximumHeight(ScaleValue(34));
  joined->addWidget(lblNameJoin, 1);
  box->addLayout(joined);
  ClientLayout()->addWidget(splitter);
}

// Builds one page: a tab holding a navigator and a grid over the source's dataset. The grid must
// stay a direct child of its page, since UpdateOwnActions disables the page and FocusChanged
// recognises it through the grid's parentWidget.
TDBGridEh* TfrmRefWorkEnv::DetailGrid(const QString& caption, TDataSource* source, int tag, const QString& name) {
  auto* page = new QWidget(pgCtrl);
  pgCtrl->addTab(page, caption);
  auto* l = new QVBoxLayout(page);
  l->setContentsMargins(2, 2, 2, 2);
  auto* nav = new TDBNavigatorExt(page);
  // The tab's navigator keeps insert, delete, post and cancel; moving is done in the grid itself.
  for (auto b : {TDBNavigatorExt::nbFirst, TDBNavigatorExt::nbPrior, TDBNavigatorExt::nbNext, TDBNavigatorExt::nbLast,
                 TDBNavigatorExt::nbEdit, TDBNavigatorExt::nbRefresh})
    nav->Button(b)->hide();
  if (NavigatorHintLst)
    for (int i = 0; i < TDBNavigatorExt::nbCount && i < NavigatorHintLst->Count(); ++i)
      nav->Button(TDBNavigatorExt::TNavigateBtn(i))->setToolTip(NavigatorHintLst->Strings(i));
  // The dataset is captured here for the navigator's clicks, so the source must already have it,
  // and giving the source another one later would not reach the buttons.
  TDataSet* ds = source->DataSet();
  connect(nav, &TDBNavigatorExt::ButtonClicked, this, [this, ds](int b) { Guarded([ds, b] { DataSetNavigate(ds, b); }); });
  l->addWidget(nav, 0, Qt::AlignLeft);
  auto* g = new TDBGridEh(page);
  g->setObjectName(name);
  // The tag tells actLookupExecute which page it is on, since field names alone are not checked
  // for belonging to one grid.
  g->setProperty("tag", tag);
  g->SetDataSource(source);
  connect(g, &TDBGridEh::EditButtonClick, this, [this] { Guarded([this] { actLookupExecute(); }); });
  l->addWidget(g);
  return g;
}

void TfrmRefWorkEnv::BuildPages() {
  pgCtrl = new QTabWidget(grBxWorkEnv->parentWidget());
  TDtMdRefWorkEnv* dm = DtMdRefWorkEnv;
  dbgEhWorkEnvUsl = DetailGrid(QStringLiteral("Услуга"), dSrcWorkEnvUsl, cTagUsl, QStringLiteral("dbgEhWorkEnvUsl"));
  dbgEhWorkEnvDgnsExcl = DetailGrid(QStringLiteral("Диагноз противопоказания"), dSrcWorkEnvDgnsExcl, cTagDgnsExcl,
                                    QStringLiteral("dbgEhWorkEnvDgnsExcl"));
  ShowFields(dbgEhWorkEnvUsl, dm->IBqryWorkEnvUsl,
             {{"OPER_CD", "Код услуги ном (эталон)"},
              {"OPER_NAME", "Наименование услуги (эталон)"},
              {"USL_CD_JOIN", "Код услуги"},
              {"USL_CD_NOM", "Код услуги ном"},
              {"USL_NAME_JOIN", "Наименование услуги"},
              {"WRKENVU_SEX", "Пол"},
              {"WRKENVU_AGE_GE_40", "40 лет и старше"},
              {"WRKENVU_FREQ", "Частота (мес)"},
              {"MDEXMOPTN_PRIOR", "Предв осмотр"},
              {"MDEXMOPTN_PERIOD", "Период осмотр"}});
  ShowFields(dbgEhWorkEnvDgnsExcl, dm->IBqryWorkEnvDgnsExcl,
             {{"DSUN_CD_BEG", "Код DS нач"},
              {"DSUN_CD_END", "Код DS кон"},
              {"DS_NAME_JOIN_BEG", "Наименование DS нач"},
              {"DS_NAME_JOIN_END", "Наименование DS кон"}});
  const QColor infoColor = QApplication::palette().color(QPalette::ToolTipBase);
  const QColor face = palette().color(QPalette::Button);
  // Ellipsis does more than draw a button: actLookupUpdate enables the lookup by this flag. A new
  // lookup column needs the flag here and a branch in actLookupExecute.
  for (const char* f : {"OPER_CD", "USL_CD_JOIN"}) {
    TColumnEh& c = dbgEhWorkEnvUsl->Column(QLatin1String(f));
    c.Ellipsis = true;
    c.Color = infoColor;
  }
  for (const char* f : {"OPER_NAME", "USL_CD_NOM"}) {
    dbgEhWorkEnvUsl->Column(QLatin1String(f)).Color = face;
    dbgEhWorkEnvUsl->Column(QLatin1String(f)).ReadOnly = true;
  }
  dbgEhWorkEnvUsl->Column(QStringLiteral("USL_NAME_JOIN")).ReadOnly = true;
  for (auto [g, f, w] : std::initializer_list<std::tuple<TDBGridEh*, const char*, int>>{
           {dbgEhWorkEnvUsl, "OPER_CD", 140}, {dbgEhWorkEnvUsl, "OPER_NAME", 200}, {dbgEhWorkEnvUsl, "USL_CD_JOIN", 90},
           {dbgEhWorkEnvUsl, "USL_CD_NOM", 110}, {dbgEhWorkEnvUsl, "USL_NAME_JOIN", 200}, {dbgEhWorkEnvUsl, "WRKENVU_SEX", 40},
           {dbgEhWorkEnvDgnsExcl, "DSUN_CD_BEG", 90}, {dbgEhWorkEnvDgnsExcl, "DSUN_CD_END", 90},
           {dbgEhWorkEnvDgnsExcl, "DS_NAME_JOIN_BEG", 300}, {dbgEhWorkEnvDgnsExcl, "DS_NAME_JOIN_END", 300}})
    g->Column(QLatin1String(f)).Width = ScaleValue(w);
  // The empty first entry lets the user take a chosen sex back.
  dbgEhWorkEnvUsl->Column(QStringLiteral("WRKENVU_SEX")).PickList = {QString(), QStringLiteral("Ж"), QStringLiteral("М")};
  for (const char* f : {"WRKENVU_AGE_GE_40", "MDEXMOPTN_PRIOR", "MDEXMOPTN_PERIOD"})
    dbgEhWorkEnvUsl->Column(QLatin1String(f)).CheckBox = true;
  for (const char* f : {"DSUN_CD_BEG", "DSUN_CD_END"}) {
    TColumnEh& c = dbgEhWorkEnvDgnsExcl->Column(QLatin1String(f));
    c.Ellipsis = true;
    c.Color = infoColor;
  }
  for (const char* f : {"DS_NAME_JOIN_BEG", "DS_NAME_JOIN_END"})
    dbgEhWorkEnvDgnsExcl->Column(QLatin1String(f)).ReadOnly = true;
  // Tooltip events of a scrolling view arrive at its viewport, not at the grid, so the filter is
  // installed there.
  dbgEhWorkEnvUsl->viewport()->installEventFilter(this);
  lblNameJoin->installEventFilter(this);
}

void TfrmRefWorkEnv::BuildActions() {
  const auto action = [this](const QString& caption, const QKeySequence& key = QKeySequence()) {
    auto* a = new QAction(caption, this);
    a->setShortcut(key);
    // The shortcuts work only while the focus is in the tree, as the actions are added to that
    // grid. So Ctrl+Del pressed in a detail grid does not delete the node.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    dbgEhWorkEnv->addAction(a);
    return a;
  };
  actWorkEnvInsRoot = action(QStringLiteral("Добавить в корень"));
  actWorkEnvInsAfter = action(QStringLiteral("Добавить подчиненную запись"));
  actWorkEnvEdt = action(QStringLiteral("Изменить"));
  actWorkEnvDel = action(QStringLiteral("Удалить"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  actCopyUsl = action(QStringLiteral("Копировать услуги"));
  actPasteUsl = action(QStringLiteral("Вставить услуги"));
  actMoveRec = action(QStringLiteral("Переместить"));
  actMoveRecInRoot = action(QStringLiteral("Переместить в корень"));
  actWorkEnvEdt->setIcon(ImageIcon(QStringLiteral("DATASETEDIT")));
  actWorkEnvDel->setIcon(ImageIcon(QStringLiteral("DATASETDELETE")));
  // The popup: the two inserts, copy and paste of services, the two moves.
  dbgEhWorkEnv->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* popMnWorkEnv = new QMenu(this);
  popMnWorkEnv->addActions({actWorkEnvInsRoot, actWorkEnvInsAfter});
  popMnWorkEnv->addSeparator();
  popMnWorkEnv->addActions({actCopyUsl, actPasteUsl});
  popMnWorkEnv->addSeparator();
  popMnWorkEnv->addActions({actMoveRec, actMoveRecInRoot});
  connect(dbgEhWorkEnv, &QWidget::customContextMenuRequested, this,
          [this, popMnWorkEnv](const QPoint& at) { popMnWorkEnv->popup(dbgEhWorkEnv->viewport()->mapToGlobal(at)); });
  auto* insMenu = new QMenu(this);
  insMenu->addActions({actWorkEnvInsRoot, actWorkEnvInsAfter});
  spBtnExtWorkEnvIns->setMenu(insMenu);
  // The edit and delete buttons go in front of the hidden level-up action. Should that action not
  // be on the bar, value(-1) gives null and they are appended at the end.
  QAction* before = toolBarButtns->actions().value(toolBarButtns->actions().indexOf(actLevelUp));
  toolBarButtns->insertAction(before, actWorkEnvEdt);
  toolBarButtns->insertAction(before, actWorkEnvDel);
  toolBarButtns->insertSeparator(before);
  mnItmUpdWorkEnvDescr = new QAction(QStringLiteral("Обновить описание набора данных"), this);
  mnItmWorkEnvUslAdd = new QAction(QStringLiteral("Добавить услугу"), this);
  mnItmClearWorkEnvSet = new QAction(QStringLiteral("Удалить неиспользуемые наборы условий труда"), this);
  mnItmFile->insertActions(mnItmFile->actions().value(0), {mnItmUpdWorkEnvDescr, mnItmWorkEnvUslAdd, mnItmClearWorkEnvSet});
  // The three new entries now hold places 0 to 2, so place 3 is the former first entry and the
  // separator falls between the two groups.
  mnItmFile->insertSeparator(mnItmFile->actions().value(3));

  // Ties an action to a method through Guarded, so a handler may throw freely and the enabled
  // states are recomputed after it.
  const auto bind = [this](QAction* a, void (TfrmRefWorkEnv::*handler)()) {
    connect(a, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  };
  bind(actWorkEnvInsRoot, &TfrmRefWorkEnv::actWorkEnvInsRootExecute);
  bind(actWorkEnvInsAfter, &TfrmRefWorkEnv::actWorkEnvInsAfterExecute);
  bind(actWorkEnvEdt, &TfrmRefWorkEnv::actWorkEnvEdtExecute);
  bind(actWorkEnvDel, &TfrmRefWorkEnv::actWorkEnvDelExecute);
  bind(actCopyUsl, &TfrmRefWorkEnv::actCopyUslExecute);
  bind(actPasteUsl, &TfrmRefWorkEnv::actPasteUslExecute);
  bind(actMoveRec, &TfrmRefWorkEnv::actMoveRecExecute);
  bind(actMoveRecInRoot, &TfrmRefWorkEnv::actMoveRecInRootExecute);
  bind(actLookup, &TfrmRefWorkEnv::actLookupExecute);
  bind(actPrint, &TfrmRefWorkEnv::actPrintExecute);
  bind(actDataExport, &TfrmRefWorkEnv::actDataExportExecute);
  bind(actDataImport, &TfrmRefWorkEnv::actDataImportExecute);
  bind(mnItmUpdWorkEnvDescr, &TfrmRefWorkEnv::mnItmUpdWorkEnvDescrClick);
  bind(mnItmWorkEnvUslAdd, &TfrmRefWorkEnv::mnItmWorkEnvUslAddClick);
  bind(mnItmClearWorkEnvSet, &TfrmRefWorkEnv::mnItmClearWorkEnvSetClick);
  connect(cmbBxEnvKnd, &QComboBox::activated, this, [this] { Guarded([this] { cmbBxEnvKndChange(); }); });
  connect(chBxShowActual, &QCheckBox::clicked, this, [this] { Guarded([this] { chBxShowActualClick(); }); });
  connect(chBxExpandAll, &QCheckBox::clicked, this, [this] { Guarded([this] { chBxExpandAllClick(); }); });
  // In select mode a double click does not open the editor. Without a current node the edit action
  // is disabled, and triggering a disabled action does nothing.
  connect(dbgEhWorkEnv, &QTableView::doubleClicked, this, [this] {
    if (!IsSelectMode()) actWorkEnvEdt->trigger();
  });
  connect(dbgEhWorkEnv->verticalHeader(), &QHeaderView::sectionClicked, this, [this] { UpdateOwnActions(); });
  // The signal covers the whole application, so FocusChanged itself has to sort out the changes
  // that concern this window.
  connect(qApp, &QApplication::focusChanged, this, &TfrmRefWorkEnv::FocusChanged);
  // This assignment takes the source's single handler slot, so the pattern's UpdateActions has to
  // be called from here as well.
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) {
    UpdateActions();
    UpdateOwnActions();
  };
  // dSrcActive moves to a detail dataset when a page gets the focus, so a source that stays on the
  // tree is needed to notice the change of node.
  dSrcWorkEnv->OnDataChange = [this](TDataSource*, TField*) { UpdateOwnActions(); };
}

// The window's counterpart of a try block for its commands: an exception goes to the application's
// handler, and the states are recomputed in both cases. Copy and paste rely on that, since they
// change CopiedId without touching the actions.
void TfrmRefWorkEnv::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  UpdateOwnActions();
}

void TfrmRefWorkEnv::showEvent(QShowEvent* event) {
  TfrmRefPattern::showEvent(event);
  // The base's showEvent has run by now, so the settings made from here on are the ones that stay.
  ShowNavigatorMoveButtonsOnly(92);
  dbgEhWorkEnv->SetColor(palette().color(QPalette::Button));
  // The details are edited in place whatever the pattern's edit mode.
  for (TDBGridEh* g : {dbgEhWorkEnvUsl, dbgEhWorkEnvDgnsExcl}) {
    g->SyncDataSet();
    g->SetReadOnly(false);
    // PlaceFields does nothing for a grid without a model, which is why it runs here, after the
    // sync, and not while the pages are built.
    PlaceFields(g);
  }
  grBxWorkEnv->setTitle(EnvKndText());
  UpdateOwnActions();
}

// ---------------------------------------------------------------- state

QString TfrmRefWorkEnv::EnvKndText() const { return cmbBxEnvKnd->itemText(EnvKnd); }

// Export writes under the private directory, while import below reads from the Init folder located
// from the program's directory. The file names match but the folders are built differently, so an
// export does not by itself become the next import.
QString TfrmRefWorkEnv::ExportFileName() const {
  return gPrivDir + (EnvKnd == 0 ? QStringLiteral("/FactHrm_2021.xml") : QStringLiteral("/WorkKnd_2021.xml"));
}

QString TfrmRefWorkEnv::ImportFileName() const {
  return ExeDirFile(EnvKnd == 0 ? QStringLiteral("../Init/XML/FactHrm_2021.xml") : QStringLiteral("../Init/XML/WorkKnd_2021.xml"));
}

// Gives null for a closed or empty tree as well as for an empty field. Callers therefore test the
// key with VarIsClear before using it, or give VarToIntDef a default.
QVariant TfrmRefWorkEnv::CurrentValue(const char* field) const {
  TDataSet* t = DtMdRefWorkEnv->mtEhWorkEnv;
  return t->Active() && !t->IsEmpty() ? t->FieldByName(QLatin1String(field))->Value() : VarNull();
}

QString TfrmRefWorkEnv::UslHint() const {
  TDataSet* u = DtMdRefWorkEnv->IBqryWorkEnvUsl;
  TField* f = dbgEhWorkEnvUsl->SelectedField();
  if (!f || !u->Active() || u->IsEmpty()) return QString();
  const QString name = f->FieldName();
  // Just the two long name columns have a tip, taken from the selected cell of the current row; an
  // empty result makes eventFilter hide the tip.
  return name == QLatin1String("OPER_NAME") || name == QLatin1String("USL_NAME_JOIN") ? f->AsString() : QString();
}

bool TfrmRefWorkEnv::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && (watched == lblNameJoin || watched == dbgEhWorkEnvUsl->viewport())) {
    const QString hint = watched == lblNameJoin ? lblNameJoin->text() : UslHint();
    auto* help = static_cast<QHelpEvent*>(event);
    if (hint.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), hint, static_cast<QWidget*>(watched));
    // The event is consumed, so the view does not show a tip of its own after this one.
    return true;
  }
  return TfrmRefPattern::eventFilter(watched, event);
}

void TfrmRefWorkEnv::UpdateOwnActions() {
  // BuildActions creates this action after the others used here, so its presence stands for the
  // whole set. Calls that come earlier, while the window is being built, leave at once.
  if (!actMoveRecInRoot) return;
  const bool row = !VarIsClear(CurrentValue("WRKENV_ID"));
  for (QAction* a : {actWorkEnvEdt, actWorkEnvDel, actMoveRec, actPrint}) a->setEnabled(row);
  // Roots have level 0 and are already at the top; from level 1 down the move makes sense.
  actMoveRecInRoot->setEnabled(row && VarToIntDef(CurrentValue("WRKENV_LEV"), 0) > 0);
  // Becomes enabled right after a copy and disabled right after a paste, because pasting clears
  // CopiedId.
  actPasteUsl->setEnabled(!VarIsClear(CopiedId));
  // The details follow a node: without one there is nothing to edit.
  for (TDBGridEh* g : {dbgEhWorkEnvUsl, dbgEhWorkEnvDgnsExcl}) g->parentWidget()->setEnabled(row);
  lblNameJoin->setText(VarToStr(CurrentValue("WRKENV_NAME_JOIN")));
}

TDBGridEh* TfrmRefWorkEnv::FocusedGrid() const {
  // An open cell editor holds the focus instead of the grid, so a focused descendant counts as the
  // grid too.
  QWidget* w = QApplication::focusWidget();
  for (TDBGridEh* g : {dbgEhWorkEnv, dbgEhWorkEnvUsl, dbgEhWorkEnvDgnsExcl})
    if (w && (w == g || g->isAncestorOf(w))) return g;
  return nullptr;
}

// Entering the tree or a page makes its dataset the active one; leaving a
// page posts the row being edited there.
void TfrmRefWorkEnv::FocusChanged(QWidget* old, QWidget* now) {
  // Focus going to another window, such as a lookup dialog, is ignored. Otherwise the row under
  // edit would be posted before the dialog could fill its field.
  if (!now || now->window() != this) return;
  for (TDBGridEh* g : {dbgEhWorkEnvUsl, dbgEhWorkEnvDgnsExcl}) {
    QWidget* page = g->parentWidget();
    // Moving between the navigator and the grid of one page stays inside that page, so it posts
    // nothing. Posting goes through Guarded because the database may refuse the row.
    if (old && page->isAncestorOf(old) && !page->isAncestorOf(now))
      Guarded([g] { DataSetSetMode(g->DataSet(), 1); });
  }
  for (TDBGridEh* g : {dbgEhWorkEnv, dbgEhWorkEnvUsl, dbgEhWorkEnvDgnsExcl})
    if (now == g || g->isAncestorOf(now) || g->parentWidget()->isAncestorOf(now)) {
      // The source is switched only when the dataset really differs, as the focus often moves
      // within the same grid.
      if (dSrcActive->DataSet() != g->DataSet()) dSrcActive->SetDataSet(g->DataSet());
      break;
    }
}

// ---------------------------------------------------------------- refresh

bool TfrmRefWorkEnv::Refresh(const QVariant& key) {
  // The one way the window reloads its tree: kind, tick for current records and expansion are read
  // from the window, and the key names the node to return to. A null key is passed when there is
  // none to keep.
  const bool ok = DtMdRefWorkEnv->RefreshWorkEnv(EnvKnd, key, chBxShowActual->isChecked(), chBxExpandAll->isChecked());
  UpdateOwnActions();
  return ok;
}

bool TfrmRefWorkEnv::RefreshDataSet(const QVariant&, const QVariant&, const QString&) {
  // The pattern's arguments are ignored: the tree always returns to its own current node and has
  // no order or parameter to take from outside.
  return Refresh(CurrentValue("WRKENV_ID"));
}

void TfrmRefWorkEnv::CloseDataSet() { DtMdRefWorkEnv->CloseDataSets(); }

// Only the two detail queries are asked, since the tree grid is read-only and nodes are saved by
// their own dialog. CancelDataSetEdits covers the same two, so a dataset added to one must be
// added to the other.
bool TfrmRefWorkEnv::IsDataSetSaved() {
  for (TDataSet* ds : {static_cast<TDataSet*>(DtMdRefWorkEnv->IBqryWorkEnvUsl),
                       static_cast<TDataSet*>(DtMdRefWorkEnv->IBqryWorkEnvDgnsExcl)})
    if (IsEditing(ds)) return false;
  return true;
}

void TfrmRefWorkEnv::CancelDataSetEdits() {
  for (TDataSet* ds : {static_cast<TDataSet*>(DtMdRefWorkEnv->IBqryWorkEnvUsl),
                       static_cast<TDataSet*>(DtMdRefWorkEnv->IBqryWorkEnvDgnsExcl)})
    if (IsEditing(ds)) ds->Cancel();
}

void TfrmRefWorkEnv::cmbBxEnvKndChange() {
  // An empty combo gives index -1, which is raised to 0 before the conversion to an unsigned byte;
  // unraised it would become 255.
  EnvKnd = quint8(std::max(0, cmbBxEnvKnd->currentIndex()));
  DtMdRefWorkEnv->SetEnvKnd(EnvKnd);
  grBxWorkEnv->setTitle(EnvKndText());
  // The copied node belongs to the kind just left, so it is dropped. For the same reason the
  // refresh gets a null key instead of the old node's.
  CopiedId = VarNull();
  Refresh(VarNull());
}

void TfrmRefWorkEnv::chBxShowActualClick() {
  // The data module keeps its own copy of this switch, so it is told before the tree is reread.
  DtMdRefWorkEnv->SetShowActual(chBxShowActual->isChecked());
  Refresh(CurrentValue("WRKENV_ID"));
}

void TfrmRefWorkEnv::chBxExpandAllClick() {
  TWaitCursor wait;
  Refresh(CurrentValue("WRKENV_ID"));
}

// ---------------------------------------------------------------- nodes

void TfrmRefWorkEnv::EditNode(TWorkEnv& node) {
  TfrmRefWorkEnvEdt dlg(this);
  // The dialog works on the caller's object through the pointer, so node must outlive it, which
  // the callers ensure by keeping it on the stack.
  dlg.SetWorkEnv(&node);
  if (dlg.exec() != QDialog::Accepted) return;
  // The tree returns to the saved node. For a new one this relies on Id having been filled by the
  // time the dialog is accepted.
  Refresh(node.Id);
}

void TfrmRefWorkEnv::actWorkEnvInsRootExecute() {
  TWorkEnv node(DtMdRefWorkEnv->DtMdObj, 3);
  // The kind is set before the dialog opens, as the node has no parent or current row to take it
  // from.
  node.SetEnvKndId(EnvKnd);
  EditNode(node);
}

void TfrmRefWorkEnv::actWorkEnvInsAfterExecute() {
  const QVariant parent = CurrentValue("WRKENV_ID");
  TWorkEnv node(DtMdRefWorkEnv->DtMdObj, 3);
  node.SetEnvKndId(EnvKnd);
  // Under a node of level 2 the new one gets level 3. In an empty tree there is no parent, and the
  // insert then gives a root, just like the other insert action.
  if (!VarIsClear(parent)) {
    node.SetIdPar(parent);
    node.SetLev(qint16(VarToIntDef(CurrentValue("WRKENV_LEV"), 0) + 1));
  }
  EditNode(node);
}

bool TfrmRefWorkEnv::LoadNode(TWorkEnv& node, int id) {
  // Reads the node afresh by its key, since the tree may be older than the database. On false the
  // user has already been told and the tree reread, so callers simply leave.
  if (node.Load(id)) return true;
  // A node another workstation deleted, or the read's error: said, and the
  // tree shows what is there now.
  ShowErrorMsg(node.LastError.isEmpty() ? QStringLiteral("Запись не найдена: удалена на другом рабочем месте")
                                        : node.LastError);
  actRefreshDSExecute();
  return false;
}

void TfrmRefWorkEnv::actWorkEnvEdtExecute() {
  const QVariant id = CurrentValue("WRKENV_ID");
  if (VarIsClear(id)) return;
  TWorkEnv node(DtMdRefWorkEnv->DtMdObj, 2);
  if (!LoadNode(node, id.toInt())) return;
  EditNode(node);
}

void TfrmRefWorkEnv::actWorkEnvDelExecute() {
  const QVariant id = CurrentValue("WRKENV_ID");
  if (VarIsClear(id)) return;
  // The question names the code and start date from the tree's row; the node itself is read only
  // after the answer, so one deleted in the meantime is noticed.
  if (!AskOkCancel(QStringLiteral("Удалить запись с Код: %1, Дата нач: %2 ?")
                       .arg(VarToStr(CurrentValue("WRKENV_CD")).trimmed(), VarToStr(CurrentValue("WRKENV_DT_BEG")))))
    return;
  TWorkEnv node(DtMdRefWorkEnv->DtMdObj, 1);
  if (!LoadNode(node, id.toInt())) return;
  // If the delete fails, the tree is left as it was.
  if (node.Delete()) actRefreshDSExecute();
}

void TfrmRefWorkEnv::actCopyUslExecute() { CopiedId = CurrentValue("WRKENV_ID"); }

void TfrmRefWorkEnv::actPasteUslExecute() {
  const QVariant target = CurrentValue("WRKENV_ID");
  const QVariant source = CopiedId;
  // The copy is used up before any check, so it serves one paste even when that paste turns out to
  // be refused or fails. The source was saved in a local variable first for this reason.
  CopiedId = VarNull();
  // Pasting a node's services onto itself is left out, along with a paste that has no source or no
  // current node.
  if (VarIsClear(source) || VarIsClear(target) || source.toInt() == target.toInt()) return;
  if (!DtMdRefWorkEnv->CopyUsl(source.toInt(), target.toInt())) return;
  TDataSet* u = DtMdRefWorkEnv->IBqryWorkEnvUsl;
  // The copying went past the open query, so it is reopened to show the new rows.
  u->Close();
  u->Open();
}

// Collects the keys of the selected rows, which are not the same as the current row: with nothing
// selected the user is told how to select, and the empty list tells the caller to stop.
QStringList TfrmRefWorkEnv::ChosenIds() {
  QStringList ids;
  TClientDataSet* t = DtMdRefWorkEnv->mtEhWorkEnv;
  // The field's index is looked up once, and RowValue then reads each row by number without moving
  // the tree's current record.
  const int idField = t->FieldByName(QStringLiteral("WRKENV_ID"))->Index();
  for (int row : dbgEhWorkEnv->SelectedRows()) ids << t->RowValue(row, idField).toString();
  if (ids.isEmpty())
    ShowInfoMsg(QStringLiteral("Не выбраны записи для перемещения! Для выбора нажмите мышкой на колонку индикатора "
                               "записи. Для множественного выбора удерживайте клавишу [Ctrl]."));
  return ids;
}

void TfrmRefWorkEnv::actMoveRecExecute() {
  const QStringList ids = ChosenIds();
  if (ids.isEmpty()) return;
  TfrmRefTree picker(this);
  picker.setWindowTitle(QStringLiteral("Справочник 'Услуга'"));
  // The callbacks below get only the picker and its tree, so the kind and the tick are put into
  // the data module beforehand; the tree offered then matches the one in the window.
  DtMdRefWorkEnv->SetEnvKnd(EnvKnd);
  DtMdRefWorkEnv->SetShowActual(chBxShowActual->isChecked());
  picker.OnFillRoot = [this](TfrmRefTree* p, QTreeWidget* tree) { DtMdRefWorkEnv->FillTreeRoots(p, tree); };
  picker.OnFillNode = [this](TfrmRefTree* p, QTreeWidget* tree, QTreeWidgetItem* node) {
    // Children are supplied for one node at a time, when the picker asks for them.
    DtMdRefWorkEnv->FillTreeChildren(p, tree, node);
  };
  if (picker.exec() != QDialog::Accepted) return;
  if (!DtMdRefWorkEnv->MoveNodes(ids, picker.KeyValue, picker.KeyLevel)) return;
  // The selection is held as row numbers, and the reread puts other nodes on those rows. It is
  // cleared so that the next move cannot pick up the wrong ones.
  dbgEhWorkEnv->ClearSelection();
  Refresh(ids.front().toInt());
}

void TfrmRefWorkEnv::actMoveRecInRootExecute() {
  // The same test that enables the action, repeated for a call that does not come through it.
  if (VarToIntDef(CurrentValue("WRKENV_LEV"), 0) <= 0) return;
  const QStringList ids = ChosenIds();
  if (ids.isEmpty()) return;
  // A null parent with level -1 means the top, where the other move passes the picked node's key
  // and level.
  if (!DtMdRefWorkEnv->MoveNodes(ids, VarNull(), -1)) return;
  dbgEhWorkEnv->ClearSelection();
  Refresh(ids.front().toInt());
}

// ---------------------------------------------------------------- lookups and print

void TfrmRefWorkEnv::actLookupUpdate() {
  TDBGridEh* g = FocusedGrid();
  // The tree has no lookup columns, so it is left out here; the page grids qualify by the Ellipsis
  // flag set in BuildPages.
  TField* f = g && g != dbgEhWorkEnv ? g->SelectedField() : nullptr;
  actLookup->setEnabled(f && g->FindColumn(f->FieldName()) && g->FindColumn(f->FieldName())->Ellipsis);
}

void TfrmRefWorkEnv::actLookupExecute() {
  TDBGridEh* g = FocusedGrid();
  if (!g || g == dbgEhWorkEnv || !g->SelectedField()) return;
  const QString field = g->SelectedField()->FieldName();
  // keyIdx and caption go along to the two later lookups; the service lookup leaves the index at 0
  // and writes its caption here.
  Word keyIdx = 0;
  QString caption;
  TDataSet* lookup = nullptr;
  const int tag = g->property("tag").toInt();
  if (tag == cTagUsl && field == QLatin1String("USL_CD_JOIN")) {
    // The allowed service types become one text, so the ids 3 and 5 give "3, 5", which serves both
    // the query and the caption.
    const QString types = gPrivVar->UslTpIdLst.join(QStringLiteral(", "));
    lookup = gDtMdLookup->GetUslPriceLookupQry(gPrivVar->LPUId, QStringLiteral("1"), types, VarNull(), false, QString(),
                                               VarNull(), VarNull(), VarNull(), VarNull(), TDtMdRef::WorkDate());
    caption = QStringLiteral("Услуга для вида услуги: %1 и вида выборки: 1").arg(types);
  } else if (tag == cTagUsl && field == QLatin1String("OPER_CD")) {
    lookup = gDtMdLookup->GetOperLookupQry(-1, -1, -1, TDtMdRef::WorkDate(), keyIdx, caption);
  } else if (tag == cTagDgnsExcl && (field == QLatin1String("DSUN_CD_BEG") || field == QLatin1String("DSUN_CD_END"))) {
    lookup = gDtMdLookup->GetDgnsLookupQry(QString(), keyIdx, caption);
  }
  // A column without a branch above leaves lookup null, and nothing opens. The chosen value goes
  // into the focused grid's own dataset.
  if (lookup) ShowLookupEhForField(g->DataSet(), field, lookup, false, keyIdx, caption);
}

void TfrmRefWorkEnv::actPrintExecute() {
  if (ReportBuildRefused()) return;
  // The run call below carries just the database and the report number, so the kind and the date
  // must be in the shared gReportPrm before it.
  gReportPrm.EnvKnd = TEnvKnd(EnvKnd);
  gReportPrm.Dt = DateToPrm(TDtMdRef::WorkDate());
  VantrelRunReport(DtMdRefWorkEnv->DtMdObj->Database(), cWorkEnvReport, 0);
}

// ---------------------------------------------------------------- exchange and maintenance

void TfrmRefWorkEnv::actDataExportExecute() {
  const QString file = ExportFileName();
  QString error;
  if (DtMdRefWorkEnv->ExportToXml(file, EnvKnd, error))
    ShowInfoMsg(QStringLiteral("Файл: %1 сформирован успешно.").arg(file));
  else
    ShowErrorMsg(error);
}

void TfrmRefWorkEnv::actDataImportExecute() {
  // Refused before its question while another run holds its kind; the
  // lock is held for the load alone, after the answer, before any box.
  TIBDatabase* db = gDtMdRef->DtMdObj->Database();
  if (OperationLockBusy(db, 'W', 0, QStringLiteral("TfrmRefWorkEnv"))) return;
  const QString file = ImportFileName();
  if (!AskOkCancel(QStringLiteral("Загрузить данные из файла: %1?").arg(file))) return;
  TDtMdInitDB loader(nullptr, DtMdRefWorkEnv->DtMdObj);
  bool ok = false;
  {
    // The check before the question holds nothing, so another run may have started while the user
    // was thinking. The hold is therefore tested again, and a refusal ends the import before
    // anything is written.
    const TOperationLockHold lock(db, 'W', 0, QStringLiteral("TfrmRefWorkEnv"));
    if (lock.Refused()) return;
    TWaitCursor wait;
    TWriteScope trans(DtMdRefWorkEnv->DtMdObj->IBTrWrite());
    // The load is written as a whole or not at all: a false result rolls back what was inserted or
    // changed before the failure. Leaving the block also ends the hold, ahead of the message
    // boxes.
    ok = loader.LoadWorkEnvXml(file, EnvKnd);
    if (ok) trans.Commit();
    else trans.Rollback();
  }
  if (!ok) return ShowErrorMsg(loader.LastError);
  TWaitCursor wait;
  // UpdateAllDescr works from the tree's dataset, so the tree is expanded first to bring the nodes
  // into it. setChecked emits no clicked, hence the explicit Refresh.
  chBxExpandAll->setChecked(true);
  Refresh(CurrentValue("WRKENV_ID"));
  if (!DtMdRefWorkEnv->UpdateAllDescr(DtMdRefWorkEnv->mtEhWorkEnv)) return;
  // The second reread shows the descriptions just written; without it the rows would still hold
  // the old ones.
  Refresh(CurrentValue("WRKENV_ID"));
  ShowInfoMsg(QStringLiteral("Добавлено: %1 изменено: %2 записей.").arg(loader.Inserted).arg(loader.Updated));
}

void TfrmRefWorkEnv::mnItmUpdWorkEnvDescrClick() {
  // Descriptions are built from the loaded tree, so it must be fully expanded first. The click
  // handler is called by hand because setChecked does not emit clicked, and a box already ticked
  // needs no reread.
  if (!chBxExpandAll->isChecked()) {
    chBxExpandAll->setChecked(true);
    chBxExpandAllClick();
  }
  if (!DtMdRefWorkEnv->UpdateAllDescr(DtMdRefWorkEnv->mtEhWorkEnv)) return;
  Refresh(CurrentValue("WRKENV_ID"));
  ShowInfoMsg(QStringLiteral("Обновление успешно завершено"));
}

void TfrmRefWorkEnv::mnItmWorkEnvUslAddClick() {
  if (!AskYesNo(QStringLiteral("Добавить услугу для всех записей '%1'?").arg(EnvKndText()))) return;
  // Only the kind is passed, so neither the selection nor the current node limits which records
  // get the service, as the question above tells the user.
  if (!DtMdRefWorkEnv->AddUslToAll(EnvKnd)) return;
  actRefreshDSExecute();
  ShowInfoMsg(QStringLiteral("Услуга успешно добавлена!"));
}

void TfrmRefWorkEnv::mnItmClearWorkEnvSetClick() {
  if (!AskOkCancel(QStringLiteral("Удалить неиспользуемые записи?"))) return;
  // Success is reported only when the data module returns true; otherwise this method adds no
  // message of its own.
  if (DtMdRefWorkEnv->DeleteOrphanSets()) ShowInfoMsg(QStringLiteral("Удаление завершено успешно!"));
}
