#include "RowStore.h"

#include <algorithm>
#include <new>
#include <sys/mman.h>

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
    b.Memory = ::operator new(b.Bytes, std::align_val_t(kHugePage));
    b.Huge = true;
    AdviseBigBlock(b.Memory, b.Bytes);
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
    if (b.Huge) ::operator delete(b.Memory, std::align_val_t(kHugePage));
    else ::operator delete(b.Memory);
  }
  FBlocks.clear();
  FNext = nullptr;
  FLeft = FTotal = 0;
}
