/*
 * Edits a single row through the query IBqryCntrctCrAddEdt of a lent TDtMdCntrct; the window keeps
 * no copy of the values. The constructor builds the controls and connects them, but they carry no
 * data until SetDtMdCntrct binds them, so that call has to come before the window is shown. The
 * lookups write their choice into the query, and the bound controls show what the query then
 * holds. OK leaves the check and the write to the module and closes the window when both succeed,
 * while every cancel passes through reject.
 */
#include "CntrctCrAddEdt.h"

#include "AppProc.h"
#include "DMCntrct.h"
#include "DMLookup.h"
#include "DTools2DataSet.h"
#include "DTools2Qry.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "FieldAccess.h"
#include "FieldBinder.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "VarUtils.h"

#include <QAction>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QToolButton* CntrctCrAddButton(QWidget* owner, const char* name, const QString& text, const QString& hint) {
  auto* b = new QToolButton(owner);
  b->setObjectName(QLatin1String(name));
  b->setText(text);
  b->setToolTip(hint);
  // Without a focus policy a click leaves the focus in the editor the user was working in.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}
}  // namespace

TfrmCntrctCrAddEdt::TfrmCntrctCrAddEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmCntrctCrAddEdt"));
  setWindowTitle(QStringLiteral("Дополнительная реализация услуг по договору"));
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  edDt = NewDateEdit(this, "edDt");
  form->addRow(QStringLiteral("Дата:"), edDt);
  auto* uslRow = new QHBoxLayout();
  edUslCd = new QLineEdit(this);
  edUslCd->setObjectName(QStringLiteral("edUslCd"));
  btnUslCd = CntrctCrAddButton(this, "btnUslCd", QStringLiteral("..."), QStringLiteral("Выбрать значение (Ctrl+Enter)"));
  uslRow->addWidget(edUslCd);
  uslRow->addWidget(btnUslCd);
  form->addRow(QStringLiteral("Код услуги:"), uslRow);
  lblUslName = new QLabel(this);
  lblUslName->setObjectName(QStringLiteral("lblUslName"));
  form->addRow(QString(), lblUslName);
  edPrice = new QLineEdit(this);
  edPrice->setObjectName(QStringLiteral("edPrice"));
  edQtty = new QLineEdit(this);
  edQtty->setObjectName(QStringLiteral("edQtty"));
  form->addRow(QStringLiteral("Цена:"), edPrice);
  form->addRow(QStringLiteral("Колич:"), edQtty);
  auto* doctRow = new QHBoxLayout();
  edDoct = new QLineEdit(this);
  edDoct->setObjectName(QStringLiteral("edDoct"));
  // The text is a description of the chosen set; the stored value is DOCTSPC_ID, changed by
  // LookupDoct and by the clear button.
  edDoct->setReadOnly(true);
  btnDoct = CntrctCrAddButton(this, "btnDoct", QStringLiteral("..."), QStringLiteral("Выбор набора специалистов (Ctrl+Enter)"));
  btnDoctClear = CntrctCrAddButton(this, "btnDoctClear", QStringLiteral("X"), QStringLiteral("Удалить все"));
  doctRow->addWidget(edDoct, 1);
  doctRow->addWidget(btnDoct);
  doctRow->addWidget(btnDoctClear);
  form->addRow(QStringLiteral("Мед перс:"), doctRow);
  lay->addLayout(form);
  lay->addLayout(NewOkCancelRow(this, btnOk, btnCancel));
  QAction* ok = NewWindowAction(this, QStringLiteral("Ok"), "actOk", QKeySequence(Qt::Key_F2));
  QAction* lookup = NewWindowAction(this, QStringLiteral("Справочник"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return));
  connect(ok, &QAction::triggered, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(lookup, &QAction::triggered, this, [this] {
    RunClick([this] {
      // Ctrl+Enter serves whichever editor has the focus; in the date, price or quantity editor it
      // does nothing.
      if (focusWidget() == edUslCd) LookupUsl();
      else if (focusWidget() == edDoct) LookupDoct();
    });
  });
  // The button triggers the F2 action, so both ways run the same code under RunClick.
  connect(btnOk, &QPushButton::clicked, ok, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmCntrctCrAddEdt::reject);
  connect(btnUslCd, &QToolButton::clicked, this, [this] { RunClick([this] { LookupUsl(); }); });
  connect(btnDoct, &QToolButton::clicked, this, [this] { RunClick([this] { LookupDoct(); }); });
  connect(btnDoctClear, &QToolButton::clicked, this, [this] {
    RunClick([this] {
      TDataSet* q = FDm->IBqryCntrctCrAddEdt;
      DataSetEnsureEdit(q);
      Fld(q, "DOCTSPC_ID")->Clear();
    });
  });
  resize(710, 260);
}

