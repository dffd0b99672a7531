#pragma once
// TDtMdExtraNotifLst: the journal of emergency notifications: every
// notification dated within the period, with its patient named as on the
// notification date, the age on that date and the descriptions of the
// patient's list (DMExtraNotif).
#include <QDate>
#include <QObject>

class TDtMdObj;
class TDtMdQry;
class TIBQuery;

class TDtMdExtraNotifLst : public QObject {
public:
  TDtMdExtraNotifLst(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdExtraNotifLst() override;
  TDtMdExtraNotifLst(const TDtMdExtraNotifLst&) = delete;
  TDtMdExtraNotifLst& operator=(const TDtMdExtraNotifLst&) = delete;

  // The number of notifications of the period; -1 after an error (shown).
  int CountExtraNotif(const QDate& dtBeg, const QDate& dtEnd);
  // Reopens the list for the period on the current row's notification;
  // an error is shown and gives false.
  bool OpenExtraNotifLst(const QDate& dtBeg, const QDate& dtEnd);

  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TIBQuery* IBqryExtraNotif;
};
