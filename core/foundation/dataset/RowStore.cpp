#include "RowStore.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace {

constexpr size_t kFirstBlock = 16 * 1024;
constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kBigBlock = 2 * kHugePage;  // the largest block; allocated on huge pages
#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;
#endif

// Asks for huge pages and maps the whole block at once: touching fresh
// memory page by page is what costs most when many rows are loaded.
void AdviseBigBlock(void* p, size_t bytes) {
#ifdef MADV_HUGEPAGE
  madvise(p, bytes, MADV_HUGEPAGE);
#endif
  madvise(p, bytes, MADV_POPULATE_WRITE);  // refused by old kernels: pages then come on first use
}

// The largest blocks of closed datasets, kept for the next open: a dataset
// that is refreshed (closed and opened again) reuses memory whose pages are
// already mapped instead of having the system clear fresh ones.
class TBigBlockPool {
public:
  // At most 256 MB held: a registry account's output dataset and its block
  // rows (some 10,000 and 20,000 rows of 200 fields), made anew by every
  // output run.
  static constexpr size_t kKept = 64;
  void* Take() {
    std::lock_guard<std::mutex> lock(FMutex);
    if (FFree.empty()) return nullptr;
    void* p = FFree.back();
    FFree.pop_back();
    return p;
  }
  // False when the pool is full: the caller frees the block.
  bool Give(void* p) {
    std::lock_guard<std::mutex> lock(FMutex);
    if (FFree.size() >= kKept) return false;
    FFree.push_back(p);
    return true;
  }
  ~TBigBlockPool() {
    for (void* p : FFree) ::operator delete(p, std::align_val_t(kHugePage));
  }

private:
  std::mutex FMutex;
  std::vector<void*> FFree;
};

TBigBlockPool& BigBlockPool() {
  static TBigBlockPool pool;
  return pool;
}

}  // namespace

// ---------------------------------------------------------------- TRowValues

TRowValues TRowValues::Heap(size_t count) { return TRowValues(new QVariant[count], unsigned(count), false); }

TRowValues& TRowValues::operator=(TRowValues&& o) noexcept {
  if (this != &o) {
    reset();
    FData = o.FData;
    FCount = o.FCount;
    FStored = o.FStored;
    o.FData = nullptr;
  }
  return *this;
}

void TRowValues::reset() {
  if (!FData) return;
  if (FStored) std::destroy_n(FData, FCount);
  else delete[] FData;
  FData = nullptr;
}

// ----------------------------------------------------------------- TRowStore

TRowValues TRowStore::Allocate(size_t count) {
  const size_t bytes = std::max<size_t>(count, 1) * sizeof(QVariant);
  if (bytes > FLeft) AddBlock(bytes);
  QVariant* p = reinterpret_cast<QVariant*>(FNext);
  std::uninitialized_default_construct_n(p, count);
  FNext += bytes;
  FLeft -= bytes;
  return TRowValues(p, unsigned(count), true);
}

void TRowStore::AddBlock(size_t minBytes) {
  // Blocks double with the rows loaded, so a small dataset stays small.
  size_t bytes = std::clamp(FTotal, kFirstBlock, kBigBlock);
  TBlock b{nullptr, std::max(bytes, minBytes), false};
  if (b.Bytes == kBigBlock) {
    b.Huge = true;
    b.Memory = BigBlockPool().Take();
    if (!b.Memory) {
      b.Memory = ::operator new(b.Bytes, std::align_val_t(kHugePage));
      AdviseBigBlock(b.Memory, b.Bytes);
    }
  } else {
    b.Memory = ::operator new(b.Bytes);
  }
  FBlocks.push_back(b);
  FNext = static_cast<char*>(b.Memory);
  FLeft = b.Bytes;
  FTotal += b.Bytes;
}

void TRowStore::Clear() {
  for (const TBlock& b : FBlocks) {
    if (!b.Huge) ::operator delete(b.Memory);
    else if (!BigBlockPool().Give(b.Memory)) ::operator delete(b.Memory, std::align_val_t(kHugePage));
  }
  FBlocks.clear();
  FNext = nullptr;
  FLeft = FTotal = 0;
}

void TRowStore::Adopt(TRowStore& other) {
  if (&other == this) return;
  FBlocks.insert(FBlocks.end(), other.FBlocks.begin(), other.FBlocks.end());
  FTotal += other.FTotal;
  other.FBlocks.clear();
  other.FNext = nullptr;
  other.FLeft = other.FTotal = 0;
}
