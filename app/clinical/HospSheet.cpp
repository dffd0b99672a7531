/*
 * Shows cases of temporary disability with their sick-leave certificates, and for each certificate
 * its copies and duplicates, either for one patient or as a journal over a period. FormShow
 * creates the data module Dm on the first show, picks the mode and opens the list; most other
 * methods need Dm. Editing follows one path: point Dm at a certificate and its patient, open the
 * edit dataset, run the editor, cancel if it was refused, close, then reload and return to the
 * row. UpdateActions recomputes what is allowed when rows move and before an action runs.
 */
#include "HospSheet.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "BrindleProc.h"
#include "DBGridEh.h"
#include "DMHospSheet.h"
#include "DMImage.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "DllProc.h"
#include "Exceptions.h"
#include "HospSheetEdt.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "IBSQL.h"
#include "DMObj.h"
#include "RepPrm.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WaitCursor.h"
#include "ZephrinProc.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

using THspColumns = std::vector<std::pair<QString, QString>>;

// The patient column is dropped in one patient's list, where the header already names the person.
// Both lists are built once and returned by reference; being static they outlive each caller. The
// shorter one is copied from the full one, so a column added there appears in both modes.
const THspColumns& hspShSlColumns(bool journal) {
  static const THspColumns all = {
      {"HSPSHSL_DT_BEG", "Дата\nоткрытия"},   {"HSPSHSL_DT_END", "Дата\nзакрытия"},
      {"C_HSPSHSL_DAY_CNT", "Кол\nдней"},     {"C_PRS_DESCR", "Пациент"},
      {"HSPSH_CD_CAUSE_DSBLTY", "Код"},       {"HSPSH_CD_CAUSE_DSBLTY_ADD", "Доп.\nкод"},
      {"DSUN_CD_BEG", "DS\nнач"},             {"DSUN_CD_END", "DS\nкон"},
      {"C_DOCT_DESCR_BEG", "Врач\nоткрывший"}, {"C_DOCT_DESCR_END", "Врач\nзакрывший"}};
  static const THspColumns prs = [] {
    THspColumns c;
    for (const auto& p : all)
      if (p.first != QLatin1String("C_PRS_DESCR")) c.push_back(p);
    return c;
  }();
  return journal ? all : prs;
}

const THspColumns cHspListColumns = {{"HSPSH_DT_CREATE", "Дата выдачи"},
                                   {"HSPSH_NMB", "№"},
                                   {"C_HSPSH_KIND", "Вид"},
                                   {"HSPSH_NMB_NEXT", "№ продолжения"},
                                   {"HSPSH_CD_CAUSE_DSBLTY", "Код"},
                                   {"HSPSH_CD_CAUSE_DSBLTY_ADD", "Доп. код"},
                                   {"HSPSH_DT_WORK_BEG", "Приступить к работе с"}};

// Builds a titled box with a toolbar above a read-only grid and hands both back through the
// reference parameters. BuildLayout passes the same bar variable each time, so the buttons of one
// group must be added before the next group is made.
QGroupBox* hspNewGroup(QWidget* owner, const char* name, const QString& title, QToolBar*& bar, TDBGridEh*& grid) {
  auto* g = new QGroupBox(title, owner);
  g->setObjectName(QLatin1String(name));
  auto* lay = new QVBoxLayout(g);
  lay->setContentsMargins(2, 2, 2, 2);
  bar = new QToolBar(g);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  lay->addWidget(bar);
  grid = new TDBGridEh(g);
  grid->SetReadOnly(true);
  lay->addWidget(grid, 1);
  return g;
}

// A tool button that opens its drop-down menu when clicked.
QToolButton* hspDropButton(QToolBar* bar, const char* name, const QString& text, const QString& image, QMenu* menu) {
  auto* b = new QToolButton(bar);
  b->setObjectName(QLatin1String(name));
  b->setText(text);
  if (!image.isEmpty()) b->setIcon(ImageIcon(image));
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // QToolButton does not take ownership of the menu, so the caller must give it a parent that
  // lives as long as the button.
  b->setMenu(menu);
  b->setPopupMode(QToolButton::InstantPopup);
  bar->addWidget(b);
  return b;
}

}  // namespace

TfrmHospSheet::TfrmHospSheet(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmHospSheet"));
  setWindowTitle(QStringLiteral("Журнал больничных листов"));
  SetHelpContext(540);
  // The actions must exist before the layout, which puts their pointers into menus and toolbars.
  // No data is read here; that waits for the first show.
  BuildActions();
  BuildLayout();
  resize(820, 507);
}

TfrmHospSheet::~TfrmHospSheet() {
  // The module goes first, while the grids and actions its sources notify still exist.
  for (TDBGridEh* g : {dbgHspShSl, dbgHspSh, dbgHspShCopy, dbgHspShDubl}) g->SetDataSource(nullptr);
  if (Dm) {
    // Clearing the handlers keeps datasets that close during destruction from calling back into
    // this form.
    for (TDataSource* s : {Dm->dSrcHspShSl, Dm->dSrcHspSh}) s->OnDataChange = nullptr;
    // These two sources were made by BindGrids over queries of the module, so they go before the
    // module does.
    delete FSrcCopy;
    delete FSrcDubl;
    FSrcCopy = FSrcDubl = nullptr;
    // Dm is cleared before the delete, so a late UpdateActions finds null and returns instead of
    // using a module that is half destroyed.
    TDtMdHospSheet* dm = Dm;
    Dm = nullptr;
    delete dm;
  }
}

