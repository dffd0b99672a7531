#include "LongWork.h"

#include "DTools2Msg.h"
#include "EngineRoute.h"
#include "Exceptions.h"
#include "FbApi.h"
#include "IBDatabase.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace {
constexpr qint64 cTurnEveryMs = 50;
constexpr int cTickMs = 20;

TLongWork* gCurrent = nullptr;

TLongWork::TRunObserver& RunObserver() {
  static TLongWork::TRunObserver observer;
  return observer;
}
}  // namespace

// The scope's helper thread: runs the routed calls one at a time, in the
// order the GUI thread hands them (a re-entrant event's call waits behind
// the one running).
struct TLongWork::THelper {
  struct TJob {
    const std::function<void()>* Body;
    const void* Handle;
    TIBDatabase* Database;
    bool Cancellable;
    std::exception_ptr Error;
    std::atomic<bool> Done{false};
  };

  std::mutex Lock;
  std::condition_variable Wake;
  std::deque<TJob*> Jobs;
  TJob* Running = nullptr;
  bool Stop = false;
  QAbstractEventDispatcher* GuiDispatcher = QAbstractEventDispatcher::instance();
  std::thread Thread{[this] { Loop(); }};

  ~THelper() {
    {
      std::lock_guard<std::mutex> l(Lock);
      Stop = true;
    }
    Wake.notify_one();
    Thread.join();
  }

  void Loop() {
    for (;;) {
      TJob* job = nullptr;
      {
        std::unique_lock<std::mutex> l(Lock);
        Wake.wait(l, [this] { return Stop || !Jobs.empty(); });
        if (Jobs.empty()) return;
        job = Jobs.front();
        Jobs.pop_front();
        Running = job;
      }
      SetEngineHandleBusy(job->Handle);
      try {
        (*job->Body)();
      } catch (...) {
        job->Error = std::current_exception();
      }
      SetEngineHandleBusy(nullptr);
      {
        std::lock_guard<std::mutex> l(Lock);
        Running = nullptr;
        job->Done = true;
      }
      if (GuiDispatcher) GuiDispatcher->wakeUp();
    }
  }

  void Run(TJob& job) {
    {
      std::lock_guard<std::mutex> l(Lock);
      Jobs.push_back(&job);
    }
    Wake.notify_one();
  }

  // Asks the engine to stop the running call (on the GUI thread, while the
  // helper waits in the engine); nothing when none runs or it must end.
  void CancelRunning() {
    std::lock_guard<std::mutex> l(Lock);
    if (!Running || !Running->Cancellable || !Running->Database || !Running->Database->Handle()) return;
    Fb::Status st;
    Running->Database->Handle()->cancelOperation(&st, fb_cancel_raise);
    // A call that ended meanwhile has nothing to cancel: the engine says so, nothing else happens.
  }
};

TLongWork::TLongWork(QWidget* panel, std::function<QString()> panelText)
    : FOuter(gCurrent), FPanel(panel), FPanelText(std::move(panelText)), FHelper(std::make_unique<THelper>()) {
  if (panel && !panel->isVisible()) panel->setWindowModality(Qt::ApplicationModal);
  gCurrent = this;
  SetEngineRouter([this](const TEngineCall& call, const std::function<void()>& body) { Route(call, body); });
  FSinceTurn.start();
  FSinceTick.start();
  FTicker.setInterval(cTickMs);
  QObject::connect(&FTicker, &QTimer::timeout, [this] { Tick(); });
  FTicker.start();
}

TLongWork::~TLongWork() {
  FTicker.stop();
  Tick();
  FHelper.reset();
  gCurrent = FOuter;
  if (FOuter)
    SetEngineRouter([outer = FOuter](const TEngineCall& call, const std::function<void()>& body) {
      outer->Route(call, body);
    });
  else
    SetEngineRouter({});
  if (const auto& ended = RunObserver().RunEnded) {
    TRun run;
    run.PanelText = PanelText();
    run.LongestGapMs = FLongestGap;
    run.CancelToEndMs = FCancelPressed ? FSinceCancel.elapsed() : -1;
    ended(run);
  }
  TellCancelUnlessShown();
}

TLongWork* TLongWork::Current() { return gCurrent; }

void TLongWork::SetRunObserver(TRunObserver observer) { RunObserver() = std::move(observer); }

QString TLongWork::PanelText() const { return FPanelText ? FPanelText() : QString(); }

void TLongWork::Tick() {
  FLongestGap = std::max(FLongestGap, FSinceTick.restart());
}

void TLongWork::TurnNow() {
  QCoreApplication::processEvents();
  FSinceTurn.restart();
}

void TLongWork::Turn() {
  TLongWork* w = gCurrent;
  if (!w) return;
  if (w->FSinceTurn.elapsed() >= cTurnEveryMs) w->TurnNow();
  // The scope may have ended in the turn (a panel closed by an event).
  if (gCurrent == w) w->RaiseIfCancelPending();
}

void TLongWork::TurnLoop() {
  TLongWork* w = gCurrent;
  if (w && w->FSinceTurn.elapsed() >= cTurnEveryMs) w->TurnNow();
}

void TLongWork::Cancel() {
  if (FCancelPressed) return;
  FCancelPressed = true;
  FSinceCancel.start();
  FHelper->CancelRunning();
}

bool TLongWork::TakeCancel() {
  if (!FCancelPressed) return false;
  FCancelDelivered = true;
  return true;
}

void TLongWork::RaiseIfCancelPending() {
  if (!FCancelPressed || FCancelDelivered) return;
  FCancelDelivered = true;
  FCancelRaised = true;
  FCancelBoxesAtRaise = CancelBoxesShown();
  throw ECancelled();
}

void TLongWork::Route(const TEngineCall& call, const std::function<void()>& body) {
  if (TEngineInPlace::Active()) {
    if (const auto& inPlace = RunObserver().InPlaceCall)
      inPlace(QString::fromLatin1(call.What), call.Sql, PanelText());
    body();
    return;
  }
  if (call.Cancellable) RaiseIfCancelPending();
  THelper::TJob job{&body, call.Handle, call.Database, call.Cancellable, nullptr};
  FHelper->Run(job);
  while (!job.Done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  FSinceTurn.restart();
  if (job.Error) {
    // The engine's "cancelled" is the user's Cancel.
    if (call.Cancellable) RaiseIfCancelPending();
    std::rethrow_exception(job.Error);
  }
  if (call.Cancellable) RaiseIfCancelPending();
}

void TLongWork::TellCancelUnlessShown() {
  if (!FCancelRaised) return;
  // The operation shows the text on its way out (its failure path, or the
  // handler of the event that started it); the scope tells once the loop is
  // back and nothing did.
  const int before = FCancelBoxesAtRaise;
  QTimer::singleShot(0, QCoreApplication::instance(), [before] {
    if (CancelBoxesShown() == before) ShowInfoMsg(ECancelled::Text());
  });
}
