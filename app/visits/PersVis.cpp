/*
 * Shows the visits of one patient with the services and diagnoses that go with them, and offers
 * the actions on each list. The window keeps its own patient in FPatient; the first show creates
 * the data modules and attaches their queries to the data sources. Each show or activation, and
 * each refresh event, reopens the visits and then looks for the kept service and diagnosis.
 * Changes of the current row come back through the OnDataChange handlers, which fill the labels
 * and call UpdateActions. That method alone decides which actions are enabled, and it is run again
 * just before an action or a menu is used.
 */
#include "PersVis.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "DBGridEh.h"
#include "DMDrugCOVID.h"
#include "DMPersVis.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "PersVisEdt.h"
#include "StrList.h"
#include "UframeDrugCOVID.h"
#include "UnFormFacade.h"
#include "UnGlbVar.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WinMsg.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int cFormCode = 4;  // the code of this window in its freed-window notice
const QColor cFocusColor(0xA6, 0xCA, 0xF0);  // clSkyBlue, the group that has the focus

QLabel* NewText(QWidget* owner, const char* name) {
  auto* l = new QLabel(owner);
  l->setObjectName(QLatin1String(name));
  // Lets the user select the value with the mouse and copy it.
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}

// Each grid paints its rows by their registry item; diagnoses for
// dispensary observation are bold.
void SetRowPainting(TDBGridEh* grid, bool boldDsp) {
  grid->OnGetCellParams = [boldDsp](TDBGridEh* g, int row, TField*, TDBGridEh::TCellParams& p) {
    TDataSet* ds = g->DataSet();
    if (!ds) return;
    // Reads a value of the row being painted, which need not be the current record. A field the
    // dataset lacks gives an invalid variant, so one painter serves all three grids.
    const auto val = [ds, row](const char* name) {
      TField* f = ds->FindField(QLatin1String(name));
      return f ? ds->RowValue(row, f->Index()) : QVariant();
    };
    const QColor c = OssidPrdRowColor(val("OSSIDHDITM_CLOSED"), val("OSSIDHDITM_EDIT_CLOSED"));
    // An invalid colour means the row keeps the grid's own look. Otherwise the text is set to
    // black along with the background, so that a theme with light text stays readable on it.
    if (c.isValid()) {
      p.Background = c;
      p.Text = Qt::black;
    }
    // A missing or null flag counts as 0 and leaves the font alone; only the value 1 makes the row
    // bold.
    if (boldDsp && VarToIntDef(val("DS_DSP_UCH"), 0) == 1) p.Font.setBold(true);
  };
}
}  // namespace

TfrmPersVis::TfrmPersVis(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPersVis"));
  setWindowTitle(QStringLiteral("Посещение"));
  SetHelpContext(370);
  FSrcVisMed = new TDataSource();
  FSrcVisUsl = new TDataSource();
  FSrcVisDS = new TDataSource();
  FSrcContr = new TDataSource();
  // The order matters: NewGroup puts the actions into menus and buttons and hands the sources to
  // the grids, so both must exist before BuildControls. The closing UpdateActions runs without
  // datasets and turns off the actions that need a row.
  BuildActions();
  BuildControls();
  resize(930, 574);
  setMinimumSize(930, 574);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { GroupFocus(now); });
  UpdateActions();
}

// The handlers go first, because unpreparing the queries or detaching a source could otherwise
// call back into a window that is being destroyed. The grids are children and outlive this body,
// so they must let go of the sources before those are deleted.
TfrmPersVis::~TfrmPersVis() {
  for (TDataSource* s : {FSrcVisMed, FSrcVisUsl, FSrcVisDS, FSrcContr}) s->OnDataChange = nullptr;
  if (FDm) FDm->UnprepareQry();
  for (TDBGridEh* g : {dbgEhVisMed, dbgEhVisUsl, dbgEhVisDS}) g->SetDataSource(nullptr);
  delete FSrcVisMed;
  delete FSrcVisUsl;
  delete FSrcVisDS;
  delete FSrcContr;
}

// The window takes the handed patient into its own object; a shown window
// handed another patient reads its header and visits again at once.
TfrmPersVis* TfrmPersVis::SetPerson(TPerson* person) {
  // FPerson points at the patient object held by FPatient, so it is fetched again after each Take
  // and passed to the module. Before the first show there is no module yet; FormShow hands the
  // patient over then.
  const bool changed = FPatient.Take(person);
  FPerson = FPatient.Person();
  if (FDm) FDm->SetPerson(FPerson);
  if (changed && FShown) FormActivate();
  return this;
}

