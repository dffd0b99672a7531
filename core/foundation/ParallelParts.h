#pragma once
// Work split into parts run on several threads at once, the calling thread
// among them.
#include <cstddef>
#include <functional>

// Runs body(part, worker) for every part of [0, parts) on at most threads
// threads (the caller is worker 0, the others 1, 2, ...); each worker takes
// the next part not yet begun when it is done with one, so parts of unequal
// work keep every thread busy. Returns when every part is done. A body that
// raises stops the parts not yet begun; the first failure is raised here
// after the threads have ended.
void ForEachPart(size_t parts, int threads, const std::function<void(size_t part, int worker)>& body);

// The number of threads for CPU work on this machine, at most limit.
int WorkThreads(int limit);