void TfrmHospSheet::BuildActions() {
  auto act = [this](const char* name, const char* caption, const QKeySequence& key, const char* image,
                    std::function<void()> run) {
    QAction* a = NewWindowAction(this, QString::fromUtf8(caption), name, key, image ? QLatin1String(image) : QString());
    connect(a, &QAction::triggered, this, [this, a, run] {
      // The enabled state is worked out again at the moment of the click, because data may have
      // changed since it was last set. The handler runs just when the action is still allowed, so
      // an edit whose list has become empty does nothing.
      UpdateActions();
      if (a->isEnabled()) RunClick(run);
    });
    return a;
  };
  actClose = act("actClose", "Закрыть", QKeySequence(Qt::ALT | Qt::Key_X), nullptr, [this] { close(); });
  actRefresh = act("actRefresh", "Обновить", QKeySequence(Qt::CTRL | Qt::Key_R), nullptr, [this] {
    ReloadPrsDescr();
    RefreshList();
  });
  actRefresh->setToolTip(QStringLiteral("Обновить НД"));
  actRecordCount = act("actRecordCount", "Количество записей", QKeySequence(Qt::ALT | Qt::Key_C), nullptr,
                       [this] { ShowRecordCount(); });
  actPrm = act("actPrm", "Параметры", QKeySequence(), nullptr, [this] { PrmExecute(); });
  actPrm->setToolTip(QStringLiteral("Параметры списка больничных листов"));
  actFind = act("actFind", "Поиск", QKeySequence(Qt::CTRL | Qt::Key_F), nullptr, [this] { FindExecute(); });
  actFind->setToolTip(QStringLiteral("Поиск по шаблону"));
  actIns = act("actIns", "Добавить", QKeySequence(Qt::Key_Insert), "DATASETINSERT", [this] { InsExecute(); });
  actIns->setToolTip(QStringLiteral("Создать новый б/л"));
  actInsNext = act("actInsNext", "Добавить продолжение", QKeySequence(), "DATASETINSERT", [this] { InsNextExecute(); });
  actEdt = act("actEdt", "Изменить", QKeySequence(), "DATASETEDIT", [this] { EdtExecute(); });
  actDel = act("actDel", "Удалить", QKeySequence(), "DATASETDELETE", [this] { DelExecute(); });
  actPrint = act("actPrint", "Печать", QKeySequence(), "PRINT", [this] { PrintExecute(); });
  actPrint->setToolTip(QStringLiteral("Печать бланка больничного листа"));
  actPrintEmpty = act("actPrintEmpty", "Печать пустого бланка", QKeySequence(), nullptr, [this] { PrintEmptyExecute(); });
  // Copies and duplicates share their handlers; kind 1 means a copy and kind 2 a duplicate
  // throughout this form.
  actCopyIns = act("actCopyIns", "Создать копию", QKeySequence(), nullptr, [this] { CopyInsExecute(1); });
  actDublIns = act("actDublIns", "Создать дубликат", QKeySequence(), nullptr, [this] { CopyInsExecute(2); });
  actCopyEdt = act("actCopyEdt", "Изменить копию", QKeySequence(), "DATASETEDIT", [this] { CopyEdtExecute(1); });
  actDublEdt = act("actDublEdt", "Изменить дубликат", QKeySequence(), "DATASETEDIT", [this] { CopyEdtExecute(2); });
  actCopyDel = act("actCopyDel", "Удалить копию", QKeySequence(), "DATASETDELETE", [this] { CopyDelExecute(1); });
  actDublDel = act("actDublDel", "Удалить дубликат", QKeySequence(), "DATASETDELETE", [this] { CopyDelExecute(2); });
  actCopyPrint = act("actCopyPrint", "Печать копии", QKeySequence(), "PRINT", [this] { CopyPrintExecute(1); });
  actDublPrint = act("actDublPrint", "Печать дубликата", QKeySequence(), "PRINT", [this] { CopyPrintExecute(2); });
  actRep126 = act("actRep126", "Журнал (сжатый)", QKeySequence(), nullptr, [this] { RepExecute(126); });
  actRep127 = act("actRep127", "Временная нетрудоспособность", QKeySequence(), nullptr, [this] { RepExecute(127); });
  actCalcDates = act("actCalcDates", "Рассчитать даты", QKeySequence(), nullptr, [this] { CalcDatesExecute(); });
}

