/*
 * Links one medical specialty to a template, changes such a link or deletes it. The data module
 * holds a single row in a query with cached updates, and the dialog edits just its code field.
 * Setting the code runs a check that fills Prm, from which the change handler takes the key and
 * the name. The row has to be opened before the dialog is shown, as ExecEPMRTpMdSpcEdt does, and a
 * successful Ok returns the specialty's key in the call block.
 */
#include "EPMRTpMdSpcEdt.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppType.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "EPMRTpState.h"
#include "Exceptions.h"
#include "FieldAccess.h"
#include "FieldBinder.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "LookupEh.h"
#include "PlugInPrm.h"
#include "VarUtils.h"

namespace {
// Turns an unset variant into an explicit null, so that a code without a specialty clears the key
// and the name in the row.
QVariant mdSpcEdtOrNull(const QVariant& v) { return VarIsClear(v) ? VarNull() : v; }
}  // namespace

TDtMdEPMRTpMdSpcEdt::TDtMdEPMRTpMdSpcEdt(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdEPMRTpMdSpcEdt"));
  TIBQuery* q = IBqryEPMRTpMdSpcEdt = new TIBQuery(this);
  q->SetName(QStringLiteral("IBqryEPMRTpMdSpcEdt"));
  q->SetSQL(QStringLiteral("SELECT MS.MDSPC_ID, M.MDSPC_CD_V021, M.MDSPC_NAME, MS.EPMRTP_ID FROM MEDSPECEPMRTP MS INNER "
                           "JOIN MEDSPEC M ON (M.MDSPC_ID = MS.MDSPC_ID) WHERE MS.EPMRTP_ID = :EPMRTP_ID AND MS.MDSPC_ID = "
                           ":MDSPC_ID"));
  q->AddField(QStringLiteral("MDSPC_ID"), ftInteger)->SetRequired(true);
  q->AddField(QStringLiteral("MDSPC_CD_V021"), ftInteger);
  q->AddField(QStringLiteral("MDSPC_NAME"), ftString, 64);
  q->AddField(QStringLiteral("EPMRTP_ID"), ftInteger)->SetRequired(true);
  TField* cd = Fld(q, "MDSPC_CD_V021");
  cd->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextNull, DtMdObj);
  // The check comes before OnChange and leaves the specialty it found in Prm, which OnChange then
  // reads. A throw rejects the code, so the key and name of the previous one stay in the row.
  cd->OnValidate = [this](TField* f) {
    QString err;
    if (!gDtMdValidate || !gDtMdValidate->ValidateMdSpcCd(f->Value(), true, Prm, err)) throw Exception(err);
  };
  cd->OnChange = [this](TField* f) {
    Fld(f->DataSet(), "MDSPC_ID")->SetValue(mdSpcEdtOrNull(Prm.MdSpcId));
    Fld(f->DataSet(), "MDSPC_NAME")->SetValue(mdSpcEdtOrNull(Prm.MdSpcName));
  };
  IBupdEPMRTpMdSpcEdt = new TIBUpdateSQL(this);
  // The query joins two tables, but only the link table is written. The code and the name come
  // from MEDSPEC and serve for entry and display.
  UpdateSqlSetStatements(IBupdEPMRTpMdSpcEdt, QStringLiteral("MEDSPECEPMRTP"), {"MDSPC_ID", "EPMRTP_ID"},
                         {QStringLiteral("MDSPC_ID"), QStringLiteral("EPMRTP_ID")});
  q->SetUpdateObject(IBupdEPMRTpMdSpcEdt);
  // Edits stay in memory until Save applies them, so a cancelled dialog leaves the table
  // untouched.
  q->SetCachedUpdates(true);
  q->OnNewRecord = [this](TDataSet* ds) {
    // The key field is required, so a new row starts with -1 until a valid code replaces it.
    Fld(ds, "MDSPC_ID")->SetValue(-1);
    Fld(ds, "EPMRTP_ID")->SetValue(FTpId);
  };
  q->SetDatabase(DtMdObj->Database());
  // Rows are read in the shared read transaction, while the update object writes in the write
  // transaction.
  q->SetTransaction(DtMdObj->IBTrRead());
  UpdateSqlSetTransaction(IBupdEPMRTpMdSpcEdt, DtMdObj->IBTrWrite());
}

