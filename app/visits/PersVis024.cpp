/*
 * Shows one visit of a patient as a dialog and lets the user fill in, evaluate, print and save it
 * through a data module made on first use. The visit key, date, patient and doctor values must be
 * set before the window is shown; showing it runs OpenVisit, which loads the module, binds the
 * grids and fills the labels. Boxes write to the visit row through field binders or the look-up
 * handlers, and RowChanged carries changes of that row back to the labels and look-up boxes. The
 * navigator and F2/F9 act on the dataset of dSrcActive, which follows the entered grid and goes
 * back to the visit row when a page changes. Pickers store their choices by visit key in their own
 * dialogs, after which the affected lists are reopened.
 */
#include "PersVis024.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMLookup.h"
#include "DMPersVis024.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "FieldBinder.h"
#include "FormActions.h"
#include "GetComplaint.h"
#include "GetMedDir.h"
#include "GetPkzNPR.h"
#include "GetPkzNPR46.h"
#include "GetPkzPov.h"
#include "GetStatPres.h"
#include "IBQuery.h"
#include "MedDir.h"
#include "PrmInform.h"
#include "VarUtils.h"
#include "WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <tuple>

namespace {

TField* F(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name)); }

QLabel* NewLabel(QWidget* owner, const char* name, bool bold = false) {
  auto* l = new QLabel(owner);
  l->setObjectName(QLatin1String(name));
  if (bold) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  return l;
}

QToolButton* NewChoiceButton(QWidget* owner, const char* name, const QString& hint) {
  auto* b = new QToolButton(owner);
  b->setObjectName(QLatin1String(name));
  b->setText(QStringLiteral("Выбор"));
  b->setToolTip(hint);
  // A click on the button does not move the focus, so the grid or box being worked on is not left
  // by the click itself and stays the target of the focus-based code.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

QPushButton* NewButton(QWidget* owner, const char* name, const QString& text, const QString& hint = QString()) {
  auto* b = new QPushButton(text, owner);
  b->setObjectName(QLatin1String(name));
  // In a dialog an auto-default button takes over Enter once it has the focus. With this off,
  // Enter stays with the one button made default in BuildBottom.
  b->setAutoDefault(false);
  if (!hint.isEmpty()) b->setToolTip(hint);
  return b;
}

TDBGridEh* NewGrid(QWidget* owner, const char* name, bool editable = false) {
  auto* g = new TDBGridEh(owner);
  g->setObjectName(QLatin1String(name));
  // The list grids get their rows from the picker dialogs, so typing in a cell is switched off.
  // The grid of directions is the one created as editable.
  if (!editable) g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return g;
}

// The navigator's width with the move and delete buttons, with the move
// buttons only, and with all of them.
constexpr int cNavListWidth = 120;
constexpr int cNavMoveWidth = 96;
constexpr int cNavFullWidth = 216;

}  // namespace

// The constructor builds widgets and actions but must not call DtMd(), because the module needs
// DtMdObj, which is known later. Anything here that needs the module therefore sits in a lambda
// that asks for it when it runs.
TfrmPersVis024::TfrmPersVis024(QWidget* owner)
    : TFormBase(owner), dSrcActive(new TDataSource), FVisSrc(new TDataSource), FMdDirSrc(new TDataSource) {
  setObjectName(QStringLiteral("frmPersVis024"));
  setWindowTitle(QStringLiteral("Посещение специалиста 024"));
  auto* lay = new QVBoxLayout(this);
  // The actions and the print menu come first: BuildHead puts them on the toolbar and BuildVisPage
  // hangs one on the grid of directions, and both would otherwise read unset pointers.
  BuildActions();
  BuildHead(lay);
  pgCtrl = new QTabWidget(this);
  pgCtrl->setObjectName(QStringLiteral("pgCtrl"));
  tbShVis = BuildVisPage();
  tbShPrfVis = BuildPrfPage();
  pgCtrl->addTab(tbShVis, QStringLiteral("Прием"));
  pgCtrl->addTab(tbShPrfVis, QStringLiteral("Профприем"));
  lay->addWidget(pgCtrl, 1);
  lay->addWidget(BuildBottom());
  // Entering either page or an inner page of "Профприем" works on the visit row.
  connect(pgCtrl, &QTabWidget::currentChanged, this, [this] { SetActive(DtMd()->IBqryVisMed()); });
  // Both tab connections are made after the tabs were added. Adding the first tab to a QTabWidget
  // already emits currentChanged, which would run SetActive and create the module too early.
  connect(pgCtrlPrf, &QTabWidget::currentChanged, this, [this] { SetActive(DtMd()->IBqryVisMed()); });
  // The filter goes on the child widgets that exist at this point, so a widget created later gets
  // none of the grid switching or the F2/F9 handling unless it is installed there as well.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  resize(840, 660);
}

// Returns the module, creating and wiring it on the first call. FDm is assigned before any source
// is wired because the handlers RowChanged and UpdateActions call DtMd() themselves; with FDm
// still null, such a call would create a second module.
TDtMdPersVis024* TfrmPersVis024::DtMd() {
  if (FDm) return FDm;
  // Made on the window's database access object, known once the window is created.
  FDm = new TDtMdPersVis024(this, DtMdObj);
  TDataSet* row = FDm->IBqryVisMed();
  // The boxes were only noted in FBoundEdits while the pages were built, since no dataset existed
  // then. Here each one gets its binder to the visit row.
  for (const auto& [edit, field] : FBoundEdits) new TFieldBinder(edit, row, QLatin1String(field), edit);
  // FVisSrc stays on the visit row for good, unlike dSrcActive, which moves from dataset to
  // dataset. That way RowChanged is still told about the visit while the user works in a grid.
  FVisSrc->SetDataSet(row);
  FVisSrc->OnDataChange = [this](TDataSource*, TField* f) { RowChanged(f); };
  FMdDirSrc->SetDataSet(FDm->IBDSVisMedMdDir());
  // Whether a direction can be printed depends on the current row of this list, so both a move to
  // another row and a change of state recheck the actions.
  FMdDirSrc->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  FMdDirSrc->OnStateChange = [this](TDataSource*, TField*) { UpdateActions(); };
  dSrcActive->SetDataSet(row);
  return FDm;
}

// Takes the links to the module apart before deleting it: event filters and binders first, then
// the grids, then the window's own sources. The module is deleted here in the body, while the
// labels its data handlers write to still exist; child widgets are destroyed later, by the base
// class.
TfrmPersVis024::~TfrmPersVis024() {
  for (QWidget* w : findChildren<QWidget*>()) {
    // Removed first so that focus changes during the teardown cannot reach the handlers, which
    // would go to the module through DtMd().
    w->removeEventFilter(this);
    if (TFieldBinder* b = TFieldBinder::Of(w)) delete b;
  }
  for (TDBGridEh* g : findChildren<TDBGridEh*>()) g->SetDataSource(nullptr);
  for (TDataSource* s : {dSrcActive, FVisSrc, FMdDirSrc}) {
    s->SetDataSet(nullptr);
    delete s;
  }
  delete FDm;  // commits what was posted or deleted
}

// ---- layout ---------------------------------------------------------------------------

