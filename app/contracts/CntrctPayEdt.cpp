/*
 * Lets the user edit one contract payment: its header, the services it covers and the sums it was
 * paid with, plus saving, printing and correcting the check. The three datasets of the TDtMdCntrct
 * are the shared state, so the module must be set, with its payment editor open, before the window
 * is shown. The two small dialogs work on a plain record; the payment window copies that record
 * into a dataset after the dialog is accepted, then recalculates the totals. Posted rows stay
 * pending until Save checks and applies them. UpdateActions derives what is enabled from the
 * datasets, so it has to run after a change of state.
 */
#include "CntrctPayEdt.h"

#include "DTools2Text.h"
#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "ConvText.h"
#include "DBGridEh.h"
#include "DMCntrct.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "FieldAccess.h"
#include "FieldBinder.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "LookupEh.h"
#include "PrmVar.h"
#include "RepFormat.h"
#include "UnGlbVar.h"
#include "UnUsGrant.h"
#include "VarUtils.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Here readOnly marks fields that show looked-up or calculated values. The shift number, check
// number and result code stay writable, because UpdateActions opens and closes them through their
// enabled state.
QLineEdit* CntrctPayLine(QWidget* owner, const char* name, bool readOnly = false) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(QLatin1String(name));
  e->setReadOnly(readOnly);
  return e;
}

QPushButton* CntrctPayButton(QWidget* owner, const char* name, const QString& text) {
  auto* b = new QPushButton(text, owner);
  b->setObjectName(QLatin1String(name));
  return b;
}

// The result is also put into edSm, where the validator takes digits, points and minus signs and
// btnOkClick reads the text back with StrToFloat. A pattern with group separators would break that
// round trip.
QString CntrctPayMoney(double v) { return RepFormatFloat(QStringLiteral("#.00"), v); }
}  // namespace

