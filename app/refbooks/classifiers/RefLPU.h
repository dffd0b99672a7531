#pragma once
// TfrmRefLPU: the window "ЛПУ": the institutions (read-only list, changed
// through TfrmLPUEdt, the delete and the data-packet exchange) with region
// and district under it, and on two pages the current institution's
// contract print forms and licences, edited in place. From it the
// institution's departments and contracts open; closing warns about
// institutions with more than one active licence.
#include <QPointer>

#include "RefPattern.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QTabWidget;
class TDtMdLPU;
class TPerson;

class TfrmRefLPU : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefLPU(QWidget* owner = nullptr);
  TfrmRefLPU(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmRefLPU() override;

  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void CloseDataSet() override;
  bool IsDataSetSaved() override;
  void CancelDataSetEdits() override;

  void actLPUInsExecute();
  void actLPUEdtExecute();
  void actLPUDelExecute();
  void actPodrExecute();
  void actContractExecute();
  void actDataExportExecute();
  void actDataImportExecute();
  void chBxShowLPUActiveClick();
  void UpdateOwnActions();

  TDtMdLPU* DtMdLPU;
  TPerson* Person;
  QPointer<TFormBase> CntrctForm;
  bool ShowActiveOnly = false;
  QGroupBox* grBxLPU;
  TDBGridEh* dbgEhLPU;
  QLabel* lblRgn;
  QLabel* lblRg72;
  QCheckBox* chBxShowLPUActive;
  QTabWidget* PageControl;
  TDBGridEh* dbgEhCntrctPrnFrm;
  TDBGridEh* dbgEhLPULic;
  QAction *actPodr, *actContract, *actLPUEdt, *actLPUIns, *actLPUDel;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void Guarded(const std::function<void()>& work);
  void EditLpu(bool inserting);
  void FocusChanged(QWidget* old, QWidget* now);
  QWidget* Page(TDataSet* ds, TDBGridEh*& grid, const QString& name);
  std::vector<TDataSource*> FSources;
  bool FShownOnce = false;
};
