/*
 * Runs the contract journal: a paged contract list above, four tabs of details for the current
 * contract below. The module FDm holds the data sets, the filter and the page list, and is created
 * by the first setter or by FormShow. FormShow builds the filter, the count and the pages, opens a
 * page and only then binds the grids. Changes go through editors or module calls, after which the
 * list is read again and often positioned by a remembered id. UpdateActions follows the data and
 * EnterSection follows the focus, so commands and keys fit the place in use.
 */
#include "Cntrct.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "BrindleProc.h"
#include "ClientDataSet.h"
#include "CntrctCrAddEdt.h"
#include "CntrctEdt.h"
#include "CntrctItmEdt.h"
#include "CntrctPayEdt.h"
#include "CRMPrm.h"
#include "DBGridEh.h"
#include "DMCntrct.h"
#include "DMImage.h"
#include "DMObj.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DllProc.h"
#include "Exceptions.h"
#include "PlugInLaunch.h"
#include "UnFormFacade.h"
#include "FieldAccess.h"
#include "FennickProc.h"
#include "HelpViewer.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "DMPersCursEdt.h"
#include "PersCursEdt.h"
#include "PersRepres.h"
#include "PersVisEdt.h"
#include "PlugInPrm.h"
#include "RepPrm.h"
#include "UnCntrct.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WaitCursor.h"
#include "WinMsg.h"
#include "ZephrinProc.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTime>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {
constexpr int cCntrctFormCode = 13;
constexpr int cCntrctHelp = 440;
constexpr std::uint8_t cCntrctRotSldReport = 5;
// The names of the four customer kinds.
const char* const cCntrctKindNames[] = {"С юридическим лицом", "Со страховой компанией", "С физическим лицом", "С ЛПУ"};

// The kind must be 1 to 4, as it indexes the names with kind - 1: kind 3 gives "3, С физическим
// лицом". FillKindBox passes nothing outside that range.
QString CntrctKindItem(int kind) { return QStringLiteral("%1, %2").arg(kind).arg(QString::fromUtf8(cCntrctKindNames[kind - 1])); }

// A negative id means no customer and becomes null, which is what FillKindBox tests for; -1 turns
// into null, while 0 stays 0.
QVariant CntrctIdOrNull(int id) { return id < 0 ? VarNull() : QVariant(id); }
}  // namespace

TfrmCntrct::TfrmCntrct(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmCntrct"));
  setWindowTitle(QStringLiteral("Журнал договоров"));
  setWindowFlags(Qt::Window);
  // The window is destroyed after it closes, so it has to be made anew to be opened again.
  setAttribute(Qt::WA_DeleteOnClose);
  SetHelpContext(cCntrctHelp);
  FDm = nullptr;
  // The data sources get no parent here; the destructor deletes them.
  dSrcCntrct = new TDataSource;
  dSrcItm = new TDataSource;
  dSrcCr = new TDataSource;
  dSrcCrAdd = new TDataSource;
  dSrcAnnx = new TDataSource;
  dSrcPay = new TDataSource;
  // The actions come first because BuildControls puts them into menus, buttons and grids.
  BuildActions();
  BuildControls();
  resize(1024, 1024 * 10 / 16);
  // The record count and the keys follow the section that holds the focus.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // The signal covers the whole application: now is null when focus leaves it, and may belong to
    // another window. Before the module exists there is nothing to count.
    if (!FDm || !now || !isAncestorOf(now)) return;
    if (grBxCntrct->isAncestorOf(now)) EnterSection(0);
    else if (tsItm->isAncestorOf(now)) EnterSection(1);
    else if (tsCr->isAncestorOf(now)) EnterSection(2);
    else if (tsCrAdd->isAncestorOf(now)) EnterSection(3);
    else if (grBxAnnx->isAncestorOf(now)) EnterSection(4);
    else if (grBxPay->isAncestorOf(now)) EnterSection(5);
  });
}

TfrmCntrct::~TfrmCntrct() {
  // This module is handed to ShowPersCursEdt by actCrEdtExecute and kept between calls; if the
  // cWmFormFree message has not released it yet, it goes here.
  delete FEditors.CsDm;
  for (TDataSource* s : {dSrcCntrct, dSrcItm, dSrcCr, dSrcCrAdd, dSrcAnnx, dSrcPay}) delete s;
}

// The module is made with the shared database access object, which the
// opener sets after construction.
void TfrmCntrct::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // FShowing is set while FormShow runs, so a show event raised from inside it does not start a
  // second load.
  if (!FShowing) FormShow();
}

// ---------------------------------------------------------------- building

QAction* TfrmCntrct::MakeAction(const char* name, const QString& caption, const QKeySequence& key,
                                void (TfrmCntrct::*handler)()) {
  auto* a = new QAction(caption, this);
  a->setObjectName(QLatin1String(name));
  if (!key.isEmpty()) a->setShortcut(key);
  a->setShortcutContext(Qt::WindowShortcut);
  // With a null handler the action is made without a connection, and the caller connects it; the
  // exit, help and new-contract actions work this way.
  if (handler) connect(a, &QAction::triggered, this, [this, handler] { RunClick([this, handler] { (this->*handler)(); }); });
  // Adding the action to the window makes its key work even when the action sits in no visible
  // menu or button.
  addAction(a);
  return a;
}

void TfrmCntrct::BuildActions() {
  using K = QKeySequence;
  // Connected straight to close, so leaving by key or menu passes through closeEvent and its
  // checks.
  actExit = MakeAction("actExit", QStringLiteral("Выход"), K(Qt::ALT | Qt::Key_X), nullptr);
  connect(actExit, &QAction::triggered, this, &QWidget::close);
  actRefresh = MakeAction("actRefresh", QStringLiteral("Обновить набор данных"), K(Qt::CTRL | Qt::Key_R), &TfrmCntrct::actRefreshExecute);
  actPrm = MakeAction("actPrm", QStringLiteral("Параметры"), {}, &TfrmCntrct::actPrmExecute);
  actPagePrev = MakeAction("actPagePrev", QStringLiteral("Предыдущая страница"), K(Qt::CTRL | Qt::Key_U), &TfrmCntrct::actPagePrevExecute);
  actPageNext = MakeAction("actPageNext", QStringLiteral("Следующая страница"), K(Qt::CTRL | Qt::Key_D), &TfrmCntrct::actPageNextExecute);
  actFind = MakeAction("actFind", QStringLiteral("Поиск по шаблону"), K(Qt::CTRL | Qt::Key_F), &TfrmCntrct::actFindExecute);
  // Left without a handler here: its connection needs the check box, which BuildControls creates
  // later. The same holds for actExpandAll.
  actDetail = MakeAction("actDetail", QStringLiteral("Детализация"), {}, nullptr);
  actDetail->setCheckable(true);
  actExpandAll = MakeAction("actExpandAll", QStringLiteral("Раскрыть все"), {}, nullptr);
  actExpandAll->setCheckable(true);
  actHelp = MakeAction("actHelp", QStringLiteral("Помощь"), {}, nullptr);
  connect(actHelp, &QAction::triggered, this, [this] { AppHelpContext(HelpContext()); });

  // Ins, F9 and Ctrl+Del given here are just the starting state; EnterSection moves them between
  // sections as the focus changes.
  actCntrctIns = MakeAction("actCntrctIns", QStringLiteral("Добавить"), K(Qt::Key_Insert), &TfrmCntrct::actCntrctInsExecute);
  actNewJob = MakeAction("actNewJob", QStringLiteral("Новый договор для юридического лица"), {}, nullptr);
  actNewIns = MakeAction("actNewIns", QStringLiteral("Новый договор для медицинской страховой организации"), {}, nullptr);
  actNewPrs = MakeAction("actNewPrs", QStringLiteral("Новый договор для пациента"), {}, nullptr);
  actNewLpu = MakeAction("actNewLpu", QStringLiteral("Новый договор с ЛПУ"), {}, nullptr);
  const std::pair<QAction*, int> kinds[] = {{actNewJob, 1}, {actNewIns, 2}, {actNewPrs, 3}, {actNewLpu, 4}};
  // The kind is copied into both lambdas by value, because the loop variable is gone by the time
  // an action is triggered.
  for (const auto& [a, kind] : kinds)
    connect(a, &QAction::triggered, this, [this, kind = kind] { RunClick([this, kind] { NewCntrct(kind); }); });
  actCntrctAddAgr = MakeAction("actCntrctAddAgr", QStringLiteral("Дополнительное соглашение к договору для пациента"), {},
                               &TfrmCntrct::actCntrctAddAgrExecute);
  actCntrctEdt = MakeAction("actCntrctEdt", QStringLiteral("Изменить"), K(Qt::Key_F9), &TfrmCntrct::actCntrctEdtExecute);
  actCntrctCopy = MakeAction("actCntrctCopy", QStringLiteral("Копировать"), K(Qt::CTRL | Qt::Key_C), &TfrmCntrct::actCntrctCopyExecute);
  actCntrctDel = MakeAction("actCntrctDel", QStringLiteral("Удалить"), K(Qt::CTRL | Qt::Key_Delete), &TfrmCntrct::actCntrctDelExecute);
  actPrintDocs = MakeAction("actPrintDocs", QStringLiteral("Документы по договору..."), K(Qt::CTRL | Qt::Key_P),
                            &TfrmCntrct::actPrintDocsExecute);
  actPrintBalance = MakeAction("actPrintBalance", QStringLiteral("Баланс договора"), {}, &TfrmCntrct::actPrintBalanceExecute);
  actPrintRotSld = MakeAction("actPrintRotSld", QStringLiteral("Ведомость реализации услуг по договору"), {},
                              &TfrmCntrct::actPrintRotSldExecute);
  actSetPrsPar = MakeAction("actSetPrsPar", QStringLiteral("Подставить представителя "), {}, &TfrmCntrct::actSetPrsParExecute);
  actCntrctCr = MakeAction("actCntrctCr", QStringLiteral("Добавить реализацию для договора"), {}, &TfrmCntrct::actCntrctCrExecute);

  actItmIns = MakeAction("actItmIns", QStringLiteral("Добавить"), {}, &TfrmCntrct::actItmInsExecute);
  actItmEdt = MakeAction("actItmEdt", QStringLiteral("Изменить"), {}, &TfrmCntrct::actItmEdtExecute);
  actItmDel = MakeAction("actItmDel", QStringLiteral("Удалить"), {}, &TfrmCntrct::actItmDelExecute);
  actItmCr = MakeAction("actItmCr", QStringLiteral("Добавить реализацию для услуги"), {}, &TfrmCntrct::actItmCrExecute);
  actCrEdt = MakeAction("actCrEdt", QStringLiteral("Изменить реализацию для услуги"), {}, &TfrmCntrct::actCrEdtExecute);
  actCrAddIns = MakeAction("actCrAddIns", QStringLiteral("Добавить"), {}, &TfrmCntrct::actCrAddInsExecute);
  actCrAddEdt = MakeAction("actCrAddEdt", QStringLiteral("Изменить"), {}, &TfrmCntrct::actCrAddEdtExecute);
  actCrAddDel = MakeAction("actCrAddDel", QStringLiteral("Удалить"), {}, &TfrmCntrct::actCrAddDelExecute);
  actAnnxDt = MakeAction("actAnnxDt", QStringLiteral("Изменить дату"), {}, &TfrmCntrct::actAnnxDtExecute);
  actAnnxDel = MakeAction("actAnnxDel", QStringLiteral("Удалить"), {}, &TfrmCntrct::actAnnxDelExecute);
  actPayIns = MakeAction("actPayIns", QStringLiteral("Добавить"), {}, &TfrmCntrct::actPayInsExecute);
  actPayEdt = MakeAction("actPayEdt", QStringLiteral("Изменить"), {}, &TfrmCntrct::actPayEdtExecute);
  actPayDel = MakeAction("actPayDel", QStringLiteral("Удалить"), {}, &TfrmCntrct::actPayDelExecute);
  actPayPrintFd = MakeAction("actPayPrintFd", QStringLiteral("Печать чека по номеру ФД"), {}, &TfrmCntrct::actPayPrintFdExecute);
}

