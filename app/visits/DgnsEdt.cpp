/*
 * Edits one diagnosis row in place: the code boxes are bound to fields of the dataset behind
 * dSrcDgns, while the type combo is filled by hand and kept in step by ShowType and StoreType. The
 * dataset must be set before the dialog is shown, because showing it binds the boxes and loads the
 * types. OK posts the row and Cancel drops its changes. The disease character controls follow a
 * flag that starts switched off.
 */
#include "DgnsEdt.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "CursEdtControls.h"
#include "DBTextExt.h"
#include "DMLookup.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "FieldBinder.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "PrsPageCtl.h"
#include "VarUtils.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDgnsEdt::TfrmDgnsEdt(QWidget* owner) : TFormBase(owner), FLookupDt(QDate::currentDate()) {
  setObjectName(QStringLiteral("frmDgnsEdt"));
  setWindowTitle(QStringLiteral("Диагноз"));
  SetPosition(TFormPosition::poScreenCenter);
  dSrcDgns = new TDataSource();
  // The combo has no binder, so it follows the dataset here: on a change of DSTP_ID and on a
  // notice that names no field.
  dSrcDgns->OnDataChange = [this](TDataSource*, TField* field) {
    if (!field || field->FieldName() == QLatin1String("DSTP_ID")) ShowType();
  };
  BuildControls();
  // Needs the controls, so it comes after BuildControls. With the flag off BindDSCh takes its
  // clearing branch, which needs no dataset.
  SetDSChEnabled(false);
  resize(520, 160);
}

TfrmDgnsEdt::~TfrmDgnsEdt() {
  // The dataset is the caller's: it is detached here, not freed.
  dSrcDgns->SetDataSet(nullptr);
  delete dSrcDgns;
}

