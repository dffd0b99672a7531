#pragma once
// TframeCmbBx: a parameter of a report dialog as a check box naming it and a
// combo box of its values, shown only while the box is checked. The owner
// sets the name, the value id and the items (texts with TCdVar or TObjVar
// value objects, kept by the owner), then FrameEnter fills the controls;
// FrameExit takes the chosen flag and the value id back. Both also run when
// the focus enters or leaves the frame.
#include <QString>
#include <QWidget>

class QCheckBox;
class TDropDownComboBox;
class TStringList;

class TframeCmbBx : public QWidget {
  Q_OBJECT
public:
  explicit TframeCmbBx(QWidget* parent = nullptr);

  void SetPrmName(const QString& name) { PrmName = name; }
  void SetPrmId(int id) { PrmId = id; }
  void SetItems(TStringList* items) { Items = items; }
  void SetChecked(bool checked) { IsChecked = checked; }
  // Value id -1, no name, no items, not chosen.
  void Reset();

  // The items into the combo (when set), the flag and "<name>:" into the
  // box, the item of the value id selected (the first when none matches).
  void FrameEnter();
  // The flag from the box and the value id of the selected item (-1 for
  // none or an empty value), also when the box is clear.
  void FrameExit();

  QString PrmName;
  int PrmId = 0;
  TStringList* Items = nullptr;
  bool IsChecked = false;

  QCheckBox* chkBx;
  TDropDownComboBox* cmbBx;
};
