#pragma once
// TDtMdCntrct: the data module of the paid-service contracts. One instance
// serves one contract list window or one window that creates contracts by
// itself (a booking's service editor, the request editor); every contract
// editor opened from there works through it.
//
// DMCntrct.cpp     - the contract record (IBqryCntrctEdt, cached updates):
//                    opening, saving with its items, numbering of a new
//                    contract from the document counter, deletion, reads of
//                    single contract values.
// DMCntrctItm.cpp  - annexes and items: the item view and editor with their
//                    rules, annex date, deletions, the annex choice, the
//                    bulk fills, the staff-set assignment, the item checks,
//                    the list filter kept in the private settings.
// DMCntrctPay.cpp  - payments of an annex as fiscal checks (DMCntrctPayPrint.cpp
//                    prints them).
// DMCntrctCr.cpp, DMCntrctCrAdd.cpp - main and additional realisation.
// DMCntrctLst.cpp  - the contract list: condition, count, pages, the tree of
//                    one page with its agreements, details and refresh.
#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>

#include "AppType.h"
#include "DataSet.h"
#include "PrmVar.h"

class TAppProcObj;
class TCntrct;
class TCntrctMap;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TIBUpdateSQL;
class TLPU;
class TMedPersSet;
class TPerson;
class TStringList;

// One entry of the staff-set assignment list: the item's keys and whether
// the user ticked it.
class TCntrctItmRec : public TObject {
public:
  TCntrctItmRec(int annxId, int uslId) : CntrctAnnxId(annxId), UslId(uslId) {}
  int CntrctAnnxId;
  int UslId;
  bool Chosen = false;
};

// The representative of a patient contract as the representative dialog
// shows and fills it (the person and relation chosen there).
class TCntrctPrsPar {
public:
  void SetPrsId(int v) { PrsId = v; }
  void SetPatronymic(const QString& v) { Patronymic = v; }
  void SetName(const QString& v) { Name = v; }
  void SetSurname(const QString& v) { Surname = v; }
  void SetPaspSer(const QString& v) { PaspSer = v; }
  void SetPaspNmb(const QString& v) { PaspNmb = v; }
  void SetAddr(const QString& v) { Addr = v; }
  void SetFamRelName(const QString& v) { FamRelName = v; }
  void SetPaspDt(const QVariant& v) { PaspDt = v; }
  void SetPaspDescr(const QString& v) { PaspDescr = v; }
  void SetFamRelId(int v) { FamRelId = v; }
  int PrsId = -1;
  QString Patronymic, Name, Surname, PaspSer, PaspNmb, Addr, FamRelName;
  QVariant PaspDt = VarNull();
  QString PaspDescr;
  int FamRelId = -1;
};

// One item offered for realisation: its annex and service, the diagnosis
// (code without the dot) and the executing staff set.
class TCntrctItmUsl : public TObject {
public:
  int CntrctAnnxId = -1;
  int UslId = -1;
  QString DsCd;
  QString DsName;
  QVariant MdPrsSetId = VarNull();
  QString MdPrsSetDescr;
};

// One page of the contract list: its first and last row (from 1).
class TPageRows : public TObject {
public:
  TPageRows(int first, int last) : FirstRow(first), LastRow(last) {}
  int FirstRow;
  int LastRow;
};

class TClientDataSet;
class TfrxReport;
struct TCntrctPrnState;

