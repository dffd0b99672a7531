/*
 * One patient's account rows are shown from the dataset clDSTmp of a data module that is made on
 * first use. SetPerson takes the patient, and showEvent passes it to the module before the rows
 * are read. A successful add, change or delete ends in Reopen, which reads the rows again, places
 * the cursor and renews the total. Moving through the rows fires the source's data change, which
 * enables editing and deleting for hand entries only.
 */
#include "PersAccount.h"

#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMImage.h"
#include "DMPersAccount.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "PersAccEdt.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

TfrmPersAccount::TfrmPersAccount(QWidget *owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPersAccount"));
  setWindowTitle(QStringLiteral("Лицевой счет"));
  // Made before BuildControls, which hands it to the navigator and the grid. The dataset itself is
  // attached only in showEvent.
  dSrcPrsAcc = new TDataSource();
  dSrcPrsAcc->AutoEdit = false;
  dSrcPrsAcc->OnDataChange = [this](TDataSource *, TField *) {
    UpdateActions();
  };
  BuildControls();
  resize(820, 460);
}

TfrmPersAccount::~TfrmPersAccount() {
  dSrcPrsAcc->SetDataSet(nullptr);
  delete dSrcPrsAcc;
}

void TfrmPersAccount::BuildControls() {
  auto *lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  auto *head = new QHBoxLayout();
  head->setContentsMargins(6, 4, 6, 4);
  head->addWidget(new QLabel(QStringLiteral("Пациент:"), this));
  lblPrsDescr = new QLabel(this);
  lblPrsDescr->setObjectName(QStringLiteral("lblPrsDescr"));
  head->addWidget(lblPrsDescr, 1);
  lay->addLayout(head);

  actInsert = NewWindowAction(this, QStringLiteral("Добавить"), "actInsert",
                              QKeySequence(Qt::Key_Insert), "DATASETINSERT");
  actEdit = NewWindowAction(this, QStringLiteral("Изменить"), "actEdit",
                            QKeySequence(Qt::Key_F9), "DATASETEDIT");
  actDelete =
      NewWindowAction(this, QStringLiteral("Удалить"), "actDelete",
                      QKeySequence(Qt::CTRL | Qt::Key_Delete), "DATASETDELETE");
  actRefresh = NewWindowAction(this, QStringLiteral("Обновить"), "actRefresh",
                               QKeySequence(Qt::CTRL | Qt::Key_R), "REFRESH");
  actRefresh->setToolTip(QStringLiteral("Обновить набор данных"));
  actCalc = NewWindowAction(this, QStringLiteral("Рассчитать"), "actCalc",
                            QKeySequence(), QString());
  actRecordCount = NewWindowAction(
      this, QStringLiteral("Количество записей"), "actRecordCount",
      QKeySequence(Qt::ALT | Qt::Key_C), QString());
  actClose = NewWindowAction(this, QStringLiteral("Закрыть"), "actClose",
                             QKeySequence(Qt::ALT | Qt::Key_X), "DOOROPEN");
  connect(actInsert, &QAction::triggered, this,
          [this] { RunClick([this] { actInsertExecute(); }); });
  connect(actEdit, &QAction::triggered, this,
          [this] { RunClick([this] { actEditExecute(); }); });
  connect(actDelete, &QAction::triggered, this,
          [this] { RunClick([this] { actDeleteExecute(); }); });
  connect(actRefresh, &QAction::triggered, this,
          [this] { RunClick([this] { actRefreshExecute(); }); });
  connect(actCalc, &QAction::triggered, this,
          [this] { RunClick([this] { actCalcExecute(); }); });
  connect(actRecordCount, &QAction::triggered, this, [this] {
    StatusBarShowRecCount(StatusBar, 2, DtMdPersAccount()->clDSTmp);
  });
  connect(actClose, &QAction::triggered, this, [this] { close(); });

  grBxPrsAcc =
      new QGroupBox(QStringLiteral("Движение по лицевому счету"), this);
  grBxPrsAcc->setObjectName(QStringLiteral("grBxPrsAcc"));
  auto *box = new QVBoxLayout(grBxPrsAcc);
  auto *tools = new QHBoxLayout();
  auto *bar = new QToolBar(grBxPrsAcc);
  bar->setObjectName(QStringLiteral("ToolBar"));
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The buttons stand for the action objects themselves, so one setEnabled in UpdateActions
  // governs both the button and its shortcut.
  for (QAction *a : {actInsert, actEdit, actDelete, actRefresh})
    bar->addAction(a);
  bar->addSeparator();
  bar->addAction(actCalc);
  box->addWidget(bar);
  tools->addWidget(new QLabel(QStringLiteral("Сальдо:"), grBxPrsAcc));
  lblSaldo = new QLabel(grBxPrsAcc);
  lblSaldo->setObjectName(QStringLiteral("lblSaldo"));
  lblSaldo->setMinimumWidth(120);
  tools->addWidget(lblSaldo);
  tools->addStretch(1);
  DBNavigator = new TDBNavigatorExt(grBxPrsAcc);
  DBNavigator->setObjectName(QStringLiteral("DBNavigator"));
  DBNavigator->ShowMoveButtonsOnly(dSrcPrsAcc);
  tools->addWidget(DBNavigator);
  box->addLayout(tools);
  dbgEhPrsAcc = new TDBGridEh(grBxPrsAcc);
  dbgEhPrsAcc->setObjectName(QStringLiteral("dbgEhPrsAcc"));
  // Nothing is typed into the grid; changes go through the editor dialog.
  dbgEhPrsAcc->SetReadOnly(true);
  dbgEhPrsAcc->setSelectionBehavior(QAbstractItemView::SelectRows);
  const QPair<const char *, const char *> cols[] = {
      {"PRSACC_DT", "Дата"},        {"PRSACC_SM_DB", "Сумма Дб"},
      {"PRSACC_SM_CR", "Сумма Кр"}, {"C_CNTRCT_DESCR", "Договор"},
      {"PRSACC_DESCR", "Описание"}, {"C_PRSACC_SM_SLD", "Сальдо"}};
  for (const auto &[field, title] : cols)
    dbgEhPrsAcc->Column(QLatin1String(field)).Title = QString::fromUtf8(title);
  dbgEhPrsAcc->Column(QStringLiteral("C_CNTRCT_DESCR")).Width = 230;
  dbgEhPrsAcc->Column(QStringLiteral("PRSACC_DESCR")).Width = 140;
  for (const char *f :
       {"PRSACC_DT", "PRSACC_SM_DB", "PRSACC_SM_CR", "C_PRSACC_SM_SLD"})
    dbgEhPrsAcc->Column(QLatin1String(f)).Width = 90;
  dbgEhPrsAcc->SetDataSource(dSrcPrsAcc);
  // Going through the action keeps its enabled check: a double click on a computed row does
  // nothing.
  connect(dbgEhPrsAcc, &QAbstractItemView::doubleClicked, this, [this] {
    if (actEdit->isEnabled())
      actEdit->trigger();
  });
  box->addWidget(dbgEhPrsAcc, 1);
  lay->addWidget(grBxPrsAcc, 1);
  StatusBar = new TStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  for (int w : {350, 80, 100})
    StatusBar->AddPanel(w);
  lay->addWidget(StatusBar);
  MainMenu = new QMenuBar(this);
  QMenu *file = MainMenu->addMenu(QStringLiteral("Файл"));
  file->addAction(actRefresh);
  file->addAction(actRecordCount);
  file->addSeparator();
  file->addAction(actClose);
  lay->setMenuBar(MainMenu);
  // There is no module yet, so HandEntry gives false and editing and deleting start disabled.
  UpdateActions();
}

