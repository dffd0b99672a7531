#pragma once
// TfrmPersDsp ("Диспансерный учет пациента", the opener gives the caption):
// the non-modal window of one patient's dispensary records with the plan,
// the accompanying diseases and the courses of the current record, over its
// own TDtMdPersDsp. Records are edited in TfrmPersDspEdt, plan items in
// TfrmPrsDspItmEdt, diseases in TfrmDgnsEdt. Ins, F9 and Ctrl+Del belong to
// the group that holds the focus. The records are reread at every
// activation; closed, the window frees itself and tells its owner (code 2).
#include "FormBase.h"
#include "UnPerson.h"

#include "CursEdtControls.h"

#include <QMetaObject>
#include <QVariant>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class TDBGridEh;
class TDataSource;
class TDtMdObj;
class TDtMdPersDsp;
class TPerson;

// Opens the record prsDspId (mode 1) or a new one (mode 0) of the module in
// TfrmPersDspEdt; true when it was written, with the record's id in id. Else
// the edit is dropped. The record edit query is closed afterwards.
bool EditPersDspRecord(TDtMdObj* dtMdObj, TDtMdPersDsp* dm, int prsDspId, int mode, QVariant& id);

class TfrmPersDsp : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersDsp(QWidget* owner = nullptr);
  ~TfrmPersDsp() override;

  // The patient (its id set); not owned.
  void SetPerson(TPerson* value);
  TPerson* Person() const { return FPerson; }
  TDtMdPersDsp* DtMdPersDsp();

  void actPrsDspInsExecute();
  void actPrsDspEdtExecute();
  void actPrsDspDelExecute();
  void actPrsDspItmInsExecute();
  void actPrsDspItmEdtExecute();
  void actPrsDspItmDelExecute();
  void actPrsDspDSInsExecute();
  void actPrsDspDSEdtExecute();
  void actPrsDspDSDelExecute();
  void actRefreshDSExecute();
  void UpdateActions();

  QLabel* lblPersDescr;
  QLabel* dbTxtDSName;
  TCursListGroup grpPrsDsp, grpPrsDspItm, grpPrsDspDS;
  QGroupBox* grBxPrsCs;
  TDBGridEh* dbgEhPrsCs;
  QAction *actRefreshDS, *actClose;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

private:
  void BuildControls();
  void BindGrids();
  void FocusChanged(QWidget* now);
  void RunRecordEditor(int prsDspId, int mode);
  void RunItemEditor(int mode);
  void RunDiseaseEditor(int mode);

  TDtMdPersDsp* FDm = nullptr;
  TWindowPatient FPatient;  // the window's own patient
  TPerson* FPerson = nullptr;  // FPatient's object
  // The sources of the plan, disease and course grids.
  std::unique_ptr<TDataSource> FItmSrc, FDSSrc, FCsSrc;
  QMetaObject::Connection FFocusConn;
};
