#pragma once
// TPrsSlOnc: the oncology data of a case, a visit service or a course as the
// exchange loads write it (table PERSSLONC; Id = PRSSLONC_ID, OwnerId = the
// patient PRS_ID), found by patient, diagnosis, date and its three owners
// and inserted when missing, with its services (TPrsSlOncUslLst).
#include "UnModel.h"

class TPrsSlOncUslLst;

class TPrsSlOnc : public TObjModel {
public:
  explicit TPrsSlOnc(TDtMdObj* dtMdObj);
  ~TPrsSlOnc() override;
  QString ClassName() const override { return "TPrsSlOnc"; }
  int GetNewId() override;
  // Every value Null or False, the detail odPrsSlOncUsl registered.
  void Clear() override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  // The row's patient, flags, stages and measures (not its code, date and
  // owners), then the services with their full rows.
  bool DoLoad() override;

  void SetDsunCd(const QVariant& v) { FDsunCd = v; }
  void SetOncMtsId(const QVariant& v) { FOncMtsId = v; }
  void SetOncNdId(const QVariant& v) { FOncNdId = v; }
  void SetOncRsnId(const QVariant& v) { FOncRsnId = v; }
  void SetOncStgId(const QVariant& v) { FOncStgId = v; }
  void SetOncTmrId(const QVariant& v) { FOncTmrId = v; }
  void SetPrsCsId(const QVariant& v) { FPrsCsId = v; }
  void SetPrsSlId(const QVariant& v) { FPrsSlId = v; }
  void SetDt(const QVariant& v) { FDt = v; }
  void SetVisUslId(const QVariant& v) { FVisUslId = v; }

  bool Susp() const { return FSusp; }
  const QVariant& OncRsnId() const { return FOncRsnId; }
  const QVariant& OncStgId() const { return FOncStgId; }
  const QVariant& OncTmrId() const { return FOncTmrId; }
  const QVariant& OncNdId() const { return FOncNdId; }
  const QVariant& OncMtsId() const { return FOncMtsId; }
  bool MtssRmt() const { return FMtssRmt; }
  const QVariant& Dose() const { return FDose; }
  const QVariant& FracCnt() const { return FFracCnt; }
  const QVariant& Weight() const { return FWeight; }
  const QVariant& Height() const { return FHeight; }
  const QVariant& Bsa() const { return FBsa; }
  TPrsSlOncUslLst* UslLst() const { return FUslLst; }

private:
  bool FSusp = false;
  QVariant FOncRsnId, FOncStgId, FOncTmrId, FOncNdId, FOncMtsId;
  bool FMtssRmt = false;
  QVariant FDose, FFracCnt, FWeight, FHeight, FBsa;
  QVariant FDsunCd, FDt, FPrsSlId, FPrsCsId, FVisUslId;
  TPrsSlOncUslLst* FUslLst = nullptr;
};
