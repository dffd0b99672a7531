/*
 * Shows the request list in a grid and starts the work on it: editing, deleting, filtering and
 * printing. The stored filter in FPrm and the institution id go to the data module, and
 * RefreshList reopens the query and binds the grid again. Editors open as separate windows that
 * are tracked by guarded pointers, so the list stays usable beside them. An editor that saves and
 * closes posts cWmUser with the request id, which event() answers with a refresh placed on that
 * row. Reports and the filter dialog both take their values through the shared gReportPrm, so it
 * is filled right before each call.
 */
#include "Request.h"
#include "FieldAccess.h"

#include "AppProcObj.h"
#include "AppType.h"
#include "BrindleProc.h"
#include "DBGridEh.h"
#include "DMImage.h"
#include "DMObj.h"
#include "DMRequest.h"
#include "DMRequestEdt.h"
#include "DTools2Date.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "DllProc.h"
#include "FormActions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "PlugInLaunch.h"
#include "RepPrm.h"
#include "RequestEdt.h"
#include "UnGlbVar.h"
#include "UnRqst.h"
#include "VarUtils.h"
#include "WinMsg.h"
#include "ZephrinProc.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The dialog result that counts as OK; with another result the filter stays as it was.
constexpr int cModalOk = 1;
// The frames of the filter dialog: period, payment types, request statuses.
constexpr std::uint8_t cPeriodFrame = 9, cTppSetFrame = 44, cRqstStatusSetFrame = 39;
constexpr quint8 cRqstInUse = 37;

}  // namespace

// WA_DeleteOnClose makes closing destroy the window, so the destructor is the place where the
// filter is saved. The data module isn't made here, because DtMdObj may still be set between
// construction and the first show.
TfrmRequest::TfrmRequest(QWidget* owner) : TFormBase(owner), FPrm(std::make_unique<TPrmRequest>()) {
  setObjectName(QStringLiteral("frmRequest"));
  setWindowTitle(QStringLiteral("Список заявок"));
  setWindowFlags(Qt::Window);
  setAttribute(Qt::WA_DeleteOnClose);
  FPrm->Load(PrivVarsFile());
  BuildControls();
  resize(930, 574);
}

// The grid goes before FSrc because it is bound to that source. The filter is written first, while
// FPrm is still whole.
TfrmRequest::~TfrmRequest() {
  FPrm->Save(PrivVarsFile());
  delete dbgEhRequest;
  dbgEhRequest = nullptr;
  delete FSrc;
}

QString TfrmRequest::PrivVarsFile() { return QStringLiteral("%1/%2").arg(gPrivDir, QLatin1String(cPrivVarsIniName)); }

// Made on first use and kept after that. DtMdObj has to be set before the first call, since the
// module is built with it.
TDtMdRequest* TfrmRequest::DtMd() {
  if (!FDm) FDm = new TDtMdRequest(this, DtMdObj);
  return FDm;
}

// A destroyed editor leaves a null QPointer in FEditors; such entries are skipped here and not
// removed from the list.
QList<TfrmRequestEdt*> TfrmRequest::Editors() const {
  QList<TfrmRequestEdt*> out;
  for (const QPointer<TfrmRequestEdt>& e : FEditors)
    if (e) out << e.data();
  return out;
}

