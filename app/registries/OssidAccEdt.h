#pragma once
// TfrmOssidAccEdt "Счет": the editor of a registry account. A new account
// (mode 0) is formed by insurer (tab "МСК") or by region (tab "Регион") for
// the ticked service types and registry kinds and takes its rows when it is
// inserted; an existing account (mode 1) changes only its own columns. The
// file name is built from the institution's code, the customer, the period,
// the registry type and the number.
#include "FormBase.h"
#include "ReestrDialogs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QDateEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QPushButton;
class TCheckListBox;
class TDtMdReestr;
class TOssidAcc;
class TframeChLstBox;

class TfrmOssidAccEdt : public TFormBase, public IOssidAccEdtForm {
  Q_OBJECT
public:
  explicit TfrmOssidAccEdt(QWidget* owner = nullptr);
  ~TfrmOssidAccEdt() override;

  void SetDtMdReestr(TDtMdReestr* dm) override { FDm = dm; }
  void SetOssidAcc(TOssidAcc* acc) override { FAcc = acc; }  // owned by the caller
  void SetEditMode(int mode) override { FMode = mode; }

  void OkClick();
  // The handlers the controls run, for the window and its tests.
  void UslTpChanged();
  void RefreshActiveTab();
  void InsCmpChanged();
  void RgnChanged();
  void OssidTypeChanged();
  void ShowCntrctDescr();
  void SetCustomer(const QVariant& inscCd);
  void ClearCustomer();
  void BuildFileName();

  QLineEdit* edOssidAccNmb;
  QDateEdit* dtTmPckOssidAccDt;
  QLineEdit* edOssidAccFileName;
  QLineEdit* edOssidAccName;
  QComboBox* cmbBxOssidType;
  QLabel* lblOssidFmtOut;
  QComboBox* cmbBxOssidFmtOut;
  QComboBox* cmbBxAddrFmt;
  QComboBox* cmbBxAddrTp;
  TframeChLstBox* frameChLstBoxUslTp;
  QCheckBox* chBxOssidAccCorrUslSmReq;
  QCheckBox* chBxOssidAccPlatReq;
  QLabel* lblRule;
  QTabWidget* pgCtrl;
  QComboBox* cmbBxInsCmp;
  QComboBox* cmbBxRgn;
  QLabel* lblOssidTp;
  TCheckListBox* chLstBxOssidTp;
  QLabel* lblOssidTpDescr;
  QLineEdit* edOssidAccCustName;
  QToolButton* btnCust;
  QToolButton* spBtnClearCustId;
  QLineEdit* edOssidAccCustAddr;
  QPlainTextEdit* memOssidAccCustBank;
  QRadioButton* rdOssidAccFTp0;
  QRadioButton* rdOssidAccFTp1;
  QLineEdit* edOssidAccNotes;
  QLineEdit* edCntrctId;
  QToolButton* btnLookupContract;
  QLabel* lblCntrctDescr;
  QLineEdit* edOssidAccPrice;
  QLabel* lblOssidHd;
  QLabel* lblCalcTp;
  QLabel* lblAccTp;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  void FormShow();
  void FillUslTpLst();
  void FillOssidTpLst(const QString& cond, const std::vector<std::pair<QString, QVariant>>& params);
  void FreeLists();
  QString UslTpCond() const;
  void SelectOssidTypeFromFileName();
  void TakeOssidType();
  void LookupCustomer();
  void LookupContract();

  TDtMdReestr* FDm = nullptr;
  TOssidAcc* FAcc = nullptr;
  int FMode = 0;
  bool FShown = false;
  QString FYearTx, FMonthTx;
  QString FTpCode, FTpLetter;
  int FTpKind = -1;
};
