#pragma once
// TfrmPrmSortItmLst: "Сортировка элементов шаблона", the entries handed in
// put into a new order with the up and down buttons. Each entry keeps the
// position it was handed in at, by which the caller renumbers its rows.
#include <QStringList>
#include <vector>

#include "FormBase.h"

class QListWidget;
class QPushButton;
class QToolButton;

class TfrmPrmSortItmLst : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrmSortItmLst(QWidget* owner = nullptr);
  void SetEntries(const QStringList& texts);
  // The handed-in positions of the entries in their present order.
  std::vector<int> Order() const;
  void MoveUp();
  void MoveDown();

  QListWidget* lbItems;
  QToolButton* btnUp;
  QToolButton* btnDown;
  QPushButton* btnOk;
  QPushButton* btnCancel;

private:
  void UpdateButtons();
  void Exchange(int from, int to);
};

// Shows the dialog over the texts; on OK order holds the handed-in
// positions in the new order. True on OK.
bool ExecPrmSortItmLst(const QStringList& texts, std::vector<int>& order);
