#pragma once
// Where the GUI thread's engine calls run. Normally in place. While a long
// work is armed (TLongWork, forms), its router takes the long calls of the
// database layer (a statement's prepare, its run with the first fetch, a
// commit or a rollback): they run on the work's helper thread while the GUI
// thread turns its event loop, and "Отмена" can stop them inside the engine.
#include <QString>
#include <functional>

class TIBDatabase;

struct TEngineCall {
  const char* What;        // "Prepare", "ExecQuery", "Commit", "Rollback"
  const QString& Sql;      // the statement's text; empty for a transaction's end
  TIBDatabase* Database;   // the attachment the engine cancels on "Отмена"
  const void* Handle;      // the statement or transaction object the call works on
  bool Cancellable;        // a rollback and a commit are never cancelled
};

using TEngineRouter = std::function<void(const TEngineCall& call, const std::function<void()>& body)>;

// Runs body through the router, or in place when none is set (or when the
// call is made off the GUI thread: workers and the helper itself).
void RunEngineCall(const TEngineCall& call, const std::function<void()>& body);
// Set by the long work while armed; empty restores running in place.
void SetEngineRouter(TEngineRouter router);
// Raises when handle is the object a routed call works on right now: a
// re-entrant event of the turned loop must not use it meanwhile.
void CheckEngineHandleFree(const void* handle);
void SetEngineHandleBusy(const void* handle);  // the router's note; nullptr when none

// While one lives on the GUI thread, the engine calls of that thread run in
// place even under an armed long work (the run's observer hears of each).
class TEngineInPlace {
public:
  TEngineInPlace();
  ~TEngineInPlace();
  TEngineInPlace(const TEngineInPlace&) = delete;
  TEngineInPlace& operator=(const TEngineInPlace&) = delete;
  static bool Active();
};