TfrmCntrctPayEdt::TfrmCntrctPayEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmCntrctPayEdt"));
  // The sources are created without an owner, so the destructor has to delete them.
  FSrcPay = new TDataSource();
  FSrcItm = new TDataSource();
  FSrcSm = new TDataSource();
  auto* lay = new QVBoxLayout(this);
  lblAnnx = new QLabel(this);
  lblAnnx->setObjectName(QStringLiteral("lblAnnx"));
  lay->addWidget(lblAnnx);
  auto* head = new QHBoxLayout();
  head->addWidget(new QLabel(QStringLiteral("Дата:"), this));
  edDt = NewDateEdit(this, "edDt");
  head->addWidget(edDt);
  head->addWidget(new QLabel(QStringLiteral("Тип чека:"), this));
  cmbBxCheckTp = new QComboBox(this);
  cmbBxCheckTp->setObjectName(QStringLiteral("cmbBxCheckTp"));
  head->addWidget(cmbBxCheckTp);
  head->addWidget(new QLabel(QStringLiteral("Подразделение:"), this));
  edPodrCd = CntrctPayLine(this, "edPodrCd");
  edPodrName = CntrctPayLine(this, "edPodrName", true);
  head->addWidget(edPodrCd);
  head->addWidget(edPodrName, 1);
  lay->addLayout(head);
  pgcPay = new QTabWidget(this);
  pgcPay->setObjectName(QStringLiteral("pgcPay"));
  auto* itmPage = new QWidget(pgcPay);
  auto* itmLay = new QVBoxLayout(itmPage);
  dbgEhItm = new TDBGridEh(itmPage);
  dbgEhItm->setObjectName(QStringLiteral("dbgEhItm"));
  // The grid never edits in place. Rows change through the buttons, which keeps the recalculation
  // and the lock on a printed check in force; the same goes for the payment parts grid.
  dbgEhItm->SetReadOnly(true);
  itmLay->addWidget(dbgEhItm, 1);
  auto* itmBar = new QHBoxLayout();
  btnItmIns = CntrctPayButton(itmPage, "btnItmIns", QStringLiteral("Добавить"));
  btnItmEdt = CntrctPayButton(itmPage, "btnItmEdt", QStringLiteral("Изменить"));
  btnItmDel = CntrctPayButton(itmPage, "btnItmDel", QStringLiteral("Удалить"));
  btnItmCreate = CntrctPayButton(itmPage, "btnItmCreate", QStringLiteral("Сформировать"));
  btnItmCreate->setToolTip(QStringLiteral("Сформировать состав чека из приложения к договору"));
  for (QPushButton* b : {btnItmIns, btnItmEdt, btnItmDel, btnItmCreate}) itmBar->addWidget(b);
  itmBar->addStretch(1);
  itmLay->addLayout(itmBar);
  pgcPay->addTab(itmPage, QStringLiteral("Состав"));
  auto* smPage = new QWidget(pgcPay);
  auto* smLay = new QVBoxLayout(smPage);
  dbgEhSm = new TDBGridEh(smPage);
  dbgEhSm->setObjectName(QStringLiteral("dbgEhSm"));
  dbgEhSm->SetReadOnly(true);
  smLay->addWidget(dbgEhSm, 1);
  auto* smBar = new QHBoxLayout();
  btnSmIns = CntrctPayButton(smPage, "btnSmIns", QStringLiteral("Добавить"));
  btnSmEdt = CntrctPayButton(smPage, "btnSmEdt", QStringLiteral("Изменить"));
  btnSmDel = CntrctPayButton(smPage, "btnSmDel", QStringLiteral("Удалить"));
  for (QPushButton* b : {btnSmIns, btnSmEdt, btnSmDel}) smBar->addWidget(b);
  smBar->addStretch(1);
  smLay->addLayout(smBar);
  pgcPay->addTab(smPage, QStringLiteral("Оплата"));
  lay->addWidget(pgcPay, 1);
  auto* foot = new QFormLayout();
  edSmUsl = CntrctPayLine(this, "edSmUsl", true);
  edSmCash = CntrctPayLine(this, "edSmCash");
  edSmDeliv = CntrctPayLine(this, "edSmDeliv", true);
  edSmPay = CntrctPayLine(this, "edSmPay", true);
  edSession = CntrctPayLine(this, "edSession");
  edCheckNmb = CntrctPayLine(this, "edCheckNmb");
  edRsltCd = CntrctPayLine(this, "edRsltCd");
  cmbBxUser = new QComboBox(this);
  cmbBxUser->setObjectName(QStringLiteral("cmbBxUser"));
  foot->addRow(QStringLiteral("К оплате:"), edSmUsl);
  foot->addRow(QStringLiteral("Принято:"), edSmCash);
  foot->addRow(QStringLiteral("Сдача:"), edSmDeliv);
  foot->addRow(QStringLiteral("Оплачено:"), edSmPay);
  foot->addRow(QStringLiteral("№ смены:"), edSession);
  foot->addRow(QStringLiteral("№ чека:"), edCheckNmb);
  foot->addRow(QStringLiteral("Код ошибки:"), edRsltCd);
  foot->addRow(QStringLiteral("Пользователь:"), cmbBxUser);
  lay->addLayout(foot);
  auto* bar = new QHBoxLayout();
  btnApply = CntrctPayButton(this, "btnApply", QStringLiteral("Применить"));
  btnApply->setToolTip(QStringLiteral("Записать изменения"));
  btnPrintCheck = CntrctPayButton(this, "btnPrintCheck", QStringLiteral("Пробить чек"));
  btnCorrect = CntrctPayButton(this, "btnCorrect", QStringLiteral("Корректировать чек"));
  btnOk = CntrctPayButton(this, "btnOk", QStringLiteral("Закрыть"));
  btnCancel = CntrctPayButton(this, "btnCancel", QStringLiteral("Отмена"));
  bar->addWidget(btnApply);
  bar->addWidget(btnPrintCheck);
  bar->addWidget(btnCorrect);
  bar->addStretch(1);
  bar->addWidget(btnOk);
  bar->addWidget(btnCancel);
  lay->addLayout(bar);
  // Handlers report a refusal by throwing Exception, and RunClick stands between that and Qt's
  // event loop, which exceptions must not cross. A new button should be connected the same way.
  // The method pointer is captured by value, because h is gone by the time of the click.
  const auto run = [this](QPushButton* b, void (TfrmCntrctPayEdt::*h)()) {
    connect(b, &QPushButton::clicked, this, [this, h] { RunClick([this, h] { (this->*h)(); }); });
  };
  run(btnItmIns, &TfrmCntrctPayEdt::ItmIns);
  run(btnItmEdt, &TfrmCntrctPayEdt::ItmEdt);
  run(btnItmDel, &TfrmCntrctPayEdt::ItmDel);
  run(btnItmCreate, &TfrmCntrctPayEdt::ItmCreate);
  run(btnSmIns, &TfrmCntrctPayEdt::SmIns);
  run(btnSmEdt, &TfrmCntrctPayEdt::SmEdt);
  run(btnSmDel, &TfrmCntrctPayEdt::SmDel);
  run(btnApply, &TfrmCntrctPayEdt::actApplyExecute);
  run(btnOk, &TfrmCntrctPayEdt::actOkExecute);
  run(btnPrintCheck, &TfrmCntrctPayEdt::actPrintCheckExecute);
  run(btnCorrect, &TfrmCntrctPayEdt::btnCorrectClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The activated signal comes from a choice by the user, not from code. Filling the box and
  // setting its index in showEvent therefore does not put the payment row into edit and make it
  // look modified.
  connect(cmbBxCheckTp, qOverload<int>(&QComboBox::activated), this, [this] {
    RunClick([this] {
      TDataSet* p = FDm->IBqryCntrctPayEdt;
      DataSetEnsureEdit(p);
      Fld(p, "CHECKTP_ID")->SetValue(cmbBxCheckTp->currentData());
      UpdateActions();
    });
  });
  connect(cmbBxUser, qOverload<int>(&QComboBox::activated), this, [this] {
    RunClick([this] {
      TDataSet* p = FDm->IBqryCntrctPayEdt;
      DataSetEnsureEdit(p);
      Fld(p, "USER_NAME")->SetValue(cmbBxUser->currentText());
    });
  });
  // Ins, F9 and Ctrl+Del act on the rows of the page shown; double click edits.
  const auto key = [this](const QKeySequence& seq, QPushButton* itm, QPushButton* sm) {
    // The shortcut clicks the button instead of calling the handler, so the enabled state set by
    // UpdateActions also guards the keyboard: on a printed check Ins does nothing. The page index
    // picks the button, 0 being the composition.
    auto* sc = new QShortcut(seq, this);
    connect(sc, &QShortcut::activated, this, [this, itm, sm] {
      QPushButton* b = pgcPay->currentIndex() == 0 ? itm : sm;
      if (b && b->isEnabled()) b->click();
    });
  };
  key(QKeySequence(Qt::Key_Insert), btnItmIns, btnSmIns);
  key(QKeySequence(Qt::Key_F9), btnItmEdt, btnSmEdt);
  key(QKeySequence(Qt::CTRL | Qt::Key_Delete), btnItmDel, btnSmDel);
  connect(dbgEhItm, &QAbstractItemView::doubleClicked, this, [this] {
    if (btnItmEdt->isEnabled()) btnItmEdt->click();
  });
  connect(dbgEhSm, &QAbstractItemView::doubleClicked, this, [this] {
    if (btnSmEdt->isEnabled()) btnSmEdt->click();
  });
  connect(pgcPay, &QTabWidget::currentChanged, this, [this](int page) {
    (page == 0 ? static_cast<QWidget*>(dbgEhItm) : static_cast<QWidget*>(dbgEhSm))->setFocus();
  });
  resize(760, 560);
}