void TfrmRequest::BuildControls() {
  // Each action is added to the window as well, so its shortcut works without a toolbar button or
  // menu being open.
  const auto act = [this](const char* caption, const char* name, const QKeySequence& key, const char* image,
                          const std::function<void()>& run) {
    QAction* a = NewRunAction(this, QString::fromUtf8(caption), name, key, image, run);
    addAction(a);
    return a;
  };
  actFormClose = act("Закрыть", "actFormClose", QKeySequence(Qt::ALT | Qt::Key_X), "DOOROPEN", [this] { close(); });
  actRqstIns = act("Добавить", "actRqstIns", QKeySequence(Qt::Key_Insert), "DATASETINSERT", [this] { actRqstInsExecute(); });
  actRqstIns->setToolTip(QStringLiteral("Новая запись"));
  actRqstEdt = act("Изменить", "actRqstEdt", QKeySequence(Qt::Key_F9), "DATASETEDIT", [this] { actRqstEdtExecute(); });
  actRqstDel = act("Удалить", "actRqstDel", QKeySequence(Qt::CTRL | Qt::Key_Delete), "DATASETDELETE",
                   [this] { actRqstDelExecute(); });
  actRefreshDataSet = act("Обновить", "actRefreshDataSet", QKeySequence(Qt::Key_F5), "REFRESH",
                          [this] { actRefreshDataSetExecute(); });
  actRqstPrm = act("Параметры", "actRqstPrm", QKeySequence(), "OPTIONS", [this] { actRqstPrmExecute(); });
  actRepRqstActPrint = act("Заключительный акт", "actRepRqstActPrint", QKeySequence(), nullptr, [this] { PrintRep(74); });
  actRepRqstActPrint->setToolTip(QStringLiteral("Печать"));
  actRepRqstZabol = act("Заболеваемость", "actRepRqstZabol", QKeySequence(), nullptr, [this] { PrintRep(80); });
  actRepRqstDoctLoad = act("Загрузка медперсонала", "actRepRqstDoctLoad", QKeySequence(), nullptr, [this] { PrintRep(78); });
  actRepRqstGrpZdor = act("Распределение по группам здоровья", "actRepRqstGrpZdor", QKeySequence(), nullptr,
                          [this] { PrintRep(79); });

  auto* lay = new QVBoxLayout(this);
  auto* menuBar = new QMenuBar(this);
  QMenu* file = menuBar->addMenu(QStringLiteral("Файл"));
  file->addAction(actFormClose);
  QAction* help = menuBar->addAction(QStringLiteral("Помощь"));
  connect(help, &QAction::triggered, this, [this] { ShowHelpTopic(HelpContext(), QString()); });
  lay->setMenuBar(menuBar);

  auto* grp = new QGroupBox(QStringLiteral(" Список заявок "), this);
  auto* grpLay = new QVBoxLayout(grp);
  auto* bar = new QWidget(grp);
  bar->setObjectName(QStringLiteral("pnlToolBar"));
  bar->setAutoFillBackground(true);
  bar->setStyleSheet(QStringLiteral("QWidget#pnlToolBar { background: #D0D0D0; }"));
  auto* barLay = new QHBoxLayout(bar);
  barLay->setContentsMargins(2, 2, 2, 2);
  const auto button = [bar, barLay](QAction* a) {
    auto* b = new QToolButton(bar);
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barLay->addWidget(b);
    return b;
  };
  for (QAction* a : {actRqstIns, actRqstEdt, actRqstDel, actRefreshDataSet}) button(a);
  auto* print = new QToolButton(bar);
  print->setObjectName(QStringLiteral("btnPrint"));
  print->setText(QStringLiteral("Печать"));
  print->setToolTip(QStringLiteral("Печать"));
  print->setIcon(ImageIcon(QStringLiteral("PRINT")));
  print->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  print->setPopupMode(QToolButton::InstantPopup);
  auto* printMenu = new QMenu(print);
  printMenu->addActions({actRepRqstActPrint, actRepRqstZabol, actRepRqstDoctLoad, actRepRqstGrpZdor});
  print->setMenu(printMenu);
  barLay->addWidget(print);
  button(actRqstPrm);
  barLay->addStretch(1);
  grpLay->addWidget(bar);
  dbgEhRequest = new TDBGridEh(grp);
  dbgEhRequest->setObjectName(QStringLiteral("dbgEhRequest"));
  dbgEhRequest->SetReadOnly(true);
  dbgEhRequest->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgEhRequest->setContextMenuPolicy(Qt::ActionsContextMenu);
  dbgEhRequest->addActions({actRqstIns, actRqstEdt, actRqstDel});
  // The double click goes through the edit action, so it follows the same enabled rule as the
  // button and the key.
  connect(dbgEhRequest, &QAbstractItemView::doubleClicked, this, [this] {
    if (actRqstEdt->isEnabled()) actRqstEdt->trigger();
  });
  grpLay->addWidget(dbgEhRequest, 1);
  lay->addWidget(grp, 1);
  StatusBar = new TStatusBar(this);
  StatusBar->AddPanel(200);
  lay->addWidget(StatusBar);
}

void TfrmRequest::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // A spontaneous show comes from the window system, for example on restoring a minimised window.
  // Only the first show by the program opens the list.
  if (event->spontaneous() || FShown) return;
  FShown = true;
  TDtMdRequest* dm = DtMd();
  FSrc = new TDataSource(dm->IBqryRqst);
  // Moving to another row or reopening the query lands here, so the row actions follow the data.
  FSrc->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  RefreshList(QVariant());
}

