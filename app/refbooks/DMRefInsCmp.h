#pragma once
// TDtMdRefInsCmp: the data of the insurers window (table INSCOMP): the
// cached-update query with the region and the delegate joined, the checks
// before a post, the region check, and the delete with replacement through
// INSCOMP_DEL_WITH_REPL. A plain delete of an insurer that policies,
// contracts or delegates still name is refused.
#include <QObject>
#include <QString>
#include <QVariant>

#include "PrmVar.h"
#include "VarUtils.h"

class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TIBUpdateSQL;

class TDtMdRefInsCmp : public QObject {
public:
  TDtMdRefInsCmp(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdRefInsCmp() override;

  TDataSource* dSrcInsCmp;
  TIBQuery* IBqryInsCmp;
  TIBUpdateSQL* IBupdInsCmp;
  TDtMdQry* Qry;
  TDtMdObj* DtMdObj;
  QVariant LastKey = VarNull();
  TPrmVar RgnRec;  // filled by the region check
  QString LastError;

  // Reopens and returns to the key (Null: the current row's INSC_CD); an
  // error goes to the application's handler and gives false.
  bool RefreshInsCmp(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy);
  // "%s %s; %s %s %s" of code, name, region code, name and abbreviation;
  // empty when the row has no INSC_CD.
  void GetInsCmpDescr(QString& text);
  void CloseInsCmp();

private:
  void CheckPost(TDataSet* ds);
  void SetRgnText(const QString& text);
  void AskDelete(TDataSet* ds);
  // Runs the replacement procedure in the write transaction; false after an
  // error was shown.
  bool DeleteWithReplacement(const QVariant& replacement, const QVariant& deleted);
  void RefuseInUse(TDataSet* ds);
  bool FReplaced = false;  // the procedure deleted the row
};