void TfrmPersVis024::OnClick(QAbstractButton* button, void (TfrmPersVis024::*handler)()) {
  // Connects a button to a method of the window by way of RunClick, the same wrapper that the
  // navigator, the look-up boxes and the F2/F9 keys use. A new button should be connected through
  // here rather than directly.
  connect(button, &QAbstractButton::clicked, this, [this, handler] { RunClick([this, handler] { (this->*handler)(); }); });
}

void TfrmPersVis024::BuildActions() {
  const auto act = [this](const char* caption, const char* name, const QKeySequence& key,
                          const std::function<void()>& run) {
    return NewRunAction(this, QString::fromUtf8(caption), name, key, nullptr, run);
  };
  // Turns a print method of the module into a handler. DtMd() is evaluated when the action runs,
  // not when the action is built, and the bool result of the print is dropped.
  const auto print = [this](bool (TDtMdPersVis024::*run)()) { return [this, run] { (DtMd()->*run)(); }; };
  actLookup = act("Справочник", "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return), [this] { actLookupExecute(); });
  actLookup->setToolTip(QStringLiteral("Вызов справочника"));
  actFieldClear = act("Очистить", "actFieldClear", QKeySequence(Qt::SHIFT | Qt::Key_F4), [this] { actFieldClearExecute(); });
  actFieldClear->setToolTip(QStringLiteral("Очистить поле "));
  actPrintVis = act("Печать приема", "actPrintVis", QKeySequence(Qt::CTRL | Qt::Key_P), print(&TDtMdPersVis024::PrintVis));
  actPrintPrfVis = act("Печать профприема", "actPrintPrfVis", {}, print(&TDtMdPersVis024::PrintPrfVis));
  actPrintMdDir = act("Печать направления", "actPrintMdDir", {}, print(&TDtMdPersVis024::PrintMdDir));
  actRefreshDS = act("Обновить НД", "actRefreshDS", QKeySequence(Qt::CTRL | Qt::Key_R), [this] { OpenVisit(); });
  actPrintRecom = act("Печать рекомендаций", "actPrintRecom", {}, print(&TDtMdPersVis024::PrintChldRecom));
  actPrintMdDirs = act("Печать направлений", "actPrintMdDirs", {}, [this] { DtMd()->PrintMdDirs(); });
  actPrintMdDirGrp = act("Печать группы направлений", "actPrintMdDirGrp", {}, [this] { DtMd()->PrintMdDirGrps(); });
  actPrintMdDirR15 = act("Печать направлений на анализы", "actPrintMdDirR15", {}, print(&TDtMdPersVis024::PrintMdDirR15));
  actPrintInformCause = act("По причине", "actPrintInformCause", {}, [this] { actPrintInformCauseExecute(); });
  // The number selects the certificate: 2 for admission, 3 for the pool, 4 for a sports section.
  // Number 1, by cause, needs a period and a reason first and so goes through
  // actPrintInformCauseExecute.
  actPrintInformAdm = act("На допуск", "actPrintInformAdm", {}, [this] { DtMd()->PrintInform(2); });
  actPrintInformPool = act("На допуск в бассейн", "actPrintInformPool", {}, [this] { DtMd()->PrintInform(3); });
  actPrintInformSport = act("На допуск в спортивную секцию", "actPrintInformSport", {}, [this] { DtMd()->PrintInform(4); });
  popMnPrint = new QMenu(this);
  popMnPrint->setObjectName(QStringLiteral("popMnPrint"));
  // actPrintMdDir is left out on purpose of this list: it prints the one selected direction and is
  // offered in the context menu of that grid.
  for (QAction* a : {actPrintVis, actPrintPrfVis, actPrintRecom, actPrintMdDirs, actPrintMdDirGrp, actPrintMdDirR15})
    popMnPrint->addAction(a);
  QMenu* inform = popMnPrint->addMenu(QStringLiteral("Печать справки"));
  for (QAction* a : {actPrintInformCause, actPrintInformAdm, actPrintInformPool, actPrintInformSport}) inform->addAction(a);
  popMnPrint->setDefaultAction(actPrintVis);
}

void TfrmPersVis024::BuildHead(QVBoxLayout* lay) {
  auto* head = new QHBoxLayout();
  head->addWidget(new QLabel(QStringLiteral("Пациент:"), this));
  lblPrsDescr = NewLabel(this, "lblPrsDescr", true);
  head->addWidget(lblPrsDescr, 1);
  head->addWidget(new QLabel(QStringLiteral("Дата:"), this));
  lblVisDt = NewLabel(this, "lblVisDt", true);
  head->addWidget(lblVisDt);
  head->addWidget(new QLabel(QStringLiteral("Возраст:"), this));
  lblAge = NewLabel(this, "lblAge", true);
  head->addWidget(lblAge);
  lay->addLayout(head);
  tlBar = new QToolBar(this);
  tlBar->setObjectName(QStringLiteral("tlBar"));
  DBNavigator = new TDBNavigatorExt(tlBar);
  DBNavigator->setObjectName(QStringLiteral("DBNavigator"));
  const char* const hints[] = {"Первая запись ",      "Предыдующая запись",        "Следующая запись",
                               "Последняя запись",    "Новая запись (Ins)",        "Удалить запись (Ctrl+Del)",
                               "Изменить (F9)",       "Записать (F2)",             "Отменить изменения",
                               "Обновить"};
  // The hints are picked by button number, so their order must match TNavigateBtn and there must
  // be one for every number below nbCount. A button added to the navigator needs a text here in
  // the same position.
  for (int b = 0; b < TDBNavigatorExt::nbCount; ++b) DBNavigator->Button(TDBNavigatorExt::TNavigateBtn(b))->setToolTip(QString::fromUtf8(hints[b]));
  // Reloading goes through actRefreshDS, which runs the whole of OpenVisit, so the navigator's own
  // refresh button is hidden.
  DBNavigator->Button(TDBNavigatorExt::nbRefresh)->setVisible(false);
  DBNavigator->setFixedWidth(cNavFullWidth);
  // The dataset is looked up at the moment of the click, so one navigator serves the visit row and
  // all the grids, depending on what SetActive last set.
  connect(DBNavigator, &TDBNavigatorExt::ButtonClicked, this,
          [this](int b) { RunClick([this, b] { DataSetNavigate(ActiveDataSet(), b); }); });
  tlBar->addWidget(DBNavigator);
  for (QAction* a : {actLookup, actFieldClear, actRefreshDS}) tlBar->addAction(a);
  tlBtnPrint = new QToolButton(tlBar);
  tlBtnPrint->setObjectName(QStringLiteral("tlBtnPrint"));
  tlBtnPrint->setDefaultAction(actPrintVis);
  tlBtnPrint->setMenu(popMnPrint);
  tlBtnPrint->setPopupMode(QToolButton::MenuButtonPopup);
  tlBtnPrint->setFocusPolicy(Qt::NoFocus);
  tlBar->addWidget(tlBtnPrint);
  lay->addWidget(tlBar);
}

// Creates the box and notes its field; the binding itself happens in DtMd(). A box made after the
// first call of DtMd() would therefore stay unbound.
QLineEdit* TfrmPersVis024::NewFieldEdit(const char* name, const char* field) {
  auto* e = new QLineEdit(this);
  e->setObjectName(QLatin1String(name));
  FBoundEdits.push_back({e, field});
  return e;
}

// Builds a combo box over a look-up table and ties it to an id field of the visit row. The items
// are read once, at construction, so later changes of the table do not show. The pointer in field
// is kept by the handler and in FLookupBoxes, so callers must pass a string that lives as long as
// the window, such as a literal.
QComboBox* TfrmPersVis024::NewLookupBox(const char* name, const char* table, const char* idField,
                                        const char* nameField, const char* field) {
  auto* box = new QComboBox(this);
  box->setObjectName(QLatin1String(name));
  // Item 0 is the blank choice holding Null. RowChanged relies on it being first: it falls back to
  // index 0 and searches from 1.
  box->addItem(QString(), VarNull());
  // Without the look-up module, or with the table missing or closed, the box is left with the
  // blank item alone instead of failing.
  if (TClientDataSet* t = gDtMdLookup ? gDtMdLookup->Table(QLatin1String(table)) : nullptr; t && t->Active()) {
    // The table belongs to the shared look-up module, and reading it moves its cursor. The
    // bookmark puts the cursor back for other users of the table.
    const TBookmark pos = t->GetBookmark();
    for (t->First(); !t->Eof(); t->Next())
      box->addItem(F(t, nameField)->AsString(), F(t, idField)->Value());
    if (t->BookmarkValid(pos)) t->GotoBookmark(pos);
  }
  // The activated signal comes from a choice by the user and not from setCurrentIndex. RowChanged
  // can thus set the box from the row without the value being written straight back and the row
  // going into edit.
  connect(box, &QComboBox::activated, this, [this, box, field](int index) {
    RunClick([this, box, field, index] {
      TDataSet* row = DtMd()->IBqryVisMed();
      if (!row->Active()) return;
      // Edit is called from the browse state alone, so a row already being edited or inserted
      // keeps its pending changes. The new value is not posted here.
      if (row->State() == dsBrowse) row->Edit();
      const QVariant id = box->itemData(index);
      F(row, field)->SetValue(VarIsClear(id) ? VarNull() : id);
    });
  });
  FLookupBoxes.push_back({box, field});
  return box;
}

QWidget* TfrmPersVis024::BuildVisPage() {
  auto* page = new QWidget(this);
  auto* lay = new QVBoxLayout(page);
  auto* top = new QHBoxLayout();
  dbEdIllDayCnt = NewFieldEdit("dbEdIllDayCnt", "VISMD_ILL_DAY_CNT");
  dbEdTmprt = NewFieldEdit("dbEdTmprt", "VISMD_TMPRT");
  lblPersStat = NewLabel(page, "lblPersStat", true);
  for (QLineEdit* e : {dbEdIllDayCnt, dbEdTmprt}) e->setFixedWidth(70);
  top->addWidget(new QLabel(QStringLiteral("Дней заболевания:"), page));
  top->addWidget(dbEdIllDayCnt);
  top->addWidget(new QLabel(QStringLiteral("Температура:"), page));
  top->addWidget(dbEdTmprt);
  top->addWidget(new QLabel(QStringLiteral("Состояние:"), page));
  top->addWidget(lblPersStat, 1);
  lay->addLayout(top);
  pgCtrlVis = new QTabWidget(page);
  pgCtrlVis->setObjectName(QStringLiteral("pgCtrlVis"));
  auto* exam = new QWidget(pgCtrlVis);
  auto* examLay = new QGridLayout(exam);
  dbgVisMedCmpl = NewGrid(exam, "dbgVisMedCmpl");
  spBtnGetComplaint = NewChoiceButton(exam, "spBtnGetComplaint", QStringLiteral("Выбор списка жалоб"));
  dbgVisitDS = NewGrid(exam, "dbgVisitDS");
  lblDsNameJoin = NewLabel(exam, "lblDsNameJoin");
  lblDsNameJoin->setWordWrap(true);
  examLay->addWidget(new QLabel(QStringLiteral("Жалобы:"), exam), 0, 0);
  examLay->addWidget(spBtnGetComplaint, 0, 1, Qt::AlignRight);
  examLay->addWidget(dbgVisMedCmpl, 1, 0, 1, 2);
  examLay->addWidget(new QLabel(QStringLiteral("Диагноз:"), exam), 2, 0);
  examLay->addWidget(dbgVisitDS, 3, 0, 1, 2);
  examLay->addWidget(lblDsNameJoin, 4, 0, 1, 2);
  pgCtrlVis->addTab(exam, QStringLiteral("Осмотр"));
  auto* dir = new QWidget(pgCtrlVis);
  auto* dirLay = new QGridLayout(dir);
  dbgVisMedMdDir = NewGrid(dir, "dbgVisMedMdDir", true);
  // With this policy the grid offers its own actions as the context menu, so adding actPrintMdDir
  // to the grid is enough and no menu has to be built.
  dbgVisMedMdDir->setContextMenuPolicy(Qt::ActionsContextMenu);
  dbgVisMedMdDir->addAction(actPrintMdDir);
  spBtnGetMedDir = NewChoiceButton(dir, "spBtnGetMedDir", QStringLiteral("Выбор списка направлений"));
  dirLay->addWidget(spBtnGetMedDir, 0, 1, Qt::AlignRight);
  dirLay->addWidget(dbgVisMedMdDir, 1, 0, 1, 2);
  pgCtrlVis->addTab(dir, QStringLiteral("Направление"));
  lay->addWidget(pgCtrlVis, 1);
  OnClick(spBtnGetComplaint, &TfrmPersVis024::spBtnGetComplaintClick);
  OnClick(spBtnGetMedDir, &TfrmPersVis024::spBtnGetMedDirClick);
  return page;
}

// Builds the inner tabs one after another; g is reused and points to the layout of the latest tab,
// so widgets must be added before the next call of tab.
QWidget* TfrmPersVis024::BuildPrfPage() {
  auto* page = new QWidget(this);
  auto* lay = new QVBoxLayout(page);
  pgCtrlPrf = new QTabWidget(page);
  pgCtrlPrf->setObjectName(QStringLiteral("pgCtrlPrf"));
  const auto tab = [this](const QString& caption) {
    auto* w = new QWidget(pgCtrlPrf);
    pgCtrlPrf->addTab(w, caption);
    return new QGridLayout(w);
  };
  // The page is just the first parent of these labels. Adding a widget to the layout of a tab
  // makes it a child of that tab, which is why the helpers can create everything on the page.
  const auto label = [page](const char* text) { return new QLabel(QString::fromUtf8(text), page); };
  // A list tab: its caption with the choice button over the grid, and the
  // evaluation with its button on the given row below.
  const auto listHead = [&label](QGridLayout* grid, const char* caption, QToolButton* choice) {
    grid->addWidget(label(caption), 0, 0);
    grid->addWidget(choice, 0, 2, Qt::AlignRight);
  };
  const auto evalRow = [&label](QGridLayout* grid, int row, QLabel* name, QPushButton* button) {
    grid->addWidget(label("Оценка:"), row, 0);
    grid->addWidget(name, row, 1);
    grid->addWidget(button, row, 2);
  };
  QGridLayout* g = tab(QStringLiteral("Анамнез"));
  dbLCmbBxAnmnz = NewLookupBox("dbLCmbBxAnmnz", "clDSAnamnez", "ANMNZ_ID", "ANMNZ_NAME", "ANMNZ_ID");
  g->addWidget(label("Анамнез:"), 0, 0);
  g->addWidget(dbLCmbBxAnmnz, 0, 1);
  g->setRowStretch(1, 1);

  g = tab(QStringLiteral("ФР"));
  dbEdWeight = NewFieldEdit("dbEdWeight", "VISMD_WEIGHT");
  dbEdHeight = NewFieldEdit("dbEdHeight", "VISMD_HEIGHT");
  dbEdCircChest = NewFieldEdit("dbEdCircChest", "VISMD_CIRC_CHEST");
  dbEdCircHead = NewFieldEdit("dbEdCircHead", "VISMD_CIRC_HEAD");
  dbEdSpringSizeX = NewFieldEdit("dbEdSpringSizeX", "VISMD_SPRING_SIZE_X");
  dbEdSpringSizeY = NewFieldEdit("dbEdSpringSizeY", "VISMD_SPRING_SIZE_Y");
  dbEdToothCnt = NewFieldEdit("dbEdToothCnt", "VISMD_TOOTH_CNT");
  const std::tuple<const char*, QLineEdit*, const char*> measures[] = {{"Вес:", dbEdWeight, "кг"},
                                                                      {"Рост:", dbEdHeight, "см"},
                                                                      {"Окружность груди:", dbEdCircChest, "см"},
                                                                      {"Окружность головы:", dbEdCircHead, "см"}};
  // Counts the rows of the left half. The four measures take rows 0 to 3, the fontanelle row 4 and
  // the teeth row 5, so row ends at 6 and the stretch given to it below keeps the fields at the
  // top. A measure added to the array moves the rest down by itself.
  int row = 0;
  for (const auto& [text, edit, unit] : measures) {
    g->addWidget(label(text), row, 0);
    g->addWidget(edit, row, 1);
    g->addWidget(label(unit), row++, 2);
  }
  auto* spring = new QHBoxLayout();
  spring->addWidget(dbEdSpringSizeX);
  spring->addWidget(label("Х"));
  spring->addWidget(dbEdSpringSizeY);
  g->addWidget(label("Родничок:"), row, 0);
  g->addLayout(spring, row, 1);
  g->addWidget(label("см"), row++, 2);
  g->addWidget(label("Количество зубов:"), row, 0);
  g->addWidget(dbEdToothCnt, row++, 1);
  for (QLineEdit* e : {dbEdWeight, dbEdHeight, dbEdCircChest, dbEdCircHead, dbEdToothCnt}) e->setFixedWidth(90);
  for (QLineEdit* e : {dbEdSpringSizeX, dbEdSpringSizeY}) e->setFixedWidth(38);
  g->setColumnMinimumWidth(3, 30);
  lblSmtchName = NewLabel(page, "lblSmtchName", true);
  lblGrmnchName = NewLabel(page, "lblGrmnchName", true);
  lblCrcHdName = NewLabel(page, "lblCrcHdName", true);
  const std::pair<const char*, QLabel*> classes[] = {
      {"Соматичность:", lblSmtchName}, {"Гармоничность:", lblGrmnchName}, {"Окружность головы:", lblCrcHdName}};
  // The results stand beside the measures in columns 4 and 5 of rows 0 to 2, with the button in
  // row 3. These rows are fixed and do not follow the counter used on the left.
  for (int i = 0; i < 3; ++i) {
    g->addWidget(label(classes[i].first), i, 4);
    g->addWidget(classes[i].second, i, 5);
  }
  btnGetFR = NewButton(page, "btnGetFR", QStringLiteral("Оценка"));
  g->addWidget(btnGetFR, 3, 5, Qt::AlignLeft);
  g->setColumnStretch(5, 1);
  g->setRowStretch(row, 1);

  g = tab(QStringLiteral("НПР до 4 лет"));
  dbgVisMedNPR = NewGrid(page, "dbgVisMedNPR");
  lblNprName = NewLabel(page, "lblNprName", true);
  spBtnGetPkzNPR = NewChoiceButton(page, "spBtnGetPkzNPR", QStringLiteral("Выбор показателей НПР"));
  btnNPR = NewButton(page, "btnNPR", QStringLiteral("Оценка"));
  listHead(g, "Показатели НПР при осмотре:", spBtnGetPkzNPR);
  g->addWidget(dbgVisMedNPR, 1, 0, 1, 3);
  evalRow(g, 2, lblNprName, btnNPR);

  g = tab(QStringLiteral("НПР 4-6 лет"));
  dbgVisMedNPR46Pos = NewGrid(page, "dbgVisMedNPR46Pos");
  dbgVisMedNPR46Neg = NewGrid(page, "dbgVisMedNPR46Neg");
  lblNpr46Name = NewLabel(page, "lblNpr46Name", true);
  spBtnGetPkzNPR46 = NewChoiceButton(page, "spBtnGetPkzNPR46", QStringLiteral("Выбор показателей НПР 4-6 лет"));
  btnNPR46 = NewButton(page, "btnNPR46", QStringLiteral("Оценка"));
  listHead(g, "Норма:", spBtnGetPkzNPR46);
  g->addWidget(dbgVisMedNPR46Pos, 1, 0, 1, 3);
  g->addWidget(label("Отклонение:"), 2, 0);
  g->addWidget(dbgVisMedNPR46Neg, 3, 0, 1, 3);
  evalRow(g, 4, lblNpr46Name, btnNPR46);

  g = tab(QStringLiteral("Функц. сост."));
  dbgVisMedPov = NewGrid(page, "dbgVisMedPov");
  lblPovPosName = NewLabel(page, "lblPovPosName");
  lblPovNegName = NewLabel(page, "lblPovNegName");
  lblFstName = NewLabel(page, "lblFstName", true);
  lblFstName->setWordWrap(true);
  spBtnGetPkzPov = NewChoiceButton(page, "spBtnGetPkzPov", QStringLiteral("Выбор показателей поведения"));
  btnFuncSost = NewButton(page, "btnFuncSost", QStringLiteral("Оценка"));
  listHead(g, "Показатели поведения:", spBtnGetPkzPov);
  g->addWidget(dbgVisMedPov, 1, 0, 1, 3);
  g->addWidget(label("Норма:"), 2, 0);
  g->addWidget(lblPovPosName, 2, 1, 1, 2);
  g->addWidget(label("Отклонение:"), 3, 0);
  g->addWidget(lblPovNegName, 3, 1, 1, 2);
  evalRow(g, 4, lblFstName, btnFuncSost);

  g = tab(QStringLiteral("Резистентность"));
  dbLCmbBxRzstn = NewLookupBox("dbLCmbBxRzstn", "clDSRezistent", "RZSTN_ID", "RZSTN_NAME", "RZSTN_ID");
  g->addWidget(label("Резистентность:"), 0, 0);
  g->addWidget(dbLCmbBxRzstn, 0, 1);
  g->setRowStretch(1, 1);

  g = tab(QStringLiteral("Хронич. заболев."));
  dbEdDsunCdChron = NewFieldEdit("dbEdDsunCdChron", "DSUN_CD_CHRON");
  KbdLayoutEngWhileFocused(dbEdDsunCdChron);
  g->addWidget(label("Диагноз хронического заболевания:"), 0, 0);
  g->addWidget(dbEdDsunCdChron, 0, 1);
  g->setRowStretch(1, 1);

  g = tab(QStringLiteral("Прочее"));
  dbLCmbBxVcnBcgRslt =
      NewLookupBox("dbLCmbBxVcnBcgRslt", "clDSVcnBCGRslt", "VCN_BCG_RSLT_ID", "VCN_BCG_RSLT_NAME", "VCN_BCG_RSLT_ID");
  // Kept as a member, unlike the other captions, because it is enabled and disabled together with
  // the size box.
  lblVcnBcgRsltSize = new QLabel(QStringLiteral("Размер (мм):"), page);
  lblVcnBcgRsltSize->setObjectName(QStringLiteral("lblVcnBcgRsltSize"));
  dbEdVcnBcgRsltSize = NewFieldEdit("dbEdVcnBcgRsltSize", "VISMD_VCN_BCG_RSLT_SIZE");
  dbEdVcnBcgRsltSize->setFixedWidth(70);
  dbLCmbBxFdTp = NewLookupBox("dbLCmbBxFdTp", "clDSFeedTp", "FDTP_ID", "FDTP_NAME", "FDTP_ID");
  g->addWidget(label("Состояние прививки БЦЖ:"), 0, 0);
  g->addWidget(dbLCmbBxVcnBcgRslt, 0, 1);
  g->addWidget(lblVcnBcgRsltSize, 0, 2);
  g->addWidget(dbEdVcnBcgRsltSize, 0, 3);
  g->addWidget(label("Вскармливание:"), 1, 0);
  g->addWidget(dbLCmbBxFdTp, 1, 1);
  g->setRowStretch(2, 1);

  lay->addWidget(pgCtrlPrf, 1);
  OnClick(btnGetFR, &TfrmPersVis024::btnGetFRClick);
  OnClick(btnNPR, &TfrmPersVis024::btnNPRClick);
  OnClick(btnNPR46, &TfrmPersVis024::btnNPR46Click);
  OnClick(btnFuncSost, &TfrmPersVis024::btnFuncSostClick);
  OnClick(spBtnGetPkzNPR, &TfrmPersVis024::spBtnGetPkzNPRClick);
  OnClick(spBtnGetPkzNPR46, &TfrmPersVis024::spBtnGetPkzNPR46Click);
  OnClick(spBtnGetPkzPov, &TfrmPersVis024::spBtnGetPkzPovClick);
  return page;
}

QWidget* TfrmPersVis024::BuildBottom() {
  auto* w = new QWidget(this);
  auto* g = new QGridLayout(w);
  g->setContentsMargins(0, 0, 0, 0);
  dbgVisMedStPr = NewGrid(w, "dbgVisMedStPr");
  dbgVisMedStPr->setMaximumHeight(110);
  spBtnGetStatPreas = NewChoiceButton(w, "spBtnGetStatPreas", QStringLiteral("Выбор списка Status Present"));
  dbEdGrpZdCd = NewFieldEdit("dbEdGrpZdCd", "GRPZD_CD");
  dbEdGrpZdCd->setFixedWidth(70);
  dbEdGrpZdCd->setToolTip(QStringLiteral("Заключительная группа здоровья"));
  btnGrpZd = NewButton(w, "btnGrpZd", QStringLiteral("Определить"), QStringLiteral("Определить группу здоровья"));
  btnOk = NewButton(w, "btnOk", QStringLiteral("Ok"), QStringLiteral("Записать "));
  // The default button: Enter in a one-line box presses Ok without moving the focus, which is why
  // btnOkClick has to store the focused box itself.
  btnOk->setDefault(true);
  btnCancel = NewButton(w, "btnCancel", QStringLiteral("Отмена"));
  g->addWidget(new QLabel(QStringLiteral("Status Preasens:"), w), 0, 0);
  g->addWidget(spBtnGetStatPreas, 0, 5, Qt::AlignRight);
  g->addWidget(dbgVisMedStPr, 1, 0, 1, 6);
  g->addWidget(new QLabel(QStringLiteral("Группа здоровья:"), w), 2, 0);
  g->addWidget(dbEdGrpZdCd, 2, 1);
  g->addWidget(btnGrpZd, 2, 2);
  g->setColumnStretch(3, 1);
  g->addWidget(btnOk, 2, 4);
  g->addWidget(btnCancel, 2, 5);
  OnClick(spBtnGetStatPreas, &TfrmPersVis024::spBtnGetStatPreasClick);
  OnClick(btnGrpZd, &TfrmPersVis024::btnGrpZdClick);
  OnClick(btnOk, &TfrmPersVis024::btnOkClick);
  // Cancel just calls reject. It does not store the box being typed in, and it does not take back
  // rows that a grid or an evaluation has already posted.
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  return w;
}

// Ties the grids to the module's sources and names their columns. It runs after OpenVisMed has
// succeeded, and again on each refresh.
void TfrmPersVis024::BindGrids() {
  using TCols = std::vector<std::pair<QString, QString>>;
  const std::tuple<TDBGridEh*, TDataSource*, TCols> grids[] = {
      {dbgVisMedCmpl, DtMd()->dSrcVisMedCmpl(), {{"CMPL_NAME", "Жалоба"}}},
      {dbgVisitDS, DtMd()->dSrcVisDS(), {{"DSUN_CD", "DS"}, {"DSCH_NAME", "ХарактЗаб"}, {"C_DSTP_NAME", "Вид DS"}}},
      {dbgVisMedMdDir, DtMd()->dSrcVisMedMdDir(), {{"MDDIR_ID", "ИдНапр"}, {"MDDIR_DESCR", "Направление"}}},
      {dbgVisMedNPR, DtMd()->dSrcVisMedNPR(),
       {{"PKZNPRGR_CD", "Код"}, {"PKZNPR_NAME", "Наименование показателя"}, {"PKZNPR_AGE_EXT", "Возраст"}}},
      {dbgVisMedNPR46Pos, DtMd()->dSrcVisMedNPR46Pos(),
       {{"VISMDNPR46_N_REC", "№"}, {"PKZNPR46GR_NAME", "Группа"}, {"PKZNPR46POS_NAME", "Показатель"}}},
      {dbgVisMedNPR46Neg, DtMd()->dSrcVisMedNPR46Neg(),
       {{"VISMDNPR46_N_REC", "№"}, {"PKZNPR46GR_NAME", "Группа"}, {"PKZNPR46NEG_NAME", "Показатель"}}},
      {dbgVisMedPov, DtMd()->dSrcVisMedPov(),
       {{"PKZPOVGR_ID", "ИдГрп"}, {"PKZPOVPOS_ID", "Ид(+)"}, {"PKZPOVNEG_ID", "Ид(-)"},
        {"PKZPOVGR_NAME", "Наименование показателя"}}},
      {dbgVisMedStPr, DtMd()->dSrcVisMedStPr(), {{"STPR_DESCR", "Описание состояния"}}}};
  // Column widths follow the field name. A field ending in NAME or DESCR gets 420 in a list of up
  // to two columns and 300 in a longer one; anything else gets 70. So MDDIR_DESCR, one of two
  // columns, is 420 wide, while PKZPOVGR_NAME, one of four, is 300 beside three id columns of 70.
  for (const auto& [grid, source, cols] : grids) {
    grid->BindColumns(source, cols);
    // The names take the room left by the codes.
    for (const auto& [field, title] : cols) grid->Column(field).Width = field.endsWith(u"NAME") || field.endsWith(u"DESCR") ? (cols.size() > 2 ? 300 : 420) : 70;
    grid->ApplyColumns();
  }
  // The look-up follows the selected column of the directions.
  connect(dbgVisMedMdDir->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateActions(); });
  // The directions can be typed into, but by their id alone; the description is shown for reading.
  // The columns are applied once more because the loop above had applied them before this change.
  dbgVisMedMdDir->Column(QStringLiteral("MDDIR_DESCR")).ReadOnly = true;
  dbgVisMedMdDir->ApplyColumns();
  // The grids filled by picker dialogs. While one of them has the focus, GridEntered leaves the
  // navigator with the move and delete buttons, since rows are added through the picker.
  FListGrids = {dbgVisMedCmpl, dbgVisMedStPr, dbgVisMedNPR, dbgVisMedNPR46Pos, dbgVisMedNPR46Neg, dbgVisMedPov};
  DtMd()->dSrcVisDS()->OnDataChange = [this](TDataSource* s, TField*) {
    TDataSet* ds = s->DataSet();
    lblDsNameJoin->setText(ds && ds->Active() && !ds->IsEmpty() ? F(ds, "DS_NAME_JOIN")->AsString() : QString());
  };
  DtMd()->dSrcVisMedPov()->OnDataChange = [this](TDataSource* s, TField*) {
    TDataSet* ds = s->DataSet();
    const bool row = ds && ds->Active() && !ds->IsEmpty();
    lblPovPosName->setText(row ? F(ds, "PKZPOVPOS_NAME")->AsString() : QString());
    lblPovNegName->setText(row ? F(ds, "PKZPOVNEG_NAME")->AsString() : QString());
  };
  // The handlers are set after the visit was opened, so they may have missed the first
  // positioning. Calling them by hand fills the labels for the current rows, or empties them when
  // a list has none.
  for (TDataSource* s : {DtMd()->dSrcVisDS(), DtMd()->dSrcVisMedPov()}) s->OnDataChange(s, nullptr);
}

