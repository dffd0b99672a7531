#pragma once
// TPrsSl: a completed case of treatment or examination (table PERSSLUCH)
// with its examination kinds, the patient's visits it takes, its special
// cases and its services; it also lists the template services the case
// still lacks with the sum by which its cost is reduced.
// TPrsSlDir: the values of one case referral as its editor works on them.
// TPrsDsp and TPrsDspMap: the dispensary-observation state of a diagnosis
// of a case, also used by the registry build.
#include "UnModel.h"

#include <QDate>

#include <set>
#include <vector>

class TIBQuery;
class TPrsSlMdExmTpLst;
class TPrsSlSpcOccurLst;
class TPrsSlUslLst;
class TVisMdLst;

class TPrsSl : public TObjModel {
public:
  explicit TPrsSl(TDtMdObj* dtMdObj);
  ~TPrsSl() override;
  QString ClassName() const override { return "TPrsSl"; }
  int GetNewId() override;
  // Resets the values and empties every list but the services.
  void Clear() override;
  void GetDescr(QString& descr) override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  // The row, the services for odPersSluchUsl, the kinds (with their names)
  // for odPersSluchMdExmTp.
  bool DoLoad() override;
  // Takes the columns the dataset has; the kinds for odPersSluchMdExmTp.
  bool DoLoadFromDataSet(TDataSet* dataSet) override;
  bool LoadFromXml(TXmlNode* node) override;
  // The row (no own transaction); then, for a case with an Id, the visits
  // (their services bound to the case), special cases, kinds and services,
  // each list only when it is not empty.
  bool Post(TStringList* log) override;

  // The report of the missing template services into the log list (SetLog):
  // for each group of the services, the services not performed in the case
  // until one of the group is, with the reduction of the case cost. The
  // services must have been loaded (their group, required flag, price and
  // operation).
  bool ListMissingTmplUsl();
  // The same report under the name the data check calls it by.
  bool CheckExamScheme() { return ListMissingTmplUsl(); }

  // One planned service as the scheme comparison sees it.
  struct TExamSchemeUsl {
    qint16 GrpNmb = -1;
    bool Req = false;
    double Price = 0;
    int OperId = -1;
    QString UslCde, OperCd, OperName;
  };
  // The collecting part of the report: the loaded services (their service
  // read with its details) and the operations rendered in the case's visits.
  // Nothing is read when no service is in a group.
  bool CollectExamScheme(std::vector<TExamSchemeUsl>& usls, std::set<int>& performed);
  // The comparing part: the report's lines of case prsSlId of patient prsCd
  // into log, from its services (in their list order) and its rendered
  // operations. A run that reads many cases at once calls it directly.
  static void CompareExamScheme(int prsSlId, int prsCd, const std::vector<TExamSchemeUsl>& usls,
                                const std::set<int>& performed, TStringList* log);

  int PrsCd() const { return FPrsCd; }
  const QVariant& DtEnd() const { return FDtEnd; }
  const QVariant& DtBeg() const { return FDtBeg; }
  int LpuId() const { return FLpuId; }
  int UslCd() const { return FUslCd; }
  int TppCd() const { return FTppCd; }
  const QVariant& FctHrmSetId() const { return FFctHrmSetId; }
  qint16 UslTpId() const { return FUslTpId; }
  bool RqstNoItems() const { return FRqstNoItems; }
  const QVariant& CloseVisUslId() const { return FCloseVisUslId; }
  bool RqstCalc() const { return FRqstCalc; }
  const QVariant& GrpZdId() const { return FGrpZdId; }
  const QVariant& DsUnCd() const { return FDsUnCd; }
  const QVariant& PodrId() const { return FPodrId; }
  const QVariant& DtCreate() const { return FDtCreate; }
  const QVariant& CntrctAnnxId() const { return FCntrctAnnxId; }
  const QVariant& VisGlId() const { return FVisGlId; }
  const QVariant& WrkKndSetId() const { return FWrkKndSetId; }
  const QVariant& RqstId() const { return FRqstId; }
  bool UslPay() const { return FUslPay; }
  TPrsSlMdExmTpLst* MdExmTpLst() const { return FMdExmTpLst; }
  TVisMdLst* VisMdLst() const { return FVisMdLst; }
  TPrsSlSpcOccurLst* SpcOccurLst() const { return FSpcOccurLst; }
  TPrsSlUslLst* UslLst() const { return FUslLst; }

  // The patient of the case and of every visit of its visit list.
  void SetPrsCd(int v);
  void SetDtBeg(const QVariant& v) { FDtBeg = v; }
  void SetDtEnd(const QVariant& v) { FDtEnd = v; }
  void SetDtCreate(const QVariant& v) { FDtCreate = v; }
  void SetUslPay(bool v) { FUslPay = v; }
  void SetRqstCalc(bool v) { FRqstCalc = v; }
  void SetRqstId(const QVariant& v) { FRqstId = v; }
  void SetRqstNoItems(bool v) { FRqstNoItems = v; }
  void SetTppCd(int v) { FTppCd = v; }
  void SetUslCd(int v) { FUslCd = v; }
  void SetCntrctAnnxId(const QVariant& v) { FCntrctAnnxId = v; }
  void SetDsUnCd(const QVariant& v) { FDsUnCd = v; }
  void SetFctHrmSetId(const QVariant& v) { FFctHrmSetId = v; }
  void SetGrpZdId(const QVariant& v) { FGrpZdId = v; }
  void SetUslTpId(qint16 v) { FUslTpId = v; }
  void SetVisGlId(const QVariant& v) { FVisGlId = v; }
  void SetCloseVisUslId(const QVariant& v) { FCloseVisUslId = v; }
  void SetWrkKndSetId(const QVariant& v) { FWrkKndSetId = v; }
  void SetLpuId(int v) { FLpuId = v; }
  void SetPodrId(const QVariant& v) { FPodrId = v; }

private:
  bool PostDetails(TStringList* log);

