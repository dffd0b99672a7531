#pragma once
// TInsCmp: an insurance company (table INSCOMP) found by its text code.
#include "UnModel.h"

class TInsCmp : public TObjModel {
public:
  explicit TInsCmp(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TInsCmp"; }
  void Clear() override;

  void SetInscCde(const QString& v) { FInscCde = v; }
  void SetRgnCd(const QVariant& v) { FRgnCd = v; }
  // The insurer with INSC_CDE = InscCde (seen inside a running import).
  bool FindByCd();

  const QString& InscName() const { return FInscName; }
  const QString& InscCde() const { return FInscCde; }
  const QVariant& RgnCd() const { return FRgnCd; }

private:
  QString FInscName;
  QString FInscCde;
  QVariant FRgnCd;
};