void TfrmHospSheet::BuildLayout() {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(2, 2, 2, 2);
  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  QMenu* file = MainMenu->addMenu(QStringLiteral("Файл"));
  file->addActions({actRefresh, actRecordCount});
  file->addSeparator();
  file->addActions({actFind, actPrm, actCalcDates});
  file->addSeparator();
  file->addAction(actClose);
  // This menu serves both the menu bar and the btnRep drop-down, so FormShow has to hide the two
  // separately in one patient's list.
  mnRep = MainMenu->addMenu(QStringLiteral("Отчет"));
  mnRep->addActions({actRep126, actRep127});
  MainMenu->addMenu(QStringLiteral("Помощь"));
  lay->setMenuBar(MainMenu);

  pnlPrs = new QWidget(this);
  pnlPrs->setObjectName(QStringLiteral("pnlPrs"));
  auto* head = new QHBoxLayout(pnlPrs);
  head->setContentsMargins(4, 2, 4, 2);
  head->addWidget(new QLabel(QStringLiteral("Пациент:"), pnlPrs));
  lblPrsDescr = new QLabel(pnlPrs);
  lblPrsDescr->setObjectName(QStringLiteral("lblPrsDescr"));
  head->addWidget(lblPrsDescr, 1);
  lay->addWidget(pnlPrs);

  auto* split = new QSplitter(Qt::Vertical, this);
  QToolBar* bar = nullptr;
  grBxHspShSl = hspNewGroup(split, "grBxHspShSl", QStringLiteral("Список случаев нетрудоспособности"), bar, dbgHspShSl);
  dbgHspShSl->setObjectName(QStringLiteral("dbgHspShSl"));
  bar->addActions({actIns, actRefresh});
  btnRep = hspDropButton(bar, "btnRep", QStringLiteral("Печать »"), QStringLiteral("PRINT"), mnRep);
  bar->addActions({actFind, actPrm});
  auto* lower = new QWidget(split);
  auto* lowLay = new QHBoxLayout(lower);
  lowLay->setContentsMargins(0, 0, 0, 0);
  grBxHspSh = hspNewGroup(lower, "grBxHspSh", QStringLiteral("Список бланков"), bar, dbgHspSh);
  dbgHspSh->setObjectName(QStringLiteral("dbgHspSh"));
  bar->addActions({actInsNext, actEdt, actDel});
  auto* prnMenu = new QMenu(this);
  prnMenu->addActions({actPrint, actPrintEmpty});
  hspDropButton(bar, "btnPrint", QStringLiteral("Печать »"), QStringLiteral("PRINT"), prnMenu);
  auto* extMenu = new QMenu(this);
  extMenu->addActions({actCopyIns, actDublIns});
  hspDropButton(bar, "btnExt", QStringLiteral("Дополнительно »"), QStringLiteral("SPACE"), extMenu);
  // The certificates take three parts of the width and the copies and duplicates two, so of 800
  // pixels they get about 480 and 320.
  lowLay->addWidget(grBxHspSh, 3);
  auto* right = new QVBoxLayout;
  grBxCopy = hspNewGroup(lower, "grBxCopy", QStringLiteral("Копия"), bar, dbgHspShCopy);
  dbgHspShCopy->setObjectName(QStringLiteral("dbgHspShCopy"));
  bar->addActions({actCopyPrint, actCopyEdt, actCopyDel});
  grBxDubl = hspNewGroup(lower, "grBxDubl", QStringLiteral("Дубликат"), bar, dbgHspShDubl);
  dbgHspShDubl->setObjectName(QStringLiteral("dbgHspShDubl"));
  bar->addActions({actDublPrint, actDublEdt, actDublDel});
  right->addWidget(grBxCopy);
  right->addWidget(grBxDubl);
  lowLay->addLayout(right, 2);
  lay->addWidget(split, 1);

  pmHspSh = new QMenu(this);
  pmHspSh->setObjectName(QStringLiteral("pmHspSh"));
  pmHspSh->addActions({actInsNext, actEdt, actDel});
  pmHspSh->addSeparator();
  pmHspSh->addAction(actPrint);
  pmHspSh->addSeparator();
  pmHspSh->addActions({actCopyIns, actDublIns});
  pmHspSh->setDefaultAction(actEdt);
  // The case grid and the certificate grid share one popup, and its commands act on the current
  // certificate in both. The state is refreshed before it opens.
  for (TDBGridEh* g : {dbgHspShSl, dbgHspSh}) {
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& pos) {
      UpdateActions();
      // For a scroll area Qt reports the position in viewport coordinates, so it is the viewport
      // that maps it to the screen.
      pmHspSh->popup(g->viewport()->mapToGlobal(pos));
    });
  }
  // Double clicks go through the actions, not straight to the methods, and so pass the same
  // enabled check as a menu click.
  connect(dbgHspSh, &QAbstractItemView::doubleClicked, actEdt, &QAction::trigger);
  connect(dbgHspShCopy, &QAbstractItemView::doubleClicked, actCopyEdt, &QAction::trigger);
  connect(dbgHspShDubl, &QAbstractItemView::doubleClicked, actDublEdt, &QAction::trigger);
  // The grid keys follow the focus: Ins, F9, Ctrl+Del and Ctrl+P act on the focused grid.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // A null widget means that the application lost the focus. In that case, and for focus in
    // another window, the keys stay as they were.
    if (!now || now->window() != this) return;
    // The focus can sit on a child of the grid, such as a cell editor, so descendants count as
    // well.
    auto inGrid = [now](TDBGridEh* g) { return now == g || g->isAncestorOf(now); };
    const bool sh = inGrid(dbgHspSh), cp = inGrid(dbgHspShCopy), db = inGrid(dbgHspShDubl);
    // "Добавить" keeps Ins; "Добавить продолжение" takes it in the certificate grid of a patient's... list only
    // when "Добавить" is hidden (the journal).
    actInsNext->setShortcut(sh && FJournal ? QKeySequence(Qt::Key_Insert) : QKeySequence());
    actEdt->setShortcut(sh ? QKeySequence(Qt::Key_F9) : QKeySequence());
    actDel->setShortcut(sh ? QKeySequence(Qt::CTRL | Qt::Key_Delete) : QKeySequence());
    actPrint->setShortcut(sh ? QKeySequence(Qt::CTRL | Qt::Key_P) : QKeySequence());
    actCopyEdt->setShortcut(cp ? QKeySequence(Qt::Key_F9) : QKeySequence());
    actCopyDel->setShortcut(cp ? QKeySequence(Qt::CTRL | Qt::Key_Delete) : QKeySequence());
    actCopyPrint->setShortcut(cp ? QKeySequence(Qt::CTRL | Qt::Key_P) : QKeySequence());
    actDublEdt->setShortcut(db ? QKeySequence(Qt::Key_F9) : QKeySequence());
    actDublDel->setShortcut(db ? QKeySequence(Qt::CTRL | Qt::Key_Delete) : QKeySequence());
    actDublPrint->setShortcut(db ? QKeySequence(Qt::CTRL | Qt::Key_P) : QKeySequence());
  });

  StatusBar = new TStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  for (int w : {300, 200, 100}) StatusBar->AddPanel(w);
  for (int i = 0; i < 3; ++i) StatusBarSetText(StatusBar, i, QString());
  lay->addWidget(StatusBar);
}

