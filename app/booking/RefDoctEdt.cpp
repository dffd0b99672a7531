/*
 * Runs a modal dialog that edits one doctor's record together with six grids of related rows, on
 * the datasets of a data module it does not own. The constructor builds the widgets and their
 * wiring without touching data; showEvent then attaches the data sources, so SetDtMdRefDoct has to
 * be called before the dialog is shown. Edits go into the datasets through field binders, grids
 * and lookups, and dataset state changes come back to switch the buttons and shortcuts. The dialog
 * is left through Save, or through CloseQuery, which asks before unsaved changes are dropped;
 * FClosing keeps that question from being asked twice.
 */
#include "RefDoctEdt.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "AppScale.h"
#include "DBNavigatorExt.h"
#include "DMLookup.h"
#include "DMRefDoct.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "FieldAccess.h"
#include "FieldBinder.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

namespace {
// Page names for the question in AskSaveBeforeTab, which indexes this array with the tab number,
// so the order has to follow the page() calls in the constructor. The tab captions are passed
// there separately and are not taken from here.
const char* const cDoctEdtPages[] = {"Специальность и подразделение", "Расписание", "Услуги медперсонала"};

// A grid with its navigator (insert, delete, post, cancel) in a group box.
TDBGridEh* doctEdtGrid(QWidget* parent, const QString& title, const QString& name, TDataSource* src, QWidget* owner) {
  auto* box = new QGroupBox(title, parent);
  auto* lay = new QVBoxLayout(box);
  auto* nav = new TDBNavigatorExt(box);
  for (auto b : {TDBNavigatorExt::nbFirst, TDBNavigatorExt::nbPrior, TDBNavigatorExt::nbNext, TDBNavigatorExt::nbLast,
                 TDBNavigatorExt::nbEdit, TDBNavigatorExt::nbRefresh})
    nav->Button(b)->hide();
  // The data source is captured, not its dataset: the dataset is attached later, in showEvent, and
  // is looked up at the moment of the click. The catch keeps a dataset error from escaping through
  // Qt's signal delivery.
  QObject::connect(nav, &TDBNavigatorExt::ButtonClicked, owner, [owner, src](int b) {
    try {
      DataSetNavigate(src->DataSet(), b);
    } catch (const std::exception& e) {
      AppHandleException(owner, e);
    }
  });
  lay->addWidget(nav);
  auto* g = new TDBGridEh(box);
  g->setObjectName(name);
  g->SetDataSource(src);
  lay->addWidget(g, 1);
  // The parent needs its box layout before this call, or the group box is left outside any layout.
  // Two grids added to one page share its width equally, as both get stretch 1.
  if (auto* l = qobject_cast<QBoxLayout*>(parent->layout())) l->addWidget(box, 1);
  return g;
}

}  // namespace