void TfrmPersVis::BuildActions() {
  const auto act = [this](const QString& caption, const char* name, const QKeySequence& key, void (TfrmPersVis::*run)()) {
    QAction* a = NewWindowAction(this, caption, name, key);
    // The enabled state may be out of date when a shortcut or button fires, so it is recomputed
    // and checked again before the handler runs.
    connect(a, &QAction::triggered, this, [this, a, run] {
      UpdateActions();
      if (a->isEnabled()) RunClick([this, run] { (this->*run)(); });
    });
    return a;
  };
  actFormClose = NewWindowAction(this, QStringLiteral("Закрыть"), "actFormClose", QKeySequence(Qt::ALT | Qt::Key_X));
  // Closing goes through closeEvent like the window's own close button, so the checks there apply
  // here too.
  connect(actFormClose, &QAction::triggered, this, &QDialog::close);
  actRefreshDS = act(QStringLiteral("Обновить"), "actRefreshDS", QKeySequence(Qt::CTRL | Qt::Key_R),
                     &TfrmPersVis::actRefreshDSExecute);
  actParams = act(QStringLiteral("Параметры"), "actParams", {}, &TfrmPersVis::actParamsExecute);
  // The insert, edit and delete shortcuts are given to the group boxes (below).
  actVisMedIns = act(QStringLiteral("Добавить"), "actVisMedIns", {}, &TfrmPersVis::actVisMedInsExecute);
  actVisMedEdt = act(QStringLiteral("Изменить"), "actVisMedEdt", {}, &TfrmPersVis::actVisMedEdtExecute);
  actVisMedDel = act(QStringLiteral("Удалить"), "actVisMedDel", {}, &TfrmPersVis::actVisMedDelExecute);
  actVisMedCopy = act(QStringLiteral("Копировать посещение"), "actVisMedCopy", QKeySequence(Qt::CTRL | Qt::Key_C),
                      &TfrmPersVis::actVisMedCopyExecute);
  actVisMedGrpCopy = act(QStringLiteral("Копировать для бригады врачей"), "actVisMedGrpCopy", {},
                         &TfrmPersVis::actVisMedGrpCopyExecute);
  actVisMedDir = act(QStringLiteral("Направление на обследование"), "actVisMedDir", QKeySequence(Qt::CTRL | Qt::Key_N),
                     &TfrmPersVis::actVisMedDirExecute);
  actVisMdDDTalonPrint = NewWindowAction(this, QStringLiteral("Печать талона амбулаторного пациента для ДДРГ"),
                                         "actVisMdDDTalonPrint", {});
  actPersCrd = act(QStringLiteral("Талон амбулаторного пациента"), "actPersCrd", {}, &TfrmPersVis::actPersCrdExecute);
  actVisUslIns = act(QStringLiteral("Добавить"), "actVisUslIns", {}, &TfrmPersVis::actVisUslInsExecute);
  actVisUslEdt = act(QStringLiteral("Изменить"), "actVisUslEdt", {}, &TfrmPersVis::actVisUslEdtExecute);
  actVisUslDel = act(QStringLiteral("Удалить"), "actVisUslDel", {}, &TfrmPersVis::actVisUslDelExecute);
  actVisUslMove = act(QStringLiteral("Переместить"), "actVisUslMove", {}, &TfrmPersVis::actVisUslMoveExecute);
  actVisUslRs = act(QStringLiteral("Заключение"), "actVisUslRs", {}, &TfrmPersVis::actVisUslRsExecute);
  actVisDSIns = act(QStringLiteral("Добавить"), "actVisDSIns", {}, &TfrmPersVis::actVisDSInsExecute);
  actVisDSEdt = act(QStringLiteral("Изменить"), "actVisDSEdt", {}, &TfrmPersVis::actVisDSEdtExecute);
  actVisDSDel = act(QStringLiteral("Удалить"), "actVisDSDel", {}, &TfrmPersVis::actVisDSDelExecute);
  actPersDspInp = act(QStringLiteral("Поставить на диспансерный учет"), "actPersDspInp", {},
                      &TfrmPersVis::actPersDspInpExecute);
  actPrsEPMRIns = act(QStringLiteral("Создать ЭПМЗ"), "actPrsEPMRIns", {}, &TfrmPersVis::actPrsEPMRInsExecute);
  actPrsEPMREdt = act(QStringLiteral("Изменить ЭПМЗ"), "actPrsEPMREdt", {}, &TfrmPersVis::actPrsEPMREdtExecute);
  actPrsEPMC = act(QStringLiteral("Электронная медицинская карта"), "actPrsEPMC", {}, &TfrmPersVis::actPrsEPMCExecute);
  actPrsSlOnc = act(QStringLiteral("Случай ЗНО"), "actPrsSlOnc", {}, &TfrmPersVis::actPrsSlOncExecute);
  actPrsGin = act(QStringLiteral("Акушерство и гинекология"), "actPrsGin", {}, &TfrmPersVis::actPrsGinExecute);
  actPrsPediatr = act(QStringLiteral("Педиатрия"), "actPrsPediatr", {}, &TfrmPersVis::actPrsPediatrExecute);
}

