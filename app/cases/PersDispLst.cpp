/*
 * Lists dispensary patients in a read-only grid and opens the current row's record for editing.
 * The data module is made on first use, and showing the window opens its query for FListDt; the
 * first refresh that finds the query open binds the grid, the navigator and the row-change hook,
 * later ones resync the grid. Row changes then reach UpdateActions, which sets the edit action and
 * the diagnosis label. One TPerson serves both editing and window deactivation, and each reloads
 * it from the current row.
 */
#include "PersDispLst.h"

#include "AppDef.h"
#include "AppProc.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMObj.h"
#include "DMPersDispLst.h"
#include "DMPersDsp.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "PersDsp.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Pairs of field name and title, shown in this order. The code below also reads PRSDSP_ID,
// DSPCS_CD and DS_NAME_JOIN, which are not columns, so the query must deliver those too.
const std::vector<std::pair<QString, QString>> cColumns = {
    {QStringLiteral("PRS_CD"), QStringLiteral("Код")},
    {QStringLiteral("PRS_SURNAME"), QStringLiteral("Фамилия")},
    {QStringLiteral("PRS_NAME"), QStringLiteral("Имя")},
    {QStringLiteral("PRS_PATRONYMIC"), QStringLiteral("Отчество")},
    {QStringLiteral("PRS_SEX"), QStringLiteral("Пол")},
    {QStringLiteral("PRS_DT_BITH"), QStringLiteral("ДатаРожд")},
    {QStringLiteral("DS_CD_JOIN"), QStringLiteral("DS")},
    {QStringLiteral("PRSDSP_DT_BEG"), QStringLiteral("ДатаНач")},
    {QStringLiteral("PRSDSP_DT_END"), QStringLiteral("ДатаКон")},
    {QStringLiteral("C_MDSPC_DESCR"), QStringLiteral("Специализация")},
    {QStringLiteral("C_DOCT_DESCR"), QStringLiteral("Врач")},
    {QStringLiteral("UCH_CD"), QStringLiteral("Участ")},
    {QStringLiteral("C_DSPCS_DESCR"), QStringLiteral("Причина снятия с учета")}};

// Falls back to today while no gPrivVar exists. Patients are loaded on this date, whereas the list
// is read for FListDt.
QDate WorkDate() { return gPrivVar ? gPrivVar->DtWork : Today(); }
}  // namespace

TfrmPersDispLst::TfrmPersDispLst(QWidget* owner) : TFormBase(owner), FListDt(Today()) {
  setObjectName(QStringLiteral("frmPersDispLst"));
  setAttribute(Qt::WA_DeleteOnClose);
  BuildControls();
  resize(930, 574);
}

TfrmPersDispLst::~TfrmPersDispLst() = default;

TDtMdPersDispLst* TfrmPersDispLst::DtMdPersDispLst() {
  // Made on demand, so FDm can still be null. Code that may run early, such as UpdateActions
  // during construction, tests FDm instead of calling this.
  if (!FDm) FDm = new TDtMdPersDispLst(this, DtMdObj);
  return FDm;
}

TPerson* TfrmPersDispLst::Person() {
  if (!FPerson) FPerson = std::make_unique<TPerson>(DtMdObj);
  return FPerson.get();
}

