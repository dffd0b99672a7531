#pragma once
// The visits of the object model:
// TVisUsl, a visit service (VISITUSL) with its service, operation, case,
// diagnoses (TVisDSLst), special cases and, as the detail
// odVisitUslOperAdd, its additional operations;
// TVisUslLst, the top-level services of one visit; TVisMd, a visit
// (VISITMED) with its patient and its services; TVisMdLst, the visits of a
// patient that still have a service bound to no case; TPrsSlUslLst, the
// services of a case (PERSSLUCHUSL), whose item class the case model
// supplies, with the examination services built from the templates and
// priced from the price list.
//
// Two ways of writing:
// - the exchange loads build a tree (visit, services, diagnoses, special
//   cases) and Post the visit in browse state: every row is found by its
//   natural key or inserted, a found row is left unchanged and its key is
//   taken, so its children are written under it;
// - the case editor (SetUpdateOnly, set by TVisMdLst) loads stored visits
//   with all their service rows and only updates them: the patient of the
//   visit and the case of each service, in the edit pass of PostAll.
#include "DTools2Date.h"
#include "UnModel.h"

#include <QDateTime>

class TMedPersSet;
class TOper;
class TUsl;
class TVisDSLst;
class TVisUslOperAddLst;
class TVisUslSpcOccurLst;

class TVisUsl : public TObjModel {
public:
  explicit TVisUsl(TDtMdObj* dtMdObj);
  ~TVisUsl() override;
  QString ClassName() const override { return "TVisUsl"; }
  int GetNewId() override;
  void Clear() override;
  // Visit, service, operation, contract annex and parent (NULL for -1);
  // none for an update-only service.
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  // "UPDATE VISITUSL SET PRSSL_ID ..." of the service (the case editor).
  void GetUpdateSql(QString& sql) override;
  // The visit (owner id), the service and the case of the row; with the
  // detail odVisitUslOperAdd also its additional operations.
  bool DoLoad() override;
  bool LoadFromXml(TXmlNode* node) override;
  // The base post, then the diagnoses and the special cases under the
  // service's key; a failure is also shown in an error box.
  bool Post(TStringList* log) override;

  const QVariant& PrsSlId() const { return FPrsSlId; }
  // The case of the service; Null: bound to no case.
  void SetPrsSlId(const QVariant& value) { FPrsSlId = value; }
  // The service (USL_CD) of the row, also the tariff service whose
  // operations may be added; -1 for none.
  int UslId() const;
  void SetUslId(int value);
  void SetPrsSlClosed(bool v) { FPrsSlClosed = v; }
  void SetTppCd(qint16 v) { FTppCd = v; }
  void SetCnt(qint16 v) { FCnt = v; }
  void SetQty(double v) { FQty = v; }
  void SetOssidAccTpId(qint16 v) { FOssidAccTpId = v; }
  void SetCntrctAnnxId(int v) { FCntrctAnnxId = v; }
  void SetVisUslIdPar(int v) { FVisUslIdPar = v; }
  void SetUetCnt(qint16 v) { FUetCnt = v; }
  void SetUetQtty(double v) { FUetQtty = v; }
  // No find or insert: the case editor's stored row.
  void SetUpdateOnly(bool v) { FUpdateOnly = v; }
  bool PrsSlClosed() const { return FPrsSlClosed; }
  qint16 TppCd() const { return FTppCd; }
  qint16 Cnt() const { return FCnt; }
  double Qty() const { return FQty; }
  qint16 UetCnt() const { return FUetCnt; }
  double UetQtty() const { return FUetQtty; }
  TOper* Oper() const { return FOper; }
  TUsl* Usl() const { return FUsl; }
  // The operations stored under this service (VISUSL_ID_PAR).
  TVisUslOperAddLst* VisUslOperAddLst() const { return FOperLst; }
  TVisDSLst* DSLst() const { return FDSLst; }
  TVisUslSpcOccurLst* SpcOccurLst() const { return FSpcOccurLst; }

private:
  TVisUslOperAddLst* FOperLst = nullptr;
  TVisDSLst* FDSLst = nullptr;
  TVisUslSpcOccurLst* FSpcOccurLst = nullptr;
  int FCntrctAnnxId = -1;
  int FVisUslIdPar = -1;
  qint16 FOssidAccTpId = 0;
  double FQty = 0;
  qint16 FCnt = 1;
  qint16 FTppCd = -1;
  bool FPrsSlClosed = false;
  QVariant FPrsSlId;
  qint16 FUetCnt = 1;
  double FUetQtty = 0;
  bool FUpdateOnly = false;
  TOper* FOper = nullptr;
  TUsl* FUsl = nullptr;
};

class TVisUslLst : public TObjModelLst {
public:
  TVisUslLst(bool ownsObjects, TDtMdObj* dtMdObj);
  // The top-level services of the visit (owner id); update-only: every
  // service row of the visit, the operation rows under a service too, each
  // item update-only.
  bool FillList() override;
  void SetUpdateOnly(bool v) { FUpdateOnly = v; }

private:
  bool FUpdateOnly = false;
};

