/*
 * Drives one Firebird transaction through the engine's client interface, with FHandle as the only
 * record of whether it is active. Parameter words become tags in a parameter block at start, so a
 * bad word surfaces there and not when it is added. The four ways to end all pass through End,
 * which checks the state, makes the engine call, settles the handle and then runs the registered
 * hooks. A database must be attached and connected before a start.
 */
#include "IBTransaction.h"

#include "EngineRoute.h"
#include "FbApi.h"
#include "IBDatabase.h"

namespace {

struct TpbWord {
  const char* Word;
  unsigned char Tag;
};

const TpbWord kTpbWords[] = {
    {"read_committed", isc_tpb_read_committed}, {"rec_version", isc_tpb_rec_version},
    {"no_rec_version", isc_tpb_no_rec_version}, {"concurrency", isc_tpb_concurrency},
    {"consistency", isc_tpb_consistency},       {"nowait", isc_tpb_nowait},
    {"wait", isc_tpb_wait},                     {"read", isc_tpb_read},
    {"write", isc_tpb_write},
};

unsigned char TpbTag(QString word) {
  word = word.trimmed();
  // The prefix is 8 characters long, so "isc_tpb_nowait" is looked up as "nowait"; case is ignored
  // here and in the table.
  if (word.startsWith(QLatin1String("isc_tpb_"), Qt::CaseInsensitive)) word = word.mid(8);
  for (const TpbWord& w : kTpbWords)
    if (word.compare(QLatin1String(w.Word), Qt::CaseInsensitive) == 0) return w.Tag;
  Fb::RaiseClientError(QStringLiteral("Неизвестный параметр транзакции: %1").arg(word));
}

}  // namespace

TIBTransaction::TIBTransaction(QObject* owner) : QObject(owner) {}

TIBTransaction::~TIBTransaction() {
  if (InTransaction()) {
    try {
      Rollback();
    } catch (...) {
      // Nothing to keep of a transaction whose owner goes.
    }
  }
  if (FDatabase) FDatabase->RemoveTransaction(this);
}

void TIBTransaction::SetDefaultDatabase(TIBDatabase* db) {
  if (db == FDatabase) return;
  // Moving to another database would leave FHandle belonging to the old attachment, so only an
  // idle transaction may move. Setting the same database again returns earlier, even while active.
  if (InTransaction()) Fb::RaiseClientError(QStringLiteral("Транзакция уже активна"));
  if (FDatabase) FDatabase->RemoveTransaction(this);
  FDatabase = db;
  if (FDatabase) FDatabase->AddTransaction(this);
}

void TIBTransaction::DatabaseGone() {
  // Cleared first so that the destructor does not call RemoveTransaction on a database that is
  // being destroyed.
  FDatabase = nullptr;
  FHandle = nullptr;  // the attachment took its transactions with it
  RunEndHooks(false);
}

void TIBTransaction::StartTransaction() {
  if (InTransaction()) Fb::RaiseClientError(QStringLiteral("Транзакция уже активна"));
  if (!FDatabase) Fb::RaiseClientError(QStringLiteral("Не указана база данных"));
  FDatabase->CheckConnected();
  Fb::Status st;
  Firebird::IXpbBuilder* tpb = Fb::Util()->getXpbBuilder(&st, Firebird::IXpbBuilder::TPB, nullptr, 0);
  st.Check();
  try {
    for (const QString& word : FParams) {
      if (word.trimmed().isEmpty()) continue;
      tpb->insertTag(&st, TpbTag(word));
      st.Check();
    }
    FHandle = FDatabase->Handle()->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
    tpb->dispose();
    // The null keeps the handler below from disposing the builder a second time when the status
    // check raises.
    tpb = nullptr;
    if (st.Failed()) FHandle = nullptr;
    st.Check();
  } catch (...) {
    if (tpb) tpb->dispose();
    throw;
  }
}

void TIBTransaction::End(bool commit, bool retaining) {
  CheckInTransaction();
  CheckEngineHandleFree(this);
  if (!retaining) Q_EMIT BeforeEnd();
  Fb::Status st;
  static const QString noText;
  // The engine's part runs where the long work routes it; the hooks and
  // signals stay on the caller's thread.
  const TEngineCall call{commit ? "Commit" : "Rollback", noText, FDatabase, this, false};
  if (retaining) {
    RunEngineCall(call, [&] {
      if (commit)
        FHandle->commitRetaining(&st);
      else
        FHandle->rollbackRetaining(&st);
    });
    if (commit) st.Check();  // a failed commit keeps the hooks for the next one
    // A failed retaining rollback still runs its hooks before the error is raised; only a failed
    // commit leaves earlier.
    RunEndHooks(commit);
    st.Check();
    return;
  }
  if (commit) {
    RunEngineCall(call, [&] { FHandle->commit(&st); });  // releases the interface on success
    st.Check();            // a failed commit stays active for the caller's rollback
  } else {
    RunEngineCall(call, [&] {
      FHandle->rollback(&st);
      // A successful rollback releases the interface itself; after a failure the reference is
      // still ours and must be dropped before FHandle is cleared.
      if (st.Failed()) FHandle->release();
    });
  }
  // Cleared before the hooks, so a hook sees an idle transaction and may start it again.
  FHandle = nullptr;
  RunEndHooks(commit);
  st.Check();
}

void TIBTransaction::RunEndHooks(bool commit) {
  // The list is moved out first, so a hook that registers another one adds to the member list for
  // the next end and does not disturb this loop.
  THooks done = std::move(commit ? FAfterCommit : FAfterRollback);
  FAfterCommit.clear();
  FAfterRollback.clear();
  for (auto& [context, fn] : done)
    if (context) fn();
}

void TIBTransaction::AfterCommit(QObject* context, std::function<void()> fn) {
  FAfterCommit.emplace_back(context, std::move(fn));
}

void TIBTransaction::AfterRollback(QObject* context, std::function<void()> fn) {
  FAfterRollback.emplace_back(context, std::move(fn));
}

void TIBTransaction::Commit() { End(true, false); }
void TIBTransaction::CommitRetaining() { End(true, true); }
void TIBTransaction::Rollback() { End(false, false); }
void TIBTransaction::RollbackRetaining() { End(false, true); }

void TIBTransaction::SetActive(bool value) {
  if (value && !InTransaction())
    StartTransaction();
  else if (!value && InTransaction())
    Rollback();
}

void TIBTransaction::EnsureActive() {
  if (InTransaction()) return;
  if (!FAllowAutoStart) Fb::RaiseClientError(QStringLiteral("Транзакция не активна"));
  StartTransaction();
}

void TIBTransaction::CheckInTransaction() const {
  if (!FDatabase) Fb::RaiseClientError(QStringLiteral("Не указана база данных"));
  FDatabase->CheckConnected();
  if (!InTransaction()) Fb::RaiseClientError(QStringLiteral("Транзакция не активна"));
}
