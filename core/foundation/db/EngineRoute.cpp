/*
 * Sends an engine call either straight to its body or through the installed router. Only
 * GUI-thread calls are routed, and only after their handle is checked against the one noted as
 * busy.
 */
#include "EngineRoute.h"

#include "FbApi.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>

namespace {
TEngineRouter& Router() {
  static TEngineRouter router;
  return router;
}
std::atomic<const void*> gBusyHandle{nullptr};
int gInPlaceDepth = 0;

bool OnGuiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  // Without an application object the answer is false, so calls run in place.
  return app && QThread::currentThread() == app->thread();
}
}  // namespace

void RunEngineCall(const TEngineCall& call, const std::function<void()>& body) {
  if (!OnGuiThread() || !Router()) {
    body();
    return;
  }
  CheckEngineHandleFree(call.Handle);
  const TEngineRouter router = Router();  // the router may be reset by a nested work's end
  router(call, body);
}

void SetEngineRouter(TEngineRouter router) { Router() = std::move(router); }

void CheckEngineHandleFree(const void* handle) {
  // A null handle never counts as busy, though null is also the value for no running call.
  if (handle && OnGuiThread() && gBusyHandle.load() == handle)
    Fb::RaiseClientError(QStringLiteral("Запрос ещё выполняется"));
}

void SetEngineHandleBusy(const void* handle) { gBusyHandle.store(handle); }

TEngineInPlace::TEngineInPlace() { ++gInPlaceDepth; }
TEngineInPlace::~TEngineInPlace() { --gInPlaceDepth; }
bool TEngineInPlace::Active() { return gInPlaceDepth > 0; }
