#pragma once
// TEPMRTpGrp: one group of medical-record templates (table EPMRTPGRP): a
// code and a name. A code another group has is refused on insert and on
// edit; a group that templates still name is not deleted.
#include "UnModel.h"

class TEPMRTpGrp : public TObjModel {
public:
  explicit TEPMRTpGrp(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TEPMRTpGrp"; }
  bool Validate() override;
  int GetNewId() override;
  void Clear() override;
  void GetFindSql(QString& sql) override;
  void GetDuplicateSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  void GetUpdateSql(QString& sql) override;
  void GetDeleteSql(QString& sql) override;
  void GetDependentSql(TObjDependent kind, QString& sql, QString& caption) override;
  bool DoLoad() override;
  // Validate, then Post in a write transaction of its own; a duplicate
  // code is a failure with its message.
  bool Save() override;

  static constexpr int cNameLen = 64;

  short Code() const { return FCode; }
  const QString& Name() const { return FName; }
  void SetCode(short v) { FCode = v; }
  void SetName(const QString& v) { FName = v; }

private:
  short FCode = -1;
  QString FName;
};