  int FPrsCd = -1;
  QVariant FDtEnd;
  QVariant FDtBeg;
  int FLpuId = -1;
  int FUslCd = -1;
  int FTppCd = -1;
  QVariant FFctHrmSetId;
  qint16 FUslTpId = -1;
  bool FRqstNoItems = false;
  QVariant FCloseVisUslId;
  bool FRqstCalc = false;
  QVariant FGrpZdId;
  QVariant FDsUnCd;
  QVariant FPodrId;
  QVariant FDtCreate;
  QVariant FCntrctAnnxId;
  QVariant FVisGlId;
  QVariant FWrkKndSetId;
  QVariant FRqstId;
  bool FUslPay = false;
  TPrsSlMdExmTpLst* FMdExmTpLst = nullptr;
  TVisMdLst* FVisMdLst = nullptr;
  TPrsSlSpcOccurLst* FSpcOccurLst = nullptr;
  TPrsSlUslLst* FUslLst = nullptr;
};

// A list of treatment cases (items TPrsSl).
class TPrsSlLst : public TObjModelLst {
public:
  TPrsSlLst(bool ownsObjects, TDtMdObj* dtMdObj);
};

class TPrsSlDir {
public:
  TPrsSlDir() { Clear(); }
  // Referral row 0, every id -1, the texts empty.
  void Clear();
  // -1 empties the staff-set description, any other id reads it.
  void SetMdPrsSetId(int v);
  // Checks the V021 specialty code (not required): true stores the
  // specialty's id and name; false shows the validator's text in an error box.
  bool ValidateMdSpc();

  int MdPrsSetId() const { return FMdPrsSetId; }
  const QString& MdPrsSetDescr() const { return FMdPrsSetDescr; }
  int PrsSlDirId() const { return FPrsSlDirId; }
  int PrsSlId() const { return FPrsSlId; }
  qint16 NznId() const { return FNznId; }
  qint16 MthDgnStdId() const { return FMthDgnStdId; }
  int MdSpcId() const { return FMdSpcId; }
  qint16 PrfMdId() const { return FPrfMdId; }
  qint16 PrfBdId() const { return FPrfBdId; }
  int PrsDirId() const { return FPrsDirId; }
  qint16 MdSpcCdV021() const { return FMdSpcCdV021; }
  const QString& MdSpcName() const { return FMdSpcName; }
  void SetPrsSlDirId(int v) { FPrsSlDirId = v; }
  void SetPrsSlId(int v) { FPrsSlId = v; }
  void SetNznId(qint16 v) { FNznId = v; }
  void SetMthDgnStdId(qint16 v) { FMthDgnStdId = v; }
  void SetMdSpcId(int v) { FMdSpcId = v; }
  void SetPrfMdId(qint16 v) { FPrfMdId = v; }
  void SetPrfBdId(qint16 v) { FPrfBdId = v; }
  void SetPrsDirId(int v) { FPrsDirId = v; }
  void SetMdSpcCdV021(qint16 v) { FMdSpcCdV021 = v; }
  void SetMdSpcName(const QString& v) { FMdSpcName = v; }

private:
  int FMdPrsSetId = -1;
  QString FMdPrsSetDescr;
  int FPrsSlDirId = 0;
  int FPrsSlId = -1;
  qint16 FNznId = -1;
  qint16 FMthDgnStdId = -1;
  int FMdSpcId = -1;  // MEDSPEC.MDSPC_ID, an INTEGER key
  qint16 FPrfMdId = -1;
  qint16 FPrfBdId = -1;
  int FPrsDirId = -1;
  qint16 FMdSpcCdV021 = -1;
  QString FMdSpcName;
};

// Dispensary-observation states: none found, observed since before the
// case, begun within the case, closed with cause 1, closed otherwise.
constexpr qint16 cDspStateNone = -1, cDspStateBefore = 1, cDspStateBegun = 2, cDspStateClosed1 = 4, cDspStateClosed = 6;

class TPrsDsp {
public:
  int PrsCd() const { return FPrsCd; }
  qint16 DspState() const { return FDspState; }
  void SetPrsCd(int v) { FPrsCd = v; }
  void SetDspState(qint16 v) { FDspState = v; }

private:
  int FPrsCd = -1;
  qint16 FDspState = cDspStateNone;
};

class TPrsDspMap {
public:
  explicit TPrsDspMap(TDtMdObj* dtMdObj);
  ~TPrsDspMap();
  TPrsDspMap(const TPrsDspMap&) = delete;
  TPrsDspMap& operator=(const TPrsDspMap&) = delete;

  // The state of the patient's latest dispensary record for the diagnosis
  // or a similar one (DSSMLR, either way) begun on or before the case end
  // date: open since before the case begin 1, open from within the case 2,
  // closed with cause 1 4, closed otherwise 6, none -1. Note the order: case
  // begin, then case end (a visit passes its date as both). False with the
  // error text on a database error.
  bool GetDspState(TPrsDsp& prsDsp, const QString& dsUnCd, const QDate& dtBeg, const QDate& dtEnd, QString& error);
  // The state a found record gives: open (no end visit) since before the
  // case begin 1, from within the case 2; closed with cause 1 4, else 6.
  // The registry applies it to records it reads in bulk.
  static qint16 StateOf(bool closed, int dspCsCd, const QDate& begVisitDate, const QDate& dtBeg);

private:
  TIBQuery* FQry = nullptr;
};