// Builds one titled group: a button bar, a popup menu and a read-only grid on the given source.
// The grid and the menu are returned through the reference parameters. The first three buttons
// must be insert, edit and delete in this order, because the shortcuts below are assigned by
// position.
QGroupBox* TfrmPersVis::NewGroup(const QString& title, const char* name, TDBGridEh*& grid, const char* gridName,
                                 TDataSource* source, QMenu*& menu, const QList<QAction*>& items,
                                 const QList<QAction*>& buttons) {
  auto* box = new QGroupBox(title, this);
  box->setObjectName(QLatin1String(name));
  auto* lay = new QVBoxLayout(box);
  lay->setContentsMargins(2, 2, 2, 2);
  auto* bar = new QHBoxLayout();
  for (QAction* a : buttons) {
    auto* b = new QToolButton(box);
    b->setDefaultAction(a);
    // Clicking a button leaves the focus in the grid, so the highlighted group and FActive do not
    // change under the user.
    b->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(b);
  }
  menu = new QMenu(this);
  // A null entry in the list stands for a separator.
  for (QAction* a : items) a ? (void)menu->addAction(a) : (void)menu->addSeparator();
  auto* more = new QToolButton(box);
  more->setObjectName(QLatin1String(name) + QStringLiteral("More"));
  more->setText(QStringLiteral("Дополнительно"));
  more->setFocusPolicy(Qt::NoFocus);
  // The lambdas run long after this call has returned, so they take plain copies of the menu and
  // grid pointers instead of relying on the reference parameters.
  QMenu* m = menu;
  connect(more, &QToolButton::clicked, this, [this, more, m] {
    UpdateActions();
    m->popup(more->mapToGlobal(QPoint(0, more->height())));
  });
  bar->addWidget(more);
  bar->addStretch(1);
  lay->addLayout(bar);
  grid = new TDBGridEh(box);
  grid->setObjectName(QLatin1String(gridName));
  grid->SetReadOnly(true);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->SetDataSource(source);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  TDBGridEh* g = grid;
  connect(grid, &QWidget::customContextMenuRequested, this, [this, g, m](const QPoint& at) {
    UpdateActions();
    // For a scroll area such as the grid the requested position is in viewport coordinates, so the
    // viewport has to do the mapping; mapping by the grid itself would shift the menu by the
    // header and frame.
    m->popup(g->viewport()->mapToGlobal(at));
  });
  lay->addWidget(grid, 1);
  // Ins, F9 and Ctrl+Del act on the group that has the focus.
  const QKeySequence keys[] = {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::Key_F9),
                               QKeySequence(Qt::CTRL | Qt::Key_Delete)};
  // Extra buttons get no key: the visit group passes five, of which insert, edit and delete
  // receive Ins, F9 and Ctrl+Del while refresh and parameters are passed over.
  for (int i = 0; i < 3 && i < buttons.size(); ++i) {
    // Each group gets helper actions of its own, limited to the box and its children. The same
    // three keys set window-wide on the actions of all three groups would be ambiguous, and Qt
    // would then trigger none of them properly.
    auto* key = new QAction(box);
    key->setShortcut(keys[i]);
    key->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(key, &QAction::triggered, buttons[i], &QAction::trigger);
    box->addAction(key);
  }
  return box;
}

