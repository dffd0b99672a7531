#pragma once
// TfrmHospSheet: the sick-leave certificates, as the journal of all
// patients (main menu "Журнал больничных листов", a patient object with id
// -1) or as one patient's list (the register's "Листок нетрудоспособности");
// the mode is fixed when the window is first shown. Cases with their
// certificates, copies and duplicates; adding, continuation chains, editing,
// deleting, printing, the journal period, search, "Рассчитать даты" and the
// two journal reports. Non-modal; frees itself on close (form code 12).
#include "FormBase.h"
#include "UnPerson.h"
#include "PersForms.h"

#include <QString>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;
class TDBGridEh;
class TDataSet;
class TDataSource;
class TDtMdHospSheet;
class TFindDialog;
class TPerson;
class TStatusBar;

class TfrmHospSheet : public TFormBase, public IPersonForm {
  Q_OBJECT
public:
  explicit TfrmHospSheet(QWidget* owner);
  ~TfrmHospSheet() override;

  // The handed patient taken into the window's own object (id -1: the
  // journal); a shown window handed another patient reads its header and
  // cases again at once.
  void SetPerson(TPerson* person) override;
  TDtMdHospSheet* DtMd() const { return Dm; }
  bool Journal() const { return FJournal; }

  // The actions' work (also for the tests).
  void RefreshList();
  void ShowRecordCount();
  void PrmExecute();
  void FindExecute();
  // One find step with the find dialog's options.
  void FindNext();
  void InsExecute();
  void InsNextExecute();
  void EdtExecute();
  void DelExecute();
  void PrintExecute();
  void PrintEmptyExecute();
  void CopyInsExecute(int kind);  // 1 copy, 2 duplicate
  void CopyEdtExecute(int kind);
  void CopyDelExecute(int kind);
  void CopyPrintExecute(int kind);
  void RepExecute(int report);
  void CalcDatesExecute();
  void UpdateActions();

  QWidget* pnlPrs;
  QLabel* lblPrsDescr;
  QGroupBox* grBxHspShSl;
  QGroupBox* grBxHspSh;
  QGroupBox* grBxCopy;
  QGroupBox* grBxDubl;
  TDBGridEh* dbgHspShSl;
  TDBGridEh* dbgHspSh;
  TDBGridEh* dbgHspShCopy;
  TDBGridEh* dbgHspShDubl;
  TStatusBar* StatusBar;
  QMenuBar* MainMenu;
  QMenu* mnRep;
  QMenu* pmHspSh;
  QToolButton* btnRep;
  TFindDialog* FindDialog = nullptr;

  QAction *actClose, *actRefresh, *actRecordCount, *actPrm, *actFind, *actIns, *actInsNext, *actEdt, *actDel,
      *actPrint, *actPrintEmpty, *actCopyIns, *actDublIns, *actCopyEdt, *actDublEdt, *actCopyDel, *actDublDel,
      *actCopyPrint, *actDublPrint, *actRep126, *actRep127, *actCalcDates;

protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void FormShow();
  void ShowPatient();
  // The patient line of the header (none in the journal); read again first.
  void ShowPrsDescr();
  void ReloadPrsDescr();
  void BuildActions();
  void BuildLayout();
  void BindGrids();
  // The list's filter: Null for the journal, else the window's patient.
  QVariant FilterPrsId() const;
  int CurHspShId() const;
  int CaseHspShId() const;
  // Points the shared patient object at the case row's patient.
  bool PointAtCasePatient();
  // The editor for the open row of the kind; true on OK.
  bool RunEditor(int kind);
  // Refreshes the cases and goes to the case holding certificate hspShId.
  void RefreshToCertificate(int hspShId);
  // The search of one case row and the rows below it.
  bool FindInCase();
  bool RowMatches(TDataSet* ds) const;

  TDtMdHospSheet* Dm = nullptr;
  TDataSource* FSrcCopy = nullptr;
  TDataSource* FSrcDubl = nullptr;
  TWindowPatient FPatient;  // the window's own patient
  TPerson* FPerson = nullptr;  // FPatient's object
  bool FJournal = false;
  bool FShown = false;
  QString FFindText;
};
