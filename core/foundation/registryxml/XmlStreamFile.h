#pragma once
// TXmlStreamFile: one XML file written element by element, in Windows-1251
// with CR LF line ends, two blanks of indent per level and <X/> for an
// element without text. A character the code page lacks is written as a
// decimal character reference; a text keeps its quotes and its line ends
// (as CR LF), an attribute value has its quotes, tabs and line ends as
// references. A character XML forbids (XmlForbiddenChar) is refused: the
// write raises naming it and the element. The text goes to a whole file (TWholeFile) beside the target:
// its own, which Commit puts in place, or one of a set the caller places
// with others; a file never committed is deleted, so a failed or abandoned
// write leaves an existing target as it was. Every failure raises
// Exception naming the target and the reason.
#include <QByteArray>
#include <QString>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

class TWholeFile;

class TXmlStreamFile {
public:
  explicit TXmlStreamFile(const QString& target);
  // Writes into out, which its owner places (EndDocument writes the last bytes).
  explicit TXmlStreamFile(TWholeFile& out);
  ~TXmlStreamFile();
  TXmlStreamFile(const TXmlStreamFile&) = delete;
  TXmlStreamFile& operator=(const TXmlStreamFile&) = delete;

  // The declaration: version 1.0, encoding Windows-1251, standalone yes.
  void StartDocument();
  void Start(const char* name);
  void End();
  // An attribute of the element just started (quotes and markup escaped).
  void Attribute(const char* name, const QString& value);
  // An element with a text (empty text: <X/>).
  void Element(const char* name, const QString& text);
  // Closes every open element and flushes the file.
  void EndDocument();
  // Replaces the target by the written file (a file of its own only).
  void Commit();

private:
  void Put(const char* text, size_t len) {
    if (FLen + len > FBuf.size()) Room(len);
    std::memcpy(FBuf.data() + FLen, text, len);
    FLen += len;
  }
  void Put(char c) {
    if (FLen == FBuf.size()) Room(1);
    FBuf[FLen++] = c;
  }
  void Put(const char* text) { Put(text, std::strlen(text)); }
  // Room for len more bytes: the buffer written out, or grown for a longer text.
  void Room(size_t len);
  void PutIndent();
  // The text escaped as a text or as an attribute value, in the code page;
  // a NUL ends it.
  void PutEscaped(const QString& text, bool attribute);
  void CloseStartTag();
  void FlushSometimes();
  void Flush();
  [[noreturn]] void Fail() const;
  // Raises for a character XML forbids, naming the element being written.
  [[noreturn]] void ForbiddenChar(char16_t code) const;

  std::unique_ptr<TWholeFile> FOwn;
  TWholeFile* FFile = nullptr;
  std::vector<char> FBuf;          // bytes not yet in the file: the first FLen
  size_t FLen = 0;
  std::vector<std::string> FOpen;  // the open elements' names, outermost first
  size_t FDepth = 0;               // how many of FOpen are open
  bool FTagOpen = false;           // the innermost start tag still takes attributes
  bool FIndentEnd = true;          // the next end tag of a parent goes on a line of its own
  bool FClosed = false;
};
