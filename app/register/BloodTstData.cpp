/*
 * Shows one patient's blood test records in a read-only grid and lets two dates of the PERSON row
 * be edited in place under it. The data module keeps two queries: the list, and the patient's row,
 * whose edits are cached until ApplyPerson writes them. The window builds the module on first use,
 * hands it the patient when shown and reads the data when it is activated. FModified guards the
 * dates: while it is set, rereading is limited to the list. Adding and changing run a modal editor
 * that hands back a record id, and the module uses that id to find the row again after the list is
 * reopened.
 */
#include "BloodTstData.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcList.h"
#include "BloodTstDataEdt.h"
#include "DataSet.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMBloodTstDataEdt.h"
#include "DMObj.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PrsPageCtl.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

namespace {

// The outer join keeps records without LPU_ID_INP in the list; for those the institution is known
// only as the text in LPU_NAME_INP_OLD.
const char* const cDataSql =
    "SELECT BldTstD.BLDTD_ID,  BldTstD.BLDTD_DT_INP, BldTstD.BLDTD_DT_OUT, BldTstD.LPU_ID_INP, BldTstD.LPU_NAME_INP_OLD, "
    "L.LPU_CD, L.LPU_NAME FROM BLOODTSTDATA BldTstD LEFT OUTER JOIN LPU L ON (L.LPU_ID = BldTstD.LPU_ID_INP) "
    "WHERE BldTstD.PRS_ID = :PrsId ORDER BY BldTstD.BLDTD_DT_INP";
// Also the source of the refresh statement, which is made by replacing the text ":PrsId", so
// renaming the parameter here means changing that replacement too. PRS_CD has to stay in the
// select list, as the update finds its row by it.
const char* const cPersonSql = "SELECT PRS_CD, PRS_DT_DEREGSTR, PRS_DT_ILLNESS_LAST FROM PERSON WHERE PRS_CD = :PrsId";

}  // namespace

TDtMdBloodTstData::TDtMdBloodTstData(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  IBQryBloodTstData = new TIBQuery(this);
  IBQryBloodTstData->SetName(QStringLiteral("IBQryBloodTstData"));
  IBQryBloodTstData->SetSQL(QLatin1String(cDataSql));
  // Not a column of the SELECT: the field is filled by OnCalcFields below and is what the grid
  // shows as the institution.
  IBQryBloodTstData->AddField(QStringLiteral("C_LPU_DESCR"), ftString, 248, fkCalculated);
  IBQryBloodTstData->OnCalcFields = [](TDataSet* ds) {
    TField* d = ds->FieldByName("C_LPU_DESCR");
    // The null test is on the key, not on the joined names. A record with LPU_ID_INP set, code 12
    // and name "Clinic" reads "12, Clinic"; one with a null key shows its old name as it stands.
    if (ds->FieldByName("LPU_ID_INP")->IsNull()) d->SetAsString(ds->FieldByName("LPU_NAME_INP_OLD")->AsString());
    else d->SetAsString(QStringLiteral("%1, %2").arg(ds->FieldByName("LPU_CD")->AsString(), ds->FieldByName("LPU_NAME")->AsString()));
  };
  // Remembers the current row's id for the next refresh. An empty list leaves the former id alone,
  // as there is no row to read it from.
  IBQryBloodTstData->AfterScroll = [this](TDataSet* ds) {
    if (!ds->IsEmpty()) FBldTDId = ds->FieldByName("BLDTD_ID")->AsInteger();
  };
  IBQryPersonEdt = new TIBQuery(this);
  IBQryPersonEdt->SetName(QStringLiteral("IBQryPersonEdt"));
  IBQryPersonEdt->SetSQL(QLatin1String(cPersonSql));
  IBUpdPerson = new TIBUpdateSQL(this);
  // OLD_PRS_CD is the key as it was read, so the row is still found by its original value. Only
  // the two dates are written; no other column of PERSON is touched.
  IBUpdPerson->SetModifySQL(QStringLiteral("update PERSON set PRS_DT_DEREGSTR = :PRS_DT_DEREGSTR, "
                                           "PRS_DT_ILLNESS_LAST = :PRS_DT_ILLNESS_LAST where PRS_CD = :OLD_PRS_CD"));
  // The parameter takes the name of a field of the row, so the row being refreshed can supply its
  // own key.
  IBUpdPerson->SetRefreshSQL(QString::fromLatin1(cPersonSql).replace(QLatin1String(":PrsId"), QLatin1String(":PRS_CD")));
  // Posted edits stay in memory until ApplyPerson sends them; closing the query before that loses
  // them.
  IBQryPersonEdt->SetCachedUpdates(true);
  IBQryPersonEdt->SetUpdateObject(IBUpdPerson);
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, dtMdObj->IBTrWrite());
}

