#pragma once
// TUsl: one medical service of the institution's service tree (table USL)
// with its prices, operation links, visit goals and department links;
// TUslLst: services exported and imported with their operation links;
// TUslVisGlLst: the visit goals of a service.
#include "UnModel.h"

class TUslPriceLst;
class TUslOperLst;
class TUslPodrLst;

class TUslVisGlLst : public TObjModelLst {
public:
  TUslVisGlLst(bool ownsObjects, TDtMdObj* dtMdObj);
};

class TUsl : public TObjModel {
public:
  explicit TUsl(TDtMdObj* dtMdObj);
  ~TUsl() override;
  QString ClassName() const override { return "TUsl"; }
  void Clear() override;
  int GetNewId() override;
  // The service with the same parent and USL_CDE.
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  bool DoLoadFromDataSet(TDataSet* dataSet) override;
  bool LoadFromXml(TXmlNode* node) override;
  // The base post, then the operation links under the service's key.
  bool Post(TStringList* log) override;
  bool SaveToXml(TXmlNode* parent) override;

  // Reads the row ("Услуга с Id: %d не найдена!" when missing) and the
  // child lists that Details name.
  bool LoadWithDetails();
  // The service of the external code (CdExt) valid on the date with the
  // telemedicine flag: Id and the seller code; none or several fail.
  bool FindByCdExtOnDate(bool tele, const QDate& date);
  // "3, 7": the departments of the department links.
  void GetPodrIdList(QString& list) const;

  const QString& CdExt() const { return FCdExt; }
  const QString& CdJoin() const { return FCdJoin; }
  const QString& NameJoin() const { return FNameJoin; }
  qint16 Lev() const { return FLev; }
  const QString& Cde() const { return FCde; }
  const QString& Name() const { return FName; }
  qint16 MmCnt() const { return FMmCnt; }
  bool Chosen() const { return FChosen; }
  TUslPriceLst* PriceLst() const { return FPriceLst; }
  TUslOperLst* OperLst() const { return FOperLst; }
  TUslVisGlLst* VisGlLst() const { return FVisGlLst; }
  TUslPodrLst* PodrLst() const { return FPodrLst; }
  int SelrCd() const { return FSelrCd; }
  const QDate& DtBeg() const { return FDtBeg; }
  int UslGrpCd() const { return FUslGrpCd; }
  bool CalcForWork() const { return FCalcForWork; }
  bool IsPodush() const { return FIsPodush; }
  bool IsTele() const { return FIsTele; }
  bool PrsDirReq() const { return FPrsDirReq; }
  bool OperReq() const { return FOperReq; }
  int UslTpId() const { return FUslTpId; }

  void SetCdExt(const QString& v) { FCdExt = v; }
  void SetCdJoin(const QString& v) { FCdJoin = v; }
  void SetNameJoin(const QString& v) { FNameJoin = v; }
  void SetLev(qint16 v) { FLev = v; }
  void SetCde(const QString& v) { FCde = v; }
  void SetName(const QString& v) { FName = v; }
  void SetChosen(bool v) { FChosen = v; }
  void SetMmCnt(qint16 v) { FMmCnt = v; }
  void SetSelrCd(int v) { FSelrCd = v; }
  void SetDtBeg(const QDate& v) { FDtBeg = v; }
  void SetUslGrpCd(int v) { FUslGrpCd = v; }
  void SetCalcForWork(bool v) { FCalcForWork = v; }
  void SetIsPodush(bool v) { FIsPodush = v; }
  void SetIsTele(bool v) { FIsTele = v; }
  void SetPrsDirReq(bool v) { FPrsDirReq = v; }
  void SetOperReq(bool v) { FOperReq = v; }
  void SetUslTpId(int v) { FUslTpId = v; }

  static constexpr int cNameShLen = 128;

private:
  bool LoadDetailLists(bool withPrices);

  QString FCdExt;
  QString FCdJoin;
  QString FNameJoin;
  qint16 FLev = 0;
  QString FCde;
  QString FName;
  qint16 FMmCnt = 10;
  bool FChosen = false;
  TUslPriceLst* FPriceLst = nullptr;
  TUslOperLst* FOperLst = nullptr;
  TUslVisGlLst* FVisGlLst = nullptr;
  TUslPodrLst* FPodrLst = nullptr;
  int FSelrCd = -1;
  QDate FDtBeg;
  int FUslGrpCd = -1;
  bool FCalcForWork = false;
  bool FIsPodush = false;
  bool FIsTele = false;
  bool FPrsDirReq = false;
  bool FOperReq = false;
  int FUslTpId = -1;
};

class TUslLst : public TObjModelLst {
public:
  TUslLst(bool ownsObjects, TDtMdObj* dtMdObj);
};
