#include "TermSignal.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int sTermPipe[2] = {-1, -1};
volatile std::sig_atomic_t sTermPending = 0;

extern "C" void OnTermSignal(int) {
  sTermPending = 1;
  const char byte = 1;
  // Only async-signal-safe calls here; a full pipe already holds a request.
  [[maybe_unused]] const ssize_t n = ::write(sTermPipe[1], &byte, 1);
}

// The handlers of SIGTERM and SIGINT: the request marked and written to the pipe.
void SetTermSignalActions() {
  struct sigaction sa {};
  sa.sa_handler = OnTermSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

// The one notifier of the process (a new install replaces it).
QSocketNotifier*& TermNotifier() {
  static QSocketNotifier* notifier = nullptr;
  return notifier;
}
}  // namespace

void InstallTermSignalHandler(QObject* context, std::function<void()> onRequest) {
  if (sTermPipe[0] < 0 && ::pipe2(sTermPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  delete TermNotifier();
  auto* notifier = new QSocketNotifier(sTermPipe[0], QSocketNotifier::Read, context);
  TermNotifier() = notifier;
  QObject::connect(notifier, &QObject::destroyed, [notifier] {
    if (TermNotifier() == notifier) TermNotifier() = nullptr;
  });
  QObject::connect(notifier, &QSocketNotifier::activated, context, [handler = std::move(onRequest)] {
    char buf[64];
    while (::read(sTermPipe[0], buf, sizeof buf) > 0) {
    }
    handler();
  });
  SetTermSignalActions();
}

void ReassertTermSignalHandlers() {
  if (sTermPipe[0] >= 0) SetTermSignalActions();
}

bool TermSignalPending() { return sTermPending != 0; }
