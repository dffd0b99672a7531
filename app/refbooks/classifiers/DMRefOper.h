#pragma once
// TDtMdRefOper: the federal nomenclature of medical services (V001, table
// OPERATION) with, for the current service, its labour units by age
// (OPERATIONUET), its implant periods (OPERATIONIMPLANT) and the services it
// may be combined with (OPERATIONCOMBINED). Every list is edited in place:
// each post and delete is written and committed at once in the shared write
// transaction. A typed code is normalised and must hold Latin characters
// only; C_OPER_CD_HEX shows its Windows-1251 bytes.
#include <QObject>
#include <QString>
#include <QVariant>

#include "PrmVar.h"

class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TIBUpdateSQL;

class TDtMdRefOper : public QObject {
public:
  TDtMdRefOper(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdRefOper() override;

  // Reopens the services (actualOnly: those valid on the working date) and
  // stands on keyValue (an OPER_ID), or on the current service when it is
  // Null. An error goes to the application's handler; false.
  bool RefreshOper(const QVariant& keyValue, bool actualOnly);
  void CloseOper();

  TIBQuery* IBqryOper;
  TIBUpdateSQL* IBupdOper;
  TDataSource* dSrcOper;
  TIBQuery* IBqryOperUET;
  TIBUpdateSQL* IBupdOperUET;
  TIBQuery* IBqryOperImpl;
  TIBUpdateSQL* IBupdOperImpl;
  TIBQuery* IBqryOperCombined;
  TIBUpdateSQL* IBupdOperCombined;
  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TPrmVar ValidRslt;
  QString ErrMsg;
  QVariant KeyValue;

private:
  int FDelOperId = -1;  // the operation whose delete is being applied
  void MakeOper();
  void MakeDetails();
  QVariant NewId(const char* generator);
};
