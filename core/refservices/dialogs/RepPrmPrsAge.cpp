/*
 * Asks for an age range in years and for the date on which age is counted. The public value fields
 * are copied into the controls on show and back on OK, where a failed check leaves by exception
 * before the base handler runs. The check box decides whether the separate date can be edited and
 * whether it is taken over.
 */
#include "RepPrmPrsAge.h"

#include "DTools2Text.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "VarUtils.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

namespace {
// An age of 0 to 255 years from its edit; the named check when empty.
std::uint8_t AgeFrom(const QLineEdit* edit, const QString& name) {
  QVariant value;
  QString msg;
  // Two different refusals: text the converter rejects brings the converter's own message, while
  // an empty edit passes it as null and gets the message naming the field.
  if (!StrToIntInRange(edit->text(), 17, value, msg)) throw Exception(msg);
  if (VarIsNull(value)) throw Exception(QStringLiteral("Не указано значение '%1'").arg(name));
  return std::uint8_t(value.toInt());
}
}  // namespace

TfrmRepPrmPrsAge::TfrmRepPrmPrsAge(QWidget* owner) : TfrmPrmBase(owner), DtCalcAge(QDate::currentDate(), QTime()) {
  setObjectName(QStringLiteral("frmRepPrmPrsAge"));
  setWindowTitle(QStringLiteral("Возраст"));
  auto* form = new QFormLayout(pnlData);
  edtPrsAgeBeg = new QLineEdit(pnlData);
  edtPrsAgeEnd = new QLineEdit(pnlData);
  chkBxPrsAgeCalcDtUsl = new QCheckBox(QStringLiteral("По дате оказания услуги"), pnlData);
  lblDtCalcAge = new QLabel(QStringLiteral("Дата:"), pnlData);
  dtPckrDtCalcAge = NewDateEdit(pnlData);
  dtPckrDtCalcAge->setToolTip(QStringLiteral("Дата, на которую рассчитывается возраст пациента"));
  form->addRow(QStringLiteral("Возраст нач (лет):"), edtPrsAgeBeg);
  form->addRow(QStringLiteral("Возраст кон (лет):"), edtPrsAgeEnd);
  form->addRow(chkBxPrsAgeCalcDtUsl);
  form->addRow(lblDtCalcAge, dtPckrDtCalcAge);
  connect(chkBxPrsAgeCalcDtUsl, &QCheckBox::clicked, this, [this] { PrsAgeCalcDtUslClick(); });
  resize(300, 170);
}

void TfrmRepPrmPrsAge::showEvent(QShowEvent* event) {
  TfrmPrmBase::showEvent(event);
  if (event->spontaneous()) return;
  edtPrsAgeBeg->setText(QString::number(PrsAgeBeg));
  edtPrsAgeEnd->setText(QString::number(PrsAgeEnd));
  chkBxPrsAgeCalcDtUsl->setChecked(PrsAgeCalcDtUsl);
  dtPckrDtCalcAge->setDate(DtCalcAge.date());
  // Called directly because setChecked does not emit clicked; otherwise the date would not match
  // the box until the first click.
  PrsAgeCalcDtUslClick();
}

void TfrmRepPrmPrsAge::PrsAgeCalcDtUslClick() {
  const bool ownDate = !chkBxPrsAgeCalcDtUsl->isChecked();
  lblDtCalcAge->setEnabled(ownDate);
  dtPckrDtCalcAge->setEnabled(ownDate);
}

void TfrmRepPrmPrsAge::btnOkClick() {
  PrsAgeBeg = AgeFrom(edtPrsAgeBeg, QStringLiteral("Возраст нач"));
  PrsAgeEnd = AgeFrom(edtPrsAgeEnd, QStringLiteral("Возраст кон"));
  // Equal ages are allowed: 18 to 18 passes, 18 to 17 is refused. Both fields are already
  // overwritten by then, so they count as a result only after the dialog is accepted.
  if (PrsAgeEnd < PrsAgeBeg) throw Exception(QStringLiteral("'Возраст кон' должен быть равен или больше 'Возраст нач'"));
  PrsAgeCalcDtUsl = chkBxPrsAgeCalcDtUsl->isChecked();
  // When age is counted on the service date, DtCalcAge keeps the value the caller gave.
  if (!PrsAgeCalcDtUsl) DtCalcAge = QDateTime(dtPckrDtCalcAge->date(), QTime());
  TfrmPrmBase::btnOkClick();
}
