/*
 * Keeps a period as two stored dates and edits it through two pickers, with entry copying the
 * dates out and exit copying them back after a check.
 */
#include "UframeDtBegDtEnd.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

#include "EdtControls.h"
#include "Exceptions.h"
#include "FrameFocus.h"

namespace {
// The day a stored null date shows as.
const QDate cDayOne(1899, 12, 31);
// A picker cannot hold a null date, so an invalid one is replaced. Leaving the frame without an
// edit then stores 31.12.1899 in place of the null.
QDate Shown(const QDate& d) { return d.isValid() ? d : cDayOne; }
}  // namespace

TframeDtBegDtEnd::TframeDtBegDtEnd(QWidget* parent) : QWidget(parent) {
  resize(361, 32);
  setFocusPolicy(Qt::TabFocus);
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(4, 4, 4, 4);
  lblDtBeg = new QLabel(QStringLiteral("Дата нач:"), this);
  dtTmPckDtBeg = NewDateEdit(this);
  dtTmPckDtBeg->setToolTip(QStringLiteral("Дата начала отчетного периода"));
  lblDtEnd = new QLabel(QStringLiteral("Дата кон:"), this);
  dtTmPckDtEnd = NewDateEdit(this);
  dtTmPckDtEnd->setToolTip(QStringLiteral("Дата конца отчетного периода"));
  // The minimum must stay below cDayOne, or the picker would move that day up to its minimum.
  for (QDateEdit* e : {dtTmPckDtBeg, dtTmPckDtEnd}) e->setMinimumDate(QDate(1752, 9, 14));
  for (QWidget* w : {static_cast<QWidget*>(lblDtBeg), static_cast<QWidget*>(dtTmPckDtBeg),
                     static_cast<QWidget*>(lblDtEnd), static_cast<QWidget*>(dtTmPckDtEnd)})
    lay->addWidget(w);
  WatchFrameFocus(this, [this] { FrameEnter(); }, [this] { FrameExit(); });
}

TframeDtBegDtEnd::~TframeDtBegDtEnd() = default;

void TframeDtBegDtEnd::FrameEnter() {
  dtTmPckDtBeg->setDate(Shown(DtBeg));
  dtTmPckDtEnd->setDate(Shown(DtEnd));
}

void TframeDtBegDtEnd::FrameExit() {
  // The check precedes both assignments, so a failure changes neither date. Equal dates pass as a
  // one-day period.
  if (dtTmPckDtBeg->date() > dtTmPckDtEnd->date())
    throw Exception(QStringLiteral("Значение конечной даты должно быть больше или равно начальной"));
  DtBeg = dtTmPckDtBeg->date();
  DtEnd = dtTmPckDtEnd->date();
}
