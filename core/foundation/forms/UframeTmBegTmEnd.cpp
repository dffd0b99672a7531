/*
 * Edits a range of two times of day, loading the stored pair into the editors on entry and storing
 * it back on exit once its order is checked.
 */
#include "UframeTmBegTmEnd.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimeEdit>

#include "Exceptions.h"
#include "FrameFocus.h"

TframeTmBegTmEnd::TframeTmBegTmEnd(QWidget* parent) : QWidget(parent) {
  resize(426, 40);
  setFocusPolicy(Qt::TabFocus);
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(4, 4, 4, 4);
  lblDtBeg = new QLabel(QStringLiteral("Время нач:"), this);
  dtTmPckDtBeg = new QTimeEdit(this);
  dtTmPckDtBeg->setToolTip(QStringLiteral("Время начала"));
  lblDtEnd = new QLabel(QStringLiteral("Время кон:"), this);
  dtTmPckDtEnd = new QTimeEdit(this);
  dtTmPckDtEnd->setToolTip(QStringLiteral("Время окончания"));
  for (QTimeEdit* e : {dtTmPckDtBeg, dtTmPckDtEnd}) e->setDisplayFormat(QStringLiteral("HH:mm"));
  for (QWidget* w : {static_cast<QWidget*>(lblDtBeg), static_cast<QWidget*>(dtTmPckDtBeg),
                     static_cast<QWidget*>(lblDtEnd), static_cast<QWidget*>(dtTmPckDtEnd)})
    lay->addWidget(w);
  WatchFrameFocus(this, [this] { FrameEnter(); }, [this] { FrameExit(); });
}

TframeTmBegTmEnd::~TframeTmBegTmEnd() = default;

void TframeTmBegTmEnd::FrameEnter() {
  // An editor cannot show a null time, so midnight stands in for it and is what FrameExit stores
  // if nobody changes it.
  dtTmPckDtBeg->setTime(TmBeg.isValid() ? TmBeg : QTime(0, 0));
  dtTmPckDtEnd->setTime(TmEnd.isValid() ? TmEnd : QTime(0, 0));
}

void TframeTmBegTmEnd::FrameExit() {
  // Both times belong to one day, so 22:00 to 06:00 raises while 08:00 to 08:00 passes. Checking
  // before assigning keeps the old pair on failure.
  if (dtTmPckDtBeg->time() > dtTmPckDtEnd->time())
    throw Exception(QStringLiteral("Значение времени окончания должно быть больше или равно времени начала"));
  TmBeg = dtTmPckDtBeg->time();
  TmEnd = dtTmPckDtEnd->time();
}
