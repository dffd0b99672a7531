/*
 * Edits the counts by sex and age group of one request item directly in the client data set of the
 * module it is given. SetDtMdRequestItm has to be called before the window is used: it saves the
 * state of the table, then binds the grid. Toolbar clicks and the F2 and F9 keys meet in NavClick,
 * which changes the table and refreshes the OK button. OkClick and CancelClick end the editing.
 */
#include "RequestItmCntEdt.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMRequestItm.h"
#include "DataSet.h"
#include "EdtControls.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmRequestItmCntEdt::TfrmRequestItmCntEdt(QWidget* owner) : TFormBase(owner), FSrc(new TDataSource(nullptr)) {
  setWindowTitle(QStringLiteral("Количество"));
  dbNav = new TDBNavigatorExt(this);
  // The buttons for moving between rows and the rest are hidden; insert, delete, edit, post and
  // cancel stay.
  for (int b = 0; b < TDBNavigatorExt::nbCount; ++b) {
    const bool shown = b == TDBNavigatorExt::nbInsert || b == TDBNavigatorExt::nbDelete || b == TDBNavigatorExt::nbEdit ||
                       b == TDBNavigatorExt::nbPost || b == TDBNavigatorExt::nbCancel;
    dbNav->Button(TDBNavigatorExt::TNavigateBtn(b))->setVisible(shown);
  }
  connect(dbNav, &TDBNavigatorExt::ButtonClicked, this, [this](int b) { NavClick(b); });
  dbgEhCnt = new TDBGridEh(this);
  dbgEhCnt->setObjectName(QStringLiteral("dbgEhCnt"));
  dbgEhCnt->Column(QStringLiteral("RQSTIC_CNT")).Title = QStringLiteral("Колич");
  TColumnEh& sex = dbgEhCnt->Column(QStringLiteral("RQSTIC_SEX"));
  sex.Title = QStringLiteral("Пол");
  sex.PickList = {QString(), QStringLiteral("Ж"), QStringLiteral("М")};
  TColumnEh& age = dbgEhCnt->Column(QStringLiteral("RQSTIC_AGE_GE_40"));
  age.Title = QStringLiteral("40 лет и старше");
  age.CheckBox = true;
  age.CheckedValue = true;
  age.UncheckedValue = false;
  QHBoxLayout* buttons = NewOkCancelRow(this, btnOk, btnCancel);
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  connect(btnOk, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
  buttons->addWidget(btnHelp);
  auto* main = new QVBoxLayout(this);
  main->addWidget(dbNav);
  main->addWidget(dbgEhCnt, 1);
  main->addLayout(buttons);
  resize(420, 300);
}

// The data source was created without a parent, so it is deleted by hand.
TfrmRequestItmCntEdt::~TfrmRequestItmCntEdt() { delete FSrc; }

void TfrmRequestItmCntEdt::SetDtMdRequestItm(TDtMdRequestItm* dm) {
  FDm = dm;
  // The state is kept before the grid can change anything, as CancelClick restores it.
  FDm->KeepCntState();
  FSrc->SetDataSet(FDm->clDSRqstItmCnt);
  dbgEhCnt->SetDataSource(FSrc);
  dbgEhCnt->ApplyColumns();
  UpdateOk();
}

void TfrmRequestItmCntEdt::UpdateOk() {
  btnOk->setEnabled(FDm && FDm->clDSRqstItmCnt->RecordCount() > 0);
}

// Delete is skipped on an empty table, and post and cancel outside edit or insert. An exception,
// such as a refused post, is shown here and does not leave the method, so the OK button is updated
// in that case too.
void TfrmRequestItmCntEdt::NavClick(int button) {
  TDataSet* t = FDm->clDSRqstItmCnt;
  try {
    switch (button) {
      case TDBNavigatorExt::nbInsert: t->Insert(); break;
      case TDBNavigatorExt::nbDelete:
        if (!t->IsEmpty()) t->Delete();
        break;
      case TDBNavigatorExt::nbEdit: t->Edit(); break;
      case TDBNavigatorExt::nbPost:
        if (t->State() == dsEdit || t->State() == dsInsert) t->Post();
        break;
      case TDBNavigatorExt::nbCancel:
        if (t->State() == dsEdit || t->State() == dsInsert) t->Cancel();
        break;
      default: break;
    }
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  UpdateOk();
}

void TfrmRequestItmCntEdt::OkClick() {
  TDataSet* t = FDm->clDSRqstItmCnt;
  try {
    if (t->State() == dsEdit || t->State() == dsInsert) t->Post();
  } catch (const std::exception& e) {
    // The refused row stays in edit for the user to correct.
    AppHandleException(this, e);
    return;
  }
  accept();
}

void TfrmRequestItmCntEdt::CancelClick() {
  FDm->RestoreCntState();
  reject();
}

// F2 posts the pending row and leaves the window open; with no pending row it is swallowed. Escape
// goes to CancelClick, because a plain reject would close the window without restoring the table.
void TfrmRequestItmCntEdt::keyPressEvent(QKeyEvent* event) {
  TDataSet* t = FDm ? FDm->clDSRqstItmCnt : nullptr;
  if (t && event->key() == Qt::Key_F2) {
    if (t->State() == dsEdit || t->State() == dsInsert) NavClick(TDBNavigatorExt::nbPost);
    event->accept();
    return;
  }
  if (t && event->key() == Qt::Key_F9) {
    NavClick(TDBNavigatorExt::nbEdit);
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    CancelClick();
    event->accept();
    return;
  }
  TFormBase::keyPressEvent(event);
}