namespace {
TDBGridEh* CntrctGrid(QWidget* parent, const char* name) {
  auto* g = new TDBGridEh(parent);
  g->setObjectName(QLatin1String(name));
  // Rows are not edited in place: changes go through the editors, which validate and write through
  // the module.
  g->SetReadOnly(true);
  return g;
}

QToolButton* CntrctButton(QWidget* parent, QAction* a) {
  auto* b = new QToolButton(parent);
  // The button takes its text and enabled state from the action, so UpdateActions needs to switch
  // the action alone.
  b->setDefaultAction(a);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

QHBoxLayout* CntrctButtonRow(QWidget* parent, std::initializer_list<QAction*> actions) {
  auto* row = new QHBoxLayout;
  for (QAction* a : actions) row->addWidget(CntrctButton(parent, a));
  row->addStretch(1);
  return row;
}
}  // namespace

void TfrmCntrct::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  auto* menuBar = new QMenuBar(this);
  QMenu* file = menuBar->addMenu(QStringLiteral("Файл"));
  file->addActions({actPagePrev, actPageNext, actFind, actRefresh, actPrm});
  file->addSeparator();
  file->addAction(actExit);
  QMenu* view = menuBar->addMenu(QStringLiteral("Вид"));
  view->addActions({actDetail, actExpandAll});
  QMenu* help = menuBar->addMenu(QStringLiteral("Помощь"));
  help->addAction(actHelp);
  lay->setMenuBar(menuBar);

  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("tlBar"));
  bar->addAction(actPagePrev);
  edPageNmb = new QLineEdit(bar);
  edPageNmb->setObjectName(QStringLiteral("edPageNmb"));
  edPageNmb->setMaximumWidth(60);
  connect(edPageNmb, &QLineEdit::returnPressed, this, [this] { RunClick([this] { edPageNmbEnter(); }); });
  bar->addWidget(edPageNmb);
  lblPageCnt = new QLabel(QStringLiteral(" / 1 "), bar);
  lblPageCnt->setObjectName(QStringLiteral("lblPageCnt"));
  bar->addWidget(lblPageCnt);
  bar->addAction(actPageNext);
  bar->addSeparator();
  bar->addActions({actFind, actRefresh, actPrm});
  chBxDetail = new QCheckBox(QStringLiteral("Детализация"), bar);
  chBxDetail->setObjectName(QStringLiteral("chBxDetail"));
  // clicked does not fire on setChecked, so FormShow and the menu action can set the box without
  // coming through here. FDetailMuted also blocks a click while FormShow is still loading.
  connect(chBxDetail, &QCheckBox::clicked, this, [this] {
    if (!FDetailMuted) RunClick([this] { chBxDetailClick(); });
  });
  connect(actDetail, &QAction::triggered, this, [this] {
    // The box holds the real state. The action flips it and calls the handler itself, since
    // setChecked emits no clicked; chBxDetailClick then copies the box's state back to the action.
    chBxDetail->setChecked(!chBxDetail->isChecked());
    RunClick([this] { chBxDetailClick(); });
  });
  bar->addWidget(chBxDetail);
  bar->addWidget(new QLabel(QStringLiteral("Вид договора: "), bar));
  cmbBxCntrctTp = new QComboBox(bar);
  cmbBxCntrctTp->setObjectName(QStringLiteral("cmbBxCntrctTp"));
  cmbBxCntrctTp->setToolTip(QStringLiteral("Вид договора"));
  cmbBxCntrctTp->setMinimumWidth(200);
  connect(cmbBxCntrctTp, &QComboBox::activated, this, [this] { RunClick([this] { cmbBxCntrctTpChange(); }); });
  bar->addWidget(cmbBxCntrctTp);
  lay->addWidget(bar);

  splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName(QStringLiteral("splitter"));
  lay->addWidget(splitter, 1);
  grBxCntrct = new QGroupBox(QStringLiteral("Список договоров"), splitter);
  grBxCntrct->setObjectName(QStringLiteral("grBxCntrct"));
  auto* lstLay = new QVBoxLayout(grBxCntrct);
  auto* btnRow = new QHBoxLayout;
  btnIns = CntrctButton(grBxCntrct, actCntrctIns);
  btnIns->setObjectName(QStringLiteral("btnIns"));
  auto* insMenu = new QMenu(btnIns);
  insMenu->addActions({actNewJob, actNewLpu, actNewIns, actNewPrs, actCntrctAddAgr});
  btnIns->setMenu(insMenu);
  // The face of the button runs actCntrctIns, while the arrow opens the menu to choose a kind of
  // contract.
  btnIns->setPopupMode(QToolButton::MenuButtonPopup);
  btnRow->addWidget(btnIns);
  btnRow->addWidget(CntrctButton(grBxCntrct, actCntrctEdt));
  btnRow->addWidget(CntrctButton(grBxCntrct, actCntrctDel));
  btnPrint = new QToolButton(grBxCntrct);
  btnPrint->setObjectName(QStringLiteral("btnPrint"));
  btnPrint->setText(QStringLiteral("Печать"));
  auto* prnMenu = new QMenu(btnPrint);
  prnMenu->addActions({actPrintDocs, actPrintBalance, actPrintRotSld});
  btnPrint->setMenu(prnMenu);
  // This button has no action of its own, so a press opens the menu at once.
  btnPrint->setPopupMode(QToolButton::InstantPopup);
  btnRow->addWidget(btnPrint);
  btnRow->addWidget(CntrctButton(grBxCntrct, actCntrctCr));
  btnRow->addWidget(CntrctButton(grBxCntrct, actSetPrsPar));
  btnRow->addStretch(1);
  chBxExpandAll = new QCheckBox(QStringLiteral("Раскрыть все"), grBxCntrct);
  chBxExpandAll->setObjectName(QStringLiteral("chBxExpandAll"));
  connect(chBxExpandAll, &QCheckBox::clicked, this, [this] { RunClick([this] { chBxExpandAllClick(); }); });
  connect(actExpandAll, &QAction::triggered, this, [this] {
    chBxExpandAll->setChecked(!chBxExpandAll->isChecked());
    RunClick([this] { chBxExpandAllClick(); });
  });
  btnRow->addWidget(chBxExpandAll);
  lstLay->addLayout(btnRow);
  dbgEhCntrct = CntrctGrid(grBxCntrct, "dbgEhCntrct");
  // Several rows can be marked for actSetPrsParExecute; the other list commands read the current
  // row.
  dbgEhCntrct->SetMultiSelect(true);
  // The right-click menu is built from the actions added to the grid on the next line.
  dbgEhCntrct->setContextMenuPolicy(Qt::ActionsContextMenu);
  dbgEhCntrct->addActions({actCntrctIns, actCntrctEdt, actCntrctCopy, actCntrctDel, actPrintDocs, actPrintBalance});
  connect(dbgEhCntrct, &QAbstractItemView::doubleClicked, this, [this] {
    // The handler is called directly here, past the action, so its enabled state has to be tested
    // by hand. The detail grids do the same.
    if (actCntrctEdt->isEnabled()) RunClick([this] { actCntrctEdtExecute(); });
  });
  lstLay->addWidget(dbgEhCntrct, 1);

  pgCtrl = new QTabWidget(splitter);
  pgCtrl->setObjectName(QStringLiteral("pgCtrl"));
  // The active tab on the button face, the others on the window colour.
  pgCtrl->setStyleSheet(QStringLiteral("QTabBar::tab:selected { background: palette(button); } "
                                       "QTabBar::tab:!selected { background: palette(window); }"));
  // The page builders also set tsItm, tsCr and the other members that the focus handler compares
  // with. Reading them earlier would use unset pointers.
  pgCtrl->addTab(BuildItmPage(), QStringLiteral("Состав"));
  pgCtrl->addTab(BuildCrPage(), QStringLiteral("Реализация основная"));
  pgCtrl->addTab(BuildCrAddPage(), QStringLiteral("Реализация дополнительная"));
  pgCtrl->addTab(BuildAnnxPayPage(), QStringLiteral("Приложение и оплата"));
  connect(pgCtrl, &QTabWidget::currentChanged, this, [this](int index) {
    // Tabs can change before the module exists, and then there is no data to read.
    if (!FDm) return;
    QWidget* page = pgCtrl->widget(index);
    if (page == tsAnnxPay) {
      // The annexes are read again on entering the tab, since work on the other tabs may have
      // changed their sums.
      RunClick([this] { ReopenAnnexes(); });
    } else if (page == tsCrAdd) {
      // The prices of an agreement's rows are those of its main contract.
      QVariant tpp = VarNull();
      // Only an agreement has CNTRCT_ID_PAR. For a main contract the lookup is skipped, tpp stays
      // null and the row's own TPP_ID is used below; the same happens when the lookup leaves it
      // null.
      if (!ListEmpty() && !VarIsClear(ListValue("CNTRCT_ID_PAR")))
        FDm->GetCntrctTppId(int(VarToIntDef(ListValue("CNTRCT_ID_PAR"), -1)), tpp);
      FDm->SetPayTppId(VarIsClear(tpp) ? ListValue("TPP_ID") : tpp);
    }
  });
  connect(splitter, &QSplitter::splitterMoved, this, [this] {
    // Shares panel 0 with the page text, so the heights stay until ShowPageInfo writes there
    // again.
    StatusBar->SetPanelText(0, QStringLiteral("%1/%2").arg(grBxCntrct->height()).arg(pgCtrl->height()));
  });

  StatusBar = new TStatusBar(this);
  // Code elsewhere addresses the panels by index: 0 holds the page text and 2 the record count.
  for (int w : {790, 100, 50}) StatusBar->AddPanel(w);
  lay->addWidget(StatusBar);
}

QWidget* TfrmCntrct::BuildItmPage() {
  tsItm = new QWidget(this);
  tsItm->setObjectName(QStringLiteral("tsItm"));
  auto* lay = new QVBoxLayout(tsItm);
  lay->addLayout(CntrctButtonRow(tsItm, {actItmIns, actItmEdt, actItmDel, actItmCr}));
  dbgEhItm = CntrctGrid(tsItm, "dbgEhItm");
  connect(dbgEhItm, &QAbstractItemView::doubleClicked, this, [this] {
    if (actItmEdt->isEnabled()) RunClick([this] { actItmEdtExecute(); });
  });
  lay->addWidget(dbgEhItm, 1);
  auto* set = new QHBoxLayout;
  set->addWidget(new QLabel(QStringLiteral("Мед перс выполнения:"), tsItm));
  // Filled from the current row by the handler of dSrcItm that BindGrids sets, as is lblItmSetDir
  // below.
  lblItmSet = new QLabel(tsItm);
  lblItmSet->setObjectName(QStringLiteral("lblItmSet"));
  set->addWidget(lblItmSet, 1);
  lay->addLayout(set);
  auto* dir = new QHBoxLayout;
  dir->addWidget(new QLabel(QStringLiteral("Мед перс назначения:"), tsItm));
  lblItmSetDir = new QLabel(tsItm);
  lblItmSetDir->setObjectName(QStringLiteral("lblItmSetDir"));
  dir->addWidget(lblItmSetDir, 1);
  lay->addLayout(dir);
  return tsItm;
}

QWidget* TfrmCntrct::BuildCrPage() {
  tsCr = new QWidget(this);
  tsCr->setObjectName(QStringLiteral("tsCr"));
  auto* lay = new QVBoxLayout(tsCr);
  lay->addLayout(CntrctButtonRow(tsCr, {actCrEdt}));
  dbgEhCr = CntrctGrid(tsCr, "dbgEhCr");
  connect(dbgEhCr, &QAbstractItemView::doubleClicked, this, [this] {
    if (actCrEdt->isEnabled()) RunClick([this] { actCrEdtExecute(); });
  });
  lay->addWidget(dbgEhCr, 1);
  auto* prs = new QHBoxLayout;
  prs->addWidget(new QLabel(QStringLiteral("Пациент:"), tsCr));
  // Shows the patient of the current service row; the handler of dSrcCr writes it and blanks it
  // when there are no rows.
  lblCrPrs = new QLabel(tsCr);
  lblCrPrs->setObjectName(QStringLiteral("lblCrPrs"));
  prs->addWidget(lblCrPrs, 1);
  lay->addLayout(prs);
  return tsCr;
}

