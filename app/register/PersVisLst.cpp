/*
 * Runs a window with a list of patients and, below it, the current patient's visits in two lists.
 * The constructor builds the controls around data sources that are still empty; the first show
 * creates the data module, attaches its datasets, takes the period and doctors from the settings
 * and loads the lists. A fourth data source mirrors the dataset of the list last entered, and the
 * navigator, status panel and pattern search work through it. FPerson is loaded from the current
 * patient row and handed to the visit and case windows opened from here. Closing writes the
 * parameters back and schedules the window's deletion.
 */
#include "PersVisLst.h"

#include "AppDef.h"
#include "DataSet.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DllProc.h"
#include "DMObj.h"
#include "DMPersVisLst.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "FormActions.h"
#include "FormRegistry.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "RepPrm.h"
#include "UnFormFacade.h"
#include "UnGlbVar.h"
#include "PersSluch.h"
#include "PersVis.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "ZephrinProc.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
constexpr int cModalOk = 1;
// Keys for FindFormClass: they must equal the registered names, otherwise the matching action
// stays disabled.
const char* const cPersVisClass = "TfrmPersVis";
const char* const cPersSlClass = "TfrmPersSluch";

// Returns the box and passes the new grid back through the reference. Both get Qt parents, so
// neither needs deleting by hand.
QGroupBox* NewListBox(QWidget* parent, const char* name, const QString& title, TDBGridEh*& grid, const char* gridName,
                      TDataSource* source) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(QLatin1String(name));
  auto* lay = new QVBoxLayout(box);
  lay->setContentsMargins(2, 2, 2, 2);
  grid = new TDBGridEh(box);
  grid->setObjectName(QLatin1String(gridName));
  grid->SetReadOnly(true);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->SetDataSource(source);
  lay->addWidget(grid);
  return box;
}
}  // namespace

// The dates and the doctor list set here are placeholders until the first showEvent replaces them
// with the stored settings.
TfrmPersVisLst::TfrmPersVisLst(QWidget* owner) : TFormBase(owner), DtBeg(Today()), DtEnd(Today()), DoctIdSet("-1") {
  setObjectName(QStringLiteral("frmPersVisLst"));
  setWindowTitle(QStringLiteral("Список посещений пациента"));
  // Created before BuildControls, which hands them to the grids and the navigator.
  dSrcPers = new TDataSource();
  dSrcVisMed = new TDataSource();
  dSrcVisMedSl = new TDataSource();
  dSrcActive = new TDataSource();
  for (TDataSource* s : {dSrcPers, dSrcVisMed, dSrcVisMedSl, dSrcActive}) s->AutoEdit = false;
  // Attached to the mirror source only, so the actions and the state panel react to whichever list
  // is active.
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  dSrcActive->OnStateChange = [this](TDataSource* s, TField*) { StatusBarShowState(StatusBar, 1, s->DataSet()); };
  BuildControls();
  resize(810, 500);
}

TfrmPersVisLst::~TfrmPersVisLst() {
  // The sources have no Qt parent and are deleted here. Each is detached first, while the data
  // module, created with this window as its owner, still has its datasets.
  for (TDataSource* s : {dSrcPers, dSrcVisMed, dSrcVisMedSl, dSrcActive}) {
    s->SetDataSet(nullptr);
    delete s;
  }
}

