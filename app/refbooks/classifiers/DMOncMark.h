#pragma once
// TDtMdOncMark: the oncology markers (N010) with, for the current marker,
// its values (N011) and the diagnoses it applies to (N012). All three lists
// are dated; one flag (ShowActual) keeps each of them to the rows actual on
// the working date. Every post and delete is written and committed at
// once; a marker that still has values or diagnoses is not deleted.
#include <QObject>
#include <QString>
#include <QVariant>

#include "PrmVar.h"

class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;

class TDtMdOncMark : public QObject {
public:
  TDtMdOncMark(QObject* owner, TDtMdObj* dtMdObj);  // Create
  ~TDtMdOncMark() override;

  // The markers in orderBy, back to keyValue (Null: the current marker);
  // then the two lists of the current marker. An error is shown; false.
  bool RefreshData(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy);
  // One dependent list of marker markId, back to keyValue (Null: its current row).
  bool RefreshMarkRslt(const QVariant& keyValue, int markId);
  bool RefreshMarkDgns(const QVariant& keyValue, int markId);
  void SetShowActual(bool value) { ShowActual = value; }

  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TIBQuery* IBqryOncMark;
  TIBQuery* IBqryOncMarkRslt;
  TIBQuery* IBqryOncMarkDgns;
  bool ShowActual = false;
  TPrmVar ValidRslt;

  static const char* const cRsltCaption;  // "Значение маркёра (N011)"
  static const char* const cDgnsCaption;  // "Соответствие маркёра диагнозу (N012)"

private:
  bool RefreshDependent(TIBQuery* q, const QString& keyField, const QString& sql, const QVariant& keyValue, int markId);
  int CurrentMarkId() const;
  void SetUpQuery(TIBQuery* q, const QString& key, const QString& prefix, bool isMark);
  void BeforeDeleteMark(TDataSet* ds);
};