TfrmCntrctPayEdt::~TfrmCntrctPayEdt() {
  // Binders and grids refer to the datasets and sources, so they are detached before the sources
  // are deleted. The grids themselves live on until the base class destroys the child widgets,
  // after this body has ended.
  for (QWidget* w : findChildren<QWidget*>())
    if (TFieldBinder* b = TFieldBinder::Of(w)) delete b;
  dbgEhItm->SetDataSource(nullptr);
  dbgEhSm->SetDataSource(nullptr);
  delete FSrcPay;
  delete FSrcItm;
  delete FSrcSm;
}

void TfrmCntrctPayEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Without a module the window opens empty and unbound, and UpdateActions and IsModified return
  // early in the same way.
  if (!FDm) return;
  TDataSet* p = FDm->IBqryCntrctPayEdt;
  const QVariant annx = Val(p, "CNTRCTANNX_ID");
  // A payment with no annex gives -1, which is then passed to both title lookups.
  const int annxId = int(VarToIntDef(annx, -1));
  QString title, annxTitle;
  FDm->GetCntrctTitleByAnnx(annxId, title);
  FDm->GetCntrctAnnxTitle(annxId, annxTitle);
  setWindowTitle(QStringLiteral("Чек (оплата услуг по договору: %1)").arg(title));
  lblAnnx->setText(QStringLiteral("Приложение: %1").arg(annxTitle));
  FSrcPay->SetDataSet(p);
  FSrcItm->SetDataSet(FDm->IBqryCntrctPayItmEdt);
  FSrcSm->SetDataSet(FDm->IBqryCntrctPaySmItmEdt);
  // Each edit is tied to one field of the payment row, and each binder is created with its widget
  // as the last argument. The check type and user boxes are not in this list: they are filled
  // below and write their fields from their activated handlers.
  for (const auto& [w, f] : std::initializer_list<std::pair<QWidget*, const char*>>{
           {edDt, "CNTRCTPY_DT"}, {edPodrCd, "PODR_CD_JOIN"}, {edPodrName, "PODR_NAME_JOIN"},
           {edSmUsl, "C_CNTRCTPY_SM_USL"}, {edSmCash, "CNTRCTPY_SM_CASH"}, {edSmDeliv, "CNTRCTPY_SM_CASH_DELIV"},
           {edSmPay, "C_CNTRCTPY_SM_PAY"}, {edSession, "CRM_SESSION_ID"}, {edCheckNmb, "CNTRCTPY_CHECK_NMB"},
           {edRsltCd, "CNTRCTPY_RSLT_CD"}})
    new TFieldBinder(w, p, QLatin1String(f), w);
  dbgEhItm->BindColumns(FSrcItm, {{"USL_CD_JOIN", "Код услуги"},
                                  {"USL_NAME_SH", "Наименование"},
                                  {"C_NDS_NAME", "НДС"},
                                  {"CNTRCTITM_PRICE", "Цена"},
                                  {"PKND_CF", "Коэфф"},
                                  {"CNTRCTPYI_QTTY", "Колич"},
                                  {"C_CNTRCTPYI_SM", "Сумма"}});
  dbgEhSm->BindColumns(FSrcSm, {{"L_PYMODE_NAME", "Способ оплаты"},
                                {"CNTRCTPYSI_SM", "Сумма"},
                                {"CNTRCTPYSI_NMB", "№ платежного документа"}});
  // The type's id travels as item data, and the activated handler writes that id, not the name, to
  // CHECKTP_ID. If the lookup table is missing, the box stays empty.
  cmbBxCheckTp->clear();
  if (TClientDataSet* tp = gDtMdLookup ? gDtMdLookup->Table(QStringLiteral("clDSCheckTp")) : nullptr)
    for (int r = 0; r < tp->RecordCount(); ++r)
      cmbBxCheckTp->addItem(tp->RowText(r, tp->FieldByName(QStringLiteral("CHECKTP_NAME")), false),
                            tp->RowValue(r, tp->FieldByName(QStringLiteral("CHECKTP_ID"))->Index()));
  for (int i = 0; i < cmbBxCheckTp->count(); ++i)
    if (VarSame(cmbBxCheckTp->itemData(i), Val(p, "CHECKTP_ID"))) cmbBxCheckTp->setCurrentIndex(i);
  cmbBxUser->clear();
  TUsGrantLst users(FDm->DtMdObj());
  if (users.LoadAll())
    for (int i = 0; i < users.Count(); ++i)
      if (auto* u = dynamic_cast<TUsGrant*>(users.GetItem(i))) cmbBxUser->addItem(u->UserName());
  cmbBxUser->setCurrentText(Txt(p, "USER_NAME"));
  // The correction is the server's decision: its own user or the admin role.
  const QVariant admin = QryGetValue(FDm->IBqrySel,
                                     QStringLiteral("SELECT CASE WHEN (CURRENT_USER = 'SYSDBA') OR (CURRENT_ROLE = 'RDB$ADMIN') "
                                                    "THEN 1 ELSE 0 END FROM RDB$DATABASE"),
                                     0);
  // Correction opens on an exact 1. A Null answer falls back to 0 and keeps it closed.
  FCanCorrect = VarToIntDef(admin, 0) == 1;
  // For a user who may correct, the button is a toggle whose checked state means correction mode.
  // For others it stays a plain button, and a click leads to the message in btnCorrectClick. Each
  // showing starts with the mode off.
  btnCorrect->setCheckable(FCanCorrect);
  btnCorrect->setChecked(false);
  // The callbacks are set once the bindings and boxes are ready, so the setup above does not
  // trigger them. The direct call below gives the buttons their first state.
  FSrcPay->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  FSrcItm->OnStateChange = [this](TDataSource*, TField*) { UpdateActions(); };
  UpdateActions();
}

