#include "LongWork.h"

#include "DTools2Msg.h"
#include "EngineRoute.h"
#include "Exceptions.h"
#include "FbApi.h"
#include "IBDatabase.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QCoreApplication>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <ctime>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {
constexpr qint64 cTurnEveryMs = 50;
constexpr int cTickMs = 20;

TLongWork* gCurrent = nullptr;  // the GUI thread's only
int gTellSerial = 0;             // of the last tell posted; a forgotten one is not shown

// The scope of the calling thread: workers have none.
TLongWork* CurrentHere() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread() ? gCurrent : nullptr;
}

// The GUI thread's processor time, in ms: what it worked between two turns,
// whatever else the machine runs.
qint64 GuiThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

TLongWork::TRunObserver& RunObserver() {
  static TLongWork::TRunObserver observer;
  return observer;
}
}  // namespace

// The scope's helper thread: runs the routed calls one at a time, in the
// order the GUI thread hands them (a re-entrant event's call waits behind
// the one running).
struct TLongWork::THelper {
  // A handing over between the two threads costs a sleep and a wake-up on
  // each side when it waits at once; most statements end within a few tens
  // of microseconds, so each side looks for a short while first.
  template <class F>
  static bool SpinFor(F done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
    do {
      if (done()) return true;
      std::this_thread::yield();
    } while (std::chrono::steady_clock::now() < until);
    return done();
  }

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
  std::condition_variable DoneWake;  // a job done, for a GUI thread not turning its loop
  std::deque<TJob*> Jobs;
  std::atomic<int> Queued{0};  // jobs waiting: the helper spins on it a moment before it sleeps
  // How many of the GUI thread's waits (a re-entrant call nests one) turn
  // its loop until their job is done: counted before it looks at Done, read
  // by the helper after it set Done (both sequentially consistent: one of
  // the two sees the other).
  std::atomic<int> GuiTurns{0};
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
        SpinFor([this] { return Queued.load(std::memory_order_acquire) > 0; });
        std::unique_lock<std::mutex> l(Lock);
        Wake.wait(l, [this] { return Stop || !Jobs.empty(); });
        if (Jobs.empty()) return;
        Queued.fetch_sub(1, std::memory_order_relaxed);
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
      DoneWake.notify_all();
      // Only a GUI thread turning its loop needs waking (a system call).
      if (GuiDispatcher && GuiTurns.load() > 0) GuiDispatcher->wakeUp();
    }
  }

  void Run(TJob& job) {
    {
      std::lock_guard<std::mutex> l(Lock);
      Jobs.push_back(&job);
      Queued.fetch_add(1, std::memory_order_release);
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

// While a long work is armed, the windows that stood before it get no input
// (clicks, keys, the wheel, a close): the panel is modal for the user, while
// windows the work opens (its boxes) answer. The panel is not a Qt modal
// window, so whoever looks for the dialog that waits for an answer never
// takes the panel for it.
class TLongWork::TInputGate : public QObject {
public:
  explicit TInputGate(QWidget* panel) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != panel && w->isVisible()) Before.emplace_back(w);
    qApp->installEventFilter(this);
  }
  ~TInputGate() override { qApp->removeEventFilter(this); }
  bool StoodBefore(const QWidget* w) const {
    for (const QPointer<QWidget>& b : Before)
      if (b == w) return true;
    return false;
  }

protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::Wheel:
      case QEvent::Close:
        break;
      default:
        return false;
    }
    auto* w = qobject_cast<QWidget*>(target);
    if (!w || !StoodBefore(w->window())) return false;
    event->ignore();
    return true;
  }

private:
  std::vector<QPointer<QWidget>> Before;
};

TLongWork::TLongWork(QWidget* panel, std::function<QString()> panelText, bool raises)
    : FOuter(gCurrent), FPanel(panel), FPanelText(std::move(panelText)), FHelper(std::make_unique<THelper>()),
      FRaises(raises) {
  FGate = std::make_unique<TInputGate>(panel);
  gCurrent = this;
  SetEngineRouter([this](const TEngineCall& call, const std::function<void()>& body) { Route(call, body); });
  FSinceTurn.start();
  FSinceTick.start();
  FCpuAtTick = GuiThreadCpuMs();
  FTicker.setInterval(cTickMs);
  QObject::connect(&FTicker, &QTimer::timeout, [this] { Tick(); });
  FTicker.start();
}

