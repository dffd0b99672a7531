#pragma once
// The registry library Ossid ("OSSID.DLL"): one registry operation per
// method over the host's TReestrPrm. The last export argument is reserved
// (the host passes Null).
#include "PlugInBase.h"
#include "PlugInPrm.h"

class QVariant;

class IntfOssid : public IPlugInUnknown {
public:
  virtual bool SetDBHandle(TDBHandle handle) = 0;
  // After SetDBHandle: the host's database name and log-in parameters
  // ("name=value" lines joined by line feeds, UTF-8), so that the library
  // can open read attachments of its own beside the shared one. Kept in
  // memory only and dropped with the connection.
  virtual void SetDBLogin(const char* databaseName, const char* params) = 0;
  virtual void SetHelpContext(std::int32_t helpContext) = 0;
  virtual bool CalcRegistry() = 0;
  virtual void PrintAccountRegister() = 0;
  virtual void MakeDBF() = 0;
  virtual void MakeDBFExt() = 0;
  virtual void MakeXML() = 0;
  virtual bool MakeXLS() = 0;
  virtual bool MakeXLSExt() = 0;
  virtual bool SetRegistryKind() = 0;
  virtual bool SetRegistryPrice() = 0;
  virtual bool CorrRegistryRounding() = 0;
  virtual bool MakeAccountItems() = 0;
  virtual bool SetAccountKind() = 0;
  virtual bool MakeXMLParts() = 0;
  virtual bool ExportRegistryFile() = 0;
  virtual bool PrintRegistryByInsKind() = 0;
  virtual bool PrintRegistryByKind() = 0;
  virtual bool PrintRegistryByUsl() = 0;
  virtual bool PrintRegistryGrouped() = 0;
  virtual bool PrintRegistryByInsurer() = 0;
  virtual bool PrintRegistryByVisit() = 0;

protected:
  ~IntfOssid() = default;
};

using TCreateOssidIntf = void (*)(IntfOssid** intf, QWidget* appWindow, TPlugInExceptionProc onException, void* exceptionData, TPlugInHelpProc onHelp, void* helpData, const QIcon* icon, const char* title, const char* helpFile, TReestrPrm* reestrPrm, const QVariant* reserved);
inline constexpr const char* cCreateOssidIntf = "CREATEOSSIDINTF";
CORVINA_PLUGIN_EXPORT void CREATEOSSIDINTF(IntfOssid** intf, QWidget* appWindow, TPlugInExceptionProc onException, void* exceptionData, TPlugInHelpProc onHelp, void* helpData, const QIcon* icon, const char* title, const char* helpFile, TReestrPrm* reestrPrm, const QVariant* reserved);
