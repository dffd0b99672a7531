/*
 * Threads draw part numbers from one shared atomic counter, so each number goes to one worker
 * only.
 */
#include "ParallelParts.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

void ForEachPart(size_t parts, int threads, const std::function<void(size_t, int)>& body) {
  std::atomic<size_t> next{0};
  std::atomic<bool> stop{false};
  std::mutex failureLock;
  std::exception_ptr failure;
  auto work = [&](int worker) {
    // The stop flag is tested before a number is drawn; parts already running still finish.
    for (size_t k; !stop.load(std::memory_order_relaxed) && (k = next.fetch_add(1)) < parts;) {
      try {
        body(k, worker);
      } catch (...) {
        std::lock_guard<std::mutex> lock(failureLock);
        if (!failure) failure = std::current_exception();
        stop = true;
      }
    }
  };
  // Three parts with a limit of eight use three workers; zero parts still leave the caller, whose
  // loop ends at once.
  const int n = int(std::clamp<size_t>(size_t(std::max(threads, 1)), 1, std::max<size_t>(parts, 1)));
  std::vector<std::thread> others;
  others.reserve(size_t(n - 1));
  for (int w = 1; w < n; ++w) others.emplace_back(work, w);
  work(0);
  // The workers use this function's locals by reference, so all must end before it returns or
  // raises.
  for (std::thread& t : others) t.join();
  if (failure) std::rethrow_exception(failure);
}

int WorkThreads(int limit) { return std::clamp(QThread::idealThreadCount(), 1, std::max(limit, 1)); }