void TfrmPersVis::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  QMenu* file = menu->addMenu(QStringLiteral("Файл"));
  file->addAction(actParams);
  file->addAction(actRefreshDS);
  file->addSeparator();
  file->addAction(actFormClose);
  QMenu* view = menu->addMenu(QStringLiteral("Вид"));
  actViewContr = view->addAction(QStringLiteral("Контрацепция"));
  actViewContr->setObjectName(QStringLiteral("actViewContr"));
  actViewContr->setCheckable(true);
  actViewPrsCs = view->addAction(QStringLiteral("Курс лечения"));
  actViewPrsCs->setObjectName(QStringLiteral("actViewPrsCs"));
  actViewPrsCs->setCheckable(true);
  menu->addMenu(QStringLiteral("Помощь"));
  lay->setMenuBar(menu);

  auto* head = new QHBoxLayout();
  lblPersDescr = AddPersDescrLabel(this, head);
  auto* ageLbl = new QLabel(QStringLiteral("Возраст (гг.мм):"), this);
  ageLbl->setToolTip(QStringLiteral("Возраст в годах на дату посещения"));
  dbTxtVisMdAgeExt = NewText(this, "dbTxtVisMdAgeExt");
  dbTxtVisMdAgeExt->setMinimumWidth(48);
  dbTxtVisMdAgeExt->setToolTip(ageLbl->toolTip());
  head->addWidget(ageLbl);
  head->addWidget(dbTxtVisMdAgeExt);
  lay->addLayout(head);

  grBxVisMed = NewGroup(QStringLiteral("Посещение"), "grBxVisMed", dbgEhVisMed, "dbgEhVisMed", FSrcVisMed, popMnVisMed,
                        {actVisMedCopy, actVisMedGrpCopy, actVisMedDir, actVisMdDDTalonPrint, actPersCrd, nullptr,
                         actVisMedIns, actVisMedEdt, actVisMedDel, nullptr, actPrsEPMRIns, actPrsEPMREdt, actPrsEPMC,
                         nullptr, actPrsGin, actPrsPediatr},
                        {actVisMedIns, actVisMedEdt, actVisMedDel, actRefreshDS, actParams});
  // The default entry of each menu is the edit action, the same one a double click on the grid
  // triggers.
  popMnVisMed->setDefaultAction(actVisMedEdt);
  pnlPrsContrDescr = new QWidget(grBxVisMed);
  pnlPrsContrDescr->setObjectName(QStringLiteral("pnlPrsContrDescr"));
  auto* contr = new QHBoxLayout(pnlPrsContrDescr);
  contr->setContentsMargins(0, 0, 0, 0);
  contr->addWidget(new QLabel(QStringLiteral("Контрацепция:"), pnlPrsContrDescr));
  dbTxtContrDescr = NewText(pnlPrsContrDescr, "dbTxtContrDescr");
  contr->addWidget(dbTxtContrDescr, 1);
  // The cast relies on NewGroup giving each box a QVBoxLayout. Position 0 puts the contraception
  // line above the button bar.
  static_cast<QVBoxLayout*>(grBxVisMed->layout())->insertWidget(0, pnlPrsContrDescr);
  pnlPrsContrDescr->hide();

  pgCtrl = new QTabWidget(this);
  pgCtrl->setObjectName(QStringLiteral("pgCtrl"));
  tbShVisUsl = new QWidget(pgCtrl);
  auto* uslLay = new QVBoxLayout(tbShVisUsl);
  uslLay->setContentsMargins(0, 0, 0, 0);
  grBxVisUsl = NewGroup(QStringLiteral("Услуга"), "grBxVisUsl", dbgEhVisUsl, "dbgEhVisUsl", FSrcVisUsl, popMnVisUsl,
                        {actVisUslRs, nullptr, actVisUslIns, actVisUslEdt, actVisUslDel, actVisUslMove, nullptr,
                         actPrsSlOnc},
                        {actVisUslIns, actVisUslEdt, actVisUslDel});
  popMnVisUsl->setDefaultAction(actVisUslEdt);
  auto* lines = new QGridLayout();
  // Each entry pairs a caption with the address of the label member to fill. The names array below
  // runs parallel to it, so both must keep the same order: index 2 creates dbTxtCntrct under the
  // object name "dbTxtCntrct".
  const std::pair<const char*, QLabel**> texts[] = {{"Особый случай:", &dbTxtSpcOccur},
                                                    {"Случай леч:", &dbTxtPrsSl},
                                                    {"Договор:", &dbTxtCntrct},
                                                    {"Мед перс назн:", &dbTxtMdPrsSetDir}};
  const char* names[] = {"dbTxtSpcOccur", "dbTxtPrsSl", "dbTxtCntrct", "dbTxtMdPrsSetDir"};
  for (int i = 0; i < 4; ++i) {
    lines->addWidget(new QLabel(QString::fromUtf8(texts[i].first), grBxVisUsl), i, 0);
    *texts[i].second = NewText(grBxVisUsl, names[i]);
    lines->addWidget(*texts[i].second, i, 1);
  }
  lines->setColumnStretch(1, 1);
  static_cast<QVBoxLayout*>(grBxVisUsl->layout())->addLayout(lines);
  grBxVisDS = NewGroup(QStringLiteral("Диагноз"), "grBxVisDS", dbgEhVisDS, "dbgEhVisDS", FSrcVisDS, popMnVisDS,
                       {actPersDspInp, nullptr, actVisDSIns, actVisDSEdt, actVisDSDel},
                       {actVisDSIns, actVisDSEdt, actVisDSDel});
  popMnVisDS->setDefaultAction(actVisDSEdt);
  uslLay->addWidget(grBxVisUsl, 3);
  uslLay->addWidget(grBxVisDS, 2);
  pgCtrl->addTab(tbShVisUsl, QStringLiteral("Услуга"));
  tbShDrug = new QWidget(pgCtrl);
  auto* drugLay = new QVBoxLayout(tbShDrug);
  frameDrugCOVID = new TframeDrugCOVID(tbShDrug);
  drugLay->addWidget(frameDrugCOVID);
  pgCtrl->addTab(tbShDrug, QStringLiteral("Лекарственный препарат"));
  tbShPrsCs = new QWidget(pgCtrl);
  auto* csLay = new QVBoxLayout(tbShPrsCs);
  lstBxPrsCsLst = new QListWidget(tbShPrsCs);
  lstBxPrsCsLst->setObjectName(QStringLiteral("lstBxPrsCsLst"));
  lstBxPrsCsLst->setToolTip(QStringLiteral("Список курсов лечения пациента"));
  csLay->addWidget(lstBxPrsCsLst);
  tbShPrsCs->hide();  // a tab only when chosen in the menu

  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(grBxVisMed);
  split->addWidget(pgCtrl);
  split->setStretchFactor(0, 2);
  split->setStretchFactor(1, 3);
  lay->addWidget(split, 1);
  StatusBar = new TStatusBar(this);
  for (int w : {120, 120, 400}) StatusBar->AddPanel(w);
  lay->addWidget(StatusBar);

  // Pairs of field name and caption for each grid. They are only stored here; BindGrids applies
  // them once the dataset is open.
  FColumns = {
      {dbgEhVisMed,
       {{"C_OSSIDHD_ID", "Год.мес"}, {"VIS_DT", "Дата и время"}, {"PODR_CD_JOIN", "Подр"}, {"MDPRSSET_DESCR", "Мед перс"},
        {"VISGL_NAME", "Цель посещения"}}},
      {dbgEhVisUsl,
       {{"C_OSSIDHD_ID", "Год.мес"}, {"C_USL_OPER", "Код усл"}, {"TPP_NAME", "Вид оплаты"}, {"VISUSL_QTY", "Кол"},
        {"VISUSL_UET_QTTY", "Кол УЕТ"}, {"SIZE_NAME_SH", "Ед измер"}, {"C_OSSIDACCTP_NAME", "Вид счета"},
        {"C_USL_DESCR", "Наименование услуги"}}},
      {dbgEhVisDS,
       {{"C_OSSIDHD_ID", "Год.мес"}, {"C_DSUN_CD", "Код"}, {"C_DSTP_NAME", "Вид диагноза"},
        {"DSCH_NAME", "Характер заболевания"}, {"DS_NAME_JOIN", "Наименование диагноза"}}}};
  SetRowPainting(dbgEhVisMed, false);
  SetRowPainting(dbgEhVisUsl, false);
  SetRowPainting(dbgEhVisDS, true);

  // A double click bypasses the menu, so the states are refreshed first and a row that may not be
  // edited is ignored.
  connect(dbgEhVisMed, &QAbstractItemView::doubleClicked, this, [this] {
    UpdateActions();
    if (actVisMedEdt->isEnabled()) actVisMedEdt->trigger();
  });
  connect(dbgEhVisUsl, &QAbstractItemView::doubleClicked, this, [this] {
    UpdateActions();
    if (actVisUslEdt->isEnabled()) actVisUslEdt->trigger();
  });
  connect(dbgEhVisDS, &QAbstractItemView::doubleClicked, this, [this] {
    UpdateActions();
    if (actVisDSEdt->isEnabled()) actVisDSEdt->trigger();
  });
  connect(actViewContr, &QAction::toggled, pnlPrsContrDescr, &QWidget::setVisible);
  // Removing a tab does not delete its page, so the course list keeps its content and can be added
  // again. The index is -1 while the page is not a tab, which keeps a repeated toggle from adding
  // or removing it twice.
  connect(actViewPrsCs, &QAction::toggled, this, [this](bool on) {
    const int at = pgCtrl->indexOf(tbShPrsCs);
    if (on && at < 0) pgCtrl->addTab(tbShPrsCs, QStringLiteral("Курс лечения"));
    if (!on && at >= 0) pgCtrl->removeTab(at);
  });
  // Connected after the fixed tabs were added, so building the window does not call it. Choosing
  // the drug tab is what hands the current visit to the frame.
  connect(pgCtrl, &QTabWidget::currentChanged, this, [this] { HandDrugFrame(); });
  // The handlers write to labels and actions, so they are set only when all the controls exist.
  FSrcVisMed->OnDataChange = [this](TDataSource*, TField*) { CurrentVisitChanged(); };
  FSrcVisUsl->OnDataChange = [this](TDataSource*, TField*) {
    TDataSet* ds = FSrcVisUsl->DataSet();
    // Without a current service the labels are emptied, so they do not go on showing the texts of
    // the previous row.
    const auto text = [ds, this](const char* f) { return Rows(ds) ? ds->FieldByName(QLatin1String(f))->AsString() : QString(); };
    dbTxtSpcOccur->setText(text("C_SPCOCCUR_SET_DESCR"));
    dbTxtPrsSl->setText(text("C_PRSSL_DESCR"));
    dbTxtCntrct->setText(text("C_CNTRCT_DESCR"));
    dbTxtMdPrsSetDir->setText(text("MDPRSSET_DESCR_DIR"));
    UpdateActions();
  };
  FSrcVisDS->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
}

