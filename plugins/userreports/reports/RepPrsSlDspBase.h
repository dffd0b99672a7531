#pragma once
// TRepPrsSlDspBase: what the examination reports share. The contract
// grouping of a case (private persons' contracts form one group), the
// filter fragments of the contract kinds, examination types and working
// conditions, the health-group counters with the result-code table and the
// first-detected test, and the contract kind's name.
#include "RepBase.h"

#include <QDate>
#include <QVariant>
#include <array>
#include <map>

class TDataSet;
class TClientDataSet;

class TRepPrsSlDspBase : public TRepBase {
public:
  using TRepBase::TRepBase;

  // The counters of a row: cases, then the health groups (0: none yet).
  enum { DspCounterCount = 9 };
  using TDspCounters = std::array<int, DspCounterCount>;
  static const char* const DspCounterNames[DspCounterCount];

  // The contract key (null for kind 3 and for a case without contract) and
  // description of a row with CNTRCTTP_ID, CNTRCT_ID, CNTRCT_NMB_REG,
  // CNTRCT_DT_BEG, CNTRCT_DT_END and the enterprise name field.
  static void DspCntrctGroup(TDataSet& row, const QString& jobNameField, QVariant& key, QString& descr);
  // One more case in c: PRSSL_CNT and the groups of its result code; the
  // first-detected test (IBqryRead2, once per case) for group III.
  void DspAddRsltCounters(TDspCounters& c, const QVariant& rslt, int prsSlId);
  // The contract-kind and examination-type fragments (each under its flag
  // and "-1" rule) and, with workEnv, the working-conditions one.
  static QString DspFilterCond(bool cntrctTpChecked, const QString& cntrctTpIds, bool mdExmTpChecked,
                               const QString& mdExmTpIds, bool workEnv = false);
  // The counter fields (integers).
  static void DspAddCounterDefs(TClientDataSet& ds);
  // The counters into the row of ds in edit; an untouched one stays null.
  static void DspSetCounters(TClientDataSet& ds, const TDspCounters& c);
  // The kind's name from the reference service.
  static QString DspCntrctTpName(const QVariant& cntrctTpId);
  // The kind's name computed in SQL (CNTRCTTP_NAME of Cntrct.CNTRCTTP_ID).
  static const QString DspCntrctTpSqlName;
  // The joins of a case (PrsSl) with its examination types (PrsSlMdExmTp,
  // MdExmTp), contract appendix and contract (CntrctAnnx, Cntrct), all outer.
  static const QString DspCaseJoins;
  // The same with the appendix found by GET_PRSSL_CNTRCT (the case's own or
  // its request's).
  static const QString DspCaseJoinsByProc;
  // The region-type fragment: the policy valid on the case's end date of an
  // insurer of a region of the listed types; its joins added to joins.
  static QString DspRgnTpCond(bool checked, const QString& rgnTpIds, QString& joins);
  // The registry account-kind fragment.
  static QString DspAccTpCond(bool checked, const QString& accTpIds);
  // A row's key value as text; Null as a mark of its own.
  static QString DspKeyText(const QVariant& v);

private:
  bool DspHasFirstDetected(int prsSlId);
  std::map<int, bool> FFirstDetected;
};