TDtMdPersAccount *TfrmPersAccount::DtMdPersAccount() {
  // The module is built with the DtMdObj the window holds at the first call, so the constructor
  // must not call this; code that merely wants to look, such as HandEntry, tests FDm instead.
  if (!FDm)
    FDm = new TDtMdPersAccount(this, DtMdObj);
  return FDm;
}

// The window takes the handed patient into its own object; a shown window
// handed another patient reads its header and entries again at once.
TfrmPersAccount *TfrmPersAccount::SetPerson(TPerson *person) {
  const bool changed = FPatient.Take(person);
  FPerson = FPatient.Person();
  // Before the first showing there may be no module to tell; showEvent then passes FPerson on.
  // When there is one, it must know the new patient before ShowPatient reads through it.
  if (FDm) FDm->SetPerson(FPerson);
  if (changed && isVisible()) ShowPatient();
  return this;
}

QString TfrmPersAccount::SaldoText(double value) {
  // The fixed locale keeps the format the same whatever the system settings are: 1234567.5 gives
  // "1,234,567.50" and -12.3 gives "-12.30".
  QLocale l(QLocale::English, QLocale::UnitedStates);
  return l.toString(value, 'f', 2);
}

void TfrmPersAccount::showEvent(QShowEvent *event) {
  TFormBase::showEvent(event);
  // The patient goes in before ShowPatient opens the rows. This runs at each show event, so the
  // rows are read anew each time.
  DtMdPersAccount()->SetPerson(FPerson);
  dSrcPrsAcc->SetDataSet(DtMdPersAccount()->clDSTmp);
  StatusBarSetText(StatusBar, 0, QString());
  StatusBarSetText(StatusBar, 1, QStringLiteral("Просмотр"));
  ShowPatient();
}

