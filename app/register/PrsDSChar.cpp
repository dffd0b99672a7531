/*
 * Shows two linked lists, patients and their diagnoses, and steers the editing of the proposed
 * character through a data module made on first use. Refreshing asks for the period, opens both
 * lists through that module and binds the grid columns. From then on the events of dSrcDS keep the
 * diagnosis texts and the enabled actions in step with the current row. A third source,
 * dSrcActive, follows the list that last had the focus and serves the navigator and the state
 * panel.
 */
#include "PrsDSChar.h"

#include "ClientDataSet.h"
#include "DataSet.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMPrsDSChar.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "FormActions.h"
#include "IBQuery.h"
#include "RepPrm.h"
#include "RepPrm0.h"
#include "StrList.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {
const QColor cMoneyGreen(0xC0, 0xDC, 0xC0);
}  // namespace

TfrmPrsDSChar::TfrmPrsDSChar(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPrsDSChar"));
  setWindowTitle(QStringLiteral("Анализ характера заболевания"));
  SetPosition(TFormPosition::poScreenCenter);
  dSrcPrs = new TDataSource();
  dSrcDS = new TDataSource();
  dSrcActive = new TDataSource();
  // Neither the patients nor the navigator's source may start an edit by themselves; dSrcDS is
  // left at its default because the diagnoses are what the user edits.
  dSrcPrs->AutoEdit = false;
  dSrcActive->AutoEdit = false;
  // A null field means that the record changed and not a single value, so only then are the name
  // and the similar diagnoses looked up again. The actions are checked in both cases, since one
  // edited value can create the first unsaved change.
  dSrcDS->OnDataChange = [this](TDataSource*, TField* field) {
    if (!field) ShowDiagnosis();
    UpdateActions();
  };
  dSrcDS->OnStateChange = [this](TDataSource*, TField*) { UpdateActions(); };
  dSrcActive->OnStateChange = [this](TDataSource* s, TField*) { StatusBarShowState(StatusBar, 1, s->DataSet()); };
  BuildControls();
  resize(930, 574);
  // There is no data module yet, so this disables applying, cancelling and calculating until a
  // list is open.
  UpdateActions();
}

// The sources are created without an owner, so they are deleted here. Detaching one may still fire
// its callbacks, which ShowDiagnosis and UpdateActions survive because they test for a missing
// data set or module.
TfrmPrsDSChar::~TfrmPrsDSChar() {
  for (TDataSource* s : {dSrcPrs, dSrcDS, dSrcActive}) {
    s->SetDataSet(nullptr);
    delete s;
  }
}

