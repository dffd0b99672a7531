#pragma once
// TUslOper: the link of a service (OwnerId = USL_ID) to an operation of the
// V001 nomenclature valid from a date (table USLOPERATION); TUslOperLst:
// the links of one service.
#include "UnModel.h"

class TOper;

class TUslOper : public TObjModel {
public:
  explicit TUslOper(TDtMdObj* dtMdObj);
  ~TUslOper() override;
  QString ClassName() const override { return "TUslOper"; }
  int GetNewId() override;
  void Clear() override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  void GetUpdateSql(QString& sql) override;
  void GetDeleteSql(QString& sql) override;
  bool DoLoad() override;
  // OPER_CD, USLOPER_DT_BEG, USLOPER_DT_END; the code is looked up valid on
  // the begin date.
  bool LoadFromXml(TXmlNode* node) override;
  bool SaveToXml(TXmlNode* parent) override;

  TOper* Oper() const { return FOper; }
  const QVariant& DtEnd() const { return FDtEnd; }
  const QDate& DtBeg() const { return FDtBeg; }
  void SetDtEnd(const QVariant& v) { FDtEnd = v; }
  void SetDtBeg(const QDate& v) { FDtBeg = v; }

private:
  QVariant FDtEnd;
  QDate FDtBeg;
  TOper* FOper = nullptr;
};

class TUslOperLst : public TObjModelLst {
public:
  TUslOperLst(bool ownsObjects, TDtMdObj* dtMdObj);
  bool FillList() override;
};