QWidget* TfrmCntrct::BuildCrAddPage() {
  tsCrAdd = new QWidget(this);
  tsCrAdd->setObjectName(QStringLiteral("tsCrAdd"));
  auto* lay = new QVBoxLayout(tsCrAdd);
  lay->addLayout(CntrctButtonRow(tsCrAdd, {actCrAddIns, actCrAddEdt, actCrAddDel}));
  dbgEhCrAdd = CntrctGrid(tsCrAdd, "dbgEhCrAdd");
  connect(dbgEhCrAdd, &QAbstractItemView::doubleClicked, this, [this] {
    if (actCrAddEdt->isEnabled()) RunClick([this] { actCrAddEdtExecute(); });
  });
  lay->addWidget(dbgEhCrAdd, 1);
  return tsCrAdd;
}

QWidget* TfrmCntrct::BuildAnnxPayPage() {
  tsAnnxPay = new QWidget(this);
  tsAnnxPay->setObjectName(QStringLiteral("tsAnnxPay"));
  auto* lay = new QHBoxLayout(tsAnnxPay);
  // The annexes and their payments share one tab but are two sections, 4 and 5. Each needs its own
  // group box so that the focus handler can tell them apart.
  grBxAnnx = new QGroupBox(QStringLiteral("Приложение"), tsAnnxPay);
  grBxAnnx->setObjectName(QStringLiteral("grBxAnnx"));
  auto* a = new QVBoxLayout(grBxAnnx);
  a->addLayout(CntrctButtonRow(grBxAnnx, {actAnnxDt, actAnnxDel}));
  dbgEhAnnx = CntrctGrid(grBxAnnx, "dbgEhAnnx");
  a->addWidget(dbgEhAnnx, 1);
  lay->addWidget(grBxAnnx, 2);
  grBxPay = new QGroupBox(QStringLiteral("Оплата приложения"), tsAnnxPay);
  grBxPay->setObjectName(QStringLiteral("grBxPay"));
  auto* p = new QVBoxLayout(grBxPay);
  p->addLayout(CntrctButtonRow(grBxPay, {actPayIns, actPayEdt, actPayDel, actPayPrintFd}));
  dbgEhPay = CntrctGrid(grBxPay, "dbgEhPay");
  connect(dbgEhPay, &QAbstractItemView::doubleClicked, this, [this] {
    if (actPayEdt->isEnabled()) RunClick([this] { actPayEdtExecute(); });
  });
  p->addWidget(dbgEhPay, 1);
  lay->addWidget(grBxPay, 3);
  return tsAnnxPay;
}

// ---------------------------------------------------------------- setters

// The window takes the handed patient (id -1: none) into its own object;
// the callers run FormShow again for a shown window.
void TfrmCntrct::SetPerson(TPerson* person) {
  FPatient.Take(person);
  // From here on the window uses the person inside FPatient, not the one handed in. The module
  // gets the same pointer now, or in FormShow if it does not exist yet.
  FPerson = FPatient.Person();
  if (FDm) FDm->SetPerson(FPerson);
}

namespace {
// The module is created on first use: the opener sets the database access
// object after construction, before its setters.
// A window made without it takes its owner's, else the window registry's.
TDtMdCntrct* CntrctModuleOf(TfrmCntrct* w, TDtMdCntrct*& dm) {
  // dm is the window's FDm by reference, so the module made below is stored there and later calls
  // return it.
  if (dm) return dm;
  if (!w->DtMdObj)
    if (auto* owner = qobject_cast<TFormBase*>(w->parent())) w->DtMdObj = owner->DtMdObj;
  if (!w->DtMdObj && gFormFacade) w->DtMdObj = gFormFacade->DtMdObj;
  // Database access is looked for in the window, then its parent form, then the form registry.
  // With none of them the module cannot be made, and the caller gets this exception instead of a
  // null pointer.
  if (!w->DtMdObj) throw Exception(QStringLiteral("Нет соединения с базой данных для окна договоров"));
  dm = new TDtMdCntrct(w, w->DtMdObj);
  return dm;
}
}  // namespace

// This setter and those below pass their value to the module, creating it if needed. The grids are
// not touched here; a shown window needs FormShow or a reload to display the effect.
void TfrmCntrct::SetUslTpIdLst(const QString& idList) { CntrctModuleOf(this, FDm)->SetUslTpIdLst(idList); }
void TfrmCntrct::SetCntrctTp(int kind) { CntrctModuleOf(this, FDm)->SetCntrctTp(kind); }
// A negative id is passed as null, meaning no such customer; a real id together with kind 2 makes
// FillKindBox treat the window as that company's own.
void TfrmCntrct::SetInsCmpId(int id) { CntrctModuleOf(this, FDm)->SetInsCmpId(CntrctIdOrNull(id)); }
void TfrmCntrct::SetJobId(int id) { CntrctModuleOf(this, FDm)->SetJobId(CntrctIdOrNull(id)); }
void TfrmCntrct::SetLpuId(int id) { CntrctModuleOf(this, FDm)->SetLPUIdCust(CntrctIdOrNull(id)); }
void TfrmCntrct::SetJournalMode(bool on) { CntrctModuleOf(this, FDm)->SetJournalMode(on); }
void TfrmCntrct::LoadFilterFromPrivVar() { CntrctModuleOf(this, FDm)->LoadFilterFromPrivVar(); }
void TfrmCntrct::SetDetailShow(bool on) { CntrctModuleOf(this, FDm)->SetDetailShow(on); }

// The flag and both dates go in together; the dates also appear in the window title when the
// filter is on.
void TfrmCntrct::SetPeriodFltr(bool on, const QDate& dtBeg, const QDate& dtEnd) {
  TDtMdCntrct* dm = CntrctModuleOf(this, FDm);
  dm->SetPeriodFltr(on);
  dm->SetDtBeg(dtBeg);
  dm->SetDtEnd(dtEnd);
}

void TfrmCntrct::SetCntrctDurationFltr(bool on, int durationId) {
  TDtMdCntrct* dm = CntrctModuleOf(this, FDm);
  dm->SetCntrctDurationFltr(on);
  dm->SetCntrctDurationId(durationId);
}

void TfrmCntrct::SetDoctFltr(bool on, const QString& doctIds) {
  TDtMdCntrct* dm = CntrctModuleOf(this, FDm);
  dm->SetDoctFltr(on);
  dm->SetDoctIdLst(doctIds);
}

// Drops the employer, insurer and clinic. The patient is not touched, because it lives in FPatient
// and is changed through SetPerson.
void TfrmCntrct::ClearCustomer() {
  TDtMdCntrct* dm = CntrctModuleOf(this, FDm);
  dm->SetJobId(VarNull());
  dm->SetInsCmpId(VarNull());
  dm->SetLPUIdCust(VarNull());
}

// ---------------------------------------------------------------- show

void TfrmCntrct::FormShow() {
  TDtMdCntrct* dm = CntrctModuleOf(this, FDm);
  FShowing = true;
  // Resets both flags on every way out, including the early return when the page does not open and
  // an exception from the module. A flag left set would block the next show or the detail box.
  struct TShowEnd {
    TfrmCntrct* W;
    ~TShowEnd() {
      W->FShowing = false;
      W->FDetailMuted = false;
    }
  } showEnd{this};
  // A reopen request starts at page 1; otherwise the page shown last is kept and fitted to the new
  // page count below.
  if (FReopen == 1) FPageNmb = 1;
  FReopen = 0;
  // 1-2: the patient, the condition, the count and the pages.
  dm->SetPerson(FPerson);
  FOpenTimer.start();
  // Held until the detail box has its starting value, so a click during the load does not open
  // details halfway.
  FDetailMuted = true;
  {
    TWaitCursor wait;
    // The order matters: the count has to be taken with the new filter, and the page list is cut
    // from that count.
    dm->BuildCntrctFltr();
    dm->BuildPageList(dm->GetCntrctCount());
  }
  // A kept page beyond the new count becomes the last one.
  FPageNmb = std::clamp(FPageNmb, 1, std::max(1, dm->PageList().Count()));
  // 3: the page; nothing more when it does not open.
  if (!OpenPage(FPageNmb)) return;
  // 4: the count once more.
  dm->SetCntrctCount(dm->GetCntrctCount());
  StatusBar->SetPanelText(2, QStringLiteral("Зап: %1").arg(dm->CntrctCount()));
  ShowPageInfo();
  // 5: bindings.
  BindGrids();
  // 6: captions.
  const QString period = QStringLiteral("%1 - %2").arg(DateToStr(dm->DtBeg()), DateToStr(dm->DtEnd()));
  // FCustDescr is set when the window was opened for one customer; the group title then names it,
  // and the window is called a list instead of a journal.
  if (!FCustDescr.isEmpty()) {
    grBxCntrct->setTitle(QStringLiteral("Список договоров заказчика: %1").arg(FCustDescr));
    setWindowTitle(dm->PeriodFltr() ? QStringLiteral("Список договоров за период: %1").arg(period)
                                    : QStringLiteral("Список договоров"));
  } else {
    grBxCntrct->setTitle(QStringLiteral("Список договоров"));
    setWindowTitle(dm->PeriodFltr() ? QStringLiteral("Журнал договоров за период: %1").arg(period)
                                    : QStringLiteral("Журнал договоров"));
  }
  // 7-8: the kind box, the description column and the key of "Добавить".
  FillKindBox();
  // 9: the detail flag.
  if (!dm->JournalMode()) chBxDetail->setChecked(gPrivVar ? gPrivVar->IsPrmCntrctDetailShow : true);
  FDetailMuted = false;
  actDetail->setChecked(chBxDetail->isChecked());
  // The box is the source here: the action and the module are both set from it, and ShowDetail
  // then reads the module's flag.
  dm->SetDetailShow(chBxDetail->isChecked());
  // 10: the pages and the splitter.
  ShowDetail();
  // setChecked emits no clicked, so clearing the mark does not reload the page.
  chBxExpandAll->setChecked(false);
  actExpandAll->setChecked(false);
  // 11: the last row.
  if (!ListEmpty()) dm->mtEhCntrct->Last();
  // The data set was moved to its last row directly, so the grid has to be told to follow.
  dbgEhCntrct->SyncDataSet();
  // Must come after FillKindBox: EnterSection checks whether a new-contract action already holds
  // Ins before giving the key to actCntrctIns.
  EnterSection(0);
  UpdateActions();
  ActivateToolButton();
}

