#pragma once
// TDtMdRepName: the names of the report files printed for doctors'
// referrals, read in a read-only read-committed transaction and edited
// through cached updates. Each post and each delete is applied and committed
// at once in a write transaction of its own; a renamed file first re-points
// the referral templates (MEDDIR) that named the old one, a deleted one
// first clears them. A failed apply drops the cache and rolls back.
#include <QObject>
#include <QString>

class TDataSet;
class TIBDatabase;
class TIBQuery;
class TIBSQL;
class TIBTransaction;
class TIBUpdateSQL;

class TDtMdRepName : public QObject {
public:
  TDtMdRepName(QObject* owner, TIBDatabase* db);
  ~TDtMdRepName() override;  // commits an active transaction
  bool Open();               // false with ErrMsg
  void Refresh();

  TIBTransaction* IBTrans;   // browsing: read-only
  TIBTransaction* IBTransW;  // one change at a time
  TIBQuery* IBqryRepName;
  TIBUpdateSQL* IBupdRepName;
  TIBSQL* IBSQLTmp;
  QString ErrMsg;

private:
  void ApplyAndCommit(TDataSet* ds);
  void RunMedDir(const QString& sql, const QVariant& newName, const QVariant& oldName);
};