// A dataset counts as changed while a row is being edited or inserted, even if nothing was typed
// yet, and also when posted rows wait to be applied. Closed datasets are skipped before their
// state is looked at.
bool TfrmCntrctPayEdt::IsModified() const {
  if (!FDm) return false;
  for (TDataSet* d : {static_cast<TDataSet*>(FDm->IBqryCntrctPayEdt), static_cast<TDataSet*>(FDm->IBqryCntrctPayItmEdt),
                      static_cast<TDataSet*>(FDm->IBqryCntrctPaySmItmEdt)})
    if (d->Active() && (d->State() != dsBrowse || d->UpdatesPending())) return true;
  return false;
}

void TfrmCntrctPayEdt::UpdateActions() {
  if (!FDm) return;
  TDataSet* p = FDm->IBqryCntrctPayEdt;
  // Result code 0 means the check was printed. A Null code becomes -1 and so counts as not
  // printed, as does an error code such as 5.
  const bool printed = VarToIntDef(Val(p, "CNTRCTPY_RSLT_CD"), -1) == 0;
  const bool modified = IsModified();
  btnApply->setEnabled(modified);
  btnOk->setText(modified ? QStringLiteral("Применить и закрыть") : QStringLiteral("Закрыть"));
  // Printing needs a payment without unsaved changes, so the user has to apply them first. A
  // printed check cannot be printed again from here.
  btnPrintCheck->setEnabled(!modified && !printed);
  const bool itmRows = FDm->IBqryCntrctPayItmEdt->Active() && !FDm->IBqryCntrctPayItmEdt->IsEmpty();
  const bool smRows = FDm->IBqryCntrctPaySmItmEdt->Active() && !FDm->IBqryCntrctPaySmItmEdt->IsEmpty();
  // Adding and forming need an unprinted check, while changing and deleting also need a row to
  // work on. Correction mode does not reopen these buttons by itself. If it changes the result
  // code from 0 to 5, though, the check counts as unprinted and they open at the next update.
  for (QWidget* w : std::initializer_list<QWidget*>{btnItmIns, btnItmCreate, btnSmIns}) w->setEnabled(!printed);
  for (QWidget* w : std::initializer_list<QWidget*>{btnItmEdt, btnItmDel}) w->setEnabled(!printed && itmRows);
  for (QWidget* w : std::initializer_list<QWidget*>{btnSmEdt, btnSmDel}) w->setEnabled(!printed && smRows);
  const bool correcting = FCanCorrect && btnCorrect->isChecked();
  // The header fields are open before printing and again in correction mode. The shift, check
  // number, result code and user are open in correction mode alone.
  for (QWidget* w : std::initializer_list<QWidget*>{edDt, cmbBxCheckTp, edPodrCd}) w->setEnabled(!printed || correcting);
  for (QWidget* w : std::initializer_list<QWidget*>{edSession, edCheckNmb, edRsltCd, cmbBxUser}) w->setEnabled(correcting);
}

