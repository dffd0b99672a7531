#pragma once
// TMedPrepPrice: one dated price of a medicine (MEDPREPPRICE); the medicine
// is the owner. TMedPrep: a medicine (MEDPREP) as far as its delete needs it:
// its prices and schemes are dependants that refuse the delete.
#include <QDate>
#include <QVariant>

#include "UnModel.h"

class TMedPrepPrice : public TObjModel {
public:
  explicit TMedPrepPrice(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TMedPrepPrice"; }
  int GetNewId() override;
  void Clear() override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  void GetUpdateSql(QString& sql) override;
  void GetDeleteSql(QString& sql) override;
  bool DoLoad() override;

  double Price() const { return FPrice; }
  const QDate& DtBeg() const { return FDtBeg; }
  const QVariant& DtEnd() const { return FDtEnd; }
  void SetPrice(double v) { FPrice = v; }
  void SetDtBeg(const QDate& v) { FDtBeg = v; }
  void SetDtEnd(const QVariant& v) { FDtEnd = v; }

private:
  double FPrice = 0;
  QDate FDtBeg;
  QVariant FDtEnd;
};

class TMedPrep : public TObjModel {
public:
  explicit TMedPrep(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TMedPrep"; }
  void GetDependentSql(TObjDependent kind, QString& sql, QString& caption) override;
  void GetDeleteSql(QString& sql) override;
};
