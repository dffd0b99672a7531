/*
 * Builds the services window: a tree of services on top and nine detail pages below it, all bound
 * to datasets that belong to the data module DtMdRefUsl. Build creates the widgets and actions,
 * and the handlers it connects run through Guarded, which reports exceptions and then recalculates
 * which actions are enabled. The focused grid decides which dataset the inherited navigator and
 * search work on, through GridEh and dSrcActive. Handlers take the current service from the tree,
 * open a dialog or call the module, and then reread the affected list at the row to be shown. Some
 * lists are edited in their grids, so their pending edits are posted when focus leaves them and
 * count as the window's unsaved data.
 */
#include "RefUsl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppScale.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMLookup.h"
#include "DMMsgLog.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DMRefUsl.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DataSetModel.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "PlugInLaunch.h"
#include "PrmDelWithReplace.h"
#include "PrmExportUsl.h"
#include "RefTree.h"
#include "RefUslEdt.h"
#include "RefUslPriceEdt.h"
#include "RepPrm.h"
#include "StrList.h"
#include "UframeFileName.h"
#include "UnGlbVar.h"
#include "UnLPU.h"
#include "UnModel.h"
#include "UnUslOperation.h"
#include "UnUslPrice.h"
#include "UnUslPodr.h"
#include "UslOperEdt.h"
#include "UslPodrEdt.h"
#include "VantrelProc.h"
#include "WaitCursor.h"

namespace {
// Report numbers passed to VantrelRunReport: 45 prints the whole list of services, 46 the group
// under the current service.
constexpr int cUslListReport = 45, cUslGroupReport = 46;
}  // namespace

// Borrows the connection object of the global reference module; when that module does not exist,
// the window is built with a null DtMdObj.
TfrmRefUsl::TfrmRefUsl(QWidget* owner) : TfrmRefUsl(owner, gDtMdRef ? gDtMdRef->DtMdObj : nullptr) {}

// The module has to exist before Build, which binds grids to its datasets straight away. RefData
// is seeded from the inherited key and parent so that the module starts from the same position as
// the window.
TfrmRefUsl::TfrmRefUsl(QWidget* owner, TDtMdObj* dtMdObj) : TfrmRefPattern(owner) {
  DtMdObj = dtMdObj;
  setObjectName(QStringLiteral("frmRefUsl"));
  SetOwnCaption(QStringLiteral("Услуга"));
  resize(930, 574);
  SetHelpContext(100);
  DtMdRefUsl = new TDtMdRefUsl(this, DtMdObj);
  DtMdRefUsl->RefData->Id = KeyValue;
  DtMdRefUsl->RefData->ParentId = ParamValue;
  DtMdRefUsl->RefData->Level = 0;
  Build();
  toolBarCheck->setVisible(true);
  InitResult = 0;
}

// The change handler captures this, so it is cleared before anything is taken apart. The detail
// grids let go of their sources next, because the sources in FSources have no Qt parent and are
// deleted by hand here; a grid still bound to one would hold a dangling pointer.
TfrmRefUsl::~TfrmRefUsl() {
  dSrcActive->OnDataChange = nullptr;
  for (TDBGridEh* g : {dbgEhUslPrice, dbgEhUslAge, dbgEhResInUsl, dbgEhUslChain, dbgEhUslMdSpc, dbgEhUslSpcOccur,
                       dbgEhUslVisGoal, dbgEhUslOper, dbgEhUslPodr})
    g->SetDataSource(nullptr);
  for (TDataSource* s : FSources) delete s;
}

// Adds one detail page and returns it, so that Build can later put actions and a button bar on it.
// The new grid is written to the caller's member through the reference. The data source goes into
// FSources, which makes this page take part in the destructor, Lists and the change notifications
// without further code.
QWidget* TfrmRefUsl::Page(const QString& caption, TDataSet* ds, TDBGridEh*& grid, const QString& name, bool navigator) {
  auto* page = new QWidget(PageControl);
  PageControl->addTab(page, caption);
  auto* l = new QVBoxLayout(page);
  l->setContentsMargins(2, 2, 2, 2);
  // Pages edited in the grid get a navigator without its move and refresh buttons; pages edited
  // through dialogs pass false and get a tool bar in Build instead.
  if (navigator) {
    auto* nav = new TDBNavigatorExt(page);
    for (auto b : {TDBNavigatorExt::nbFirst, TDBNavigatorExt::nbPrior, TDBNavigatorExt::nbNext, TDBNavigatorExt::nbLast,
                   TDBNavigatorExt::nbRefresh})
      nav->Button(b)->hide();
    connect(nav, &TDBNavigatorExt::ButtonClicked, this, [this, ds](int b) { Guarded([ds, b] { DataSetNavigate(ds, b); }); });
    l->addWidget(nav, 0, Qt::AlignLeft);
    FNavigators.push_back(nav);
  }
  grid = new TDBGridEh(page);
  grid->setObjectName(name);
  auto* src = new TDataSource(ds);
  FSources.push_back(src);
  grid->SetDataSource(src);
  l->addWidget(grid);
  return page;
}

