#pragma once
// TfrmPersDirEdt ("Направление пациента"): the modal dialog of one referral
// on a TDtMdPrsDirEdt: the bound controls, the lookups of the code fields,
// the clear buttons, the lists of referral kinds, study methods and
// contract kinds. OK writes and closes, Apply writes and stays, Cancel
// drops what is pending.
#include "FormBase.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TAppProcObj;
class TDataSource;
class TDtMdPrsDirEdt;
class TDtMdQry;
class TStringList;

class TfrmPersDirEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersDirEdt(QWidget* owner);
  ~TfrmPersDirEdt() override;

  void SetDtMdPrsDirEdt(TDtMdPrsDirEdt* dm) { FDm = dm; }

  // The lookup of the focused field (none when it has no lookup).
  void actLookupExecute();
  void actFieldClearExecute();
  void actApplyExecute();
  void actOkExecute();
  void actCancelExecute();
  // The refresh buttons of the two lists.
  void RefreshDirKndLst();
  void RefreshMthDgnStdLst();
  // The referral-kind rule: the study method and the service only for kind 3.
  void DirKindRule();
  // Frees the lists' objects and closes the module's query.
  void done(int result) override;

  QDateEdit *dbDtTmEhPrsDirDtBeg, *dbDtTmEhPrsDirDtEnd, *dbDtTmEhPrsDirTalDt, *dbDtTmEhPrsDirPrsCsDt;
  QLineEdit *dbEdPrsDirNmb, *dbEdPrsDirSm, *dbEdtPrsDirTalNmb, *dbEdPrsDirDescr, *dbEdPrsDirCd;
  QLineEdit *dbEdEhLPUDescr, *dbEdEhPodrCdJoin, *dbEdEhMdPrsSetDescr, *dbEdEhRgnCd, *dbEdEhDSUnCdLPU,
      *dbEdEhJobCdJoin, *dbEdEhPrsInsDescr, *dbEdEhOperCd;
  QToolButton *btnLPUClear, *btnMdPrsSetClear, *btnPrsInsClear;
  QLabel *lblCntrctTp, *lblMethDgnStd, *lblOperCd;
  QComboBox *cmbBxCntrctTp, *cmbBxDirKind, *cmbBxMethDgnStd;
  QToolButton *btnDirKindRefresh, *btnMethDgnStdRefresh;
  QCheckBox* dbChBxPrsDirMSE;
  QLabel* lblDSStatus;
  QPushButton *btnApply, *btnOk, *btnCancel, *btnHelp;
  QAction *actApply, *actOk, *actCancel, *actLookup, *actFieldClear;

protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  void FormShow();
  void BindControls();
  void ShowState();
  void UpdateActions();
  // Writes the three lists into the row.
  void StoreLists();
  void StoreListId(QComboBox* box, const char* field);
  void FillList(QComboBox* box, bool (TAppProcObj::*filler)(bool, const QDate&, TStringList&), const char* field);
  QDate ListDate() const;
  bool Write();
  void LookupStaffSet();
  // Moves the focus to the box and runs its lookup or its clear.
  void LookupFor(QWidget* box);
  void ClearFor(QWidget* box);

  TDtMdPrsDirEdt* FDm = nullptr;
  TDtMdQry* FQry = nullptr;
  TAppProcObj* FAppProcObj = nullptr;
  TDataSource* FSource = nullptr;
};
