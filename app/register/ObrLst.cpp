/*
 * Shows a list of visits filled from a filter dialog that opens when the window is activated or
 * refreshed. The filter starts from the values in gPrivVar, and an accepted one is written back
 * there before the list is filled. DtMdObrLst() creates the data module at first use and ties its
 * dataset to dSrc, whose events update the print action and the status bar. FInDialog and
 * FLeftForOwnDialog tell a return from the filter dialog from a real activation; without them
 * closing the dialog would open it again.
 */
#include "ObrLst.h"

#include "AppDef.h"
#include "ClientDataSet.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMObrLst.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "FormActions.h"
#include "PrmObrLst.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

namespace {
// The index fields of a column's title click.
QString SortFieldsOf(const QString& field) {
  // Date and patient each serve as the second key of the other, so visits of one day come in
  // patient order and visits of one patient in date order. Another field, such as VISMD_AGE, sorts
  // by itself.
  if (field == u"VIS_DT") return QStringLiteral("VIS_DT;PRS_DESCR");
  if (field == u"PRS_DESCR") return QStringLiteral("PRS_DESCR;VIS_DT");
  return field;
}
}  // namespace

TfrmObrLst::TfrmObrLst(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmObrLst"));
  setWindowTitle(QStringLiteral("Список обращений"));
  dSrc = new TDataSource();
  dSrc->AutoEdit = false;
  // The two handlers use actions and a status bar that are created further down. dSrc has no
  // dataset until DtMdObrLst() runs.
  dSrc->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  dSrc->OnStateChange = [this](TDataSource* s, TField*) { StatusBarShowState(StatusBar, 1, s->DataSet()); };
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  actPrintDS = NewRunAction(this, QStringLiteral("Печать"), "actPrintDS", QKeySequence(Qt::CTRL | Qt::Key_P), "PRINT",
                      [this] { actPrintDSExecute(); });
  actRefreshDS = NewRunAction(this, QStringLiteral("Обновить НД"), "actRefreshDS", QKeySequence(Qt::CTRL | Qt::Key_R), "REFRESH",
                        [this] { actRefreshDSExecute(); });
  actExit = NewWindowAction(this, QStringLiteral("Закрыть"), "actExit", QKeySequence(Qt::ALT | Qt::Key_X), "DOOROPEN");
  connect(actExit, &QAction::triggered, this, [this] { close(); });
  MainMenu = new QMenuBar(this);
  QMenu* file = MainMenu->addMenu(QStringLiteral("Файл"));
  file->addAction(actPrintDS);
  file->addAction(actExit);
  MainMenu->addMenu(QStringLiteral("Сервис"))->addAction(actRefreshDS);
  lay->setMenuBar(MainMenu);
  ToolBar = new QToolBar(this);
  DBNavigator = new TDBNavigatorExt(ToolBar);
  DBNavigator->ShowMoveButtonsOnly(dSrc);
  ToolBar->addWidget(DBNavigator);
  ToolBar->addAction(actPrintDS);
  ToolBar->addAction(actRefreshDS);
  lay->addWidget(ToolBar);
  dbgEhObrLst = new TDBGridEh(this);
  dbgEhObrLst->setObjectName(QStringLiteral("dbgEhObrLst"));
  dbgEhObrLst->SetReadOnly(true);
  dbgEhObrLst->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgEhObrLst->SetDataSource(dSrc);
  connect(dbgEhObrLst->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    // The clicked section is turned into a field through the model; a section without a field does
    // nothing.
    if (TDataSetModel* m = dbgEhObrLst->DataModel())
      if (TField* f = m->ColumnField(section)) SortByField(f->FieldName());
  });
  lay->addWidget(dbgEhObrLst, 1);
  StatusBar = new TStatusBar(this);
  for (int w : {200, 100, 100}) StatusBar->AddPanel(w);
  StatusBarSetText(StatusBar, 0, QStringLiteral("Сортировка: Дата"));
  lay->addWidget(StatusBar);
  resize(930, 574);
  UpdateActions();
}

TfrmObrLst::~TfrmObrLst() {
  // The dataset is detached before dSrc is deleted; UpdateActions copes with a null dataset.
  dSrc->SetDataSet(nullptr);
  delete dSrc;
}

TDtMdObrLst* TfrmObrLst::DtMdObrLst() {
  if (!FDm) {
    FDm = new TDtMdObrLst(this, DtMdObj);
    // This is the one place where the grid gets its data, so code that needs the list must go
    // through this method and not read FDm.
    dSrc->SetDataSet(FDm->clDSObrLst);
    dbgEhObrLst->SyncDataSet();
  }
  return FDm;
}