void TfrmPersDispLst::BuildControls() {
  // Captures the method pointer by value, since the click handler outlives this call, and runs the
  // method through RunClick.
  const auto action = [this](const QString& caption, const char* name, const QKeySequence& key, const char* image,
                             void (TfrmPersDispLst::*run)()) {
    QAction* a = NewWindowAction(this, caption, name, key, image ? QLatin1String(image) : QString());
    connect(a, &QAction::triggered, this, [this, run] { RunClick([this, run] { (this->*run)(); }); });
    return a;
  };
  actClose = NewWindowAction(this, QStringLiteral("Закрыть"), "actClose", QKeySequence(Qt::ALT | Qt::Key_X));
  connect(actClose, &QAction::triggered, this, &QDialog::close);
  actRefresh = action(QStringLiteral("Обновить НД"), "actRefresh", QKeySequence(Qt::CTRL | Qt::Key_R), "REFRESH",
                      &TfrmPersDispLst::actRefreshExecute);
  actEdit = action(QStringLiteral("Изменить"), "actEdit", QKeySequence(), "DATASETEDIT", &TfrmPersDispLst::actEditExecute);
  actRecCount = action(QStringLiteral("Количество записей"), "actRecCount", QKeySequence(Qt::ALT | Qt::Key_C), nullptr,
                       &TfrmPersDispLst::actRecCountExecute);

  auto* lay = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  menu->addMenu(QStringLiteral("Файл"))->addAction(actClose);
  menu->addMenu(QStringLiteral("Сервис"))->addAction(actRecCount);
  lay->setMenuBar(menu);
  auto* bar = new QHBoxLayout();
  dbNav = new TDBNavigatorExt(this);
  dbNav->setObjectName(QStringLiteral("dbNav"));
  bar->addWidget(dbNav);
  auto* btnRefresh = new QToolButton(this);
  btnRefresh->setDefaultAction(actRefresh);
  btnRefresh->setFocusPolicy(Qt::NoFocus);
  bar->addWidget(btnRefresh);
  bar->addStretch(1);
  lay->addLayout(bar);

  dbgEhPrsDspLst = new TDBGridEh(this);
  dbgEhPrsDspLst->setObjectName(QStringLiteral("dbgEhPrsDspLst"));
  dbgEhPrsDspLst->SetReadOnly(true);
  dbgEhPrsDspLst->SortOnTitleClick = true;
  dbgEhPrsDspLst->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgEhPrsDspLst->OnGetCellParams = [this](TDBGridEh* grid, int row, TField* field, TDBGridEh::TCellParams& p) {
    const QModelIndex cur = grid->currentIndex();
    // The current cell keeps its own colours; other cells of the same row still turn red.
    if (cur.isValid() && cur.row() == row && grid->SelectedField() == field) return;
    if (IsRowRed(row)) p.Text = Qt::red;
  };
  dbgEhPrsDspLst->setContextMenuPolicy(Qt::CustomContextMenu);
  pmPrsDspLst = new QMenu(this);
  pmPrsDspLst->addAction(actEdit);
  pmPrsDspLst->setDefaultAction(actEdit);
  connect(dbgEhPrsDspLst, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmPrsDspLst->popup(dbgEhPrsDspLst->viewport()->mapToGlobal(at)); });
  connect(dbgEhPrsDspLst, &QAbstractItemView::doubleClicked, actEdit, &QAction::trigger);
  lay->addWidget(dbgEhPrsDspLst, 1);

  auto* ds = new QHBoxLayout();
  ds->addWidget(new QLabel(QStringLiteral("Диагноз:"), this));
  dbTxtDSName = new QLabel(this);
  dbTxtDSName->setObjectName(QStringLiteral("dbTxtDSName"));
  ds->addWidget(dbTxtDSName, 1);
  lay->addLayout(ds);
  stBar = new TStatusBar(this);
  for (int w : {200, 200}) stBar->AddPanel(w);
  lay->addWidget(stBar);
  UpdateActions();
}

bool TfrmPersDispLst::HasRows() const {
  TDataSet* ds = FDm ? FDm->IBqryPersDispLst : nullptr;
  return ds && ds->Active() && !ds->IsEmpty();
}

// Reads by row number through RowValue instead of moving the dataset, because the grid asks about
// rows it is painting. With DSPCS_CD 2 and an empty PRSDSP_DT_END the answer is true; once the end
// date is filled it is false.
bool TfrmPersDispLst::IsRowRed(int row) const {
  if (!HasRows()) return false;
  TDataSet* ds = FDm->IBqryPersDispLst;
  const auto value = [ds, row](const char* name) {
    return ds->RowValue(row, ds->FieldByName(QLatin1String(name))->Index());
  };
  return !VarIsClear(value("DSPCS_CD")) && VarIsClear(value("PRSDSP_DT_END"));
}

