/*
 * Edits one user in a dialog and saves him through FDm. Showing the form copies the user object
 * into the controls; OK copies the controls back into the same object, which FDm then checks and
 * saves, and the form closes only if both succeed. The mode, the data module and the user must be
 * set before the form is shown. The object belongs to the caller's side and is changed as soon as
 * OK is pressed, so after a failed save it already holds the typed values.
 */
#include "UsGrantEdt.h"

#include "AppProcList.h"
#include "DMUsGrant.h"
#include "DTools2Err.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "MnHelp.h"
#include "StrList.h"
#include "UnUsGrant.h"
#include "VarUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QValidator>
#include <QVBoxLayout>

namespace {
// Drops every character a user name or password may not hold, from typed
// and from pasted text alike.
class TAllowedCharsValidator : public QValidator {
public:
  using QValidator::QValidator;
  // Rewrites the text in place and never refuses it, so a paste with some bad characters keeps the
  // good ones. The cursor moves back by the number of characters dropped before it: if a space is
  // not allowed, "A B" with the cursor at 3 becomes "AB" with the cursor at 2.
  State validate(QString& input, int& pos) const override {
    QString kept;
    int keptPos = 0;
    for (int i = 0; i < input.size(); ++i) {
      // Character 8, the backspace, is dropped even if IsAllowedChar accepts it: it is a control
      // code and not part of a name.
      if (!TDtMdUsGrant::IsAllowedChar(input[i]) || input[i].unicode() == 8) continue;
      kept += input[i];
      if (i < pos) ++keptPos;
    }
    input = kept;
    pos = keptPos;
    return Acceptable;
  }
};

QLineEdit* NewEdit(QWidget* parent, const QString& name, int maxLength, bool masked = false) {
  auto* ed = new QLineEdit(parent);
  ed->setObjectName(name);
  ed->setMaxLength(maxLength);
  if (masked) ed->setEchoMode(QLineEdit::Password);
  return ed;
}

QCheckBox* NewCheck(QWidget* parent, const QString& name, const QString& caption) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  return c;
}
}  // namespace

