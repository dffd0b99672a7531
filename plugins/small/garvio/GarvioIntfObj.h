#pragma once
// TGarvioIntfObj: the validation library's interface object. It attaches its
// own database component to the caller's connection and checks institution
// ids against LPU, filling the caller's TVarPrm.
#include "IntfGarvio.h"

#include <memory>

class TDtMdObj;
class TDtMdQry;
class TIBDatabase;

class TGarvioIntfObj : public TPlugInIntfObj<IntfGarvio> {
public:
  explicit TGarvioIntfObj(TVarPrm* varPrm);

  void SetDBHandle(TDBHandle handle) override;
  // -1: refused when required, else accepted untouched. Any other id is
  // read from LPU and its region, code and name copied into the block; an id
  // without a row is refused, except 0, which a cleared field passes and
  // which gives empty texts. A refusal or a database error leaves its text
  // in ErrMsg and gives false; nothing is raised. A null block gives false.
  bool ValidateLPU(bool required, TVarPrm* prm) override;

protected:
  // Commits the read transaction when active and lets go of the caller's
  // connection, which stays open.
  ~TGarvioIntfObj() override;

private:
  void ReadLpu(TVarPrm& prm);

  TVarPrm* FVarPrm;
  TDBHandle FDBHandle = nullptr;
  std::unique_ptr<TIBDatabase> FDatabase;
  std::unique_ptr<TDtMdObj> FDtMdObj;
  std::unique_ptr<TDtMdQry> FDtMdQry;
};
