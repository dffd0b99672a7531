#pragma once
// TOssidIntfObj: the registry library's interface object, one per registry
// operation of the host (export, SetHelpContext, SetDBHandle, SetDBLogin,
// one operation, release). It works on its own database component attached to
// the host's connection, with its own settings store, lookups, address
// service and calculation module. No exception leaves it: each goes to the
// host's exception handler.
#include "IntfOssid.h"

#include <QStringList>
#include <functional>
#include <memory>

class TDtMdAddr;
class TClientDataSet;
class TDtMdLookup;
class TDtMdObj;
class TDtMdOssidIB;
class TDtMdOssidRslt;
class TIBDatabase;

class TOssidIntfObj : public TPlugInIntfObj<IntfOssid> {
public:
  explicit TOssidIntfObj(TReestrPrm* reestrPrm);

  // Attaches to the host's connection (no second log-in), reloads the
  // system settings, makes TReestrPrm.LPUId current and gives the result
  // of loading its settings; a null handle gives false with a message.
  bool SetDBHandle(TDBHandle handle) override;
  void SetDBLogin(const char* databaseName, const char* params) override;
  void SetHelpContext(std::int32_t helpContext) override { FHelpContext = helpContext; }
  std::int32_t HelpContext() const { return FHelpContext; }

  bool CalcRegistry() override;
  void PrintAccountRegister() override;
  void MakeDBF() override;
  void MakeDBFExt() override;
  void MakeXML() override;
  bool MakeXLS() override;
  bool MakeXLSExt() override;
  bool SetRegistryKind() override;
  bool SetRegistryPrice() override;
  bool CorrRegistryRounding() override;
  bool MakeAccountItems() override;
  bool SetAccountKind() override;
  bool MakeXMLParts() override;
  bool ExportRegistryFile() override;
  bool PrintRegistryByInsKind() override;
  bool PrintRegistryByKind() override;
  bool PrintRegistryByUsl() override;
  bool PrintRegistryGrouped() override;
  bool PrintRegistryByInsurer() override;
  bool PrintRegistryByVisit() override;

  TDtMdObj* DtMdObj() const { return FDtMdObj.get(); }
  TDtMdOssidIB* DtMdOssidIB() const { return FDtMdOssidIB.get(); }
  TDtMdOssidRslt* DtMdOssidRslt() const { return FDtMdOssidRslt.get(); }

protected:
  // Commits the read transaction, lets go of the host's connection (which
  // stays open with its transactions), frees the library's services and
  // lets go of the host's window.
  ~TOssidIntfObj() override;

private:
  // An operation's body once connected; refused before SetDBHandle; an
  // exception goes to the handler and gives false.
  bool Run(const std::function<bool()>& body);
  // The header items of TReestrPrm.OssidHdItmIdSet as integers; raises for
  // a list that is not one.
  QList<qint64> OssidHdItmIds() const;
  // A single calculation step over the item list as a checked comma list.
  bool RunHdItmStep(const std::function<bool(const QString&)>& step);
  // The account head of TReestrPrm.AccIdSet and UslIdSet; its error in an
  // error box.
  bool LoadAccHead();
  // One of the two account workbooks into TReestrPrm.OutDir.
  bool RunExcel(bool lines);
  bool RunBlockDbf(bool layoutB);
  // The output module's last error in an error box; a run cancelled by the
  // user leaves none and shows nothing.
  void ShowRunError();
  // A registry report's dataset printed with TReestrPrm.RepFileName; false
  // with the module's error shown when there is none or it did not print.
  bool PrintSel(TClientDataSet* ds);
  bool RunHdItmReport(TClientDataSet* (TDtMdOssidRslt::*open)(int, int));

  std::unique_ptr<TIBDatabase> FDatabase;
  TReestrPrm* FReestrPrm;
  std::int32_t FHelpContext = 0;
  std::unique_ptr<TDtMdObj> FDtMdObj;
  std::unique_ptr<TDtMdAddr> FDtMdAddr;
  std::unique_ptr<TDtMdLookup> FDtMdLookup;
  std::unique_ptr<TDtMdOssidIB> FDtMdOssidIB;
  QStringList FPriceErrors;
  std::unique_ptr<TDtMdOssidRslt> FDtMdOssidRslt;
};