void TfrmCntrctPayEdt::ShowSums() {
  // The totals are recalculated first, so that UpdateActions sees the state the datasets are left
  // in.
  FDm->PayRecalc();
  UpdateActions();
}

// The service dialog over rec; on OK the row is added (or the current one
// changed) with the chosen service, price and quantity.
void TfrmCntrctPayEdt::RunItmEdt(TCntrctPayItmRec& rec, bool edit) {
  TfrmCntrctPayItmEdt dlg(this);
  dlg.SetDtMdObj(DtMdObj);
  dlg.SetRec(&rec);
  // On cancel nothing has been written: up to here the dialog has changed just the caller's
  // record, not the dataset.
  if (dlg.exec() != QDialog::Accepted) return;
  TDataSet* i = FDm->IBqryCntrctPayItmEdt;
  if (edit)
    i->Edit();
  else
    i->Append();
  Fld(i, "USL_CD_JOIN")->SetAsString(rec.UslCd);
  Fld(i, "CNTRCTITM_PRICE")->SetValue(rec.Price);
  Fld(i, "CNTRCTPYI_QTTY")->SetValue(rec.Qtty);
  i->Post();
  // Putting the payment row into edit makes IsModified true, so the UpdateActions call inside
  // ShowSums enables saving.
  DataSetEnsureEdit(FDm->IBqryCntrctPayEdt);
  ShowSums();
}

void TfrmCntrctPayEdt::ItmIns() {
  TDataSet* p = FDm->IBqryCntrctPayEdt;
  TCntrctPayItmRec rec;
  rec.AnnxId = int(VarToIntDef(Val(p, "CNTRCTANNX_ID"), -1));
  rec.PayDt = Fld(p, "CNTRCTPY_DT")->AsDate();
  TDataSet* i = FDm->IBqryCntrctPayItmEdt;
  // A row is appended and cancelled at once just to read the PKND_CF a new row comes with. The
  // dialog needs this factor to show the sum before the real row exists, and RunItmEdt appends
  // that row on OK.
  i->Append();
  rec.Cf = TPayCf(Fld(i, "PKND_CF"));
  i->Cancel();
  RunItmEdt(rec, false);
}

void TfrmCntrctPayEdt::ItmEdt() {
  TDataSet* p = FDm->IBqryCntrctPayEdt;
  TDataSet* i = FDm->IBqryCntrctPayItmEdt;
  if (i->IsEmpty()) return;
  // The values are matched to the members of TCntrctPayItmRec by position, so reordering the
  // struct means reordering this list. The annex and the date come from the payment, the other
  // values from the current row.
  TCntrctPayItmRec rec{Txt(i, "USL_CD_JOIN"), Fld(i, "CNTRCTITM_PRICE")->AsFloat(), Fld(i, "CNTRCTPYI_QTTY")->AsFloat(),
                       int(VarToIntDef(Val(p, "CNTRCTANNX_ID"), -1)), Fld(p, "CNTRCTPY_DT")->AsDate(),
                       TPayCf(Fld(i, "PKND_CF"))};
  RunItmEdt(rec, true);
}

void TfrmCntrctPayEdt::ItmDel() {
  TDataSet* i = FDm->IBqryCntrctPayItmEdt;
  if (i->IsEmpty()) return;
  // The row is deleted after a confirmation that names the service. Refusing leaves the dataset
  // and the totals untouched.
  if (!AskOkCancel(QStringLiteral("Удалить запись с Услуга: '%1 %2' ?").arg(Txt(i, "USL_CD_JOIN"), Txt(i, "USL_NAME"))))
    return;
  i->Delete();
  DataSetEnsureEdit(FDm->IBqryCntrctPayEdt);
  ShowSums();
}

void TfrmCntrctPayEdt::ItmCreate() {
  TDataSet* p = FDm->IBqryCntrctPayEdt;
  TDataSet* i = FDm->IBqryCntrctPayItmEdt;
  // Existing rows are replaced, not added to. Answering no leaves the composition as it was, and
  // an empty composition is filled without a question.
  if (!i->IsEmpty()) {
    if (!AskYesNo(QStringLiteral("Перед формированием состав чека будет очищен. Удалить состав чека?"))) return;
    // The first row is deleted until none is left, so the loop does not depend on where the cursor
    // lands after a delete.
    while (!i->IsEmpty()) {
      i->First();
      i->Delete();
    }
  }
  const int annx = int(VarToIntDef(Val(p, "CNTRCTANNX_ID"), -1)), pay = int(VarToIntDef(Val(p, "CNTRCTPY_ID"), -1));
  // Check type 2 takes the rows from what was already paid. Other types take them from the annex,
  // and so does a missing type, which is read as 1.
  if (VarToIntDef(Val(p, "CHECKTP_ID"), 1) == 2) FDm->FillPayItmFromPaid(annx, pay, i);
  else FDm->FillPayItmFromAnnx(annx, pay, i);
  ShowSums();
}

