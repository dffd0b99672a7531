#pragma once
// TParallelReads: independent read statements run at the same time, each in
// a thread of its own on an attachment of its own to the database of a
// connection, in a read-only read-committed transaction (no wait) started
// for the statement and committed after it. The attachments are opened with
// the connection's database name and parameters, as the program connects
// (ConnectParams), and kept for the next statements until the object goes
// or the connection closes.
//
//   TParallelReads reads(&db, 4);
//   QHash<int, QString> names;  // filled by its statement alone
//   reads.Start("SELECT ID, NAME FROM T", nullptr,
//               [&](TIBSQL& q) { names.insert(q.Fields(0).AsInteger(), q.Fields(1).AsString()); });
//   ... other statements, other containers ...
//   reads.Wait();  // every statement done; the first failure raised here
//
// The bind and row functions run in the statement's thread: each writes
// only what is its statement's own. After a failure the statements not yet
// started are dropped; Wait raises the failure as it was raised.
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TIBDatabase;
class TIBSQL;
class TIBTransaction;

class TParallelReads {
public:
  using TStep = std::function<void(TIBSQL&)>;

  // At most threads statements at a time (at least one), on attachments
  // to the database named, opened with params (see Target).
  TParallelReads(TIBDatabase* like, const QString& name, const QStringList& params, int threads);
  TParallelReads(TIBDatabase* like, int threads);
  ~TParallelReads();  // waits for the statements, closes the attachments
  TParallelReads(const TParallelReads&) = delete;
  TParallelReads& operator=(const TParallelReads&) = delete;

  // Whether attachments of their own can be opened to the connection's
  // database: it is connected with a name of its own (a connection sharing
  // another's attachment by handle has none).
  static bool CanAttach(const TIBDatabase* like);
  // The name and parameters attachments of their own take to the database
  // of a connection: its own; for a connection sharing another's attachment
  // (a plug-in's, on the host's), the owner's log-in it was given
  // (SetOwnerLogin), else for an embedded attachment the file, user and role
  // of that attachment. False when there are none: a shared attachment
  // through a server without the owner's log-in has no password at hand.
  static bool Target(TIBDatabase* like, QString& name, QStringList& params);
  int Threads() const { return FThreads; }
  const QString& DatabaseName() const { return FName; }

  using TFailed = std::function<void(std::exception_ptr)>;

  // Queues the statement; bind (may be empty) sets its parameters, row takes
  // each of its rows. With failed, a failure of this statement is handed to
  // it (in the statement's thread) and the others go on; without, it stops
  // them and Wait raises it.
  void Start(const QString& sql, TStep bind, TStep row, TFailed failed = nullptr);
  // Waits for every statement queued; raises the first failure.
  void Wait();

  // Starts at once, before it returns, a read-only snapshot transaction
  // (concurrency, no wait) on an attachment of its own, and queues body to
  // run in it beside the statements, ahead of those not yet started: body
  // sees the database as it was when this returned, whatever is committed
  // later. The transaction is committed after body; a failure of body is
  // raised by Wait as a statement's is.
  using TSnapshotBody = std::function<void(TIBDatabase&, TIBTransaction&)>;
  void StartSnapshot(TSnapshotBody body);

private:
  struct TSnapshot;
  struct TTask {
    QString Sql;
    TStep Bind, Row;
    TFailed Failed;
    std::shared_ptr<TSnapshot> Snapshot;  // set: body of StartSnapshot
  };
  void Queue(TTask task, bool first);
  void Join();  // every statement done, the threads ended; the failure kept
  void Work();
  void Run(TIBDatabase& db, const TTask& task);
  void RunSnapshot(TSnapshot& snapshot);
  std::unique_ptr<TIBDatabase> TakeAttachment();
  void CloseAttachments();

  QString FName;
  QStringList FParams;
  int FThreads;
  QMetaObject::Connection FCloseConnection;
  std::mutex FLock;
  std::condition_variable FDone;
  std::deque<TTask> FQueue;
  int FRunning = 0;  // threads working on the queue
  std::vector<std::thread> FWorkers;  // joined by Wait
  std::vector<std::unique_ptr<TIBDatabase>> FIdle;
  std::exception_ptr FFailure;
};
