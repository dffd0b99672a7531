/*
 * Edits, adds or deletes one row of EPMRTPOPTVAL. ExecEPMRTpOptValEdt() opens the row by key in a
 * data module, then shows a dialog whose edit is bound to the row's name field. On "Ок" the text
 * goes into the field, Save() checks it, gives a new row its key and applies the change in the
 * write transaction, and the key returns in the parameter block. The dialog keeps a bare pointer
 * to the module, so the module must outlive it, and SetData() must run before the dialog is shown.
 */
#include "EPMRTpOptValEdt.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppType.h"
#include "DTools2Err.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "EPMRTpState.h"
#include "Exceptions.h"
#include "FieldAccess.h"
#include "FieldBinder.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PlugInPrm.h"
#include "VarUtils.h"

// The row is read in IBTrRead and edited in memory: cached updates hold the change until Save()
// applies it through the update object, which works in IBTrWrite. Cancelling the dialog therefore
// leaves the table as it was.
TDtMdEPMRTpOptValEdt::TDtMdEPMRTpOptValEdt(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdEPMRTpOptValEdt"));
  Qry = new TDtMdQry(this, DtMdObj);
  TIBQuery* q = IBqryEPMRTpOptValEdt = new TIBQuery(this);
  q->SetName(QStringLiteral("IBqryEPMRTpOptValEdt"));
  q->SetSQL(QStringLiteral("SELECT EPMRTPOV_ID, EPMRTP_ID, EPMRTPOV_NAME FROM EPMRTPOPTVAL WHERE EPMRTPOV_ID = :EPMRTPOV_ID"));
  q->AddField(QStringLiteral("EPMRTPOV_ID"), ftInteger);
  q->AddField(QStringLiteral("EPMRTP_ID"), ftInteger)->SetRequired(true);
  q->AddField(QStringLiteral("EPMRTPOV_NAME"), ftString, 80);
  Fld(q, "EPMRTPOV_NAME")->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextNull, DtMdObj);
  IBupdEPMRTpOptValEdt = new TIBUpdateSQL(this);
  UpdateSqlSetStatements(IBupdEPMRTpOptValEdt, QStringLiteral("EPMRTPOPTVAL"), {"EPMRTPOV_ID", "EPMRTP_ID", "EPMRTPOV_NAME"},
                         {QStringLiteral("EPMRTPOV_ID")});
  q->SetUpdateObject(IBupdEPMRTpOptValEdt);
  q->SetCachedUpdates(true);
  // Runs when Open() appends. The key -1 means "not assigned yet" and is replaced in Save(); the
  // template comes from FTpId, so Open() has to set that before it appends.
  q->OnNewRecord = [this](TDataSet* ds) {
    Fld(ds, "EPMRTPOV_ID")->SetValue(-1);
    Fld(ds, "EPMRTP_ID")->SetValue(FTpId);
  };
  q->SetDatabase(DtMdObj->Database());
  q->SetTransaction(DtMdObj->IBTrRead());
  UpdateSqlSetTransaction(IBupdEPMRTpOptValEdt, DtMdObj->IBTrWrite());
}

bool TDtMdEPMRTpOptValEdt::Open(int ovId, int tpId) {
  try {
    FTpId = tpId;
    TIBQuery* q = IBqryEPMRTpOptValEdt;
    q->Close();
    q->ParamByName(QStringLiteral("EPMRTPOV_ID")).SetAsInteger(ovId);
    q->Open();
    // The query must be open before a row can be appended, so it runs for -1 too. For another key
    // an empty result is an error, which the handler below turns into a message and false.
    if (ovId == -1) q->Append();
    else if (q->IsEmpty()) throw Exception(QStringLiteral("Вариант применения с Id: %1 не найден!").arg(ovId));
    return true;
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось открыть вариант применения"), e);
    return false;
  }
}

bool TDtMdEPMRTpOptValEdt::Save() {
  TIBQuery* q = IBqryEPMRTpOptValEdt;
  // Checked before the generator is touched, so a save refused for a missing name uses up no key.
  if (Fld(q, "EPMRTPOV_NAME")->IsNull()) {
    ShowErrorMsg(QStringLiteral("Не указано значение поля '%1'").arg(QStringLiteral("Наименование")));
    return false;
  }
  // An inserted row draws its key here; an edited one keeps its own. Firebird generators stand
  // outside transactions, so a key drawn for a save that then fails is not given back.
  if (q->State() == dsInsert)
    Fld(q, "EPMRTPOV_ID")
        ->SetValue(QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_EPMRTPOV_ID, 1) FROM RDB$DATABASE"), 0));
  return PostAndApplyUpdates(DtMdObj->IBTrWrite(), q);
}

