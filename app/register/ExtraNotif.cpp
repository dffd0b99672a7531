/*
 * Provides a list window with toolbar, grid, detail panel and status bar, and on top of it the
 * window of one patient's notifications. The derived constructor calls BuildList, which creates
 * the actions and controls the other methods rely on; BindList later attaches the dataset. From
 * then on each data change of the shared source refreshes the actions and panel texts. The derived
 * window creates its data module on first use and loads rows through Reopen, after a patient
 * change, a window activation, a refresh, an accepted edit or a deletion.
 */
#include "ExtraNotif.h"

#include "AppScale.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DBTextExt.h"
#include "DMExtraNotif.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "ExtraNotifEdt.h"
#include "IBQuery.h"
#include "PrsPageCtl.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

// ---- TfrmExtraNotifWin ---------------------------------------------------------

TfrmExtraNotifWin::TfrmExtraNotifWin(QWidget* owner) : TFormBase(owner) {
  dSrc = new TDataSource();
  dSrc->AutoEdit = false;
  // UpdateActions uses actEdit and actDelete, which BuildList creates, so no dataset may be
  // attached before BuildList has run.
  dSrc->OnDataChange = [this](TDataSource*, TField*) {
    UpdateActions();
    for (TDBTextExt* t : FPanelTexts) t->update();
  };
  dSrc->OnStateChange = [this](TDataSource*, TField*) { StatusBarShowState(StatusBar, 1, dSrc->DataSet()); };
}

// The source is created without an owner, so it is deleted by hand here, after its dataset is
// taken off.
TfrmExtraNotifWin::~TfrmExtraNotifWin() {
  dSrc->SetDataSet(nullptr);
  delete dSrc;
}

void TfrmExtraNotifWin::BuildList(QVBoxLayout* lay, const std::vector<TCol>& cols,
                                  const std::vector<std::pair<const char*, const char*>>& panel) {
  // A copy is kept because ShowColumns needs the column list again on every model reset, long
  // after the caller's list is gone.
  FCols = cols;
  actInsert = NewWindowAction(this, QStringLiteral("Новая запись"), "actInsert", QKeySequence(Qt::Key_Insert),
                              "DATASETINSERT");
  actDelete = NewWindowAction(this, QStringLiteral("Удалить"), "actDelete", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                              "DATASETDELETE");
  actEdit = NewWindowAction(this, QStringLiteral("Изменить"), "actEdit", QKeySequence(Qt::Key_F9), "DATASETEDIT");
  actRefresh = NewWindowAction(this, QStringLiteral("Обновить набор данных"), "actRefresh",
                               QKeySequence(Qt::CTRL | Qt::Key_R), "REFRESH");
  actRecCount = NewWindowAction(this, QStringLiteral("Количество записей"), "actRecCount",
                                QKeySequence(Qt::ALT | Qt::Key_C));
  actClose = NewWindowAction(this, QStringLiteral("Выход"), "actClose", QKeySequence(Qt::ALT | Qt::Key_X), "DOOROPEN");
  // Insert, edit, refresh and count have their bodies in the derived window; the member pointer
  // reaches them by virtual dispatch. The enabled test is repeated at the moment of the click.
  const auto run = [this](QAction* a, void (TfrmExtraNotifWin::*handler)()) {
    connect(a, &QAction::triggered, this, [this, a, handler] {
      if (a->isEnabled()) RunClick([this, handler] { (this->*handler)(); });
    });
  };
  run(actInsert, &TfrmExtraNotifWin::actInsertExecute);
  run(actDelete, &TfrmExtraNotifWin::actDeleteExecute);
  run(actEdit, &TfrmExtraNotifWin::actEditExecute);
  run(actRefresh, &TfrmExtraNotifWin::actRefreshExecute);
  run(actRecCount, &TfrmExtraNotifWin::actRecCountExecute);
  connect(actClose, &QAction::triggered, this, [this] { close(); });

  ToolBar = new QToolBar(this);
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  DBNavigator = new TDBNavigatorExt(this);
  DBNavigator->setObjectName(QStringLiteral("DBNavigator"));
  DBNavigator->ShowMoveButtonsOnly(dSrc);
  ToolBar->addWidget(DBNavigator);
  for (QAction* a : {actInsert, actDelete, actEdit, actRefresh}) ToolBar->addAction(a);
  lay->addWidget(ToolBar);

  dbgEh = new TDBGridEh(this);
  dbgEh->setObjectName(QStringLiteral("dbgEh"));
  dbgEh->SetReadOnly(true);
  dbgEh->setSelectionBehavior(QAbstractItemView::SelectRows);
  for (const TCol& c : FCols) {
    TColumnEh& col = dbgEh->Column(QLatin1String(c.Field));
    col.Title = QString::fromUtf8(c.Title);
    col.Width = c.Width;
    col.CheckBox = c.Flag;
  }
  dbgEh->SetDataSource(dSrc);
  // Triggering a disabled action does nothing, so a double click in a list without rows opens no
  // dialog.
  connect(dbgEh, &QAbstractItemView::doubleClicked, actEdit, &QAction::trigger);
  mnPopup = new QMenu(this);
  for (QAction* a : {actInsert, actEdit, actDelete}) mnPopup->addAction(a);
  mnPopup->setDefaultAction(actEdit);
  dbgEh->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports this position in viewport coordinates; mapping it from the grid itself
  // would shift the menu by the header's size.
  connect(dbgEh, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { mnPopup->popup(dbgEh->viewport()->mapToGlobal(at)); });
  lay->addWidget(dbgEh, 1);

  auto* pnl = new QGroupBox(this);
  pnl->setObjectName(QStringLiteral("pnlRecord"));
  FPanel = new QFormLayout(pnl);
  for (const auto& [caption, field] : panel) {
    TDBTextExt* t = AddPanelLine(QString::fromUtf8(caption));
    // The name is copied into the getter, since the panel list ends with the call. The getter asks
    // dSrc for its dataset each time, so the lines can be built before BindList attaches one.
    const QString name = QLatin1String(field);
    t->SetField([this, name] { return FieldText(dSrc->DataSet(), name.toLatin1().constData()); });
  }
  lay->addWidget(pnl);

  StatusBar = new TStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  // Panel 1 shows the dataset state and panel 2 the record count.
  for (int w : {300, 100, 100}) StatusBar->AddPanel(w);
  lay->addWidget(StatusBar);
  MainMenu = new QMenuBar(this);
  mnFile = MainMenu->addMenu(QStringLiteral("Файл"));
  mnFile->addAction(actClose);
  mnService = MainMenu->addMenu(QStringLiteral("Сервис"));
  mnService->addAction(actRefresh);
  mnService->addAction(actRecCount);
  lay->setMenuBar(MainMenu);
}