// Activation renews the header alone. The rows and the cursor stay as they are until a refresh, so
// coming back from a dialog does not disturb the list.
bool TfrmPersAccount::event(QEvent *e) {
  // Each activation reads the patient again (names the register corrected).
  if (e->type() == QEvent::WindowActivate && FDm && isVisible())
    ReloadPrsDescr();
  return TFormBase::event(e);
}

void TfrmPersAccount::ReloadPrsDescr() {
  FPatient.Reload(this);
  lblPrsDescr->setText(FPatient.DescrText());
}

void TfrmPersAccount::ShowPatient() {
  lblPrsDescr->setText(FPatient.DescrText());
  // After a failed opening the count panel keeps its old text, while the grid and the total are
  // still brought in line with what the dataset holds.
  if (!DtMdPersAccount()->OpenPersAcc())
    ShowErrorMsg(DtMdPersAccount()->ErrMsg());
  else
    StatusBarShowRecCount(StatusBar, 2, DtMdPersAccount()->clDSTmp);
  dbgEhPrsAcc->SyncDataSet();
  ShowSaldo();
}

void TfrmPersAccount::ShowSaldo() {
  lblSaldo->setText(SaldoText(DtMdPersAccount()->CalcSaldo()));
  dbgEhPrsAcc->viewport()->update();
  // The current row may be another one after a reading or a recalculation, so the actions are
  // judged again here.
  UpdateActions();
}

bool TfrmPersAccount::HandEntry() const {
  // FDm is read directly because the constructor reaches this through UpdateActions, when the
  // module must not be created yet.
  TDataSet *ds = FDm ? FDm->clDSTmp : nullptr;
  // The sign of PRSACC_NMB tells the rows apart: -15 is a hand entry, 15 or 0 is not. The number
  // is read only when the dataset is open and has a current row.
  return ds && ds->Active() && !ds->IsEmpty() &&
         ds->FieldByName(QStringLiteral("PRSACC_NMB"))->AsInteger() < 0;
}

// Adding is left out on purpose of this rule: it needs no current row and stays possible in an
// empty list.
void TfrmPersAccount::UpdateActions() {
  const bool hand = HandEntry();
  actEdit->setEnabled(hand);
  actDelete->setEnabled(hand);
}

bool TfrmPersAccount::Reopen(int prsAccNmb) {
  TDtMdPersAccount *dm = DtMdPersAccount();
  // Unlike ShowPatient, a failure returns at once and leaves the grid and the total untouched.
  if (!dm->OpenPersAcc()) {
    ShowErrorMsg(dm->ErrMsg());
    return false;
  }
  // Zero means no particular row is wanted. The result of Locate is not checked, so a row that is
  // no longer in the list is not treated as an error.
  if (prsAccNmb != 0)
    dm->clDSTmp->Locate(QStringLiteral("PRSACC_NMB"), prsAccNmb);
  dbgEhPrsAcc->SyncDataSet();
  ShowSaldo();
  return true;
}

