/*
 * Manages one patient's treatment cases: a case list on top, and below it one page of single-visit
 * services and one of services bound to a case. SetPerson hands in the patient; the first show and
 * later activations call actRefreshExecute, which reopens the queries, binds or syncs the grids
 * and ends in RowChanged. Row and selection changes flow to UpdateActions, which decides what can
 * be triggered; actions made by NewAction recheck it, and their handlers rely on that for a
 * current case. The case editor runs on its own TDtMdPersSluchEdt. Prints pass parameters through
 * the shared gReportPrm.
 */
#include "PersSluch.h"

#include "PersForms.h"
#include "FieldAccess.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "AppScale.h"
#include "BrindleProc.h"
#include "DBGridEh.h"
#include "DMObj.h"
#include "DMPersSluch.h"
#include "DMPersSluchEdt.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "Exceptions.h"
#include "FormRegistry.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "PersSluchAnsw.h"
#include "PersSluchAnswRslt.h"
#include "PersSluchEdt.h"
#include "PersSluchMdExm.h"
#include "PersSluchPrmClose.h"
#include "PlugInLaunch.h"
#include "RepPrm.h"
#include "StrList.h"
#include "UnFormFacade.h"
#include "UnGlbVar.h"
#include "UnPersSluch.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdint>
#include <utility>
#include <vector>

namespace {
constexpr int cHelpPersSluch = 380;
// Passed to NotifyMainFormFree once the window's closing is accepted.
constexpr int cFormCode = 11;
const QColor cSkyBlue(0xA6, 0xCA, 0xF0);
const QColor cMoneyGreen(0xC0, 0xDC, 0xC0);

// Without gPrivVar the work date is today; likewise LpuId below gives -1 without gGlbVar.
QDate WorkDate() { return gPrivVar ? gPrivVar->DtWork : Today(); }
int LpuId() { return gGlbVar ? gGlbVar->LpuId : -1; }
bool HasRows(TDataSet* ds) { return ds && ds->Active() && !ds->IsEmpty(); }

// The prints of the case: caption, report, hint.
struct TPrintItem {
  const char* Caption;
  // The number handed to Print, which has extra steps for 40, 77 and 81.
  int Report;
  // Null leaves the action without a tooltip set here.
  const char* Hint;
};
// The order is tied to the prints array in UpdateActions, which pairs by position and not by
// report number. Index 5, for instance, is report 58 here and "cases && !open" there. An entry
// added or moved here needs the same change there.
const TPrintItem cPrints[] = {
    {"Выписка из медицинской карты", 81, nullptr},
    {"Направление на обследование", 40, "Печать направления на обследование"},
    {"Маршрутная карта диспансеризации", 57, nullptr},
    {"Медицинское заключение", 73, nullptr},
    {"Паспорт здоровья", 77, "Печать паспорта здоровья"},
    {"Психиатрическая экспертиза", 58, nullptr},
    {"Талон амбулаторного пациента для случая медицинского обследования", 42, nullptr},
};
}  // namespace

TfrmPersSluch::TfrmPersSluch(QWidget* owner)
    : TFormBase(owner), dSrcActive(new TDataSource), dSrcPersVisMed(new TDataSource), dSrcPersVisSluch(new TDataSource) {
  setObjectName(QStringLiteral("frmPersSluch"));
  setWindowTitle(QStringLiteral("Случай лечения"));
  setWindowFlags(Qt::Window);
  setAttribute(Qt::WA_DeleteOnClose);
  SetHelpContext(cHelpPersSluch);
  // Read once, for changeEvent to place the maximised window below the main form.
  FMainFormHeight = MainFormHeight();
  BuildControls();
  resize(930, 574);
}

TfrmPersSluch::~TfrmPersSluch() {
  // The grids let go of the sources before these are deleted, or they would keep dangling
  // pointers. FDm is destroyed later, as a member, so the datasets outlive the sources that refer
  // to them.
  for (TDBGridEh* g : {dbgEhPersSluch, dbgEhPersVisMed, dbgEhPersVisSluch}) g->SetDataSource(nullptr);
  delete dSrcActive;
  delete dSrcPersVisMed;
  delete dSrcPersVisSluch;
}

TDtMdPersSluch* TfrmPersSluch::DtMd() {
  // The case source is tied to its dataset as soon as the module exists, while the two service
  // sources get theirs in ShowColumns.
  if (!FDm) {
    FDm = std::make_unique<TDtMdPersSluch>(nullptr, DtMdObj);
    dSrcActive->SetDataSet(FDm->IBqryPersSluch);
  }
  return FDm.get();
}

// The window takes the handed patient into its own object; a shown window
// handed another patient reads its header and cases again at once.
void TfrmPersSluch::SetPerson(TPerson* person) {
  // Take tells whether the patient differs. Before the first show nothing is read, since showEvent
  // refreshes anyway; DtMd() below makes the module if needed.
  const bool changed = FPatient.Take(person);
  FPerson = FPatient.Person();
  DtMd()->SetPerson(FPerson);
  if (changed && FShown) actRefreshExecute();
}

QString TfrmPersSluch::OrderText(const QString& fieldName, Qt::SortOrder order) {
  // Maps the field to one of three fixed columns, with the begin date for any other name, so the
  // name itself does not enter the ordering text. PRSSL_ID descending gives "PrsSl.PRSSL_ID DESC";
  // ascending adds no suffix.
  QString column = QStringLiteral("PrsSl.PRSSL_DT_BEG");
  if (fieldName == QLatin1String("C_OSSIDHD_ID")) column = QStringLiteral("PrsSl.OSSIDHD_ID");
  else if (fieldName == QLatin1String("PRSSL_ID")) column = QStringLiteral("PrsSl.PRSSL_ID");
  return order == Qt::DescendingOrder ? column + QStringLiteral(" DESC") : column;
}

// ---------------------------------------------------------------- controls

