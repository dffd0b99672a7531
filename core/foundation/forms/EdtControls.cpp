/*
 * Builds small controls for editing windows and colours the label that tells a record's state.
 * Widgets are parented to the owner passed in, which deletes them; no signals are connected here,
 * so the caller wires up the returned pointers.
 */
#include "EdtControls.h"

#include "DMImage.h"

#include <QBoxLayout>
#include <QColor>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

QHBoxLayout* NewOkCancelRow(QWidget* owner, QPushButton*& ok, QPushButton*& cancel, const QString& okText) {
  ok = new QPushButton(okText, owner);
  ok->setObjectName(QStringLiteral("btnOk"));
  ok->setDefault(true);
  cancel = new QPushButton(QStringLiteral("Отмена"), owner);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  // The row has no parent yet: the caller must add it to a layout, which then owns it.
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

QToolButton* NewInsertMenuButton(QWidget* owner, const char* name, const QList<QAction*>& actions) {
  auto* b = new QToolButton(owner);
  b->setObjectName(QLatin1String(name));
  b->setText(QStringLiteral("Добавить"));
  b->setIcon(ImageIcon(QStringLiteral("DATASETINSERT")));
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The button owns the menu, but addActions does not take over the actions, so they must be kept
  // alive elsewhere.
  auto* menu = new QMenu(b);
  menu->addActions(actions);
  b->setMenu(menu);
  b->setPopupMode(QToolButton::InstantPopup);
  return b;
}

QToolButton* NewClearButton(QWidget* owner, const char* name) {
  auto* b = new QToolButton(owner);
  b->setObjectName(QLatin1String(name));
  b->setIcon(ImageIcon(QStringLiteral("FIELDCLEAR")));
  b->setToolTip(QStringLiteral("Очистить"));
  // Without focus, a click leaves the cursor in the edit and triggers no focus-out there.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

QDateEdit* NewDateEdit(QWidget* owner, const char* name) {
  auto* d = new QDateEdit(owner);
  if (name) d->setObjectName(QLatin1String(name));
  d->setCalendarPopup(true);
  d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  return d;
}

QLabel* AddPersDescrLabel(QWidget* owner, QBoxLayout* row) {
  row->addWidget(new QLabel(QStringLiteral("Пациент:"), owner));
  auto* descr = new QLabel(owner);
  descr->setObjectName(QStringLiteral("lblPersDescr"));
  QFont bold = descr->font();
  bold.setBold(true);
  descr->setFont(bold);
  // Stretch 1 gives the description the width left over by the caption.
  row->addWidget(descr, 1);
  return descr;
}

void ShowEditStateLabel(QLabel* label, TDataSetState state, const QString& browseText) {
  QPalette pal = label->palette();
  if (state == dsInsert) {
    label->setText(QStringLiteral("Новая запись"));
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
  } else if (state == dsEdit) {
    label->setText(QStringLiteral("Изменение"));
    pal.setColor(QPalette::WindowText, QColor(0, 128, 0));
  } else {
    // Every state but insert and edit lands here; black is set explicitly, or the blue or green of
    // an earlier call would remain.
    label->setText(browseText);
    pal.setColor(QPalette::WindowText, Qt::black);
  }
  label->setPalette(pal);
}

void ShowEditStateLabel(QLabel* label, TDataSet* ds, const QString& browseText) {
  // A null dataset counts as inactive and so shows browseText in black.
  ShowEditStateLabel(label, ds ? ds->State() : dsInactive, browseText);
}