void TfrmPersVisLst::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  actExit = NewWindowAction(this, QStringLiteral("Закрыть"), "actExit", QKeySequence(Qt::ALT | Qt::Key_X), "DOOROPEN");
  connect(actExit, &QAction::triggered, this, [this] { close(); });
  actFindPict = NewRunAction(this, QStringLiteral("Поиск по шаблону"), "actFindPict", QKeySequence(Qt::CTRL | Qt::Key_F), nullptr,
                       [this] { actFindPictExecute(); });
  actPersVis = NewRunAction(this, QStringLiteral("Посещение"), "actPersVis", QKeySequence(Qt::Key_F3), nullptr,
                      [this] { actPersVisExecute(); });
  actPersSl = NewRunAction(this, QStringLiteral("Случай лечения"), "actPersSl", QKeySequence(Qt::Key_F4), nullptr,
                     [this] { actPersSlExecute(); });
  actRefresh = NewRunAction(this, QStringLiteral("Обновить НД"), "actRefresh", QKeySequence(Qt::CTRL | Qt::Key_R), "REFRESH",
                      [this] { actRefreshExecute(); });
  actPersVisLstPrm = NewRunAction(this, QStringLiteral("Параметры"), "actPersVisLstPrm", {}, "OPTIONS",
                            [this] { actPersVisLstPrmExecute(); });

  MainMenu = new QMenuBar(this);
  MainMenu->addMenu(QStringLiteral("Файл"))->addAction(actExit);
  lay->setMenuBar(MainMenu);
  ToolBar = new QToolBar(this);
  DBNavigator = new TDBNavigatorExt(ToolBar);
  // Bound to the mirror source, so the navigator changes lists when SetActiveList swaps the
  // dataset and needs no rebinding.
  DBNavigator->ShowMoveButtonsOnly(dSrcActive);
  ToolBar->addWidget(DBNavigator);
  for (QAction* a : {actFindPict, actPersVis, actPersSl, actRefresh, actPersVisLstPrm}) ToolBar->addAction(a);
  lay->addWidget(ToolBar);

  auto* split = new QSplitter(Qt::Vertical, this);
  grBxPers = NewListBox(split, "grBxPers", QStringLiteral("Список пациентов"), dbgEhPers, "dbgEhPers", dSrcPers);
  dbgEhPers->addAction(actPersVis);
  dbgEhPers->addAction(actPersSl);
  // The context menu is made of the actions added to the grid, so its items are enabled and
  // disabled together with the toolbar buttons.
  dbgEhPers->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* bottom = new QSplitter(Qt::Horizontal, split);
  grBxVisMed = NewListBox(bottom, "grBxVisMed", QStringLiteral("Список разовых посещений"), dbgEhVisMed, "dbgEhVisMed",
                          dSrcVisMed);
  grBxVisMedSl = NewListBox(bottom, "grBxVisMedSl", QStringLiteral("Список посещений в законченном случае"),
                            dbgEhVisMedSl, "dbgEhVisMedSl", dSrcVisMedSl);
  // The visits of cases without an end date in red, the focused cell as usual.
  dbgEhVisMedSl->OnGetCellParams = [](TDBGridEh* grid, int row, TField*, TDBGridEh::TCellParams& params) {
    TDataSet* ds = grid->DataSet();
    TField* end = ds ? ds->FindField(QStringLiteral("PRSSL_DT_END")) : nullptr;
    // Only a null end date goes on to the red colour; without the field nothing is coloured.
    if (!end || !VarIsClear(ds->RowValue(row, end->Index()))) return;
    // Rows are compared, not cells, so the whole current row keeps its normal colours while the
    // grid has the focus.
    if (grid->hasFocus() && grid->currentIndex().row() == row) return;
    params.Text = Qt::red;
  };
  lay->addWidget(split, 1);
  StatusBar = new TStatusBar(this);
  // Panel 1 shows the dataset state and panel 2 the patient count.
  for (int w : {400, 100, 100}) StatusBar->AddPanel(w);
  lay->addWidget(StatusBar);
  // Entering a list makes it the active one.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    for (QGroupBox* box : {grBxPers, grBxVisMed, grBxVisMedSl})
      if (now && box->isAncestorOf(now)) SetActiveList(box);
  });
}

void TfrmPersVisLst::SetActiveList(QGroupBox* box) {
  // The same box is skipped only once a dataset is attached. Focus may enter the patients' box
  // before showEvent attaches the datasets, and the later call for that box must still do its
  // work.
  if (box == FActiveBox && dSrcActive->DataSet()) return;
  FActiveBox = box;
  // Anything but the two visit boxes, null included, means the patients; ActiveGrid has the same
  // default, so grid and source agree.
  TDataSource* src = box == grBxVisMed ? dSrcVisMed : box == grBxVisMedSl ? dSrcVisMedSl : dSrcPers;
  dSrcActive->SetDataSet(src->DataSet());
  StatusBarShowState(StatusBar, 1, src->DataSet());
  UpdateActions();
}

