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
#include "DTools2Date.h"
#include "ListDiff.h"
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include "DMObj.h"
#include "PrmVar.h"
#include "StrList.h"

class TAppProcObj;
class TClientDataSet;
class TDataSet;
class TWriteScope;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TField;
class TIBQuery;
class TIBTransaction;
class TIBUpdateSQL;
class TMedPersSet;
class TPerson;
class TPrsDspMap;
class TPrsSl;
class TPrsSlDir;
class TPrsSlMdExmTpLst;
class TSpcOccurSet;
class TStringList;

// The social status of a patient on a date (Null where unknown).
struct TPrsScStAttr {
  QVariant JobId, ScStId, PrfsId, PrfsCd, PrfsName, PrsScStSer, PrsScStNmb;
};

// The values of a visit the examination results write.
struct TVisMedRec {
  QVariant VisMdCd;
  QDate VisDt;
  QVariant MdPrsSetId;
  QVariant PrfMdId;
  QVariant MdHlpFrmId;
};

// The values of a visit service the examination results write (the first
// member is carried along unread).
struct TVisUslRec {
  QVariant Reserved;
  int UslCd = -1;
  quint8 InOssid = 0;
  quint8 InOtherLpu = 0;
};

// One working condition of a case in the contraindications list: its id and
// whether it is excluded (hung on the list line "code name").
class TPrsSlWorkEnvExcl : public TObject {
public:
  TPrsSlWorkEnvExcl(int wrkEnvId, bool excluded) : WrkEnvId(wrkEnvId), Excluded(excluded), ExcludedRead(excluded) {}
  int WrkEnvId;
  bool Excluded;
  bool ExcludedRead;  // as read or last saved: a save writes the difference
};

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

  // --- the examination scheme and the services of the case (DMPersSluchEdtScheme.cpp)
  // Rebuilds the services of the case object's case from the templates of
  // its kinds and from its working conditions, in a write transaction of
  // its own; false with LastError, nothing changed.
  bool BuildMdExmScheme(TPrsSl* prsSl);
  // Within the caller's write transaction; false with LastError.
  bool AddTmplUsl(int prsSlId, TPrsSlMdExmTpLst* kinds, const QDate& dtCase, TBirthDate birth, const QString& sex,
                  int prsCd);
  bool AddWrkEnvUsl(int prsSlId, const QString& sex, TBirthDate birth, const QDate& dtCase);
  // The age a template is matched on; -1 (no template's age) for no age.
  qint16 GetTmplAge(int prsCd, const QString& ageSet, const QDate& dtCase, TBirthDate birth);
  // While on (a run over many cases, "Рассчитать схемы"), the template rows
  // of each set of kinds and sex and the price of each service (payment
  // kind, region type, date) are read once and kept; off forgets them.
  void SetSchemeCache(bool on);
  // The region type of the patient's policy of the payment kind on the date (Null without one).
  bool GetPrsRgnTp(int prsCd, int tppCd, const QDate& dt, QVariant& rgnTp);
  // Prices of the case's services for the payment kind on its creation date;
  // a service without a price keeps its own. Own write transaction.
  bool SetUslPrices(TPrsSl* prsSl, const QVariant& tppCd);
  bool DeleteUslAll(int prsSlId);
  void SetUslExecAll(bool flag);
  // The assigned services not performed (or performed out of date) as
  // lines, the percentage performed and whether the scheme is complete.
  bool CheckSchemeExec(TPrsSl* prsSl, TStringList* lines, double& percent, bool& complete);
  bool CheckUslDate(const QVariant& validMonths, QString& reason, const QDate& dtCase, const QDate& dtUsl);
  // Lines of the parent services assigned twice on one level (lines added).
  bool GetUslDoubles(int prsSlId, TStringList* lines);
  // One examination kind, OMS, paid, no working conditions: of the row, of the stored case.
  bool IsOmsDspCase(TDataSet* prsSl) const;
  bool IsOmsDspCaseDb(int prsSlId, bool& isOms);
  // Service type 4 needs a working patient with an enterprise; false with LastError.
  bool CheckPrsScStForUslTp(const QVariant& uslTpId, int prsCd, const QDate& dt);
  bool GetPrsScStAttr(int prsCd, TPrsScStAttr& attr, const QDate& dt);
  // A typed list of kind ids: numbers, each a known kind; a refusal is shown.
  bool CheckMdExmTpIdSet(const QString& ids);
  // The kinds of the given object become the kinds of the module's case object.
  bool LoadMdExmTpLst(TPrsSl* prsSl);
  // The check list of every examination kind over idSet (a typed list,
  // refused by CheckMdExmTpIdSet before the list is shown); on OK idSet
  // holds the chosen ids (every kind's when all are checked) and they become
  // the kinds of the module's case object. False on Cancel or a refusal.
  bool SelectMdExmTp(QString& idSet);

  // --- closing a case (DMPersSluchEdtClose.cpp)
  // The closing rules on the current visit service of IBqryPrsSlVisUsl; on
  // the answer to close, the case row takes the dates, the main diagnosis
  // and the visit goal, to be saved by the caller in edit mode 3, and
  // closing (when given) is set; Cancel on the missing services leaves the
  // row as it was and closing false. An error is shown; false.
  bool PrepareClose(bool* closing = nullptr);
  // The case row takes the closing values of the case object (the row put in edit).
  void PutCloseValues();
  // The closing rules: the case object gets the closing service, its dates
  // and main diagnosis; a refusal raises. False when the user chose not to
  // close on the incomplete scheme.
  bool CheckClose();
  // Clears the dates, the main diagnosis and every closing mark of the case
  // and logs the change, in one write transaction; an error is shown.
  bool ReopenPrsSl(int prsSlId);
  bool GetVisUslMainDs(int visUslId, QVariant& dsUnCd);
  QVariant GetFirstRegistryVisDt(int prsSlId);
  QVariant GetLastVisDt(int prsSlId);
  bool HasDspMdExmTp(int prsSlId);
  // The visit services without an operation as lines "Дата: ...; Мед перс: ...\r"; false when any.
  bool GetVisWithoutOper(QString& text);
  // The case's UET quantity within the bounds of its service; false with LastError.
  bool CheckUetQtty(int prsSlId);

  // --- the examination results and their write-back (DMPersSluchEdtMdExm.cpp)
  // Defines both result tables anew and opens them empty; an error is shown.
  bool CreateMdExmDataSets();
  // The visit services bound to the case with their diagnoses (an empty
  // diagnosis row for a service without), then the assigned scheme services
  // not yet among them (only the paid ones of an OMS single-kind case).
  // An error is shown; false.
  bool LoadMdExmResults(int prsSlId);
  // Writes the dated rows into visits, visit services and visit diagnoses
  // in one write transaction: a visit service of a loaded row is kept and
  // updated (what the visit editor stored stays), a changed date or staff
  // set moves it into the patient's visit of the new date and staff set
  // when there is one, a loaded service whose row was deleted or lost its
  // date is removed unless an oncology record refers to it, and a visit
  // left without services and other dependent rows is deleted. An error
  // rolls everything back, is shown and keeps the grid as it was; after a
  // success the results are loaded again.
  bool SaveMdExmResults(TPrsSl* prsSl);
  // Every row without a date gets the date (the row checks skipped).
  void FillEmptyMdExmDt(const QDate& dt);
  // Adds the service's deviation diagnosis to the diagnoses of the row; an error is shown.
  bool AddAberDs(const QVariant& visMdCd, int uslId);
  // The specialties of the service as "1, 2", Null when none.
  void GetUslMdSpcIdSet(int uslId, QVariant& idSet);
  // One visit service of the service with the operation's code in the
  // patient's visit of the date and staff set (made when missing), in a
  // write transaction of its own; an error is shown.
  bool AddVisUslByOperCd(TPrsSl* prsSl, const QString& operCd, TVisMedRec& vis);
  // The patient's visit of the date and staff set (Null staff: none).
  bool FindVisMed(int prsCd, const QVariant& mdPrsSetId, QVariant& visMdCd, const QDate& dt);
  bool VisUslExists(int visMdCd, int uslId);
  // The writers of the write-back, within the caller's write transaction;
  // false with LastError "<error> (<operation>)".
  bool InsertVisMed(TPrsSl* prsSl, TVisMedRec& vis);
  // The visit's changes from read (its date, staff set and form of care as read).
  bool UpdateVisMed(TPrsSl* prsSl, TVisMedRec& vis, const TVisMedRec& read);
  bool InsertVisUsl(TPrsSl* prsSl, int visMdCd, TVisUslRec& usl);
  bool UpdateVisUsl(TPrsSl* prsSl, int visMdCd, TVisUslRec& usl);
  // The operation of a service that has exactly one, else Null.
  bool GetUslSingleOper(int uslId, QVariant& operId);
  static void InitVisMedRec(TVisMedRec& vis);
  static void InitVisUslRec(TVisUslRec& usl);
  // The key of the visit service the last InsertVisUsl made.
  const QVariant& NewVisUslId() const { return FNewVisUslId; }

  // --- referrals and working-condition exclusions (DMPersSluchEdtDir.cpp)
  // The referral values (PrsSlDir) from the current referral row (mode 2)
  // or for a new one of the case (mode 3).
  void LoadDirValues(int mode);
  // Writes the values into the current row (2) or a new one (3); a name
  // is filled only when its validator accepts the id. An error is shown; false.
  bool PostDirValues(int mode);
  // Kind 1: the staff-set picker over the case's institution, department
  // and creation date, starting on the referral's set; OK takes the chosen
  // set. Other kinds do nothing. (Defined with the windows, DMPersSluchEdtPick.cpp.)
  void SelectDirMedPersSet(int kind);
  // Kind 1: the referring staff set is cleared; other kinds do nothing.
  void ClearDirMedPersSet(int kind);
  // Adds the harmful factors, then the kinds of work of the case with their
  // excluded flags (TPrsSlWorkEnvExcl, owned by the caller). Errors are shown.
  bool FillWrkEnvExclLst(int prsSlId, TStringList* list);
  // Rewrites the exclusions of the case from the flagged items, own transaction.
  bool SaveWrkEnvExcl(int prsSlId, TStringList* list);
  // The excluded codes joined by ", ", "< Нет >" without any.
  bool GetWrkEnvExclText(int prsSlId, QString& text);
  // The case's working conditions (with their descendants) contraindicated
  // by its diagnoses, and the diagnoses as "A00.1, B02".
  bool GetWrkEnvContraind(int prsSlId, TStringList* ids, QString& dgnsText);
  // The profession (PRFS_ID, PRFS_CD) and working-condition sets of the row
  // as text lines; nothing without any of them.
  bool GetWorkDescr(TDataSet* ds, TStringList* lines);
  // The diagnoses of the case's visit services in the accounting, each with
  // the specialty of its staff set: "%s, (%d, %s)". An error is shown.
  bool FillPrsSlDgnsSpcLst(int prsSlId, TStringList* list);

  // --- the questionnaire of an examination case (DMPersSluchEdtAnsw.cpp)
  // The answers of the case, with a row (answer -1, posted and pending) for
  // every reference question that has none; an error is shown, false.
  bool OpenAnswers(int prsSlId);
  void CloseAnswers();
  // Every answer back to -1 with its note cleared, the current row kept.
  void ResetAnswers();
  // Whether the case has stored answers; false with "Анкета не заполнена".
  bool HasAnswers(int prsSlId, QString& msg);
  // Whether every stored answer is given; false with the numbers of those that are not.
  bool GetUnansweredQstn(int prsSlId, QString& msg);
  // Posts and writes the pending answers; a failure is shown and they stay pending.
  bool ApplyPrsSlAnsw();
  // The results of the case, with a row (result -1) for every question group without one.
  bool OpenAnswRslt(int prsSlId);
  void CloseAnswRslt();
  // Rewrites every result row from the stored answers (pending until applied).
  bool CalcAnswRslt(int prsSlId);
  bool ApplyPrsSlAnswRslt();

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
  TIBQuery* IBqryUslPrice;
  TIBQuery* IBqryTmpDbl;
  TIBQuery* IBqryTmpLev;
  TIBQuery* IBqryPrsSlAnsw;
  TIBUpdateSQL* IBupdPrsSlAnsw;
  TDataSource* dSrcPrsSlAnsw;
  TIBQuery* IBqryPrsSlAnswRslt;
  TIBUpdateSQL* IBupdPrsSlAnswRslt;
  TDataSource* dSrcPrsSlAnswRslt;
  TClientDataSet* clDSPrsSlMdExm;
  TClientDataSet* clDSPrsSlMdExmDS;
  TDataSource* dSrcPrsSlMdExm;
  TDataSource* dSrcPrsSlMdExmDS;

