#pragma once
// TfrmRefCRMEdt: "Свойства ККМ", the editor of one cash-register device:
// its connection settings (model, channel, port and speed from fixed code
// tables), texts, passwords and flags, and its code tables by parameter
// type. OK writes the device and its code rows in one transaction.
#include "FormBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDBGridEh;
class TDBNavigatorExt;
class TDataSource;
class TDtMdRefCRM;
class TFieldBinder;

class TfrmRefCRMEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmRefCRMEdt(QWidget* owner = nullptr);
  ~TfrmRefCRMEdt() override;

  void SetDtMdRefCRM(TDtMdRefCRM* dm) { FDm = dm; }

  void cmbBxConnectChannelClick();
  void cmbBxCRMDevPrmTpClick();
  void btnOkClick();

  QComboBox *cmbBxModel, *cmbBxConnectChannel, *cmbBxPortNumber, *cmbBxBaudRate, *cmbBxCRMDevPrmTp;
  QLabel *lblPortNumber, *lblBaudRate;
  QLineEdit *dbedDescr, *dbedSerialNumber, *dbedMachineName, *dbedAccessPassword, *dbedDefaultPassword, *dbedTimeout;
  // The administrator's (X report) and the system administrator's (Z report, reprint, statistics) passwords.
  QLineEdit *dbedAdminPassword, *dbedSysAdmPassword;
  QCheckBox *dbchBxUseAccessPassword, *dbchBxWriteLogFile;
  TDBNavigatorExt* DBNavigatorPrm;
  TDBGridEh* dbgEhCRMDevPrm;
  QPushButton *btnOk, *btnCancel;

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  void done(int result) override;             // FormClose

private:
  void BindDevice();
  void FillCodeList(QComboBox* box, const QString& field, const std::vector<std::pair<int, QString>>& codes);
  void StoreCode(QComboBox* box, const char* field);

  TDtMdRefCRM* FDm = nullptr;
  TDataSource* dSrcCRMDev;
  TDataSource* dSrcCRMDevPrm;
  std::vector<TFieldBinder*> FBinders;
};
