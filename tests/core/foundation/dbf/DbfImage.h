#pragma once
// Hand-made DBF file images for the tests, built byte by byte apart from the
// table's own writer.
#include <QByteArray>
#include <QString>
#include <vector>

struct TImageField {
  const char* Name;
  char Type;
  int Length;
  int Decimals;
};

// Header (version, count of records, language-driver byte) and descriptors;
// records are given whole, deleted flag first.
inline QByteArray DbfImage(unsigned char version, const std::vector<TImageField>& fields,
                           const std::vector<QByteArray>& records, unsigned char ldid = 38) {
  int recordSize = 1;
  for (const TImageField& f : fields) recordSize += f.Length;
  const int headerSize = 32 + 32 * int(fields.size()) + 1;
  QByteArray h(32, '\0');
  h[0] = char(version);
  h[1] = char(124);
  h[2] = char(3);
  h[3] = char(15);
  const int n = int(records.size());
  h[4] = char(n & 0xFF);
  h[5] = char((n >> 8) & 0xFF);
  h[8] = char(headerSize & 0xFF);
  h[9] = char(headerSize >> 8);
  h[10] = char(recordSize & 0xFF);
  h[11] = char(recordSize >> 8);
  h[29] = char(ldid);
  for (const TImageField& f : fields) {
    QByteArray d(32, '\0');
    const QByteArray name(f.Name);
    d.replace(0, name.size(), name);
    d[11] = f.Type;
    d[16] = char(f.Length);
    d[17] = char(f.Decimals);
    h.append(d);
  }
  h.append('\x0D');
  for (const QByteArray& r : records) h.append(r);
  h.append('\x1A');
  return h;
}

inline int Le16(const QByteArray& b, int i) {
  return static_cast<unsigned char>(b[i]) | (static_cast<unsigned char>(b[i + 1]) << 8);
}