private:
  struct TMdExmDs;
  struct TMdExmRow;
  struct TMdExmWrite;

  TIBQuery* NewQuery(const char* name, const QString& sql);
  TIBUpdateSQL* NewUpdate(const char* name, TIBQuery* qry, const QString& table, const QStringList& columns,
                          const QStringList& keys);
  void MakeCase();
  void MakeDetails();
  void MakeFieldRules();
  void MakeVisUsl();
  void MakeUslRules();
  void UslCalcFields(TDataSet* ds);
  void DirCalcFields(TDataSet* ds);
  // The ids of the query's first column, each once, added to ids.
  static void AddDistinctIds(TIBQuery* q, TStringList* ids);
  // Adds a service to the case's scheme on the write transaction.
  void InsertSchemeUsl(int prsSlId, int uslId, int pay, int source, const QVariant& price);
  // The first column of the first row on the write transaction (the scheme
  // being built is seen); Null without a row.
  QVariant WriteValue(const QString& sql);
  // The same for a statement of constant text with :NAME parameters (kept
  // prepared on the connection); values typed or read reach it only so.
  QVariant WriteValue(const QString& sql, const TSqlParams& params);
  QVariant CaseTppCd(int prsSlId);
  // Opens the query on the statement, raising with its error text.
  static TIBQuery* OpenOrRaise(TIBQuery* q, const QString& sql);
  // The questionnaire.
  void MakeAnsw();
  void AnswBeforePost(TDataSet* ds);
  // Appends a row per key of the reference table that the query lacks.
  void AddMissingRows(TIBQuery* q, int prsSlId, const char* table, const char* keyField, const char* resultField);
  // The group's result from the stored answers (QSTN_ID -> ANSW_ID, DSUN_CD).
  void CalcGroupRslt(int grp, const std::map<int, std::pair<int, QString>>& answers);
  // The examination results.
  void MakeMdExm();
  void MdExmBeforePost(TDataSet* ds);
  void MdExmAfterPost(TDataSet* ds);
  void MdExmBeforeDelete(TDataSet* ds);
  void MdExmDsBeforePost(TDataSet* ds);
  // The diagnoses follow the current result row.
  void SetMdExmDsRange();
  void AddMdExmRows(int prsSlId);
  void AddMdExmSchemeRows(int prsSlId);
  void CollectMdExm(std::vector<TMdExmRow>& rows);
  void WriteMdExmRow(TMdExmWrite& w, const TMdExmRow& row);
  QVariant MdExmTargetVisit(TMdExmWrite& w, const TMdExmRow& row, TVisMedRec& vis);
  QVariant MdExmTargetVisUsl(TMdExmWrite& w, const TMdExmRow& row, int visMdCd);
  void WriteMdExmDs(const TMdExmRow& row, int visUslId, bool ownDs);
  void RemoveMdExmLeftovers(TMdExmWrite& w);
  // rowReadId: the loaded service the row was read from (-1: a row not read).
  bool UpdateVisUslById(TPrsSl* prsSl, int visUslId, int visMdCd, const TVisUslRec& usl, bool uslChanged,
                        int rowReadId = -1);
  void ExecOp(const QString& sql, const QString& operation);
  // ExecOp of a statement of constant text with :NAME parameters.
  void ExecOp(const QString& sql, const QString& operation, const TSqlParams& params);
  // The kind values a new visit takes from the case's only examination kind.
  void KindVisValues(TPrsSl* prsSl, QVariant& visGl, QVariant& rsltObr, QVariant& ishdZab) const;
  // The datasets the save posts and writes, in the order of writing.
  std::array<TDataSet*, 5> WrittenSets() const;

  // The case row.
  void PrsSlNewRecord(TDataSet* ds);
  void SetNewCaseCodes(TDataSet* ds);
  void PrsSlBeforePost(TDataSet* ds);
  void PrsSlCalcFields(TDataSet* ds);
  void PrsSlUpdateRecord(int kind);
  void WriteCaseDetails(int prsSlId, bool inserted);
  void WriteCloseMarks(int prsSlId);
  void GiveNewCaseId(TIBQuery* qry, int prsSlId);
  void CheckRqstDouble(int prsSlId);
  void Exec(const QString& sql);
  // Runs work in one write transaction; an error is kept in LastError and
  // shown. False unless committed.
  bool WriteInTrans(const std::function<void()>& work);
  void WriteAll();
  // The written sets' rows forgotten now, or at the caller's commit.
  void CommitAll(const TWriteScope& trans);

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
  // The special cases and examination kinds as read (or last saved): a save
  // writes the difference from them.
  std::vector<int> FReadSpcOccur, FReadMdExmTp;
  void NoteCaseDetailsRead();
  TPrsSl* FPrsSl = nullptr;
  quint8 FEditMode = 0;
  bool FPriceAsStored = false;
  // The template rows of a set of kinds for a sex, as the scheme reads them.
  struct TTmplRow {
    int UslId;
    int Pay;
    int Beg, End, Step;
    QString AgeSet;
  };
  std::vector<TTmplRow> TmplRows(const QString& kindIds, const QString& sex);
  // The privilege kind of the patient on the date (-1 without one).
  qint64 PrvlgDdPeriod(int prsCd, const QDate& dt);
  qint16 TmplAgeOfKind(qint64 kind, const QString& ageSet, const QDate& dtCase, TBirthDate birth);
  QVariant SchemePrice(int uslId, const QVariant& tpp, const QVariant& rgnTp, const QDate& dt);
  bool FSchemeCache = false;
  std::map<QString, std::vector<TTmplRow>> FTmplCache;
  std::map<QString, QVariant> FPriceCache;
  TAppProcObj* FAppProcObj = nullptr;
  bool FModified = false;
  TMedPersSet* FMedPersSet = nullptr;
  TPrsSlDir* FPrsSlDir = nullptr;
  TPrsDspMap* FPrsDspMap = nullptr;
  // Set while the results are loaded: the row rules stand aside.
  bool FMdExmLoading = false;
  // Set while rows are appended to the questionnaire datasets.
  bool FAnswFilling = false;
  QVariant FMdExmEditUslId;
  // The visit services the results were loaded from (VISUSL_ID, VISMD_CD).
  std::vector<std::pair<int, int>> FMdExmLoaded;
  // The results rows as loaded, by visit service: a save writes only the rows
  // changed since, each service and its diagnoses checked against this reading.
  struct TMdExmRead {
    QVariant Dt, MdPrsSetId, MdHlpFrmId, VisMdCd;
    int UslId = -1;
    quint8 InOssid = 0, InOtherLpu = 0;
    std::vector<TListRow> Ds;  // (VISUSL_ID, DSUN_CD): (DSCH_CD, DSTP_CD)
    QVariant CntrctAnnxId, OperId;  // as stored, read beside the rows
  };
  std::map<int, TMdExmRead> FMdExmRead;
  void NoteMdExmRead();
  bool MdExmRowAsRead(const TMdExmRow& row) const;
  int FMdExmPrsSlId = -1;
  QVariant FNewVisUslId;
};
