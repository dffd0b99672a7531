/*
 * Creates the controls of a tree panel and places them in a two-column grid. No signal is
 * connected here: the controls are public members, and the behaviour of the buttons and the search
 * edit has to be attached by the code that uses the frame.
 */
#include "UframeTreeView.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The button belongs to its Qt parent, so nobody deletes it by hand. The name is read as Latin-1
// and must stay plain ASCII.
QToolButton* NewButton(QWidget* parent, const char* name, const QString& hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setToolTip(hint);
  return b;
}
}  // namespace

TframeTreeView::TframeTreeView(QWidget* parent) : QWidget(parent) {
  auto* lay = new QGridLayout(this);
  lay->setContentsMargins(2, 2, 2, 2);
  lblHead = new QLabel(this);
  lblHead->setObjectName(QStringLiteral("lblHead"));
  auto* buttons = new QWidget(this);
  auto* bl = new QVBoxLayout(buttons);
  bl->setContentsMargins(0, 0, 0, 0);
  spBtnCheckAll = NewButton(buttons, "spBtnCheckAll", QStringLiteral("Выделить все элементы"));
  spBtnUnCheckAll = NewButton(buttons, "spBtnUnCheckAll", QStringLiteral("Отменить выбор для всех элементов"));
  spBtnFilter = NewButton(buttons, "spBtnFilter", QStringLiteral("Вызов формы для фильтра"));
  spBtnTextSearch = NewButton(buttons, "spBtnTextSearch", QStringLiteral("Включить поиск записи"));
  for (QToolButton* b : {spBtnCheckAll, spBtnUnCheckAll, spBtnFilter, spBtnTextSearch}) bl->addWidget(b);
  // The stretch takes the spare height and keeps the buttons together at the top.
  bl->addStretch();
  TreeView = new QTreeWidget(this);
  TreeView->setObjectName(QStringLiteral("TreeView"));
  TreeView->setHeaderHidden(true);
  edTextSearch = new QLineEdit(this);
  edTextSearch->setObjectName(QStringLiteral("edTextSearch"));
  lay->addWidget(lblHead, 0, 1);
  // Only row 1 has a widget in column 0, so the buttons start level with the tree, not with the
  // header.
  lay->addWidget(buttons, 1, 0);
  lay->addWidget(TreeView, 1, 1);
  lay->addWidget(edTextSearch, 2, 1);
}
