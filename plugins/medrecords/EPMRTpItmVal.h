#pragma once
// TfrmEPMRTpItmVal: the allowed values (a tree per option variant) and the
// text value of one template item, and the copy of one variant's values to
// another. TfrmEPMRTpItmValEdt: the dialog of one allowed value.
#include "FormBase.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TDBGridEh;
class TDataSource;
class TDtMdEPMRTpItmVal;
class TEPMRTpItm;
struct TEPMCPrm;
struct TReportPrm;

class TfrmEPMRTpItmValEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmEPMRTpItmValEdt(QWidget* owner = nullptr);
  void SetData(TDtMdEPMRTpItmVal* dm);
  void OkClick();

  QLineEdit* edVal;
  QCheckBox* chkDeflt;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

protected:
  void showEvent(QShowEvent* event) override;

private:
  TDtMdEPMRTpItmVal* FDm = nullptr;
};

class TfrmEPMRTpItmVal : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmEPMRTpItmVal(QWidget* owner = nullptr);
  ~TfrmEPMRTpItmVal() override;
  // The item (not owned), the call block and the editor's report block.
  void SetData(TEPMRTpItm* item, TEPMCPrm* prm, TReportPrm* reportPrm);
  TDtMdEPMRTpItmVal* Dm() const { return FDm; }

  void InsRootExecute();
  void InsChildExecute();
  void EditExecute();
  void DeleteExecute();
  void RefreshExecute();
  void SortExecute();
  void TxtEditExecute();
  void CopyExecute();
  void OkClick();
  void UpdateActions();

  QLabel* lblInd;
  TDBGridEh* grdOV;
  QPushButton* btnCopy;
  QTabWidget* pgCtrl;
  TDBGridEh* grdVal;
  QToolButton* btnAdd;
  QCheckBox* chkExpandAll;
  QPlainTextEdit* memTxt;
  QPushButton* btnTxtEdit;
  QLabel* lblState;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;
  QAction* actInsRoot;
  QAction* actInsChild;
  QAction* actEdit;
  QAction* actDelete;
  QAction* actRefresh;
  QAction* actSort;
  QAction* actTxtEdit;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void Refresh(int locate);
  void ShowValColumn();
  bool EditVal();
  int CurValId() const;
  TEPMRTpItm* FItem = nullptr;
  TEPMCPrm* FPrm = nullptr;
  TReportPrm* FReportPrm = nullptr;
  TDtMdEPMRTpItmVal* FDm = nullptr;
  TDataSource* dSrcOV;
  TDataSource* dSrcVal;
};

// The window for the block's item (EPMRPrmId of the template EPMRTpId);
// an item without a text indicator gets the message and 0.
int ExecEPMRTpItmVal(TEPMCPrm* prm, TReportPrm* reportPrm, TDtMdObj* dtMdObj);
