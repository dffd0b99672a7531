#pragma once
// TDtMdRefMedThrSch: the additional classification criteria (V024) kept as
// therapy schemes (MEDTHRSCH), edited in place with each post and delete
// committed at once in the shared write transaction, and the replacement of
// a begin date across the book.
#include <QDate>
#include <QObject>
#include <QVariant>

class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TIBUpdateSQL;

class TDtMdRefMedThrSch : public QObject {
public:
  TDtMdRefMedThrSch(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdRefMedThrSch() override;

  // Reopens the schemes (actualOnly: those valid on onDate) on keyValue, or
  // on the current scheme when it is Null. An error goes to the handler; false.
  bool RefreshMedThrSch(const QVariant& keyValue, const QVariant& paramValue, const QDate& onDate, bool actualOnly,
                        const QString& orderBy);
  // Open schemes beginning on oldDate begin on newDate; schemes ending the
  // day before oldDate end the day before newDate. Errors roll back; false.
  bool ReplaceDtBeg(const QDate& newDate, const QDate& oldDate);

  TIBQuery* IBqryMedThrSch;
  TIBUpdateSQL* IBUpdMedThrSch;
  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  QVariant KeyValue;
};
