#pragma once
// TOssidAcc: one registry account (OSSIDACCOUNT) as its editor and the
// account list hold it: read from an account row or made with the defaults
// of a new account; Insert writes a new account and attaches to it, in the
// same transaction, the closed rows of the item that its selection names;
// Update writes of the columns that may change after creation those changed
// since the row was read, each checked against its stored value (refused
// with cRowChangedByAnother when another user changed it meanwhile).
// TOssidTpSelPrm: one ticked entry of the registry-kind list (registry kind,
// service group, programme type; Null where the rows have none).
#include "StrList.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TIBQuery;
class TIBSQL;

struct TOssidTpSelPrm : TObject {
  TOssidTpSelPrm() = default;
  TOssidTpSelPrm(const QVariant& ossidTpCd, const QVariant& uslGrpCd, const QVariant& prgTpId)
      : OssidTpCd(ossidTpCd), UslGrpCd(uslGrpCd), PrgTpId(prgTpId) {}
  QVariant OssidTpCd, UslGrpCd, PrgTpId;
};

class TOssidAcc {
public:
  // From the account row (a column the row lacks keeps its zero value), or
  // the defaults of a new account when row is nullptr. query and sql are
  // the module's scratch query and statement on the write transaction.
  TOssidAcc(TIBQuery* query, TDataSet* row, TIBSQL* sql);
  TOssidAcc(const TOssidAcc&) = delete;
  TOssidAcc& operator=(const TOssidAcc&) = delete;

  // One write transaction each; a failure is rolled back and shown, false.
  bool Insert();
  bool Update();

  const QString& LastError() const { return FLastError; }
  const QString& LastSql() const { return FLastSql; }

  int AddrFmtId = 0;
  int AddrTpId = 0;
  QVariant CustId, CustCd, CntrctId, CntrctTpId;
  QVariant InscCd;  // -1: no insurer condition
  QString CustAddr, CustBank, CustName;
  int OssidAccId = -1;
  QDate OssidAccDt = QDate::currentDate();
  QString FileName;
  QVariant FileNamePref;
  int FmtInpId = 0;  // 0 by insurer, 1 by region
  int FmtOutId = 0;
  int OssidAccFTpId = 0;
  QString Name, Nmb, Notes;
  bool PlatReq = true;
  QVariant Price;
  bool CorrUslSmReq = false;
  double OssidAccSm = 0;
  int OssidAccTpId = 0;
  int OssidHdItmId = -1;
  QString RgnCd;  // "-1": no region condition
  QVariant TppCd;
  QString UslTpIdSet;  // comma list of service types, "-1" all
  std::vector<std::unique_ptr<TOssidTpSelPrm>> SelPrms;

private:
  bool InTransaction(const std::function<void()>& body);
  void Exec(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params);
  std::vector<std::pair<QString, QVariant>> EditableParams() const;

  TIBQuery* FQuery;
  TIBSQL* FSql;
  QString FLastError, FLastSql;
  int FRowsAffected = -1;  // by the last Exec
  // The editable values as read (EditableParams) and the row's stored values of their columns.
  std::vector<std::pair<QString, QVariant>> FRead, FStored;
};