void TfrmCntrct::FillKindBox() {
  TDtMdCntrct* dm = FDm;
  QString infoTitle = QStringLiteral("Врач");
  // The window can be shown again for another customer, so the Ins key of an earlier kind is taken
  // away before a new one is given.
  for (QAction* a : {actNewJob, actNewIns, actNewPrs, actNewLpu}) a->setShortcut(QKeySequence());
  cmbBxCntrctTp->clear();
  if (dm->JournalMode()) {
    infoTitle = QStringLiteral("Заказчик");
    // The blank row carries 0 and the others carry their kind as item data, which
    // cmbBxCntrctTpChange passes to the module.
    cmbBxCntrctTp->addItem(QString(), 0);
    for (int k = 1; k <= 4; ++k) cmbBxCntrctTp->addItem(CntrctKindItem(k), k);
    // findData gives -1 for a kind without a row, and max turns that into 0, the blank row.
    cmbBxCntrctTp->setCurrentIndex(std::max(0, cmbBxCntrctTp->findData(dm->CntrctTp())));
  }
  const int kind = dm->CntrctTp();
  bool single = false;
  // A window belongs to a single customer when the kind is set and its customer is known. Kind 1
  // with a null employer fails this test and keeps the general behaviour.
  if (kind == 1 && !VarIsClear(dm->JobId())) {
    actNewJob->setShortcut(QKeySequence(Qt::Key_Insert));
    infoTitle = QStringLiteral("Примечание");
    single = true;
  } else if (kind == 2 && !VarIsClear(dm->InsCmpId())) {
    actNewIns->setShortcut(QKeySequence(Qt::Key_Insert));
    infoTitle = QStringLiteral("Примечание");
    single = true;
  } else if (kind == 3 && FPerson && FPerson->Id() != -1) {
    actNewPrs->setShortcut(QKeySequence(Qt::Key_Insert));
    infoTitle = QStringLiteral("Исполнитель");
    single = true;
  } else if (kind == 4 && !VarIsClear(dm->LPUIdCust())) {
    actNewLpu->setShortcut(QKeySequence(Qt::Key_Insert));
    infoTitle = QStringLiteral("Примечание");
    single = true;
  }
  // Replaces whatever the box holds, even the journal's rows: a single customer's window offers
  // its one kind, for example "2, Со страховой компанией".
  if (single) {
    cmbBxCntrctTp->clear();
    cmbBxCntrctTp->addItem(CntrctKindItem(kind), kind);
    cmbBxCntrctTp->setCurrentIndex(0);
  }
  // The key of a new-contract action wins over the list's own "Добавить".
  actCntrctIns->setShortcut(single ? QKeySequence() : QKeySequence(Qt::Key_Insert));
  // Needs the columns that BindGrids made, which is why FormShow binds the grids before calling
  // this method.
  dbgEhCntrct->Column(QStringLiteral("C_CNTRCT_INFO")).Title = infoTitle;
  dbgEhCntrct->ApplyColumns();
}

void TfrmCntrct::BindGrids() {
  TDtMdCntrct* dm = FDm;
  // The data sets are connected again at each show, while the columns and handlers below are set
  // up once.
  dSrcCntrct->SetDataSet(dm->mtEhCntrct);
  dSrcItm->SetDataSet(dm->IBqryCntrctItm);
  dSrcCr->SetDataSet(dm->IBqryCntrctCr);
  dSrcCrAdd->SetDataSet(dm->IBqryCntrctCrAdd);
  dSrcAnnx->SetDataSet(dm->IBqryCntrctAnnx);
  dSrcPay->SetDataSet(dm->IBqryCntrctPay);
  // Guards the list's setup, so showing the window again does not rebuild the columns or replace
  // the handlers.
  if (!FListBound) {
    FListBound = true;
    dbgEhCntrct->BindColumns(dSrcCntrct, {{"CNTRCT_NMB", "№"},
                                                 {"CNTRCT_NMB_REG", "№ регистр"},
                                                 {"CNTRCT_DT_BEG", "Дата начала"},
                                                 {"CNTRCT_DT_END", "Дата окончания"},
                                                 {"C_PRS_ID_PAR", "Код представит"},
                                                 {"C_CNTRCT_INFO", "Врач"},
                                                 {"CNTRCT_SM", "Сумма по договору"},
                                                 {"CNTRCT_SM_DB", "Сумма оплаты"},
                                                 {"C_CNTRCT_SM_CR", "Сумма услуг"},
                                                 {"C_CNTRCT_SM_SLD", "Сальдо кон"},
                                                 {"USER_DESCR", "Регистратор"},
                                                 {"CNTRCT_NOTE", "Примечание"}});
    dbgEhCntrct->Column(QStringLiteral("C_CNTRCT_INFO")).Width = 300;
    dbgEhCntrct->SortOnTitleClick = true;
    // Lazy agreements: a contract with agreements shows its expander before they are read.
    dbgEhCntrct->OnRowHasLazyChildren = [this](int row) {
      TClientDataSet* t = FDm->mtEhCntrct;
      // Reads the number of agreements straight from the given row, without moving the current
      // record; a null count reads as 0 and shows no expander.
      return VarToIntDef(t->RowValue(row, t->FieldByName(QStringLiteral("CNTRCT_CHLD_CNT"))->Index()), 0) > 0;
    };
    dbgEhCntrct->OnNodeExpanding = [this](int& row) {
      TClientDataSet* t = FDm->mtEhCntrct;
      // Grid rows count from 0 and record numbers from 1, so row 4 is record 5. The module loads
      // the children of the current record, hence the move first.
      t->SetRecNo(row + 1);
      FDm->LoadCntrctChildren();
      // row is passed by reference: loading may shift the record, so its position is handed back
      // to the grid.
      row = t->RecNo() - 1;
    };
    dbgEhCntrct->OnGetCellParams = [this](TDBGridEh*, int row, TField* field, TDBGridEh::TCellParams& p) {
      TClientDataSet* t = FDm->mtEhCntrct;
      // Takes values of the row being painted, which is usually not the current one, so
      // FieldByName()->Value() would give the wrong contract.
      const auto value = [t, row](const char* name) { return t->RowValue(row, t->FieldByName(QLatin1String(name))->Index()); };
      // The tests exclude one another. A disabled contract with a closing balance of -100 gets the
      // background but not the dark red text.
      if (VarToFloatDef(value("C_CNTRCT_SM_SLD"), 0) < 0) p.Background = ListCellBackground(-1);
      else if (VarToIntDef(value("CNTRCT_ENABLED"), 1) == 0) p.Text = QColor(128, 0, 0);
      else if (field && field->FieldName() == QLatin1String("C_PRS_ID_PAR") &&
               value("C_PRS_ID_PAR").toString() == QLatin1String("<Не задан>"))
        p.Text = Qt::red;
    };
    // Moving to another contract changes what is allowed, for example agreements cannot be added
    // to an agreement.
    dSrcCntrct->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  }
  // FindField allows for a missing field, so the format is just skipped when the list lacks it.
  for (const char* f : {"CNTRCT_SM", "CNTRCT_SM_DB", "C_CNTRCT_SM_CR", "C_CNTRCT_SM_SLD"})
    if (TField* fld = dm->mtEhCntrct->FindField(QLatin1String(f))) fld->SetDisplayFormat(QStringLiteral("#,##0.00"));
  // The sums' titles: payments green, services red, the closing balance navy.
  dbgEhCntrct->Column(QStringLiteral("CNTRCT_SM_DB")).TitleColor = QColor(0, 128, 0);
  dbgEhCntrct->Column(QStringLiteral("C_CNTRCT_SM_CR")).TitleColor = QColor(Qt::red);
  dbgEhCntrct->Column(QStringLiteral("C_CNTRCT_SM_SLD")).TitleColor = QColor(0, 0, 128);
  // The data source of the item grid doubles as the mark that the detail grids are bound. OpenPage
  // tests the same thing.
  if (!dbgEhItm->DataSource()) {
    dbgEhItm->SetDataSource(dSrcItm);
    dbgEhCr->SetDataSource(dSrcCr);
    dbgEhCrAdd->SetDataSource(dSrcCrAdd);
    dbgEhAnnx->SetDataSource(dSrcAnnx);
    dbgEhPay->SetDataSource(dSrcPay);
    // The query may still be closed when details are hidden, so the columns are queued and applied
    // by ApplyDetailColumns once it is open.
    DeferColumns(dbgEhItm, dm->IBqryCntrctItm, {{"CNTRCTANNX_NMB", "№ прил"},
                                                  {"CNTRCTANNX_DT", "Дата создания"},
                                                  {"USL_CD_JOIN", "Код услуги"},
                                                  {"USL_CD_INSCMP", "Код услуги СМО"},
                                                  {"USL_NAME_JOIN", "Наименование"},
                                                  {"CNTRCTITM_PRICE", "Цена"},
                                                  {"CNTRCTITM_QTTY", "Кол"},
                                                  {"PKND_CF", "Кф"},
                                                  {"C_CNTRCTITM_SM", "Сумма"},
                                                  {"MDPRSSET_DESCR", "Мед перс выполнения"},
                                                  {"MDPRSSET_DESCR_DIR", "Мед перс назначения"},
                                                  {"USL_QTTY_CR", "Кол вып"},
                                                  {"C_USL_QTTY_SLD", "Кол ост"}});
    dSrcItm->OnDataChange = [this](TDataSource*, TField*) {
      TDataSet* q = FDm->IBqryCntrctItm;
      // With no rows both labels are blanked, so the names of the previous contract do not remain.
      const bool row = DsHasRows(q);
      lblItmSet->setText(row ? Txt(q, "MDPRSSET_DESCR") : QString());
      lblItmSetDir->setText(row ? Txt(q, "MDPRSSET_DESCR_DIR") : QString());
      UpdateActions();
    };
    DeferColumns(dbgEhCr, dm->IBqryCntrctCr, {{"VIS_DT", "Дата услуги"},
                                                {"MDPRSSET_DESCR", "Мед перс исполнитель"},
                                                {"CNTRCTANNX_NMB", "№ прил"},
                                                {"USL_CD_JOIN", "Код услуги"},
                                                {"USL_NAME_JOIN", "Наименование услуги"},
                                                {"CNTRCTITM_PRICE", "Цена"},
                                                {"VISUSL_QTY", "Колич"},
                                                {"PKND_CF", "Коэфф"},
                                                {"VISUSL_SM_CR", "Сумма"}});
    dSrcCr->OnDataChange = [this](TDataSource*, TField*) {
      TDataSet* q = FDm->IBqryCntrctCr;
      lblCrPrs->setText(DsHasRows(q) ? Txt(q, "C_PRS_DESCR") : QString());
      UpdateActions();
    };
    DeferColumns(dbgEhCrAdd, dm->IBqryCntrctCrAdd, {{"CNTRCTCRADD_DT", "Дата услуги"},
                                                      {"USL_CD_JOIN", "Код услуги"},
                                                      {"USL_NAME_JOIN", "Наименование услуги"},
                                                      {"CNTRCTCRADD_PRICE", "Цена"},
                                                      {"CNTRCTCRADD_QTTY", "Колич"},
                                                      {"PKND_CF", "Коэфф"},
                                                      {"C_CNTRCTCRADD_SM", "Сумма факт"}});
    dSrcCrAdd->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
    DeferColumns(dbgEhAnnx, dm->IBqryCntrctAnnx, {{"CNTRCTANNX_NMB", "№ прил"},
                                                    {"CNTRCTANNX_DT", "Дата создания"},
                                                    {"C_CNTRCTANNX_SM", "Сумма по договору"},
                                                    {"C_CNTRCTANNX_SM_PAY", "Сумма оплаты"}});
    dSrcAnnx->OnDataChange = [this](TDataSource*, TField*) {
      TDataSet* a = FDm->IBqryCntrctAnnx;
      // Names the annex whose payments are listed, and falls back to the plain title when the
      // contract has none.
      grBxPay->setTitle(DsHasRows(a) ? QStringLiteral("Оплата приложения № %1").arg(Txt(a, "CNTRCTANNX_NMB"))
                                     : QStringLiteral("Оплата приложения"));
      UpdateActions();
    };
    DeferColumns(dbgEhPay, dm->IBqryCntrctPay, {{"CNTRCTPY_DT", "Дата"},
                                                  {"CNTRCTANNX_NMB", "№ прил"},
                                                  {"C_CNTRCTPY_SM_USL", "Сумма услуг"},
                                                  {"C_CNTRCTPY_SM_PAY", "Сумма оплаты"},
                                                  {"CRM_SESSION_ID", "№ смены"},
                                                  {"CNTRCTPY_CHECK_NMB", "№ чека"},
                                                  {"CNTRCTPY_RSLT_CD", "Код ошибки"},
                                                  {"PODR_NAME_JOIN", "Подразделение"},
                                                  {"USER_DESCR", "Кассир"}});
    dSrcPay->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  }
  // The texts that follow the detail rows show the rows open now: a detail
  // opened before its handler was set, and kept since, tells no change.
  for (TDataSource* s : {dSrcItm, dSrcCr, dSrcAnnx})
    if (s->OnDataChange) s->OnDataChange(s, nullptr);
  ApplyDetailColumns();
}