// The order of the steps matters: grids come first, then the actions attached to them, then the
// handlers, and last the data-change notifications, because UpdateOwnActions touches nearly all of
// these objects.
void TfrmRefUsl::Build() {
  TDtMdRefUsl* dm = DtMdRefUsl;
  auto* splitter = new QSplitter(Qt::Vertical, pnlClient);
  grBxUsl = new QGroupBox(QStringLiteral("Список услуг"), splitter);
  auto* boxLayout = new QVBoxLayout(grBxUsl);
  auto* buttons = new QToolBar(grBxUsl);
  boxLayout->addWidget(buttons);
  // The tree is the first active grid; the focus handler further down repoints GridEh and
  // dSrcActive when another grid is entered.
  GridEh = dbgEhUsl = new TDBGridEh(grBxUsl);
  dbgEhUsl->setObjectName(QStringLiteral("dbgEhUsl"));
  MainDataSet = dm->mtEhUsl;
  dSrcActive->SetDataSet(dm->mtEhUsl);
  KeyFieldName = QStringLiteral("USL_ID");
  ResultFieldName = QStringLiteral("USL_ID");
  dbgEhUsl->SetReadOnly(true);
  dbgEhUsl->SetMultiSelect(true);
  dbgEhUsl->setSelectionBehavior(QAbstractItemView::SelectRows);
  ShowColumns({{"USL_CD_JOIN", "Код"},
               {"USL_NAME_JOIN", "Наименование"},
               {"USL_CD_EXT", "Код ТФОМС"},
               {"CSG_NMB", "№ КСГ"},
               {"USL_IN_OSSID", "Вкл в рее"},
               {"USL_MDEXMDIR_HDR", "Заг напр"},
               {"USL_DT_BEG", "Дата нач"},
               {"USL_DT_END", "Дата кон"}});
  // Ended services in maroon; the flags as the two pictures.
  dbgEhUsl->OnGetCellParams = [dm](TDBGridEh* grid, int row, TField*, TDBGridEh::TCellParams& p) {
    // The callback is asked about a grid row, not the dataset's current record, so the end date is
    // read with RowValue by field index. The current row of a focused grid keeps its normal text
    // colour even when the service has ended.
    TDataSet* t = dm->mtEhUsl;
    const int end = t->FieldByName(QStringLiteral("USL_DT_END"))->Index();
    if (!VarIsClear(t->RowValue(row, end)) && !(grid->currentIndex().row() == row && grid->hasFocus()))
      p.Text = QColor(128, 0, 0);
  };
  dbgEhUsl->Column(QStringLiteral("USL_CD_JOIN")).Width = ScaleValue(120);
  dbgEhUsl->Column(QStringLiteral("USL_NAME_JOIN")).Width = ScaleValue(380);
  for (const char* f : {"USL_IN_OSSID", "USL_MDEXMDIR_HDR"}) dbgEhUsl->Column(QLatin1String(f)).Width = ScaleValue(70);
  // The first three titles set a sort mark; the tree is reread in that order.
  dbgEhUsl->SortOnTitleClick = false;
  // The grid's own sorting is switched off above because reordering single rows would ignore the
  // tree structure; the click rereads the tree in a new order instead.
  connect(dbgEhUsl->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    Guarded([this, section] {
      TField* f = dbgEhUsl->DataModel() ? dbgEhUsl->DataModel()->ColumnField(section) : nullptr;
      const QString name = f ? f->FieldName() : QString();
      // SortTree puts the field name into the order text as it stands, so this check also limits
      // which names can get there from a click.
      if (name != QLatin1String("USL_CD_JOIN") && name != QLatin1String("USL_NAME_JOIN") && name != QLatin1String("USL_CD_EXT"))
        return;
      QHeaderView* header = dbgEhUsl->horizontalHeader();
      // Descending is chosen only if the header already shows an ascending mark on this same
      // section when the handler runs; another section, or no mark at all, gives ascending.
      const bool descending = header->isSortIndicatorShown() && header->sortIndicatorSection() == section &&
                              header->sortIndicatorOrder() == Qt::AscendingOrder;
      header->setSortIndicatorShown(true);
      header->setSortIndicator(section, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
      SortTree(name, descending);
    });
  });
  boxLayout->addWidget(dbgEhUsl);

  PageControl = new QTabWidget(splitter);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  PageControl->setMinimumHeight(ScaleValue(150));
  // The pages whose result is kept (price, operations, departments) are the ones edited through
  // dialogs; they need the page pointer for their shortcuts and buttons.
  QWidget* pgPrice = Page(QStringLiteral("Стоимость"), dm->IBqryUslPrice, dbgEhUslPrice, "dbgEhUslPrice", false);
  Page(QStringLiteral("Пол и возраст"), dm->IBqryUslAge, dbgEhUslAge, "dbgEhUslAge", true);
  Page(QStringLiteral("Заключение"), dm->IBqryResInUsl, dbgEhResInUsl, "dbgEhResInUsl", true);
  Page(QStringLiteral("Цепочка услуг"), dm->IBqryUslChain, dbgEhUslChain, "dbgEhUslChain", true);
  Page(QStringLiteral("Специальность"), dm->IBqryUslMdSpc, dbgEhUslMdSpc, "dbgEhUslMdSpc", true);
  Page(QStringLiteral("Особый случай"), dm->IBqryUslSpcOccur, dbgEhUslSpcOccur, "dbgEhUslSpcOccur", true);
  Page(QStringLiteral("Цель посещения"), dm->IBqryUslVisGoal, dbgEhUslVisGoal, "dbgEhUslVisGoal", true);
  QWidget* pgOper = Page(QStringLiteral("Номенклатура"), dm->IBQryUslOper, dbgEhUslOper, "dbgEhUslOper", false);
  QWidget* pgPodr = Page(QStringLiteral("Подразделение"), dm->IBqryUslPodr, dbgEhUslPodr, "dbgEhUslPodr", false);
  dbgEhUslPrice->ShowOnlyFields(dm->IBqryUslPrice,
                                {{"TPP_CD", "Вид опл"}, {"USLPR_DT", "Дата"}, {"RGNTP_CD", "Вид рег"}, {"LPU_CD", "Код ЛПУ"},
                                 {"CLCR_CD", "Вид расч"}, {"USLPR_PRICE", "Цена услуги"}, {"PRSCS_PRICE", "Цена курса"},
                                 {"TPP_NAME", "Наименование вида оплаты"}, {"C_RGNTP_NAME", "Наименование вида региона"},
                                 {"C_CLCR_NAME", "Наименование вида расчета"}});
  dbgEhUslAge->ShowOnlyFields(dm->IBqryUslAge, {{"USLAG_SEX", "Пол"}, {"USLAG_AGE_EXT_BEG", "Возраст нач расшир"},
                                                {"USLAG_AGE_EXT_END", "Возраст кон расшир"}});
  // The empty first entry lets the sex be left blank in a row.
  dbgEhUslAge->Column(QStringLiteral("USLAG_SEX")).PickList = {QString(), QStringLiteral("Ж"), QStringLiteral("М")};
  dbgEhResInUsl->ShowOnlyFields(dm->IBqryResInUsl, {{"RESIN_CD", "Код"}, {"RESIN_NAME", "Наименование"}});
  dbgEhUslChain->ShowOnlyFields(dm->IBqryUslChain, {{"USL_CD_JOIN_CHN", "Код"}, {"USL_NAME_JOIN_CHN", "Наименование"}});
  dbgEhUslMdSpc->ShowOnlyFields(dm->IBqryUslMdSpc, {{"MDSPC_CD_V021", "Код"}, {"MDSPC_NAME", "Наименование специальности"}});
  dbgEhUslSpcOccur->ShowOnlyFields(dm->IBqryUslSpcOccur, {{"C_SPCOCCUR_DESCR", "Код, наименование"}});
  dbgEhUslVisGoal->ShowOnlyFields(dm->IBqryUslVisGoal,
                                  {{"VISGL_ID", "Код"}, {"VISGL_CD_V025", "Код V025"}, {"VISGL_NAME", "Наименование"}});
  dbgEhUslOper->ShowOnlyFields(dm->IBQryUslOper, {{"OPER_CD", "Код"}, {"OPER_NAME", "Наименование"},
                                                  {"USLOPER_DT_BEG", "Дата нач"}, {"USLOPER_DT_END", "Дата кон"}});
  dbgEhUslPodr->ShowOnlyFields(dm->IBqryUslPodr,
                               {{"LPU_CD", "Код ЛПУ"}, {"LPU_NAME", "Наименование ЛПУ"},
                                {"PODR_CD_JOIN", "Код подразделения (полный)"},
                                {"PODR_NAME_JOIN", "Наименование подразделения (полное)"}, {"USLPODR_DT_BEG", "Дата нач"},
                                {"USLPODR_DT_END", "Дата кон"}});
  for (TDBGridEh* g : {dbgEhUslPrice, dbgEhUslOper, dbgEhUslPodr}) g->SetReadOnly(true);
  // These five grids are the same ones that FocusedGrid searches. A grid given an ellipsis column
  // here but left out there would show a button that does nothing, since actLookupExecute returns
  // when it finds no focused grid.
  for (auto [g, f] : std::initializer_list<std::pair<TDBGridEh*, const char*>>{
           {dbgEhUslSpcOccur, "C_SPCOCCUR_DESCR"}, {dbgEhResInUsl, "RESIN_CD"}, {dbgEhUslChain, "USL_CD_JOIN_CHN"},
           {dbgEhUslMdSpc, "MDSPC_CD_V021"}, {dbgEhUslVisGoal, "VISGL_ID"}}) {
    g->Column(QLatin1String(f)).Ellipsis = true;
    connect(g, &TDBGridEh::EditButtonClick, this, [this] { Guarded([this] { actLookupExecute(); }); });
  }
  // These texts cannot be typed over. C_SPCOCCUR_DESCR is in both lists: it has the ellipsis
  // button and is read-only, so its value changes through the lookup, which writes SPCOCCUR_ID.
  for (const auto& [g, f] : std::initializer_list<std::pair<TDBGridEh*, const char*>>{
           {dbgEhUslMdSpc, "MDSPC_NAME"}, {dbgEhUslSpcOccur, "C_SPCOCCUR_DESCR"}, {dbgEhUslVisGoal, "VISGL_NAME"}})
    g->Column(QLatin1String(f)).ReadOnly = true;
  ClientLayout()->addWidget(splitter);

  // The actions, each carrying its short cut only inside its area.
  const auto action = [this](QWidget* area, const QString& caption, const QKeySequence& key = QKeySequence()) {
    // Insert, F9 and Ctrl+Delete are each given to four different actions. With a window-wide
    // context Qt would treat the repeated keys as ambiguous and trigger none of them; tied to an
    // area, a key reaches only the action of the area that holds the focus.
    auto* a = new QAction(caption, this);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    area->addAction(a);
    return a;
  };
  const QKeySequence f9(Qt::Key_F9), ins(Qt::Key_Insert), del(Qt::CTRL | Qt::Key_Delete);
  actUslIns = action(grBxUsl, QStringLiteral("Добавить в корень"), ins);
  actUslInsChild = action(grBxUsl, QStringLiteral("Добавить подчиненную запись"));
  actUslEdt = action(grBxUsl, QStringLiteral("Изменить"), f9);
  actUslDel = action(grBxUsl, QStringLiteral("Удалить"), del);
  actUslCopy = action(grBxUsl, QStringLiteral("Копировать"), QKeySequence(Qt::CTRL | Qt::Key_C));
  actRecMove = action(grBxUsl, QStringLiteral("Переместить"));
  actRecMoveRoot = action(grBxUsl, QStringLiteral("Переместить в корень"));
  actUslPriceIns = action(pgPrice, QStringLiteral("Добавить"), ins);
  actUslPriceEdt = action(pgPrice, QStringLiteral("Изменить"), f9);
  actUslPriceDel = action(pgPrice, QStringLiteral("Удалить"), del);
  actUslOperIns = action(pgOper, QStringLiteral("Добавить"), ins);
  actUslOperEdt = action(pgOper, QStringLiteral("Изменить"), f9);
  actUslOperDel = action(pgOper, QStringLiteral("Удалить"), del);
  actUslPodrIns = action(pgPodr, QStringLiteral("Добавить"), ins);
  actUslPodrEdt = action(pgPodr, QStringLiteral("Изменить"), f9);
  actUslPodrDel = action(pgPodr, QStringLiteral("Удалить"), del);
  actUslPriceIns->setToolTip(QStringLiteral("Новая запись"));
  // These three belong to no area and have no shortcut; they are reached through the print
  // button's menu and the file menu.
  actPrintUslGrp = new QAction(QStringLiteral("Печать группы услуг"), this);
  mnItmUpdUslDescr = new QAction(QStringLiteral("Обновить описание набора данных"), this);
  mnItmUslCheckData = new QAction(QStringLiteral("Проверка справочника"), this);
  mnItmFile->addAction(mnItmUpdUslDescr);
  mnItmFile->addAction(mnItmUslCheckData);
  auto* printMenu = new QMenu(this);
  printMenu->addAction(actPrint);
  printMenu->addAction(actPrintUslGrp);
  // The cast gives null when the print action has no tool button on that bar, and the drop-down is
  // then simply not attached. With MenuButtonPopup a click on the button itself still prints the
  // list, and the arrow opens the choice.
  if (auto* btn = qobject_cast<QToolButton*>(toolBarButtns->widgetForAction(actPrint))) {
    btn->setMenu(printMenu);
    btn->setPopupMode(QToolButton::MenuButtonPopup);
  }
  // The tree's button panel.
  const auto menuButton = [this, buttons](const QString& caption, std::initializer_list<QAction*> items) {
    // A null pointer in the item list stands for a separator, as between the move actions and the
    // copy action below.
    auto* menu = new QMenu(this);
    for (QAction* a : items) {
      if (a) menu->addAction(a);
      else menu->addSeparator();
    }
    auto* b = new QToolButton(buttons);
    b->setText(caption);
    b->setMenu(menu);
    b->setPopupMode(QToolButton::InstantPopup);
    buttons->addWidget(b);
  };
  menuButton(QStringLiteral("Добавить"), {actUslIns, actUslInsChild});
  buttons->addAction(actUslEdt);
  buttons->addAction(actUslDel);
  menuButton(QStringLiteral("Дополнительно"), {actRecMoveRoot, actRecMove, nullptr, actUslCopy});
  chBxExpandAll = new QCheckBox(QStringLiteral("Раскрыть все"), buttons);
  buttons->addWidget(chBxExpandAll);
  // With ActionsContextMenu Qt builds the popup from the widget's own actions, so the order of the
  // addAction calls below is the order of the menu.
  dbgEhUsl->setContextMenuPolicy(Qt::ActionsContextMenu);
  const auto sep = [this] {
    auto* s = new QAction(this);
    s->setSeparator(true);
    return s;
  };
  for (QAction* a : {actRecMove, actRecMoveRoot, sep(), actUslIns, actUslInsChild, actUslEdt, actUslDel, sep(), actUslCopy})
    dbgEhUsl->addAction(a);
  // The buttons of the dialog pages.
  for (auto [page, acts] : std::initializer_list<std::pair<QWidget*, std::vector<QAction*>>>{
           {pgPrice, {actUslPriceIns, actUslPriceDel, actUslPriceEdt}},
           {pgOper, {actUslOperIns, actUslOperDel, actUslOperEdt}},
           {pgPodr, {actUslPodrIns, actUslPodrDel, actUslPodrEdt}}}) {
    // Index 0 places the bar above the grid that Page has already added. The static_cast relies on
    // Page giving each page a QVBoxLayout.
    auto* bar = new QToolBar(page);
    for (QAction* a : acts) bar->addAction(a);
    static_cast<QVBoxLayout*>(page->layout())->insertWidget(0, bar);
  }
  dbgEhUslPrice->setContextMenuPolicy(Qt::ActionsContextMenu);
  for (QAction* a : {actUslPriceIns, actUslPriceEdt, actUslPriceDel}) dbgEhUslPrice->addAction(a);

  const auto bind = [this](QAction* a, void (TfrmRefUsl::*handler)()) {
    // Both levels of lambda capture the member pointer by value, since they run long after bind
    // has returned. An exception thrown by a handler is caught in Guarded and does not travel into
    // Qt's event loop.
    connect(a, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  };
  bind(actUslIns, &TfrmRefUsl::actUslInsExecute);
  bind(actUslInsChild, &TfrmRefUsl::actUslInsChildExecute);
  bind(actUslEdt, &TfrmRefUsl::actUslEdtExecute);
  bind(actUslCopy, &TfrmRefUsl::actUslCopyExecute);
  bind(actUslDel, &TfrmRefUsl::actUslDelExecute);
  bind(actRecMove, &TfrmRefUsl::actRecMoveExecute);
  bind(actRecMoveRoot, &TfrmRefUsl::actRecMoveRootExecute);
  bind(actUslPriceIns, &TfrmRefUsl::actUslPriceInsExecute);
  bind(actUslPriceEdt, &TfrmRefUsl::actUslPriceEdtExecute);
  bind(actUslPriceDel, &TfrmRefUsl::actUslPriceDelExecute);
  bind(actUslOperIns, &TfrmRefUsl::actUslOperInsExecute);
  bind(actUslOperEdt, &TfrmRefUsl::actUslOperEdtExecute);
  bind(actUslOperDel, &TfrmRefUsl::actUslOperDelExecute);
  bind(actUslPodrIns, &TfrmRefUsl::actUslPodrInsExecute);
  bind(actUslPodrEdt, &TfrmRefUsl::actUslPodrEdtExecute);
  bind(actUslPodrDel, &TfrmRefUsl::actUslPodrDelExecute);
  bind(actPrint, &TfrmRefUsl::actPrintExecute);
  bind(actPrintUslGrp, &TfrmRefUsl::actPrintUslGrpExecute);
  bind(actDataExport, &TfrmRefUsl::actDataExportExecute);
  bind(actDataImport, &TfrmRefUsl::actDataImportExecute);
  bind(mnItmUpdUslDescr, &TfrmRefUsl::mnItmUpdUslDescrClick);
  bind(mnItmUslCheckData, &TfrmRefUsl::mnItmUslCheckDataClick);
  connect(actLookup, &QAction::triggered, this, [this] { Guarded([this] { actLookupExecute(); }); });
  connect(chBxExpandAll, &QCheckBox::clicked, this, [this] { Guarded([this] { chBxExpandAllClick(); }); });
  connect(chBxShowDataSetActual, &QCheckBox::clicked, this, [this] { Guarded([this] { chBxShowDataSetActualClick(); }); });
  // A double click goes through the same action as the menu and F9, so it gets the same guarded
  // handler; those handlers check for themselves that there is a row to edit.
  connect(dbgEhUsl, &QTableView::doubleClicked, this, [this] { actUslEdt->trigger(); });
  connect(dbgEhUslPrice, &QTableView::doubleClicked, this, [this] { actUslPriceEdt->trigger(); });
  connect(dbgEhUslOper, &QTableView::doubleClicked, this, [this] { actUslOperEdt->trigger(); });
  connect(dbgEhUslPodr, &QTableView::doubleClicked, this, [this] { actUslPodrEdt->trigger(); });
  // The area with the focus is the one the navigator, search and F2/F9 work on.
  // Leaving one of the in-place grids posts its pending edit, so that the
  // next service's reopen of the lists does not drop it.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // Focus that goes to another window, or to nothing, is ignored. An edit therefore stays
    // pending while a lookup dialog is open over the grid, and the active grid does not change.
    if (!now || !isAncestorOf(now)) return;
    // A cell editor is a child of its grid, so moving between a cell and its editor does not count
    // as leaving. A failed post is reported by Guarded, separately for each grid.
    const auto within = [](TDBGridEh* g, QWidget* w) { return w && (g == w || g->isAncestorOf(w)); };
    for (TDBGridEh* g : EditedGrids())
      if (within(g, old) && !within(g, now)) Guarded([g] { DataSetSetMode(g->DataSet(), 1); });
    for (TDBGridEh* g : {dbgEhUsl, dbgEhUslPrice, dbgEhUslAge, dbgEhResInUsl, dbgEhUslChain, dbgEhUslMdSpc, dbgEhUslSpcOccur,
                         dbgEhUslVisGoal, dbgEhUslOper, dbgEhUslPodr})
      if (g == now || g->isAncestorOf(now)) {
        // The source is switched only when the dataset really differs, so moving focus about
        // inside one grid does not rebind it.
        GridEh = g;
        if (dSrcActive->DataSet() != g->DataSet()) dSrcActive->SetDataSet(g->DataSet());
      }
  });
  // Attached only now because UpdateOwnActions tests just the first action for null and then uses
  // the others unchecked; a notification halfway through Build would reach pointers not yet set.
  for (TDataSource* s : FSources) s->OnDataChange = [this](TDataSource*, TField*) { UpdateOwnActions(); };
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) {
    UpdateActions();
    UpdateOwnActions();
  };
  UpdateOwnActions();
}

