#pragma once
// "Показатель НПР детей 4-6 лет": the positive and negative indicators of
// each group for the record of a child of four to six, and the estimate.
#include "EPMRDevelDialog.h"

#include "StrList.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class TCheckListBox;
class TEPMR;
class TEPMRMap;

class TfrmEPMRGetPkzNPR46 : public TfrmEPMRDevelBase {
  Q_OBJECT
public:
  TfrmEPMRGetPkzNPR46(QWidget* owner, TEPMRMap* map, TEPMR* epmr, TDtMdObj* dtMdObj);
  ~TfrmEPMRGetPkzNPR46() override;

  void FormShow();
  void GroupClick(int index);
  // A check of an item of the positive (or negative) list.
  void IndicatorCheck(bool positive, int index, bool checked);
  void btnCalcClick();
  void btnOkClick();

  QListWidget* lstBxPkzNPR46Gr;
  TCheckListBox* chLstBxPkzNPR46Pos;
  TCheckListBox* chLstBxPkzNPR46Neg;
  QGroupBox* grpBxCalc;
  QPushButton* btnCalc;
  QLabel* lblNPR46Descr;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void ShowSide(TCheckListBox* box, const TStringList& list);
  // The record's list made to hold exactly the checked items of the group.
  void SyncRecordList(int grCd);
  int CurGrCd() const;

  TEPMRMap* FMap;
  TStringList FGrLst{true};   // TObjVar of the group code
  TStringList FPosLst{true};  // TObjVar of the indicator id
  TStringList FNegLst{true};
  bool FFilling = false;
};
