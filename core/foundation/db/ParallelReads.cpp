/*
 * Statements and snapshot bodies pass through one queue, emptied by at most FThreads workers.
 * Queue starts a worker when fewer are running, and Work takes tasks until the queue is empty or a
 * failure is stored. FLock guards the queue, the running count, the thread list, the idle
 * attachments and the stored failure; it is not held while a statement or body runs. An attachment
 * belongs either to FIdle or to one worker or snapshot, handed over by unique_ptr. Wait is Join
 * plus the raising of the stored failure.
 */
#include "ParallelReads.h"

#include "DbConnect.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <algorithm>

TParallelReads::TParallelReads(TIBDatabase* like, int threads)
    : TParallelReads(like, like->DatabaseName(), like->Params(), threads) {}

// A count of 0 or -3 becomes 1: with 0, Queue would never start a worker and Join would return
// with tasks still queued.
TParallelReads::TParallelReads(TIBDatabase* like, const QString& name, const QStringList& params, int threads)
    : FName(name), FParams(params), FThreads(std::max(threads, 1)) {
  // The attachments go with the connection: the database may be dropped or
  // shut down after it closes.
  FCloseConnection = QObject::connect(like, &TIBDatabase::BeforeDisconnect, [this] {
    Join();
    CloseAttachments();
  });
}

TParallelReads::~TParallelReads() {
  // Disconnected first, since the slot holds this. Join does not raise, so a failure nobody asked
  // Wait for ends here.
  QObject::disconnect(FCloseConnection);
  Join();
  CloseAttachments();
}

bool TParallelReads::CanAttach(const TIBDatabase* like) {
  return like && like->Connected() && like->OwnsHandle() && !like->DatabaseName().isEmpty();
}

bool TParallelReads::Target(TIBDatabase* like, QString& name, QStringList& params) {
  if (CanAttach(like)) {
    name = like->DatabaseName();
    params = like->Params();
    return true;
  }
  if (!like || !like->Connected()) return false;
  if (!like->OwnerName().isEmpty()) {
    name = like->OwnerName();
    params = like->OwnerParams();
    return true;
  }
  // No log-in at hand: the shared attachment itself is asked who it is and how it is connected.
  TIBTransaction tr;
  tr.SetDefaultDatabase(like);
  tr.Params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait")
              << QStringLiteral("read");
  TIBSQL q;
  q.SetDatabase(like);
  q.SetTransaction(&tr);
  q.SetSQL(QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'DB_NAME'), RDB$GET_CONTEXT('SYSTEM', 'NETWORK_PROTOCOL'), "
                          "CURRENT_USER, CURRENT_ROLE FROM RDB$DATABASE"));
  q.ExecQuery();
  // Firebird gives NULL as NETWORK_PROTOCOL for an embedded attachment, which needs no password to
  // be opened again.
  const bool embedded = q.Fields(1).IsNull() && !q.Fields(0).AsString().isEmpty();
  if (embedded) {
    name = q.Fields(0).AsString();
    // CURRENT_ROLE reads NONE when no role is set; it is passed on as an empty role.
    const QString role = q.Fields(3).AsString().trimmed();
    params = ConnectParams(q.Fields(2).AsString().trimmed(), QString(),
                           role.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0 ? QString() : role);
  }
  q.Close();
  tr.Commit();
  return embedded;
}

// A started snapshot: its attachment, its transaction, what runs in it.
struct TParallelReads::TSnapshot {
  // Db is declared before Tr so that it is destroyed after it: the transaction works on this
  // attachment.
  std::unique_ptr<TIBDatabase> Db;
  std::unique_ptr<TIBTransaction> Tr;
  TSnapshotBody Body;
};

void TParallelReads::Start(const QString& sql, TStep bind, TStep row, TFailed failed) {
  Queue({sql, std::move(bind), std::move(row), std::move(failed), nullptr}, false);
}

void TParallelReads::StartSnapshot(TSnapshotBody body) {
  auto snapshot = std::make_shared<TSnapshot>();
  // This runs in the caller's thread, so a failure to attach or to start the transaction is raised
  // here and not by Wait. The attachment comes on top of the workers' own: 4 busy workers and 2
  // queued snapshots can hold 6.
  snapshot->Db = TakeAttachment();
  snapshot->Tr = std::make_unique<TIBTransaction>();
  snapshot->Tr->SetDefaultDatabase(snapshot->Db.get());
  snapshot->Tr->Params() << QStringLiteral("concurrency") << QStringLiteral("nowait") << QStringLiteral("read");
  snapshot->Tr->StartTransaction();
  snapshot->Body = std::move(body);
  Queue({QString(), nullptr, nullptr, nullptr, std::move(snapshot)}, true);
}

