/*
 * Builds the common frame of the row editors: a status label, a place for the descendant's
 * controls and the OK and cancel buttons, with window actions that lead to virtual handlers. The
 * descendant fills Body(), binds its row through dSrcActive and overrides the handlers it needs.
 */
#include "RecordEdt.h"

#include "DTools2DataSet.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "FieldBinder.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRecordEdt::TfrmRecordEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmRecordEdt"));
  auto* lay = new QVBoxLayout(this);
  lblState = new QLabel(this);
  lblState->setObjectName(QStringLiteral("lblState"));
  lay->addWidget(lblState);
  FBody = new QVBoxLayout();
  lay->addLayout(FBody, 1);
  lay->addLayout(NewOkCancelRow(this, btnOk, btnCancel));
  // Created without a parent, so the destructor has to delete it.
  dSrcActive = new TDataSource();
  actLookup = NewWindowAction(this, QStringLiteral("Справочник"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return));
  actOk = NewWindowAction(this, QStringLiteral("Ok"), "actOk", QKeySequence(Qt::Key_F2));
  actFieldClear = NewWindowAction(this, QStringLiteral("Очистить"), "actFieldClear", QKeySequence(Qt::SHIFT | Qt::Key_F4));
  actCancel = NewWindowAction(this, QStringLiteral("Отмена"), "actCancel", QKeySequence(Qt::Key_Escape));
  connect(actLookup, &QAction::triggered, this, [this] { RunClick([this] { actLookupExecute(); }); });
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { actOkExecute(); }); });
  connect(actFieldClear, &QAction::triggered, this, [this] { RunClick([this] { actFieldClearExecute(); }); });
  connect(actCancel, &QAction::triggered, this, &QDialog::reject);
  // The button triggers the action, so a click and F2 run the same path; disabling actOk stops
  // both.
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmRecordEdt::~TfrmRecordEdt() { delete dSrcActive; }

void TfrmRecordEdt::SetActiveDataSet(TDataSet* ds) { dSrcActive->SetDataSet(ds); }
TDataSet* TfrmRecordEdt::ActiveDataSet() const { return dSrcActive->DataSet(); }

void TfrmRecordEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (FEdtMode == 0) ShowEditStateLabel(lblState, dsInsert);
  else if (FEdtMode == 1) ShowEditStateLabel(lblState, dsEdit);
  else lblState->clear();
}

// F2 does not move the focus by itself, so a value still being typed would miss OkExecute without
// this step. The pending events are handled before OkExecute runs.
void TfrmRecordEdt::actOkExecute() {
  btnOk->setFocus();
  QApplication::processEvents();
  OkExecute();
}

// Does nothing when the focused widget has no binder or field, or when the dataset cannot be
// modified.
void TfrmRecordEdt::FieldClearExecute() {
  TFieldBinder* b = TFieldBinder::Of(focusWidget());
  if (!b || !b->Field() || !b->DataSet()->CanModify()) return;
  DataSetEnsureEdit(b->DataSet());
  b->Field()->Clear();
}
