/*
 * Edits a period with two date pickers behind a check box. FrameEnter loads the controls from the
 * fields, and FrameExit checks the order before storing the period and telling the enclosing
 * dialog its begin date. Both dates start as today, so a fresh frame holds a valid one-day period.
 */
#include "UframeDt2.h"

#include "EdtControls.h"
#include "Exceptions.h"
#include "RepPrmCustom.h"
#include "UframeDt.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

namespace {
QDateEdit* NewPicker(QWidget* parent, const char* name, const QString& hint) {
  auto* e = NewDateEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setMinimumDate(QDate(1899, 12, 30));
  e->setToolTip(hint);
  return e;
}
}  // namespace

TframeDt2::TframeDt2(QWidget* parent)
    : TframePrmBase(parent, 500, 48), DtBeg(QDate::currentDate()), DtEnd(QDate::currentDate()) {
  chBxPrmName = new QCheckBox(QStringLiteral("Дата:"), pnlPrmName);
  chBxPrmName->setObjectName(QStringLiteral("chBxPrmName"));
  NameLay->addWidget(chBxPrmName);
  lblDtBeg = new QLabel(QStringLiteral("Нач:"), pnlPrmData);
  lblDtEnd = new QLabel(QStringLiteral("Кон:"), pnlPrmData);
  dtTmPckDtBeg = NewPicker(pnlPrmData, "dtTmPckDtBeg", QStringLiteral("Дата начала отчетного периода"));
  dtTmPckDtEnd = NewPicker(pnlPrmData, "dtTmPckDtEnd", QStringLiteral("Дата конца отчетного периода"));
  DataLay->addWidget(lblDtBeg);
  DataLay->addWidget(dtTmPckDtBeg);
  DataLay->addWidget(lblDtEnd);
  DataLay->addWidget(dtTmPckDtEnd);
  DataLay->addStretch();
  connect(chBxPrmName, &QCheckBox::clicked, this, [this] { chBxPrmNameClick(); });
}

void TframeDt2::chBxPrmNameClick() {
  const bool on = chBxPrmName->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(lblDtBeg), static_cast<QWidget*>(lblDtEnd),
                     static_cast<QWidget*>(dtTmPckDtBeg), static_cast<QWidget*>(dtTmPckDtEnd)})
    w->setEnabled(on);
}

void TframeDt2::FrameEnter() {
  chBxPrmName->setChecked(Checked);
  // Called by hand because setChecked does not emit clicked.
  chBxPrmNameClick();
  ShowPrmDate(dtTmPckDtBeg, DtBeg);
  ShowPrmDate(dtTmPckDtEnd, DtEnd);
}

void TframeDt2::FrameExit() {
  Checked = chBxPrmName->isChecked();
  if (!Checked) return;
  // Equal dates are accepted as a one-day period. The comparison uses the pickers, not the fields,
  // so a refused period leaves DtBeg and DtEnd untouched.
  if (dtTmPckDtBeg->date() > dtTmPckDtEnd->date())
    throw Exception(QStringLiteral("Значение конечной даты должно быть больше или равно начальной"));
  DtBeg = dtTmPckDtBeg->date();
  DtEnd = dtTmPckDtEnd->date();
  // Dlg() is null when the frame sits in another window; the period is then stored without a
  // report date being set.
  if (TfrmRepPrmCustom* dlg = Dlg()) dlg->SetReportDate(DtBeg);
}
