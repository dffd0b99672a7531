#pragma once
// TfrmPrmCmbBx: one choice from a drop-down list of the caller's items under
// a heading. The caller sets the caption, SetItems (its list, not owned),
// SetHead and, when not the first item, SetItemIndex, then exec(); after
// QDialog::Accepted SelIndex is the chosen index (-1 when none was chosen)
// and the caller takes the item's object from its own list.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class TStringList;

class TfrmPrmCmbBx : public QDialog {
  Q_OBJECT
public:
  explicit TfrmPrmCmbBx(QWidget* owner = nullptr);

  void SetItems(const TStringList* items) { FItems = items; }
  void SetHead(const QString& text) { FHead = text; }
  void SetItemIndex(int index) { SelIndex = index; }
  int SelIndex = 0;

  QLabel* lblHeadCmbBx;
  QComboBox* cmbBx;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;

private:
  const TStringList* FItems = nullptr;
  QString FHead;
};