void TfrmCntrctPayEdt::SmIns() {
  TCntrctPaySmRec rec;
  // The amount still unpaid is offered as the sum, so paying the rest in one part needs no typing.
  // The user may lower it and add another part.
  rec.Sm = FDm->GetCntrctPayRest();
  TfrmCntrctPaySmEdt dlg(this);
  dlg.SetRec(&rec);
  if (dlg.exec() != QDialog::Accepted) return;
  TDataSet* s = FDm->IBqryCntrctPaySmItmEdt;
  s->Append();
  Fld(s, "PYMODE_ID")->SetValue(rec.PyModeId);
  Fld(s, "CNTRCTPYSI_SM")->SetValue(rec.Sm);
  // An empty document number is stored as Null, not as an empty string; SmEdt does the same.
  Fld(s, "CNTRCTPYSI_NMB")->SetValue(rec.Nmb.isEmpty() ? VarNull() : QVariant(rec.Nmb));
  s->Post();
  ShowSums();
}

void TfrmCntrctPayEdt::SmEdt() {
  TDataSet* s = FDm->IBqryCntrctPaySmItmEdt;
  if (s->IsEmpty()) return;
  // A part without a payment mode becomes -1, which selects the blank entry of the dialog, and OK
  // then demands a choice.
  TCntrctPaySmRec rec{int(VarToIntDef(Val(s, "PYMODE_ID"), -1)), Fld(s, "CNTRCTPYSI_SM")->AsFloat(), Txt(s, "CNTRCTPYSI_NMB")};
  TfrmCntrctPaySmEdt dlg(this);
  dlg.SetRec(&rec);
  if (dlg.exec() != QDialog::Accepted) return;
  s->Edit();
  Fld(s, "PYMODE_ID")->SetValue(rec.PyModeId);
  Fld(s, "CNTRCTPYSI_SM")->SetValue(rec.Sm);
  Fld(s, "CNTRCTPYSI_NMB")->SetValue(rec.Nmb.isEmpty() ? VarNull() : QVariant(rec.Nmb));
  s->Post();
  ShowSums();
}

void TfrmCntrctPayEdt::SmDel() {
  TDataSet* s = FDm->IBqryCntrctPaySmItmEdt;
  if (s->IsEmpty()) return;
  s->Delete();
  ShowSums();
}

bool TfrmCntrctPayEdt::Save() {
  // Moving the focus to the button makes the edit being typed in lose it and finish its editing,
  // so the last value is not left behind when the payment is checked. A failed check returns
  // before anything is applied.
  btnOk->setFocus();
  if (!FDm->CheckCntrctPay()) return false;
  return FDm->ApplyCntrctPay();
}

void TfrmCntrctPayEdt::actApplyExecute() {
  Save();
  UpdateActions();
}

void TfrmCntrctPayEdt::actOkExecute() {
  // With no changes the window closes without a save. A failed save keeps it open, with the user's
  // changes still in the datasets.
  if (IsModified() && !Save()) return;
  FClosing = true;
  accept();
}

void TfrmCntrctPayEdt::actPrintCheckExecute() {
  // Detached for the run: a second press cannot start a second print.
  btnPrintCheck->setEnabled(false);
  btnPrintCheck->blockSignals(true);
  // Without the global settings object the flag is passed as false.
  FDm->PrintCntrctPayCheck(gGlbVar && gGlbVar->PaymasterFromCrm);
  btnPrintCheck->blockSignals(false);
  // The button's state is worked out afresh here: after result code 0 it stays disabled, after
  // another code it can be pressed again to retry.
  UpdateActions();
}

void TfrmCntrctPayEdt::btnCorrectClick() {
  if (!FCanCorrect) {
    ShowInfoMsg(QStringLiteral("Коррекцию чека может выполнить только пользователь с именем: 'SYSDBA'."));
    return;
  }
  // Qt toggles a checkable button before it emits clicked, so UpdateActions already reads the new
  // mode.
  UpdateActions();
}

void TfrmCntrctPayEdt::done(int result) {
  // QDialog sends accept, reject, Esc and the window's close button through done, which makes this
  // the one place for the question. Refusing returns before the base call, so the window stays
  // open. Otherwise pending changes are dropped, the parts and the composition first and the
  // payment row last.
  if (result != QDialog::Accepted && !FClosing && IsModified()) {
    if (!AskDropChanges(QStringLiteral("Изменения не записаны. Закрыть все равно?"))) return;
    for (TDataSet* d : {static_cast<TDataSet*>(FDm->IBqryCntrctPaySmItmEdt), static_cast<TDataSet*>(FDm->IBqryCntrctPayItmEdt),
                        static_cast<TDataSet*>(FDm->IBqryCntrctPayEdt)})
      CancelEditOrUpdates(d);
  }
  FClosing = true;
  TFormBase::done(result);
}