// Names come from the number of lines so far: the first is dbTxt0, and after seven the next would
// be dbTxt7. Registering the line in FPanelTexts is what gets it repainted on a data change.
// FPanel must exist already.
TDBTextExt* TfrmExtraNotifWin::AddPanelLine(const QString& caption) {
  auto* t = new TDBTextExt(FPanel->parentWidget());
  t->setObjectName(QStringLiteral("dbTxt%1").arg(FPanelTexts.size()));
  t->SetEndEllipsis(true);
  t->SetCreateHint(true);
  FPanel->addRow(caption, t);
  FPanelTexts.push_back(t);
  return t;
}

void TfrmExtraNotifWin::BindList(TDataSet* list) {
  dSrc->SetDataSet(list);
  dbgEh->SyncDataSet();
  // BindList runs at every show, and the unique connection keeps ShowColumns from being attached
  // twice. Qt can recognise the duplicate only because the slot is a member function, not a
  // lambda. The direct call below covers a reset that came before the connection.
  connect(dbgEh->DataModel(), &QAbstractItemModel::modelReset, this, &TfrmExtraNotifWin::ShowColumns,
          Qt::UniqueConnection);
  ShowColumns();
  UpdateActions();
}

void TfrmExtraNotifWin::ShowColumns() {
  const TDataSetModel* m = dbgEh->DataModel();
  if (!m) return;
  QHeaderView* header = dbgEh->horizontalHeader();
  // All columns are hidden first, so fields outside FCols stay out of sight. The listed ones then
  // move to places 0, 1, 2 in turn: with model order A, B, C and list C, A, moving C gives C, A,
  // B, and A is already at place 1. A field the model lacks is skipped without using up a place.
  for (int c = 0; c < m->columnCount(); ++c) dbgEh->setColumnHidden(c, true);
  int place = 0;
  for (const TCol& col : FCols) {
    const int c = m->FieldColumn(QLatin1String(col.Field));
    if (c < 0) continue;
    dbgEh->setColumnHidden(c, false);
    header->moveSection(header->visualIndex(c), place++);
    header->resizeSection(c, ScaleValue(col.Width));
  }
}

