/*
 * Edits one date and, on leaving the frame, stores it and passes it to the enclosing custom
 * dialog, if there is one.
 */
#include "UframeDt.h"

#include "EdtControls.h"
#include "RepPrmCustom.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

void ShowPrmDate(QDateEdit* edit, const QDate& date) {
  // Both an invalid QDate and 30.12.1899 count as no date and show as 31.12.1899; other dates show
  // unchanged.
  edit->setDate(date.isValid() && date != QDate(1899, 12, 30) ? date : QDate(1899, 12, 31));
}

TframeDt::TframeDt(QWidget* parent) : TframePrmBase(parent, 500, 48), Dt(QDate::currentDate()) {
  NameLay->addWidget(new QLabel(QStringLiteral("Дата:"), pnlPrmName));
  dtTmPckDt = NewDateEdit(pnlPrmData);
  dtTmPckDt->setObjectName(QStringLiteral("dtTmPckDt"));
  dtTmPckDt->setMinimumDate(QDate(1899, 12, 30));
  dtTmPckDt->setToolTip(QStringLiteral("Дата начала отчетного периода"));
  DataLay->addWidget(dtTmPckDt);
  DataLay->addStretch();
}

void TframeDt::FrameEnter() { ShowPrmDate(dtTmPckDt, Dt); }

void TframeDt::FrameExit() {
  Dt = dtTmPckDt->date();
  if (TfrmRepPrmCustom* dlg = Dlg()) dlg->SetReportDate(Dt);
}
