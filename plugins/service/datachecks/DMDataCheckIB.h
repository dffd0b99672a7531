#pragma once
// TDtMdDataCheckIB: the data-check module of the service library: runs the
// selected checks of the catalogue for the parameters of the block and
// appends the findings to a list.
//
// The base for the data checks: their issue writes the checks; until then
// a run fails with "Функция не реализована" as its error text.
#include <QObject>
#include <QString>
#include <QStringList>

class TCheckErrLst;
class TDtMdObj;
struct TReportPrm;

class TDtMdDataCheckIB : public QObject {
public:
  TDtMdDataCheckIB(QObject* owner, TDtMdObj* dtMdObj);

  // False when a check fails, with its text in LastErrMsg.
  bool ExecChecks(TReportPrm* reportPrm, TCheckErrLst* checkErrLst, QStringList& lines);

  TDtMdObj* DtMdObj;
  QString LastErrMsg;
};