// ---- the lists ---------------------------------------------------------------

QVariant TfrmPersVis::Cur(TDataSet* ds, const char* field) const {
  // Gives a clear variant when there is no row, so callers need no check of their own before
  // reading a field.
  return Rows(ds) ? ds->FieldByName(QLatin1String(field))->Value() : VarNull();
}

// The checks run from left to right: a missing dataset is not asked whether it is open, and a
// closed one is not asked for rows.
bool TfrmPersVis::Rows(TDataSet* ds) const { return ds && ds->Active() && !ds->IsEmpty(); }

// Returns -1 when there is no current visit or its code is null; HandDrugFrame relies on that
// value.
int TfrmPersVis::CurVisMd() const { return VarToIntDef(Cur(FSrcVisMed->DataSet(), "VISMD_CD"), -1); }

void TfrmPersVis::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // FormShow does the one-time set-up and must come first, since FormActivate returns at once
  // without a module. FShown is set between the two, so that SetPerson and window activation leave
  // the lists alone before then.
  if (!FShown) FormShow();
  FShown = true;
  FormActivate();
}

bool TfrmPersVis::event(QEvent* e) {
  // The refresh event is consumed here and does not reach the base class.
  if (e->type() == cWmRefresh) {
    WMRefresh();
    return true;
  }
  const bool done = TFormBase::event(e);
  // Coming back to this window from another one rereads the patient and the lists, so changes made
  // elsewhere become visible.
  if (e->type() == QEvent::WindowActivate && FShown) {
    FPatient.Reload(this);  // names the register corrected meanwhile
    FormActivate();
  }
  return done;
}