TfrmCntrctCrAddEdt::~TfrmCntrctCrAddEdt() {
  // Binders go while their widgets and the query are still there. findChildren returns a list of
  // its own, so deleting during the loop does not disturb it.
  for (QWidget* w : findChildren<QWidget*>())
    if (TFieldBinder* b = TFieldBinder::Of(w)) delete b;
}

void TfrmCntrctCrAddEdt::SetDtMdCntrct(TDtMdCntrct* dm) {
  FDm = dm;
  TDataSet* q = FDm->IBqryCntrctCrAddEdt;
  // The label stands in the list but is skipped by the cast below: it gets its text from the data
  // source handler instead of a binder.
  for (const auto& [w, f] : std::initializer_list<std::pair<QWidget*, const char*>>{
           {edDt, "CNTRCTCRADD_DT"}, {edUslCd, "USL_CD_JOIN"}, {edPrice, "CNTRCTCRADD_PRICE"}, {edQtty, "CNTRCTCRADD_QTTY"},
           {edDoct, "DOCTSPC_DESCR"}, {lblUslName, "USL_NAME_JOIN"}})
    if (qobject_cast<QLabel*>(w) == nullptr) new TFieldBinder(w, q, QLatin1String(f), w);
  auto* src = new TDataSource(q);
  // An inserted row can leave the dataset empty and yet not in browse state, so the name is shown
  // then too; a closed or empty browsed dataset clears the label.
  src->OnDataChange = [this](TDataSource* s, TField*) {
    TDataSet* d = s->DataSet();
    lblUslName->setText(d->Active() && (d->State() != dsBrowse || !d->IsEmpty()) ? Txt(d, "USL_NAME_JOIN") : QString());
  };
  // The source has no widget as owner. destroyed is emitted before the child widgets are deleted,
  // so the handler cannot reach a label that is gone.
  connect(this, &QObject::destroyed, this, [src] { delete src; });
}

void TfrmCntrctCrAddEdt::LookupUsl() {
  TDataSet* q = FDm->IBqryCntrctCrAddEdt;
  // Services are offered as of the contract's start date, not the date of this row; a contract
  // without a start date falls back to today.
  const QVariant dt = QryGetValue(FDm->IBqrySel,
                                  QStringLiteral("SELECT CNTRCT_DT_BEG FROM CONTRACT WHERE CNTRCT_ID = %1").arg(FDm->CntrctId()), 0);
  TIBQuery* l = gDtMdLookup->GetCntrctUslLookupQry(QString(), FDm->UslTpIdLst(), false, FDm->CntrctId(), VarNull(), VarNull(),
                                                   VarIsClear(dt) ? Today() : dt.toDate());
  if (!l) throw Exception(gDtMdLookup->LastErrMsg());
  ShowLookupEhForField(q, QStringLiteral("USL_CD_JOIN"), l, false, 0,
                       QStringLiteral("Услуга для вида услуги: %1").arg(FDm->UslTpIdLst()));
}

void TfrmCntrctCrAddEdt::LookupDoct() {
  TDataSet* q = FDm->IBqryCntrctCrAddEdt;
  // The contract's department is handed to the staff lookup together with its start date. Unlike
  // the service lookup, a missing query here just leaves the field as it was.
  const QVariant podr = QryGetValue(FDm->IBqrySel,
                                    QStringLiteral("SELECT PODR_ID FROM CONTRACT WHERE CNTRCT_ID = %1").arg(FDm->CntrctId()), 0);
  const QVariant dt = QryGetValue(FDm->IBqrySel,
                                  QStringLiteral("SELECT CNTRCT_DT_BEG FROM CONTRACT WHERE CNTRCT_ID = %1").arg(FDm->CntrctId()), 0);
  Word keyIdx = 0;
  QString caption;
  if (TIBQuery* l = gDtMdLookup->GetMedPersLookupQry(QString(), -1, caption, keyIdx, VarIsClear(dt) ? Today() : dt.toDate(), podr))
    ShowLookupEhForField(q, QStringLiteral("DOCTSPC_ID"), l, false, keyIdx, caption);
}

// Focus moves to the button first so that the editor being typed in hands its text to the query
// before the check reads it. If the check or the write fails, the window stays open with the input
// intact.
void TfrmCntrctCrAddEdt::btnOkClick() {
  btnOk->setFocus();
  if (!FDm->CheckCntrctCrAdd()) return;
  if (FDm->ApplyCntrctCrAddEdt()) accept();
}

void TfrmCntrctCrAddEdt::reject() {
  // The guard covers a window closed before a module was set or with the query not open; otherwise
  // the pending row is dropped before the dialog ends.
  if (FDm && FDm->IBqryCntrctCrAddEdt->Active()) CancelEditOrUpdates(FDm->IBqryCntrctCrAddEdt);
  TFormBase::reject();
}