// A detail grid's columns need its dataset's fields: they are set once it is open.
void TfrmCntrct::DeferColumns(TDBGridEh* grid, TDataSet* ds, const std::vector<std::pair<QString, QString>>& columns) {
  // The lambda keeps its own copy of the columns, since the caller's list is temporary and the
  // work may run much later. It returns true once done, which removes it from the queue.
  FDetailCols.push_back([grid, ds, columns] {
    if (!ds->Active()) return false;
    grid->BindColumns(grid->DataSource(), columns);
    return true;
  });
}

void TfrmCntrct::ApplyDetailColumns() {
  TDtMdCntrct* dm = FDm;
  // Setups whose data set is open are run and erased; the rest wait for the next call. With items
  // open and payments closed, the item columns leave the queue and the payment columns stay.
  for (auto it = FDetailCols.begin(); it != FDetailCols.end();) it = (*it)() ? FDetailCols.erase(it) : it + 1;
  // Money formats of the detail lists.
  const std::pair<TDataSet*, const char*> formats[] = {
      {dm->IBqryCntrctItm, "CNTRCTITM_PRICE"}, {dm->IBqryCntrctItm, "C_CNTRCTITM_SM"},
      {dm->IBqryCntrctCr, "CNTRCTITM_PRICE"},  {dm->IBqryCntrctPay, "C_CNTRCTPY_SM_USL"},
      {dm->IBqryCntrctPay, "C_CNTRCTPY_SM_PAY"}};
  // Formats are put on again at each call, as reopening a query may rebuild its fields. Items use
  // "#,##0.##", main services "#,###.##" and payments "#.00".
  for (const auto& [ds, f] : formats)
    if (TField* fld = ds->FindField(QLatin1String(f)))
      fld->SetDisplayFormat(ds == dm->IBqryCntrctItm ? QStringLiteral("#,##0.##")
                            : ds == dm->IBqryCntrctCr ? QStringLiteral("#,###.##")
                                                      : QStringLiteral("#.00"));
  // Runs after the columns and formats are in place, so that the grids draw with the new settings.
  for (TDBGridEh* g : {dbgEhCntrct, dbgEhItm, dbgEhCr, dbgEhCrAdd, dbgEhAnnx, dbgEhPay}) {
    g->ApplyColumns();
    g->SyncDataSet();
  }
}

QColor TfrmCntrct::ListCellBackground(double closingBalance) {
  // Zero or more returns an invalid colour, which stands for no special background; -0.01 is
  // already enough for the green one.
  return closingBalance < 0 ? QColor(192, 220, 192) : QColor();
}

void TfrmCntrct::ShowDetail() {
  const bool on = FDm && FDm->DetailShow();
  pgCtrl->setVisible(on);
  if (on) {
    // The list keeps 281 pixels and the tabs take the rest, but at least 100: a height of 600
    // gives 281 and 319, a height of 300 gives 281 and 100.
    splitter->setSizes({281, std::max(100, splitter->height() - 281)});
  } else {
    splitter->setSizes({splitter->height(), 0});
  }
}

bool TfrmCntrct::OpenPage(int page) {
  QElapsedTimer t;
  t.start();
  TClientDataSet* opened = nullptr;
  {
    TWaitCursor wait;
    opened = FDm->OpenCntrctPage(page);
  }
  // On failure FPageNmb still names the page opened before, and the page text is left alone.
  if (!opened) return false;
  FOpenMs = t.elapsed();
  FPageNmb = page;
  // The first FormShow opens a page before BindGrids has run; the detail grids have no data source
  // yet, so their columns must wait.
  if (dbgEhItm->DataSource()) ApplyDetailColumns();
  dbgEhCntrct->SyncDataSet();
  ShowPageInfo();
  UpdateActions();
  return true;
}

void TfrmCntrct::ShowPageInfo() {
  // An empty list has no pages but is still shown as page 1 of 1.
  const int pages = FDm ? std::max(1, FDm->PageList().Count()) : 1;
  edPageNmb->setText(QString::number(FPageNmb));
  lblPageCnt->setText(QStringLiteral(" / %1 ").arg(pages));
  StatusBar->SetPanelText(0, QStringLiteral("стр. %1 из %2 (время открытия: %3)")
                                 .arg(FPageNmb)
                                 .arg(pages)
                                 .arg(TimeToStr(QTime(0, 0).addMSecs(int(FOpenMs)))));
}

bool TfrmCntrct::ReloadList(int page) {
  {
    TWaitCursor wait;
    // Unlike Refresh, this rebuilds the filter and the page list, so it is the one to use after
    // the kind or the parameters change.
    FDm->BuildCntrctFltr();
    FDm->BuildPageList(FDm->GetCntrctCount());
  }
  // On failure the count and the title stay as they were, and actPrmExecute uses the result to
  // decide on the title.
  if (!OpenPage(page)) return false;
  FDm->SetCntrctCount(FDm->GetCntrctCount());
  StatusBar->SetPanelText(2, QStringLiteral("Зап: %1").arg(FDm->CntrctCount()));
  ShowPageInfo();
  return true;
}

void TfrmCntrct::SetPeriodCaption() {
  setWindowTitle(QStringLiteral("Список договоров за период: %1 - %2").arg(DateToStr(FDm->DtBeg()), DateToStr(FDm->DtEnd())));
}

void TfrmCntrct::Refresh(bool recalc) {
  {
    TWaitCursor wait;
    QElapsedTimer t;
    t.start();
    // Works on the current page with the existing filter. When the module reports failure, the
    // grid and the status text are left untouched.
    if (!FDm->RefreshCntrctLst(FPageNmb, recalc)) return;
    FOpenMs = t.elapsed();
  }
  dbgEhCntrct->SyncDataSet();
  ShowPageInfo();
  UpdateActions();
}

// ---------------------------------------------------------------- actions of the window

void TfrmCntrct::ReloadCustDescr() {
  // The patient customer's header follows a correction in the register.
  if (FCustDescr.isEmpty() || !FPatient.Reload(this)) return;
  // The text is taken again from the reloaded patient and kept, so a later FormShow builds the
  // same title.
  FCustDescr = FPatient.DescrText();
  grBxCntrct->setTitle(QStringLiteral("Список договоров заказчика: %1").arg(FCustDescr));
}

void TfrmCntrct::actRefreshExecute() {
  if (!FDm) return;
  // Done before the list is read, so the header and the rows show the same state of the patient.
  ReloadCustDescr();
  Refresh(true);
  SetPeriodCaption();
}

void TfrmCntrct::actPrmExecute() {
  if (!FDm || !RunCntrctPrmDlg(DtMdObj)) return;
  SetCntrctFltrFromPrm(*this);
  // A page number from the old filter means nothing under the new one, so the list starts over at
  // page 1.
  FPageNmb = 1;
  if (ReloadList(1)) SetPeriodCaption();
}

void TfrmCntrct::actPagePrevExecute() {
  if (FDm && FPageNmb > 1) OpenPage(FPageNmb - 1);
}

void TfrmCntrct::actPageNextExecute() {
  // Tested against the page list as well as by UpdateActions, so a call past the last page does
  // nothing.
  if (FDm && FPageNmb < FDm->PageList().Count()) OpenPage(FPageNmb + 1);
}

void TfrmCntrct::edPageNmbEnter() {
  if (!FDm) return;
  bool ok = false;
  int page = edPageNmb->text().trimmed().toInt(&ok);
  if (!ok) {
    ShowErrorMsg(QStringLiteral("Значение № страницы должно быть числом!"));
    return;
  }
  // Fits the number to the pages there are: with 4 pages, 9 becomes 4 and -2 becomes 1. An empty
  // page list still gives 1.
  page = std::clamp(page, 1, std::max(1, FDm->PageList().Count()));
  edPageNmb->setText(QString::number(page));
  OpenPage(page);
}

void TfrmCntrct::cmbBxCntrctTpChange() {
  // Outside the journal the kind is fixed by the customer, so the box must not change it. The
  // index is -1 when the box is empty.
  if (!FDm || !FDm->JournalMode() || cmbBxCntrctTp->currentIndex() < 0) return;
  FDm->SetCntrctTp(cmbBxCntrctTp->currentData().toInt());
  FPageNmb = 1;
  // Choosing a kind also switches the period filter on, so the reload is limited to the module's
  // dates.
  FDm->SetPeriodFltr(true);
  ReloadList(1);
}

void TfrmCntrct::chBxDetailClick() {
  if (!FDm) return;
  // The order is needed: ShowDetail reads this flag, and ApplyDetailColumns can bind columns only
  // for queries that OpenCntrctDetail has opened.
  FDm->SetDetailShow(chBxDetail->isChecked());
  ShowDetail();
  FDm->OpenCntrctDetail();
  ApplyDetailColumns();
  actDetail->setChecked(chBxDetail->isChecked());
  UpdateActions();
}

void TfrmCntrct::chBxExpandAllClick() {
  if (!FDm) return;
  actExpandAll->setChecked(chBxExpandAll->isChecked());
  // The page is closed and read again in both directions: unticking gets a fresh page, ticking
  // expands the one just read.
  FDm->mtEhCntrct->Close();
  if (!OpenPage(FPageNmb)) return;
  if (chBxExpandAll->isChecked() && !ListEmpty()) FDm->ExpandAllCntrct();
  // Expanding moves through the records, so the list is put back on its first row before the grid
  // follows.
  if (!ListEmpty()) FDm->mtEhCntrct->First();
  dbgEhCntrct->SyncDataSet();
}

// ---------------------------------------------------------------- the list

bool TfrmCntrct::DsHasRows(TDataSet* ds) { return ds && ds->Active() && !ds->IsEmpty(); }

bool TfrmCntrct::ListEmpty() const { return !FDm || !DsHasRows(FDm->mtEhCntrct); }

QVariant TfrmCntrct::ListValue(const char* field) const {
  // An empty or closed list gives null, so callers need no test of their own and end up with the
  // default they pass to VarToIntDef.
  if (ListEmpty()) return VarNull();
  return FDm->mtEhCntrct->FieldByName(QLatin1String(field))->Value();
}

bool TfrmCntrct::RowHasPerson() const { return !ListEmpty() && !VarIsClear(ListValue("PRS_ID")); }

void TfrmCntrct::UpdateActions() {
  if (!FDm) return;
  const int kind = FDm->CntrctTp();
  const bool rows = !ListEmpty();
  const bool prsId = FPerson && FPerson->Id() != -1;
  // Kind -1 means no kind is fixed and lets any new-contract action through; with kind 3 only the
  // patient's action stays enabled.
  const auto kindIs = [kind](int k) { return kind == -1 || kind == k; };
  // The plain add command takes its kind from the module, so it has nothing to do when none is
  // set.
  actCntrctIns->setEnabled(kind != -1);
  actNewJob->setEnabled(kindIs(1));
  actNewIns->setEnabled(kindIs(2));
  actNewPrs->setEnabled(kindIs(3));
  actNewLpu->setEnabled(kindIs(4));
  // Agreements hang under a main contract: a row that has a parent itself cannot get one.
  actCntrctAddAgr->setEnabled(kindIs(3) && rows && VarIsClear(ListValue("CNTRCT_ID_PAR")));
  for (QAction* a : {actCntrctEdt, actCntrctCopy, actCntrctDel, actPrintDocs, actPrintBalance}) a->setEnabled(rows);
  btnPrint->setEnabled(rows);
  actPrintRotSld->setEnabled(RowHasPerson());
  actPagePrev->setEnabled(FPageNmb > 1);
  // Follows the page list, not the row count, so with one page the command stays off.
  actPageNext->setEnabled(FDm->PageList().Count() >= 2 && FPageNmb < FDm->PageList().Count());
  actSetPrsPar->setEnabled(prsId);
  const bool itm = DsHasRows(FDm->IBqryCntrctItm);
  // Services are recorded for a patient and chosen from the contract's items, so both must be
  // present. actItmCr has the same condition.
  actCntrctCr->setEnabled(RowHasPerson() && itm);
  actItmIns->setEnabled(rows);
  actItmEdt->setEnabled(itm);
  actItmDel->setEnabled(itm);
  actItmCr->setEnabled(RowHasPerson() && itm);
  actCrEdt->setEnabled(RowHasPerson() && DsHasRows(FDm->IBqryCntrctCr));
  actCrAddIns->setEnabled(rows);
  const bool crAdd = DsHasRows(FDm->IBqryCntrctCrAdd);
  actCrAddEdt->setEnabled(crAdd);
  actCrAddDel->setEnabled(crAdd);
  const bool annx = DsHasRows(FDm->IBqryCntrctAnnx);
  actAnnxDt->setEnabled(annx);
  actAnnxDel->setEnabled(annx);
  // A payment is made against an annex, so adding one needs an annex row but no earlier payment.
  actPayIns->setEnabled(annx);
  const bool pay = DsHasRows(FDm->IBqryCntrctPay);
  for (QAction* a : {actPayEdt, actPayDel, actPayPrintFd}) a->setEnabled(pay);
}