QAction* TfrmPersSluch::NewAction(const QString& caption, const char* name, const QKeySequence& key, const char* image,
                                  void (TfrmPersSluch::*run)()) {
  QAction* a = NewWindowAction(this, caption, name, key, image ? QLatin1String(image) : QString());
  // The enabled state is worked out again at the click, because it may be older than the data. A
  // handler therefore runs only if its condition still holds, and several use CaseId() and Cases()
  // unchecked on that ground.
  connect(a, &QAction::triggered, this, [this, a, run] {
    UpdateActions();
    if (a->isEnabled()) RunClick([this, run] { (this->*run)(); });
  });
  return a;
}

// The order of building matters: BuildMenus and BuildGrids place actions made before them,
// BuildGrids attaches the menus made by BuildMenus, and UpdateActions reads the selections of the
// finished grids.
void TfrmPersSluch::BuildControls() {
  actRefresh = NewAction(QStringLiteral("Обновить"), "actRefresh", QKeySequence(Qt::CTRL | Qt::Key_R), "REFRESH",
                         &TfrmPersSluch::actRefreshExecute);
  actClose = NewWindowAction(this, QStringLiteral("Закрыть"), "actClose", QKeySequence(Qt::ALT | Qt::Key_X), "DOOROPEN");
  // Bypasses NewAction, so closing depends on no enabled state.
  connect(actClose, &QAction::triggered, this, &QWidget::close);
  actEdit = NewAction(QStringLiteral("Изменить"), "actEdit", QKeySequence(Qt::Key_F9), "DATASETEDIT", &TfrmPersSluch::actEditExecute);
  actAdd = NewAction(QStringLiteral("Добавить"), "actAdd", QKeySequence(Qt::Key_Insert), "DATASETINSERT",
                     &TfrmPersSluch::actAddExecute);
  actAdd->setToolTip(QStringLiteral("Новая запись"));
  actDelete = NewAction(QStringLiteral("Удалить"), "actDelete", QKeySequence(Qt::CTRL | Qt::Key_Delete), "DATASETDELETE",
                        &TfrmPersSluch::actDeleteExecute);
  actCloseCase = NewAction(QStringLiteral("Закрыть законченный случай"), "actCloseCase", QKeySequence(Qt::CTRL | Qt::Key_F2),
                           nullptr, &TfrmPersSluch::actCloseCaseExecute);
  actUncloseCase = NewAction(QStringLiteral("Отменить закрытие случая"), "actUncloseCase", QKeySequence(), "FIELDCLEAR",
                             &TfrmPersSluch::actUncloseCaseExecute);
  actMdExm = NewAction(QStringLiteral("Ввод результатов"), "actMdExm", QKeySequence(), nullptr, &TfrmPersSluch::actMdExmExecute);
  actMdExm->setToolTip(QStringLiteral("Ввод / просмотр результатов обследования"));
  actAnsw = NewAction(QStringLiteral("Анкета"), "actAnsw", QKeySequence(), nullptr, &TfrmPersSluch::actAnswExecute);
  actAnswRslt = NewAction(QStringLiteral("Результаты анкетирования"), "actAnswRslt", QKeySequence(), nullptr,
                          &TfrmPersSluch::actAnswRsltExecute);
  actPrsSlOnc = NewAction(QStringLiteral("Случай ЗНО"), "actPrsSlOnc", QKeySequence(), nullptr,
                          &TfrmPersSluch::actPrsSlOncExecute);
  actLink = NewAction(QStringLiteral("Привязать услуги к случаю"), "actLink", QKeySequence(), "LINKS", &TfrmPersSluch::actLinkExecute);
  actUnlink = NewAction(QStringLiteral("Отвязать услуги от случая"), "actUnlink", QKeySequence(), "UNLINKS",
                        &TfrmPersSluch::actUnlinkExecute);
  actVisAdd = NewAction(QStringLiteral("Добавить"), "actVisAdd", QKeySequence(), "DATASETINSERT", &TfrmPersSluch::actVisAddExecute);
  actVisAdd->setToolTip(QStringLiteral("Добавить услугу к ЗС"));
  actVisSluchEdit = NewAction(QStringLiteral("Изменить"), "actVisSluchEdit", QKeySequence(), "DATASETEDIT",
                              &TfrmPersSluch::actVisSluchEditExecute);
  actVisSluchEdit->setToolTip(QStringLiteral("Изменить услугу, принадлежащую ЗС"));
  actVisMedEdit = NewAction(QStringLiteral("Изменить"), "actVisMedEdit", QKeySequence(), "DATASETEDIT",
                            &TfrmPersSluch::actVisMedEditExecute);
  actVisMedEdit->setToolTip(QStringLiteral("Изменить услугу"));
  for (const TPrintItem& p : cPrints) {
    const int report = p.Report;
    QAction* a = NewWindowAction(this, QString::fromUtf8(p.Caption), "actPrint", QKeySequence());
    if (p.Hint) a->setToolTip(QString::fromUtf8(p.Hint));
    connect(a, &QAction::triggered, this, [this, a, report] {
      UpdateActions();
      if (a->isEnabled()) RunClick([this, report] { Print(report); });
    });
    // Appended in table order, which the index in UpdateActions relies on.
    PrintActions << a;
  }

  auto* lay = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  QMenu* file = menu->addMenu(QStringLiteral("Файл"));
  file->addAction(actRefresh);
  file->addAction(actClose);
  QAction* help = menu->addAction(QStringLiteral("Помощь"));
  connect(help, &QAction::triggered, this, [] { ShowHelpTopic(cHelpPersSluch, QString()); });
  lay->setMenuBar(menu);
  auto* prs = new QHBoxLayout();
  prs->addWidget(new QLabel(QStringLiteral("Пациент:"), this));
  lblPersDescr = new QLabel(this);
  lblPersDescr->setObjectName(QStringLiteral("lblPersDescr"));
  prs->addWidget(lblPersDescr, 1);
  lay->addLayout(prs);
  BuildMenus();
  BuildGrids();
  stBar = new TStatusBar(this);
  for (int w : {720, 100, 50}) stBar->AddPanel(w);
  stBar->SetPanelText(0, QStringLiteral("F1 - помощь"));
  lay->addWidget(stBar);
  UpdateActions();
}

