/*
 * Builds a ZIP archive in memory: Add appends a local header, the name and the raw bytes to the
 * body and remembers the entry; Finish copies the body and puts the central directory and the end
 * record after it. Entries keep the order of the Add calls.
 */
#include "RepZip.h"
#include <zlib.h>

namespace {

void Put16(QByteArray& b, quint32 v) { b.append(char(v & 0xFF)); b.append(char((v >> 8) & 0xFF)); }
void Put32(QByteArray& b, quint32 v) { Put16(b, v & 0xFFFF); Put16(b, v >> 16); }

// Fixed stamp 1 January 2000, 00:00: the archive does not depend on the clock.
constexpr quint32 kDosTime = 0, kDosDate = (20u << 9) | (1u << 5) | 1u;

}  // namespace

void TRepZipWriter::Add(const QString& name, const QByteArray& data) {
  // The offset is taken before the header is appended, so it points at the header itself: after a
  // first entry with an 8-byte name and 20 data bytes the next one starts at 30 + 8 + 20 = 58.
  TEntry e{name.toUtf8(), data,
           quint32(crc32(0L, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()))),
           quint32(FBody.size())};
  Put32(FBody, 0x04034b50);
  Put16(FBody, 20);
  Put16(FBody, 0x0800);  // names in UTF-8
  Put16(FBody, 0);       // stored
  Put16(FBody, kDosTime);
  Put16(FBody, kDosDate);
  Put32(FBody, e.Crc);
  Put32(FBody, quint32(data.size()));
  Put32(FBody, quint32(data.size()));
  Put16(FBody, quint32(e.Name.size()));
  Put16(FBody, 0);
  FBody.append(e.Name);
  FBody.append(data);
  FEntries.push_back(std::move(e));
}

QByteArray TRepZipWriter::Finish() const {
  QByteArray out = FBody, dir;
  for (const TEntry& e : FEntries) {
    Put32(dir, 0x02014b50);
    Put16(dir, 20);
    Put16(dir, 20);
    Put16(dir, 0x0800);
    Put16(dir, 0);
    Put16(dir, kDosTime);
    Put16(dir, kDosDate);
    Put32(dir, e.Crc);
    Put32(dir, quint32(e.Data.size()));
    Put32(dir, quint32(e.Data.size()));
    Put16(dir, quint32(e.Name.size()));
    Put16(dir, 0);
    Put16(dir, 0);
    Put16(dir, 0);
    Put16(dir, 0);
    Put32(dir, 0);
    Put32(dir, e.Offset);
    dir.append(e.Name);
  }
  out.append(dir);
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, quint32(FEntries.size()));
  Put16(out, quint32(FEntries.size()));
  Put32(out, quint32(dir.size()));
  // The directory follows the body directly, so the body's size is the directory's offset.
  Put32(out, quint32(FBody.size()));
  Put16(out, 0);
  return out;
}
