#pragma once
// TDtMdRefCRM: the data module of the cash-register devices: the devices
// (CRMDEV) and, for the device being edited, its three code tables
// (CRMDEVPRM of the types 0 receipt kind, 1 payment means, 2 VAT kind), all
// cached, written together by SaveCRMDev in the module's own write
// transaction. A new device gets its id from GEN_CRMD_ID while it is
// written, and its code rows (device id -1 until then) get it too.
#include <QObject>
#include <QString>
#include <QVariant>

class TDataSet;
class TIBDatabase;
class TIBQuery;
class TIBTransaction;
class TIBUpdateSQL;

class TDtMdRefCRM : public QObject {
public:
  static constexpr int cPrmTpCount = 3;

  TDtMdRefCRM(QObject* owner, TIBDatabase* db);
  ~TDtMdRefCRM() override;

  // Close and open the device list; errors to the application's handler.
  void OpenCRMDev();
  // The three code tables of the device.
  void OpenCRMDevPrm(const QVariant& crmdId);
  void CloseCRMDevPrm();
  void SetPrmTp(int type) { FPrmTp = type; }
  int PrmTp() const { return FPrmTp; }
  TIBQuery* PrmQuery(int type) const { return IBqryCRMDevPrm[type]; }
  // Posts what is being edited and writes every pending change in one
  // transaction; false (rolled back, ErrMsg) on failure.
  bool SaveCRMDev();
  // The model name of a code, empty for an unknown one.
  static QString ModelName(const QVariant& code);
  // The program's name of a value of a parameter type.
  static QString PrmValueName(int type, const QVariant& id);

  TIBTransaction* IBTrRead;
  TIBTransaction* IBTrWrite;
  TIBQuery* IBqryCRMDev;
  TIBUpdateSQL* IBupdCRMDev;
  TIBQuery* IBqryCRMDevPrm[cPrmTpCount];
  TIBUpdateSQL* IBupdCRMDevPrm[cPrmTpCount];
  int CRMDevId = -1;
  QString ErrMsg;

private:
  void SetupCRMDev();
  void SetupCRMDevPrm(int type);
  void CRMDevUpdateRecord(TDataSet* ds, int kind);
  int NewCRMDevId();
  void RenumberPrmRows(int crmdId);

  int FPrmTp = 0;
};