void TfrmPersSluch::BuildMenus() {
  pmExtra = new QMenu(this);
  // A null entry becomes a separator. The cast gives the list a single element type, without which
  // the loop would not compile.
  for (QAction* a : {actCloseCase, actUncloseCase, static_cast<QAction*>(nullptr), actAdd, actEdit, actDelete,
                     static_cast<QAction*>(nullptr), actAnsw, actAnswRslt, actMdExm, static_cast<QAction*>(nullptr),
                     actPrsSlOnc}) {
    if (a) pmExtra->addAction(a);
    else pmExtra->addSeparator();
  }
  pmPrint = new QMenu(this);
  for (QAction* a : PrintActions) pmPrint->addAction(a);
}

void TfrmPersSluch::BuildGrids() {
  // The cast holds because BuildControls has already set a QVBoxLayout on the window.
  auto* lay = static_cast<QVBoxLayout*>(layout());
  auto* split = new QSplitter(Qt::Vertical, this);
  auto* caseBox = new QWidget(split);
  auto* caseLay = new QVBoxLayout(caseBox);
  caseLay->setContentsMargins(0, 0, 0, 0);
  caseLay->addWidget(new QLabel(QStringLiteral("Случай лечения"), caseBox));
  tlBar = new QToolBar(caseBox);
  tlBar->addAction(actMdExm);
  tlBar->addAction(actAdd);
  auto* extra = new QToolButton(caseBox);
  extra->setText(QStringLiteral("Дополнительно"));
  extra->setMenu(pmExtra);
  extra->setPopupMode(QToolButton::InstantPopup);
  tlBar->addWidget(extra);
  tlBar->addAction(actEdit);
  tlBar->addAction(actDelete);
  tlBar->addAction(actRefresh);
  btnPrint = new QToolButton(caseBox);
  btnPrint->setObjectName(QStringLiteral("btnPrint"));
  btnPrint->setText(QStringLiteral("Печать"));
  btnPrint->setMenu(pmPrint);
  btnPrint->setPopupMode(QToolButton::InstantPopup);
  tlBar->addWidget(btnPrint);
  caseLay->addWidget(tlBar);
  dbgEhPersSluch = new TDBGridEh(caseBox);
  dbgEhPersSluch->setObjectName(QStringLiteral("dbgEhPersSluch"));
  dbgEhPersSluch->SetReadOnly(true);
  dbgEhPersSluch->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgEhPersSluch->setSelectionMode(QAbstractItemView::SingleSelection);
  dbgEhPersSluch->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scroll area Qt gives this position relative to the viewport, hence the mapping through
  // it.
  connect(dbgEhPersSluch, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmExtra->popup(dbgEhPersSluch->viewport()->mapToGlobal(at)); });
  // Sorting is done by the query: a click leads to a new order text and a reread, not to a
  // reordering inside the grid.
  connect(dbgEhPersSluch->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) { SortByColumn(s); });
  // Triggering a disabled action does nothing, so double clicks obey UpdateActions as well.
  connect(dbgEhPersSluch, &QAbstractItemView::doubleClicked, actEdit, &QAction::trigger);
  // Entering the case list drops the selections of both service lists.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // Acts at the moment of entry, when the focus comes from another widget. With the selections
    // gone, the update switches linking and unlinking off.
    if (now != dbgEhPersSluch || old == dbgEhPersSluch) return;
    dbgEhPersVisMed->ClearSelection();
    dbgEhPersVisSluch->ClearSelection();
    UpdateActions();
  });
  // Rows of a closed registry period, or one closed for editing, in their colours.
  dbgEhPersSluch->OnGetCellParams = [this](TDBGridEh* grid, int row, TField*, TDBGridEh::TCellParams& p) {
    TDataSet* ds = Cases();
    // The current row keeps its highlight colours, and without rows there is nothing to read.
    if (!HasRows(ds) || (grid->currentIndex().isValid() && grid->currentIndex().row() == row)) return;
    const auto flag = [ds, row](const char* name) {
      // Reads the painted row by its number without moving the dataset; null counts as 0.
      return VarToIntDef(ds->RowValue(row, Fld(ds, name)->Index()), 0) == 1;
    };
    // The closed flag wins: with both flags 1 the row is blue, with just OSSIDHDITM_EDIT_CLOSED 1
    // it is green, and with neither it keeps the default colours.
    if (flag("OSSIDHDITM_CLOSED")) p.Background = cSkyBlue;
    else if (flag("OSSIDHDITM_EDIT_CLOSED")) p.Background = cMoneyGreen;
    else return;
    // Reached only for a coloured row, so the text stands out on the pale background whatever the
    // default text colour is.
    p.Text = Qt::black;
  };
  caseLay->addWidget(dbgEhPersSluch, 1);
  auto* info = new QGridLayout();
  // The caption takes column col and its value col + 1, so the pairs of a row start at 0, 2 and 4.
  const auto infoLabel = [caseBox, info](const char* caption, int row, int col) {
    info->addWidget(new QLabel(QString::fromUtf8(caption), caseBox), row, col);
    auto* l = new QLabel(caseBox);
    info->addWidget(l, row, col + 1);
    return l;
  };
  lblSizeName = infoLabel("ЕдИзм:", 0, 0);
  lblSpcOccur = infoLabel("Особый случай:", 0, 2);
  lblAcctTp = infoLabel("Вид счета:", 0, 4);
  lblRsltSlDsp = infoLabel("Группа состояния здоровья:", 1, 0);
  lblVisGl = infoLabel("Цель посещения:", 1, 2);
  lblUetQtty = infoLabel("Кол УЕТ:", 1, 4);
  caseLay->addLayout(info);

  pgCtrl = new QTabWidget(split);
  pgCtrl->setObjectName(QStringLiteral("pgCtrl"));
  // Builds one tab and stores its grid in the member passed by reference, which has to happen
  // before the double-click connections below. The returned layout takes the label rows added by
  // pair.
  const auto page = [this](const QString& title, TDBGridEh*& grid, const char* name, std::vector<QAction*> menu) {
    auto* w = new QWidget(pgCtrl);
    auto* l = new QVBoxLayout(w);
    grid = new TDBGridEh(w);
    grid->setObjectName(QLatin1String(name));
    grid->SetReadOnly(true);
    grid->SetMultiSelect(true);
    // With this policy Qt builds the context menu from the actions added to the grid.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (QAction* a : menu) grid->addAction(a);
    l->addWidget(grid, 1);
    pgCtrl->addTab(w, title);
    return l;
  };
  QVBoxLayout* free = page(QStringLiteral("Услуги разового посещения"), dbgEhPersVisMed, "dbgEhPersVisMed",
                           {actLink, actVisMedEdit});
  QVBoxLayout* bound = page(QStringLiteral("Услуги случая лечения"), dbgEhPersVisSluch, "dbgEhPersVisSluch",
                            {actUnlink, actVisAdd, actVisSluchEdit});
  connect(dbgEhPersVisMed, &QAbstractItemView::doubleClicked, actVisMedEdit, &QAction::trigger);
  connect(dbgEhPersVisSluch, &QAbstractItemView::doubleClicked, actVisSluchEdit, &QAction::trigger);
  const auto pair = [this](QVBoxLayout* l, const char* caption, QLabel*& lbl) {
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(QString::fromUtf8(caption), this));
    lbl = new QLabel(this);
    row->addWidget(lbl, 1);
    l->addLayout(row);
  };
  pair(free, "Мед перс:", lblVisMedStaff);
  pair(free, "Вид оплаты:", lblVisMedTpp);
  pair(free, "Наимен рез обращ:", lblVisMedRsltObr);
  pair(bound, "Мед перс:", lblVisSluchStaff);
  pair(bound, "Наимен рез обращ:", lblVisSluchRsltObr);
  split->addWidget(caseBox);
  split->addWidget(pgCtrl);
  lay->addWidget(split, 1);
}