bool TfrmExtraNotifWin::HasRows() const {
  const TDataSet* ds = dSrc->DataSet();
  return ds && ds->Active() && !ds->IsEmpty();
}

// Null stands for no current row; the edit handler stops on it.
QVariant TfrmExtraNotifWin::CurrentId() const {
  return HasRows() ? dSrc->DataSet()->FieldValue(QStringLiteral("EXNTF_ID")) : VarNull();
}

// Insert and refresh stay enabled in an empty list, as neither needs a current row.
void TfrmExtraNotifWin::UpdateActions() {
  const bool rows = HasRows();
  actEdit->setEnabled(rows);
  actDelete->setEnabled(rows);
}

void TfrmExtraNotifWin::actDeleteExecute() {
  if (!HasRows()) return;
  TDataSet* ds = dSrc->DataSet();
  const QString text = QStringLiteral("Удалить запись с Дата: %1 №: %2?")
                           .arg(ds->FieldByName(QStringLiteral("EXNTF_DT"))->AsString(),
                                ds->FieldByName(QStringLiteral("EXNTF_NMB"))->AsString());
  if (!AskOkCancel(text)) return;
  DeleteRow(CurrentId());
}

void TfrmExtraNotifWin::closeEvent(QCloseEvent* event) {
  TFormBase::closeEvent(event);
  // A refused close changes nothing. A modal window also stops here, so it is neither deleted nor
  // has its dataset closed, and stays with the code that ran it.
  if (!event->isAccepted() || isModal()) return;
  if (TDataSet* ds = dSrc->DataSet()) ds->Close();
  // Code -1 means there is nobody to notify. Deletion is deferred because the window is still
  // handling its own close event.
  if (NotifyCode() != -1) NotifyMainFormFree(TCloseAction::caFree, NotifyCode());
  deleteLater();
}

// ---- TfrmExtraNotif ------------------------------------------------------------

TfrmExtraNotif::TfrmExtraNotif(QWidget* owner) : TfrmExtraNotifWin(owner) {
  setObjectName(QStringLiteral("frmExtraNotif"));
  setWindowTitle(QStringLiteral("Экстренное извещение"));
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  auto* head = new QHBoxLayout();
  head->setContentsMargins(6, 4, 6, 4);
  lblPersDescr = AddPersDescrLabel(this, head);
  lay->addLayout(head);
  BuildList(lay,
            {{"EXNTF_DT", "Дата", 80, false},
             {"EXNTF_NMB", "№", 50, false},
             {"PRS_AGE", "Возраст", 60, false},
             {"DSUN_CD", "DS", 50, false},
             {"EXNTF_DT_DS", "Дата установл", 95, false},
             {"EXNTF_REINF", "Реин- фекция", 85, true},
             {"EXNTF_KAOL", "КАОЛ", 50, true},
             {"EXNTF_LPU_OTHER_REQ", "По поруч другого ЛПУ", 150, true},
             {"C_DTSRCINF_DESCR", "Источник данных", 150, false},
             {"C_INFPTH_DESCR", "Путь передачи", 150, false}},
            {{"ЛПУ подтверждения:", "LPU_NAME_CONF"},
             {"Особенности выявления:", "C_INFSPCF_DESCR"},
             {"Медосмотр:", "C_MEDVWTP_DESCR"},
             {"Наличие беременности:", "C_PRGNCYTM_DESCR"},
             {"ЛПУ выявления:", "LPU_NAME_FIND"},
             {"Категория работы или учебы:", "C_CTGJB_DESCR"},
             {"Наименование диагноза:", "DS_NAME_JOIN"}});
  // This line gets no field getter: its text comes from a separate dataset, and ShowLabStudy sets
  // it. It must follow BuildList, which creates the form layout.
  dbTxtLabStudy = AddPanelLine(QStringLiteral("Лабораторное подтверждение:"));
  dbTxtLabStudy->setObjectName(QStringLiteral("dbTxtLabStudy"));
  // The base handler is saved and called first; replacing it outright would stop the actions and
  // panel lines from following the current row.
  auto listChange = dSrc->OnDataChange;
  dSrc->OnDataChange = [this, listChange](TDataSource* s, TField* f) {
    listChange(s, f);
    ShowLabStudy();
  };
  resize(1000, 479);
  StatusBarSetText(StatusBar, 0, QString());
  StatusBarSetText(StatusBar, 2, QString());
  UpdateActions();
}

