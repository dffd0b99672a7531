#pragma once
// TDtMdOssidTp: the registry kinds (OSSIDTYPE) with their parameter rows
// (OSSIDTPPRM), edited in place: every post and delete is written and
// committed at once in the module's own write transaction IBTransW; a kind
// is copied with its rows. cOssidTpCritCols says, per selection criterion,
// which parameter columns a kind of that criterion fills (in the criterion's
// order) and whether the window's description list is shown.
//
// Every statement takes its values as bound parameters; new parameter ids
// come from the generator GEN_OSSIDTPPRM_ID.
#include <QObject>
#include <QString>
#include <QVariant>
#include <vector>

#include "PrmVar.h"

class TDataSet;
class TDataSource;
class TDtMdObj;
class TIBQuery;
class TIBSQL;
class TIBTransaction;
class TIBUpdateSQL;

// A parameter column (or the pair of ages) that a criterion fills.
enum class TOssidTpPrmCol { Dgns, Usl, ScSt, Prvlg, UslGrp, Ages, Sex, VisGl };

struct TOssidTpPrmColDef {
  TOssidTpPrmCol Col;
  QStringList Fields;   // the grid's fields of the column (two for the ages)
  QString Line;         // the description line's caption; empty: no line
  QString LineField;    // the joined name the line shows
  QString DelCaption;   // how the deletion question names the value
};
// The eight columns, in the order of the enumeration.
const std::vector<TOssidTpPrmColDef>& OssidTpPrmColDefs();
const TOssidTpPrmColDef& OssidTpPrmColDef(TOssidTpPrmCol col);

struct TOssidTpCritCols {
  int CritId;
  std::vector<TOssidTpPrmCol> Cols;  // in the criterion's order
  bool ListHidden;
};
// Every criterion the window knows; a criterion not listed opens nothing
// and shows an empty list.
extern const std::vector<TOssidTpCritCols> cOssidTpCritCols;
// The entry of the criterion, or null (no criterion, or one not listed).
const TOssidTpCritCols* FindOssidTpCritCols(const QVariant& critId);

class TDtMdOssidTp : public QObject {
public:
  TDtMdOssidTp(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdOssidTp() override;

  // Reopens the kinds (and their parameters) and stands on keyValue, or on
  // the current kind when keyValue is Null. An error goes to the
  // application's handler; false.
  bool RefreshOssidTp(const QVariant& keyValue);
  void CloseOssidTp();
  // Copies the kind sourceCd as newCd with its parameter rows, in one
  // transaction of IBTransW. An error is rolled back, goes to the
  // application's handler and gives false.
  bool CopyOssidTp(int sourceCd, int newCd);
  // The next parameter id from GEN_OSSIDTPPRM_ID, read in IBTransW (active).
  int GetNextOssidTpPrmId();
  // The deletion question of the current parameter row.
  QString PrmDeleteQuestion() const;
  // The current kind's criterion, Null without a kind.
  QVariant CurrentCritId() const;

  TIBTransaction* IBTransW;
  TIBQuery* IBqryOssidTp;
  TIBUpdateSQL* IBupdOssidTp;
  TDataSource* dSrcOssidTp;
  TIBQuery* IBqryOssidTpPrm;
  TIBUpdateSQL* IBupdOssidTpPrm;
  TIBQuery* IBqryOssidTpPrmId;  // the generator, on IBTransW
  TIBQuery* IBqryTmp;           // the read transaction
  TIBSQL* IBSQLTmp;             // IBTransW
  TDtMdObj* DtMdObj;
  QVariant KeyValue;
  TPrmVar ValidRslt;
  QString ErrMsg;

  // The columns each table's statements write.
  static const QStringList& OssidTpColumns();
  static const QStringList& OssidTpPrmColumns();

private:
  void MakeOssidTp();
  void MakeOssidTpPrm();
  void MakeFieldRules();
  void CheckPrmBeforePost(TDataSet* ds);
};