// Reopens the list by the current filter and binds the columns anew. A valid rqstId puts the
// cursor back on that request; an invalid QVariant skips the search.
void TfrmRequest::RefreshList(const QVariant& rqstId) {
  TDtMdRequest* dm = DtMd();
  dm->RefreshRqstLst(gGlbVar ? gGlbVar->LpuId : -1, *FPrm);
  // The value 1 gives the SELECT image; 0, null and other values give SPACE.
  const auto flag = [](const QVariant& v) {
    return VarToIntDef(v, 0) == 1 ? QStringLiteral("SELECT") : QStringLiteral("SPACE");
  };
  dbgEhRequest->BindColumns(FSrc, {{"RQST_DT", QStringLiteral("Дата")},
                                   {"RQST_NMB", QStringLiteral("№")},
                                   {"C_JOB_DESCR", QStringLiteral("Заказчик")},
                                   {"RQST_DESCR", QStringLiteral("Описание заявки")},
                                   {"RQST_SM_ESTIM", QStringLiteral("Сумма (предварит)")},
                                   {"RQST_SM_CALC", QStringLiteral("Сумма (расч)")},
                                   {"RQST_SM_CNTRCT", QStringLiteral("Сумма договора")},
                                   {"C_RQST_STAT_NAME", QStringLiteral("Статус")},
                                   {"RQST_READONLY", QStringLiteral("Только чтение")}});
  SetGridImageColumn(dbgEhRequest, QStringLiteral("RQST_READONLY"), flag);
  if (rqstId.isValid() && dm->IBqryRqst->Active()) dm->IBqryRqst->Locate(QStringLiteral("RQST_ID"), rqstId);
  UpdateActions();
}

// Reads FDm and not DtMd(), so a window activation before the first show doesn't create the
// module; the row actions are then simply disabled.
void TfrmRequest::UpdateActions() {
  TDataSet* q = FDm ? FDm->IBqryRqst : nullptr;
  const bool rows = q && q->Active() && !q->IsEmpty();
  for (QAction* a : {actRqstEdt, actRqstDel, actRepRqstActPrint, actRepRqstZabol, actRepRqstDoctLoad, actRepRqstGrpZdor})
    a->setEnabled(rows);
}

// Gives -1 when the id is null. It uses FDm directly, so the module must exist already; callers
// get it through DtMd() first.
int TfrmRequest::CurRqstId() const { return int(VarToIntDef(Fld(FDm->IBqryRqst, "RQST_ID")->Value(), -1)); }

void TfrmRequest::actRefreshDataSetExecute() {
  TDataSet* q = DtMd()->IBqryRqst;
  RefreshList(q->Active() && !q->IsEmpty() ? Fld(q, "RQST_ID")->Value() : QVariant());
}

// Keeps one window per request by comparing ids. A new request has id -1, so pressing Insert twice
// raises the same unsaved editor as long as its RqstId() is still -1.
TfrmRequestEdt* TfrmRequest::OpenEditor(int rqstId, const QString& caption) {
  for (TfrmRequestEdt* e : Editors())
    if (e->DtMd()->Rqst()->RqstId() == rqstId) {
      e->show();
      e->raise();
      e->activateWindow();
      return e;
    }
  auto* e = TFormBase::CreateWinBtnObj<TfrmRequestEdt>(this, DtMdObj, WindowList, WindowBar, caption, -1);
  FEditors << QPointer<TfrmRequestEdt>(e);
  // The id has to be set before show(), because the editor opens the request by this id on its
  // first show.
  e->DtMd()->Rqst()->SetRqstId(rqstId);
  e->show();
  return e;
}

void TfrmRequest::actRqstInsExecute() { OpenEditor(-1, QStringLiteral("Заявка (создание)")); }

void TfrmRequest::actRqstEdtExecute() {
  TDataSet* q = DtMd()->IBqryRqst;
  OpenEditor(CurRqstId(), QStringLiteral("Заявка №%1 от %2").arg(Fld(q, "RQST_NMB")->AsString(), Fld(q, "RQST_DT")->AsString()));
}

// Runs in a fixed order: the question, the check that the record isn't in use, the delete. The
// list is reopened only when the delete succeeds, and without a row to locate, since that row is
// gone.
void TfrmRequest::actRqstDelExecute() {
  TDataSet* q = DtMd()->IBqryRqst;
  if (!AskOkCancel(
          QStringLiteral("Удалить заявку № %1 от %2 ?").arg(Fld(q, "RQST_NMB")->AsString(), Fld(q, "RQST_DT")->AsString())))
    return;
  const int id = CurRqstId();
  TAppProcObj proc(DtMdObj);
  QString msg;
  if (proc.CheckRecInUse(cRqstInUse, id, msg)) {
    ShowInfoMsg(msg);
    return;
  }
  if (DtMd()->DelRqst(gGlbVar ? gGlbVar->LpuId : -1, id)) RefreshList(QVariant());
}

