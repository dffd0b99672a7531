#include "DgnsCodeEdit.h"

#include "DMLookup.h"
#include "DTools2Win.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "VarUtils.h"

#include <QEvent>
#include <QLineEdit>

namespace {
// Three code characters, the dot shown but not kept, four more.
const QString cDgnsMask = QStringLiteral("nnn.nnnn;_");

// The keyboard layout follows the focus (the layout is the program's, not
// the edit's); leaving a filled edit upper-cases it.
class TDgnsEditFilter : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit) return false;
    if (event->type() == QEvent::FocusIn) KbdLayoutEng(edit);
    if (event->type() != QEvent::FocusOut) return false;
    KbdLayoutRus();
    // Set anew only when it changes: setting refills the mask and would close up a blank position.
    const QString upper = edit->text().toUpper();
    if (!DgnsEditCode(edit).isEmpty() && upper != edit->text()) edit->setText(upper);
    return false;
  }
};
}  // namespace

QLineEdit* NewDgnsCodeEdit(QWidget* parent, const QString& name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setInputMask(cDgnsMask);
  edit->installEventFilter(new TDgnsEditFilter(edit));
  return edit;
}

QString DgnsEditCode(const QLineEdit* edit) {
  QString code = edit->displayText().remove(3, 1).replace(QLatin1Char('_'), QLatin1Char(' '));
  while (code.endsWith(QLatin1Char(' '))) code.chop(1);
  return code;
}

void DgnsLookupInto(QLineEdit* edit) {
  if (!gDtMdLookup) return;
  Word keyIdx = 0;
  QString caption;
  TIBQuery* query = gDtMdLookup->GetDgnsLookupQry(QString(), keyIdx, caption);
  if (!query) return;
  const QString code = DgnsEditCode(edit).trimmed();
  QVariant value = code.isEmpty() ? VarNull() : QVariant(code);
  if (ShowLookupEh(query, value, caption, false, keyIdx)) edit->setText(VarToStr(value));
}

void CheckDgnsRange(const QString& first, const QString& last) {
  const QString beg = first.trimmed(), end = last.trimmed();
  if (beg.isEmpty()) throw Exception(QStringLiteral("Не указано значение 'Диагноз нач'"));
  if (end.isEmpty()) throw Exception(QStringLiteral("Не указано значение 'Диагноз кон'"));
  if (end.toUtf8() < beg.toUtf8())
    throw Exception(QStringLiteral("Значение 'Диагноз кон' должно быть равно или больше 'Диагноз нач'"));
}
