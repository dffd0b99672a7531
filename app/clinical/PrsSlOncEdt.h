#pragma once
// TfrmPrsSlOncEdt: the modal editor of one oncology case ("случай ЗНО") on a
// TDtMdPrsSlOncEdt the case list creates and frees: the suspicion/treatment
// switch, the suspicion-removed mark, the diagnosis and the classifiers of a
// treated case, dose and body data and the tabs of child rows.
#include "FormBase.h"

#include "StrList.h"

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class TDBGridEh;
class TDataSource;
class TDtMdPrsSlOncEdt;

class TfrmPrsSlOncEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrsSlOncEdt(QWidget* owner);
  ~TfrmPrsSlOncEdt() override;

  void SetDataModule(TDtMdPrsSlOncEdt* dm) { Dm = dm; }
  TDtMdPrsSlOncEdt* DataModule() const { return Dm; }

  // False when the case was not opened (the message shown).
  bool FormShow();
  void LoadControls();
  void StoreControls();
  void FillClassifierLists();
  void UpdateVisibility();
  // True when the case is saved (or was saved after the question).
  bool EnsureSaved();

  void rdBthPrsSlOncSuspClick();
  void rdBthPrsSlOncUslClick();
  void chBxPrsSlOncSuspEndClick();
  void cmbBxDgnsClick();
  // 0 reason, 1 stage, 2 tumour, 3 node, 4 metastasis.
  void ClassClick(int kind);
  void WidenDropDown(QComboBox* box);
  void actApplyExecute();
  void actOkExecute();
  void UpdateActions();
  bool ApplyEnabled() const;
  void DelExecute(int part);
  // Add (mode 3) and Edit (mode 2) of a tab's grid through its part dialog.
  void InsExecute(int part);
  void EdtExecute(int part);

  QLabel* lblPrsDescr;
  QRadioButton *rdBthPrsSlOncSusp, *rdBthPrsSlOncUsl;
  QCheckBox* chBxPrsSlOncSuspEnd;
  QGroupBox* grBxPrsSlOnc;
  QLabel* lblDt;
  QComboBox *cmbBxDgns, *cmbBxOncReason, *cmbBxOncStage, *cmbBxOncTumor, *cmbBxOncNode, *cmbBxOncMetsts;
  QLabel *lblStgDescr, *lblTmrDescr, *lblNdDescr, *lblMtsDescr;
  QCheckBox* chBxMtssRmt;
  QLineEdit *edDose, *edWeight, *edHeight, *edBsa, *edFracCnt;
  QTabWidget* pgCtrl;
  QWidget *tsDir, *tsCnsl, *tsDgnst, *tsCntr, *tsUsl;
  QGroupBox* grBxUsl;
  // Grids: 0 Dir, 1 Cnsl, 2 Dgnst, 3 Cntr, 4 Usl, 5 UslMed, 6 UslMedInj.
  TDBGridEh* Grids[7] = {};
  QAction* Ins[7] = {};
  QAction* Edt[7] = {};
  QAction* Del[7] = {};
  QAction *actApply, *actOk, *actCancel;
  // Tests: called with each part dialog before it is shown.
  std::function<void(class TfrmPrsSlOncPartEdt*)> OnPartDialog;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  QComboBox* ClassBox(int kind) const;
  void FillCaseLists();
  void RefreshDescr();
  void RunPart(int part, int mode);
  void SyncGrids();

  TDtMdPrsSlOncEdt* Dm = nullptr;
  TStringList FDgnsLst;
  TDataSource* FSrc[7] = {};
  QString FDsunCd;
  bool FShown = false;
  bool FLoading = false;
};
