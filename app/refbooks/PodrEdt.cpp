/*
 * Edits one department row through a set of field binders. The opener gives the form its module
 * with SetDtMdRefPodr before showing it; showEvent then loads the editors from the row, and
 * OkClick stores them back and asks the module to post. Every way of closing ends in done, which
 * cancels the edit unless the result is Accepted.
 */
#include "PodrEdt.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "AppProc.h"
#include "AppScale.h"
#include "DMRefPodr.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "FieldBinder.h"
#include "IBQuery.h"

TfrmPodrEdt::TfrmPodrEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPodrEdt"));
  setWindowTitle(QStringLiteral("Подразделение"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  // Adds one captioned row to the form layout; rows appear in the order of these calls.
  const auto edit = [this, form](const QString& caption) {
    auto* e = new QLineEdit(this);
    form->addRow(caption, e);
    return e;
  };
  edPodrCd = edit(QStringLiteral("Код:"));
  edPodrName = edit(QStringLiteral("Наименование:"));
  edPodrOtdCd = edit(QStringLiteral("Код отделения (T013):"));
  edPodrLicCd = edit(QStringLiteral("Код подразделения МО (T007):"));
  edPodrCdPasp = edit(QStringLiteral("Код по паспорту ЛПУ:"));
  edPodrOid = edit(QStringLiteral("OID по справочнику ФРМО:"));
  edPodrAddr = edit(QStringLiteral("Адрес:"));
  edPrsCrdNmb = edit(QStringLiteral("№ карточки:"));
  edPodrCrdPref = edit(QStringLiteral("Префикс № карточки:"));
  edPodrAgeBeg = edit(QStringLiteral("Возраст нач:"));
  edPodrAgeEnd = edit(QStringLiteral("Возраст кон:"));
  edPodrIdF033 = edit(QStringLiteral("ID (F033):"));
  edPodrName->setMinimumWidth(ScaleValue(320));
  chBxPodrBranch = new QCheckBox(QStringLiteral("Филиал ЛПУ"), this);
  form->addRow(QString(), chBxPodrBranch);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout();
  lblDSStatus = new QLabel(this);
  lblDSStatus->setMinimumWidth(ScaleValue(100));
  buttons->addWidget(lblDSStatus);
  buttons->addStretch();
  // OkClick runs inside the base form's RunClick, and the help handler is empty.
  buttons->addWidget(OkCancelHelpButtons(this, [this] { RunClick([this] { OkClick(); }); }, [] {}));
  layout->addLayout(buttons);
  // The buttons are created by OkCancelHelpButtons and reached by object name, so this lookup must
  // follow that call. A changed name would give a null pointer, which the next line would use.
  btnOk = findChild<QPushButton*>(QStringLiteral("btnOk"));
  btnOk->setToolTip(QStringLiteral("Записать"));
  btnOk->setShortcut(QKeySequence(Qt::Key_F2));
  btnCancel = findChild<QPushButton*>(QStringLiteral("btnCancel"));
  btnHelp = findChild<QPushButton*>(QStringLiteral("btnHelp"));
}

// Pairs each editor with its column of the editing query. Binders are appended without clearing
// the list, so call this once per form; a second call would add another binder for each editor.
void TfrmPodrEdt::SetDtMdRefPodr(TDtMdRefPodr* module) {
  FModule = module;
  const std::pair<QWidget*, const char*> fields[] = {
      {edPodrCd, "PODR_CD"},         {edPodrName, "PODR_NAME"},         {edPodrOtdCd, "PODR_OTD_CD"},
      {edPodrLicCd, "PODR_LIC_CD"},  {edPodrCdPasp, "PODR_CD_PASP"},    {edPodrOid, "PODR_OID"},
      {edPodrAddr, "PODR_ADDR"},     {edPrsCrdNmb, "PRSCRD_NMB"},       {edPodrCrdPref, "PODR_CRD_PREF"},
      {edPodrAgeBeg, "PODR_AGE_BEG"}, {edPodrAgeEnd, "PODR_AGE_END"},   {edPodrIdF033, "PODR_ID_F033"},
      {chBxPodrBranch, "PODR_BRANCH"}};
  for (const auto& [editor, field] : fields)
    FBinders.push_back(new TFieldBinder(editor, module->IBQryPodrEdt, QLatin1String(field), this));
}

void TfrmPodrEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (!FModule) return;
  // The binders are read again on every show, so the editors follow the row the query stands on
  // now, not the one at binding time.
  for (TFieldBinder* b : FBinders) b->Refresh();
  const TDataSetState state = FModule->IBQryPodrEdt->State();
  // The label tells a changed row from a new one; in other dataset states it keeps its former
  // text.
  if (state == dsEdit) {
    lblDSStatus->setText(QStringLiteral("Изменение"));
    lblDSStatus->setStyleSheet(QStringLiteral("color: green"));
  } else if (state == dsInsert) {
    lblDSStatus->setText(QStringLiteral("Новая запись"));
    lblDSStatus->setStyleSheet(QStringLiteral("color: navy"));
  }
}

void TfrmPodrEdt::OkClick() {
  // The text being typed reaches its field first.
  for (TFieldBinder* b : FBinders) b->Store();
  // The dialog closes with Accepted only after a successful post, so done leaves the saved row
  // alone. Otherwise the form stays open with the typed text still in the editors.
  if (FModule->PostPodrEdt()) return SetModalResult(QDialog::Accepted);
  // A refusal by a rule has shown its own box; a failed write shows its text.
  if (!FModule->LastError.isEmpty()) ShowErrorMsg(FModule->LastError);
}

// Cancels the pending edit before the base class finishes closing. A form without a module, or
// with an inactive query, has nothing to cancel and just closes.
void TfrmPodrEdt::done(int result) {
  if (result != QDialog::Accepted && FModule && FModule->IBQryPodrEdt->Active())
    CancelEditOrUpdates(FModule->IBQryPodrEdt);
  TFormBase::done(result);
}
