#pragma once
// TDtMdRefDiagns: the diagnosis tree (DIAGNS, ICD-10 / M001) one level at a
// time: the level of the parent in RefData (SEL_DIAGNS), edited in place and
// committed at once in the shared write transaction; the full code, dotted
// code and full name built from the ancestors; moves to another parent.
// A moved or edited row's descendants are rebuilt in the same transaction
// (RebuildDiagnsSubtree), since the rest of the system looks diagnoses up by
// those codes.
//
// Parent ids, levels and codes go into every statement as bound parameters.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class TDataSet;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TIBSQL;
class TIBTransaction;
class TIBUpdateSQL;
class TRefData;

class TDtMdRefDiagns : public QObject {
public:
  TDtMdRefDiagns(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdRefDiagns() override;

  // Reopens the level of RefData->ParentId and stands on keyValue, or on the
  // current row when keyValue is Null. An error goes to the application's
  // handler; false.
  bool RefreshDiagns(const QVariant& keyValue);
  void CloseDiagns();
  // The full code, dotted code and full name of a row with this code and
  // name under parentId (Null: the top). An error goes to the application's
  // handler; false.
  bool BuildJoinedCodes(const QVariant& parentId, const QString& code, const QString& name, QString& unCd,
                        QString& cdJoin, QString& nameJoin);
  // Puts the rows (DS_ID texts) under newParentId (Null: the top, level 0)
  // at level parentLev + 1 and rebuilds them and their subtrees, in one
  // transaction. A target that is a moved row or lies below one is refused
  // and nothing moves. An error is rolled back and goes to the handler; false.
  bool MoveDiagns(const QStringList& idList, const QVariant& newParentId, int parentLev);
  // Recomputes DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN and DS_LEV of every
  // descendant of the row from the row's stored values, in the caller's
  // active write transaction (read there too).
  void RebuildDiagnsSubtree(int dsId);
  bool HasChildren(int dsId);

  TIBQuery* IBqryDiagns;
  TIBUpdateSQL* IBupdDiagns;
  TIBSQL* IBSQLTmp;  // the write transaction
  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TRefData* RefData;  // navigation: the level's parent in ParentId / ParentCd, the level in Level
  QVariant KeyValue;
  QString SqlText;

  static const QStringList& DiagnsColumns();

private:
  void MakeRules();
  // The joined texts from the ancestors read on the transaction.
  void JoinedCodes(TIBTransaction* tr, const QVariant& parentId, const QString& code, const QString& name,
                   QString& unCd, QString& cdJoin, QString& nameJoin);
  bool FRebuild = false;  // the post changed what descendants are built from
};
