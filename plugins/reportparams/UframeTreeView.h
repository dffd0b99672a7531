#pragma once
// TframeTreeView: a header, a column of buttons (check all, uncheck all,
// filter, text search), the tree and a search edit under it that follows
// the tree's left edge and width (they share its grid column).
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;
class QTreeWidget;

class TframeTreeView : public QWidget {
  Q_OBJECT
public:
  explicit TframeTreeView(QWidget* parent = nullptr);

  QLabel* lblHead;
  QToolButton* spBtnCheckAll;
  QToolButton* spBtnUnCheckAll;
  QToolButton* spBtnFilter;
  QToolButton* spBtnTextSearch;
  QTreeWidget* TreeView;
  QLineEdit* edTextSearch;
};
