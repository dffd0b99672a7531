#pragma once
// A minimal writer of ZIP archives with stored (uncompressed) entries, as
// the ODT export needs: the "mimetype" entry must be first and stored.
#include <QByteArray>
#include <QString>
#include <vector>

class TRepZipWriter {
public:
  void Add(const QString& name, const QByteArray& data);
  QByteArray Finish() const;   // the whole archive

private:
  struct TEntry { QByteArray Name; QByteArray Data; quint32 Crc; quint32 Offset; };
  std::vector<TEntry> FEntries;
  QByteArray FBody;
};