// Runs while the case grid is not yet bound to dSrcActive, as on the first refresh. The service
// sources get their datasets here before their grids are bound to them.
void TfrmPersSluch::ShowColumns() {
  TDtMdPersSluch* dm = DtMd();
  dbgEhPersSluch->BindColumns(dSrcActive, {{"C_OSSIDHD_ID", "Год.мес"},
                                                  {"PRSSL_ID", "Код случ"},
                                                  {"C_PRSSL_DESCR", "Описание случая лечения"},
                                                  {"C_TPP_DESCR", "Вид оплаты"},
                                                  {"DSUN_CD", "DS"},
                                                  {"PRSSL_DT_BEG", "Дата нач"},
                                                  {"PRSSL_DT_END", "Дата кон"},
                                                  {"C_USLTP_NAME", "Вид услуг"},
                                                  {"RSLTSLDSP_ID", "Грп сост"},
                                                  {"PRSSL_DT_CREATE", "Дата создания"}});
  dSrcPersVisMed->SetDataSet(dm->IBqryPersVisMed);
  dSrcPersVisSluch->SetDataSet(dm->IBqryPersVisSluch);
  dbgEhPersVisMed->BindColumns(dSrcPersVisMed,
                               {{"C_OSSIDHD_ID", "Год.мес"}, {"VIS_DT", "Дата"}, {"MDPRSSET_DESCR", "Мед перс"},
                                {"DSUN_CD", "DS"}, {"C_USL_OPER", "Код усл"}, {"C_USL_DESCR", "Наименование услуги"},
                                {"C_USLTP_NAME", "Вид услуг"}, {"RSLTOBR_ID", "Рез обращ"}, {"MDHLPFRM_ID", "Форма пом"}});
  dbgEhPersVisSluch->BindColumns(dSrcPersVisSluch,
                                 {{"VIS_DT", "Дата"}, {"MDPRSSET_DESCR", "Мед перс"}, {"DSUN_CD", "DS"},
                                  {"C_USL_OPER", "Код усл"}, {"C_USL_DESCR", "Наименование услуги"},
                                  {"C_USLTP_NAME", "Вид услуг"}, {"RSLTOBR_ID", "Рез обращ"},
                                  {"ISHDZAB_ID", "Исход забол"}, {"PRFMD_ID", "Проф медпом"}, {"PRSSL_CLOSED", "Закр"},
                                  {"VISUSL_IN_OSSID", "В рее"}});
  for (const char* f : {"PRSSL_CLOSED", "VISUSL_IN_OSSID"})
    SetGridImageColumn(dbgEhPersVisSluch, QLatin1String(f),
                       [](const QVariant& v) { return VarToIntDef(v, 0) == 1 ? QStringLiteral("SELECT") : QStringLiteral("SPACE"); });
  // A grid bound anew has a new selection model.
  for (int i = 0; i < 2; ++i) {
    // The last selection model seen is remembered per grid, so binding again with the same model
    // adds no second connection and one selection change does not run UpdateActions twice.
    QItemSelectionModel* sel = (i == 0 ? dbgEhPersVisMed : dbgEhPersVisSluch)->selectionModel();
    if (sel == FSelModels[i]) continue;
    FSelModels[i] = sel;
    connect(sel, &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
  }
  // Puts back the arrow of the chosen sort column after the binding; a negative section means that
  // none was chosen.
  if (FSortSection >= 0) dbgEhPersSluch->horizontalHeader()->setSortIndicator(FSortSection, FSortOrder);
}

// ---------------------------------------------------------------- show, activation, close

void TfrmPersSluch::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // The first show sets everything up; later ones leave here, and activation does the rereading.
  if (FShown) return;
  FShown = true;
  setWindowTitle(QStringLiteral("Случай лечения (ЛПУ: %1, %2)")
                     .arg(gGlbVar ? gGlbVar->LpuCd : QString(), gGlbVar ? gGlbVar->LpuName : QString()));
  pgCtrl->setCurrentIndex(pgVisMed);
  // The hooks are set before the first refresh, so row changes from then on fill the labels. The
  // three sources lead to the same handler because the actions depend on both cases and services.
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) { RowChanged(); };
  for (TDataSource* src : {dSrcPersVisMed, dSrcPersVisSluch})
    src->OnDataChange = [this](TDataSource*, TField*) { RowChanged(); };
  actRefreshExecute();
}

