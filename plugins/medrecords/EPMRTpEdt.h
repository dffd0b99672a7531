#pragma once
// TfrmEPMRTpEdt: the modal template editor: the header (name, group,
// validity dates, preventive-examination flag, fixed fields) committed by
// "Применить" or "Ok", and the tabs of the item tree, the specialities and
// the option variants, whose dialogs commit their own rows at once.
#include <QVariant>
#include <vector>

#include "FormBase.h"
#include "PlugInPrm.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TCheckListBox;
class TDBGridEh;
class TDataSource;
class TDtMdEPMRTpEdt;
class TEPMRTpFixFieldLst;

class TfrmEPMRTpEdt : public TFormBase {
  Q_OBJECT
public:
  // Opens the data of the block's template (EPMRTpIdSrc, EPMRTpId);
  // EPMRTpPrmId ← 0 on success, -1 on failure.
  TfrmEPMRTpEdt(QWidget* owner, TEPMCPrm* prm, TDtMdObj* dtMdObj);
  ~TfrmEPMRTpEdt() override;

  // The controls into the header holder and the fixed-field catalogue,
  // then the preventive-examination check (raises its message).
  void StoreHeader();
  // "Применить": store and save; success clears Modified.
  void ApplyExecute();
  // "Ok": store, save, the key into EPMRTpId, close with OK.
  void OkExecute();
  void ItmInsRootExecute();
  void ItmInsChildExecute();
  void ItmEditExecute();
  void ItmDeleteExecute();
  void ItmMoveExecute();
  void ItmMoveRootExecute();
  void ItmSortExecute();
  void ItmValExecute();
  void ItmRefreshExecute();
  void SpcInsExecute();
  void SpcEditExecute();
  void SpcDeleteExecute();
  void SpcRefreshExecute();
  void OVInsExecute();
  void OVEditExecute();
  void OVDeleteExecute();
  void OVRefreshExecute();
  // Enables the actions by the state of the template and the lists.
  void UpdateActions();

  bool Modified() const { return FModified; }
  TDtMdEPMRTpEdt* Dm() const { return FDm; }
  TReportPrm* ReportPrm() { return &FReportPrm; }

  QLineEdit* edName;
  QComboBox* cmbGrp;
  QCheckBox* chkDtBeg;
  QDateEdit* dtBeg;
  QCheckBox* chkDtEnd;
  QDateEdit* dtEnd;
  QCheckBox* chkProfExam;
  TCheckListBox* chLstFixFld;
  QLabel* lblState;
  QTabWidget* pgCtrl;
  TDBGridEh* grdItm;
  QCheckBox* chkExpandAll;
  TDBGridEh* grdSpc;
  TDBGridEh* grdOV;
  QPushButton* btnApply;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;
  QToolButton* btnItmAdd;
  QToolButton* btnItmMore;

  QAction* actApply;
  QAction* actItmInsRoot;
  QAction* actItmInsChild;
  QAction* actItmEdit;
  QAction* actItmDelete;
  QAction* actItmMove;
  QAction* actItmMoveRoot;
  QAction* actItmSort;
  QAction* actItmVal;
  QAction* actItmRefresh;
  QAction* actSpcIns;
  QAction* actSpcEdit;
  QAction* actSpcDelete;
  QAction* actSpcRefresh;
  QAction* actOVIns;
  QAction* actOVEdit;
  QAction* actOVDelete;
  QAction* actOVRefresh;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void BuildActions();
  QWidget* BuildItmTab();
  QWidget* BuildSpcTab();
  QWidget* BuildOVTab();
  void TabChanged(int index);
  void SetModified(bool value);
  void ShowEPMRTpRowStateText();
  void ShowDates();
  bool Saved() const;
  int CurItmId() const;
  QVariant CurValue(TDataSource* src, const char* field) const;
  void RefreshItems(int locate);
  void SyncGrids();
  void TrackSelection();
  std::vector<int> SelectedItmIds() const;

  TEPMCPrm* FPrm;
  TDtMdEPMRTpEdt* FDm = nullptr;
  TEPMRTpFixFieldLst* FFixFieldLst = nullptr;
  TReportPrm FReportPrm;
  TDataSource* dSrcItm;
  TDataSource* dSrcSpc;
  TDataSource* dSrcOV;
  std::vector<int> FSelOrder;  // picked item keys, in picking order
  bool FModified = false;
  bool FFilling = false;
};

// The editor for the block (EPMRTpIdSrc, EPMRTpId); shown only when its
// data opened; its modal result, 0 when not shown.
int ExecEPMRTpEdt(TEPMCPrm* prm, TDtMdObj* dtMdObj);
