#pragma once
// TDtMdRequestEdt: one employer's request with what hangs on it, for its
// editor window (one module per open editor): the header (REQUEST), its
// items (REQUESTITM, written at once when posted), the head counts of the
// current item (REQUESTITMCNT) and the estimated services (REQUESTUSL).
// Header, counts and services stay as pending cached updates until
// SaveRqst writes them all in one write transaction; the header's number
// comes from the request counter of its year (DOCNMB kind 2) unless the
// user typed it.
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "DataSet.h"
#include "PrmVar.h"

class TClientDataSet;
class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TField;
class TIBQuery;
class TIBSQL;
class TIBUpdateSQL;
class TRqst;
class TRqstItmCnt;
class TfrxDBDataset;
class TfrxReport;
class TStringList;

class TDtMdRequestEdt : public QObject {
public:
  TDtMdRequestEdt(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdRequestEdt() override;
  TDtMdRequestEdt(const TDtMdRequestEdt&) = delete;
  TDtMdRequestEdt& operator=(const TDtMdRequestEdt&) = delete;

  // Opens the request with its items and services; -1 appends a new header
  // with its defaults. An error is shown; false.
  bool OpenRqst(int rqstId);
  // "Применить": posts what is being edited and writes the pending header,
  // items, counts and services in one write transaction; rqstId gets the
  // header's key. A refusal or failure is shown (a silent abort is not);
  // everything stays pending; false.
  bool SaveRqst(int& rqstId);
  // Whether something waits for SaveRqst: a table in edit, or pending rows.
  bool IsModified() const;
  void SetAutoNmb(bool v) { FAutoNmb = v; }
  bool AutoNmb() const { return FAutoNmb; }
  TRqst* Rqst() const { return FRqst; }

  // Distinct patients of all the request's cases; of them the women under
  // 40 (ge40 false) or of 40 and over on the date. -1 after an error (shown).
  int GetPrsCnt();
  int GetWomanCnt(bool ge40, const QDate& onDate);

  // --- the service estimate (DMRequestEdtEstim.cpp)
  // False with the message "Не указан пол для записей с №: ..." when a
  // count row of an item has no sex (an error is shown).
  bool CheckRqstItmSex(int rqstId, QStringList& msgs);
  // Rebuilds the service rows from the items' head counts and the services
  // of their working conditions and their ancestors, priced on the
  // calculation date; the rows wait as cached updates. sum gets the
  // estimated sum; false when a message was added or after an error (shown).
  bool CalcRqstUsl(int rqstId, double& sum, QStringList& msgs);
  // The lines "Фактор вредности: %s" / "Вид работ: %s" of the items' own
  // working conditions that do not list the service; false with the error.
  bool GetRqstUslWrkEnvNotFound(int rqstId, int uslId, QString& error, QString& text);
  // The work copy of the service rows the estimate builds.
  TClientDataSet* clDSRqstUslEdt;

  // --- the request's case lists (DMRequestEdtPrsSl.cpp)
  // The working list: every case of the request, with a specialty id only
  // the cases having a service of that specialty (-1: all). False with error.
  bool OpenPrsSlFact(int rqstId, int mdSpcId, QString& error);
  // The cases of the request (of the computed list only when calcOnly).
  int GetPrsSlCnt(int rqstId, bool calcOnly);
  // An empty item of value -1, then "code, name" of every specialty of the
  // performed scheme services of the request's cases (TObjVar values).
  bool FillMdSpcLst(int rqstId, TStringList& items);
  // Each writes at once in a write transaction of its own with a change-log
  // entry per case changed; an error is shown and nothing changes.
  bool AddPrsSlToRqst(int rqstId, int prsSlId, bool calc);
  // From the computed list the case only leaves that list; from the working
  // list (or the request) it leaves the request and takes its payment type.
  bool RemovePrsSlFromRqst(int prsSlId, bool fromCalc, const QVariant& tppId);
  bool SetPrsSlSchmValid(int rqstId, bool valid);
  // The medical card of a case: 0 handed out on the work date, 1 hand-out
  // cleared (with the return), 2 returned on the work date, 3 return cleared.
  bool SetPrsSlPrsCrd(int prsSlId, int action);
  // The case deleted by the rules of the case list: the delete right, no
  // bound visit service, every dependant, a 'D' log entry.
  bool DelPrsSl(int prsSlId);
  // The computed sum: every executed, paid scheme service of the computed
  // list priced anew for the request's payment type on its calculation
  // date; 0 when there is none.
  double GetRqstSmCalc(int rqstId);
  // The header in edit with the computed sum and the contract coefficient renewed.
  void PutRqstSmCalc(int rqstId);
  // "Рассчитать схемы": for each case of the computed list from the first,
  // a closed scheme repriced for the request's payment type, an open one
  // rebuilt. A case that cannot be loaded shows its error and is passed
  // over; the first failure shows its text and ends the loop. After a case
  // passed over, "Схемы не рассчитаны для случаев: <ids>" and false (the sum
  // would hold that case's old scheme). Otherwise, when the last case worked
  // on succeeded, the computed sum is put into the header (not saved) and
  // the result is true.
  bool CalcPrsSlSchemes();
  // The duplicate-service lines of every case of the computed list (by
  // surname, name, patronymic) into msgs; false after an error (shown).
  bool CheckPrsSlSchm(int rqstId, TStringList& msgs);
  TIBQuery* IBqryPrsSlCalc;
  TDataSource* dSrcPrsSlCalc;
  TIBQuery* IBqryPrsSlFact;
  TDataSource* dSrcPrsSlFact;

  // --- pricing, discounts and sums (DMRequestEdtPrice.cpp)
  // The service summaries of the computed list (one row a service and
  // price over the executed services, with the unpaid ones as the discount)
  // and of the working list (the executed, paid services of every case
  // priced with the request's coefficient, with the executed quantities).
  TIBQuery* IBqryPrsSlUslCalc;
  TDataSource* dSrcPrsSlUslCalc;
  TIBQuery* IBqryPrsSlUslFact;
  TDataSource* dSrcPrsSlUslFact;
  // The discount rows: the executed rows of one service in every case of
  // the request; only their paid flag is written (SavePrsSlUslDisc).
  TIBQuery* IBqryPrsSlUslDiscEdt;
  TIBUpdateSQL* IBupdPrsSlUslDisc;
  TDataSource* dSrcPrsSlUslDisc;
  void OpenPriceLists(const QVariant& rqstId);
  void OpenPrsSlUslDisc(int rqstId, int uslId);
  // Closed with their pending changes dropped.
  void ClosePrsSlUslDisc();
  bool PrsSlUslDiscModified() const;
  void SetPrsSlUslDiscAll(bool paid);
  // The pending paid flags written in a write transaction of their own:
  // true; false with nothing pending, or after an error (shown, rolled
  // back, the changes kept).
  bool SavePrsSlUslDisc();
  // "Обновить" of the summary: the computed sum and the coefficient renewed
  // (PutRqstSmCalc) and the request saved; false when the save failed.
  bool RefreshRqstSmCalc(int rqstId);
  // As GetRqstUslWrkEnvNotFound over the working conditions of the request's cases.
  bool GetUslWrkEnvNotFound(int rqstId, int uslId, QString& error, QString& text);
  // The lines "Пациент: ..." of the request's cases whose scheme lacks the
  // service; false with LastError.
  bool GetPrsSlUslSchmNotFound(int rqstId, int uslId, QString& text);
  // "code, surname name patronymic, sex, birth date" of a patient row in the format.
  static QString PrsDescr(TDataSet* ds, const char* format);

  // --- the prints (DMRequestEdtPrint.cpp)
  // The report datasets, built into clDSSel; each raises on a query error.
  TDataSet* GetRqstItmRepDS(int rqstId);
  TDataSet* GetRqstItmUslRepDS(int rqstiId, const TRqstItmCnt& group);
  TDataSet* GetRqstUslRepDS(int rqstId);
  TDataSet* GetPrsSlLstRepDS(int rqstId, bool calc);
  TDataSet* GetPrsSlWrkEnvLstRepDS(int rqstId, bool calc);
  TDataSet* GetPrsSlUslCalcRepDS(int rqstId);
  TDataSet* GetPrsSlUslFactRepDS(int rqstId);
  // The template searched for the institution (its path into the report
  // parameter block; a missing one shows the finder's message), the
  // dataset built (an error shown), then the preview with the title;
  // false when nothing was printed.
  bool PrintRqstRep(const QString& templateName, const QString& title, const std::function<TDataSet*()>& build);
  // The parameter text of the print being built ("RepPrmDescr").
  const QString& RepPrmDescr() const { return FRepPrmDescr; }
  std::unique_ptr<TClientDataSet> clDSSel;
  std::unique_ptr<TfrxReport> frxReport;
  std::unique_ptr<TfrxDBDataset> frxDBDSSel;

  // From the first record of source to its end: one record appended to
  // target per source record with every field of the same name, posted.
  static void CopyDataSetRecs(TDataSet* source, TDataSet* target);

  TIBQuery* IBqryRqstEdt;
  TIBUpdateSQL* IBupdRqst;
  TDataSource* dSrcRqstEdt;
  TIBQuery* IBqryRqstItmEdt;
  TIBUpdateSQL* IBupdRqstItm;
  TDataSource* dSrcRqstItmEdt;
  TIBQuery* IBqryRqstItmCntEdt;
  TIBUpdateSQL* IBUpdRqstItmCnt;
  TDataSource* dSrcRqstItmCntEdt;
  TIBQuery* IBqryRqstUslEdt;
  TIBUpdateSQL* IBupdRqstUsl;
  TDataSource* dSrcRqstUslEdt;
  // The count rows of one item (parameter RQSTI_ID), for the item print.
  TIBSQL* IBSQLRqstItmCnt;

  const QString& LastError() const { return FLastError; }

private:
  TIBQuery* NewQuery(const char* name, const QString& sql, TDataSource* master);
  TIBUpdateSQL* NewUpdate(const char* name, TIBQuery* qry, const QString& table, const QStringList& columns,
                          const QString& key);
  void MakeHeader();
  void MakeHeaderRules();
  void MakeItems();
  void MakeCountsAndServices();
  void ApplyRow(TIBUpdateSQL* upd, TUpdateKind kind, const std::function<void()>& before);
  QVariant NewKey(const char* generator);
  void Refuse(bool ok, const QString& error) const;

  void HeaderNewRecord(TDataSet* ds);
  void HeaderBeforePost(TDataSet* ds);
  void HeaderAfterOpen();
  void HeaderNumber(TUpdateKind kind);
  // The year's counter raised to the stored numbers of the year and the
  // number being saved; it never goes down.
  void RaiseCounter(int lpuId, int year, const QVariant& nmb);
  void ContractSumChange(TField* f);
  void ItemAfterPost(TDataSet* ds);
  void ItemSetDescr(TField* f, const char* descrField);
  void RestoreDrawnNumber();
  int CountValue(const QString& sql, const QDate& onDate);
  void MakeUslWorkCopy();
  // The estimate of one item into the work copy.
  void CalcRqstItmUsl(int rqstId, int rqstiId, const QVariant& tppId, const QDate& dtCalc);
  void UslDiscSetText(TField* f, const QString& text);
  void MakePrsSlLists();
  void MakePriceLists();
  void MakePrints();
  void frxReportGetValue(const QString& name, QVariant& value);
  TClientDataSet* BuildSel(const QString& sql);
  void FillSel(const std::function<void(TDataSet*)>& fill);
  // The statement with its :RQST_ID parameter given as the request id.
  static QString RqstSql(const QString& sql, int rqstId);
  // The number of the request's cases under an item, and the joins of an
  // item's profession, set descriptions and head count.
  static const char* const cItmFactCnt;
  static const char* const cItmJoins;
  // The summaries' statements: %1 extra columns, %2 extra joins, %3 extra
  // group columns (and %4 the scale of the fact prices).
  static const char* const cPrsSlUslCalcSql;
  static const char* const cPrsSlUslFactSql;
  // The "not found" lines of a service over the working conditions of the
  // request's items (owner REQUESTITM) or cases (PERSSLUCH).
  bool WrkEnvNotFound(const char* owner, int rqstId, int uslId, QString& error, QString& text);
  static QString PrsSlSelect(int rqstId, int mdSpcId, bool calcOnly);
  static void PrsSlCalcFields(TDataSet* ds);
  // Runs the statements in one write transaction with a 'U' log entry for
  // every case of the key query, read before they run.
  bool ChangeCases(const QString& keySql, const QStringList& statements);

  TDtMdObj* FDtMdObj;
  TDtMdQry* FQry;
  TRqst* FRqst;
  TPrmVar FPrm;
  bool FAutoNmb = true;
  // Set while SaveRqst writes: an item's post is then not written at once.
  bool FSaving = false;
  // While the estimate rebuilds the service rows they may be added and deleted.
  bool FUslRebuild = false;
  // The header's number before the save drew one (restored on failure).
  bool FNmbDrawn = false;
  QVariant FNmbBefore;
  QString FLastError;
  QString FRepTitle;
  QString FRepPrmDescr;
  QString FLpuName;
};
