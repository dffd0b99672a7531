#pragma once
// TDtMdOssidRslt: the registry output module. Every output of the loaded
// registry accounts starts from its output dataset clDSReestr: one row per
// service line of the accounts' closed registry rows, merged by key and
// completed with what the exchange files and printed registers read.
#include "ClientDataSet.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class TClinStatGrpCoeff;
class TDtMdAddr;
class TDtMdObj;
class TIBSQL;

// A rule of the completion over the registry rows that share the output
// row's service line or case: the columns equal to the row's (Null matching
// Null), the period condition on VIS_DT against the row's DT_BEG..DT_END and
// whether only open rows (PRSSL_CLOSED = 0) count. The columns hold either
// OSSIDHD_ID, PRS_CD and USL_ID_OSSID, or OSSIDHD_ID and PRSSL_ID.
struct TOssidPeerRule {
  enum TPeriod { AnyDate, InPeriod, InPeriodOrAccKind1 };
  QStringList Same;
  TPeriod Period = AnyDate;
  bool OpenOnly = false;
};

// The database lookups of the completion of the output rows. The row-bound
// ones read the output row being completed (the current record of ds).
class TOssidOutputLookups {
public:
  struct TNames {
    QVariant Surname, Name, Patronymic, Sex;
  };
  virtual ~TOssidOutputLookups() = default;
  // Surname, name, patronymic and sex valid on the date (GET_PERSHIST).
  virtual TNames Names(int prsCd, const QDate& date) = 0;
  virtual QVariant ContractTpp(const QVariant& cntrctId) = 0;
  // The VIS_DT that are not Null of the rows of the rule, in date order.
  virtual QList<QDate> PeerDates(TClientDataSet& ds, const TOssidPeerRule& rule) = 0;
  // Their earliest and latest VIS_DT; false without one.
  virtual bool PeerPeriod(TClientDataSet& ds, const TOssidPeerRule& rule, QDate& beg, QDate& end) = 0;
  // DT_BEG and DT_END of the first row of the rule; false without one.
  virtual bool PeerFirstPeriod(TClientDataSet& ds, const TOssidPeerRule& rule, QDate& beg, QDate& end) = 0;
  // The distinct diagnosis codes (trimmed, in code order) of the visit
  // services of the row's service over the rows of the rule.
  virtual QStringList DiagnosisCodes(TClientDataSet& ds, const TOssidPeerRule& rule) = 0;
  virtual bool CourseOperPeriod(int prscsopId, QDate& beg, QDate& end) = 0;
  // Employer and profession of the social status valid on the date.
  virtual void JobAndProfession(int prsCd, const QDate& date, QVariant& job, QVariant& prfs) = 0;
  virtual QVariant ExamType(int prsslId) = 0;
  // The latest end of the course, its child courses and its parent course.
  virtual QDate CourseEnd(const QVariant& prscsCd) = 0;
  // The group coefficients; raises with the lookup's error text.
  virtual const TClinStatGrpCoeff& Coeff(int csgId, int uslId, const QDate& date) = 0;
  // The warrant of the visit service, else of the course: number and begin.
  virtual void Warrant(const QVariant& visuslId, const QVariant& prscsCd, QVariant& nmb, QVariant& dtBeg) = 0;
  // Every operation code of the service in code order, joined by ", ".
  virtual QString OperCodes(int uslId) = 0;
};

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
  // The same with other lookups (the module's own read each rule once for
  // all the accounts' rows).
  bool CompleteOutputRows(TClientDataSet& ds, double& total, TOssidOutputLookups& lookups);
  void CloseOutputDS();
  // The address fields of the current row for the suffix ("_REG", "_PLC")
  // by the head's address format; raises on a failed lookup.
  void SetAddrParts(TClientDataSet& ds, const QString& suffix);

  // The block rows of layout A from the output dataset into rec (a record
  // dataset): per case number, in the order first met, a Z row for each of
  // its rows without a parent course, then an S row with its services for
  // each of its rows. False with the builder's error text in LastError.
  bool FillBlockRowsRecOMS(TClientDataSet& ds, TClientDataSet& rec);
  // The block rows of layout B: one builder for the run, each row of the
  // output dataset in order; false with "PrsId = %d, %s" in LastError.
  bool FillBlockRowsRecFOMSPMH(TClientDataSet& ds, TClientDataSet& rec);

  // The selection statement (its parameters :A<n> are the account ids and
  // :U<n> the service ids of the head).
  QString OutputRowsSql() const;
  // The condition on the accounts' closed rows of the head for the alias,
  // with the parameters :A<n> and :U<n>, and their binding.
  QString AccountRowsWhere(const QString& alias) const;
  void BindAccountRows(TIBSQL& q) const;
  // The distinct values of the columns over the accounts' rows as the
  // derived table K (cond: more conditions on A), and a statement over them
  // run row by row: the lookups read once per run for all the rows.
  QString AccountKeys(const QString& cols, const QString& cond = QString()) const;
  void ForEachRow(const QString& sql, const std::function<void(TIBSQL&)>& row) const;

private:
  class TCompleter;
  class TBatchLookups;
  TDtMdObj* FDtMdObj;
  TDtMdAddr* FDtMdAddr = nullptr;
  QVariantList AddrValues(TClientDataSet& ds, const QString& suffix, int fmt);
  TOssidAccSetParams FAccHead;
  QString FLastError;
  // Address fields once per distinct address of a completion.
  QHash<QString, QVariantList> FAddrCache;
};

// A field by name through a map of the dataset's field places (the
// dataset's own search compares every name; the builders read some hundred
// fields per row). The place is checked, so a redefined dataset is
// searched and mapped anew. Main thread only.
TField* FieldOf(TClientDataSet& ds, const QString& name);

// The ids of a comma list, each trimmed; throws on a piece that is not a
// number. An empty list throws "Не определен список счетов" when emptyError.
QList<int> ParseIdList(const QString& list, const QString& emptyError);