TDBGridEh* TfrmPersVisLst::ActiveGrid() const {
  return FActiveBox == grBxVisMed ? dbgEhVisMed : FActiveBox == grBxVisMedSl ? dbgEhVisMedSl : dbgEhPers;
}

void TfrmPersVisLst::ShowVisColumns() {
  const std::vector<std::pair<QString, QString>> single = {
      {"VIS_DT", "Дата"}, {"DSUN_CD_MAIN", "DS"}, {"TPP_CD", "Вид опл"}, {"USL_CD_JOIN", "Усл"},
      {"USL_NAME_JOIN", "Наименование услуги"}, {"MDPRSSET_DESCR", "Врач"}};
  const std::vector<std::pair<QString, QString>> inCase = {
      {"VIS_DT", "Дата"}, {"DSUN_CD_MAIN", "DS"}, {"PRSSL_ID", "Код случ"}, {"C_PRSSL_CLOSED", "Закр"},
      {"USL_CD_JOIN", "Усл"}, {"USL_NAME_JOIN", "Наименование услуги"}, {"MDPRSSET_DESCR", "Врач"}};
  // Each list is checked separately, since one may be closed while the other is open.
  if (FDm->IBqryVisMed->Active()) dbgEhVisMed->BindColumns(dSrcVisMed, single);
  if (FDm->IBqryVisMedSl->Active()) dbgEhVisMedSl->BindColumns(dSrcVisMedSl, inCase);
}

void TfrmPersVisLst::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Set-up runs once: shows that come from the window system, such as restoring a minimized
  // window, are skipped, and an existing FDm marks the work as done.
  if (event->spontaneous() || FDm) return;
  FDm = new TDtMdPersVisLst(this, DtMdObj);
  FPerson = std::make_unique<TPerson>(DtMdObj);
  dSrcPers->SetDataSet(FDm->IBqryPers);
  dSrcVisMed->SetDataSet(FDm->IBqryVisMed);
  dSrcVisMedSl->SetDataSet(FDm->IBqryVisMedSl);
  for (TDBGridEh* g : {dbgEhPers, dbgEhVisMed, dbgEhVisMedSl}) g->SyncDataSet();
  // Set before the first OpenVisLst below, so that the first load already gets its columns.
  FDm->OnVisLstOpened = [this] { ShowVisColumns(); };
  SetActiveList(grBxPers);
  // Must precede actRefreshExecute, which builds the title and the query from these three values.
  DtBeg = gPrivVar->PrsVisLstDtBeg;
  DtEnd = gPrivVar->PrsVisLstDtEnd;
  DoctIdSet = gPrivVar->PrsVisLstDoctIdSet;
  // The scroll handling is off while the patients are opened; the single OpenVisLst afterwards
  // loads the visits for the row the cursor ends on.
  FDm->SetAfterScrollEnabled(false);
  actRefreshExecute();
  FDm->SetAfterScrollEnabled(true);
  FDm->OpenVisLst();
}

bool TfrmPersVisLst::event(QEvent* e) {
  // The base class handles the event first, and its result is returned whatever the steps below
  // do.
  const bool done = TFormBase::event(e);
  if (e->type() == QEvent::WindowActivate) ActivateToolButton();
  // The patient of the current row, for the windows opened from here.
  if (e->type() == QEvent::WindowDeactivate && FDm && FDm->IBqryPers->Active() && !FDm->IBqryPers->IsEmpty()) {
    FPerson->SetId(FDm->IBqryPers->FieldByName(QStringLiteral("PRS_CD"))->AsInteger());
    // The person is loaded as of the working date, or as of today when there are no private
    // settings.
    if (!FPerson->LoadOnDate(gPrivVar ? gPrivVar->DtWork : Today()))
      ShowErrorMsgCaption(QStringLiteral("frmPersVisLst.FormDeactivate"), FPerson->LastError());
  }
  return done;
}

