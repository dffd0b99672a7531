#pragma once
// TUslPodr: the link of a service (OwnerId = USL_ID) to a department valid
// from a date (table USLPODR); TUslPodrLst: the links of one service.
#include "UnModel.h"

class TPodr;

class TUslPodr : public TObjModel {
public:
  explicit TUslPodr(TDtMdObj* dtMdObj);
  ~TUslPodr() override;
  QString ClassName() const override { return "TUslPodr"; }
  int GetNewId() override;
  void Clear() override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  void GetUpdateSql(QString& sql) override;
  void GetDeleteSql(QString& sql) override;
  bool DoLoad() override;  // the department's key only

  TPodr* Podr() const { return FPodr; }
  const QVariant& DtEnd() const { return FDtEnd; }
  const QDate& DtBeg() const { return FDtBeg; }
  void SetDtEnd(const QVariant& v) { FDtEnd = v; }
  void SetDtBeg(const QDate& v) { FDtBeg = v; }

private:
  TPodr* FPodr = nullptr;
  QVariant FDtEnd;
  QDate FDtBeg;
};

class TUslPodrLst : public TObjModelLst {
public:
  TUslPodrLst(bool ownsObjects, TDtMdObj* dtMdObj);
  bool FillList() override;
};
