#pragma once
// TClinStatGrp: one clinical-statistical group (a row of CLINSTATGRP): its
// number within a service group, valid for a period. Finds a group's key by
// its number on a date and writes a group with one bound insert or update in
// the caller's write transaction (it starts, commits and rolls back none).
#include <QDate>
#include <QString>
#include <QVariant>

class TDtMdObj;

class TClinStatGrp {
public:
  explicit TClinStatGrp(TDtMdObj* dtMdObj);
  // The table's values; the last error and the database object stay.
  void Clear();
  // The key of the group with the number valid on the date (any service
  // group); false with "Не найдена КСГ: %s" or the error in LastError.
  bool FindIdByNmb(const QDate& date);
  // A new key from GEN_CSG_ID when none is set; false with the database's
  // error text in error.
  bool Insert(QString& error);
  // Name, begin and end date of the row with the key; number and service
  // group stay as stored.
  bool Update(QString& error);

  void SetDtBeg(const QDate& v) { FDtBeg = v; }
  void SetDtEnd(const QVariant& v) { FDtEnd = v; }
  void SetId(int v) { FId = v; }
  void SetName(const QString& v) { FName = v; }
  void SetCsgNmb(const QString& v) { FCsgNmb = v; }
  void SetDtMdObj(TDtMdObj* v) { FDtMdObj = v; }
  void SetUslGrpId(int v) { FUslGrpId = v; }

  const QString& Name() const { return FName; }
  const QVariant& DtEnd() const { return FDtEnd; }
  const QDate& DtBeg() const { return FDtBeg; }
  int Id() const { return FId; }
  const QString& CsgNmb() const { return FCsgNmb; }
  int UslGrpId() const { return FUslGrpId; }
  const QString& LastError() const { return FLastError; }

  static constexpr int cNameMaxLen = 240;

private:
  bool Write(const QString& sql, bool withKey, QString& error);

  QString FName;
  QVariant FDtEnd;
  QDate FDtBeg;
  int FId = -1;
  QString FCsgNmb;
  int FUslGrpId = -1;
  QString FLastError;
  TDtMdObj* FDtMdObj;
};
