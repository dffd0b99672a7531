/*
 * Lets the user switch the paid flag of one service row by row or for all rows at once, and writes
 * the changes on Ok. SetDtMdRequestEdt and SetUsl have to be called before the form is shown,
 * because showEvent opens the rows from what they stored. FSaved links the two ways out: Ok sets
 * it after a successful save, and done() asks about unwritten changes only while it is false.
 */
#include "RequestPrsUslDisc.h"

#include "DBGridEh.h"
#include "DMRequestEdt.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "FormActions.h"
#include "IBQuery.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmRequestPrsUslDisc::TfrmRequestPrsUslDisc(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmRequestPrsUslDisc"));
  setWindowTitle(QStringLiteral("Скидка для услуги"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* lay = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Услуга:"), this));
  lblUsl = new QLabel(this);
  lblUsl->setObjectName(QStringLiteral("lblUsl"));
  lblUsl->setStyleSheet(QStringLiteral("QLabel { color: navy; font-weight: bold; }"));
  top->addWidget(lblUsl, 1);
  lay->addLayout(top);
  auto* grp = new QGroupBox(QStringLiteral(" Список пациентов с текущей услугой"), this);
  auto* grpLay = new QVBoxLayout(grp);
  auto* bar = new QHBoxLayout;
  // The lambda reads FDm when the action runs, not when it is created, so the actions can be built
  // here while FDm is still null.
  actPrsSlUsDiscOn = NewRunAction(this, QStringLiteral("Включить все"), "actPrsSlUsDiscOn", QKeySequence(), nullptr,
                                  [this] { FDm->SetPrsSlUslDiscAll(true); });
  actPrsSlUslDiscOff = NewRunAction(this, QStringLiteral("Выключить все"), "actPrsSlUslDiscOff", QKeySequence(), nullptr,
                                    [this] { FDm->SetPrsSlUslDiscAll(false); });
  for (QAction* a : {actPrsSlUsDiscOn, actPrsSlUslDiscOff}) {
    auto* b = new QPushButton(a->text(), grp);
    // Cuts the three letters "act" from the action's name: actPrsSlUsDiscOn gives
    // btnPrsSlUsDiscOn.
    b->setObjectName(QStringLiteral("btn") + a->objectName().mid(3));
    connect(b, &QPushButton::clicked, a, &QAction::trigger);
    bar->addWidget(b);
  }
  bar->addStretch(1);
  grpLay->addLayout(bar);
  dbgEhPrsSlUslDisc = new TDBGridEh(grp);
  dbgEhPrsSlUslDisc->setObjectName(QStringLiteral("dbgEhPrsSlUslDisc"));
  dbgEhPrsSlUslDisc->setAlternatingRowColors(true);
  grpLay->addWidget(dbgEhPrsSlUslDisc, 1);
  lay->addWidget(grp, 1);
  auto* bottom = new QHBoxLayout;
  actOk = NewRunAction(this, QStringLiteral("Ok"), "actOk", QKeySequence(), nullptr, [this] { actOkExecute(); });
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  bottom->addStretch(1);
  bottom->addWidget(btnOk);
  bottom->addWidget(btnCancel);
  lay->addLayout(bottom);
  resize(640, 460);
}

TfrmRequestPrsUslDisc::~TfrmRequestPrsUslDisc() {
  // Removes the grid ahead of the other children, which the base class destructor deletes later.
  // Deleting a child widget also takes it out of its parent, so it is not deleted twice.
  delete dbgEhPrsSlUslDisc;
  dbgEhPrsSlUslDisc = nullptr;
}

// Only stores the ids and sets the label; a call made while the form is visible changes the text
// but not the rows.
void TfrmRequestPrsUslDisc::SetUsl(int rqstId, int uslId, const QString& text) {
  FRqstId = rqstId;
  FUslId = uslId;
  lblUsl->setText(text);
}

void TfrmRequestPrsUslDisc::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // A show event from the window system must not open the rows again while the user is editing
  // them.
  if (event->spontaneous() || !FDm) return;
  FDm->OpenPrsSlUslDisc(FRqstId, FUslId);
  // Leaves the paid flag as the one column of the three that can be edited.
  for (const char* f : {"C_PRS_DESCR", "C_PRSSLU_USL_SRCE"}) dbgEhPrsSlUslDisc->Column(QLatin1String(f)).ReadOnly = true;
  dbgEhPrsSlUslDisc->Column(QStringLiteral("C_PRS_DESCR")).Width = 380;
  dbgEhPrsSlUslDisc->Column(QStringLiteral("PRSSLU_USL_PAY")).CheckBox = true;
  dbgEhPrsSlUslDisc->BindColumns(FDm->dSrcPrsSlUslDisc, {{"C_PRS_DESCR", QStringLiteral("Код, ФИО, пол, дата рождения")},
                                                         {"C_PRSSLU_USL_SRCE", QStringLiteral("Источник")},
                                                         {"PRSSLU_USL_PAY", QStringLiteral("Опл")}});
}

void TfrmRequestPrsUslDisc::actOkExecute() {
  if (!FDm->SavePrsSlUslDisc()) return;
  // Has to be set before accept(), which calls done(), where the flag is tested.
  FSaved = true;
  accept();
}

void TfrmRequestPrsUslDisc::done(int result) {
  if (FDm && !FSaved && FDm->PrsSlUslDiscModified() &&
      !AskDropChanges(QStringLiteral("Изменения не записаны. Закрыть все равно?")))
    return;
  if (FDm) FDm->ClosePrsSlUslDisc();
  TFormBase::done(result);
}
