#pragma once
// TPrsSlOncUslMed: one medicine of an oncology drug-therapy service (table
// PERSSLONCUSLMED; Id = PRSSLONCUSLMD_ID, OwnerId = PRSSLONCUSL_ID), natural
// key service, scheme and drug, with its injections (InjLst, loaded with
// it); TPrsSlOncUslMedLst: the medicines of one service whose scheme and
// drug pair has an external code.
#include "UnModel.h"

#include <QDate>

class TPrsSlOncUslMedInjLst;

class TPrsSlOncUslMed : public TObjModel {
public:
  explicit TPrsSlOncUslMed(TDtMdObj* dtMdObj);
  ~TPrsSlOncUslMed() override;
  QString ClassName() const override { return "TPrsSlOncUslMed"; }
  void Clear() override;
  int GetNewId() override;
  void GetDeleteSql(QString& sql) override;
  void GetUpdateSql(QString& sql) override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  bool DoLoad() override;
  bool DoLoadFromDataSet(TDataSet* dataSet) override;
  // The injections go first, in the same transaction.
  bool DoDelete() override;

  // The scheme of MdThrSchCd valid on PrsSlOncDt with a drug link valid then:
  // MdThrSchId and MdThrSchName; false with the not-found text.
  bool FindScheme();

  void SetMdPrepId(int v) { FMdPrepId = v; }
  void SetMdThrSchCd(const QString& v) { FMdThrSchCd = v; }
  void SetMdThrSchId(int v) { FMdThrSchId = v; }
  void SetMdPrepDescr(const QString& v) { FMdPrepDescr = v; }
  void SetPrsSlOncDt(const QDate& v) { FPrsSlOncDt = v; }
  int MdPrepId() const { return FMdPrepId; }
  const QString& MdPrepCd() const { return FMdPrepCd; }
  const QString& MdPrepSchCdExt() const { return FMdPrepSchCdExt; }
  int MdThrSchId() const { return FMdThrSchId; }
  const QString& MdThrSchCd() const { return FMdThrSchCd; }
  const QString& MdThrSchName() const { return FMdThrSchName; }
  const QString& MdPrepDescr() const { return FMdPrepDescr; }
  const QDate& PrsSlOncDt() const { return FPrsSlOncDt; }
  TPrsSlOncUslMedInjLst* InjLst() const { return FInjLst; }

private:
  bool LoadDetails();
  int FMdPrepId = -1;
  QString FMdPrepCd, FMdPrepSchCdExt;
  int FMdThrSchId = -1;
  QString FMdThrSchCd, FMdThrSchName, FMdPrepDescr;
  QDate FPrsSlOncDt;
  TPrsSlOncUslMedInjLst* FInjLst = nullptr;
};

class TPrsSlOncUslMedLst : public TObjModelLst {
public:
  TPrsSlOncUslMedLst(bool ownsObjects, TDtMdObj* dtMdObj);
  bool FillList() override;
  TDataSet* OpenDataSet() override;
};
