/*
 * Collects a period, an enterprise and a diagnosis range for a report. The public fields carry the
 * values both ways: showEvent copies them into the controls, and btnOkClick copies them back once
 * both codes pass CheckedDgnsCd. The enterprise list is loaded through Query at show time and
 * again at each click of the branch box.
 */
#include "RepPrm025.h"

#include "AppProcList.h"
#include "DTools2Win.h"
#include "Exceptions.h"
#include "RepPrmWnd.h"
#include "UframeCmbBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QVBoxLayout>

// Trimming and upper-casing come before the match, so " a00 " returns "A00", while "A00.1" raises
// because of the dot.
QString CheckedDgnsCd(const QString& text) {
  static const QRegularExpression cCode(QStringLiteral("^[A-Z0-9]{0,7}$"));
  const QString code = text.trimmed().toUpper();
  if (!cCode.match(code).hasMatch()) throw Exception(QStringLiteral("Неверный код диагноза: %1").arg(text));
  return code;
}

namespace {
// The length limit equals the upper bound in CheckedDgnsCd; change the two together.
QLineEdit* NewCodeEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setMaxLength(7);
  KbdLayoutEngWhileFocused(e);
  return e;
}
}  // namespace

// DtBeg is declared before DtEnd, so it is already set when DtEnd copies it.
TfrmRepPrm025::TfrmRepPrm025(QWidget* owner) : TFormBase(owner), DtBeg(QDate::currentDate()), DtEnd(DtBeg) {
  setObjectName(QStringLiteral("frmRepPrm025"));
  setWindowTitle(QStringLiteral("Параметры отчета"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  dtTmPckDtBeg = NewDatePicker(this, "dtTmPckDtBeg");
  dtTmPckDtEnd = NewDatePicker(this, "dtTmPckDtEnd");
  cmbBxJob = new TDropDownComboBox(this);
  cmbBxJob->setObjectName(QStringLiteral("cmbBxJob"));
  chBxBranch = new QCheckBox(QStringLiteral("Только по отрасли"), this);
  chBxBranch->setObjectName(QStringLiteral("chBxBranch"));
  edDSBeg = NewCodeEdit(this, "edDSBeg");
  edDSEnd = NewCodeEdit(this, "edDSEnd");
  form->addRow(QStringLiteral("ДатаНач:"), dtTmPckDtBeg);
  form->addRow(QStringLiteral("ДатаКон:"), dtTmPckDtEnd);
  form->addRow(QStringLiteral("Предприятие:"), cmbBxJob);
  form->addRow(QString(), chBxBranch);
  form->addRow(QStringLiteral("ДиагнозНач:"), edDSBeg);
  form->addRow(QStringLiteral("ДиагнозКон:"), edDSEnd);
  lay->addLayout(form);
  lay->addStretch();
  const TWndButtons b =
      MakeWndButtons(this, QStringLiteral("Ok"), QStringLiteral("Отмена"), false, [this] { btnOkClick(); });
  lay->addWidget(b.Panel);
  btnOk = b.btnOk;
  btnCancel = b.btnCancel;
  btnHelp = b.btnHelp;
  connect(chBxBranch, &QCheckBox::clicked, this, [this] { chBxBranchClick(); });
  resize(440, 240);
}

// The combo box is a child widget and still exists here; the base destructor deletes it later.
TfrmRepPrm025::~TfrmRepPrm025() { CmbBxFreeObjects(cmbBxJob); }

void TfrmRepPrm025::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // A window restored by the system keeps what the user has entered.
  if (event->spontaneous()) return;
  const QDate today = QDate::currentDate();
  dtTmPckDtBeg->setDate(DtBeg.isValid() ? DtBeg : today);
  dtTmPckDtEnd->setDate(DtEnd.isValid() ? DtEnd : today);
  edDSBeg->setText(DSBeg);
  edDSEnd->setText(DSEnd);
  chBxBranch->setChecked(IsOnlyBranch);
  // setChecked does not emit clicked, so the list has to be loaded by a direct call.
  chBxBranchClick();
}

// The items go away on hiding, so JobId must be read from the list before that.
void TfrmRepPrm025::hideEvent(QHideEvent* event) {
  TFormBase::hideEvent(event);
  CmbBxFreeObjects(cmbBxJob);
}

// The old items are freed before the refill; the stored JobId, not the current choice, is passed
// for selection.
void TfrmRepPrm025::chBxBranchClick() {
  CmbBxFreeObjects(cmbBxJob);
  if (Query) FillJobCmbBx(cmbBxJob, Query, JobId, chBxBranch->isChecked() ? 1 : -1);
}

void TfrmRepPrm025::btnOkClick() {
  // Both codes are checked before the first field is written: a bad one leaves the former values
  // in place and the dialog unaccepted.
  const QString dsBeg = CheckedDgnsCd(edDSBeg->text());
  const QString dsEnd = CheckedDgnsCd(edDSEnd->text());
  DtBeg = dtTmPckDtBeg->date();
  DtEnd = dtTmPckDtEnd->date();
  JobId = GetCmbBxItemId(cmbBxJob);
  DSBeg = dsBeg;
  DSEnd = dsEnd;
  IsOnlyBranch = chBxBranch->isChecked();
  SetModalResult(QDialog::Accepted);
}