// The queries are children of this object and are deleted by the QObject destructor after this
// body, so they still exist here.
TDtMdBloodTstData::~TDtMdBloodTstData() {
  IBQryBloodTstData->Close();
  IBQryPersonEdt->Close();
}

bool TDtMdBloodTstData::RefreshBloodTstData() {
  FErrMsg.clear();
  // Copied first, because reopening moves the cursor and AfterScroll then overwrites FBldTDId.
  // With record 57 current and 12 first in the list, opening sets FBldTDId to 12, and the Locate
  // on 57 brings both the row and the id back.
  const int keep = FBldTDId;
  try {
    IBQryBloodTstData->Close();
    // Without a patient -1 is bound, so the parameter never keeps the id of a patient shown
    // before.
    IBQryBloodTstData->ParamByName(QStringLiteral("PrsId")).SetAsInteger(FPerson ? FPerson->Id() : -1);
    IBQryBloodTstData->Open();
    // The result is ignored on purpose of the flow: when the record no longer exists, the list
    // simply stays on the row it opened at.
    if (keep != -1) IBQryBloodTstData->Locate(QStringLiteral("BLDTD_ID"), keep);
    return true;
  } catch (const std::exception& e) {
    FErrMsg = ExceptionMessage(e);
    return false;
  }
}