void TfrmPersVis::FormShow() {
  // The modules are created once and kept for the life of the window. The queries prepared here
  // are released by UnprepareQry in the destructor.
  if (!FDm) {
    FDm = new TDtMdPersVis(this, DtMdObj);
    FDm->PrepareQry();
    FDtMdDrugCOVID = new TDtMdDrugCOVID(this, DtMdObj);
    frameDrugCOVID->Init();
    frameDrugCOVID->SetDtMdDrugCOVID(FDtMdDrugCOVID);
    frameDrugCOVID->SetDtMdObj(DtMdObj);
  }
  FDm->SetPerson(FPerson);
  // The contraception line is offered only when the global settings ask for it; without settings
  // it counts as off.
  const bool contr = gGlbVar && gGlbVar->UseContr;
  actViewContr->setVisible(contr);
  actViewContr->setChecked(contr);
  pnlPrsContrDescr->setVisible(contr);
  setWindowTitle(QStringLiteral("Посещение (ЛПУ: %1, %2)").arg(gGlbVar ? gGlbVar->LpuCd : QString(),
                                                                gGlbVar ? gGlbVar->LpuNameSh : QString()));
  FSrcVisMed->SetDataSet(FDm->IBqryVisMed);
  FSrcVisUsl->SetDataSet(FDm->IBqryVisUsl);
  FSrcVisDS->SetDataSet(FDm->IBqryVisDS);
  FSrcContr->SetDataSet(FDm->IBqryPersContr);
  FActive = FDm->IBqryVisMed;
  // -1 and the clear variants mean that no visit, service or diagnosis is to be looked up again on
  // the first opening.
  FKeptVisMd = -1;
  FKeptUsl = VarNull();
  FKeptDS = VarNull();
  pgCtrl->setCurrentWidget(tbShVisUsl);
}

void TfrmPersVis::BindGrids() {
  // The columns need the fields of an open dataset. A grid whose dataset is missing or closed is
  // only synchronised, and its columns follow on a later call.
  for (auto& [grid, cols] : FColumns) {
    TDataSource* src = grid->DataSource();
    if (src->DataSet() && src->DataSet()->Active())
      grid->BindColumns(src, cols);
    else
      grid->SyncDataSet();
  }
}

bool TfrmPersVis::OpenVisMed(int visMdCd) {
  if (!FDm || !FPerson) return false;
  // Missing globals fall back to institution -1, an empty set of payment types, no filter and a
  // null start date. The && also keeps the filter flag from being read through a null gPrivVar.
  const bool ok = FDm->OpenVisMed(gGlbVar ? gGlbVar->LpuId : -1, FPerson->Id(), gPrivVar ? gPrivVar->VisMdTppIdSet : QString(),
                                  gPrivVar && gPrivVar->IsPrmVisMedFiltered,
                                  gPrivVar ? gPrivVar->PrmVisMedDtBeg : QDate(), visMdCd);
  BindGrids();
  // Called directly so that the labels and actions are right even if the opening failed or
  // returned no rows. The result is passed on only after the window has been brought up to date.
  CurrentVisitChanged();
  return ok;
}