bool TfrmPersSluch::event(QEvent* e) {
  const bool done = TFormBase::event(e);
  // An activation that arrives before the first show is ignored, since showEvent does its own
  // refresh.
  if (e->type() == QEvent::WindowActivate && FShown) {
    actRefreshExecute();
    ActivateToolButton();
  }
  return done;
}

void TfrmPersSluch::changeEvent(QEvent* event) {
  // Replaces the geometry of a maximised window by one below the main form. A stored height of 0
  // or less leaves the geometry alone.
  if (event->type() == QEvent::WindowStateChange && isMaximized() && FMainFormHeight > 0)
    setGeometry(MaximisedBelowMainForm(FMainFormHeight));
  TFormBase::changeEvent(event);
}

// The order counts: owned windows are closed first, and the module's CloseAll is tried only if
// they agreed. Either refusal ignores the event before the base class sees it.
void TfrmPersSluch::closeEvent(QCloseEvent* event) {
  // A window of its own kept open by its close question keeps this one open.
  if (!CloseOwnedForms(this) || (FDm && !FDm->CloseAll())) {
    event->ignore();
    return;
  }
  TFormBase::closeEvent(event);
  // The main form is told only if the base class let the window close.
  if (event->isAccepted()) NotifyMainFormFree(TCloseAction::caFree, cFormCode);
}

// ---------------------------------------------------------------- state

TIBQuery* TfrmPersSluch::Cases() const { return FDm ? FDm->IBqryPersSluch : nullptr; }
bool TfrmPersSluch::HasCases() const { return HasRows(Cases()); }
bool TfrmPersSluch::Editable() const { return HasCases() && IsOssidPrdEditable(Cases()); }
// Means a current case without an end date. False also covers having no case at all, so a finished
// case has to be tested as "cases && !open".
bool TfrmPersSluch::Open() const { return HasCases() && Fld(Cases(), "PRSSL_DT_END")->IsNull(); }
// Gives -1 without a case. RunCaseEditor takes -1 as a new case, so editing depends on a current
// row having been checked before.
int TfrmPersSluch::CaseId() const { return HasCases() ? Fld(Cases(), "PRSSL_ID")->AsInteger() : -1; }

QString TfrmPersSluch::PersonDescr() const {
  QString text;
  if (FPerson) FPerson->GetDescrText(false, text);
  return text;
}

// Fills the labels of the case and of both service lists together, whichever source moved. Missing
// rows give empty texts, so nothing of an earlier case stays visible.
void TfrmPersSluch::RowChanged() {
  TIBQuery* q = Cases();
  const bool rows = HasCases();
  const auto text = [rows, q](const char* name) { return rows ? Fld(q, name)->AsString() : QString(); };
  lblSizeName->setText(text("SIZE_NAME_SH"));
  lblSpcOccur->setText(text("C_SPCOCCUR_SET_DESCR"));
  lblAcctTp->setText(text("C_OSSIDACCTP_NAME"));
  lblRsltSlDsp->setText(text("RSLTSLDSP_NAME"));
  lblVisGl->setText(text("C_VISGL_DESCR"));
  lblUetQtty->setText(text("PRSSL_UET_QTTY"));
  const auto visText = [](TDataSet* ds, const char* name) { return HasRows(ds) ? Fld(ds, name)->AsString() : QString(); };
  TDataSet* free = FDm ? FDm->IBqryPersVisMed : nullptr;
  TDataSet* bound = FDm ? FDm->IBqryPersVisSluch : nullptr;
  lblVisMedStaff->setText(visText(free, "MDPRSSET_DESCR"));
  lblVisMedTpp->setText(visText(free, "C_TPP_DESCR"));
  lblVisMedRsltObr->setText(visText(free, "RSLTOBR_NAME"));
  lblVisSluchStaff->setText(visText(bound, "MDPRSSET_DESCR"));
  lblVisSluchRsltObr->setText(visText(bound, "RSLTOBR_NAME"));
  UpdateActions();
}

