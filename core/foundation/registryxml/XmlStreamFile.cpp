#include "XmlStreamFile.h"

#include "CodePage.h"
#include "Exceptions.h"

#include <QTemporaryFile>
#include <charconv>
#include <cstring>

namespace {
constexpr size_t cFlushAt = 32 * 1024;
}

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
  FBuf.resize(cFlushAt * 2);
}

TXmlStreamFile::~TXmlStreamFile() {
  if (!FCommitted) {
    FFile.close();
    FFile.remove();
  }
}

void TXmlStreamFile::Fail() const { throw Exception(QStringLiteral("Ошибка записи файла %1").arg(FTemp)); }

void TXmlStreamFile::Flush() {
  if (FLen == 0) return;
  if (FFile.write(FBuf.data(), qint64(FLen)) != qint64(FLen)) Fail();
  FLen = 0;
}

void TXmlStreamFile::FlushSometimes() {
  if (FLen >= cFlushAt) Flush();
}

void TXmlStreamFile::Room(size_t len) {
  Flush();
  if (len > FBuf.size()) FBuf.resize(len);
}

void TXmlStreamFile::PutIndent() {
  for (size_t i = 1; i < FDepth; ++i) Put("  ", 2);
}

void TXmlStreamFile::CloseStartTag() {
  if (!FTagOpen) return;
  Put(">\r\n", 3);
  FTagOpen = false;
}

void TXmlStreamFile::PutEscaped(const QString& text, bool attribute) {
  const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
  const char16_t* end = p + text.size();
  for (; p < end; ++p) {
    const char16_t c = *p;
    if (c < 0x80) {
      switch (c) {
        case 0: return;  // the end of a C string
        case '&': Put("&amp;", 5); continue;
        case '<': Put("&lt;", 4); continue;
        case '>': Put("&gt;", 4); continue;
        case '"': if (attribute) { Put("&quot;", 6); continue; } break;
        case '\n': if (attribute) Put("&#10;", 5); else Put("\r\n", 2); continue;
        case '\r': if (attribute) { Put("&#13;", 5); continue; } break;
        case '\t': if (attribute) { Put("&#9;", 4); continue; } break;
        default: break;
      }
      Put(char(c));
      continue;
    }
    char32_t code = c;
    if (QChar::isSurrogate(c)) {
      if (QChar::isHighSurrogate(c) && p + 1 < end && QChar::isLowSurrogate(p[1])) {
        code = QChar::surrogateToUcs4(c, p[1]);
        ++p;
      } else {
        Put('?');  // a lone half of a pair
        continue;
      }
    } else {
      const int byte = Cp1251Code(QChar(c));
      if (byte >= 0) {
        Put(char(byte));
        continue;
      }
    }
    char ref[16] = "&#";
    const auto res = std::to_chars(ref + 2, ref + sizeof ref - 1, quint32(code));
    *res.ptr = ';';
    Put(ref, size_t(res.ptr + 1 - ref));
  }
}

void TXmlStreamFile::StartDocument() {
  static const char decl[] = "<?xml version=\"1.0\" encoding=\"Windows-1251\" standalone=\"yes\"?>\r\n";
  Put(decl, sizeof decl - 1);
}

void TXmlStreamFile::Start(const char* name) {
  if (FClosed) Fail();
  CloseStartTag();
  if (FDepth == FOpen.size()) FOpen.emplace_back();
  FOpen[FDepth++].assign(name);
  PutIndent();
  Put('<');
  Put(name);
  FTagOpen = true;
}

void TXmlStreamFile::End() {
  if (FDepth == 0) Fail();
  const std::string& name = FOpen[FDepth - 1];
  if (FTagOpen) {
    Put("/>\r\n", 4);
    FTagOpen = false;
  } else {
    if (FIndentEnd) PutIndent();
    Put("</", 2);
    Put(name.data(), name.size());
    Put(">\r\n", 3);
  }
  FIndentEnd = true;
  --FDepth;
  FlushSometimes();
}

void TXmlStreamFile::Attribute(const char* name, const QString& value) {
  if (!FTagOpen) Fail();
  Put(' ');
  Put(name);
  Put("=\"", 2);
  PutEscaped(value, true);
  Put('"');
}

void TXmlStreamFile::Element(const char* name, const QString& text) {
  Start(name);
  if (!text.isEmpty()) {
    // The text right after the start tag; the end tag follows on its line.
    Put('>');
    FTagOpen = false;
    FIndentEnd = false;
    PutEscaped(text, false);
  }
  End();
}

void TXmlStreamFile::EndDocument() {
  while (FDepth > 0) End();
  FClosed = true;
  Flush();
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
