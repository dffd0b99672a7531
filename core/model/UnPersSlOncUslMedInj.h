#pragma once
// TPrsSlOncUslMedInj: one injection of a medicine of an oncology treatment
// service (table PERSSLONCUSLMEDINJ; Id = PRSSLONCUSLMDINJ_ID, OwnerId =
// PRSSLONCUSLMD_ID), natural key medicine and date; TPrsSlOncUslMedInjLst:
// the injections of one medicine. Price is the drug's price valid on the
// injection date (read only).
#include "UnModel.h"

#include <QDate>

class TPrsSlOncUslMedInj : public TObjModel {
public:
  explicit TPrsSlOncUslMedInj(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TPrsSlOncUslMedInj"; }
  void Clear() override;
  int GetNewId() override;
  void GetDeleteSql(QString& sql) override;
  void GetUpdateSql(QString& sql) override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  bool DoLoad() override;
  bool DoLoadFromDataSet(TDataSet* dataSet) override;

  void SetInjDt(const QDate& v) { FInjDt = v; }
  void SetInpQtty(double v) { FInpQtty = v; }
  void SetAllQtty(double v) { FAllQtty = v; }
  const QDate& InjDt() const { return FInjDt; }
  double InpQtty() const { return FInpQtty; }
  double AllQtty() const { return FAllQtty; }
  double Price() const { return FPrice; }  // four decimals, as a currency value
  bool Red() const { return FRed; }

  // The price as a currency value: four decimals, 0 for none.
  static double CurrencyPrice(const QVariant& v);

private:
  QDate FInjDt;
  double FInpQtty = 0, FAllQtty = 0, FPrice = 0;
  bool FRed = false;
};

class TPrsSlOncUslMedInjLst : public TObjModelLst {
public:
  TPrsSlOncUslMedInjLst(bool ownsObjects, TDtMdObj* dtMdObj);
  bool FillList() override;
  TDataSet* OpenDataSet() override;
};

// Opens sql with the parameters on the query; the caller reads and closes it.
TIBQuery* OncOpenQuery(TIBQuery* q, const QString& sql, const TSqlParams& params);
