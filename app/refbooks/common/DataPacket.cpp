/*
 * Writes a data set as a DATAPACKET XML document and reads such a document back into a client data
 * set. The writer lists the fields first, then emits one element per record. The reader follows
 * the same path: it checks the skeleton, builds the field definitions, creates the data set and
 * only then appends rows, so a bad header is refused before there is anything to fill. Both
 * directions rely on the same three type names and on the same date pattern.
 */
#include "DataPacket.h"
#include "OutFileSet.h"

#include <QDate>
#include <QFile>
#include <algorithm>

#include <libxml/tree.h>

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "Exceptions.h"
#include "VarUtils.h"
#include "XMLDocument.h"

namespace {
// A null parent gives null, so calls can be nested: without METADATA the outer search for FIELDS
// finds nothing, and the caller tests just the final result. The first child with exactly this
// name wins.
TXmlNode* PacketChild(TXmlNode* parent, const QString& name) {
  for (TXmlNode* n = parent ? XmlFirstChild(parent) : nullptr; n; n = XmlNextSibling(n))
    if (XmlNodeName(n) == name) return n;
  return nullptr;
}

QString PacketValueText(const QVariant& v, const QString& type) {
  // The pattern must match the one the reader parses: 5 March 2024 becomes 20240305.
  if (type == QLatin1String("date")) return v.toDate().toString(QStringLiteral("yyyyMMdd"));
  if (type == QLatin1String("i4")) return QString::number(v.toLongLong());
  return VarToStr(v).trimmed();
}
}  // namespace

void WriteDataPacket(const QString& fileName, const std::vector<TDataPacketField>& fields, TDataSet* ds) {
  TXMLDocument doc;
  doc.SetStandalone(true);
  TXmlNode* root = doc.CreateDocumentElement(QStringLiteral("DATAPACKET"));
  XmlSetAttribute(root, QStringLiteral("Version"), QStringLiteral("2.0"));
  TXmlNode* meta = XmlAddChild(XmlAddChild(root, QStringLiteral("METADATA")), QStringLiteral("FIELDS"));
  std::vector<int> index;
  for (const TDataPacketField& f : fields) {
    TXmlNode* n = XmlAddChild(meta, QStringLiteral("FIELD"));
    XmlSetAttribute(n, QStringLiteral("attrname"), f.Name);
    XmlSetAttribute(n, QStringLiteral("fieldtype"), f.Type);
    if (f.Type == QLatin1String("string")) XmlSetAttribute(n, QStringLiteral("WIDTH"), QString::number(f.Width));
    // Indexes are looked up once and kept in step with fields, so index[i] belongs to fields[i] in
    // the row loop.
    index.push_back(ds->FieldByName(f.Name)->Index());
  }
  TXmlNode* rows = XmlAddChild(root, QStringLiteral("ROWDATA"));
  for (int r = 0; r < ds->RecordCount(); ++r) {
    TXmlNode* row = XmlAddChild(rows, QStringLiteral("ROW"));
    for (size_t i = 0; i < fields.size(); ++i) {
      const QVariant& v = ds->RowValue(r, index[i]);
      if (!VarIsClear(v)) XmlSetAttribute(row, fields[i].Name, PacketValueText(v, fields[i].Type));
    }
  }
  doc.SaveToFile(fileName);
}