void TfrmHospSheet::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // The data is loaded on the first show alone; hiding the window and showing it again keeps the
  // list and its position.
  if (FShown) return;
  FShown = true;
  RunClick([this] { FormShow(); });
}

// Null means that no patient filter applies. The list and its record count both take their filter
// from here, so they describe the same set of rows.
QVariant TfrmHospSheet::FilterPrsId() const {
  return FJournal || !FPerson ? VarNull() : QVariant(FPerson->Id());
}

// Before the first show there is no module, and FormShow passes the person on later. Once shown,
// the list is reloaded just for a real change of patient in patient mode. The mode itself is
// decided in FormShow and does not change here.
void TfrmHospSheet::SetPerson(TPerson* person) {
  const bool changed = FPatient.Take(person);
  FPerson = FPatient.Person();
  if (Dm) Dm->SetPerson(FPerson);
  if (changed && FShown && Dm && !FJournal) ShowPatient();
}

void TfrmHospSheet::FormShow() {
  // The data module works on the window's database access object.
  if (!Dm) Dm = new TDtMdHospSheet(this, DtMdObj);
  Dm->SetPerson(FPerson);
  const QDate today = Today();
  // The period starts from the one saved by closeEvent when it is valid; otherwise both ends are
  // today.
  Dm->SetDtBeg(gPrivVar && gPrivVar->HspLstDtBeg.isValid() ? gPrivVar->HspLstDtBeg : today);
  Dm->SetDtEnd(gPrivVar && gPrivVar->HspLstDtEnd.isValid() ? gPrivVar->HspLstDtEnd : today);
  // No person, or a person with id -1, means the journal. This must be set before the lines below,
  // because visibility, the filter and the column set all depend on it.
  FJournal = !FPerson || FPerson->Id() == -1;
  pnlPrs->setVisible(!FJournal);
  actIns->setVisible(!FJournal);
  for (QAction* a : {actPrm, actRep126, actRep127}) a->setVisible(FJournal);
  btnRep->setVisible(FJournal);
  mnRep->menuAction()->setVisible(FJournal);
  ShowPatient();
}

// The patient's header and the cases of the filter.
void TfrmHospSheet::ShowPatient() {
  ShowPrsDescr();
  // If the list cannot be opened, the grids are not bound and the count is not asked for.
  if (!Dm->OpenHspShSlLst(FilterPrsId(), Dm->DtBeg(), Dm->DtEnd())) return;
  BindGrids();
  ShowRecordCount();
  UpdateActions();
}

// Connects the four grids to their sources and makes row moves refresh the actions. The columns of
// the case grid depend on the mode, so this runs after FJournal is set and the list is open.
void TfrmHospSheet::BindGrids() {
  dbgHspShSl->BindColumns(Dm->dSrcHspShSl, hspShSlColumns(FJournal));
  dbgHspSh->BindColumns(Dm->dSrcHspSh, cHspListColumns);
  // The sources for copies and duplicates are made once and reused when the patient changes; the
  // destructor deletes them.
  if (!FSrcCopy) FSrcCopy = new TDataSource(Dm->IBqryHspShCopy);
  if (!FSrcDubl) FSrcDubl = new TDataSource(Dm->IBqryHspShDubl);
  dbgHspShCopy->BindColumns(FSrcCopy, {{"HSPSH_NMB", "№"}, {"HSPSH_JOB_NAME", "Место работы"}});
  dbgHspShDubl->BindColumns(FSrcDubl, {{"HSPSH_NMB", "№"}});
  for (TDataSource* s : {FSrcCopy, FSrcDubl})
    s->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  for (TDataSource* s : {Dm->dSrcHspShSl, Dm->dSrcHspSh}) {
    // These sources belong to the module and may already carry a handler. It is kept and runs
    // first, and the actions are worked out after it.
    auto prev = s->OnDataChange;
    s->OnDataChange = [this, prev](TDataSource* src, TField* f) {
      if (prev) prev(src, f);
      UpdateActions();
    };
  }
}