// Common wrapper for the window's handlers. Exceptions derived from std::exception are shown to
// the user; other types pass through. The action states are recalculated after success, failure
// and early return alike, so handlers need not do it themselves.
void TfrmRefUsl::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  UpdateOwnActions();
}

// The setup after the base call is done once, on the first show; later shows, for example after
// hiding the window, stop at the flag.
void TfrmRefUsl::showEvent(QShowEvent* event) {
  TfrmRefPattern::showEvent(event);
  if (FShownOnce) return;
  FShownOnce = true;
  ShowNavigatorMoveButtonsOnly(88);
  dbgEhUsl->SetColor(palette().color(QPalette::Button));
  // The flags as the two pictures, in the columns the grid now shows them.
  const auto flag = [](const QVariant& v) { return VarToIntDef(v, 0) == 1 ? QStringLiteral("SELECT") : QStringLiteral("SPACE"); };
  // Only the value 1 gives the SELECT picture; 0, null and anything that is not a number give
  // SPACE.
  for (const char* f : {"USL_IN_OSSID", "USL_MDEXMDIR_HDR"}) SetGridImageColumn(dbgEhUsl, QLatin1String(f), flag);
  PageControl->setCurrentIndex(0);
  // The saved setting wins over the initial state of the check box. setChecked does not emit
  // clicked, so chBxShowDataSetActualClick does not run and the tree has to be reread explicitly
  // here.
  if (gPrivVar && gPrivVar->ShowActualUsl != chBxShowDataSetActual->isChecked()) {
    chBxShowDataSetActual->setChecked(gPrivVar->ShowActualUsl);
    Guarded([this] { Refresh(); });
  }
  UpdateOwnActions();
}

