#pragma once
// TOperCombined: one pair of operations that may be combined (table
// OPERATIONCOMBINED), valid from a date; TOperCombinedLst: the pairs of one
// operation (OwnerId) valid on the list's OnDate, by the combinable code.
#include "UnModel.h"

class TOperCombined : public TObjModel {
public:
  explicit TOperCombined(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TOperCombined"; }
  int GetNewId() override;
  void Clear() override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  void GetUpdateSql(QString& sql) override;
  void GetDeleteSql(QString& sql) override;
  bool DoLoad() override;
  bool DoLoadFromDataSet(TDataSet* dataSet) override;
  // OPER_CD, OPERCMBN_CD and OPERCMBN_DT_BEG; both codes are looked up
  // valid on the begin date.
  bool LoadFromXml(TXmlNode* node) override;

  const QVariant& DtEnd() const { return FDtEnd; }
  const QDate& DtBeg() const { return FDtBeg; }
  int OperIdCmbn() const { return FOperIdCmbn; }
  const QString& CmbnName() const { return FCmbnName; }
  const QString& CmbnCd() const { return FCmbnCd; }
  const QString& OperCd() const { return FOperCd; }
  void SetDtEnd(const QVariant& v) { FDtEnd = v; }
  void SetDtBeg(const QDate& v) { FDtBeg = v; }
  void SetOperIdCmbn(int v) { FOperIdCmbn = v; }

private:
  QVariant FDtEnd;
  QDate FDtBeg;
  int FOperIdCmbn = -1;
  QString FCmbnName;
  QString FCmbnCd;
  QString FOperCd;
};

class TOperCombinedLst : public TObjModelLst {
public:
  TOperCombinedLst(bool ownsObjects, TDtMdObj* dtMdObj);
  TDataSet* OpenDataSet() override;
};