void TfrmPrsDSChar::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  actRefresh = NewRunAction(this, QStringLiteral("Обновить"), "actRefresh", QKeySequence(Qt::CTRL | Qt::Key_R), "REFRESH",
                      [this] { actRefreshExecute(); });
  actApplyDsCh = NewRunAction(this, QStringLiteral("Применить изменения"), "actApplyDsCh", {}, "SAVE", [this] { actApplyDsChExecute(); });
  actCancelDsCh = NewRunAction(this, QStringLiteral("Отменить изменения"), "actCancelDsCh", {}, nullptr,
                         [this] { actCancelDsChExecute(); });
  actCalcDsCh = NewRunAction(this, QStringLiteral("Определить характер заболевания"), "actCalcDsCh", {}, nullptr,
                       [this] { actCalcDsChExecute(); });
  actExit = NewWindowAction(this, QStringLiteral("Закрыть"), "actExit", QKeySequence(Qt::ALT | Qt::Key_X), "DOOROPEN");
  connect(actExit, &QAction::triggered, this, [this] { close(); });
  MainMenu = new QMenuBar(this);
  QMenu* file = MainMenu->addMenu(QStringLiteral("Файл"));
  for (QAction* a : {actRefresh, actApplyDsCh, actCancelDsCh, actCalcDsCh}) file->addAction(a);
  file->addSeparator();
  file->addAction(actExit);
  lay->setMenuBar(MainMenu);

  ToolBar = new QToolBar(this);
  DBNavigator = new TDBNavigatorExt(ToolBar);
  // Rows cannot be added or deleted from the navigator, and refreshing is left to actRefresh,
  // which asks for the period first.
  for (auto b : {TDBNavigatorExt::nbInsert, TDBNavigatorExt::nbDelete, TDBNavigatorExt::nbRefresh})
    DBNavigator->Button(b)->hide();
  connect(DBNavigator, &TDBNavigatorExt::ButtonClicked, this,
          [this](int button) { RunClick([this, button] { DataSetNavigate(dSrcActive->DataSet(), button); }); });
  ToolBar->addWidget(DBNavigator);
  for (QAction* a : {actRefresh, actCancelDsCh, actApplyDsCh}) ToolBar->addAction(a);
  lay->addWidget(ToolBar);

  auto* split = new QSplitter(Qt::Vertical, this);
  grBxPrs = new QGroupBox(QStringLiteral("Список пациентов"), split);
  grBxPrs->setObjectName(QStringLiteral("grBxPrs"));
  auto* prsLay = new QVBoxLayout(grBxPrs);
  dbgEhPrs = new TDBGridEh(grBxPrs);
  dbgEhPrs->setObjectName(QStringLiteral("dbgEhPrs"));
  dbgEhPrs->SetReadOnly(true);
  dbgEhPrs->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgEhPrs->SetDataSource(dSrcPrs);
  prsLay->addWidget(dbgEhPrs);
  grBxDS = new QGroupBox(QStringLiteral("Список заболеваний"), split);
  grBxDS->setObjectName(QStringLiteral("grBxDS"));
  auto* dsLay = new QHBoxLayout(grBxDS);
  auto* left = new QVBoxLayout();
  dbgEhDS = new TDBGridEh(grBxDS);
  dbgEhDS->setObjectName(QStringLiteral("dbgEhDS"));
  dbgEhDS->SetDataSource(dSrcDS);
  dbgEhDS->OnGetCellParams = [](TDBGridEh* grid, int row, TField*, TDBGridEh::TCellParams& params) {
    TDataSet* ds = grid->DataSet();
    TField* calc = ds ? ds->FindField(QStringLiteral("PRG_CALC")) : nullptr;
    // Only rows with PRG_CALC equal to 1 are coloured; without that field the grid keeps its
    // normal look.
    if (!calc || ds->RowValue(row, calc->Index()).toInt() != 1) return;
    // The current row of a focused grid is left alone so that its selection colours stay visible.
    if (grid->hasFocus() && grid->currentIndex().row() == row) return;
    params.Background = cMoneyGreen;
    params.Text = Qt::black;
  };
  left->addWidget(dbgEhDS, 1);
  auto* name = new QHBoxLayout();
  name->addWidget(new QLabel(QStringLiteral("Диагноз:"), grBxDS));
  lblDSName = new QLabel(grBxDS);
  lblDSName->setObjectName(QStringLiteral("lblDSName"));
  name->addWidget(lblDSName, 1);
  left->addLayout(name);
  dsLay->addLayout(left, 1);
  memDSSmlr = new QPlainTextEdit(grBxDS);
  memDSSmlr->setObjectName(QStringLiteral("memDSSmlr"));
  memDSSmlr->setReadOnly(true);
  memDSSmlr->setToolTip(QStringLiteral("Список подобных диагнозов"));
  memDSSmlr->setFixedWidth(120);
  dsLay->addWidget(memDSSmlr);
  lay->addWidget(split, 1);
  StatusBar = new TStatusBar(this);
  for (int w : {500, 100, 100}) StatusBar->AddPanel(w);
  lay->addWidget(StatusBar);
  // Entering a list points the navigator at it; leaving the diagnoses posts an edit.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // Either pointer is null when the focus enters from or leaves to another application, so both
    // are tested first. A widget outside both boxes, such as the tool bar, changes nothing about
    // the active list.
    const bool wasInDs = old && grBxDS->isAncestorOf(old), isInDs = now && grBxDS->isAncestorOf(now);
    if (wasInDs && !isInDs && FDm) RunClick([this] { DataSetPostIfEdit(FDm->clDSPrsDS); });
    if (isInDs) SetActiveList(grBxDS);
    else if (now && grBxPrs->isAncestorOf(now)) SetActiveList(grBxPrs);
  });
}

