#pragma once
// "Показатель НПР до 4-х лет": one reached indicator per group for the
// record of a child under four, and the estimate computed from them.
#include "EPMRDevelDialog.h"

#include "StrList.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class TCheckListBox;
class TEPMR;
class TEPMRMap;

class TfrmEPMRGetPkzNPR : public TfrmEPMRDevelBase {
  Q_OBJECT
public:
  TfrmEPMRGetPkzNPR(QWidget* owner, TEPMRMap* map, TEPMR* epmr, TDtMdObj* dtMdObj);
  ~TfrmEPMRGetPkzNPR() override;

  void FormShow();
  void GroupClick(int index);
  void IndicatorCheck(int index, bool checked);
  void btnClearAllClick();
  void btnCalcClick();
  void btnOkClick();

  QListWidget* lstBxPkzNPRGr;
  TCheckListBox* chLstBxPkzNPR;
  QListWidget* lstBxSelValue;
  QGroupBox* grpBxCalc;
  QPushButton* btnCalc;
  QLabel* lblNPRDescr;
  QPushButton* btnClearAll;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void RebuildSelValues();
  void ShowIndicators();

  TEPMRMap* FMap;
  TStringList FGrLst{true};   // TPkzNPR of each group: its chosen indicator
  TStringList FIndLst{true};  // TPkzNPR of the shown group's indicators
  bool FFilling = false;
};
