/*
 * Shows one patient's payment certificates and starts new ones, corrections and annulments.
 * SetPerson takes the patient into FPatient, and FPerson points to the object kept there. The data
 * module is created on demand, normally at the first show, so a null FDm tells the other methods
 * that there is nothing to refresh yet. Showing binds the query to the window, and activating a
 * non-modal window reads the header and rows. Reopen is the common path for reading the list after
 * activation, a change of patient, a refresh or an accepted insert.
 */
#include "PersCertifPay.h"

#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMPersCertifPay.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "IBQuery.h"
#include "PersCertifPayEdt.h"
#include "UnPersCertifPay.h"
#include "UnPerson.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TfrmPersCertifPay::TfrmPersCertifPay(QWidget *owner)
    : TfrmPersCertifPayWin(owner) {
  setObjectName(QStringLiteral("frmPersCertifPay"));
  setWindowTitle(QStringLiteral("Справка об оплате медицинских услуг"));
  SetHelpContext(102);
  BuildControls();
  resize(744, 437);
}

void TfrmPersCertifPay::BuildControls() {
  auto *lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  auto *head = new QHBoxLayout();
  head->setContentsMargins(6, 4, 6, 4);
  lblPersDescr = AddPersDescrLabel(this, head);
  lay->addLayout(head);
  BuildList(lay, QStringLiteral("Список справок пациента"),
            "dbgEhPersCertifPay", false);
  for (int w : {550, 100, 100})
    StatusBar->AddPanel(w);

  actInsPersCertifPay = NewWindowAction(
      this, QStringLiteral("Добавить новую справку"), "actInsPersCertifPay",
      QKeySequence(Qt::Key_Insert), "DATASETINSERT");
  actInsCorrPersCertifPay =
      NewWindowAction(this, QStringLiteral("Корректировать справку"),
                      "actInsCorrPersCertifPay", {}, {});
  actInsAnnulPersCertifPay =
      NewWindowAction(this, QStringLiteral("Аннулировать справку"),
                      "actInsAnnulPersCertifPay", {}, {});
  // Connects an action to a member function, run through RunClick and only while the action is
  // enabled.
  const auto run = [this](QAction *a, void (TfrmPersCertifPay::*handler)()) {
    connect(a, &QAction::triggered, this, [this, a, handler] {
      if (a->isEnabled())
        RunClick([this, handler] { (this->*handler)(); });
    });
  };
  run(actInsPersCertifPay, &TfrmPersCertifPay::actInsPersCertifPayExecute);
  run(actInsCorrPersCertifPay,
      &TfrmPersCertifPay::actInsCorrPersCertifPayExecute);
  run(actInsAnnulPersCertifPay,
      &TfrmPersCertifPay::actInsAnnulPersCertifPayExecute);

  auto *mnIns = new QMenu(this);
  for (QAction *a :
       {actInsPersCertifPay, actInsCorrPersCertifPay, actInsAnnulPersCertifPay})
    mnIns->addAction(a);
  auto *tlBtnIns = new QToolButton(ToolBar);
  tlBtnIns->setObjectName(QStringLiteral("tlBtnIns"));
  tlBtnIns->setText(QStringLiteral("Добавить"));
  tlBtnIns->setIcon(actInsPersCertifPay->icon());
  tlBtnIns->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  tlBtnIns->setPopupMode(QToolButton::InstantPopup);
  tlBtnIns->setMenu(mnIns);
  ToolBar->addWidget(tlBtnIns);
  ToolBar->addAction(actEdtPersCertifPay);
  ToolBar->addAction(actDelPersCertifPay);
  ToolBar->addSeparator();
  ToolBar->addWidget(DBNavigator);
  ToolBar->addAction(actRefreshDataSet);
  ToolBar->addSeparator();
  ToolBar->addWidget(tlBtnPrint);
  ToolBar->addAction(actSavePersCertifPay);

  mnPopup = new QMenu(this);
  for (QAction *a :
       {actInsPersCertifPay, actInsCorrPersCertifPay, actInsAnnulPersCertifPay,
        actEdtPersCertifPay, actDelPersCertifPay})
    mnPopup->addAction(a);
  mnPopup->setDefaultAction(actEdtPersCertifPay);
  mnPopup->addSeparator();
  mnPopup->addAction(actPrintPersCertifPay2024);
  mnPopup->addAction(actSavePersCertifPay);
  mnPopup->addSeparator();
  mnPopup->addAction(actPrintPersCertifPayItm);
  dbgEh->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(dbgEh, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &at) {
            mnPopup->popup(dbgEh->viewport()->mapToGlobal(at));
          });

  mnFile->addAction(QStringLiteral("Обновить НД"), actRefreshDataSet,
                    &QAction::trigger);
  mnFile->addAction(actRecordCount);
  mnFile->addSeparator();
  mnFile->addAction(actFormClose);
  MainMenu->addMenu(QStringLiteral("Помощь"))
      ->addAction(QStringLiteral("Помощь"), this,
                  [this] { ShowHelpTopic(HelpContext(), QString()); });
  // Must come after the correction and annulment actions are created, since UpdateActions
  // dereferences both.
  UpdateActions();
}

