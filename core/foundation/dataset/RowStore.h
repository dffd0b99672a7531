#pragma once
// Storage of the value arrays of a dataset's rows.
//
// TRowValues - the values of one row: a heap array it owns, or a slot of a
//              TRowStore (then it destroys the values and the store keeps
//              the memory). Move-only, like a unique_ptr to an array.
// TRowStore  - hands out value arrays from large blocks, so that loading many
//              rows costs a few allocations instead of one per row; the big
//              blocks ask the system for huge pages. Memory is given back
//              only by Clear(), after every slot has been destroyed.
#include <QVariant>
#include <cstddef>
#include <vector>

class TRowValues {
public:
  TRowValues() = default;
  static TRowValues Heap(size_t count);  // count Null (unassigned) values
  TRowValues(TRowValues&& o) noexcept : FData(o.FData), FCount(o.FCount), FStored(o.FStored) { o.FData = nullptr; }
  TRowValues& operator=(TRowValues&& o) noexcept;
  TRowValues(const TRowValues&) = delete;
  TRowValues& operator=(const TRowValues&) = delete;
  ~TRowValues() { reset(); }

  QVariant* get() const { return FData; }
  size_t size() const { return FData ? FCount : 0; }
  QVariant& operator[](size_t i) const { return FData[i]; }
  explicit operator bool() const { return FData != nullptr; }
  void reset();

private:
  friend class TRowStore;
  TRowValues(QVariant* data, unsigned count, bool stored) : FData(data), FCount(count), FStored(stored) {}
  QVariant* FData = nullptr;
  unsigned FCount = 0;
  bool FStored = false;
};

class TRowStore {
public:
  TRowStore() = default;
  TRowStore(const TRowStore&) = delete;
  TRowStore& operator=(const TRowStore&) = delete;
  ~TRowStore() { Clear(); }

  // count Null (unassigned) values in the store.
  TRowValues Allocate(size_t count);
  // Gives the blocks back; every slot must have been destroyed before.
  void Clear();
  // Takes over the blocks of other, whose slots then belong to this store;
  // other is left empty.
  void Adopt(TRowStore& other);

private:
  struct TBlock { void* Memory; size_t Bytes; bool Huge; };
  void AddBlock(size_t minBytes);
  std::vector<TBlock> FBlocks;
  char* FNext = nullptr;
  size_t FLeft = 0;     // bytes left in the last block
  size_t FTotal = 0;    // bytes of all blocks
};
