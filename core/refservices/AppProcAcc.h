#pragma once
// Registry account procedures: distributing the rows of a registry item
// (REESTR) among its billing accounts (OSSIDACCOUNT), the account sums, the
// account list of an item and the period text of a registry header id.
// The statements run inside the caller's write transaction; nothing is
// committed here, and after a failure the caller rolls back.
#include <QString>
#include <QVariant>
#include <vector>

class TDataSet;
class TIBQuery;
class TIBSQL;
class TStringList;

// Attaches the rows of one group of the item to the account accId (only
// rows not attached yet), or detaches the group's attached rows when accId
// is Null. Whole courses move first, then whole cases, then the remaining
// rows of closed cases. inscCd -1 and rgnCd "-1" take any insurer and
// region; Null takes only rows without one; Null programme type, service
// group, payment type, registry type or contract take only rows without
// one. uslTpIds empty or "-1": any service type. onc 1: only rows with an
// oncology record, else only rows without. False with errMsg on a failure.
bool SetOssidRowsAcc(TIBQuery* query, TIBSQL* sql, int itemId, QString& errMsg, quint16 onc, const QString& uslTpIds,
                     const QVariant& cntrctId, const QVariant& ossidTpCd, const QVariant& prgTpId,
                     const QVariant& uslGrpCd, const QVariant& rgnCd, const QVariant& inscCd, const QVariant& accId,
                     int accTpId, const QVariant& tppCd);
// One combination of the rows of an account, kept before a recalculation
// and given to SetOssidRowsAcc again afterwards: the values as that takes
// them, the service type as one id (Null or -1: any).
struct TOssidAccGroup {
  QVariant TppCd, AccTpId, UslGrpCd, UslTpId, RgnCd, InscCd, OssidTpCd, PrgTpId, AccId, CntrctId;
  int Onc = 0;
};
// The item's rows attached to the accounts of the groups exactly as by
// SetOssidRowsAcc called for each group in its order, but in a few
// statements for all groups: each row goes to the first group that reaches
// it, by itself, its course or its case. Every group must name an account.
bool SetOssidRowsAccLst(TIBSQL* sql, int itemId, const std::vector<TOssidAccGroup>& groups, QString& errMsg);
// The groups' staging tables emptied and the groups staged in their order
// (OSSID_ACCGRP), as SetOssidRowsAccLst begins.
bool StageOssidAccGroups(TIBSQL* sql, const std::vector<TOssidAccGroup>& groups, QString& errMsg);
// The statement that stages in OSSID_ACCCMB, for each distinct combination
// the SELECT combinations gives (its columns: service, payment type, account
// kind, insurer, region, registry kind, contract, oncology flag 0/1), the
// account of the first staged group that takes it, as SetOssidRowsAccLst
// does for the rows of neither a case nor a course.
QString OssidAccCmbStageSql(const QString& combinations);
// Recomputes the sum of every account of the item (Null for an account
// without rows).
bool UpdOssidAccSm(TIBSQL* sql, int itemId, QString& errMsg);
// The accounts of the item with that account type (TCdVar of OSSIDACC_ID).
bool FillOssidAccLst(TStringList& items, TIBQuery* query, int itemId, int accTpId);
// C_OSSIDHD_ID := the period of OSSIDHD_ID ("2024.03"), empty for Null.
void SetOssidHdDescrField(TDataSet* dataSet);