void TfrmHospSheet::closeEvent(QCloseEvent* event) {
  // A window closed before its data module was made has no period to save and sends no notice to
  // the main form.
  if (!Dm) {
    TFormBase::closeEvent(event);
    if (event->isAccepted()) deleteLater();
    return;
  }
  // The period is kept in the shared settings object, where the next FormShow picks it up.
  if (gPrivVar) {
    gPrivVar->HspLstDtBeg = Dm->DtBeg();
    gPrivVar->HspLstDtEnd = Dm->DtEnd();
  }
  Dm->IBqryHspShSl->Close();
  TFormBase::closeEvent(event);
  // A refused close leaves the window alive, so neither the notice nor the deletion may happen.
  if (!event->isAccepted()) return;
  NotifyMainFormFree(TCloseAction::caFree, 12);
  // The object is still inside its own event handler, so deletion is postponed until control is
  // back in the event loop.
  deleteLater();
}

// ---- enabling --------------------------------------------------------------

void TfrmHospSheet::UpdateActions() {
  if (!Dm) return;
  TDataSet* sl = Dm->IBqryHspShSl;
  TDataSet* sh = Dm->IBqryHspSh;
  const bool certs = sh->Active() && !sh->IsEmpty();
  // A case counts as open while it has no closing date and has a patient. Just an open case with
  // at least one certificate can get a continuation. For example, a closed case with two
  // certificates still lets them be edited, printed and copied, but not continued.
  const bool open = sl->Active() && !sl->IsEmpty() && sl->FieldByName(QStringLiteral("HSPSHSL_DT_END"))->IsNull() &&
                    !sl->FieldByName(QStringLiteral("PRS_ID"))->IsNull();
  actInsNext->setEnabled(certs && open);
  for (QAction* a : {actEdt, actDel, actPrint, actPrintEmpty, actCopyIns, actDublIns}) a->setEnabled(certs);
  // Copy and duplicate actions follow their own lists, so a certificate with one copy and no
  // duplicate enables just the copy group.
  const bool copies = Dm->IBqryHspShCopy->Active() && !Dm->IBqryHspShCopy->IsEmpty();
  const bool dubls = Dm->IBqryHspShDubl->Active() && !Dm->IBqryHspShDubl->IsEmpty();
  for (QAction* a : {actCopyEdt, actCopyDel, actCopyPrint}) a->setEnabled(copies);
  for (QAction* a : {actDublEdt, actDublDel, actDublPrint}) a->setEnabled(dubls);
  actIns->setEnabled(!FJournal);
  for (QAction* a : {actPrm, actRep126, actRep127}) a->setEnabled(FJournal);
}

void TfrmHospSheet::ShowPrsDescr() {
  if (!FJournal) lblPrsDescr->setText(FPatient.DescrText());
}

void TfrmHospSheet::ReloadPrsDescr() {
  if (FJournal) return;
  FPatient.Reload(this);
  ShowPrsDescr();
}

bool TfrmHospSheet::event(QEvent* e) {
  // Each activation reads the patient again (names the register corrected).
  if (e->type() == QEvent::WindowActivate && FShown && Dm) ReloadPrsDescr();
  return TFormBase::event(e);
}

// ---- list ------------------------------------------------------------------

void TfrmHospSheet::RefreshList() {
  TDataSet* sl = Dm->IBqryHspShSl;
  // The case is remembered by its certificate id because reopening loses the cursor. If the new
  // period no longer contains that case, Locate simply has nothing to find.
  const QVariant id = sl->Active() && !sl->IsEmpty() ? sl->FieldValue(QStringLiteral("HSPSH_ID")) : VarNull();
  if (!Dm->OpenHspShSlLst(FilterPrsId(), Dm->DtBeg(), Dm->DtEnd())) return;
  dbgHspShSl->SyncDataSet();
  ShowRecordCount();
  if (!VarIsClear(id)) sl->Locate(QStringLiteral("HSPSH_ID"), id);
  UpdateActions();
}

void TfrmHospSheet::ShowRecordCount() {
  StatusBarSetText(StatusBar, 2,
                   QStringLiteral("Зап: %1").arg(Dm->GetHspShSlCount(FilterPrsId(), Dm->DtBeg(), Dm->DtEnd())));
}

void TfrmHospSheet::PrmExecute() {
  // gReportPrm carries the period both ways: the dialog starts from these dates and leaves the
  // chosen ones in the same block.
  gReportPrm.DtBeg = DateToPrm(Dm->DtBeg());
  gReportPrm.DtEnd = DateToPrm(Dm->DtEnd());
  void* handle = nullptr;
  bool ok = false;
  {
    // The inner block ends the life of the interface pointer before DllFree below. Without it the
    // pointer would be released after its library had been unloaded, by code no longer in memory.
    TIntfPtr<IntfZephrin> intf;
    ZephrinIntfCreateDb(DtMdObj ? DtMdObj->Database() : nullptr, 0, &gReportPrm, nullptr, handle, intf);
    if (intf) ok = ZephrinShowCustomDlg(intf.Get(), 0, {9}, false) == 1;
  }
  if (handle && gGlbVar && gGlbVar->UnloadDll) DllFree(handle);
  // On a refusal the dates of the module stay as they were and the list is not read again.
  if (!ok) return;
  Dm->SetDtBeg(PrmToDate(gReportPrm.DtBeg));
  Dm->SetDtEnd(PrmToDate(gReportPrm.DtEnd));
  RefreshList();
}

void TfrmHospSheet::RepExecute(int report) {
  // The report number is narrowed to eight bits, so it must not exceed 255; the two numbers used
  // here, 126 and 127, fit.
  BrindleRunReport(DtMdObj ? DtMdObj->Database() : nullptr, std::uint8_t(report), 0, QString());
}