// Opens one link for editing, or starts a new one when mdSpcId is -1. Open(7, -1) appends a row
// with MDSPC_ID -1 and EPMRTP_ID 7. Open(7, 12) needs that link to exist; if it does not, the
// exception is caught here, shown to the user and turned into false.
bool TDtMdEPMRTpMdSpcEdt::Open(int tpId, int mdSpcId) {
  try {
    // Set before Append, because OnNewRecord copies it into the new row.
    FTpId = tpId;
    TIBQuery* q = IBqryEPMRTpMdSpcEdt;
    q->Close();
    q->ParamByName(QStringLiteral("EPMRTP_ID")).SetAsInteger(tpId);
    q->ParamByName(QStringLiteral("MDSPC_ID")).SetAsInteger(mdSpcId);
    q->Open();
    if (mdSpcId == -1) q->Append();
    else if (q->IsEmpty()) throw Exception(QStringLiteral("Специальность шаблона с Id: %1 не найдена!").arg(mdSpcId));
    return true;
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось открыть специальность шаблона"), e);
    return false;
  }
}

bool TDtMdEPMRTpMdSpcEdt::Save() {
  TIBQuery* q = IBqryEPMRTpMdSpcEdt;
  // The code is tested rather than the key, since an untouched new row already holds -1 in
  // MDSPC_ID and would pass a null test.
  if (Fld(q, "MDSPC_CD_V021")->IsNull()) {
    ShowErrorMsg(QStringLiteral("Не указано значение поля '%1'").arg(QStringLiteral("Код")));
    return false;
  }
  return PostAndApplyUpdates(DtMdObj->IBTrWrite(), q);
}

// Removes the link without opening the query. Both keys are in the condition, so the specialty
// itself and its links to other templates remain.
bool TDtMdEPMRTpMdSpcEdt::Delete(int tpId, int mdSpcId) {
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  return RunInWriteTrans(tr, this, [this, tr, tpId, mdSpcId] {
    // A write transaction that is already running is used as it is.
    if (!tr->InTransaction()) tr->StartTransaction();
    DtMdObj
        ->RunShared(QStringLiteral("DELETE FROM MEDSPECEPMRTP WHERE MDSPC_ID = :MDSPC_ID AND EPMRTP_ID = :EPMRTP_ID"),
                    {{"MDSPC_ID", mdSpcId}, {"EPMRTP_ID", tpId}}, true)
        ->Close();
    return true;
  });
}

TfrmEPMRTpMdSpcEdt::TfrmEPMRTpMdSpcEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmEPMRTpMdSpcEdt"));
  setWindowTitle(QStringLiteral("Специальность шаблона"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* main = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  auto* cdRow = new QHBoxLayout();
  edCd = new QLineEdit(this);
  edCd->setObjectName(QStringLiteral("edCd"));
  edCd->setProperty("lookupTag", 1);
  edCd->installEventFilter(this);
  btnLookup = new QToolButton(this);
  btnLookup->setText(QStringLiteral("..."));
  btnLookup->setToolTip(QStringLiteral("Вызов справочника (Ctrl+Enter)"));
  lblName = new QLabel(this);
  cdRow->addWidget(edCd, 1);
  cdRow->addWidget(btnLookup);
  cdRow->addWidget(lblName, 3);
  form->addRow(QStringLiteral("Код:"), cdRow);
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
  connect(btnLookup, &QToolButton::clicked, this, [this] { RunClick([this] { LookupClick(); }); });
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { OkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this,
          [] { ShowHelpTopic(0, QStringLiteral("%s::/RefEPMRTp.htm#EPMRTpMdSpcEdt>main")); });
  resize(480, 100);
}

void TfrmEPMRTpMdSpcEdt::SetData(TDtMdEPMRTpMdSpcEdt* dm, TEPMCPrm* prm) {
  FDm = dm;
  FPrm = prm;
  // The binder is made before the connection below. Qt calls slots in the order they were
  // connected, so anything the binder hooks to the same signal runs before ShowRow reads the name.
  new TFieldBinder(edCd, dm->IBqryEPMRTpMdSpcEdt, QStringLiteral("MDSPC_CD_V021"), edCd);
  // The name and the state follow the row.
  connect(edCd, &QLineEdit::editingFinished, this, [this] { ShowRow(); });
}

// Takes the name from the row and not from the editor, so the label belongs to the last code the
// row accepted.
void TfrmEPMRTpMdSpcEdt::ShowRow() {
  if (!FDm) return;
  lblName->setText(Txt(FDm->IBqryEPMRTpMdSpcEdt, "MDSPC_NAME"));
  ShowEPMRTpRowState(lblState, FDm->IBqryEPMRTpMdSpcEdt);
}

void TfrmEPMRTpMdSpcEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  ShowRow();
}

