#pragma once
// TfrmRepPrm02: the period dialog with one value chosen from a list (the
// opener's items with their value objects, not owned).
#include "RepPrm0.h"

class TStringList;
class TframeCmbBox;

class TfrmRepPrm02 : public TfrmRepPrm0 {
  Q_OBJECT
public:
  explicit TfrmRepPrm02(QWidget* owner = nullptr);

  void SetSelectedId(int value) { SelectedId = value; }
  void SetValueName(const QString& value) { ValueName = value; }
  void SetItems(TStringList* value) { Items = value; }

  int SelectedId = -1;  // -1 when nothing or an item without an id is chosen
  QString ValueName;
  TStringList* Items = nullptr;
  TframeCmbBox* frameCmbBx;

protected:
  void FormShow() override;
  void btnOkClick() override;
};
