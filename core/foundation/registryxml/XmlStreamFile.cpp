/*
 * Writes an indented Windows-1251 XML document piece by piece through a memory buffer into a
 * TWholeFile. Start and End keep a stack of open names, so each end tag repeats the right name,
 * and a start tag stays unfinished until its content is known. Calls in a wrong order throw.
 * EndDocument closes what is open and flushes, and must come before Commit, which does not flush.
 */
#include "XmlStreamFile.h"

#include "CodePage.h"
#include "Exceptions.h"
#include "OutFileSet.h"

#include <charconv>
#include <cstring>

namespace {
// The buffer is twice this size, leaving room to grow past the mark before the flush at the next
// End.
constexpr size_t cFlushAt = 32 * 1024;
}

TXmlStreamFile::TXmlStreamFile(const QString& target) : FOwn(std::make_unique<TWholeFile>(target)), FFile(FOwn.get()) {
  FBuf.resize(cFlushAt * 2);
}

TXmlStreamFile::TXmlStreamFile(TWholeFile& out) : FFile(&out) { FBuf.resize(cFlushAt * 2); }

TXmlStreamFile::~TXmlStreamFile() = default;

void TXmlStreamFile::Fail() const {
  throw Exception(QStringLiteral("Ошибка записи файла %1: неверный порядок элементов").arg(FFile->Target()));
}

void TXmlStreamFile::ForbiddenChar(char16_t code) const {
  const QString element = FDepth > 0 ? QString::fromStdString(FOpen[FDepth - 1]) : QString();
  throw Exception(XmlForbiddenCharMsg(code, element));
}

void TXmlStreamFile::Flush() {
  if (FLen == 0) return;
  FFile->Write(FBuf.data(), qint64(FLen));
  FLen = 0;
}

void TXmlStreamFile::FlushSometimes() {
  if (FLen >= cFlushAt) Flush();
}

// Flushes first, which keeps the bytes in order and leaves the buffer empty; it grows only for a
// piece longer than the whole buffer.
void TXmlStreamFile::Room(size_t len) {
  Flush();
  if (len > FBuf.size()) FBuf.resize(len);
}

// Both tags of an element are indented while it is on the stack: depth 1 gets no blanks, depth 3
// gets four.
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
        // In attributes line breaks and tabs become references, because an XML parser would
        // otherwise normalise them to blanks.
        case '\n': if (attribute) Put("&#10;", 5); else Put("\r\n", 2); continue;
        case '\r': if (attribute) { Put("&#13;", 5); continue; } break;
        case '\t': if (attribute) { Put("&#9;", 4); continue; } break;
        default:
          if (c < 0x20) ForbiddenChar(c);
          break;
      }
      Put(char(c));
      continue;
    }
    char32_t code = c;
    if (QChar::isSurrogate(c)) {
      if (QChar::isHighSurrogate(c) && p + 1 < end && QChar::isLowSurrogate(p[1])) {
        // A pair is joined into one code and skips the code page: D83D DE00 becomes U+1F600,
        // written as "&#128512;".
        code = QChar::surrogateToUcs4(c, p[1]);
        ++p;
      } else {
        ForbiddenChar(c);  // a lone half of a pair
      }
    } else if (c >= 0xFFFE) {
      ForbiddenChar(c);
    } else {
      // A character missing from Windows-1251 gives a negative code and falls through to the
      // numeric reference.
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
  // Name slots stay after End and are reused, so the stack grows only at a new greatest depth.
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
  // A tag still open here had no content, so the element is written in the short form.
  if (FTagOpen) {
    Put("/>\r\n", 4);
    FTagOpen = false;
  } else {
    if (FIndentEnd) PutIndent();
    Put("</", 2);
    Put(name.data(), name.size());
    Put(">\r\n", 3);
  }
  // Reset for the parent: its end tag follows a child's line and needs its own indent.
  FIndentEnd = true;
  --FDepth;
  FlushSometimes();
}

void TXmlStreamFile::Attribute(const char* name, const QString& value) {
  // Attributes are accepted only between Start and the first content or child.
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
}

void TXmlStreamFile::Commit() {
  // Only a writer that created its own file may commit; one given an outside TWholeFile leaves
  // that to the file's owner.
  if (!FOwn) Fail();
  FOwn->Commit();
}
