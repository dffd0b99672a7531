#pragma once
// TProfess: a profession with a code of at most six characters (table
// PROFESS); filled by its editor from the reference dataset.
#include "UnModel.h"

class TProfess : public TObjModel {
public:
  explicit TProfess(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TProfess"; }
  bool Validate() override;
  int GetNewId() override;
  void GetDeleteSql(QString& sql) override { sql.clear(); }
  void GetAfterPostSql(QString& sql) override { sql.clear(); }
  void GetUpdateSql(QString& sql) override;
  // A profession repeating either the code or the name of another is found.
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  void Clear() override;
  // The stored code and name of the profession of Id.
  bool DoLoad() override;

  // The next six-digit code over the whole table.
  void GetNextCd(QString& cd);
  void SetCd(const QString& v) { FCd = v; }
  void SetName(const QString& v) { FName = v; }
  const QString& Cd() const { return FCd; }
  const QString& Name() const { return FName; }

  static constexpr int cCdLen = 6;

private:
  QString FCd;
  QString FName;
};