TLongWork::~TLongWork() {
  FGate.reset();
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
    run.LongestBusyMs = FLongestBusy;
    run.CancelToEndMs = FCancelPressed ? FSinceCancel.elapsed() : -1;
    ended(run);
  }
  TellCancelUnlessShown();
}

TLongWork* TLongWork::Current() { return CurrentHere(); }

void TLongWork::SetRunObserver(TRunObserver observer) { RunObserver() = std::move(observer); }

QString TLongWork::PanelText() const { return FPanelText ? FPanelText() : QString(); }

void TLongWork::Tick() {
  FLongestGap = std::max(FLongestGap, FSinceTick.restart());
  const qint64 cpu = GuiThreadCpuMs();
  FLongestBusy = std::max(FLongestBusy, cpu - FCpuAtTick);
  FCpuAtTick = cpu;
}

void TLongWork::TurnNow() {
  QCoreApplication::processEvents();
  FSinceTurn.restart();
  FTurned = true;
}

qint64 TLongWork::TurnDueInMs() const { return FTurned ? cTurnEveryMs - FSinceTurn.elapsed() : 0; }

void TLongWork::Turn() {
  TLongWork* w = CurrentHere();
  if (!w) return;
  if (w->TurnDueInMs() <= 0) w->TurnNow();
  // The scope may have ended in the turn (a panel closed by an event).
  if (gCurrent == w) w->RaiseIfCancelPending();
}

void TLongWork::TurnLoop() {
  TLongWork* w = CurrentHere();
  if (w && w->TurnDueInMs() <= 0) w->TurnNow();
}

void TLongWork::RaiseIfCancelled() {
  if (TLongWork* w = CurrentHere()) w->RaiseIfCancelPending();
}

void TLongWork::Cancel() {
  if (FCancelPressed) return;
  FCancelPressed = true;
  FSinceCancel.start();
  if (FRaises) FHelper->CancelRunning();
}

bool TLongWork::TakeCancel() {
  if (!FCancelPressed) return false;
  FCancelDelivered = true;
  return true;
}

void TLongWork::RaiseIfCancelPending() {
  // Raised again at each later turn and call: a catch that swallowed it
  // (a lookup that answers "none" on any error) does not carry the work on.
  if (!FRaises || !FCancelPressed || (FCancelDelivered && !FCancelRaised)) return;
  if (!FCancelRaised) FCancelBoxesAtRaise = CancelBoxesShown();
  FCancelDelivered = true;
  FCancelRaised = true;
  throw ECancelled();
}

void TLongWork::Route(const TEngineCall& call, const std::function<void()>& body) {
  // A modal window the work opened (a question, a parameter dialog) is the
  // user's turn: its statements run in place, so it is never answered
  // before it has read what it shows.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != FPanel && !FGate->StoodBefore(modal)) {
    body();
    return;
  }
  if (TEngineInPlace::Active()) {
    if (const auto& inPlace = RunObserver().InPlaceCall)
      inPlace(QString::fromLatin1(call.What), call.Sql, PanelText());
    body();
    return;
  }
  // A commit asked for after the Cancel is refused (the failure path rolls
  // back); a rollback always runs.
  if (call.Cancellable || std::strcmp(call.What, "Commit") == 0) RaiseIfCancelPending();
  THelper::TJob job{&body, call.Handle, call.Database, call.Cancellable, nullptr};
  FHelper->Run(job);
  // Until the loop is due (at the scope's first call: the panel just shown
  // is painted and what waits for it is delivered; then 50 ms after the last
  // turn) the GUI thread only waits for the call: most statements end long
  // before, and a turn of the loop per statement would cost more than the
  // statement. A call still running then has the loop turned until it ends.
  const qint64 left = TurnDueInMs();
  if (left > 0 && !THelper::SpinFor([&job] { return job.Done.load(); })) {
    std::unique_lock<std::mutex> l(FHelper->Lock);
    FHelper->DoneWake.wait_for(l, std::chrono::milliseconds(left), [&job] { return job.Done.load(); });
  }
  if (left <= 0 || !job.Done) {
    ++FHelper->GuiTurns;
    TurnNow();
    while (!job.Done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    --FHelper->GuiTurns;
    FSinceTurn.restart();
  }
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
  const int serial = ++gTellSerial;
  const int before = FCancelBoxesAtRaise;
  QTimer::singleShot(0, QCoreApplication::instance(), [serial, before] {
    if (serial == gTellSerial && CancelBoxesShown() == before) ShowInfoMsg(ECancelled::Text());
  });
}

void TLongWork::ForgetPendingTell() { ++gTellSerial; }