// Only the key is used. The parent and order arguments are ignored: the order of the tree is kept
// in the module by SetUslTreeOrder, and the filter comes from the check box.
bool TfrmRefUsl::RefreshDataSet(const QVariant& keyValue, const QVariant&, const QString&) {
  const bool ok = DtMdRefUsl->OpenUslTree(keyValue, chBxShowDataSetActual->isChecked());
  UpdateOwnActions();
  return ok;
}

void TfrmRefUsl::CloseDataSet() {
  TfrmRefPattern::CloseDataSet();
  DtMdRefUsl->CloseUslTree();
}

QVariant TfrmRefUsl::CurrentValue(const char* field) const { return ListValue(DtMdRefUsl->mtEhUsl, field); }

// Gives null for a closed or empty dataset as well as for an empty field. Callers can thus use a
// single VarIsClear test to ask whether there is a current row.
QVariant TfrmRefUsl::ListValue(TDataSet* ds, const char* field) const {
  return ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QLatin1String(field))->Value() : VarNull();
}

// Stores the current service as the window's key before the reread, so that the tree reopens on
// it. With an empty tree the key becomes null.
void TfrmRefUsl::Refresh() {
  KeyValue = CurrentValue("USL_ID");
  ParamValue = CurrentValue("USL_ID_PAR");
  RefreshDataSet(KeyValue, ParamValue, OrderBy);
}

