#pragma once
// TfrmMedPersSetExt: the modal picker "Набор медицинского персонала". The
// user ticks the specialists of a staff set in the list of candidates of a
// TMedPersSet, narrows the list by words, education kind, named doctors and
// departments, and chooses the main specialist; OK finds or inserts the set
// of the ticked specialists and leaves its id (Null for none) in the
// TMedPersSet. SelectMedPersSet is the opener the callers use.
#include "FormBase.h"

#include <QMap>
#include <QStringList>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TAppProcObj;
class TDoctSpec;
class TMedPersSet;
class TMedPersSetModel;

class TfrmMedPersSetExt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmMedPersSetExt(QWidget* owner = nullptr);
  ~TfrmMedPersSetExt() override;

  // The set the dialog works on (not owned).
  void SetMedPersSet(TMedPersSet* set) { FSet = set; }

  // The specialists listed and the ticked ones, in the set's order.
  const std::vector<TDoctSpec*>& Shown() const { return FShown; }
  const std::vector<TDoctSpec*>& Selected() const { return FSelected; }

  void ApplyFilter();
  // Ticks or unticks a listed specialist and chooses the main one anew.
  void ToggleDoctSpec(int shownRow);
  // The index in the selection of the specialist to become main, -1 for none.
  int GetMainCandidateIdx() const;
  void actSetDoctSpcMain();     // "Выбрать ведущего": the current selection row
  void actSelMedPersSetOne();   // "Выбор одного специалиста": the current candidate alone, then OK
  void actUnCheckAll();
  void actOkExecute();
  void actCancelExecute();
  void chBxPrmNameClick();
  void spBtnPodrSelClick();

  QCheckBox* chBxPrmName;
  QLineEdit* edPodrDescr;
  QPushButton* spBtnPodrSel;
  QLineEdit* edFilter;
  QComboBox* cmbBxMdEdctnTp;
  QCheckBox* chBxDoctReq;
  QPushButton* spBtnExtUnCheckAll;
  QTableView* lstVwMdPrsSet;
  QTableView* lstVwMdPrsSetSelected;
  QPushButton* btnSetDoctSpcMain;
  QLabel* lblRecCnt;
  QPushButton *btnOk, *btnCancel, *btnHelp;

protected:
  void showEvent(QShowEvent* event) override;  // FormShow

private:
  void BuildControls();
  // Loads the candidates, applies the filter and rebuilds the selection;
  // false (the set's error shown) when the load fails.
  bool ReloadCandidates();
  void RebuildSelection();
  void SetMain(TDoctSpec* spec);
  void ShowPodrDescr();
  void FillEdctnTpList();
  void SyncCandidateRow();
  void ScaleColumns();

  TMedPersSet* FSet = nullptr;
  std::vector<TDoctSpec*> FShown;
  std::vector<TDoctSpec*> FSelected;
  QStringList FFilterWords;
  bool FIsDoctReq = true;
  TAppProcObj* FAppProcObj = nullptr;
  QString FPodrFilter;
  QMap<int, QString> FEdctnNames;  // education kind -> name, for the lists
  TMedPersSetModel* FShownModel;
  TMedPersSetModel* FSelectedModel;
};

// The dialog while SelectMedPersSet shows it.
extern TfrmMedPersSetExt* frmMedPersSetExt;

// Shows the picker over the set the caller prepared (institution, date,
// filters, current set id); true when it closed with OK, the chosen set id
// (and its single department code) then in the set. An exception is shown
// and gives false.
bool SelectMedPersSet(TDtMdObj* dtMdObj, TMedPersSet& set);
