#pragma once
// TCRMIntfObj: the cash-register library's interface object. It reads the
// register's settings and code translations on its own database component
// attached to the host's connection, then runs one operation through the
// driver that the host's DriverVersion chooses. Every failure is shown in
// an error box and gives false; nothing is raised to the host.
#include "IntfFennick.h"

#include "CrmDevice.h"

#include <QString>
#include <functional>
#include <memory>

class TCrmDriver;
class TDtMdObj;
class TDtMdQry;
class TIBDatabase;
class TfrmCheckView;

class TCRMIntfObj : public TPlugInIntfObj<IntfFennick> {
public:
  explicit TCRMIntfObj(TCRMPrm* prm);

  bool CloseShift() override;
  bool PrintXReport() override;
  bool PrintCheck() override;
  bool PrintCheckByFDNmb() override;
  void ShowDriverSetup() override;
  bool ShowOFDStat() override;
  void SetHelpContext(std::int32_t helpContext) override { FHelpContext = helpContext; }
  void SetCashCheck(TCashCheck* check) override { FCheck = check; }
  void SetDBHandle(TDBHandle handle) override;

  // The driver of a DriverVersion (0..3), null for any other.
  static std::unique_ptr<TCrmDriver> NewDriver(int driverVersion, bool testMode, TfrmCheckView* view);

protected:
  ~TCRMIntfObj() override;

private:
  using TDriverOp = std::function<bool(TCrmDriver&)>;
  // The register password an operation cannot do without.
  enum class TNeed { Nothing, Admin, SysAdm };
  // Checks the version and the receipt, runs the connection step, the
  // operation and the disconnection; each failure shows its box.
  bool RunRegisterOp(TNeed need, const TDriverOp& op);
  bool CanRun();
  bool LoadDevice(TNeed need);
  void Disconnect();
  bool Failed(const QString& message);

  TCRMPrm* FPrm;
  std::int32_t FHelpContext = 0;
  int FDriverVersion = 0;
  bool FTestMode = false;
  TCashCheck* FCheck = nullptr;
  TDBHandle FDBHandle = nullptr;
  QString FLastError;
  TCrmDevice FDevice;
  std::unique_ptr<TIBDatabase> FDatabase;
  std::unique_ptr<TDtMdObj> FDtMdObj;
  std::unique_ptr<TDtMdQry> FDtMdQry;
  std::unique_ptr<TfrmCheckView> FCheckView;
  std::unique_ptr<TCrmDriver> FDriver;
};
