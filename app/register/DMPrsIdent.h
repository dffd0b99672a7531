#pragma once
// TDtMdPrsIdent: brings the database in line with the fund's identification
// answer for one queried patient: the fund's identifier and answer code, a
// new name record and the birth date, the OMS policy (a new one after the
// predecessor insurer's policy is closed, or the policy's type, series and
// number corrected); and finds the patient an answer describes.
//
// The query row's ID_PAC chooses the patient written. Before any write the
// row must name a patient of this database and its FAM, IM and DR must be
// what this database sends for him (one of his name records with his birth
// date, or a representative's); otherwise nothing is written and the log
// says why. Every text of the protocol is bound as a parameter. Each
// patient's writes are logged in the window's log and in the change log
// (UPD_LOG_CHANGE 'PERSON', 'U').
#include "DMObj.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class TDataSet;
class TDtMdQry;

class TDtMdPrsIdent : public QObject {
public:
  TDtMdPrsIdent(QObject* owner, TDtMdObj* dtMdObj);

  void SetCreatePolicy(bool v) { FCreatePolicy = v; }
  void SetCreatePolicyForAll(bool v) { FCreatePolicyForAll = v; }
  void SetGroupMode(bool v) { FGroupMode = v; }
  bool CreatePolicyForAll() const { return FCreatePolicyForAll; }

  // The PRS_CD of a patient who matches the current answer row (names
  // upper-cased, birth date, sex, policy and insurer), else Null. An answer
  // without sex is warned about and finds nobody.
  void FindPrsByAnswer(TDataSet* answ, QVariant& prsCd);
  // The fund's identifier (EXTNR) and answer code (CODEREM, 0 for none).
  bool UpdatePrsIdntCodes(TDataSet* qry, TDataSet* answ, QStringList& log);
  // A name record of the answer's names when they differ beyond letter
  // case; the answer's birth date when it has one and it differs.
  bool UpdatePrsHist(TDataSet* qry, TDataSet* answ, QStringList& log);
  // The OMS policy of the answer: found as queried, corrected, or created
  // after a question.
  bool UpdatePrsPolicy(TDataSet* qry, TDataSet* answ, QStringList& log);

  const QString& LastError() const { return FErrMsg; }
  // Whether the window's load holds the identification's lock on this
  // connection for its writes (each write then takes none of its own).
  void SetKindHeld(bool v) { FKindHeld = v; }

private:
  // The patient the row names, checked against the database (logged when not).
  bool CheckQueryRow(TDataSet* qry, int& prsCd, QStringList& log);
  // The insurer codes (INSC_CDE, or INSC_CD with ids) of an SMO code of the
  // main region and of the insurers it succeeds.
  QStringList InsurersOfSmo(const QString& smo, bool ids);
  // One statement on the write transaction; raises "Error: %s, SQL: %s".
  void Exec(const QString& sql, const TSqlParams& params);
  void LogChange(int prsCd);
  // The body in one write transaction, under the identification's lock
  // (PRSIDENT) taken for that transaction alone unless the window's load
  // holds it: no question of a substitution waits while it is held. A
  // refusal raises its text; so does a failure, the transaction rolled back.
  void LockedWrite(const std::function<void()>& body);
  // LockedWrite: commit, or log the error text for the row and answer false.
  bool InWriteTransaction(const QString& idPac, QStringList& log, const std::function<void()>& body,
                          bool toAppHandler = false);
  // The first column of the first row of a read, Null when none.
  QVariant ReadValue(const QString& sql, const TSqlParams& params);

  TDtMdQry* Qry;
  TDtMdObj* DtMdObj;
  QString FSqlText;
  QString FErrMsg;
  bool FCreatePolicy = false;
  bool FGroupMode = false;
  bool FCreatePolicyForAll = false;
  bool FKindHeld = false;
  QString FVerifiedIdPac;  // the row checked by the last name step, for its policy step
};