void ReadDataPacketBytes(const QByteArray& data, const QString& name, TClientDataSet& out) {
  // Closing before the checks means that a refused packet leaves out closed instead of still
  // holding its former rows.
  out.Close();
  out.FieldDefs.Clear();
  const auto bad = [&name](const QString& why) {
    return Exception(QStringLiteral("Файл %1 не является пакетом данных: %2").arg(name, why));
  };
  TXMLDocument doc;
  try {
    doc.LoadFromBytes(data);
  } catch (const std::exception& e) {
    throw bad(ExceptionMessage(e));
  }
  TXmlNode* root = doc.DocumentElement();
  if (!root || XmlNodeName(root) != QLatin1String("DATAPACKET")) throw bad(QStringLiteral("нет элемента DATAPACKET"));
  TXmlNode* meta = PacketChild(PacketChild(root, QStringLiteral("METADATA")), QStringLiteral("FIELDS"));
  TXmlNode* rows = PacketChild(root, QStringLiteral("ROWDATA"));
  if (!meta) throw bad(QStringLiteral("нет описания полей METADATA"));
  if (!rows) throw bad(QStringLiteral("нет строк ROWDATA"));
  std::vector<std::pair<QString, QString>> fields;
  for (TXmlNode* f = XmlFirstChild(meta); f; f = XmlNextSibling(f)) {
    if (XmlNodeName(f) != QLatin1String("FIELD")) continue;
    const QString n = XmlAttribute(f, QStringLiteral("attrname")).trimmed();
    const QString t = XmlAttribute(f, QStringLiteral("fieldtype")).trimmed().toLower();
    if (n.isEmpty()) throw bad(QStringLiteral("поле без имени"));
    bool dup = false;
    // Names that differ only in case count as one field: "Code" after "CODE" is refused.
    for (const auto& p : fields) dup = dup || p.first.compare(n, Qt::CaseInsensitive) == 0;
    if (dup) throw bad(QStringLiteral("поле %1 описано дважды").arg(n));
    if (t == QLatin1String("string")) {
      const int w = XmlAttribute(f, QStringLiteral("WIDTH")).toInt();
      // A missing or unreadable WIDTH reads as 0 and becomes 1; 40000 becomes 32000.
      out.FieldDefs.Add(n, ftString, std::clamp(w, 1, 32000));
    } else if (t == QLatin1String("i4")) {
      out.FieldDefs.Add(n, ftInteger);
    } else if (t == QLatin1String("date")) {
      out.FieldDefs.Add(n, ftDate);
    } else {
      throw bad(QStringLiteral("неизвестный тип '%1' поля %2").arg(t, n));
    }
    fields.emplace_back(n, t);
  }
  if (fields.empty()) throw bad(QStringLiteral("нет описания полей METADATA"));
  out.CreateDataSet();
  int line = 0;
  try {
    for (TXmlNode* r = XmlFirstChild(rows); r; r = XmlNextSibling(r)) {
      if (XmlNodeName(r) != QLatin1String("ROW")) continue;
      // Counts ROW elements from 1, so messages name the record and not a line of text.
      ++line;
      out.Append();
      for (const auto& [n, t] : fields) {
        bool found = false;
        const QString v = XmlAttribute(r, n, &found);
        if (!found) continue;
        TField* f = out.FieldByName(n);
        if (t == QLatin1String("i4")) {
          bool ok = false;
          // Empty text, "12.5" and numbers beyond the range of int all leave ok false and raise.
          const int i = v.trimmed().toInt(&ok);
          if (!ok) throw bad(QStringLiteral("строка %1: значение '%2' поля %3 не является целым числом").arg(line).arg(v, n));
          f->SetValue(i);
        } else if (t == QLatin1String("date")) {
          const QDate d = QDate::fromString(v.trimmed(), QStringLiteral("yyyyMMdd"));
          if (!d.isValid()) throw bad(QStringLiteral("строка %1: значение '%2' поля %3 не является датой").arg(line).arg(v, n));
          f->SetValue(d);
        } else {
          // Longer text is cut, not refused: with a Size of 5, "ABCDEFG" is stored as "ABCDE".
          f->SetAsString(v.left(f->Size()));
        }
      }
      out.Post();
    }
  } catch (...) {
    // A value refused in mid-row leaves the record in insert state, so it is cancelled before the
    // close; the original exception then goes on to the caller.
    if (out.State() == dsInsert) out.Cancel();
    out.Close();
    throw;
  }
  out.First();
}

void ReadDataPacket(const QString& fileName, TClientDataSet& out) {
  QFile f(fileName);
  if (!OpenToRead(f)) {
    // ReadDataPacketBytes, which otherwise closes out, is not reached on this path.
    out.Close();
    throw Exception(QStringLiteral("Не удалось открыть файл %1").arg(fileName));
  }
  ReadDataPacketBytes(f.readAll(), fileName, out);
}
