#pragma once
// TfrmBloodTstDataEdt ("Положительный результат анализа крови"): the modal
// editor of one positive blood test result on its own
// TDtMdBloodTstDataEdt: the record's fields with their look-ups, its state,
// and three pages: the diagnostic methods and the dispensary guarantees of
// the record (each written as soon as its own dialog closes with OK, so
// only for a saved record) and the texts of the earlier database. "Применить"
// saves and stays, "Ok" saves and closes, "Отмена" drops what is pending.
// After the dialog the caller reads ResultBldTDId (a new record's key).
#include "FormBase.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class TDBGridEh;
class TDataSource;
class TDtMdBloodTstDataEdt;
class TPerson;

class TDataSet;

class TfrmBloodTstDataEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmBloodTstDataEdt(QWidget* owner);
  ~TfrmBloodTstDataEdt() override;

  void SetBldTDId(int id);
  void SetPerson(TPerson* person);
  int ResultBldTDId() const { return FResultBldTDId; }
  TDtMdBloodTstDataEdt* DtMdBloodTstDataEdt();
  bool Modified() const { return FModified; }

  void actLookupExecute();
  void actFieldClearExecute();
  void actApplyExecute();
  void actOkExecute();
  void actInsMethodExecute();
  void actEdtMethodExecute();
  void actDelMethodExecute();
  void actRefreshMethodExecute();
  void actInsDispGrntExecute();
  void actEdtDispGrntExecute();
  void actDelDispGrntExecute();
  void actRefreshDispGrntExecute();
  void actPrintDispGrntExecute();
  void done(int result) override;

  QLabel *lblPersDescr, *lblDSStatus, *lblDoctDescr, *lblDoctDescrCnslt, *lblDsName;
  QDateEdit *dbDtInp, *dbDtCnslt, *dbDtOut, *dbDtDgns;
  QLineEdit *dbEdLpuDescr, *dbEdSrcDescr, *dbEdRecNmb, *dbEdDoctCdCnslt, *dbEdDoctCd, *dbEdDsUnCd, *dbEdNotes,
      *dbEdCab;
  QComboBox* cmbBxState;
  QCheckBox* dbChBxCsc;
  QTabWidget* pgCtrl;
  TDBGridEh *dbgEhMethod, *dbgEhDispGrnt;
  QLineEdit *edIfa, *edMicroMethod, *edRif200, *edRifAbs, *edRpga, *edRw, *edDoctCnsltOld, *edKskOld;
  QPushButton *btnApply, *btnOk, *btnCancel, *btnHelp;
  QAction *actLookup, *actFieldClear, *actApply, *actOk, *actCancel;
  QAction *actInsMethod, *actEdtMethod, *actDelMethod, *actRefreshMethod;
  QAction *actInsDispGrnt, *actEdtDispGrnt, *actDelDispGrnt, *actRefreshDispGrnt, *actPrintDispGrnt;

protected:
  void showEvent(QShowEvent* event) override;
  void reject() override { done(QDialog::Rejected); }

private:
  void BuildControls();
  QWidget* BuildFields();
  QWidget* BuildListPage(TDBGridEh*& grid, const char* gridName, const QList<QAction*>& actions);
  QWidget* BuildOldPage();
  void FormShow();
  void BindControls();
  void FillStates();
  void ShowState();
  void UpdateActions();
  bool Save();
  int FocusedTag() const;
  // Runs the editor of a method or guarantee; true after OK.
  bool RunMethodEdt(int id);
  bool RunDispGrntEdt(int id);

  TDtMdBloodTstDataEdt* FDm = nullptr;
  TPerson* FPerson = nullptr;
  TDataSource *FSource, *FMethodSource, *FDispGrntSource;
  int FResultBldTDId = -1;
  bool FModified = false;
  bool FShown = false;
};