void TfrmPersSluch::UpdateActions() {
  // actVisMedEdit is the last action made through NewAction, so a null one means that the controls
  // are not complete yet.
  if (!actVisMedEdit) return;
  const bool editable = Editable(), open = Open(), cases = HasCases();
  // The questionnaire and examination actions need a case that has a creation date.
  const bool created = cases && !Fld(Cases(), "PRSSL_DT_CREATE")->IsNull();
  const bool kinds = FDm && HasRows(FDm->IBqryPrsSlMdExmTp);
  const bool bound = FDm && HasRows(FDm->IBqryPersVisSluch);
  actEdit->setEnabled(editable);
  // Deleting needs an editable case without an end date and without bound services; a single bound
  // service switches it off.
  actDelete->setEnabled(editable && open && !bound);
  actCloseCase->setEnabled(editable && open);
  // Not limited to finished cases here; the handler asks CanUncloseCase before it changes
  // anything.
  actUncloseCase->setEnabled(editable);
  actMdExm->setEnabled(cases && created);
  actAnsw->setEnabled(editable && kinds && created);
  actAnswRslt->setEnabled(actAnsw->isEnabled());
  actPrsSlOnc->setEnabled(cases && FindFormClass(QStringLiteral("TfrmPrsSlOnc")));
  // Depends on the selected rows and not on the current one, which is why selection changes also
  // lead to UpdateActions.
  actLink->setEnabled(cases && open && !dbgEhPersVisMed->SelectedRows().empty());
  actUnlink->setEnabled(open && !dbgEhPersVisSluch->SelectedRows().empty());
  // The visit editor comes from the window registry.
  const bool visEdt = FindFormClass(QStringLiteral("TfrmPersVisEdt")) != nullptr;
  // Without a registered visit editor the three visit actions are disabled further down, and their
  // tooltips switch to NotImplementedHint.
  actVisAdd->setToolTip(visEdt ? QStringLiteral("Добавить услугу к ЗС") : NotImplementedHint());
  actVisSluchEdit->setToolTip(visEdt ? QStringLiteral("Изменить услугу, принадлежащую ЗС") : NotImplementedHint());
  actVisMedEdit->setToolTip(visEdt ? QStringLiteral("Изменить услугу") : NotImplementedHint());
  actVisAdd->setEnabled(visEdt && editable && open);
  actVisSluchEdit->setEnabled(visEdt && editable && open && bound);
  actVisMedEdit->setEnabled(visEdt && FDm && HasRows(FDm->IBqryPersVisMed));
  // One entry per row of cPrints, in its order. A finished case that is not editable gives true,
  // true, false, true, true, true, true; without a case just the second is true.
  const bool prints[] = {cases, true, editable, cases, cases, cases && !open, cases};
  for (int i = 0; i < PrintActions.size(); ++i) PrintActions[i]->setEnabled(prints[i]);
}

// ---------------------------------------------------------------- list