void TfrmPersAccount::actInsertExecute() {
  TDtMdPersAccount *dm = DtMdPersAccount();
  if (!dm->OpenPersAccEdt(true))
    return ShowErrorMsg(dm->ErrMsg());
  // Append puts the query into insert state before the dialog is shown; the dialog takes its
  // "Новая запись" label from that state.
  dm->IBQryPersAccEdt->Append();
  std::unique_ptr<TfrmPersAccEdt> dlg(
      TFormBase::CreateObj<TfrmPersAccEdt>(nullptr, DtMdObj));
  dlg->SetDtMdPersAccount(dm);
  if (dlg->exec() == QDialog::Accepted)
    Reopen(dm->PrsAccNmb());
}

void TfrmPersAccount::actEditExecute() {
  // The action is disabled for computed rows, but this method is public and can be called without
  // the action, so the test is repeated.
  if (!HandEntry())
    return;
  TDtMdPersAccount *dm = DtMdPersAccount();
  if (!dm->OpenPersAccEdt(false))
    return ShowErrorMsg(dm->ErrMsg());
  // Edit state must be set before the dialog runs, since the dialog only binds its boxes to the
  // query and never starts an edit itself.
  dm->IBQryPersAccEdt->Edit();
  std::unique_ptr<TfrmPersAccEdt> dlg(
      TFormBase::CreateObj<TfrmPersAccEdt>(nullptr, DtMdObj));
  dlg->SetDtMdPersAccount(dm);
  if (dlg->exec() == QDialog::Accepted)
    Reopen(dm->PrsAccNmb());
}

void TfrmPersAccount::actDeleteExecute() {
  if (!HandEntry())
    return;
  TDtMdPersAccount *dm = DtMdPersAccount();
  TDataSet *ds = dm->clDSTmp;
  if (!AskOkCancel(
          QStringLiteral("Удалить запись с Дата: %1 ?")
              .arg(DateToStr(
                  ds->FieldByName(QStringLiteral("PRSACC_DT"))->AsDate()))))
    return;
  // DelPersAcc takes no argument and works on the number held by the module, so the current row's
  // number is stored there first, after the user has agreed.
  dm->SetPrsAccNmb(ds->FieldByName(QStringLiteral("PRSACC_NMB"))->AsInteger());
  if (!dm->DelPersAcc())
    return ShowErrorMsg(dm->ErrMsg());
  Reopen(0);
}

void TfrmPersAccount::actRefreshExecute() {
  ReloadPrsDescr();
  TDataSet *ds = DtMdPersAccount()->clDSTmp;
  // The current row's number is read before Reopen replaces the rows, so the cursor can return to
  // the same entry; a closed or empty list gives 0.
  Reopen(ds->Active() && !ds->IsEmpty()
             ? ds->FieldByName(QStringLiteral("PRSACC_NMB"))->AsInteger()
             : 0);
}

void TfrmPersAccount::actCalcExecute() {
  // The result lives outside the inner block so that the wait cursor is gone before an error
  // message appears.
  bool ok;
  {
    TWaitCursor wait;
    ok = DtMdPersAccount()->CalcPersAcc();
  }
  if (!ok)
    return ShowErrorMsg(DtMdPersAccount()->ErrMsg());
  // The rows are not reopened after the calculation; the grid is synchronised with what the module
  // left in clDSTmp.
  dbgEhPrsAcc->SyncDataSet();
  ShowSaldo();
}

void TfrmPersAccount::closeEvent(QCloseEvent *event) {
  TFormBase::closeEvent(event);
  // A refused close changes nothing. A modal window is not reported or deleted here, so whoever
  // runs it still holds a living object when it returns.
  if (!event->isAccepted() || isModal())
    return;
  if (FDm)
    FDm->IBQryPersAcc->Close();
  NotifyMainFormFree(TCloseAction::caFree, 1);
  // Deletion waits for the event loop, because this handler is still running on the object.
  deleteLater();
}
