#pragma once
// TPrsSlOncUsl: one treatment service of an oncology case (table
// PERSSLONCUSL; Id = PRSSLONCUSL_ID, OwnerId = PRSSLONC_ID), natural key case
// and service type, with its medicines (MedLst, loaded with it).
#include "UnModel.h"

#include <QDate>
#include <QVariant>

class TPrsSlOncUslMedLst;

class TPrsSlOncUsl : public TObjModel {
public:
  explicit TPrsSlOncUsl(TDtMdObj* dtMdObj);
  ~TPrsSlOncUsl() override;
  QString ClassName() const override { return "TPrsSlOncUsl"; }
  void Clear() override;
  int GetNewId() override;
  void GetDeleteSql(QString& sql) override;
  void GetUpdateSql(QString& sql) override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  bool DoLoad() override;
  bool DoLoadFromDataSet(TDataSet* dataSet) override;
  // The medicines' injections and the medicines go first, in the same transaction.
  bool DoDelete() override;

  void SetOncUslTpId(qint16 v) { FOncUslTpId = v; }
  void SetOncUslHTpId(const QVariant& v) { FOncUslHTpId = v; }
  void SetOncLnMdThrId(const QVariant& v) { FOncLnMdThrId = v; }
  void SetOncClMdThrId(const QVariant& v) { FOncClMdThrId = v; }
  void SetOncRdThrTpId(const QVariant& v) { FOncRdThrTpId = v; }
  void SetPptr(bool v) { FPptr = v; }
  qint16 OncUslTpId() const { return FOncUslTpId; }
  const QVariant& OncUslHTpId() const { return FOncUslHTpId; }
  const QVariant& OncLnMdThrId() const { return FOncLnMdThrId; }
  const QVariant& OncClMdThrId() const { return FOncClMdThrId; }
  const QVariant& OncRdThrTpId() const { return FOncRdThrTpId; }
  bool Pptr() const { return FPptr; }
  const QDate& PrsSlOncDt() const { return FPrsSlOncDt; }
  TPrsSlOncUslMedLst* MedLst() const { return FMedLst; }

private:
  TSqlParams RowParams() const;
  qint16 FOncUslTpId = -1;
  QVariant FOncUslHTpId, FOncLnMdThrId, FOncClMdThrId, FOncRdThrTpId;
  bool FPptr = false;
  QDate FPrsSlOncDt;
  TPrsSlOncUslMedLst* FMedLst = nullptr;
};

// The services of an oncology record (OwnerId = PRSSLONC_ID).
class TPrsSlOncUslLst : public TObjModelLst {
public:
  TPrsSlOncUslLst(bool ownsObjects, TDtMdObj* dtMdObj);
  bool FillList() override;
  // The service rows of the record with its date, on IBqryRead3.
  TDataSet* OpenDataSet() override;
};
