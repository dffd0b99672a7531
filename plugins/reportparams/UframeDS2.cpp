/*
 * Edits a range of diagnosis codes, typed or picked through a lookup button beside each edit.
 * FrameEnter shows the stored codes; FrameExit passes both edits through CheckedCode, compares
 * them, and only then stores them. The holder must supply Validate before a ticked frame is left,
 * since without it the check throws.
 */
#include "UframeDS2.h"

#include "DMValidate.h"
#include "DgnsCodeEdit.h"
#include "Exceptions.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TframeDS2::TframeDS2(QWidget* parent) : TframePrmBase(parent, 500, 48) {
  chBxPrmName = new QCheckBox(QStringLiteral("Диагноз:"), pnlPrmName);
  chBxPrmName->setObjectName(QStringLiteral("chBxPrmName"));
  NameLay->addWidget(chBxPrmName);
  lblDSBeg = new QLabel(QStringLiteral("Нач:"), pnlPrmData);
  lblDSEnd = new QLabel(QStringLiteral("Кон:"), pnlPrmData);
  mEdDSUnCdBeg = NewDgnsCodeEdit(pnlPrmData, QStringLiteral("mEdDSUnCdBeg"));
  mEdDSUnCdEnd = NewDgnsCodeEdit(pnlPrmData, QStringLiteral("mEdDSUnCdEnd"));
  spBtnDSCdBeg = new QToolButton(pnlPrmData);
  spBtnDSCdBeg->setObjectName(QStringLiteral("spBtnDSCdBeg"));
  spBtnDSCdBeg->setText(QStringLiteral("..."));
  spBtnDSCdEnd = new QToolButton(pnlPrmData);
  spBtnDSCdEnd->setObjectName(QStringLiteral("spBtnDSCdEnd"));
  spBtnDSCdEnd->setText(QStringLiteral("..."));
  DataLay->addWidget(lblDSBeg);
  DataLay->addWidget(mEdDSUnCdBeg);
  DataLay->addWidget(spBtnDSCdBeg);
  DataLay->addWidget(lblDSEnd);
  DataLay->addWidget(mEdDSUnCdEnd);
  DataLay->addWidget(spBtnDSCdEnd);
  DataLay->addStretch();
  connect(chBxPrmName, &QCheckBox::clicked, this, [this] { chBxPrmNameClick(); });
  connect(spBtnDSCdBeg, &QToolButton::clicked, this, [this] { DgnsLookupInto(mEdDSUnCdBeg); });
  connect(spBtnDSCdEnd, &QToolButton::clicked, this, [this] { DgnsLookupInto(mEdDSUnCdEnd); });
}

// Runs on a user's click and from FrameEnter, because setChecked does not emit clicked. It changes
// only the enabled state, so the codes stay visible while the box is off.
void TframeDS2::chBxPrmNameClick() {
  const bool on = chBxPrmName->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(lblDSBeg), static_cast<QWidget*>(lblDSEnd),
                     static_cast<QWidget*>(mEdDSUnCdBeg), static_cast<QWidget*>(mEdDSUnCdEnd),
                     static_cast<QWidget*>(spBtnDSCdBeg), static_cast<QWidget*>(spBtnDSCdEnd)})
    w->setEnabled(on);
}

void TframeDS2::FrameEnter() {
  chBxPrmName->setChecked(Checked);
  chBxPrmNameClick();
  mEdDSUnCdBeg->setText(DSUnCdBeg);
  mEdDSUnCdEnd->setText(DSUnCdEnd);
}

QString TframeDS2::CheckedCode(const QLineEdit* edit, const QString& emptyMsg) const {
  const QString code = DgnsEditCode(edit).trimmed();
  // The checks run from cheapest to dearest: an empty code is reported with the caller's message
  // before the validator is needed at all.
  if (code.isEmpty()) throw Exception(emptyMsg);
  if (!Validate) throw Exception(QStringLiteral("Не задана проверка кода диагноза"));
  TPrmVar prm;
  QString err;
  // The validator's own text in err becomes the exception message, so the user sees why the code
  // was refused.
  if (!Validate->ValidateDgnsCd(code, true, prm, err)) throw Exception(err);
  return code;
}

void TframeDS2::FrameExit() {
  Checked = chBxPrmName->isChecked();
  // An unticked frame stores just that state; the earlier codes survive and reappear on the next
  // FrameEnter.
  if (!Checked) return;
  const QString beg = CheckedCode(mEdDSUnCdBeg, QStringLiteral("Не указано значение 'Диагноз нач'"));
  const QString end = CheckedCode(mEdDSUnCdEnd, QStringLiteral("Не указано значение 'Диагноз кон'"));
  CheckDgnsRange(beg, end);
  // Both codes are held in locals until every check has passed, so a bad end code cannot leave a
  // half-updated range.
  DSUnCdBeg = beg;
  DSUnCdEnd = end;
}