void TfrmPersVisLst::actRefreshExecute() {
  // Before the first show there is no data module, and the call does nothing.
  if (!FDm) return;
  const QString podrText = gGlbVar ? gGlbVar->PodrIdPoliklSet : QString();
  setWindowTitle(QStringLiteral("Список посещений пациента за период: %1 - %2 %3")
                     .arg(DateToStr(DtBeg), DateToStr(DtEnd),
                          podrText.trimmed() == QLatin1String("-1") ? QStringLiteral("для всех подразделений")
                                                                   : QStringLiteral("для списка подразделений")));
  const int lpuId = gGlbVar ? gGlbVar->LpuId : -1;
  const int tppCd = gGlbVar ? gGlbVar->TppCdOms : -1;
  // Each list checked once (a bad one said once, restricting nothing).
  const QString podrSet = JournalIdList(podrText), doctSet = JournalIdList(DoctIdSet);
  // The end date comes before the begin date, here and in GetPrsCount. Both are QDate, so the
  // compiler would not notice a swap.
  if (FDm->OpenPrsLst(lpuId, tppCd, doctSet, podrSet, DtEnd, DtBeg))
    dbgEhPers->ShowOnlyFields(FDm->IBqryPers, {{"PRS_CD", "Код"},
                                               {"PRS_SURNAME", "Фамилия"},
                                               {"PRS_NAME", "Имя"},
                                               {"PRS_PATRONYMIC", "Отчество"},
                                               {"PRS_SEX", "Пол"},
                                               {"PRS_DT_BITH", "Дата рожд"},
                                               {"PRSINS_POLICY_SER", "Серия"},
                                               {"PRSINS_POLICY_NMB", "№ полиса"},
                                               {"C_INSC_DESCR", "СМО"}});
  dbgEhPers->SyncDataSet();
  StatusBarSetText(StatusBar, 2,
                   QStringLiteral("Зап: %1").arg(FDm->GetPrsCount(lpuId, tppCd, doctSet, podrSet, DtEnd, DtBeg)));
  UpdateActions();
}

void TfrmPersVisLst::actPersVisLstPrmExecute() {
  // The doctor list is put into the shared parameter block first; if that fails, the library is
  // not loaded and no dialog appears.
  if (!SetWholeOrTell(gReportPrm.DoctIdSet, DoctIdSet, QStringLiteral("Врачи"))) return;
  void* handle = nullptr;
  {
    // The inner block ends the interface's life before DllFree below: releasing it after the
    // library is unloaded would call code that is gone.
    TIntfPtr<IntfZephrin> intf;
    ZephrinIntfCreateDb(DtMdObj ? DtMdObj->Database() : nullptr, 0, &gReportPrm, nullptr, handle, intf);
    if (intf) {
      // The library was given the address of this block, so values set after the interface is
      // created still reach the dialog.
      gReportPrm.DtBeg = DateToPrm(DtBeg);
      gReportPrm.DtEnd = DateToPrm(DtEnd);
      gReportPrm.IsShowCloseAfterExecute = false;
      // Any other result leaves the window's own period and doctors untouched and runs no query.
      if (intf->ShowDlgDoct() == cModalOk) {
        DtBeg = PrmToDate(gReportPrm.DtBeg);
        DtEnd = PrmToDate(gReportPrm.DtEnd);
        DoctIdSet = gReportPrm.DoctIdSet.Get();
        actRefreshExecute();
      }
    }
  }
  // The library is unloaded only if the global setting asks for it; otherwise it stays loaded.
  if (handle && gGlbVar && gGlbVar->UnloadDll) DllFree(handle);
}

void TfrmPersVisLst::actFindPictExecute() {
  // Created and connected once, on first use. Connecting on each call would make one click search
  // several times.
  if (!FindDialog) {
    FindDialog = new TFindDialog(this);
    connect(FindDialog, &TFindDialog::FindNext, this, [this] { RunClick([this] { FindNext(); }); });
  }
  FindDialog->show();
  FindDialog->raise();
}