TfrmRefDoctEdt::TfrmRefDoctEdt(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmRefDoctEdt"));
  setModal(true);
  resize(930, 574);
  // Created before the grids, because doctEdtGrid takes each pointer as it stands at the call.
  // They are given no parent, so the destructor frees them.
  for (TDataSource** s : {&dSrcDoct, &dSrcDoctSpec, &dSrcDoctPodr, &dSrcTimeTrack, &dSrcTimeSegm, &dSrcDoctUsl, &dSrcDoctUslCf})
    *s = new TDataSource();
  auto* lay = new QVBoxLayout(this);
  auto* top = new QFormLayout();
  // Makes a labelled line edit without connecting it to a field; showEvent does that once the
  // dataset is known.
  const auto edit = [this, top](const char* label, const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    top->addRow(QString::fromUtf8(label), e);
    return e;
  };
  dbEdDoctCd = edit("Код:", "dbEdDoctCd");
  dbEdDoctSurname = edit("Фамилия:", "dbEdDoctSurname");
  dbEdDoctName = edit("Имя:", "dbEdDoctName");
  dbEdDoctPatronymic = edit("Отчество:", "dbEdDoctPatronymic");
  dbEdDoctSnils = edit("СНИЛС:", "dbEdDoctSnils");
  {
    auto* row = new QHBoxLayout();
    dbLEhMedCtg = new QComboBox(this);
    dbLEhMedCtg->setObjectName(QStringLiteral("dbLEhMedCtg"));
    btnMedCtgClear = new QToolButton(this);
    btnMedCtgClear->setObjectName(QStringLiteral("btnMedCtgClear"));
    btnMedCtgClear->setText(QStringLiteral("X"));
    btnMedCtgClear->setToolTip(QStringLiteral("Очистить поле"));
    row->addWidget(dbLEhMedCtg, 1);
    row->addWidget(btnMedCtgClear);
    top->addRow(QStringLiteral("Категория:"), row);
  }
  dbEdDoctCdPrvlg = edit("Код для рецепта:", "dbEdDoctCdPrvlg");
  lay->addLayout(top);
  PageControl = new QTabWidget(this);
  lay->addWidget(PageControl, 1);
  const auto page = [this](const char* caption, const char* name) {
    auto* w = new QWidget(PageControl);
    w->setObjectName(QLatin1String(name));
    // Constructing the layout with w installs it on w, where doctEdtGrid finds it again through
    // parent->layout().
    new QHBoxLayout(w);
    PageControl->addTab(w, QString::fromUtf8(caption));
    return w;
  };
  QWidget* spcPage = page("Специальность и подразделение", "tbShDoctSpec");
  dbgEhDoctSpec = doctEdtGrid(spcPage, QStringLiteral("Специальность"), QStringLiteral("dbgEhDoctSpec"), dSrcDoctSpec, this);
  dbgEhDoctPodr = doctEdtGrid(spcPage, QStringLiteral("Подразделение"), QStringLiteral("dbgEhDoctPodr"), dSrcDoctPodr, this);
  // The institution label sits between the navigator and the grid.
  lblLPUDescr = new QLabel(dbgEhDoctPodr->parentWidget());
  lblLPUDescr->setObjectName(QStringLiteral("lblLPUDescr"));
  // doctEdtGrid put the navigator at index 0 and the grid at index 1 of the group box; inserting
  // at 1 moves the grid to 2. The cast relies on the grid's parent being that group box, whose
  // layout is a QVBoxLayout.
  static_cast<QBoxLayout*>(dbgEhDoctPodr->parentWidget()->layout())->insertWidget(1, lblLPUDescr);
  QWidget* time = page("Расписание", "tbShTimeTrack");
  dbgEhTimeTrack = doctEdtGrid(time, QStringLiteral("Дата приёма"), QStringLiteral("dbgEhTimeTrack"), dSrcTimeTrack, this);
  dbgEhTimeSegm = doctEdtGrid(time, QStringLiteral("Время приёма"), QStringLiteral("dbgEhTimeSegm"), dSrcTimeSegm, this);
  QWidget* usl = page("Услуга медперсонала", "tbShDoctUsl");
  dbgEhDoctUsl = doctEdtGrid(usl, QStringLiteral("Услуга"), QStringLiteral("dbgEhDoctUsl"), dSrcDoctUsl, this);
  dbgEhDoctUslCf =
      doctEdtGrid(usl, QStringLiteral("Коэффициенты услуги"), QStringLiteral("dbgEhDoctUslCf"), dSrcDoctUslCf, this);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnApply = new QPushButton(QStringLiteral("Применить"), this);
  btnApply->setObjectName(QStringLiteral("btnApply"));
  btnApply->setToolTip(QStringLiteral("Записать изменения в базу данных"));
  btnApply->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  for (QPushButton* b : {btnApply, btnOk, btnCancel}) {
    // In a QDialog, Enter pressed in a line edit clicks an auto-default button. With this off,
    // Enter in a field cannot apply, close or cancel by accident.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  lay->addLayout(buttons);
  actLookup = new QAction(QStringLiteral("Справочник"), this);
  actLookup->setObjectName(QStringLiteral("actLookup"));
  // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both have to
  // be listed.
  actLookup->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  addAction(actLookup);
  connect(actLookup, &QAction::triggered, this, [this] { actLookupExecute(); });
  actFieldClear = new QAction(QStringLiteral("Очистить поле"), this);
  actFieldClear->setObjectName(QStringLiteral("actFieldClear"));
  actFieldClear->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4));
  // Together with adding the action to the department grid, this limits Shift+F4 to the time when
  // the focus is in that grid or in a child of it, such as a cell editor.
  actFieldClear->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  dbgEhDoctPodr->addAction(actFieldClear);
  connect(actFieldClear, &QAction::triggered, this, [this] { actFieldClearExecute(); });
  // The filter gives the grids their own F2, F9, Esc and focus handling. A column button normally
  // opens a lookup; the end date of a department link is the exception, where the button empties
  // the date.
  for (TDBGridEh* g : DetailGrids()) {
    g->installEventFilter(this);
    connect(g, &TDBGridEh::EditButtonClick, this, [this, g](TField* f) {
      if (g == dbgEhDoctPodr && f && f->FieldName() == QLatin1String("DOCTPODR_DT_END")) actFieldClearExecute();
      else RunLookup(g, f);
    });
  }
  // Covers focus moving between widgets. Moving between cells of one grid does not change the
  // focus widget, so showEvent also connects the selection models.
  connect(qApp, &QApplication::focusChanged, this, [this] { actLookupUpdate(); });
  // activated comes from a choice by the user and not from setCurrentIndex, so ShowMedCtg can set
  // the combo without writing back to the record. If the write fails, ShowMedCtg puts the stored
  // category back on display.
  connect(dbLEhMedCtg, &QComboBox::activated, this, [this](int i) {
    try {
      TDataSet* d = FDm->IBqryDoctEdt;
      DataSetEnsureEdit(d);
      Fld(d, "MEDCTG_ID")->SetValue(dbLEhMedCtg->itemData(i));
    } catch (const std::exception& e) {
      AppHandleException(this, e);
      ShowMedCtg();
    }
  });
  connect(btnMedCtgClear, &QToolButton::clicked, this, [this] {
    try {
      TDataSet* d = FDm->IBqryDoctEdt;
      DataSetEnsureEdit(d);
      Fld(d, "MEDCTG_ID")->Clear();
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
  });
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int i) { PageChanged(i); });
  connect(btnApply, &QPushButton::clicked, this, [this] { actApplyExecute(); });
  connect(btnOk, &QPushButton::clicked, this, [this] { actOkExecute(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { actCancelExecute(); });
  // The signal carries -1 for a click beside the tabs; the test keeps that from being used as an
  // index into cDoctEdtPages.
  connect(PageControl->tabBar(), &QTabBar::tabBarClicked, this, [this](int i) {
    if (i >= 0 && !AskSaveBeforeTab(i)) dbEdDoctCd->setFocus();
  });
  dSrcDoct->OnStateChange = [this](TDataSource*, TField*) { UpdateButtons(); };
  // A null field is taken as a change of the whole row. Changes of other fields leave the category
  // combo alone, so it is not searched again for each typed field.
  dSrcDoct->OnDataChange = [this](TDataSource*, TField* f) {
    if (!f || f->FieldName() == QLatin1String("MEDCTG_ID")) ShowMedCtg();
    UpdateButtons();
  };
  for (TDataSource* s : {dSrcDoctSpec, dSrcDoctPodr, dSrcTimeTrack, dSrcTimeSegm, dSrcDoctUsl, dSrcDoctUslCf})
    s->OnStateChange = [this](TDataSource*, TField*) { UpdateShortcuts(); };
  UpdateShortcuts();
}

// The sources are detached before they are deleted, because the datasets belong to the module and
// must not be left connected to freed sources.
TfrmRefDoctEdt::~TfrmRefDoctEdt() {
  for (TDataSource* s : {dSrcDoct, dSrcDoctSpec, dSrcDoctPodr, dSrcTimeTrack, dSrcTimeSegm, dSrcDoctUsl, dSrcDoctUslCf}) {
    s->SetDataSet(nullptr);
    delete s;
  }
}

// Stores the pointer and loads nothing. Without it showEvent returns early, leaving the sources
// unattached, and the save and close handlers use FDm without testing it.
void TfrmRefDoctEdt::SetDtMdRefDoct(TDtMdRefDoct* dm) { FDm = dm; }

// Runs on each show, so its steps have to bear repetition: the combo is cleared before filling,
// the binders are made once per edit, and the selection connections are unique. Sources are
// attached first, since the columns, the category and the title are all read from the datasets.
void TfrmRefDoctEdt::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!FDm) return;
  ScaleForm(this, MainFormHeight(), {TFormPosition::poScreenCenter, true});
  // Departments, time segments and service coefficients are shown through client datasets, the
  // other grids directly from their queries. CloseQuery has to cancel the queries behind those
  // client sets as well.
  dSrcDoct->SetDataSet(FDm->IBqryDoctEdt);
  dSrcDoctSpec->SetDataSet(FDm->IBqryDoctSpecEdt);
  dSrcDoctPodr->SetDataSet(FDm->clDSDoctPodr);
  dSrcTimeTrack->SetDataSet(FDm->IBqryTimeTrackEdt);
  dSrcTimeSegm->SetDataSet(FDm->clDSTimeSegm);
  dSrcDoctUsl->SetDataSet(FDm->IBqryDoctUslEdt);
  dSrcDoctUslCf->SetDataSet(FDm->clDSDoctUslCf);
  // The grids on the module's sets, showing these fields in this order.
  using TCols = std::vector<std::pair<QString, QString>>;
  const auto cols = [](std::initializer_list<std::pair<const char*, const char*>> l) {
    TCols c;
    for (const auto& [f, t] : l) c.emplace_back(QLatin1String(f), QString::fromUtf8(t));
    return c;
  };
  dbgEhDoctSpec->BindColumns(dSrcDoctSpec, cols({{"MDSPC_CD_V021", "Код спец (V021)"}, {"MDSPC_NAME", "Наименование"},
                                                 {"C_MDEDCTNTP_DESCR", "Вид образования"},
                                                 {"DOCTSPC_CAB_NMB", "Кабинет"}}));
  dbgEhDoctPodr->BindColumns(dSrcDoctPodr, cols({{"PODR_CD_JOIN", "Код подразд"}, {"PODR_NAME_JOIN", "Подразделение"},
                                                 {"DOCTPODR_DT_BEG", "Дата нач"}, {"DOCTPODR_DT_END", "Дата кон"}}));
  dbgEhTimeTrack->BindColumns(dSrcTimeTrack, cols({{"TMTR_DT", "Дата"}, {"C_TMTR_WDAY", "День"}}));
  dbgEhTimeSegm->BindColumns(dSrcTimeSegm, cols({{"TMSGM_TM_BEG", "Т нач"}, {"TMSGM_TM_END", "Т кон"},
                                                 {"PODR_CD_JOIN", "Код подразд"}, {"PODR_NAME_JOIN", "Подразделение"},
                                                 {"MDSPC_CD_V021", "Код спец (V021)"}, {"MDSPC_NAME", "Специальность"}}));
  dbgEhDoctUsl->BindColumns(dSrcDoctUsl, cols({{"USL_CD_JOIN", "Код услуги"}, {"USL_NAME_JOIN", "Наименование услуги"},
                                               {"DOCTU_DT_BEG", "Дата нач"}, {"DOCTU_DT_END", "Дата кон"}}));
  dbgEhDoctUslCf->BindColumns(dSrcDoctUslCf, cols({{"DOCTUSLCF_DT", "Дата"}, {"DOCTUSLCF_SLRY_ABS", "Абс з/пл"},
                                                   {"DOCTUSLCF_SLRY", "Коэфф з/пл"}, {"DOCTUSLCF_PREM", "Коэфф премии"},
                                                   {"DOCTUSLCF_MDCM", "Коэфф медикам"}, {"DOCTUSLCF_DIR", "Коэфф напр"}}));
  // The columns with a lookup or a clearing button.
  for (auto [g, f] : {std::pair{dbgEhDoctSpec, "MDSPC_CD_V021"}, std::pair{dbgEhDoctPodr, "PODR_CD_JOIN"},
                      std::pair{dbgEhDoctPodr, "DOCTPODR_DT_END"}, std::pair{dbgEhTimeSegm, "PODR_CD_JOIN"},
                      std::pair{dbgEhTimeSegm, "MDSPC_CD_V021"}, std::pair{dbgEhDoctUsl, "USL_CD_JOIN"}}) {
    // Has to follow BindColumns, which sets up the columns looked up here by field name. These are
    // the columns whose buttons arrive at the EditButtonClick handler; a column added here also
    // needs a case in LookupKind, or a branch of its own like DOCTPODR_DT_END.
    g->Column(QLatin1String(f)).Ellipsis = true;
    g->Column(QLatin1String(f)).Width = 110;
    g->ApplyColumns();
  }
  dbgEhDoctUsl->Column(QStringLiteral("USL_NAME_JOIN")).ReadOnly = true;
  dbgEhDoctUsl->ApplyColumns();
  // Qt::UniqueConnection recognises repeats for member function pointers but not for lambdas,
  // which is why actLookupUpdate is connected directly. Without it each further show would add
  // another call.
  for (TDBGridEh* g : DetailGrids())
    if (g->selectionModel())
      connect(g->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmRefDoctEdt::actLookupUpdate,
              Qt::UniqueConnection);
  // Item 0 is the blank choice and carries null, so picking it stores null in MEDCTG_ID.
  // ShowMedCtg depends on it being first.
  dbLEhMedCtg->clear();
  dbLEhMedCtg->addItem(QString(), VarNull());
  if (TClientDataSet* ctg = gDtMdLookup ? gDtMdLookup->Table(QStringLiteral("clDSMedCateg")) : nullptr)
    for (ctg->First(); !ctg->Eof(); ctg->Next())
      dbLEhMedCtg->addItem(Txt(ctg, "MEDCTG_NAME"), Val(ctg, "MEDCTG_ID"));
  ShowMedCtg();
  lblLPUDescr->setText(gPrivVar->LPUId == -1 || !gGlbVar || gGlbVar->LpuCd.isEmpty()
                           ? QString()
                           : QStringLiteral("ЛПУ: %1, %2").arg(gGlbVar->LpuCd, gGlbVar->LpuName));
  TDataSet* d = FDm->IBqryDoctEdt;
  const std::pair<QLineEdit*, const char*> binds[] = {
      {dbEdDoctCd, "DOCT_CD"},         {dbEdDoctSurname, "DOCT_SURNAME"}, {dbEdDoctName, "DOCT_NAME"},
      {dbEdDoctPatronymic, "DOCT_PATRONYMIC"}, {dbEdDoctSnils, "DOCT_SNILS"}, {dbEdDoctCdPrvlg, "DOCT_CD_PRVLG"}};
  // A binder left from an earlier show is kept; a second one on the same edit would handle its
  // changes twice.
  for (const auto& [e, f] : binds)
    if (!TFieldBinder::Of(e)) new TFieldBinder(e, d, QLatin1String(f), this);
  setWindowTitle(d->State() == dsInsert ? QStringLiteral("Новая запись") : QStringLiteral("Изменение"));
  // The first page without the write-first question.
  {
    // Blocking the signal keeps PageChanged from running, which would move the focus into a grid,
    // so FLastPage is set by hand. The block ends with these braces, and later page changes are
    // reported again.
    const QSignalBlocker block(PageControl);
    PageControl->setCurrentIndex(0);
    FLastPage = 0;
  }
  dbgEhDoctSpec->setFocus();
  dbEdDoctCd->setFocus();
  UpdateButtons();
  UpdateShortcuts();
  actLookupUpdate();
}