// Rereads the tree with the module's present settings and goes to the end before searching for the
// key. A null key, or one that is no longer in the tree, leaves the cursor on the first row.
void TfrmRefUsl::Reopen(const QVariant& key) {
  TClientDataSet* t = DtMdRefUsl->mtEhUsl;
  t->Close();
  t->Open();
  t->Last();
  if (VarIsClear(key) || !DtMdRefUsl->LocateUsl(key)) t->First();
}

// The grids that get their pending edit posted by the focus handler in Build.
std::vector<TDBGridEh*> TfrmRefUsl::EditedGrids() const {
  return {dbgEhUslPrice, dbgEhUslAge, dbgEhResInUsl, dbgEhUslChain, dbgEhUslMdSpc, dbgEhUslSpcOccur, dbgEhUslVisGoal};
}

// Taken from FSources, so a page added with Page is covered by the saved check and by the
// cancelling of edits.
std::vector<TDataSet*> TfrmRefUsl::Lists() const {
  std::vector<TDataSet*> lists;
  for (TDataSource* s : FSources) lists.push_back(s->DataSet());
  return lists;
}

// The pages' lists are the window's unsaved data (the tree is in memory).
bool TfrmRefUsl::IsDataSetSaved() {
  // A list counts as unsaved while a row is being edited or inserted, and also when posted rows
  // are still waiting as cached updates. Closed lists are passed over.
  for (TDataSet* ds : Lists())
    if (ds->Active() && (ds->State() == dsEdit || ds->State() == dsInsert || ds->UpdatesPending())) return false;
  return true;
}

void TfrmRefUsl::CancelDataSetEdits() {
  for (TDataSet* ds : Lists()) CancelEditOrUpdates(ds);
}

void TfrmRefUsl::UpdateOwnActions() {
  // Nothing can be enabled before Build has created its first action.
  if (!actUslIns) return;
  const bool row = !VarIsClear(CurrentValue("USL_ID"));
  // Without a service the lists take no rows.
  for (TDBGridEh* g : {dbgEhUslAge, dbgEhResInUsl, dbgEhUslChain, dbgEhUslMdSpc}) g->SetReadOnly(!row);
  // The row flag is false for a closed or empty tree, and with it everything that needs an owning
  // service is switched off.
  for (TDBNavigatorExt* n : FNavigators) n->setEnabled(row);
  for (QAction* a : {actUslInsChild, actUslEdt, actUslDel, actUslCopy, actRecMove, actUslPriceIns, actUslOperIns,
                     actUslPodrIns, actDataExport})
    a->setEnabled(row);
  // Level 0 is already the root, so only a service at level 1 or deeper can be moved there; a null
  // level counts as 0.
  actRecMoveRoot->setEnabled(row && VarToIntDef(CurrentValue("USL_LEV"), 0) > 0);
  actPrintUslGrp->setEnabled(row && VarToIntDef(CurrentValue("USL_CHLD_CNT"), 0) > 0);
  // Editing a detail row needs both a service and a row in the list; deleting follows the same
  // condition, so its state is copied from the edit action.
  actUslPriceEdt->setEnabled(row && !VarIsClear(ListValue(DtMdRefUsl->IBqryUslPrice, "USLPR_ID")));
  actUslPriceDel->setEnabled(actUslPriceEdt->isEnabled());
  actUslOperEdt->setEnabled(row && !VarIsClear(ListValue(DtMdRefUsl->IBQryUslOper, "USLOPER_ID")));
  actUslOperDel->setEnabled(actUslOperEdt->isEnabled());
  actUslPodrEdt->setEnabled(row && !VarIsClear(ListValue(DtMdRefUsl->IBqryUslPodr, "USLPODR_ID")));
  actUslPodrDel->setEnabled(actUslPodrEdt->isEnabled());
  // Import needs no current service, so it stays available even when the catalogue is empty.
  actDataImport->setEnabled(true);
}

// ---------------------------------------------------------------- services

void TfrmRefUsl::EditUsl(int mode) {
  // Modes are 0 for a new service, 1 for editing and 2 for copying. The caller sets the module's
  // mode, and its UslId, before calling. The source id is taken from the tree now, because by the
  // time the details are copied UslId stands for the new service.
  TDtMdRefUsl* dm = DtMdRefUsl;
  const QVariant source = CurrentValue("USL_ID");
  TfrmRefUslEdt dlg;
  dlg.SetDtMdRefUsl(dm);
  // A failed open is still followed by a close, so that nothing stays open from a partial attempt.
  if (!dm->OpenUslEdt(dm->UslId)) {
    dm->CloseUslEdt();
    return;
  }
  const bool ok = dlg.exec() == QDialog::Accepted;
  // Pending changes are dropped before the dataset is closed, and a cancelled dialog leaves the
  // tree as it was.
  if (!ok) CancelEditOrUpdates(dm->IBqryUslEdt);
  dm->CloseUslEdt();
  if (!ok) return;
  if (mode == 2) {
    // The detail rows are copied after the dialog has been accepted, because they need the id of
    // the new service. If this step fails the error is shown, but the tree is still reread so that
    // the new service appears.
    if (!dm->CopyUslDetails(source.toInt(), dm->UslId.toInt())) ShowErrorMsg(dm->ErrMsg);
    Reopen(dm->UslId);
  } else {
    dm->OpenUslTree(dm->UslId, chBxShowDataSetActual->isChecked());
  }
}

// A root service has no parent and level 0; the null id tells the module that there is no existing
// record to load.
void TfrmRefUsl::actUslInsExecute() {
  DtMdRefUsl->RefData->ParentId = VarNull();
  DtMdRefUsl->RefData->Level = 0;
  DtMdRefUsl->SetEdtMode(0);
  DtMdRefUsl->SetUslId(VarNull());
  EditUsl(0);
}

void TfrmRefUsl::actUslInsChildExecute() {
  if (VarIsClear(CurrentValue("USL_ID"))) return;
  DtMdRefUsl->RefData->ParentId = CurrentValue("USL_ID");
  // A child lies one level below the current service: under a parent at level 2 it gets 3, and
  // under a root, or a null level, it gets 1.
  DtMdRefUsl->RefData->Level = VarToIntDef(CurrentValue("USL_LEV"), 0) + 1;
  DtMdRefUsl->SetEdtMode(0);
  DtMdRefUsl->SetUslId(VarNull());
  EditUsl(0);
}

