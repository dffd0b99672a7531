#pragma once
// TPrsSlUsl: one service of a case (owner id = PRSSL_ID; table
// PERSSLUCHUSL) with its service, its single V001 operation and the group
// number and required flag it has in the template of the case's only
// examination kind. Rows are only inserted.
#include "UnVisitMed.h"

class TOper;
class TTmplMdExm;
class TUsl;

class TPrsSlUsl : public TPrsSlUslItem {
public:
  explicit TPrsSlUsl(TDtMdObj* dtMdObj);
  ~TPrsSlUsl() override;
  QString ClassName() const override { return "TPrsSlUsl"; }
  int GetNewId() override;
  void Clear() override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  // The row, the operation (looked up on the case's creation date, today
  // when it has none) and the template's group and required flag when the
  // case has exactly one examination kind.
  bool DoLoad() override;
  bool LoadFromXml(TXmlNode* node) override;
  // The statement Load reads its row with (PERSSLUCHUSL PrsSlU, PERSSLUCH
  // PrsSl, USLOPERATION UOper, OPERATION Op), with more columns (each
  // beginning with a comma), more joins and another condition: a run can
  // read the services of many cases in one statement.
  static QString LoadSql(const QString& columns, const QString& joins, const QString& where);

  TUsl* Usl() const { return FUsl; }
  TOper* Oper() const { return FOper; }
  TTmplMdExm* TmplMdExm() const { return FTmplMdExm; }
  bool UslExec() const { return FUslExec; }
  bool UslPay() const { return FUslPay; }
  qint16 UslSrce() const { return FUslSrce; }
  double Price() const { return FPrice; }
  void SetUslExec(bool v) { FUslExec = v; }
  void SetUslPay(bool v) { FUslPay = v; }
  void SetUslSrce(qint16 v) { FUslSrce = v; }
  void SetPrice(double v) { FPrice = v; }
  int UslKey() const override;
  void SetUslKey(int value) override;
  void SetUslPayFlag(bool value) override { FUslPay = value; }
  void SetPriceValue(double value) override { FPrice = value; }

private:
  TUsl* FUsl = nullptr;
  TOper* FOper = nullptr;
  TTmplMdExm* FTmplMdExm = nullptr;
  bool FUslExec = false;
  bool FUslPay = false;
  qint16 FUslSrce = -1;
  double FPrice = 0;
};