// The filter through the report-parameter plug-in's dialog: period,
// payment types and statuses; the id lists are copied whole both ways.
void TfrmRequest::actRqstPrmExecute() {
  TReportPrm& r = gReportPrm;
  // If either list is refused, the dialog isn't opened and FPrm keeps its values.
  if (!SetWholeOrTell(r.TppIdSet, FPrm->TppIdSet, QStringLiteral("Виды оплаты")) ||
      !SetWholeOrTell(r.RqstStatusIdSet, FPrm->RqstStatusIdSet, QStringLiteral("Статусы заявок")))
    return;
  r.IsPrmDtChecked = FPrm->IsPrmDtChecked;
  r.DtBeg = DateToPrm(FPrm->DtBeg);
  r.DtEnd = DateToPrm(FPrm->DtEnd);
  r.IsPrmTpPayChecked = FPrm->IsPrmTpPayChecked;
  r.IsPrmRqstStatusChecked = FPrm->IsPrmRqstStatusChecked;
  void* handle = nullptr;
  bool ok = false;
  {
    // The interface pointer lives in its own block so that it is released before DllFree below may
    // unload the library behind it.
    TIntfPtr<IntfZephrin> intf;
    ZephrinIntfCreateDb(DtMdObj ? DtMdObj->Database() : nullptr, 0, &gReportPrm, nullptr, handle, intf);
    if (intf) ok = ZephrinShowCustomDlg(intf.Get(), 0, {cPeriodFrame, cTppSetFrame, cRqstStatusSetFrame}, false) == cModalOk;
  }
  if (handle && gGlbVar && gGlbVar->UnloadDll) DllFree(handle);
  // The user's choice is copied back to FPrm only after OK, so a cancelled dialog doesn't change
  // the filter of the list.
  if (!ok) return;
  FPrm->IsPrmDtChecked = r.IsPrmDtChecked;
  FPrm->DtBeg = PrmToDate(r.DtBeg);
  FPrm->DtEnd = PrmToDate(r.DtEnd);
  FPrm->IsPrmTpPayChecked = r.IsPrmTpPayChecked;
  FPrm->TppIdSet = r.TppIdSet.Get();
  FPrm->IsPrmRqstStatusChecked = r.IsPrmRqstStatusChecked;
  FPrm->RqstStatusIdSet = r.RqstStatusIdSet.Get();
  RefreshList(QVariant());
}

// The kind is the report number given by the print actions and must fit in one byte, because it is
// narrowed for the plug-in. Report 78 also gets a period: from the date of the request to today.
void TfrmRequest::PrintRep(int kind) {
  TDataSet* q = DtMd()->IBqryRqst;
  // Asked before gReportPrm is touched, so a refused report leaves the shared parameters alone.
  if (ReportBuildRefused()) return;
  gReportPrm.RqstId = CurRqstId();
  if (kind == 78) {
    gReportPrm.DtBeg = DateToPrm(Fld(q, "RQST_DT")->AsDate());
    gReportPrm.DtEnd = DateToPrm(Today());
  }
  BrindleRunReport(DtMdObj ? DtMdObj->Database() : nullptr, std::uint8_t(kind), 0, QString());
}

bool TfrmRequest::event(QEvent* e) {
  // Posted by an editor's actApplyAndCloseExecute; LParam is the id of the saved request, so the
  // refreshed list stands on it.
  if (e->type() == cWmUser) {
    RefreshList(QVariant::fromValue(static_cast<TWinMsgEvent*>(e)->LParam));
    return true;
  }
  if (e->type() == QEvent::WindowActivate) UpdateActions();
  return TFormBase::event(e);
}

void TfrmRequest::closeEvent(QCloseEvent* event) {
  // The editors go first, each asking about what waits for "Применить"; a
  // "No" keeps the list open (the system's request to end asks no one).
  if (!CloseOwnedForms(this, gIsAppClosing ? TCloseMode::Forced : TCloseMode::Asking) && !gIsAppClosing)
    return event->ignore();
  // Reached only when the editors are closed or the application is ending. FDm is null if the
  // window was never shown.
  if (FDm) FDm->IBqryRqst->Close();
  TFormBase::closeEvent(event);
}
