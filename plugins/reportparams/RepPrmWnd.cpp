/*
 * Builds the pieces that plain parameter windows assemble by hand: a button row, number parsing
 * that reports failure by throwing, and small rows that take over existing edits. MakeWndButtons
 * wires OK and Help to the form, so a parsing error thrown by IntFromText inside the OK action
 * travels through the form's RunClick. The row helpers reparent the widgets they are given, and
 * Qt's parent ownership then governs their lifetime.
 */
#include "RepPrmWnd.h"

#include "ConvText.h"
#include "DTools2Text.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "FormBase.h"
#include "HelpViewer.h"
#include "PrmBase.h"
#include "UframeYearMonth.h"
#include "VarUtils.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPushButton>

TWndButtons MakeWndButtons(TFormBase* form, const QString& okText, const QString& cancelText, bool closeBox,
                           const std::function<void()>& onOk) {
  const TPrmButtonRow row = MakePrmButtonRow(form);
  TWndButtons b{row.Panel, nullptr, row.Ok, row.Cancel, row.Help};
  b.btnOk->setText(okText);
  b.btnCancel->setText(cancelText);
  if (closeBox) {
    b.chBxCloseAfterExecute = new QCheckBox(QStringLiteral("Закрыть после выполнения"), row.Panel);
    b.chBxCloseAfterExecute->setObjectName(QStringLiteral("chBxCloseAfterExecute"));
    // The cast relies on the panel's layout being a box layout; index 0 puts the check box ahead
    // of the buttons.
    static_cast<QBoxLayout*>(row.Panel->layout())->insertWidget(0, b.chBxCloseAfterExecute);
  }
  // onOk is captured by value, so the caller's function object need not outlive this call.
  QObject::connect(b.btnOk, &QPushButton::clicked, form, [form, onOk] { form->RunClick(onOk); });
  QObject::connect(b.btnHelp, &QPushButton::clicked, form, [form] { AppHelpContext(form->HelpContext()); });
  return b;
}

int IntFromText(const QString& text, int varType) {
  QVariant value;
  QString msg;
  const QString t = text.trimmed();
  // Success alone is not enough: a call can succeed and still leave value null, and that case
  // falls through to the conversion error. A failure with a non-null value is reported with the
  // range text from msg.
  if (StrToIntInRange(t, varType, value, msg) && !VarIsNull(value)) return value.toInt();
  if (VarIsNull(value)) throw EConvertError(NotIntMsg(t));
  throw Exception(msg);
}

quint8 AgeFromText(const QString& text) { return quint8(IntFromText(text, 17)); }

QWidget* YearsRow(QWidget* parent, QLineEdit* edit) {
  auto* row = new QWidget(parent);
  auto* lay = new QHBoxLayout(row);
  lay->setContentsMargins(0, 0, 0, 0);
  edit->setParent(row);
  edit->setFixedWidth(50);
  lay->addWidget(edit);
  lay->addWidget(new QLabel(QStringLiteral("(лет)"), row));
  lay->addStretch();
  return row;
}

QWidget* YrMnRow(QWidget* parent, const TYrMnEdit& e) {
  auto* row = new QWidget(parent);
  auto* lay = new QHBoxLayout(row);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  for (QWidget* w : std::initializer_list<QWidget*>{e.Edit, e.Up, e.Down}) {
    w->setParent(row);
    lay->addWidget(w);
  }
  lay->addStretch();
  return row;
}

QDateEdit* NewDatePicker(QWidget* parent, const char* name) {
  auto* d = NewDateEdit(parent);
  d->setObjectName(QLatin1String(name));
  d->setFixedWidth(110);
  return d;
}