void TfrmHospSheet::CalcDatesExecute() {
  if (!AskOkCancel(QStringLiteral("Рассчитать даты для выбранных случаев?"))) return;
  if (!Dm->CalcAllHspShSlDates()) return;
  // The dates were changed in the database, so the list is reopened before the success message
  // appears over it.
  RefreshList();
  ShowInfoMsg(QStringLiteral("Даты пересчитаны успешно!"));
}

// Gives -1 when no certificate is selected, and callers compare with that value before doing
// anything.
int TfrmHospSheet::CurHspShId() const {
  TDataSet* sh = Dm->IBqryHspSh;
  return sh->Active() && !sh->IsEmpty() ? sh->FieldByName(QStringLiteral("HSPSH_ID"))->AsInteger() : -1;
}

// A case row carries the id of the first certificate in its chain, so this value identifies the
// case and not the certificate selected below it.
int TfrmHospSheet::CaseHspShId() const {
  TDataSet* sl = Dm->IBqryHspShSl;
  return sl->Active() && !sl->IsEmpty() ? sl->FieldByName(QStringLiteral("HSPSH_ID"))->AsInteger() : -1;
}

// In the journal neighbouring rows can belong to different patients, so the module is pointed at
// the patient of the current case before an editor or a print. With no case there is nothing to
// switch and the result is true; callers stop on false.
bool TfrmHospSheet::PointAtCasePatient() {
  TDataSet* sl = Dm->IBqryHspShSl;
  if (!sl->Active() || sl->IsEmpty()) return true;
  return Dm->PointPersonAt(sl->FieldByName(QStringLiteral("PRS_ID"))->AsInteger());
}

// Reopens the list and puts both cursors on the given certificate. In a chain 10, 11, 12 a call
// with 12 finds 10 as the one without a parent, selects the case by 10 and then certificate 12
// within it.
void TfrmHospSheet::RefreshToCertificate(int hspShId) {
  // The case of the certificate: the first of its chain.
  int first = hspShId;
  {
    TIBSQL* s = DtMdObj->RunShared(
        QStringLiteral("SELECT HSPSH_ID FROM GET_HSPSH_PARENT(:HSPSH_ID) WHERE HSPSH_ID_PAR IS NULL"),
        {{QStringLiteral("HSPSH_ID"), hspShId}}, false);
    // If the query returns no row, the certificate itself is taken as the head of its chain.
    if (!s->Eof()) first = s->Fields(0).AsVariant().toInt();
    s->Close();
  }
  if (!Dm->OpenHspShSlLst(FilterPrsId(), Dm->DtBeg(), Dm->DtEnd())) return;
  dbgHspShSl->SyncDataSet();
  ShowRecordCount();
  // The case has to be selected first, because the list of certificates searched next is the one
  // belonging to the current case.
  Dm->IBqryHspShSl->Locate(QStringLiteral("HSPSH_ID"), first);
  Dm->IBqryHspSh->Locate(QStringLiteral("HSPSH_ID"), hspShId);
  UpdateActions();
}

// Runs the modal editor over the dataset that the caller has already opened in Dm; kind 0 is a
// certificate, 1 a copy and 2 a duplicate. False means that the user did not accept, and the
// caller must then cancel the change itself.
bool TfrmHospSheet::RunEditor(int kind) {
  std::unique_ptr<TfrmHospSheetEdt> edt(TFormBase::CreateObj<TfrmHospSheetEdt>(nullptr, DtMdObj));
  edt->SetDtMdHospSheet(Dm);
  edt->SetEdtKind(kind);
  return edt->exec() == QDialog::Accepted;
}

// ---- certificates --------------------------------------------------------------

void TfrmHospSheet::InsExecute() {
  // Id -1 with no parent describes the first certificate of a new case.
  Dm->SetHspShId(-1);
  Dm->SetHspShIdPar(VarNull());
  if (!Dm->PointPersonAt(FPerson ? FPerson->Id() : -1)) return;
  bool ok = false;
  if (Dm->OpenHspShEdt(-1)) {
    ok = RunEditor(0);
    // Cancelling is needed just when the edit dataset was opened and the editor was then refused.
    // Closing further down happens on each path.
    if (!ok) Dm->CancelHspSh();
  }
  // The id is read while the edit dataset is still open, since it is needed for the reload after
  // closing.
  const int id = Dm->HspShId();
  Dm->CloseHspShEdt();
  if (ok) RefreshToCertificate(id);
}

// Adds a continuation to the current case and repeats while the saved certificate names a
// following one. If certificate 13 is saved with a next number, the second pass makes its
// continuation with 13 as parent; an empty number ends the loop, and so does a refused editor.
void TfrmHospSheet::InsNextExecute() {
  for (;;) {
    TDataSet* sh = Dm->IBqryHspSh;
    if (!sh->Active() || sh->IsEmpty()) return;
    // A continuation always follows the last certificate. In a list 10, 11, 12 the parent is 12,
    // even if the user had selected 10.
    sh->Last();
    const int par = CurHspShId();
    Dm->SetHspShId(-1);
    Dm->SetHspShIdPar(par);
    if (!PointAtCasePatient()) return;
    bool ok = false;
    if (Dm->OpenHspShEdt(-1)) {
      ok = RunEditor(0);
      if (!ok) Dm->CancelHspSh();
    }
    const int id = Dm->HspShId();
    // The next number lives in the edit dataset, so it must be taken before that is closed.
    const QString next = ok ? Dm->IBqryHspShEdt->FieldByName(QStringLiteral("HSPSH_NMB_NEXT"))->AsString() : QString();
    Dm->CloseHspShEdt();
    if (!ok) return;
    // The reload is also what lets the next pass work, because that pass takes its parent from the
    // end of this list.
    RefreshToCertificate(id);
    // "Иное: 31" announces the next continuation: its editor follows.
    if (next.isEmpty()) return;
  }
}

