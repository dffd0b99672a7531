/*
 * Edits one record through the module's edit dataset, which the list window has prepared by id and
 * mode. FormShow opens the dataset and fills the controls; the end date and the doctors are read
 * from it, while the drop-down list is not bound and is copied into it on OK. The end is set and
 * cleared through the visit code VISMD_CD_END, not through the date shown. A successful save
 * closes the dialog with Accepted, and reject cancels pending changes and closes the dataset.
 */
#include "PersContrEdt.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "CursEdtControls.h"
#include "DBTextExt.h"
#include "DMLookup.h"
#include "DMPersContr.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "PrsPageCtl.h"
#include "StrList.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmPersContrEdt::TfrmPersContrEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPersContrEdt"));
  setWindowTitle(QStringLiteral("Контрацепция пациента"));
  SetPosition(TFormPosition::poScreenCenter);
  BuildControls();
  resize(520, 220);
}

TfrmPersContrEdt::~TfrmPersContrEdt() {
  // The objects behind the items are freed here, while the combo box still exists; Qt deletes the
  // child widgets after this body has run.
  CmbBxFreeObjects(cmbBxCntr);
  delete FAppProcObj;
}

void TfrmPersContrEdt::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  auto* head = new QHBoxLayout();
  lblPersDescr = AddPersDescrLabel(this, head);
  lay->addLayout(head);
  auto* grid = new QGridLayout();
  cmbBxCntr = new QComboBox(this);
  cmbBxCntr->setObjectName(QStringLiteral("cmbBxCntr"));
  lblDtBeg = new QLabel(this);
  lblDtBeg->setObjectName(QStringLiteral("lblDtBeg"));
  dbTxtDoctBeg = NewNameText(this, "dbTxtDoctBeg", 200);
  dbEdDtEnd = NewKindEdit(this, "dbEdDtEnd", 1, true);
  // Static because the button is given its address, which must outlive this method. It therefore
  // captures no window and finds the editor from the box it is called with.
  static const TLookupHandler onLookup = [](QWidget* box) {
    if (auto* f = qobject_cast<TfrmPersContrEdt*>(box->window())) f->RunClick([f] { f->actLookupExecute(); });
  };
  btnDtEndLookup = NewLookupButton(dbEdDtEnd, &onLookup);
  btnDtEndLookup->setToolTip(QStringLiteral("Вызов справочника (Ctrl+Enter)"));
  btnDtEndClear = NewClearButton(this, "btnDtEndClear");
  btnDtEndClear->setToolTip(QStringLiteral("Очистить поле (Shift+F4)"));
  dbTxtDoctEnd = NewNameText(this, "dbTxtDoctEnd", 200);
  grid->addWidget(new QLabel(QStringLiteral("* Код:"), this), 0, 0);
  grid->addWidget(cmbBxCntr, 0, 1, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("Назначена:"), this), 1, 0);
  grid->addWidget(lblDtBeg, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Врач, назначивший контрацепцию"), this), 2, 0);
  grid->addWidget(dbTxtDoctBeg, 2, 1, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("Отменена:"), this), 3, 0);
  grid->addWidget(dbEdDtEnd, 3, 1);
  grid->addWidget(btnDtEndLookup, 3, 2);
  grid->addWidget(btnDtEndClear, 3, 3);
  grid->addWidget(dbTxtDoctEnd, 4, 1, 1, 4);
  grid->setColumnStretch(4, 1);
  lay->addLayout(grid);
  lay->addWidget(new QLabel(QStringLiteral("* Поля обязательные для заполнения"), this));
  lay->addStretch(1);
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  auto* bar = NewOkCancelRow(this, btnOk, btnCancel);
  bar->insertWidget(0, lblStatus);
  lay->addLayout(bar);

  actOk = NewWindowAction(this, QStringLiteral("Ok"), "actOk", QKeySequence(Qt::Key_F2));
  actLookup = NewWindowAction(this, QStringLiteral("Справочник"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return));
  actFieldClear = NewWindowAction(this, QStringLiteral("Очистить"), "actFieldClear", QKeySequence(Qt::SHIFT | Qt::Key_F4));
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { actOkExecute(); }); });
  connect(actLookup, &QAction::triggered, this, [this] {
    // The shortcut works for the whole window, but the lookup belongs to the end date, so it is
    // ignored while another control has the focus.
    if (focusWidget() == dbEdDtEnd) RunClick([this] { actLookupExecute(); });
  });
  connect(actFieldClear, &QAction::triggered, this, [this] { RunClick([this] { actFieldClearExecute(); }); });
  connect(btnDtEndClear, &QToolButton::clicked, this, [this] {
    // actFieldClearExecute chooses what to clear by the focus, so the end date must have it before
    // the call.
    dbEdDtEnd->setFocus();
    RunClick([this] { actFieldClearExecute(); });
  });
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmPersContrEdt::reject);
}

