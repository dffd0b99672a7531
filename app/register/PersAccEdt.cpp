/*
 * Three input boxes edit the current row of the data module's edit query, which the caller opens
 * and puts into insert or edit state before running the dialog. The module is handed over after
 * construction, so the boxes are tied to the query only in showEvent. OK asks the module to write
 * the row and closes the dialog only when that succeeds; cancelling makes the module drop the row
 * first.
 */
#include "PersAccEdt.h"

#include "DMPersAccount.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "IBQuery.h"
#include "PrsPageCtl.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPersAccEdt::TfrmPersAccEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPersAccEdt"));
  setWindowTitle(QStringLiteral("Поступление на лицевой счет пациента"));
  SetPosition(TFormPosition::poScreenCenter);
  // The source has no parent, so the destructor deletes it. Its state changes keep the status
  // label in step with the query.
  FSource = new TDataSource();
  FSource->AutoEdit = false;
  FSource->OnStateChange = [this](TDataSource*, TField*) { ShowState(); };
  auto* lay = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  dbDtTmEhPrsAccDt = NewDateEdit(this, "dbDtTmEhPrsAccDt");
  dbEdPrsAccSmDb = new QLineEdit(this);
  dbEdPrsAccSmDb->setObjectName(QStringLiteral("dbEdPrsAccSmDb"));
  dbEdPrsAccDescr = new QLineEdit(this);
  dbEdPrsAccDescr->setObjectName(QStringLiteral("dbEdPrsAccDescr"));
  lblDSStatus = new QLabel(this);
  lblDSStatus->setObjectName(QStringLiteral("lblDSStatus"));
  grid->addWidget(new QLabel(QStringLiteral("Дата:"), this), 0, 0);
  grid->addWidget(dbDtTmEhPrsAccDt, 0, 1);
  grid->addWidget(lblDSStatus, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Сумма Дб:"), this), 1, 0);
  grid->addWidget(dbEdPrsAccSmDb, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Описание:"), this), 2, 0);
  grid->addWidget(dbEdPrsAccDescr, 2, 1, 1, 2);
  grid->setColumnStretch(1, 1);
  lay->addLayout(grid);
  lay->addStretch(1);
  actOk = NewWindowAction(this, QStringLiteral("Ok"), "actOk", QKeySequence(Qt::Key_F2));
  actCancel = NewWindowAction(this, QStringLiteral("Отмена"), "actCancel", QKeySequence());
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { actOkExecute(); }); });
  connect(actCancel, &QAction::triggered, this, [this] { actCancelExecute(); });
  auto* bar = new QHBoxLayout();
  bar->addStretch(1);
  btnOk = new QPushButton(actOk->text(), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(actCancel->text(), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, actCancel, &QAction::trigger);
  bar->addWidget(btnOk);
  bar->addWidget(btnCancel);
  lay->addLayout(bar);
  resize(420, 150);
}

TfrmPersAccEdt::~TfrmPersAccEdt() {
  // The query belongs to the module and outlives the dialog, so the source lets go of it first.
  // ShowState copes with the null dataset this leaves.
  FSource->SetDataSet(nullptr);
  delete FSource;
}

void TfrmPersAccEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (!FDm) return;
  TIBQuery* q = FDm->IBQryPersAccEdt;
  FSource->SetDataSet(q);
  BindBox(dbDtTmEhPrsAccDt, q, "PRSACC_DT");
  BindBox(dbEdPrsAccSmDb, q, "PRSACC_SM_DB");
  BindBox(dbEdPrsAccDescr, q, "PRSACC_DESCR");
  // The query is usually in its insert or edit state before it is attached, so the label is set
  // here without waiting for a state change.
  ShowState();
}

void TfrmPersAccEdt::ShowState() {
  TDataSet* ds = FSource->DataSet();
  // Only dsInsert reads as a new record, in navy; any other state, and no dataset at all, reads as
  // a change, in green.
  const bool inserting = ds && ds->State() == dsInsert;
  lblDSStatus->setText(inserting ? QStringLiteral("Новая запись") : QStringLiteral("Изменение"));
  QPalette pal = lblDSStatus->palette();
  pal.setColor(QPalette::WindowText, inserting ? QColor(0, 0, 128) : QColor(0, 128, 0));
  lblDSStatus->setPalette(pal);
}

void TfrmPersAccEdt::actOkExecute() {
  if (!FDm) return;
  // A failed write leaves the dialog open with the typed values, so the user can correct them and
  // press OK again.
  if (FDm->ApplyPersAccEdt()) {
    SetModalResult(QDialog::Accepted);
    return;
  }
  ShowErrorMsg(FDm->ErrMsg());
}

void TfrmPersAccEdt::actCancelExecute() {
  if (FDm) FDm->CancelPersAccEdt();
  // This must be done() and not reject(): reject() is overridden to call this method and the two
  // would recurse without end.
  done(QDialog::Rejected);
}

// Esc and the title bar's close button arrive here in a QDialog, so they drop the edit row just as
// the button does.
void TfrmPersAccEdt::reject() { actCancelExecute(); }