void TfrmPersSluch::actRefreshExecute() {
  if (!FPerson) return;
  FPatient.Reload(this);  // names the register corrected meanwhile
  lblPersDescr->setText(PersonDescr());
  {
    TWaitCursor wait;
    // A failed read is reported and not passed on, so the grids, labels and actions below are
    // still brought in line with what the datasets hold.
    try {
      DtMd()->OpenCases(LpuId(), FPerson->Id(), FOrderText);
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
  }
  // The first refresh binds, later ones sync the three grids. RowChanged is then called directly,
  // so the labels do not depend on a hook having fired.
  if (dbgEhPersSluch->DataSource() != dSrcActive) ShowColumns();
  else
    for (TDBGridEh* g : {dbgEhPersSluch, dbgEhPersVisMed, dbgEhPersVisSluch}) g->SyncDataSet();
  RowChanged();
}

void TfrmPersSluch::SortByColumn(int section) {
  TDataSetModel* model = dbgEhPersSluch->DataModel();
  TField* f = model ? dbgEhPersSluch->DataModel()->ColumnField(section) : nullptr;
  if (!f) return;
  const QString name = f->FieldName();
  // Only the period, the case and the begin date have title buttons.
  if (name != QLatin1String("C_OSSIDHD_ID") && name != QLatin1String("PRSSL_ID") && name != QLatin1String("PRSSL_DT_BEG")) {
    // The click can already have moved the header's arrow to this column, so it is set back to the
    // column that is really sorted.
    if (FSortSection >= 0) dbgEhPersSluch->horizontalHeader()->setSortIndicator(FSortSection, FSortOrder);
    return;
  }
  // A repeated click on an ascending column turns it round, anything else starts ascending: clicks
  // on PRSSL_ID, PRSSL_ID and PRSSL_DT_BEG give ascending, descending, ascending.
  FSortOrder = FSortSection == section && FSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  FSortSection = section;
  dbgEhPersSluch->horizontalHeader()->setSortIndicatorShown(true);
  dbgEhPersSluch->horizontalHeader()->setSortIndicator(section, FSortOrder);
  FOrderText = OrderText(name, FSortOrder);
  actRefreshExecute();
}

// ---------------------------------------------------------------- case actions

std::unique_ptr<TDtMdPersSluchEdt> TfrmPersSluch::OpenCaseModule() {
  // The caller owns the module. Null means that the current case could not be opened, and the
  // callers then stop.
  auto dm = std::make_unique<TDtMdPersSluchEdt>(nullptr, DtMdObj);
  if (!dm->OpenPrsSl(CaseId())) return nullptr;
  return dm;
}

bool TfrmPersSluch::RunCaseEditor(int prsSlId, int prsCd, int& savedId) {
  std::unique_ptr<TfrmPersSluchEdt> f(new TfrmPersSluchEdt(nullptr, DtMdObj));
  // DoCreate comes before the dialog's module is used. The patient and the case id are then filled
  // in, and the data opened, before the dialog runs.
  f->DoCreate();
  TDtMdPersSluchEdt* dm = f->DtMd();
  dm->Person()->SetId(prsCd);
  // Throwing here stops the editor before a case is opened for a patient that did not load.
  if (!dm->Person()->LoadOnDate(WorkDate())) throw Exception(dm->Person()->LastError());
  dm->PrsSl()->SetId(prsSlId);
  // A new case has no stored row to take the patient from, so the code is given to it here.
  if (prsSlId == -1) dm->PrsSl()->SetPrsCd(prsCd);
  // The dialog runs only if the case opened. On false savedId keeps the caller's value.
  if (!dm->OpenPrsSl(prsSlId) || f->exec() != QDialog::Accepted) return false;
  // For a new case this replaces the caller's -1 by the id the case holds after the dialog was
  // accepted.
  savedId = dm->PrsSl()->Id();
  return true;
}

void TfrmPersSluch::RemindPrsSlOnc(int prsSlId) {
  TAppProcObj* proc = DtMd()->AppProcObj();
  TStringList dgns;
  proc->FillPrsSlOncDgnsLst(prsSlId, false, dgns);
  // Warns when the case has listed diagnoses but no matching record; with an empty list the second
  // check is skipped.
  if (dgns.Count() > 0 && !proc->ExistsPrsSlOnc(VarNull(), prsSlId, VarNull()))
    ShowWarningMsg(QStringLiteral("Не забудьте создать случай ЗНО!"));
}

void TfrmPersSluch::actEditExecute() {
  int id = CaseId();
  // The patient comes from the case row, while actAddExecute goes by FPerson. id enters by value
  // as the case to open and by reference as the result, so the two uses do not disturb each other.
  if (!RunCaseEditor(id, Fld(Cases(), "PRS_CD")->AsInteger(), id)) return;
  actRefreshExecute();
  // The refresh reopens the list, so the saved case is looked up again by its id.
  Cases()->Locate(QStringLiteral("PRSSL_ID"), id);
  RemindPrsSlOnc(id);
}

void TfrmPersSluch::actAddExecute() {
  if (!FPerson) return;
  int id = -1;
  if (!RunCaseEditor(-1, FPerson->Id(), id)) return;
  actRefreshExecute();
  Cases()->Locate(QStringLiteral("PRSSL_ID"), id);
  RemindPrsSlOnc(id);
}

void TfrmPersSluch::actDeleteExecute() {
  const int id = CaseId();
  // A declined question skips DeleteCase, and without a successful deletion the list is not
  // reread.
  if (!AskOkCancel(QStringLiteral("Удалить запись с 'Код случ': %1?").arg(id)) || !DtMd()->DeleteCase(id)) return;
  actRefreshExecute();
  // The deleted case can no longer be returned to, so the list goes to its last row in the current
  // order.
  Cases()->Last();
}

void TfrmPersSluch::actCloseCaseExecute() {
  TDtMdPersSluchEdt dm(nullptr, DtMdObj);
  if (ClosePrsSl(&dm, CaseId(), this)) actRefreshExecute();
}

void TfrmPersSluch::actUncloseCaseExecute() {
  const int id = CaseId();
  // Asked before the editing module is made; a refusal ends in a message and leaves the case as it
  // is.
  if (!DtMd()->CanUncloseCase(id)) {
    ShowInfoMsg(QStringLiteral("Для данной записи изменение запрещено!"));
    return;
  }
  TDtMdPersSluchEdt dm(nullptr, DtMdObj);
  if (dm.ReopenPrsSl(id)) actRefreshExecute();
}

void TfrmPersSluch::actMdExmExecute() {
  // The action does not require an editable or unfinished case; the last argument tells the
  // examination window whether both hold.
  if (ExecPrsSlMdExm(DtMdObj, CaseId(), Editable() && Open())) actRefreshExecute();
}

template <class TWin>
void TfrmPersSluch::RunAnswWindow(bool results) {
  // TWin has to offer SetDtMdPersSluchEdt and lblPrsDescr. The results flag picks which data are
  // opened and closed, so it must match the window type.
  std::unique_ptr<TDtMdPersSluchEdt> dm = OpenCaseModule();
  if (!dm) return;
  {
    // The inner block destroys the window before the data are closed. If they did not open, the
    // window is not run, but the closing below still happens.
    TWin f;
    f.SetDtMdPersSluchEdt(dm.get());
    f.lblPrsDescr->setText(PersonDescr());
    const int id = dm->PrsSl()->Id();
    if (results ? dm->OpenAnswRslt(id) : dm->OpenAnswers(id)) f.exec();
  }
  if (results) dm->CloseAnswRslt();
  else dm->CloseAnswers();
}

void TfrmPersSluch::actAnswExecute() { RunAnswWindow<TfrmPersSluchAnsw>(false); }

void TfrmPersSluch::actAnswRsltExecute() { RunAnswWindow<TfrmPersSluchAnswRslt>(true); }

// ---------------------------------------------------------------- visit services

QStringList TfrmPersSluch::SelectedVisUslIds(TDBGridEh* grid) const {
  QStringList ids;
  TDataSet* ds = grid->DataSet();
  // Collecting the ids moves the dataset from row to row, so the place is kept and then restored,
  // provided its bookmark is still valid.
  const TBookmark keep = ds->GetBookmark();
  for (const TBookmark& b : grid->SelectedBookmarks()) {
    ds->GotoBookmark(b);
    ids << QString::number(Fld(ds, "VISUSL_ID")->AsInteger());
  }
  if (ds->BookmarkValid(keep)) ds->GotoBookmark(keep);
  return ids;
}

void TfrmPersSluch::LinkOrUnlink(bool link) {
  const int id = CaseId();
  const QString question = link ? QStringLiteral("Привязать выделенные записи к случаю %1 ?")
                                : QStringLiteral("Отвязать выделенные записи от случая %1 ?");
  if (!AskOkCancel(question.arg(id))) return;
  try {
    // Gathered before the refresh rereads the lists. Linking takes the single-visit services,
    // unlinking those bound to the case.
    const QStringList ids = SelectedVisUslIds(link ? dbgEhPersVisMed : dbgEhPersVisSluch);
    QString error;
    // Unlinking passes no case id; there the id appears in the question alone.
    const bool ok = link ? DtMd()->LinkVisitServices(ids, id, error) : DtMd()->UnlinkVisitServices(ids, error);
    // Thrown to the catch below, so a reported failure and an exception end in the same message.
    // The refresh and the page change are then skipped.
    if (!ok) throw Exception(error);
    actRefreshExecute();
    // Turns to the page the services have moved to.
    pgCtrl->setCurrentIndex(link ? pgVisSluch : pgVisMed);
    (link ? dbgEhPersVisSluch : dbgEhPersVisMed)->setFocus();
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, ExceptionMessage(e));
  }
}

void TfrmPersSluch::actPrsSlOncExecute() {
  // The oncology cases of the current case: no visit service, no course.
  ShowPrsSlOncForm(this, actPrsSlOnc->text(), Fld(Cases(), "PRS_CD")->AsInteger(), -1, CaseId(), -1);
}