// DtMdObj is read on the first call, so it must be set by then. FDm is assigned before the sources
// get their data sets, because the change events this may raise lead to ShowDiagnosis, which uses
// FDm.
TDtMdPrsDSChar* TfrmPrsDSChar::DtMdPrsDSChar() {
  if (!FDm) {
    FDm = new TDtMdPrsDSChar(this, DtMdObj);
    dSrcPrs->SetDataSet(FDm->IBqryPrs);
    dSrcDS->SetDataSet(FDm->clDSPrsDS);
    dbgEhPrs->SyncDataSet();
    dbgEhDS->SyncDataSet();
    SetActiveList(grBxPrs);
  }
  return FDm;
}

// Any box other than grBxDS means the patients. The state panel is written directly, so it is
// right even if switching the data set raises no state event.
void TfrmPrsDSChar::SetActiveList(QGroupBox* box) {
  FActiveBox = box;
  dSrcActive->SetDataSet((box == grBxDS ? dSrcDS : dSrcPrs)->DataSet());
  StatusBarShowState(StatusBar, 1, dSrcActive->DataSet());
}

bool TfrmPrsDSChar::event(QEvent* e) {
  const bool done = TFormBase::event(e);
  if (e->type() == QEvent::WindowActivate) ActivateToolButton();
  return done;
}

// Needs FDm, which its callers create beforehand. Each grid is bound only while its data set is
// open, so this can also be called after a failed opening.
void TfrmPrsDSChar::BindGrids() {
  if (FDm->IBqryPrs->Active())
    dbgEhPrs->BindColumns(dSrcPrs, {{"PRS_CD", "Код"},
                                    {"PRS_SURNAME", "Фамилия"},
                                    {"PRS_NAME", "Имя"},
                                    {"PRS_PATRONYMIC", "Отчество"},
                                    {"PRS_SEX", "Пол"},
                                    {"PRS_DT_BITH", "Дата рожд"}});
  if (FDm->clDSPrsDS->Active()) {
    // Of the seven columns bound below, this leaves only DSCH_CD_NEW open to editing.
    for (const char* f : {"VIS_DT", "DS_CD_JOIN", "DSCH_CD", "DSCH_NAME", "RSLTOBR_ID", "RSLTOBR_NAME"})
      dbgEhDS->Column(QLatin1String(f)).ReadOnly = true;
    dbgEhDS->BindColumns(dSrcDS, {{"VIS_DT", "Дата"},
                                  {"DS_CD_JOIN", "DS"},
                                  {"DSCH_CD", "Код хар заб"},
                                  {"DSCH_CD_NEW", "Код хар заб *"},
                                  {"DSCH_NAME", "Наименование характера заболевания"},
                                  {"RSLTOBR_ID", "Код рез обращ"},
                                  {"RSLTOBR_NAME", "Наименование результата обращения"}});
  }
  // Points the navigator at the active list again, keeping the user's last choice if there was
  // one.
  SetActiveList(FActiveBox ? FActiveBox : grBxPrs);
}

// Without a current row both texts are cleared, so nothing of the previous patient remains.
// Otherwise FDm exists, as dSrcDS gets its data set only from DtMdPrsDSChar.
void TfrmPrsDSChar::ShowDiagnosis() {
  TDataSet* ds = dSrcDS->DataSet();
  const bool row = ds && ds->Active() && !ds->IsEmpty();
  lblDSName->setText(row ? ds->FieldByName(QStringLiteral("DS_NAME_JOIN"))->AsString() : QString());
  if (!row) {
    memDSSmlr->clear();
    return;
  }
  TStringList list;
  FDm->FillDsSmlrLst(ds->FieldByName(QStringLiteral("DSUN_CD"))->AsString(), list);
  QStringList lines;
  for (int i = 0; i < list.Count(); ++i) lines << list.Strings(i);
  memDSSmlr->setPlainText(lines.join(QLatin1Char('\n')));
}