// ---- opening and the shown row -------------------------------------------------------

void TfrmPersVis024::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // A spontaneous event comes from the window system, for instance when a minimised window is
  // restored. Reloading then would throw the user back to the first page, so tabs and data are
  // reset just for a show requested by the program.
  if (event->spontaneous()) return;
  pgCtrl->setCurrentWidget(tbShVis);
  pgCtrlVis->setCurrentIndex(0);
  OpenVisit();
}

// Loads the visit named by VisMdCd and brings the whole window up to date; it serves both the
// first show and actRefreshDS. When OpenVisMed fails, the grids, the size box and the health state
// are left as they are, but the module still receives its values and the labels are refreshed.
void TfrmPersVis024::OpenVisit() {
  lblPrsDescr->setText(PrsDescr);
  lblVisDt->setText(VisDt.date().toString(QStringLiteral("dd.MM.yyyy")));
  if (DtMd()->OpenVisMed(VisMdCd)) {
    BindGrids();
    UpdateBcgSize();
    ShowPersStat();
  }
  DtMd()->SetVisMdCd(VisMdCd);
  DtMd()->SetPrsDescr(PrsDescr);
  DtMd()->SetPrsCd(PrsCd);
  DtMd()->SetDoctCd(DoctCd);
  SetActive(DtMd()->IBqryVisMed());
  // Null means that no single field is meant: labels and look-up boxes are all refreshed, while
  // the size box keeps the state UpdateBcgSize gave it.
  RowChanged(nullptr);
}

