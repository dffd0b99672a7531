#pragma once
// Storage of the values of a dataset's rows.
//
// TRowValues - an array of QVariant on the heap (edit buffers, rows being
//              read). Move-only, like a unique_ptr to an array.
// TPackedRow - the values of one stored row in one compact byte buffer: a
//              bit per value for unassigned ones, then each value as a type
//              tag and the fewest bytes that hold it (small integers in one
//              or two bytes, dates in three, texts of Latin and Cyrillic
//              letters one byte a character, other texts UTF-16). A value
//              becomes a QVariant again only when it is read. The buffer is
//              a slot of a TRowStore or a heap block of its own. Move-only.
// TRowStore  - hands out row buffers from large blocks, so that loading many
//              rows costs a few allocations instead of one per row; the big
//              blocks ask the system for huge pages. Memory is given back
//              only by Clear(), after every slot has been destroyed.
#include <QVariant>
#include <cstddef>
#include <cstdint>
#include <vector>

class TRowStore;

class TRowValues {
public:
  TRowValues() = default;
  static TRowValues Heap(size_t count);  // count Null (unassigned) values
  TRowValues(TRowValues&& o) noexcept : FData(o.FData), FCount(o.FCount) { o.FData = nullptr; }
  TRowValues& operator=(TRowValues&& o) noexcept;
  TRowValues(const TRowValues&) = delete;
  TRowValues& operator=(const TRowValues&) = delete;
  ~TRowValues() { reset(); }

  QVariant* get() const { return FData; }
  size_t size() const { return FData ? FCount : 0; }
  QVariant& operator[](size_t i) const { return FData[i]; }
  explicit operator bool() const { return FData != nullptr; }
  void reset();
  // Every value back to unassigned; the array is kept.
  void ClearValues();

private:
  QVariant* FData = nullptr;
  size_t FCount = 0;
};

class TPackedRow {
public:
  TPackedRow() = default;
  TPackedRow(TPackedRow&& o) noexcept : FData(o.FData), FHeap(o.FHeap) { o.FData = nullptr; }
  TPackedRow& operator=(TPackedRow&& o) noexcept;
  TPackedRow(const TPackedRow&) = delete;
  TPackedRow& operator=(const TPackedRow&) = delete;
  ~TPackedRow() { reset(); }

  explicit operator bool() const { return FData != nullptr; }
  size_t size() const;                // number of values
  size_t Bytes() const;               // bytes of the buffer
  // The value at i as it was stored; an invalid QVariant when unassigned.
  QVariant Value(size_t i) const;
  // Whether the value at i is unassigned or Null.
  bool IsClear(size_t i) const;
  // Every value into out[0..size()).
  void Decode(QVariant* out) const;
  void reset();

private:
  friend class TRowStore;
  TPackedRow(unsigned char* data, bool heap) : FData(data), FHeap(heap) {}
  unsigned char* FData = nullptr;
  bool FHeap = false;
};

class TRowStore {
public:
  TRowStore() = default;
  TRowStore(const TRowStore&) = delete;
  TRowStore& operator=(const TRowStore&) = delete;
  ~TRowStore() { Clear(); }

  // The count values packed into a slot of the store (rows loaded or
  // appended), or into a heap block of the row's own (rows replaced by an
  // edit, whose memory goes with them). Values the packing has no compact
  // form for are kept whole by the store.
  TPackedRow Pack(const QVariant* values, size_t count);
  TPackedRow PackHeap(const QVariant* values, size_t count);
  // Gives the blocks back; every slot must have been destroyed before.
  void Clear();
  // Takes over the blocks of other, whose slots then belong to this store;
  // other is left empty.
  void Adopt(TRowStore& other);

private:
  struct TBlock { void* Memory; size_t Bytes; bool Huge; };
  void* Allocate(size_t bytes);
  void AddBlock(size_t minBytes);
  // Packs into FScratch; the bytes of the packed row.
  size_t Encode(const QVariant* values, size_t count);
  std::vector<TBlock> FBlocks;
  char* FNext = nullptr;
  size_t FLeft = 0;     // bytes left in the last block
  size_t FTotal = 0;    // bytes of all blocks
  std::vector<QVariant*> FWhole;       // values kept whole, for the packed rows that name them
  std::vector<unsigned char> FScratch;  // the values of the row being packed
  std::vector<unsigned char> FBits;     // its unassigned values
  std::vector<uint32_t> FGroupAt;       // offset of each group of values in FScratch
};