// Reopening the PERSON query drops cached edits of the dates, so the window calls this only while
// FModified is false. If the list fails, the dates are not touched and FErrMsg holds the list's
// error.
bool TDtMdBloodTstData::OpenBloodTstData() {
  if (!RefreshBloodTstData()) return false;
  const int prsId = FPerson ? FPerson->Id() : -1;
  try {
    IBQryPersonEdt->Close();
    IBQryPersonEdt->ParamByName(QStringLiteral("PrsId")).SetAsInteger(prsId);
    IBQryPersonEdt->Open();
    return true;
  } catch (const std::exception& e) {
    FErrMsg = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdBloodTstData::ApplyPerson() {
  FErrMsg.clear();
  try {
    DataSetSetMode(IBQryPersonEdt, 1);
    // With nothing pending no write is attempted and the call still counts as a success.
    if (IBQryPersonEdt->UpdatesPending()) ApplyUpdatesInTrans(IBQryPersonEdt, DtMdObj->IBTrWrite());
    return true;
  } catch (const std::exception& e) {
    FErrMsg = ExceptionMessage(e);
    return false;
  }
}

// Patient and record id must be set before exec, since the editor opens its record when it is
// shown. resultId is written after a cancel as well, so callers look at the returned modal result
// first. bldtdId is taken by value, which lets a caller pass one variable for both.
int ExecBloodTstDataEdt(QWidget* owner, TDtMdObj* dtMdObj, TPerson* person, int bldtdId, int& resultId) {
  std::unique_ptr<TfrmBloodTstDataEdt> f(TFormBase::CreateObj<TfrmBloodTstDataEdt>(owner, dtMdObj));
  f->SetPerson(person);
  f->SetBldTDId(bldtdId);
  const int result = f->exec();
  resultId = f->ResultBldTDId();
  return result;
}

// ds must stand on a row. False means either that the user declined or that the deletion failed;
// only the failure brings a message.
bool AskDeleteBloodTstData(TDtMdObj* dtMdObj, TDataSet* ds) {
  if (!AskYesNo(QStringLiteral("Удалить запись с 'Дата передачи': %1 ?").arg(ds->FieldByName("BLDTD_DT_INP")->AsString())))
    return false;
  // A data module of its own, living just for this call, does the deletion, so the list's module
  // and its current id stay as they are.
  TDtMdBloodTstDataEdt dm(nullptr, dtMdObj);
  dm.SetBldTDId(ds->FieldByName("BLDTD_ID")->AsInteger());
  if (dm.DeleteBloodTstData()) return true;
  ShowErrorMsg(dm.ErrMsg());
  return false;
}

TfrmBloodTstData::TfrmBloodTstData(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmBloodTstData"));
  setWindowTitle(QStringLiteral("Положительные результаты анализа крови"));
  FSource = new TDataSource();
  // The list is never put into edit mode from a control, while the source of the dates below
  // allows it, so that typing a date starts an edit.
  FSource->AutoEdit = false;
  FSource->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  FPersonSource = new TDataSource();
  FPersonSource->AutoEdit = true;
  FPersonSource->OnDataChange = [this](TDataSource* s, TField* f) {
    // A null field means that the whole row changed, as on opening; only a change of a single
    // field in a modified dataset counts as the user's edit.
    if (f && DataSetIsModified(s->DataSet())) FModified = true;
    UpdateActions();
  };
  // Both sources must exist by now: the navigator is given FSource, and UpdateActions at the end
  // reads it.
  BuildControls();
  resize(700, 460);
}

// The sources have no parent and are deleted by hand. They are detached first, while the data
// module, a child of this window, is still alive.
TfrmBloodTstData::~TfrmBloodTstData() {
  for (TDataSource* s : {FSource, FPersonSource}) {
    s->SetDataSet(nullptr);
    delete s;
  }
}

// Built on the first call and not in the constructor, because DtMdObj has to be set before it is
// passed on.
TDtMdBloodTstData* TfrmBloodTstData::DtMdBloodTstData() {
  if (!FDm) FDm = new TDtMdBloodTstData(this, DtMdObj);
  return FDm;
}

void TfrmBloodTstData::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  const auto action = [this](const QString& text, const char* name, const QKeySequence& key, const char* image,
                             void (TfrmBloodTstData::*handler)()) {
    QAction* a = NewWindowAction(this, text, name, key, image ? QLatin1String(image) : QString());
    connect(a, &QAction::triggered, this, [this, a, handler] {
      if (a->isEnabled()) RunClick([this, handler] { (this->*handler)(); });
    });
    return a;
  };
  actIns = action(QStringLiteral("Добавить"), "actIns", QKeySequence(Qt::Key_Insert), "DATASETINSERT",
                  &TfrmBloodTstData::actInsExecute);
  actEdt = action(QStringLiteral("Изменить"), "actEdt", QKeySequence(Qt::Key_F9), "DATASETEDIT", &TfrmBloodTstData::actEdtExecute);
  actDel = action(QStringLiteral("Удалить"), "actDel", QKeySequence(Qt::CTRL | Qt::Key_Delete), "DATASETDELETE",
                  &TfrmBloodTstData::actDelExecute);
  actRefresh = action(QStringLiteral("Обновить"), "actRefresh", QKeySequence(Qt::CTRL | Qt::Key_R), "REFRESH",
                      &TfrmBloodTstData::actRefreshExecute);
  actApply = action(QStringLiteral("Применить"), "actApply", QKeySequence(Qt::CTRL | Qt::Key_A), nullptr,
                    &TfrmBloodTstData::actApplyExecute);
  actApply->setToolTip(QStringLiteral("Записать изменения в БД"));
  actRecordCount = NewWindowAction(this, QStringLiteral("Количество записей"), "actRecordCount", QKeySequence(Qt::ALT | Qt::Key_C));
  // StatusBar is read when the action fires, not here, as the bar is created further down.
  connect(actRecordCount, &QAction::triggered, this, [this] { StatusBarShowRecCount(StatusBar, 2, FSource->DataSet()); });
  actFormClose = NewWindowAction(this, QStringLiteral("Закрыть"), "actFormClose", QKeySequence(Qt::ALT | Qt::Key_X), "DOOROPEN");
  connect(actFormClose, &QAction::triggered, this, [this] { close(); });

  MainMenu = new QMenuBar(this);
  QMenu* file = MainMenu->addMenu(QStringLiteral("Файл"));
  file->addAction(actRefresh);
  file->addAction(actRecordCount);
  file->addSeparator();
  file->addAction(actFormClose);
  MainMenu->addMenu(QStringLiteral("Помощь"));
  lay->setMenuBar(MainMenu);

  auto* head = new QHBoxLayout();
  head->setContentsMargins(6, 4, 6, 4);
  lblPersDescr = AddPersDescrLabel(this, head);
  lay->addLayout(head);

  grBxBloodTstData = new QGroupBox(QStringLiteral("Список положительных результатов пациента"), this);
  auto* box = new QVBoxLayout(grBxBloodTstData);
  ToolBar = new QToolBar(grBxBloodTstData);
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  DBNavigator = new TDBNavigatorExt(grBxBloodTstData);
  DBNavigator->ShowMoveButtonsOnly(FSource);
  for (QAction* a : {actIns, actEdt, actDel}) ToolBar->addAction(a);
  ToolBar->addSeparator();
  ToolBar->addAction(actRefresh);
  ToolBar->addWidget(DBNavigator);
  box->addWidget(ToolBar);
  dbgEhBloodTstData = new TDBGridEh(grBxBloodTstData);
  dbgEhBloodTstData->setObjectName(QStringLiteral("dbgEhBloodTstData"));
  dbgEhBloodTstData->SetReadOnly(true);
  dbgEhBloodTstData->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Goes through the action, so a double click does nothing while actEdt is disabled.
  connect(dbgEhBloodTstData, &QAbstractItemView::doubleClicked, actEdt, &QAction::trigger);
  box->addWidget(dbgEhBloodTstData, 1);
  lay->addWidget(grBxBloodTstData, 1);

  auto* bottom = new QHBoxLayout();
  bottom->setContentsMargins(6, 2, 6, 2);
  dbDtIllnessLast = NewDateEdit(this, "dbDtIllnessLast");
  dbDtDeregstr = NewDateEdit(this, "dbDtDeregstr");
  bottom->addWidget(new QLabel(QStringLiteral("Дата предыдущего заболевания:"), this));
  bottom->addWidget(dbDtIllnessLast);
  bottom->addWidget(new QLabel(QStringLiteral("Дата снятия с учета:"), this));
  bottom->addWidget(dbDtDeregstr);
  bottom->addStretch(1);
  btnApply = new QPushButton(actApply->text(), this);
  btnApply->setObjectName(QStringLiteral("btnApply"));
  // Keeps Enter in a date box from pressing the button.
  btnApply->setAutoDefault(false);
  connect(btnApply, &QPushButton::clicked, actApply, &QAction::trigger);
  bottom->addWidget(btnApply);
  lay->addLayout(bottom);
  StatusBar = new TStatusBar(this);
  for (int w : {300, 100, 100}) StatusBar->AddPanel(w);
  lay->addWidget(StatusBar);
  UpdateActions();
}

// Only connects the patient and the sources; the queries are opened by the activation that
// follows, in event().
void TfrmBloodTstData::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  TDtMdBloodTstData* dm = DtMdBloodTstData();
  dm->SetPerson(FPerson);
  StatusBarSetText(StatusBar, 0, QString());
  StatusBarSetText(StatusBar, 1, QStringLiteral("Просмотр"));
  FSource->SetDataSet(dm->IBQryBloodTstData);
  dbgEhBloodTstData->SetDataSource(FSource);
  FPersonSource->SetDataSet(dm->IBQryPersonEdt);
}