// Copies the visit row to the labels and look-up boxes. The source calls it for changes in the
// row, OpenVisit after loading. With the dataset closed or empty, the labels become blank and the
// boxes go to their blank item.
void TfrmPersVis024::RowChanged(TField* field) {
  TDataSet* row = DtMd()->IBqryVisMed();
  const bool open = row->Active() && !row->IsEmpty();
  const auto text = [row, open](const char* name) { return open ? F(row, name)->DisplayText() : QString(); };
  lblAge->setText(text("VISMD_AGE_EXT"));
  lblSmtchName->setText(text("SMTCH_NAME"));
  lblGrmnchName->setText(text("GRMNCH_NAME"));
  lblCrcHdName->setText(text("CRCHD_NAME"));
  lblNprName->setText(text("C_NPR_NAME"));
  lblNpr46Name->setText(text("C_NPR46_NAME"));
  lblFstName->setText(text("C_FST_NAME"));
  for (const TLookupBox& l : FLookupBoxes) {
    const QVariant id = open ? F(row, l.Field)->Value() : VarNull();
    int index = 0;
    // Looks for the item whose id equals the field, compared as integers. With ids 5 and 7 after
    // the blank item, a field of 7 gives index 2; a field of 9, or Null, finds nothing and leaves
    // index 0, so an id missing from the table is shown as blank without changing the row.
    for (int i = 1; i < l.Box->count(); ++i)
      if (!VarIsClear(id) && l.Box->itemData(i).toInt() == id.toInt()) index = i;
    l.Box->setCurrentIndex(index);
  }
  // The size box depends on the chosen BCG result, so it is rechecked when exactly this field
  // changes, and just while the visit row is the active dataset.
  if (field && field->FieldName() == u"VCN_BCG_RSLT_ID" && dSrcActive->DataSet() == row) {
    lblVcnBcgRsltSize->setEnabled(DtMd()->BcgSizeEnabled());
    dbEdVcnBcgRsltSize->setEnabled(DtMd()->BcgSizeEnabled());
  }
}