void TfrmCntrct::EnterSection(int section) {
  FSection = section;
  QAction* const keyed[] = {actCntrctIns, actCntrctEdt, actCntrctDel, actItmIns,   actItmEdt,   actItmDel,  actCrEdt,
                            actCrAddIns,  actCrAddEdt,  actCrAddDel,  actAnnxDel,  actPayIns,   actPayEdt,  actPayDel};
  // The keys are taken from all these actions first. Two enabled actions with the same key in one
  // window are ambiguous to Qt, and neither would run.
  for (QAction* a : keyed) a->setShortcut(QKeySequence());
  struct TKeys {
    QAction *Ins, *Edt, *Del;
  };
  // The rows stand in the order of the section numbers, and nullptr marks a command the section
  // lacks. Section 2 has just F9 for actCrEdt; section 5 gives Ins, F9 and Ctrl+Del to the payment
  // actions.
  const TKeys keys[] = {{actCntrctIns, actCntrctEdt, actCntrctDel}, {actItmIns, actItmEdt, actItmDel},
                        {nullptr, actCrEdt, nullptr},               {actCrAddIns, actCrAddEdt, actCrAddDel},
                        {nullptr, nullptr, actAnnxDel},             {actPayIns, actPayEdt, actPayDel}};
  const TKeys& k = keys[std::clamp(section, 0, 5)];
  // In the list a customer's own new-contract action keeps Ins.
  bool insTaken = false;
  if (section == 0)
    for (QAction* a : {actNewJob, actNewIns, actNewPrs, actNewLpu}) insTaken = insTaken || !a->shortcut().isEmpty();
  // In a patient's window actNewPrs already holds Ins, so in section 0 the key is not given to
  // actCntrctIns. In other sections insTaken stays false.
  if (k.Ins && !insTaken) k.Ins->setShortcut(QKeySequence(Qt::Key_Insert));
  if (k.Edt) k.Edt->setShortcut(QKeySequence(Qt::Key_F9));
  if (k.Del) k.Del->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  ShowSectionCount(section);
}

void TfrmCntrct::ShowSectionCount(int section) {
  if (!FDm) return;
  if (section == 0) {
    // The list shows the stored total for the filter, not the number of rows on the open page.
    StatusBar->SetPanelText(2, QStringLiteral("Зап: %1").arg(FDm->CntrctCount()));
    return;
  }
  // The index is the section number; place 0 is a filler, because section 0 has returned above.
  TDataSet* const sets[] = {nullptr, FDm->IBqryCntrctItm, FDm->IBqryCntrctCr, FDm->IBqryCntrctCrAdd,
                            FDm->IBqryCntrctAnnx, FDm->IBqryCntrctPay};
  TDataSet* ds = sets[std::clamp(section, 1, 5)];
  // A closed detail query, as when details are hidden, counts as 0.
  StatusBar->SetPanelText(2, QStringLiteral("Зап: %1").arg(ds->Active() ? ds->RecordCount() : 0));
}

int TfrmCntrct::RunCntrctEditor(int cntrctId, int mode, const QVariant& customerId, int customerKind,
                                const QVariant& parentId) {
  // The editor points the module's patient object at the contract's customer
  // and sets the module's kind, customers, main contract and doctor for its
  // record: it gets a patient object of its own (nobody at first), and the
  // window's patient and list state, which its list and new contracts go by,
  // come back afterwards.
  TPerson lent(DtMdObj);
  lent.SetId(-1);
  TPerson* own = FDm->Person();
  FDm->SetPerson(&lent);
  // Declared after lent and so destroyed before it: the module points at the window's patient
  // again before the borrowed one disappears, even if the editor throws.
  struct TGiveBack {
    TDtMdCntrct* Dm;
    TPerson* Own;
    // Filled by ListState before the editor starts, so it holds the list's settings and not those
    // the editor leaves behind.
    TDtMdCntrct::TListState State;
    ~TGiveBack() {
      Dm->SetPerson(Own);
      Dm->SetListState(State);
    }
  } giveBack{FDm, own, FDm->ListState()};
  return ExecCntrctEdt(DtMdObj, FDm, cntrctId, mode, customerId, customerKind, parentId);
}

void TfrmCntrct::NewCntrct(int kind) {
  if (!FDm) return;
  const int cur = FDm->CntrctTp();
  // A window fixed to one kind refuses the others, so a key or menu cannot create a contract the
  // list would not show.
  if (cur != -1 && cur != kind) return;
  QVariant customer = VarNull();
  // Each kind keeps its customer in a different place; a customer that is not set stays null and
  // is passed to the editor as such.
  if (kind == 1) customer = FDm->JobId();
  else if (kind == 2) customer = FDm->InsCmpId();
  else if (kind == 3) customer = FPerson ? QVariant(FPerson->Id()) : VarNull();
  else if (kind == 4) customer = FDm->LPUIdCust();
  // The modes used here are 0 for a new contract, 1 for editing and 2 for a copy.
  FDm->SetEdtMode(0);
  FDm->SetCntrctId(-1);
  // The result 1 means the contract was saved. Otherwise the list is not read again, and the
  // module's current id is cleared.
  if (RunCntrctEditor(-1, 0, customer, kind, VarNull()) == 1) Refresh(false);
  else FDm->SetCntrctId(-1);
}

void TfrmCntrct::actCntrctInsExecute() {
  if (!FDm || FDm->CntrctTp() == -1) return;
  FDm->SetEdtMode(0);
  const int kind = FDm->CntrctTp();
  if (kind >= 1 && kind <= 4) NewCntrct(kind);
}

void TfrmCntrct::LocateAndExpand(const QVariant& parent, const QVariant& id) {
  TClientDataSet* t = FDm->mtEhCntrct;
  if (!VarIsClear(parent) && t->Locate(QStringLiteral("CNTRCT_ID"), parent)) {
    // Agreements are read on demand, so the parent must be found and its children loaded before
    // the id of an agreement can be located.
    FDm->LoadCntrctChildren();
    t->SetNodeExpanded(true);
  }
  // For a null id the cursor stays on the parent found above.
  if (!VarIsClear(id)) t->Locate(QStringLiteral("CNTRCT_ID"), id);
  dbgEhCntrct->SyncDataSet();
}

void TfrmCntrct::actCntrctAddAgrExecute() {
  // The action's state already combines the conditions: a fitting kind, a current row and a main
  // contract.
  if (!actCntrctAddAgr->isEnabled()) return;
  // Read before the editor and the refresh, after which the current row may be another one.
  const QVariant parent = ListValue("CNTRCT_ID");
  FDm->SetEdtMode(0);
  FDm->SetCntrctId(-1);
  // Agreements are made for patients alone, so the kind is fixed at 3 and the selected contract
  // goes in as the parent.
  if (RunCntrctEditor(-1, 0, FPerson ? QVariant(FPerson->Id()) : VarNull(), 3, parent) != 1) {
    FDm->SetCntrctId(-1);
    return;
  }
  // -1 becomes null, so that LocateAndExpand stops at the parent and does not look for a row with
  // that id.
  const QVariant id = FDm->CntrctId() == -1 ? VarNull() : QVariant(FDm->CntrctId());
  Refresh(false);
  LocateAndExpand(parent, id);
}

void TfrmCntrct::actCntrctEdtExecute() {
  if (ListEmpty()) return;
  FDm->SetEdtMode(1);
  const int id = int(VarToIntDef(ListValue("CNTRCT_ID"), -1));
  // Gives the module the contract in hand before the editor opens it; when the editor is left
  // without saving, the id is cleared again.
  FDm->SetCntrctId(id);
  // The customer is passed as null because the contract exists already; its kind and parent come
  // from the row.
  if (RunCntrctEditor(id, 1, VarNull(), int(VarToIntDef(ListValue("CNTRCTTP_ID"), -1)), ListValue("CNTRCT_ID_PAR")) == 1)
    Refresh(false);
  else
    FDm->SetCntrctId(-1);
}

void TfrmCntrct::actCntrctCopyExecute() {
  if (ListEmpty()) return;
  const int id = int(VarToIntDef(ListValue("CNTRCT_ID"), -1));
  FDm->SetEdtMode(2);
  // Passes the id of the contract to copy from, with mode 2 telling the editor to make a new one.
  if (RunCntrctEditor(id, 2, VarNull(), int(VarToIntDef(ListValue("CNTRCTTP_ID"), -1)), ListValue("CNTRCT_ID_PAR")) == 1)
    Refresh(false);
  else
    FDm->SetCntrctId(-1);
}

void TfrmCntrct::actCntrctDelExecute() {
  if (ListEmpty()) return;
  // Everything the question and the later steps need is read now, since the row is gone after the
  // deletion.
  const int id = int(VarToIntDef(ListValue("CNTRCT_ID"), -1));
  const QString reg = VarToStr(ListValue("CNTRCT_NMB_REG"));
  const QVariant parent = ListValue("CNTRCT_ID_PAR");
  const QVariant dt = ListValue("CNTRCT_DT_BEG");
  // For number 15 with the register number 77 the question begins "Удалить запись с №: 15 (77)";
  // without a register number the brackets are left out.
  if (!AskOkCancel(QStringLiteral("Удалить запись с №: %1%2 от %3?")
                       .arg(VarToIntDef(ListValue("CNTRCT_NMB"), 0))
                       .arg(reg.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reg))
                       .arg(VarIsClear(dt) ? QString() : DateToStr(dt.toDate()))))
    return;
  // The check comes before the deletion, and a false from either call ends the command with the
  // list unchanged.
  if (!FDm->CheckCntrctPrsUslItm(id)) return;
  if (!FDm->DelCntrct(gGlbVar ? gGlbVar->LpuId : -1, id)) return;
  FDm->SetCntrctId(-1);
  Refresh(false);
  // After deleting an agreement the list goes back to its main contract and opens it, so the
  // remaining agreements are visible.
  if (!VarIsClear(parent)) LocateAndExpand(parent, parent);
}

void TfrmCntrct::actPrintDocsExecute() {
  if (ListEmpty()) return;
  FDm->PrintCntrctDocs(int(VarToIntDef(ListValue("CNTRCT_ID"), -1)));
}

void TfrmCntrct::actPrintBalanceExecute() {
  if (ListEmpty()) return;
  FDm->PrintCntrctBalance(int(VarToIntDef(ListValue("CNTRCT_ID"), -1)), true);
}

void TfrmCntrct::actPrintRotSldExecute() {
  if (!RowHasPerson()) return;
  if (ReportBuildRefused()) return;
  // The report takes the contract from the shared parameters, so the id must be set before it is
  // started.
  gReportPrm.CntrctId.Set(ListValue("CNTRCT_ID"));
  BrindleRunReport(DtMdObj ? DtMdObj->Database() : nullptr, cCntrctRotSldReport, 0, QString());
}