void TfrmBloodTstData::SetPerson(TPerson* person) {
  const bool changed = FPatient.Take(person);
  // Taken over again even when Take reports no change, so the window and the module both point at
  // the object FPatient holds.
  FPerson = FPatient.Person();
  if (FDm) FDm->SetPerson(FPerson);
  if (changed && FDm && isVisible() && !isModal()) ShowPatient();
}

bool TfrmBloodTstData::event(QEvent* e) {
  const bool done = TFormBase::event(e);
  // FDm is null until the window is first shown, so an earlier activation reads nothing. Modal
  // windows are not reread here.
  if (e->type() == QEvent::WindowActivate && !isModal() && FDm) {
    FPatient.Reload(this);  // names the register corrected meanwhile
    ShowPatient();
  }
  return done;
}

void TfrmBloodTstData::ShowPatient() {
  lblPersDescr->setText(FPatient.DescrText());
  // Unapplied dates survive the activation.
  if (!FModified) Reopen();
}

void TfrmBloodTstData::Reopen() {
  if (!FDm->OpenBloodTstData()) {
    ShowErrorMsg(FDm->ErrMsg());
  } else {
    dbgEhBloodTstData->ShowOnlyFields(
        FDm->IBQryBloodTstData, {{"BLDTD_DT_INP", "Дата передачи"}, {"BLDTD_DT_OUT", "Дата явки"}, {"C_LPU_DESCR", "ЛПУ"}});
    // The boxes are bound only after a successful opening, when the query has a row set to show.
    BindBox(dbDtIllnessLast, FDm->IBQryPersonEdt, "PRS_DT_ILLNESS_LAST");
    BindBox(dbDtDeregstr, FDm->IBQryPersonEdt, "PRS_DT_DEREGSTR");
    StatusBarShowRecCount(StatusBar, 2, FDm->IBQryBloodTstData);
  }
  // Cleared after the binding, so a change reported while the boxes are filled does not pass for
  // an edit.
  FModified = false;
  dbgEhBloodTstData->SyncDataSet();
  UpdateActions();
}