// Sets the size controls right after opening, when no change of VCN_BCG_RSLT_ID has been reported
// yet. It asks GetBcgSizeEnabled, while RowChanged uses BcgSizeEnabled for later changes.
void TfrmPersVis024::UpdateBcgSize() {
  const bool on = DtMd()->GetBcgSizeEnabled();
  lblVcnBcgRsltSize->setEnabled(on);
  dbEdVcnBcgRsltSize->setEnabled(on);
}

// Asks the module about the visit again every time. It is called after opening and after the
// complaint and Status Praesens pickers are accepted; a new way of changing those lists must call
// it too, or the label goes stale.
void TfrmPersVis024::ShowPersStat() {
  lblPersStat->setText(DtMd()->IsPrsHealthy(RowVisMdCd()) ? QStringLiteral("Здоров") : QStringLiteral("Болен"));
}

// Key of the loaded row, or the key given by the opener when no row is there, so the pickers and
// evaluations have a visit to work on either way.
int TfrmPersVis024::RowVisMdCd() {
  TDataSet* row = DtMd()->IBqryVisMed();
  return row->Active() && !row->IsEmpty() ? F(row, "VISMD_CD")->AsInteger() : VisMdCd;
}

// Age from the visit row; 0 when the dataset is closed or empty, so callers cannot tell a missing
// row from an age of zero.
double TfrmPersVis024::RowAge() {
  TDataSet* row = DtMd()->IBqryVisMed();
  return row->Active() && !row->IsEmpty() ? F(row, "VISMD_AGE_EXT")->AsFloat() : 0;
}

