#pragma once
// TfrmGetPkzPov ("Показатели поведения"): per behaviour group of a 024 visit
// at most one indicator, a norm ("Норма (+)") or a deviation ("Отклонение
// (-)"): ticking one unticks every other of the group, on both sides.
#include "GetVisSet.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class TCheckListBox;
class TDtMdGetPkzPov;

class TfrmGetPkzPov : public TfrmGetVisSet {
  Q_OBJECT
public:
  explicit TfrmGetPkzPov(QWidget* owner = nullptr);
  TDtMdGetPkzPov* DtMd();
  // Shows the indicators of the group entry.
  void SelectGroup(int index);
  // The user ticked or unticked an entry of one side (norm: pos true).
  void ToggleEntry(bool pos, int index, bool checked);

  QListWidget* lstBxPkzPovGr;
  TCheckListBox *chLstBxPkzPovPos, *chLstBxPkzPovNeg;
  QLabel *lblPosDescr, *lblNegDescr;

protected:
  void Load() override;
  bool Save() override;
  void Clear() override;

private:
  void FillSide(TCheckListBox* box, QLabel* descr, int grId, int norma, const QVariant& chosen);
  TDtMdGetPkzPov* FDm = nullptr;
  bool FFilling = false;
};
