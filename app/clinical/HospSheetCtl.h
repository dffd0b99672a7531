#pragma once
// The controls of the sick-leave editors: a code or text box with its tag
// (the lookup and clear commands act by the focused control's tag), the
// lookup "..." and clear buttons beside it, and the name shown after it;
// a label that shows a field of the bound row.
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVariant>
#include <functional>

#include "DataSet.h"

// The box in a row with its buttons and its name label (any may be null).
inline QHBoxLayout* HspCodeRow(QWidget* owner, QLineEdit* box, int tag, QLabel* name,
                               const std::function<void(int)>& onLookup, const std::function<void(int)>& onClear) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  box->setProperty("tag", tag);
  row->addWidget(box, name ? 0 : 1);
  auto button = [owner, box, tag, row](const char* sfx, const QString& text, const QString& hint,
                                       const std::function<void(int)>& run) {
    auto* b = new QToolButton(owner);
    b->setObjectName(box->objectName() + QLatin1String(sfx));
    b->setText(text);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    QObject::connect(b, &QToolButton::clicked, box, [box, tag, run] {
      box->setFocus();
      run(tag);
    });
    row->addWidget(b);
  };
  if (onLookup) button("Btn", QStringLiteral("..."), QStringLiteral("Вызов справочника (Ctrl+Enter)"), onLookup);
  if (onClear) button("Clr", QStringLiteral("X"), QStringLiteral("Очистить поле (Shift+F4)"), onClear);
  if (name) row->addWidget(name, 1);
  return row;
}

// The text of a field of the current row; empty when closed or missing.
inline QString HspFieldText(TDataSet* ds, const char* field) {
  if (!ds || !ds->Active()) return QString();
  TField* f = ds->FindField(QLatin1String(field));
  return f ? f->DisplayText() : QString();
}