// ---- active dataset, navigator and keys ------------------------------------------------

TDataSet* TfrmPersVis024::ActiveDataSet() const { return dSrcActive->DataSet(); }

// Every change of the active dataset should come through here once the module is wired, so that
// the actions are rechecked with it.
void TfrmPersVis024::SetActive(TDataSet* ds) {
  dSrcActive->SetDataSet(ds);
  UpdateActions();
}

// Insert needs both flags, delete just the second, and the move buttons are never touched. The
// widths allow 24 pixels a button: 4 move buttons make 96, delete brings it to 120, and the full
// set of 9 takes 216. The width passed must match the flags.
void TfrmPersVis024::ShowNavButtons(bool editButtons, bool insertDelete, int width) {
  using B = TDBNavigatorExt;
  for (B::TNavigateBtn b : {B::nbEdit, B::nbPost, B::nbCancel}) DBNavigator->Button(b)->setVisible(editButtons);
  DBNavigator->Button(B::nbInsert)->setVisible(editButtons && insertDelete);
  DBNavigator->Button(B::nbDelete)->setVisible(insertDelete);
  DBNavigator->setFixedWidth(width);
}

// Makes the grid's dataset the active one and narrows the navigator to what the grid allows. The
// grid of directions matches neither branch and keeps the full set, because its rows can be edited
// directly.
void TfrmPersVis024::GridEntered(TDBGridEh* grid) {
  SetActive(grid->DataSet());
  if (std::find(FListGrids.begin(), FListGrids.end(), grid) != FListGrids.end())
    ShowNavButtons(false, true, cNavListWidth);
  else if (grid == dbgVisitDS)
    ShowNavButtons(false, false, cNavMoveWidth);
}

