#pragma once
// The positive blood test results of one patient: TDtMdBloodTstData (the
// patient's records with the sending institution, and the patient's two
// dates "Дата предыдущего заболевания" and "Дата снятия с учета", edited in
// place) and the window TfrmBloodTstData over it, opened from the register
// window; records are added, changed and deleted through the record editor.
// Closing tells the owner with the window's code.
#include "FormBase.h"
#include "UnPerson.h"

class QAction;
class QDateEdit;
class QGroupBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QToolBar;
class TDBGridEh;
class TDBNavigatorExt;
class TDataSet;
class TDataSource;
class TDtMdObj;
class TIBQuery;
class TIBUpdateSQL;
class TPerson;
class TStatusBar;

class TDtMdBloodTstData : public QObject {
public:
  TDtMdBloodTstData(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdBloodTstData() override;
  TDtMdBloodTstData(const TDtMdBloodTstData&) = delete;
  TDtMdBloodTstData& operator=(const TDtMdBloodTstData&) = delete;

  void SetPerson(TPerson* person) { FPerson = person; }
  void SetBldTDId(int id) { FBldTDId = id; }
  int BldTDId() const { return FBldTDId; }
  // Reopens the list and the patient's dates, on the current record id.
  bool OpenBloodTstData();
  // Reopens the list alone, on the current record id.
  bool RefreshBloodTstData();
  // Writes the two dates of the patient in the write transaction.
  bool ApplyPerson();
  const QString& ErrMsg() const { return FErrMsg; }

  TDtMdObj* DtMdObj;
  TIBQuery* IBQryBloodTstData;
  TIBQuery* IBQryPersonEdt;
  TIBUpdateSQL* IBUpdPerson;

private:
  TPerson* FPerson = nullptr;
  QString FErrMsg;
  int FBldTDId = -1;
};

// The record editor for the patient and the record (-1: a new one) shown
// modally; after OK resultId is the record's id. The modal result.
int ExecBloodTstDataEdt(QWidget* owner, TDtMdObj* dtMdObj, TPerson* person, int bldtdId, int& resultId);
// Asks "Удалить запись с 'Дата передачи': %s ?" for the current row of ds and
// deletes the record with its methods and guarantees; true when deleted (a
// failure is shown).
bool AskDeleteBloodTstData(TDtMdObj* dtMdObj, TDataSet* ds);

class TfrmBloodTstData : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmBloodTstData(QWidget* owner);
  ~TfrmBloodTstData() override;

  static constexpr int cNotifyCode = 15;
  // The handed patient taken into the window's own object; a shown window
  // handed another patient reads its header and tests again at once.
  void SetPerson(TPerson* person);
  TPerson* Person() const { return FPerson; }
  TDtMdBloodTstData* DtMdBloodTstData();
  bool Modified() const { return FModified; }

  void actInsExecute();
  void actEdtExecute();
  void actDelExecute();
  void actRefreshExecute();
  void actApplyExecute();

  QLabel* lblPersDescr;
  QGroupBox* grBxBloodTstData;
  QToolBar* ToolBar;
  TDBNavigatorExt* DBNavigator;
  TDBGridEh* dbgEhBloodTstData;
  QDateEdit *dbDtIllnessLast, *dbDtDeregstr;
  QPushButton* btnApply;
  TStatusBar* StatusBar;
  QMenuBar* MainMenu;
  QAction *actIns, *actEdt, *actDel, *actRefresh, *actRecordCount, *actApply, *actFormClose;

protected:
  void showEvent(QShowEvent* event) override;
  void ShowPatient();  // header and tests
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void BuildControls();
  void Reopen();
  void UpdateActions();

  TWindowPatient FPatient;  // the window's own patient
  TPerson* FPerson = nullptr;  // FPatient's object
  TDtMdBloodTstData* FDm = nullptr;
  TDataSource *FSource, *FPersonSource;
  bool FModified = false;
};