bool TDtMdEPMRTpOptValEdt::Delete(int ovId) {
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  return RunInWriteTrans(tr, this, [this, tr, ovId] {
    // A write transaction that is already active is used as it is.
    if (!tr->InTransaction()) tr->StartTransaction();
    DtMdObj->RunShared(QStringLiteral("DELETE FROM EPMRTPOPTVAL WHERE EPMRTPOV_ID = :ID"), {{"ID", ovId}}, true)->Close();
    return true;
  });
}

TfrmEPMRTpOptValEdt::TfrmEPMRTpOptValEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmEPMRTpOptValEdt"));
  setWindowTitle(QStringLiteral("Вариант применения показателя"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* main = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  edName = new QLineEdit(this);
  edName->setObjectName(QStringLiteral("edName"));
  form->addRow(QStringLiteral("Наименование:"), edName);
  main->addLayout(form);
  auto* row = new QHBoxLayout();
  lblState = new QLabel(this);
  row->addWidget(lblState);
  row->addStretch();
  btnOk = new QPushButton(QStringLiteral("Ок"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  for (QPushButton* b : {btnOk, btnCancel, btnHelp}) row->addWidget(b);
  main->addLayout(row);
  // Enter in the name presses "Ок" (the name is written on the way).
  connect(edName, &QLineEdit::returnPressed, this, [this] {
    btnOk->setFocus();
    btnOk->click();
  });
  // textEdited fires for typing but not for setText(), so filling the edit from the row leaves the
  // label alone. While the typed text is not yet in the row, its state can still be dsBrowse,
  // hence the label set by hand; a new row is in dsInsert and keeps its label.
  connect(edName, &QLineEdit::textEdited, this, [this] {
    if (FDm && FDm->IBqryEPMRTpOptValEdt->State() == dsBrowse) lblState->setText(QStringLiteral("Редактирование"));
  });
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { OkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this,
          [] { ShowHelpTopic(0, QStringLiteral("%s::/RefEPMRTp.htm#EPMRTpOptValEdt>main")); });
  resize(420, 100);
}

void TfrmEPMRTpOptValEdt::SetData(TDtMdEPMRTpOptValEdt* dm, TEPMCPrm* prm) {
  FDm = dm;
  FPrm = prm;
  new TFieldBinder(edName, dm->IBqryEPMRTpOptValEdt, QStringLiteral("EPMRTPOV_NAME"), edName);
}

void TfrmEPMRTpOptValEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (FDm) ShowEPMRTpRowState(lblState, FDm->IBqryEPMRTpOptValEdt);
}

void TfrmEPMRTpOptValEdt::OkClick() {
  if (!FDm) return;
  // Must precede Save(), which looks at the field and not at the edit.
  if (auto* b = TFieldBinder::Of(edName)) b->Store();
  if (!FDm->Save()) return;
  // Read after Save(), since a new row holds -1 here until then.
  FPrm->EPMRTpOptValId = Fld(FDm->IBqryEPMRTpOptValEdt, "EPMRTPOV_ID")->AsInteger();
  SetModalResult(QDialog::Accepted);
}

int ExecEPMRTpOptValEdt(TEPMCPrm* prm, TDtMdObj* dtMdObj) {
  TDtMdEPMRTpOptValEdt dm(nullptr, dtMdObj);
  // 0 here and -1 after a failed open let the caller tell a failure from Cancel, as the function
  // returns 0 for both.
  prm->EPMRTpPrmId = 0;
  if (!dm.Open(prm->EPMRTpOptValId, prm->EPMRTpId)) {
    prm->EPMRTpPrmId = -1;
    return 0;
  }
  std::unique_ptr<TfrmEPMRTpOptValEdt> dlg(TFormBase::CreateObj<TfrmEPMRTpOptValEdt>(nullptr, dtMdObj));
  dlg->SetData(&dm, prm);
  return dlg->exec();
}

bool DeleteEPMRTpOptVal(TEPMCPrm* prm, TDtMdObj* dtMdObj) {
  TDtMdEPMRTpOptValEdt dm(nullptr, dtMdObj);
  return dm.Delete(prm->EPMRTpOptValId);
}