void TfrmHospSheet::EdtExecute() {
  const int id = CurHspShId();
  if (id == -1) return;
  Dm->SetHspShId(id);
  // The parent is cleared so that a value left by an earlier continuation does not reach this
  // edit.
  Dm->SetHspShIdPar(VarNull());
  if (!PointAtCasePatient()) return;
  bool ok = false;
  if (Dm->OpenHspShEdt(id)) {
    ok = RunEditor(0);
    if (!ok) Dm->CancelHspSh();
  }
  Dm->CloseHspShEdt();
  if (ok) RefreshToCertificate(id);
}

void TfrmHospSheet::DelExecute() {
  TDataSet* sh = Dm->IBqryHspSh;
  const int id = CurHspShId();
  if (id == -1) return;
  if (!AskOkCancel(QStringLiteral("Удалить запись с б/л №: %1 ?").arg(sh->FieldByName(QStringLiteral("HSPSH_NMB"))->AsString())))
    return;
  if (!Dm->DelHspSh(id)) return;
  // The case list has not been reopened yet, so it still holds the row from before the deletion,
  // and its id can be used to find the case again.
  const int caseId = CaseHspShId();
  if (!Dm->OpenHspShSlLst(FilterPrsId(), Dm->DtBeg(), Dm->DtEnd())) return;
  dbgHspShSl->SyncDataSet();
  ShowRecordCount();
  Dm->IBqryHspShSl->Locate(QStringLiteral("HSPSH_ID"), caseId);
  // The deleted certificate can no longer be located, so the cursor goes to the last one left in
  // the case.
  if (Dm->IBqryHspSh->Active()) Dm->IBqryHspSh->Last();
  UpdateActions();
}

void TfrmHospSheet::PrintExecute() {
  const int id = CurHspShId();
  if (id == -1 || !PointAtCasePatient()) return;
  // An empty number and kind 0 ask for the certificate itself; CopyPrintExecute passes a number
  // and kind 1 or 2 for its copies and duplicates.
  Dm->PrintBlank(id, QString(), 0, false);
}

void TfrmHospSheet::PrintEmptyExecute() { Dm->PrintEmptyBlank(); }

// ---- copies and duplicates ---------------------------------------------------------

void TfrmHospSheet::CopyInsExecute(int kind) {
  const int id = CurHspShId();
  if (id == -1) return;
  Dm->SetHspShId(id);
  if (!PointAtCasePatient()) return;
  TIBQuery* list = kind == 1 ? Dm->IBqryHspShCopy : Dm->IBqryHspShDubl;
  // The number of the current row is kept to return to it after the reload; it is null when the
  // certificate had no copies or duplicates yet.
  const QVariant nmb = list->Active() && !list->IsEmpty() ? list->FieldValue(QStringLiteral("HSPSH_NMB")) : VarNull();
  const bool made = kind == 1 ? Dm->NewCopy(id) : Dm->NewDubl(id);
  bool ok = false;
  if (made) {
    ok = RunEditor(kind);
    if (!ok) kind == 1 ? Dm->CancelCopy() : Dm->CancelDubl();
  }
  // Closing runs even when no new row could be made, so the edit dataset is not left open.
  kind == 1 ? Dm->CloseCopyEdt() : Dm->CloseDublEdt();
  if (!ok) return;
  // Just the one small list is read again; the cursors of the case and the certificate are not
  // touched.
  list->Close();
  list->Open();
  if (!VarIsClear(nmb)) list->Locate(QStringLiteral("HSPSH_NMB"), nmb);
  UpdateActions();
}

void TfrmHospSheet::CopyEdtExecute(int kind) {
  TIBQuery* list = kind == 1 ? Dm->IBqryHspShCopy : Dm->IBqryHspShDubl;
  if (!list->Active() || list->IsEmpty()) return;
  // A copy or duplicate is addressed by two values, the id of its certificate and its own number,
  // because several can share the id.
  const int id = list->FieldByName(QStringLiteral("HSPSH_ID"))->AsInteger();
  const QString nmb = list->FieldByName(QStringLiteral("HSPSH_NMB"))->AsString();
  if (!PointAtCasePatient()) return;
  const bool opened = kind == 1 ? Dm->OpenCopyEdt(id, nmb) : Dm->OpenDublEdt(id, nmb);
  bool ok = false;
  if (opened) {
    ok = RunEditor(kind);
    if (!ok) kind == 1 ? Dm->CancelCopy() : Dm->CancelDubl();
  }
  TIBQuery* row = kind == 1 ? Dm->IBqryHspShCopyEdt : Dm->IBqryHspShDublEdt;
  // The editor may change the number, which is part of what identifies the row. If 100 became 101,
  // the reopened list must be searched for 101. It is read before closing, and the old number
  // serves when the edit dataset has no row.
  const QVariant newNmb = row->Active() && !row->IsEmpty() ? row->FieldValue(QStringLiteral("HSPSH_NMB")) : QVariant(nmb);
  kind == 1 ? Dm->CloseCopyEdt() : Dm->CloseDublEdt();
  if (!ok) return;
  list->Close();
  list->Open();
  list->Locate(QStringLiteral("HSPSH_NMB"), newNmb);
}

