#pragma once
// TfrmEPMRInd: the window of the indicators of the structured medical
// records: added and changed in the indicator editor, deleted after a
// question, and all carried to and from the file EPMRIND.XML ("Файл" >
// "Выгрузить данные", "Загрузить данные").
#include "RefPattern.h"

class TDtMdEPMRInd;

class TfrmEPMRInd : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmEPMRInd(QWidget* owner = nullptr);

  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void CloseDataSet() override;

  void actEPMRIndInsExecute();
  void actEPMRIndEdtExecute();
  void actEPMRIndDelExecute();
  void actDataExportExecute();
  void actDataImportExecute();
  void UpdateOwnActions();

  TDtMdEPMRInd* DtMdEPMRInd;
  QAction* actEPMRIndIns;
  QAction* actEPMRIndEdt;
  QAction* actEPMRIndDel;

protected:
  void showEvent(QShowEvent* event) override;

private:
  bool FShownOnce = false;
};
