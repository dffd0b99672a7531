#pragma once
// TDtMdReestr: the data behind the registry window of one institution: its
// registry periods (OSSIDHDITM grouped by OSSIDHD_ID) with their items, the
// sums of the item's closed registry rows (REESTR) by account kind and
// contract kind, the groups of closed rows not yet in an account, the
// accounts (OSSIDACCOUNT) of an item for one contract kind and the groups of
// rows inside the current account; the edited item with its date check; and
// the operations that change this data directly: closing and edit-locking an
// item, deleting the rows or the whole period, deleting an account,
// attaching and detaching row groups, and the buffer of customer requisites
// copied from one account into another.
//
// Every query reads on the read transaction of the shared TDtMdObj; each
// write starts, commits or rolls back its write transaction itself and shows
// a failure through the application's exception handler.
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>


class TClientDataSet;
class TDataSet;
class TDataSource;
class TDtMdObj;
class TIBQuery;
class TIBSQL;
class TIBUpdateSQL;
class TStringList;
class TfrxDBDataset;
class TfrxReport;
struct TBookmark;

// The customer requisites of an account, as the copy action takes them.
struct TOssidAccCust {
  QVariant Name, Addr, Bank, Notes;
};

class TDtMdReestr : public QObject {
public:
  TDtMdReestr(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdReestr() override;
  TDtMdReestr(const TDtMdReestr&) = delete;
  TDtMdReestr& operator=(const TDtMdReestr&) = delete;

  void PrepareQueries();
  void UnprepareQueries();
  void CloseAll();

  // The periods of the institution on the last one, its items and sums.
  // False with the reason in LastError, nothing shown.
  bool OpenOssidHd(int lpuId);
  // Sets or clears the item's flag; the items are reopened on the same item.
  bool SetOssidHdItmEditClosed(int itemId, bool closed);
  bool SetOssidHdItmClosed(int itemId, bool closed);
  // Deletes the registry rows of the period; the sums are reopened.
  bool DeleteOssidRows(int periodId);
  // Deletes the rows and items of the period and frees its visit services,
  // cases and courses for a new calculation; the periods are reopened on the
  // last one.
  bool DeleteOssidHd(int periodId);

  // The item for its editor. Its dates are checked before a post (a failed
  // check raises and nothing is written); a post is written at once and the
  // item read again.
  bool OpenOssidHdItmEdt(int itemId);
  // The check of the edited item's dates, its failure shown.
  bool CheckOssidHdItmDates();

  // The accounts of the item for the contract kind (Null: accounts without
  // one), and the unassigned groups of the same; false with errMsg.
  bool OpenOssidAcc(int itemId, const QVariant& cntrctTpId, QString& errMsg);
  bool OpenOssidItm(int itemId, const QVariant& cntrctTpId, QString& errMsg);
  // Attaches the selected groups of IBqryOssidItm to the account (accId),
  // or detaches the selected groups of IBqryOssidItmAcc (accId Null), whole
  // courses and cases with them, and recomputes the item's account sums;
  // all or nothing.
  bool SetOssidRowsAccSel(const std::vector<TBookmark>& selected, TDataSet* groups, const QVariant& accId);
  // Deletes the account; its rows go back among the unassigned groups and
  // its invoice items go with it.
  bool DeleteOssidAcc(int accId);

  // The requisites buffer: filled from the current account, written into
  // another one (the buffer is empty again after a successful write).
  void CopyOssidAccCust();
  bool UpdOssidAccCust(int accId);
  bool IsBufEmpty() const { return FBufEmpty; }
  void SetBufEmpty(bool empty) { FBufEmpty = empty; }
  const TOssidAccCust& CustBuf() const { return FCustBuf; }

  // The counterparty of a contract by its kind (employer, insurer, person,
  // customer institution); empty for another kind or on a failure.
  void GetCntrctInfo(const QVariant& cntrctId, QString& text);
  // The accounts of the period that have rows, with their sums, for the
  // account list; nullptr after the error was shown.
  TIBQuery* GetOssidHdAccQry(int periodId);
  // The accounts with rows of the periods firstPeriodId..lastPeriodId (of
  // the region when rgnCd is not empty) into list, each with a TCdVar of
  // OSSIDACC_ID.
  bool FillOssidAccLst(TStringList& list, TIBQuery* query, int lastPeriodId, int firstPeriodId, const QString& rgnCd);
  // The regions of the period's rows of the two payment kinds, by the
  // insurer of the row's policy, into list: "Без полиса" with a TCdVar of
  // Null for the rows without one, else "code, name kind" with a TCdVar of
  // the code. False after the error was shown.
  bool FillPrsIdentRgnLst(TStringList& list, TIBQuery* query, int periodId, int tppCdOms, int tppCdBudget);

  TIBQuery* IBqryOssidHd() const { return FHd; }
  TIBQuery* IBqryOssidHdItm() const { return FHdItm; }
  TIBQuery* IBqryTpPaySm() const { return FTpPaySm; }
  TIBQuery* IBqryOssidItm() const { return FItm; }
  TIBQuery* IBqryOssidAcc() const { return FAcc; }
  TIBQuery* IBqryOssidItmAcc() const { return FItmAcc; }
  TIBQuery* IBqryOssidHdItmEdt() const { return FHdItmEdt; }
  TDataSource* dSrcOssidHd() const { return FHdSrc; }
  TDataSource* dSrcOssidHdItm() const { return FHdItmSrc; }
  TDataSource* dSrcOssidAcc() const { return FAccSrc; }
  const QString& LastError() const { return FLastError; }
  const QString& LastSql() const { return FLastSql; }

private:
  TIBQuery* NewQuery(const char* name, const QString& sql);
  void SetupFields();
  void GroupCalcFields(TDataSet* ds);
  void CheckItemDates(TDataSet* ds);
  void ApplyItemEdit(TDataSet* ds);
  // One write: the body in the write transaction, committed; a failure
  // rolled back and shown.
  bool Write(const std::function<void()>& body);
  void Exec(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params = {});
  void SetItemFlag(const char* column, int itemId, bool closed);
  void OpenItemsAndSums();
  void ReopenAccAndGroups();
  bool OpenGroupQuery(TIBQuery* q, const QString& sql, QString& errMsg);

  TDtMdObj* FDtMdObj;
  QString FLastError, FLastSql;
  TOssidAccCust FCustBuf;
  bool FBufEmpty = true;

  TIBQuery* FHd;
  TIBQuery* FHdItm;
  TIBQuery* FTpPaySm;
  TIBQuery* FItm;
  TIBQuery* FAcc;
  TIBQuery* FItmAcc;
  TIBQuery* FHdItmEdt;
  TIBUpdateSQL* FHdItmEdtUpd;
  TIBQuery* FCntrctInfo;
  TIBQuery* FTmp;
  TIBQuery* FTmpWrite;  // the row-account assignment reads what the write transaction changed
  TIBSQL* FSqlTmp;
  TDataSource* FHdSrc;
  TDataSource* FHdItmSrc;
  TDataSource* FAccSrc;

  // ---- invoice items and invoice printing (DMReestrAccF.cpp) -------------------------------
public:
  // The invoice items of the current account (cached updates, each change
  // written at once), their total, the service summary of the account.
  TIBQuery* IBqryOssidAccFI() const;
  TIBQuery* IBqryOssidAccFSm() const;
  TIBQuery* IBqryOssidAccUsl() const;
  // Over the invoice items while there is at least one account, else over nothing.
  TDataSource* dSrcOssidAccFI() const;
  TClientDataSet* clDSOssidAccFI() const;
  TClientDataSet* clDSSel() const;
  TfrxReport* frxReport() const;
  TfrxDBDataset* frxDBDSSel() const;
  // Prints the invoice of the current account with the template of its output format.
  void PrintOssidAccF();
  // The account's rows by privilege category into clDSOssidAccFI; nullptr after the error was shown.
  TClientDataSet* OpenOssidAccPrvlgDS(int accId);
  // The patients of the account whose rows have no privilege document, one
  // line each; true when there is none.
  bool GetPrsNoPrvlgLst(int accId, QStringList& list);
  // The scratch query and statement on the write transaction, for the account record.
  TIBQuery* IBqryTmpWrite() const { return FTmpWrite; }
  TIBSQL* IBSQLTmp() const { return FSqlTmp; }
  TIBQuery* IBqryTmp() const { return FTmp; }
  // The report variables of every template the module prints.
  void frxReportGetValue(const QString& name, QVariant& value);
  // The invoice total in words: "<roubles> <rouble word> <kopecks, 2 digits> <kopeck word>".
  static QString SumInWords(double total);
  // The name of the output format with this code; empty for a negative or unknown one.
  static QString FmtOutName(const QVariant& code);
  // "март 2023 г." of a period id.
  static QString PeriodMonthYearText(int ossidHdId);

private:
  struct TAccF;
  void CreateAccF();
  void FreeAccF();
  // Opens the invoice total after the accounts and enables the items' source.
  void OpenAccF();
  void SetupAccFI();
  void PrintAccFTemplate(const QString& name);
  TAccF* FAccF = nullptr;
};

// The allowed range of an item's dates for its period (year.month of
// OSSIDHD_ID) by the begin day and month kind of its payment kind: the
// reporting month widened at the turn of the year and of the month. False
// with the error of the month period routine.
bool OssidHdItmDateRange(int ossidHdId, int dayBeg, int monthKind, QDate& lo, QDate& hi, QString& errMsg);
