#pragma once
// TPersPar: one representative (or parent) link of a patient, a row of
// PERSPAR: the patient PRS_CD, the representative person PRS_CD_PAR, the
// family relation FAMREL_ID and the treatment course of the birth
// PRSCS_ID_BITH. The pair is the key; Post inserts a missing pair or
// updates the relation and the birth course of a present one.
#include "UnModel.h"

class TPersPar : public TObjModel {
public:
  explicit TPersPar(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TPersPar"; }

  // "Не указано значение поля '%s'" for a missing patient, representative
  // or relation, kept as the last error.
  bool Validate() override;
  void Clear() override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  void GetUpdateSql(QString& sql) override;
  void GetDeleteSql(QString& sql) override;
  // The row of the current pair; a found row sets the fields and the id
  // (PRS_CD). An error is kept as the last error: false.
  bool DoLoad() override;
  bool LoadFromXml(TXmlNode*) override { return true; }
  bool SaveToXml(TXmlNode*) override { return true; }

  void SetPrsCd(int v) { FPrsCd = v; }
  void SetPrsCdPar(int v) { FPrsCdPar = v; }
  void SetFamRelId(int v) { FFamRelId = v; }
  void SetPrsCsIdBith(const QVariant& v) { FPrsCsIdBith = v; }
  int PrsCd() const { return FPrsCd; }
  int PrsCdPar() const { return FPrsCdPar; }
  int FamRelId() const { return FFamRelId; }
  const QVariant& PrsCsIdBith() const { return FPrsCsIdBith; }

private:
  int FPrsCd = -1;
  int FPrsCdPar = -1;
  int FFamRelId = -1;
  QVariant FPrsCsIdBith;
};