bool TfrmEPMRTpMdSpcEdt::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edCd && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl with either Enter key opens the lookup. Returning true keeps the key from the line edit
    // and the dialog, where Enter has its own meaning.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier)) {
      btnLookup->click();
      return true;
    }
  }
  return TFormBase::eventFilter(watched, event);
}

void TfrmEPMRTpMdSpcEdt::LookupClick() {
  if (!FDm || !gDtMdLookup) return;
  edCd->setFocus();
  TIBQuery* l = gDtMdLookup->GetMdSpcLookupQry(QString(), VarNull());
  if (!l) return;
  // The lookup is given the dataset field, not the editor. ShowRow follows explicitly, because a
  // choice made there need not raise editingFinished.
  ShowLookupEhForField(FDm->IBqryEPMRTpMdSpcEdt, QStringLiteral("MDSPC_CD_V021"), l, false, 0,
                       QStringLiteral("Медицинская специальность"));
  ShowRow();
}

void TfrmEPMRTpMdSpcEdt::OkClick() {
  if (!FDm) return;
  // Enter can press the default button while the focus is still in the editor, so the typed code
  // is stored in the row before Save looks at it.
  if (auto* b = TFieldBinder::Of(edCd)) b->Store();
  if (!FDm->Save()) return;
  // The block is changed only after a successful save, so a failure leaves the caller's key as it
  // was.
  FPrm->EPMRTpMdSpcId = std::int16_t(Fld(FDm->IBqryEPMRTpMdSpcEdt, "MDSPC_ID")->AsInteger());
  SetModalResult(QDialog::Accepted);
}

// EPMRTpPrmId tells two zero results apart: it is -1 when the row could not be opened and 0 when
// the dialog was shown and cancelled. The data module is declared before the dialog and so
// outlives it.
int ExecEPMRTpMdSpcEdt(TEPMCPrm* prm, TDtMdObj* dtMdObj) {
  TDtMdEPMRTpMdSpcEdt dm(nullptr, dtMdObj);
  prm->EPMRTpPrmId = 0;
  if (!dm.Open(prm->EPMRTpId, prm->EPMRTpMdSpcId)) {
    prm->EPMRTpPrmId = -1;
    return 0;
  }
  std::unique_ptr<TfrmEPMRTpMdSpcEdt> dlg(TFormBase::CreateObj<TfrmEPMRTpMdSpcEdt>(nullptr, dtMdObj));
  dlg->SetData(&dm, prm);
  return dlg->exec();
}

bool DeleteEPMRTpMdSpc(TEPMCPrm* prm, TDtMdObj* dtMdObj) {
  TDtMdEPMRTpMdSpcEdt dm(nullptr, dtMdObj);
  return dm.Delete(prm->EPMRTpId, prm->EPMRTpMdSpcId);
}
