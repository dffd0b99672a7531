/*
 * Walks an XML file forward and hands out the children of its root element one subtree at a time.
 * Construction opens the file and moves to the root, so a missing file or a document type
 * declaration fails there. Steps go through Read, which turns a parser failure into an exception.
 * Errors surface only where parsing has got to, so a caller may already have used earlier children
 * when a later one proves malformed.
 */
#include "RegXmlReader.h"

#include "Exceptions.h"
#include "XMLDocument.h"

#include <QFile>
#include <QFileInfo>
#include <libxml/xmlreader.h>

namespace {
// Only stores the message, because an exception must not pass through libxml2's C frames; FailRead
// raises it later. The first one is kept, as later errors often follow from it.
void regXmlReaderError(void* arg, const xmlError* error) {
  auto* self = static_cast<TRegXmlReader*>(arg);
  if (self->FirstError.isEmpty() && error && error->message)
    self->FirstError = QStringLiteral("%1 (строка %2)").arg(QString::fromUtf8(error->message).trimmed()).arg(error->line);
}
}  // namespace

TRegXmlReader::TRegXmlReader(const QString& fileName) : FFileName(fileName) {
  const QFileInfo info(fileName);
  if (!info.isFile()) throw Exception(QStringLiteral("Файл %1 не найден").arg(fileName));
  FFileSize = info.size();
  const QByteArray path = QFile::encodeName(fileName);
  FReader.reset(xmlReaderForFile(path.constData(), nullptr, XML_PARSE_NONET));
  if (!FReader) throw Exception(QStringLiteral("Ошибка чтения XML: %1").arg(fileName));
  xmlTextReaderSetStructuredErrorHandler(
      FReader.get(), [](void* arg, xmlErrorPtr error) { regXmlReaderError(arg, error); }, this);
  ReadToRoot();
}

void TXmlReaderFree::operator()(_xmlTextReader* reader) const { xmlFreeTextReader(reader); }

TRegXmlReader::~TRegXmlReader() = default;

void TRegXmlReader::FailRead() const {
  throw Exception(XmlReadErrorMsg(FFileName, FirstError.isEmpty() ? QStringLiteral("документ не прочитан") : FirstError));
}

qint64 TRegXmlReader::BytesRead() const {
  const long n = FReader ? xmlTextReaderByteConsumed(FReader.get()) : 0;
  return n < 0 ? 0 : qint64(n);
}

int TRegXmlReader::Read() {
  // After an expansion the subtree is already in memory, so the reader jumps to what follows it;
  // this ends the life of the node Next returned.
  const int r = FExpanded ? xmlTextReaderNext(FReader.get()) : xmlTextReaderRead(FReader.get());
  FExpanded = false;
  if (r < 0) {
    FailRead();
  }
  if (r == 1 && xmlTextReaderNodeType(FReader.get()) == XML_READER_TYPE_DOCUMENT_TYPE)
    throw Exception(XmlReadErrorMsg(FFileName, XmlDtdRefusal()));
  return r;
}

void TRegXmlReader::ReadToRoot() {
  while (Read() == 1) {
    if (xmlTextReaderNodeType(FReader.get()) != XML_READER_TYPE_ELEMENT) continue;
    const xmlChar* name = xmlTextReaderConstName(FReader.get());
    FRootName = QString::fromUtf8(reinterpret_cast<const char*>(name));
    // A self-closed root gives no end element to stop at, so Next is told here that there are no
    // children.
    FAtEnd = xmlTextReaderIsEmptyElement(FReader.get()) == 1;
    return;
  }
  throw Exception(QStringLiteral("%1: в файле нет корневого элемента").arg(FFileName));
}

TXmlNode* TRegXmlReader::Next() {
  if (FAtEnd) return nullptr;
  for (int r = Read(); r == 1; r = Read()) {
    const int depth = xmlTextReaderDepth(FReader.get());
    const int type = xmlTextReaderNodeType(FReader.get());
    if (depth == 0 && type == XML_READER_TYPE_END_ELEMENT) break;
    if (depth != 1 || type != XML_READER_TYPE_ELEMENT) continue;
    TXmlNode* node = xmlTextReaderExpand(FReader.get());
    if (!node) {
      FailRead();
    }
    FExpanded = true;
    return node;
  }
  // The rest of the file is read too, so a fault after the last element is seen.
  FAtEnd = true;
  while (Read() == 1) {
  }
  return nullptr;
}