// ---------------------------------------------------------------- composition row

TfrmCntrctPayItmEdt::TfrmCntrctPayItmEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmCntrctPayItmEdt"));
  setWindowTitle(QStringLiteral("Элемент состава чека"));
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  auto* uslRow = new QHBoxLayout();
  edUslCd = CntrctPayLine(this, "edUslCd");
  btnUslCd = CntrctPayButton(this, "btnUslCd", QStringLiteral("..."));
  btnUslCd->setToolTip(QStringLiteral("Вызов справочника"));
  lblUslName = new QLabel(this);
  lblUslName->setObjectName(QStringLiteral("lblUslName"));
  uslRow->addWidget(edUslCd);
  uslRow->addWidget(btnUslCd);
  uslRow->addWidget(lblUslName, 1);
  form->addRow(QStringLiteral("Услуга:"), uslRow);
  lblNds = new QLabel(this);
  lblPrice = new QLabel(this);
  lblPrice->setObjectName(QStringLiteral("lblPrice"));
  lblCf = new QLabel(this);
  edQtty = CntrctPayLine(this, "edQtty");
  lblSm = new QLabel(this);
  lblSm->setObjectName(QStringLiteral("lblSm"));
  form->addRow(QStringLiteral("НДС:"), lblNds);
  form->addRow(QStringLiteral("Цена:"), lblPrice);
  form->addRow(QStringLiteral("Коэфф:"), lblCf);
  form->addRow(QStringLiteral("Колич:"), edQtty);
  form->addRow(QStringLiteral("Сумма:"), lblSm);
  lay->addLayout(form);
  lay->addLayout(NewOkCancelRow(this, btnOk, btnCancel));
  // The signal comes on Enter and on loss of focus, so the name, VAT, price and sum follow the
  // code once it is typed in full, not at each key.
  connect(edUslCd, &QLineEdit::editingFinished, this, [this] { CheckCode(); });
  connect(edQtty, &QLineEdit::editingFinished, this, [this] {
    // Text that is not a number is reported and gets the focus back, while the record keeps its
    // last good quantity.
    const std::optional<double> q = StrToFloat(edQtty->text().trimmed());
    if (!q) {
      ShowErrorMsg(NotFloatMsg(edQtty->text()));
      edQtty->setFocus();
      return;
    }
    if (FRec) FRec->Qtty = *q;
    ShowSum();
  });
  connect(btnUslCd, &QPushButton::clicked, this, [this] {
    RunClick([this] {
      // The lookup is narrowed to the record's annex and payment date, so the record must be set
      // before this button is used.
      TIBQuery* l = gDtMdLookup->GetCntrctUslLookupQry(QString(), QString(), false, VarNull(), FRec->AnnxId, VarNull(),
                                                       FRec->PayDt);
      if (!l) throw Exception(gDtMdLookup->LastErrMsg());
      QVariant v = edUslCd->text();
      if (ShowLookupEh(l, v, QStringLiteral("Услуга для договора"), false, 0)) {
        // setText does not emit editingFinished, so the chosen code has to be checked by a direct
        // call to bring in its name and price.
        edUslCd->setText(VarToStr(v));
        CheckCode();
      }
    });
  });
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCntrctPayItmEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (!FRec) return;
  edUslCd->setText(FRec->UslCd);
  edQtty->setText(RepFormatFloat(QStringLiteral("#.00"), FRec->Qtty));
  lblCf->setText(RepFormatFloat(QStringLiteral("#.00"), FRec->Cf.Value()));
  // An existing code is validated again on opening, which replaces the price passed in with the
  // one found for the annex now. A new row has no code yet, so it starts with blank labels and a
  // price of 0.
  if (!FRec->UslCd.isEmpty()) CheckCode();
  else {
    lblUslName->clear();
    lblNds->clear();
    FRec->Price = 0;
    lblPrice->setText(CntrctPayMoney(0));
    ShowSum();
  }
}

bool TfrmCntrctPayItmEdt::CheckCode() {
  if (!FRec) return false;
  TPrmVar prm;
  QString err;
  const QString cd = edUslCd->text().trimmed();
  // An empty code is passed as Null; btnOkClick refuses it separately. When validation fails, the
  // record keeps its former code and price, and the false result stops btnOkClick from closing.
  if (!gDtMdValidate->ValidateUslCd(cd.isEmpty() ? VarNull() : QVariant(cd), false, FRec->PayDt,
                                    gGlbVar ? gGlbVar->LpuId : -1, VarNull(), FRec->AnnxId, VarNull(), QString(),
                                    QString(), VarNull(), QString(), prm, err)) {
    ShowErrorMsg(err);
    edUslCd->setFocus();
    return false;
  }
  // The full code is validated, but at most its first 32 characters are kept.
  FRec->UslCd = cd.left(32);
  lblUslName->setText(VarToStr(prm.UslNameJoin));
  QVariant nds = VarNull();
  if (gDtMdLookup && !VarIsClear(prm.NdsId)) gDtMdLookup->GetNdsName(prm.NdsId, nds);
  lblNds->setText(VarToStr(nds));
  // A service for which no price comes back is taken at 0. The price cannot be typed in this
  // dialog, so this is where it enters the record.
  FRec->Price = VarToFloatDef(prm.CntrctItmPrice, 0);
  lblPrice->setText(CntrctPayMoney(FRec->Price));
  ShowSum();
  return true;
}

