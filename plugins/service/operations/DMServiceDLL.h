#pragma once
// TDtMdServiceDLL: the data module of the service library's bulk
// operations, one per interface object, on the interface object's database
// access object. Each operation is one method that returns whether it
// committed; the issues of the operations add them in units
// DMServiceDLL<Family>.cpp, each built on RunBulk.
//
// RunBulk is the skeleton of every bulk operation: the progress form (its
// cancel button hidden, as it stops nothing), the write transaction, one
// commit after the last row, the rollback on any error and the error
// reported in the operation's style.
#include "DMObj.h"
#include "StrList.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class TAppProcObj;
class TDtMdQry;
class TfrmIndic;
class TIBQuery;
class TIBSQL;

// How a bulk operation reports its error: through the application's
// exception handler (the host's), in an error box at once, or as the
// module's error text that the slot shows.
enum class TBulkErrStyle { Handler, Message, ErrText };

// What the row body of a bulk operation works with.
struct TBulkRun {
  TfrmIndic* Indic = nullptr;
  // The patient of the row in work: an error text then reads "Код: %d; %s".
  QVariant PrsCd;
};

class TDtMdServiceDLL : public QObject {
public:
  TDtMdServiceDLL(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdServiceDLL() override;  // DataModuleDestroy

  // The skeleton: the progress form with statusText (the design text when
  // empty), the write transaction when writes (a transaction already
  // active is refused: the operation commits its own work only), the body,
  // one commit. True only after the commit; any error rolls back and is
  // reported in errStyle. LastErrMsg is cleared first.
  bool RunBulk(const QString& statusText, bool writes, const std::function<void(TBulkRun&)>& body,
               TBulkErrStyle errStyle);

  // Opens the selection on q with its values bound, sets the progress
  // maximum to its row count and stands on the first row; the row count.
  int OpenBulkSel(TBulkRun& run, TIBQuery* q, const QString& sql, const TSqlParams& params = {});
  // One statement through IBSQLTmp with its values bound, in the running
  // write transaction; a failure raises with its text kept in LastErrMsg.
  void SqlExecTmp(const QString& sql, const TSqlParams& params = {});
  // One statement through TDtMdObj::ExecSql; a failure raises with the
  // object's last error text.
  void DtMdObjExecSql(const QString& sql);

  // The filter of an id list of TReportPrm on a column: empty for "-1"
  // (all), else "(<column> IN (<ids>))"; a list that is no list of
  // integers raises its conversion message, so no part of it reaches SQL.
  static QString IdSetCond(const QString& column, const QString& idSet);

  // The end of a visit-date period: the end day at 23:59:00.
  static QDateTime VisDtPeriodEnd(const QDate& dtEnd);

  TDtMdObj* DtMdObj;
  TDtMdQry* DtMdQry;
  TAppProcObj* AppProcObj;
  QString SqlText;
  QString LastErrMsg;
  QString XsdFileName;
  int Count = 0;
  TStringList StrLst;

  TIBQuery* IBqryTmp;
  TIBQuery* IBqryTmpDet;    // unidirectional
  TIBQuery* IBqryTmpW;      // on the write transaction: sees the operation's own rows
  TIBQuery* IBqryTmpDetW;   // unidirectional, on the write transaction
  TIBSQL* IBSQLTmp;         // every UPDATE, INSERT and DELETE
  TIBSQL* IBStPrTmp;        // a stored procedure run by the operation (EXECUTE PROCEDURE)
  TIBQuery* IBqryPersFIO;   // parameter PrsCd
  TIBQuery* IBqryPrsPolicy; // parameters PrsId, TppId, Dt

  static const QString cPersFIOSql;
  static const QString cPrsPolicySql;
};
