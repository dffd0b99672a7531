#pragma once
// TfrmPersCursOpEdt ("Состав услуг/операций курса лечения"): the modal
// dialog of one service or operation row of a treatment course with the
// implanted devices of that row, on the operation and implant queries of a
// TDtMdPersCursEdt. The caller puts the operation row into insert or edit,
// calls ShowModal and applies the course afterwards; OK posts the rows,
// Cancel leaves them as they are for the caller to decide.
#include <QDialog>
#include <functional>

class QAction;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDBGridEh;
class TDBNavigatorExt;
class TDBTextExt;
class TDataSource;
class TDtMdPersCursEdt;

class TfrmPersCursOpEdt : public QDialog {
  Q_OBJECT
public:
  explicit TfrmPersCursOpEdt(QWidget* parent = nullptr);
  ~TfrmPersCursOpEdt() override;

  void SetDtMdPersCursEdt(TDtMdPersCursEdt* dm) { FDm = dm; }
  // Binds the controls and checks the row's implant rule, then shows the
  // dialog; raises the module's error (the dialog does not open) when the
  // rule cannot be read.
  int ShowModal();

  // The look-up of the focused field: 1 operation, 2 service, 3 executing
  // and 4 directing staff set, 5 device (only in the "Код изделия" column).
  void actLookupExecute();
  void actFieldClearExecute();
  void actOkExecute();
  void actCancelExecute();
  // The look-up kind of the focused control, 0 for none.
  int FocusedKind() const;

  TDataSource *dSrcPrsCsOp, *dSrcPrsCsOpImpl;
  QLineEdit *dbEdEhOperCd, *dbEdEhUslCdJoin, *dbEdEhMdPrsSetDescr, *dbEdEhMdPrsSetDescrDir, *dbEdPrsCsOpCnt;
  TDBTextExt *dbTxtExtOperName, *dbTxtExtUslNameJoin;
  QDateEdit *dbDtTmEdtEhPrsCsOpDtBeg, *dbDtTmEdtEhPrsCsOpDtEnd;
  QToolButton *btnMdPrsSetClear, *btnMdPrsSetDirClear;
  QLabel* lblImplantReq;
  QGroupBox* grBxImpl;
  TDBGridEh* dbgEhPrsCsOpImpl;
  TDBNavigatorExt* dbNavImpl;
  QPushButton *btnOk, *btnCancel, *btnHelp;
  QAction *actOk, *actCancel, *actLookup, *actFieldClear;

protected:
  void reject() override;

private:
  void BuildControls();
  void BuildImplGroup();
  void BindControls();
  void ShowImplText();
  void ShowStaffHints();
  void UpdateLookupAction();
  void FocusChanged(QWidget* old, QWidget* now);
  // Posts a new operation row before its implants are entered.
  bool PostNewOperation();
  void LookupFor(QWidget* box);
  void ClearFor(QWidget* box);
  // Runs a handler; an exception goes to the application's handler.
  void Run(const std::function<void()>& handler);

  TDtMdPersCursEdt* FDm = nullptr;
  bool FInFocusChange = false;
};
