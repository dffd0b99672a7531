#pragma once
// TDtMdPrsVisDayLst: the patients expected on a day: the visits whose
// next-visit date is that day, with the main member of each visit's staff
// set (optionally only the chosen doctors), the patient named as on the
// visit date; every institution of the database.
#include <QDate>
#include <QObject>
#include <QString>

class TDtMdObj;
class TIBQuery;

class TDtMdPrsVisDayLst : public QObject {
public:
  TDtMdPrsVisDayLst(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdPrsVisDayLst() override;
  TDtMdPrsVisDayLst(const TDtMdPrsVisDayLst&) = delete;
  TDtMdPrsVisDayLst& operator=(const TDtMdPrsVisDayLst&) = delete;

  // The doctor list restricts only with the switch on; false after the
  // error went to the application's exception handler (its text kept).
  bool OpenPrsVisDayLst(bool isDoctChecked, const QString& doctIdSet, const QDate& day);
  const QString& ErrMsg() const { return FErrMsg; }

  TDtMdObj* DtMdObj;
  TIBQuery* IBqryPrsVisDayLst;

private:
  QString FErrMsg;
};
