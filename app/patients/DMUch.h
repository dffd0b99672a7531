#pragma once
// TDtMdUch: the district data module. It holds the districts of the active
// institution (IBqryUch, cached updates), the addresses of the current
// district (IBqryUchAddr, read-only: an address exists only through its
// house rows) and the houses of the current address (IBqryUchAddrHs, cached
// updates), the writes on the house lists, the district population
// (clDSPrsUch) and the moves of patients and houses between districts.
//
// Every write runs in one write transaction, committed whole or rolled back
// whole; every value of its statements is a bound parameter. A move closes
// the patient's current attachment the day before the moving date, opens
// the new one on that date and points the patient's PRSUCH_ID at it.
#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "DMAddr.h"
#include "DMObj.h"
#include "DataSet.h"
#include "PrmVar.h"
#include "VarUtils.h"

class TClientDataSet;
class TDtMdQry;
class TIBQuery;
class TIBUpdateSQL;

// The address a link kind names on a patient row: 1 the registration,
// 2 the residence; any other kind none (settlement Null, empty key).
struct TPrsUchAddr {
  QVariant AddrId = VarNull();
  QVariant StrtId = VarNull();
  QString HsKey;
};
TPrsUchAddr PrsUchAddrOf(TDataSet* row, int linkTp);

class TDtMdUch : public QObject {
public:
  TDtMdUch(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdUch() override;
  TDtMdUch(const TDtMdUch&) = delete;
  TDtMdUch& operator=(const TDtMdUch&) = delete;

  // --- districts and their houses
  // Reopens the districts of the institution on the key (Null: none).
  void OpenUch(int lpuId, const QVariant& key);
  // An address starts with house 1 of the district.
  bool AddUchAddr(int uchCd, int addrId, const QVariant& strtId);
  // Moves every house row of the district's old address to the new one.
  bool ChangeUchAddr(int uchCd, int addrIdOld, int addrIdNew, const QVariant& strtIdOld, const QVariant& strtIdNew);
  bool DelUchAddr(int uchCd, int addrId, const QVariant& strtId);
  // Adds the numbers first..last of the side (0 odd, 1 even, 2 both) that
  // the address has under no letter yet.
  bool LoadUchAddrHs(int uchCd, int addrId, const QVariant& strtId, int first, int last, int side);
  // For the four above: a failure is rolled back, goes to the application's
  // error handler and gives false.

  // --- population and moves
  // The patients attached to the district on the date with the district of
  // their residence; false with LastErrMsg.
  bool OpenPrsUchLst(int uchCd, const QDate& date);
  // Moves the patients of SelPrsLst whose address of the link kind lies in
  // a house of the target; false with LastErrMsg.
  bool MovePrsUch(int uchCdSrc, int uchCdDst, int linkTp, const QDate& date, const QString& causeEnd);
  // Moves the house to the target with the patients attached to the source
  // through it; one line a moved patient in list. Errors go to the
  // application's error handler.
  bool MoveUchAddrHs(int uchAhId, int uchCdSrc, int uchCdDst, int linkTp, const QDate& date,
                     const QString& causeEnd, QStringList& list);

  // --- state
  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  QString LastSql;
  QString LastErrMsg;
  TPrmVar PrmVar;
  QVariant UchCdValue = VarNull();  // the district code last typed
  QStringList SelPrsLst;            // codes of the patients chosen for a move

  TIBQuery* IBqryUch;
  TIBUpdateSQL* IBupdUch;
  TDataSource* dSrcUch;
  TIBQuery* IBqryUchAddr;  // detail of IBqryUch through dSrcUch
  TDataSource* dSrcUchAddr;
  TIBQuery* IBqryUchAddrHs;
  TIBUpdateSQL* IBupdUchAddrHs;
  TDataSource* dSrcUchAddrHs;
  TClientDataSet* clDSPrsUch;

private:
  void SetupUch();
  void SetupUchAddr();
  void SetupUchAddrHs();
  void SetupPrsUch();
  // District rows.
  void UchNewRecord(TDataSet* ds);
  void UchBeforePost(TDataSet* ds);
  void UchUpdateRecord(TDataSet* ds, TUpdateKind kind);
  void UchCdSetText(TField* f, const QString& text);
  void PodrCdChange(TField* f);
  void DoctCdValidate(TField* f);
  void DoctCdChange(TField* f);
  void UchAfterOpen();
  void UchAfterClose();
  // House rows.
  void OpenUchAddrHs();
  void HsNewRecord(TDataSet* ds);
  void HsBeforePost(TDataSet* ds);
  void HsBeforeDelete(TDataSet* ds);
  void HsNmbSetText(TField* f, const QString& text);
  void HsLitSetText(TField* f, const QString& text);
  // Runs work in the write transaction: commit, or rollback and rethrow.
  void InWriteTransaction(const std::function<void()>& work);
  // The same, the error to the application's handler and false.
  bool InWriteTransactionShown(const std::function<void()>& work);
  // Population and moves.
  struct TPrsUchFill;  // a population fill: its columns and fields, found once
  void FillPrsUchRow(TPrsUchFill& fill);
  // The residence text of a population row ("* " before a typed address).
  QString PrsAddrPlcText(TPrsUchFill& fill);
  // Closes the attachment the day before the date and opens one to the
  // target on it, unless an attachment of the patient begins on the date;
  // false when it does.
  bool MovePrsAttachment(int prsCd, int prsUchId, int uchCdDst, const QDate& date, const QString& causeEnd);

  TDtMdAddr* FAddrSrv;  // the residence texts of the population; a child
};

// The condition on a nullable street column: "= :<param>" (the value bound
// by the caller) or "IS NULL".
QString StrtIdCond(const QVariant& strtId, const QString& param);
// A new key from the generator, in the write transaction.
int GenId(TDtMdObj* obj, const QString& generator);
