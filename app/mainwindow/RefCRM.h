#pragma once
// TfrmRefCRM: the reference window of the cash-register devices ("Список
// устройств"); a device is added and changed in TfrmRefCRMEdt.
#include "RefPattern.h"

class QAction;
class QGroupBox;
class TDtMdRefCRM;

class TfrmRefCRM : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefCRM(QWidget* owner = nullptr);
  ~TfrmRefCRM() override;

  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void CloseDataSet() override;
  TDtMdRefCRM* DtMdRefCRM() const { return FDm; }

  // The three commands; edit and delete need a device.
  void actDataSetInsExecute();
  void actDataSetEdtExecute();
  void actDataSetDelExecute();
  // Runs the editor on the current row (inserted or put into edit).
  bool DataSetEdt();

  QGroupBox* grBxCRMDev;
  QAction *actDataSetIns, *actDataSetEdt, *actDataSetDel;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void UpdateCommands();

  TDtMdRefCRM* FDm = nullptr;
};
