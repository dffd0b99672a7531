#pragma once
// TDtMdRefCSG: the clinical-statistical groups (V023, CLINSTATGRP), the
// attribute rows that decide which cases fall into a group
// (CLINSTATGRPATTR), the dated coefficients of a group (CLINSTATGRPCOEFF,
// keyed by group, begin date and a service that may be null) and the
// services that point to a group. Every list is edited in place and each
// post or delete committed at once in the shared write transaction; the two
// bulk date operations run in one transaction each. Values go into every
// statement as bound parameters.
#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include "PrmVar.h"

class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TIBSQL;
class TIBUpdateSQL;

// The texts of the age and duration codes of an attribute row.
extern const std::vector<std::pair<int, const char*>> cCsgAgeCdTexts;
extern const std::vector<std::pair<int, const char*>> cCsgDurationCdTexts;

class TDtMdRefCSG : public QObject {
public:
  TDtMdRefCSG(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdRefCSG() override;

  // Reopens the groups (uslLinkOnly: only those a service points to;
  // actualOnly: those valid on onDate) and stands on keyValue, or on the
  // current group when it is Null. An error goes to the handler; false.
  bool RefreshCsg(const QVariant& keyValue, bool uslLinkOnly, const QDate& onDate, bool actualOnly);
  void CloseCsg();
  // Ends every open group but the newest of each number the day before the
  // next newer one begins. An error is rolled back and goes to the handler.
  bool CloseOpenDuplicates();
  // Open groups beginning on oldDate begin on newDate; groups ending the day
  // before oldDate end the day before newDate. An error is rolled back and
  // goes to the handler; false.
  bool ReplaceBeginDate(const QDate& newDate, const QDate& oldDate);

  TIBQuery* IBqryCSG;
  TIBUpdateSQL* IBupdCSG;
  TDataSource* dSrcCSG;
  TIBQuery* IBqryCSGAttr;
  TIBUpdateSQL* IBupdCSGAttr;
  TIBQuery* IBqryCSGCf;
  TIBUpdateSQL* IBupdCSGCf;
  TIBQuery* IBqryCSGUsl;
  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TPrmVar ValidRslt;
  QString ErrMsg;
  QVariant KeyValue;

private:
  void MakeCsg();
  void MakeAttr();
  void MakeCf();
  QVariant NewId(const char* generator);
  // The coefficient statements chosen per row (the key's USL_ID may be null).
  TIBSQL *FCfModifyNull, *FCfModify, *FCfDeleteNull, *FCfDelete;
};
