#pragma once
// TDoviraIntfObj: the contracts library's interface object. It attaches its
// own database component to the host's connection and makes the library's
// lookup and validation services on it; the other two calls do nothing.
#include "IntfDovira.h"

#include <memory>

class TDtMdObj;
class TIBDatabase;

class TDoviraIntfObj : public TPlugInIntfObj<IntfDovira> {
public:
  // Copies the scale pair of the block into the form scale.
  explicit TDoviraIntfObj(TCntrctPrm* cntrctPrm);

  void SetDBHandle(TDBHandle handle) override;
  void DoNothing() override {}
  std::int32_t GetZero() override { return 0; }

protected:
  // Disconnects (the host's connection stays open), commits nothing.
  ~TDoviraIntfObj() override;

private:
  TCntrctPrm* FCntrctPrm;
  TDBHandle FDBHandle = nullptr;
  std::unique_ptr<TIBDatabase> FDatabase;
  std::unique_ptr<TDtMdObj> FDtMdObj;
};