void TfrmCntrctPayItmEdt::ShowSum() {
  // This sum is for display and is not kept in the record: RunItmEdt takes over the code, price
  // and quantity.
  if (FRec) lblSm->setText(CntrctPayMoney(ItemCharge(FRec->Price, FRec->Qtty, FRec->Cf)));
}

void TfrmCntrctPayItmEdt::btnOkClick() {
  // The editingFinished handlers report a bad value but cannot stop the click that follows, so
  // code and quantity are both checked again before the dialog is accepted.
  if (!CheckCode()) return;
  if (edUslCd->text().trimmed().isEmpty()) throw Exception(QStringLiteral("Не указано значение поля 'Код услуги'"));
  const std::optional<double> q = StrToFloat(edQtty->text().trimmed());
  if (!q) throw Exception(NotFloatMsg(edQtty->text()));
  FRec->Qtty = *q;
  accept();
}

// ---------------------------------------------------------------- payment part

TfrmCntrctPaySmEdt::TfrmCntrctPaySmEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmCntrctPaySmEdt"));
  setWindowTitle(QStringLiteral("Элемент оплаты чека"));
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  cmbBxPyMode = new QComboBox(this);
  cmbBxPyMode->setObjectName(QStringLiteral("cmbBxPyMode"));
  edSm = CntrctPayLine(this, "edSm");
  // The validator limits which characters can be typed, not their order: a comma is blocked, but
  // "1.2.3" and "-5" get through. btnOkClick has to parse the text and test its range.
  edSm->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), edSm));
  edNmb = CntrctPayLine(this, "edNmb");
  form->addRow(QStringLiteral("Способ оплаты:"), cmbBxPyMode);
  form->addRow(QStringLiteral("Сумма:"), edSm);
  form->addRow(QStringLiteral("№ платежного документа:"), edNmb);
  lay->addLayout(form);
  lay->addLayout(NewOkCancelRow(this, btnOk, btnCancel));
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCntrctPaySmEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  cmbBxPyMode->clear();
  // The blank first entry carries -1, the same value as an unset PyModeId, so a new part opens
  // with no mode chosen.
  cmbBxPyMode->addItem(QString(), -1);
  if (TClientDataSet* m = gDtMdLookup ? gDtMdLookup->Table(QStringLiteral("clDSPayMode")) : nullptr)
    for (int r = 0; r < m->RecordCount(); ++r)
      cmbBxPyMode->addItem(m->RowText(r, m->FieldByName(QStringLiteral("PYMODE_NAME")), false),
                           m->RowValue(r, m->FieldByName(QStringLiteral("PYMODE_ID"))->Index()));
  cmbBxPyMode->setCurrentIndex(0);
  if (FRec) {
    // The fallback here is -2, not -1, so an entry without a usable id cannot be taken for the
    // unset mode.
    for (int i = 0; i < cmbBxPyMode->count(); ++i)
      if (VarToIntDef(cmbBxPyMode->itemData(i), -2) == FRec->PyModeId) cmbBxPyMode->setCurrentIndex(i);
    edSm->setText(CntrctPayMoney(FRec->Sm));
    edNmb->setText(FRec->Nmb);
  }
}

void TfrmCntrctPaySmEdt::hideEvent(QHideEvent* event) {
  // Hiding empties the list, so the chosen mode must be read before the dialog closes. btnOkClick
  // copies it into the record ahead of accept.
  cmbBxPyMode->clear();
  TFormBase::hideEvent(event);
}

void TfrmCntrctPaySmEdt::btnOkClick() {
  const int mode = int(VarToIntDef(cmbBxPyMode->currentData(), -1));
  if (mode == -1) throw Exception(QStringLiteral("Не указано значение поля 'Способ оплаты'"));
  if (edSm->text().trimmed().isEmpty()) throw Exception(QStringLiteral("Не указано значение поля 'Сумма'"));
  const std::optional<double> sm = StrToFloat(edSm->text().trimmed());
  if (!sm) throw Exception(NotFloatMsg(edSm->text()));
  // The smallest sum accepted is 0.01; 0, 0.004 and -5 are refused.
  if (*sm < 0.01) throw Exception(QStringLiteral("Сумма не может быть меньше или равна .00"));
  // The record is written after all checks have passed, so a refused OK leaves it as the caller
  // filled it. The document number is cut to 12 characters.
  FRec->PyModeId = mode;
  FRec->Sm = *sm;
  FRec->Nmb = edNmb->text().left(12);
  accept();
}
