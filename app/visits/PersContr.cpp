/*
 * Shows one patient's records in a read-only grid and passes each change on to the data module.
 * Showing the window loads the person, opens the list and, the first time, binds the controls.
 * From then on a move in the list reaches UpdateActions through OnDataChange, and the enabled
 * state set there is what the edit, delete and cancel handlers test. Insert and edit put the
 * record id and mode into the module and run the editor on it; a successful change ends in Reopen.
 * Patient, visit and the right to edit must be set before the window is shown.
 */
#include "PersContr.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "CursEdtControls.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DBTextExt.h"
#include "DMPersContr.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "PersContrEdt.h"
#include "PrsPageCtl.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

TfrmPersContr::TfrmPersContr(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPersContr"));
  setWindowTitle(QStringLiteral("Контрацепция"));
  SetPosition(TFormPosition::poScreenCenter);
  BuildControls();
  resize(479, 275);
}

TfrmPersContr::~TfrmPersContr() = default;

TDtMdPersContr* TfrmPersContr::DtMdPersContr() {
  // Made on the first call and not in the constructor, so code that may run earlier, such as
  // UpdateActions and closeEvent, tests FDm for null.
  if (!FDm) FDm = new TDtMdPersContr(this, DtMdObj);
  return FDm;
}

void TfrmPersContr::BuildControls() {
  // Makes an action whose handler runs inside RunClick. The handlers report a failure by throwing
  // Exception, so a new action should be made through this helper too.
  const auto action = [this](const QString& caption, const char* name, const QKeySequence& key, const char* image,
                             void (TfrmPersContr::*run)()) {
    QAction* a = NewWindowAction(this, caption, name, key, image ? QLatin1String(image) : QString());
    connect(a, &QAction::triggered, this, [this, run] { RunClick([this, run] { (this->*run)(); }); });
    return a;
  };
  actClose = NewWindowAction(this, QStringLiteral("Закрыть"), "actClose", QKeySequence(Qt::ALT | Qt::Key_X));
  connect(actClose, &QAction::triggered, this, &QDialog::close);
  actDataSetRefresh = action(QStringLiteral("Обновить набор данных"), "actDataSetRefresh",
                             QKeySequence(Qt::CTRL | Qt::Key_R), "REFRESH", &TfrmPersContr::actDataSetRefreshExecute);
  actDataSetInsert = action(QStringLiteral("Добавить"), "actDataSetInsert", QKeySequence(Qt::Key_Insert),
                            "DATASETINSERT", &TfrmPersContr::actDataSetInsertExecute);
  actDataSetEdit = action(QStringLiteral("Изменить"), "actDataSetEdit", QKeySequence(Qt::Key_F9), "DATASETEDIT",
                          &TfrmPersContr::actDataSetEditExecute);
  actDataSetDelete = action(QStringLiteral("Удалить"), "actDataSetDelete", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                            "DATASETDELETE", &TfrmPersContr::actDataSetDeleteExecute);
  actDataSetDtEnd = action(QStringLiteral("Отменить назначение"), "actDataSetDtEnd", QKeySequence(), nullptr,
                           &TfrmPersContr::actDataSetDtEndExecute);

  auto* lay = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  QMenu* file = menu->addMenu(QStringLiteral("Файл"));
  file->addAction(actClose);
  QMenu* service = menu->addMenu(QStringLiteral("Сервис"));
  service->addAction(actDataSetRefresh);
  QAction* count = service->addAction(QStringLiteral("Количество записей"));
  count->setShortcut(QKeySequence(Qt::ALT | Qt::Key_C));
  lay->setMenuBar(menu);

  auto* head = new QHBoxLayout();
  lblPersDescr = AddPersDescrLabel(this, head);
  lay->addLayout(head);
  auto* bar = new QHBoxLayout();
  dbNav = new TDBNavigatorExt(this);
  dbNav->setObjectName(QStringLiteral("dbNav"));
  bar->addWidget(dbNav);
  for (QAction* a : {actDataSetInsert, actDataSetDelete, actDataSetEdit, actDataSetRefresh}) {
    auto* b = new QToolButton(this);
    b->setDefaultAction(a);
    // Without focus the button leaves the keyboard in the grid when it is clicked.
    b->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(b);
  }
  bar->addStretch(1);
  lay->addLayout(bar);
  lay->addWidget(new QLabel(QStringLiteral("Контрацепция:"), this));
  dbgEhPersContr = new TDBGridEh(this);
  dbgEhPersContr->setObjectName(QStringLiteral("dbgEhPersContr"));
  dbgEhPersContr->SetReadOnly(true);
  dbgEhPersContr->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgEhPersContr->setContextMenuPolicy(Qt::CustomContextMenu);
  pmPersContr = new QMenu(this);
  QAction* ins = pmPersContr->addAction(QStringLiteral("Назначить"));
  // The popup entries for insert, edit and delete are separate actions with their own captions
  // that trigger the shared ones. Their enabled state does not follow by itself and is copied just
  // before the popup opens; actDataSetDtEnd is added directly and needs no copy.
  connect(ins, &QAction::triggered, actDataSetInsert, &QAction::trigger);
  QAction* edt = pmPersContr->addAction(QStringLiteral("Изменить назначение"));
  connect(edt, &QAction::triggered, actDataSetEdit, &QAction::trigger);
  pmPersContr->setDefaultAction(edt);
  QAction* del = pmPersContr->addAction(QStringLiteral("Удалить"));
  connect(del, &QAction::triggered, actDataSetDelete, &QAction::trigger);
  pmPersContr->addAction(actDataSetDtEnd);
  connect(dbgEhPersContr, &QWidget::customContextMenuRequested, this, [this, ins, edt, del](const QPoint& at) {
    ins->setEnabled(actDataSetInsert->isEnabled());
    edt->setEnabled(actDataSetEdit->isEnabled());
    del->setEnabled(actDataSetDelete->isEnabled());
    pmPersContr->popup(dbgEhPersContr->viewport()->mapToGlobal(at));
  });
  // A double click changes the record only where the edit action may.
  connect(dbgEhPersContr, &QAbstractItemView::doubleClicked, this, [this] {
    UpdateActions();
    if (actDataSetEdit->isEnabled()) actDataSetEdit->trigger();
  });
  lay->addWidget(dbgEhPersContr, 1);
  auto* doct = new QGridLayout();
  dbTxtDoctBeg = NewNameText(this, "dbTxtDoctBeg");
  dbTxtDoctEnd = NewNameText(this, "dbTxtDoctEnd");
  doct->addWidget(new QLabel(QStringLiteral("Назначил:"), this), 0, 0);
  doct->addWidget(dbTxtDoctBeg, 0, 1);
  doct->addWidget(new QLabel(QStringLiteral("Отменил:"), this), 1, 0);
  doct->addWidget(dbTxtDoctEnd, 1, 1);
  doct->setColumnStretch(1, 1);
  lay->addLayout(doct);
  auto* bottom = new QHBoxLayout();
  stBar = new TStatusBar(this);
  for (int w : {80, 80, 200}) stBar->AddPanel(w);
  bottom->addWidget(stBar, 1);
  btnClose = new QPushButton(QStringLiteral("Закрыть"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  connect(btnClose, &QPushButton::clicked, actClose, &QAction::trigger);
  bottom->addWidget(btnClose);
  lay->addLayout(bottom);
  UpdateActions();
}

int TfrmPersContr::ShowModal() { return exec(); }

// Runs on every show, so the person and list are read again each time. Errors are caught here
// because an exception must not pass through Qt's event handling.
void TfrmPersContr::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  try {
    TDtMdPersContr* dm = DtMdPersContr();
    dm->Person()->SetId(FPrsCd);
    // The person is loaded as of the work date, or of today when gPrivVar is not set. This has to
    // precede GetDescrText; the editor later takes its description from the same loaded person.
    if (!dm->Person()->LoadOnDate(gPrivVar ? gPrivVar->DtWork : Today())) throw Exception(dm->Person()->LastError());
    QString descr;
    dm->Person()->GetDescrText(false, descr);
    lblPersDescr->setText(descr);
    dm->OpenPrsCntrLst(FPrsCd);
    // The grid's data source tells whether the controls are bound already. A later show skips the
    // binding and just brings the grid in line with the reopened dataset.
    if (dbgEhPersContr->DataSource() != dm->dSrcPersContr()) {
      dbgEhPersContr->BindColumns(dm->dSrcPersContr(), {{QStringLiteral("CONTR_NAME"), QStringLiteral("Наименование")},
                                                        {QStringLiteral("PRSCNTR_DT_BEG"), QStringLiteral("Дата нач")},
                                                        {QStringLiteral("PRSCNTR_DT_END"), QStringLiteral("Дата кон")}});
      dbNav->ShowMoveButtonsOnly(dm->dSrcPersContr());
      TDataSet* ds = dm->IBqryPersContr();
      // The texts hold a function, not a value, so they follow the current row once they are
      // repainted; UpdateActions asks for that repaint.
      dbTxtDoctBeg->SetField([ds] { return FieldText(ds, "C_DOCT_DESCR_BEG"); });
      dbTxtDoctEnd->SetField([ds] { return FieldText(ds, "C_DOCT_DESCR_END"); });
      dm->dSrcPersContr()->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
    } else {
      dbgEhPersContr->SyncDataSet();
    }
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // Outside the try block, so the actions are set after a failed load as well.
  UpdateActions();
}

void TfrmPersContr::closeEvent(QCloseEvent* event) {
  if (FDm) FDm->IBqryPersContr()->Close();
  TFormBase::closeEvent(event);
}

// Derives every change action from the edit right and the current row. With the right and an empty
// list, insert alone is on; on a row whose VISMD_CD_END is Null all four are on; on a row with an
// end visit, cancelling is off. Without the right all four are off.
void TfrmPersContr::UpdateActions() {
  TDataSet* ds = FDm ? FDm->IBqryPersContr() : nullptr;
  const bool any = ds && ds->Active() && !ds->IsEmpty();
  actDataSetInsert->setEnabled(FEdtEnabled);
  actDataSetEdit->setEnabled(FEdtEnabled && any);
  actDataSetDelete->setEnabled(FEdtEnabled && any);
  // The test of any must stay before FieldByName: it is false when ds is null, closed or empty.
  actDataSetDtEnd->setEnabled(FEdtEnabled && any && ds->FieldByName(QStringLiteral("VISMD_CD_END"))->IsNull());
  if (dbTxtDoctBeg) dbTxtDoctBeg->update();
  if (dbTxtDoctEnd) dbTxtDoctEnd->update();
}

// Needs an open list standing on a row. The callers make sure of it through the enabled state of
// their action or a test for an empty list.
int TfrmPersContr::CurrentId() const {
  return FDm->IBqryPersContr()->FieldByName(QStringLiteral("PRSCNTR_ID"))->AsInteger();
}

// The id names the record to stand on, -1 none in particular. The grid is synchronised after the
// dataset is open again, and the actions last, as they depend on the new row.
void TfrmPersContr::Reopen(int prsCntrId) {
  FDm->OpenPrsCntrLst(FPrsCd, prsCntrId);
  dbgEhPersContr->SyncDataSet();
  UpdateActions();
}

// The caller must have set the record id and mode in the module.
void TfrmPersContr::RunEditor() {
  std::unique_ptr<TfrmPersContrEdt> dlg(TFormBase::CreateObj<TfrmPersContrEdt>(nullptr, DtMdObj));
  dlg->SetDtMdPersContr(FDm);
  const bool ok = dlg->ShowModal() == QDialog::Accepted;
  // The editor's controls are bound to the module's edit dataset, so the dialog is destroyed
  // before that dataset is closed.
  dlg.reset();
  FDm->ClosePrsCntrEdt();
  // The id comes from the module and not from the caller, since an insert starts with -1. After
  // Cancel the list is left as it is.
  if (ok) Reopen(FDm->PrsCntrId());
  dbgEhPersContr->setFocus();
}

void TfrmPersContr::actDataSetInsertExecute() {
  if (!FEdtEnabled) return;
  // Id -1 with mode 0 means a new record, begun at the window's visit; editing uses the row's id
  // with mode 1. Going through DtMdPersContr() makes the module if it is not there yet.
  DtMdPersContr()->SetPrsCntrId(-1);
  FDm->SetVisMdCdBeg(FVisMdCd);
  FDm->SetEdtMode(0);
  RunEditor();
}

void TfrmPersContr::actDataSetEditExecute() {
  // The handler is public and can be called without the action, so it tests the state itself. An
  // enabled action also implies that FDm exists and the list had a row.
  if (!actDataSetEdit->isEnabled()) return;
  FDm->SetPrsCntrId(CurrentId());
  FDm->SetEdtMode(1);
  RunEditor();
}

void TfrmPersContr::actDataSetDeleteExecute() {
  if (!actDataSetDelete->isEnabled()) return;
  TDataSet* ds = FDm->IBqryPersContr();
  if (!AskOkCancel(QStringLiteral("Удалить запись с Дата нач: %1?")
                       .arg(ds->FieldByName(QStringLiteral("PRSCNTR_DT_BEG"))->DisplayText())))
    return;
  // A failed delete throws before Reopen, so the list keeps its row. After a success there is no
  // id to return to, and the cursor goes to the last record.
  if (!FDm->DelPrsCntr(CurrentId(), FErrMsg)) throw Exception(FErrMsg);
  Reopen(-1);
  ds->Last();
}

void TfrmPersContr::actDataSetDtEndExecute() {
  if (!actDataSetDtEnd->isEnabled()) return;
  TDataSet* ds = FDm->IBqryPersContr();
  if (!AskOkCancel(QStringLiteral("Отменить назначение с Дата нач: %1?")
                       .arg(ds->FieldByName(QStringLiteral("PRSCNTR_DT_BEG"))->DisplayText())))
    return;
  // Read before the change, because Reopen reads the list anew and needs the id to come back to
  // the same record.
  const int id = CurrentId();
  // The record as it would be once cancelled at the window's visit.
  if (!FDm->CheckPrsCntrValues(ds->FieldByName(QStringLiteral("PRS_CD"))->Value(), id,
                               ds->FieldByName(QStringLiteral("VISMD_CD_BEG"))->Value(), FVisMdCd, 1, FErrMsg))
    throw Exception(FErrMsg);
  // Written only after the check has passed; either failure throws and skips the reopening.
  if (!FDm->SetPrsCntrEnd(id, FVisMdCd, FErrMsg)) throw Exception(FErrMsg);
  Reopen(id);
}

void TfrmPersContr::actDataSetRefreshExecute() {
  TDataSet* ds = FDm ? FDm->IBqryPersContr() : nullptr;
  // Keeps the cursor on the current record; a closed or empty list has none and gives -1.
  Reopen(ds && ds->Active() && !ds->IsEmpty() ? CurrentId() : -1);
}