void TfrmRefUsl::actUslEdtExecute() {
  if (VarIsClear(CurrentValue("USL_ID"))) return;
  DtMdRefUsl->SetEdtMode(1);
  DtMdRefUsl->SetUslId(CurrentValue("USL_ID"));
  // The parent is passed along as it is, so that editing starts from the service's present place
  // in the tree.
  DtMdRefUsl->RefData->ParentId = CurrentValue("USL_ID_PAR");
  EditUsl(1);
}

void TfrmRefUsl::actUslCopyExecute() {
  if (VarIsClear(CurrentValue("USL_ID"))) return;
  DtMdRefUsl->SetEdtMode(2);
  // The id is null as for a new service. What separates a copy from an insert is mode 2, and
  // EditUsl takes the source from the row that is still current in the tree.
  DtMdRefUsl->SetUslId(VarNull());
  EditUsl(2);
}

// Deletes the current service, either outright or with a replacement whose full code the user
// types. The variable show holds the service to stand on afterwards: the replacement, the service
// itself if a plain delete is refused, or null after a successful one, which makes Reopen go to
// the first row.
void TfrmRefUsl::actUslDelExecute() {
  const QVariant id = CurrentValue("USL_ID");
  if (VarIsClear(id)) return;
  const QString cd = VarToStr(CurrentValue("USL_CD_JOIN")).trimmed();
  TfrmPrmDelWithReplace dlg(nullptr, cd, QStringLiteral("Код: %1").arg(cd));
  dlg.setWindowTitle(QStringLiteral("Удаление"));
  if (dlg.exec() != QDialog::Accepted) return;
  QVariant show;
  if (dlg.IsDelWithReplace) {
    // The typed full code goes to the module as a value.
    QVariant repl;
    DtMdRefUsl->GetUslIdByCdJoin(dlg.ObjCdReplace.trimmed(), repl);
    // An unknown code ends the operation before anything is deleted.
    if (VarIsClear(repl)) {
      ShowErrorMsg(QStringLiteral("Услуга с кодом '%1' не найдена!").arg(dlg.ObjCdReplace.trimmed()));
      return;
    }
    TWaitCursor wait;
    DtMdRefUsl->DeleteWithReplace(id.toInt(), repl);
    show = repl;
  } else if (!DtMdRefUsl->DeleteWithReplace(id.toInt(), VarNull())) {
    show = id;
  }
  Reopen(show);
}

// Collects the ids of the selected rows without moving the dataset's cursor. Being the current row
// is not enough: with no row selected the user is told how to select, and the empty list makes the
// callers stop.
QStringList TfrmRefUsl::ChosenIds() {
  QStringList ids;
  TClientDataSet* t = DtMdRefUsl->mtEhUsl;
  const int idField = t->FieldByName(QStringLiteral("USL_ID"))->Index();
  for (int row : dbgEhUsl->SelectedRows()) ids << t->RowValue(row, idField).toString();
  if (ids.isEmpty())
    ShowInfoMsg(QStringLiteral("Не выбраны записи для перемещения! Для выбора нажмите мышкой на колонку индикатора "
                               "записи. Для множественного выбора удерживайте клавишу [Ctrl]."));
  return ids;
}

void TfrmRefUsl::actRecMoveExecute() {
  if (VarIsClear(CurrentValue("USL_ID"))) return;
  const QStringList ids = ChosenIds();
  if (ids.isEmpty()) return;
  TfrmRefTree picker(nullptr);
  picker.setWindowTitle(QStringLiteral("Справочник 'Услуга'"));
  // The picker asks for its content through callbacks: one fills the root, the other fills a given
  // node, and both pass the work on to the module.
  picker.OnFillRoot = [this](TfrmRefTree* p, QTreeWidget* tree) { DtMdRefUsl->FillUslTreeRoot(p, tree); };
  picker.OnFillNode = [this](TfrmRefTree* p, QTreeWidget* tree, QTreeWidgetItem* node) {
    DtMdRefUsl->FillUslTreeNode(p, tree, node);
  };
  if (picker.exec() != QDialog::Accepted) return;
  // A refused move (a target below a moved service) rereads nothing and keeps the selection.
  if (!DtMdRefUsl->MoveUslList(ids, picker.KeyValue, picker.KeyLevel)) return;
  // The selection refers to grid rows, which stand for other services once the tree is reread, so
  // it is cleared first. The cursor then goes to the last of the moved services.
  dbgEhUsl->ClearSelection();
  DtMdRefUsl->OpenUslTree(ids.back().toInt(), chBxShowDataSetActual->isChecked());
}

void TfrmRefUsl::actRecMoveRootExecute() {
  if (VarToIntDef(CurrentValue("USL_LEV"), 0) <= 0) return;
  const QStringList ids = ChosenIds();
  if (ids.isEmpty()) return;
  // A null parent and level -1 take the place of the picked service's key and level in
  // actRecMoveExecute; roots have level 0, so -1 is the level just above them.
  if (!DtMdRefUsl->MoveUslList(ids, VarNull(), -1)) return;
  dbgEhUsl->ClearSelection();
  DtMdRefUsl->OpenUslTree(ids.back().toInt(), chBxShowDataSetActual->isChecked());
}

void TfrmRefUsl::chBxExpandAllClick() {
  TClientDataSet* t = DtMdRefUsl->mtEhUsl;
  t->Close();
  // The default is changed while the tree is closed and takes effect on the nodes built by the
  // reopen. The cursor ends on the first row, not on the service that was current.
  t->SetDefaultNodeExpanded(chBxExpandAll->isChecked());
  t->Open();
  t->Last();
  t->First();
}

// The choice is written to the private settings file at once, where the next showing of the window
// picks it up. The record count is redone after the reread because the filter changes the number
// of rows.
void TfrmRefUsl::chBxShowDataSetActualClick() {
  gPrivVar->ShowActualUsl = chBxShowDataSetActual->isChecked();
  gPrivVar->Save(QStringLiteral("%1/%2").arg(gPrivDir, QLatin1String(cPrivVarsIniName)));
  Refresh();
  actRecordCountExecute();
}

// Sets the module's order text and rereads the tree on the same service. USL_NAME_JOIN with
// descending true gives "U.USL_NAME_JOIN DESC"; an empty field falls back to the code. The name is
// inserted unquoted, so callers must pass a real column of the tree query.
void TfrmRefUsl::SortTree(const QString& field, bool descending) {
  const QVariant key = CurrentValue("USL_ID");
  DtMdRefUsl->SetUslTreeOrder(field.isEmpty() ? QStringLiteral("U.USL_CD_JOIN")
                                              : QString::fromLatin1(descending ? "U.%1 DESC" : "U.%1").arg(field));
  Reopen(key);
}

// ---------------------------------------------------------------- prices, operations, departments

