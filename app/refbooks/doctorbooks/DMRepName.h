#pragma once
// TDtMdRepName: the names of the report files printed for doctors'
// referrals, edited through cached updates in one transaction. Each post and
// each delete is applied and committed at once; a renamed file first
// re-points the referral templates (MEDDIR) that named the old one, a
// deleted one first clears them. A failed apply drops the cache and rolls
// back to the last commit.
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

  TIBTransaction* IBTrans;
  TIBQuery* IBqryRepName;
  TIBUpdateSQL* IBupdRepName;
  TIBSQL* IBSQLTmp;
  QString ErrMsg;

private:
  void ApplyAndCommit(TDataSet* ds);
  void RunMedDir(const QString& sql, const QVariant& newName, const QVariant& oldName);
};
