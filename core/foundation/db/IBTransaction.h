#pragma once
// TIBTransaction: one transaction on its DefaultDatabase.
//
// Params are the parameter words of the transaction, one a line, applied in
// order: "read_committed", "rec_version", "no_rec_version", "concurrency",
// "consistency", "nowait", "wait", "read", "write" (an optional "isc_tpb_"
// prefix is accepted). An unknown word raises when the transaction starts.
//
// StartTransaction on an active transaction raises "Транзакция уже активна";
// Commit and Rollback on an idle one raise "Транзакция не активна".
// Statements and datasets bound to the transaction start it themselves on
// first use when AllowAutoStart is set (see EnsureActive); otherwise they
// raise "Транзакция не активна".
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

namespace Firebird { class ITransaction; }
class TIBDatabase;

// What a dataset does when its transaction ends on its own.
enum TAutoStopAction { saNone, saRollback, saCommit, saRollbackRetaining, saCommitRetaining };

class TIBTransaction : public QObject {
  Q_OBJECT
public:
  explicit TIBTransaction(QObject* owner = nullptr);
  ~TIBTransaction() override;  // rolls back when still active

  TIBDatabase* DefaultDatabase() const { return FDatabase; }
  void SetDefaultDatabase(TIBDatabase* db);
  QStringList& Params() { return FParams; }
  const QStringList& Params() const { return FParams; }

  bool AllowAutoStart() const { return FAllowAutoStart; }
  void SetAllowAutoStart(bool value) { FAllowAutoStart = value; }
  // Kept for the datasets; the transaction itself never acts on it.
  TAutoStopAction AutoStopAction() const { return FAutoStopAction; }
  void SetAutoStopAction(TAutoStopAction value) { FAutoStopAction = value; }

  void StartTransaction();
  void Commit();
  void CommitRetaining();
  void Rollback();
  void RollbackRetaining();
  bool InTransaction() const { return FHandle != nullptr; }
  bool Active() const { return InTransaction(); }
  void SetActive(bool value);  // true starts, false rolls back

  // Starts the transaction when idle and AllowAutoStart is set, else raises.
  void EnsureActive();
  // Database connected and transaction active, else raises.
  void CheckInTransaction() const;
  // The native transaction; nullptr when idle.
  Firebird::ITransaction* Handle() const { return FHandle; }
  // Runs fn after the next commit succeeds (a retaining one too), unless
  // context is gone by then; a rollback drops it, a failed commit keeps it
  // for the next one. A routine that wrote on its caller's transaction
  // completes its own state this way when the caller commits
  // (CommitUpdatesOnCommit).
  void AfterCommit(QObject* context, std::function<void()> fn);
  // Runs fn after the next rollback (a retaining one too, or the attachment
  // gone), unless context is gone by then; a commit drops it. What a routine
  // noted of its writes on the transaction is dropped this way.
  void AfterRollback(QObject* context, std::function<void()> fn);

Q_SIGNALS:
  // Before a hard commit or rollback (not the retaining ones): open cursors close.
  void BeforeEnd();

private:
  void End(bool commit, bool retaining);
  friend class TIBDatabase;
  void DatabaseGone();  // the database object is being destroyed

  TIBDatabase* FDatabase = nullptr;
  QStringList FParams;
  Firebird::ITransaction* FHandle = nullptr;
  bool FAllowAutoStart = true;
  TAutoStopAction FAutoStopAction = saNone;
  using THooks = std::vector<std::pair<QPointer<QObject>, std::function<void()>>>;
  // Runs the hooks of the end (commit or rollback) and drops the others.
  void RunEndHooks(bool commit);
  THooks FAfterCommit, FAfterRollback;
};