// Calculating and applying or cancelling exclude each other: as soon as there is one unsaved
// change, actCalcDsCh is off until the changes are written or dropped, so a new proposal never
// runs over them.
void TfrmPrsDSChar::UpdateActions() {
  const bool open = FDm && FDm->clDSPrsDS->Active();
  const bool changes = open && FDm->HasDsChChanges();
  actApplyDsCh->setEnabled(changes);
  actCancelDsCh->setEnabled(changes);
  actCalcDsCh->setEnabled(open && !changes);
}

void TfrmPrsDSChar::actRefreshExecute() {
  TDtMdPrsDSChar* dm = DtMdPrsDSChar();
  std::unique_ptr<TfrmRepPrm0> dlg(TFormBase::Create<TfrmRepPrm0>(this));
  dlg->SetHelpContext(0);
  dlg->SetDtBeg(PrmToDate(gReportPrm.DtBeg));
  dlg->SetDtEnd(PrmToDate(gReportPrm.DtEnd));
  dlg->SetCloseAfterExecute(gReportPrm.IsCloseAfterExecute);
  // Cancelling leaves the open lists, the module's period and the shared report parameters as they
  // were; these are written only after OK.
  if (dlg->exec() != QDialog::Accepted) return;
  gReportPrm.IsCloseAfterExecute = dlg->CloseAfterExecute;
  gReportPrm.DtBeg = DateToPrm(dlg->DtBeg);
  gReportPrm.DtEnd = DateToPrm(dlg->DtEnd);
  dm->SetDtBeg(dlg->DtBeg);
  dm->SetDtEnd(dlg->DtEnd);
  // The dialog is destroyed before the queries start, so it does not linger while they run.
  dlg.reset();
  StatusBarSetText(StatusBar, 0, QStringLiteral("Открытие НД..."));
  if (dm->OpenPrsLst(dm->DtEnd(), dm->DtBeg())) {
    dm->OpenDsChLst();
    dm->IBqryPrs->First();
    StatusBarSetText(StatusBar, 0, QString());
  } else {
    ShowErrorMsg(dm->ErrMsg());
  }
  BindGrids();
  UpdateActions();
}

void TfrmPrsDSChar::actCalcDsChExecute() {
  StatusBarSetText(StatusBar, 0, QStringLiteral("Определение характера заболевания..."));
  DtMdPrsDSChar()->CalcDsCh();
  StatusBarSetText(StatusBar, 0, QString());
  // The row colour depends on PRG_CALC, so the visible cells are painted again after the
  // calculation.
  dbgEhDS->viewport()->update();
  UpdateActions();
}

void TfrmPrsDSChar::actApplyDsChExecute() {
  DtMdPrsDSChar()->ApplyDsCh();
  BindGrids();
  UpdateActions();
}

void TfrmPrsDSChar::actCancelDsChExecute() {
  DtMdPrsDSChar()->CancelDsCh();
  dbgEhDS->viewport()->update();
  UpdateActions();
}

// Refusing the question keeps the window and its changes. The base class may also refuse, hence
// the second test before the list is closed. A modal window is left to whoever ran it; any other
// deletes itself, through deleteLater because its own event handler is still running.
void TfrmPrsDSChar::closeEvent(QCloseEvent* event) {
  if (FDm && FDm->HasDsChChanges() && !AskDropChanges(QStringLiteral("Изменения не записаны. Закрыть все равно?"))) {
    event->ignore();
    return;
  }
  TFormBase::closeEvent(event);
  if (!event->isAccepted() || isModal()) return;
  if (FDm) FDm->CloseDsChLst();
  deleteLater();
}