void TfrmPersVis024::GridLeft(TDBGridEh* grid) {
  TDataSet* ds = grid->DataSet();
  // Restores the full navigator for the next control. Qt sends FocusOut to the old widget before
  // FocusIn to the new one, so when moving from list to list the set is first restored here and
  // then narrowed again by GridEntered.
  if (grid != dbgVisMedMdDir) ShowNavButtons(true, true, cNavFullWidth);
  // Pending changes to diagnoses and directions are posted when their grid loses the focus, so a
  // half-entered row does not stay behind unsaved. The state is checked because there may be
  // nothing to post.
  if ((grid == dbgVisitDS || grid == dbgVisMedMdDir) && ds && (ds->State() == dsEdit || ds->State() == dsInsert))
    RunClick([ds] { ds->Post(); });
}

bool TfrmPersVis024::eventFilter(QObject* watched, QEvent* event) {
  auto* grid = qobject_cast<TDBGridEh*>(watched);
  if (grid && event->type() == QEvent::FocusIn) GridEntered(grid);
  if (grid && event->type() == QEvent::FocusOut) GridLeft(grid);
  // Runs after GridEntered and GridLeft, and for every filtered widget, because actLookup depends
  // on where the focus is.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) UpdateActions();
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_F2 || key == Qt::Key_F9) {
      TDataSet* ds = ActiveDataSet();
      if (ds) {
        // A box being typed in gives its text to the field first.
        if (TFieldBinder* b = TFieldBinder::Of(focusWidget())) b->Store();
        RunClick([ds, key] {
          // F9 starts editing on an open dataset and F2 posts one that is being edited or
          // inserted; in other states the key does nothing. The target is the active dataset,
          // which may be a grid's list rather than the visit row.
          if (key == Qt::Key_F9 && ds->Active()) ds->Edit();
          else if (key == Qt::Key_F2 && (ds->State() == dsEdit || ds->State() == dsInsert)) ds->Post();
        });
      }
      // The key is consumed even when there was nothing to do. Otherwise an ignored key would
      // travel up to the parent widgets, which carry the same filter, and the command would run
      // again.
      return true;
    }
  }
  return TFormBase::eventFilter(watched, event);
}

void TfrmPersVis024::UpdateActions() {
  const QWidget* focus = focusWidget();
  TField* selected = dbgVisMedMdDir->SelectedField();
  // The look-up works for a single place, the id column of the directions, so both the focused
  // grid and its selected column must match.
  actLookup->setEnabled(focus == dbgVisMedMdDir && selected && selected->FieldName() == u"MDDIR_ID");
  TDataSet* dir = DtMd()->IBDSVisMedMdDir();
  // A direction can be printed when the list has a current row and that row names a report file in
  // RPNM_FILE.
  actPrintMdDir->setEnabled(dir->Active() && !dir->IsEmpty() && !F(dir, "RPNM_FILE")->IsNull());
}

// ---- pickers and look-ups ----------------------------------------------------------------

template <class T>
bool TfrmPersVis024::RunPicker(int visMdCd, const std::function<void(T*)>& prepare) {
  // Runs a picker modally on the same database access object as this window. The visit key is set
  // before prepare, so prepare can add to it or change it, and both come before the dialog is
  // shown. The result is true on acceptance alone, and the dialog is freed on every way out.
  std::unique_ptr<T> f(TFormBase::CreateObj<T>(nullptr, DtMdObj));
  f->VisMdCd = visMdCd;
  if (prepare) prepare(f.get());
  return f->ShowModal() == QDialog::Accepted;
}

// Closes and opens the lists to read what a picker has stored. The former position in a list is
// not restored here.
void TfrmPersVis024::Reopen(std::initializer_list<TDataSet*> lists) {
  for (TDataSet* ds : lists) {
    ds->Close();
    ds->Open();
  }
}

void TfrmPersVis024::spBtnGetComplaintClick() {
  if (!RunPicker<TfrmGetComplaint>(RowVisMdCd(), {})) return;
  Reopen({DtMd()->IBDSVisMedCmpl()});
  ShowPersStat();
}

void TfrmPersVis024::spBtnGetStatPreasClick() {
  if (!RunPicker<TfrmGetStatPres>(VisMdCd, {})) return;
  Reopen({DtMd()->IBDSVisMedStPr()});
  ShowPersStat();
}

void TfrmPersVis024::spBtnGetMedDirClick() {
  if (RunPicker<TfrmGetMedDir>(RowVisMdCd(), {})) Reopen({DtMd()->IBDSVisMedMdDir()});
}

void TfrmPersVis024::spBtnGetPkzNPRClick() {
  // The age is read once before the dialog is made and handed to it as a copy, so the picker does
  // not depend on the visit row.
  const double age = RowAge();
  if (RunPicker<TfrmGetPkzNPR>(RowVisMdCd(), [age](TfrmGetPkzNPR* f) { f->SetVisAgeExt(age); }))
    Reopen({DtMd()->IBDSVisMedNPR()});
}

void TfrmPersVis024::spBtnGetPkzNPR46Click() {
  // This picker gets the fixed value 6.0 rather than RowAge(). It serves both the norm and the
  // deviation grid, which is why both lists are reopened after one dialog.
  if (RunPicker<TfrmGetPkzNPR46>(RowVisMdCd(), [](TfrmGetPkzNPR46* f) { f->VisAgeExt = 6.0; }))
    Reopen({DtMd()->IBDSVisMedNPR46Pos(), DtMd()->IBDSVisMedNPR46Neg()});
}

void TfrmPersVis024::spBtnGetPkzPovClick() {
  if (RunPicker<TfrmGetPkzPov>(RowVisMdCd(), {})) Reopen({DtMd()->IBDSVisMedPov()});
}