void TfrmCntrct::actSetPrsParExecute() {
  if (!FDm || !FPerson || FPerson->Id() == -1) return;
  TClientDataSet* t = FDm->mtEhCntrct;
  // An empty list gives an empty selection, and both cases lead to the hint below.
  const std::vector<int> rows = ListEmpty() ? std::vector<int>() : dbgEhCntrct->SelectedRows();
  if (rows.empty()) {
    ShowInfoMsg(QStringLiteral("Не выбраны записи для подстановки! Для выбора нажмите мышкой на колонку индикатора "
                               "записи. Для множественного выбора удерживайте клавишу [Ctrl]."));
    return;
  }
  int prsIdPar = -1;
  // A closed choice or the id -1 means nobody was picked, and nothing is written.
  if (!SelectPrsRepres(DtMdObj, FPerson->Id(), prsIdPar) || prsIdPar == -1) return;
  const int idIdx = t->FieldByName(QStringLiteral("CNTRCT_ID"))->Index();
  const int prsIdx = t->FieldByName(QStringLiteral("PRS_ID"))->Index();
  QStringList ids;
  // Rows of other patients are left out. A null PRS_ID reads as -2, so it is not taken for a
  // match, and RowValue reads the rows without moving the cursor.
  for (int r : rows)
    if (VarToIntDef(t->RowValue(r, prsIdx), -2) == FPerson->Id()) ids << QString::number(VarToIntDef(t->RowValue(r, idIdx), -1));
  if (ids.isEmpty()) return;
  // The list is read again only if the module reports that the representative was written.
  if (FDm->SetCntrctPrsIdPar(prsIdPar, ids)) actRefreshExecute();
}

void TfrmCntrct::actCntrctCrExecute() {
  if (!actCntrctCr->isEnabled()) return;
  const int id = int(VarToIntDef(ListValue("CNTRCT_ID"), -1));
  if (ExecCntrctCr(this, FDm, id, int(VarToIntDef(ListValue("PRS_ID"), -1)), FDm->IBqryCntrctItm)) {
    // Points the module at this contract again, so the refresh works with the contract whose
    // services were just added.
    FDm->SetCntrctId(id);
    Refresh(true);
  }
}

void TfrmCntrct::actFindExecute() {
  QWidget* focus = QApplication::focusWidget();
  // Kept before the focus moves to the status bar, so that it can be given back after each search
  // step.
  FFindControl = focus;
  FFindField = nullptr;
  FFindSource = nullptr;
  if (auto* grid = qobject_cast<TDBGridEh*>(focus)) {
    FFindField = grid->SelectedField();
    FFindSource = grid->DataSource();
    StatusBar->setFocus();
  }
  // Searching works on a column of a grid; with the focus elsewhere there is no field, and no
  // dialog opens.
  if (!FFindField || !FFindSource) return;
  // The dialog is made once and its handler reads the members, so a later search in another grid
  // uses the new field and source.
  if (!FFindDlg) {
    FFindDlg = new TFindDialog(this);
    connect(FFindDlg, &TFindDialog::FindNext, this, [this] {
      if (FFindField && FFindSource) FindTextInField(FFindDlg, FFindField, FFindSource);
      if (auto* grid = qobject_cast<TDBGridEh*>(FFindControl.data())) grid->SyncDataSet();
      if (FFindControl) FFindControl->setFocus();
    });
  }
  if (const QScreen* screen = this->screen())
    FFindDlg->move(screen->geometry().center() - QPoint(FFindDlg->width() / 2, FFindDlg->height() / 2));
  FFindDlg->show();
}

// ---------------------------------------------------------------- detail actions

void TfrmCntrct::ReopenItems(const QVariant& annxId, const QVariant& uslId) {
  TIBQuery* q = FDm->IBqryCntrctItm;
  q->Close();
  q->Open();
  // An item is identified by its annex and service together. Without an annex id the cursor stays
  // where the opened query puts it.
  if (!VarIsClear(annxId)) q->Locate(QStringLiteral("CNTRCTANNX_ID;USL_ID"), QVariantList{annxId, uslId});
  dbgEhItm->SyncDataSet();
  UpdateActions();
}

void TfrmCntrct::ReopenAnnexes() {
  TIBQuery* a = FDm->IBqryCntrctAnnx;
  // With details hidden or no contract there is nothing to show, so the query is not run.
  if (!FDm->DetailShow() || ListEmpty()) return;
  // Taken before Close, because the current row is lost with it; the search below brings the user
  // back to the same annex.
  const QVariant kept = DsHasRows(a) ? Val(a, "CNTRCTANNX_ID") : VarNull();
  a->Close();
  a->Open();
  if (!VarIsClear(kept)) a->Locate(QStringLiteral("CNTRCTANNX_ID"), kept);
  dbgEhAnnx->SyncDataSet();
  // The payments belong to the current annex, so their grid has to follow the reopened query too.
  dbgEhPay->SyncDataSet();
  UpdateActions();
}

void TfrmCntrct::ReopenPayments(const QVariant& payId) {
  TIBQuery* p = FDm->IBqryCntrctPay;
  p->Close();
  p->Open();
  // A null id, as after a deletion or a cancelled editor, skips the search.
  if (!VarIsClear(payId)) p->Locate(QStringLiteral("CNTRCTPY_ID"), payId);
  dbgEhPay->SyncDataSet();
  UpdateActions();
}

void TfrmCntrct::OpenItmEditor(quint8 mode) {
  TIBQuery* itm = FDm->IBqryCntrctItm;
  FDm->SetCntrctId(int(VarToIntDef(ListValue("CNTRCT_ID"), -1)));
  // Comes after SetCntrctId and before the editor opens; the list's data set is what the module
  // loads from.
  FDm->CntrctMap()->LoadQttyReq(FDm->mtEhCntrct);
  FDm->SetPayTppId(ListValue("TPP_ID"));
  FDm->SetEdtMode(mode);
  // A new item has no key yet, so null is passed; in the other modes the current row gives the
  // annex and the service.
  const QVariant annx = mode == 0 ? VarNull() : Val(itm, "CNTRCTANNX_ID");
  const QVariant usl = mode == 0 ? VarNull() : Val(itm, "USL_ID");
  if (mode == 1) FDm->SetCntrctDtBegEdt(ListValue("CNTRCT_DT_BEG"));
  // When the module cannot open the editor's query, no dialog is shown.
  if (!FDm->OpenCntrctItmEdt(annx, usl)) return;
  TIBQuery* ed = FDm->IBqryCntrctItmEdt;
  if (mode == 0) ed->Insert();
  else if (!ed->IsEmpty()) ed->Edit();
  std::unique_ptr<TfrmCntrctItmEdt> dlg(TFormBase::CreateObj<TfrmCntrctItmEdt>(this, DtMdObj));
  dlg->SetDtMdCntrct(FDm);
  dlg->SetEdtMode(mode);
  const bool ok = dlg->exec() == QDialog::Accepted;
  // The saved key is read from the editor's query while it is still open. After Cancel the old key
  // is used, or null for a new item.
  const QVariant savedAnnx = ok && DsHasRows(ed) ? Val(ed, "CNTRCTANNX_ID") : annx;
  const QVariant savedUsl = ok && DsHasRows(ed) ? Val(ed, "USL_ID") : usl;
  // Whatever was not posted is cancelled before closing, so that no half-made row is written.
  if (ed->State() != dsBrowse) ed->Cancel();
  ed->Close();
  // The start date was lent for this edit and is cleared on both outcomes.
  FDm->SetCntrctDtBegEdt(VarNull());
  if (!ok) return;
  // The list goes first, because refreshing it affects the detail rows; the item is located
  // afterwards, or its position would be lost.
  RefreshOnCurrent();
  ReopenItems(savedAnnx, savedUsl);
}

// The list again on the contract in hand, so its sums show what was written.
void TfrmCntrct::RefreshOnCurrent() {
  // The id is set from the current row before Refresh, since an editor may have left another value
  // in the module.
  FDm->SetCntrctId(int(VarToIntDef(ListValue("CNTRCT_ID"), -1)));
  Refresh(false);
}

void TfrmCntrct::actItmInsExecute() {
  if (!ListEmpty()) OpenItmEditor(0);
}

void TfrmCntrct::actItmEdtExecute() {
  if (DsHasRows(FDm->IBqryCntrctItm)) OpenItmEditor(1);
}

void TfrmCntrct::actItmDelExecute() {
  TIBQuery* itm = FDm->IBqryCntrctItm;
  if (!DsHasRows(itm)) return;
  if (!AskOkCancel(QStringLiteral("Удалить запись с № прил: %1, Код услуги: %2?")
                       .arg(VarToIntDef(Val(itm, "CNTRCTANNX_NMB"), 0))
                       .arg(Txt(itm, "USL_CD_JOIN"))))
    return;
  // An item's key is the pair of annex and service; a false from the module ends the command
  // without a refresh.
  if (!FDm->DelCntrctItm(int(VarToIntDef(Val(itm, "CNTRCTANNX_ID"), -1)), int(VarToIntDef(Val(itm, "USL_ID"), -1))))
    return;
  RefreshOnCurrent();
  ReopenItems(VarNull(), VarNull());
}

void TfrmCntrct::actItmCrExecute() {
  if (!actItmCr->isEnabled()) return;
  TCntrctCrCntrct c;
  // The patient, department and start date are copied from the current contract, so the editor
  // does not depend on the list's row.
  c.PrsId = int(VarToIntDef(ListValue("PRS_ID"), -1));
  c.PodrId = ListValue("PODR_ID");
  c.DtBeg = ListValue("CNTRCT_DT_BEG").toDate();
  // The editors opened from here register in the same window list and bar as this window.
  FEditors.WindowList = WindowList;
  FEditors.WindowBar = WindowBar;
  ExecCntrctItmCr(this, FDm, c, FDm->IBqryCntrctItm, FEditors);
}

void TfrmCntrct::actCrEdtExecute() {
  TIBQuery* cr = FDm->IBqryCntrctCr;
  if (!RowHasPerson() || !DsHasRows(cr)) return;
  const int prsId = int(VarToIntDef(ListValue("PRS_ID"), -1));
  // The service group decides which editor opens: 1 and 2 use the course editor, 3 the visit
  // editor. Another value or null, read as -1, opens nothing.
  const int grp = int(VarToIntDef(Val(cr, "USLGRP_CD"), -1));
  FEditors.WindowList = WindowList;
  FEditors.WindowBar = WindowBar;
  if (grp == 1 || grp == 2) {
    TPrmPrsCsEdt& p = FEditors.CsPrm;
    p.Clear();
    p.PrsId = prsId;
    // For these groups VISMD_CD is the id of the course; in group 3 the same field is the id of
    // the visit.
    p.PrsCsId = int(VarToIntDef(Val(cr, "VISMD_CD"), -1));
    p.Mode = 1;
    p.UslGrpId = std::int16_t(grp);
    // The module and form pointers live in FEditors, so the message handlers can find and release
    // them later.
    ShowPersCursEdt(this, DtMdObj, p, FEditors.CsDm, FEditors.CsForm, WindowList, WindowBar, p.Mode);
  } else if (grp == 3) {
    if (gPrivVar) gPrivVar->IsUslPolicy = false;
    TPrmPrsVisEdt& p = FEditors.VisPrm;
    p.Clear();
    p.PrsId = prsId;
    p.OnDate = gPrivVar ? gPrivVar->DtWork : QDate::currentDate();
    p.VisMdId = int(VarToIntDef(Val(cr, "VISMD_CD"), -1));
    p.UslId = Val(cr, "USL_ID");
    p.FocusKind = 1;
    p.VisMode = 4;
    p.UslMode = 4;
    p.DSMode = 4;
    p.SrcKind = 0;
    p.UslInsEnabled = p.TppEnabled = false;
    // Kept together with VisPrm, so that a cWmRefresh message can find the edited service in the
    // list again.
    FEditors.VisForm = ShowPersVisEdt(this, p);
  }
}

