#pragma once
// Client-dataset XML data packets in UTF-8: a document element DATAPACKET
// with METADATA/FIELDS (one FIELD per column: attrname, fieldtype "string",
// "i4" or "date", WIDTH of a string) and ROWDATA with one ROW per row, the
// values as attributes (dates as yyyymmdd, an absent attribute for a null).
// The reference books exchange their lists with other installations in it.
#include <QByteArray>
#include <QString>
#include <vector>

class TClientDataSet;
class TDataSet;

struct TDataPacketField {
  QString Name;
  QString Type;  // "string", "i4" or "date"
  int Width = 0; // of a string
};

// Writes every row of ds (the named fields, in order) to fileName.
// Raises on a write failure.
void WriteDataPacket(const QString& fileName, const std::vector<TDataPacketField>& fields, TDataSet* ds);
// Reads the packet into out (created anew from the packet's fields: string,
// i4, date). A file that is no packet, has no METADATA or ROWDATA, names an
// unknown type or holds a value its type refuses raises a Russian message
// naming the file; out is then closed.
void ReadDataPacket(const QString& fileName, TClientDataSet& out);
// The same over the bytes of a file; name is the file named in the messages.
void ReadDataPacketBytes(const QByteArray& data, const QString& name, TClientDataSet& out);