void TParallelReads::Queue(TTask task, bool first) {
  std::lock_guard<std::mutex> lock(FLock);
  if (first) FQueue.push_front(std::move(task));
  else FQueue.push_back(std::move(task));
  // No task is left behind: a worker finds the queue empty and lowers FRunning under one lock.
  // With FThreads 4, a fifth task queued while four workers run starts no thread and is taken by
  // one of those.
  if (FRunning >= FThreads) return;
  ++FRunning;
  FWorkers.emplace_back([this] { Work(); });
}

void TParallelReads::Wait() {
  Join();
  std::exception_ptr failure;
  {
    std::lock_guard<std::mutex> lock(FLock);
    // Taking the failure out lets the object be used again; until then, newly queued tasks are
    // dropped by Work.
    std::swap(failure, FFailure);
  }
  if (failure) std::rethrow_exception(failure);
}

void TParallelReads::Join() {
  std::vector<std::thread> workers;
  {
    std::unique_lock<std::mutex> lock(FLock);
    FDone.wait(lock, [this] { return FRunning == 0; });
    // Ended threads stay in FWorkers until this point, so it can hold more than FThreads of them.
    workers.swap(FWorkers);
  }
  for (std::thread& t : workers) t.join();
}

void TParallelReads::Work() {
  std::unique_ptr<TIBDatabase> db;
  for (;;) {
    TTask task;
    {
      std::lock_guard<std::mutex> lock(FLock);
      if (FQueue.empty() || FFailure) {
        // A snapshot dropped after a failure ends with its transaction;
        // its attachment goes back to the idle ones.
        for (TTask& t : FQueue)
          if (t.Snapshot) {
            try {
              t.Snapshot->Tr->Rollback();
              FIdle.push_back(std::move(t.Snapshot->Db));
            } catch (...) {
            }
          }
        FQueue.clear();
        // Returned before FRunning falls, so that CloseAttachments, called after Join, finds it.
        if (db) FIdle.push_back(std::move(db));
        --FRunning;
        FDone.notify_all();
        return;
      }
      task = std::move(FQueue.front());
      FQueue.pop_front();
    }
    if (task.Snapshot) {
      RunSnapshot(*task.Snapshot);
      continue;
    }
    try {
      // Taken at the first statement, so a worker that only runs snapshots opens none, and a
      // failed open counts as that statement's failure.
      if (!db) db = TakeAttachment();
      Run(*db, task);
    } catch (...) {
      // The attachment may be what failed: it is not used again.
      db.reset();
      if (task.Failed) {
        task.Failed(std::current_exception());
        continue;
      }
      std::lock_guard<std::mutex> lock(FLock);
      if (!FFailure) FFailure = std::current_exception();
    }
  }
}

std::unique_ptr<TIBDatabase> TParallelReads::TakeAttachment() {
  {
    // The lock ends before Open, so a slow connect does not hold up the other workers.
    std::lock_guard<std::mutex> lock(FLock);
    if (!FIdle.empty()) {
      std::unique_ptr<TIBDatabase> db = std::move(FIdle.back());
      FIdle.pop_back();
      return db;
    }
  }
  auto db = std::make_unique<TIBDatabase>();
  db->SetDatabaseName(FName);
  db->Params() = FParams;
  db->Open();
  return db;
}

void TParallelReads::Run(TIBDatabase& db, const TTask& task) {
  TIBTransaction tr;
  tr.SetDefaultDatabase(&db);
  tr.Params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait")
              << QStringLiteral("read");
  TIBSQL q;
  q.SetDatabase(&db);
  q.SetTransaction(&tr);
  q.SetSQL(task.Sql);
  if (task.Bind) task.Bind(q);
  // Row is called without a check and must be set; a result without rows never calls it.
  for (q.ExecQuery(); !q.Eof(); q.Next()) task.Row(q);
  q.Close();
  tr.Commit();
}

void TParallelReads::RunSnapshot(TSnapshot& snapshot) {
  try {
    snapshot.Body(*snapshot.Db, *snapshot.Tr);
    snapshot.Tr->Commit();
  } catch (...) {
    {
      std::lock_guard<std::mutex> lock(FLock);
      if (!FFailure) FFailure = std::current_exception();
    }
    // The attachment may be what failed: it is not used again.
    try {
      if (snapshot.Tr->InTransaction()) snapshot.Tr->Rollback();
    } catch (...) {
    }
    snapshot.Tr.reset();
    snapshot.Db.reset();
    return;
  }
  // The transaction goes before its attachment becomes available to other tasks.
  snapshot.Tr.reset();
  std::lock_guard<std::mutex> lock(FLock);
  FIdle.push_back(std::move(snapshot.Db));
}

void TParallelReads::CloseAttachments() {
  std::vector<std::unique_ptr<TIBDatabase>> idle;
  {
    std::lock_guard<std::mutex> lock(FLock);
    idle.swap(FIdle);
  }
  for (auto& db : idle) {
    try {
      db->Close();
    } catch (...) {
      // A failing detach leaves nothing to save; the object goes all the same.
    }
  }
}
