#pragma once
// TPodr: a department of a medical organisation (table PODR), loaded by
// key or found by its joined code within an institution.
#include "UnModel.h"

class TPodr : public TObjModel {
public:
  explicit TPodr(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TPodr"; }
  void Clear() override;
  bool DoLoad() override;

  void SetLpuId(int v) { FLpuId = v; }
  void SetCdJoin(const QString& v) { FPodrCdJoin = v; }
  // The department of LpuId with PODR_CD_JOIN = PodrCdJoin; not found on a
  // cleared object: "Значение поля 'Подразделение' не найдено ...".
  bool FindByCdJoin();

  // The department with the federal code and the branch code (NULL for an
  // empty text), the medical profile and, unless Null or 0, the bed
  // profile; not found: "Не найден код подразделения МО: ...".
  bool FindByF033(const QString& cdF033, const QString& otdCd, qint16 prfMdId, const QVariant& prfBdId);
  // The same without the profile test, for a file that names no profile
  // (the registry XML of examinations): the one department of the codes, an
  // empty otdCd not narrowing them; several: "Подразделение МО не определено
  // однозначно: ...", with their codes.
  bool FindByF033Codes(const QString& cdF033, const QString& otdCd) { return FindF033(cdF033, otdCd, -1, QVariant(), false); }

  const QString& PodrName() const { return FPodrName; }
  const QString& PodrNameJoin() const { return FPodrNameJoin; }
  int LpuId() const { return FLpuId; }
  const QString& PodrCd() const { return FPodrCd; }
  const QString& PodrCdJoin() const { return FPodrCdJoin; }

private:
  bool FindF033(const QString& cdF033, const QString& otdCd, qint16 prfMdId, const QVariant& prfBdId, bool profile);
  QString FPodrName;
  QString FPodrNameJoin;
  int FLpuId = -1;
  QString FPodrCd;
  QString FPodrCdJoin;
};