void TfrmPersVisLst::FindNext() {
  TDBGridEh* grid = ActiveGrid();
  TField* field = grid->SelectedField();
  if (!field || !FindDialog) return;
  const bool patients = grid == dbgEhPers;
  // The search may move the cursor over many patients, so scroll handling is off and the visits
  // are loaded once for the final row. The visit lists have no dependent list and need none of
  // this.
  if (patients) FDm->SetAfterScrollEnabled(false);
  // Grid and mirror source must belong to the same list here; SetActiveList keeps them in step.
  FindTextInField(FindDialog, field, dSrcActive);
  if (patients) {
    FDm->SetAfterScrollEnabled(true);
    FDm->OpenVisLst();
  }
  grid->setFocus();
}

void TfrmPersVisLst::UpdateActions() {
  // The data sources' handlers can call this before the first show, hence the test of FDm.
  const bool patient = FDm && FDm->IBqryPers->Active() && !FDm->IBqryPers->IsEmpty();
  const std::pair<QAction*, const char*> opens[] = {{actPersVis, cPersVisClass}, {actPersSl, cPersSlClass}};
  for (const auto& [a, cls] : opens) {
    // A window not built into the program stays disabled and says so.
    const bool there = FindFormClass(QLatin1String(cls)) != nullptr;
    a->setEnabled(there && patient);
    a->setToolTip(there ? a->text() : NotImplementedHint());
  }
  TDataSet* ds = dSrcActive->DataSet();
  actFindPict->setEnabled(ds && ds->Active() && !ds->IsEmpty());
}

void TfrmPersVisLst::OpenChild(const char* className, QAction* action, QPointer<TFormBase>& ref) {
  const TFormFacade::TFormClass* cls = FindFormClass(QLatin1String(className));
  if (!cls || !gFormFacade) return;
  // The result is kept in a QPointer, which turns null when that window is destroyed. The action's
  // text becomes part of the window title.
  ref = gFormFacade->GetForm(this, action->text() + QStringLiteral(" (Журнал посещений)"), *cls, -1);
  // The visits window and the case window take this window's patient, that of the current row.
  auto* persVis = qobject_cast<TfrmPersVis*>(ref.data());
  auto* persSl = qobject_cast<TfrmPersSluch*>(ref.data());
  if (persVis || persSl) {
    // Loaded again here instead of relying on the deactivation handler, because the person must be
    // ready before the new window shows.
    FPerson->SetId(FDm->IBqryPers->FieldByName(QStringLiteral("PRS_CD"))->AsInteger());
    if (!FPerson->LoadOnDate(gPrivVar ? gPrivVar->DtWork : Today())) ShowErrorMsg(FPerson->LastError());
    // This window keeps ownership of the person; the other one receives a bare pointer.
    if (persVis) persVis->SetPerson(FPerson.get());
    if (persSl) persSl->SetPerson(FPerson.get());
  }
  if (ref) ref->show();
}

void TfrmPersVisLst::actPersVisExecute() { OpenChild(cPersVisClass, actPersVis, FPersVis); }
void TfrmPersVisLst::actPersSlExecute() { OpenChild(cPersSlClass, actPersSl, FPersSl); }

void TfrmPersVisLst::closeEvent(QCloseEvent* event) {
  // If an owned window refuses to close, this one stays open too. A modal window skips the check.
  if (!isModal() && !CloseOwnedForms(this)) return event->ignore();
  TFormBase::closeEvent(event);
  // A refused close must change nothing, so the parameters are stored only after acceptance. A
  // modal window is neither saved nor deleted here.
  if (!event->isAccepted() || isModal()) return;
  if (gPrivVar) {
    gPrivVar->PrsVisLstDtBeg = DtBeg;
    gPrivVar->PrsVisLstDtEnd = DtEnd;
    gPrivVar->PrsVisLstDoctIdSet = DoctIdSet;
  }
  if (FindDialog) FindDialog->close();
  if (FDm) FDm->IBqryPers->Close();
  // Deletion waits for the event loop, because this handler is still running on the object.
  deleteLater();
}
