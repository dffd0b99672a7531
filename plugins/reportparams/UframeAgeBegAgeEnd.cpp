/*
 * Offers an optional age range whose edits work only while the check box is ticked. Values move
 * from the fields to the controls in FrameEnter and back in FrameExit, both run by the focus
 * watcher and callable directly by the holder. FrameExit reports bad input by throwing, so a
 * direct caller must expect an exception.
 */
#include "UframeAgeBegAgeEnd.h"

#include "DTools2Text.h"
#include "Exceptions.h"
#include "FrameFocus.h"
#include "VarUtils.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr int cVarByte = 17;

// The edit's age; the range message or the "not given" one on failure.
quint8 AgeOfEdit(const QLineEdit* edit, const QString& name) {
  QVariant value;
  QString msg;
  if (!StrToIntInRange(edit->text().trimmed(), cVarByte, value, msg)) throw Exception(msg);
  // Blank text passes the range check with a cleared value, so it needs its own message naming the
  // field.
  if (VarIsClear(value)) throw Exception(QStringLiteral("Не указано значение '%1'").arg(name));
  return quint8(VarToIntDef(value, 0));
}
}  // namespace

TframeAgeBegAgeEnd::TframeAgeBegAgeEnd(QWidget* parent) : QWidget(parent) {
  setObjectName("frameAgeBegAgeEnd");
  resize(335, 32);
  setFixedHeight(32);
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(4, 4, 4, 4);
  chBxPrmPrsAge = new QCheckBox(QStringLiteral("Возраст (лет):"), this);
  lblPrsAgeBeg = new QLabel(QStringLiteral("Нач:"), this);
  edPrsAgeBeg = new QLineEdit(this);
  lblPrsAgeEnd = new QLabel(QStringLiteral("Кон:"), this);
  edPrsAgeEnd = new QLineEdit(this);
  for (QLineEdit* e : {edPrsAgeBeg, edPrsAgeEnd}) e->setFixedWidth(50);
  for (QWidget* w : std::initializer_list<QWidget*>{chBxPrmPrsAge, lblPrsAgeBeg, edPrsAgeBeg, lblPrsAgeEnd,
                                                    edPrsAgeEnd})
    lay->addWidget(w);
  lay->addStretch();
  connect(chBxPrmPrsAge, &QCheckBox::clicked, this, [this] { chBxPrmPrsAgeClick(); });
  WatchFrameFocus(this, [this] { FrameEnter(); }, [this] { FrameExit(); });
  // The box starts unticked, so this first call disables the edits and their labels.
  chBxPrmPrsAgeClick();
}

void TframeAgeBegAgeEnd::chBxPrmPrsAgeClick() {
  const bool on = chBxPrmPrsAge->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{lblPrsAgeBeg, edPrsAgeBeg, lblPrsAgeEnd, edPrsAgeEnd})
    w->setEnabled(on);
}

void TframeAgeBegAgeEnd::FrameEnter() {
  chBxPrmPrsAge->setChecked(IsChecked);
  // setChecked does not emit clicked, so the enabled state has to be refreshed explicitly.
  chBxPrmPrsAgeClick();
  edPrsAgeBeg->setText(QString::number(AgeBeg));
  edPrsAgeEnd->setText(QString::number(AgeEnd));
}

void TframeAgeBegAgeEnd::FrameExit() {
  IsChecked = chBxPrmPrsAge->isChecked();
  // With the box off the edits are not parsed, so leftover text in them cannot raise an error.
  if (!IsChecked) return;
  AgeBeg = AgeOfEdit(edPrsAgeBeg, QStringLiteral("Возраст нач"));
  AgeEnd = AgeOfEdit(edPrsAgeEnd, QStringLiteral("Возраст кон"));
  // Equal ages pass: 30 to 30 selects one year of age, while 40 to 30 throws.
  if (AgeEnd < AgeBeg) throw Exception(QStringLiteral("'Возраст кон' должен быть равен или больше 'Возраст нач'"));
}