// Must follow OpenVisMed, because the search works on the rows that are open at that moment. A
// clear key is skipped and leaves the position as it is. The callers have already made sure that
// FDm exists.
void TfrmPersVis::LocateKept() {
  if (!VarIsClear(FKeptUsl)) FDm->IBqryVisUsl->Locate(QStringLiteral("USL_CD"), FKeptUsl);
  if (!VarIsClear(FKeptDS)) FDm->IBqryVisDS->Locate(QStringLiteral("VISDS_ID"), FKeptDS);
  UpdateActions();
}

void TfrmPersVis::FillPrsCsLst() {
  QStringList lines;
  // Cleared before the reading, so that a missing patient or a failed read leaves an empty list
  // and not the courses of the patient before.
  lstBxPrsCsLst->clear();
  if (!FPerson || !FDm->FillPrsCsLst(FPerson->Id(), lines)) return;
  lstBxPrsCsLst->addItems(lines);
  if (!lines.isEmpty()) lstBxPrsCsLst->setCurrentRow(0);
}

void TfrmPersVis::ShowPersDescr() { lblPersDescr->setText(FPatient.DescrText()); }

void TfrmPersVis::FormActivate() {
  if (!FDm) return;
  ShowPersDescr();
  // The visits are opened at the kept code before LocateKept positions the service and diagnosis
  // lists.
  OpenVisMed(FKeptVisMd);
  LocateKept();
  FillPrsCsLst();
  ActivateToolButton();
}

void TfrmPersVis::WMRefresh() {
  if (!FDm) return;
  // The keys come from the shared Prm object and are stored in the kept fields, so a later
  // activation returns to the same rows.
  FKeptVisMd = Prm.VisMdId;
  FKeptUsl = Prm.UslId;
  FKeptDS = Prm.VisDSId;
  FDm->CloseAll();
  OpenVisMed(FKeptVisMd);
  // The reminder walks through the services and ends on the first one, so it has to run before
  // LocateKept; the other way round the kept service would lose its position.
  OncoReminder();
  LocateKept();
}

void TfrmPersVis::OncoReminder() {
  TDataSet* usl = FDm->IBqryVisUsl;
  if (!Rows(usl)) return;
  try {
    // Stops at the first service that has an entry in the list, whether or not a warning was
    // needed, so the user sees one message at most. If the first of three services has none and
    // the second has one, the third is not examined.
    for (usl->First(); !usl->Eof(); usl->Next()) {
      const QVariant id = usl->FieldByName(QStringLiteral("VISUSL_ID"))->Value();
      TStringList onc(true);
      FDm->AppProcObj->FillVisUslOncDgnsLst(id.toInt(), false, onc);
      if (onc.Count() == 0) continue;
      if (!FDm->AppProcObj->ExistsPrsSlOnc(id, VarNull(), VarNull()))
        ShowWarningMsg(QStringLiteral("Не забудьте создать случай ЗНО!"));
      break;
    }
  } catch (const std::exception& e) {
    // An error is reported here and goes no further, so the refresh still reaches LocateKept.
    AppHandleException(this, e);
  }
  usl->First();
}

void TfrmPersVis::CurrentVisitChanged() {
  TDataSet* vis = FSrcVisMed->DataSet();
  dbTxtVisMdAgeExt->setText(Rows(vis) ? vis->FieldByName(QStringLiteral("VISMD_AGE_EXT"))->DisplayText() : QString());
  TDataSet* contr = FSrcContr->DataSet();
  dbTxtContrDescr->setText(Rows(contr) ? contr->FieldByName(QStringLiteral("C_CONTR_DESCR"))->AsString() : QString());
  // The frame is handed the visit only while its tab is in front; otherwise this waits until the
  // tab is chosen.
  if (pgCtrl->currentWidget() == tbShDrug) HandDrugFrame();
  UpdateActions();
}

void TfrmPersVis::HandDrugFrame() {
  if (pgCtrl->currentWidget() != tbShDrug || !FDm) return;
  const QVariant visDt = Cur(FSrcVisMed->DataSet(), "VIS_DT");
  // A visit without a date gives a null QDate. Otherwise the time is dropped and the date serves
  // as both bounds: a visit on 5 March at 14:30 gives the range 5 March to 5 March.
  const QDate date = VarIsClear(visDt) ? QDate() : visDt.toDateTime().date();
  frameDrugCOVID->SetVisMdId(CurVisMd() == -1 ? VarNull() : QVariant(CurVisMd()));
  frameDrugCOVID->SetDrugInsAllowed(true);
  frameDrugCOVID->SetDtBeg(date);
  frameDrugCOVID->SetDtEnd(date);
  frameDrugCOVID->SetFirstLastOneDay(false);
  // Comes last, after the visit and the dates have been set on the frame.
  frameDrugCOVID->FrameEnter();
}

