#pragma once
// TXmlStreamFile: one XML file written element by element through libxml2's
// streaming writer, in Windows-1251 with CR LF line ends, two blanks of
// indent per level and <X/> for an element without text. The text goes to a
// temporary file of a unique name beside the target; Commit renames it to
// the target, and a file never committed is deleted when the object goes,
// so a failed or abandoned write leaves an existing target as it was.
// Every failure raises Exception naming the file.
#include <QByteArray>
#include <QFile>
#include <QString>

struct _xmlTextWriter;

class TXmlStreamFile {
public:
  explicit TXmlStreamFile(const QString& target);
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
  // Replaces the target by the written file.
  void Commit();

private:
  static int Write(void* context, const char* buffer, int len);
  static int CloseFile(void* context);
  static QByteArray Escaped(const QString& text);
  void Check(int rc) const;
  void Free();

  QString FTarget, FTemp;
  QFile FFile;
  QByteArray FChunk;  // the bytes of a chunk with CR LF line ends
  _xmlTextWriter* FWriter = nullptr;
  bool FCommitted = false;
};
