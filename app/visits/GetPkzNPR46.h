#pragma once
// TfrmGetPkzNPR46 ("Показатель НПР детей 4-6 лет"): per group of a 024
// visit several norms ("Норма (+):") or several deviations ("Отклонение
// (-):") of the visit's age, not both: ticking one side unticks the other.
#include "DMGetPkzNPR46.h"
#include "GetVisSet.h"

class QLabel;
class QListWidget;
class TCheckListBox;

class TfrmGetPkzNPR46 : public TfrmGetVisSet {
  Q_OBJECT
public:
  explicit TfrmGetPkzNPR46(QWidget* owner = nullptr);
  double VisAgeExt = 6.0;
  TDtMdGetPkzNPR46* DtMd();
  void SelectGroup(int index);
  void ToggleEntry(bool pos, int index, bool checked);

  QListWidget* lstBxPkzNPR46Gr;
  TCheckListBox *chLstBxPkzNPR46Pos, *chLstBxPkzNPR46Neg;
  QLabel *lblPkzNPR46PosDescr, *lblPkzNPR46NegDescr;

protected:
  void Load() override;
  bool Save() override;
  void Clear() override;

private:
  std::vector<TPkzNPR46> LoadItems(int grCd, int norma);
  void ShowSide(TCheckListBox* box, const std::vector<TPkzNPR46>& items);
  std::vector<TPkzNPR46Gr> FGroups;
  TDtMdGetPkzNPR46* FDm = nullptr;
  bool FFilling = false;
};