TfrmUsGrantEdt::TfrmUsGrantEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmUsGrantEdt"));
  setWindowTitle(QStringLiteral("Редактирование данных пользователя"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* allowed = new TAllowedCharsValidator(this);
  edUserName = NewEdit(this, QStringLiteral("edUserName"), 31);
  edPassword = NewEdit(this, QStringLiteral("edPassword"), 31, true);
  edPassword->setToolTip(QStringLiteral("Допустимые символы: A..Z,  a..z, 0..9, !@#_"));
  edPasswordConfirm = NewEdit(this, QStringLiteral("edPasswordConfirm"), 31, true);
  // One validator serves all three fields, as it keeps no state; the other fields take any text up
  // to their length.
  for (QLineEdit* ed : {edUserName, edPassword, edPasswordConfirm}) ed->setValidator(allowed);
  edUserDescr = NewEdit(this, QStringLiteral("edUserDescr"), 64);
  cmbBxRoleName = new QComboBox(this);
  cmbBxRoleName->setObjectName(QStringLiteral("cmbBxRoleName"));
  edCrmPassword = NewEdit(this, QStringLiteral("edCrmPassword"), 8, true);
  edUserInn = NewEdit(this, QStringLiteral("edUserInn"), 12);
  dtpDtBeg = NewDateEdit(this);
  dtpDtBeg->setObjectName(QStringLiteral("dtpDtBeg"));
  dtpDtEnd = NewDateEdit(this);
  dtpDtEnd->setObjectName(QStringLiteral("dtpDtEnd"));
  chkBxDtEnd = NewCheck(this, QStringLiteral("chkBxDtEnd"), QString());
  connect(chkBxDtEnd, &QCheckBox::toggled, this, [this] { dtpDtEndCheck(); });
  edLpuRepresFtr = NewEdit(this, QStringLiteral("edLpuRepresFtr"), 240);
  edLpuRepresFtr->setToolTip(QStringLiteral("Представитель ЛПУ (реквизиты подписи договора)"));
  edUsgrSurname = NewEdit(this, QStringLiteral("edUsgrSurname"), 40);
  edUsgrName = NewEdit(this, QStringLiteral("edUsgrName"), 40);
  edUsgrPatronymic = NewEdit(this, QStringLiteral("edUsgrPatronymic"), 40);
  chkBxReestr = NewCheck(this, QStringLiteral("chkBxReestr"), QStringLiteral("Доступ к реестру"));
  chkBxReport = NewCheck(this, QStringLiteral("chkBxReport"), QStringLiteral("Доступ к отчетам"));
  chkBxReference = NewCheck(this, QStringLiteral("chkBxReference"), QStringLiteral("Доступ к справочникам"));
  chkBxAnonim = NewCheck(this, QStringLiteral("chkBxAnonim"), QStringLiteral("Доступ к анонимным пациентам"));
  // The name is kept upper case, as the server knows it.
  connect(edUserName, &QLineEdit::editingFinished, this, [this] { edUserName->setText(edUserName->text().toUpper()); });

  auto* req = new QGroupBox(QStringLiteral("Обязательные данные"), this);
  auto* reqForm = new QFormLayout(req);
  reqForm->addRow(QStringLiteral("Имя пользователя:"), edUserName);
  reqForm->addRow(QStringLiteral("Пароль:"), edPassword);
  reqForm->addRow(QStringLiteral("Подтверждение пароля:"), edPasswordConfirm);
  auto* add = new QGroupBox(QStringLiteral("Дополнительные данные"), this);
  auto* addForm = new QFormLayout(add);
  addForm->addRow(QStringLiteral("Описание:"), edUserDescr);
  addForm->addRow(QStringLiteral("Роль:"), cmbBxRoleName);
  addForm->addRow(QStringLiteral("Пароль кассира (ККМ):"), edCrmPassword);
  addForm->addRow(QStringLiteral("ИНН:"), edUserInn);
  addForm->addRow(QStringLiteral("Дата нач:"), dtpDtBeg);
  auto* endRow = new QHBoxLayout;
  endRow->addWidget(chkBxDtEnd);
  endRow->addWidget(dtpDtEnd, 1);
  addForm->addRow(QStringLiteral("Дата кон:"), endRow);
  addForm->addRow(QStringLiteral("Представитель ЛПУ:"), edLpuRepresFtr);
  addForm->addRow(QStringLiteral("Фамилия:"), edUsgrSurname);
  addForm->addRow(QStringLiteral("Имя:"), edUsgrName);
  addForm->addRow(QStringLiteral("Отчество:"), edUsgrPatronymic);
  for (QCheckBox* c : {chkBxReestr, chkBxReport, chkBxReference, chkBxAnonim}) addForm->addRow(QString(), c);
  auto* buttons = OkCancelHelpButtons(
      this, [this] { btnOkClick(); },
      [] { ShowHelpTopic(0, HelpTopic("%s::/UsGrant.htm#UsGrantEdt>main")); });
  auto* top = new QVBoxLayout(this);
  top->addWidget(req);
  top->addWidget(add);
  top->addWidget(buttons);
}

// The role objects attached to the combo box items have to be freed separately. The combo box is
// still alive at this point, because child widgets are deleted later, in the QWidget destructor.
TfrmUsGrantEdt::~TfrmUsGrantEdt() { CmbBxFreeObjects(cmbBxRoleName); }

// The controls are filled on every show, before the window appears, so typed values that were not
// committed are lost if the form is hidden and shown again.
void TfrmUsGrantEdt::showEvent(QShowEvent* event) {
  FormShow();
  TFormBase::showEvent(event);
}

// With the box unticked the date is disabled and gets a one-space format instead of a date format.
// The control still holds a date, which CommitControls then ignores.
void TfrmUsGrantEdt::dtpDtEndCheck() {
  dtpDtEnd->setEnabled(chkBxDtEnd->isChecked());
  dtpDtEnd->setDisplayFormat(chkBxDtEnd->isChecked() ? QLocale().dateFormat(QLocale::ShortFormat) : QStringLiteral(" "));
}

void TfrmUsGrantEdt::FormShow() {
  if (!FUsGrant || !FDm) return;
  const TUsGrant* u = FUsGrant;
  edUserName->setText(u->UserName());
  // The password is never loaded into the form. Both fields start empty, and if nothing is typed,
  // empty strings go back to the user object.
  edPassword->clear();
  edPasswordConfirm->clear();
  edUserDescr->setText(u->UserDescr());
  edCrmPassword->setText(u->CrmPassword());
  edUserInn->setText(u->UserInn());
  edLpuRepresFtr->setText(u->LpuRepresFtr());
  edUsgrSurname->setText(u->UsgrSurname());
  edUsgrName->setText(u->UsgrName());
  edUsgrPatronymic->setText(u->UsgrPatronymic());
  chkBxReestr->setChecked(u->ReestrEnabled());
  chkBxReport->setChecked(u->ReportEnabled());
  chkBxReference->setChecked(u->ReferenceEnabled());
  chkBxAnonim->setChecked(u->AnonimEnabled());
  dtpDtBeg->setDate(u->DtBeg());
  chkBxDtEnd->setChecked(!VarIsNull(u->DtEnd()));
  // Without an end date the control starts from the begin date, so ticking the box offers a day
  // that is not before the start.
  dtpDtEnd->setDate(VarIsNull(u->DtEnd()) ? u->DtBeg() : u->DtEnd().toDate());
  // Called directly, because toggled is not emitted when setChecked leaves the box as it was.
  dtpDtEndCheck();
  // Frees the objects of an earlier filling before new ones are added, since this method runs on
  // every show. The new objects outlive the local list: the combo box items hold them until the
  // next filling or the destructor.
  CmbBxFreeObjects(cmbBxRoleName);
  TStringList roles;
  FDm->FillRoleList(roles);
  for (int i = 0; i < roles.Count(); ++i) CmbBxAddItem(cmbBxRoleName, roles.Strings(i), roles.Objects(i));
  // Must follow the filling, as it looks for the role among the items. An empty role name is
  // searched for as null.
  SelectCmbBxItem(cmbBxRoleName, u->RoleName().isEmpty() ? VarNull() : QVariant(u->RoleName()));
}

void TfrmUsGrantEdt::CommitControls() {
  TUsGrant* u = FUsGrant;
  // Upper case is applied again, because editingFinished comes only with Enter or loss of focus
  // and may not have fired before OK.
  edUserName->setText(edUserName->text().toUpper());
  u->SetUserName(edUserName->text());
  u->SetPassword(edPassword->text());
  u->SetPasswordConfirm(edPasswordConfirm->text());
  u->SetUserDescr(edUserDescr->text());
  u->SetCrmPassword(edCrmPassword->text().trimmed());
  u->SetUserInn(edUserInn->text());
  u->SetLpuRepresFtr(edLpuRepresFtr->text());
  u->SetUsgrSurname(edUsgrSurname->text());
  u->SetUsgrName(edUsgrName->text());
  u->SetUsgrPatronymic(edUsgrPatronymic->text());
  u->SetDtBeg(dtpDtBeg->date());
  // An unticked box stores null, whatever date the control holds.
  u->SetDtEnd(chkBxDtEnd->isChecked() ? QVariant(dtpDtEnd->date()) : VarNull());
  u->SetReestrEnabled(chkBxReestr->isChecked());
  u->SetReportEnabled(chkBxReport->isChecked());
  u->SetReferenceEnabled(chkBxReference->isChecked());
  u->SetAnonimEnabled(chkBxAnonim->isChecked());
  // The role comes from the object behind the selected item and not from the visible text. A null
  // or invalid value is stored as an empty name, which FormShow reads back as no role.
  const QVariant role = ObjectValue(CmbBxItemObject(cmbBxRoleName, cmbBxRoleName->currentIndex()));
  u->SetRoleName(VarIsNull(role) || !role.isValid() ? QString() : role.toString());
}

bool TfrmUsGrantEdt::btnOkClick() {
  CommitControls();
  // The save runs only if the check succeeds. If either fails the form stays open with the typed
  // values, and ShowEditor goes on waiting.
  if (!FDm->CheckUser(FMode) || !FDm->SaveUser(FMode)) return false;
  accept();
  return true;
}
