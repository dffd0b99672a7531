#pragma once
// The common part of the delete confirmations that can move the references
// of a record onto a replacement first: the message, the check box "Удалить
// с заменой на код:" beside the control that names the replacement, and
// OK / Отмена. The check box sets DelWithReplace; the replacement control
// is enabled (or, where the dialog asks so, shown) only while it is ticked.
#include "FormBase.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

class TfrmPrmDelBase : public TFormBase {
  Q_OBJECT
public:
  TfrmPrmDelBase(QWidget* owner, const QString& caption);

  bool DelWithReplace = false;

  QLabel* lblMsg;
  QCheckBox* chBxDelWithReplace;
  QWidget* pnlButtons;
  QPushButton* btnOk;
  QPushButton* btnCancel;

  // The check box's click: the flag and the replacement control follow it.
  void chBxDelWithReplaceClick();
  // OK of the dialog (each dialog checks and takes its replacement).
  virtual void OkClick() = 0;

protected:
  // Places the replacement control beside the check box; hideWhenOff hides
  // it, instead of disabling it, while the box is not ticked.
  void SetReplControl(QWidget* control, bool hideWhenOff);
  // The label's text at show.
  virtual QString MessageText() const = 0;
  void showEvent(QShowEvent* event) override;

private:
  QHBoxLayout* FReplRow;
  QWidget* FReplControl = nullptr;
  bool FHideWhenOff = false;
};