bool TfrmObrLst::event(QEvent* e) {
  const bool done = TFormBase::event(e);
  // Opening the filter dialog deactivates this window while FInDialog is true, and that is
  // remembered. The next activation only clears the mark. Leaving for another window stores false,
  // so coming back from there asks the filter.
  if (e->type() == QEvent::WindowDeactivate) FLeftForOwnDialog = FInDialog;
  if (e->type() == QEvent::WindowActivate) {
    ActivateToolButton();
    // Back from its own filter dialog is no new activation.
    if (FLeftForOwnDialog) FLeftForOwnDialog = false;
    else if (!FInDialog) RunClick([this] { actRefreshDSExecute(); });
  }
  return done;
}

void TfrmObrLst::actRefreshDSExecute() {
  TDtMdObrLst* dm = DtMdObrLst();
  TObrLstFilter filter;
  filter.DtBeg = gPrivVar->ObrLstDtBeg;
  filter.DtEnd = gPrivVar->ObrLstDtEnd;
  filter.DSUnCdBeg = gPrivVar->ObrLstDSUnCdBeg;
  filter.DSUnCdEnd = gPrivVar->ObrLstDSUnCdEnd;
  filter.DoctId = gPrivVar->ObrLstDoctId;
  filter.JobId = gPrivVar->ObrLstJobId;
  filter.ScStId = gPrivVar->ObrLstScStId;
  filter.ViewKind = FViewKind;
  std::unique_ptr<TfrmPrmObrLst> dlg(TFormBase::CreateObj<TfrmPrmObrLst>(this, DtMdObj));
  dlg->SetFilter(filter);
  // The flag must cover the whole of exec(), because event() reads it while the dialog's own event
  // loop runs.
  FInDialog = true;
  const int result = dlg->exec();
  FInDialog = false;
  // Cancelling leaves the settings, the view kind and the shown list as they were.
  if (result != QDialog::Accepted) return;
  filter = dlg->Filter();
  dlg.reset();
  gPrivVar->ObrLstDtBeg = filter.DtBeg;
  gPrivVar->ObrLstDtEnd = filter.DtEnd;
  // Only the stored codes are cut to seven characters; FillObrLst below gets the filter as the
  // dialog returned it.
  gPrivVar->ObrLstDSUnCdBeg = filter.DSUnCdBeg.left(7);
  gPrivVar->ObrLstDSUnCdEnd = filter.DSUnCdEnd.left(7);
  gPrivVar->ObrLstDoctId = filter.DoctId;
  gPrivVar->ObrLstJobId = filter.JobId;
  gPrivVar->ObrLstScStId = filter.ScStId;
  FViewKind = filter.ViewKind;
  const bool ok = dm->FillObrLst(filter);
  dbgEhObrLst->BindColumns(dSrc, {{"PRS_CD", "Код"},
                                  {"VIS_DT", "ДатаПосещ"},
                                  {"DSUN_CD", "DS"},
                                  {"DSCH_CD_EXT", "+/-"},
                                  {"PRS_DESCR", "Пациент"},
                                  {"VISMD_AGE", "Возраст"},
                                  {"MDPRSSET_DESCR", "Врач"}});
  // Reported after the columns are bound, so the grid behind the message is already set up.
  if (!ok) ShowErrorMsg(dm->ErrMsg());
  StatusBarShowRecCount(StatusBar, 2, dm->clDSObrLst);
  StatusBarShowState(StatusBar, 1, dm->clDSObrLst);
  UpdateActions();
}

void TfrmObrLst::SortByField(const QString& fieldName) { DtMdObrLst()->SetSortFields(SortFieldsOf(fieldName)); }

void TfrmObrLst::actPrintDSExecute() { DtMdObrLst()->PrintObrLst(); }

void TfrmObrLst::UpdateActions() {
  TDataSet* ds = dSrc->DataSet();
  // Before the module exists ds is null, so the call in the constructor leaves printing disabled.
  actPrintDS->setEnabled(ds && ds->Active() && !ds->IsEmpty());
}

void TfrmObrLst::closeEvent(QCloseEvent* event) {
  TFormBase::closeEvent(event);
  // A refused close must keep the data open, and a modal window is left to the code that runs it.
  // Otherwise the window deletes itself, by deleteLater because its own event is still being
  // handled.
  if (!event->isAccepted() || isModal()) return;
  if (FDm) FDm->clDSObrLst->Close();
  deleteLater();
}
