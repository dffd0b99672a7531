/*
 * Asks for a first and last year of birth in two editable combo boxes. Showing copies YearBeg and
 * YearEnd into the boxes, and leaving a box adds its text to that box's own list. OK parses both
 * texts, checks their order and only then lets the base handler finish.
 */
#include "RepPrmYearBith.h"

#include "ConvText.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "VarUtils.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QShowEvent>
#include <limits>

namespace {
QComboBox* YearBox(QWidget* parent, const char* name) {
  auto* b = new QComboBox(parent);
  b->setObjectName(QLatin1String(name));
  b->setEditable(true);
  b->setInsertPolicy(QComboBox::NoInsert);  // the list grows on leaving, sorted
  return b;
}

// A year from its box as the 16-bit value it is kept in; the named check when empty.
std::uint16_t YearFrom(const QComboBox* box, const QString& name) {
  const QString text = box->currentText();
  if (text.isEmpty()) throw Exception(QStringLiteral("Не указано значение '%1'").arg(name));
  // Text that is no integer, or one outside the signed 32-bit range, is refused with the same
  // message.
  const auto n = StrToInt64(text);
  if (!n || *n < std::numeric_limits<std::int32_t>::min() || *n > std::numeric_limits<std::int32_t>::max())
    throw EConvertError(NotIntMsg(text));
  return std::uint16_t(*n);
}

// The box's text joins its own list when the list does not hold it yet.
void CollectText(QComboBox* box) {
  const QString text = box->currentText();
  if (text.isEmpty() || box->findText(text, Qt::MatchExactly) >= 0) return;
  box->addItem(text);
  // The list is sorted as text, so "999" would come after "2000". Sorting moves the rows, so the
  // entry is looked up again to stay selected.
  box->model()->sort(0);
  box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
}
}  // namespace

TfrmRepPrmYearBith::TfrmRepPrmYearBith(QWidget* owner) : TfrmPrmBase(owner) {
  setObjectName(QStringLiteral("frmRepPrmYearBith"));
  setWindowTitle(QStringLiteral("Год рождения"));
  auto* form = new QFormLayout(pnlData);
  cmbBxYearBeg = YearBox(pnlData, "cmbBxYearBeg");
  cmbBxYearEnd = YearBox(pnlData, "cmbBxYearEnd");
  form->addRow(QStringLiteral("Год нач:"), cmbBxYearBeg);
  form->addRow(QStringLiteral("Год кон:"), cmbBxYearEnd);
  // In an editable QComboBox the inner line edit passes its focus to the box, so the filter on the
  // box sees FocusOut when the user leaves the text.
  for (QComboBox* b : {cmbBxYearBeg, cmbBxYearEnd}) b->installEventFilter(this);
  resize(260, 110);
}

void TfrmRepPrmYearBith::showEvent(QShowEvent* event) {
  TfrmPrmBase::showEvent(event);
  if (event->spontaneous()) return;
  // In an editable box this changes only the text; the year joins the list when the box is left.
  cmbBxYearBeg->setCurrentText(QString::number(YearBeg));
  cmbBxYearEnd->setCurrentText(QString::number(YearEnd));
}

bool TfrmRepPrmYearBith::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut)
    if (auto* box = qobject_cast<QComboBox*>(watched)) CollectText(box);
  // The event is passed on, so the box still does its own focus handling.
  return TfrmPrmBase::eventFilter(watched, event);
}

void TfrmRepPrmYearBith::btnOkClick() {
  YearBeg = YearFrom(cmbBxYearBeg, QStringLiteral("Год нач"));
  YearEnd = YearFrom(cmbBxYearEnd, QStringLiteral("Год кон"));
  // Equal years pass, for example 1980 to 1980; 1980 to 1979 is refused.
  if (YearEnd < YearBeg) throw Exception(QStringLiteral("'Год кон' должен быть равен или больше 'Год нач'"));
  TfrmPrmBase::btnOkClick();
}