// The controls are filled before the window appears. FormShow sets FShown, which keeps showEvent
// from filling them a second time; showEvent does it when the dialog is shown without ShowModal.
int TfrmPersContrEdt::ShowModal() {
  FormShow();
  return exec();
}

void TfrmPersContrEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (!FShown) FormShow();
}

void TfrmPersContrEdt::FormShow() {
  FShown = true;
  // Without a module the dialog stays blank, and FShown is already set, so showEvent does not try
  // again.
  if (!FDm) return;
  if (!FAppProcObj) FAppProcObj = new TAppProcObj(DtMdObj);
  try {
    QString descr;
    FDm->Person()->GetDescrText(false, descr);
    lblPersDescr->setText(descr);
    FDm->OpenPrsCntrEdt();
    TDataSet* ds = FDm->IBqryPersContrEdt();
    // ShowModal fills the list on every call, so the objects of an earlier fill are freed first.
    CmbBxFreeObjects(cmbBxCntr);
    TStringList items;
    FAppProcObj->FillContrLst(true, items);
    for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(cmbBxCntr, items.Strings(i), items.Objects(i));
    // Selected after the items are in, because the choice is looked up among them by the record's
    // CNTR_ID.
    SelectCmbBxItem(cmbBxCntr, ds->FieldByName(QStringLiteral("CNTR_ID"))->Value());
    SetReqColors(cmbBxCntr);
    BindBox(dbEdDtEnd, ds, "PRSCNTR_DT_END");
    // The begin date is copied once as plain text. The doctors are given as functions that read
    // the dataset, so the end doctor can follow a newly chosen visit.
    lblDtBeg->setText(FieldText(ds, "PRSCNTR_DT_BEG"));
    dbTxtDoctBeg->SetField([ds] { return FieldText(ds, "C_DOCT_DESCR_BEG"); });
    dbTxtDoctEnd->SetField([ds] { return FieldText(ds, "C_DOCT_DESCR_END"); });
    ShowEditStateLabel(lblStatus, ds);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// Offers visits by the record's patient, the begin doctor's specialty and the begin date. A null
// query is reported as an undefined specialty. The choice goes into VISMD_CD_END, not into the
// date field the box shows.
void TfrmPersContrEdt::actLookupExecute() {
  TDataSet* ds = FDm->IBqryPersContrEdt();
  const int prsCd = ds->FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
  const QString spc = ds->FieldByName(QStringLiteral("MDSPC_CD_V021_BEG"))->AsString();
  TIBQuery* q = gDtMdLookup->GetPrsSpcVisLookupQry(prsCd, spc,
                                                   ds->FieldByName(QStringLiteral("PRSCNTR_DT_BEG"))->AsDateTime().date());
  if (!q) throw Exception(QStringLiteral("Не определена специальность врача, назначившего контрацепцию"));
  ShowLookupEhForField(ds, QStringLiteral("VISMD_CD_END"), q, false, 0,
                       QStringLiteral("Список посещений пациента: %1 для специальности %2").arg(prsCd).arg(spc));
}

void TfrmPersContrEdt::actFieldClearExecute() {
  if (focusWidget() != dbEdDtEnd) {
    ClearDbControlField(focusWidget());
    return;
  }
  TDataSet* ds = FDm->IBqryPersContrEdt();
  // A field can be changed only while the dataset is in edit or insert state, so a browsing one is
  // switched first; actOkExecute does the same.
  if (ds->State() != dsEdit && ds->State() != dsInsert) ds->Edit();
  ds->FieldByName(QStringLiteral("VISMD_CD_END"))->Clear();
}

void TfrmPersContrEdt::actOkExecute() {
  TDataSet* ds = FDm->IBqryPersContrEdt();
  if (ds->State() != dsEdit && ds->State() != dsInsert) ds->Edit();
  const int id = GetCmbBxItemId(cmbBxCntr);
  // No choice comes back as -1 and is stored as Null, never as a code; an item with id 7 is stored
  // as 7.
  ds->FieldByName(QStringLiteral("CNTR_ID"))->SetValue(id == -1 ? VarNull() : QVariant(id));
  // When the save fails the window stays open with the values still in the dataset.
  if (FDm->SavePrsCntr()) SetModalResult(QDialog::Accepted);
}

// QDialog sends Esc and the window's close button here as well as Cancel, so each of them drops
// the changes. Pending edits are cancelled before the dataset is closed. After OK this does not
// run, and the list window closes the dataset itself.
void TfrmPersContrEdt::reject() {
  if (FDm) {
    TDataSet* ds = FDm->IBqryPersContrEdt();
    if (ds->Active() && ds->State() != dsBrowse) ds->Cancel();
    FDm->ClosePrsCntrEdt();
  }
  TFormBase::reject();
}