void TfrmHospSheet::CopyDelExecute(int kind) {
  TIBQuery* list = kind == 1 ? Dm->IBqryHspShCopy : Dm->IBqryHspShDubl;
  if (!list->Active() || list->IsEmpty()) return;
  const int id = list->FieldByName(QStringLiteral("HSPSH_ID"))->AsInteger();
  const QString nmb = list->FieldByName(QStringLiteral("HSPSH_NMB"))->AsString();
  const QString ask = kind == 1 ? QStringLiteral("Удалить копию с №: %1 ?") : QStringLiteral("Удалить дубликат с №: %1 ?");
  if (!AskOkCancel(ask.arg(nmb))) return;
  if (!(kind == 1 ? Dm->DelCopy(id, nmb) : Dm->DelDubl(id, nmb))) return;
  list->Close();
  list->Open();
  // The deleted number is gone, so the cursor moves to the last remaining row.
  list->Last();
  UpdateActions();
}

void TfrmHospSheet::CopyPrintExecute(int kind) {
  TIBQuery* list = kind == 1 ? Dm->IBqryHspShCopy : Dm->IBqryHspShDubl;
  if (!list->Active() || list->IsEmpty() || !PointAtCasePatient()) return;
  Dm->PrintBlank(list->FieldByName(QStringLiteral("HSPSH_ID"))->AsInteger(),
                 list->FieldByName(QStringLiteral("HSPSH_NMB"))->AsString(), kind, false);
}

// ---- search ------------------------------------------------------------------

void TfrmHospSheet::FindExecute() {
  // The dialog is made once, on the first search, and then reused. It is shown without blocking,
  // so the user can work in the grids between two searches.
  if (!FindDialog) {
    FindDialog = new TFindDialog(this);
    FindDialog->setObjectName(QStringLiteral("FindDialog"));
    connect(FindDialog, &TFindDialog::FindNext, this, [this] { RunClick([this] { FindNext(); }); });
  }
  FindDialog->SetFindText(FFindText);
  // Subtracting the dialog's own centre from the form's centre gives its top left corner. With the
  // form centred at 500, 300 and a dialog of 200 by 100, whose centre is 99, 49, it moves to 401,
  // 251.
  FindDialog->move(geometry().center() - FindDialog->rect().center());
  FindDialog->show();
  FindDialog->raise();
}

bool TfrmHospSheet::RowMatches(TDataSet* ds) const {
  if (!ds->Active() || ds->IsEmpty()) return false;
  // All fields of the row are compared by their display text, including those that have no column
  // in the grid, so a hit may not be visible in the cells.
  for (int i = 0; i < ds->FieldCount(); ++i)
    if (FindDialog->Matches(ds->Field(i)->DisplayText())) return true;
  return false;
}

// The case row, then its certificates in order and under each its copies and duplicates.
bool TfrmHospSheet::FindInCase() {
  if (RowMatches(Dm->IBqryHspShSl)) {
    dbgHspShSl->setFocus();
    return true;
  }
  TDataSet* sh = Dm->IBqryHspSh;
  if (!sh->Active()) return false;
  for (sh->First(); !sh->Eof(); sh->Next()) {
    if (RowMatches(sh)) {
      dbgHspSh->setFocus();
      return true;
    }
    // Copies are looked through before duplicates. The two lists belong to the current
    // certificate, so they are searched inside the loop that moves it.
    for (auto [ds, grid] : {std::pair<TDataSet*, TDBGridEh*>{Dm->IBqryHspShCopy, dbgHspShCopy},
                            std::pair<TDataSet*, TDBGridEh*>{Dm->IBqryHspShDubl, dbgHspShDubl}}) {
      if (!ds->Active()) continue;
      for (ds->First(); !ds->Eof(); ds->Next())
        if (RowMatches(ds)) {
          grid->setFocus();
          return true;
        }
    }
  }
  // Without a hit the certificate cursor returns to the top and is not left past the end.
  sh->First();
  return false;
}

void TfrmHospSheet::FindNext() {
  if (!FindDialog) return;
  TDataSet* sl = Dm->IBqryHspShSl;
  if (!sl->Active()) return;
  TWaitCursor wait;
  const QString text = FindDialog->FindText();
  const bool down = FindDialog->Down();
  bool found = false;
  // A changed text starts again from the first case, or from the last when searching upwards, and
  // tests that row too. With the same text the loop moves on before testing, so the case found
  // last time is not reported again.
  if (text != FFindText) {
    FFindText = text;
    down ? sl->First() : sl->Last();
    found = !sl->IsEmpty() && FindInCase();
  }
  while (!found && !sl->IsEmpty()) {
    // Record numbers start at 1. With five cases a downward search stops at 5 and an upward one at
    // 1, before a move would leave the list.
    if (down ? sl->RecNo() >= sl->RecordCount() : sl->RecNo() <= 1) break;
    down ? sl->Next() : sl->Prior();
    found = FindInCase();
  }
  if (!found)
    ShowInfoMsg(QStringLiteral("Текст '%1' при просмотре %2 не найден!")
                    .arg(text, down ? QStringLiteral("вниз") : QStringLiteral("вверх")));
}