void TfrmRefUsl::actUslPriceInsExecute() {
  if (VarIsClear(CurrentValue("USL_ID"))) return;
  TfrmRefUslPriceEdt dlg;
  // The dialog works in mode 3 for a new price and in mode 2 for an existing one. After it is
  // accepted, the id of its price object is used to reread the list on that row.
  dlg.SetMode(3);
  dlg.SetDtMdRefUsl(DtMdRefUsl);
  dlg.SetUslId(CurrentValue("USL_ID").toInt());
  if (dlg.exec() == QDialog::Accepted) DtMdRefUsl->RefreshUslPrice(dlg.Price()->Id());
}

void TfrmRefUsl::actUslPriceEdtExecute() {
  if (VarIsClear(ListValue(DtMdRefUsl->IBqryUslPrice, "USLPR_ID"))) return;
  TfrmRefUslPriceEdt dlg;
  dlg.SetMode(2);
  dlg.SetDtMdRefUsl(DtMdRefUsl);
  dlg.SetUslId(CurrentValue("USL_ID").toInt());
  if (dlg.exec() == QDialog::Accepted) DtMdRefUsl->RefreshUslPrice(dlg.Price()->Id());
}

void TfrmRefUsl::actUslPriceDelExecute() {
  // The confirmation names the price by payment kind, region kind and date, all read from the
  // current row before it is deleted. The list is reread with -1, as there is no longer a row to
  // return to, and only if the delete succeeded.
  TDataSet* p = DtMdRefUsl->IBqryUslPrice;
  if (VarIsClear(ListValue(p, "USLPR_ID"))) return;
  const QString text = QStringLiteral("Удалить запись ?\rВид опл: %1\rВид рег: %2\rДата: %3")
                           .arg(p->FieldByName(QStringLiteral("TPP_CD"))->AsString(),
                                p->FieldByName(QStringLiteral("RGNTP_CD"))->AsString(),
                                p->FieldByName(QStringLiteral("USLPR_DT"))->AsDate().toString(QStringLiteral("dd.MM.yyyy")));
  if (!AskOkCancel(text)) return;
  if (DtMdRefUsl->DeleteUslPrice(p->FieldByName(QStringLiteral("USLPR_ID"))->AsInteger())) DtMdRefUsl->RefreshUslPrice(-1);
}

void TfrmRefUsl::actUslOperInsExecute() {
  if (VarIsClear(CurrentValue("USL_ID"))) return;
  // The dialog receives a pointer to this local object, so the object is declared before the
  // dialog and is destroyed after it. Once accepted, it also supplies the id for the reread.
  TUslOper oper(DtMdObj);
  oper.SetDataSetState(dssInsert);
  oper.SetOwnerId(CurrentValue("USL_ID").toInt());
  // A new link starts on the working date from the settings, not on the computer's current date.
  oper.SetDtBeg(gPrivVar->DtWork);
  TfrmUslOperEdt dlg;
  dlg.SetOnDate(gPrivVar->DtWork);
  dlg.SetUslOper(&oper);
  if (dlg.exec() == QDialog::Accepted) DtMdRefUsl->RefreshUslOper(oper.Id());
}

void TfrmRefUsl::actUslOperEdtExecute() {
  const QVariant id = ListValue(DtMdRefUsl->IBQryUslOper, "USLOPER_ID");
  if (VarIsClear(id)) return;
  TUslOper oper(DtMdObj);
  // Here the object gets the id of an existing row instead of an owner and a start date, which are
  // set only for new links.
  oper.SetDataSetState(dssEdit);
  oper.SetId(id.toInt());
  TfrmUslOperEdt dlg;
  dlg.SetOnDate(gPrivVar->DtWork);
  dlg.SetUslOper(&oper);
  if (dlg.exec() == QDialog::Accepted) DtMdRefUsl->RefreshUslOper(oper.Id());
}

void TfrmRefUsl::actUslOperDelExecute() {
  TDataSet* q = DtMdRefUsl->IBQryUslOper;
  const QVariant id = ListValue(q, "USLOPER_ID");
  if (VarIsClear(id)) return;
  if (!AskOkCancel(QStringLiteral("Удалить запись с Код: %1; Дата нач: %2 ?")
                       .arg(q->FieldByName(QStringLiteral("OPER_CD"))->AsString(),
                            q->FieldByName(QStringLiteral("USLOPER_DT_BEG"))->AsDate().toString(QStringLiteral("dd.MM.yyyy")))))
    return;
  TUslOper oper(DtMdObj);
  oper.SetId(id.toInt());
  // The delete is done by the object itself, which also keeps the error text. On failure the list
  // is not reread.
  if (!oper.Delete()) return ShowErrorMsg(oper.LastError());
  DtMdRefUsl->RefreshUslOper(-1);
}

void TfrmRefUsl::actUslPodrInsExecute() {
  if (VarIsClear(CurrentValue("USL_ID"))) return;
  // Works as for operations, with a second local object for the institution; both are declared
  // ahead of the dialog that holds pointers to them.
  TUslPodr link(DtMdObj);
  TLPU lpu(DtMdObj);
  link.SetDataSetState(dssInsert);
  link.SetOwnerId(CurrentValue("USL_ID").toInt());
  TfrmUslPodrEdt dlg;
  dlg.SetLpu(&lpu);
  dlg.SetUslPodr(&link);
  if (dlg.exec() == QDialog::Accepted) DtMdRefUsl->RefreshUslPodr(link.Id());
}

void TfrmRefUsl::actUslPodrEdtExecute() {
  const QVariant id = ListValue(DtMdRefUsl->IBqryUslPodr, "USLPODR_ID");
  if (VarIsClear(id)) return;
  TUslPodr link(DtMdObj);
  TLPU lpu(DtMdObj);
  // The existing link is identified by its id alone, so the owning service is not set here.
  link.SetDataSetState(dssEdit);
  link.SetId(id.toInt());
  TfrmUslPodrEdt dlg;
  dlg.SetLpu(&lpu);
  dlg.SetUslPodr(&link);
  if (dlg.exec() == QDialog::Accepted) DtMdRefUsl->RefreshUslPodr(link.Id());
}

void TfrmRefUsl::actUslPodrDelExecute() {
  TDataSet* q = DtMdRefUsl->IBqryUslPodr;
  const QVariant id = ListValue(q, "USLPODR_ID");
  if (VarIsClear(id)) return;
  // The question shows the institution, the full department code and the start date, so that links
  // to one department from different dates can be told apart.
  if (!AskOkCancel(QStringLiteral("Удалить запись с Код ЛПУ: %1; Код подразделения: %2; Дата нач: %3 ?")
                       .arg(q->FieldByName(QStringLiteral("LPU_CD"))->AsString(),
                            q->FieldByName(QStringLiteral("PODR_CD_JOIN"))->AsString(),
                            q->FieldByName(QStringLiteral("USLPODR_DT_BEG"))->AsDate().toString(QStringLiteral("dd.MM.yyyy")))))
    return;
  TUslPodr link(DtMdObj);
  link.SetId(id.toInt());
  if (!link.Delete()) return ShowErrorMsg(link.LastError());
  DtMdRefUsl->RefreshUslPodr(-1);
}

// ---------------------------------------------------------------- lookups