// Creates the data module on first call and returns the same one afterwards. Code that must not
// create it tests FDm instead.
TDtMdPersCertifPay *TfrmPersCertifPay::DtMdPersCertifPay() {
  if (!FDm)
    FDm = new TDtMdPersCertifPay(this, DtMdObj);
  return FDm;
}

// The accessor call has to come before BindQuery, which uses FDm directly. It also passes on a
// patient set before the module existed. Rows are not read here: for a non-modal window the
// activation that follows does that.
void TfrmPersCertifPay::showEvent(QShowEvent *event) {
  TfrmPersCertifPayWin::showEvent(event);
  DtMdPersCertifPay()->SetPerson(FPerson);
  StatusBarSetText(StatusBar, 0, QString());
  StatusBarSetText(StatusBar, 1, QStringLiteral("Просмотр"));
  BindQuery(FDm->IBQryPersCertifPay);
}

// Before the first show there is no module, so the patient is only stored and showEvent passes it
// on. A visible non-modal window re-reads at once, because it may get no new activation; a hidden
// one waits until it is shown.
void TfrmPersCertifPay::SetPerson(TPerson *person) {
  const bool changed = FPatient.Take(person);
  FPerson = FPatient.Person();
  if (FDm) FDm->SetPerson(FPerson);
  if (changed && FDm && isVisible() && !isModal()) ShowPatient();
}

// The base class handles the event first, and its result is returned unchanged.
bool TfrmPersCertifPay::event(QEvent *e) {
  const bool done = TfrmPersCertifPayWin::event(e);
  if (e->type() == QEvent::WindowActivate && !isModal() && FDm) {
    FPatient.Reload(this);  // names the register corrected meanwhile
    ShowPatient();
  }
  return done;
}

// Passing CurrentId() makes the re-read return to the certificate the user was on. Needs FDm,
// which Reopen uses without a test.
void TfrmPersCertifPay::ShowPatient() {
  lblPersDescr->setText(FPatient.DescrText());
  Reopen(CurrentId());
}

// The id to find must be set before the query opens. The grid and the actions are brought into
// line after a failure too, so they do not go on showing the earlier state.
bool TfrmPersCertifPay::Reopen(int prsCrtfPId) {
  FDm->SetLocateId(prsCrtfPId);
  const bool ok = FDm->OpenPersCertifPay();
  if (ok)
    ShowRecCount();
  else
    ShowErrorMsg(FDm->ErrMsg());
  dbgEh->SyncDataSet();
  UpdateActions();
  return ok;
}

// A correction or annulment takes its number from the current row, so both need one; a new
// certificate does not.
void TfrmPersCertifPay::UpdateActions() {
  TfrmPersCertifPayWin::UpdateActions();
  actInsCorrPersCertifPay->setEnabled(HasRows());
  actInsAnnulPersCertifPay->setEnabled(HasRows());
}

QString TfrmPersCertifPay::DeleteText() const {
  return QStringLiteral("Удалить запись с Год выдачи справки: %1, № справки: "
                        "%2, № корр: %3 ?")
      .arg(RowInt("PRSCRTFP_YEAR"))
      .arg(RowInt("PRSCRTFP_NMB"))
      .arg(RowInt("PRSCRTFP_CORR"));
}

// Opens the insert dialog for the patient and, if it is accepted, re-reads the list at the id it
// gave back. Without a patient nothing happens.
void TfrmPersCertifPay::Insert(int nmb, qint16 corr) {
  if (!FPerson)
    return;
  int id = -1;
  if (ExecPersCertifPayIns(DtMdObj, FPerson->Id(), nmb, id, corr) ==
      QDialog::Accepted)
    Reopen(id);
}

// Number -1 stands for a certificate that has no number yet, and 0 for one that is not a
// correction.
void TfrmPersCertifPay::actInsPersCertifPayExecute() { Insert(-1, 0); }

void TfrmPersCertifPay::actInsCorrPersCertifPayExecute() {
  // Keeps the number and raises the correction by one: from certificate 15 with correction 1 the
  // call is Insert(15, 2).
  Insert(RowInt("PRSCRTFP_NMB"), qint16(RowInt("PRSCRTFP_CORR") + 1));
}

void TfrmPersCertifPay::actInsAnnulPersCertifPayExecute() {
  // The annulment keeps the number too, but carries the fixed cCorrAnnul in place of a counted
  // correction.
  Insert(RowInt("PRSCRTFP_NMB"), TPersCertifPay::cCorrAnnul);
}

// The header is renewed in any case, the list only if its query is already open, so a refresh
// never opens it for the first time.
void TfrmPersCertifPay::actRefreshDataSetExecute() {
  FPatient.Reload(this);
  lblPersDescr->setText(FPatient.DescrText());
  if (FDm && FDm->IBQryPersCertifPay->Active())
    Reopen(CurrentId());
}
