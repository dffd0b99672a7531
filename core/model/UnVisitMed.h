#pragma once
// The visits of the object model in the form the case object needs:
// TVisUsl, a visit service (VISITUSL) with the case it is bound to, the
// service its additional operations are chosen for and, as the detail
// odVisitUslOperAdd, those operations;
// TVisUslLst, the services of one visit; TVisMd, a visit (VISITMED) with
// its patient and its services; TVisMdLst, the visits of a patient that
// still have a service bound to no case; TPrsSlUslLst, the services of a
// case (PERSSLUCHUSL), whose item class the case model supplies.
//
// A visit and its services are only ever updated here, never inserted:
// posting a visit writes its patient and then the case of each of its
// services.
#include "UnModel.h"

class TVisUslOperAddLst;

class TVisUsl : public TObjModel {
public:
  explicit TVisUsl(TDtMdObj* dtMdObj);
  ~TVisUsl() override;
  QString ClassName() const override { return "TVisUsl"; }
  void Clear() override;
  // "UPDATE VISITUSL SET PRSSL_ID ..." of the service.
  void GetUpdateSql(QString& sql) override;
  // The visit (owner id) and the case of the service; with the detail
  // odVisitUslOperAdd also its additional operations.
  bool Load() override;

  const QVariant& PrsSlId() const { return FPrsSlId; }
  // The case of the service; Null: bound to no case.
  void SetPrsSlId(const QVariant& value) { FPrsSlId = value; }
  // The tariff service whose operations may be added; -1 for none.
  int UslId() const { return FUslId; }
  void SetUslId(int value) { FUslId = value; }
  // The operations stored under this service (VISUSL_ID_PAR).
  TVisUslOperAddLst* VisUslOperAddLst() const { return FOperLst; }

private:
  QVariant FPrsSlId;
  int FUslId = -1;
  TVisUslOperAddLst* FOperLst = nullptr;
};

class TVisUslLst : public TObjModelLst {
public:
  TVisUslLst(bool ownsObjects, TDtMdObj* dtMdObj);
  // Every service of the visit (owner id).
  bool FillList() override;
};

class TVisMd : public TObjModel {
public:
  explicit TVisMd(TDtMdObj* dtMdObj);
  ~TVisMd() override;
  QString ClassName() const override { return "TVisMd"; }
  void Clear() override;
  void GetUpdateSql(QString& sql) override;
  // The patient, and the services when odVisitUsl is registered.
  bool Load() override;
  // The base post; in the pass that writes the row (edit state) also the
  // services, each under this visit.
  bool Post(TStringList* log) override;

  int PrsId() const { return FPrsId; }
  void SetPrsId(int value) { FPrsId = value; }
  TVisUslLst* VisUslLst() const { return FVisUslLst; }

private:
  int FPrsId = -1;
  TVisUslLst* FVisUslLst = nullptr;
};

class TVisMdLst : public TObjModelLst {
public:
  TVisMdLst(bool ownsObjects, TDtMdObj* dtMdObj);
  // The visits of the patient (owner id) with a service bound to no case,
  // each with the detail kind odVisitUsl.
  bool FillList() override;
};

class TPrsSlUslLst : public TObjModelLst {
public:
  TPrsSlUslLst(bool ownsObjects, TObjModelClass itemClass, TDtMdObj* dtMdObj);
  // The services of the case (owner id).
  bool FillList() override;
};
