#pragma once
// TframeCmbBox: a caption over a combo box whose drop-down list widens to
// its widest item plus 25 pixels. The owner fills the items, each with a
// value object (TObjVar or TCdVar). TDropDownComboBox is that combo box,
// for dialogs that place one of their own.
#include <QComboBox>
#include <QWidget>
#include <functional>

class QLabel;

class TDropDownComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit TDropDownComboBox(QWidget* parent = nullptr);
  // Runs before the list drops down; the default widens the list.
  std::function<void()> OnDropDown;
  // Widens the drop-down list to the widest item plus 25 pixels.
  void WidenDropDown();
  void showPopup() override;
};

class TframeCmbBox : public QWidget {
  Q_OBJECT
public:
  explicit TframeCmbBox(QWidget* parent = nullptr);
  // The drop-down handler; forms that bind their own call this one.
  void CmbBoxDropDown() { CmbBox->WidenDropDown(); }

  QLabel* lblHead;
  TDropDownComboBox* CmbBox;
};
