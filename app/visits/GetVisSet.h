#pragma once
// TfrmGetVisSet: what the modal pickers of a 024 visit's sets share: the
// visit (VisMdCd, set by the caller), "Ok" and "Отмена" (Esc). Show loads the
// reference entries and the visit's stored choice (an error ends the picker
// before it is used); "Ok" writes the set and closes with OK, or shows the
// error and stays open with the user's choice; "Отмена" writes nothing.
#include "FormBase.h"

class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TCheckListBox;

class TfrmGetVisSet : public TFormBase {
  Q_OBJECT
public:
  int VisMdCd = -1;
  int ShowModal() { return exec(); }
  void btnOkClick();
  QPushButton *btnOk, *btnCancel;
  // Whether the load at show worked.
  bool Loaded() const { return FLoaded; }
  // Loads the lists (done at show; tests call it too).
  void LoadLists();

protected:
  explicit TfrmGetVisSet(QWidget* owner);
  // The body of the window goes into this layout, before the buttons.
  QVBoxLayout* Body() const { return FBody; }
  // A check list in column col of grid: its caption above, its description
  // label below (row 2).
  TCheckListBox* AddCheckSide(QGridLayout* grid, int col, const QString& caption, const char* name, const char* descrName,
                              QLabel*& descr);
  // Fill the lists and tick the stored choice; write the chosen set.
  virtual void Load() = 0;
  virtual bool Save() = 0;
  // Empty the lists.
  virtual void Clear() {}
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  QVBoxLayout* FBody;
  bool FLoaded = false;
};
