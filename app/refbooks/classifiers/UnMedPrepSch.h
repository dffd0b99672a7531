#pragma once
// TMedPrepSch: one dated application scheme of a medicine (MEDPREPSCH): the
// therapy scheme's code and the extended identifier; the medicine is the owner.
#include <QDate>
#include <QVariant>

#include "UnModel.h"

class TMedPrepSch : public TObjModel {
public:
  explicit TMedPrepSch(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TMedPrepSch"; }
  int GetNewId() override;
  void Clear() override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  void GetUpdateSql(QString& sql) override;
  void GetDeleteSql(QString& sql) override;
  bool DoLoad() override;

  const QString& MdThrSchCd() const { return FMdThrSchCd; }
  const QString& CdExt() const { return FCdExt; }
  const QDate& DtBeg() const { return FDtBeg; }
  const QVariant& DtEnd() const { return FDtEnd; }
  void SetMdThrSchCd(const QString& v) { FMdThrSchCd = v; }
  void SetCdExt(const QString& v) { FCdExt = v; }
  void SetDtBeg(const QDate& v) { FDtBeg = v; }
  void SetDtEnd(const QVariant& v) { FDtEnd = v; }

private:
  QString FMdThrSchCd, FCdExt;
  QDate FDtBeg;
  QVariant FDtEnd;
};
