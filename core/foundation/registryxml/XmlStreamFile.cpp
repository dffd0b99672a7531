#include "XmlStreamFile.h"

#include "Exceptions.h"

#include <QByteArray>
#include <QTemporaryFile>
#include <cstring>
#include <libxml/xmlwriter.h>

TXmlStreamFile::TXmlStreamFile(const QString& target) : FTarget(target) {
  {
    // A name of its own beside the target: no other file is overwritten.
    QTemporaryFile name(target + QStringLiteral(".XXXXXX.tmp"));
    name.setAutoRemove(false);
    if (!name.open())
      throw Exception(QStringLiteral("Не удалось создать файл %1: %2").arg(target, name.errorString()));
    FTemp = name.fileName();
  }
  FFile.setFileName(FTemp);
  if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    const QString err = FFile.errorString();
    QFile::remove(FTemp);
    throw Exception(QStringLiteral("Не удалось создать файл %1: %2").arg(FTemp, err));
  }
  xmlOutputBufferPtr out = xmlOutputBufferCreateIO(&TXmlStreamFile::Write, &TXmlStreamFile::CloseFile, this, nullptr);
  if (out) FWriter = xmlNewTextWriter(out);
  if (!FWriter) {
    if (out) xmlOutputBufferClose(out);
    FFile.close();
    FFile.remove();
    throw Exception(QStringLiteral("Не удалось создать файл %1").arg(FTemp));
  }
  xmlTextWriterSetIndent(FWriter, 1);
  xmlTextWriterSetIndentString(FWriter, BAD_CAST "  ");
}

TXmlStreamFile::~TXmlStreamFile() {
  Free();
  if (!FCommitted) {
    FFile.close();
    FFile.remove();
  }
}

void TXmlStreamFile::Free() {
  if (!FWriter) return;
  xmlFreeTextWriter(FWriter);  // flushes and closes the output buffer
  FWriter = nullptr;
}

// Bytes from the writer's encoder: every line end becomes CR LF.
int TXmlStreamFile::Write(void* context, const char* buffer, int len) {
  auto* self = static_cast<TXmlStreamFile*>(context);
  QByteArray& chunk = self->FChunk;  // its room kept from chunk to chunk
  chunk.resize(0);
  const char* end = buffer + len;
  for (const char* from = buffer; from < end;) {
    const char* nl = static_cast<const char*>(std::memchr(from, '\n', size_t(end - from)));
    if (!nl) {
      chunk.append(from, end - from);
      break;
    }
    chunk.append(from, nl - from).append("\r\n", 2);
    from = nl + 1;
  }
  return self->FFile.write(chunk) == chunk.size() ? len : -1;
}

int TXmlStreamFile::CloseFile(void*) { return 0; }

void TXmlStreamFile::Check(int rc) const {
  if (rc < 0) throw Exception(QStringLiteral("Ошибка записи файла %1").arg(FTemp));
}

void TXmlStreamFile::StartDocument() {
  Check(xmlTextWriterStartDocument(FWriter, "1.0", "Windows-1251", "yes"));
}

void TXmlStreamFile::Start(const char* name) { Check(xmlTextWriterStartElement(FWriter, BAD_CAST name)); }

void TXmlStreamFile::End() { Check(xmlTextWriterEndElement(FWriter)); }

// Markup characters of a text; quotes stay as they are (the JSON comments).
QByteArray TXmlStreamFile::Escaped(const QString& text) {
  QByteArray out = text.toUtf8();
  if (!out.contains('&') && !out.contains('<') && !out.contains('>')) return out;
  out.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
  return out;
}

void TXmlStreamFile::Attribute(const char* name, const QString& value) {
  Check(xmlTextWriterWriteAttribute(FWriter, BAD_CAST name, BAD_CAST value.toUtf8().constData()));
}

void TXmlStreamFile::Element(const char* name, const QString& text) {
  Start(name);
  if (!text.isEmpty()) Check(xmlTextWriterWriteRaw(FWriter, BAD_CAST Escaped(text).constData()));
  End();
}

void TXmlStreamFile::EndDocument() {
  Check(xmlTextWriterEndDocument(FWriter));
  Check(xmlTextWriterFlush(FWriter));
  Free();
  if (!FFile.flush() || FFile.error() != QFileDevice::NoError)
    throw Exception(QStringLiteral("Ошибка записи файла %1: %2").arg(FTemp, FFile.errorString()));
  FFile.close();
}

void TXmlStreamFile::Commit() {
  if (QFile::exists(FTarget) && !QFile::remove(FTarget))
    throw Exception(QStringLiteral("Не удалось удалить файл %1").arg(FTarget));
  if (!QFile::rename(FTemp, FTarget))
    throw Exception(QStringLiteral("Не удалось переименовать файл %1 в %2").arg(FTemp, FTarget));
  FCommitted = true;
}
