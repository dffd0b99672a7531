#pragma once
// TDtMdPersDispLst: the journal of the patients under dispensary observation
// on a date: every record (PERSDISP) begun on or before the date and not
// ended by then, once per main specialist of its opening visit, with the
// patient named as on the opening date and the district link valid on the
// date. Reads on the read transaction of the shared TDtMdObj.
#include <QDate>
#include <QObject>

class TDataSet;
class TDataSource;
class TDtMdObj;
class TIBQuery;

class TDtMdPersDispLst : public QObject {
public:
  TDtMdPersDispLst(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdPersDispLst() override;
  TDtMdPersDispLst(const TDtMdPersDispLst&) = delete;
  TDtMdPersDispLst& operator=(const TDtMdPersDispLst&) = delete;

  // Reopens the journal on the date; an error goes to the application's
  // handler and gives false (the journal stays closed).
  bool OpenPersDispLst(const QDate& dt);

  TDtMdObj* DtMdObj;
  TIBQuery* IBqryPersDispLst;
  TDataSource* dSrcPersDispLst;
};