void TfrmPersSluch::actLinkExecute() { LinkOrUnlink(true); }

void TfrmPersSluch::actUnlinkExecute() { LinkOrUnlink(false); }

void TfrmPersSluch::RunVisEdt(const TPrmPrsVisEdt& prm, int visMdId) {
  const TFormFacade::TFormClass* formClass = FindFormClass(QStringLiteral("TfrmPersVisEdt"));
  if (!formClass) return;
  // Used only when there is no global facade, and gone at the end of this call.
  TFormFacade own(DtMdObj, WindowList, WindowBar);
  TFormFacade* facade = gFormFacade ? gFormFacade : &own;
  TFormBase* f = facade->GetForm(this, QStringLiteral("Посещение: %1").arg(visMdId), *formClass, -1);
  if (!f) return;
  // The window gets a pointer and is shown without waiting for it to close, so the parameters must
  // outlive this call; the caller's prm would not.
  FPrmVisEdt = prm;
  // The form has to implement IPrsVisEdtForm; if it does not, or if SetPrm refuses, it is not
  // shown.
  auto* vis = dynamic_cast<IPrsVisEdtForm*>(f);
  if (!vis || !vis->SetPrm(&FPrmVisEdt)) return;
  f->show();
  f->raise();
}

void TfrmPersSluch::actVisAddExecute() {
  TPrmPrsVisEdt prm;
  prm.PrsId = FPerson ? FPerson->Id() : -1;
  prm.OnDate = WorkDate();
  // No visit exists yet, so -1 is given here and also goes into the caption built by RunVisEdt.
  prm.VisMdId = -1;
  prm.PrsSlId = CaseId();
  prm.CntrctAnnxId = Fld(Cases(), "CNTRCTANNX_ID")->Value();
  prm.FocusKind = prm.VisMode = prm.UslMode = prm.DSMode = 0;
  prm.TppEnabled = false;
  // A case with PRSSL_USL_PAY 1 locks the service code; 0 or null leaves it enabled.
  prm.UslCdEnabled = VarToIntDef(Fld(Cases(), "PRSSL_USL_PAY")->Value(), 0) != 1;
  RunVisEdt(prm, -1);
}

namespace {
// The block of a visit service to change: its visit, service and operation, focused on the service.
TPrmPrsVisEdt VisUslPrm(TDataSet* vis, int prsId) {
  // Needs a current row in vis, which the enabled states of both edit actions ensure. PrsSlId,
  // TppEnabled and UslCdEnabled are not set here.
  TPrmPrsVisEdt prm;
  prm.PrsId = prsId;
  prm.OnDate = WorkDate();
  prm.VisMdId = Fld(vis, "VISMD_CD")->AsInteger();
  prm.UslId = Fld(vis, "USL_CD")->Value();
  prm.OperId = Fld(vis, "OPER_ID")->Value();
  prm.FocusKind = 1;
  prm.VisMode = 4;
  prm.UslMode = 1;
  prm.DSMode = 4;
  return prm;
}
}  // namespace

void TfrmPersSluch::actVisSluchEditExecute() {
  TPrmPrsVisEdt prm = VisUslPrm(DtMd()->IBqryPersVisSluch, FPerson ? FPerson->Id() : -1);
  // A bound service also carries its case, and the service code is locked by the same rule as in
  // actVisAddExecute.
  prm.PrsSlId = CaseId();
  prm.TppEnabled = false;
  prm.UslCdEnabled = VarToIntDef(Fld(Cases(), "PRSSL_USL_PAY")->Value(), 0) != 1;
  RunVisEdt(prm, prm.VisMdId);
}

void TfrmPersSluch::actVisMedEditExecute() {
  // No case is involved: PrsSlId, TppEnabled and UslCdEnabled keep the values TPrmPrsVisEdt starts
  // with.
  const TPrmPrsVisEdt prm = VisUslPrm(DtMd()->IBqryPersVisMed, FPerson ? FPerson->Id() : -1);
  RunVisEdt(prm, prm.VisMdId);
}

// ---------------------------------------------------------------- prints

void TfrmPersSluch::Print(int report) {
  const int id = CaseId();
  // Stands before the writes to the shared gReportPrm, so a refused print does not alter it.
  if (ReportBuildRefused()) return;
  if (report == 81) gReportPrm.IsCompositeReport = false;
  if (report == 40) {
    TDtMdPersSluchEdt dm(nullptr, DtMdObj);
    if (!dm.PrsSl()->LoadFromDataSet(Cases())) {
      ShowErrorMsg(dm.PrsSl()->LastError());
      return;
    }
    QString ids, err;
    // Report 40 needs the set of service ids of the case. An error, an empty set or a false result
    // from SetWholeOrTell ends the print before the report is run.
    if (!dm.AppProcObj()->GetMdExmDirUslIdSet(id, VarNull(), ids, err)) {
      ShowErrorMsg(err);
      return;
    }
    if (ids.isEmpty()) {
      ShowInfoMsg(QStringLiteral("В схеме обследования отсутствуют услуги с признаком 'Заголовок направления'."));
      return;
    }
    if (!SetWholeOrTell(gReportPrm.UslIdSet, ids, QStringLiteral("Услуги"))) return;
    gReportPrm.CntrctId.Set(VarNull());
  }
  if (report == 77) {
    std::unique_ptr<TDtMdPersSluchEdt> dm = OpenCaseModule();
    if (!dm) return;
    // Opening the case serves as a test: if it fails, report 77 is not run. Nothing else of this
    // module is used.
    dm->CloseAll();
  }
  gReportPrm.PrsSlId.Set(id);
  // The cast to 8 bits keeps the report numbers of cPrints intact, the largest being 81.
  BrindleRunReport(DtMdObj->Database(), std::uint8_t(report), 0, QString());
}
