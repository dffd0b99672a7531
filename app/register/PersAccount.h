#pragma once
// TfrmPersAccount: the personal account of one patient: its rows newest
// first with the contract, the description and the running balance, the
// total "Сальдо:", the recalculation "Рассчитать" and the hand entries
// (added, changed and deleted; computed rows are not).
#include "FormBase.h"
#include "UnPerson.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenuBar;
class QToolButton;
class TDBGridEh;
class TDBNavigatorExt;
class TDataSource;
class TDtMdPersAccount;
class TPerson;
class TStatusBar;

class TfrmPersAccount : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersAccount(QWidget *owner);
  ~TfrmPersAccount() override;

  TfrmPersAccount *SetPerson(TPerson *person);
  TPerson *Person() const { return FPerson; }
  TDtMdPersAccount *DtMdPersAccount();

  void actInsertExecute();
  void actEditExecute();
  void actDeleteExecute();
  void actRefreshExecute();
  void actCalcExecute();

  // "#,###.00" with the comma between thousands; 0 shows "0.00".
  static QString SaldoText(double value);

  QLabel *lblPrsDescr;
  QGroupBox *grBxPrsAcc;
  QLabel *lblSaldo;
  TDBNavigatorExt *DBNavigator;
  TDBGridEh *dbgEhPrsAcc;
  TStatusBar *StatusBar;
  QMenuBar *MainMenu;
  TDataSource *dSrcPrsAcc;
  QAction *actInsert, *actEdit, *actDelete, *actRefresh, *actCalc,
      *actRecordCount, *actClose;

protected:
  void showEvent(QShowEvent *event) override;
  bool event(QEvent *e) override;
  // The header and the entries of the patient.
  void ShowPatient();
  // The patient read again and shown in the header.
  void ReloadPrsDescr();
  void closeEvent(QCloseEvent *event) override;

private:
  void BuildControls();
  // Reopens the list (on the row number; 0: the first row) and shows the total;
  // false with the module's text shown.
  bool Reopen(int prsAccNmb);
  void ShowSaldo();
  void UpdateActions();
  bool HandEntry() const;

  TWindowPatient FPatient;  // the window's own patient
  TPerson *FPerson = nullptr;  // FPatient's object
  TDtMdPersAccount *FDm = nullptr;
};
