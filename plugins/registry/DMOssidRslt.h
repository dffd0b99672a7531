#pragma once
// TDtMdOssidRslt: the registry output module. Every output of the loaded
// registry accounts starts from its output dataset clDSReestr: one row per
// service line of the accounts' closed registry rows, merged by key and
// completed with what the exchange files and printed registers read.
#include "ClientDataSet.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

class TDtMdAddr;
class TDtMdObj;

// The account head the runs work on (loaded before each run).
struct TOssidAccSetParams {
  int OssidHdIdFrom = -1;
  int OssidHdIdTo = -1;
  QDate DtBeg, DtEnd;
  QVariant TppCd;
  int OssidAccId = -1;  // -1 when several accounts are loaded
  int AccCnt = 0;
  int FmtOutId = -1;    // codes of TOssidFmt
  quint8 AddrFmtId = 0; // 1 text with region, 2 text without region, 4 parts
  quint8 AddrTpId = 0;  // non-zero: the place-of-stay address
  QString RgnCd;
  QString AccNmb;
  QDate AccDt;
  QString FileName;
  QVariant FileNamePref;
  double AccSm = 0;
  bool PlatReq = false;
  QVariant CntrctTpId, CntrctId;
  QVariant CustInscCde;
  bool CorrUslSmReq = false;
  QVariant AccPrice;
  QString RgnOkato;
  QString AccIdList;         // comma list of account ids
  QString UslIdSet = "-1";   // comma list of service ids; "-1" all services
};

class TDtMdOssidRslt : public QObject {
public:
  TDtMdOssidRslt(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdOssidRslt() override;

  TClientDataSet clDSReestr;

  const QString& LastError() const { return FLastError; }
  void SetDtMdAddr(TDtMdAddr* addr) { FDtMdAddr = addr; }
  const TOssidAccSetParams& AccHead() const { return FAccHead; }
  void SetAccHead(const TOssidAccSetParams& head) { FAccHead = head; }

  // Define, select and merge, complete; stops at the first failure with its
  // text in LastError. total: the sum of USL_SM after completion.
  bool BuildOutputDS(TClientDataSet& ds, double& total);
  bool DefineOutputDS(TClientDataSet& ds);
  bool SelectOutputRows(TClientDataSet& ds);
  bool CompleteOutputRows(TClientDataSet& ds, double& total);
  void CloseOutputDS();
  // The address fields of the current row for the suffix ("_REG", "_PLC")
  // by the head's address format; raises on a failed lookup.
  void SetAddrParts(TClientDataSet& ds, const QString& suffix);

  // The selection statement (its parameters :A<n> are the account ids and
  // :U<n> the service ids of the head).
  QString OutputRowsSql() const;

private:
  class TCompleter;
  TDtMdObj* FDtMdObj;
  TDtMdAddr* FDtMdAddr = nullptr;
  TOssidAccSetParams FAccHead;
  QString FLastError;
};

// The ids of a comma list, each trimmed; throws on a piece that is not a
// number. An empty list throws "Не определен список счетов" when emptyError.
QList<int> ParseIdList(const QString& list, const QString& emptyError);
