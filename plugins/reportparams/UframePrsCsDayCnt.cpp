/*
 * Edits a pair of counts behind one check box. FrameEnter shows the stored range; FrameExit
 * converts both texts through CountValue and stores them together.
 */
#include "UframePrsCsDayCnt.h"

#include "DTools2Text.h"
#include "Exceptions.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// Emptiness is tested first so that the message can name the missing field; other bad texts raise
// the converter's own message. The cast to quint16 relies on the converter having checked the
// range.
quint16 CountValue(const QString& text, const char* emptyMsg) {
  if (text.trimmed().isEmpty()) throw Exception(QString::fromUtf8(emptyMsg));
  QVariant value;
  QString msg;
  if (!StrToIntInRange(text.trimmed(), 18, value, msg)) throw Exception(msg);
  return quint16(value.toInt());
}
}  // namespace

TframePrsCsDayCnt::TframePrsCsDayCnt(QWidget* parent) : TframePrmBase(parent, 500, 48) {
  chBxPrmName = new QCheckBox(QStringLiteral("Колич койко/дней:"), pnlPrmName);
  chBxPrmName->setObjectName(QStringLiteral("chBxPrmName"));
  NameLay->addWidget(chBxPrmName);
  edCntBeg = new QLineEdit(pnlPrmData);
  edCntBeg->setObjectName(QStringLiteral("edCntBeg"));
  edCntEnd = new QLineEdit(pnlPrmData);
  edCntEnd->setObjectName(QStringLiteral("edCntEnd"));
  DataLay->addWidget(new QLabel(QStringLiteral("Нач:"), pnlPrmData));
  DataLay->addWidget(edCntBeg);
  DataLay->addWidget(new QLabel(QStringLiteral("Кон:"), pnlPrmData));
  DataLay->addWidget(edCntEnd);
  DataLay->addStretch();
  connect(chBxPrmName, &QCheckBox::clicked, this, [this] { chBxPrmNameClick(); });
}

void TframePrsCsDayCnt::chBxPrmNameClick() {
  edCntBeg->setEnabled(chBxPrmName->isChecked());
  edCntEnd->setEnabled(chBxPrmName->isChecked());
}

void TframePrsCsDayCnt::FrameEnter() {
  chBxPrmName->setChecked(Checked);
  // setChecked does not emit clicked, so the edits would keep their former enabled state without
  // this call.
  chBxPrmNameClick();
  edCntBeg->setText(QString::number(CntBeg));
  edCntEnd->setText(QString::number(CntEnd));
}

void TframePrsCsDayCnt::FrameExit() {
  Checked = chBxPrmName->isChecked();
  // Unchecked, the counts keep their last stored values and the texts are not checked.
  if (!Checked) return;
  const quint16 beg = CountValue(edCntBeg->text(), "Не указано значение 'Колич койко/дней нач'");
  const quint16 end = CountValue(edCntEnd->text(), "Не указано значение 'Колич койко/дней кон'");
  // 3 to 3 passes, 4 to 3 is refused.
  if (end < beg)
    throw Exception(QStringLiteral("'Колич койко/дней кон' должен быть равен или больше 'Колич койко/дней нач'"));
  // Both are written after the last check, so an error never leaves half a new range.
  CntBeg = beg;
  CntEnd = end;
}
