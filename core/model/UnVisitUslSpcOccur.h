#pragma once
// TSpcOccur: an entry of the special-case book SPCOCCURENCE;
// TVisUslSpcOccur: the link of a visit service (OwnerId) to a special case
// (table VISUSLSPCOCCUR, no key of its own); TVisUslSpcOccurLst: its users
// fill it.
#include "UnModel.h"

class TSpcOccur : public TObjModel {
public:
  explicit TSpcOccur(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TSpcOccur"; }
  void Clear() override;
  const QString& Cd() const { return FCd; }
  const QString& Name() const { return FName; }
  int UslTpId() const { return FUslTpId; }
  void SetCd(const QString& v) { FCd = v; }
  void SetName(const QString& v) { FName = v; }
  void SetUslTpId(int v) { FUslTpId = v; }
  // The entry of the code for the service type valid on the date (the first
  // row the server returns); an empty code succeeds with nothing looked up.
  // Not found: "Значение: '%s' не найдено в справочнике 'Особый случай'".
  bool FindByCdOnDate(qint16 uslTpId, const QDate& date);

private:
  QString FCd;
  QString FName;
  int FUslTpId = -1;
};

class TVisUslSpcOccur : public TObjModel {
public:
  explicit TVisUslSpcOccur(TDtMdObj* dtMdObj);
  ~TVisUslSpcOccur() override;
  QString ClassName() const override { return "TVisUslSpcOccur"; }
  void Clear() override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  TSpcOccur* SpcOccur() const { return FSpcOccur; }

private:
  TSpcOccur* FSpcOccur = nullptr;
};

class TVisUslSpcOccurLst : public TObjModelLst {
public:
  TVisUslSpcOccurLst(bool ownsObjects, TDtMdObj* dtMdObj);
};