void TfrmPersVis024::actLookupExecute() {
  // Checked again here so that a direct call obeys the same condition as the menu or shortcut.
  if (!actLookup->isEnabled()) return;
  TDataSet* dir = DtMd()->IBDSVisMedMdDir();
  std::unique_ptr<TfrmMedDir> f(TFormBase::CreateObj<TfrmMedDir>(nullptr, DtMdObj));
  f->FormMode = 1;
  // SelectedId works both ways: it takes the current direction into the dialog, or Null for an
  // empty list, and brings back the choice. A Null coming back counts as nothing chosen.
  f->SelectedId = dir->IsEmpty() ? VarNull() : F(dir, "MDDIR_ID")->Value();
  if (f->exec() != QDialog::Accepted || VarIsClear(f->SelectedId)) return;
  // In the browse state an empty list gets a new row and a filled one has its current row changed.
  // If the user has already begun to edit or insert, the id goes into that row.
  if (dir->State() == dsBrowse) {
    if (dir->IsEmpty()) dir->Append();
    else dir->Edit();
  }
  F(dir, "MDDIR_ID")->SetValue(f->SelectedId);
  // The new id is not posted yet. With the focus in the grid, the row is posted when the user
  // leaves it or presses F2.
  dbgVisMedMdDir->setFocus();
}

// The look-up boxes have no field binder, so for them the field is cleared in the row directly,
// and RowChanged then shows the blank item. Any other control is left to ClearDbControlField.
void TfrmPersVis024::actFieldClearExecute() {
  QWidget* focus = focusWidget();
  for (const TLookupBox& l : FLookupBoxes)
    if (l.Box == focus) {
      TDataSet* row = DtMd()->IBqryVisMed();
      if (!row->Active()) return;
      if (row->State() == dsBrowse) row->Edit();
      F(row, l.Field)->Clear();
      return;
    }
  ClearDbControlField(focus);
}

// ---- evaluations -----------------------------------------------------------------------

TDataSet* TfrmPersVis024::EditRow() {
  TDataSet* row = DtMd()->IBqryVisMed();
  // Puts the visit row into edit if it is merely being browsed; a row in edit or insert is
  // returned unchanged. The evaluation callers make sure beforehand that the dataset is open.
  if (row->State() == dsBrowse) row->Edit();
  return row;
}

void TfrmPersVis024::PostEvaluated() {
  TDataSet* row = DtMd()->IBqryVisMed();
  // Posts the entire row, so measures typed in but not yet saved go along with the evaluated id. A
  // row in the insert state is left alone.
  if (row->State() == dsEdit) row->Post();  // saved and committed retaining by the module
}

void TfrmPersVis024::btnGetFRClick() {
  if (!DtMd()->IBqryVisMed()->Active()) return;
  TWaitCursor wait;
  TDataSet* row = EditRow();
  const QString sex = F(row, "PRS_SEX")->AsString();
  const double age = F(row, "VISMD_AGE_EXT")->AsFloat();
  const double weight = F(row, "VISMD_WEIGHT")->AsFloat(), height = F(row, "VISMD_HEIGHT")->AsFloat(),
               chest = F(row, "VISMD_CIRC_CHEST")->AsFloat();
  QVariant v;
  // The head result is set to Null when no match is found, so an outdated class disappears. The
  // two results below differ: without a match they keep their previous value.
  F(row, "CRCHD_ID")->SetValue(DtMd()->GetCrcHdId(sex, v, age, F(row, "VISMD_CIRC_HEAD")->AsFloat()) ? v : VarNull());
  if (DtMd()->GetSmtchId(sex, v, age, weight, height, chest)) F(row, "SMTCH_ID")->SetValue(v);
  if (DtMd()->GetGrmnchId(sex, v, age, weight, height, chest)) F(row, "GRMNCH_ID")->SetValue(v);
  PostEvaluated();
}

// Common path of the single-field evaluations: the module computes the id, and the row goes into
// edit just when there is a result. If evaluate returns false the field stays as it was, but an
// edit already under way is still posted.
void TfrmPersVis024::Evaluate(const char* field, const std::function<bool(QVariant&)>& evaluate) {
  if (!DtMd()->IBqryVisMed()->Active()) return;
  QVariant v;
  if (evaluate(v)) F(EditRow(), field)->SetValue(v);  // Null included
  PostEvaluated();
}

void TfrmPersVis024::btnNPRClick() {
  Evaluate("NPR_ID", [this](QVariant& v) { return DtMd()->GetNprId(RowVisMdCd(), v, RowAge()); });
}

void TfrmPersVis024::btnNPR46Click() {
  Evaluate("NPR46_ID", [this](QVariant& v) { return DtMd()->GetNpr46Id(RowVisMdCd(), v); });
}

void TfrmPersVis024::btnFuncSostClick() {
  Evaluate("FST_ID", [this](QVariant& v) { return DtMd()->GetFstId(RowVisMdCd(), v); });
}

void TfrmPersVis024::btnGrpZdClick() {
  // The button is used from the bottom of the window, where a grid's list may still be active.
  // Switching to the visit row makes the navigator and F2 work on the health group set below.
  SetActive(DtMd()->IBqryVisMed());
  if (!DtMd()->IBqryVisMed()->Active()) return;
  // The pattern is looked up with the stored assessments: what was just
  // chosen on screen is posted (and so saved) first.
  if (TFieldBinder* b = TFieldBinder::Of(focusWidget())) b->Store();
  TDataSet* row = DtMd()->IBqryVisMed();
  if (row->State() == dsEdit || row->State() == dsInsert) row->Post();
  // If this check fails the method stops, with the row already posted but the health group
  // unchanged.
  if (!DtMd()->CheckGrpZdIndicators()) return;
  QVariant v;
  // Unlike Evaluate, a Null result is not written, and the new group is not posted. The row stays
  // in edit, so the user can still change the proposal before saving with F2 or the navigator.
  if (DtMd()->GetGrpZdId(PrsCd, v, RowAge(), VisDt) && !VarIsClear(v)) F(EditRow(), "GRPZD_ID")->SetValue(v);
}

// ---- closing and prints ------------------------------------------------------------------

void TfrmPersVis024::btnOkClick() {
  if (TFieldBinder* b = TFieldBinder::Of(focusWidget())) b->Store();
  // The window closes as accepted just when the module reports success; otherwise it stays open
  // with the entered data.
  if (DtMd()->SaveAndClose()) SetModalResult(QDialog::Accepted);
}

void TfrmPersVis024::actPrintInformCauseExecute() {
  frmPrmInform = new TfrmPrmInform(nullptr);
  std::unique_ptr<TfrmPrmInform> dlg(frmPrmInform);
  // Resets the global pointer on every way out, including Cancel and exceptions. It is declared
  // after dlg and so destroyed before it, which means the pointer is already null when the dialog
  // is deleted.
  struct TForget {
    ~TForget() { frmPrmInform = nullptr; }
  } forget;
  // The period is preset to the day of the visit at both ends, so a one-day certificate needs no
  // change of dates.
  dlg->DtBeg = VisDt.date();
  dlg->DtEnd = VisDt.date();
  if (dlg->exec() != QDialog::Accepted) return;
  // The period and the reason must be in the module before PrintInform(1) is called. They are
  // copied from dlg while it still exists, and a cancelled dialog leaves the module's earlier
  // values untouched.
  DtMd()->SetDtBeg(dlg->DtBeg);
  DtMd()->SetDtEnd(dlg->DtEnd);
  DtMd()->SetCauseAbsenceName(dlg->CauseAbsence);
  DtMd()->PrintInform(1);
}