class TDtMdCntrct : public QObject {
public:
  TDtMdCntrct(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdCntrct() override;
  TDtMdCntrct(const TDtMdCntrct&) = delete;
  TDtMdCntrct& operator=(const TDtMdCntrct&) = delete;

  TDtMdObj* DtMdObj() const { return FDtMdObj; }
  TCntrct* Cntrct() const { return FCntrct; }
  TCntrctMap* CntrctMap() const { return FCntrctMap; }
  TMedPersSet* MedPersSet() const { return FMedPersSet; }
  TAppProcObj* AppProcObj() const { return FAppProcObj; }
  TPerson* Person() const { return FPerson; }
  TLPU* LPU() const { return FLPU; }
  const QString& LastError() const { return FLastError; }

  // ---- the contract record (DMCntrct.cpp)
  // Opens the record of the contract (-1: empty, for a new one) with the
  // names valid on date, and the item editor over all its annexes.
  bool OpenCntrctEdt(int cntrctId, const QDate& date);
  // Writes the record and its items in one write transaction (a new
  // contract gets its id and number), links the examination case of the
  // item fill and recalculates CNTRCT_SM. False when something is still
  // being edited, or after a failure (shown; everything stays pending).
  bool ApplyCntrct();
  // Deletes a contract with its account rows, items and annexes in one
  // write transaction; its number is released under a counter without
  // gaps. A refusal or failure is shown; false.
  bool DelCntrct(int lpuId, int cntrctId);
  // The item editor and the item view on the contract in hand (annexId
  // Null: all annexes).
  bool OpenCntrctItmEdtLst(const QVariant& annxId);
  bool OpenCntrctItmLst(const QVariant& annxId);
  // Posts the item editor and writes its pending rows (single-item editor)
  // with the contract's sum recalculated in the same transaction.
  bool ApplyCntrctItmEdt();
  // Values of a contract; left unset when there is none (an error is shown).
  void GetCntrctUslPriceTpId(int cntrctId, QVariant& value);
  void GetCntrctTppId(int cntrctId, QVariant& value);
  void GetCntrctDoctSpcId(int cntrctId, QVariant& value);
  // PRS_E_MAIL and PRS_PHONE_WORK of the patient; errors reach the caller.
  void GetPrsContacts(int prsId, QString& eMail, QString& phone);
  // "№%s от %s" of the annex's contract (registration number, start date)
  // and "№%s от %s на сумму: %s руб." of the annex; empty after an error (shown).
  void GetCntrctTitleByAnnx(int annxId, QString& text);
  void GetCntrctAnnxTitle(int annxId, QString& text);

  // ---- rules of the record while it is edited (DMCntrctRec.cpp)
  // The representative description "%s; ФИО: %s %s %s; %s; %s" of the
  // current row; empty without a linked person and a typed surname.
  void GetCntrctPrsParDescr(TDataSet* ds, QString& text) const;
  // Writes the link of patient and representative with the person's values
  // into the row being edited; false (shown) on an error; nothing without a link.
  bool FillCntrctPrsPar(int prsId, int prsIdPar, TDataSet* ds);
  // Gives every listed contract (id texts) the representative, all or none.
  bool SetCntrctPrsIdPar(int prsIdPar, const QStringList& cntrctIds);
  // Makes or updates the representative link of the patient with the
  // relation, in the write transaction; false (shown, rolled back) on failure.
  bool LinkCntrctPrsPar(int prsId, int prsIdPar, int famRelId);
  // Clears the representative of the record (its relation text stays).
  void ClearCntrctPrsPar();
  TCntrctPrsPar* CntrctPrsPar() { return &FCntrctPrsPar; }

  // ---- annexes and items (DMCntrctItm.cpp)
  bool OpenCntrctItmEdt(const QVariant& annxId, const QVariant& uslId);
  void GetCntrctItmSql(const QVariant& annxId, QString& sql) const;
  double GetCntrctItmSm(TDataSet* ds) const;
  // Asks for a new date of the annex view's current annex and stores it.
  bool ChangeCntrctAnnxDt();
  bool UpdCntrctAnnxDt(int annxId, const QDate& date);
  bool DelCntrctAnnx(int annxId);
  bool DelCntrctItm(int annxId, int uslId);
  // None: Null; one: that annex; several: the user's choice (Null on cancel).
  bool SelectCntrctAnnx(int cntrctId, QVariant& annxId);
  bool FillCntrctAnnxLst(int cntrctId, TStringList& list);
  bool FillCntrctUslGrpLst(int cntrctId, TStringList& list);
  // Entries with a TCntrctItmRec (owned by the list's owner) for the rows
  // of ds whose set of the mode (0 executor, 1 prescriber) is empty.
  void FillCntrctItmNoSetLst(int mode, TDataSet* ds, TStringList& list);
  // Writes the set into the rows of the chosen entries (each posted).
  void SetCntrctItmSet(int mode, const QVariant& setId, bool& ok, TDataSet* ds, const TStringList& list);
  // Loads the service's department ids (UslPodrIdLst); false with the error kept.
  bool LoadUslPodrIdLst(int uslId);
  const QString& UslPodrIdLst() const { return FUslPodrIdLst; }
  // The service's specialty ids "1, 2", or Null.
  void GetUslMdSpcIdLst(int uslId, QVariant& ids);
  bool FillPrsSlMdExmLst(int prsCd, TStringList& list);
  void FillRqstLst(int jobId, TStringList& list);
  bool LoadItmFromProgram(int cntrctId, int prgUslId, const QString& uslIdLst, const QDate& date);
  bool LoadItmFromEPMR(int epmrId, int cntrctId, const QVariant& tppCd, const QDate& date);
  bool LoadItmFromPrsSl(int prsSlId);
  bool LoadItmFromRqst(int rqstId);
  bool LoadItmFromUslCdLst();
  bool LoadItmFromRefUsl(const QVariant& tppCd, int isMed, const QDate& date);
  void ClearCntrctItmEdt();
  bool CheckCntrctItmLst();
  bool CheckCntrctItmRec();
  bool CheckCntrctPrsUslItm(int cntrctId);
  // In the caller's transaction; the error text goes to error.
  bool SetPrsSlCntrctAnnx(int cntrctId, int prsSlId, QString& error);
  void LoadFilterFromPrivVar();
  void SaveFilterToPrivVar();

  // ---- payments of an annex (DMCntrctPay.cpp)
  // The payments of an annex with their services and paid sums.
  bool OpenCntrctPayLst(int annxId);
  TIBQuery* IBqryCntrctPay;
  TDataSource* dSrcCntrctPay;
  // Reopens the payment editor with its composition and parts (-1: empty).
  bool OpenCntrctPayEdt(int payId);
  // The checks before saving; a refusal is shown; false.
  bool CheckCntrctPay();
  // Writes the payment, composition and parts in one transaction with the
  // contract's paid sum; a failure is shown, rolled back, kept pending.
  bool ApplyCntrctPay();
  // Deletes a payment with its parts and composition and renews the paid sum.
  bool DelCntrctPay(int payId);
  // The services sum of the payment minus its parts.
  double GetCntrctPayRest() const;
  // The composition of an income check (what the annex still leaves unpaid)
  // or of a refund (what the annex's other payments took), into ds.
  bool FillPayItmFromAnnx(int annxId, int payId, TDataSet* ds);
  bool FillPayItmFromPaid(int annxId, int payId, TDataSet* ds);
  // Prints the current payment's check on the cash register and stores the
  // result; true when the register printed it. Refusals and errors shown.
  bool PrintCntrctPayCheck(bool paymasterFromCrm);
  // The contract object's check of the payment and the print parameters;
  // raises a refusal, false on Cancel.
  bool PrepareCntrctPayCheck(int cntrctId, int payId);
  // After the question dialog, just before the register prints: the payment
  // read again under its row lock in the write transaction (held until the
  // result is stored); a printed payment ("Чек уже пробит!") or one another
  // workstation is printing raises its refusal; true when it may print.
  bool LockPayForPrint(int payId);
  bool ShowPrmPrintCheck();
  // Writes the result of a print into the payment and saves it.
  bool SaveCntrctPayCheckResult(int rsltCd, int status, int shift, int checkNmb);
  // Recomputes the payment's services and paid sums after a change of its
  // composition or parts.
  void PayRecalc();
  TIBQuery* IBqryCntrctPayEdt;
  TIBUpdateSQL* IBupdCntrctPay;
  TDataSource* dSrcCntrctPayEdt;
  TIBQuery* IBqryCntrctPayItmEdt;
  TIBUpdateSQL* IBupdCntrctPayItm;
  TIBQuery* IBqryCntrctPaySmItmEdt;
  TIBUpdateSQL* IBupdCntrctPaySmItm;

  // ---- realisation of items (DMCntrctCr.cpp)
  // The services rendered under the contract (GET_CNTRCT_CR with patient,
  // service and staff set).
  bool OpenCntrctCrLst(int cntrctId);
  // True when any payment of the annex has result code 0 or -1000.
  bool IsCntrctAnnxPaid(int annxId);
  // True when the realisation view has a row of the annex and service (made current).
  bool ExistsCntrctItmCr(int annxId, int uslId);
  // Offers the diagnoses of the patient's last visit before the date; on OK
  // with a value the code is replaced.
  bool SelectLastVisDgns(int prsId, QString& dsCd, const QDate& date);
  // Writes one new visit of the patient on the date per entry (objects
  // TCntrctItmUsl) in one write transaction, then renews the contract's
  // sums; any failure rolls all back (shown); false.
  bool RunCntrctCr(int cntrctId, int prsId, const QDate& date, const TStringList& entries);
  TIBQuery* IBqryCntrctCr;
  TDataSource* dSrcCntrctCr;

  // ---- additional realisation (DMCntrctCrAdd.cpp)
  bool OpenCntrctCrAddLst(int cntrctId);
  // One row by its key; Null date and service give an empty editor.
  bool OpenCntrctCrAddEdt(int cntrctId, const QVariant& date, const QVariant& uslId);
  bool CheckCntrctCrAdd();
  bool ApplyCntrctCrAddEdt();
  bool DelCntrctCrAdd(int cntrctId, int uslId, const QDate& date);
  TIBQuery* IBqryCntrctCrAdd;
  TDataSource* dSrcCntrctCrAdd;
  TIBQuery* IBqryCntrctCrAddEdt;
  TIBUpdateSQL* IBupdCntrctCrAddEdt;

  // ---- the contract list (DMCntrctLst.cpp)
  // The condition of the filters, appended to the count and page queries.
  void BuildCntrctFltr();
  const QString& CntrctFltr() const { return FCntrctFltr; }
  int GetCntrctCount();
  // Pages of 1000 top-level contracts; an empty list still has one page.
  void BuildPageList(int rowCount);
  const TStringList& PageList() const { return *FPageList; }
  // The statement of the rows of one page under the condition.
  QString CntrctLstPageSql(int firstRow, int lastRow) const;
  // Loads page (from 1) into the tree; null after an error (shown) or cancel.
  TClientDataSet* OpenCntrctPage(int page);
  // Appends the additional agreements of the current row once.
  bool LoadCntrctChildren();
  void ExpandAllCntrct();
  // Renews the sums (recalc) of the current or edited contract, reopens the
  // page and finds that contract again.
  bool RefreshCntrctLst(int page, bool recalc);
  // Binds the items, both realisations, the annexes (to the current
  // contract) and the payments (to the current annex) and opens them when
  // the detail flag is on; closes them otherwise.
  void OpenCntrctDetail();
  void CloseCntrctDetail();
  TClientDataSet* mtEhCntrct;
  TDataSource* dSrcCntrct;

  // ---- printing (DMCntrctPrn.cpp)
  // The document choice of the contract and the print of every checked
  // document (one preview at the end when composite); false on Cancel.
  bool PrintCntrctDocs(int cntrctId);
  // One document each; false after an error (shown).
  bool PrintCntrct(int cntrctId, bool composite, bool show, int prnFrmId, bool first);
  bool PrintCntrctAnnx(const QString& fileName, int annxId, bool show, int prnFrmId, bool first, bool composite);
  bool PrintPrsIdsPay(bool composite, bool first);
  bool PrintCntrctBalance(int cntrctId, bool show);
  // The print forms of the institution (names, the ids as objects).
  void FillCntrctPrnFrmLst(int lpuId, TStringList& list);
  // The template suffixes "_%d_%d_%d[_form]" and "_%d[_form]"; false with the error.
  bool GetCntrctPrnSuffix(int cntrctId, int prnFrmId, QString& error, QString& suffix);
  bool GetCntrctAnnxPrnSuffix(int cntrctId, int prnFrmId, QString& error, QString& suffix);
  // Quantity x price x payment-kind coefficient over the annex's items (0 without items).
  double GetCntrctAnnxSm(int annxId);
  QString GetCntrctDoctDescr(int cntrctId);
  QString GetCntrctDoctName(int cntrctId);
  QString GetCntrctPodrNameSet(int cntrctId);
  QString GetCntrctPodrAddrSet(int cntrctId);
  QString GetCntrctUslGrpName(int cntrctId);
  QString GetUserRepresFooter(const QString& userName);
  QString GetUslOperCdSet(int uslId);
  QString GetUslOperNameSet(int uslId);
  // The value handler of the prints' report.
  void frxReportGetValue(const QString& name, QVariant& value);
  // The report of the prints (its prepared pages after a print).
  TfrxReport* frxReport();
  // The template of the last print.
  const QString& PrnTemplatePath() const { return FPrnTemplatePath; }

  // ---- state
  // What a journal window's list and its new contracts go by: the kind, the
  // customer of each kind, the main contract and the booked doctor. The
  // contract editor sets them for its record; a window lending the module
  // to it puts its own back afterwards.
  struct TListState {
    int CntrctTp;
    QVariant JobId, InsCmpId, LPUIdCust, CntrctIdPar, DoctSpcId;
  };
  TListState ListState() const { return {FCntrctTp, FJobId, FInsCmpId, FLPUIdCust, FCntrctIdPar, FDoctSpcId}; }
  void SetListState(const TListState& s) {
    FCntrctTp = s.CntrctTp;
    FJobId = s.JobId;
    FInsCmpId = s.InsCmpId;
    FLPUIdCust = s.LPUIdCust;
    FCntrctIdPar = s.CntrctIdPar;
    FDoctSpcId = s.DoctSpcId;
  }
  void SetCntrctId(int v) { FCntrctId = v; }
  int CntrctId() const { return FCntrctId; }
  void SetCntrctIdSrc(int v) { FCntrctIdSrc = v; }
  int CntrctIdSrc() const { return FCntrctIdSrc; }
  void SetCntrctIdPar(const QVariant& v) { FCntrctIdPar = v; }
  const QVariant& CntrctIdPar() const { return FCntrctIdPar; }
  void SetEdtMode(quint8 v) { FEdtMode = v; }
  quint8 EdtMode() const { return FEdtMode; }
  void SetCntrctTp(int v) { FCntrctTp = v; }
  int CntrctTp() const { return FCntrctTp; }
  void SetJobId(const QVariant& v) { FJobId = v; }
  const QVariant& JobId() const { return FJobId; }
  void SetInsCmpId(const QVariant& v) { FInsCmpId = v; }
  const QVariant& InsCmpId() const { return FInsCmpId; }
  void SetLPUIdCust(const QVariant& v) { FLPUIdCust = v; }
  const QVariant& LPUIdCust() const { return FLPUIdCust; }
  // The owner's patient object instead of the module's own (not owned).
  void SetPerson(TPerson* person);
  void SetJournalMode(bool v) { FJournalMode = v; }
  bool JournalMode() const { return FJournalMode; }
  void SetPeriodFltr(bool v) { FPeriodFltr = v; }
  bool PeriodFltr() const { return FPeriodFltr; }
  void SetDtBeg(const QDate& v) { FDtBeg = v; }
  const QDate& DtBeg() const { return FDtBeg; }
  void SetDtEnd(const QDate& v) { FDtEnd = v; }
  const QDate& DtEnd() const { return FDtEnd; }
  void SetCntrctDurationFltr(bool v) { FCntrctDurationFltr = v; }
  bool CntrctDurationFltr() const { return FCntrctDurationFltr; }
  void SetCntrctDurationId(int v) { FCntrctDurationId = v; }
  int CntrctDurationId() const { return FCntrctDurationId; }
  void SetDoctFltr(bool v) { FDoctFltr = v; }
  bool DoctFltr() const { return FDoctFltr; }
  void SetDoctIdLst(const QString& v) { FDoctIdLst = v; }
  const QString& DoctIdLst() const { return FDoctIdLst; }
  void SetDetailShow(bool v) { FDetailShow = v; }
  bool DetailShow() const { return FDetailShow; }
  void SetUslTpIdLst(const QString& v) { FUslTpIdLst = v; }
  const QString& UslTpIdLst() const { return FUslTpIdLst; }
  // The booked service codes (not owned).
  void SetUslCdLst(const TStringList* v) { FUslCdLst = v; }
  const TStringList* UslCdLst() const { return FUslCdLst; }
  void SetDoctSpcId(const QVariant& v) { FDoctSpcId = v; }
  const QVariant& DoctSpcId() const { return FDoctSpcId; }
  void SetUslPriceTpId(const QVariant& v) { FUslPriceTpId = v; }
  const QVariant& UslPriceTpId() const { return FUslPriceTpId; }
  void SetPayTppId(const QVariant& v) { FPayTppId = v; }
  const QVariant& PayTppId() const { return FPayTppId; }
  void SetPKndId(const QVariant& v) { FPKndId = v; }
  const QVariant& PKndId() const { return FPKndId; }
  void SetCntrctItmSm(double v) { FCntrctItmSm = v; }
  double CntrctItmSm() const { return FCntrctItmSm; }
  void SetCntrctDtBegEdt(const QVariant& v) { FCntrctDtBegEdt = v; }
  const QVariant& CntrctDtBegEdt() const { return FCntrctDtBegEdt; }
  void SetPrsSlId(const QVariant& v) { FPrsSlId = v; }
  const QVariant& PrsSlId() const { return FPrsSlId; }
  void SetPayAnnxId(int v) { FPayAnnxId = v; }
  int PayAnnxId() const { return FPayAnnxId; }
  void SetPayPrsIdPar(const QVariant& v) { FPayPrsIdPar = v; }
  const QVariant& PayPrsIdPar() const { return FPayPrsIdPar; }
  void SetCntrctCount(int v) { FCntrctCount = v; }
  int CntrctCount() const { return FCntrctCount; }

  // ---- datasets
  TIBQuery* IBqryCntrctEdt;
  TIBUpdateSQL* IBupdCntrctEdt;
  TDataSource* dSrcCntrctEdt;
  TIBQuery* IBqryCntrctItm;
  TDataSource* dSrcCntrctItm;
  TIBQuery* IBqryCntrctAnnx;
  TDataSource* dSrcCntrctAnnx;
  TIBQuery* IBqryCntrctItmEdt;
  TIBUpdateSQL* IBupdCntrctItmEdt;
  TDataSource* dSrcCntrctItmEdt;
  TIBQuery* IBqrySel;

private:
  void MakeRecord();
  void RecordUpdate(TUpdateKind kind);
  void RecordNumber();
  // The new contract's number drawn at the end of the save (its row written, the items too), so that
  // the counter's row stays locked only for the commit; written into the row, kept for the record.
  void DrawLateNumber();
  void RestoreNumber();
  void ReadCntrctValue(int cntrctId, const char* column, QVariant& value);
  // Runs UPD_CONTRACT_SM for the contract in the open write transaction;
  // throws on failure.
  void RecalcCntrctSm(int cntrctId);
  // The contract of an annex (-1 when none).
  int CntrctOfAnnx(int annxId);
  QVariant NewKey(const char* generator);

  void MakeRecordRules();
  void RecordNewRecord(TDataSet* ds);
  void RecordNewCopy(TDataSet* ds);
  void RecordNewAgreement(TDataSet* ds);
  void RecordBeforePost(TDataSet* ds);
  void RecordAfterOpen(TDataSet* ds);
  void Refuse(bool ok, const QString& error) const;

  void MakeCr();
  void MakeCntrctLst();
  QString CntrctLstSelect(bool children) const;
  void CntrctLstDefineFields();
  QVariant ReadCntrctParent(int cntrctId);
  void MakeCrAdd();
  QDate CrAddCntrctDtBeg();
  void CrAddValidateUsl(const QVariant& code);
  void MakePayments();
  void MakePaymentRules();
  void PayDetailApply(TIBUpdateSQL* upd, TUpdateKind kind, const QString& context);
  QVariant PayContractCf();
  double PayItmSum() const;
  double PayPartSum() const;
  void PayCashChange();
  void FillPayItmRows(TDataSet* ds, TIBQuery* src, int payId);

  void MakeItems();
  void MakeItemRules(TIBQuery* q);
  void ItemUpdate(TDataSet* ds, TUpdateKind kind);
  void ItemNewRecord(TDataSet* ds);
  void ItemAnnxNmbChange(TDataSet* ds);
  void ItemUslValidate(TField* f);
  void ItemUslChange(TDataSet* ds);
  void ItemBeforePost(TDataSet* ds);
  void ItemBeforeDelete(TDataSet* ds);
  bool ItemQttyReq() const;
  int ItemCntrctId() const;
  double ItemSm(TDataSet* ds) const;
  // Common steps of the bulk fills around the work for each source row.
  bool RunFill(const std::function<void()>& rows, bool entryRulesOff, bool annxNmbOff);
  void FillAddRow(int cntrctId, const QString& uslCdJoin, const QVariant& qtty, const QVariant* price);
  bool FillAddQtty(int cntrctId, int uslId);
  void DeleteUnusedAnnexes(int cntrctId);

  TDtMdObj* FDtMdObj;
  TDtMdQry* FQry;
  TCntrct* FCntrct;
  TCntrctMap* FCntrctMap;
  TMedPersSet* FMedPersSet;
  TAppProcObj* FAppProcObj;
  TLPU* FLPU;
  TPerson* FOwnPerson;
  TPerson* FPerson;
  TPrmVar FPrm;
  QString FLastError;

  int FCntrctId = -1;
  int FCntrctIdSrc = -1;
  QVariant FCntrctIdPar = VarNull();
  quint8 FEdtMode = 1;
  int FCntrctTp = -1;
  QVariant FJobId = VarNull(), FInsCmpId = VarNull(), FLPUIdCust = VarNull();
  bool FJournalMode = true;
  bool FPeriodFltr = false;
  QDate FDtBeg = QDate::currentDate(), FDtEnd = QDate::currentDate();
  bool FCntrctDurationFltr = false;
  int FCntrctDurationId = -1;
  bool FDoctFltr = false;
  QString FDoctIdLst;
  bool FDetailShow = true;
  QString FUslTpIdLst;
  const TStringList* FUslCdLst = nullptr;
  QVariant FDoctSpcId = VarNull();
  QVariant FUslPriceTpId = VarNull(), FPayTppId = VarNull(), FPKndId = VarNull();
  double FCntrctItmSm = 0;
  QVariant FCntrctDtBegEdt = VarNull();
  QVariant FPrsSlId = VarNull();
  int FPayAnnxId = -1;
  QVariant FPayPrsIdPar = VarNull();
  int FCntrctCount = 0;
  QString FCntrctFltr;
  QString FUslPodrIdLst;
  bool FPayDetailBound = false;
  QVariant FItmAnnxNmbKept = VarNull(), FItmUslIdKept = VarNull();
  TStringList* FPageList = nullptr;
  // The print's report, links and report row (DMCntrctPrn.cpp).
  TCntrctPrnState* FPrn = nullptr;
  QString FPrnTemplatePath;
  void FreePrints();
  TCntrctPrnState& Prn();

  // What the numbering of a failed save changed, to be put back.
  bool FNumbered = false;
  int FCntrctIdBefore = -1;
  QVariant FNmbRegBefore;
  // The number the save drew and the registered number it gives the record after the commit.
  bool FNmbLate = false;
  int FLateNmb = -1;
  QVariant FLateNmbReg;
  TCntrctPrsPar FCntrctPrsPar;
  // The department code's handlers are off while a new agreement takes the
  // main contract's department.
  bool FNoPodrRules = false;
  // The copy contact and tape flag of the print parameters; the payments
  // whose printed result could not be stored (shift, check number).
  QString FPayContact;
  bool FPayPrintOnTape = true;
  std::map<int, std::pair<int, int>> FPayResultLost;
  // The composition's code rules are off while a check is formed.
  bool FNoPayItmRules = false;
  // Switches of the bulk fills.
  bool FNoDelConfirm = false;
  bool FNoEntryRules = false;
  bool FNoAnnxNmbChange = false;
};
