#pragma once
// TfrmEPMRTpGrp: the window "Группа шаблонов ЭПМЗ": the template groups by
// code, added and changed in the group dialog, deleted after a question
// unless templates name them.
#include "RefPattern.h"

class TDtMdEPMRTpGrp;

class TfrmEPMRTpGrp : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmEPMRTpGrp(QWidget* owner = nullptr);

  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void CloseDataSet() override;

  void actEPMRTpGrpInsExecute();
  void actEPMRTpGrpEdtExecute();
  void actEPMRTpGrpDelExecute();
  void UpdateOwnActions();

  TDtMdEPMRTpGrp* DtMdEPMRTpGrp;
  QAction* actEPMRTpGrpIns;
  QAction* actEPMRTpGrpEdt;
  QAction* actEPMRTpGrpDel;

protected:
  void showEvent(QShowEvent* event) override;

private:
  // Runs the group dialog on a group in that state; true when it saved.
  bool EditGroup(unsigned char state, int id);
  bool FShownOnce = false;
};
