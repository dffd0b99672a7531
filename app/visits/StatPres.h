#pragma once
// TfrmStatPres ("Status Praesens"): the editor of the status praesens tree,
// with the examination order in the grid and the check box "Здоров" (part
// of the status praesens of a healthy child) under it.
#include "RefLevelTree.h"

class QCheckBox;
class TDtMdStatPres;

class TfrmStatPres : public TfrmRefLevelTree {
  Q_OBJECT
public:
  explicit TfrmStatPres(QWidget* owner = nullptr);
  QCheckBox* dbChBxZ00;

protected:
  void ModuleCreated() override;
};
