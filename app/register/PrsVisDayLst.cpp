/*
 * Shows one day's list in a grid under three criteria, Dt, DoctIdSet and IsPrmDoctChecked, which
 * both the refresh and the report read. The first two are taken from gPrivVar when the window is
 * shown and written back when it closes non-modally. The options dialog returns its choice through
 * gReportPrm, and printing fills that same block again from the window's own fields. The data
 * module is created on first request, together with the one TPerson that is handed to the visit
 * window.
 */
#include "PrsVisDayLst.h"

#include "AppDef.h"
#include "BrindleProc.h"
#include "DataSet.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DllProc.h"
#include "DMObj.h"
#include "DMPrsVisDayLst.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "FormActions.h"
#include "FormRegistry.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "PlugInLaunch.h"
#include "RepPrm.h"
#include "UnFormFacade.h"
#include "UnGlbVar.h"
#include "PersVis.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "ZephrinProc.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
constexpr int cModalOk = 1;
constexpr std::uint8_t cDateFrame = 8;
constexpr std::uint8_t cDoctFrame = 10;
constexpr std::uint8_t cVisMedCalendar = 46;
const char* const cPersVisClass = "TfrmPersVis";
}  // namespace

// No dataset is attached yet: dSrc stays empty until DtMdPrsVisDayLst() first runs, so the closing
// UpdateActions finds no rows and disables printing and opening. The initial Dt and DoctIdSet last
// past the first show only when gPrivVar is null.
TfrmPrsVisDayLst::TfrmPrsVisDayLst(QWidget* owner) : TFormBase(owner), Dt(Today()), DoctIdSet("-1") {
  setObjectName(QStringLiteral("frmPrsVisDayLst"));
  setWindowTitle(QStringLiteral("Список приема на день"));
  dSrc = new TDataSource();
  dSrc->AutoEdit = false;
  dSrc->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  dSrc->OnStateChange = [this](TDataSource* s, TField*) { StatusBarShowState(StatusBar, 1, s->DataSet()); };
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  actExit = NewWindowAction(this, QStringLiteral("Выход"), "actExit", QKeySequence(Qt::ALT | Qt::Key_X), "DOOROPEN");
  connect(actExit, &QAction::triggered, this, [this] { close(); });
  actDataSetRefresh = NewRunAction(this, QStringLiteral("Обновить набор данных"), "actDataSetRefresh",
                             QKeySequence(Qt::CTRL | Qt::Key_R), "REFRESH", [this] { actDataSetRefreshExecute(); });
  actRecordCount = NewRunAction(this, QStringLiteral("Количество записей"), "actRecordCount", QKeySequence(Qt::ALT | Qt::Key_C),
                          nullptr, [this] { actRecordCountExecute(); });
  actOpenPrsVisMed = NewRunAction(this, QStringLiteral("Открыть форму \"Посещение\""), "actOpenPrsVisMed", {}, nullptr,
                            [this] { actOpenPrsVisMedExecute(); });
  actPrint = NewRunAction(this, QStringLiteral("Печать"), "actPrint", {}, "PRINT", [this] { actPrintExecute(); });
  actPrint->setToolTip(QStringLiteral("Печать списка"));
  actOptions = NewRunAction(this, QStringLiteral("Параметры"), "actOptions", {}, "OPTIONS", [this] { actOptionsExecute(); });
  MainMenu = new QMenuBar(this);
  QMenu* menu = MainMenu->addMenu(QStringLiteral("Приём на день"));
  for (QAction* a : {actOptions, actPrint, actOpenPrsVisMed, actDataSetRefresh, actRecordCount}) menu->addAction(a);
  menu->addSeparator();
  menu->addAction(actExit);
  lay->setMenuBar(MainMenu);
  ToolBar = new QToolBar(this);
  DBNavigator = new TDBNavigatorExt(ToolBar);
  DBNavigator->ShowMoveButtonsOnly(dSrc);
  ToolBar->addWidget(DBNavigator);
  for (QAction* a : {actDataSetRefresh, actOptions, actPrint, actOpenPrsVisMed}) ToolBar->addAction(a);
  lay->addWidget(ToolBar);
  dbgEhContract = new TDBGridEh(this);
  dbgEhContract->setObjectName(QStringLiteral("dbgEhContract"));
  dbgEhContract->SetReadOnly(true);
  dbgEhContract->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgEhContract->SetDataSource(dSrc);
  dbgEhContract->addAction(actOpenPrsVisMed);
  dbgEhContract->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(dbgEhContract, &QAbstractItemView::doubleClicked, actOpenPrsVisMed, &QAction::trigger);
  lay->addWidget(dbgEhContract, 1);
  StatusBar = new TStatusBar(this);
  for (int w : {300, 100, 100}) StatusBar->AddPanel(w);
  for (int i = 0; i < 3; ++i) StatusBarSetText(StatusBar, i, QString());
  lay->addWidget(StatusBar);
  resize(930, 574);
  UpdateActions();
}