class TVisMd : public TObjModel {
public:
  explicit TVisMd(TDtMdObj* dtMdObj);
  ~TVisMd() override;
  QString ClassName() const override { return "TVisMd"; }
  int GetNewId() override;
  // "  VISMED: Id пациента: %d, Дата: %s, Врач: %s".
  void GetDescr(QString& descr) override;
  void Clear() override;
  // Patient, date, staff set and institution; none for an update-only visit.
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  void GetUpdateSql(QString& sql) override;
  // The row (a NULL department, group, result, outcome or profile keeps the
  // value), and the services when odVisitUsl is registered.
  bool DoLoad() override;
  bool LoadFromXml(TXmlNode* node) override;
  // Browse state: the visit found or inserted, then each service under its
  // key. Update-only: the base post, and in the edit pass the services.
  bool Post(TStringList* log) override;
  bool SaveToXml(TXmlNode* parent) override;

  int PrsId() const { return FPrsId; }
  void SetPrsId(int value) { FPrsId = value; }
  void SetVisDt(const QDateTime& v) { FVisDt = v; }
  void SetVisDt(const QDate& v);
  void SetLpuId(int v) { FLpuId = v; }
  void SetMdPrsSetId(int v) { FMdPrsSetId = v; }
  void SetRehab(bool v) { FRehab = v; }
  void SetUslGrpId(int v) { FUslGrpId = v; }
  void SetPodrId(int v) { FPodrId = v; }
  void SetRsltObrId(int v) { FRsltObrId = v; }
  void SetIshdzabId(int v) { FIshdzabId = v; }
  void SetPrfMdId(int v) { FPrfMdId = v; }
  void SetPrsCrdNmb(const QString& v) { FPrsCrdNmb = v; }
  // The case editor's visit: found by nothing, its services every row.
  void SetUpdateOnly(bool v);
  const QDateTime& VisDt() const { return FVisDt; }
  int LpuId() const { return FLpuId; }
  int MdPrsSetId() const { return FMdPrsSetId; }
  bool Rehab() const { return FRehab; }
  int UslGrpId() const { return FUslGrpId; }
  int PodrId() const { return FPodrId; }
  int RsltObrId() const { return FRsltObrId; }
  int IshdzabId() const { return FIshdzabId; }
  int PrfMdId() const { return FPrfMdId; }
  const QString& PrsCrdNmb() const { return FPrsCrdNmb; }
  TVisUslLst* VisUslLst() const { return FVisUslLst; }

private:
  int FPrsId = -1;
  QDateTime FVisDt;
  int FLpuId = -1;
  int FMdPrsSetId = -1;
  bool FRehab = false;
  int FUslGrpId = -1;
  int FPodrId = -1;
  int FRsltObrId = -1;
  int FIshdzabId = -1;
  int FPrfMdId = -1;
  QString FPrsCrdNmb;
  bool FUpdateOnly = false;
  TMedPersSet* FMedPersSet = nullptr;  // made for the first description
  // The doctors' names of the last description and their staff set.
  int FDescrSetId = -1;
  QString FDescrNames;
  TVisUslLst* FVisUslLst = nullptr;
};

class TVisMdLst : public TObjModelLst {
public:
  TVisMdLst(bool ownsObjects, TDtMdObj* dtMdObj);
  // The visits of the patient (owner id) with a service bound to no case,
  // each update-only with the detail kind odVisitUsl.
  bool FillList() override;
};

// What TPrsSlUslLst needs of its items (TPrsSlUsl of the case model): the
// service key, the paid flag and the price.
class TPrsSlUslItem : public TObjModel {
public:
  using TObjModel::TObjModel;
  virtual int UslKey() const = 0;
  virtual void SetUslKey(int value) = 0;
  virtual void SetUslPayFlag(bool value) = 0;
  virtual void SetPriceValue(double value) = 0;
};

class TPrsSlUslLst : public TObjModelLst {
public:
  // itemClass makes TPrsSlUslItem descendants.
  TPrsSlUslLst(bool ownsObjects, TObjModelClass itemClass, TDtMdObj* dtMdObj);
  // The services of the case (owner id).
  bool FillList() override;

  // A new item for the service with the paid flag.
  void AddUsl(int uslId, bool pay);
  bool HasUsl(int uslId) const;
  // PRSPRVLG_DD_PERIOD of GET_PRSPRVLG_ID for the patient on the date (NULL
  // reads as 0; no row keeps the period).
  bool LoadDDPeriod(int prsCd, const QDate& date);
  // The age by which the examination templates are chosen (-1, no
  // template's age, for no age); prsCd unused.
  qint16 GetDDAge(int prsCd, const QString& ageSet, TBirthDate birth, const QDate& date) const;
  // The services of the templates of the examination kind for the sex and
  // the age, each once, with the in-registry flag of its first row.
  bool AddTmplUsl(int mdExmTpId, int prsCd, TBirthDate birth, const QString& sex, const QDate& date);
  // Each item priced from the price list of the current institution; 0 when
  // there is no price or the newest is a course price.
  bool CalcPrices(int tppCd, int rgnTpCd, const QDate& date);

  qint16 DDPeriod() const { return FDDPeriod; }
  void SetDDPeriod(qint16 v) { FDDPeriod = v; }

private:
  TPrsSlUslItem* Item(int i) const { return static_cast<TPrsSlUslItem*>(GetItem(i)); }
  qint16 FDDPeriod = -1;
};
