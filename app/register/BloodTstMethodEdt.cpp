/*
 * Edits one diagnostic method row through the data module's IBQryBloodTstMethodEdt. The first show
 * opens that query, binds the date and notes to its fields and fills both combo boxes. The boxes
 * are not bound: their choices reach the dataset in actOkExecute, just before ApplyBloodTstMethod
 * saves the row. SetDtMdBloodTstDataEdt has to be called before the dialog is shown, because
 * showEvent loads nothing without the data module.
 */
#include "BloodTstMethodEdt.h"

#include "AppProcList.h"
#include "AppProcObj.h"
#include "BloodTstDataEdt.h"
#include "DataSet.h"
#include "DMBloodTstDataEdt.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "IBQuery.h"
#include "PrsPageCtl.h"
#include "StrList.h"
#include "VarUtils.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The objects attached to the old items are released first, since the box is refilled whenever the
// method changes. If the filler returns false no items are added, but the selection step still
// runs.
void FillCombo(QComboBox* box, const std::function<bool(TStringList&)>& filler, const QVariant& value) {
  CmbBxFreeObjects(box);
  TStringList items;
  if (filler(items))
    for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(box, items.Strings(i), items.Objects(i));
  SelectCmbBxItem(box, value);
}

// The id of a chosen item into the field; the blank item leaves it.
void StoreItem(QComboBox* box, TDataSet* ds, const char* field) {
  // -1 stands both for "nothing selected" and for the blank item. In either case the function
  // returns before the dataset is put into edit mode.
  const int id = box->currentIndex() < 0 ? -1 : GetCmbBxItemId(box);
  if (id == -1) return;
  DataSetSetMode(ds, 2);
  ds->FieldByName(QLatin1String(field))->SetValue(id);
}

}  // namespace

TfrmBloodTstMethodEdt::TfrmBloodTstMethodEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmBloodTstMethodEdt"));
  setWindowTitle(QStringLiteral("Метод диагностики (редактирование)"));
  FSource = new TDataSource();
  FSource->AutoEdit = true;
  // lblDSStatus is created further down by NewStatusBar. The handler reads the member when it
  // runs, so no dataset may be attached to FSource before the constructor ends.
  FSource->OnStateChange = [this](TDataSource* s, TField*) { ShowEditStateLabel(lblDSStatus, s->DataSet()); };
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  dbDtMethod = NewDateEdit(this, "dbDtMethod");
  form->addRow(QStringLiteral("Дата анализа:"), dbDtMethod);
  cmbBxMethod = new QComboBox(this);
  cmbBxMethod->setObjectName(QStringLiteral("cmbBxMethod"));
  form->addRow(QStringLiteral("Метод исследования:"), cmbBxMethod);
  cmbBxResult = new QComboBox(this);
  cmbBxResult->setObjectName(QStringLiteral("cmbBxResult"));
  form->addRow(QStringLiteral("Результат исследования:"), cmbBxResult);
  dbEdNotes = new QLineEdit(this);
  dbEdNotes->setObjectName(QStringLiteral("dbEdNotes"));
  form->addRow(QStringLiteral("Примечание:"), dbEdNotes);
  for (QComboBox* b : {cmbBxMethod, cmbBxResult}) SetReqColors(b);
  lay->addLayout(form);
  QHBoxLayout* bar = NewStatusBar(this, lblDSStatus, 0);
  btnOk = AddBarButton(this, bar, QStringLiteral("Ok"), "btnOk");
  btnCancel = AddBarButton(this, bar, QStringLiteral("Отмена"), "btnCancel");
  btnHelp = AddBarButton(this, bar, QStringLiteral("Помощь"), "btnHelp");
  lay->addLayout(bar);
  QAction* ok = NewWindowAction(this, QStringLiteral("Ok"), "actOk", QKeySequence(Qt::Key_F2));
  // F2 goes through the button's click, so it shares the OK handler and does nothing while the
  // button is disabled.
  connect(ok, &QAction::triggered, btnOk, &QPushButton::click);
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { actOkExecute(); }); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  // activated is emitted for the user's choice and not for a selection made in code, so filling
  // the method box does not run this handler.
  connect(cmbBxMethod, &QComboBox::activated, this, [this](int) {
    if (GetCmbBxItemId(cmbBxMethod) != -1) FillResults();
  });
  resize(460, 200);
}

TfrmBloodTstMethodEdt::~TfrmBloodTstMethodEdt() {
  // Must happen here, while the boxes still exist: as child widgets they are destroyed later by
  // the base class.
  for (QComboBox* b : {cmbBxMethod, cmbBxResult}) CmbBxFreeObjects(b);
  FSource->SetDataSet(nullptr);
  delete FSource;
}

void TfrmBloodTstMethodEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // A second show of the same dialog must not reopen the query, which would discard the values
  // being edited.
  if (FShown || !FDm) return;
  FShown = true;
  FormShow();
}

void TfrmBloodTstMethodEdt::FormShow() {
  // After a failed open the boxes stay unbound and empty.
  if (!FDm->OpenBloodTstMethod()) {
    ShowErrorMsg(FDm->ErrMsg());
    return;
  }
  TIBQuery* q = FDm->IBQryBloodTstMethodEdt;
  FSource->SetDataSet(q);
  BindBox(dbDtMethod, q, "BLDTM_DT");
  BindBox(dbEdNotes, q, "BLDTM_NOTES");
  TAppProcObj* proc = FDm->AppProcObj;
  // The method box comes before FillResults, which takes the method id from its selection.
  FillCombo(cmbBxMethod, [proc](TStringList& l) { return proc->FillCdlMethLst(true, l); }, q->FieldValue("CDLM_ID"));
  FillResults();
  ShowEditStateLabel(lblDSStatus, q);
}

void TfrmBloodTstMethodEdt::FillResults() {
  TAppProcObj* proc = FDm->AppProcObj;
  // Selects by the CDLR_ID held in the dataset, not by what the box showed before. A result picked
  // but not yet stored by OK is therefore not carried over when the method changes.
  const int method = GetCmbBxItemId(cmbBxMethod);
  FillCombo(cmbBxResult, [proc, method](TStringList& l) { return proc->FillCdlRsltLst(true, method, l); },
            FDm->IBQryBloodTstMethodEdt->FieldValue("CDLR_ID"));
}

void TfrmBloodTstMethodEdt::actOkExecute() {
  TIBQuery* q = FDm->IBQryBloodTstMethodEdt;
  // The query is inactive when it could not be opened, so there is nothing to save.
  if (!q->Active()) return;
  try {
    StoreItem(cmbBxMethod, q, "CDLM_ID");
    StoreItem(cmbBxResult, q, "CDLR_ID");
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, QString());
    return;
  }
  // Reports failure by its return value instead of an exception. The dialog is accepted after this
  // succeeds, so the user can correct the row and press OK again.
  if (!FDm->ApplyBloodTstMethod()) {
    ShowErrorMsg(FDm->ErrMsg());
    return;
  }
  SetModalResult(QDialog::Accepted);
}