void TfrmPersDispLst::UpdateActions() {
  actEdit->setEnabled(HasRows());
  dbTxtDSName->setText(HasRows() ? FDm->IBqryPersDispLst->FieldByName(QStringLiteral("DS_NAME_JOIN"))->AsString()
                                 : QString());
}

void TfrmPersDispLst::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // A spontaneous show comes from the window system, for example when a minimised window is
  // restored; the list is not reread then.
  if (event->spontaneous()) return;
  actRefreshExecute();
}

void TfrmPersDispLst::actRefreshExecute() {
  TDtMdPersDispLst* dm = DtMdPersDispLst();
  dm->OpenPersDispLst(FListDt);
  // Binds once, and only after a successful open. If the query did not open, the grid keeps its
  // old source, so the next refresh tries again.
  if (dbgEhPrsDspLst->DataSource() != dm->dSrcPersDispLst && dm->IBqryPersDispLst->Active()) {
    dbgEhPrsDspLst->BindColumns(dm->dSrcPersDispLst, cColumns);
    dbNav->ShowMoveButtonsOnly(dm->dSrcPersDispLst);
    dm->dSrcPersDispLst->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  } else {
    dbgEhPrsDspLst->SyncDataSet();
  }
  setWindowTitle(QStringLiteral("Список пациентов состоящих на ДУ на дату: %1").arg(DateToStr(FListDt)));
  UpdateActions();
}

// Needs a current row: callers check HasRows first. On false the reason is in the person's
// LastError.
bool TfrmPersDispLst::LoadRowPerson() {
  Person()->SetId(FDm->IBqryPersDispLst->FieldByName(QStringLiteral("PRS_CD"))->AsInteger());
  return Person()->LoadOnDate(WorkDate());
}

bool TfrmPersDispLst::event(QEvent* e) {
  const bool done = TFormBase::event(e);
  if (e->type() == QEvent::WindowActivate) ActivateToolButton();
  // HasRows comes before LoadRowPerson, which uses FDm unchecked. Leaving the window thus puts the
  // current row's patient into Person().
  if (e->type() == QEvent::WindowDeactivate && HasRows() && !LoadRowPerson())
    ShowErrorMsgCaption(QStringLiteral("frmPersDispLst.FormDeactivate"), Person()->LastError());
  return done;
}

void TfrmPersDispLst::actEditExecute() {
  if (!HasRows()) return;
  TIBQuery* lst = FDm->IBqryPersDispLst;
  // Read before the edit, as the refresh below reopens the list and the row has to be found again
  // by this key.
  const int prsDspId = lst->FieldByName(QStringLiteral("PRSDSP_ID"))->AsInteger();
  TDtMdPersDsp dm(nullptr, DtMdObj);
  dm.SetPerson(Person());
  LoadRowPerson();  // the editor shows whatever the person holds
  QVariant id;
  if (!EditPersDspRecord(DtMdObj, &dm, prsDspId, 1, id)) return;
  actRefreshExecute();
  lst->Locate(QStringLiteral("PRSDSP_ID"), prsDspId);
}

void TfrmPersDispLst::actRecCountExecute() {
  // Tests Active and not HasRows, so an open list without rows is counted too.
  if (!FDm || !FDm->IBqryPersDispLst->Active()) return;
  int n;
  {
    TWaitCursor wait;
    n = GetRecCountKeepPos(FDm->IBqryPersDispLst);
  }
  StatusBarSetText(stBar, 1, QStringLiteral("Зап: %1").arg(n));
}

void TfrmPersDispLst::closeEvent(QCloseEvent* event) {
  TFormBase::closeEvent(event);
  // The base class may refuse the close; the query is closed only if the event stays accepted.
  if (event->isAccepted() && FDm) FDm->IBqryPersDispLst->Close();
}
