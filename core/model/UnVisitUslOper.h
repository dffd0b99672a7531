#pragma once
// TVisUslOperAdd: an additional operation of a visit service, stored as its
// own VISITUSL row under the main row (ParentId = VISUSL_ID_PAR, OwnerId =
// the visit), with labour units (UET) and a tooth number;
// TVisUslOperAddLst: the rows under one visit service.
#include "UnModel.h"

class TOper;

class TVisUslOperAdd : public TObjModel {
public:
  explicit TVisUslOperAdd(TDtMdObj* dtMdObj);
  ~TVisUslOperAdd() override;
  QString ClassName() const override { return "TVisUslOperAdd"; }
  void Clear() override;
  int GetNewId() override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  // Without a parent the row becomes a main service of the visit.
  void GetUpdateSql(QString& sql) override;
  void GetDeleteSql(QString& sql) override;
  // The row's VISITDS diagnoses go with it, in the same transaction.
  bool DoDelete() override;
  bool DoLoad() override;

  // Looks the code up on the date and posts, in an own write transaction.
  bool SaveOnDate(const QDate& date);
  bool UslHasOperations(int uslId);
  void GetMainMdSpcId(int mdPrsSetId, QVariant& mdSpcId);

  TOper* Oper() const { return FOper; }
  qint16 UetCnt() const { return FUetCnt; }
  double UetQtty() const { return FUetQtty; }
  qint16 ToothNmb() const { return FToothNmb; }
  void SetUetCnt(qint16 v) { FUetCnt = v; }
  void SetUetQtty(double v) { FUetQtty = v; }
  void SetToothNmb(qint16 v) { FToothNmb = v; }

private:
  // The columns an update writes, with the values of the entity now.
  TSqlParams RowValues() const;
  TOper* FOper = nullptr;
  // The row as DoLoad read it, in RowValues' form with the visit, count and
  // quantity a move to the main list sets: empty when not loaded.
  TSqlParams FRead;
  qint16 FUetCnt = 1;
  double FUetQtty = 0;
  qint16 FToothNmb = -1;
};

class TVisUslOperAddLst : public TObjModelLst {
public:
  TVisUslOperAddLst(bool ownsObjects, TDtMdObj* dtMdObj);
  void SetVisUslIdPar(const QVariant& v) { FVisUslIdPar = v; }
  const QVariant& VisUslIdPar() const { return FVisUslIdPar; }
  bool FillList() override;
  bool ContainsOperCd(const QString& code) const;
  // "code (Кол УЕТ = 3.00); code2", or "<Не задано>" for no rows.
  void GetDescr(QString& descr) const;

private:
  QVariant FVisUslIdPar;
};
