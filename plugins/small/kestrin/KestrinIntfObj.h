#pragma once
// TKestrinIntfObj: the system-functions library's interface object: the
// update check and the about box over the host's TSysPrm, on its own
// database component attached to the host's connection.
#include "IntfKestrin.h"

#include <memory>

class TDtMdObj;
class TIBDatabase;

class TKestrinIntfObj : public TPlugInIntfObj<IntfKestrin> {
public:
  // Makes the library's settings store and copies the block's scale pair
  // into the form scale.
  explicit TKestrinIntfObj(TSysPrm* sysPrm);

  // Attaches to the host's connection and loads the system-wide settings.
  void SetDBHandle(TDBHandle handle) override;
  void SetHelpContext(std::int32_t helpContext) override { FHelpContext = helpContext; }
  // TSysPrm.NewVersion := the published version, empty when none was read.
  void CheckUpdate() override;
  // The about box, modal; 1 when closed with OK (or Escape), 2 otherwise.
  std::int32_t ShowAbout() override;

protected:
  // Commits the read transaction when active and lets go of the host's
  // connection, which stays open.
  ~TKestrinIntfObj() override;

private:
  TSysPrm* FSysPrm;
  std::int32_t FHelpContext = 0;
  TDBHandle FDBHandle = nullptr;
  std::unique_ptr<TIBDatabase> FDatabase;
  std::unique_ptr<TDtMdObj> FDtMdObj;
};