void TfrmCntrct::OpenCrAddEditor(bool insert) {
  TIBQuery* list = FDm->IBqryCntrctCrAdd;
  const int id = int(VarToIntDef(ListValue("CNTRCT_ID"), -1));
  // The key of a row is its date and service within the contract; a new row has neither, so both
  // are null.
  const QVariant dt = insert ? VarNull() : Val(list, "CNTRCTCRADD_DT");
  const QVariant usl = insert ? VarNull() : Val(list, "USL_ID");
  // The editor's row, coefficient, doctor, checks and price list are those
  // of the list's current contract.
  FDm->SetCntrctId(id);
  FDm->SetPayTppId(ListValue("TPP_ID"));
  if (!FDm->OpenCntrctCrAddEdt(id, dt, usl)) return;
  TIBQuery* ed = FDm->IBqryCntrctCrAddEdt;
  if (insert) ed->Insert();
  else if (!ed->IsEmpty()) ed->Edit();
  std::unique_ptr<TfrmCntrctCrAddEdt> dlg(TFormBase::CreateObj<TfrmCntrctCrAddEdt>(this, DtMdObj));
  dlg->SetDtMdCntrct(FDm);
  const bool ok = dlg->exec() == QDialog::Accepted;
  // Date and service can be changed in the editor, so after OK the new values are used to find the
  // row.
  const QVariant savedDt = ok && DsHasRows(ed) ? Val(ed, "CNTRCTCRADD_DT") : dt;
  const QVariant savedUsl = ok && DsHasRows(ed) ? Val(ed, "USL_ID") : usl;
  if (ed->State() != dsBrowse) ed->Cancel();
  ed->Close();
  if (!ok) return;
  // Set again after the dialog, which works on the same module, so the refresh stays on this
  // contract.
  FDm->SetCntrctId(id);
  Refresh(true);
  if (!VarIsClear(savedDt))
    FDm->IBqryCntrctCrAdd->Locate(QStringLiteral("CNTRCTCRADD_DT;USL_ID"), QVariantList{savedDt, savedUsl});
  dbgEhCrAdd->SyncDataSet();
}

void TfrmCntrct::actCrAddInsExecute() {
  if (!ListEmpty()) OpenCrAddEditor(true);
}

void TfrmCntrct::actCrAddEdtExecute() {
  if (DsHasRows(FDm->IBqryCntrctCrAdd)) OpenCrAddEditor(false);
}

void TfrmCntrct::actCrAddDelExecute() {
  TIBQuery* q = FDm->IBqryCntrctCrAdd;
  if (!DsHasRows(q)) return;
  // Read before the question and the deletion, as it is part of the key passed to the module.
  const QDate dt = Fld(q, "CNTRCTCRADD_DT")->AsDate();
  if (!AskOkCancel(QStringLiteral("Удалить запись с Дата: %1, Код услуги: %2 ?").arg(DateToStr(dt), Txt(q, "USL_CD_JOIN"))))
    return;
  const int id = int(VarToIntDef(ListValue("CNTRCT_ID"), -1));
  if (!FDm->DelCntrctCrAdd(id, int(VarToIntDef(Val(q, "USL_ID"), -1)), dt)) return;
  FDm->SetCntrctId(id);
  Refresh(true);
}

void TfrmCntrct::actAnnxDtExecute() {
  // The annexes are read again only when the module reports that the date was changed.
  if (DsHasRows(FDm->IBqryCntrctAnnx) && FDm->ChangeCntrctAnnxDt()) ReopenAnnexes();
}

void TfrmCntrct::actAnnxDelExecute() {
  TIBQuery* a = FDm->IBqryCntrctAnnx;
  if (!DsHasRows(a)) return;
  if (!AskOkCancel(QStringLiteral("Удалить запись с № прил: %1?").arg(VarToIntDef(Val(a, "CNTRCTANNX_NMB"), 0)))) return;
  if (!FDm->DelCntrctAnnx(int(VarToIntDef(Val(a, "CNTRCTANNX_ID"), -1)))) return;
  // The contract list is refreshed first and the annexes are opened again after it, so both show
  // the state after the deletion.
  RefreshOnCurrent();
  a->Close();
  a->Open();
  dbgEhAnnx->SyncDataSet();
  UpdateActions();
}

void TfrmCntrct::OpenPayEditor(quint8 mode) {
  TIBQuery* a = FDm->IBqryCntrctAnnx;
  TIBQuery* pays = FDm->IBqryCntrctPay;
  // Mode 0 adds a payment and has no id yet; for an existing one the id comes from the current
  // row.
  const int payId = mode == 0 ? -1 : int(VarToIntDef(Val(pays, "CNTRCTPY_ID"), -1));
  FDm->SetEdtMode(mode);
  if (!FDm->OpenCntrctPayEdt(payId)) return;
  // Must precede the next line: it brings the annexes up to date while keeping the current one,
  // whose id the new payment is given.
  if (mode == 0) ReopenAnnexes();
  FDm->SetPayAnnxId(int(VarToIntDef(Val(a, "CNTRCTANNX_ID"), -1)));
  // The payment borrows the patient object with the contract's patient; the
  // window's own patient comes back afterwards.
  const int prsIdKept = FDm->Person() ? FDm->Person()->Id() : -1;
  // Just the id inside the shared object changes, so the window and the module keep pointing at
  // the same person.
  if (FDm->Person()) FDm->Person()->SetId(int(VarToIntDef(ListValue("PRS_ID"), -1)));
  FDm->SetPayPrsIdPar(ListValue("PRS_ID_PAR"));
  TIBQuery* ed = FDm->IBqryCntrctPayEdt;
  if (mode == 0) ed->Insert();
  std::unique_ptr<TfrmCntrctPayEdt> dlg(TFormBase::CreateObj<TfrmCntrctPayEdt>(this, DtMdObj));
  dlg->SetDtMdCntrct(FDm);
  dlg->SetEdtMode(mode);
  const bool ok = dlg->exec() == QDialog::Accepted;
  // Read while the editor's query is still open. If the saved row cannot be read, the id the
  // editor was opened with is used, and -1 turns into null.
  const QVariant saved = ok && DsHasRows(ed) ? Val(ed, "CNTRCTPY_ID") : (payId == -1 ? VarNull() : QVariant(payId));
  // The payment and its two item queries are closed together, each cancelling unsaved changes
  // first.
  for (TIBQuery* q : {ed, FDm->IBqryCntrctPayItmEdt, FDm->IBqryCntrctPaySmItmEdt}) {
    if (q->State() != dsBrowse) q->Cancel();
    q->Close();
  }
  // The window's own patient is put back before the payments are read again.
  if (FDm->Person()) FDm->Person()->SetId(prsIdKept);
  ReopenPayments(ok ? saved : VarNull());
}

void TfrmCntrct::actPayInsExecute() {
  if (DsHasRows(FDm->IBqryCntrctAnnx)) OpenPayEditor(0);
}

void TfrmCntrct::actPayEdtExecute() {
  // Existing payments are opened in mode 4, not in mode 1 as items and contracts are.
  if (DsHasRows(FDm->IBqryCntrctPay)) OpenPayEditor(4);
}

void TfrmCntrct::actPayDelExecute() {
  TIBQuery* p = FDm->IBqryCntrctPay;
  if (!DsHasRows(p)) return;
  if (!AskOkCancel(QStringLiteral("Удалить запись с Дата: %1, № прил: %2, на сумму: %3 ?")
                       .arg(Fld(p, "CNTRCTPY_DT")->IsNull() ? QString() : DateToStr(Fld(p, "CNTRCTPY_DT")->AsDate()))
                       .arg(VarToIntDef(Val(p, "CNTRCTANNX_NMB"), 0))
                       .arg(QString::number(Fld(p, "C_CNTRCTPY_SM_USL")->AsFloat(), 'f', 2))))
    return;
  // Only the code 0 blocks deletion, as it means the receipt was printed. A null code and an error
  // code such as 5 let it go on.
  if (!Fld(p, "CNTRCTPY_RSLT_CD")->IsNull() && Fld(p, "CNTRCTPY_RSLT_CD")->AsInteger() == 0) {
    ShowErrorMsg(QStringLiteral("Для платежного документа чек уже пробит. Удаление запрещено."));
    return;
  }
  if (!FDm->DelCntrctPay(int(VarToIntDef(Val(p, "CNTRCTPY_ID"), -1)))) return;
  ReopenPayments(VarNull());
  // The annexes show a sum of payments, so they are read again after a payment is gone.
  ReopenAnnexes();
}

void TfrmCntrct::actPayPrintFdExecute() {
  if (!DsHasRows(FDm->IBqryCntrctPay)) return;
  QString text;
  if (!InputQuery(QStringLiteral("Печать чека по номеру ФД"), QStringLiteral("Номер ФД:"), text)) return;
  bool ok = false;
  // The whole text must be a number: " 12 " is accepted as 12, while "12a" and an empty text get
  // the message.
  const int nmb = text.trimmed().toInt(&ok);
  if (!ok) {
    ShowErrorMsg(QStringLiteral("Введенное значение не является целым числом!"));
    return;
  }
  // The number is passed through the shared parameters, so it has to be there before the operation
  // starts.
  gCRMPrm.FiscDocNmb = nmb;
  TCashCheck check;
  FennickRunOp(DtMdObj ? DtMdObj->Database() : nullptr, 3, &check, 0);
}

// ---------------------------------------------------------------- messages and closing

bool TfrmCntrct::event(QEvent* e) {
  if (e->type() == cWmRefresh) {
    if (FDm) {
      // An editor working beside this window asks for this after a change; the list is read again
      // before the service row is looked up.
      Refresh(true);
      TIBQuery* cr = FDm->IBqryCntrctCr;
      if (DsHasRows(cr) || (cr && cr->Active())) {
        // The open editor tells which row to return to: a visit is found by visit and service id,
        // a course by its id and the joined service code.
        if (FEditors.VisForm)
          cr->Locate(QStringLiteral("VISMD_CD;USL_ID"), QVariantList{FEditors.VisPrm.VisMdId, FEditors.VisPrm.UslId});
        if (FEditors.CsForm)
          cr->Locate(QStringLiteral("VISMD_CD;USL_CD_JOIN"), QVariantList{FEditors.CsPrm.PrsCsId, FEditors.CsPrm.UslCdJoin});
        dbgEhCr->SyncDataSet();
      }
    }
    return true;
  }
  if (e->type() == cWmFormFree) {
    const long long code = static_cast<TWinMsgEvent*>(e)->LParam;
    // Code 0 clears the visit parameters and frees the course module; the pointer is set to null
    // so that the destructor does not delete it twice.
    if (code == 0) {
      FEditors.VisPrm.Clear();
      delete FEditors.CsDm;
      FEditors.CsDm = nullptr;
    }
    return true;
  }
  if (e->type() == QEvent::WindowActivate) {
    ActivateToolButton();
    // The patient's record may have been corrected in another window, so the header is checked
    // each time this one becomes active.
    ReloadCustDescr();
  }
  return TFormBase::event(e);
}

void TfrmCntrct::closeEvent(QCloseEvent* event) {
  // If a window owned by this one refuses to close, this one stays open as well, and nothing has
  // been saved or closed yet.
  if (!CloseOwnedForms(this)) return event->ignore();
  if (FFindDlg) FFindDlg->close();
  // Remembered for the next window: FormShow sets the box from this value outside the journal
  // mode.
  if (gPrivVar) gPrivVar->IsPrmCntrctDetailShow = chBxDetail->isChecked();
  if (FDm) {
    // The filter and the kind are saved while the module still exists, since it may go away with
    // the window.
    FDm->SaveFilterToPrivVar();
    FDm->mtEhCntrct->Close();
    if (FDm->JournalMode() && gPrivVar) gPrivVar->CntrctTpId = FDm->CntrctTp();
  }
  cmbBxCntrctTp->clear();
  TFormBase::closeEvent(event);
  // Last, after the base class has handled the event. Deletion on close is deferred by Qt, so the
  // members are still valid here.
  NotifyMainFormFree(TCloseAction::caFree, cCntrctFormCode);
}
