#pragma once
// TPrsSlSpcOccur: one special case of a case (owner id = PRSSL_ID; table
// PERSSLUCHSPCOCCUR, no Id of its own); TPrsSlSpcOccurLst: the special cases
// of one case, filled by its users.
#include "UnModel.h"

class TSpcOccur;

class TPrsSlSpcOccur : public TObjModel {
public:
  explicit TPrsSlSpcOccur(TDtMdObj* dtMdObj);
  ~TPrsSlSpcOccur() override;
  QString ClassName() const override { return "TPrsSlSpcOccur"; }
  void Clear() override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  void GetDeleteSql(QString& sql) override;

  TSpcOccur* SpcOccur() const { return FSpcOccur; }

private:
  TSpcOccur* FSpcOccur = nullptr;
};

class TPrsSlSpcOccurLst : public TObjModelLst {
public:
  TPrsSlSpcOccurLst(bool ownsObjects, TDtMdObj* dtMdObj);
};