TfrmPrsVisDayLst::~TfrmPrsVisDayLst() {
  // dSrc was created without an owner and is deleted by hand; the dataset it points to belongs to
  // FDm, so it is detached first.
  dSrc->SetDataSet(nullptr);
  delete dSrc;
}

// FPerson is created in the same step that attaches the dataset. HasRows() can therefore be true
// only after FPerson exists, which lets actOpenPrsVisMedExecute use it without a null check.
TDtMdPrsVisDayLst* TfrmPrsVisDayLst::DtMdPrsVisDayLst() {
  if (!FDm) {
    FDm = new TDtMdPrsVisDayLst(this, DtMdObj);
    FPerson = std::make_unique<TPerson>(DtMdObj);
    dSrc->SetDataSet(FDm->IBqryPrsVisDayLst);
    dbgEhContract->SyncDataSet();
  }
  return FDm;
}

void TfrmPrsVisDayLst::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimized
  // window. Going on would replace the criteria chosen in the options dialog with the stored ones
  // and run the query again.
  if (event->spontaneous()) return;
  if (gPrivVar) {
    Dt = gPrivVar->PrsVisDayLstDt;
    DoctIdSet = gPrivVar->PrsVisDayLstDoctIdSet;
  }
  actDataSetRefreshExecute();
}

bool TfrmPrsVisDayLst::event(QEvent* e) {
  const bool done = TFormBase::event(e);
  if (e->type() == QEvent::WindowActivate) ActivateToolButton();
  return done;
}

// A missing, a closed and an empty dataset all count as no rows; the order of the tests keeps
// IsEmpty from being asked of a closed one.
bool TfrmPrsVisDayLst::HasRows() const {
  TDataSet* ds = dSrc->DataSet();
  return ds && ds->Active() && !ds->IsEmpty();
}

// Runs on data changes through dSrc and again after each refresh. With rows loaded but the visit
// class unregistered, printing is enabled while opening stays disabled and its tooltip explains
// why.
void TfrmPrsVisDayLst::UpdateActions() {
  const bool rows = HasRows();
  actPrint->setEnabled(rows);
  // The visit window is not built into the program yet: the action says so.
  const bool there = FindFormClass(QLatin1String(cPersVisClass)) != nullptr;
  actOpenPrsVisMed->setEnabled(rows && there);
  actOpenPrsVisMed->setToolTip(there ? actOpenPrsVisMed->text() : NotImplementedHint());
}

void TfrmPrsVisDayLst::actDataSetRefreshExecute() {
  TDtMdPrsVisDayLst* dm = DtMdPrsVisDayLst();
  // Columns are bound only when the open reports success, but the grid, the caption and the
  // actions are brought up to date either way.
  if (dm->OpenPrsVisDayLst(IsPrmDoctChecked, DoctIdSet, Dt))
    dbgEhContract->BindColumns(dSrc, {{"VIS_DT", "Дата назначения"},
                                      {"C_PRS_DESCR", "Пациент (Код, Фамилия Имя Отчество, Пол, Дата рождения)"},
                                      {"MDPRSSET_DESCR", "Медперсонал"}});
  dbgEhContract->SyncDataSet();
  setWindowTitle(QStringLiteral("Список приема на дату: %1").arg(DateToStr(Dt)));
  UpdateActions();
}