TDBGridEh* TfrmRefUsl::FocusedGrid() const {
  // Returns the focused grid only if it is one of those with lookup columns. The focus may be on a
  // cell editor inside the grid, hence the ancestor test. A null result disables the lookup action
  // and makes actLookupExecute do nothing.
  QWidget* w = QApplication::focusWidget();
  for (TDBGridEh* g : {dbgEhUslSpcOccur, dbgEhResInUsl, dbgEhUslChain, dbgEhUslMdSpc, dbgEhUslVisGoal})
    if (w && (g == w || g->isAncestorOf(w))) return g;
  return nullptr;
}

// The action is available only on a column marked with an ellipsis; in the service chain, for
// example, on the code but not on the name.
void TfrmRefUsl::actLookupUpdate() {
  TDBGridEh* g = FocusedGrid();
  TField* f = g ? g->SelectedField() : nullptr;
  actLookup->setEnabled(f && g->FindColumn(f->FieldName()) && g->FindColumn(f->FieldName())->Ellipsis);
}

void TfrmRefUsl::actLookupExecute() {
  // The conditions of actLookupUpdate are tested again, because the cell button reaches this
  // method without going through the action. The focused grid then selects the lookup query, and
  // the chosen value is written to the target field of that grid's dataset.
  TDBGridEh* g = FocusedGrid();
  if (!g || !g->SelectedField()) return;
  const QString field = g->SelectedField()->FieldName();
  if (!g->FindColumn(field) || !g->FindColumn(field)->Ellipsis) return;
  Word keyIdx = 0;
  QString caption;
  TDataSet* lookup = nullptr;
  // The field written is normally the one shown. The special case is the exception: its column
  // shows a description, while the value to store is SPCOCCUR_ID.
  QString target = field;
  if (g == dbgEhUslSpcOccur) {
    lookup = gDtMdLookup->GetSpcOccurLookupQry(CurrentValue("USLTP_ID"), VarNull(), gPrivVar->DtWork, 0, keyIdx, caption);
    target = QStringLiteral("SPCOCCUR_ID");
  } else if (g == dbgEhResInUsl) {
    lookup = gDtMdLookup->GetResInspLookupQry(VarNull(), keyIdx, caption);
    // Set after the call on purpose, since the call receives caption by reference; placed before
    // it, this title could be overwritten.
    caption = QStringLiteral("Заключение при обследовании");
  } else if (g == dbgEhUslChain) {
    // Without the global settings object, -1 is passed as the institution. The services offered
    // are requested for the working date.
    lookup = gDtMdLookup->GetUslPriceLookupQry(gGlbVar ? gGlbVar->LpuId : -1, QString(), QString(), VarNull(), false,
                                               QString(), VarNull(), VarNull(), VarNull(), VarNull(), gPrivVar->DtWork);
    caption = QStringLiteral("Услуга");
  } else if (g == dbgEhUslMdSpc) {
    lookup = gDtMdLookup->GetMdSpcLookupQry(QString(), VarNull());
    caption = QStringLiteral("Медицинская специальность");
  } else if (g == dbgEhUslVisGoal) {
    lookup = gDtMdLookup->GetVisGlLookupQry(keyIdx, caption);
  }
  if (lookup) ShowLookupEhForField(g->DataSet(), target, lookup, false, keyIdx, caption);
}

// ---------------------------------------------------------------- print, files, checks

void TfrmRefUsl::actPrintExecute() { VantrelRunReport(DtMdObj->Database(), cUslListReport, 0); }

// The group is handed to the report through the global gReportPrm, so it must be set before the
// run. The refusal check comes first, and a refused report leaves the global value untouched.
void TfrmRefUsl::actPrintUslGrpExecute() {
  if (VarToIntDef(CurrentValue("USL_CHLD_CNT"), 0) <= 0) return;
  if (ReportBuildRefused()) return;
  gReportPrm.UslIdGrp = CurrentValue("USL_ID").toInt();
  VantrelRunReport(DtMdObj->Database(), cUslGroupReport, 0);
}

void TfrmRefUsl::actDataExportExecute() {
  if (VarIsClear(CurrentValue("USL_ID"))) return;
  TStringList roots(true);
  // The list offered for export holds the root services as of today, not of the working date; only
  // the codes ticked in the dialog are exported.
  DtMdRefUsl->FillUslRootLst(roots, QDate::currentDate());
  TfrmPrmExportUsl dlg;
  dlg.frameFileNameOut->SetFileName(gPrivDir + QStringLiteral("/UslData.xml"));
  dlg.frameFileNameOut->SetFileFormat(1);
  dlg.frameFileNameOut->FrameEnter();
  dlg.SetItems(roots);
  if (dlg.exec() != QDialog::Accepted) return;
  if (DtMdRefUsl->ExportToXml(dlg.CheckedCodes(), dlg.frameFileNameOut->FileName))
    ShowInfoMsg(QStringLiteral("Выгрузка данных завершена успешно!"));
}

void TfrmRefUsl::actDataImportExecute() {
  QFileDialog* open = OpenDialog();
  open->setDirectory(gPrivDir);
  open->selectFile(gPrivDir + QStringLiteral("/UslData.xml"));
  if (open->exec() != QDialog::Accepted || open->selectedFiles().isEmpty()) return;
  const QString file = open->selectedFiles().first();
  QString prefix = QStringLiteral("R_");
  // The prefix starts as "R_" and the user may change it in place; cancelling this question stops
  // the import before the file is read.
  if (!InputQuery(QStringLiteral("Загрузка данных"), QStringLiteral("Введите префикс для кода:"), prefix)) return;
  if (DtMdRefUsl->LoadFromXml(file, prefix, QDate::currentDate()))
    ShowInfoMsg(QStringLiteral("Загрузка данных завершена успешно!"));
}

// Both walk the whole catalogue, a statement per service: the wait cursor
// until the answer is shown.
void TfrmRefUsl::mnItmUpdUslDescrClick() {
  {
    TWaitCursor wait;
    // On failure the method ends without rereading the tree and without the success message. The
    // inner block ends the wait cursor before the message box opens.
    if (!DtMdRefUsl->UpdUslDescrAll(DtMdRefUsl->mtEhUsl)) return;
    Refresh();
  }
  ShowInfoMsg(QStringLiteral("Обновление успешно завершено"));
}

void TfrmRefUsl::mnItmUslCheckDataClick() {
  QString path, err;
  // The log template is looked for before the check starts, so a missing file is reported at once
  // and not after a walk through the whole catalogue.
  if (!FindReportFile(ReportDir(), QStringLiteral("MsgLog.fr3"), path, err)) return ShowErrorMsg(err);
  QStringList lines;
  bool clean = false;
  {
    TWaitCursor wait;
    clean = DtMdRefUsl->CheckUslInOssidLst(lines);
  }
  // A clean result needs only a message. Otherwise the collected lines, closed by an empty one,
  // are shown in the log report built on the template found above.
  if (clean) return ShowInfoMsg(QStringLiteral("Проверка успешно завершено"));
  lines << QString();
  TDtMdMsgLog log;
  log.ShowMsgLst(path, QStringLiteral("Список услуг с несколькими признаками"), lines);
}
