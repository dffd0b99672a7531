/*
 * Edits an age range with an optional date on which the age is counted. FrameEnter copies the
 * fields into the controls, and FrameExit checks the texts and copies them back. AgeText and
 * AgeValue are virtual and hold the number format alone, so a derived frame can change the format
 * and keep the range checks.
 */
#include "UframePrsAge2.h"

#include "DTools2Text.h"
#include "EdtControls.h"
#include "Exceptions.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

// DtCalcAge starts as today, so the date edit has a real date to show even while IsDtCalcAge is
// off.
TframePrsAge2::TframePrsAge2(QWidget* parent, const QString& name)
    : TframePrmBase(parent, 500, 48), DtCalcAge(QDate::currentDate()) {
  chBxPrmName = new QCheckBox(name, pnlPrmName);
  chBxPrmName->setObjectName(QStringLiteral("chBxPrmName"));
  NameLay->addWidget(chBxPrmName);
  edAgeBeg = new QLineEdit(pnlPrmData);
  edAgeBeg->setObjectName(QStringLiteral("edAgeBeg"));
  edAgeEnd = new QLineEdit(pnlPrmData);
  edAgeEnd->setObjectName(QStringLiteral("edAgeEnd"));
  chBxDtCalcAge = new QCheckBox(QStringLiteral("На дату:"), pnlPrmData);
  chBxDtCalcAge->setObjectName(QStringLiteral("chBxDtCalcAge"));
  dtTmPckDtCalcAge = NewDateEdit(pnlPrmData);
  dtTmPckDtCalcAge->setObjectName(QStringLiteral("dtTmPckDtCalcAge"));
  dtTmPckDtCalcAge->setToolTip(QStringLiteral("Дата, на которую рассчитывается возраст пациента"));
  DataLay->addWidget(new QLabel(QStringLiteral("Нач:"), pnlPrmData));
  DataLay->addWidget(edAgeBeg);
  DataLay->addWidget(new QLabel(QStringLiteral("Кон:"), pnlPrmData));
  DataLay->addWidget(edAgeEnd);
  DataLay->addWidget(chBxDtCalcAge);
  DataLay->addWidget(dtTmPckDtCalcAge);
  connect(chBxPrmName, &QCheckBox::clicked, this, [this] { chBxPrmNameClick(); });
  connect(chBxDtCalcAge, &QCheckBox::clicked, this, [this] { chBxDtCalcAgeClick(); });
}

QString TframePrsAge2::AgeText(double age) const { return QString::number(int(age)); }

// The whole number travels as a double because an override may return a fraction.
double TframePrsAge2::AgeValue(const QString& text) const {
  QVariant value;
  QString msg;
  if (!StrToIntInRange(text, 17, value, msg)) throw Exception(msg);
  return value.toInt();
}

void TframePrsAge2::chBxPrmNameClick() {
  const bool on = chBxPrmName->isChecked();
  edAgeBeg->setEnabled(on);
  edAgeEnd->setEnabled(on);
  chBxDtCalcAge->setEnabled(on);
  dtTmPckDtCalcAge->setEnabled(on);
  // The date edit was just enabled with the rest; this narrows it to the state of its own check
  // box.
  if (on) chBxDtCalcAgeClick();
}

void TframePrsAge2::chBxDtCalcAgeClick() { dtTmPckDtCalcAge->setEnabled(chBxDtCalcAge->isChecked()); }

void TframePrsAge2::FrameEnter() {
  chBxPrmName->setChecked(Checked);
  edAgeBeg->setText(AgeText(AgeBeg));
  edAgeEnd->setText(AgeText(AgeEnd));
  chBxDtCalcAge->setChecked(IsDtCalcAge);
  dtTmPckDtCalcAge->setDate(DtCalcAge);
  // setChecked does not emit clicked, so the enabling has to be run by hand.
  chBxPrmNameClick();
}

void TframePrsAge2::FrameExit() {
  Checked = chBxPrmName->isChecked();
  // An unchecked frame leaves its texts unread, so a half-typed age does not block leaving.
  if (!Checked) return;
  const QString beg = edAgeBeg->text().trimmed(), end = edAgeEnd->text().trimmed();
  if (beg.isEmpty()) throw Exception(QStringLiteral("Не указано значение 'Возраст нач'"));
  const double ageBeg = AgeValue(beg);
  if (end.isEmpty()) throw Exception(QStringLiteral("Не указано значение 'Возраст кон'"));
  const double ageEnd = AgeValue(end);
  // Equal ages pass: 5 to 5 is a valid range, 7 to 5 is refused.
  if (ageEnd < ageBeg) throw Exception(QStringLiteral("'Возраст кон' должен быть равен или больше 'Возраст нач'"));
  // Stored only after both ages have passed, so a raised error keeps the old range.
  AgeBeg = ageBeg;
  AgeEnd = ageEnd;
  IsDtCalcAge = chBxDtCalcAge->isChecked();
  DtCalcAge = dtTmPckDtCalcAge->date();
}
