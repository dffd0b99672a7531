#pragma once
// TfrmPrmWorkEnvExcl "Противопоказания": the working conditions of a case
// ticked where the worker is not fit; "Определить" proposes the ones the
// case's diagnoses exclude (ticks only added, never removed).
#include "PrmBase.h"

class QPushButton;
class TDtMdPersSluchEdt;
class TStringList;
class TframeChLstBox;

class TfrmPrmWorkEnvExcl : public TfrmPrmBase {
  Q_OBJECT
public:
  explicit TfrmPrmWorkEnvExcl(QWidget* owner = nullptr);
  void SetDtMdPersSluchEdt(TDtMdPersSluchEdt* dm) { FDm = dm; }
  // The list's items (TPrsSlWorkEnvExcl objects) into the check list, ticked
  // where excluded; the ticks back into the flags.
  void SetItems(TStringList* list);
  void TakeTicks() const;
  void btnGetPrsSlWrkEnvExclClick();

  QPushButton* btnGetPrsSlWrkEnvExcl;
  TframeChLstBox* frameChLstBoxWorkEnvExcl;

private:
  TDtMdPersSluchEdt* FDm = nullptr;
};

// The opener's run: the exclusions of the case in the dialog, rewritten on
// OK. False on Cancel or a failure (shown).
bool EditPrsSlWrkEnvExcl(TDtMdPersSluchEdt* dm, int prsSlId, QWidget* owner);