void TfrmDgnsEdt::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  // Static because the buttons are given its address. It captures nothing and finds its dialog
  // through the window of the box, so one handler serves all instances.
  static const TLookupHandler onLookup = [](QWidget* box) {
    if (auto* f = qobject_cast<TfrmDgnsEdt*>(box->window())) f->LookupFor(box);
  };
  dbEdEhDSUnCd = NewKindEdit(this, "dbEdEhDSUnCd", 1);
  KbdLayoutEngWhileFocused(dbEdEhDSUnCd);
  dbTxtExtDSNameJoin = NewNameText(this, "dbTxtExtDSNameJoin", 260);
  grid->addWidget(new QLabel(QStringLiteral("Диагноз:"), this), 0, 0);
  grid->addWidget(dbEdEhDSUnCd, 0, 1);
  grid->addWidget(NewLookupButton(dbEdEhDSUnCd, &onLookup), 0, 2);
  grid->addWidget(dbTxtExtDSNameJoin, 0, 3);
  dbCmbBxEhDSTp = new QComboBox(this);
  dbCmbBxEhDSTp->setObjectName(QStringLiteral("dbCmbBxEhDSTp"));
  grid->addWidget(new QLabel(QStringLiteral("Вид:"), this), 1, 0);
  grid->addWidget(dbCmbBxEhDSTp, 1, 1, 1, 2);
  dbEdEhDSChCd = NewKindEdit(this, "dbEdEhDSChCd", 2);
  dbTxtDSChName = NewNameText(this, "dbTxtDSChName", 260);
  lblDSChar = new QLabel(QStringLiteral("Характ заб:"), this);
  lblDSChar->setObjectName(QStringLiteral("lblDSChar"));
  grid->addWidget(lblDSChar, 2, 0);
  grid->addWidget(dbEdEhDSChCd, 2, 1);
  grid->addWidget(NewLookupButton(dbEdEhDSChCd, &onLookup), 2, 2);
  grid->addWidget(dbTxtDSChName, 2, 3);
  grid->setColumnStretch(3, 1);
  lay->addLayout(grid);
  lay->addStretch(1);
  // The activated signal comes from a user's choice only, not from setCurrentIndex, so ShowType
  // can select an item without writing back to the row.
  connect(dbCmbBxEhDSTp, &QComboBox::activated, this, [this](int index) { RunClick([this, index] { StoreType(index); }); });

  actOk = NewWindowAction(this, QStringLiteral("Ok"), "actOk", QKeySequence());
  actCancel = NewWindowAction(this, QStringLiteral("Отмена"), "actCancel", QKeySequence(Qt::Key_Escape));
  actLookup = NewWindowAction(this, QStringLiteral("Справочник"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return));
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { actOkExecute(); }); });
  connect(actCancel, &QAction::triggered, this, [this] { actCancelExecute(); });
  connect(actLookup, &QAction::triggered, this, [this] { RunClick([this] { actLookupExecute(); }); });
  connect(qApp, &QApplication::focusChanged, this, [this] { actLookup->setEnabled(FocusedKind() != 0); });

  auto* bar = new QHBoxLayout();
  bar->addStretch(1);
  btnOk = new QPushButton(actOk->text(), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  btnCancel = new QPushButton(actCancel->text(), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setAutoDefault(false);
  connect(btnCancel, &QPushButton::clicked, actCancel, &QAction::trigger);
  bar->addWidget(btnOk);
  bar->addWidget(btnCancel);
  lay->addLayout(bar);
}

TDataSet* TfrmDgnsEdt::DataSet() const { return dSrcDgns->DataSet(); }

void TfrmDgnsEdt::SetDSChEnabled(bool enabled) {
  FDSChEnabled = enabled;
  for (QWidget* w : {static_cast<QWidget*>(lblDSChar), static_cast<QWidget*>(dbEdEhDSChCd),
                     static_cast<QWidget*>(dbTxtDSChName)})
    w->setEnabled(enabled);
  BindDSCh();
}

// Runs when the flag changes and again when the dialog is shown, so the caller may set the flag
// and the dataset in either order. Binding needs both; otherwise DSCH_CD and DSCH_NAME are not
// asked for at all.
void TfrmDgnsEdt::BindDSCh() {
  TDataSet* ds = DataSet();
  if (FDSChEnabled && ds) {
    BindBox(dbEdEhDSChCd, ds, "DSCH_CD");
    dbTxtDSChName->SetField([ds] { return FieldText(ds, "DSCH_NAME"); });
    return;
  }
  // The binder goes before the box is cleared, so that the emptied text cannot reach the row.
  delete TFieldBinder::Of(dbEdEhDSChCd);
  dbEdEhDSChCd->clear();
  dbTxtDSChName->SetField(nullptr);
  dbTxtDSChName->clear();
}

void TfrmDgnsEdt::BindControls() {
  TDataSet* ds = DataSet();
  if (!ds) return;
  BindBox(dbEdEhDSUnCd, ds, "DSUN_CD");
  dbTxtExtDSNameJoin->SetField([ds] { return FieldText(ds, "DS_NAME_JOIN"); });
  BindDSCh();
}

void TfrmDgnsEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  FormShow();
}

void TfrmDgnsEdt::FormShow() {
  for (QWidget* w : {static_cast<QWidget*>(dbEdEhDSUnCd), static_cast<QWidget*>(dbCmbBxEhDSTp),
                     static_cast<QWidget*>(dbEdEhDSChCd)})
    SetReqColors(w);
  BindControls();
  FillTypes();
  dbCmbBxEhDSTp->setFocus();
  dbEdEhDSUnCd->setFocus();
  actLookup->setEnabled(true);
}

// Each item carries its DSTP_ID as data, which ShowType searches for and StoreType writes.
// Refilling loses the selection, hence the ShowType at the end; without the look-up module the
// list stays empty.
void TfrmDgnsEdt::FillTypes() {
  dbCmbBxEhDSTp->clear();
  if (gDtMdLookup) {
    Word keyIdx = 0;
    QString caption;
    TDataSet* types = gDtMdLookup->GetDsTpLookupDS(keyIdx, caption);
    for (types->First(); !types->Eof(); types->Next())
      dbCmbBxEhDSTp->addItem(types->FieldByName(QStringLiteral("DSTP_NAME"))->AsString(),
                             types->FieldByName(QStringLiteral("DSTP_ID"))->Value());
  }
  ShowType();
}