void TfrmBloodTstData::UpdateActions() {
  TDataSet* ds = FSource->DataSet();
  // The dataset is still null when BuildControls makes its first call, and closed until the first
  // reading.
  const bool rows = ds && ds->Active() && !ds->IsEmpty();
  actEdt->setEnabled(rows);
  actDel->setEnabled(rows);
  actApply->setEnabled(FModified);
  btnApply->setEnabled(FModified);
}

void TfrmBloodTstData::actInsExecute() {
  int id = -1;
  if (ExecBloodTstDataEdt(this, DtMdObj, FPerson, -1, id) != QDialog::Accepted) return;
  // The new id becomes the module's current one, so the refresh lands on the added record instead
  // of the one selected before.
  FDm->SetBldTDId(id);
  actRefreshExecute();
}

void TfrmBloodTstData::actEdtExecute() {
  int id = FDm->BldTDId();
  if (ExecBloodTstDataEdt(this, DtMdObj, FPerson, id, id) == QDialog::Accepted) actRefreshExecute();
}

void TfrmBloodTstData::actDelExecute() {
  // The deleted id is still remembered during the refresh; Locate does not find it and the list
  // keeps its opening position.
  if (AskDeleteBloodTstData(DtMdObj, FDm->IBQryBloodTstData)) actRefreshExecute();
}

void TfrmBloodTstData::actRefreshExecute() {
  if (!FDm) return;
  FPatient.Reload(this);
  lblPersDescr->setText(FPatient.DescrText());
  if (!FModified) return Reopen();
  // The dates being edited stay; only the list is read again.
  if (!FDm->RefreshBloodTstData()) ShowErrorMsg(FDm->ErrMsg());
  else StatusBarShowRecCount(StatusBar, 2, FDm->IBQryBloodTstData);
  dbgEhBloodTstData->SyncDataSet();
  UpdateActions();
}

void TfrmBloodTstData::actApplyExecute() {
  if (!FDm->ApplyPerson()) {
    ShowErrorMsg(FDm->ErrMsg());
    return;
  }
  // Reached only after a successful write; on failure the flag stays set, so the dates can be
  // applied again.
  FModified = false;
  UpdateActions();
}

void TfrmBloodTstData::closeEvent(QCloseEvent* event) {
  // Unapplied dates are not dropped without asking.
  if (FModified && !AskDropChanges(QStringLiteral("Изменения не записаны. Закрыть все равно?"))) {
    event->ignore();
    return;
  }
  TFormBase::closeEvent(event);
  // The base class may have refused to close, and a modal window belongs to the code that runs it;
  // neither case may reach the deletion below.
  if (!event->isAccepted() || isModal()) return;
  if (FDm) FDm->IBQryBloodTstData->Close();
  // The notice goes out while the window still exists; deleteLater frees it only once control is
  // back in the event loop.
  NotifyMainFormFree(TCloseAction::caFree, cNotifyCode);
  deleteLater();
}
