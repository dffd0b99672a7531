#pragma once
// TDtMdPersVis: the read side of the patient visits window: the visits of
// one patient in an institution (filtered by a begin date and by payment
// kinds) with the services of the current visit, the diagnoses of the
// current service and the patient's contraception up to the visit; the
// treatment-course lines, the copy guard, the other visits, the main
// diagnosis and the move of a service to another visit. It never edits a
// visit: that is the visit editor's work. Every value reaches its
// statement bound or rebuilt from integers.
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class TAppProcObj;
class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TPerson;
class TStringList;

class TDtMdPersVis : public QObject {
public:
  TDtMdPersVis(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdPersVis() override;
  TDtMdPersVis(const TDtMdPersVis&) = delete;
  TDtMdPersVis& operator=(const TDtMdPersVis&) = delete;

  void SetPerson(TPerson* person) { FPerson = person; }
  TPerson* Person() const { return FPerson; }

  // Prepares the service and diagnosis queries (once after creation);
  // UnprepareQry unprepares every query that is not open.
  void PrepareQry();
  void UnprepareQry();
  // The visits of the patient in the institution, newest last, on visMdCd
  // (-1: the newest). tppIdSet: payment kinds as a comma list of ids, "-1"
  // or empty for all; a text that is no such list is reported once and
  // filters nothing. A visit passes the payment filter when a service, its
  // case or its contract has a chosen kind, or when it has no service. The
  // registry right of the user is read once per call. Errors go to the
  // application's handler and give false.
  bool OpenVisMed(int lpuId, int prsCd, const QString& tppIdSet, bool filtered, const QDate& dtBeg, int visMdCd);
  // Closes the contraception, services, diagnoses and visits.
  bool CloseAll();
  // False when a service of the visit closes a treatment case (or on an error).
  bool IsVisCopyAllowed(int visMdCd);
  // The medical-record templates valid on the date of the specialty of the
  // visit's main staff member.
  bool FillEPMRTpLst(int visMdCd, TStringList& list, const QDate& date);
  // One line per treatment course of the patient, newest begin date first.
  bool FillPrsCsLst(int prsCd, QStringList& lines);
  // The first main diagnosis of the visit, Null without one; false with the message.
  bool GetVisMainDSUnCd(int visMdCd, QVariant& value, QString& errMsg);
  // The patient's other visits in the visit's institution, oldest first:
  // "date time, staff set", each with a TVisMdRec of its key (list owns them).
  void FillOtherVisLst(int visMdCd, TStringList& list, bool& ok);
  // Moves a service of the source visit to the target visit in a write
  // transaction of its own. Refused, with the period check's message, when
  // either visit's date lies in a closed or edit-locked registry period.
  void MoveVisUsl(int targetVisMdCd, int sourceVisMdCd, bool& ok, int visUslId);

  // The payment-kind list of OpenVisMed as it reaches the statement.
  QString TppIdList(const QString& tppIdSet);
  const QString& LastSql() const { return FLastSql; }

  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TAppProcObj* AppProcObj;
  TIBQuery* IBqryVisMed;
  TIBQuery* IBqryVisUsl;
  TIBQuery* IBqryVisDS;
  TIBQuery* IBqryPersContr;
  TDataSource* dSrcVisMed;
  TDataSource* dSrcVisUsl;

private:
  TIBQuery* NewQuery(const char* name, const QString& sql);
  void VisUslCalcFields(TDataSet* ds);
  void VisDSCalcFields(TDataSet* ds);
  TPerson* FPerson = nullptr;
  QString FLastSql;
  QString FTppIdSetText;  // the last payment-kind text parsed
  QString FTppIdList = QStringLiteral("-1");
};