void TfrmPrsVisDayLst::actOptionsExecute() {
  void* handle = nullptr;
  try {
    // intf lives inside the try block so that it is destroyed before DllFree on both paths;
    // released later, it would call into a library already unloaded.
    TIntfPtr<IntfZephrin> intf;
    ZephrinIntfCreate(handle, intf);
    if (intf) {
      intf->SetHelpContext(0);
      intf->SetDBHandle(DtMdObj && DtMdObj->Database() ? DtMdObj->Database()->Handle() : nullptr);
      // Any result other than cModalOk leaves the three criteria and the list as they were.
      if (ZephrinShowCustomDlg(intf.Get(), 0, {cDateFrame, cDoctFrame}, false) == cModalOk) {
        Dt = PrmToDate(gReportPrm.Dt);
        IsPrmDoctChecked = gReportPrm.IsPrmDoctChecked;
        DoctIdSet = gReportPrm.DoctIdSet.Get();
        actDataSetRefreshExecute();
      }
    }
  } catch (...) {
    if (handle && gGlbVar && gGlbVar->UnloadDll) DllFree(handle);
    throw;
  }
  if (handle && gGlbVar && gGlbVar->UnloadDll) DllFree(handle);
}

void TfrmPrsVisDayLst::actPrintExecute() {
  // The window's doctor switch, not the one another dialog left in the block.
  if (ReportBuildRefused()) return;
  // The doctor list goes first because it is the step that can fail: a refusal leaves the switch
  // and the date in gReportPrm untouched.
  if (!SetWholeOrTell(gReportPrm.DoctIdSet, DoctIdSet, QStringLiteral("Врачи"))) return;
  gReportPrm.IsPrmDoctChecked = IsPrmDoctChecked;
  gReportPrm.Dt = DateToPrm(Dt);
  BrindleRunReport(DtMdObj ? DtMdObj->Database() : nullptr, cVisMedCalendar, 0, QString());
}

void TfrmPrsVisDayLst::actOpenPrsVisMedExecute() {
  const TFormFacade::TFormClass* cls = FindFormClass(QLatin1String(cPersVisClass));
  // Class and rows are checked again here, as the action's enabled state may be older than the
  // data.
  if (!cls || !gFormFacade || !HasRows()) return;
  FPerson->SetId(dSrc->DataSet()->FieldByName(QStringLiteral("PRS_CD"))->AsInteger());
  // The person is loaded as of the working date, or today without private settings, not as of the
  // list's Dt. A failed load is reported and the window still opens.
  if (!FPerson->LoadOnDate(gPrivVar ? gPrivVar->DtWork : Today()))
    ShowErrorMsgCaption(QStringLiteral("frmPrsVisDayLst"), FPerson->LastError());
  FPersVis = gFormFacade->GetForm(this, actOpenPrsVisMed->text() + QStringLiteral(" (Список приема на день)"), *cls, -1);
  // The visit window gets a bare pointer. The TPerson stays owned by this window and is reused for
  // the next patient opened, so the receiver must not delete it.
  if (auto* persVis = qobject_cast<TfrmPersVis*>(FPersVis.data())) persVis->SetPerson(FPerson.get());
  if (FPersVis) FPersVis->show();
}

void TfrmPrsVisDayLst::actRecordCountExecute() {
  TDataSet* ds = dSrc->DataSet();
  if (!ds || !ds->Active()) return;
  StatusBarSetText(StatusBar, 2, QString::number(ds->RecordCount()));
}

void TfrmPrsVisDayLst::closeEvent(QCloseEvent* event) {
  // Owned windows close first, since a visit window may still hold this window's TPerson; if one
  // refuses, this window stays open too.
  if (!isModal() && !CloseOwnedForms(this)) return event->ignore();
  TFormBase::closeEvent(event);
  // A refused close saves nothing and frees nothing. A modal window also stops here, so its object
  // outlives the close and its criteria do not reach gPrivVar.
  if (!event->isAccepted() || isModal()) return;
  if (gPrivVar) {
    gPrivVar->PrsVisDayLstDt = Dt;
    gPrivVar->PrsVisDayLstDoctIdSet = DoctIdSet;
  }
  // Deletion is deferred because the object is still inside its own event handler.
  deleteLater();
}
