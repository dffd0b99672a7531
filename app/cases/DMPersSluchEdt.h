#pragma once
// TDtMdPersSluchEdt: the one place through which a completed case (table
// PERSSLUCH) is opened, edited and written. A window or action makes its own
// instance on the shared TDtMdObj, opens one case, edits it through the
// datasets below (all with cached updates: nothing reaches the database
// before SavePrsSl), saves or cancels and frees the module.
//
// The save writes the refusal reasons, the case row with its special cases,
// examination kinds and change-log entry, the services, attributes and
// referrals in one write transaction; after a failure everything is rolled
// back and every edit stays pending, so the user may correct and save again.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <initializer_list>
#include <utility>

#include "PrmVar.h"

class TAppProcObj;
class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TField;
class TIBQuery;
class TIBUpdateSQL;
class TMedPersSet;
class TPerson;
class TPrsDspMap;
class TPrsSl;
class TPrsSlDir;
class TSpcOccurSet;
class TStringList;

class TDtMdPersSluchEdt : public QObject {
public:
  TDtMdPersSluchEdt(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdPersSluchEdt() override;
  TDtMdPersSluchEdt(const TDtMdPersSluchEdt&) = delete;
  TDtMdPersSluchEdt& operator=(const TDtMdPersSluchEdt&) = delete;

  // Opens the case (-1: a new row with its defaults) with its services,
  // visit services, refusal reasons, attributes, referrals and special
  // cases; nullptr after an error (shown).
  TIBQuery* OpenPrsSl(int prsSlId);
  // Reopens the visit services of the case; false with LastError.
  bool OpenVisUsl(int prsSlId);
  // Posts and writes everything pending (see the unit comment); prsSlId
  // gets the case key. A refusal of the checks at post raises; a write
  // failure is shown (a silent abort is not) and gives false.
  bool SavePrsSl(QVariant& prsSlId);
  void CancelAll();
  void CancelUslEdits();
  bool IsModified() const;
  void SetModified(bool v) { FModified = v; }
  // 3: the case is being closed (registry-period and other-region checks
  // at post); 0 otherwise.
  void SetEditMode(quint8 v) { FEditMode = v; }
  void SetPriceAsStored(bool v) { FPriceAsStored = v; }
  void CloseAll();
  // A new refusal reason in the cached dataset (written by the save).
  void AddCauseFail(const QString& name);
  // Unbinds the visit services (VISUSL_ID texts) from their case, all or none.
  bool DetachVisUsl(const QStringList& visUslIds);
  // One statement in a write transaction of its own; an error is shown.
  bool ExecSqlInTrans(const QString& sql);
  // Whether the patient has no other case (than prsSlId) in the request;
  // false with the message when he has, or with LastError on an error.
  bool CheckRqstPrsDouble(int prsSlId, int prsCd, QString& msg, int rqstId);
  // Loads the services of the case object and writes its report of the
  // template services not performed into log; false with the error text.
  bool LoadPrsSlObj(TPrsSl* prsSl, TStringList* log);

  TPrsSl* PrsSl() const { return FPrsSl; }
  TPerson* Person() const { return FPerson; }
  TSpcOccurSet* SpcOccurSet() const { return FSpcOccurSet; }
  TPrsSlDir* PrsSlDir() const { return FPrsSlDir; }
  TPrsDspMap* PrsDspMap() const { return FPrsDspMap; }
  TMedPersSet* MedPersSet() const { return FMedPersSet; }
  TAppProcObj* AppProcObj() const { return FAppProcObj; }
  TDtMdQry* Qry() const { return FQry; }
  TDtMdObj* DtMdObj() const { return FDtMdObj; }
  quint8 EditMode() const { return FEditMode; }
  bool PriceAsStored() const { return FPriceAsStored; }
  const QString& LastError() const { return FLastError; }
  const QString& SqlText() const { return FSqlText; }

  TIBQuery* IBqryPrsSlEdt;
  TIBUpdateSQL* IBupdPrsSl;
  TDataSource* dSrcPrsSlEdt;
  TIBQuery* IBqryPrsSlUslEdt;
  TIBUpdateSQL* IBupdPrsSlUsl;
  TIBQuery* IBqryPrsSlVisUsl;
  TIBQuery* IBqryPrsSlAttrEdt;
  TIBUpdateSQL* IBupdPrsSlAttr;
  TIBQuery* IBqryCauseFailEdt;
  TIBUpdateSQL* IBupdCauseFailEdt;
  TIBQuery* IBqryPrsSlDirEdt;
  TIBUpdateSQL* IBupdPrsSlDir;

private:
  TIBQuery* NewQuery(const char* name, const QString& sql);
  TIBUpdateSQL* NewUpdate(const char* name, TIBQuery* qry, const QString& table, const QStringList& columns,
                          const QStringList& keys);
  void MakeCase();
  void MakeDetails();
  void MakeFieldRules();
  void MakeVisUsl();
  // The datasets the save posts and writes, in the order of writing.
  std::array<TDataSet*, 5> WrittenSets() const;

  // The case row.
  void PrsSlNewRecord(TDataSet* ds);
  void SetNewCaseCodes(TDataSet* ds);
  void PrsSlBeforePost(TDataSet* ds);
  void PrsSlCalcFields(TDataSet* ds);
  void PrsSlUpdateRecord(int kind);
  void WriteCaseDetails(int prsSlId, bool inserted);
  void GiveNewCaseId(TIBQuery* qry, int prsSlId);
  void CheckRqstDouble(int prsSlId);
  void Exec(const QString& sql);
  void WriteAll();
  void CommitAll();

  // Field rules.
  void Refuse(bool ok, const QString& error) const;
  void CopyPrm(const std::initializer_list<std::pair<const char*, QVariant TPrmVar::*>>& fields);
  void ValidatePrsCd(TField* f);
  void PrsCdChange(TField* f);
  void ValidateUslCd(TField* f);
  void UslCdChange(TField* f);
  void ValidateTppCd(TField* f);
  void CheckRgnSel(bool forTpp);
  void ValidateRsltSlDsp(TField* f);

  TDtMdQry* FQry = nullptr;
  TDtMdObj* FDtMdObj;
  TPerson* FPerson = nullptr;
  TPrmVar FPrm;
  QString FSqlText;
  QString FLastError;
  TSpcOccurSet* FSpcOccurSet = nullptr;
  TPrsSl* FPrsSl = nullptr;
  quint8 FEditMode = 0;
  bool FPriceAsStored = false;
  TAppProcObj* FAppProcObj = nullptr;
  bool FModified = false;
  TMedPersSet* FMedPersSet = nullptr;
  TPrsSlDir* FPrsSlDir = nullptr;
  TPrsDspMap* FPrsDspMap = nullptr;
  // Set while the save writes: the rows stay pending until the commit.
  bool FSaving = false;
};