// The module is created once and only when needed, so methods that can run earlier test FDm before
// using it.
TDtMdExtraNotif* TfrmExtraNotif::DtMdExtraNotif() {
  if (!FDm) FDm = new TDtMdExtraNotif(this, DtMdObj);
  return FDm;
}

// Showing only binds the dataset; for a non-modal window the rows are loaded by the activation
// that follows.
void TfrmExtraNotif::showEvent(QShowEvent* event) {
  TfrmExtraNotifWin::showEvent(event);
  DtMdExtraNotif()->SetPerson(FPerson);
  BindList(FDm->IBqryExtrNtf);
}

// The list is reloaded at once only when the patient really changed and the window is on screen.
// Otherwise the new patient is just remembered, and the next activation loads the rows.
void TfrmExtraNotif::SetPerson(TPerson* person) {
  const bool changed = FPatient.Take(person);
  FPerson = FPatient.Person();
  if (FDm) FDm->SetPerson(FPerson);
  if (changed && FDm && isVisible() && !isModal()) ShowPatient();
}

// The base class handles the event first and its answer is returned unchanged; the reload is an
// addition. A modal window, or one without a patient or module, skips it.
bool TfrmExtraNotif::event(QEvent* e) {
  const bool done = TfrmExtraNotifWin::event(e);
  if (e->type() == QEvent::WindowActivate && !isModal() && FPerson && FDm) {
    FPatient.Reload(this);  // names the register corrected meanwhile
    ShowPatient();
  }
  return done;
}

void TfrmExtraNotif::ShowPatient() {
  lblPersDescr->setText(FPatient.DescrText());
  Reopen(VarNull());
}

// Without a patient or module nothing happens and the grid stays as it was. After reopening, the
// grid, the laboratory text and the actions are brought up to date explicitly, which also covers a
// list that came back empty.
void TfrmExtraNotif::Reopen(const QVariant& exNtfId) {
  if (!FPerson || !FDm) return;
  FDm->OpenExtraNotifLst(FPerson->Id(), exNtfId);
  dbgEh->SyncDataSet();
  ShowLabStudy();
  UpdateActions();
}

// The data change handler can call this before the module exists, hence the test. The tooltip
// carries the whole text because the label cuts a long one with an ellipsis.
void TfrmExtraNotif::ShowLabStudy() {
  if (!FDm) return;
  const QString text = FDm->LabStudyDescr(FDm->IBqryExtrNtfLbStd);
  dbTxtLabStudy->setText(text);
  dbTxtLabStudy->setToolTip(text);
}

// Mode 0 goes with a Null id for a new record, mode 1 with the id of an existing one. The dialog
// has no parent, so the unique_ptr alone destroys it, and it works on this window's data module.
// True means the dialog was accepted; on cancel the callers leave the list alone.
bool TfrmExtraNotif::Edit(const QVariant& exNtfId, int mode) {
  std::unique_ptr<TfrmExtraNotifEdt> dlg(TFormBase::CreateObj<TfrmExtraNotifEdt>(nullptr, DtMdObj));
  dlg->SetDtMdExtraNotif(DtMdExtraNotif());
  dlg->SetExNtfId(exNtfId);
  dlg->SetEdtMode(mode);
  return dlg->exec() == QDialog::Accepted;
}

void TfrmExtraNotif::actInsertExecute() {
  if (!FPerson) return;
  if (Edit(VarNull(), 0)) Reopen(VarNull());
}

void TfrmExtraNotif::actEditExecute() {
  const QVariant id = CurrentId();
  if (VarIsClear(id)) return;
  if (Edit(id, 1)) Reopen(id);
}

void TfrmExtraNotif::actRefreshExecute() {
  FPatient.Reload(this);
  lblPersDescr->setText(FPatient.DescrText());
  Reopen(VarNull());
}

void TfrmExtraNotif::actRecCountExecute() {
  if (!FPerson) return;
  const int n = DtMdExtraNotif()->CountExtraNotif(FPerson->Id());
  // A negative count leaves the panel's earlier text in place, while 0 is shown as a count.
  if (n >= 0) StatusBarSetText(StatusBar, 2, QString::number(n));
}

bool TfrmExtraNotif::DeleteRow(const QVariant& exNtfId) {
  TDtMdExtraNotif* dm = DtMdExtraNotif();
  // The deletion works on the record opened just before it, so a failed opening skips it. The list
  // is reopened either way, and the result still tells the caller whether both steps succeeded.
  const bool ok = dm->OpenExtraNotif(exNtfId) && dm->DeleteExtraNotif();
  Reopen(VarNull());
  return ok;
}
