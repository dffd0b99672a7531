#include "RowStore.h"
#include "VarUtils.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstring>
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

TRowValues TRowValues::Heap(size_t count) {
  TRowValues r;
  r.FData = new QVariant[std::max<size_t>(count, 1)];
  r.FCount = count;
  return r;
}

TRowValues& TRowValues::operator=(TRowValues&& o) noexcept {
  if (this != &o) {
    reset();
    FData = o.FData;
    FCount = o.FCount;
    o.FData = nullptr;
  }
  return *this;
}

void TRowValues::reset() {
  delete[] FData;
  FData = nullptr;
}

void TRowValues::ClearValues() {
  for (size_t i = 0; i < size(); ++i) FData[i] = QVariant();
}

// ---------------------------------------------------------------- TPackedRow
//
// Buffer: a header (bytes of the buffer; the number of values, the top bit
// telling 32-bit group offsets), a bit per value set when it is unassigned,
// the offset of each group of eight values from the start of the data, then
// the assigned values one after another, each a tag and its bytes (little
// endian). Nothing is aligned: every read copies its bytes.

namespace rowpack {

enum TTag : unsigned char {
  tgNull,          // Null (VarNull)
  tgFalse, tgTrue,
  tgInt8, tgInt16, tgInt32,
  tgLong8, tgLong16, tgLong32, tgLong64,
  tgDouble,        // 8 bytes
  tgDoubleInt,     // a whole number in 4 bytes
  tgDoubleCents,   // hundredths in 4 bytes, exactly the double stored
  tgDate,          // Julian day, 3 bytes
  tgDateInvalid,
  tgDateTime,      // local: Julian day in 3 bytes, milliseconds of the day in 4
  tgTime,          // milliseconds of the day, 4 bytes
  tgTimeInvalid,
  tgStrNull,
  tgText8,         // length, one byte a character (kText8)
  tgText16,        // length, UTF-16
  tgBytesNull,
  tgBytes,         // length, bytes
  tgWhole,         // a QVariant kept by the store: its address
  tgCount
};

// Bytes after the tag of the fixed-size tags; -1 for a length and its bytes.
constexpr signed char kFixed[tgCount] = {0, 0, 0, 1, 2, 4, 1, 2, 4, 8, 8, 4, 4, 3, 0, 7, 4, 0, 0, -1, -1, 0, -1,
                                         sizeof(void*)};

constexpr size_t kHeader = 8;
constexpr size_t kGroupShift = 3;  // eight values a group
constexpr uint32_t kWideBit = 0x80000000u;

// The one-byte code page of stored texts: ASCII, the Cyrillic block
// U+0400..U+045F, then 32 signs common in Russian texts.
constexpr char16_t kText8Signs[32] = {
    0x2116, 0x00AB, 0x00BB, 0x2014, 0x2013, 0x201C, 0x201D, 0x201E, 0x2018, 0x2019, 0x2026,
    0x00B0, 0x00B1, 0x00A7, 0x00A0, 0x00B7, 0x2022, 0x00D7, 0x00F7, 0x00B5, 0x00B6, 0x00A9,
    0x00AE, 0x2122, 0x20AC, 0x00A4, 0x00A6, 0x00AC, 0x00AD, 0x2030, 0x2020, 0x2021};

struct TText8Table {
  char16_t Chars[256];
  TText8Table() {
    for (int b = 0; b < 128; ++b) Chars[b] = char16_t(b);
    for (int b = 128; b < 224; ++b) Chars[b] = char16_t(0x400 + b - 128);
    for (int b = 224; b < 256; ++b) Chars[b] = kText8Signs[b - 224];
  }
};
const TText8Table kText8;

inline int Text8Code(char16_t u) {
  if (u < 0x80) return u;
  if (char16_t(u - 0x400) < 0x60) return 0x80 + (u - 0x400);
  for (int k = 0; k < 32; ++k)
    if (kText8Signs[k] == u) return 224 + k;
  return -1;
}

template <typename T>
inline T Load(const unsigned char* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

inline uint32_t Load24(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16; }

// A length: one byte below 255, else 255 and four bytes.
inline uint32_t LoadLength(const unsigned char*& p) {
  if (*p != 0xFF) return *p++;
  const uint32_t n = Load<uint32_t>(p + 1);
  p += 5;
  return n;
}

inline const unsigned char* Skip(const unsigned char* p) {
  const unsigned char tag = *p++;
  const int fixed = kFixed[tag];
  if (fixed >= 0) return p + fixed;
  const uint32_t n = LoadLength(p);
  return p + (tag == tgText16 ? size_t(n) * 2 : n);
}

QDate DayOf(uint32_t jd) { return QDate::fromJulianDay(qint64(jd)); }

QVariant Read(const unsigned char* p) {
  const unsigned char tag = *p++;
  switch (tag) {
    case tgNull: return QVariant::fromValue(nullptr);
    case tgFalse: return QVariant(false);
    case tgTrue: return QVariant(true);
    case tgInt8: return QVariant(int(Load<int8_t>(p)));
    case tgInt16: return QVariant(int(Load<int16_t>(p)));
    case tgInt32: return QVariant(Load<int32_t>(p));
    case tgLong8: return QVariant(qlonglong(Load<int8_t>(p)));
    case tgLong16: return QVariant(qlonglong(Load<int16_t>(p)));
    case tgLong32: return QVariant(qlonglong(Load<int32_t>(p)));
    case tgLong64: return QVariant(qlonglong(Load<int64_t>(p)));
    case tgDouble: return QVariant(Load<double>(p));
    case tgDoubleInt: return QVariant(double(Load<int32_t>(p)));
    case tgDoubleCents: return QVariant(double(Load<int32_t>(p)) / 100.0);
    case tgDate: return QVariant(DayOf(Load24(p)));
    case tgDateInvalid: return QVariant(QDate());
    case tgDateTime:
      return QVariant(LocalDateTime(DayOf(Load24(p)), QTime::fromMSecsSinceStartOfDay(Load<int32_t>(p + 3))));
    case tgTime: return QVariant(QTime::fromMSecsSinceStartOfDay(Load<int32_t>(p)));
    case tgTimeInvalid: return QVariant(QTime());
    case tgStrNull: return QVariant(QString());
    case tgText8: {
      const uint32_t n = LoadLength(p);
      QString s(qsizetype(n), Qt::Uninitialized);
      char16_t* out = reinterpret_cast<char16_t*>(s.data());
      for (uint32_t i = 0; i < n; ++i) out[i] = kText8.Chars[p[i]];
      return QVariant(std::move(s));
    }
    case tgText16: {
      const uint32_t n = LoadLength(p);
      QString s(qsizetype(n), Qt::Uninitialized);
      std::memcpy(s.data(), p, size_t(n) * 2);
      return QVariant(std::move(s));
    }
    case tgBytesNull: return QVariant(QByteArray());
    case tgBytes: {
      const uint32_t n = LoadLength(p);
      return QVariant(QByteArray(reinterpret_cast<const char*>(p), qsizetype(n)));
    }
    case tgWhole: return *Load<const QVariant*>(p);
    default: return QVariant();
  }
}

struct TView {
  const unsigned char* Bits;
  const unsigned char* Groups;
  const unsigned char* Data;
  uint32_t Count;
  bool Wide;
};

inline TView ViewOf(const unsigned char* d) {
  const uint32_t cw = Load<uint32_t>(d + 4);
  TView v;
  v.Count = cw & ~kWideBit;
  v.Wide = (cw & kWideBit) != 0;
  v.Bits = d + kHeader;
  v.Groups = v.Bits + (v.Count + 7) / 8;
  v.Data = v.Groups + ((v.Count + 7) >> kGroupShift) * (v.Wide ? 4 : 2);
  return v;
}

inline bool Unassigned(const TView& v, size_t i) { return (v.Bits[i >> 3] >> (i & 7)) & 1; }

// The tag of value i, which is assigned.
inline const unsigned char* At(const TView& v, size_t i) {
  const size_t g = i >> kGroupShift;
  const unsigned char* p = v.Data + (v.Wide ? Load<uint32_t>(v.Groups + g * 4) : Load<uint16_t>(v.Groups + g * 2));
  for (size_t j = g << kGroupShift; j < i; ++j)
    if (!Unassigned(v, j)) p = Skip(p);
  return p;
}

}  // namespace rowpack

TPackedRow& TPackedRow::operator=(TPackedRow&& o) noexcept {
  if (this != &o) {
    reset();
    FData = o.FData;
    FHeap = o.FHeap;
    o.FData = nullptr;
  }
  return *this;
}

void TPackedRow::reset() {
  if (FData && FHeap) ::operator delete(FData);
  FData = nullptr;
}

size_t TPackedRow::size() const { return FData ? rowpack::ViewOf(FData).Count : 0; }

size_t TPackedRow::Bytes() const { return FData ? rowpack::Load<uint32_t>(FData) : 0; }

QVariant TPackedRow::Value(size_t i) const {
  using namespace rowpack;
  if (!FData) return QVariant();
  const TView v = ViewOf(FData);
  if (i >= v.Count || Unassigned(v, i)) return QVariant();
  return Read(At(v, i));
}

bool TPackedRow::IsClear(size_t i) const {
  using namespace rowpack;
  if (!FData) return true;
  const TView v = ViewOf(FData);
  return i >= v.Count || Unassigned(v, i) || *At(v, i) == tgNull;
}

void TPackedRow::Decode(QVariant* out) const {
  using namespace rowpack;
  if (!FData) return;
  const TView v = ViewOf(FData);
  const unsigned char* p = v.Data;
  for (size_t i = 0; i < v.Count; ++i) {
    if (Unassigned(v, i)) {
      out[i] = QVariant();
    } else {
      out[i] = Read(p);
      p = Skip(p);
    }
  }
}

// ----------------------------------------------------------------- TRowStore

namespace rowpack {

// Writes the values of a row into a buffer that only grows: its size is
// room, the bytes written are Size().
class TWriter {
public:
  explicit TWriter(std::vector<unsigned char>& out) : FOut(out) {}
  void Tag(unsigned char t) { *Room(1) = t; }
  template <typename T>
  void Put(unsigned char tag, T v) {
    unsigned char* p = Room(1 + sizeof(T));
    p[0] = tag;
    std::memcpy(p + 1, &v, sizeof(T));
  }
  void Put24(uint32_t v) {
    unsigned char* p = Room(3);
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
  }
  void Length(uint32_t n) {
    if (n < 0xFF) {
      *Room(1) = uint8_t(n);
      return;
    }
    unsigned char* p = Room(5);
    p[0] = 0xFF;
    std::memcpy(p + 1, &n, 4);
  }
  unsigned char* Reserve(size_t n) { return Room(n); }
  void Drop(size_t to) { FPos = to; }
  size_t Size() const { return FPos; }

private:
  unsigned char* Room(size_t n) {
    if (FPos + n > FOut.size()) FOut.resize(std::max(FOut.size() * 2, FPos + n + 256));
    unsigned char* p = FOut.data() + FPos;
    FPos += n;
    return p;
  }
  std::vector<unsigned char>& FOut;
  size_t FPos = 0;
};

bool PutText(TWriter& w, const QString& s) {
  if (s.isNull()) {
    w.Tag(tgStrNull);
    return true;
  }
  const qsizetype n = s.size();
  const char16_t* c = reinterpret_cast<const char16_t*>(s.constData());
  const size_t mark = w.Size();
  w.Tag(tgText8);
  w.Length(uint32_t(n));
  unsigned char* out = w.Reserve(size_t(n));
  for (qsizetype i = 0; i < n; ++i) {
    const int code = Text8Code(c[i]);
    if (code < 0) {
      w.Drop(mark);
      w.Tag(tgText16);
      w.Length(uint32_t(n));
      std::memcpy(w.Reserve(size_t(n) * 2), c, size_t(n) * 2);
      return true;
    }
    out[i] = static_cast<unsigned char>(code);
  }
  return true;
}

void PutInteger(TWriter& w, qint64 v, bool longType) {
  if (v >= INT8_MIN && v <= INT8_MAX) w.Put(longType ? tgLong8 : tgInt8, int8_t(v));
  else if (v >= INT16_MIN && v <= INT16_MAX) w.Put(longType ? tgLong16 : tgInt16, int16_t(v));
  else if (v >= INT32_MIN && v <= INT32_MAX) w.Put(longType ? tgLong32 : tgInt32, int32_t(v));
  else w.Put(tgLong64, int64_t(v));
}

void PutDouble(TWriter& w, double v) {
  // Whole numbers and hundredths (money) whose 4-byte form gives back the
  // very same double; -0 and the rest in 8 bytes.
  if (v >= -2147483648.0 && v <= 2147483647.0) {
    const int32_t n = int32_t(v);
    if (double(n) == v && !(v == 0 && std::signbit(v))) {
      w.Put(tgDoubleInt, n);
      return;
    }
    const double c = std::nearbyint(v * 100.0);
    if (c >= -2147483648.0 && c <= 2147483647.0) {
      const double back = double(int32_t(c)) / 100.0;
      if (std::memcmp(&back, &v, sizeof v) == 0) {
        w.Put(tgDoubleCents, int32_t(c));
        return;
      }
    }
  }
  w.Put(tgDouble, v);
}

// The day of a date in 3 bytes; false when it has none or lies too far.
bool DayFits(const QDate& d, uint32_t& jd) {
  if (!d.isValid()) return false;
  const qint64 j = d.toJulianDay();
  if (j < 0 || j >= (qint64(1) << 24)) return false;
  jd = uint32_t(j);
  return true;
}

}  // namespace rowpack

size_t TRowStore::Encode(const QVariant* values, size_t count) {
  using namespace rowpack;
  FBits.assign((count + 7) / 8, 0);
  FGroupAt.clear();
  TWriter w(FScratch);
  for (size_t i = 0; i < count; ++i) {
    if ((i & ((size_t(1) << kGroupShift) - 1)) == 0) FGroupAt.push_back(uint32_t(w.Size()));
    const QVariant& v = values[i];
    const int type = v.typeId();
    uint32_t jd = 0;
    switch (type) {
      case QMetaType::UnknownType:
        FBits[i >> 3] |= uint8_t(1u << (i & 7));
        continue;
      case QMetaType::Nullptr: w.Tag(tgNull); continue;
      case QMetaType::Bool: w.Tag(*static_cast<const bool*>(v.constData()) ? tgTrue : tgFalse); continue;
      case QMetaType::Int: PutInteger(w, *static_cast<const int*>(v.constData()), false); continue;
      case QMetaType::LongLong: PutInteger(w, *static_cast<const qlonglong*>(v.constData()), true); continue;
      case QMetaType::Double: PutDouble(w, *static_cast<const double*>(v.constData())); continue;
      case QMetaType::QString: PutText(w, *static_cast<const QString*>(v.constData())); continue;
      case QMetaType::QDate: {
        const QDate& d = *static_cast<const QDate*>(v.constData());
        if (!d.isValid()) {
          w.Tag(tgDateInvalid);
          continue;
        }
        if (DayFits(d, jd)) {
          w.Tag(tgDate);
          w.Put24(jd);
          continue;
        }
        break;
      }
      case QMetaType::QDateTime: {
        const QDateTime& t = *static_cast<const QDateTime*>(v.constData());
        if (t.isValid() && t.timeSpec() == Qt::LocalTime && DayFits(t.date(), jd)) {
          w.Tag(tgDateTime);
          w.Put24(jd);
          const int32_t ms = t.time().msecsSinceStartOfDay();
          std::memcpy(w.Reserve(4), &ms, 4);
          continue;
        }
        break;
      }
      case QMetaType::QTime: {
        const QTime& t = *static_cast<const QTime*>(v.constData());
        if (!t.isValid()) w.Tag(tgTimeInvalid);
        else w.Put(tgTime, int32_t(t.msecsSinceStartOfDay()));
        continue;
      }
      case QMetaType::QByteArray: {
        const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
        if (b.isNull()) {
          w.Tag(tgBytesNull);
          continue;
        }
        w.Tag(tgBytes);
        w.Length(uint32_t(b.size()));
        std::memcpy(w.Reserve(size_t(b.size())), b.constData(), size_t(b.size()));
        continue;
      }
      default: break;
    }
    // No compact form: the store keeps the value whole.
    FWhole.push_back(new QVariant(v));
    w.Put(tgWhole, static_cast<const QVariant*>(FWhole.back()));
  }
  // The bytes of the values close the list of group offsets.
  const size_t data = w.Size();
  const bool wide = data > 0xFFFF;
  const size_t bytes = kHeader + FBits.size() + FGroupAt.size() * (wide ? 4 : 2) + data;
  FGroupAt.push_back(uint32_t(data));
  return bytes;
}

namespace rowpack {

// Lays out a packed row encoded into data, bits and group offsets (the
// last of them the bytes of data).
void Assemble(unsigned char* out, size_t bytes, size_t count, const std::vector<unsigned char>& bits,
              const std::vector<uint32_t>& groups, const std::vector<unsigned char>& data) {
  const size_t dataBytes = groups.back();
  const bool wide = dataBytes > 0xFFFF;
  const uint32_t b = uint32_t(bytes), cw = uint32_t(count) | (wide ? kWideBit : 0);
  std::memcpy(out, &b, 4);
  std::memcpy(out + 4, &cw, 4);
  unsigned char* p = out + kHeader;
  if (!bits.empty()) std::memcpy(p, bits.data(), bits.size());
  p += bits.size();
  for (size_t k = 0; k + 1 < groups.size(); ++k) {
    const uint32_t g = groups[k];
    if (wide) {
      std::memcpy(p, &g, 4);
      p += 4;
    } else {
      const uint16_t s = uint16_t(g);
      std::memcpy(p, &s, 2);
      p += 2;
    }
  }
  if (dataBytes) std::memcpy(p, data.data(), dataBytes);
}

}  // namespace rowpack

TPackedRow TRowStore::Pack(const QVariant* values, size_t count) {
  using namespace rowpack;
  const size_t bytes = Encode(values, count);
  auto* p = static_cast<unsigned char*>(Allocate(bytes));
  Assemble(p, bytes, count, FBits, FGroupAt, FScratch);
  return TPackedRow(p, false);
}

TPackedRow TRowStore::PackHeap(const QVariant* values, size_t count) {
  using namespace rowpack;
  const size_t bytes = Encode(values, count);
  auto* p = static_cast<unsigned char*>(::operator new(bytes));
  Assemble(p, bytes, count, FBits, FGroupAt, FScratch);
  return TPackedRow(p, true);
}

void* TRowStore::Allocate(size_t bytes) {
  if (bytes > FLeft) AddBlock(bytes);
  void* p = FNext;
  FNext += bytes;
  FLeft -= bytes;
  return p;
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
  for (QVariant* v : FWhole) delete v;
  FWhole.clear();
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
  FWhole.insert(FWhole.end(), other.FWhole.begin(), other.FWhole.end());
  other.FWhole.clear();
  other.FBlocks.clear();
  other.FNext = nullptr;
  other.FLeft = other.FTotal = 0;
}