// Selects the combo item whose id equals the record's MEDCTG_ID. With items blank, 3 and 7, an id
// of 7 gives index 2; a null id, an id not in the list or a closed dataset gives 0, the blank
// item.
void TfrmRefDoctEdt::ShowMedCtg() {
  TDataSet* d = FDm ? FDm->IBqryDoctEdt : nullptr;
  const QVariant id = d && d->Active() ? Val(d, "MEDCTG_ID") : VarNull();
  int idx = 0;
  // Starts at 1 because the blank item's null converts to 0 and would otherwise match a stored id
  // of 0.
  for (int i = 1; i < dbLEhMedCtg->count(); ++i)
    if (!VarIsClear(id) && dbLEhMedCtg->itemData(i).toInt() == id.toInt()) idx = i;
  dbLEhMedCtg->setCurrentIndex(idx);
}

// Moves the focus to the main grid of the page entered: specialities, days or services, by tab
// number. The bounds test comes before grids[page] is read.
void TfrmRefDoctEdt::PageChanged(int page) {
  FLastPage = page;
  if (!FDm) return;
  TDBGridEh* grids[] = {dbgEhDoctSpec, dbgEhTimeTrack, dbgEhDoctUsl};
  if (page < 0 || page > 2) return;
  // On "Расписание" the day grid goes to the last day.
  if (page == 1 && FDm->IBqryTimeTrackEdt->Active()) {
    TDataSet* t = FDm->IBqryTimeTrackEdt;
    // Keeps the grids from following the cursor during the jump. The exception is caught inside
    // the pair, so EnableControls still runs after a failed Last and the controls do not stay
    // frozen.
    t->DisableControls();
    try {
      t->Last();
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
    t->EnableControls();
  }
  grids[page]->setFocus();
}

std::vector<TDBGridEh*> TfrmRefDoctEdt::DetailGrids() const {
  return {dbgEhDoctSpec, dbgEhDoctPodr, dbgEhTimeTrack, dbgEhTimeSegm, dbgEhDoctUsl, dbgEhDoctUslCf};
}

// Climbs from the focused widget through its parents, because during typing the focus may be in a
// cell editor inside the grid and not in the grid itself.
TDBGridEh* TfrmRefDoctEdt::FocusedGrid() const {
  for (QWidget* w = focusWidget(); w; w = w->parentWidget())
    if (auto* g = qobject_cast<TDBGridEh*>(w)) return g;
  return nullptr;
}

// Goes through the data sources, so before showEvent has attached any dataset the answer is false
// and the shortcuts start in their browsing form.
bool TfrmRefDoctEdt::AnyDetailEditing() const {
  for (TDataSource* s : {dSrcDoctSpec, dSrcDoctPodr, dSrcTimeTrack, dSrcTimeSegm, dSrcDoctUsl, dSrcDoctUslCf}) {
    TDataSet* ds = s->DataSet();
    if (ds && ds->Active() && (ds->State() == dsEdit || ds->State() == dsInsert)) return true;
  }
  return false;
}

// A button shortcut takes its key before the focused grid sees it. While a row is in edit both are
// removed, so that F2 and Esc arrive at eventFilter and post or cancel the row instead of closing
// the dialog.
void TfrmRefDoctEdt::UpdateShortcuts() {
  const bool editing = AnyDetailEditing();
  btnOk->setShortcut(editing ? QKeySequence() : QKeySequence(Qt::Key_F2));
  btnCancel->setShortcut(editing ? QKeySequence() : QKeySequence(Qt::Key_Escape));
}

// The numbers are the case labels in RunLookup and have to change together with them. The same
// field can mean different lookups: MDSPC_CD_V021 is 1 in the speciality grid and 3 in the time
// grid. The end date column has a button but gives 0, as it has no lookup.
int TfrmRefDoctEdt::LookupKind(TDBGridEh* grid, TField* field) const {
  if (!grid || !field || !grid->DataSet() || !grid->DataSet()->Active()) return 0;
  const QString f = field->FieldName();
  if (grid == dbgEhDoctSpec && f == QLatin1String("MDSPC_CD_V021")) return 1;
  if (grid == dbgEhTimeSegm && f == QLatin1String("PODR_CD_JOIN")) return 2;
  if (grid == dbgEhTimeSegm && f == QLatin1String("MDSPC_CD_V021")) return 3;
  if (grid == dbgEhDoctUsl && f == QLatin1String("USL_CD_JOIN")) return 4;
  if (grid == dbgEhDoctPodr && f == QLatin1String("PODR_CD_JOIN")) return 5;
  return 0;
}

// A disabled action also ignores its shortcut, so Ctrl+Enter does nothing in a column without a
// lookup.
void TfrmRefDoctEdt::actLookupUpdate() {
  TDBGridEh* g = FocusedGrid();
  actLookup->setEnabled(LookupKind(g, g ? g->SelectedField() : nullptr) != 0);
}

void TfrmRefDoctEdt::actLookupExecute() {
  TDBGridEh* g = FocusedGrid();
  if (g) RunLookup(g, g->SelectedField());
}

void TfrmRefDoctEdt::RunLookup(TDBGridEh* grid, TField* field) {
  const int kind = LookupKind(grid, field);
  if (!kind || !FDm) return;
  TDataSet* doct = FDm->IBqryDoctEdt;
  const int doctId = VarToIntDef(Val(doct, "DOCT_ID"), -1);
  // The doctor counts as written when the row has an id, is not being inserted and has no pending
  // updates. Lookups 2 and 3 are queried by the doctor's id and are refused until then.
  const bool written = doctId != -1 && doct->State() != dsInsert && !doct->UpdatesPending();
  const int lpuId = gPrivVar->LPUId;
  const QString mdSpcCaption = QStringLiteral("Медицинская специальность");
  try {
    // Cases that do not pass keyIdx on leave it at 0 and set the caption themselves; the
    // department lookups are handed both variables.
    Word keyIdx = 0;
    QString caption;
    TIBQuery* l = nullptr;
    switch (kind) {
      case 1:
        l = gDtMdLookup->GetMdSpcLookupQry(QString(), VarNull());
        caption = mdSpcCaption;
        break;
      case 2:
      case 3: {
        if (!written) {
          ShowInfoMsg(QStringLiteral("Объект еще не создан. Для создания нажмите кнопку 'Применить'!"));
          return;
        }
        if (kind == 3) {
          // The doctor's id is passed here where case 1 passes null, so the two speciality lookups
          // are asked for different lists.
          l = gDtMdLookup->GetMdSpcLookupQry(QString(), doctId);
          caption = mdSpcCaption;
        } else {
          TDataSet* day = FDm->IBqryTimeTrackEdt;
          // Departments are looked up for the date of the current day row; with no day row, or one
          // without a date, the working date stands in.
          const QDate dt = day->Active() && !day->IsEmpty() && !Fld(day, "TMTR_DT")->IsNull()
                               ? Fld(day, "TMTR_DT")->AsDate()
                               : gPrivVar->DtWork;
          l = gDtMdLookup->GetDoctPodrLookupQry(doctId, lpuId, dt, keyIdx, caption);
        }
        break;
      }
      case 4: {
        // The ids are joined with commas, so 2 and 5 become "2,5", and the same text serves the
        // query and the caption.
        const QString uslTps = gPrivVar->UslTpIdLst.join(QLatin1Char(','));
        l = gDtMdLookup->GetUslPriceLookupQry(lpuId, QString(), uslTps, VarNull(), false, QString(), VarNull(), VarNull(),
                                              VarNull(), VarNull(), gPrivVar->DtWork);
        caption = QStringLiteral("Услуга для вида услуги: %1").arg(uslTps);
        break;
      }
      case 5: l = gDtMdLookup->GetPodrLookupQry(lpuId, keyIdx, caption); break;
      default: return;
    }
    if (l) ShowLookupEhForField(grid->DataSet(), field->FieldName(), l, false, keyIdx, caption);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// Serves both Shift+F4 and the button in the end date column. The row is put in edit and stays
// there; it is posted by F2 or when the focus leaves the grid.
void TfrmRefDoctEdt::actFieldClearExecute() {
  TDataSet* c = FDm ? FDm->clDSDoctPodr : nullptr;
  if (!c || !c->Active() || c->IsEmpty()) return;
  try {
    DataSetEnsureEdit(c);
    Fld(c, "DOCTPODR_DT_END")->Clear();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// Sees the events of the six detail grids before they do; returning true stops the event there.
// Esc is taken only while the row is in edit, so in browse state it travels on and can close the
// dialog.
bool TfrmRefDoctEdt::eventFilter(QObject* watched, QEvent* event) {
  auto* g = qobject_cast<TDBGridEh*>(watched);
  TDataSet* ds = g ? g->DataSet() : nullptr;
  if (!ds || !ds->Active()) return QDialog::eventFilter(watched, event);
  const bool editing = ds->State() == dsEdit || ds->State() == dsInsert;
  try {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // In a grid F2 posts the row, F9 puts it in edit, Esc cancels the row's edit.
      if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_F2 || key->key() == Qt::Key_F9)) {
        DataSetSetMode(ds, key->key() == Qt::Key_F2 ? 1 : 2);
        return true;
      }
      if (key->key() == Qt::Key_Escape && editing) {
        ds->Cancel();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut && editing) {
      // Leaving the grid posts its pending row (not for a dialog or a menu over it).
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // By the time FocusOut is delivered, Qt already names the widget receiving the focus. If
      // that is the grid or a child of it, a cell editor has just opened, and posting would end
      // the edit that is starting.
      QWidget* to = QApplication::focusWidget();
      const bool inside = to && (to == g || g->isAncestorOf(to));
      if (!inside && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
          reason != Qt::MenuBarFocusReason)
        ds->Post();
    }
  } catch (const std::exception& e) {
    // The error is shown and the event goes no further.
    AppHandleException(this, e);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Catches an Esc that no child widget has used. QDialog's own handler would turn it into reject().
void TfrmRefDoctEdt::keyPressEvent(QKeyEvent* event) {
  // While a detail row is in edit Esc does not close the editor.
  if (event->key() == Qt::Key_Escape && AnyDetailEditing()) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Follows the doctor's own row alone: an edit in a detail grid does not enable the button.
void TfrmRefDoctEdt::UpdateButtons() {
  TDataSet* d = FDm ? FDm->IBqryDoctEdt : nullptr;
  btnApply->setEnabled(d && d->Active() && (d->State() == dsEdit || d->State() == dsInsert));
}

// A doctor with an id passes at once. Otherwise true is returned only after the user agreed, the
// row was posted and actApplyExecute succeeded. The page number has to be valid for cDoctEdtPages.
bool TfrmRefDoctEdt::AskSaveBeforeTab(int page) {
  TDataSet* d = FDm->IBqryDoctEdt;
  if (VarToIntDef(Val(d, "DOCT_ID"), -1) != -1) return true;
  if (!AskYesNo(QStringLiteral("Данные еще не записаны.\rПереход к '%1' возможен только после записи данных.\rЗаписать данные?")
                    .arg(QString::fromUtf8(cDoctEdtPages[page]))))
    return false;
  try {
    DataSetPostIfEdit(d);
    if (d->State() == dsBrowse) return actApplyExecute();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  return false;
}

// Saving is followed by closing and reloading the datasets, which loses their cursors, so the keys
// of the current rows are collected first. If Save fails, the method returns before anything is
// closed and the edits stay on screen.
bool TfrmRefDoctEdt::actApplyExecute() {
  const auto current = [](TDataSet* ds, const char* f) {
    return ds->Active() && !ds->IsEmpty() ? Val(ds, f) : QVariant();
  };
  const QVariant spc = current(FDm->IBqryDoctSpecEdt, "MDSPC_ID");
  const QVariant day = current(FDm->IBqryTimeTrackEdt, "TMTR_ID");
  const QVariant segm = current(FDm->clDSTimeSegm, "TMSGM_ID");
  const QVariant usl = current(FDm->IBqryDoctUslEdt, "USL_ID");
  const QVariant cfDt = current(FDm->clDSDoctUslCf, "DOCTUSLCF_DT");
  if (!FDm->Save()) return false;
  // Read between Save and CloseDataSets: a new doctor needs the id as it stands after saving, and
  // a closed dataset has no current row to take it from.
  const int id = Val(FDm->IBqryDoctEdt, "DOCT_ID").toInt();
  FDm->CloseDataSets();
  if (!FDm->LoadDoct(gPrivVar->LPUId, id)) return false;
  // Back to the remembered rows of the current page.
  const auto locate = [](TDataSet* ds, const char* f, const QVariant& v) {
    return !VarIsClear(v) && ds->Locate(QLatin1String(f), v);
  };
  // The master row is located first, and the detail row only if the master was found, because time
  // segments belong to a day and coefficients to a service.
  switch (PageControl->currentIndex()) {
    case 0: locate(FDm->IBqryDoctSpecEdt, "MDSPC_ID", spc); break;
    case 1:
      if (locate(FDm->IBqryTimeTrackEdt, "TMTR_ID", day)) locate(FDm->clDSTimeSegm, "TMSGM_ID", segm);
      break;
    case 2:
      if (locate(FDm->IBqryDoctUslEdt, "USL_ID", usl)) locate(FDm->clDSDoctUslCf, "DOCTUSLCF_DT", cfDt);
      break;
    default: break;
  }
  UpdateButtons();
  return true;
}

// Unlike Apply it does not reload. A failed Save keeps the dialog open; after a successful one
// FClosing is set before accept(), so closing asks nothing.
void TfrmRefDoctEdt::actOkExecute() {
  if (!FDm->Save()) return;
  FClosing = true;
  accept();
}

// The doctor's unposted edit is dropped first, so that it alone does not raise the question.
// Updates still pending, in the doctor or the details, are found by CloseQuery through reject().
void TfrmRefDoctEdt::actCancelExecute() {
  DataSetCancelEdit(FDm->IBqryDoctEdt);
  reject();
}

// Returns true when the dialog may close. Three things count as unsaved: the doctor's row being in
// edit, its pending updates, and pending detail rows. After consent the edits are cancelled in the
// module's queries; a refusal leaves them untouched.
bool TfrmRefDoctEdt::CloseQuery() {
  TDataSet* d = FDm->IBqryDoctEdt;
  const bool unsaved = (d->Active() && d->State() != dsBrowse) || d->UpdatesPending() || FDm->DetailsPending();
  if (!unsaved) return true;
  if (!AskDropChanges(QStringLiteral("Изменения не записаны. Закрыть все равно?"))) return false;
  for (TDataSet* ds : {static_cast<TDataSet*>(FDm->IBqryDoctEdt), static_cast<TDataSet*>(FDm->IBqryDoctSpecEdt),
                       static_cast<TDataSet*>(FDm->IBqryDoctPodrEdt), static_cast<TDataSet*>(FDm->IBqryTimeTrackEdt),
                       static_cast<TDataSet*>(FDm->IBqryTimeSegmEdt), static_cast<TDataSet*>(FDm->IBqryDoctUslEdt),
                       static_cast<TDataSet*>(FDm->IBqryDoctUslCfEdt)})
    if (ds->Active()) CancelEditOrUpdates(ds);
  return true;
}

void TfrmRefDoctEdt::reject() {
  if (!FClosing && !CloseQuery()) return;
  FClosing = true;
  QDialog::reject();
}

// QDialog::closeEvent calls reject() for a visible dialog. FClosing is set beforehand so that
// reject() does not ask a second time.
void TfrmRefDoctEdt::closeEvent(QCloseEvent* event) {
  if (!FClosing && !CloseQuery()) {
    event->ignore();
    return;
  }
  FClosing = true;
  QDialog::closeEvent(event);
}
