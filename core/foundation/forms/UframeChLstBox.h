#pragma once
// A check-list frame: the list with a header, buttons to check or uncheck
// every item, an optional filter button, and a text search with "Найти
// далее".
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class TCheckListBox;
class TSpeedButtonExt;

class TframeChLstBox : public QWidget {
  Q_OBJECT
public:
  explicit TframeChLstBox(QWidget* parent = nullptr);

  int CheckedCount() const;
  void spBtnCheckAllClick();
  void spBtnUnCheckAllClick();
  // The filter button's click handler, given by a window; empty = none.
  std::function<void()> OnFilterClick;

  TCheckListBox* chLstBox;
  QWidget* pnlHead;
  QLabel* lblHead;
  QWidget* pnlButtons;
  TSpeedButtonExt* spBtnCheckAll;
  TSpeedButtonExt* spBtnUnCheckAll;
  TSpeedButtonExt* spBtnFilter;
  TSpeedButtonExt* spBtnTextSearch;
  TSpeedButtonExt* spBtnFindTextNext;
  QWidget* pnlLeft;
  QWidget* pnlTextSearch;
  QLineEdit* edTextSearch;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void TextSearchToggled(bool on);
  void SearchFrom(int first);  // selects the first item from first that matches
  void FindTextNext();
};
