#include "RepPrmDSBegDSEnd.h"

#include "DMLookup.h"
#include "DTools2Win.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "VarUtils.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>

namespace {
// Three and four code characters around the dot; the dot is not part of the code.
const QString cDSMask = QStringLiteral("nnn.nnnn;_");

QLineEdit* CodeEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setInputMask(cDSMask);
  return e;
}

QToolButton* LookupButton(QWidget* parent, const char* name) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setText(QStringLiteral("..."));
  return b;
}

QWidget* Row(QWidget* parent, QLineEdit* edit, QToolButton* button) {
  auto* row = new QWidget(parent);
  auto* lay = new QHBoxLayout(row);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(edit, 1);
  lay->addWidget(button);
  return row;
}

// The code of an edit, checked to be there.
QString RequiredCode(const QLineEdit* edit, const QString& name) {
  const QString code = TfrmRepPrmDSBegDSEnd::EditCode(edit).trimmed();
  if (code.isEmpty()) throw Exception(QStringLiteral("Не указано значение '%1'").arg(name));
  return code;
}
}  // namespace

TfrmRepPrmDSBegDSEnd::TfrmRepPrmDSBegDSEnd(QWidget* owner) : TfrmPrmBase(owner) {
  setObjectName(QStringLiteral("frmRepPrmDSBegDSEnd"));
  setWindowTitle(QStringLiteral("Диагноз"));
  auto* form = new QFormLayout(pnlData);
  mskEdtDSBeg = CodeEdit(pnlData, "mskEdtDSBeg");
  mskEdtDSEnd = CodeEdit(pnlData, "mskEdtDSEnd");
  btnDSBeg = LookupButton(pnlData, "btnDSBeg");
  btnDSEnd = LookupButton(pnlData, "btnDSEnd");
  form->addRow(QStringLiteral("Диагноз нач:"), Row(pnlData, mskEdtDSBeg, btnDSBeg));
  form->addRow(QStringLiteral("Диагноз кон:"), Row(pnlData, mskEdtDSEnd, btnDSEnd));
  for (QLineEdit* e : {mskEdtDSBeg, mskEdtDSEnd}) e->installEventFilter(this);
  connect(btnDSBeg, &QToolButton::clicked, this, [this] { DSLookup(mskEdtDSBeg); });
  connect(btnDSEnd, &QToolButton::clicked, this, [this] { DSLookup(mskEdtDSEnd); });
  resize(300, 120);
}

QString TfrmRepPrmDSBegDSEnd::EditCode(const QLineEdit* edit) {
  // The positions as shown, a blank one as a space; the unfilled end of the mask is no part of the code.
  QString code = edit->displayText().remove(3, 1).replace(QLatin1Char('_'), QLatin1Char(' '));
  while (code.endsWith(QLatin1Char(' '))) code.chop(1);
  return code;
}

void TfrmRepPrmDSBegDSEnd::showEvent(QShowEvent* event) {
  TfrmPrmBase::showEvent(event);
  if (event->spontaneous()) return;
  mskEdtDSBeg->setText(DSBeg);
  mskEdtDSEnd->setText(DSEnd);
}

// Entering an edit switches to the English layout, leaving it switches back
// (the layout is the program's, not the edit's); leaving a filled one upper-cases it.
bool TfrmRepPrmDSBegDSEnd::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit && event->type() == QEvent::FocusIn) KbdLayoutEng();
  if (edit && event->type() == QEvent::FocusOut) KbdLayoutRus();
  if (edit && event->type() == QEvent::FocusOut && !EditCode(edit).isEmpty()) {
    // Set anew only when it changes: setting refills the mask and would close up a blank position.
    const QString upper = edit->text().toUpper();
    if (upper != edit->text()) edit->setText(upper);
  }
  return TfrmPrmBase::eventFilter(watched, event);
}

void TfrmRepPrmDSBegDSEnd::DSLookup(QLineEdit* edit) {
  if (!gDtMdLookup) return;
  Word keyIdx = 0;
  QString caption;
  TIBQuery* query = gDtMdLookup->GetDgnsLookupQry(QString(), keyIdx, caption);
  if (!query) return;
  const QString code = EditCode(edit);
  QVariant value = code.isEmpty() ? VarNull() : QVariant(code);
  if (ShowLookupEh(query, value, caption, false, keyIdx)) edit->setText(VarToStr(value));
}

void TfrmRepPrmDSBegDSEnd::btnOkClick() {
  const QString first = RequiredCode(mskEdtDSBeg, QStringLiteral("Диагноз нач"));
  const QString last = RequiredCode(mskEdtDSEnd, QStringLiteral("Диагноз кон"));
  // Byte by byte, as the codes sort in the book.
  if (last.toLatin1() < first.toLatin1())
    throw Exception(QStringLiteral("Значение 'Диагноз кон' должно быть равно или больше 'Диагноз нач'"));
  DSBeg = EditCode(mskEdtDSBeg);
  DSEnd = EditCode(mskEdtDSEnd);
  TfrmPrmBase::btnOkClick();
}
