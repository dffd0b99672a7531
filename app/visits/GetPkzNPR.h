#pragma once
// TfrmGetPkzNPR ("Показатель НПР до 4-х лет"): one development indicator
// per group for a 024 visit. The groups listed are those with an indicator
// at the visit's age or at the greatest indicator age below it; a visit
// with nothing stored gets the indicators of exactly its age proposed.
// "Очистить все" clears every group's choice. A visit id of -1 closes with
// OK and writes nothing.
#include "GetVisSet.h"

class QLabel;
class QListWidget;
class QToolButton;
class TCheckListBox;
class TDtMdGetPkzNPR;

class TfrmGetPkzNPR : public TfrmGetVisSet {
  Q_OBJECT
public:
  explicit TfrmGetPkzNPR(QWidget* owner = nullptr);
  void SetVisAgeExt(double age) { VisAgeExt = age; }
  double VisAgeExt = 0;
  TDtMdGetPkzNPR* DtMd();
  void SelectGroup(int index);
  void ToggleEntry(int index, bool checked);
  void spBtnUnCheckAllClick();

  QListWidget* lstBxPkzNPRGr;
  TCheckListBox* chLstBxPkzNPR;
  QLabel* lblPkzNPRDescr;
  QToolButton* spBtnUnCheckAll;

protected:
  void Load() override;
  bool Save() override;
  void Clear() override;

private:
  TDtMdGetPkzNPR* FDm = nullptr;
  bool FFilling = false;
};