void TfrmPersVis::GroupFocus(QWidget* now) {
  // The signal reports focus changes of the whole application. When the focus leaves the program
  // or goes to another window, the highlight and FActive stay as they were.
  if (!now || now->window() != this) return;
  for (QGroupBox* box : {grBxVisMed, grBxVisUsl, grBxVisDS}) {
    const bool in = box->isAncestorOf(now);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, in ? cFocusColor : palette().color(QPalette::Window));
    box->setPalette(pal);
    // A plain widget does not paint the Window colour of its palette by itself, so the fill is
    // switched on for the focused group and off for the others.
    box->setAutoFillBackground(in);
  }
  if (!FDm) return;
  // FActive selects the dataset whose state the status bar shows and whose rows enable
  // actVisUslRs.
  if (grBxVisMed->isAncestorOf(now)) FActive = FDm->IBqryVisMed;
  if (grBxVisDS->isAncestorOf(now)) FActive = FDm->IBqryVisDS;
  UpdateActions();
}

// Derives every state anew from the current rows, so it can be called at any time and in any
// order, even before the datasets are attached.
void TfrmPersVis::UpdateActions() {
  TDataSet* vis = FSrcVisMed->DataSet();
  TDataSet* usl = FSrcVisUsl->DataSet();
  TDataSet* ds = FSrcVisDS->DataSet();
  const bool visits = Rows(vis), services = Rows(usl), dgns = Rows(ds);
  // Changing or deleting a row needs a period that is still editable, while copying a visit needs
  // only a row.
  const bool visEdit = visits && IsOssidPrdEditable(vis);
  const bool uslEdit = services && IsOssidPrdEditable(usl);
  const bool dsEdit = dgns && IsOssidPrdEditable(ds);
  const bool hasEpmr = visits && !VarIsClear(Cur(vis, "EPMR_ID"));
  const QString sex = FPerson && FPerson->Hist() ? FPerson->Hist()->Sex() : QString();
  // Inserting depends on the level above: a visit without services allows a new service but no
  // diagnosis. Creating and editing the EPMR exclude each other through EPMR_ID, and actPrsGin
  // also needs the patient's sex to be "Ж".
  const std::pair<QAction*, bool> states[] = {
      {actVisMedEdt, visEdit},        {actVisMedDel, visEdit},         {actVisMedCopy, visits},
      {actVisMedGrpCopy, visits},     {actVisMedDir, visits},          {actVisMdDDTalonPrint, false},
      {actPersCrd, visits},           {actVisUslIns, visits},          {actVisUslEdt, uslEdit},
      {actVisUslDel, uslEdit},        {actVisUslMove, services},       {actVisUslRs, Rows(FActive)},
      {actVisDSIns, services},        {actVisDSEdt, dsEdit},           {actVisDSDel, dsEdit},
      {actPersDspInp, gGlbVar && gGlbVar->UseDispUch && dgns},
      {actPrsEPMRIns, visits && !hasEpmr}, {actPrsEPMREdt, hasEpmr},
      {actPrsGin, visits && sex == QStringLiteral("Ж")}, {actPrsPediatr, visits}};
  for (const auto& [a, on] : states) a->setEnabled(on);
  // The windows of other areas that are not in the program stay off and say so.
  const std::tuple<QAction*, const char*, bool> others[] = {{actPrsEPMC, "TfrmEPMC", visits},
                                                            {actPrsSlOnc, "TfrmPrsSlOnc", services}};
  for (const auto& [a, cls, on] : others) {
    // The window class is looked up by name at run time, so the action becomes available as soon
    // as that class is registered, without a change here.
    const bool there = FindFormClass(QLatin1String(cls)) != nullptr;
    a->setEnabled(there && on);
    a->setToolTip(there ? a->text() : NotImplementedHint());
  }
  StatusBarShowState(StatusBar, 1, FActive);
}

void TfrmPersVis::closeEvent(QCloseEvent* event) {
  // A visit editor kept open by its close question keeps this window open too.
  if (!CloseOwnedForms(this) || (FDm && !FDm->CloseAll())) {
    event->ignore();
    return;
  }
  TFormBase::closeEvent(event);
  // The base class may also refuse the close. A modal window is not freed here and sends no
  // notice, as its caller may still use it after the dialog ends.
  if (!event->isAccepted() || isModal()) return;
  NotifyMainFormFree(TCloseAction::caFree, cFormCode);
  // Deletion is put off until control is back in the event loop, because this object is still
  // handling its own close event.
  deleteLater();
}
