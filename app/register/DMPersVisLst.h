#pragma once
// TDtMdPersVisLst: the journal of compulsory-insurance visits of a period:
// the patients who visited the institution (optionally in the polyclinic
// departments and with chosen doctors) whose latest policy of the payment
// type names their insurer, and for the current patient the single visits
// outside cases and every visit of the cases that have a visit of the
// institution in the period.
#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

class TDataSet;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;

// A comma list of integer ids rebuilt from its integers ("1, 2"); "-1" for
// "-1", an empty list, or a list that fails CheckNmbList or holds an item
// that is no integer (its message shown): a bad list restricts nothing and
// no text of it reaches a statement.
QString JournalIdList(const QString& idSet);
// " AND (<column> IN (<ids>))" of JournalIdList; nothing for "-1".
QString JournalIdFilter(const QString& column, const QString& idSet);

class TDtMdPersVisLst : public QObject {
public:
  TDtMdPersVisLst(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdPersVisLst() override;
  TDtMdPersVisLst(const TDtMdPersVisLst&) = delete;
  TDtMdPersVisLst& operator=(const TDtMdPersVisLst&) = delete;

  // Keeps the period, doctor list and payment type, then opens the
  // patients behind the progress window; an error goes to the application's
  // exception handler and gives false.
  bool OpenPrsLst(int lpuId, int tppCd, const QString& doctIdSet, const QString& podrIdSet, const QDate& dtEnd,
                  const QDate& dtBeg);
  // The number of patients OpenPrsLst lists; 0 after an error (handled).
  int GetPrsCount(int lpuId, int tppCd, const QString& doctIdSet, const QString& podrIdSet, const QDate& dtEnd,
                  const QDate& dtBeg);
  // The visits of the current patient (the patients' after-scroll); the
  // grids keep their previous rows when a reload fails (handled).
  void OpenVisLst();
  // Whether moving among the patients reloads their visits.
  void SetAfterScrollEnabled(bool on);

  const QDate& DtBeg() const { return FDtBeg; }
  const QDate& DtEnd() const { return FDtEnd; }
  const QString& DoctIdSet() const { return FDoctIdSet; }
  const QString& SqlText() const { return FSqlText; }

  // Run after the visits of a patient were loaded (the window lays out its grids).
  std::function<void()> OnVisLstOpened;

  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TIBQuery* IBqryPers;
  TIBQuery* IBqryVisMed;
  TIBQuery* IBqryVisMedSl;

private:
  // The WHERE conditions the patients and their count share.
  static QString PrsFilter(const QString& doctFilter, const QString& podrFilter);
  static void BindPrsParams(TIBQuery* q, int lpuId, int tppCd, const QDate& dtEnd, const QDate& dtBeg);
  void OpenVisQuery(TIBQuery* q, const QString& sql, int lpuId, int prsCd);

  QDate FDtBeg, FDtEnd;
  QString FDoctIdSet = QStringLiteral("-1");
  QString FDoctFilter;
  int FTppCd = -1;
  QString FSqlText;
};