// Selects the item of the row's type (none for a type not in the list).
void TfrmDgnsEdt::ShowType() {
  TDataSet* ds = DataSet();
  TField* f = ds && ds->Active() ? ds->FindField(QStringLiteral("DSTP_ID")) : nullptr;
  const QVariant id = f ? f->Value() : QVariant();
  // With items of ids 1 and 2, a row holding 2 selects index 1, while 5 is not found and findData
  // gives -1, which clears the selection.
  dbCmbBxEhDSTp->setCurrentIndex(VarIsClear(id) ? -1 : dbCmbBxEhDSTp->findData(VarToIntDef(id, -1)));
}

void TfrmDgnsEdt::StoreType(int index) {
  TDataSet* ds = DataSet();
  if (!ds || index < 0) return;
  // A browsed row has to enter the edit state before its field can be set; an appended row is
  // already open for writing.
  if (ds->State() == dsBrowse) ds->Edit();
  ds->FieldByName(QStringLiteral("DSTP_ID"))->SetValue(dbCmbBxEhDSTp->itemData(index));
}

int TfrmDgnsEdt::FocusedKind() const {
  // This is the focus child of the dialog itself, which Qt remembers even while another window is
  // active.
  const QWidget* w = focusWidget();
  if (w != dbEdEhDSUnCd && w != dbEdEhDSChCd) return 0;
  return w->property(cLookupKindProp).toInt();
}

void TfrmDgnsEdt::LookupFor(QWidget* box) {
  // The look-up buttons lead here too, so the box is given the focus explicitly.
  box->setFocus();
  TDataSet* ds = DataSet();
  if (!ds || !gDtMdLookup) return;
  Word keyIdx = 0;
  QString caption;
  if (box == dbEdEhDSUnCd) {
    if (TIBQuery* q = gDtMdLookup->GetDgnsLookupQry(QString(), keyIdx, caption))
      ShowLookupEhForField(ds, QStringLiteral("DSUN_CD"), q, false, keyIdx, caption);
  } else if (box == dbEdEhDSChCd && FDSChEnabled) {
    // Disease characters are looked up as of FLookupDt; the diagnosis query above takes no date.
    if (TIBQuery* q = gDtMdLookup->GetDsChLookupQry(FLookupDt, keyIdx, caption))
      ShowLookupEhForField(ds, QStringLiteral("DSCH_CD"), q, false, keyIdx, caption);
  }
}

void TfrmDgnsEdt::actLookupExecute() {
  if (FocusedKind() != 0) LookupFor(focusWidget());
}

void TfrmDgnsEdt::actOkExecute() {
  TDataSet* ds = DataSet();
  if (!ds) return;
  // The text still in the focused editor goes to its field first.
  if (TFieldBinder* b = TFieldBinder::Of(focusWidget())) b->Store();
  if (ds->State() == dsEdit || ds->State() == dsInsert) ds->Post();
  // A row still being edited after the post keeps the dialog open. An unchanged row is in browse
  // state already and is accepted without a post.
  if (ds->State() == dsBrowse) SetModalResult(QDialog::Accepted);
}

void TfrmDgnsEdt::actCancelExecute() {
  TDataSet* ds = DataSet();
  if (ds && ds->Active() && ds->State() != dsBrowse) ds->Cancel();
  // Calls done() and not reject(), which is overridden to come back here and would recurse.
  done(QDialog::Rejected);
}

// Escape and other ways out that end in reject() thus drop the row's changes as the Cancel button
// does.
void TfrmDgnsEdt::reject() { actCancelExecute(); }
